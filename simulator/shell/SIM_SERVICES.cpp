// The one place that wires the subsystems' upward calls: each lower subsystem asks for
// what it needs of a higher one through its own table, filled here at start-up. Every entry
// is filled; the few a program leaves empty on purpose are named, with why, in the test of
// these tables (tests/simulator/shell/sim_services_test.cpp).
#include "FLIGHT_MODEL.H"
#include "HL_CLOCK.H"
#include "HL_DRPLANE.H"
#include "HL_GRAPH.H"
#include "HL_MAP_PLOT.H"
#include "HL_MENUS.H"
#include "HL_PLANET.H"
#include "HL_PUFFS.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "IO_OBJ.H"
#include "LINKS.H"
#include "PANEL.H"
#include "PILOT_IO.H"
#include "PLAT.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "SHELL.H"

// Waits on the program clock without drawing a frame. Messages that arrive meanwhile stay
// queued for the next frame; a clock that never moves (a test's standing clock) is not
// waited on for ever.
void SIM_wait_without_drawing(float seconds)
{
    const float t0 = time_sec();
    float last = t0;
    int standing = 0;
    while (time_sec() - t0 < seconds) {
        const float left = seconds - (time_sec() - t0);
        if (PLAT_wait_message(left > 0.05f ? 0.05f : left)) PLAT_sleep(0.01);
        const float now = time_sec();
        if (now != last) {
            last = now, standing = 0;
        } else if (++standing > 1000) {
            break;
        }
    }
}

void SIM_install_services()
{
    scn_services = scenery_services{};
    scn_services.planes_to_handle = plugin_planes_to_handle_hook;
    scn_services.plugin_event = [](int e, int, int, int param, int) { return plugin_event_hook(e, param); };
    scn_services.build_radar_texture = build_radar_texture;
    scn_services.texture_resolution_changed = texture_resolution_changed;
    scn_services.replay_ring = replay_ring;
    scn_services.replay_ring_size = REPLAY_RING_SIZE;
    scn_services.wpn_in_flight = wpn_in_flight;
    scn_services.runway_label = runway_label;
    scn_services.shift_effects = shift_effects;
    scn_services.region_textures = prep_region_textures;
    scn_services.create_menu = VEZEZU_create_menu;
    scn_services.append_menu = VEZEZU_append_menu;
    scn_services.clear_menu_names = VEZEZU_clear_menu_names;
    scn_services.show_progress = VEZEZU_showinit;

    fm_services = flight_model_services{};
    fm_services.restart_loop_sounds = restart_loop_sounds;
    fm_services.play_sound = play_sound;
    fm_services.stop_sound = stop_sound;
    fm_services.update_engine_sounds = update_engine_sounds;
    fm_services.sound_length = sound_length;
    fm_services.plugin_update_plane = plugin_update_plane_hook;
    fm_services.plugin_event = [](int e, int, int, int param, int) { plugin_event_hook(e, param); };
    fm_services.bus_has_power = bus_has_power;
    fm_services.snapshot_unpack = snapshot_unpack;
    fm_services.replay_ring = replay_ring;
    fm_services.replay_ring_size = REPLAY_RING_SIZE;
    fm_services.handlekey = APPLICATION_handlekey;
    fm_services.init_flt = init_flt;
    fm_services.generator_on = generator_on;
    fm_services.logbook_new_entry = logbook_open_flight;
    fm_services.bus_power_ratio = bus_power_ratio;
    fm_services.avionics_have_power = avionics_have_power;
    fm_services.display_level = [] { return flow_vis_level; };
    fm_services.planes_to_handle = plugin_planes_to_handle_hook;
    fm_services.UDP_send = [](const char *label, int index, const void *data, int len, int slot) {
        UDP_send(label, index, static_cast<const char *>(data), len, slot);
    };
    fm_services.init_plane_slot = init_plane_slot;
    fm_services.add_puff = add_puff;
    fm_services.emit_exhaust_trail = emit_exhaust_trail;
    fm_services.light_crash_fire = light_crash_fire;
    fm_services.atc_flight_plan_active = atc_flight_plan_active;
    fm_services.atc_pilot_request = atc_pilot_request;
    fm_services.atc_flight_plan_step = atc_flight_plan_step;
    fm_services.atc_reply = atc_reply;
    fm_services.atc_lso_calls = atc_lso_calls;
    fm_services.wait_without_drawing = SIM_wait_without_drawing;
    // The sky's darkness of the last frame drawn: the traffic switches its lights by it.
    fm_services.percent_lights_on = [] { return dark_ratio; };

    pio_services = pilot_io_services{};
    pio_services.handlemenu = APPLICATION_handlemenu;
    pio_services.handlekey = APPLICATION_handlekey;
    pio_services.bus_has_power = bus_has_power;
    pio_services.panel_trim = panel_trim;
    pio_services.panel_switches = panel_switches;
    pio_services.panel_timer = panel_timer;
    pio_services.roc_button_pulse = roc_button_pulse;
    pio_services.start_window = SIM_startwind;
    pio_services.cirrus_build = UTIL_cirrus_build;
    pio_services.load_aircraft = load_aircraft;

    ren_services = rendering_services{};
    ren_services.plugin_draw_hook = plugin_draw_hook;
    ren_services.planes_to_handle = plugin_planes_to_handle_hook;
    ren_services.plugin_camera_hook = plugin_camera_hook;
    ren_services.handlemenu = APPLICATION_handlemenu;
    ren_services.bus_has_power = bus_has_power;
    ren_services.draw_hud_3d = draw_hud_3d;
    ren_services.draw_hud_2d = draw_hud_2d;
    ren_services.draw_radar_image = draw_radar_image;
    // The map and terrain drawing of the library draw the simulator's map and landing light.
    lite_vars_hook = sim_lite_vars;
    map_sim.point = map_latlon_point;
    map_sim.tab = &set.mapW_tab;
    ren_services.fm_display_mode = [] { return flow_vis_level; };
    ren_services.replay_ring = replay_ring;
    ren_services.replay_ring_size = REPLAY_RING_SIZE;
    ren_services.out_dat = out_dat;
    ren_services.draw_element_data = draw_element_data;
    ren_services.udp_send = UDP_send;
    acf_draw_links.draw_spin_disc = aircraft_flame_link;
    acf_draw_links.draw_force_vectors = aircraft_forces_link;
    // The panel picture is laid out with each instrument's picture at its slot's size; the
    // lit instrument fonts follow the cockpit lights, the see-through panel its switch, and
    // blinking lights the flight's clock.
    draw_links.ins_size = pln[0].ins_size;
    draw_links.cockpit_lights_on = &set.cockpit_lights_on;
    draw_links.transparent_panel = &set.transparent_panel;
    draw_links.totl_time = &msc.totl_time;

    pnl_services = panel_services{};
    pnl_services.handlemenu = APPLICATION_handlemenu;
    pnl_services.handlekey = APPLICATION_handlekey;
    pnl_services.run_key_command = run_key_command;
    pnl_services.draw_runways = draw_runways;
    pnl_services.handle_TEXT = handle_TEXT;
    pnl_services.handle_CUST = handle_CUST;
    pnl_services.fms_plan_file = fms_plan_file;
    pnl_services.planes_to_handle = plugin_planes_to_handle_hook;

    lnk_services = links_services{};
    lnk_services.handlemenu = APPLICATION_handlemenu;
    lnk_services.network_command = SIM_network_command;
    lnk_services.network_situation = SIM_network_situation;

    planet_svc.select_airport_by_id = select_airport_by_id;
    planet_svc.shift_scenery = shift_scenery;
    lnk_services.snapshot_unpack = snapshot_unpack;
    lnk_services.init_flt = init_flt;
    lnk_services.init_plane_slot = init_plane_slot;
    lnk_services.load_traffic_plane = load_traffic_plane;
    lnk_services.handlekey = APPLICATION_handlekey;
    lnk_services.input_window_page = joystick_window_page;
    lnk_services.load_aircraft = load_aircraft;

    // Placing objects: the terrain under them and the drawing that compiles their models.
    obj_sim.terrain_height = [](float x, float z) {
        int i = 0, j = 0;
        float vx = 0, vy = 0, vz = 0;
        return terrain_height_at(x, z, &vx, &vy, &vz, &i, &j, 0, "build obs");
    };
    obj_sim.draw_lod = obj_draw_lod;
    obj_sim.stays_dynamic = obj_cmd_stays_dynamic;
    obj_sim.reset_state = obj_reset_state;
    obj_sim.drop_lists = obj_drop_lists;
}
