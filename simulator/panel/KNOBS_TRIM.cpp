// The knobs, the flap handle with its detents and indicators, and the trim wheels with their
// indicators. The trim family also takes the trim commands of keys, joystick buttons and
// cockpit hardware, so a wheel on the panel spins whichever way the trim is moved.
//
// Sections: knobs · flap handle · trim
#include <cmath>

#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "PANEL_PRIVATE.H"
#include "SMALL_DIALS.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"

// One slot per trim wheel, indexed by wheel_of_type. panel_trim keeps the animation phase, its
// change per call and the end time of the spin here between calls, so a trim command can set a
// wheel turning that a later panel pass draws.
trim_wheel_state trim_wheel[4];

void knobs_trim_reset()
{
    // spin_until is compared with clk.elapsed_time, so an end time left from a later clock reading
    // would keep a wheel turning.
    for (trim_wheel_state &w : trim_wheel) w = trim_wheel_state{};
}

namespace {


// A course or card heading into 0..360; 360 itself stays.
float wrap_course(float v)
{
    v = finite_or(v, 0.0f);
    // Floor also wraps negatives upwards: -10 gives -10 + 360 = 350, and 370 gives 10.
    if (v < 0.0f || v > 360.0f) v -= 360.0f * std::floor(v / 360.0f);
    return v;
}

}  // namespace

// ---- Knobs -------------------------------------------------------------------------------------

void panel_knobs()
{
    const int t = ins_type_now;
    // The brightness, altimeter and bug cases store their value on every pass, turned or not, so a
    // non-finite or out-of-range setting is replaced as soon as its knob is handled.
    switch (t) {
    case 39: set.cockpit_lights = clampf(finite_or(set.cockpit_lights, 1.0f) + panel_hotspot_half(0, 0, 10, 0.05f, 0.3f, 1), 0.1f, 1); break;
    case 40: set.HUD_brightness = clampf(finite_or(set.HUD_brightness, 1.0f) + panel_hotspot_half(0, 0, 10, 100, 100, 1), 0.1f, 1); break;
    case 41: nav.alt_setting_HG = clampf(finite_or(nav.alt_setting_HG, 29.92f) + panel_hotspot_half(0, 0, 10, 0.01f, 0.1f, 1), 0, 35); break;
    case 42:
    case 43:
    case 375: {
        int k = t - 42;
        // Selector 2 maps to course slot 4, not 2; 0 and 1 share their slots with knobs 42 and 43.
        if (t == 375) k = nav.HSIsel >= 2 ? 4 : (nav.HSIsel <= 0 ? 0 : 1);  // a file's selector at its nearest
        const float turn = panel_hotspot_half(0, 0, 10, 1, 30, 1);
        // Written only on a turn, so an untouched course keeps its exact stored value; 355 turned
        // by 10 becomes 5.
        if (turn != 0.0f) nav.OBS_mag[k] = wrap_course(nav.OBS_mag[k] + turn);
        break;
    }
    case 44:
    case 45: {
        // The card turns the other way from the knob.
        const float turn = panel_hotspot_half(0, 0, 10, 1, 30, 1);
        // Types 44 and 45 use card slots 2 and 3.
        if (turn != 0.0f) nav.card_psi_mag[t - 42] = wrap_course(nav.card_psi_mag[t - 42] - turn);
        break;
    }
    case 46: {
        const float bug = finite_or(nav.radalt_bug, 0.0f);
        // The second step grows from 100 to 500 once the bug reaches 500; 2300 + 500 is held at
        // 2500.
        nav.radalt_bug = clampf(bug + panel_hotspot_half(0, 0, 10, 10, bug < 500 ? 100.0f : 500.0f, 1), 0, 2500);
        break;
    }
    default: break;
    }
}

// ---- Flap handle -------------------------------------------------------------------------------

void panel_flap_lever()
{
    const int t = ins_type_now;
    const float s = ins_size_now;
    flt_struct &f = flt[0];
    if (t >= 62 && t <= 64) {
        const float H = 28 * s;
        // The mouse height maps to 1 at -H and 0 at +H, matching the sprite below: with H = 28, a
        // mouse at 14 requests 0.25. A zero H would divide by zero, so it requests the middle.
        if (panel_hotspot_rect(-12, -H, 12, H, 1))
            place_lever(0, lever::flap_rqst,
                        H == 0.0f ? 0.5f : clampf(((inp.my - wnd.win_y) + H) * (-1.0f / (2 * H)) + 1, 0, 1));
        // This runs without a drag too, so requests from elsewhere also settle on a detent.
        place_lever(0, lever::flap_rqst, flap_snap_to_detent(f.flap_rqst));
        panel_draw_sprite(0, H - 2 * H * finite_or(f.flap_rqst, 0.0f), 0);
    } else if (t == 65) {
        panel_draw_sprite(0, 30 * s + finite_or(f.flap_rat, 0.0f) * (-26 * s - 30 * s), 0);
    } else if (t == 453) {
        const pln_struct &a = pln[0];
        const dial_piece &law = small_dial_of(453)->law[0];
        float lo_v = law.v0, hi_v = law.v1, lo_a = law.a0, hi_a = law.a1;
        if (a.cus_rnd_use[22] && gauge_custom_usable(22))
            lo_v = a.cus_rnd_lo_val[22], hi_v = a.cus_rnd_hi_val[22], lo_a = a.cus_rnd_lo_ang[22], hi_a = a.cus_rnd_hi_ang[22];
        const float v = finite_or(f.flap_rat, lo_v);
        // Linear between the two ends; equal end values would divide by zero, so the needle takes
        // the middle angle.
        const float angle = hi_v == lo_v ? 0.5f * (lo_a + hi_a) : lo_a + (v - lo_v) * (hi_a - lo_a) / (hi_v - lo_v);
        // The angles may run downwards, so the bounds are sorted before clamping.
        panel_draw_needle(0, 0, clampf(angle, std::fmin(lo_a, hi_a), std::fmax(lo_a, hi_a)), 57);
    }
}

// ---- Trim --------------------------------------------------------------------------------------

namespace {

// The wheel (0 elevator, 1 rotor, 2 rudder, 3 aileron) of a wheel or indicator type; -1 none.
int wheel_of_type(int t)
{
    switch (t) {
    case 66: case 67: return 0;
    case 72: case 73: return 1;
    case 68: case 69: return 2;
    case 70: case 71: return 3;
    default: return -1;
    }
}

// The pointer's share of the trim's travel on its side (0 for an aircraft without that side).
float trim_share(float trim, float max_trim, float min_trim)
{
    // A trim of 0.1 with a maximum of 0.4 gives 0.25. A zero limit gives infinity or NaN, which
    // becomes 0.
    const float limit = trim > 0 ? max_trim : min_trim;
    const float share = trim / limit;
    return std::isfinite(share) ? share : 0.0f;
}

}  // namespace

// A command of -1 handles and draws the current instrument; another value is looked up in the
// table, moves its trim without drawing, and leaves ins_type_now at that wheel's type.
void panel_trim(int command, int held)
{
    static const struct {
        int command, type, dir;
    } commands[] = {{JOY_BTN_ELEVATOR_TRIM_UP, 66, 1},   {JOY_BTN_ELEVATOR_TRIM_DOWN, 66, -1},
                    {JOY_BTN_ROTOR_TRIM_FORWARD, 72, 1},  {JOY_BTN_ROTOR_TRIM_AFT, 72, -1},
                    {JOY_BTN_RUDDER_TRIM_LEFT, 68, -1},   {JOY_BTN_RUDDER_TRIM_RIGHT, 68, 1},
                    {JOY_BTN_AILERON_TRIM_LEFT, 70, -1},  {JOY_BTN_AILERON_TRIM_RIGHT, 70, 1}};
    int dir = 0;
    if (command != -1) {
        bool known = false;
        for (const auto &c : commands)
            if (c.command == command) ins_type_now = c.type, dir = c.dir, known = true;
        if (!known) return;
    }
    const int t = ins_type_now;
    const float s = ins_size_now, prd = clk.prd, now = clk.elapsed_time;
    flt_struct &f = flt[0];
    const pln_struct &a = pln[0];
    const int w = wheel_of_type(t);
    if (w < 0) return;
    if (t == 67 || t == 69 || t == 71 || t == 73) {
        if (command != -1) return;
        if (t == 67) panel_draw_sprite(7, -trim_share(f.elev_trim, a.max_trim_elev, a.min_trim_elev) * 25 * s, 0);
        if (t == 69) panel_draw_sprite(trim_share(f.rudd_trim, a.max_trim_rudd, a.min_trim_rudd) * 15 * s, -6, 0);
        if (t == 71) panel_draw_sprite(trim_share(f.ailn_trim, a.max_trim_ailn, a.min_trim_ailn) * 15 * s, -6, 0);
        if (t == 73) panel_draw_sprite(6, 20 - finite_or(f.rotor_trim, 0.0f) * 40 * s, 0);
        return;
    }
    // Holding moves the trim 0.05 a second at any frame rate, while a single press moves it 0.001.
    // The rotor ignores this step and always uses 0.2 a second.
    const float step = held ? 0.05f * prd : 0.001f;
    trim_wheel_state &wheel = trim_wheel[w];
    // The phase advances before new input is read, so a fresh move shows from the next call. It
    // wraps within 0 to 3, and one correction is enough while a step is no larger than 3.
    if (now < wheel.spin_until) {
        wheel.frame += wheel.speed;
        if (wheel.frame < 0) wheel.frame += 3;
        if (wheel.frame > 3) wheel.frame -= 3;
    }
    const bool vertical = w == 0 || w == 1;
    if (command == -1) {
        // On upright wheels the spot at y = 15 trims negative and the one at -15 positive; on flat
        // wheels left is negative and right positive.
        if (panel_hotspot(vertical ? 0 : -15, vertical ? 15 : 0, 10, inp.delay_dragging)) dir = -1;
        if (panel_hotspot(vertical ? 0 : 15, vertical ? -15 : 0, 10, inp.delay_dragging)) dir = 1;
    }
    if (dir != 0) {
        switch (w) {
        case 0: place_lever(0, lever::elev_trim, f.elev_trim + float(dir) * step); break;
        case 1:
            place_lever(0, lever::rotor_trim, clampf(finite_or(f.rotor_trim, 0.0f) + float(dir) * 0.2f * prd, 0, 1));
            break;
        case 2: place_lever(0, lever::rudd_trim, f.rudd_trim + float(dir) * step); break;
        default: place_lever(0, lever::ailn_trim, f.ailn_trim + float(dir) * step); break;
        }
        // Each move renews the half second, so repeated moves keep the wheel turning without a
        // break.
        wheel.spin_until = now + 0.5f;
        // Five phases a second: at a period of 0.02 a flat wheel trimmed positive gains 0.1 a
        // call. Upright wheels run the opposite way.
        wheel.speed = (vertical ? -5.0f : 5.0f) * float(dir) * prd;
    }
    // Phases 0 to 1 and 1 to 2 each have a sprite; from 2 up none is drawn, which makes the third
    // step of the cycle.
    if (command == -1 && wheel.frame < 2) {
        const int state = wheel.frame < 1 ? 0 : 1;
        if (vertical) panel_draw_sprite(-2, 0, state);
        else panel_draw_sprite(0, 2, state);
    }
}
