// Hullwright: entry point and start-up, the command codes of the menus, keys and function
// keys, the file commands with their save questions, and the re-save of every aircraft.
//
// Sections:
//   files ............... write_acf, read_acf, the save questions, New
//   commands ............ APPLICATION_handlemenu, the view and the arrow keys' moves
//   keys ................ APPLICATION_handlekey, function_key
//   batch ............... batch_update, handle_level
//   start-up ............ hullwright_hooks, hullwright_setup, WinMain
#include "PLN_MAIN.H"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "ACF_BUILD.H"
#include "ACF_CHECK.H"
#include "HL_ACF_TEX.H"
#include "HL_BITMAP.H"
#include "HL_DEFLECT.H"
#include "HL_DRPLANE.H"
#include "HL_MATH_FUN.H"
#include "HL_MENUS.H"
#include "HL_OPENSAVE.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "HL_TYPES_INS.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "IN_LINE.H"
#include "IO_ACF.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"
#include "IO_WPN.H"
#include "PLN_EDIT.H"
#include "PLN_WINDOWS.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "HL_BTN.H"

set_struct set;
int batch_running;

// ---------------------------------------------------------------- files

namespace {

// The file-type code of aircraft and weapon files in the file chooser.
enum { CHOOSE_AIRCRAFT = 4, CHOOSE_WEAPON = 3 };

// The weapons the aircraft carries, from the files its stations name.
void load_station_weapons()
{
    for (int slot = 0; slot < ACF_WEAPON_SLOTS; ++slot) {
        if (!pln[0].wpn_name[slot][0]) continue;
        char path[500] = "";
        IO_wpn(0, 0, slot, pln[0].wpn_name[slot], path, 0);
    }
}

// Reads the file (name, path) into the spare record pln[1]; only a read that succeeds is
// taken into pln[0], so a failed one leaves the aircraft being edited as it was. The checks
// run on pln[0] afterwards (some of them are the editor's own aircraft's only) and say in
// *problem whether they found one.
int read_spare(const char *name, const char *path, int check, int *problem = nullptr)
{
    pln_struct &spare = pln[1];
    std::memset(&spare, 0, sizeof spare);
    C_to_C(name, spare.name);
    C_to_C(path, spare.path);
    const int got = IO_acf(0, 1, ACF_CHECK_QUIET);
    if (got) {
        std::memcpy(&pln[0], &spare, sizeof spare);
        const int found = ACF_check(0, check);
        if (problem) *problem = found;
    }
    std::memset(&spare, 0, sizeof spare);
    return got;
}

// The weapon slot of the aircraft's own file: the weapon editor works in that slot, so the
// aircraft keeps what its file held there and is written with it, never with the weapon
// being edited.
struct edit_slot {
    wpn_struct wpn;
    float body_r;
    float body_X[20][18], body_Y[20][18], body_Z[20][18];
    void take(const pln_struct &a)
    {
        wpn = a.wpn[WPN_EDIT_SLOT];
        body_r = a.body_r[WPN_EDIT_SLOT];
        std::memcpy(body_X, a.body_X[WPN_EDIT_SLOT], sizeof body_X);
        std::memcpy(body_Y, a.body_Y[WPN_EDIT_SLOT], sizeof body_Y);
        std::memcpy(body_Z, a.body_Z[WPN_EDIT_SLOT], sizeof body_Z);
    }
    void swap_with(pln_struct &a)
    {
        edit_slot other;
        other.take(a);
        a.wpn[WPN_EDIT_SLOT] = wpn;
        a.body_r[WPN_EDIT_SLOT] = body_r;
        std::memcpy(a.body_X[WPN_EDIT_SLOT], body_X, sizeof body_X);
        std::memcpy(a.body_Y[WPN_EDIT_SLOT], body_Y, sizeof body_Y);
        std::memcpy(a.body_Z[WPN_EDIT_SLOT], body_Z, sizeof body_Z);
        *this = other;
    }
};
edit_slot aircraft_own_slot;

// The aircraft's geometry and textures, as a frame builds them: its plan-view size, which is
// saved with it, comes from its own wings and not from the sweep the aircraft before it left.
void build_geometry()
{
    flt[0].swdi_rat = 0.0f;
    update_def_angles(0);
    load_plane_geo(1, 0, 0, 0);
}

// The aircraft is now the one on disk: its weapons, the weapon being edited as its file
// holds it (the read cleared its slot), its textures; nothing changed.
void take_read_aircraft()
{
    load_station_weapons();
    aircraft_own_slot.take(pln[0]);
    if (set.weapn_name[0]) IO_wpn(0, 0, WPN_EDIT_SLOT, set.weapn_name, set.weapn_path, 0);
    build_geometry();
    set.acf_mod = 0;
    set.wpn_mod = 0;
}

}  // namespace

namespace {

// The pictures that go with an aircraft by its file's name: a copy saved under another
// name takes them along (those already beside the new name are left as they are).
void copy_aircraft_pictures(const std::string &from_acf, const char *to_acf)
{
    static const char *const kinds[] = {"_paint.bmp", "_paint_LIT.bmp", "_paint2.bmp", "_paint2_LIT.bmp",
                                        "_panel.bmp", "_panel_LIT.bmp"};
    const std::string to(to_acf);
    const auto base = [](const std::string &acf) { return acf.size() > 4 ? acf.substr(0, acf.size() - 4) : acf; };
    if (from_acf.size() <= 4 || lo_case_strcmp(base(from_acf).c_str(), base(to).c_str()) == 0) return;
    for (const char *kind : kinds) {
        const std::string src = base(from_acf) + kind, dst = base(to) + kind;
        if (IO_can_read(src.c_str()) && !IO_can_read(dst.c_str())) IO_copy_new_file(src.c_str(), dst.c_str());
    }
}

}  // namespace

int write_acf(int save_as)
{
    pln_struct &a = pln[0];
    const std::string before(a.path);
    if ((save_as || !a.name[0]) && !VEZEZU_opensave(WIN_FILE_SAVE, CHOOSE_AIRCRAFT, a.name, a.path)) return 0;
    // The file and the name it is shown by end as the installation's aircraft do, in ".acf".
    const int path_has = opensave_small_extension(a.path, CHOOSE_AIRCRAFT);
    const int name_has = opensave_small_extension(a.name, CHOOSE_AIRCRAFT);
    if (!path_has) {
        app_C(a.path, ".acf");
        if (!name_has) app_C(a.name, ".acf");
    }
    aircraft_own_slot.swap_with(a);
    const int written = IO_acf(1, 0, 0);
    aircraft_own_slot.swap_with(a);
    if (written) copy_aircraft_pictures(before, a.path);
    return written;
}

int read_acf(int ask, int check)
{
    char name[500], path[500];
    C_to_C(pln[0].name, name);
    C_to_C(pln[0].path, path);
    const int told = report_count();
    if (read_spare(name, path, check)) {
        take_read_aircraft();
        return 1;
    }
    if (report_count() != told) {
        // The reader named the file already (cut short or too long).
        if (!ask) new_aircraft();
        return 0;
    }
    if (ask) {
        VEZEZU_alert(0, "I could not open this airplane!", "Perhaps it is an old version?", IO_shown_path(path).c_str(),
                     "The aircraft you had open is still loaded.", ALERT_NOTICE);
        return 0;
    }
    // The aircraft of the preferences: one that is there but does not read is named once; one
    // only missing (or none named) starts a new aircraft quietly.
    if (path[0] && IO_can_read(path))
        VEZEZU_alert(0, "I could not open this airplane!", "Perhaps it is an old version, or damaged?",
                     IO_shown_path(path).c_str(), "I have started a new aircraft instead.", ALERT_NOTICE);
    new_aircraft();
    return 0;
}

void new_aircraft()
{
    setup_base_acf(0);  // the default weapons in all 25 slots too
    aircraft_own_slot.take(pln[0]);
    set.weapn_name[0] = 0;
    set.acf_mod = 0;
    set.wpn_mod = 0;
    build_geometry();
}

int check_acf_save()
{
    // A new aircraft has no name yet: the question names it so.
    return VEZEZU_save_question(set.acf_mod, pln[0].name[0] ? pln[0].name : "the new aircraft", 1, [] {
        if (!write_acf(0)) return 0;
        set.acf_mod = 0;
        return 1;
    });
}

int check_wpn_save()
{
    return VEZEZU_save_question(set.wpn_mod, set.weapn_name[0] ? set.weapn_name : "the new weapon", 1, [] {
        // A weapon without a file yet is named first, as an unnamed aircraft is.
        if (!set.weapn_name[0]) {
            if (!VEZEZU_opensave(WIN_FILE_SAVE, CHOOSE_WEAPON, set.weapn_name, set.weapn_path)) return 0;
            return IO_wpn(1, 0, WPN_EDIT_SLOT, set.weapn_name, set.weapn_path, 1);
        }
        // Only a weapon safely written lets the command go on (a failed write keeps wpn_mod).
        return IO_wpn(1, 0, WPN_EDIT_SLOT, set.weapn_name, set.weapn_path, 0);
    });
}

// ---------------------------------------------------------------- commands

void airfoils_folder(char (&out)[500])
{
    // The aircraft's own folder is looked in first when its airfoils load.
    char own[500];
    acf_folder(0, own);
    app_C(own, "airfoils:");
    std::error_code ec;
    C_to_C(pln[0].path[0] && std::filesystem::is_directory(IO_disk_path(own), ec) ? own : afl_path, out);
}

namespace {

// Both questions; the second only when the first let the command go on.
int save_questions() { return check_acf_save() && check_wpn_save(); }

void open_aircraft()
{
    // The chooser answers into its own buffers: the aircraft keeps its name until one is read.
    char name[500], path[500];
    C_to_C(pln[0].name, name);
    C_to_C(pln[0].path, path);
    if (!VEZEZU_opensave(WIN_FILE_OPEN, CHOOSE_AIRCRAFT, name, path)) return;
    const int told = report_count();
    if (read_spare(name, path, ACF_CHECK_NOTICE)) {
        take_read_aircraft();
        return;
    }
    // The reader names a file cut short or too long itself: one notice for one file.
    if (report_count() == told)
        VEZEZU_alert(0, "I could not open this airplane!", "Perhaps it is an old version?", IO_shown_path(path).c_str(),
                     "The aircraft you had open is still loaded.", ALERT_NOTICE);
}

// The outline notice's line: the bitmaps the outlines are written to, by their names, and how
// Vantrel comes to use them (a paint already there is kept, the outlines go beside it).
std::string outline_files_line()
{
    const auto leaf = [](const std::string &path) { return path.substr(path.find_last_of(":/") + 1); };
    const std::string first = leaf(acf_outline_file(0, 0)), second = leaf(acf_outline_file(0, 1));
    const auto beside = [](const std::string &f) { return f.size() > 3 && f.compare(f.size() - 3, 3, "new") == 0; };
    const std::string files = "'" + first + "' and '" + second + "'";
    if (!beside(first) && !beside(second))
        return "The bitmaps will be " + files + ", which Vantrel will use for the paint scheme for the airplane.";
    return "Your paint is kept: the bitmaps will be " + files +
           ". Vantrel paints with the '.bmp' files, so rename a '.bmpnew' file to '.bmp' to use it.";
}

void view(float the, float psi, float phi)
{
    flt_struct &f = flt[0];
    f.the = the, f.psi = psi, f.phi = phi;
    f.x = f.y = 0.0f;
}

// The selected panel slot of the panel window.
int selected_slot() { return intlim(set.ins_sel, 0, 199); }

// The arrow keys: dx, dy of -1, 0 or 1; fine for the Shift steps.
void arrow(int dx, int dy, bool fine)
{
    const int win = wnd.top_win;
    if (win == PLN_WIN_PANEL) {
        if (fine) return;
        const int k = selected_slot();
        const pln_watch x(pln[0].ins_x[k], pln_aircraft_changed), y(pln[0].ins_y[k], pln_aircraft_changed);
        pln[0].ins_x[k] = fltlim(pln[0].ins_x[k] + dx, 0.0f, 1024.0f);
        pln[0].ins_y[k] = fltlim(pln[0].ins_y[k] + dy, 0.0f, 768.0f);
        return;
    }
    if (is_body_view(win)) {
        const float step = fine ? 1.0f : 10.0f;
        set.fuse_osx += dx * step;
        set.fuse_osy += dy * step;
        return;
    }
    // The preview pans against the key, in steps of its distance.
    const float step = (fine ? 0.0005f : 0.005f) * flt[0].z;
    flt[0].x -= dx * step;
    flt[0].y -= dy * step;
}

void zoom(float factor)
{
    if (is_body_view(wnd.top_win)) set.fuse_zoom = fltlim(set.fuse_zoom * factor, 1.0f, 100.0f);
    else ren.zoom_act = fltlim(ren.zoom_act * factor, 0.1f, 100.0f);
}

// One body smoothed, the change told as the aircraft's (the weapon's shape: the weapon's).
void smooth_body(int body, int mode, int weapon)
{
    pln_struct &a = pln[0];
    void (*const told)() = weapon ? pln_weapon_changed : pln_aircraft_changed;
    const pln_watch x(a.body_X[body], told), y(a.body_Y[body], told), z(a.body_Z[body], told);
    smoothit_main(body, mode, weapon);
}

void smooth(int code)
{
    const int mode = code >= PLN_CMD_SMOOTH_FUSELAGE ? 1 : 0;
    switch (code - (mode ? PLN_CMD_SMOOTH_FUSELAGE : PLN_CMD_ROUND_FUSELAGE)) {
    case 0: smooth_body(PART_FUSELAGE, mode, 0); break;
    case 1:
        for (int body = 53; body <= 60; ++body) smooth_body(body, mode, 0);
        break;
    case 2:
        for (int body = 45; body <= 52; ++body) smooth_body(body, mode, 0);
        break;
    case 3:
        for (int body = 61; body <= 72; ++body) smooth_body(body, mode, 0);
        break;
    case 4: smooth_body(WPN_EDIT_SLOT, mode, 1); break;
    default: break;
    }
}

}  // namespace

void APPLICATION_handlemenu(int code)
{
    if (batch_running) return;  // the batch owns the aircraft until it is done
    switch (code) {
    case PLN_CMD_ABOUT: VEZEZU_alert(0, "", "", "", "", ALERT_ABOUT); break;
    case PLN_CMD_NEW:
        if (save_questions()) new_aircraft();
        break;
    case PLN_CMD_OPEN:
        if (save_questions()) open_aircraft();
        break;
    case PLN_CMD_SAVE: set.acf_mod = write_acf(0) ? 0 : 1; break;
    case PLN_CMD_SAVE_AS: set.acf_mod = write_acf(1) ? 0 : 1; break;
    case PLN_CMD_QUIT:
        // The changes were saved or let go: nothing waits in a recovery file.
        if (VEZEZU_quit([] { return save_questions() ? (set.acf_mod = set.wpn_mod = 0, 1) : 0; })) return;
        break;
    case PLN_CMD_VIEW_ABOVE: view(0, 270, -90); break;
    case PLN_CMD_VIEW_BELOW: view(0, 270, 90); break;
    case PLN_CMD_VIEW_SIDE: view(0, 270, 0); break;
    case PLN_CMD_VIEW_FRONT: view(0, 180, 0); break;
    case PLN_CMD_VIEW_BEHIND: view(0, 0, 0); break;
    case PLN_CMD_TURN_LEFT: flt[0].psi = fltwrap(flt[0].psi + 10.0f, 0.0f, 360.0f); break;
    case PLN_CMD_TURN_RIGHT: flt[0].psi = fltwrap(flt[0].psi - 10.0f, 0.0f, 360.0f); break;
    case PLN_CMD_ROLL_UP: flt[0].phi = fltwrap(flt[0].phi + 10.0f, 0.0f, 360.0f); break;
    case PLN_CMD_ROLL_DOWN: flt[0].phi = fltwrap(flt[0].phi - 10.0f, 0.0f, 360.0f); break;
    case PLN_CMD_PAN_LEFT: arrow(-1, 0, false); break;
    case PLN_CMD_PAN_RIGHT: arrow(1, 0, false); break;
    case PLN_CMD_PAN_UP: arrow(0, 1, false); break;
    case PLN_CMD_PAN_DOWN: arrow(0, -1, false); break;
    case PLN_CMD_PAN_LEFT_FINE: arrow(-1, 0, true); break;
    case PLN_CMD_PAN_RIGHT_FINE: arrow(1, 0, true); break;
    case PLN_CMD_PAN_UP_FINE: arrow(0, 1, true); break;
    case PLN_CMD_PAN_DOWN_FINE: arrow(0, -1, true); break;
    case PLN_CMD_ZOOM_IN: zoom(1.05f); break;
    case PLN_CMD_ZOOM_OUT: zoom(1.0f / 1.05f); break;
    case PLN_CMD_ZOOM_IN_FINE: zoom(1.005f); break;
    case PLN_CMD_ZOOM_OUT_FINE: zoom(1.0f / 1.005f); break;
    case PLN_CMD_TURN_ONCE:
    case PLN_CMD_TURN_TWICE:
        set.rotate_code = code;
        set.rotate = 0.0f;
        set.rotate_max = code == PLN_CMD_TURN_ONCE ? 405.0f : 765.0f;
        break;
    case PLN_CMD_ANIMATE_CONTROLS: set.move_cons = !set.move_cons; break;
    case PLN_CMD_WIREFRAME: set.draw_wire = !set.draw_wire; break;
    case PLN_CMD_NIGHT_LIGHTING: set.lite_tex = !set.lite_tex; break;
    case PLN_CMD_RELOAD_TEXTURES:
        load_plane_geo(1, 0, 0, 0);
        set.draw_wire = 0;
        break;
    case PLN_CMD_PAINT_OUTLINE:
        VEZEZU_alert(0,
                     "I shall now create a bitmap in the same folder as this airplane which will contain outlines of "
                     "the various parts of this airplane.",
                     "You can use these outlines as a nice starting point for the paint job for your airplane. Edit "
                     "this bitmap in any graphics program!",
                     outline_files_line().c_str(),
                     "Just remember, if you change the aircraft geometry, then you will need to change your textures "
                     "to fit the new shape of the plane!",
                     ALERT_NOTICE);
        load_plane_geo(0, 1, 0, 0);
        break;
    case PLN_CMD_TOUCH_UP_TEXTURES:
        VEZEZU_alert(0, "I shall now touch up the aircraft textures for this aircraft.",
                     "I will put the control-surface lines on your existing textures at the perfect places!",
                     "I will trim the edges of your current airplane textures perfectly, too.",
                     "Re-do this whenever you change your aircraft geometry or control-surface locations or sizes!",
                     ALERT_NOTICE);
        load_plane_geo(0, 0, 1, 0);
        break;
    case PLN_CMD_RESAVE_ALL:
        // Every aircraft is written over: the user may still think better of it.
        if (VEZEZU_confirm("OK I shall now look inside your 'Aircraft' in the same directory as this program.",
                           "I shall then open and then resave every single plane in that folder or any folders within "
                           "that folder, saving it in the latest file format.",
                           "This will update your recent 6.x aircraft to the new 7.x format.",
                           "This new format is the format that all airplanes are automatically saved in whenever you "
                           "do save them."))
            batch_update();
        break;
    default:
        const bool standard_or_geometry = code >= PLN_WIN_SPEEDS && code <= PLN_WIN_WEIGHT;
        if (standard_or_geometry || (code >= PLN_WIN_AIRFOILS && code <= PLN_WIN_WEAPON_EDITOR)) {
            if (code == PLN_WIN_AIRFOILS) airfoils_folder(wrk_path);
            VEZEZU_startwind(code, "from APPLICATION_handlemenu");
        } else if ((code >= PLN_CMD_ROUND_FUSELAGE && code <= PLN_CMD_ROUND_WEAPON) ||
                   (code >= PLN_CMD_SMOOTH_FUSELAGE && code <= PLN_CMD_SMOOTH_WEAPON)) {
            smooth(code);
        }
        break;
    }
    update_plane_specs(0);
    load_plane_geo(0, 0, 0, 0);
}

// ---------------------------------------------------------------- keys

void APPLICATION_handlekey(int kind, int key)
{
    if (kind == KIND_SPECIAL) {
        static const int keys[8][2] = {{KEY_UP, PLN_CMD_PAN_UP},
                                       {KEY_LEFT, PLN_CMD_PAN_LEFT},
                                       {KEY_DOWN, PLN_CMD_PAN_DOWN},
                                       {KEY_RIGHT, PLN_CMD_PAN_RIGHT},
                                       {KEY_SHIFT_UP, PLN_CMD_PAN_UP_FINE},
                                       {KEY_SHIFT_LEFT, PLN_CMD_PAN_LEFT_FINE},
                                       {KEY_SHIFT_DOWN, PLN_CMD_PAN_DOWN_FINE},
                                       {KEY_SHIFT_RIGHT, PLN_CMD_PAN_RIGHT_FINE}};
        for (const auto &k : keys)
            if (key == k[0]) APPLICATION_handlemenu(k[1]);
        return;
    }
    if (kind == KIND_CTRL) {
        if (key == 'q' || key == 'Q') APPLICATION_handlemenu(PLN_CMD_QUIT);
        return;
    }
    if (kind != KIND_CHAR) return;
    switch (key) {
    case '=': APPLICATION_handlemenu(PLN_CMD_ZOOM_IN); return;
    case '+': APPLICATION_handlemenu(PLN_CMD_ZOOM_IN_FINE); return;
    case '-': APPLICATION_handlemenu(PLN_CMD_ZOOM_OUT); return;
    case '_': APPLICATION_handlemenu(PLN_CMD_ZOOM_OUT_FINE); return;
    default: break;
    }
    // Typed into an open file chooser, letters are the file's name.
    if (wnd.top_win == WIN_FILE_OPEN || wnd.top_win == WIN_FILE_SAVE) return;
    static const struct {
        char key;
        int code;
    } letters[] = {{' ', PLN_CMD_WIREFRAME}, {'a', PLN_CMD_TURN_LEFT}, {'d', PLN_CMD_TURN_RIGHT},
                   {'w', PLN_CMD_ROLL_UP},    {'s', PLN_CMD_ROLL_DOWN},   {'r', PLN_CMD_RELOAD_TEXTURES}};
    const char lower = key >= 'A' && key <= 'Z' ? static_cast<char>(key - 'A' + 'a') : static_cast<char>(key);
    for (const auto &l : letters)
        if (lower == l.key) APPLICATION_handlemenu(l.code);
}

void function_key(int code)
{
    // F1-F5 round the sections of the bodies, F6-F9 and the tenth key smooth them along.
    const int n = code - 50;
    if (n >= 0 && n < 5) APPLICATION_handlemenu(PLN_CMD_ROUND_FUSELAGE + n);
    else if (n >= 5 && n < 10) APPLICATION_handlemenu(PLN_CMD_SMOOTH_FUSELAGE + n - 5);
}

// ---------------------------------------------------------------- batch

namespace {

// The folders entered in this batch (as their real place on disk) and the aircraft left
// as they were.
std::vector<std::string> entered;
std::vector<std::string> failed;

bool enter_once(const char *folder)
{
    char disk[500];
    C_to_C(folder, disk);
    set_dir_chars(disk);
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(IO_real_path(disk), ec);
    const std::string key = ec ? std::string(disk) : real.string();
    for (const std::string &f : entered)
        if (f == key) return false;
    entered.push_back(key);
    return true;
}

// The path as the user knows it: below the installation folder.
std::string installed_path(const char *path)
{
    const std::size_t n = std::strlen(app_path);
    return IO_shown_path(std::strncmp(path, app_path, n) == 0 ? path + n : path);
}

void resave(const char *name, const char *path)
{
    const std::string shown = installed_path(path);
    int problem = 0;
    std::string told;
    const int read = VEZEZU_batch_read(
        [&] {
            const int got = read_spare(name, path, ACF_CHECK_QUIET, &problem);
            if (got) load_station_weapons();
            return got;
        },
        &told);
    if (!read) {
        failed.push_back(shown + " (cannot be read" + (told.empty() ? "" : ": " + told) + ")");
        return;
    }
    if (problem) {
        failed.push_back(shown + " (fails the aircraft checks: open it to see why)");
        return;
    }
    load_plane_geo(1, 0, 0, 0);
    set.acf_mod = set.wpn_mod = 0;
    for (int leg = PART_GEAR0; leg < ACF_PARTS; ++leg) pln[0].gearstatdef[leg] = 0.0f;
    // The frames settle what the editor derives a little each frame.
    for (int i = 0; i < 100 && !gdone; ++i) VEZEZU_event_proc();
    pln_struct &a = pln[0];
    for (int k = 0; k < 200; ++k) {
        const int t = a.ins_type[k];
        if (t < 0 || t >= 503) continue;
        a.ins_delx[k] = set.dx_use[t];
        a.ins_dely[k] = set.dy_use[t];
    }
    // Back to the very file it came from, whatever the letter case of its name.
    if (!IO_acf(1, 0, 0)) failed.push_back(shown + " (cannot be written)");
}

// One notice for the whole batch: how many were left, and which.
void tell_failures()
{
    if (failed.empty()) return;
    char head[500];
    std::snprintf(head, sizeof head, "%d aircraft could not be re-saved and were left as they were:",
                  static_cast<int>(failed.size()));
    VEZEZU_batch_notice(head, failed);
}

}  // namespace

void handle_level(const char *folder)
{
    if (!enter_once(folder)) return;  // a folder reached again through a link
    char here[500];
    C_to_C(folder, here);
    C_to_C(here, wrk_path);
    const int n = opensave_getitems(CHOOSE_AIRCRAFT);
    for (int j = 0; j < n && !gdone; ++j) {
        // Entering a sub-folder lists it into the same table: this folder is listed again.
        C_to_C(here, wrk_path);
        if (j >= opensave_getitems(CHOOSE_AIRCRAFT)) break;
        char name[500], path[500];
        C_to_C(g_file[j], name);
        C_to_C(g_path[j], path);
        if (g_file_type[j] == 1) handle_level(path);
        else resave(name, path);
    }
}

namespace {

// The aircraft being edited, its settings and view, kept while the batch shows the aircraft it
// re-saves.
pln_struct batch_kept_plane;
set_struct batch_kept_set;
flt_struct batch_kept_view;

void batch_put_back()
{
    pln[0] = batch_kept_plane;
    set = batch_kept_set;
    flt[0] = batch_kept_view;
}

}  // namespace

void batch_update()
{
    // The aircraft being edited comes back afterwards, unsaved changes and all.
    batch_kept_plane = pln[0];
    batch_kept_set = set;
    batch_kept_view = flt[0];
    if (wnd.top_win != WIN_MAIN) VEZEZU_startwind(WIN_MAIN, "batch");
    batch_running = 1;
    entered.clear();
    failed.clear();

    char folder[500];
    C_plus_C(app_path, "Aircraft:", folder);
    C_to_C(folder, wrk_path);
    handle_level(folder);

    batch_running = 0;
    batch_put_back();
    load_plane_geo(1, 0, 0, 0);
    tell_failures();
    entered.clear();
    failed.clear();
}

// ---------------------------------------------------------------- start-up

namespace {

// Set once the preference file was read: only then may it be written over.
bool prefs_read = false;

void clear_records() { std::memset(&set, 0, sizeof set); }

// Closing the window is the Quit command, questions and all; not while the batch runs (the
// close waits for it).
int close_window()
{
    if (batch_running) return 0;
    APPLICATION_handlemenu(PLN_CMD_QUIT);
    return 1;
}

// The file an unsaved edit belongs to: the document's, or its name in `folder` (`untitled` for
// one never named). Its recovery files lie beside it.
void edit_document(const char *path, const char *name, const char *folder, const char *untitled, char (&out)[500])
{
    if (path[0]) C_to_C(path, out);
    else C_plus_C(folder, name[0] ? name : untitled, out);
}
void aircraft_document(char (&out)[500]) { edit_document(pln[0].path, pln[0].name, acf_path, "Untitled.acf", out); }
void weapon_document(char (&out)[500])
{
    edit_document(set.weapn_name[0] ? set.weapn_path : "", set.weapn_name, wpn_path, "Untitled.wpn", out);
}

// The file's name, after its last folder separator.
const char *file_part(const char *path)
{
    const char *name = path;
    for (const char *c = path; *c; ++c)
        if (*c == ':' || *c == '/') name = c + 1;
    return name;
}

std::string latest_kept(void (*document)(char (&)[500]))
{
    char file[500];
    document(file);
    return kept_edit_latest(file);
}

// The aircraft's unsaved edit, kept at an end from outside with the aircraft's own weapon slot and
// under its own name, and taken back as the aircraft's unsaved changes, to be saved over the
// aircraft itself: the paint goes by the aircraft's file, not by the recovery file's.
kept_edit aircraft_edit{
    "Hullwright", &set.acf_mod, [] { return std::string(pln[0].name[0] ? pln[0].name : "Untitled.acf"); },
    [] { return latest_kept(aircraft_document); },
    [] {
        char document[500], name[500], path[500];
        aircraft_document(document);
        const std::string kept = kept_edit_new(document);
        pln_struct &a = pln[0];
        C_to_C(a.name, name);
        C_to_C(a.path, path);
        aircraft_own_slot.swap_with(a);
        const int written = acf_save(0, kept.c_str());
        aircraft_own_slot.swap_with(a);
        C_to_C(name, a.name);
        C_to_C(path, a.path);
        return written;
    },
    [](const std::string &kept) {
        const std::string name = pln[0].name, path = pln[0].path;
        if (!read_spare(file_part(kept.c_str()), kept.c_str(), ACF_CHECK_QUIET)) return 0;
        C_to_C(name.c_str(), pln[0].name);
        C_to_C(path.c_str(), pln[0].path);
        take_read_aircraft();
        return 1;
    }};

// The weapon being edited, kept and taken back the same way.
kept_edit weapon_edit{"Hullwright", &set.wpn_mod,
                      [] { return std::string(set.weapn_name[0] ? set.weapn_name : "Untitled.wpn"); },
                      [] { return latest_kept(weapon_document); },
                      [] {
                          char document[500], kept[500];
                          weapon_document(document);
                          C_to_C(kept_edit_new(document).c_str(), kept);
                          return IO_wpn(1, 0, WPN_EDIT_SLOT, set.weapn_name, kept, 1) ? 1 : 0;
                      },
                      [](const std::string &kept) {
                          char from[500];
                          C_to_C(kept.c_str(), from);
                          if (!IO_wpn(0, 0, WPN_EDIT_SLOT, set.weapn_name, from, 1)) return 0;
                          build_geometry();
                          return 1;
                      }};

// The changed-flags as stored say whether a kept edit waits to be offered: this end's, or an
// earlier one's still unanswered.
void write_prefs()
{
    if (prefs_read) kept_edit_write_prefs({&aircraft_edit, &weapon_edit}, [] { handle_prefs(0, PRF_WRITE, gen_path); });
}

// Ended from outside: each unsaved edit goes to its recovery file.
void keep_unsaved()
{
    if (!prefs_read) return;
    if (batch_running) batch_put_back();  // the batch shows an aircraft it re-saves, not the edit
    kept_edit_keep(aircraft_edit);
    kept_edit_keep(weapon_edit);
}

// Legacy aircraft size their panel slots by the pictures' sizes.
void instrument_size(int type, float *delx, float *dely)
{
    if (type < 0 || type >= 503) return;
    *delx = set.dx_use[type];
    *dely = set.dy_use[type];
}

// Every live instrument's picture into texture 500 + code; a missing one is a broken
// installation.
void load_instrument_pictures()
{
    for (int code = 0; code < INS_CODES; ++code) {
        if (ins_is_retired(code)) continue;
        int w = 0, h = 0;
        if (!OGL_texbmp(LOAD_TEXTURE, TEX_INSTRUMENTS.lo + code, FILTER_MAGENTA, ins_path[code], &w, &h)) {
            char path[500];
            C_plus_C(bmp_path, ins_path[code], path);
            VEZEZU_alert(0, "I could not find an instrument!", "I need this instrument:", IO_shown_path(path).c_str(), "",
                         ALERT_FATAL);
            return;
        }
    }
    int first = 0, second = 0;
    if (ins_duplicate(ins_path, INS_CODES, &first, &second))
        VEZEZU_alert(0, "Instrument used multiple times!", ins_path[first], "", "Intolerable!", ALERT_FATAL);
}

}  // namespace

int ins_duplicate(const char *const *paths, int count, int *first, int *second)
{
    auto retired = [](const char *p) { return lo_case_strcmp(p, "no longer used") == 0; };
    for (int i = 0; i < count; ++i) {
        if (retired(paths[i])) continue;
        for (int j = i + 1; j < count; ++j) {
            if (retired(paths[j]) || std::strcmp(paths[i], paths[j]) != 0) continue;
            *first = i, *second = j;
            return 1;
        }
    }
    return 0;
}

program_hooks_struct hullwright_hooks()
{
    program_hooks_struct hooks{};
    hooks.APPLICATION_update = APPLICATION_update;
    hooks.APPLICATION_handlemenu = APPLICATION_handlemenu;
    hooks.APPLICATION_handlekey = APPLICATION_handlekey;
    hooks.handle_prefs = handle_prefs;
    hooks.clear_records = clear_records;
    hooks.function_key = function_key;
    hooks.startwind = pln_startwind;
    hooks.close_window = close_window;
    hooks.write_prefs = write_prefs;
    hooks.keep_unsaved = keep_unsaved;
    return hooks;
}

void hullwright_setup()
{
    // What the library reads of the editor's settings.
    tex_sizes = {set.dx_use, set.dy_use, set.dx_tot, set.dy_tot};
    acf_ins_size_hook = instrument_size;
    wpn_mod_flag = &set.wpn_mod;
    acf_draw_links.lite_tex = &set.lite_tex;
    acf_draw_links.draw_wire = &set.draw_wire;
    acf_draw_links.move_cons = &set.move_cons;
    batch_running = 0;

    clk.prd = 0.05f;
    ren.zoom_act = 1.0f;
    set.fuse_zoom = 1.0f;
    set.fuse_osx = set.fuse_osy = 0.0f;
    set.interface_x = 512.0f;
    set.interface_y = 384.0f;
    set.show_panel = 1;

    // The first start (no preference file yet) shows the installation's default aircraft, the
    // one Vantrel first flies; without it, a new aircraft.
    if (!IO_can_read(gen_path)) {
        C_to_C(ACF_DEFAULT_NAME, pln[0].name);
        C_plus_C(app_path, ACF_DEFAULT_PATH, pln[0].path);
        acf_default_view(0);
    }
    prefs_read = false;
    handle_prefs(0, PRF_READ, gen_path);
    prefs_read = true;
    set.has_t_pln_fuse_top = set.has_t_pln_fuse_lft = set.has_t_pln_totl_any = 0;
    // Stored set only when an end from outside kept the unsaved edits in their recovery files.
    kept_edit_found(aircraft_edit);
    kept_edit_found(weapon_edit);

    // The pictures first: a legacy aircraft sizes its panel by them as it is read.
    load_instrument_pictures();
    read_acf(0, ACF_CHECK_NOTICE);  // with the weapon being edited, or a new aircraft without one
    // Each edit kept, when the user takes it, is the document's unsaved changes again; one not
    // answered before the program was ended is offered again at the next start.
    kept_edit_offer(aircraft_edit);
    kept_edit_offer(weapon_edit);
    C_to_C(app_path, wrk_path);
}

int WinMain(void *instance, void *previous_instance, char *, int show_flag)
{
    return VEZEZU_main(APP_HULLWRIGHT, instance, previous_instance, show_flag, hullwright_hooks(), hullwright_setup);
}
