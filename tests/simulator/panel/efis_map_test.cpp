// The EFIS elements and the moving map through the panel pass: arrival time, flap bar, gear,
// DME boxes; the map's range marks, where a navaid lands, the arc's wedge, the small unit's
// north-up mode, traffic colours and tone, labels by range, the layer buttons and the
// heading read-out.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_SOUND_CHANNELS.H"
#include "SCENERY.H"
#include "panel_fixture.H"
#include "HL_TYPES.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_efis_map_test {

namespace {

using panel_recorder::calls;
using panel_recorder::of;

const float X0 = 500, Y0 = 400;

class Efis : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        power(true);
        con.msctokts = 1.943844f;
        con.nmtomtrs = 1852.0f;
    }
    static std::vector<float> numbers_at(float y)
    {
        std::vector<float> out;
        for (const auto &c : of(panel_recorder::NUMBER))
            if (std::fabs(c.v[1] - y) < 0.01f) out.push_back(c.value);
        return out;
    }
};

// The arrival time at the GPS waypoint, and none at rest or creeping, nor for an arrival more
// than a day away: a ground speed near nothing put the clock anywhere from frame to frame.
TEST_F(Efis, ArrivalAtTheGpsWaypointIsToldOnlyWhenTheAircraftGetsThereWithinTheDay)
{
    slot(0, 178, X0, Y0);
    C_to_C("KLAX", nav.nav_id[4]);
    const float nan = std::nanf("");
    const struct {
        float nm, kts, zulu;
        float hours, minutes;  // nan: no arrival time
    } rows[] = {
        {35, 140, 12 * 3600, 12, 15},
        {35, 140, 23.9f * 3600, 0, 9},  // past midnight
        {0, 0, 12 * 3600, nan, nan},     // at rest
        {35, 0, 12 * 3600, nan, nan},
        {35, 0.3f, 12 * 3600, nan, nan},  // settling on its gear
        {35, 4.9f, 12 * 3600, nan, nan},
        {100, 5, 12 * 3600, 8, 0},        // 20 hours at a taxi's 5 knots: within the day
        {150, 5, 12 * 3600, nan, nan},    // 30 hours
        {nan, 140, 12 * 3600, nan, nan},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(std::to_string(r.nm) + " nm at " + std::to_string(r.kts) + " kt");
        nav.dmedist[4] = r.nm;
        flt[0].V_msc = r.kts / con.msctokts;
        msc.zulu_time = r.zulu;
        frame();
        const auto at = numbers_at(-3);
        const std::vector<std::string> text = panel_recorder::strings();
        EXPECT_EQ(text[0], "KLAX");
        if (std::isnan(r.hours)) {
            EXPECT_TRUE(at.empty());
            EXPECT_NE(std::find(text.begin(), text.end(), "--:--z"), text.end());
            continue;
        }
        ASSERT_EQ(at.size(), 2u);
        EXPECT_EQ(at[0], r.hours);
        EXPECT_NEAR(at[1], r.minutes, 0.02f);
    }
}

TEST_F(Efis, FlapBarGearSymbolAndDmeBoxes)
{
    slot(0, 183, X0, Y0);
    flt[0].flap_rat = 0.4f;
    frame();
    auto bar = of(panel_recorder::FILLRECT);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_NEAR(bar[0].v[1], 0.0f, 1e-4f);
    EXPECT_NEAR(bar[0].v[3], 14.0f, 1e-4f);

    slot(0, 184, X0, Y0);
    const struct {
        float a, b, c;
        int quads;
        float s;  // the left texel of the symbol drawn
    } gear[] = {{0, 0, 0, 1, 92}, {1, 1, 1, 1, 110}, {1, 0.5f, 1, 0, 0}, {0, 0, 0.3f, 0, 0}};
    for (const auto &g : gear) {
        SCOPED_TRACE(g.b);
        pln[0].gear_deploy[67] = g.a, pln[0].gear_deploy[68] = g.b, pln[0].gear_deploy[69] = g.c;
        frame();
        const auto q = of(panel_recorder::QUAD);
        ASSERT_EQ(int(q.size()), g.quads);
        if (g.quads) {
            EXPECT_NEAR(q[0].v[2] * 512.0f, g.s, 1e-3f);
        }
    }

    slot(0, 176, X0, Y0);
    C_to_C("PDZ", nav.nav_id[0]);
    C_to_C("SB", nav.nav_id[2]);
    nav.dmedist[0] = 12.34f;
    const struct {
        int sel, has_dme_nav, has_dme_adf;
        const char *id;
        int colour;
    } boxes[] = {{2, 1, 0, "PDZ", 50}, {1, 1, 0, "---", 60}, {1, 0, 1, "SB", 60}, {0, 1, 1, "", 0}};
    for (const auto &b : boxes) {
        SCOPED_TRACE(b.sel);
        nav.EFIS_1_sel = b.sel, nav.has_dme[0] = b.has_dme_nav, nav.has_dme[2] = b.has_dme_adf;
        frame();
        const auto s = of(panel_recorder::STRING);
        if (!b.colour) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ(s[0].text, b.id);
        EXPECT_EQ(s[0].colour, b.colour);
    }

    // No avionics: nothing at all, the usual families in glass form included.
    set.avionics_on = 0;
    for (int t : {166, 175, 178, 183, 184}) {
        slot(0, t, X0, Y0);
        frame();
        EXPECT_TRUE(calls.empty()) << t;
    }
}

class Map : public Efis {
protected:
    void SetUp() override
    {
        Efis::SetUp();
        con.planet_rad = 6378145.0f;
        con.mtrstoft = 3.2808f;
        env.lat_sou = 33.0f, env.lon_wes = -119.0f;  // frame origin 34 N, 117.5 W
        prg.planet = 0;
        wnd.tex_res = 0;
        set.EFIS_map_mode = 1;
        set.EFIS_map_range_selector = 4;
        EFIS_shows_weather = EFIS_shows_tcas = EFIS_shows_airports = EFIS_shows_waypoints = EFIS_shows_VORs =
            EFIS_shows_NDBs = 1;
        argus_mode = 1, tcas_alert_prev = 0;
        vec_nav.clear(), vec_fix.clear(), vec_apt.clear();
        vor_lcl_max = ndb_lcl_max = fix_lcl_max = apt_lcl_max = -1;
        nav.gps_apt_index = -1;
        flt[0].psi = 0, flt[0].h = 1000;
        set.draw_aircrafts = 1;
        atm.rain_set = 0.0f;  // dry air: the radar picture shows only where a test brings rain
    }
    void TearDown() override
    {
        vec_nav.clear(), vec_fix.clear(), vec_apt.clear();
        vor_lcl_max = ndb_lcl_max = fix_lcl_max = apt_lcl_max = -1;
        Efis::TearDown();
    }
    // A VOR at (north, east) nm from the frame origin, listed in the region.
    static void vor(float north_nm, float east_nm, const char *id = "PDZ", int type = 3)
    {
        vec_nav_struct v = zero_nav;
        v.type = type;
        v.lat = 34.0f + north_nm / 60.0f;
        v.lon = -117.5f + east_nm / 60.0f / std::cos(v.lat * 0.017453293f);
        C_to_C(id, v.id);
        vec_nav.push_back(v);
        int &max = type == 2 ? ndb_lcl_max : vor_lcl_max;
        (type == 2 ? ndb_lcl_to_wrl : vor_lcl_to_wrl)[++max] = int(vec_nav.size()) - 1;
    }
    // The centres of the symbol quads drawn (texels s1 of their cells tell the kind).
    struct symbol {
        float x, y, s1;
    };
    static std::vector<symbol> symbols()
    {
        std::vector<symbol> out;
        for (const auto &c : of(panel_recorder::QUAD))
            if (c.texture == near_tex() && std::fabs((c.v[10] - c.v[2]) * 512.0f - 14.0f) < 1e-3f)
                out.push_back({0.5f * (c.v[0] + c.v[8]), 0.5f * (c.v[1] + c.v[9]), c.v[2] * 512.0f});
        return out;
    }
};

TEST_F(Map, RangeMarksAndANavaidAheadAtHalfRange)
{
    slot(0, 185, X0, Y0);
    vor(80, 0);
    frame();
    // Window -115..115 high: pivot 15 % up at -80.5, full range 195.5 above it.
    const auto marks = of(panel_recorder::NUMBER);
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks[0].value, 80.0f);
    EXPECT_NEAR(marks[0].win_y - Y0 + marks[0].v[1], -80.5f + 0.5f * 195.5f - 3.0f, 1e-3f);
    const auto s = symbols();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_NEAR(s[0].x, 0.0f, 0.5f);
    EXPECT_NEAR(s[0].y, -80.5f + 0.5f * 195.5f, 0.5f);
    EXPECT_EQ(s[0].s1, 41.0f);  // the VOR cell
    EXPECT_EQ(of(panel_recorder::SCISSORS).size(), 1u);
}

TEST_F(Map, TheArcShowsAWedgeAndTheSmallUnitItsWholeWindow)
{
    // 60 degrees right of the nose: drawn up to 0.41 of the window height from the own symbol.
    const struct {
        int type;
        float units;
        bool drawn;
    } rows[] = {{185, 85, true}, {185, 100, false}, {371, 55, true}, {371, 75, false}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.units);
        vec_nav.clear(), vor_lcl_max = -1;
        slot(0, r.type, X0, Y0);
        const float H = r.type == 185 ? 230.0f : 160.0f, nm = r.units * 160.0f / (0.85f * H);
        vor(nm * 0.5f, nm * 0.8660254f);
        frame();
        EXPECT_EQ(symbols().size(), r.drawn ? 1u : 0u);
    }
    const struct {
        int type;
        float x, y;
        int visible;
    } points[] = {{185, 50, -60, 1}, {185, 60, -60, 0}, {185, 0, -115, 0}, {331, 60, -60, 1}, {331, 100, 0, 0}};
    for (const auto &p : points) {
        ins_type_now = p.type;
        EXPECT_EQ(map_point_visible(-95, -115, 95, 115, p.x, p.y), p.visible) << p.type << " " << p.x << " " << p.y;
    }
}

TEST_F(Map, TheSmallUnitNorthUpTurnsItsOwnSymbolInstead)
{
    slot(0, 331, X0, Y0);
    set.EFIS_map_range_selector = 0;  // 10 nm
    vor(5, 0);
    flt[0].psi = 90;
    for (int mode : {2, 0}) {
        SCOPED_TRACE(mode);
        argus_mode = mode;
        frame();
        const auto own = needles_of_kind(50);
        ASSERT_EQ(own.size(), 1u);
        EXPECT_TRUE(same_angle(own[0].angle, mode == 2 ? 90.0f : 0.0f)) << own[0].angle;
        const auto s = symbols();
        ASSERT_EQ(s.size(), 1u);
        // Window -40..23 by -40..40: centre (-8.5, 0), 40 units for 10 nm.
        EXPECT_NEAR(s[0].x, mode == 2 ? -8.5f : -28.5f, 0.6f);
        EXPECT_NEAR(s[0].y, mode == 2 ? 20.0f : 0.0f, 0.6f);
    }
    // The range buttons step the selector within 0..6.
    for (int k = 0; k < 3; ++k) frame(true, X0 + 38, Y0 - 18);
    EXPECT_EQ(set.EFIS_map_range_selector, 0);
    frame(true, X0 + 38, Y0 - 32);
    EXPECT_EQ(set.EFIS_map_range_selector, 1);
}

TEST_F(Map, TrafficColoursAndTheAlertToneOnceAnAlertBegins)
{
    slot(0, 185, X0, Y0);
    set.EFIS_map_range_selector = 1;  // 20 nm
    set.draw_aircrafts = 2;
    const struct {
        float ahead_nm, above_ft;
        int ground;
        int colour;
        float hundreds;
        int tones;  // sounded by this frame
    } rows[] = {
        {3, 300, 0, 58, 3, 0},   {6, 700, 0, 59, 7, 0},   {10, 300, 0, 49, 3, 0},
        {0.8f, 80, 0, 58, 0.8f, 1}, {0.7f, 80, 0, 58, 0.8f, 0},  // the alert goes on: no new tone
        {3, 300, 0, 58, 3, 0},   {0.8f, -80, 0, 58, -0.8f, 1},    // it ended and begins again
        {3, 300, 0, 58, 3, 0},   {0.8f, 80, 1, 58, 0.8f, 0},      // on the ground: no alert
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.ahead_nm);
        flt[1].x = 0, flt[1].z = -r.ahead_nm * 1852.0f, flt[1].y = r.above_ft / 3.2808f;
        flt[0].onground_any = r.ground;
        const int before = sound_asked.count;
        frame();
        const auto o = of(panel_recorder::STRING);
        bool seen = false;
        for (const auto &c : o)
            if (c.text == "o") {
                seen = true;
                EXPECT_EQ(c.colour, r.colour);
            }
        EXPECT_TRUE(seen);
        bool number = false;
        for (const auto &c : of(panel_recorder::NUMBER))
            if (c.colour == r.colour && std::fabs(c.value - r.hundreds) < 0.01f) number = true;
        EXPECT_TRUE(number);
        int tones = 0;
        for (int k = before; k < sound_asked.count; ++k) tones += sound_asked.calls[k].channel == SND_TRAFFIC;
        EXPECT_EQ(tones, r.tones);
    }
}

TEST_F(Map, LabelsFollowTheRangeAndTheSymbolsGoOutInOneRun)
{
    slot(0, 185, X0, Y0);
    // Far enough apart that no label would print over another, or over the range figure, at any
    // of the ranges.
    vor(4, 0, "VOR");
    vor(4, 4, "NDB", 2);
    vec_fix_struct f = zero_fix;
    f.lat = 34.0f + 6.2f / 60.0f, f.lon = -117.5f;
    C_to_C("FIXAB", f.name);
    vec_fix.push_back(f);
    fix_lcl_to_wrl[++fix_lcl_max] = 0;
    const struct {
        int selector;
        const char *labels;
    } rows[] = {{0, "NDBVORFIXAB"}, {1, "NDBVORFIXAB"}, {2, "NDBVOR"}, {3, ""}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.selector);
        set.EFIS_map_range_selector = r.selector;
        frame();
        EXPECT_EQ(panel_recorder::glyphs(), r.labels);
        // The three symbols follow one another with nothing drawn between them.
        int first = -1, last = -1, n = 0;
        for (int k = 0; k < int(calls.size()); ++k)
            if (calls[k].what == panel_recorder::QUAD && calls[k].texture == near_tex() &&
                std::fabs((calls[k].v[10] - calls[k].v[2]) * 512.0f - 14.0f) < 1e-3f)
                first = first < 0 ? k : first, last = k, ++n;
        EXPECT_EQ(n, 3);
        EXPECT_EQ(last - first, 2);
    }
    // The layers switch off from their buttons; the lit ones show their sprite.
    slot(1, 192, 200, 100);
    EFIS_shows_VORs = 1;
    frame(true, 200 + 29, 100 - 2);
    EXPECT_EQ(EFIS_shows_VORs, 0);
    frame();
    EXPECT_EQ(symbols().size(), 2u);
}

// The labels keep the font's size at every range: of two symbols close enough that their labels
// would print over one another, the first listed keeps its label and the other shows none; a
// label beside or under another by a full row still shows.
TEST_F(Map, ALabelThatWouldPrintOverAnotherIsLeftOut)
{
    slot(0, 185, X0, Y0);
    set.EFIS_map_range_selector = 1;
    const struct {
        float north, east;  // of the second VOR, nm; the first stands 4 nm ahead
        const char *labels;
    } rows[] = {{4.0f, 0.05f, "AAA"}, {4.05f, 0.0f, "AAA"}, {4.0f, 3.0f, "AAABBB"}, {2.0f, 0.0f, "AAABBB"}};
    for (const auto &r : rows) {
        SCOPED_TRACE(std::to_string(r.north) + " " + std::to_string(r.east));
        vec_nav.clear();
        vor_lcl_max = -1;
        vor(4, 0, "AAA");
        vor(r.north, r.east, "BBB");
        frame();
        EXPECT_EQ(symbols().size(), 2u) << "both symbols show";
        EXPECT_EQ(panel_recorder::glyphs(), r.labels);
    }
}

// Near the aircraft a label gives way to the compass card's numerals, the range figure and the
// traffic with its height: a label that would touch one of them is left out, one clear of them
// shows. Where a numeral stands is read from the card as drawn (its corners, and the rose
// picture's ring at 86.8 of its 128 texels' half-size); a magnetic variation turns the card
// under the north-up map, and at -7.5 degrees the numerals stand 15 degrees away from where a
// card turned the other way would put them, so a one-letter label fits between two of them.
TEST_F(Map, LabelsGiveWayToTheCompassNumeralsTheRangeFigureAndTheTraffic)
{
    slot(0, 185, X0, Y0);
    set.EFIS_map_range_selector = 1;  // 20 nm: 9.775 units a nm above the pivot at -80.5
    const float per_nm = 9.775f, pivot_y = -80.5f;
    struct variation_back {
        ~variation_back() { prg.mag_var = 0; }
    } back;
    set.draw_aircrafts = 2;
    flt[1].x = 0, flt[1].z = -3.0f * 1852.0f, flt[1].y = 300.0f / 3.2808f;
    // Where a frame without navaids puts the card's point at angle `deg` (picture, counter-
    // clockwise from east) and radius `texels`, the range figure and the traffic symbol.
    struct marks {
        float x, y, range_x, range_y, traffic_x, traffic_y;
    };
    auto frame_marks = [&](float variation, float deg, float texels) {
        wnd.tex_res = 3, prg.mag_var = variation, EFIS_shows_tcas = 1;
        vec_nav.clear(), vor_lcl_max = -1;
        frame();
        marks k{};
        float at[2][2][2] = {};  // [s][t] corner: x and y about the slot
        for (const auto &c : of(panel_recorder::QUAD))
            if (c.texture == TEX_PANEL_ROSES.lo)
                for (int q = 0; q < 4; ++q)
                    for (int xy = 0; xy < 2; ++xy)
                        at[c.v[4 * q + 2] > 0.5f][c.v[4 * q + 3] > 0.5f][xy] =
                            (xy ? c.win_y - Y0 : c.win_x - X0) + c.v[4 * q + xy];
        EXPECT_NEAR(0.5f * (at[0][0][1] + at[1][1][1]), pivot_y, 1e-3f) << "the card is drawn about the pivot";
        const float s = 0.5f + texels / 256.0f * std::cos(deg * 0.017453293f);
        const float t = 0.5f + texels / 256.0f * std::sin(deg * 0.017453293f);
        k.x = at[0][0][0] + s * (at[1][0][0] - at[0][0][0]) + t * (at[0][1][0] - at[0][0][0]);
        k.y = at[0][0][1] + s * (at[1][0][1] - at[0][0][1]) + t * (at[0][1][1] - at[0][0][1]);
        for (const auto &c : of(panel_recorder::NUMBER))
            if (c.value == 10.0f) k.range_x = c.win_x - X0 + c.v[0], k.range_y = c.win_y - Y0 + c.v[1];
        for (const auto &c : of(panel_recorder::STRING))
            if (c.text == "o") k.traffic_x = c.v[0] + 2, k.traffic_y = c.v[1] + 2;
        EXPECT_NE(k.range_y, 0.0f);
        EXPECT_NE(k.traffic_y, 0.0f);
        return k;
    };

    enum target { CARD, RANGE, TRAFFIC_SYMBOL, TRAFFIC_HEIGHT };
    const struct {
        const char *what;
        float variation;
        target on;
        float a, b;  // on the card: picture angle and radius in texels; else the label centre's offset
        const char *id;
        int card;  // texture resolution: the card shows from 3 up
        int tcas;
        bool shown;
    } rows[] = {
        {"on the numeral 33", -40, CARD, 120, 86.8f, "AAA", 3, 0, false},
        {"on the numeral 33, no card drawn", -40, CARD, 120, 86.8f, "AAA", 0, 0, true},
        {"on the letter N", -40, CARD, 90, 86.8f, "AAA", 3, 0, false},
        {"inside the ring, clear of the numerals", -40, CARD, 120, 56.8f, "AAA", 3, 0, true},
        {"on the numeral 3", -7.5f, CARD, 60, 86.8f, "A", 3, 0, false},
        {"between N and 3", -7.5f, CARD, 75, 86.8f, "A", 3, 0, true},
        {"on the range figure", 0, RANGE, 9, 3, "AAA", 0, 0, false},
        {"on its nm", 0, RANGE, 24, 3, "AAA", 0, 0, false},
        {"a row under the range figure", 0, RANGE, 9, -8, "AAA", 0, 0, true},
        {"on the traffic's height", 0, TRAFFIC_HEIGHT, 0, 0, "AAA", 0, 1, false},
        {"on the traffic's symbol", 0, TRAFFIC_SYMBOL, 0, 0, "AAA", 0, 1, false},
        {"beside the traffic", 0, TRAFFIC_SYMBOL, 36, -6, "AAA", 0, 1, true},
        {"on the traffic's height, traffic not shown", 0, TRAFFIC_HEIGHT, 0, 0, "AAA", 0, 0, true},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        const marks k = frame_marks(r.variation, r.on == CARD ? r.a : 0, r.on == CARD ? r.b : 0);
        float x = 0, y = 0;
        switch (r.on) {
        case CARD: x = k.x, y = k.y; break;
        case RANGE: x = k.range_x + r.a, y = k.range_y + r.b; break;
        case TRAFFIC_SYMBOL: x = k.traffic_x + r.a, y = k.traffic_y + 3 + r.b; break;
        case TRAFFIC_HEIGHT: x = k.traffic_x - 1 + r.a, y = k.traffic_y - 7 + r.b; break;
        }
        // The label's box stands 10 to 15 units under its symbol, centred on it.
        vor((y + 10.0f - pivot_y) / per_nm, x / per_nm, r.id);
        wnd.tex_res = r.card;
        EFIS_shows_tcas = r.tcas;
        frame();
        EXPECT_EQ(symbols().size(), 1u) << "the symbol shows";
        EXPECT_EQ(panel_recorder::glyphs(), r.shown ? r.id : "");
    }
}

TEST_F(Map, TheReadoutBlendsHeadingAndTrackAlongTheShorterArc)
{
    prg.mag_var = 0;
    const struct {
        float psi, track, speed, shown;
    } rows[] = {{10, 20, 0, 10}, {10, 20, 5, 15}, {10, 20, 30, 20}, {359, 1, 5, 0}, {1, 359, 5, 0},
                {359, 1, 100, 1}, {350, 10, 2.5f, 355}, {10, 20, std::nanf(""), 10}};
    for (const auto &r : rows)
        EXPECT_NEAR(std::remainder(map_readout_heading(r.psi, r.track, r.speed) - r.shown, 360.0f), 0.0f, 1e-3f)
            << r.psi << " " << r.track << " " << r.speed;
    prg.mag_var = 12;
    EXPECT_NEAR(map_readout_heading(355, 355, 0), 7.0f, 1e-3f);
    prg.mag_var = 0;
}
}  // namespace

}  // namespace panel_efis_map_test
