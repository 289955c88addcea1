// One frame of the per-plane cycle for nine traffic slots (slots 9 down to 1) carrying the
// shipped aircraft: even slots cruising, odd slots flying the circuit and approach to a runway
// at the region's centre, over a flat region. Heap allocations inside the timed frames are
// counted and reported per frame (they must be 0).
//   build/benchmarks/plane_cycle_bench
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "IN_LINE.H"
#include "SHELL.H"
#include "bench_allocations.H"
#include "bench_install.H"
#include "flat_terrain.H"
#include "runway_fixture.H"
#include "unattended_alerts.H"
#include "HL_CLOCK.H"
#include "IO_UTILS.H"

namespace {

const char *const kAircraft[] = {
    "Aircraft:General Aviation:Trainer:Trainer.acf",    "Aircraft:Heavy Metal:KC-10:KC-10.acf",
    "Aircraft:General Aviation:Columbia 400-Turbo-HITS:Columbia 400.acf",
    "Aircraft:Heavy Metal:B747-400 United:United-Air.acf", "Aircraft:Gliders:Glider:Glider.acf",
    "Aircraft:Heavy Metal:B-52G NASA:B-52G NASA.acf",     "Aircraft:Helicopters:Helicopter:Helicopter.acf",
    "Aircraft:General Aviation:Trainer:Trainer.acf",    "Aircraft:Heavy Metal:KC-10:KC-10.acf",
};

void nine_traffic_slots()
{
    static bool done = false;
    if (done) return;
    done = true;
    bench_install();
    for (int p = 1; p < PLANE_SLOTS; ++p) {
        C_plus_C(app_path, kAircraft[p - 1], pln[p].path);
        load_plane(p);
    }
    flat_terrain(0.0f);
    vec_apt.clear();
    vec_apt_struct a{};
    a.type = 1;
    a.rwy.push_back(test_runway("09", 1.0f, 1.5f, 90.0f, 3000.0f));
    vec_apt.push_back(a);
    msc.ai_apt_wrl_use = msc.ai_rwy_wrl_use = 0, msc.ai_directn_use = 1;
    set.draw_aircrafts = PLANE_SLOTS;
    fm_services.init_plane_slot = init_plane_slot;
    std::memset(&flt[0], 0, sizeof flt[0]);
    flt[0].onground_all = flt[0].onground_any = 1;
    flt[0].cos_psi = 1.0f;
    kv_srand(3);
    clk.prd = 1.0f / 60.0f;
    // Each slot placed by its own re-creation, then flown a minute to settle into its mode.
    for (int p = 1; p < PLANE_SLOTS; ++p) flt[p].x = flt[p].z = 9.9e9f;
    for (int k = 0; k < 3600; ++k)
        for (int p = 9; p >= 1; --p) plane_cycle(p, plane_inputs(), clk.prd);
}

void BM_PlaneCycleNineTraffic(benchmark::State &state)
{
    nine_traffic_slots();
    long frames = 0, allocated = 0;
    for (auto _ : state) {
        const long before = allocations.load(std::memory_order_relaxed);
        for (int p = 9; p >= 1; --p) plane_cycle(p, plane_inputs(), clk.prd);
        allocated += allocations.load(std::memory_order_relaxed) - before;
        benchmark::DoNotOptimize(flt[1].x);
        ++frames;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocated) / (frames ? frames : 1));
    if (allocated) state.SkipWithError("the frame allocated on the heap");
    state.SetLabel("nine slots a frame");
}
BENCHMARK(BM_PlaneCycleNineTraffic)->Unit(benchmark::kMicrosecond);

}  // namespace

KESTOVAR_BENCHMARK_MAIN()
