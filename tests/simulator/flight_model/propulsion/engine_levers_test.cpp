// The flight model's lever interface: the limits every input path meets, the lever travel of
// the reversers, the FADEC tests and the fuel-flow law.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "FLIGHT_MODEL.H"
#include "HL_ENGINE_TYPES.H"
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

TEST_F(Levers, ThePlacersReachAnyPlaneAsGivenAndDropABadSlot)
{
    std::memset(&flt[3], 0, sizeof flt[3]);
    // As given: beyond the user plane's limits too, a governor or a replay keeps its own.
    const struct {
        void (*place)(int, int, float);
        float *plane3, *plane0;
    } engine_levers[] = {
        {place_throttle, flt[3].ENGN_thro_ref, flt[0].ENGN_thro_ref},
        {place_prop, flt[3].ENGN_prop, flt[0].ENGN_prop},
        {place_mixture, flt[3].ENGN_mixt, flt[0].ENGN_mixt},
        {place_heat, flt[3].ENGN_heat, flt[0].ENGN_heat},
    };
    for (const auto &l : engine_levers) {
        SCOPED_TRACE(&l - engine_levers);
        l.place(3, 2, 1.7f);
        EXPECT_FLOAT_EQ(l.plane3[2], 1.7f);
        for (int e = 0; e < 8; ++e) {
            if (e != 2) {
                EXPECT_FLOAT_EQ(l.plane3[e], 0.0f) << "only the engine named moves";
            }
        }
        for (int p : {-1, 10}) l.place(p, 0, 0.9f);
        for (int e : {-1, 8}) l.place(0, e, 0.9f);
        for (int e = 0; e < 8; ++e) EXPECT_FLOAT_EQ(l.plane0[e], 0.0f) << "a bad plane or engine moves nothing";
    }
    const struct {
        lever which;
        float *field;
    } levers[] = {
        {lever::sbrk_rqst, &flt[3].sbrk_rqst},     {lever::flap_rqst, &flt[3].flap_rqst},
        {lever::vect_rqst, &flt[3].vect_rqst},     {lever::swdi_rqst, &flt[3].swdi_rqst},
        {lever::l_brake_add, &flt[3].l_brake_add}, {lever::r_brake_add, &flt[3].r_brake_add},
        {lever::parkbrake, &flt[3].parkbrake},     {lever::elev_trim, &flt[3].elev_trim},
        {lever::ailn_trim, &flt[3].ailn_trim},     {lever::rudd_trim, &flt[3].rudd_trim},
        {lever::rotor_trim, &flt[3].rotor_trim},
    };
    auto all_zero = [](const flt_struct &f) {
        const unsigned char *b = reinterpret_cast<const unsigned char *>(&f);
        return std::all_of(b, b + sizeof f, [](unsigned char c) { return c == 0; });
    };
    std::memset(&flt[3], 0, sizeof flt[3]);
    for (const auto &l : levers) {
        SCOPED_TRACE(&l - levers);
        place_lever(3, l.which, -0.5f);  // the speed brake's armed position lies below 0
        EXPECT_FLOAT_EQ(*l.field, -0.5f);
        *l.field = 0.0f;
        EXPECT_TRUE(all_zero(flt[3])) << "one member moves";
        place_lever(10, l.which, 0.9f);
        place_lever(-1, l.which, 0.9f);
    }
    EXPECT_TRUE(all_zero(flt[0]));
}

TEST_F(Levers, ThePropModeBladePitchAndGearHandlePlacersKeepTheirRules)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The propeller mode: 0..3 only, and reverse needs reversers or a failed one out.
    const struct {
        int p, e, reversers, failed, before, mode, after;
    } modes[] = {
        {0, 1, 0, 0, 1, 0, 0},  // feathered
        {0, 1, 0, 0, 0, 2, 2},  // beta
        {3, 1, 1, 0, 1, 3, 3},  // reverse with reversers, any plane
        {0, 1, 0, 0, 1, 3, 1},  // reverse without: refused
        {0, 1, 0, 1, 1, 3, 3},  // a failed reverser deploys by itself
        {0, 1, 1, 0, 1, 4, 1},  {0, 1, 1, 0, 1, -1, 1},  // no such mode
        {0, 8, 1, 0, 1, 0, 1},  {10, 1, 1, 0, 1, 0, 1},  // no such engine or plane
    };
    for (const auto &r : modes) {
        SCOPED_TRACE(&r - modes);
        const int p = r.p >= 0 && r.p < PLANE_SLOTS ? r.p : 0, e = r.e >= 0 && r.e < 8 ? r.e : 0;
        pln[p].rev_thrust_EQ = r.reversers;
        flt[p].fail_stat[FAIL_REVERSER_FIRST + e] = r.failed ? FAIL_MODE_FAILED : FAIL_MODE_RANDOM;
        flt[p].ENGN_prop_mode[e] = r.before;
        place_prop_mode(r.p, r.e, r.mode);
        EXPECT_EQ(flt[p].ENGN_prop_mode[e], r.after);
        pln[p].rev_thrust_EQ = 0, flt[p].fail_stat[FAIL_REVERSER_FIRST + e] = FAIL_MODE_RANDOM;
        flt[p].ENGN_prop_mode[e] = 0;
    }
    // The blade pitch: held edge-on either way, nothing that is no number.
    const struct {
        int p, e;
        float deg, after;
    } pitches[] = {
        {0, 1, 25.0f, 25.0f}, {3, 1, -30.0f, -30.0f}, {0, 1, 120.0f, 90.0f}, {0, 1, -95.0f, -90.0f},
        {0, 1, nan, 7.0f},    {0, 1, std::numeric_limits<float>::infinity(), 7.0f},
        {0, 8, 25.0f, 7.0f},  {-1, 1, 25.0f, 7.0f},
    };
    for (const auto &r : pitches) {
        SCOPED_TRACE(&r - pitches);
        const int p = r.p >= 0 ? r.p : 0, e = r.e < 8 ? r.e : 0;
        flt[p].POINT_pitch_deg[e] = 7.0f;
        place_blade_pitch(r.p, r.e, r.deg);
        EXPECT_FLOAT_EQ(flt[p].POINT_pitch_deg[e], r.after);
        flt[p].POINT_pitch_deg[e] = 0.0f;
    }
    // The gear handle: down or up, nothing between or beyond.
    const struct {
        int down, after;
    } handles[] = {{0, 0}, {1, 1}, {5, 1}, {-2, 1}};
    for (const auto &r : handles) {
        SCOPED_TRACE(&r - handles);
        set.gear_handle_status = 1 - r.after;
        place_gear_handle(r.down);
        EXPECT_EQ(set.gear_handle_status, r.after);
    }
    set.gear_handle_status = 0;
}

TEST_F(Levers, ALeverNamedByItsAddressGoesThroughItsPlacer)
{
    std::memset(&flt[3], 0, sizeof flt[3]);
    // Each member a table may write by address, with a value its placer changes or takes.
    const struct {
        void *at;
        double x;
        float after;
    } floats[] = {
        {&flt[3].ENGN_thro_ref[2], 0.5, 0.5f}, {&flt[3].ENGN_prop[7], 180.0, 180.0f},
        {&flt[3].ENGN_mixt[0], 0.3, 0.3f},     {&flt[3].ENGN_heat[1], 1.0, 1.0f},
        {&flt[3].POINT_pitch_deg[4], 100.0, 90.0f},
        {&flt[3].sbrk_rqst, -0.5, -0.5f},      {&flt[3].flap_rqst, 0.5, 0.5f},
        {&flt[3].vect_rqst, 0.2, 0.2f},        {&flt[3].swdi_rqst, 0.4, 0.4f},
        {&flt[3].l_brake_add, 0.6, 0.6f},      {&flt[3].r_brake_add, 0.7, 0.7f},
        {&flt[3].parkbrake, 1.0, 1.0f},        {&flt[3].elev_trim, -0.1, -0.1f},
        {&flt[3].ailn_trim, 0.1, 0.1f},        {&flt[3].rudd_trim, 0.2, 0.2f},
        {&flt[3].rotor_trim, 0.3, 0.3f},
    };
    for (const auto &r : floats) {
        SCOPED_TRACE(&r - floats);
        EXPECT_EQ(place_lever_at(r.at, r.x), 1);
        EXPECT_FLOAT_EQ(*static_cast<float *>(r.at), r.after);
    }
    // The int members: reverse refused without reversers, the gear handle down or up.
    flt[3].ENGN_prop_mode[5] = 1;
    EXPECT_EQ(place_lever_at(&flt[3].ENGN_prop_mode[5], 3.0), 1);
    EXPECT_EQ(flt[3].ENGN_prop_mode[5], 1);
    EXPECT_EQ(place_lever_at(&flt[3].ENGN_prop_mode[5], 2.0), 1);
    EXPECT_EQ(flt[3].ENGN_prop_mode[5], 2);
    EXPECT_EQ(place_lever_at(&flt[3].ENGN_prop_mode[5], 1e10), 1);
    EXPECT_EQ(flt[3].ENGN_prop_mode[5], 2);
    EXPECT_EQ(place_lever_at(&set.gear_handle_status, 7.0), 1);
    EXPECT_EQ(set.gear_handle_status, 1);
    EXPECT_EQ(place_lever_at(&set.gear_handle_status, 0.0), 1);
    EXPECT_EQ(set.gear_handle_status, 0);
    // Anything else is the caller's to write: not a lever, or inside one but not at an element.
    const void *others[] = {&flt[3].ENGN_thro_use[2], &flt[3].flap_rat, &set.battery_on, &pln[0],
                            reinterpret_cast<const char *>(&flt[3].ENGN_mixt[1]) + 1};
    for (const void *o : others) EXPECT_EQ(place_lever_at(o, 0.25), 0);
    set.gear_handle_status = 0;
    std::memset(&flt[3], 0, sizeof flt[3]);
}

TEST_F(Levers, TheReverserKeySwapsEachWorkingReverserAtAThrottleOfOnePercent)
{
    const struct {
        int reversers, failed_engine, mode_before;
        int mode0;
        float throttle0;
        int mode1;
        float throttle1;
    } rows[] = {
        {1, -1, 1, 3, 0.01f, 3, 0.01f},  // forward into reverse
        {1, -1, 3, 1, 0.01f, 1, 0.01f},  // and back
        {1, -1, 2, 3, 0.01f, 3, 0.01f},  // beta counts as forward
        {1, 1, 1, 3, 0.01f, 1, 0.6f},    // a failed reverser stays where it is
        {0, -1, 1, 1, 0.6f, 1, 0.6f},    // no reversers: the key does nothing
    };
    pln[0].num_engines = 2;
    for (const auto &r : rows) {
        SCOPED_TRACE(&r - rows);
        pln[0].rev_thrust_EQ = r.reversers;
        for (int e = 0; e < 8; ++e) {
            flt[0].ENGN_prop_mode[e] = r.mode_before;
            flt[0].ENGN_thro_ref[e] = 0.6f;
            flt[0].fail_stat[FAIL_REVERSER_FIRST + e] = e == r.failed_engine ? FAIL_MODE_FAILED : FAIL_MODE_RANDOM;
        }
        toggle_reversers();
        EXPECT_EQ(flt[0].ENGN_prop_mode[0], r.mode0);
        EXPECT_FLOAT_EQ(flt[0].ENGN_thro_ref[0], r.throttle0);
        EXPECT_EQ(flt[0].ENGN_prop_mode[1], r.mode1);
        EXPECT_FLOAT_EQ(flt[0].ENGN_thro_ref[1], r.throttle1);
        // An engine the aircraft does not have keeps its lever.
        EXPECT_EQ(flt[0].ENGN_prop_mode[2], r.mode_before);
        EXPECT_FLOAT_EQ(flt[0].ENGN_thro_ref[2], 0.6f);
    }
}

TEST_F(Levers, FadecNeedsASwitchableWorkingPropellerEngine)
{
    pln[0].num_engines = 2;
    const struct {
        int fadec_switch, collective, prerotate, type, failed, expect;
    } rows[] = {
        {1, 0, 0, ENGN_TYPE_PISTON_INJECTED, 0, 1},
        {1, 0, 0, ENGN_TYPE_JET_LOW_BYPASS, 0, 0},   // a jet has no such FADEC
        {1, 0, 0, ENGN_TYPE_PISTON_INJECTED, 1, 0},  // failed engine
        {0, 1, 0, ENGN_TYPE_TURBOPROP_FREE, 0, 1},
        {0, 1, 1, ENGN_TYPE_TURBOPROP_FREE, 0, 0},
        {0, 0, 0, ENGN_TYPE_PISTON_INJECTED, 0, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(&r - rows);
        pln[0].has_FADECswitch = r.fadec_switch;
        pln[0].has_collective = r.collective;
        pln[0].has_prerotate = r.prerotate;
        pln[0].engn_type[1] = r.type;
        flt[0].fail_stat[FAIL_SEIZURE_FIRST + 1] = r.failed ? FAIL_MODE_FAILED : FAIL_MODE_RANDOM;
        EXPECT_EQ(equipment_working(0, 1), r.expect);
    }
    EXPECT_EQ(equipment_working(0, 2), 0);  // beyond the engines the aircraft has
    EXPECT_EQ(equipment_working(0, 9), 0);
    set.fadec_on[3] = 1;
    EXPECT_EQ(failure_slot_ok(0, 3), 1);
    flt[0].fail_stat[FAIL_FADEC_FIRST + 3] = FAIL_MODE_FAILED;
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
        {ENGN_TYPE_PISTON_INJECTED, 500.0f, 0, 0, 0.64f + (5.0f - 0.32f)},  // idle 0.1 x 1000 x 0.01 x 0.64
        {ENGN_TYPE_TURBOPROP_FREE, 500.0f, 0, 0, 1.28f + 0.8f * (5.0f - 0.64f)},  // sqrt(0.64) weight
        {ENGN_TYPE_TURBOPROP_FIXED, 500.0f, 0, 0, 1.152f + 0.8f * (5.0f - 0.576f)},
        {ENGN_TYPE_JET_LOW_BYPASS, 500.0f, 0, 0, 2.56f + 0.8f * (5.0f - 1.28f)},
        {ENGN_TYPE_JET_LOW_BYPASS, 500.0f, 0, 1, (2.56f + 0.8f * (5.0f - 1.28f)) * 4.0f / 3.0f},
        {ENGN_TYPE_TIP_ROCKETS, 500.0f, 0, 0, 5.0f},  // rocket: output-proportional
        {ENGN_TYPE_ELECTRIC, 500.0f, 0, 0, 0.0f},  // burns no fuel
        {ENGN_TYPE_TIP_ROCKETS, -500.0f, 0, 0, 0.0f},
        {ENGN_TYPE_TIP_ROCKETS, -500.0f, 1, 0, 5.0f},  // reverse counts the magnitude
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
