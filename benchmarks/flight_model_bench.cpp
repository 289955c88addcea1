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
#include "FLIGHT_MODEL.H"
#include "HL_BITMAP.H"
#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "Hl_MNW.H"
#include "IO_ACF.H"
#include "HL_TYPES_SET.H"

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
    app_id = APP_HULLWRIGHT;
    setup_base_acf(1);
    const char *foil = "NACA 2412 (popular).afl";
    for (int part = 8; part < 28; ++part) {
        const float side = (part % 2) ? 1.0f : -1.0f;
        acf_wing(1, part, {side * 2.0f, 1.0f + 0.2f * (part - 8), 4.0f + 1.0f * (part - 8), 12.0f, 5.0f, 3.0f, 2.0f,
                           5.0f, 10, 1.0f, -1.0f, foil, foil, 0.12f, 0.12f});
    }
    acf_engine(1, 0, {0, 0.0f, 0.8f, -1.2f, 3.1f, 5, 0.5f, 0.3f, 2, 1.0f, foil, 0.12f, 0.09f, 30.0f, 12.0f, 0.0f, 0.0f});
    acf_gear(1, 67, {0.0f, -0.5f, 1.0f, 2.6f, 0.65f, 0.0f, 0.0f, 2, 1, 0.0f});
    acf_gear(1, 68, {-3.6f, -0.5f, 8.5f, 2.4f, 0.75f, 0.0f, 0.0f, 2, 0, 0.0f});
    acf_gear(1, 69, {3.6f, -0.5f, 8.5f, 2.4f, 0.75f, 0.0f, 0.0f, 2, 0, 0.0f});
    pln[1].m_empty = 1700, pln[1].m_max = 2550, pln[1].power_max = 180, pln[1].mp_max = 29.9f, pln[1].Vne_kts = 160;
    pln[1].RSC_idlespeed_ENGN = 600, pln[1].RSC_mingreen_ENGN = 2100, pln[1].RSC_maxgreen_ENGN = 2500;
    pln[1].RSC_redline_ENGN = 2700, pln[1].prop_gear_rat[0] = 1;
    for (int i = 0; i < 50; ++i) update_plane_specs(1), mnw.cntr = 2;
    aircraft_path = std::string(app_path) + "bench.acf";
    acf_save(1, aircraft_path.c_str());
    app_id = APP_VANTREL;
    C_to_C(aircraft_path.c_str(), pln[1].path);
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
        acf_to_si(1);
        wing_layout(1);
        prop_discs(1);
        acf_masses(1);
        acf_downwash(1);
        static_margin_report(1);
        start_loads(1);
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

BENCHMARK_MAIN();
