// The sky step and the view set-up: the sky-state pairs, the band colours in haze, under and
// over an overcast and in space, the darkness and cockpit lights, the view footprint and its
// test, the terrain window, and the sky colours read from the bitmap the build makes.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <algorithm>
#include <vector>

#include <cmath>
#include <cstring>
#include <memory>
#include <fstream>
#include <string>

#include "../../../tools/makers/sky_colors.H"
#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "SKY.H"
#include "WEATHER.H"
#include "draw_test.H"
#include "flat_terrain.H"
#include "image_bytes.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "IO_UTILS.H"
#include "shared_records.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rendering_sky_test {

namespace {

using draw_test::DrawTest;
const float D2R = 3.14159265f / 180.0f;

// ---- Sky states --------------------------------------------------------------------------

// The weight each column gets at sun elevation e.
void column_weights(float e, int planet, int overcast, float out[10])
{
    int c1, c2;
    float w;
    sky_state_pair(e, planet, overcast, &c1, &c2, &w);
    for (int c = 0; c < 10; ++c) out[c] = 0.0f;
    out[c1] += w;
    out[c2] += 1.0f - w;
}

TEST(SkyStates, PairsAndWeightsAreContinuousAtEveryEdge)
{
    const struct {
        float e;
        int planet, overcast, c1, c2;
        float w;
    } rows[] = {
        {20, 0, 0, 0, 0, 1}, {9, 0, 0, 0, 0, 1},   {6.5f, 0, 0, 0, 1, 0.5f}, {4, 0, 0, 0, 1, 0},
        {1.5f, 0, 0, 1, 2, 0.5f}, {-1, 0, 0, 1, 2, 0}, {-3.5f, 0, 0, 2, 3, 0.5f}, {-6, 0, 0, 2, 3, 0},
        {-30, 0, 0, 3, 3, 1}, {6.5f, 0, 1, 4, 5, 0.5f}, {-30, 0, 1, 7, 7, 1},  // overcast: columns 4-7
        {9, 1, 0, 8, 8, 1},  {1.5f, 1, 0, 8, 9, 0.5f}, {-6, 1, 0, 8, 9, 0},  {-7, 1, 0, 9, 9, 1},  // Mars
    };
    for (const auto &r : rows) {
        int c1, c2;
        float w;
        sky_state_pair(r.e, r.planet, r.overcast, &c1, &c2, &w);
        EXPECT_EQ(c1, r.c1) << r.e;
        EXPECT_EQ(c2, r.c2) << r.e;
        EXPECT_NEAR(w, r.w, 1e-5f) << r.e;
    }
    for (int planet = 0; planet < 2; ++planet)
        for (float edge : {9.0f, 4.0f, -1.0f, -6.0f}) {
            float at[10], below[10];
            column_weights(edge, planet, 0, at);
            column_weights(edge - 1e-3f, planet, 0, below);
            for (int c = 0; c < 10; ++c) EXPECT_NEAR(at[c], below[c], 1e-3f) << planet << " " << edge << " " << c;
        }
    const struct {
        float e, d;
    } dusk[] = {{10, 0}, {4, 0}, {1.5f, 0.5f}, {-1, 1}, {-3.5f, 0.5f}, {-6, 0}, {-20, 0}};
    for (const auto &r : dusk) EXPECT_NEAR(sky_dusk_weight(r.e), r.d, 1e-5f) << r.e;
}

// ---- The sky step ------------------------------------------------------------------------

class SkyStep : public DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        saved_ = ren_services;
        ren_services = rendering_services{};
        kept_.reset(new kept{{pln[0], pln[1]}, {flt[0], flt[1]}});
        kvtest::clear_shared_records();  // slots 0 and 1 kept: another aircraft's place is the test's own
        std::memset(&sky_bands, 0, sizeof sky_bands);
        set.dim_gload = 0, set.draw_aircrafts = 1, set.cockpit_lights_on = 0;
        prg.planet = 0, clk.prd = 0.05f, clk.net_time = 0.55f;
        wnd.xoff = wnd.yoff = 0;
        con.planet_rad = 6378145.0f;
        con.nmtomtrs = 1852.0f;
        con.sl_r_met = density_at_altitude(0, 0.0f);
        con.lcl_sig = 1.0f;
        rgb_gload = 1.0f;
        env.lat_sou = 34, env.lon_wes = -118;
        flat_terrain(0.0f);
        // Column c, band k: a colour that names both.
        for (int c = 0; c < 10; ++c) {
            for (int k = 0; k < 10; ++k) {
                ren.raw_sky_color[c][k][0] = 0.05f + 0.09f * c;
                ren.raw_sky_color[c][k][1] = 0.05f + 0.09f * k;
                ren.raw_sky_color[c][k][2] = 0.5f;
            }
            for (int ch = 0; ch < 3; ++ch) {
                ren.raw_wat_color[c][ch] = 0.1f * ch;
                ren.raw_lit_color[c][0][ch] = c < 3 || c == 4 ? 0.5f : 0.05f;
                ren.raw_lit_color[c][1][ch] = c < 3 || c == 4 ? 0.9f : 0.05f;
            }
        }
        ren.FOV = 60.0f, ren.off_lat_rat = ren.off_vrt_rat = 0.0f;
        ren.elum_renders = 0, ren.zoom_act = 1.0f;
        ren.view_type = CMD_VIEW_CHASE, ren.view_is_external = 1;
        ren.view_xyz[0] = ren.view_xyz[2] = 0.0f, ren.view_xyz[1] = 100.0f, ren.view_ele = 100.0f;
        atm.vis_terr = atm.vis_flight = 50000.0f;
        sky_bands.sky_clear = 1;
        sun_at(45.0f);
    }
    void TearDown() override
    {
        ren_services = saved_;
        // Later tests meet the aircraft as they were.
        pln[0] = kept_->p[0], pln[1] = kept_->p[1], flt[0] = kept_->f[0], flt[1] = kept_->f[1];
        std::memset(&env, 0, sizeof env);
        DrawTest::TearDown();
    }
    // The sun at elevation e (-90..90) over the equator at the equinox.
    static void sun_at(float e)
    {
        flt[0].lat = 0.0f, flt[0].lon = 0.0f;
        msc.locl_date_jan1 = 262;
        msc.zulu_time = (6.0f + e / 15.0f) * 3600.0f;
    }
    static void overcast(float base_lo, float base_hi, float tops_lo, float tops)
    {
        atm.cld_type[0] = 4;
        sky_bands.base_lo[0] = base_lo, sky_bands.base_hi[0] = base_hi;
        sky_bands.tops_lo[0] = tops_lo, sky_bands.tops[0] = tops;
        sky_bands.d_mid[0] = ren.view_ele - 0.5f * (base_lo + tops);
        sky_bands.sky_clear = ren.view_ele >= tops_lo;
    }

private:
    rendering_services saved_;
    struct kept {
        pln_struct p[2];
        flt_struct f[2];
    };
    std::unique_ptr<kept> kept_;
};

TEST_F(SkyStep, SunAndMoonFollowTheClock)
{
    NEED_GL();
    const struct {
        float e;
    } rows[] = {{45}, {9}, {-1}, {-60}};
    for (const auto &r : rows) {
        sun_at(r.e);
        sky_update_colors();
        EXPECT_NEAR(sun_elev_deg, r.e, 1e-3f);
        EXPECT_NEAR(sun_hour_deg, r.e - 90.0f, 1e-3f);
        EXPECT_NEAR(sun_decl, 0.0f, 1e-4f);
    }
}

// The moon's place and its phase come from its one age: a thin crescent stands beside the sun
// (setting with it in the west), a full moon opposite it, and the picture shows the same age.
TEST_F(SkyStep, TheMoonsPlaceAndPhaseAgree)
{
    NEED_GL();
    const float month = 29.530589f;
    const struct {
        const char *what;
        float day, hour;  // local solar hour at longitude 0
    } rows[] = {
        {"new moon, noon", 0.0f, 12.0f},     {"a thin crescent at sunset", 90.0f, 18.2f},
        {"first quarter", 7.0f, 18.0f},      {"full moon at midnight", 15.0f, 0.0f},
        {"last quarter at dawn", 22.0f, 6.0f}, {"late in the year", 350.0f, 21.0f},
    };
    for (const auto &r : rows) {
        flt[0].lat = 0.0f, flt[0].lon = 0.0f;
        msc.locl_date_jan1 = static_cast<int>(r.day);
        msc.zulu_time = r.hour * 3600.0f;
        sky_update_colors();
        // The age from the date, and the age that the moon's place behind the sun shows.
        float age = std::fmod(r.day + r.hour / 24.0f, month) / month;
        float behind = std::fmod(sun_hour_deg - moon_hour_deg + 720.0f, 360.0f) / 360.0f;
        EXPECT_NEAR(std::fabs(age - behind), 0.0f, 0.01f) << r.what;
        // The picture's phase: slot TEX_MOON_PHASES + n for phase (n + 0.5) / 23.
        const float shown = (static_cast<float>(moon_slot(moon_phase) - TEX_MOON_PHASES) + 0.5f) / 23.0f;
        EXPECT_NEAR(shown, age, 0.5f / 23.0f + 0.01f) << r.what;
        // At the equinox on the equator the elevation is the hour angle's complement.
        EXPECT_NEAR(moon_elev_deg, 90.0f - std::fabs(moon_hour_deg), 0.01f) << r.what;
    }
    // 1 April, a little after sunset: a crescent low in the west, not a full moon in the east.
    msc.locl_date_jan1 = 90, msc.zulu_time = 18.25f * 3600.0f;
    sky_update_colors();
    EXPECT_GT(moon_hour_deg, 0.0f) << "west of the meridian";
    EXPECT_LT(moon_elev_deg, 45.0f);
    EXPECT_GT(moon_elev_deg, 0.0f);
    EXPECT_LE(moon_slot(moon_phase), 216) << "a crescent";
}

TEST_F(SkyStep, BandsInHazeUnderAndOverAnOvercastAndInSpace)
{
    NEED_GL();
    const float q = 0.05f + 0.09f * 4;  // column 4 (overcast day), red channel
    const struct {
        const char *what;
        float ele, vis;
        int cloud;                     // an overcast from 1,000 to 2,000 m
        float band0_red, band9_red;   // -1: equals the horizon band
        float band9_green;
    } rows[] = {
        {"clear day at sea level", 0, 50000, 0, 0.05f, 0.05f, 0.05f + 0.81f},
        {"haze of 0.1 nm", 0, 185.2f, 0, 0.05f, 0.05f, 0.05f},
        {"eye at the base band's top", 1100, 50000, 1, 0.65f * q, 0.65f * q, -1},
        {"eye at the top band's bottom", 1878.08f, 50000, 1, 1.3f * q, 1.3f * q, -1},
        {"above twice the space-visibility height", 120001, 50000, 0, 0, 0, 0},
    };
    for (const auto &r : rows) {
        atm.cld_type[0] = 0;
        ren.view_ele = ren.view_xyz[1] = r.ele;
        atm.vis_flight = atm.vis_terr = r.vis;
        sky_bands.sky_clear = 1;
        if (r.cloud) overcast(1000, 1100, 1878.08f, 2000);
        sky_update_colors();
        EXPECT_NEAR(ren.rgb_sky[0][0], r.band0_red, 1e-4f) << r.what;
        EXPECT_NEAR(ren.rgb_sky[9][0], r.band9_red, 1e-4f) << r.what;
        if (r.band9_green >= 0) {
            EXPECT_NEAR(ren.rgb_sky[9][1], r.band9_green, 1e-4f) << r.what;
        }
        for (int k = 1; k < 10 && r.cloud; ++k)
            for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(ren.rgb_sky[k][ch], ren.rgb_sky[0][ch], 1e-4f) << r.what;
    }
}

// Under and over an overcast on Mars the cloud colours come from Mars's own columns (8 by
// day, halfway to 9 at dusk), never from Earth's overcast column 4. The fixture's colour table
// holds 0.05 + 0.09 x its column in red, so the red tells the column it came from.
TEST_F(SkyStep, MarsOvercastTakesItsColoursFromTheMarsColumns)
{
    NEED_GL();
    const struct {
        float sun, ele, factor;  // the sun's elevation, the eye, 0.65 under or 1.3 over
        float column;
    } rows[] = {{45, 1100, 0.65f, 8.0f}, {45, 1878.08f, 1.3f, 8.0f}, {1.5f, 1100, 0.65f, 8.5f}};
    prg.planet = 1;
    for (const auto &r : rows) {
        sun_at(r.sun);
        ren.view_ele = ren.view_xyz[1] = r.ele;
        atm.vis_flight = atm.vis_terr = 50000.0f;
        overcast(1000, 1100, 1878.08f, 2000);
        sky_update_colors();
        const float column = (ren.rgb_sky[0][0] / r.factor - 0.05f) / 0.09f;
        EXPECT_NEAR(column, r.column, 1e-2f) << r.sun << " " << r.ele;
    }
    prg.planet = 0;
    atm.cld_type[0] = 0;
}

TEST_F(SkyStep, DarknessLightsTheCockpitWhileTheBusHasPower)
{
    NEED_GL();
    const struct {
        float e;
        int failed_bus, flashing, was_on;
        float dark;
        int lights;
    } rows[] = {
        {45, 0, 0, 1, 0, 0},   // day: off
        {-30, 0, 0, 0, 1, 1},  // night: on
        {-30, 1, 0, 1, 1, 0},  // night, the bus failed: off
        {-30, 0, 1, 0, 1, 0},  // lightning flashing: kept as it was
        {45, 0, 1, 1, 0, 1},
    };
    for (const auto &r : rows) {
        sun_at(r.e);
        flt[0].fail_stat[FAIL_ELECTRICAL_BUS] = r.failed_bus ? FAIL_MODE_FAILED : FAIL_MODE_RANDOM;
        atm.lightning_flashing = r.flashing;
        set.cockpit_lights_on = r.was_on;
        sky_update_colors();
        EXPECT_NEAR(dark_ratio, r.dark, 1e-5f) << r.e;
        EXPECT_EQ(set.cockpit_lights_on, r.lights) << r.e << " " << r.failed_bus << " " << r.flashing;
    }
}

TEST_F(SkyStep, TheRedOutLevelFollowsTheLoadAndReddensTheSky)
{
    NEED_GL();
    redout_level = 0.0f;
    set.dim_gload = 1;
    flt[0].g_nrml = -4.0f;  // past -3.5 g: the full level
    for (int k = 0; k < 400; ++k) sky_frame_update();
    EXPECT_NEAR(redout_level, 1.0f, 1e-3f);
    sky_update_colors();
    for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(ren.rgb_sky[5][ch], ch == 0 ? 1.0f : 0.0f, 2e-3f);
    set.dim_gload = 0;
    flt[0].g_nrml = 1.0f;
    sky_frame_update();
    EXPECT_NEAR(redout_level, 1.0f, 1e-3f);  // kept while the option is off
    redout_level = 0.0f;
}

TEST_F(SkyStep, FogAndNearPlane)
{
    NEED_GL();
    atm.vis_terr = 20000.0f, atm.vis_flight = 30000.0f;
    ren.view_ele = ren.view_xyz[1] = 400.0f;
    env.local_y_vp = 0.0f;
    set.draw_aircrafts = 2;
    flt[1].x = 60.0f, flt[1].y = 400.0f;  // an aircraft 60 m away, 10 m in half-size
    pln[1].size_x = pln[1].size_z = 10.0f / std::sqrt(2.0f);
    sky_update_colors();
    EXPECT_NEAR(ren.fog_far, 20000.0f, 1.0f);
    EXPECT_GE(ren.fog_near, 0.1f * ren.fog_far);
    EXPECT_LE(ren.fog_near, 0.9f * ren.fog_far);
    EXPECT_NEAR(sky_view.near_plane, 60.0f - 12.5f, 1e-2f);
    EXPECT_NEAR(sky_view.sky_radius, 1.25f * std::sqrt(2.0f) * 30000.0f, 1.0f);
    // No field of view makes the lens tangent infinite.
    ren.FOV = 180.0f;
    ren.off_lat_rat = 0.5f;
    sky_update_colors();
    EXPECT_TRUE(std::isfinite(sky_view.heading_shift_rad) && std::isfinite(sky_view.far_plane));
    EXPECT_LT(sky_view.heading_shift_rad, 1.6f);
}

// ---- The view set-up: footprint and terrain window ----------------------------------------

class ViewSetup : public SkyStep {
protected:
    void look(float the, float psi, float fov, float vis_terr, float height)
    {
        ren.basic_the = the, ren.basic_psi = psi, ren.basic_phi = 0.0f;
        ren.cock_the = ren.cock_psi = ren.cock_phi = 0.0f;
        ren.FOV = fov;
        ren.view_xyz[0] = ren.view_xyz[2] = 0.0f, ren.view_xyz[1] = height;
        ren.view_ele = height;
        ren.ic_plot = 225, ren.jc_plot = 200;
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        sky_setup_view(2000.0f, 0.0f, 0.0f, vis_terr, height);
    }
};

TEST_F(ViewSetup, FootprintLookingDownLevelAndUp)
{
    NEED_GL();
    const float t40 = std::tan(40.0f * D2R);
    const float Hn = t40 * 1100.0f, Wn = Hn * 1024.0f / 768.0f;
    const struct {
        const char *what;
        float the, fov;
        float x[4], z[4];
    } rows[] = {
        // Straight down from 1,000 m: the near rectangle around the eye (F = 80 at 4:3, FOV 60).
        {"down", -90, 60, {-Wn, -Wn, Wn, Wn}, {Hn, -Hn, -Hn, Hn}},
        // Level: the wedge alone, 40 degrees either side out to the visibility.
        {"level", 0, 60,
         {-std::sin(40 * D2R), -10000 * t40, 10000 * t40, std::sin(40 * D2R)},
         {-std::cos(40 * D2R), -10000, -10000, -std::cos(40 * D2R)}},
        {"above the horizon", 20, 60,
         {-std::sin(40 * D2R), -10000 * t40, 10000 * t40, std::sin(40 * D2R)},
         {-std::cos(40 * D2R), -10000, -10000, -std::cos(40 * D2R)}},
        // FOV above 128: F = 165.
        {"wide", 0, 140,
         {-std::sin(82.5f * D2R), -10000 * std::tan(82.5f * D2R), 10000 * std::tan(82.5f * D2R), std::sin(82.5f * D2R)},
         {-std::cos(82.5f * D2R), -10000, -10000, -std::cos(82.5f * D2R)}},
    };
    for (const auto &r : rows) {
        look(r.the, 0.0f, r.fov, 10000.0f, 1000.0f);
        EXPECT_NEAR(ren.final_the, r.the, 1e-3f) << r.what;
        EXPECT_NEAR(std::remainder(ren.final_psi, 360.0f), 0.0f, 1e-3f) << r.what;
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(view_corner_x[k], r.x[k], 0.5f) << r.what << " corner " << k;
            EXPECT_NEAR(view_corner_z[k], r.z[k], 0.5f) << r.what << " corner " << k;
        }
    }
}

// The ground's cloud shadows are projected along the light that lights the ground: for the sun
// at any hour, season and latitude, the shadow's slant is the one of GL's light direction (they
// once left the latitude out, putting a cloud's shadow kilometres off, on the sun's side at
// noon), and at noon it is the sun's angle from the zenith, toward the equator's side.
TEST_F(ViewSetup, ShadowsFallAlongTheLightOfTheGround)
{
    NEED_GL();
    const struct {
        float lat, azi, dec;
        float noon_z;  // at noon: the slant along z (south) from the zenith angle, else NAN
    } rows[] = {{0, 30, 0, NAN},
                {34, 0, -23, std::tan(11 * D2R)},    // northern summer: the sun just south of overhead
                {34, 0, 23, std::tan(57 * D2R)},     // northern winter: low in the south
                {-34, 0, 23, -std::tan(11 * D2R)},   // southern summer: just north of overhead
                {52, -40, -10, NAN},                 // mid-morning
                {34, 60, 5, NAN}};                   // afternoon
    for (const auto &r : rows) {
        ren.lgt_lat = r.lat, ren.lgt_azi = r.azi, ren.lgt_dec = r.dec;
        look(0.0f, 0.0f, 60.0f, 10000.0f, 1000.0f);  // level to the north: the eye's axes are the world's
        GLfloat to_light[4];
        glGetLightfv(GL_LIGHT0, GL_POSITION, to_light);
        ASSERT_GT(to_light[1], 0.0f);
        EXPECT_NEAR(ren.tan_azi, -to_light[0] / to_light[1], 1e-3f) << r.lat << " " << r.azi << " " << r.dec;
        EXPECT_NEAR(ren.tan_dec, to_light[2] / to_light[1], 1e-3f) << r.lat << " " << r.azi << " " << r.dec;
        if (!std::isnan(r.noon_z)) {
            EXPECT_NEAR(ren.tan_azi, 0.0f, 1e-4f);
            EXPECT_NEAR(ren.tan_dec, r.noon_z, 1e-3f) << r.lat << " " << r.dec;
        }
    }
    // The sun under the horizon casts nothing: a slant past any shadow's.
    ren.lgt_lat = 34, ren.lgt_azi = 0, ren.lgt_dec = 70;
    look(0.0f, 0.0f, 60.0f, 10000.0f, 1000.0f);
    EXPECT_GT(std::hypot(ren.tan_azi, ren.tan_dec), 4.0f);
    ren.lgt_lat = ren.lgt_azi = ren.lgt_dec = 0;
}

TEST_F(ViewSetup, FinalAnglesAddTheLookOffsetsAndTheOctant)
{
    NEED_GL();
    const struct {
        float psi, cock_psi, cock_the, final_psi, final_the;
        int oct;
    } rows[] = {{0, 0, 0, 0, 0, 1},       {30, 60, 0, 90, 0, 3},  {350, 20, 0, 10, 0, 1},
                {200, 135, 0, 335, 0, 8}, {90, 0, -4, 90, -4, 3}};
    for (const auto &r : rows) {
        ren.cock_psi = r.cock_psi, ren.cock_the = r.cock_the;
        ren.basic_the = 0, ren.basic_psi = r.psi, ren.basic_phi = 0;
        glLoadIdentity();
        sky_setup_view(2000.0f, 0.0f, 0.0f, 10000.0f, 100.0f);
        EXPECT_NEAR(ren.final_psi, r.final_psi, 1e-3f) << r.psi << " " << r.cock_psi;
        EXPECT_NEAR(ren.final_the, r.final_the, 1e-3f) << r.psi;
        EXPECT_NEAR(ren.final_phi, 0.0f, 1e-3f);
        EXPECT_EQ(ren.view_oct, r.oct) << r.psi;
        EXPECT_NEAR(ren.sin_final_psi, std::sin(r.final_psi * D2R), 1e-5f);
    }
    // The model-view matrix is the world-to-eye transform: the eye lands on the origin.
    ren.view_xyz[0] = 123.0f, ren.view_xyz[1] = 45.0f, ren.view_xyz[2] = -67.0f;
    glLoadIdentity();
    sky_setup_view(2000.0f, 0.0f, 0.0f, 10000.0f, 100.0f);
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    for (int a = 0; a < 3; ++a)
        EXPECT_NEAR(m[a] * 123.0f + m[4 + a] * 45.0f + m[8 + a] * -67.0f + m[12 + a], 0.0f, 1e-2f);
}

// The camera turns every picture alike: the world (the view set-up), the rain about the eye and
// the aircraft drawn in its own axes from the cockpit all take the monitor's reference and the
// look offsets with their roll, and the final angles are the world picture's.
TEST_F(ViewSetup, TheWorldTheRainAndTheOwnAircraftTurnAlike)
{
    NEED_GL();
    const std::unique_ptr<render_struct> kept(new render_struct(ren));
    ren.elum_ref_the = 4, ren.elum_ref_psi = -7, ren.elum_ref_phi = 3;
    ren.cock_the = -6, ren.cock_psi = 25, ren.cock_phi = 20;
    ren.basic_the = 8, ren.basic_psi = 130, ren.basic_phi = -15;
    ren.view_xyz[0] = ren.view_xyz[1] = ren.view_xyz[2] = 0.0f;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    sky_setup_view(2000.0f, 0.0f, 0.0f, 10000.0f, 100.0f);
    float world[16], m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, world);
    // The eye's axes of a world (or body) direction through a model-view matrix.
    const auto eye = [](const float *mv, const float *v, float *e) {
        for (int r = 0; r < 3; ++r) e[r] = mv[r] * v[0] + mv[4 + r] * v[1] + mv[8 + r] * v[2];
    };

    // The final angles, as a base frame alone, turn the world as the picture does.
    glLoadIdentity();
    glRotatef(ren.final_phi, 0, 0, 1);
    glRotatef(ren.final_the, -1, 0, 0);
    glRotatef(ren.final_psi, 0, 1, 0);
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) EXPECT_NEAR(m[c * 4 + r], world[c * 4 + r], 1e-4f) << c << " " << r;

    // In the cockpit the base frame is the aircraft's attitude: a body axis drawn from the eye
    // lands where the world picture shows that axis turned into the world.
    flt_struct &f = flt[0];
    f.the = ren.basic_the, f.psi = ren.basic_psi, f.phi = ren.basic_phi;
    f.sin_the = std::sin(f.the * D2R), f.cos_the = std::cos(f.the * D2R);
    f.sin_psi = std::sin(f.psi * D2R), f.cos_psi = std::cos(f.psi * D2R);
    f.sin_phi = std::sin(f.phi * D2R), f.cos_phi = std::cos(f.phi * D2R);
    glLoadIdentity();
    camera_rotate(false);
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    const float axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
    for (const auto &b : axes) {
        float w[3], from_world[3], from_body[3];
        acf_to_wrl(b[0], b[1], b[2], &w[0], &w[1], &w[2], 0);
        eye(world, w, from_world);
        eye(m, b, from_body);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(from_body[k], from_world[k], 1e-4f) << b[0] << b[1] << b[2] << " " << k;
    }

    // The rain: each particle lands on the screen where the world picture puts its place.
    for (int a = 0; a < 3; ++a) ren.view_lo_xyz[a] = -30.0f, ren.view_hi_xyz[a] = 30.0f;
    sky_draw_precipitation(nullptr, 1);
    const float rain[13] = {0, 0, 1024, 768, -1, 1, -1, 1, 0, 0, 0, 0.8f, 0};
    const auto feedback = [](auto draw) {
        std::vector<float> got(1 << 16);
        glFeedbackBuffer(static_cast<GLsizei>(got.size()), GL_3D, got.data());
        glRenderMode(GL_FEEDBACK);
        draw();
        got.resize(static_cast<size_t>(std::max(glRenderMode(GL_RENDER), 0)));
        return got;
    };
    const std::vector<float> drawn = feedback([&] { sky_draw_precipitation(rain, 0); });
    ASSERT_GT(weather_fx.drops_drawn, 10);
    const std::vector<float> places = weather_fx.streak_xyz;
    const std::vector<float> expected = feedback([&] {
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadMatrixf(world);
        glBegin(GL_LINES);
        for (size_t k = 0; k + 2 < places.size(); k += 3) glVertex3fv(&places[k]);
        glEnd();
        glPopMatrix();
    });
    ASSERT_GT(expected.size(), 40u);
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t k = 0; k < drawn.size(); ++k) EXPECT_NEAR(drawn[k], expected[k], 0.05f) << k;
    ren = *kept;
}

TEST_F(ViewSetup, FootprintTestWithItsMargin)
{
    NEED_GL();
    std::memset(view_corner_x, 0, sizeof view_corner_x);
    std::memset(view_corner_z, 0, sizeof view_corner_z);
    view_box_setup(0.0f);
    EXPECT_EQ(in_view_footprint(0.0f, 0.0f), 0);  // no footprint yet: nothing in view
    look(0.0f, 0.0f, 60.0f, 10000.0f, 100.0f);    // level, north, 10 km
    const struct {
        float margin, x, z;
        int in;
    } rows[] = {
        {0, 0, -5000, 1},      {0, 0, 5000, 0},       {0, -9000, -5000, 0}, {0, 3000, -5000, 1},
        {0, 0, -15000, 0},     {7500, 0, -15000, 1},  {7500, 0, -19000, 0}, {7500, 0, 9000, 0},
        {15000, 0, -19000, 1}, {15000, 0, -21000, 0},  // the box ends with the region
    };
    for (const auto &r : rows) {
        view_box_setup(r.margin);
        EXPECT_EQ(in_view_footprint(r.x, r.z), r.in) << r.margin << " " << r.x << " " << r.z;
    }
}

// A region mesh laid out on the sphere as the tile loader lays it: nodes at whole steps of
// latitude and longitude from the region's south-west corner.
void geographic_mesh()
{
    for (int i = 0; i <= 450; ++i)
        for (int j = 0; j <= 400; ++j) {
            regn_xyz[i][j][1] = 0.0f;
            xyz_with_latlonel(&regn_xyz[i][j][0], &regn_xyz[i][j][1], &regn_xyz[i][j][2], env.lat_sou + j * 2.0 / 400,
                              env.lon_wes + i * 3.0 / 450, 0.0);
        }
    ren.lox = regn_xyz[0][200][0], ren.hix = regn_xyz[450][200][0];
    ren.loz = regn_xyz[225][400][2], ren.hiz = regn_xyz[225][0][2];
}

TEST_F(ViewSetup, TerrainWindowStaysATenthOfADegreeInsideTheRegion)
{
    NEED_GL();
    geographic_mesh();
    // A visibility far beyond the region: the corners are clamped 0.1 degree inside.
    look(0.0f, 0.0f, 60.0f, 5.0e6f, 1000.0f);
    EXPECT_NEAR(ren.i1_plot, 15 - 1, 1);
    EXPECT_NEAR(ren.i2_plot, 450 - 15, 1);
    EXPECT_NEAR(ren.j2_plot, 400 - 20, 1);
    EXPECT_NEAR(ren.j1_plot, 20 - 1, 1);  // far west the great circle runs south of the region
    // A small view stays around the eye.
    look(0.0f, 0.0f, 60.0f, 3000.0f, 1000.0f);
    EXPECT_GE(ren.i1_plot, 225 - 25);
    EXPECT_LE(ren.i2_plot, 225 + 25);
    EXPECT_LE(ren.i1_plot, 224);
    EXPECT_GE(ren.j2_plot, 200 + 4);
    EXPECT_LE(ren.j2_plot, 200 + 7);
}

// The band behind everything: the zenith band overhead, the horizon band below the horizon
// and at the horizon itself, each times the g-load dimming.
TEST_F(ViewSetup, TheSkyBandDrawsTheBandColours)
{
    NEED_GL();
    for (int k = 0; k < 10; ++k)
        for (int c = 0; c < 10; ++c) ren.raw_sky_color[c][k][0] = ren.raw_sky_color[c][k][1] = ren.raw_sky_color[c][k][2] = 0.1f * k;
    ren.raw_sky_color[0][0][0] = 0.0f, ren.raw_sky_color[0][0][2] = 1.0f;  // the horizon band blue
    ren.raw_sky_color[0][9][1] = 0.2f, ren.raw_sky_color[0][9][2] = 0.0f;  // the zenith band reddish
    const struct {
        float the, gload;
        int band;
    } rows[] = {{89, 1, 9}, {-89, 1, 0}, {-89, 0.5f, 0}};
    for (const auto &r : rows) {
        rgb_gload = r.gload;
        ren.basic_the = r.the, ren.basic_psi = 30.0f, ren.basic_phi = 0.0f;
        sky_update_colors();  // the projection
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        sky_setup_view(sky_view.sky_radius, 0.0f, 0.0f, atm.vis_terr, 100.0f);
        const std::vector<int> p = pixel(512, 384);
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_NEAR(p[ch], ren.rgb_sky[r.band][ch] * r.gload * 255.0f, 2.0f) << r.the << " " << ch;
    }
    rgb_gload = 1.0f;
}

namespace {

// A red wall across the view's lower part, a tenth farther than the band, drawn; then the
// picture read back.
std::vector<unsigned char> wall_behind_the_band(int W, int H)
{
    OGL_setstate(FOG_ON, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_ON);
    glLoadIdentity();
    const float z = -1.1f * sky_view.sky_radius, x = 3.0f * sky_view.sky_radius;
    glColor4f(1, 0, 0, 1);
    glBegin(GL_QUADS);
    glVertex3f(-x, 0.9f * z, z), glVertex3f(x, 0.9f * z, z), glVertex3f(x, 0.0f, z), glVertex3f(-x, 0.0f, z);
    glEnd();
    std::vector<unsigned char> px(static_cast<size_t>(W) * H * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    return px;
}

}  // namespace

// Under the horizon row the band is one colour. With the fog ending nearer than the band the
// view is cleared to that colour there instead of shaded: the picture must be the band's, a
// wall standing behind the band (hidden by it before) coming out fogged to that colour, and
// the part under the horizon left at the far depth, unshaded.
TEST_F(ViewSetup, UnderTheHorizonAClearGivesTheBandsPicture)
{
    NEED_GL();
    const int W = 1024, H = 768;
    const struct {
        float the;
        bool horizon_on_screen;
    } views[] = {{0.0f, true}, {-30.0f, true}, {40.0f, false}, {-89.0f, true}};
    for (const auto &v : views) {
        std::vector<unsigned char> shot[2];
        int far_pixels[2] = {0, 0};
        for (int way = 0; way < 2; ++way) {
            ren.basic_the = v.the, ren.basic_psi = 30.0f, ren.basic_phi = 0.0f;
            sky_update_colors();
            ren.fog_far = way == 0 ? 1000.0f : 1.0e7f;  // cleared under the horizon / the whole band
            ren.fog_near = 0.5f * ren.fog_far;
            glClearColor(0, 1, 0, 1);
            glClearDepth(0.5);  // what a frame before left: the band must lay both anew
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glClearDepth(1.0);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            sky_setup_view(sky_view.sky_radius, 0.0f, 0.0f, atm.vis_terr, 100.0f);
            std::vector<float> depth(static_cast<size_t>(W) * H);
            glReadPixels(0, 0, W, H, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
            for (float d : depth) far_pixels[way] += d == 1.0f;
            shot[way] = wall_behind_the_band(W, H);
        }
        int worst = 0, left = 0;
        for (size_t i = 0; i < shot[0].size(); i += 3) {
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(shot[0][i + c] - shot[1][i + c]));
            left += shot[0][i] == 0 && shot[0][i + 1] == 255 && shot[0][i + 2] == 0;
        }
        EXPECT_LE(worst, 1) << v.the;
        EXPECT_EQ(left, 0) << v.the;
        EXPECT_EQ(far_pixels[1], 0) << v.the;
        if (v.horizon_on_screen) EXPECT_GT(far_pixels[0], W * H / 4) << v.the;
        else EXPECT_EQ(far_pixels[0], 0) << v.the;
    }
}

// Under the panel's cut the scene shows only in the scissor box: there the rows under the
// horizon paint the horizon colour instead of a colour clear of the whole window. Inside the
// box the picture and depth must be those of the clear, a wall behind the band included, and
// the depth of the whole window must still be cleared to the far depth for what comes after.
TEST_F(ViewSetup, UnderThePanelsCutTheRowsBelowTheHorizonGiveTheClearsPicture)
{
    NEED_GL();
    const int W = 1024, H = 768;
    const int box[4] = {100, 200, 700, 400};  // x, y, w, h: across the horizon of a level view
    const struct {
        float the, phi;
    } views[] = {{0.0f, 0.0f}, {-30.0f, 0.0f}, {-10.0f, 25.0f}, {40.0f, 0.0f}, {-89.0f, 0.0f}};
    for (const auto &v : views) {
        std::vector<unsigned char> shot[2];
        std::vector<float> depth[2];
        for (int way = 0; way < 2; ++way) {
            ren.basic_the = v.the, ren.basic_psi = 30.0f, ren.basic_phi = v.phi;
            sky_update_colors();
            ren.fog_far = 1000.0f;  // the part under the horizon is not shaded by the band
            ren.fog_near = 0.5f * ren.fog_far;
            glDisable(GL_SCISSOR_TEST);
            glClearColor(0, 1, 0, 1);
            glClearDepth(0.5);  // what a frame before left
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glClearDepth(1.0);
            glEnable(GL_SCISSOR_TEST);
            glScissor(box[0], box[1], box[2], box[3]);
            scene_scissor_covered = way == 0;  // the cut, or the clear kept to the same box
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            sky_setup_view(sky_view.sky_radius, 0.0f, 0.0f, atm.vis_terr, 100.0f);
            scene_scissor_covered = false;
            glDisable(GL_SCISSOR_TEST);
            depth[way].resize(static_cast<size_t>(W) * H);
            glReadPixels(0, 0, W, H, GL_DEPTH_COMPONENT, GL_FLOAT, depth[way].data());
            glEnable(GL_SCISSOR_TEST);
            shot[way] = wall_behind_the_band(W, H);
            glDisable(GL_SCISSOR_TEST);
        }
        long differ = 0, depth_differ = 0, left = 0, outside_not_far = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const size_t i = static_cast<size_t>(y) * W + x;
                if (x >= box[0] && x < box[0] + box[2] && y >= box[1] && y < box[1] + box[3]) {
                    differ += std::memcmp(&shot[0][3 * i], &shot[1][3 * i], 3) != 0;
                    depth_differ += depth[0][i] != depth[1][i];
                    left += shot[0][3 * i] == 0 && shot[0][3 * i + 1] == 255 && shot[0][3 * i + 2] == 0;
                } else {
                    outside_not_far += depth[0][i] != 1.0f;
                }
            }
        EXPECT_EQ(differ, 0) << v.the;
        EXPECT_EQ(depth_differ, 0) << v.the;
        EXPECT_EQ(left, 0) << v.the;
        EXPECT_EQ(outside_not_far, 0) << v.the;
    }
}

TEST_F(ViewSetup, ThePlanetMustBeEarthOrMars)
{
    NEED_GL();
    prg.planet = 2;
    EXPECT_THROW(sky_setup_view(2000.0f, 0.0f, 0.0f, 10000.0f, 100.0f), fatal_alert);
    EXPECT_EQ(draw_test::last_alert(0), "Planet out of range!");
    EXPECT_EQ(draw_test::last_alert(1), "Must be Earth or Mars!");
    prg.planet = 0;
}

// ---- The sky-colour bitmap -------------------------------------------------------------------

class SkyColours : public DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        std::memcpy(saved_, bmp_path, sizeof saved_);
    }
    void TearDown() override
    {
        std::memcpy(bmp_path, saved_, sizeof saved_);
        DrawTest::TearDown();
    }
    static void use_folder(const std::string &dir) { C_to_C(dir.c_str(), bmp_path); }

private:
    char saved_[500];
};

TEST_F(SkyColours, TheBuiltBitmapReadsAsTheMakersTable)
{
    use_folder(std::string(KESTOVAR_INSTALL_DIR) + "/Resources/bitmaps/");
    std::memset(ren.raw_sky_color, 0, sizeof ren.raw_sky_color);
    load_sky_colors("skycolors.bmp");
    using namespace sky_colors;
    // Every BMP load brightens its bytes by the loader's one curve.
    auto loaded = [](unsigned char v) {
        return static_cast<float>(static_cast<int>(std::pow(v / 255.0f, 0.8181818f) * 255.0f + 0.5f));
    };
    for (int c = 0; c < 10; ++c)
        for (int ch = 0; ch < 3; ++ch) {
            for (int b = 0; b < 10; ++b)
                EXPECT_NEAR(ren.raw_sky_color[c][b][ch] * 255.0f, loaded(sky(c, b, ch)), 0.01f) << c << " " << b;
            EXPECT_NEAR(ren.raw_wat_color[c][ch] * 255.0f, loaded(states[c].water[ch]), 0.01f) << c;
            EXPECT_NEAR(ren.raw_lit_color[c][0][ch] * 255.0f, loaded(states[c].ambient[ch]), 0.01f) << c;
            EXPECT_NEAR(ren.raw_lit_color[c][1][ch] * 255.0f, loaded(states[c].diffuse[ch]), 0.01f) << c;
        }
}

TEST_F(SkyColours, AMissingOrTooSmallBitmapIsFatal)
{
    const std::string dir = temp_dir();
    use_folder(dir);
    EXPECT_THROW(load_sky_colors("skycolors.bmp"), fatal_alert);
    EXPECT_EQ(draw_test::last_alert(0), "Could not open sky colors bitmap!");
    const image_bytes::bytes small = image_bytes::bmp(64, 64, [](int, int) { return 0x336699u; });
    std::ofstream(dir + "skycolors.bmp", std::ios::binary).write(reinterpret_cast<const char *>(small.data()),
                                                                 static_cast<std::streamsize>(small.size()));
    draw_test::last_alert(0).clear();
    EXPECT_THROW(load_sky_colors("skycolors.bmp"), fatal_alert);
    EXPECT_EQ(draw_test::last_alert(0), "Could not open sky colors bitmap!");
}

}  // namespace

}  // namespace rendering_sky_test
