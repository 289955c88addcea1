// Weapon craters and taxi lines: the taxi-line switch, one strip per run of points, and
// crater smoke once every 5 s only where the crater has a size.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_GRAPH.H"
#include "HL_PUFFS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "draw_test.H"
#include "flat_terrain.H"
#include "HL_CLOCK.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rendering_ground_marks_test {

namespace {

std::map<std::pair<int, int>, std::vector<vec_lin_struct>> cells;
const std::vector<vec_lin_struct> &cell_lines(int i, int j, int kind)
{
    static const std::vector<vec_lin_struct> none;
    auto it = cells.find({i, j});
    return kind == 4 && it != cells.end() ? it->second : none;
}

vec_lin_struct point(float x, float z, float kind)
{
    vec_lin_struct p = zero_lin;
    p.data[0] = x, p.data[2] = z - 0.2f, p.data[3] = x, p.data[5] = z + 0.2f;
    p.data[7] = 1.25f, p.data[8] = kind;
    return p;
}

// The sizes of the live puffs.
std::vector<float> puffs()
{
    std::vector<float> s;
    for (const vec_puf_struct &p : vec_puf)
        if (p.in_play) s.push_back(p.s_size);
    return s;
}

class GroundMarks : public draw_test::DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        keep_cells = taxiline_cells;
        keep_fm = fm_services;
        taxiline_cells = cell_lines;
        cells.clear();
        puffs_clear();
        prg.planet = 0;
        env.lat_sou = 34, env.lon_wes = -118;
        ren.view_xyz[0] = ren.view_xyz[1] = ren.view_xyz[2] = 0.0f;
        std::memcpy(keep_inrange, regn_inrange, sizeof keep_inrange);
        std::memset(regn_inrange, 1, sizeof regn_inrange);
        flat_terrain(0.0f);
        for (wpn_struct &w : pln[0].wpn) w.impacted = 0;
    }
    void TearDown() override
    {
        taxiline_cells = keep_cells;
        std::memcpy(regn_inrange, keep_inrange, sizeof keep_inrange);
        fm_services = keep_fm;
        set.show_taxilines = 0;
        clk.puff02 = 0;
        DrawTest::TearDown();
    }
    decltype(taxiline_cells) keep_cells{};
    region_kept keep_region;
    char keep_inrange[REGN_I][REGN_J];
    flight_model_services keep_fm{};
};

TEST_F(GroundMarks, TaxiLinesSwitchedOffTouchNoState)
{
    NEED_GL();
    cells[{225, 200}] = {point(0, 0, 1), point(10, 0, -999)};
    set.show_taxilines = 0;
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    taxiline_strips = -1;
    draw_taxilines();
    GLfloat c[4];
    glGetFloatv(GL_CURRENT_COLOR, c);
    EXPECT_EQ(c[0], 0.25f);
    EXPECT_EQ(c[2], 0.75f);
    EXPECT_EQ(taxiline_strips, -1);
}

TEST_F(GroundMarks, EachRunOfPointsIsOneStrip)
{
    NEED_GL();
    set.show_taxilines = 1;
    // Two runs in one cell, a third left open and continued by the next cell's points.
    cells[{225, 200}] = {point(0, 0, 1), point(10, 0, -999), point(20, 0, 1), point(30, 0, -999), point(40, 0, 1)};
    cells[{225, 201}] = {point(50, -50, -999)};
    cells[{226, 200}] = {point(60, 0, 1), point(70, 0, 1)};  // never closed: the pass closes it
    draw_taxilines();
    EXPECT_EQ(taxiline_strips, 4);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Cells the terrain pass did not draw are left out.
    regn_inrange[226][200] = 0;
    draw_taxilines();
    EXPECT_EQ(taxiline_strips, 3);
}

TEST_F(GroundMarks, CratersSmokeEveryFiveSecondsWhenTheyHaveASize)
{
    pln[0].wpn[0].impacted = 1;
    pln[0].wpn[0].fuel_warhead_mass_max = 0.0f;
    pln[0].wpn[3].impacted = 1;
    pln[0].wpn[3].fuel_warhead_mass_max = 1000.0f;
    clk.puff02 = 0;
    crater_smoke_update();
    EXPECT_TRUE(puffs().empty());
    clk.puff02 = 1;
    crater_smoke_update();
    ASSERT_EQ(puffs().size(), 1u);  // the massless crater gives none
    const float s = 0.25f * std::pow(1000.0f, 0.33f);
    EXPECT_GE(puffs()[0], 0.85f * s - 1e-3f);  // the store's +-15 % spread
    EXPECT_LE(puffs()[0], 1.15f * s + 1e-3f);
    // Drawing adds no smoke, however many passes.
    if (draw_test::gl_ready()) {
        puffs_clear();
        for (int k = 0; k < 3; ++k) draw_weapon_craters();
        EXPECT_TRUE(puffs().empty());
    }
    puffs_clear();
}

}  // namespace

}  // namespace rendering_ground_marks_test
