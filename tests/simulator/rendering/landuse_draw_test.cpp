// The land-use pass on a small patch of ground: which cells and records give items, the
// density levels, lights only at night, placed instances near the view, the path
// vehicles' speed and signals, and the same items for a cell after a shift.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "draw_test.H"
#include "flat_terrain.H"
#include "HL_CLOCK.H"

namespace {

struct item {
    char kind;
    float x, y, z;
    int extra;
};
std::vector<item> items;

const int T = 3;      // the land texture of the patch
const int USE = 5;    // its land-use code

class LanduseDraw : public draw_test::DrawTest {
protected:
    landuse_drawer keep = landuse_gl;
    obj_frame_state keep_frame = obj_frame;
    int keep_level = set.autogen_level, keep_dist = set.autogen_distance;
    region_kept region;

    void SetUp() override
    {
        DrawTest::SetUp();
        init_rand_rat();
        landuse_gl.instance = [](int mod, float x, float y, float z, float) { items.push_back({'o', x, y, z, mod}); };
        landuse_gl.light = [](float x, float y, float z, const float *, int) { items.push_back({'l', x, y, z, 0}); };
        landuse_gl.tree = [](float x, float y, float z, int cell) { items.push_back({'t', x, y, z, cell}); };
        landuse_gl.car = [](int, float x, float y, float z, float, int lites, int, int) {
            items.push_back({'c', x, y, z, lites});
        };
        landuse_gl.forest = [](int layer, const float (*c)[3], float, float) {
            items.push_back({'f', c[0][0] + 100.0f, c[0][1], c[0][2] - 100.0f, layer});
        };
        landuse_gl.person = [](float x, float y, float z, float) { items.push_back({'p', x, y, z, 0}); };
        items.clear();
        vec_INS.clear();
        vec_MOD.clear();
        // Nothing of a region a program run loaded before (it comes back after the test): the
        // patch's last cells reach one column of corners past it, read as in a fresh process.
        std::memset(regn_xyz, 0, sizeof regn_xyz);
        ground(0);
        ren.tex_of_use[USE] = T;
        window(5, 5, 2);
        set.autogen_level = 5;
        env.lon_wes = 10;
        env.lat_sou = 40;
        prg.planet = 0;
        obj_frame = obj_frame_state{0, 0.0f, 0.0f, 0};
        ren.lox = ren.loz = -1.0e6f;
        ren.hix = ren.hiz = 1.0e6f;
        const float fx[4] = {0, 1000, 1000, 0}, fz[4] = {0, 0, 1000, 1000};
        for (int k = 0; k < 4; ++k) view_corner_x[k] = fx[k], view_corner_z[k] = fz[k];
    }
    void TearDown() override
    {
        landuse_gl = keep;
        obj_frame = keep_frame;
        set.autogen_level = keep_level;
        set.autogen_distance = keep_dist;
        for (auto &tex : landuse_spec)
            for (auto &list : tex) list.clear();
        for (int i = 0; i < REGN_I; ++i)
            for (int j = 0; j < 20; ++j) regn_inrange[i][j] = 0, regn_is_apt[i][j] = 0;
        vec_INS.clear();
        DrawTest::TearDown();
    }
    // A flat patch of usable 100 m cells, columns i0..i0+14, rows 0..14.
    static void ground(int i0)
    {
        for (int i = i0; i < i0 + 15; ++i)
            for (int j = 0; j < 15; ++j) {
                regn_xyz[i][j][0] = (i - i0) * 100.0f;
                regn_xyz[i][j][1] = 0.0f;
                regn_xyz[i][j][2] = j * 100.0f;
                regn_inrange[i][j] = 1;
                regn_is_apt[i][j] = 0;
                regn_planetex[i][j] = 1;
                regn_landuse[i][j] = USE;
            }
    }
    static void window(int ic, int jc, int d)
    {
        ren.ic_plot = ic, ren.jc_plot = jc;
        ren.i1_plot = std::max(0, ic - 7), ren.i2_plot = ic + 7;
        ren.j1_plot = std::max(0, jc - 7), ren.j2_plot = jc + 7;
        set.autogen_distance = d;
    }
    static vec_spec_struct rec(float x, float z, float disp, float chance)
    {
        vec_spec_struct r{};
        r.x_rat = x, r.z_rat = z, r.ran_disp = disp, r.ran_chance = chance;
        return r;
    }
    static int count(char kind)
    {
        return static_cast<int>(std::count_if(items.begin(), items.end(), [&](const item &i) { return i.kind == kind; }));
    }
    void draw()
    {
        items.clear();
        landuse_draw_visible();
    }
};

TEST_F(LanduseDraw, ChanceAndDensityLevels)
{
    NEED_GL();
    for (int k = 0; k < 10; ++k) landuse_spec[T][1].push_back(rec(0.5f, 0.5f, 0.2f, 1.0f));
    struct level_case {
        int level;
        float chance;
        int per_cell;
    } cases[] = {{5, 1.0f, 10}, {4, 1.0f, 5}, {2, 1.0f, 3}, {1, 1.0f, 2}, {9, 1.0f, 10}, {0, 1.0f, 0},
                 {-1, 1.0f, 0}, {5, 0.0f, 0}};
    for (const level_case &c : cases) {
        for (vec_spec_struct &r : landuse_spec[T][1]) r.ran_chance = c.chance;
        set.autogen_level = c.level;
        draw();
        EXPECT_EQ(count('t'), 25 * c.per_cell) << c.level << " " << c.chance;
    }
}

TEST_F(LanduseDraw, AirportTransitionCustomAndUndrawnCellsGetNothing)
{
    NEED_GL();
    landuse_spec[T][1].push_back(rec(0.5f, 0.5f, 0.0f, 1.0f));
    regn_is_apt[4][4] = 1;
    regn_planetex[5][5] = 4001;
    regn_landuse[6][6] = 1000;
    regn_landuse[6][4] = 97;
    regn_inrange[4][6] = 0;
    draw();
    EXPECT_EQ(count('t'), 20);
    std::set<std::pair<int, int>> cells;
    for (const item &t : items)
        if (t.kind == 't') cells.insert({int(t.x / 100.0f), int(t.z / 100.0f)});
    for (auto c : {std::make_pair(4, 4), std::make_pair(5, 5), std::make_pair(6, 6), std::make_pair(6, 4),
                   std::make_pair(4, 6)})
        EXPECT_EQ(cells.count(c), 0u) << c.first << " " << c.second;
    // The airport cell's open sides each get a parked car and a person (Earth only).
    EXPECT_EQ(count('p'), 4);
    prg.planet = 1;
    draw();
    EXPECT_EQ(count('p'), 0);
}

TEST_F(LanduseDraw, PlacedInstancesNearTheViewAreDrawn)
{
    NEED_GL();
    vec_INS.push_back(vec_ins_struct{0, {500.0f, 0.0f, -900.0f, 0.0f}, 0});   // 900 m outside
    vec_INS.push_back(vec_ins_struct{0, {500.0f, 0.0f, -1100.0f, 0.0f}, 0});  // 1100 m outside
    vec_INS.push_back(vec_ins_struct{0, {500.0f, 0.0f, 500.0f, 0.0f}, 0});    // inside
    set.autogen_level = 0;  // placed objects come whatever the level
    draw();
    EXPECT_EQ(vec_INS[0].inrange, 1);
    EXPECT_EQ(vec_INS[1].inrange, 0);
    EXPECT_EQ(vec_INS[2].inrange, 1);
    EXPECT_EQ(count('o'), 2);
    EXPECT_EQ(view_box_margin, 0.0f);  // the shared box is left at no margin
    EXPECT_EQ(view_box_loz, 0.0f);
}

TEST_F(LanduseDraw, LightsOnlyAtNight)
{
    NEED_GL();
    vec_spec_struct l = rec(0.5f, 0.5f, 0.0f, 1.0f);
    l.lit_hgt = 7.0f;
    landuse_spec[T][3].push_back(l);
    ren.view_xyz[1] = 100.0f;
    env.local_y_vp = 0.0f;
    // At night a town's lights reach every drawn cell of the terrain's window (13 x 13 cells
    // here), past the autogen distance's 5 x 5 that its houses keep to.
    struct dark_case {
        float dark;
        int lights;
    } cases[] = {{0.0f, 0}, {0.001f, 169}, {1.0f, 169}};
    for (const dark_case &c : cases) {
        dark_ratio = c.dark;
        landuse_frame_update();
        draw();
        EXPECT_EQ(count('l'), c.lights) << c.dark;
    }
    // Raised by the height and by the eye's height above the ground.
    EXPECT_FLOAT_EQ(items[0].y, 7.0f + 100.0f * 0.02f + 1.0f);
    dark_ratio = 0.0f;
}

TEST_F(LanduseDraw, VehiclesSlowAtWaypointsAndSignalBeforeThem)
{
    // Along x, then a left turn up z, then back.
    landuse_spec[T][5] = {rec(0.1f, 0.1f, 0, 1), rec(0.9f, 0.1f, 0, 1), rec(0.9f, 0.9f, 0, 1)};
    std::vector<vec_spec_struct> &path = landuse_spec[T][5];
    path[0].next = 1, path[1].next = 2, path[2].next = 0;
    const float prd = 0.01f, full = 15.0f * prd / (500.0f * 0.8f);
    struct speed_case {
        float frac, step;
        int brakes, blinker;
    } cases[] = {{0.5f, full, 0, 1},          {0.25f, full, 0, 1},         {0.75f, full, 0, 1},
                 {0.8f, full * 0.82f, 1, 1},  {0.86f, full * 0.604f, 1, 0}, {0.9999f, full * 0.1f, 1, 0},
                 {0.0f, full * 0.1f, 0, 1},   {0.1f, full * 0.46f, 0, 1}};
    for (const speed_case &c : cases) {
        path[0].at_wp = 0;
        path[0].frac = c.frac;
        landuse_advance_vehicles(prd);
        EXPECT_NEAR(path[0].frac - c.frac, c.step, full * 0.01f) << c.frac;
        EXPECT_EQ(path[0].brakes, c.brakes) << c.frac;
        EXPECT_EQ(path[0].blinker, c.blinker) << c.frac;
    }
    // Past the end the vehicle is on the next segment; its heading turns at most 45 degrees a second.
    path[0].frac = 0.99999f;
    path[0].psi = 90.0f;
    for (int f = 0; f < 100; ++f) landuse_advance_vehicles(prd);
    EXPECT_EQ(path[0].at_wp, 1);
    EXPECT_NEAR(path[0].psi, 90.0f - 45.0f, 0.5f);
}

TEST_F(LanduseDraw, AZeroLengthPathStaysFinite)
{
    landuse_spec[T][5] = {rec(0.5f, 0.5f, 0.3f, 1), rec(0.5f, 0.5f, 0.3f, 1)};
    landuse_spec[T][5][0].next = 1;
    landuse_spec[T][5][1].next = 0;
    for (int f = 0; f < 50; ++f) landuse_advance_vehicles(0.05f);
    for (const vec_spec_struct &r : landuse_spec[T][5]) {
        EXPECT_TRUE(std::isfinite(r.cur_x_rat) && std::isfinite(r.cur_z_rat) && std::isfinite(r.psi) &&
                    std::isfinite(r.frac));
        EXPECT_FLOAT_EQ(r.cur_x_rat, 0.5f);
    }
}

// Each tree's place within its cell, keyed by the cell's place on the planet.
std::map<std::pair<int, int>, std::vector<std::pair<float, float>>> trees_by_cell(int i_origin)
{
    std::map<std::pair<int, int>, std::vector<std::pair<float, float>>> out;
    for (const item &t : items) {
        if (t.kind != 't') continue;
        const int i = int(std::floor(t.x / 100.0f)), j = int(std::floor(t.z / 100.0f));
        out[{i + i_origin, j}].push_back({t.x - i * 100.0f, t.z - j * 100.0f});
    }
    return out;
}

TEST_F(LanduseDraw, CellsDifferAlongRowsAndKeepTheirItemsAcrossAShift)
{
    NEED_GL();
    landuse_spec[T][1].push_back(rec(0.5f, 0.5f, 0.4f, 0.999f));
    window(160, 0, 4);  // row 0 and the columns 156..164
    ground(150);
    draw();
    const auto before = trees_by_cell(150 + 10 * 150);
    std::set<std::pair<float, float>> row0, diagonal;
    for (const auto &c : before) {
        if (c.first.second == 0) row0.insert(c.second[0]);
        if (c.first.first - 10 * 150 + c.first.second == 162) diagonal.insert(c.second[0]);
    }
    EXPECT_GT(row0.size(), 4u);
    EXPECT_GT(diagonal.size(), 2u);
    // A shift east by a degree: the same ground now lies 150 columns lower.
    env.lon_wes += 1;
    ground(0);
    window(10, 0, 4);
    draw();
    const auto after = trees_by_cell(11 * 150);
    EXPECT_EQ(before, after);
}

TEST_F(LanduseDraw, VehiclesMoveOnceAFrameHoweverManyPasses)
{
    NEED_GL();
    landuse_spec[T][5] = {rec(0.1f, 0.1f, 0, 1), rec(0.9f, 0.1f, 0, 1)};
    landuse_spec[T][5][0].next = 1;
    landuse_spec[T][5][1].next = 0;
    const std::vector<vec_spec_struct> start = landuse_spec[T][5];
    clk.prd = 0.05f;
    std::vector<std::vector<float>> runs;
    for (int passes : {1, 3}) {
        landuse_spec[T][5] = start;
        std::vector<float> seen;
        for (int f = 0; f < 20; ++f) {
            clk.puff05 = f == 3;
            landuse_frame_update();
            for (int p = 0; p < passes; ++p) {
                draw();
                if (p == 0) seen.push_back(items.empty() ? -1.0f : items.back().x);
                EXPECT_EQ(obj_frame.smoke_due, 0);  // smoke only in the frame's first pass
            }
        }
        for (const vec_spec_struct &r : landuse_spec[T][5]) seen.push_back(r.frac);
        runs.push_back(seen);
    }
    EXPECT_EQ(runs[0], runs[1]);
    clk.puff05 = 0;
}

}  // namespace
