// Engine states of the user plane once a frame: starter, fuel source and running, mixture,
// temperatures, oil, fuel flow, and the batteries with their electrical loads and generators.
#include <algorithm>
#include <cmath>

#include "ENGINES.H"
#include "FLIGHT_MODEL.H"
#include "HL_PARTS.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "HL_CLOCK.H"
#include "HL_TYPES.H"

namespace {

// The battery the generators charge (the weakest, chosen once a second).
int charging_battery = 0;


// A tank's contents to the gram: a frame's burn is grams against tonnes aboard, which a float
// tank alone rounds by up to a quarter of it, one way at one frame rate and the other way at
// another. The record's tank holds the rounded figure; `exact` what it rounds, followed again
// from the record's figure whenever something else (loading, dumping, a transfer) has set it.
struct tank_ledger {
    float written = 0.0f;
    double exact = 0.0;
};
tank_ledger internal_tanks[ACF_TANKS], pylon_tanks[24];

void burn(float &tank, tank_ledger &l, float used)
{
    if (tank != l.written) l.exact = tank;
    l.exact = std::max(l.exact - used, 0.0);
    tank = l.written = static_cast<float>(l.exact);
}

// Draws this frame's fuel for engine e: 1 when it has a source. An external tank on a pylon
// goes first, then the internal tank the selector names.
int draw_fuel(int e)
{
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    const float used = f.ENGN_FF_[e] * clk.prd;
    int ext = -1;
    float most = 0.0f;
    for (int slot = 0; slot < 24; ++slot) {
        const wpn_struct &w = a.wpn[slot];
        if (w.type == 0 || !wpn_on_pylon(0, slot) || w.type != 23) continue;
        if (w.fuel_warhead_mass_now > most) {
            most = w.fuel_warhead_mass_now;
            ext = slot;
        }
    }
    if (ext >= 0) {
        wpn_struct &w = a.wpn[ext];
        burn(w.fuel_warhead_mass_now, pylon_tanks[ext], used);
        w.total_weapon_mass_now = w.total_weapon_mass_max - w.fuel_warhead_mass_max + w.fuel_warhead_mass_now;
        return 1;
    }
    int tank = -1;
    const int sel = set.fuel_tank_selector;
    if (sel >= 1 && sel <= 3) tank = sel - 1;
    else if (sel == 4) {
        tank = 0;
        if (f.m_fuel[1] > f.m_fuel[0]) tank = 1;
        if (f.m_fuel[2] > f.m_fuel[0] && f.m_fuel[2] > f.m_fuel[1]) tank = 2;
    }
    if (tank < 0 || f.m_fuel[tank] <= 0.0f) return 0;
    burn(f.m_fuel[tank], internal_tanks[tank], used);
    return 1;
}

bool running_possible(int e)
{
    const flt_struct &f = flt[0];
    const int kind = pln[0].engn_type[e];
    if (f.ENGN_ignition[e] == 0 || kind_failed(flt[0], FAIL_ENGINE_FIRST + e) ||
        kind_failed(flt[0], FAIL_SEIZURE_FIRST + e))
        return false;
    if (engn_type_is_recip(kind) && f.ENGN_crbice[e] > 0.5f) return false;
    if ((engn_type_is_turbo(kind) || engn_type_is_jet(kind)) && f.ENGN_N1_[e] < 1.0f) return false;
    if (engn_type_is_roc(kind) && f.ENGN_thro_use[e] < 0.01f) return false;
    return true;
}

// The mixture of a running piston engine: its power ratio, fuel factor and temperature drive.
void piston_mixture(int e, float *K, float *Tm)
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    const float s = f.ENGN_sigma[e];
    const float best = s - 0.3f, peak = s - 0.35f, lean = s - 0.5f;
    if (a.drive_by_wire_EQ) place_mixture(0, e, best);  // automatic leaning
    const float m = f.ENGN_mixt[e];
    const float D = m > best ? 0.1f * std::fabs(m - best) : 0.4f * std::fabs(m - best);
    f.ENGN_mixt_pow_rat[e] = fltlim(m > lean ? 1.0f - D : 0.0f, 0.0f, 1.0f);
    *K = fltlim(m > best ? 1.0f + 5.0f * D : 1.0f + D, 1.0f, 2.0f);
    const float q = a.throt_max_FWD > 0.0f ? std::sqrt(fltmax2(f.ENGN_thro_use[e] / a.throt_max_FWD, 0.0f)) : 0.0f;
    const float w = interp(0.0f, a.RSC_idlespeed_ENGN, 1.0f, a.RSC_redline_ENGN, q);
    const float G = m > peak ? -1.5f * std::fabs(m - peak) : -3.0f * std::fabs(m - peak);
    const float X = fltlim(m > lean ? q * (1.0f + G) : 0.0f, 0.0f, 2.0f);
    const float over = a.RSC_redline_ENGN > 0.0f ? (f.ENGN_tacrad[e] - w) / a.RSC_redline_ENGN : 0.0f;
    *Tm = over + X;
}

void turbine_temperature(int e, bool running)
{
    const int kind = pln[0].engn_type[e];
    flt_struct &f = flt[0];
    const float dt = clk.prd;
    const float t0 = 180.0f * f.ENGN_oil_temp[e] + con.lcl_T_cel;
    const float T1 = con.lcl_T_cel + t0 - 15.0f;
    const float k = kind == ENGN_TYPE_TURBOPROP_FIXED ? 8.0f : 10.0f;
    float T = T1;
    if (running) {
        const float H = fltlim(k / f.ENGN_N1_[e] * (680.0f - t0) + T1, 0.0f, 1360.0f);
        const float R = fltlim(680.0f - H, 0.0f, 680.0f);
        const float n = f.ENGN_N1_[e] / 100.0f, u = f.ENGN_thro_use[e];
        float Y = 245.0f * u + 85.0f - 100.0f * n * n;
        if (u > 0.9f) Y += 2300.0f * (u - 0.9f);
        T = H + fltlim(Y, 0.0f, R);
    }
    f.ENGN_ITT[e] = (T / 680.0f) * 6.0f * dt + (1.0f - 6.0f * dt) * f.ENGN_ITT[e];
    if (prg.is_corvelle && T / 680.0f > 1.0f) f.fail_stat[FAIL_ENGINE_FIRST + e] = FAIL_MODE_FAILED;
}

void battery_loads(int e)
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    f.ENGN_bat_amp[e] = 0.0f;
    if (!set.battery_on || f.ENGN_bat_volt[e] <= 0.0f) return;
    // A battery of no capacity takes no load: it has nothing to give.
    if (a.battery_rat <= 0.0f) return;
    float load = 0.001f;
    if (set.avionics_on) load += 0.001f;
    if (set.pitot_heat_on) load += 0.02f;
    if (set.anti_ice_auto_ignite) load += 0.05f;
    if (set.anti_ice_prop_heat) load += 0.05f;
    if (set.anti_ice_window_heat) load += 0.05f;
    if (set.inverter_on[e]) load += 0.005f;
    if (f.nav_lite) load += 0.005f;
    if (f.bea_lite) load += 0.005f;
    if (f.str_lite) load += 0.05f;
    if (f.lan_lite) load += 0.05f;
    if (f.tax_lite) load += 0.05f;
    if (set.starter_duration[e] > 0.01f) load += 0.75f;
    f.ENGN_bat_amp[e] -= load / (a.num_engines * a.battery_rat);
}

}  // namespace

void engine_states_reset()
{
    charging_battery = 0;
    for (tank_ledger &l : internal_tanks) l = tank_ledger();
    for (tank_ledger &l : pylon_tanks) l = tank_ledger();
}

namespace {

// Every engine of the user plane set up as a running start leaves it, burning fuel or not.
void engines_set_up(float throttle, bool burning)
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    set.fuel_tank_selector = 4;
    set.battery_on = set.avionics_on = 1;
    set.clutch_engage = 1;
    for (int e = 0; e < 8; ++e) {
        set.igniters_on[e] = set.generators_on[e] = set.inverter_on[e] = set.fuel_pump_on[e] = 1;
        set.idle_speed[e] = 1;
        set.starter_duration[e] = 0.0f;
        set.clutch_ratio[e] = 1.0f;
        // The engine-speed governor on where the aircraft has one, as the flight set-up leaves it.
        set.fadec_on[e] = equipment_working(0, e);
        place_throttle(0, e, throttle);
        f.ENGN_thro_use[e] = throttle;
        place_prop(0, e, a.RSC_redline_PROP);
        place_prop_mode(0, e, 1);
        place_mixture(0, e, burning ? 1.0f : 0.0f);
        f.ENGN_ignition[e] = burning ? 3 : 0;
        f.ENGN_burning_fuel[e] = burning ? 1 : 0;
        f.ENGN_burn_duration[e] = burning ? 100.0f : 0.0f;
        f.ENGN_N1_[e] = burning ? (a.engn_type[e] == ENGN_TYPE_JET_HIGH_BYPASS ? 20.0f : 50.0f) : 0.0f;
        f.ENGN_oil_quan[e] = 1.0f;
        f.ENGN_oil_temp[e] = 0.5f;
        f.ENGN_oil_lube_rat[e] = 1.0f;
        f.ENGN_bat_volt[e] = 1.0f;
        f.ENGN_mixt_pow_rat[e] = 1.0f;
        f.ENGN_sigma[e] = 1.0f;
        f.ENGN_crbice[e] = 0.0f;  // a fresh start carries no ice from the last flight
        // An engine that quits in flight leaves its propeller turning at a cruise speed: from
        // there it slows to where the air holds it against the engine's friction, or stops.
        const float turning = burning ? a.RSC_idlespeed_ENGN : fltmax2(a.RSC_idlespeed_ENGN, a.RSC_mingreen_ENGN);
        f.ENGN_tacrad[e] = turning;
        f.POINT_tacrad[e] = a.prop_gear_rat[e] != 0.0f ? turning / a.prop_gear_rat[e] : 0.0f;
        if (rotor_can_prerotate(e) || a.prop_type[e] == 6) f.POINT_tacrad[e] = 0.0f;
        place_blade_pitch(0, e, a.min_pitch[e]);
    }
}

}  // namespace

void engines_at_start(int running, float V)
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    for (int i = 0; i < 8; ++i) {
        set.igniters_on[i] = 1;
        set.idle_speed[i] = 1;
        set.fadec_on[i] = equipment_working(0, i);
        set.generators_on[i] = running || !set.generator_EQ;
        set.inverter_on[i] = running || !set.inverter_eq;
        set.fuel_pump_on[i] = running || !set.fuel_pump_EQ;
        const int declutched = !running && a.prop_clutch_EQ[i] && a.has_clutchswitch;
        set.clutch_engage = declutched ? 0 : 1;
        set.clutch_ratio[i] = declutched ? 0.0f : 1.0f;
        place_throttle(0, i, V > 1.0f ? 0.75f : 0.0f);
        place_prop(0, i, a.RSC_redline_PROP);
        place_mixture(0, i, !running && a.has_mixture ? 0.0f : 1.0f);
        f.ENGN_ignition[i] = running ? 3 : 0;
        f.ENGN_burning_fuel[i] = running;
        f.ENGN_burn_duration[i] = running ? 100.0f : 0.0f;
        place_prop_mode(0, i, 1);
        f.ENGN_N1_[i] = static_cast<float>(running) * (a.engn_type[i] == ENGN_TYPE_JET_HIGH_BYPASS ? 20.0f : 50.0f);
        f.ENGN_oil_quan[i] = 1.0f;
        f.ENGN_oil_temp[i] = running ? 0.5f : 0.0f;
        f.ENGN_bat_volt[i] = 1.0f;
        f.ENGN_mixt_pow_rat[i] = static_cast<float>(running);
        f.ENGN_sigma[i] = 1.0f;
        f.ENGN_oil_lube_rat[i] = 1.0f;
        const float root = std::sqrt(fltmax2(f.ENGN_thro_ref[i], 0.0f));
        const float ei = a.RSC_idlespeed_ENGN, er = a.RSC_redline_ENGN;
        const float pi = a.RSC_idlespeed_PROP, pr = a.RSC_redline_PROP;
        f.ENGN_tacrad[i] = static_cast<float>(running) * fltlim(ei + (er - ei) * root, fltmin2(ei, er), fltmax2(ei, er));
        f.POINT_tacrad[i] = static_cast<float>(running) * fltlim(pi + (pr - pi) * root, fltmin2(pi, pr), fltmax2(pi, pr));
        place_blade_pitch(0, i, V <= 1.0f ? a.min_pitch[i] : (a.min_pitch[i] + a.max_pitch[i]) / 2.0f);
        if (running) {
            if (a.props_linked) {
                f.ENGN_tacrad[i] = a.RSC_redline_ENGN;
                // A propeller without a gear ratio stands still rather than spin infinitely fast.
                f.POINT_tacrad[i] = a.prop_gear_rat[i] != 0.0f ? a.RSC_redline_PROP * a.prop_gear_rat[0] / a.prop_gear_rat[i]
                                                              : 0.0f;
            }
            if (rotor_can_prerotate(i) || a.prop_type[i] == 6) f.POINT_tacrad[i] = 0.0f;
        }
    }
    set.battery_on = running || !set.battery_EQ;
    set.avionics_on = running || !set.avionics_EQ;
}

void engines_running(float throttle) { engines_set_up(throttle, true); }

void engines_stopped() { engines_set_up(0.0f, false); }

void update_engine_states()
{
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    const float dt = clk.prd;
    if (a.num_engines <= 0) {
        f.ENGN_bat_volt[0] = 1.0f;
        return;
    }
    const int engines = a.num_engines > 8 ? 8 : a.num_engines;
    for (int e = 0; e < engines; ++e) {
        const int kind = a.engn_type[e];
        if (set.starter_duration[e] > 0.0f && f.ENGN_ignition[e] == 0) f.ENGN_ignition[e] = 3;
        set.starter_duration[e] = fltmax2(set.starter_duration[e] - dt, 0.0f);

        int fuel = 0;
        if (kind == ENGN_TYPE_ELECTRIC) fuel = 1;
        else if (f.ENGN_mixt[e] <= 0.025f || (kind_failed(flt[0], FAIL_FUEL_PUMP_FIRST + e) && !set.fuel_pump_on[e]))
            fuel = 0;
        else fuel = draw_fuel(e);

        const bool running = fuel && running_possible(e);
        f.ENGN_burning_fuel[e] = running ? 1 : 0;
        f.ENGN_burn_duration[e] = running ? f.ENGN_burn_duration[e] + dt : 0.0f;

        float K = 0.0f, Tm = 0.0f;
        if (!running) f.ENGN_mixt_pow_rat[e] = 0.0f;
        else if (engn_type_is_recip(kind)) piston_mixture(e, &K, &Tm);
        else f.ENGN_mixt_pow_rat[e] = 1.0f, K = 1.0f, Tm = 1.0f;

        if (engn_type_is_turbo(kind) || engn_type_is_jet(kind)) turbine_temperature(e, running);
        if (engn_type_is_recip(kind)) f.ENGN_ITT[e] = 0.9f * Tm * dt + (1.0f - dt) * f.ENGN_ITT[e];
        f.ENGN_EGT[e] = f.ENGN_ITT[e];

        const float h = 0.01f * dt;
        f.ENGN_oil_temp[e] =
            (0.3f * f.ENGN_EGT[e] + 0.4f * f.ENGN_burning_fuel[e] + 4.0f * (1.0f - f.ENGN_oil_lube_rat[e])) * h +
            (1.0f - h) * f.ENGN_oil_temp[e];
        const float hp = 0.5f * dt;
        if (kind_failed(flt[0], FAIL_OIL_FIRST + e)) {
            f.ENGN_oil_press[e] = (1.0f - hp) * f.ENGN_oil_press[e];
            f.ENGN_oil_lube_rat[e] = fltlim(f.ENGN_oil_lube_rat[e] - dt / 300.0f, 0.0f, 1.0f);
        } else {
            f.ENGN_oil_press[e] = fltlim(0.015f * f.ENGN_N1_[e], 0.0f, 0.75f) * hp + (1.0f - hp) * f.ENGN_oil_press[e];
            f.ENGN_oil_lube_rat[e] = 1.0f;
        }

        if (fuel) {
            float target = 0.0f;
            if (kind == ENGN_TYPE_TIP_ROCKETS) {  // one per blade
                target = engine_fuel_flow(rocket_thrust(e), e) * K * a.num_blades[e];
            } else if (engn_type_is_jet(kind) || kind == ENGN_TYPE_ROCKET) {
                target = engine_fuel_flow(f.POINT_thrust[e], e) * K;
            } else {
                target = engine_fuel_flow(f.ENGN_power[e], e) * K;
            }
            f.ENGN_FF_[e] = target * dt + (1.0f - dt) * f.ENGN_FF_[e];
        } else {
            f.ENGN_FF_[e] = 0.0f;
        }

        battery_loads(e);
    }

    float weakest = 1.0f;
    for (int e = 0; e < engines; ++e) weakest = fltmin2(weakest, f.ENGN_bat_volt[e]);
    if (clk.puff1 && weakest < 1.0f)
        for (int e = 0; e < engines; ++e)
            if (f.ENGN_bat_volt[e] == weakest) {
                charging_battery = e;
                break;
            }
    if (charging_battery >= engines) charging_battery = 0;

    // Every generator's current reaches the charging battery before any battery is integrated,
    // whichever engine carries the generator.
    for (int s = 0; s < engines; ++s) {
        f.ENGN_gen_amp[s] = 0.0f;
        if (set.generators_on[s] && f.ENGN_N1_[s] > 1.0f && !kind_failed(flt[0], FAIL_GENERATOR_FIRST + s))
            f.ENGN_gen_amp[s] = fltlim(10.0f * (1.0f - weakest), 0.0f, 0.5f);
        f.ENGN_bat_amp[charging_battery] += f.ENGN_gen_amp[s];
    }
    for (int s = 0; s < engines; ++s)
        f.ENGN_bat_volt[s] = fltlim(f.ENGN_bat_volt[s] + f.ENGN_bat_amp[s] * dt / 180.0f, 0.0f, 1.0f);
}
