// The shipped trainer's propeller on a test stand, flown frame by frame with the headless
// harness: held still in still air at full propeller speed, its wash settles where momentum
// theory puts it and its shaft power exceeds the ideal by a plausible figure of merit; in the
// stream of a glide with the engine off it windmills and drags.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "FLIGHT_MODEL.H"
#include "HL_BITMAP.H"
#include "HL_MATH_FUN.H"
#include "HL_MENUS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "IN_LINE.H"
#include "io_temp_dir.H"
#include "shipped_install.H"
#include "IO_UTILS.H"

namespace {

class StaticThrust : public ::testing::Test {
protected:
    alert_recorder alerts;

    void SetUp() override
    {
        use_shipped_install();
        std::memset(&flt[1], 0, sizeof flt[1]);
        sim_setupforlang(0);
        C_plus_C(app_path, "Aircraft:General Aviation:Trainer:Trainer.acf", pln[0].path);
        ASSERT_EQ(load_plane(0), 1);
    }
    void TearDown() override
    {
        set.carried_on_mothership = 0;
        prg.cycout = 0;
    }
};

// Each disc on the stand: DVinc settles on momentum theory within 2 % and the shaft power
// exceeds the ideal by a figure of merit a real disc of its kind reaches. Each turns at its red
// line, where its outer blades meet the air at Mach 0.65 to 0.8 and stall at that Mach number
// at these pitches: the helicopter's rotor at a collective of 15 degrees (1.6 times its
// weight's thrust) and the constant-speed propeller at its fine pitch near 0.3, the trainer's
// fixed-pitch cruise propeller, its inner half stalled too, at 2 to 2.5 lbf a horsepower (near
// 0.2).
TEST_F(StaticThrust, WashAndPowerOnTheStand)
{
    const struct {
        const char *path;
        int disc;
        float pitch;  // blade pitch or collective, or none (below -90)
        float merit_lo, merit_hi;
    } cases[] = {{"Aircraft:General Aviation:Trainer:Trainer.acf", 0, -99.0f, 0.18f, 0.6f},
                 {"Aircraft:General Aviation:Columbia 400-Turbo-HITS:Columbia 400.acf", 0, 12.0f, 0.27f, 0.85f},
                 {"Aircraft:Helicopters:Helicopter:Helicopter.acf", 0, 15.0f, 0.27f, 0.85f}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        std::memset(&pln[0], 0, sizeof pln[0]);
        std::memset(&flt[0], 0, sizeof flt[0]);
        C_plus_C(app_path, c.path, pln[0].path);
        ASSERT_EQ(load_plane(0), 1);
        headless_start(50.0f, 0.0f, 0.0f, 1);
        flt_struct &f = flt[0];
        hold_on_stand();

        const int d = c.disc;
        const float omega = pln[0].RSC_redline_PROP;
        ASSERT_GT(omega, 10.0f);
        for (int n = 0; n < 20 * 60; ++n) {
            for (int k = 0; k < pln[0].num_thrustpoints; ++k) f.POINT_tacrad[k] = f.ENGN_tacrad[k] = omega;
            if (c.pitch > -90.0f) f.POINT_pitch_deg[d] = c.pitch;
            headless_frame(1.0f / 60.0f);
            ASSERT_TRUE(std::isfinite(f.DVinc[d])) << n;
        }
        const float T = f.POINT_thrust[d], A = pln[0].discarea[d], rho = con.lcl_r_met;
        ASSERT_GT(T, 500.0f);
        EXPECT_NEAR(f.DVinc[d], std::sqrt(T / (rho * A)), 0.02f * f.DVinc[d]);
        const float ideal = std::pow(T, 1.5f) / std::sqrt(2.0f * rho * A);
        const float shaft = f.POINT_drag_TRQ[d] * f.POINT_tacrad[d];
        const float merit = ideal / shaft;
        EXPECT_GT(shaft, ideal);
        EXPECT_GE(merit, c.merit_lo);
        EXPECT_LE(merit, c.merit_hi);
        std::printf("%s: static thrust %.0f N at %.1f rad/s, wash %.2f m/s, shaft %.0f W, ideal %.0f W, "
                    "figure of merit %.3f\n",
                    c.path, T, omega, f.DVinc[d], shaft, ideal, merit);
    }
}

// The stand moving at a speed through still air (m/s along the start's heading).
void stand_in_stream()
{
    hold_on_stand();
    flt[1].vx = flt[0].vx, flt[1].vy = flt[0].vy, flt[1].vz = flt[0].vz;
}

// Engine off in the stream of the trainer's best glide (68 kt): the propeller, left turning as
// an engine that has just quit, windmills against the engine's friction instead of stopping;
// it drags, more than the same propeller held still, and the power its drag takes from the
// air covers what the engine's friction takes from the shaft.
TEST_F(StaticThrust, AWindmillingPropellerDragsMoreThanAStoppedOne)
{
    flt_struct &f = flt[0];
    float drag[2] = {0.0f, 0.0f}, rpm = 0.0f;
    for (int held_still = 0; held_still < 2; ++held_still) {
        SCOPED_TRACE(held_still ? "held still" : "windmilling");
        ASSERT_EQ(headless_load_plane(), 1);
        headless_start(1500.0f, 0.0f, 68.0f * con.ktstomsc, 1);
        engines_stopped();
        stand_in_stream();
        for (int n = 0; n < 20 * 60; ++n) {
            if (held_still) f.POINT_tacrad[0] = f.ENGN_tacrad[0] = 0.0f;
            headless_frame(1.0f / 60.0f);
        }
        ASSERT_EQ(f.ENGN_burning_fuel[0], 0);
        drag[held_still] = -f.POINT_thrust[0];
        EXPECT_GT(drag[held_still], 0.0f);
        if (held_still) continue;
        rpm = f.POINT_tacrad[0] * 60.0f / (2.0f * con.pi);
        EXPECT_GT(rpm, 500.0f);
        EXPECT_LT(rpm, 1500.0f);
        // Steady: the air's torque drives the engine against its friction.
        EXPECT_LT(f.ENGN_TRQ[0], 0.0f);
        EXPECT_NEAR(-f.POINT_drag_TRQ[0], -f.ENGN_TRQ[0], 0.05f * -f.ENGN_TRQ[0]);
        const float v = std::sqrt(f.vx * f.vx + f.vy * f.vy + f.vz * f.vz);
        EXPECT_GT(drag[0] * v, -f.ENGN_TRQ[0] * f.ENGN_tacrad[0]);
    }
    // A windmilling fixed propeller of the trainer's kind drags about a third more than stopped.
    EXPECT_GT(drag[0], 1.2f * drag[1]);
    EXPECT_LT(drag[0], 3.0f * drag[1]);
    std::printf("68 kt, engine off: windmilling %.0f N at %.0f rpm, held still %.0f N\n", drag[0], rpm, drag[1]);
}

}  // namespace
