// Stand-ins for the panel's services that have not landed yet, one block per module.
// Whoever lands a module deletes its block here: a service left without its real code
// then fails the link. Each instrument family's stand-in draws the labelled empty box of
// its slot (outline, type code, family name); what a key or device asks of a family, and the
// instance the pass hands a per-engine family (a = -1 for the draw pass), is told to
// panel_standin_hook.
#include "PANEL.H"
#include "PANEL_PRIVATE.H"

// ---- What the keyed calls of the families below were asked (null: nothing kept).
void (*panel_standin_hook)(const char *what, int a, int b) = nullptr;
namespace {
void tell(const char *what, int a, int b)
{
    if (panel_standin_hook) panel_standin_hook(what, a, b);
}
}  // namespace

// ---- Switches and buttons.
void panel_switches(int code, int index)
{
    if (code == -1) panel_standin_box("switches");
    tell("switches", code, index);
}

// ---- Knobs.
void panel_knobs() { panel_standin_box("knobs"); }

// ---- Levers.
void panel_levers(int instance, float)
{
    panel_standin_box("levers");
    tell("levers", -1, instance);
}

// ---- Flap lever.
void panel_flap_lever() { panel_standin_box("flap lever"); }

// ---- Trim.
void panel_trim(int command, int rate_flag)
{
    if (command == -1) panel_standin_box("trim");
    else tell("trim", command, rate_flag);
}

// ---- Airspeed.
void panel_asi() { panel_standin_box("airspeed"); }

// ---- Angle of attack.
void panel_aoa() { panel_standin_box("angle of attack"); }

// ---- Attitude.
void panel_attitude() { panel_standin_box("attitude"); }

// ---- Altimeter.
void panel_altimeter() { panel_standin_box("altimeter"); }

// ---- Compass.
void panel_compass() { panel_standin_box("compass"); }

// ---- HSI.
void panel_hsi() { panel_standin_box("HSI"); }

// ---- Vertical speed.
void panel_vvi() { panel_standin_box("VVI"); }

// ---- VOR course deviation.
void panel_vor_cdi(int) { panel_standin_box("CDI"); }

// ---- ADF and RMI.
void panel_adf_rmi() { panel_standin_box("ADF and RMI"); }

// ---- Annunciators.
void panel_annunciators(int engine)
{
    panel_standin_box("annunciators");
    tell("annunciators", -1, engine);
}

// ---- EFIS elements.
void panel_efis_elements() { panel_standin_box("EFIS"); }

// ---- Moving map and its mode buttons.
void panel_moving_map() { panel_standin_box("moving map"); }
void panel_map_mode() { panel_standin_box("map mode"); }

// ---- Audio panel.
void panel_audio_select() { panel_standin_box("audio panel"); }

// ---- Radio heads.
void panel_radio_heads(int, int, int, int, int) { panel_standin_box("radios"); }

// ---- GPS.
void panel_gps(int command)
{
    if (command == 0) panel_standin_box("GPS");
    else tell("gps", command, 0);
}

// ---- DME.
void panel_dme() { panel_standin_box("DME"); }

// ---- Transponder.
void panel_transponder(int click)
{
    if (click == 0) panel_standin_box("transponder");
    else tell("transponder", click, 0);
}

// ---- Autopilot.
void panel_autopilot() { panel_standin_box("autopilot"); }

// ---- FMS.
void panel_fms() { panel_standin_box("FMS"); }

// ---- Instrument 3-D views.
void panel_3d_view(int instance)
{
    panel_standin_box("3-D view");
    tell("3-D view", -1, instance);
}

// ---- Space-vehicle displays.
void panel_orbiter_pfd() { panel_standin_box("space PFD"); }
void panel_orbiter_hsd() { panel_standin_box("space HSD"); }
void panel_orbiter_vsd() { panel_standin_box("space VSD"); }

// ---- Head-up display: draws nothing (the scene pass's entries stay null until it lands).
void draw_hud_3d(int) {}
void draw_hud_2d(float, float, float, float, int) {}
