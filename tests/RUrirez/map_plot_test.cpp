// The scenery map: the projection and its inverse, runway corners, dragging airport items,
// the terrain drawer's water and custom passes, the editor map's colours, grid, labels and
// ticks, and two pictures of a generated cell for a person to look at (editor_map.png,
// editor_map_textured.png beside the build).
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "HL_MAP_PLOT.H"
#include "HL_MAP_TEX.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "IO_LANDUSE.H"
#include "IO_OBJ.H"
#include "draw_test.H"
#include "io_temp_dir.H"
#include "screen_shot.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rurirez_map_plot_test {

namespace {

using draw_test::DrawTest;
using draw_test::last_alert;

void set_map(float zoom, float os_lon, float os_lat)
{
    mapv.map_bound_x1 = 10.0f;
    mapv.map_bound_y1 = 10.0f;
    mapv.map_bound_x2 = 1014.0f;
    mapv.map_bound_y2 = 758.0f;
    mapv.map_zoom = zoom;
    mapv.map_scale = (mapv.map_bound_y2 - mapv.map_bound_y1) * zoom;
    mapv.map_os_x = os_lon;
    mapv.map_os_z = os_lat;
}

TEST(MapProjection, RoundTripsAtEveryLatitude)
{
    for (float zoom : {1.0f, 30.0f})
        for (float lat : {0.0f, 60.0f, 89.9f}) {
            set_map(zoom, -120.0f, lat - 0.01f);
            const float lon = -119.99f;
            EXPECT_NEAR(ret_lat(ret_y(lat)), lat, 1e-4f) << zoom;
            EXPECT_NEAR(ret_lon(ret_x(lon, lat), ret_y(lat)), lon, 1e-4f) << zoom << " " << lat;
        }
    // Over the pole, on a map of no height and at zoom 0 the positions stay finite.
    set_map(1.0f, 0.0f, 89.0f);
    EXPECT_TRUE(std::isfinite(ret_lon(500.0f, ret_y(90.0f))));
    mapv.map_bound_y2 = mapv.map_bound_y1;
    EXPECT_FLOAT_EQ(ret_lat(400.0f), 89.0f);
    EXPECT_FLOAT_EQ(ret_lon(400.0f, 300.0f), 0.0f);
    set_map(0.0f, 3.0f, 4.0f);
    EXPECT_FLOAT_EQ(ret_lon(400.0f, 300.0f), 3.0f);
}

TEST(MapProjection, TickStepByZoom)
{
    const struct {
        float zoom;
        int step;
    } cases[] = {{0.2f, 10}, {0.5f, 8}, {1.0f, 4}, {2.0f, 2}, {3.0f, 1}, {8.0f, 1}, {100.0f, 1}};
    for (const auto &c : cases) EXPECT_EQ(map_tick_step(c.zoom), c.step) << c.zoom;
}

// The destination of a great-circle step from (lat, lon), degrees, metres, on radius R.
void step_on_sphere(double R, double lat, double lon, double bearing, double dist, double *lat2, double *lon2)
{
    const double d2r = 3.14159265358979323846 / 180.0, a = dist / R;
    const double p1 = lat * d2r, b = bearing * d2r;
    const double p2 = std::asin(std::sin(p1) * std::cos(a) + std::cos(p1) * std::sin(a) * std::cos(b));
    const double l2 = lon * d2r + std::atan2(std::sin(b) * std::sin(a) * std::cos(p1), std::cos(a) - std::sin(p1) * std::sin(p2));
    *lat2 = p2 / d2r;
    *lon2 = l2 / d2r;
}

// The map's scene: one cell at (45, -120) and its airport, under the editor's selections.
class MapScene : public DrawTest {
protected:
    float lat_file = 45.0f, lon_file = -120.0f;
    int tab = 0, show_tex = 0, show_texname = 1, show_polynum = 1, units = 425, i_elev = 40, j_elev = 60, ins = -1,
        nav = -1, apt = 0, rwy = 1, sta = 1;
    map_edit_links keep = map_edit;

    static void cell_centre(double *lat0, double *lon0)
    {
        *lat0 = 45.5;
        *lon0 = -119.5;
    }

    env_cell_links kept_cell{};

    void SetUp() override
    {
        DrawTest::SetUp();
        std::snprintf(bmp_path, sizeof bmp_path, "%s/Resources:bitmaps:", KESTOVAR_INSTALL_DIR);
        std::memset(&ren, 0, sizeof ren);
        if (draw_test::gl_current()) {
            draw_test::fixed_gl_state();
            glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ogl_base_amb);  // the programs' scene ambient, not GL's own
        }
        VEZEZU_read_land_use();
        o_tres = -99;
        map_edit = {&tab, &show_tex, &show_texname, &show_polynum, &units, &i_elev,
                    &j_elev, &ins, &nav, &apt, &rwy, &sta};
        kept_cell = env_cell;
        env_cell.map_lat_file = &lat_file;
        env_cell.map_lon_file = &lon_file;
        local_frame_origin_hook = cell_centre;
        prg.planet = 0;
        clk.prd = 0.05f;
        inp.mouse_clicked = inp.now_dragging = 0;
        dragging_twr = dragging_sta = dragging_rwy = 0;
        set_map(1.0f, lon_file - 0.05f, lat_file - 0.02f);
        vec_apt.clear();
        vec_nav.clear();
        vec_MOD.clear();
        vec_INS.clear();
        for (auto *v : {&vec_roads, &vec_trail, &vec_rails, &vec_power, &vec_taxis, &vec_river}) v->clear();
        apt_lcl_max = -1;
        std::memset(ter_body_id, 0, sizeof ter_body_id);
        // Hills rising to the north-east, a lake of still water in the west.
        for (int i = 0; i < NODE_I; ++i)
            for (int j = 0; j < NODE_J; ++j) {
                planelat[i][j] = lat_file + j / 200.0f;
                planelon[i][j] = lon_file + i / 150.0f;
                const float hill = 400.0f * std::sin(i * 0.05f) * std::sin(j * 0.04f) + 2.0f * i + 3.0f * j;
                const float dx = (i - 35) / 18.0f, dy = (j - 120) / 25.0f;
                const bool lake = dx * dx + dy * dy < 1.0f;
                planexyz[i][j][1] = lake ? 120.0f : fmaxf(hill, 130.0f);
                landuse[i][j] = lake ? 14 : (i + j / 2) % 40 < 20 ? 3 : 7;
            }
        add_airport();
    }
    void TearDown() override
    {
        map_edit = keep;
        local_frame_origin_hook = nullptr;
        env_cell = kept_cell;  // later tests read the cell through the library's own links
        vec_apt.clear();
        vec_nav.clear();
        vec_MOD.clear();
        vec_INS.clear();
        apt_lcl_max = -1;
        DrawTest::TearDown();
    }
    void add_airport()
    {
        vec_apt_struct a = zero_apt;
        std::snprintf(a.id, sizeof a.id, "KVTR");
        std::snprintf(a.name, sizeof a.name, "Vestry Field");
        a.h = 420.0f;
        a.twr_lat = 45.595f;
        a.twr_lon = -119.38f;
        const struct {
            float lat, lon, psi, len, width, blast;
        } runways[] = {{45.60f, -119.40f, 10.0f, 8000, 150, 300.015f},
                       {45.60f, -119.37f, 130.0f, 6000, 100, 0.0f},
                       {45.61f, -119.42f, 70.0f, 4500, 75, 0.0f}};
        for (const auto &r : runways) {
            vec_rwy_struct w = zero_rwy;
            w.lat = r.lat, w.lon = r.lon, w.psi_true = r.psi, w.len = r.len, w.width = r.width, w.blast = r.blast;
            a.rwy.push_back(w);
        }
        for (float d : {0.0f, 0.004f, 0.008f}) {
            vec_sta_struct s = zero_sta;
            s.lat = 45.590f + d;
            s.lon = -119.390f;
            a.sta.push_back(s);
        }
        vec_apt.push_back(a);
        apt_lcl_to_wrl[0] = 0;
        apt_lcl_max = 0;
    }
    // Every navaid kind, the object symbols and the six line kinds.
    void add_things()
    {
        const struct {
            int type;
            float lat, lon, psi;
        } navs[] = {{2, 45.20f, -119.80f, 0},   {3, 45.30f, -119.80f, 0},   {4, 45.60f, -119.45f, 10},
                    {5, 45.45f, -119.80f, 250}, {6, 45.55f, -119.80f, 10},  {7, 45.40f, -119.65f, 10},
                    {8, 45.45f, -119.65f, 40},  {9, 45.50f, -119.65f, 80},  {12, 45.25f, -119.65f, 0}};
        for (const auto &n : navs) {
            vec_nav_struct v = zero_nav;
            v.type = n.type, v.lat = n.lat, v.lon = n.lon, v.psi_true = n.psi, v.inreg = 1;
            vec_nav.push_back(v);
        }
        app_id = APP_TERRASHAPER;
        const int types[] = {2, 3, 5, 6, 8};
        for (int k = 0; k < 5; ++k) {
            char name[8];
            std::snprintf(name, sizeof name, "%d", types[k]);
            build_obs(-119.85f + 0.04f * k, 45.72f, 100.0f, 0.0f, name, types[k], 0, 0);
        }
        app_id = APP_VANTREL;
        std::vector<vec_lin_struct> *lines[6] = {&vec_roads, &vec_trail, &vec_rails, &vec_power, &vec_taxis, &vec_river};
        for (int g = 0; g < 6; ++g)
            for (int k = 0; k < 6; ++k) {
                vec_lin_struct p = zero_lin;
                p.data[0] = 45.05f + 0.05f * g + 0.02f * std::sin(k * 1.3f + g);
                p.data[1] = -119.95f + 0.08f * k + 0.3f * (g % 2);
                p.data[8] = k == 5 ? -999.0f : 1.0f;
                lines[g]->push_back(p);
            }
    }
    void clear()
    {
        glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Map point of node (i, j) in window pixels.
    std::vector<int> colour_at(float lon, float lat) { return pixel(int(ret_x(lon, lat)), int(ret_y(lat))); }
};

TEST_F(MapScene, RunwayCornersFollowTheSphere)
{
    // psi 0, blast 300.015: a 300 ft pad beyond the south end, 150 ft beyond the north.
    float lat[4], lon[4], el[4];
    plot_build_rwy(0, 0, lat, lon, el, 0);
    const vec_rwy_struct r0 = vec_apt[0].rwy[0];
    const double R = local_frame_radius(), ft = 0.3048;
    struct corner_case {
        int k;
        double along_bearing, along, across_bearing, across;
    } cases[] = {
        {0, r0.psi_true + 180.0, (4000 + 300) * ft, r0.psi_true + 270.0, 75 * ft},
        {1, r0.psi_true + 180.0, (4000 + 300) * ft, r0.psi_true + 90.0, 75 * ft},
        {2, r0.psi_true, (4000 + 150) * ft, r0.psi_true + 270.0, 75 * ft},
        {3, r0.psi_true, (4000 + 150) * ft, r0.psi_true + 90.0, 75 * ft},
    };
    for (const corner_case &c : cases) {
        double la, lo, la2, lo2;
        step_on_sphere(R, r0.lat, r0.lon, c.along_bearing, c.along, &la, &lo);
        step_on_sphere(R, la, lo, c.across_bearing, c.across, &la2, &lo2);
        EXPECT_NEAR(lat[c.k], la2, 2e-5) << c.k;  // about 2 m
        EXPECT_NEAR(lon[c.k], lo2, 3e-5) << c.k;
        // The corners keep the centre's height in the cell's frame, which tilts away from the
        // runway's own vertical by the distance between them.
        EXPECT_NEAR(el[c.k], 420 * ft, 5.0) << c.k;
    }
    // The simulator's call: metres, with its own centre.
    runway_corners(R, 46.0, -118.5, 45.0f, -120.0f, 100.0f, 0.0f, 1000.0f, 40.0f, 300.015f, lat, lon, el);
    double la, lo;
    step_on_sphere(R, 45.0, -120.0, 180.0, 500.0 + 300 * ft, &la, &lo);
    EXPECT_NEAR((lat[0] + lat[1]) * 0.5, la, 2e-5);
    step_on_sphere(R, 45.0, -120.0, 0.0, 500.0 + 150 * ft, &la, &lo);
    EXPECT_NEAR((lat[2] + lat[3]) * 0.5, la, 2e-5);
    EXPECT_NEAR(el[0], 100.0f, 20.0f);
}

TEST_F(MapScene, DraggingMovesOnlyTheSelectedStart)
{
    set_map(20.0f, -119.40f, 45.58f);
    tab = 3;
    vec_apt_struct &a = vec_apt[0];
    const vec_sta_struct s1 = a.sta[1], s2 = a.sta[2];
    // Press on start location 0.
    inp.mx = ret_x(a.sta[0].lon, a.sta[0].lat) + 1.0f;
    inp.my = ret_y(a.sta[0].lat) - 1.0f;
    inp.mouse_clicked = 1;
    inp.now_dragging = 1;
    plot_build_apt(100, 100, 52, 0, 0, 0);
    EXPECT_EQ(dragging_sta, 1);
    EXPECT_EQ(sta, 0);
    // Move the mouse 30 pixels north with the button held.
    inp.mouse_clicked = 0;
    const float lat_before = a.sta[0].lat;
    inp.my += 30.0f;
    plot_build_apt(100, 100, 52, 0, 0, 0);
    EXPECT_NEAR(a.sta[0].lat - lat_before, 30.0f / mapv.map_scale, 1e-5f);
    EXPECT_EQ(a.sta[1].lat, s1.lat);
    EXPECT_EQ(a.sta[2].lat, s2.lat);
    // A click on the tower while the drag goes on starts nothing.
    inp.mx = ret_x(a.twr_lon, a.twr_lat);
    inp.my = ret_y(a.twr_lat);
    inp.mouse_clicked = 1;
    const float twr = a.twr_lat;
    plot_build_apt(100, 100, 52, 0, 0, 0);
    EXPECT_EQ(dragging_twr, 0);
    EXPECT_EQ(a.twr_lat, twr);
    // Released: the next drawing ends the drag; below zoom 15 nothing can be grabbed.
    inp.now_dragging = 0;
    inp.mouse_clicked = 0;
    plot_build_apt(100, 100, 52, 0, 0, 0);
    EXPECT_EQ(dragging_sta, 0);
    NEED_GL();
    mapv.map_zoom = 10.0f;
    inp.mouse_clicked = inp.now_dragging = 1;
    plot_build_apt(ret_x(a.twr_lon, a.twr_lat), ret_y(a.twr_lat), 52, 0, 1, 0);
    EXPECT_EQ(dragging_twr, 0);
}

TEST_F(MapScene, LakesGridLabelsAndTicks)
{
    NEED_GL();
    ASSERT_TRUE(draw_test::load_interface_look());
    // A flat lake, and one whose shore steps by more than half a metre.
    set_map(6.0f, -119.80f, 45.56f);
    for (int i = 20; i < 35; ++i)
        for (int j = 110; j < 125; ++j) landuse[i][j] = 14, planexyz[i][j][1] = 120.0f;
    planexyz[30][121][1] = 121.0f;
    prep_border_texes();
    clear();
    plot_2d_map(0);
    auto nearer = [](const std::vector<int> &px, int a, int b) {
        auto dist = [&](int c) {
            // Lit at about the same level as the drawn colour: compare hue by ratios.
            double d = 0, s = 0;
            for (int k = 0; k < 3; ++k) s += col_rgb[c][k];
            double t = px[0] + px[1] + px[2] + 1e-3;
            for (int k = 0; k < 3; ++k) d += std::fabs(px[k] / t - col_rgb[c][k] / (s + 1e-6));
            return d;
        };
        return dist(a) < dist(b) ? a : b;
    };
    const float flat_lon = planelon[23][113] + 0.5f / 150, flat_lat = planelat[23][113] + 0.5f / 200;
    const float step_lon = planelon[30][120] + 0.5f / 150, step_lat = planelat[30][120] + 0.5f / 200;
    EXPECT_EQ(nearer(colour_at(flat_lon, flat_lat), 18, 4), 18);
    EXPECT_EQ(nearer(colour_at(step_lon, step_lat), 18, 4), 4);

    // The grid appears above zoom 4 and the node labels above 30.
    auto glyphs_at = [&](float zoom) {
        set_map(zoom, -119.8f, 45.56f);
        int n = 0;
        char_test_hook = [&](float, float, int, int) { n++; };
        clear();
        plot_2d_map(0);
        char_test_hook = nullptr;
        return n;
    };
    auto grid_pixels = [&](float zoom) {
        set_map(zoom, -119.8f, 45.56f);
        clear();
        plot_2d_map(0);
        const auto shot = draw_test::screen_rgb();
        set_map(zoom, -119.8f, 45.56f);
        return shot;
    };
    const auto without = grid_pixels(4.0f), with = grid_pixels(4.001f);
    int changed = 0;
    for (size_t k = 0; k < with.size(); k += 3) changed += std::abs(with[k] - without[k]) > 8;
    EXPECT_GT(changed, 5000);
    const int below = glyphs_at(30.0f), above = glyphs_at(30.01f);
    EXPECT_GT(above, below + 200);
    EXPECT_TRUE(last_alert(0).empty());
}

TEST_F(MapScene, WaterFramesAndCustomCells)
{
    NEED_GL();
    ASSERT_TRUE(draw_test::load_interface_look());
    // Land texture 0 red, the water frames blue, the first custom texture green at half alpha.
    auto solid = [](int slot, unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
        std::vector<unsigned char> px(16 * 16 * 4);
        for (size_t k = 0; k < px.size(); k += 4) px[k] = r, px[k + 1] = g, px[k + 2] = b, px[k + 3] = a;
        OGL_load_tex("test", slot, 0, GL_RGBA, 16, 16, px.data());
    };
    solid(0, 255, 0, 0, 255);
    for (int s = TEX_WATER_FRAMES.lo; s <= TEX_WATER_FRAMES.hi; ++s) solid(s, 0, 0, 255, 255);
    solid(custom_terrain_slot(0), 0, 255, 0, 128);
    std::memset(&ren.tex_of_use, 0, sizeof ren.tex_of_use);
    ren.num_land_texes = 2;
    ren.tex_of_use[14] = ren.tex_of_use[15] = 1;
    ren.tex_is_water[0] = 0, ren.tex_is_water[1] = 1;
    ren.tex_tiles[0] = ren.tex_tiles[1] = 1.0f;
    ren.shadow_final_tex = 0, ren.plot_lan_lite = 0;
    for (int i = 0; i < NODE_I; ++i)
        for (int j = 0; j < NODE_J; ++j) {
            landuse[i][j] = i < 75 ? 15 : 3;
            PLOT_planetex[i][j] = i < 75 ? 1 : 0;
            planenrml[i][j][0] = planenrml[i][j][2] = 0.0f;
            planenrml[i][j][1] = 1.0f;
        }
    PLOT_planetex[100][100] = custom_terrain_slot(0);
    const float st[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    std::memcpy(planest[100][100], st, sizeof st);
    show_tex = 1;
    set_map(8.0f, planelon[95][95], planelat[95][95]);
    clear();
    ren.vram[0] = 1024;
    plot_2d_map(0);
    EXPECT_TRUE(last_alert(0).empty());
    EXPECT_TRUE(in_slot_range(water_frame_slot(), TEX_WATER_FRAMES));
    // A custom cell: texture 0 under it, its own texture blended over it.
    const auto custom = colour_at(planelon[100][100] + 0.5f / 150, planelat[100][100] + 0.5f / 200);
    EXPECT_GT(custom[0], 40);
    EXPECT_GT(custom[1], 40);
    const auto land = colour_at(planelon[105][100] + 0.5f / 150, planelat[105][100] + 0.5f / 200);
    EXPECT_GT(land[0], 100);
    EXPECT_LT(land[1], 20);
    // Water takes the blue frames, never its own (red) slot.
    set_map(8.0f, planelon[40][95], planelat[40][95]);
    clear();
    plot_2d_map(0);
    const auto water = colour_at(planelon[45][100] + 0.5f / 150, planelat[45][100] + 0.5f / 200);
    EXPECT_GT(water[2], 20);
    EXPECT_LT(water[0], 5);
}

TEST_F(MapScene, PicturesOfACell)
{
    NEED_GL();
    ASSERT_TRUE(draw_test::load_interface_look());
    add_things();
    tab = 2;  // the lines tab shows the line handles and runway centre lines
    set_map(1.0f, lon_file - 0.04f, lat_file - 0.02f);
    prep_border_texes();
    clear();
    plot_2d_map(1);
    // The airport and the things at a closer zoom, in a window in the corner.
    set_map(16.0f, -119.455f, 45.572f);
    mapv.map_bound_x1 = 600.0f, mapv.map_bound_y1 = 420.0f, mapv.map_bound_x2 = 1010.0f, mapv.map_bound_y2 = 755.0f;
    mapv.map_scale = (mapv.map_bound_y2 - mapv.map_bound_y1) * mapv.map_zoom;
    plot_2d_map(1);
    const auto shot = draw_test::shoot("editor_map.png");
    EXPECT_TRUE(last_alert(0).empty()) << last_alert(0);
    EXPECT_GT(draw_test::pixels_of(shot, 18), 2000);  // the lake

    // The same cell with its textures and border overlays.
    show_tex = 1;
    set_map(1.0f, lon_file - 0.04f, lat_file - 0.02f);
    clear();
    plot_2d_map(1);
    set_map(6.0f, -119.80f, 45.55f);
    mapv.map_bound_x1 = 600.0f, mapv.map_bound_y1 = 420.0f, mapv.map_bound_x2 = 1010.0f, mapv.map_bound_y2 = 755.0f;
    mapv.map_scale = (mapv.map_bound_y2 - mapv.map_bound_y1) * mapv.map_zoom;
    plot_2d_map(1);
    draw_test::shoot("editor_map_textured.png");
    EXPECT_TRUE(last_alert(0).empty()) << last_alert(0);
}

// A border cell shows its base texture where the overlay's mask is clear and the overlay
// where it is opaque: forest on the west corners, grass on the east ones.
TEST_F(MapScene, BorderOverlayThroughItsMask)
{
    NEED_GL();
    for (int i = 0; i < NODE_I; ++i)
        for (int j = 0; j < NODE_J; ++j) landuse[i][j] = i <= 80 ? 3 : 7, planexyz[i][j][1] = 0.0f;
    prep_border_texes();
    ASSERT_EQ(PLOT_planetex[80][100], BORDER_CELL);
    show_tex = 1;
    set_map(40.0f, planelon[79][100], planelat[80][100]);
    clear();
    plot_2d_map(1);
    auto at = [&](float fi, float fj) { return colour_at(lon_file + fi / 150.0f, lat_file + fj / 200.0f); };
    auto diff = [](const std::vector<int> &a, const std::vector<int> &b) {
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
    };
    const auto forest = at(79.5f, 100.5f), grass = at(81.5f, 100.5f);
    ASSERT_GT(diff(forest, grass), 30);
    const auto west = at(80.1f, 100.5f), east = at(80.9f, 100.5f);
    EXPECT_LT(diff(west, forest), diff(west, grass));
    EXPECT_LT(diff(east, grass), diff(east, forest));
}

// Masks that show only part of their square are drawn over that part alone, cut along the
// cell's diagonal: the picture is the one of every layer drawn over its whole cell, a cell at
// a time, to within the two levels a nearly clear mask texel may add. A patch of forest in
// grass and a lone forest node give corner, edge, three-corner and diagonal masks alike.
TEST_F(MapScene, TrimmedBorderOverlaysDrawWhatWholeCellsDrew)
{
    NEED_GL();
    for (int i = 0; i < NODE_I; ++i)
        for (int j = 0; j < NODE_J; ++j) {
            const int di = i - 75, dj = j - 100;
            const bool patch = std::abs(di) + std::abs(dj) <= 4 || (di == 8 && dj == 3) || (di == -7 && dj == -6) ||
                               (di == -6 && dj == -5);
            landuse[i][j] = patch ? 3 : 7, planexyz[i][j][1] = 0.0f;
        }
    prep_border_texes();
    ASSERT_EQ(PLOT_planetex[75][104], BORDER_CELL);
    show_tex = 1;
    clk.prd = 0.0f;
    set_map(12.0f, planelon[70][95], planelat[70][95]);
    auto shot = [&](int borders) {
        clear();
        plot_2d_map(borders);
        return draw_test::screen_rgb();
    };
    const auto plain = shot(0);

    // Some layer is trimmed, else this shows nothing.
    int trimmed = 0;
    for (int i = 60; i <= 90; ++i)
        for (int j = 85; j <= 115; ++j) {
            if (PLOT_planetex[i][j] != BORDER_CELL) continue;
            for (int k = 1; k <= 3; ++k) {
                if (k > 1 && BORD_planetex[i][j][k] >= NO_BORDER_TEX) continue;
                float e[4];
                border_mask_extent(BORD_alphatex[i][j][k], e);
                if (e[0] > 0.0f || e[1] > 0.0f || e[2] < 1.0f || e[3] < 1.0f) ++trimmed;
            }
        }
    ASSERT_GT(trimmed, 3);
    const auto trimmed_shot = shot(1);
    border_mask_extents_forget();
    const auto whole_shot = shot(1);
    long border_channels = 0;
    for (std::size_t k = 0; k < plain.size(); ++k) border_channels += plain[k] != whole_shot[k];
    ASSERT_GT(border_channels, 1000) << "no border drawn";

    int worst = 0;
    long differing = 0;
    for (std::size_t k = 0; k < whole_shot.size(); ++k) {
        const int d = std::abs(int(whole_shot[k]) - int(trimmed_shot[k]));
        worst = intmax2(worst, d);
        differing += d > 0;
    }
    EXPECT_LE(worst, 2) << differing << " channels differ";
}

TEST_F(MapScene, SymbolsOfEveryKindAndTheirFaults)
{
    NEED_GL();
    ASSERT_TRUE(draw_test::load_interface_look());
    add_things();
    clear();
    set_map(40.0f, -119.86f, 45.715f);
    // Object palette icons, every symbol of the table, and the custom outline above zoom 30.
    const int object_types[] = {2, 3, 5, 6, 8, 97, 98, 99, 100, 101, 102, 103, 104};
    for (int k = 0; k < 13; ++k) plot_thing(60.0f + 40.0f * k, 700.0f, 52, 0, object_types[k], -1);
    plot_thing(ret_x(vec_INS[4].xyzpsi[0], vec_INS[4].xyzpsi[2]), ret_y(vec_INS[4].xyzpsi[2]), 52, 0, 8, 4);
    const auto shot = draw_test::screen_rgb();
    EXPECT_GT(draw_test::pixels_of(shot, 52), 200);
    EXPECT_THROW(plot_thing(100, 100, 52, 0, 7, -1), fatal_alert);
    EXPECT_EQ(last_alert(0), "Bad obj_type type!");
    EXPECT_THROW(plot_thing(100, 100, 52, 1, 10, 0), fatal_alert);
}

// A minute label a symbol stands on is left out, not drawn under it (San Clemente Island's NDB
// stood on the bottom edge's "36").
TEST_F(MapScene, NoMinuteLabelStandsUnderASymbol)
{
    NEED_GL();
    ASSERT_TRUE(draw_test::load_interface_look());
    struct digit {
        float x, y;
    };
    const auto label_digits = [this] {
        std::vector<digit> d;
        char_test_hook = [&d](float x, float y, int c, int) {
            if (c >= '0' && c <= '9') d.push_back({x, y});
        };
        clear();
        plot_2d_map(0);
        char_test_hook = nullptr;
        return d;
    };
    // A label of the bottom edge (two digits 6 wide on the strip over it), well inside the map.
    const float y1 = mapv.map_bound_y1;
    float at_x = -1.0f;
    for (const digit &d : label_digits())
        if (std::fabs(d.y - (y1 + 10.0f)) < 1.0f && d.x > 300.0f && at_x < 0.0f) at_x = d.x + 6.0f;
    ASSERT_GT(at_x, 0.0f) << "no label along the bottom";
    vec_nav_struct ndb = zero_nav;
    ndb.type = 2, ndb.inreg = 1;
    ndb.lat = ret_lat(y1 + 15.0f), ndb.lon = ret_lon(at_x, y1 + 15.0f);
    vec_nav.push_back(ndb);
    int near = 0;
    for (const digit &d : label_digits()) {
        EXPECT_FALSE(d.x + 6.0f > at_x - 8.0f && d.x < at_x + 8.0f && d.y + 10.0f > y1 + 7.0f && d.y < y1 + 23.0f)
            << "a digit at " << d.x << ", " << d.y << " under the symbol at " << at_x;
        near += std::fabs(d.y - (y1 + 10.0f)) < 1.0f;
    }
    EXPECT_GT(near, 4) << "the other labels stay";
}

// The plain pass as the editor drew it before vertex arrays: a triangle strip per run of
// cells of one texture, a vertex at a time, the viewer still.
void draw_strips_by_hand(const terrain_mesh &m)
{
    map_dimensions = 2;
    const int i1 = ren.i1_plot, i2 = ren.i2_plot, j1 = ren.j1_plot, j2 = ren.j2_plot;
    for (int t = 0; t < ren.num_land_texes; ++t) {
        const bool water = ren.tex_is_water[t] != 0;
        if (!water && ren.vram[t] == 0) continue;
        set_water_land_color_state(water, 0, 1, 1, 0, 0);
        OGL_bind(water ? water_frame_slot() : t, 0);
        const float tiles = ren.tex_tiles[t] > 0.0f ? ren.tex_tiles[t] : 1.0f;
        const int n = static_cast<int>(tiles) > 1 ? static_cast<int>(tiles) : 1;
        // The coordinates count from the viewer's column rounded to whole repeats of at least
        // 64 cells.
        const int step = n * ((64 + n - 1) / n);
        for (int j = j1; j <= j2; ++j) {
            const int off = int_seedrand(0, n, j % 201) - intnear(ren.ic_plot, step);
            bool open = false;
            for (int i = i1; i <= i2 + 1; ++i) {
                bool here = false;
                if (i <= i2) {
                    const int c = m.planetex[i * m.nj + j];
                    here = c == t || (c == BORDER_CELL && m.bord_tex[i * m.nj + j][0] == t) ||
                           (t == 0 && is_custom_terrain_slot(c));
                }
                if (here && !open) glBegin(GL_TRIANGLE_STRIP), open = true;
                if (open) terrain_strip_2d_3d(m, i, j, float(i + off) / tiles, water);
                if (!here && open) glEnd(), open = false;
            }
        }
    }
}

// The editor's cell drawn from arrays gives the very pixels of the strips drawn by hand,
// whether the arrays are built at each call or kept; kept arrays are built once and again
// only when the mesh's change count moves, and then show the changed mesh.
TEST_F(MapScene, ArraysDrawWhatTheStripsDrewAndFollowChanges)
{
    NEED_GL();
    ASSERT_TRUE(draw_test::load_interface_look());
    prep_border_texes();
    ren.shadow_final_tex = 0, ren.plot_lan_lite = 0;
    clk.prd = 0.0f;  // water and its frames stand still between the pictures
    set_map(2.0f, lon_file + 0.1f, lat_file + 0.2f);
    static float xyz[NODE_I][NODE_J][3];
    auto place = [&](float dx) {
        for (int i = 0; i < NODE_I; ++i)
            for (int j = 0; j < NODE_J; ++j) {
                xyz[i][j][0] = ret_x(planelon[i][j], planelat[i][j]) + dx;
                xyz[i][j][1] = ret_y(planelat[i][j]);
                xyz[i][j][2] = 0.0f;
            }
    };
    ren.i1_plot = 20, ren.i2_plot = 140, ren.j1_plot = 10, ren.j2_plot = 190, ren.ic_plot = 80;
    terrain_mesh m = editor_mesh(xyz);
    auto picture = [&](unsigned generation, bool by_hand) {
        clear();
        m.generation = generation;
        if (by_hand) {
            draw_strips_by_hand(m);
        } else {
            terrain_draw_mesh(m, 2, 1, 0);
        }
        return draw_test::screen_rgb();
    };
    clear();
    const auto blank = draw_test::screen_rgb();
    place(0.0f);
    const auto strips = picture(0, true);
    ASSERT_FALSE(strips == blank);
    EXPECT_TRUE(picture(0, false) == strips);
    const std::uint64_t before = terrain_cells_built();
    EXPECT_TRUE(picture(7, false) == strips);
    const std::uint64_t once = terrain_cells_built();
    EXPECT_GT(once, before);
    EXPECT_TRUE(picture(7, false) == strips);
    EXPECT_EQ(terrain_cells_built(), once) << "kept arrays were built again without a change";

    // The mesh moves 40 pixels east: with its count moved the kept arrays follow it.
    place(40.0f);
    const auto moved = picture(0, true);
    EXPECT_FALSE(moved == strips);
    EXPECT_TRUE(picture(8, false) == moved);
    EXPECT_GT(terrain_cells_built(), once);
    // A land texture's new repeat (a texture of another shape loaded) rebuilds them too.
    const std::uint64_t after_move = terrain_cells_built();
    const int t = PLOT_planetex[100][100];
    ASSERT_TRUE(t >= 0 && t < ren.num_land_texes && !ren.tex_is_water[t]) << t;
    ren.tex_tiles[t] += 0.5f;
    const auto retiled = picture(0, true);
    EXPECT_TRUE(picture(8, false) == retiled);
    EXPECT_GT(terrain_cells_built(), after_move);
}

}  // namespace

}  // namespace rurirez_map_plot_test
