// Spherical geometry of the world data maker, in nautical miles and degrees.
#include <cmath>

#include "world_data.H"

namespace {
constexpr double EARTH_NM = 3440.065;   // mean radius
}

double world_wrap180(double a)
{
    // The result lies in [-180, 180): 190 becomes -170, and 180 itself becomes -180.
    a = std::fmod(a + 180.0, 360.0);
    // fmod keeps the sign of its argument, so negative remainders are lifted by a full turn: -190
    // gives -10, then 350, then 170.
    if (a < 0) a += 360.0;
    return a - 180.0;
}

double world_wrap360(double a)
{
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360.0 : a;
}

double world_dist_nm(double lat0, double lon0, double lat1, double lon1)
{
    const double p0 = lat0 * WORLD_DEG, p1 = lat1 * WORLD_DEG;
    const double dp = p1 - p0, dl = world_wrap180(lon1 - lon0) * WORLD_DEG;
    // The haversine form stays accurate for points close together, where an arccosine would lose
    // digits.
    const double h = std::sin(dp / 2) * std::sin(dp / 2) + std::cos(p0) * std::cos(p1) * std::sin(dl / 2) * std::sin(dl / 2);
    // Rounding can push h just above 1 for opposite points, and asin would then return NaN.
    return 2.0 * EARTH_NM * std::asin(std::sqrt(std::fmin(1.0, h)));
}

double world_bearing(double lat0, double lon0, double lat1, double lon1)
{
    const double p0 = lat0 * WORLD_DEG, p1 = lat1 * WORLD_DEG;
    const double dl = world_wrap180(lon1 - lon0) * WORLD_DEG;
    const double y = std::sin(dl) * std::cos(p1);
    const double x = std::cos(p0) * std::sin(p1) - std::sin(p0) * std::cos(p1) * std::cos(dl);
    // This is the bearing at the first point; along a great circle it generally changes.
    return world_wrap360(std::atan2(y, x) / WORLD_DEG);
}

void world_move(double lat, double lon, double brg, double nm, double &out_lat, double &out_lon)
{
    const double d = nm / EARTH_NM, b = brg * WORLD_DEG, p = lat * WORLD_DEG;
    const double p2 = std::asin(std::sin(p) * std::cos(d) + std::cos(p) * std::sin(d) * std::cos(b));
    const double l2 = std::atan2(std::sin(b) * std::sin(d) * std::cos(p), std::cos(d) - std::sin(p) * std::sin(p2));
    out_lat = p2 / WORLD_DEG;
    out_lon = world_wrap180(lon + l2 / WORLD_DEG);
}
