// The shipped trainer's fixed-pitch propeller at full throttle: on the brakes and in the
// steady climb at its best-climb speed it settles where the type's does, at or under the
// engine's red line.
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
#include "flat_terrain.H"
#include "io_temp_dir.H"
#include "shipped_install.H"

namespace {

const float frame_s = 1.0f / 60.0f;

class PropellerRpm : public ::testing::Test {
protected:
    alert_recorder alerts;
    global_kept<float> mtbf{mean_time_between_failure_hrs};
    region_kept region;

    void SetUp() override
    {
        use_shipped_install();
        level_dry_ground();
        sim_setupforlang(0);
        C_plus_C(app_path, "Aircraft:General Aviation:Trainer:Trainer.acf", pln[0].path);
        ASSERT_EQ(load_plane(0), 1);
        std::memset(flt[0].fail_stat, 0, sizeof flt[0].fail_stat);
        headless_weather(0.0f, 0.0f, 0.0f);
        ASSERT_EQ(headless_load(pln[0].m_max, -1.0f), 1);
    }

    static void full_throttle()
    {
        engines_running(0.0f);
        headless_holds_off();
        headless_set({0.0f, HL_THRO, 1.0f});
        headless_set({0.0f, HL_MIXT, 1.0f});
    }
    static float engine_rpm() { return flt[0].ENGN_tacrad[0] * 60.0f / (2.0f * static_cast<float>(M_PI)); }

    // On the brakes, stick and pedals neutral, after 20 s at full throttle.
    static float static_rpm()
    {
        headless_park(0.0f, 1);
        full_throttle();
        headless_set({0.0f, HL_BRAKE, 1.0f});
        for (int n = 0; n < 20 * 60; ++n) {
            mnw.YK_ptch = mnw.YK_roll = mnw.YK_hdng = 0.0f;
            headless_frame(frame_s);
        }
        EXPECT_LT(std::fabs(flt[0].vz), 0.1f) << "held by the brakes";
        return engine_rpm();
    }

    // Trimmed in the steady climb at `kias`, 300 m up: the engine turns 20 s at that speed (the
    // aircraft put back on its path each second) before the last trim.
    static float climb_rpm(float kias)
    {
        const float ias = kias * con.ktstomsc;
        headless_start(300.0f, 0.0f, ias, 1);
        full_throttle();
        for (int s = 0; s < 20; ++s) {
            headless_start(300.0f, 0.0f, ias, 1);
            if (headless_trim_result(ias) != HL_DONE) headless_start(300.0f, 0.0f, ias, 1);
            for (int n = 0; n < 60; ++n) headless_frame(frame_s);
        }
        headless_start(300.0f, 0.0f, ias, 1);
        EXPECT_EQ(headless_trim_result(ias), HL_DONE);
        EXPECT_GT(flt[0].vy, 2.0f) << "climbs";
        return engine_rpm();
    }
};

TEST_F(PropellerRpm, FullThrottleHoldsTheRedLine)
{
    const float red = pln[0].RSC_redline_ENGN * 60.0f / (2.0f * static_cast<float>(M_PI));
    ASSERT_NEAR(red, 2700.0f, 1.0f);
    const struct {
        const char *what;
        bool on_brakes;
        float kias;
        float lo, hi;  // rpm
    } cases[] = {{"static, on the brakes", true, 0.0f, 2250.0f, 2500.0f},
                 {"steady climb at 74 kt", false, 74.0f, 2300.0f, 2700.0f},
                 {"steady climb at 90 kt", false, 90.0f, 2350.0f, 2700.0f}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const float rpm = c.on_brakes ? static_rpm() : climb_rpm(c.kias);
        EXPECT_GE(rpm, c.lo);
        EXPECT_LE(rpm, c.hi);
        std::printf("%s: %.0f rpm, shaft power %.1f kW\n", c.what, rpm, flt[0].ENGN_power[0] / 1000.0f);
    }
}

}  // namespace
