/*
 * Supplies density, temperature, layered wind and sun position from altitude, time and place, with
 * Earth tables for planet 0 and Mars tables for planet 1. Density and temperature are
 * piecewise-linear lookups in constant tables. The wind lives in three layers in atm, which
 * randomize_wind_layers rewrites in place and wind_at_altitude reads. density_at_altitude gives
 * the standard day only, so a caller multiplies it by sea_level_density_ratio to get the day's
 * air, while temperature_at_altitude already carries the day's sea-level offset.
 */
#include "FLIGHT_MODEL.H"

#include <cmath>

#include "HL_MATH_FUN.H"
#include "IN_LINE.H"
#include "HL_TYPES.H"

namespace {

// Earth's standard density: feet and slugs per cubic foot between sea level and 395,000 ft.
const float earth_rows[31][2] = {
    {0.0f, 0.0023769f},     {10000.0f, 0.001756f},  {20000.0f, 0.001267f},  {30000.0f, 0.0008907f},
    {40000.0f, 0.0005873f}, {50000.0f, 0.0003639f}, {60000.0f, 0.0002256f}, {70000.0f, 0.0001399f},
    {80000.0f, 8.594e-05f}, {90000.0f, 5.253e-05f}, {100000.0f, 3.211e-05f}, {110000.0f, 2.001e-05f},
    {120000.0f, 1.27e-05f}, {130000.0f, 8.19e-06f}, {140000.0f, 5.364e-06f}, {150000.0f, 3.564e-06f},
    {160000.0f, 2.433e-06f}, {170000.0f, 1.693e-06f}, {180000.0f, 1.2e-06f}, {190000.0f, 8.589e-07f},
    {200000.0f, 6.061e-07f}, {206000.0f, 5e-07f},   {212000.0f, 4e-07f},    {221000.0f, 3e-07f},
    {232500.0f, 2e-07f},    {253000.0f, 1e-07f},    {259000.0f, 8e-08f},    {268000.0f, 6e-08f},
    {280000.0f, 4e-08f},    {300000.0f, 2e-08f},    {395000.0f, 0.0f}};

// Mars's standard density: metres and kilograms per cubic metre.
const float mars_rows[13][2] = {
    {-25000.0f, 0.074f},    {0.0f, 0.01505f},       {5000.0f, 0.009861f},   {10000.0f, 0.006319f},
    {15000.0f, 0.004034f},  {20000.0f, 0.002588f},  {25000.0f, 0.001603f},  {30000.0f, 0.0009217f},
    {35000.0f, 0.0005215f}, {40000.0f, 0.0002699f}, {45000.0f, 0.0001001f}, {50000.0f, 0.0000402f},
    {55000.0f, 0.0f}};

// Linear between the first pair of rows that brackets x; the end rows hold outside.
float table_at(const float (*rows)[2], int n, float x)
{
    if (x < rows[0][0]) return rows[0][1];
    for (int i = 0; i + 1 < n; ++i) {
        const float a1 = rows[i][0], a2 = rows[i + 1][0];
        if (a1 <= x && x <= a2) {
            // Two rows at one altitude match only when x equals both; the mean avoids dividing
            // zero by zero.
            if (a1 == a2) return (rows[i][1] + rows[i + 1][1]) * 0.5f;
            // Mars at 2500 m gives t = 0.5, halfway between 0.01505 and 0.009861, so 0.01246.
            const float t = (x - a1) / (a2 - a1);
            return rows[i][1] + (rows[i + 1][1] - rows[i][1]) * t;
        }
    }
    // Reached above the last row, and also by a NaN x, which fails each comparison.
    return rows[n - 1][1];
}

// Standard temperature: the segment is chosen by the first breakpoint above x; the first
// segment carries on below its start, the last temperature holds above the last breakpoint.
float profile_at(const float (*pts)[2], int n, float x)
{
    for (int i = 1; i < n; ++i) {
        if (x < pts[i][0]) {
            const float a1 = pts[i - 1][0], a2 = pts[i][0];
            if (a1 == a2) return (pts[i - 1][1] + pts[i][1]) * 0.5f;
            // Below the first point t goes negative and the line extends: Earth at -1000 m has t =
            // -0.091 and gives about 21.5 degrees.
            const float t = (x - a1) / (a2 - a1);
            return pts[i - 1][1] + (pts[i][1] - pts[i - 1][1]) * t;
        }
    }
    return pts[n - 1][1];
}

const float earth_temp[6][2] = {{0.0f, 15.0f},     {11019.0f, -56.5f}, {25100.0f, -56.5f},
                                {47350.0f, -2.5f}, {53445.0f, -2.5f},  {80772.0f, -92.5f}};
const float mars_temp[3][2] = {{0.0f, -60.15f}, {5000.0f, -60.15f}, {40000.0f, -131.15f}};

float blend_towards(float b, float v, float old) { return b * v + (1.0f - b) * old; }

}  // namespace

float sea_level_density_ratio()
{
    if (prg.planet == 0) {
        const float p = con.sl_P_pas / 101325.0f;
        // By the gas law density goes as pressure over absolute temperature: standard pressure at
        // 30 degrees gives 288.15 / 303.15, about 0.95.
        const float t = (con.sl_T_cel + 273.15f) / 288.15f;
        return p / t;
    }
    if (prg.planet == 1) {
        const float p = con.sl_P_pas / 920.0f;
        const float t = (con.sl_T_cel + 273.15f) / 213.15f;
        return p / t;
    }
    return 1.0f;
}

float density_at_altitude(int planet, float alt_m)
{
    if (planet == 1) return table_at(mars_rows, 13, alt_m);
    if (planet != 0) return 0.0f;
    // The Earth rows are in feet and slugs, so a local copy is turned metric before the lookup;
    // the Mars rows need no conversion.
    float rows[31][2];
    for (int i = 0; i < 31; ++i) {
        rows[i][0] = earth_rows[i][0] * con.fttomtrs;
        rows[i][1] = earth_rows[i][1] * con.endtomed;
    }
    return table_at(rows, 31, alt_m);
}

float temperature_at_altitude(float alt_m)
{
    // The whole profile shifts by the day's departure from the table's sea-level value: 25 degrees
    // at sea level gives 25 - 15 - 56.5 = -46.5 at 11,019 m.
    if (prg.planet == 0) return con.sl_T_cel - earth_temp[0][1] + profile_at(earth_temp, 6, alt_m);
    if (prg.planet == 1) return con.sl_T_cel - mars_temp[0][1] + profile_at(mars_temp, 3, alt_m);
    return 0.0f;
}

void wind_at_altitude(float alt_m, float *spd_kts, float *dir_deg, float *shear_spd_kts, float *shear_dir_deg,
                      float *turb)
{
    const float *a = atm.set_wind_alt_mtrs;
    int lo = 0, hi = 0;
    if (alt_m < a[0]) lo = hi = 0;
    else if (alt_m < a[1]) lo = 0, hi = 1;
    else if (alt_m < a[2]) lo = 1, hi = 2;
    else lo = hi = 2;
    auto at = [&](const float *v) {
        // Below the first or above the last layer both indices agree, and that layer's value holds
        // without interpolation.
        if (lo == hi) return v[lo];
        return interp(a[lo], v[lo], a[hi], v[hi], alt_m, 1);
    };
    *spd_kts = at(atm.set_wind_spd_kts);
    *dir_deg = at(atm.set_wind_dir_true);
    *shear_spd_kts = at(atm.set_shear_spd_kts);
    *shear_dir_deg = at(atm.set_shear_dir);
    *turb = at(atm.set_turb_inc);
}

void randomize_wind_layers(float blend)
{
    // The power softens light settings: 0.25 becomes 0.125, while 1 stays 1.
    const float P = std::pow(atm.wind_tbl, 1.5f);
    const float b = blend;
    for (int i = 0; i < 3; ++i) {
        const float u_dir = kv_rand_unit(2.0f);
        // Layer 0 is updated first, so layers 1 and 2 scatter around its new direction, not the
        // old one.
        const float v_dir = (u_dir - 1.0f) * P * 90.0f + atm.set_wind_dir_true[0];
        atm.set_wind_dir_true[i] = fltlim(blend_towards(b, v_dir, atm.set_wind_dir_true[i]), 0.0f, 360.0f);
        atm.set_shear_dir[i] = fltlim(blend_towards(b, kv_rand_unit() * P * 150.0f, atm.set_shear_dir[i]), 0.0f, 180.0f);
        atm.set_wind_spd_kts[i] =
            fltlim(blend_towards(b, kv_rand_unit() * P * 90.0f, atm.set_wind_spd_kts[i]), 0.0f, 100.0f);
        atm.set_shear_spd_kts[i] =
            fltlim(blend_towards(b, kv_rand_unit() * P * 30.0f, atm.set_shear_spd_kts[i]), 0.0f, 50.0f);
        atm.set_turb_inc[i] = fltlim(blend_towards(b, kv_rand_unit() * P * 15.0f, atm.set_turb_inc[i]), 0.0f, 9.0f);
    }
}

float flt_seedrand(float a, float b, int seed)
{
    // Negative seeds wrap into the table like positive ones instead of reading before it.
    int k = seed % 10000;
    // The remainder takes the sign of the seed: -3 stays -3 and then picks entry 9997.
    if (k < 0) k += 10000;
    return a + (b - a) * randrat[k];
}

sun_place sun_position(float zulu_s, int day_jan1, double lat_deg, double lon_deg)
{
    sun_place p;
    // Longitude shifts the clock by an hour per 15 degrees: 12:00 zulu at 90 degrees east is solar
    // hour 18.
    const float h = zulu_s / 3600.0f + static_cast<float>(lon_deg) / 360.0f * 24.0f;
    p.solar_hour = std::isfinite(h) ? fltwrap(h, 0.0f, 24.0f) : 0.0f;
    // The year as a turn from the autumn equinox, day 262.
    int d = (day_jan1 - 262) % 360;
    if (d < 0) d += 360;
    // Day 262 gives 0, and day 352, a quarter turn later, gives -23.5.
    p.decl_deg = static_cast<float>(-23.5 * std::sin(d / 360.0 * 2.0 * M_PI));
    // The sun's angle from the 6 o'clock horizon, folded back over the afternoon.
    float a = (p.solar_hour - 6.0f) * 15.0f;
    // Solar hour 15 gives 135, folded to 45; hour 21 gives 225, folded to -45, below the horizon.
    if (a > 90.0f) a = 180.0f - a;
    const float lat = static_cast<float>(lat_deg * M_PI / 180.0);
    p.elev_deg = fltlim(a * std::cos(lat) + p.decl_deg * std::sin(lat), -90.0f, 90.0f);
    return p;
}
