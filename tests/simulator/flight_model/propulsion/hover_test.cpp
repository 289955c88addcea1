// The shipped helicopter held in the hover without a window: the throttle set, the collective
// found by bisection, the attitude and heading held by a simple pilot on the cyclic and the
// tail rotor; it then stays at its height for half a minute with its rotor speed steady.
#include <gtest/gtest.h>

#include <algorithm>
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
namespace flight_model_hover_test {

namespace {

const float frame_s = 1.0f / 60.0f;

struct hover_figures {
    float mean_vy = 0.0f;                  // m/s over the measured span
    float rotor_lo = 1e9f, rotor_hi = 0.0f;  // rad/s
    float rotor_mean = 0.0f;
    float height_lo = 1e9f, height_hi = -1e9f;  // above the ground, m
    bool finite = true;
    bool touched = false;  // the skids met the ground
};

class Hover : public level_ground_test {
protected:
    void SetUp() override
    {
        level_ground_test::SetUp();
        ASSERT_NO_FATAL_FAILURE(load("Aircraft:Helicopters:Helicopter:Helicopter.acf"));
        ASSERT_EQ(pln[0].prop_type[0], 3);
    }
    void TearDown() override
    {
        set.carried_on_mothership = 0;
    }

    // Started at rest 30 m up with the engine running at the throttle and the rotors at their
    // speed, settled on a stand, then flown free at the collective: `settle` seconds, then
    // `measure` seconds measured.
    static hover_figures fly(float collective, float throttle, float settle, float measure)
    {
        const pln_struct &a = pln[0];
        flt_struct &f = flt[0];
        std::memset(f.fail_stat, 0, sizeof f.fail_stat);
        headless_start(30.0f, 0.0f, 0.0f, 1);
        f.vx = f.vy = f.vz = 0.0f;
        engines_running(throttle);
        f.ENGN_N1_[0] = 100.0f;
        for (int k = 0; k < a.num_thrustpoints; ++k) {
            f.ENGN_tacrad[k] = a.RSC_redline_ENGN;
            f.POINT_tacrad[k] = a.RSC_redline_ENGN / a.prop_gear_rat[k];
        }
        // First on a stand at the start point, till the engine, the rotor and its wash have
        // settled at this collective; then free.
        hold_on_stand();
        for (int n = 0; n < static_cast<int>(10.0f / frame_s); ++n) {
            f.POINT_pitch_deg[0] = collective;
            headless_frame(frame_s);
        }
        set.carried_on_mothership = 0;
        const float psi0 = f.psi;
        float tail = 0.0f;
        hover_figures h;
        double vy_sum = 0.0, w_sum = 0.0;
        int n_measured = 0;
        const int frames = static_cast<int>((settle + measure) / frame_s + 0.5f);
        const int first = static_cast<int>(settle / frame_s + 0.5f);
        for (int n = 0; n < frames; ++n) {
            // The pilot: level attitude against the drift, the heading on the tail rotor.
            const float fwd = -(f.vz * f.cos_psi - f.vx * f.sin_psi), right = f.vx * f.cos_psi + f.vz * f.sin_psi;
            const float the_ref = fltlim(1.0f * fwd, -8.0f, 8.0f), phi_ref = fltlim(-1.0f * right, -8.0f, 8.0f);
            mnw.YK_ptch = fltlim(0.1f * (the_ref - f.the) - 0.05f * f.Q, -1.0f, 1.0f);
            mnw.YK_roll = fltlim(0.1f * (phi_ref - f.phi) - 0.05f * f.P, -1.0f, 1.0f);
            const float yaw_err = fltwrap(f.psi - psi0, -180.0f, 180.0f);
            tail = fltlim(tail - frame_s * 0.05f * yaw_err, -1.0f, 1.0f);
            mnw.YK_hdng = fltlim(tail - 0.05f * yaw_err - 0.03f * f.R, -1.0f, 1.0f);
            f.POINT_pitch_deg[0] = collective;
            headless_frame(frame_s);
            if (!std::isfinite(f.y) || !std::isfinite(f.vy) || !std::isfinite(f.POINT_tacrad[0]) ||
                !std::isfinite(f.the) || !std::isfinite(f.phi)) {
                h.finite = false;
                return h;
            }
            if (f.onground_any) h.touched = true;
            if (n < first) continue;
            vy_sum += f.vy;
            w_sum += f.POINT_tacrad[0];
            ++n_measured;
            h.rotor_lo = std::min(h.rotor_lo, f.POINT_tacrad[0]);
            h.rotor_hi = std::max(h.rotor_hi, f.POINT_tacrad[0]);
            h.height_lo = std::min(h.height_lo, f.y_agl);
            h.height_hi = std::max(h.height_hi, f.y_agl);
        }
        h.mean_vy = n_measured ? static_cast<float>(vy_sum / n_measured) : 0.0f;
        h.rotor_mean = n_measured ? static_cast<float>(w_sum / n_measured) : 0.0f;
        return h;
    }
};

TEST_F(Hover, TrimmedCollectiveHoldsTheHeightWithTheRotorSteady)
{
    const pln_struct &a = pln[0];
    const float throttle = 0.65f;
    // Bisection on the collective: a climb means too much.
    float lo = a.min_pitch[0], hi = a.max_pitch[0];
    const hover_figures top = fly(hi, throttle, 10.0f, 5.0f);
    ASSERT_TRUE(top.finite);
    ASSERT_GT(top.mean_vy, 0.0f) << "full collective does not lift the helicopter";
    ASSERT_FALSE(top.touched);
    for (int it = 0; it < 14; ++it) {
        const float mid = 0.5f * (lo + hi);
        const hover_figures h = fly(mid, throttle, 10.0f, 5.0f);
        ASSERT_TRUE(h.finite) << mid;
        (h.mean_vy > 0.0f && !h.touched ? hi : lo) = mid;
    }
    const float collective = 0.5f * (lo + hi);
    const hover_figures h = fly(collective, throttle, 10.0f, 30.0f);
    ASSERT_TRUE(h.finite);
    const flt_struct &f = flt[0];
    EXPECT_NEAR(h.mean_vy, 0.0f, 0.3f);
    EXPECT_LT(h.rotor_hi - h.rotor_lo, 0.02f * h.rotor_mean);
    EXPECT_FALSE(h.touched);
    EXPECT_NEAR(h.height_lo, 30.0f, 10.0f);
    EXPECT_NEAR(h.height_hi, 30.0f, 10.0f);
    EXPECT_LT(std::fabs(f.the), 20.0f);
    EXPECT_LT(std::fabs(f.phi), 20.0f);
    std::printf("hover: collective %.2f deg, mass %.0f kg, thrust %.0f N, rotor %.2f..%.2f rad/s, mean vy %.3f m/s, "
                "height %.1f..%.1f m, power %.0f W\n",
                collective, f.m_total, f.POINT_thrust[0], h.rotor_lo, h.rotor_hi, h.mean_vy, h.height_lo,
                h.height_hi, f.ENGN_power[0]);
}

}  // namespace

}  // namespace flight_model_hover_test
