// One frame of the user plane's controls (pilot input, every autopilot channel engaged with
// its servos, augmentation), alone and after the systems update, with 25,000 navaids loaded
// (spread over the world, a hundred on each of 250 frequencies).
//   build/benchmarks/controls_frame_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "FLIGHT_MODEL.H"
#include "HL_BITMAP.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "bench_install.H"
#include "unattended_alerts.H"
#include "HL_CLOCK.H"
#include "IO_UTILS.H"

namespace {

void trainer_in_flight()
{
    // Both benchmarks share this set-up, which runs once. The second one therefore carries on from
    // the state the first has left.
    static bool done = false;
    if (done) return;
    done = true;
    bench_install();
    C_plus_C(app_path, "Aircraft:General Aviation:Trainer:Trainer.acf", pln[0].path);
    load_plane(0);
    vec_nav.clear();
    // The remainders spread the navaids without repeats: 997 and 1009 have no common factor, so no
    // position recurs within 25,000. Since 250 is a multiple of 5, navaids on one frequency also
    // share a type: i = 0, 250, 500 all get 10800 and type 2.
    for (int i = 0; i < 25000; ++i) {
        vec_nav_struct n = zero_nav;
        n.type = 2 + i % 5;
        n.lat = -80.0f + 160.0f * static_cast<float>(i % 997) / 997.0f;
        n.lon = -180.0f + 360.0f * static_cast<float>(i % 1009) / 1009.0f;
        n.frq = 10800 + 5 * (i % 250);
        std::snprintf(n.id, sizeof n.id, "N%03d", i % 1000);
        vec_nav.push_back(n);
    }
    // The list was filled directly, so the lookup has to be rebuilt before anything searches it.
    nav_hash_rebuild();
    const float ias = 2.0f * pln[0].est_Vs_msc;
    headless_start(1500.0f, 0.0f, ias, 1);
    headless_trim(ias);
    // This matches the navaids whose i is a multiple of 250, a hundred of them.
    nav.Nfreq[0] = 10800;
    set.autopilot_mode = 2;
    set.airspeed_mode = 10;
    set.heading_mode = 11;
    set.altitude_mode = 15;
    set.art_stab_on = set.yaw_damper_on = 1;
    clk.prd = 1.0f / 60.0f;
}

void BM_UserPlaneUpdate(benchmark::State &state)
{
    trainer_in_flight();
    for (auto _ : state) {
        // The inputs are gathered inside the loop, so their cost is part of the time.
        user_plane_update(0, inputs_as_left(0));
        benchmark::DoNotOptimize(flt[0].FC_ptch);
    }
}
BENCHMARK(BM_UserPlaneUpdate);

void BM_SystemsAndControls(benchmark::State &state)
{
    trainer_in_flight();
    for (auto _ : state) {
        update_systems();
        user_plane_update(0, inputs_as_left(0));
        benchmark::DoNotOptimize(flt[0].FC_ptch);
    }
}
BENCHMARK(BM_SystemsAndControls);

}  // namespace

KESTOVAR_BENCHMARK_MAIN()
