// The map windows (15 local map, 18 instructor map, 23 airport map), the 3-D terrain window
// (16) and the globe window (17): their controls, view rules and clicks. The pictures are
// the rendering's (MAPS, MAP_VIEWS).
#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HL_BTN.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_MENUS.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "LINKS.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "SIM_MAPS.H"
#include "HL_CLOCK.H"
#include "HL_TYPES.H"
#include "IO_PRF.H"

// Turns keys, buttons and clicks in the map, terrain and globe windows into a view for the drawing
// code, and turns clicks on the map or globe back into places to fly from. For the maps,
// map_window sets the bounds first, because zoom, panning and clicks are worked out from them; a
// key call then only moves the view, while a frame call also draws and takes clicks. The view is
// env.os_X_plan and os_Z_plan, the world point at the map's lower left corner, with mapv.map_zoom.
// The terrain and globe views ease towards shared target angles in ren.
int map_window_last = -1, map_window_calls;
// map_follow keeps the aircraft in the middle of the map until the user pans. map_last_win starts
// at a value no window has, so the first call counts as a newly opened window.
int map_follow, map_last_win = -999;
char map_ref_id[5];
int map_ref_apt;
map3d_camera map3d_cam;
float globe_psi, globe_the;
void (*map_startwind)(int win, const char *why) = VEZEZU_startwind;

namespace {

constexpr float DEG = 0.017453292519943f;
constexpr float PI = 3.14159265358979f;

// Callers use rwy[0] or start a flight on a runway after this test, so an airport without runways
// fails it like an index out of range.
bool airport_ok(int a) { return a >= 0 && a < static_cast<int>(vec_apt.size()) && !vec_apt[a].rwy.empty(); }
bool region_loaded() { return ren.hix > ren.lox && ren.hiz > ren.loz; }
// The width at zoom 1; the part of the world in view is this divided by map_zoom.
float map_w_metres() { return (mapv.map_bound_x2 - mapv.map_bound_x1) * con.pixtomtr; }
float map_h_metres() { return (mapv.map_bound_y2 - mapv.map_bound_y1) * con.pixtomtr; }
int planet() { return prg.planet == 1 ? 1 : 0; }

}  // namespace

int map_click_inside(float mx, float my)
{
    return mx >= mapv.map_bound_x1 && mx <= mapv.map_bound_x2 && my >= mapv.map_bound_y1 && my <= mapv.map_bound_y2;
}

void map_zoom_in()
{
    if (mapv.map_zoom >= 10000.0f) return;
    mapv.map_zoom *= 1.5f;
    // Keeps the middle of the map in place. With 12000 m at zoom 1, going from zoom 2 to 3 narrows
    // the view from 6000 to 4000 m, and the corner moves by half the difference, 1000 = 12000 *
    // 0.25 / 3. The formula needs the new zoom, so the zoom is raised first.
    env.os_X_plan += map_w_metres() * 0.25f / mapv.map_zoom;
    env.os_Z_plan -= map_h_metres() * 0.25f / mapv.map_zoom;
}

void map_zoom_out()
{
    if (mapv.map_zoom <= 1.0f) return;
    // The exact reverse of map_zoom_in: the corner moves while the zoom is still the larger one,
    // so zooming in and out again ends at the same view. A step that falls below 1 is corrected in
    // map_view_control.
    env.os_X_plan -= map_w_metres() * 0.25f / mapv.map_zoom;
    env.os_Z_plan += map_h_metres() * 0.25f / mapv.map_zoom;
    mapv.map_zoom /= 1.5f;
}

void map_click_point(float mx, float my, float *x, float *z)
{
    // The region's edges are put through the map's own projection and the click is interpolated
    // between them, so pan and zoom need no second formula. With edges at 100 and 500, a click at
    // 200 lies a quarter of the way from lox to hix. Edges that coincide would divide by zero and
    // give the region's middle instead.
    const float sx1 = map_coord_x(ren.lox), sx2 = map_coord_x(ren.hix);
    const float sy1 = map_coord_y(ren.hiz), sy2 = map_coord_y(ren.loz);
    *x = sx1 == sx2 ? (ren.lox + ren.hix) * 0.5f : ren.lox + (mx - sx1) * (ren.hix - ren.lox) / (sx2 - sx1);
    *z = sy1 == sy2 ? (ren.loz + ren.hiz) * 0.5f : ren.hiz + (my - sy1) * (ren.loz - ren.hiz) / (sy2 - sy1);
}

// The count is raised to at least 1, so slot 0, the user's aircraft, can be chosen even when the
// setting is 0.
int map_place_slot() { return intlim(set.map_place_plane, 0, intlim(set.draw_aircrafts, 1, PLANE_SLOTS) - 1); }

float map_speed_limit_kts(float h_msl)
{
    // The speed of a circular orbit at this height is the upper bound; the radius is kept at 1 or
    // more for the division.
    const double r_orbit = fltmax2(h_msl + con.planet_rad, 1.0f);
    const float v_orbit = static_cast<float>(std::sqrt(fltmax2(con.planet_mu, 0.0f) / r_orbit)) * con.msctokts;
    const float rho0 = density_at_altitude(prg.planet, 0.0f);
    // Thin air allows more true speed for the same air load: at a quarter of the surface density
    // the limit is 1.5 * Vne / 0.5, three times Vne. At a hundredth or less, or without an
    // atmosphere, only the orbital speed counts.
    const float r = fltlim(rho0 > 0.0f ? density_at_altitude(prg.planet, h_msl) / rho0 : 0.0f, 0.01f, 1.0f);
    if (r > 0.01f) return fltmin2(v_orbit, 1.5f * pln[0].Vne_kts / std::sqrt(r));
    return v_orbit;
}

int map_placement_text(char out[44])
{
    std::memcpy(out, "map placement  ", 15);
    // Each field is kept to what its digits carry, so every field stays at its offset.
    const struct {
        // Each offset is the one before plus its digits, and the last field ends at 43. Adding 500
        // keeps longitude and latitude positive, and the factor keeps four decimals: -122.3
        // becomes 3777000.
        int offset, digits;
        double value;
    } fields[5] = {{15, 7, (double(set.start_lon) + 500.0) * 10000.0},
                   {22, 7, (double(set.start_lat) + 500.0) * 10000.0},
                   {29, 3, set.start_psi},
                   {32, 6, set.start_h_MSL},
                   {38, 5, set.start_V_msc}};
    const int top[8] = {0, 9, 99, 999, 9999, 99999, 999999, 9999999};
    for (const auto &f : fields) {
        // A value that is not finite is sent as 0, and a negative height is also sent as 0, since
        // the fields have no sign.
        const double v = std::isfinite(f.value) ? fltlim(static_cast<float>(f.value), 0.0f, float(top[f.digits])) : 0.0;
        int_to_str(intlim(intround(v), 0, top[f.digits]), out + f.offset, static_cast<std::size_t>(44 - f.offset),
                   f.digits);
    }
    out[43] = 0;
    return 43;
}

void trai_payload(int kind, int apt, int rwy, int end, char out[16])
{
    const std::int32_t v[4] = {kind, apt, rwy, end};
    std::memcpy(out, v, 16);
}

int approach_runway(int apt, float psi, float *h)
{
    // On failure *h is left untouched, so the caller must test the result before using it.
    if (!airport_ok(apt)) return -1;
    float best = 99999.0f;
    int found = -1;
    const std::vector<vec_rwy_struct> &rw = vec_apt[apt].rwy;
    for (int r = 0; r < static_cast<int>(rw.size()); ++r) {
        if (rw[r].numstr[0] == 'x') continue;
        // Both ends are compared, wrapped so that 350 against 10 differs by 20. For psi 200 and a
        // runway at 10, d1 is 170 and d2 is 10, so *h becomes 190. The heading of the far end is
        // not wrapped and can pass 360.
        const float d1 = std::fabs(fltwrap(psi - rw[r].psi_true, -180.0f, 180.0f));
        const float d2 = std::fabs(fltwrap(psi - rw[r].psi_true + 180.0f, -180.0f, 180.0f));
        if (d1 < best) best = d1, *h = rw[r].psi_true, found = r;
        if (d2 < best) best = d2, *h = rw[r].psi_true + 180.0f, found = r;
    }
    return found;
}

// On the profile a westerly approach is flown from right to left, so its final extends to the
// right (1), others to the left (-1). An unwrapped heading works too: 380 means 20 and gives -1.
float profile_side(float h) { return h >= 180.0f && h <= 360.0f ? 1.0f : -1.0f; }

// Pixels per metre that fit the whole final between margins of 15 on each side.
float profile_scale(float x1, float x2) { return fltmax2(x2 - x1 - 30.0f, 1.0f) / (PROFILE_FINAL_NM * con.nmtomtrs); }

int profile_height_step(float map_scale)
{
    // Pixels per foot of height, which the profile draws six times enlarged. n is then the feet
    // that fill 20 pixels: at 0.05 pixels a foot it is 400, so lines stand 500 ft apart, 25
    // pixels.
    const float per = map_scale * con.fttomtrs * 6.0f;
    const int n = per > 0.0f ? intround(fltmin2(20.0f / per, 1e9f)) : 1000000;
    if (n < 150) return 100;
    if (n < 350) return 200;
    if (n < 750) return 500;
    if (n < 1500) return 1000;
    if (n < 3000) return 2000;
    return 5000;
}

void map_view_control(int key, float d_map, float d_prof, float f)
{
    // Written as a negation so that a zoom that is not a number is reset as well.
    if (!(mapv.map_zoom >= 1.0f)) mapv.map_zoom = 1.0f;
    // One pan step is a tenth of the mean of the region's width and height, less when zoomed in.
    const float s = (ren.hix + ren.hiz - ren.lox - ren.loz) * 0.05f / mapv.map_zoom;
    const float W = map_w_metres(), H = map_h_metres();
    if (!net.use_ip[9]) map_follow = 0;
    const int win = wnd.top_win;
    // The airport's index is part of the id, so choosing another airport counts as a new window
    // and centres the map again.
    const int id = win + (win == SIM_WIN_AIRPORT_MAP ? msc.plt_apt_wrl : 0);
    bool centre = false;
    if (id != map_last_win) {
        map_last_win = id;
        if (win == SIM_WIN_AIRPORT_MAP) map_follow = 0, centre = true;
        else map_follow = 1;
        // The instructor's reference field starts as the airport the flight is at, looked up at
        // once: the field's runways and final show from the first frame, not at the next second.
        if (win == SIM_WIN_INSTRUCTOR_MAP) {
            if (!map_ref_id[0]) C_to_C(msc.apt_id_str, map_ref_id, sizeof map_ref_id);
            get_index_from_id(map_ref_id, 1, &map_ref_apt, flt[0].lat, flt[0].lon);
        }
    }
    // Directions are degrees clockwise from north, and a negative one means no movement. Keys 0
    // and 1 move only the map, 2 and 3 also the profile.
    if (key == 0) d_map = 0;
    if (key == 1) d_map = 180;
    if (key == 2) d_map = d_prof = 270;
    if (key == 3) d_map = d_prof = 90;
    // The profile pans a tenth of its final at a step.
    if (d_prof >= 0) env.os_X_gs += 0.1f * PROFILE_FINAL_NM * con.nmtomtrs * std::sin(d_prof * DEG);
    if (d_map >= 0) {
        env.os_X_plan += s * std::sin(d_map * DEG);
        // Z grows towards the south, hence the minus. Following has to end here, or the block
        // below would put the aircraft back in the middle.
        env.os_Z_plan -= s * std::cos(d_map * DEG);
        map_follow = 0;
    }
    // The gap from 0.9 to 1.1 lets the neutral factor 1, passed when no zoom button is pressed,
    // change nothing.
    if (f > 1.1f || key == 4) map_zoom_in();
    if (f < 0.9f || key == 5) map_zoom_out();
    // An airport without runways has no place to centre on.
    if (centre && airport_ok(msc.plt_apt_wrl)) {
        mapv.map_zoom = 5.0f;
        const vec_rwy_struct &r = vec_apt[msc.plt_apt_wrl].rwy[0];
        float x, y, z;
        xyz_with_latlonel(&x, &y, &z, r.lat, r.lon, 0.0);
        // The corner lies half the visible width from the runway: 12000 m at zoom 5 shows 2400 m,
        // so 1200 m to its left.
        env.os_X_plan = x - W * 0.5f / mapv.map_zoom;
        env.os_Y_plan = y;
        env.os_Z_plan = z + H * 0.5f / mapv.map_zoom;
    }
    if (map_follow && mapv.map_zoom > 1.01f) {
        env.os_X_plan = flt[0].x - W * 0.5f / mapv.map_zoom;
        env.os_Z_plan = flt[0].z + H * 0.5f / mapv.map_zoom;
    }
    // Fully zoomed out, the map is pinned to the region's corner, whatever was panned or followed
    // before.
    if (mapv.map_zoom < 1.01f) {
        env.os_X_plan = ren.lox;
        env.os_Z_plan = ren.hiz;
    }
    mapv.map_zoom = fltlim(mapv.map_zoom, 1.0f, 10000.0f);
    // Copied last, so that mapv gets the view after every correction above.
    mapv.map_os_x = env.os_X_plan;
    mapv.map_os_z = env.os_Z_plan;
    mapv.map_scale = con.mtrtopix * mapv.map_zoom;
}

placement_field placement_field_at(int row, float win_dx, float win_dy)
{
    static const placement_field rows[3] = {{0, 3, 0, -85}, {1, 6, 0, -135}, {2, 5, 0, -185}};
    // The fields' last digits line up where the widest unit, 12 units past them, still ends 6
    // units inside the window.
    float unit = 0.0f;
    // All three units are measured whichever row is asked for, so that each row gets the same
    // right edge.
    for (const placement_field &r : rows) {
        char left[500], right[500], help[500];
        label0to12h(lng.text[r.text], left, right, help);
        unit = fltmax2(unit, str_dx(right));
    }
    placement_field f = rows[intlim(row, 0, 2)];
    // With win_dx 1000 and a widest unit of 30, three digits start at 922 and six at 892; both end
    // at 952, and the unit runs from 964 to 994.
    f.x = win_dx - 6.0f - unit - 12.0f - 10.0f * static_cast<float>(f.digits);
    f.y += win_dy;
    return f;
}

namespace {

void placement_inputs()
{
    const float dx = wnd.win_dx, dy = wnd.win_dy;
    const float limit = map_speed_limit_kts(set.start_h_MSL);
    const placement_field heading = placement_field_at(0, dx, dy), altitude = placement_field_at(1, dx, dy),
                          speed = placement_field_at(2, dx, dy);
    BTN_flt_range(heading.x, heading.y, &set.start_psi, heading.digits, 0, 0, 360, lng.text[heading.text]);
    // The settings are kept in metres and metres a second; the fields edit feet and knots,
    // converted back straight after.
    float ft = set.start_h_MSL * con.mtrstoft;
    BTN_flt(altitude.x, altitude.y, &ft, altitude.digits, 0, 0, lng.text[altitude.text]);
    set.start_h_MSL = ft * con.fttomtrs;
    float kts = set.start_V_msc * con.msctokts;
    BTN_flt_range(speed.x, speed.y, &kts, speed.digits, 0, 0, limit, lng.text[speed.text]);
    set.start_V_msc = kts * con.ktstomsc;
    // The translated text serves as a printf format, so it is used as one only after this check
    // and otherwise copied as it stands.
    const bool numbered = text_is_format(lng.text[626], "d");
    for (int i = 0; i < intlim(set.draw_aircrafts, 0, PLANE_SLOTS); ++i) {
        char label[500];
        if (i == 0) C_to_C(lng.text[530], label);
        else if (numbered) std::snprintf(label, sizeof label, lng.text[626], i);
        else C_to_C(lng.text[626], label);
        BTN_is_int(dx - 101, dy - 225 - 20.0f * i, &set.map_place_plane, i, label);
    }
}

bool ref_airport_listed()
{
    if (map_ref_apt < 0 || map_ref_apt >= static_cast<int>(vec_apt.size()) || !vec_apt[map_ref_apt].inreg) return false;
    // apt_lcl_max is the index of the last entry, not a count, hence <=.
    for (int k = 0; k <= apt_lcl_max && k < APT_LCL_SLOTS; ++k)
        if (apt_lcl_to_wrl[k] == map_ref_apt) return true;
    return false;
}

void runway_start(int kind, int rwy, int backwards)
{
    if (!airport_ok(map_ref_apt) || !vec_apt[map_ref_apt].inreg) return;
    // init_flt is given only the kind of start, so the airport and runway direction are stored
    // before the call.
    msc.loc_apt_wrl = map_ref_apt;
    msc.backwards = backwards;
    char payload[16];
    trai_payload(kind, map_ref_apt, rwy, backwards, payload);
    if (net.use_ip[9] && net.got_ip[9]) UDP_send("TRAI", 0, payload, 16, 9);
    init_flt(START_AT_AIRPORT, kind);
}

// A runway end's button lies between the window's left edge and the "short" button beside
// it. A helipad's end ("PAD Hto North") is wider than that room: it loses its "PAD " and then
// its last letters, whole characters at a time, and its centre moves to keep both edges clear.
float runway_button_fit(char *label, float short_x)
{
    // lo and hi bound the button's edges. With "short" 30 wide, hi is 91 - 25.5 = 65.5 and the
    // room is 63.5.
    const float pad = 21.0f, lo = 2.0f, hi = short_x - (str_dx("short") + pad) * 0.5f, centre = 36.0f;
    const float room = hi - lo;
    if (str_dx(label) + pad > room && (std::strncmp(label, "PAD ", 4) == 0 || std::strncmp(label, "RWY ", 4) == 0))
        std::memmove(label, label + 4, std::strlen(label + 4) + 1);
    for (std::size_t n = std::strlen(label); n > 0 && str_dx(label) + pad > room;) {
        do --n;
        while (n > 0 && (static_cast<unsigned char>(label[n]) & 0xC0) == 0x80);
        label[n] = 0;
    }
    const float half = (str_dx(label) + pad) * 0.5f;
    // With hi at 65.5, a label 40 wide has a half width of 30.5, so its centre may lie from 32.5
    // to 35 and the usual 36 becomes 35.
    return fltlim(centre, lo + half, hi - half);
}

void instructor_panel()
{
    const float y = mapv.map_bound_y2 - 6;
    BTN_enterstring(17, y, map_ref_id, 5, 0, "reference field");
    // The columns' heads in a band of their own, clear of the field's box above and of the
    // first row of buttons below.
    OGL_string(45, 12, y - 24, "TAKEOFF   FINAL APPROACH", 9999.0f, 103);
    for (int k = 0; k < 4 && map_ref_id[k]; ++k) xchr_to_upper(&map_ref_id[k]);
    // The lookup waits for clk.puff1 instead of running every frame; until then map_ref_apt still
    // belongs to the id looked up before.
    if (clk.puff1) get_index_from_id(map_ref_id, 1, &map_ref_apt, flt[0].lat, flt[0].lon);
    if (ref_airport_listed() && !vec_apt[map_ref_apt].rwy.empty()) {
        // The approach profile takes its airport from plt_apt_wrl, so this makes it show the
        // reference field.
        msc.plt_apt_wrl = map_ref_apt;
        float ry = y - 40;
        for (int r = 0; r < static_cast<int>(vec_apt[map_ref_apt].rwy.size()); ++r) {
            if (vec_apt[map_ref_apt].rwy[r].numstr[0] == 'x') continue;
            char ends[2][500], label[2][500];
            get_rway_strings(map_ref_apt, r, ends[0], ends[1]);
            for (int e = 0; e < 2; ++e) {
                runway_label(ends[e], label[e]);
                char shrt[500], lng[500];
                C_to_C("short", shrt);
                C_to_C("long", lng);
                const float at = runway_button_fit(label[e], 91.0f);
                if (BTN_action(at, ry, 0, 1, label[e])) runway_start(START_ON_RUNWAY, r, e);
                if (BTN_action(91, ry, 0, 1, shrt)) runway_start(START_ON_FINAL_3NM, r, e);
                if (BTN_action(136, ry, 0, 1, lng)) runway_start(START_ON_FINAL_10NM, r, e);
                ry -= 25;
            }
        }
    }
    static const int commands[8][2] = {{573, CMD_NET_DATA},     {574, CMD_OPEN_AIRCRAFT}, {575, CMD_OPEN_SITUATION},
                                       {576, CMD_SELECT_AIRPORT}, {577, CMD_DATE_TIME},     {578, CMD_WEATHER},
                                       {580, CMD_WEAPONS},        {581, CMD_FAILURES}};
    // Eight buttons 20 apart end at 98, leaving 78, 58, 38 and 18 for the buttons below the loop.
    float cy = 238;
    for (const auto &c : commands) {
        if (BTN_action(79, cy, 0, 1, lng.text[c[0]])) APPLICATION_handlemenu(c[1]);
        cy -= 20;
    }
    if (BTN_action(79, cy, prg.paused, 0, lng.text[585])) APPLICATION_handlekey(2, set.key_map[KEY_CMD_PAUSE]);
    cy -= 20;
    if (BTN_action(79, cy, 0, 0, lng.text[586])) APPLICATION_handlemenu(CMD_CLEAR_REPLAY);
    cy -= 20;
    if (BTN_action(79, cy, 0, 0, lng.text[587])) {
        // The other machine is told before this program starts to quit itself.
        if (net.use_ip[9] && net.got_ip[9]) UDP_send("KSTV", 0, "quit           ", 15, 9);
        APPLICATION_handlemenu(CMD_QUIT);
    }
    cy -= 20;
    if (prg.is_corvelle && BTN_action(79, cy, 0, 1, "Lower Platform")) {
        const std::int32_t v[3] = {-990, 0, -999};
        char payload[12];
        std::memcpy(payload, v, 12);
        UDP_send("CRVL", 0, payload, 12, 11);
    }
}

void frequencies()
{
    if (!airport_ok(msc.plt_apt_wrl)) return;
    const vec_apt_struct &a = vec_apt[msc.plt_apt_wrl];
    const float x2 = mapv.map_bound_x2, y2 = mapv.map_bound_y2;
    const map_gload_palette dim;
    OGL_grayrect(x2 - 141, y2 - 75, x2, y2, 0.5f);
    const int freq[7] = {a.int_AWOS, a.int_unicom, a.int_clearance, a.int_ground, a.int_tower, a.int_approach,
                         a.int_departure};
    const char *name[7] = {a.str_AWOS, a.str_unicom, a.str_clearance, a.str_ground, a.str_tower, a.str_approach,
                           a.str_departure};
    for (int k = 0; k < 7; ++k) {
        const float y = y2 - 10.0f * (k + 1);
        // Frequencies are stored in hundredths: 12345 is drawn as 123.45. Without one, only the
        // name appears.
        if (freq[k] >= 1) map_draw.number(48, x2 - 136, y, float(freq[k]) * 0.01f, 5, 2, 0, 105);
        char text[41];
        std::memcpy(text, name[k], 40);
        // The copy may fill all 40 characters without a closing zero, so one is added.
        text[40] = 0;
        map_draw.string(48, x2 - 100, y, text, 9999.0f, 105);
    }
}

// 1 when the click placed the user's aircraft (the window is closed then).
int click_placement()
{
    if (!inp.mouse_clicked || !map_click_inside(inp.mx, inp.my) || !region_loaded()) return 0;
    float x, z;
    map_click_point(inp.mx, inp.my, &x, &z);
    float el;
    // Only the position comes from the click; el is dropped, and height, heading and speed come
    // from the input fields.
    latlonel_with_xyz(&set.start_lat, &set.start_lon, &el, x, 0.0, z);
    if (net.use_ip[9]) {
        char text[44];
        // The text is built from set.start_lat and start_lon, so it must follow the conversion
        // above.
        const int n = map_placement_text(text);
        UDP_send("KSTV", set.map_place_plane, text, n, 9);
    }
    const int slot = map_place_slot();
    if (slot == 0) {
        init_flt(START_AT_POSITION, 0);
        wnd.top_win = SIM_WIN_MAP;
        map_startwind(WIN_MAIN, "from map-click");
        return 1;
    }
    float px, py, pz;
    xyz_with_latlonel(&px, &py, &pz, set.start_lat, set.start_lon, set.start_h_MSL);
    // The other aircraft are moved in place and the window stays open, so several can be set one
    // after another.
    init_plane_slot(slot, 0.0f, set.start_psi, 0.0f, px, py, pz, set.start_V_msc);
    return 0;
}

void approach_profile()
{
    // The profile borrows the map's bounds, so it must come after the map is drawn and its clicks
    // are handled.
    mapv.map_bound_y1 = 15;
    mapv.map_bound_y2 = 15 + 200 - 10;
    const float x1 = mapv.map_bound_x1, y1 = mapv.map_bound_y1, x2 = mapv.map_bound_x2, y2 = mapv.map_bound_y2;
    float h = 0.0f;
    const int r = approach_runway(msc.plt_apt_wrl, flt[0].psi, &h);
    // Leaving before the scissors are set means there is nothing to end.
    if (r < 0) return;
    const map_gload_palette dim;
    OGL_scissors(x1, y1, x2 - x1, y2 - y1);
    const vec_apt_struct &a = vec_apt[msc.plt_apt_wrl];
    const vec_rwy_struct &rw = a.rwy[r];
    float ax, ay, az;
    xyz_with_latlonel(&ax, &ay, &az, rw.lat, rw.lon, a.h);
    const float sh = std::sin(h * DEG), ch = std::cos(h * DEG);
    // From the runway's middle back against the landing direction to 900 ft past its near end: for
    // 9000 ft of length that is 4500 - 900 = 3600 ft.
    const float d = rw.len * 0.5f - 900.0f * con.fttomtrs;
    ax -= sh * d;
    az += ch * d;
    const float sign = profile_side(h);
    const float scale = profile_scale(x1, x2);
    const float xa = sign > 0.0f ? x1 + 15 : x2 - 15;
    const float x0 = xa - env.os_X_gs * scale;
    // The 3 degree glide path, its height enlarged six times like the tracks and height lines.
    map_draw.line(48, 1.0f, x0, y1, x0 + sign * 1000.0f, y1 + std::sin(3.0f * DEG) * 1000.0f * 6.0f);
    const int step = profile_height_step(scale);
    for (int v = step;; v += step) {
        const float y = y1 + float(v) * con.fttomtrs * 6.0f * scale;
        // The test is negated so that a y that is not a number ends the loop too, and the height
        // cap ends it when the scale is too small to reach the top.
        if (!(y < y2) || v > 1000000) break;
        const int digits = v >= 10000 ? 5 : v >= 1000 ? 4 : 3;
        // Each missing digit shifts the number 5 units right, so the last digits line up.
        map_draw.number(48, x1 + 3 + float(5 - digits) * 5, y - 3, float(v), digits, 0, 0, 105);
        map_draw.string(48, x1 + 33, y - 3, "AGL", 9999.0f, 105);
        map_draw.line(48, 1.0f, x1 + 51, y, x2, y);
    }
    for (int j = 0; j < REPLAY_RING_SIZE; ++j) {
        const float *p = replay_ring[j].pln_loc;
        // The distance before the touchdown point along the landing direction: on heading 90, an
        // aircraft 5000 m to the west gives 5000 m times the scale. It turns negative once past
        // the point.
        const float along = ((ax - p[0]) * sh - (az - p[2]) * ch) * scale;
        plot_track_segment(j == 0, x0 + sign * along, (p[1] - ay) * 6.0f * scale + y1, j, 1);
    }
    OGL_scissors_end();
}

}  // namespace

void map_window(int key)
{
    if (key != -999) {
        map_window_last = key;
        ++map_window_calls;
    }
    const int win = wnd.top_win;
    // Room for the instructor's buttons on the left and for the approach profile below.
    const float xo = win == SIM_WIN_INSTRUCTOR_MAP ? 148.0f : 0.0f,
                yo = (win == SIM_WIN_INSTRUCTOR_MAP || win == SIM_WIN_AIRPORT_MAP) ? 210.0f : 0.0f;
    mapv.map_bound_x1 = 15 + xo;
    mapv.map_bound_y1 = 15 + yo;
    mapv.map_bound_x2 = wnd.win_dx - MAP_RIGHT_COLUMN;
    mapv.map_bound_y2 = wnd.win_dy - 67;
    if (key != -999) {
        // A key only moves the view; the window draws and takes clicks in its frame.
        map_view_control(key, -999.0f, -999.0f, 1.0f);
        return;
    }

    const float frame_dx = mapv.map_bound_x2 - mapv.map_bound_x1 + 10;
    BTN_fillwin_under(1, 1, 15, mapv.map_bound_x1 - 5, mapv.map_bound_y1 - 5, frame_dx, (wnd.win_dy - 82 - yo) + 10);
    if (yo > 0) BTN_frame2(15, 10 + xo, 10, frame_dx, 200, "");
    for (int i = 0; i < 6; ++i) BTN_tab(i, 0, &set.mapW_tab, lng.text[800 + i]);
    placement_inputs();
    if (win == SIM_WIN_INSTRUCTOR_MAP) instructor_panel();

    float d_map = -999.0f, d_prof = -999.0f, f = 1.0f;
    BTN_translate(wnd.win_dx - 58, yo + 85, &d_map, &f);
    // Both button groups share f, so the zoom of either one changes the map.
    if (yo > 0) BTN_translate(wnd.win_dx - 58, 85, &d_prof, &f);
    if (BTN_action(wnd.win_dx - 60, yo + 18, map_follow, 0, lng.text[588])) map_follow = !map_follow;
    if (yo > 0 && BTN_action(wnd.win_dx - 60, 18, map_follow, 0, lng.text[588])) map_follow = !map_follow;
    map_view_control(-999, d_map, d_prof, f);

    if (region_loaded()) plot_local_map(0);
    if (win == SIM_WIN_AIRPORT_MAP) frequencies();
    // The user's aircraft was placed and this window is closed, so nothing more is drawn for it.
    if (click_placement()) return;
    if (yo > 0 && region_loaded()) approach_profile();
    BTN_zap_boxes(0);
}

// ---- 3-D terrain window ----------------------------------------------------------------------

void map3d_step()
{
    // After ten seconds without a view key, a new random direction is picked at the next
    // clk.puff01, from 5 degrees of elevation upwards.
    if (clk.puff01 && view_key_time + 10.0f < clk.elapsed_time) {
        ren.circ_the_rad = (5.0f + kv_rand_unit(25.0f)) * DEG;
        ren.circ_psi_rad = kv_rand_unit(360.0f) * DEG;
        map3d_zoom = 1.0f;
    }
    map3d_camera &c = map3d_cam;
    const float p = clk.prd;
    // A damped spring towards the target. The rate update subtracts the rate once more, so the
    // damping is 6 in all against a pull of 10, and the camera swings slightly past before it
    // settles. Wrapping the difference makes it turn the shorter way.
    const float a_the = 10.0f * fltwrap(ren.circ_the_rad - c.the, -PI, PI) - 5.0f * c.the_rate;
    const float a_psi = 10.0f * fltwrap(ren.circ_psi_rad - c.psi, -PI, PI) - 5.0f * c.psi_rate;
    const float a_dist = 10.0f * (map3d_zoom - c.dist) - 5.0f * c.dist_rate;
    c.the_rate += (a_the - c.the_rate) * p;
    c.psi_rate += (a_psi - c.psi_rate) * p;
    c.dist_rate += (a_dist - c.dist_rate) * p;
    c.the = fltwrap(c.the + c.the_rate * p, -PI * 0.5f, PI * 0.5f);
    c.psi = fltwrap(c.psi + c.psi_rate * p, 0.0f, 2.0f * PI);
    c.dist += c.dist_rate * p;
}

void terrain_3d_window()
{
    BTN_fillwin(1, 15);
    map3d_step();
    terrain_3d_picture(map3d_cam.the, map3d_cam.psi, map3d_cam.dist);
    BTN_zap_boxes(0);
}

// ---- Globe window ----------------------------------------------------------------------------

void globe_ease()
{
    // The flags outlive the window, so the random first view is drawn once a run and later
    // openings carry on from the last one.
    static bool psi_set = false, the_set = false;
    if (!psi_set) globe_psi = kv_rand_unit(360.0f) - 180.0f, psi_set = true;
    if (!the_set) globe_the = kv_rand_unit(180.0f) - 90.0f, the_set = true;
    const float p = clk.prd;
    const float want_psi = ren.circ_psi_rad / DEG, want_the = ren.circ_the_rad / DEG;
    // Each frame covers a share of the remaining angle: at 0.05 s a fifth of it. Longitude takes
    // the shorter way round, while latitude below is limited at the poles.
    globe_psi = fltwrap(globe_psi + fltwrap(want_psi - globe_psi, -180.0f, 180.0f) * p * 4.0f, -180.0f, 180.0f);
    globe_the = fltlim(globe_the + fltlim(want_the - globe_the, -90.0f, 90.0f) * p * 4.0f, -90.0f, 90.0f);
}

void globe_mouse(float *lat, float *lon)
{
    // The window's width spans 180 degrees: at 800 wide, a mouse at 600 gives 45, and the middle
    // gives 0.
    const float u = wnd.win_dx != 0.0f ? fltlim(-90.0f + 180.0f * inp.mx / wnd.win_dx, -90.0f, 90.0f) : 0.0f;
    *lon = fltwrap(u - globe_psi - 90.0f, -180.0f, 180.0f);
    // The top 20 units are left out, as in the click test of globe_window.
    const float hgt = wnd.win_dy - 20.0f;
    const float v = hgt != 0.0f ? fltlim(-90.0f + 180.0f * inp.my / hgt, -90.0f, 90.0f) : 0.0f;
    *lat = fltlim(globe_the + v, -90.0f, 90.0f);
}

void globe_click(float lat, float lon)
{
    float best = 9.9e9f;
    int found = -1;
    for (int a = 0; a < static_cast<int>(vec_apt.size()); ++a) {
        if (vec_apt[a].rwy.empty()) continue;  // nowhere on it to start
        const float dl = vec_apt[a].rwy[0].lon - lon, dp = vec_apt[a].rwy[0].lat - lat;
        const float d = std::sqrt(dl * dl + dp * dp);
        if (d < best) best = d, found = a;
    }
    if (found >= 0) msc.loc_apt_wrl = found;
    const int P = planet();
    // Half the diagonal of a region: for 3 by 4 degrees it is 2.5. An airport nearer than that is
    // selected; otherwise the click chooses a region to start over.
    const float half_diag =
        0.5f * std::sqrt(float(lat_secs[P] * lat_secs[P] + lon_secs[P] * lon_secs[P]));
    if (found >= 0 && best < half_diag) {
        map_startwind(WIN_MAIN, "select airport");
        return;
    }
    // Rounding to whole steps from the planet's origin puts the start within half a degree of the
    // click each way.
    env.lat_sou = intround(lat - region_origin_lat_os[P]);
    env.lon_wes = intround(lon - region_origin_lon_os[P]);
    set.start_lat = env.lat_sou + region_origin_lat_os[P];
    set.start_lon = env.lon_wes + region_origin_lon_os[P];
    set.start_h_MSL = 30000.0f * con.fttomtrs;
    set.start_psi = 0.0f;
    // Four times the estimated stall speed, raised where the surface air is thinner than 1.225: a
    // quarter of that density doubles it. A density of 0 or less counts as 1.225 and avoids the
    // division by zero.
    set.start_V_msc = std::sqrt(1.225f / (con.sl_r_met > 0.0f ? con.sl_r_met : 1.225f)) * pln[0].est_Vs_msc * 4.0f;
    map_startwind(WIN_MAIN, "planet region");
}

void globe_window()
{
    BTN_fillwin(1, 15);
    globe_ease();
    float lat, lon;
    globe_mouse(&lat, &lon);
    globe_picture(globe_psi, globe_the, map3d_zoom, lat, lon);
    if (inp.mouse_clicked && fltbox(inp.mx, inp.my, 0.0f, 0.0f, wnd.win_dx, wnd.win_dy - 20.0f)) {
        globe_click(lat, lon);
        return;
    }
    BTN_zap_boxes(0);
}
