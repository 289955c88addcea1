// The user plane's annunciator panel (master caution and the fourteen system lights, their
// test and acknowledgement) and its two gyro systems, vacuum and electric: spin-up and
// spin-down, lag and tumble, with guards that stop the program before a non-finite or
// out-of-range attitude reaches the instruments.
#include <cmath>

#include "FLIGHT_MODEL.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_MATH_FUN.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "SYSTEMS.H"
#include "HL_CLOCK.H"

namespace {

// Each frame, annunciators() rebuilds the panel lights from the aircraft state and gyros() moves
// two sets of attitude and heading readings toward the true attitude. The two share nothing but
// the record below, which carries gyro start errors and autopilot edge detection between calls.
// Lights are cleared, derived, then folded into one fault condition that drives the next call's
// master caution. Gyro data runs from supply to spin to a correction, which is checked before it
// is applied, and the result is checked again.
struct kept_state {
    float pitch_error[2] = {};  // start errors of the two systems, degrees
    float roll_error[2] = {};
    int autopilot_was_active = 0;
    float disconnect_light_until = -9999.9f;
};
kept_state kept;


// Tank sum over capacity, held to 0..1. A zero capacity would divide by zero, so it returns 0.5,
// above both fuel thresholds used below.
float fuel_ratio()
{
    const float cap = pln[0].m_fuel_tot;
    if (!(cap != 0.0f)) return 0.5f;
    const flt_struct &f = flt[0];
    return fltlim((f.m_fuel[0] + f.m_fuel[1] + f.m_fuel[2]) / cap, 0.0f, 1.0f);
}

// With no service installed, the bus counts as fully powered and the generator as running.
float bus_ratio() { return fm_services.bus_power_ratio ? fm_services.bus_power_ratio() : 1.0f; }
int generator_running() { return fm_services.generator_on ? fm_services.generator_on() : 1; }

// A start error within 10 degrees of level is pushed out to 10.
float start_error(float span)
{
    // A draw giving -3 becomes -10, exactly 0 becomes 10, and 25 stays, so a tumbled gyro is
    // visibly off level.
    const float e = kv_rand_unit(span) - span / 2.0f;
    if (e > -10.0f && e < 10.0f) return e < 0.0f ? -10.0f : 10.0f;
    return e;
}

void fatal(const char *l1, const char *l2) { report_alert(0, l1, l2, "", "", ALERT_FATAL); }

void guard_corrections(int i, float p, float dt, float dr, float dh)
{
    // NaN is tested first because it compares false with every bound and would slip through the
    // range checks.
    if (check_nan(static_cast<float>(i))) fatal("NAN!", "gyro_sys");
    if (check_nan(p)) fatal("NAN!", "spin_pwr");
    if (check_nan(dt)) fatal("NAN!", "delthe");
    if (check_nan(dr)) fatal("NAN!", "delphi");
    if (check_nan(dh)) fatal("NAN!", "delpsi");
    if (i < 0 || i > 1) fatal("out of range index!", "");
    if (p < 0.0f || p > 1.0f) fatal("out of range spin_pwr!", "");
    if (dt < -180.0f || dt > 180.0f) fatal("out of range delthe!", "");
    if (dr < -180.0f || dr > 180.0f) fatal("out of range delphi!", "");
    if (dh < -180.0f || dh > 180.0f) fatal("out of range delpsi!", "");
}

void guard_attitude(int i)
{
    if (check_nan(nav.the[i])) fatal("NAN!", "nav.the          [gyro_sys]");
    if (check_nan(nav.phi[i])) fatal("NAN!", "nav.phi          [gyro_sys]");
    if (check_nan(nav.psi_mag[i])) fatal("NAN!", "nav.psi_mag      [gyro_sys]");
    if (nav.the[i] < -180.0f || nav.the[i] > 180.0f) fatal("out of range nav.the    [gyro_sys]!", "");
    if (nav.phi[i] < -180.0f || nav.phi[i] > 180.0f) fatal("out of range nav.phi    [gyro_sys]!", "");
    if (nav.psi_mag[i] < 0.0f || nav.psi_mag[i] > 360.0f) fatal("out of range nav.psi_mag[gyro_sys]!", "");
}

}  // namespace

void annunciators()
{
    const flt_struct &f = flt[0];
    const pln_struct &a = pln[0];
    const int active = autopilot_active();
    // Only the change from active to inactive starts the three-second light.
    if (kept.autopilot_was_active && !active) kept.disconnect_light_until = clk.elapsed_time + 3.0f;
    kept.autopilot_was_active = active;

    set.master_caution = set.master_accept = set.autopilot_disconnect = set.low_vacuum = set.low_voltage = 0;
    set.fuel_quantity = set.hydraulic_pressure = set.fuel_pressure = set.oil_pressure = set.oil_temperature = 0;
    set.inverter = set.generator = set.chip_detect = set.engine_fire = set.auto_ignition = 0;

    // The limit of eight keeps the per-engine loops and bits 0 to 7 in bounds.
    const int engines = intlim(a.num_engines, 0, 8);
    for (int e = 0; e < engines; ++e)
        if (f.ENGN_gen_amp[e] == 0.0f) set.low_voltage = 1;
    // The timeout was set by an earlier call, so the caution follows a new fault one call later.
    const bool caution_time = msc.totl_time < set.master_caution_timeout;
    // Flashing at 1.25 Hz.
    if (caution_time && set.master_caution_on && intround(clk.elapsed_time * 2.5f) % 2 != 0) set.master_caution = 1;
    if (caution_time && set.master_accept_on) set.master_accept = 1;
    if (clk.elapsed_time < kept.disconnect_light_until) set.autopilot_disconnect = 1;
    if (f.vacuum < 0.5f) set.low_vacuum = 1;
    const float fuel = fuel_ratio();
    if (fuel < 0.1f) set.fuel_quantity = 1;
    if (hydraulic_pressure_ratio < 0.75f) set.hydraulic_pressure = 1;

    for (int e = 0; e < engines; ++e) {
        // One bit per engine: engine 2 sets 4, so one light value can name several engines.
        const int bit = 1 << e;
        const float speed = engine_speed_ratio(e);
        if ((!set.fuel_pump_on[e] && speed < 0.1f) || fuel < 0.01f) set.fuel_pressure |= bit;
        if (kind_failed(flt[0], FAIL_OIL_FIRST + e) || f.ENGN_oil_press[e] < 0.4f) set.oil_pressure |= bit;
        if (kind_failed(flt[0], FAIL_OIL_FIRST + e)) set.oil_temperature |= bit;
        if (!set.inverter_on[e] || speed < 0.1f) set.inverter |= bit;
        if (kind_failed(flt[0], FAIL_GENERATOR_FIRST + e) || !set.generators_on[e] || speed < 0.1f) set.generator |= bit;
        if (kind_failed(flt[0], FAIL_ENGINE_FIRST + e)) set.chip_detect |= bit;
        // Needs mixture above 0.5 as well, so cutting the mixture puts this light out while
        // chip_detect stays lit.
        if (kind_failed(flt[0], FAIL_ENGINE_FIRST + e) && f.ENGN_mixt[e] > 0.5f) set.engine_fire |= bit;
        if (f.ENGN_N1_[e] < 10.0f && engn_type_is_turbo(a.engn_type[e])) set.auto_ignition |= bit;
    }

    // The caution keeps flashing while a fault lasts, and re-arms when none is left.
    const bool fault = set.autopilot_disconnect || set.low_vacuum || set.low_voltage || set.fuel_quantity ||
                       set.hydraulic_pressure || set.fuel_pressure || set.oil_pressure || set.oil_temperature ||
                       set.inverter || set.generator || set.chip_detect || set.engine_fire;
    // Auto-ignition is left out of the fault test, so it lights without raising the caution.
    if (fault) {
        set.master_caution_timeout = msc.totl_time + 0.1f;
    } else {
        // Re-arming waits until no fault is left; a flag cleared during one fault stays cleared
        // even if a second appears.
        set.master_caution_on = 1;
        set.master_accept_on = 1;
    }

    // Runs last so that the test overrides every light without counting as a fault. 511 sets bits
    // 0 to 8, covering all eight engine bits.
    if (clk.elapsed_time < set.annunciator_test_timeout) {
        int *lights[15] = {&set.master_caution, &set.master_accept, &set.autopilot_disconnect, &set.low_vacuum,
                           &set.low_voltage,    &set.fuel_quantity, &set.hydraulic_pressure,   &set.fuel_pressure,
                           &set.oil_pressure,   &set.oil_temperature, &set.inverter,           &set.generator,
                           &set.chip_detect,    &set.engine_fire,   &set.auto_ignition};
        for (int *l : lights) *l = 511;
    }
}

void gyros()
{
    const flt_struct &f = flt[0];
    // Errors are drawn only in the first moments after initialisation, then stay fixed.
    if (msc.init_time < 2.0f * clk.prd) {
        for (int i = 0; i < 2; ++i) kept.pitch_error[i] = start_error(80.0f);
        for (int i = 0; i < 2; ++i) kept.roll_error[i] = start_error(40.0f);
    }
    nav.gyro_force[0] = f.vacuum;
    nav.gyro_force[1] = bus_ratio();
    for (int i = 0; i < 2; ++i) {
        // Spins up over about a minute, runs down within seconds of the supply dropping.
        const float k = nav.gyro_force[i] <= nav.gyro_spin[i] ? clk.prd / 60.0f : clk.prd / 5.0f;
        // First-order lag: the time constant is 60 s while supply is at or below spin and 5 s
        // while above it. With a 0.02 s frame, spin 0 and supply 1 give 0.004.
        nav.gyro_spin[i] = (1.0f - k) * nav.gyro_spin[i] + k * nav.gyro_force[i];
        // Full authority is reached at a spin of one third; 0.12 gives 0.6.
        const float p = fltlim(std::sqrt(3.0f * nav.gyro_spin[i]), 0.0f, 1.0f);
        // A slowing gyro lags; a stopped one drifts to its start error (tumbles).
        const float dt = fltwrap((kept.pitch_error[i] * (1.0f - p) + f.the - nav.the[i]) * p, -180.0f, 180.0f);
        // At p = 1 the start error vanishes and the whole gap closes. With p = 0.6, error 20 and
        // gyro equal to phi, the correction is 20 * 0.4 * 0.6 = 4.8 degrees.
        const float dr = fltwrap((kept.roll_error[i] * (1.0f - p) + f.phi - nav.phi[i]) * p, -180.0f, 180.0f);
        // Wrapping takes the short way round: heading 10 against gyro 350 gives +20 at p = 1, not
        // -340.
        const float dh = fltwrap((f.psi_mag - nav.psi_mag[i]) * p, -180.0f, 180.0f);
        guard_corrections(i, p, dt, dr, dh);
        // A failure freezes the last attitude. Only system 1 also depends on the generator, and
        // its heading does not.
        if (!kind_failed(flt[0], FAIL_ATTITUDE_GYRO) && (i == 0 || generator_running())) {
            nav.the[i] = fltwrap(nav.the[i] + dt, -180.0f, 180.0f);
            nav.phi[i] = fltwrap(nav.phi[i] + dr, -180.0f, 180.0f);
        }
        if (!kind_failed(flt[0], FAIL_HEADING_GYRO)) nav.psi_mag[i] = fltwrap(nav.psi_mag[i] + dh, 0.0f, 360.0f);
        guard_attitude(i);
        // Limited after the guard, which accepts the full wrapped range; only pitch is stopped, at
        // 55 degrees.
        nav.the[i] = fltlim(nav.the[i], -55.0f, 55.0f);
    }
}

// Also zeroes the start errors, which stay zero until gyros() next draws them.
void annunciators_reset() { kept = kept_state{}; }
