// The simulator's preference kinds: general preferences (0), the pilot file (2), the
// first-run marker (3), situations (4), movies (5) and the text form (6). One field list
// describes both directions, so it is the file format.
#include <cmath>
#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "SIM_MAIN.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"

namespace {

// Bytes of a situation: the header and entries 1 to 49; a movie adds the ring.
const int situation_bytes = 272914;
const int ring_bytes = REPLAY_RING_SIZE * static_cast<int>(sizeof(snap_struct));

const char default_pilot_name[] = "Vantrel Pilot.txt";

// The weather a situation or movie keeps, held from its reading until the flight it starts
// has loaded its region (which makes the grid again from the seed).
struct kept_weather_t {
    int kept, lat_sou, lon_wes, planet;
    float grid[256][256];
};
kept_weather_t kept_weather;

// Marks the first of the reserved ints of entry 48 in files that keep the weather (older
// files hold 0 there): then the weather seed and the grid's region corner and planet follow.
const int weather_kept_mark = 1;

// A logbook name is a plain file name in the logbook folder.
bool plain_file_name(const char *name)
{
    if (!name[0] || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    for (const char *c = name; *c; ++c)
        if (*c == '/' || *c == '\\' || *c == ':') return false;
    return true;
}

// Controller settings read from a file: a calibration range that is not finite is no
// range yet, the null zone lies in 0..1 and the sensitivity is finite and positive.
void joy_prefs_sound()
{
    for (int s = 0; s < 15; ++s)
        if (!std::isfinite(dvc.lo_raw_dat[s]) || !std::isfinite(dvc.hi_raw_dat[s])) {
            dvc.lo_raw_dat[s] = 9.9e9f;
            dvc.hi_raw_dat[s] = -9.9e9f;
        }
    for (int i = 0; i < 3; ++i) {
        float &n = dvc.joy_null_rat[i], &s = dvc.joy_sens_rat[i];
        n = std::isfinite(n) ? fltlim(n, 0.0f, 1.0f) : 0.0f;
        if (!std::isfinite(s) || s <= 0.0f) s = 1.0f;
    }
}

// Entry 46: the user plane's state, read back into the start values.
void start_state(int use)
{
    flt_struct &f = flt[0];
    auto one = [use](float *from, float *into) {
        if (use == PRF_WRITE) xflt_io(1, from, use);
        else xflt_io_finite(1, into, use);
    };
    auto run = [use](float *from, float *into, int n) {
        if (use == PRF_WRITE) xflts_io(1, from, n, use);
        else xflts_io_finite(1, into, n, use);
    };
    one(&f.lat, &set.start_lat);
    one(&f.lon, &set.start_lon);
    one(&f.y, &set.start_h_MSL);
    one(&f.psi, &set.start_psi);
    one(&f.V_msc, &set.start_V_msc);
    one(&f.flap_rat, &set.start_flap_rat);
    one(&f.flap_rqst, &set.start_flap_rqst);
    one(&f.elev_trim, &set.start_elev_trim);
    one(&f.rudd_trim, &set.start_rudd_trim);
    one(&f.ailn_trim, &set.start_ailn_trim);
    run(f.m_fuel, set.start_m_fuel, 3);
    one(&f.m_jettison, &set.start_m_jettison);
    one(&f.m_fixed, &set.start_m_fixed);
    xints_io(1, use == PRF_WRITE ? f.ENGN_ignition : set.start_ENGN_ignition, 8, use);
    run(f.ENGN_thro_ref, set.start_ENGN_thro_ref, 8);
    run(f.ENGN_prop, set.start_ENGN_prop, 8);
    run(f.POINT_pitch_deg, set.start_POINT_pitch_deg, 8);
    run(f.ENGN_mixt, set.start_ENGN_mixt, 8);
    run(f.POINT_tacrad, set.start_tacrad, 8);
    // 175 entries each: the last one is written as 0 and dropped on reading.
    int spare = 0;
    float spare_f = 0.0f;
    if (use == PRF_WRITE) xints_io(1, f.fail_stat, FAIL_KINDS, use);
    else xints_io_in(1, set.start_fail_stat, FAIL_KINDS, use, FAIL_MODE_RANDOM, FAIL_MODE_FAILED);
    xint_io(0, &spare, use);
    run(f.fail_tm_v, set.start_fail_tm_v, FAIL_KINDS);
    xflt_io(0, &spare_f, use);
}

// Entries 1 to 50 of kinds 0, 4, 5 and 6.
// The console's device path follows the older fields at the file's end. A file from before
// it has only the port number: 0 and 1 become the first and second serial port.
void console_path(int use)
{
    if (use == PRF_READ) {
        char path[sizeof dvc.serial_path] = {};
        xstr_io(1, path, use, static_cast<int>(sizeof path));
        path[sizeof path - 1] = 0;
        if (path[0] && PRF_text_ok(path, static_cast<int>(sizeof path))) C_to_C(path, dvc.serial_path);
        else C_to_C(dvc.sercom ? "/dev/ttyS1" : "/dev/ttyS0", dvc.serial_path);
        return;
    }
    xstr_io(1, dvc.serial_path, use, static_cast<int>(sizeof dvc.serial_path));
}

void general_fields(int kind, int use)
{
    const int k0 = kind == 0;  // entries applied only from the general preferences
    int reserved = 0;
    PRF_vantrel_world_fields(use);

    xflt_io(k0, &set.check_real_weather_time_sec, use);
    int *const warn[] = {&set.radio_chatter_on, &set.has_headset_on, &set.text_out, &set.warn_framerate_low,
                         &set.warn_overspeed, &set.warn_overgforce, &set.warn_overspeed_flaps, &set.warn_overspeed_gear,
                         &set.warn_bb, &set.draw_textured_lites, &set.dim_gload, &set.autogen_level,
                         &set.autogen_distance};
    for (int *v : warn) xint_io(k0, v, use);
    // The parked-aircraft switch in the int older files keep as 0 (off, as they drew).
    xint_io_in(k0, &set.draw_parked_aircraft, use, 0, 1);
    xint_io_in(k0, &set.draw_aircrafts, use, 1, PLANE_SLOTS);
    int *const draw[] = {&set.show_taxilines, &set.draw_forestfires, &set.draw_oilrigs, &set.show_ships,
                         &set.draw_vectors, &set.show_cars, &set.startup_running};
    for (int *v : draw) xint_io(k0, v, use);
    xflt_io(k0, &set.network_data_rate, use);
    xflt_io(k0, &set.real_weather_max_vis_nm, use);
    xints_io(k0, set.data_to_internet, 200, use);
    xints_io(k0, set.data_to_disk, 200, use);
    xints_io(k0, set.data_to_graph, 200, use);
    xints_io(k0, set.data_to_screen, 200, use);
    int *const dump[] = {&set.dump_parts_props, &set.dump_parts_wings, &set.dump_parts_vstabs,
                         &set.auto_coordinate_helos, &set.reset_on_crash, &set.startup_on_ramp,
                         &set.warn_nonobvious_stuff};
    for (int *v : dump) xint_io(k0, v, use);
    xint_io(0, &reserved, use);
    char(*const special_paths[])[500] = {&set.spaceship_path, &set.towplane_path, &set.tanker_path,
                                         &set.tanker2_path, &set.mothership_path};
    for (auto *path : special_paths) xpath_io(k0, *path, use);
    float *const special[] = {&set.tanker_speed_kts, &set.tanker_alt_ft, &set.tanker_heading,
                              &set.mother_speed_kts, &set.mother_alt_ft, &set.mother_heading};
    for (float *v : special) xflt_io(k0, v, use);
    xint_io_in(k0, &set.mapW_tab, use, 0, 9);
    xint_io(k0, &set.draw_local_apt_detail, use);

    int *const ap_modes[] = {&set.airspeed_mode, &set.heading_mode, &set.altitude_mode,
                             &set.ap_mode_4,     &set.ap_mode_5,    &set.backcourse_on};
    for (int *v : ap_modes) xint_io(1, v, use);
    float *const ap_values[] = {&set.airspeed, &set.heading_mag, &set.vertical_velocity,
                                &set.altitude, &set.current_altitude, &set.ap_pitch_hold};
    for (float *v : ap_values) xflt_io_finite(1, v, use);
    int *const switches[] = {&set.battery_on, &set.avionics_on, &set.fuel_tank_selector, &set.gear_handle_status};
    for (int *v : switches) xint_io(1, v, use);
    xints_io(1, nav.Nfreq, 6, use);
    xints_io(1, nav.NfreqSTDBY, 6, use);
    xints_io(1, nav.Cfreq, 6, use);
    xints_io(1, nav.CfreqSTDBY, 6, use);
    xflts_io_finite(1, nav.OBS_mag, use);
    int *const gps[] = {&nav.transponder,   &nav.gps_type,      &nav.gps_use_index, &nav.gps_apt_index,
                        &nav.gps_vor_index, &nav.gps_ndb_index, &nav.gps_fix_index};
    for (int *v : gps) xint_io(1, v, use);
    xflt_io_pos(1, &nav.alt_setting_HG, use);
    xint_io(1, &nav.km_is_mach, use);

    xflts_io(k0, dvc.damp_rat, 3, use);
    xint_io_in(k0, &prg.planet, use, 0, 1);
    xflt_io(k0, &clk.prd, use);
    xflt_io(k0, &clk.prd_max, use);
    xflts_io(k0, dvc.joy_null_rat, 3, use);
    xflts_io(k0, dvc.joy_sens_rat, 3, use);
    xint_io_in(k0, &dvc.sercom, use, 0, 1);
    int *const equipment[] = {&dvc.eq_ped_nobrk,   &dvc.eq_ped_wibrk,   &dvc.eq_FLcollec,     &dvc.eq_FLradios,
                              &dvc.eq_FLthroquad,  &dvc.eq_VRFseat,     &dvc.eq_cirrusII_fun, &dvc.eq_cirrusII_app,
                              &dvc.eq_pfc_pedals,  &dvc.eq_pfc_cirrus,  &dvc.eq_goflight,     &dvc.eq_rcjoy,
                              &dvc.eq_eDimensional, &dvc.voice_on,      &dvc.sound_on};
    for (int *v : equipment) xint_io(k0, v, use);
    xints_io_in(k0, dvc.joy_AXIS_use, use, JOY_AXIS_NONE, JOY_AXIS_FUNCTIONS - 1);
    xints_io_in(k0, dvc.joy_BUTN_use, use, JOY_BTN_NONE, JOY_BTN_FUNCTIONS - 1);
    xints_io(k0, dvc.joy_rev_axis, 15, use);
    xflts_io(k0, dvc.lo_raw_dat, 15, use);
    xflts_io(k0, dvc.hi_raw_dat, 15, use);
    if (k0 && use == PRF_READ) joy_prefs_sound();
    int *const later[] = {&prg.start_qfl, &wnd.tex_res, &dvc.eq_pfc_center_con, &dvc.eq_pfc_brake_tog};
    for (int *v : later) xint_io(k0, v, use);
    xflt_io(k0, &dvc.vol_rat, use);

    float *const view[] = {&ren.FOV,         &ren.off_lat_rat,     &ren.off_vrt_rat,    &ren.off_lat_deg,
                           &ren.off_vrt_deg, &ren.sel_cld_num_rat, &ren.sel_cld_rad_rat};
    for (float *v : view) xflt_io(k0, v, use);
    int *const monitors[] = {&ren.sel_plot_shadow, &ren.elum_renders, &ren.elum_dx, &ren.elum_dy};
    for (int *v : monitors) xint_io(k0, v, use);
    float *const monitor_view[] = {&ren.elum_ref_psi, &ren.elum_ref_the, &ren.elum_ref_phi, &ren.off_phi_deg};
    for (float *v : monitor_view) xflt_io(k0, v, use);
    for (auto &a : net.str_ipad_them) xstr_io(k0, a, use, 16);
    for (auto &a : net.str_port_them) xstr_io(k0, a, use, 6);
    xints_io(k0, net.use_ip, 20, use);
    xflt_io_pos(k0, &mean_time_between_failure_hrs, use);

    start_state(use);
    xflt_io_finite(1, &atm.therm_prt, use);
    xflt_io_finite(1, &atm.therm_vvi_fpm, use);
    int reserved_run[98] = {};
    if (use == PRF_WRITE) {
        reserved_run[0] = weather_kept_mark;
        reserved_run[1] = atm.weather_seed;
        reserved_run[2] = env.lat_sou, reserved_run[3] = env.lon_wes, reserved_run[4] = prg.planet;
        reserved_run[5] = set.no_sound_told;
    }
    xints_io(1, reserved_run, 98, use);
    if (k0 && use == PRF_READ) set.no_sound_told = reserved_run[5] != 0;
    // The precipitation grid: a situation or movie brings back its seed and, once its flight
    // has loaded the region, its grid; the general preferences keep it only.
    const int situation = kind == 4 || kind == 5;
    if (use == PRF_WRITE) {
        xflts_io(1, &precip_grid[0][0], 256 * 256, use);
    } else {
        kept_weather.kept = 0;
        std::memset(kept_weather.grid, 0, sizeof kept_weather.grid);
        xflts_io(situation, &kept_weather.grid[0][0], 256 * 256, use);
        if (situation && reserved_run[0] == weather_kept_mark && reserved_run[4] == prg.planet) {
            atm.weather_seed = reserved_run[1];
            kept_weather.kept = 1;
            kept_weather.lat_sou = reserved_run[2], kept_weather.lon_wes = reserved_run[3];
            kept_weather.planet = reserved_run[4];
        }
    }
    if (kind == 5) xblk_io(1, replay_ring, use, ring_bytes);
    if (k0) console_path(use);
}

void sim_fields(int kind, int use)
{
    if (kind == 2) {
        if (use == PRF_READ) {
            char name[sizeof msc.log_pilot];
            str_scan(name, static_cast<int>(sizeof name));
            if (plain_file_name(name)) std::memcpy(msc.log_pilot, name, sizeof name);
            else C_to_C(default_pilot_name, msc.log_pilot);
        } else {
            ouf << msc.log_pilot << "\n";
        }
        return;
    }
    if (kind == 3) return;
    general_fields(kind, use);
}

// A situation or movie must be exactly its list, and its aircraft path must fit the
// path record once the installation folder is put before it; otherwise nothing is read.
bool situation_fits(int kind, char *path)
{
    unsigned char *begin = nullptr;
    XMappedFile file(path, begin);
    if (!file.ok()) return true;  // the frame reports a missing file itself
    const int expected = situation_bytes + (kind == 5 ? ring_bytes : 0);
    if (file.size() != expected) return false;
    const char *stored = reinterpret_cast<const char *>(begin) + 5 + 500;
    const size_t len = strnlen(stored, 500);
    if (len == 500) return false;
    const size_t app_len = std::strlen(app_path);
    const bool full = app_len && std::strncmp(stored, app_path, app_len) == 0;
    return (full ? 0 : app_len) + len <= 499;
}

}  // namespace

int handle_prefs(int kind, int use, char *path)
{
    if (kind == 2 && use == PRF_READ) C_to_C(default_pilot_name, msc.log_pilot);
    if ((kind == 4 || kind == 5) && use == PRF_READ && !situation_fits(kind, path)) return 0;
    return PRF_frame(kind, use, path, sim_fields);
}

void situation_weather_restore()
{
    if (!kept_weather.kept) return;
    kept_weather.kept = 0;
    if (kept_weather.planet != prg.planet) return;
    precip_grid_restore(kept_weather.grid, kept_weather.lat_sou, kept_weather.lon_wes);
}

void sim_situation_refused_notice(const char *path)
{
    if (!IO_can_read(path)) {
        VEZEZU_alert(0, "This movie or situation file is missing:", IO_shown_path(path).c_str(),
                     "I cannot open this movie or situation.", "", ALERT_NOTICE);
        return;
    }
    VEZEZU_alert(0, "This movie or situation is the wrong file format for this version of Vantrel!",
                 "The file format of Vantrel changes from time to time as new features are added, and this movie "
                 "or situation was probably created with an older format.",
                 "I cannot open this movie or situation.", "", ALERT_NOTICE);
}
