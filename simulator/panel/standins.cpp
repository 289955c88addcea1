// Stand-ins for the panel's services that have not landed yet, one block per module.
// Whoever lands a module deletes its block here: a service left without its real code
// then fails the link.
#include "PANEL.H"

// ---- The panel: no aircraft panel is loaded, so nothing is drawn.
void draw_panel() {}
int panel_has_lit_bitmap() { return 0; }

// ---- Weather radar: no picture is built.
void build_radar_texture() {}

// ---- Electrical power: the bus always has power.
int bus_has_power() { return 1; }
