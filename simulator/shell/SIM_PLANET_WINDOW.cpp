// The planet constants window (22): the physical constants of the current planet, and the
// two standard sets (switching planets as the planet menu does).
#include <cmath>

#include "HL_BTN.H"
#include "HL_GRAPH.H"
#include "HL_PLANET.H"
#include "HL_TYPES.H"
#include "SHELL.H"
#include "SIM_SETTINGS.H"

namespace {

// Below these the flight model has no sound air or gravity (an infinite or undefined G).
struct constant_floor {
    float cons_struct::*member;
    float floor;
};
const constant_floor floors[7] = {
    {&cons_struct::planet_mu, 1.0e9f},      {&cons_struct::planet_rad, 100000.0f},
    {&cons_struct::planet_mu_air, 1.0e-7f}, {&cons_struct::planet_rho_water, 1.0f},
    {&cons_struct::sl_T_cel, -273.0f},      {&cons_struct::sl_P_pas, 1.0f},
    {&cons_struct::sl_r_met, 0.0001f},
};

// The constants raised this frame (bits as planet_constants_floor gives them).
int raised = 0;

}  // namespace

int planet_constants_floor()
{
    int bits = 0;
    for (int k = 0; k < 7; ++k) {
        float &v = con.*floors[k].member;
        if (!(v >= floors[k].floor)) {  // a value that is not a number is raised too
            v = floors[k].floor;
            bits |= 1 << k;
        }
    }
    return bits;
}

void planet_gravity_derive()
{
    planet_constants_floor();
    con.lcl_g = con.planet_mu / (con.planet_rad * con.planet_rad);
}

namespace {

void standard(int planet)
{
    // Another planet's standard is a move there, with its airports and region.
    if (planet != prg.planet) settings_call.command(planet == 0 ? CMD_FLY_ON_EARTH : CMD_FLY_ON_MARS);
    go_to_planet(planet, 0);
    raised = 0;
}

}  // namespace

void planet_consts_window()
{
    BTN_fillwin(1, 18);
    BTN_frame2(13, 10.0f, 10.0f, wnd.win_dx - 20.0f, wnd.win_dy - 48.0f, "");
    planet_gravity_derive();
    if (BTN_action(300.0f, 365.0f, 0, 1, "Set to Earth Standard")) standard(0);
    if (BTN_action(300.0f, 315.0f, 0, 1, "Set to Mars Standard")) standard(1);
    // Shown only: the next frame derives it again from mu and the radius.
    BTN_flt(250.0f, 265.0f, &con.lcl_g, 8, 4, 0, "G|(m/s, controlled by planet mu and radius)");

    float mu = con.planet_mu / 1.0e14f, rad = con.planet_rad / 1000.0f;
    BTN_flt(100.0f, 365.0f, &mu, 6, 5, 0, "planet mu|(x10^14)");
    BTN_flt(100.0f, 315.0f, &rad, 6, 0, 0, "planet radius|(km)");
    BTN_flt(100.0f, 265.0f, &con.planet_mu_air, 8, 7, 0, "viscosity of air");
    BTN_flt(100.0f, 215.0f, &con.planet_rho_water, 4, 0, 0, "density of water|(kg/mmm)");
    BTN_flt(100.0f, 165.0f, &con.sl_T_cel, 4, 0, 1, "temperature at sea level|(deg C)");
    BTN_flt(100.0f, 115.0f, &con.sl_P_pas, 8, 0, 0, "pressure at sea level|(pascals)");
    BTN_flt(100.0f, 65.0f, &con.sl_r_met, 8, 4, 0, "density of air at sea level|(kg/mmm)");
    con.planet_mu = mu * 1.0e14f;
    con.planet_rad = rad * 1000.0f;

    raised |= planet_constants_floor();
    // A line under each field raised to its floor, until the field holds another value.
    const float field_y[7] = {365.0f, 315.0f, 265.0f, 215.0f, 165.0f, 115.0f, 65.0f};
    for (int k = 0; k < 7; ++k) {
        if (con.*floors[k].member != floors[k].floor) raised &= ~(1 << k);
        if (raised & (1 << k))
            OGL_string(58, 100.0f, field_y[k] - 18.0f, "raised to the lowest value the flight can use", 9999.0f, 104);
    }
    BTN_zap_boxes(0);
}
