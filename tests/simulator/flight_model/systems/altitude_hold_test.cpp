// Altitude hold engaged below its target, on the shipped airliner and trainer: from level
// flight with the auto-throttle holding the speed, and from steady climbs with the throttle left
// where it is, up to the fastest each can fly (the airliner's 4,000 ft/min and more, 584 ft
// below, where the hold starts its capture at once). It climbs no faster than its rate limit (a
// fifth over at most), captures the target and keeps it within 100 ft: levelling off, the
// aircraft speeds up, and the pitch the hold flies follows the smaller angle of attack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "level_ground_test.H"
#include "flight_under_way.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace flight_model_altitude_hold_test {

namespace {

const char *const airliner = "Aircraft:Heavy Metal:B747-400 United:United-Air.acf";
const char *const trainer = "Aircraft:General Aviation:Trainer:Trainer.acf";

class AltitudeHold : public level_ground_flight_test {
protected:
    void SetUp() override
    {
        level_ground_flight_test::SetUp();
        hydraulic_pressure_ratio = 1.0f;
    }

    // The aircraft at its own loading, 900 m up, flying steadily at a calibrated speed on a path
    // (degrees), its throttle found for it; the gyros and the bus running as in a flight under
    // way, carburettor heat on (cruising below its green arc a carburettor ices).
    static void steady(const char *path, float ias_in_vs, float climb_deg)
    {
        C_plus_C(app_path, path, pln[0].path);
        ASSERT_EQ(headless_load_plane(), 1) << path;
        headless_weather(0.0f, 0.0f, 0.0f);
        const float ias = ias_in_vs * pln[0].est_Vs_msc;
        headless_start(900.0f, 0.0f, ias, 1);
        engines_running(0.5f);
        headless_holds_off();
        for (headless_control lever : {HL_PROP, HL_MIXT}) headless_set({0.0f, lever, 1.0f});
        for (int e = 0; e < pln[0].num_engines; ++e) place_heat(0, e, 1.0f);
        ASSERT_EQ(headless_trim_path(ias, climb_deg), HL_DONE);
        instruments_running();
        set.airspeed_mode = set.heading_mode = set.altitude_mode = set.ap_mode_4 = set.ap_mode_5 = 9;
    }
};

TEST_F(AltitudeHold, EngagedBelowItsTargetInAnyClimbItClimbsWithinItsRateAndHoldsIt)
{
    const float fps = 30.0f;
    const struct {
        const char *path;
        float ias_in_vs, climb_deg;
        bool autothrottle;
        float below_ft;  // how far below the target the hold engages
    } rows[] = {{airliner, 2.4f, 0.0f, true, 900.0f},   {airliner, 2.4f, 2.0f, false, 900.0f},
                {airliner, 2.0f, 10.0f, false, 584.0f}, {airliner, 1.8f, 12.0f, false, 584.0f},
                {airliner, 1.6f, 8.0f, false, 584.0f},  {trainer, 2.2f, 0.0f, true, 900.0f},
                {trainer, 2.0f, 2.5f, false, 900.0f},   {trainer, 1.5f, 6.0f, false, 300.0f}};
    for (const auto &r : rows) {
        SCOPED_TRACE(std::string(r.path) + ", engaged " + std::to_string(static_cast<int>(r.below_ft)) +
                     " ft below in a climb of " + std::to_string(r.climb_deg) + " degrees");
        ASSERT_NO_FATAL_FAILURE(steady(r.path, r.ias_in_vs, r.climb_deg));
        const auto frame = [&] { headless_frame(1.0f / fps); };
        for (int n = 0; n < static_cast<int>(2.0f * fps); ++n) frame();  // the instruments read the flight
        const float target = flt[0].h_ind * con.mtrstoft + r.below_ft;
        set.autopilot_mode = 2;
        set.heading_mode = 11;  // heading select keeps the wings level
        set.altitude = target;  // the dialled altitude, where the aircraft has a selector
        if (r.autothrottle) set.airspeed = flt[0].V_ind_kts, set.airspeed_mode = 10;
        set.altitude_mode = 15;
        frame();
        // Without a selector the hold takes the present height; the target then set as a
        // selector would.
        set.current_altitude = target;
        const float limit = set.vertical_velocity;  // ft/min, as the engagement set it
        EXPECT_GE(limit, 500.0f);
        float fastest = 0.0f, worst = 0.0f;
        bool captured = false;
        for (int n = 0; n < static_cast<int>(300.0f * fps); ++n) {
            frame();
            ASSERT_TRUE(std::isfinite(flt[0].h_ind));
            fastest = std::max(fastest, flt[0].vh_ind * con.msctofpm);
            const float off = std::fabs(flt[0].h_ind * con.mtrstoft - target);
            captured = captured || off < 50.0f;
            if (captured) worst = std::max(worst, off);
        }
        EXPECT_TRUE(captured) << flt[0].h_ind * con.mtrstoft << " ft";
        EXPECT_LE(worst, 100.0f) << "ft from the target once captured, engaged at " << limit << " ft/min";
        EXPECT_LE(fastest, 1.2f * limit) << "ft/min against a limit of " << limit;
        EXPECT_EQ(set.altitude_mode, 15);
    }
}

}  // namespace

}  // namespace flight_model_altitude_hold_test
