// Window 421: the masses, the centre of gravity and its limits, the fuel tanks and the load
// that can be jettisoned.
#include <cstring>

#include "HL_BTN.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "PLN_EDIT.H"
#include "PLN_WINDOWS.H"
#include "IO_PRF.H"

namespace {

#define MEMBER(member) [](int) { return &pln[0].member; }

// The three centres of gravity on one row, each with room for its label and unit.
const pln_field balance[] = {
    {PF_SIGNED, 50, 515, 192, 'z', MEMBER(cgZ_fwd), nullptr, 5, 2, 0, 0, 0, nullptr},
    {PF_SIGNED, 170, 515, 599, 'z', MEMBER(cgZ), nullptr, 5, 2, 0, 0, 0, nullptr},
    {PF_SIGNED, 290, 515, 193, 'z', MEMBER(cgZ_aft), nullptr, 5, 2, 0, 0, 0, nullptr},
    {PF_SIGNED, 160, 465, 194, 'y', MEMBER(cgY), nullptr, 5, 2, 0, 0, 0, nullptr},
    {PF_RANGE, 120, 365, 195, 0, MEMBER(m_empty), nullptr, 9, 1, 0.1f, 100000000.0f, 0, nullptr},
    {PF_NUMBER, 120, 315, 196, 0, MEMBER(m_fuel_tot), nullptr, 9, 1, 0, 0, 0, nullptr},
    {PF_NUMBER, 120, 215, 198, 0, MEMBER(m_jettison), nullptr, 9, 1, 0, 0, 0, nullptr},
    {PF_RANGE, 120, 165, 199, 0, MEMBER(m_max), nullptr, 9, 1, 0.1f, 100000000.0f, 0, nullptr},
    {PF_NUMBER, 120, 65, 200, 0, MEMBER(m_displaced), nullptr, 9, 1, 0, 0, 0, nullptr},
    // 8 right of the shares' column: at 480 "fuel tanks" crossed the frame of its area.
    {PF_INT_RANGE, 488, 515, 202, 0, nullptr, MEMBER(num_tanks), 1, 0, 0, 3, 0, nullptr},
};

// Tank k's share of the fuel and its place; the place's labels name the tank.
const pln_field tank[] = {
    {PF_RANGE, 480, 465, 317, 0, [](int k) { return &pln[0].tank_rat[k]; }, nullptr, 4, 3, 0, 1, 0, nullptr},
    {PF_SIGNED, 660, 515, 203, 'z', [](int k) { return &pln[0].tank_Z[k]; }, nullptr, 5, 2, 0, 0, 0, nullptr},
    {PF_SIGNED, 660, 465, 204, 'x', [](int k) { return &pln[0].tank_X[k]; }, nullptr, 5, 2, 0, 0, 0, nullptr},
    {PF_SIGNED, 660, 415, 205, 'y', [](int k) { return &pln[0].tank_Y[k]; }, nullptr, 5, 2, 0, 0, 0, nullptr},
};
// How far below tank 0 tanks 1 and 2 stand.
const float tank_drop[3] = {0.0f, 175.0f, 350.0f};
// The language texts of each tank's place (Z, X, Y).
const int tank_place_text[3] = {203, 206, 650};

const pln_field jettison_place[] = {
    {PF_SIGNED, 890, 515, 209, 'z', MEMBER(jett_Z), nullptr, 5, 2, 0, 0, 0, nullptr},
    {PF_SIGNED, 890, 465, 210, 'x', MEMBER(jett_X), nullptr, 5, 2, 0, 0, 0, nullptr},
    {PF_SIGNED, 890, 415, 211, 'y', MEMBER(jett_Y), nullptr, 5, 2, 0, 0, 0, nullptr},
};
const pln_field sling[] = {
    {PF_SIGNED, 890, 315, 344, 0, MEMBER(jett_len), nullptr, 5, 2, 0, 0, 0, nullptr},
};

#undef MEMBER

// The centre of gravity between its limits: a limit on the wrong side moves onto it.
void hold_limits(pln_struct &a)
{
    if (a.cgZ_fwd > a.cgZ) a.cgZ_fwd = a.cgZ;
    if (a.cgZ_aft < a.cgZ) a.cgZ_aft = a.cgZ;
}

}  // namespace

void weight_window(int, float top)
{
    pln_struct &a = pln[0];
    float right = 0.0f, above = 0.0f, unused = 0.0f, next = 0.0f;
    BTN_subwin(top, 13, -1.0f, -1.0f, 400.0f, 100.0f, lng.text[429], &right, &above);
    BTN_subwin(top, 13, -1.0f, above, 400.0f, 290.0f, lng.text[428], &unused, &above);
    BTN_subwin(top, 13, -1.0f, above, 400.0f, -1.0f, lng.text[427], &unused, &unused);
    BTN_subwin(top, 13, right, -1.0f, 340.0f, -1.0f, lng.text[430], &next, &unused);
    BTN_subwin(top, 13, next, -1.0f, -1.0f, -1.0f, lng.text[431], &unused, &unused);

    // The fuel the rockets burn: shown for the sums, never stored.
    float jato_fuel = a.jato_thrust * a.jato_dur * a.jato_sfc / 3600.0f;
    // A centre of gravity or limit typed past the other carries the limit with it in the same
    // frame; limits only looked at stay as the aircraft holds them.
    const float cg_was[3] = {a.cgZ_fwd, a.cgZ, a.cgZ_aft};
    pln_fields(balance, 0);
    const float cg_now[3] = {a.cgZ_fwd, a.cgZ, a.cgZ_aft};
    if (std::memcmp(cg_was, cg_now, sizeof cg_was) != 0) hold_limits(a);
    BTN_flt(120, 265, &jato_fuel, 9, 1, 0, lng.text[197]);

    // The three kinds of jettisoned load exclude each other, whichever way a box turns.
    if (pln_check(260, 235, a.jett_is_slung, lng.text[201])) a.jett_is_water = a.jett_is_acf = 0;
    if (pln_check(260, 215, a.jett_is_water, lng.text[343])) a.jett_is_slung = a.jett_is_acf = 0;
    if (pln_check(260, 195, a.jett_is_acf, lng.text[646])) a.jett_is_slung = a.jett_is_water = 0;

    const int tanks = intlim(a.num_tanks, 0, 3);
    for (int k = 0; k < tanks; ++k) {
        pln_field f[4];
        for (int i = 0; i < 4; ++i) {
            f[i] = tank[i];
            f[i].y -= tank_drop[k];
            if (i > 0) f[i].label = tank_place_text[k] + i - 1;
        }
        pln_fields(f, 4, k);
    }
    if (a.jett_is_slung || a.jett_is_acf) pln_fields(jettison_place, 0);
    if (a.jett_is_slung) pln_fields(sling, 0);
}
