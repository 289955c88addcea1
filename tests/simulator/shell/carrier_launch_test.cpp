// A carrier start flown without a window: the shipped single on the catapult of a carrier
// lying still, full power, brake released; the catapult throws it off the bow, the launch
// ends as the deck falls behind, and it flies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_MENUS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "level_ground_test.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace carrier_launch_test {

namespace {

const float frame_s = 1.0f / 60.0f;

class CarrierLaunch : public level_ground_test {
protected:
    void SetUp() override
    {
        level_ground_test::SetUp();
        ASSERT_NO_FATAL_FAILURE(load("Aircraft:General Aviation:Columbia 400-Turbo-HITS:Columbia 400.acf"));
        build_sea_meshes();
        set.show_ships = 1;
        set.draw_oilrigs = 0;
        set.catapult_hooked = set.catapult_firing = set.wire_caught = 0;
    }
    void TearDown() override
    {
        fm_services = {};
        set.show_ships = 0;
        set.catapult_hooked = set.catapult_firing = set.wire_caught = 0;
        env.over_carr = env.over_frig = env.over_obs = 0;
        for (int b = 0; b < 6; ++b) env.boat_x[b] = env.boat_z[b] = -9.9e9f;
    }
    // The frame's order: the surface step (decks), the launch release, then the flight.
    static void frame()
    {
        env.over_carr = env.over_frig = env.over_obs = 0;
        env.surf_tex = SURFACE_TERRAIN;
        ship_decks_update();
        launch_releases();
        headless_frame(frame_s);
    }
};

TEST_F(CarrierLaunch, TheCatapultThrowsTheAircraftOffTheBowAndItFlies)
{
    level_decks(21.0f, 0.0f, 0.0f);  // a still deck at 21 m, heading north
    for (int b = 1; b < 6; ++b) env.boat_x[b] = env.boat_z[b] = -9.9e9f;
    flt_struct &f = flt[0];
    std::memset(f.fail_stat, 0, sizeof f.fail_stat);
    headless_park(0.0f, 1);
    // On the catapult, as the carrier start puts it.
    f.x = -12.5f, f.z = -60.0f, f.y += 21.0f;
    f.double_x = f.x, f.double_y = f.y, f.double_z = f.z;
    set.catapult_hooked = 1;
    engines_running(1.0f);
    for (int k = 0; k < 60; ++k) {
        headless_stick(HL_PTCH, 0.0f);
        headless_stick(HL_ROLL, 0.0f);
        headless_stick(HL_HDNG, 0.0f);
        frame();
    }
    EXPECT_EQ(env.over_carr, 1);
    EXPECT_EQ(set.catapult_hooked, 1);
    EXPECT_NEAR(f.z, -60.0f, 1.0f);  // held by the shuttle and the brake
    f.parkbrake = 0.0f;
    bool fired = false, left_deck = false;
    float after = 0.0f, lowest = 1e9f;
    for (int k = 0; k < 60 * 20 && after < 5.0f; ++k) {
        headless_stick(HL_PTCH, 0.3f);
        headless_stick(HL_ROLL, fltlim(-0.05f * f.phi, -1.0f, 1.0f));
        headless_stick(HL_HDNG, 0.0f);
        frame();
        fired = fired || set.catapult_firing;
        if (!env.over_carr && f.z < -154.0f) left_deck = true;
        if (left_deck) {
            after += frame_s;
            lowest = std::fmin(lowest, f.y);
            EXPECT_EQ(set.catapult_firing, 0);
        }
    }
    EXPECT_TRUE(fired);
    ASSERT_TRUE(left_deck);
    EXPECT_EQ(f.onground_any, 0);
    EXPECT_GT(lowest, 3.0f);  // never down to the ground below the deck
    EXPECT_GT(f.V_msc, 1.2f * pln[0].est_Vs_msc);
}

}  // namespace

}  // namespace carrier_launch_test
