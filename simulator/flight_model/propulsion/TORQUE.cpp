// Engine and propeller torque of the user plane: the shaft torque of every engine that turns a
// propeller, rotor or lift fan, the clutches and the common shaft, the propellers' rotation and
// reaction torque, then the blades (a governed blade's pitch first); and the gas-generator
// spool of the turbines.
#include <cmath>
#include <cstdio>

#include "ENGINES.H"
#include "FLIGHT_MODEL.H"
#include "HL_PARTS.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "HL_CLOCK.H"
#include "HL_TYPES.H"

namespace {


int idle_index(int e) { return set.idle_speed[e] ? 1 : 0; }

// A zero red line or engine inertia in the aircraft file leaves the engine still rather than
// dividing by zero.
bool engine_still(int e) { return pln[0].RSC_redline_ENGN <= 0.0f || pln[0].mi_engn_rpm[e] <= 0.0f; }

// So does a zero propeller inertia for the propeller.
bool prop_still(int p) { return pln[0].mi_prop_rpm[p] <= 0.0f; }

bool present(int p) { return have_this_part(0, p, 6) != 0; }

bool prerotator_rotor(int p) { return present(p) && rotor_can_prerotate(p); }

// Keeps the sign, so a negative throttle gives a negative demand instead of a NaN: -0.25 becomes
// -0.5.
float signed_sqrt(float u) { return u >= 0.0f ? std::sqrt(u) : -std::sqrt(-u); }

void engine_report(int e)
{
    const flt_struct &f = flt[0];
    char head[32];
    std::snprintf(head, sizeof head, "ENGINE #%2d", e + 1);
    rpt_text("\n");
    rpt_full_row();
    rpt_heading(head, 87);
    rpt_full_row();
    rpt_text("   throttle="), rpt_num(f.ENGN_thro_use[e], 7, 4), rpt_text(" ratio.\n");
    rpt_text("   omega   ="), rpt_num(f.ENGN_tacrad[e], 7, 2), rpt_text(" rad/sec.\n");
    rpt_text("   torque  ="), rpt_num(f.ENGN_TRQ[e], 10, 2), rpt_text(" N-m.\n");
    rpt_text("   power   ="), rpt_num(f.ENGN_power[e], 10, 2), rpt_text(" W.\n");
}

void prop_torque_report(int p)
{
    const flt_struct &f = flt[0];
    rpt_text("\n");
    rpt_full_row();
    rpt_heading("PROP TORQUE", 86);
    rpt_full_row();
    rpt_text("prop torque application #"), rpt_int(p), rpt_text(", flt[0].POINT_driv_TRQ[en]="),
        rpt_num(f.POINT_driv_TRQ[p]), rpt_text(", pln[0].prop_dir[en]="), rpt_num(pln[0].prop_dir[p]),
        rpt_text(", flt[0].vertcant[en]="), rpt_num(f.vertcant[p]), rpt_text("\n");
    rpt_text("prop torque application #"), rpt_int(p), rpt_text(", flt[0].L="), rpt_num(f.L), rpt_text("\n");
    rpt_text("prop torque application #"), rpt_int(p), rpt_text(", flt[0].N="), rpt_num(f.N), rpt_text("\n\n");
}

// The shaft torque of engine e (an engine that drives a propeller), its power density ratio, manifold
// pressure and N1.
void engine_shaft(int e)
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    const int kind = a.engn_type[e];
    const float tq = a.trq_max_eng;

    // Boost adds a fixed share, and the limit of 1 below makes it hold full power up to some
    // height. A boost of 0.3 atmospheres at rest gives 0.9 at a density ratio of 0.6, and is cut
    // from 1.1 to 1 at 0.8.
    float s = a.max_boost_pas / 101325.0f + con.lcl_sig * (con.lcl_P_pas + 0.75f * f.Qstatic) /
                                                fltmax2(con.lcl_P_pas, 1.0f);
    s = fltlim(s, 0.0f, 1.0f);
    if (kind == ENGN_TYPE_PISTON_CARB) {
        s *= 1.0f - 0.1f * f.ENGN_heat[e];
        s *= 1.0f - f.ENGN_crbice[e];
    }
    if (engn_type_is_recip(kind) && (f.ENGN_ignition[e] == 1 || f.ENGN_ignition[e] == 2)) s *= 0.85f;
    s *= fltlim(1.0f - f.inlet_ice, 0.0f, 1.0f);
    f.ENGN_sigma[e] = s;

    // Must stay ahead of the divisions by the red line below. The density ratio is already stored
    // by then, while the manifold pressure keeps its last value.
    if (engine_still(e)) {
        f.ENGN_TRQ[e] = f.ENGN_tacrad[e] = f.ENGN_omegadot[e] = f.ENGN_N1_[e] = 0.0f;
        if (prg.cycout) engine_report(e);
        return;
    }

    const float r = f.ENGN_tacrad[e] / a.RSC_redline_ENGN;
    // Mirrors the speed about the red line, so the driving torque falls off on both sides: 1.2
    // counts as 0.8, and nothing is left at twice the red line or in reverse.
    const float fold = fltlim(r < 1.0f ? r : 2.0f - r, 0.0f, 99.9f);
    // Dry friction with its sign, ramped in over the first hundredth of the red line so that it
    // passes smoothly through zero at rest.
    const float c = fltlim(100.0f * r, -1.0f, 1.0f);

    if (kind == ENGN_TYPE_TURBOPROP_FREE) {
        update_turbine_N1(e);
        const float n = f.ENGN_N1_[e] / 100.0f;
        // At full N1 and density ratio 1 this gives twice the maximum torque at standstill and 2 -
        // 1 - 0.01 = 0.99 of it at the red line. The floor under n keeps pow from a negative base,
        // which would give NaN.
        f.ENGN_TRQ[e] = tq * s * (2.0f * std::pow(fltmax2(n, 0.0f), 2.5f) - r * r - 0.01f * c);
        if (prg.cycout) engine_report(e);
        return;
    }

    // Throttle demand.
    float t = 0.0f;
    if (f.ENGN_burning_fuel[e]) {
        const int j = idle_index(e);
        float i = 0.0f;
        if (engn_type_is_recip(kind)) i = 0.04f * a.idle_rat[j];
        else if (kind == ENGN_TYPE_TURBOPROP_FIXED) i = turbine_spool_ratio(e) * a.idle_rat[j] * (j ? 0.15f : 0.06f);
        // The idle share i is a floor that fades out towards full throttle, where the sum is 1.
        // With i = 0.04 a throttle of 0.25 gives 0.04 + 0.96 * 0.5 = 0.52.
        t = (i + (1.0f - i) * signed_sqrt(f.ENGN_thro_use[e])) * f.ENGN_mixt_pow_rat[e];
        // Idle governor of an engine run by wire.
        const float W = a.RSC_idlespeed_ENGN;
        // Being 10 percent below the idle speed adds 0.2 to the demand. The test on W also guards
        // the division.
        if (a.drive_by_wire_EQ && W > 0.0f && f.ENGN_tacrad[e] < W) t += 2.0f * (W - f.ENGN_tacrad[e]) / W;
    }

    // Drive, friction and starter, each as a fraction of the maximum torque. The constants balance
    // so that full demand at the red line and density ratio 1 nets 1: pistons 1.85 - 0.85, fixed
    // turboprops 1.25 - 0.25, electric motors 1.01 - 0.01. Change one and its partner has to
    // follow.
    float D = 0.0f, F = 0.0f, S = 0.0f;
    const float rr = r * std::fabs(r);
    if (engn_type_is_recip(kind)) {
        // A motored piston engine's friction at low speed is about a bar of mean effective
        // pressure against the ten or eleven of its maximum torque: a tenth, from the first turn.
        D = s * (1.75f * std::sqrt(fold) * t + 0.1f * f.ENGN_burning_fuel[e]);
        if (f.ENGN_tacrad[e] < 0.25f * a.RSC_idlespeed_ENGN) D = 0.0f;  // stalled
        F = s * (0.75f * rr + 0.1f * c);
    } else if (kind == ENGN_TYPE_TURBOPROP_FIXED) {
        D = 1.25f * std::pow(fold, 0.1f) * s * t;
        // Below a tenth of the idle speed burning fuel gives no torque, so the starter has to
        // bring the shaft that far.
        if (f.ENGN_tacrad[e] < 0.1f * a.RSC_idlespeed_ENGN) D = 0.0f;
        F = 0.24f * s * rr + 0.01f * c;
    } else {  // electric
        D = 1.01f * t;
        F = 0.01f * c;
    }
    // The starter torque includes trans_loss because engine_clutch_torque subtracts that loss
    // again; the extra for pistons and fixed turboprops works against the engine's own friction.
    if (set.starter_duration[e] > 0.01f) {
        const float volt = f.ENGN_bat_volt[e] * a.starter_rat;
        if (engn_type_is_recip(kind)) S = volt * (a.trans_loss + 0.46f);
        else if (kind == ENGN_TYPE_TURBOPROP_FIXED) S = volt * (a.trans_loss + 0.09f);
        else S = volt * a.trans_loss;
    }
    f.ENGN_TRQ[e] = (D - F + S) * tq;

    // Manifold pressure, lagged one second.
    const float ambient = con.lcl_P_pas * con.pasto_hg;
    const float thr = interp(0.0f, 0.3f, a.throt_max_FWD, 1.0f, f.ENGN_thro_use[e]);
    const float spd = interp(0.75f * a.RSC_redline_ENGN, 1.15f, a.RSC_redline_ENGN, 1.0f, f.ENGN_tacrad[e]);
    const float target = thr * spd * a.mp_max * s;
    // A stopped engine shows ambient pressure, and from the idle speed upwards the pressure set by
    // throttle and speed takes over.
    const float m = interp(0.0f, ambient, a.RSC_idlespeed_ENGN, target, f.ENGN_tacrad[e]);
    f.ENGN_MPR[e] = m * clk.prd + (1.0f - clk.prd) * f.ENGN_MPR[e];
    f.ENGN_N1_[e] = fltmax2(0.0f, 100.0f * r);
    if (prg.cycout) engine_report(e);
}

// A lift fan has no engine of its own: the engine slot with the fan's index carries its speed,
// power and torque. The power is the total gathered by jet_thrust, split equally.
void lift_fans(int count)
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    int n = 0;
    for (int p = 0; p < count; ++p)
        if (a.prop_type[p] == 6) ++n;
    for (int p = 0; p < count; ++p) {
        if (a.prop_type[p] != 6) continue;
        f.ENGN_tacrad[p] = f.POINT_tacrad[p];
        f.ENGN_power[p] = f.lift_fan_total_power / n;
        if (a.RSC_redline_ENGN <= 0.0f) {
            f.ENGN_TRQ[p] = f.ENGN_N1_[p] = 0.0f;
            continue;
        }
        const float lim = 1.5f * a.thrust_max * a.lift_fan_rat * 340.0f / a.RSC_redline_ENGN;
        // Torque is power over speed, with the speed floored at 1 rad/s. The limit bounds the
        // large torque this gives while the fan is still slow, and its absolute value keeps the
        // bounds in order.
        f.ENGN_TRQ[p] = fltlim(f.ENGN_power[p] / fltmax2(f.ENGN_tacrad[p], 1.0f), -std::fabs(lim), std::fabs(lim));
        f.ENGN_N1_[p] = 100.0f * f.ENGN_tacrad[p] / a.RSC_redline_ENGN;
    }
}

// All propellers on one shaft: the engines' clutch torque against the propellers' drag and
// inertia referred to the shaft, the pre-rotators taking their share.
void common_shaft()
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    const float dt = clk.prd;
    const auto ratio = [&](int p) { return a.prop_gear_rat[p]; };
    // A propeller on a zero gear ratio or without inertia is not coupled to the shaft.
    const auto on_shaft = [&](int p) {
        return present(p) && a.prop_type[p] != 6 && !prerotator_rotor(p) && !prop_still(p) && ratio(p) != 0.0f;
    };
    // Shaft speed on the engine side, taken from propeller 0. The inertia starts at 0.01 so that a
    // shaft without any coupled propeller does not divide by zero.
    float w = f.POINT_tacrad[0] * ratio(0);
    float T = 0.0f, Dg = 0.0f, I = 0.01f;
    for (int e = 0; e < a.num_engines && e < 8; ++e)
        if (have_this_part(0, e, 1) && a.engn_type[e] != ENGN_TYPE_TIP_ROCKETS) T += engine_clutch_torque(e, w);
    for (int p = 0; p < 8; ++p) {
        if (!on_shaft(p)) continue;
        // Referred to the shaft, drag is divided by the gear ratio and inertia by its square: at a
        // ratio of 2, a drag of 100 counts as 50 and an inertia of 8 as 2.
        Dg += f.POINT_drag_TRQ[p] / ratio(p);
        I += a.mi_prop_rpm[p] / (ratio(p) * ratio(p));
    }
    for (int p = 0; p < 8; ++p) {
        if (!prerotator_rotor(p) || a.prop_type[p] == 6) continue;
        float k = 0.0f;
        if (set.pre_rotating && ratio(p) != 0.0f) {
            const float lim = set.pre_rotate_level ? 1.5f : 0.5f;
            // The pre-rotator slips like a limited clutch: it pulls while the rotor is less than
            // 0.85 rad/s above the geared shaft speed and brakes beyond that, up to 0.5 or 1.5
            // times the maximum torque.
            k = fltlim(w / ratio(p) + 0.85f - f.POINT_tacrad[p], -lim, lim);
        }
        // Has to happen before the shaft speed is advanced, so that the torque given to the rotors
        // is missing from the shaft in the same step.
        T -= a.trq_max_eng * k;
        f.POINT_driv_TRQ[p] = a.trq_max_eng * k * ratio(p);
    }
    w += (T - Dg) / I * dt;
    for (int p = 0; p < 8; ++p) {
        if (!present(p) || a.prop_type[p] == 6 || prerotator_rotor(p)) continue;
        if (!on_shaft(p)) {
            f.POINT_driv_TRQ[p] = 0.0f;
            continue;
        }
        // Works back the torque that makes engine_torque's own integration land on the shaft
        // speed. With w = 200, ratio 2, a propeller at 99 rad/s, inertia 5 and a 0.02 s step it is
        // 1 / 0.02 * 5 = 250 plus the drag, which later adds 250 / 5 * 0.02 = 1 rad/s. Both places
        // must keep the same formula.
        f.POINT_driv_TRQ[p] = dt > 0.0f ? (w / ratio(p) - f.POINT_tacrad[p]) / dt * a.mi_prop_rpm[p] + f.POINT_drag_TRQ[p]
                                        : f.POINT_drag_TRQ[p];
        if (a.prop_type[p] == 5 && kind_failed(flt[0], FAIL_PROPELLER)) f.POINT_tacrad[p] = f.POINT_driv_TRQ[p] = 0.0f;
    }
}

void separate_shafts()
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    for (int p = 0; p < 8; ++p) {
        if (!present(p) || a.prop_type[p] == 6) continue;
        const float g = a.prop_gear_rat[p];
        const bool tip_rockets = a.engn_type[p] == ENGN_TYPE_TIP_ROCKETS;
        // Engine p drives propeller p. The clutch works at engine speed, so the speed is
        // multiplied by the gear ratio going in and the torque coming out: with g = 2, 100 rad/s
        // enters as 200 and 300 N-m returns as 600.
        f.POINT_driv_TRQ[p] = tip_rockets ? 0.0f : engine_clutch_torque(p, f.POINT_tacrad[p] * g) * g;
    }
}

}  // namespace

// Ramps from 0 to 1 over the first 12 seconds of burning for a free turbine and 16 for a fixed
// one, so 6 seconds give 0.5 and 0.375. Other engine types and bad indices count as fully spooled.
float turbine_spool_ratio(int e)
{
    if (e < 0 || e >= 8) return 1.0f;
    const int kind = pln[0].engn_type[e];
    if (kind == ENGN_TYPE_TURBOPROP_FREE) return fltlim(flt[0].ENGN_burn_duration[e] / 12.0f, 0.0f, 1.0f);
    if (kind == ENGN_TYPE_TURBOPROP_FIXED) return fltlim(flt[0].ENGN_burn_duration[e] / 16.0f, 0.0f, 1.0f);
    return 1.0f;
}

int rotor_can_prerotate(int e)
{
    if (e < 0 || e >= 8) return 0;
    const pln_struct &a = pln[0];
    return a.has_prerotate && (a.prop_type[e] == 3 || a.prop_type[e] == 7) ? 1 : 0;
}

// Advances N1 by one step from the balance of power put in against power absorbed, so it must run
// once per engine and step. Engine types outside the three cases return unchanged.
void update_turbine_N1(int e)
{
    if (e < 0 || e >= 8) return;
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    const int j = idle_index(e);
    float i = 0.0f, tau = 0.0f, h = 0.0f;
    switch (a.engn_type[e]) {
    case ENGN_TYPE_TURBOPROP_FREE:
        i = turbine_spool_ratio(e) * (j ? 0.4f : 0.2f) * a.idle_rat[j];
        tau = a.spooltime_prop;
        h = 0.02f * a.starter_rat;
        break;
    case ENGN_TYPE_JET_LOW_BYPASS:
        i = 0.15f * a.idle_rat[j];
        tau = a.spooltime_jet;
        h = 0.1f * a.starter_rat;
        break;
    case ENGN_TYPE_JET_HIGH_BYPASS:
        i = 0.05f * a.idle_rat[j];
        tau = a.spooltime_jet;
        h = 0.05f * a.starter_rat;
        break;
    default: return;
    }
    // A spool without a spool time never turns.
    if (tau <= 0.0f) {
        f.ENGN_N1_[e] = 0.0f;
        return;
    }
    const float target = interp(0.0f, i, a.throt_max_FWD, 1.0f, f.ENGN_thro_use[e]);
    // The exponent makes the settled N1 follow the target closely, since input P * n and load of
    // about n squared balance near n = P. A target of 0.2 gives 0.2 to the power 0.4, about 52
    // percent N1.
    const float P = std::pow(fltmax2(target, 0.0f), 0.4f);
    const float n = f.ENGN_N1_[e] / 100.0f;
    const float G = 0.999f * n * n + 0.001f;
    // Burning is scaled by n, so fuel alone cannot start a spool at rest: the load of 0.001 is
    // still there and the starter or the ram term has to overcome it. At three quarters of Vne the
    // ram term of 0.005 alone holds about 6 percent.
    float B = f.ENGN_burning_fuel[e] ? P * n : 0.0f;
    if (set.starter_duration[e] > 0.01f) B += h;
    if (a.Vne_kts > 0.0f) B += 0.005f * f.V_ind_kts / (0.75f * a.Vne_kts);  // ram
    f.ENGN_N1_[e] += 500.0f * (1.0f - i) * (B - G) / tau * clk.prd;
    // Applied in each step, so the loss compounds: a ratio of 0.99 takes a further hundredth off
    // N1 every time, and 1 takes nothing.
    f.ENGN_N1_[e] *= f.ENGN_oil_lube_rat[e];
    // Written as a negated test so that a NaN is reset to zero along with negative values.
    if (!(f.ENGN_N1_[e] > 0.0f)) f.ENGN_N1_[e] = 0.0f;
}

// Takes the shaft speed w on the engine side and returns the torque passed to the shaft less the
// transmission loss. It also integrates the engine's speed, so a second call in the same step
// would advance the engine twice.
float engine_clutch_torque(int e, float w)
{
    if (e < 0 || e >= 8) return 0.0f;
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    if (engine_still(e)) {
        f.ENGN_omegadot[e] = f.ENGN_tacrad[e] = 0.0f;
        return 0.0f;
    }
    const int kind = a.engn_type[e];
    const float tq = a.trq_max_eng;
    const bool recip = engn_type_is_recip(kind);

    bool engaged = set.clutch_engage != 0;
    if (a.prop_clutch_EQ[e] && !a.has_clutchswitch) {  // automatic clutch
        // A piston engine engages above twice its idle speed and a turbine once N1 passes 1
        // percent. Other kinds keep the state of the clutch switch.
        if (recip) engaged = f.ENGN_tacrad[e] > 2.0f * a.RSC_idlespeed_ENGN;
        else if (engn_type_is_turbo(kind)) engaged = f.ENGN_N1_[e] > 1.0f;
    }
    float hi = 1.5f * tq, lo = -1.5f * tq;
    // With a pre-rotator the limits stay open even when disengaged, because common_shaft then
    // decides how much torque each rotor takes.
    if (!engaged && !a.has_prerotate) hi = lo = 0.0f;
    if (a.props_linked && !a.has_prerotate) lo = 0.0f;  // the shaft cannot drive the engine
    if (a.prop_clutch_EQ[e] && a.has_clutchswitch && recip) {  // manual clutch, 50 s end to end
        float &cr = set.clutch_ratio[e];
        cr = fltlim(cr + (set.clutch_engage ? 0.02f : -0.02f) * clk.prd, 0.0f, 1.0f);
        // The clutch can pass torque in proportion to its travel, at 0.4 up to 0.6 of the maximum.
        // This replaces the zero set above for a disengaged clutch, so it lets go gradually.
        hi = 1.5f * tq * cr;
        if (!a.props_linked) lo = -1.5f * tq * cr;
    }
    // A failed clutch passes nothing, manual or not.
    if (kind_failed(flt[0], FAIL_CLUTCH_FIRST + e)) hi = lo = 0.0f;

    // The clutch passes the engine's torque plus a stiff slip term: running 1 percent of the red
    // line faster than the shaft adds 0.1 of the maximum torque. The limits then decide when it
    // slips, and what it does not pass accelerates the engine.
    float C = f.ENGN_TRQ[e] + tq * 10.0f * (f.ENGN_tacrad[e] - w) / a.RSC_redline_ENGN;
    C = fltmax2(C, lo);
    C = fltmin2(C, hi);
    f.ENGN_omegadot[e] = (f.ENGN_TRQ[e] - C) / a.mi_engn_rpm[e];
    f.ENGN_tacrad[e] += f.ENGN_omegadot[e] * clk.prd;
    if (set.clutch_ratio[e] > 0.99f) {
        const float od = f.ENGN_omegadot[e], om = f.ENGN_tacrad[e];
        // A nearly closed clutch locks the engine to the shaft speed when the engine is pulling
        // away from it and the limits allow torque in that direction, which stops the speeds from
        // drifting apart.
        if ((od > 0.0f && om > w && hi > 0.0f) || (od < 0.0f && om < w && lo < 0.0f)) f.ENGN_tacrad[e] = w;
    }
    // The loss grows from trans_loss with full lubrication to twice the maximum torque with none,
    // enough to exceed the 1.5 the clutch can pass.
    const float loss = interp(1.0f, a.trans_loss, 0.0f, 2.0f, f.ENGN_oil_lube_rat[e]);
    const float sgn = f.POINT_tacrad[e] < 0.0f ? -1.0f : 1.0f;
    return C - sgn * tq * loss;
}

// The steps depend on each other: engine torques first, then the clutches that use them, then the
// propeller speeds that use the driving torques, and the blades last. Drag torque is read here
// before prop_blade_forces is called.
void engine_torque()
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    const int engines = a.num_engines < 0 ? 0 : a.num_engines > 8 ? 8 : a.num_engines;
    const int points = a.num_thrustpoints < 0 ? 0 : a.num_thrustpoints > 8 ? 8 : a.num_thrustpoints;

    for (int e = 0; e < engines; ++e) {
        if (engn_type_is_prop(a.engn_type[e])) engine_shaft(e);
    }
    // Runs after the engines' shaft torques because it overwrites the slots of the fans, and
    // before the power loop so that power is formed from the limited torque.
    lift_fans(points);
    for (int e = 0; e < engines; ++e)
        if (have_this_part(0, e, 1)) f.ENGN_power[e] = f.ENGN_TRQ[e] * f.ENGN_tacrad[e];

    if (a.props_linked) common_shaft();
    else separate_shafts();
    // Both shaft routines skip lift fans, so their torque goes straight to the fan here, without
    // clutch or gear.
    for (int p = 0; p < 8; ++p)
        if (present(p) && a.prop_type[p] == 6) f.POINT_driv_TRQ[p] = f.ENGN_TRQ[p];

    for (int p = 0; p < 8; ++p) {
        if (!present(p)) continue;
        // A failed tail propeller on the common shaft is held still.
        const bool held = a.props_linked && a.prop_type[p] == 5 && kind_failed(flt[0], FAIL_PROPELLER);
        // Also keeps a zero inertia out of the division below. Clearing the driving torque leaves
        // a held propeller without a reaction on the aircraft.
        if (prop_still(p) || held) {
            f.POINT_omegadot[p] = f.POINT_tacrad[p] = f.POINT_driv_TRQ[p] = 0.0f;
        } else {
            f.POINT_omegadot[p] = (f.POINT_driv_TRQ[p] - f.POINT_drag_TRQ[p]) / a.mi_prop_rpm[p];
            f.POINT_tacrad[p] += f.POINT_omegadot[p] * clk.prd;
        }
        // The reaction turns with the thrust axis: with no cant it is all roll against the
        // propeller's direction, at 90 degrees of vertical cant all yaw, and side cant moves part
        // of it into pitch.
        const float T = f.POINT_driv_TRQ[p] * a.prop_dir[p];
        const float v = f.vertcant[p] * con.degtorad, c = f.sidecant[p] * con.degtorad;
        f.L -= T * std::cos(v) * std::cos(c);
        f.N += T * std::sin(v) * std::cos(c);
        f.M += T * std::sin(c);
        if (prg.cycout) prop_torque_report(p);
    }

    // A separate loop, so that all propellers have their new speeds before any blade forces are
    // computed.
    for (int p = 0; p < 8; ++p)
        if (present(p)) {
            constant_speed_pitch_step(p);
            prop_blade_forces(p);
        }
}
