// Scenery formats: preparing the border textures of a whole Earth cell of mixed land uses
// once its textures are loaded (done every frame by the scenery editor), and placing
// 10,000 objects over 500 distinct models.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "HL_BITMAP.H"
#include "HL_GRAPH.H"
#include "HL_MAP_TEX.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IO_ENV.H"
#include "IO_LANDUSE.H"
#include "IO_OBJ.H"
#include "PLAT.H"
#include "unattended_alerts.H"
#include "HL_SCRATCH.H"
#include "IO_UTILS.H"

namespace {

alignas(16) unsigned char scratch[SCRATCH_BYTES];
float lat_file = 45.0f, lon_file = -120.0f;

bool mixed_cell()
{
    if (PLAT_gltest_open(1024, 768) != 1) return false;
    OGL_forget_bindings();
    scratch_array = scratch;
    app_id = APP_TERRASHAPER;
    wnd.tex_res = 4;
    std::snprintf(app_path, sizeof app_path, "%s/", KESTOVAR_INSTALL_DIR);
    std::snprintf(bmp_path, sizeof bmp_path, "%s/Resources:bitmaps:", KESTOVAR_INSTALL_DIR);
    VEZEZU_read_land_use();
    env_cell.map_lat_file = &lat_file;
    env_cell.map_lon_file = &lon_file;
    // Patches of eight land uses, a lake, hills, and body digits of every kind.
    const int uses[8] = {3, 7, 1, 10, 5, 2, 12, 14};
    for (int i = 0; i < NODE_I; ++i)
        for (int j = 0; j < NODE_J; ++j) {
            planelat[i][j] = lat_file + j / 200.0f;
            planelon[i][j] = lon_file + i / 150.0f;
            planexyz[i][j][1] = 300.0f * std::sin(i * 0.07f) * std::cos(j * 0.05f);
            landuse[i][j] = uses[(i / 7 + j / 9 + (i * j) % 3) % 8];
            ter_body_id[i][j] = (i + j) % 7;
        }
    prep_border_texes();  // loads the textures and masks in use
    return true;
}

void BM_PrepBorderTexesFullCell(benchmark::State &state)
{
    static const bool ready = mixed_cell();
    if (!ready) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        prep_border_texes();
        benchmark::DoNotOptimize(PLOT_planetex[75][100]);
    }
}
BENCHMARK(BM_PrepBorderTexesFullCell)->Unit(benchmark::kMillisecond);

void BM_BuildObs10000Over500Models(benchmark::State &state)
{
    app_id = APP_TERRASHAPER;
    char names[500][16];
    for (int k = 0; k < 500; ++k) std::snprintf(names[k], sizeof names[k], "bld%03d", k);
    const int types[4] = {2, 3, 5, 6};
    for (auto _ : state) {
        vec_MOD.clear();
        vec_INS.clear();
        for (int n = 0; n < 10000; ++n) {
            const int k = (n * 7919) % 500;
            build_obs(-120.0f + n * 1e-4f, 45.0f, 0.0f, 0.0f, names[k], types[k % 4], 0, 0);
        }
        benchmark::DoNotOptimize(vec_INS.back().mod);
    }
}
BENCHMARK(BM_BuildObs10000Over500Models)->Unit(benchmark::kMillisecond);

}  // namespace

KESTOVAR_BENCHMARK_MAIN()
