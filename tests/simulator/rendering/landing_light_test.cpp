// The landing light as a table: when it is on, where its pool lies and how it fades.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "RENDERING.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rendering_landing_light_test {

namespace {

constexpr float DEG = 0.017453292f;

class LandingLight : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(&flt[0], 0, sizeof flt[0]);
        flt[0].cos_the = flt[0].cos_psi = flt[0].cos_phi = 1.0f;
        flt[0].h = 100.0f;
        flt[0].y = 100.0f;
        pln[0].lanlite1X = pln[0].lanlite1Y = pln[0].lanlite1Z = 0.0f;
        pln[0].lanlite_width = 20.0f;
        pln[0].lanlite_the = pln[0].lanlite_psi = 0.0f;
        pln[0].lanlite_steers = 0;
        pln[0].lanlite_power = 1.0f;
        msc.loc_apt_wrl = -1;
        env.local_y_cg = 0.0f;
        night();
    }
    void TearDown() override { r_manual_lighting = g_manual_lighting = b_manual_lighting = 1.0f; }
    static void night() { r_manual_lighting = g_manual_lighting = b_manual_lighting = 0.1f; }
    static void set_pitch(float the)
    {
        flt[0].the = the;
        flt[0].sin_the = std::sin(the * DEG);
        flt[0].cos_the = std::cos(the * DEG);
    }
};

TEST_F(LandingLight, OnOnlyInTheDarkWithALightSwitchedOn)
{
    const struct {
        float light;
        int lan, tax, on;
    } cases[] = {{1.0f, 1, 1, 0}, {0.14f, 1, 0, 0}, {0.1f, 0, 0, 0}, {0.1f, 0, 1, 1}, {0.1f, 1, 0, 1}, {0.13f, 1, 1, 1}};
    for (const auto &c : cases) {
        r_manual_lighting = g_manual_lighting = b_manual_lighting = c.light;
        flt[0].lan_lite = c.lan, flt[0].tax_lite = c.tax;
        EXPECT_EQ(lan_lite_compute(1, 1, nullptr, nullptr), c.on) << c.light << " " << c.lan << c.tax;
        EXPECT_EQ(ren.plot_lan_lite, c.on);
        EXPECT_EQ(lan_lite_compute(0, 1, nullptr, nullptr), 0);
        EXPECT_EQ(ren.plot_lan_lite, 0);
    }
}

TEST_F(LandingLight, PoolAndFade)
{
    flt[0].lan_lite = 1;
    // A beam above the horizon lies on the ground as one pointing 1 degree down.
    set_pitch(10.0f);
    lan_lite_compute(1, 1, nullptr, nullptr);
    const float up_dt = ren.light_dt_dz, up_ds = ren.light_ds_dx;
    set_pitch(-1.0f);
    lan_lite_compute(1, 1, nullptr, nullptr);
    EXPECT_FLOAT_EQ(ren.light_dt_dz, up_dt);
    EXPECT_FLOAT_EQ(ren.light_ds_dx, up_ds);
    // Pointing 1 degree down from 100 m the pool lies ahead, to the north: past where the beam's
    // lower edge (21 degrees down) meets the ground, as far as the light reaches.
    EXPECT_LT(ren.light_z_cen, -100.0f / std::tan(21.0f * DEG));
    EXPECT_GT(ren.light_z_cen, -landing_pool_reach(100.0, 0.01));
    EXPECT_NEAR(ren.light_x_cen, 0.0f, 1e-3f);

    // Placing the light leaves the water its colour of the hour, not the daytime one.
    ren.raw_wat_color[0][0] = 0.1f, ren.raw_wat_color[0][1] = 0.2f, ren.raw_wat_color[0][2] = 0.3f;
    ren.rgb_water[0] = 0.01f, ren.rgb_water[1] = 0.02f, ren.rgb_water[2] = 0.03f;
    lan_lite_compute(1, 1, nullptr, nullptr);
    EXPECT_FLOAT_EQ(ren.rgb_water[2], 0.03f);

    // Brightness: power limited to 0.01 .. 10.
    for (auto c : {std::make_pair(0.0f, 1.0f), std::make_pair(20.0f, 0.001f), std::make_pair(1.0f, 0.01f)}) {
        pln[0].lanlite_power = c.first;
        float atten = -1.0f, pos[4];
        lan_lite_compute(1, 1, &atten, pos);
        EXPECT_FLOAT_EQ(atten, c.second) << c.first;
        EXPECT_FLOAT_EQ(pos[1], 100.0f);
        EXPECT_FLOAT_EQ(pos[3], 1.0f);
    }

    // Nose-wheel steering turns the beam one for one at bank 0.
    set_pitch(-5.0f);
    pln[0].lanlite_steers = 1;
    flt[0].nw_steer = 15.0f;
    lan_lite_compute(1, 1, nullptr, nullptr);
    EXPECT_NEAR(std::atan2(ren.light_dt_dx, -ren.light_dt_dz) / DEG, 15.0f, 1e-3f);
    EXPECT_NEAR(std::atan2(ren.light_x_cen, -ren.light_z_cen) / DEG, 15.0f, 1e-3f);

    // (1, 0) switches the light but keeps the last footprint.
    const float keep[6] = {ren.light_x_cen, ren.light_z_cen, ren.light_ds_dx,
                           ren.light_ds_dz, ren.light_dt_dx, ren.light_dt_dz};
    set_pitch(-30.0f);
    flt[0].nw_steer = -40.0f;
    EXPECT_EQ(lan_lite_compute(1, 0, nullptr, nullptr), 1);
    const float now[6] = {ren.light_x_cen, ren.light_z_cen, ren.light_ds_dx,
                          ren.light_ds_dz, ren.light_dt_dx, ren.light_dt_dz};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(now[k], keep[k]) << k;
}

TEST_F(LandingLight, PoolLiesByTheLampsHeightAboveTheGroundUnderIt)
{
    flt[0].lan_lite = 1;
    set_pitch(-10.0f);
    pln[0].lanlite_width = 5.0f;
    vec_apt.assign(1, vec_apt_struct{});
    // Pool centre ahead (north) of the aircraft for the lamp's height above the ground; the
    // current airport's listed elevation, here far above the aircraft, plays no part.
    const struct {
        float y, ground, apt_h;
        int apt;
    } cases[] = {{100, 0, 0, -1}, {100, 0, 150, 0}, {130, 30, 0, -1}, {130, 30, -80, 0}};
    for (const auto &c : cases) {
        flt[0].y = flt[0].h = c.y;
        env.local_y_cg = c.ground;
        vec_apt[0].h = c.apt_h;
        msc.loc_apt_wrl = c.apt;
        lan_lite_compute(1, 1, nullptr, nullptr);
        // 100 m up, beam 10 degrees down, 5 wide: the pool from 100 / tan 15 to past 100 / tan 10.
        EXPECT_LT(ren.light_z_cen, -100.0f / std::tan(15.0f * DEG)) << c.y << " " << c.apt_h;
        EXPECT_GT(ren.light_z_cen, -100.0f / std::tan(5.0f * DEG)) << c.y << " " << c.apt_h;
    }
    vec_apt.clear();
    msc.loc_apt_wrl = -1;
}

TEST_F(LandingLight, FootprintStaysFiniteAtAnyAttitudeAndHeight)
{
    flt[0].lan_lite = 1;
    const struct {
        float the, phi, h, width;
    } cases[] = {{-90, 0, 100, 20}, {-180, 0, 100, 20}, {0, 180, 100, 20}, {-5, 0, -50, 20},
                 {-5, 0, 100, 0},   {-5, 0, 100, 90},   {-89, 90, 0, 200}, {170, -90, 1e5f, 20}};
    for (const auto &c : cases) {
        set_pitch(c.the);
        flt[0].sin_phi = std::sin(c.phi * DEG);
        flt[0].cos_phi = std::cos(c.phi * DEG);
        flt[0].h = flt[0].y = c.h;
        pln[0].lanlite_width = c.width;
        pln[0].lanlite_the = 5.0f;
        lan_lite_compute(1, 1, nullptr, nullptr);
        for (float v : {ren.light_x_cen, ren.light_z_cen, ren.light_ds_dx, ren.light_ds_dz, ren.light_dt_dx,
                        ren.light_dt_dz})
            EXPECT_TRUE(std::isfinite(v)) << c.the << " " << c.phi << " " << c.h << " " << c.width;
    }
}

// The pool's picture: the beam where it meets the ground, bright close under a low lamp, its
// light falling off with the distance, so that from high up it lights nothing. However close
// the lamp, the pool is lit ground, never white, with the beam's soft edge; and its picture's
// rows along the beam stay short (laid over kilometres a beam near the horizon reaches, each was
// metres long, and their steps showed along the pool's edges close under the aircraft).
TEST_F(LandingLight, ThePoolIsBrightCloseUnderALowLampAndGoneFromHighUp)
{
    flt[0].lan_lite = 1;
    set_pitch(0.0f);
    // A round beam: full in its middle, nothing at its edge, 30 texels out.
    constexpr int B = 64, S = 64, T = 128;
    std::vector<unsigned char> beam(B * B), pool(S * T);
    for (int y = 0; y < B; ++y)
        for (int x = 0; x < B; ++x)
            beam[y * B + x] = static_cast<unsigned char>(
                255.0f * std::fmax(0.0f, 1.0f - std::hypot(x + 0.5f - B / 2.0f, y + 0.5f - B / 2.0f) / 30.0f));
    const struct {
        float height, lamp_pitch;
        int brightest_at_least, brightest_at_most;
        bool close;  // close under the lamp: the picture's rows short
    } cases[] = {{3.0f, -4.0f, 150, 192, true},
                 {6.0f, 0.0f, 100, 192, true},  // the beam level: it lies 1 degree down, reaching far
                 {30.0f, -4.0f, 50, 192, false},
                 {300.0f, -4.0f, 0, 4, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.height);
        flt[0].h = flt[0].y = c.height;
        pln[0].lanlite_the = c.lamp_pitch;
        ASSERT_EQ(lan_lite_compute(1, 1, nullptr, nullptr), 1);
        landing_pool_texels(lan_lite_beam, beam.data(), B, B, 30.0f, pool.data(), S, T);
        int brightest = 0, row = 0;
        for (int k = 0; k < S * T; ++k)
            if (pool[k] > brightest) brightest = pool[k], row = k / S;
        EXPECT_GE(brightest, c.brightest_at_least);
        EXPECT_LE(brightest, c.brightest_at_most);
        // Lit, it is brightest in the footprint's near quarter, where the beam first meets
        // the ground; its edge texels stay dark, for the ground past it takes them.
        if (brightest > 2) {
            EXPECT_LT(row, T / 4);
        }
        for (int k = 0; k < S; ++k) EXPECT_EQ(pool[k], 0) << k;
        // The picture's 512 rows along the beam, each at most 2 m of ground close under the lamp.
        const float row_m = 1.0f / std::hypot(ren.light_dt_dx, ren.light_dt_dz) / 512.0f;
        if (c.close) {
            EXPECT_LE(row_m, 2.0f);
        }
    }
}

}  // namespace

}  // namespace rendering_landing_light_test
