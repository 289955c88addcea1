// Key handling: a key press becomes a change of the cockpit, the flight, the view or the
// windows, or a command code for the bus, so that a key, a menu item and a peer meet in the
// same code.
#include <cmath>
#include <cstring>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_MENUS.H"
#include "HL_PARTS.H"
#include "IN_LINE.H"
#include "LINKS.H"
#include "PANEL.H"
#include "PILOT_IO.H"
#include "SHELL.H"
#include "HL_MOVIE.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "HL_WINDOWS.H"
#include "HL_BTN.H"

// Sorts key events by kind and turns them into direct changes or menu commands.
// APPLICATION_handlekey sends Ctrl keys to one table and special keys to the view, map and ATC
// code, while plain characters pass the pause, zoom and space tests before the main window looks
// them up in set.key_map. Every slot bound to the character then runs through key_command. The
// keypad's yoke keys take a slower path: special_key queues them and keypad_yoke_keys applies them
// when read_inputs gathers the step. The two times here hold the last view key and the last knob
// key, the second telling a held knob from a single press.
float view_key_time, knob_key_time;

namespace {

const float pi = 3.14159265f;

// The codes' order matters. The four shifted arrows are consecutive because shifted tests them as
// a range, and special_key takes K_PAD1 to K_PAD8 as a range too. A code in the gap between K_PAD6
// and K_PAD8 is queued, then ignored by keypad_yoke_keys.
enum {
    K_TAB = 0x3000,
    K_LEFT = 0x7B00,
    K_RIGHT = 0x7C00,
    K_UP = 0x7E00,
    K_DOWN = 0x7D00,
    K_SHIFT_UP = 50000,
    K_SHIFT_LEFT = 50001,
    K_SHIFT_DOWN = 50002,
    K_SHIFT_RIGHT = 50003,
    K_PAD1 = 0x5300,
    K_PAD2 = 0x5400,
    K_PAD3 = 0x5500,
    K_PAD4 = 0x5600,
    K_PAD5 = 0x5700,
    K_PAD6 = 0x5800,
    K_PAD8 = 0x5B00,
};
const char RETURN_CHAR = 13;

// Any non-zero value counts as on and becomes 0, so the result is 0 or 1 whatever was stored.
void toggle(int &v) { v = v == 0 ? 1 : 0; }
void command(int code) { APPLICATION_handlemenu(code); }

// The three maps, which take the arrows and the zoom keys as their own.
bool is_map_window(int win)
{
    return win == SIM_WIN_MAP || win == SIM_WIN_INSTRUCTOR_MAP || win == SIM_WIN_AIRPORT_MAP;
}
// The flight and the windows of a turning view: the arrows and the zoom keys move the view.
bool turns_views(int win) { return win == WIN_MAIN || win == SIM_WIN_TERRAIN_3D || win == SIM_WIN_GLOBE; }

// ---- Ctrl table -----------------------------------------------------------------------

void ctrl_key(char c)
{
    // A character's position in its string is the page or engine index, so 'E', third in ign_down,
    // lowers the ignition of engine index 2. Capitals are the keys with Shift held. The engine
    // strings must keep eight characters, as the loop below reads eight.
    static const char map_pages[] = "qwerty";
    static const char ign_down[] = "QWERTYUI";
    static const char ign_up[] = "ASDFGHJK";
    static const char pumps[] = "ZXCVBNM,";
    for (int k = 0; k < 6; ++k)
        if (c == map_pages[k]) {
            // The page is stored before the command goes out, so whatever answers it finds the
            // page already chosen.
            set.mapW_tab = k;
            command(CMD_LOCAL_MAP);
        }
    // Sets the time instead of adding to it, so a repeating key renews the 0.2 and never stacks
    // it. Without bus power the key does nothing.
    if (c >= '1' && c <= '8' && bus_has_power()) set.starter_duration[c - '1'] = 0.2f;
    for (int e = 0; e < 8; ++e) {
        // The switch stops at its ends, 0 and 3, and does not wrap round.
        if (c == ign_down[e]) flt[0].ENGN_ignition[e] = intlim(flt[0].ENGN_ignition[e] - 1, 0, 3);
        if (c == ign_up[e]) flt[0].ENGN_ignition[e] = intlim(flt[0].ENGN_ignition[e] + 1, 0, 3);
        if (c == pumps[e]) toggle(set.fuel_pump_on[e]);
    }
    if (c == 'O') toggle(set.battery_on);
    if (c == 'P') toggle(set.avionics_on);
    // Each generator is flipped on its own, so a mixed set stays mixed: on, off becomes off, on.
    if (c == 'L')
        for (int &g : set.generators_on) toggle(g);
    // Both gear keys work the one handle switch that KEY_CMD_GEAR also flips. Testing the handle
    // first makes them directional: up does nothing when the handle is already up.
    if (c == 'u' && set.gear_handle_status != 0) panel_switches(20, 0);
    if (c == 'd' && set.gear_handle_status == 0) panel_switches(20, 0);
    if (c == '/') command(CMD_FLOW_VIS);
    if (c == '.') command(CMD_SCREENSHOT);
    if (c == '9') command(CMD_PRESET_MIDDAY);
    if (c == '0') command(CMD_PRESET_STORM);
    if (c == 'i') command(CMD_VIEW_LEFT_15);
    if (c == 'o') command(CMD_VIEW_RIGHT_75);
    if (c == 'f') {
        fail_now = 1;
        panel_gps(13);
    }
    if (c == 'c') panel_switches(446, 0);
    // The apostrophe key arrives as its key's own byte 0xDE.
    if (c == '\'' || c == static_cast<char>(0xDE))
        for (int e = 0; e < pln[0].num_engines && e < 8; ++e)
            if (equipment_working(0, e)) toggle(set.fadec_on[e]);
    if (c == 'p') panel_gps(10);
    if (c == 'a') panel_gps(11);
    if (c == 's') panel_gps(12);
    if (c == 'g') panel_gps(-1);
    if (c == 'h') panel_gps(1);
    if (c == 'j') panel_gps(-2);
    if (c == 'k') panel_gps(2);
    if (c == 'l') panel_gps(-3);
    if (c == 'z') panel_gps(3);
    // Without an encoder the start says why.
    if (c == ' ') {
        if (mvi.movie_in_prog) MOV_stoprecord();
        else MOV_startrecord();
    }
}

// ---- Special keys -----------------------------------------------------------------------

bool is_arrow(int key)
{
    // Takes in the shifted arrows, which have codes of their own. The direction tests below accept
    // both forms, so callers ask shifted separately for the faster rate.
    return key == K_LEFT || key == K_RIGHT || key == K_UP || key == K_DOWN || key == K_SHIFT_UP ||
           key == K_SHIFT_LEFT || key == K_SHIFT_DOWN || key == K_SHIFT_RIGHT;
}
bool is_up(int key) { return key == K_UP || key == K_SHIFT_UP; }
bool is_down(int key) { return key == K_DOWN || key == K_SHIFT_DOWN; }
bool is_left(int key) { return key == K_LEFT || key == K_SHIFT_LEFT; }
bool is_right(int key) { return key == K_RIGHT || key == K_SHIFT_RIGHT; }
bool shifted(int key) { return key >= K_SHIFT_UP && key <= K_SHIFT_RIGHT; }

// The keypad's yoke keys pressed since the last step, in their order: the input step's keys.
std::vector<int> keypad;

// Moves the spot a fixed 50 per key event, turned by the view's heading and pitch. At heading 0
// and pitch 30 degrees, up takes about 43.3 off z and adds 25 to y. The plain arrow codes are
// compared directly, so shifted arrows do not move it.
void move_spot(int key)
{
    const float c = ren.cos_final_the, s = ren.sin_final_the, cp = ren.cos_final_psi, sp = ren.sin_final_psi;
    if (key == K_LEFT) {
        ren.spot_x -= 50.0f * c * cp;
        ren.spot_z -= 50.0f * c * sp;
    } else if (key == K_RIGHT) {
        ren.spot_x += 50.0f * c * cp;
        ren.spot_z += 50.0f * c * sp;
    } else if (key == K_UP) {
        ren.spot_x += 50.0f * c * sp;
        ren.spot_z -= 50.0f * c * cp;
        ren.spot_y += 50.0f * s;
    } else if (key == K_DOWN) {
        ren.spot_x -= 50.0f * c * sp;
        ren.spot_z += 50.0f * c * cp;
        ren.spot_y -= 50.0f * s;
    }
}

void slide_runway_view(int key)
{
    const float p = clk.prd, cp = ren.cos_final_psi, sp = ren.sin_final_psi;
    const float fx = shifted(key) ? 10.0f : 4.0f, fz = shifted(key) ? 8.0f : 2.0f;
    // References into ren.view_xyz, so the sums below move the view itself.
    float &x = ren.view_xyz[0], &z = ren.view_xyz[2];
    if (is_left(key)) {
        x -= fx * p * cp;
        z -= fz * p * sp;
    } else if (is_right(key)) {
        x += fx * p * cp;
        z += fz * p * sp;
    } else if (is_up(key)) {
        x += fx * p * sp;
        z -= fz * p * cp;
    } else if (is_down(key)) {
        x -= fx * p * sp;
        z += fz * p * cp;
    }
}

void turn_orbit(int key)
{
    float r = 1.0f;
    // In the main window the turn slows with distance: a square root of 0.2 gives 0.41, and from 1
    // upward the rate rests at 0.05. The absolute value keeps a negative distance out of the root.
    // Other windows turn at 1.
    if (wnd.top_win == WIN_MAIN)
        r = fltlim(0.5f - 0.45f * std::sqrt(std::fabs(ren.circ_dist * con.mtrstonm * 0.3f)), 0.05f, 0.5f);
    // Applied after the limit, so Shift can take the main window's rate as far as 5.
    if (shifted(key)) r *= 10.0f;
    const float step = r * clk.prd;
    // The limit of 0.45 pi, 81 degrees, keeps the orbit short of straight above or below.
    if (is_up(key)) ren.circ_the_rad = fltlim(ren.circ_the_rad + step, -0.45f * pi, 0.45f * pi);
    if (is_down(key)) ren.circ_the_rad = fltlim(ren.circ_the_rad - step, -0.45f * pi, 0.45f * pi);
    if (is_left(key) || is_right(key)) {
        float psi = ren.circ_psi_rad + (is_left(key) ? step : -step);
        // An infinite angle would never leave the loops below, since taking 2 pi from infinity
        // changes nothing. Such a value is stored unwrapped.
        if (std::isfinite(psi)) {
            while (psi < 0.0f) psi += 2.0f * pi;
            while (psi > 2.0f * pi) psi -= 2.0f * pi;
        }
        ren.circ_psi_rad = psi;
    }
}

void special_key(int key)
{
    // The tests that follow are independent, so one key may act more than once: with the ATC
    // window open over an outside view, an arrow both turns the orbit and moves the selection.
    const int win = wnd.top_win;
    if (key == K_TAB) {
        toggle(msc.show_text_disp);
        toggle(msc.show_checklist);
    }
    // A key's repeats come a frame apart at most; more than a step can use are dropped.
    if (win == WIN_MAIN && key >= K_PAD1 && key <= K_PAD8 && keypad.size() < 64) keypad.push_back(key);
    if (is_map_window(win)) {
        if (key == K_UP) map_window(0);
        if (key == K_LEFT) map_window(2);
        if (key == K_DOWN) map_window(1);
        if (key == K_RIGHT) map_window(3);
    }
    if (win == WIN_MAIN && ren.view_type == CMD_VIEW_SPOT) move_spot(key);
    if (win == WIN_MAIN && ren.view_type == CMD_VIEW_RUNWAY && is_arrow(key)) slide_runway_view(key);
    if (turns_views(win)) {
        if (is_arrow(key)) turn_orbit(key);
        // Stamped for any special key in these windows, not just the arrows.
        view_key_time = clk.elapsed_time;
    }
    if (win == WIN_MAIN && atc_window_on) {
        if (key == K_UP) atc_arrow(-1, 0);
        if (key == K_DOWN) atc_arrow(1, 0);
        if (key == K_LEFT) atc_arrow(0, -1);
        if (key == K_RIGHT) atc_arrow(0, 1);
    }
}

// ---- Plain keys ---------------------------------------------------------------------------

// The knob keys' step: a key repeating within 0.1 s turns by a rate, a single press by one step.
struct knob_step {
    // These two remember the first answer for the life of the object, which covers one key press.
    bool known = false;
    bool held = false;
    // The first call compares the clock with the last knob key and stamps the new time. A second
    // comparison in the same press would meet that fresh stamp and always look held, so later
    // calls return the stored answer.
    bool repeating()
    {
        if (!known) {
            const float t = clk.elapsed_time;
            held = t < knob_key_time + 0.1f;
            // Stamped on repeats as well, so a held key stays held as long as its events come
            // within 0.1 s of each other. The time is shared by the knobs, not kept for each.
            knob_key_time = t;
            known = true;
        }
        return held;
    }
    // With clk.prd at 0.02 a held key turns 0.6 degrees per event, against a full degree for a
    // single press.
    float degrees() { return repeating() ? 30.0f * clk.prd : 1.0f; }
    float inches() { return repeating() ? 0.05f * clk.prd : 0.01f; }
};

// The library's wrap comes near a huge value (a plug-in may write any heading) in one step.
float wrap_360(float v) { return fltwrap(v, 0.0f, 360.0f); }

// Finds the detent nearest to the present request and asks for its neighbour, so it also works
// from a position between detents. With detents at 0, 10, 20 and 40 a request of 0.5 matches 20,
// and one notch down asks for 1.0.
void flap_detent(int dir)
{
    const pln_struct &p = pln[0];
    // Detents run from 0 to n inclusive, and the limit of 7 bounds every index into flap_dn.
    const int n = intlim(p.flap_detents, 0, 7);
    const float lo = p.flap_dn[0], hi = p.flap_dn[n];
    // Turns a detent's angle into the 0 to 1 scale of flap_rqst. When the first and last angles
    // are equal it gives 0.5 and avoids dividing by zero.
    auto norm = [&](int i) { return hi == lo ? 0.5f : (p.flap_dn[i] - lo) / (hi - lo); };
    int cur = 0;
    float best = 9.9f;
    for (int i = 0; i <= n; ++i) {
        const float d = std::fabs(norm(i) - flt[0].flap_rqst);
        if (d < best) {
            best = d;
            cur = i;
        }
    }
    // The index is limited, so a step past either end asks for the end detent again.
    place_lever(0, lever::flap_rqst, norm(intlim(cur + dir, 0, n)));
}

void target_plane(int dir)
{
    const int n = plugin_planes_to_handle_hook(set.draw_aircrafts, 0) - 1;
    int v = set.plane_target_index + dir;
    // Wraps the index into 1 to n. With n = 3, stepping up from 3 gives 1 and down from 1 gives 3.
    // The added n is needed because a C++ remainder of a negative number is negative.
    if (n > 0) v = 1 + ((v - 1) % n + n) % n;
    set.plane_target_index = v;
}

// Returns the view after the present one in a ring, leftward when one_way is set and rightward
// otherwise. Forward stands last and is not searched for, so it falls through to the first entry
// as a view outside the ring does, and r[k + 1] stays within the eight entries.
int look_around(int view, bool one_way)
{
    static const int ring[] = {CMD_VIEW_LEFT_45,   CMD_VIEW_LEFT_90,  CMD_VIEW_LEFT_135, CMD_VIEW_BACK,
                               CMD_VIEW_RIGHT_135, CMD_VIEW_RIGHT_90, CMD_VIEW_RIGHT_45, CMD_VIEW_FORWARD};
    static const int back[] = {CMD_VIEW_RIGHT_45, CMD_VIEW_RIGHT_90, CMD_VIEW_RIGHT_135, CMD_VIEW_BACK,
                               CMD_VIEW_LEFT_135, CMD_VIEW_LEFT_90,  CMD_VIEW_LEFT_45,   CMD_VIEW_FORWARD};
    const int *r = one_way ? ring : back;
    for (int k = 0; k < 7; ++k)
        if (view == r[k]) return r[k + 1];
    return r[0];
}

void return_key()
{
    // With a network address set, Return belongs to messages: the first press starts typing and
    // the next one sends. The early return keeps the ATC window out of it.
    if (net.use_ip[0]) {
        if (net.typing_message) {
            // Must come before the flag is cleared, because SIM_take_typed_message copies nothing
            // unless a message is being typed. The length sent below includes the closing zero.
            SIM_take_typed_message();
            net.typing_message = 0;
            UDP_send("MESS", 0, net.str_mess_snd, static_cast<int>(std::strlen(net.str_mess_snd)) + 1, 0);
        } else {
            net.typing_message = 1;
        }
        // Both buffers are emptied on starting and on sending, so no text carries over into the
        // next message.
        std::memset(net.str_mess_snd, 0, sizeof net.str_mess_snd);
        g_cs_input[0] = 0;
        return;
    }
    if (!atc_window_on) {
        atc_open();
    } else {
        atc_return();
        return_hit = 0;
    }
}

// One keyboard command's action; `knob` is shared by the commands one key press fires, so a
// knob command read twice in a press does not count as held.
void key_command(int slot, knob_step &knob)
{
    // Commands that need their own code are cases here. The radio, transponder, trim and most view
    // slots reach the default and are picked up by the range tests and tables below.
    switch (slot) {
    case KEY_CMD_REVERSERS: toggle_reversers(); break;
    case KEY_CMD_IDENT: panel_transponder(1); break;
    case KEY_CMD_JETTISON: panel_switches(11, 0); break;
    // A brake at 0.01 or more counts as set, so either brake key releases what the other applied.
    case KEY_CMD_BRAKES: place_lever(0, lever::parkbrake, flt[0].parkbrake < 0.01f ? 0.67f : 0.0f); break;
    case KEY_CMD_FULL_BRAKES: place_lever(0, lever::parkbrake, flt[0].parkbrake < 0.01f ? 1.0f : 0.0f); break;
    case KEY_CMD_GEAR: panel_switches(20, 0); break;
    case KEY_CMD_CLOCK_BACK:
    case KEY_CMD_CLOCK_AHEAD: {
        float t = msc.zulu_time + (slot == KEY_CMD_CLOCK_BACK ? -240.0f : 240.0f);
        // One correction is enough for a time within the day: 100 seconds less 240 is -140, which
        // becomes 86260 on the day before.
        if (t < 0.0f) t += 86400.0f;
        if (t > 86400.0f) t -= 86400.0f;
        msc.zulu_time = t;
        break;
    }
    case KEY_CMD_TARGET_PREVIOUS: target_plane(-1); break;
    case KEY_CMD_TARGET_NEXT: target_plane(1); break;
    case KEY_CMD_HEADING_DOWN: set.heading_mag = wrap_360(set.heading_mag - knob.degrees()); break;
    case KEY_CMD_HEADING_UP: set.heading_mag = wrap_360(set.heading_mag + knob.degrees()); break;
    case KEY_CMD_NAV1_COURSE_DOWN: nav.OBS_mag[0] = wrap_360(nav.OBS_mag[0] - knob.degrees()); break;
    case KEY_CMD_NAV1_COURSE_UP: nav.OBS_mag[0] = wrap_360(nav.OBS_mag[0] + knob.degrees()); break;
    case KEY_CMD_NAV2_COURSE_DOWN: nav.OBS_mag[1] = wrap_360(nav.OBS_mag[1] - knob.degrees()); break;
    case KEY_CMD_NAV2_COURSE_UP: nav.OBS_mag[1] = wrap_360(nav.OBS_mag[1] + knob.degrees()); break;
    case KEY_CMD_ALTIMETER_DOWN: nav.alt_setting_HG = fltlim(nav.alt_setting_HG - knob.inches(), 0.0f, 35.0f); break;
    case KEY_CMD_ALTIMETER_UP: nav.alt_setting_HG = fltlim(nav.alt_setting_HG + knob.inches(), 0.0f, 35.0f); break;
    case KEY_CMD_FLAPS_UP: flap_detent(-1); break;
    case KEY_CMD_FLAPS_DOWN: flap_detent(1); break;
    case KEY_CMD_CARB_HEAT_OFF:
    case KEY_CMD_CARB_HEAT_ON:
        for (int e = 0; e < pln[0].num_engines && e < 8; ++e)
            place_heat(0, e, slot == KEY_CMD_CARB_HEAT_OFF ? 0.0f : 1.0f);
        break;
    case KEY_CMD_SPEED_BRAKE_IN:
    case KEY_CMD_SPEED_BRAKE_OUT: {
        // Planes with automatic speed brakes have one more position below zero, so their steps are
        // -0.5, 0, 0.5 and 1.
        const float sbrk_lo = pln[0].autosbrkEQ ? -0.5f : 0.0f;
        const float step = slot == KEY_CMD_SPEED_BRAKE_IN ? -0.5f : 0.5f;
        place_lever(0, lever::sbrk_rqst, fltlim(flt[0].sbrk_rqst + step, sbrk_lo, 1.0f));
        break;
    }
    case KEY_CMD_VIEW_FORWARD: command(CMD_VIEW_FORWARD); break;
    case KEY_CMD_VIEW_PANEL_LOWERED:
        // Repeated presses alternate between the two lowered views, since the further one is not
        // the view tested for.
        command(ren.view_type == CMD_VIEW_PANEL_LOWERED ? CMD_VIEW_PANEL_LOWERED_MORE : CMD_VIEW_PANEL_LOWERED);
        break;
    case KEY_CMD_LOOK_LEFT: command(look_around(ren.view_type, true)); break;
    case KEY_CMD_LOOK_RIGHT: command(look_around(ren.view_type, false)); break;
    case KEY_CMD_AP_OFF:
        // The value 9 means off in each of these modes. Mode values are the slots' own numbers, as
        // counted in key_command_names: 9 autopilot off, 10 autothrottle, 18 localizer.
        // Renumbering those slots would change the modes as well.
        set.airspeed_mode = set.heading_mode = set.altitude_mode = set.ap_mode_4 = set.ap_mode_5 = 9;
        set.backcourse_on = 0;
        break;
    case KEY_CMD_AP_AUTOTHROTTLE: set.airspeed_mode = set.airspeed_mode == 10 ? 9 : 10; break;
    case KEY_CMD_AP_HEADING:
    // Pressing the key of the active mode switches it off, while the other key of the group
    // replaces it, so the modes that share a field exclude each other.
    case KEY_CMD_AP_WING_LEVELLER: set.heading_mode = set.heading_mode == slot ? 9 : slot; break;
    case KEY_CMD_AP_SPEED_ON_PITCH:
    case KEY_CMD_AP_VERTICAL_SPEED:
    case KEY_CMD_AP_ALTITUDE_HOLD:
    case KEY_CMD_AP_ALTITUDE_CHANGE:
    case KEY_CMD_AP_PITCH_HOLD: set.altitude_mode = set.altitude_mode == slot ? 9 : slot; break;
    // Both 18 and 19 count as on, so the key switches off from either. The glide slope treats 20
    // and 21 the same way.
    case KEY_CMD_AP_LOCALIZER: set.ap_mode_4 = set.ap_mode_4 == 18 || set.ap_mode_4 == 19 ? 9 : 18; break;
    case KEY_CMD_AP_GLIDE_SLOPE: set.ap_mode_5 = set.ap_mode_5 == 20 || set.ap_mode_5 == 21 ? 9 : 20; break;
    default: break;
    }
    // COM 1, NAV 1, COM 2, NAV 2: whole MHz down / up, hundredths down / up.
    static const int mhz_steps[4][2] = {{-1, 1}, {1, 1}, {-5, 2}, {5, 2}};
    if (slot >= KEY_CMD_COM1_MHZ_DOWN && slot <= KEY_CMD_NAV2_KHZ_UP) {
        // Slots run in blocks of four per radio, so offset 6 gives radio 1 and step 2, NAV 1 kHz
        // down. The key slots must keep that order.
        const int j = (slot - KEY_CMD_COM1_MHZ_DOWN) % 4, radio = (slot - KEY_CMD_COM1_MHZ_DOWN) / 4;
        if (radio == 0) tune_com_freq(&nav.Cfreq[0], mhz_steps[j][0], mhz_steps[j][1]);
        if (radio == 1) tune_nav_freq(&nav.Nfreq[0], mhz_steps[j][0], mhz_steps[j][1]);
        if (radio == 2) tune_com_freq(&nav.Cfreq[1], mhz_steps[j][0], mhz_steps[j][1]);
        if (radio == 3) tune_nav_freq(&nav.Nfreq[1], mhz_steps[j][0], mhz_steps[j][1]);
    }
    if (slot >= KEY_CMD_ADF_HUNDREDS_DOWN && slot <= KEY_CMD_ADF_UNITS_UP) {
        // Down and up alternate, so an odd offset tunes upward and every two slots move to the
        // next digit: offset 3 is tens up, direction 1 and digit 2. The transponder slots below
        // are read the same way.
        const int k = slot - KEY_CMD_ADF_HUNDREDS_DOWN;
        tune_adf_freq(&nav.Nfreq[2], k % 2 ? 1 : -1, k / 2 + 1);
    }
    if (slot >= KEY_CMD_XPDR_DIGIT1_DOWN && slot <= KEY_CMD_XPDR_DIGIT4_UP) {
        const int k = slot - KEY_CMD_XPDR_DIGIT1_DOWN;
        tune_xpdr_code(&nav.transponder, k % 2 ? 1 : -1, k / 2 + 1);
    }
    // Indexed by the distance from the aileron's left trim slot, so the entries must follow the
    // order of the key slots, which also set the array's size.
    static const int trims[KEY_CMD_ELEVATOR_TRIM_UP - KEY_CMD_AILERON_TRIM_LEFT + 1] = {
        JOY_BTN_AILERON_TRIM_LEFT, JOY_BTN_AILERON_TRIM_RIGHT, JOY_BTN_RUDDER_TRIM_LEFT,
        JOY_BTN_RUDDER_TRIM_RIGHT, JOY_BTN_ELEVATOR_TRIM_DOWN, JOY_BTN_ELEVATOR_TRIM_UP};
    if (slot >= KEY_CMD_AILERON_TRIM_LEFT && slot <= KEY_CMD_ELEVATOR_TRIM_UP)
        panel_trim(trims[slot - KEY_CMD_AILERON_TRIM_LEFT], inp.any_key_is_down);
    // Slots that do no more than send a menu command, paired with that command. A new one needs a
    // row here and a place in the order list of keyboard_commands.
    static const int views[][2] = {
        {KEY_CMD_VIEW_BACK, CMD_VIEW_BACK},
        {KEY_CMD_VIEW_TOWER, CMD_VIEW_TOWER},
        {KEY_CMD_VIEW_RUNWAY, CMD_VIEW_RUNWAY},
        {KEY_CMD_VIEW_CHASE, CMD_VIEW_CHASE},
        {KEY_CMD_VIEW_CIRCLING, CMD_VIEW_CIRCLING},
        {KEY_CMD_VIEW_CIRCLING_PANEL, CMD_VIEW_CIRCLING_PANEL},
        {KEY_CMD_VIEW_SPOT, CMD_VIEW_SPOT},
        {KEY_CMD_VIEW_WINDSHIELD, CMD_VIEW_WINDSHIELD},
        {KEY_CMD_VIEW_HUD, CMD_VIEW_HUD},
        {KEY_CMD_TRANSPARENT_PANEL, CMD_TRANSPARENT_PANEL},
        {KEY_CMD_SMOKE, CMD_SMOKE},
        {KEY_CMD_DATA_DUMP, CMD_DATA_DUMP},
        {KEY_CMD_REPLAY, CMD_REPLAY},
        {KEY_CMD_VIEW_LINEAR_SPOT, CMD_VIEW_LINEAR_SPOT},
    };
    for (const auto &v : views)
        if (slot == v[0]) command(v[1]);
}

// Every command bound to the character, in the order the handler has always run them (the
// pause and zoom slots are the handler's own).
void keyboard_commands(char c)
{
    static const int order[] = {
        KEY_CMD_REVERSERS, KEY_CMD_IDENT, KEY_CMD_JETTISON, KEY_CMD_BRAKES, KEY_CMD_FULL_BRAKES, KEY_CMD_GEAR,
        KEY_CMD_CLOCK_BACK, KEY_CMD_CLOCK_AHEAD, KEY_CMD_TARGET_PREVIOUS, KEY_CMD_TARGET_NEXT,
        KEY_CMD_HEADING_DOWN, KEY_CMD_HEADING_UP, KEY_CMD_NAV1_COURSE_DOWN, KEY_CMD_NAV1_COURSE_UP,
        KEY_CMD_NAV2_COURSE_DOWN, KEY_CMD_NAV2_COURSE_UP, KEY_CMD_ALTIMETER_DOWN, KEY_CMD_ALTIMETER_UP,
        // The radios' MHz down of each radio, then their MHz up, kHz down and kHz up.
        KEY_CMD_COM1_MHZ_DOWN, KEY_CMD_NAV1_MHZ_DOWN, KEY_CMD_COM2_MHZ_DOWN, KEY_CMD_NAV2_MHZ_DOWN,
        KEY_CMD_COM1_MHZ_UP, KEY_CMD_NAV1_MHZ_UP, KEY_CMD_COM2_MHZ_UP, KEY_CMD_NAV2_MHZ_UP,
        KEY_CMD_COM1_KHZ_DOWN, KEY_CMD_NAV1_KHZ_DOWN, KEY_CMD_COM2_KHZ_DOWN, KEY_CMD_NAV2_KHZ_DOWN,
        KEY_CMD_COM1_KHZ_UP, KEY_CMD_NAV1_KHZ_UP, KEY_CMD_COM2_KHZ_UP, KEY_CMD_NAV2_KHZ_UP,
        KEY_CMD_ADF_HUNDREDS_DOWN, KEY_CMD_ADF_HUNDREDS_UP, KEY_CMD_ADF_TENS_DOWN, KEY_CMD_ADF_TENS_UP,
        KEY_CMD_ADF_UNITS_DOWN, KEY_CMD_ADF_UNITS_UP, KEY_CMD_XPDR_DIGIT1_DOWN, KEY_CMD_XPDR_DIGIT1_UP,
        KEY_CMD_XPDR_DIGIT2_DOWN, KEY_CMD_XPDR_DIGIT2_UP, KEY_CMD_XPDR_DIGIT3_DOWN, KEY_CMD_XPDR_DIGIT3_UP,
        KEY_CMD_XPDR_DIGIT4_DOWN, KEY_CMD_XPDR_DIGIT4_UP, KEY_CMD_FLAPS_UP, KEY_CMD_FLAPS_DOWN,
        KEY_CMD_CARB_HEAT_OFF, KEY_CMD_CARB_HEAT_ON, KEY_CMD_SPEED_BRAKE_IN, KEY_CMD_SPEED_BRAKE_OUT,
        KEY_CMD_AILERON_TRIM_LEFT, KEY_CMD_AILERON_TRIM_RIGHT, KEY_CMD_RUDDER_TRIM_LEFT, KEY_CMD_RUDDER_TRIM_RIGHT,
        KEY_CMD_ELEVATOR_TRIM_DOWN, KEY_CMD_ELEVATOR_TRIM_UP, KEY_CMD_VIEW_FORWARD, KEY_CMD_VIEW_PANEL_LOWERED,
        KEY_CMD_LOOK_LEFT, KEY_CMD_LOOK_RIGHT, KEY_CMD_VIEW_BACK, KEY_CMD_VIEW_TOWER, KEY_CMD_VIEW_RUNWAY,
        KEY_CMD_VIEW_CHASE, KEY_CMD_VIEW_CIRCLING, KEY_CMD_VIEW_CIRCLING_PANEL, KEY_CMD_VIEW_SPOT,
        KEY_CMD_VIEW_WINDSHIELD, KEY_CMD_VIEW_HUD, KEY_CMD_TRANSPARENT_PANEL, KEY_CMD_SMOKE, KEY_CMD_DATA_DUMP,
        KEY_CMD_REPLAY, KEY_CMD_VIEW_LINEAR_SPOT, KEY_CMD_AP_OFF, KEY_CMD_AP_AUTOTHROTTLE, KEY_CMD_AP_HEADING,
        KEY_CMD_AP_WING_LEVELLER, KEY_CMD_AP_SPEED_ON_PITCH, KEY_CMD_AP_VERTICAL_SPEED, KEY_CMD_AP_ALTITUDE_HOLD,
        KEY_CMD_AP_ALTITUDE_CHANGE, KEY_CMD_AP_PITCH_HOLD, KEY_CMD_AP_LOCALIZER, KEY_CMD_AP_GLIDE_SLOPE,
    };
    // One knob state for the whole press: a character bound to two knobs turns both as a single
    // press or both as a repeat.
    knob_step knob;
    // The search does not stop at a match, so a character bound to several slots runs them all,
    // each seeing the changes of those before it.
    for (int slot : order)
        if (c == set.key_map[slot]) key_command(slot, knob);
}

}  // namespace

// Moves the text from the entry field into the send buffer. When no message is being typed, the
// buffer keeps what it has.
void SIM_take_typed_message()
{
    if (net.typing_message) C_to_C(g_cs_input, net.str_mess_snd);
}

void APPLICATION_handlekey(int kind, int key)
{
    // Special keys are told apart by the full code, plain and Ctrl keys by this low byte.
    const char c = static_cast<char>(key & 0xFF);
    // Handled ahead of the typing test, so Ctrl keys, and the special keys after them, still act
    // while a message is being typed.
    if (kind == 3) return ctrl_key(c);
    if (kind == 1) special_key(key);
    // While a message is typed, the keys are its text.
    if (net.typing_message && !(kind != 1 && c == RETURN_CHAR)) return;
    // Special keys end here. The low byte of a shifted arrow is a letter code, which must not
    // reach the key map.
    if (kind != 0 && kind != 2) return;

    const int win = wnd.top_win;
    const char *m = set.key_map;
    // Tested before the map windows return, so the instructor's map can pause the flight too.
    if ((win == WIN_MAIN || win == SIM_WIN_INSTRUCTOR_MAP) && c == m[KEY_CMD_PAUSE]) toggle(prg.paused);
    if (is_map_window(win)) {
        if (c == m[KEY_CMD_ZOOM_IN]) map_window(4);
        if (c == m[KEY_CMD_ZOOM_OUT]) map_window(5);
        return;
    }
    if (turns_views(win)) {
        const bool in = c == m[KEY_CMD_ZOOM_IN], out = c == m[KEY_CMD_ZOOM_OUT];
        // Zooming does not end the handling, so in the main window the same character can still
        // run a slot bound to it.
        if (in) command(CMD_ZOOM_IN);
        if (out) command(CMD_ZOOM_OUT);
        if (in || out) view_key_time = clk.elapsed_time;
    }
    if (c == ' ') {
        // One press lets go of one thing, in this order, and the fire key is set when nothing is
        // attached. read_inputs later copies that flag into the step's record.
        if (set.carried_on_mothership) set.carried_on_mothership = 0;
        else if (set.towline_on) set.towline_on = 0;
        else if (set.winch_reeling) set.winch_reeling = 0;
        else inp.fire_key_is_down = 1;
    }
    // Reads the top window afresh, as the commands sent above have already run.
    if (wnd.top_win != WIN_MAIN) return;
    if (c == RETURN_CHAR) return_key();
    keyboard_commands(c);
}

// Runs a slot directly, with no regard to the character bound to it. The slot is checked first,
// and a fresh knob state makes the call a press of its own, though knob_key_time can still make it
// count as a repeat.
void run_key_command(int slot)
{
    if (slot < 0 || slot >= KEY_COMMANDS) return;
    knob_step knob;
    key_command(slot, knob);
}

// Numbers 50 to 61 are the plain keys and 62 to 73 the same keys with Shift. So 65 gives k = 3
// with Shift, which on a throttle quadrant moves the fourth throttle forward. Other numbers are
// dropped.
void function_key(int n)
{
    const bool shift = n >= 62;
    const int k = n - (shift ? 62 : 50);
    if (k < 0 || k > 11) return;
    const float sign = shift ? 1.0f : -1.0f;
    // A twentieth of the range between low green and redline, matching the 0.05 steps of the other
    // levers: limits of 1800 and 2700 give 45.
    const float s = 0.05f * (pln[0].RSC_redline_PROP - pln[0].RSC_mingreen_PROP);
    flt_struct &f = flt[0];
    if (dvc.eq_FLthroquad) {
        // One lever per key: throttles, propellers, mixtures of engines 1-4.
        if (k < 4) set_throttle(k, f.ENGN_thro_ref[k] + sign * 0.05f);
        else if (k < 8) set_prop(k - 4, f.ENGN_prop[k - 4] + sign * s);
        else set_mixture(k - 8, f.ENGN_mixt[k - 8] + sign * 0.05f);
        return;
    }
    // Without a quadrant the plain keys cover both directions in pairs, so the shifted ones have
    // no use here.
    if (shift) return;
    // Every thrust point moves together, up to the eight the loop allows.
    for (int i = 0; i < pln[0].num_thrustpoints && i < 8; ++i) {
        if (n == 50 || n == 51) {
            if (have_this_part(0, i, 0)) set_throttle(i, f.ENGN_thro_ref[i] + (n == 50 ? -0.05f : 0.05f));
        } else if (n == 54 || n == 55) {
            // The propeller type decides what the lever moves: types 1 and 7 change speed by s,
            // types 2 and 3 change blade pitch by one degree, and the others ignore the key.
            const int t = pln[0].prop_type[i];
            const float dir = n == 54 ? -1.0f : 1.0f;
            if (t == 1 || t == 7) set_prop(i, f.ENGN_prop[i] + dir * s);
            else if (t == 2 || t == 3) set_prop_pitch(i, f.POINT_pitch_deg[i] + dir);
        } else if (n == 58 || n == 59) {
            if (have_this_part(0, i, 0)) set_mixture(i, f.ENGN_mixt[i] + (n == 58 ? -0.05f : 0.05f));
        }
    }
}

// ---- The key table ----------------------------------------------------------------------

// What each keyboard command does, by its key_map entry, and the keys the handler keeps for
// itself: the key file names each key with these words.
const char *const key_command_names[KEY_COMMANDS] = {
    "pause or resume the flight",
    "thrust reversers on or off",
    "jettison switch",
    "wheel brakes on or off",
    "full brakes on or off",
    "landing gear handle",
    "transponder ident",
    "clock back 4 minutes",
    "clock ahead 4 minutes",
    "autopilot off",
    "autopilot autothrottle",
    "autopilot heading select",
    "autopilot wing leveller",
    "autopilot speed on pitch",
    "autopilot vertical speed",
    "autopilot altitude hold",
    "autopilot altitude change",
    "autopilot pitch hold",
    "autopilot localizer",
    "no action",
    "autopilot glide slope",
    "no action",
    "previous target plane",
    "next target plane",
    "selected heading down",
    "selected heading up",
    "altimeter setting down",
    "altimeter setting up",
    "NAV 1 course down",
    "NAV 1 course up",
    "NAV 2 course down",
    "NAV 2 course up",
    "COM 1 MHz down",
    "COM 1 MHz up",
    "COM 1 kHz down",
    "COM 1 kHz up",
    "NAV 1 MHz down",
    "NAV 1 MHz up",
    "NAV 1 kHz down",
    "NAV 1 kHz up",
    "COM 2 MHz down",
    "COM 2 MHz up",
    "COM 2 kHz down",
    "COM 2 kHz up",
    "NAV 2 MHz down",
    "NAV 2 MHz up",
    "NAV 2 kHz down",
    "NAV 2 kHz up",
    "ADF hundreds down",
    "ADF hundreds up",
    "ADF tens down",
    "ADF tens up",
    "ADF units down",
    "ADF units up",
    "transponder digit 1 down",
    "transponder digit 1 up",
    "transponder digit 2 down",
    "transponder digit 2 up",
    "transponder digit 3 down",
    "transponder digit 3 up",
    "transponder digit 4 down",
    "transponder digit 4 up",
    "flaps up one notch",
    "flaps down one notch",
    "carburettor heat off",
    "carburettor heat on",
    "speed brake in",
    "speed brake out",
    "aileron trim left",
    "aileron trim right",
    "rudder trim left",
    "rudder trim right",
    "elevator trim nose down",
    "elevator trim nose up",
    "forward view",
    "forward view, panel lowered or back",
    "look around to the left",
    "look around to the right",
    "back view",
    "tower view",
    "runway view",
    "chase view",
    "circling view",
    "circling view with panel",
    "spot view",
    "forward view, windshield only",
    "forward view with HUD",
    "transparent panel on or off",
    "smoke on or off",
    "zoom in",
    "zoom out",
    "data dump to Vantrel.out",
    "replay on or off",
    "linear spot view",
    "no action",
    "no action",
};

// Wording alone: the keys themselves act in ctrl_key, special_key, function_key and the handler,
// so a key changed there needs its row changed here by hand.
const fixed_key fixed_keys[] = {
    {"F1", "throttle back"},
    {"F2", "throttle forward"},
    {"F5", "propeller back"},
    {"F6", "propeller forward"},
    {"F9", "mixture leaner"},
    {"Insert", "mixture richer"},
    {"Shift+F1 to F12", "with a throttle quadrant: F1-F4 throttles, F5-F8 propellers, F9, Insert, F11, F12 mixtures of engines 1-4, back (Shift: forward)"},
    {"Keypad 8", "stick forward, nose down"},
    {"Keypad 2", "stick back, nose up"},
    {"Keypad 4", "stick left, roll left"},
    {"Keypad 6", "stick right, roll right"},
    {"Keypad 1", "rudder left, yaw left"},
    {"Keypad 3", "rudder right, yaw right"},
    {"Keypad 5", "centre roll and yaw"},
    {"Arrows", "turn the outside views"},
    {"Tab", "text page and checklist on or off"},
    {"Space", "release from carrier, tow or winch; else fire"},
    {"Return", "ATC window; with a network peer, type a message"},
    {"Ctrl+d", "landing gear handle down"},
    {"Ctrl+u", "landing gear handle up"},
    {"Ctrl+Space", "start or stop recording a movie"},
    {"Ctrl+1 to 8", "engine 1 to 8 starter"},
    {"Ctrl+Shift+A S D F G H J K", "engine 1 to 8 ignition up"},
    {"Ctrl+Shift+Q W E R T Y U I", "engine 1 to 8 ignition down"},
    {"Ctrl+Shift+Z X C V B N M ,", "engine 1 to 8 fuel pump on or off"},
    {"Ctrl+Shift+O", "battery on or off"},
    {"Ctrl+Shift+P", "avionics on or off"},
    {"Ctrl+Shift+L", "generators on or off"},
    {"Ctrl+q w e r t y", "local map window pages"},
    {"Ctrl+i", "left 15 degrees view"},
    {"Ctrl+o", "right 75 degrees view"},
    {"Ctrl+f", "fail the on-command failures"},
    {"Ctrl+c", "clutch switch"},
    {"Ctrl+/", "next flow-visualisation level"},
    {"Ctrl+.", "screenshot"},
    {"Ctrl+9", "time and weather preset 1"},
    {"Ctrl+0", "time and weather preset 2"},
};
// Taken from the array, so added rows are counted without further change.
const int fixed_key_count = static_cast<int>(sizeof fixed_keys / sizeof fixed_keys[0]);

// Applies the queued keys on top of what the record already holds. read_inputs calls it after the
// joystick and before the console's stick, for plane 0. A key moves an axis by 0.05, so twenty
// take it from centre to its stop.
void keypad_yoke_keys(plane_inputs &in)
{
    float &p = in.YK_ptch, &r = in.YK_roll, &h = in.YK_hdng;
    // The order of the queue matters: right then centre leaves roll at 0, while centre then right
    // leaves it at 0.05.
    for (int key : keypad) switch (key) {
        // Centres roll and yaw but leaves pitch where the pilot put it.
        case K_PAD5: h = r = 0.0f; break;
        case K_PAD2: p = fltlim(p + 0.05f, -1.0f, 1.0f); break;
        case K_PAD8: p = fltlim(p - 0.05f, -1.0f, 1.0f); break;
        case K_PAD6: r = fltlim(r + 0.05f, -1.0f, 1.0f); break;
        case K_PAD4: r = fltlim(r - 0.05f, -1.0f, 1.0f); break;
        case K_PAD3: h = fltlim(h + 0.05f, -1.0f, 1.0f); break;
        case K_PAD1: h = fltlim(h - 0.05f, -1.0f, 1.0f); break;
        default: break;
        }
    // Emptied once applied. Otherwise the next step would move the stick again for the same
    // presses, and special_key would stop accepting keys at 64.
    keypad.clear();
}
