// The planet globes: their strips and the seam between the two hemisphere pictures, and
// under a display the globe seen from far above the region (also left beside the build as
// globe_from_space.png).
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>

#include "GLOBES.H"
#include "HL_BITMAP.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "SCENERY.H"
#include "draw_test.H"
#include "screen_shot.H"
#include "HL_GRAPH.H"
#include "IO_UTILS.H"

namespace {

TEST(Globes, StripsAndTheSeamOfTheTwoPictures)
{
    prg.planet = 0;
    con.planet_rad = 6378145.0f;
    con.degtorad = 0.017453292f;
    fill_trig_tables();
    env.lat_sou = 40;
    env.lon_wes = -100;
    for (int unit : {0, 1}) {
        const std::vector<globe_strip> s = globe_strips(unit);
        ASSERT_EQ(s.size(), 360u);
        for (int k = 0; k < 360; ++k) {
            ASSERT_EQ(s[k].v.size(), 362u);
            EXPECT_EQ(s[k].tex, k < 180 ? TEX_PLANET_WEST : TEX_PLANET_EAST);
        }
        // West strips end at the seam with s = 1, east strips start there with s = 0.
        EXPECT_NEAR(s[10].v.back().st[0], 1.0f, 1e-6);
        EXPECT_NEAR(s[10].v.front().st[0], 0.0f, 1e-6);
        EXPECT_NEAR(s[190].v.front().st[0], 0.0f, 1e-6);
        EXPECT_NEAR(s[190].v.back().st[0], 1.0f, 1e-5);
        // The seam's vertices are the same points in both pictures.
        for (int c = 0; c < 3; ++c) {
            EXPECT_FLOAT_EQ(s[10].v[360].p[c], s[190].v[0].p[c]);
            EXPECT_FLOAT_EQ(s[10].v[361].p[c], s[190].v[1].p[c]);
        }
        EXPECT_NEAR(s[10].v[0].st[1], 10.0f / 180.0f, 1e-6);
        EXPECT_NEAR(s[10].v[1].st[1], 11.0f / 180.0f, 1e-6);
    }
    // The unit sphere: unit vertices; the local one: on the planet's surface about the origin.
    const std::vector<globe_strip> unit = globe_strips(1), local = globe_strips(0);
    for (const globe_vertex &v : unit[77].v)
        EXPECT_NEAR(std::sqrt(v.p[0] * v.p[0] + v.p[1] * v.p[1] + v.p[2] * v.p[2]), 1.0f, 1e-5);
    for (const globe_vertex &v : local[77].v) {
        const double r = std::sqrt(double(v.p[0]) * v.p[0] + (v.p[1] + 6378145.0) * (v.p[1] + 6378145.0) +
                                   double(v.p[2]) * v.p[2]);
        EXPECT_NEAR(r, 6378145.0, 5.0);
        // Normals point outward.
        EXPECT_GT(v.n[0] * v.p[0] + v.n[1] * (v.p[1] + 6378145.0f) + v.n[2] * v.p[2], 0.0f);
    }
}

class GlobeView : public draw_test::DrawTest {};

TEST_F(GlobeView, FromAThousandKilometresTheGlobeFillsTheCentre)
{
    NEED_GL();
    draw_test::fixed_gl_state();
    prg.planet = 0;
    con.planet_rad = 6378145.0f;
    con.degtorad = 0.017453292f;
    fill_trig_tables();
    env.lat_sou = 40;
    env.lon_wes = -100;
    std::snprintf(app_path, sizeof app_path, "%s/", KESTOVAR_INSTALL_DIR);
    std::snprintf(bmp_path, sizeof bmp_path, "%s/Resources:bitmaps:", KESTOVAR_INSTALL_DIR);
    wnd.tex_res = 4;
    const int keep_ready = ogl_ready;
    ogl_ready = 1;
    int w, h;
    OGL_texbmp(LOAD_TEXTURE, TEX_PLANET_WEST, FILTER_RGB, "earth1.bmp", &w, &h);
    OGL_texbmp(LOAD_TEXTURE, TEX_PLANET_EAST, FILTER_RGB, "earth2.bmp", &w, &h);
    build_globe_lists();
    const unsigned old_local = globe_list_local, old_unit = globe_list_unit;
    build_globe_lists();
    ogl_ready = keep_ready;
    ASSERT_NE(globe_list_local, 0u);
    ASSERT_NE(globe_list_unit, 0u);
    EXPECT_TRUE(glIsList(globe_list_local));
    // The last shift's lists are deleted (their names may be taken again by the new ones).
    for (unsigned old : {old_local, old_unit})
        EXPECT_TRUE(!glIsList(old) || old == globe_list_local || old == globe_list_unit) << old;
    // A shift only marks the region's globe stale; drawing asks for it and gets it compiled
    // again, while the unit sphere, which no shift changes, keeps its list.
    EXPECT_EQ(globe_list_unit, old_unit);
    globe_region_moved();
    const unsigned local = globe_list_local_current();
    EXPECT_TRUE(glIsList(local));
    EXPECT_EQ(globe_list_local, local);
    EXPECT_EQ(globe_list_unit_current(), old_unit);

    auto look_down_from = [](float height) {
        glViewport(0, 0, 1024, 768);
        glClearColor(0.0f, 0.0f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        const float n = 1.0e4f;
        glFrustum(-n * 0.75f, n * 0.75f, -n * 0.5625f, n * 0.5625f, n, 3.0e7f);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
        glTranslatef(0.0f, -height, 0.0f);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
    };
    // Plain white first: the centre pixel is the globe's, not the sky's.
    look_down_from(1.0e6f);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_FOG);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glColor3f(1.0f, 1.0f, 1.0f);
    glCallList(globe_list_local);
    unsigned char px[3];
    glReadBuffer(GL_BACK);
    glReadPixels(512, 384, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, px);
    EXPECT_GT(px[0], 200);
    EXPECT_GT(px[1], 200);

    // The picture: the textured, lit planet from farther out.
    look_down_from(1.2e7f);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const float sun[4] = {0.5f, 0.8f, 0.3f, 0.0f}, white[4] = {1, 1, 1, 1}, dim[4] = {0.25f, 0.25f, 0.25f, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, sun);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, dim);
    glEnable(GL_NORMALIZE);
    glCallList(globe_list_local);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    auto shot = draw_test::shoot("globe_from_space.png");
    const unsigned char *c = &shot[(384 * 1024 + 512) * 3];
    EXPECT_FALSE(c[0] == 0 && c[1] == 0 && c[2] == 77) << "the sky at the centre";
}

}  // namespace
