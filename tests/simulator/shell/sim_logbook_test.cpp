// The pilot logbook and the flight-plan file: round trips, the fixed-width fields, the
// limits, and damaged or foreign files that leave what is in memory as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HL_MATH_FUN.H"
#include "HL_OPENSAVE.H"
#include "HL_WINDOWS.H"
#include "SHELL.H"
#include "io_temp_dir.H"
#include "log_lines.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace sim_logbook_test {

namespace {

// The path test_chooser gives to fms_plan_file. FlightPlan::SetUp points it at plan.fms in the
// temporary directory, and the tests read and write that same file directly. Left empty, it plays
// a cancelled dialog.
std::string chooser_answer;
// Takes the place of the file dialog through shell_opensave. A return of 0 leaves both buffers
// untouched; a return of 1 comes with the full path in `path` and the bare file name in `name`.
int test_chooser(int, int, char *name, char *path)
{
    if (chooser_answer.empty()) return 0;
    C_to_C(chooser_answer.c_str(), path, 500);
    C_to_C("plan.fms", name, 500);
    return 1;
}

// Opened in binary so that line ends arrive as stored and comparisons are byte for byte. A file
// that cannot be opened gives an empty string, the same as a file of no bytes.
std::string read_file(const std::filesystem::path &p)
{
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Each test starts with no entries and a directory of its own. log_index is the index of the last
// entry, not a count, so -1 means an empty logbook and 0 means one entry.
class Logbook : public ::testing::Test {
protected:
    io_temp_dir tmp;
    alert_recorder alerts;

    void SetUp() override
    {
        // Has to come first: log_index and log_pilot live in msc and would be wiped by a later
        // memset.
        std::memset(&msc, 0, sizeof msc);
        msc.log_index = -1;
        C_to_C((tmp.dir().string() + "/").c_str(), log_path);
        C_to_C("Pilot.txt", msc.log_pilot);
        vec_apt.clear();
        // Not part of msc, so the memset does not reach it; cleared here so that no test inherits
        // the value another one left.
        logbook_keep_file = 0;
    }
    void TearDown() override { vec_apt.clear(); }
    std::filesystem::path file() const { return tmp.dir() / "Pilot.txt"; }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next read. Binary keeps a "\r\n" as it is given.
    void write(const std::string &text) { std::ofstream(file(), std::ios::binary) << text; }
    // Fills slot i but leaves log_index alone; the caller must set it to the last slot filled
    // before writing. Landings and flight time grow with i, so rows read back in the wrong order
    // would show.
    static void entry(int i, int date, const char *depa, const char *dest, const char *tail, const char *acft)
    {
        msc.log_date[i] = date;
        C_to_C(depa, msc.log_depa[i]);
        C_to_C(dest, msc.log_dest[i]);
        C_to_C(tail, msc.log_tail[i]);
        C_to_C(acft, msc.log_acft[i]);
        msc.log_numb_land[i] = i + 1;
        msc.log_flit_time[i] = 1.5f + static_cast<float>(i);
        msc.log_nigt_time[i] = 0.2f;
        msc.log_inst_time[i] = 0.4f;
        msc.log_xcnt_time[i] = 12.3f;
    }
};

TEST_F(Logbook, EntriesReadBackAsTheyWereWritten)
{
    // The rows vary what the fixed-width fields must pad: airport ids of none, three and four
    // characters, tail numbers of none and of three to six, and aircraft names with blanks inside.
    const struct {
        const char *depa, *dest, *tail, *acft;
    } rows[] = {{"LAX", "KSFO", "N12", "Cessna 172"},
                {"KSBD", "SBD", "N123", "Learjet 45"},
                {"KLAX", "KLAX", "N123A", "B747-400 United"},
                {"EGLL", "LFPG", "N123AB", "X"},
                {"", "", "", "No Airport"}};
    int i = 0;
    for (const auto &r : rows) {
        entry(i, 30616 + i, r.depa, r.dest, r.tail, r.acft);
        ++i;
    }
    msc.log_index = i - 1;
    logbook_write();
    const std::string text = read_file(file());
    EXPECT_EQ(text.substr(0, 12), "I\n1 version\n");
    // Row 0 in full: "LAX" is padded to four characters and "N12" to six, each then followed by
    // two blanks. The leading newline pins the match to the start of a line.
    EXPECT_NE(text.find("\n2  30616  LAX   KSFO   1   1.5   0.2   0.4  12.3  N12     Cessna 172\n"), std::string::npos)
        << text;
    EXPECT_EQ(text.substr(text.size() - 3), "99\n");

    // Wiped so that the matches on these fields below have to come from the file.
    std::memset(&msc.log_date, 0, sizeof msc.log_date);
    std::memset(&msc.log_tail, 0, sizeof msc.log_tail);
    std::memset(&msc.log_acft, 0, sizeof msc.log_acft);
    std::memset(&msc.log_depa, 0, sizeof msc.log_depa);
    logbook_read();
    ASSERT_EQ(msc.log_index, i - 1);
    for (int k = 0; k < i; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(msc.log_date[k], 30616 + k);
        EXPECT_STREQ(msc.log_depa[k], rows[k].depa);
        EXPECT_STREQ(msc.log_dest[k], rows[k].dest);
        EXPECT_STREQ(msc.log_tail[k], rows[k].tail);
        EXPECT_STREQ(msc.log_acft[k], rows[k].acft);
        EXPECT_EQ(msc.log_numb_land[k], k + 1);
        EXPECT_FLOAT_EQ(msc.log_flit_time[k], 1.5f + static_cast<float>(k));
        EXPECT_FLOAT_EQ(msc.log_xcnt_time[k], 12.3f);
    }
    EXPECT_TRUE(alerts.seen.empty());
}

TEST_F(Logbook, ADateFrom2003IsWrittenInSixCharacters)
{
    entry(0, 30615, "KSBD", "KSBD", "N12345", "Cessna 172");
    msc.log_index = 0;
    logbook_write();
    EXPECT_NE(read_file(file()).find("\n2  30615  KSBD"), std::string::npos);
    logbook_read();
    EXPECT_EQ(msc.log_date[0], 30615);
}

TEST_F(Logbook, AShortFlightIsReusedAndTheAircraftLosesItsExtension)
{
    vec_apt_struct a{};
    C_to_C("KSBD", a.id);
    vec_apt.push_back(a);
    // An index into vec_apt, here the one airport added above.
    msc.loc_apt_wrl = 0;
    C_to_C("Cessna 172.acf", pln[0].name);
    C_to_C("N172SP-LONG", pln[0].tailnum);
    logbook_new_entry();
    ASSERT_EQ(msc.log_index, 0);
    EXPECT_STREQ(msc.log_acft[0], "Cessna 172");
    // "N172SP-LONG" is cut to the six characters the tail field holds.
    EXPECT_STREQ(msc.log_tail[0], "N172SP");
    EXPECT_STREQ(msc.log_depa[0], "KSBD");
    EXPECT_STREQ(msc.log_dest[0], "KSBD");
    // The last entry's flight time decides whether a new flight takes over its slot: 0.03 is short
    // enough to be reused, 0.06 is not, so the index moves from 0 to 1.
    msc.log_flit_time[0] = 0.03f;
    logbook_new_entry();
    EXPECT_EQ(msc.log_index, 0);
    msc.log_flit_time[0] = 0.06f;
    logbook_new_entry();
    EXPECT_EQ(msc.log_index, 1);

    // No airport: the ids stay blank.
    msc.loc_apt_wrl = 5;
    // Long enough that the next call opens entry 2 instead of reusing entry 1. The airport index 5
    // lies past the single airport in the list.
    msc.log_flit_time[1] = 1.0f;
    logbook_new_entry();
    EXPECT_EQ(msc.log_index, 2);
    EXPECT_STREQ(msc.log_depa[2], "");
}

TEST_F(Logbook, AnEmptyOrMissingLogbookHasNoEntries)
{
    // The directory is still fresh, so there is no file yet; that is an ordinary start and raises
    // no alert.
    logbook_read();
    EXPECT_EQ(msc.log_index, -1);
    write("I\n1 version\n99\n");
    logbook_read();
    EXPECT_EQ(msc.log_index, -1);
    // With "\r\n" line ends the aircraft name, last on its line, must come back without the '\r'.
    write("I\r\n1 version\r\n2  30615  KSBD  KLAX   1   1.0   0.0   0.0   0.0  N12345  A\r\n99\r\n");
    logbook_read();
    EXPECT_EQ(msc.log_index, 0);
    EXPECT_STREQ(msc.log_dest[0], "KLAX");
    EXPECT_STREQ(msc.log_acft[0], "A");
    EXPECT_TRUE(alerts.seen.empty());
}

TEST_F(Logbook, AFullLogbookIsANoticeOnceAndNeverWrittenBackShorter)
{
    std::string text = "I\n1 version\n";
    // One entry over the limit: 5000 are kept, at indexes 0 to 4999, and the last is dropped.
    for (int k = 0; k < 5001; ++k) text += "2  30615  KSBD  KLAX   1   1.0   0.0   0.0   0.0  N12345  Cessna\n";
    text += "99\n";
    write(text);
    logbook_read();
    EXPECT_EQ(msc.log_index, 4999);
    ASSERT_EQ(alerts.seen.size(), 1u);
    EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
    EXPECT_EQ(alerts.seen[0].lines[0], "Too many logbook entries! (Vantrel allows 5000.)");
    // Memory now holds one entry fewer than the file, so writing it out would lose a flight. The
    // write must leave the file alone.
    logbook_write();
    EXPECT_EQ(read_file(file()), text);

    // Adding to a full logbook: the flight is not logged, and the notice is not repeated.
    logbook_new_entry();
    logbook_new_entry();
    EXPECT_EQ(msc.log_index, 4999);
    EXPECT_EQ(alerts.seen.size(), 1u);
}

// Another version, or a file of no bytes at all: one notice, and the file is left as it is.
TEST_F(Logbook, ALogbookOfAnotherVersionIsLeftAsItIs)
{
    // A file of no bytes gets a notice, unlike a missing one, which is taken as a new logbook.
    for (const std::string text : {"I\n2 version\n2  30615  KSBD  KLAX   1   1.0   0.0   0.0   0.0  N12345  A\n99\n",
                                   ""}) {
        SCOPED_TRACE(text.empty() ? "empty" : "version 2");
        alerts.seen.clear();
        write(text);
        logbook_read();
        EXPECT_EQ(msc.log_index, -1);
        ASSERT_EQ(alerts.seen.size(), 1u);
        EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
        // Nothing was loaded, so a write here would replace the pilot's file with an empty
        // logbook.
        logbook_write();
        EXPECT_EQ(read_file(file()), text);
    }
}

// Runs fms_plan_file for both saving and opening without a dialog: shell_opensave leads to
// test_chooser, which answers with chooser_answer.
class FlightPlan : public ::testing::Test {
protected:
    io_temp_dir tmp;
    alert_recorder alerts;

    void SetUp() override
    {
        std::memset(&nav, 0, sizeof nav);
        vec_apt.clear();
        vec_nav.clear();
        shell_opensave = test_chooser;
        chooser_answer = (tmp.dir() / "plan.fms").string();
    }
    void TearDown() override
    {
        // The hook is global, so the real dialog goes back in before another test runs.
        shell_opensave = VEZEZU_opensave;
        vec_apt.clear();
        chooser_answer.clear();
    }
    std::string saved() { return read_file(chooser_answer); }
    // Adds an airport with one runway; the position is set on the runway, which is where the
    // lookup gets it from.
    static void airport(const char *id, float lat, float lon)
    {
        vec_apt_struct a{};
        C_to_C(id, a.id);
        vec_rwy_struct r{};
        r.lat = lat;
        r.lon = lon;
        a.rwy.push_back(r);
        vec_apt.push_back(a);
    }
};

TEST_F(FlightPlan, AnEmptyPlanIsWrittenWithPlaceholders)
{
    fms_plan_file(WIN_FILE_SAVE);
    std::istringstream in(saved());
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "I");
    std::getline(in, line);
    EXPECT_EQ(line, "3 version");
    std::getline(in, line);
    EXPECT_EQ(line, "     0");
    std::getline(in, line);
    int entries = 0;
    // The file holds all 100 entries even for an empty plan, each as type, id, altitude, latitude
    // and longitude.
    while (std::getline(in, line)) {
        ++entries;
        EXPECT_EQ(line, "     0 ---- 0     0.000000     0.000000");
    }
    EXPECT_EQ(entries, 100);
    EXPECT_STREQ(nav.fms_idstr[99], "----");  // the placeholders stay in the plan
}

TEST_F(FlightPlan, APlanReadsBackFromItsFirstEntryWithItsAirportsFoundAgain)
{
    // Two airports share an id, so only position can tell them apart. Entry 0 at 39, 49.5 is about
    // a degree from the second and some 29 degrees from the first, hence index 1 below.
    airport("KABC", 10.0f, 20.0f);
    airport("KABC", 40.0f, 50.0f);
    nav.fms_next_index = 5;
    nav.fms_disp_index = 7;
    nav.fms_type[0] = 1;
    C_to_C("KABC", nav.fms_idstr[0]);
    C_to_C("9000", nav.fms_altstr[0]);
    nav.fms_lat[0] = 39.0f;
    nav.fms_lon[0] = 49.5f;
    nav.fms_type[1] = 13;
    C_to_C("LOS ANGELES", nav.fms_idstr[1]);
    C_to_C("35 00", nav.fms_altstr[1]);
    nav.fms_lat[1] = 33.942f;
    nav.fms_lon[1] = -118.408f;
    fms_plan_file(WIN_FILE_SAVE);
    // Fields in the file are separated by blanks, so a blank inside one becomes an underscore. The
    // save makes that change in the plan in memory too.
    EXPECT_STREQ(nav.fms_idstr[1], "LOS_ANGELES");

    std::memset(&nav, 0, sizeof nav);
    // A value the load must overwrite, so that the 0 checked below cannot be a leftover.
    nav.fms_index[1] = 42;
    fms_plan_file(WIN_FILE_OPEN);
    EXPECT_TRUE(alerts.seen.empty());
    EXPECT_EQ(nav.fms_next_index, 0);
    EXPECT_EQ(nav.fms_disp_index, 0);
    EXPECT_EQ(nav.fms_type[0], 1);
    EXPECT_STREQ(nav.fms_idstr[0], "KABC");
    EXPECT_STREQ(nav.fms_altstr[0], "9000");
    EXPECT_EQ(nav.fms_index[0], 1);  // the nearer of the two
    EXPECT_STREQ(nav.fms_idstr[1], "LOS_ANGELES");
    EXPECT_STREQ(nav.fms_altstr[1], "35_00");
    EXPECT_FLOAT_EQ(nav.fms_lon[1], -118.408f);
    EXPECT_EQ(nav.fms_index[1], 0);  // type 13 needs no lookup: always index 0
    EXPECT_STREQ(nav.fms_idstr[2], "----");
}

TEST_F(FlightPlan, AForeignOrDamagedPlanLeavesThePlanInUse)
{
    C_to_C("KEEP", nav.fms_idstr[0]);
    fms_plan_file(WIN_FILE_SAVE);
    const std::string good = saved();
    nav.fms_next_index = 3;
    // Differs from the saved "KEEP", so a load that got partway before failing would show.
    C_to_C("MINE", nav.fms_idstr[0]);

    std::string wrong_version = good;
    // Index 2 is the version digit, right after "I" and its newline.
    wrong_version[2] = '2';
    std::string not_a_number = good;
    // The search starts at "KEEP", so it hits the first entry's latitude; "north" takes the place
    // of its eight characters.
    not_a_number.replace(not_a_number.find("0.000000", not_a_number.find("KEEP")), 8, "north");
    const std::string cases[] = {wrong_version, good.substr(0, good.size() / 2), not_a_number, "garbage"};
    for (const auto &c : cases) {
        std::ofstream(chooser_answer, std::ios::binary | std::ios::trunc) << c;
        fms_plan_file(WIN_FILE_OPEN);
        EXPECT_EQ(nav.fms_next_index, 3);
        EXPECT_STREQ(nav.fms_idstr[0], "MINE");
    }
    ASSERT_EQ(alerts.seen.size(), 4u);
    for (const auto &a : alerts.seen) EXPECT_EQ(a.lines[0], "I could not deal with this flight plan file!");

    chooser_answer.clear();  // cancelled: nothing happens
    fms_plan_file(WIN_FILE_OPEN);
    EXPECT_EQ(alerts.seen.size(), 4u);
}

TEST_F(FlightPlan, AnEntryThatCannotBeUsedLoadsEmptyWithOneLogLine)
{
    airport("KSBD", 34.09f, -117.23f);
    // Rows 1 to 4 are each refused for a reason of their own; rows 0 and 5 show that the entries
    // around them still load.
    const struct {
        int type;
        const char *id, *lat;
        bool kept;
    } rows[] = {
        {1, "KSBD", "34.090000", true},
        {7, "KSBD", "34.090000", false},   // no such type
        {3, "PDZ", "nan", false},          // no position
        {13, "LL", "inf", false},
        {3, "PDZ", "34.000000", false},    // a navaid the (empty) list cannot name
        {13, "+34.00_-117.00", "34.000000", true},
    };
    // The 4 does not become the place in the plan: after loading, fms_next_index is 0.
    std::string text = "I\n3 version\n     4\n     9\n";
    for (int i = 0; i < 100; ++i) {
        // The other 94 entries are placeholders, since a plan cut short is refused as a whole.
        if (i < 6)
            text += std::to_string(rows[i].type) + " " + rows[i].id + " 5000 " + rows[i].lat + " -117.230000\n";
        else
            text += "0 ---- 0 0.000000 0.000000\n";
    }
    std::ofstream(chooser_answer, std::ios::binary | std::ios::trunc) << text;
    const std::vector<std::string> lines = log_lines_of([] { fms_plan_file(WIN_FILE_OPEN); });
    EXPECT_TRUE(alerts.seen.empty());
    ASSERT_EQ(lines.size(), 4u);
    int k = 0;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        if (rows[i].kept) {
            EXPECT_EQ(nav.fms_type[i], rows[i].type);
            EXPECT_STREQ(nav.fms_idstr[i], rows[i].id);
            continue;
        }
        EXPECT_EQ(nav.fms_type[i], 0);
        // A refused entry is left blank, not given the "----" placeholder.
        EXPECT_STREQ(nav.fms_idstr[i], "");
        EXPECT_EQ(nav.fms_lat[i], 0.0f);
        // The log counts entries from 1, so row 1 is "entry 2 ". The closing blank keeps it from
        // matching "entry 20".
        EXPECT_NE(lines[k].find("entry " + std::to_string(i + 1) + " "), std::string::npos) << lines[k];
        EXPECT_NE(lines[k].find("plan.fms"), std::string::npos) << lines[k];
        ++k;
    }
    EXPECT_EQ(nav.fms_next_index, 0);
}

}  // namespace

}  // namespace sim_logbook_test
