// Jet and rocket thrust of the user plane's engines.
#include <cmath>
#include <cstdio>

#include "ENGINES.H"
#include "FLIGHT_MODEL.H"
#include "IN_LINE.H"
#include "HL_CLOCK.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_TYPES.H"

namespace {

void jet_report(int e, float fx, float fy, float fz)
{
    const pln_struct &a = pln[0];
    const flt_struct &f = flt[0];
    char head[32];
    std::snprintf(head, sizeof head, "JET ENGINE #%2d", e + 1);
    rpt_text("\n");
    rpt_full_row();
    rpt_heading(head, 83);
    rpt_full_row();
    rpt_text("   longitudinal thrust vector="), rpt_num(f.vertcant[e], 7, 2), rpt_text(" deg (0=full aft)\n");
    rpt_text("   lateral      thrust vector="), rpt_num(f.sidecant[e], 7, 2), rpt_text(" deg (0=full aft)\n");
    rpt_text("   thrust="), rpt_num(f.POINT_thrust[e], 10, 2), rpt_text(" N.\n");
    rpt_text("   x="), rpt_num(a.Xarm[e], 7, 2), rpt_text(" m.\n");
    rpt_text("   y="), rpt_num(a.Yarm[e], 7, 2), rpt_text(" m.\n");
    rpt_text("   z="), rpt_num(a.Zarm[e], 7, 2), rpt_text(" m.\n");
    rpt_text("   f-axil="), rpt_num(fz, 10, 2), rpt_text(" N.\n");
    rpt_text("   f-nrml="), rpt_num(fy, 10, 2), rpt_text(" N.\n");
    rpt_text("   f-side="), rpt_num(fx, 10, 2), rpt_text(" N.\n");
}

}  // namespace

// The corrections multiply in turn, so their order does not change the result except for the
// high-bypass one, which is quadratic in s and must come first. At sigma 1 and Mach 0.8 a
// high-bypass engine gets 1 - 0.4 = 0.6 and a low-bypass one 1.12. The shock factor is exactly 1
// at Mach 1, so it sets in without a jump, and reaches 9.6 / 3.6 = 2.67 at Mach 2.
float jet_density_ratio(int kind, float sigma, float mach, float max_mach_eff)
{
    float s = sigma;
    const float M = mach;
    if (kind == ENGN_TYPE_JET_HIGH_BYPASS) s = s - 0.5f * M * s * s;
    else if (kind == ENGN_TYPE_JET_LOW_BYPASS) s = s * (1.0f + 0.15f * fltlim(M, 0.0f, 1.0f));
    // Across a normal shock, ratio of specific heats 1.4.
    if (M > 1.0f) s = s * 2.4f * M * M / (0.4f * M * M + 2.0f);
    const float d = M - max_mach_eff;
    // Up to one Mach number beyond the limit nothing is lost. The two curves nearly meet at d = 5,
    // about 0.513 each, so changing a constant in one of them puts a step in the thrust.
    if (d >= 1.0f && d <= 5.0f) s = s * (1.0f - 0.075f * std::pow(d - 1.0f, 1.35f));
    else if (d > 5.0f) s = s * 800.0f / (d * d * d * d + 935.0f);
    return s;
}

void jet_thrust(int e)
{
    if (e < 0 || e >= 8) return;
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    // N1 has to be advanced first, because the thrust below is computed from this step's spool
    // speed.
    update_turbine_N1(e);
    const float s = jet_density_ratio(a.engn_type[e], con.lcl_sig, f.machno, a.max_mach_eff);
    f.ENGN_sigma[e] = s;

    const float area = a.face_jet, rho = con.lcl_r_met;
    if (area <= 0.0f || rho <= 0.0f) {
        // No inlet face (or no air): the engine stays still.
        f.ENGN_N1_[e] = f.POINT_thrust[e] = f.DVinc[e] = f.ENGN_power[e] = 0.0f;
        f.ENGN_EPR[e] = 1.0f;
    } else {
        const float F0 = a.thrust_max * s;
        // Ram drag of the inlet, zero or negative: it is the whole thrust at zero N1, so a stopped
        // engine in flight drags.
        const float R = -0.3f * area * f.Qstatic;
        const float A = f.ENGN_burner_on[e] ? a.burner_inc * s : 0.0f;
        const float b = f.blown_flap_engage_rat > 0.0f && a.blown_flap_add_speed > 0.0f
                            ? a.blown_flap_throt_red * f.blown_flap_engage_rat
                            : 0.0f;
        int fans = 0;
        for (int p = 0; p < a.num_thrustpoints && p < 8; ++p)
            if (a.prop_type[p] == 6) ++fans;
        // The lift fans take their share with the squared sine of the nacelle angle: none when
        // level, all of it when vertical. One fan with a ratio of 0.4 at 30 degrees takes 0.4 *
        // 0.25 = 0.1.
        const float sv = std::sin(a.vertcant_now[e] * con.degtorad);
        const float l = fans * a.lift_fan_rat * sv * sv;

        const float n = f.ENGN_N1_[e] / 100.0f;
        // The cube of N1 runs from R at rest to F0 at 100 percent. With F0 = 50000, R = -2000 and
        // N1 at 50 it gives -2000 + 52000 / 8 = 4500 N.
        const float Tn = R + (F0 - R) * n * n * n;
        const float Tb = Tn * (1.0f - b);
        // The burner's part is added last, so neither the blown flaps nor the lift fans reduce it.
        f.POINT_thrust[e] = Tb * (1.0f - l) + A;
        const float bled = l * Tb;
        const float q = Tn / (area * rho);
        const float v = q >= 0.0f ? std::sqrt(q) : -std::sqrt(-q);
        // Added rather than assigned, since several jets may feed the one total that lift_fans
        // later divides among the fans.
        f.lift_fan_total_power += 0.75f * bled * v;

        // Power and pressure ratio are taken before the reverser changes the sign of the thrust,
        // and the power uses the velocity increment of the previous step.
        f.ENGN_power[e] = f.POINT_thrust[e] * f.DVinc[e];
        f.ENGN_EPR[e] = 1.0f + f.POINT_thrust[e] / (area * fltmax2(con.lcl_P_pas, 1.0f));
        if (f.ENGN_prop_mode[e] == 3) f.POINT_thrust[e] = -0.5f * f.POINT_thrust[e];  // reverser

        // Momentum theory T = rho A (V + dV) dV, reached with a one-second lag.
        const float T = f.POINT_thrust[e];
        // The floor of 1 m/s keeps the division finite at standstill. With a step of 0.02 s the
        // new value is 2 percent target and 98 percent old value; under reverse thrust the target
        // is negative.
        f.DVinc[e] = T * clk.prd / (rho * area * fltmax2(std::fabs(f.V_msc) + std::fabs(f.DVinc[e]), 1.0f)) +
                     (1.0f - clk.prd) * f.DVinc[e];
    }

    float fx = 0.0f, fy = 0.0f, fz = 0.0f;
    // Forward thrust points along negative z before the cant is applied, so the axial force of an
    // uncanted engine is negative.
    rotate_by_cant(0.0f, 0.0f, -f.POINT_thrust[e], &fx, &fy, &fz, 0, e);
    f.force_XYZ[e][0][0] = fx;
    f.force_XYZ[e][0][1] = fy;
    f.force_XYZ[e][0][2] = fz;
    const float x = f.POINT_XYZ[e][0], y = f.POINT_XYZ[e][1], z = f.POINT_XYZ[e][2];
    add_fside_prop(0, fx, y, z);
    add_fnrml_prop(0, fy, x, z);
    add_faxil_prop(0, fz, x, y);
    if (prg.cycout) {
        jet_report(e, fx, fy, fz);
        report_prop_totals();
    }
    f.POINT_tacrad[e] = f.ENGN_N1_[e] * con.rpmtorsc;
    f.ENGN_TRQ[e] = 4.0f * f.POINT_thrust[e];
}

// Returns the thrust without applying any force or changing the plane's state. It is zero for an
// index outside 0..7 or an engine that burns no fuel.
float rocket_thrust(int e)
{
    if (e < 0 || e >= 8) return 0.0f;
    const pln_struct &a = pln[0];
    const flt_struct &f = flt[0];
    if (!f.ENGN_burning_fuel[e]) return 0.0f;
    const float rho_opt = density_at_altitude(0, a.rock_h_opt);
    const float rho = con.lcl_r_met;
    // The bounds are sorted through min and max, so the lower one stays below the upper even with
    // a negative forward throttle limit.
    const float k = fltlim(f.ENGN_thro_use[e] * a.throt_max_FWD, fltmin2(0.0f, a.throt_max_FWD),
                           fltmax2(0.0f, a.throt_max_FWD));
    // Two straight lines meet at the optimum density, where both give rock_max_opt. Halfway
    // between vacuum and that density, 1000 N in vacuum and 900 N at the optimum give 950 N.
    const float F = rho > rho_opt ? interp(rho_opt, a.rock_max_opt, 1.225f, a.rock_max_sl, rho, 1)
                                  : interp(0.0f, a.rock_max_vac, rho_opt, a.rock_max_opt, rho, 1);
    return F * k * f.ENGN_mixt_pow_rat[e];
}
