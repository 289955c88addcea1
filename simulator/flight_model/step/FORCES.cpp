// One force build-up sub-step of the user's aircraft: every source adds its share to the
// totals, then masses, load factors and accelerations, and one explicit step of the body
// rates and the world velocity. Attitude and position are the caller's.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "CONTACT.H"
#include "ELEMENTS.H"
#include "FLIGHT_MODEL.H"
#include "FORCES.H"
#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "HL_CLOCK.H"

namespace {

// The flow values of the last sub-step, for the prediction; unset after a reset, when the
// first sub-step of a flight predicts no change.
struct {
    // False at program start and after plane_forces_reset; prediction then seeds the stored values
    // with the current ones, so every difference is zero.
    bool set;
    float alpha, beta, P, Q, R;
} last;
// One phase each for the Pdot, Qdot and Rdot buffet in angular, carried between sub-steps so the
// shaking stays continuous.
float buffet_phase[3];

// Extrapolates three quarters of the last change ahead: from 2 to 3 gives 3.75. It also overwrites
// prev, so a second call for the same value in one sub-step would see no change.
float predict(float now, float &prev)
{
    const float use = now + 0.75f * (now - prev);
    prev = now;
    return use;
}

// Angles stay in degrees and rates in radians per second, as in the flight record. Each call moves
// the stored values on, so plane_forces calls it once and hands the result round.
flow_use prediction(const flt_struct &f)
{
    if (!last.set) {
        last = {true, f.alpha, f.beta, f.Prad, f.Qrad, f.Rrad};
    }
    flow_use u;
    u.alpha = predict(f.alpha, last.alpha);
    u.beta = predict(f.beta, last.beta);
    u.P = predict(f.Prad, last.P);
    u.Q = predict(f.Qrad, last.Q);
    u.R = predict(f.Rrad, last.R);
    return u;
}

// Printed before the totals are cleared and rebuilt, so it shows the state the sub-step starts
// from, beside the predicted flow it will use.
void report_header(const flt_struct &f, const flow_use &u)
{
    const pln_struct &a = pln[0];
    rpt_text("\n");
    rpt_full_row();
    rpt_full_row();
    char head[64];
    std::snprintf(head, sizeof head, "AT TIME COUNTER %6ld", clk.cntr);
    rpt_heading(head, 75);
    rpt_full_row();
    rpt_full_row();
    rpt_line("h       =", f.y, 7, 2, " meters.\n");
    rpt_line("rho     =", con.lcl_r_met, 7, 4, " kg/cubic meter, density ratio=");
    rpt_num(con.lcl_sig, 7, 4), rpt_text(".\n");
    rpt_text("vx      ="), rpt_num(f.vx), rpt_text("\n");
    rpt_text("vy      ="), rpt_num(f.vy), rpt_text("\n");
    rpt_text("vz      ="), rpt_num(f.vz), rpt_text("\n");
    rpt_text("vh      ="), rpt_num(f.vh_ind), rpt_text("\n");
    rpt_line("mach-1  =", con.lcl_a, 7, 2, " m/s\n");
    rpt_line("airspeed=", f.AV_msc, 7, 2, " m/s\n");
    rpt_line("mach    =", f.machno, 7, 4, ".\n");
    rpt_text("\n");
    rpt_line("flight control ptch=", f.FC_ptch, 7, 4, " ratio.\n");
    rpt_line("flight control hdng=", f.FC_hdng, 7, 4, " ratio.\n");
    rpt_line("flight control roll=", f.FC_roll, 7, 4, " ratio.\n");
    rpt_text("\n");
    rpt_line("psi=", f.psi, 7, 2, " deg.\n");
    rpt_line("the=", f.the, 7, 2, " deg.\n");
    rpt_line("phi=", f.phi, 7, 2, " deg.\n");
    rpt_text("\n");
    rpt_line("alpha=", f.alpha, 7, 2, " deg. (pos nose up)\n");
    rpt_line("beta =", f.beta, 7, 2, " deg. (pos nose right)\n");
    rpt_text("\n");
    rpt_line("P=", f.Prad * con.radtodeg, 7, 2, " deg/second.\n");
    rpt_line("Q=", f.Qrad * con.radtodeg, 7, 2, " deg/second.\n");
    rpt_line("R=", f.Rrad * con.radtodeg, 7, 2, " deg/second.\n");
    rpt_text("\n");
    rpt_line("y-value of terrain under aircraft      =", env.local_y_cg, 7, 2, " m.\n");
    rpt_line("resting height of aircraft above ground=", a.h_eqlbm, 7, 2, " m.\n");
    rpt_text("\n");
    for (int j = 0; j < a.num_thrustpoints && j < 8; ++j) {
        rpt_text("current vertcant["), rpt_int(j), rpt_line("]=", f.vertcant[j], 7, 2, " deg.\n");
        rpt_text("current sidecant["), rpt_int(j), rpt_line("]=", f.sidecant[j], 7, 2, " deg.\n");
    }
    rpt_line("alpha_use (after prediction)=", u.alpha, 7, 2, " deg.\n");
    rpt_line("beta_use  (after prediction)=", u.beta, 7, 2, " deg.\n");
    rpt_text("\n");
    rpt_line("P_use (after prediction)=", u.P * con.radtodeg, 7, 2, " deg/second.\n");
    rpt_line("Q_use (after prediction)=", u.Q * con.radtodeg, 7, 2, " deg/second.\n");
    rpt_line("R_use (after prediction)=", u.R * con.radtodeg, 7, 2, " deg/second.\n");
    rpt_flush();
}

void group(const char *heading, int tail)
{
    rpt_text("\n");
    rpt_heading(heading, tail);
}

// The body-axis aerodynamic forces come in as arguments because the flight record keeps only the
// flight-path ones. It runs after integrate, so the velocities shown are the new ones.
void report_grand_totals(const flt_struct &f, float axil_b, float side_b, float nrml_b)
{
    rpt_text("\n");
    rpt_full_row();
    rpt_heading("GRAND TOTALS AT END OF FORCE AND MOMENT BUILD-UP", 49);
    rpt_full_row();
    rpt_text("\n");
    const char *three[3] = {"f_axial   =", "f_side    =", "f_normal  ="};
    auto forces = [&](const char *heading, int tail, float a, float s, float n, const char *third) {
        group(heading, tail);
        rpt_line(three[0], a, 10, 2, " N.\n");
        rpt_line(three[1], s, 10, 2, " N.\n");
        rpt_line(third, n, 10, 2, " N.\n");
        rpt_text("\n");
    };
    forces("FINAL PROPULSIVE (ENGINE) FORCES, ALONG AIRCRAFT AXIS (pos forward/back/up)", 22, f.faxil_prop,
           f.fside_prop, f.fnrml_prop, three[2]);
    forces("FINAL GEAR FORCES, ALONG AIRCRAFT AXIS (pos forward/back/up)", 37, f.faxil_gear, f.fside_gear,
           f.fnrml_gear, "f_vertical=");
    forces("FINAL AERODYNAMIC FORCES, ALONG FLIGHT PATH AXIS (pos forward/back/up)", 27, f.faxil_aero, f.fside_aero,
           f.fnrml_aero, three[2]);
    forces("FINAL AERODYNAMIC FORCES, ALONG AIRCRAFT AXIS (pos forward/back/up)", 30, axil_b, side_b, nrml_b,
           three[2]);
    group("FINAL MOMENTS BEFORE ASSYMETRIC LOADING EFFECTS", 50);
    rpt_line("L         =", f.L, 10, 2, " N-m, pos right.\n");
    rpt_line("M         =", f.M, 10, 2, " N-m, pos up.\n");
    rpt_line("N         =", f.N, 10, 2, " N-m, pos right.\n");
    rpt_text("\n");
    group("MASSES TO GET FROM FORCES TO ACCELERATIONS", 55);
    rpt_line("mass      =", f.m_total, 10, 2,
         " kg (ice accretion will change mass and MI if present! Ice accretion mass ratio is ");
    rpt_num(f.frame_ice, 0, 2), rpt_text(" now)\n");
    rpt_line("roll  MI  =", f.Jzz_total, 10, 2, " kg-m-m... M/mi=accel in RADIANS per sec.\n");
    rpt_line("pitch MI  =", f.Jxx_total, 10, 2, " kg-m-m... M/mi=accel in RADIANS per sec.\n");
    rpt_line("yaw   MI  =", f.Jyy_total, 10, 2, " kg-m-m... M/mi=accel in RADIANS per sec.\n");
    rpt_text("\n");
    group("FINAL TOTAL LINEAR ACCELS, ALONG GLOBAL AXIS (pos north/east/up)", 33);
    rpt_line("a_x=", f.ax, 7, 2, " m/ss.\n");
    rpt_line("a_y=", f.ay, 7, 2, " m/ss.\n");
    rpt_line("a_z=", f.az, 7, 2, " m/ss.\n");
    rpt_text("\n");
    group("FINAL TOTAL ANGULAR ACCELS, ABOUT AIRCRAFT AXIS (pos right/up/right)", 29);
    rpt_line("Pdot (roll) =", f.Pdot, 7, 2, " deg/ss.\n");
    rpt_line("Qdot (pitch)=", f.Qdot, 7, 2, " deg/ss.\n");
    rpt_line("Rdot (yaw)  =", f.Rdot, 7, 2, " deg/ss.\n");
    rpt_text("\n");
    group("FINAL TOTAL LINEAR VELOCITIES, ALONG GLOBAL AXIS (pos north/east/up)", 29);
    rpt_line("v_x=", f.vx, 7, 2, " m/s.\n");
    rpt_line("v_y=", f.vy, 7, 2, " m/s.\n");
    rpt_line("v_z=", f.vz, 7, 2, " m/s.\n");
    rpt_text("\n");
    rpt_flush();
}

// Starts from the evenly spread mass, then adds weapons, fuel and seized engines as point masses.
// Those also change L, M and N, so this must follow the clearing of the moments and come before
// loads and angular use them.
void masses(flt_struct &f)
{
    const pln_struct &a = pln[0];
    const float G = con.g;
    // A slung load is left out of the aircraft's own mass.
    const float J = a.jett_is_slung ? 0.0f : f.m_jettison;
    // Propellant left, from the burn remaining: with 10 left, thrust 9810, sfc 3.6 and g 9.81 this
    // gives 10. A zero g gives no propellant instead of a division by zero.
    const float R = G != 0.0f ? f.jato_left * a.jato_thrust * a.jato_sfc / 3600.0f / G : 0.0f;
    // Ice scales the empty mass only: a ratio of 0.1 on 1000 kg adds 100 kg. Fuel is not in this
    // sum; it follows below at its tanks' positions.
    f.m_total = (1.0f + f.frame_ice) * a.m_empty + f.m_fixed + J + R;
    // The inertias per unit mass apply to the mass summed so far. Moving these three lines below
    // the loops would count the point masses twice and discard their own contributions.
    f.Jxx_total = a.Jxx_unitmass * f.m_total;
    f.Jyy_total = a.Jyy_unitmass * f.m_total;
    f.Jzz_total = a.Jzz_unitmass * f.m_total;
    for (int i = 0; i < 24; ++i) {
        if (!a.wpn_name[i][0]) continue;
        const wpn_struct &w = a.wpn[i];
        // The added mass counts for every named slot, the weapon's own mass only while it is still
        // on its pylon.
        float m = w.added_mass;
        if (w.type != 0 && wpn_on_pylon(0, i)) m += w.total_weapon_mass_now;
        add_point_mass(a.Xwpn_att[i] - w.Xwpn_att, a.Ywpn_att[i] - w.Ywpn_att, a.Zwpn_att[i] - w.Zwpn_att, m);
    }
    for (int i = 0; i < a.num_tanks && i < 3; ++i) add_point_mass(a.tank_X[i], a.tank_Y[i], a.tank_Z[i], f.m_fuel[i]);
    // A seized engine's mass is taken away at its arm by a negative point mass, which lowers the
    // inertias as well and shifts the balance.
    for (int i = 0; i < a.num_thrustpoints && i < 8; ++i)
        if (kind_failed(f, FAIL_SEIZURE_FIRST + i)) add_point_mass(a.Xarm[i], a.Yarm[i], a.Zarm[i], -a.engn_mass[i]);
}

// Whether the plane has a mass and inertias to divide by.
bool has_inertia(const flt_struct &f)
{
    // A NaN fails these comparisons too, so it takes the same path as a zero mass.
    return f.m_total > 0.0f && f.Jxx_total > 0.0f && f.Jyy_total > 0.0f && f.Jzz_total > 0.0f;
}

// Takes the aerodynamic forces in body axes in the order normal, axial, side, which differs from
// report_grand_totals. Besides the load factors and world accelerations it adds the buoyancy,
// weight-shift and centre-of-gravity moments, so angular must come after it.
void loads(flt_struct &f, float nb, float ab, float sb)
{
    const float dt = clk.prd;
    const pln_struct &a = pln[0];
    const float G = con.g;
    if (has_inertia(f)) {
        f.g_nrml = (f.fnrml_prop + nb + f.fnrml_gear) / f.m_total / G;
        f.g_axil = (f.faxil_prop + ab + f.faxil_gear) / f.m_total / G;
        f.g_side = (f.fside_prop + sb + f.fside_gear) / f.m_total / G;
        // The load factors hold no gravity, so the local gravity is taken off the world vertical
        // afterwards.
        acf_to_wrl(G * f.g_side, G * f.g_nrml, G * f.g_axil, &f.ax, &f.ay, &f.az, 0);
        f.ay -= con.lcl_g;
        // Buoyancy scales with the local density ratio. It enters the world acceleration after the
        // load factors are formed, so g_nrml does not contain it, while g_total does.
        const float B = G * a.m_displaced * f.displace_rat * con.lcl_sig;
        f.ay += B / f.m_total;
        f.M -= a.m_displaced_y * B * f.sin_the;
        f.L -= a.m_displaced_y * B * f.sin_phi;
    } else {
        // Nothing to divide by: the plane keeps its velocity and rates.
        f.g_nrml = f.g_axil = f.g_side = 0.0f;
        f.ax = f.ay = f.az = 0.0f;
    }
    // The shifted mass moves in proportion to the flown roll and pitch controls, so with both
    // centred these four moments vanish.
    const float dx = a.mass_shift_dx * f.FC_roll, dz = a.mass_shift_dz * f.FC_ptch;
    f.N -= a.mass_shift * dx * G * f.g_axil;
    f.N += a.mass_shift * dz * G * f.g_side;
    f.L += a.mass_shift * dx * G * f.g_nrml;
    f.M += a.mass_shift * dz * G * f.g_nrml;
    f.N += G * f.g_side * f.cgz_ref_to_default * f.m_total;
    f.M += G * f.g_nrml * f.cgz_ref_to_default * f.m_total;
    // Gravity is added back to get the felt load: unaccelerated flight reads about 1, free fall 0.
    f.g_total = G != 0.0f ? std::sqrt(f.ax * f.ax + sqr(f.ay + con.lcl_g) + f.az * f.az) / G : 0.0f;
    grey_out(f.g_nrml, dt);
}

void angular(flt_struct &f)
{
    const pln_struct &a = pln[0];
    const float dt = clk.prd;
    if (has_inertia(f)) {
        // The z axis runs along the fuselage, so roll divides by Jzz, pitch by Jxx and yaw by Jyy.
        // Results are in degrees per second squared.
        f.Pdot = con.radtodeg * f.L / f.Jzz_total;
        f.Qdot = con.radtodeg * f.M / f.Jxx_total;
        f.Rdot = con.radtodeg * f.N / f.Jyy_total;
        // Damping opposes the rate and pulls towards level, with the angle's share capped at 10
        // degrees: phi 30, P 5 and damping 0.5 take (40 + 5) * 0.5 = 22.5 off Pdot.
        f.Pdot -= (4.0f * fltlim(f.phi, -10.0f, 10.0f) + f.P) * ctl_flown.damping[1];
        f.Qdot -= (6.0f * fltlim(f.the, -10.0f, 10.0f) + f.Q) * ctl_flown.damping[0];
        f.Rdot -= (6.0f * fltlim(f.beta, -10.0f, 10.0f) + f.R) * ctl_flown.damping[2];
    } else {
        f.Pdot = f.Qdot = f.Rdot = 0.0f;
    }
    // While carried, the plane takes the velocity of slot 1. Accelerations are cleared as well as
    // rates, or integrate would move it off again.
    if (set.carried_on_mothership) {
        f.ax = f.ay = f.az = 0.0f;
        f.P = f.Q = f.R = f.Pdot = f.Qdot = f.Rdot = f.Prad = f.Qrad = f.Rrad = 0.0f;
        f.vx = flt[1].vx, f.vy = flt[1].vy, f.vz = flt[1].vz;
    }
    // Buffet applies only in the air and within 4 degrees of the tow line's direction in both
    // pitch and heading.
    if (set.towline_on && !f.onground_all && std::fabs(env.tow_line_alph - f.the + flt[1].the) < 4.0f &&
        std::fabs(-env.tow_line_beta - f.psi + flt[1].psi) < 4.0f) {
        float *dots[3] = {&f.Pdot, &f.Qdot, &f.Rdot};
        for (int k = 0; k < 3; ++k) {
            const float r1 = kv_rand_unit();
            float ph = buffet_phase[k] + (1.0f + 3.0f * r1) * dt;
            while (ph >= con.pim2) ph -= con.pim2;
            while (ph < 0.0f) ph += con.pim2;
            buffet_phase[k] = ph;
            const float r2 = kv_rand_unit();
            *dots[k] += std::sin(10.0f * ph) * (50.0f + 50.0f * r2);
        }
    }
    const bool pre_rotate = set.pre_rotating && f.onground_all && f.parkbrake > 0.5f;
    // Below 1 m/s, with all four gear slots of type 1 carrying over half the weight (4905 N for
    // 1000 kg), yaw is held at zero, so small leftover moments cannot turn the parked aircraft.
    bool skids = f.V_msc < 1.0f;
    for (int k = 67; k <= 70 && skids; ++k) skids = a.gear_type[k] == 1;
    if (skids) skids = f.nrml_force[67] + f.nrml_force[68] + f.nrml_force[69] + f.nrml_force[70] >
                       0.5f * f.m_total * con.g;
    if (pre_rotate || skids) f.R = f.Rdot = f.Rrad = 0.0f;
}

// The rates in degrees are the ones integrated; the radian copies are rebuilt last, so they
// include any damping and the next prediction reads matching values. A zero clk.prd changes no
// velocity.
void integrate(flt_struct &f)
{
    const float dt = clk.prd;
    f.P += f.Pdot * dt, f.Q += f.Qdot * dt, f.R += f.Rdot * dt;
    f.vx += f.ax * dt, f.vy += f.ay * dt, f.vz += f.az * dt;
    if (clk.elapsed_time < msc.crash_damp_timeout) {
        // At a step of 0.02 s this keeps 0.9 of every rate and velocity per sub-step.
        const float k = 1.0f - 5.0f * dt;
        f.P *= k, f.Q *= k, f.R *= k, f.vx *= k, f.vy *= k, f.vz *= k;
    }
    f.Prad = con.degtorad * f.P, f.Qrad = con.degtorad * f.Q, f.Rrad = con.degtorad * f.R;
}

// Runs once per request: the flags are cleared at the end, and without a request it returns at
// once.
void stability_test(const flt_struct &f)
{
    const int pitch = msc.stab_ptch_test == 1, heading = msc.stab_hdng_test == 1;
    if (!pitch && !heading) return;
    const pln_struct &a = pln[0];
    int n = 0;
    float sref = 0.0f, csum = 0.0f;
    for (int i = 8; i <= 27; ++i) {
        // Steep panels such as fins are skipped; the negated test also skips a NaN dihedral.
        if (!have_this_part(0, i, 6) || !(std::fabs(a.dihednow[i]) < 45.0f)) continue;
        ++n;
        const float c = (a.Croot[i] + a.Ctip[i]) / 2.0f;
        sref += std::cos(a.sweepnow[i] * con.degtorad) * a.semilen_SEG[i] * c;
        csum += c;
    }
    // Without a qualifying wing the reference chord is 0, which reports a coefficient of 0.
    const float cref = n ? csum / static_cast<float>(n) : 0.0f;
    (void)f;
    report_stability(pitch, heading, sref, cref);
    msc.stab_ptch_test = msc.stab_hdng_test = 0;
}

}  // namespace

void grey_out(float g_nrml, float dt)
{
    // Full brightness up to 7 g, none from 10 g; 8.5 g gives 0.5.
    const float k = fltlim(1.0f - (g_nrml - 7.0f) / 3.0f, 0.0f, 1.0f);
    // A lag of about one second: from 1 towards 0.5 with dt 0.02 the first step gives 0.99.
    rgb_gload = k * dt + (1.0f - dt) * rgb_gload;
    if (!set.dim_gload) rgb_gload = 1.0f;
}

// Call this whenever the state jumps, or the next prediction extrapolates from the old flight. The
// headless trim does so before each force build.
void plane_forces_reset()
{
    last.set = false;
    buffet_phase[0] = buffet_phase[1] = buffet_phase[2] = 0.0f;
    contact_points_reset();
}

// Works on slot 0 and expects its totals to be started already. The load factors used are those
// from before this sub-step's loads. With 100 kg at x = 2, 1 g and g 9.81, Jyy and Jzz grow by 400
// and L by 1962.
void add_point_mass(float x, float y, float z, float m)
{
    flt_struct &f = flt[0];
    const float G = con.g;
    f.m_total += m;
    f.Jxx_total += m * (y * y + z * z);
    f.Jyy_total += m * (x * x + z * z);
    f.Jzz_total += m * (x * x + y * y);
    f.M -= m * y * G * f.g_axil;
    f.N -= m * x * G * f.g_axil;
    f.L -= m * y * G * f.g_side;
    f.N += m * z * G * f.g_side;
    f.L += m * x * G * f.g_nrml;
    f.M += m * z * G * f.g_nrml;
}

void plane_forces()
{
    flt_struct &f = flt[0];
    pln_struct &a = pln[0];
    const flow_use use = prediction(f);
    for (int k = 0; k < 73; ++k) f.nrml_force[k] = f.axil_force[k] = a.gear_def[k] = 0.0f;
    if (prg.cycout) report_header(f, use);
    ground_effect_factors();
    // The sources below add to these totals, so without clearing, forces would pile up from one
    // sub-step to the next.
    f.L = f.M = f.N = 0.0f;
    f.faxil_aero = f.fside_aero = f.fnrml_aero = 0.0f;
    f.faxil_gear = f.fside_gear = f.fnrml_gear = 0.0f;
    f.faxil_prop = f.fside_prop = f.fnrml_prop = 0.0f;
    // The display keeps this sub-step's forces only: a part that stops making force (failed,
    // retracted, out of air) shows none rather than its last one.
    std::memset(f.force_XYZ, 0, sizeof f.force_XYZ);
    blown_flaps_engage();
    engine_forces();
    rockets_and_lines();
    wing_elements(use);
    // What this leaves is read by the following sub-step, which is why the headless trim builds
    // the forces three times for each look.
    downwash_and_centroids();
    bodies_and_gear();
    speed_brakes_and_parachute();
    ground_contact();
    prop_aero_trim();
    arrest_and_catapult();
    update_weapons();

    masses(f);
    // The aerodynamic totals in body axes.
    const float sa = f.sin_alph, ca = f.cos_alph, sb = f.sin_beta, cb = f.cos_beta;
    // Turned through alpha first, then beta. At alpha 30 with axial 100 and normal 1000, nb is
    // about 916 and a1 about -413: axial is positive aft, so the lift pulls forward.
    const float nb = sa * f.faxil_aero + ca * f.fnrml_aero;
    const float a1 = ca * f.faxil_aero - sa * f.fnrml_aero;
    const float s_b = sb * a1 + cb * f.fside_aero;
    const float a_b = cb * a1 - sb * f.fside_aero;
    loads(f, nb, a_b, s_b);
    angular(f);
    integrate(f);
    if (prg.cycout) report_grand_totals(f, a_b, s_b, nb);
    stability_test(f);
}
