// Flight set-up: where and how a new flight starts, and the state every start resets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "FLIGHT_MODEL.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_PLANET.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "IN_LINE.H"
#include "PILOT_IO.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "io_temp_dir.H"
#include "runway_fixture.H"
#include "HL_GRAPH.H"
#include "HL_TYPES_SET.H"
#include "shared_records.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace flight_setup_test {

namespace {

const float deg = static_cast<float>(M_PI / 180.0);

class FlightSetup : public ::testing::Test {
protected:
    alert_recorder alerts;

    void SetUp() override
    {
        kvtest::clear_shared_records();
        VEZEZU_set_constants();
        go_to_planet(0, 0);
        prg.planet = 0;
        wnd.top_win = SIM_WIN_CREDITS;  // a window is up: the view change redraws no background
        prg.is_corvelle = dvc.eq_cirrusII_app = 0;
        env.lat_sou = 33;  // the frame's origin: 34 N, 117.5 W
        env.lon_wes = -119;
        shift_scenery(1);
        pln[0].est_Vs_msc = 30.0f;
        pln[0].h_eqlbm = 1.5f;
        pln[0].the_eqlbm = 2.0f;
        pln[0].m_max = 1000.0f;
        pln[0].num_engines = 1;
        vec_apt.clear();
        // Two airports: runways and start locations to choose among.
        vec_apt_struct a{};
        std::strcpy(a.id, "TST1");
        a.h = 300.0f;
        a.rwy.push_back(test_runway("09", 34.0f, -117.5f, 90.0f, 2000.0f));
        a.rwy.push_back(test_runway("xA", 34.0f, -117.5f, 0.0f, 500.0f));
        a.sta.push_back(vec_sta_struct{34.01f, -117.5f, 123.0f, "Ramp"});
        vec_apt.push_back(a);
        a.rwy.push_back(test_runway("18", 34.2f, -117.4f, 180.0f, 1500.0f));
        a.sta.push_back(vec_sta_struct{34.2f, -117.4f, 10.0f, "Ramp 2"});
        std::strcpy(a.id, "TST2");
        vec_apt.push_back(a);
        msc.loc_apt_wrl = 0;
        msc.lcl_rwy_ram = 0;
        msc.backwards = 0;
    }
    void TearDown() override { vec_apt.clear(); }

    // The local point of the runway centre of airport 0 at its elevation plus h_eqlbm.
    static void centre(float *x, float *y, float *z)
    {
        xyz_with_latlonel(x, y, z, 34.0, -117.5, 300.0 + 1.5);
    }
};

TEST_F(FlightSetup, SelectionIsClampedByTheListTheStartUses)
{
    const struct {
        int apt, item, where, apt_after, item_after;
    } rows[] = {
        {-1, 0, START_ON_RUNWAY, 0, 0}, {7, 0, START_ON_RUNWAY, 1, 0}, {1, 9, START_ON_RUNWAY, 1, 2},
        {1, 9, START_AT_RAMP, 1, 1},    {0, 9, START_AT_RAMP, 0, 0},   {1, -3, START_ON_FINAL_3NM, 1, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(&r - rows);
        msc.loc_apt_wrl = r.apt;
        msc.lcl_rwy_ram = r.item;
        init_flt(START_AT_AIRPORT, r.where);
        EXPECT_EQ(msc.loc_apt_wrl, r.apt_after);
        EXPECT_EQ(msc.lcl_rwy_ram, r.item_after);
    }
    EXPECT_TRUE(alerts.seen.empty());
}

TEST_F(FlightSetup, RunwayStartsAtTheThresholdEitherWay)
{
    float cx, cy, cz;
    centre(&cx, &cy, &cz);
    for (int backwards : {0, 1}) {
        SCOPED_TRACE(backwards);
        msc.backwards = backwards;
        init_flt(START_AT_AIRPORT, START_ON_RUNWAY);
        const flt_struct &f = flt[0];
        EXPECT_NEAR(f.psi, backwards ? 270.0f : 90.0f, 1e-3);
        // 990 m back from the centre along the heading flown.
        EXPECT_NEAR(f.x, cx + (backwards ? 990.0f : -990.0f), 0.5f);
        EXPECT_NEAR(f.z, cz, 0.5f);
        EXPECT_NEAR(f.the, 2.0f, 1e-5);
        EXPECT_FLOAT_EQ(f.V_msc, 0.0f);
        EXPECT_FLOAT_EQ(f.parkbrake, 1.0f);
        // The winch stands 2,000 m down the runway.
        EXPECT_FLOAT_EQ(set.winch_cable_len, 2000.0f);
        EXPECT_NEAR(set.winch_x - f.x, backwards ? -2000.0f : 2000.0f, 0.5f);
        EXPECT_EQ(env.over_obs, 1);
    }
}

// The parts' angles come from loading the aircraft, and a frame renews only the wings' and
// bodies': the start's clear of the flight keeps them, so a propeller's (part 0) are not zero.
TEST_F(FlightSetup, TheStartKeepsThePartsAnglesTheAircraftWasLoadedWith)
{
    flt_struct &f = flt[0];
    for (int part : {0, 7, 8, 44}) {
        f.sin_act_dihed[part] = 0.1f, f.cos_act_dihed[part] = 0.99f;
        f.sin_act_sweep[part] = 0.2f, f.cos_act_sweep[part] = 0.98f;
    }
    init_flt(START_AT_AIRPORT, START_ON_RUNWAY);
    for (int part : {0, 7, 8, 44}) {
        EXPECT_FLOAT_EQ(f.sin_act_dihed[part], 0.1f) << part;
        EXPECT_FLOAT_EQ(f.cos_act_dihed[part], 0.99f) << part;
        EXPECT_FLOAT_EQ(f.sin_act_sweep[part], 0.2f) << part;
        EXPECT_FLOAT_EQ(f.cos_act_sweep[part], 0.98f) << part;
    }
}

TEST_F(FlightSetup, RampAndRunwayRestOnTheAirportNotTheTerrain)
{
    const struct {
        int where;
        float airport_h, expect_y_above_terrain;
    } rows[] = {
        {400, 300.0f, 301.5f}, {401, 300.0f, 301.5f},  // terrain (flat, sea level) lower: airport elevation
        // Below sea level: the tile loader levels the ground under the runway at the airport.
        {400, -50.0f, -48.5f}, {401, -50.0f, -48.5f},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(&r - rows);
        vec_apt[0].h = r.airport_h;
        init_flt(START_AT_AIRPORT, r.where);
        // Height above the sea-level surface under the aircraft.
        float lat, lon, el;
        latlonel_with_xyz(&lat, &lon, &el, flt[0].x, flt[0].y, flt[0].z);
        EXPECT_NEAR(el, r.expect_y_above_terrain, 0.2f);  // the flat stand-in terrain lies a little off the sphere
        EXPECT_NEAR(flt[0].h, el, 1e-3);
        if (r.where == START_AT_RAMP) {
            EXPECT_NEAR(flt[0].psi, 123.0f, 1e-3);
        }
    }
}

TEST_F(FlightSetup, FinalsByGlideAngleAndPlanet)
{
    // On the glide path that meets the runway 1,000 ft past its threshold (as a glide slope
    // does), its height above sea level the path's, not the flat frame's; in the landing
    // configuration, gear down. (This bare aircraft has no wings to trim: it keeps the first
    // speed.)
    pln[0].gear_retract = 1;
    const struct {
        int where, engines;
        float nm, angle;
    } rows[] = {{402, 1, 3.0f, 3.0f}, {403, 1, 10.0f, 3.0f}, {402, 0, 3.0f, 6.0f}};
    for (const auto &r : rows) {
        SCOPED_TRACE(&r - rows);
        pln[0].num_engines = r.engines;
        init_flt(START_AT_AIRPORT, r.where);
        float cx, cy, cz;
        centre(&cx, &cy, &cz);
        const float D = r.nm * con.nmtomtrs;
        float lat, lon, el;
        latlonel_with_xyz(&lat, &lon, &el, flt[0].x, flt[0].y, flt[0].z);
        EXPECT_NEAR(el, 300.0f + (D + 305.0f) * std::tan(r.angle * deg), 0.05f);
        EXPECT_NEAR(std::hypot(flt[0].x - (cx - 990.0f), flt[0].z - cz), D, 5.0f);
        EXPECT_NEAR(flt[0].z, cz, 0.5f);
        EXPECT_LT(flt[0].x, cx - 990.0f);
        EXPECT_NEAR(flt[0].psi, 90.0f, 1e-3);
        EXPECT_NEAR(flt[0].V_msc, 45.0f, 1e-3);  // 1.5 x the stall speed at sea level on Earth
        EXPECT_FLOAT_EQ(flt[0].the, 0.0f);
        EXPECT_EQ(set.gear_handle_status, 1);
        EXPECT_FLOAT_EQ(pln[0].gear_deploy[70], 1.0f);
        EXPECT_FLOAT_EQ(flt[0].flap_rat, 0.5f);
        EXPECT_FLOAT_EQ(flt[0].parkbrake, 0.0f);
    }
    // On the ramp the gear is down.
    init_flt(START_AT_AIRPORT, START_AT_RAMP);
    EXPECT_EQ(set.gear_handle_status, 1);
    EXPECT_FLOAT_EQ(pln[0].gear_deploy[70], 1.0f);

    // Mars: thinner air asks more speed, weaker gravity less.
    go_to_planet(1, 0);
    env.lat_sou = 31;  // the frame's origin on Mars: 33.5 N, 116.5 W
    env.lon_wes = -120;
    init_flt(START_AT_AIRPORT, START_ON_FINAL_3NM);
    const float g_earth = 3.986012e14f / (6378145.0f * 6378145.0f);
    const float g_mars = 4.2845e13f / (3396200.0f * 3396200.0f);
    EXPECT_NEAR(flt[0].V_msc, 45.0f * std::sqrt(1.225f / 0.01505f) * std::sqrt(g_mars / g_earth), 0.05f);
    go_to_planet(0, 0);
}

TEST_F(FlightSetup, TheAltitudeAndSpeedWindowsStartWhereTheAircraftFlies)
{
    // On their knobs' grids: engaged at once, a hold keeps the height the aircraft is at and the
    // auto-throttle its speed (both windows read 0 before, and a hold dived for the ground).
    pln[0].asi_kts = 1;
    for (int where : {START_ON_RUNWAY, START_ON_FINAL_10NM}) {
        SCOPED_TRACE(where);
        set.altitude = set.current_altitude = set.airspeed = -1.0f;
        init_flt(START_AT_AIRPORT, where);
        const float ft = flt[0].h * con.mtrstoft;
        EXPECT_EQ(std::fmod(set.altitude, 100.0f), 0.0f);
        EXPECT_NEAR(set.altitude, ft, 50.0f);
        EXPECT_EQ(set.current_altitude, set.altitude);
        const float indicated = flt[0].V_msc * std::sqrt(density_at_altitude(0, flt[0].h) / 1.225f) * con.msctokts;
        EXPECT_EQ(std::fmod(set.airspeed, 5.0f), 0.0f);
        EXPECT_NEAR(set.airspeed, indicated, 2.5f);
        if (where == START_ON_RUNWAY) {
            EXPECT_EQ(set.airspeed, 0.0f);  // at rest
        }
    }
}

TEST_F(FlightSetup, CodesThatNameNoStartResetInPlace)
{
    flt[0].x = 1234.0f;
    flt[0].y = 5000.0f;
    flt[0].z = -321.0f;
    flt[0].psi = 370.0f;
    flt[0].V_msc = 80.0f;
    flt[0].Prad = 2.0f;
    flt[0].m_fuel[1] = 55.0f;
    for (int how : {int{CMD_NO_APPROACH}, 12345}) {
        init_flt(how, 0);
        EXPECT_FLOAT_EQ(flt[0].x, 1234.0f);
        EXPECT_NEAR(flt[0].y, 5000.0f, 1e-3);
        EXPECT_FLOAT_EQ(flt[0].z, -321.0f);
        EXPECT_NEAR(flt[0].psi, 10.0f, 1e-4);
        EXPECT_FLOAT_EQ(flt[0].m_fuel[1], 55.0f);
        EXPECT_FLOAT_EQ(flt[0].Prad, 0.0f);
        EXPECT_FLOAT_EQ(flt[0].fail_tm_v[FAIL_PART_LAST], 100.0f);
        EXPECT_NEAR(pythag(flt[0].vx, flt[0].vz), 80.0f, 0.01f);  // moving along the heading
    }
    EXPECT_TRUE(alerts.seen.empty());
}

TEST_F(FlightSetup, AnAirportWithNothingToStartOnResetsInPlaceWithOneNotice)
{
    const struct {
        int apt_count, where;
        bool clear_runways, clear_starts;
    } rows[] = {{0, START_ON_RUNWAY, false, false},
                {1, START_ON_RUNWAY, true, false},
                {1, START_AT_RAMP, false, true},
                {1, START_ON_FINAL_10NM, true, false}};
    for (const auto &r : rows) {
        SCOPED_TRACE(&r - rows);
        SetUp();
        vec_apt.resize(static_cast<std::size_t>(r.apt_count));
        if (r.clear_runways) vec_apt[0].rwy.clear();
        if (r.clear_starts) vec_apt[0].sta.clear();
        alerts.seen.clear();
        flt[0].x = 77.0f;
        flt[0].y = 900.0f;
        init_flt(START_AT_AIRPORT, r.where);
        EXPECT_EQ(alerts.seen.size(), 1u);
        EXPECT_FLOAT_EQ(flt[0].x, 77.0f);
        EXPECT_FLOAT_EQ(flt[0].fail_tm_v[FAIL_VACUUM], 100.0f);
    }
}

TEST_F(FlightSetup, TheStartingViewFollowsTheWeight)
{
    const struct {
        float m_max_kg;
        int view;
    } rows[] = {{40.0f, CMD_VIEW_RUNWAY}, {46.0f, CMD_VIEW_FORWARD}, {1000.0f, CMD_VIEW_FORWARD}};
    for (const auto &r : rows) {
        pln[0].m_max = r.m_max_kg;
        init_flt(START_AT_AIRPORT, START_ON_RUNWAY);
        EXPECT_EQ(ren.view_type, r.view) << r.m_max_kg;
        EXPECT_EQ(ren.view_is_external, r.view == CMD_VIEW_RUNWAY);
    }
    // The runway view looks from the runway end nearest to the aircraft.
    pln[0].m_max = 40.0f;
    init_flt(START_AT_AIRPORT, START_ON_RUNWAY);
    float cx, cy, cz;
    centre(&cx, &cy, &cz);
    EXPECT_NEAR(ren.view_xyz[0], cx - 995.0f, 1.0f);
}

TEST_F(FlightSetup, SituationAndMovieStarts)
{
    set.start_lat = 34.5f;
    set.start_lon = -117.0f;
    set.start_h_MSL = 3000.0f;
    set.start_psi = 200.0f;
    set.start_V_msc = 60.0f;
    set.start_flap_rat = 0.25f;
    set.start_ENGN_thro_ref[0] = 0.6f;
    set.start_tacrad[0] = 150.0f;
    set.start_fail_stat[FAIL_TIRE_FIRST + 3] = FAIL_MODE_FAILED;
    set.start_m_fuel[2] = 12.0f;
    replay_ring[5].latlonrefcode = 99;

    flt[0].x = 10.0f;
    init_flt(CMD_OPEN_MOVIE, 0);  // a movie: position kept, ring kept
    EXPECT_NEAR(flt[0].x, 10.0f, 1e-3);
    EXPECT_EQ(replay_ring[5].latlonrefcode, 99);
    EXPECT_FLOAT_EQ(flt[0].flap_rat, 0.25f);
    EXPECT_FLOAT_EQ(flt[0].ENGN_thro_ref[0], 0.6f);
    EXPECT_FLOAT_EQ(flt[0].POINT_tacrad[0], 150.0f);
    EXPECT_EQ(flt[0].fail_stat[FAIL_TIRE_FIRST + 3], FAIL_MODE_FAILED);
    EXPECT_FLOAT_EQ(flt[0].m_fuel[2], 12.0f);

    init_flt(CMD_OPEN_SITUATION, 0);  // a situation: the start block's position, ring emptied
    EXPECT_NEAR(flt[0].lat, 34.5f, 1e-4);
    EXPECT_NEAR(flt[0].lon, -117.0f, 1e-4);
    EXPECT_NEAR(flt[0].h, 3000.0f, 0.1f);
    EXPECT_NEAR(flt[0].psi, 200.0f, 1e-3);
    EXPECT_EQ(replay_ring[5].latlonrefcode, 0);
    EXPECT_FLOAT_EQ(flt[0].flap_rat, 0.25f);

    init_flt(START_AT_POSITION, 0);  // a position start takes no situation block
    EXPECT_FLOAT_EQ(flt[0].flap_rat, 0.0f);
    EXPECT_NEAR(flt[0].V_msc, 60.0f, 1e-4);
}

TEST_F(FlightSetup, EnginesRunningOrCold)
{
    pln[0].has_mixture = 1;
    pln[0].RSC_idlespeed_ENGN = 60.0f;
    pln[0].RSC_redline_ENGN = 260.0f;
    pln[0].RSC_idlespeed_PROP = 50.0f;
    pln[0].RSC_redline_PROP = 250.0f;
    pln[0].min_pitch[0] = 10.0f;
    pln[0].max_pitch[0] = 30.0f;
    pln[0].prop_clutch_EQ[7] = 1;
    pln[0].has_clutchswitch = 1;
    pln[0].engn_type[1] = ENGN_TYPE_JET_HIGH_BYPASS;
    set.generator_EQ = 1;
    const struct {
        int startup_running, where;
        int running;
        float throttle;
    } rows[] = {{0, 401, 0, 0.0f}, {1, 401, 1, 0.0f}, {0, 402, 1, 0.75f}};
    for (const auto &r : rows) {
        SCOPED_TRACE(&r - rows);
        set.startup_running = r.startup_running;
        init_flt(START_AT_AIRPORT, r.where);
        const flt_struct &f = flt[0];
        EXPECT_EQ(f.ENGN_ignition[0], r.running ? 3 : 0);
        EXPECT_EQ(f.ENGN_burning_fuel[0], r.running);
        EXPECT_FLOAT_EQ(f.ENGN_mixt[0], r.running ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(f.ENGN_thro_ref[0], r.throttle);
        const float root = std::sqrt(r.throttle);
        EXPECT_NEAR(f.ENGN_tacrad[0], r.running * (60.0f + 200.0f * root), 1e-3);
        EXPECT_NEAR(f.POINT_tacrad[0], r.running * (50.0f + 200.0f * root), 1e-3);
        EXPECT_FLOAT_EQ(f.ENGN_N1_[1], r.running * 20.0f);
        EXPECT_FLOAT_EQ(f.POINT_pitch_deg[0], r.where == START_ON_FINAL_3NM ? 20.0f : 10.0f);
        EXPECT_EQ(set.generators_on[0], r.running);
        EXPECT_EQ(set.inverter_on[0], 1);  // no switch fitted: always on
        EXPECT_EQ(set.clutch_engage, r.running);  // slot 7's clutch stands
        EXPECT_EQ(set.transponder_mode, r.running ? 2 : 0);
        EXPECT_EQ(set.HUD_on, r.running);
        EXPECT_EQ(nav.gyro_spin[1], r.running);
        EXPECT_EQ(set.autopilot_mode, 2);
        EXPECT_EQ(set.heading_mode, 9);
    }
    // Linked propellers: a propeller without a gear ratio stands still.
    set.startup_running = 1;
    pln[0].props_linked = 1;
    pln[0].prop_gear_rat[0] = 2.0f;
    pln[0].prop_gear_rat[1] = 1.0f;
    init_flt(START_AT_AIRPORT, START_ON_RUNWAY);
    EXPECT_FLOAT_EQ(flt[0].POINT_tacrad[1], 500.0f);
    EXPECT_FLOAT_EQ(flt[0].POINT_tacrad[2], 0.0f);
    EXPECT_FLOAT_EQ(flt[0].ENGN_tacrad[2], 260.0f);
    pln[0].prop_type[1] = 6;  // a lift fan
    init_flt(START_AT_AIRPORT, START_ON_RUNWAY);
    EXPECT_FLOAT_EQ(flt[0].POINT_tacrad[1], 0.0f);
}

TEST_F(FlightSetup, LocalTimeAndAirTrafficControlOfTheNewFlight)
{
    msc.zulu_time = 9000.0f;
    const struct {
        float lon;
        float local;
    } rows[] = {{-117.5f, 66600.0f}, {-117.0f, 66600.0f}, {-112.4f, 70200.0f}};
    for (const auto &r : rows) {
        vec_apt[0].rwy[0].lon = r.lon;
        init_flt(START_AT_AIRPORT, START_ON_RUNWAY);
        EXPECT_NEAR(msc.locl_time, r.local, 1e-2) << r.lon;
    }
    const struct {
        const char *name, *type;
    } names[] = {{"Cessna 172.acf", "Cessna"}, {"Jet.acf", "Jet"}, {"ab", "ab"}};
    for (const auto &n : names) {
        std::strcpy(pln[0].name, n.name);
        atc_plan_filed = atc_plan_active = atc_req_active = atc_window_on = 1;
        init_flt(START_AT_AIRPORT, START_ON_RUNWAY);
        EXPECT_STREQ(atc_acf_type, n.type);
        EXPECT_STREQ(atc_fp_depart, "KMMM");
        EXPECT_STREQ(atc_fp_dest, "KMMM");
        EXPECT_EQ(atc_fp_ifr, 1);
        EXPECT_EQ(atc_pilot_male, 1);
        EXPECT_EQ(atc_plan_filed + atc_plan_active + atc_req_active + atc_window_on, 0);
    }
    EXPECT_STREQ(nav.fms_idstr[99], "     ");
}

}  // namespace

}  // namespace flight_setup_test
