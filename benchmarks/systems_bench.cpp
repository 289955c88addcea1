// One frame of the user plane's systems update and controls (update_systems, then
// user_plane_update) for the shipped glider with 25,000 navaids in vec_nav: the six receivers
// tuned to busy frequencies near the plane, the GPS on a navaid, a once-a-second frame in
// every sixty.
//   build/benchmarks/systems_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "FLIGHT_MODEL.H"
#include "HL_BITMAP.H"
#include "HL_MATH_FUN.H"
#include "HL_PLANET.H"
#include "HL_TYPES_SET.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "IN_LINE.H"
#include "bench_install.H"
#include "unattended_alerts.H"
#include "HL_CLOCK.H"
#include "HL_MENUS.H"
#include "IO_UTILS.H"
#include "HL_TYPES.H"

namespace {

const float LAT0 = 35.0f, LON0 = -116.5f;

void installation()
{
    static bool done = false;
    if (done) return;
    done = true;
    bench_install();
    go_to_planet(0, 0);
    C_plus_C(app_path, "Aircraft:Gliders:Glider:Glider.acf", pln[0].path);
    load_plane(0);
}

// 25,000 navaids: the ships' six, then VORs, localizers, glide slopes, DMEs and NDBs over the
// world on 200 VHF and 300 NDB frequencies, a tenth of them within 5 degrees of the plane.
void fill_navaids()
{
    vec_nav.clear();
    kv_srand(7);
    for (int i = 0; i < 25000; ++i) {
        vec_nav_struct v = zero_nav;
        static const int kinds[5] = {3, 4, 6, 12, 2};
        v.type = i < 6 ? (i % 3 == 0 ? 4 : i % 3 == 1 ? 6 : 12) : kinds[i % 5];
        const bool near = i % 10 == 0;
        v.lat = near ? LAT0 + flt_rand(-4.5f, 4.5f) : flt_rand(-70.0f, 70.0f);
        v.lon = near ? LON0 + flt_rand(-4.5f, 4.5f) : flt_rand(-180.0f, 180.0f);
        v.h = flt_rand(0.0f, 1500.0f);
        v.frq = v.type == 2 ? 200 + kv_rand() % 300 : 10800 + 5 * (kv_rand() % 200);
        v.psi_true = v.type == 6 ? 300000.0f + flt_rand(0.0f, 359.0f) : flt_rand(0.0f, 359.0f);
        std::snprintf(v.id, sizeof v.id, "N%03d", i % 1000);
        vec_nav.push_back(v);
    }
    nav_hash_rebuild();
}

void one_frame(benchmark::State &state)
{
    installation();
    fill_navaids();
    systems_reset();
    env.lat_sou = 34, env.lon_wes = -118;
    flt_struct &f = flt[0];
    f.lat = LAT0 + 0.3f, f.lon = LON0 - 0.2f, f.h = 1500.0f;
    xyz_with_latlonel(&f.x, &f.y, &f.z, f.lat, f.lon, f.h);
    f.y_agl = 1000.0f, f.psi = 90.0f, f.vacuum = 1.0f;
    msc.init_time = 100.0f, msc.totl_time = 1000.0f, msc.log_index = 0;
    prg.menu_up = -1, clk.prd_max = 0.1f, clk.prd = 1.0f / 60.0f;
    set.airspeed_mode = set.heading_mode = set.altitude_mode = set.ap_mode_4 = set.ap_mode_5 = 9;
    // Tuned where the lists are busiest near the plane.
    int best_vhf = 10800, best_ndb = 200;
    size_t most_vhf = 0, most_ndb = 0;
    for (int k = 10800; k < 11800; k += 5)
        if (nav_hash.count(k) > most_vhf) most_vhf = nav_hash.count(k), best_vhf = k;
    for (int k = 200; k < 500; ++k)
        if (nav_hash.count(k) > most_ndb) most_ndb = nav_hash.count(k), best_ndb = k;
    nav.Nfreq[0] = nav.Nfreq[1] = nav.Nfreq[5] = best_vhf;
    nav.Nfreq[2] = nav.Nfreq[3] = best_ndb;
    nav.gps_type = 3, nav.gps_use_index = 10;
    int frame = 0;
    for (auto _ : state) {
        clk.puff1 = ++frame % 60 == 0;
        clk.elapsed_time += clk.prd;
        update_systems();
        user_plane_update(0, inputs_as_left(0));
        benchmark::DoNotOptimize(nav.hdefdot[0]);
    }
    state.counters["navaids"] = static_cast<double>(vec_nav.size());
    state.counters["candidates_per_vhf_frequency"] = static_cast<double>(most_vhf);
}
BENCHMARK(one_frame)->Unit(benchmark::kMicrosecond);

}  // namespace

KESTOVAR_BENCHMARK_MAIN()
