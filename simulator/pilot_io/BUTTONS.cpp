// The button functions (JOY_BTN_*): what a joystick, hat or console button does on press, while
// held, on release and while not pressed.
#include "PILOT_IO.H"

#include <cmath>

#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "HL_CLOCK.H"

namespace {

// Blade-pitch governor: the cyclic magnitude of the last frame (latched on first use).
bool g_prev_c_set = false;
// Kept between calls so that blade_pitch_governor can work out how fast the cyclic is changing.
float g_prev_c = 0;

// Limited to the eight engine slots that the loops here index.
int n_engines() { return intlim(pln[0].num_engines, 0, 8); }
float period() { return clk.prd; }

// Goes through key_map, so a button follows whatever key is mapped to the command. Like the
// wrappers below, it does nothing when the service is not installed.
void key_function(int k)
{
    if (pio_services.handlekey) pio_services.handlekey(2, static_cast<unsigned char>(set.key_map[k]));
}
void key(int kind, int code)
{
    if (pio_services.handlekey) pio_services.handlekey(kind, code);
}
void menu(int code)
{
    if (pio_services.handlemenu) pio_services.handlemenu(code);
}
void switches(int type, int index)
{
    if (pio_services.panel_switches) pio_services.panel_switches(type, index);
}
void trim(int command)
{
    if (pio_services.panel_trim) pio_services.panel_trim(command, 1);
}

// Engine 0's lever through its setter, then every other engine copied from engine 0.
void throttle_all(float x)
{
    set_throttle(0, x);
    // Reads engine 0 back after its setter, so the others follow the value actually stored rather
    // than the one requested.
    for (int e = 1; e < n_engines(); ++e) set_throttle(e, flt[0].ENGN_thro_ref[0]);
}
void prop_all(float x)
{
    set_prop(0, x);
    for (int e = 1; e < n_engines(); ++e) set_prop(e, flt[0].ENGN_prop[0]);
}
void mixture_all(float x)
{
    set_mixture(0, x);
    for (int e = 1; e < n_engines(); ++e) set_mixture(e, flt[0].ENGN_mixt[0]);
}
void starter(int e)
{
    // Two frames of starter time, renewed on each held frame, keep the starter turning without a
    // gap and let it run out soon after release. With no power service installed, power is
    // assumed.
    if (!pio_services.bus_has_power || pio_services.bus_has_power()) set.starter_duration[e] = 2.0f * period();
}

// In these views the four look buttons pan while held; elsewhere they act once on press.
bool panning_view() { return ren.view_type == CMD_VIEW_CIRCLING || ren.view_type == CMD_VIEW_CIRCLING_PANEL; }

void rotor_speed_governor()
{
    float v = flt[0].V_ind_kts;
    // Target rpm falls from 244 at 80 kt to 100 at 200 kt, then climbs to 150 at 300 kt. At 140 kt
    // it is 244 - 72 = 172.
    float target = v < 200 ? fltlim(244.0f - 1.2f * (v - 80.0f), 100, 244) : fltlim(100.0f + 0.5f * (v - 200.0f), 100, 150);
    // Uses the speed expected five seconds ahead at the present acceleration, so the trim eases
    // off before the rotor overshoots.
    float rotor = (flt[0].POINT_omegadot[1] * 5.0f + flt[0].POINT_tacrad[1]) * con.rsctorpm;
    float lim = 0.1f * period();
    // The trim moves at most 0.1 a second, so its full travel takes at least ten seconds.
    float step = fltlim((target - rotor) / 10.0f, -lim, lim);
    place_lever(0, lever::rotor_trim, fltlim(flt[0].rotor_trim + step, 0, 1));
}

void blade_pitch_governor()
{
    float v = flt[0].V_ind_kts, p = period();
    float c = std::sqrt(flt[0].cyclic_elev_blad_alph[1] * flt[0].cyclic_elev_blad_alph[1] +
                        flt[0].cyclic_ailn_blad_alph[1] * flt[0].cyclic_ailn_blad_alph[1]);
    // Starting from the present value makes the first rate zero instead of a false jump.
    if (!g_prev_c_set) {
        g_prev_c_set = true;
        g_prev_c = c;
    }
    if (!(p > 0)) return;  // a frame of no time gives no rate
    float target;
    if (v < 50) {
        // Slow flight sets pitch by rotor speed: 7 degrees from 260 rpm up, 6 at 240, and 3.5 at
        // 190 or less.
        target = fltlim((flt[0].POINT_tacrad[1] * con.rsctorpm - 260.0f) * 0.05f + 7.0f, 3.5f, 7.0f);
    } else {
        // Faster flight aims for a cyclic magnitude of 4.5 less 0.01 per knot, never under 3. At
        // 100 kt the aim is 3.5, so a steady cyclic of 4 lowers blade pitch by 0.5 degrees a
        // second. Subtracting the rate d damps the correction.
        float b = fltlim(4.5f - 0.01f * v, 3.0f, 4.5f);
        float d = (c - g_prev_c) / p;
        float e = fltlim(b - c - d, -1, 1);
        target = flt[0].POINT_pitch_deg[1] + e * p;
    }
    g_prev_c = c;
    float cur = flt[0].POINT_pitch_deg[1];
    // Pitch moves no faster than 6 degrees a second, then is held within the aircraft's own
    // limits.
    cur += fltlim(target - cur, -6.0f * p, 6.0f * p);
    place_blade_pitch(0, 1, fltlim(cur, pln[0].min_pitch[1], pln[0].max_pitch[1]));
}

}  // namespace

void joy_button_down(int c)
{
    // Indexed by distance from the first button of the range, so the entries must stay in the
    // order of the JOY_BTN values. The two tables below work the same way.
    static const int views[JOY_BTN_VIEW_SPOT - JOY_BTN_VIEW_WINDSHIELD + 1] = {
        CMD_VIEW_WINDSHIELD, CMD_VIEW_HUD,      CMD_TRANSPARENT_PANEL,   CMD_VIEW_TOWER, CMD_VIEW_RUNWAY,
        CMD_VIEW_CHASE,      CMD_VIEW_CIRCLING, CMD_VIEW_CIRCLING_PANEL, CMD_VIEW_SPOT};
    static const int autopilot_keys[JOY_BTN_AP_VERTICAL_SPEED - JOY_BTN_AP_OFF + 1] = {
        KEY_CMD_AP_OFF,     KEY_CMD_AP_AUTOTHROTTLE,  KEY_CMD_AP_SPEED_ON_PITCH,
        KEY_CMD_AP_HEADING, KEY_CMD_AP_ALTITUDE_HOLD, KEY_CMD_AP_VERTICAL_SPEED};
    static const int equipment_switches[JOY_BTN_DUMP_FUEL - JOY_BTN_YAW_DAMPER + 1] = {7, 389, 13, 14, 10, 11, 12};
    // Each engine flips on its own, so mixed settings swap over rather than line up.
    if (c == JOY_BTN_CARB_HEAT_TOGGLE)
        for (int e = 0; e < 8; ++e) place_heat(0, e, flt[0].ENGN_heat[e] > 0.5f ? 0.0f : 1.0f);
    if (c == JOY_BTN_CARB_HEAT_ON || c == JOY_BTN_CARB_HEAT_OFF)
        for (int e = 0; e < 8; ++e) place_heat(0, e, c == JOY_BTN_CARB_HEAT_ON ? 1.0f : 0.0f);
    if (c == JOY_BTN_REVERSERS) key_function(KEY_CMD_REVERSERS);
    if (c == JOY_BTN_RUDDER_TRIM_CENTRE) place_lever(0, lever::rudd_trim, 0);
    if (c == JOY_BTN_AILERON_TRIM_CENTRE) place_lever(0, lever::ailn_trim, 0);
    // In a panning view the press is ignored here, and joy_button_held sends arrow keys instead.
    if (c >= JOY_BTN_FORWARD_OR_PAN_UP && c <= JOY_BTN_LOOK_RIGHT_OR_PAN_RIGHT && !panning_view()) {
        if (c == JOY_BTN_FORWARD_OR_PAN_UP) menu(CMD_VIEW_FORWARD);
        if (c == JOY_BTN_LOOK_DOWN_OR_PAN_DOWN) menu(CMD_VIEW_PANEL_LOWERED_MORE);
        if (c == JOY_BTN_LOOK_LEFT_OR_PAN_LEFT) key_function(KEY_CMD_LOOK_LEFT);
        if (c == JOY_BTN_LOOK_RIGHT_OR_PAN_RIGHT) key_function(KEY_CMD_LOOK_RIGHT);
    }
    if (c == JOY_BTN_LOOK_LEFT_HELD) menu(CMD_VIEW_LEFT_90);
    if (c == JOY_BTN_LOOK_RIGHT_HELD) menu(CMD_VIEW_RIGHT_90);
    if (c >= JOY_BTN_VIEW_WINDSHIELD && c <= JOY_BTN_VIEW_SPOT) menu(views[c - JOY_BTN_VIEW_WINDSHIELD]);
    if (c == JOY_BTN_FLAPS_UP) key_function(KEY_CMD_FLAPS_UP);
    if (c == JOY_BTN_FLAPS_DOWN) key_function(KEY_CMD_FLAPS_DOWN);
    if (c == JOY_BTN_GEAR_TOGGLE) key_function(KEY_CMD_GEAR);
    // The gear key is a toggle, so the handle position is checked first; pressing gear up with the
    // handle already up does nothing.
    if (c == JOY_BTN_GEAR_UP && set.gear_handle_status != 0) key_function(KEY_CMD_GEAR);
    if (c == JOY_BTN_GEAR_DOWN && set.gear_handle_status == 0) key_function(KEY_CMD_GEAR);
    if (c == JOY_BTN_LEFT_TOE_BRAKE) place_lever(0, lever::l_brake_add, 0.5f);
    if (c == JOY_BTN_RIGHT_TOE_BRAKE) place_lever(0, lever::r_brake_add, 0.5f);
    if (c == JOY_BTN_REGULAR_BRAKES) place_lever(0, lever::parkbrake, 0.67f);
    if (c == JOY_BTN_MAXIMUM_BRAKES) place_lever(0, lever::parkbrake, 1.0f);
    if (c >= JOY_BTN_AP_OFF && c <= JOY_BTN_AP_VERTICAL_SPEED) key_function(autopilot_keys[c - JOY_BTN_AP_OFF]);
    if (c == JOY_BTN_TIMER_START_STOP && pio_services.panel_timer) pio_services.panel_timer(1, 0);
    if (c == JOY_BTN_TIMER_RESET && pio_services.panel_timer) pio_services.panel_timer(0, 1);
    // With a warning showing, either button only silences it for 30 seconds. Otherwise they step
    // through pages 0 to 4, and the added 5 wraps a step back from 0 round to 4.
    if (c == JOY_BTN_CAUTION_OFF_NEXT_PAGE || c == JOY_BTN_CAUTION_OFF_PREVIOUS_PAGE) {
        if (set.ECAM_warning_on)
            set.warning_suppression_timeout = clk.elapsed_time + 30.0f;
        else
            set.ECAM_mode = ((set.ECAM_mode + (c == JOY_BTN_CAUTION_OFF_NEXT_PAGE ? 1 : -1)) % 5 + 5) % 5;
    }
    if (c == JOY_BTN_FADEC)
        for (int e = 0; e < n_engines(); ++e) switches(9, e);
    if (c >= JOY_BTN_YAW_DAMPER && c <= JOY_BTN_DUMP_FUEL) switches(equipment_switches[c - JOY_BTN_YAW_DAMPER], 0);
    if (c == JOY_BTN_SMOKE) menu(CMD_SMOKE);
    if (c == JOY_BTN_PRE_ROTATE) switches(15, 0);
    // Ends any pre-rotation and lets go of the brake that joy_button_idle holds on while this
    // button is up.
    if (c == JOY_BTN_ROTOR_SPEED_GOVERNOR) {
        set.pre_rotate_level = 0;
        set.pre_rotating = 0;
        place_lever(0, lever::parkbrake, 0);
    }
    if (c == JOY_BTN_FULL_THROTTLE) throttle_all(1.0f);
    if (c == JOY_BTN_MIXTURE_CUT_OFF) mixture_all(0.0f);
    // Sent as character codes, carriage return here and space below, without going through
    // key_map.
    if (c == JOY_BTN_RETURN_KEY) key(2, 13);
    if (c == JOY_BTN_FIRE_WEAPON) key(2, 32);
    if (c == JOY_BTN_PAUSE) key_function(KEY_CMD_PAUSE);
    if (c == JOY_BTN_IDLE_SWITCHES)
        for (int e = 0; e < n_engines(); ++e) switches(411, e);
    if (c == JOY_BTN_LANDING_LIGHTS) flt[0].lan_lite = flt[0].lan_lite ? 0 : 1;
    if (c == JOY_BTN_SPEED_BRAKE_TOGGLE) place_lever(0, lever::sbrk_rqst, flt[0].sbrk_rqst > 0 ? 0.0f : 1.0f);
    // Each press moves every engine's ignition one position up and stops at 3.
    if (c == JOY_BTN_IGNITION_UP)
        for (int e = 0; e < n_engines(); ++e) flt[0].ENGN_ignition[e] = intlim(flt[0].ENGN_ignition[e] + 1, 0, 3);
    if (c == JOY_BTN_PITCH_HOLD_RELEASED) set.altitude_mode = 9;
}

// Runs once a frame for a held button, so the changes are scaled by the frame time to give the
// same speed at any frame rate.
void joy_button_held(int c, plane_inputs &in)
{
    static const int roc_types[JOY_BTN_JETS_FORWARD - JOY_BTN_JETS_UP + 1] = {384, 385, 383, 382, 381, 380};
    float p = period();
    if (c == JOY_BTN_STARTERS_ALL)
        for (int e = 0; e < n_engines(); ++e) starter(e);
    if (c >= JOY_BTN_STARTER_1 && c <= JOY_BTN_STARTER_8) starter(c - JOY_BTN_STARTER_1);
    // A quarter of the travel each second: a 0.02 s frame moves the lever by 0.005.
    if (c == JOY_BTN_THROTTLE_UP || c == JOY_BTN_THROTTLE_DOWN)
        throttle_all(flt[0].ENGN_thro_ref[0] + (c == JOY_BTN_THROTTLE_UP ? 0.25f : -0.25f) * p);
    // Moves a quarter of the green-to-redline range a second; with limits of 1900 and 2700 that is
    // 200 a second.
    if (c == JOY_BTN_PROP_UP || c == JOY_BTN_PROP_DOWN)
        prop_all(flt[0].ENGN_prop[0] +
                 (c == JOY_BTN_PROP_UP ? 0.25f : -0.25f) * (pln[0].RSC_redline_PROP - pln[0].RSC_mingreen_PROP) * p);
    if (c == JOY_BTN_MIXTURE_RICHER || c == JOY_BTN_MIXTURE_LEANER)
        mixture_all(flt[0].ENGN_mixt[0] + (c == JOY_BTN_MIXTURE_RICHER ? 0.25f : -0.25f) * p);
    // The centring trims act on press; the rest move while held.
    if ((c >= JOY_BTN_ELEVATOR_TRIM_UP && c <= JOY_BTN_RUDDER_TRIM_LEFT) || c == JOY_BTN_RUDDER_TRIM_RIGHT ||
        c == JOY_BTN_AILERON_TRIM_LEFT || c == JOY_BTN_AILERON_TRIM_RIGHT)
        trim(c);
    if (c == JOY_BTN_YAW_LEFT || c == JOY_BTN_YAW_RIGHT)
        in.YK_hdng = fltlim(in.YK_hdng + (c == JOY_BTN_YAW_LEFT ? -0.3f : 0.3f) * p, -1, 1);
    if (c >= JOY_BTN_FORWARD_OR_PAN_UP && c <= JOY_BTN_LOOK_RIGHT_OR_PAN_RIGHT && panning_view()) {
        static const int arrows[JOY_BTN_LOOK_RIGHT_OR_PAN_RIGHT - JOY_BTN_FORWARD_OR_PAN_UP + 1] = {0x7E00, 0x7D00,
                                                                                                   0x7B00, 0x7C00};
        key(1, arrows[c - JOY_BTN_FORWARD_OR_PAN_UP]);
    }
    if (c == JOY_BTN_VECTOR_AFT || c == JOY_BTN_VECTOR_FORWARD) {
        // The limits are ordered by value first, since vect_min may be the larger. Aircraft with
        // both vectoring and variable sweep move both.
        float sgn = c == JOY_BTN_VECTOR_AFT ? -1.0f : 1.0f;
        if (pln[0].vectEQ)
            place_lever(0, lever::vect_rqst,
                        fltlim(flt[0].vect_rqst + sgn * pln[0].vect_rate * p, fltmin2(pln[0].vect_min, pln[0].vect_max),
                               fltmax2(pln[0].vect_min, pln[0].vect_max)));
        if (pln[0].varsweepEQ) place_lever(0, lever::swdi_rqst, fltlim(flt[0].swdi_rqst + sgn * 0.5f * p, 0, 1));
    }
    if (c == JOY_BTN_ROTOR_SPEED_GOVERNOR) rotor_speed_governor();
    // The pulse lasts two frames, so a held button renews it before it ends.
    if (c >= JOY_BTN_JETS_UP && c <= JOY_BTN_JETS_FORWARD && pio_services.roc_button_pulse)
        pio_services.roc_button_pulse(0, roc_types[c - JOY_BTN_JETS_UP], 2.0f * p);
}

// Undoes what the press set for buttons that act only while down. The view is tested again at
// release, not remembered from the press.
void joy_button_up(int c)
{
    if (c == JOY_BTN_LOOK_DOWN_OR_PAN_DOWN && !panning_view()) menu(CMD_VIEW_FORWARD);
    if (c == JOY_BTN_LOOK_LEFT_HELD || c == JOY_BTN_LOOK_RIGHT_HELD) menu(CMD_VIEW_FORWARD);
    if (c == JOY_BTN_LEFT_TOE_BRAKE) place_lever(0, lever::l_brake_add, 0);
    if (c == JOY_BTN_RIGHT_TOE_BRAKE) place_lever(0, lever::r_brake_add, 0);
    if (c == JOY_BTN_REGULAR_BRAKES || c == JOY_BTN_MAXIMUM_BRAKES) place_lever(0, lever::parkbrake, 0);
    if (c == JOY_BTN_PITCH_HOLD_RELEASED) set.altitude_mode = 17;
}

void joy_button_idle(int c)
{
    // While the governor button is assigned but not held, the parking brake is set fully on every
    // frame.
    if (c == JOY_BTN_ROTOR_SPEED_GOVERNOR) place_lever(0, lever::parkbrake, 1.0f);
    // This governor works the other way round: it flies the blade pitch while its button is up,
    // and holding the button suspends it. It rests while the simulator is paused.
    if (c == JOY_BTN_BLADE_PITCH_GOVERNOR && !prg.paused) blade_pitch_governor();
}
