// The weather report reader: choosing the station, every decoding rule, the mended
// group forms, the line buffer and the simulator's two differences.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "Hl_MNW.H"
#include "IO_MSC.H"
#include "IO_UTILS.H"
#include "nav_fixture.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rurirez_io_msc_test {

namespace {

// No report in these tests yields this value, so a field still holding it was never written.
// Expected results start from it too, which makes "left untouched" something expect_same can
// check.
const float S = -7777.0f;  // what the test puts in every output beforehand
const int SI = -77;

// The outputs of get_METAR in one place, used both for what was read and for what is expected. The
// gust is the excess over the steady speed, not the peak.
struct wx {
    float ztime = S;
    int cld[2] = {SI, SI};
    float base[2] = {S, S}, tops[2] = {S, S};
    float vis = S;
    int obsvis = SI, obsden = SI;
    float temp = S, dewp = S, dir = S, spd = S, gust = S, baro = S;
};

// Gives each test four airports and a report file in a temporary folder. The order of the add_apt
// calls fixes the indices the tests expect: KAAA 0, KBBB 1, KNRW 2, KFAR 3.
class Metar : public NavDataTest {
protected:
    // Must be no smaller than app_path, since SetUp copies the whole of app_path into it.
    char keep_app_path_[500];
    void SetUp() override
    {
        NavDataTest::SetUp();
        std::memcpy(keep_app_path_, app_path, sizeof app_path);
        // The expected values use the conversion factors in con, so these have to be set before a
        // test computes any.
        VEZEZU_set_constants();
        C_to_C((tmp.dir().string() + "/").c_str(), app_path);
        // With no variation the direction read is the one written in the report.
        prg.mag_var = 0.0f;
        add_apt("KAAA", 40.0f, -75.0f, 200.0f, true);
        add_apt("KBBB", 40.3f, -75.0f, 0.0f, true);
        add_apt("KNRW", 40.0f, -75.0f, 0.0f, false);  // no runway: never a station
        add_apt("KFAR", 50.0f, 10.0f, 0.0f, true);
        // Has to follow the last airport added, or the index by id would not know it.
        apt_hash_rebuild();
    }
    void TearDown() override
    {
        std::memcpy(app_path, keep_app_path_, sizeof app_path);
        NavDataTest::TearDown();
    }
    static void add_apt(const char *id, float lat, float lon, float h, bool runway)
    {
        // The position goes only into the runway. Without one the lat and lon given are dropped,
        // which leaves the airport without a place to measure from.
        vec_apt_struct a = zero_apt;
        copy_field(a.id, id);
        a.h = h;
        if (runway) {
            vec_rwy_struct r = zero_rwy;
            r.lat = lat;
            r.lon = lon;
            a.rwy.push_back(r);
        }
        vec_apt.push_back(a);
    }
    // Writes the body as the report file, then reads it for a place that defaults to KAAA's own
    // position. Returns the index of the chosen station in vec_apt, or -1 when no report serves.
    int run(const std::string &body, wx &w, float lat = 40.0f, float lon = -75.0f)
    {
        tmp.write("metar.rwx", body);
        return get_METAR(lat, lon, &w.ztime, w.cld, w.base, w.tops, &w.vis, &w.obsvis, &w.obsden, &w.temp, &w.dewp,
                         &w.dir, &w.spd, &w.gust, &w.baro);
    }
};

// What decoding sets before any group: no clouds, no obscuration, the rest untouched.
wx decoded()
{
    wx w;
    for (int l = 0; l < 2; l++) {
        w.cld[l] = 0;
        // A base of 99999 feet, about 30480 metres, marks a layer that is not there.
        w.base[l] = 99999.0f * 0.3048f;
        w.tops[l] = 0.0f;
    }
    w.obsvis = w.obsden = 0;
    return w;
}

// Goes through nautical miles with the program's own factors, so that the rounding matches the
// reader's.
float sm(float miles) { return miles * con.sm_to_nm * con.nmtomtrs; }

// Types 1 to 4 go from the thinnest cover to overcast. The rule that thins high layers is not
// applied here; the caller passes the type expected after it.
void layer(wx &w, int l, int type, float feet)
{
    w.cld[l] = type;
    w.base[l] = feet * 0.3048f;
    w.tops[l] = w.base[l] + 304.8f * con.mtrstoft;
}

void expect_same(const wx &want, const wx &got)
{
    EXPECT_FLOAT_EQ(got.ztime, want.ztime);
    for (int l = 0; l < 2; l++) {
        EXPECT_EQ(got.cld[l], want.cld[l]) << "layer " << l;
        EXPECT_NEAR(got.base[l], want.base[l], 0.01f) << "layer " << l;
        EXPECT_NEAR(got.tops[l], want.tops[l], 0.01f) << "layer " << l;
    }
    // Half a metre of slack allows for the unit conversions; untouched fields are equal on both
    // sides and pass anyway.
    EXPECT_NEAR(got.vis, want.vis, 0.5f);
    EXPECT_EQ(got.obsvis, want.obsvis);
    EXPECT_EQ(got.obsden, want.obsden);
    EXPECT_FLOAT_EQ(got.temp, want.temp);
    EXPECT_FLOAT_EQ(got.dewp, want.dewp);
    EXPECT_FLOAT_EQ(got.dir, want.dir);
    EXPECT_FLOAT_EQ(got.spd, want.spd);
    EXPECT_FLOAT_EQ(got.gust, want.gust);
    EXPECT_NEAR(got.baro, want.baro, 0.0001f);
}

// Each block builds the expected outputs from decoded() and changes only what its report should
// set. Whatever is not mentioned must still hold the marker value, so a group read by mistake
// shows up as well as one that was missed.
TEST_F(Metar, DecodingTable)
{
    struct row {
        const char *what;
        std::string body;
        int apt;  // index in vec_apt, -1 for none
        wx want;
    };
    std::vector<row> rows;
    {
        wx w = decoded();
        // The day, 12, is ignored and the rest is seconds since midnight: 16:51 is 60660.
        w.ztime = 16 * 3600 + 51 * 60;
        // 25 less 15 leaves a gust of 10.
        w.dir = 270, w.spd = 15, w.gust = 10;
        w.vis = sm(10);
        // There is room for two layers, so BKN250 is dropped. SCT200 lies at 6096 metres and is
        // thinned from 2 to 1.
        layer(w, 0, 2, 6000);
        layer(w, 1, 1, 20000);  // a few/scattered layer above 5000 m
        w.temp = 22, w.dewp = 14;
        // The pressure comes from A2992; the temperature and the A3001 after RMK must not replace
        // what was read before it.
        w.baro = 29.92f;
        rows.push_back({"full US report, RMK stops decoding", "METAR KAAA 121651Z 27015G25KT 10SM FEW060 SCT200 BKN250 "
                        "22/14 A2992 RMK AO2 SLP132 T02220139 05/01 A3001\n", 0, w});
    }
    {
        wx w = decoded();
        w.ztime = 6 * 3600 + 20 * 60;
        w.dir = 230, w.spd = 8, w.gust = 0;
        w.vis = 10.0f * con.nmtomtrs;  // 9999 after the wind is ten nautical miles
        w.obsvis = 1, w.obsden = 1;    // light rain
        layer(w, 0, 3, 1200);
        w.temp = 11, w.dewp = 9;
        // Q gives hectopascals, which are stored as inches of mercury.
        w.baro = 1008.0f * con.milto_hg;
        rows.push_back({"metric report", "KAAA 120620Z 23008KT 9999 -RA BKN012 11/09 Q1008\n", 0, w});
    }
    {
        wx w = decoded();
        w.spd = 3, w.gust = 0;
        w.dir = 0;  // checked for range below
        w.vis = sm(0.5f);
        w.obsvis = 2, w.obsden = 3;
        layer(w, 0, 4, 400);
        w.temp = 5, w.dewp = -12;
        rows.push_back({"variable wind, thunderstorm", "KAAA VRB03KT 1/2SM +TSRA OVC004 05/M12\n", 0, w});
    }
    {
        wx w = decoded();
        w.dir = 271, w.spd = 5, w.gust = 0;
        w.vis = 10.0f * con.nmtomtrs;  // CAVOK is ten kilometres or more, as 9999
        w.temp = -5, w.dewp = -12;     // Q//// leaves the pressure
        rows.push_back({"CAVOK, three-digit direction", "KAAA 27105KT CAVOK M05/M12 Q////\n", 0, w});
    }
    {
        wx w = decoded();
        w.dir = 270, w.spd = 120, w.gust = 0;
        w.vis = 1600;  // metres right after the wind
        // The mist sets no kind of its own here, so the heavy thunderstorm after it decides both
        // values.
        w.obsvis = 2, w.obsden = 3;
        rows.push_back({"speed of three digits, metres, a thunderstorm after the mist",
                        "KAAA 270120KT 1600 BR +TSRA\n", 0, w});
    }
    {
        wx w = decoded();
        // The speeds are rounded before the gust is taken: 29 less 16 is 13.
        w.dir = 240, w.spd = 16, w.gust = 13;  // 8 and 15 m/s are 15.6 and 29.2 kt
        rows.push_back({"a wind in metres a second, in whole knots", "KAAA 24008G15MPS\n", 0, w});
    }
    {
        wx w = decoded();
        w.dir = 180, w.spd = 22, w.gust = 16;  // 40 and 70 km/h are 21.6 and 37.8 kt
        rows.push_back({"a wind in kilometres an hour, in whole knots", "KAAA 18040G70KMH\n", 0, w});
    }
    {
        wx w = decoded();
        w.dir = 270, w.spd = 15, w.gust = 10;
        // The group 240V300 is stepped over, so 4000 still counts as following the wind.
        w.vis = 4000;
        w.obsvis = 2, w.obsden = 1;
        rows.push_back({"metres and weather after a variable wind sector", "KAAA 27015G25KT 240V300 4000 -TSRA BR\n",
                        0, w});
    }
    {
        wx w = decoded();
        w.dir = 200, w.spd = 10, w.gust = 0;
        // 0000 is a real visibility of zero, not a missing one, and VV000 likewise gives an
        // overcast layer at the ground.
        w.vis = 0;
        layer(w, 0, 4, 0);
        rows.push_back({"no visibility after a wind in metres a second", "KAAA 20005MPS 0000 FG VV000\n", 0, w});
    }
    {
        wx w = decoded();
        // Four digits are read as metres here although the report has no wind group before them.
        w.vis = 800;
        w.obsvis = 1, w.obsden = 3;
        rows.push_back({"weather after a runway visual range", "KAAA 0800 R24/0600 +RA\n", 0, w});
    }
    {
        wx w = decoded();
        // The whole mile and the fraction stand in two groups and are added: 1 and 3/4 make 1.75.
        w.vis = sm(1.75f);
        w.obsvis = 2, w.obsden = 3;
        rows.push_back({"weather after a runway visual range in feet", "KAAA 1 3/4SM R27/4000FT +TSRA\n", 0, w});
    }
    {
        wx w = decoded();
        // Everything after BECMG is a forecast. Were it read, the visibility would fall to 2000
        // and a temperature would appear.
        w.vis = 10.0f * con.nmtomtrs;
        layer(w, 0, 2, 3000);
        rows.push_back({"nothing after a trend is read", "KAAA 9999 SCT030 BECMG 2000 +TSRA BKN008 10/05\n", 0, w});
    }
    {
        wx w = decoded();
        // BKN/// takes no layer, so OVC003 lands in the first one.
        layer(w, 0, 4, 300);
        rows.push_back({"broken wind groups and BKN/// change nothing",
                        "KAAA /////KT 5KT 27/15KT VRBKT BKN/// OVC003\n", 0, w});
    }
    {
        wx w = decoded();
        layer(w, 0, 2, 1000);
        layer(w, 1, 3, 2500);
        rows.push_back({"clouds with their type: cumulonimbus, towering cumulus", "KAAA SCT010CB BKN025TCU\n", 0, w});
    }
    {
        wx w = decoded();
        // Both /// groups without a height or cover leave no layer, so VV002 comes first and
        // OVC008 second; OVC009 finds no room.
        layer(w, 0, 4, 200);  // an obscured sky is a ceiling at its vertical visibility
        layer(w, 1, 4, 800);  // the type not observed
        rows.push_back({"vertical visibility, a type not observed; a cover not observed and VV/// have no layer",
                        "KAAA ///015 VV/// VV002 OVC008/// OVC009\n", 0, w});
    }
    {
        wx w = decoded();
        w.dir = 240, w.spd = 10, w.gust = 35;  // shear 45 kt aloft over a 10 kt wind
        rows.push_back({"wind shear is never the surface wind", "KAAA 24010KT WS020/24045KT\n", 0, w});
    }
    {
        wx w = decoded();
        w.vis = sm(2.5f);
        rows.push_back({"whole miles before a fraction", "KAAA 2 1/2SM\n", 0, w});
    }
    {
        wx w = decoded();
        // The M, for less than, is dropped and the figure itself is used.
        w.vis = sm(0.25f);
        rows.push_back({"M before a fraction", "KAAA M1/4SM\n", 0, w});
    }
    {
        wx w = decoded();
        w.vis = sm(1.0f / 16.0f);
        rows.push_back({"two-digit denominator", "KAAA 1/16SM\n", 0, w});
    }
    {
        wx w = decoded();
        w.vis = sm(6);
        rows.push_back({"zero denominator changes nothing; P6SM", "KAAA P6SM 1/0SM\n", 0, w});
    }
    {
        // Starts from the untouched values, not from decoded(): with no report chosen, not even
        // the cloud defaults are written.
        wx w;  // untouched
        rows.push_back({"10 characters is never a report", "KAAA 05/12\n", -1, w});
    }
    {
        wx w = decoded();
        // The body ends without a line break, so this also covers a last line cut off by the end
        // of the file.
        w.temp = 5, w.dewp = -12;
        rows.push_back({"11 characters can be", "KAAA 05/M12", 0, w});
    }
    {
        wx w = decoded();
        w.temp = 5, w.dewp = 5;
        // The nearer KAAA hides past the 500th character of a 600-character line.
        std::string longline = "KFAR 01/00" + std::string(490, ' ') + "KAAA 27015KT 20/10";
        longline += std::string(600 - longline.size(), ' ');
        rows.push_back({"the rest of a long line is never a line", longline + "\nKBBB 05/05 NOSIG\n", 1, w});
    }
    {
        wx w = decoded();
        std::string g;
        for (int i = 0; i < 40; i++) g += " FG";
        // The station and 38 FG groups make 39, so 10/01 is the fortieth and last group read.
        // 20/02, A3001 and 22/02 lie beyond it.
        w.temp = 10, w.dewp = 1;
        rows.push_back({"45 groups: beyond the fortieth are not decoded",
                        "KAAA" + g.substr(0, 3 * 38) + " 10/01 20/02 FG FG A3001 22/02\n", 0, w});
    }
    {
        wx w = decoded();
        // The tab makes "KAAA" and the wind one unknown word, so the first line is no report and
        // its temperature stays out. The second line is read because CR ended the first.
        w.spd = 15, w.dir = 90, w.gust = 0;
        rows.push_back({"tabs are not blanks, CR ends lines", "KAAA\t09099KT 10/10\rKAAA 09015KT\r", 0, w});
    }
    {
        wx w = decoded();
        // KBBB is replaced by KAAA at distance zero; the third line is only as near, not nearer,
        // so it does not replace the second.
        w.temp = 2, w.dewp = 2;
        rows.push_back({"the strictly nearer of two; same station twice keeps the first",
                        "KBBB 01/01 NOSIG\nKAAA 02/02 NOSIG\nKAAA 03/03 NOSIG\n", 0, w});
    }
    {
        // KFAR also appears behind the word SPECI, and is too far off there as well.
        wx w;
        rows.push_back({"none within a degree, runway-less airport, unknown station",
                        "KFAR 01/01 NOSIG\nKNRW 02/02 NOSIG\nKZZZ 03/03 NOSIG\nSPECI KFAR 04/04\n", -1, w});
    }
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        wx got;
        EXPECT_EQ(run(r.body, got), r.apt);
        wx want = r.want;
        // A variable wind has no fixed direction, so it is checked for range and then copied into
        // the expected values. The row is known by its description starting with "variable";
        // another that only contains the word further on is compared as usual.
        if (std::string(r.what).find("variable") == 0) {
            EXPECT_GE(got.dir, 0.0f);
            EXPECT_LE(got.dir, 360.0f);
            want.dir = got.dir;
        }
        expect_same(want, got);
    }
}

// The weather right after the visibility is as heavy as its sign says: '-' light, '+' heavy,
// no sign moderate, drizzle light by itself (every rain read as heavy rain).
TEST_F(Metar, TheWeathersIntensityIsItsSigns)
{
    const struct {
        const char *weather;
        int kind, density;
    } cases[] = {
        {"-RA", 1, 1}, {"RA", 1, 2},   {"+RA", 1, 3},   {"-SN", 1, 1},   {"SN", 1, 2},    {"DZ", 1, 1},
        {"+DZ", 1, 3}, {"-TSRA", 2, 1}, {"TSRA", 2, 2}, {"+TSRA", 2, 3}, {"-SHRA", 1, 1}, {"BR", 0, 0},
    };
    // BR names no kind and so gets no density either; the cloud group behind each weather shows
    // that the weather is found in mid-report.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.weather);
        wx w;
        ASSERT_EQ(run(std::string("KAAA 27005KT 3SM ") + c.weather + " OVC010\n", w), 0);
        EXPECT_EQ(w.obsvis, c.kind);
        EXPECT_EQ(w.obsden, c.density);
    }
}

// Beside the visibility in metres, the report's own figure and unit are kept for a briefing
// to say them as written; a report without a visibility group leaves none.
TEST_F(Metar, TheVisibilityIsKeptAsTheReportWritesIt)
{
    // bound is 1 for "at least" (P, 9999 and CAVOK), -1 for "less than" (M and 0000) and 0 for an
    // exact figure. said is the wording for speech: it drops the leading zero of 0800, and for
    // 0000 gives 50, to be said as less than that.
    const struct {
        const char *groups;
        int unit;
        float value;
        int bound;
        const char *said;
    } cases[] = {
        {"10SM", METAR_VIS_SM, 10.0f, 0, "10"},
        {"1 1/2SM", METAR_VIS_SM, 1.5f, 0, "1 1/2"},
        {"1/2SM", METAR_VIS_SM, 0.5f, 0, "1/2"},
        {"P6SM", METAR_VIS_SM, 6.0f, 1, "6"},
        {"M1/4SM", METAR_VIS_SM, 0.25f, -1, "1/4"},
        {"9999", METAR_VIS_METRES, 9999.0f, 1, "9999"},
        {"0800", METAR_VIS_METRES, 800.0f, 0, "800"},
        {"OVC010", METAR_VIS_NONE, 0.0f, 0, ""},
        {"0000", METAR_VIS_METRES, 0.0f, -1, "50"},
        {"240V300 4000", METAR_VIS_METRES, 4000.0f, 0, "4000"},
        {"CAVOK", METAR_VIS_METRES, 9999.0f, 1, "9999"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.groups);
        wx w;
        // The rows share the global metar_vis. OVC010 comes after a row that filled it, so it
        // passes only if each read clears what the one before left.
        ASSERT_EQ(run(std::string("KAAA 27005KT ") + c.groups + " 05/00\n", w), 0);
        EXPECT_EQ(metar_vis.unit, c.unit);
        EXPECT_FLOAT_EQ(metar_vis.value, c.value);
        EXPECT_EQ(metar_vis.bound, c.bound);
        EXPECT_STREQ(metar_vis.said, c.said);
    }
}

// Beside the obscuration kind and density, what the present weather groups name at the station
// (what falls, what hides the view), whether the heaviest weather is only near it, and a wind
// of variable direction; none of it from a station's letters or the remarks.
TEST_F(Metar, ThePresentWeatherIsKeptAsItsGroupsNameIt)
{
    // obscured and falls describe the station itself: VCFG is left aside and the haze behind it is
    // kept. vicinity is set when the thunderstorm is only nearby, as in "-RA VCTS", but not when
    // the station has the heavier weather, as in "TSRA VCSH". Groups after RMK do not count.
    const struct {
        const char *groups;
        int obscured, falls;
        bool vicinity, variable;
    } cases[] = {
        {"27005KT 3SM FZRA BR", METAR_MIST, METAR_FREEZING_RAIN, false, false},
        {"27005KT 3SM -FZDZ", 0, METAR_FREEZING_DRIZZLE, false, false},
        {"27005KT 1/4SM FG -SN", METAR_FOG, METAR_SNOW, false, false},
        {"27005KT 3SM RASN", 0, METAR_RAIN_AND_SNOW, false, false},
        {"27005KT 3SM -SHRA", 0, METAR_RAIN, false, false},
        {"27005KT 3SM -DZ", 0, METAR_RAIN, false, false},
        {"27005KT 3SM -PL", 0, METAR_ICE_PELLETS, false, false},
        {"27005KT 3SM FU HZ", METAR_SMOKE, 0, false, false},
        {"27005KT 4SM VCFG HZ", METAR_HAZE, 0, false, false},
        {"27005KT 10SM VCTS", 0, 0, true, false},
        {"27005KT 3SM -RA VCTS", 0, METAR_RAIN, true, false},
        {"27005KT 3SM TSRA VCSH", 0, METAR_RAIN, false, false},
        {"VRB12KT 10SM", 0, 0, false, true},
        {"27005KT 3SM BR RMK FG SN", METAR_MIST, 0, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.groups);
        wx w;
        ASSERT_EQ(run(std::string("KAAA 121651Z ") + c.groups + "\n", w), 0);
        EXPECT_EQ(metar_wx.obscured, c.obscured);
        EXPECT_EQ(metar_wx.falls, c.falls);
        EXPECT_EQ(metar_wx.vicinity, c.vicinity);
        EXPECT_EQ(metar_wx.variable_wind, c.variable);
    }
    // A station named as weather is not: SNRA reports no snow.
    add_apt("SNRA", 60.0f, 60.0f, 0.0f, true);
    // The new airport is the fifth, index 4, and can be found only once the index is rebuilt.
    apt_hash_rebuild();
    wx w;
    ASSERT_EQ(run("METAR SNRA 121651Z 27005KT 10SM\n", w, 60.0f, 60.0f), 4);
    EXPECT_EQ(w.obsvis, 0);
    EXPECT_EQ(metar_wx.falls, 0);
}

// A pressure or temperature the atmosphere never has is refused: the output keeps its value,
// the rest of the report is read, and one notice names the report and the file with '/'.
TEST_F(Metar, ValuesTheAtmosphereNeverHasAreRefusedWithOneNotice)
{
    // The flags say whether the report's own value is accepted. Refused here are temperatures of
    // -99 and 70, a dew point of 20 above a temperature of 10, and pressures of 1.00 and 34.00
    // inches and 100 hectopascals.
    const struct {
        const char *report;
        bool temp_kept, baro_kept;
    } rows[] = {
        {"KAAA 27015KT M99/M99 A0100", false, false},
        {"KAAA 27015KT 70/10 A2992", false, true},
        {"KAAA 27015KT 10/20 Q1013", false, true},
        {"KAAA 27015KT 10/05 Q0100", true, false},
        {"KAAA 27015KT 10/05 A3400", true, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.report);
        // Cleared for each row, so that the count below belongs to this report alone.
        alerts.seen.clear();
        wx w;
        ASSERT_EQ(run(std::string(r.report) + "\n", w), 0);
        EXPECT_FLOAT_EQ(w.spd, 15.0f) << "the rest of the report is read";
        // Temperature and dew point are refused as a pair: 70/10 leaves the dew point unwritten
        // too, although 10 would do by itself.
        EXPECT_EQ(w.temp == S, !r.temp_kept);
        EXPECT_EQ(w.dewp == S, !r.temp_kept);
        EXPECT_EQ(w.baro == S, !r.baro_kept);
        // The first row has two bad values and still gives a single notice.
        ASSERT_EQ(alerts.seen.size(), 1u);
        EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
        EXPECT_EQ(alerts.seen[0].lines[1], r.report);
        EXPECT_EQ(alerts.seen[0].lines[3], tmp.str("metar.rwx"));
        // The same report read again stays silent, while the next row, a different report, gets a
        // notice of its own.
        run(std::string(r.report) + "\n", w);
        EXPECT_EQ(alerts.seen.size(), 1u) << "told once a run";
    }
}

// What the briefing asks before it leans on the file: how many lines are reports at all.
TEST_F(Metar, AFileOfNoReportCountsNone)
{
    std::string noise = kvtest::noise_bytes(5000);
    // Only lines that read as reports are counted, so the remark between the two is left out;
    // neither noise nor a line of two million characters may upset the count.
    const struct {
        const char *what;
        std::string body;
        int reports;
    } rows[] = {
        {"empty", "", 0},
        {"random bytes", noise, 0},
        {"a 2 MB line", std::string(2000000, 'x') + "\n", 0},
        {"two reports and a remark", "KAAA 27015KT 10/05\nno report here\nSPECI KBBB 27015KT\n", 2},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        tmp.write("metar.rwx", r.body);
        EXPECT_EQ(metar_report_lines(tmp.str("metar.rwx").c_str()), r.reports);
    }
    EXPECT_EQ(metar_report_lines(tmp.str("none.rwx").c_str()), 0);
}

TEST_F(Metar, NoFileTouchesNothing)
{
    wx w;
    // Called directly because run() would create the file first.
    EXPECT_EQ(get_METAR(40, -75, &w.ztime, w.cld, w.base, w.tops, &w.vis, &w.obsvis, &w.obsden, &w.temp, &w.dewp,
                        &w.dir, &w.spd, &w.gust, &w.baro),
              -1);
    expect_same(wx{}, w);
}

TEST_F(Metar, NorthWindIsWrappedAfterTheVariation)
{
    // The variation is subtracted and the result brought back into the circle: 5 less 10 is -5, so
    // 355; 355 plus 10 is 365, so 5.
    prg.mag_var = 10.0f;
    wx w;
    ASSERT_EQ(run("KAAA 00512KT\n", w), 0);
    EXPECT_FLOAT_EQ(w.dir, 355.0f);
    prg.mag_var = -10.0f;
    ASSERT_EQ(run("KAAA 35512KT\n", w), 0);
    EXPECT_FLOAT_EQ(w.dir, 5.0f);
}

// The same report is read under both program ids. 16000 feet is 4876.8 metres, below the 5000
// metre limit, but with the station's 200 metres added the base is 5076.8 and the layer is thinned
// from 2 to 1.
TEST_F(Metar, SimulatorReadsBasesAboveSeaLevelAndSeaLevelTemperature)
{
    const std::string body = "METAR KAAA SCT160 15/10\n";  // KAAA lies 200 m high
    wx sky, sim;
    app_id = APP_SKYTELLER;
    ASSERT_EQ(run(body, sky), 0);
    EXPECT_NEAR(sky.base[0], 16000 * 0.3048f, 0.01f);
    EXPECT_EQ(sky.cld[0], 2);
    EXPECT_FLOAT_EQ(sky.temp, 15.0f);
    app_id = APP_VANTREL;
    ASSERT_EQ(run(body, sim), 0);
    EXPECT_NEAR(sim.base[0], 200.0f + 16000 * 0.3048f, 0.01f);
    EXPECT_EQ(sim.cld[0], 1);  // now above 5000 m
    // The temperature is brought down to sea level at 2 degrees per 1000 feet, about 1.3 degrees
    // for 200 metres. The dew point stays as reported.
    EXPECT_NEAR(sim.temp, 15.0f + 200.0f * con.mtrstoft * 0.002f, 1e-4f);
    EXPECT_FLOAT_EQ(sim.dewp, 10.0f);
}

}  // namespace

}  // namespace rurirez_io_msc_test
