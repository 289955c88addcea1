// Aircraft in the scene: which planes and weapons are drawn, the shadow's strength and
// shape, the engine flames and the flight model's force vectors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_ACF_TEX.H"
#include "HL_DRPLANE.H"
#include "HL_GRAPH.H"
#include "HL_PARTS.H"
#include "HL_TYPES.H"
#include "RENDERING.H"
#include "SCENE.H"
#include "draw_test.H"
#include "kestovar_plugin.h"
#include "test_aircraft.H"
#include "shared_records.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rendering_aircraft_scene_test {

namespace {

// The order of entries is part of what the tests check. It sits at namespace scope so that the
// recording lambdas can append to it without capturing anything, and SetUp empties it before each
// test.
std::vector<std::string> drawn;

// Puts the scene in a known state and lets a test swap entries of the global call tables. Both
// tables are kept in SetUp and put back in TearDown, so a replaced call does not leak into the
// next test.
class AircraftScene : public draw_test::DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        NEED_GL();
        kvtest::clear_shared_records();
        // A cosine of 1 goes with an angle of zero, so all aircraft start level and facing
        // straight ahead. Left at 0 they would stand for 90 degrees, which the shadow test uses on
        // purpose as its banked case.
        for (auto &f : flt) f.cos_the = f.cos_phi = f.cos_psi = 1.0f;
        ren.view_xyz[0] = ren.view_xyz[1] = ren.view_xyz[2] = 0.0f;
        ren.zoom_act = 1.0f;
        atm.vis_flight = 10000.0f;
        drawn.clear();
        saved = aircraft_call;
        saved_services = ren_services;
        // A value-initialised table drops whatever services were installed before; a test that
        // needs one sets just that entry.
        ren_services = rendering_services{};
        rgb_gload = 1.0f;
    }
    void TearDown() override
    {
        aircraft_call = saved;
        ren_services = saved_services;
        DrawTest::TearDown();
    }
    // Swaps the drawing calls for recorders that note the arguments as text. "plane2/1" is slot 2
    // with second argument 1, and "wpn1.3/0" is slot 1, station 3 with last argument 0.
    static void record_calls()
    {
        aircraft_call.plot_plane_3D = [](int p, int d) { drawn.push_back("plane" + std::to_string(p) + "/" + std::to_string(d)); };
        aircraft_call.plot_weapon = [](int p, int s, int w) {
            drawn.push_back("wpn" + std::to_string(p) + "." + std::to_string(s) + "/" + std::to_string(w));
        };
        aircraft_call.draw_plane_shadow = [](int p, const flt_struct &, float) {
            drawn.push_back("shadow" + std::to_string(p));
        };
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
        // The turn takes (x, y, z) to (x, -z, y): x stays to the right, z runs down the window and
        // height becomes depth, so a flat shadow on the ground faces the viewer.
        glRotatef(90.0f, 1, 0, 0);  // y up becomes toward the viewer
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Linear fog that starts at 100 km lies far outside the 1000 m depth range, so it cannot
        // tint the pixels that are counted later.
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
        // The AND of the three channels is 255 only if all three are, so a pixel counts as soon as
        // one channel is darkened. Alpha is left out of the test.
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
        // Going back to GL_RENDER returns the number of floats written, or a negative number if
        // the buffer was too small. The latter gives an empty vector.
        const int n = glRenderMode(GL_RENDER);
        return std::vector<float>(buf, buf + (n > 0 ? n : 0));
    }
    aircraft_scene_calls saved{};
    rendering_services saved_services{};
};

TEST_F(AircraftScene, FarPlaneSkippedButItsWeaponsDrawn)
{
    record_calls();
    // 12000 m against a visibility of 10000 m: the aircraft itself must be missing from the log,
    // while its weapon at station 3 must still appear.
    flt[1].x = 12000.0f, flt[1].y = -100.0f;  // beyond the visibility, 100 m below
    flt[2].x = 50.0f;
    pln[1].wpn[3].type = 2;
    pln[2].size_x = pln[2].size_z = 5.0f;
    aircraft_call.draw_plane_shadow = [](int p, const flt_struct &, float) {
        drawn.push_back("shadow" + std::to_string(p));
    };
    // The arguments are the first and the last slot to draw, both included. The own aircraft's
    // shadow comes first in the log although slot 0 is outside the range.
    draw_other_planes(1, 2);
    EXPECT_EQ(drawn, (std::vector<std::string>{"shadow0", "plane2/1", "wpn1.3/0"}));

    // Inside views start from slot 1: the own aircraft is not drawn, its shadow is.
    drawn.clear();
    // From 1 to 0 is an empty range, so slot 1's weapon disappears as well and the shadow is all
    // that remains.
    draw_other_planes(1, 0);
    EXPECT_EQ(drawn, (std::vector<std::string>{"shadow0"}));

    // A small aircraft far away only shows its lights.
    drawn.clear();
    // The same 5 m aircraft moves from 50 m to 2000 m away, still well inside the visibility. It
    // is therefore drawn, but with 0 instead of 1 as its second argument.
    flt[2].x = 2000.0f;
    draw_other_planes(2, 2);
    EXPECT_EQ(drawn, (std::vector<std::string>{"shadow0", "plane2/0"}));
}

TEST_F(AircraftScene, PlugInTakingThePlanesLeavesOnlyItsAfterHook)
{
    record_calls();
    // Static so that the lambda can use it without a capture; it must then be cleared by hand,
    // because it outlives one run of the test.
    static std::vector<int> phases;
    phases.clear();
    ren_services.plugin_draw_hook = [](int ph) {
        phases.push_back(ph);
        // The answer 0 is given for phase 10 alone. The test expects it to suppress planes,
        // weapons and shadow together, while the later phase is still announced to the hook.
        return ph == 10 ? 0 : 1;
    };
    draw_other_planes(0, 0);
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(phases, (std::vector<int>{KV_PHASE_AIRCRAFT_BEFORE, KV_PHASE_AIRCRAFT_AFTER}));
}

TEST_F(AircraftScene, ShadowFadesWithTheLightAndNarrowsWithBank)
{
    pln[0].size_x = 20.0f, pln[0].size_z = 15.0f;
    const struct {
        float tint, alpha;
    } light[] = {{1.0f, 0.6f}, {0.5f, 0.3f}, {2.0f, 0.75f}, {0.0f, 0.0f}};
    // The expected values follow 0.6 times the tint with a ceiling of 0.75: 0.5 gives 0.3, and 2.0
    // would give 1.2 but stops at 0.75.
    for (const auto &l : light) {
        r_manual_lighting = g_manual_lighting = b_manual_lighting = l.tint;
        draw_plane_shadow(0, flt[0], 0.0f);
        float c[4];
        // The last colour set stays current after the drawing ends, so the alpha the shadow used
        // can be read back without looking at pixels.
        glGetFloatv(GL_CURRENT_COLOR, c);
        EXPECT_NEAR(c[3], l.alpha, 1e-4f) << l.tint;
    }

    // Seen from above: a level aircraft's shadow covers pixels, one banked 90 degrees none.
    r_manual_lighting = g_manual_lighting = b_manual_lighting = 1.0f;
    OGL_forget_bindings();
    look_down();
    glBindTexture(GL_TEXTURE_2D, shadow_slot(0));
    const unsigned char white[4 * 4] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter needs mipmaps. With just level 0 uploaded the texture would be
    // incomplete under it, and OpenGL would draw as if texturing were off.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    draw_plane_shadow(0, flt[0], 0.0f);
    const int level = lit_pixels();
    // The view gives 5.12 pixels per metre across and 3.84 down, so a patch of 20 by 15 m covers
    // roughly 102 by 58 pixels, far above this limit.
    EXPECT_GT(level, 1000);
    // Clears the window again; otherwise the level shadow's pixels would be counted for the banked
    // one.
    look_down();
    flt[0].cos_phi = 0.0f;  // 90 degrees of bank
    draw_plane_shadow(0, flt[0], 0.0f);
    EXPECT_EQ(lit_pixels(), 0);
}

TEST_F(AircraftScene, FlameFlickersAroundItsAlphaAndNeverBelowFourFifths)
{
    // The starting values lie outside the range an alpha can take at either end, so the first
    // sample replaces them.
    float lowest = 2.0f, highest = 0.0f;
    for (int k = 0; k < 300; ++k) {
        draw_spin_disc(TEX_FLAME_BURNER_FAST, 0, -1, 0, 0, 0, 0, 0, 0, 5.0f, 1.0f, 1.0f);
        float c[4];
        glGetFloatv(GL_CURRENT_COLOR, c);
        lowest = std::fmin(lowest, c[3]);
        highest = std::fmax(highest, c[3]);
    }
    EXPECT_GE(lowest, 0.8f - 1e-6f);
    // Proves that the flicker really gets near its floor. A constant alpha of 1 would pass the
    // other two checks.
    EXPECT_LT(lowest, 0.85f);
    EXPECT_FLOAT_EQ(highest, 1.0f);  // clamped whenever the flicker exceeds 1
}

TEST_F(AircraftScene, OnlyATipRocketFlameMovesOutAlongItsBlade)
{
    for (int k = 0; k < 8; ++k) {
        pln[0].engn_type[k] = ENGN_TYPE_TIP_ROCKETS;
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
        // The third argument is the engine slot, and -1 stands for no engine. The disc is drawn
        // around the origin with a radius of 1 m.
        const std::vector<float> fb = feedback([&] { draw_spin_disc(TEX_FLAME_ROCKET, 0, k, 0, 0, 0, 0, 0, 0, 0.0f, 1.0f, 1.0f); });
        float right = -1e9f;
        for (size_t i = 0; i + 2 < fb.size();) {
            const int token = static_cast<int>(fb[i]);
            if (token == GL_POLYGON_TOKEN) {
                const int n = static_cast<int>(fb[i + 1]);
                // A polygon record is the token, the vertex count n and then three floats per
                // vertex, so vertex v has its x at i + 2 + 3v. A quad takes 2 + 12 = 14 floats.
                for (int v = 0; v < n; ++v) right = std::fmax(right, fb[i + 2 + 3 * v]);
                i += 2 + 3 * n;
            } else {
                ++i;
            }
        }
        return right;
    };
    // 40 m across 1024 pixels is 25.6 pixels per metre. The height has another scale, but only x
    // is measured.
    const float centre = 512.0f, px_per_m = 1024.0f / 40.0f;
    EXPECT_NEAR(reach(-1), centre + px_per_m, 2.0f);              // no engine: at the origin
    // The blade is 4 x 2 = 8 m long and the disc adds its radius of 1 m, so the rim reaches 9 m,
    // or about pixel 742.
    EXPECT_NEAR(reach(0), centre + 9.0f * px_per_m, 2.0f);        // 4 elements of 2 m out
}


// A line or point as drawn, from the feedback buffer: object coordinates (the projection maps
// them one to one) and colour.
struct drawn_prim {
    bool line;
    float a[3], b[3], rgb[3];
};

// Every point and line fn draws under a projection that gives window (x, y, depth) =
// (x + 512, y + 384, 0.5 - z / 2000) for object (x, y, z).
template <class F>
std::vector<drawn_prim> prims_of(F fn)
{
    glViewport(0, 0, 1024, 768);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-512, 512, -384, 384, -1000, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    static float buf[65536];
    // With GL_3D_COLOR a vertex is seven floats: x, y, z and then red, green, blue, alpha. The
    // offsets in the loop below depend on this choice.
    glFeedbackBuffer(65536, GL_3D_COLOR, buf);
    glRenderMode(GL_FEEDBACK);
    fn();
    const int n = glRenderMode(GL_RENDER);
    std::vector<drawn_prim> out;
    auto vertex = [&](int at, float *xyz, float *rgb) {
        // Undoes the projection. Object point (-20, 5, -30) arrives as (492, 389, 0.515) and comes
        // back as 492 - 512, 389 - 384 and -0.015 x 2000.
        xyz[0] = buf[at] - 512.0f, xyz[1] = buf[at + 1] - 384.0f, xyz[2] = (0.5f - buf[at + 2]) * 2000.0f;
        rgb[0] = buf[at + 3], rgb[1] = buf[at + 4], rgb[2] = buf[at + 5];
    };
    for (int i = 0; i < n;) {
        const int token = static_cast<int>(buf[i]);
        drawn_prim d{};
        // OpenGL uses the reset token for a segment that restarts the line stipple, so both tokens
        // mean a line: one float for the token and two vertices of seven, 15 in all.
        if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            float rgb_b[3];
            d.line = true;
            vertex(i + 1, d.a, d.rgb);
            vertex(i + 8, d.b, rgb_b);
            out.push_back(d);
            i += 15;
        } else if (token == GL_POINT_TOKEN) {
            vertex(i + 1, d.a, d.rgb);
            out.push_back(d);
            i += 8;
        } else {
            ADD_FAILURE() << "unexpected feedback token " << token;
            // The length of an unknown record is not known here, so the next token could not be
            // found; reading on would take coordinates for tokens.
            break;
        }
    }
    return out;
}

// Adds known colours, a known scale and a switchable display mode to the aircraft scene. The
// palette and the scale are globals, so they are kept and restored around each test.
class ForceVectors : public AircraftScene {
protected:
    void SetUp() override
    {
        AircraftScene::SetUp();
        app_id = APP_VANTREL;
        std::memcpy(palette, col_rgb, sizeof palette);
        kept_scale = force_vector_scale;
        const float colours[4][4] = {{50, 0.1f, 1.0f, 0.1f}, {56, 0.8f, 0.8f, 0.8f}, {58, 1.0f, 0.5f, 0.0f},
                                     {66, 0.2f, 0.4f, 1.0f}};
        // The first number of a row is the palette index, stored as a float beside its colour. The
        // colours all differ, so a line drawn in the wrong one is noticed.
        for (const auto &c : colours)
            for (int k = 0; k < 3; ++k) col_rgb[static_cast<int>(c[0])][k] = c[1 + k];
        // With 0.5, colour 58 must arrive as (0.5, 0.25, 0). At 1.0 a missing multiplication would
        // go unnoticed.
        rgb_gload = 0.5f;  // grey-out dims every vector
        force_vector_scale = 0.01f;
        display_mode = 1;
        // The lambda reads the static member at every call, so a test switches the display by
        // assigning display_mode, without installing the service again.
        ren_services.fm_display_mode = [] { return display_mode; };
    }
    void TearDown() override
    {
        std::memcpy(col_rgb, palette, sizeof palette);
        force_vector_scale = kept_scale;
        AircraftScene::TearDown();
    }
    // For a point, b is ignored. The expected colour is taken from the palette and dimmed by the
    // current rgb_gload.
    static void expect_prim(const drawn_prim &d, bool line, const float a[3], const float b[3], int colour,
                            const std::string &what)
    {
        EXPECT_EQ(d.line, line) << what;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(d.a[k], a[k], 0.02f) << what << " start " << k;
            if (line) {
                EXPECT_NEAR(d.b[k], b[k], 0.02f) << what << " end " << k;
            }
            EXPECT_NEAR(d.rgb[k], col_rgb[colour][k] * rgb_gload, 0.01f) << what << " colour " << k;
        }
    }
    static inline int display_mode = 1;
    float palette[NUM_COLORS][3]{};
    float kept_scale = 0.0f;
};

TEST_F(ForceVectors, OneVectorPerEngineAndThreeLinesPerWingElement)
{
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    // Two jets, their forces in body axes at their thrust points.
    a.num_engines = a.num_thrustpoints = 2;
    a.engn_type[0] = a.engn_type[1] = ENGN_TYPE_JET_LOW_BYPASS;
    const float eng_at[2][3] = {{-20, 5, -30}, {20, 5, -30}}, eng_force[2][3] = {{0, 500, -4000}, {300, 0, -4000}};
    // Engines and wing parts share force_XYZ: engine k's force is in element 0 of index k.
    for (int k = 0; k < 2; ++k)
        for (int c = 0; c < 3; ++c) f.POINT_XYZ[k][c] = eng_at[k][c], f.force_XYZ[k][0][c] = eng_force[k][c];
    // A right wing of two 10 m elements, level and straight, and a fin of one 6 m element
    // standing upright; the rest of the parts are absent.
    struct part_case {
        int part, els;
        float len, root[3], dihed, alpha[2];
        float force[2][3];  // side, normal, axial
    } parts[] = {
        {9, 2, 10.0f, {2, -1, 4}, 0.0f, {0.0f, 30.0f}, {{0, 2000, 400}, {100, 1600, 300}}},
        {18, 1, 6.0f, {0, 3, 60}, 90.0f, {-10.0f, 0.0f}, {{-800, 50, 200}, {0, 0, 0}}},
    };
    for (const part_case &c : parts) {
        a.part_eq[c.part] = 1;
        a.els[c.part] = c.els;
        a.element_len[c.part] = c.len;
        a.lat_sign[c.part] = 1.0f;
        a.Xarm[c.part] = c.root[0], a.Yarm[c.part] = c.root[1], a.Zarm[c.part] = c.root[2];
        f.sin_act_dihed[c.part] = std::sin(c.dihed * 3.14159265f / 180.0f);
        f.cos_act_dihed[c.part] = std::cos(c.dihed * 3.14159265f / 180.0f);
        f.sin_act_sweep[c.part] = 0.0f, f.cos_act_sweep[c.part] = 1.0f;
        for (int e = 0; e < c.els; ++e) {
            f.alpha_el[c.part][e][0] = c.alpha[e];
            for (int k = 0; k < 3; ++k) f.force_XYZ[c.part][e][k] = c.force[e][k];
        }
    }

    const std::vector<drawn_prim> got = prims_of([] { aircraft_forces_link(0); });
    // Two engine lines, then three lines for each of the three elements: two in the wing and one
    // in the fin.
    ASSERT_EQ(got.size(), 2u + 3u * 3u);
    const float G = force_vector_scale;
    for (int k = 0; k < 2; ++k) {
        // Engine 0 starts at (-20, 5, -30); its force (0, 500, -4000) times 0.01 puts the end at
        // (-20, 10, -70).
        const float end[3] = {eng_at[k][0] + G * eng_force[k][0], eng_at[k][1] + G * eng_force[k][1],
                              eng_at[k][2] + G * eng_force[k][2]};
        expect_prim(got[k], true, eng_at[k], end, 50, "engine " + std::to_string(k));
    }
    size_t at = 2;
    for (const part_case &c : parts)
        for (int e = 0; e < c.els; ++e) {
            const std::string what = "part " + std::to_string(c.part) + " element " + std::to_string(e);
            // Mid-span of the element along the part's dihedral.
            const float r = (e + 0.5f) * c.len, dh = c.dihed * 3.14159265f / 180.0f;
            const float P[3] = {c.root[0] + r * std::cos(dh), c.root[1] + r * std::sin(dh), c.root[2]};
            // Normal force up and axial aft in the element's flow axes, pitched nose-up by
            // its angle of attack: up tilts forward, aft tilts up.
            const float s = c.els * G / 4.0f, al = c.alpha[e] * 3.14159265f / 180.0f;
            const float fs = c.force[e][0], fn = c.force[e][1], fa = c.force[e][2];
            auto place = [&](float x, float y, float z, float *out) {
                out[0] = P[0] + x;
                // For the wing's second element, 1600 gives a length of 8; at 30 degrees that is
                // 6.93 up and 4 forward, so the normal line ends at about (17, 5.93, 0).
                out[1] = P[1] + y * std::cos(al) + z * std::sin(al);
                out[2] = P[2] - y * std::sin(al) + z * std::cos(al);
            };
            float lift[3], drag[3], side[3];
            place(0, s * fn, 0, lift);
            // The axial and side lines both start at the tip of the normal line, not at the
            // element, so their ends include the normal force too.
            place(0, s * fn, s * fa, drag);
            place(s * fs, s * fn, 0, side);
            expect_prim(got[at++], true, P, lift, 50, what + " normal");
            expect_prim(got[at++], true, lift, drag, 58, what + " axial");
            expect_prim(got[at++], true, lift, side, 66, what + " side");
        }

    // A highlighted engine: a point at its thrust point and its line, both in colour 56.
    const std::vector<drawn_prim> lit = prims_of([&] {
        draw_force_vectors(eng_at[0][0], eng_at[0][1], eng_at[0][2], 0, 0, -4000, 0, 0, true);
    });
    ASSERT_EQ(lit.size(), 2u);
    const float lit_end[3] = {eng_at[0][0], eng_at[0][1], eng_at[0][2] - 40.0f};
    expect_prim(lit[0], false, eng_at[0], eng_at[0], 56, "highlight point");
    expect_prim(lit[1], true, eng_at[0], lit_end, 56, "highlight line");
    // A failed engine is the one the display highlights.
    f.fail_stat[FAIL_ENGINE_FIRST + 1] = FAIL_MODE_FAILED;
    const std::vector<drawn_prim> failed = prims_of([] { aircraft_forces_link(0); });
    // Reset as soon as the lines are captured, so that the later draws see a working engine again.
    f.fail_stat[FAIL_ENGINE_FIRST + 1] = FAIL_MODE_RANDOM;
    // One more than before: the failed engine gives a point as well as its line, which also shifts
    // all later indices by one.
    ASSERT_EQ(failed.size(), 3u + 3u * 3u);
    const float end1[3] = {eng_at[1][0] + G * eng_force[1][0], eng_at[1][1] + G * eng_force[1][1],
                           eng_at[1][2] + G * eng_force[1][2]};
    expect_prim(failed[0], true, eng_at[0], got[0].b, 50, "the working engine");
    expect_prim(failed[1], false, eng_at[1], eng_at[1], 56, "the failed engine's point");
    expect_prim(failed[2], true, eng_at[1], end1, 56, "the failed engine's line");

    // Display off, or another aircraft than the user's: nothing.
    display_mode = 0;
    EXPECT_TRUE(prims_of([] { aircraft_forces_link(0); }).empty());
    display_mode = 1;
    // The display is on again here, so the empty result comes from the aircraft number alone.
    EXPECT_TRUE(prims_of([] { aircraft_forces_link(1); }).empty());
}


// Lines drawn by fn, whatever else it draws.
template <class F>
int lines_drawn(F fn)
{
    // A whole aircraft sends far more than the hand-built parts do, hence about two million
    // floats. They are static, so they are allocated once.
    static std::vector<float> buf(1 << 21);
    glFeedbackBuffer(static_cast<GLsizei>(buf.size()), GL_3D, buf.data());
    glRenderMode(GL_FEEDBACK);
    fn();
    const int n = glRenderMode(GL_RENDER);
    EXPECT_GE(n, 0) << "feedback buffer overflow";
    int lines = 0;
    for (int i = 0; i < n;) {
        const GLenum token = static_cast<GLenum>(buf[i++]);
        // i is already past the token, so buf[i] is the vertex count: skip it and three floats per
        // vertex. The other records have fixed lengths, six floats for a line and three for a
        // single vertex.
        if (token == GL_POLYGON_TOKEN) i += 1 + 3 * static_cast<int>(buf[i]);
        else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) ++lines, i += 6;
        else if (token == GL_PASS_THROUGH_TOKEN) i += 1;
        else i += 3;
    }
    return lines;
}

TEST_F(ForceVectors, TheSimulatorsAircraftDrawingShowsThemInFullDetailOnly)
{
    test_aircraft::build(0);
    load_plane_geo(0, 0, 0, 0);
    flt_struct &f = flt[0];
    int elements = 0;
    for (int l = PART_WING0; l < ACF_FOIL_PARTS; ++l) {
        if (!have_this_part(0, l, 6)) continue;
        // Counts just the elements of parts the aircraft has, since absent parts must add no lines
        // to the total checked below.
        elements += acf_elements(pln[0], l);
        for (int e = 0; e < acf_elements(pln[0], l); ++e) f.force_XYZ[l][e][1] = 1000.0f, f.force_XYZ[l][e][2] = 100.0f;
    }
    f.force_XYZ[0][0][2] = -2000.0f;
    // Guards the comparison below: an aircraft built without wing elements would make it nearly
    // empty.
    ASSERT_GT(elements, 10);
    const acf_draw_links_struct kept_links = acf_draw_links;
    // Emptying the links first leaves the force vectors as the one link installed, so other linked
    // drawing cannot change the line count.
    acf_draw_links = {};
    acf_draw_links.draw_force_vectors = aircraft_forces_link;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Feedback reports what is left after clipping, so a vector wholly outside this box would be
    // missing from the count.
    glOrtho(-20, 20, -20, 20, -50, 50);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    display_mode = 0;
    const int plain = lines_drawn([] { plot_plane_3D(0, 1); });
    display_mode = 1;
    // Subtracting the plain drawing removes the aircraft's own lines and leaves one for the engine
    // and three per element; 20 elements would give 61.
    EXPECT_EQ(lines_drawn([] { plot_plane_3D(0, 1); }) - plain, 1 + 3 * elements);
    // Far away only the lights are drawn.
    const int far_lines = lines_drawn([] { plot_plane_3D(0, 0); });
    display_mode = 0;
    EXPECT_EQ(lines_drawn([] { plot_plane_3D(0, 0); }), far_lines);
    acf_draw_links = kept_links;
}

}  // namespace

}  // namespace rendering_aircraft_scene_test
