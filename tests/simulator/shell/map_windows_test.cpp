// The map windows' rules without drawing: clicks in the map, zoom and pan, the placement
// message and the instructor's runway start, the approach profile's choices, the speed limit
// and the airport map's centring; the globe's click and easing, the 3-D window's camera.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_PLANET.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "SIM_MAPS.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "IO_ENV.H"

namespace {

std::vector<std::string> opened;

class MapRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        VEZEZU_set_constants();
        go_to_planet(0, 0);
        wnd.top_win = SIM_WIN_MAP;
        wnd.win_dx = 1000, wnd.win_dy = 700;
        mapv.map_bound_x1 = 15, mapv.map_bound_y1 = 15, mapv.map_bound_x2 = 881, mapv.map_bound_y2 = 633;
        ren.lox = -125000, ren.hix = 125000, ren.loz = -111000, ren.hiz = 111000;
        // The region's height fills the map box at zoom 1: 618 pixels for 222000 m, about 359 m a
        // pixel. The bounds set above must come first, since both scales derive from them.
        con.mtrtopix = (633.0f - 15.0f) / (ren.hiz - ren.loz);
        con.pixtomtr = 1.0f / con.mtrtopix;
        mapv.map_zoom = 1.0f;
        std::memset(&env, 0, sizeof env);
        std::memset(&net, 0, sizeof net);
        env.lat_sou = 44, env.lon_wes = -122;
        map_last_win = -999;
        map_follow = 0;
        vec_apt.clear();
        opened.clear();
        // Window requests go through this hook, so a click is recorded instead of opening
        // anything. TearDown must put VEZEZU_startwind back, because the hook is global and
        // outlives the fixture.
        map_startwind = [](int, const char *why) { opened.push_back(why); };
    }
    void TearDown() override
    {
        map_startwind = VEZEZU_startwind;
        vec_apt.clear();
        wnd.top_win = WIN_MAIN;
    }
    // Adds an airport with one 2000 m runway and returns its index in vec_apt, which holds until
    // the list is next cleared. Fields not set here are zero.
    static int add_airport(float lat, float lon, float psi = 90.0f)
    {
        vec_apt_struct a{};
        vec_rwy_struct r{};
        r.lat = lat, r.lon = lon, r.psi_true = psi, r.len = 2000.0f;
        C_to_C("09/27", r.numstr);
        a.rwy.push_back(r);
        vec_apt.push_back(a);
        return static_cast<int>(vec_apt.size()) - 1;
    }
    // The map origin's centre in local metres.
    static void centre(float *x, float *z)
    {
        *x = env.os_X_plan + (mapv.map_bound_x2 - mapv.map_bound_x1) * con.pixtomtr * 0.5f / mapv.map_zoom;
        *z = env.os_Z_plan - (mapv.map_bound_y2 - mapv.map_bound_y1) * con.pixtomtr * 0.5f / mapv.map_zoom;
    }
};

TEST_F(MapRules, AClickOnTheBorderCountsAndItsPointInvertsTheMap)
{
    const struct {
        float x, y;
        int in;
    } cases[] = {{15, 15, 1}, {881, 633, 1}, {15, 633, 1}, {448, 15, 1}, {14.9f, 300, 0}, {500, 633.1f, 0}};
    for (const auto &c : cases) EXPECT_EQ(map_click_inside(c.x, c.y), c.in) << c.x << " " << c.y;

    // The first argument is the command: 3 pans, 4 zooms in, 5 zooms out, and -999 asks for none
    // of them.
    map_view_control(-999, -999, -999, 1);
    float x, z;
    // The round trip is good to 1 m though a pixel covers about 359 m, so the screen coordinates
    // must stay fractional; rounding them to pixels would break this.
    map_click_point(map_coord_x(1234.0f), map_coord_y(-5678.0f), &x, &z);
    EXPECT_NEAR(x, 1234.0f, 1.0f);
    EXPECT_NEAR(z, -5678.0f, 1.0f);
    // Before a region is loaded the point is its middle, not a division by nothing.
    ren.lox = ren.hix = ren.loz = ren.hiz = 0;
    map_click_point(100, 100, &x, &z);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(z, 0.0f);
}

TEST_F(MapRules, ZoomStaysWithinItsRangeAndKeepsTheCentre)
{
    // One step multiplies the zoom by 1.5, so 9000 would become 13500 and is held at 10000.
    mapv.map_zoom = 9000.0f;
    map_view_control(4, -999, -999, 1);
    EXPECT_FLOAT_EQ(mapv.map_zoom, 10000.0f);

    mapv.map_zoom = 4.0f;
    // Keeping the centre means moving the origin. From zoom 4 to 6 half the map's height falls
    // from 27750 m to 18500 m, so the bottom edge goes from 2000 to -7250 while the centre stays
    // at -25750.
    env.os_X_plan = 1000, env.os_Z_plan = 2000;
    float cx, cz, nx, nz;
    centre(&cx, &cz);
    map_view_control(4, -999, -999, 1);
    EXPECT_FLOAT_EQ(mapv.map_zoom, 6.0f);
    centre(&nx, &nz);
    EXPECT_NEAR(nx, cx, 0.5f);
    EXPECT_NEAR(nz, cz, 0.5f);

    // 1.2 / 1.5 = 0.8 is below the least zoom, so it stops at 1, and the origin returns to the
    // region's corner.
    mapv.map_zoom = 1.2f;
    map_view_control(5, -999, -999, 1);
    EXPECT_FLOAT_EQ(mapv.map_zoom, 1.0f);
    EXPECT_FLOAT_EQ(mapv.map_os_x, ren.lox);
    EXPECT_FLOAT_EQ(mapv.map_os_z, ren.hiz);
    // Panning the whole region has no lasting effect.
    map_view_control(3, -999, -999, 1);
    EXPECT_FLOAT_EQ(mapv.map_os_x, ren.lox);
    EXPECT_FLOAT_EQ(mapv.map_scale, con.mtrtopix);
}

TEST_F(MapRules, PlacementTextIsFortyThreeCharactersAtFixedOffsets)
{
    // After a 15-character prefix come 28 digits. Longitude and latitude have 500 added and four
    // decimals kept, so -122.5 becomes 3775000; the heading takes three digits, and height and
    // speed share the last eleven. Negative heights and speeds become zeros, and values too large
    // for their digits become nines, so the length never changes.
    const struct {
        float lon, lat, psi, h, v;
        const char *text;
    } cases[] = {
        {-122.5f, 37.5f, 90, 1500, 60, "map placement  3775000537500009000150000060"},
        {-122.5f, 37.5f, 90, -50, -3, "map placement  3775000537500009000000000000"},
        {0, 0, 400, 5e6f, 2e5f, "map placement  5000000500000040099999999999"},
    };
    for (const auto &c : cases) {
        set.start_lon = c.lon, set.start_lat = c.lat, set.start_psi = c.psi, set.start_h_MSL = c.h,
        set.start_V_msc = c.v;
        // 43 characters and the terminating zero.
        char text[44];
        EXPECT_EQ(map_placement_text(text), 43);
        EXPECT_EQ(std::string(text), c.text);
    }
}

TEST_F(MapRules, RunwayStartPayloadIsFourLittleInts)
{
    char p[16];
    trai_payload(START_ON_FINAL_3NM, 7, 1, 1, p);
    // The first int is the start code, 402 = 0x192, low byte first. The comparison is by bytes, so
    // a change to that constant or to the field order shows up here.
    const unsigned char want[16] = {0x92, 0x01, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(std::memcmp(p, want, 16), 0);
}

TEST_F(MapRules, ApproachTakesTheRunwayEndNearestTheHeading)
{
    // The one runway serves both directions: 275 is nearer to 270 (90 + 180) than to 90, and 100
    // is nearer to 90. The return value is the runway's index, and h receives the heading of the
    // chosen end.
    const int a = add_airport(45.0f, -120.5f, 90.0f);
    float h = 0;
    EXPECT_EQ(approach_runway(a, 275.0f, &h), 0);
    EXPECT_FLOAT_EQ(h, 270.0f);
    EXPECT_EQ(profile_side(h), 1.0f);  // aim point at the left, the approach to its right
    EXPECT_EQ(approach_runway(a, 100.0f, &h), 0);
    EXPECT_FLOAT_EQ(h, 90.0f);
    EXPECT_EQ(profile_side(h), -1.0f);
    for (float edge : {180.0f, 360.0f}) EXPECT_EQ(profile_side(edge), 1.0f);
    EXPECT_EQ(profile_side(450.0f), -1.0f);  // psi_true 270 + 180
    // A taxiway is never the approach; an airport without runways has none.
    C_to_C("xxx", vec_apt[a].rwy[0].numstr);
    EXPECT_EQ(approach_runway(a, 100.0f, &h), -1);
    EXPECT_EQ(approach_runway(-1, 100.0f, &h), -1);
    EXPECT_EQ(approach_runway(99, 100.0f, &h), -1);

    // In the first five cases scale times step is 10; at 0.01 a step of 500 would give only 5.
    // Smaller scales, zero included, stay at the largest step, 5000.
    const struct {
        float scale;
        int step;
    } steps[] = {{0.01f, 1000}, {0.1f, 100}, {0.05f, 200}, {0.02f, 500}, {0.005f, 2000}, {0.001f, 5000}, {0, 5000}};
    for (const auto &s : steps) EXPECT_EQ(profile_height_step(s.scale), s.step) << s.scale;
}

TEST_F(MapRules, AClickPlacesOnlyAPlaneSlotInUse)
{
    // The choice is held between 0 and the last aircraft: with five, 7 becomes 4 and -2 becomes 0.
    // With no aircraft the slot is still 0, never negative.
    const struct {
        int aircraft, chosen, placed;
    } cases[] = {{1, 0, 0}, {1, 3, 0}, {5, 3, 3}, {5, 7, 4}, {0, 2, 0}, {5, -2, 0}};
    for (const auto &c : cases) {
        set.draw_aircrafts = c.aircraft, set.map_place_plane = c.chosen;
        EXPECT_EQ(map_place_slot(), c.placed) << c.aircraft << " " << c.chosen;
    }
}

TEST_F(MapRules, SpeedLimitIsTheOrbitInSpaceAndTheAirframeLow)
{
    // Low down the limit is 1.5 times Vne, here 450 kt, unless orbital speed is lower. At 500 km
    // it is the circular orbit speed, sqrt(mu / r), with r measured from the planet's centre.
    pln[0].Vne_kts = 300.0f;
    const float orbit0 = std::sqrt(con.planet_mu / con.planet_rad) * con.msctokts;
    EXPECT_NEAR(map_speed_limit_kts(0.0f), std::fmin(orbit0, 450.0f), 0.5f);
    const float h = 500000.0f;
    EXPECT_NEAR(map_speed_limit_kts(h), std::sqrt(con.planet_mu / (con.planet_rad + h)) * con.msctokts, 1.0f);
    EXPECT_GT(map_speed_limit_kts(h), 10000.0f);
}

TEST_F(MapRules, AirportMapCentresOnEachNewAirport)
{
    const int A = add_airport(45.0f, -120.5f), B = add_airport(44.6f, -121.2f);
    wnd.top_win = SIM_WIN_AIRPORT_MAP;
    // True if the view's middle is within 1 m of the airport's first runway position and the zoom
    // is 5, the value set on centring.
    auto centred_on = [&](int apt) {
        float x, y, z, cx, cz;
        xyz_with_latlonel(&x, &y, &z, vec_apt[apt].rwy[0].lat, vec_apt[apt].rwy[0].lon, 0.0);
        centre(&cx, &cz);
        return std::fabs(cx - x) < 1.0f && std::fabs(cz - z) < 1.0f && mapv.map_zoom == 5.0f;
    };
    // Coming back to A must centre again, so the view has to compare with the airport shown last,
    // not with those it has ever shown.
    for (int apt : {A, B, A}) {
        msc.plt_apt_wrl = apt;
        map_view_control(-999, -999, -999, 1);
        EXPECT_TRUE(centred_on(apt)) << apt;
        EXPECT_EQ(map_follow, 0);
        // Staying on it keeps the user's zoom.
        mapv.map_zoom = 2.0f;
        map_view_control(-999, -999, -999, 1);
        EXPECT_FLOAT_EQ(mapv.map_zoom, 2.0f);
    }
    // No airport to centre on: the view stays where it was.
    msc.plt_apt_wrl = 55;
    // Index 55 is past the two airports in the list, so it must be rejected before the list is
    // read.
    const float ox = env.os_X_plan;
    map_view_control(-999, -999, -999, 1);
    EXPECT_FLOAT_EQ(env.os_X_plan, ox);
    // The local map follows the plane when it opens.
    wnd.top_win = SIM_WIN_MAP;
    map_view_control(-999, -999, -999, 1);
    EXPECT_EQ(map_follow, 1);
}

TEST_F(MapRules, GlobeClickSelectsAnAirportWithinHalfTheRegion)
{
    // The offsets are degrees of latitude on either side of the limit, which depends on the
    // planet: 1.9 is too far on planet 0, while 3.8 still selects on planet 1.
    const struct {
        int planet;
        float off;
        bool selects;
    } cases[] = {{0, 1.7f, true}, {0, 1.9f, false}, {1, 3.8f, true}, {1, 4.0f, false}};
    for (const auto &c : cases) {
        go_to_planet(c.planet, 0);
        vec_apt.clear();
        add_airport(10.0f, 20.0f);
        opened.clear();
        // Starts at no airport, so the 0 expected below shows that the nearest one is recorded
        // even when the click is too far away to select it.
        msc.loc_apt_wrl = -1;
        globe_click(10.0f + c.off, 20.0f);
        // Stops the test here if nothing was recorded, since opened[0] would then read an empty
        // vector.
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], c.selects ? "select airport" : "planet region") << c.planet << " " << c.off;
        EXPECT_EQ(msc.loc_apt_wrl, 0);
    }
    // An airport without runways is never the nearest.
    go_to_planet(0, 0);
    vec_apt.clear();
    vec_apt.push_back(vec_apt_struct{});
    opened.clear();
    globe_click(0.0f, 0.0f);
    EXPECT_EQ(opened.back(), "planet region");
}

TEST_F(MapRules, GlobeClickElsewhereStartsOverTheSpot)
{
    pln[0].est_Vs_msc = 30.0f;
    // The start is a fixed offset from the new region's south-west corner, not the clicked point:
    // 45 + 1 = 46 and -102 + 1.5 = -100.5.
    globe_click(45.6f, -100.2f);
    EXPECT_EQ(env.lat_sou, 45);
    EXPECT_EQ(env.lon_wes, -102);
    EXPECT_FLOAT_EQ(set.start_lat, 46.0f);
    EXPECT_FLOAT_EQ(set.start_lon, -100.5f);
    EXPECT_NEAR(set.start_h_MSL, 9144.0f, 0.1f);
    // Four times the stall estimate, 4 * 30 = 120 m/s, scaled by the root of 1.225 over the
    // sea-level density, so thinner air gives a faster start.
    EXPECT_NEAR(set.start_V_msc, 120.0f * std::sqrt(1.225f / con.sl_r_met), 1e-3f);
}

TEST_F(MapRules, GlobeTurnsTheShortWayAcrossTheDateLine)
{
    clk.prd = 0.05f;
    // The first call picks a random attitude, so it has to be used up before globe_psi is set, or
    // it would overwrite the value.
    globe_ease();  // the random start
    globe_psi = 170.0f;
    globe_the = 0.0f;
    ren.circ_psi_rad = -170.0f * 0.017453292f;
    ren.circ_the_rad = 0.0f;
    globe_ease();
    // The short way from 170 to -170 is +20 degrees, and a 0.05 s frame covers a fifth of it: 170
    // + 4 = 174. The long way round would have gone down instead.
    EXPECT_NEAR(globe_psi, 174.0f, 0.01f);
    for (int k = 0; k < 20; ++k) globe_ease();
    EXPECT_LT(globe_psi, -170.0f + 5.0f);
    EXPECT_LT(globe_psi, 0.0f);
}

TEST_F(MapRules, TerrainCameraLooksAtTheMiddleBeyondZoomOne)
{
    flt[0].x = 50000, flt[0].y = 3000, flt[0].z = 40000;
    regn_xyz[0][0][1] = 100.0f;
    float at[3], d;
    // Beyond zoom 1 the plane's position is ignored. The target is the region's middle, 4000 m
    // above the 100 m terrain height set above.
    terrain_3d_look_at(1.5f, at, &d);
    EXPECT_FLOAT_EQ(at[0], 0.0f);
    EXPECT_FLOAT_EQ(at[1], 4100.0f);
    EXPECT_FLOAT_EQ(at[2], 0.0f);
    EXPECT_FLOAT_EQ(d, 1.125f * (ren.hiz - ren.loz));
    // At zoom 0 the camera looks at the plane from no distance at all.
    terrain_3d_look_at(0.0f, at, &d);
    EXPECT_FLOAT_EQ(at[0], 50000.0f);
    EXPECT_FLOAT_EQ(d, 0.0f);
}

TEST_F(MapRules, NoNewRandomViewWithinTenSecondsOfAViewKey)
{
    // The key was pressed at 100 s: at 109 s the view must stay as it is, at 111 s a new one may
    // be drawn.
    clk.prd = 0.02f;
    clk.puff01 = 1;
    view_key_time = 100.0f;
    ren.circ_the_rad = 0.3f, ren.circ_psi_rad = 1.0f;
    map3d_zoom = 1.4f;
    clk.elapsed_time = 109.0f;
    map3d_step();
    EXPECT_FLOAT_EQ(ren.circ_the_rad, 0.3f);
    EXPECT_FLOAT_EQ(map3d_zoom, 1.4f);
    clk.elapsed_time = 111.0f;
    // A fixed seed makes the random view the same on each run.
    kv_srand(7);
    map3d_step();
    EXPECT_FLOAT_EQ(map3d_zoom, 1.0f);
    // The degree factors are rounded down here and up in the next check, so an angle exactly at 5
    // or 30 degrees still passes.
    EXPECT_GE(ren.circ_the_rad, 5.0f * 0.0174532f);
    EXPECT_LE(ren.circ_the_rad, 30.0f * 0.0174533f);
    EXPECT_NE(ren.circ_psi_rad, 1.0f);
    // clk is global and SetUp does not reset it, so the flag is cleared for the tests that follow.
    clk.puff01 = 0;
}

}  // namespace
