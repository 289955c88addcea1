// The open window's handler, one row per window number: the per-frame update runs the row
// of wnd.top_win.
#include "SHELL.H"
#include "SIM_NET_WINDOWS.H"

namespace {

void map_frame() { map_window(-999); }

// The simulator's window ids in order (HL_GRAPH.H), from the flight on.
const sim_window_fn window_handlers[SIM_WINDOWS] = {
    nullptr,               // 0 the flight
    credits_window,        // 1 credits
    airport_window,        // 2 airport
    net_data_window,       // 3 network and data output
    joystick_window,       // 4 joystick
    sound_window,          // 5 sound
    rendering_window,      // 6 rendering and language
    movie_window,          // 7 movie
    weather_window,        // 8 weather
    date_time_window,      // 9 date and time
    weapons_window,        // 10 weight, fuel and weapons
    failures_window,       // 11 failures
    options_window,        // 12 options
    quick_flight_window,   // 13 quick flight
    special_acf_window,    // 14 special aircraft
    map_frame,             // 15 map
    terrain_3d_window,     // 16 3-D terrain
    globe_window,          // 17 globe
    map_frame,             // 18 instructor's map
    data_graph_window,     // 19 data graph
    logbook_window,        // 20 logbook
    text_pages_window,     // 21 text pages
    planet_consts_window,  // 22 planet constants
    map_frame,             // 23 airport map
    flight_service_window, // 24 flight service
};

}  // namespace

sim_window_fn sim_window_row(int win)
{
    return win >= WIN_MAIN && win < SIM_WINDOWS ? window_handlers[win] : nullptr;
}

void sim_window_frame(int win)
{
    if (win <= WIN_MAIN || win >= SIM_WINDOWS) return;
    if (const sim_window_fn f = window_handlers[win]) f();
}
