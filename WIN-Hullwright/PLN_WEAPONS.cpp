// Window 607, the weapon files of the aircraft's 24 stations and where they attach, and
// window 608, the weapon editor: the weapon of slot 24, its type-dependent values, rocket
// motor, seeker and body, read and written as a weapon file.
#include <cmath>
#include <cstring>
#include <string>

#include "ACF_BUILD.H"
#include "HL_BTN.H"
#include "HL_DRPLANE.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_OPENSAVE.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "IO_UTILS.H"
#include "IO_WPN.H"
#include "PLN_EDIT.H"
#include "PLN_WINDOWS.H"
#include "IO_PRF.H"

namespace {

enum { CHOOSE_WEAPON = 3, STATIONS = 24, FILE_BUTTONS_Y = 647 };

// A weapon file that is not one at all is named to the user (one the reader opens but finds
// cut short it names itself). 1 when it opens as a weapon file.
int weapon_file_opens(char *path)
{
    file_reader r;
    if (path[0] && inf_open(r, path, CHOOSE_WEAPON, WPN_VERSION, 0)) return 1;
    VEZEZU_alert(0, "I could not open this weapon!", "Perhaps it is damaged or an old version?",
                 IO_shown_path(path).c_str(), "Nothing was changed.", ALERT_NOTICE);
    return 0;
}

// A ranged field over a stored value: a value that is not a number shows as the low end and
// stays until typed over.
int ranged(float x, float y, float &stored, int digits, int decimals, float lo, float hi, const char *label)
{
    float shown = std::isfinite(stored) ? stored : lo;
    if (!BTN_flt_range(x, y, &shown, digits, decimals, lo, hi, label)) return 0;
    pln_store(stored, shown);
    return 1;
}

void station_row(int s, float y)
{
    pln_struct &a = pln[0];
    pln_digits(50, y, a.Zwpn_att[s], 5, 2, 1, "");
    pln_digits(120, y, a.Xwpn_att[s], 5, 2, 1, "");
    pln_digits(190, y, a.Ywpn_att[s], 5, 2, 1, "");
    char chosen[500];
    C_to_C(a.wpn_name[s], chosen);
    if (BTN_select_file(290, y, chosen, C_s, CHOOSE_WEAPON, WIN_FILE_OPEN, lng.text[645]) &&
        std::strcmp(chosen, a.wpn_name[s]) != 0) {
        // The station takes the name only with the weapon: a file that cannot be read leaves
        // both as they were (the reader has told the user).
        char path[500];
        get_wpn_path(0, chosen, path);
        if (weapon_file_opens(path) && IO_wpn(0, 0, s, chosen, path, 1)) {
            C_to_C(chosen, a.wpn_name[s]);
            load_plane_geo(1, 0, 0, 0);
            pln_window_changed();
        }
    }
    if (BTN_action(650, y + 4, 0, 1, lng.text[612])) {
        const pln_watch name(a.wpn_name[s]);
        const pln_watch type(a.wpn[s].type);
        const pln_watch z(a.Zwpn_att[s]), x(a.Xwpn_att[s]), height(a.Ywpn_att[s]);
        weapon_station_clear(s);
    }
}

void weapon_list_window(float top)
{
    float unused = 0.0f;
    BTN_subwin(top, 13, -1.0f, -1.0f, -1.0f, -1.0f, "", &unused, &unused);
    OGL_string(45, 40, 585, lng.text[541], 660.0f, 103);
    const int first = intlim(set.wdefW_tab, 0, 1) * 12;
    for (int s = first; s < first + 12; ++s) station_row(s, 550.0f - 45.0f * (s - first));
}

// ---- Window 608 ----------------------------------------------------------------------------

// The weapon types from the top of their column, and their labels.
const struct {
    float y;
    int type, label;
} types[] = {
    {545, 1, 542},  {525, 2, 543},  {485, 3, 589},  {445, 4, 590},  {405, 8, 591},
    {385, 9, 592},  {365, 10, 593}, {325, 14, 594}, {305, 15, 595}, {265, 19, 596},
    {245, 20, 597}, {225, 21, 598}, {205, 22, 619}, {165, 23, 368},
};

// One weapon field: the types it is shown for (lo..hi), its place, label and format.
struct weapon_field {
    int lo, hi;
    float x, y;
    int label;
    char axis;
    float wpn_struct::*member;
    int digits, decimals, sign;
    float range_lo, range_hi;  // a range when range_hi > range_lo
};
const weapon_field weapon_fields[] = {
    {1, 23, 190, 65, 620, 0, &wpn_struct::added_mass, 5, 1, 0, 0, 0},
    {1, 23, 400, 665, 544, 'z', &wpn_struct::Zwpn_att, 5, 2, 1, 0, 0},
    {1, 23, 400, 615, 545, 'x', &wpn_struct::Xwpn_att, 5, 2, 1, 0, 0},
    {1, 23, 400, 565, 546, 'y', &wpn_struct::Ywpn_att, 5, 2, 1, 0, 0},
    {8, 22, 610, 665, 547, 'z', &wpn_struct::cgZ, 5, 2, 1, 0, 0},
    {8, 22, 610, 615, 548, 'y', &wpn_struct::cgY, 5, 2, 1, 0, 0},
    {1, 2, 400, 515, 621, 0, &wpn_struct::las_range, 5, 0, 1, 0, 0},
    {1, 2, 410, 465, 622, 0, &wpn_struct::conv_range, 4, 0, 1, 0, 0},
    {3, 3, 420, 515, 623, 0, &wpn_struct::bul_rounds_per_sec, 3, 0, 0, 1, 999},
    {3, 3, 400, 465, 624, 0, &wpn_struct::bul_rounds, 5, 0, 1, 0, 0},
    {3, 3, 410, 415, 625, 0, &wpn_struct::bul_muzzle_speed, 4, 0, 1, 0, 0},
    {3, 3, 410, 365, 626, 0, &wpn_struct::total_weapon_mass_max, 4, 3, 1, 0, 0},
    {3, 3, 400, 315, 627, 0, &wpn_struct::bul_area, 5, 3, 1, 0, 0},
    {3, 3, 410, 265, 628, 0, &wpn_struct::conv_range, 4, 0, 1, 0, 0},
    {3, 3, 420, 215, 629, 0, &wpn_struct::gun_del_psi_deg_max, 3, 0, 1, 0, 0},
    {3, 3, 420, 165, 630, 0, &wpn_struct::gun_del_the_deg_max, 3, 0, 1, 0, 0},
    {4, 4, 420, 515, 631, 0, &wpn_struct::bul_rounds_per_sec, 3, 0, 0, 1, 999},
    {4, 4, 400, 465, 632, 0, &wpn_struct::bul_rounds, 5, 0, 1, 0, 0},
    {4, 4, 400, 415, 633, 0, &wpn_struct::total_weapon_mass_max, 5, 2, 1, 0, 0},
    {4, 4, 410, 365, 634, 0, &wpn_struct::bul_area, 5, 1, 1, 0, 0},
    {4, 4, 410, 315, 635, 0, &wpn_struct::conv_range, 4, 0, 1, 0, 0},
    {8, 22, 390, 515, 636, 0, &wpn_struct::total_weapon_mass_max, 6, 0, 0, 0, 0},
    {8, 22, 600, 515, 637, 0, &wpn_struct::fuel_warhead_mass_max, 6, 0, 0, 0, 0},
    {8, 22, 410, 465, 640, 0, &wpn_struct::mis_drag_co, 4, 3, 0, 0, 0},
    {8, 22, 600, 465, 641, 0, &wpn_struct::mis_drag_chute_S, 6, 0, 0, 0, 0},
    {23, 23, 650, 665, 369, 0, &wpn_struct::total_weapon_mass_max, 6, 0, 0, 0, 0},
    {23, 23, 650, 615, 370, 0, &wpn_struct::fuel_warhead_mass_max, 6, 0, 0, 0, 0},
};

// One row of the fins: the member of fin i, its offset in the fin's column, format, label.
struct fin_row {
    float y, dx;
    float (wpn_struct::*member)[4];
    int digits, decimals, sign, label;
};
const fin_row fin_rows[] = {
    {415, 0, &wpn_struct::mis_fin_z, 4, 1, 1, 549},       {365, 0, &wpn_struct::mis_fin_cr, 4, 1, 0, 550},
    {365, 60, &wpn_struct::mis_fin_ct, 4, 1, 0, 551},     {315, 0, &wpn_struct::mis_fin_semilen, 4, 1, 0, 552},
    {265, 10, &wpn_struct::mis_fin_sweep, 3, 1, 1, 553},  {215, 10, &wpn_struct::mis_fin_conrat, 3, 2, 0, 554},
    {215, 60, &wpn_struct::mis_fin_steer, 3, 1, 0, 555},
};

// The row's other field on the same line: +1 when one stands right of row r, -1 when left of it.
int pair_side(const fin_row &r)
{
    for (const fin_row &o : fin_rows)
        if (&o != &r && o.y == r.y) return o.dx > r.dx ? 1 : -1;
    return 0;
}

void fins(wpn_struct &w)
{
    char label[500];
    for (int i = 0; i < 4; ++i) {
        const float x = 390.0f + 145.0f * i;
        const int left = i == 0, right = i == 3;
        for (const fin_row &r : fin_rows) {
            // Two fields of a fin share a line with no room between them for a name: both names
            // stand left of the first fin, one over the other in the fields' order, and the unit
            // after the last fin once.
            const int side = pair_side(r);
            if (left && side == 1) {
                char name[500], partner[500], unused[500];
                label0to12h(lng.text[r.label], name, unused, unused);
                for (const fin_row &o : fin_rows)
                    if (&o != &r && o.y == r.y) label0to12h(lng.text[o.label], partner, unused, unused);
                const std::string upper = std::string("-") + name, lower = std::string("-") + partner;
                BTN_util_draw_label(x + r.dx - 12.0f, r.y + 5.0f, 0, upper.c_str());
                BTN_util_draw_label(x + r.dx - 12.0f, r.y - 5.0f, 0, lower.c_str());
            }
            pln_digits(x + r.dx, r.y, (w.*r.member)[i], r.digits, r.decimals, r.sign,
                   label_part(lng.text[r.label], label, left && side == 0, right && side != 1));
        }
        if (pln_digits(x + 10, 165, w.mis_fin_dihed[i][0], 3, 1, 1, label_part(lng.text[556], label, left, right)))
            weapon_fin_dihedral(i, w.mis_fin_dihed[i][0]);
        airfoil_file(413 + 25 * i, 130 - 25 * i, w.mis_afl[i], lng.text[642]);
    }
}

void file_and_type(float top)
{
    wpn_struct &w = pln[0].wpn[WPN_EDIT_SLOT];
    float right = 0.0f, unused = 0.0f;
    BTN_subwin(top, 13, -1.0f, -1.0f, 270.0f, -1.0f, lng.text[613], &right, &unused);
    BTN_subwin(top, 13, right, -1.0f, -1.0f, -1.0f, lng.text[614], &unused, &unused);
    // The name bar (26 tall) stands 5 lower than the area's title, which it covered, and the
    // file buttons (25 tall) 27 apart instead of 25, so that none touches the next; the last
    // still ends above the first weapon type.
    BTN_frame1(9, 150, 675, 220, 0);
    OGL_string(46, 50, 672, set.weapn_name, 220.0f, 104);

    if (BTN_action(100, FILE_BUTTONS_Y, 0, 1, lng.text[615])) weapon_new();
    if (BTN_action(100, FILE_BUTTONS_Y - 27, 0, 1, lng.text[616])) weapon_save(1);
    if (set.weapn_name[0] && BTN_action(100, FILE_BUTTONS_Y - 54, 0, 1, lng.text[617])) weapon_save(0);
    if (BTN_action(100, FILE_BUTTONS_Y - 81, 0, 1, lng.text[618])) weapon_open();

    {
        const pln_watch type(w.type);
        for (const auto &t : types) BTN_is_int(45, t.y, &w.type, t.type, lng.text[t.label]);
    }

    char label[500];
    for (const weapon_field &f : weapon_fields) {
        if (w.type < f.lo || w.type > f.hi) continue;
        const char *text = f.axis ? xyz_name(lng.text[f.label], f.axis, label) : lng.text[f.label];
        if (f.range_hi > f.range_lo) ranged(f.x, f.y, w.*f.member, f.digits, f.decimals, f.range_lo, f.range_hi, text);
        else pln_digits(f.x, f.y, w.*f.member, f.digits, f.decimals, f.sign, text);
    }
    if (w.type >= 8 && w.type <= 22) pln_choice(860, 515, w.warhead_type, lng.text[638], lng.text[639]);
    if (w.type >= 8 && w.type <= 23) fins(w);
}

void motor(float top)
{
    wpn_struct &w = pln[0].wpn[WPN_EDIT_SLOT];
    float unused = 0.0f;
    BTN_subwin(top, 13, -1.0f, -1.0f, -1.0f, -1.0f, lng.text[643], &unused, &unused);
    char label[500];
    for (int i = 0; i < 3; ++i) {
        pln_digits(140 + 80 * i, 115, w.mis_thrust[i], 6, 0, 0, label_part(lng.text[557], label, i == 0, i == 2));
        pln_digits(150 + 80 * i, 65, w.mis_duration[i], 5, 1, 0, label_part(lng.text[558], label, i == 0, i == 2));
    }
}

void seeker(float top)
{
    wpn_struct &w = pln[0].wpn[WPN_EDIT_SLOT];
    float unused = 0.0f;
    BTN_subwin(top, 13, -1.0f, -1.0f, -1.0f, -1.0f, lng.text[644], &unused, &unused);
    ranged(320, 215, w.mis_cone_width, 3, 0, 0, 180, lng.text[572]);
    pln_digits(260, 165, w.mis_crat_per_deg_bore, 5, 4, 0, lng.text[573]);
    pln_digits(260, 115, w.mis_crat_per_degpersec_bore, 5, 4, 0, lng.text[574]);
    pln_digits(260, 65, w.mis_crat_per_degpersec, 5, 4, 0, lng.text[575]);
}

}  // namespace

void weapon_station_clear(int s)
{
    if (s < 0 || s >= STATIONS) return;
    pln_struct &a = pln[0];
    a.wpn_name[s][0] = 0;
    a.Xwpn_att[s] = a.Ywpn_att[s] = a.Zwpn_att[s] = 0.0f;
    a.wpn[s].type = 0;
}

void weapon_fin_dihedral(int fin, float value)
{
    if (fin < 0 || fin >= 4) return;
    wpn_struct &w = pln[0].wpn[WPN_EDIT_SLOT];
    w.mis_fin_dihed[fin][0] = value;
    // A fin standing straight up has its other half pointing straight down.
    w.mis_fin_dihed[fin][1] = std::fabs(value - 90.0f) <= 0.5f ? -value : value;
}

void weapon_new()
{
    if (!check_wpn_save()) return;
    setup_base_wpn(0, WPN_EDIT_SLOT);
    set.weapn_name[0] = 0;
    set.weapn_path[0] = 0;
    set.wpn_mod = 0;
}

int weapon_save(int as_new)
{
    if (as_new || !set.weapn_name[0]) {
        char name[500], path[500];
        C_to_C(set.weapn_name, name);
        C_to_C(set.weapn_path, path);
        if (!VEZEZU_opensave(WIN_FILE_SAVE, CHOOSE_WEAPON, name, path)) return 0;
        if (!IO_wpn(1, 0, WPN_EDIT_SLOT, name, path, 1)) return 0;
        C_to_C(name, set.weapn_name);
        C_to_C(path, set.weapn_path);
    } else if (!IO_wpn(1, 0, WPN_EDIT_SLOT, set.weapn_name, set.weapn_path, 1)) {
        return 0;
    }
    load_plane_geo(1, 0, 0, 0);
    return 1;
}

int weapon_open()
{
    if (!check_wpn_save()) return 0;
    char name[500], path[500];
    C_to_C(set.weapn_name, name);
    C_to_C(set.weapn_path, path);
    if (!VEZEZU_opensave(WIN_FILE_OPEN, CHOOSE_WEAPON, name, path)) return 0;
    // The name changes only with the weapon: a file that cannot be read leaves both.
    if (!weapon_file_opens(path) || !IO_wpn(0, 0, WPN_EDIT_SLOT, name, path, 1)) return 0;
    C_to_C(name, set.weapn_name);
    C_to_C(path, set.weapn_path);
    return 1;
}

void weapon_windows(int win, float top)
{
    if (win == PLN_WIN_WEAPON_STATIONS) {
        weapon_list_window(top);
        return;
    }
    if (win != PLN_WIN_WEAPON_EDITOR) return;
    switch (intlim(set.wbldW_tab, 0, 3)) {
    case 0: file_and_type(top); break;
    case 1: motor(top); break;
    case 2: seeker(top); break;
    default: body_windows(win, top); break;
    }
}
