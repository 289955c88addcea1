// Game controllers: axes to controls, buttons and hats to the 96 button slots, and the
// mouse standing in for pitch and roll when no controller has moved.
#include "PILOT_IO.H"

#include <cmath>

#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "PLAT.H"
#include "HL_GRAPH.H"
#include "HL_TYPES_SET.H"

int joyW_tab;

namespace {

bool g_initialised = false;
PLAT_joy_slot g_dev[PLAT_JOY_SLOTS];
// The first raw value seen for pitch, roll and yaw: movement away from it means a joystick.
float g_latch[3];
bool g_latched[3];
// Which axis and button slots had a live controller behind them last call.
bool g_axis_live[15];
// The collective's three buttons as last read: they are cleared before the commands run,
// so the slot arrays cannot tell a new press from a held one.
int g_collective_was[3];

// A console other than none (0) and the plain joystick mode (12) supplies controls and buttons.
bool console_supplies()
{
    return (dvc.eq_cirrusII_fun != 0 && dvc.eq_cirrusII_fun != 12) ||
           (dvc.eq_cirrusII_app != 0 && dvc.eq_cirrusII_app != 12);
}

bool net_supplies(int what)
{
    if (net.getting_rawjoy[0] || net.getting_rawjoy[1] || net.getting_rawjoy[2]) return true;
    return what == 1 ? net.getting_ptch != 0 : what == 2 ? net.getting_roll != 0 : net.getting_hdng != 0;
}

float clamp1(float v) { return v < -1.0f ? -1.0f : v > 1.0f ? 1.0f : v; }

}  // namespace

void init_joystick()
{
    g_initialised = true;
    for (int i = 0; i < 96; ++i) dvc.n_button_pressed[i] = dvc.o_button_pressed[i] = 0;
    for (auto &d : g_dev) d = PLAT_joy_slot{};
    for (int i = 0; i < 3; ++i) g_latched[i] = false;
    for (bool &l : g_axis_live) l = false;
    for (int &c : g_collective_was) c = 0;
    PLAT_joy_init();  // no controller support: no devices, no message
}

void close_joystick()
{
    if (!g_initialised) return;
    PLAT_joy_close();
    g_initialised = false;
}

void joy_calibrate_axis(int slot, float lo, float hi, float *value)
{
    if (slot < 0 || slot > 14) slot = 0;
    float rlo = dvc.lo_raw_dat[slot], rhi = dvc.hi_raw_dat[slot], v = *value;
    float r;
    if (!(rhi != rlo) || !std::isfinite(v) || !std::isfinite(rlo) || !std::isfinite(rhi)) {
        r = (lo + hi) * 0.5f;
    } else {
        float t = (v - rlo) / (rhi - rlo);
        r = dvc.joy_rev_axis[slot] ? hi + (lo - hi) * t : lo + (hi - lo) * t;
        if (!std::isfinite(r)) r = (lo + hi) * 0.5f;
    }
    *value = fltlim(r, fltmin2(lo, hi), fltmax2(lo, hi));
}

float joy_shape_axis(float x, int axis)
{
    if (axis < 0 || axis > 2) axis = 0;
    bool sliders_on_top = wnd.top_win == SIM_WIN_JOYSTICK && joyW_tab == 1;
    if (!sliders_on_top && (dvc.has_joy || dvc.eq_cirrusII_fun || dvc.eq_cirrusII_app)) {
        float n = dvc.joy_null_rat[axis];
        if (!std::isfinite(n)) n = 0.0f;
        n = fltlim(n, 0.0f, 1.0f);
        if (x < 0) {
            x += n;
            if (x > 0) x = 0;
        }
        if (x > 0) {
            x -= n;
            if (x < 0) x = 0;
        }
    }
    float s = dvc.joy_sens_rat[axis];
    if (!std::isfinite(s) || s <= 0) s = 1.0f;
    return (x < 0 ? -1.0f : 1.0f) * std::pow(std::fabs(x), 1.5f) * s;
}

void read_joystick(plane_inputs &in, int fly)
{
    float *out[JOY_AXIS_FUNCTIONS] = {nullptr,       &in.YK_ptch,     &in.YK_roll,     &in.YK_hdng, &in.thro_axis,
                                      &in.coll_axis, &in.l_brake_add, &in.r_brake_add, &in.prop,    &in.mixt,
                                      &in.heat,      &in.vect_rqst,   &in.swdi_rqst};
    // 1. This frame's buttons start released.
    for (int i = 0; i < 96; ++i) {
        dvc.o_button_pressed[i] = dvc.n_button_pressed[i];
        dvc.n_button_pressed[i] = 0;
    }
    bool axis_live[15] = {};
    if (!console_supplies()) {
        // 3-5. Raw axes, hats and buttons; slot counters run on across the controllers and
        // stop at the last slot (extras are dropped).
        for (float &r : dvc.joy_raw_dat) r = 0;
        if (g_initialised) PLAT_joy_poll(g_dev);
        int a = 0, b = 0;
        static const int dirs[8] = {0, 4500, 9000, 13500, 18000, 22500, 27000, 31500};
        for (const PLAT_joy_slot &d : g_dev) {
            if (!d.used) continue;  // a gone controller's slot keeps its counts
            for (int i = 0; i < d.n_axes; ++i, ++a)
                if (a < 15 && d.present) {
                    dvc.joy_raw_dat[a] = d.axis[i];
                    axis_live[a] = true;
                }
            for (int h = 0; h < d.n_hats; ++h)
                for (int k = 0; k < 8; ++k, ++b)
                    if (b < 96 && d.present) dvc.n_button_pressed[b] = d.hat[h] == dirs[k];
            for (int k = 0; k < PLAT_JOY_BUTTONS; ++k, ++b)
                if (b < 96 && d.present) dvc.n_button_pressed[b] = d.button[k];
        }
        // 6. Calibration on screen widens the observed ranges.
        if (!fly)
            for (int s = 0; s < 15; ++s) {
                if (!axis_live[s]) continue;
                dvc.lo_raw_dat[s] = fltmin2(dvc.lo_raw_dat[s], dvc.joy_raw_dat[s]);
                dvc.hi_raw_dat[s] = fltmax2(dvc.hi_raw_dat[s], dvc.joy_raw_dat[s]);
            }
        // 7. Axis functions.
        dvc.eq_ped_nobrk = dvc.eq_ped_wibrk = 0;
        for (int s = 0; s < 15; ++s) {
            int f = dvc.joy_AXIS_use[s];
            if (f < 0 || f >= JOY_AXIS_FUNCTIONS) f = JOY_AXIS_NONE;
            const bool brake = f == JOY_AXIS_LEFT_BRAKE || f == JOY_AXIS_RIGHT_BRAKE;
            if (f == JOY_AXIS_YAW) dvc.eq_ped_nobrk = 1;
            if (brake) dvc.eq_ped_wibrk = 1;
            if (f == JOY_AXIS_NONE) continue;
            bool stick = f <= JOY_AXIS_YAW, net_own = stick && net_supplies(f);
            if (!axis_live[s]) {
                // An unplugged controller leaves the stick, pedals and brakes centred.
                if (g_axis_live[s] && (stick || brake) && !net_own) *out[f] = 0;
                continue;
            }
            if (dvc.has_joy || !fly) {
                float v = dvc.joy_raw_dat[s];
                if (stick) {
                    if (!net_own) {
                        joy_calibrate_axis(s, -1, 1, &v);
                        *out[f] = joy_shape_axis(v, f - JOY_AXIS_PITCH);
                    }
                } else {
                    joy_calibrate_axis(s, 0, 1, &v);
                    if (f == JOY_AXIS_PROP) {
                        float lo = pln[0].RSC_mingreen_PROP, hi = pln[0].RSC_redline_PROP;
                        if (std::fabs(hi - lo) < 1.0f) hi = lo + 1.0f;
                        v = lo + (hi - lo) * v;
                    }
                    if (f == JOY_AXIS_VECTOR) {
                        if (!pln[0].vectEQ) continue;
                        float lo = pln[0].vect_min, hi = pln[0].vect_max;
                        v = fltlim(lo + (hi - lo) * v, fltmin2(lo, hi), fltmax2(lo, hi));
                    }
                    if (f == JOY_AXIS_SWEEP && !pln[0].varsweepEQ) continue;
                    *out[f] = v;
                }
            }
            if (!dvc.has_joy && stick) {
                int k = f - JOY_AXIS_PITCH;
                if (!g_latched[k]) {
                    g_latched[k] = true;
                    g_latch[k] = dvc.joy_raw_dat[s];
                } else if (std::fabs(dvc.joy_raw_dat[s] - g_latch[k]) > 0.01f) {
                    dvc.has_joy = 1;
                }
            }
        }
        for (int s = 0; s < 15; ++s) g_axis_live[s] = axis_live[s];
        // 8.
        if (dvc.has_joy) inp.mouse_is_joy = 0;
        if (dvc.eq_ped_wibrk) dvc.eq_ped_nobrk = 0;
        // 9. Collective buttons, then mouse flight.
        if (pln[0].prop_type[0] == 3 && dvc.eq_FLcollec) {
            int *n = dvc.n_button_pressed;
            auto thr = [](float x) { set_throttle(0, x); };
            auto fresh = [n](int slot) { return n[slot] && !g_collective_was[slot - 29]; };
            if (fresh(30)) thr(flt[0].ENGN_thro_ref[0] - 0.1f);
            if (fresh(29)) thr(flt[0].ENGN_thro_ref[0] + 0.1f);
            if (n[31] && n[30]) thr(0.0f);
            if (n[31] && n[29]) thr(pln[0].throt_max_FWD);
            for (int i = 0; i < 3; ++i) g_collective_was[i] = n[29 + i];
            n[29] = n[30] = n[31] = 0;
        } else {
            for (int &c : g_collective_was) c = 0;
        }
        if (!dvc.has_joy && inp.mouse_is_joy) {
            in.YK_ptch = -clamp1((inp.my - pln[0].HUD_cntry) * 0.01f);
            in.YK_roll = clamp1((inp.mx - pln[0].HUD_cntrx) * 0.01f);
        }
    }
    // 10. The serial console's cycle decides for itself whether to act.
    if (pio_services.cirrus_build) pio_services.cirrus_build();
    // 11. All presses before any release, hold or idle of the same frame.
    if (fly && (dvc.has_joy || console_supplies())) {
        auto cmd = [](int i) {
            int c = dvc.joy_BUTN_use[i];
            return c < JOY_BTN_NONE || c >= JOY_BTN_FUNCTIONS ? JOY_BTN_NONE : c;
        };
        for (int i = 0; i < 96; ++i)
            if (dvc.n_button_pressed[i] && !dvc.o_button_pressed[i]) joy_button_down(cmd(i));
        for (int i = 0; i < 96; ++i)
            if (!dvc.n_button_pressed[i] && dvc.o_button_pressed[i]) joy_button_up(cmd(i));
        for (int i = 0; i < 96; ++i)
            if (dvc.n_button_pressed[i]) joy_button_held(cmd(i), in);
        for (int i = 0; i < 96; ++i)
            if (!dvc.n_button_pressed[i]) joy_button_idle(cmd(i));
    }
}

int joy_first_controller(int *right_stick_x)
{
    if (g_initialised) PLAT_joy_poll(g_dev);
    *right_stick_x = g_dev[0].present ? g_dev[0].right_stick_x : -1;
    return g_dev[0].present;
}

void joy_main_screen_click()
{
    if (!atc_window_on) {
        float dx = inp.mx - pln[0].HUD_cntrx, dy = inp.my - pln[0].HUD_cntry;
        if (dx * dx + dy * dy < 100.0f * 100.0f) inp.mouse_is_joy = !inp.mouse_is_joy;
    }
    // A controller, a console, a peer at the controls or the network's stick rule the mouse out.
    bool forced = dvc.has_joy || dvc.eq_cirrusII_fun || dvc.eq_cirrusII_app;
    for (int i = 6; i <= 9; ++i) forced = forced || net.use_ip[i];
    for (int r : net.getting_rawjoy) forced = forced || r;
    if (forced) inp.mouse_is_joy = 0;
}

void joy_default_axes()
{
    for (int f : dvc.joy_AXIS_use)
        if (f != JOY_AXIS_NONE) return;
    int right_x = -1;
    if (!joy_first_controller(&right_x)) return;
    auto assign = [](int slot, int f) {
        dvc.joy_AXIS_use[slot] = f;
        if (!(dvc.lo_raw_dat[slot] < dvc.hi_raw_dat[slot])) {
            dvc.lo_raw_dat[slot] = -100;
            dvc.hi_raw_dat[slot] = 100;
        }
    };
    assign(0, JOY_AXIS_ROLL);
    assign(1, JOY_AXIS_PITCH);
    if (right_x > 1 && right_x < 15) assign(right_x, JOY_AXIS_YAW);
}
