// Engine and propeller governors: the lever logic (reversers, idle, afterburner) and the
// governors (engine speed, propeller modes and pitch, quadrant failure, differential collective).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "ENGINES.H"
#include "FLIGHT_MODEL.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "HL_CLOCK.H"
#include "shared_records.H"

namespace {

class Governors : public ::testing::Test {
protected:
    void SetUp() override
    {
        VEZEZU_set_constants();
        app_id = APP_VANTREL;
        kvtest::clear_shared_records();
        clk.prd = 0.05f, clk.elapsed_time = 100.0f;
        set.airspeed_mode = 9;
        con.lcl_a = 340.0f;
        fm_services = {};
    }
    void TearDown() override { fm_services = {}; }

    // n piston engines with constant-speed propellers: green 150-250 rad/s, red line 260.
    static void props(int n, int prop_type = 1)
    {
        pln_struct &a = pln[0];
        a.num_engines = a.num_thrustpoints = n;
        a.throt_max_FWD = 1.0f, a.throt_max_REV = 0.5f;
        a.RSC_redline_ENGN = a.RSC_redline_PROP = 260.0f;
        a.RSC_mingreen_PROP = 150.0f, a.RSC_maxgreen_PROP = 250.0f;
        a.feathered_pitch = 85.0f, a.reversed_pitch = -15.0f;
        for (int e = 0; e < n; ++e) {
            a.engn_type[e] = ENGN_TYPE_PISTON_CARB, a.prop_type[e] = prop_type;
            a.min_pitch[e] = 10.0f, a.max_pitch[e] = 40.0f;
            flt[0].ENGN_prop_mode[e] = 1;
            flt[0].ENGN_burning_fuel[e] = 1;
            flt[0].ENGN_prop[e] = 240.0f;
            flt[0].POINT_pitch_deg[e] = 20.0f;
            flt[0].POINT_tacrad[e] = 240.0f;
        }
    }
};

TEST_F(Governors, AfterburnerLightsOnlyWhenEveryConditionHolds)
{
    struct row {
        const char *what;
        void (*change)();
        int lit;
    } rows[] = {
        {"full throttle, full speed", [] {}, 1},
        {"high-bypass engine", [] { pln[0].engn_type[0] = ENGN_TYPE_JET_HIGH_BYPASS; }, 1},
        {"no burner increment", [] { pln[0].burner_inc = 1.0f; }, 0},
        {"not burning fuel", [] { flt[0].ENGN_burning_fuel[0] = 0; }, 0},
        {"throttle 0.99", [] { flt[0].ENGN_thro_use[0] = 0.99f; }, 0},
        {"N1 at 99", [] { flt[0].ENGN_N1_[0] = 99.0f; }, 0},
        {"in reverse", [] { flt[0].ENGN_prop_mode[0] = 3; }, 0},
        {"autothrottle engaged", [] { set.airspeed_mode = 10; }, 0},
        {"vectored with a lift fan", [] { flt[0].vect_add = 0.5f, pln[0].lift_fan_rat = 0.5f; }, 0},
        {"vectored, no lift fan", [] { flt[0].vect_add = 0.5f; }, 1},
        {"turboprop", [] { pln[0].engn_type[0] = ENGN_TYPE_TURBOPROP_FREE; }, 0},
    };
    for (const row &r : rows) {
        SetUp();
        pln[0].num_engines = 1, pln[0].engn_type[0] = ENGN_TYPE_JET_LOW_BYPASS, pln[0].burner_inc = 2.0f;
        flt[0].ENGN_burning_fuel[0] = 1, flt[0].ENGN_thro_use[0] = 1.0f, flt[0].ENGN_N1_[0] = 99.5f;
        flt[0].ENGN_prop_mode[0] = 1, flt[0].ENGN_burner_on[0] = 1 - r.lit;
        r.change();
        engine_lever_logic(0);
        EXPECT_EQ(flt[0].ENGN_burner_on[0], r.lit) << r.what;
    }
}

TEST_F(Governors, ReverserFailureLeavingReverseAndIdleSelection)
{
    props(3);
    pln[0].engn_type[1] = ENGN_TYPE_JET_LOW_BYPASS;  // a jet stays in reverse whatever its lever
    pln[0].engn_type[2] = ENGN_TYPE_TURBOPROP_FREE;  // a turboprop with a condition lever
    flt[0].fail_stat[FAIL_REVERSER_FIRST] = FAIL_MODE_FAILED;  // engine 0's reverser deploys by itself
    flt[0].ENGN_prop_mode[1] = 3, flt[0].ENGN_prop[1] = 0.0f;
    flt[0].ENGN_prop_mode[2] = 3, flt[0].ENGN_prop[2] = 0.7f * 260.0f, flt[0].ENGN_thro_ref[2] = 0.3f;
    flt[0].ENGN_mixt[2] = 0.3f;
    engine_lever_logic(0);
    EXPECT_EQ(flt[0].ENGN_prop_mode[0], 3);   // lever at 240 of 260: stays reversed
    EXPECT_EQ(flt[0].ENGN_prop_mode[1], 3);
    EXPECT_EQ(flt[0].ENGN_prop_mode[2], 1);   // lever below three quarters of red line
    EXPECT_FLOAT_EQ(flt[0].ENGN_thro_ref[2], 0.0f);
    EXPECT_EQ(set.idle_speed[2], 1);
    flt[0].ENGN_mixt[2] = 0.25f;
    engine_lever_logic(0);
    EXPECT_EQ(set.idle_speed[2], 0);
    pln[0].has_idlespeed = 1, set.idle_speed[2] = 1;  // a switch of its own: the lever leaves it
    engine_lever_logic(0);
    EXPECT_EQ(set.idle_speed[2], 1);
}

TEST_F(Governors, GovernedThrottlesConvergeOnTheirMean)
{
    props(3, 0);
    pln[0].has_FADECswitch = 1;
    set.fadec_on[0] = set.fadec_on[1] = 1;  // engine 2's FADEC is off: it is left alone
    flt[0].ENGN_thro_ref[0] = 0.4f, flt[0].ENGN_thro_ref[1] = 0.8f, flt[0].ENGN_thro_ref[2] = 0.2f;
    for (int e = 0; e < 3; ++e) flt[0].ENGN_tacrad[e] = 260.0f;  // all at red line
    engine_governors(0);
    EXPECT_NEAR(flt[0].ENGN_thro_ref[0], 0.4f + 0.05f * 0.2f, 1e-6f);
    EXPECT_NEAR(flt[0].ENGN_thro_ref[1], 0.8f - 0.05f * 0.2f, 1e-6f);
    EXPECT_FLOAT_EQ(flt[0].ENGN_thro_ref[2], 0.2f);
    for (int i = 0; i < 200; ++i) engine_governors(0);
    EXPECT_NEAR(flt[0].ENGN_thro_ref[0], 0.6f, 1e-4f);
    EXPECT_NEAR(flt[0].ENGN_thro_ref[1], 0.6f, 1e-4f);

    // Below red line the throttle opens by a tenth of the shortfall a second (then the pull
    // toward the group's mean, here its own old value); a failed FADEC leaves the group.
    flt[0].fail_stat[FAIL_FADEC_FIRST + 1] = FAIL_MODE_FAILED;
    flt[0].ENGN_tacrad[0] = 250.0f, flt[0].ENGN_omegadot[0] = 0.0f;
    const float before = flt[0].ENGN_thro_ref[0];
    engine_governors(0);
    EXPECT_NEAR(flt[0].ENGN_thro_ref[0], before + 0.95f * 0.05f * 0.1f * 10.0f, 1e-5f);
    EXPECT_NEAR(flt[0].ENGN_thro_ref[1], 0.6f, 1e-4f);
}

TEST_F(Governors, FeatherByLeverAndAutoFeatherThenUnfeather)
{
    props(1);
    flt[0].ENGN_prop[0] = 150.0f;  // exactly at the bottom of the green arc: feather position
    engine_governors(0);
    EXPECT_EQ(flt[0].ENGN_prop_mode[0], 0);
    for (int i = 0; i < 100; ++i) engine_governors(0);
    EXPECT_FLOAT_EQ(flt[0].POINT_pitch_deg[0], 85.0f);

    flt[0].ENGN_prop[0] = 240.0f;
    flt[0].POINT_tacrad[0] = 100.0f * con.rpmtorsc;  // windmilling at 100 rpm: stays feathered
    engine_governors(0);
    EXPECT_EQ(flt[0].ENGN_prop_mode[0], 0);
    flt[0].POINT_tacrad[0] = 130.0f * con.rpmtorsc;
    engine_governors(0);
    EXPECT_EQ(flt[0].ENGN_prop_mode[0], 1);

    struct row {
        const char *what;
        void (*change)();
        int mode;
    } rows[] = {
        {"dead engine, auto-feather armed", [] {}, 0},
        {"engine running", [] { flt[0].ENGN_burning_fuel[0] = 1; }, 1},
        {"no auto-feather fitted", [] { pln[0].auto_feather_EQ = 0; }, 1},
        {"auto-feather switched off", [] { set.auto_feather_mode = 0; }, 1},
        {"auto-feather failed", [] { flt[0].fail_stat[FAIL_AUTO_FEATHER] = FAIL_MODE_FAILED; }, 1},
        {"starter turning", [] { set.starter_duration[0] = 1.0f; }, 1},
        {"propellers linked", [] { pln[0].props_linked = 1; }, 1},
        {"lever at feather, no green top", [] { pln[0].RSC_maxgreen_PROP = 0; flt[0].ENGN_burning_fuel[0] = 1;
                                                flt[0].ENGN_prop[0] = 150.0f; }, 1},
    };
    for (const row &r : rows) {
        SetUp();
        props(1);
        pln[0].auto_feather_EQ = 1, set.auto_feather_mode = 1;
        flt[0].ENGN_burning_fuel[0] = 0;
        r.change();
        engine_governors(0);
        EXPECT_EQ(flt[0].ENGN_prop_mode[0], r.mode) << r.what;
        EXPECT_TRUE(std::isfinite(flt[0].POINT_pitch_deg[0])) << r.what;
    }
}

TEST_F(Governors, ConstantSpeedPitchFollowsTheTargetSpeed)
{
    // The blade coarsens when the propeller runs above its target and fines when below; with
    // sync, propeller 1 governs on propeller 0's actual speed instead of its own lever.
    struct row {
        const char *what;
        int sync;
        float test_timeout, own_speed, lever, expect_delta;
    } rows[] = {
        {"below its lever", 0, 0.0f, 230.0f, 240.0f, 0.05f * 0.2f * (230.0f - 240.0f)},
        {"synchronised to 200", 1, 0.0f, 230.0f, 240.0f, 0.05f * 0.2f * (230.0f - 200.0f)},
        {"over-speed test", 0, 200.0f, 230.0f, 240.0f, 0.05f * 0.2f * (230.0f - 0.875f * 240.0f)},
    };
    for (const row &r : rows) {
        SetUp();
        props(2);
        set.prop_sync_on = r.sync;
        flt[0].prop_ospeed_test_timeout = r.test_timeout;
        flt[0].POINT_tacrad[0] = 200.0f;
        flt[0].POINT_tacrad[1] = r.own_speed, flt[0].ENGN_prop[1] = r.lever;
        // The frame's stage leaves the blade to the sub-steps' governor.
        engine_governors(0);
        EXPECT_FLOAT_EQ(flt[0].POINT_pitch_deg[1], 20.0f) << r.what;
        constant_speed_pitch_step(1);
        EXPECT_NEAR(flt[0].POINT_pitch_deg[1] - 20.0f, r.expect_delta, 1e-4f) << r.what;
    }
    // Beta ends as soon as the throttle opens.
    flt[0].ENGN_prop_mode[0] = 2, flt[0].ENGN_thro_ref[0] = 0.1f;
    engine_governors(0);
    EXPECT_EQ(flt[0].ENGN_prop_mode[0], 1);
}

TEST_F(Governors, LeverPitchTipMachAndThrustVectorTargets)
{
    props(3, 2);
    flt[0].ENGN_prop[0] = 260.0f, flt[0].ENGN_prop[1] = 150.0f, flt[0].ENGN_prop[2] = 205.0f;
    engine_governors(0);
    EXPECT_FLOAT_EQ(flt[0].POINT_pitch_deg[0], 10.0f);  // red line: fine pitch
    EXPECT_FLOAT_EQ(flt[0].POINT_pitch_deg[1], 40.0f);  // bottom of the green: coarse
    EXPECT_FLOAT_EQ(flt[0].POINT_pitch_deg[2], 25.0f);

    // Tip-Mach propellers: faster than the design tip speed leaves no blade speed; without a
    // radius the lever stays.
    props(2, 4);
    pln[0].power_max = 100000.0f, pln[0].tip_mach_des_100 = 0.8f, pln[0].tip_mach_des_50 = 0.6f;
    pln[0].semilen_SEG[0] = 1.0f;
    flt[0].ENGN_power[0] = flt[0].ENGN_power[1] = 100000.0f;
    flt[0].V_msc = 0.0f;
    engine_governors(0);
    EXPECT_NEAR(flt[0].ENGN_prop[0], 0.8f * 340.0f, 1e-2f);
    EXPECT_FLOAT_EQ(flt[0].ENGN_prop[1], 240.0f);
    flt[0].V_msc = 300.0f;
    engine_governors(0);
    EXPECT_FLOAT_EQ(flt[0].ENGN_prop[0], 0.0f);

    props(1);
    pln[0].auto_rpm_with_tvec = 1, pln[0].vertcant_now[0] = 45.0f;
    engine_governors(0);
    EXPECT_FLOAT_EQ(flt[0].ENGN_prop[0], 205.0f);
}

TEST_F(Governors, QuadrantFailureAndDifferentialCollective)
{
    props(2);
    flt[0].ENGN_thro_ref[0] = flt[0].ENGN_thro_ref[1] = 0.7f;
    flt[0].fail_stat[FAIL_THROTTLE_QUADRANT] = FAIL_MODE_FAILED;
    engine_governors(0);
    EXPECT_FLOAT_EQ(flt[0].ENGN_thro_ref[0], 0.0f);
    EXPECT_FLOAT_EQ(flt[0].ENGN_thro_ref[1], 0.0f);

    // A tilt-rotor, rotors left and right: with the rotors up the pedals do nothing and roll
    // splits the pitch; with the rotors forward the pedals split it.
    for (float cant : {90.0f, 0.0f}) {
        SetUp();
        props(2, 3);
        pln[0].Xarm[0] = -5.0f, pln[0].Xarm[1] = 5.0f;
        pln[0].vertcant_now[0] = pln[0].vertcant_now[1] = cant;
        pln[0].diff_coll_with_roll = pln[0].diff_coll_with_hdng = 2.0f;
        flt[0].POINT_pitch_deg[0] = 10.0f, flt[0].POINT_pitch_deg[1] = 14.0f;
        flt[0].FC_hdng = 1.0f;
        engine_governors(0);
        const float yaw = cant == 0.0f ? 2.0f : 0.0f;
        EXPECT_NEAR(flt[0].POINT_pitch_deg[0], 12.0f + yaw, 1e-5f) << cant;
        EXPECT_NEAR(flt[0].POINT_pitch_deg[1], 12.0f - yaw, 1e-5f) << cant;
        flt[0].FC_hdng = 0.0f, flt[0].FC_roll = 0.5f;
        engine_governors(0);
        const float roll = cant == 90.0f ? 1.0f : 0.0f;
        EXPECT_NEAR(flt[0].POINT_pitch_deg[0], 12.0f + roll, 1e-5f) << cant;
        EXPECT_NEAR(flt[0].POINT_pitch_deg[1], 12.0f - roll, 1e-5f) << cant;
    }
}

}  // namespace
