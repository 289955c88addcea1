// The tool's stall speed: the slowest steady flight the model trims, not the loaded aircraft's
// rough estimate (a lift coefficient of 2 over the wings and tails at the maximum mass), which
// lies well under the stall of a swept wing and left the airliners' default start untrimmed.
#include "FLY_START.H"

#include <functional>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"

namespace {

// The run's start at `ias_msc` as the headless flight sets it up, the engines settled at their
// levers and that speed, trimmed.
bool trims(const headless_run &run, float ias_msc)
{
    const auto start = [&] { headless_start(run.height_m, run.heading, ias_msc, run.seed); };
    start();
    if (run.engines_running) engines_running(0.0f);
    else if (pln[0].num_engines > 0) engines_stopped();
    for (const headless_event &e : run.events)
        if (e.t <= 0.5f / 60.0f && e.what >= HL_THRO) headless_set(e);
    headless_holds_off();
    if (pln[0].num_engines > 0) headless_settle(start, ias_msc, 20);
    return headless_trim_result(ias_msc) == HL_DONE;
}

}  // namespace

float slowest_steady_msc(const headless_run &run)
{
    const float est = pln[0].est_Vs_msc;
    if (headless_rotorcraft() || !(est > 0.0f)) return 0.0f;
    headless_weather(run.isa_dt, 0.0f, 0.0f);
    // Up from the estimate till a speed trims, then halved between it and the last that did not.
    float slow = 0.5f * est, fast = est;
    while (!trims(run, fast)) {
        if (fast >= 5.0f * est) return 0.0f;
        slow = fast, fast *= 1.25f;
    }
    while (trims(run, slow) && slow > 0.05f * est) fast = slow, slow *= 0.5f;
    while (fast - slow > 0.005f * fast) {
        const float mid = 0.5f * (slow + fast);
        (trims(run, mid) ? fast : slow) = mid;
    }
    return fast;
}

void air_start_collective(headless_run *run)
{
    if (run->parked || !headless_rotorcraft()) return;
    for (const headless_event &e : run->events)
        if (e.t <= 0.5f / 60.0f && e.what == HL_COLL) return;
    run->events.insert(run->events.begin(), {0.0f, HL_COLL, 0.5f});
}
