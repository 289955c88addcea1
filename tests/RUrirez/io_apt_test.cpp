// The airport file: reading by version, the derived runway fields, the row and id
// rules, the writer's exact text, damaged files and rows, and the simulator's additions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "HL_TYPES.H"
#include "IO_APT.H"
#include "IO_UTILS.H"
#include "nav_fixture.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rurirez_io_apt_test {

namespace {

class AptFile : public NavDataTest {
protected:
    // Replaces apt.dat with the body and returns what IO_apt returns: 1 when the file was read,
    // even if rows were left out of it, and 0 when it was not.
    int read_text(const std::string &body, int mode = 0)
    {
        tmp.write("apt.dat", body);
        set_path(pth.apt_path, "apt.dat");
        return IO_apt(mode);
    }
};

const char *const head715 = "I\n715 Test airports\n";

TEST_F(AptFile, VersionSixHundredRunwaysDeriveTheirMissingFields)
{
    // One old runway row with what it must become in memory, plus code_written, the number
    // expected in the column after the code when the file is saved again.
    struct row {
        const char *line;
        int surf_tex, code, markings, code_written;
        char dis_left;
    };
    // The old rows pack the surface into the code. 2003002 and 3003002 both leave 3002 as the
    // code, while the leading 2 or 3 selects the texture and returns as code_written. 14000000
    // stays whole. The x before the runway number in the second row goes with dis_left 0, against
    // 1 for the other two.
    for (const row &r : {row{"10 34.1 -117.2 05 52.0 8000 0 0 150 2003002", TEX_RWY_LINE + 1, 3002, 3, 2, 1},
                         row{"10 34.1 -117.2 x05 52.0 8000 0 0 150 14000000", 0, 14000000, 3, 0, 0},
                         row{"10 34.1 -117.2 05 52.0 8000 0 0 150 3003002", TEX_RWY_GRASS, 3002, 0, 3, 1}}) {
        SCOPED_TRACE(r.line);
        ASSERT_EQ(read_text(std::string("I\n600 old\n1 1000 1 0 KAAA First\n") + r.line + "\n99\n"), 1);
        ASSERT_EQ(vec_apt.size(), 1u);
        const vec_rwy_struct &w = vec_apt[0].rwy.at(0);
        EXPECT_EQ(w.surf_tex, r.surf_tex);
        EXPECT_EQ(w.code, r.code);
        // A version 600 row has no fields for the shoulder or the roughness, so these are the
        // fixed values the reader must supply: 0 here and 0.5 below.
        EXPECT_EQ(w.shoulder, 0);
        EXPECT_EQ(w.markings, r.markings);
        EXPECT_FLOAT_EQ(w.roughness, 0.5f);
        EXPECT_EQ(w.dis_left, r.dis_left);
        // Saving goes over the file just read, so the text checked below is the writer's and no
        // longer the test's own.
        ASSERT_EQ(IO_apt(1), 1);
        const std::string out = tmp.read("apt.dat");
        char tail[32];
        // Uses the writer's column widths, so the search finds the code and the following number
        // only when they stand side by side and padded: 3002 and 2 become "    3002  2".
        std::snprintf(tail, sizeof tail, "%8d %2d", r.code, r.code_written);
        EXPECT_NE(out.find(tail), std::string::npos) << out;
        // The old version number is not kept; a file read as 600 is saved as 715.
        EXPECT_EQ(out.substr(0, 6), "I\n715 ");
    }
}

// An airport file cut short (no end row) reads the airports before the cut with one notice
// naming it, and stays as it is.
TEST_F(AptFile, AFileCutShortIsANoticeAndKeepsWhatIsThere)
{
    const std::string whole = std::string(head715) + "1 10 1 0 KAAA A\n10 1 2 09 90 100 0 0 50 0 1 0 0 0.25 1\n"
                                                     "1 10 1 0 KBBB B\n10 1 2 09 90 100 0 0 50 0 1 0 0 0.25 1\n99\n";
    // The cut falls exactly before the second airport's row, so the first airport is complete and
    // only the end row is missing from what is left.
    const std::string cut = whole.substr(0, whole.find("1 10 1 0 KBBB"));
    for (const int app : {APP_VANTREL, APP_SKYTELLER}) {
        SCOPED_TRACE(app);
        app_id = app;
        // Messages pile up in alerts.seen, so it is emptied on each pass for the count of one to
        // hold.
        alerts.seen.clear();
        // A file cut short still counts as read, so the result is 1 and not the 0 of a file that
        // cannot be used.
        ASSERT_EQ(read_text(cut), 1);
        ASSERT_EQ(vec_apt.size(), 1u);
        ASSERT_EQ(alerts.seen.size(), 1u);
        EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
        EXPECT_EQ(alerts.seen[0].lines[0], "This file is cut short, so I have read only the part that is there:");
        EXPECT_EQ(alerts.seen[0].lines[1], tmp.str("apt.dat"));
        EXPECT_EQ(tmp.read("apt.dat"), cut);
    }
}

// Rows with numbers out of range are left out with one notice naming the file, in every
// program; an airport whose own row or every runway is damaged goes with them, and the
// airports around it read with their ids found.
TEST_F(AptFile, RowsWithNumbersOutOfRangeAreLeftOutWithOneNotice)
{
    // A sound airport stands before and after the damaged rows. Finding KCCC last in the list
    // proves that reading picked up again after the damage.
    const std::string good_a = "1 10 1 0 KAAA A\n10 1 2 09 90 100 0 0 50 0 1 0 0 0.25 1\n";
    const std::string good_c = "1 10 1 0 KCCC C\n10 1 2 09 90 100 0 0 50 0 1 0 0 0.25 1\n";
    // The airports field counts those left in the list, and bad is the number of damaged rows the
    // notice must report.
    struct damage {
        const char *what, *middle;
        int airports, bad;
    };
    // The long runs of nines are more than a float can hold. Only rows damaged themselves are
    // counted: with both runways bad the count is 2, although the airport goes too, and with a bad
    // airport row it is 1, although a sound runway row goes with it. A bad tower, beacon, sock or
    // start row costs the airport nothing else.
    const damage cases[] = {
        {"runway latitude", "1 10 1 0 KBBB B\n10 999999999999999999999999999999999999999999 2 09 90 100 0 0 50 0 1 0 0 0.25 1\n"
                            "10 1 2 18 180 100 0 0 50 0 1 0 0 0.25 1\n", 3, 1},
        {"every runway damaged", "1 10 1 0 KBBB B\n10 1 2 09 90 999999999999999999999999999999999999999999 0 0 50 0 1 0 0 0.25 1\n"
                                 "10 1 2 18 180 100 0 0 -999999999999999999999999999999999999999999 0 1 0 0 0.25 1\n", 2, 2},
        {"airport elevation", "1 999999999999999999999999999999999999999999 1 0 KBBB B\n10 1 2 09 90 100 0 0 50 0 1 0 0 0.25 1\n", 2, 1},
        {"tower, beacon, sock and start",
         "1 10 1 0 KBBB B\n10 1 2 09 90 100 0 0 50 0 1 0 0 0.25 1\n14 999999999999999999999999999999999999999999 2 30 1 Tower\n18 1 999 1 Beacon\n"
         "19 -999999999999999999999999999999999999999999 2 1 Sock\n15 1 2 999999999999999999999999999999999999999999 Gate\n", 3, 4},
    };
    for (const int app : {APP_VANTREL, APP_SKYTELLER}) {
        app_id = app;
        for (const damage &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (app == APP_VANTREL ? " in the simulator" : " in a tool"));
            alerts.seen.clear();
            ASSERT_EQ(read_text(std::string(head715) + good_a + c.middle + good_c + "99\n"), 1);
            ASSERT_EQ(static_cast<int>(vec_apt.size()), c.airports);
            EXPECT_STREQ(vec_apt.back().id, "KCCC");
            // The id table holds positions in vec_apt, so it must agree with the list as it stands
            // after damaged airports have been taken out.
            EXPECT_EQ(apt_hash_find("KCCC"), c.airports - 1);
            // Nothing out of range may survive in the records that were kept, whichever row it
            // came from.
            for (const vec_apt_struct &a : vec_apt) {
                EXPECT_FALSE(a.rwy.empty()) << a.id;
                for (const vec_rwy_struct &r : a.rwy) EXPECT_TRUE(IO_good_place(r.lat, r.lon) && r.width < 1e4f);
                EXPECT_TRUE(IO_good_place(a.twr_lat, a.twr_lon) && IO_good_place(a.bcn_lat, a.bcn_lon));
                for (const vec_soc_struct &s : a.soc) EXPECT_TRUE(IO_good_place(s.lat, s.lon));
            }
            ASSERT_EQ(alerts.seen.size(), 1u);
            EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
            EXPECT_EQ(alerts.seen[0].lines[1], tmp.str("apt.dat"));
            // The wording follows the count, so both the singular and the plural text are covered
            // by the cases above.
            EXPECT_EQ(alerts.seen[0].lines[2], std::to_string(c.bad) + (c.bad == 1 ? " damaged row was left out."
                                                                                  : " damaged rows were left out."));
        }
    }
}

// Reading edge cases: each body after the 715 header, what vec_apt must hold.
TEST_F(AptFile, RowRulesAsATable)
{
    // One file body with the number of airports it must give and the id and runway count of the
    // last one.
    struct edge {
        const char *what;
        const char *body;
        int airports;
        const char *last_id;
        int last_runways;
    };
    // An airport without runways is accepted here because it is the last; followed by another
    // airport it counts as damaged. The x makes x09 a different number from 09, so the pair is no
    // duplicate. The row "99 " with its trailing blank is not an end row, which is why KBBB after
    // it is still read.
    const edge cases[] = {
        {"last airport may lack runways", "1 10 1 0 KAAA A\n10 1 2 09 90 100 0 0 50 0 1 0 0 0.25 1\n17 5 0 0 HHH Pad\n99\n",
         2, "HHH", 0},
        {"taxiway beside runway is no duplicate",
         "1 10 1 0 KAAA A\n10 1 2 09 90 100 0 0 50 0 1 0 0 0.25 1\n10 1 2 x09 90 100 0 0 50 0 1 0 0 0.25 0\n99\n", 1,
         "KAAA", 2},
        {"99 and a blank does not end the file",
         "1 10 1 0 KAAA A\n10 1 2 09 90 100 0 0 50 0 1 0 0 0.25 1\n99 \n1 10 1 0 KBBB B\n10 1 2 09 90 100 0 0 50 0 "
         "1 0 0 0.25 1\n99\n",
         2, "KBBB", 1},
        {"unknown code skips its line", "1 10 1 0 KAAA A\n10 1 2 09 90 100 0 0 50 0 1 0 0 0.25 1\n77 1 16 0 0 KZZZ\n99\n",
         1, "KAAA", 1},
        {"rows before the first airport are skipped", "10 1 2 09 90 100 0 0 50 0 1 0 0 0.25 1\n15 1 2 0 x\n1 10 1 0 KAAA A\n10 1 2 09 "
         "90 100 0 0 50 0 1 0 0 0.25 1\n99\n",
         1, "KAAA", 1},
        {"CR LF lines", "1 10 1 0 KAAA A\r\n10 1 2 09 90 100 0 0 50 0 1 0 0 0.25 1\r\n\r\n1 10 1 0 KBB B\r\n10 1 2 09 90 "
         "100 0 0 50 0 1 0 0 0.25 1\r\n99\r\n",
         2, "KBB", 1},
        {"long id keeps four characters", "1 10 1 0 KABCDEF Long\n10 1 2 09 90 100 0 0 50 0 1 0 0 0.25 1\n99\n", 1,
         "KABC", 1},
    };
    for (const edge &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(read_text(std::string(head715) + c.body), 1);
        // These are all accepted forms of the file, so even the skipped lines must pass without a
        // message.
        EXPECT_TRUE(alerts.seen.empty());
        ASSERT_EQ(static_cast<int>(vec_apt.size()), c.airports);
        EXPECT_STREQ(vec_apt.back().id, c.last_id);
        EXPECT_EQ(static_cast<int>(vec_apt.back().rwy.size()), c.last_runways);
        // apt_wrl is the index of the last airport, one less than the count.
        EXPECT_EQ(apt_wrl, c.airports - 1);
    }
    // Looks at the list left by the table's final case, so the long id must stay last there. The
    // cut-off part of the id must not run into the name.
    EXPECT_STREQ(vec_apt[0].name, "Long");
}

// The list is sized once from the rows before it is read, however the file aligns its
// codes (the shipped file right-aligns them): a count that missed them grew the list by
// copies, twice over for the world's airports.
TEST_F(AptFile, TheListIsSizedOnceWhateverTheCodesAlignment)
{
    const char *const runway = "10 1 2 09 90 100 0 0 50 0 1 0 0 0.25 1\n";
    // Each lead is an airport row code, 1, 16 or 17, behind a different number of blanks.
    for (const char *lead : {"1 ", " 1 ", "   16 ", " 17 "}) {
        SCOPED_TRACE(lead);
        std::string body = head715;
        const int airports = 40;
        for (int k = 0; k < airports; ++k) body += std::string(lead) + "10 1 0 K" + std::to_string(100 + k) + " A\n" + runway;
        // Swapping with an empty vector gives the memory back. clear() would keep the old
        // capacity, and the check below would then measure an earlier read.
        std::vector<vec_apt_struct>().swap(vec_apt);  // no room left from an earlier read
        ASSERT_EQ(read_text(body + "99\n"), 1);
        ASSERT_EQ(static_cast<int>(vec_apt.size()), airports);
        // Room for one more than the 40 airports is allowed. A list that doubled as it grew would
        // end with a capacity of 64 and fail.
        EXPECT_LE(vec_apt.capacity(), static_cast<std::size_t>(airports + 1));
    }
}

TEST_F(AptFile, HeadingsWrapAndHashKeepsTheFirstOfAnId)
{
    // The headings lie outside 0 to 360 on purpose: -90 + 360 = 270 and 450 - 360 = 90. Both
    // airports carry the id ABC.
    ASSERT_EQ(read_text(std::string(head715) +
                        "1 10 1 0 ABC One\n10 1 2 09 90 100 0 0 50 0 1 0 0 0.25 1\n15 1 2 -90 North ramp\n15 1 2 450 "
                        "South\n1 10 1 0 ABC Two\n10 1 2 09 90 100 0 0 50 0 1 0 0 0.25 1\n99\n"),
              1);
    ASSERT_EQ(vec_apt.size(), 2u);
    EXPECT_FLOAT_EQ(vec_apt[0].sta[0].psi, 270.0f);
    EXPECT_FLOAT_EQ(vec_apt[0].sta[1].psi, 90.0f);
    EXPECT_STREQ(vec_apt[0].sta[0].name, "North ramp");
    // Both airports stay in the list, but the id leads to the first one and takes a single entry.
    // The match is exact, so a trailing blank finds nothing.
    EXPECT_EQ(apt_hash_find("ABC"), 0);
    EXPECT_EQ(apt_hash_find("ABC "), -1);
    EXPECT_EQ(apt_hash.size(), 1u);
}

TEST_F(AptFile, WritesEveryRowKindExactly)
{
    // Each record starts as a copy of its zero record, so fields not set below have known values
    // when they are written.
    vec_apt.push_back(zero_apt);
    vec_apt_struct &a = vec_apt.back();
    a.type = 1;
    // The writer rounds the elevation to whole feet, so 1159.4 goes out as 1159 and is read back
    // as 1159.0.
    a.h = 1159.4f;
    a.atc_twr = 1;
    copy_field(a.id, "KSBD");
    copy_field(a.name, "San Bernardino Intl");
    a.twr_lat = 34.0951f, a.twr_lon = -117.2350f, a.twr_hgt = 85, a.twr_vis = 1;
    a.bcn_lat = 34.1f, a.bcn_lon = -117.24f, a.bcn_typ = 1;
    // A frequency of 0 means there is none, so no row for int_departure appears in the expected
    // text, while the other two give rows 50 and 54.
    a.int_AWOS = 12345, a.int_tower = 11860, a.int_departure = 0;
    copy_field(a.str_AWOS, "ATIS");
    copy_field(a.str_tower, "TWR");
    a.rwy.push_back(zero_rwy);
    vec_rwy_struct &r = a.rwy.back();
    r.lat = 34.095352f, r.lon = -117.235000f;
    copy_field(r.numstr, "06");
    r.psi_true = 77.5f, r.len = 10001, r.disp = 0, r.blast = 100.02f, r.width = 200;
    r.code = 252252, r.surf_tex = TEX_RWY_LINE, r.shoulder = 1, r.markings = 3, r.roughness = 0.25f, r.dis_left = 1;
    a.sta.push_back(zero_sta);
    a.sta.back().lat = 34.1f, a.sta.back().lon = -117.2f, a.sta.back().psi = 90;
    copy_field(a.sta.back().name, "Ramp");
    a.soc.push_back(zero_soc);
    a.soc.back().lat = 34.09f, a.soc.back().lon = -117.23f, a.soc.back().lit = 1;
    // push_back may move the records to new memory, after which the references a and r must not be
    // used; the lines below therefore go through vec_apt.back().
    vec_apt.push_back(a);
    vec_apt.back().twr_lat = 0.005f;  // too near 0: no tower row
    copy_field(vec_apt.back().id, "ABC");
    std::strcpy(copyright_apt, "Kestovar test data");
    set_path(pth.apt_path, "apt.dat");
    ASSERT_EQ(IO_apt(1), 1);
    // The rows both airports share. The coordinates are floats printed with six decimals, so
    // -117.235 appears as -117.235001, the nearest value a float can hold.
    const std::string body =
        "\n"
        " 1   1159 1 0 KSBD San Bernardino Intl\n"
        "10   34.095352  -117.235001  06  77.500 10001    0.0000  100.0200  200   252252  1 1 3 0.25 1\n"
        "15   34.099998  -117.199997  90.00 Ramp\n"
        "19   34.090000  -117.230003 1 Windsock\n";
    // The second airport is a copy that differs in two ways: its id is ABC, and its row 14 is
    // missing because its tower latitude is too near 0.
    const std::string expected = "I\n715 Kestovar test data\n" + body +
                                 "14   34.095100  -117.235001  85 1 Tower Viewpoint\n"
                                 "18   34.099998  -117.239998 1 Rotating Beacon\n"
                                 "50 12345 ATIS\n"
                                 "54 11860 TWR\n" +
                                 [&] {
                                     std::string b = body;
                                     b.replace(b.find("KSBD"), 4, "ABC");
                                     return b;
                                 }() +
                                 "18   34.099998  -117.239998 1 Rotating Beacon\n"
                                 "50 12345 ATIS\n"
                                 "54 11860 TWR\n"
                                 "99\n";
    EXPECT_EQ(tmp.read("apt.dat"), expected);

    // Reading it back gives the same records.
    const std::vector<vec_apt_struct> before = vec_apt;
    ASSERT_EQ(IO_apt(0), 1);
    ASSERT_EQ(vec_apt.size(), before.size());
    const vec_apt_struct &b = vec_apt[0];
    EXPECT_STREQ(b.name, before[0].name);
    EXPECT_EQ(b.atc_twr, 1);
    EXPECT_FLOAT_EQ(b.h, 1159.0f);
    EXPECT_EQ(b.twr_vis, 1);
    EXPECT_EQ(b.int_tower, 11860);
    EXPECT_STREQ(b.str_tower, "TWR");
    const vec_rwy_struct &w = b.rwy.at(0);
    EXPECT_STREQ(w.numstr, "06");
    EXPECT_EQ(w.code, before[0].rwy.at(0).code);
    EXPECT_EQ(w.surf_tex, TEX_RWY_LINE);
    EXPECT_NEAR(w.blast, 100.02f, 1e-4f);
    EXPECT_FLOAT_EQ(w.roughness, 0.25f);
    EXPECT_EQ(b.soc.at(0).lit, 1);
    // With no tower row to read, the second airport's latitude comes back as 0 and not as the
    // 0.005 it was written from.
    EXPECT_FLOAT_EQ(vec_apt[1].twr_lat, 0.0f);
    EXPECT_STREQ(copyright_apt, "Kestovar test data");
}

// An airport without runways and a runway numbered twice are damaged rows: left out and
// counted in one notice, the rest read.
TEST_F(AptFile, BadRecordsAreCountedAndQuietAppend)
{
    struct bad {
        const char *body;
        std::size_t airports;
    };
    // In the first body KAAA has no runway before the next airport starts, so the airport goes and
    // KBBB stays. In the second the repeated 09 goes and the first one stays. Either way one
    // airport with one runway is left.
    for (const bad &c : {bad{"1 10 1 0 KAAA A\n1 10 1 0 KBBB B\n10 1 2 09 90 100 0 0 50 0 1 0 0 0.25 1\n99\n", 1},
                         bad{"1 10 1 0 KAAA A\n10 1 2 09 90 100 0 0 50 0 1 0 0 0.25 1\n10 1 2 09 90 100 0 0 50 0 1 0 0 "
                             "0.25 1\n99\n",
                             1}}) {
        alerts.seen.clear();
        EXPECT_EQ(read_text(std::string(head715) + c.body), 1);
        EXPECT_EQ(vec_apt.size(), c.airports);
        EXPECT_EQ(vec_apt.at(0).rwy.size(), 1u);
        ASSERT_EQ(alerts.seen.size(), 1u);
        EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
        EXPECT_EQ(alerts.seen[0].lines[2], "1 damaged row was left out.");
    }
    // Version 701 compares no runway numbers.
    alerts.seen.clear();
    // Two runways numbered 09 are both kept in this version. Its rows are four values shorter than
    // those of 715, and the shoulder is expected to be 1, where version 600 gives 0.
    EXPECT_EQ(read_text("I\n701\n1 10 1 0 KAAA A\n10 1 2 09 90 100 0 0 50 0 1\n10 1 2 09 90 100 0 0 50 0 1\n99\n"), 1);
    EXPECT_EQ(vec_apt[0].rwy.size(), 2u);
    EXPECT_EQ(vec_apt[0].rwy[1].shoulder, 1);

    // A file there that does not read is left out with one notice; nothing is read from it.
    for (const std::string &body : {std::string(), std::string("I\n9999 version\n1 10 1 0 KAAA A\n99\n"),
                                    std::string("\x13\x99garbage\x01\x02", 12)}) {
        alerts.seen.clear();
        const std::string path = tmp.str("damaged.dat");
        // The bodies are an empty file, an unknown version number and binary bytes. The length 12
        // takes in the literal's closing zero, so the last body also ends in a zero byte.
        tmp.write("damaged.dat", body);
        set_path(pth.apt_path, "damaged.dat");
        // A file that cannot be used at all gives 0, unlike one with damaged rows. The list must
        // also be empty, with no airports left over from an earlier read.
        EXPECT_EQ(IO_apt(0), 0);
        EXPECT_TRUE(vec_apt.empty());
        ASSERT_EQ(alerts.seen.size(), 1u);
        EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
        EXPECT_EQ(alerts.seen[0].lines[0], "This file is damaged, so I have left it out:");
        EXPECT_EQ(alerts.seen[0].lines[1], path);
        EXPECT_EQ(tmp.read("damaged.dat"), body);
    }
    // Puts one airport back in the list, which the loop above left empty, so that the mode 2 check
    // below can show that the list is untouched.
    ASSERT_EQ(read_text("I\n701\n1 10 1 0 KAAA A\n10 1 2 09 90 100 0 0 50 0 1\n99\n"), 1);

    // A missing file: mode 0 is fatal, showing the path as it is on disk; mode 2 changes
    // nothing and says nothing.
    alerts.seen.clear();
    // The colon separates folders in the program's own paths. The message must show the path with
    // slashes instead, which the checks on lines[2] confirm.
    set_path(pth.apt_path, "nowhere:apt.dat");
    EXPECT_EQ(IO_apt(2), 0);
    EXPECT_TRUE(alerts.seen.empty());
    EXPECT_EQ(vec_apt.size(), 1u);
    // A fatal message throws fatal_alert in the tests, so the call does not return, but the
    // message has already been recorded in alerts.seen.
    EXPECT_THROW(IO_apt(0), fatal_alert);
    EXPECT_EQ(alerts.seen.at(0).lines[0], "I am unable to access the airport data file!");
    EXPECT_EQ(alerts.seen.at(0).lines[2], IO_shown_path(pth.apt_path));
    EXPECT_EQ(alerts.seen.at(0).lines[2].find(':'), std::string::npos);
    EXPECT_NE(alerts.seen.at(0).lines[2].find("/nowhere/apt.dat"), std::string::npos);
    EXPECT_EQ(IO_apt(3), 0);
}

TEST_F(AptFile, SimulatorKeepsMetresAndGivesStartLocations)
{
    // The simulator converts feet to metres while reading: 1000 ft * 0.3048 = 304.8 m for the
    // elevation and the runway length, and 100 ft = 30.48 m for the width and the tower height.
    app_id = APP_VANTREL;
    ASSERT_EQ(read_text(std::string(head715) +
                        "1 1000 1 0 KAAA -Dash\n10 34 -117 09 90 1000 0 0 100 0 1 0 0 0.25 1\n14 34 -117 100 1 x\n"
                        "1 10 1 0 KBBB B\n10 35 -118 09 90 100 0 0 50 0 1 0 0 0.25 1\n15 1 2 0 Gate\n"
                        "1 10 1 0 KCCC C\n10 36 -119 09 90 100 0 0 50 0 1 0 0 0.25 1\n99\n"),
              1);
    ASSERT_EQ(vec_apt.size(), 3u);
    // The simulator turns a leading dash in the name into a blank.
    EXPECT_STREQ(vec_apt[0].name, " Dash");
    EXPECT_NEAR(vec_apt[0].h, 304.8f, 1e-3f);
    EXPECT_NEAR(vec_apt[0].rwy[0].len, 304.8f, 1e-3f);
    EXPECT_NEAR(vec_apt[0].rwy[0].width, 30.48f, 1e-3f);
    EXPECT_NEAR(vec_apt[0].twr_hgt, 30.48f, 1e-3f);
    // The first and third airports have no start row, so each gets one named Default at its first
    // runway. The second has its own Gate and must not get another.
    for (int k : {0, 2}) {
        ASSERT_EQ(vec_apt[k].sta.size(), 1u);
        EXPECT_STREQ(vec_apt[k].sta[0].name, "Default");
        EXPECT_FLOAT_EQ(vec_apt[k].sta[0].lat, vec_apt[k].rwy[0].lat);
    }
    EXPECT_STREQ(vec_apt[1].sta.at(0).name, "Gate");
    EXPECT_EQ(vec_apt[1].sta.size(), 1u);

    // A runway under a foot wide or long is a damaged row: its airport, left without one, goes.
    for (const char *row : {"10 34 -117 09 90 1000 0 0 0.5 0 1 0 0 0.25 1", "10 34 -117 09 90 0 0 0 100 0 1 0 0 0.25 1"}) {
        alerts.seen.clear();
        EXPECT_EQ(read_text(std::string(head715) + "1 10 1 0 KAAA Named\n" + row + "\n1 10 1 0 KBBB B\n" +
                            "10 35 -118 09 90 100 0 0 50 0 1 0 0 0.25 1\n99\n"),
                  1);
        ASSERT_EQ(vec_apt.size(), 1u);
        EXPECT_STREQ(vec_apt[0].id, "KBBB");
        ASSERT_EQ(alerts.seen.size(), 1u);
        EXPECT_EQ(alerts.seen[0].lines[2], "1 damaged row was left out.");
    }

    // A last airport without runways gets no start location from a runway it lacks.
    alerts.seen.clear();
    ASSERT_EQ(read_text(std::string(head715) + "1 10 1 0 KAAA A\n10 1 2 09 90 100 0 0 50 0 1 0 0 0.25 1\n17 1 0 0 H1 Pad\n99\n"),
              1);
    // The start location is taken from the first runway, so the runway list has to be tested for
    // being empty before it is used.
    EXPECT_TRUE(vec_apt[1].sta.empty());
    EXPECT_TRUE(alerts.seen.empty());

    // The editor keeps the dash and the feet.
    app_id = APP_TERRASHAPER;
    // This body has no 99 row, so it is a file cut short, which still returns 1.
    ASSERT_EQ(read_text(std::string(head715) + "1 1000 1 0 KAAA -Dash\n10 34 -117 09 90 1000 0 0 100 0 1 0 0 0.25 1\n"), 1);
    EXPECT_STREQ(vec_apt[0].name, "-Dash");
    EXPECT_FLOAT_EQ(vec_apt[0].h, 1000.0f);
    // Start locations are added for the simulator; in the editor an airport without start rows
    // stays without them.
    EXPECT_TRUE(vec_apt[0].sta.empty());
}

}  // namespace

}  // namespace rurirez_io_apt_test
