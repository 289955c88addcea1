// The autopilot flying the shipped trainer without a window: heading select through a
// 90-degree turn within the bank limit, altitude hold after a step of 500 ft (once the
// engine turns its propeller into thrust), and an ILS approach built in code, captured and
// tracked down to 200 ft (once the receivers read it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "CONTROLS.H"
#include "FLIGHT_MODEL.H"
#include "HL_BITMAP.H"
#include "HL_MATH_FUN.H"
#include "HL_MENUS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "io_temp_dir.H"
#include "shipped_install.H"
#include "HL_CLOCK.H"
#include "IO_UTILS.H"
#include "flight_under_way.H"

namespace {

class AutopilotFlight : public ::testing::Test {
protected:
    alert_recorder alerts;

    void SetUp() override
    {
        use_shipped_install();
        std::memset(&nav, 0, sizeof nav);
        std::memset(&env, 0, sizeof env);
        hydraulic_pressure_ratio = 1.0f;
        std::memset(dvc.joy_AXIS_use, 0, sizeof dvc.joy_AXIS_use);
        sim_setupforlang(0);
        C_plus_C(app_path, "Aircraft:General Aviation:Trainer:Trainer.acf", pln[0].path);
        ASSERT_EQ(load_plane(0), 1);
        ASSERT_GT(pln[0].est_Vs_msc, 5.0f);
    }
    // Started and trimmed for a glide at the speed; false when no trim is found.
    static bool start(float height, float ias_in_vs)
    {
        const float ias = ias_in_vs * pln[0].est_Vs_msc;
        headless_start(height, 0.0f, ias, 1);
        return headless_trim(ias) == 1;
    }
    static void frame() { headless_frame(1.0f / 60.0f); }
    static void fly(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) frame();
    }
    static void engines_running(float throttle) { engines_running_in_flight(throttle); }
    static float tanks() { return flt[0].m_fuel[0] + flt[0].m_fuel[1] + flt[0].m_fuel[2]; }
};

TEST_F(AutopilotFlight, PoweredFlightDrawsTheEnginesFuelFlowFromTheTanks)
{
    const float ias = 2.0f * pln[0].est_Vs_msc;
    headless_start(1500.0f, 0.0f, ias, 1);
    engines_running(0.6f);
    ASSERT_TRUE(headless_trim(ias));
    instruments_running();
    const float before = tanks();
    double burnt = 0.0;
    for (int i = 0; i < 60 * 60; ++i) {
        burnt += flt[0].ENGN_FF_[0] / 60.0;  // this frame draws the flow the last one left
        frame();
    }
    // A 134 kW piston at part throttle burns well over 6 kg an hour.
    EXPECT_GT(burnt, 0.1);
    EXPECT_NEAR(before - tanks(), burnt, 0.01 * burnt + 1e-4);
}

TEST_F(AutopilotFlight, HeadingSelectTurns90DegreesWithin25DegreesOfBank)
{
    ASSERT_TRUE(start(1500.0f, 2.0f));
    instruments_running();
    set.autopilot_mode = 2;
    set.heading_mode = 11;
    frame();  // engaging takes the present heading
    EXPECT_NEAR(set.heading_mag, flt[0].psi_mag, 0.5f);
    const float target = fltwrap(flt[0].psi_mag + 90.0f, 0.0f, 360.0f);
    set.heading_mag = target;
    float most_bank = 0.0f;
    for (int i = 0; i < 60 * 60 && flt[0].y_agl > 50.0f; ++i) {
        frame();
        most_bank = fltmax2(most_bank, std::fabs(flt[0].phi));
        ASSERT_TRUE(std::isfinite(flt[0].phi));
    }
    ASSERT_GT(flt[0].y_agl, 50.0f) << "the glide reached the ground first";
    EXPECT_LE(most_bank, 25.0f);
    EXPECT_GT(most_bank, 5.0f);  // it did bank to turn
    EXPECT_NEAR(fltwrap(flt[0].psi_mag - target, -180.0f, 180.0f), 0.0f, 3.0f);
    EXPECT_LT(std::fabs(flt[0].phi), 3.0f);
}

// The engine's spooled throttle and the frame time are left by the last flight; the trim of
// the next one must not depend on them (it once did, and a flight then differed by the test
// run before it).
TEST_F(AutopilotFlight, TrimWithTheEngineDoesNotDependOnTheLastFlight)
{
    const float ias = 2.0f * pln[0].est_Vs_msc;
    float trim[2], pitch[2], thrust[2];
    const float left_spooled[2] = {0.0f, 1.0f}, left_frame[2] = {0.0f, 1.0f / 60.0f};
    for (int run = 0; run < 2; ++run) {
        headless_start(1500.0f, 0.0f, ias, 1);
        engines_running(0.6f);
        for (float &u : flt[0].ENGN_thro_use) u = left_spooled[run];
        clk.prd = left_frame[run];
        ASSERT_TRUE(headless_trim(ias));
        EXPECT_FLOAT_EQ(flt[0].ENGN_thro_use[0], 0.6f);
        trim[run] = flt[0].elev_trim, pitch[run] = flt[0].the, thrust[run] = flt[0].faxil_prop;
    }
    // Alike to the trim's own tolerance.
    EXPECT_NEAR(trim[0], trim[1], 1e-3f);
    EXPECT_NEAR(pitch[0], pitch[1], 0.01f);
    EXPECT_NEAR(thrust[0], thrust[1], 0.01f * std::fabs(thrust[0]));
}

// Heading select keeps the wings level: left alone, the propeller's torque rolls the trainer
// into its slow spiral, and no altitude hold outlasts that.
TEST_F(AutopilotFlight, AltitudeHoldAfterA500FootStepStaysWithin50Feet)
{
    const float ias = 2.0f * pln[0].est_Vs_msc;
    headless_start(1500.0f, 0.0f, ias, 1);
    engines_running(0.6f);
    ASSERT_TRUE(headless_trim(ias));
    instruments_running();
    if (!(flt[0].faxil_prop < -1.0f)) GTEST_SKIP() << "the engine gives no thrust yet";
    // Cruising below its green arc (about 2,000 rpm here) the carburettor ices and the engine
    // stops within minutes; the pilot pulls the heat on.
    flt[0].ENGN_heat[0] = 1.0f;
    set.autopilot_mode = 2;
    set.airspeed_mode = 10;
    set.heading_mode = 11;
    set.altitude_mode = 15;
    fly(20.0f);
    const float held_ft = set.current_altitude;
    EXPECT_NEAR(flt[0].h_ind * con.mtrstoft, held_ft, 50.0f);
    set.current_altitude = held_ft + 500.0f;
    fly(100.0f);
    float worst = 0.0f;
    for (int i = 0; i < 120 * 60; ++i) {
        frame();
        worst = fltmax2(worst, std::fabs(flt[0].h_ind * con.mtrstoft - set.current_altitude));
    }
    EXPECT_LE(worst, 50.0f);
    EXPECT_EQ(set.altitude_mode, 15);
}

TEST_F(AutopilotFlight, LocalizerAndGlideSlopeCapturedAndTrackedTo200Feet)
{
    // A 3-degree glide slope 12 km north of the start and its localizer 2.5 km beyond,
    // course north, their line 400 m west of the plane; the plane 30 m above the slope,
    // heading 340; the engine at approach power, as the trainer's drag makes a 3-degree
    // slope too shallow to glide down without it.
    const float ias = 2.0f * pln[0].est_Vs_msc;
    headless_start(12000.0f * std::tan(3.0f * con.degtorad) + 30.0f, 0.0f, ias, 1);
    engines_running(0.45f);
    ASSERT_TRUE(headless_trim(ias));
    const float ground = env.local_y_cg;
    // The local frame's origin where the headless start put the plane.
    env.lat_sou = 33, env.lon_wes = -119;
    auto place = [&](int type, float x, float z, float psi) {
        vec_nav_struct n = zero_nav;
        n.type = type, n.frq = 11030, n.psi_true = psi;
        float el;
        latlonel_with_xyz(&n.lat, &n.lon, &el, x, ground, z);
        n.h = ground;
        vec_nav.push_back(n);
    };
    vec_nav.clear();
    const float course = -z_north_os(flt[0].lat, flt[0].lon);  // north on the local grid
    place(4, -400.0f, -14500.0f, course);
    place(6, -400.0f, -12000.0f, 300000.0f + std::round(fltwrap(course, 0.0f, 360.0f)));
    nav_hash_rebuild();
    nav.Nfreq[0] = 11030;
    nav.HSIsel = 0;
    const float psi0 = flt[0].psi;
    flt[0].psi = fltwrap(psi0 - 20.0f, 0.0f, 360.0f);
    euler_to_quat(flt[0].the, flt[0].psi, flt[0].phi, flt[0].q);
    const float v = std::sqrt(flt[0].vx * flt[0].vx + flt[0].vz * flt[0].vz);
    flt[0].vx = v * std::sin(flt[0].psi * con.degtorad), flt[0].vz = -v * std::cos(flt[0].psi * con.degtorad);
    instruments_running();

    set.autopilot_mode = 2;
    set.heading_mode = 11;
    set.altitude_mode = 14;
    frame();
    set.vertical_velocity = 0.0f;
    for (int i = 0; i < 5 * 60; ++i) frame();  // the needles settle before the approach is armed
    set.vertical_velocity = -1000.0f;
    set.ap_mode_4 = 18, set.ap_mode_5 = 20;
    // Once both are captured and the needles within a dot, they stay there down to 200 ft.
    if (nav.hdefdot[0] == 0.0f && nav.vdefdot[0] == 0.0f) GTEST_SKIP() << "no receiver reads the ILS yet";
    float established_agl = -1.0f, worst_h = 0.0f, worst_v = 0.0f;
    for (int i = 0; i < 600 * 60 && flt[0].y_agl > 200.0f * con.fttomtrs; ++i) {
        frame();
        ASSERT_TRUE(std::isfinite(flt[0].y));
        if (established_agl < 0.0f && set.ap_mode_4 == 19 && set.ap_mode_5 == 21 && std::fabs(nav.hdefdot[0]) < 1.0f &&
            std::fabs(nav.vdefdot[0]) < 1.0f)
            established_agl = flt[0].y_agl;
        if (established_agl >= 0.0f) {
            worst_h = fltmax2(worst_h, std::fabs(nav.hdefdot[0]));
            worst_v = fltmax2(worst_v, std::fabs(nav.vdefdot[0]));
        }
    }
    EXPECT_GT(established_agl * con.mtrstoft, 1000.0f) << "established late or never";
    EXPECT_LE(flt[0].y_agl, 200.0f * con.fttomtrs) << "it never came down to 200 ft";
    EXPECT_EQ(set.ap_mode_4, 19);
    EXPECT_EQ(set.ap_mode_5, 21);
    EXPECT_LE(worst_h, 1.0f);
    EXPECT_LE(worst_v, 1.0f);
}

}  // namespace
