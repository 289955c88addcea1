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

const int SLOTS = 174;
const int FAILED = 6;

// Slots of an engine the aircraft does not have are never evaluated.
bool missing_engine_slot(int s, int engines)
{
    static const int groups[8] = {50, 58, 66, 74, 98, 106, 114, 130};
    for (int start : groups)
        if (s >= start && s < start + 8) return s - start >= engines;
    return false;
}

// Failures that bring up the failure page of the engine display.
bool shows_failure_page(int s)
{
    return (s >= 17 && s <= 22) || s == 26 || s == 27 || (s >= 30 && s <= 34) || s == 42 || (s >= 45 && s <= 48) ||
           (s >= 50 && s <= 65) || (s >= 74 && s <= 81) || (s >= 98 && s <= 105);
}

bool fails_now(int s)
{
    const flt_struct &f = flt[0];
    const float v = f.fail_tm_v[s];
    switch (f.fail_stat[s]) {
    // About one failure per 3600 x mean-time seconds: 1/60, 1/60 and 1/mean-time.
    case 0:
        return 60.0f * kv_rand_unit() <= 1.0f && 60.0f * kv_rand_unit() <= 1.0f &&
               mean_time_between_failure_hrs * kv_rand_unit() <= 1.0f;
    case 1: return 60.0f * v * kv_rand_unit() < 1.0f;
    case 2: return v < 0.0f;
    case 3: return v < f.V_ind_kts;
    case 4: return v < f.h;
    case 5: return fail_now != 0;
    default: return false;
    }
}

}  // namespace

void pack_failures(int p)
{
    if (p < 0 || p >= PLANE_SLOTS) return;
    flt_struct &f = flt[p];
    for (int w = 0; w < 8; ++w) {
        unsigned bits = 0;
        for (int b = 0; b < 32; ++b) {
            const int s = 32 * w + b;
            if (s < SLOTS && f.fail_stat[s] == FAILED) bits |= 1u << b;
        }
        f.comp_fail_stat[w] = static_cast<int>(bits);
    }
}

void failure_modes()
{
    flt_struct &f = flt[0];
    for (int s = 0; s < SLOTS; ++s)
        if (f.fail_stat[s] == 2) f.fail_tm_v[s] -= clk.prd / 60.0f;
    if (!clk.puff1) return;
    const int engines = pln[0].num_engines;
    for (int s = 0; s < SLOTS; ++s) {
        if (missing_engine_slot(s, engines)) continue;
        if (s >= 138 && !fail_now) continue;  // airframe parts fail only on demand
        if (!fails_now(s)) continue;
        f.fail_stat[s] = FAILED;
        if (shows_failure_page(s)) set.ECAM_mode = 4;
    }
    fail_now = 0;
    pack_failures(0);
}
