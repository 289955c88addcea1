// The input window's first page: the axis table (function, reverse, live bar) and the 96
// button slots with the command of the one selected.
#include "PILOT_IO.H"

#include "HL_BTN.H"
#include "HL_GRAPH.H"
#include "HL_REPORT.H"
#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "HL_TYPES_SET.H"
#include "IO_PRF.H"

namespace {

// Draws the page and takes its clicks in one pass: the widgets get pointers into dvc, so a choice
// lands in the live assignments with no separate apply step. The joystick is read before the bars
// are drawn. A click or a press on the stick picks a slot, and the command list then edits that
// slot, with joy_command_text turning command numbers into indices of lng.text.
int selected_slot = 0;

// Either setting alone is enough to hide the calibrate button and the axis table; both 0 and 12
// count as not supplying.
bool console_supplies()
{
    return (dvc.eq_cirrusII_fun != 0 && dvc.eq_cirrusII_fun != 12) ||
           (dvc.eq_cirrusII_app != 0 && dvc.eq_cirrusII_app != 12);
}

}  // namespace

// Runs of commands share one offset into lng.text, so their order must match the texts; the switch
// holds the scattered ones, and an unlisted number gets the text of JOY_BTN_NONE.
int joy_command_text(int k)
{
    if (k >= JOY_BTN_NONE && k <= JOY_BTN_MAXIMUM_BRAKES) return 7 + k;
    if (k >= JOY_BTN_TIMER_START_STOP && k <= JOY_BTN_BLADE_PITCH_GOVERNOR) return 7 + k;
    if (k >= JOY_BTN_FULL_THROTTLE && k <= JOY_BTN_JETS_FORWARD) return 306 + k;
    switch (k) {
    case JOY_BTN_AP_OFF: return 70;
    case JOY_BTN_AP_AUTOTHROTTLE: return 518;
    case JOY_BTN_AP_SPEED_ON_PITCH: return 66;
    case JOY_BTN_AP_HEADING: return 69;
    case JOY_BTN_AP_ALTITUDE_HOLD: return 67;
    case JOY_BTN_AP_VERTICAL_SPEED: return 68;
    case JOY_BTN_IDLE_SWITCHES: return 510;
    case JOY_BTN_LANDING_LIGHTS: return 513;
    case JOY_BTN_SPEED_BRAKE_TOGGLE: return 65;
    case JOY_BTN_IGNITION_UP: return 598;
    case JOY_BTN_PITCH_HOLD_RELEASED: return 200;
    default: return 7 + JOY_BTN_NONE;
    }
}

int joy_selected_slot() { return selected_slot; }

void draw_joystick_screen()
{
    const float top = wnd.win_dy;
    const bool console = console_supplies();
    if (!console && BTN_action(290.0f, top - 73.0f, 0, 1, "calibrate")) {
        for (int i = 0; i < 15; ++i) {
            dvc.lo_raw_dat[i] = 9.9e9f;
            dvc.hi_raw_dat[i] = -9.9e9f;
        }
        report_alert(SIM_WIN_JOYSTICK, lng.text[590], lng.text[591], lng.text[592], lng.text[593], ALERT_NOTICE);
    }
    plane_inputs scratch;
    read_joystick(scratch, 0);
    if (!console) {
        for (int i = 0; i < 15; ++i) {
            const float y = top - 117.0f - 40.0f * static_cast<float>(i);
            const int was = dvc.joy_AXIS_use[i];
            BTN_textlist(93.0f, y, &dvc.joy_AXIS_use[i], lng.text[3], "");
            if (dvc.joy_AXIS_use[i] != was) {
                dvc.lo_raw_dat[i] = 9.9e9f;
                dvc.hi_raw_dat[i] = -9.9e9f;
            }
            BTN_bool(330.0f, y, &dvc.joy_rev_axis[i], lng.text[6], 0);
            // The bar spans the range seen so far; a slot with no function is drawn faint.
            float lo = dvc.lo_raw_dat[i], hi = dvc.hi_raw_dat[i];
            // A freshly reset range has its low end above its high end; that, or equal ends, gives
            // the bar -1 to 1.
            if (!(lo < hi)) lo = -1.0f, hi = 1.0f;
            float v = fltlim(dvc.joy_raw_dat[i], lo, hi);
            BTN_hor_slider(155.0f, y, dvc.joy_AXIS_use[i] ? 0 : 1, lo, hi, &v, 0, "", "");
        }
    }
    for (int i = 0; i < 96; ++i) {
        // Three columns of 32: slot 40 falls in column 1, row 8, at x 465 and 235 below the top.
        const float x = 425.0f + 40.0f * static_cast<float>(i / 32), y = top - 75.0f - 20.0f * static_cast<float>(i % 32);
        // With several buttons held, the highest slot wins, as the loop runs on.
        if (BTN_action(x, y, i == selected_slot, 0, "Joy") || dvc.n_button_pressed[i]) selected_slot = i;
    }
    int &use = dvc.joy_BUTN_use[selected_slot];
    for (int k = JOY_BTN_NONE; k < JOY_BTN_FUNCTIONS; ++k) {
        const float x = 545.0f + 150.0f * static_cast<float>(k / 32), y = top - 80.0f - 20.0f * static_cast<float>(k % 32);
        char label[520];
        C_to_C("|", label);
        C_plus_C(label, lng.text[joy_command_text(k)], label);
        BTN_is_int(x, y, &use, k, label);
    }
}
