/*
 * Sums the forces and moments on an aircraft, turns vectors between body and world axes, and
 * advances attitude as a quaternion. Gear and propeller forces arrive already along body axes;
 * aerodynamic ones arrive along the flight path and are resolved first, for their moments only.
 * Force totals are kept by source, but the moments L, M and N of a slot are shared, and nothing
 * here zeroes them. The body-world rotations read the slot's stored sines and cosines, so after an
 * attitude change they follow the old attitude until those are refreshed.
 */
#include "FLIGHT_MODEL.H"

#include <cmath>

#include "HL_PARTS.H"
#include "HL_CLOCK.H"

// Axial force counts positive towards +z. A force of 100 at x = 2, y = 1 adds 100 to the pitching
// moment and 200 to the yawing one.
void moments_of_faxil(float f, float x, float y, float *m, float *n)
{
    *m += f * y;
    *n += f * x;
}

void moments_of_fside(float f, float y, float z, float *l, float *n)
{
    *l += f * y;
    *n -= f * z;
}

// A force of 1000 at x = 3, z = -2 adds -3000 to the rolling moment and +2000 to the pitching
// moment: ahead of the centre of gravity it lifts the nose.
void moments_of_fnrml(float f, float x, float z, float *l, float *m)
{
    *l -= f * x;
    *m -= f * z;
}

namespace {

enum class axis { axial, side, normal };

// A force along one body axis, added to its total and to the moments it makes about the centre
// of gravity at the point whose two coordinates across that axis are u and v (x, y, z order).
void accumulate(flt_struct &p, float &total, axis along, float f, float u, float v)
{
    total += f;
    switch (along) {
    case axis::axial: moments_of_faxil(f, u, v, &p.M, &p.N); break;
    case axis::side: moments_of_fside(f, u, v, &p.L, &p.N); break;
    case axis::normal: moments_of_fnrml(f, u, v, &p.L, &p.M); break;
    }
}

// Body-axis normal (A), axial (B) and moment-side (C) components of a flight-path force.
struct body_parts {
    float A, B, C;
};
// With both angles zero the parts are simply A = fn, B = fa and C = fs.
body_parts to_body(float sa, float ca, float sb, float cb, float fa, float fs, float fn)
{
    return {fa * sa + fn * ca, (fa * ca - fn * sa) * cb - fs * sb, fa * sb + fs * cb};
}

}  // namespace

void add_faxil_gear(int n, float f, float x, float y) { accumulate(flt[n], flt[n].faxil_gear, axis::axial, f, x, y); }
void add_fside_gear(int n, float f, float y, float z) { accumulate(flt[n], flt[n].fside_gear, axis::side, f, y, z); }
void add_fnrml_gear(int n, float f, float x, float z) { accumulate(flt[n], flt[n].fnrml_gear, axis::normal, f, x, z); }
void add_faxil_prop(int n, float f, float x, float y) { accumulate(flt[n], flt[n].faxil_prop, axis::axial, f, x, y); }
void add_fside_prop(int n, float f, float y, float z) { accumulate(flt[n], flt[n].fside_prop, axis::side, f, y, z); }
void add_fnrml_prop(int n, float f, float x, float z) { accumulate(flt[n], flt[n].fnrml_prop, axis::normal, f, x, z); }

// Works on slot 0 alone, with that slot's stored angles of attack and sideslip.
void add_force_at_point(float fa, float fs, float fn, float x, float y, float z, int part, int element)
{
    flt_struct &f = flt[0];
    // The per-element record is overwritten, not summed, and is stored as side, normal, axial. A
    // part or element out of range skips only this record; its force still counts below.
    if (part >= 0 && part < ACF_PARTS && element >= 0 && element < ACF_ELEMENTS) {
        f.force_XYZ[part][element][0] = fs;
        f.force_XYZ[part][element][1] = fn;
        f.force_XYZ[part][element][2] = fa;
    }
    f.faxil_aero += fa;
    f.fside_aero += fs;
    f.fnrml_aero += fn;
    const body_parts b = to_body(f.sin_alph, f.cos_alph, f.sin_beta, f.cos_beta, fa, fs, fn);
    f.L += b.C * y - b.A * x;
    f.M += b.B * y - b.A * z;
    f.N += b.B * x - b.C * z;
}

// The same sums into the caller's own totals, with the caller's angles, leaving the slots
// untouched. Mind the order of the outputs: tn is the normal force and tnn the yawing moment.
void add_force_with_moments(float s_alpha, float c_alpha, float s_beta, float c_beta, float fa, float x, float fs,
                            float y, float fn, float z, float *ta, float *tl, float *ts, float *tm, float *tn,
                            float *tnn)
{
    const body_parts b = to_body(s_alpha, c_alpha, s_beta, c_beta, fa, fs, fn);
    *ta += fa;
    *ts += fs;
    *tn += fn;
    *tl += b.C * y - b.A * x;
    *tm += b.B * y - b.A * z;
    *tnn += b.B * x - b.C * z;
}

namespace {

// Roll is applied first, then pitch, then heading; another order gives another attitude. At
// heading 90 with no pitch or roll, the nose vector (0, 0, -1) becomes (1, 0, 0). It only rotates,
// so a position needs its origin added by the caller.
void rotate_to_world(float x, float y, float z, float st, float ct, float sp, float cp, float sf, float cf, float *X,
                     float *Y, float *Z)
{
    const float m = x * cf + y * sf;
    const float o = y * cf - x * sf;
    const float r = o * st + z * ct;
    const float ox = m * cp - r * sp;
    const float oy = o * ct - z * st;
    const float oz = m * sp + r * cp;
    *X = ox;
    *Y = oy;
    *Z = oz;
}

}  // namespace

void acf_to_wrl(float x, float y, float z, float *X, float *Y, float *Z, int n)
{
    const flt_struct &f = flt[n];
    rotate_to_world(x, y, z, f.sin_the, f.cos_the, f.sin_psi, f.cos_psi, f.sin_phi, f.cos_phi, X, Y, Z);
}

// Undoes heading, then pitch, then roll, the reverse of rotate_to_world, so a vector sent through
// both comes back unchanged but for rounding.
void wrl_to_acf(float X, float Y, float Z, float *x, float *y, float *z, int n)
{
    const flt_struct &f = flt[n];
    const float m = Z * f.sin_psi + X * f.cos_psi;
    const float o = Z * f.cos_psi - X * f.sin_psi;
    const float r = o * f.sin_the + Y * f.cos_the;
    const float ox = m * f.cos_phi - r * f.sin_phi;
    const float oy = m * f.sin_phi + r * f.cos_phi;
    const float oz = o * f.cos_the - Y * f.sin_the;
    *x = ox;
    *y = oy;
    *z = oz;
}

void boat_to_wrl(float x, float y, float z, float *X, float *Y, float *Z, int boat)
{
    const float t = env.boat_the[boat] * con.degtorad;
    const float p = env.boat_psi[boat] * con.degtorad;
    const float f = env.boat_phi[boat] * con.degtorad;
    rotate_to_world(x, y, z, std::sin(t), std::cos(t), std::sin(p), std::cos(p), std::sin(f), std::cos(f), X, Y, Z);
}

// Side cant turns the vector first, then vertical cant tilts the result. A forward vector (0, 0,
// -1) swings towards +x with positive side cant and towards +y with positive vertical cant.
void rotate_by_cant(float x, float y, float z, float *ox, float *oy, float *oz, int n, int engine)
{
    const float s = flt[n].sidecant[engine] * con.degtorad;
    const float v = flt[n].vertcant[engine] * con.degtorad;
    const float ss = std::sin(s), cs = std::cos(s), sv = std::sin(v), cv = std::cos(v);
    const float z1 = x * ss + z * cs;
    const float rx = x * cs - z * ss;
    const float ry = y * cv - z1 * sv;
    const float rz = y * sv + z1 * cv;
    *ox = rx;
    *oy = ry;
    *oz = rz;
}

// Scalar part first. Zero angles give (1, 0, 0, 0); a heading of 90 alone gives about (0.707, 0,
// 0, 0.707).
void euler_to_quat(float the, float psi, float phi, float *q)
{
    const double a = 0.5 * the * con.degtorad, b = 0.5 * psi * con.degtorad, c = 0.5 * phi * con.degtorad;
    const double sa = std::sin(a), ca = std::cos(a), sb = std::sin(b), cb = std::cos(b), sc = std::sin(c),
                 cc = std::cos(c);
    q[0] = static_cast<float>(cb * cc * ca + sb * sc * sa);
    q[1] = static_cast<float>(cb * sc * ca - sb * cc * sa);
    q[2] = static_cast<float>(sb * sc * ca + cb * cc * sa);
    q[3] = static_cast<float>(sb * cc * ca - cb * sc * sa);
}

namespace {

double wrap_deg(double v, double lo, double hi)
{
    // An infinite value would keep the loops below running for ever, since adding or taking 360
    // leaves it infinite.
    if (!std::isfinite(v)) return 0.0;
    while (v < lo) v += 360.0;
    while (v > hi) v -= 360.0;
    return v;
}

}  // namespace

void integrate_quat(float p, float q, float r, float *the, float *psi, float *phi, float *quat)
{
    // A zero or broken quaternion has no attitude to advance: it is rebuilt from the
    // stored angles rather than divided by its zero length.
    const double len2 = double(quat[0]) * quat[0] + double(quat[1]) * quat[1] + double(quat[2]) * quat[2] +
                        double(quat[3]) * quat[3];
    if (!(len2 > 0.0) || !std::isfinite(len2)) euler_to_quat(*the, *psi, *phi, quat);

    const double h = 0.5 * clk.prd;
    double q0 = quat[0], q1 = quat[1], q2 = quat[2], q3 = quat[3];
    // The rates are in radians per second. Each line uses the components already advanced above
    // it, so reordering these lines changes the result.
    q0 = q0 + h * (-p * q1 - q * q2 - r * q3);
    q1 = q1 + h * (p * q0 + r * q2 - q * q3);
    q2 = q2 + h * (p * q3 + q * q0 - r * q1);
    q3 = q3 + h * (r * q0 + q * q1 - p * q2);
    // Each step alters the length slightly; scaling back to one stops that building up and keeps
    // the arcsine below valid.
    const double s = std::sqrt(1.0 / (q0 * q0 + q1 * q1 + q2 * q2 + q3 * q3));
    q0 *= s;
    q1 *= s;
    q2 *= s;
    q3 *= s;
    quat[0] = static_cast<float>(q0);
    quat[1] = static_cast<float>(q1);
    quat[2] = static_cast<float>(q2);
    quat[3] = static_cast<float>(q3);

    const double rad = 180.0 / 3.14159265358979323846;
    *psi = static_cast<float>(wrap_deg(std::atan2(2.0 * (q1 * q2 + q0 * q3), q0 * q0 + q1 * q1 - q2 * q2 - q3 * q3) * rad,
                                       0.0, 360.0));
    // Rounding can carry this just past 1 in size when the nose is near vertical. The arcsine
    // would then be NaN, which wrap_deg turns into a pitch of 0 instead of 90.
    double t = 2.0 * (q1 * q3 - q0 * q2);
    if (t < -1.0) t = -1.0;
    if (t > 1.0) t = 1.0;
    *the = static_cast<float>(wrap_deg(-std::asin(t) * rad, -180.0, 180.0));
    *phi = static_cast<float>(wrap_deg(std::atan2(2.0 * (q2 * q3 + q0 * q1), q0 * q0 - q1 * q1 - q2 * q2 + q3 * q3) * rad,
                                       -180.0, 180.0));
}
