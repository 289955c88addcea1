// Engine and propeller governors of the user plane: the lever logic that runs before the
// autopilot (reversers, idle selection, afterburners) and the governors that run after it
// (engine speed, propeller speed and pitch modes, the quadrant failure, differential
// collective); and the constant-speed blade's pitch, which the force sub-steps move.
#include <cmath>

#include "ENGINES.H"
#include "FLIGHT_MODEL.H"
#include "HL_PARTS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "ROTOR.H"
#include "HL_CLOCK.H"

namespace {


// Engine kinds that turn a propeller through a shaft (piston, turboprop, electric).

// A working full-authority or collective-governed engine.
bool governed(int p, int e) { return equipment_working(p, e) && failure_slot_ok(p, e); }

// The engine-speed governor: each governed engine trims its throttle toward red line, then
// the group is pulled toward its mean throttle with a time constant of a second.
void engine_speed_governor(int p)
{
    const pln_struct &a = pln[p];
    flt_struct &f = flt[p];
    const float prd = clk.prd;
    const int n = acf_engines(a);
    bool in_group[ACF_ENGINES] = {};
    float sum = 0.0f;
    int count = 0;
    for (int e = 0; e < n; ++e)
        if (f.ENGN_burning_fuel[e] && governed(p, e)) {
            in_group[e] = true;
            sum += f.ENGN_thro_ref[e];
            ++count;
        }
    if (count == 0) return;
    const float mean = sum / count;
    for (int e = 0; e < n; ++e) {
        if (!in_group[e]) continue;
        const bool rotor_rocket = a.engn_type[e] == ENGN_TYPE_TIP_ROCKETS;
        const float R = rotor_rocket ? a.RSC_redline_PROP : a.RSC_redline_ENGN;
        const float w = rotor_rocket ? f.POINT_tacrad[e] : f.ENGN_tacrad[e];
        const float wdot = rotor_rocket ? f.POINT_omegadot[e] : f.ENGN_omegadot[e];
        const float t = fltlim(f.ENGN_thro_ref[e] + prd * (0.1f * (R - w) - 0.2f * wdot), 0.0f, a.throt_max_FWD);
        set_throttle(e, t);
        place_throttle(p, e, (1.0f - prd) * f.ENGN_thro_ref[e] + prd * mean);
    }
}

// The requested speed of a propeller governed for its design tip Mach number; without a
// blade radius there is no target and the lever stays.
void tip_mach_target(int p, int e)
{
    const pln_struct &a = pln[p];
    flt_struct &f = flt[p];
    const float m50 = a.tip_mach_des_50, m100 = a.tip_mach_des_100;
    // Full power flies the full-power design, half power the other; no power figure, their mean.
    const float M = interp(a.power_max, m100, 0.5f * a.power_max, m50, f.ENGN_power[e], 0);
    if (a.semilen_SEG[e] == 0.0f) return;
    place_prop(p, e, std::sqrt(fltmax2(0.0f, sqr(M * con.lcl_a) - sqr(f.V_msc))) / a.semilen_SEG[e]);
}

// The speed a constant-speed propeller governs to: its lever's, or with sync propeller 0's
// actual speed; seven eighths of it during the over-speed test.
float governed_speed(int p, int e)
{
    const flt_struct &f = flt[p];
    float S = f.ENGN_prop[e];
    if (set.prop_sync_on && e > 0) S = f.POINT_tacrad[0];
    if (clk.elapsed_time < f.prop_ospeed_test_timeout) S *= 0.875f;
    return S;
}

bool constant_speed(int type) { return type == 1 || type == 4 || type == 7; }

// Mode changes and blade pitch of a constant-speed propeller.
void constant_speed_prop(int p, int e)
{
    const pln_struct &a = pln[p];
    flt_struct &f = flt[p];
    int mode = f.ENGN_prop_mode[e];
    if (!a.props_linked) {
        // A zero top of the green arc leaves no feather position on the lever.
        const bool lever_feather =
            a.RSC_maxgreen_PROP != 0.0f && std::fabs(f.ENGN_prop[e] - a.RSC_mingreen_PROP) / a.RSC_maxgreen_PROP < 0.025f;
        const bool auto_feather = !f.ENGN_burning_fuel[e] && a.auto_feather_EQ && set.auto_feather_mode == 1 &&
                                  !kind_failed(f, FAIL_AUTO_FEATHER) && set.starter_duration[e] < 0.01f;
        if (lever_feather || auto_feather)
            mode = 0;
        else if (mode == 0 && con.rsctorpm * f.POINT_tacrad[e] > 120.0f)
            mode = 1;
    }
    if (mode == 2 && f.ENGN_thro_ref[e] > 0.0f) mode = 1;
    place_prop_mode(p, e, mode);

    switch (f.ENGN_prop_mode[e]) {
    case 0: set_prop_pitch(e, a.feathered_pitch); break;
    // Governed: the blade moves in every force sub-step (constant_speed_pitch_step).
    case 1: break;
    case 2: set_prop_pitch(e, 0.0f); break;
    case 3: set_prop_pitch(e, a.reversed_pitch); break;
    default: break;
    }
}

void propeller_governors(int p)
{
    const pln_struct &a = pln[p];
    flt_struct &f = flt[p];
    const int n = acf_thrust_points(a);
    for (int e = 0; e < n; ++e) {
        if (!have_this_part(p, e, 6)) continue;
        const int type = a.prop_type[e];
        if (type == 4) tip_mach_target(p, e);
        if (a.auto_rpm_with_tvec)
            place_prop(p, e, interp(0.0f, a.RSC_mingreen_PROP, 90.0f, a.RSC_redline_PROP, a.vertcant_now[e], 0));
        if (type == 0) {
            place_prop_mode(p, e, 1);
            set_prop_pitch(e, 0.0f);
        } else if (type == 2) {
            // Fine pitch at red line, coarse at the bottom of the green arc.
            place_prop_mode(p, e, 1);
            set_prop_pitch(e, interp(a.RSC_redline_PROP, a.min_pitch[e], a.RSC_mingreen_PROP, a.max_pitch[e], f.ENGN_prop[e], 1));
        } else if (constant_speed(type)) {
            constant_speed_prop(p, e);
        }
    }
}

// Multi-rotor control by blade pitch: roll and pitch through vertical thrust lines, yaw
// through horizontal ones, each by the side of the centre of gravity the rotor sits on.
void differential_collective(int p)
{
    const pln_struct &a = pln[p];
    flt_struct &f = flt[p];
    if (!(a.diff_coll_with_roll > 0.0f || a.diff_coll_with_hdng > 0.0f || a.diff_coll_with_ptch > 0.0f)) return;
    const int n = acf_thrust_points(a);
    if (n == 0) return;
    float mean = 0.0f;
    for (int e = 0; e < n; ++e) mean += f.POINT_pitch_deg[e];
    mean /= n;
    for (int e = 0; e < n; ++e) {
        const float c = a.vertcant_now[e] * con.degtorad;
        const float sx = a.Xarm[e] < 0.0f ? -1.0f : 1.0f, sz = a.Zarm[e] < 0.0f ? -1.0f : 1.0f;
        place_blade_pitch(p, e, mean - sx * a.diff_coll_with_roll * f.FC_roll * std::sin(c) -
                                    sx * a.diff_coll_with_hdng * f.FC_hdng * std::cos(c) -
                                    sz * a.diff_coll_with_ptch * f.FC_ptch * std::sin(c));
    }
}

}  // namespace

void engine_lever_logic(int p)
{
    const pln_struct &a = pln[p];
    flt_struct &f = flt[p];
    const int n = acf_engines(a);
    for (int e = 0; e < n; ++e) {
        const int type = a.engn_type[e];
        if (kind_failed(f, FAIL_REVERSER_FIRST + e)) place_prop_mode(p, e, 3);  // the reverser deploys by itself
        const int &mode = f.ENGN_prop_mode[e];
        if (engn_type_is_prop(type) && mode == 3 && f.ENGN_prop[e] < 0.75f * a.RSC_redline_PROP) {
            place_prop_mode(p, e, 1);
            place_throttle(p, e, 0.0f);
        }
        // Without an idle switch the condition lever picks high idle.
        if (engn_type_is_turbo(type) && !a.has_idlespeed) set.idle_speed[e] = f.ENGN_mixt[e] > 0.25f ? 1 : 0;
        f.ENGN_burner_on[e] = engn_type_is_jet(type) && a.burner_inc > 1.0f && f.ENGN_burning_fuel[e] &&
                                      f.ENGN_thro_use[e] > 0.99f && f.ENGN_N1_[e] > 99.0f && mode != 3 &&
                                      set.airspeed_mode != 10 && (f.vect_add <= 0.01f || a.lift_fan_rat <= 0.01f)
                                  ? 1
                                  : 0;
    }
}

void constant_speed_pitch_step(int e)
{
    const pln_struct &a = pln[0];
    const flt_struct &f = flt[0];
    if (e < 0 || e >= ACF_ENGINES || !constant_speed(a.prop_type[e]) || f.ENGN_prop_mode[e] != 1) return;
    // Overspeed coarsens the blade, the acceleration leading the speed. That lead closes a
    // loop through the blades' own drag, a degree more pitch slowing the propeller by k rad/s/s
    // at once, quicker than a long frame: so the blade moves with the propeller's speed in each
    // sub-step, and the loop is taken implicitly, settling rather than overshooting further
    // each step.
    const float I = a.mi_prop_rpm[e];
    const float k = I > 0.0f ? fltmax2(blade_drag_torque_per_degree(e), 0.0f) / I : 0.0f;
    const float lead = 4.0f, gain = 0.2f, dt = clk.prd;
    const float rate = gain * (f.POINT_tacrad[e] + lead * f.POINT_omegadot[e] - governed_speed(0, e));
    set_prop_pitch(e, f.POINT_pitch_deg[e] + dt * rate / (1.0f + dt * gain * lead * k));
}

void engine_governors(int p)
{
    engine_speed_governor(p);
    propeller_governors(p);
    flt_struct &f = flt[p];
    if (kind_failed(f, FAIL_THROTTLE_QUADRANT))
        for (int e = 0; e < acf_engines(pln[p]); ++e) place_throttle(p, e, 0.0f);
    differential_collective(p);
}
