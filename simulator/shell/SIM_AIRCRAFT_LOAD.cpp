// An aircraft into a plane slot in the simulator: the flight model builds it (load_plane, no
// display needed), then the drawing, the panel and the sound take their parts and the
// plug-ins hear of it. The one place that puts those steps in order.
#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "HL_WINDOWS.H"
#include "LINKS.H"
#include "PANEL.H"
#include "PILOT_IO.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "HL_GRAPH.H"

void aircraft_presentation(int p)
{
    aircraft_textures(p);
    if (p == 0) {
        cockpit_setup(p);
        cockpit_sounds(p);
    }
    plugin_event_hook(3, p);
}

int load_aircraft(int p)
{
    // Shown at the end, once the slot holds its aircraft: a notice's window opening amid the
    // load would load the traffic meanwhile, over this load's airfoils.
    alert_hold_scope hold;
    bool built = false;
    const int read = load_plane(p, &built);
    if (built) aircraft_presentation(p);
    return read;
}

void sim_language_setup(int reload)
{
    sim_setupforlang(reload);
    // The reload put the default aircraft into slot 0 (or ended the program).
    if (reload) aircraft_presentation(0);
}

void texture_resolution_changed()
{
    // The aircraft's textures follow the new resolution: every slot flown is loaded again
    // and the flight set up anew, from the flying window.
    const int planes = plugin_planes_to_handle_hook(set.draw_aircrafts, 0);
    for (int p = 0; p < planes && p < PLANE_SLOTS; ++p) load_aircraft(p);
    if (wnd.top_win != WIN_MAIN)
        VEZEZU_startwind(WIN_MAIN, "so we initflt to window 0 as needed for flying, notinit with a subwindow up, "
                            "which would set our background and stuff up for the in-cockpit view with a "
                            "sub-window still in place!");
    shift_scenery(1);
    init_flt(START_AT_AIRPORT, airport_start_for_aircraft(START_ON_RUNWAY));
}
