// The cockpit panel and instruments: the services the shell and the subsystems above it
// may call. It reads the records and lists and never advances the simulation; what it
// needs of a higher subsystem it asks through pnl_services.
#pragma once

// ---- The panel (PANEL_DRAW) -------------------------------------------------------------
// The 2-D instrument panel of the user aircraft.
void draw_panel();
// 1 when the user aircraft has a lit panel bitmap for the cockpit lights.
int panel_has_lit_bitmap();

// ---- Electrical power (stand-in in standins.cpp) ------------------------------------------
// 1 when the electrical bus has power.
int bus_has_power();

// ---- Weather radar (stand-in in standins.cpp) ---------------------------------------------
// Builds the 256 x 256 weather-radar picture into texture slot 454.
void build_radar_texture();

// ---- What the panel asks of the subsystems above it --------------------------------------
// The shell fills the table at start-up; a null entry does nothing; a test installs its
// own recorders here.
struct panel_services {
    void (*handlemenu)(int code);           // shell: a panel button's command code
    void (*handlekey)(int kind, int key);   // shell: a key the panel sends (kind 2)
};
extern panel_services pnl_services;
