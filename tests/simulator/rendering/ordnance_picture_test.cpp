// The ordnance drawn in 3-D before a fixed camera: a firing beam weapon's line and three
// projectiles as glowing squares of the light-spot texture (ordnance.png beside the build,
// for a person to look at); the projected centre of every projectile is lit.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "draw_test.H"
#include "screen_shot.H"
#include "world_textures_loaded.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace ordnance_picture_test {

namespace {

using draw_test::DrawTest;

// The camera at the origin looking north (-z) through a frustum of half widths 0.4 by 0.3 at
// 1 m: a point's pixel in the 1024 x 768 picture, rows from the bottom.
void projected(float x, float y, float z, int *px, int *py)
{
    *px = int(std::lround((x / -z / 0.4f + 1.0f) * 512.0f));
    *py = int(std::lround((y / -z / 0.3f + 1.0f) * 384.0f));
}

TEST_F(DrawTest, OrdnanceBeamAndProjectiles)
{
    NEED_GL();
    draw_test::fixed_gl_state();
    const kvtest::world_textures_loaded pictures;
    ASSERT_NE(ren.vram[TEX_LIGHTS], 0);

    // Plane 0 carries a firing beam weapon pointing 60 degrees right of the camera's view.
    ren_services = rendering_services{};
    std::memset(&set, 0, sizeof set);
    set.draw_aircrafts = 1;
    std::memset(&flt[0], 0, sizeof flt[0]);
    flt[0].psi = 60.0f, flt[0].the = 5.0f;
    for (wpn_struct &w : pln[0].wpn) w.type = 0;
    wpn_struct &beam = pln[0].wpn[3];
    beam.type = 1, beam.is_fired = 1, beam.las_range = 400.0f;
    beam.x = -60.0f, beam.y = -25.0f, beam.z = -120.0f;
    ren.final_psi = 0.0f, ren.final_the = 0.0f;
    const float shots[3][3] = {{-25.0f, 6.0f, -100.0f}, {0.0f, -8.0f, -90.0f}, {28.0f, 12.0f, -110.0f}};
    vec_bro.clear();
    vec_bro.push_back(zero_bro);  // a free element draws nothing
    for (const auto &s : shots) {
        vec_bro_struct b = zero_bro;
        b.type = 3, b.mass = 0.1f, b.x = s[0], b.y = s[1], b.z = s[2];
        vec_bro.push_back(b);
    }

    glViewport(0, 0, 1024, 768);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glFrustum(-0.4, 0.4, -0.3, 0.3, 1.0, 5000.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glClearColor(0.03f, 0.04f, 0.1f, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The scene's fog, far beyond the ordnance.
    const float fog_colour[4] = {0.03f, 0.04f, 0.1f, 1.0f};
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 2000.0f);
    glFogf(GL_FOG_END, 20000.0f);
    glFogfv(GL_FOG_COLOR, fog_colour);
    glLineWidth(3.0f);
    glColor4f(1.0f, 0.85f, 0.4f, 1.0f);
    draw_ordnance();
    glLineWidth(1.0f);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_ON);

    const auto shot = draw_test::shoot("ordnance.png");
    auto lit = [&](int x, int y) {
        const unsigned char *p = &shot[(size_t(y) * 1024 + x) * 3];
        return p[0] + p[1] + p[2] > 400;
    };
    for (const auto &s : shots) {
        int x, y;
        projected(s[0], s[1], s[2], &x, &y);
        EXPECT_TRUE(lit(x, y)) << "projectile at " << s[0] << ", " << s[1] << ", " << s[2];
    }
    // The beam: lit along the middle of its line, dark beside it; dark between the squares.
    const float st = std::sin(5.0f * con.degtorad), ct = std::cos(5.0f * con.degtorad);
    const float sp = std::sin(60.0f * con.degtorad), cp = std::cos(60.0f * con.degtorad);
    int x, y;
    projected(beam.x + 100.0f * sp * ct, beam.y + 100.0f * st, beam.z - 100.0f * cp * ct, &x, &y);
    int on_line = 0;
    for (int dy = -2; dy <= 2; ++dy) on_line += lit(x, y + dy);
    EXPECT_GT(on_line, 0) << "the beam 100 m out";
    EXPECT_FALSE(lit(x, y + 40));
    EXPECT_FALSE(lit(512, 700));
    vec_bro.clear();
}

}  // namespace

}  // namespace ordnance_picture_test
