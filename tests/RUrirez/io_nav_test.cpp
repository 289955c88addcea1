// The navaid file: heading rules, the sorted writer and its row widths, the
// simulator's ship navaids and metres, the fix and airway files.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "HL_TYPES.H"
#include "IO_FIX.H"
#include "IO_NAV.H"
#include "IO_UTILS.H"
#include "nav_fixture.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rurirez_io_nav_test {

namespace {

class NavFile : public NavDataTest {
protected:
    // Writes the text as the navaid file, points the shared path at it and reads it. The result is
    // 1 when the file was read and 0 when it was refused.
    int read_text(const std::string &body)
    {
        tmp.write("nav.dat", body);
        set_path(pth.nav_path, "nav.dat");
        return IO_nav(0);
    }
};

// Headings are brought into 0 to 360, so -10 becomes 350 and 370 becomes 10, but a type 6 row
// keeps its 400.5 as written. The sample also has a CR before one line end and an empty row,
// neither of which may add or spoil a navaid.
TEST_F(NavFile, HeadingsWrapExceptGlideSlopes)
{
    ASSERT_EQ(read_text("I\n600 Navaids\n"
                        "6 34.1 -117.2 1200 11090 400.5 IAAA KAAA 06 GS\n"
                        "3 34.2 -117.3 1500 11400 -10 VVV Victor VOR\r\n"
                        "3 34.3 -117.4 1500 11400 370 WWW Whiskey\n"
                        "\n"
                        "99\n"),
              1);
    ASSERT_EQ(vec_nav.size(), 3u);
    EXPECT_FLOAT_EQ(vec_nav[0].psi_true, 400.5f);
    EXPECT_FLOAT_EQ(vec_nav[1].psi_true, 350.0f);
    EXPECT_FLOAT_EQ(vec_nav[2].psi_true, 10.0f);
    EXPECT_STREQ(vec_nav[1].name, "Victor VOR");
    EXPECT_STREQ(copyright_nav, "Navaids");
    EXPECT_EQ(nav_hash.count(11400), 2u);
    EXPECT_EQ(nav_wrl, 2);

    EXPECT_EQ(read_text("I\n600\n99\n"), 1);
    EXPECT_TRUE(vec_nav.empty());
    EXPECT_TRUE(alerts.seen.empty());
    EXPECT_EQ(read_text("I\n601\n3 1 2 3 4 5 A B\n99\n"), 0);
    EXPECT_TRUE(vec_nav.empty());
    EXPECT_EQ(alerts.seen.size(), 1u);  // an unknown version is a damaged file
}

// Each navigation file that is there but damaged is one notice naming it, and the file stays.
// Without a header nothing of it is read; cut short, the rows before the cut are.
TEST_F(NavFile, DamagedNavigationFilesAreANoticeNamingThem)
{
    std::string noise = kvtest::noise_bytes(3000);
    // What the damage loop needs to treat the three files alike: the file name, the path buffer
    // its reader looks in, a sound text to damage, and the call that reads it.
    struct file_kind {
        const char *name;
        char (*path)[500];
        std::string whole;
        int (*read)();
    };
    const file_kind files[] = {
        {"nav.dat", &pth.nav_path,
         "I\n600 Navaids\n3 34.2 -117.3 1500 11400 10 VVV Victor VOR\n3 34.3 -117.4 1500 11400 370 WWW Whiskey\n99\n",
         [] { return IO_nav(0); }},
        {"fix.dat", &pth.fix_path, "I\n600 fixes\n34.5 -117.5 ABCDE\n35.0 -118.0 FGHIJ\n99\n", [] { return IO_fix(0); }},
        {"awy.dat", &pth.awy_path, "A\n640\nAAA 34 -117 BBB 35 -118 1 40 180 V23\nCCC 1 2 DDD 3 4 2 180 450 J5\n99\n",
         [] { return IO_awy(0); }},
    };
    for (const file_kind &f : files) {
        // The search starts at 2, behind the one-letter first line, so the inner find gives the
        // end of the version line and the outer one the end of the first row. The cut text is the
        // header with one row and no closing 99.
        const std::string cut = f.whole.substr(0, f.whole.find('\n', f.whole.find('\n', 2) + 1) + 1);
        std::string version = f.whole;
        // The version starts at offset 2 in each of the three texts, right after the first letter
        // and its line break.
        version.replace(2, 3, "777");
        struct damage {
            const char *kind;
            std::string bytes;
            int result;
        };
        // Only the file cut short still returns 1, because its header is good and the row before
        // the cut is kept. It gives a notice all the same.
        for (const damage &d : {damage{"zero bytes", "", 0}, damage{"random bytes", noise, 0},
                                damage{"unknown version", version, 0}, damage{"cut short", cut, 1}}) {
            SCOPED_TRACE(std::string(f.name) + ", " + d.kind);
            alerts.seen.clear();
            tmp.write(f.name, d.bytes);
            set_path(*f.path, f.name);
            EXPECT_EQ(f.read(), d.result);
            ASSERT_EQ(alerts.seen.size(), 1u);
            EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
            EXPECT_EQ(alerts.seen[0].lines[1], tmp.str(f.name));
            // Reading must leave a damaged file byte for byte as it was, so that the user can
            // still repair it.
            EXPECT_EQ(tmp.read(f.name), d.bytes);
        }
    }
}

// Garbled rows inside a good file are left out with one notice naming the file; the rows
// around them read.
TEST_F(NavFile, GarbledRowsInsideAreLeftOutWithOneNotice)
{
    // Each row goes between two good ones. Some values are numbers no navaid can have, and some do
    // not fit the type: 1e39 is past the largest float, about 3.4e38.
    const char *const garbled[] = {"3 999999999999999999999999999999999999999999 -117.3 1500 11400 0 VVV Huge latitude",
                                   "3 34.2 nan 1500 11400 0 VVV Not a number",
                                   "2 34.2 -117.3 -999999999999999999999999999999999999999999 300 0 NNN Huge height",
                                   "6 34.2 -117.3 1500 11090 999999999999999999999999999999999999999999 IAAA Huge slope",
                                   "3 34.2 -117.3 1500 999999 0 VVV Huge frequency",
                                   "3 34.2 -117.3 1500 -11400 0 VVV Negative frequency",
                                   "2 34.2 -117.3 1e39 300 0 NNN A height with an exponent",
                                   "\x83q#&% ~~ 12 zz",
                                   "0 34.2 -117.3 1500 11400 0 XXX No such kind"};
    for (const char *bad : garbled) {
        SCOPED_TRACE(bad);
        alerts.seen.clear();
        ASSERT_EQ(read_text(std::string("I\n600 Navaids\n3 34.1 -117.2 1200 11300 10 AAA Alpha\n") + bad +
                            "\n3 34.3 -117.4 1500 11500 20 BBB Bravo\n99\n"),
                  1);
        ASSERT_EQ(vec_nav.size(), 2u);
        EXPECT_STREQ(vec_nav[0].name, "Alpha");
        EXPECT_STREQ(vec_nav[1].name, "Bravo");
        // Bravo is the third row of the file but the second navaid, so the index must count the
        // rows kept and not the rows read.
        EXPECT_EQ(nav_hash.find(11500)->second, 1);
        ASSERT_EQ(alerts.seen.size(), 1u);
        EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
        EXPECT_EQ(alerts.seen[0].lines[1], tmp.str("nav.dat"));
        EXPECT_EQ(alerts.seen[0].lines[2], "1 damaged row was left out.");
    }
}

TEST_F(NavFile, WritesSortedByTypeAndNameWithoutUnknownTypes)
{
    // The frequency is made from the type, so a navaid can be traced after sorting: 102 belongs to
    // type 2.
    auto add = [](int type, const char *name, float h) {
        vec_nav.push_back(zero_nav);
        vec_nav.back().type = type;
        vec_nav.back().h = h;
        vec_nav.back().frq = 100 + type;
        copy_field(vec_nav.back().id, "ID");
        copy_field(vec_nav.back().name, name);
    };
    add(3, "B", 0);
    add(10, "Ten", 0);
    add(3, "A", 12.36f);
    add(0, "Fresh", 0);
    add(2, "Z", 0);
    copy_field(copyright_nav, "Kestovar");
    set_path(pth.nav_path, "nav.dat");
    ASSERT_EQ(IO_nav(1), 1);
    // Types 0 and 10 are not written, and A comes before B although it was added later. The height
    // 12.36 is written with one decimal as 12.4, which is what the round trip below gets back.
    EXPECT_EQ(tmp.read("nav.dat"),
              "I\n600 Kestovar\n"
              "2    0.000000     0.000000      0.0      102    0.00   ID Z\n"
              "3    0.000000     0.000000     12.4      103    0.00   ID A\n"
              "3    0.000000     0.000000      0.0      103    0.00   ID B\n"
              "99\n");
    // Memory keeps every navaid, sorted, with its index rebuilt.
    ASSERT_EQ(vec_nav.size(), 5u);
    EXPECT_EQ(vec_nav[0].type, 0);
    EXPECT_EQ(vec_nav[4].type, 10);
    // In memory type 0 still comes first, so the navaid of type 2 is at index 1, although it is
    // the first row of the file.
    EXPECT_EQ(nav_hash.find(102)->second, 1);

    // Round trip of the written rows.
    ASSERT_EQ(IO_nav(0), 1);
    ASSERT_EQ(vec_nav.size(), 3u);
    EXPECT_STREQ(vec_nav[1].name, "A");
    EXPECT_NEAR(vec_nav[1].h, 12.4f, 1e-4f);

    set_path(pth.nav_path, "no folder/nav.dat");
    alerts.seen.clear();
    // The folder does not exist, so the file cannot be written and the result is 0. A mode that is
    // neither read nor write does nothing and returns 1.
    EXPECT_EQ(IO_nav(1), 0);
    EXPECT_EQ(IO_nav(5), 1);
}

TEST_F(NavFile, WriterOrderIsThatOfTheNeighbourExchangeSort)
{
    // A fixed seed gives the same lists on each run, so a failure can be repeated.
    std::mt19937 gen(11);
    const char *names[] = {"A", "B", "AB", "", "b", "Z"};
    for (int round = 0; round < 100; round++) {
        vec_nav.clear();
        // Short lists and lists longer than the writer sorts in place.
        for (int k = 0, n = gen() % 12 + (round % 2 ? 28 : 0); k < n; k++) {
            vec_nav.push_back(zero_nav);
            vec_nav.back().type = static_cast<int>(gen() % 5);
            vec_nav.back().frq = k;  // tells equal navaids apart
            copy_field(vec_nav.back().name, names[gen() % 6]);
        }
        // Copied before the call, since IO_nav(1) sorts vec_nav itself.
        std::vector<vec_nav_struct> ref = vec_nav;
        for (bool swapped = true; swapped;) {
            swapped = false;
            for (std::size_t k = 0; k + 1 < ref.size(); k++) {
                const vec_nav_struct &a = ref[k], &b = ref[k + 1];
                // Neighbours are exchanged only when strictly out of order, so navaids equal in
                // type and name keep the order they were added in. The writer's sort has to be
                // stable in the same way.
                if (a.type > b.type || (a.type == b.type && name_order(a.name, b.name) > 0)) {
                    std::swap(ref[k], ref[k + 1]);
                    swapped = true;
                }
            }
        }
        set_path(pth.nav_path, "nav.dat");
        ASSERT_EQ(IO_nav(1), 1);
        ASSERT_EQ(vec_nav.size(), ref.size());
        // With equal names and types in a list, only the frequency shows whether two of them
        // changed places.
        for (std::size_t k = 0; k < ref.size(); k++) EXPECT_EQ(vec_nav[k].frq, ref[k].frq) << round;
    }
}

TEST_F(NavFile, SimulatorStartsWithSixShipNavaidsOnEarth)
{
    app_id = APP_VANTREL;
    ASSERT_EQ(read_text("I\n600\n3 34 -117 1000 11400 0 VVV Victor\n99\n"), 1);
    ASSERT_EQ(vec_nav.size(), 7u);
    // Two ships with three navaids each come before the rows of the file, so the file's own navaid
    // is at index 6.
    const int types[6] = {4, 6, 12, 4, 6, 12};
    for (int k = 0; k < 6; k++) {
        EXPECT_EQ(vec_nav[k].type, types[k]);
        EXPECT_EQ(vec_nav[k].frq, k < 3 ? 10800 : 10810);
        EXPECT_STREQ(vec_nav[k].id, "----");
        EXPECT_STREQ(vec_nav[k].name, k < 3 ? "USS Enterprise" : "USS Quorvane");
    }
    EXPECT_EQ(nav_hash.count(10810), 3u);
    // The simulator keeps heights in metres: 1000 feet in the file are 304.8.
    EXPECT_NEAR(vec_nav[6].h, 304.8f, 1e-3f);

    set_path(pth.nav_path, "missing.dat");
    EXPECT_EQ(IO_nav(0), 0);
    // The ships do not depend on the file; they are there even when it is missing. On another
    // planet there are none, and the list is empty.
    EXPECT_EQ(vec_nav.size(), 6u);
    prg.planet = 1;
    EXPECT_EQ(IO_nav(0), 0);
    EXPECT_TRUE(vec_nav.empty());
}

TEST_F(NavFile, FixesAndAirways)
{
    // Holds a name too long for its field, one with a blank inside, and a row that merely begins
    // like the closing 99.
    tmp.write("fix.dat", "I\n600 fixes\n34.5 -117.5 ABCDEFGH\n35.0 -118.0 ABCDE\n36 -119 A B\n990\n99\n");
    tmp.write("awy.dat", "A\n640\nAAA 34 -117 BBB 35 -118 1 40 180 V23-V25-V27X\nCCC 1 2 DDD 3 4 2 180 450 J5\n99\n");
    set_path(pth.fix_path, "fix.dat");
    set_path(pth.awy_path, "awy.dat");
    ASSERT_EQ(IO_fix(0), 1);
    ASSERT_EQ(vec_fix.size(), 4u);
    // Compared by length, because a name that fills its field has no room for an ending zero. The
    // airway name of twelve characters below is compared in the same way.
    EXPECT_EQ(std::string(vec_fix[0].name, 6), "ABCDEF");
    EXPECT_STREQ(vec_fix[1].name, "ABCDE");
    EXPECT_STREQ(vec_fix[2].name, "A B");
    EXPECT_FLOAT_EQ(vec_fix[3].lat, 990.0f);  // "990" is a row, not the end

    ASSERT_EQ(IO_awy(0), 1);
    ASSERT_EQ(vec_awy.size(), 2u);
    EXPECT_EQ(std::string(vec_awy[0].name, 12), "V23-V25-V27X");
    EXPECT_FLOAT_EQ(vec_awy[0].lat[1], 35.0f);
    EXPECT_FLOAT_EQ(vec_awy[0].lon[1], -118.0f);
    EXPECT_EQ(vec_awy[0].lohi, 1);
    EXPECT_STREQ(vec_awy[1].name, "J5");
    EXPECT_EQ(vec_awy[1].lohi, 2);

    EXPECT_TRUE(alerts.seen.empty());
    // An unknown version is refused and also clears the fixes read before, so no old rows remain.
    // The missing airway file below empties its list likewise.
    tmp.write("fix.dat", "I\n601\n34 -117 ABC\n99\n");
    EXPECT_EQ(IO_fix(0), 0);
    EXPECT_TRUE(vec_fix.empty());
    EXPECT_EQ(IO_fix(1), 1);
    set_path(pth.awy_path, "none.dat");
    EXPECT_EQ(IO_awy(0), 0);
    EXPECT_TRUE(vec_awy.empty());
}

}  // namespace

}  // namespace rurirez_io_nav_test
