// The simulator's window table: the title and size of each of its windows, and what
// happens when particular windows close or open.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "HL_MATH_FUN.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "LINKS.H"
#include "PANEL.H"
#include "PILOT_IO.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "SIM_MAPS.H"
#include "HL_GRAPH.H"
#include "HL_MENUS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IO_PRF.H"

namespace {

struct window_row {
    int title;   // language text; -1 from the map extent
    int dx, dy;  // layout units; 0 sized from the map's extent
};
// The simulator's window ids in order (HL_GRAPH.H); the flight's row is unused.
const window_row window_table[SIM_WINDOWS] = {
    {0, 0, 0},       {350, 700, 450},  {351, 631, 328}, {353, 1024, 758}, {354, 1000, 754},
    {352, 620, 306}, {355, 840, 766},  {356, 700, 500}, {358, 1002, 766}, {357, 572, 268},
    {359, 922, 650}, {360, 1009, 756}, {361, 374, 452}, {362, 977, 766},  {363, 810, 410},
    {364, 0, 0},     {365, 1020, 760}, {366, 1020, 750}, {364, 0, 0},     {367, 1020, 762},
    {368, 831, 636}, {371, 835, 674},  {630, 600, 426}, {-1, 0, 0},       {369, 590, 356},
};

bool airport_index_ok(int apt) { return apt >= 0 && apt < static_cast<int>(vec_apt.size()); }

// The selected airport's first runway, or null when there is none to go to.
const vec_rwy_struct *selected_runway()
{
    if (!airport_index_ok(msc.loc_apt_wrl)) return nullptr;
    const vec_apt_struct &a = vec_apt[msc.loc_apt_wrl];
    return a.rwy.empty() ? nullptr : &a.rwy[0];
}

void go_to_selected_airport()
{
    const vec_rwy_struct *rwy = selected_runway();
    if (!rwy) return;  // no airport to go to: as if the choice was cancelled
    const int pl = prg.planet == 1 ? 1 : 0;
    flt[0].lat = rwy->lat;
    flt[0].lon = rwy->lon;
    env.lat_sou = intround(rwy->lat - region_origin_lat_os[pl]);
    env.lon_wes = intround(rwy->lon - region_origin_lon_os[pl]);
    if (net.use_ip[9]) {
        char text[40];
        C_plus_C("apt placement  ", vec_apt[msc.loc_apt_wrl].id, text);
        UDP_send("KSTV", 0, text, static_cast<int>(std::strlen(text)), 9);
    }
    shift_scenery(1);
    init_flt(START_AT_AIRPORT, set.startup_on_ramp ? START_AT_RAMP : START_ON_RUNWAY);
}

// Leaving the flight-service window files the flight plan: to the airport of that
// identifier nearest the aircraft, or to none (the controller then says so).
void file_flight_plan()
{
    int apt = -1;
    float best = 0.0f;
    for (int a = 0; a < static_cast<int>(vec_apt.size()); ++a) {
        if (!atc_fp_dest[0] || std::strncmp(vec_apt[a].id, atc_fp_dest, sizeof atc_fp_dest) != 0) continue;
        const vec_apt_struct &p = vec_apt[a];
        const float d = p.rwy.empty() ? 1e9f : std::hypot(p.rwy[0].lat - flt[0].lat, p.rwy[0].lon - flt[0].lon);
        if (apt < 0 || d < best) {
            apt = a;
            best = d;
        }
    }
    atc_file_flight_plan(apt);
}

int map_size(float extent, int margin, int top)
{
    const float v = con.mtrtopix * extent + 15.0f + static_cast<float>(margin);
    const int even = 2 * intround(fltlim(v, 0.0f, static_cast<float>(top)) / 2.0f);
    return intlim(even, 0, top);
}

}  // namespace

void SIM_window_size(int win, float *dx, float *dy)
{
    // The screen's size, never less than the layout: a window smaller than the layout shows all
    // of it scaled down, and the flight's screen drawn smaller would move the panel's
    // instruments off the panel picture, which always fills the layout.
    *dx = static_cast<float>(intmax2(dsp.x_res_now, 1024));
    *dy = static_cast<float>(intmax2(dsp.y_res_now, 768));
    if (win <= WIN_MAIN || win >= SIM_WINDOWS) return;
    const window_row &r = window_table[win];
    if (r.dx > 0) {
        *dx = static_cast<float>(r.dx);
        *dy = static_cast<float>(r.dy);
    } else {
        *dx = static_cast<float>(map_size(ren.hix - ren.lox, static_cast<int>(MAP_RIGHT_COLUMN), 1024));
        *dy = static_cast<float>(map_size(ren.hiz - ren.loz, 67, 768));
    }
}

void SIM_window_title(int win, char *out, int size)
{
    out[0] = 0;
    if (win <= WIN_MAIN || win >= SIM_WINDOWS) return;
    const int title = window_table[win].title;
    if (title >= 0) {
        C_to_C(lng.text[title], out, static_cast<std::size_t>(size));
        return;
    }
    if (!airport_index_ok(msc.plt_apt_wrl)) return;
    const vec_apt_struct &a = vec_apt[msc.plt_apt_wrl];
    char name[41], id[6];
    std::memcpy(name, a.name, 40);
    name[40] = 0;
    std::memcpy(id, a.id, 5);
    id[5] = 0;
    std::snprintf(out, static_cast<std::size_t>(size), "%s (%s) elev %d ft.", name, id,
                  static_cast<int>(a.h * con.mtrstoft));
}

void SIM_startwind(int win, const char *why)
{
    const char *tag = why ? why : "";
    const int leaving = wnd.top_win;
    ren.zoom_act = ren.zoom_req = 1.0f;
    // An instructor station drives the map: the flight is watched from the instructor's map.
    if (net.use_ip[9] && win == WIN_MAIN && leaving != SIM_WIN_INSTRUCTOR_MAP) win = SIM_WIN_INSTRUCTOR_MAP;

    if (win != WIN_ALERT) {
        if (leaving == SIM_WIN_NET_DATA) reset_data_io();
        if (std::strcmp(tag, "select airport") == 0) go_to_selected_airport();
        if (win == WIN_MAIN && leaving == SIM_WIN_GLOBE && std::strcmp(tag, "planet region") == 0) {
            shift_scenery(1);
            init_flt(START_AT_POSITION, 0);
        }
        const int n = intlim(plugin_planes_to_handle_hook(set.draw_aircrafts, 1), 0, PLANE_SLOTS);
        for (int p = 1; p < n; ++p)
            if (!pln[p].name[0]) load_traffic_plane(p);
        if (win == SIM_WIN_JOYSTICK && set.joyW_tab == 1) {
            for (float &v : msc.PFC_dat_min) v = 9999.9f;
            for (float &v : msc.PFC_dat_max) v = -9999.9f;
        }
        if (leaving == SIM_WIN_FLIGHT_SERVICE && win != SIM_WIN_FLIGHT_SERVICE) file_flight_plan();
        if (leaving == SIM_WIN_JOYSTICK && win != SIM_WIN_JOYSTICK)
            for (int a : dvc.joy_AXIS_use)
                if (a == JOY_AXIS_YAW) set.auto_coordinate_helos = 0;
    }

    if (is_platform_window(win) || win == WIN_START) {
        VEZEZU_startwind_platform(win, tag);
        return;
    }
    float dx, dy;
    SIM_window_size(win, &dx, &dy);
    char title[500];
    SIM_window_title(win, title, sizeof title);
    VEZEZU_window_open(win, dx, dy, title);
    // The airport windows open with their search field taking the keys.
    if (win == SIM_WIN_AIRPORT || win == SIM_WIN_QUICK_FLIGHT) mnu.entry_field = 0;
    if (win == WIN_MAIN) {
        panel_view_background();
        VEZEZU_update_back_texes();
    }
    else VEZEZU_window_background(win, nullptr);
}
