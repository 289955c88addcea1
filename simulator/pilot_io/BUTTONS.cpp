// The 96 button commands: what a joystick, hat or console button does on press, while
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
float g_prev_c = 0;

int n_engines() { return intlim(pln[0].num_engines, 0, 8); }
float period() { return clk.prd; }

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
    if (!pio_services.bus_has_power || pio_services.bus_has_power()) set.starter_duration[e] = 2.0f * period();
}

bool panning_view() { return ren.view_type == CMD_VIEW_CIRCLING || ren.view_type == CMD_VIEW_CIRCLING_PANEL; }

void rotor_speed_governor()
{
    float v = flt[0].V_ind_kts;
    float target = v < 200 ? fltlim(244.0f - 1.2f * (v - 80.0f), 100, 244) : fltlim(100.0f + 0.5f * (v - 200.0f), 100, 150);
    float rotor = (flt[0].POINT_omegadot[1] * 5.0f + flt[0].POINT_tacrad[1]) * con.rsctorpm;
    float lim = 0.1f * period();
    float step = fltlim((target - rotor) / 10.0f, -lim, lim);
    place_lever(0, lever::rotor_trim, fltlim(flt[0].rotor_trim + step, 0, 1));
}

void blade_pitch_governor()
{
    float v = flt[0].V_ind_kts, p = period();
    float c = std::sqrt(flt[0].cyclic_elev_blad_alph[1] * flt[0].cyclic_elev_blad_alph[1] +
                        flt[0].cyclic_ailn_blad_alph[1] * flt[0].cyclic_ailn_blad_alph[1]);
    if (!g_prev_c_set) {
        g_prev_c_set = true;
        g_prev_c = c;
    }
    if (!(p > 0)) return;  // a frame of no time gives no rate
    float target;
    if (v < 50) {
        target = fltlim((flt[0].POINT_tacrad[1] * con.rsctorpm - 260.0f) * 0.05f + 7.0f, 3.5f, 7.0f);
    } else {
        float b = fltlim(4.5f - 0.01f * v, 3.0f, 4.5f);
        float d = (c - g_prev_c) / p;
        float e = fltlim(b - c - d, -1, 1);
        target = flt[0].POINT_pitch_deg[1] + e * p;
    }
    g_prev_c = c;
    float cur = flt[0].POINT_pitch_deg[1];
    cur += fltlim(target - cur, -6.0f * p, 6.0f * p);
    place_blade_pitch(0, 1, fltlim(cur, pln[0].min_pitch[1], pln[0].max_pitch[1]));
}

}  // namespace

void joy_button_down(int c)
{
    static const int views[9] = {CMD_VIEW_WINDSHIELD, CMD_VIEW_HUD,    CMD_TRANSPARENT_PANEL,
                                 CMD_VIEW_TOWER,      CMD_VIEW_RUNWAY, CMD_VIEW_CHASE,
                                 CMD_VIEW_CIRCLING,   CMD_VIEW_CIRCLING_PANEL, CMD_VIEW_SPOT};
    static const int keyfun_58[6] = {KEY_CMD_AP_OFF,          KEY_CMD_AP_AUTOTHROTTLE,  KEY_CMD_AP_SPEED_ON_PITCH,
                                     KEY_CMD_AP_HEADING,      KEY_CMD_AP_ALTITUDE_HOLD, KEY_CMD_AP_VERTICAL_SPEED};
    static const int switch_69[7] = {7, 389, 13, 14, 10, 11, 12};
    if (c == 16)
        for (int e = 0; e < 8; ++e) place_heat(0, e, flt[0].ENGN_heat[e] > 0.5f ? 0.0f : 1.0f);
    if (c == 17 || c == 18)
        for (int e = 0; e < 8; ++e) place_heat(0, e, c == 17 ? 1.0f : 0.0f);
    if (c == 19) key_function(KEY_CMD_REVERSERS);
    if (c == 25) place_lever(0, lever::rudd_trim, 0);
    if (c == 28) place_lever(0, lever::ailn_trim, 0);
    if (c >= 32 && c <= 35 && !panning_view()) {
        if (c == 32) menu(CMD_VIEW_FORWARD);
        if (c == 33) menu(CMD_VIEW_PANEL_LOWERED_MORE);
        if (c == 34) key_function(KEY_CMD_LOOK_LEFT);
        if (c == 35) key_function(KEY_CMD_LOOK_RIGHT);
    }
    if (c == 36) menu(CMD_VIEW_LEFT_90);
    if (c == 37) menu(CMD_VIEW_RIGHT_90);
    if (c >= 38 && c <= 46) menu(views[c - 38]);
    if (c == 47) key_function(KEY_CMD_FLAPS_UP);
    if (c == 48) key_function(KEY_CMD_FLAPS_DOWN);
    if (c == 51) key_function(KEY_CMD_GEAR);
    if (c == 52 && set.gear_handle_status != 0) key_function(KEY_CMD_GEAR);
    if (c == 53 && set.gear_handle_status == 0) key_function(KEY_CMD_GEAR);
    if (c == 54) place_lever(0, lever::l_brake_add, 0.5f);
    if (c == 55) place_lever(0, lever::r_brake_add, 0.5f);
    if (c == 56) place_lever(0, lever::parkbrake, 0.67f);
    if (c == 57) place_lever(0, lever::parkbrake, 1.0f);
    if (c >= 58 && c <= 63) key_function(keyfun_58[c - 58]);
    if (c == 64 && pio_services.panel_timer) pio_services.panel_timer(1, 0);
    if (c == 65 && pio_services.panel_timer) pio_services.panel_timer(0, 1);
    if (c == 66 || c == 67) {
        if (set.ECAM_warning_on)
            set.warning_suppression_timeout = clk.elapsed_time + 30.0f;
        else
            set.ECAM_mode = ((set.ECAM_mode + (c == 66 ? 1 : -1)) % 5 + 5) % 5;
    }
    if (c == 68)
        for (int e = 0; e < n_engines(); ++e) switches(9, e);
    if (c >= 69 && c <= 75) switches(switch_69[c - 69], 0);
    if (c == 76) menu(CMD_SMOKE);
    if (c == 77) switches(15, 0);
    if (c == 78) {
        set.pre_rotate_level = 0;
        set.pre_rotating = 0;
        place_lever(0, lever::parkbrake, 0);
    }
    if (c == 80) throttle_all(1.0f);
    if (c == 81) mixture_all(0.0f);
    if (c == 82) key(2, 13);
    if (c == 83) key(2, 32);
    if (c == 84) key_function(KEY_CMD_PAUSE);
    if (c == 91)
        for (int e = 0; e < n_engines(); ++e) switches(411, e);
    if (c == 92) flt[0].lan_lite = flt[0].lan_lite ? 0 : 1;
    if (c == 93) place_lever(0, lever::sbrk_rqst, flt[0].sbrk_rqst > 0 ? 0.0f : 1.0f);
    if (c == 94)
        for (int e = 0; e < n_engines(); ++e) flt[0].ENGN_ignition[e] = intlim(flt[0].ENGN_ignition[e] + 1, 0, 3);
    if (c == 95) set.altitude_mode = 9;
}

void joy_button_held(int c, plane_inputs &in)
{
    static const int roc_types[6] = {384, 385, 383, 382, 381, 380};
    float p = period();
    if (c == 1)
        for (int e = 0; e < n_engines(); ++e) starter(e);
    if (c >= 2 && c <= 9) starter(c - 2);
    if (c == 10 || c == 11) throttle_all(flt[0].ENGN_thro_ref[0] + (c == 10 ? 0.25f : -0.25f) * p);
    if (c == 12 || c == 13)
        prop_all(flt[0].ENGN_prop[0] +
                 (c == 12 ? 0.25f : -0.25f) * (pln[0].RSC_redline_PROP - pln[0].RSC_mingreen_PROP) * p);
    if (c == 14 || c == 15) mixture_all(flt[0].ENGN_mixt[0] + (c == 14 ? 0.25f : -0.25f) * p);
    if ((c >= 20 && c <= 24) || c == 26 || c == 27 || c == 29) trim(c);
    if (c == 30 || c == 31) in.YK_hdng = fltlim(in.YK_hdng + (c == 30 ? -0.3f : 0.3f) * p, -1, 1);
    if (c >= 32 && c <= 35 && panning_view()) {
        static const int arrows[4] = {0x7E00, 0x7D00, 0x7B00, 0x7C00};
        key(1, arrows[c - 32]);
    }
    if (c == 49 || c == 50) {
        float sgn = c == 49 ? -1.0f : 1.0f;
        if (pln[0].vectEQ)
            place_lever(0, lever::vect_rqst,
                        fltlim(flt[0].vect_rqst + sgn * pln[0].vect_rate * p, fltmin2(pln[0].vect_min, pln[0].vect_max),
                               fltmax2(pln[0].vect_min, pln[0].vect_max)));
        if (pln[0].varsweepEQ) place_lever(0, lever::swdi_rqst, fltlim(flt[0].swdi_rqst + sgn * 0.5f * p, 0, 1));
    }
    if (c == 78) rotor_speed_governor();
    if (c >= 85 && c <= 90 && pio_services.roc_button_pulse) pio_services.roc_button_pulse(0, roc_types[c - 85], 2.0f * p);
}

void joy_button_up(int c)
{
    if (c == 33 && !panning_view()) menu(CMD_VIEW_FORWARD);
    if (c == 36 || c == 37) menu(CMD_VIEW_FORWARD);
    if (c == 54) place_lever(0, lever::l_brake_add, 0);
    if (c == 55) place_lever(0, lever::r_brake_add, 0);
    if (c == 56 || c == 57) place_lever(0, lever::parkbrake, 0);
    if (c == 95) set.altitude_mode = 17;
}

void joy_button_idle(int c)
{
    if (c == 78) place_lever(0, lever::parkbrake, 1.0f);
    if (c == 79 && !prg.paused) blade_pitch_governor();
}
