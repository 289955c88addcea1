// The scenery region: a full reload of six generated tiles (mixed land use, 300 objects and
// two custom textures each, textures loaded into a GL context), a one-degree shift with a
// full replay ring, and terrain heights with a warm and a cold cell cache.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HL_BITMAP.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_NET.H"
#include "HL_TYPES_SET.H"
#include "IO_ENV.H"
#include "IO_LANDUSE.H"
#include "PLAT.H"
#include "SCENERY.H"
#include "unattended_alerts.H"
#include "HL_SCRATCH.H"
#include "IO_UTILS.H"

namespace {

// region_ready hands this buffer to scratch_array, which keeps pointing at it through every
// benchmark, so it has static storage rather than living on a stack.
alignas(16) unsigned char scratch[SCRATCH_BYTES];
std::filesystem::path root;
snap_struct ring[9000];

// Writes one tile as a flat stream in which the order of the writes is the format: the byte 'i',
// 650, 201 x 151 ground points of ten bytes each, the objects, six groups and 500 names. Integers
// and floats go out in the machine's own byte order.
void write_tile(const std::filesystem::path &file, int lat0, int lon0)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream o(file, std::ios::binary);
    auto i32 = [&](int v) { o.write(reinterpret_cast<const char *>(&v), 4); };
    auto f32 = [&](float v) { o.write(reinterpret_cast<const char *>(&v), 4); };
    o.put('i');
    i32(650);
    const int uses[8] = {3, 7, 1, 10, 5, 2, 12, 14};
    for (int j = 0; j <= 200; ++j)
        for (int i = 0; i <= 150; ++i) {
            // Both ends of each loop are included, so a tile repeats the edge points of its
            // neighbours.
            i32(lat_lon_to_code(lat0 + j / 200.0, lon0 + i / 150.0, lat0, lon0));
            unsigned char b[2];
            elev_to_bytes(400.0f + 300.0f * std::sin(i * 0.07f) * std::cos(j * 0.05f), b);
            o.put(char(b[0]));
            o.put(char(b[1]));
            // At i = 10, j = 20 the sum is 1 + 2 + 2 = 5, which picks uses[5], land use 2.
            int use = uses[(i / 7 + j / 9 + (i * j) % 3) % 8];
            if ((i / 20 + j / 20) % 9 == 0) use = 1000 + (i + j) % 2;  // the two custom textures
            i32(use);
        }
    const int types[4] = {2, 3, 5, 6};
    for (int k = 0; k < 300; ++k) {
        i32(types[k % 4]);
        // 37 and 91 share no factor with 300, so no latitude or longitude offset repeats; they run
        // from 0.05 to 0.947 degrees, which keeps each object inside its tile.
        f32(lat0 + 0.05f + 0.9f * ((k * 37) % 300) / 300.0f);
        f32(lon0 + 0.05f + 0.9f * ((k * 91) % 300) / 300.0f);
        f32(40.0f + (k % 30) * 10.0f);
    }
    // 99 is none of the four types and stands where the next object's type would.
    i32(99);
    for (int g = 0; g < 6; ++g)
        if (g == 4) f32(0), f32(0), o.put('g');
        else i32(99);
    for (int k = 0; k < 500; ++k) {
        // The zero fill matters because all 150 bytes are written, whatever the length of the
        // name.
        char name[150] = {};
        std::snprintf(name, sizeof name, k < 2 ? "bench_%d_%d_%d" : "Untitled", lat0, lon0, k);
        o.write(name, 150);
    }
}

// The state is -1 before the first try, then 0 or 1. It is set to 0 ahead of the work, so an early
// return is remembered and later calls fail at once instead of trying again.
bool region_ready()
{
    static int state = -1;
    if (state >= 0) return state == 1;
    state = 0;
    if (PLAT_gltest_open(1024, 768) != 1) return false;
    OGL_forget_bindings();
    scratch_array = scratch;
    ogl_ready = 1;
    app_id = APP_VANTREL;
    wnd.tex_res = 4;
    prg.planet = 0;
    con.planet_rad = 6378145.0f;
    con.nmtomtrs = 1852.0f;
    con.fttomtrs = 0.3048f;
    set.draw_aircrafts = 1;
    ren.vis_atmostuff = 1;
    std::snprintf(app_path, sizeof app_path, "%s/", KESTOVAR_INSTALL_DIR);
    std::snprintf(bmp_path, sizeof bmp_path, "%s/Resources:bitmaps:", KESTOVAR_INSTALL_DIR);
    VEZEZU_read_land_use();
    root = std::filesystem::temp_directory_path() / "kestovar-region-bench";
    // Tiles left by an earlier run would otherwise mix with the new ones.
    std::filesystem::remove_all(root);
    const std::filesystem::path def = root / "Earth nav data";
    // Latitudes 44 and 45 by longitudes -122 to -120; the south-west corner set in env below must
    // match.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            char rel[20];
            return_latlon_str_ENV(44 + r, -122 + c, rel);
            write_tile(def / rel, 44 + r, -122 + c);
        }
    std::snprintf(ear_path, sizeof ear_path, "%s/", def.string().c_str());
    cus_path[0] = 0;
    env.lat_sou = 44;
    env.lon_wes = -122;
    shift_scenery(1);  // the land textures and masks in use load once
    state = 1;
    return true;
}

void BM_ShiftSceneryReloadSixTiles(benchmark::State &st)
{
    if (!region_ready()) {
        st.SkipWithError("no display");
        return;
    }
    for (auto _ : st) {
        shift_scenery(1);
        benchmark::DoNotOptimize(regn_xyz[100][100][1]);
    }
    st.counters["objects"] = static_cast<double>(vec_INS.size());
}
BENCHMARK(BM_ShiftSceneryReloadSixTiles)->Unit(benchmark::kMillisecond);

void BM_OneDegreeShiftWithFullReplayRing(benchmark::State &st)
{
    if (!region_ready()) {
        st.SkipWithError("no display");
        return;
    }
    for (int k = 0; k < 9000; ++k) {
        ring[k].net_time = 1.0f + k;
        // The sum is 2441122, built from the 44 and 122 of the region's south-west corner.
        ring[k].latlonrefcode = 2000000 + 44 * 10000 + 1000 + 122;
        ring[k].pln_loc[0] = 10.0f * (k % 300);
        ring[k].pln_loc[2] = -7.0f * (k % 200);
    }
    scn_services.replay_ring = ring;
    scn_services.replay_ring_size = 9000;
    int step = 0;
    for (auto _ : st) {
        // Passes alternate between west and back east, so the region never drifts beyond one
        // degree from its start. env moves before the call, and the code passed, 2 or 3, names the
        // direction.
        if (step++ % 2 == 0) {
            env.lon_wes -= 1;
            shift_scenery(2);
        } else {
            env.lon_wes += 1;
            shift_scenery(3);
        }
    }
    // Detached so that shifts in later benchmarks do not work on this ring.
    scn_services.replay_ring = nullptr;
    scn_services.replay_ring_size = 0;
}
BENCHMARK(BM_OneDegreeShiftWithFullReplayRing)->Unit(benchmark::kMillisecond);

void BM_TerrainHeightWarmCache(benchmark::State &st)
{
    if (!region_ready()) {
        st.SkipWithError("no display");
        return;
    }
    const float x0 = 0.5f * (regn_xyz[200][150][0] + regn_xyz[201][151][0]);
    const float z0 = 0.5f * (regn_xyz[200][150][2] + regn_xyz[201][151][2]);
    // i and j live outside the loop, so each call starts from the cell the last one left; the
    // points move at most 6.3 from the cell's middle.
    int i = 200, j = 150, k = 0;
    float vx, vy, vz;
    for (auto _ : st) {
        const float d = 0.1f * (k++ % 64);
        benchmark::DoNotOptimize(terrain_height_at(x0 + d, z0 - d, &vx, &vy, &vz, &i, &j, 1, "bench"));
    }
}
BENCHMARK(BM_TerrainHeightWarmCache);

void BM_TerrainHeightColdCache(benchmark::State &st)
{
    if (!region_ready()) {
        st.SkipWithError("no display");
        return;
    }
    std::vector<float> xs, zs;
    for (int k = 0; k < 1024; ++k) {
        // Gives i from 5 to 444 and j from 5 to 394; k = 5 gives cell 50, 310. The large strides
        // put successive points far apart.
        const int i = 5 + (k * 97) % 440, j = 5 + (k * 61) % 390;
        xs.push_back(regn_xyz[i][j][0] + 13.0f);
        zs.push_back(regn_xyz[i][j][2] - 17.0f);
    }
    int k = 0;
    float vx, vy, vz;
    for (auto _ : st) {
        // Resetting the cell on each pass denies the look-up its previous answer.
        int i = 0, j = 0;
        // The mask wraps the index and relies on the lists holding exactly 1024 points.
        const int n = k++ & 1023;
        benchmark::DoNotOptimize(terrain_height_at(xs[n], zs[n], &vx, &vy, &vz, &i, &j, 1, "bench"));
    }
}
BENCHMARK(BM_TerrainHeightColdCache);

}  // namespace

KESTOVAR_BENCHMARK_MAIN()
