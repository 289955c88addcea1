// Window 600, the airfoils of the wing-type parts and the propellers with their variable
// sweep, dihedral or incidence, and window 602, thrust vectoring, the rotor's couplings and
// the reaction-control puffers.
#include <cstring>

#include "HL_BTN.H"
#include "HL_OPENSAVE.H"
#include "HL_PARTS.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "IO_UTILS.H"
#include "PLN_EDIT.H"
#include "PLN_WINDOWS.H"
#include "HL_GRAPH.H"
#include "IO_PRF.H"

namespace {

enum { CHOOSE_AIRFOIL = 2 };

// The part each row of a tab edits (-1: the row is empty) and the row's title.
int row_part(int tab, int row)
{
    if (tab == 0) return row;
    if (tab == 1) {
        static const int parts[8] = {9, 11, 13, 15, 17, 18, 19, -1};
        return parts[row];
    }
    return 20 + row;
}
int row_title(int tab, int row)
{
    if (tab == 0) return 432;
    if (tab == 1) return row < 7 ? 438 + row : -1;
    return 122;
}

}  // namespace

void airfoil_file(float x, float y, char (&name)[40], const char *label)
{
    char chosen[500];
    C_to_C(name, chosen);
    if (!BTN_select_file(x, y, chosen, C_s, CHOOSE_AIRFOIL, WIN_FILE_OPEN, label)) return;
    if (std::strlen(chosen) < sizeof name) {
        const pln_watch stored(name);
        C_to_C(chosen, name);
    } else if (std::strcmp(chosen, name) != 0)
        VEZEZU_alert(0, "This airfoil's file name is too long:", chosen, "Names of up to 39 characters fit.",
                     "The airfoil stays as it was.", ALERT_NOTICE);
}

namespace {

// The variable geometry of a wing-type part: one kind at most, and its second position. The
// boxes' names stand on one line each, the three rows inside the area, and the boxes far
// enough left of the second position's field that its name stays clear of theirs.
void variable_geometry(int p, float y)
{
    pln_struct &a = pln[0];
    const float x = 725.0f;
    if (pln_check(x, y + 32, a.varsweep[p], lng.text[212])) a.vardihed[p] = a.varinc[p] = 0;
    if (pln_check(x, y + 14, a.vardihed[p], lng.text[213])) a.varsweep[p] = a.varinc[p] = 0;
    if (pln_check(x, y - 4, a.varinc[p], lng.text[583])) a.varsweep[p] = a.vardihed[p] = 0;
    float *second = a.varsweep[p] ? &a.sweep2[p] : a.vardihed[p] ? &a.dihed2[p] : a.varinc[p] ? &a.inc2[p] : nullptr;
    const int label = a.varsweep[p] ? 214 : a.vardihed[p] ? 215 : 582;
    if (second) pln_number(925, y + 14, *second, 3, 1, -90, 90, lng.text[label]);
}

void airfoil_window(float top)
{
    const int tab = intlim(set.foilW_tab, 0, 2);
    for (int r = 0; r < 8; ++r) {
        const int title = row_title(tab, r);
        if (title < 0) continue;
        const float y = wnd.win_dy - 116.0f - 75.0f * r;
        float unused = 0.0f;
        BTN_subwin(top, 13, -1.0f, y - 12.0f, -1.0f, 66.0f, lng.text[title], &unused, &unused);
        const int p = row_part(tab, r);
        if (p < 0 || !have_this_part(0, p, 6)) continue;
        pln_struct &a = pln[0];
        // The two rows of boxes fill the area under its title: the upper one low enough that
        // the title's descenders (the "p" of "propeller") stay clear, the lower one above the
        // area's bottom line.
        airfoil_file(66, y + 20, a.Rafl0[p], lng.text[397]);
        airfoil_file(66, y - 2, a.Rafl1[p], lng.text[398]);
        airfoil_file(405, y + 20, a.Tafl0[p], lng.text[399]);
        airfoil_file(405, y - 2, a.Tafl1[p], lng.text[433]);
        if (tab > 0) variable_geometry(p, y);
    }
}

#define MEMBER(member) [](int) { return &pln[0].member; }
#define NUM(w, x, y, label, member, d, n) {w, x, y, label, 0, MEMBER(member), nullptr, d, n, 0, 0, 0, nullptr}
#define CHECK(x, y, label, member) {PF_CHECK, x, y, label, 0, nullptr, MEMBER(member), 0, 0, 0, 0, 0, nullptr}

// The pairs on one row (the vector's limits and pivot, the two cyclics) stand far enough apart
// for each field's own label and unit.
const pln_field rotor[] = {
    CHECK(45, 615, 248, vectEQ),
    NUM(PF_SIGNED, 330, 615, 348, vect_min, 3, 1),
    NUM(PF_SIGNED, 470, 615, 349, vect_max, 4, 1),
    NUM(PF_SIGNED, 330, 565, 249, vectarmZ, 3, 1),
    NUM(PF_SIGNED, 470, 565, 341, vectarmY, 3, 1),
    NUM(PF_NUMBER, 640, 615, 508, vect_rate, 2, 0),
    CHECK(690, 580, 265, auto_rpm_with_tvec),
    CHECK(690, 550, 342, hide_prop_at_90_vect),
    NUM(PF_NUMBER, 200, 465, 250, cyclic_elev, 3, 1),
    NUM(PF_NUMBER, 330, 465, 251, cyclic_ailn, 3, 1),
    NUM(PF_NUMBER, 200, 415, 252, flap_arm, 3, 1),
    NUM(PF_NUMBER, 200, 365, 253, delta3, 3, 1),
    NUM(PF_NUMBER, 120, 265, 254, puffM, 6, 0),
    NUM(PF_NUMBER, 120, 215, 255, puffL, 6, 0),
    NUM(PF_NUMBER, 120, 165, 256, puffN, 6, 0),
    NUM(PF_NUMBER, 320, 265, 257, puffZ, 6, 0),
    NUM(PF_NUMBER, 320, 215, 258, puffX, 6, 0),
    NUM(PF_NUMBER, 320, 165, 259, puffY, 6, 0),
    NUM(PF_SIGNED, 230, 65, 260, stab_delinc_to_Vne, 3, 1),
    NUM(PF_NUMBER, 630, 465, 261, tail_with_coll, 3, 1),
    NUM(PF_NUMBER, 630, 415, 262, diff_coll_with_roll, 3, 1),
    NUM(PF_NUMBER, 630, 365, 263, diff_coll_with_hdng, 3, 1),
    NUM(PF_NUMBER, 630, 315, 330, diff_coll_with_ptch, 3, 1),
    NUM(PF_NUMBER, 630, 265, 264, diff_cycl_with_hdng_lon, 3, 1),
    NUM(PF_NUMBER, 630, 215, 331, diff_cycl_with_hdng_lat, 3, 1),
    NUM(PF_SIGNED, 630, 115, 266, rotor_trim_max_fwd, 3, 1),
    NUM(PF_SIGNED, 630, 65, 267, rotor_trim_max_aft, 3, 1),
};

#undef CHECK
#undef NUM
#undef MEMBER

void rotor_window(float top)
{
    float right = 0.0f, above = 0.0f, unused = 0.0f, third_top = 0.0f, right_above = 0.0f;
    BTN_subwin(top, 13, -1.0f, -1.0f, 420.0f, 100.0f, lng.text[453], &right, &above);
    BTN_subwin(top, 13, -1.0f, above, 420.0f, 190.0f, lng.text[452], &unused, &above);
    BTN_subwin(top, 13, -1.0f, above, 420.0f, 190.0f, lng.text[451], &unused, &third_top);
    BTN_subwin(top, 13, right, -1.0f, -1.0f, 150.0f, lng.text[456], &unused, &right_above);
    BTN_subwin(top, 13, right, right_above, -1.0f, third_top - right_above - 10.0f, lng.text[455], &unused, &unused);
    BTN_subwin(top, 13, -1.0f, third_top, -1.0f, -1.0f, lng.text[450], &unused, &unused);
    pln_fields(rotor, 0);
}

}  // namespace

void foil_windows(int win, float top)
{
    if (win == PLN_WIN_AIRFOILS) airfoil_window(top);
    else if (win == PLN_WIN_ROTORS) rotor_window(top);
}
