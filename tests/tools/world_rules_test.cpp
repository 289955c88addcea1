#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "world_airways.H"
#include "world_fixture.H"
#include "world_navaids.H"
#include "world_write.H"

namespace {

double ft_between(double lat0, double lon0, double lat1, double lon1)
{
    return world_dist_nm(lat0, lon0, lat1, lon1) * FT_PER_NM;
}

}  // namespace

TEST(WorldAirports, OnlyAirportsWithLocatedRunwaysAreWritten)
{
    world_fixture db;
    const long long kept = db.airport("KAAA", "small_airport", 40, -100);
    db.located(kept, "09", "27", 40, -100, 90, 3000);
    db.runway(kept, 2000, 60, "grass", false);   // no ends: dropped, the airport stays
    const long long none = db.airport("KBBB", "small_airport", 41, -100);
    db.runway(none, 3000, 75, "asphalt", true);
    const long long one_end = db.airport("KCCC", "small_airport", 42, -100);
    db.end(db.runway(one_end, 3000, 75, "asphalt", true), "18", 180, 42, -100);
    const long long closed = db.airport("KDDD", "closed", 43, -100);
    db.located(closed, "09", "27", 43, -100, 90, 3000);
    const long long water = db.airport("KEEE", "seaplane_base", 44, -100);
    db.located(water, "18W", "36W", 44, -100, 180, 5000, "water", false);

    const std::vector<world_apt> apt = db.convert();
    ASSERT_EQ(apt.size(), 1u);
    EXPECT_EQ(apt[0].id, "KAAA");
    ASSERT_EQ(apt[0].rwy.size(), 1u);
    EXPECT_EQ(apt[0].rwy[0].num, "09");
}

TEST(WorldAirports, RunwayRowsMendWhatTheFormatCannotHold)
{
    world_fixture db;
    const long long a = db.airport("KAAA", "medium_airport", 40, -100, 100,
                                   "Greater Metropolitan Regional Airport of the Northern Plains");
    db.located(a, "09ES", "27ES", 40, -100, 90, 3000);       // number cut to 3
    db.located(a, "09E", "27E", 40.01, -100, 90, 3000);      // the same number after the cut: dropped
    db.located(a, "18", "36", 40.02, -100, 180, 0);          // under 1 ft long: dropped
    const long long r = db.runway(a, 3000, 75, "asphalt", true);
    db.end(r, "04", 40, 40.03, -100);                        // ends less than 1 ft apart: dropped
    db.end(r, "22", 220, 40.03, -100);
    db.located(a, "13", "31", 40.04, -100, 130, 3000, "unknown", true);
    db.located(a, "14", "32", 40.05, -100, 140, 4000, "unknown", true);
    db.located(a, "15", "33", 40.06, -100, 150, 5000, "unknown", false);

    world_airport_counts counts;
    const std::vector<world_apt> apt = db.convert(&counts);
    ASSERT_EQ(apt.size(), 1u);
    EXPECT_LE(apt[0].name.size(), 39u);
    EXPECT_EQ(apt[0].name, "Greater Metropolitan Regional Airport");
    std::vector<std::string> nums;
    for (const world_rwy &w : apt[0].rwy) nums.push_back(w.num);
    EXPECT_EQ(nums, (std::vector<std::string>{"09E", "13", "14", "15"}));
    // Unknown surfaces: asphalt when lighted, concrete when also 4,000 ft long, grass when unlit.
    EXPECT_EQ(apt[0].rwy[1].surf, 1);
    EXPECT_EQ(apt[0].rwy[2].surf, 2);
    EXPECT_EQ(apt[0].rwy[3].surf, 3);
    EXPECT_EQ(apt[0].rwy[1].code, 331331);
    EXPECT_EQ(apt[0].rwy[3].code, 111111);
    EXPECT_EQ(apt[0].rwy[3].markings, 0);
    EXPECT_EQ(counts.dropped_runways, 3);
    // A start location at each threshold, facing down the runway, named by its number.
    ASSERT_EQ(apt[0].sta.size(), 8u);
    EXPECT_EQ(apt[0].sta[0].name, "09E");
    EXPECT_DOUBLE_EQ(apt[0].sta[0].psi, 90.0);
    EXPECT_EQ(apt[0].sta[1].name, "27E");
    EXPECT_DOUBLE_EQ(apt[0].sta[1].psi, 270.0);
}

TEST(WorldAirports, HeliportPadsGetDistinctNumbersAtTheHeliport)
{
    world_fixture db;
    const long long h = db.airport("KH01", "heliport", 35, -80);
    db.runway(h, 40, 40, "concrete", true);
    db.runway(h, 60, 50, "grass", false);
    db.located(h, "H1", "H2", 35.001, -80, 0, 100, "asphalt", false, 100);   // ends are not pad positions

    const std::vector<world_apt> apt = db.convert();
    ASSERT_EQ(apt.size(), 1u);
    EXPECT_EQ(apt[0].type, 17);
    ASSERT_EQ(apt[0].rwy.size(), 3u);
    const char *want[] = {"H1", "H2", "H3"};
    const int surf[] = {7, 8, 6};
    for (size_t i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(apt[0].rwy[i].num, want[i]);
        EXPECT_EQ(apt[0].rwy[i].surf, surf[i]);
        EXPECT_DOUBLE_EQ(apt[0].rwy[i].lat, 35);
        EXPECT_DOUBLE_EQ(apt[0].rwy[i].lon, -80);
        EXPECT_EQ(apt[0].rwy[i].hdg, 0);
        ASSERT_EQ(apt[0].sta.size(), 3u);
        EXPECT_EQ(apt[0].sta[i].name, want[i]);
    }
    EXPECT_EQ(apt[0].rwy[0].len, 40);
    EXPECT_EQ(apt[0].rwy[1].width, 50);
}

TEST(WorldAirports, LongIdsGetUniqueShortOnes)
{
    world_fixture db;
    const struct {
        const char *icao, *local, *faa;
    } rows[] = {
        {"AB-0001", "AB1", ""},     // its local code is free
        {"AB-0002", "KAAA", "AB2"}, // local code taken by another airport: its FAA code is used
        {"AB-0003", "KAAA", "KAAA"},// both taken: one of our own
        {"AB-0004", "LONGER", ""},  // local code too long: one of our own
        {"AB-0005", "AB1", ""},     // local code just given to AB-0001
        {"KAAA", "", ""},
    };
    double lat = 10;
    for (const auto &r : rows) {
        const long long a = db.airport(r.icao, "small_airport", lat, 20, 100, "", r.local, r.faa);
        db.located(a, "09", "27", lat, 20, 90, 2000);
        lat += 1;
    }
    world_airport_counts counts;
    const std::vector<world_apt> apt = db.convert(&counts);
    ASSERT_EQ(apt.size(), 6u);
    EXPECT_EQ(counts.long_ids, 5);
    std::set<std::string> ids;
    for (const world_apt &a : apt) {
        EXPECT_LE(a.id.size(), 4u) << a.id;
        EXPECT_TRUE(ids.insert(a.id).second) << "twice: " << a.id;
    }
    EXPECT_TRUE(ids.count("AB1"));
    EXPECT_TRUE(ids.count("AB2"));
    EXPECT_TRUE(ids.count("KAAA"));
    int own = 0;
    for (const std::string &id : ids) own += id.size() == 4 && id[0] == 'X';
    EXPECT_EQ(own, 3);
}

TEST(WorldAirports, FrequenciesAreTruncatedToTenKilohertzOrDropped)
{
    const struct {
        const char *text;
        int want;
    } cases[] = {
        {"129.175", 12917}, {"118.3", 11830},  {"121.0083", 12100}, {"108.000", 10800}, {"136.975", 13697},
        {"107.99", -1},     {"137.0", -1},     {"26.99", -1},       {"abc", -1},        {"", -1},
        {" 122.8 ", 12280},
    };
    for (const auto &c : cases) EXPECT_EQ(world_frequency(c.text), c.want) << '"' << c.text << '"';

    world_fixture db;
    const long long a = db.airport("KAAA", "small_airport", 40, -100);
    db.located(a, "09", "27", 40, -100, 90, 3000);
    db.frequencies(a, "129.175", "26.99");
    world_airport_counts counts;
    const std::vector<world_apt> apt = db.convert(&counts);
    ASSERT_EQ(apt.size(), 1u);
    EXPECT_EQ(apt[0].frq[FRQ_AWOS], 12917);
    EXPECT_EQ(apt[0].frq[FRQ_TOWER], 0);
    EXPECT_EQ(apt[0].atc_twr, 0);   // the tower frequency was no frequency
    EXPECT_EQ(counts.frq_truncated, 1);
    EXPECT_EQ(counts.frq_dropped, 1);
}

TEST(WorldAirports, NamesLoseTheDatasEditorialMarks)
{
    const struct {
        const char *text, *want;
    } cases[] = {
        {"(?\?Duplicate?\?)LEVS AIRPORT", "LEVS AIRPORT"},
        {"Birch Creek  (?\?Duplicate?\?) Airport", "Birch Creek Airport"},
        {"  Big\tField ", "Big Field"},
        {"Lone (?\? mark", "Lone (?\? mark"},   // no closing mark: the text stays
        {"(?\?Duplicate?\?)", ""},
    };
    for (const auto &c : cases) EXPECT_EQ(world_airport_name(c.text), c.want) << '"' << c.text << '"';
}

TEST(WorldAirports, RunwayAcrossTheDateLineHasItsCentreOnTheLine)
{
    world_fixture db;
    const long long a = db.airport("NZXX", "small_airport", -17, 179.99);
    const long long r = db.runway(a, 4000, 100, "asphalt", false);
    db.end(r, "09", 90.2, -17.0, 179.994);
    db.end(r, "27", 270.2, -17.0, -179.994);
    const long long b = db.airport("NZYY", "small_airport", -18, 170);
    const long long s = db.runway(b, 4000, 100, "asphalt", false);
    db.end(s, "36", 0.0, -18.0, 170.0);       // an end whose heading disagrees with its ends: the line's
    db.end(s, "18", 0.0, -17.99, 170.0);

    const std::vector<world_apt> apt = db.convert();
    ASSERT_EQ(apt.size(), 2u);
    const world_rwy &w = apt[0].rwy[0];
    EXPECT_NEAR(w.lat, -17.0, 1e-9);
    EXPECT_NEAR(std::fabs(w.lon), 180.0, 1e-9);
    EXPECT_DOUBLE_EQ(w.hdg, 90.2);
    EXPECT_NEAR(apt[1].rwy[0].hdg, 0.0, 0.01);
    EXPECT_NEAR(apt[1].rwy[0].hdg1, 180.0, 0.01);
}

TEST(WorldNavaids, IlsStandsOnTheCentrelineAndCodesItsGlideSlope)
{
    world_fixture db;
    const long long a = db.airport("KBIG", "large_airport", 0, 0, 500);
    db.located(a, "09", "27", 0, 0, 90, 10000, "concrete", true, 150, 500);
    const std::vector<world_apt> apt = db.convert();
    std::vector<world_nav> nav;
    world_nav_counts counts;
    world_make_navaids(apt, nav, counts, 1);
    EXPECT_EQ(counts.vor, 1);
    EXPECT_EQ(counts.ils, 2);

    const world_rwy &r = apt[0].rwy[0];
    std::map<int, const world_nav *> of09;
    for (const world_nav &n : nav)
        if (n.name.rfind("KBIG 09 ", 0) == 0) of09[n.type] = &n;
    ASSERT_EQ(of09.size(), 5u);   // localizer, glide slope, DME, outer and middle marker
    const world_nav &loc = *of09[4], &gs = *of09[6], &dme = *of09[12], &om = *of09[7], &mm = *of09[8];
    // Localizer 1,000 ft beyond the far end on the centreline, front course the runway heading.
    EXPECT_NEAR(ft_between(r.lat1, r.lon1, loc.lat, loc.lon), 1000, 1);
    EXPECT_NEAR(loc.lat, 0, 1e-6);
    EXPECT_GT(loc.lon, r.lon1);
    EXPECT_DOUBLE_EQ(loc.psi, 90.0);
    EXPECT_EQ(loc.id[0], 'I');
    EXPECT_EQ(loc.id.size(), 4u);
    EXPECT_EQ(loc.name, "KBIG 09 ILS");
    // Glide slope 1,000 ft past the displaced threshold and 400 ft to the side: 3.00 degrees toward 090.
    EXPECT_NEAR(std::fabs(gs.lat) * 60 * FT_PER_NM, 400, 2);
    EXPECT_NEAR(gs.lon * 60 * FT_PER_NM, 1500, 2);
    EXPECT_DOUBLE_EQ(gs.psi, 300090.0);
    EXPECT_EQ(gs.frq, loc.frq);
    EXPECT_NEAR(ft_between(gs.lat, gs.lon, dme.lat, dme.lon), 0, 0.01);
    EXPECT_EQ(dme.frq, loc.frq);
    EXPECT_GE(dme.psi, 0.0);
    // Markers before the threshold: outer 5 nm, middle 3,500 ft.
    EXPECT_NEAR(world_dist_nm(r.lat0, r.lon0, om.lat, om.lon), 5.0, 0.01);
    EXPECT_LT(om.lon, 0);
    EXPECT_NEAR(ft_between(r.lat0, r.lon0, mm.lat, mm.lon), 3500, 1);
    // Localizer channels only: odd tenths 108.1-111.95.
    const std::vector<int> ch = world_loc_channels();
    EXPECT_NE(std::find(ch.begin(), ch.end(), loc.frq), ch.end());
    EXPECT_EQ(ch.size(), 40u);
}

TEST(WorldNavaids, NoTwoNavaidsOfAKindShareAFrequencyWithinTheirSeparation)
{
    // Twenty large airports with three long runways each inside 60 nm: more
    // localizers than channels, so some must be left out rather than doubled.
    world_fixture db;
    for (int i = 0; i < 20; i++) {
        const double lat = 40 + (i % 5) * 0.15, lon = -74 + (i / 5) * 0.2;
        const std::string id = "K" + std::string(1, char('A' + i)) + "AA";
        const long long a = db.airport(id, "large_airport", lat, lon);
        for (int k = 0; k < 3; k++) {
            const std::string n0 = std::to_string(10 + k), n1 = std::to_string(28 + k);
            db.located(a, n0, n1, lat + 0.02 * k, lon, 100 + 10 * k, 9000, "asphalt", true);
        }
    }
    for (int i = 0; i < 40; i++) {
        const long long a = db.airport("S" + std::to_string(100 + i), "small_airport", 38 + (i % 8) * 0.5, -80 + (i / 8) * 0.5);
        db.located(a, "09", "27", 38 + (i % 8) * 0.5, -80 + (i / 8) * 0.5, 90, 4000);
    }
    const std::vector<world_apt> apt = db.convert();
    std::vector<world_nav> nav;
    world_nav_counts counts;
    world_make_navaids(apt, nav, counts, 7);
    EXPECT_EQ(counts.vor, 20);
    EXPECT_GT(counts.ndb, 0);
    EXPECT_GT(counts.ils_full, 0);
    EXPECT_EQ(counts.ils + counts.ils_full, 120);
    EXPECT_EQ(counts.ils, 40);   // every localizer channel once

    for (size_t i = 0; i < nav.size(); i++)
        for (size_t j = i + 1; j < nav.size(); j++) {
            const world_nav &a = nav[i], &b = nav[j];
            if (a.type != b.type || a.type == 7 || a.type == 8 || a.frq != b.frq) continue;
            const double sep = a.type == 12 ? 100.0 : world_frequency_separation(a.type);
            EXPECT_GT(world_dist_nm(a.lat, a.lon, b.lat, b.lon), sep)
                << "type " << a.type << " " << a.name << " / " << b.name << " on " << a.frq;
        }
    // VOR and NDB identifiers unique within 600 nm.
    for (size_t i = 0; i < nav.size(); i++)
        for (size_t j = i + 1; j < nav.size(); j++) {
            if ((nav[i].type == 2 || nav[i].type == 3) && (nav[j].type == 2 || nav[j].type == 3)) {
                EXPECT_NE(nav[i].id, nav[j].id);
            }
        }
}

TEST(WorldWriters, RowsHaveTheWritersWidthsAndTheNavaidsTheirOrder)
{
    world_apt a;
    a.type = 1;
    a.elev = 1159;
    a.atc_twr = 1;
    a.id = "KSBD";
    a.name = "San Bernardino International Airport";
    world_rwy r;
    r.lat = 34.0953979;
    r.lon = -117.2345047;
    r.num = "06";
    r.hdg = 70.4;
    r.len = 10000;
    r.width = 200;
    r.code = 331331;
    r.surf = 2;
    r.markings = 3;
    r.dis_left = 1;
    a.rwy.push_back(r);
    a.sta.push_back({34.0908, -117.25, 70.4, "06"});
    a.frq[FRQ_TOWER] = 12417;
    // 34.095398 would not read back as itself through the file layer's scanner: the nearest that does.
    EXPECT_EQ(world_apt_text({a}, "header"),
              "I\n715 header\n\n"
              " 1   1159 1 1 KSBD San Bernardino International Airport\n"
              "10   34.095402  -117.234505  06  70.400 10000    0.0000    0.0000  200   331331  2 0 3 0.25 1\n"
              "15   34.090801  -117.250000  70.40 06\n"
              "54 12417 TOWER\n"
              "99\n");

    std::vector<world_nav> nav = {{3, 1, 2, 12.36, 11610, 13.48, "BBB", "B"},
                                  {3, 1, 2, 0, 11620, 350, "AAA", "A"},
                                  {2, -1, -2, 0, 350, 0, "ZZ", "Z"},
                                  {0, 0, 0, 0, 0, 0, "", "never written"}};
    EXPECT_EQ(world_nav_text(nav, "h"),
              "I\n600 h\n"
              "2   -1.000000    -2.000000      0.0      350    0.00   ZZ Z\n"
              "3    1.000000     2.000000      0.0    11620  350.00  AAA A\n"
              "3    1.000000     2.000000     12.4    11610   13.48  BBB B\n"
              "99\n");
}

TEST(WorldData, SameInputsGiveTheSameBytesAndAirwaysJoinKnownPoints)
{
    world_fixture db;
    for (int i = 0; i < 12; i++) {
        const double lat = 30 + (i % 4) * 1.2, lon = -90 + (i / 4) * 1.4;
        const long long a = db.airport("K" + std::string(1, char('A' + i)) + "XX", "large_airport", lat, lon);
        db.located(a, "09", "27", lat, lon, 90, 8000);
    }
    auto run = [&]() {
        world_set w;
        world_nav_counts nc;
        world_awy_counts wc;
        w.apt = db.convert();
        world_make_navaids(w.apt, w.nav, nc, 3);
        world_make_airways(w.apt, w.nav, w.fix, w.awy, wc, 4);
        EXPECT_GT(wc.segments, 0);
        EXPECT_GT(wc.fixes, 0);
        std::set<std::string> known;
        for (const world_fix &f : w.fix) EXPECT_TRUE(known.insert(f.name).second) << f.name;
        for (const world_fix &f : w.fix) EXPECT_EQ(f.name.size(), 5u);
        for (const world_nav &n : w.nav) known.insert(n.id);
        std::set<std::string> airways;
        for (size_t i = 0; i < w.awy.size(); i++) {
            const world_awy &s = w.awy[i];
            EXPECT_TRUE(known.count(s.id0) && known.count(s.id1)) << s.id0 << " " << s.id1;
            EXPECT_LE(world_dist_nm(s.lat0, s.lon0, s.lat1, s.lon1), 50.5);
            // An airway is one unbroken chain: each segment starts where the one before ended.
            if (i > 0 && w.awy[i - 1].name == s.name) {
                EXPECT_EQ(s.id0, w.awy[i - 1].id1) << s.name;
            } else {
                EXPECT_TRUE(airways.insert(s.name).second) << s.name << " broken";
            }
        }
        EXPECT_EQ(airways.size(), size_t(wc.low_airways + wc.high_airways));
        return world_apt_text(w.apt, "") + world_nav_text(w.nav, "") + world_fix_text(w.fix, "") +
               world_awy_text(w.awy, "");
    };
    EXPECT_EQ(run(), run());
}
