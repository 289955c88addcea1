// The propulsive forces of the user plane within one sub-step: jets, rockets and the engines
// that turn propellers and rotors, the manoeuvring rockets, JATO bottles and puffers, the tow
// or winch line and a slung load on its line; later in the sub-step the aerodynamic trim that
// offsets the propeller torque in cruise.
#include <cmath>
#include <cstdio>

#include "FLIGHT_MODEL.H"
#include "HL_PARTS.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "HL_CLOCK.H"
#include "HL_TYPES.H"

namespace {

// The winch's reel speed (m/s) of the last sub-step: set by the line's steepness, used by the
// next sub-step.
float reel_speed = 10.0f;

float sign_of(float v) { return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f; }

// A line angle: the component over the axial one, as an angle; with no axial part the line is
// square to the axis (0 when it has no component at all).
float line_angle(float component, float axial)
{
    // The plain arctangent stays within 90 degrees either way and depends only on the ratio, so a
    // line pulling straight aft reads 0 just as one pulling straight ahead does.
    if (axial != 0.0f) return std::atan(component / axial) * con.radtodeg;
    return std::atan2(component, 0.0f) * con.radtodeg;
}

// Thrust acts along the negative axial direction before the cant turns it. The three components
// are kept per engine and also added to the plane's totals, each with the two arms square to it: y
// and z for side, x and z for normal, x and y for axial.
void rocket_engine(int m)
{
    flt_struct &f = flt[0];
    const float thrust = rocket_thrust(m);
    f.POINT_thrust[m] = thrust;
    f.ENGN_power[m] = thrust * f.V_msc;
    float Fx, Fy, Fz;
    rotate_by_cant(0.0f, 0.0f, -thrust, &Fx, &Fy, &Fz, 0, m);
    f.force_XYZ[m][0][0] = Fx, f.force_XYZ[m][0][1] = Fy, f.force_XYZ[m][0][2] = Fz;
    const float px = f.POINT_XYZ[m][0], py = f.POINT_XYZ[m][1], pz = f.POINT_XYZ[m][2];
    add_fside_prop(0, Fx, py, pz);
    add_fnrml_prop(0, Fy, px, pz);
    add_faxil_prop(0, Fz, px, py);
    float ff = f.ENGN_FF_[m];
    // Keeps the divisor at least 0.01 in size with its sign, so thrust without fuel flow gives a
    // large but finite speed: 50 N at zero flow gives 5000 m/s.
    if (ff >= -0.01f && ff <= 0.01f) ff = ff < 0.0f ? -0.01f : 0.01f;
    f.DVinc[m] = f.POINT_thrust[m] / ff;
    const float u = f.ENGN_thro_use[m];
    // The gauge follows the square root of throttle, so 0.25 shows 50 percent. The root is taken
    // of the size and the sign put back, since a negative throttle would give NaN.
    f.ENGN_N1_[m] = f.ENGN_burning_fuel[m] ? 100.0f * sign_of(u) * std::sqrt(std::fabs(u)) : 0.0f;
    f.ENGN_power[m] = f.POINT_thrust[m] * f.DVinc[m];
    if (!prg.cycout) return;
    char head[40];
    std::snprintf(head, sizeof head, "ROCKET ENGINE #%2d", m + 1);
    rpt_text("\n");
    rpt_full_row();
    rpt_heading(head, 80);
    rpt_full_row();
    rpt_text("   Thrust="), rpt_num(f.POINT_thrust[m], 10, 2), rpt_text(" N.\n");
    rpt_text("   Exhaust speed (based on thrust and fuel-flow)="), rpt_num(f.DVinc[m], 7, 2), rpt_text(" m/s.\n");
    report_prop_totals();
}

// Prints the running totals, so it has to follow directly after the contribution it names.
void after(const char *what)
{
    if (!prg.cycout) return;
    rpt_text(what);
    report_prop_totals();
}

// Each pair of modes pushes both ways along one body axis, with zero arms. Mode 381 pushes the
// same way as an uncanted rocket engine. The push lasts until the clock reaches the timeout.
void manoeuvring_rockets()
{
    const pln_struct &a = pln[0];
    const flt_struct &f = flt[0];
    if (!(f.rocket_timeout > clk.elapsed_time)) return;
    switch (f.rocket_mode) {
    case 380: add_faxil_prop(0, a.puffZ, 0.0f, 0.0f); break;
    case 381: add_faxil_prop(0, -a.puffZ, 0.0f, 0.0f); break;
    case 382: add_fside_prop(0, a.puffX, 0.0f, 0.0f); break;
    case 383: add_fside_prop(0, -a.puffX, 0.0f, 0.0f); break;
    case 384: add_fnrml_prop(0, a.puffY, 0.0f, 0.0f); break;
    case 385: add_fnrml_prop(0, -a.puffY, 0.0f, 0.0f); break;
    default: break;
    }
    after("After manuevering rockets:\n");
}

void jato()
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    if (!set.jato_on) return;
    const float c = std::cos(a.jato_theta * con.degtorad), s = std::sin(a.jato_theta * con.degtorad);
    // The bottle's angle splits its thrust: at 30 degrees, 0.87 of it pushes forward and 0.5 goes
    // to the normal axis.
    add_faxil_prop(0, -a.jato_thrust * c, 0.0f, a.jato_Y);
    add_fnrml_prop(0, a.jato_thrust * s, 0.0f, a.jato_Z);
    // Time is taken off after the force is added, so the sub-step in which the bottle runs out
    // still gets full thrust.
    f.jato_left -= clk.prd;
    if (f.jato_left < 0.0f) set.jato_on = 0;
    after("After JATO:\n");
}

void puffers()
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    // One positive strength is enough to go on; an axis with zero strength then adds nothing.
    // Puffers give pure moments, scaled by the control positions, and no force.
    if (!set.puffers_on || !(a.puffL > 0.0f || a.puffM > 0.0f || a.puffN > 0.0f)) return;
    f.L += a.puffL * f.FC_roll;
    f.M += a.puffM * f.FC_ptch;
    f.N += a.puffN * f.FC_hdng;
    after("After puffers:\n");
}

// Finds the line's rest length, turns its stretch into tension and pulls the plane from the first
// line end toward the second. When tow and winch are both on, the winch's rest length replaces the
// tow's and the stored angles come from the winch.
void tow_and_winch()
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    const bool tow = set.aerotow_on || set.towline_on, winch = set.winch_on || set.winch_reeling;
    if (!tow && !winch) return;
    const float dt = clk.prd;
    float L0 = 0.0f, Vf = 0.0f;
    if (tow) L0 = 55.0f, Vf = flt[1].V_msc;
    if (winch) {
        L0 = set.winch_cable_len;
        // The cable is shortened after its length was read, so this sub-step still works with the
        // old length.
        if (set.winch_reeling) set.winch_cable_len -= reel_speed * dt;
        Vf = reel_speed * dt;
    }
    float dx, dy, dz, len, elev;
    const float(&l)[2][3] = env.tow_line;
    line_length_angle(l[0][0], l[1][0], l[0][1], l[1][1], l[0][2], l[1][2], &dx, &dy, &dz, &len, &elev);
    float stretch = (len - L0) - (f.V_msc - Vf);
    // The line can never push: even a slack one pulls with one newton per kilogram, 500 N on a 500
    // kg plane.
    if (stretch <= 1.0f) stretch = 1.0f;
    const float T = f.m_total * stretch;
    float side = 0.0f, nrml = 0.0f, axil = 0.0f;
    if (tow) add_line_force(T, len, 0.0f, a.tow_hook_Y, a.tow_hook_Z, dx, dy, dz, &side, &nrml, &axil);
    if (winch) add_line_force(T, len, 0.0f, a.win_hook_Y, a.win_hook_Z, dx, dy, dz, &side, &nrml, &axil);
    env.tow_line_alph = line_angle(nrml, axil);
    env.tow_line_beta = line_angle(side, axil);
    // Elevation is positive when the far end is below. At 50 degrees the next reel speed is 15;
    // past 60 reeling also stops, but a winch that is still on keeps pulling.
    reel_speed = elev > 45.0f ? 15.0f : 30.0f;
    if (elev > 60.0f) set.winch_reeling = 0;
}

// The line acts as a spring between plane and load: the same tension pulls the plane through
// add_line_force and the load the opposite way. Only the load's velocity is advanced here, not its
// position.
void slung_load()
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    const float m = f.m_jettison;
    // The lower mass limit also protects the division by m further down.
    if (!a.jett_is_slung || !(m > 0.01f)) return;
    const float G = con.g, dt = clk.prd;
    float d[3], len, elev;
    const float(&l)[2][3] = env.jet_line;
    line_length_angle(l[0][0], l[1][0], l[0][1], l[1][1], l[0][2], l[1][2], &d[0], &d[1], &d[2], &len, &elev);
    // The pull is four weights per metre of stretch, so a 0.25 m stretch carries the load, capped
    // at two weights. The inner maximum keeps the cap from falling below the 1 N floor for a very
    // light load.
    const float T = fltlim(4.0f * G * m * (len - f.jett_len), 1.0f, fltmax2(2.0f * G * m, 1.0f));
    float side, nrml, axil;
    add_line_force(T, len, a.jett_X, a.jett_Y, a.jett_Z, d[0], d[1], d[2], &side, &nrml, &axil);
    // The load is treated as a cube whose face grows with its mass: 2000 lb gives an area of 1.5
    // and a side of about 1.22.
    f.jett_size = con.lbstokgs > 0.0f ? std::sqrt(1.5f * m / (2000.0f * con.lbstokgs)) : 0.0f;
    const float A = f.jett_size * f.jett_size;
    // A line shorter than a metre pulls as one of a metre, as the force on the aircraft does.
    const float lu = fltmax2(len, 1.0f);
    float acc[3];
    for (int k = 0; k < 3; ++k) {
        const float v = env.jet_vel[k];
        // v * |v| keeps the sign of the velocity, so drag opposes the motion in both directions.
        acc[k] = (-T * d[k] / lu - 0.5f * con.lcl_r_met * A * v * std::fabs(v)) / m;
    }
    const float floor_y = env.local_y_cg + 0.5f * f.jett_size;
    if (env.jet_line[1][1] < floor_y) {
        env.jet_line[1][1] = floor_y;
        env.jet_vel[1] = 0.0f;
        // Cancels the gravity subtracted below, so a load resting on the ground gains no vertical
        // speed in this sub-step.
        acc[1] = con.lcl_g;
        for (int k = 0; k < 3; k += 2) {
            const float v = env.jet_vel[k];
            // Ground friction, on x and z only, is a full g above 1 m/s and fades below it, 0.2 g
            // at 0.2 m/s, so it does not throw a nearly stopped load back and forth.
            acc[k] -= sign_of(v) * fltmin2(std::fabs(v), 1.0f) * con.lcl_g;
        }
    }
    env.jet_vel[0] += acc[0] * dt;
    env.jet_vel[1] += (acc[1] - con.lcl_g) * dt;
    env.jet_vel[2] += acc[2] * dt;
}

}  // namespace

// The differences run from end 0 to end 1, and a lower end 1 gives a positive angle: dx 3, dz 4
// and dy -5 give a horizontal run of 5, a length of 7.07 and 45 degrees.
void line_length_angle(float x0, float x1, float y0, float y1, float z0, float z1, float *dx, float *dy, float *dz,
                       float *len, float *elev)
{
    *dx = x1 - x0, *dy = y1 - y0, *dz = z1 - z0;
    const float h = std::sqrt(*dx * *dx + *dz * *dz);
    *len = std::sqrt(h * h + *dy * *dy);
    // Straight down (or up) is 90 degrees; a line of no length has no angle.
    *elev = std::atan2(-*dy, h) * con.radtodeg;
}

// Adds the pull to the plane's totals itself; the returned components are for information, and
// adding them again would double the force.
void add_line_force(float T, float len, float x, float y, float z, float dx, float dy, float dz, float *side,
                    float *nrml, float *axil)
{
    const flt_struct &f = flt[0];
    // Below one metre the pull shrinks with the length: 1000 N on a 0.5 m line acts as 500 N, with
    // no division by zero at zero length.
    const float k = T / fltmax2(len, 1.0f);
    const float Fx = k * dx, Fy = k * dy, Fz = k * dz;
    // World axes are turned into body axes by heading, then pitch, then roll. With all three at
    // zero, side is Fx, normal is Fy and axial is Fz.
    const float e = Fz * f.sin_psi + Fx * f.cos_psi;
    const float g0 = Fz * f.cos_psi - Fx * f.sin_psi;
    const float g = g0 * f.sin_the + Fy * f.cos_the;
    *side = e * f.cos_phi - g * f.sin_phi;
    *axil = g0 * f.cos_the - Fy * f.sin_the;
    *nrml = e * f.sin_phi + g * f.cos_phi;
    add_faxil_prop(0, *axil, x, y);
    add_fside_prop(0, *side, y, z);
    add_fnrml_prop(0, *nrml, x, z);
}

float winch_reel_speed() { return reel_speed; }
// The reel speed outlives a flight, so without this a new tow would start with the last one's
// speed.
void winch_reel_reset() { reel_speed = 10.0f; }

void engine_forces()
{
    const pln_struct &a = pln[0];
    const int n = acf_engines(a);
    for (int m = 0; m < n; ++m) {
        // Jets need air, while the rocket test below has no such condition and so also works in a
        // vacuum.
        if (con.lcl_r_met > 0.0f && engn_type_is_jet(a.engn_type[m])) jet_thrust(m);
        if (a.engn_type[m] == ENGN_TYPE_ROCKET) rocket_engine(m);
    }
    if (con.lcl_r_met > 0.0f) {
        // Called once after the loop, not per engine, and skipped where there is no air.
        engine_torque();
        if (prg.cycout) report_prop_totals();
    }
}

void rockets_and_lines()
{
    manoeuvring_rockets();
    jato();
    puffers();
    tow_and_winch();
    slung_load();
}

// Adds a roll moment for each propeller that points nearly straight ahead; its sign follows the
// propeller's direction and its size grows with the square of airspeed.
void prop_aero_trim()
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    // Without a never-exceed speed there is no cruise to trim for.
    if (!(a.Vne_kts > 0.0f)) return;
    const int n = acf_thrust_points(a);
    for (int e = 0; e < n; ++e) {
        if (!have_this_part(0, e, 6)) continue;
        if (!(std::fabs(a.vertcant_now[e]) < 15.0f) || !(std::fabs(a.sidecant[e]) < 15.0f)) continue;
        const bool turboprop = engn_type_is_turbo(a.engn_type[e]);
        const float k = turboprop ? 0.65f : 0.75f, v = turboprop ? 0.8f : 0.6f;
        // The ratio is 1 at 0.8 of never-exceed speed for turbine types and 0.6 for others. With a
        // limit of 200 kt, a piston propeller gets the full 0.75 of torque at 120 kt and a quarter
        // of that at 60 kt.
        const float r = f.V_ind_kts / (v * a.Vne_kts);
        f.L += r * r * k * a.trq_max_eng * a.prop_gear_rat[e] * a.prop_dir[e];
        if (prg.cycout) rpt_text("\nNOTE: L adjusted to="), rpt_num(f.L, 10, 2), rpt_text(" N-m by aerodynamic trim.\n");
    }
}
