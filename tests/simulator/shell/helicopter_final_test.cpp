// A helicopter started on a final: put on the glide path at a helicopter's approach speed and
// trimmed there, it flies a steady descent down the path with the stick and pedals centred,
// neither pitching up nor climbing away, nor turning off the runway's course: the pedals that
// follow the slip hold it crabbed as its trim flew it, none of what they held taken into the
// rudder trim besides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_PLANET.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "level_ground_test.H"
#include "runway_fixture.H"
#include "HL_GRAPH.H"

namespace {

const char *const helicopter = "Aircraft:Helicopters:Helicopter:Helicopter.acf";

class HelicopterFinal : public level_ground_test {
protected:
    std::vector<vec_apt_struct> kept_airports = vec_apt;
    int kept_top_win = wnd.top_win, kept_coordination = set.auto_coordinate_helos;

    void SetUp() override
    {
        level_ground_test::SetUp();
        go_to_planet(0, 0);
        headless_weather(0.0f, 0.0f, 0.0f);  // still air of the standard day
        wnd.top_win = SIM_WIN_CREDITS;  // a window is up: the view change redraws no background
        set.auto_coordinate_helos = 1;  // the pedals follow the slip, as the simulator starts
        // One airport on the level ground at the region's origin, its runway facing east.
        float lat, lon, el;
        latlonel_with_xyz(&lat, &lon, &el, 0.0f, 0.0f, 0.0f);
        vec_apt_struct a{};
        a.h = 0.0f;
        a.rwy.push_back(test_runway("09", lat, lon, 90.0f, 1500.0f));
        vec_apt = {a};
        msc.loc_apt_wrl = 0, msc.lcl_rwy_ram = 0, msc.backwards = 0;
    }
    void TearDown() override
    {
        vec_apt = kept_airports;
        wnd.top_win = kept_top_win;
        set.auto_coordinate_helos = kept_coordination;
    }
};

// What the first seconds after the placement showed.
struct approach {
    float speed_kts = 0.0f;              // calibrated, at the placement
    float sink_msc = 0.0f;               // the mean vertical speed, down positive
    float highest_vy = -1e9f;            // m/s, the most it climbed at any frame
    float pitch_lo = 1e9f, pitch_hi = -1e9f;
    float slowest_kts = 1e9f, fastest_kts = 0.0f;  // calibrated
    float most_bank = 0.0f;
    float most_off_course = 0.0f;  // degrees between the course through the air and the runway's
};

// The course through the air, degrees true in the region's frame.
float air_course()
{
    const flt_struct &f = flt[0];
    return std::atan2(f.vx - atm.wind_X_msc, -(f.vz - atm.wind_Z_msc)) * con.radtodeg;
}

approach fly_centred(float seconds)
{
    const flt_struct &f = flt[0];
    approach out;
    // The start's speed is an airspeed indicator's (the true speed is some 5 % more 1,000 m up).
    out.speed_kts = pitot_cas_kts(0);
    const float y0 = f.y;
    const int frames = static_cast<int>(seconds * 60.0f);
    for (int n = 0; n < frames; ++n) {
        headless_stick(HL_PTCH, 0.0f);
        headless_stick(HL_ROLL, 0.0f);
        headless_stick(HL_HDNG, 0.0f);
        headless_frame(1.0f / 60.0f);
        out.highest_vy = std::max(out.highest_vy, f.vy);
        out.pitch_lo = std::min(out.pitch_lo, f.the), out.pitch_hi = std::max(out.pitch_hi, f.the);
        out.most_bank = std::max(out.most_bank, std::fabs(f.phi));
        out.most_off_course = std::max(out.most_off_course, std::fabs(fltwrap(air_course() - 90.0f, -180.0f, 180.0f)));
        const float kts = pitot_cas_kts(0);
        out.slowest_kts = std::min(out.slowest_kts, kts), out.fastest_kts = std::max(out.fastest_kts, kts);
    }
    out.sink_msc = (y0 - f.y) / seconds;
    return out;
}

TEST_F(HelicopterFinal, FliesASteadyDescentDownThePathWithTheControlsCentred)
{
    ASSERT_NO_FATAL_FAILURE(load(helicopter));
    for (int where : {START_ON_FINAL_3NM, START_ON_FINAL_10NM}) {
        SCOPED_TRACE(where);
        init_flt(START_AT_AIRPORT, where);
        EXPECT_EQ(ctl_flown.ptch, 0.0f);
        EXPECT_EQ(ctl_flown.roll, 0.0f);
        EXPECT_EQ(ctl_flown.hdng, 0.0f);
        const float the0 = flt[0].the;
        EXPECT_NEAR(air_course(), 90.0f, 0.1f);  // on the runway's course
        EXPECT_NEAR(flt[0].psi, 90.0f, 6.0f);    // crabbed a little, its pedals following the slip
        const approach a = fly_centred(20.0f);
        // 60 knots, a helicopter's approach speed, and its sink on a 3-degree path.
        EXPECT_NEAR(a.speed_kts, 60.0f, 3.0f);
        const float sink = 60.0f * con.ktstomsc * std::sin(3.0f * con.degtorad);
        EXPECT_NEAR(a.sink_msc, sink, 0.15f);
        EXPECT_LT(a.highest_vy, 0.0f) << "climbed";
        EXPECT_GT(a.pitch_lo, the0 - 3.0f);
        EXPECT_LT(a.pitch_hi, the0 + 3.0f) << "pitched up";
        EXPECT_GT(a.slowest_kts, 55.0f);
        EXPECT_LT(a.fastest_kts, 65.0f);
        EXPECT_LT(a.most_bank, 1.0f);
        EXPECT_LT(a.most_off_course, 1.0f);
        EXPECT_FALSE(flt[0].onground_any);
    }
}

}  // namespace
