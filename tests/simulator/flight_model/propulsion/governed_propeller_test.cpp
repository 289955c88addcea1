// A constant-speed propeller's governor flown: after the throttle opens in a climb its blade
// settles the same way at 10 frames a second as at 120, the thrust following the power
// without flipping from frame to frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "level_ground_test.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace flight_model_governed_propeller_test {

namespace {

const char *const columbia = "Aircraft:General Aviation:Columbia 400-Turbo-HITS:Columbia 400.acf";

class GovernedPropeller : public level_ground_flight_test {};

// What each frame of the flight leaves: thrust, propeller speed and height.
std::vector<float> thrust, prop_speed, height;
void record()
{
    thrust.push_back(flt[0].POINT_thrust[0]);
    prop_speed.push_back(flt[0].POINT_tacrad[0]);
    height.push_back(flt[0].y);
}

TEST_F(GovernedPropeller, AfterTheThrottleOpensTheBladeSettlesAlikeAtAnyFrameRate)
{
    const float rates[] = {10.0f, 15.0f, 30.0f, 60.0f, 120.0f};
    float climbed[5] = {};
    for (int k = 0; k < 5; ++k) {
        const float fps = rates[k];
        SCOPED_TRACE(std::to_string(static_cast<int>(fps)) + " frames a second");
        C_plus_C(app_path, columbia, pln[0].path);
        ASSERT_EQ(headless_load_plane(), 1);
        // A steady climb at half throttle, the throttle opened after 5 s; 15 s on.
        headless_run run;
        run.fps = fps;
        run.seconds = 20.0f;
        run.ias_factor = 1.5f;
        run.engines_running = true;
        run.events = {{0.0f, HL_THRO, 0.5f}, {5.0f, HL_THRO, 1.0f}};
        thrust.clear(), prop_speed.clear(), height.clear();
        run.each_frame = record;
        ASSERT_EQ(headless_fly(run, nullptr), HL_DONE);
        record();
        const size_t opened = static_cast<size_t>(5.0f * fps);
        ASSERT_GT(thrust.size(), opened + 2);

        // The thrust rises and settles: no frame undoes the last one's change by more than 1 %
        // of the thrust.
        int flips = 0;
        for (size_t n = opened + 2; n < thrust.size(); ++n) {
            const float d1 = thrust[n] - thrust[n - 1], d0 = thrust[n - 1] - thrust[n - 2];
            if (d1 * d0 < 0.0f && std::fabs(d1) > 0.01f * thrust[n]) ++flips;
        }
        EXPECT_EQ(flips, 0) << "frames whose thrust swung back";
        // The propeller turns at its lever's speed again.
        EXPECT_NEAR(prop_speed.back(), pln[0].RSC_redline_PROP, 0.01f * pln[0].RSC_redline_PROP) << "rad/s";
        climbed[k] = height.back() - height[opened];
    }
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(climbed[k], climbed[4], 0.02f * climbed[4])
            << "metres climbed in the 15 s after the throttle opened at " << rates[k] << " against 120 frames a second";
}

}  // namespace

}  // namespace flight_model_governed_propeller_test
