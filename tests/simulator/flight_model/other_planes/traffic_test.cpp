// Traffic planes: re-creation near the user, cruise heights, the approach to the traffic
// runway, separation, the tow plane and the lights, on bare traffic slots over flat ground.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "IN_LINE.H"
#include "SHELL.H"
#include "flat_terrain.H"
#include "runway_fixture.H"
#include "HL_CLOCK.H"
#include "shared_records.H"

namespace {

const float kVs = 30.0f;

class Traffic : public ::testing::Test {
protected:
    void SetUp() override
    {
        VEZEZU_set_constants();
        kvtest::clear_shared_records();
        clk.prd = 1.0f / 60.0f, prg.planet = 0, clk.elapsed_time = 0;
        fm_services = {};
        fm_services.init_plane_slot = init_plane_slot;
        flat_terrain(0.0f);
        vec_apt.clear();
        set.draw_aircrafts = PLANE_SLOTS;
        for (int p = 1; p < PLANE_SLOTS; ++p) {
            std::strcpy(pln[p].name, "traffic.acf");
            pln[p].est_Vs_msc = kVs, pln[p].h_eqlbm = 1.5f;
            pln[p].num_engines = 1;
            flt[p].x = flt[p].z = 9.9e9f;  // loaded, not placed
        }
        // The user standing at the origin, heading north.
        flt[0].onground_all = flt[0].onground_any = 1;
        flt[0].cos_psi = 1.0f;
        kv_srand(7);
    }
    void TearDown() override { vec_apt.clear(); }

    // Slot p flying level at (x, y, z) on heading psi at speed V in the given mode.
    static void place(int p, float x, float y, float z, float psi, float V, int mode)
    {
        flt_struct &f = flt[p];
        f = flt_struct{};
        f.x = x, f.y = y, f.z = z, f.h = y, f.psi = psi, f.V_msc = V, f.ai_app_mode = mode;
        f.vx = V * std::sin(psi * con.degtorad), f.vz = -V * std::cos(psi * con.degtorad);
    }
    // The traffic runway: runway 0 of airport 0 at the region's centre, its elevation 0.
    static void airport(float psi, float len)
    {
        vec_apt_struct a{};
        a.type = 1;
        a.rwy.push_back(test_runway("09", 1.0f, 1.5f, psi, len));
        vec_apt.push_back(a);
        msc.ai_apt_wrl_use = msc.ai_rwy_wrl_use = 0, msc.ai_directn_use = 1;
    }
    // Height above sea level from the local position, as the shell's pass before the cycle.
    static void heights(int p)
    {
        float lat, lon;
        latlonel_with_xyz(&lat, &lon, &flt[p].h, flt[p].x, flt[p].y, flt[p].z);
    }
};

TEST_F(Traffic, AFarPlaneIsRecreatedAheadOfTheUser)
{
    const float R = 25.0f * con.nmtomtrs;
    ren.lox = ren.loz = -200000.0f, ren.hix = ren.hiz = 200000.0f;
    // The user at 300 m flying east; the even slot 30 nm north of it.
    flt[0].onground_all = 0, flt[0].y = 300.0f, flt[0].psi = 90.0f;
    flt[0].sin_psi = 1.0f, flt[0].cos_psi = 0.0f;
    double ahead = 0;
    const int n = 40;
    for (int k = 0; k < n; ++k) {
        place(2, 0.0f, 3000.0f, -30.0f * con.nmtomtrs, 0.0f, 50.0f, 0);
        traffic_plane_update(2);
        const flt_struct &f = flt[2];
        // Up to R away from a point half that distance ahead: solve |r - d/2 e| = d for d.
        const float rx = f.x, rz = f.z, along = rx;
        const float r2 = rx * rx + rz * rz;
        const float d = (-along + std::sqrt(along * along + 3.0f * r2)) / 1.5f;
        EXPECT_GE(d, 0.5f * R * 0.999f);
        EXPECT_LE(d, R * 1.001f);
        ahead += along / d;
        // Headed back towards the user's area, at 1.7 stall speeds in its air.
        const float back = std::atan2(-f.x, f.z) * con.radtodeg;
        EXPECT_LE(std::fabs(fltwrap(f.psi - back, -180, 180)), 45.0f) << f.psi << " " << back;
        const float sigma = density_at_altitude(0, f.y) / 1.225f;
        EXPECT_NEAR(f.V_msc, 1.7f * kVs / std::sqrt(sigma), 0.01f);
        EXPECT_EQ(f.ai_app_mode, 0);
    }
    // The centre of the draws lies half a distance ahead.
    EXPECT_GT(ahead / n, 0.3);

    // Close by but stopped: re-created on the next frame all the same.
    place(4, 100.0f, 1000.0f, 100.0f, 0.0f, 0.005f, 0);
    traffic_plane_update(4);
    EXPECT_GT(pythag(flt[4].x, flt[4].z), 0.2f * R);
    EXPECT_GE(flt[4].V_msc, 1.7f * kVs);
    // Moving and within R: left alone.
    place(4, 100.0f, 1000.0f, 100.0f, 0.0f, 40.0f, 0);
    traffic_plane_update(4);
    EXPECT_NEAR(flt[4].z, 100.0f - 40.0f / 60.0f, 1e-3f);
}

TEST_F(Traffic, RecreatedHeightsByEngineAndNearTheUser)
{
    const float G = 200.0f;
    flat_terrain(G);
    const struct {
        int slot, engine;
        float user_y, lo, hi;
    } cases[] = {
        {2, ENGN_TYPE_JET_LOW_BYPASS, G, G + 9000, G + 12000},    // a jet cruises high
        {2, ENGN_TYPE_JET_HIGH_BYPASS, 11000, 10500, 11500},      // unless that is near the user's height
        {4, ENGN_TYPE_TURBOPROP_FREE, G, G + 3000, G + 6000},     // turboprops
        {6, ENGN_TYPE_PISTON_CARB, 20000, G + 1000, G + 3000},    // pistons
        {8, ENGN_TYPE_TIP_ROCKETS, 20000, G + 1000, G + 3000},    // rockets at the blade tips, as pistons
        {3, ENGN_TYPE_JET_LOW_BYPASS, 8000, G + 400, G + 1200},   // odd slots circle low, whatever their engine
        {3, ENGN_TYPE_PISTON_CARB, G, G - 500, G + 500},          // near the user: within 500 m of it
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.slot << " " << c.engine << " " << c.user_y);
        flt[0].y = c.user_y;
        pln[c.slot].engn_type[0] = c.engine;
        for (int k = 0; k < 20; ++k) {
            place(c.slot, 0.0f, G + 10.0f, 0.0f, 0.0f, 0.0f, 0);
            traffic_plane_update(c.slot);
            const float y = flt[c.slot].y;
            EXPECT_GE(y, c.lo - 1.0f);
            EXPECT_LE(y, c.hi + 1.0f);
            EXPECT_EQ(flt[c.slot].ai_app_mode == 0, c.slot % 2 == 0);
        }
    }
}

TEST_F(Traffic, ModeChangesOnTheApproach)
{
    airport(90.0f, 2500.0f);
    const float west = -3000.0f;  // on the extended centre line, short of the runway
    const struct {
        const char *what;
        int engines, engine;
        float len, psi;
        int mode_after;
    } cases[] = {
        {"on final", 1, ENGN_TYPE_PISTON_CARB, 2500, 90, 2},
        {"turned more than 135 degrees off: go around", 1, ENGN_TYPE_PISTON_CARB, 2500, 230, 1},
        {"a twin jet on a short runway", 2, ENGN_TYPE_JET_LOW_BYPASS, 1800, 90, 1},
        {"a twin jet on a long one", 2, ENGN_TYPE_JET_HIGH_BYPASS, 2500, 90, 2},
        {"a single jet on a short one", 1, ENGN_TYPE_JET_LOW_BYPASS, 1800, 90, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        vec_apt[0].rwy[0].len = c.len;
        pln[3].num_engines = c.engines, pln[3].engn_type[0] = c.engine;
        place(3, west, 150.0f, 0.0f, c.psi, 1.3f * kVs, 2);
        for (int k = 0; k < 3; ++k) traffic_plane_update(3);
        EXPECT_EQ(flt[3].ai_app_mode, c.mode_after);
    }

    // The approach point behind and too close to turn to: on to final.
    vec_apt[0].rwy[0].len = 2500.0f;
    place(3, -0.45f * 2500.0f - 6.0f * con.nmtomtrs + 300.0f, 500.0f, 0.0f, 90.0f, 1.7f * kVs, 1);
    traffic_plane_update(3);
    EXPECT_EQ(flt[3].ai_app_mode, 2);
}

TEST_F(Traffic, SeparationSendsTheLowerSlotAround)
{
    airport(90.0f, 2500.0f);
    set.draw_aircrafts = 6;
    place(3, -9000.0f, 600.0f, 0.0f, 90.0f, 1.3f * kVs, 2);
    place(5, -9400.0f, 600.0f, 0.0f, 90.0f, 1.3f * kVs, 2);
    traffic_plane_update(5);
    EXPECT_EQ(flt[3].ai_app_mode, 1);
    EXPECT_EQ(flt[5].ai_app_mode, 2);
    // A cruising slot close by keeps cruising.
    place(2, -9000.0f, 600.0f, 0.0f, 90.0f, 1.3f * kVs, 0);
    traffic_plane_update(5);
    EXPECT_EQ(flt[2].ai_app_mode, 0);
    // Beyond the planes the simulator moves, nothing is looked at.
    set.draw_aircrafts = 3;
    place(3, -9000.0f, 600.0f, 0.0f, 90.0f, 1.3f * kVs, 2);
    fm_services.planes_to_handle = [](int count, int) { return count; };
    traffic_plane_update(5);
    EXPECT_EQ(flt[3].ai_app_mode, 2);
    // A hook answering more than ten slots is held to ten.
    fm_services.planes_to_handle = [](int, int) { return 50; };
    place(9, -9300.0f, 600.0f, 0.0f, 90.0f, 1.3f * kVs, 2);
    traffic_plane_update(5);
    EXPECT_EQ(flt[5].ai_app_mode, 1);

    // The user in the air 300 m ahead: back to the circuit; behind it, or on the ground, not.
    const struct {
        float user_x;
        int on_ground, mode_after;
    } users[] = {{-8700, 0, 1}, {-9300, 0, 2}, {-8700, 1, 2}};
    set.draw_aircrafts = 1;
    fm_services.planes_to_handle = nullptr;
    for (const auto &c : users) {
        place(3, -9000.0f, 600.0f, 0.0f, 90.0f, 1.3f * kVs, 2);
        flt[0].x = c.user_x, flt[0].y = 600.0f, flt[0].z = 0.0f, flt[0].onground_all = c.on_ground;
        traffic_plane_update(3);
        EXPECT_EQ(flt[3].ai_app_mode, c.mode_after) << c.user_x << " " << c.on_ground;
    }
}

TEST_F(Traffic, AnOddSlotLandsOnTheRunwayBuiltInCode)
{
    airport(90.0f, 2000.0f);
    set.draw_aircrafts = 4;
    float xr, yr, zr;
    xyz_with_latlonel(&xr, &yr, &zr, 1.0, 1.5, 0.0);
    const float threshold_x = xr - 1000.0f;
    const struct {
        float x, z, psi;
        int mode;
    } starts[] = {
        {5000.0f, 8000.0f, 0.0f, 1},      // south-east, heading away north
        {12000.0f, -3000.0f, 270.0f, 1},  // beyond the far end, heading at the runway
        {-14000.0f, 2000.0f, 90.0f, 2},   // near the extended centre line, on final
        {-4000.0f, -9000.0f, 180.0f, 1},  // north, heading south across the final
    };
    for (const auto &s : starts) {
        SCOPED_TRACE(testing::Message() << s.x << " " << s.z << " " << s.psi);
        place(3, s.x, 700.0f, s.z, s.psi, 1.7f * kVs, s.mode);
        float t_final = -1, prev_along = flt[3].x - threshold_x;
        bool crossed = false;
        for (int k = 0; k < 1200 * 60 && !crossed; ++k) {
            heights(3);
            plane_cycle(3, inputs_as_left(3), clk.prd);
            const flt_struct &f = flt[3];
            ASSERT_TRUE(std::isfinite(f.x) && std::isfinite(f.y) && std::isfinite(f.psi));
            if (f.ai_app_mode == 2 && t_final < 0) t_final = k / 60.0f;
            const float along = f.x - threshold_x;
            if (f.ai_app_mode == 2 && prev_along < 0 && along >= 0 && std::fabs(f.z - zr) < 100.0f) {
                crossed = true;
                EXPECT_LE(std::fabs(fltwrap(f.psi - 90.0f, -180, 180)), 10.0f);
                EXPECT_LT(f.h, 30.0f);
                EXPECT_GT(f.h, 0.0f);
                EXPECT_NEAR(f.V_msc, kVs, 0.1f * kVs);
                EXPECT_EQ(f.flap_rat, 1.0f);
            }
            prev_along = along;
        }
        // On final within ten minutes, and over the threshold from there.
        EXPECT_GE(t_final, 0.0f);
        EXPECT_LE(t_final, 600.0f);
        EXPECT_TRUE(crossed);
    }
}

TEST_F(Traffic, WithoutAValidAirportOddSlotsCruise)
{
    const struct {
        int apt, rwy, n_apt;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 3, 1}, {-1, 0, 1}, {0, -2, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.apt << " " << c.rwy << " " << c.n_apt);
        vec_apt.clear();
        if (c.n_apt) airport(90.0f, 2000.0f);
        msc.ai_apt_wrl_use = c.apt, msc.ai_rwy_wrl_use = c.rwy;
        // Low over the ground, in mode 1: climbs away from the terrain as cruising traffic does.
        place(3, 1000.0f, 100.0f, 0.0f, 45.0f, 50.0f, 1);
        for (int k = 0; k < 60; ++k) traffic_plane_update(3);
        EXPECT_GT(flt[3].the, 1.0f);
        EXPECT_NEAR(flt[3].V_msc, 50.0f, 1e-4f);
        EXPECT_NEAR(flt[3].psi, 45.0f, 1e-3f);
        EXPECT_EQ(flt[3].ai_app_mode, 1);
    }
}

TEST_F(Traffic, TowPlaneAndMothership)
{
    set.towplane_on = 1;
    place(1, 0.0f, 0.0f, 0.0f, 30.0f, 0.0f, 0);
    // At rest, not yet towing: it stays put, on the ground, heading a number.
    for (int k = 0; k < 120; ++k) traffic_plane_update(1);
    EXPECT_EQ(flt[1].V_msc, 0.0f);
    EXPECT_EQ(flt[1].x, 0.0f);
    EXPECT_FLOAT_EQ(flt[1].y, 1.5f);
    EXPECT_TRUE(std::isfinite(flt[1].psi));
    // A bank while standing does not spin it either.
    flt[1].phi = 20.0f;
    traffic_plane_update(1);
    EXPECT_TRUE(std::isfinite(flt[1].psi));
    flt[1].phi = 0.0f;

    // Towing: 2 m/s each second up to 35 m/s; rolls below 25 m/s, then climbs.
    set.towline_on = 1;
    for (int k = 0; k < 60; ++k) traffic_plane_update(1);
    EXPECT_NEAR(flt[1].V_msc, 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(flt[1].y, 1.5f);
    for (int k = 0; k < 60 * 60; ++k) traffic_plane_update(1);
    EXPECT_GT(flt[1].V_msc, 34.9f);
    EXPECT_LE(flt[1].V_msc, 35.0f);
    EXPECT_GT(flt[1].y, 150.0f);
    EXPECT_LE(std::fabs(flt[1].phi), 15.0f + 1.0f / 60.0f);  // drifts 1 degree a second up to 15
    // Released: it banks away to the left, 10 degrees a second down to 45.
    set.towline_on = 0;
    const float phi = flt[1].phi;
    traffic_plane_update(1);
    EXPECT_NEAR(flt[1].phi, phi - 10.0f / 60.0f, 1e-4f);
    for (int k = 0; k < 60 * 10; ++k) traffic_plane_update(1);
    EXPECT_FLOAT_EQ(flt[1].phi, -45.0f);

    // The mothership keeps its course and is never re-created, however far it is.
    set.towplane_on = 0, set.mothership_on = 1;
    place(1, 1.0e6f, 5000.0f, 0.0f, 0.0f, 100.0f, 0);
    traffic_plane_update(1);
    EXPECT_FLOAT_EQ(flt[1].x, 1.0e6f);
    EXPECT_NEAR(flt[1].z, -100.0f / 60.0f, 1e-3f);
}

TEST_F(Traffic, Lights)
{
    const struct {
        float dark;
        int engine;
        float y;
        int on;
    } cases[] = {{0.0f, ENGN_TYPE_PISTON_CARB, 1000, 0},     {0.3f, ENGN_TYPE_PISTON_CARB, 1000, 1},
                 {0.0f, ENGN_TYPE_JET_LOW_BYPASS, 2000, 1},  {0.0f, ENGN_TYPE_JET_HIGH_BYPASS, 4000, 0},
                 {0.2f, ENGN_TYPE_TURBOPROP_FREE, 500, 0}};
    static float dark;
    fm_services.percent_lights_on = [] { return dark; };
    for (const auto &c : cases) {
        dark = c.dark;
        pln[2].engn_type[0] = c.engine;
        place(2, 0.0f, c.y, 0.0f, 0.0f, 100.0f, 0);
        traffic_plane_update(2);
        const flt_struct &f = flt[2];
        EXPECT_EQ(f.nav_lite + f.bea_lite + f.str_lite + f.lan_lite + f.tax_lite, 5 * c.on)
            << c.dark << " " << c.engine << " " << c.y;
    }
}

}  // namespace
