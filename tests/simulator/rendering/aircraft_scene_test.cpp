// Aircraft in the scene: which planes and weapons are drawn, the shadow's strength and
// shape, and the engine flames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "HL_TYPES.H"
#include "RENDERING.H"
#include "SCENE.H"
#include "draw_test.H"

namespace {

std::vector<std::string> drawn;

class AircraftScene : public draw_test::DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        NEED_GL();
        std::memset(pln, 0, sizeof pln);
        std::memset(flt, 0, sizeof flt);
        std::memset(&env, 0, sizeof env);
        for (auto &f : flt) f.cos_the = f.cos_phi = f.cos_psi = 1.0f;
        ren.view_xyz[0] = ren.view_xyz[1] = ren.view_xyz[2] = 0.0f;
        ren.zoom_act = 1.0f;
        atm.vis_flight = 10000.0f;
        drawn.clear();
        saved = aircraft_call;
        saved_services = ren_services;
        ren_services = rendering_services{};
        rgb_gload = 1.0f;
    }
    void TearDown() override
    {
        aircraft_call = saved;
        ren_services = saved_services;
        DrawTest::TearDown();
    }
    static void record_calls()
    {
        aircraft_call.plot_plane_3D = [](int p, int d) { drawn.push_back("plane" + std::to_string(p) + "/" + std::to_string(d)); };
        aircraft_call.plot_weapon = [](int p, int s, int w) {
            drawn.push_back("wpn" + std::to_string(p) + "." + std::to_string(s) + "/" + std::to_string(w));
        };
        aircraft_call.draw_plane_shadow = [](int p, float) { drawn.push_back("shadow" + std::to_string(p)); };
    }
    // A top-down orthographic view of 200 x 200 m around the origin.
    static void look_down()
    {
        glViewport(0, 0, 1024, 768);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-100, 100, -100, 100, -1000, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(90.0f, 1, 0, 0);  // y up becomes toward the viewer
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glFogf(GL_FOG_START, 1.0e5f);
        glFogf(GL_FOG_END, 1.0e6f);
    }
    // Pixels darker than the white background.
    static int lit_pixels()
    {
        std::vector<unsigned char> px(1024 * 768 * 4);
        glFinish();
        glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        int n = 0;
        for (size_t i = 0; i < px.size(); i += 4) n += (px[i] & px[i + 1] & px[i + 2]) != 255;
        return n;
    }
    // The window positions of every vertex fn sends, through the feedback buffer.
    template <class F>
    static std::vector<float> feedback(F fn)
    {
        static float buf[65536];
        glFeedbackBuffer(65536, GL_3D, buf);
        glRenderMode(GL_FEEDBACK);
        fn();
        const int n = glRenderMode(GL_RENDER);
        return std::vector<float>(buf, buf + (n > 0 ? n : 0));
    }
    aircraft_scene_calls saved{};
    rendering_services saved_services{};
};

TEST_F(AircraftScene, FarPlaneSkippedButItsWeaponsDrawn)
{
    record_calls();
    flt[1].x = 12000.0f, flt[1].y = -100.0f;  // beyond the visibility, 100 m below
    flt[2].x = 50.0f;
    pln[1].wpn[3].type = 2;
    pln[2].size_x = pln[2].size_z = 5.0f;
    aircraft_call.draw_plane_shadow = [](int p, float) { drawn.push_back("shadow" + std::to_string(p)); };
    draw_other_planes(1, 2);
    EXPECT_EQ(drawn, (std::vector<std::string>{"shadow0", "plane2/1", "wpn1.3/0"}));

    // Inside views start from slot 1: the own aircraft is not drawn, its shadow is.
    drawn.clear();
    draw_other_planes(1, 0);
    EXPECT_EQ(drawn, (std::vector<std::string>{"shadow0"}));

    // A small aircraft far away only shows its lights.
    drawn.clear();
    flt[2].x = 2000.0f;
    draw_other_planes(2, 2);
    EXPECT_EQ(drawn, (std::vector<std::string>{"shadow0", "plane2/0"}));
}

TEST_F(AircraftScene, PlugInTakingThePlanesLeavesOnlyItsAfterHook)
{
    record_calls();
    static std::vector<int> phases;
    phases.clear();
    ren_services.plugin_draw_hook = [](int ph) {
        phases.push_back(ph);
        return ph == 10 ? 0 : 1;
    };
    draw_other_planes(0, 0);
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(phases, (std::vector<int>{10, 11}));
}

TEST_F(AircraftScene, ShadowFadesWithTheLightAndNarrowsWithBank)
{
    pln[0].size_x = 20.0f, pln[0].size_z = 15.0f;
    const struct {
        float tint, alpha;
    } light[] = {{1.0f, 0.6f}, {0.5f, 0.3f}, {2.0f, 0.75f}, {0.0f, 0.0f}};
    for (const auto &l : light) {
        r_manual_lighting = g_manual_lighting = b_manual_lighting = l.tint;
        draw_plane_shadow(0, 0.0f);
        float c[4];
        glGetFloatv(GL_CURRENT_COLOR, c);
        EXPECT_NEAR(c[3], l.alpha, 1e-4f) << l.tint;
    }

    // Seen from above: a level aircraft's shadow covers pixels, one banked 90 degrees none.
    r_manual_lighting = g_manual_lighting = b_manual_lighting = 1.0f;
    OGL_forget_bindings();
    look_down();
    glBindTexture(GL_TEXTURE_2D, 178);
    const unsigned char white[4 * 4] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    draw_plane_shadow(0, 0.0f);
    const int level = lit_pixels();
    EXPECT_GT(level, 1000);
    look_down();
    flt[0].cos_phi = 0.0f;  // 90 degrees of bank
    draw_plane_shadow(0, 0.0f);
    EXPECT_EQ(lit_pixels(), 0);
}

TEST_F(AircraftScene, FlameFlickersAroundItsAlphaAndNeverBelowFourFifths)
{
    float lowest = 2.0f, highest = 0.0f;
    for (int k = 0; k < 300; ++k) {
        draw_spin_disc(200, 0, -1, 0, 0, 0, 0, 0, 0, 5.0f, 1.0f, 1.0f);
        float c[4];
        glGetFloatv(GL_CURRENT_COLOR, c);
        lowest = std::fmin(lowest, c[3]);
        highest = std::fmax(highest, c[3]);
    }
    EXPECT_GE(lowest, 0.8f - 1e-6f);
    EXPECT_LT(lowest, 0.85f);
    EXPECT_FLOAT_EQ(highest, 1.0f);  // clamped whenever the flicker exceeds 1
}

TEST_F(AircraftScene, OnlyATipRocketFlameMovesOutAlongItsBlade)
{
    for (int k = 0; k < 8; ++k) {
        pln[0].engn_type[k] = 7;
        pln[0].els[k] = 4;
        pln[0].element_len[k] = 2.0f;
        pln[0].prop_dir[k] = 1.0f;
        flt[0].POINT_pitch_deg[k] = 90.0f;
    }
    glViewport(0, 0, 1024, 768);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-20, 20, -20, 20, -20, 20);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The rim's farthest reach to the right of the disc centre, in window pixels.
    auto reach = [&](int k) {
        const std::vector<float> fb = feedback([&] { draw_spin_disc(202, 0, k, 0, 0, 0, 0, 0, 0, 0.0f, 1.0f, 1.0f); });
        float right = -1e9f;
        for (size_t i = 0; i + 2 < fb.size();) {
            const int token = static_cast<int>(fb[i]);
            if (token == GL_POLYGON_TOKEN) {
                const int n = static_cast<int>(fb[i + 1]);
                for (int v = 0; v < n; ++v) right = std::fmax(right, fb[i + 2 + 3 * v]);
                i += 2 + 3 * n;
            } else {
                ++i;
            }
        }
        return right;
    };
    const float centre = 512.0f, px_per_m = 1024.0f / 40.0f;
    EXPECT_NEAR(reach(-1), centre + px_per_m, 2.0f);              // no engine: at the origin
    EXPECT_NEAR(reach(0), centre + 9.0f * px_per_m, 2.0f);        // 4 elements of 2 m out
}

}  // namespace
