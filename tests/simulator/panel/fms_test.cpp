// The flight-management head through the panel pass: the keypad's cursor and texts, the
// latitude/longitude entry, sequencing past the active entry, the time en route at rest, the
// shown entry written from outside, clearing, and the plan file keys.
#include <cmath>
#include <cstring>
#include <string>

#include "HL_MATH_FUN.H"
#include "IN_LINE.H"
#include "panel_fixture.H"
#include "HL_CLOCK.H"
#include "HL_TYPES.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_fms_test {

namespace {

using panel_recorder::calls;

const float X0 = 500, Y0 = 400;  // the head's slot origin

class Fms : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        power(true);
        slot(0, 374, X0, Y0, 1, 160, 200);
        con.nmtomtrs = 1852.0f;
        con.planet_rad = 6378145.0f;
        env.lat_sou = 33.0f, env.lon_wes = -119.0f;  // frame origin 34 N, 117.5 W
        prg.planet = 0;
        clk.puff1 = 0;
        vec_nav.clear(), vec_apt.clear(), vec_fix.clear();
        plan_calls.clear();
        pnl_services.fms_plan_file = [](int win) { plan_calls.push_back(win); };
    }
    void TearDown() override
    {
        pnl_services.fms_plan_file = nullptr;
        vec_nav.clear(), vec_apt.clear(), vec_fix.clear();
        PanelTest::TearDown();
    }
    static inline std::vector<int> plan_calls;
    // One press at (x, y) about the head.
    static void press(float x, float y) { frame(true, X0 + x, Y0 + y); }
    // A keypad key of the 374 layout: the characters, '<' back, '>' end, 'l' load, 's' save.
    static void key(char k)
    {
        const char *rows[5] = {"123ABCDE", "456FGHIJ", "789KLMNO", "<0>PQRST", "lsUVWXYZ"};
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 8; ++i)
                if (rows[j][i] == k) return press(-60.0f + 17.0f * float(i), -26.0f - 15.0f * float(j));
        FAIL() << "no key " << k;
    }
    static void type_key(int type)
    {
        const int types[5] = {1, 3, 2, 11, 13};
        for (int k = 0; k < 5; ++k)
            if (types[k] == type) return press(-56.0f + 23.0f * float(k), -6);
    }
    static void sign_key() { press(59, -7); }
    // A frame with the once-a-second work.
    static void second()
    {
        clk.puff1 = 1;
        frame();
        clk.puff1 = 0;
    }
    // The numbers drawn at height y about the head, in order of x.
    static std::vector<float> numbers_at(float y)
    {
        std::vector<float> out;
        for (const auto &c : panel_recorder::of(panel_recorder::NUMBER))
            if (std::fabs(c.v[1] - y) < 0.01f) out.push_back(c.value);
        return out;
    }
    static void entry(int i, int type, float lat, float lon, const char *id, const char *alt = "")
    {
        nav.fms_type[i] = type, nav.fms_lat[i] = lat, nav.fms_lon[i] = lon;
        C_to_C(id, nav.fms_idstr[i]);
        C_to_C(alt, nav.fms_altstr[i]);
    }
};

TEST_F(Fms, TheKeypadWritesAtTheCursorAndWrapsAfterTheTextsLastPlace)
{
    const struct {
        int type;
        bool altitude;
        const char *keys;
        const char *id, *alt;
        int cursor;
    } rows[] = {
        {11, false, "N45", "N45", "", 3},
        {11, false, "N45AB", "N45AB", "", 0},   // the fifth key writes place 4, then back to 0
        {3, false, "PDZ", "PDZ", "", 3},
        {3, false, "PDZ>", "PDZ", "", 0},       // end: a terminator at place 3
        {3, false, "<<P", "P", "", 1},          // back at 0 stays at 0
        {3, false, "PD<Q", "PQ", "", 2},
        {1, true, "8A00", "", "8", 4},           // a letter writes nothing into an altitude, moves on
        {1, true, "80000", "", "80000", 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.keys);
        std::memset(&nav, 0, sizeof nav);
        nav.fms_type[0] = r.type;
        press(-76, r.altitude ? 39 : 59);  // the line key of the identifier or the altitude
        for (const char *k = r.keys; *k; ++k) key(*k);
        EXPECT_STREQ(nav.fms_idstr[0], r.id);
        EXPECT_STREQ(std::string(nav.fms_altstr[0], 5).c_str(), r.alt);
        EXPECT_EQ(fms_cursor, r.cursor);
    }
}

TEST_F(Fms, ALatitudeLongitudeEntryIsPutIntoShapeAndRead)
{
    const struct {
        const char *keys;  // '-' the sign key, '<' back
        float lat, lon;
        const char *text;  // unwritten places shown as '0'
    } rows[] = {
        {"-4745", -47.45f, 0.0f, "-47.45 +000.00"},  // the cursor jumps over the point
        {"-<-4745-11825", 47.45f, -118.25f, "+47.45 -118.25"},
        {"-<-3355-<-11840", 33.55f, 118.40f, "+33.55 +118.40"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.keys);
        std::memset(&nav, 0, sizeof nav);
        type_key(13);
        press(-76, 59);
        for (const char *k = r.keys; *k; ++k) *k == '-' ? sign_key() : key(*k);
        EXPECT_NEAR(nav.fms_lat[0], r.lat, 1e-4f);
        EXPECT_NEAR(nav.fms_lon[0], r.lon, 1e-4f);
        std::string text(nav.fms_idstr[0], 14);
        for (char &c : text)
            if (c == 0) c = '0';
        EXPECT_EQ(text, r.text);
        EXPECT_EQ(nav.fms_idstr[0][14], 0);
        EXPECT_EQ(nav.gps_type, 13);  // entry 0 is also the GPS destination
    }
}

TEST_F(Fms, PassingTheActiveEntryBehindHandsTheNextOneToTheGps)
{
    const float A_LAT = 34.0f, A_LON = -117.5f;
    const struct {
        float north_nm, east_nm;  // the aircraft from entry 0, heading north
        const char *alt;          // the next entry's altitude text
        bool sequenced;
        float altitude;
    } rows[] = {
        {0.5f, 0.0f, "8000", true, 8000},  // within a mile, behind the wing line
        {-0.5f, 0.0f, "8000", false, 0},   // within a mile, ahead
        {0.0f, 2.0f, "8000", false, 0},    // two miles abeam
        {0.9f, 0.3f, "80A0", true, 0},     // a letter in the altitude: the selection stays
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.north_nm);
        std::memset(&nav, 0, sizeof nav);
        fms_reset();
        set.altitude = set.current_altitude = 0;
        entry(0, 13, A_LAT, A_LON, "+34.00 -117.50");
        entry(1, 1, 33.94f, -118.41f, "KLAX", r.alt);
        nav.fms_index[1] = 7;
        float x, y, z;
        xyz_with_latlonel(&x, &y, &z, A_LAT, A_LON, 0.0);
        flt[0].x = x + r.east_nm * 1852.0f, flt[0].z = z - r.north_nm * 1852.0f;
        flt[0].lat = A_LAT, flt[0].lon = A_LON, flt[0].psi = 0.0f, flt[0].V_msc = 100.0f;
        second();
        EXPECT_EQ(nav.fms_next_index, r.sequenced ? 1 : 0);
        if (r.sequenced) {
            EXPECT_STREQ(nav.nav_id[4], "KLAX");
            EXPECT_EQ(nav.gps_type, 1);
            EXPECT_EQ(nav.gps_use_index, 7);
            EXPECT_EQ(nav.fms_disp_index, 1);  // the head jumps to the new active entry
        }
        EXPECT_EQ(set.altitude, r.altitude);
        EXPECT_EQ(set.current_altitude, r.altitude);
    }
}

TEST_F(Fms, DistanceAndTimeEnRouteToTheShownEntry)
{
    const struct {
        float speed;
        int shown;
        float dist, hours, minutes;
    } rows[] = {
        {0.0f, 1, 120.0f, 99, 59},             // standing still: 99:59
        {std::nanf(""), 1, 120.0f, 99, 59},     // no speed reading at all
        {61.73f, 0, 60.0f, 0, 30},             // 120 kn, 60 nm
        {61.73f, 1, 120.0f, 1, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.speed);
        std::memset(&nav, 0, sizeof nav);
        fms_reset();
        flt[0].lat = 34.0f, flt[0].lon = -117.5f, flt[0].V_msc = r.speed;
        entry(0, 13, 35.0f, -117.5f, "");
        entry(1, 13, 36.0f, -117.5f, "");
        fms_last_next = 0;  // the head stays on the entry the row shows
        nav.fms_disp_index = r.shown;
        second();
        EXPECT_NEAR(fms_dist_total, r.dist, 0.2f);
        EXPECT_EQ(numbers_at(28), (std::vector<float>{fms_dist_total, r.hours, r.minutes}));
    }
}

TEST_F(Fms, AShownEntryWrittenFromOutsideIsReadWithinThePlan)
{
    entry(99, 3, 34.1f, -117.3f, "PDZ");
    for (int shown : {250, -7}) {
        SCOPED_TRACE(shown);
        nav.fms_disp_index = shown;
        nav.fms_next_index = 400;
        fms_last_next = 400;
        frame();
        second();  // the sums and the jump to the active entry read within the plan too
        EXPECT_EQ(numbers_at(68), std::vector<float>{shown > 0 ? 100.0f : 1.0f});
    }
    nav.fms_disp_index = 250;
    press(-10, 12);  // next entry: stays on the last
    EXPECT_EQ(nav.fms_disp_index, 99);
    press(-76, 59);
    key('X');
    EXPECT_STREQ(nav.fms_idstr[99], "XDZ");
}

TEST_F(Fms, ClearingThePlanEmptiesTheGpsDestinationAndTheFileKeysAskTheShell)
{
    entry(0, 1, 33.94f, -118.41f, "KLAX", "5000");
    entry(1, 3, 34.1f, -117.3f, "PDZ");
    C_to_C("KLAX", nav.nav_id[4]);
    nav.gps_type = 1, nav.fms_next_index = 1;
    press(-56, 12);
    EXPECT_EQ(nav.fms_type[0], 0);
    EXPECT_EQ(nav.fms_type[1], 0);
    EXPECT_EQ(nav.fms_lat[1], 0.0f);
    EXPECT_EQ(nav.fms_next_index, 0);
    EXPECT_STREQ(nav.nav_id[4], "");
    EXPECT_EQ(nav.gps_type, 0);
    key('l');
    key('s');
    EXPECT_EQ(plan_calls, (std::vector<int>{998, 999}));
    // Without avionics power the head neither draws nor answers.
    set.avionics_on = 0;
    key('l');
    EXPECT_EQ(plan_calls.size(), 2u);
    EXPECT_TRUE(panel_recorder::strings().empty());
}
}  // namespace

}  // namespace panel_fms_test
