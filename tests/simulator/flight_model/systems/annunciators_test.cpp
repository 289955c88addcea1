// The annunciator panel (lights per engine, the caution's flashing and re-arming, the test,
// the autopilot-disconnect light) and the two gyro systems (start errors, spin-down and
// tumble, the frozen electric attitude, the guards).
#include "systems_fixture.H"
#include "HL_CLOCK.H"
#include "HL_ENGINE_TYPES.H"

#include <cmath>
#include <functional>
#include <limits>

// Its own namespace: the test programs compile their sources several to a unit.
namespace flight_model_annunciators_test {

namespace {

class Annunciators : public SystemsWorld {
protected:
    void SetUp() override
    {
        SystemsWorld::SetUp();
        healthy_jets();
    }
    // Three jets running well with every switch on, tanks 90 % full.
    static void healthy_jets()
    {
        pln[0].num_engines = 3;
        pln[0].m_fuel_tot = 1000.0f;
        flt_struct &f = flt[0];
        f.vacuum = 1.0f;
        for (int e = 0; e < 3; ++e) {
            pln[0].engn_type[e] = ENGN_TYPE_JET_LOW_BYPASS;
            f.ENGN_N1_[e] = 80.0f;
            f.ENGN_gen_amp[e] = 40.0f;
            f.ENGN_oil_press[e] = 1.0f;
            f.ENGN_mixt[e] = 1.0f;
            set.generators_on[e] = set.inverter_on[e] = set.fuel_pump_on[e] = 1;
        }
        for (float &m : f.m_fuel) m = 300.0f;
    }
    // The engines' speed ratios as the frame's hydraulics step finds them, the vacuum and
    // hydraulic pressure a row set kept.
    static void annunciate()
    {
        const float vacuum = flt[0].vacuum, hydraulics = hydraulic_pressure_ratio;
        hydraulics_and_vacuum();
        flt[0].vacuum = vacuum, hydraulic_pressure_ratio = hydraulics;
        annunciators();
    }
    static std::vector<int> lights()
    {
        return {set.master_caution,   set.master_accept,   set.autopilot_disconnect, set.low_vacuum,
                set.low_voltage,      set.fuel_quantity,   set.hydraulic_pressure,   set.fuel_pressure,
                set.oil_pressure,     set.oil_temperature, set.inverter,             set.generator,
                set.chip_detect,      set.engine_fire,     set.auto_ignition};
    }
};

enum { CAUTION, ACCEPT, DISCONNECT, VACUUM, VOLTAGE, QUANTITY, HYDRAULIC, FUEL_PRESS, OIL_PRESS, OIL_TEMP, INVERTER,
       GENERATOR, CHIP, FIRE, IGNITION };

TEST_F(Annunciators, EachFaultLightsItsLampForItsEngines)
{
    struct row {
        const char *what;
        std::function<void()> fault;
        std::vector<std::pair<int, int>> lit;  // lamp, value
    } rows[] = {
        {"healthy", [] {}, {}},
        {"generator 1 failed", [] { flt[0].fail_stat[FAIL_GENERATOR_FIRST + 1] = FAIL_MODE_FAILED; }, {{GENERATOR, 2}}},
        {"generator 2 off", [] { set.generators_on[2] = 0; }, {{GENERATOR, 4}}},
        {"engine 0 stopped", [] { flt[0].ENGN_N1_[0] = 5.0f; }, {{INVERTER, 1}, {GENERATOR, 1}}},
        {"engine 1 stopped, pump off",
         [] { flt[0].ENGN_N1_[1] = 5.0f, set.fuel_pump_on[1] = 0; },
         {{FUEL_PRESS, 2}, {INVERTER, 2}, {GENERATOR, 2}}},
        {"pump off, running", [] { set.fuel_pump_on[1] = 0; }, {}},
        {"oil system 2 failed", [] { flt[0].fail_stat[FAIL_OIL_FIRST + 2] = FAIL_MODE_FAILED; },
         {{OIL_PRESS, 4}, {OIL_TEMP, 4}}},
        {"low oil pressure 0", [] { flt[0].ENGN_oil_press[0] = 0.3f; }, {{OIL_PRESS, 1}}},
        {"engine 1 failed, cut off",
         [] { flt[0].fail_stat[FAIL_ENGINE_FIRST + 1] = FAIL_MODE_FAILED, flt[0].ENGN_mixt[1] = 0.0f; },
         {{CHIP, 2}}},
        {"engine 1 failed, fed", [] { flt[0].fail_stat[FAIL_ENGINE_FIRST + 1] = FAIL_MODE_FAILED; },
         {{CHIP, 2}, {FIRE, 2}}},
        {"no current from 1", [] { flt[0].ENGN_gen_amp[1] = 0.0f; }, {{VOLTAGE, 1}}},
        {"6 % fuel", [] { for (float &m : flt[0].m_fuel) m = 20.0f; }, {{QUANTITY, 1}}},
        {"under 1 % fuel", [] { for (float &m : flt[0].m_fuel) m = 3.0f; }, {{QUANTITY, 1}, {FUEL_PRESS, 7}}},
        {"no tanks", [] { pln[0].m_fuel_tot = 0.0f; }, {}},
        {"weak vacuum", [] { flt[0].vacuum = 0.4f; }, {{VACUUM, 1}}},
        {"low hydraulics", [] { hydraulic_pressure_ratio = 0.7f; }, {{HYDRAULIC, 1}}},
        {"turboprop 2 below 10 % N1",
         [] { pln[0].engn_type[2] = ENGN_TYPE_TURBOPROP_FIXED, pln[0].RSC_redline_PROP = 200.0f,
              flt[0].POINT_tacrad[2] = 180.0f, flt[0].ENGN_N1_[2] = 5.0f; },
         {{IGNITION, 4}}},
    };
    for (const row &r : rows) {
        fresh();
        healthy_jets();
        hydraulic_pressure_ratio = 1.0f;
        r.fault();
        annunciate();
        std::vector<int> expected(15, 0);
        for (auto [lamp, value] : r.lit) expected[lamp] = value;
        EXPECT_EQ(lights(), expected) << r.what;
        // Every fault but the igniters keeps the master caution running.
        const bool caution = !r.lit.empty() && r.lit[0].first != IGNITION;
        EXPECT_EQ(set.master_caution_timeout > msc.totl_time, caution) << r.what;
    }
    hydraulic_pressure_ratio = 1.0f;
}

TEST_F(Annunciators, TestShowsEveryBitOfEveryLamp)
{
    set.annunciator_test_timeout = clk.elapsed_time + 1.0f;
    annunciate();
    EXPECT_EQ(lights(), std::vector<int>(15, 511));
    clk.elapsed_time += 1.5f;
    annunciate();
    EXPECT_EQ(lights(), std::vector<int>(15, 0));
}

TEST_F(Annunciators, MasterCautionFlashesWhileAFaultLastsAndRearmsAfter)
{
    flt[0].fail_stat[FAIL_GENERATOR_FIRST] = FAIL_MODE_FAILED;
    set.master_caution_on = set.master_accept_on = 1;
    std::vector<int> flashes;
    for (int i = 0; i < 6; ++i) {
        annunciate();
        flashes.push_back(set.master_caution);
        EXPECT_EQ(set.master_accept, i > 0);
        clk.elapsed_time += 0.4f, msc.totl_time += 0.05f;
    }
    // elapsed 100.0, 100.4, 100.8 ... times 2.5: 250, 251, 252 ...
    EXPECT_EQ(flashes, (std::vector<int>{0, 1, 0, 1, 0, 1}));
    // Acknowledged: the pilot clears the switches; they come back once no fault is left.
    set.master_caution_on = set.master_accept_on = 0;
    annunciate();
    EXPECT_EQ(set.master_caution + set.master_accept, 0);
    flt[0].fail_stat[FAIL_GENERATOR_FIRST] = FAIL_MODE_RANDOM;
    annunciate();
    EXPECT_EQ(set.master_caution_on, 1);
    EXPECT_EQ(set.master_accept_on, 1);
}

TEST_F(Annunciators, AutopilotDisconnectLightsForThreeSeconds)
{
    set.heading_mode = 2;
    annunciate();
    EXPECT_EQ(set.autopilot_disconnect, 0);
    set.heading_mode = 9;
    annunciate();
    const float t0 = clk.elapsed_time;
    for (float dt : {0.0f, 1.0f, 2.9f}) {
        clk.elapsed_time = t0 + dt;
        annunciate();
        EXPECT_EQ(set.autopilot_disconnect, 1) << dt;
    }
    clk.elapsed_time = t0 + 3.1f;
    annunciate();
    EXPECT_EQ(set.autopilot_disconnect, 0);
}

class Gyros : public SystemsWorld {
protected:
    // Draws the start errors (a new flight), then brings the pilot's attitude back level.
    static void new_flight()
    {
        msc.init_time = 0.0f;
        gyros();
        msc.init_time = 100.0f;
    }
    static void run(float seconds, float prd = 0.1f)
    {
        clk.prd = prd;
        for (int i = 0, n = static_cast<int>(seconds / prd + 0.5f); i < n; ++i) gyros();
    }
};

TEST_F(Gyros, StartErrorsLieOutsideTenDegrees)
{
    // A supply held at 1/12 of full spin gives a spin power of 0.5: one call moves each
    // indicator a quarter of its start error away from level.
    fm_services.bus_power_ratio = [] { return 1.0f / 12.0f; };
    int pushed = 0, negative = 0;
    kv_srand(4242);
    for (int flight = 0; flight < 200; ++flight) {
        fresh();
        fm_services.bus_power_ratio = [] { return 1.0f / 12.0f; };
        flt[0].vacuum = nav.gyro_spin[0] = nav.gyro_spin[1] = 1.0f / 12.0f;
        clk.prd = 0.05f;
        new_flight();
        for (int i = 0; i < 2; ++i) {
            const float pitch = 4.0f * nav.the[i], roll = 4.0f * nav.phi[i];
            EXPECT_TRUE(std::fabs(pitch) >= 9.999f && std::fabs(pitch) <= 40.001f) << flight << " pitch " << pitch;
            EXPECT_TRUE(std::fabs(roll) >= 9.999f && std::fabs(roll) <= 20.001f) << flight << " roll " << roll;
            pushed += std::fabs(std::fabs(pitch) - 10.0f) < 1e-3f;
            pushed += std::fabs(std::fabs(roll) - 10.0f) < 1e-3f;
            negative += pitch < 0.0f;
        }
    }
    EXPECT_GT(pushed, 100);  // a quarter of the pitch draws and half the roll draws
    EXPECT_GT(negative, 150);
    EXPECT_LT(negative, 250);
}

TEST_F(Gyros, VacuumFailureFollowsForAMinuteThenTumbles)
{
    flt[0].vacuum = 1.0f;
    nav.gyro_spin[0] = nav.gyro_spin[1] = 1.0f;
    new_flight();
    flt[0].vacuum = 0.0f;  // the vacuum pump fails
    flt[0].the = 12.0f, flt[0].phi = -20.0f, flt[0].psi_mag = 40.0f;
    run(30.0f);
    EXPECT_NEAR(nav.the[0], 12.0f, 0.01f);
    EXPECT_NEAR(nav.phi[0], -20.0f, 0.01f);
    EXPECT_NEAR(nav.psi_mag[0], 40.0f, 0.01f);
    flt[0].the = flt[0].phi = 0.0f;
    run(1800.0f);
    EXPECT_LT(nav.gyro_spin[0], 1e-3f);
    // Tumbled: off level by its start error, while the electric gyro shows the truth.
    EXPECT_GE(std::fabs(nav.the[0]), 9.9f);
    EXPECT_GE(std::fabs(nav.phi[0]), 9.9f);
    EXPECT_NEAR(nav.the[1], 0.0f, 0.01f);
    EXPECT_NEAR(nav.phi[1], 0.0f, 0.01f);
    // Its heading hardly follows a turn any more.
    flt[0].psi_mag = 130.0f;
    run(10.0f);
    EXPECT_LT(std::fabs(nav.psi_mag[0] - 40.0f), 5.0f);
    EXPECT_NEAR(nav.psi_mag[1], 130.0f, 0.01f);
}

TEST_F(Gyros, ElectricAttitudeFreezesWithoutGeneratorAndFailuresHoldTheirIndicators)
{
    flt[0].vacuum = 1.0f;
    nav.gyro_spin[0] = nav.gyro_spin[1] = 1.0f;
    new_flight();
    run(1.0f);
    fm_services.generator_on = [] { return 0; };
    flt[0].the = 8.0f, flt[0].psi_mag = 200.0f;
    run(1.0f);
    EXPECT_NEAR(nav.the[1], 0.0f, 0.01f);
    EXPECT_NEAR(nav.psi_mag[1], 200.0f, 0.01f);
    EXPECT_NEAR(nav.the[0], 8.0f, 0.01f);
    // Attitude gyros failed (slot 2), then the heading gyro (slot 5).
    flt[0].fail_stat[FAIL_ATTITUDE_GYRO] = FAIL_MODE_FAILED;
    flt[0].the = 30.0f, flt[0].psi_mag = 10.0f;
    run(1.0f);
    EXPECT_NEAR(nav.the[0], 8.0f, 0.01f);
    EXPECT_NEAR(nav.psi_mag[0], 10.0f, 0.01f);
    flt[0].fail_stat[FAIL_HEADING_GYRO] = FAIL_MODE_FAILED;
    flt[0].psi_mag = 300.0f;
    run(1.0f);
    EXPECT_NEAR(nav.psi_mag[0], 10.0f, 0.01f);
    // The pitch shown stays within the instrument's range.
    flt[0].fail_stat[FAIL_ATTITUDE_GYRO] = FAIL_MODE_RANDOM;
    flt[0].the = 80.0f;
    run(1.0f);
    EXPECT_FLOAT_EQ(nav.the[0], 55.0f);
}

TEST_F(Gyros, NonFiniteAttitudeStopsTheProgram)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct row {
        float *value;
        float bad;
        const char *l1, *l2;
    } rows[] = {
        {&flt[0].the, nan, "NAN!", "delthe"},     {&flt[0].phi, nan, "NAN!", "delphi"},
        {&flt[0].psi_mag, nan, "NAN!", "delpsi"}, {&flt[0].the, inf, "NAN!", "delthe"},
        {&flt[0].vacuum, nan, "NAN!", "spin_pwr"}, {&nav.psi_mag[0], nan, "NAN!", "delpsi"},
    };
    for (const row &r : rows) {
        fresh();
        flt[0].vacuum = 1.0f;
        nav.gyro_spin[0] = nav.gyro_spin[1] = 1.0f;
        *r.value = r.bad;
        try {
            gyros();
            ADD_FAILURE() << "no alert for " << r.l2;
        } catch (const fatal_report &f) {
            EXPECT_EQ(f.l1, r.l1);
            EXPECT_EQ(f.l2, r.l2);
        }
        ASSERT_EQ(calls.alert_types.size(), 1u) << r.l2;
        EXPECT_EQ(calls.alert_types[0], ALERT_FATAL);
    }
}

// The heading guard trips on a heading that is no number, and on nothing else: no gyro state
// (cold, spinning down after a vacuum failure, failed, without power), time step (none, the
// shortest, the longest) or stale indication turns a finite heading into one. With the gyro
// still, the correction is the heading error times zero, which is no number only when the
// heading is infinite: so every state reports an infinite heading too.
TEST_F(Gyros, OnlyAHeadingThatIsNoNumberTripsTheHeadingGuard)
{
    const struct {
        const char *state;
        float spin, vacuum, bus;
        int failed_slot;  // 0 none
    } states[] = {
        {"cold", 0.0f, 0.0f, 0.0f, 0},          {"running", 1.0f, 1.0f, 1.0f, 0},
        {"vacuum failed", 0.3f, 0.0f, 1.0f, 0}, {"heading gyro failed", 1.0f, 1.0f, 1.0f, FAIL_HEADING_GYRO},
        {"attitude gyros failed", 0.5f, 1.0f, 0.0f, FAIL_ATTITUDE_GYRO},
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (const auto &st : states)
        for (float prd : {0.0f, 0.001f, 0.08f})
            for (float stale : {0.0f, 270.0f, 360.0f})
                for (float heading : {0.0f, 180.0f, 359.999f, 360.0f, inf, -inf}) {
                    SCOPED_TRACE(std::string(st.state) + " step " + std::to_string(prd) + " shown " +
                                 std::to_string(stale) + " heading " + std::to_string(heading));
                    fresh();
                    static float bus;
                    bus = st.bus;
                    fm_services.bus_power_ratio = [] { return bus; };
                    nav.gyro_spin[0] = nav.gyro_spin[1] = st.spin;
                    flt[0].vacuum = st.vacuum;
                    flt[0].fail_stat[st.failed_slot] = st.failed_slot ? FAIL_MODE_FAILED : FAIL_MODE_RANDOM;
                    nav.psi_mag[0] = nav.psi_mag[1] = stale;
                    flt[0].psi_mag = heading;
                    clk.prd = prd;
                    std::string tripped;
                    try {
                        for (int k = 0; k < 10; ++k) gyros();
                    } catch (const fatal_report &f) {
                        tripped = f.l1 + " " + f.l2;
                    }
                    EXPECT_EQ(tripped, std::isfinite(heading) ? "" : "NAN! delpsi");
                }
}

}  // namespace

}  // namespace flight_model_annunciators_test
