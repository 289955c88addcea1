// The simulator's settings record `set`: its options and display settings. Only the
// simulator includes this header (each tool declares its own set_struct in its main
// header, and the shared library never reads a program's set). Every subsystem of the
// simulator reads it; the variable is defined in simulator/records.
#pragma once

// Written by the shell (its windows, preferences and the language set-up) on the main
// thread; zeroed with the other records at start-up. It grows with the shell.
struct set_struct {
    int netW_tab, joyW_tab, wxrW_tab, wpnW_tab, failW_tab, mapW_tab, textW_tab;  // pages of the multi-page windows
    float cockpit_lights;        // cockpit-light level 0-1
    int cockpit_lights_on;
    int transparent_panel;
    int show_path;
    int replay_mode;
    char default_acf_path[500];  // the default aircraft below the application folder
    char default_acf_name[500];
    char default_apt_id[5];      // the default airport
    int draw_aircrafts;          // plane slots in use
    int has_view_bitmap[9];      // each panel view's own bitmap was loaded
    int auto_fea_EQ, battery_EQ, avionics_EQ, generator_EQ, inverter_eq, fuel_pump_EQ;  // cockpit equipment
    float lever_x_avg[5];        // mean panel x per engine of the five engine-lever instruments
};
extern set_struct set;
