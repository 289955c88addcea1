// The electrical bus as the flight model and the keys see it: batteries or running engines,
// the bus failure, the avionics switch and the generators.
#include <gtest/gtest.h>

#include <cstring>

#include "HL_ENGINE_TYPES.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "PANEL.H"

namespace {

// Fills the global flight, settings and aircraft records by hand, calls the power, generator,
// fuel-flow and radio-tuning functions directly, and compares their results with expected values,
// mostly from tables. The records are shared between the tests, so state is cleared before use,
// and the first two put the engine count back to zero. The tuning cases need no such state: they
// change a local integer through its pointer.
TEST(PanelPower, BatteriesOrEnginesFeedTheBus)
{
    // With the battery switch on, the volts add up to at most 1: 0.3 + 0.4 gives 0.7, 1 + 1 gives
    // 1.0. With it off, a tenth of the summed N1 counts instead: 5 + 2 gives 0.7. A ratio of 0.01
    // is still too little to count as power.
    struct row {
        const char *what;
        int battery, avionics, bus_failed;
        float volts[2], n1[2];
        float ratio;
        int powered, avionics_powered;
    } rows[] = {
        {"dark", 0, 1, 0, {0, 0}, {0, 0}, 0.0f, 0, 0},
        {"two batteries", 1, 1, 0, {0.3f, 0.4f}, {0, 0}, 0.7f, 1, 1},
        {"full batteries", 1, 0, 0, {1, 1}, {0, 0}, 1.0f, 1, 0},
        {"battery off, engines turn", 0, 1, 0, {1, 1}, {5, 2}, 0.7f, 1, 1},
        {"battery on, engines ignored", 1, 1, 0, {0, 0}, {50, 50}, 0.0f, 0, 0},
        {"barely", 0, 1, 0, {0, 0}, {0.1f, 0}, 0.01f, 0, 0},
        {"bus failed", 1, 1, 1, {1, 1}, {50, 50}, 0.0f, 0, 0},
    };
    for (const row &r : rows) {
        std::memset(&flt[0], 0, sizeof flt[0]);
        std::memset(&set, 0, sizeof set);
        pln[0].num_engines = 2;
        set.battery_on = r.battery, set.avionics_on = r.avionics;
        if (r.bus_failed) flt[0].fail_stat[FAIL_ELECTRICAL_BUS] = FAIL_MODE_FAILED;
        for (int e = 0; e < 2; ++e) flt[0].ENGN_bat_volt[e] = r.volts[e], flt[0].ENGN_N1_[e] = r.n1[e];
        EXPECT_NEAR(bus_power_ratio(), r.ratio, 1e-6f) << r.what;
        EXPECT_EQ(bus_has_power(), r.powered) << r.what;
        EXPECT_EQ(avionics_have_power(), r.avionics_powered) << r.what;
    }
    // Engine slots beyond the aircraft's engines feed nothing.
    pln[0].num_engines = 1;
    set.battery_on = 1;
    // The last row left the bus failed; this mode lets it feed again. Counting the second slot too
    // would give 0.75.
    flt[0].fail_stat[FAIL_ELECTRICAL_BUS] = FAIL_MODE_RANDOM;
    flt[0].ENGN_bat_volt[0] = 0.25f, flt[0].ENGN_bat_volt[1] = 0.5f;
    EXPECT_NEAR(bus_power_ratio(), 0.25f, 1e-6f);
    pln[0].num_engines = 0;
}

TEST(PanelPower, AnInverterOfAnEngineTheAircraftHas)
{
    std::memset(&flt[0], 0, sizeof flt[0]);
    std::memset(&set, 0, sizeof set);
    pln[0].num_engines = 3;
    EXPECT_EQ(generator_on(), 0);
    set.inverter_on[2] = 1;
    // Inverter failures lie in consecutive slots, one per engine from zero, so the offset must
    // match the switch index above.
    flt[0].fail_stat[FAIL_INVERTER_FIRST + 2] = FAIL_MODE_FAILED;  // engine 2's inverter failed
    EXPECT_EQ(generator_on(), 0);
    set.generators_on[0] = 1;   // a generator switch is no inverter
    EXPECT_EQ(generator_on(), 0);
    set.inverter_on[5] = 1;     // past the aircraft's engines
    EXPECT_EQ(generator_on(), 0);
    // The earlier settings stay in place, so this one switch alone turns the answer to 1.
    set.inverter_on[1] = 1;
    EXPECT_EQ(generator_on(), 1);
    pln[0].num_engines = 0;
}

TEST(PanelPower, AnEnginesFullFuelFlowByItsType)
{
    std::memset(&pln[0], 0, sizeof pln[0]);
    pln[0].power_max = 1000, pln[0].thrust_max = 2000, pln[0].rock_max_opt = 3000;
    // Flow is SFC, here 0.5, times the rating for the type: 1000 power gives 500, 2000 thrust
    // gives 1000, 3000 rocket thrust gives 1500. A jet's burner_inc above 1 triples the flow, by
    // the same factor at 1.5 as at 2; a rocket ignores it.
    const struct {
        int type;
        float burner, flow;
    } rows[] = {
        {ENGN_TYPE_PISTON_CARB, 0, 500},        {ENGN_TYPE_TURBOPROP_FREE, 0, 500},
        {ENGN_TYPE_ELECTRIC, 0, 500},           {ENGN_TYPE_TURBOPROP_FIXED, 0, 500},
        {ENGN_TYPE_JET_LOW_BYPASS, 0, 1000},    {ENGN_TYPE_JET_HIGH_BYPASS, 1, 1000},
        {ENGN_TYPE_JET_HIGH_BYPASS, 1.5f, 3000}, {ENGN_TYPE_JET_LOW_BYPASS, 2, 3000},
        {ENGN_TYPE_ROCKET, 2, 1500},            {ENGN_TYPE_TIP_ROCKETS, 0, 1500},
        {ENGN_TYPES, 0, 0.001f},  // a code past the list
    };
    for (const auto &r : rows) {
        // Slot 1 is worked out although the cleared record has no engines: the count is not
        // consulted.
        pln[0].engn_type[1] = r.type;
        pln[0].burner_inc = r.burner;
        pln[0].SFC[1] = 0.5f;
        EXPECT_FLOAT_EQ(eng_max_fuel_flow(1), r.flow) << r.type << " burner " << r.burner;
    }
    // Indices just outside the eight engine slots give the same tiny nonzero flow as an unknown
    // type.
    EXPECT_FLOAT_EQ(eng_max_fuel_flow(8), 0.001f);
    EXPECT_FLOAT_EQ(eng_max_fuel_flow(-1), 0.001f);
}

TEST(RadioTuning, FrequenciesStepOnTheirGrid)
{
    enum { NAV, COM, ADF, XPDR };
    // NAV and COM values are hundredths of a MHz: part 1 turns the whole MHz within 108-117 or
    // 118-136, part 2 the 25 kHz channel, without carrying, so 11097 goes up to 11000. ADF and
    // XPDR parts pick a digit from the left, wrapping at 10 and 8: a 9 in the transponder code
    // becomes (9 + 1) mod 8 = 2.
    struct row {
        int radio, from, step, part, to;
    } rows[] = {
        {NAV, 11795, 1, 1, 10895},  {NAV, 10800, -1, 1, 11700}, {COM, 11800, -1, 1, 13600}, {COM, 13697, 1, 1, 11897},
        {NAV, 11000, 1, 2, 11002},  {NAV, 11002, 1, 2, 11005},  {NAV, 11005, 1, 2, 11007},  {NAV, 11007, 1, 2, 11010},
        {NAV, 11010, 1, 2, 11012},  {NAV, 11000, -1, 2, 11097}, {NAV, 11097, -1, 2, 11095}, {NAV, 11095, -1, 2, 11092},
        {NAV, 11092, -1, 2, 11090}, {NAV, 11003, 1, 2, 11005},  {NAV, 11003, -1, 2, 11000}, {NAV, 11097, 1, 2, 11000},
        // The channel is one whatever the step's size, and COM snaps like NAV.
        {NAV, 11000, 5, 2, 11002},  {COM, 12003, 1, 2, 12005},  {COM, 12000, -7, 2, 12097}, {NAV, 11000, 0, 2, 11002},
        {ADF, 399, 1, 1, 499},      {ADF, 399, 1, 3, 390},      {ADF, 59, -1, 1, 959},      {ADF, 1234, 0, 2, 234},
        {XPDR, 7677, 1, 4, 7670},   {XPDR, 7700, -1, 1, 6700},  {XPDR, 9999, 1, 2, 9299},
        // A bad part or digit leaves the value.
        {NAV, 11030, 1, 3, 11030},  {COM, 12030, 1, 0, 12030},  {ADF, 350, 1, 4, 350},      {XPDR, 1200, 1, 0, 1200},
        // A negative value is read by its magnitude's digits.
        {NAV, -11030, 1, 1, 11130}, {ADF, -399, 1, 3, 390},     {XPDR, -7677, 1, 4, 7670},
    };
    for (const row &r : rows) {
        int v = r.from;
        if (r.radio == NAV) tune_nav_freq(&v, r.step, r.part);
        if (r.radio == COM) tune_com_freq(&v, r.step, r.part);
        if (r.radio == ADF) tune_adf_freq(&v, r.step, r.part);
        if (r.radio == XPDR) tune_xpdr_code(&v, r.step, r.part);
        EXPECT_EQ(v, r.to) << "radio " << r.radio << " from " << r.from << " step " << r.step << " part " << r.part;
    }
}

}  // namespace
