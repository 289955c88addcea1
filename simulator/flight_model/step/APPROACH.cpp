// A start on a final approach: the user's aircraft put on the glide path to a runway, in the
// landing configuration the start names, at its approach speed and trimmed there, so that
// flown hands off it follows the path down. The simulator's flight set-up and the headless
// tool start a final through this one path.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "CONTROLS.H"
#include "FLIGHT_MODEL.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "TRIM.H"
#include "HL_CLOCK.H"

namespace {

// Where the glide path meets the runway: 1,000 ft past its threshold, as a runway's glide
// slope does.
const float aim_past_threshold_m = 305.0f;
// The approach speed over the stall speed of the approach's configuration.
const float approach_margin = 1.3f;
// The height above the runway down to which a trimmed start flies the path: a category I
// approach's decision height, 200 ft.
const float decision_height_m = 61.0f;
// How close to the path a trim's path angle must come, degrees.
const float path_tolerance_deg = 0.01f;
// How far off its path a start's steady flight may stay (the lever at the end of its travel)
// and still count as on it, degrees: a seventh of a glide slope's dot.
const float on_path_deg = 0.02f;

// The glide path of the start on a final being set up, degrees, and why its trim found no
// flight down it (empty when it did).
float start_path_deg = 3.0f;
std::string refusal;

// A helicopter's approach speed, calibrated, m/s: 60 knots, or 0.6 of its never-exceed speed
// when that is less.
float helicopter_approach_cas()
{
    const float vne = pln[0].Vne_kts;
    return con.ktstomsc * (vne > 0.0f ? fltmin2(60.0f, 0.6f * vne) : 60.0f);
}

// The point of the local frame at latitude, longitude and elevation of the point at (x, z)
// (the flat frame's y lies below the ground away from its origin).
void at_elevation(float *x, float *y, float *z, float elevation_m)
{
    float lat, lon, el;
    latlonel_with_xyz(&lat, &lon, &el, *x, *y, *z);
    xyz_with_latlonel(x, y, z, lat, lon, elevation_m);
}

// The calibrated stall speed (m/s) of slot 0 as it is configured, loaded and powered, in the
// air about it: at a speed of `cas_ref` the most lift its wings give, the elevator holding each
// angle of attack where it can, against its weight. 0 when no angle lifts anything.
float stall_cas(float cas_ref)
{
    const flt_struct &f = flt[0];
    const float v = trim_true_speed(cas_ref), psi = f.psi, g = con.g;
    float trim = flt[0].elev_trim;
    // The load factor at an angle of attack with the elevator trimmed to hold it; false where
    // the elevator cannot.
    const auto load_factor = [&](float alpha, float *n) {
        float r[3], t0 = trim, t1 = fltlim(trim + 0.05f, -1.0f, 1.0f), r0, r1;
        trim_residual(alpha, 0.0f, t0, v, psi, r);
        r0 = r[2];
        if (t1 == t0) t1 = t0 - 0.05f;
        trim_residual(alpha, 0.0f, t1, v, psi, r);
        r1 = r[2];
        for (int it = 0; it < 8 && std::fabs(r1) > 0.05f; ++it) {
            if (r1 == r0) return false;
            const float t2 = fltlim(t1 - r1 * (t1 - t0) / (r1 - r0), -1.0f, 1.0f);
            if (t2 == t1) return false;  // at the elevator's stop, still pitching
            t0 = t1, r0 = r1, t1 = t2;
            trim_residual(alpha, 0.0f, t1, v, psi, r);
            r1 = r[2];
        }
        if (!(std::fabs(r1) <= 0.05f)) return false;
        trim = t1;
        *n = (r[1] + g) / g;
        return std::isfinite(*n);
    };
    float best = 0.0f, best_alpha = 0.0f;
    int falling = 0;
    for (float alpha = 0.0f; alpha <= 30.0f && falling < 2; alpha += 1.0f) {
        float n;
        if (!load_factor(alpha, &n)) break;
        if (n > best) best = n, best_alpha = alpha, falling = 0;
        else ++falling;
    }
    // Closer about the top of the lift curve.
    for (float alpha = best_alpha - 0.75f; alpha <= best_alpha + 0.75f; alpha += 0.25f) {
        float n;
        if (load_factor(alpha, &n) && n > best) best = n;
    }
    return best > 0.0f ? cas_ref / std::sqrt(best) : 0.0f;
}

// What a trim keeps of slot 0 while its engines settle: where it is and how it moves.
struct pose {
    float x, y, z, vx, vy, vz, the, psi, phi, P, Q, R, Prad, Qrad, Rrad;
    double dx, dy, dz;
};
pose pose_of(const flt_struct &f)
{
    return {f.x, f.y, f.z, f.vx, f.vy, f.vz, f.the, f.psi, f.phi, f.P, f.Q, f.R, f.Prad, f.Qrad, f.Rrad,
            f.double_x, f.double_y, f.double_z};
}
void put_back(const pose &p)
{
    flt_struct &f = flt[0];
    f.x = p.x, f.y = p.y, f.z = p.z, f.double_x = p.dx, f.double_y = p.dy, f.double_z = p.dz;
    f.vx = p.vx, f.vy = p.vy, f.vz = p.vz;
    f.P = p.P, f.Q = p.Q, f.R = p.R, f.Prad = p.Prad, f.Qrad = p.Qrad, f.Rrad = p.Rrad;
    trim_attitude(p.the, p.psi, p.phi);
    plane_flow_values(0);
}

// The engines and propellers turned at their levers in the steady flight slot 0 is in till
// they turn steadily (a jet's spool takes seconds), `seconds` at most, the aircraft put back
// where it was each second.
void settle_engines(int seconds)
{
    const pln_struct &a = pln[0];
    const flt_struct &f = flt[0];
    const pose held = pose_of(f);
    const int engines = intlim(a.num_engines, 0, 8);
    const auto state = [&](int e, int k) {
        const float v[4] = {f.ENGN_N1_[e], f.ENGN_tacrad[e], f.POINT_tacrad[e], f.POINT_pitch_deg[e]};
        return v[k];
    };
    for (int s = 0; s < seconds; ++s) {
        float before[8][4];
        for (int e = 0; e < engines; ++e)
            for (int k = 0; k < 4; ++k) before[e][k] = state(e, k);
        put_back(held);
        for (int n = 0; n < 60; ++n) trim_quiet_frame(1.0f / 60.0f);
        bool steady = true;
        for (int e = 0; e < engines; ++e)
            for (int k = 0; k < 4; ++k)
                steady = steady && std::fabs(state(e, k) - before[e][k]) <= 1e-4f * fltmax2(std::fabs(before[e][k]), 1.0f);
        if (steady) break;
    }
    put_back(held);
}

// The levers that set the path: every throttle, or the speed brakes (an aircraft without
// engines, or one whose idle still flies above the path), 0..top.
enum class path_lever { throttle, brakes };
bool powered() { return pln[0].num_engines > 0; }
float lever_top(path_lever lever)
{
    return lever == path_lever::throttle ? fltmax2(pln[0].throt_max_FWD, 0.0f) : (pln[0].sbrkEQ ? 1.0f : 0.0f);
}
void set_path_lever(path_lever lever, float x)
{
    flt_struct &f = flt[0];
    if (lever == path_lever::throttle) {
        for (int e = 0; e < 8; ++e) place_throttle(0, e, x);
    } else {
        place_lever(0, lever::sbrk_rqst, x);
        f.sbrk_rat = x;
    }
}

// How fast the true airspeed changes (m/s2) on a path `path` degrees above the horizon at a
// steady calibrated speed, here: it slows in the thicker air below. A trim at no change flies
// a descent shallower than its path (a tenth of a degree on an airliner's approach).
float along_at_steady_cas(float cas, float path)
{
    const float h = flt[0].h, dh = 50.0f;
    const float up = density_at_altitude(prg.planet, h + dh), down = density_at_altitude(prg.planet, h - dh);
    if (!(up > 0.0f && down > 0.0f)) return 0.0f;
    const float k = std::log(up / down) / (2.0f * dh);  // the density's relative change a metre up
    const float v = trim_true_speed(cas);
    return -0.5f * v * v * k * std::sin(path * con.degtorad);
}

// The path angle (degrees) of the steady descent at the calibrated speed with the lever at x,
// the engines settled there; its trim's result in *result.
float path_at(path_lever lever, float x, float cas, float path, int settle_s, int *result)
{
    float gamma = 0.0f;
    const float along = along_at_steady_cas(cas, path);
    set_path_lever(lever, x);
    if (powered()) {
        // Settled about the flight the trim finds: a failed one flies where it was.
        trim_steady(cas, along, &gamma);
        settle_engines(settle_s);
    }
    *result = trim_steady(cas, along, &gamma);
    // A flight that climbs or dives beyond the search's reach: much power climbs, much brake
    // or little power dives.
    if (*result == HL_NO_POWER) {
        const bool high = x > 0.5f * lever_top(lever);
        gamma = high == (lever == path_lever::throttle) ? 30.0f : -60.0f;
        *result = HL_DONE;
    }
    return gamma;
}

// The steady flight at the calibrated speed on a path `path` degrees above the horizon, found
// by the lever: the path angle rises with the throttle and falls with the speed brakes. Where
// the lever's travel cannot reach the path it stays at the end nearest. HL_DONE when slot 0 is
// left in that flight, its path angle in *flown.
int search_path(path_lever lever, float cas, float path, float *flown)
{
    const float top = lever_top(lever);
    const float sense = lever == path_lever::throttle ? 1.0f : -1.0f;  // the path's rise with the lever
    float x0 = lever == path_lever::throttle ? flt[0].ENGN_thro_ref[0] : 0.0f;
    x0 = fltlim(x0, 0.0f, top);
    int result = HL_NO_TRIM;
    float g0 = *flown = path_at(lever, x0, cas, path, 60, &result);
    if (top <= 0.0f || result != HL_DONE) return result;
    // A bracket of the lever: low makes the path too low (with throttle) and high too high.
    float lo = 0.0f, hi = top, g_lo = NAN, g_hi = NAN;
    float x1 = fltlim(x0 + 0.1f * top * (g0 < path ? sense : -sense), 0.0f, top);
    for (int it = 0; it < 16; ++it) {
        if (std::fabs(g0 - path) < path_tolerance_deg) return HL_DONE;
        if ((g0 - path) * sense < 0.0f) lo = x0, g_lo = g0;
        else hi = x0, g_hi = g0;
        if (lo >= hi) break;
        const float g1 = *flown = path_at(lever, x1, cas, path, 60, &result);
        if (result != HL_DONE) return result;
        if (std::fabs(g1 - path) < path_tolerance_deg) return HL_DONE;
        if ((g1 - path) * sense < 0.0f) lo = fltmax2(lo, x1), g_lo = g1;
        else hi = fltmin2(hi, x1), g_hi = g1;
        // The secant, kept inside the bracket; halving where it leaves it.
        float x2 = g1 != g0 ? x1 - (g1 - path) * (x1 - x0) / (g1 - g0) : 0.5f * (lo + hi);
        if (!(x2 > lo && x2 < hi)) x2 = std::isfinite(g_lo) && std::isfinite(g_hi)
                                            ? lo + (path - g_lo) / (g_hi - g_lo) * (hi - lo)
                                            : 0.5f * (lo + hi);
        if (!(x2 >= lo && x2 <= hi)) x2 = 0.5f * (lo + hi);
        x0 = x1, g0 = g1, x1 = x2;
        if (hi - lo < 1e-4f * top) break;
    }
    // The lever at its reach: the flight steady there, off the path.
    const float end = (g0 - path) * sense < 0.0f ? hi : lo;
    *flown = path_at(lever, end, cas, path, 60, &result);
    return result;
}

// The steady flight on the path by the throttle; where the engines at idle still fly above
// it, by the speed brakes as well (an aircraft without engines, by its brakes alone). The
// path it flies in *flown: off the path where the levers' travel ends first.
int trim_on_path(float cas, float path, float *flown)
{
    *flown = path;
    if (!powered()) return search_path(path_lever::brakes, cas, path, flown);
    set_path_lever(path_lever::brakes, 0.0f);
    const int result = search_path(path_lever::throttle, cas, path, flown);
    if (result != HL_DONE || *flown < path + path_tolerance_deg || !pln[0].sbrkEQ) return result;
    return search_path(path_lever::brakes, cas, path, flown);
}

// The path (degrees) an aircraft without engines glides down at the calibrated speed with its
// speed brakes at half travel, which leaves it the brakes' other half to steepen the glide and
// their first to stretch it (without brakes, its one glide), from a first guess in *path;
// HL_DONE or why there is none.
int own_glide_path(float cas, float *path)
{
    int result = HL_NO_TRIM;
    *path = -path_at(path_lever::brakes, 0.5f * lever_top(path_lever::brakes), cas, -*path, 0, &result);
    return result;
}

// Slot 0 (and the copy of it its start is put back from) moved up or down onto a glide path
// of `path` degrees to the aim of a field `field` m above sea level, where it stands along
// the final; how far it moved up (m).
float onto_path(const final_aim &aim, float field, float path, flt_struct *start)
{
    flt_struct &f = flt[0];
    const float out = std::sqrt(sqr(f.x - aim.x) + sqr(f.z - aim.z));
    float x = f.x, y = f.y, z = f.z;
    at_elevation(&x, &y, &z, field + out * std::tan(path * con.degtorad));
    const float dy = y - f.y;
    for (flt_struct *g : {&f, start}) {
        g->y += dy, g->double_y += dy;
        latlonel_with_xyz(&g->lat, &g->lon, &g->h, g->x, g->y, g->z);
    }
    trim_terrain_pass();
    local_air_and_weather();
    return dy;
}

// Slot 0 back at the start's place, clocks and fuel, flying on as the trim left it, turned
// so that it flies through the air along the heading it started on.
void back_to_start(const flt_struct &start, const float times[3], float prd)
{
    flt_struct &f = flt[0];
    // Its course through the air along the runway: a helicopter whose pedals follow the slip
    // flies its approach crabbed, its heading off that course.
    const float vx = f.vx - atm.wind_X_msc, vz = f.vz - atm.wind_Z_msc;
    const float course = vx != 0.0f || vz != 0.0f ? std::atan2(vx, -vz) * con.radtodeg : f.psi;
    const float turn = fltwrap(start.psi - course, -180.0f, 180.0f);
    const float c = std::cos(turn * con.degtorad), s = std::sin(turn * con.degtorad);
    f.vx = c * vx - s * vz + atm.wind_X_msc, f.vz = s * vx + c * vz + atm.wind_Z_msc;
    trim_attitude(f.the, f.psi + turn, f.phi);
    f.double_x = start.double_x, f.double_y = start.double_y, f.double_z = start.double_z;
    f.x = start.x, f.y = start.y, f.z = start.z;
    f.lat = start.lat, f.lon = start.lon, f.h = start.h, f.i = start.i, f.j = start.j;
    f.dist = start.dist;
    for (int t = 0; t < 3; ++t) f.m_fuel[t] = start.m_fuel[t];
    msc.init_time = times[0], msc.totl_time = times[1], clk.net_time = times[2];
    clk.prd = prd;
    trim_terrain_pass();
    f.V_msc = std::sqrt(f.vx * f.vx + f.vy * f.vy + f.vz * f.vz);
    f.h_ind = f.h, f.vh_ind = f.vy;
    plane_flow_values(0);
}

}  // namespace

int headless_trim_path(float ias_msc, float path_deg)
{
    local_air_and_weather();
    float flown;
    return trim_on_path(ias_msc, path_deg, &flown);
}

float final_glide_deg() { return start_path_deg; }

const char *final_approach_refusal() { return refusal.c_str(); }

void runway_threshold(const vec_rwy_struct &r, int backwards, float elevation_m, float *x, float *y, float *z,
                      float *psi)
{
    float heading = r.psi_true;
    if (backwards) heading = fltwrap(heading + 180.0f, 0.0f, 360.0f);
    heading += z_north_os(r.lat, r.lon);
    xyz_with_latlonel(x, y, z, r.lat, r.lon, elevation_m);
    // 10 m in from the threshold; on a pad shorter than 20 m, its middle, not past its far edge.
    const float back = fltmax2(0.5f * (r.len - 20.0f), 0.0f), rad = heading * con.degtorad;
    *x -= back * std::sin(rad);
    *z += back * std::cos(rad);
    *psi = heading;
}

final_aim final_approach_place(const vec_rwy_struct &r, int backwards, float field_m, float dist_m)
{
    flt_struct &f = flt[0];
    // An aircraft without engines flies its own path, which its trim finds; 6 degrees till then.
    start_path_deg = powered() ? 3.0f : 6.0f;
    float x, y, z, psi;
    runway_threshold(r, backwards, field_m, &x, &y, &z, &psi);
    const float s = std::sin(psi * con.degtorad), c = std::cos(psi * con.degtorad);
    const float tan_glide = std::tan(final_glide_deg() * con.degtorad);
    final_aim aim = {x + aim_past_threshold_m * s, y, z - aim_past_threshold_m * c};
    at_elevation(&aim.x, &aim.y, &aim.z, field_m);
    f.x = x - dist_m * s, f.y = y, f.z = z + dist_m * c;
    at_elevation(&f.x, &f.y, &f.z, field_m + (dist_m + aim_past_threshold_m) * tan_glide);
    f.psi = psi;
    f.the = 0.0f;
    // Until the trim finds its own: half as fast again as the stall speed estimated, at sea
    // level's density and the planet's surface gravity against Earth's.
    const float g_ratio = con.g > 0.0f && con.planet_rad > 0.0f ? con.planet_mu / sqr(con.planet_rad) / con.g : 1.0f;
    const float rho_ratio = con.sl_r_met > 0.0f ? 1.225f / con.sl_r_met : 1.0f;
    f.V_msc = 1.5f * pln[0].est_Vs_msc * std::sqrt(rho_ratio) * std::sqrt(fltmax2(g_ratio, 0.0f));
    if (headless_rotorcraft()) f.V_msc = helicopter_approach_cas() * std::sqrt(rho_ratio);
    latlonel_with_xyz(&f.lat, &f.lon, &f.h, f.x, f.y, f.z);
    f.double_x = f.x, f.double_y = f.y, f.double_z = f.z;
    // Flying that way: a rotorcraft's trim is flown from here, not solved.
    trim_attitude(f.the, psi, 0.0f);
    f.vx = f.V_msc * s, f.vy = 0.0f, f.vz = -f.V_msc * c;
    f.P = f.Q = f.R = f.Prad = f.Qrad = f.Rrad = 0.0f;
    return aim;
}

void final_approach_configuration()
{
    flt_struct &f = flt[0];
    f.flap_rat = flap_snap_to_detent(0.5f, true);
    place_lever(0, lever::flap_rqst, f.flap_rat);
    // The slats out with the flaps, as their actuator takes them.
    f.slat_rqst = f.flap_rqst > 0.01f ? 1.0f : 0.0f;
    if (pln[0].slatEQ) f.slat_rat = f.slat_rqst;
    place_lever(0, lever::sbrk_rqst, 0.0f);
    f.sbrk_rat = 0.0f;
    // The gear down: up, an airliner's idle holds it above a 3-degree path at its approach speed.
    headless_gear(true);
    // Carburettor heat on a carburetted engine: at an approach's power its speed stays below the
    // green arc, where the carburettor ices and the engine quits within minutes.
    for (int e = 0; e < intlim(pln[0].num_engines, 0, 8); ++e)
        if (pln[0].engn_type[e] == ENGN_TYPE_PISTON_CARB) place_heat(0, e, 1.0f);
}

int final_approach_trim(const final_aim &aim)
{
    flt_struct &f = flt[0];
    // Where it was placed, and where it starts (one without engines moves onto its own path).
    const flt_struct placed = f;
    const float placed_path = start_path_deg;
    flt_struct start = f;
    const float prd = clk.prd, times[3] = {msc.init_time, msc.totl_time, clk.net_time};
    float lines[4][3];
    std::memcpy(lines[0], env.jet_line, sizeof lines[0] * 2);
    std::memcpy(lines[2], env.tow_line, sizeof lines[0] * 2);
    refusal.clear();
    // The path down: from where it starts to the glide path's point at the decision height,
    // in the local frame, whose straight line a steady flight follows.
    float lat, lon, field;
    latlonel_with_xyz(&lat, &lon, &field, aim.x, aim.y, aim.z);
    float dh[3], path = 0.0f;
    const auto lay_path = [&] {
        const float ax = f.x - aim.x, az = f.z - aim.z, out = std::sqrt(ax * ax + az * az);
        const float back = decision_height_m / std::tan(final_glide_deg() * con.degtorad);
        dh[0] = aim.x, dh[1] = aim.y, dh[2] = aim.z;
        if (out > back) dh[0] += ax * back / out, dh[2] += az * back / out;
        at_elevation(&dh[0], &dh[1], &dh[2], field + decision_height_m);
        const float dx = dh[0] - f.x, dz = dh[2] - f.z;
        path = std::atan2(dh[1] - f.y, std::sqrt(dx * dx + dz * dz)) * con.radtodeg;
    };
    lay_path();
    if (!std::isfinite(path)) {
        refusal = "no path from where it stands to the runway";
        return FINAL_NONE;
    }

    local_air_and_weather();
    int result = HL_NO_TRIM, on = FINAL_ON_PATH;
    if (headless_rotorcraft()) {
        const float cas = helicopter_approach_cas(), sink = trim_true_speed(cas) * std::sin(path * con.degtorad);
        result = trim_flown(cas, &sink, trim_quiet_frame);
        if (result == HL_DONE) {
            // The stick it holds goes into the trims: let go, it flies on as it was.
            const pln_struct &a = pln[0];
            place_lever(0, lever::elev_trim,
                        fltlim(f.elev_trim + headless_stick(HL_PTCH), -a.min_trim_elev, a.max_trim_elev));
            place_lever(0, lever::ailn_trim,
                        fltlim(f.ailn_trim + headless_stick(HL_ROLL), -a.min_trim_ailn, a.max_trim_ailn));
            // Pedals that follow the slip by themselves go on doing so: what they held was theirs.
            if (!pedals_follow_slip(0))
                place_lever(0, lever::rudd_trim,
                            fltlim(f.rudd_trim + headless_stick(HL_HDNG), -a.min_trim_rudd, a.max_trim_rudd));
        }
    } else if (pln[0].est_Vs_msc > 0.0f) {
        // The lever is set for the path's mean: thicker air below gives a jet more thrust and a
        // propeller more power, so the path a steady flight holds bends up on the way down.
        // The path half way down is set to the glide's, then the mean over the descent of the
        // paths at its top, middle and bottom (Simpson's rule) brought onto it.
        float top = f.y, drop = f.y - dh[1];
        const auto at_height = [&](float y) {
            f.double_y += y - f.y, f.y = y;
            trim_terrain_pass();
            local_air_and_weather();
        };
        const auto steady_here = [&](float cas, float *gamma) {
            const float along = along_at_steady_cas(cas, path);
            trim_steady(cas, along, gamma);
            settle_engines(powered() ? 60 : 0);
            return trim_steady(cas, along, gamma);
        };
        at_height(top - 0.5f * drop);
        const float vs = stall_cas(1.5f * pln[0].est_Vs_msc);
        const float cas = approach_margin * vs;
        // Without engines it is put on the path it glides down, found again half way down that
        // path (the steeper, the faster its true speed falls at a steady calibrated one).
        if (vs > 0.0f && !powered()) {
            result = HL_DONE;
            for (int pass = 0; pass < 3 && result == HL_DONE; ++pass) {
                float own = final_glide_deg();
                result = own_glide_path(cas, &own);
                if (result == HL_DONE && !(own > 0.0f && own < 60.0f)) result = HL_NO_LIFT;
                if (result != HL_DONE) break;
                const bool moved = std::fabs(own - final_glide_deg()) > 0.05f;
                at_height(top);
                start_path_deg = own;
                const float up = onto_path(aim, field, own, &start);
                for (float *line : lines) line[1] += up;
                lay_path();
                top = f.y, drop = f.y - dh[1];
                at_height(top - 0.5f * drop);
                if (!moved) break;
            }
        } else if (vs > 0.0f) {
            result = HL_DONE;
        }
        float middle = path, flown = path;
        if (vs > 0.0f && result == HL_DONE) result = trim_on_path(cas, middle, &flown);
        for (int pass = 0; pass < 2 && result == HL_DONE; ++pass) {
            float ends[2];
            at_height(top - drop);
            result = steady_here(cas, &ends[1]);
            at_height(top);
            if (result == HL_DONE) result = steady_here(cas, &ends[0]);
            const float off = (ends[0] + 4.0f * flown + ends[1]) / 6.0f - path;
            if (result != HL_DONE || std::fabs(off) < 0.002f) break;
            middle -= off;
            at_height(top - 0.5f * drop);
            result = trim_on_path(cas, middle, &flown);
        }
        // A lever at the end of its travel leaves the flight off its path: an aircraft with
        // engines whose idle (and brakes) cannot bring it down the path, or whose power cannot
        // hold it up. (Without either lever an aircraft's path is its glide.)
        if (result == HL_DONE && (powered() || pln[0].sbrkEQ) && std::fabs(flown - middle) > on_path_deg) {
            on = FINAL_OFF_PATH;
            char why[200];
            if (flown > middle)
                std::snprintf(why, sizeof why, "at idle%s it descends at %.1f degrees at its approach speed of %.0f kt, "
                              "above the %.1f-degree path",
                              pln[0].sbrkEQ ? " with its speed brakes out" : "", static_cast<double>(-flown),
                              static_cast<double>(cas * con.msctokts), static_cast<double>(final_glide_deg()));
            else
                std::snprintf(why, sizeof why, "at full power it descends at %.1f degrees at its approach speed of "
                              "%.0f kt, below the %.1f-degree path",
                              static_cast<double>(-flown), static_cast<double>(cas * con.msctokts),
                              static_cast<double>(final_glide_deg()));
            refusal = why;
        }
        // Then the steady flight with that lever where it starts.
        at_height(top);
        float gamma;
        if (result == HL_DONE) result = steady_here(cas, &gamma);
    }
    trim_centre_stick();
    controls_centre();
    if (result != HL_DONE) {
        f = placed;
        start_path_deg = placed_path;
        clk.prd = prd;
        local_air_and_weather();
        refusal = std::string("no steady flight down the path: ") + headless_result_text(result);
        return FINAL_NONE;
    }
    std::memcpy(env.jet_line, lines[0], sizeof lines[0] * 2);
    std::memcpy(env.tow_line, lines[2], sizeof lines[0] * 2);
    back_to_start(start, times, prd);
    return on;
}
