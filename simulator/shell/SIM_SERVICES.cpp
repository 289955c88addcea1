// The one place that wires the subsystems' upward calls: each lower subsystem asks for
// what it needs of a higher one through its own table, filled here at start-up. An entry
// stays null until the service it names has landed.
#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "LINKS.H"
#include "PANEL.H"
#include "PILOT_IO.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "SHELL.H"

void SIM_install_services()
{
    scn_services = scenery_services{};

    fm_services = flight_model_services{};

    pio_services = pilot_io_services{};
    pio_services.handlemenu = APPLICATION_handlemenu;

    ren_services = rendering_services{};
    ren_services.plugin_draw_hook = plugin_draw_hook;

    pnl_services = panel_services{};
    pnl_services.handlemenu = APPLICATION_handlemenu;
    pnl_services.handlekey = APPLICATION_handlekey;

    lnk_services = links_services{};
    lnk_services.handlemenu = APPLICATION_handlemenu;
}
