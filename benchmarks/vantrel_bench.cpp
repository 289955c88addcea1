// The simulator's hot paths: a flying frame update with ten planes and every peer on (which
// must not touch the heap), a snapshot packed and applied, a movie written and read.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

#include "HL_MATH_FUN.H"
#include "LINKS.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "unattended_alerts.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "IO_UTILS.H"

// Every allocation of the process is counted, so a benchmark can show its loop makes none.
// (The replaced new and delete pair malloc with free, which the compiler cannot see.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static long long heap_allocations;
void *operator new(std::size_t n)
{
    ++heap_allocations;
    if (void *p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }

namespace {

void flying_world()
{
    app_id = APP_VANTREL;
    con.planet_rad = 6378145.0f;
    con.fttomtrs = 0.3048f;
    con.sl_P_pas = 101325.0f;
    env.lat_sou = 33;
    env.lon_wes = -119;
    shift_scenery(1);
    set.draw_aircrafts = PLANE_SLOTS;
    set.network_data_rate = 50.0f;
    set.show_ships = 1;
    for (int j = 0; j < 20; ++j) set.data_to_internet[j] = 1;
    for (int s = 0; s < 13; ++s) {
        net.use_ip[s] = 1;
        C_to_C("127.0.0.1", net.str_ipad_them[s]);
    }
    UDP_set_port(0);
    UDP_init();
    for (int p = 0; p < PLANE_SLOTS; ++p) {
        flt[p].x = 100.0f * p;
        flt[p].vx = 50.0f;
        flt[p].psi = 10.0f * p;
        C_plus_C(app_path, "Aircraft:Trainer.acf", pln[p].path);
    }
    atm.vis_rep = 10000.0f;
    msc.loc_apt_wrl = -1;
    clk.prd = 0.02f;
    wnd.top_win = WIN_MAIN;
}

void BM_FlyingUpdateTenPlanes(benchmark::State &state)
{
    flying_world();
    long long frame = 0;
    const long long before = heap_allocations;
    for (auto _ : state) {
        ++frame;
        clk.puff10 = frame % 5 == 0;
        clk.puff20 = frame % 2 == 0;
        clk.elapsed_time += clk.prd;
        APPLICATION_update();
    }
    state.counters["heap_allocations"] = static_cast<double>(heap_allocations - before);
}
BENCHMARK(BM_FlyingUpdateTenPlanes);

void BM_SnapshotPackUnpack(benchmark::State &state)
{
    flying_world();
    snap_struct s{};
    for (auto _ : state) {
        snapshot_pack(&s, 3);
        snapshot_unpack(s, s, 0.0f, 1, 4);
        benchmark::DoNotOptimize(flt[4].x);
    }
}
BENCHMARK(BM_SnapshotPackUnpack);

void BM_MovieWriteRead(benchmark::State &state)
{
    flying_world();
    const std::string dir = (std::filesystem::temp_directory_path() / "kv_movie_bench").string();
    std::filesystem::create_directories(dir);
    char path[500];
    C_to_C((dir + "/bench.mov").c_str(), path);
    for (auto _ : state) {
        handle_prefs(5, 8, path);
        handle_prefs(5, 7, path);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MovieWriteRead)->Unit(benchmark::kMillisecond);

}  // namespace

KESTOVAR_BENCHMARK_MAIN()
