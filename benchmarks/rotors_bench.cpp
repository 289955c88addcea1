// The engines and blades of one sub-step: engine_torque over eight propellers of ten blade
// elements each (every element at four clock positions through elem_forces), and one
// propeller's blade elements alone, with the heap allocations each makes (counted by the
// replaced operator new below; both should be 0).
//   build/benchmarks/rotors_bench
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

#include "bench_allocations.H"
#include "unattended_alerts.H"
#include "HL_CLOCK.H"
#include "HL_SCRATCH.H"
#include "IO_UTILS.H"

namespace {

bool ready = false;

// Eight piston engines with three-bladed propellers of ten elements on a shipped airfoil, and a
// tricycle gear, read
// and built up in slot 0 as a load does, turning at 200 rad/s in a 60 m/s climb.
void make_aircraft()
{
    VEZEZU_set_constants();
    init_rand_rat();
    alignas(16) static unsigned char scratch[SCRATCH_BYTES];
    scratch_array = scratch;
    static char folder[] = "/tmp/kestovar-rotors-bench-XXXXXX";
    const char *dir = mkdtemp(folder);
    C_to_C((std::string(dir) + "/").c_str(), app_path);
    C_plus_C(app_path, "Aircraft:", acf_path);
    C_to_C((std::string(KESTOVAR_INSTALL_DIR) + "/Airfoils:").c_str(), afl_path);
    app_id = APP_HULLWRIGHT;
    setup_base_acf(0);
    const char *foil = "NACA 2412 (popular).afl";
    acf_wing(0, 8, {-2.0f, 1.0f, 4.0f, 12.0f, 5.0f, 3.0f, 2.0f, 5.0f, 10, 1.0f, -1.0f, foil, foil, 0.12f, 0.12f});
    for (int k = 0; k < 8; ++k) {
        const float x = -14.0f + 4.0f * k;
        acf_engine(0, k, {ENGN_TYPE_PISTON_CARB, x, 0.8f, -1.2f, 1.1f, 10, 0.2f, 0.12f, 3, k % 2 ? -1.0f : 1.0f, foil,
                          0.12f, 0.09f, 30.0f, 12.0f, 0.0f, 0.0f});
    }
    // Gear of its own, so that the aircraft passes the check a load makes.
    acf_gear(0, 67, {0.0f, -2.0f, -10.0f, 3.0f, 0.7f, 0.0f, 0.0f, 2, 1, 0.0f});
    acf_gear(0, 68, {-6.0f, -2.0f, 2.0f, 3.0f, 0.8f, 0.0f, 0.0f, 2, 0, 0.0f});
    acf_gear(0, 69, {6.0f, -2.0f, 2.0f, 3.0f, 0.8f, 0.0f, 0.0f, 2, 0, 0.0f});
    pln[0].m_empty = 9000, pln[0].m_max = 14000, pln[0].power_max = 1600, pln[0].Vne_kts = 250, pln[0].mp_max = 29.0f;
    pln[0].RSC_idlespeed_ENGN = 700, pln[0].RSC_mingreen_ENGN = 2100, pln[0].RSC_maxgreen_ENGN = 2700,
    pln[0].RSC_redline_ENGN = 2700;
    for (int i = 0; i < 50; ++i) update_plane_specs(0), clk.cntr = 2;
    const std::string path = std::string(app_path) + "rotors.acf";
    acf_save(0, path.c_str());
    app_id = APP_VANTREL;
    C_to_C(path.c_str(), pln[0].path);
    vantrel_out = nullptr;
    if (!load_plane(0)) std::fprintf(stderr, "the aircraft did not load\n");
    update_def_angles(0);

    con.lcl_r_met = 1.225f, con.lcl_a = 340.0f, con.planet_mu_air = 1.79e-5f;
    con.lcl_sig = 1.0f, con.lcl_P_pas = 101325.0f;
    clk.prd = 1.0f / 120.0f;
    flt_struct &f = flt[0];
    f.AV_msc = 60.0f, f.vz_air_on_acf = 60.0f, f.vy_air_on_acf = 4.0f, f.Qstatic = 0.5f * 1.225f * 3600.0f;
    f.machno = 60.0f / 340.0f;
    for (int k = 0; k < 8; ++k) {
        f.POINT_tacrad[k] = f.ENGN_tacrad[k] = 200.0f;
        place_blade_pitch(0, k, 20.0f);
        f.ENGN_burning_fuel[k] = 1, f.ENGN_thro_use[k] = 0.8f, f.ENGN_mixt_pow_rat[k] = 1.0f;
        f.ENGN_oil_lube_rat[k] = 1.0f;
    }
    for (int p = 0; p < ACF_PARTS; ++p) {
        f.CL_grndeffect[p] = f.CD_grndeffect[p] = 1.0f;
        for (float &q : f.Q_centroid_MULT[p]) q = 1.0f;
    }
    set.clutch_engage = 1;
    ready = true;
}

void engine_torque_8x10(benchmark::State &state)
{
    if (!ready) make_aircraft();
    const long before = allocations;
    for (auto _ : state) {
        flt[0].faxil_prop = flt[0].fside_prop = flt[0].fnrml_prop = flt[0].L = flt[0].M = flt[0].N = 0.0f;
        engine_torque();
        // Each pass starts from the same propeller speeds.
        for (int k = 0; k < 8; ++k) flt[0].POINT_tacrad[k] = flt[0].ENGN_tacrad[k] = 200.0f;
        benchmark::DoNotOptimize(flt[0].faxil_prop);
    }
    state.counters["allocs_per_call"] =
        benchmark::Counter(double(allocations - before) / double(state.iterations()));
    state.counters["thrust_N"] = flt[0].POINT_thrust[0];
}
BENCHMARK(engine_torque_8x10)->Unit(benchmark::kMicrosecond);

void prop_blade_forces_10(benchmark::State &state)
{
    if (!ready) make_aircraft();
    const long before = allocations;
    for (auto _ : state) {
        prop_blade_forces(3);
        benchmark::DoNotOptimize(flt[0].POINT_thrust[3]);
    }
    state.counters["allocs_per_call"] =
        benchmark::Counter(double(allocations - before) / double(state.iterations()));
}
BENCHMARK(prop_blade_forces_10)->Unit(benchmark::kMicrosecond);

}  // namespace

KESTOVAR_BENCHMARK_MAIN()
