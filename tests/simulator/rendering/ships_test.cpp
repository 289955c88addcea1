// The boats' decks, wires and catapult once a frame whatever the camera sees; the landing
// aid's ball; the wakes; and a carrier start flown off the catapult without a window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "SHIPS.H"
#include "flat_terrain.H"
#include "HL_CLOCK.H"

namespace {

class Decks : public ::testing::Test {
protected:
    region_kept region;
    void SetUp() override
    {
        level_dry_ground();
        build_sea_meshes();
        wakes_clear();
        set.show_ships = set.draw_oilrigs = 1;
        set.arresting_gear = 1;
        set.wire_caught = set.catapult_hooked = set.catapult_firing = 0;
        set.arrest_decel = 0.0f;
        prg.paused = 0;
        clk.prd = 0.05f;
        for (int b = 0; b < 6; ++b) {
            env.boat_x[b] = env.boat_z[b] = -9.9e9f;
            env.boat_y[b] = env.boat_the[b] = env.boat_psi[b] = env.boat_phi[b] = 0.0f;
        }
        flt_struct &f = flt[0];
        f.x = f.z = 30000.0f;  // outside everything
        f.V_msc = 0.0f, f.beta = 0.0f;
        f.onground_any = f.onground_all = 0;
        f.parkbrake = 0.0f;
    }
    void TearDown() override
    {
        set.show_ships = set.draw_oilrigs = set.arresting_gear = 0;
        set.wire_caught = set.catapult_hooked = set.catapult_firing = 0;
        env.over_carr = env.over_frig = env.over_obs = 0;
        wakes_clear();
    }
    static void carrier_at(float x, float z, float psi)
    {
        env.boat_x[0] = x, env.boat_z[0] = z, env.boat_psi[0] = psi;
    }
    // The surface step's reset, then the decks.
    static void step()
    {
        env.over_carr = env.over_frig = env.over_obs = 0;
        env.surf_tex = SURFACE_TERRAIN;
        ship_decks_update();
    }
    // The aircraft at an offset from the carrier in its own frame (x starboard, z aft).
    static void aboard(float x, float z)
    {
        const float p = env.boat_psi[0] * 0.017453292f, c = std::cos(p), s = std::sin(p);
        flt[0].x = env.boat_x[0] + x * c - z * s;
        flt[0].z = env.boat_z[0] + z * c + x * s;
    }
};

TEST_F(Decks, TheCarrierDeckIsTurnedByItsHeading)
{
    const struct {
        float psi, dx, dz;
        int over;
    } cases[] = {
        {0, 0, 0, 1},    {0, 0, 150, 1},   {0, 150, 0, 0}, {90, 150, 0, 1}, {90, 0, 150, 0},
        {0, -30, 0, 1},  // the angled deck
        {0, 30, 20, 1},  // the island's sponson
        {0, 0, 170, 0},  {0, 0, -160, 0},
    };
    for (const auto &c : cases) {
        carrier_at(1000.0f, 500.0f, c.psi);
        flt[0].x = 1000.0f + c.dx, flt[0].z = 500.0f + c.dz;
        step();
        EXPECT_EQ(env.over_carr, c.over) << c.psi << " " << c.dx << " " << c.dz;
        EXPECT_EQ(env.surf_tex, c.over ? TEX_RWY_PAVEMENT : SURFACE_TERRAIN);
    }
}

TEST_F(Decks, TheWireCatchesAboveTwentyFiveMetresASecondAndLetsGoBelowThirteen)
{
    carrier_at(0, 0, 30);
    aboard(-5.0f, 100.0f);  // in the wire area
    flt[0].onground_any = 1;
    const struct {
        float V, beta;
        int caught;
        float decel;
    } cases[] = {
        {26.0f, 0, 1, 0.605f}, {25.0f, 0, 0, 0}, {35.0f, 0, 1, 2.0f}, {26.0f, 120, 0, 0},
        {std::nanf(""), 0, 0, 0},
    };
    for (const auto &c : cases) {
        set.wire_caught = 0, set.arrest_decel = 0;
        flt[0].V_msc = c.V, flt[0].beta = c.beta;
        step();
        EXPECT_EQ(set.wire_caught, c.caught) << c.V;
        EXPECT_NEAR(set.arrest_decel, c.decel, 1e-4f) << c.V;
    }
    // Caught, it holds down to 13 m/s and lets go below.
    set.wire_caught = 1;
    for (float V : {20.0f, 13.0f}) {
        flt[0].V_msc = V;
        step();
        EXPECT_EQ(set.wire_caught, 1) << V;
    }
    flt[0].V_msc = 12.9f;
    step();
    EXPECT_EQ(set.wire_caught, 0);
}

// A wire caught off the carrier (a runway's) is not the carrier's to let go: with the carrier
// steaming in the region the aircraft rolls on below 13 m/s still held, until it stops.
TEST_F(Decks, AWireCaughtOffTheDeckHoldsPastTheCarriersRelease)
{
    carrier_at(0, 0, 0);
    aboard(0.0f, 2000.0f);  // well astern of the deck
    flt[0].onground_any = flt[0].onground_all = 1;
    set.wire_caught = 1, set.arrest_decel = 5.0f;
    for (float V : {12.9f, 5.0f, 2.5f}) {
        flt[0].V_msc = V;
        step();
        EXPECT_EQ(env.over_carr, 0);
        EXPECT_EQ(set.wire_caught, 1) << V;
    }
    // On the deck the same speed lets go.
    aboard(-5.0f, 100.0f);
    flt[0].V_msc = 12.9f;
    step();
    EXPECT_EQ(set.wire_caught, 0);
}

TEST_F(Decks, TheCatapultTakesAnAircraftStandingInItsBoxBelowThirtyFive)
{
    carrier_at(0, 0, 0);
    aboard(-12.5f, -55.0f);
    const struct {
        float V;
        int all_wheels, wire;
        int hooked;
    } cases[] = {{0.0f, 1, 0, 1}, {34.9f, 1, 0, 1}, {35.0f, 1, 0, 0}, {10.0f, 0, 0, 0}, {20.0f, 1, 1, 0}};
    for (const auto &c : cases) {
        set.catapult_hooked = 0, flt[0].parkbrake = 0.0f;
        set.wire_caught = c.wire;
        flt[0].V_msc = c.V, flt[0].onground_all = flt[0].onground_any = c.all_wheels;
        set.arresting_gear = 0;  // no new catch in this table
        step();
        EXPECT_EQ(set.catapult_hooked, c.hooked) << c.V;
        EXPECT_EQ(flt[0].parkbrake, c.hooked ? 1.0f : 0.0f) << c.V;
    }
    // Off the deck the launch is over.
    set.catapult_firing = 1;
    step();
    EXPECT_EQ(set.catapult_firing, 1);
    aboard(0.0f, -400.0f);
    step();
    EXPECT_EQ(set.catapult_firing, 0);
}

TEST_F(Decks, TheRigsHelidecksAndTheFrigatesPad)
{
    const struct {
        int boat;
        float dx, dz;
        int over_obs, over_frig;
        float top;
    } cases[] = {
        {3, 0, 65, 1, 0, 60.0f}, {3, 20, 65, 0, 0, 0}, {4, 0, 90, 1, 0, 97.0f}, {1, 0, 55, 0, 1, 0}, {1, 0, 20, 0, 0, 0},
    };
    for (const auto &c : cases) {
        for (int b = 0; b < 6; ++b) env.boat_x[b] = env.boat_z[b] = -9.9e9f;
        env.boat_x[c.boat] = 2000.0f, env.boat_z[c.boat] = 3000.0f, env.boat_y[c.boat] = -1.5f;
        env.obj_y_top = 0.0f;
        flt[0].x = 2000.0f + c.dx, flt[0].z = 3000.0f + c.dz;
        step();
        EXPECT_EQ(env.over_obs, c.over_obs) << c.boat << " " << c.dx;
        EXPECT_EQ(env.over_frig, c.over_frig) << c.boat << " " << c.dx;
        if (c.over_obs) {
            EXPECT_NEAR(env.obj_y_top, -1.5f + c.top, 1e-4f);
        }
    }
    // A boat with a pose that is not a number is not tested.
    env.boat_x[3] = 2000.0f, env.boat_z[3] = 3000.0f, env.boat_psi[3] = std::nanf("");
    flt[0].x = 2000.0f, flt[0].z = 3065.0f;
    step();
    EXPECT_EQ(env.over_obs, 0);
}

TEST_F(Decks, TheDeckIsFoundWithTheCarrierBehindTheCameraAndThePassesSuppressed)
{
    carrier_at(0, 0, 0);
    aboard(0.0f, 0.0f);
    // The footprint far away on the other side, and a plug-in that suppresses the scene.
    for (int k = 0; k < 4; ++k) view_corner_x[k] = 15000.0f + 100.0f * k, view_corner_z[k] = 15000.0f;
    const rendering_services keep = ren_services;
    ren_services.plugin_draw_hook = [](int) { return 0; };
    scene_frame_update();
    EXPECT_EQ(env.over_carr, 1);
    ren_services = keep;
}

TEST(LandingAid, TheBallRidesTwoMetresADegreeAroundFourDegrees)
{
    const struct {
        float glide, offset;
        bool red;
    } cases[] = {{4.0f, 0.0f, false}, {5.0f, 2.0f, false}, {7.0f, 4.0f, false}, {9.0f, 4.0f, false},
                 {2.9f, -2.2f, true},  {3.5f, -1.0f, false}, {0.0f, -4.0f, true}};
    for (const auto &c : cases) {
        const float o = landing_ball_offset(c.glide);
        EXPECT_NEAR(o, c.offset, 1e-4f) << c.glide;
        EXPECT_EQ(o < -2.0f, c.red) << c.glide;
    }
}

// The oil platform's three crane booms lean out over the sea, each with a red blinking
// light at its tip, 106 m along it; the carrier's landing-aid row is centred on its ball.
TEST(SeaModels, ThePlatformsBoomsCarryBlinkingTipLightsAndTheBallSitsMidRow)
{
    build_sea_meshes();
    const struct {
        float base[3], tilt;
    } booms[] = {{{35, 117, 5}, -50}, {{35, 115, 35}, -75}, {{-35, 115, 0}, 45}};
    int tips = 0;
    for (const sea_light &l : platform_mesh.lights)
        if (l.pulse_arg == 23.0f) {
            ASSERT_LT(tips, 3);
            const auto &b = booms[tips++];
            const float a = b.tilt * 0.017453292f;
            EXPECT_NEAR(l.at[0], b.base[0] - 106.0f * std::sin(a), 0.01f);
            EXPECT_NEAR(l.at[1], b.base[1] + 106.0f * std::cos(a), 0.01f);
            EXPECT_NEAR(l.at[2], b.base[2], 0.01f);
            EXPECT_GT(std::fabs(l.at[0]), 35.0f) << "out over the sea";
        }
    EXPECT_EQ(tips, 3);
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(carrier_lights[66][k], carrier_landing_aid[k]);
    EXPECT_FLOAT_EQ(carrier_lights[63][0] + carrier_lights[69][0], 2.0f * carrier_lights[66][0]);
}

class Wakes : public Decks {};

TEST_F(Wakes, ASeaplaneLaysFourMetreSegmentsUntilItLeavesTheWater)
{
    for (auto &col : regn_landuse)
        for (int &u : col) u = 15;
    flt_struct &f = flt[0];
    f.x = 0.0f, f.z = 0.0f, f.i = 225, f.j = 200;
    f.onground_any = 1;
    f.hpath = 0.0f;
    f.V_msc = 10.0f;
    for (int k = 0; k < 20; ++k) {
        f.z -= 2.5f;  // 2.5 m a frame
        step();
    }
    int alive = 0;
    for (int a : wake_alive[2]) alive += a;
    EXPECT_EQ(alive, 10);
    const int n = wake_newest[2], p = (n + WAKE_SEGS - 1) % WAKE_SEGS;
    EXPECT_NEAR(std::fabs(wake_seg[2][n][1].z - wake_seg[2][p][1].z), 5.0f, 0.01f);  // laid past 4 m
    // Airborne: the newest segment ends at once, the rest stays to fade.
    f.onground_any = 0;
    f.z -= 2.5f;
    step();
    EXPECT_EQ(wake_alive[2][wake_newest[2]], 0);
    int left = 0;
    for (int a : wake_alive[2]) left += a;
    EXPECT_EQ(left, alive - 1);
}

TEST_F(Wakes, AJumpOfTenSpacingsClearsAWakeAndAShiftKeepsIt)
{
    carrier_at(0, 0, 0);
    for (int k = 0; k < 10; ++k) {
        env.boat_z[0] -= 80.0f;
        step();
    }
    int alive = 0;
    for (int a : wake_alive[0]) alive += a;
    EXPECT_EQ(alive, 10);
    // A one-degree shift moves every point: the next segment follows on.
    shift_effects([](float *x, float *, float *z) { *x -= 5000.0f, *z += 7000.0f; });
    env.boat_x[0] -= 5000.0f, env.boat_z[0] += 7000.0f;
    EXPECT_NEAR(wake_last_z[0], env.boat_z[0], 1e-2f);
    env.boat_z[0] -= 80.0f;
    step();
    alive = 0;
    for (int a : wake_alive[0]) alive += a;
    EXPECT_EQ(alive, 11);
    // Placed anew far away: the old wake goes.
    env.boat_z[0] -= 800.0f;
    step();
    alive = 0;
    for (int a : wake_alive[0]) alive += a;
    EXPECT_EQ(alive, 1);
    // Paused: nothing drifts or ages.
    const float age = wake_seg[0][wake_newest[0]][0].age, x = wake_seg[0][wake_newest[0]][0].x;
    prg.paused = 1;
    step();
    EXPECT_EQ(wake_seg[0][wake_newest[0]][0].age, age);
    EXPECT_EQ(wake_seg[0][wake_newest[0]][0].x, x);
}

}  // namespace
