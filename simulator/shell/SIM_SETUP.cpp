// The simulator's own start-up, after the platform is up: each step is announced on the
// start screen before it runs, and the first window opens at the end.
#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_REPORT.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"
#include "LINKS.H"
#include "PILOT_IO.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "HL_PLANET.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"

void (*setup_step_hook)(const char *step) = nullptr;

namespace {
void announce(const char *step)
{
    VEZEZU_showinit(step);
    if (setup_step_hook) setup_step_hook(step);
}
}  // namespace

void SIM_own_setup()
{
    announce("Will init gen.");
    sim_init();
    announce("Will handle general prefs.");
    handle_prefs(0, PRF_READ, gen_path);
    announce("Will handle pilot prefs.");
    handle_prefs(2, PRF_READ, pil_path);
    // The navigation data are read on workers while the textures and aircraft load.
    planet_read_ahead();
    announce("Will load textures.");
    load_world_textures();
    announce("Will load your plane.");
    load_aircraft(0);
    // The plug-ins may take some planes over; they are asked again after every plane.
    for (int i = 1; i < intlim(plugin_planes_to_handle_hook(set.draw_aircrafts, 1), 1, PLANE_SLOTS); ++i) load_traffic_plane(i);
    announce("Will read nav data.");
    go_to_planet(-1, 1);
    announce("Will read logbook.");
    logbook_read();
    announce("Will init joy.");
    init_joystick();
    joy_default_axes();
    announce("Will init hardware out.");
    HARDWARE_init();
    announce("Will init flight 0.");
    if (!set.startup_on_ramp) init_flt(START_AT_AIRPORT, airport_start_for_aircraft(START_ON_RUNWAY));
    announce("Will init flight 0.");
    if (set.startup_on_ramp) init_flt(START_AT_AIRPORT, airport_start_for_aircraft(START_AT_RAMP));

    char metar[500];
    C_plus_C(app_path, "metar.rwx", metar);
    atm.has_realwxr = IO_can_read(metar) ? 1 : 0;
    if (dvc.eq_FLradios) {
        nav.Nfreq[0] = nav.Nfreq[1] = 11170;
        nav.Nfreq[2] = 210;
        nav.Cfreq[0] = nav.Cfreq[1] = 12100;
    }
    // The first run shows the notice once and leaves the marker behind.
    if (!handle_prefs(3, PRF_READ, eul_path)) {
        report_alert(0, "Welcome to Vantrel.",
                     "Vantrel is a simulation for enjoyment and practice, not a tool for real flight.",
                     "It comes with no warranty: its makers are not liable for any use made of it.",
                     "This notice is shown once.", ALERT_NOTICE);
        handle_prefs(3, PRF_WRITE, eul_path);
    }
    // After the welcome, which a newcomer meets first; the general preferences say whether it
    // was told before.
    sim_no_sound_notice();
    bool peers = prg.is_corvelle != 0;
    for (int s = 0; s <= 12; ++s) peers = peers || net.use_ip[s];
    if (peers) UDP_init();
    if (prg.start_qfl) wnd.top_win = SIM_WIN_QUICK_FLIGHT;
    // From the start screen the flight itself opens.
    if (setup_step_hook) setup_step_hook("ready to go");
    VEZEZU_startwind(wnd.top_win == WIN_START ? WIN_MAIN : wnd.top_win, "ready to go");
}
