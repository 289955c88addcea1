// The airports of the scene: what lies under each aircraft (found once a frame, whatever
// the passes draw), the Mars hook, the light steps, and the drawing of pavement, lights,
// beacons, windsocks, signs and snow on a small airport.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "HL_TEX_SLOTS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "RENDERING.H"
#include "SCENE.H"
#include "SCENERY.H"
#include "draw_test.H"
#include "kestovar_plugin.h"
#include "runway_fixture.H"
#include "screen_shot.H"
#include "world_textures_loaded.H"
#include "HL_CLOCK.H"
#include "HL_DEFLECT.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rendering_airports_test {

namespace {

constexpr float LAT = 35.0f, LON = -116.5f;

vec_rwy_struct runway(const char *num, float len, float width, int surf, float psi, float lat = LAT, float lon = LON)
{
    vec_rwy_struct r = test_runway(num, lat, lon, psi, len, surf);
    r.width = width;
    r.markings = 3;
    r.code = 111111;
    r.roughness = 0.1f * static_cast<float>(surf % 7);
    return r;
}

class Airports : public draw_test::DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        keep = ren_services;
        ren_services = rendering_services{};
        std::memset(flt, 0, sizeof flt);
        prg.planet = 0;
        con.planet_rad = 6378145.0f;
        con.fttomtrs = 0.3048f;
        con.sl_T_cel = 15.0f;
        env.lat_sou = 34;
        env.lon_wes = -118;
        set.draw_aircrafts = 2;
        set.arresting_gear = 0;
        set.wire_caught = 0;
        set.show_ships = 0;  // no carrier a program run left in the region takes the hook's wire
        dark_ratio = 0.0f;
        vec_apt.assign(1, zero_apt);
        vec_apt_struct &a = vec_apt[0];
        std::strcpy(a.id, "KTST");
        std::strcpy(a.name, "Test Field");
        a.h = 300.0f;
        // Runway 06 and a crossing 12, a grass strip to the north.
        a.rwy.push_back(runway("06", 2000.0f, 45.0f, TEX_RWY_LINE, 60.0f));
        a.rwy.push_back(runway("12", 2000.0f, 45.0f, TEX_RWY_LINE + 1, 120.0f));
        a.rwy.push_back(runway("18", 800.0f, 30.0f, TEX_RWY_GRASS, 180.0f, LAT + 0.03f));
        build_region_lists();
        msc.loc_apt_wrl = 0;
    }
    void TearDown() override
    {
        ren_services = keep;
        vec_apt.clear();
        vec_rwy_geo.clear();
        apt_lcl_max = -1;
        set.wire_caught = 0;
        DrawTest::TearDown();
    }
    rendering_services keep{};

    // Plane p at the middle of runway r, moving along it at v m/s.
    static void on_runway(int p, int r, float along = 0.0f)
    {
        const vec_rwy_geo_struct &g = vec_rwy_geo[vec_apt[0].rwy[r].geo_ind];
        const float *a = g.vec_rwy_pol.front().xyz[0], *b = g.vec_rwy_pol.back().xyz[1];
        flt[p].x = 0.5f * (a[0] + b[0]) + along * (b[0] - a[0]);
        flt[p].z = 0.5f * (a[2] + b[2]) + along * (b[2] - a[2]);
        flt[p].y = a[1] + 2.0f;
    }
};

TEST_F(Airports, SurfaceIsFoundOnceAFrameWhateverThePassesDraw)
{
    on_runway(0, 0, 0.3f);  // on 06 away from the crossing
    // The camera turned away and the plug-in's airport hook suppressing the pavement: the
    // surface comes from the frame update, not from drawing.
    ren.final_psi = 240.0f;
    ren_services.plugin_draw_hook = [](int phase) { return phase == KV_PHASE_AIRPORTS_BEFORE ? 0 : 1; };
    std::memset(apt_lcl_visible, 0, sizeof apt_lcl_visible);
    scene_frame_update();
    EXPECT_EQ(env.surf_tex, TEX_RWY_LINE);
    EXPECT_EQ(env.rwy_wrl_over, 0);
    EXPECT_EQ(env.over_obs, 1);
    EXPECT_NEAR(env.obj_y_top, vec_rwy_geo[0].vec_rwy_pol.front().xyz[0][1], 1.0f);
    EXPECT_EQ(plane_surface[0].surf_tex, TEX_RWY_LINE);
    EXPECT_EQ(plane_surface[0].apt_wrl_over, 0);
}

TEST_F(Airports, CrossingRunwaysGiveTheLowerIndexAndTrafficKeepsItsOwnSurface)
{
    on_runway(0, 1);     // the middle of 12 is where 06 crosses it
    on_runway(1, 2);     // the traffic plane on the grass strip
    scene_frame_update();
    EXPECT_EQ(env.rwy_wrl_over, 0);
    EXPECT_EQ(env.surf_tex, TEX_RWY_LINE);
    EXPECT_EQ(plane_surface[1].surf_tex, TEX_RWY_GRASS);
    EXPECT_EQ(plane_surface[1].rwy_wrl_over, 2);
    // Off every runway: the ground's own surface.
    flt[0].x += 5000.0f;
    scene_frame_update();
    EXPECT_EQ(env.surf_tex, SURFACE_TERRAIN);
    EXPECT_EQ(env.rwy_wrl_over, -999);
    EXPECT_EQ(plane_surface[0].apt_wrl_over, -1);
    EXPECT_EQ(env.over_obs, 0);
}

TEST_F(Airports, MarsRunwaysCatchTheHookAboveTenMetresASecond)
{
    const struct {
        int planet;
        float speed;
        int caught;
    } cases[] = {{1, 12.0f, 1}, {1, 9.0f, 0}, {0, 12.0f, 0}};
    for (const auto &c : cases) {
        prg.planet = c.planet;
        set.arresting_gear = 1;
        set.wire_caught = 0;
        set.arrest_decel = 0.0f;
        on_runway(0, 0, 0.3f);
        flt[0].onground_any = 1;
        flt[0].V_msc = c.speed;
        flt[0].beta = 5.0f;
        scene_frame_update();
        EXPECT_EQ(set.wire_caught, c.caught) << c.planet << " " << c.speed;
        if (c.caught) {
            EXPECT_EQ(set.arrest_decel, 5.0f);
        }
    }
    prg.planet = 0;
}

TEST_F(Airports, LightStepsAreAutomaticByDarknessUntilTheRadioSetsThem)
{
    scene_frame_update();
    EXPECT_EQ(apt_lite_level[0], 10);
    dark_ratio = 0.5f;
    scene_frame_update();
    EXPECT_GE(apt_lite_level[0], 11);
    EXPECT_LE(apt_lite_level[0], 14);
    apt_lite_level[0] = 2;  // asked for medium on the radio
    scene_frame_update();
    EXPECT_EQ(apt_lite_level[0], 2);
}

TEST_F(Airports, SnowDriftsOnlyInTheFrameUpdate)
{
    NEED_GL();
    atm.wind_X_msc = 5.0f;
    atm.wind_Z_msc = -2.0f;
    clk.prd = 0.1f;
    float x0, z0, x1, z1;
    airport_snow_drift(&x0, &z0);
    std::memset(apt_lcl_visible, 1, sizeof apt_lcl_visible);
    for (int pass = 0; pass < 3; ++pass) draw_airports();  // a dome's three passes
    airport_snow_drift(&x1, &z1);
    EXPECT_EQ(x1, x0);
    scene_frame_update();
    airport_snow_drift(&x1, &z1);
    EXPECT_NEAR(x1 - x0, 0.5f, 1e-4f);
    EXPECT_NEAR(z1 - z0, -0.2f, 1e-4f);
    atm.wind_X_msc = atm.wind_Z_msc = 0.0f;
}

TEST_F(Airports, PavementStripsBreakOnlyWhereTheTextureChanges)
{
    NEED_GL();
    draw_test::fixed_gl_state();
    for (int r = 0; r < 3; ++r) {
        const std::vector<vec_rwy_pol_struct> &p = vec_rwy_geo[vec_apt[0].rwy[r].geo_ind].vec_rwy_pol;
        int changes = 0;
        for (size_t i = 1; i < p.size(); ++i) changes += p[i].tex != p[i - 1].tex;
        apt_draw_counts = airport_draw_counts{};
        draw_runway(0, r, 1);
        EXPECT_EQ(apt_draw_counts.strips, changes + 1) << r;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << r;
    }
    // A runway of two rows: one strip.
    vec_apt[0].rwy.push_back(runway("xA", 30.0f, 30.0f, TEX_RWY_LINE, 0.0f, LAT - 0.02f));
    build_region_lists();
    ASSERT_EQ(vec_rwy_geo[vec_apt[0].rwy[3].geo_ind].vec_rwy_pol.size(), 2u);
    apt_draw_counts = airport_draw_counts{};
    draw_runway(0, 3, 1);
    EXPECT_EQ(apt_draw_counts.strips, 1);
}

TEST_F(Airports, ARunwaysPavementGoesOutInOneDrawPerTexture)
{
    NEED_GL();
    draw_test::fixed_gl_state();
    // Two paved runways with markings and tyre marks (their plain pavement recurs between the
    // markings) and a grass strip; by day and with the landing light's pool.
    for (int lit = 0; lit < 2; ++lit) {
        ren.plot_lan_lite = lit;
        for (int r = 0; r < 3; ++r) {
            const std::vector<vec_rwy_pol_struct> &p = vec_rwy_geo[vec_apt[0].rwy[r].geo_ind].vec_rwy_pol;
            // The pavement between two rows wears the first row's texture.
            std::set<int> textures;
            for (size_t i = 0; i + 1 < p.size(); ++i) textures.insert(p[i].tex);
            apt_draw_counts = airport_draw_counts{};
            draw_runway(0, r, 1);
            EXPECT_EQ(apt_draw_counts.pavement_draws, static_cast<int>(textures.size())) << r << " lit " << lit;
            if (r < 2) {
                EXPECT_LT(apt_draw_counts.pavement_draws, apt_draw_counts.strips) << r;
            }
            EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
            EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << r;
        }
    }
    ren.plot_lan_lite = 0;
}

TEST_F(Airports, AllOfTheAirportDrawsAtNightAsFewBatches)
{
    NEED_GL();
    draw_test::fixed_gl_state();
    vec_apt_struct &a = vec_apt[0];
    a.rwy[0].code = 358358;
    a.rwy[0].dis_left = 1;
    a.rwy[0].shoulder = 1;
    a.bcn_lat = LAT + 0.01f, a.bcn_lon = LON, a.bcn_typ = 5;
    for (int s = 0; s < 3; ++s) {
        a.soc.push_back(zero_soc);
        a.soc.back().lat = LAT - 0.005f * s, a.soc.back().lon = LON + 0.01f, a.soc.back().lit = static_cast<char>(s % 2);
    }
    build_region_lists();
    dark_ratio = 1.0f;
    con.sl_T_cel = -5.0f, atm.rain_set = 1.0f;
    scene_frame_update();
    std::memset(apt_lcl_visible, 1, sizeof apt_lcl_visible);
    clk.puff2 = 1;
    draw_airports();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(apt_draw_counts.beacons, 1);
    EXPECT_EQ(apt_draw_counts.windsocks, 3);
    EXPECT_EQ(apt_draw_counts.signs, 16 - 0);  // two boards of each kind at each end and side
    EXPECT_EQ(apt_draw_counts.snow, 2);         // the paved runways, not the grass strip
    EXPECT_GT(apt_draw_counts.lights, 400);  // those seen from this end
    // By day: the slope indicator only, and no beacon lamp.
    dark_ratio = 0.0f;
    scene_frame_update();
    draw_airports();
    EXPECT_EQ(apt_draw_counts.beacons, 0);
    EXPECT_EQ(apt_draw_counts.lights, 4);  // the four units at this end
    con.sl_T_cel = 15.0f, atm.rain_set = 0.0f;
    clk.puff2 = 0;
}

// Looking at the four-unit indicator of runway 06 from 1 km out at the given angle above
// it: the red and the white pixels drawn (the lights as plain points).
std::pair<int, int> indicator_pixels(float angle_deg)
{
    float P[3] = {0, 0, 0};
    int n = 0;
    for (const vec_apt_lit_struct &l : vec_rwy_geo[vec_apt[0].rwy[0].geo_ind].vec_apt_lit)
        if (l.col >= 1096 && l.col <= 1099) {
            for (int c = 0; c < 3; ++c) P[c] += l.xyz[c];
            ++n;
        }
    if (n == 0) return {-1, -1};
    for (float &c : P) c /= static_cast<float>(n);
    const float psi = vec_apt[0].rwy[0].psi_true * 0.017453292f;
    const float ux = std::sin(psi), uz = -std::cos(psi);
    const float eye[3] = {P[0] - 1000.0f * ux, P[1] + 1000.0f * std::tan(angle_deg * 0.017453292f), P[2] - 1000.0f * uz};
    for (int c = 0; c < 3; ++c) ren.view_xyz[c] = eye[c];
    env.local_y_vp = eye[1];  // no lift of the lights toward the eye
    ren.final_psi = vec_apt[0].rwy[0].psi_true;
    ren.final_the = 0.0f;
    glViewport(0, 0, 1024, 768);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.004, 0.004, -0.003, 0.003, 0.1, 5000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Look from the eye at the indicator's middle.
    const float f[3] = {P[0] - eye[0], P[1] - eye[1], P[2] - eye[2]};
    const float yaw = std::atan2(f[0], -f[2]) / 0.017453292f;
    const float pitch = std::atan2(f[1], std::sqrt(f[0] * f[0] + f[2] * f[2])) / 0.017453292f;
    glRotatef(-pitch, 1, 0, 0);
    glRotatef(yaw, 0, 1, 0);
    glTranslatef(-eye[0], -eye[1], -eye[2]);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    OGL_forget_state();
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 1e6f);
    glFogf(GL_FOG_END, 2e6f);
    draw_airports();
    glFinish();
    std::vector<unsigned char> px(1024 * 768 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    int red = 0, white = 0;
    for (size_t k = 0; k < px.size(); k += 3) {
        if (px[k] > 200 && px[k + 1] < 60 && px[k + 2] < 60) ++red;
        if (px[k] > 200 && px[k + 1] > 200 && px[k + 2] > 200) ++white;
    }
    return {red, white};
}

TEST_F(Airports, SlopeIndicatorIsRedLowAndWhiteHigh)
{
    NEED_GL();
    draw_test::fixed_gl_state();
    vec_apt[0].rwy[0].code = 331111;  // a four-unit indicator at end 0
    build_region_lists();
    dark_ratio = 0.0f;  // by day: the indicator only
    scene_frame_update();
    std::memset(apt_lcl_visible, 1, sizeof apt_lcl_visible);
    const int keep_texlites = texlites;
    texlites = 0;
    const float keep_gload = rgb_gload;
    rgb_gload = 1.0f;
    const auto low = indicator_pixels(2.0f), high = indicator_pixels(4.0f);
    texlites = keep_texlites;
    rgb_gload = keep_gload;
    EXPECT_GT(low.first, 0);
    EXPECT_EQ(low.second, 0);
    EXPECT_EQ(high.first, 0);
    EXPECT_GT(high.second, 0);
}

// Runways wholly past the fog's end are left out: over fogged ground they would show only the
// fog colour. A runway the fog ends across, or a fog that never reaches the fog colour, keeps
// them; the picture with them left out is the picture with them drawn.
// A 1024 x 768 view from eye, turned by yaw about the vertical then pitched down, the screen
// cleared to the colour given and the drawing state forgotten.
// The middle of the test airport's runway r, between its first row's one corner and its last
// row's other.
void runway_middle(int r, float mid[3])
{
    const vec_rwy_geo_struct &g = vec_rwy_geo[vec_apt[0].rwy[r].geo_ind];
    const float *a = g.vec_rwy_pol.front().xyz[0], *b = g.vec_rwy_pol.back().xyz[1];
    for (int c = 0; c < 3; ++c) mid[c] = 0.5f * (a[c] + b[c]);
}

void look_from(const float eye[3], float pitch_down, float yaw, float r, float g, float b)
{
    glViewport(0, 0, 1024, 768);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.4, 0.4, -0.3, 0.3, 1.0, 20000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(pitch_down, 1, 0, 0);
    glRotatef(yaw, 0, 1, 0);
    glTranslatef(-eye[0], -eye[1], -eye[2]);
    glClearColor(r, g, b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    OGL_forget_state();
}

TEST_F(Airports, RunwaysWhollyPastTheFogAreLeftOutWithoutChangingThePicture)
{
    NEED_GL();
    draw_test::fixed_gl_state();
    dark_ratio = 0.0f;
    scene_frame_update();
    std::memset(apt_lcl_visible, 1, sizeof apt_lcl_visible);
    // From 3 km south-west of runway 06's middle, 300 m up, looking at it.
    float mid[3];
    runway_middle(0, mid);
    const float eye[3] = {mid[0] - 2121.0f, mid[1] + 300.0f, mid[2] + 2121.0f};
    for (int c = 0; c < 3; ++c) ren.view_xyz[c] = eye[c];
    env.local_y_vp = eye[1];
    ren.final_psi = 45.0f, ren.final_the = 0.0f;
    // How far the runways' rows lie along the view: the fog's end is put before, across or past them.
    float nearest = 1.0e9f, farthest = 0.0f;
    for (const vec_rwy_struct &r : vec_apt[0].rwy)
        for (const vec_rwy_pol_struct &row : vec_rwy_geo[r.geo_ind].vec_rwy_pol)
            for (const float *p : {row.xyz[0], row.xyz[1]}) {
                const float d = std::hypot(p[0] - eye[0], p[2] - eye[2]) * 0.99f;
                nearest = std::fmin(nearest, d), farthest = std::fmax(farthest, d);
            }
    auto picture = [&](GLint mode, float fog_end, bool runways_directly) {
        look_from(eye, 6.0f, 45.0f, 0.3f, 0.5f, 0.8f);
        const float fog[4] = {0.7f, 0.7f, 0.75f, 1.0f};
        glFogfv(GL_FOG_COLOR, fog);
        glFogi(GL_FOG_MODE, mode);
        glFogf(GL_FOG_START, 0.0f);
        glFogf(GL_FOG_END, fog_end);
        glFogf(GL_FOG_DENSITY, 1.0f / fog_end);
        // Level ground under the airport, fogged as the runways are.
        OGL_setstate(FOG_ON, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_ON);
        glColor4f(0.2f, 0.5f, 0.2f, 1.0f);
        glBegin(GL_QUADS);
        const float y = mid[1] - 0.5f, E = 20000.0f;
        glVertex3f(mid[0] - E, y, mid[2] - E), glVertex3f(mid[0] - E, y, mid[2] + E);
        glVertex3f(mid[0] + E, y, mid[2] + E), glVertex3f(mid[0] + E, y, mid[2] - E);
        glEnd();
        apt_draw_counts = airport_draw_counts{};
        if (runways_directly) {
            OGL_poly_offset(2);
            for (int r = 2; r >= 0; --r) draw_runway(0, r, 1);
            OGL_poly_offset(0);
        } else {
            draw_airports();
        }
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        return draw_test::screen_rgb();
    };
    // Of the three runways, those left out: at least, at most.
    const struct {
        const char *what;
        GLint mode;
        float fog_end;
        int fewest, most;
    } cases[] = {
        {"the fog ends before every runway", GL_LINEAR, nearest * 0.9f, 3, 3},
        {"the fog ends across them (the strip to the north lies past it)", GL_LINEAR, 0.5f * (nearest + farthest), 1, 2},
        {"the fog ends past them", GL_LINEAR, farthest * 2.0f, 0, 0},
        {"a fog that never reaches its colour", GL_EXP, nearest * 0.9f, 0, 0},
    };
    for (const auto &c : cases) {
        const auto drawn = picture(c.mode, c.fog_end, true);
        const auto scene = picture(c.mode, c.fog_end, false);
        EXPECT_GE(apt_draw_counts.past_fog, c.fewest) << c.what;
        EXPECT_LE(apt_draw_counts.past_fog, c.most) << c.what;
        EXPECT_EQ(apt_draw_counts.strips == 0, c.fewest == 3) << c.what;
        if (c.most == 0) continue;
        int worst = 0;
        for (std::size_t k = 0; k < drawn.size(); ++k) worst = std::max(worst, std::abs(int(drawn[k]) - int(scene[k])));
        EXPECT_LE(worst, 1) << c.what;
    }
}

// The crossing runways 06 and 12 with their shoulders, the grass strip (blended) and a taxiway
// drawn together through draw_runways, seen from far, near and straight above the crossing,
// where the pavements meet at one depth: the picture the runways drawn one by one give, byte
// for byte, from fewer draws.
TEST_F(Airports, RunwaysDrawnTogetherGiveThePictureTheyGiveOneByOne)
{
    NEED_GL();
    draw_test::fixed_gl_state();
    const kvtest::world_textures_loaded pictures;
    vec_apt[0].rwy[0].shoulder = 1;
    vec_apt[0].rwy[1].shoulder = 2;
    vec_apt[0].rwy.push_back(runway("xB", 600.0f, 20.0f, TEX_RWY_LINE, 90.0f, LAT - 0.004f));
    vec_apt[0].rwy.push_back(runway("09", 1500.0f, 45.0f, TEX_RWY_LINE, 90.0f, LAT - 0.012f));
    build_region_lists();
    dark_ratio = 0.0f;
    scene_frame_update();
    float mid[3];
    runway_middle(0, mid);
    const int all[] = {0, 4, 0, 3, 0, 2, 0, 1, 0, 0};
    const struct {
        const char *what;
        float eye[3], pitch_down, yaw;
        bool fewer;  // the runways lie apart enough on the screen for some of their draws to join
    } views[] = {
        {"3 km south-west, 300 m up", {mid[0] - 2121.0f, mid[1] + 300.0f, mid[2] + 2121.0f}, 6.0f, 45.0f, true},
        {"800 m south, 60 m up", {mid[0], mid[1] + 60.0f, mid[2] + 800.0f}, 4.0f, 0.0f, false},
        {"straight above the crossing", {mid[0], mid[1] + 1500.0f, mid[2]}, 90.0f, 0.0f, true},
    };
    for (const auto &v : views) {
        std::vector<unsigned char> px[2];
        int draws[2] = {0, 0};
        for (int together = 0; together < 2; ++together) {
            look_from(v.eye, v.pitch_down, v.yaw, 0.3f, 0.5f, 0.3f);
            const float light[4] = {0.5f, 0.5f, 0.5f, 1.0f}, sun[4] = {0.433f, 0.75f, 0.5f, 0.0f};
            glLightfv(GL_LIGHT0, GL_AMBIENT, light);
            glLightfv(GL_LIGHT0, GL_DIFFUSE, light);
            glLightfv(GL_LIGHT0, GL_POSITION, sun);
            glFogi(GL_FOG_MODE, GL_LINEAR);
            glFogf(GL_FOG_START, 1e6f);
            glFogf(GL_FOG_END, 2e6f);
            runway_gathering = together != 0;
            apt_draw_counts = airport_draw_counts{};
            OGL_poly_offset(1);
            draw_runways(all, 5);
            OGL_poly_offset(0);
            runway_gathering = true;
            draws[together] = apt_draw_counts.pavement_draws;
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << v.what;
            EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY)) << v.what;
            px[together] = draw_test::screen_rgb();
        }
        int differ = 0, runway_pixels = 0;
        for (std::size_t k = 0; k + 2 < px[0].size(); k += 3) {
            differ += px[0][k] != px[1][k] || px[0][k + 1] != px[1][k + 1] || px[0][k + 2] != px[1][k + 2];
            runway_pixels += std::abs(int(px[0][k]) - 76) + std::abs(int(px[0][k + 1]) - 127) > 40;  // not the clear green
        }
        EXPECT_EQ(differ, 0) << v.what;
        EXPECT_GT(runway_pixels, 1000) << v.what << ": the runways are in the picture";
        if (v.fewer) {
            EXPECT_LT(draws[1], draws[0]) << v.what;
        }
    }
}

// At night with the landing light on, runway 06 with its shoulders, tyre marks and pool drawn
// over dark ground, with the world's pictures: the picture must not depend on the combine an
// earlier drawer left on the second and third units (the terrain leaves them adding the pool).
TEST_F(Airports, RunwayAtNightLooksTheSameWhateverTheGroundLeftOnItsTextureUnits)
{
    NEED_GL();
    draw_test::fixed_gl_state();
    const kvtest::world_textures_loaded pictures;
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    if (units < 3) GTEST_SKIP() << "fewer than three texture units";
    ren.num_tex_units = 3;
    vec_apt[0].rwy[0].shoulder = 1;
    build_region_lists();
    dark_ratio = 1.0f;
    scene_frame_update();
    float mid[3];
    runway_middle(0, mid);
    // The pool 300 m across and 600 m long on the runway's middle, the rest of it unlit: its
    // picture bright but for a dark edge, as the landing light makes it.
    unsigned char pool[8 * 8];
    for (int k = 0; k < 64; ++k) pool[k] = k / 8 == 0 || k / 8 == 7 || k % 8 == 0 || k % 8 == 7 ? 0 : 220;
    OGL_load_tex("pool", TEX_LANDING_POOL.lo, 0, GL_LUMINANCE, 8, 8, pool);
    ren.plot_lan_lite = 1;
    ren.light_x_cen = mid[0], ren.light_z_cen = mid[2];
    ren.light_ds_dx = 1.0f / 300.0f, ren.light_ds_dz = 0.0f;
    ren.light_dt_dx = 0.0f, ren.light_dt_dz = 1.0f / 600.0f;
    const float eye[3] = {mid[0] - 1500.0f, mid[1] + 400.0f, mid[2] + 1500.0f};
    auto picture = [&](GLint left_mode) {
        look_from(eye, 14.0f, 45.0f, 0.02f, 0.03f, 0.02f);
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glFogf(GL_FOG_START, 1e6f);
        glFogf(GL_FOG_END, 2e6f);
        const float dark[4] = {0.05f, 0.05f, 0.05f, 1.0f}, none[4] = {0, 0, 0, 1};
        glLightfv(GL_LIGHT0, GL_AMBIENT, dark);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, none);
        for (int u = 1; u < 3; ++u) {
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + u));
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, left_mode);
        }
        glActiveTexture(GL_TEXTURE0);
        OGL_poly_offset(2);
        draw_runway(0, 0, 1);
        OGL_poly_offset(0);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        return draw_test::screen_rgb();
    };
    const auto after_modulate = picture(GL_MODULATE), after_add = picture(GL_ADD);
    int differ = 0, lit = 0;
    for (std::size_t k = 0; k < after_add.size(); k += 3) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(after_add[k + c]) - int(after_modulate[k + c])));
        differ += d > 2;
        lit += after_add[k] + after_add[k + 1] + after_add[k + 2] > 300;
    }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(lit, 500) << "the pool lights the pavement under it";
    // The other drawers find the units modulating again.
    for (int u = 1; u < 3; ++u) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + u));
        GLint mode = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        EXPECT_EQ(mode, GL_MODULATE) << "unit " << u;
    }
    glActiveTexture(GL_TEXTURE0);
    ren.plot_lan_lite = 0;
    dark_ratio = 0.0f;
}

// Parked aircraft: a traffic slot's model on each large apron of the current airport (15 at
// most), a picture of its own posed at the apron's middle with its gear down and flaps up, the
// slot left exactly as it was.
struct parked_call {
    int p;
    float x, y, z, psi, the, flap, gear, shadow_y;
};
std::vector<parked_call> parked_calls;

TEST_F(Airports, ParkedAircraftStandOnLargeApronsOfTheCurrentAirportOnly)
{
    NEED_GL();
    draw_test::fixed_gl_state();
    const aircraft_scene_calls kept = aircraft_call;
    aircraft_call.draw_plane_shadow = [](int p, const flt_struct &f, float y) {
        parked_calls.push_back({p, f.x, 0, f.z, 0, 0, 0, 0, y});
    };
    aircraft_call.plot_plane_3D = [](int, int) { ADD_FAILURE() << "a parked aircraft drawn as its slot stands"; };
    aircraft_call.plot_plane_as = [](int p, int, const flt_struct &f, const acf_shape &shape) {
        ASSERT_FALSE(parked_calls.empty());
        parked_call &c = parked_calls.back();
        EXPECT_EQ(c.p, p);
        EXPECT_EQ(c.x, f.x) << "the shadow under the aircraft";
        EXPECT_EQ(c.z, f.z);
        c.x = f.x, c.y = f.y, c.z = f.z, c.psi = f.psi, c.the = f.the;
        c.flap = shape.flap_def[8];
        // The gear down: the leg swung to its extended angle.
        c.gear = shape.gear_latN[PART_GEAR0];
    };
    vec_apt_struct &a = vec_apt[0];
    a.rwy.push_back(runway("xB", 150.0f, 120.0f, TEX_RWY_LINE, 90.0f, LAT - 0.02f));  // index 3: slot 3
    a.rwy.push_back(runway("xC", 80.0f, 120.0f, TEX_RWY_LINE, 90.0f, LAT - 0.03f));   // too short
    build_region_lists();
    std::memset(apt_lcl_visible, 1, sizeof apt_lcl_visible);
    for (int p = 0; p < PLANE_SLOTS; ++p) {
        flt[p].x = 7.0f * p, flt[p].psi = 11.0f, flt[p].flap_rat = 0.5f;
        pln[p].gear_deploy[PART_GEAR0] = 0.25f;
        // A leg swinging from 0 to 40 degrees and a wing with flaps to 30: the picture shows
        // them as the slot's controls do not.
        pln[p].part_eq[PART_GEAR0] = 1, pln[p].gear_latE[PART_GEAR0] = 40.0f;
        pln[p].part_eq[8] = 1, pln[p].flap_detents = 1, pln[p].flap_dn[1] = 30.0f;
        update_def_angles(p);
        pln[p].h_eqlbm = 2.0f, pln[p].the_eqlbm = 3.0f;
        // Engines and speed brake on their way somewhere: a shape update would move them on.
        pln[p].num_engines = 2, pln[p].spooltime_prop = 5.0f;
        flt[p].ENGN_thro_ref[0] = 1.0f, flt[p].ENGN_thro_use[0] = 0.2f, flt[p].ENGN_burner_on[0] = 1;
        flt[p].sbrk_rqst = 1.0f, flt[p].sbrk_rat = 0.1f;
    }
    clk.prd = 0.1f;
    // Every slot byte for byte as the draw found it: its flight record and its aircraft record.
    static std::vector<char> flights(sizeof flt), aircraft(sizeof pln);
    auto keep_slots = [] {
        std::memcpy(flights.data(), flt, sizeof flt);
        std::memcpy(aircraft.data(), pln, sizeof pln);
    };
    auto slots_unchanged = [] {
        EXPECT_EQ(std::memcmp(flights.data(), flt, sizeof flt), 0) << "a slot's flight record";
        EXPECT_EQ(std::memcmp(aircraft.data(), pln, sizeof pln), 0) << "a slot's aircraft record";
    };
    auto draw = [&](int on, int planes, int current) {
        parked_calls.clear();
        set.draw_parked_aircraft = on;
        set.draw_aircrafts = planes;
        msc.loc_apt_wrl = current;
        keep_slots();
        draw_airports();
        slots_unchanged();
        return parked_calls.size();
    };
    struct switch_case {
        int on, planes, current;
        std::size_t drawn;
        const char *why;
    };
    const switch_case cases[] = {{0, 5, 0, 0, "switched off"},
                                 {1, 5, 0, 1, "the large apron only"},
                                 {1, 3, 0, 0, "slot 3 not a traffic slot in use"},
                                 {1, 4, 0, 1, "slot 3 the last traffic slot in use"},
                                 {1, 5, 1, 0, "another airport is the current one"}};
    for (const switch_case &c : cases) EXPECT_EQ(draw(c.on, c.planes, c.current), c.drawn) << c.why;

    draw(1, 5, 0);
    ASSERT_EQ(parked_calls.size(), 1u);
    const parked_call &c = parked_calls[0];
    const vec_rwy_geo_struct &g = vec_rwy_geo[a.rwy[3].geo_ind];
    float mid[3] = {};
    for (const vec_rwy_pol_struct *row : {&g.vec_rwy_pol.front(), &g.vec_rwy_pol.back()})
        for (int side = 0; side < 2; ++side)
            for (int k = 0; k < 3; ++k) mid[k] += 0.25f * row->xyz[side][k];
    EXPECT_EQ(c.p, 3);
    EXPECT_NEAR(c.x, mid[0], 0.01f);
    EXPECT_NEAR(c.z, mid[2], 0.01f);
    EXPECT_NEAR(c.y, mid[1] + 2.0f, 0.01f);
    EXPECT_NEAR(c.shadow_y, mid[1], 0.01f);
    EXPECT_EQ(c.psi, 30.0f);
    EXPECT_EQ(c.the, 3.0f);
    EXPECT_EQ(c.flap, 0.0f);
    EXPECT_FLOAT_EQ(c.gear, 40.0f);
    EXPECT_FLOAT_EQ(flt[3].flap_def[8], 15.0f) << "the slot's own shape";
    EXPECT_FLOAT_EQ(pln[3].gear_latN[PART_GEAR0], 10.0f);

    // Sixteen large aprons: the first 15 met (from the last piece back) are candidates.
    a.rwy.resize(3);
    for (int k = 0; k < 17; ++k) a.rwy.push_back(runway("xD", 150.0f, 120.0f, TEX_RWY_LINE, 90.0f, LAT - 0.02f - 0.002f * k));
    build_region_lists();
    draw(1, 10, 0);
    std::vector<int> slots;
    for (const parked_call &p : parked_calls) slots.push_back(p.p);
    // Pieces 19 down to 5 are the 15 candidates; piece 10 would be slot 0, the user's own.
    const std::vector<int> expected = {9, 8, 7, 6, 5, 4, 3, 2, 1, 9, 8, 7, 6, 5};
    EXPECT_EQ(slots, expected);
    aircraft_call = kept;
    set.draw_parked_aircraft = 0;
    set.draw_aircrafts = 2;
}

TEST_F(Airports, BadShoulderCodeDrawsNoShouldersWithOneNotice)
{
    NEED_GL();
    int notices = 0;
    static int *count;
    count = &notices;
    alert_test_hook = [](int type, const char *const[4]) {
        if (type == ALERT_FATAL) throw fatal_alert{type};
        ++*count;
    };
    vec_apt[0].rwy[0].shoulder = 7;
    apt_draw_counts = airport_draw_counts{};
    EXPECT_NO_THROW(draw_runway(0, 0, 1));
    EXPECT_NO_THROW(draw_runway(0, 0, 1));
    EXPECT_EQ(notices, 1);
}

}  // namespace

}  // namespace rendering_airports_test
