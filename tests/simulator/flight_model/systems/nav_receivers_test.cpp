// The six receivers against navaids built here: ranges, localizers sharing a frequency,
// glide-slope sectors, VOR flags, failures, ADF, GPS, DME and the glide-slope warning.
#include "systems_fixture.H"
#include "HL_CLOCK.H"

#include <cmath>

// Its own namespace: the test programs compile their sources several to a unit.
namespace flight_model_nav_receivers_test {

namespace {

// The region's centre: its grid north is true north.
const float LAT0 = 35.0f, LON0 = -116.5f;

class Receivers : public SystemsWorld {
protected:
    static void receive(float prd = 1.0f)
    {
        clk.prd = prd;
        nav_receivers();
    }
};

TEST_F(Receivers, RangeGrowsWithHeightAboveGround)
{
    struct row {
        float agl_ft;
        int type;  // 3 a VOR on NAV1, 2 an NDB on ADF1
        float north_deg;
        bool heard;
    } rows[] = {
        {0, 3, 1.15f, true},     {0, 3, 1.25f, false},     // 66.7 nm and 0.1 degree of slack
        {30000, 3, 3.40f, true}, {30000, 3, 3.50f, false},  // 200 nm
        {0, 2, 0.95f, true},     {0, 2, 1.02f, false},     // 53.3 nm
        {30000, 2, 2.70f, true}, {30000, 2, 2.85f, false},  // 160 nm
    };
    for (const row &r : rows) {
        fresh();
        const int frq = r.type == 3 ? 11300 : 350;
        add_navaid(r.type, LAT0 + r.north_deg, LON0, frq, 0.0f, "FAR");
        place(LAT0, LON0, r.agl_ft * con.fttomtrs);
        nav.Nfreq[0] = nav.Nfreq[2] = frq;
        receive();
        const int rx = r.type == 3 ? 0 : 2;
        EXPECT_EQ(nav.type[rx], r.heard ? r.type : 0) << r.agl_ft << " ft, " << r.north_deg << " deg";
        EXPECT_EQ(std::string(nav.nav_id[rx]), r.heard ? "FAR" : "") << r.agl_ft << " ft, " << r.north_deg;
    }
}

TEST_F(Receivers, OfTwoLocalizersTheAlignedOneWinsEvenWhenFarther)
{
    // Both in their front sectors around the plane: the one the plane heads along is received
    // although the other is 0.3 degree nearer, whichever the hash lists first.
    struct row {
        bool east_first;
        float heading;
        const char *id;
    } rows[] = {{true, 90, "EAST"}, {false, 90, "EAST"}, {true, 270, "WEST"}, {false, 270, "WEST"}};
    for (const row &r : rows) {
        fresh();
        auto east = [] { add_navaid(5, LAT0, LON0 + 0.6f, 10950, 90.0f, "EAST"); };
        auto west = [] { add_navaid(5, LAT0, LON0 - 0.3f, 10950, 270.0f, "WEST"); };
        if (r.east_first) east(), west();
        else west(), east();
        place(LAT0, LON0, 1000.0f);
        flt[0].psi = r.heading;
        nav.Nfreq[0] = 10950;
        receive();
        EXPECT_STREQ(nav.nav_id[0], r.id) << r.east_first << " " << r.heading;
        EXPECT_EQ(nav.type[0], 5);
        EXPECT_NEAR(nav.course_true[0], r.heading, 0.5f);
    }
}

TEST_F(Receivers, GlideSlopeHeardFromItsFrontHalfOnly)
{
    // 300090: a 3.00-degree path flown towards 90 degrees.
    struct row {
        float dlat, dlon;
        bool heard;
    } rows[] = {{0, -0.2f, true}, {0.1f, -0.1f, true}, {0, 0.2f, false}, {0.1f, 0.1f, false}, {-0.1f, 0.1f, false}};
    for (const row &r : rows) {
        fresh();
        add_navaid(6, LAT0, LON0, 10950, 300090.0f, "GS", 120.0f);
        place(LAT0 + r.dlat, LON0 + r.dlon, 1000.0f);
        nav.Nfreq[1] = 10950;
        receive();
        EXPECT_EQ(nav.type[1], r.heard ? 4 : 0) << r.dlat << " " << r.dlon;
        if (r.heard) {
            EXPECT_FLOAT_EQ(nav.slope[1], 3.0f);
            EXPECT_FLOAT_EQ(nav.H_gs[1], 120.0f);
        }
    }
}

TEST_F(Receivers, VorFlagsAndDeflection)
{
    struct row {
        float lat, lon;
        int flag;
        float dots;
    } rows[] = {
        {LAT0 - 0.5f, LON0, 1, 0.0f},           // south of the station on course 0: to
        {LAT0 + 0.5f, LON0, 2, 0.0f},           // north of it: from
        {LAT0 - 0.5f, LON0 + 0.05f, 1, -2.34f}, // 4.7 degrees right of the course line
        {LAT0 - 0.5f, LON0 + 0.5f, 1, -5.0f},   // far off: pinned
    };
    for (const row &r : rows) {
        fresh();
        add_navaid(3, LAT0, LON0, 11300, 0.0f, "VOR");
        place(r.lat, r.lon, 3000.0f);
        nav.Nfreq[0] = 11300;
        nav.OBS_mag[0] = 0.0f;
        receive(1.0f);  // the deflection reaches its target in one second-long frame
        EXPECT_EQ(nav.type[0], 3);
        EXPECT_EQ(nav.ntf[0], r.flag) << r.lat << " " << r.lon;
        EXPECT_NEAR(nav.hdefdot[0], r.dots, 0.1f) << r.lat << " " << r.lon;
    }
}

TEST_F(Receivers, FailedNav1HearsNothingAndItsNeedleDecays)
{
    add_navaid(3, LAT0 + 0.2f, LON0, 11300, 0.0f, "VOR");
    place(LAT0, LON0, 1000.0f);
    nav.Nfreq[0] = 11300;
    flt[0].fail_stat[FAIL_NAV1] = FAIL_MODE_FAILED;
    nav.hdefdot[0] = 4.0f;
    receive(0.1f);
    EXPECT_EQ(nav.type[0], 0);
    EXPECT_EQ(nav.ntf[0], 0);
    EXPECT_FLOAT_EQ(nav.hdefdot[0], 3.6f);
    flt[0].fail_stat[FAIL_NAV1] = FAIL_MODE_RANDOM;
    receive(0.1f);
    EXPECT_EQ(nav.type[0], 3);
}

TEST_F(Receivers, AdfWithNothingPointsAtNinetyAndUnpoweredBearingsStay)
{
    add_navaid(2, LAT0 + 0.2f, LON0 + 0.2f, 350, 0.0f, "NDB");
    place(LAT0, LON0, 1000.0f);
    nav.Nfreq[2] = 999;  // no station on it
    nav.Nfreq[3] = 350;
    receive();
    EXPECT_EQ(nav.type[2], 0);
    EXPECT_FLOAT_EQ(nav.rel_bearing[2], 90.0f);
    EXPECT_EQ(nav.type[3], 2);
    EXPECT_EQ(nav.ntf[3], 1);
    EXPECT_NEAR(nav.rel_bearing[3], 39.0f, 1.5f);  // north-east, heading north
    fm_services.avionics_have_power = [] { return 0; };
    nav.rel_bearing[2] = nav.rel_bearing[3] = 33.0f;
    receive();
    EXPECT_FLOAT_EQ(nav.rel_bearing[2], 33.0f);
    EXPECT_FLOAT_EQ(nav.rel_bearing[3], 33.0f);
}

TEST_F(Receivers, GpsLegsAndIndexesFromOutside)
{
    place(LAT0, LON0, 1000.0f);
    vec_nav_struct v = zero_nav;
    v.lat = LAT0 + 1.0f, v.lon = LON0;
    vec_nav.push_back(v);
    struct row {
        int type, index;
        float lat, lon;  // of flight-plan entry 0
        float nm, course;
    } rows[] = {
        {13, 0, LAT0 + 1.0f, LON0, 60.0f, 0.0f},  // one degree north
        {3, 0, 0, 0, 60.0f, 0.0f},                // the navaid one degree north
        {13, 0, LAT0, LON0, 0.0f, -1.0f},         // its own position
        {13, 100, 0, 0, 6690.0f, -1.0f},          // entries outside the plan read its ends (empty here)
        {13, -3, 0, 0, 6690.0f, -1.0f},
        {3, 7, 0, 0, 6690.0f, -1.0f},             // outside the navaid list
        {11, 0, 0, 0, 6690.0f, -1.0f},            // no fixes at all
    };
    for (const row &r : rows) {
        nav.gps_type = r.type, nav.gps_use_index = r.index, nav.fms_disp_index = r.index;
        nav.fms_lat[0] = r.lat, nav.fms_lon[0] = r.lon;
        receive(0.5f);
        EXPECT_TRUE(std::isfinite(nav.dmedist[4]) && std::isfinite(nav.hdefdot[4]) &&
                    std::isfinite(nav.gps_crnt_course_true) && std::isfinite(nav.OBS_mag[4]))
            << r.type << " " << r.index;
        EXPECT_NEAR(nav.dmedist[4], r.nm, r.nm > 100.0f ? 20.0f : 0.05f) << r.type << " " << r.index;
        if (r.course >= 0.0f) {
            EXPECT_NEAR(std::remainder(nav.gps_crnt_course_true - r.course, 360.0f), 0.0f, 0.01f);
            // A new destination sets the course selector to the direct course.
            EXPECT_NEAR(std::remainder(nav.OBS_mag[4] - r.course, 360.0f), 0.0f, 0.01f);
        }
        EXPECT_EQ(nav.ntf[4], 1);
    }
    // A shown entry written from outside past the plan's end reads the last entry.
    nav.gps_type = 13, nav.fms_disp_index = 250, nav.fms_lat[99] = LAT0 + 1.0f, nav.fms_lon[99] = LON0;
    receive(0.5f);
    EXPECT_NEAR(nav.dmedist[4], 60.0f, 0.05f);
    nav.fms_lat[99] = nav.fms_lon[99] = 0.0f;
    // Off the course by a mile: the needle moves a quarter of the way per 0.25 s towards 4 dots.
    nav.gps_type = 13, nav.fms_disp_index = 0, nav.fms_lat[0] = LAT0 + 1.0f, nav.fms_lon[0] = LON0;
    receive(0.5f);
    nav.OBS_mag[4] = std::asin(1.0f / 60.0f) / con.degtorad;
    nav.hdefdot[4] = 0.0f;
    receive(0.25f);
    EXPECT_NEAR(nav.hdefdot[4], -1.0f, 0.02f);
}

TEST_F(Receivers, DmeDistanceSpeedAndTime)
{
    add_navaid(12, LAT0 + 10.0f / 60.0f, LON0, 11300, 0.5f, "DME");
    place(LAT0, LON0, 0.0f);
    nav.Nfreq[5] = 11300;
    receive(1.0f);
    EXPECT_EQ(nav.type[5], 12);
    EXPECT_EQ(nav.has_dme[5], 1);
    EXPECT_NEAR(nav.dmedist[5], 10.0f - 0.5f, 0.05f);  // less the station's bias
    receive(1.0f);
    EXPECT_FLOAT_EQ(nav.dmesped[5], 0.0f);
    EXPECT_NEAR(nav.dmetime[5], 9.5f * 60.0f, 3.0f);  // at 1 knot
    // A frame of no time leaves the speed as it was.
    nav.dmesped[5] = 123.0f;
    receive(0.0f);
    EXPECT_FLOAT_EQ(nav.dmesped[5], 123.0f);
    EXPECT_TRUE(std::isfinite(nav.dmetime[5]));
}

TEST_F(Receivers, GlideSlopeWarningBelowThePathRepeatsEveryTwoSeconds)
{
    // An approach to the east: localizer at the far end, glide slope near the threshold;
    // the plane 3 nm out at 150 m, 1.4 degrees below a 3-degree path, descending.
    add_navaid(4, LAT0, LON0 + 0.05f, 10950, 90.0f, "ILS");
    add_navaid(6, LAT0, LON0 - 0.01f, 10950, 300090.0f, "ILS");
    place(LAT0, LON0 - 0.07f, 150.0f);
    flt[0].psi = 90.0f;
    flt[0].vh_ind = -3.0f;
    nav.Nfreq[0] = 10950;
    pln[0].warn1EQ = 1;
    set.warn_bb = 1;
    auto warnings = [] { return std::count(calls.log.begin(), calls.log.end(), "sound 37"); };
    receive(0.05f);
    EXPECT_EQ(nav.type[0], 4);
    EXPECT_EQ(warnings(), 1);
    msc.totl_time += 1.0f;
    receive(0.05f);
    EXPECT_EQ(warnings(), 1);
    msc.totl_time += 1.5f;
    receive(0.05f);
    EXPECT_EQ(warnings(), 2);
    // A selector value from outside the receivers sounds nothing.
    for (int sel : {-1, 6, 1 << 20}) {
        nav.HSIsel = sel;
        msc.totl_time += 5.0f;
        receive(0.05f);
    }
    EXPECT_EQ(warnings(), 2);
    // Climbing away disarms it.
    nav.HSIsel = 0;
    flt[0].vh_ind = 6.0f;
    msc.totl_time += 5.0f;
    receive(0.05f);
    flt[0].vh_ind = -0.1f;  // too slow a descent to arm again
    msc.totl_time += 5.0f;
    receive(0.05f);
    EXPECT_EQ(warnings(), 2);
}

}  // namespace

}  // namespace flight_model_nav_receivers_test
