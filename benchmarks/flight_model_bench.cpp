// The aircraft build-up after the file is read (units, wing layout, discs, masses and body
// areas, downwash, centroid, starting loads) for an aircraft of 200 wing elements, and the
// whole load of a traffic slot beside it.
//   build/benchmarks/flight_model_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ACF_BUILD.H"
#include "bench_aircraft.H"
#include "FLIGHT_MODEL.H"
#include "HL_BITMAP.H"
#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "Hl_MNW.H"
#include "IO_ACF.H"
#include "HL_TYPES_SET.H"
#include "unattended_alerts.H"
#include "HL_SCRATCH.H"
#include "IO_UTILS.H"

namespace {

pln_struct *as_read;  // the record as the file reader leaves it
std::string aircraft_path;

// Twenty wing-type parts of ten elements each, a fuselage, an engine and gear.
void make_aircraft()
{
    VEZEZU_set_constants();
    alignas(16) static unsigned char scratch[SCRATCH_BYTES];
    scratch_array = scratch;
    static char folder[] = "/tmp/kestovar-bench-XXXXXX";
    const char *dir = mkdtemp(folder);
    C_to_C((std::string(dir) + "/").c_str(), app_path);
    C_plus_C(app_path, "Aircraft:", acf_path);
    C_to_C((std::string(KESTOVAR_INSTALL_DIR) + "/Airfoils:").c_str(), afl_path);
    aircraft_path = std::string(app_path) + "bench.acf";
    save_200_element_aircraft(1, aircraft_path.c_str());
    app_id = APP_VANTREL;
    C_to_C(aircraft_path.c_str(), pln[1].path);
    // The build-up alone is timed from the record as the reader leaves it; whole_traffic_load
    // times the load the program makes (load_plane), reading and building up together.
    IO_acf(0, 1, 0);
    as_read = static_cast<pln_struct *>(std::malloc(sizeof(pln_struct)));
    std::memcpy(as_read, &pln[1], sizeof(pln_struct));
}

void build_up(benchmark::State &state)
{
    if (!as_read) make_aircraft();
    vantrel_out = nullptr;
    int elements = 0;
    for (int part = 8; part < 44; ++part)
        if (as_read->part_eq[part]) elements += as_read->els[part];
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(&pln[1], as_read, sizeof(pln_struct));
        state.ResumeTiming();
        acf_build_up(1);
        benchmark::DoNotOptimize(pln[1].Jxx_unitmass);
    }
    state.counters["elements"] = elements;
}
BENCHMARK(build_up)->Unit(benchmark::kMicrosecond);

void whole_traffic_load(benchmark::State &state)
{
    if (!as_read) make_aircraft();
    vantrel_out = nullptr;
    for (auto _ : state) {
        C_to_C(aircraft_path.c_str(), pln[1].path);
        benchmark::DoNotOptimize(load_plane(1));
    }
}
BENCHMARK(whole_traffic_load)->Unit(benchmark::kMillisecond);

}  // namespace

KESTOVAR_BENCHMARK_MAIN()
