// The airport diagram: fitted with a 10 % margin along the airport's long side, drawn from
// the pavement's own corners around its own origin, leaving the region and the map alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "draw_test.H"
#include "runway_fixture.H"
#include "HL_GRAPH.H"
#include "IO_ENV.H"

namespace {

class AptDiagram : public draw_test::DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        prg.planet = 0;
        con.planet_rad = 6378145.0f;
        con.fttomtrs = 0.3048f;
        vec_apt.assign(1, zero_apt);
        vec_apt[0].h = 479.0f;
    }
    void TearDown() override
    {
        vec_apt.clear();
        vec_rwy_geo.clear();
        apt_lcl_max = -1;
        DrawTest::TearDown();
    }
    static void add_runway(const char *num, float lat, float lon, float psi, float len, float width, float blast = 0.0f)
    {
        vec_rwy_struct r = test_runway(num, lat, lon, psi, len, TEX_RWY_LINE);
        r.width = width;
        r.blast = blast;
        r.markings = 1;
        vec_apt[0].rwy.push_back(r);
    }
};

TEST_F(AptDiagram, LongNarrowAirportFillsItsLongSideWithATenthToSpare)
{
    add_runway("09", 10.2f, 20.3f, 90.0f, 3000.0f, 30.0f);
    float q[4][4][2];
    ASSERT_EQ(apt_diagram_outline(0, 331.0f, 10.0f, 621.0f, 300.0f, q, 4), 1);
    float lo = 1e9f, hi = -1e9f, zlo = 1e9f, zhi = -1e9f;
    for (auto &c : q[0]) lo = fltmin2(lo, c[0]), hi = fltmax2(hi, c[0]), zlo = fltmin2(zlo, c[1]), zhi = fltmax2(zhi, c[1]);
    EXPECT_NEAR(hi - lo, 0.9f * 290.0f, 0.5f);
    EXPECT_NEAR(0.5f * (hi + lo), 476.0f, 0.5f);
    EXPECT_NEAR(zhi - zlo, 0.9f * 290.0f * 30.0f / 3000.0f, 0.5f);  // the same scale across
    EXPECT_NEAR(0.5f * (zhi + zlo), 155.0f, 0.5f);
}

TEST_F(AptDiagram, OutlineIsThePavementsEvenOutsideTheRegion)
{
    // Runway 06 of the default airport, its region loaded elsewhere.
    add_runway("06", 34.0954f, -117.2350f, 55.6f, 3048.0f, 61.0f, 500.1000f);
    env.lat_sou = 34, env.lon_wes = -118;
    build_region_lists();
    const vec_rwy_geo_struct *g = runway_geo(vec_apt[0].rwy[0]);
    ASSERT_NE(g, nullptr);
    const float *pav[4] = {g->vec_rwy_pol.front().xyz[0], g->vec_rwy_pol.front().xyz[1], g->vec_rwy_pol.back().xyz[0],
                           g->vec_rwy_pol.back().xyz[1]};
    env.lat_sou = 50, env.lon_wes = 10;
    mapv.map_zoom = 7.0f;
    float q[1][4][2];
    ASSERT_EQ(apt_diagram_outline(0, 331.0f, 10.0f, 621.0f, 300.0f, q, 1), 1);
    // The pavement's corners seen from the diagram's origin, fitted as the diagram fits.
    const double R = 6378145.0, lat0 = 34.0, lon0 = -117.0;
    float x[4], z[4];
    for (int k = 0; k < 4; ++k) {
        double la, lo, el;
        latlonel_with_xyz_at(R, 35.0, -116.5, &la, &lo, &el, pav[k][0], pav[k][1], pav[k][2]);
        float y;
        xyz_with_latlonel_at(R, lat0, lon0, &x[k], &y, &z[k], la, lo, el);
    }
    float lox = 1e9f, hix = -1e9f, loz = 1e9f, hiz = -1e9f;
    for (int k = 0; k < 4; ++k) lox = fltmin2(lox, x[k]), hix = fltmax2(hix, x[k]), loz = fltmin2(loz, z[k]), hiz = fltmax2(hiz, z[k]);
    const float scale = 0.9f * fltmin2(290.0f / (hix - lox), 290.0f / (hiz - loz));
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(q[0][k][0], 476.0f + (x[k] - 0.5f * (lox + hix)) * scale, 1.0f) << k;
        EXPECT_NEAR(q[0][k][1], 155.0f - (z[k] - 0.5f * (loz + hiz)) * scale, 1.0f) << k;
    }
    if (draw_test::gl_ready()) draw_apt_diagram(0, 331.0f, 10.0f, 621.0f, 300.0f);
    EXPECT_EQ(env.lat_sou, 50);
    EXPECT_EQ(env.lon_wes, 10);
    EXPECT_EQ(mapv.map_zoom, 7.0f);
}

// The select-airport window sits in the middle of the screen: its diagram is drawn inside the
// window's box, not at the same place measured from the screen's corner.
TEST_F(AptDiagram, DiagramIsDrawnInsideItsWindow)
{
    if (!draw_test::gl_ready()) GTEST_SKIP() << "no display";
    add_runway("09", 10.2f, 20.3f, 90.0f, 3000.0f, 300.0f);
    wnd.win_x = 198.0f;
    wnd.win_y = 220.0f;
    OGL_assigncolor(48, 1.0f, 0.9f, 0.5f);  // the interface's text colour, which the program sets
    draw_apt_diagram(0, 331.0f, 10.0f, 621.0f, 300.0f);
    glFinish();
    glReadBuffer(GL_BACK);
    auto lit = [](float x, float y) {
        unsigned char px[3] = {};
        glReadPixels(static_cast<int>(x), static_cast<int>(y), 1, 1, GL_RGB, GL_UNSIGNED_BYTE, px);
        return px[0] + px[1] + px[2] > 0;
    };
    EXPECT_TRUE(lit(198.0f + 476.0f, 220.0f + 155.0f));  // the runway's middle, in the window's box
    EXPECT_FALSE(lit(476.0f, 155.0f));                   // nothing where the box would be at the corner
    wnd.win_x = wnd.win_y = 0.0f;
}

TEST_F(AptDiagram, NothingToDrawForAnAirportWithoutRunways)
{
    float q[1][4][2];
    EXPECT_EQ(apt_diagram_outline(0, 0, 0, 100, 100, q, 1), 0);
    EXPECT_EQ(apt_diagram_outline(5, 0, 0, 100, 100, q, 1), 0);
    if (draw_test::gl_ready()) draw_apt_diagram(-1, 0, 0, 100, 100);
}

}  // namespace
