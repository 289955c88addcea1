// Rotor mechanics of a thrust point within one sub-step: the cyclic with its delta-3
// coupling, the disc's own pitch and yaw rates under the blade moments and precession, the
// tilt and its stops, the flapping hinge and the coning; and, for ordinary propellers, the
// gyroscopic moments on the aircraft.
#include <cmath>

#include "HL_PARTS.H"
#include "IN_LINE.H"
#include "ROTOR.H"
#include "HL_CLOCK.H"
#include "HL_TYPES.H"

namespace {

float sind(float deg) { return std::sin(deg * con.degtorad); }
float cosd(float deg) { return std::cos(deg * con.degtorad); }

// The vector factor: with vectoring the cyclic follows the signed root of the nacelle's sine,
// so a horizontal nacelle has none.
float vector_factor(int p)
{
    const pln_struct &a = pln[0];
    if (!a.vectEQ) return 1.0f;
    const float s = sind(a.vertcant_now[p]);
    return s >= 0.0f ? std::sqrt(s) : -std::sqrt(-s);
}

// A value moved out of -m..m: inside it becomes -m when negative, else m.
float away_from_zero(float v, float m)
{
    if (v >= -m && v <= m) return v < 0.0f ? -m : m;
    return v;
}

void moment_lines(float m_p, float m_y)
{
    rpt_text("   pitch-moment of prop on aircraft, as seen looking along axis of prop from behind: ");
    rpt_num(m_p, 10, 2), rpt_text(" n-m, positive pitch up.\n");
    rpt_text("   yaw  -moment of prop on aircraft, as seen looking along axis of prop from behind: ");
    rpt_num(m_y, 10, 2), rpt_text(" n-m, positive yaw right.\n");
}

}  // namespace

float blade_radius(int p, float f, bool sine)
{
    const pln_struct &a = pln[0];
    const int els = acf_elements(a, p);
    float r = 0.0f;
    for (int i = 0; i < els; ++i) {
        const float share = fltlim(f - static_cast<float>(i), 0.0f, 1.0f);
        if (share <= 0.0f) break;
        const float sw = a.bladesweep[p][i];
        r += share * a.element_len[p] * (sine ? sind(sw) : cosd(sw));
    }
    return r;
}

void rotor_cyclic(int p)
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    const float V = vector_factor(p);
    const float z = a.Zarm[p] < 0.0f ? -1.0f : 1.0f, x = a.Xarm[p] < 0.0f ? -1.0f : 1.0f;
    f.cyclic_ailn_command[p] = a.cyclic_ailn * f.FC_roll * V - z * a.diff_cycl_with_hdng_lat * f.FC_hdng * V;
    f.cyclic_elev_command[p] =
        (a.rotor_trim_max_fwd + (a.rotor_trim_max_aft - a.rotor_trim_max_fwd) * f.FC_ptch) * f.rotor_trim +
        x * a.diff_cycl_with_hdng_lon * f.FC_hdng * V + a.cyclic_elev * f.FC_ptch * V;
    const float da = f.cyclic_ailn_command[p] - f.cyclic_ailn_disc_tilt[p];
    const float de = f.cyclic_elev_command[p] - f.cyclic_elev_disc_tilt[p];
    const float s3 = sind(a.delta3);
    f.cyclic_elev_blad_alph[p] = de - con.radtodeg * std::atan(s3 * std::tan(da * con.degtorad));
    f.cyclic_ailn_blad_alph[p] = da + con.radtodeg * std::atan(s3 * std::tan(de * con.degtorad));
}

float rotor_cyclic_pitch(int p, int n)
{
    const flt_struct &f = flt[0];
    const float d = pln[0].prop_dir[p];
    switch (n & 3) {
    case 0: return -f.cyclic_ailn_blad_alph[p] * d;
    case 1: return f.cyclic_elev_blad_alph[p] * d;
    case 2: return f.cyclic_ailn_blad_alph[p] * d;
    default: return -f.cyclic_elev_blad_alph[p] * d;
    }
}

void rotor_disc(int p, blade_sums s)
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    const float Ax = s.A[0], Ay = s.A[1], Az = s.A[2];
    const float dt = clk.prd;
    if (prg.cycout) moment_lines(s.m_p, s.m_y);

    const float q = f.Qrad * std::sqrt(Az * Az + Ay * Ay);
    const float r = f.Rrad * std::sqrt(Az * Az + Ax * Ax) + f.Prad * std::sqrt(Ay * Ay + Ax * Ax);
    const float w = f.POINT_tacrad[p];
    const float ws = std::fabs(w) >= 1.0f ? w : (w < 0.0f ? -1.0f : 1.0f);
    const float I = a.mi_prop_rpm[p];
    const float Rt = blade_radius(p, static_cast<float>(acf_elements(a, p)));
    // A disc without inertia has no rates of its own to integrate: it stays where it is.
    if (I > 0.0f) {
        const float J = std::fabs(ws) * I;
        const float qt = s.m_p / J - q, rt = s.m_y / J - r;
        s.m_p = s.m_p - I * (f.Q_rotor_rad[p] + q) * w - 0.01f * a.prop_mass[p] * Rt;
        s.m_y = s.m_y - I * (f.R_rotor_rad[p] + r) * w - 0.01f * a.prop_mass[p] * Rt;
        // The disc never precesses past the rate at which its moment is balanced.
        auto rate = [&](float &now, float m, float target) {
            if (target >= 0.0f) now = fltmax2(fltmin2(now + m / I * dt, target), -9.9e9f);
            if (target <= 0.0f) now = fltmin2(fltmax2(now + m / I * dt, target), 9.9e9f);
        };
        rate(f.Q_rotor_rad[p], s.m_p, qt);
        rate(f.R_rotor_rad[p], s.m_y, rt);
    }
    f.cyclic_elev_disc_tilt[p] += dt * f.Q_rotor_rad[p] * con.radtodeg;
    f.cyclic_ailn_disc_tilt[p] += dt * f.R_rotor_rad[p] * con.radtodeg;
    if (prg.cycout) {
        moment_lines(s.m_p, s.m_y);
        rpt_text("   pitch-rate   of prop on aircraft: "), rpt_num(f.Q_rotor_rad[p], 7, 2);
        rpt_text(" rad/sec, plus any rotation rates of the aircraft.\n");
        rpt_text("   yaw  -rate   of prop on aircraft: "), rpt_num(f.R_rotor_rad[p], 7, 2);
        rpt_text(" rad/sec, plus any rotation rates of the aircraft.\n");
        rpt_text("   new resultant cyclic tilt of prop for pitch: "), rpt_num(f.cyclic_elev_disc_tilt[p], 7, 2);
        rpt_text(" deg, positive pitch up.\n");
        rpt_text("   new resultant cyclic tilt of prop for roll:  "), rpt_num(f.cyclic_ailn_disc_tilt[p], 7, 2);
        rpt_text(" deg, positive yaw or roll right.\n\n");
    }

    // The stops: a disc pinned at its stop passes the moment that pushes it further on to the
    // aircraft. A negative authority (a nacelle tilted back) stops at the same magnitude.
    const float V = vector_factor(p);
    const float E = std::fabs(2.0f * a.cyclic_elev * V), F = std::fabs(2.0f * a.cyclic_ailn * V);
    const float v = f.vertcant[p];
    float &te = f.cyclic_elev_disc_tilt[p], &ta = f.cyclic_ailn_disc_tilt[p];
    if ((te > E && s.m_p > 0.0f) || (te < -E && s.m_p < 0.0f)) f.M += s.m_p;
    if ((ta > F && s.m_y > 0.0f) || (ta < -F && s.m_y < 0.0f)) {
        f.N += s.m_y * cosd(v);
        f.L += s.m_y * sind(v);
    }
    te = fltlim(te, -E, E);
    ta = fltlim(ta, -F, F);

    f.L += s.H[0], f.M += s.H[1], f.N += s.H[2];

    const float c = w * w * Rt * 0.7071f * a.prop_mass[p];
    const float h = 0.7071f * c * a.flap_arm;
    f.M += sind(te) * h;
    f.N += sind(ta) * h * cosd(v);
    f.L += sind(ta) * h * sind(v);
}

void prop_gyro_moments(int p, const blade_sums &s)
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    const float Ax = s.A[0], Ay = s.A[1], Az = s.A[2];
    const float Iw = a.mi_prop_rpm[p] * f.POINT_tacrad[p];
    const float d = a.prop_dir[p], v = f.vertcant[p], sc = f.sidecant[p];
    const float GP = f.Prad * Iw * std::sqrt(Ax * Ax + Ay * Ay);
    const float GQ = f.Qrad * Iw * std::sqrt(Ay * Ay + Az * Az);
    const float GR = f.Rrad * Iw * std::sqrt(Ax * Ax + Az * Az);
    f.L += s.B[0] - GP - d * GR * sind(sc) + d * GQ * sind(v);
    f.M += s.B[1] - GQ - d * GR * cosd(sc);
    f.N += s.B[2] - GR + d * GQ * cosd(v);
}

void rotor_coning(int p)
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    const float w = f.POINT_tacrad[p];
    const float Rm = blade_radius(p, 0.5f * static_cast<float>(acf_elements(a, p)));
    const float n = away_from_zero(f.POINT_thrust[p] - a.prop_mass[p], 0.01f);
    const float c = away_from_zero(w * w * Rm * a.prop_mass[p], 0.01f);
    const float lim = 10.0f * con.degtorad;
    const float target = fltlim(std::atan(n / c), -lim, lim);
    f.POINT_cone_rad[p] = clk.prd * target + (1.0f - clk.prd) * f.POINT_cone_rad[p];
}
