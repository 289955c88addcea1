// Failure modes of the user plane: the timers every frame, the modes once a second and the
// failed slots packed into bit words for the network, the data output and plug-ins.
#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "HL_CLOCK.H"

// The preference's default: a flight that never reads the preferences (a headless run) is not
// failing a slot every few seconds.
float mean_time_between_failure_hrs = 250.0f;
int fail_now = 0;

namespace {

bool in_engine_group(int s, int first) { return s >= first && s < first + FAIL_ENGINE_GROUP_SIZE; }

// Slots of an engine the aircraft does not have are never evaluated.
bool missing_engine_slot(int s, int engines)
{
    static const int groups[] = {FAIL_ENGINE_FIRST,   FAIL_SEIZURE_FIRST,   FAIL_CLUTCH_FIRST,    FAIL_REVERSER_FIRST,
                                 FAIL_OIL_FIRST,      FAIL_FUEL_PUMP_FIRST, FAIL_GENERATOR_FIRST, FAIL_FADEC_FIRST};
    for (int start : groups)
        if (in_engine_group(s, start)) return s - start >= engines;
    return false;
}

// Failures that bring up the failure page of the engine display.
bool shows_failure_page(int s)
{
    return (s >= FAIL_AILERON_JAMMED_RIGHT && s <= FAIL_RUDDER_JAMMED_LEFT) || s == FAIL_LEFT_FLAPS ||
           s == FAIL_RIGHT_FLAPS || (s >= FAIL_SLATS && s <= FAIL_GEAR_FIRST + 2) || s == FAIL_ANTI_ICE ||
           (s >= FAIL_HYDRAULICS && s <= FAIL_PROPELLER) || in_engine_group(s, FAIL_ENGINE_FIRST) ||
           in_engine_group(s, FAIL_SEIZURE_FIRST) || in_engine_group(s, FAIL_REVERSER_FIRST) ||
           in_engine_group(s, FAIL_OIL_FIRST);
}

bool fails_now(int s)
{
    const flt_struct &f = flt[0];
    const float v = f.fail_tm_v[s];
    switch (f.fail_stat[s]) {
    // About one failure per 3600 x mean-time seconds: 1/60, 1/60 and 1/mean-time.
    case FAIL_MODE_RANDOM:
        return 60.0f * kv_rand_unit() <= 1.0f && 60.0f * kv_rand_unit() <= 1.0f &&
               mean_time_between_failure_hrs * kv_rand_unit() <= 1.0f;
    case FAIL_MODE_MEAN_TIME: return 60.0f * v * kv_rand_unit() < 1.0f;
    case FAIL_MODE_TIMER: return v < 0.0f;
    case FAIL_MODE_ABOVE_SPEED: return v < f.V_ind_kts;
    case FAIL_MODE_ABOVE_ALTITUDE: return v < f.h;
    case FAIL_MODE_FAIL_KEY: return fail_now != 0;
    default: return false;
    }
}

}  // namespace

void pack_failures(int p)
{
    if (p < 0 || p >= PLANE_SLOTS) return;
    flt_struct &f = flt[p];
    for (int w = 0; w < FAIL_PACKED_WORDS; ++w) {
        unsigned bits = 0;
        for (int b = 0; b < 32; ++b) {
            const int s = 32 * w + b;
            if (s < FAIL_KINDS && kind_failed(f, s)) bits |= 1u << b;
        }
        f.comp_fail_stat[w] = static_cast<int>(bits);
    }
}

void failure_modes()
{
    flt_struct &f = flt[0];
    for (int s = 0; s < FAIL_KINDS; ++s)
        if (f.fail_stat[s] == FAIL_MODE_TIMER) f.fail_tm_v[s] -= clk.prd / 60.0f;
    if (!clk.puff1) return;
    const int engines = pln[0].num_engines;
    for (int s = 0; s < FAIL_KINDS; ++s) {
        if (missing_engine_slot(s, engines)) continue;
        if (s >= FAIL_PART_FIRST && !fail_now) continue;  // airframe parts fail only on demand
        if (!fails_now(s)) continue;
        f.fail_stat[s] = FAIL_MODE_FAILED;
        if (shows_failure_page(s)) set.ECAM_mode = 4;
    }
    fail_now = 0;
    pack_failures(0);
}
