// The briefing's words from stored weather and from a report: the visibility steps,
// rain or snow, the wind forms, missing pressure and the airport a section names.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

#include "HL_ENGINE_TYPES.H"
#include "HL_MATH_FUN.H"
#include "IO_ACF.H"
#include "IO_PRF.H"
#include "HL_TYPES.H"
#include "Hl_MNW.H"
#include "PLAT.H"
#include "SKYT_BRIEF.H"
#include "SKYT_MAIN.H"
#include "damaged_files.H"
#include "first_flight_weather.H"
#include "kv_install.H"
#include "nav_fixture.H"
#include "IO_UTILS.H"

namespace {

class Briefing : public NavDataTest {
protected:
    char keep_app_path_[500], keep_gen_path_[500];
    atmosphere_struct keep_atm_{};
    void SetUp() override
    {
        NavDataTest::SetUp();
        keep_atm_ = atm;
        std::memcpy(keep_app_path_, app_path, sizeof app_path);
        std::memcpy(keep_gen_path_, gen_path, sizeof gen_path);
        VEZEZU_set_constants();
        C_to_C((tmp.dir().string() + "/").c_str(), app_path);
        app_id = APP_SKYTELLER;
        add_apt("KAAA", "Alpha Field", 40.0f, -75.0f, true);
        add_apt("KBBB", "Bravo Field", 41.0f, -73.0f, true);
        add_apt("KNRW", "No Runway", 0, 0, false);
        apt_hash_rebuild();
        std::memset(&set, 0, sizeof set);
        set.dep = 0, set.arr = 1, set.alt = 5000;
        std::strcpy(set.plane_name, "Trainer.acf");
        std::strcpy(pln[0].tailnum, "N123");
        plane_read = 1;  // as if the aircraft field had read it
        standard_weather = 0;
        atm = atmosphere_struct{};
        atm.set_wind_dir_true[0] = 270, atm.set_wind_spd_kts[0] = 15, atm.set_shear_spd_kts[0] = 10;
        atm.vis_rep = 7 * con.nmtomtrs;
        con.sl_T_cel = 15, con.sl_P_pas = 101325;
        wxr_ztime = 0, wxr_obsvis = 0, wxr_obsden = 0;
    }
    void TearDown() override
    {
        atm = keep_atm_;
        std::memcpy(app_path, keep_app_path_, sizeof app_path);
        std::memcpy(gen_path, keep_gen_path_, sizeof gen_path);
        NavDataTest::TearDown();
    }
    static void add_apt(const char *id, const char *name, float lat, float lon, bool runway)
    {
        vec_apt_struct a = zero_apt;
        copy_field(a.id, id);
        copy_field(a.name, name);
        if (runway) {
            vec_rwy_struct r = zero_rwy;
            r.lat = lat, r.lon = lon;
            a.rwy.push_back(r);
        }
        vec_apt.push_back(a);
    }
    std::string section(int which = 0, float lat = 40.0f, float lon = -75.0f)
    {
        char t[500] = "";
        spit_a_field(lat, lon, t, which);
        return t;
    }
};

TEST_F(Briefing, VisibilitySteps)
{
    struct row { float nm; const char *words; };
    for (const row &r : {row{0.29f, "visibility only one-quarter mile"}, row{0.3f, "visibility about a half-mile"},
                         row{0.6f, "visibility three-quarters"}, row{0.8f, "visibility one mile"},
                         row{1.1f, "visibility 1 miles in haze. "}, row{7.0f, "visibility 7 miles. "}}) {
        SCOPED_TRACE(r.words);
        atm.vis_rep = r.nm * con.nmtomtrs * 1.0001f;
        EXPECT_NE(section().find(r.words), std::string::npos) << section();
    }
}

// A report's visibility is briefed as the report gives it, in its own unit (statute miles were
// turned into rounded nautical miles: "10SM" briefed as 9 miles, "1 1/2SM" as 1), and its
// weather with the intensity its sign gives (every rain was heavy rain).
TEST_F(Briefing, AReportsVisibilityAndWeatherAreBriefedAsItSaysThem)
{
    const struct {
        const char *groups, *words;
    } cases[] = {
        {"10SM", "visibility 10 miles. "},
        {"1 1/2SM", "visibility 1 1/2 miles in haze. "},
        {"2 3/4SM", "visibility 2 3/4 miles in haze. "},
        {"P6SM", "visibility more than 6 miles in haze. "},
        {"1/4SM", "visibility only one-quarter mile"},
        {"1SM", "visibility one mile"},
        {"9999", "visibility 10 kilometers or more. "},
        {"4000", "visibility 4000 meters in haze. "},
        {"3SM -RA", "visibility 3 miles in light rain. "},
        {"3SM RA", "visibility 3 miles in moderate rain. "},
        {"3SM +RA", "visibility 3 miles in heavy rain. "},
        {"3SM -TSRA", "visibility 3 miles in light thunderstorms. "},
        {"3SM TSRA", "visibility 3 miles in thunderstorms. "},
        {"3SM +TSRA", "visibility 3 miles in severe thunderstorms. "},
        {"3000 -DZ", "visibility 3000 meters in light rain. "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.groups);
        tmp.write("metar.rwx", std::string("KAAA 121651Z 27005KT ") + c.groups + " OVC010 05/00 A2992\n");
        const std::string s = section();
        EXPECT_NE(s.find(c.words), std::string::npos) << s;
    }
}

// Every cloud group of a report is briefed (a cumulonimbus or towering cumulus after its height,
// an obscured sky, a height, cover or type the report leaves out), never as clear skies; the
// groups that say there is no cloud are clear skies.
TEST_F(Briefing, EveryCloudGroupOfAReportIsBriefed)
{
    const struct {
        const char *groups, *words;
    } cases[] = {
        {"10SM +TSRA BKN030CB", "Alpha Field is reporting skies 3000 broken cumulonimbus, visibility 10 miles in "
                                "severe thunderstorms. "},
        {"10SM SCT010CB BKN025TCU", "reporting skies 1000 scattered cumulonimbus, 2500 broken towering cumulus, "
                                    "visibility 10 miles. "},
        {"3/4SM FG VV002", "reporting skies obscured, vertical visibility 200 feet, visibility three-quarters of a "
                           "mile in fog. "},
        {"1/4SM FG VV///", "reporting skies obscured, vertical visibility not reported, visibility only"},
        {"10SM BKN///", "reporting skies broken at a height not reported, visibility 10 miles. "},
        {"10SM OVC008///", "reporting skies 800 overcast, visibility"},
        {"10SM //////CB", "reporting skies cumulonimbus at a height not reported, visibility"},
        {"10SM ///015", "reporting skies 1500 clouds, visibility"},
        {"10SM //////", "reporting skies not observed, visibility"},
        {"10SM FEW010 SCT020 BKN030 OVC040", "reporting skies 1000 scattered, 2000 scattered, 3000 broken, 4000 "
                                             "overcast, visibility"},
        {"10SM SKC", "Alpha Field is reporting clear skies, visibility 10 miles. "},
        {"10SM CLR", "Alpha Field is reporting clear skies, visibility 10 miles. "},
        {"9999 NSC", "Alpha Field is reporting clear skies, visibility 10 kilometers or more. "},
        {"9999 NCD", "Alpha Field is reporting clear skies, visibility 10 kilometers or more. "},
        {"CAVOK", "Alpha Field is reporting clear skies, "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.groups);
        tmp.write("metar.rwx", std::string("KAAA 121651Z 27005KT ") + c.groups + " 05/00 A2992\n");
        const std::string s = section();
        EXPECT_NE(s.find(c.words), std::string::npos) << s;
    }
}

TEST_F(Briefing, RainAboveFreezingSnowAtIt)
{
    tmp.write("metar.rwx", "KAAA 121651Z 27005KT 2SM RA OVC010 01/00 A2992\nKBBB 27005KT 2SM SN OVC010 00/M01 A2992\n");
    const std::string rain = section();
    EXPECT_NE(rain.find("at 1651 zulu, Alpha Field is reporting skies 1000 overcast, "), std::string::npos) << rain;
    EXPECT_NE(rain.find("visibility 2 miles in moderate rain. "), std::string::npos) << rain;
    EXPECT_NE(rain.find("barometric pressure 2992. "), std::string::npos) << rain;
    const std::string snow = section(2, 41.0f, -73.0f);
    EXPECT_NE(snow.find(" snow. "), std::string::npos) << snow;
}

// Temperatures to the nearest degree; mist and fog by their names; a three-quarter mile
// visibility with its unit.
TEST_F(Briefing, RoundedTemperaturesMistFogAndTheMileUnit)
{
    tmp.write("metar.rwx", "KAAA 121651Z 27005KT 3/4SM BR OVC010 13/12 A2992\n");
    const std::string mist = section();
    EXPECT_NE(mist.find("visibility three-quarters of a mile in mist. "), std::string::npos) << mist;
    // Fog; a station whose letters hold "BR" is no mist.
    tmp.write("metar.rwx", "KBBB 121652Z 27005KT 2SM FG OVC010 M02/M03 A2992\nEBBR 121652Z 27005KT 9SM OVC010 "
                           "M02/M03 A2992\n");
    EXPECT_NE(section(2, 41.0f, -73.0f).find("visibility 2 miles in fog. "), std::string::npos);
    vec_apt[0].id[0] = 'E', vec_apt[0].id[1] = 'B', vec_apt[0].id[2] = 'B', vec_apt[0].id[3] = 'R';
    apt_hash_rebuild();
    const std::string clear = section();
    EXPECT_NE(clear.find("visibility 9 miles. "), std::string::npos) << clear;
    // Stored weather: 12.7 C is 13 C, a dewpoint of -4.6 C is -5 C.
    std::remove(tmp.str("metar.rwx").c_str());
    con.sl_T_cel = 12.7f;
    atm.vis_rep = 8.65f * con.nmtomtrs;
    const std::string stored = section();
    EXPECT_NE(stored.find("Temperature 13 C, dewpoint -5 C. "), std::string::npos) << stored;
}

// The stored weather at a station is told as the simulator's radio tells it at that field: the
// first flight's -5 C and 3 nm at a field 1,159 ft up is -7 C with a dew point of -13 C, below it.
TEST_F(Briefing, TheStoredWeatherIsToldAtTheStationsHeightAsTheRadioTellsIt)
{
    con.sl_T_cel = -5.0f;
    atm.vis_rep = 3.0f * con.nmtomtrs;
    vec_apt[0].h = 1159.0f;  // feet, as the briefing reads the airports
    const std::string at_field = section();
    EXPECT_NE(at_field.find("Temperature -7 C, dewpoint -13 C. "), std::string::npos) << at_field;
}

// Reports as stations write them, each briefed at Alpha Field (at sea level) over a stored
// weather of its own (wind 090 at 7, 7 miles) that a group the briefing loses would show
// through: the words each briefing holds, and those it must not.
TEST_F(Briefing, EveryGroupOfAReportIsBriefedWhereverItStands)
{
    const struct {
        const char *groups;
        std::vector<std::string> holds, lacks;
    } rows[] = {
        // Winds: knots, metres a second, kilometres an hour, gusts, a variable sector, VRB, calm.
        {"31016G28KT 10SM FEW030 18/09 A3001", {"Wind 310 at 16 gust 28, ", "visibility 10 miles. "}, {"Wind 90"}},
        {"24008MPS 9999 SCT030 18/09 Q1013", {"Wind 240 at 16, ", "visibility 10 kilometers or more. ",
                                              "barometric pressure 2991. "}, {"Wind 90", "gust"}},
        {"24008G15MPS 9999 SCT030 18/09 Q1013", {"Wind 240 at 16 gust 29, "}, {"Wind 90"}},
        {"18040KMH 8000 BKN020 10/05 Q1005", {"Wind 180 at 22, ", "visibility 8000 meters"}, {"Wind 90"}},
        {"18040G70KMH 8000 BKN020 10/05 Q1005", {"Wind 180 at 22 gust 38, "}, {"Wind 90"}},
        {"27015G25KT 240V300 4000 -TSRA BR BKN030CB 20/15 Q1010",
         {"Wind 270 at 15 gust 25, ", "visibility 4000 meters in light thunderstorms. ", "3000 broken cumulonimbus"},
         {"visibility 7 miles", "visibility 10"}},
        {"VRB03KT 6SM HZ SCT250 25/10 A2990", {"Wind light and variable, ", "visibility 6 miles in haze. "},
         {"Wind 90"}},
        {"VRB12KT 10SM SCT250 25/10 A2990", {"Wind variable at 12, "}, {"Wind 90", "light and variable"}},
        {"00000KT 10SM SKC 15/05 A3000", {"Wind calm, ", "clear skies"}, {"Wind 90"}},
        {"00000MPS CAVOK 15/05 Q1020", {"Wind calm, ", "clear skies, visibility 10 kilometers or more. "},
         {"Wind 90", "visibility 7 miles"}},
        // Visibility: statute miles with fractions and M or P, metres, 9999, CAVOK, runway visual
        // ranges after it.
        {"27005KT 1 3/4SM BR OVC008 10/09 A2990", {"visibility 1 3/4 miles in mist. ", "800 overcast"}, {}},
        {"27005KT M1/4SM FG VV001 05/05 A2990",
         {"visibility less than 1/4 mile in fog. ", "obscured, vertical visibility 100 feet"}, {"only"}},
        {"27005KT P6SM SCT250 25/10 A2990", {"visibility more than 6 miles"}, {}},
        {"27005KT 1/2SM FG OVC002 05/05 A2990", {"visibility about a half-mile in fog. "}, {}},
        {"27005KT 0800 R24/0600 +RA OVC003 08/07 Q1002", {"visibility 800 meters in heavy rain. "}, {"haze"}},
        {"27005KT 1 3/4SM R27/4000FT +TSRA BKN010CB 22/20 A2980",
         {"visibility 1 3/4 miles in severe thunderstorms. ", "1000 broken cumulonimbus"}, {"haze"}},
        {"20005MPS 0000 FG VV000 M01/M01 Q1020",
         {"Wind 200 at 10, ", "visibility less than 50 meters in fog. ", "obscured, vertical visibility 0 feet"},
         {"Wind calm", "visibility 10", "visibility 7"}},
        {"27005KT 4000 R09L/1200N -DZ BKN005 12/11 Q1011", {"visibility 4000 meters in light rain. "}, {"haze"}},
        {"27005KT 3000 1500SW BR BKN005 12/11 Q1011", {"visibility 3000 meters in mist. "}, {"1500"}},
        {"27005KT 9999 FEW040 20/10 Q1015", {"visibility 10 kilometers or more. "}, {}},
        // Present weather: intensity, descriptors and phenomena in any group after the visibility,
        // and weather near the station.
        {"27005KT 3SM -SN OVC010 00/M02 A2990", {"visibility 3 miles in light snow. "}, {"rain"}},
        {"27005KT 1/4SM +SN VV005 M05/M07 A2990", {"in heavy snow. "}, {"rain"}},
        {"27005KT 3SM SHRA BKN020 15/12 A2990", {"visibility 3 miles in moderate rain. "}, {"snow"}},
        {"27005KT 10SM TS SCT030CB 25/18 A2990", {"visibility 10 miles in thunderstorms. "}, {}},
        {"27005KT 2SM FZRA OVC010 M02/M03 A2990", {"visibility 2 miles in moderate freezing rain. "}, {"snow"}},
        {"27005KT 2SM -FZDZ BR OVC005 M01/M02 A2990", {"in light freezing drizzle. "}, {"snow"}},
        {"27005KT 1SM BLSN OVC010 M10/M12 A2990", {"visibility one mile in moderate snow. "}, {"rain"}},
        {"27005KT 3SM DRSN BKN020 M08/M10 A2990", {"in moderate snow. "}, {"rain"}},
        {"27005KT 3SM MIFG BR SCT020 10/09 A2990", {"in fog. "}, {}},
        {"27005KT 3SM BCFG SCT020 10/09 A2990", {"in fog. "}, {}},
        {"27005KT 3SM PRFG SCT020 10/09 A2990", {"in fog. "}, {}},
        {"27005KT 3SM -PL OVC010 M01/M02 A2990", {"visibility 3 miles in light ice pellets. "}, {"snow", "rain"}},
        {"27005KT 3SM +TSGR BKN030CB 25/18 A2990", {"in severe thunderstorms. "}, {}},
        {"27005KT 3SM TSGS BKN030CB 25/18 A2990", {"in thunderstorms. "}, {}},
        {"27005KT 3SM FU SCT020 25/10 A2990", {"visibility 3 miles in smoke. "}, {"haze"}},
        {"27005KT 10SM SQ BKN030 25/18 A2990", {"in thunderstorms. "}, {}},
        {"27005KT 3SM +FC BKN030CB 25/18 A2990", {"in severe thunderstorms. "}, {}},
        {"27005KT 3SM BR -RA OVC010 10/09 A2990", {"visibility 3 miles in light rain. "}, {"mist"}},
        {"27005KT 3SM HZ BR +SHRA OVC010 10/09 A2990", {"in heavy rain. "}, {"haze"}},
        {"27005KT 10SM VCTS SCT030CB 25/18 A2990", {"visibility 10 miles with thunderstorms in the vicinity. "},
         {"in thunderstorms"}},
        {"27005KT 4SM VCFG HZ SCT030 25/18 A2990", {"visibility 4 miles in haze. "}, {"fog"}},
        // Clouds, temperatures below zero, both pressures, wind shear.
        {"27005KT 10SM SCT010CB BKN025TCU OVC///", {"1000 scattered cumulonimbus, 2500 broken towering cumulus, "
                                                    "overcast at a height not reported, "}, {}},
        {"27005KT 1/4SM FG VV/// M03/M04 A2990",
         {"vertical visibility not reported", "Temperature -3 C, dewpoint -4 C. "}, {}},
        {"27005KT 10SM FEW030 05/M03 Q0998", {"Temperature 5 C, dewpoint -3 C. ", "barometric pressure 2947. "}, {}},
        {"24010KT 10SM SCT030 15/05 A3000 WS020/24045KT", {"Wind 240 at 10 gust 45, "}, {}},
        // Nothing after the remarks or a trend is read.
        {"27005KT 10SM SCT030 15/05 A3000 RMK AO2 TSB05 SLP132 2SM +TSRA BKN008",
         {"visibility 10 miles. ", "3000 scattered, visibility"}, {"thunderstorms", "800 broken", "2 miles"}},
        {"27005KT 9999 SCT030 15/05 Q1015 BECMG 2000 +TSRA BKN008",
         {"visibility 10 kilometers or more. ", "3000 scattered, visibility"},
         {"thunderstorms", "800 broken", "2000 meters"}},
        {"27005KT 10SM SCT030 15/05 A3000 TEMPO 2SM +TSRA BKN008",
         {"visibility 10 miles. ", "3000 scattered, visibility"}, {"thunderstorms", "800 broken", "2 miles"}},
        {"27005KT 9999 FEW030 15/05 Q1015 NOSIG", {"visibility 10 kilometers or more. ", "barometric pressure 2997. "},
         {}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.groups);
        atm.set_wind_dir_true[0] = 90, atm.set_wind_spd_kts[0] = 7, atm.set_shear_spd_kts[0] = 0;
        atm.vis_rep = 7 * con.nmtomtrs;
        con.sl_T_cel = 15, con.sl_P_pas = 101325;
        wxr_ztime = 0, wxr_obsvis = 0, wxr_obsden = 0;
        tmp.write("metar.rwx", std::string("KAAA 121651Z ") + r.groups + "\n");
        const std::string s = section();
        for (const std::string &w : r.holds) EXPECT_NE(s.find(w), std::string::npos) << "lacks \"" << w << "\": " << s;
        for (const std::string &w : r.lacks) EXPECT_EQ(s.find(w), std::string::npos) << "holds \"" << w << "\": " << s;
    }
}

TEST_F(Briefing, WindForms)
{
    struct row { float spd, gust; const char *words; };
    for (const row &r : {row{1, 0, "Wind calm, "}, row{3, 0, "Wind light and variable, "},
                         row{15, 10, "Wind 270 at 15 gust 25, "}}) {
        atm.set_wind_spd_kts[0] = r.spd, atm.set_shear_spd_kts[0] = r.gust;
        EXPECT_NE(section().find(r.words), std::string::npos) << section();
    }
    con.sl_P_pas = 0;
    const std::string s = section();
    EXPECT_EQ(s.substr(s.size() - 33), "barometric pressure not reported.");
}

TEST_F(Briefing, RequestAndSectionsName)
{
    kv_srand(1);
    set.Vcruise = 1.0f;
    ASSERT_EQ(make_the_report(), 1);
    EXPECT_EQ(std::string(req), "Hello, this is N123, a Trainer, planning a flight from Alpha Field to Bravo Field. "
                                "Estimated time of departure will be 0030 zulu, at 5000 feet, and requesting a standard. "
                                "The route is 109 nautical miles, true course 056.");
    EXPECT_NE(std::string(dep).find("Alpha Field"), std::string::npos);
    // No report near the midpoint: it names no airport, the destination least of all.
    EXPECT_EQ(std::string(enr).find("Bravo Field"), std::string::npos);
    EXPECT_NE(std::string(enr).find("no station near the middle of your route reports"), std::string::npos);
    EXPECT_NE(std::string(arr).find("Bravo Field"), std::string::npos);
    set.Vcruise = 120.0f;
    std::strcpy(set.plane_name, "ab");  // shorter than an extension: not cut below its start
    ASSERT_EQ(make_the_report(), 1);
    EXPECT_NE(std::string(req).find("N123, a , planning"), std::string::npos) << req;
    EXPECT_NE(std::string(req).find("estimating 1.5 hours enroute at 5000 feet"), std::string::npos) << req;
}

// The request names the aircraft Skyteller read, by tail number and name; an aircraft without a
// tail number by its name; none read, plainly that none was found.
TEST_F(Briefing, TheRequestNamesTheAircraftThatWasRead)
{
    const struct {
        int read;
        const char *tail, *greeting;
    } cases[] = {
        {1, "N123", "Hello, this is N123, a Trainer, planning a flight from Alpha Field"},
        {1, "", "Hello, this is a Trainer, planning a flight from Alpha Field"},
        {0, "N123", "Hello, no aircraft was found to brief for, planning a flight from Alpha Field"},
    };
    for (const auto &c : cases) {
        plane_read = c.read;
        std::strcpy(pln[0].tailnum, c.tail);
        ASSERT_EQ(make_the_report(), 1);
        EXPECT_EQ(std::string(req).rfind(c.greeting, 0), 0u) << req;
    }
}

TEST_F(Briefing, AirportWithoutRunwayGivesANotice)
{
    set.arr = 2;
    EXPECT_EQ(make_the_report(), 0);
    ASSERT_EQ(alerts.seen.size(), 1u);
    EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
}

}  // namespace

namespace {

TEST_F(Briefing, SavedFileHoldsTheFourTextsAndAnUnwritableOneGivesANotice)
{
    std::strcpy(req, "R"), std::strcpy(dep, "D"), std::strcpy(enr, "E"), std::strcpy(arr, "A");
    const std::string path = tmp.str("Skyteller.txt");
    ASSERT_EQ(SKYT_write_briefing(path.c_str()), 1);
    EXPECT_EQ(tmp.read("Skyteller.txt"), "R\n\nD\n\nE\n\nA\n\n");
    alerts.seen.clear();
    EXPECT_EQ(SKYT_write_briefing(tmp.str("no such folder/Skyteller.txt").c_str()), 0);
    ASSERT_GE(alerts.seen.size(), 1u);
    EXPECT_EQ(alerts.seen.back().type, ALERT_NOTICE);
    bool named = false;
    for (const auto &e : alerts.seen)
        for (const auto &l : e.lines) named = named || l.find("no such folder") != std::string::npos;
    EXPECT_TRUE(named);
    EXPECT_STREQ(req, "R");  // the briefing on screen stays
}

TEST_F(Briefing, WithNeitherFileTheStartBriefsFromStandardWeatherWithOneNotice)
{
    C_to_C(tmp.str("none.prf").c_str(), gen_path);
    atm.vis_rep = 5.0f, atm.cld_type[0] = 4, atm.set_wind_spd_kts[0] = 30;
    tmp.write("Earth nav data/apt.dat",
              "I\n715 Test\n"
              " 1    100 0 0 KAAA Alpha Field\n"
              "10   40.000000  -75.000000  09  90.000  5000    0.0000    0.0000  100        0  1 0 3 0.25 1\n"
              " 1   5000 0 0 KHHH High Field\n"
              "10   41.000000  -76.000000  09  90.000  5000    0.0000    0.0000  100        0  1 0 3 0.25 1\n"
              "99\n");
    alerts.seen.clear();
    try {
        SKYT_setup();
    } catch (const fatal_alert &) {
        for (const auto &e : alerts.seen) ADD_FAILURE() << e.lines[0] << " / " << e.lines[1];
        throw;
    }
    ASSERT_EQ(alerts.seen.size(), 1u);
    EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
    EXPECT_NE(alerts.seen[0].lines[3].find("metar.rwx"), std::string::npos);
    // The standard day: 15 C and 29.92 at sea level, clear, calm.
    EXPECT_EQ(atm.cld_type[0], 0);
    EXPECT_EQ(atm.cld_type[1], 0);
    EXPECT_EQ(con.sl_T_cel, 15.0f);
    EXPECT_NEAR(con.sl_P_pas, 101325.0f, 20.0f);
    EXPECT_EQ(atm.set_wind_spd_kts[0], 0.0f);
    EXPECT_EQ(set.alt, 5000.0f);
    EXPECT_STREQ(set.plane_name, "untitled.acf");

    // No aircraft was read: the request says so. The temperature falls with each station's
    // elevation (100 ft and 5,000 ft), 2 C per thousand feet.
    ASSERT_EQ(vec_apt.size(), 2u);
    set.dep = 0, set.arr = 1;
    kv_srand(3);
    ASSERT_EQ(make_the_report(), 1);
    EXPECT_EQ(std::string(req).rfind("Hello, no aircraft was found to brief for, planning a flight from Alpha "
                                     "Field to High Field.", 0), 0u) << req;
    const struct {
        const char *text, *words;
    } sections[] = {{dep, "Alpha Field is reporting clear skies, visibility 10 miles. "},
                    {dep, "Temperature 15 C, dewpoint -5 C. "},
                    {arr, "High Field is reporting clear skies"},
                    {arr, "Temperature 5 C, dewpoint -15 C. "},
                    {arr, "Wind calm, barometric pressure 2992. "}};
    for (const auto &c : sections) EXPECT_NE(std::string(c.text).find(c.words), std::string::npos) << c.text;
}

TEST_F(Briefing, WithThePreferenceFileOnlyTheStartKeepsTheStoredWeather)
{
    tmp.write("Earth nav data/apt.dat", "I\n715 Test\n99\n");
    C_to_C(tmp.str("Vantrel.prf").c_str(), gen_path);
    atm.vis_rep = 4000.0f, atm.cld_type[0] = 3;
    ASSERT_EQ(PRF_frame(0, PRF_WRITE, gen_path, [](int, int use) { PRF_general_rows(use); }), 1);
    atm.vis_rep = 1.0f, atm.cld_type[0] = 0;
    alerts.seen.clear();
    SKYT_setup();
    EXPECT_TRUE(alerts.seen.empty());
    EXPECT_EQ(atm.vis_rep, 4000.0f);
    EXPECT_EQ(atm.cld_type[0], 3);
}

// With a report file the start quietly keeps the simulator's last weather (not its aircraft),
// or the standard day without its file, for the sections no report is near; the records hold
// nothing left over from before the start.
TEST_F(Briefing, WithAReportFileTheStartStillKeepsWeatherForSectionsWithoutAReport)
{
    tmp.write("Earth nav data/apt.dat", "I\n715 Test\n"
                                        " 1    100 0 0 KAAA Alpha Field\n"
                                        "10   40.000000  -75.000000  09  90.000  5000    0.0000    0.0000  100        0  1 0 3 0.25 1\n"
                                        " 1    100 0 0 KBBB Bravo Field\n"
                                        "10   41.000000  -73.000000  09  90.000  5000    0.0000    0.0000  100        0  1 0 3 0.25 1\n"
                                        "99\n");
    tmp.write("metar.rwx", "KAAA 121651Z 09030KT 1SM TSRA OVC005 30/25 A2950\n");
    C_to_C(tmp.str("Vantrel.prf").c_str(), gen_path);
    struct row {
        bool prefs;
        const char *bravo;
    } rows[] = {{false, "Bravo Field is reporting clear skies, visibility 10 miles. "},
                {true, "Bravo Field is reporting skies "}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.prefs ? "the simulator's file" : "no simulator's file");
        std::filesystem::remove(gen_path);
        if (r.prefs) {
            atm = atmosphere_struct{};
            atm.vis_rep = 4000.0f, atm.cld_type[0] = 3, atm.base_h_MSL[0] = 1000.0f * con.fttomtrs;
            atm.set_wind_spd_kts[0] = 12.0f, atm.set_wind_dir_true[0] = 200.0f;
            C_to_C(tmp.str("Aircraft:Some.acf").c_str(), pln[0].path);
            ASSERT_EQ(PRF_frame(0, PRF_WRITE, gen_path, [](int, int use) { PRF_general_rows(use); }), 1);
        }
        // What an earlier run of the records might hold.
        atm.vis_rep = 1.0f, atm.cld_type[0] = 4, atm.set_wind_spd_kts[0] = 40.0f, con.sl_P_pas = 0.0f;
        pln[0].path[0] = 0;
        std::memset(&set, 0, sizeof set);
        alerts.seen.clear();
        SKYT_setup();
        EXPECT_TRUE(alerts.seen.empty());
        EXPECT_STREQ(set.plane_name, "untitled.acf");
        EXPECT_STREQ(pln[0].path, "");
        set.dep = 0, set.arr = 1;
        ASSERT_EQ(make_the_report(), 1);
        EXPECT_NE(std::string(dep).find("Alpha Field is reporting skies 500 overcast"), std::string::npos) << dep;
        EXPECT_NE(std::string(arr).find(r.bravo), std::string::npos) << arr;
        EXPECT_NE(std::string(arr).find(r.prefs ? "Wind 200 at 12, " : "Wind calm, "), std::string::npos) << arr;
        EXPECT_NE(std::string(arr).find("barometric pressure 2992. "), std::string::npos) << arr;
    }
}

}  // namespace

namespace {

// One whole briefing from reports at both ends, with the generator seeded: the four texts
// and the saved file, word for word.
TEST_F(Briefing, ExactTextsOfOneBriefingAndItsFile)
{
    tmp.write("metar.rwx", "METAR KAAA 121651Z 31016G24KT 10SM FEW030 BKN080 18/09 A3001 RMK AO2\n"
                           "KBBB 121656Z 09004KT 1/2SM -RA OVC004 05/04 Q1008\n");
    set.Vcruise = 120.0f;
    wxr_ztime = 0.0f;
    kv_srand(7);
    ASSERT_EQ(make_the_report(), 1);
    // Departure half an hour after the latest report (1656Z); the route's length and course.
    EXPECT_EQ(std::string(req), "Hello, this is N123, a Trainer, planning a flight from Alpha Field to Bravo Field. "
                                "Estimated time of departure will be 1726 zulu, estimating 1.5 hours enroute at 5000 "
                                "feet, and requesting a standard. The route is 109 nautical miles, true course 056.");
    EXPECT_EQ(std::string(dep), "All right, for your departure, at 1651 zulu, Alpha Field is reporting skies 3000 "
                                "scattered, 8000 broken, visibility 10 miles. Ah, Temperature 18 C, dewpoint 9 C. Now "
                                "for the winds... Wind 310 at 16 gust 24, barometric pressure 3001. ");
    // No report within a degree of the midpoint: the stored weather, naming no airport.
    EXPECT_EQ(std::string(enr), "Enroute let's look at this one... no station near the middle of your route reports; "
                                "the area has clear skies, visibility 7 miles. Let's see, Temperature 15 C, dewpoint 1 "
                                "C. Let's check the winds... Wind 270 at 15 gust 25, barometric pressure 2992. ");
    EXPECT_EQ(std::string(arr), "For your destination, well, at 1656 zulu, Bravo Field is reporting skies 400 "
                                "overcast, visibility about a half-mile in light rain. Let's see, Temperature 5 C, "
                                "dewpoint 4 C. Let's check the winds... Wind light and variable, barometric pressure "
                                "2976. ");
    const std::string path = tmp.str("Skyteller.txt");
    ASSERT_EQ(SKYT_write_briefing(path.c_str()), 1);
    EXPECT_EQ(tmp.read("Skyteller.txt"), std::string(req) + "\n\n" + dep + "\n\n" + enr + "\n\n" + arr + "\n\n");

    // A text that would run past 499 characters is cut there, in the file too.
    std::string plane(450, 'P');
    std::snprintf(set.plane_name, sizeof set.plane_name, "%s.acf", plane.c_str());
    ASSERT_EQ(make_the_report(), 1);
    EXPECT_EQ(std::strlen(req), 499u);
    ASSERT_EQ(SKYT_write_briefing(path.c_str()), 1);
    EXPECT_EQ(tmp.read("Skyteller.txt").substr(0, 501), std::string(req) + "\n\n");
}

// A section with no report near gives the stored weather, with no observation time of its own:
// never the report an earlier section or an earlier briefing decoded, so the same route
// briefs the same weather whatever was briefed before it.
TEST_F(Briefing, ASectionWithoutAReportGivesTheStoredWeatherNotTheLastReport)
{
    tmp.write("metar.rwx", "KAAA 121651Z 09030KT 1SM TSRA OVC005 30/25 A2950\n");
    const std::string stored = "Bravo Field is reporting clear skies, visibility 7 miles";
    const std::string stored_wind = "Wind 270 at 15 gust 25, barometric pressure 2992. ";
    for (const char *route : {"Alpha to Bravo", "Bravo to Alpha", "Alpha to Bravo again"}) {
        SCOPED_TRACE(route);
        const bool from_alpha = route[0] == 'A';
        set.dep = from_alpha ? 0 : 1, set.arr = from_alpha ? 1 : 0;
        ASSERT_EQ(make_the_report(), 1);
        const std::string bravo = from_alpha ? arr : dep, alpha = from_alpha ? dep : arr;
        EXPECT_NE(bravo.find(stored), std::string::npos) << bravo;
        EXPECT_NE(bravo.find(stored_wind), std::string::npos) << bravo;
        EXPECT_EQ(bravo.find("zulu"), std::string::npos) << bravo;
        EXPECT_NE(alpha.find("at 1651 zulu, Alpha Field is reporting skies 500 overcast"), std::string::npos) << alpha;
        EXPECT_NE(alpha.find("Wind 90 at 30"), std::string::npos) << alpha;
        // The midpoint has no report within a degree: stored weather, naming no airport.
        const std::string mid = enr;
        EXPECT_EQ(mid.find("overcast"), std::string::npos) << mid;
        EXPECT_NE(mid.find(stored_wind), std::string::npos) << mid;
    }
    // The request's departure time still follows the last section's report.
    set.dep = 1, set.arr = 0;
    ASSERT_EQ(make_the_report(), 1);
    ASSERT_EQ(make_the_report(), 1);
    EXPECT_NE(std::string(req).find("Estimated time of departure will be 1721 zulu"), std::string::npos) << req;
}

// A route across the 180th meridian is measured the short way round and briefed at its
// midpoint there, not half the world away.
TEST_F(Briefing, ARouteAcrossTheDateLineIsMeasuredAndSplitTheShortWayRound)
{
    vec_apt.clear();
    add_apt("NZAA", "Auckland", -37.0f, 174.8f, true);
    add_apt("PHNL", "Honolulu", 21.3f, -157.9f, true);
    add_apt("NMID", "Midway Atoll", -7.85f, -171.55f, true);
    add_apt("FAR0", "Far Side", -7.85f, 8.45f, true);
    apt_hash_rebuild();
    tmp.write("metar.rwx", "NMID 121651Z 18012KT 10SM SCT020 27/22 A2990\nFAR0 121651Z 36005KT 5SM BR 20/18 A3010\n");
    set.Vcruise = 120.0f;
    for (const bool east : {true, false}) {
        SCOPED_TRACE(east ? "eastbound" : "westbound");
        set.dep = east ? 0 : 1, set.arr = east ? 1 : 0;
        ASSERT_EQ(make_the_report(), 1);
        // The great circle of 3,824 nm at 120 kt, and the 0.6 h the estimate adds; north-east
        // out of Auckland, south-south-west out of Honolulu.
        EXPECT_NE(std::string(req).find("estimating 32.5 hours enroute"), std::string::npos) << req;
        EXPECT_NE(std::string(req).find(east ? "3824 nautical miles, true course 028." : "3824 nautical miles, true "
                                                                                        "course 204."),
                  std::string::npos)
            << req;
        EXPECT_NE(std::string(enr).find("Midway Atoll is reporting skies 2000 scattered"), std::string::npos) << enr;
    }
}

// An aircraft file that does not read, of every kind, is named in one notice, and the briefing
// keeps the aircraft read before it (it took the file silently, and the request then said that
// no aircraft was found).
TEST_F(Briefing, AnAircraftFileThatDoesNotReadIsNamedAndTheOneBeforeKept)
{
    const std::string good = std::string(app_path) + "Aircraft:Good.acf", bad = std::string(app_path) + "Aircraft:Bad.acf";
    std::filesystem::create_directories(tmp.dir() / "Aircraft");
    std::memset(&pln[0], 0, sizeof pln[0]);
    std::strcpy(pln[0].tailnum, "N77");
    pln[0].Vno_kts = 200.0f;
    C_to_C(good.c_str(), pln[0].path);
    ASSERT_EQ(IO_acf(1, 0, 0), 1);
    plane_read = 0;
    C_to_C("Good.acf", set.plane_name);
    C_to_C(good.c_str(), set.plane_path);
    ASSERT_EQ(prep_plane(), 1);
    const float cruise = set.Vcruise;
    for (const kvtest::damaged_file &d : kvtest::damaged_forms(tmp.read("Aircraft/Good.acf"), "I\n700 version\n")) {
        SCOPED_TRACE(d.damage);
        tmp.write("Aircraft/Bad.acf", d.bytes);
        C_to_C("Bad.acf", set.plane_name);
        C_to_C(bad.c_str(), set.plane_path);
        alerts.seen.clear();
        EXPECT_EQ(prep_plane(), 0);
        ASSERT_EQ(alerts.seen.size(), 1u);
        EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
        EXPECT_EQ(alerts.seen[0].lines[1], tmp.str("Aircraft/Bad.acf"));
        EXPECT_STREQ(set.plane_name, "Good.acf");
        EXPECT_EQ(set.Vcruise, cruise);
        ASSERT_EQ(make_the_report(), 1);
        EXPECT_EQ(std::string(req).rfind("Hello, this is N77, a Good, planning", 0), 0u) << req;
    }
}

// With a report file as without one, the start reads the aircraft Vantrel last flew, when its
// file is there.
TEST_F(Briefing, TheStartReadsVantrelsLastAircraftWithOrWithoutAReportFile)
{
    tmp.write("Earth nav data/apt.dat", "I\n715 Test\n99\n");
    std::filesystem::create_directories(tmp.dir() / "Aircraft");
    const std::string flown = std::string(app_path) + "Aircraft:Flown.acf";
    std::memset(&pln[0], 0, sizeof pln[0]);
    std::strcpy(pln[0].tailnum, "N42");
    C_to_C(flown.c_str(), pln[0].path);
    C_to_C("Flown.acf", pln[0].name);
    ASSERT_EQ(IO_acf(1, 0, 0), 1);
    C_to_C(tmp.str("Vantrel.prf").c_str(), gen_path);
    ASSERT_EQ(PRF_frame(0, PRF_WRITE, gen_path, [](int, int use) { PRF_general_rows(use); }), 1);
    for (const bool reports : {false, true}) {
        SCOPED_TRACE(reports ? "with metar.rwx" : "without metar.rwx");
        if (reports) tmp.write("metar.rwx", "KAAA 121651Z 09030KT 1SM TSRA OVC005 30/25 A2950\n");
        std::memset(&pln[0], 0, sizeof pln[0]);
        std::memset(&set, 0, sizeof set);
        SKYT_setup();
        EXPECT_EQ(plane_read, 1);
        EXPECT_STREQ(set.plane_name, "Flown.acf");
        EXPECT_STREQ(pln[0].tailnum, "N42");
    }
}

// The cruise speed from the aircraft: three quarters of its Vno, times the factor of engine
// 0's type; an aircraft that cannot be read keeps the speed.
TEST_F(Briefing, CruiseSpeedByEngineType)
{
    std::filesystem::create_directories(tmp.dir() / "Aircraft");
    struct row { int engine; float factor; };
    for (const row &r : {row{ENGN_TYPE_PISTON_CARB, 1.1f}, row{ENGN_TYPE_PISTON_INJECTED, 1.1f},
                         row{ENGN_TYPE_TURBOPROP_FREE, 1.5f}, row{ENGN_TYPE_TURBOPROP_FIXED, 1.5f},
                         row{ENGN_TYPE_JET_LOW_BYPASS, 2.0f}, row{ENGN_TYPE_JET_HIGH_BYPASS, 2.0f},
                         row{ENGN_TYPE_ELECTRIC, 1.0f}, row{ENGN_TYPE_ROCKET, 1.0f}}) {
        SCOPED_TRACE(r.engine);
        std::memset(&pln[0], 0, sizeof pln[0]);
        pln[0].engn_type[0] = r.engine;
        pln[0].Vno_kts = 200.0f;
        const std::string file = std::string(app_path) + "Aircraft:Plane.acf";
        C_to_C(file.c_str(), pln[0].path);
        ASSERT_EQ(IO_acf(1, 0, 0), 1);
        std::memset(&pln[0], 0, sizeof pln[0]);
        C_to_C(file.c_str(), set.plane_path);
        set.Vcruise = 0.0f;
        prep_plane();
        EXPECT_FLOAT_EQ(set.Vcruise, 200.0f * 0.75f * r.factor);
    }
    C_to_C((std::string(app_path) + "Aircraft:Missing.acf").c_str(), set.plane_path);
    set.Vcruise = 77.0f;
    prep_plane();
    EXPECT_EQ(set.Vcruise, 77.0f);
}

}  // namespace

namespace {

// The first flight's weather briefed as Vantrel's weather window and radio tell it: Vantrel run
// on a fresh installation leaves its preferences at its quit, and Skyteller, with no report
// file, briefs a flight between two fields of that region from them (the radio's side is
// tests/simulator/shell/first_flight_weather_test.cpp). The stored rain and gust were never
// briefed, and every section's cloud heights stood above the departure field.
TEST_F(Briefing, TheFirstFlightsWeatherIsBriefedAsVantrelTellsIt)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    kvtest::temp_dir install;
    kvtest::lay_out_install(install.path(), true, true);
    ASSERT_EQ(kvtest::run_program(install.path(), "Vantrel", 10), 0)
        << kvtest::read_file(install.path() / "stderr.txt");
    const std::filesystem::path prefs = install.path() / "Resources" / "Preferences" / "Kestovar 7 Vantrel.prf";
    ASSERT_TRUE(std::filesystem::exists(prefs));
    C_to_C((install.path().string() + "/").c_str(), app_path);
    C_to_C((install.path() / "Resources" / "Earth nav data").string().append("/").c_str(), ear_path);
    C_to_C(prefs.string().c_str(), gen_path);
    atm = atmosphere_struct{};
    alerts.seen.clear();
    SKYT_setup();
    EXPECT_TRUE(alerts.seen.empty());
    const float speed = atm.set_wind_spd_kts[0], shear = atm.set_shear_spd_kts[0];
    ASSERT_GE(shear, 1.0f) << "the first flight's wind gusts";
    const std::string wind = kvtest::first_flight_wind(speed, shear);

    set.dep = apt_hash_find(kvtest::first_flight_fields[0].id);
    set.arr = apt_hash_find(kvtest::first_flight_fields[1].id);
    ASSERT_GE(set.dep, 0);
    ASSERT_GE(set.arr, 0);
    ASSERT_EQ(make_the_report(), 1);
    const std::string falls =
        std::string(kvtest::first_flight_visibility) + " miles in " + kvtest::first_flight_falls + ". ";
    const std::string reporting = " is reporting skies ";
    const struct {
        const char *section, *text;
        std::string sky;
    } sections[] = {{"departure", dep, reporting + kvtest::first_flight_fields[0].sky + ", "},
                    {"destination", arr, reporting + kvtest::first_flight_fields[1].sky + ", "},
                    // Between the fields no field is named: the heights above sea level.
                    {"en route", enr, "the area has skies 5000 MSL overcast, "}};
    for (const auto &c : sections) {
        SCOPED_TRACE(c.section);
        const std::string t = c.text;
        EXPECT_NE(t.find(c.sky + falls), std::string::npos) << t;
        EXPECT_NE(t.find(wind + ", "), std::string::npos) << wind << ": " << t;
    }
}

}  // namespace
