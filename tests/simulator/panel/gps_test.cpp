// The GPS unit: the mode cycle and remembered indexes, the cursor and the identifier wheel,
// steps through the lists (held steps by the frame period), the time to go it and the other
// instruments tell, and what it does without power.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "panel_fixture.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_gps_test {

namespace {

class Gps : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        gps_cursor = 0;
        con.msctokts = 1.943844f;
        power(true);
        vec_apt.assign(3, vec_apt_struct{});
        for (int i = 0; i < 3; ++i) std::snprintf(vec_apt[i].id, sizeof vec_apt[i].id, "AP%d", i);
        std::snprintf(vec_apt[1].name, sizeof vec_apt[1].name, "Second Field");
        // VORs at 1, 4 and 6 among NDBs and an ILS.
        const int types[7] = {2, 3, 2, 4, 3, 2, 3};
        vec_nav.assign(7, vec_nav_struct{});
        for (int i = 0; i < 7; ++i) {
            vec_nav[i].type = types[i];
            std::snprintf(vec_nav[i].id, sizeof vec_nav[i].id, "N%d", i);
        }
        vec_fix.assign(2, vec_fix_struct{});
        std::snprintf(vec_fix[0].name, sizeof vec_fix[0].name, "FIXAA");
        std::snprintf(vec_fix[1].name, sizeof vec_fix[1].name, "FIXBB");
        nav.gps_type = 1;
        nav.gps_apt_index = nav.gps_vor_index = nav.gps_ndb_index = nav.gps_fix_index = 0;
    }
    void TearDown() override
    {
        vec_apt.clear(), vec_nav.clear(), vec_fix.clear();
        PanelTest::TearDown();
    }
    static std::string id() { return std::string(nav.nav_id[4]); }
};

TEST_F(Gps, TheNextModeMovesOneStepAndIndexesAreRemembered)
{
    const int cycle[5] = {1, 11, 2, 3, 1};
    for (int k = 1; k < 5; ++k) {
        panel_gps(3);
        EXPECT_EQ(nav.gps_type, cycle[k]) << k;
    }
    nav.gps_type = 13;
    panel_gps(3);
    EXPECT_EQ(nav.gps_type, 13);

    // VOR, airport, VOR again: the VOR chosen before comes back.
    slot(0, 232);
    panel_gps(11);
    nav.gps_use_index = 4;
    frame();
    panel_gps(10);
    EXPECT_EQ(id(), "AP0");
    panel_gps(11);
    EXPECT_EQ(nav.gps_use_index, 4);
    EXPECT_EQ(id(), "N4");
    // An index outside its list is not read: the identifier stays and the name line is empty.
    nav.gps_vor_index = 99;
    panel_gps(10);
    panel_gps(11);
    EXPECT_EQ(nav.gps_use_index, 99);
    EXPECT_EQ(id(), "AP0");
    frame();
    // No name is written: the first text drawn is the identifier's.
    EXPECT_EQ(panel_recorder::strings()[0], "AP0");
}

TEST_F(Gps, StepsWrapThroughTheListOfTheMode)
{
    const struct {
        const char *name;
        int mode, from, command, to;
    } rows[] = {
        {"last airport up wraps to the first", 10, 2, -1, 0},
        {"first airport down wraps to the last", 10, 0, 1, 2},
        {"fix down wraps", 13, 0, 1, 1},
        {"VOR up moves to the next VOR", 11, 1, -1, 4},
        {"last VOR up wraps to the first VOR", 11, 6, -1, 1},
        {"VOR down from an NDB's index", 11, 5, 1, 4},
        {"NDB up skips the ILS and VORs", 12, 2, -1, 5},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        panel_gps(r.mode);
        nav.gps_use_index = r.from;
        panel_gps(r.command);
        EXPECT_EQ(nav.gps_use_index, r.to);
    }
}

TEST_F(Gps, TheCursorTurnsOneCharacterOfTheIdentifier)
{
    std::snprintf(nav.nav_id[4], sizeof nav.nav_id[4], "ABCD");
    panel_gps(2), panel_gps(2);
    EXPECT_EQ(gps_cursor, 2);
    panel_gps(-1);
    EXPECT_EQ(id(), "ACCD");
    nav.nav_id[4][1] = 'Z';
    panel_gps(-1);
    EXPECT_EQ(id(), "A CD");
    panel_gps(-1);
    EXPECT_EQ(id(), "A0CD");
    panel_gps(1), panel_gps(1);
    EXPECT_EQ(id(), "AZCD");
    // Cursor wraps: 0..4 in airport mode, 1..5 in fix mode.
    gps_cursor = 4;
    panel_gps(2);
    EXPECT_EQ(gps_cursor, 0);
    panel_gps(13);
    gps_cursor = 5;
    panel_gps(2);
    EXPECT_EQ(gps_cursor, 1);
    panel_gps(-2);
    EXPECT_EQ(gps_cursor, 5);
}

TEST_F(Gps, AHeldStepMovesByTheFramePeriod)
{
    slot(0, 232);
    panel_gps(10);
    vec_apt.assign(40, vec_apt_struct{});
    nav.gps_use_index = 0;
    clk.prd = 0.02f;
    frame(true, 500 + 63, 400 + 20);  // the click: one step
    EXPECT_EQ(nav.gps_use_index, 1);
    inp.mouse_clicked = 0;
    inp.delay_dragging = 1;
    inp.mx = 500 + 63, inp.my = 400 + 20;
    draw_panel();
    EXPECT_EQ(nav.gps_use_index, 5);
    draw_panel();
    EXPECT_EQ(nav.gps_use_index, 9);
}

// A time to go is told only when the aircraft gets there, the same on every instrument that
// tells one: never at rest or creeping (the GPS unit counted a standstill as a knot and showed
// "0000kt 049min" on the runway while the waypoint box showed "--:--z"), nor a day away.
TEST_F(Gps, EveryInstrumentTellsATimeToGoOnlyWhenTheAircraftGetsThere)
{
    con.nmtomtrs = 1852.0f;
    msc.zulu_time = 0.0f;  // the waypoint box's arrival time of day is then the time to go
    const auto numbers = [] { return panel_recorder::of(panel_recorder::NUMBER); };
    const auto says = [](const char *text) {
        const auto s = panel_recorder::strings();
        return std::find(s.begin(), s.end(), text) != s.end();
    };
    // Each instrument's minutes to go as drawn, -1 when it tells none.
    const struct {
        const char *name;
        int type;
        std::function<float()> minutes;
    } instruments[] = {
        {"GPS GA face", 232, [&] { return says("---") ? -1.0f : numbers().back().value; }},
        {"GPS BC face", 233, [&] { return says("---") ? -1.0f : numbers().back().value; }},
        {"GPS HM face", 234, [&] { return says("---") ? -1.0f : numbers().back().value; }},
        {"DME head", 237,
         [] {
             const std::string t = panel_recorder::strings().at(2);
             return t == "---" ? -1.0f : static_cast<float>(std::atoi(t.c_str()));
         }},
        {"GPS waypoint box", 178,
         [&] {
             if (says("--:--z")) return -1.0f;
             const auto n = numbers();
             return 60.0f * n.at(0).value + n.at(1).value;
         }},
    };
    const float none = -1.0f;
    const struct {
        float nm, kts, minutes;
    } rows[] = {
        {0.8f, 0.0f, none},   // on the runway
        {0.8f, 0.3f, none},   // settling on its gear
        {35.0f, 4.9f, none},  // creeping
        {35.0f, 5.0f, 420.0f},
        {60.0f, 120.0f, 30.0f},
        {150.0f, 5.0f, none},  // 30 hours
        {NAN, 120.0f, none},
    };
    for (const auto &in : instruments)
        for (const auto &r : rows) {
            SCOPED_TRACE(std::string(in.name) + ", " + std::to_string(r.nm) + " nm at " + std::to_string(r.kts) + " kt");
            slot(0, in.type);
            nav.dmedist[4] = r.nm;
            flt[0].V_msc = r.kts / con.msctokts;
            // The DME head's station at the same distance, closing at that speed.
            nav.has_dme[0] = 1, nav.DME_01 = 0;
            nav.dmedist[0] = r.nm, nav.dmesped[0] = r.kts;
            nav.dmetime[0] = std::fmin(999.0f, 60.0f * r.nm / std::fmax(r.kts, 1.0f));
            frame();
            EXPECT_NEAR(in.minutes(), r.minutes, 1.0f);
        }
}

TEST_F(Gps, WithoutAvionicsNothingDrawsAndNoKeyWorks)
{
    slot(0, 234);
    power(true, false);
    panel_gps(10);
    panel_gps(13);
    EXPECT_EQ(nav.gps_type, 1);
    frame(true, 500 - 25, 400 - 16);
    EXPECT_EQ(nav.gps_type, 1);
    EXPECT_TRUE(panel_recorder::calls.empty());
    power(true);
    frame(true, 500 - 25, 400 - 16);  // the VOR button of the HM face
    EXPECT_EQ(nav.gps_type, 3);
}

// The first destination: the plan's last entry when there is a plan, else the nearest airport
// with a runway (a heliport or a field of taxiways only is passed over), never one far away.
TEST_F(Gps, TheFirstDestinationIsThePlansOrTheNearestRunway)
{
    const auto runway = [](const char *num, float lat, float lon) {
        vec_rwy_struct r{};
        std::snprintf(r.numstr, sizeof r.numstr, "%s", num);
        r.lat = lat, r.lon = lon, r.len = 1500;
        return r;
    };
    flt[0].lat = 34.1f, flt[0].lon = -117.2f;
    vec_apt.assign(4, vec_apt_struct{});
    for (int i = 0; i < 4; ++i) std::snprintf(vec_apt[i].id, sizeof vec_apt[i].id, "AP%d", i);
    vec_apt[0].rwy = {runway("09", -41.0f, 174.0f)};                            // across the world
    vec_apt[1].rwy = {runway("H1", 34.1f, -117.2f)};                            // a helipad here
    vec_apt[2].rwy = {runway("x", 34.11f, -117.2f), runway("06", 34.3f, -117.0f)};  // 15 nm
    vec_apt[3].rwy = {runway("xA", 34.1f, -117.21f)};                           // taxiways only
    nav.gps_type = 3, nav.gps_use_index = nav.gps_apt_index = 0;
    gps_first_destination();
    EXPECT_EQ(nav.gps_type, 1);
    EXPECT_EQ(nav.gps_use_index, 2);
    EXPECT_EQ(nav.gps_apt_index, 2);
    EXPECT_EQ(id(), "AP2");

    // A plan with a gap: its last entry in use is the destination, a VOR here.
    nav.fms_lat[0] = 34.1f, nav.fms_lon[0] = -117.2f, nav.fms_type[0] = 1, nav.fms_index[0] = 2;
    nav.fms_lat[3] = 35.0f, nav.fms_lon[3] = -118.0f, nav.fms_type[3] = 3, nav.fms_index[3] = 4;
    std::snprintf(nav.fms_idstr[3], sizeof nav.fms_idstr[3], "N4");
    gps_first_destination();
    EXPECT_EQ(nav.gps_type, 3);
    EXPECT_EQ(nav.gps_use_index, 4);
    EXPECT_EQ(nav.gps_vor_index, 4);
    EXPECT_EQ(id(), "N4");

    // No plan and no runway anywhere: the destination is left as it was.
    std::memset(nav.fms_lat, 0, sizeof nav.fms_lat), std::memset(nav.fms_lon, 0, sizeof nav.fms_lon);
    vec_apt.assign(1, vec_apt_struct{});
    gps_first_destination();
    EXPECT_EQ(nav.gps_type, 3);
    EXPECT_EQ(nav.gps_use_index, 4);
}

}  // namespace

}  // namespace panel_gps_test
