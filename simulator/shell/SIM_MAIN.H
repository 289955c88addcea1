// Vantrel's settings record and its entry into the shared frame.
#pragma once

#include "Hl_MNW.H"

// The simulator's settings (its options and display settings); it grows with the shell.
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

// The simulator's additions to the shared start-up, frame and shut-down.
program_hooks_struct SIM_program_hooks();
void SIM_frame_draw();
int SIM_menu_check(int menu, int item);
