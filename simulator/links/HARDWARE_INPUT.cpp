// The flight console's input: a stream with no framing, every byte tried both as the start
// of a (code, value) pair and as a one-byte switch code.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "FLIGHT_MODEL.H"
#include "HARDWARE.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_MATH_FUN.H"
#include "IN_LINE.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "PANEL.H"
#include "PILOT_IO.H"
#include "PLAT.H"
#include "HL_CLOCK.H"

using namespace hw;

namespace {

// Turns the console's serial bytes into cockpit actions. HARDWARE_read_serial takes one buffer a
// frame, hands each overlapping byte pair to HARDWARE_parse_pair and each single byte to
// HARDWARE_parse_switch, and uses carry to join a pair split across two reads. A pair passes
// through analogue, throttle_quadrant and switches unless the console model is 12; codes from 0xE0
// up go to radio. Lever positions stay in ch between pairs, because one pair brings at most one
// channel. Stick and pedal axes wait in stick until console_stick copies them into a step's
// inputs.
unsigned char XBYT_ser_inp[200];

// The nine channels as last normalised, whether each came in this pair, and whether its
// calibration is too narrow to trust.
float ch[9];
// True only for the channel the current pair brought: HARDWARE_parse_pair clears all nine first,
// so a lever that sent nothing is not applied again.
bool got[9];
// Outlives the pair, so that a decision over two levers still knows when the partner channel is
// unusable.
bool uncal[9];
bool uncal_told = false;
// The stick's roll and pitch and the pedals as the console sent them since the last step.
float stick[3];
// Set when an axis arrives and cleared by console_stick; an axis the console did not send leaves
// the step's input alone.
bool stick_sent[3];

// Held states: 0xD0 and 0xD1 set them, 0xC0 and 0xC1 clear them, and HARDWARE_parse_switch repeats
// the trim key in between.
bool trim_a = false, trim_b = false;
bool starter_held[2] = {false, false};
// Follows value 9 of radio device 6. While it is set, HARDWARE_parse_pair works panel switch 455
// again for each pair.
bool latch_455 = false;
// The last state of bit 0 of the 0x9C byte, kept so that centre_switch_byte acts on changes and
// not on repeats.
int autothrottle_bit = 0;
// Times in seconds from now(). The large negative starts let a first press pass its interval test;
// a negative brake_deadline means no press has come yet.
double last_pause = -1e9, last_brake_toggle = -1e9, brake_deadline = -1;
// The last byte of the previous read: the start of a pair whose value comes next read.
int carry = -1;

// Sends the key the user has mapped to entry k. The cast to unsigned char keeps a key byte of 128
// or more from turning negative.
void key_function(int k)
{
    if (lnk_services.handlekey) lnk_services.handlekey(2, static_cast<unsigned char>(set.key_map[k]));
}
void throttle(int e, float x) { set_throttle(e, x); }
// x runs from 0 to 1 over the governed range: with a lower limit of 190 and a redline of 270, x =
// 0.25 asks for 190 + 80 * 0.25 = 210.
void prop(int e, float x)
{
    const pln_struct &a = pln[0];
    set_prop(e, a.RSC_mingreen_PROP + (a.RSC_redline_PROP - a.RSC_mingreen_PROP) * x);
}
void mixture(int e, float x) { set_mixture(e, x); }
void reverser(float lever, int e) { throttle_with_reverser(lever, e, 1); }
int engine_type(int e) { return pln[0].engn_type[intlim(e, 0, 7)]; }
int centre() { return dvc.eq_pfc_center_con; }
int external_ap() { return net.extern_PFC_auto_mode_display; }
double now() { return PLAT_time_sec(); }

// The hundreds digit is a counter and the rest is the button, so pressing the same button twice
// still changes the number. After 305, button 7 gives 407; after 912 the counter wraps and button
// 7 gives 7. Button numbers must stay below 100.
void report_button(int b)
{
    int v = net.last_PFC_auto_button_input / 100 * 100 + 100;
    if (v >= 1000) v = 0;
    net.last_PFC_auto_button_input = v + b;
}

float wrap360(float v) { return fltwrap(v, 0.0f, 360.0f); }

// A lever a channel drives, applied only when the channel came in and is calibrated.
bool use(int c) { return got[c] && !uncal[c]; }
// A throttle from channel c: idle while the channel is uncalibrated.
bool thr_in(int c) { return got[c]; }
// Uncalibrated throttles are driven to idle rather than skipped, which is why thr_in, unlike use,
// does not test uncal.
float thr(int c) { return uncal[c] ? 0.0f : ch[c]; }

// Maps channels to levers for console model m. It runs only when the pair brought a channel, and
// each branch tests got so that just the moved lever is written.
void throttle_quadrant(int m)
{
    const float FWD = pln[0].throt_max_FWD, REV = pln[0].throt_max_REV;
    flt_struct &f = flt[0];
    switch (m) {
    case 1:
    case 2:
    case 3:
        // Model 3 has its heat lever on channel 0 and its throttle on channel 2; models 1 and 2
        // have the throttle on channel 0. The heat lever works in reverse, so a position of 1
        // gives no heat.
        if (m == 3 && use(0)) place_heat(0, 0, 1.0f - ch[0]);
        if (m != 3 && thr_in(0)) throttle(0, thr(0) * FWD);
        if (m == 3 && thr_in(2)) throttle(0, thr(2) * FWD);
        if (m == 2 && use(2)) prop(0, ch[2]);
        if (use(4)) mixture(0, ch[4]);
        return;
    case 4:
    case 5:
    case 6:
    case 7: {
        // Models 4 and 5 carry the throttles on channels 0 and 1 and the props on 2 and 3; models
        // 6 and 7 swap the two groups. Mixtures are on 4 and 5 either way.
        const int t0 = m <= 5 ? 0 : 2, p0 = m <= 5 ? 2 : 0;
        for (int e = 0; e < 2; ++e) {
            if (thr_in(t0 + e)) {
                // An uncalibrated lever reads 0, so it bypasses the reverser logic and is set to
                // plain idle.
                if (uncal[t0 + e]) throttle(e, 0.0f);
                else reverser(ch[t0 + e], e);
            }
            if (use(p0 + e)) prop(e, ch[p0 + e]);
            if (use(4 + e)) mixture(e, ch[4 + e]);
        }
        return;
    }
    case 11: {
        // The speed brake is handled before the early return below, so it keeps working while the
        // throttles are left alone.
        if (use(0)) place_lever(0, lever::sbrk_rqst, 1.0f - ch[0]);
        // Reverse needs the throttle lever near idle and its reverse lever moved off its rest near
        // 1: positions 0.05 and 0.5 select reverse, 0.05 and 0.95 do not. The lever that did not
        // come in this pair counts with its last position.
        const bool rev1 = ch[1] < 0.1f && ch[2] < 0.9f, rev2 = ch[4] < 0.1f && ch[3] < 0.9f;
        // In this combination of modes the levers must not overwrite the throttles, so they are
        // not applied.
        if (set.airspeed_mode == 10 && set.autopilot_mode == 2) return;
        const int a[2] = {1, 4}, r[2] = {2, 3};
        const bool rev[2] = {rev1, rev2};
        for (int e = 0; e < 2; ++e) {
            // Either lever of the pair can change the result, so one of the two arriving is
            // enough.
            if (!got[a[e]] && !got[r[e]]) continue;
            if (uncal[a[e]] || uncal[r[e]]) {
                throttle(e, 0.0f);
                continue;
            }
            place_prop_mode(0, e, rev[e] ? 3 : 1);
            throttle(e, rev[e] ? 1.0f - ch[r[e]] * REV : ch[a[e]] * FWD);
        }
        return;
    }
    default:
        break;
    }
    if (use(0)) place_lever(0, lever::sbrk_rqst, 1.0f - ch[0]);
    // One lever selects reverse for eight engines at once: below half travel gives mode 3,
    // otherwise mode 1. Engines whose reverser has failed keep the mode they have.
    if (use(5))
        for (int e = 0; e < 8; ++e)
            if (!kind_failed(f, FAIL_REVERSER_FIRST + e)) place_prop_mode(0, e, ch[5] < 0.5f ? 3 : 1);
    // The throttles are consecutive channels: 2-3 for model 8, 1-3 for model 9 and 1-4 for model
    // 10. With another model count stays 0 and no throttle is moved.
    int first = 0, count = 0;
    if (m == 8) first = 2, count = 2;
    if (m == 9) first = 1, count = 3;
    if (m == 10) first = 1, count = 4;
    for (int e = 0; e < count; ++e)
        if (thr_in(first + e)) throttle(e, thr(first + e) * (f.ENGN_prop_mode[e] == 3 ? REV : FWD));
}

// Finds the channel for a code, normalises its value against the stored limits and records it in
// ch, got and uncal. Codes that are not channels leave without a trace.
void analogue(int code, int value)
{
    // The position in this table is the channel number: 0x84 is channel 2. Channels 0-5 are
    // levers, 6 is roll, 7 is pitch and 8, added below, is the pedals.
    static const int codes[8] = {0x85, 0x89, 0x84, 0x88, 0x83, 0x87, 0x80, 0x81};
    int c = -1;
    for (int i = 0; i < 8; ++i)
        if (codes[i] == code) c = i;
    // This one value of code 0x83 is not taken as a lever position; channel 4 keeps its last one.
    if (code == 0x83 && value == 0x7B) c = -1;
    if (code == 0x82 && dvc.eq_ped_wibrk) c = 8;
    if (c < 0) return;
    const float raw = static_cast<float>(value);
    float &lo = msc.PFC_dat_min[c], &hi = msc.PFC_dat_max[c];
    // Calibration happens only while the second page of the input window is open: the limits
    // stretch to take in each value seen and never shrink here.
    if (lnk_services.input_window_page && lnk_services.input_window_page() == 1) {
        lo = fltmin2(lo, raw);
        hi = fltmax2(hi, raw);
    }
    got[c] = true;
    // A range under 16 counts was never calibrated: its throttle idles and its other
    // levers stay where they are, rather than jumping to mid-travel.
    const bool narrow = !(hi - lo >= 16.0f);
    // Levers use a fixed 0-127 scale here and ignore the stored limits: raw 0 gives 1, raw 127 and
    // above give 0.
    if (c < 6 && prg.is_corvelle) {
        uncal[c] = false;
        ch[c] = fltlim((127.0f - raw) / 127.0f, 0.0f, 1.0f);
    } else if (narrow) {
        uncal[c] = true;
        // Zero is idle for a lever and centre for an axis, so an uncalibrated stick or pedal
        // passes on its centre position.
        ch[c] = 0.0f;
        if (!uncal_told) {
            uncal_told = true;
            log_line("The flight console's levers are not calibrated: move each through its travel on the "
                     "second page of the joystick window.",
                     1);
        }
    } else {
        uncal[c] = false;
        // Levers run backwards and axes forwards. With limits 10 and 110, raw 35 gives a lever
        // (110 - 35) / 100 = 0.75 and an axis 2 * 25 / 100 - 1 = -0.5.
        ch[c] = c < 6 ? fltlim((hi - raw) / (hi - lo), 0.0f, 1.0f)
                      : fltlim(2.0f * (raw - lo) / (hi - lo) - 1.0f, -1.0f, 1.0f);
    }
    // Axes a peer or a plug-in overrides are left to them.
    const int owned[3] = {net.getting_roll, net.getting_ptch, net.getting_hdng}, shape[3] = {1, 0, 2};
    if (c >= 6 && !owned[c - 6]) {
        stick[c - 6] = joy_shape_axis(ch[c], shape[c - 6]);
        stick_sent[c - 6] = true;
    }
}

// Does nothing without bus power. A piston engine gets a duration of 1 and other types 10.
void starter(int e)
{
    if (!bus_has_power()) return;
    const int t = engine_type(e);
    set.starter_duration[e] = engn_type_is_recip(t) ? 1.0f : 10.0f;
}

// Handles pairs whose value is a switch position. The same code can mean different things by
// console: with a centre console 0x92 value 0x15 releases both starters, without one it starts
// engine 0.
void switches(int code, int value)
{
    flt_struct &f = flt[0];
    if (code == 0x90 && value == 1) key_function(KEY_CMD_FLAPS_UP);
    if (code == 0x90 && value == 2) key_function(KEY_CMD_FLAPS_DOWN);
    if (code == 0x94 && value == 4) panel_transponder(1);
    if (code == 0x92 && !centre()) {
        static const int start_val[6] = {1, 2, 0x15, 0x19, 0x26, 0x29}, start_eng[6] = {0, 1, 0, 1, 2, 3};
        for (int i = 0; i < 6; ++i)
            if (value == start_val[i]) starter(start_eng[i]);
        static const int off_val[4] = {0x14, 0x11, 0x24, 0x21};
        for (int i = 0; i < 4; ++i)
            if (value == off_val[i]) f.ENGN_ignition[i] = 0;
    }
    if (centre()) {
        // Held starters are only noted here; HARDWARE_parse_pair renews their duration with each
        // pair until 0x15 arrives.
        if (code == 0x92 && value == 0x16) starter_held[0] = true;
        if (code == 0x92 && value == 0x19) starter_held[1] = true;
        if (code == 0x92 && value == 0x15) starter_held[0] = starter_held[1] = false;
        // The index is a two-bit pattern: bit 0 is engine 0's mixture and bit 1 engine 1's, so
        // 0x24 (index 2) gives 0 to engine 0 and 1 to engine 1.
        static const int mix_val[4] = {0x20, 0x21, 0x24, 0x25};
        for (int i = 0; i < 4; ++i)
            if (code == 0x92 && value == mix_val[i]) {
                mixture(0, static_cast<float>(i & 1));
                mixture(1, static_cast<float>(i >> 1));
            }
        // Six positions become settings -1 to 4: 0x10 gives -1 and 0x15 gives 4.
        if (code == 0x96 && value >= 0x10 && value <= 0x15) set.auto_brake_settings = value - 0x11;
    }
    if (dvc.eq_pfc_cirrus) {
        if (code == 0x9A) {
            f.bea_lite = f.str_lite = (value & 1) != 0;
            f.nav_lite = (value & 2) != 0;
            f.lan_lite = (value & 4) != 0;
            f.tax_lite = (value & 8) != 0;
        }
        if (code == 0x91 && (value == 1 || value == 2)) f.ENGN_cowl[0] = static_cast<float>(value - 1);
        if (code == 0x96 && (value == 1 || value == 2)) f.ENGN_cowl[1] = static_cast<float>(value - 1);
        static const int tank[4] = {0, 1, 4, 2};
        if ((code == 0x93 || code == 0x97) && value >= 0 && value <= 3) set.fuel_tank_selector = tank[value];
        static const int transfer[3] = {0, 1, 3};
        if (code == 0x97 && value >= 0x10 && value <= 0x12) set.fuel_tank_transfer = transfer[value - 0x10];
        // Positions 1 and 2 of the key map to ignition values 2 and 1, crossed over; codes 0x98
        // and 0x99 pick engine 0 or 1.
        static const int magneto[4] = {0, 2, 1, 3};
        if ((code == 0x98 || code == 0x99) && value >= 0 && value <= 3) f.ENGN_ignition[code - 0x98] = magneto[value];
    }
}

// Decodes a radio or autopilot pair. The code's low nibble is the device; F tells a 0xF code from
// a 0xE one. For knobs the two give the directions, -1 and +1; for buttons F marks the press.
void radio(int device, bool F, int value)
{
    const int sign = F ? -1 : 1;
    if (device <= 3) {
        static const int audio[4] = {10, 0, 11, 1};
        const bool com = device == 0 || device == 2;
        const int r = device >= 2 ? 1 : 0;
        int &active = com ? nav.Cfreq[r] : nav.Nfreq[r];
        int &standby = com ? nav.CfreqSTDBY[r] : nav.NfreqSTDBY[r];
        if (value == 0 || value == 2) nav.audio_out = audio[device];
        if (F && value == 1) std::swap(active, standby);
        if (value == 3 || value == 4) {
            // Value 3 steps one frequency part by 1 and value 4 the other by 5. Code 0xF2 with
            // value 3 is device 2 with F set, so it moves the second com standby by -1.
            const int step = value == 3 ? sign : 5 * sign, part = value == 3 ? 1 : 2;
            if (com) tune_com_freq(&standby, step, part);
            else tune_nav_freq(&standby, step, part);
        }
        return;
    }
    if (device == 4) {
        if (F && value == 7) nav.DME_mode = 0;
        if (F && value == 8) nav.DME_mode = 1;
        if (F && value == 1) nav.DME_mode = 2;
        if (value == 3) tune_nav_freq(&nav.Nfreq[5], sign, 1);
        if (value == 4) tune_nav_freq(&nav.Nfreq[5], 5 * sign, 2);
        if (F && value == 5) nav.DME_01 = 0;
        if (F && value == 6) nav.DME_01 = 1;
        if (value == 9) nav.RMIsel = F ? 1 : 0;
        return;
    }
    if (device == 5) {
        if (F && value == 1) std::swap(nav.Nfreq[2], nav.NfreqSTDBY[2]);
        const int d = value == 3 ? 20 : value == 4 ? 1 : 0;
        // The inner modulo brings a stored number into 0-999 even if it was negative, and the
        // added 1000 keeps a downward step from going below zero: 990 + 20 gives 10, and 0 - 1
        // gives 999.
        if (d) nav.NfreqSTDBY[2] = ((nav.NfreqSTDBY[2] % 1000 + 1000) % 1000 + sign * d + 1000) % 1000;
        return;
    }
    if (device == 6) {
        int b = 0;
        // With an external autopilot display the buttons are still reported through report_button,
        // but this simulator's own autopilot settings stay as they are.
        const bool own = !external_ap();
        if (F && value == 0) {
            b = 1;
            if (own) {
                if (set.autopilot_mode == 2) {
                    set.autopilot_mode = 0;
                    key_function(KEY_CMD_AP_OFF);
                } else {
                    set.autopilot_mode = 2;
                }
            }
        }
        if (F && (value == 1 || value == 2)) {
            b = value == 2 ? 4 : 2;
            if (own) set.vertical_velocity = fltlim(set.vertical_velocity + (value == 2 ? 100.0f : -100.0f), -9900.0f, 9900.0f);
        }
        if (!F && value == 2) b = 5;
        if (!F && value == 1) b = 3;
        if (F && value == 3) {
            b = 6;
            // Toggles between 0 and 1, and brings a fully engaged 2 back to 1: (2 + 1) % 2 = 1.
            if (own) set.autopilot_mode = (intlim(set.autopilot_mode, 0, 2) + 1) % 2;
        }
        static const int keys[4] = {KEY_CMD_AP_ALTITUDE_HOLD, KEY_CMD_AP_HEADING, KEY_CMD_AP_LOCALIZER,
                                    KEY_CMD_AP_LOCALIZER};
        if (F && value >= 4 && value <= 7) {
            b = value + 3;
            if (own) {
                key_function(keys[value - 4]);
                // Value 7 shares the localizer key with value 6 and adds the glide slope, so the
                // approach button arms both.
                if (value == 7) key_function(KEY_CMD_AP_GLIDE_SLOPE);
            }
        }
        if (F && value == 8) {
            b = 11;
            if (own) set.backcourse_on = !set.backcourse_on;
        }
        if (value == 9) {
            b = F ? 12 : 13;
            latch_455 = F;
        }
        if (b) report_button(b);
        return;
    }
    if (device == 7) {
        if (F && (value == 4 || value == 9)) panel_transponder(1);
        if (value >= 5 && value <= 8) tune_xpdr_code(&nav.transponder, sign, value - 4);
        return;
    }
    if (device == 8) {
        // Bit 4 marks a fast turn of the knob, with larger steps; the low nibble says which knob.
        // Value 0x12 is knob 2 in steps of 3 degrees.
        const float big = (value & 0x10) ? 1.0f : 0.0f;
        const int v = value & 0x0F;
        if (value == 0 || value == 0x10) {
            if (centre()) nav.radalt_bug = fltlim(nav.radalt_bug - sign * (big ? 100.0f : 10.0f), 0.0f, 2500.0f);
            else nav.card_psi_mag[2] = wrap360(nav.card_psi_mag[2] - sign * (big ? 3.0f : 1.0f));
            return;
        }
        if (value > 0x15 || (v < 1 || v > 5)) return;
        const float step = sign * (big ? 3.0f : 1.0f);
        if (v == 1) nav.OBS_mag[0] = wrap360(nav.OBS_mag[0] + step);
        if (v == 2) set.heading_mag = wrap360(set.heading_mag + step);
        if (v == 3) nav.alt_setting_HG = fltlim(nav.alt_setting_HG + sign * (big ? 0.01f : 0.005f), 0.0f, 35.0f);
        if (v == 4 || v == 5) {
            // With HSIsel at 2 both knobs turn course 4; otherwise knob 4 turns course 0 and knob
            // 5 course 1.
            float &o = nav.HSIsel == 2 ? nav.OBS_mag[4] : nav.OBS_mag[v - 4];
            o = wrap360(o + step);
        }
        return;
    }
    if (device == 9) {
        if (centre()) {
            static const int vals[7] = {1, 0, 7, 9, 8, 0x0D, 0x0E};
            for (int i = 0; i < 7; ++i)
                if (F && value == vals[i]) {
                    // The place in the table gives button numbers 16 to 22. There is no return
                    // after this block, so a value such as 7 is reported and then also does its
                    // ordinary work below.
                    report_button(16 + i);
                    if (i == 0 && !external_ap())
                        for (int e = 0; e < 8; ++e) throttle(e, 1.0f);
                }
        }
        const bool mach = nav.km_is_mach != 0;
        if (value == 0x0B) {
            set.airspeed += sign * (mach ? 0.1f : 10.0f);
            panel_gps(2 * sign);
        }
        if (value == 0x0C) {
            set.airspeed += sign * (mach ? 0.01f : 5.0f);
            panel_gps(sign);
        }
        if (F && value == 0x0A) nav.alt_setting_HG = 29.92f;
        if (!F && value == 0x0A) panel_gps(-3);
        if (F && value == 7) nav.OBS_mag[4] = wrap360(nav.gps_crnt_course_true + prg.mag_var);
        if (F && value == 0x0D) key_function(KEY_CMD_AP_VERTICAL_SPEED);
        if (F && value == 0x0E) key_function(KEY_CMD_AP_ALTITUDE_HOLD);
        // Rounding after the step lands on whole hundreds: 3460 stepped up is 3560 and becomes
        // 3600, stepped down it is 3360 and becomes 3400.
        if (value == 0x0F) set.altitude = std::round((set.altitude + sign * 100.0f) / 100.0f) * 100.0f;
        // The same limit as the autopilot buttons' vertical-speed steps (device 6).
        if (value == 0x10)
            set.vertical_velocity =
                fltlim(std::round((set.vertical_velocity + sign * 100.0f) / 100.0f) * 100.0f, -9900.0f, 9900.0f);
    }
}

// One byte carries four switches. Bits 3 and 2 act whenever they are set, bit 1 is copied as a
// state, and bit 0 acts only when it changes.
void centre_switch_byte(int value)
{
    const bool own = !external_ap();
    if (value & 8) {
        report_button(23);
        if (own && set.airspeed_mode == 10) set.airspeed_mode = 9;
    }
    if (value & 4) set.yaw_damper_on = !set.yaw_damper_on;
    set.anti_ice_on = (value & 2) ? 1 : 0;
    const int bit = value & 1;
    if (bit && !autothrottle_bit) {
        report_button(14);
        if (own) set.airspeed_mode = 10;
    }
    if (!bit && autothrottle_bit) report_button(15);
    autothrottle_bit = bit;
}

}  // namespace

// Tries two neighbouring bytes as a code and its value. Masking to 8 bits first lets callers pass
// any int and makes the shift for the high nibble safe from sign bits.
void HARDWARE_parse_pair(int code, int value)
{
    code &= 0xFF;
    value &= 0xFF;
    for (bool &g : got) g = false;
    for (int e = 0; e < 2; ++e)
        if (centre() && starter_held[e] && bus_has_power()) set.starter_duration[e] = 1.0f;
    if (latch_455) panel_switches(455, 0);
    const int m = console_model();
    if (m != 12) {
        if (code == 0x9B) {
            static const int keys[9] = {0x0A, 0x0C, 0x0B, 0x02, 0x00, 0x03, 0x01, 0x05, 0x07};
            for (int i = 0; i < 9; ++i)
                if (value == keys[i]) dvc.n_button_pressed[i] = 1;
        }
        analogue(code, value);
        // The quadrant runs only after a channel arrived; otherwise stale positions could override
        // throttles set by other means.
        bool any = false;
        for (bool g : got) any = any || g;
        if (any) throttle_quadrant(m);
        if (dvc.eq_pfc_pedals && (code == 0x86 || code == 0x8A)) {
            // The slope overshoots both ends so that full brake and full release are reached
            // before the end of travel: value 0 gives 1.15, cut to 1, value 64 gives 0.5 and value
            // 128 gives -0.15, cut to 0.
            const float b = fltlim(1.15f - 1.3f * static_cast<float>(value) / 128.0f, 0.0f, 1.0f);
            place_lever(0, code == 0x86 ? lever::l_brake_add : lever::r_brake_add, b);
        }
        switches(code, value);
    }
    const int hi = code >> 4;
    if (hi == 0xF || hi == 0xE) radio(code & 0x0F, hi == 0xF, value);
    if (code == 0x9C && centre()) centre_switch_byte(value);
}

void HARDWARE_parse_switch(int byte)
{
    byte &= 0xFF;
    if (byte == 0xD0) trim_a = true;
    if (byte == 0xC0) trim_a = false;
    if (byte == 0xD1) trim_b = true;
    if (byte == 0xC1) trim_b = false;
    // The clock's pulse sets the trim rate, so trim repeats only when a byte arrives during a
    // pulse and not once for each byte.
    const int repeat = prg.is_corvelle ? clk.puff10 : clk.puff20;
    if (repeat && trim_a) key_function(KEY_CMD_ELEVATOR_TRIM_DOWN);
    if (repeat && trim_b) key_function(KEY_CMD_ELEVATOR_TRIM_UP);
    // The panel switch is worked only while the handle disagrees with the lever, so a repeated
    // byte does nothing once the two match.
    if (byte == 0xD2 && set.gear_handle_status != 0) panel_switches(20, 0);
    if (byte == 0xC2 && set.gear_handle_status == 0) panel_switches(20, 0);
    if (!dvc.eq_pfc_cirrus) return;
    const double t = now();
    flt_struct &f = flt[0];
    switch (byte) {
    case 0xB0: panel_timer(0, 1); break;
    case 0xB1: panel_timer(1, 0); break;
    case 0xB3:
        if (lnk_services.handlemenu) lnk_services.handlemenu(CMD_LOCAL_MAP);
        break;
    case 0xB5:
        if (t - last_pause > 0.1) key_function(KEY_CMD_PAUSE);
        // The time is renewed even when the press is ignored, so a switch that keeps sending at
        // short intervals pauses once and not over and over.
        last_pause = t;
        break;
    case 0xD4:
    case 0xC4:
        for (int e = 0; e < 8; ++e) place_heat(0, e, byte == 0xD4 ? 1.0f : 0.0f);
        break;
    case 0xD6: set.fuel_pump_on[0] = 1; break;
    case 0xC6: set.fuel_pump_on[0] = 0; break;
    case 0xD7: set.pitot_heat_on = 1; break;
    case 0xC7: set.pitot_heat_on = 0; break;
    case 0xD9: set.fuel_pump_on[1] = 1; break;
    case 0xC9: set.fuel_pump_on[1] = 0; break;
    case 0xDB: set.battery_on = 1; break;
    case 0xCB: set.battery_on = 0; break;
    case 0xDC: set.avionics_on = 1; break;
    case 0xCC: set.avionics_on = 0; break;
    case 0xDD: set.generators_on[0] = 1; break;
    case 0xCD: set.generators_on[0] = 0; break;
    case 0xDE: set.generators_on[1] = 1; break;
    case 0xCE: set.generators_on[1] = 0; break;
    default: break;
    }
    if (dvc.eq_pfc_brake_tog) {
        if (byte == 0xD5 && t - last_brake_toggle >= 0.5) {
            // Renewed only when a toggle is accepted, so toggles are at least half a second apart.
            last_brake_toggle = t;
            place_lever(0, lever::parkbrake, f.parkbrake > 0.5f ? 0.0f : 1.0f);
        }
    } else {
        // Each 0xD5 extends the hold to one second from now. Later bytes of whatever kind keep the
        // brake on until then and release it afterwards.
        if (byte == 0xD5) brake_deadline = t + 1.0;
        // The brake is held while the switch keeps sending; before its first press it is left alone.
        if (brake_deadline >= 0) place_lever(0, lever::parkbrake, t < brake_deadline ? 1.0f : 0.0f);
    }
}

// Reads what has arrived and feeds it to the parsers in arrival order. Nothing happens while no
// port is open.
void HARDWARE_read_serial()
{
    if (port.fd < 0) return;
    char why[200];
    // One read a frame, at most the buffer: what is left waits in the driver for the next.
    const int n = PLAT_serial_read(port.fd, XBYT_ser_inp, sizeof XBYT_ser_inp, why, sizeof why);
    if (n < 0) return port_failed("stopped answering", why);
    dvc.eq_ped_nobrk = 0;
    // Must come before parsing: analogue accepts the pedal channel only when this is set.
    dvc.eq_ped_wibrk = dvc.eq_pfc_pedals;
    if (n > 0 && carry >= 0) HARDWARE_parse_pair(carry, XBYT_ser_inp[0]);
    // Pairs overlap: bytes 85 40 89 give the pairs (85, 40) and (40, 89) and three switch bytes.
    // The last byte has no partner yet and waits in carry.
    for (int i = 0; i < n; ++i) {
        if (i < n - 1) HARDWARE_parse_pair(XBYT_ser_inp[i], XBYT_ser_inp[i + 1]);
        HARDWARE_parse_switch(XBYT_ser_inp[i]);
    }
    // An empty read keeps the earlier carry, so a pair may be split by frames in which nothing
    // came.
    if (n > 0) carry = XBYT_ser_inp[n - 1];
}

void hw::input_reset(bool new_run)
{
    // The calibration notice is once a run, not once per opening of the port.
    if (new_run) uncal_told = false;
    for (int c = 0; c < 9; ++c) {
        ch[c] = 0;
        got[c] = uncal[c] = false;
    }
    // Clearing the flags is enough: an old stick value is not used until its axis arrives again.
    for (int k = 0; k < 3; ++k) stick_sent[k] = false;
    trim_a = trim_b = false;
    starter_held[0] = starter_held[1] = false;
    latch_455 = false;
    autothrottle_bit = 0;
    last_pause = last_brake_toggle = -1e9;
    brake_deadline = -1;
    carry = -1;
}

// Overwrites only the axes that arrived since the last call, then clears the flags so that each
// arrival is used once.
void console_stick(plane_inputs &in)
{
    float *axes[3] = {&in.YK_roll, &in.YK_ptch, &in.YK_hdng};
    for (int k = 0; k < 3; ++k)
        if (stick_sent[k]) *axes[k] = stick[k];
    for (bool &sent : stick_sent) sent = false;
}
