// One frame of the user plane's physics (both half-frame sub-steps of user_plane_integrate)
// for the shipped glider and for an aircraft of 200 wing elements (one element's forces are
// timed in elements_bench). Heap allocations inside the timed frames are counted by a replaced operator new
// and reported per frame (they must be 0).
//   build/benchmarks/plane_integrate_bench
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "bench_aircraft.H"
#include "ACF_BUILD.H"
#include "FLIGHT_MODEL.H"
#include "HL_BITMAP.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "HL_WINDOWS.H"
#include "IO_ACF.H"
#include "bench_install.H"

#include "bench_allocations.H"
#include "unattended_alerts.H"
#include "HL_CLOCK.H"
#include "IO_UTILS.H"

namespace {

void installation()
{
    static bool done = false;
    if (done) return;
    done = true;
    bench_install();
}

void load_glider()
{
    installation();
    C_plus_C(app_path, "Aircraft:Gliders:Glider:Glider.acf", pln[0].path);
    load_plane(0);
}

// Twenty wing-type parts of ten elements each, a fuselage-less test airframe with gear.
void load_200_elements()
{
    installation();
    // Written and read below a folder of its own, which stands for the installation meanwhile.
    static char folder[] = "/tmp/kestovar-integrate-XXXXXX";
    static const char *dir = mkdtemp(folder);
    if (!dir) return;
    C_to_C((std::string(dir) + "/").c_str(), app_path);
    C_plus_C(app_path, "Aircraft:", acf_path);
    const std::string path = std::string(app_path) + "elements200.acf";
    if (!save_200_element_aircraft(0, path.c_str()))
        std::fprintf(stderr, "the 200-element aircraft was not written to %s\n", path.c_str());
    app_id = APP_VANTREL;
    C_to_C(path.c_str(), pln[0].path);
    if (!load_plane(0)) std::fprintf(stderr, "the 200-element aircraft did not load\n");
}

// Frames of the loaded slot 0 from a glide start; the start is restored out of the timing
// every few thousand frames so the flight stays in the air.
void frames(benchmark::State &state)
{
    const float ias = 1.3f * pln[0].est_Vs_msc;
    headless_start(1000.0f, 0.0f, ias, 1);
    headless_trim(ias);
    static flt_struct start;
    std::memcpy(&start, &flt[0], sizeof start);
    clk.prd = 1.0f / 60.0f;
    long frames_run = 0, allocated = 0;
    for (auto _ : state) {
        if (frames_run % 3000 == 0) {
            state.PauseTiming();
            std::memcpy(&flt[0], &start, sizeof start);
            state.ResumeTiming();
        }
        const long before = allocations.load(std::memory_order_relaxed);
        user_plane_integrate(0);
        allocated += allocations.load(std::memory_order_relaxed) - before;
        ++frames_run;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocated) / frames_run);
    state.counters["real_time_x"] =
        benchmark::Counter(static_cast<double>(frames_run) / 60.0, benchmark::Counter::kIsRate);
    if (allocated) state.SkipWithError("the frame allocated on the heap");
}

void BM_GliderFrame(benchmark::State &state)
{
    load_glider();
    frames(state);
}
BENCHMARK(BM_GliderFrame);

void BM_TwoHundredElementFrame(benchmark::State &state)
{
    load_200_elements();
    frames(state);
}
BENCHMARK(BM_TwoHundredElementFrame);

}  // namespace

KESTOVAR_BENCHMARK_MAIN()
