// The shipped single's take-off roll without a window: from the brakes at full power to 1.2
// times its stall speed, the distance rolled matches the integral of V / a dV, with a taken
// from the model's own forces with the aircraft held at fixed speeds on the runway.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HL_BITMAP.H"
#include "HL_MATH_FUN.H"
#include "HL_MENUS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "IN_LINE.H"
#include "SCENERY.H"
#include "level_ground_test.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace flight_model_takeoff_roll_test {

namespace {

const float frame_s = 1.0f / 60.0f;

class TakeoffRoll : public level_ground_test {
protected:
    void SetUp() override
    {
        level_ground_test::SetUp();
        ASSERT_NO_FATAL_FAILURE(load("Aircraft:General Aviation:Columbia 400-Turbo-HITS:Columbia 400.acf"));
        // The propeller governor moves the blades within their stops, as the shell's lever does.
        fm_services.set_prop_pitch = [](int e, float x) {
            flt[0].POINT_pitch_deg[e] = fltlim(x, pln[0].min_pitch[e], pln[0].max_pitch[e]);
        };
    }
    void TearDown() override
    {
        fm_services = {};
    }

    // Parked on the runway heading north, the engine at full power, the brakes off.
    static void line_up()
    {
        flt_struct &f = flt[0];
        std::memset(f.fail_stat, 0, sizeof f.fail_stat);
        headless_park(0.0f, 1);
        engines_running(1.0f);
        f.parkbrake = 0.0f;
    }
    // Speed along the heading (north), m/s.
    static float forward() { return -flt[0].vz; }
    // The pilot keeps the heading with the pedals and the stick neutral.
    static void pilot()
    {
        const flt_struct &f = flt[0];
        mnw.YK_ptch = mnw.YK_roll = 0.0f;
        mnw.YK_hdng = fltlim(-0.2f * fltwrap(f.psi, -180.0f, 180.0f) - 0.1f * f.R, -1.0f, 1.0f);
    }
    // The forward acceleration with the aircraft held at speed V on the runway, once the engine
    // and the propeller governor have settled.
    static float acceleration_at(float V)
    {
        flt_struct &f = flt[0];
        line_up();
        double sum = 0.0;
        int n = 0;
        for (int k = 0; k < 30 * 60; ++k) {
            f.vx = 0.0f, f.vz = -V;
            pilot();
            headless_frame(frame_s);
            if (k >= 26 * 60) sum += (forward() - V) / frame_s, ++n;
        }
        return static_cast<float>(sum / n);
    }
};

TEST_F(TakeoffRoll, DistanceMatchesTheIntegralOfTheForces)
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    line_up();
    const float V_end = 1.2f * a.Vs_kts * con.ktstomsc / std::sqrt(con.lcl_sig);
    ASSERT_GT(V_end, 10.0f);

    // The model's own acceleration at fixed speeds, integrated as V / a dV (trapezoids).
    const int steps = 10;
    float predicted = 0.0f, last = 0.0f;
    for (int i = 0; i <= steps; ++i) {
        const float V = V_end * static_cast<float>(i) / steps;
        const float acc = acceleration_at(V);
        ASSERT_GT(acc, 0.0f) << V;
        const float g = V / acc;
        if (i > 0) predicted += 0.5f * (g + last) * V_end / steps;
        last = g;
    }

    // The roll: brakes held till the engine and the governor have settled, then released.
    line_up();
    f.parkbrake = 1.0f;
    for (int k = 0; k < 30 * 60; ++k) pilot(), headless_frame(frame_s);
    f.parkbrake = 0.0f;
    float rolled = 0.0f, t = 0.0f;
    while (forward() < V_end && t < 120.0f) {
        pilot();
        const float v0 = forward();
        headless_frame(frame_s);
        ASSERT_TRUE(std::isfinite(f.vz));
        rolled += 0.5f * (v0 + forward()) * frame_s;
        t += frame_s;
    }
    ASSERT_GE(forward(), V_end);
    EXPECT_NEAR(rolled, predicted, 0.1f * predicted);
    std::printf("engine %.1f rad/s (red line %.1f), power %.0f W, pitch %.1f, thrust %.0f N\n", f.ENGN_tacrad[0],
                a.RSC_redline_ENGN, f.ENGN_power[0], f.POINT_pitch_deg[0], f.POINT_thrust[0]);
    std::printf("take-off roll to %.1f m/s: %.0f m in %.1f s, integral %.0f m, heading %.1f\n", V_end, rolled, t,
                predicted, f.psi);
}

}  // namespace

}  // namespace flight_model_takeoff_roll_test
