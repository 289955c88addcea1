// The engines' states once a frame: starter, fuel source and running, mixture, temperatures,
// oil, fuel flow and the batteries.
#include "engine_fixture.H"
#include "HL_CLOCK.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_TYPES.H"

// With no engines, one frame sets battery 0 to full whatever it held. It starts at 0.3 so that a
// frame which left it alone would show.
TEST_F(EngineTest, AGliderKeepsAFullBattery)
{
    pln[0].num_engines = 0;
    flt[0].ENGN_bat_volt[0] = 0.3f;
    update_engine_states();
    EXPECT_FLOAT_EQ(flt[0].ENGN_bat_volt[0], 1.0f);
}

TEST_F(EngineTest, StarterSwitchesTheIgnitionOnAndRunsDown)
{
    // A frame lasts 0.01 s here, so 0.015 s of starter covers one whole frame and part of a
    // second: 0.015 - 0.01 leaves 0.005, and the next frame stops at 0 instead of going to -0.005.
    set.starter_duration[0] = 0.015f;
    update_engine_states();
    EXPECT_EQ(flt[0].ENGN_ignition[0], 3);
    EXPECT_NEAR(set.starter_duration[0], 0.005f, 1e-6f);
    // The starter still has 0.005 s to run in this frame, so an ignition that stays at 1 shows
    // that the starter does not force it to 3.
    flt[0].ENGN_ignition[0] = 1;
    update_engine_states();
    EXPECT_EQ(flt[0].ENGN_ignition[0], 1) << "the starter only turns an ignition on that is off";
    EXPECT_FLOAT_EQ(set.starter_duration[0], 0.0f);
}

TEST_F(EngineTest, FuelComesFromTheSelectedTank)
{
    struct row {
        int selector;
        float tanks[3];
        float mixture;
        int pump_failed, pump_on;
        int drawn;  // tank drawn from, -1 none
    };
    // Selectors 1 and 2 name tanks 0 and 1, 4 takes the fullest tank and 0 takes none. An empty
    // chosen tank is not replaced by a fuller one.
    const row rows[] = {
        {4, {50, 50, 50}, 1.0f, 0, 0, 0},  // equal tanks: tank 0
        {4, {50, 60, 60}, 1.0f, 0, 0, 1},  // tank 2 must beat both strictly
        {4, {50, 60, 61}, 1.0f, 0, 0, 2},
        {2, {50, 60, 61}, 1.0f, 0, 0, 1},
        {2, {50, 0, 61}, 1.0f, 0, 0, -1},  // the chosen tank is empty
        {0, {50, 60, 61}, 1.0f, 0, 0, -1},
        {1, {50, 60, 61}, 0.025f, 0, 0, -1},  // mixture at cut-off
        {1, {50, 60, 61}, 1.0f, 1, 0, -1},    // engine pump failed, no electric pump
        {1, {50, 60, 61}, 1.0f, 1, 1, 0},
    };
    for (const row &r : rows) {
        // A frame changes the tanks, the flow and the running state, and a row may leave a pump
        // failure set, so each row starts again from the fixture's state.
        SetUp();
        flt_struct &f = flt[0];
        set.fuel_tank_selector = r.selector;
        for (int t = 0; t < 3; ++t) f.m_fuel[t] = r.tanks[t];
        f.ENGN_mixt[0] = r.mixture;
        f.ENGN_ignition[0] = 3;
        // The frame draws fuel by the flow it finds at its start: 0.5 x 0.01 s takes 0.005, so 50
        // becomes 49.995. With a flow of 0 no tank would move and the row could not tell which one
        // was chosen.
        f.ENGN_FF_[0] = 0.5f;
        if (r.pump_failed) f.fail_stat[FAIL_FUEL_PUMP_FIRST] = FAIL_MODE_FAILED;
        set.fuel_pump_on[0] = r.pump_on;
        update_engine_states();
        for (int t = 0; t < 3; ++t)
            EXPECT_FLOAT_EQ(f.m_fuel[t], r.tanks[t] - (t == r.drawn ? 0.5f * clk.prd : 0.0f))
                << "selector " << r.selector << " tank " << t;
        EXPECT_EQ(f.ENGN_burning_fuel[0], r.drawn >= 0 ? 1 : 0) << "selector " << r.selector;
        // An engine cut off from fuel loses its flow within the same frame; the 0.5 set above does
        // not fade out.
        if (r.drawn < 0) {
            EXPECT_FLOAT_EQ(f.ENGN_FF_[0], 0.0f);
        }
    }
}

// Each row has fuel and an open selector, so only the named condition decides. The limits belong
// to the running side: carburettor ice of 0.5, N1 of 1.0 and a rocket throttle of 0.01 still let
// the engine run.
TEST_F(EngineTest, WhatKeepsAnEngineFromRunning)
{
    struct row {
        const char *what;
        int kind;
        float crbice, N1, throttle;
        int ignition, failure;
        int runs;
    };
    const row rows[] = {
        {"piston", ENGN_TYPE_PISTON_INJECTED, 0, 0, 0, 3, 0, 1},
        {"piston without ignition", ENGN_TYPE_PISTON_INJECTED, 0, 0, 0, 0, 0, 0},
        {"failed engine", ENGN_TYPE_PISTON_INJECTED, 0, 0, 0, 3, FAIL_ENGINE_FIRST, 0},
        {"failed engine part", ENGN_TYPE_PISTON_INJECTED, 0, 0, 0, 3, FAIL_SEIZURE_FIRST, 0},
        {"carburettor iced up", ENGN_TYPE_PISTON_CARB, 0.6f, 0, 0, 3, 0, 0},
        {"ice in a second carburettor kind", ENGN_TYPE_PISTON_INJECTED, 0.6f, 0, 0, 3, 0, 0},
        {"carburettor ice at the limit", ENGN_TYPE_PISTON_CARB, 0.5f, 0, 0, 3, 0, 1},
        {"turbine below 1 % N1", ENGN_TYPE_TURBOPROP_FREE, 0, 0.9f, 0, 3, 0, 0},
        {"turbine at 1 % N1", ENGN_TYPE_TURBOPROP_FIXED, 0, 1.0f, 0, 3, 0, 1},
        {"jet at 1 % N1", ENGN_TYPE_JET_HIGH_BYPASS, 0, 1.0f, 0, 3, 0, 1},
        {"rocket closed", ENGN_TYPE_ROCKET, 0, 0, 0.005f, 3, 0, 0},
        {"rocket open", ENGN_TYPE_TIP_ROCKETS, 0, 0, 0.01f, 3, 0, 1},
    };
    for (const row &r : rows) {
        SetUp();
        engine(0, r.kind);
        flt_struct &f = flt[0];
        set.fuel_tank_selector = 1;
        f.m_fuel[0] = 10.0f;
        f.ENGN_crbice[0] = r.crbice;
        f.ENGN_N1_[0] = r.N1;
        f.ENGN_thro_use[0] = r.throttle;
        f.ENGN_ignition[0] = r.ignition;
        // A failure of 0 in the table means none, so a failure slot numbered 0 could not be tested
        // by a row here.
        if (r.failure) f.fail_stat[r.failure] = FAIL_MODE_FAILED;
        // Starting at 3 s makes both outcomes visible: a running engine counts on to 3.01, a
        // stopped one falls straight back to 0.
        f.ENGN_burn_duration[0] = 3.0f;
        update_engine_states();
        EXPECT_EQ(f.ENGN_burning_fuel[0], r.runs) << r.what;
        EXPECT_FLOAT_EQ(f.ENGN_burn_duration[0], r.runs ? 3.0f + clk.prd : 0.0f) << r.what;
    }
    // An electric motor needs no fuel at all.
    SetUp();
    engine(0, ENGN_TYPE_ELECTRIC);
    flt[0].ENGN_ignition[0] = 3;
    update_engine_states();
    EXPECT_EQ(flt[0].ENGN_burning_fuel[0], 1);
}

TEST_F(EngineTest, MixtureSetsPowerAndFuelFactor)
{
    // s is the engine's density ratio: best power at s - 0.3, lean limit at s - 0.5.
    struct row {
        float below_s;  // mixture = s - below_s
        float power, fuel_factor;
    };
    // Lean of best power, power falls and fuel factor rises by 0.4 per unit of mixture: 0.19 below
    // it gives 1 - 0.076 = 0.924 and 1.076. At the lean limit power drops at once to 0. On the
    // rich side power loses 0.1 and fuel gains 0.5 per unit, so 0.2 above it gives 0.98 and 1.1.
    const row rows[] = {
        {0.5f, 0.0f, 1.08f},    // lean limit: no power
        {0.49f, 0.924f, 1.076f},
        {0.3f, 1.0f, 1.0f},     // best power
        {0.1f, 0.98f, 1.1f},    // rich
        {-0.7f, 0.9f, 1.5f},
    };
    for (const row &r : rows) {
        for (float s : {1.0f, 0.7f}) {
            flt_struct &f = flt[0];
            // The wipe also clears the last row's flow, lubrication and battery charge, so the
            // last two are put back to full before the frame runs.
            f = flt_struct{};
            f.ENGN_oil_lube_rat[0] = 1.0f;
            f.ENGN_sigma[0] = s;
            f.ENGN_mixt[0] = s - r.below_s;
            f.ENGN_ignition[0] = 3;
            f.ENGN_bat_volt[0] = 1.0f;
            set.fuel_tank_selector = 1;
            f.m_fuel[0] = 10.0f;
            update_engine_states();
            EXPECT_NEAR(f.ENGN_mixt_pow_rat[0], r.power, 1e-5f) << "s " << s << " mixture s - " << r.below_s;
            // The flow is the fuel-flow law's times the mixture's fuel factor.
            const float law = engine_fuel_flow(f.ENGN_power[0], 0);
            // The next check divides by the law's flow. The flow member started at 0 and holds
            // clk.prd times the target after one frame, which is why it is divided by clk.prd as
            // well.
            ASSERT_GT(law, 0.0f);
            EXPECT_NEAR(f.ENGN_FF_[0] / clk.prd / law, r.fuel_factor, 1e-4f) << "s " << s << " mixture s - " << r.below_s;
        }
    }
    // An engine run by wire leans itself to best power.
    pln[0].drive_by_wire_EQ = 1;
    // The lever is left at full rich on purpose: one frame must move it to s - 0.3, here 0.8 - 0.3
    // = 0.5. Fuel and ignition are those of the last row above.
    flt[0].ENGN_mixt[0] = 1.0f;
    flt[0].ENGN_sigma[0] = 0.8f;
    update_engine_states();
    EXPECT_NEAR(flt[0].ENGN_mixt[0], 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(flt[0].ENGN_mixt_pow_rat[0], 1.0f);
}

TEST_F(EngineTest, FuelFlowFollowsEachKindsOutput)
{
    struct row {
        int kind;
        float expect_x;
        float multiplier;
    };
    // Power for shaft engines, thrust for jets and rockets, the rocket law for tip rockets.
    const row rows[] = {
        {ENGN_TYPE_PISTON_CARB, 90000.0f, 1.0f},    {ENGN_TYPE_TURBOPROP_FREE, 90000.0f, 1.0f},
        {ENGN_TYPE_ELECTRIC, 90000.0f, 1.0f},       {ENGN_TYPE_TURBOPROP_FIXED, 90000.0f, 1.0f},
        {ENGN_TYPE_JET_LOW_BYPASS, 7000.0f, 1.0f},  {ENGN_TYPE_JET_HIGH_BYPASS, 7000.0f, 1.0f},
        {ENGN_TYPE_ROCKET, 7000.0f, 1.0f},          {ENGN_TYPE_TIP_ROCKETS, 5000.0f, 3.0f},
    };
    for (const row &r : rows) {
        SetUp();
        engine(0, r.kind);
        pln_struct &a = pln[0];
        flt_struct &f = flt[0];
        a.num_blades[0] = 3.0f;
        // Equal sea-level, optimum and vacuum values keep the tip rockets' expected output at 5000
        // whichever of them applies.
        a.rock_max_sl = a.rock_max_opt = a.rock_max_vac = 5000.0f;
        f.ENGN_sigma[0] = 1.0f;
        f.ENGN_mixt[0] = 0.7f;  // best power for a piston at s = 1
        f.ENGN_ignition[0] = 3;
        f.ENGN_N1_[0] = 50.0f;
        f.ENGN_thro_use[0] = 1.0f;
        // Power and thrust get clearly different values, so a kind that burned by the wrong one
        // would give a different flow.
        f.ENGN_power[0] = 90000.0f;
        f.POINT_thrust[0] = 7000.0f;
        set.fuel_tank_selector = 1;
        f.m_fuel[0] = 10.0f;
        // The fuel-flow law asked for the output this kind burns by, tip rockets once a blade.
        const float law = engine_fuel_flow(r.expect_x, 0);
        // The expected flow is worked out before this call, from the inputs as set up, since the
        // frame may change them. For the electric motor the law itself gives 0, so that row
        // expects no flow.
        update_engine_states();
        EXPECT_NEAR(f.ENGN_FF_[0], r.multiplier * law * clk.prd, 1e-9f) << "kind " << r.kind;
    }
}

TEST_F(EngineTest, TurbineTemperatureAndTheCustomerBuildsOverTemperature)
{
    engine(0, ENGN_TYPE_TURBOPROP_FREE);
    flt_struct &f = flt[0];
    set.fuel_tank_selector = 1;
    f.m_fuel[0] = 10.0f;
    f.ENGN_ignition[0] = 3;
    f.ENGN_thro_use[0] = 1.0f;
    f.ENGN_N1_[0] = 2.0f;  // lit but barely turning: the hottest start
    update_engine_states();
    // One frame from cold gives 2 x 6 x 0.01 = 0.12. The member is a fraction, not degrees; the
    // cooling check below multiplies it by 680.
    EXPECT_NEAR(f.ENGN_ITT[0], 2.0f * 6.0f * clk.prd, 1e-5f);
    EXPECT_FLOAT_EQ(f.ENGN_EGT[0], f.ENGN_ITT[0]);
    EXPECT_NE(f.fail_stat[FAIL_ENGINE_FIRST], FAIL_MODE_FAILED);
    // The same hot start fails the engine only with this flag set. It is cleared before the check
    // so that it does not reach the frames below.
    prg.is_corvelle = 1;
    update_engine_states();
    prg.is_corvelle = 0;
    EXPECT_EQ(f.fail_stat[FAIL_ENGINE_FIRST], FAIL_MODE_FAILED);
    // Stopped, the turbine cools to the air: T1 = 2 x 15 - 15 degrees.
    f.fail_stat[FAIL_ENGINE_FIRST] = FAIL_MODE_RANDOM;
    f.ENGN_ignition[0] = 0;
    // 2000 frames are 20 s of cooling. The resting temperature follows the oil, so an oil
    // temperature of 0.1 would leave the turbine at 15 + 18 = 33 degrees.
    for (int i = 0; i < 2000; ++i) update_engine_states();
    EXPECT_NEAR(f.ENGN_ITT[0] * 680.0f, 15.0f + 180.0f * f.ENGN_oil_temp[0], 0.5f);
}

TEST_F(EngineTest, OilPressureAndLubrication)
{
    flt_struct &f = flt[0];
    f.ENGN_N1_[0] = 40.0f;
    // 3000 frames, or 30 s, let the pressure settle at its steady value before the failure, so
    // that the decay below starts from a known 0.6.
    for (int i = 0; i < 3000; ++i) update_engine_states();
    EXPECT_NEAR(f.ENGN_oil_press[0], 0.6f, 1e-3f);
    EXPECT_FLOAT_EQ(f.ENGN_oil_lube_rat[0], 1.0f);
    f.fail_stat[FAIL_OIL_FIRST] = FAIL_MODE_FAILED;
    // 100 frames make one second, which costs 1/300 of the lubrication. The pressure shrinks by a
    // factor of 0.995 a frame, so it falls from 0.6 to about 0.36.
    for (int i = 0; i < 100; ++i) update_engine_states();
    EXPECT_NEAR(f.ENGN_oil_lube_rat[0], 1.0f - 1.0f / 300.0f, 1e-4f);
    EXPECT_NEAR(f.ENGN_oil_press[0], 0.6f * std::pow(1.0f - 0.5f * clk.prd, 100.0f), 1e-4f);
    // Together with the second above this is 301 s, just past the 300 s needed, so it also shows
    // that the ratio stops at 0 and does not go negative.
    for (int i = 0; i < 30000; ++i) update_engine_states();
    EXPECT_FLOAT_EQ(f.ENGN_oil_lube_rat[0], 0.0f) << "all lubrication gone after 300 s";
}

TEST_F(EngineTest, BatteryLoads)
{
    struct row {
        const char *what;
        void (*on)();
        float load;
    };
    // Each load includes the 0.001 the battery draws alone: the inverter adds 0.005, the five
    // lights 0.16 together and the starter 0.75.
    const row rows[] = {
        {"battery alone", [] {}, 0.001f},
        {"avionics", [] { set.avionics_on = 1; }, 0.002f},
        {"pitot heat", [] { set.pitot_heat_on = 1; }, 0.021f},
        {"inverter", [] { set.inverter_on[0] = 1; }, 0.006f},
        {"lights", [] { flt[0].nav_lite = flt[0].bea_lite = flt[0].str_lite = flt[0].lan_lite = flt[0].tax_lite = 1; },
         0.161f},
        {"starter", [] { set.starter_duration[0] = 5.0f; }, 0.751f},
    };
    for (const row &r : rows) {
        for (int engines : {1, 2}) {
            SetUp();
            if (engines == 2) engine(1, ENGN_TYPE_PISTON_INJECTED);
            pln[0].battery_rat = 0.5f;
            set.battery_on = 1;
            r.on();
            update_engine_states();
            // The load is shared over engines x battery_rat: one engine gives 1 / 0.5 = 2 and two
            // give 1. The starter row thus draws 1.502 with one engine and 0.751 with two. A
            // current of 1 would empty a full battery in 180 s.
            const float f = 1.0f / (engines * 0.5f);
            EXPECT_NEAR(flt[0].ENGN_bat_amp[0], -f * r.load, 1e-6f) << r.what;
            EXPECT_NEAR(flt[0].ENGN_bat_volt[0], 1.0f - f * r.load * clk.prd / 180.0f, 1e-6f) << r.what;
        }
    }
    // Switched off, nothing drains; a flat battery takes no load; a battery of no capacity
    // takes none either, rather than draining by infinity.
    SetUp();
    update_engine_states();
    EXPECT_FLOAT_EQ(flt[0].ENGN_bat_volt[0], 1.0f);
    set.battery_on = 1;
    flt[0].ENGN_bat_volt[0] = 0.0f;
    update_engine_states();
    EXPECT_FLOAT_EQ(flt[0].ENGN_bat_amp[0], 0.0f);
    flt[0].ENGN_bat_volt[0] = 0.5f;
    pln[0].battery_rat = 0.0f;
    update_engine_states();
    EXPECT_FLOAT_EQ(flt[0].ENGN_bat_amp[0], 0.0f);
    EXPECT_FLOAT_EQ(flt[0].ENGN_bat_volt[0], 0.5f);
}

TEST_F(EngineTest, GeneratorsChargeTheWeakestBatteryWhicheverEngineTurnsThem)
{
    engine(1, ENGN_TYPE_PISTON_INJECTED);
    flt_struct &f = flt[0];
    f.ENGN_bat_volt[0] = 0.5f;
    f.ENGN_bat_volt[1] = 0.8f;
    f.ENGN_N1_[1] = 50.0f;
    set.generators_on[1] = 1;  // engine 0's generator is off
    // This flag marks the frame in which the battery to charge is chosen. Battery 0 at 0.5 is the
    // weakest, so engine 1's generator charges it and battery 1 stays as it is.
    clk.puff1 = 1;
    update_engine_states();
    EXPECT_FLOAT_EQ(f.ENGN_gen_amp[0], 0.0f);
    EXPECT_FLOAT_EQ(f.ENGN_gen_amp[1], 0.5f);
    EXPECT_NEAR(f.ENGN_bat_volt[0], 0.5f + 0.5f * clk.prd / 180.0f, 1e-6f);
    EXPECT_FLOAT_EQ(f.ENGN_bat_volt[1], 0.8f);
    // The charging battery is chosen only once a second; near full the current tapers.
    f.ENGN_bat_volt[0] = 0.99f;
    // The weakest battery and the one being charged now differ. The current is ten times what
    // battery 1 lacks, 10 x 0.03 = 0.3; battery 0, lacking 0.01, would have given 0.1.
    f.ENGN_bat_volt[1] = 0.97f;
    clk.puff1 = 0;
    update_engine_states();
    EXPECT_NEAR(f.ENGN_gen_amp[1], 0.3f, 1e-5f) << "taper from the weakest battery";
    EXPECT_NEAR(f.ENGN_bat_volt[0], 0.99f + 0.3f * clk.prd / 180.0f, 1e-6f) << "still charging battery 0";
    clk.puff1 = 1;
    update_engine_states();
    EXPECT_NEAR(f.ENGN_bat_volt[1], 0.97f + 0.3f * clk.prd / 180.0f, 1e-6f) << "battery 1 chosen at the second";
    // A failed generator, or one on an engine below 1 % N1, gives nothing.
    f.fail_stat[FAIL_GENERATOR_FIRST + 1] = FAIL_MODE_FAILED;
    update_engine_states();
    EXPECT_FLOAT_EQ(f.ENGN_gen_amp[1], 0.0f);
    f.fail_stat[FAIL_GENERATOR_FIRST + 1] = FAIL_MODE_RANDOM;
    // At exactly 1 % N1 the generator still gives nothing, although a turbine at that speed
    // already counts as running.
    f.ENGN_N1_[1] = 1.0f;
    update_engine_states();
    EXPECT_FLOAT_EQ(f.ENGN_gen_amp[1], 0.0f);
}

TEST_F(EngineTest, ARunningStartKeepsRunningAndSpinsUp)
{
    engine(1, ENGN_TYPE_TURBOPROP_FREE);
    pln[0].prop_gear_rat[1] = 2.0f;
    flt[0].m_fuel[1] = 50.0f;
    // Ice the last flight left in the carburettors does not stop the new start.
    flt[0].ENGN_crbice[0] = flt[0].ENGN_crbice[1] = 0.9f;
    engines_running(1.0f);
    // Idle is 70 rad/s at the engine, so a gear ratio of 2 leaves the propeller at 35.
    EXPECT_FLOAT_EQ(flt[0].POINT_tacrad[1], 35.0f) << "idle through the gear";
    EXPECT_FLOAT_EQ(flt[0].ENGN_crbice[0], 0.0f);
    // The 100 frames are one second. The states are updated before the torque in each, so the
    // torque works from that frame's running state.
    for (int frame = 0; frame < 100; ++frame) {
        update_engine_states();
        engine_torque();
    }
    for (int e = 0; e < 2; ++e) {
        EXPECT_EQ(flt[0].ENGN_burning_fuel[e], 1) << e;
        EXPECT_GT(flt[0].ENGN_tacrad[e], 70.0f) << e;
        // Propeller speed times gear ratio is the speed on the engine's side, so both shafts are
        // held against the same 70 rad/s idle and must have passed it.
        EXPECT_GT(flt[0].POINT_tacrad[e] * pln[0].prop_gear_rat[e], 70.0f) << e;
    }
    EXPECT_LT(flt[0].m_fuel[1], 50.0f) << "from the fullest tank";
}
