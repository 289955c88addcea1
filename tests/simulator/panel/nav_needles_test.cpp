// The heading and navigation needles through the panel pass: the HSI knobs' wrap, the
// deviation display's parked glide-slope pointers, the CDI without avionics, the compass's
// acceleration deflection and lag, the ADF and RMI needles' rates and an unknown type.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "HL_WINDOWS.H"
#include "panel_fixture.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_nav_needles_test {

namespace {

using panel_recorder::calls;

// Every test here starts from the base fixture plus working degree and radian factors and a
// cos_phi of 1.
class NavNeedles : public PanelTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the values set below it are the ones each test sees.
        PanelTest::SetUp();
        con.degtorad = 0.017453293f, con.radtodeg = 57.29578f;
        flt[0].cos_phi = 1;
    }
};

// Each row gives a knob's centre as an offset from the slot centre, the value before the press,
// the side pressed and the value expected after one click of one degree.
TEST_F(NavNeedles, HsiKnobsWrapThroughNorthBothWays)
{
    slot(0, 110, 500, 400);
    power(true);
    const struct {
        const char *name;
        float x, y, from, dir, to;
        bool course;
    } rows[] = {
        {"course up from 359.5", -55, -59, 359.5f, 1, 0.5f, true},
        {"course down from 0.5", -55, -59, 0.5f, -1, 359.5f, true},
        {"heading up from 359.5", 55, -59, 359.5f, 1, 0.5f, false},
        {"heading down from 0.5", 55, -59, 0.5f, -1, 359.5f, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        // A reference, so the press below changes the real course or heading and the check reads
        // the same variable.
        float &field = r.course ? nav.OBS_mag[0] : set.heading_mag;
        field = r.from;
        // The press lands 3 units right of and above the knob's centre to turn up, left of and
        // below it to turn down: for the course knob 448, 344 against 442, 338.
        frame(true, 500 + r.x + 3 * r.dir, 400 + r.y + 3 * r.dir);
        EXPECT_NEAR(field, r.to, 1e-3f);
    }
    // Held past half a second the knob runs at 30 degrees a second.
    nav.OBS_mag[0] = 100;
    // With this flag at 0 a press moved a whole degree; at 1 the same press moves by rate times
    // frame length.
    inp.delay_dragging = 1;
    frame(true, 500 - 55 + 3, 400 - 59 + 3);
    EXPECT_NEAR(nav.OBS_mag[0], 100 + 30 * clk.prd, 1e-3f);
    // Untouched, a course of 360 stays as it is.
    inp.delay_dragging = 0;
    // Wrapping on every frame instead of on a turn would make this 0, which the exact comparison
    // would catch.
    nav.OBS_mag[0] = 360;
    frame();
    EXPECT_EQ(nav.OBS_mag[0], 360.0f);
}

TEST_F(NavNeedles, GlideSlopePointersShowOnlyForAGlideSlopeSignal)
{
    power(true);
    slot(0, 110, 500, 400);
    // One dot off centre, so a live pointer has a place of its own to check: -8.2.
    nav.vdefdot[0] = 1;
    const struct {
        int station, ntf;
        bool live;
    } rows[] = {{4, 1, true}, {4, 0, false}, {5, 1, false}, {3, 2, false}};
    // Only station type 4 together with flag 1 is live. The other rows fail on the flag or on the
    // type, and then two needles of kind 39 replace the pair 31 and 33.
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << "station " << r.station << " flag " << r.ntf);
        nav.type[0] = r.station, nav.ntf[0] = r.ntf;
        frame();
        EXPECT_EQ(needles_of_kind(31).size(), r.live ? 1u : 0u);
        EXPECT_EQ(needles_of_kind(33).size(), r.live ? 1u : 0u);
        EXPECT_EQ(needles_of_kind(39).size(), r.live ? 0u : 2u);
        if (r.live) {
            EXPECT_NEAR(needles_of_kind(31)[0].py, -8.2f, 1e-3f);
        }
    }
}

TEST_F(NavNeedles, TheCdiCentresAndFlagsNoSignalWithoutAvionics)
{
    slot(0, 131, 500, 400);
    // The first bar moves 5.1 units a dot sideways, so 2 dots give 10.2; the second moves against
    // the sign of its deflection, so -1 dot gives 5.1.
    nav.hdefdot[0] = 2, nav.vdefdot[0] = -1, nav.ntf[0] = 1, nav.type[0] = 4;
    power(true);
    frame();
    auto bars = needles_of_kind(54);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_NEAR(bars[0].px, 10.2f, 1e-3f);
    EXPECT_NEAR(bars[1].py, 5.1f, 1e-3f);
    // The bus stays live and only the avionics go off. The deflections set above remain, so
    // centred bars show that they are ignored, and the frame itself clears the flag.
    power(true, false);
    frame();
    bars = needles_of_kind(54);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_NEAR(bars[0].px, 0, 1e-3f);
    EXPECT_NEAR(bars[1].py, 0, 1e-3f);
    EXPECT_EQ(nav.ntf[0], 0);
    EXPECT_EQ(ins_type_now, 131);  // the course knob's borrowed type is given back
}

TEST_F(NavNeedles, TheCompassDeflectsWithAccelerationAndLags)
{
    const struct {
        const char *name;
        float psi, ax, target;
    } rows[] = {
        {"north, steady", 0, 0, 0},
        {"north, accelerating: no deflection", 0, 1, 0},
        {"east, accelerating", 90, 1, 72},
        {"west, accelerating", 270, 1, 270 - 18},
        {"east, slowing", 90, -1, 108},
    };
    // At 90 and at 270 an acceleration of 1 takes 18 degrees off, giving 72 and 252; slowing at 90
    // adds 18, giving 108.
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        flt[0].psi = flt[0].psi_mag = r.psi, flt[0].ax = r.ax;
        EXPECT_NEAR(compass_target(), r.target, 1e-3f);
    }
    slot(0, 106);
    flt[0].psi = flt[0].psi_mag = 90, flt[0].ax = 1;
    // The shown heading carries over between frames, so the test fixes its start. One frame covers
    // the gap to the target, 72, times the frame length.
    compass_shown = 0;
    frame();
    EXPECT_NEAR(compass_shown, 72 * clk.prd, 1e-3f);
    // Across north the lag takes the short way.
    flt[0].psi = flt[0].psi_mag = 350, flt[0].ax = 0;
    // From 10 to 350 the gap counts as -20, not 340.
    compass_shown = 10;
    frame();
    EXPECT_NEAR(compass_shown, 10 - 20 * clk.prd, 1e-3f);
}

TEST_F(NavNeedles, BearingNeedlesSwingAtMostFortyFiveDegreesASecond)
{
    // At 0.1 s a frame the limit is 4.5 degrees. A gap of 120 asks for 12 and is cut to 4.5, while
    // a gap of 10 asks for 1.0 and gets it.
    clk.prd = 0.1f;
    const struct {
        const char *name;
        int type, needle, station;
        float bearing, after_one;
    } rows[] = {
        {"ADF far off", 133, 2, 2, 120, 4.5f},
        {"ADF near", 133, 2, 2, 10, 1.0f},
        {"ADF the short way", 136, 3, 2, -100, 360 - 4.5f},
        {"RMI on a VOR", 151, 0, 3, 90, 4.5f},
        {"RMI on an ILS holds", 151, 0, 4, 90, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        for (int &t : pln[0].ins_type) t = INS_EMPTY;
        slot(0, r.type);
        // Needle positions outlast a frame, so without this a row would start where the last one
        // ended.
        for (float &b : bearing_shown) b = 0;
        nav.RMIsel = 0;
        nav.type[r.needle] = r.station;
        nav.rel_bearing[r.needle] = r.bearing;
        frame();
        EXPECT_NEAR(bearing_shown[r.needle], r.after_one, 1e-3f);
    }
}

TEST_F(NavNeedles, SelectorsFromAFileDrawAtTheirNearestPosition)
{
    power(true);
    slot(0, 116, 500, 400), slot(1, 151, 700, 400), slot(2, 154, 900, 400);
    // All four lie outside their ranges. The two RMI side selectors are checked as rewritten
    // fields, the other two through what is drawn.
    nav.HSIsel = 7, nav.RMIsel = -3, nav.RMI_L_sel = 9, nav.RMI_R_sel = -2;
    nav.OBS_mag[4] = 45, nav.type[0] = 3, nav.rel_bearing[0] = 30;
    frame();
    EXPECT_EQ(nav.RMI_L_sel, 1);
    EXPECT_EQ(nav.RMI_R_sel, 0);
    // The HSI on the GPS: its course arrow turned by the GPS course.
    const auto arrow = needles_of_kind(35);
    ASSERT_EQ(arrow.size(), 1u);
    EXPECT_TRUE(same_angle(arrow[0].angle, 45));
    // Only the direction is checked, since the size of the step depends on the frame length.
    EXPECT_GT(bearing_shown[0], 0.0f);  // the RMI reads NAV1
}

TEST_F(NavNeedles, AnUnknownTypeGivesNoAlertAndOneLogLine)
{
    int alerts = 0;
    // The hook holds a reference to the local counter, so it must be cleared before the test
    // returns.
    alert_test_hook = [&](int, const char *const[4]) { ++alerts; };
    ins_type_now = 95;
    // Two calls with different instances must leave a single line, so the report is made once for
    // the type.
    const auto lines = log_lines_of([] {
        update_loc_gls(0);
        update_loc_gls(10);
    });
    alert_test_hook = nullptr;
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(alerts, 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("95"), std::string::npos) << lines[0];
}

TEST_F(NavNeedles, HeadingsThatAreNoNumberShowNorth)
{
    power(true);
    slot(0, 109, 100), slot(1, 119, 300), slot(2, 106, 500), slot(3, 142, 700);
    set.inverter_on[0] = 1;
    const float nan = std::nanf("");
    nav.psi_mag[0] = nav.psi_mag[1] = nan, flt[0].psi = flt[0].psi_mag = nan, set.heading_mag = nan;
    nav.OBS_mag[0] = nan, nav.rel_bearing[2] = nan;
    frame();
    for (const auto &c : calls)
        for (float v : c.v) ASSERT_TRUE(std::isfinite(v));
    // These two are carried from frame to frame, so a NaN stored here would spoil later frames
    // even after the inputs recovered.
    EXPECT_TRUE(std::isfinite(compass_shown));
    EXPECT_TRUE(std::isfinite(bearing_shown[2]));
}

}  // namespace

}  // namespace panel_nav_needles_test
