// The user plane's structural limits (over-G, overspeed with gear or flaps out) and the
// airframe failures they cause; crash detection and what follows a crash: a damped stop in
// place, or the crash sound, the notices that explain it and a new flight.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "HL_REPORT.H"
#include "HL_SOUND_CHANNELS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "SYSTEMS.H"
#include "HL_CLOCK.H"

namespace {

// The sink rate (m/s, negative down) beyond which touching the ground is a crash, set at the
// first call: the customer build's motion platform takes a lower one.
bool sink_limit_set = false;
float sink_limit = -15.0f;

// The last frame's fall, for the sink rate the aircraft meets the ground with: by the check of
// the frame it touches down, the contact's springs may have turned most of the fall round.
struct fall_memory {
    bool airborne = false;
    float vy = 0.0f;
};
fall_memory last_frame;

float sink_rate_met()
{
    const float vy = flt[0].vy;
    return last_frame.airborne ? fltmin2(vy, last_frame.vy) : vy;
}

int bits_of(float v)
{
    int b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

void fail(int kind) { flt[0].fail_stat[kind] = FAIL_MODE_FAILED; }

void notice(const char *l1, const char *l2, const char *l3, const char *l4)
{
    report_alert(0, l1, l2, l3, l4, ALERT_NOTICE);
}

const char *const WARNINGS_LINE =
    "(To avoid this occurrence again, you can fly more carefully or select the 'Warnings' item in the 'Settings' "
    "menu).";

// The likely causes, in this order, each its own notice.
void crash_notices()
{
    const flt_struct &f = flt[0];
    if (f.frame_ice > 0.0f || f.prop_ice > 0.0f || f.window_ice > 0.0f || f.inlet_ice > 0.0f)
        notice("The aircraft was carrying ice at time of impact.",
               "You have to keep out of the clouds between 0 and 32 deg F.",
               "There is a thermometer in the upper-right hand corner of the screen.", "");
    bool carb_ice = f.ENGN_crbice[7] > 0.0f;
    for (int e = 0; e < 7; ++e) carb_ice = carb_ice || f.ENGN_crbice[e] > 0.01f;
    if (carb_ice)
        notice("The aircraft was carrying carb ice at time of impact.",
               "You have to use carb heat when at low power in these weather conditions.",
               "Use carb heat on carbureted engines when operating with engine RPM below the green arc.", "");
    if (kind_failed(f, FAIL_VACUUM))
        notice("Your vacuum system had failed before impact.", "You have to keep a cross-check going.",
               "The rest of the airplane was in one piece until you buried it.",
               "Vantrel features realistic gyro spin-down effects, including gyro sluggishness and tumble.");
    if (f.over_g) notice("You busted the airframe G-limit.", WARNINGS_LINE, "", "");
    if (f.over_vne) notice("You busted the redline speed.", WARNINGS_LINE, "", "");
    if (f.over_vfe) notice("You extended the flaps above Vfe_kts.", WARNINGS_LINE, "", "");
}

// Which of the two crash tests fired, if either.
enum crash_test { NO_CRASH, SINK_RATE, BELOW_TERRAIN };

crash_test crash_found()
{
    const flt_struct &f = flt[0];
    if (sink_rate_met() < sink_limit) return SINK_RATE;
    // Water takes a moderate touchdown; a ship's deck or a platform does not.
    if (poly_is_wet(f.i, f.j) && !env.over_carr && !env.over_frig && !env.over_obs) return NO_CRASH;
    return f.y < env.local_y_cg ? BELOW_TERRAIN : NO_CRASH;
}

// The flight-model report keeps the test that fired with its figures: the notices name only
// the causes they know, so a crash without one is still explained there.
void report_crash(crash_test test)
{
    const flt_struct &f = flt[0];
    rpt_text("Crash at "), rpt_num(clk.elapsed_time, 0, 2), rpt_text(" s: ");
    if (test == SINK_RATE)
        rpt_text("sink rate "), rpt_num(sink_rate_met(), 0, 2), rpt_text(" m/s beyond "), rpt_num(sink_limit, 0, 2),
            rpt_text(" m/s");
    else
        rpt_text("centre of gravity "), rpt_num(env.local_y_cg - f.y, 0, 2), rpt_text(" m below the terrain");
    rpt_text(", IAS "), rpt_num(f.V_ind_kts, 0, 1), rpt_text(" kt, pitch "), rpt_num(f.the, 0, 1),
        rpt_text(" deg, roll "), rpt_num(f.phi, 0, 1), rpt_text(" deg.\n");
    rpt_flush();
}

// ---- Where the new flight starts ------------------------------------------------------------

// Lifts off without a take-off run: a helicopter's main rotor (3, the one with the collective), a
// rotor or lift fan (7, 6), or thrust vectored near upright.
bool takes_off_vertically(const pln_struct &a)
{
    for (int k = 0; k < intlim(a.num_thrustpoints, 0, ACF_ENGINES); ++k)
        if (a.prop_type[k] == 3 || a.prop_type[k] == 7 || a.prop_type[k] == 6) return true;
    return a.vectEQ && a.vect_max >= 80.0f;
}

// Ground run to lift off at 1.2 Vs with an average acceleration of 1.5 m/s2, and 15 % to spare.
float take_off_run_m(const pln_struct &a)
{
    const float v = 1.2f * fltmax2(a.est_Vs_msc, 0.0f);
    return 1.15f * v * v / (2.0f * 1.5f);
}

// Above the light-aircraft mass (5,700 kg) an aircraft takes off from pavement only.
bool needs_pavement(const pln_struct &a) { return a.m_max > 5700.0f; }

bool helipad(const vec_rwy_struct &r)
{
    return r.numstr[0] == 'H' || (r.surf_tex >= TEX_HELIPAD && r.surf_tex <= TEX_HELIPAD_DIRT);
}
bool paved(const vec_rwy_struct &r) { return r.surf_tex == TEX_RWY_LINE || r.surf_tex == TEX_RWY_LINE + 1; }
bool unpaved(const vec_rwy_struct &r) { return r.surf_tex >= TEX_RWY_GRASS && r.surf_tex <= TEX_RWY_LAKEBED; }

bool runway_usable(const vec_apt_struct &apt, const vec_rwy_struct &r, const pln_struct &a)
{
    if (r.numstr[0] == 'x') return false;  // a taxiway
    if (takes_off_vertically(a)) return true;
    if (apt.type == 17 || apt.type == 20 || helipad(r)) return false;  // a heliport or a pad
    if (!paved(r) && (!unpaved(r) || needs_pavement(a))) return false;
    return r.len >= take_off_run_m(a);
}

}  // namespace

int runway_fits_user_aircraft(int apt, int rwy)
{
    if (apt < 0 || apt >= static_cast<int>(vec_apt.size())) return 0;
    const vec_apt_struct &a = vec_apt[apt];
    if (rwy < 0 || rwy >= static_cast<int>(a.rwy.size())) return 0;
    return runway_usable(a, a.rwy[rwy], pln[0]) ? 1 : 0;
}

int select_runway_for_user_aircraft(double lat, double lon)
{
    int apt = -1, rwy = -1;
    if (!crash_restart_runway(lat, lon, &apt, &rwy)) return 0;
    const vec_apt_struct &A = vec_apt[apt];
    msc.loc_apt_wrl = apt;
    msc.lcl_rwy_ram = rwy;
    msc.backwards = std::fabs(fltwrap(atm.set_wind_dir_true[0] - A.rwy[rwy].psi_true, -180.0f, 180.0f)) >= 90.0f;
    std::memcpy(msc.apt_id_str, A.id, 4);
    msc.apt_id_str[4] = 0;
    return 1;
}

int crash_restart_runway(double lat, double lon, int *apt, int *rwy)
{
    const pln_struct &a = pln[0];
    const double k = std::cos(lat * M_PI / 180.0);
    double best = 1e30;
    int found = 0;
    for (int i = 0; i < static_cast<int>(vec_apt.size()); ++i)
        for (int r = 0; r < static_cast<int>(vec_apt[i].rwy.size()); ++r) {
            const vec_rwy_struct &w = vec_apt[i].rwy[r];
            if (!runway_usable(vec_apt[i], w, a)) continue;
            const double dlat = w.lat - lat, dlon = (w.lon - lon) * k;
            const double d = dlat * dlat + dlon * dlon;
            if (d < best) best = d, *apt = i, *rwy = r, found = 1;
        }
    return found;
}

namespace {

crash_test crash_now()
{
    if (!sink_limit_set) {
        sink_limit = prg.is_corvelle ? -7.5f : -15.0f;
        sink_limit_set = true;
    }
    if (!(msc.init_time > 5.0f) || plane_from_network(0) || !flt[0].onground_any) return NO_CRASH;
    return crash_found();
}

}  // namespace

int touchdown_is_crash() { return crash_now() != NO_CRASH; }

void structural_limits()
{
    flt_struct &f = flt[0];
    const pln_struct &a = pln[0];
    if (msc.init_time > 5.0f) {
        if (!f.over_vne && !f.over_g && set.warn_overgforce && (f.g_nrml > a.Gpos || f.g_nrml < -a.Gneg))
            f.over_g = 1;
        if (!f.over_vne && !f.over_g && set.warn_overspeed && f.V_ind_kts > 1.1f * a.Vne_kts) f.over_vne = 1;
        if (!f.over_vle && set.warn_overspeed_gear && f.V_ind_kts > 1.1f * a.Vle_kts && set.gear_handle_status)
            f.over_vle = 1;
        if (!f.over_vfe && set.warn_overspeed_flaps && f.V_ind_kts > 1.1f * a.Vfe_kts && f.flap_rqst > 0.01f) {
            f.over_vfe = 1;
            const int k = (3 * kv_rand()) / 32768;  // 0 left, 1 right, 2 both
            if (k != 1) fail(FAIL_LEFT_FLAPS);
            if (k != 0) fail(FAIL_RIGHT_FLAPS);
        }
    }
    if (f.over_g) fail(FAIL_SEIZURE_FIRST), fail(FAIL_SEIZURE_FIRST + 1);
    // The first four wing pairs lose their left wing.
    if (f.over_vne || f.over_g)
        for (int pair = 0; pair < 4; ++pair) fail(FAIL_PART_BASE + PART_WING0 + 2 * pair);
}

namespace {

// The new flight starts on the nearest runway the aircraft can use, facing into the wind; the
// airport that the sweep picked (the nearest, a rooftop pad maybe) is not one for every aircraft.
void choose_restart_runway(char (&told)[200])
{
    told[0] = 0;
    if (!select_runway_for_user_aircraft(flt[0].lat, flt[0].lon)) return;
    const vec_apt_struct &A = vec_apt[msc.loc_apt_wrl];
    const vec_rwy_struct &r = A.rwy[msc.lcl_rwy_ram];
    char end1[12], end2[12];
    rway_end_names(r.numstr, end1, end2);
    std::snprintf(told, sizeof told, "The aircraft crashed. The new flight starts on runway %s at %.4s.",
                  msc.backwards ? end2 : end1, A.id);
}

}  // namespace

void crash_check()
{
    flt_struct &f = flt[0];
    const crash_test test = crash_now();
    last_frame.airborne = !f.onground_any;
    last_frame.vy = f.vy;
    if (test == NO_CRASH) return;
    crash_takes_back_landing();
    if (fm_services.plugin_event) fm_services.plugin_event(2, bits_of(clk.elapsed_time), bits_of(0.0f), 0, 0);
    if (!set.reset_on_crash) {
        // Stop where it is: the flight model damps the motion for a second.
        if (clk.elapsed_time >= msc.crash_damp_timeout) {
            report_crash(test);
            msc.crash_damp_timeout = clk.elapsed_time + 1.0f;
        }
        f.vx = f.vy = f.vz = 0.0f;
        if (fm_services.light_crash_fire) fm_services.light_crash_fire(f.x, env.local_y_cg, f.z);
        return;
    }
    if (fm_services.restart_loop_sounds) fm_services.restart_loop_sounds(0);
    if (fm_services.play_sound) fm_services.play_sound(SND_CRASH, 0, 1.0f, 1.0f);
    report_crash(test);
    // The sound and the report have their moment before the notices (null: no wait, as a
    // flight without a window has nothing to show).
    if (fm_services.wait_without_drawing) fm_services.wait_without_drawing(4.0f);
    crash_notices();
    if (prg.is_corvelle && net.use_ip[11] && fm_services.UDP_send) {
        const int motion[3] = {-990, 0, -999};
        fm_services.UDP_send("CRVL", 0, motion, static_cast<int>(sizeof motion), 11);
    }
    char told[200];
    choose_restart_runway(told);
    // Without a sound device the crash made no sound: the message line tells it.
    if (!dvc.sound_avail && told[0]) {
        C_to_C(told, dvc.verbal_string);
        dvc.verbal_timeout = clk.elapsed_time + 6.0f + 0.125f * static_cast<float>(std::strlen(told));
    }
    if (fm_services.init_flt) fm_services.init_flt(START_AT_AIRPORT, START_ON_RUNWAY);
    if (fm_services.restart_loop_sounds) fm_services.restart_loop_sounds(1);
}

void crash_reset()
{
    sink_limit_set = false;
    sink_limit = -15.0f;
    last_frame = fall_memory{};
}
