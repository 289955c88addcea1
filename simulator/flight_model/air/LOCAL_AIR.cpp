// The air at the user plane (temperature, density, pressure, speed of sound, gravity), the
// magnetic variation and heading, the real-weather reading with the slow blend towards it,
// and the gradual weather change.
#include <cmath>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "IO_MSC.H"
#include "MAG_VAR_TABLE.H"
#include "HL_CLOCK.H"

namespace {

// What the real-weather report asks the weather to become.
struct {
    // False until real_weather has copied the present weather into the target, so that blending
    // starts from no difference.
    bool set;
    float vis, base[2], tops[2], rain, storm;
} target;
int last_lat, last_lon;

void local_air()
{
    const flt_struct &f = flt[0];
    const float T = temperature_at_altitude(f.h);
    con.lcl_T_cel = T;
    // The ratio tested here is still the previous call's, since it is assigned further down. At
    // Mach 0.5 and 15 degrees the total is 288.15 * 1.05 - 273.15, about 29.4.
    con.lcl_T_cel_total =
        con.lcl_sig == 0.0f ? T : (T + 273.15f) * (1.0f + 0.2f * f.machno * f.machno) - 273.15f;
    con.lcl_r_met = density_at_altitude(prg.planet, f.h) * sea_level_density_ratio();
    // The reference is Earth's sea-level density on either planet, so Mars gives a small ratio.
    con.lcl_sig = con.lcl_r_met / 1.225f;
    con.lcl_a = std::sqrt(fltmax2(con.R * 1.4f * (T + 273.15f), 0.0f));
    // Gravity falls with the square of the distance from the planet's centre, hence the radius
    // added to the height.
    const float r = f.y + con.planet_rad;
    con.lcl_g = r != 0.0f ? con.planet_mu / (r * r) : 0.0f;
    con.lcl_P_pas = (T + 273.15f) * con.lcl_r_met * con.R;
}

void magnetic_heading()
{
    prg.mag_var = prg.planet == 1 ? 0.0f : magnetic_variation(flt[0].lat, flt[0].lon);
    // Variation is added to the true heading: 350 with a variation of 15 wraps to 5.
    flt[0].psi_mag = fltwrap(flt[0].psi + prg.mag_var, 0.0f, 360.0f);
}

float blend(float v, float to, float f) { return (1.0f - f) * v + f * to; }

void read_report()
{
    const flt_struct &f = flt[0];
    // Place and next check time are recorded before the lookup, so a failed one is not repeated on
    // each call.
    last_lat = static_cast<int>(f.lat);
    last_lon = static_cast<int>(f.lon);
    atm.realwxr_checktime = clk.elapsed_time + set.check_real_weather_time_sec;
    // Stops weather_change, which would otherwise push the reported weather away.
    atm.rate_change = 0.0f;
    float ztime = msc.zulu_time, baro = con.sl_P_pas * con.pasto_hg;
    int kind = 0, intensity = 0;
    // Cloud bases, tops and visibility go to the target and blend in slowly; the addresses in atm
    // and con take the reported values at once.
    const int found = get_METAR(f.lat, f.lon, &ztime, atm.cld_type, target.base, target.tops, &target.vis, &kind,
                                &intensity, &con.sl_T_cel, &atm.dewp_sea_C, atm.set_wind_dir_true,
                                atm.set_wind_spd_kts, atm.set_shear_spd_kts, &baro);
    atm.has_realwxr = found >= 0;
    target.vis = fltlim(target.vis, 0.0f, set.real_weather_max_vis_nm * con.nmtomtrs);
    con.sl_P_pas = baro * con.hg_topas;
    // Without a report the friction, rain, storm and upper-layer values below keep what they had.
    if (found < 0) return;
    atm.rway_fric_code = 0;
    atm.burst_prob = 0.0f;
    target.storm = target.rain = 0.0f;
    if (intensity >= 1 && intensity <= 3) {
        // Intensities 1, 2 and 3 become 0.25, 0.5 and 0.75; others leave rain and storm at zero.
        const float level = 0.25f * static_cast<float>(intensity);
        if (kind == 2) {
            atm.burst_prob = target.storm = level;
            atm.rway_fric_code = 2;
        } else if (kind == 1) {
            target.rain = level;
            atm.rway_fric_code = 2;
        }
    }
    atm.wind_tbl = 0.0f;
    // The upper layers are built from the surface report: 10 knots below becomes 20 and 40 above,
    // while the shear speed halves and then vanishes.
    const float d = atm.set_wind_dir_true[0], s = atm.set_wind_spd_kts[0], g = atm.set_shear_spd_kts[0];
    atm.set_shear_dir[0] = 2.0f * g;
    atm.set_turb_inc[0] = 0.2f * s;
    atm.set_wind_dir_true[1] = d, atm.set_wind_spd_kts[1] = 2.0f * s, atm.set_shear_spd_kts[1] = 0.5f * g;
    atm.set_shear_dir[1] = g, atm.set_turb_inc[1] = 0.05f * g;
    atm.set_wind_dir_true[2] = d, atm.set_wind_spd_kts[2] = 4.0f * s, atm.set_shear_spd_kts[2] = 0.0f;
    atm.set_shear_dir[2] = 0.0f, atm.set_turb_inc[2] = 0.0f;
    for (int k = 0; k < 3; ++k) atm.set_wind_alt_mtrs[k] = env.local_y_cg + 4000.0f * static_cast<float>(k + 1);
}

void real_weather()
{
    if (!target.set) {
        target = {true, atm.vis_rep, {atm.base_h_MSL[0], atm.base_h_MSL[1]}, {atm.tops_h_MSL[0], atm.tops_h_MSL[1]},
                  atm.rain_set, atm.tstm_set};
    }
    if (atm.use_realwxr) {
        const flt_struct &f = flt[0];
        if (static_cast<int>(f.lat) != last_lat || static_cast<int>(f.lon) != last_lon ||
            clk.elapsed_time > atm.realwxr_checktime)
            read_report();
    }
    if (!atm.has_realwxr || !atm.use_realwxr) return;
    // The step scales with the period: a prd of 0.02 closes one ten-thousandth of the gap per
    // call.
    const float k = clk.prd * 0.005f;
    atm.vis_rep = blend(atm.vis_rep, target.vis, k);
    for (int l = 0; l < 2; ++l) {
        atm.base_h_MSL[l] = blend(atm.base_h_MSL[l], target.base[l], k);
        atm.tops_h_MSL[l] = blend(atm.tops_h_MSL[l], target.tops[l], k);
    }
    atm.rain_set = blend(atm.rain_set, target.rain, k);
    atm.tstm_set = blend(atm.tstm_set, target.storm, k);
    // A blend only creeps towards zero, so small remainders are cut off once the target is small
    // too.
    if (atm.rain_set < 0.1f && target.rain < 0.1f) atm.rain_set = 0.0f;
    if (atm.tstm_set < 0.1f && target.storm < 0.1f) atm.tstm_set = 0.0f;
}

float signed_draw() { return kv_rand_unit(2.0f) - 1.0f; }

void weather_change()
{
    // Written as a negation so that a NaN rate also returns.
    if (!(std::fabs(atm.rate_change) > 0.01f)) return;
    float d = atm.rate_change * clk.prd;
    // Near an extreme and still worsening: the weather wanders instead.
    const bool extreme[5] = {atm.rain_set > 0.8f, atm.tstm_set > 0.8f, atm.wind_tbl > 0.8f, atm.burst_prob > 0.8f,
                             atm.vis_rep < 3000.0f};
    for (bool e : extreme)
        if (d < 0.0f && e) d = signed_draw() * clk.prd;
    // Positive d improves the weather: the layer thins from both sides, visibility grows, and
    // rain, storm, wind and burst chance shrink.
    const float f = 0.001f * d;
    atm.tops_h_MSL[0] *= 1.0f - f;
    atm.base_h_MSL[0] *= 1.0f + f;
    atm.vis_rep *= 1.0f + f;
    atm.rain_set = fltlim(atm.rain_set - f, 0.0f, 1.0f);
    const float g = 0.0005f * d;
    atm.tstm_set = fltlim(atm.tstm_set - g, 0.0f, 1.0f);
    atm.wind_tbl = fltlim(atm.wind_tbl - g, 0.0f, 1.0f);
    atm.burst_prob = fltlim(atm.burst_prob - g, 0.0f, 1.0f);
    randomize_wind_layers(clk.prd);
}

}  // namespace

float magnetic_variation(float lat, float lon)
{
    if (!std::isfinite(lat) || !std::isfinite(lon)) return 0.0f;
    // Subtracting a half before rounding finds the cell's lower edge: latitude 47 gives 8.9,
    // rounded to 9, so 45, row 27 and u = 0.4.
    const int lat5 = intlim(5 * intround(lat / 5.0f - 0.5f), -90, 85);
    const int lon5 = intlim(5 * intround(lon / 5.0f - 0.5f), -180, 175);
    // The caps leave room for row + 1 and col + 1, which the interpolation reads.
    const int row = intlim((lat5 + 90) / 5, 0, 35), col = intlim((lon5 + 180) / 5, 0, 71);
    const float u = fltlim((lat - static_cast<float>(lat5)) / 5.0f, 0.0f, 1.0f);
    const float v = fltlim((lon - static_cast<float>(lon5)) / 5.0f, 0.0f, 1.0f);
    // Each step taken the short way round, so that a value turning through 180 near the
    // poles interpolates through 180 and not through 0.
    auto toward = [](float a, float b, float t) { return a + fltwrap(b - a, -180.0f, 180.0f) * t; };
    const float west = toward(mag_var_table[row][col], mag_var_table[row + 1][col], u);
    const float east = toward(mag_var_table[row][col + 1], mag_var_table[row + 1][col + 1], u);
    return fltwrap(toward(west, east, v), -180.0f, 180.0f);
}

void local_air_and_weather()
{
    // A report read later in this call changes sea-level temperature and pressure, so the local
    // air shows them from the next call.
    local_air();
    magnetic_heading();
    real_weather();
    weather_change();
}

void local_air_reset()
{
    // Makes the next real_weather call take the current weather as its target again.
    target.set = false;
    last_lat = last_lon = 0;
}
