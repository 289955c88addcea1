// Automatic flying of the shipped aircraft without a window: from the brakes on the traffic
// runway, the automatic pilot takes off, raises the gear and climbs for a minute with no crash
// and no restart, never back on the ground and never levelled off just above it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "level_ground_test.H"
#include "flight_under_way.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace flight_model_automatic_takeoff_test {

namespace {

const float frame_s = 1.0f / 60.0f;

struct flight_calls {
    int crashes = 0, restarts = 0;
};
flight_calls calls;

class AutomaticTakeoff : public level_ground_test {
protected:
    std::vector<vec_apt_struct> kept_airports = vec_apt;

    void SetUp() override
    {
        level_ground_test::SetUp();
        calls = flight_calls{};
        std::memset(&nav, 0, sizeof nav);
    }
    void TearDown() override
    {
        fm_services = {};
        msc.ai_flys = 0;
        vec_apt = kept_airports;
    }
    // Parked on a runway heading north, the engines running, the automatic pilot flying: the
    // records of a crash and a restart in place of the shell's.
    static void line_up()
    {
        fm_services.init_flt = [](int, int) { ++calls.restarts; };
        fm_services.plugin_event = [](int event, int, int, int, int) {
            if (event == 2) ++calls.crashes;
        };
        vec_apt_struct apt{};
        vec_rwy_struct rwy{};
        rwy.psi_true = 0.0f;
        apt.rwy.push_back(rwy);
        vec_apt = {apt};
        msc.ai_apt_wrl_use = msc.ai_rwy_wrl_use = 0;
        msc.ai_directn_use = 1;
        headless_park(0.0f, 1);
        engines_running(0.0f);
        // The gyros spun up and the autopilot's servos switched in, as a flight set-up leaves them.
        gyros_spun_up();
        set.autopilot_mode = 2;
        set.reset_on_crash = 0;
        msc.ai_flys = 1;
    }
};

// What a take-off and first climb showed.
struct climb_out {
    float lift_off = -1.0f;        // s from the brakes to 10 m over the ground
    bool touched_again = false;    // on the ground after that
    float gained_20s = 0.0f;       // m climbed in the 20 s after lift-off
    float sank = 0.0f;             // m, the most it came down from its highest point
    float at_30s = 0.0f, at_60s = 0.0f;
    int gear_handle = 1;
};

climb_out fly_take_off()
{
    climb_out out;
    const flt_struct &f = flt[0];
    float highest = 0.0f;
    for (int n = 0; n < 150 * 60; ++n) {
        headless_frame(frame_s);
        const float t = static_cast<float>(n + 1) * frame_s;
        if (out.lift_off < 0.0f) {
            if (f.y_agl > 10.0f) out.lift_off = t;
            continue;
        }
        const float since = t - out.lift_off;
        out.touched_again = out.touched_again || f.onground_any;
        highest = std::max(highest, f.y_agl);
        out.sank = std::max(out.sank, highest - f.y_agl);
        if (since <= 20.0f) out.gained_20s = f.y_agl - 10.0f;
        if (since <= 30.0f) out.at_30s = f.y_agl;
        out.at_60s = f.y_agl;
        if (since >= 60.0f) break;
    }
    out.gear_handle = set.gear_handle_status;
    return out;
}

TEST_F(AutomaticTakeoff, TheShippedAircraftTakeOffAndClimbForAMinute)
{
    const char *const aircraft[] = {
        "Aircraft:General Aviation:Columbia 400-Turbo-HITS:Columbia 400.acf",
        "Aircraft:General Aviation:Trainer:Trainer.acf",
        "Aircraft:Heavy Metal:B747-400 United:United-Air.acf",
        "Aircraft:Heavy Metal:KC-10:KC-10.acf",
    };
    for (const char *path : aircraft) {
        SCOPED_TRACE(path);
        ASSERT_NO_FATAL_FAILURE(load(path));
        calls = flight_calls{};
        line_up();
        const climb_out out = fly_take_off();
        EXPECT_EQ(calls.crashes, 0);
        EXPECT_EQ(calls.restarts, 0);
        ASSERT_GT(out.lift_off, 0.0f) << "never lifted off";
        EXPECT_LT(out.lift_off, 90.0f);
        EXPECT_FALSE(out.touched_again);
        EXPECT_GT(out.gained_20s, 40.0f) << "levelled off over the runway";
        EXPECT_LT(out.sank, 5.0f) << "dived back toward the runway";
        EXPECT_GT(out.at_60s, out.at_30s) << "still climbing";
        EXPECT_EQ(out.gear_handle, 0);
    }
}

}  // namespace

}  // namespace flight_model_automatic_takeoff_test
