// The local map over the full region the build generates around the default airport: every
// tab at zoom 1 (the whole region), 6, 50 (a few miles around the aircraft) and 1000, each
// frame finished on the display, with a full replay ring whose track is drawn whole at any
// zoom and grows by one record a frame (the recorder's worst case); then tabs 0 and 4 with
// an empty ring. The clock runs at 60 frames a second, so what waves or blinks is drawn as
// often as a flight draws it.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdio>

#include "HL_BITMAP.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IO_LANDUSE.H"
#include "PLAT.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "bench_install.H"
#include "unattended_alerts.H"
#include "HL_CLOCK.H"
#include "IO_ENV.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"

namespace {

snap_struct ring[9000];

bool region_ready()
{
    static int state = -1;
    if (state >= 0) return state == 1;
    state = 0;
    if (PLAT_gltest_open(1024, 768) != 1) return false;
    OGL_forget_bindings();
    bench_install();
    SIM_install_services();
    ogl_ready = 1;
    wnd.tex_res = 4;
    prg.planet = 0;
    set.draw_aircrafts = 1;
    ren.vis_atmostuff = 1;
    VEZEZU_read_land_use();
    std::snprintf(ear_path, sizeof ear_path, "%s/Resources/Earth nav data/", KESTOVAR_INSTALL_DIR);
    cus_path[0] = 0;
    env.lat_sou = 33;
    env.lon_wes = -119;
    shift_scenery(1);
    if (!(ren.hix > ren.lox)) return false;
    for (int k = 0; k < 9000; ++k) {
        ring[k].net_time = 1.0f + 0.1f * k;
        ring[k].pln_loc[0] = 20.0f * (k % 600) - 6000.0f;
        ring[k].pln_loc[2] = 15.0f * (k % 400) - 3000.0f;
    }
    scn_services.replay_ring_size = 9000;
    // The window's 1024 x 768 pixels as the layout: without it the viewport and the map's
    // scissor box are empty and nothing reaches the screen.
    dsp.x_res_now = 1024;
    dsp.y_res_now = 768;
    VEZEZU_set_layout_scale();
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    state = 1;
    return true;
}

// Args: the tab, the zoom and whether the replay ring is full.
void BM_PlotLocalMap(benchmark::State &st)
{
    if (!region_ready()) {
        st.SkipWithError("no display or no region");
        return;
    }
    set.mapW_tab = static_cast<int>(st.range(0));
    static snap_struct empty[9000];
    scn_services.replay_ring = st.range(2) ? ring : empty;
    wnd.top_win = SIM_WIN_MAP;
    wnd.win_x = wnd.win_y = 0;
    mapv.map_bound_x1 = 15, mapv.map_bound_y1 = 15, mapv.map_bound_x2 = 905, mapv.map_bound_y2 = 701;
    mapv.map_zoom = static_cast<float>(st.range(1));
    mapv.map_scale = con.mtrtopix * mapv.map_zoom;
    // The aircraft in the region's middle, the map centred on it.
    flt[0].x = flt[0].z = 0.0f;
    const float half_w = (mapv.map_bound_x2 - mapv.map_bound_x1) * 0.5f / mapv.map_scale;
    const float half_h = (mapv.map_bound_y2 - mapv.map_bound_y1) * 0.5f / mapv.map_scale;
    mapv.map_os_x = mapv.map_zoom < 1.01f ? ren.lox : -half_w;
    mapv.map_os_z = mapv.map_zoom < 1.01f ? ren.hiz : half_h;
    static int next = 0;
    for (auto _ : st) {
        clk.prd = 1.0f / 60.0f;
        clk.elapsed_time += clk.prd;
        if (st.range(2)) {
            // The recorder's next record, and the end mark after it, as a flight writes them.
            next = (next + 1) % 9000;
            ring[next].net_time = 1.0f + clk.elapsed_time;
            ring[next].pln_loc[0] = 20.0f * float(next % 600) - 6000.0f + 5.0f;
            ring[next].pln_loc[2] = 15.0f * float(next % 400) - 3000.0f;
            ring[(next + 1) % 9000].net_time = 0.0f;
        }
        plot_local_map(0);
        glFinish();
    }
    int i1, j1, i2, j2;
    map_visible_range(&i1, &j1, &i2, &j2);
    st.counters["cells"] = double(i2 - i1 + 1) * double(j2 - j1 + 1);
}
BENCHMARK(BM_PlotLocalMap)
    ->ArgNames({"tab", "zoom", "track"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {1, 6, 50, 1000}, {1}})
    ->Args({0, 1, 0})
    ->Args({0, 50, 0})
    ->Args({4, 1, 0})
    ->Args({4, 50, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace

KESTOVAR_BENCHMARK_MAIN()
