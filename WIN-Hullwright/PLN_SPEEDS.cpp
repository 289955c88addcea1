// Window 400: the aircraft's names and description, its limit speeds and load factors, the
// lights and their places, the eye point, hooks, head-up display and the cockpit options.
#include <cmath>

#include "HL_BTN.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "PLN_EDIT.H"
#include "PLN_WINDOWS.H"
#include "IO_PRF.H"

namespace {

#define MEMBER(member) [](int) { return &pln[0].member; }
#define FLAG(member) [](int) { return &pln[0].member; }

// The speeds are stored in knots and shown in the unit of the airspeed indicator.
const pln_field speeds[] = {
    {PF_NUMBER, 88, 515, 1, 0, MEMBER(Vso_kts), nullptr, 3, 0, 0, 0, 0, nullptr},
    {PF_NUMBER, 88, 465, 2, 0, MEMBER(Vs_kts), nullptr, 3, 0, 0, 0, 0, nullptr},
    {PF_NUMBER, 88, 365, 4, 0, MEMBER(Vfe_kts), nullptr, 3, 0, 0, 0, 0, nullptr},
    {PF_NUMBER, 88, 265, 6, 0, MEMBER(Vno_kts), nullptr, 3, 0, 0, 0, 0, nullptr},
    {PF_NUMBER, 88, 215, 7, 0, MEMBER(Vne_kts), nullptr, 3, 0, 0, 0, 0, nullptr},
};
// Only a multi-engine aircraft has a minimum control speed and a one-engine-out climb.
const pln_field engine_out_speeds[] = {
    {PF_NUMBER, 88, 565, 0, 0, MEMBER(Vmca_kts), nullptr, 3, 0, 0, 0, 0, nullptr},
    {PF_NUMBER, 88, 415, 3, 0, MEMBER(Vyse_kts), nullptr, 3, 0, 0, 0, 0, nullptr},
};
const pln_field gear_speed[] = {
    {PF_NUMBER, 88, 315, 5, 0, MEMBER(Vle_kts), nullptr, 3, 0, 0, 0, 0, nullptr},
};
const pln_field limits[] = {
    {PF_NUMBER, 78, 165, 8, 0, MEMBER(Mmo), nullptr, 4, 2, 0, 0, 0, nullptr},
    {PF_NUMBER, 88, 115, 9, 0, MEMBER(Gpos), nullptr, 3, 1, 0, 0, 0, nullptr},
    {PF_NUMBER, 88, 65, 10, 0, MEMBER(Gneg), nullptr, 3, 1, 0, 0, 0, nullptr},
};

#define POS(x, y, label, axis, member) {PF_SIGNED, x, y, label, axis, MEMBER(member), nullptr, 4, 1, 0, 0, 0, nullptr}
#define CHECK(x, y, label, member) {PF_CHECK, x, y, label, 0, nullptr, FLAG(member), 0, 0, 0, 0, 0, nullptr}
#define NUM(w, x, y, label, member, d, n) {w, x, y, label, 0, MEMBER(member), nullptr, d, n, 0, 0, 0, nullptr}

const pln_field lights[] = {
    CHECK(360, 555, 512, has_lanlite1), CHECK(420, 555, 513, has_lanlite2), CHECK(480, 555, 514, has_taxilite),
    CHECK(540, 555, 515, has_fuserb1),  CHECK(600, 555, 516, has_fuserb2),  CHECK(660, 555, 517, has_taillite),
    CHECK(720, 555, 518, has_refuel),
    POS(340, 515, 519, 'z', lanlite1Z), POS(340, 465, 519, 'x', lanlite1X), POS(340, 415, 519, 'y', lanlite1Y),
    POS(400, 515, 519, 'z', lanlite2Z), POS(400, 465, 519, 'x', lanlite2X), POS(400, 415, 519, 'y', lanlite2Y),
    POS(460, 515, 519, 'z', lanlite3Z), POS(460, 465, 519, 'x', lanlite3X), POS(460, 415, 519, 'y', lanlite3Y),
    POS(520, 515, 520, 'z', fuserb1Z),  POS(520, 465, 520, 'x', fuserb1X),  POS(520, 415, 520, 'y', fuserb1Y),
    POS(580, 515, 520, 'z', fuserb2Z),  POS(580, 465, 520, 'x', fuserb2X),  POS(580, 415, 520, 'y', fuserb2Y),
    POS(640, 515, 521, 'z', tailliteZ), POS(640, 465, 521, 'x', tailliteX), POS(640, 415, 521, 'y', tailliteY),
    POS(700, 515, 14, 'z', refuel_Z),   POS(700, 465, 15, 'x', refuel_X),   POS(700, 415, 16, 'y', refuel_Y),
    NUM(PF_NUMBER, 290, 365, 17, yawstringx, 3, 0),
    NUM(PF_NUMBER, 290, 315, 18, yawstringy, 3, 0),
    NUM(PF_NUMBER, 470, 365, 19, HUD_cntrx, 3, 0),
    NUM(PF_NUMBER, 470, 315, 20, HUD_cntry, 3, 0),
    NUM(PF_NUMBER, 650, 365, 21, HUD_delx, 3, 0),
    NUM(PF_NUMBER, 650, 315, 22, HUD_dely, 3, 0),
    NUM(PF_SIGNED, 810, 315, 321, stall_warn_aoa, 3, 1),
    NUM(PF_NUMBER, 300, 215, 96, lanlite_power, 3, 2),
    NUM(PF_SIGNED, 300, 165, 97, lanlite_width, 3, 1),
    NUM(PF_SIGNED, 460, 215, 377, lanlite_psi, 3, 1),
    NUM(PF_SIGNED, 460, 165, 23, lanlite_the, 3, 1),
    POS(390, 115, 337, 'z', tow_hook_Z), POS(390, 65, 338, 'y', tow_hook_Y),
    POS(450, 115, 339, 'z', win_hook_Z), POS(450, 65, 340, 'y', win_hook_Y),
    CHECK(730, 170, 30, is_glossy),     CHECK(730, 140, 31, has_navlites),
    CHECK(730, 110, 32, draw_geo_frnt_views), CHECK(730, 80, 33, draw_geo_side_views),
};

// The eye point heads the lights' columns, 60 apart: its axis letter would stand under the
// first landing light's field, so each row's letter stands once, after the last column.
const pln_field eye_point[] = {
    POS(280, 515, 11, 'z', peZ), POS(280, 465, 12, 'x', peX), POS(280, 415, 13, 'y', peY),
};

// The choices: the member, the text of its items and its label.
struct choice {
    float x, y;
    int label, items;
    int *(*member)(int);
};
const choice choices[] = {
    {650, 215, 98, 99, FLAG(lanlite_steers)},
    {650, 165, 28, 25, FLAG(HUD_type)},
    {650, 115, 29, 26, FLAG(cockpit_type)},
};

#undef POS
#undef CHECK
#undef NUM
#undef FLAG
#undef MEMBER

// The speed fields with the indicator's unit: knots, or statute miles an hour.
void speed_fields(const pln_field *fields, int count, float factor)
{
    if (factor == 1.0f) {
        pln_fields(fields, count, 0);
        return;
    }
    // Shown in miles an hour, so the unit says mph: the speeds' texts name knots.
    for (int i = 0; i < count; ++i) {
        const pln_field &f = fields[i];
        char left[500], right[500], help[500], label[500];
        label0to12h(lng.text[f.label], left, right, help);
        C_to_C(left, label);
        app_C(label, "|mph{ ");
        app_C(label, help);
        float *v = f.number(0);
        float shown = std::isfinite(*v) ? *v * factor : 0.0f;
        if (BTN_flt(f.x, f.y, &shown, f.digits, f.decimals, 0, label)) pln_store(*v, shown / factor);
    }
}

}  // namespace

void speeds_window(int, float top)
{
    pln_struct &a = pln[0];
    float right = 0.0f, above = 0.0f, unused = 0.0f, column_top = 0.0f;
    BTN_subwin(top, 13, -1.0f, -1.0f, 180.0f, 606.0f, lng.text[400], &right, &column_top);
    BTN_subwin(top, 13, -1.0f, column_top, -1.0f, -1.0f, "", &unused, &unused);
    BTN_subwin(top, 13, right, -1.0f, -1.0f, 256.0f, lng.text[402], &unused, &above);
    BTN_subwin(top, 13, right, above, -1.0f, column_top - above - 20.0f, lng.text[401], &unused, &unused);

    // The tail number's wheels sit at the window's left edge, so its name stands above them,
    // over the arrows that reach 27 units above the wheels' line.
    char name[500], unit[500], help[500], tail_label[500];
    label0to12h(lng.text[511], name, unit, help);
    C_to_C("{ ", tail_label);
    app_C(tail_label, help);
    if (BTN_chars(35, 666, a.tailnum, 6, tail_label)) pln_window_changed();
    OGL_string(45, 35, 696, name, 80.0f, 104);
    pln_text(120, 691, a.author, 113, 0, lng.text[287]);
    pln_text(120, 666, a.descrip, 113, 1, lng.text[288]);
    pln_text(120, 641, a.ICAO, 40, 2, lng.text[372]);
    OGL_string(45, 275, 572, lng.text[286], 600.0f, 103);

    const float factor = a.asi_kts == 0 ? con.nm_to_sm : 1.0f;
    speed_fields(speeds, 5, factor);
    if (a.num_thrustpoints > 1) speed_fields(engine_out_speeds, 2, factor);
    if (a.gear_retract) speed_fields(gear_speed, 1, factor);
    pln_fields(limits, 0);
    // Its count named: with the column flags alone the constant table matched the pointer form
    // and drew nothing.
    pln_fields(eye_point, sizeof eye_point / sizeof eye_point[0], 0, 1, 0);
    pln_fields(lights, 0);

    for (const choice &c : choices) pln_choice(c.x, c.y, *c.member(0), lng.text[c.items], lng.text[c.label]);
    // The unit's list names knots first, while the record's flag is 1 for knots: bound
    // straight, it named the unit the speeds are not shown in and set the other one.
    int shown_unit = a.asi_kts ? 0 : 1;
    if (BTN_textlist(650, 65, &shown_unit, lng.text[24], lng.text[27])) pln_store(a.asi_kts, shown_unit == 0 ? 1 : 0);

    // At most one of the two warnings.
    if (pln_check(730, 230, a.warn1EQ, lng.text[240])) a.warn2EQ = 0;
    if (pln_check(730, 200, a.warn2EQ, lng.text[327])) a.warn1EQ = 0;
    // Named to the right like the other boxes of the column: to the left it ran over the pop-up.
    pln_check(730, 50, a.beaconEQ, "|has marker beacon audio");
}
