// Brakes, high-lift devices, actuators and gear of the user plane: what happens at touchdown,
// the rejected take-off, the rate-limited actuators with their sounds, the thrust points of
// vectoring nacelles, the tilt-wing, automatic slats and the landing-gear actuator.
#include <cmath>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "HL_SOUND_CHANNELS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "HL_CLOCK.H"

namespace {

// The kept edges of the last frame, in their starting states.
struct kept_state {
    int any_down = 1, all_down = 1;   // wheels on the ground last frame
    int autobrake_armed = 0;          // armed by a frame fully in the air
    int throttle_low = 1;             // the lowest throttle was below 0.1
    int actuators_moving = 0, starter_turning = 0;
};
kept_state kept;

bool bus_power() { return fm_services.bus_has_power ? fm_services.bus_has_power() != 0 : true; }
void key(int kind, int function)
{
    if (fm_services.handlekey) fm_services.handlekey(kind, static_cast<unsigned char>(set.key_map[function]));
}
void play(int channel)
{
    if (fm_services.play_sound) fm_services.play_sound(channel, 1, 1.0f, 1.0f);
}
void stop(int channel)
{
    if (fm_services.stop_sound) fm_services.stop_sound(channel);
}
bool autopilot_engaged()
{
    return set.airspeed_mode != 9 || set.heading_mode != 9 || set.altitude_mode != 9 || set.ap_mode_4 != 9 ||
           set.ap_mode_5 != 9;
}

// A rate limit of `rate` per second over the frame; no travel time moves it at once.
float travel_step(float diff, float per_second)
{
    const float d = std::fabs(diff);
    if (!(per_second >= 0.0f) || std::isinf(per_second)) return d;
    return fltmax2(0.0f, fltmin2(d, per_second * clk.prd));
}
// Moves *value toward target by at most step; true when it moved.
bool actuate(float *value, float target, float step, bool allowed)
{
    const float diff = target - *value;
    if (!allowed || !(std::fabs(diff) > 0.0001f)) return false;
    *value += diff > 0.0f ? step : -step;
    return true;
}

// Touchdown automatics, the rejected take-off and the tail-wheel brake relief.
void touchdown_and_brakes(int p)
{
    const pln_struct &a = pln[p];
    flt_struct &f = flt[p];
    const bool touchdown = f.onground_any && !kept.any_down;

    if (touchdown && a.autosbrkEQ && f.sbrk_rqst < 0.0f) place_lever(p, lever::sbrk_rqst, 1.0f);

    if (kept.autobrake_armed && f.onground_all && !kept.all_down) {
        static const float levels[4] = {0.4f, 0.6f, 0.8f, 1.0f};
        if (a.autofbrkEQ && set.auto_brake_settings >= 1 && set.auto_brake_settings <= 4)
            place_lever(p, lever::parkbrake, levels[set.auto_brake_settings - 1]);
        if (autopilot_engaged()) key(2, KEY_CMD_AP_OFF);
    }

    float lowest = 1.0f;
    for (int e = 0; e < acf_engines(a); ++e) lowest = fltmin2(lowest, f.ENGN_thro_ref[e]);
    const bool low = lowest < 0.1f;
    if (set.auto_brake_settings == -1 && low && !kept.throttle_low) place_lever(p, lever::parkbrake, 1.0f);
    kept.throttle_low = low;

    // Both speeds in knots: reversers deploy while faster than half the stall speed.
    if (touchdown && a.rev_on_touchdown && f.V_ind_kts > 0.5f * con.msctokts * a.est_Vs_msc) key(0, KEY_CMD_REVERSERS);

    kept.any_down = f.onground_any;
    kept.all_down = f.onground_all;
    if (f.onground_all)
        kept.autobrake_armed = 0;
    else if (!f.onground_any)
        kept.autobrake_armed = 1;
    else if (a.is_taildragger && f.the < a.the_eqlbm - 5.0f && f.Q < 0.0f)
        // The tail comes up: ease the brakes before a nose-over.
        place_lever(p, lever::parkbrake, f.parkbrake * (1.0f - 2.0f * clk.prd));
}

// Requests, rate-limited actuators and the flap and starter sounds.
void actuators(int p)
{
    const pln_struct &a = pln[p];
    flt_struct &f = flt[p];
    if (a.autosweepEQ) place_lever(p, lever::swdi_rqst, 1.0f - std::sqrt(fltmax2(0.0f, f.flap_rat)));
    f.slat_rqst = f.flap_rqst > 0.01f ? 1.0f : 0.0f;
    if (a.flaps_with_gearEQ) place_lever(p, lever::flap_rqst, static_cast<float>(set.gear_handle_status));
    if (a.flaps_with_vecEQ) {
        const float r = interp(a.vect_min, 0.0f, a.vect_max, 1.0f, f.vect_add, 0);
        place_lever(p, lever::flap_rqst, r * r);
    }

    const float per_flap = a.flap_deftime > 0.0f ? 1.0f / a.flap_deftime : INFINITY;
    const float sweep = travel_step(f.swdi_rqst - f.swdi_rat, 0.1f);
    const float vector = travel_step(f.vect_rqst - f.vect_add, a.vect_rate);
    const float flaps = a.flapEQ ? travel_step(f.flap_rqst - f.flap_rat, per_flap) : 0.0f;
    const float slats = a.slatEQ ? travel_step(f.slat_rqst - f.slat_rat, 4.0f * per_flap) : 0.0f;

    const bool power = bus_power();
    bool moving = false;
    moving |= actuate(&f.swdi_rat, f.swdi_rqst, sweep, power && (a.varsweepEQ || a.vardihedEQ || a.varincEQ));
    moving |= actuate(&f.vect_add, f.vect_rqst, vector, power && a.vectEQ);
    moving |= actuate(&f.flap_rat, f.flap_rqst, flaps, power && a.flapEQ);
    actuate(&f.slat_rat, f.slat_rqst, slats, power && a.slatEQ && !kind_failed(f, FAIL_SLATS));  // slats run silent

    bool starter = false;
    for (int e = 0; e < acf_engines(a); ++e)
        if (engn_type_is_recip(a.engn_type[e]) && set.starter_duration[e] > 0.01f && power) starter = true;

    if (moving && !kept.actuators_moving) play(SND_FLAPS);
    if (!moving && kept.actuators_moving) stop(SND_FLAPS);
    if (starter && !kept.starter_turning) play(SND_ENGINE_START);
    if (!starter && kept.starter_turning) stop(SND_ENGINE_START);
    kept.actuators_moving = moving;
    kept.starter_turning = starter;
}

// Thrust points of nacelles that swing about a pivot, and the tilt of a tilt-wing.
void thrust_points_and_tilt(int p)
{
    const pln_struct &a = pln[p];
    flt_struct &f = flt[p];
    for (int e = 0; e < acf_thrust_points(a); ++e) {
        const float c = a.vertcant_now[e] * con.degtorad, s = std::sin(c), k = std::cos(c);
        f.POINT_XYZ[e][0] = a.Xarm[e];
        f.POINT_XYZ[e][1] = a.Yarm[e] - a.vectarmZ * s + a.vectarmY * k;
        f.POINT_XYZ[e][2] = a.Zarm[e] + a.vectarmZ * k + a.vectarmY * s;
    }
    f.wing_tilt_ptch = a.wing_tilt_ptch * f.FC_ptch;
    f.wing_tilt_roll = a.wing_tilt_roll * f.FC_roll;
}

// Slats out at once when a wing nears its stall.
void automatic_slats(int p)
{
    const pln_struct &a = pln[p];
    flt_struct &f = flt[p];
    if (!a.slatEQ || kind_failed(f, FAIL_SLATS) || !a.autoslatEQ) return;
    if (!(f.V_ind_kts > 0.25f * con.msctokts * a.est_Vs_msc)) return;
    for (int i = PART_WING0; i < PART_XARM_WING0; ++i)
        if (std::fabs(a.dihednow[i]) < 45.0f && have_this_part(p, i, 6) && f.alpha_el[i][0][0] > a.alpha_max[i] - 5.0f)
            f.slat_rat = 1.0f;
}

}  // namespace

void brakes_flaps_gear(int p)
{
    touchdown_and_brakes(p);
    actuators(p);
    thrust_points_and_tilt(p);
    automatic_slats(p);
    gear_deploy_step(p, set.gear_handle_status);
}

void gear_deploy_step(int p, int down)
{
    if (p < 0 || p >= PLANE_SLOTS) return;
    pln_struct &a = pln[p];
    const flt_struct &f = flt[p];
    if (!a.gear_retract) return;
    for (int k = PART_GEAR0; k < ACF_PARTS; ++k) {
        if (!have_this_part(p, k, 6) || kind_failed(f, FAIL_GEAR_FIRST + k - PART_GEAR0)) continue;
        // Each leg runs 0.5 to 1.5 times its rate, a new factor every second.
        const long second = static_cast<long>(std::floor(k + static_cast<double>(clk.elapsed_time)));
        const float factor = randrat[((second % 10000) + 10000) % 10000] + 0.5f;
        const float target = down ? 1.0f : 0.0f;
        if (!(a.gear_cyctim[k] > 0.0f)) {
            a.gear_deploy[k] = target;  // no cycle time: the leg is there at once
            continue;
        }
        const float step = factor * clk.prd / a.gear_cyctim[k];
        a.gear_deploy[k] = fltlim(a.gear_deploy[k] + (down ? step : -step), 0.0f, 1.0f);
    }
}

void brakes_flaps_gear_reset() { kept = kept_state{}; }

float flap_snap_to_detent(float request, bool ties_down)
{
    const pln_struct &a = pln[0];
    const int last = a.flap_detents > 7 ? 7 : a.flap_detents;
    // A table with no entries, or entries out of order, leaves the request as it is.
    if (last < 0 || !std::isfinite(request)) return request;
    for (int j = 0; j <= last; ++j)
        if (!std::isfinite(a.flap_dn[j]) || (j > 0 && a.flap_dn[j] < a.flap_dn[j - 1])) return request;
    const float span = a.flap_dn[last] - a.flap_dn[0];
    float best = request, best_d = 9.9f;
    for (int j = 0; j <= last; ++j) {
        const float pos = span == 0.0f ? 0.5f : (a.flap_dn[j] - a.flap_dn[0]) / span;
        const float d = std::fabs(pos - request);
        // Two as near differ by the table's rounding alone.
        if (ties_down ? d <= best_d + 1e-4f : d < best_d) best_d = d, best = pos;
    }
    return best;
}
