// Main-field model, epoch 2000: Schmidt semi-normalised spherical harmonics to
// degree 10 on a reference sphere of 6371.2 km, evaluated in geocentric
// coordinates and turned back into the geodetic frame (WGS-84 ellipsoid).
#include "geomag.H"

#include <algorithm>
#include <cmath>

namespace {

constexpr int N = 10;
constexpr double REF_RADIUS = 6371.2;           // km
constexpr double WGS_A = 6378.137;              // km
constexpr double WGS_B = 6356.7523142;          // km
constexpr double DEG = 3.14159265358979323846 / 180.0;

// The main-field coefficients of epoch 2000 in nanotesla, one row per (n, m): g, h.
struct coef {
    int n, m;
    double g, h;
};
const coef COEFS[] = {
    {1, 0, -29619.4, 0.0},   {1, 1, -1728.2, 5186.1},
    {2, 0, -2267.7, 0.0},    {2, 1, 3068.4, -2481.6},  {2, 2, 1670.9, -458.0},
    {3, 0, 1339.6, 0.0},     {3, 1, -2288.0, -227.6},  {3, 2, 1252.1, 293.4},
    {3, 3, 714.5, -491.1},
    {4, 0, 932.3, 0.0},      {4, 1, 786.8, 272.6},     {4, 2, 250.0, -231.9},
    {4, 3, -403.0, 119.8},   {4, 4, 111.3, -303.8},
    {5, 0, -218.8, 0.0},     {5, 1, 351.4, 43.8},      {5, 2, 222.3, 171.9},
    {5, 3, -130.4, -133.1},  {5, 4, -168.6, -39.3},    {5, 5, -12.9, 106.3},
    {6, 0, 72.3, 0.0},       {6, 1, 68.2, -17.4},      {6, 2, 74.2, 63.7},
    {6, 3, -160.9, 65.1},    {6, 4, -5.9, -61.2},      {6, 5, 16.9, 0.7},
    {6, 6, -90.4, 43.8},
    {7, 0, 79.0, 0.0},       {7, 1, -74.0, -64.6},     {7, 2, 0.0, -24.2},
    {7, 3, 33.3, 6.2},       {7, 4, 9.1, 24.0},        {7, 5, 6.9, 14.8},
    {7, 6, 7.3, -25.4},      {7, 7, -1.2, -5.8},
    {8, 0, 24.4, 0.0},       {8, 1, 6.6, 11.9},        {8, 2, -9.2, -21.5},
    {8, 3, -7.9, 8.5},       {8, 4, -16.6, -21.5},     {8, 5, 9.1, 15.5},
    {8, 6, 7.0, 8.9},        {8, 7, -7.9, -14.9},      {8, 8, -7.0, -2.1},
    {9, 0, 5.0, 0.0},        {9, 1, 9.4, -19.7},       {9, 2, 3.0, 13.4},
    {9, 3, -8.4, 12.5},      {9, 4, 6.3, -6.2},        {9, 5, -8.9, -8.4},
    {9, 6, -1.5, 8.4},       {9, 7, 9.3, 3.8},         {9, 8, -4.3, -8.2},
    {9, 9, -8.2, 4.8},
    {10, 0, -2.6, 0.0},      {10, 1, -6.0, 1.7},       {10, 2, 1.7, 0.0},
    {10, 3, -3.1, 4.0},      {10, 4, -0.5, 4.9},       {10, 5, 3.7, -5.9},
    {10, 6, 1.0, -1.2},      {10, 7, 2.0, -2.9},       {10, 8, 4.2, 0.2},
    {10, 9, 0.3, -2.2},      {10, 10, -1.1, -7.4},
};

}  // namespace

void geomag_field(double lat_deg, double lon_deg, double alt_km, double &x, double &y, double &z)
{
    // Off the exact pole, where the east direction is undefined.
    lat_deg = std::clamp(lat_deg, -89.9999, 89.9999);
    const double slat = std::sin(lat_deg * DEG), clat = std::cos(lat_deg * DEG);

    // Geodetic to geocentric: radius r and the rotation (cd, sd) between the two verticals.
    const double a2 = WGS_A * WGS_A, b2 = WGS_B * WGS_B;
    const double one = a2 * clat * clat, two = b2 * slat * slat, three = one + two;
    const double four = std::sqrt(three);
    const double r = std::sqrt(alt_km * (alt_km + 2.0 * four) + (a2 * one + b2 * two) / three);
    const double cd = (alt_km + four) / r;
    const double sd = (a2 - b2) / four * slat * clat / r;
    const double ct = slat * cd - clat * sd;   // cos of the geocentric colatitude
    const double st = clat * cd + slat * sd;   // its sine

    // Schmidt semi-normalised Legendre functions and their colatitude derivatives.
    double p[N + 1][N + 1] = {}, dp[N + 1][N + 1] = {};
    p[0][0] = 1.0;
    p[1][0] = ct;
    dp[1][0] = -st;
    p[1][1] = st;
    dp[1][1] = ct;
    for (int n = 2; n <= N; n++) {
        for (int m = 0; m < n; m++) {
            const double k1 = std::sqrt(double(n * n - m * m));
            const double k2 = std::sqrt(double((n - 1) * (n - 1) - m * m));
            const double pm2 = (m <= n - 2) ? p[n - 2][m] : 0.0;
            const double dpm2 = (m <= n - 2) ? dp[n - 2][m] : 0.0;
            p[n][m] = ((2 * n - 1) * ct * p[n - 1][m] - k2 * pm2) / k1;
            dp[n][m] = ((2 * n - 1) * (ct * dp[n - 1][m] - st * p[n - 1][m]) - k2 * dpm2) / k1;
        }
        const double k = std::sqrt(1.0 - 0.5 / n);
        p[n][n] = k * st * p[n - 1][n - 1];
        dp[n][n] = k * (st * dp[n - 1][n - 1] + ct * p[n - 1][n - 1]);
    }

    const double lon = lon_deg * DEG;
    double bx = 0, by = 0, bz = 0;
    for (const coef &c : COEFS) {
        const double ratio = std::pow(REF_RADIUS / r, c.n + 2);
        const double cm = std::cos(c.m * lon), sm = std::sin(c.m * lon);
        bx += ratio * (c.g * cm + c.h * sm) * dp[c.n][c.m];
        by += ratio * c.m * (c.g * sm - c.h * cm) * p[c.n][c.m];
        bz -= ratio * (c.n + 1) * (c.g * cm + c.h * sm) * p[c.n][c.m];
    }
    by /= st;

    // Back to the geodetic north and down.
    x = bx * cd + bz * sd;
    y = by;
    z = bz * cd - bx * sd;
}

double geomag_declination(double lat_deg, double lon_deg, double alt_km)
{
    double x, y, z;
    geomag_field(lat_deg, lon_deg, alt_km, x, y, z);
    return std::atan2(y, x) / DEG;
}
