// The flight model's lever interface: the limits every input path meets, the lever travel of
// the reversers, the FADEC tests and the fuel-flow law.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "HL_CLOCK.H"

namespace {

class Levers : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(&pln[0], 0, sizeof pln[0]);
        std::memset(&flt[0], 0, sizeof flt[0]);
        std::memset(set.fadec_on, 0, sizeof set.fadec_on);
        prg.is_corvelle = 0;
        clk.prd = 0.1f;
        pln[0].throt_max_FWD = 1.0f;
        pln[0].throt_max_REV = 0.4f;
        pln[0].RSC_mingreen_PROP = 100.0f;
        pln[0].RSC_redline_PROP = 250.0f;
        pln[0].feathered_pitch = 85.0f;
        pln[0].min_pitch[1] = 12.0f;
        pln[0].max_pitch[1] = 40.0f;
    }
    void TearDown() override { prg.is_corvelle = 0; }
};

TEST_F(Levers, EachSetterKeepsItsLimitsAndDropsWhatNoDeviceMaySend)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        void (*setter)(int, float);
        float *field;
        int mode, engine;
        float x, expect;
    } rows[] = {
        {set_throttle, flt[0].ENGN_thro_ref, 1, 1, 0.5f, 0.5f},
        {set_throttle, flt[0].ENGN_thro_ref, 3, 1, 0.5f, 0.4f},  // the reverse limit
        {set_throttle, flt[0].ENGN_thro_ref, 1, 1, -0.1f, 0.0f},
        {set_throttle, flt[0].ENGN_thro_ref, 1, 1, 7.0f, 1.0f},
        {set_mixture, flt[0].ENGN_mixt, 1, 1, 1.2f, 1.0f},
        {set_mixture, flt[0].ENGN_mixt, 1, 1, -0.1f, 0.0f},
        {set_prop, flt[0].ENGN_prop, 1, 1, 50.0f, 100.0f},
        {set_prop, flt[0].ENGN_prop, 1, 1, 300.0f, 250.0f},
        {set_prop, flt[0].ENGN_prop, 1, 1, 180.0f, 180.0f},
        // From hardware, the network or a plug-in: an engine outside 0-7 or a non-finite value.
        {set_throttle, flt[0].ENGN_thro_ref, 1, 1, nan, -5.0f},
        {set_mixture, flt[0].ENGN_mixt, 1, 1, std::numeric_limits<float>::infinity(), -5.0f},
        {set_prop, flt[0].ENGN_prop, 1, 8, 120.0f, -5.0f},
        {set_throttle, flt[0].ENGN_thro_ref, 1, -1, 0.5f, -5.0f},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(&r - rows);
        for (float *f : {flt[0].ENGN_thro_ref, flt[0].ENGN_mixt, flt[0].ENGN_prop})
            for (int e = 0; e < 8; ++e) f[e] = -5.0f;
        flt[0].ENGN_prop_mode[1] = r.mode;
        r.setter(r.engine, r.x);
        const int e = r.engine >= 0 && r.engine < 8 ? r.engine : 1;
        EXPECT_FLOAT_EQ(r.field[e], r.expect);
        // Nothing else moved.
        for (int k = 0; k < 8; ++k) {
            if (k != e) {
                EXPECT_FLOAT_EQ(r.field[k], -5.0f);
            }
        }
    }
}

TEST_F(Levers, BladePitchByModeAndGovernor)
{
    const struct {
        int mode, prop_type;
        float from, ask, expect;
    } rows[] = {
        {2, 2, 20.0f, 30.0f, 0.0f},    // beta: 0 at once for a type-2 propeller
        {2, 1, 20.0f, 30.0f, 15.5f},   // ... at 45 degrees a second for a governed one
        {0, 2, 20.0f, -10.0f, 85.0f},  // feathered whatever is asked
        {1, 1, 10.0f, 30.0f, 14.5f},   // governed: 4.5 degrees in 0.1 s
        {1, 2, 20.0f, 60.0f, 40.0f},   // fine to coarse
        {1, 2, 20.0f, 0.0f, 12.0f},
        {3, 2, 20.0f, -120.0f, -90.0f},  // reverse down to -90, up to fine pitch
        {3, 2, 20.0f, 30.0f, 12.0f},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(&r - rows);
        flt[0].ENGN_prop_mode[1] = r.mode;
        pln[0].prop_type[1] = r.prop_type;
        flt[0].POINT_pitch_deg[1] = r.from;
        set_prop_pitch(1, r.ask);
        EXPECT_NEAR(flt[0].POINT_pitch_deg[1], r.expect, 1e-4);
    }
}

TEST_F(Levers, LeverTravelGivesModeAndThrottleAndComesBack)
{
    pln[0].beta_prop_EQ = 1;
    pln[0].rev_thrust_EQ = 1;
    const struct {
        float lever;
        int mode;
        float throttle;
    } rows[] = {{1.0f, 1, 1.0f}, {0.7f, 1, 0.5f}, {0.4f, 1, 0.0f}, {0.3f, 2, 0.0f}, {0.1f, 3, 0.2f}, {0.0f, 3, 0.4f}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.lever);
        const float back = throttle_with_reverser(r.lever, 2, 1);
        EXPECT_EQ(flt[0].ENGN_prop_mode[2], r.mode);
        EXPECT_NEAR(flt[0].ENGN_thro_ref[2], r.throttle, 1e-5);
        // Drawing the lever finds it where it was put (beta has one place, its middle).
        EXPECT_NEAR(back, r.mode == 2 ? 0.2f : r.lever, 1e-5);
        EXPECT_NEAR(throttle_with_reverser(0.55f, 2, 0), back, 1e-6);  // without apply nothing moves
    }
    // Without reversers the whole travel is forward.
    pln[0].rev_thrust_EQ = 0;
    EXPECT_FLOAT_EQ(throttle_with_reverser(0.0f, 2, 1), 0.0f);
    EXPECT_EQ(flt[0].ENGN_prop_mode[2], 1);
    EXPECT_FLOAT_EQ(flt[0].ENGN_thro_ref[2], 0.0f);
    // No throttle range: the handle sits in the middle of its band, no division by zero.
    pln[0].throt_max_FWD = 0.0f;
    EXPECT_FLOAT_EQ(throttle_with_reverser(0.0f, 2, 0), 0.5f);
    // The customer build's points.
    pln[0].rev_thrust_EQ = 1;
    pln[0].throt_max_FWD = 1.0f;
    prg.is_corvelle = 1;
    throttle_with_reverser(0.19f, 2, 1);
    EXPECT_EQ(flt[0].ENGN_prop_mode[2], 2);
}

TEST_F(Levers, FadecNeedsASwitchableWorkingPropellerEngine)
{
    pln[0].num_engines = 2;
    const struct {
        int fadec_switch, collective, prerotate, type, failed, expect;
    } rows[] = {
        {1, 0, 0, 1, 0, 1}, {1, 0, 0, 4, 0, 0},  // a jet has no such FADEC
        {1, 0, 0, 1, 1, 0},                      // failed engine
        {0, 1, 0, 2, 0, 1}, {0, 1, 1, 2, 0, 0}, {0, 0, 0, 1, 0, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(&r - rows);
        pln[0].has_FADECswitch = r.fadec_switch;
        pln[0].has_collective = r.collective;
        pln[0].has_prerotate = r.prerotate;
        pln[0].engn_type[1] = r.type;
        flt[0].fail_stat[58 + 1] = r.failed ? 6 : 0;
        EXPECT_EQ(equipment_working(0, 1), r.expect);
    }
    EXPECT_EQ(equipment_working(0, 2), 0);  // beyond the engines the aircraft has
    EXPECT_EQ(equipment_working(0, 9), 0);
    set.fadec_on[3] = 1;
    EXPECT_EQ(failure_slot_ok(0, 3), 1);
    flt[0].fail_stat[133] = 6;
    EXPECT_EQ(failure_slot_ok(0, 3), 0);
    EXPECT_EQ(failure_slot_ok(0, 4), 0);
}

TEST_F(Levers, FuelFlowByEngineType)
{
    pln[0].power_max = 1000.0f;
    pln[0].thrust_max = 2000.0f;
    pln[0].burner_inc = 1000.0f;
    pln[0].SFC[0] = 0.01f;
    flt[0].ENGN_sigma[0] = 0.64f;
    flt[0].ENGN_thro_use[0] = 0.5f;
    flt[0].ENGN_burn_duration[0] = 20.0f;  // turboprops spooled up
    const struct {
        int type;
        float x;
        int reverse, burner;
        float expect;
    } rows[] = {
        {1, 500.0f, 0, 0, 0.64f + (5.0f - 0.32f)},             // idle 0.1 x 1000 x 0.01 x 0.64
        {2, 500.0f, 0, 0, 1.28f + 0.8f * (5.0f - 0.64f)},      // sqrt(0.64) weight
        {8, 500.0f, 0, 0, 1.152f + 0.8f * (5.0f - 0.576f)},
        {4, 500.0f, 0, 0, 2.56f + 0.8f * (5.0f - 1.28f)},
        {4, 500.0f, 0, 1, (2.56f + 0.8f * (5.0f - 1.28f)) * 4.0f / 3.0f},
        {7, 500.0f, 0, 0, 5.0f},  // rocket: output-proportional
        {3, 500.0f, 0, 0, 0.0f},  // electric
        {7, -500.0f, 0, 0, 0.0f},
        {7, -500.0f, 1, 0, 5.0f},  // reverse counts the magnitude
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(&r - rows);
        pln[0].engn_type[0] = r.type;
        flt[0].ENGN_prop_mode[0] = r.reverse ? 3 : 1;
        flt[0].ENGN_burner_on[0] = r.burner;
        EXPECT_NEAR(engine_fuel_flow(r.x, 0), r.expect, 1e-4);
    }
    // An afterburner with no thrust at all is left as it is.
    pln[0].thrust_max = pln[0].burner_inc = 0.0f;
    flt[0].ENGN_burner_on[0] = 1;
    EXPECT_TRUE(std::isfinite(engine_fuel_flow(500.0f, 0)));
    EXPECT_FLOAT_EQ(engine_fuel_flow(500.0f, 8), 0.0f);
}

}  // namespace
