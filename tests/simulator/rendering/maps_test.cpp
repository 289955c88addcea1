// The local map: what each tab shows, the distance scale, the recorded track's segments,
// the cells' colours, and which symbols the map draws where.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "HL_GRAPH.H"
#include "HL_MAP_PLOT.H"
#include "HL_TYPES.H"
#include "HL_TYPES_NET.H"
#include "HL_TYPES_SET.H"
#include "IO_OBJ.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "draw_test.H"
#include "screen_shot.H"
#include "HL_CLOCK.H"
#include "IO_ENV.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rendering_maps_test {

namespace {

struct drawn {
    std::string what;
    int colour;
    float x1, y1, x2, y2;
    int type, index;
};
std::vector<drawn> calls;
std::vector<std::array<float, 3>> shades;  // the palette colour of each call as it was then
snap_struct ring[9000];

void record(const drawn &d)
{
    calls.push_back(d);
    shades.push_back({col_rgb[d.colour][0], col_rgb[d.colour][1], col_rgb[d.colour][2]});
}
void record_line(int c, float, float x1, float y1, float x2, float y2) { record({"line", c, x1, y1, x2, y2, 0, 0}); }
void record_number(int c, float x, float y, float v, int, int, int, int) { record({"number", c, x, y, v, 0, 0, 0}); }
void record_thing(float x, float y, int c, int is_nav, int type, int index)
{
    record({is_nav ? "navaid" : "thing", c, x, y, 0, 0, type, index});
}
void record_apt(float x, float y, int c, int apt, int, int) { record({"airport", c, x, y, 0, 0, 0, apt}); }
void record_rect(int c, float, float x, float y, float, float) { record({"rect", c, x, y, 0, 0, 0, 0}); }
void record_string(int c, float x, float y, const char *, float, int) { record({"string", c, x, y, 0, 0, 0, 0}); }

int count(const std::string &what, int colour = -1)
{
    int n = 0;
    for (const drawn &d : calls) n += d.what == what && (colour < 0 || d.colour == colour);
    return n;
}

class LocalMap : public draw_test::DrawTest {
protected:
    map_draw_calls keep = map_draw;
    void SetUp() override
    {
        DrawTest::SetUp();
        calls.clear();
        shades.clear();
        map_draw = {record_line, record_rect, record_string, record_number, record_thing, record_apt};
        std::memset(ring, 0, sizeof ring);
        scn_services.replay_ring = ring;
        scn_services.replay_ring_size = 9000;
        plot_track_reset();
        prg.planet = 0;
        wnd.win_x = wnd.win_y = 0;
        wnd.top_win = SIM_WIN_MAP;
        mapv.map_bound_x1 = 15, mapv.map_bound_y1 = 15, mapv.map_bound_x2 = 885, mapv.map_bound_y2 = 700;
        con.nmtomtrs = 1852.0f;
        con.fttomtrs = 0.3048f;
        con.planet_rad = 6378145.0f;
        // A flat square region of 450 x 400 cells of 500 m, all land.
        for (int i = 0; i <= 450; ++i)
            for (int j = 0; j <= 400; ++j) {
                regn_xyz[i][j][0] = (i - 225) * 500.0f;
                regn_xyz[i][j][1] = 0.0f;
                regn_xyz[i][j][2] = (200 - j) * 500.0f;
                regn_normal[i][j][0] = regn_normal[i][j][2] = 0.0f;
                regn_normal[i][j][1] = 1.0f;
                regn_landuse[i][j] = 3;
            }
        regn_mesh_changed();
        ren.lox = -112500, ren.hix = 112500, ren.loz = -100000, ren.hiz = 100000;
        con.mtrtopix = 685.0f / 200000.0f;
        set_zoom(1.0f, ren.lox, ren.hiz);
        mapv.map_min_elev = mapv.map_max_elev = 0.0f;
        set.draw_aircrafts = 1;
        set.map_place_plane = 0;
        set.mapW_tab = 0;
        vec_INS.clear();
        vec_MOD.clear();
        vec_nav.clear();
        apt_lcl_max = -1;
    }
    void TearDown() override
    {
        map_draw = keep;
        scn_services.replay_ring = nullptr;
        scn_services.replay_ring_size = 0;
        for (int i = 0; i <= 450; ++i)
            for (int j = 0; j <= 400; ++j) regn_landuse[i][j] = 0;
        regn_mesh_changed();
        rgb_gload = 1.0f;
        vec_INS.clear();
        vec_MOD.clear();
        DrawTest::TearDown();
    }
    static void set_zoom(float zoom, float os_x, float os_z)
    {
        mapv.map_zoom = zoom;
        mapv.map_scale = con.mtrtopix * zoom;
        mapv.map_os_x = os_x;
        mapv.map_os_z = os_z;
    }
};

TEST_F(LocalMap, TabsShowTheirLayersByZoom)
{
    const struct {
        int tab;
        float zoom;
        bool navaids, fixes, lines, objects, textured;
    } cases[] = {
        {0, 1.0f, true, false, false, false, false},  {0, 5.0f, true, false, false, false, false},
        {0, 5.01f, true, true, false, false, false},  {2, 1.5f, false, false, true, false, false},
        {2, 1.51f, true, false, true, false, false},  {2, 4.01f, true, false, true, true, false},
        {3, 9.0f, false, false, false, false, false}, {4, 4.01f, false, false, true, true, true},
        {5, 4.0f, false, false, false, false, false}, {5, 4.01f, false, false, false, true, false},
    };
    for (const auto &c : cases) {
        const map_tab_flags f = map_flags(c.tab, c.zoom);
        EXPECT_EQ(f.navaids, c.navaids) << c.tab << " " << c.zoom;
        EXPECT_EQ(f.fixes, c.fixes) << c.tab << " " << c.zoom;
        EXPECT_EQ(f.lines, c.lines) << c.tab << " " << c.zoom;
        EXPECT_EQ(f.objects, c.objects) << c.tab << " " << c.zoom;
        EXPECT_EQ(f.textured, c.textured) << c.tab << " " << c.zoom;
    }
    EXPECT_TRUE(map_flags(0, 1).low_airways && !map_flags(0, 1).high_airways);
    EXPECT_TRUE(map_flags(1, 1).high_airways && !map_flags(1, 1).low_airways);
    for (int t = 2; t <= 5; ++t) EXPECT_FALSE(map_flags(t, 9).low_airways || map_flags(t, 9).high_airways);
}

TEST_F(LocalMap, DistanceScaleStepsAndTicks)
{
    NEED_GL();
    const struct {
        float zoom;
        int step, across, up;
    } cases[] = {{1.0f, 10, 14, 11}, {3.0f, 3, 15, 12}, {6.0f, 1, 23, 18}};  // none far past the map's edges
    for (const auto &c : cases) {
        EXPECT_EQ(map_scale_step(c.zoom), c.step);
        calls.clear();
        set_zoom(c.zoom, ren.lox, ren.hiz);
        plot_local_map(0);
        int across = 0, up = 0;
        float last = 0;
        for (const drawn &d : calls) {
            if (d.what != "number" || d.colour != 76) continue;
            (d.y1 == mapv.map_bound_y1 + 12 ? across : up) += 1;
            last = d.x2;
        }
        EXPECT_EQ(across, c.across) << c.zoom;
        EXPECT_EQ(up, c.up) << c.zoom;
        EXPECT_EQ(last, float(c.up * c.step));
    }
}

TEST_F(LocalMap, TrackBreaksAtTheRingsEndMarkAndAlternatesColours)
{
    // A ring that has wrapped: record 5000 is the end mark, 5001 the oldest.
    for (int k = 0; k < 9000; ++k) {
        ring[k].net_time = k == 5000 ? 0.0f : 1.0f + float((k + 3999) % 9000);
        ring[k].pln_loc[0] = float(k % 100);
    }
    for (int j = 0; j < 9000; ++j) plot_track_segment(j == 0, 100.0f + float(j % 100), 300.0f + float(j % 50), j, 1);
    // Two lines per segment; none for record 0 (the start), 5000 and 5001 (either side of the mark).
    ASSERT_EQ(calls.size(), size_t(2 * (9000 - 3)));
    int last = -1;
    for (size_t k = 0; k < calls.size(); k += 2) {
        ASSERT_TRUE(calls[k].colour == 9 || calls[k].colour == 10);
        EXPECT_EQ(calls[k + 1].colour, calls[k].colour);
        if (last >= 0) {
            EXPECT_NE(calls[k].colour, last) << k;
        }
        last = calls[k].colour;
    }
    // An empty ring draws nothing.
    calls.clear();
    std::memset(ring, 0, sizeof ring);
    for (int j = 0; j < 9000; ++j) plot_track_segment(j == 0, 100.0f, 300.0f, j, 1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(LocalMap, CellColoursOfWaterAndElevation)
{
    // A lake of 20 x 20 nodes: open water inside, shore cells at its rim.
    for (int i = 100; i <= 120; ++i)
        for (int j = 100; j <= 120; ++j) regn_landuse[i][j] = 14;
    auto is = [](const float *rgb, int c) {
        return std::fabs(rgb[0] - col_rgb[c][0]) < 1e-6f && std::fabs(rgb[1] - col_rgb[c][1]) < 1e-6f &&
               std::fabs(rgb[2] - col_rgb[c][2]) < 1e-6f;
    };
    float rgb[3];
    map_cell_rgb(0, 110, 110, 0, 0, 449, 399, rgb);
    EXPECT_TRUE(is(rgb, 50));
    map_cell_rgb(0, 99, 110, 0, 0, 449, 399, rgb);  // touches the lake; its west neighbour is land
    EXPECT_TRUE(is(rgb, 64));
    map_cell_rgb(0, 98, 110, 0, 0, 449, 399, rgb);
    EXPECT_TRUE(is(rgb, 56));
    // At the edge of the drawn range the clamped neighbours are the cell's own row.
    map_cell_rgb(0, 110, 110, 110, 110, 449, 399, rgb);
    EXPECT_TRUE(is(rgb, 50));
    map_cell_rgb(0, 118, 110, 0, 0, 117, 399, rgb);  // one past the range is still inside the lake
    EXPECT_TRUE(is(rgb, 50));
    // The last cell of the mesh tests no node beyond it.
    for (int j = 0; j <= 400; ++j) regn_landuse[450][j] = regn_landuse[449][j] = 14;
    map_cell_rgb(1, 449, 200, 0, 0, 449, 399, rgb);
    EXPECT_TRUE(is(rgb, 50));

    // Tab 5: a flat region takes the middle of the ramp; water is grey.
    EXPECT_FLOAT_EQ(map_cell_rgb(5, 10, 10, 0, 0, 449, 399, rgb), 0.5f);
    EXPECT_FLOAT_EQ(map_cell_rgb(5, 110, 110, 0, 0, 449, 399, rgb), -1.0f);
    EXPECT_FLOAT_EQ(rgb[0], 0.5f);
    // Tab 2: the band of a cell 1,500 ft up, by its height above the sphere.
    for (int i = 225; i <= 226; ++i)
        for (int j = 200; j <= 201; ++j) regn_xyz[i][j][1] = 1500.0f * 0.3048f;
    map_cell_rgb(2, 225, 200, 0, 0, 449, 399, rgb);
    EXPECT_NEAR(rgb[0], 188 / 255.0f, 1e-4f);
    EXPECT_NEAR(rgb[2], 154 / 255.0f, 1e-4f);
}

TEST_F(LocalMap, ObjectsOutsideTheMapAreSkippedAndPlaneColours)
{
    NEED_GL();
    vec_mod_struct m{};
    m.type = 3;
    vec_MOD.push_back(m);
    for (float x : {0.0f, 1.0e6f}) {
        vec_ins_struct ins{};
        ins.mod = 0;
        ins.xyzpsi[0] = x;
        vec_INS.push_back(ins);
    }
    set.mapW_tab = 2;
    set.draw_aircrafts = 3;
    set_zoom(5.0f, -30000.0f, 30000.0f);
    for (int p = 0; p < 3; ++p) flt[p].x = 1000.0f * p, flt[p].z = 0.0f;
    for (int place : {0, 2}) {
        calls.clear();
        set.map_place_plane = place;
        plot_local_map(0);
        std::vector<int> plane_colours;
        int objects = 0;
        for (const drawn &d : calls) {
            if (d.what == "thing" && d.type == 99) plane_colours.push_back(d.colour);
            if (d.what == "thing" && d.type == 3) {
                ++objects;
                EXPECT_NEAR(d.x1, map_coord_x(0.0f), 1e-3f);
                EXPECT_EQ(d.colour, 73);
            }
        }
        EXPECT_EQ(objects, 1);
        EXPECT_EQ(plane_colours, (place == 0 ? std::vector<int>{87, 59, 59} : std::vector<int>{87, 59, 88}));
    }
}

TEST_F(LocalMap, SymbolsAndTheScaleDimWithTheGLoadAndThePaletteComesBack)
{
    NEED_GL();
    set.draw_aircrafts = 2;
    for (int p = 0; p < 2; ++p) flt[p].x = 1000.0f * p, flt[p].z = 0.0f;
    float kept[NUM_COLORS][3];
    std::memcpy(kept, col_rgb, sizeof kept);
    const struct {
        float gload, factor;
    } cases[] = {{1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.gload);
        calls.clear();
        shades.clear();
        rgb_gload = c.gload;
        plot_local_map(0);
        rgb_gload = 1.0f;
        int planes = 0;
        for (const drawn &d : calls) planes += d.what == "thing" && d.type == 99;
        ASSERT_EQ(planes, 2);
        ASSERT_GT(count("line", 76), 2);  // the scale
        for (size_t k = 0; k < calls.size(); ++k)
            for (int i = 0; i < 3; ++i)
                EXPECT_FLOAT_EQ(shades[k][i], kept[calls[k].colour][i] * c.factor) << calls[k].what << " " << calls[k].colour;
        EXPECT_EQ(std::memcmp(kept, col_rgb, sizeof kept), 0);
    }
}

// The terrain is built once per view and drawn from what was built while nothing changes;
// each change of what it shows builds it again, and the picture follows the change.
TEST_F(LocalMap, TheTerrainIsBuiltOncePerViewAndAgainOnEachChange)
{
    NEED_GL();
    set_zoom(4.0f, -20000.0f, 20000.0f);
    for (int tab : {0, 4}) {
        set.mapW_tab = tab;
        plot_local_map(0);
        const unsigned long built = map_terrain_builds();
        for (int k = 0; k < 3; ++k) plot_local_map(0);
        EXPECT_EQ(map_terrain_builds(), built) << "tab " << tab << ": a still map builds nothing";
    }
    set.mapW_tab = 0;
    const struct {
        const char *what;
        void (*change)();
    } changes[] = {
        {"pan", [] { mapv.map_os_x += 500.0f; }},
        {"zoom", [] { set_zoom(8.0f, mapv.map_os_x, mapv.map_os_z); }},
        {"window moved", [] { wnd.win_x += 10.0f; }},
        {"region", [] { regn_mesh_changed(); }},
        {"dimming", [] { rgb_gload = 0.5f; }},
        {"tab", [] { set.mapW_tab = 2; }},
    };
    for (const auto &c : changes) {
        plot_local_map(0);
        const unsigned long built = map_terrain_builds();
        c.change();
        plot_local_map(0);
        EXPECT_EQ(map_terrain_builds(), built + 1) << c.what;
    }
    wnd.win_x = 0.0f;
    rgb_gload = 1.0f;

    // With the library's own drawing the still layers come back as a picture of what was
    // drawn: the same pixels, though the back buffer was cleared in between, and whatever
    // face culling the 3-D scene left on.
    map_draw = keep;
    set.mapW_tab = 2;
    const int points[][2] = {{100, 100}, {450, 350}, {800, 600}, {300, 500}};
    plot_local_map(0);
    std::vector<std::vector<int>> first;
    for (const auto &p : points) first.push_back(pixel(p[0], p[1]));
    const struct {
        const char *left;
        bool cull;
        GLenum front;
    } states[] = {{"no culling", false, GL_CCW}, {"culling, clockwise fronts", true, GL_CW},
                  {"culling, counter-clockwise fronts", true, GL_CCW}};
    for (const auto &st : states) {
        SCOPED_TRACE(st.left);
        if (st.cull) glEnable(GL_CULL_FACE);
        glFrontFace(st.front);
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        const unsigned long built = map_terrain_builds();
        plot_local_map(0);
        EXPECT_EQ(map_terrain_builds(), built);
        for (std::size_t k = 0; k < first.size(); ++k)
            EXPECT_EQ(pixel(points[k][0], points[k][1]), first[k]) << points[k][0] << ", " << points[k][1];
        EXPECT_EQ(glIsEnabled(GL_CULL_FACE), st.cull ? GL_TRUE : GL_FALSE) << "the culling is left as found";
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
    }

    // Land turned to water shows on the next frame once the region says it changed.
    const int x = 450, y = 350;
    const std::vector<int> land = pixel(x, y);
    for (int i = 0; i <= 450; ++i)
        for (int j = 0; j <= 400; ++j) regn_landuse[i][j] = 14;
    regn_mesh_changed();
    plot_local_map(0);
    EXPECT_NE(pixel(x, y), land);
    set.mapW_tab = 0;
}

// At zoom 1 the flat tabs draw the whole region's 180,000 cells a run of cells at a time:
// every run reaches the picture, the last and partial one too. A cell of every ninth row
// and column (a run is about nine rows) and the last cell turn dark when the land turns
// to water; one left undrawn would show the same background both times.
TEST_F(LocalMap, EveryRunOfTheFlatTerrainIsDrawnAtZoomOne)
{
    NEED_GL();
    set.mapW_tab = 3;  // grey land, black water
    const auto centre = [](int i, int j) {
        const float x = (static_cast<float>(i) - 225.0f + 0.5f) * 500.0f, z = (200.0f - static_cast<float>(j) - 0.5f) * 500.0f;
        return std::pair<int, int>{static_cast<int>(map_coord_x(x)), static_cast<int>(map_coord_y(z))};
    };
    std::vector<std::pair<int, int>> cells;
    for (int j = 4; j < 400; j += 9)
        for (int i = 4; i < 450; i += 9) cells.push_back({i, j});
    cells.push_back({449, 399});
    plot_local_map(0);
    std::vector<std::vector<int>> land;
    for (const auto &c : cells) land.push_back(pixel(centre(c.first, c.second).first, centre(c.first, c.second).second));
    for (int i = 0; i <= 450; ++i)
        for (int j = 0; j <= 400; ++j) regn_landuse[i][j] = 14;
    regn_mesh_changed();
    plot_local_map(0);
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const auto at = centre(cells[k].first, cells[k].second);
        const std::vector<int> water = pixel(at.first, at.second);
        EXPECT_LT(water[0] + 60, land[k][0]) << "cell " << cells[k].first << ", " << cells[k].second;
    }
    set.mapW_tab = 0;
}

// Where the cells are a pixel or two (zoom 1) the flat tabs show the relief as a picture of
// a texel a cell; zoomed in, the same cells go out as lit triangles. A cell's middle shows the
// same colour both ways, on land and water, in every flat tab, under a light from the
// north-west over slopes facing every way.
TEST_F(LocalMap, TheReliefAtZoomOneShowsEachCellAsItsLitTrianglesDo)
{
    NEED_GL();
    for (int i = 0; i <= 450; ++i)
        for (int j = 0; j <= 400; ++j) {
            float *n = regn_normal[i][j];
            n[0] = 0.7f * std::sin(0.05f * float(i)), n[1] = 1.0f, n[2] = 0.7f * std::cos(0.07f * float(j));
            const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            for (int k = 0; k < 3; ++k) n[k] /= len;
        }
    for (int i = 100; i <= 140; ++i)
        for (int j = 100; j <= 140; ++j) regn_landuse[i][j] = 14;
    regn_mesh_changed();
    const int cells[][2] = {{50, 50}, {120, 120}, {300, 200}, {225, 350}, {400, 30}, {130, 300}, {20, 380}, {440, 150}};
    const auto centre = [](int i, int j) {
        return std::pair<float, float>{(static_cast<float>(i) - 225.0f + 0.5f) * 500.0f,
                                       (200.0f - static_cast<float>(j) - 0.5f) * 500.0f};
    };
    for (int tab : {0, 2, 3, 5}) {
        SCOPED_TRACE(tab);
        set.mapW_tab = tab;
        set_zoom(1.0f, ren.lox, ren.hiz);
        plot_local_map(0);
        std::vector<std::vector<int>> far;
        for (const auto &c : cells) {
            const auto at = centre(c[0], c[1]);
            far.push_back(pixel(static_cast<int>(map_coord_x(at.first)), static_cast<int>(map_coord_y(at.second))));
        }
        for (std::size_t k = 0; k < far.size(); ++k) {
            const auto at = centre(cells[k][0], cells[k][1]);
            const float scale = con.mtrtopix * 6.0f;
            set_zoom(6.0f, at.first - 385.0f / scale, at.second + 335.0f / scale);
            plot_local_map(0);
            const std::vector<int> near = pixel(static_cast<int>(map_coord_x(at.first)), static_cast<int>(map_coord_y(at.second)));
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(far[k][c], near[c], 4) << "cell " << cells[k][0] << ", " << cells[k][1] << " channel " << c;
        }
    }
    set.mapW_tab = 0;
}

// A road running east through four cells of row 202, filed per cell as the loader files it:
// each cell's run from where the road enters to where it leaves. Where a cell's list lost
// the point where the road came in, the map still draws the road whole.
TEST_F(LocalMap, ARoadCrossingCellEdgesDrawsWhole)
{
    NEED_GL();
    const float z = -1250.0f, end = -999.0f;
    struct run {
        int i;
        std::vector<float> xs;
    };
    const struct {
        const char *filed;
        std::vector<run> runs;
    } cases[] = {
        {"every crossing in both cells",
         {{240, {7600, 8000}}, {241, {8000, 8500}}, {242, {8500, 9000}}, {243, {9000, 9400}}}},
        {"a cell holding one point", {{240, {7600, 8000}}, {241, {8500}}, {242, {8500, 9000}}, {243, {9000, 9400}}}},
        {"a run starting inside its cell",
         {{240, {7600, 8000}}, {241, {8000, 8500}}, {242, {8700, 9000}}, {243, {9000, 9400}}}},
    };
    set.mapW_tab = 2;
    set_zoom(16.0f, 7000.0f, 0.0f);
    auto picture = [] {
        std::vector<unsigned char> shot(1024 * 768 * 3);
        glClear(GL_COLOR_BUFFER_BIT);
        plot_local_map(0);
        glFinish();
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, shot.data());
        return shot;
    };
    auto clear_row = [] {
        for (int i = 238; i <= 245; ++i)
            for (int j = 200; j <= 204; ++j) regn_lines[i][j].roads.clear();
    };
    clear_row();
    const std::vector<unsigned char> ground = picture();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.filed);
        clear_row();
        for (const run &r : c.runs)
            for (std::size_t k = 0; k < r.xs.size(); ++k) {
                vec_lin_struct p{};
                p.data[0] = p.data[3] = r.xs[k];
                p.data[2] = p.data[5] = z;
                p.data[8] = k + 1 == r.xs.size() ? end : 1.0f;
                regn_lines[r.i][202].roads.push_back(p);
            }
        const std::vector<unsigned char> shot = picture();
        // The screen columns where the road changed a pixel: one unbroken span, end to end.
        int first = -1, last = -1, columns = 0;
        for (int x = 0; x < 1024; ++x) {
            bool changed = false;
            for (int y = 0; y < 768 && !changed; ++y)
                changed = std::memcmp(&shot[(size_t(y) * 1024 + size_t(x)) * 3],
                                      &ground[(size_t(y) * 1024 + size_t(x)) * 3], 3) != 0;
            if (!changed) continue;
            if (first < 0) first = x;
            last = x, ++columns;
        }
        ASSERT_GE(first, 0);
        EXPECT_EQ(columns, last - first + 1) << "the road has a gap";
        EXPECT_NEAR(last - first, (9400.0f - 7600.0f) * mapv.map_scale, 2.0f);
    }
    clear_row();
    set.mapW_tab = 0;
}

std::string first_difference(const std::vector<unsigned char> &a, const std::vector<unsigned char> &b)
{
    int n = 0, at = -1;
    for (std::size_t k = 0; k < a.size(); k += 3)
        if (std::memcmp(&a[k], &b[k], 3) != 0) {
            if (at < 0) at = static_cast<int>(k / 3);
            ++n;
        }
    if (at < 0) return "same";
    return std::to_string(n) + " pixels differ, the first at " + std::to_string(at % 1024) + ", " +
           std::to_string(at / 1024);
}

// Not the library's own call, so the map takes the segment painter's path for the track.
void forwarded_line(int c, float a, float x1, float y1, float x2, float y2) { OGL_line(c, a, x1, y1, x2, y2); }

int ring_next;  // the recorder's last record
void append_records(int n)
{
    for (int k = 0; k < n; ++k) {
        ring_next = (ring_next + 1) % 9000;
        const float a = 0.01f * float(ring_next);
        ring[ring_next].net_time = 1000.0f + float(ring_next);
        ring[ring_next].pln_loc[0] = 3000.0f * std::cos(a) + 40.0f;
        ring[ring_next].pln_loc[2] = 3000.0f * std::sin(a);
        ring[(ring_next + 1) % 9000].net_time = 0.0f;  // the end mark
    }
}

// Ship 0 on the map at (x, z), the other ships out of the region.
void sail(float x, float z)
{
    for (int b : {0, 1, 3, 4}) env.boat_x[b] = env.boat_z[b] = -9.9e9f;
    env.boat_x[0] = x, env.boat_y[0] = 0.0f, env.boat_z[0] = z;
}

// With the library's own drawing the track's screen points are kept between frames: only the
// records that changed are placed again, all of them when the view changes; only the segments
// near a change are drawn again, and those near a ship, which lies under the track; and the
// map puts on screen exactly the pixels the segment painter draws, colours and gaps alike.
TEST_F(LocalMap, TheKeptTrackDrawsWhatTheSegmentPainterDrawsAndPlacesOnlyWhatChanged)
{
    NEED_GL();
    map_draw = keep;
    set.draw_aircrafts = 0;
    sail(-9.9e9f, -9.9e9f);
    set_zoom(3.0f, -60000.0f, 45000.0f);
    // A spiral of 8,500 records from the middle outwards, its outer turns off the map.
    for (int k = 0; k < 8500; ++k) {
        const float a = 0.01f * float(k), r = 1000.0f + 6.0f * float(k);
        ring[k].net_time = 1.0f + 0.1f * float(k);
        ring[k].pln_loc[0] = r * std::cos(a);
        ring[k].pln_loc[2] = r * std::sin(a);
    }
    ring_next = 8499;
    const struct {
        const char *what;
        void (*change)();
        unsigned long at_most;        // records placed again
        unsigned long drawn_at_most;  // segments drawn
    } steps[] = {
        {"the first frame", [] {}, 9000, 9000},
        {"a still frame", [] {}, 0, 0},
        // From the spiral's outer end back to its middle: a long segment across the map.
        {"a record", [] { append_records(1); }, 2, 1000},
        {"ten records", [] { append_records(10); }, 11, 200},
        {"a record moved", [] { ring[600].pln_loc[0] += 2500.0f, ring[600].pln_loc[2] -= 1500.0f; }, 1, 200},
        {"a ship on the track", [] { sail(ring[3000].pln_loc[0], ring[3000].pln_loc[2]); }, 0, 200},
        {"the ship sailing on", [] { sail(ring[3000].pln_loc[0] + 300.0f, ring[3000].pln_loc[2]); }, 0, 200},
        {"the ring wrapping over its start", [] { append_records(505); }, 506, 1500},
        {"a pan", [] { mapv.map_os_x += 700.0f; }, 9000, 9000},
        {"a zoom", [] { set_zoom(6.0f, -30000.0f, 22000.0f); }, 9000, 9000},
        {"the window moved", [] { wnd.win_x = 12.0f, wnd.win_y = 7.0f; }, 9000, 9000},
        {"the palette dimmed", [] { rgb_gload = 0.5f; }, 0, 9000},
        {"the ring cleared", [] { std::memset(ring, 0, sizeof ring); }, 9000, 0},
    };
    for (const auto &st : steps) {
        SCOPED_TRACE(st.what);
        st.change();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        const unsigned long placed = map_track_entries_placed(), drawn = map_track_segments_drawn();
        plot_local_map(0);
        const unsigned long now = map_track_entries_placed() - placed;
        EXPECT_LE(map_track_segments_drawn() - drawn, st.drawn_at_most);
        const std::vector<unsigned char> kept = draw_test::screen_rgb();
        EXPECT_LE(now, st.at_most);
        if (st.at_most == 9000) {
            EXPECT_GE(now, 8500u) << "a change of view places every record";
        }
        glClear(GL_COLOR_BUFFER_BIT);
        map_draw.line = forwarded_line;
        plot_local_map(0);
        map_draw = keep;
        const std::vector<unsigned char> painted = draw_test::screen_rgb();
        EXPECT_TRUE(kept == painted) << first_difference(kept, painted);
    }
    rgb_gload = 1.0f;
    wnd.win_x = wnd.win_y = 0.0f;
    sail(-9.9e9f, -9.9e9f);
}

// The still layers' labels (a box, a frame and text each) go out in a few draws, not three
// a label, and leave the same pixels as the batch drawn in order.
TEST_F(LocalMap, TheNavaidsLabelsGoOutInAFewDrawsWithTheSamePixels)
{
    NEED_GL();
    map_draw = keep;
    // As the simulator links it: its map labels the navaids.
    const map_sim_links sim_was = map_sim;
    map_sim.point = map_latlon_point;
    map_sim.tab = &set.mapW_tab;
    set.draw_aircrafts = 0;
    env.lat_sou = 44, env.lon_wes = -122;
    // The map's draws (the 2-D batch's) and its picture, kept nowhere between the two.
    const auto draw = [](bool sorted, int *draws) {
        OGL_sort_batches = sorted;
        map_reset();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        const int before = batch_2d_draws;
        plot_local_map(0);
        *draws = batch_2d_draws - before;
        return draw_test::screen_rgb();
    };
    int bare = 0;
    draw(true, &bare);
    // 48 NDBs on a grid, their labels clear of each other.
    for (int k = 0; k < 48; ++k) {
        vec_nav_struct n = zero_nav;
        n.type = 2;
        n.lat = 44.3f + 0.2f * float(k / 8), n.lon = -121.85f + 0.35f * float(k % 8), n.inreg = 1;
        n.frq = 300 + k;
        std::snprintf(n.id, sizeof n.id, "N%d", k);
        std::snprintf(n.name, sizeof n.name, "NDB %d", k);
        vec_nav.push_back(n);
    }
    int in_order = 0, sorted = 0;
    const std::vector<unsigned char> a = draw(false, &in_order), b = draw(true, &sorted);
    OGL_sort_batches = true;
    EXPECT_GE(in_order - bare, 3 * 48) << "each label is a box, a frame and text";
    EXPECT_LE(sorted - bare, 16) << "a few runs of each kind";
    EXPECT_TRUE(a == b) << first_difference(a, b);
    map_sim = sim_was;
    vec_nav.clear();
    map_reset();  // its labelled picture is kept from no test to the next
}

// A new start draws in a new drawing context, where the names of the map's kept picture,
// framebuffer and texture mean nothing (or another's): after the reset a start makes, the
// first frame draws its still layers, terrain and track anew, as the painter draws them.
TEST_F(LocalMap, AfterAResetTheFirstFrameTrustsNothingKept)
{
    NEED_GL();
    map_draw = keep;
    set.draw_aircrafts = 0;
    set_zoom(3.0f, -60000.0f, 45000.0f);
    for (int k = 0; k < 8500; ++k) {
        ring[k].net_time = 1.0f + 0.1f * float(k);
        ring[k].pln_loc[0] = 20.0f * float(k % 1000);
        ring[k].pln_loc[2] = -15.0f * float(k / 10);
    }
    plot_local_map(0);
    plot_local_map(0);
    const unsigned long stills = map_still_draws(), built = map_terrain_builds(), placed = map_track_entries_placed();
    map_reset();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    plot_local_map(0);
    EXPECT_EQ(map_still_draws(), stills + 1);
    EXPECT_EQ(map_terrain_builds(), built + 1);
    EXPECT_GE(map_track_entries_placed() - placed, 8500u);
    const std::vector<unsigned char> kept = draw_test::screen_rgb();
    glClear(GL_COLOR_BUFFER_BIT);
    map_draw.line = forwarded_line;
    plot_local_map(0);
    map_draw = keep;
    EXPECT_TRUE(kept == draw_test::screen_rgb()) << first_difference(kept, draw_test::screen_rgb());
}

// A still picture holding what moves by itself (the textured tab's water) is drawn again on
// each beat of the blink, so over two beats the map shows the water twice more; a picture
// of land only is put back on the beat as on any frame.
TEST_F(LocalMap, TheKeptPictureOfWaterIsDrawnAgainOnEachBeat)
{
    NEED_GL();
    map_draw = keep;
    set.draw_aircrafts = 0;
    set.mapW_tab = 4;
    const int kept_count = ren.num_land_texes;
    const char kept_water = ren.tex_is_water[0];
    const float kept_tiles = ren.tex_tiles[0];
    static int kept_planetex[REGN_I][REGN_J];
    std::memcpy(kept_planetex, regn_planetex, sizeof kept_planetex);
    ren.num_land_texes = 1;
    ren.tex_tiles[0] = 1.0f;
    for (int i = 0; i < 450; ++i)
        for (int j = 0; j < 400; ++j) regn_planetex[i][j] = 0;  // every cell of texture 0
    // A view of the whole region, each cell a pixel or two, shows no waves and keeps its water still.
    const struct {
        const char *what;
        char water;
        float zoom;
        unsigned long drawn_per_beat;
    } cases[] = {{"water", 1, 4.0f, 1}, {"land", 0, 4.0f, 0}, {"water, the whole region", 1, 1.0f, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ren.tex_is_water[0] = c.water;
        if (c.zoom == 1.0f) set_zoom(1.0f, ren.lox, ren.hiz);
        else set_zoom(c.zoom, -20000.0f, 20000.0f);
        regn_mesh_changed();
        clk.elapsed_time = 100.05f;
        plot_local_map(0);
        const unsigned long drawn = map_still_draws();
        plot_local_map(0);
        plot_local_map(0);
        EXPECT_EQ(map_still_draws(), drawn) << "within a beat the picture is put back";
        for (int beat = 1; beat <= 2; ++beat) {
            clk.elapsed_time = 100.05f + 0.1f * float(beat);
            plot_local_map(0);
            plot_local_map(0);
            EXPECT_EQ(map_still_draws(), drawn + c.drawn_per_beat * beat) << "beat " << beat;
        }
    }
    std::memcpy(regn_planetex, kept_planetex, sizeof kept_planetex);
    ren.num_land_texes = kept_count;
    ren.tex_is_water[0] = kept_water;
    ren.tex_tiles[0] = kept_tiles;
    regn_mesh_changed();
    set.mapW_tab = 0;
}

// The aircraft's symbol blinks (colour 87, set anew by every frame) over a kept picture: two
// beats half a blink apart show it in two shades, while the still layers are not drawn again.
TEST_F(LocalMap, TheAircraftBlinksOverTheKeptPicture)
{
    NEED_GL();
    map_draw = keep;
    set.draw_aircrafts = 1;
    set_zoom(4.0f, -20000.0f, 20000.0f);
    flt[0].x = flt[0].z = 0.0f;
    const int x = static_cast<int>(map_coord_x(0.0f)), y = static_cast<int>(map_coord_y(0.0f));
    float kept[3];
    std::memcpy(kept, col_rgb[87], sizeof kept);
    plot_local_map(0);
    const unsigned long drawn = map_still_draws();
    std::vector<std::vector<int>> shades;
    for (float s : {1.0f, -1.0f, 1.0f}) {
        const float b = 0.2f * s + 0.8f;  // as the frame loop sets the blink
        OGL_assigncolor(87, b, 0.2f * b, 0.2f * b);
        plot_local_map(0);
        shades.push_back(pixel(x, y));
    }
    std::memcpy(col_rgb[87], kept, sizeof kept);
    EXPECT_NE(shades[0], shades[1]) << "the blink shows";
    EXPECT_EQ(shades[0], shades[2]) << "and comes back";
    EXPECT_GT(shades[0][0], shades[1][0]);
    EXPECT_EQ(map_still_draws(), drawn) << "the still layers stay a picture";
}

TEST_F(LocalMap, NothingBeforeTheRegionIsLoaded)
{
    NEED_GL();
    ren.lox = ren.hix = ren.loz = ren.hiz = 0.0f;
    plot_local_map(0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(LocalMap, NavaidsAndAirportsOfTheRegion)
{
    NEED_GL();
    for (int type : {2, 3, 4, 6, 12}) {
        vec_nav_struct n = zero_nav;
        n.type = type, n.lat = 45.0f, n.lon = -120.5f, n.inreg = 1;
        vec_nav.push_back(n);
    }
    vec_nav.back().inreg = 0;
    env.lat_sou = 44, env.lon_wes = -122;
    vec_apt.clear();
    vec_apt.push_back(vec_apt_struct{});  // no runways: not drawn
    vec_apt_struct a{};
    vec_rwy_struct r{};
    r.lat = 45.0f, r.lon = -120.5f;
    a.rwy.push_back(r);
    a.atc_twr = 1;
    vec_apt.push_back(a);
    apt_lcl_to_wrl[0] = 0, apt_lcl_to_wrl[1] = 1, apt_lcl_to_wrl[2] = 77;
    apt_lcl_max = 2;
    plot_local_map(0);
    EXPECT_EQ(count("navaid"), 2);  // the NDB and the VOR; the localizer only in window 23
    ASSERT_EQ(count("airport"), 1);
    EXPECT_EQ(count("airport", 73), 1);
    calls.clear();
    wnd.top_win = SIM_WIN_AIRPORT_MAP;
    plot_local_map(0);
    EXPECT_EQ(count("navaid"), 4);
    vec_apt.clear();
    apt_lcl_max = -1;
    vec_nav.clear();
}

}  // namespace

}  // namespace rendering_maps_test
