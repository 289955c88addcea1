// The cockpit panel and instruments: the services the shell and the subsystems above it
// may call. It reads the records and lists and never advances the simulation; what it
// needs of a higher subsystem it asks through pnl_services.
#pragma once

// ---- The panel (PANEL_DRAW) -------------------------------------------------------------
// The 2-D instrument panel of the user aircraft.
void draw_panel();
// 1 when the user aircraft has a lit panel bitmap for the cockpit lights.
int panel_has_lit_bitmap();

// ---- Weather radar (stand-in in standins.cpp) ---------------------------------------------
// Builds the 256 x 256 weather-radar picture into texture slot 454.
void build_radar_texture();

// ---- Electrics, switches, radios, GPS, transponder and trim (stand-ins in standins.cpp) ----
// Electrical power available, 0..1: none with the bus failed; with the battery on the
// engines' battery voltages summed, else their gas-generator speeds / 10.
float bus_power_ratio();
// 1 when the electrical bus carries power (ratio above 0.01).
int bus_has_power();
// 1 when the avionics switch is on and the bus carries power.
int avionics_have_power();
// 1 when any engine's generator is switched on and not failed.
int generator_on();
// A click on switch `type` (11 jettison, 20 gear handle, 446 clutch).
void panel_switches(int type, int index);
// 1 presses the transponder's ident button.
void panel_transponder(int click);
// A GPS command: 10-13 a mode, 3 the next mode, -2/2 the cursor, -1/1 the character.
void panel_gps(int command);
// A trim command (20/21 elevator, 24/26 rudder, 27/29 aileron), by rate when rate_flag.
void panel_trim(int command, int rate_flag);
// The timer's buttons (1, 0 start/stop; 0, 1 reset).
void panel_timer(int a, int b);
// A reaction-control pulse of the given type for `duration` seconds.
void roc_button_pulse(int index, int type, float duration);
// Radio tuning on frequencies in hundredths of MHz (COM, NAV) or kHz (ADF) and the
// transponder code: COM part 1 whole MHz in 118-136, part 2 the hundredths; NAV part 1
// whole MHz in 108-117, part 2 the hundredths on the 25 kHz steps; ADF digit 1-3 the
// hundreds, tens, units; transponder digit 1-4, octal. Each digit wraps.
void tune_com_freq(int *freq, int step, int part);
void tune_nav_freq(int *freq, int step, int part);
void tune_adf_freq(int *freq, int step, int digit);
void tune_xpdr_code(int *code, int step, int digit);
// What the switch, transponder, GPS and trim stand-ins were asked (null: nothing kept).
extern void (*panel_standin_hook)(const char *what, int a, int b);

// ---- What the panel asks of the subsystems above it --------------------------------------
// The shell fills the table at start-up; a null entry does nothing; a test installs its
// own recorders here.
struct panel_services {
    void (*handlemenu)(int code);           // shell: a panel button's command code
    void (*handlekey)(int kind, int key);   // shell: a key the panel sends (kind 2)
};
extern panel_services pnl_services;
