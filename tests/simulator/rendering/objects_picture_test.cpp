// Every built-in object placed in a row and drawn in 3-D through the object drawing, by
// day and by night (objects.png beside the build, for a person to look at), with the
// simulator's finish of their models: compiled lists, pruned commands, their textures.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IO_OBJ.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "draw_test.H"
#include "screen_shot.H"
#include "world_textures_loaded.H"
#include "HL_GRAPH.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace objects_picture_test {

namespace {

using draw_test::DrawTest;
using draw_test::last_alert;

class ObjectRow : public DrawTest {
protected:
    obj_sim_links keep = obj_sim;
    void SetUp() override
    {
        DrawTest::SetUp();
        app_id = APP_VANTREL;
        vec_MOD.clear();
        vec_INS.clear();
    }
    void TearDown() override
    {
        obj_sim = keep;
        vec_MOD.clear();
        vec_INS.clear();
        DrawTest::TearDown();
    }
};

TEST_F(ObjectRow, EveryBuiltInObjectByDayAndNight)
{
    NEED_GL();
    draw_test::fixed_gl_state();
    const kvtest::world_textures_loaded pictures;
    ASSERT_NE(ren.vram[TEX_BUILDINGS], 0);
    ASSERT_NE(ren.vram[TEX_BUILDINGS_LIT], 0);
    ASSERT_NE(ren.vram[TEX_SURFACES], 0);
    SIM_install_services();
    obj_sim.terrain_height = [](float, float) { return 0.0f; };
    const int keep_add_env = add_env_avail;
    add_env_avail = 1;  // the night lists add the lit windows on the second unit

    struct placed {
        int type;
        float height;
        const char *name;
    } row[] = {{1, 30, "control tower"}, {2, 20, "block"},     {3, 60, "radio tower"}, {5, 50, "cooling tower"},
               {6, 60, "stacks"},        {9, 0, "NAVAID: NDB"}, {10, 0, "NAVAID: VOR"}, {11, 0, "NAVAID: ILS"},
               {12, 0, "NAVAID: SLO"},   {13, 0, "NAVAID: MAR"}, {90, 70, "block 90"},   {91, 70, "block 91"},
               {92, 70, "block 92"},     {93, 70, "block 93"},   {94, 0, "hangar"},      {105, 25, HELIPAD_KEY}};
    const int n = sizeof row / sizeof row[0];
    for (int k = 0; k < n; ++k)
        build_obs(-150.0f + 20.0f * k, 0.0f, 0.0f, row[k].height, const_cast<char *>(row[k].name), row[k].type, 0, 0);
    ASSERT_EQ(vec_MOD.size(), size_t(n));
    for (const vec_mod_struct &m : vec_MOD) {
        EXPECT_EQ(m.type, 1);
        EXPECT_NE(m.vec_LOD[0].dl_day, 0) << m.path;
        EXPECT_NE(m.vec_LOD[0].dl_nit, 0) << m.path;
        // Only what is drawn every frame stays: lights, smoke and hard quads.
        for (const vec_cmd_struct &c : m.vec_LOD[0].vec_CMD)
            EXPECT_TRUE(c.cmd == 1 || c.cmd == 14 || c.cmd == 18 || c.cmd == 5 || c.cmd == 13 || c.cmd == 17 ||
                        c.cmd == 6 || c.cmd == 7)
                << m.path << " keeps " << c.cmd;
    }
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));  // the state is reset after compiling

    auto draw_half = [&](int night, int y0) {
        glViewport(0, y0, 1024, 384);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glFrustum(-0.8, 0.8, -0.3, 0.3, 1.0, 2000.0);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glRotatef(4.0f, 1, 0, 0);
        glTranslatef(0.0f, -48.0f, -320.0f);
        glDepthMask(GL_TRUE);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, y0, 1024, 384);
        if (night) glClearColor(0.02f, 0.03f, 0.08f, 1.0f);
        else glClearColor(0.55f, 0.7f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_TEXTURE_2D);
        glColor3f(night ? 0.05f : 0.35f, night ? 0.07f : 0.5f, night ? 0.05f : 0.3f);
        glBegin(GL_QUADS);
        glVertex3f(-400, 0, 200), glVertex3f(400, 0, 200), glVertex3f(400, 0, -600), glVertex3f(-400, 0, -600);
        glEnd();
        const float amb[4] = {0.45f, 0.45f, 0.45f, 1}, dif[4] = {0.7f, 0.7f, 0.7f, 1}, dir[4] = {-0.4f, 0.8f, 0.5f, 0};
        glLightfv(GL_LIGHT0, GL_AMBIENT, amb);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, dif);
        glLightfv(GL_LIGHT0, GL_POSITION, dir);
        glEnable(GL_COLOR_MATERIAL);
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        // The object lists draw fogged: the fog as the sky step sets it on a clear day.
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glFogf(GL_FOG_START, 20000.0f);
        glFogf(GL_FOG_END, 40000.0f);
        // As the land-use pass leaves it: the second unit adds the night texture.
        glActiveTexture(GL_TEXTURE1);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, night ? GL_ADD : GL_MODULATE);
        glActiveTexture(GL_TEXTURE0);
        for (const vec_ins_struct &ins : vec_INS) {
            glPushMatrix();
            glTranslatef(ins.xyzpsi[0], ins.xyzpsi[1], ins.xyzpsi[2]);
            glRotatef(-30.0f, 0, 1, 0);
            if (!night) glEnable(GL_LIGHTING), glEnable(GL_LIGHT0);
            obj_draw_lod(ins.mod, 0, night, 1);
            glDisable(GL_LIGHTING);
            obj_draw_lod(ins.mod, 0, night, 2);
            glPopMatrix();
        }
        glDisable(GL_COLOR_MATERIAL);
        glActiveTexture(GL_TEXTURE1);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glActiveTexture(GL_TEXTURE0);
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        obj_reset_state();
    };
    draw_half(0, 384);
    draw_half(1, 0);
    glViewport(0, 0, 1024, 768);
    const auto shot = draw_test::shoot("objects.png");
    // Lit windows and lights by night: warm pixels in the lower half.
    int warm = 0;
    for (int y = 0; y < 384; ++y)
        for (int x = 0; x < 1024; ++x) {
            const unsigned char *p = &shot[(size_t(y) * 1024 + x) * 3];
            warm += p[0] > 150 && p[1] > 100 && p[2] < 120;
        }
    EXPECT_GT(warm, 50);
    add_env_avail = keep_add_env;
    EXPECT_TRUE(last_alert(0).empty()) << last_alert(0);
}

}  // namespace

}  // namespace objects_picture_test
