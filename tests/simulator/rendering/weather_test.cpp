// The sky objects and weather: the rules of rain, hail, glare, stars, sun and moon, the
// cloud layers and the puff clouds' decisions, the once-a-frame rule, the shadow's
// framebuffer and the pictures the build draws for them.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "IN_LINE.H"
#include "PILOT_IO.H"
#include "PLAT.H"
#include "RENDERING.H"
#include "SCENE.H"
#include "SCENERY.H"
#include "WEATHER.H"
#include "draw_test.H"
#include "scene_fill.H"
#include "screen_shot.H"
#include "flat_terrain.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "HL_THREAD.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rendering_weather_test {

using draw_test::DrawTest;

namespace {

// ---- Rain, hail and the windshield -----------------------------------------------------------

TEST(WeatherRules, PrecipitationKindDepthAndAtlasCells)
{
    EXPECT_EQ(precip_kind_of(0.5f, 0.5f).fall_kts, 3.0f) << "equal rain and snow falls as snow";
    EXPECT_EQ(precip_kind_of(0.6f, 0.5f).fall_kts, 20.0f);
    EXPECT_EQ(precip_kind_of(0.6f, 0.5f).r, 0.75f);

    // Looking north level: depth is z; only -20 < d < 0 is drawn.
    ren.final_psi = 0.0f, ren.final_the = 0.0f;
    ren.sin_final_psi = 0.0f, ren.cos_final_psi = 1.0f, ren.sin_final_the = 0.0f, ren.cos_final_the = 1.0f;
    EXPECT_FLOAT_EQ(precip_depth(0.0f, 0.0f, -20.0f), -20.0f);
    EXPECT_FLOAT_EQ(precip_depth(3.0f, 2.0f, 0.0f), 0.0f);

    const struct {
        int cell;
        float s0, t0;
    } rows[] = {{70, 0.75f, 0.0f}, {6, 0.75f, 0.0f}, {63, 0.875f, 0.875f}, {-1, 0.875f, 0.875f}};
    for (const auto &r : rows) {
        float s0, t0;
        sky_atlas_cell(r.cell, &s0, &t0);
        EXPECT_FLOAT_EQ(s0, r.s0) << r.cell;
        EXPECT_FLOAT_EQ(t0, r.t0) << r.cell;
    }
}

// The rain round the eye: of the eye's cubes of particles, every drop inside the view's box and
// less than 20 m in front goes out once as a streak from its place, with the alpha of its depth,
// and no other; those whose streak the view's sides or its scissor box leave out do not go out.
TEST_F(DrawTest, RainSendsEachParticleOfTheViewOnce)
{
    NEED_GL();
    const auto kept = std::make_unique<std::remove_reference_t<decltype(ren)>>(ren);
    const float drift_kept[3] = {weather_fx.drift[0], weather_fx.drift[1], weather_fx.drift[2]};
    sky_draw_precipitation(nullptr, 1);
    const struct {
        float psi, the, drift[3];
        bool scissor;  // the window's top half only
    } views[] = {{120, -30, {3.5f, -7.25f, 9.9f}, false},
                 {250, 20, {-9.5f, 0.125f, -3}, false},
                 {200, -60, {0, 0, 0}, false},
                 {200, -60, {0, 0, 0}, true}};
    ren.elum_ref_the = ren.elum_ref_psi = ren.elum_ref_phi = 0.0f;
    ren.cock_the = ren.cock_psi = ren.cock_phi = 0.0f;
    ren.vert1 = ren.vert2 = 0;
    for (const auto &v : views) {
        std::copy(v.drift, v.drift + 3, weather_fx.drift);
        // The GL view turned as the depths are counted.
        ren.basic_psi = v.psi, ren.basic_the = v.the, ren.basic_phi = 0.0f;
        ren.final_psi = v.psi, ren.final_the = v.the, ren.final_phi = 0.0f;
        ren.sin_final_psi = std::sin(v.psi * 3.14159265f / 180.0f), ren.cos_final_psi = std::cos(v.psi * 3.14159265f / 180.0f);
        ren.sin_final_the = std::sin(v.the * 3.14159265f / 180.0f), ren.cos_final_the = std::cos(v.the * 3.14159265f / 180.0f);
        const float rain[13] = {0, 0, 1024, 768, -1, 1, -1, 1, 0, 0, 0, 0.8f, 0};
        if (v.scissor) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 384, 1024, 384);
        }
        sky_draw_precipitation(rain, 0);
        // The view the particles were drawn in: its projection is left set.
        float clip[16];
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        camera_rotate(true);
        ASSERT_TRUE(OGL_seen_clip_matrix(clip));
        glPopMatrix();
        glDisable(GL_SCISSOR_TEST);

        // The view's box is the one the drawing worked out.
        std::vector<std::vector<float>> expected, drawn;
        std::size_t in_front = 0;
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j)
                for (int k = -1; k <= 1; ++k)
                    for (const auto &p : weather_fx.particle) {
                        const float P[3] = {20.0f * i - v.drift[0] + p[0], 20.0f * j - v.drift[1] + p[1],
                                            20.0f * k - v.drift[2] + p[2]};
                        bool in = true;
                        for (int a = 0; a < 3; ++a) in = in && P[a] > ren.view_lo_xyz[a] && P[a] < ren.view_hi_xyz[a];
                        const float d = precip_depth(P[0], P[1], P[2]);
                        if (!(in && d > -20.0f && d < 0.0f)) continue;
                        ++in_front;
                        float v[3];
                        precip_eye_velocity(0, 0, 0, 0.8f, 0, v);
                        const float seg[6] = {P[0], P[1], P[2], P[0] + v[0] * PRECIP_STREAK_SECONDS,
                                              P[1] + v[1] * PRECIP_STREAK_SECONDS, P[2] + v[2] * PRECIP_STREAK_SECONDS};
                        if (!OGL_clip_unseen(clip, seg, 2, 3)) expected.push_back({P[0], P[1], P[2], 1.0f + d / 20.0f});
                    }
        // Each drop's streak starts at its place with the alpha of its depth.
        const std::vector<float> &xyz = weather_fx.streak_xyz, &rgba = weather_fx.streak_rgba;
        ASSERT_EQ(static_cast<size_t>(weather_fx.drops_drawn) * 6, xyz.size());
        ASSERT_EQ(xyz.size() / 3 * 4, rgba.size());
        for (size_t n = 0; n < xyz.size() / 6; ++n)
            drawn.push_back({xyz[6 * n], xyz[6 * n + 1], xyz[6 * n + 2], rgba[8 * n + 3]});
        std::sort(expected.begin(), expected.end());
        std::sort(drawn.begin(), drawn.end());
        EXPECT_GT(expected.size(), 50u) << v.psi;
        EXPECT_EQ(drawn, expected) << v.psi;
        if (v.scissor) {
            EXPECT_LT(2 * drawn.size(), in_front) << "most of the view's particles lie under the box";
        }
    }
    ren = *kept;
    std::copy(drift_kept, drift_kept + 3, weather_fx.drift);
}

TEST(WeatherRules, HailMarksNeedMoreThanHalfAndStopAtFiftySilently)
{
    const float rect[4] = {0, 0, 1024, 768};
    clk.prd = 1000.0f;  // every frame's draw wins
    weather_fx.hail_count = 0;
    sound_asked_clear();
    for (int k = 0; k < 200; ++k) weather_fx_step(0, 0, 0, 0, 0, 1, 0.5f, rect);
    EXPECT_EQ(weather_fx.hail_count, 0) << "a rate of exactly 0.5 marks nothing";
    for (int k = 0; k < 400; ++k) weather_fx_step(0, 0, 0, 0, 0, 1, 1.0f, rect);
    EXPECT_EQ(weather_fx.hail_count, 50);
    int strikes = 0;
    for (int c = 0; c < sound_asked.count && c < SOUND_CALLS_KEPT; ++c)
        strikes += sound_asked.calls[c].what == 'p' && sound_asked.calls[c].channel == SND_HAIL_STRIKE;
    EXPECT_EQ(strikes, 50) << "the 51st strike is silent";
    for (int k = 0; k < 200; ++k) weather_fx_step(0, 0, 0, 0, 0, 0, 1.0f, rect);
    weather_fx.hail_count = 0;
    clk.prd = 0.05f;
    for (int n = 0; n < 50; ++n) {
        EXPECT_GE(weather_fx.hail[n].x, 0.0f);
        EXPECT_LE(weather_fx.hail[n].x, 1024.0f);
    }
}

TEST(WeatherRules, GlareLookingAtTheSunAndUnderAnOvercast)
{
    r_manual_lighting = g_manual_lighting = b_manual_lighting = 1.0f;
    ren.lgt_lat = ren.lgt_dec = 0.0f, ren.lgt_azi = 30.0f;  // the sun 60 degrees up in the west
    ren.final_the = 60.0f, ren.final_psi = 270.0f;
    atm.cld_type[0] = atm.cld_type[1] = 0;
    EXPECT_NEAR(windshield_glare(), 0.99f, 1e-4f);
    ren.final_the = 40.0f;
    EXPECT_NEAR(windshield_glare(), 0.0f, 1e-4f) << "nothing at 20 degrees";
    ren.final_psi = 250.0f, ren.final_the = 60.0f;
    EXPECT_NEAR(windshield_glare(), 0.0f, 1e-4f) << "nor 20 degrees aside";
    ren.final_psi = 270.0f;
    atm.cld_type[0] = 4, atm.prim_layer = 0, atm.tops_h_MSL[0] = 3000.0f, flt[0].h = 1000.0f;
    EXPECT_EQ(windshield_glare(), 0.0f);
    atm.cld_type[0] = 0;
}

// ---- Stars, sun, moon and layers ----------------------------------------------------------------

TEST(SkyObjectRules, StarsSunAndMoonByVisibilityAndSky)
{
    EXPECT_LE(star_brightness(0.5f, 20.0f), 0.0f) << "a sky sum of 0.5 shows no stars";
    EXPECT_EQ(star_brightness(0.1f, 0.0f), 0.0f) << "no stars at 0 nm";
    EXPECT_NEAR(star_brightness(0.1f, 20.0f), 0.8f, 1e-6f);
    EXPECT_EQ(sun_amount(3.0f, 30.0f), 0.0f);
    EXPECT_EQ(moon_amount(3.0f, 30.0f, 0.0f, 0), 0.0f);
    EXPECT_GT(moon_amount(20.0f, 30.0f, 0.0f, 0), 0.99f);
    EXPECT_EQ(moon_amount(20.0f, 30.0f, 0.0f, 1), 0.0f) << "no moon on Mars";
    EXPECT_GT(sun_amount(20.0f, 30.0f), 0.99f);
    // The 23 phase pictures from new to new; any age, however bad, picks one of them.
    const struct {
        float age;
        int phase;
    } phases[] = {{0.0f, 0}, {0.02f, 0}, {0.5f, 11}, {0.999f, 22}, {1.0f, 0}, {-0.25f, 17}, {NAN, 0}};
    for (const auto &p : phases) EXPECT_EQ(moon_slot(p.age), TEX_MOON_PHASES + p.phase) << p.age;
    const struct {
        int code, length;
    } rows[] = {{1, 600}, {2, 300}, {3, 150}, {4, 30}, {0, 300}, {7, 300}, {-3, 300}};
    for (const auto &r : rows) EXPECT_EQ(meteor_chance_length(r.code), r.length) << r.code;
}

TEST(SkyObjectRules, LayerHeightsAndBadLayersDrawNothing)
{
    atm.cld_type[0] = 4, atm.base_h_MSL[0] = 1000.0f, atm.tops_h_MSL[0] = 2000.0f;
    EXPECT_EQ(cloud_layer_height(0, 1500.0f), 2000.0f) << "the eye exactly at mid: the top";
    EXPECT_EQ(cloud_layer_height(0, 1499.0f), 1000.0f);
    atm.cld_type[0] = 2;
    EXPECT_EQ(cloud_layer_height(0, 0.0f), 1500.0f);
    const struct {
        int type;
        float base, top;
    } bad[] = {{5, 1000, 2000}, {-1, 1000, 2000}, {0, 1000, 2000}, {2, NAN, 2000}, {4, 1000, INFINITY}};
    for (const auto &b : bad) {
        atm.cld_type[0] = b.type, atm.base_h_MSL[0] = b.base, atm.tops_h_MSL[0] = b.top;
        EXPECT_LT(cloud_layer_height(0, 0.0f), -1e29f) << b.type;
    }
    EXPECT_LT(cloud_layer_height(2, 0.0f), -1e29f);
    atm.cld_type[0] = 0, atm.base_h_MSL[0] = atm.tops_h_MSL[0] = 0.0f;
}

TEST(SkyObjectRules, CarpetSeedsAreStableAndTheWalkRunsFarToNear)
{
    init_rand_rat();
    const int n = carpet_seed(1, 34.52, -117.015, 0.01, 0.015);
    EXPECT_EQ(n, carpet_seed(1, 34.52, -117.015, 0.01, 0.015));
    EXPECT_EQ(n, static_cast<int>(std::round(1 + std::fabs(10 * 34.52 / 0.01) + std::fabs(-117.015 / 0.015))));
    int drawn = 0;
    for (int k = 0; k < 2000; ++k) drawn += carpet_has_sprite(n + k);
    EXPECT_NEAR(drawn / 2000.0, 0.8, 0.04) << "about four points in five";

    const layer_grid g{34.0, 34.02, -118.0, -117.97, 0.01, 0.015};
    // First and last points of the walk, and which axis moves first, by octant.
    const struct {
        int oct;
        double first_lat, first_lon, second_lat, second_lon;
    } rows[] = {
        {1, 34.02, -117.97, 34.02, -117.985},  // lon down, lat down, lat outer
        {2, 34.02, -117.97, 34.01, -117.97},   // lon down, lat down, lon outer
        {3, 34.0, -117.97, 34.01, -117.97},    // lon down, lat up, lon outer
        {5, 34.0, -118.0, 34.0, -117.985},     // lon up, lat up, lat outer
        {8, 34.02, -118.0, 34.02, -117.985},   // lon up, lat down, lat outer
    };
    for (const auto &r : rows) {
        std::vector<std::pair<double, double>> pts;
        carpet_walk(g, r.oct, [&](double a, double o) { pts.push_back({a, o}); });
        ASSERT_EQ(pts.size(), 9u) << r.oct;
        EXPECT_NEAR(pts[0].first, r.first_lat, 1e-9) << r.oct;
        EXPECT_NEAR(pts[0].second, r.first_lon, 1e-9) << r.oct;
        EXPECT_NEAR(pts[1].first, r.second_lat, 1e-9) << r.oct;
        EXPECT_NEAR(pts[1].second, r.second_lon, 1e-9) << r.oct;
    }
    const layer_grid bad{0, NAN, 0, 1, 0.01, 0.015};
    int visits = 0;
    carpet_walk(bad, 1, [&](double, double) { ++visits; });
    EXPECT_EQ(visits, 0);
}

// The carpet keeps its sprites' places and ground from frame to frame: after each change
// between two frames, the kept carpet must draw what one made afresh draws, and it is made
// again only when something it keeps has moved.
TEST(OvercastCarpet, TheKeptCarpetDrawsWhatOneMadeAfreshDraws)
{
    init_rand_rat();
    region_kept region;
    // The region slides west below: its corner goes back with the mesh for the tests after.
    struct corner_kept {
        decltype(env.lat_sou) lat = env.lat_sou;
        decltype(env.lon_wes) lon = env.lon_wes;
        ~corner_kept() { env.lat_sou = lat, env.lon_wes = lon; }
    } corner;
    con.planet_rad = 6371000.0f, con.nmtomtrs = 1852.0f;
    prg.planet = 0;
    rgb_gload = 1.0f;
    for (int c = 0; c < 3; ++c) ren.rgb_cloud_flat[c] = 0.7f;
    atm.lightning_flashing = 0;
    struct change_case {
        const char *what;
        void (*apply)();
        bool made_again;
    };
    auto start = [] {
        flat_terrain(0.0f);
        ren.view_lat = 35.0f, ren.view_lon = -116.5f;  // the region's middle, local (0, 0)
        ren.view_xyz[0] = 0.0f, ren.view_xyz[1] = 1000.0f, ren.view_xyz[2] = 0.0f;
        ren.view_ele = 1000.0f, ren.view_oct = 1, ren.final_psi = 10.0f, ren.final_the = 5.0f;
        env.lat_sou = 34, env.lon_wes = -118;
        atm.cld_type[0] = 4, atm.cld_type[1] = 4;
        atm.base_h_MSL[0] = atm.base_h_MSL[1] = 2000.0f, atm.tops_h_MSL[0] = atm.tops_h_MSL[1] = 2600.0f;
    };
    int layer = 1;
    const change_case changes[] = {
        {"nothing moves", [] {}, false},
        {"the eye moves inside the grid", [] { ren.view_xyz[0] += 300.0f, ren.view_xyz[2] -= 200.0f; }, false},
        {"the view turns into another octant", [] { ren.view_oct = 6, ren.final_psi = 200.0f; }, false},
        {"the layer rises 30 m", [] { atm.base_h_MSL[1] += 30.0f, atm.tops_h_MSL[1] += 30.0f; }, false},
        {"the layer rises 300 m", [] { atm.base_h_MSL[1] += 300.0f, atm.tops_h_MSL[1] += 300.0f; }, true},
        {"the ground rises under it", [] { flat_terrain(900.0f); }, true},
        {"the grid moves north", [] { ren.view_lat += 0.02f; }, true},
        {"the region slides west a degree",
         [] {
             // The same place and eye, now east of the region's middle.
             env.lon_wes -= 1;
             float x, y, z;
             xyz_with_latlonel_at(con.planet_rad, env.lat_sou + lat_secs_os[0], env.lon_wes + lon_secs_os[0], &x, &y,
                                  &z, ren.view_lat, ren.view_lon, 1000.0);
             ren.view_xyz[0] = x, ren.view_xyz[2] = z;
         },
         true},
        {"the other layer", [] {}, true},
    };
    for (const change_case &c : changes) {
        SCOPED_TRACE(c.what);
        start();
        layer = 1;
        auto frame = [&] {
            const float h = cloud_layer_height(layer, ren.view_ele) + 0.02f * ren.view_xyz[1];
            return carpet_frame(layer, h, cloud_layer_grid(4, 15000.0f), 15000.0f * 15000.0f);
        };
        carpet_forget();
        const std::vector<cloud_vertex> first = frame();
        ASSERT_GT(first.size(), 400u) << "a carpet over the view";
        const long builds = carpet_builds();
        c.apply();
        if (std::strcmp(c.what, "the other layer") == 0) layer = 0;
        const std::vector<cloud_vertex> kept = frame();
        EXPECT_EQ(carpet_builds() - builds, c.made_again ? 1 : 0);
        carpet_forget();
        const std::vector<cloud_vertex> fresh = frame();
        ASSERT_EQ(kept.size(), fresh.size());
        int sprites_differ = 0;
        for (std::size_t k = 0; k < kept.size(); ++k) {
            const cloud_vertex &a = kept[k], &b = fresh[k];
            const float pa[7] = {a.x, a.y, a.z, a.r, a.g, a.b, a.a}, pb[7] = {b.x, b.y, b.z, b.r, b.g, b.b, b.a};
            for (int i = 0; i < 7; ++i) ASSERT_NEAR(pa[i], pb[i], i < 3 ? 0.05f : 1e-4f) << "vertex " << k << ", " << i;
            sprites_differ += a.s != b.s || a.t != b.t;
        }
        // Within the margin the ground is not looked up again: a sprite a few centimetres from
        // a mesh cell's edge may keep the other cell's sprite picture.
        EXPECT_LE(sprites_differ, 16);
        if (c.made_again && std::strcmp(c.what, "the ground rises under it") == 0) {
            // The higher ground lowers the sprites' swing: what was kept before is stale.
            int moved = 0;
            for (std::size_t k = 0; k < std::min(first.size(), kept.size()); ++k) moved += first[k].y != kept[k].y;
            EXPECT_GT(moved, static_cast<int>(kept.size() / 2));
        }
    }
    // A grid that is not finite, reversed or far too fine keeps and draws nothing.
    const layer_grid bad[] = {{NAN, 35.0, -117.0, -116.0, 0.01, 0.015},
                              {35.0, 34.0, -117.0, -116.0, 0.01, 0.015},
                              {34.0, 36.0, -118.0, -115.0, 1e-7, 1e-7}};
    for (const layer_grid &g : bad) EXPECT_TRUE(carpet_frame(1, 2000.0f, g, 1e8f).empty());
    atm.cld_type[0] = atm.cld_type[1] = 0;
    carpet_forget();
}

TEST(SkyObjectRules, ThermalsAndCumulusSprites)
{
    init_rand_rat();
    atm.therm_prt = 0.005f;
    int puffs = 0;
    for (int i = 0; i < 200; ++i)
        for (int j = 0; j < 200; ++j) puffs += thermal_cell_has_puff(i, j);
    EXPECT_GT(puffs, 0) << "the cell rule alone would place some";
    // The drawer itself needs 0.01 or more: nothing is drawn below it.
    atm.therm_prt = 0.0f;
    const struct {
        int k;
        float s0, t0, t1;
    } rows[] = {{0, 0, 0, 0.3262f}, {1, 0, 0.3262f, 0.6875f}, {2, 0, 0.6875f, 1}, {3, 0.5f, 0, 0.3262f}, {5, 0.5f, 0.6875f, 1}};
    for (const auto &r : rows) {
        float st[4];
        cumulus_sprite(r.k, st);
        EXPECT_FLOAT_EQ(st[0], r.s0);
        EXPECT_FLOAT_EQ(st[2], r.s0 + 0.5f);
        EXPECT_FLOAT_EQ(st[1], r.t0);
        EXPECT_FLOAT_EQ(st[3], r.t1);
    }
}

// ---- Puff clouds ---------------------------------------------------------------------------------

class PuffClouds : public DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        init_rand_rat();
        std::snprintf(app_path, sizeof app_path, "%s/", KESTOVAR_INSTALL_DIR);
        std::snprintf(bmp_path, sizeof bmp_path, "%s/Resources:bitmaps:", KESTOVAR_INSTALL_DIR);
        con.nmtomtrs = 1852.0f, con.fttomtrs = 0.3048f;
        clouds_gl_proc = PLAT_gltest_proc_address;
        keep_ready_ = ogl_ready;
        keep_scale_ = clouds_picture_scale;
        ogl_ready = draw_test::gl_ready() ? 1 : 0;  // the clouds make their textures only with a context
        clouds_reset();
        atm.cld_type[0] = 3, atm.cld_type[1] = 0;
        atm.base_h_MSL[0] = 1500.0f, atm.tops_h_MSL[0] = 3000.0f;
        ren.sel_cld_num_rat = 0.5f, ren.sel_cld_rad_rat = 0.5f, ren.sel_plot_shadow = 1;
        for (int c = 0; c < 3; ++c) ren.rgb_cloud_amb[c] = 0.2f, ren.rgb_cloud_dif[c] = 0.6f;
        ren.lgt_azi = 20.0f, ren.lgt_dec = 10.0f;
        ren.tan_azi = std::tan(20.0f * 0.0174533f), ren.tan_dec = std::tan(10.0f * 0.0174533f);
    }
    void TearDown() override
    {
        clouds_reset();
        clouds_gl_proc = PLAT_gl_proc_address;
        ogl_ready = keep_ready_;
        clouds_picture_scale = keep_scale_;
        atm.cld_type[0] = atm.cld_type[1] = 0;
        DrawTest::TearDown();
    }
    int keep_ready_ = 0, keep_scale_ = 0;
    static int puff_total()
    {
        const cloud_grid_t *g = clouds_current();
        int n = 0;
        if (g)
            for (const auto &row : g->cell)
                for (const cloud_cell &c : row) n += c.count;
        return n;
    }
};

// Thinning far puffs must not change how opaque the layer is along a line of sight: a
// stack of puffs behind one another lets through the same light with or without it (the
// drawn ones counted by their grown area), near puffs are all drawn as they were, and
// nothing jumps at the edge of full detail.
TEST(PuffThinning, KeepsTheOpacityOfAStackAndTheNearPuffs)
{
    const float full_to = clouds_full_detail_distance(800.0f);
    ASSERT_GT(full_to, 1000.0f);
    EXPECT_GT(clouds_full_detail_distance(800.0f), clouds_full_detail_distance(400.0f)) << "larger puffs: farther";
    for (float d : {0.0f, 500.0f, full_to})
        for (int index = 0; index < 600; ++index) {
            const puff_look l = clouds_puff_look(0.7f, index, d, full_to);
            ASSERT_EQ(l.alpha, 0.7f) << d;
            ASSERT_EQ(l.grow, 1.0f) << d;
        }
    for (int index = 0; index < 600; ++index) {
        const puff_look l = clouds_puff_look(0.7f, index, full_to * 1.001f, full_to);
        EXPECT_NEAR(l.alpha, 0.7f, 0.02f) << "just past: " << index;
        EXPECT_NEAR(l.grow, 1.0f, 0.01f) << "just past: " << index;
    }

    struct stack_case {
        float times_full, alpha;
    };
    const stack_case cases[] = {{1.5f, 0.01f}, {3.0f, 0.01f}, {8.0f, 0.02f}, {20.0f, 0.002f}};
    // A layer seen at a grazing angle puts on a line of sight as many puffs as the distance is
    // long: what is blended there (the drawn puffs' grown area, times the distance) must not grow
    // with the distance, else the far horizon's clouds shade most of the picture's fragments.
    double last_area = 3000.0, last_depth = 3000.0 * 1.5;
    for (const stack_case &c : cases) {
        const int n = 3000;
        double thick_thinned = 0.0, area = 0.0;
        int drawn = 0;
        for (int index = 0; index < n; ++index) {
            const puff_look l = clouds_puff_look(c.alpha, index, c.times_full * full_to, full_to);
            ASSERT_GE(l.alpha, 0.0f);
            ASSERT_LE(l.alpha, 1.0f);
            ASSERT_GE(l.grow, 1.0f);
            if (l.alpha > 0.0f) ++drawn, area += l.grow * l.grow, thick_thinned -= l.grow * l.grow * std::log(1.0 - l.alpha);
        }
        const double thick_all = -n * std::log(1.0 - c.alpha);
        EXPECT_NEAR(thick_thinned / thick_all, 1.0, 0.05) << "the light let through, " << c.times_full;
        EXPECT_LE(drawn, n * 1.3 / c.times_full + 2) << "a share falling with distance, " << c.times_full;
        EXPECT_LT(area, last_area) << "less to blend farther out, " << c.times_full;
        if (c.times_full <= 8.0f) {
            EXPECT_LE(area * c.times_full, last_depth * 1.05) << "the depth on a line of sight, " << c.times_full;
        }
        last_area = area, last_depth = area * c.times_full;
    }
    EXPECT_LT(last_area, 3000.0 / 2) << "at 20 times the full-detail distance";
    // Bad values draw nothing rather than something wrong.
    EXPECT_EQ(clouds_puff_look(0.0f, 3, 1e5f, full_to).alpha, 0.0f);
    EXPECT_EQ(clouds_puff_look(std::nanf(""), 3, 1e5f, full_to).alpha, 0.0f);
    EXPECT_GT(clouds_full_detail_distance(std::nanf("")), 0.0f);
}

TEST_F(PuffClouds, BuildRebuildAndCellWrap)
{
    cloud_grid_t g;
    clouds_build_into(g, 0.0f, 0.5f, false);
    for (const auto &row : g.cell)
        for (const cloud_cell &c : row) EXPECT_EQ(c.count, 0) << "amount 0: no puffs";
    clouds_build_into(g, 2.0f, 1.0f, false);  // limited to 1: at most 600 candidates a cell
    int most = 0, total = 0;
    for (const auto &row : g.cell)
        for (const cloud_cell &c : row) most = std::max(most, c.count), total += c.count;
    EXPECT_LE(most, 600);
    EXPECT_GT(total, 0);

    EXPECT_EQ(cloud_cell_index(-1), 8);
    EXPECT_EQ(cloud_cell_index(9), 0);
    EXPECT_EQ(cloud_cell_index(INT_MIN), ((INT_MIN % 9) + 9) % 9);

    NEED_GL();
    clouds_update();
    EXPECT_EQ(clouds_last.rebuilt, 1) << "type 3 newly dominant builds";
    clouds_wait_build();
    clouds_update();
    EXPECT_GT(puff_total(), 0);
    ren.sel_cld_num_rat += 0.001f;
    clouds_update();
    EXPECT_EQ(clouds_last.rebuilt, 0) << "a change of 0.001 does not rebuild";
    ren.sel_cld_num_rat += 0.01f;
    clouds_update();
    EXPECT_EQ(clouds_last.rebuilt, 1);
    clouds_wait_build();
}

// An unattended run on a stepped clock takes its build in the frame that started it, so the
// frame its clouds come in on (and every picture after) does not hang on the machine's speed.
TEST_F(PuffClouds, ASteppedRunTakesItsBuildInTheFrameThatStartedIt)
{
    NEED_GL();
    THREAD_Init(2);  // the build on a worker, as in the program
    PLAT_step_clock(1);
    clouds_update();
    const int rebuilt = clouds_last.rebuilt, building = clouds_last.building, relit = clouds_last.relit;
    PLAT_step_clock(0);
    clouds_wait_build();
    THREAD_Cleanup();
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(building, 0);
    EXPECT_EQ(relit, 1);
    EXPECT_GT(puff_total(), 0);
}

// A program's start clears the rendering record, the cells' sizes with it (a second start in
// one process: the tests' own runs): the next step sets them again. Left at zero they lit the
// puffs from an infinite place on the light map, and the layer was never drawn again.
TEST_F(PuffClouds, TheCellSizesComeBackAfterAStartClearedThem)
{
    NEED_GL();
    clouds_update();
    clouds_wait_build();
    const float dx = ren.cld_buc_s_dx, dz = ren.cld_buc_s_dz, siz = ren.cld_buc_s_siz;
    ASSERT_GT(dx, 0.0f);
    ren.cld_buc_s_dx = ren.cld_buc_s_dy = ren.cld_buc_s_dz = ren.cld_buc_s_siz = 0.0f;
    clouds_update();
    EXPECT_FLOAT_EQ(ren.cld_buc_s_dx, dx);
    EXPECT_FLOAT_EQ(ren.cld_buc_s_dz, dz);
    EXPECT_FLOAT_EQ(ren.cld_buc_s_siz, siz);
}

// A cumulus layer under an overcast is built and lit all the same (no shadows then).
TEST_F(PuffClouds, CumulusUnderAnOvercastIsStillBuilt)
{
    NEED_GL();
    atm.cld_type[1] = 4, atm.base_h_MSL[1] = 6000.0f, atm.tops_h_MSL[1] = 7000.0f;
    clouds_update();
    EXPECT_EQ(clouds_last.rebuilt, 1);
    clouds_wait_build();
    clouds_update();
    EXPECT_GT(puff_total(), 0);
    EXPECT_EQ(clouds_last.relight_frame, 1);
    EXPECT_EQ(clouds_last.shadows_on, 0);
}

TEST_F(PuffClouds, ShadowsNeedALowSunSlantAndNoOvercast)
{
    NEED_GL();
    clouds_update();
    EXPECT_EQ(clouds_last.shadows_on, 1);
    ren.tan_azi = 4.1f, ren.tan_dec = 0.0f;
    clouds_update();
    EXPECT_EQ(clouds_last.shadows_on, 0) << "a slant of 4.1 casts nothing";
    EXPECT_EQ(ren.shadow_final_tex, 0);
    ren.tan_azi = 0.3f;
    atm.cld_type[1] = 4, atm.base_h_MSL[1] = 6000.0f, atm.tops_h_MSL[1] = 7000.0f;
    clouds_update();
    EXPECT_EQ(clouds_last.shadows_on, 0) << "any overcast: no shadow";
    clouds_wait_build();
}

TEST_F(PuffClouds, AForcedRelightRestartsTheCycleAtFrameZero)
{
    NEED_GL();
    clouds_update();
    clouds_wait_build();
    for (int k = 0; k < 30; ++k) clouds_update();
    const int before = clouds_last.relight_frame;
    EXPECT_GT(before, 0);
    ren.lgt_azi += 5.0f;  // the sun moved: relight
    clouds_update();
    EXPECT_EQ(clouds_last.relit, 1);
    EXPECT_EQ(clouds_last.relight_frame, 0);
    clouds_update();
    EXPECT_EQ(clouds_last.relight_frame, 1);
}

// The worker hands over its grid with the lighting order sorted for the sun of its start, so
// the frame that takes it sorts nothing; lit over a cycle, the puffs must come out as when the
// order is sorted on the spot (the sun moved away and back).
TEST_F(PuffClouds, AGridFromTheWorkerIsLitAsOneSortedOnTheSpot)
{
    auto lit_cycle = [] {
        for (int k = 0; k < 200 && clouds_last.relight_frame != 99; ++k) clouds_update();
        std::vector<float> rgb;
        for (const auto &row : clouds_current()->cell)
            for (const cloud_cell &c : row)
                for (const cloud_puff &p : c.puff) rgb.insert(rgb.end(), {p.r, p.g, p.b});
        return rgb;
    };
    ren.lgt_azi = 35.0f, ren.lgt_dec = -20.0f;
    clouds_update();
    clouds_wait_build();
    clouds_update();
    const std::vector<float> from_worker = lit_cycle();
    ren.lgt_azi += 5.0f;
    clouds_update();
    ren.lgt_azi -= 5.0f;
    clouds_update();
    EXPECT_EQ(clouds_last.relight_frame, 0);
    const std::vector<float> sorted_here = lit_cycle();
    ASSERT_FALSE(from_worker.empty());
    EXPECT_EQ(from_worker, sorted_here);
}

// A cycle of lighting keeps the order sorted for a sun less than the relighting step away (as
// a grid from the worker is sorted for the sun of the build's start), so the frame starting it
// sorts nothing; a sun past the step has it sorted again.
TEST_F(PuffClouds, TheLightingOrderIsKeptForASunLessThanARelightAway)
{
    NEED_GL();
    ren.lgt_azi = 35.0f, ren.lgt_dec = -20.0f;
    clouds_update();
    clouds_wait_build();
    clouds_update();
    ASSERT_NE(clouds_current(), nullptr);
    EXPECT_EQ(clouds_current()->order_azi, 35.0f);
    ren.lgt_azi = 35.5f, ren.lgt_dec = -20.4f;
    for (float &c : ren.rgb_cloud_dif) c += 0.2f;  // new colours: lit again from the start
    clouds_update();
    EXPECT_EQ(clouds_last.relight_frame, 0);
    EXPECT_EQ(clouds_current()->order_azi, 35.0f);
    EXPECT_EQ(clouds_current()->order_dec, -20.0f);
    ren.lgt_azi = 40.0f;
    clouds_update();
    EXPECT_EQ(clouds_last.relight_frame, 0);
    EXPECT_EQ(clouds_current()->order_azi, 40.0f);
}

// The shadow drawn through the framebuffer object: the same picture every cycle, whatever
// the window; without the extension no shadow and no GL error.
TEST_F(PuffClouds, TheShadowGoesThroughItsOwnFramebuffer)
{
    NEED_GL();
    if (!clouds_shadow_fbo_ready()) GTEST_SKIP() << "no framebuffer objects here";
    auto one_cycle = [] {
        for (int k = 0; k < 100; ++k) clouds_update();
        std::vector<unsigned char> img(512 * 512 * 3);
        OGL_bind(TEX_CLOUD_SHADOW, 0);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, img.data());
        OGL_forget_state();
        return img;
    };
    clouds_update();
    clouds_wait_build();
    ren.lgt_azi += 5.0f;
    const std::vector<unsigned char> a = one_cycle();
    EXPECT_EQ(ren.shadow_final_tex, TEX_CLOUD_SHADOW);
    glViewport(0, 0, 320, 240);  // a small window does not reach the shadow
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ren.lgt_azi += 5.0f;  // away and back: the same sun, lit again from frame 0
    clouds_update();
    ren.lgt_azi -= 5.0f;
    const std::vector<unsigned char> b = one_cycle();
    EXPECT_EQ(a, b);
    int dark = 0, light = 0;
    for (std::size_t k = 0; k < a.size(); k += 3) dark += a[k] < 250, light += a[k] >= 250;
    EXPECT_GT(dark, 0) << "the puffs cast something";
    EXPECT_GT(light, 0) << "clear sky between them";

    clouds_gl_proc = [](const char *) -> void * { return nullptr; };
    clouds_reset();
    while (glGetError() != GL_NO_ERROR) {
    }
    for (int k = 0; k < 3; ++k) clouds_update();
    clouds_wait_build();
    clouds_update();
    EXPECT_EQ(ren.shadow_final_tex, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    clouds_gl_proc = PLAT_gltest_proc_address;
}

// A cloud's shadow takes the sun's direct light off the ground, not the sky's: where the puffs
// stand thickest the shadow keeps the ambient share of the light (it left a twentieth of it, and
// scattered puffs blacked the ground out), and between them the ground keeps all of it.
TEST_F(PuffClouds, AShadowKeepsTheLightOfTheSky)
{
    NEED_GL();
    if (!clouds_shadow_fbo_ready()) GTEST_SKIP() << "no framebuffer objects here";
    ren.sel_cld_num_rat = ren.sel_cld_rad_rat = 1.0f;  // the shipped amount and size: puffs on puffs
    ren.tan_azi = ren.tan_dec = 0.0f;                   // the sun overhead: the full shadow
    const float ambient_share = 0.2f / (0.2f + 0.6f);
    clouds_update();
    clouds_wait_build();
    for (int k = 0; k < 201; ++k) clouds_update();
    ASSERT_EQ(ren.shadow_final_tex, TEX_CLOUD_SHADOW);
    std::vector<unsigned char> img(512 * 512 * 3);
    OGL_bind(TEX_CLOUD_SHADOW, 0);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, img.data());
    OGL_forget_state();
    const int darkest = *std::min_element(img.begin(), img.end());
    const int lightest = *std::max_element(img.begin(), img.end());
    EXPECT_GE(darkest, int(ambient_share * 255.0f) - 3);
    EXPECT_LT(darkest, int(ambient_share * 255.0f) + 40) << "the thickest puffs shade the ground nearly fully";
    EXPECT_EQ(lightest, 255);
    clouds_wait_build();
}

// The puff layer drawn into a smaller picture and put back must look as it does drawn straight
// onto the screen: the same blended colours (not darkened by blending twice), nothing over a
// hill nearer than the clouds, in the view's own place when the view is part of the window
// with a scissor box on it, whichever way the scene winds its faces, and the scene's GL state
// as it was.
TEST_F(PuffClouds, TheSmallerPictureLooksLikeTheLayerDrawnOnTheScreen)
{
    NEED_GL();
    struct view_case {
        int x, y, w, h;
        bool scissor;
    };
    const view_case views[] = {{0, 0, 1024, 768, false}, {100, 50, 320, 240, true}};
    const float sky[3] = {0.2f, 0.4f, 0.8f};
    // The hill over the left half, near; a white sheet over the view and a red one over its
    // upper right quarter, both farther.
    auto draw = [&](const view_case &v, int scale, bool *used) {
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, 1024, 768);
        glClearColor(0, 1, 0, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glViewport(v.x, v.y, v.w, v.h);
        glScissor(v.x, v.y, v.w, v.h);
        if (v.scissor) glEnable(GL_SCISSOR_TEST);
        glClearColor(sky[0], sky[1], sky[2], 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // The programs' winding: clockwise faces are the front ones.
        glFrontFace(GL_CW);
        glEnable(GL_CULL_FACE);
        auto quad = [](float x1, float y1, float x2, float y2, float z) {
            glBegin(GL_QUADS);
            glVertex3f(x1, y1, z), glVertex3f(x1, y2, z), glVertex3f(x2, y2, z), glVertex3f(x2, y1, z);
            glEnd();
        };
        OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_ON);
        glColor4f(0.3f, 0.3f, 0.3f, 1.0f);
        quad(-1, -1, 0, 1, -0.5f);
        clouds_picture_scale = scale;
        OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_AND_ALPHA_TEST, DEPTH_TEST_ON, DEPTH_WRITE_OFF);
        *used = clouds_picture_begin();
        glColor4f(1.0f, 1.0f, 1.0f, 0.6f);
        quad(-1, -1, 1, 1, 0.2f);
        glColor4f(1.0f, 0.0f, 0.0f, 0.5f);
        quad(0, 0, 1, 1, 0.2f);
        if (*used) clouds_picture_finish();
        glFinish();
        std::vector<unsigned char> px(1024 * 768 * 3);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, px.data());
        return px;
    };
    const float white[3] = {0.4f * sky[0] + 0.6f, 0.4f * sky[1] + 0.6f, 0.4f * sky[2] + 0.6f};
    const float red[3] = {0.5f * white[0] + 0.5f, 0.5f * white[1], 0.5f * white[2]};
    const float grey[3] = {0.3f, 0.3f, 0.3f};
    const float green[3] = {0, 1, 0};
    for (const view_case &v : views)
        for (int scale : {2, 4, 5}) {
            SCOPED_TRACE(testing::Message() << "view " << v.w << " x " << v.h << " at " << v.x << ", " << v.y
                                            << ", scale " << scale);
            clouds_reset();
            bool direct_used = true, used = false;
            const std::vector<unsigned char> direct = draw(v, 1, &direct_used);
            EXPECT_FALSE(direct_used) << "scale 1 draws on the screen";
            while (glGetError() != GL_NO_ERROR) {
            }
            const std::vector<unsigned char> small = draw(v, scale, &used);
            if (!used) GTEST_SKIP() << "no framebuffer objects with depth copies here";
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            GLint fbo = -1, vp[4] = {}, src = 0, dst = 0;
            GLfloat clear[4] = {};
            glGetIntegerv(0x8CA6, &fbo);
            glGetIntegerv(GL_VIEWPORT, vp);
            glGetIntegerv(GL_BLEND_SRC, &src);
            glGetIntegerv(GL_BLEND_DST, &dst);
            glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
            EXPECT_EQ(fbo, 0);
            EXPECT_EQ(std::vector<GLint>(vp, vp + 4), (std::vector<GLint>{v.x, v.y, v.w, v.h}));
            EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), v.scissor ? GL_TRUE : GL_FALSE);
            EXPECT_EQ(glIsEnabled(GL_CULL_FACE), GL_TRUE);
            EXPECT_EQ(src, GL_SRC_ALPHA);
            EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
            EXPECT_FLOAT_EQ(clear[0], sky[0]);
            // Points a few picture pixels inside each quarter, and one outside the view.
            struct spot {
                float fx, fy;  // place in the view, 0..1
                const float *want;
            };
            const spot spots[] = {{0.25f, 0.25f, grey}, {0.25f, 0.75f, grey}, {0.75f, 0.25f, white},
                                  {0.75f, 0.75f, red},  {0.55f, 0.1f, white}, {0.1f, 0.9f, grey}};
            for (const spot &s : spots) {
                const int x = v.x + static_cast<int>(s.fx * v.w), y = v.y + static_cast<int>(s.fy * v.h);
                const std::size_t i = (static_cast<std::size_t>(y) * 1024 + x) * 3;
                for (int c = 0; c < 3; ++c) {
                    EXPECT_NEAR(direct[i + c], s.want[c] * 255.0f, 3.0f) << "drawn on the screen at " << x << ", " << y;
                    EXPECT_NEAR(small[i + c], direct[i + c], 3) << "from the picture at " << x << ", " << y;
                }
            }
            if (v.x > 0) {
                const std::size_t i = (static_cast<std::size_t>(v.y + v.h / 2) * 1024 + v.x / 2) * 3;
                for (int c = 0; c < 3; ++c) EXPECT_EQ(small[i + c], green[c] * 255.0f) << "outside the view";
            }
        }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glViewport(0, 0, 1024, 768);
    clouds_picture_scale = 2;

    // Without framebuffer objects the layer goes onto the screen, with no GL error.
    clouds_gl_proc = [](const char *) -> void * { return nullptr; };
    clouds_reset();
    while (glGetError() != GL_NO_ERROR) {
    }
    EXPECT_FALSE(clouds_picture_begin());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    clouds_gl_proc = PLAT_gltest_proc_address;
}

// The sky colour over the whole window, the depth cleared, looking down -z through a frustum
// of the window's shape.
void start_sky_view(const float sky[3])
{
    glViewport(0, 0, 1024, 768);
    glClearColor(sky[0], sky[1], sky[2], 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.75, 0.75, -0.5625, 0.5625, 1.0, 2000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
}

// Given the layer's quads, only the part of the view they reach is copied down and laid back:
// what they cover must still come back whole, also for a sheet reaching behind the eye (its
// corners there project to the wrong side), and the rest of the view is left as it was.
TEST_F(PuffClouds, OnlyThePartTheQuadsReachIsLaidBackAndAllOfItIs)
{
    NEED_GL();
    struct quad_case {
        const char *what;
        float v[4][3];
        float spots[3][2];  // places in the view (0..1) the quad covers
    };
    const quad_case quads[] = {
        {"a small quad up to the right", {{2, 1, -10}, {2, 3, -10}, {4, 3, -10}, {4, 1, -10}},
         {{0.7f, 0.7f}, {0.65f, 0.62f}, {0.74f, 0.74f}}},
        {"a sheet overhead from behind the eye to far ahead", {{-900, 5, 50}, {-900, 5, -900}, {900, 5, -900}, {900, 5, 50}},
         {{0.5f, 0.97f}, {0.05f, 0.9f}, {0.5f, 0.6f}}},
    };
    const float sky[3] = {0.2f, 0.4f, 0.8f};
    auto draw = [&](const quad_case &q, int scale, bool boxed, bool *used) {
        glDisable(GL_SCISSOR_TEST);
        start_sky_view(sky);
        clouds_picture_scale = scale;
        OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_ON, DEPTH_WRITE_OFF);
        *used = boxed ? clouds_picture_begin(&q.v[0][0], sizeof q.v[0], 4) : clouds_picture_begin();
        glColor4f(1.0f, 0.9f, 0.8f, 0.7f);
        glBegin(GL_QUADS);
        for (const auto &p : q.v) glVertex3f(p[0], p[1], p[2]);
        glEnd();
        if (*used) clouds_picture_finish();
        glFinish();
        std::vector<unsigned char> px(1024 * 768 * 3);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, px.data());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        return px;
    };
    for (const quad_case &q : quads) {
        SCOPED_TRACE(q.what);
        clouds_reset();
        bool used = false;
        const std::vector<unsigned char> direct = draw(q, 1, false, &used);
        const std::vector<unsigned char> boxed = draw(q, 4, true, &used);
        if (!used) GTEST_SKIP() << "no framebuffer objects with depth copies here";
        for (const auto &f : q.spots) {
            const std::size_t i = (static_cast<std::size_t>(f[1] * 768) * 1024 + static_cast<std::size_t>(f[0] * 1024)) * 3;
            EXPECT_GT(direct[i], sky[0] * 255.0f + 60.0f) << "the quad covers " << f[0] << ", " << f[1];
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(boxed[i + c], direct[i + c], 3) << "at " << f[0] << ", " << f[1];
        }
        // The lower left corner of the view is sky in both.
        for (int c = 0; c < 3; ++c) EXPECT_EQ(boxed[(20 * 1024 + 20) * 3 + c], direct[(20 * 1024 + 20) * 3 + c]);
    }
    clouds_picture_scale = 4;
}

// Only a sprite wholly past one side of the view is clipped away whole; one reaching into it
// from any side (or from behind the eye) is not.
TEST(SpritesOutsideTheView, OnlyThoseWhollyPastOneSideAreUnseen)
{
    // glFrustum(-1, 1, -1, 1, 1, 100), column-major: the eye at 0 looking down -z.
    const float n = 1.0f, f = 100.0f;
    const float mvp[16] = {n, 0, 0, 0, 0, n, 0, 0, 0, 0, -(f + n) / (f - n), -1, 0, 0, -2.0f * f * n / (f - n), 0};
    struct sprite_case {
        const char *what;
        float x, y, z, half;  // facing the eye along z, unless flat
        bool flat;            // lying in x, z instead, from z - half to z + half
        bool unseen;
    };
    const sprite_case cases[] = {
        {"ahead", 0, 0, -10, 1, false, false},
        {"wholly left", -30, 0, -10, 1, false, true},
        {"wholly right", 30, 0, -10, 1, false, true},
        {"wholly above", 0, 30, -10, 1, false, true},
        {"wholly below", 0, -30, -10, 1, false, true},
        {"over the left edge", -10.5f, 0, -10, 1, false, false},
        {"over the upper right corner", 10.5f, 10.5f, -10, 1, false, false},
        {"behind the eye", 0, 0, 10, 1, false, true},
        {"past the far plane", 0, 0, -150, 1, false, true},
        {"nearer than the near plane", 0, 0, -0.5f, 0.1f, false, true},
        {"reaching from behind the eye into the view", 0, -2, 0, 5, true, false},
        {"straddling the far plane", 0, 0, -100, 5, true, false},
    };
    for (const sprite_case &c : cases) {
        const float u[4] = {-1, -1, 1, 1}, w[4] = {-1, 1, 1, -1};
        cloud_vertex q[4];
        for (int i = 0; i < 4; ++i) {
            if (c.flat) q[i] = {c.x + c.half * u[i], c.y, c.z + c.half * w[i], 0, 0, 1, 1, 1, 1};
            else q[i] = {c.x + c.half * u[i], c.y + c.half * w[i], c.z, 0, 0, 1, 1, 1, 1};
        }
        EXPECT_EQ(clouds_sprite_unseen(q, mvp), c.unseen) << c.what;
    }
}

// Sprites all round the eye drawn into the clouds' picture give the same pixels with those
// outside the view left out as with all of them.
TEST_F(PuffClouds, LeavingOutTheSpritesOutsideTheViewChangesNoPixel)
{
    NEED_GL();
    clouds_update();  // the puff picture
    std::vector<cloud_vertex> all;
    unsigned seed = 12345;
    auto next = [&]() {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f;
    };
    for (int k = 0; k < 600; ++k) {
        const float az = 6.2831853f * next(), el = 1.2f * next() - 0.4f, d = 20.0f + 400.0f * next();
        const float x = d * std::cos(el) * std::sin(az), y = d * std::sin(el), z = -d * std::cos(el) * std::cos(az);
        const float half = 2.0f + 40.0f * next(), r = next(), g = next(), b = next(), a = 0.3f + 0.6f * next();
        const float u[4] = {-1, -1, 1, 1}, w[4] = {-1, 1, 1, -1}, st[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int i = 0; i < 4; ++i) all.push_back({x + half * u[i], y + half * w[i], z, st[i][0], st[i][1], r, g, b, a});
    }
    const float sky[3] = {0.2f, 0.4f, 0.8f};
    auto draw = [&](bool leave_out, int *gone) {
        start_sky_view(sky);
        clouds_picture_scale = 5;
        float mvp[16];
        OGL_clip_matrix(mvp);
        std::vector<cloud_vertex> v;
        *gone = 0;
        for (std::size_t q = 0; q < all.size(); q += 4) {
            if (leave_out && clouds_sprite_unseen(&all[q], mvp)) ++*gone;
            else v.insert(v.end(), all.begin() + static_cast<long>(q), all.begin() + static_cast<long>(q) + 4);
        }
        OGL_setstate(FOG_OFF, 1, LIGHTING_OFF, BLEND_AND_ALPHA_TEST, DEPTH_TEST_ON, DEPTH_WRITE_OFF);
        clouds_draw_sprites(v, TEX_CLOUD_PUFF);
        std::vector<unsigned char> px = draw_test::screen_rgb();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        return px;
    };
    int gone = 0;
    const std::vector<unsigned char> every = draw(false, &gone);
    const std::vector<unsigned char> seen = draw(true, &gone);
    EXPECT_GT(gone, 300) << "most of a ring round the eye lies outside the view";
    EXPECT_LT(gone, 600);
    long covered = 0, differ = 0;
    for (std::size_t i = 0; i < every.size(); i += 3) {
        covered += every[i] != 51 || every[i + 1] != 102 || every[i + 2] != 204;
        differ += every[i] != seen[i] || every[i + 1] != seen[i + 1] || every[i + 2] != seen[i + 2];
    }
    EXPECT_GT(covered, 50000) << "the sprites in view are drawn";
    EXPECT_EQ(differ, 0);
    clouds_picture_scale = 4;
}

// A layer seen at a slant stacks puffs deep, most of them hidden behind nearer ones. Given far
// to near in any order and cut to what shows past the nearer ones, the puffs give the picture
// every one drawn whole gives, no channel more than two steps off, from far fewer fragments: into the
// clouds' picture with a hill standing between near and far puffs, the view turned about its
// axis (the sprites lie askew on the blocks), and a view in part of the window, off the blocks'
// grid, straight onto the screen.
TEST_F(PuffClouds, PuffsHiddenBehindNearerOnesAreLeftOutAndThePictureStaysTheSame)
{
    NEED_GL();
    clouds_update();  // the puff picture
    const cover_profile *cover = clouds_puff_cover();
    ASSERT_NE(cover, nullptr) << "the puff picture's profile is read back";
    unsigned seed = 4711;
    auto next = [&]() {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f;
    };
    // A slab of sprites from 30 to 400 in front of the eye, facing it, in no order.
    std::vector<cloud_vertex> slab;
    for (int k = 0; k < 1500; ++k) {
        const float d = 30.0f + 370.0f * next(), x = (1.2f * next() - 0.6f) * d, y = (0.9f * next() - 0.45f) * d;
        const float half = (0.04f + 0.08f * next()) * d, grey = 0.5f + 0.5f * next(), a = 0.7f + 0.3f * next();
        const float u[4] = {-1, -1, 1, 1}, w[4] = {-1, 1, 1, -1}, st[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int i = 0; i < 4; ++i)
            slab.push_back({x + half * u[i], y + half * w[i], -d, st[i][0], st[i][1], grey, grey, 0.9f * grey + 0.1f, a});
    }
    struct view_case {
        const char *what;
        int x, y, w, h, scale;
        float roll;  // degrees
        bool hill;
        double most_kept;  // of the fragments shaded whole
    };
    const view_case views[] = {{"into the clouds' picture, a hill between the puffs", 0, 0, 1024, 768, 5, 0.0f, true, 0.75},
                               {"turned about the view's axis", 0, 0, 1024, 768, 5, 30.0f, false, 0.9},
                               {"part of the window, on the screen", 101, 53, 320, 240, 1, 0.0f, true, 0.5}};
    const float sky[3] = {0.2f, 0.4f, 0.8f};
    scene_fill::fragment_query query;
    query.lookup = PLAT_gltest_proc_address;
    std::vector<cloud_vertex> far_first;
    auto draw = [&](const view_case &v, bool cut, double *fragments) {
        start_sky_view(sky);
        glViewport(v.x, v.y, v.w, v.h);
        glMatrixMode(GL_MODELVIEW);
        glRotatef(v.roll, 0.0f, 0.0f, 1.0f);
        if (v.hill) {
            // Opaque over the view's left third, 150 in front of the eye.
            OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_ON);
            glColor4f(0.3f, 0.5f, 0.2f, 1.0f);
            glBegin(GL_QUADS);
            glVertex3f(-120.0f, -90.0f, -150.0f), glVertex3f(-120.0f, 90.0f, -150.0f), glVertex3f(-37.5f, 90.0f, -150.0f),
                glVertex3f(-37.5f, -90.0f, -150.0f);
            glEnd();
        }
        clouds_picture_scale = v.scale;
        float mvp[16];
        OGL_clip_matrix(mvp);
        clouds_far_to_near(slab, mvp, far_first);
        OGL_setstate(FOG_OFF, 1, LIGHTING_OFF, BLEND_AND_ALPHA_TEST, DEPTH_TEST_ON, DEPTH_WRITE_OFF);
        if (query.ready()) query.start();
        clouds_draw_sprites(far_first, TEX_CLOUD_PUFF, cut ? cover : nullptr);
        *fragments = query.ready() ? query.stop() : 0.0;
        std::vector<unsigned char> px = draw_test::screen_rgb();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glViewport(0, 0, 1024, 768);
        return px;
    };
    for (const view_case &v : views) {
        SCOPED_TRACE(v.what);
        double whole_fragments = 0.0, cut_fragments = 0.0;
        const std::vector<unsigned char> whole = draw(v, false, &whole_fragments);
        const std::vector<unsigned char> kept = draw(v, true, &cut_fragments);
        ASSERT_EQ(whole.size(), kept.size());
        long clouds = 0;
        int most = 0;
        for (std::size_t i = 0; i < whole.size(); i += 3) {
            clouds += std::abs(whole[i] - static_cast<int>(sky[0] * 255.0f)) > 30;
            for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(whole[i + c] - kept[i + c]));
        }
        EXPECT_GT(clouds, static_cast<long>(v.w) * v.h / 2) << "the puffs cover most of the view";
        EXPECT_LE(most, 2) << "the most a pixel's channel differs";
        if (query.ready()) {
            EXPECT_LT(cut_fragments, v.most_kept * whole_fragments) << "fragments whole " << whole_fragments;
        }
    }
}

// Two layers held in one picture come back as each laid back in turn does, in one lay-back
// over the part both reach (the near layer reaching past the far one's part, behind a hill
// there), and a layer that must go onto the screen between them lays back what is held
// first; the scene's state is as it was.
TEST_F(PuffClouds, LayersHeldInOnePictureComeBackAsEachLaidBack)
{
    NEED_GL();
    clouds_update();  // the puff picture
    struct sheet {
        float x1, y1, x2, y2, r, g, b, a;
    };
    const sheet far_layer[] = {{-0.9f, -0.5f, -0.2f, 0.6f, 0.9f, 0.9f, 0.9f, 0.9f},
                               {-0.3f, -0.2f, 0.3f, 0.2f, 0.3f, 0.3f, 1.0f, 0.8f}};
    const sheet near_layer[] = {{0.2f, -0.7f, 0.8f, 0.4f, 1.0f, 0.4f, 0.2f, 0.9f},
                                {-0.1f, -0.1f, 0.25f, 0.1f, 1.0f, 1.0f, 0.2f, 0.9f}};
    auto sprites_of = [](const sheet(&q)[2]) {
        std::vector<cloud_vertex> v;
        for (const sheet &c : q) {
            const float xy[4][3] = {{c.x1, c.y1, 0}, {c.x1, c.y2, 1}, {c.x2, c.y2, 2}, {c.x2, c.y1, 3}};
            const float st[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            for (int k = 0; k < 4; ++k) v.push_back({xy[k][0], xy[k][1], 0.2f, st[k][0], st[k][1], c.r, c.g, c.b, c.a});
        }
        return v;
    };
    const std::vector<cloud_vertex> far_v = sprites_of(far_layer), near_v = sprites_of(near_layer);
    enum mode { EACH, HELD, LAID_BACK_BETWEEN };
    auto draw = [&](mode m, bool hill) {
        glViewport(0, 0, 1024, 768);
        glClearColor(0.2f, 0.4f, 0.8f, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_CULL_FACE);
        // A hill in front of the near layer's lower part.
        OGL_setstate(FOG_ON, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_ON);
        glColor4f(0.3f, 0.5f, 0.2f, 1.0f);
        glBegin(GL_QUADS);
        if (hill)
            glVertex3f(0.4f, -0.8f, -0.5f), glVertex3f(0.4f, -0.3f, -0.5f), glVertex3f(0.9f, -0.3f, -0.5f),
                glVertex3f(0.9f, -0.8f, -0.5f);
        glEnd();
        clouds_picture_scale = 4;
        clouds_last.pictures = 0, clouds_last.laid_back_pixels = 0;
        if (m != EACH) clouds_picture_hold(true);
        OGL_setstate(FOG_OFF, 1, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_ON, DEPTH_WRITE_OFF);  // each layer sets its state, as the layers do
        clouds_draw_sprites(far_v, TEX_CLOUD_PUFF);
        if (m == LAID_BACK_BETWEEN) clouds_picture_lay_back();
        OGL_setstate(FOG_OFF, 1, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_ON, DEPTH_WRITE_OFF);
        clouds_draw_sprites(near_v, TEX_CLOUD_PUFF);
        if (m != EACH) clouds_picture_hold(false);
        glFinish();
        std::vector<unsigned char> px(1024 * 768 * 3);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, px.data());
        return px;
    };
    const std::vector<unsigned char> each = draw(EACH, true);
    if (clouds_last.pictures == 0) GTEST_SKIP() << "no framebuffer objects with depth copies here";
    EXPECT_EQ(clouds_last.pictures, 2);
    const long each_pixels = clouds_last.laid_back_pixels;
    const struct {
        mode m;
        int pictures;
    } cases[] = {{HELD, 1}, {LAID_BACK_BETWEEN, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.m == HELD ? "held" : "laid back between");
        draw(EACH, false);  // a frame before without the hill: the picture's depth there is the sky's
        const std::vector<unsigned char> px = draw(c.m, true);
        EXPECT_EQ(clouds_last.pictures, c.pictures);
        if (c.m == HELD) {
            EXPECT_LT(clouds_last.laid_back_pixels, each_pixels);
        }
        int worst = 0;
        for (std::size_t i = 0; i < px.size(); ++i) worst = std::max(worst, std::abs(px[i] - each[i]));
        EXPECT_LE(worst, 3);
        GLint fbo = -1, vp[4] = {}, src = 0, dst = 0;
        glGetIntegerv(0x8CA6, &fbo);
        glGetIntegerv(GL_VIEWPORT, vp);
        glGetIntegerv(GL_BLEND_SRC, &src);
        glGetIntegerv(GL_BLEND_DST, &dst);
        EXPECT_EQ(fbo, 0);
        EXPECT_EQ(std::vector<GLint>(vp, vp + 4), (std::vector<GLint>{0, 0, 1024, 768}));
        EXPECT_EQ(src, GL_SRC_ALPHA);
        EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    }
    // Both layers and the hill show where they should.
    auto at = [&](float x, float y) { return &each[(static_cast<std::size_t>((y + 1) * 384) * 1024 + static_cast<std::size_t>((x + 1) * 512)) * 3]; };
    EXPECT_GT(at(-0.55f, 0.05f)[0], 120) << "the far layer's white";
    EXPECT_GT(at(0.5f, 0.0f)[0], 120) << "the near layer's orange";
    for (int c = 0; c < 3; ++c) EXPECT_EQ(at(0.65f, -0.55f)[c], at(0.88f, -0.78f)[c]) << "the hill, nearer than the clouds";
}

// ---- Once a frame ---------------------------------------------------------------------------------

// The frame's weather steps do not depend on how many passes draw the scene.
TEST_F(PuffClouds, DomePassesDoNotMultiplyTheWeathersSteps)
{
    NEED_GL();
    struct after {
        float s_off, t_off, drift[3];
        int hail, relight;
    };
    auto frame = [](int passes) {
        ren.elum_renders = passes;
        weather_frame_update();
        clouds_update();
        for (int p = 0; p < (passes > 1 ? passes : 1); ++p) {
            const float v13[13] = {0, 0, 1024, 768, -1, 1, -1, 1, 10, 0, 5, 0.8f, 0};
            const float v6[6] = {0, 0, 1024, 768, 1.0f, 0};
            sky_draw_precipitation(v13, 0);
            sky_draw_windshield(1, v6, 0);
        }
        return after{sky_objects.s_off, sky_objects.t_off, {weather_fx.drift[0], weather_fx.drift[1], weather_fx.drift[2]},
                     weather_fx.hail_count, clouds_last.relight_frame};
    };
    auto start = [] {
        kv_srand(7);
        sky_objects = sky_objects_state{};
        sky_objects.star_age = 5.0f;
        weather_fx.drift[0] = weather_fx.drift[1] = weather_fx.drift[2] = 0.0f;
        weather_fx.hail_count = 0;
        atm.cld_type[1] = 1, atm.base_h_MSL[1] = 9000.0f, atm.tops_h_MSL[1] = 9500.0f;
        atm.set_wind_alt_mtrs[0] = 0, atm.set_wind_alt_mtrs[1] = 5000, atm.set_wind_alt_mtrs[2] = 10000;
        for (int k = 0; k < 3; ++k) atm.set_wind_spd_kts[k] = 40.0f, atm.set_wind_dir_true[k] = 270.0f;
        atm.rain_rat_amb = 0.8f, atm.hail_rat_amb = 1.0f;
        flt[0].vx = 10.0f, flt[0].vz = 5.0f;
        ren.view_type = CMD_VIEW_FORWARD;
        clk.prd = 0.5f;
        con.ktstomsc = 0.514444f;
    };
    sky_draw_precipitation(nullptr, 1);
    start();
    clouds_update();
    clouds_wait_build();
    const after one = frame(1);
    clouds_reset();
    start();
    clouds_update();
    clouds_wait_build();
    const after three = frame(3);
    EXPECT_FLOAT_EQ(one.s_off, three.s_off);
    EXPECT_FLOAT_EQ(one.t_off, three.t_off);
    EXPECT_NE(one.s_off, 0.0f) << "the cirrus drifted";
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(one.drift[k], three.drift[k]);
    EXPECT_NE(one.drift[0], 0.0f);
    EXPECT_EQ(one.hail, three.hail);
    EXPECT_EQ(one.relight, three.relight);
    ren.elum_renders = 0;
    atm.rain_rat_amb = atm.hail_rat_amb = 0.0f;
    clk.prd = 0.05f;
}

// ---- Lightning, recorded ---------------------------------------------------------------------------

class Lightning : public DrawTest {};

// Four bolts of twenty points: nineteen segments each, 76 lines, in the bolts' own places.
TEST_F(Lightning, FourBoltsDrawSeventySixSegments)
{
    NEED_GL();
    for (int b = 0; b < 4; ++b)
        for (int k = 0; k < 20; ++k) {
            atm.strikeXYZ[b][k][0] = -0.5f + 0.3f * b;
            atm.strikeXYZ[b][k][1] = -0.9f + 0.09f * k;
            atm.strikeXYZ[b][k][2] = -0.5f;
        }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    std::vector<GLfloat> buf(4096);
    glFeedbackBuffer(static_cast<GLsizei>(buf.size()), GL_3D, buf.data());
    glRenderMode(GL_FEEDBACK);
    sky_draw_lightning();
    const GLint used = glRenderMode(GL_RENDER);
    int lines = 0;
    for (GLint i = 0; i < used;) {
        const int token = static_cast<int>(buf[static_cast<std::size_t>(i)]);
        if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) ++lines, i += 7;
        else if (token == GL_PASS_THROUGH_TOKEN) i += 2;
        else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN) i += 4;
        else break;
    }
    EXPECT_EQ(lines, 76);
    std::memset(atm.strikeXYZ, 0, sizeof atm.strikeXYZ);
}

// ---- Pictures --------------------------------------------------------------------------------------

struct bmp_image {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;  // rows from the bottom
    int at(int x, int y) const
    {
        const std::size_t k = (static_cast<std::size_t>(y) * w + x) * 3;
        return rgb[k] + rgb[k + 1] + rgb[k + 2];
    }
};

bmp_image read_bmp(const std::string &path)
{
    bmp_image b;
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (d.size() < 54) return b;
    auto u32 = [&](int o) { return d[o] | d[o + 1] << 8 | d[o + 2] << 16 | d[o + 3] << 24; };
    const int off = u32(10);
    b.w = u32(18), b.h = u32(22);
    if ((d[28] | d[29] << 8) != 24) return bmp_image{};
    const int row = (b.w * 3 + 3) & ~3;
    b.rgb.resize(static_cast<std::size_t>(b.w) * b.h * 3);
    for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w * 3; ++x) b.rgb[static_cast<std::size_t>(y) * b.w * 3 + x] = d[static_cast<std::size_t>(off) + y * row + x];
    return b;
}

// Each sprite cell (s0, t0, s1, t1) of each picture holds something.
TEST(WeatherPictures, EverySpriteCellIsDrawn)
{
    const std::string bm = std::string(KESTOVAR_INSTALL_DIR) + "/Resources/bitmaps/world/";
    const struct {
        const char *file;
        int w, h;
        float s0, t0, s1, t1;
    } rows[] = {
        {"clouds/cloud.bmp", 128, 128, 0, 0, 1, 1},
        {"clouds/cld_cumulus.bmp", 256, 256, 0, 0, 0.5f, 0.3262f},
        {"clouds/cld_cumulus.bmp", 256, 256, 0, 0.3262f, 0.5f, 0.6875f},
        {"clouds/cld_cumulus.bmp", 256, 256, 0, 0.6875f, 0.5f, 1},
        {"clouds/cld_cumulus.bmp", 256, 256, 0.5f, 0, 1, 0.3262f},
        {"clouds/cld_cumulus.bmp", 256, 256, 0.5f, 0.3262f, 1, 0.6875f},
        {"clouds/cld_cumulus.bmp", 256, 256, 0.5f, 0.6875f, 1, 1},
        {"overlays/lights.bmp", 0, 0, 0, 0.5f, 0.25f, 1},  // the sun
        {"overlays/lights.bmp", 0, 0, 0.5f, 0, 1, 1},      // the glare
        {"overlays/windamage.bmp", 0, 0, 0, 0, 1, 1},
        {"overlays/ice.bmp", 0, 0, 0, 0, 1, 1},
        {"overlays/scratches.bmp", 0, 0, 0, 0, 1, 1},
        {"clouds/cld_cirrus1.bmp", 0, 0, 0, 0, 1, 1},
        {"moon/moon01.bmp", 0, 0, 0, 0, 1, 1},
        {"moon/moon23.bmp", 0, 0, 0, 0, 1, 1},
    };
    for (const auto &r : rows) {
        const bmp_image b = read_bmp(bm + r.file);
        ASSERT_GT(b.w, 0) << r.file;
        if (r.w) {
            EXPECT_EQ(b.w, r.w) << r.file;
            EXPECT_EQ(b.h, r.h) << r.file;
        }
        int lit = 0;
        for (int y = static_cast<int>(r.t0 * b.h); y < static_cast<int>(r.t1 * b.h); ++y)
            for (int x = static_cast<int>(r.s0 * b.w); x < static_cast<int>(r.s1 * b.w); ++x) lit += b.at(x, y) > 30;
        EXPECT_GT(lit, 20) << r.file << " " << r.s0 << " " << r.t0;
    }
}

}  // namespace

namespace {

// The cirrus sheet repeats its picture cell after cell: across the picture's edges it goes on
// as smoothly as it does between any two neighbouring columns or rows, so the sheet shows no seam.
TEST(WeatherPictures, TheCirrusPicturesTileWithoutASeam)
{
    for (int k = 1; k <= 4; ++k) {
        const std::string file = "clouds/cld_cirrus" + std::to_string(k) + ".bmp";
        const bmp_image b = read_bmp(std::string(KESTOVAR_INSTALL_DIR) + "/Resources/bitmaps/world/" + file);
        ASSERT_GT(b.w, 2) << file;
        // The mean step between column x and x + 1 (rows: y and y + 1), the last wrapping to the first.
        auto across = [&](int x) {
            double sum = 0.0;
            for (int y = 0; y < b.h; ++y) sum += std::abs(b.at(x, y) - b.at((x + 1) % b.w, y));
            return sum / b.h;
        };
        auto along = [&](int y) {
            double sum = 0.0;
            for (int x = 0; x < b.w; ++x) sum += std::abs(b.at(x, y) - b.at(x, (y + 1) % b.h));
            return sum / b.w;
        };
        double inside_x = 0.0, inside_y = 0.0;
        for (int x = 0; x + 1 < b.w; ++x) inside_x = std::max(inside_x, across(x));
        for (int y = 0; y + 1 < b.h; ++y) inside_y = std::max(inside_y, along(y));
        EXPECT_LE(across(b.w - 1), inside_x) << file << ": from the right edge to the left";
        EXPECT_LE(along(b.h - 1), inside_y) << file << ": from the top edge to the bottom";
    }
}

// Every light sprite is drawn on a square quad from a cell twice as high as it is wide, so
// its glow must reach as far across the cell's height as across its width to show round.
TEST(WeatherPictures, EachLightSpriteShowsRoundOnItsSquareQuad)
{
    const bmp_image b = read_bmp(std::string(KESTOVAR_INSTALL_DIR) + "/Resources/bitmaps/world/overlays/lights.bmp");
    ASSERT_GT(b.w, 0);
    const struct {
        const char *name;
        float s0, t0, s1, t1;
    } cells[] = {
        {"light", 0, 0, 0.25f, 0.5f},        {"sun", 0, 0.5f, 0.25f, 1},   {"splash", 0.25f, 0, 0.5f, 0.5f},
        {"bright light", 0.25f, 0.5f, 0.5f, 1}, {"glare", 0.5f, 0, 1, 1},
    };
    for (const auto &c : cells) {
        const int x0 = static_cast<int>(c.s0 * b.w), x1 = static_cast<int>(c.s1 * b.w);
        const int y0 = static_cast<int>(c.t0 * b.h), y1 = static_cast<int>(c.t1 * b.h);
        const int cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        // The share of the cell's width (height) through its middle that is lit.
        int across = 0, down = 0;
        for (int x = x0; x < x1; ++x) across += b.at(x, cy) > 8;
        for (int y = y0; y < y1; ++y) down += b.at(cx, y) > 8;
        const float wide = float(across) / float(x1 - x0), high = float(down) / float(y1 - y0);
        EXPECT_GT(wide, 0.2f) << c.name;
        EXPECT_NEAR(high, wide, 0.1f * wide) << c.name;
    }
}

}  // namespace

}  // namespace rendering_weather_test
