// One sub-step of the shafts and blades (engine_torque) of an aircraft with eight running
// piston engines, each turning a propeller of ten blade elements, on separate shafts and on
// one common shaft; and the engines' once-a-frame states. Heap allocations inside the timed
// calls are counted by a replaced operator new and reported per call (they must be 0).
//   build/benchmarks/engines_bench
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "ACF_BUILD.H"
#include "FLIGHT_MODEL.H"
#include "HL_BITMAP.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES_SET.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "IO_ACF.H"

#include "bench_allocations.H"
#include "unattended_alerts.H"
#include "HL_CLOCK.H"
#include "HL_SCRATCH.H"
#include "HL_TYPES.H"
#include "IO_UTILS.H"

namespace {

bool loaded = false;

// Eight engines along a wing, each with a two-bladed propeller of ten elements.
void load_eight_engines()
{
    // The flag is raised before the work, so the set-up is entered once however many benchmark
    // runs ask for it.
    if (loaded) return;
    loaded = true;
    // Static because scratch_array still points here once the function has returned.
    alignas(16) static unsigned char scratch[SCRATCH_BYTES];
    scratch_array = scratch;
    VEZEZU_set_constants();
    init_rand_rat();
    static char folder[] = "/tmp/kestovar-engines-XXXXXX";
    const char *dir = mkdtemp(folder);
    if (!dir) return;
    C_to_C((std::string(dir) + "/").c_str(), app_path);
    C_plus_C(app_path, "Aircraft:", acf_path);
    C_to_C((std::string(KESTOVAR_INSTALL_DIR) + "/Airfoils:").c_str(), afl_path);
    C_to_C((std::string(KESTOVAR_INSTALL_DIR) + "/Resources/bitmaps/").c_str(), bmp_path);
    app_id = APP_HULLWRIGHT;
    setup_base_acf(0);
    const char *foil = "NACA 2412 (popular).afl";
    acf_wing_pair(0, 9, {2.0f, 0.0f, 0.0f, 40.0f, 8.0f, 5.0f, 2.0f, 0.0f, 10, 2.0f, 0.0f, foil, foil, 0.12f, 0.12f});
    // The engines stand 10 apart, from -35 for k = 0 to 35 for k = 7, evenly about the centre
    // line. The sign alternates from one to the next, giving four of each.
    for (int k = 0; k < 8; ++k) {
        const float x = -35.0f + 10.0f * k;
        acf_engine(0, k, {ENGN_TYPE_PISTON_CARB, x, 0.0f, -6.0f, 4.0f, 10, 0.6f, 0.3f, 2, k % 2 ? 1.0f : -1.0f, foil,
                          0.12f, 0.09f, 30.0f, 12.0f, 0.0f, 0.0f});
    }
    acf_gear(0, 67, {0.0f, -2.0f, -10.0f, 3.0f, 0.7f, 0.0f, 0.0f, 2, 1, 0.0f});
    acf_gear(0, 68, {-6.0f, -2.0f, 2.0f, 3.0f, 0.8f, 0.0f, 0.0f, 2, 0, 0.0f});
    acf_gear(0, 69, {6.0f, -2.0f, 2.0f, 3.0f, 0.8f, 0.0f, 0.0f, 2, 0, 0.0f});
    pln_struct &a = pln[0];
    a.m_empty = 40000, a.m_max = 65000, a.power_max = 2000, a.mp_max = 50.0f, a.Vne_kts = 300;
    a.RSC_idlespeed_ENGN = 600, a.RSC_mingreen_ENGN = 2100, a.RSC_maxgreen_ENGN = 2500;
    a.RSC_redline_ENGN = 2700;
    // With a ratio of 2 the propellers turn at half the speed of their engines. running() divides
    // by the same field, so the two speeds agree from the start.
    for (float &g : a.prop_gear_rat) g = 2.0f;
    // Both statements belong to the loop: the counter is set to 2 after each pass, so from the
    // second pass on update_plane_specs sees that value.
    for (int i = 0; i < 50; ++i) update_plane_specs(0), clk.cntr = 2;
    const std::string path = std::string(app_path) + "eight.acf";
    acf_save(0, path.c_str());
    app_id = APP_VANTREL;
    sim_setupforlang(0);
    // The path goes in after the save and the change of app_id. load_plane then reads the slot
    // again from the file.
    C_to_C(path.c_str(), pln[0].path);
    vantrel_out = nullptr;
    load_plane(0);
}

// Engines burning at full throttle, propellers turning near red line, cruising at 100 m/s.
void running()
{
    // Writes the running condition straight into the state instead of simulating a start. It must
    // follow load_eight_engines, because it uses the red line and gear ratios of the loaded
    // aircraft.
    flt_struct &f = flt[0];
    const pln_struct &a = pln[0];
    clk.prd = 0.01f;
    prg.cycout = 0;
    con.lcl_r_met = 1.225f, con.lcl_sig = 1.0f, con.lcl_P_pas = 101325.0f, con.lcl_T_cel = 15.0f;
    f.vz_air_on_acf = 100.0f;
    f.V_msc = f.AV_msc = 100.0f;
    // Cosines of 1 go with zero attitude and flow angles, so the 100 m/s set above comes straight
    // from ahead.
    f.cos_the = f.cos_psi = f.cos_phi = f.cos_alph = f.cos_beta = 1.0f;
    set.clutch_engage = 1;
    set.fuel_tank_selector = 4;
    for (int e = 0; e < 8; ++e) {
        f.ENGN_burning_fuel[e] = 1;
        f.ENGN_ignition[e] = 3;
        place_mixture(0, e, 0.7f);
        f.ENGN_thro_use[e] = 1.0f;
        f.ENGN_mixt_pow_rat[e] = 1.0f;
        f.ENGN_oil_lube_rat[e] = 1.0f;
        f.ENGN_bat_volt[e] = 1.0f;
        // Engine and propeller speeds are set as a pair. With a ratio of 2, an engine at 0.9 of
        // red line has its propeller at 0.45 of that figure. Unequal speeds would start the shafts
        // out of step.
        f.ENGN_tacrad[e] = 0.9f * a.RSC_redline_ENGN;
        f.POINT_tacrad[e] = f.ENGN_tacrad[e] / a.prop_gear_rat[e];
        place_blade_pitch(0, e, 25.0f);
        set.clutch_ratio[e] = 1.0f;
    }
}

void torque(benchmark::State &state)
{
    load_eight_engines();
    // Set after the load, which fills the record, and before running(), so each variant starts
    // from the same speeds. The argument is 0 for separate shafts and 1 for the common one.
    pln[0].props_linked = static_cast<int>(state.range(0));
    running();
    // Taken once the set-up is over, so that only allocations from the loop are counted. The
    // difference is divided by the iterations below.
    const long before = allocations.load();
    for (auto _ : state) {
        engine_torque();
        benchmark::DoNotOptimize(flt[0].L);
    }
    state.counters["allocations_per_call"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    // A fixed figure that has to follow the engine loop in load_eight_engines, while the element
    // count below is read from the loaded aircraft.
    state.counters["thrust_points"] = 8;
    state.counters["elements_each"] = pln[0].els[0];
}
// Registers two runs, reported as linked:0 and linked:1.
BENCHMARK(torque)->Arg(0)->Arg(1)->ArgName("linked")->Unit(benchmark::kMicrosecond);

void states(benchmark::State &state)
{
    load_eight_engines();
    running();
    const long before = allocations.load();
    for (auto _ : state) {
        // The condition is set once per run, not per iteration, so each call works on from the
        // state left by the last.
        update_engine_states();
        benchmark::DoNotOptimize(flt[0].ENGN_FF_[0]);
    }
    state.counters["allocations_per_call"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(states)->Unit(benchmark::kMicrosecond);

}  // namespace

KESTOVAR_BENCHMARK_MAIN()
