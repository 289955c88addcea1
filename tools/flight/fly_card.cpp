// The flight-test card. Each figure is flown as a test pilot flies it, at the maximum mass
// (or the mass the table gives for it) on a standard day over level paved ground at sea
// level: stalls at 1 kt/s with the engines at idle, steady climbs, glides and level flight
// found as trims with the engine and propeller settled at the speed first, a jet's cruise as
// its long-range cruise, take-off and landing rolled out on the runway.
#include "FLY_CARD.H"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <utility>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "IN_LINE.H"
#include "SCENERY.H"
#include "IO_UTILS.H"

namespace {

const float frame_s = 1.0f / 60.0f;
const float no_figure = std::numeric_limits<float>::quiet_NaN();
const glide_bounds no_glide{no_figure, no_figure, no_figure, 0.0f, 0.0f, 0.0f};

// Level paved ground `ground_m` above sea level under the whole region, no water or objects.
void level_paved_ground(float ground_m = 0.0f)
{
    std::memset(regn_landuse, 0, sizeof regn_landuse);
    env.over_carr = env.over_frig = env.over_obs = 0;
    env.surf_tex = TEX_RWY_LINE;
    for (int i = 0; i < REGN_I; ++i)
        for (int j = 0; j < REGN_J; ++j) {
            regn_xyz[i][j][0] = (i - 225) * 100.0f;
            regn_xyz[i][j][1] = ground_m;
            regn_xyz[i][j][2] = -(j - 200) * 100.0f;
        }
    ren.lox = -22500.0f, ren.hix = 22500.0f, ren.hiz = 20000.0f, ren.loz = -20000.0f;
    env.roughness = 0.0f;
    regn_mesh_changed();
}

// The aircraft loaded afresh at `kg` (0: its maximum mass), no failures, standard calm day.
bool prepare(const card_aircraft &a, float kg = 0.0f)
{
    C_plus_C(app_path, a.path.c_str(), pln[0].path);
    if (!headless_load_plane()) return false;
    std::memset(flt[0].fail_stat, 0, sizeof flt[0].fail_stat);
    level_paved_ground();
    con.sl_P_pas = 101325.0f;
    atm.rway_fric_code = 0;
    headless_weather(0.0f, 0.0f, 0.0f);
    for (headless_control axis : {HL_PTCH, HL_ROLL, HL_HDNG}) headless_stick(axis, 0.0f);
    if (!(kg > 0.0f)) return headless_load(pln[0].m_max, -1.0f) != 0;
    // A lighter mass keeps the fuel as loaded where that fits, else as much as fits.
    if (headless_load(kg, -1.0f)) return true;
    const float fits = pln[0].m_fuel_tot > 0.0f ? (kg - pln[0].m_empty) / pln[0].m_fuel_tot : 0.0f;
    return headless_load(kg, fltlim(fits, 0.0f, 1.0f)) != 0;
}

bool powered() { return pln[0].num_engines > 0; }

void event(headless_control what, float value) { headless_set({0.0f, what, value}); }

// Every engine at `throttle`, propellers at their fastest, mixtures rich.
void levers(float throttle)
{
    if (!powered()) return;
    event(HL_THRO, throttle), event(HL_PROP, 1.0f), event(HL_MIXT, 1.0f);
}

void flaps(float ratio)
{
    flt[0].flap_rat = fltlim(ratio, 0.0f, 1.0f);
    place_lever(0, lever::flap_rqst, flt[0].flap_rat);
}

// Flaps for a share of the last detent, by the table's degrees.
float flap_ratio(const card_aircraft &a, float degrees)
{
    const float full = a.get("FLAP_MAX");
    return full > 0.0f ? fltlim(degrees / full, 0.0f, 1.0f) : 0.0f;
}

// The first engine's power as a share of its maximum.
float power_share() { return pln[0].power_max > 0.0f ? flt[0].ENGN_power[0] / pln[0].power_max : 0.0f; }

// The steady wings-level flight at a calibrated speed with the engines at `throttle` (or
// stopped, their propellers windmilling where the air turns them): the
// engine and propeller first turn 20 s at that speed (the aircraft put back each second),
// then the trim. With a `power` share the throttle is moved each of those seconds toward
// the power a pilot sets from the type's power chart, up to full throttle. Returns the trim's
// result; the flight is left in slot 0.
int steady(float height_m, float ias_msc, float throttle, float flap, float power = 0.0f, bool engines_off = false)
{
    headless_start(height_m, 0.0f, ias_msc, 1);
    if (powered() && engines_off) engines_stopped();
    else if (powered()) engines_running(0.0f);
    headless_holds_off();
    levers(throttle);
    flaps(flap);
    // A rotorcraft's trim flies till its rotor and engine have settled.
    if (headless_rotorcraft()) return headless_trim_result(ias_msc);
    const auto start = [&] { headless_start(height_m, 0.0f, ias_msc, 1), flaps(flap); };
    headless_settle(start, ias_msc, 20, [&] {
        if (power > 0.0f && powered()) levers(throttle = fltlim(throttle + 0.8f * (power - power_share()), 0.0f, 1.0f));
    });
    return headless_trim_result(ias_msc);
}

float kts(float msc) { return msc * con.msctokts; }

// The fastest the first propeller turned in the full-throttle flights flown (rpm).
float prop_rpm_most = 0.0f;
void note_prop_rpm() { prop_rpm_most = fltmax2(prop_rpm_most, flt[0].POINT_tacrad[0] * 60.0f / (2.0f * con.pi)); }

// A propeller of fixed pitch: the engine cannot hold its speed under the red line.
bool fixed_pitch()
{
    const pln_struct &a = pln[0];
    return powered() && !headless_rotorcraft() && a.prop_type[0] != PROP_TYPE_JET &&
           (a.engn_type[0] <= ENGN_TYPE_ELECTRIC || a.engn_type[0] == ENGN_TYPE_TURBOPROP_FIXED) &&
           a.min_pitch[0] == a.max_pitch[0];
}
// True airspeed of a calibrated one in the air of the last flight.
float true_msc(float cas) { return true_of_calibrated(cas, con.lcl_P_pas, con.lcl_a); }
// What the airspeed indicator reads: the pitot-static system's calibrated airspeed (kt).
float kcas() { return pitot_cas_kts(0); }
float msc(float kt) { return kt * con.ktstomsc; }

// Stall: at the mass the table gives for the stall speeds (else the maximum), trimmed at 1.3
// times the published stall speed (faster where that cannot be trimmed) with the engines at
// idle, the stick drawn back to slow 1 kt/s (eased while the speed falls faster, never forward
// of the trim's), wings held level; the lowest indicated speed reached.
float stall(const card_aircraft &a, float flap, float published, std::string *why)
{
    // Where the aircraft cannot be trimmed that slow it starts faster.
    int r = HL_NO_TRIM;
    for (float k : {1.3f, 1.5f, 1.7f, 2.0f}) {
        if (!prepare(a, a.get("STALL_KG"))) return *why = "cannot load", no_figure;
        r = steady(1500.0f, msc(k * published), 0.0f, flap);
        if (r == HL_DONE) break;
    }
    if (r != HL_DONE) return *why = headless_result_text(r), no_figure;
    const flt_struct &f = flt[0];
    headless_holds_off();
    event(HL_BANK, 0.0f);
    // A push past the trim lowers the nose into a dive whose pull-out lifts the speed again
    // long before the stall, which read as one.
    const float trim_stick = headless_stick(HL_PTCH);
    float stick = trim_stick, v_prev = kcas(), rate = 0.0f, vmin = v_prev;
    for (int n = 0; n < 180 * 60; ++n) {
        // Pull harder while the speed falls slower than 1 kt/s.
        stick = fltlim(stick + frame_s * 0.05f * (rate + 1.0f), trim_stick, 1.0f);
        headless_stick(HL_PTCH, stick);
        headless_step(frame_s);
        const float v = kcas();
        if (!std::isfinite(v)) return *why = "non-finite", no_figure;
        rate = 0.95f * rate + 0.05f * (v - v_prev) / frame_s;
        v_prev = v;
        vmin = fltmin2(vmin, v);
        // Past the stall: the nose has dropped and the speed is building again.
        if (v > vmin + 5.0f || (f.y_agl < 200.0f)) break;
    }
    return vmin;
}

// A rotorcraft's best steady vertical speed at full throttle, `height_m` up at an indicated
// speed: the collective stepped over its range, as far as the rotor keeps its speed within the
// green arc (past it the engine's power runs out and the rotor slows, a flight outside the
// type's limits) and, given `max_w`, the engine's power within it (the vertical speed at that
// power read between the two steps either side of it). Not a number when no step trims.
float rotor_best_vy(const card_aircraft &a, float height_m, float ias_msc, std::string *why, float ground_m = 0.0f,
                    float max_w = 0.0f)
{
    std::vector<std::pair<float, float>> steps;
    for (float c = 0.05f; c <= 1.001f; c += 0.05f) {
        if (!prepare(a)) return *why = "cannot load", no_figure;
        if (ground_m != 0.0f) level_paved_ground(ground_m);
        headless_start(height_m, 0.0f, ias_msc, 1);
        engines_running(0.0f);
        headless_holds_off();
        levers(1.0f);
        event(HL_COLL, c);
        const int r = headless_trim_result(ias_msc);
        if (r != HL_DONE) {
            *why = headless_result_text(r);
            continue;
        }
        if (flt[0].ENGN_tacrad[0] < pln[0].RSC_mingreen_ENGN) {
            *why = "the rotor slows below its green arc";
            break;
        }
        steps.push_back({flt[0].ENGN_power[0], flt[0].vy});
        // A higher collective only takes more power.
        if (max_w > 0.0f && flt[0].ENGN_power[0] > max_w) break;
    }
    const float best = card_best_within_power(steps, max_w);
    if (std::isfinite(best)) why->clear();
    return best;
}

// Hover ceiling out of ground effect at full throttle: the height (m) where the best steady
// vertical speed at rest in the air falls to nothing, found by halving between sea level and
// 8,000 m.
float hover_ceiling(const card_aircraft &a, std::string *why)
{
    float lo = 0.0f, hi = 8000.0f;
    // Out of ground effect: at least a few rotor diameters above the ground.
    const float low = 100.0f;
    const float vy0 = rotor_best_vy(a, low, 0.0f, why);
    if (!std::isfinite(vy0)) return no_figure;
    if (!(vy0 > 0.0f)) return *why = "no hover at sea level", no_figure;
    for (int it = 0; it < 10; ++it) {
        const float h = 0.5f * (lo + hi);
        std::string w;
        const float vy = rotor_best_vy(a, h, 0.0f, &w);
        (std::isfinite(vy) && vy > 0.0f ? lo : hi) = h;
    }
    why->clear();
    return 0.5f * (lo + hi);
}

// Hover ceiling in ground effect at full throttle: the highest ground (m) from which the
// rotorcraft, its skids 1 m up at rest, holds a steady flight without settling back onto it,
// found by halving between sea level and 8,000 m.
float hover_ceiling_in_ground_effect(const card_aircraft &a, std::string *why)
{
    float lo = 0.0f, hi = 8000.0f;
    if (!std::isfinite(rotor_best_vy(a, 1.0f, 0.0f, why))) return no_figure;
    for (int it = 0; it < 10; ++it) {
        const float h = 0.5f * (lo + hi);
        std::string w;
        (std::isfinite(rotor_best_vy(a, 1.0f, 0.0f, &w, h)) ? lo : hi) = h;
    }
    why->clear();
    return 0.5f * (lo + hi);
}

// Best rate of climb at full power (a rotorcraft's at the power its table quotes the climb at)
// at sea level, the ground lowered 300 m below it out of its effect (a rotorcraft's 300 m
// above the ground): the steady climb's rate at speeds about the published one; the best rate
// (ft/min) and its speed (kt).
void climb(const card_aircraft &a, float *rate_fpm, float *speed_kts, std::string *why)
{
    *rate_fpm = *speed_kts = no_figure;
    const float vs = a.get("VS") > 0.0f ? a.get("VS") : 40.0f;
    const float guess = a.get("CLIMB_KTS") > 0.0f ? a.get("CLIMB_KTS") : 1.4f * vs;
    const auto fly = [&](float v) {
        if (headless_rotorcraft()) {
            const float vy = rotor_best_vy(a, 300.0f, msc(v), why, 0.0f, 1000.0f * a.get("CLIMB_KW"));
            return vy * con.mtrstoft * 60.0f;
        }
        if (!prepare(a)) return *why = "cannot load", no_figure;
        // A start's height counts from the ground.
        level_paved_ground(-300.0f);
        const int r = steady(300.0f, msc(v), 1.0f, 0.0f);
        if (r != HL_DONE) return *why = headless_result_text(r), no_figure;
        note_prop_rpm();
        return flt[0].vy * con.mtrstoft * 60.0f;
    };
    *rate_fpm = card_sweep_best(fltmax2(guess - 20.0f, 1.1f * vs), guess + 20.0f, 4.0f, 2.0f * guess, fly, speed_kts);
    if (std::isfinite(*rate_fpm)) why->clear();
}

// A steady glide in sea level's air (the ground lowered 300 m out of its effect) at a
// calibrated speed (kt), at the mass the table gives for the glide (else the maximum), the
// engines at idle or, where the table publishes the glide so, stopped with their propellers
// windmilling: the glide ratio, and the sink (m/s) in `sink`. A polar's sinks are sea level's:
// at a calibrated speed the true speed, and the sink with it, grows as the air thins (7 % at
// 1,500 m). Not a number where it cannot be flown; `loads` false where the mass cannot be loaded.
float glide_at(const card_aircraft &a, float v, bool *loads, std::string *why, float *sink = nullptr)
{
    if (!prepare(a)) return *loads = false, *why = "cannot load", no_figure;
    if (a.get("GLIDE_KG") > 0.0f && !headless_load(a.get("GLIDE_KG"), -1.0f))
        return *loads = false, *why = "the glide's mass is outside the aircraft's limits", no_figure;
    // A start's height counts from the ground.
    level_paved_ground(-300.0f);
    const int r = steady(300.0f, msc(v), 0.0f, 0.0f, 0.0f, a.get("GLIDE_WINDMILL") > 0.0f);
    if (r != HL_DONE) return *why = headless_result_text(r), no_figure;
    const flt_struct &f = flt[0];
    if (!(f.vy < 0.0f)) return no_figure;
    if (sink) *sink = -f.vy;
    return std::sqrt(f.vx * f.vx + f.vz * f.vz) / -f.vy;
}

// Best glide: the steady glide's ratio at speeds about the published best-glide speed (from
// 1.1 times the stall speed); the best ratio and its speed (kt).
void glide(const card_aircraft &a, float *ratio, float *speed_kts, std::string *why)
{
    *ratio = *speed_kts = no_figure;
    const float vs = a.get("VS") > 0.0f ? a.get("VS") : 40.0f;
    const float guess = a.get("GLIDE_KTS") > 0.0f ? a.get("GLIDE_KTS") : 1.4f * vs;
    bool loads = true;
    const auto fly = [&](float v) { return loads ? glide_at(a, v, &loads, why) : no_figure; };
    *ratio = card_sweep_best(fltmax2(guess - 16.0f, 1.1f * vs), guess + 24.0f, 2.0f, 2.0f * guess, fly, speed_kts);
    if (!loads) *ratio = *speed_kts = no_figure;
    if (std::isfinite(*ratio)) why->clear();
}

// A glider's sink polar at the glide's mass: the sink at five speeds from 1.15 to 1.8 times its
// stall speed at that mass (slower, the trim finds no steady glide), and the least sink over
// speeds 1 kt apart with its speed.
struct sink_polar {
    float speed_kts[5], sink_ms[5];
    float least_ms = no_figure, least_kts = no_figure;
};
// The published clean stall speed (kt) at the glide's mass.
float glide_mass_stall_kts(const card_aircraft &a)
{
    const float m = a.get("GLIDE_KG") > 0.0f ? a.get("GLIDE_KG") : a.get("MAX_KG");
    const float full = a.get("STALL_KG") > 0.0f ? a.get("STALL_KG") : a.get("MAX_KG");
    return a.get("VS") * (full > 0.0f && m > 0.0f ? std::sqrt(m / full) : 1.0f);
}

sink_polar polar(const card_aircraft &a, std::string *why)
{
    sink_polar p{};
    const float vs = glide_mass_stall_kts(a);
    bool loads = true;
    for (int k = 0; k < 5; ++k) {
        p.speed_kts[k] = vs * (1.15f + 0.1625f * static_cast<float>(k));
        p.sink_ms[k] = no_figure;
        glide_at(a, p.speed_kts[k], &loads, why, &p.sink_ms[k]);
    }
    for (float v = std::ceil(1.05f * vs); loads && v <= 1.8f * vs; v += 1.0f) {
        float sink = no_figure;
        if (std::isfinite(glide_at(a, v, &loads, why, &sink)) && !(sink >= p.least_ms))
            p.least_ms = sink, p.least_kts = v;
    }
    if (std::isfinite(p.least_ms)) why->clear();
    return p;
}

// The spiral's time to double (s) at `factor` stall speeds and the glide's mass: from the
// glide's trim, hands off, the bank the flight holds off the same flight left alone after a
// one-second roll of a tenth of the stick, its growth fitted (its logarithm, least squares)
// each second from 10 s (the roll's own motion has died out) to 30 s. Infinity where the
// spiral does not grow; not a number where it cannot be flown.
float spiral_doubling(const card_aircraft &a, float factor, std::string *why)
{
    const float v = factor * glide_mass_stall_kts(a);
    const int first = 10, last = 30;
    float bank[2][last + 1] = {};
    for (int k = 0; k < 2; ++k) {
        bool loads = true;
        if (!std::isfinite(glide_at(a, v, &loads, why))) return no_figure;
        for (headless_control axis : {HL_PTCH, HL_ROLL, HL_HDNG}) headless_stick(axis, 0.0f);
        for (int n = 0; n < last * 60; ++n) {
            headless_stick(HL_ROLL, k == 1 && n < 60 ? 0.1f : 0.0f);
            headless_step(frame_s);
            if (!std::isfinite(flt[0].phi)) return *why = "non-finite", no_figure;
            if ((n + 1) % 60 == 0) bank[k][(n + 1) / 60] = flt[0].phi;
        }
    }
    float st = 0.0f, sl = 0.0f, stt = 0.0f, stl = 0.0f, count = 0.0f;
    for (int t = first; t <= last; ++t) {
        const float off = std::fabs(bank[1][t] - bank[0][t]);
        if (!(off > 0.01f)) return *why = "the roll left no bank to follow", no_figure;
        const float l = std::log(off), tt = static_cast<float>(t);
        st += tt, sl += l, stt += tt * tt, stl += tt * l, count += 1.0f;
    }
    const float rate = (count * stl - st * sl) / (count * stt - st * st);
    return rate > 0.0f ? std::log(2.0f) / rate : std::numeric_limits<float>::infinity();
}

// Maximum level speed at full power (or the table's share of it) at the cruise height and
// mass (an airliner's cruise figure holds at a mid-cruise mass; at its maximum mass it cannot
// hold that height): the speed whose steady flight at that power neither climbs nor sinks,
// found by halving (true airspeed, kt).
float top_speed(const card_aircraft &a, std::string *why)
{
    // A sea-level figure is flown 150 m up, clear of the ground and its effect.
    const float h = fltmax2(a.get("CRUISE_ALT_M"), 150.0f), vmax = a.get("VMAX_KTS"), kg = a.get("CRUISE_KG");
    const float power = a.get("CRUISE_POWER");
    if (!prepare(a, kg)) return *why = "cannot load", no_figure;
    headless_start(h, 0.0f, 50.0f, 1);
    const float sig = std::sqrt(fltmax2(con.lcl_sig, 0.01f));
    float lo = 0.5f * vmax * sig, hi = 1.5f * vmax * sig;  // indicated, kt
    float tas = no_figure;
    for (int it = 0; it < 9; ++it) {
        const float v = 0.5f * (lo + hi);
        bool climbs = false;
        if (headless_rotorcraft()) {
            // Full power is the collective that climbs best.
            std::string w;
            const float vy = rotor_best_vy(a, h, msc(v), &w);
            climbs = std::isfinite(vy) && vy > 0.0f;
            if (std::isfinite(vy)) tas = kts(true_msc(msc(v)));
            if (climbs) lo = v;
            else hi = v;
            continue;
        }
        if (!prepare(a, kg)) return *why = "cannot load", no_figure;
        const int r = steady(h, msc(v), 1.0f, 0.0f, power);
        climbs = r == HL_DONE && flt[0].vy > 0.0f;
        if (r == HL_DONE) tas = kts(flt[0].AV_msc);
        if (climbs) lo = v;
        else hi = v;
    }
    if (!(lo > 0.5f * vmax * sig)) return *why = power > 0.0f ? "no level flight at that power" : "no level flight at full power", no_figure;
    return tas;
}

// Level flight at an indicated speed `h` metres up at mass `kg`: the throttle found by halving
// where the steady flight neither climbs nor sinks, and the fuel flow of all its engines there
// (between the two settings that bracket level flight). Not a number where full power
// does not hold the height or no steady flight is found.
float level_fuel_flow(const card_aircraft &a, float h, float ias_msc, float kg, std::string *why)
{
    auto fly = [&](float throttle, float *vy, float *ff) {
        if (!prepare(a, kg)) return *why = "cannot load", false;
        const int r = steady(h, ias_msc, throttle, 0.0f);
        if (r != HL_DONE) return *why = headless_result_text(r), false;
        *vy = flt[0].vy, *ff = 0.0f;
        for (int e = 0; e < intlim(pln[0].num_engines, 0, 8); ++e) *ff += flt[0].ENGN_FF_[e];
        return true;
    };
    float lo = 0.0f, hi = 1.0f, vy_lo = 0.0f, vy_hi = 0.0f, ff_lo = 0.0f, ff_hi = 0.0f;
    if (!fly(hi, &vy_hi, &ff_hi)) return no_figure;
    if (!(vy_hi >= 0.0f)) return *why = "full power does not hold the height", no_figure;
    if (!fly(lo, &vy_lo, &ff_lo)) return no_figure;
    if (vy_lo >= 0.0f) return ff_lo;
    for (int it = 0; it < 7; ++it) {
        const float t = 0.5f * (lo + hi);
        float vy, ff;
        if (!fly(t, &vy, &ff)) return no_figure;
        if (vy >= 0.0f) hi = t, vy_hi = vy, ff_hi = ff;
        else lo = t, vy_lo = vy, ff_lo = ff;
    }
    return ff_lo + (ff_hi - ff_lo) * (0.0f - vy_lo) / fltmax2(vy_hi - vy_lo, 1e-6f);
}

// Long-range cruise at the cruise height and mass, as a jet's cruising speed is flown: the
// fastest true speed (kt) whose level flight goes 99 % of the best distance per fuel, over
// level flights 10 kt apart from 70 % of the published speed to full power.
float cruise_speed(const card_aircraft &a, std::string *why)
{
    const float h = fltmax2(a.get("CRUISE_ALT_M"), 150.0f), published = a.get("CRUISE_KTS"), kg = a.get("CRUISE_KG");
    if (!prepare(a, kg)) return *why = "cannot load", no_figure;
    headless_start(h, 0.0f, 50.0f, 1);
    const float p_pas = con.lcl_P_pas, a_msc = con.lcl_a;
    std::vector<std::pair<float, float>> range;  // true speed (kt), distance per fuel
    for (float tas = 0.7f * published; tas <= 1.5f * published; tas += 10.0f) {
        std::string w;
        const float ff = level_fuel_flow(a, h, calibrated_of_true(msc(tas), p_pas, a_msc), kg, &w);
        if (!std::isfinite(ff)) {
            if (!range.empty()) break;  // past full power
            *why = w;
            continue;
        }
        if (ff > 0.0f) range.emplace_back(tas, tas / ff);
    }
    if (range.size() < 3) return *why = why->empty() ? "too few level flights" : *why, no_figure;
    float best = 0.0f;
    for (const auto &r : range) best = fltmax2(best, r.second);
    const float goal = 0.99f * best;
    std::size_t k = range.size() - 1;
    while (k > 0 && range[k].second < goal) --k;
    if (k + 1 == range.size()) return *why = "the best distance per fuel lies at full power", no_figure;
    // Between the last flight at or above 99 % and the first faster one below it.
    const auto &p = range[k], &q = range[k + 1];
    why->clear();
    return p.first + (q.first - p.first) * (p.second - goal) / fltmax2(p.second - q.second, 1e-9f);
}

// On the runway, heading north from where it stands: the pedals keep its centre line (the
// harness's hold, set by `centre_line`), the ailerons the wings level.
void centre_line() { event(HL_LINE, 0.0f); }
void runway_pilot(float pitch_target, bool rotate)
{
    const flt_struct &f = flt[0];
    headless_stick(HL_ROLL, fltlim(-0.05f * f.phi - 0.03f * f.P, -1.0f, 1.0f));
    headless_stick(HL_PTCH, rotate ? fltlim(0.1f * (pitch_target - f.the) - 0.05f * f.Q, -1.0f, 1.0f) : 0.0f);
}

}  // namespace

card_takeoff_run card_takeoff(const card_aircraft &a, std::string *why)
{
    card_takeoff_run t{no_figure, no_figure, no_figure, no_figure, 0.0f};
    if (!prepare(a)) return *why = "cannot load", t;
    const float flap = flap_ratio(a, a.get("TO_FLAP"));
    const float vs = a.get("VS"), vso = a.get("VSO") > 0.0f ? a.get("VSO") : vs;
    const float vs_flap = vs + (vso - vs) * flap, vr = 1.1f * vs_flap;
    // The table's stall speeds may be given at another mass.
    const float m_stall = a.get("STALL_KG") > 0.0f ? a.get("STALL_KG") : pln[0].m_max;
    flt_struct &f = flt[0];
    headless_park(0.0f, 1);
    if (powered()) engines_running(0.0f);
    headless_holds_off();
    levers(1.0f);
    flaps(flap);
    centre_line();
    // A maximum take-off mass is the mass at brake release: the run-up burns fuel loaded for it.
    const headless_loading loaded;
    for (int n = 0; n < 10 * 60; ++n) runway_pilot(0.0f, false), headless_step(frame_s);
    loaded.back();
    event(HL_BRAKE, 0.0f);
    place_lever(0, lever::l_brake_add, 0.0f);
    place_lever(0, lever::r_brake_add, 0.0f);
    t.release_kg = headless_mass();
    const float v2 = 1.2f * vs_flap * std::sqrt(fltmax2(t.release_kg, 0.0f) / m_stall);
    float run = 0.0f, pitch = 10.0f, trim = 0.0f, rate = 0.0f;
    bool rotate = false, airborne = false;
    for (int n = 0; n < 180 * 60; ++n) {
        rotate = rotate || kcas() >= vr;
        airborne = airborne || (rotate && !f.onground_any);
        runway_pilot(pitch, rotate);
        const float v_before = kcas();
        if (airborne) {
            // The speed's rate (kt/s) damps the exchange of speed and height; the stick holds
            // the pitch, trimming as it goes.
            pitch = fltlim(pitch + frame_s * (1.0f * (v_before - v2) + 4.0f * rate), 0.0f, 20.0f);
            trim += frame_s * 0.1f * (pitch - f.the);
            headless_stick(HL_PTCH, fltlim(trim + 0.15f * (pitch - f.the) - 0.1f * f.Q, -1.0f, 1.0f));
        }
        headless_step(frame_s);
        if (!std::isfinite(f.vz)) return *why = "non-finite", t;
        rate = 0.9f * rate + 0.1f * (kcas() - v_before) / frame_s;
        note_prop_rpm();
        run += f.V_msc * frame_s;
        t.off_line_m = fltmax2(t.off_line_m, std::fabs(f.x));
        // Off a runway's half-width (a 45 m runway's) the distances are no runway's.
        if (t.off_line_m > 22.5f) {
            *why = "left the runway";
            return {no_figure, no_figure, no_figure, t.release_kg, t.off_line_m};
        }
        if (!f.onground_any && !std::isfinite(t.roll_m)) t.roll_m = run;
        if (f.y_agl >= 35.0f * con.fttomtrs && !std::isfinite(t.over35_m)) t.over35_m = run;
        if (f.y_agl >= 50.0f * con.fttomtrs) {
            t.over50_m = run;
            return t;
        }
    }
    *why = std::isfinite(t.roll_m) ? "no 50 ft in 3 minutes" : "no lift-off in 3 minutes";
    return t;
}

namespace {

// Landing roll: touching down on the runway at 1.1 times the landing-flap stall speed, the
// engines at idle, full flap, full brakes; the distance to a stop (m).
float landing_roll(const card_aircraft &a, std::string *why)
{
    if (!prepare(a)) return *why = "cannot load", no_figure;
    const float vso = a.get("VSO") > 0.0f ? a.get("VSO") : a.get("VS");
    flt_struct &f = flt[0];
    headless_park(0.0f, 1);
    if (powered()) engines_running(0.0f);
    headless_holds_off();
    levers(0.0f);
    flaps(1.0f);
    f.vz = -msc(1.1f * vso);
    event(HL_BRAKE, 1.0f);
    centre_line();
    float run = 0.0f;
    for (int n = 0; n < 180 * 60; ++n) {
        runway_pilot(0.0f, false);
        headless_step(frame_s);
        if (!std::isfinite(f.vz)) return *why = "non-finite", no_figure;
        run += f.V_msc * frame_s;
        if (f.V_msc < 0.5f) return run;
    }
    return *why = "no stop in 3 minutes", no_figure;
}

// Touchdown of a glider without power: trimmed in a steady glide half again above the
// published touchdown speed, 300 m up with the gear lowered, wings held level; the stick holds
// a sink that shrinks with the height (a flare over the last tens of metres), and the
// indicated speed when the wheels touch (kt).
float touchdown(const card_aircraft &a, std::string *why)
{
    if (!prepare(a)) return *why = "cannot load", no_figure;
    const float v0 = msc(1.5f * a.get("TOUCHDOWN_KTS"));
    headless_start(300.0f, 0.0f, v0, 1);
    headless_holds_off();
    headless_gear(true);
    const int r = headless_trim_result(v0);
    if (r != HL_DONE) return *why = headless_result_text(r), no_figure;
    const flt_struct &f = flt[0];
    event(HL_BANK, 0.0f);
    float stick = 0.0f;
    const float glide_sink = -f.vy;
    for (int n = 0; n < 180 * 60; ++n) {
        // Sink 1 m/s at the wheels, more the higher it is, up to the glide's.
        const float sink = fltmin2(glide_sink, 1.0f + 0.1f * fltmax2(f.y_agl, 0.0f));
        const float e = -(f.vy + sink);
        stick = fltlim(stick + frame_s * 0.005f * e, -1.0f, 1.0f);
        headless_stick(HL_PTCH, fltlim(stick + 0.02f * e - 0.05f * f.Q, -1.0f, 1.0f));
        headless_step(frame_s);
        if (!std::isfinite(f.vz)) return *why = "non-finite", no_figure;
        if (f.onground_any) return kcas();
    }
    return *why = "no touchdown in 3 minutes", no_figure;
}

// One glide of card_best_glide_engines_off, at a calibrated speed (kt).
glide_bounds engines_off_glide(const card_aircraft &a, float kt, std::string *why)
{
    const float v = msc(kt);
    if (!prepare(a)) return *why = "cannot load", no_glide;
    if (!headless_rotorcraft()) {
        // A start's height counts from the ground: sea level's air, out of the ground's effect.
        level_paved_ground(-300.0f);
        const int r = steady(300.0f, v, 0.0f, 0.0f, 0.0f, true);
        if (r != HL_DONE) return *why = headless_result_text(r), no_glide;
        return card_glide_bounds();
    }
    // A rotor glides turning in the air: a low collective lets it overspeed, a high one slows it.
    const pln_struct &p = pln[0];
    const int rotor = intlim(p.collective_en, 0, ACF_ENGINES - 1);
    for (float c = 0.1f; c <= 0.601f; c += 0.1f) {
        if (!prepare(a)) return *why = "cannot load", no_glide;
        level_paved_ground(-300.0f);
        headless_start(300.0f, 0.0f, v, 1);
        engines_stopped();
        headless_holds_off();
        event(HL_COLL, c);
        if (headless_trim_result(v) != HL_DONE) continue;
        const float w = flt[0].POINT_tacrad[rotor];
        if (w < p.RSC_mingreen_PROP) break;
        if (w <= p.RSC_redline_PROP) return card_glide_bounds();
    }
    return *why = "no collective keeps the rotor between its green arc and its red line", no_glide;
}

bool wanted(const std::vector<std::string> &short_figures, const char *what)
{
    if (short_figures.empty()) return true;
    for (const std::string &s : short_figures)
        if (s == what) return true;
    return false;
}

}  // namespace

float card_sweep_best(float from, float to, float step, float limit, const std::function<float(float)> &fly,
                      float *best_at)
{
    float best = no_figure;
    *best_at = no_figure;
    bool best_is_last = false;
    std::vector<float> ys;
    std::size_t k_best = 0;
    for (float v = from; v <= to + 1e-3f || (best_is_last && v <= limit + 1e-3f); v += step) {
        const float y = fly(v);
        ys.push_back(y);
        best_is_last = std::isfinite(y) && !(y <= best);
        if (best_is_last) best = y, *best_at = v, k_best = ys.size() - 1;
    }
    // The top of the curve lies between the speeds flown: the vertex of the parabola through
    // the best and its two neighbours, where both were flown.
    if (std::isfinite(best) && k_best > 0 && k_best + 1 < ys.size() && std::isfinite(ys[k_best - 1]) &&
        std::isfinite(ys[k_best + 1])) {
        const float lo = ys[k_best - 1], hi = ys[k_best + 1];
        const float b = (hi - lo) / (2.0f * step), c = (lo - 2.0f * best + hi) / (2.0f * step * step);
        if (c < 0.0f) {
            const float x = fltlim(-b / (2.0f * c), -0.5f * step, 0.5f * step);
            *best_at += x;
            best += b * x + c * x * x;
        }
    }
    return best;
}

float card_best_within_power(const std::vector<std::pair<float, float>> &steps, float max_w)
{
    float best = no_figure;
    const std::pair<float, float> *last = nullptr;
    for (const auto &s : steps) {
        if (max_w > 0.0f && s.first > max_w) {
            if (last) {
                const float at = last->second + (s.second - last->second) * (max_w - last->first) / (s.first - last->first);
                if (!(at <= best)) best = at;
            }
            break;
        }
        last = &s;
        if (!(s.second <= best)) best = s.second;
    }
    return best;
}

glide_bounds card_glide_bounds()
{
    const pln_struct &a = pln[0];
    const flt_struct &f = flt[0];
    glide_bounds b = no_glide;
    // The aircraft's span: a rotor's disc, else the widest reach of its wings and stabilisers.
    if (headless_rotorcraft()) {
        b.span_m = 2.0f * a.semilen_SEG[intlim(a.collective_en, 0, ACF_ENGINES - 1)];
    } else {
        for (int part = PART_WING0; part < ACF_FOIL_PARTS; ++part) {
            if (!have_this_part(0, part, 6) || !(std::fabs(a.dihednow[part]) < 45.0f)) continue;
            for (float at : {0.0f, static_cast<float>(acf_elements(a, part))})
                b.span_m = fltmax2(b.span_m, 2.0f * std::fabs(get_el_base_loc(0, part, at, 'X')));
        }
    }
    // Wetted: both faces of every flying surface, and each body's girth along its length (an
    // ellipse's round its side and top outlines); a rotor's blades are left out, so the ceiling
    // errs high. The longest body or chord sets the Reynolds number.
    float length = 0.0f;
    for (int part = PART_WING0; part < ACF_FOIL_PARTS; ++part) {
        if (!have_this_part(0, part, 6)) continue;
        for (int e = 0; e < acf_elements(a, part); ++e) b.wetted_m2 += 2.0f * a.s[part][e];
        length = fltmax2(length, fltmax2(a.Croot[part], a.Ctip[part]));
    }
    for (int c = PART_FUSELAGE; c < PART_GEAR0; ++c) {
        if (!have_this_part(0, c, 6)) continue;
        b.wetted_m2 += 0.5f * con.pi * (a.s[c][1] + a.s[c][2]);
        float lo = 9e9f, hi = -9e9f;
        for (int st = 0; st < f_body_s_DIM(0, c, 0); ++st)
            for (int k = 0; k < f_body_r_DIM(c, 0); ++k)
                lo = fltmin2(lo, a.body_Z[c][st][k]), hi = fltmax2(hi, a.body_Z[c][st][k]);
        length = fltmax2(length, hi - lo);
    }
    const float horizontal = std::sqrt(f.vx * f.vx + f.vz * f.vz);
    if (!(f.vy < 0.0f) || !(f.Qstatic > 0.0f) || !(b.span_m > 0.0f)) return b;
    b.lift_to_drag = horizontal / -f.vy;
    const float path = std::atan2(-f.vy, horizontal), weight = f.m_total * con.g;
    const float lift = weight * std::cos(path), drag = weight * std::sin(path);
    b.over_least_induced = drag / (lift * lift / (f.Qstatic * con.pi * b.span_m * b.span_m));
    const float re = con.planet_mu_air > 0.0f ? con.lcl_r_met * f.V_msc * length / con.planet_mu_air : 0.0f;
    if (re > 10.0f && b.wetted_m2 > 0.0f) {
        b.skin_friction = 0.455f / std::pow(std::log10(re), 2.58f);
        b.ceiling = 0.5f * std::sqrt(con.pi * b.span_m * b.span_m / (b.skin_friction * b.wetted_m2));
    }
    return b;
}

glide_bounds card_best_glide_engines_off(const card_aircraft &a, float *speed_kts, std::string *why,
                                         const std::function<void(float, const glide_bounds &)> &each)
{
    if (!prepare(a)) return *why = "cannot load", no_glide;
    const float vs = a.get("VS") > 0.0f      ? a.get("VS")
                     : pln[0].Vs_kts > 0.0f ? pln[0].Vs_kts
                                            : kts(pln[0].est_Vs_msc);
    std::map<float, glide_bounds> flown;
    const auto fly = [&](float v) {
        const glide_bounds g = engines_off_glide(a, v, why);
        flown[v] = g;
        if (each) each(v, g);
        return g.lift_to_drag;
    };
    float at = no_figure;
    card_sweep_best(1.2f * vs, 2.0f * vs, 0.1f * vs, 3.5f * vs, fly, &at);
    // The bounds of the best speed flown.
    glide_bounds best = no_glide;
    *speed_kts = no_figure;
    for (const auto &g : flown)
        if (std::isfinite(g.second.lift_to_drag) && !(g.second.lift_to_drag <= best.lift_to_drag))
            best = g.second, *speed_kts = g.first;
    if (std::isfinite(best.lift_to_drag)) why->clear();
    return best;
}

bool card_names(const std::string &name, const std::string &path)
{
    if (name.empty()) return false;
    if (name == path) return true;
    const size_t colon = path.rfind(':');
    std::string file = colon == std::string::npos ? path : path.substr(colon + 1);
    const size_t dot = file.rfind(".acf");
    if (dot != std::string::npos && dot + 4 == file.size()) file.resize(dot);
    return name == file;
}

bool card_line::within() const
{
    if (!std::isfinite(published)) return true;
    if (limit) return std::isfinite(measured) && measured <= published;
    // A least is met by any larger figure, a spiral that never diverges (infinity) too.
    if (least) return !std::isnan(measured) && measured >= published;
    return std::isfinite(measured) && std::fabs(measured - published) <= band * std::fabs(published);
}

float card_aircraft::get(const char *name) const
{
    for (const auto &f : figures)
        if (f.first == name) return f.second;
    return 0.0f;
}

bool card_read_figures(const std::string &file, std::vector<card_aircraft> *out, std::string *error)
{
    std::ifstream in(file);
    if (!in) return *error = "cannot read " + file, false;
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (line.empty()) continue;
        std::istringstream fields(line);
        std::string path, name, number;
        char *end = nullptr;
        if (!std::getline(fields, path, '\t') || !std::getline(fields, name, '\t') ||
            !std::getline(fields, number, '\t') || path.empty() || name.empty())
            return *error = file + " line " + std::to_string(n) + ": wants path, name and number", false;
        const float v = std::strtof(number.c_str(), &end);
        if (end == number.c_str() || *end || !std::isfinite(v))
            return *error = file + " line " + std::to_string(n) + ": not a number: " + number, false;
        if (out->empty() || out->back().path != path) out->push_back({path, {}});
        out->back().figures.emplace_back(name, v);
    }
    return true;
}

bool card_fly(const card_aircraft &a, const std::vector<std::string> &short_figures, std::vector<card_line> *out)
{
    if (!prepare(a)) return false;
    auto add = [&](const char *figure, const char *unit, float published, float measured, float band,
                   const std::string &why) { out->push_back({a.path, figure, unit, published, measured, band, why}); };
    std::string why;
    const float vs = a.get("VS"), vso = a.get("VSO");
    prop_rpm_most = 0.0f;
    if (vs > 0.0f && wanted(short_figures, "stall")) {
        why.clear();
        const float m = stall(a, 0.0f, vs, &why);
        add("stall, clean", "kt", vs, m, 0.10f, why);
        if (short_figures.empty() && vso > 0.0f && a.get("FLAP_MAX") > 0.0f) {
            why.clear();
            const float m0 = stall(a, 1.0f, vso, &why);
            add("stall, landing flap", "kt", vso, m0, 0.10f, why);
            // The reference speed of the approach: 1.3 times that stall at the same mass.
            if (a.get("VREF_KTS") > 0.0f)
                add("Vref, 1.3 landing-flap stalls", "kt", a.get("VREF_KTS"), 1.3f * m0, 0.10f, why);
        }
    }
    if (a.get("VMAX_KTS") > 0.0f && short_figures.empty()) {
        why.clear();
        const float m = top_speed(a, &why);
        char figure[64];
        if (a.get("CRUISE_POWER") > 0.0f)
            std::snprintf(figure, sizeof figure, "level speed at %.0f%% power (true)",
                          static_cast<double>(100.0f * a.get("CRUISE_POWER")));
        else
            std::snprintf(figure, sizeof figure, "maximum level speed (true)");
        add(figure, "kt", a.get("VMAX_KTS"), m, 0.10f, why);
    }
    if (a.get("CRUISE_KTS") > 0.0f && short_figures.empty()) {
        why.clear();
        const float m = cruise_speed(a, &why);
        add("long-range cruise speed (true)", "kt", a.get("CRUISE_KTS"), m, 0.10f, why);
    }
    if (a.get("CLIMB_FPM") > 0.0f && wanted(short_figures, "climb")) {
        float rate = 0, speed = 0;
        why.clear();
        climb(a, &rate, &speed, &why);
        char label[64] = "best rate of climb";
        if (a.get("CLIMB_KW") > 0.0f)
            std::snprintf(label, sizeof label, "best rate of climb at %.0f kW", static_cast<double>(a.get("CLIMB_KW")));
        add(label, "ft/min", a.get("CLIMB_FPM"), rate, 0.10f, why);
        if (a.get("CLIMB_KTS") > 0.0f) add("best rate-of-climb speed", "kt", a.get("CLIMB_KTS"), speed, 0.10f, why);
    }
    if ((a.get("TO_ROLL_M") > 0.0f || a.get("TO_50FT_M") > 0.0f || a.get("TO_FIELD_M") > 0.0f) &&
        wanted(short_figures, "takeoff")) {
        why.clear();
        const card_takeoff_run t = card_takeoff(a, &why);
        if (a.get("TO_ROLL_M") > 0.0f) add("take-off ground roll", "m", a.get("TO_ROLL_M"), t.roll_m, 0.15f, why);
        if (a.get("TO_50FT_M") > 0.0f) add("take-off over 50 ft", "m", a.get("TO_50FT_M"), t.over50_m, 0.15f, why);
        // A jet's field length is the longer of its distance with an engine failing and 1.15
        // times its distance to 35 ft with all engines; the card flies the second.
        if (a.get("TO_FIELD_M") > 0.0f)
            add("take-off field length (1.15 x to 35 ft)", "m", a.get("TO_FIELD_M"), 1.15f * t.over35_m,
                0.15f, why);
    }
    // A fixed-pitch propeller at full throttle through the take-off and the climbs stays
    // under its red line (the engine would overspeed).
    if (prop_rpm_most > 0.0f && fixed_pitch()) {
        const float red = pln[0].RSC_redline_PROP * 60.0f / (2.0f * con.pi);
        out->push_back(
            {a.path, "propeller at full throttle, take-off, climb", "rpm", red, prop_rpm_most, 0.0f, "", true});
    }
    if (a.get("LDG_ROLL_M") > 0.0f && wanted(short_figures, "landing")) {
        why.clear();
        add("landing ground roll", "m", a.get("LDG_ROLL_M"), landing_roll(a, &why), 0.15f, why);
    }
    if (a.get("GLIDE_RATIO") > 0.0f && wanted(short_figures, "glide")) {
        float ratio = 0, speed = 0;
        why.clear();
        glide(a, &ratio, &speed, &why);
        const bool windmill = a.get("GLIDE_WINDMILL") > 0.0f;
        add(windmill ? "best glide ratio, engine off" : "best glide ratio", "", a.get("GLIDE_RATIO"), ratio, 0.15f,
            why);
        if (a.get("GLIDE_KTS") > 0.0f) add("best glide speed", "kt", a.get("GLIDE_KTS"), speed, 0.10f, why);
        // The glide a pilot flies after an engine failure: at the published speed.
        if (windmill && a.get("GLIDE_KTS") > 0.0f && short_figures.empty()) {
            bool loads = true;
            why.clear();
            char label[80];
            std::snprintf(label, sizeof label, "glide ratio at %.0f kt, engine off",
                          static_cast<double>(a.get("GLIDE_KTS")));
            add(label, "", a.get("GLIDE_RATIO"), glide_at(a, a.get("GLIDE_KTS"), &loads, &why), 0.15f, why);
        }
    }
    if (a.get("SINK_MS") > 0.0f && short_figures.empty()) {
        why.clear();
        const sink_polar p = polar(a, &why);
        for (int k = 0; k < 5; ++k) {
            char label[64];
            std::snprintf(label, sizeof label, "sink at %.1f kt", static_cast<double>(p.speed_kts[k]));
            add(label, "m/s", no_figure, p.sink_ms[k], 0.0f, why);
        }
        add("minimum sink", "m/s", a.get("SINK_MS"), p.least_ms, 0.15f, why);
        if (a.get("SINK_KTS") > 0.0f) add("minimum-sink speed", "kt", a.get("SINK_KTS"), p.least_kts, 0.10f, why);
    }
    // The spiral from its slowest speed up, where it is the least stable.
    if (a.get("SPIRAL_S") > 0.0f && short_figures.empty()) {
        for (float factor : {1.3f, 1.6f, 2.0f}) {
            why.clear();
            char label[64];
            std::snprintf(label, sizeof label, "spiral's time to double at %.1f stall speeds",
                          static_cast<double>(factor));
            out->push_back({a.path, label, "s", a.get("SPIRAL_S"), spiral_doubling(a, factor, &why), 0.0f, why,
                            false, true});
        }
    }
    if (short_figures.empty()) {
        // The bounds of physics on its best glide, engines off.
        why.clear();
        float speed = no_figure;
        const glide_bounds g = card_best_glide_engines_off(a, &speed, &why);
        out->push_back({a.path, "glide, engines off: best ratio (its ceiling)", "", g.ceiling, g.lift_to_drag,
                        0.0f, why, true});
        out->push_back({a.path, "glide, engines off: best ratio's speed", "kt", no_figure, speed, 0.0f, why});
        out->push_back({a.path, "glide, engines off: drag / least induced drag", "", 1.0f, g.over_least_induced, 0.0f,
                        why, false, true});
        if (a.get("HOVER_OGE_M") > 0.0f && headless_rotorcraft()) {
            why.clear();
            const float m = hover_ceiling(a, &why);
            add("hover ceiling out of ground effect", "m", a.get("HOVER_OGE_M"), m, 0.15f, why);
        }
        if (a.get("TOUCHDOWN_KTS") > 0.0f && !powered()) {
            why.clear();
            add("touchdown speed", "kt", a.get("TOUCHDOWN_KTS"), touchdown(a, &why), 0.10f, why);
        }
        if (a.get("HOVER_IGE_M") > 0.0f && headless_rotorcraft()) {
            why.clear();
            const float m = hover_ceiling_in_ground_effect(a, &why);
            add("hover ceiling in ground effect", "m", a.get("HOVER_IGE_M"), m, 0.15f, why);
        }
    }
    return true;
}

std::string card_table(const std::vector<card_line> &lines)
{
    std::string t;
    char buf[400];
    std::string last;
    for (const card_line &l : lines) {
        if (l.aircraft != last) {
            last = l.aircraft;
            t += "\n" + l.aircraft + "\n";
            std::snprintf(buf, sizeof buf, "  %-48s %10s %10s %9s  %s\n", "figure", "published", "measured", "off",
                          "band");
            t += buf;
        }
        const std::string fig = l.figure + (l.unit.empty() ? "" : ", " + l.unit);
        // Figures under 10 (sinks, glide ratios) with two decimals, the others with one.
        const auto num = [](float v) {
            char n[32];
            std::snprintf(n, sizeof n, std::fabs(v) < 10.0f ? "%.2f" : "%.1f", static_cast<double>(v));
            return std::string(n);
        };
        if (!std::isfinite(l.published)) {
            std::snprintf(buf, sizeof buf, "  %-48s %10s %10s %9s  shown\n", fig.c_str(), "-",
                          std::isfinite(l.measured) ? num(l.measured).c_str() : "-", "-");
        } else if (std::isinf(l.measured) && l.least) {
            // A spiral that never grows: beyond any least, with no deviation to give.
            std::snprintf(buf, sizeof buf, "  %-48s %10s %10s %9s  within (at least)\n", fig.c_str(),
                          num(l.published).c_str(), "never", "-");
        } else if (std::isfinite(l.measured)) {
            const double off = 100.0 * (l.measured - l.published) / l.published;
            char band[32];
            if (l.limit) std::snprintf(band, sizeof band, "at most");
            else if (l.least) std::snprintf(band, sizeof band, "at least");
            else std::snprintf(band, sizeof band, "%.0f%%", 100.0 * l.band);
            std::snprintf(buf, sizeof buf, "  %-48s %10s %10s %8.0f%%  %s (%s)\n", fig.c_str(),
                          num(l.published).c_str(), num(l.measured).c_str(), off, l.within() ? "within" : "OUTSIDE",
                          band);
        } else {
            std::snprintf(buf, sizeof buf, "  %-48s %10s %10s %9s  OUTSIDE: %s\n", fig.c_str(),
                          num(l.published).c_str(), "-", "-", l.why.c_str());
        }
        t += buf;
    }
    return t;
}
