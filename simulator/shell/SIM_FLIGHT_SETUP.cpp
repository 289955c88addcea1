// Flight set-up: puts the user's aircraft into a new flight at the selected airport, at a
// position from the start block, or in one of the special starts, then resets its flight
// state, engines and cockpit for the kind of start.
#include <cmath>
#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "HL_PARTS.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "LINKS.H"
#include "PANEL.H"
#include "PILOT_IO.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "SIM_STARTS.H"
#include "HL_CLOCK.H"

namespace {

const float deg = static_cast<float>(M_PI / 180.0);

// The selected airport has what the airport start needs: a start location for the ramp,
// a runway for the others.
bool airport_start_possible(int where)
{
    const int a = msc.loc_apt_wrl;
    if (a < 0 || a >= static_cast<int>(vec_apt.size())) return false;
    const int count = static_cast<int>(where == START_AT_RAMP ? vec_apt[a].sta.size() : vec_apt[a].rwy.size());
    return msc.lcl_rwy_ram >= 0 && msc.lcl_rwy_ram < count;
}

void no_airport_notice(int where)
{
    if (vec_apt.empty())
        start_notice("There is no airport to start at!", "I will start the flight where the aircraft is.", "", "");
    else if (where == START_AT_RAMP)
        start_notice("This airport has no start location to start at!",
                     "I will start the flight where the aircraft is.", "", "");
    else
        start_notice("This airport has no runway to start on!", "I will start the flight where the aircraft is.", "",
                     "");
}

// Step 19: at the ramp start location or on the runway, at its threshold or on a final (the
// glide path's aim point given back).
final_aim place_at_airport(int where)
{
    const vec_apt_struct &apt = vec_apt[msc.loc_apt_wrl];
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    final_aim aim = {};
    if (where == START_AT_RAMP) {
        const vec_sta_struct &s = apt.sta[msc.lcl_rwy_ram];
        xyz_with_latlonel(&f.x, &f.y, &f.z, s.lat, s.lon, apt.h + a.h_eqlbm);
        f.psi = s.psi;
        f.the = a.the_eqlbm;
        f.V_msc = 0.0f;
        return aim;
    }
    const vec_rwy_struct &r = apt.rwy[msc.lcl_rwy_ram];
    if (where == START_ON_FINAL_3NM || where == START_ON_FINAL_10NM)
        return final_approach_place(r, msc.backwards, apt.h,
                                    (where == START_ON_FINAL_3NM ? 3.0f : 10.0f) * con.nmtomtrs);
    runway_threshold(r, msc.backwards, apt.h + a.h_eqlbm, &f.x, &f.y, &f.z, &f.psi);
    if (where == START_ON_RUNWAY) {
        f.the = a.the_eqlbm;
        f.V_msc = 0.0f;
        // The winch of a winch launch stands 2,000 m down the runway.
        const float s = std::sin(f.psi * deg), c = std::cos(f.psi * deg);
        set.winch_cable_len = 2000.0f;
        set.winch_x = f.x + 2000.0f * s;
        set.winch_y = f.y;
        set.winch_z = f.z - 2000.0f * c;
    }
    return aim;
}

// Step 20: the whole flight state of slot 0 cleared, keeping where and how fast it flies.
void reset_flight_state(int how)
{
    flt_struct &f = flt[0];
    const float V = f.V_msc, x = f.x, y = f.y, z = f.z, the = f.the, psi = f.psi, m_fixed = f.m_fixed;
    float fuel[3];
    for (int k = 0; k < 3; ++k) fuel[k] = f.m_fuel[k];
    // The parts' angles are set when the aircraft is loaded, and a frame renews only the wings'
    // and bodies': cleared, a propeller's or rotor's would stay zero for the whole flight.
    float part_angles[4][sizeof flt[0].sin_act_dihed / sizeof(float)];
    float *const angles[4] = {f.sin_act_dihed, f.cos_act_dihed, f.sin_act_sweep, f.cos_act_sweep};
    for (int k = 0; k < 4; ++k) std::memcpy(part_angles[k], angles[k], sizeof part_angles[k]);
    std::memset(&f, 0, sizeof f);
    for (int k = 0; k < 4; ++k) std::memcpy(angles[k], part_angles[k], sizeof part_angles[k]);
    if (how != CMD_OPEN_MOVIE) std::memset(replay_ring, 0, sizeof replay_ring);
    atc_clear_state();
    f.V_msc = V;
    f.x = x;
    f.y = y;
    f.z = z;
    f.the = the;
    f.psi = fltwrap(psi, 0.0f, 360.0f);
    f.m_fixed = m_fixed;
    for (int k = 0; k < 3; ++k) f.m_fuel[k] = fuel[k];
}

// Step 23: the velocity along the true heading at the aircraft's own position, carried into
// the region's frame (the meridians converge away from the region's origin).
void velocity_in_region()
{
    flt_struct &f = flt[0];
    const double R = local_frame_radius();
    const float s = std::sin(f.psi * deg), c = std::cos(f.psi * deg);
    // The carry is a rotation: taken over k seconds of flight and divided by k, so the
    // rounding of a latitude in degrees stays far below a metre per second.
    const float k = 1000.0f;
    float lat, lon, el, x, y, z, x0, y0, z0;
    latlonel_with_xyz_at(R, f.lat, f.lon, &lat, &lon, &el, k * f.V_msc * s, 0.0, -k * f.V_msc * c);
    xyz_with_latlonel(&x, &y, &z, lat, lon, el);
    xyz_with_latlonel(&x0, &y0, &z0, f.lat, f.lon, 0.0);
    f.vx = (x - x0) / k;
    f.vy = (y - y0) / k;
    f.vz = (z - z0) / k;
}

// Step 25: gear down unless a retractable gear starts flying (the catapult keeps it down).
void set_gear(int how)
{
    pln_struct &a = pln[0];
    place_gear_handle(!(a.gear_retract &&
                        (flt[0].V_msc >= 1.0f || how == CMD_START_MOTHERSHIP || how == CMD_START_WATER) &&
                        how != CMD_START_CATAPULT));
    const bool down = set.gear_handle_status != 0;
    for (int i = PART_GEAR0; i < PART_GEAR0 + 6; ++i) {
        a.gear_deploy[i] = down ? 1.0f : 0.0f;
        a.gear_latN[i] = down ? a.gear_latE[i] : a.gear_latR[i];
        a.gear_lonN[i] = down ? a.gear_lonE[i] : a.gear_lonR[i];
        a.gear_axiN[i] = down ? a.gear_axiE[i] : a.gear_axiR[i];
    }
}

// Step 27: the cockpit of a new flight.
void set_cockpit(int how, int where)
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    const float V = f.V_msc;
    const int running = set.startup_running || V > 1.0f ? 1 : 0;
    place_lever(0, lever::parkbrake, V < 1.0f || how == CMD_START_CATAPULT ? 1.0f : 0.0f);
    f.lan_lite = running && (a.has_lanlite1 || a.has_lanlite2);
    f.tax_lite = running && a.has_taxilite;
    f.nav_lite = running && a.has_navlites;
    f.bea_lite = f.str_lite = running;

    set.auto_brake_settings = 0;
    set.auto_feather_mode = 1;
    set.art_stab_on = 1;
    set.jato_on = set.arresting_gear = set.parachute_on = set.prop_sync_on = 0;
    set.pre_rotating = set.pre_rotate_level = 0;
    set.anti_ice_on = set.pitot_heat_on = set.anti_ice_auto_ignite = set.anti_ice_inert_sep = 0;
    set.anti_ice_inlet_heat = set.anti_ice_prop_heat = set.anti_ice_surf_heat = set.anti_ice_surf_boot = 0;
    set.anti_ice_window_heat = 0;
    set.fuel_tank_selector = 4;
    set.fuel_tank_transfer = 0;
    set.puffers_on = 1;
    set.ECAM_warning_on = set.dumping_fuel = 0;
    set.EFIS_map_mode = 1;
    set.bleed_air_on = 0;
    set.cabin_altitude_set_m_msl = 0.0f;
    set.cabin_vvi_set_m_msec = 500.0f * con.fpmtomsc;
    set.ah_bar = 0.0f;
    set.cockpit_lights = 1.0f;
    set.guns_armed = set.rockets_armed = set.missiles_armed = set.bombs_armed = 0;
    set.master_accept_on = set.master_caution_on = 1;
    set.autopilot_mode = 2;
    set.airspeed_mode = set.heading_mode = set.altitude_mode = set.ap_mode_4 = set.ap_mode_5 = 9;
    set.backcourse_on = 0;
    set.transponder_mode = running ? 2 : 0;
    set.airspeed = set.vertical_velocity = set.altitude = set.current_altitude = 0.0f;
    set.HUD_on = set.yaw_damper_on = running;

    env.over_carr = env.over_frig = 0;
    clk.cntr = 0;
    clk.net_time = 0.0f;
    controls_centre();
    msc.stab_ptch_test = msc.stab_hdng_test = 0;
    msc.init_time = 0.0f;
    nav.marker_audio_working = nav.gear_audio_working = 1;
    nav.DME_01 = 0;
    nav.DME_mode = 2;
    nav.gyro_spin[0] = nav.gyro_spin[1] = running;
    con.lcl_sig = 1.0f;
    for (int &g : net.getting_loc) g = 0;

    // A final, and the approach to a rooftop pad, start in the landing configuration.
    if ((how == START_AT_AIRPORT && (where == START_ON_FINAL_3NM || where == START_ON_FINAL_10NM)) ||
        how == CMD_APPROACH_BUILDING)
        final_approach_configuration();
    f.jett_len = 40.0f * con.fttomtrs;
    f.jato_left = a.jato_dur;
    f.displace_rat = 1.0f;
    if (how >= CMD_REENTRY_FULL && how <= CMD_REENTRY_FINAL_APPROACH) {
        f.m_fixed = 1000.0f;
        f.m_jettison = 0.0f;
        if (how == CMD_REENTRY_FULL) f.vy = -561.7f * con.fttomtrs;
    }
    if (a.vectEQ) {
        f.vect_add = fltlim(V < 1.0f ? 90.0f : 0.0f, a.vect_min, a.vect_max);
        place_lever(0, lever::vect_rqst, f.vect_add);
    }

    for (int k = 0; k < 100; ++k) {
        nav.fms_type[k] = 0;
        C_to_C("     ", nav.fms_idstr[k]);
        nav.fms_altstr[k][0] = 0;
        nav.fms_lat[k] = nav.fms_lon[k] = 0.0f;
    }
    nav.fms_disp_index = 0;
    clear_engine_rings();
    clear_crash_fire();

    atc_fp_ifr = 1;
    atc_pilot_male = 1;
    C_to_C("KMMM", atc_fp_depart);
    C_to_C("KMMM", atc_fp_dest);
    // The type said on the radio: the file name without ".acf", up to its first blank.
    C_to_C(a.name, atc_acf_type);
    const std::size_t n = std::strlen(atc_acf_type);
    if (n >= 4) atc_acf_type[n - 4] = 0;
    if (char *blank = std::strchr(atc_acf_type, ' ')) *blank = 0;
}

// The autopilot's altitude and speed windows start where the aircraft flies, on their knobs'
// grids (100 ft, 5 knots or miles an hour): engaged at once, a hold keeps this height and the
// auto-throttle this speed, not 0. The speed is the one the airspeed indicator reads: the air
// along the aircraft's nose, in the day's air (the standard air's speed along the path put a
// final flown at 150 at 145 on a cold day and at 160 on a hot one).
void selector_windows()
{
    const flt_struct &f = flt[0];
    set.altitude = set.current_altitude = 100.0f * std::round(f.h * con.mtrstoft / 100.0f);
    const float rho = density_at_altitude(prg.planet, f.h) * sea_level_density_ratio();
    const float the = f.the * con.degtorad, psi = f.psi * con.degtorad;
    const float nose = (f.vx - atm.wind_X_msc) * std::sin(psi) * std::cos(the) +
                       (f.vy - atm.wind_Y_msc) * std::sin(the) - (f.vz - atm.wind_Z_msc) * std::cos(psi) * std::cos(the);
    float speed = fltmax2(nose, 0.0f) * std::sqrt(fltmax2(rho, 0.0f) / 1.225f) * con.msctokts;
    if (!pln[0].asi_kts && con.sm_to_nm > 0.0f) speed /= con.sm_to_nm;
    set.airspeed = 5.0f * std::round(speed / 5.0f);
}

// Step 29: the situation block of a situation or movie file.
void apply_situation()
{
    flt_struct &f = flt[0];
    f.flap_rat = set.start_flap_rat;
    place_lever(0, lever::flap_rqst, set.start_flap_rqst);
    place_lever(0, lever::elev_trim, set.start_elev_trim);
    place_lever(0, lever::ailn_trim, set.start_ailn_trim);
    place_lever(0, lever::rudd_trim, set.start_rudd_trim);
    for (int k = 0; k < 3; ++k) f.m_fuel[k] = set.start_m_fuel[k];
    f.m_jettison = set.start_m_jettison;
    f.m_fixed = set.start_m_fixed;
    for (int e = 0; e < 8; ++e) {
        f.ENGN_ignition[e] = set.start_ENGN_ignition[e];
        place_throttle(0, e, set.start_ENGN_thro_ref[e]);
        place_prop(0, e, set.start_ENGN_prop[e]);
        place_blade_pitch(0, e, set.start_POINT_pitch_deg[e]);
        place_mixture(0, e, set.start_ENGN_mixt[e]);
        f.ENGN_tacrad[e] = f.POINT_tacrad[e] = set.start_tacrad[e];
    }
    for (int k = 0; k < FAIL_KINDS; ++k) {
        f.fail_stat[k] = set.start_fail_stat[k];
        f.fail_tm_v[k] = set.start_fail_tm_v[k];
    }
}

}  // namespace

int init_flt_count, init_flt_last_how, init_flt_last_where;

int airport_start_for_aircraft(int where)
{
    // The selected airport is the one nearest the last flight, a rooftop heliport maybe.
    const int a = msc.loc_apt_wrl;
    if (a < 0 || a >= static_cast<int>(vec_apt.size()) || vec_apt[a].rwy.empty()) return where;
    const int runways = static_cast<int>(vec_apt[a].rwy.size());
    const int selected = intlim(msc.lcl_rwy_ram, 0, runways - 1);
    // From the ramp any of the airport's runways will do.
    bool fits = runway_fits_user_aircraft(a, selected) != 0;
    for (int r = 0; where == START_AT_RAMP && r < runways; ++r) fits = fits || runway_fits_user_aircraft(a, r);
    if (fits) return where;
    const vec_rwy_struct &from = vec_apt[a].rwy[selected];
    if (!select_runway_for_user_aircraft(from.lat, from.lon) || where != START_AT_RAMP) return where;
    // At the ramp of the airport found, its first start location; without one, on its runway.
    if (vec_apt[msc.loc_apt_wrl].sta.empty()) return START_ON_RUNWAY;
    msc.lcl_rwy_ram = 0;
    return START_AT_RAMP;
}

void init_flt(int how, int where)
{
    ++init_flt_count;
    init_flt_last_how = how;
    init_flt_last_where = where;
    plane_forces_reset();  // a new flight predicts nothing from the last one's forces
    const int start = how;  // the kind asked for; `how` becomes START_AT_AIRPORT for starts that end on a runway
    flt_struct &f = flt[0];

    // 1. Selection clamps.
    const int airports = static_cast<int>(vec_apt.size());
    msc.loc_apt_wrl = airports > 0 ? intlim(msc.loc_apt_wrl, 0, airports - 1) : 0;
    if (airports > 0) {
        const vec_apt_struct &apt = vec_apt[msc.loc_apt_wrl];
        const int count = static_cast<int>(where == START_AT_RAMP ? apt.sta.size() : apt.rwy.size());
        msc.lcl_rwy_ram = count > 0 ? intlim(msc.lcl_rwy_ram, 0, count - 1) : 0;
    }
    // An airport start with nothing to start on resets the flight where it is.
    if (how == START_AT_AIRPORT && !airport_start_possible(where)) {
        no_airport_notice(where);
        how = START_IN_PLACE;
    }

    // 2. Refusals.
    if (special_refused(start)) return;

    // 3. Early re-centring.
    if (how == START_AT_AIRPORT) {
        const vec_apt_struct &apt = vec_apt[msc.loc_apt_wrl];
        const float lat = apt.rwy.empty() ? apt.sta[0].lat : apt.rwy[0].lat;
        const float lon = apt.rwy.empty() ? apt.sta[0].lon : apt.rwy[0].lon;
        recenter_scenery(lat, lon);
        recenter_scenery(lat, lon);
    }
    special_recenter(start);

    // 4, 5. Options and aircraft.
    special_options(start);
    special_aircraft(start);

    // 6. Start flags.
    env.obj_y_top = -9999.0f;
    env.over_obs = 0;
    special_flags(start);
    if (start == CMD_START_AEROTOW || start == CMD_START_WINCH) {
        how = START_AT_AIRPORT;
        where = START_ON_RUNWAY;
        if (!airport_start_possible(where)) {
            no_airport_notice(where);
            how = START_IN_PLACE;
        }
    }

    // 7. Second aircraft.
    special_second_aircraft(start);

    // 8. Position starts.
    if (how == CMD_OPEN_SITUATION || how == START_AT_POSITION) {
        xyz_with_latlonel(&f.x, &f.y, &f.z, set.start_lat, set.start_lon, set.start_h_MSL);
        f.psi = set.start_psi;
        f.the = 0.0f;
        f.V_msc = set.start_V_msc;
    }

    // 9. Strips and helipads become runway starts.
    if (special_strip(start)) {
        how = START_AT_AIRPORT;
        where = START_ON_RUNWAY;
        if (!airport_start_possible(where)) {
            no_airport_notice(where);
            how = START_IN_PLACE;
        }
    }

    // 10-18. Special placements; a region with nothing suitable ends the call here.
    final_aim pad = {};
    if (!special_place(start, &pad)) return;

    // 19. Airport starts.
    final_aim aim = {};
    if (how == START_AT_AIRPORT) {
        aim = place_at_airport(where);
        special_towplane(start);
    }

    // 20. Reset.
    reset_flight_state(start);

    // 21. Ramps and runways rest on the airport's flat surface, not on the terrain mesh.
    if (how == START_AT_AIRPORT && (where == START_AT_RAMP || where == START_ON_RUNWAY)) {
        float lat, lon, el, x, z;
        latlonel_with_xyz(&lat, &lon, &el, f.x, f.y, f.z);
        xyz_with_latlonel(&x, &env.obj_y_top, &z, lat, lon, vec_apt[msc.loc_apt_wrl].h);
        env.over_obs = 1;
        f.y = env.obj_y_top + pln[0].h_eqlbm;
    }

    // 22. Terrain floor, and where the aircraft is on the planet.
    float nx, ny, nz;
    env.local_y_cg = terrain_height_at(f.x, f.z, &nx, &ny, &nz, &f.i, &f.j, 1, "init flt min altitude");
    f.y = fltmax2(f.y, env.local_y_cg + pln[0].h_eqlbm);
    env.local_y_vp = env.local_y_cg;
    latlonel_with_xyz(&f.lat, &f.lon, &f.h, f.x, f.y, f.z);
    f.h_ind = f.h;
    // The session's first flight and each airport start point the GPS somewhere reachable.
    if (init_flt_count == 1 || how == START_AT_AIRPORT) gps_first_destination();

    // 23. Velocity, and the lines that start at the aircraft.
    velocity_in_region();
    f.double_x = f.x;
    f.double_y = f.y;
    f.double_z = f.z;
    for (int e = 0; e < 2; ++e) {
        env.jet_line[e][0] = env.tow_line[e][0] = f.x;
        env.jet_line[e][1] = env.tow_line[e][1] = f.y;
        env.jet_line[e][2] = env.tow_line[e][2] = f.z;
    }

    // 24. Failures.
    for (float &t : f.fail_tm_v) t = 100.0f;

    // 25-27. Gear, engines and cockpit.
    set_gear(start);
    engines_at_start(set.startup_running || f.V_msc > 1.0f, f.V_msc);
    set_cockpit(how == START_AT_AIRPORT ? START_AT_AIRPORT : start, where);

    // On a final it flies down the glide path trimmed, the stick centred; toward a rooftop pad
    // down a path to 200 ft above its deck, as on a final to it: placed at its estimated stall
    // speed and let go, a fixed-wing aircraft would stall and dive.
    if (how == START_AT_AIRPORT && (where == START_ON_FINAL_3NM || where == START_ON_FINAL_10NM))
        final_approach_trim(aim);
    if (start == CMD_APPROACH_BUILDING) final_approach_trim(pad);
    selector_windows();

    // 28. Local time from the longitude.
    msc.locl_time = fltwrap(msc.zulu_time + 3600.0f * static_cast<float>(intround(f.lon / 15.0f)), 0.0f, 86400.0f);

    // 29. Situation block.
    if (start == CMD_OPEN_SITUATION || start == CMD_OPEN_MOVIE) apply_situation();

    // 30. Finish.
    const float none[13] = {};
    sky_draw_precipitation(none, 1);
    sky_draw_windshield(0, none, 1);
    reset_data_io();
    logbook_flight_starts();
    euler_to_quat(f.the, f.psi, f.phi, f.q);
    // The starting view: an aircraft under 100 lb is watched from the runway end.
    APPLICATION_handlemenu(pln[0].m_max < 100.0f * con.lbstokgs ? CMD_VIEW_RUNWAY : CMD_VIEW_FORWARD);
    if (start == CMD_APPROACH_FRIGATE) speak_text("Frigate I L S is on 1 0 8 point 1 0.", 1);
    plugin_event_hook(4, 0);
}
