// Small inline helpers used by every module: comparisons, clamps, wraps, rounding,
// interpolation, repeatable random numbers, geometric tests and the conversions
// between latitude/longitude/elevation and local metres.
#pragma once

#include <climits>
#include <cmath>
#include <cstring>

#include "HL_MATH_FUN.H"
#include "HL_TYPES_WRL.H"

// ---------------------------------------------------------------------------
// Comparisons, clamps and rounding.

inline bool intrange(int v, int lo, int hi) { return lo <= v && v <= hi; }
inline bool fltrange(float v, float lo, float hi) { return lo <= v && v <= hi; }
// The hit test of every widget: borders included.
inline bool fltbox(float x, float y, float x1, float y1, float x2, float y2)
{
    return x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

inline int intlim(int v, int lo, int hi)
{
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}
inline float fltlim(float v, float lo, float hi)
{
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

inline int intmax2(int a, int b) { return a > b ? a : b; }
inline int intmin2(int a, int b) { return a < b ? a : b; }
inline float fltmax2(float a, float b) { return a > b ? a : b; }
inline float fltmin2(float a, float b) { return a < b ? a : b; }
inline float fltmax3(float a, float b, float c) { return fltmax2(fltmax2(a, b), c); }
inline float fltmin3(float a, float b, float c) { return fltmin2(fltmin2(a, b), c); }
inline float fltmax4(float a, float b, float c, float d) { return fltmax2(fltmax3(a, b, c), d); }
inline float fltmin4(float a, float b, float c, float d) { return fltmin2(fltmin3(a, b, c), d); }
inline float fltmax5(float a, float b, float c, float d, float e) { return fltmax2(fltmax4(a, b, c, d), e); }
inline float fltmin5(float a, float b, float c, float d, float e) { return fltmin2(fltmin4(a, b, c, d), e); }

// a moved the fraction k of the way toward b.
inline float closer_assymp(float a, float b, float k) { return b * k + (1.0f - k) * a; }

inline float fastfabs(float x) { return x < 0.0f ? -x : x; }
inline float fast_abs(int i) { return i < 0 ? -static_cast<float>(i) : static_cast<float>(i); }
inline float sign(float x) { return x < 0.0f ? -1.0f : 1.0f; }
inline float sqr(float x) { return x * x; }
inline float pythag(float a, float b) { return std::sqrt(a * a + b * b); }
inline float pythag(float a, float b, float c) { return std::sqrt(a * a + b * b + c * c); }

// Nearest int, halves away from zero. Values beyond the int range give its ends, NaN 0.
inline int intround(double x)
{
    if (x >= 0.0) return x + 0.5 >= 2147483647.0 ? INT_MAX : static_cast<int>(x + 0.5);
    if (x < 0.0) return x - 0.5 <= -2147483648.0 ? INT_MIN : static_cast<int>(x - 0.5);
    return 0;
}

inline float fltnear(float x, float step)
{
    if (step == 0.0f) return x;
    return step * intround(x / step);
}
// The multiple of step nearest to v.
inline int intnear(int v, int step)
{
    if (step == 0) return v;
    return intround(static_cast<double>(step) * intround(static_cast<double>(v) / step));
}

// Adds or subtracts hi - lo until lo <= v <= hi; v unchanged when hi = lo.
// Values that cannot be wrapped (NaN, infinite, lo > hi) come back unchanged.
inline float fltwrap(float v, float lo, float hi)
{
    const float span = hi - lo;
    if (!(span > 0.0f) || !std::isfinite(v) || !std::isfinite(span)) return v;
    if (lo <= v && v <= hi) return v;
    // Far away: come within one span in one step, then finish by whole spans.
    if (std::fabs(v - lo) > 1000.0f * span)
        v = static_cast<float>(lo + std::fmod(static_cast<double>(v) - lo, static_cast<double>(span)));
    for (int guard = 0; guard < 4000 && v > hi; ++guard) v -= span;
    for (int guard = 0; guard < 4000 && v < lo; ++guard) v += span;
    return v;
}

// Adds or subtracts hi - lo + 1 until lo <= v <= hi; v unchanged when hi < lo.
inline int intwrap(int v, int lo, int hi)
{
    const long long span = static_cast<long long>(hi) - lo + 1;
    if (span <= 0) return v;
    long long d = (static_cast<long long>(v) - lo) % span;
    if (d < 0) d += span;
    return static_cast<int>(lo + d);
}

inline void int_switch(int *a, int *b)
{
    const int t = *a;
    *a = *b;
    *b = t;
}
// Exchanges two texts of the same array size.
template <std::size_t N> void str_switch(char (&a)[N], char (&b)[N])
{
    char t[N];
    std::memcpy(t, a, N);
    std::memcpy(a, b, N);
    std::memcpy(b, t, N);
}

// The two components of (a, b) rotated by deg degrees.
inline float rx3d(float a, float b, float deg)
{
    const float r = deg * 0.017453292f;
    return a * std::cos(r) - b * std::sin(r);
}
inline float rz3d(float a, float b, float deg)
{
    const float r = deg * 0.017453292f;
    return a * std::sin(r) + b * std::cos(r);
}

// From y1 at x1 to y2 at x2, clamped between y1 and y2 unless extrapolate != 0.
inline float interp(float x1, float y1, float x2, float y2, float x, int extrapolate = 0)
{
    if (x1 == x2) return (y1 + y2) * 0.5f;
    const float y = y1 + (x - x1) * (y2 - y1) / (x2 - x1);
    if (extrapolate) return y;
    return fltlim(y, fltmin2(y1, y2), fltmax2(y1, y2));
}

// A repeatable pseudo-random integer in lo .. hi; any seed, negative ones too, picks a table entry.
inline int int_seedrand(int lo, int hi, int seed)
{
    int k = seed % 10000;
    if (k < 0) k += 10000;
    return lo + static_cast<int>((hi - lo + 1) * randrat[k]);
}

// Whether (px, pz) lies on the inner side of the directed edge (x1, z1) -> (x2, z2) of a
// region whose edges run clockwise in the x-z plane, the edge moved outwards by margin.
inline bool inside_cw_reg(float x1, float z1, float x2, float z2, float px, float pz, float margin)
{
    const float dx = x2 - x1, dz = z2 - z1;
    auto xe = [&] { return x1 + (pz - z1) * dx / dz; };  // the edge's x at the point's z
    auto ze = [&] { return z1 + (px - x1) * dz / dx; };  // the edge's z at the point's x
    if (dx > 0.0f) {
        if (dx < dz) return px - margin < xe();
        if (dx >= -dz) return ze() < pz + margin;
        return px + margin > xe();
    }
    if (dx < 0.0f) {
        if (dz > -dx) return px - margin < xe();
        if (dz >= dx) return pz - margin < ze();
        return px + margin > xe();
    }
    if (dz > 0.0f) return px - margin < xe();
    if (dz < 0.0f) return px + margin > xe();
    return false;
}

// Texture coordinates of a local point in the landing-light pool.
inline void ret_lite_st(const float *xyz, float *st)
{
    const float dx = xyz[0] - ren.light_x_cen, dz = xyz[2] - ren.light_z_cen;
    st[0] = 0.5f + dx * ren.light_ds_dx + dz * ren.light_ds_dz;
    st[1] = 0.5f + dx * ren.light_dt_dx + dz * ren.light_dt_dz;
}

// Texture coordinates of a local point in the cloud-shadow texture, projected along the light
// onto the shadow-casting layer.
inline void ret_shadow_st(const float *xyz, float *st)
{
    const float below = ren.shad_yc - xyz[1];
    st[0] = ((xyz[0] - ren.shad_x1) - below * ren.tan_azi) * ren.shad_dspm;
    st[1] = ((xyz[2] - ren.shad_z1) + below * ren.tan_dec) * ren.shad_dtpm;
}

// ---------------------------------------------------------------------------
// Latitude, longitude and elevation <-> local metres (x east, y up, z south), on a sphere
// of radius R with the frame's origin at (lat0, lon0) on it. Degrees; double inside.

// The sines and cosines the conversion takes: of the latitude, of the longitude from the
// origin's meridian (brought into -180 .. 180) and of the origin's latitude.
struct latlon_trig {
    double cl, sl, cd, sd, c0, s0;
};
inline void latlon_trig_of_lat(double lat, latlon_trig *t)
{
    const double d2r = 3.14159265358979323846 / 180.0;
    t->cl = std::cos(lat * d2r), t->sl = std::sin(lat * d2r);
}
inline void latlon_trig_of_lon(double lon0, double lon, latlon_trig *t)
{
    const double d2r = 3.14159265358979323846 / 180.0;
    double dlon = lon - lon0;
    if (std::isfinite(dlon)) dlon = std::remainder(dlon, 360.0);  // into -180 .. 180
    t->cd = std::cos(dlon * d2r), t->sd = std::sin(dlon * d2r);
}
inline void latlon_trig_of_origin(double lat0, latlon_trig *t)
{
    const double d2r = 3.14159265358979323846 / 180.0;
    t->c0 = std::cos(lat0 * d2r), t->s0 = std::sin(lat0 * d2r);
}
inline void xyz_with_latlon_trig(double R, const latlon_trig &t, double el, double *x, double *y, double *z)
{
    const double Re = R + el;
    const double a = Re * t.cl * t.cd - R * t.c0;
    const double b = R * t.s0 - Re * t.sl;
    *x = Re * t.cl * t.sd;
    *y = a * t.c0 - b * t.s0;
    *z = b * t.c0 + a * t.s0;
}

inline void xyz_with_latlonel_at(double R, double lat0, double lon0, double *x, double *y, double *z, double lat,
                                 double lon, double el)
{
    latlon_trig t;
    latlon_trig_of_lat(lat, &t);
    latlon_trig_of_lon(lon0, lon, &t);
    latlon_trig_of_origin(lat0, &t);
    xyz_with_latlon_trig(R, t, el, x, y, z);
}
inline void xyz_with_latlonel_at(double R, double lat0, double lon0, float *x, float *y, float *z, double lat,
                                 double lon, double el)
{
    double dx, dy, dz;
    xyz_with_latlonel_at(R, lat0, lon0, &dx, &dy, &dz, lat, lon, el);
    *x = static_cast<float>(dx);
    *y = static_cast<float>(dy);
    *z = static_cast<float>(dz);
}

// The inverse. Latitude and longitude come from atan2, so points over the poles and far from
// the origin's meridian convert without dividing by a vanishing cosine.
inline void latlonel_with_xyz_at(double R, double lat0, double lon0, double *lat, double *lon, double *el, double x,
                                 double y, double z)
{
    const double r2d = 180.0 / 3.14159265358979323846;
    const double d2r = 1.0 / r2d;
    const double c0 = std::cos(lat0 * d2r), s0 = std::sin(lat0 * d2r);
    const double p = (R + y) * c0 + z * s0;  // toward the origin's meridian in the equator plane
    const double q = z * c0 - (R + y) * s0;  // south
    const double r = std::sqrt(p * p + x * x + q * q);
    *el = r - R;
    *lat = std::atan2(-q, std::sqrt(p * p + x * x)) * r2d;
    *lon = lon0 + std::atan2(x, p) * r2d;
}
inline void latlonel_with_xyz_at(double R, double lat0, double lon0, float *lat, float *lon, float *el, double x,
                                 double y, double z)
{
    double a, b, c;
    latlonel_with_xyz_at(R, lat0, lon0, &a, &b, &c, x, y, z);
    *lat = static_cast<float>(a);
    *lon = static_cast<float>(b);
    *el = static_cast<float>(c);
}

// The same in the program's local frame (HL_MATH_FUN: local_frame_origin, local_frame_radius).
inline void xyz_with_latlonel(float *x, float *y, float *z, double lat, double lon, double el)
{
    double lat0, lon0;
    local_frame_origin(&lat0, &lon0);
    xyz_with_latlonel_at(local_frame_radius(), lat0, lon0, x, y, z, lat, lon, el);
}
inline void latlonel_with_xyz(float *lat, float *lon, float *el, double x, double y, double z)
{
    double lat0, lon0;
    local_frame_origin(&lat0, &lon0);
    latlonel_with_xyz_at(local_frame_radius(), lat0, lon0, lat, lon, el, x, y, z);
}
