// Window 4, the input window: page 0 the axis and button table, page 1 the stick's response,
// damping and live null-zone learning, page 2 the equipment, the serial console's device
// and models, and the multi-screen renders.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "FLIGHT_MODEL.H"
#include "HL_BTN.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "LINKS.H"
#include "PILOT_IO.H"
#include "PLAT.H"
#include "SHELL.H"
#include "HL_CLOCK.H"
#include "HL_MENUS.H"
#include "HL_TYPES_SET.H"
#include "IO_PRF.H"
#include "HL_WINDOWS.H"

namespace {

// The serial devices found at the last rescan (once a second while page 2 shows).
char devices[32][64];
// Count of filled rows in devices. It stays zero until the first rescan, and readers stop at it
// because the rows beyond it hold nothing of the last scan.
int device_count = 0;
bool devices_scanned = false;
// The text entry field of the typed device path.
const int path_field = 1;

// True when either console list has a choice. The response page then shows the controls as flown
// instead of the joystick's own reading.
bool console_mode() { return dvc.eq_cirrusII_fun != 0 || dvc.eq_cirrusII_app != 0; }

// Draws an upright gauge, 10 wide and 100 high, filled from the bottom: 0.25 fills 25 units. The
// limit keeps a value outside 0 to 1 within its frame.
void bar(float x, float y, float value)
{
    OGL_framerect(45, 1.0f, x, y, 10.0f, 100.0f);
    OGL_fillrect(50, 1.0f, x, y, 10.0f, 100.0f * fltlim(value, 0.0f, 1.0f));
}

// Places a propeller speed between the low green limit and the redline, as bar needs a share of 0
// to 1: with limits 1800 and 2700, 2250 gives 0.5. Equal limits return 0 instead of dividing by
// zero.
float prop_share(float rpm)
{
    const float lo = pln[0].RSC_mingreen_PROP, hi = pln[0].RSC_redline_PROP;
    if (hi == lo) return 0.0f;
    return fltlim((rpm - lo) / (hi - lo), 0.0f, 1.0f);
}

void response_page()
{
    const float top = wnd.win_dy;
    for (int a = 0; a < 3; ++a)
        BTN_hor_slider(200.0f, top - 100.0f - 40.0f * static_cast<float>(a), 0, 0.5f, 1.0f, &dvc.joy_sens_rat[a], 1,
                       lng.text[164 + a], "");
    // The damping labels are not consecutive in lng.text as the sensitivity labels are, so they
    // need a table.
    static const int damping_text[3] = {163, 117, 198};
    for (int a = 0; a < 3; ++a) {
        // The slider shows the complement: its right end is no damping.
        dvc.damp_rat[a] = 1.0f - dvc.damp_rat[a];
        BTN_hor_slider(200.0f, top - 240.0f - 40.0f * static_cast<float>(a), 0, 0.0f, 1.0f, &dvc.damp_rat[a], 1,
                       lng.text[damping_text[a]], "");
        // Turned back at once, because read_inputs copies this value as the damping itself. A
        // stored 0.2 shows as 0.8, and dragging the slider to 0.9 stores 0.1.
        dvc.damp_rat[a] = 1.0f - dvc.damp_rat[a];
    }
    BTN_bool(60.0f, top - 370.0f, &set.auto_coordinate_helos, lng.text[162], 0);

    if (dvc.has_joy || console_mode()) {
        // The zones shrink before the new reading is compared with them, so a deflection seen in
        // this pass is kept in full. With clk.prd at 0.02 a zone keeps 99 percent of its width per
        // pass.
        for (float &n : dvc.joy_null_rat) n *= 1.0f - 0.5f * clk.prd;
        plane_inputs in;
        // Zeroed first, so a lever that read_joystick does not write draws as an empty bar.
        in.thro_axis = in.coll_axis = in.l_brake_add = in.r_brake_add = in.prop = in.mixt = in.heat = 0.0f;
        read_joystick(in, 0);
        // Thirteen slots: pitch, roll, yaw, two throttle levers, a spare, two brakes, two
        // propellers, two mixtures and heat. Propeller and mixture appear twice to match the two
        // engines of from_flight.
        float shown[13] = {in.YK_ptch, in.YK_roll,       in.YK_hdng,       in.thro_axis, in.coll_axis,
                           0.0f,       in.l_brake_add,   in.r_brake_add,   in.prop,      in.prop,
                           in.mixt,    in.mixt,          in.heat};
        if (console_mode()) {
            const flt_struct &f = flt[0];
            // A plane with no forward throttle limit divides by 1 instead of by zero.
            const float fwd = pln[0].throt_max_FWD != 0.0f ? pln[0].throt_max_FWD : 1.0f;
            const float from_flight[13] = {ctl_flown.ptch,     ctl_flown.roll,      ctl_flown.hdng,
                                           f.ENGN_thro_ref[0] / fwd, f.ENGN_thro_ref[1] / fwd, 0.0f,
                                           f.l_brake_add,       f.r_brake_add,       f.ENGN_prop[0],
                                           f.ENGN_prop[1],      f.ENGN_mixt[0],      f.ENGN_mixt[1],
                                           f.ENGN_heat[0]};
            // A raw copy over the joystick's values, so both arrays must keep the same length and
            // slot order.
            std::memcpy(shown, from_flight, sizeof shown);
        }
        // A deflection past the null zone widens it; left alone it settles at the jitter.
        for (int a = 0; a < 3; ++a) {
            const float v = std::fabs(shown[a]);
            // A reading that is not finite teaches nothing, and the cap at 1 keeps the zone within
            // full travel.
            if (std::isfinite(v) && v > dvc.joy_null_rat[a]) dvc.joy_null_rat[a] = fltmin2(v, 1.0f);
        }
        const float cx = 660.0f, cy = top - 200.0f;
        OGL_framerect(45, 1.0f, cx - 50.5f, cy - 50.5f, 101.0f, 101.0f);
        // Full deflection is 50 units from the centre, so a zone of 0.1 reaches 5 units either
        // way. Pitch gives the height and roll the width.
        const float np = 50.0f * dvc.joy_null_rat[0], nr = 50.0f * dvc.joy_null_rat[1];
        OGL_fillrect(64, 1.0f, cx - nr, cy - np, 2.0f * nr, 2.0f * np);
        // The 1.5 centres the 3-unit mark on the stick's position, and the limits hold it inside
        // the frame.
        OGL_fillrect(58, 1.0f, cx + 50.0f * fltlim(shown[1], -1.0f, 1.0f) - 1.5f,
                     cy + 50.0f * fltlim(shown[0], -1.0f, 1.0f) - 1.5f, 3.0f, 3.0f);
        const float yy = top - 290.0f, ny = 50.0f * dvc.joy_null_rat[2];
        OGL_framerect(45, 1.0f, cx - 50.5f, yy, 101.0f, 10.0f);
        OGL_fillrect(64, 1.0f, cx - ny, yy, 2.0f * ny, 10.0f);
        OGL_fillrect(58, 1.0f, cx + 50.0f * fltlim(shown[2], -1.0f, 1.0f) - 1.5f, yy, 3.0f, 10.0f);
        // Reordered for drawing from left to right. The propeller slots hold speeds, so they pass
        // through prop_share first.
        const float values[10] = {shown[6],  shown[7],  shown[3],  shown[4],           prop_share(shown[8]),
                                  prop_share(shown[9]), shown[10], shown[11], shown[12], shown[5] / 120.0f};
        for (int k = 0; k < 10; ++k) bar(560.0f + 22.0f * static_cast<float>(k), top - 480.0f, values[k]);
    }
    OGL_string(45, 40.0f, 60.0f, lng.text[clk.framerateOK ? 279 : 280], 9999.0f, 104);
}

void rescan_devices()
{
    // The 32 passed here must match the rows of devices, as it is the room the list may fill.
    device_count = PLAT_serial_list(devices, 32);
    devices_scanned = true;
}

void serial_row(float y)
{
    if (!devices_scanned || clk.puff1) rescan_devices();
    // The list holds the devices found; a device outside it is typed in the field beside.
    std::string items;
    // Maps a row of the drawn list to its device, since skipped names shift the rows: if device 1
    // is skipped, row 1 stands for device 2 and listed holds 0, 2.
    int listed[32], n = 0, chosen = 0;
    for (int i = 0; i < device_count; ++i) {
        // A name the list cannot carry (its separator, or past the list's 499 characters) is typed instead.
        if (std::strpbrk(devices[i], "-|") || items.size() + std::strlen(devices[i]) + 1 > 499) continue;
        if (n) items += "-";
        items += devices[i];
        if (std::strcmp(devices[i], dvc.serial_path) == 0) chosen = n;
        listed[n++] = i;
    }
    if (n) {
        int pick = chosen;
        // The path is overwritten just on a reported choice. A typed path that matches no row
        // therefore survives, though the list then shows its first row.
        if (BTN_textlist(200.0f, y, &pick, items.c_str(), lng.text[168]) && pick >= 0 && pick < n)
            C_to_C(devices[listed[pick]], dvc.serial_path);
    }
    BTN_enterstring(60.0f, y - 24.0f, dvc.serial_path, static_cast<int>(sizeof dvc.serial_path), path_field,
                    lng.text[167]);
    const char *failure = HARDWARE_port_failure();
    if (failure[0]) {
        char line[300];
        std::snprintf(line, sizeof line, "port failed: %s", failure);
        OGL_string(58, 60.0f, y - 46.0f, line, wnd.win_dx - 120.0f, 104);
    }
}

void equipment_page()
{
    // Typing a path re-opens nothing until the field is left: each keystroke is no new device.
    const bool reopen = clk.puff1 && mnu.entry_field != path_field;
    // Closed before the boxes are drawn and started again after them, so a setting changed in this
    // pass counts in the new start. A change in another pass waits for the next clk.puff1.
    if (reopen) HARDWARE_close(0);
    // The order follows the labels from lng.text[150] on, so a new box needs its place in both.
    int *const first[7] = {&dvc.eq_FLcollec, &dvc.eq_FLradios,      &dvc.eq_FLthroquad,   &dvc.eq_VRFseat,
                           &dvc.eq_goflight, &dvc.eq_rcjoy,         &dvc.eq_eDimensional};
    float y = 660.0f;
    for (int k = 0; k < 7; ++k, y -= 30.0f) BTN_bool(40.0f, y, first[k], lng.text[150 + k], 0);
    BTN_bool(40.0f, y, &dvc.eq_pfc_pedals, lng.text[160], 0);
    y -= 38.0f;
    BTN_bool(40.0f, y, &dvc.eq_pfc_cirrus, lng.text[161], 0);
    y -= 38.0f;
    serial_row(y);
    y -= 76.0f;
    BTN_bool(40.0f, y, &dvc.eq_pfc_center_con, lng.text[620], 0);
    y -= 38.0f;
    BTN_bool(40.0f, y, &dvc.eq_pfc_brake_tog, lng.text[612], 0);
    if (reopen) HARDWARE_init();

    BTN_int_range(800.0f, 660.0f, &ren.elum_renders, 1, 0.0f, 4.0f, lng.text[621]);
    BTN_int_range(800.0f, 620.0f, &ren.elum_dx, 4, 1.0f, 1024.0f, lng.text[622]);
    BTN_int_range(800.0f, 580.0f, &ren.elum_dy, 4, 1.0f, 1024.0f, lng.text[623]);
    BTN_flt_range(800.0f, 540.0f, &ren.elum_ref_psi, 3, 0, -180.0f, 180.0f, lng.text[624]);
    BTN_flt_range(800.0f, 500.0f, &ren.elum_ref_the, 3, 0, -180.0f, 180.0f, "");
    BTN_flt_range(800.0f, 460.0f, &ren.elum_ref_phi, 3, 0, -180.0f, 180.0f, lng.text[625]);

    // The two console lists are alternatives: choosing in one clears the other.
    if (BTN_textlist(820.0f, 400.0f, &dvc.eq_cirrusII_fun, lng.text[159], lng.text[157])) dvc.eq_cirrusII_app = 0;
    if (BTN_textlist(820.0f, 360.0f, &dvc.eq_cirrusII_app, lng.text[159], lng.text[158])) dvc.eq_cirrusII_fun = 0;
}

}  // namespace

void joystick_window()
{
    BTN_fillwin(1, 18);
    for (int t = 0; t < 3; ++t) BTN_tab(t, 0, &set.joyW_tab, lng.text[374 + t]);
    // Limited before the page is chosen, so an out-of-range tab still draws a page.
    set.joyW_tab = intlim(set.joyW_tab, 0, 2);
    joyW_tab = set.joyW_tab;
    if (set.joyW_tab == 0) draw_joystick_screen();
    if (set.joyW_tab == 1) response_page();
    if (set.joyW_tab == 2) equipment_page();
    BTN_zap_boxes(0);
}

// Gives -1 when another window is on top, since set.joyW_tab keeps its page after this window is
// left.
int joystick_window_page() { return wnd.top_win == SIM_WIN_JOYSTICK ? set.joyW_tab : -1; }
