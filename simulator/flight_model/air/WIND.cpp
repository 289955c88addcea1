// The wind the user plane flies in (layer winds with gusts, in-cloud turbulence, ridge lift,
// thermals, microbursts) smoothed into atm.wind_*_msc; storm, rain, snow and hail at the
// plane; lightning strikes with thunder.
#include <cmath>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_SOUND_CHANNELS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "SCENERY.H"
#include "HL_CLOCK.H"

namespace {

const float never = 9.9e9f;

// The wind aimed at, held between draws of wind_targets while smooth_wind closes in on it in each
// call.
float gust_x, gust_y, gust_z;
struct {
    // 0 means no burst is running; 1 to 3 choose the shape of its wind over time.
    int kind;
    float start, end, h_speed, v_speed;
} burst = {0, never, never, 0.0f, 0.0f};

float signed_draw() { return kv_rand_unit() * 2.0f - 1.0f; }

void play(int channel, float pitch, float volume)
{
    if (fm_services.play_sound) fm_services.play_sound(channel, 0, pitch, volume);
}

// A difference of at most a metre counts as one metre of its sign (0 counting as positive).
float span(float d) { return std::fabs(d) <= 1.0f ? (d < 0.0f ? -1.0f : 1.0f) : d; }

void terrain_slope(int i, int j, float *sx, float *sz)
{
    // The cell is kept inside the grid so that its east and north neighbours exist.
    i = intlim(i, 0, 449);
    j = intlim(j, 0, 399);
    const float(&n)[3] = regn_xyz[i][j];
    const float(&e)[3] = regn_xyz[i + 1][j];
    const float(&s)[3] = regn_xyz[i][j + 1];
    const float dx = span(e[0] - n[0]), dz = span(n[2] - s[2]);
    *sx = fltlim((e[1] - n[1]) / dx, -1.0f, 1.0f);
    *sz = fltlim((n[1] - s[1]) / dz, -1.0f, 1.0f);
}

float thermal_rise(const flt_struct &f)
{
    const int i = f.i, j = f.j;
    float strength = 0.0f;
    // The seed comes from the terrain cell, so a cell keeps its thermal, or its lack of one, from
    // call to call.
    if (flt_seedrand(0.0f, 1.0f, i * j) < atm.therm_prt) strength = randrat[intwrap(i + j, 0, 9999)] + 0.5f;
    const float top = atm.therm_alt_ft * con.fttomtrs;
    // Full strength up to 500 m below the top, half at the top, none 500 m above it.
    const float band = fltlim(1.0f - (f.y_agl - (top - 500.0f)) / 1000.0f, 0.0f, 1.0f);
    const float ground = fltlim(f.y_agl * 0.01f, 0.0f, 1.0f);
    return strength * atm.therm_vvi_fpm * con.fpmtomsc * band * ground;
}

bool within_layer(int k, float h) { return h >= atm.base_h_MSL[k] && h <= atm.tops_h_MSL[k]; }

void wind_targets()
{
    const flt_struct &f = flt[0];
    float s, dir, gs, gd, T;
    wind_at_altitude(f.y_agl, &s, &dir, &gs, &gd, &T);
    // With turbulence set in at least one layer, being inside a cloud of type 2 or 3 raises it to
    // at least 2.
    if (atm.set_turb_inc[0] > 0.0f || atm.set_turb_inc[1] > 0.0f || atm.set_turb_inc[2] > 0.0f)
        for (int k = 0; k < 2; ++k)
            if (within_layer(k, f.h) && (atm.cld_type[k] == 2 || atm.cld_type[k] == 3)) T = fltmax2(T, 2.0f);
    const float v = (signed_draw() * gs + s) * con.ktstomsc;
    // Cut to a whole degree from 0 to 359, because it indexes the sine and cosine tables.
    const int dd = intwrap(static_cast<int>(signed_draw() * gd + dir), 0, 359);
    // The direction is where the wind comes from: 270 has a sine of -1, so wx is +v, towards the
    // east.
    const float wx = -v * lookup_sin[dd], wz = v * lookup_cos[dd];
    float sx, sz;
    terrain_slope(f.i, f.j, &sx, &sz);
    // Air follows the ground: 10 m/s up a slope of 0.2 rises at 2 m/s at the surface, fading to
    // nothing at 1000 m.
    const float vy = (wx * sx + wz * sz) * fltlim(1.0f - 0.001f * f.y_agl, 0.0f, 1.0f) + thermal_rise(f);

    // level_rat_amb is from the previous call, as precipitation runs after this.
    const float Ah = 30.0f * atm.level_rat_amb + T, Av = 60.0f * atm.level_rat_amb + 2.0f * T;
    // Near the ground horizontal gusts keep half their size, while vertical ones vanish.
    const float height_h = fltlim(f.y_agl / 20.0f, 0.5f, 1.0f), height_v = fltlim(f.y_agl / 100.0f, 0.0f, 1.0f);
    // With the top layer at 6000 m or lower, gusts are whole up to 7000 m and down to a tenth from
    // 7900 m.
    const float altitude =
        fltlim((fltmax2(atm.set_wind_alt_mtrs[2], 6000.0f) + 2000.0f - f.h) / 1000.0f, 0.1f, 1.0f);
    const float q = 35.0f / pln[0].est_Vs_msc;
    // Faster-stalling planes feel less: a stall speed of 140 gives q = 0.25 and size 0.5. The sign
    // is split off because a negative q has no square root.
    const float size = fltlim(q < 0.0f ? -std::sqrt(-q) : std::sqrt(q), 0.1f, 1.0f);
    gust_x = Ah * signed_draw() * height_h * altitude * size + wx;
    gust_y = Av * signed_draw() * height_v * altitude * size + vy;
    gust_z = Ah * signed_draw() * height_h * altitude * size + wz;
}

void microburst(float *bx, float *by, float *bz)
{
    const flt_struct &f = flt[0];
    *bx = *by = *bz = 0.0f;
    atm.inshear = 0;
    if (burst.kind == 0) {
        if (!(atm.burst_prob > 0.0f && f.y_agl < 300.0f)) return;
        const float mean = 300.0f - 240.0f * atm.burst_prob;
        // The chance per call is prd over mean, so bursts start at about the same rate at any
        // frame rate; a probability of 0.5 gives a mean of 180.
        if (!(mean * kv_rand_unit() <= clk.prd)) return;
        burst.kind = 3 * kv_rand() / 32768 + 1;
        burst.start = msc.totl_time;
        burst.end = burst.start + 10.0f + 10.0f * kv_rand_unit();
        burst.h_speed = (30.0f + 60.0f * kv_rand_unit()) * con.ktstomsc;
        burst.v_speed = (2000.0f + 6000.0f * kv_rand_unit()) * con.fpmtomsc;
        if ((pln[0].warn1EQ || pln[0].warn2EQ) && set.warn_bb) play(SND_WIND_SHEAR, 1.0f, 1.0f);
        // The burst's wind begins on the next call.
        return;
    }
    if (msc.totl_time > burst.end) {
        burst.kind = 0;
        return;
    }
    const float len = burst.end - burst.start;
    const float ph = len != 0.0f ? (msc.totl_time - burst.start) / len : 0.5f;
    const float pi = con.pi;
    float h = 0.0f, w = 0.0f;
    // Positive h is a headwind. Kind 1 is a headwind, kind 2 a tailwind, and kind 3 a headwind
    // turning to a tailwind, with its strongest downdraft at half time, where w = -1.
    if (burst.kind == 1) h = std::sin(pi * ph);
    if (burst.kind == 2) h = -std::sin(pi * ph);
    if (burst.kind == 3) h = std::sin(2.0f * pi * ph), w = (std::cos(2.0f * pi * ph) - 1.0f) * 0.5f;
    *bx = -burst.h_speed * h * f.sin_psi;
    *by = burst.v_speed * w;
    *bz = burst.h_speed * h * f.cos_psi;
    atm.inshear = 1;
}

void smooth_wind(float bx, float by, float bz)
{
    const float k = clk.prd;
    atm.wind_X_msc = (1.0f - k) * atm.wind_X_msc + k * (gust_x + bx);
    atm.wind_Y_msc = (1.0f - k) * atm.wind_Y_msc + k * (gust_y + by);
    atm.wind_Z_msc = (1.0f - k) * atm.wind_Z_msc + k * (gust_z + bz);
    // Undoes the signs used in wind_targets: a wind towards +X gives atan2(-v, 0) = -90, wrapped
    // to 270.
    atm.wind_dir_true = fltwrap(std::atan2(-atm.wind_X_msc, atm.wind_Z_msc) * con.radtodeg, 0.0f, 360.0f);
    atm.wind_spd_msc = fltlim(std::sqrt(sqr(atm.wind_X_msc) + sqr(atm.wind_Z_msc)), 0.0f, 999.0f);
}

float grid_mean(int col, int row)
{
    float sum = 0.0f;
    for (int dc = -2; dc <= 2; ++dc)
        for (int dr = -2; dr <= 2; ++dr) sum += precip_grid[intlim(col + dc, 0, 255)][intlim(row + dr, 0, 255)];
    // The divisor stays 25 at the map's edge, where clamping counts border cells more than once.
    return sum / 25.0f;
}

void precipitation()
{
    const flt_struct &f = flt[0];
    float S = 0.0f, R = 0.0f;
    for (int k = 0; k < 2; ++k) {
        if (atm.cld_type[k] != 4) continue;
        const float base = atm.base_h_MSL[k], tops = atm.tops_h_MSL[k];
        if (within_layer(k, f.h)) {
            float v;
            // Half at the base, whole 152.4 m above it; in the upper half it falls to zero at the
            // tops.
            if (f.h < 0.5f * (base + tops))
                v = fltlim(0.5f + 0.5f * (f.h - base) / 152.4f, 0.5f, 1.0f);
            else
                v = fltlim((tops - f.h) / 152.4f, 0.0f, 1.0f);
            S = std::sqrt(v);
        }
        // Precipitation depends on the viewpoint's height and is whole from 304.8 m below the
        // tops.
        if (f.h < tops) R = atm.rain_set * fltlim((ren.view_ele - tops) / -304.8f, 0.0f, 1.0f);
    }
    const float G = grid_mean(terrain_col_of_x(f.x), terrain_row_of_z(f.z));
    const float T = con.lcl_T_cel;
    atm.level_rat_amb = S * G * atm.tstm_set;
    // Rain and snow share R between -1 and +1 degrees: at 0 each gets half.
    atm.rain_rat_amb = R * fltlim((T + 1.0f) * 0.5f, 0.0f, 1.0f);
    atm.snow_rat_amb = R * fltlim((1.0f - T) * 0.5f, 0.0f, 1.0f);
    atm.hail_rat_amb = 0.0f;
    if (atm.level_rat_amb > 0.5f) {
        // A level of 0.75 gives k = 0.5: half of the rain and snow is replaced by hail.
        const float k = fltlim((atm.level_rat_amb - 0.5f) * 2.0f, 0.0f, 1.0f);
        atm.rain_rat_amb *= 1.0f - k;
        atm.snow_rat_amb *= 1.0f - k;
        atm.hail_rat_amb = R * k;
    }
}

void lightning()
{
    if (!clk.puff1 || !(atm.tstm_set > 0.0f) || !(con.sl_T_cel > 0.0f)) return;
    const flt_struct &f = flt[0];
    atm.strike_distance = 30.0f * kv_rand_unit();
    const float b = 2.0f * con.pi * kv_rand_unit();
    const float x = f.x + atm.strike_distance * std::sin(b) * con.nmtomtrs;
    const float z = f.z - atm.strike_distance * std::cos(b) * con.nmtomtrs;
    if (!(atm.tstm_set * precip_grid[terrain_col_of_x(x)][terrain_row_of_z(z)] > 0.2f)) return;
    const int layer = intlim(atm.prim_layer, 0, 1);
    float start[3] = {x, 0.5f * (atm.base_h_MSL[layer] + atm.tops_h_MSL[layer]), z};
    for (int bolt = 0; bolt < 4; ++bolt) {
        // Later bolts branch from point 13 of the one before.
        if (bolt > 0)
            for (int k = 0; k < 3; ++k) start[k] = atm.strikeXYZ[bolt - 1][13][k];
        // The average drop per step is 5% of the starting height, so 19 steps cover about 95% of
        // it.
        const float step = 0.05f * start[1];
        float *pt = atm.strikeXYZ[bolt][0];
        pt[0] = start[0], pt[1] = start[1], pt[2] = start[2];
        for (int n = 1; n < 20; ++n) {
            const float *prev = atm.strikeXYZ[bolt][n - 1];
            float *next = atm.strikeXYZ[bolt][n];
            const float u1 = kv_rand_unit(), u2 = kv_rand_unit(), u3 = kv_rand_unit();
            next[0] = prev[0] + (u1 - 0.5f) * step;
            next[1] = prev[1] - (u2 + 0.5f) * step;
            next[2] = prev[2] + (u3 - 0.5f) * step;
        }
    }
    atm.strike_stop_time = clk.elapsed_time + 0.4f + 0.4f * kv_rand_unit();
    // Thunder weakens with distance: 10 nautical miles gives 0.5, and beyond about 16.7 none is
    // played.
    const float q = atm.strike_distance > 0.0f ? 5.0f / atm.strike_distance : 1.0e9f;
    if (q > 0.3f) play(SND_THUNDER, fltlim(q, 0.3f, 1.0f), fltlim(q, 0.0f, 1.0f));
}

}  // namespace

void wind_and_precipitation()
{
    // New targets are drawn only on this tick, but smoothing runs in each call, so the wind moves
    // gradually between them.
    if (clk.puff1) wind_targets();
    float bx, by, bz;
    microburst(&bx, &by, &bz);
    smooth_wind(bx, by, bz);
    precipitation();
    lightning();
    atm.lightning_flashing = clk.elapsed_time < atm.strike_stop_time && clk.puff10;
}

void weather_reset()
{
    gust_x = gust_y = gust_z = 0.0f;
    burst = {0, never, never, 0.0f, 0.0f};
    local_air_reset();
}
