// The simulator's settings record `set`: its options and display settings. Only the
// simulator includes this header (each tool declares its own set_struct in its main
// header, and the shared library never reads a program's set). Every subsystem of the
// simulator reads it; the variable is defined in simulator/records.
#pragma once

// Written by the shell (its windows, preferences and the language set-up) on the main
// thread; zeroed with the other records at start-up. It grows with the shell.
// Why five records of one name: each program keeps its own settings; the simulator's are
// stored field by field (SIM_PREFS), so this one may grow and reorder freely.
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
    int map_place_plane;         // plane slot a map click places, 0 .. draw_aircrafts - 1
    int has_view_bitmap[9];      // each panel view's own bitmap was loaded
    int auto_fea_EQ, battery_EQ, avionics_EQ, generator_EQ, inverter_eq, fuel_pump_EQ;  // cockpit equipment
    float lever_x_avg[5];        // mean panel x per engine of the five engine-lever instruments

    // Options saved with the general preferences.
    float check_real_weather_time_sec, real_weather_max_vis_nm;
    int radio_chatter_on, has_headset_on, text_out, warn_framerate_low, warn_overspeed, warn_overgforce,
        warn_overspeed_flaps, warn_overspeed_gear, warn_bb, draw_textured_lites, dim_gload, autogen_level,
        autogen_distance;
    int show_taxilines, draw_forestfires, draw_oilrigs, show_ships, draw_vectors, show_cars, startup_running;
    float network_data_rate;     // data-output sends per second
    int data_to_internet[200], data_to_disk[200], data_to_graph[200], data_to_screen[200];
    int data_disk_on;            // rows go to "Data.out"
    int dump_parts_props, dump_parts_wings, dump_parts_vstabs, auto_coordinate_helos, reset_on_crash,
        startup_on_ramp, warn_nonobvious_stuff;
    char spaceship_path[500], towplane_path[500], tanker_path[500], tanker2_path[500], mothership_path[500];
    float tanker_speed_kts, tanker_alt_ft, tanker_heading, mother_speed_kts, mother_alt_ft, mother_heading;
    int draw_local_apt_detail;
    int no_sound_told;           // the notice of a missing sound device was shown on this installation
    float yoke_input_rat, HUD_brightness;
    int EFIS_map_range_selector;

    // Autopilot and switches, saved with situations too.
    int airspeed_mode, heading_mode, altitude_mode, ap_mode_4, ap_mode_5, backcourse_on;
    float airspeed, heading_mag, vertical_velocity, altitude, current_altitude, ap_pitch_hold;
    int battery_on, avionics_on, fuel_tank_selector, gear_handle_status;
    float starter_duration[8];   // seconds each engine's starter still turns
    int plane_target_index;      // the other plane the weapons and the target view aim at

    // The start state: written by the command bus, the maps, the network and the situation
    // reader; the flight set-up applies it.
    float start_lat, start_lon, start_h_MSL, start_psi, start_V_msc;
    float start_flap_rat, start_flap_rqst, start_elev_trim, start_rudd_trim, start_ailn_trim;
    float start_m_fuel[3], start_m_jettison, start_m_fixed;
    int start_ENGN_ignition[8];
    float start_ENGN_thro_ref[8], start_ENGN_prop[8], start_POINT_pitch_deg[8], start_ENGN_mixt[8], start_tacrad[8];
    int start_fail_stat[174];
    float start_fail_tm_v[174];

    char key_map[96];            // the key bound to each keyboard command

    // The braking parachute: switched by the pilot; its opening (0-1) and the airflow at it
    // (unit vector, body axes) written by the flight model, read by the drawing.
    int parachute_on;
    float chute_dir[3], chute_deploy_rat;
    // Per-flight cockpit state the flight set-up writes at every start.
    int igniters_on[8], idle_speed[8], fadec_on[8], generators_on[8], inverter_on[8], fuel_pump_on[8];
    int clutch_engage;           // one flag for all engines
    float clutch_ratio[8];
    int auto_brake_settings, auto_feather_mode, art_stab_on, jato_on, arresting_gear, prop_sync_on;
    int pre_rotating, pre_rotate_level;
    int anti_ice_on, pitot_heat_on, anti_ice_auto_ignite, anti_ice_inert_sep, anti_ice_inlet_heat, anti_ice_prop_heat,
        anti_ice_surf_heat, anti_ice_surf_boot, anti_ice_window_heat;
    int fuel_tank_transfer, puffers_on, ECAM_warning_on, dumping_fuel, EFIS_map_mode, bleed_air_on;
    float cabin_altitude_set_m_msl, cabin_vvi_set_m_msec, ah_bar;
    // The cabin: the pressure test runs until its elapsed time; above the highest altitude (metres)
    // the cabin climbs with the aircraft; the actual cabin altitude and rate the flight model keeps.
    float pressure_test_timeout, max_allowable_altitude, cabin_altitude_actual_m_msl, cabin_vvi_actual_m_msec;
    int guns_armed, rockets_armed, missiles_armed, bombs_armed, master_accept_on, master_caution_on;
    int firing_mode, firing_rate;  // bombs singly, in pairs, ripple or salvo (0-3); ripple interval (0-3)
    int autopilot_mode, transponder_mode, HUD_on, yaw_damper_on;
    int transponder_id, transponder_light;  // the ident button is held; the reply light is lit

    // Start flags: set by the flight set-up's special starts, read and cleared by the flight
    // model, the key handler and the scene. The same flags under the other names in use:
    //   here                   flight model          rendering         meaning
    //   catapult_hooked        catapult_hold         catapult_hooked   sitting on the catapult, armed, not yet fired
    //   catapult_firing        -                     catapult_launch   the catapult stroke is under way
    //   catapult_time          catapult_time         launch_start_time when the stroke starts
    //   aerotow_on             tow_armed             tow_hooked        a tow start waiting for the brake release
    //   towline_on             -                     tow_launch        the tow line to slot 1 pulls
    //   winch_on               winch_armed           winch_hooked      a winch start waiting for the brake release
    //   winch_reeling          -                     winch_launch      the winch pulls the aircraft in
    //   carried_on_mothership  -                     drop_hooked       hung under the carrying aeroplane
    //   winch_cable_len        winch_line_len        -                 cable paid out, metres
    //   wire_caught            arrest_engaged        hook_engaged      an arresting wire holds the aircraft
    // Armed and attached differ: catapult_hooked (armed) leads to catapult_firing (launch),
    // aerotow_on (armed) to towline_on (hooked); a catapult start sets catapult_hooked only,
    // which the flight model's launch acts on.
    int towplane_on, mothership_on, catapult_hooked, catapult_firing, aerotow_on, towline_on, winch_on, winch_reeling,
        carried_on_mothership, wire_caught;
    float arrest_decel;   // the caught wire's deceleration, m/s2 (set with wire_caught)
    float catapult_time;  // elapsed time at which the catapult stroke starts
    int water_scoop_on;   // the water bomber's scoop is lowered
    float winch_x, winch_y, winch_z, winch_cable_len;  // the winch, local metres, and its cable
    int ECAM_mode;                       // the engine display page, 0-4
    float warning_suppression_timeout;   // warnings are silenced until this elapsed time
    // The annunciator panel, written each frame by the flight model (the per-engine lights
    // are bit masks, bit e for engine e), with its caution timer (running time) and its test
    // (elapsed time until which every light shows).
    int master_caution, master_accept, autopilot_disconnect, low_vacuum, low_voltage, fuel_quantity,
        hydraulic_pressure, fuel_pressure, oil_pressure, oil_temperature, inverter, generator, chip_detect,
        engine_fire, auto_ignition;
    float master_caution_timeout, annunciator_test_timeout;
    // Elapsed time until which each engine's ammeter shows volts (its button held).
    float volt_display_timeout[8];
    // Aircraft of the plane slots stand parked on the current airport's large aprons. Not in
    // the preference file (its layout has no place for it): off at every start.
    int draw_parked_aircraft;
};
extern set_struct set;

// The simulator's input devices, sound and speech: the joystick module finds the controllers and
// reads their axes and buttons each frame (pilot_io), the joystick and equipment window and
// the preferences set the assignments, calibration and equipment switches (shell), the
// hardware links read the consoles' buttons and the serial port (links), the start-up finds
// sound and speech, the speech module writes what it says. Main thread; zeroed with the
// simulator's records at the start of VEZEZU_init (clear_records).
struct devices_struct {
    int voice_avail, voice_on, sound_avail, sound_on;
    float vol_rat;
    int has_joy;
    float joy_null_rat[3], joy_sens_rat[3], damp_rat[3];
    int joy_AXIS_use[15];
    int joy_BUTN_use[96];
    int joy_rev_axis[15];
    float lo_raw_dat[15], hi_raw_dat[15], joy_raw_dat[15];
    int n_button_pressed[96], o_button_pressed[96];
    int eq_ped_nobrk, eq_ped_wibrk, eq_FLcollec, eq_FLradios, eq_FLthroquad, eq_VRFseat, eq_goflight, eq_rcjoy,
        eq_eDimensional, eq_cirrusII_fun, eq_cirrusII_app, eq_pfc_pedals, eq_pfc_cirrus, eq_pfc_center_con,
        eq_pfc_brake_tog, sercom;
    char serial_path[64];  // the flight console's device (63 characters); empty: sercom's /dev/ttyS0 or 1
    char verbal_string[500];
    float verbal_timeout;
};
extern devices_struct dvc;
