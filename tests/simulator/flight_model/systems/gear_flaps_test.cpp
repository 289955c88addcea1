// Brakes, high-lift devices, actuators and gear: touchdown automatics, rejected take-off,
// actuator rates and sounds, thrust points, automatic slats and the gear actuator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_SOUND_CHANNELS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "SHELL.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "shared_records.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace flight_model_gear_flaps_test {

namespace {

std::vector<std::pair<int, int>> keys;      // (kind, key) of each keyboard command
std::vector<int> played, stopped;
int power = 1;

class GearFlaps : public ::testing::Test {
protected:
    void SetUp() override
    {
        VEZEZU_set_constants();
        app_id = APP_VANTREL;
        kvtest::clear_shared_records();
        clk.prd = 0.05f, clk.elapsed_time = 0.0f;
        set.airspeed_mode = set.heading_mode = set.altitude_mode = set.ap_mode_4 = set.ap_mode_5 = 9;
        set.key_map[KEY_CMD_REVERSERS] = 'b', set.key_map[KEY_CMD_AP_OFF] = 'z';
        keys.clear(), played.clear(), stopped.clear();
        power = 1;
        fm_services = {};
        fm_services.handlekey = [](int kind, int key) { keys.push_back({kind, key}); };
        fm_services.play_sound = [](int c, int, float, float) { played.push_back(c); };
        fm_services.stop_sound = [](int c) { stopped.push_back(c); };
        fm_services.bus_has_power = [] { return power; };
        brakes_flaps_gear_reset();
    }
    void TearDown() override { fm_services = {}; }

    static void wheels(int any, int all)
    {
        flt[0].onground_any = any, flt[0].onground_all = all;
        brakes_flaps_gear(0);
    }
};

TEST_F(GearFlaps, AutobrakeFiresOnceWhenTheLastWheelTouchesAndReArmsOnABounce)
{
    pln[0].autofbrkEQ = 1;
    set.auto_brake_settings = 3;
    wheels(1, 1);                 // a flight that starts on the ground is not armed
    EXPECT_FLOAT_EQ(flt[0].parkbrake, 0.0f);
    wheels(0, 0);
    wheels(1, 0);                 // mains first: not yet
    EXPECT_FLOAT_EQ(flt[0].parkbrake, 0.0f);
    wheels(1, 1);
    EXPECT_FLOAT_EQ(flt[0].parkbrake, 0.8f);
    flt[0].parkbrake = 0.0f;      // the pilot takes over: it stays released
    wheels(1, 1);
    EXPECT_FLOAT_EQ(flt[0].parkbrake, 0.0f);
    wheels(0, 0);                 // a bounce re-arms it
    wheels(1, 1);
    EXPECT_FLOAT_EQ(flt[0].parkbrake, 0.8f);

    for (int level : {1, 2, 4}) {
        SetUp();
        pln[0].autofbrkEQ = 1, set.auto_brake_settings = level;
        wheels(0, 0), wheels(1, 1);
        EXPECT_FLOAT_EQ(flt[0].parkbrake, 0.2f + 0.2f * level) << level;
    }
}

TEST_F(GearFlaps, AutopilotDisconnectsWhenAllWheelsTouchEvenWithoutAutobrakes)
{
    set.altitude_mode = 15;
    wheels(0, 0);
    wheels(1, 0);
    EXPECT_TRUE(keys.empty());
    wheels(1, 1);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0], std::make_pair(2, static_cast<int>('z')));
    EXPECT_FLOAT_EQ(flt[0].parkbrake, 0.0f);  // no autobrakes fitted
    set.altitude_mode = 9;
    wheels(0, 0), wheels(1, 1);               // nothing engaged: no key
    EXPECT_EQ(keys.size(), 1u);
}

TEST_F(GearFlaps, TouchdownCommandsGoThroughTheShellsKeys)
{
    fm_services.handlekey = APPLICATION_handlekey;
    wnd.top_win = WIN_MAIN, net.typing_message = 0;
    pln[0].num_engines = 2, pln[0].rev_thrust_EQ = 1, pln[0].rev_on_touchdown = 1;
    pln[0].est_Vs_msc = 30.0f;
    flt[0].fail_stat[FAIL_REVERSER_FIRST + 1] = FAIL_MODE_FAILED;  // engine 1's reverser failed: it stays forward
    flt[0].ENGN_prop_mode[0] = flt[0].ENGN_prop_mode[1] = 1;
    flt[0].ENGN_thro_ref[0] = flt[0].ENGN_thro_ref[1] = 0.2f;
    flt[0].V_ind_kts = 100.0f;
    set.heading_mode = 11, set.ap_mode_5 = 20, set.backcourse_on = 1;
    wheels(0, 0);
    wheels(1, 1);
    EXPECT_EQ(flt[0].ENGN_prop_mode[0], 3);
    EXPECT_FLOAT_EQ(flt[0].ENGN_thro_ref[0], 0.01f);
    EXPECT_EQ(flt[0].ENGN_prop_mode[1], 1);
    EXPECT_EQ(set.heading_mode, 9);
    EXPECT_EQ(set.ap_mode_5, 9);
    EXPECT_EQ(set.backcourse_on, 0);
}

TEST_F(GearFlaps, RejectedTakeOffSetsTheBrakeOncePerThrottleChop)
{
    pln[0].num_engines = 2;
    set.auto_brake_settings = -1;
    flt[0].ENGN_thro_ref[0] = flt[0].ENGN_thro_ref[1] = 0.05f;
    wheels(1, 1);  // throttles already closed at the start: nothing
    EXPECT_FLOAT_EQ(flt[0].parkbrake, 0.0f);
    flt[0].ENGN_thro_ref[0] = flt[0].ENGN_thro_ref[1] = 0.5f;
    wheels(1, 1);
    flt[0].ENGN_thro_ref[1] = 0.05f;  // the lowest lever decides
    wheels(1, 1);
    EXPECT_FLOAT_EQ(flt[0].parkbrake, 1.0f);
    flt[0].parkbrake = 0.0f;
    for (int i = 0; i < 10; ++i) wheels(1, 1);
    EXPECT_FLOAT_EQ(flt[0].parkbrake, 0.0f);
    set.auto_brake_settings = 0;  // off: a chop does nothing
    flt[0].ENGN_thro_ref[1] = 0.5f, wheels(1, 1);
    flt[0].ENGN_thro_ref[1] = 0.05f, wheels(1, 1);
    EXPECT_FLOAT_EQ(flt[0].parkbrake, 0.0f);
}

TEST_F(GearFlaps, TouchdownReversersAndSpeedBrakesCompareKnotsWithKnots)
{
    pln[0].rev_on_touchdown = 1, pln[0].autosbrkEQ = 1;
    pln[0].est_Vs_msc = 30.0f;  // 58.3 kt: half is 29.2 kt
    struct row {
        float kts;
        size_t toggles;
    } rows[] = {{40.0f, 1}, {25.0f, 0}};
    for (const row &r : rows) {
        SetUp();
        pln[0].rev_on_touchdown = 1, pln[0].autosbrkEQ = 1, pln[0].est_Vs_msc = 30.0f;
        flt[0].sbrk_rqst = -0.5f;  // armed
        flt[0].V_ind_kts = r.kts;
        wheels(0, 0);
        wheels(1, 0);
        EXPECT_EQ(keys.size(), r.toggles) << r.kts;
        if (r.toggles) {
            EXPECT_EQ(keys[0], std::make_pair(0, static_cast<int>('b')));
        }
        EXPECT_FLOAT_EQ(flt[0].sbrk_rqst, 1.0f);
        wheels(1, 1);  // the rest of the wheels is no new touchdown
        EXPECT_EQ(keys.size(), r.toggles) << r.kts;
    }
}

TEST_F(GearFlaps, FlapsAndSlatsRunAtTheirRatesOnlyWithPowerAndSound)
{
    pln[0].flapEQ = pln[0].slatEQ = 1;
    pln[0].flap_deftime = 10.0f;
    flt[0].flap_rqst = 1.0f;
    power = 0;
    for (int i = 0; i < 20; ++i) wheels(1, 1);
    EXPECT_FLOAT_EQ(flt[0].flap_rat, 0.0f);
    EXPECT_FLOAT_EQ(flt[0].slat_rat, 0.0f);
    EXPECT_TRUE(played.empty());

    power = 1;
    for (int i = 0; i < 20; ++i) wheels(1, 1);  // one second
    EXPECT_NEAR(flt[0].flap_rat, 0.1f, 1e-5f);
    EXPECT_NEAR(flt[0].slat_rat, 0.4f, 1e-5f);
    EXPECT_EQ(played, std::vector<int>{SND_FLAPS});
    for (int i = 0; i < 200; ++i) wheels(1, 1);
    EXPECT_NEAR(flt[0].flap_rat, 1.0f, 1e-4f);
    EXPECT_NEAR(flt[0].slat_rat, 1.0f, 1e-4f);
    EXPECT_EQ(stopped, std::vector<int>{SND_FLAPS});

    // A piston engine's starter has its own loop while it turns on a live bus.
    pln[0].num_engines = 1, set.starter_duration[0] = 1.0f;
    wheels(1, 1);
    set.starter_duration[0] = 0.0f;
    wheels(1, 1);
    EXPECT_EQ(played, (std::vector<int>{SND_FLAPS, SND_ENGINE_START}));
    EXPECT_EQ(stopped, (std::vector<int>{SND_FLAPS, SND_ENGINE_START}));

    // Failed slats stay; the flaps alone move.
    flt[0].fail_stat[FAIL_SLATS] = FAIL_MODE_FAILED;
    flt[0].flap_rqst = 0.0f;
    for (int i = 0; i < 20; ++i) wheels(1, 1);
    EXPECT_NEAR(flt[0].flap_rat, 0.9f, 1e-4f);
    EXPECT_NEAR(flt[0].slat_rat, 1.0f, 1e-4f);

    // No travel time moves the flaps at once, without a NaN.
    pln[0].flap_deftime = 0.0f;
    wheels(1, 1);
    EXPECT_FLOAT_EQ(flt[0].flap_rat, 0.0f);
}

TEST_F(GearFlaps, RequestsFollowSweepGearAndVector)
{
    pln[0].autosweepEQ = pln[0].varsweepEQ = 1;
    flt[0].flap_rat = 1.0f, flt[0].swdi_rat = 0.3f;
    wheels(1, 1);
    EXPECT_FLOAT_EQ(flt[0].swdi_rqst, 0.0f);
    EXPECT_NEAR(flt[0].swdi_rat, 0.3f - 0.1f * 0.05f, 1e-6f);

    pln[0].autosweepEQ = 0;
    pln[0].flaps_with_gearEQ = 1, set.gear_handle_status = 1;
    flt[0].flap_rqst = 0.0f;
    wheels(1, 1);
    EXPECT_FLOAT_EQ(flt[0].flap_rqst, 1.0f);
    EXPECT_FLOAT_EQ(flt[0].slat_rqst, 0.0f);  // slats saw the request before the override

    pln[0].flaps_with_gearEQ = 0, pln[0].flaps_with_vecEQ = 1;
    pln[0].vect_min = 0.0f, pln[0].vect_max = 1.0f;
    flt[0].vect_add = flt[0].vect_rqst = 0.5f;
    wheels(1, 1);
    EXPECT_FLOAT_EQ(flt[0].flap_rqst, 0.25f);
    pln[0].vect_max = 0.0f;  // no vector range: the middle
    wheels(1, 1);
    EXPECT_FLOAT_EQ(flt[0].flap_rqst, 0.25f);
}

TEST_F(GearFlaps, ThrustPointsTiltWingTailWheelAndAutomaticSlats)
{
    pln[0].num_thrustpoints = 1;
    pln[0].Xarm[0] = 4.0f, pln[0].Yarm[0] = 1.0f, pln[0].Zarm[0] = -2.0f;
    pln[0].vectarmY = 0.5f, pln[0].vectarmZ = 1.0f;
    pln[0].vertcant_now[0] = 90.0f;
    pln[0].wing_tilt_ptch = 10.0f, pln[0].wing_tilt_roll = 4.0f;
    flt[0].FC_ptch = 0.5f, flt[0].FC_roll = -1.0f;
    wheels(1, 1);
    EXPECT_FLOAT_EQ(flt[0].POINT_XYZ[0][0], 4.0f);
    EXPECT_NEAR(flt[0].POINT_XYZ[0][1], 0.0f, 1e-5f);
    EXPECT_NEAR(flt[0].POINT_XYZ[0][2], -1.5f, 1e-5f);
    EXPECT_FLOAT_EQ(flt[0].wing_tilt_ptch, 5.0f);
    EXPECT_FLOAT_EQ(flt[0].wing_tilt_roll, -4.0f);

    // A tail-wheel aircraft pitching over on its mains eases its brakes.
    pln[0].is_taildragger = 1, pln[0].the_eqlbm = 10.0f;
    flt[0].parkbrake = 1.0f, flt[0].the = 4.0f, flt[0].Q = -2.0f;
    wheels(1, 0);
    EXPECT_FLOAT_EQ(flt[0].parkbrake, 0.9f);
    flt[0].Q = 1.0f;
    wheels(1, 0);
    EXPECT_FLOAT_EQ(flt[0].parkbrake, 0.9f);

    // Slats spring out when a wing element nears its stall, above a quarter of the stall speed.
    pln[0].slatEQ = pln[0].autoslatEQ = 1, pln[0].est_Vs_msc = 30.0f;
    pln[0].part_eq[8] = 1, pln[0].alpha_max[8] = 15.0f;
    flt[0].alpha_el[8][0][0] = 9.5f, flt[0].V_ind_kts = 80.0f;
    wheels(1, 1);
    EXPECT_FLOAT_EQ(flt[0].slat_rat, 0.0f);
    pln[0].dihednow[8] = 60.0f;  // a steep surface is no wing
    flt[0].alpha_el[8][0][0] = 12.0f;
    wheels(1, 1);
    EXPECT_FLOAT_EQ(flt[0].slat_rat, 0.0f);
    pln[0].dihednow[8] = 5.0f;
    wheels(1, 1);
    EXPECT_FLOAT_EQ(flt[0].slat_rat, 1.0f);
}

TEST_F(GearFlaps, GearCycleTakesBetweenTwoThirdsAndTwiceItsTimeAndFailedLegsStay)
{
    std::vector<float> kept_table(randrat, randrat + 10000);
    for (unsigned seed : {1u, 7u, 42u, 2024u}) {
        SetUp();
        kv_srand(seed);
        for (float &r : randrat) r = flt_rand(0.0f, 0.9999f);
        pln[0].gear_retract = 1;
        for (int k = 67; k <= 69; ++k) pln[0].part_eq[k] = 1, pln[0].gear_cyctim[k] = 10.0f;
        flt[0].fail_stat[FAIL_GEAR_FIRST + 1] = FAIL_MODE_FAILED;  // leg 68's actuator failed
        pln[0].gear_deploy[68] = 0.3f;
        float done[3] = {-1, -1, -1};
        for (int i = 1; i <= 30 * 60; ++i) {
            clk.prd = 1.0f / 60.0f, clk.elapsed_time = i / 60.0f;
            gear_deploy_step(0, 1);
            for (int k : {67, 69})
                if (done[k - 67] < 0 && pln[0].gear_deploy[k] >= 1.0f) done[k - 67] = clk.elapsed_time;
        }
        for (int k : {67, 69}) {
            EXPECT_GE(done[k - 67], 6.6f) << seed << " leg " << k;
            EXPECT_LE(done[k - 67], 20.1f) << seed << " leg " << k;
        }
        EXPECT_FLOAT_EQ(pln[0].gear_deploy[68], 0.3f);
        EXPECT_NE(done[0], done[2]) << "the legs run at their own rates";
    }
    // Fixed gear is left alone; no cycle time puts the leg there at once.
    pln[0].gear_retract = 0, pln[0].gear_deploy[67] = 0.5f;
    gear_deploy_step(0, 0);
    EXPECT_FLOAT_EQ(pln[0].gear_deploy[67], 0.5f);
    pln[0].gear_retract = 1, pln[0].gear_cyctim[67] = 0.0f;
    gear_deploy_step(0, 0);
    EXPECT_FLOAT_EQ(pln[0].gear_deploy[67], 0.0f);
    std::copy(kept_table.begin(), kept_table.end(), randrat);
}

}  // namespace

}  // namespace flight_model_gear_flaps_test
