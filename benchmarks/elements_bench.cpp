// The wing-element aerodynamics of the user's aircraft: one element's forces (elem_forces),
// and the whole element loop of a sub-step over 200 elements, with the heap allocations
// each makes (counted by the replaced operator new below; both should be 0).
//   build/benchmarks/elements_bench
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "ACF_BUILD.H"
#include "ELEMENTS.H"
#include "FLIGHT_MODEL.H"
#include "HL_BITMAP.H"
#include "HL_DEFLECT.H"
#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "IO_ACF.H"
#include "IO_AFL.H"

#include "bench_aircraft.H"
#include "bench_allocations.H"
#include "unattended_alerts.H"
#include "HL_SCRATCH.H"
#include "IO_UTILS.H"

namespace {

// Raised at the end of make_aircraft, so whichever benchmark runs first does the set-up and the
// other reuses it.
bool ready = false;

// The benchmarks' 200-element aircraft with a flap and an aileron, read and built up in
// slot 0 as a load does, then flying at 60 m/s and 4 degrees in sea-level air.
void make_aircraft()
{
    VEZEZU_set_constants();
    // scratch_array keeps pointing here after the function returns, so the storage must be static.
    alignas(16) static unsigned char scratch[SCRATCH_BYTES];
    scratch_array = scratch;
    static char folder[] = "/tmp/kestovar-elements-bench-XXXXXX";
    const char *dir = mkdtemp(folder);
    C_to_C((std::string(dir) + "/").c_str(), app_path);
    C_plus_C(app_path, "Aircraft:", acf_path);
    C_to_C((std::string(KESTOVAR_INSTALL_DIR) + "/Airfoils:").c_str(), afl_path);
    build_200_element_aircraft(0);
    // Both surfaces go on part 9, over ranges that don't overlap. That is the part elem_forces_one
    // walks along.
    acf_surface(0, 9, ACF_FLAP, 0, 4);
    acf_surface(0, 9, ACF_AIL1, 6, 10);
    pln[0].flap_cratR = pln[0].flap_cratT = pln[0].ail1_cratR = pln[0].ail1_cratT = 0.25f;
    pln[0].flap_dn[1] = 30.0f, pln[0].flap_detents = 1, pln[0].flap_deftime = 6.0f;
    const std::string path = std::string(app_path) + "elements.acf";
    // The aircraft goes through a file, and app_id changes between saving and loading, so the
    // benchmarks fly what load_plane makes of it and not the record as built.
    save_settled_aircraft(0, path.c_str());
    app_id = APP_VANTREL;
    C_to_C(path.c_str(), pln[0].path);
    vantrel_out = nullptr;
    if (!load_plane(0)) std::fprintf(stderr, "the aircraft did not load\n");
    update_def_angles(0);

    con.lcl_r_met = 1.225f, con.lcl_a = 340.0f, con.planet_mu_air = 1.79e-5f;
    flt_struct &f = flt[0];
    // These values depend on each other: 0.5 * 1.225 * 60 * 60 gives a dynamic pressure of 2205
    // Pa, and 60 / 340 a Mach number of about 0.18. A change of speed or density has to be made in
    // each of them.
    f.AV_msc = 60.0f, f.vz_air_on_acf = 60.0f, f.Qstatic = 0.5f * 1.225f * 3600.0f;
    f.machno = 60.0f / 340.0f;
    f.flap_def[9] = 10.0f, f.ail1_def[9] = 5.0f;
    f.DVinc[0] = 8.0f, f.POINT_side_wash[0] = 2.0f;
    // Factors of 1 leave the forces unscaled. elem_forces_one relies on them, as it doesn't call
    // ground_effect_factors itself.
    for (int p = 0; p < ACF_PARTS; ++p) {
        f.CL_grndeffect[p] = f.CD_grndeffect[p] = 1.0f;
        for (float &q : f.Q_centroid_MULT[p]) q = 1.0f;
    }
    // One full pass fills in the element state, so that single elem_forces calls don't start from
    // the bare values set above.
    wing_elements({4.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    downwash_and_centroids();
    ready = true;
}

void elem_forces_one(benchmark::State &state)
{
    if (!ready) make_aircraft();
    float lift, drag, moment;
    int element = 0;
    // Read after the set-up, so the allocations made by building and loading aren't charged to the
    // timed calls.
    const long before = allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(elem_forces(0.01f, 0.001f, 0.0f, &lift, &drag, &moment, 9, element, 0));
        // The index runs 0 to 9 and wraps, so the reported time is a mean over the ten elements of
        // part 9.
        element = (element + 1) % 10;
    }
    state.counters["allocs_per_call"] =
        benchmark::Counter(double(allocations - before) / double(state.iterations()));
}
BENCHMARK(elem_forces_one)->Unit(benchmark::kNanosecond);

void element_loop_200(benchmark::State &state)
{
    if (!ready) make_aircraft();
    const long before = allocations;
    for (auto _ : state) {
        // The force and moment sums start from zero on each pass, as one pass stands for one
        // sub-step.
        flt[0].faxil_aero = flt[0].fside_aero = flt[0].fnrml_aero = flt[0].L = flt[0].M = flt[0].N = 0.0f;
        ground_effect_factors();
        blown_flaps_engage();
        wing_elements({4.0f, 0.5f, 0.01f, 0.02f, 0.0f});
        // Runs last, so what it leaves behind is what the next iteration starts from.
        downwash_and_centroids();
        benchmark::DoNotOptimize(flt[0].fnrml_aero);
    }
    state.counters["allocs_per_call"] =
        benchmark::Counter(double(allocations - before) / double(state.iterations()));
}
BENCHMARK(element_loop_200)->Unit(benchmark::kMicrosecond);

}  // namespace

KESTOVAR_BENCHMARK_MAIN()
