// The autopilot panel: engage buttons, annunciators, selector knobs and read-outs. A button runs
// its keyboard command through the shell, so a click and the key do the same and the panel
// keeps no mode of its own; the targets it turns live in the settings record.
#include <cmath>

#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "PANEL_PRIVATE.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"

namespace {

struct engage_button {
    int first_code;  // three styles from here
    int slot;        // keyboard command; -1 the back-course flag
    int annunciator;
};
const engage_button buttons[] = {
    {242, KEY_CMD_AP_AUTOTHROTTLE, 272},    {245, KEY_CMD_AP_HEADING, 273},
    {399, KEY_CMD_AP_WING_LEVELLER, 402},   {441, KEY_CMD_AP_SPEED_ON_PITCH, 444},
    {257, KEY_CMD_AP_VERTICAL_SPEED, 277},  {254, KEY_CMD_AP_ALTITUDE_HOLD, 276},
    {266, KEY_CMD_AP_ALTITUDE_CHANGE, 280}, {269, KEY_CMD_AP_PITCH_HOLD, 281},
    {251, KEY_CMD_AP_LOCALIZER, 275},       {260, KEY_CMD_AP_GLIDE_SLOPE, 278},
    {263, -1, 279},
};

// The light of a button's mode: 0 dark, 1 armed, 2 engaged.
int light_of(int slot)
{
    switch (slot) {
    case KEY_CMD_AP_AUTOTHROTTLE: return set.airspeed_mode == 10 ? 2 : 0;
    case KEY_CMD_AP_HEADING:
    case KEY_CMD_AP_WING_LEVELLER: return set.heading_mode == slot ? 2 : 0;
    case KEY_CMD_AP_SPEED_ON_PITCH:
    case KEY_CMD_AP_VERTICAL_SPEED:
    case KEY_CMD_AP_ALTITUDE_HOLD:
    case KEY_CMD_AP_ALTITUDE_CHANGE:
    case KEY_CMD_AP_PITCH_HOLD: return set.altitude_mode == slot ? 2 : 0;
    case KEY_CMD_AP_LOCALIZER: return set.ap_mode_4 == 18 ? 1 : set.ap_mode_4 == 19 ? 2 : 0;
    case KEY_CMD_AP_GLIDE_SLOPE: return set.ap_mode_5 == 20 ? 1 : set.ap_mode_5 == 21 ? 2 : 0;
    default: return set.backcourse_on ? 2 : 0;
    }
}

// Halves away from zero.
float snap(float v, float grid)
{
    const float k = v / grid;
    return grid * (k < 0.0f ? -std::floor(-k + 0.5f) : std::floor(k + 0.5f));
}

// Into 0..360 with 360 kept, so a heading turned up from 359 reads 360.
float heading_wrap(float v)
{
    if (!std::isfinite(v)) return 0.0f;
    if (v > 360.0f) v = std::fmod(v, 360.0f);
    if (v < 0.0f) v = std::fmod(v, 360.0f) + 360.0f;
    return v;
}

struct target_rule {
    float click, rate, lo, hi, grid;
};
target_rule speed_rule()
{
    return nav.km_is_mach ? target_rule{0.01f, 0.05f, 0.0f, 9.99f, 0.01f} : target_rule{5, 50, 0, 999, 5};
}
const target_rule heading_rule{1, 30, 0, 360, 1};
const target_rule altitude_rule{100, 2000, 0, 99900, 100};
const target_rule vvi_rule{100, 1000, -9999, 9900, 100};

float limited(float v, const target_rule &r, bool wraps)
{
    v = finite_or(v, r.lo < 0.0f ? 0.0f : r.lo);
    return wraps ? heading_wrap(v) : clampf(v, r.lo, r.hi);
}

// The knob of a selector: a click steps, a hold runs at the rate.
void turn(float *target, const target_rule &r, bool wraps, float cx)
{
    const float step = panel_hotspot_half(cx, -2, 10, r.click, r.rate, 1);
    if (step != 0.0f) *target = limited(*target + step, r, wraps);
}

// Released, a target settles on its grid and stays inside its limits.
void settle(float *target, const target_rule &r, bool wraps)
{
    *target = limited(snap(finite_or(*target, 0.0f), r.grid), r, wraps);
}

void settle_all()
{
    settle(&set.airspeed, speed_rule(), false);
    settle(&set.heading_mag, heading_rule, true);
    settle(&set.altitude, altitude_rule, false);
    settle(&set.vertical_velocity, vvi_rule, false);
}

}  // namespace

void panel_autopilot()
{
    if (!bus_has_power()) return;
    const int t = ins_type_now;
    const float s = ins_size_now;
    const bool test = nav.auto_test_timeout > clk.elapsed_time;

    for (const engage_button &b : buttons) {
        if (t >= b.first_code && t < b.first_code + 3) {
            if (panel_hotspot(0, 0, 12, 0)) {
                if (b.slot < 0) set.backcourse_on = set.backcourse_on ? 0 : 1;
                else if (pnl_services.run_key_command) pnl_services.run_key_command(b.slot);
            }
            int light = light_of(b.slot);
            if (test && light != 1) light = 2;
            if (light) {
                panel_draw_sprite(0, 0, 0);
                panel_draw_sprite(0, 0, light);
            }
        }
        if (t == b.annunciator && light_of(b.slot) != 0) panel_draw_sprite(0, 0, 1);
    }

    // Selector knobs: 282-285 plain, 290-293 with a read-out beside the knob.
    const bool with_readout = t >= 290 && t <= 293;
    const int knob = with_readout ? t - 290 : t - 282;
    if ((t >= 282 && t <= 285) || with_readout) {
        const float cx = with_readout ? 26.0f : -2.0f;
        if (knob == 0) turn(&set.airspeed, speed_rule(), false, cx);
        if (knob == 1) turn(&set.heading_mag, heading_rule, true, cx);
        if (knob == 2) turn(&set.altitude, altitude_rule, false, cx);
        if (knob == 3) turn(&set.vertical_velocity, vvi_rule, false, cx);
    }
    if (!inp.now_dragging) settle_all();

    const bool mach = nav.km_is_mach != 0;
    switch (t) {
    case 290:
        if (mach) panel_gfx.number(49, -10, -3, set.airspeed, 3, 2, 0, 'p');
        else panel_gfx.number(49, -14, -3, set.airspeed, 4, 0, 0, 'p');
        break;
    case 291: panel_gfx.number(49, -8, -3, set.heading_mag, 3, 0, 0, 'p'); break;
    case 292: panel_gfx.number(49, -20, -3, set.altitude, 5, 0, 0, 'p'); break;
    case 293: panel_gfx.number(49, -14, -3, set.vertical_velocity, 4, 0, 1, 'p'); break;
    case 286:
        panel_draw_counter(-15 * s, -4 * s, mach ? set.airspeed * 100.0f : set.airspeed, mach ? 3 : 4);
        break;
    case 287: panel_draw_counter(-12 * s, -4 * s, std::floor(set.heading_mag + 0.5f), 3); break;
    case 288: panel_draw_counter(-18 * s, -4 * s, set.altitude, 5); break;
    case 289: panel_draw_counter(-13 * s, -4 * s, set.vertical_velocity, 4); break;
    default: break;
    }
}
