// Runway pavement rows and lights, the region's lists and airport menus, and the default
// buildings: built from small airport fixtures in a region around (35, -116.5).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "HL_MENUS.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "LINE_SIDE.H"
#include "SCENERY.H"
#include "draw_test.H"
#include "runway_fixture.H"
#include "HL_WINDOWS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace scenery_runways_test {

namespace {

// Tests fill the global airport, navaid, fix and airway vectors with zero-based records, run one
// builder on them and read the results back from globals: geometry entries, light lists, menu
// items and placed objects. Tests of rows and lights build a single runway by hand, rows first,
// because the lights go into the geometry entry that the rows open. Tests of lists, menus and
// buildings call build_region_lists, which makes the geometry itself, and the building tests then
// place objects through a recording hook. The point here is the middle of the region.
constexpr float LAT = 35.0f, LON = -116.5f;

// Shared fixture: it resets the region and its vectors, routes services and alerts to test
// versions, and offers helpers that make airports and runways and build one runway's rows.
class Runways : public draw_test::DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        prg.planet = 0;
        con.planet_rad = 6378145.0f;
        con.fttomtrs = 0.3048f;
        // The south-west corner. The region runs from here to 36 north and -115 east, which puts
        // LAT, LON at its middle.
        env.lat_sou = 34;
        env.lon_wes = -118;
        vec_apt.clear();
        vec_nav.clear();
        vec_fix.clear();
        vec_awy.clear();
        vec_rwy_geo.clear();
        notices = 0;
        // The saved copy has to be taken before the assignments below, or TearDown would put the
        // test's own services back.
        keep = scn_services;
        // The region's menus as the shell wires them.
        scn_services.create_menu = VEZEZU_create_menu;
        scn_services.append_menu = VEZEZU_append_menu;
        scn_services.clear_menu_names = VEZEZU_clear_menu_names;
        // Makes labels such as "RWY 09", the text the menu tests compare against. There is no
        // bounds check, so out must hold four characters more than n, plus the terminator.
        scn_services.runway_label = [](char *n, char *out) {
            std::strcpy(out, "RWY ");
            std::strcat(out, n);
        };
        // A fatal alert leaves the builder by exception, so nothing after it runs. Any other kind
        // is counted in notices, and its first line is kept for the test to read.
        alert_test_hook = [](int type, const char *const lines[4]) {
            if (type == ALERT_FATAL) throw fatal_alert{type};
            ++notices;
            draw_test::last_alert(0) = lines[0];
        };
    }
    void TearDown() override
    {
        scn_services = keep;
        vec_apt.clear();
        vec_nav.clear();
        vec_rwy_geo.clear();
        // The value is the index of the last listed airport, so -1 stands for an empty list and 0
        // for one airport.
        apt_lcl_max = -1;
        DrawTest::TearDown();
    }
    static int notices;
    scenery_services keep{};

    // An airport at (lat, lon) with one runway there.
    vec_apt_struct &airport(const char *id, float lat = LAT, float lon = LON)
    {
        // The airport starts without runways and lat and lon go unused here: callers push their
        // own runways, and those carry the position.
        vec_apt.push_back(zero_apt);
        vec_apt_struct &a = vec_apt.back();
        copy_field(a.id, id);
        std::snprintf(a.name, sizeof a.name, "Field %s", id);
        a.h = 300.0f;
        (void)lat, (void)lon;
        // The reference points into vec_apt, so the next call to airport may invalidate it. Finish
        // with one airport before adding another.
        return a;
    }
    // A runway that differs from the fixture's standard one only in what a test names. Length and
    // width are in metres; marks picks the marking type.
    static vec_rwy_struct runway(const char *num, float len, float width, int surf = TEX_RWY_LINE, int marks = 1,
                                 float psi = 90.0f, float lat = LAT, float lon = LON)
    {
        vec_rwy_struct r = test_runway(num, lat, lon, psi, len, surf);
        r.width = width;
        r.markings = marks;
        // Three digits for each end, end 0 in the thousands and end 1 below. 111 means no lights,
        // so a test that wants lights sets its own code.
        r.code = 111111;
        return r;
    }
    // Builds runway r of airport a alone and gives its row slots.
    static std::vector<int> rows_of(int a, int r)
    {
        // The runway takes the entry just past the end of the geometry list, so runways must be
        // built one after another. A refused runway adds no entry and leaves this index to the
        // next one.
        vec_apt[a].rwy[r].geo_ind = static_cast<int>(vec_rwy_geo.size());
        build_runway_polygons(a, r, vec_apt[a].rwy[r].geo_ind);
        std::vector<int> out;
        // The builder sets the index to -1 when it refuses a runway; the empty result tells the
        // caller so.
        if (vec_apt[a].rwy[r].geo_ind < 0) return out;
        for (const vec_rwy_pol_struct &p : vec_rwy_geo[vec_apt[a].rwy[r].geo_ind].vec_rwy_pol) out.push_back(p.tex);
        return out;
    }
    // Counts the lights of each code. A code is the light's kind plus 1000 when it shows towards
    // end 0 or 2000 towards end 1; one below 1000 is seen from everywhere.
    static std::map<int, int> histogram(const vec_rwy_geo_struct &g)
    {
        std::map<int, int> h;
        for (const vec_apt_lit_struct &l : g.vec_apt_lit) ++h[l.col];
        return h;
    }
};
int Runways::notices = 0;

// Distance over the ground: height is left out, so a slope in the terrain does not lengthen it.
float dist_xz(const float *a, const float *b) { return std::hypot(a[0] - b[0], a[2] - b[2]); }

// ---- Pavement rows --------------------------------------------------------------------------

TEST_F(Runways, PavementRowsCarryTheMarkingOfEachStretch)
{
    struct row_case {
        const char *what;
        vec_rwy_struct r;
        std::vector<std::pair<int, int>> from_start;  // row index, slot
        std::vector<std::pair<int, int>> from_end;    // rows counted back from the last, slot
    };
    const int asphalt = TEX_RWY_LINE, concrete = TEX_RWY_LINE + 1;
    // Each number owns two neighbouring slots, asphalt then concrete: 9 gives TEX_RWY_NUMBERS + 18
    // and + 19. The pair at n = 0 is what the 36x case expects for its letter.
    const auto number = [](int n) { return TEX_RWY_NUMBERS + 2 * n; };  // asphalt; concrete + 1
    const int dirt_threshold = TEX_RWY_THRESHOLD_UNPAVED + 1;
    vec_rwy_struct pad = runway("09", 3000.0f, 45.0f, asphalt, 3);
    // Blast is given in feet: 3 * 0.3048 is 0.91 m, far shorter than a segment, so rounding alone
    // would lose the pad.
    pad.blast = 3.0f;  // 0.9 m of blast pad at end 0
    vec_rwy_struct disp = runway("09", 1000.0f, 30.0f, asphalt, 2);
    disp.blast = 100.0f, disp.disp = 10.0f;  // the threshold rounds onto the pad's row
    // A row's slot paints the stretch from that row to the next, so the last row only closes the
    // strip and the far end's first marking sits at last-1. The far end carries the reciprocal:
    // 09L at the start needs R and 27 at the end, and 36 needs 18.
    const row_case cases[] = {
        {"type 1 without pads", runway("09L", 1500.0f, 50.0f, asphalt, 1),
         {{0, TEX_RWY_LETTER_L}, {1, number(9)}, {2, TEX_RWY_SEMI}, {3, asphalt}},
         {{1, TEX_RWY_LETTER_R}, {2, number(27)}, {3, TEX_RWY_SEMI}, {4, asphalt}}},
        {"1 m pad on 3,000 m still gets its row", pad, {{0, TEX_RWY_BLAST}, {1, asphalt}, {2, number(9)}},
         {{1, TEX_RWY_THRESHOLD_1}}},
        {"threshold rounding onto the pad row moves inward", disp,
         {{0, TEX_RWY_BLAST}, {1, TEX_RWY_DISPLACED_3}, {2, TEX_RWY_THRESHOLD_1}}, {}},
        {"36x: the x letter and 18 at the other end", runway("36x", 1500.0f, 50.0f, asphalt, 1),
         {{0, TEX_RWY_NUMBERS}, {1, number(36)}}, {{1, TEX_RWY_NUMBERS}, {2, number(18)}}},
        {"00 reads as 36", runway("00", 1500.0f, 50.0f, concrete, 1), {{1, number(36) + 1}}, {{2, number(18) + 1}}},
        {"dirt unmarked: the dirt threshold at both ends", runway("09", 600.0f, 30.0f, TEX_RWY_DIRT, 1),
         {{0, dirt_threshold}, {1, TEX_RWY_DIRT}}, {{0, TEX_RWY_DIRT}, {1, dirt_threshold}, {2, TEX_RWY_DIRT}}},
        {"type 3 wider than 50 m", runway("18", 3000.0f, 60.0f, asphalt, 3),
         {{0, TEX_RWY_THRESHOLD_2}, {4, TEX_RWY_TOUCHDOWN_3}, {6, TEX_RWY_FIXED_DISTANCE}, {8, TEX_RWY_TOUCHDOWN_2}},
         {{1, TEX_RWY_THRESHOLD_2}}},
        {"type 3 up to 50 m", runway("18", 3000.0f, 50.0f, asphalt, 3), {{0, TEX_RWY_THRESHOLD_1}},
         {{1, TEX_RWY_THRESHOLD_1}}},
        {"L at end 1 reads R's slot", runway("27L", 2000.0f, 45.0f, asphalt, 2), {{1, TEX_RWY_LETTER_L}},
         {{2, TEX_RWY_LETTER_R}}},
    };
    for (const row_case &c : cases) {
        // Both lists are emptied for each case so that airport 0, runway 0 and geometry entry 0
        // are always the ones under test.
        vec_apt.clear();
        vec_rwy_geo.clear();
        airport("TEST").rwy.push_back(c.r);
        const std::vector<int> slots = rows_of(0, 0);
        // A refused runway gives an empty list; the assertion stops the test before it is indexed.
        ASSERT_GE(slots.size(), 6u) << c.what;
        for (auto [k, slot] : c.from_start) EXPECT_EQ(slots[static_cast<size_t>(k)], slot) << c.what << " row " << k;
        for (auto [k, slot] : c.from_end)
            EXPECT_EQ(slots[slots.size() - 1 - static_cast<size_t>(k)], slot) << c.what << " row last-" << k;
    }
}

TEST_F(Runways, RowsSpanThePavementWithShortMarkingQuads)
{
    airport("TEST").rwy.push_back(runway("09L", 1500.0f, 50.0f, TEX_RWY_LINE, 1));
    const std::vector<int> slots = rows_of(0, 0);
    const std::vector<vec_rwy_pol_struct> &p = vec_rwy_geo[0].vec_rwy_pol;
    // The 1,500 m are cut into 30 segments of 50 m. Each end spends one on two quarters and a
    // half, so 28 stay whole: 4 + 2 + 28 = 34 stretches, and the closing row makes 35.
    const int N = 30;
    ASSERT_EQ(slots.size(), static_cast<size_t>(N + 5));
    // From end to end the runway's length; letter and number a quarter segment, the first
    // touchdown row half a segment, the rest whole segments; each row the runway's width.
    EXPECT_NEAR(dist_xz(p.front().xyz[0], p.back().xyz[0]), 1500.0f, 1.0f);
    EXPECT_NEAR(dist_xz(p[0].xyz[0], p[1].xyz[0]), 12.5f, 0.05f);
    EXPECT_NEAR(dist_xz(p[2].xyz[0], p[3].xyz[0]), 25.0f, 0.05f);
    EXPECT_NEAR(dist_xz(p[3].xyz[0], p[4].xyz[0]), 50.0f, 0.05f);
    // (The corners are the map's and the terrain's, good to a few decimetres.)
    for (const vec_rwy_pol_struct &row : p) EXPECT_NEAR(dist_xz(row.xyz[0], row.xyz[1]), 50.0f, 0.5f);
    // Heading 90: [0] is the left (north) edge, rows run east.
    EXPECT_LT(p.front().xyz[0][2], p.front().xyz[1][2]);
    EXPECT_LT(p.front().xyz[0][0], p.back().xyz[0][0]);
}

TEST_F(Runways, UnusableRunwaysGetNoGeometryAndOneNotice)
{
    const float nan = std::nanf("");
    // Zero length, negative width, a length that is not a number and a heading that is not a
    // number: each alone is enough to refuse the runway.
    const vec_rwy_struct bad[] = {runway("09", 0.0f, 30.0f), runway("09", 1000.0f, -1.0f), runway("09", nan, 30.0f),
                                  runway("09", 1000.0f, 30.0f, TEX_RWY_LINE, 1, nan)};
    for (const vec_rwy_struct &r : bad) {
        vec_apt.clear();
        vec_rwy_geo.clear();
        notices = 0;
        airport("BAD").rwy.push_back(r);
        vec_apt[0].rwy.push_back(runway("18", 1000.0f, 30.0f));
        EXPECT_TRUE(rows_of(0, 0).empty());
        EXPECT_EQ(vec_apt[0].rwy[0].geo_ind, -1);
        EXPECT_EQ(notices, 1);
        // With no geometry entry the light builder is handed -1 and must return without using it
        // as an index.
        build_runway_lights(0, 0, -1);
        // The next runway still gets the next entry.
        EXPECT_FALSE(rows_of(0, 1).empty());
        // Entry 0 and not 1, because the refused runway took none.
        EXPECT_EQ(vec_apt[0].rwy[1].geo_ind, 0);
        // Asking on behalf of a runway that has no geometry must still give an answer, and it is
        // no.
        EXPECT_EQ(point_on_other_runway(0, 0, 1, 0.0f, 0.0f), 0);
    }
}

// ---- Lights ---------------------------------------------------------------------------------

TEST_F(Runways, LongIlsRunwayHasEveryKindOfLight)
{
    vec_rwy_struct r = runway("09", 3000.0f, 45.0f, TEX_RWY_LINE, 3);
    // Read per end as 3, 5 and 8: the indicator, the runway lights and the approach lights, in
    // that order.
    r.code = 358358;  // both ends: four-unit indicator, centreline and touchdown zone, long approach lights
    airport("TEST").rwy.push_back(r);
    rows_of(0, 0);
    build_runway_lights(0, 0, 0);
    // The lookups below use at, which throws for a missing code, so an absent kind of light fails
    // the test instead of reading as zero.
    const std::map<int, int> h = histogram(vec_rwy_geo[0]);
    for (int e = 0; e < 2; ++e) {
        const int f = 1000 * (e + 1);
        // 3,000 m at 30 m spacing is 100 intervals, or 101 lights on each edge and 202 in all. The
        // last 600 m take 20 intervals, 21 lights an edge, hence 42 amber and 160 white.
        EXPECT_EQ(h.at(f + 110), 160) << e;  // edge lights, white
        EXPECT_EQ(h.at(f + 65), 42) << e;    // the last 600 m amber
        EXPECT_EQ(h.at(f + 107), 24) << e;   // centreline red in the last 1,000 m
        // The 75 white centreline lights and the 24 red ones make 99, the points between the ends
        // of 100 intervals. The other 156 belong to the touchdown zone.
        EXPECT_EQ(h.at(f + 106), 75 + 156) << e;  // centreline white and touchdown zone
        EXPECT_EQ(h.at(f + 64), 8) << e;     // threshold
        EXPECT_EQ(h.at(f + 58), 8 + 44) << e;  // end lights and the red side rows
        EXPECT_EQ(h.at(f + 105), 2) << e;    // identifier strobes
        EXPECT_EQ(h.at(f + 111), 156) << e;  // approach lights
        EXPECT_EQ(h.at(f + 104), 1) << e;    // the sequenced flasher
        // The four units of the indicator have a code each, 96 to 99, so each must turn up exactly
        // once per end.
        for (int c = 96; c <= 99; ++c) EXPECT_EQ(h.at(f + c), 1) << e << " " << c;
    }
    for (const auto &[code, count] : h) EXPECT_GE(code, 1000) << "a runway light seen from everywhere";
}

TEST_F(Runways, EdgeLightsNearACrossingRunwayAreDropped)
{
    vec_rwy_struct main_rwy = runway("09", 2000.0f, 45.0f, TEX_RWY_LINE, 1);
    main_rwy.code = 141141;  // edge and centreline lights
    airport("TEST").rwy.push_back(main_rwy);
    // Same centre point, turned to 180 degrees: the two runways cross in the middle of both.
    vec_apt[0].rwy.push_back(runway("18", 2000.0f, 45.0f, TEX_RWY_LINE, 1, 180.0f));
    // Both runways get their rows before any lights are built, so the crossing runway's geometry
    // exists when the lights are checked against it.
    rows_of(0, 0);
    rows_of(0, 1);
    build_runway_lights(0, 0, 0);
    int edge_near = 0, centre_near = 0;
    for (const vec_apt_lit_struct &l : vec_rwy_geo[0].vec_apt_lit) {
        const bool near = point_on_other_runway(0, 0, 1, l.xyz[0], l.xyz[2]);
        // Strips the 1000 or 2000 of the end, so lights seen from either end are counted together.
        const int c = l.col % 1000;
        if (near && (c == 110 || c == 65)) ++edge_near;
        if (near && (c == 106 || c == 107)) ++centre_near;
    }
    EXPECT_EQ(edge_near, 0);
    // Centreline lights stay where edge lights go. This also proves that lights were laid across
    // the crossing, without which the zero above would mean nothing.
    EXPECT_GT(centre_near, 0);
}

TEST_F(Runways, ShortRunwaySpacesItsEdgeLightsThreeMetres)
{
    // 90 m over 30 intervals gives 3 m, where the 3,000 m runway has its lights 30 m apart.
    vec_rwy_struct r = runway("09", 90.0f, 10.0f, TEX_RWY_LINE, 0);
    r.code = 121121;  // edge lights only
    airport("TEST").rwy.push_back(r);
    rows_of(0, 0);
    build_runway_lights(0, 0, 0);
    std::vector<const vec_apt_lit_struct *> row;
    for (const vec_apt_lit_struct &l : vec_rwy_geo[0].vec_apt_lit)
        if (l.col == 1110 || l.col == 1065) row.push_back(&l);
    // 30 intervals need 31 lights on an edge. Only codes for end 0 were collected, so each lamp
    // counts once.
    ASSERT_EQ(row.size(), 2u * 31u);  // n = 30 intervals on each edge
    // The lights alternate between the two edges, so the next one on the same edge is two places
    // on.
    EXPECT_NEAR(dist_xz(row[0]->xyz, row[2]->xyz), 3.0f, 0.05f);
}

TEST_F(Runways, PerimeterLightsAreSeenFromEverywhereAndDirectionalOnesFromOneEnd)
{
    vec_rwy_struct taxi = runway("xA", 500.0f, 30.0f, TEX_RWY_LINE, 0);
    taxi.code = 161161;  // light type 5
    // Placed 0.05 degrees north, over 5 km away, so that neither runway drops lights because of
    // the other.
    vec_rwy_struct r = runway("09", 1500.0f, 30.0f, TEX_RWY_LINE, 1, 90.0f, LAT + 0.05f);
    r.code = 131000 + 111;  // end 0 edge and threshold lights, end 1 none
    airport("TEST").rwy.push_back(taxi);
    vec_apt[0].rwy.push_back(r);
    rows_of(0, 0);
    rows_of(0, 1);
    build_runway_lights(0, 0, 0);
    build_runway_lights(0, 1, 1);
    for (const vec_apt_lit_struct &l : vec_rwy_geo[0].vec_apt_lit) EXPECT_EQ(l.col, 73);
    // The loop above would pass on an empty list, so the lights' presence is checked separately.
    EXPECT_FALSE(vec_rwy_geo[0].vec_apt_lit.empty());
    std::map<int, int> h = histogram(vec_rwy_geo[1]);
    // End 1 has no lights of its own, so not one code in the 2000s may appear.
    for (const auto &[code, count] : h) EXPECT_TRUE(code > 1000 && code < 2000) << code;
    EXPECT_GT(h[1064], 0);  // end 0's own green threshold
    EXPECT_GT(h[1058], 0);  // and the red end seen from it
}

TEST_F(Runways, LightsStandAtTheirHeightAboveTheAirport)
{
    vec_rwy_struct r = runway("09", 1500.0f, 30.0f, TEX_RWY_LINE, 1);
    r.code = 141141;  // centreline lights, 1 m up
    airport("TEST").rwy.push_back(r);
    rows_of(0, 0);
    build_runway_lights(0, 0, 0);
    const float pavement_y = vec_rwy_geo[0].vec_rwy_pol.front().xyz[0][1];
    for (const vec_apt_lit_struct &l : vec_rwy_geo[0].vec_apt_lit)
        if (l.col % 1000 == 106) {
            EXPECT_NEAR(l.xyz[1] - pavement_y, 1.0f, 0.2f);
        }
}

TEST(LineSide, PavementQuadContainsItsMiddleAndFiveMetresAround)
{
    // North-west, north-east, south-east, south-west: the pavement's edge order.
    const float A[3] = {0, 0, -100}, B[3] = {20, 0, -100}, C[3] = {20, 0, 0}, D[3] = {0, 0, 0};
    // The edges go round in one direction, which keeps the inside on the same side of each. A
    // point counts as on the quad when it is at most 5 m outside every edge: x = -4 passes, x = -6
    // does not.
    auto on = [&](float x, float z) {
        const float P[3] = {x, 0, z};
        return line_side_test(A, B, P, 5) && line_side_test(B, C, P, 5) && line_side_test(C, D, P, 5) &&
               line_side_test(D, A, P, 5);
    };
    EXPECT_TRUE(on(10, -50));
    EXPECT_TRUE(on(-4, -50));
    // Four metres past two edges at once: the margin holds at a corner too.
    EXPECT_TRUE(on(24, -104));
    EXPECT_FALSE(on(-6, -50));
    EXPECT_FALSE(on(10, 6));
}

// ---- Region lists and menus -------------------------------------------------------------------

TEST_F(Runways, RegionBoundsAreInclusive)
{
    // Exactly on the north-east corner, which counts as inside; the next airport is 0.01 degrees
    // too far north.
    airport("EDGE").rwy.push_back(runway("09", 1000.0f, 30.0f, TEX_RWY_LINE, 1, 90.0f, 36.0f, -115.0f));
    airport("OUT").rwy.push_back(runway("09", 1000.0f, 30.0f, TEX_RWY_LINE, 1, 90.0f, 36.01f, -116.0f));
    vec_awy.push_back(zero_awy);
    // One end inside is enough for an airway: the other lies well outside the region.
    vec_awy[0].lat[0] = 35.0f, vec_awy[0].lon[0] = -116.0f, vec_awy[0].lat[1] = 40.0f, vec_awy[0].lon[1] = -100.0f;
    vec_fix.push_back(zero_fix);
    vec_fix[0].lat = 34.0f, vec_fix[0].lon = -118.0f;
    build_region_lists();
    EXPECT_EQ(vec_apt[0].inreg, 1);
    EXPECT_EQ(vec_apt[1].inreg, 0);
    EXPECT_EQ(vec_awy[0].inreg, 1);
    EXPECT_EQ(fix_lcl_max, 0);
    EXPECT_EQ(apt_lcl_max, 0);
    EXPECT_GE(vec_apt[0].rwy[0].geo_ind, 0);
    EXPECT_EQ(apt_lite_level[0], 10);
    // TearDown leaves airways and fixes alone, so this test removes its own.
    vec_awy.clear();
    vec_fix.clear();
}

// A busy region lists the 200 airports nearest its middle, in the order of the file.
TEST_F(Runways, TheTwoHundredAndFirstAirportIsLeftOut)
{
    // No airport selected, so distance alone decides who is listed.
    msc.loc_apt_wrl = -1;
    for (int k = 0; k < 201; ++k) {
        char id[8];
        std::snprintf(id, sizeof id, "A%03d", k);
        // Each airport lies a little farther north than the last. Number 200 reaches 35.8, still
        // inside the region, so only the limit of 200 can keep it out.
        airport(id).rwy.push_back(runway("09", 500.0f, 20.0f, TEX_RWY_LINE, 1, 90.0f, 35.0f + 0.004f * k));
    }
    build_region_lists();
    EXPECT_EQ(apt_lcl_max, 199);
    EXPECT_EQ(vec_apt[200].inreg, 1);
    // In the region but not listed: it gets neither a geometry entry nor a menu item.
    EXPECT_EQ(vec_apt[200].rwy[0].geo_ind, -1);
    EXPECT_EQ(static_cast<int>(vec_rwy_geo.size()), 200);
    EXPECT_STREQ(mnu.item_name[7][199], "Field A199");
    // An item's code is its menu times 200 plus its place: 8 * 200 + 199 = 1799.
    EXPECT_EQ(mnu.item_code[8][199], 1799);
    // The selected airport stays listed however far out: the next farthest makes room.
    msc.loc_apt_wrl = 200;
    build_region_lists();
    EXPECT_EQ(apt_lcl_max, 199);
    // The list keeps file order, so the selected airport takes the last place and number 199 drops
    // out.
    EXPECT_EQ(apt_lcl_to_wrl[199], 200);
    EXPECT_EQ(vec_apt[199].rwy[0].geo_ind, -1);
    // The selection is a global that SetUp does not reset, so it is put back for the tests that
    // follow.
    msc.loc_apt_wrl = -1;
}

TEST_F(Runways, TaxiwaysLeaveTheirMenuItemsEmptyAndAddNoRadioTraffic)
{
    vec_apt_struct &a = airport("TAXI");
    a.rwy.push_back(runway("09", 1000.0f, 30.0f));
    a.rwy.push_back(runway("xA", 5000.0f, 30.0f, TEX_RWY_LINE, 0, 0.0f, LAT + 0.01f));
    a.rwy.push_back(runway("18", 2000.0f, 30.0f, TEX_RWY_LINE, 1, 180.0f, LAT + 0.02f));
    a.sta.push_back(zero_sta);
    std::strcpy(a.sta[0].name, "Ramp");
    build_region_lists();
    // The sum takes the two runways' lengths; the 5,000 m taxiway would show at once if it were
    // added.
    EXPECT_FLOAT_EQ(msc.radio_busy_fac, (1.0f + 1000.0f + 2000.0f) / 200000.0f);
    // The first airport's runway menus. Each runway owns two items, 2r and 2r + 1, one per end:
    // the taxiway is r = 1 and leaves 2 and 3 empty, so runway 18 stays at 4 and 5 and the places
    // still tell which runway was chosen.
    for (int m : {220, 420, 620}) {
        EXPECT_STREQ(mnu.item_name[m][0], "RWY 09") << m;
        EXPECT_STREQ(mnu.item_name[m][1], "RWY 27") << m;
        EXPECT_STREQ(mnu.item_name[m][2], "") << m;
        EXPECT_STREQ(mnu.item_name[m][3], "") << m;
        EXPECT_STREQ(mnu.item_name[m][4], "RWY 18") << m;
        EXPECT_EQ(mnu.item_code[m][5], m * 200 + 5) << m;
    }
    EXPECT_STREQ(mnu.item_name[20][0], "Ramp");
    EXPECT_EQ(mnu.item_code[20][0], 4000);
    EXPECT_EQ(mnu.menu_prnt[220], 9);
}

// A final needs a runway to line up with: the 3 nm and 10 nm finals' menus leave out heliports
// and an airport's helipads, which the ramp and runway starts keep.
TEST_F(Runways, TheFinalsListNoHeliportNorPad)
{
    vec_apt_struct &field = airport("FLD");
    field.rwy.push_back(runway("09", 1000.0f, 30.0f));
    field.rwy.push_back(runway("H1", 20.0f, 20.0f, TEX_RWY_LINE, 0, 0.0f, LAT + 0.01f));
    vec_apt_struct &heliport = airport("HEL");
    // Type 17 marks the airport as a heliport.
    heliport.type = 17;
    heliport.rwy.push_back(runway("H1", 20.0f, 20.0f, TEX_RWY_LINE, 0, 0.0f, LAT + 0.02f));
    build_region_lists();
    ASSERT_EQ(apt_lcl_max, 1);
    for (int m : {7, 8, 9}) EXPECT_STREQ(mnu.item_name[m][1], "Field HEL") << m;
    EXPECT_EQ(std::strncmp(mnu.item_name[220][2], "RWY H1", 6), 0);
    // The finals: menu 10 (3 nm, runway menus from 420) and 11 (10 nm, from 620).
    for (int final_menu : {10, 11}) {
        SCOPED_TRACE(final_menu);
        const int runways = final_menu == 10 ? 420 : 620;
        EXPECT_STREQ(mnu.item_name[final_menu][0], "Field FLD");
        // The item is left empty, not closed up, so a menu place keeps matching the airport's
        // place in the region's list.
        EXPECT_STREQ(mnu.item_name[final_menu][1], "");
        // Airport k has its runway menu at the base plus k, so the heliport, second in the list,
        // would use base + 1. A parent of -1 means the menu hangs from nothing.
        EXPECT_EQ(mnu.menu_prnt[runways + 1], -1) << "no runway menu hangs from the heliport's empty item";
        EXPECT_STREQ(mnu.item_name[runways][0], "RWY 09");
        EXPECT_STREQ(mnu.item_name[runways][1], "RWY 27");
        EXPECT_STREQ(mnu.item_name[runways][2], "");
        EXPECT_STREQ(mnu.item_name[runways][3], "");
    }
}

TEST_F(Runways, CrowdedAirportFillsItsMenusAndSaysWhatWasLeftOut)
{
    vec_apt_struct &a = airport("BIG");
    // 250 stations against 200 places in a menu.
    for (int s = 0; s < 250; ++s) {
        a.sta.push_back(zero_sta);
        std::snprintf(a.sta.back().name, sizeof a.sta.back().name, "Gate %d", s);
    }
    // 120 runways want 240 items, again more than 200. They stand on a grid 0.01 degrees apart,
    // ten to a column, and each heading agrees with its number.
    for (int r = 0; r < 120; ++r) {
        char num[4];
        std::snprintf(num, sizeof num, "%02d", r % 36 + 1);
        a.rwy.push_back(runway(num, 300.0f, 20.0f, TEX_RWY_LINE, 1, 10.0f * (r % 36 + 1), LAT + 0.01f * (r % 10), LON + 0.01f * (r / 10)));
    }
    // The alert hook throws on a fatal alert, so this shows that overflowing a menu is not fatal.
    EXPECT_NO_THROW(build_region_lists());
    // Two notices in all, although the station menu and all three runway menus run out of room.
    EXPECT_EQ(notices, 2);
    EXPECT_STREQ(mnu.item_name[20][199], "Gate 199");
    EXPECT_STRNE(mnu.item_name[220][199], "");
    // The menu limit does not touch the geometry: runways with no item left are still built.
    EXPECT_EQ(static_cast<int>(vec_rwy_geo.size()), 120);
}

TEST_F(Runways, EmptyRegionHasNoListsAndAQuietRadio)
{
    airport("FAR").rwy.push_back(runway("09", 1000.0f, 30.0f, TEX_RWY_LINE, 1, 90.0f, 10.0f, 10.0f));
    vec_apt.push_back(zero_apt);  // an airport without runways
    // A leftover value, so that the zero expected below must come from the rebuild.
    msc.radio_busy_fac = 0.7f;
    build_region_lists();
    EXPECT_EQ(apt_lcl_max, -1);
    EXPECT_TRUE(vec_rwy_geo.empty());
    EXPECT_EQ(msc.radio_busy_fac, 0.0f);
    EXPECT_STREQ(mnu.item_name[7][0], "");
}

// ---- Default buildings ----------------------------------------------------------------------

struct placed {
    float x, z, psi, h;
    std::string name;
    int type;
};
std::vector<placed> placed_objects;
// Takes the place of place_object and notes each call. The name is copied into a string, so the
// caller may reuse its buffer.
int record(float x, float z, float psi, float h, char *name, int type, int, int)
{
    placed_objects.push_back({x, z, psi, h, name, type});
    return 0;
}

// Adds to the runway fixture a hook that records objects where they would have been placed. Tests
// call build_region_lists first, then place_default_buildings, and read placed_objects.
class Buildings : public Runways {
protected:
    void SetUp() override
    {
        Runways::SetUp();
        placed_objects.clear();
        // Kept before the hook is replaced, so that TearDown can restore it.
        keep_place = place_object;
        place_object = record;
    }
    void TearDown() override
    {
        place_object = keep_place;
        Runways::TearDown();
    }
    decltype(place_object) keep_place{};
    // Distance across the runway from its centre line to the hangar row.
    float hangar_offset()
    {
        float x0, y0, z0;
        const vec_rwy_struct &r = vec_apt[0].rwy[0];
        xyz_with_latlonel(&x0, &y0, &z0, r.lat, r.lon, 0.0);
        // With no hangar placed, at throws and the test fails, where plain indexing would be
        // undefined.
        return placed_objects.at(0).z - z0;  // heading 90: across is +z (south, the right)
    }
};

TEST_F(Buildings, HangarRowStandsBesideTheFirstRunway)
{
    const struct {
        float width, offset;
    } cases[] = {{10.0f, 80.0f}, {30.0f, 126.0f}};
    for (const auto &c : cases) {
        vec_apt.clear();
        placed_objects.clear();
        vec_apt_struct &a = airport("HNG");
        a.def_bld = 1;
        a.rwy.push_back(runway("09", 1000.0f, c.width));
        build_region_lists();
        place_default_buildings();
        ASSERT_EQ(placed_objects.size(), 4u);
        EXPECT_NEAR(hangar_offset(), c.offset, 0.5f) << c.width;
        EXPECT_EQ(placed_objects[0].name, "hangar");
        EXPECT_EQ(placed_objects[0].type, 94);
        // The row runs along the runway, here eastwards, with 45 m from one hangar to the next.
        EXPECT_NEAR(placed_objects[1].x - placed_objects[0].x, 45.0f, 0.5f);
    }
}

TEST_F(Buildings, HangarsKeepOffOtherRunwaysButNotTaxiways)
{
    vec_apt_struct &a = airport("HNG");
    a.def_bld = 1;
    a.rwy.push_back(runway("09", 1000.0f, 30.0f));
    // A runway along the hangar row, then the same as a taxiway.
    const float row_lat = LAT - 126.0f / 111195.0f;
    a.rwy.push_back(runway("18", 3000.0f, 60.0f, TEX_RWY_LINE, 1, 90.0f, row_lat));
    build_region_lists();
    place_default_buildings();
    EXPECT_TRUE(placed_objects.empty());
    // The leading x turns the same strip into a taxiway; its position and size do not change, so
    // the number alone lets the hangars back.
    std::strcpy(vec_apt[0].rwy[1].numstr, "xB");
    // The lists are rebuilt before placing, so that the new number is taken into account.
    build_region_lists();
    place_default_buildings();
    EXPECT_EQ(placed_objects.size(), 4u);
}

TEST_F(Buildings, RegionEdgeTowerAndNavaidSites)
{
    vec_apt_struct &a = airport("EDG");
    a.def_bld = 1;
    a.rwy.push_back(runway("09", 1000.0f, 30.0f, TEX_RWY_LINE, 1, 90.0f, 35.995f));  // hangars within 0.01° of the north edge
    a.twr_vis = 1;
    // So close to 0, 0 that it counts as no position given: only the second airport's tower is
    // expected.
    a.twr_lat = 0.005f, a.twr_lon = -0.003f;
    vec_apt_struct &b = airport("TWR");
    b.twr_vis = 1;
    b.twr_lat = LAT, b.twr_lon = LON, b.twr_hgt = 30.0f;
    b.rwy.push_back(runway("09", 1000.0f, 30.0f));
    // One VOR is expected, and after the first NDB, so the four leading entries of type 3 get no
    // building. Types 2 to 7 then give one each in this order, and 12 and 13 add a single NDB
    // between them.
    const int types[] = {3, 3, 3, 3, 2, 3, 4, 5, 6, 7, 12, 13};
    for (int t : types) {
        vec_nav.push_back(zero_nav);
        vec_nav_struct &n = vec_nav.back();
        // Every navaid gets the same heading, so a test can tell which kinds pass it on to their
        // building.
        n.type = t, n.lat = LAT, n.lon = LON, n.psi_true = 123.0f;
    }
    vec_nav.push_back(zero_nav);
    vec_nav.back().type = 3, vec_nav.back().lat = 36.0f, vec_nav.back().lon = LON;  // on the edge
    build_region_lists();
    place_default_buildings();
    std::vector<std::string> names;
    for (const placed &p : placed_objects) names.push_back(p.name);
    // Towers come before navaids, and navaids keep the order of their list. The site on the
    // region's northern edge adds nothing.
    const std::vector<std::string> want = {"control tower", "NAVAID: NDB", "NAVAID: VOR", "NAVAID: ILS", "NAVAID: LOC",
                                           "NAVAID: SLO", "NAVAID: MAR", "NAVAID: NDB"};
    EXPECT_EQ(names, want);
    ASSERT_EQ(placed_objects.size(), want.size());
    EXPECT_EQ(placed_objects[0].h, 30.0f);
    EXPECT_EQ(placed_objects[3].psi, 123.0f);  // the localizer turned
    EXPECT_EQ(placed_objects[5].psi, 0.0f);    // the glide slope not
}

}  // namespace

}  // namespace scenery_runways_test
