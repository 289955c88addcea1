// What the settings windows call beyond the shell, in one table that tests may replace.
#include "HL_MAP_PLOT.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "LINKS.H"
#include "PANEL.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "SIM_SETTINGS.H"
#include "HL_CLOCK.H"

settings_calls settings_calls_default()
{
    settings_calls c{};
    c.plugin_event = [](int e, int, int, int param, int) { return plugin_event_hook(e, param); };
    c.reset_block = reset_terrain_block;
    c.radar_image = draw_radar_image;
    c.plane_symbol = plot_thing;
    c.startwind = VEZEZU_startwind;
    c.clock = [] { return clk.elapsed_time; };
    c.command = APPLICATION_handlemenu;
    return c;
}

settings_calls settings_call = settings_calls_default();
