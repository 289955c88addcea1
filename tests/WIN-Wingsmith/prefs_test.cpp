/*
 * Checks how handle_prefs writes Wingsmith's settings to a file and reads them back, through the
 * global set record and app_path. One test compares the written bytes with a fixed layout, then
 * reads them under a different installation folder. The others feed the reader missing, foreign,
 * damaged and sound files, and look at its return value, at set and at the recorded alerts. Since
 * a stored path may be relative to the installation, app_path has to be filled before a write or
 * read that involves one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "AFL_MAIN.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IO_PRF.H"
#include "io_temp_dir.H"
#include "IO_UTILS.H"

namespace {

// The record under test is a global, so it is zeroed on both sides of a test; otherwise flags and
// names left by one test would pass into the next.
struct WingsmithPrefs : ::testing::Test {
    io_temp_dir tmp;
    alert_recorder alerts;
    void SetUp() override
    {
        app_id = APP_WINGSMITH;
        std::memset(&set, 0, sizeof set);
    }
    void TearDown() override { std::memset(&set, 0, sizeof set); }
};

}  // namespace

// The record as it lies in memory, but the airfoil's path kept below the installation folder:
// a copied or moved installation opens its own airfoil.
TEST_F(WingsmithPrefs, TheSettingsRecordIsTheWholeBody)
{
    // The slash at the end is needed: a path read back is expected to be this folder and the
    // stored relative name with nothing put between them.
    const std::string app = tmp.dir().string() + "/";
    C_to_C(app.c_str(), app_path);
    set.full_range = 1;
    set.airfoil_mod = 1;
    std::strcpy(set.C_file, "NACA 2412 (popular).afl");
    C_plus_C(app_path, "Airfoils:NACA 2412 (popular).afl", set.C_path);
    auto p = tmp.path("Kestovar 7 Wingsmith.prf");
    ASSERT_EQ(handle_prefs(0, PRF_WRITE, p.data()), 1);

    const std::string bytes = tmp.read("Kestovar 7 Wingsmith.prf");
    // Five header bytes, an 'i' and a four-byte version, come before the body of 4 + 4 + 500 + 500
    // = 1008 bytes: two flags, then the name and the path.
    ASSERT_EQ(bytes.size(), 5u + 1008u);
    // The version is stored low byte first: 0x02c6 is 710. The explicit length 4 keeps the zero
    // bytes, which would otherwise end the string.
    EXPECT_EQ(bytes.substr(0, 5), "i" + std::string("\xc6\x02\x00\x00", 4));  // version 710
    EXPECT_EQ(bytes.substr(5, 8), std::string("\x01\x00\x00\x00\x01\x00\x00\x00", 8));
    EXPECT_EQ(bytes.substr(13, 23), "NACA 2412 (popular).afl");
    EXPECT_EQ(bytes.substr(513, 34), std::string("Airfoils:NACA 2412 (popular).afl", 34));

    // With the record zeroed, the values checked below can only have come from the file.
    std::memset(&set, 0, sizeof set);
    const std::string moved = tmp.dir().string() + "/moved/";
    C_to_C(moved.c_str(), app_path);
    auto q = tmp.path("Kestovar 7 Wingsmith.prf");
    ASSERT_EQ(handle_prefs(0, PRF_READ, q.data()), 1);
    EXPECT_EQ(set.full_range, 1);
    EXPECT_EQ(set.airfoil_mod, 1);  // an end from outside kept the changes in a recovery file
    EXPECT_STREQ(set.C_file, "NACA 2412 (popular).afl");
    EXPECT_EQ(std::string(set.C_path), moved + "Airfoils:NACA 2412 (popular).afl");
    EXPECT_TRUE(alerts.seen.empty());
}

TEST_F(WingsmithPrefs, AMissingOrForeignFileLeavesTheDefaults)
{
    std::strcpy(set.C_file, "Untitled.afl");
    auto missing = tmp.path("none.prf");
    EXPECT_EQ(handle_prefs(0, PRF_READ, missing.data()), 0);
    EXPECT_STREQ(set.C_file, "Untitled.afl");

    // Version 0x02c7 is 711, one above the 710 written, while the body has its full 1008 bytes, so
    // the length does not give the file away.
    tmp.write("other.prf", "i" + std::string("\xc7\x02\x00\x00", 4) + std::string(1008, 'x'));
    auto other = tmp.path("other.prf");
    EXPECT_EQ(handle_prefs(0, PRF_READ, other.data()), 0);
    EXPECT_STREQ(set.C_file, "Untitled.afl");
    EXPECT_EQ(set.full_range, 0);
}

TEST_F(WingsmithPrefs, ADamagedFileIsIgnoredWholeWithANotice)
{
    const std::string app = tmp.dir().string() + "/";
    C_to_C(app.c_str(), app_path);
    // A sound record, then one fault at a time.
    auto record = [](int full, int mod, const std::string &file, const std::string &path) {
        // The fields start at 0, 4, 8 and 508. A text of 500 bytes fills its field and leaves no
        // terminating zero, which is how the cases without an end are made.
        std::string r(1008, '\0');
        std::memcpy(&r[0], &full, 4);
        std::memcpy(&r[4], &mod, 4);
        r.replace(8, std::min<size_t>(file.size(), 500), file.substr(0, 500));
        r.replace(508, std::min<size_t>(path.size(), 500), path.substr(0, 500));
        return r;
    };
    std::string noise(1008, '\0');
    kv_srand(7);
    for (char &c : noise) c = static_cast<char>(kv_rand() & 0xFF);
    const struct {
        const char *what;
        std::string body;
    } cases[] = {
        {"random bytes", noise},
        {"a name without its end", record(1, 0, std::string(500, 'n'), "")},
        {"a path without its end", record(1, 0, "a.afl", std::string(500, 'p'))},
        {"a name with a control character", record(1, 0, "a\x01b.afl", "")},
        {"a name with a stray byte", record(1, 0, "a\xff.afl", "")},
        {"a name with a folder", record(1, 0, "Airfoils:a.afl", "")},
        {"a path climbing out", record(1, 0, "a.afl", "Airfoils:..:..:a.afl")},
        {"an installation path climbing out", record(1, 0, "a.afl", app + "../a.afl")},
        {"a path outside the installation", record(1, 0, "a.afl", "/etc/a.afl")},
        {"a view flag of 2", record(2, 0, "a.afl", "")},
        {"a changed flag of -1", record(0, -1, "a.afl", "")},
        {"a record cut short", record(1, 0, "a.afl", "").substr(0, 1000)},
        {"bytes after the record", record(1, 0, "a.afl", "") + "x"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(&set, 0, sizeof set);
        std::strcpy(set.C_file, "Untitled.afl");
        alerts.seen.clear();
        // The header is sound in each case, so a refusal has to come from the body.
        tmp.write("w.prf", "i" + std::string("\xc6\x02\x00\x00", 4) + c.body);
        auto p = tmp.path("w.prf");
        EXPECT_EQ(handle_prefs(0, PRF_READ, p.data()), 0);
        // Most cases carry a view flag of 1 and a name other than Untitled.afl, so a reader that
        // stored fields before it met the fault would be caught here.
        EXPECT_EQ(set.full_range, 0);
        EXPECT_EQ(set.airfoil_mod, 0);
        EXPECT_STREQ(set.C_file, "Untitled.afl");
        EXPECT_STREQ(set.C_path, "");
        ASSERT_EQ(alerts.seen.size(), 1u);
        EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
        EXPECT_EQ(alerts.seen[0].lines[1], tmp.str("w.prf"));
    }

    // Sound records, with names beyond ASCII and paths in both forms, are taken; a path kept
    // relative is below this installation folder.
    for (const std::string &path : {std::string(""), std::string("Airfoils:Fl\xc3\xbcgel.afl"),
                                    app + "Airfoils/Fl\xc3\xbcgel.afl", app + "Airfoils:..x.afl"}) {
        SCOPED_TRACE(path);
        alerts.seen.clear();
        tmp.write("w.prf", "i" + std::string("\xc6\x02\x00\x00", 4) + record(1, 1, "Fl\xc3\xbcgel.afl", path));
        auto p = tmp.path("w.prf");
        EXPECT_EQ(handle_prefs(0, PRF_READ, p.data()), 1);
        EXPECT_EQ(set.full_range, 1);
        // An empty or absolute path comes back unchanged, and a relative one gets the installation
        // folder in front. The name "..x.afl" is accepted, as its dots only begin a file name and
        // do not climb a folder.
        EXPECT_EQ(std::string(set.C_path), path.empty() || path[0] == '/' ? path : app + path);
        EXPECT_TRUE(alerts.seen.empty());
    }
}
