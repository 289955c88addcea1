// The space vehicle's displays: the entry display's pages, range axis, trail, blinking vehicle
// and roll side; the horizontal display's waypoints, range to go, runway choice and its
// leaving the autopilot's heading alone; bad destinations and readings.
#include <algorithm>

#include "IN_LINE.H"
#include "log_lines.H"
#include "panel_fixture.H"
#include "runway_fixture.H"
#include "HL_TYPES.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_space_displays_test {

namespace {

using panel_recorder::calls;

class SpaceDisplaysTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        kept_apt = vec_apt;
        kept_loc = msc.loc_apt_wrl, kept_rwy = msc.lcl_rwy_ram, kept_init = msc.init_time;
        con.nmtomtrs = 1852.0f, con.mtrstonm = 1 / 1852.0f, con.g = 9.8f, con.fpstokts = 0.5925f;
        con.meptoenp = 0.0209f;
        // One airport, runway 36 of 4 km, the flight starting somewhere else.
        vec_apt.assign(1, {});
        vec_apt[0].h = 700.0f;
        vec_apt[0].rwy.push_back(test_runway("36", 34.9f, -117.9f, 0.0f, 4000.0f));
        msc.loc_apt_wrl = -1, msc.lcl_rwy_ram = 0, msc.init_time = 100.0f;
        nav.gps_type = 1, nav.gps_use_index = 0;
        std::snprintf(nav.nav_id[4], sizeof nav.nav_id[4], "KEDW");
        flt[0].cos_psi = 1.0f, flt[0].sin_psi = 0.0f;
        prg.mag_var = 0.0f;
        space_displays_reset();
        // Where the approach lies, in local metres: the threshold (south end) and waypoints 1-3.
        float cx, cy, cz;
        xyz_with_latlonel(&cx, &cy, &cz, 34.9f, -117.9f, 700.0f);
        const float N = 1852.0f;
        T[0] = cx, T[1] = cz + 2000.0f;
        w3[0] = T[0], w3[1] = T[1] + 7 * N;
        w2[0] = T[0] - 2.3f * N, w2[1] = w3[1] + 2.3f * N;
        w1[0] = T[0] - 4.6f * N, w1[1] = w3[1];
    }
    void TearDown() override
    {
        vec_apt = kept_apt;
        msc.loc_apt_wrl = kept_loc, msc.lcl_rwy_ram = kept_rwy, msc.init_time = kept_init;
        PanelTest::TearDown();
    }
    void place(const float *p, float south_nm)
    {
        flt[0].x = p[0], flt[0].z = p[1] + south_nm * 1852.0f;
    }
    static void hsd()
    {
        calls.clear();
        panel_orbiter_hsd();
    }
    static void vsd()
    {
        calls.clear();
        panel_orbiter_vsd();
    }
    static int strings_equal(const char *text)
    {
        const auto s = panel_recorder::strings();
        return int(std::count(s.begin(), s.end(), std::string(text)));
    }

    float T[2], w1[2], w2[2], w3[2];
    std::vector<vec_apt_struct> kept_apt;
    int kept_loc = 0, kept_rwy = 0;
    float kept_init = 0;
};

TEST_F(SpaceDisplaysTest, TheRangeToGoPicksThePage)
{
    struct row {
        float range;
        int page;
        const char *tab;
    } rows[] = {{2000, 0, "ET1"}, {1100, 0, "ET1"}, {1099, 1, "ET2"}, {400, 2, "ET3"}, {100, 4, "ET5"}, {3, 6, "VS2"}};
    for (const row &r : rows) {
        entry_range_to_go = r.range;
        vsd();
        EXPECT_EQ(entry_page, r.page) << r.range;
        // The current page's tab is the one filled bright, its label the bright one.
        for (const auto &c : panel_recorder::of(panel_recorder::FILLRECT))
            if (c.v[1] == -112) {
                EXPECT_EQ(c.colour == 57, c.v[0] == -100 + 30 * r.page) << r.range;
            }
        bool label = false;
        for (const auto &c : panel_recorder::of(panel_recorder::STRING))
            if (c.text == r.tab) label = c.colour == 50;
        EXPECT_TRUE(label) << r.range;
    }
}

TEST_F(SpaceDisplaysTest, RangeAxisOfThePage)
{
    entry_page = 0;
    for (auto [range, x] : {std::pair{1100.0f, -47.0f}, std::pair{5053.0f, 91.0f}, std::pair{3076.5f, 50.58f}})
        EXPECT_NEAR(entry_range_axis(range), x, 0.01f) << range;
    // Closer than the last boundary: off the plot to the left, still a number.
    entry_page = 6;
    const float x = entry_range_axis(3.0f);
    EXPECT_TRUE(std::isfinite(x));
    EXPECT_LT(x, -47.0f);
    entry_page = 7;
    EXPECT_EQ(entry_range_axis(100.0f), 0.0f);
}

TEST_F(SpaceDisplaysTest, WaypointsPassedAndClearedAfterASetUp)
{
    // Half a mile past waypoint 3: all three passed, the range is the straight run in.
    place(w3, 0.5f);
    hsd();
    EXPECT_EQ(hac_passed[0] + hac_passed[1] + hac_passed[2], 3);
    EXPECT_NEAR(entry_range_to_go, 7.5f, 0.01f);
    EXPECT_EQ(strings_equal("x"), 3);
    EXPECT_EQ(strings_equal("1") + strings_equal("2") + strings_equal("3"), 0);

    // A new flight far out: the marks come back with their digits and every leg counts.
    msc.init_time = 0.5f;
    place(w1, 20.0f);
    hsd();
    EXPECT_EQ(hac_passed[0] + hac_passed[1] + hac_passed[2], 0);
    EXPECT_EQ(strings_equal("1") + strings_equal("2") + strings_equal("3"), 3);
    const float legs = 20 + std::hypot(w2[0] - w1[0], w2[1] - w1[1]) / 1852 + std::hypot(w3[0] - w2[0], w3[1] - w2[1]) / 1852 + 7;
    EXPECT_NEAR(entry_range_to_go, legs, 0.01f);
    // The heading shown points at waypoint 1, due north.
    EXPECT_TRUE(same_angle(hsd_heading_shown, 0.0f)) << hsd_heading_shown;
}

TEST_F(SpaceDisplaysTest, TheDisplayLeavesTheAutopilotHeadingAlone)
{
    set.heading_mag = 123.0f;
    place(w1, 20.0f);
    for (int k = 0; k < 100; ++k) {
        flt[0].x += 50.0f;
        hsd();
    }
    EXPECT_EQ(set.heading_mag, 123.0f);
}

TEST_F(SpaceDisplaysTest, RunwayFlownTo)
{
    auto with_runways = [](int n) {
        vec_apt[0].rwy.clear();
        for (int k = 0; k < n; ++k) vec_apt[0].rwy.push_back(test_runway("36", 34.9f, -117.9f, 0.0f, 4000.0f));
    };
    struct row {
        int runways, start_airport, flight_runway, expected;
    } rows[] = {
        {2, -1, 0, 0},  // two runways: the first
        {7, -1, 0, 6},  // seven: the seventh
        {7, 0, 6, 6},   // the re-entry start: the runway it chose
        {2, 0, 1, 1},   // the start airport: the flight's own runway
        {2, 0, 5, 0},   // one it does not have: the first
        {0, -1, 0, -1}, // none
    };
    for (const row &r : rows) {
        with_runways(r.runways);
        msc.loc_apt_wrl = r.start_airport, msc.lcl_rwy_ram = r.flight_runway;
        EXPECT_EQ(space_display_runway(0), r.expected) << r.runways << " " << r.start_airport << " " << r.flight_runway;
    }
    // With no runway the horizontal display shows its title alone.
    hsd();
    EXPECT_EQ(panel_recorder::strings(), std::vector<std::string>{"Horizontal Situation 1"});
}

TEST_F(SpaceDisplaysTest, DestinationsThatAreNoAirport)
{
    place(w1, 20.0f);
    struct row {
        int gps_type, index;
        bool hsd_drawn, vsd_drawn;
    } rows[] = {{1, 0, true, true}, {1, 5, false, false}, {2, 0, false, true}, {3, 900, false, true}};
    for (const row &r : rows) {
        nav.gps_type = r.gps_type, nav.gps_use_index = r.index;
        hsd();
        EXPECT_EQ(calls.size() > 1, r.hsd_drawn) << r.gps_type << " " << r.index;
        vsd();
        EXPECT_EQ(!calls.empty(), r.vsd_drawn) << r.gps_type << " " << r.index;
        if (r.gps_type != 1) {
            EXPECT_EQ(entry_page, 6) << "range 0";
        }
    }
}

TEST_F(SpaceDisplaysTest, VehicleBlinksOutsideThePlotOnly)
{
    entry_range_to_go = 2000;
    struct row {
        float speed_fps, time;
        int drawn;
    } rows[] = {{22000, 10.0f, 1}, {22000, 10.5f, 1}, {40000, 10.0f, 1}, {40000, 10.5f, 0}, {40000, 11.2f, 1}};
    for (const row &r : rows) {
        flt[0].V_msc = r.speed_fps / con.mtrstoft;
        msc.totl_time = r.time;
        vsd();
        const auto v = needles_of_kind(49);
        EXPECT_EQ(int(v.size()), r.drawn) << r.speed_fps << " " << r.time;
        for (const auto &n : v) EXPECT_LE(n.py, 98.01f);
    }
}

TEST_F(SpaceDisplaysTest, RollSideTurnsWithHysteresis)
{
    entry_range_to_go = 2000;
    struct row {
        float course;
        int side;
    } rows[] = {{80, 0}, {90, 0}, {92, 0}, {92.5f, 2}, {95, 2}, {90, 2}, {88, 2}, {87.5f, 0}, {80, 0}};
    for (const row &r : rows) {
        nav.gps_crnt_course_true = r.course;
        vsd();
        EXPECT_EQ(roll_side, r.side) << r.course;
    }
}

TEST_F(SpaceDisplaysTest, TrailFilledOnANewPageThenSampled)
{
    entry_range_to_go = 2000;
    flt[0].V_msc = 22000 / con.mtrstoft;
    msc.totl_time = 100;
    vsd();
    const float x0 = entry_trail_x[0];
    for (int k = 1; k < 6; ++k) EXPECT_EQ(entry_trail_x[k], x0);
    // Half a period later nothing new; a full period later the next slot takes the point.
    entry_range_to_go = 1900;
    msc.totl_time = 115;
    vsd();
    EXPECT_EQ(entry_trail_x[1], x0);
    msc.totl_time = 131;
    vsd();
    EXPECT_NE(entry_trail_x[1], x0);
    EXPECT_EQ(int(needles_of_kind(47).size()), 7);  // six trail marks and the predictor
}

TEST_F(SpaceDisplaysTest, ReadingsThatAreNoNumberBlankTheFrame)
{
    place(w1, 20.0f);
    const auto lines = log_lines_of([] {
        flt[0].V_msc = std::nanf("");
        flt[0].x = std::nanf("");
        for (int k = 0; k < 3; ++k) {
            vsd();
            EXPECT_TRUE(calls.empty());
            hsd();
            EXPECT_EQ(panel_recorder::strings(), std::vector<std::string>{"Horizontal Situation 1"});
        }
    });
    EXPECT_EQ(lines.size(), 1u);
}

}  // namespace

}  // namespace panel_space_displays_test
