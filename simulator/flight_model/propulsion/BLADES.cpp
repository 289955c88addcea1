// The blade elements of one propeller, rotor or lift fan of the user plane: every radial
// element at four clock positions, its local flow from the aircraft's motion, the rotation and
// the disc's own induced velocity, its lift and drag from the element aerodynamics, summed into
// the thrust, the drag torque, the body forces and moments and new induced velocities.
#include <cmath>
#include <cstdio>

#include "ELEMENTS.H"
#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "ROTOR.H"
#include "HL_CLOCK.H"
#include "HL_TYPES.H"

namespace {

struct vec3 {
    float x, y, z;
};

vec3 by_cant(int p, float x, float y, float z)
{
    vec3 o;
    rotate_by_cant(x, y, z, &o.x, &o.y, &o.z, 0, p);
    return o;
}

float dot(const vec3 &a, const vec3 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// L, M, N of a body force (side, normal, axial) at a body point.
void body_moments(const vec3 &F, const vec3 &at, float out[3])
{
    moments_of_fside(F.x, at.y, at.z, &out[0], &out[2]);
    moments_of_fnrml(F.y, at.x, at.z, &out[0], &out[1]);
    moments_of_faxil(F.z, at.x, at.y, &out[1], &out[2]);
}

// The induced velocity of an area after one sub-step of momentum theory with a one-second lag.
// The air the disc turns is all the air that meets it, the flow along it as well as through it:
// an edgewise rotor's wash shrinks with its speed as a wing's downwash does. An area (or air)
// of nothing carries no flow: its induced velocity stays 0.
float induced(float now, float thrust, float v_meeting, float area)
{
    const float rho_area = area * con.lcl_r_met;
    if (!(rho_area > 0.0f)) return 0.0f;
    const float dt = clk.prd;
    return dt * thrust / (fltmax2(std::fabs(v_meeting) + std::fabs(now), 1.0f) * rho_area) + (1.0f - dt) * now;
}

void axis_line(const char *label, const vec3 &v)
{
    rpt_text(label);
    rpt_num(v.x, 7, 4), rpt_text(" "), rpt_num(v.y, 7, 4), rpt_text(" "), rpt_num(v.z, 7, 4);
    rpt_text(".\n");
}

struct hub_flow {
    vec3 right, up, aft;  // the propeller's axes in body axes
    vec3 body;            // air at the hub, body axes
    float vR, vU, vA;     // the same in propeller axes
};

void report_prop(int p, const hub_flow &h, float k, float S, bool clockwise)
{
    const pln_struct &a = pln[0];
    const flt_struct &f = flt[0];
    rpt_text("\n");
    rpt_full_row(), rpt_full_row();
    rpt_heading(partname(p), 86);
    rpt_full_row(), rpt_full_row();
    rpt_text("   The prop is turning "), rpt_text(clockwise ? "clockwise" : "counter-clockwise"), rpt_text(" at ");
    rpt_num(f.POINT_tacrad[p], 7, 2), rpt_text(" rad per sec.\n");
    rpt_text("\n");
    rpt_line("   Dirty air factor=", k, 7, 4, "\n");
    rpt_line("   Randomization in propwash from settling with power=", S, 7, 4, "\n");
    rpt_text("\n");
    rpt_line("   X location of the pivot-point of the thrust vector  :", a.Xarm[p], 7, 2, " m.\n");
    rpt_line("   Y location of the pivot-point of the thrust vector  :", a.Yarm[p], 7, 2, " m.\n");
    rpt_line("   Z location of the pivot-point of the thrust vector  :", a.Zarm[p], 7, 2, " m.\n");
    rpt_text("\n");
    rpt_line("   X location of the prop hub                          :", f.POINT_XYZ[p][0], 7, 2, " m.\n");
    rpt_line("   Y location of the prop hub                          :", f.POINT_XYZ[p][1], 7, 2, " m.\n");
    rpt_line("   Z location of the prop hub                          :", f.POINT_XYZ[p][2], 7, 2, " m.\n");
    rpt_text("\n");
    rpt_line("   flt[0].vx_air_on_acf                                :", f.vx_air_on_acf, 7, 2, " m/s.\n");
    rpt_line("   flt[0].vy_air_on_acf                                :", f.vy_air_on_acf, 7, 2, " m/s.\n");
    rpt_line("   flt[0].vz_air_on_acf                                :", f.vz_air_on_acf, 7, 2, " m/s.\n");
    rpt_text("\n");
    axis_line("   X/Y/Z prop orientation ratio right                  :", h.right);
    axis_line("   X/Y/Z prop orientation ratio up                     :", h.up);
    axis_line("   X/Y/Z prop orientation ratio aft                    :", h.aft);
    rpt_text("\n");
    rpt_line("   vx air acting on prop in prop coord sys             :", h.body.x, 7, 2, " m/s.\n");
    rpt_line("   vy air acting on prop in prop coord sys             :", h.body.y, 7, 2, " m/s.\n");
    rpt_line("   vz air acting on prop in prop coord sys             :", h.body.z, 7, 2, " m/s.\n");
    rpt_text("\n");
    rpt_line("   flt[0].Prad                                         :", f.Prad, 7, 2, " deg/s/s.\n");
    rpt_line("   flt[0].Qrad                                         :", f.Qrad, 7, 2, " deg/s/s.\n");
    rpt_line("   flt[0].Rrad                                         :", f.Rrad, 7, 2, " deg/s/s.\n");
    rpt_text("\n");
    rpt_line("   Geometric Vz (air into the disc)                    :", h.vA, 7, 2, " m/s.\n");
    rpt_line("   Geometric Vx (air attacking to the right)           :", h.vR, 7, 2, " m/s.\n");
    rpt_line("   Geometric Vy (air attacking up from below)          :", h.vU, 7, 2, " m/s.\n");
    rpt_line("   Total 'mixed' propwash INCREASE in speed behind prop:", f.DVinc[p], 7, 2,
         " m/s, pos in from ahead.\n");
}

void report_element(int p, int e, int els)
{
    char head[600];
    std::snprintf(head, sizeof head, "%s BLADES ALL 4 LOCATIONS (12/3/6/9 O-CLOCK), RADIAL ELEMENT %2d of %2d",
                  partname(p), e + 1, els);
    rpt_text("\n\n");
    rpt_full_row();
    rpt_heading(head, 19);
    rpt_full_row();
    rpt_text("\n");
}

// Index of the vortex-ring swing table for clock position n: it moves every half second and
// wraps into the table for any time, negative or beyond the range of an int.
int swing_index(float elapsed, int n)
{
    if (!std::isfinite(elapsed)) elapsed = 0.0f;
    double m = std::fmod(static_cast<double>(intround(2.0 * std::fmod(static_cast<double>(elapsed), 1.0e8))) + n,
                         10000.0);
    if (!std::isfinite(m)) m = 0.0;
    if (m < 0.0) m += 10000.0;
    return intlim(static_cast<int>(m), 0, 9999);
}

// The arm at which element e of thrust point p's blades drags against their turning: its
// radius out to the middle of the element with the sweep-back offset.
float element_torque_arm(int p, int e)
{
    const float c = e + 0.5f;
    const float Re = blade_radius(p, c), Oe = blade_radius(p, c, true);
    return std::sqrt(Oe * Oe + Re * Re);
}

}  // namespace

float dirty_air_factor(float speed_kts)
{
    if (speed_kts > 55.0f) return 1.0f;
    if (speed_kts > 20.0f) return 1.25f - (speed_kts - 20.0f) / 140.0f;
    if (speed_kts > 15.0f) return 1.5f - 0.05f * (speed_kts - 15.0f);
    return 1.5f;
}

float settling_factor(float descent, float wash)
{
    if (!(descent > 0.0f) || !(wash > 0.0f)) return 0.0f;
    const float u = descent / wash;
    if (u < 0.9f || u > 2.1f) return 0.0f;
    if (u < 1.1f) return (u - 0.9f) / 0.2f;
    if (u <= 1.9f) return 1.0f;
    return (2.1f - u) / 0.2f;
}

int blade_swing_index(float elapsed_time, int n) { return swing_index(elapsed_time, n); }

float tip_loss(float blades, float r, float sin_phi)
{
    const float s = std::fabs(sin_phi);
    // Without blades or without flow through the disc the wake has no gaps to lose lift in.
    if (!(blades > 0.0f) || !(s > 0.0f)) return 1.0f;
    if (!(r > 0.0f)) return 1.0f;
    if (!(r < 1.0f)) return 0.0f;
    // The wake's helix leaves the tip at the angle whose sine is r sin phi; the gap between its
    // sheets over the distance to the tip sets how much of the flow goes round.
    const float f = blades * (1.0f - r) / (2.0f * r * s);
    return 2.0f / con.pi * std::acos(std::exp(-f));
}

float ring_tip_loss(float blades, float r0, float r1, float v_axial, float tip_speed)
{
    // The factor falls to nothing at the tip within the outer ring, so one value at the ring's
    // middle would overstate what the ring carries: it is averaged over equal shares of area.
    constexpr int samples = 8;
    const float a0 = r0 * r0, a1 = r1 * r1;
    float sum = 0.0f;
    for (int i = 0; i < samples; ++i) {
        const float r = std::sqrt(a0 + (a1 - a0) * (i + 0.5f) / samples);
        const float speed = std::sqrt(v_axial * v_axial + sqr(tip_speed * r));
        sum += tip_loss(blades, r, speed > 0.0f ? v_axial / speed : 0.0f);
    }
    return sum / samples;
}

void prop_blade_forces(int p)
{
    if (p < 0 || p >= ACF_ENGINES) return;
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    const bool rotor = is_rotor(p) != 0;
    const bool clockwise = a.prop_dir[p] > 0.0f;
    const float cw = clockwise ? 1.0f : -1.0f;

    f.disc_ang[p] = f.alpha + f.vertcant[p];
    f.force_XYZ[p][0][0] = f.force_XYZ[p][0][1] = f.force_XYZ[p][0][2] = 0.0f;

    hub_flow h;
    h.right = by_cant(p, 1.0f, 0.0f, 0.0f);
    h.up = by_cant(p, 0.0f, 1.0f, 0.0f);
    h.aft = by_cant(p, 0.0f, 0.0f, 1.0f);
    const vec3 hub = {f.POINT_XYZ[p][0], f.POINT_XYZ[p][1], f.POINT_XYZ[p][2]};
    h.body = {f.vx_air_on_acf + f.Rrad * hub.z - f.Prad * hub.y, f.vy_air_on_acf + f.Prad * hub.x + f.Qrad * hub.z,
              f.vz_air_on_acf - f.Qrad * hub.y - f.Rrad * hub.x};
    h.vR = dot(h.body, h.right), h.vU = dot(h.body, h.up), h.vA = dot(h.body, h.aft);
    if (a.prop_type[p] == 6) {
        h.vR = h.vU = 0.0f;
        if (f.vect_add < 0.01f) h.vA = 0.0f;
    }

    const float meeting = std::sqrt(h.vA * h.vA + h.vU * h.vU + h.vR * h.vR);
    const float vA_pos = fltmax2(h.vA, 0.0f);
    const float speed_kts = std::sqrt(vA_pos * vA_pos + h.vU * h.vU + h.vR * h.vR) * con.msctokts;
    float k = dirty_air_factor(speed_kts);
    k *= 0.5f + 0.5f * std::cos(std::atan2(std::sqrt(h.vU * h.vU + h.vR * h.vR), h.vA + f.DVinc[p]));
    float S = 0.0f;
    if (rotor && speed_kts < 10.0f) {
        const float q = settling_factor(-h.vA, 0.6f * f.DVinc[p]);
        k *= 1.0f + 2.0f * q;
        S = 2.0f * q;
    }

    f.POINT_drag_TRQ[p] = 0.0f;
    f.POINT_thrust[p] = 0.0f;
    if (prg.cycout) report_prop(p, h, k, S, clockwise);
    if (rotor) rotor_cyclic(p);

    blade_sums sums;
    sums.A[0] = h.aft.x, sums.A[1] = h.aft.y, sums.A[2] = h.aft.z;
    const int els = acf_elements(a, p);
    const float blades = a.num_blades[p] * 0.25f;
    const float pitch = f.POINT_pitch_deg[p];
    const bool tip_rockets = p < a.num_engines && a.engn_type[p] == ENGN_TYPE_TIP_ROCKETS;
    const float rocket = tip_rockets ? rocket_thrust(p) * blades : 0.0f;
    // Flow across the disc at each clock position: the sense of rotation decides its sign.
    const float cross[4] = {-h.vR * cw, h.vU * cw, h.vR * cw, -h.vU * cw};
    const float tip_y_floor = env.local_y_cg;
    const float tip_radius = blade_radius(p, static_cast<float>(els));
    const float tip_speed = f.POINT_tacrad[p] * tip_radius;
    const bool tip_loss = tip_radius > 0.0f;
    const bool can_strike = !poly_is_wet(f.i, f.j) || env.over_carr || env.over_frig || env.over_obs;

    for (int e = 0; e < els; ++e) {
        if (prg.cycout) report_element(p, e, els);
        // The blades' induced drag is the lift tilted by the ring's inflow, so the ground's
        // cut to induced drag (1 away from it and on a disc not turned to lift) cuts that inflow.
        const float wash = k * f.ringDVinc[p][e] * 0.5f * f.CD_grndeffect[p];
        const float v0 = h.vA + wash;
        const float swing = wash * S;
        const float c = e + 0.5f;
        const float Re = blade_radius(p, c), Oe = blade_radius(p, c, true);
        const float lam = a.bladesweep[p][e] * con.degtorad;
        const float re = std::sqrt(sqr(Oe * std::sin(lam)) + sqr(Re * std::cos(lam)));
        const float b = f.POINT_tacrad[p] * re;
        const float torque_arm = element_torque_arm(p, e);
        float ring_thrust = 0.0f;
        for (int n = 0; n < 4; ++n) {
            const float v_ax = v0 + swing * randrat[swing_index(clk.elapsed_time, n)];
            const float v_ip = b + cross[n];
            float theta = pitch + a.incidence[p][e];
            if (rotor) theta += rotor_cyclic_pitch(p, n);
            const float dd = std::atan2(-v_ax, v_ip) * con.radtodeg;
            f.del_dir[p][e][n] = dd;
            f.v_el[p][e][n] = std::sqrt(v_ip * v_ip + v_ax * v_ax);
            f.alpha_el[p][e][n] = theta + dd;
            float lift = 0.0f, drag = 0.0f, moment = 0.0f;
            elem_forces(0.0f, 0.0f, 0.0f, &lift, &drag, &moment, p, e, n);
            float fd = drag * a.num_blades[p] * 0.25f;
            float fa = -lift * a.num_blades[p] * 0.25f;
            // The in-plane force opposes the blade's motion: at 12 o'clock a clockwise blade
            // moves right.
            static const float dir_r[4] = {-1.0f, 0.0f, 1.0f, 0.0f}, dir_u[4] = {0.0f, 1.0f, 0.0f, -1.0f};
            const float right = dir_r[n] * fd * cw, up = dir_u[n] * fd * cw;
            if (tip_rockets && e == els - 1) {
                fa -= rocket * std::sin(pitch * con.degtorad);
                fd -= rocket * std::cos(pitch * con.degtorad);
            }
            f.POINT_thrust[p] -= fa;
            ring_thrust -= fa;
            f.POINT_drag_TRQ[p] += fd * torque_arm;

            const vec3 F = by_cant(p, right, up, fa);
            f.faxil_prop += F.z, f.fside_prop += F.x, f.fnrml_prop += F.y;
            f.force_XYZ[p][0][0] += F.x, f.force_XYZ[p][0][1] += F.y, f.force_XYZ[p][0][2] += F.z;

            // Where the force acts on the disc: a propeller at the blade; a rotor's flapping
            // answers a quarter turn later in its sense of rotation.
            static const float pos_x[4] = {0.0f, 1.0f, 0.0f, -1.0f}, pos_y[4] = {1.0f, 0.0f, -1.0f, 0.0f};
            static const float rot_x[4] = {1.0f, 0.0f, -1.0f, 0.0f}, rot_y[4] = {0.0f, -1.0f, 0.0f, 1.0f};
            const float ax = rotor ? rot_x[n] * Re * cw : pos_x[n] * Re;
            const float ay = rotor ? rot_y[n] * Re * cw : pos_y[n] * Re;
            moments_of_faxil(fa, ax, ay, &sums.m_p, &sums.m_y);
            const vec3 arm = by_cant(p, ax, ay, 0.0f);
            const vec3 at_blade = {hub.x + arm.x, hub.y + arm.y, hub.z + arm.z};
            body_moments(F, hub, sums.H);
            // The blade's thrust acts where the blade is; its drag about the shaft turns the
            // propeller (the engine's torque answers it), so the airframe takes that force at
            // the hub and feels the torque once, through the engine.
            body_moments(by_cant(p, 0.0f, 0.0f, fa), at_blade, sums.B);
            body_moments(by_cant(p, right, up, 0.0f), hub, sums.B);

            if (e == els - 1 && can_strike) {
                float wx, wy, wz;
                acf_to_wrl(at_blade.x, at_blade.y, at_blade.z, &wx, &wy, &wz, 0);
                if (f.y + wy < tip_y_floor) {
                    f.ENGN_tacrad[p] = f.POINT_tacrad[p] = 0.0f;
                    f.fail_stat[a.prop_type[p] == 5 ? FAIL_PROPELLER : FAIL_ENGINE_FIRST + p] = FAIL_MODE_FAILED;
                }
            }
        }
        // A few blades leave gaps in their wake through which the air escapes round the tips,
        // so near the tip only part of the ring's air carries the thrust's momentum.
        const float carrying = tip_loss ? ring_tip_loss(a.num_blades[p], blade_radius(p, e) / tip_radius,
                                                        blade_radius(p, e + 1.0f) / tip_radius, v0, tip_speed)
                                        : 1.0f;
        f.ringDVinc[p][e] = induced(f.ringDVinc[p][e], ring_thrust, meeting, a.ringarea[p][e] * carrying);
    }
    f.DVinc[p] = induced(f.DVinc[p], f.POINT_thrust[p], meeting, a.discarea[p]);

    if (rotor)
        rotor_disc(p, sums);
    else
        prop_gyro_moments(p, sums);
    if (prg.cycout) report_prop_totals();

    if (rotor)
        rotor_coning(p);
    else
        f.POINT_cone_rad[p] = 0.0f;

    float P = f.ENGN_power[p];
    if (P > -0.1f && P < 0.1f) P = P < 0.0f ? -0.1f : 0.1f;
    f.POINT_prop_eff[p] = f.POINT_thrust[p] * f.AV_msc / P;
    const float eta = fltlim(f.POINT_prop_eff[p], 0.5f, 1.0f);
    const float half = 0.5f * f.DVinc[p];
    f.POINT_side_wash[p] = fltlim(0.5f * f.DVinc[p] * (1.0f - eta), fltmin2(0.0f, half), fltmax2(0.0f, half));
}

float blade_drag_torque_per_degree(int p)
{
    if (p < 0 || p >= ACF_ENGINES) return 0.0f;
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    // The elements are asked again at the angles they met, half a degree either side; what
    // that asking writes (the stall flag, a report's lines) is not this sub-step's.
    const int stalled = f.stalled[p], report = prg.cycout;
    prg.cycout = 0;
    const float half = 0.5f;
    float sum = 0.0f;
    for (int e = 0; e < acf_elements(a, p); ++e) {
        const float arm = element_torque_arm(p, e);
        for (int n = 0; n < 4; ++n) {
            float &alpha = f.alpha_el[p][e][n];
            const float met = alpha;
            float drag[2], lift, moment;
            for (int k = 0; k < 2; ++k) {
                alpha = met + (k ? half : -half);
                elem_forces(0.0f, 0.0f, 0.0f, &lift, &drag[k], &moment, p, e, n);
            }
            alpha = met;
            sum += (drag[1] - drag[0]) * arm;
        }
    }
    f.stalled[p] = stalled;
    prg.cycout = report;
    return sum * a.num_blades[p] * 0.25f / (2.0f * half);
}
