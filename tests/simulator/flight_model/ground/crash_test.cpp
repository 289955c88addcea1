// Structural limits and their failures; crash detection, the damped stop, and the crash
// with reset: sound, the 4 s wait on the program clock, the notices in order, the
// motion-platform message and the new flight.
#include "systems_fixture.H"

#include <cstdio>
#include <cstring>

#include "IO_ENV.H"
#include "PLAT.H"
#include "SHELL.H"
#include "HL_CLOCK.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace flight_model_crash_test {

namespace {

class Crash : public SystemsWorld {
protected:
    void SetUp() override
    {
        SystemsWorld::SetUp();
        was_scripted = PLAT_is_scripted();
        PLAT_use_scripted_backend();
        PLAT_script_reset();  // no message waits: the wait below runs its whole time
        PLAT_script_pace(1);  // the wait moves the scripted clock by what it waits
        fm_services.plugin_event = [](int e, int a, int, int, int) {
            float t;
            std::memcpy(&t, &a, sizeof t);
            calls.log.push_back("event " + std::to_string(e) + " " + std::to_string(static_cast<int>(t)));
        };
        fm_services.UDP_send = [](const char *label, int index, const void *data, int len, int slot) {
            calls.log.push_back(std::string("udp ") + label + " " + std::to_string(index) + " " + std::to_string(slot));
            const unsigned char *b = static_cast<const unsigned char *>(data);
            calls.udp.assign(b, b + len);
        };
        std::memset(landuse, 0, sizeof landuse);
        touchdown(-1.0f);
    }
    void TearDown() override
    {
        PLAT_script_pace(0);
        if (!was_scripted) PLAT_use_system_backend();
        std::memset(landuse, 0, sizeof landuse);
        prg.is_corvelle = 0;
        SystemsWorld::TearDown();
    }
    // On the ground over land at the terrain's height, sinking at vy.
    static void touchdown(float vy)
    {
        flt_struct &f = flt[0];
        f.onground_any = 1;
        f.y_agl = 0.0f;
        f.vx = 30.0f, f.vy = vy, f.vz = -5.0f;
        f.y = env.local_y_cg = 100.0f;
        f.i = f.j = 10;
    }
    static bool crashed() { return std::count(calls.log.begin(), calls.log.end(), "event 2 100") > 0; }
    bool was_scripted = false;
};

TEST_F(Crash, SinkRateWaterDecksAndTerrain)
{
    struct row {
        float vy;
        int customer;
        bool water;
        int carrier;
        float below;  // metres under the terrain height
        bool crash;
    } rows[] = {
        {-14.0f, 0, false, 0, 0.0f, false}, {-16.0f, 0, false, 0, 0.0f, true},  // over land
        {-8.0f, 1, false, 0, 0.0f, true},   {-7.0f, 1, false, 0, 0.0f, false},  // the customer build
        {-5.0f, 0, false, 0, 0.5f, true},                                        // into the terrain
        {-5.0f, 0, true, 0, 0.5f, false},                                        // onto water
        {-16.0f, 0, true, 0, 0.0f, true},                                        // too fast even there
        {-5.0f, 0, true, 1, 0.5f, true},                                         // a deck over the water
        {-5.0f, 0, true, 1, 0.0f, false},
    };
    for (const row &r : rows) {
        fresh();
        prg.is_corvelle = r.customer;
        fm_services.plugin_event = [](int e, int, int, int, int) { calls.log.push_back("event " + std::to_string(e)); };
        std::memset(landuse, 0, sizeof landuse);
        if (r.water) landuse[10][11] = 14;
        touchdown(r.vy);
        env.over_carr = r.carrier;
        flt[0].y -= r.below;
        crash_check();
        const bool crash = std::count(calls.log.begin(), calls.log.end(), "event 2") > 0;
        EXPECT_EQ(crash, r.crash) << r.vy << " m/s, customer " << r.customer << ", water " << r.water << ", carrier "
                                  << r.carrier << ", " << r.below << " m under";
        // With reset off a crash stops the plane where it is.
        EXPECT_EQ(flt[0].vx == 0.0f && flt[0].vy == 0.0f && flt[0].vz == 0.0f, r.crash);
    }
}

TEST_F(Crash, NothingInTheFirstFiveSecondsOrFromTheNetworkOrInTheAir)
{
    set.warn_overgforce = 1;
    pln[0].Gpos = 3.8f;
    flt[0].g_nrml = 6.0f;
    touchdown(-30.0f);
    msc.init_time = 4.9f;
    structural_limits();
    crash_check();
    EXPECT_EQ(flt[0].over_g, 0);
    EXPECT_FALSE(crashed());
    msc.init_time = 100.0f;
    net.getting_loc[0] = 1;
    crash_check();
    EXPECT_FALSE(crashed());
    net.getting_loc[0] = 0;
    flt[0].onground_any = 0;
    crash_check();
    EXPECT_FALSE(crashed());
}

TEST_F(Crash, ResetOffDampsInPlace)
{
    touchdown(-20.0f);
    msc.crash_damp_timeout = 50.0f;
    fm_services.light_crash_fire = [](float x, float y, float z) {
        calls.log.push_back("fire " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)) +
                            " " + std::to_string(static_cast<int>(z)));
    };
    flt[0].x = 1200.0f, flt[0].z = -340.0f;
    const double t0 = PLAT_time_sec();
    crash_check();
    EXPECT_TRUE(crashed());
    EXPECT_EQ(std::count(calls.log.begin(), calls.log.end(), "fire 1200 100 -340"), 1);  // the wreck burns
    EXPECT_FLOAT_EQ(msc.crash_damp_timeout, 101.0f);
    EXPECT_EQ(flt[0].vx, 0.0f);
    EXPECT_EQ(flt[0].vy, 0.0f);
    EXPECT_EQ(flt[0].vz, 0.0f);
    EXPECT_EQ(PLAT_time_sec(), t0);
    EXPECT_EQ(std::count(calls.log.begin(), calls.log.end(), "init_flt 408 401"), 0);
    // A damping still running is not prolonged.
    clk.elapsed_time = 100.5f;
    crash_check();
    EXPECT_FLOAT_EQ(msc.crash_damp_timeout, 101.0f);
}

TEST_F(Crash, ResetOnWaitsNoticesEveryCauseInOrderAndStartsAgain)
{
    set.reset_on_crash = 1;
    prg.is_corvelle = 1;
    net.use_ip[11] = 1;
    flt[0].frame_ice = 0.1f;
    flt[0].ENGN_crbice[7] = 0.005f;
    flt[0].fail_stat[FAIL_VACUUM] = FAIL_MODE_FAILED;
    flt[0].over_g = flt[0].over_vne = flt[0].over_vfe = 1;
    touchdown(-20.0f);
    // The shell's pause without drawing, on the scripted clock.
    fm_services.wait_without_drawing = SIM_wait_without_drawing;
    const double t0 = PLAT_time_sec();
    crash_check();
    EXPECT_GE(PLAT_time_sec() - t0, 4.0);
    EXPECT_LT(PLAT_time_sec() - t0, 4.2);
    const std::vector<std::string> expected = {
        "event 2 100",
        "restart 0",
        "sound 32",
        "notice The aircraft was carrying ice at time of impact.",
        "notice The aircraft was carrying carb ice at time of impact.",
        "notice Your vacuum system had failed before impact.",
        "notice You busted the airframe G-limit.",
        "notice You busted the redline speed.",
        "notice You extended the flaps above Vfe_kts.",
        "udp CRVL 0 11",
        "init_flt 408 401",
        "restart 1",
    };
    EXPECT_EQ(calls.log, expected);
    ASSERT_EQ(calls.alerts.size(), 6u);
    EXPECT_EQ(calls.alerts[0], (std::vector<std::string>{"The aircraft was carrying ice at time of impact.",
                                                         "You have to keep out of the clouds between 0 and 32 deg F.",
                                                         "There is a thermometer in the upper-right hand corner of the "
                                                         "screen.",
                                                         ""}));
    EXPECT_EQ(calls.alerts[2][3],
              "Vantrel features realistic gyro spin-down effects, including gyro sluggishness and tumble.");
    EXPECT_EQ(calls.alerts[4][1], "(To avoid this occurrence again, you can fly more carefully or select the "
                                  "'Warnings' item in the 'Settings' menu).");
    for (int type : calls.alert_types) EXPECT_EQ(type, ALERT_NOTICE);
    int motion[3];
    ASSERT_EQ(calls.udp.size(), sizeof motion);
    std::memcpy(motion, calls.udp.data(), sizeof motion);
    EXPECT_EQ(motion[0], -990);
    EXPECT_EQ(motion[1], 0);
    EXPECT_EQ(motion[2], -999);
}

// A crash with no cause to name shows no notice, so the new flight follows at once (nothing
// waits for a click while the automatic pilot flies); the flight-model report says which test
// fired, with its figure.
TEST_F(Crash, PlainCrashGoesStraightOnAndTheReportNamesTheTest)
{
    struct row {
        float vy, below;
        const char *says;
    } rows[] = {
        {-20.0f, 0.0f, "sink rate -20.00 m/s beyond -15.00 m/s"},
        {-2.0f, 0.5f, "centre of gravity 0.50 m below the terrain"},
    };
    FILE *const kept = vantrel_out;
    for (const row &r : rows) {
        calls = systems_calls{};
        set.reset_on_crash = 1;
        vantrel_out = std::tmpfile();
        ASSERT_NE(vantrel_out, nullptr);
        touchdown(r.vy);
        flt[0].y -= r.below;
        crash_check();
        const std::vector<std::string> expected = {"event 2 100", "restart 0", "sound 32", "init_flt 408 401",
                                                   "restart 1"};
        EXPECT_EQ(calls.log, expected) << r.says;
        EXPECT_TRUE(calls.alerts.empty()) << r.says;
        std::rewind(vantrel_out);
        char line[300] = "";
        ASSERT_NE(std::fgets(line, sizeof line, vantrel_out), nullptr);
        EXPECT_NE(std::string(line).find(r.says), std::string::npos) << line;
        std::fclose(vantrel_out);
    }
    vantrel_out = kept;
}

TEST_F(Crash, CarbIceThresholdsAndNoMessageOutsideTheCustomerBuild)
{
    set.reset_on_crash = 1;
    net.use_ip[11] = 1;
    struct row {
        int engine;
        float ice;
        bool notice;
    } rows[] = {{0, 0.01f, false}, {0, 0.011f, true}, {6, 0.02f, true}, {7, 0.005f, true}, {7, 0.0f, false}};
    for (const row &r : rows) {
        calls = systems_calls{};
        std::memset(flt[0].ENGN_crbice, 0, sizeof flt[0].ENGN_crbice);
        flt[0].ENGN_crbice[r.engine] = r.ice;
        touchdown(-20.0f);
        crash_check();
        const bool carb = std::count(calls.log.begin(), calls.log.end(),
                                     "notice The aircraft was carrying carb ice at time of impact.") > 0;
        EXPECT_EQ(carb, r.notice) << r.engine << " " << r.ice;
        EXPECT_TRUE(calls.udp.empty());
        EXPECT_EQ(calls.log.back(), "restart 1");
    }
}

TEST_F(Crash, LimitsSetTheirFlagsAndFailTheAirframe)
{
    pln[0].Gpos = 3.8f, pln[0].Gneg = 1.5f;
    pln[0].Vne_kts = 150.0f, pln[0].Vle_kts = 120.0f, pln[0].Vfe_kts = 100.0f;
    flt[0].onground_any = 0;
    // With the options off anything goes.
    flt[0].g_nrml = 9.0f, flt[0].V_ind_kts = 300.0f, flt[0].flap_rqst = 1.0f;
    set.gear_handle_status = 1;
    structural_limits();
    EXPECT_EQ(flt[0].over_g + flt[0].over_vne + flt[0].over_vle + flt[0].over_vfe, 0);

    set.warn_overgforce = set.warn_overspeed = set.warn_overspeed_gear = set.warn_overspeed_flaps = 1;
    flt[0].g_nrml = -1.6f, flt[0].V_ind_kts = 166.0f;
    structural_limits();
    EXPECT_EQ(flt[0].over_g, 1);
    EXPECT_EQ(flt[0].over_vne, 0);  // not recorded after an over-G
    EXPECT_EQ(flt[0].over_vle, 1);
    EXPECT_EQ(flt[0].over_vfe, 1);
    EXPECT_TRUE(kind_failed(flt[0], FAIL_LEFT_FLAPS) || kind_failed(flt[0], FAIL_RIGHT_FLAPS));
    // While over_g stays set the failures are kept, whatever the time of flight.
    // The first two engines and the left wing of the first four pairs.
    const int wing = FAIL_PART_BASE + PART_WING0;
    const int broken[] = {FAIL_SEIZURE_FIRST, FAIL_SEIZURE_FIRST + 1, wing, wing + 2, wing + 4, wing + 6};
    for (int s : broken) flt[0].fail_stat[s] = FAIL_MODE_RANDOM;
    msc.init_time = 1.0f;
    structural_limits();
    for (int s : broken) EXPECT_EQ(flt[0].fail_stat[s], FAIL_MODE_FAILED) << s;
    EXPECT_EQ(flt[0].fail_stat[wing + 1], FAIL_MODE_RANDOM);

    // Overspeed alone fails the wings but not the engines.
    fresh();
    msc.init_time = 10.0f;
    set.warn_overspeed = 1;
    pln[0].Vne_kts = 150.0f;
    flt[0].V_ind_kts = 164.0f;
    structural_limits();
    EXPECT_EQ(flt[0].over_vne, 0);
    flt[0].V_ind_kts = 166.0f;
    structural_limits();
    EXPECT_EQ(flt[0].over_vne, 1);
    EXPECT_EQ(flt[0].fail_stat[wing], FAIL_MODE_FAILED);
    EXPECT_EQ(flt[0].fail_stat[FAIL_SEIZURE_FIRST], FAIL_MODE_RANDOM);
}

TEST_F(Crash, FlapOverspeedFailsLeftRightOrBoth)
{
    int left = 0, right = 0, both = 0;
    kv_srand(777);
    for (int seed = 1; seed <= 60; ++seed) {
        fresh();
        set.warn_overspeed_flaps = 1;
        pln[0].Vfe_kts = 100.0f;
        flt[0].V_ind_kts = 111.0f, flt[0].flap_rqst = 0.5f;
        structural_limits();
        ASSERT_EQ(flt[0].over_vfe, 1);
        const bool l = kind_failed(flt[0], FAIL_LEFT_FLAPS), r = kind_failed(flt[0], FAIL_RIGHT_FLAPS);
        ASSERT_TRUE(l || r) << seed;
        both += l && r, left += l && !r, right += r && !l;
    }
    EXPECT_GT(left, 5);
    EXPECT_GT(right, 5);
    EXPECT_GT(both, 5);
}

// The world the crash-reset cases fly over: a heliport on a tower next to the impact, a
// short grass strip, an airport with a long paved runway, and one across the sea.
class CrashReset : public Crash {
protected:
    void SetUp() override
    {
        Crash::SetUp();
        set.reset_on_crash = 1;
        dvc.sound_avail = 0;
        dvc.verbal_string[0] = 0;
        airport("32CN", 17, 34.05f, -118.25f, {{"H1", TEX_HELIPAD, 15.0f, 0.0f}});
        airport("L12", 1, 34.10f, -118.20f, {{"09", TEX_RWY_GRASS, 700.0f, 90.0f}, {"H1", TEX_HELIPAD, 20.0f, 0.0f}});
        airport("KLAX", 1, 33.94f, -118.40f, {{"xA", TEX_RWY_LINE, 3000.0f, 70.0f}, {"07L", TEX_RWY_LINE, 3300.0f, 70.0f}});
        airport("PHNL", 1, 21.32f, -157.92f, {{"08L", TEX_RWY_LINE, 3700.0f, 80.0f}});
        atm.set_wind_dir_true[0] = 250.0f;  // the wind from the west: runways face west
    }
    void TearDown() override
    {
        dvc.sound_avail = 0;
        Crash::TearDown();
    }
    struct strip {
        const char *num;
        int surf;
        float len, psi;
    };
    static void airport(const char *id, int type, float lat, float lon, std::vector<strip> runways)
    {
        vec_apt_struct a = zero_apt;
        copy_field(a.id, sizeof a.id, id);
        a.type = type;
        for (const strip &s : runways) {
            vec_rwy_struct r = zero_rwy;
            copy_field(r.numstr, sizeof r.numstr, s.num);
            r.surf_tex = s.surf, r.len = s.len, r.psi_true = s.psi, r.width = 30.0f;
            r.lat = lat, r.lon = lon + 0.001f * static_cast<float>(a.rwy.size());
            a.rwy.push_back(r);
        }
        vec_apt.push_back(a);
    }
    // An airliner (heavy, stalls at 60 m/s), a light aircraft, or a helicopter.
    static void aircraft(char kind)
    {
        pln_struct &a = pln[0];
        a.num_thrustpoints = 1;
        a.prop_type[0] = kind == 'h' ? 7 : 0;
        a.est_Vs_msc = kind == 'a' ? 60.0f : kind == 'l' ? 25.0f : 0.0f;
        a.m_max = kind == 'a' ? 80000.0f : kind == 'l' ? 1100.0f : 2500.0f;
    }
    std::string crash_at(float lat, float lon)
    {
        calls = systems_calls{};
        flt[0].lat = lat, flt[0].lon = lon;
        touchdown(-30.0f);
        crash_check();
        const int a = msc.loc_apt_wrl;
        if (a < 0 || a >= static_cast<int>(vec_apt.size())) return "none";
        return std::string(vec_apt[a].id) + " " + vec_apt[a].rwy[msc.lcl_rwy_ram].numstr;
    }
};

TEST_F(CrashReset, NewFlightOnTheNearestRunwayTheAircraftCanUse)
{
    struct row {
        char kind;
        float lat, lon;
        const char *where;  // the case
        const char *restart;
    } rows[] = {
        {'a', 34.05f, -118.25f, "an airliner beside a tower-top heliport", "KLAX 07L"},
        {'a', 34.10f, -118.20f, "an airliner on a grass strip with a pad", "KLAX 07L"},
        {'l', 34.10f, -118.20f, "a light aircraft on the grass strip", "L12 09"},
        {'l', 34.05f, -118.25f, "a light aircraft near only heliports", "L12 09"},
        {'h', 34.05f, -118.25f, "a helicopter takes the pad", "32CN H1"},
        {'a', 32.00f, -135.00f, "an airliner over the sea, nearer Los Angeles", "KLAX 07L"},
        {'a', 22.00f, -150.00f, "an airliner over the sea, nearer Honolulu", "PHNL 08L"},
    };
    for (const row &r : rows) {
        aircraft(r.kind);
        msc.loc_apt_wrl = 0;  // the nearest airport, as the sweep picks it
        EXPECT_EQ(crash_at(r.lat, r.lon), r.restart) << r.where;
        EXPECT_EQ(calls.log.back(), "restart 1") << r.where;
    }
    // Facing into the wind from the west: runway 09 flown backwards, from its 27 end.
    aircraft('l');
    crash_at(34.10f, -118.20f);
    EXPECT_EQ(msc.backwards, 1);
    EXPECT_STREQ(msc.apt_id_str, "L12");
}

TEST_F(CrashReset, WithoutSoundTheMessageLineTellsWhereTheNewFlightStarts)
{
    aircraft('a');
    crash_at(34.05f, -118.25f);
    const std::vector<std::string> silent = {"event 2 100", "restart 0", "sound 32", "init_flt 408 401", "restart 1"};
    EXPECT_EQ(calls.log, silent);
    EXPECT_STREQ(dvc.verbal_string, "The aircraft crashed. The new flight starts on runway 25R at KLAX.");
    EXPECT_GT(dvc.verbal_timeout, clk.elapsed_time + 6.0f);
    // With a sound device the crash is heard: the message line stays as it was.
    dvc.sound_avail = 1;
    dvc.verbal_string[0] = 0;
    crash_at(34.05f, -118.25f);
    EXPECT_STREQ(dvc.verbal_string, "");
    // No airport anywhere: the new flight starts as before, and nothing is claimed.
    dvc.sound_avail = 0;
    vec_apt.clear();
    msc.loc_apt_wrl = -1;
    EXPECT_EQ(crash_at(34.05f, -118.25f), "none");
    EXPECT_EQ(calls.log.back(), "restart 1");
    EXPECT_EQ(std::count(calls.log.begin(), calls.log.end(), "init_flt 408 401"), 1);
    EXPECT_STREQ(dvc.verbal_string, "");
}

// Diving into the ground is logged as no landing, while a touchdown is one: the sink rate the
// aircraft came down with decides, though the contact may have turned its fall round by the
// check, and a touchdown that ends below the terrain is no landing either.
TEST_F(CrashReset, TheLogbookCountsNoLandingForACrash)
{
    aircraft('a');
    set.reset_on_crash = 0;
    msc.log_index = 0;
    struct row {
        float falling, at_check;  // m/s: the frame before the touchdown, and as the check sees it
        float sinks;              // metres under the terrain a frame after the touchdown
        int landings;
    } rows[] = {
        {-2.0f, -2.0f, 0.0f, 1},
        {-30.0f, -30.0f, 0.0f, 0},
        {-20.0f, -8.0f, 0.0f, 0},  // the gear's springs took most of the fall in the touchdown frame
        {-14.0f, -5.0f, 0.0f, 1},
        {-5.0f, -5.0f, 0.5f, 0},   // settled into the terrain
    };
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.falling << " m/s, " << r.sinks << " m under");
        calls = systems_calls{};
        msc.log_numb_land[0] = 0;
        msc.totl_time += 100.0f;  // not a touch-and-go of the last one
        flt[0].onground_any = 0;
        flt[0].y_agl = 300.0f;  // down from well clear of the ground
        flt[0].vy = r.falling;
        update_systems();
        touchdown(r.at_check);
        update_systems();
        if (r.sinks > 0.0f) {
            flt[0].y -= r.sinks;
            update_systems();
        }
        EXPECT_EQ(msc.log_numb_land[0], r.landings);
        EXPECT_EQ(crashed(), r.landings == 0);
    }
}

}  // namespace

}  // namespace flight_model_crash_test
