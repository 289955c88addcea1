// The weapons' sub-step with 2,000 projectiles in flight over a level region (guns and rocket
// rounds, some still burning), with the heap allocations of the timed loop counted.
//   build/benchmarks/weapons_bench
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "bench_allocations.H"
#include "flat_terrain.H"
#include "unattended_alerts.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"

namespace {

// Builds n projectiles from zero_bro, so fields not set here keep its values. Every fourth is type
// 4 with a burn, the rest type 3 without: 2,000 gives 500 and 1,500.
std::vector<vec_bro_struct> volley(int n)
{
    std::vector<vec_bro_struct> list(size_t(n), zero_bro);
    for (int k = 0; k < n; ++k) {
        vec_bro_struct &b = list[size_t(k)];
        b.type = k % 4 == 0 ? 4 : 3;
        b.S = b.type == 4 ? 0.004f : 3e-4f;
        b.mass = b.type == 4 ? 10.0f : 0.1f;
        if (b.type == 4) b.burn_duration[0] = 1.0f, b.burn_thrust[0] = 6000.0f;
        // Close to unit length: 0.1² + 0.995² is about 1.0.
        b.ratx = 0.0f, b.raty = 0.1f, b.ratz = -0.995f;
        b.vx = 5.0f, b.vy = 50.0f, b.vz = -800.0f;
        // Spaced out by k: over 2,000, x runs from -10000 to 9990 and z from 15000 down to 5005.
        b.x = -10000.0f + 10.0f * float(k), b.y = 3000.0f, b.z = 15000.0f - 5.0f * float(k);
    }
    return list;
}

// The library may call this several times with different iteration counts, so each call sets up
// its globals afresh.
void BM_UpdateWeapons2000Projectiles(benchmark::State &state)
{
    VEZEZU_set_constants();
    std::memset(&pln[0], 0, sizeof pln[0]);
    std::memset(&flt[0], 0, sizeof flt[0]);
    std::memset(&set, 0, sizeof set);
    set.draw_aircrafts = 1;
    fm_services = {};
    con.lcl_sig = 1.0f;
    flat_terrain(0.0f);
    clk.prd = 1.0f / 120.0f;
    inp.fire_key_is_down = 0;
    const std::vector<vec_bro_struct> start = volley(2000);
    // A copy, so that start stays unchanged for the resets below.
    vec_bro = start;
    long allocated = 0;
    int steps = 0;
    for (auto _ : state) {
        // Four seconds of flight, then the volley again from where it started.
        if (++steps == 480) {
            state.PauseTiming();
            // Overwrites the elements in place without resizing, so vec_bro must still hold at
            // least 2,000.
            std::memcpy(vec_bro.data(), start.data(), start.size() * sizeof start[0]);
            steps = 0;
            state.ResumeTiming();
        }
        // Read after any reset, so only what update_weapons allocates is counted.
        const long before = allocations;
        update_weapons();
        allocated += allocations - before;
    }
    // Counted once after the loop, so it reflects wherever in the 480-step cycle the run stopped.
    int live = 0;
    for (const vec_bro_struct &b : vec_bro) live += b.type != 0;
    state.counters["in_flight"] = live;
    state.counters["allocs_per_step"] = benchmark::Counter(double(allocated) / double(state.iterations()));
    vec_bro.clear();
}
BENCHMARK(BM_UpdateWeapons2000Projectiles)->Unit(benchmark::kMicrosecond);

}  // namespace

KESTOVAR_BENCHMARK_MAIN()
