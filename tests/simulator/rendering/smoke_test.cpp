// Puffs and ground fires, once a frame: ageing in and out of view, floors, spray, water on
// the fires, the fire line across the wind and its smoke; and the passes only draw.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "EXHAUST_TRAILS.H"
#include "HL_MATH_FUN.H"
#include "HL_PUFFS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "SHIPS.H"
#include "draw_test.H"
#include "flat_terrain.H"
#include "HL_CLOCK.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rendering_smoke_test {

namespace {

class Smoke : public ::testing::Test {
protected:
    region_kept region;
    void SetUp() override
    {
        level_dry_ground();
        puffs_clear();
        kv_srand(3);
        if (con.degtorad == 0.0f) con.degtorad = 0.017453292f;
        fill_trig_tables();
        prg.paused = 0;
        clk.prd = 0.1f;
        clk.puff05 = 0;
        atm.wind_X_msc = atm.wind_Y_msc = atm.wind_Z_msc = 0.0f;
        atm.set_wind_dir_true[0] = 0.0f;
        std::memset(&fire_site, 0, sizeof fire_site);
        fires_present = 0;
        clear_crash_fire();
    }
    void TearDown() override
    {
        puffs_clear();
        std::memset(&fire_site, 0, sizeof fire_site);
        fires_present = 0;
        set.draw_forestfires = 0;
    }
    static vec_puf_struct &only()
    {
        EXPECT_EQ(vec_puf.size(), 1u);
        return vec_puf[0];
    }
    // Fires lit at site 0 (x, z) on the flat ground, the line laid by one update.
    static void light_fires(float x, float z)
    {
        fires_present = 1;
        for (int k = 0; k < 10; ++k) fire_site.on[k] = 1, fire_site.xyz[k][0] = x, fire_site.xyz[k][2] = z;
        smoke_frame_update();
    }
};

TEST_F(Smoke, PuffsAgeMoveAndRiseWhereverTheCameraLooks)
{
    // The view footprint far from the puff: it ages and moves all the same.
    for (int k = 0; k < 4; ++k) view_corner_x[k] = 20000.0f, view_corner_z[k] = 20000.0f;
    atm.wind_X_msc = 5.0f;
    add_puff(0, 50, 0, 0, 0, 0, 0, 2, 0, 100, 0, 1, 0);
    const float rot = only().s_rot;
    smoke_frame_update();
    vec_puf_struct &p = only();
    EXPECT_NEAR(p.s_age, 0.1f, 1e-6f);
    EXPECT_NEAR(p.s_x, 0.5f, 1e-5f);
    EXPECT_NEAR(p.s_y, 50.1f, 1e-5f);  // smoke rises 1 m/s
    EXPECT_EQ(p.s_rot, rot);           // spins with its own speed only
    // Paused, nothing ages or moves.
    prg.paused = 1;
    smoke_frame_update();
    EXPECT_NEAR(only().s_age, 0.1f, 1e-6f);
    EXPECT_NEAR(only().s_x, 0.5f, 1e-5f);
}

TEST_F(Smoke, APuffDiesAtItsLifeAndItsSlotIsTakenNext)
{
    add_puff(0, 50, 0, 0, 0, 0, 0, 2, 0, 1, 0, 1, 0);
    add_puff(9, 50, 0, 0, 0, 0, 0, 2, 0, 100, 0, 1, 0);
    for (int k = 0; k < 12; ++k) smoke_frame_update();
    EXPECT_EQ(vec_puf[0].in_play, 0);
    EXPECT_EQ(vec_puf[1].in_play, 1);
    add_puff(7, 50, 0, 0, 0, 0, 0, 2, 0, 100, 0, 1, 0);
    EXPECT_EQ(vec_puf.size(), 2u);
    EXPECT_EQ(vec_puf[0].s_x, 7.0f);
}

TEST_F(Smoke, SprayStaysUnseenUntilItsFloorThenShowsAndSpreads)
{
    // Falling spray: no rise of its own until it meets the floor at 0 (plus its size).
    add_puff(0, 5, 0, 0, -20, 0, 0, 1, 1, 100, 6, 1, 0);
    int frames = 0;
    while (only().s_color == 6 && frames < 50) {
        const float y = only().s_y, vy = only().s_vy;
        smoke_frame_update();
        ++frames;
        if (only().s_color == 6) {
            EXPECT_NEAR(only().s_y, y + vy * 0.1f, 1e-4f);
        }
    }
    vec_puf_struct &p = only();
    EXPECT_EQ(p.s_color, 0);
    EXPECT_GT(frames, 1);
    EXPECT_GT(std::hypot(p.s_vx, p.s_vz), 1.0f);  // thrown sideways
    EXPECT_GE(p.s_vy, 0.0f);
    const float y = p.s_y;
    smoke_frame_update();
    EXPECT_GT(only().s_y, y);  // white now, it rises
}

TEST_F(Smoke, TheFireLineLiesAcrossTheWindWithTheTenthSiteOnTheFirst)
{
    const struct {
        float wind_from;
        float along_x, along_z;  // the line's direction
    } cases[] = {{0.0f, 1.0f, 0.0f}, {90.0f, 0.0f, 1.0f}};
    for (const auto &c : cases) {
        atm.set_wind_dir_true[0] = c.wind_from;
        light_fires(1000.0f, -2000.0f);
        const float *s0 = fire_site.xyz[0], *s1 = fire_site.xyz[1], *s8 = fire_site.xyz[8];
        const float a1 = (s1[0] - s0[0]) * c.along_x + (s1[2] - s0[2]) * c.along_z;
        const float a8 = (s8[0] - s0[0]) * c.along_x + (s8[2] - s0[2]) * c.along_z;
        EXPECT_NEAR(std::fabs(a1), 50.0f, 40.0f) << c.wind_from;
        EXPECT_NEAR(std::fabs(a8), 450.0f, 40.0f) << c.wind_from;
        EXPECT_EQ(fire_site.xyz[9][0], s0[0]);
        EXPECT_EQ(fire_site.xyz[9][2], s0[2]);
        EXPECT_EQ(s0[1], 0.0f);  // standing on the ground
    }
}

TEST_F(Smoke, WaterPutsOutSitesZeroAndNineAndLeavesTheFarOnes)
{
    light_fires(0.0f, 0.0f);
    add_puff(0, 30, 0, 0, 0, 0, -99999.0f, 1, 15, 10, 13, 1, 0);
    smoke_frame_update();
    EXPECT_EQ(fire_site.on[0], 0);
    EXPECT_EQ(fire_site.on[9], 0);
    EXPECT_EQ(fire_site.on[8], 1);  // 450 m along the line
}

// The scene's pass runs the smoke's frame: what it draws at random (a fire's puff, a puff's
// spread and spin, spray thrown off its floor) comes from the drawing's own numbers, so drawing
// a frame or not leaves the simulation's numbers as they were.
TEST_F(Smoke, ASmokyFrameLeavesTheSimulationsNumbersAlone)
{
    int expected[8];
    kv_srand(3);
    for (int &v : expected) v = kv_rand();
    kv_srand(3);
    set.draw_forestfires = 1;
    con.sl_T_cel = 15.0f;
    atm.rain_set = 0.0f;
    light_fires(0.0f, 0.0f);
    clk.puff05 = 1;
    add_puff(0, 0.5f, 0, 0, -3.0f, 0, 0, 2, 1, 100, 6, 1, 0);  // spray, falling onto its floor
    for (int f = 0; f < 5; ++f) smoke_frame_update();
    clk.puff05 = 0;
    EXPECT_GT(vec_puf.size(), 1u) << "the frames drew smoke";
    for (int v : expected) EXPECT_EQ(kv_rand(), v);
}

TEST_F(Smoke, FiresAndTheWreckSmokeEveryTwoSecondsWhenTheyMayBurn)
{
    set.draw_forestfires = 1;
    con.sl_T_cel = 15.0f;
    atm.rain_set = 0.0f;
    light_fires(0.0f, 0.0f);
    clk.puff05 = 1;
    smoke_frame_update();
    ASSERT_EQ(vec_puf.size(), 1u);
    EXPECT_EQ(vec_puf[0].s_color, 7);
    EXPECT_NEAR(vec_puf[0].s_y, 20.0f, 5.0f);
    // Rain stops the forest fires' smoke; the wreck burns on and smokes.
    puffs_clear();
    atm.rain_set = 0.5f;
    light_crash_fire(300.0f, 0.0f, 40.0f);
    smoke_frame_update();
    ASSERT_EQ(vec_puf.size(), 1u);
    EXPECT_NEAR(vec_puf[0].s_x, 300.0f, 5.0f);
    // The next flight set-up puts the wreck out.
    clear_crash_fire();
    puffs_clear();
    smoke_frame_update();
    EXPECT_TRUE(vec_puf.empty());
    atm.rain_set = 0.0f;
    clk.puff05 = 0;
}

// However many passes a frame draws, the puffs, trails and wakes stay as the update left them.
class DrawOnly : public draw_test::DrawTest {
protected:
    region_kept region;
};

template <class T>
std::vector<unsigned char> bytes(const T *p, std::size_t n)
{
    const unsigned char *b = reinterpret_cast<const unsigned char *>(p);
    return std::vector<unsigned char>(b, b + n * sizeof(T));
}

TEST_F(DrawOnly, ThePassesLeaveEveryPuffTrailAndWakeAsTheyFoundThem)
{
    NEED_GL();
    level_dry_ground();
    puffs_clear();
    clear_engine_rings();
    wakes_clear();
    if (con.degtorad == 0.0f) con.degtorad = 0.017453292f;
    fill_trig_tables();
    build_sea_meshes();
    prg.paused = 0, clk.prd = 0.05f;
    for (int k = 0; k < 4; ++k) view_corner_x[k] = k < 2 ? -3000.0f : 3000.0f, view_corner_z[k] = k % 3 ? -3000.0f : 3000.0f;
    ren.view_xyz[0] = ren.view_xyz[2] = 0.0f, ren.view_xyz[1] = 100.0f;
    atm.vis_terr = 20000.0f;
    set.show_ships = 1;
    for (int k = 0; k < 50; ++k) add_puff(10.0f * k, 20, -200, 1, 2, 3, 0, 5, 1, 30, k % 2 ? 0 : 6, 1, 0);
    pln[0].num_engines = 1;
    const float p[3] = {0, 50, 0}, v[3] = {0, 0, 10};
    for (int k = 0; k < 5; ++k) emit_exhaust_trail(p, v, 1.0f, 0.5f, 15.0f, 0);
    env.boat_x[0] = 0.0f, env.boat_z[0] = -500.0f, env.boat_psi[0] = 0.0f;
    for (int k = 0; k < 5; ++k) {
        env.boat_z[0] -= 80.0f;
        ship_decks_update();
    }
    smoke_frame_update();
    const auto puffs = bytes(vec_puf.data(), vec_puf.size());
    const auto trails = bytes(&trail_ring[0][0], 8 * TRAIL_RING);
    const auto wakes = bytes(&wake_seg[0][0][0], 6 * WAKE_SEGS * 3);
    const auto alive = bytes(&wake_alive[0][0], 6 * WAKE_SEGS);
    for (int pass = 0; pass < 3; ++pass) {
        draw_puffs();
        draw_exhaust_trails();
        draw_ships();
    }
    EXPECT_EQ(bytes(vec_puf.data(), vec_puf.size()), puffs);
    EXPECT_EQ(bytes(&trail_ring[0][0], 8 * TRAIL_RING), trails);
    EXPECT_EQ(bytes(&wake_seg[0][0][0], 6 * WAKE_SEGS * 3), wakes);
    EXPECT_EQ(bytes(&wake_alive[0][0], 6 * WAKE_SEGS), alive);
    puffs_clear();
    clear_engine_rings();
    wakes_clear();
    set.show_ships = 0;
    pln[0].num_engines = 0;
    env.boat_x[0] = env.boat_z[0] = -9.9e9f;
}

}  // namespace

}  // namespace rendering_smoke_test
