// The exhaust-trail rings: what is refused, the calm-day drift, the fade, the newest element
// left undrawn, and ageing once a frame in display mode 5 whether the aircraft is seen or not.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "EXHAUST_TRAILS.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "RENDERING.H"
#include "flat_terrain.H"
#include "HL_CLOCK.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rendering_exhaust_trails_test {

namespace {

// The captureless lambda installed in SetUp reads this variable, so a test changes the mode the
// renderer sees by plain assignment. SetUp puts it back to 5 because it outlives each fixture.
int display_mode = 5;

// Each test starts from cleared rings, one engine, zero wind and a 0.1 s frame, emits elements by
// hand, then steps them with exhaust_trails_frame_update and reads trail_ring directly.
class Trails : public ::testing::Test {
protected:
    region_kept region;
    // Copied when the fixture is constructed, before SetUp replaces fm_display_mode, so TearDown
    // restores the services as they were.
    rendering_services keep = ren_services;
    void SetUp() override
    {
        level_dry_ground();
        clear_engine_rings();
        ren_services.fm_display_mode = [] { return display_mode; };
        display_mode = 5;
        pln[0].num_engines = 1;
        pln[0].engn_type[0] = ENGN_TYPE_JET_LOW_BYPASS;  // no propeller swirl
        pln[0].Xarm[0] = 0.0f;
        prg.paused = 0;
        clk.prd = 0.1f;
        atm.wind_X_msc = atm.wind_Y_msc = atm.wind_Z_msc = 0.0f;
        atm.set_wind_dir_true[0] = 0.0f;
        env.local_y_cg = 0.0f;
        // The view far from the aircraft.
        for (int k = 0; k < 4; ++k) view_corner_x[k] = 20000.0f, view_corner_z[k] = 20000.0f;
        flt[0].x = flt[0].z = 0.0f;
    }
    void TearDown() override
    {
        ren_services = keep;
        clear_engine_rings();
        pln[0].num_engines = 0;
    }
    // The velocity is zero, so any movement a test sees comes from the wind.
    static void emit(float size, float life, int engine = 0, float x = 0.0f)
    {
        const float p[3] = {x, 100.0f, 0.0f}, v[3] = {0.0f, 0.0f, 0.0f};
        emit_exhaust_trail(p, v, size, 0.5f * size, life, engine);
    }
    // Summing the flags gives a count as long as live is 0 or 1.
    static int live(int e)
    {
        int n = 0;
        for (const trail_elem &t : trail_ring[e]) n += t.live;
        return n;
    }
};

TEST_F(Trails, ElementsTooSmallOrOffTheEnginesOrNotNumbersAreNotWritten)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float size, x;
        // Engines -1 and 8 lie just outside the eight rings; 7 is the last valid one and the only
        // case written.
        int engine, written;
    } cases[] = {{0.005f, 0, 0, 0}, {1.0f, 0, -1, 0}, {1.0f, 0, 8, 0}, {1.0f, nan, 0, 0}, {nan, 0, 0, 0}, {1.0f, 0, 7, 1}};
    for (const auto &c : cases) {
        clear_engine_rings();
        emit(c.size, 10.0f, c.engine, c.x);
        // A refused engine number cannot index the rings, so ring 0 is checked for those cases
        // instead.
        const int e = c.engine >= 0 && c.engine < 8 ? c.engine : 0;
        EXPECT_EQ(live(e), c.written) << c.size << " " << c.engine;
        EXPECT_EQ(trail_next[e], c.written) << c.size << " " << c.engine;
    }
}

TEST_F(Trails, OnACalmDayTheyDriftFourMetresASecondDownwind)
{
    const struct {
        // The direction is where the wind comes from: from 90, east, the drift is toward negative
        // x; from 0, north, toward positive z.
        float from;
        float wx, wz;
    } cases[] = {{0.0f, 0.0f, 4.0f}, {90.0f, -4.0f, 0.0f}};
    for (const auto &c : cases) {
        atm.set_wind_dir_true[0] = c.from;
        float w[3];
        trail_wind(w);
        EXPECT_NEAR(w[0], c.wx, 1e-4f) << c.from;
        EXPECT_NEAR(w[2], c.wz, 1e-4f) << c.from;
    }
    // The loop leaves the wind at 90, which would send the element along x instead of z.
    atm.set_wind_dir_true[0] = 0.0f;
    emit(1.0f, 100.0f);
    exhaust_trails_frame_update();
    // One 0.1 s frame at 4 m/s moves it 0.4 m.
    EXPECT_NEAR(trail_ring[0][0].pos[2], 0.4f, 1e-4f);
    EXPECT_NEAR(trail_ring[0][0].pos[0], 0.0f, 1e-4f);
}

TEST_F(Trails, TheyFadeInOverFourPerCentOfTheirLifeAndOutAfter)
{
    EXPECT_NEAR(0.25f * trail_alpha(0.04f, 1.0f), 0.25f, 0.01f);
    // 0.025 / 0.25 puts the alpha near 0.1 with 5 % of the life left.
    EXPECT_NEAR(0.25f * trail_alpha(0.95f, 1.0f), 0.025f, 0.002f);
    EXPECT_NEAR(trail_alpha(0.0f, 1.0f), 0.0f, 1e-6f);
}

TEST_F(Trails, TheNewestHasNoLiveSuccessorAndTheFirstAfterAGapHasNoDirection)
{
    emit(1.0f, 100.0f, 0, 0.0f);
    emit(1.0f, 100.0f, 0, 10.0f);  // 10 m east of the first
    EXPECT_EQ(trail_ring[0][2].live, 0);
    // The heading points back to the previous element: atan2(-10, 0) is -90 degrees, so the sine
    // is -1.
    EXPECT_NEAR(trail_ring[0][1].sin_hdg, std::sin(std::atan2(-10.0f, 0.0f)), 1e-5f);
    EXPECT_EQ(trail_ring[0][0].sin_hdg, 0.0f);
    EXPECT_EQ(trail_ring[0][0].cos_hdg, 1.0f);
}

TEST_F(Trails, TheyAgeOutOfViewInModeFiveOnly)
{
    emit(1.0f, 0.25f);
    display_mode = 0;
    exhaust_trails_frame_update();
    EXPECT_EQ(trail_ring[0][0].age, 0.0f);  // other modes leave them as they were
    display_mode = 5;
    prg.paused = 1;
    exhaust_trails_frame_update();
    EXPECT_EQ(trail_ring[0][0].age, 0.0f);
    prg.paused = 0;
    // The ages run 0.1, 0.2, 0.3; only the third passes the 0.25 s life, and the age stays
    // readable after live drops to 0.
    for (int k = 0; k < 3; ++k) exhaust_trails_frame_update();
    EXPECT_NEAR(trail_ring[0][0].age, 0.3f, 1e-5f);
    EXPECT_EQ(trail_ring[0][0].live, 0);  // past its life
}

}  // namespace

}  // namespace rendering_exhaust_trails_test
