// Icing, fuel, hydraulics, vacuum and cabin pressure of the user plane.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "HL_CLOCK.H"
#include "shared_records.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace flight_model_fuel_ice_test {

namespace {

int power = 1;

class FuelIce : public ::testing::Test {
protected:
    void SetUp() override
    {
        VEZEZU_set_constants();
        app_id = APP_VANTREL;
        kvtest::clear_shared_records();
        clk.prd = 0.05f, clk.elapsed_time = 0.0f, clk.puff1 = 1;
        con.lcl_sig = 1.0f;
        con.sl_P_pas = 29.92f * con.hg_topas;
        power = 1;
        fm_services = {};
        fm_services.bus_has_power = [] { return power; };
        fuel_ice_reset();
    }
    void TearDown() override
    {
        fm_services = {};
        clk.puff1 = 0;
        fuel_ice_reset();
    }
    static void seconds_of_ice(int n)
    {
        for (int i = 0; i < n; ++i) airframe_and_carb_icing();
    }
    // Two turbine engines turning `ratio` of their red line, with engine-driven hydraulics.
    static void twin(float ratio)
    {
        pln[0].num_engines = 2, pln[0].ff_hydraulic = 1, pln[0].Vne_kts = 200.0f;
        pln[0].engn_type[0] = pln[0].engn_type[1] = ENGN_TYPE_TURBOPROP_FREE;
        pln[0].RSC_redline_PROP = 200.0f;
        flt[0].POINT_tacrad[0] = flt[0].POINT_tacrad[1] = 200.0f * ratio;
    }
};

TEST_F(FuelIce, AirframeIceGrowsInCloudAndMeltsInWarmAir)
{
    struct row {
        const char *what;
        float T;
        int overcast;
        float rain;
        int anti_ice, heat_failed;
        float per_second;
    } rows[] = {
        {"+5, clear", 5.0f, 0, 0.0f, 0, 0, -0.002f},
        {"-5, in overcast, rain 0.4", -5.0f, 1, 0.4f, 0, 0, 0.006f},
        {"-5, in overcast, anti-ice on", -5.0f, 1, 0.4f, 1, 0, -0.004f},
        {"-5, in overcast, anti-ice failed", -5.0f, 1, 0.4f, 1, 1, 0.006f},
        {"-20, in overcast: too cold to ice", -20.0f, 1, 0.4f, 0, 0, -0.001f},
    };
    for (const row &r : rows) {
        SetUp();
        con.lcl_T_cel_total = r.T;
        flt[0].y = 2000.0f;
        atm.cld_type[0] = r.overcast ? 4 : 0, atm.base_h_MSL[0] = 1500.0f, atm.tops_h_MSL[0] = 2500.0f;
        atm.rain_rat_amb = r.rain;
        set.anti_ice_on = r.anti_ice;
        if (r.heat_failed) flt[0].fail_stat[FAIL_ANTI_ICE] = FAIL_MODE_FAILED;
        flt[0].frame_ice = flt[0].pitot_ice = 0.5f;
        seconds_of_ice(10);
        EXPECT_NEAR(flt[0].frame_ice, 0.5f + 10 * r.per_second, 1e-5f) << r.what;
        EXPECT_NEAR(flt[0].pitot_ice, 0.5f + 10 * r.per_second, 1e-5f) << r.what;
    }
    // Not once a second: nothing; never below zero.
    clk.puff1 = 0;
    airframe_and_carb_icing();
    EXPECT_NEAR(flt[0].frame_ice, 0.49f, 1e-5f);
    clk.puff1 = 1;
    seconds_of_ice(1000);
    EXPECT_EQ(flt[0].frame_ice, 0.0f);
}

TEST_F(FuelIce, CarburettorIceOnlyInCarburettedEnginesInTheAir)
{
    pln[0].num_engines = 3;
    pln[0].engn_type[0] = ENGN_TYPE_PISTON_CARB, pln[0].engn_type[1] = ENGN_TYPE_PISTON_INJECTED;
    pln[0].engn_type[2] = ENGN_TYPE_PISTON_CARB;
    pln[0].RSC_idlespeed_ENGN = 60.0f, pln[0].RSC_mingreen_ENGN = 200.0f;
    con.lcl_T_cel_total = 10.0f;
    for (int e = 0; e < 3; ++e) flt[0].ENGN_tacrad[e] = 150.0f;  // low power
    flt[0].ENGN_heat[2] = 0.5f;                                  // half heat: no change either way
    flt[0].ENGN_crbice[2] = 0.3f;
    seconds_of_ice(10);
    EXPECT_NEAR(flt[0].ENGN_crbice[0], 0.05f, 1e-5f);
    EXPECT_EQ(flt[0].ENGN_crbice[1], 0.0f);
    EXPECT_NEAR(flt[0].ENGN_crbice[2], 0.3f, 1e-6f);

    flt[0].ENGN_tacrad[0] = 250.0f;  // cruise power clears it slowly
    seconds_of_ice(1);
    EXPECT_NEAR(flt[0].ENGN_crbice[0], 0.04f, 1e-5f);
    flt[0].ENGN_heat[0] = 1.0f;      // carburettor heat clears it fast
    seconds_of_ice(1);
    EXPECT_EQ(flt[0].ENGN_crbice[0], 0.0f);

    flt[0].ENGN_heat[0] = 0.0f, flt[0].ENGN_tacrad[0] = 150.0f, flt[0].onground_all = 1;
    seconds_of_ice(10);
    EXPECT_EQ(flt[0].ENGN_crbice[0], 0.0f);
    flt[0].onground_all = 0, con.lcl_T_cel_total = 30.0f;
    seconds_of_ice(10);
    EXPECT_EQ(flt[0].ENGN_crbice[0], 0.0f);
}

TEST_F(FuelIce, HydraulicsFadeOverThreeMinutesAfterAFailure)
{
    twin(0.9f);
    hydraulics_and_vacuum();
    EXPECT_FLOAT_EQ(hydraulic_pressure_ratio, 1.0f);
    EXPECT_EQ(ram_air_turbine_on, 0);
    // The pumps' margin (ten times the speed ratio) holds full pressure for a while; three
    // minutes after the failure nothing is left, with every engine running.
    flt[0].fail_stat[FAIL_HYDRAULICS] = FAIL_MODE_FAILED;
    for (float t : {90.0f, 170.0f, 180.0f, 400.0f}) {
        clk.elapsed_time = t;
        hydraulics_and_vacuum();
        EXPECT_NEAR(hydraulic_pressure_ratio, fminf(1.0f, fmaxf(0.0f, 9.0f * (1.0f - t / 180.0f))), 1e-4f) << t;
    }
    // Repaired: full pressure again.
    flt[0].fail_stat[FAIL_HYDRAULICS] = FAIL_MODE_RANDOM;
    hydraulics_and_vacuum();
    EXPECT_FLOAT_EQ(hydraulic_pressure_ratio, 1.0f);
}

TEST_F(FuelIce, RamAirTurbineAndAircraftWithoutEngineDrivenPumps)
{
    struct row {
        const char *what;
        int ff_hydraulic, engines;
        float ratio, Vne, kts, pressure;
        int rat;
    } rows[] = {
        {"engines at a twentieth", 1, 2, 0.05f, 200.0f, 100.0f, 0.5f, 1},
        {"engines stopped, Vne unknown", 1, 2, 0.0f, 0.0f, 100.0f, 0.0f, 1},
        {"manual controls", 0, 2, 0.0f, 200.0f, 100.0f, 1.0f, 0},
        {"glider", 1, 0, 0.0f, 200.0f, 100.0f, 1.0f, 0},
    };
    for (const row &r : rows) {
        SetUp();
        twin(r.ratio);
        pln[0].ff_hydraulic = r.ff_hydraulic, pln[0].num_engines = r.engines, pln[0].Vne_kts = r.Vne;
        flt[0].V_ind_kts = r.kts;
        for (int i = 0; i < 3; ++i) hydraulics_and_vacuum();
        EXPECT_FLOAT_EQ(hydraulic_pressure_ratio, r.pressure) << r.what;
        EXPECT_EQ(ram_air_turbine_on, r.rat) << r.what;
    }
}

TEST_F(FuelIce, VacuumFromShaftEnginesAndSpeedRatios)
{
    twin(0.5f);  // turboprops at half speed: sqrt(2 x 0.5) = 1
    con.lcl_sig = 0.25f;
    hydraulics_and_vacuum();
    EXPECT_FLOAT_EQ(engine_speed_ratio(0), 0.5f);
    EXPECT_NEAR(flt[0].vacuum, 0.5f, 1e-6f);  // full suction scaled by sqrt(sigma)
    flt[0].fail_stat[FAIL_VACUUM] = FAIL_MODE_FAILED;
    hydraulics_and_vacuum();
    EXPECT_EQ(flt[0].vacuum, 0.0f);

    SetUp();
    pln[0].num_engines = 1, pln[0].engn_type[0] = ENGN_TYPE_JET_HIGH_BYPASS;  // a jet has no pump: always full
    flt[0].ENGN_N1_[0] = 40.0f;
    hydraulics_and_vacuum();
    EXPECT_FLOAT_EQ(flt[0].vacuum, 1.0f);
    EXPECT_FLOAT_EQ(engine_speed_ratio(0), 0.4f);
    pln[0].engn_type[0] = ENGN_TYPE_PISTON_CARB, pln[0].RSC_redline_PROP = 0.0f;  // no red line: ratio 0, no NaN
    flt[0].POINT_tacrad[0] = 100.0f;
    hydraulics_and_vacuum();
    EXPECT_EQ(engine_speed_ratio(0), 0.0f);
    EXPECT_EQ(flt[0].vacuum, 0.0f);
}

TEST_F(FuelIce, CabinAltitude)
{
    // Unpressurised: the pressure altitude, 1000 ft per inch of mercury below standard.
    flt[0].h = 3000.0f, flt[0].vh_ind = 2.5f;
    con.sl_P_pas = 29.42f * con.hg_topas;
    for (int i = 0; i < 3; ++i) {
        cabin_pressure();
        EXPECT_NEAR(set.cabin_altitude_actual_m_msl, 3000.0f + 10.0f * i + 500.0f * 0.3048f, 0.05f);
        EXPECT_FLOAT_EQ(set.cabin_vvi_actual_m_msec, 2.5f);
        flt[0].h += 10.0f;
    }

    // Pressurised with bleed air: toward the set altitude at no more than the set rate.
    SetUp();
    pln[0].max_press_diff = 8.0f;
    flt[0].h = 9000.0f;
    set.bleed_air_on = 1, set.cabin_altitude_set_m_msl = 2000.0f, set.cabin_vvi_set_m_msec = 2.0f;
    set.cabin_altitude_actual_m_msl = 0.0f;
    cabin_pressure();
    EXPECT_FLOAT_EQ(set.cabin_vvi_actual_m_msec, 2.0f);
    EXPECT_FLOAT_EQ(set.cabin_altitude_actual_m_msl, 0.1f);
    set.cabin_altitude_actual_m_msl = 1990.0f;
    cabin_pressure();
    EXPECT_NEAR(set.cabin_vvi_actual_m_msec, 1.0f, 1e-4f);
    // Without bleed air the cabin leaks toward the outside.
    set.bleed_air_on = 0;
    cabin_pressure();
    EXPECT_GT(set.cabin_vvi_actual_m_msec, 300.0f);
    // Above the ceiling the cabin climbs with the aircraft.
    set.bleed_air_on = 1, set.max_allowable_altitude = 8000.0f;
    set.cabin_altitude_actual_m_msl = 2000.0f;
    cabin_pressure();
    EXPECT_NEAR(set.cabin_vvi_actual_m_msec, 0.1f * (2000.0f + 9000.0f - 8000.0f - 2000.0f), 1e-2f);
}

TEST_F(FuelIce, FuelDumpTankLimitsAndTransfer)
{
    pln[0].m_fuel_tot = 900.0f, pln[0].num_tanks = 3;
    pln[0].tank_rat[0] = pln[0].tank_rat[1] = pln[0].tank_rat[2] = 1.0f / 3.0f;
    for (float &m : flt[0].m_fuel) m = 200.0f;
    set.dumping_fuel = 1;
    clk.prd = 1.0f;
    fuel_dump_and_transfer();
    for (float m : flt[0].m_fuel) EXPECT_NEAR(m, 199.0f, 1e-3f);  // 300 kg in 300 s
    set.dumping_fuel = 0;

    struct row {
        const char *what;
        int to;
        float m0, m1, m2;
        float e0, e1, e2;
        int power;
    } rows[] = {
        {"into tank 1 from both others", 1, 200, 200, 200, 200.9f, 199.55f, 199.55f, 1},
        {"from the one holding fuel", 1, 200, 0, 100, 200.9f, 0, 99.1f, 1},
        {"into a full tank", 2, 100, 300, 100, 100, 300, 100, 1},
        {"nothing else holds fuel", 3, 0, 0, 100, 0, 0, 100, 1},
        {"no power", 1, 200, 200, 200, 200, 200, 200, 0},
        {"a tank number past the three", 7, 200, 200, 200, 200, 200, 200, 1},
        {"a negative tank number", -2, 200, 200, 200, 200, 200, 200, 1},
        {"overfull tanks come back to capacity", 0, 400, -5, 100, 300, 0, 100, 1},
    };
    for (const row &r : rows) {
        set.fuel_tank_transfer = r.to;
        power = r.power;
        flt[0].m_fuel[0] = r.m0, flt[0].m_fuel[1] = r.m1, flt[0].m_fuel[2] = r.m2;
        fuel_dump_and_transfer();
        EXPECT_NEAR(flt[0].m_fuel[0], r.e0, 1e-3f) << r.what;
        EXPECT_NEAR(flt[0].m_fuel[1], r.e1, 1e-3f) << r.what;
        EXPECT_NEAR(flt[0].m_fuel[2], r.e2, 1e-3f) << r.what;
    }

    // No tanks: nothing dumped, nothing made of a division by zero.
    pln[0].num_tanks = 0, set.dumping_fuel = 1;
    for (float &m : flt[0].m_fuel) m = 100.0f;
    fuel_dump_and_transfer();
    for (float m : flt[0].m_fuel) EXPECT_FLOAT_EQ(m, 100.0f);
}

// Refuelling through probes 4 m apart fills the first tanks at 7,370 lb a minute in all.
TEST_F(FuelIce, AirRefuellingSharesTheFlowAmongTheTanks)
{
    con.lbstokgs = 0.45359237f;
    clk.prd = 0.5f;
    for (int p = 0; p < 2; ++p) {
        pln[p].has_refuel = 1;
        flt[p].cos_the = flt[p].cos_psi = flt[p].cos_phi = 1.0f;
    }
    pln[1].refuel_X = 4.0f;
    pln[0].num_tanks = 3;
    pln[0].m_fuel_tot = 900.0f;
    pln[0].tank_rat[0] = pln[0].tank_rat[1] = pln[0].tank_rat[2] = 1.0f / 3.0f;
    air_refuelling();
    const float each = 0.45359237f * 7370.0f / 60.0f * 0.5f / 3.0f;
    for (int t = 0; t < 3; ++t) EXPECT_NEAR(flt[0].m_fuel[t], each, 1e-4f);
    // Full tanks stay full; 6 m apart nothing flows.
    for (int k = 0; k < 40; ++k) air_refuelling();
    EXPECT_NEAR(flt[0].m_fuel[0], 300.0f, 1e-3f);
    flt[0].m_fuel[0] = 0.0f;
    pln[1].refuel_X = 6.0f;
    air_refuelling();
    EXPECT_EQ(flt[0].m_fuel[0], 0.0f);
}

}  // namespace

}  // namespace flight_model_fuel_ice_test
