// Wingsmith: entry point, defaults, menu commands, the file commands and the re-save of
// every airfoil of the installation.
#include "AFL_MAIN.H"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "HL_MATH_FUN.H"
#include "HL_MENUS.H"
#include "HL_OPENSAVE.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "IO_AFL.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"
#include "HL_BTN.H"

set_struct set;

namespace {

airfoil_struct &foil() { return pln[0].afl[0]; }

// Set while every airfoil is being re-saved: the frames it runs take no menu commands.
bool batch_running = false;
// The airfoil being edited and its settings, kept while the batch shows the files it re-saves.
airfoil_struct batch_kept_foil;
set_struct batch_kept_set;

void clear_records() { std::memset(&set, 0, sizeof set); }

// Reads set.C_path into the editor; 1 when read.
int load_current() { return IO_afl(0, 0, 0, 0, 0, set.C_path); }

// The chooser answers into its own buffers: the airfoil being edited keeps its name, its
// changes and its file until another one is read.
void open_airfoil()
{
    char name[500], path[500];
    C_to_C(set.C_file, name);
    C_to_C(set.C_path, path);
    if (!VEZEZU_opensave(WIN_FILE_OPEN, 2, name, path)) return;
    // Empty, garbage or no airfoil file at all: the reader has nothing to say of it.
    if (afl_file_status(path) == AFL_NO_VERSION) {
        VEZEZU_alert(0, "I could not open this airfoil!", IO_shown_path(path).c_str(),
                     "It may be an older version than is supported!", "Replace it with another one!", ALERT_NOTICE);
        return;
    }
    if (!IO_afl(0, 0, 0, 0, 0, path)) return;  // damaged: the reader told, and left the airfoil as it was
    C_to_C(name, set.C_file);
    C_to_C(path, set.C_path);
    set.airfoil_mod = 0;
}

// Asks for a name and a folder, then saves there; 1 when written. The file takes the whole
// name; an aircraft's airfoil field holds fewer letters, so a longer name is saved with a word
// that no wing can name it.
int save_as()
{
    if (!VEZEZU_opensave(WIN_FILE_SAVE, 2, set.C_file, set.C_path)) return 0;
    const int ok = IO_afl(1, 0, 0, 0, 0, set.C_path);
    set.airfoil_mod = ok ? 0 : 1;
    constexpr std::size_t aircraft_names = sizeof pln[0].Rafl0[0] - 1;
    if (ok && std::strlen(set.C_file) > aircraft_names) {
        const std::string most = "An aircraft names airfoil files of up to " + std::to_string(aircraft_names) +
                                 " characters, so no wing can use this one.";
        VEZEZU_alert(0, "The airfoil is saved, under a name longer than an aircraft can give:", set.C_file, most.c_str(),
                     "Save it under a shorter name to fly it on a wing.", ALERT_NOTICE);
    }
    return ok;
}

// The files a batch could not save, each "<path> (<cause>)": those that do not read, and (from
// the writer) those that could not be written.
std::vector<std::string> batch_left;

// Why an airfoil file that did not read was left as it was.
const char *not_read_cause(const char *path)
{
    if (!IO_can_read(path)) return "it cannot be read";
    switch (afl_file_status(path)) {
    case AFL_DAMAGED: return "cut short or damaged";
    case AFL_NOT_AIRFOIL: return "not an airfoil";
    default: return "empty, or not an airfoil file of a version I read";
    }
}

// Reads one airfoil file and writes it back in the current format, showing it for a frame. One
// that does not read is left as it is and listed, without stopping the batch for it.
void resave(const char *path)
{
    if (!VEZEZU_batch_read([path] { return IO_afl(0, 0, 0, 0, 0, path); }, nullptr)) {
        batch_left.push_back(IO_shown_path(path) + " (" + not_read_cause(path) + ")");
        return;
    }
    IO_afl(1, 0, 0, 0, 0, path);
    const char *name = path;
    for (const char *p = path; *p; ++p)
        if (*p == ':' || *p == '/') name = p + 1;
    C_to_C(name, set.C_file);
    C_to_C(path, set.C_path);
    VEZEZU_event_proc();
}

}  // namespace

void reset_to_default()
{
    airfoil_struct &a = foil();
    afl_default_section(a, 0, 0, 0.25f);
    afl_default_shape(a);
    set.airfoil_mod = 0;
    C_to_C("Untitled.afl", set.C_file);
    // A new airfoil has no file yet: saving it must not overwrite the one open before.
    set.C_path[0] = 0;
    gen_cl_cd_cm(0, 0, 0, 0);
}

int save_airfoil()
{
    if (!set.C_path[0]) return save_as();
    const int ok = IO_afl(1, 0, 0, 0, 0, set.C_path);
    set.airfoil_mod = ok ? 0 : 1;
    return ok;
}

void dothing(int code)
{
    switch (code) {
    case AFL_CMD_NEW: reset_to_default(); break;
    case AFL_CMD_OPEN: open_airfoil(); break;
    case AFL_CMD_QUIT:
        // The changes were saved or let go: nothing waits in a recovery file.
        set.airfoil_mod = 0;
        handle_prefs(0, PRF_WRITE, gen_path);
        gdone = 1;
        break;
    default: break;
    }
}

void APPLICATION_handlemenu(int code)
{
    if (batch_running) return;
    switch (code) {
    case AFL_CMD_ABOUT: VEZEZU_alert(0, "", "", "", "", ALERT_ABOUT); break;
    case AFL_CMD_NEW:
    case AFL_CMD_OPEN:
    case AFL_CMD_QUIT:
        if (!set.airfoil_mod) {
            dothing(code);
            break;
        }
        switch (VEZEZU_nuke_alert(set.C_file, 1)) {
        case 1:
            // Only once the changes are safely written does the command go on.
            if (save_airfoil()) dothing(code);
            break;
        case 2: dothing(code); break;
        default: break;
        }
        break;
    case AFL_CMD_SAVE: save_airfoil(); break;
    case AFL_CMD_SAVE_AS: save_as(); break;
    case AFL_CMD_RESAVE_ALL: batch_update(); break;
    case AFL_CMD_FULL_RANGE: set.full_range = !set.full_range; break;
    default: break;
    }
}

// Ctrl+Q quits, as File > Quit does; Wingsmith has no other key commands.
void APPLICATION_handlekey(int kind, int key)
{
    if (kind == KIND_CTRL && (key == 'q' || key == 'Q')) APPLICATION_handlemenu(AFL_CMD_QUIT);
}

void handle_level(const char *folder)
{
    char here[500];
    C_to_C(folder, here);
    // Entering a sub-folder lists it into the same table, so this folder is listed again
    // before each of its entries.
    for (int i = 0; !gdone; ++i) {
        C_to_C(here, wrk_path);
        if (i >= opensave_getitems(2)) break;
        char path[500];
        C_to_C(g_path[i], path);
        if (g_file_type[i] == 1) handle_level(path);
        else resave(path);
    }
}

// One notice at the end of a batch for every file it could not save, with the cause, named from
// the installation folder.
static void not_saved_notice(const std::vector<std::string> &not_saved)
{
    const std::string app = IO_shown_path(app_path);
    std::vector<std::string> named;
    for (const std::string &full : not_saved)
        named.push_back(full.compare(0, app.size(), app) == 0 ? full.substr(app.size()) : full);
    char head[200];
    std::snprintf(head, sizeof head, "I could not save %d airfoil file%s; each was left as it was:", int(not_saved.size()),
                  not_saved.size() == 1 ? "" : "s");
    VEZEZU_batch_notice(head, named);
}

void batch_update()
{
    // Every airfoil is written over: the user may still think better of it.
    if (!VEZEZU_confirm("OK I shall now re-save every airfoil in the AIRFOILS AND AIRCRAFT folders.",
                        "This will get them all up to the latest format.",
                        "This new format has data all the way to plus and minus 180 degrees angle of attack.",
                        "This improves realism on helos and gyros... especially the fast ones, where parts of the "
                        "rotor are moving BACKWARDS!"))
        return;
    // The airfoil being edited comes back afterwards, unsaved changes and all.
    batch_kept_foil = foil();
    batch_kept_set = set;
    batch_running = true;
    batch_left.clear();
    IO_collect_save_failures(&batch_left);

    char folder[500];
    C_plus_C(app_path, "Airfoils:", folder);
    C_to_C(folder, wrk_path);
    const int count = opensave_getitems(2);
    // The list is not disturbed while these are re-saved: sub-folders are not entered.
    for (int i = 0; i < count && !gdone; ++i) {
        if (g_file_type[i] == 1) continue;
        char path[500];
        C_to_C(g_path[i], path);
        resave(path);
    }
    C_plus_C(app_path, "Aircraft:", folder);
    handle_level(folder);

    IO_collect_save_failures(nullptr);
    batch_running = false;
    foil() = batch_kept_foil;
    set = batch_kept_set;
    if (!batch_left.empty()) not_saved_notice(batch_left);
    batch_left.clear();
}

// ---- Start-up ------------------------------------------------------------------------

namespace {

// Set once the preference file was read: only then may it be written over.
bool prefs_read = false;

// Closing the window is the Quit command, question and all; not while every airfoil
// is being re-saved (the close waits for the batch).
int close_window()
{
    if (batch_running) return 0;
    APPLICATION_handlemenu(AFL_CMD_QUIT);
    return 1;
}

// The file an unsaved edit belongs to: the airfoil's, or its name in "Airfoils" for one never
// saved. Its recovery files lie beside it.
void edit_document(char (&out)[500])
{
    if (set.C_path[0]) C_to_C(set.C_path, out);
    else C_plus_C(afl_path, set.C_file[0] ? set.C_file : "Untitled.afl", out);
}

// The airfoil's name as the preferences gave it, which the offer of a kept edit shows.
std::string offered_name;

// The airfoil's unsaved edit, kept in a recovery file at an end from outside and offered at the
// next start.
kept_edit foil_edit{"Wingsmith", &set.airfoil_mod, [] { return offered_name; },
                    [] {
                        char document[500];
                        edit_document(document);
                        return kept_edit_latest(document);
                    },
                    [] {
                        char document[500];
                        edit_document(document);
                        return IO_afl(1, 0, 0, 0, 0, kept_edit_new(document).c_str()) ? 1 : 0;
                    },
                    [](const std::string &kept) { return IO_afl(0, 0, 0, 0, 0, kept.c_str()); }};

void write_prefs()
{
    if (prefs_read) kept_edit_write_prefs({&foil_edit}, [] { handle_prefs(0, PRF_WRITE, gen_path); });
}

// Ended from outside: the unsaved edit goes to its recovery file.
void keep_unsaved()
{
    if (!prefs_read) return;
    if (batch_running) {
        // The batch shows a file it re-saves: the edit is the one kept aside.
        foil() = batch_kept_foil;
        set = batch_kept_set;
    }
    kept_edit_keep(foil_edit);
}

// The full-range item is a switch: its mark shows whether it is on.
int menu_check(int menu, int item)
{
    return mnu.item_code[menu][item] == AFL_CMD_FULL_RANGE ? set.full_range != 0 : -1;
}

}  // namespace

program_hooks_struct wingsmith_hooks()
{
    program_hooks_struct hooks{};
    hooks.APPLICATION_update = APPLICATION_update;
    hooks.APPLICATION_handlemenu = APPLICATION_handlemenu;
    hooks.APPLICATION_handlekey = APPLICATION_handlekey;
    hooks.handle_prefs = handle_prefs;
    hooks.clear_records = clear_records;
    hooks.close_window = close_window;
    hooks.write_prefs = write_prefs;
    hooks.keep_unsaved = keep_unsaved;
    hooks.menu_check = menu_check;
    return hooks;
}

void wingsmith_setup()
{
    for (int i = 0; i < 201; ++i) VEZEZU_showinit("");
    reset_to_default();
    handle_prefs(0, PRF_READ, gen_path);
    prefs_read = true;
    // Stored set only when an end from outside kept an unsaved edit in its recovery file.
    kept_edit_found(foil_edit);
    offered_name = set.C_file;
    // The last airfoil; without it the defaults stay. A stored name that no longer reads as
    // an airfoil would end every later start, so it is told once and forgotten instead.
    const int status = afl_file_status(set.C_path);
    if (status == AFL_NOT_AIRFOIL) {
        VEZEZU_alert(0, "This does not appear to be a valid Airfoil for Wingsmith!", IO_shown_path(set.C_path).c_str(), "", "",
                     ALERT_NOTICE);
        set.C_path[0] = 0;
        set.C_file[0] = 0;
    } else if (status != AFL_READ && IO_can_read(set.C_path)) {
        // Empty, garbage, an unknown version or cut short: the defaults stay, under no name,
        // so that a later save cannot overwrite the damaged file with them.
        VEZEZU_alert(0, "This airfoil file is cut short or damaged:", IO_shown_path(set.C_path).c_str(),
                     "I have started with the default airfoil.", "", ALERT_NOTICE);
        set.C_path[0] = 0;
        C_to_C("Untitled.afl", set.C_file);
    } else {
        load_current();
    }
    // The kept edit (the latest, when several ends kept one), when the user takes it, is the
    // airfoil's unsaved changes again; one not answered before the program was ended is offered
    // again at the next start.
    kept_edit_offer(foil_edit);
}

int WinMain(void *instance, void *previous_instance, char *, int show_flag)
{
    return VEZEZU_main(APP_WINGSMITH, instance, previous_instance, show_flag, wingsmith_hooks(), wingsmith_setup);
}

// ---- Preferences -----------------------------------------------------------------------

// The preference file's body is the settings record, byte for byte, its path kept below the
// installation folder (a moved or copied installation finds its airfoil); what is read is
// taken only when the whole record is sound.
static void prefs_fields(int kind, int use)
{
    if (kind != 0 && kind != 4 && kind != 5 && kind != 6) return;
    if (use != PRF_READ) {
        set_struct out = set;
        PRF_path_to_store(set.C_path, out.C_path);
        xblk_io(1, &out, use, sizeof out);
        return;
    }
    static set_struct in;
    const bool sound = PRF_read_block(&in, sizeof in) && PRF_flag_ok(in.full_range) &&
                       PRF_flag_ok(in.airfoil_mod) && PRF_name_ok(in.C_file, sizeof in.C_file) &&
                       PRF_text_ok(in.C_path, sizeof in.C_path) && PRF_path_from_store(in.C_path, in.C_path) &&
                       PRF_path_ok(in.C_path, sizeof in.C_path);
    if (sound) set = in;
    else PRF_reject();
}

int handle_prefs(int kind, int use, char *path) { return PRF_frame(kind, use, path, prefs_fields); }
