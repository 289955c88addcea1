// Window 404, the power plant: tab 0 the engine-wide values, tab 1 one column per thrust
// point (parts 0-7; the first num_engines carry an engine, a point with a disc has the
// propeller fields), tab 2 the sound reference values.
#include <cmath>

#include "HL_BTN.H"
#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "PLN_EDIT.H"
#include "PLN_WINDOWS.H"
#include "HL_GRAPH.H"
#include "IO_PRF.H"

namespace {

#define ENGINE_WIDE(member) [](int) { return &pln[0].member; }

// Each row's labels, fields and units stand apart: the rockets' three thrusts take a column
// each and the propellers' pairs sit far enough apart for both units.
const pln_field engine_wide[] = {
    {PF_NUMBER, 88, 615, 42, 0, ENGINE_WIDE(throt_max_FWD), nullptr, 3, 2, 0, 0, 0, nullptr},
    {PF_NUMBER, 230, 615, 43, 0, ENGINE_WIDE(throt_max_REV), nullptr, 3, 2, 0, 0, 0, nullptr},
    {PF_NUMBER, 88, 565, 345, 0, ENGINE_WIDE(idle_rat[0]), nullptr, 3, 2, 0, 0, 0, nullptr},
    {PF_NUMBER, 230, 565, 346, 0, ENGINE_WIDE(idle_rat[1]), nullptr, 3, 2, 0, 0, 0, nullptr},
    {PF_CHECK, 145, 485, 90, 0, nullptr, ENGINE_WIDE(props_linked), 0, 0, 0, 0, 0, nullptr},
    {PF_CHECK, 145, 455, 146, 0, nullptr, ENGINE_WIDE(beta_prop_EQ), 0, 0, 0, 0, 0, nullptr},
    {PF_CHECK, 145, 425, 44, 0, nullptr, ENGINE_WIDE(auto_feather_EQ), 0, 0, 0, 0, 0, nullptr},
    {PF_CHECK, 145, 395, 88, 0, nullptr, ENGINE_WIDE(rev_thrust_EQ), 0, 0, 0, 0, 0, nullptr},
    {PF_CHECK, 145, 365, 45, 0, nullptr, ENGINE_WIDE(drive_by_wire_EQ), 0, 0, 0, 0, 0, nullptr},
    {PF_SIGNED, 150, 315, 322, 0, ENGINE_WIDE(feathered_pitch), nullptr, 3, 1, 0, 0, 0, nullptr},
    {PF_SIGNED, 150, 265, 46, 0, ENGINE_WIDE(reversed_pitch), nullptr, 3, 1, 0, 0, 0, nullptr},
    {PF_RANGE, 150, 215, 47, 0, ENGINE_WIDE(rotor_mi_rat), nullptr, 3, 2, 0.01f, 9.99f, 0, nullptr},
    {PF_NUMBER, 150, 165, 48, 0, ENGINE_WIDE(tip_weight), nullptr, 3, 0, 0, 0, 0, nullptr},
    {PF_NUMBER, 150, 115, 49, 0, ENGINE_WIDE(tip_mach_des_100), nullptr, 3, 2, 0, 0, 0, nullptr},
    {PF_NUMBER, 150, 65, 50, 0, ENGINE_WIDE(tip_mach_des_50), nullptr, 3, 2, 0, 0, 0, nullptr},
    {PF_NUMBER, 400, 615, 53, 0, ENGINE_WIDE(power_max), nullptr, 7, 2, 0, 0, 0, nullptr},
    {PF_RANGE, 440, 565, 576, 0, ENGINE_WIDE(trans_loss), nullptr, 3, 2, 0, 0.99f, 0, nullptr},
    {PF_NUMBER, 620, 615, 55, 0, ENGINE_WIDE(crit_alt), nullptr, 5, 0, 0, 0, 0, nullptr},
    {PF_NUMBER, 640, 565, 56, 0, ENGINE_WIDE(mp_max), nullptr, 3, 1, 0, 0, 0, nullptr},
    {PF_NUMBER, 420, 515, 57, 0, ENGINE_WIDE(RSC_redline_ENGN), nullptr, 5, 0, 0, 0, 0, nullptr},
    {PF_NUMBER, 620, 515, 59, 0, ENGINE_WIDE(RSC_maxgreen_ENGN), nullptr, 5, 0, 0, 0, 0, nullptr},
    {PF_NUMBER, 420, 465, 58, 0, ENGINE_WIDE(RSC_idlespeed_ENGN), nullptr, 5, 0, 0, 0, 0, nullptr},
    {PF_NUMBER, 620, 465, 60, 0, ENGINE_WIDE(RSC_mingreen_ENGN), nullptr, 5, 0, 0, 0, 0, nullptr},
    {PF_NUMBER, 640, 415, 61, 0, ENGINE_WIDE(spooltime_prop), nullptr, 3, 1, 0, 0, 0, nullptr},
    {PF_NUMBER, 410, 315, 62, 0, ENGINE_WIDE(thrust_max), nullptr, 6, 0, 0, 0, 0, nullptr},
    {PF_NUMBER, 410, 265, 63, 0, ENGINE_WIDE(burner_inc), nullptr, 6, 0, 0, 0, 0, nullptr},
    {PF_NUMBER, 430, 215, 66, 0, ENGINE_WIDE(max_mach_eff), nullptr, 4, 2, 0, 0, 0, nullptr},
    {PF_NUMBER, 620, 315, 64, 0, ENGINE_WIDE(face_jet), nullptr, 5, 2, 0, 0, 0, nullptr},
    {PF_NUMBER, 640, 265, 65, 0, ENGINE_WIDE(spooltime_jet), nullptr, 3, 1, 0, 0, 0, nullptr},
    {PF_NUMBER, 640, 215, 95, 0, ENGINE_WIDE(lift_fan_rat), nullptr, 3, 2, 0, 0, 0, nullptr},
    {PF_NUMBER, 400, 115, 67, 0, ENGINE_WIDE(rock_max_sl), nullptr, 8, 1, 0, 0, 0, nullptr},
    {PF_NUMBER, 620, 115, 54, 0, ENGINE_WIDE(rock_max_opt), nullptr, 8, 1, 0, 0, 0, nullptr},
    {PF_NUMBER, 840, 115, 68, 0, ENGINE_WIDE(rock_max_vac), nullptr, 8, 1, 0, 0, 0, nullptr},
    {PF_NUMBER, 400, 65, 69, 0, ENGINE_WIDE(rock_h_opt), nullptr, 6, 0, 0, 0, 0, nullptr},
    {PF_NUMBER, 620, 65, 70, 0, ENGINE_WIDE(face_rocket), nullptr, 4, 1, 0, 0, 0, nullptr},
};

const pln_field sound[] = {
    {PF_NUMBER, 250, 215, 578, 0, ENGINE_WIDE(snd_kias), nullptr, 3, 0, 0, 0, 0, nullptr},
    {PF_NUMBER, 230, 165, 579, 0, ENGINE_WIDE(snd_rpm_prp), nullptr, 5, 0, 0, 0, 0, nullptr},
    {PF_NUMBER, 230, 115, 580, 0, ENGINE_WIDE(snd_rpm_eng), nullptr, 5, 0, 0, 0, 0, nullptr},
    {PF_NUMBER, 230, 65, 581, 0, ENGINE_WIDE(snd_n1), nullptr, 5, 2, 0, 0, 0, nullptr},
};

#undef ENGINE_WIDE
#define POINT(member) [](int i) { return &pln[0].member[i]; }

// The fuel consumption each engine type starts with.
const float type_sfc[ENGN_TYPES] = {0.44f, 0.4f, 0.702f, 0.0f, 0.85f, 0.55f, 9.97f, 13.5f, 0.604f};

// When a column's field is shown: E the point has an engine, D it has a disc, P6 its
// propeller is of type 6.
enum when { ALWAYS, ENGINE, ENGINE_NOT_ELECTRIC, DISC, DISC_NOT_P6 };

struct column_field {
    when shown;
    pln_field field;  // x is an offset from the column
};

// The propeller's turning direction is shown as a two-item list over this copy.
int direction_item[8];

const column_field columns[] = {
    {DISC, {PF_LIST, 6, 615, 526, 0, nullptr, POINT(prop_type), 0, 0, 0, 0, 0, nullptr}},
    // A number field's box reaches 8.5 left of its x and 10 x digits + 6.5 right of it, a list's
    // 3 beyond list_half_width about x + 10: a pair of fields in a row stands that far apart, and
    // a column, 112 wide, holds at most 109 of boxes. The blades, the direction and the clutch
    // were 140 in one row, over one another: the clutch stands beside the radius instead, the
    // vector box beside the direction.
    {DISC, {PF_RANGE, -50, 565, 71, 0, POINT(num_blades), nullptr, 1, 0, 2, 9, 0, nullptr}},
    {DISC, {PF_LIST, -14, 565, 40, 0, nullptr, [](int i) { return &direction_item[i]; }, 0, 0, 0, 0, 0, nullptr}},
    {ALWAYS, {PF_CHECK, 35, 565, 647, 0, nullptr, [](int i) { return &pln[0].inc_vect[i][0]; }, 0, 0, 0, 0, 0,
              nullptr}},
    {ENGINE_NOT_ELECTRIC, {PF_NUMBER, -54, 515, 72, 0, POINT(SFC), nullptr, 5, 3, 0, 0, 0, nullptr}},
    {DISC_NOT_P6, {PF_RANGE, 12, 515, 91, 0, POINT(prop_gear_rat), nullptr, 3, 2, 0.01f, 9.99f, 0, nullptr}},
    {ALWAYS, {PF_SIGNED, -10, 465, 73, 'z', POINT(Zarm), nullptr, 5, 2, 0, 0, 0, nullptr}},
    {ALWAYS, {PF_SIGNED, -10, 415, 74, 'x', POINT(Xarm), nullptr, 5, 2, 0, 0, 0, nullptr}},
    {ALWAYS, {PF_SIGNED, -10, 365, 75, 'y', POINT(Yarm), nullptr, 5, 2, 0, 0, 0, nullptr}},
    // 8 left of x - 40: there the side cant's box covered the vertical cant's last digit.
    {ALWAYS, {PF_SIGNED, -48, 315, 76, 0, POINT(vertcant_init), nullptr, 4, 1, 0, 0, 0, nullptr}},
    {ALWAYS, {PF_SIGNED, 10, 315, 77, 0, POINT(sidecant), nullptr, 3, 1, 0, 0, 0, nullptr}},
    {DISC, {PF_RANGE, -50, 265, 78, 0, POINT(semilen_SEG), nullptr, 3, 1, 0.1f, 99.9f, 0, nullptr}},
    {DISC_NOT_P6, {PF_LIST, -2, 265, 89, 0, nullptr, POINT(prop_clutch_EQ), 0, 0, 0, 0, 0, nullptr}},
    // The blade chords are held in feet and shown in inches.
    {DISC, {PF_RANGE, -38, 215, 79, 0, POINT(Croot), nullptr, 3, 1, 0.1f, 99.9f, 12, nullptr}},
    {DISC, {PF_RANGE, 10, 215, 80, 0, POINT(Ctip), nullptr, 3, 1, 0.1f, 99.9f, 12, nullptr}},
    {DISC, {PF_RANGE, -38, 165, 81, 0, POINT(min_pitch), nullptr, 3, 1, -90, 90, 0, nullptr}},
    {DISC, {PF_RANGE, 10, 165, 82, 0, POINT(max_pitch), nullptr, 3, 1, 0, 90, 0, nullptr}},
    {DISC, {PF_RANGE, -10, 115, 83, 0, POINT(des_rpm_prp), nullptr, 5, 0, 100, 99999, 0, nullptr}},
    {DISC, {PF_SIGNED, -48, 65, 84, 0, POINT(des_kts_acf), nullptr, 3, 0, 0, 0, 0, nullptr}},
    // Its floor is set each frame from the design aircraft speed.
    {DISC, {PF_RANGE, 0, 65, 85, 0, POINT(des_kts_prp), nullptr, 4, 0, 400, 9999, 0, nullptr}},
};

const pln_field engine_type = {PF_LIST, 10, 665, 527, 0, nullptr, POINT(engn_type), 0, 0, 0, 0, 0, nullptr};

#undef POINT

// Which list of the language texts a list field of the column shows.
const char *items_of(const pln_field &f)
{
    switch (f.label) {
    case 526: return lng.text[294];
    case 40: return lng.text[87];
    case 89: return lng.text[92];
    case 527: return lng.text[86];
    default: return "";
    }
}

bool shown(when w, int i, int engine, int disc)
{
    const int type = pln[0].engn_type[i];
    switch (w) {
    case ENGINE: return engine;
    case ENGINE_NOT_ELECTRIC: return engine && type != ENGN_TYPE_ELECTRIC;
    case DISC: return disc;
    case DISC_NOT_P6: return disc && pln[0].prop_type[i] != 6;
    default: return true;
    }
}

// A list of a column with its name after it, as pln_fields draws it; in the last column a name
// that would pass the area's right edge stands over the list instead (with eight columns
// "engine type" ran off the window). 1 when an item was chosen.
int column_list(const pln_field &f, int i, int keep_left, int keep_right)
{
    char left[500], right[500], help[500];
    label0to12h(f.label >= 0 && f.label < 1000 ? lng.text[f.label] : "", left, right, help);
    const float half = list_half_width(f.items);
    // The name starts 3 past the box as drawn, a few units wider than that; the frame's line is 3.
    const bool over =
        keep_right && right[0] && f.x + 10.0f + half + 6.0f + BTN_label_width(right) > wnd.win_dx - 13.0f;
    const int chosen = pln_fields(&f, 1, i, keep_left, keep_right && !over);
    if (over) label_side_at(f.x + 10.0f - half, f.y + 22.0f, lng.text[f.label], 1);
    return chosen;
}

void thrust_point(int i, int last)
{
    pln_struct &a = pln[0];
    const float x = 126.0f + 112.0f * i;
    const int engine = have_this_part(0, i, 0), disc = have_this_part(0, i, 6);
    const int keep_left = i == 0, keep_right = i == last;
    a.prop_type[i] = disc ? intlim(a.prop_type[i], 0, 7) : 8;
    direction_item[i] = a.prop_dir[i] < 0.0f ? 1 : 0;
    const float design_speed = std::isfinite(a.des_kts_acf[i]) ? a.des_kts_acf[i] : 0.0f;

    if (engine) {
        pln_field f = engine_type;
        f.x += x;
        f.items = items_of(f);
        if (column_list(f, i, keep_left, keep_right)) a.SFC[i] = type_sfc[intlim(a.engn_type[i], 0, ENGN_TYPES - 1)];
    }
    for (const column_field &c : columns) {
        if (!shown(c.shown, i, engine, disc)) continue;
        pln_field f = c.field;
        f.x += x;
        f.items = items_of(f);
        if (f.label == 85) f.lo = fltmax2(400.0f, 1.1f * design_speed);
        if (f.widget == PF_LIST) column_list(f, i, keep_left, keep_right);
        else pln_fields(&f, 1, i, keep_left, keep_right);
    }
    if (disc) a.prop_dir[i] = direction_item[i] == 1 ? -1.0f : 1.0f;
}

void engine_wide_tab(float top)
{
    float right = 0.0f, above = 0.0f, unused = 0.0f;
    BTN_subwin(top, 13, -1.0f, -1.0f, 300.0f, 506.0f, lng.text[405], &right, &above);
    BTN_subwin(top, 13, -1.0f, above, 300.0f, -1.0f, lng.text[404], &unused, &unused);
    BTN_subwin(top, 13, right, -1.0f, -1.0f, 156.0f, lng.text[408], &unused, &above);
    BTN_subwin(top, 13, right, above, -1.0f, 190.0f, lng.text[407], &unused, &above);
    BTN_subwin(top, 13, right, above, -1.0f, -1.0f, lng.text[406], &unused, &unused);
    pln_fields(engine_wide, 0);
}

void thrust_points_tab(float top)
{
    pln_struct &a = pln[0];
    BTN_subwin(top, 13, -1.0f, -1.0f, -1.0f, -1.0f, lng.text[409], nullptr, nullptr);
    // Far enough right that their names stand inside the area's frame, short of the first list.
    pln_whole(66, 665, a.num_engines, 1, 0, 8, lng.text[39]);
    pln_whole(66, 615, a.num_thrustpoints, 1, 0, 8, lng.text[52]);
    const int points = intlim(a.num_thrustpoints, 0, 8);
    for (int i = 0; i < points; ++i) thrust_point(i, points - 1);
}

}  // namespace

void engine_window(int win, float top)
{
    if (win != PLN_WIN_ENGINES) return;
    switch (set.engnW_tab) {
    case 1: thrust_points_tab(top); break;
    case 2:
        BTN_subwin(top, 13, -1.0f, -1.0f, -1.0f, -1.0f, "", nullptr, nullptr);
        pln_fields(sound, 0);
        break;
    default: engine_wide_tab(top); break;
    }
}
