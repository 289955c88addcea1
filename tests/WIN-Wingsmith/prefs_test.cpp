#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "AFL_MAIN.H"
#include "HL_TYPES.H"
#include "IO_PRF.H"
#include "io_temp_dir.H"

namespace {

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

TEST_F(WingsmithPrefs, TheSettingsRecordIsTheWholeBody)
{
    set.full_range = 1;
    set.airfoil_mod = 1;
    std::strcpy(set.C_file, "NACA 2412 (popular).afl");
    std::strcpy(set.C_path, "Airfoils:NACA 2412 (popular).afl");
    auto p = tmp.path("Kestovar 7 Wingsmith.prf");
    ASSERT_EQ(handle_prefs(0, PRF_WRITE, p.data()), 1);

    const std::string bytes = tmp.read("Kestovar 7 Wingsmith.prf");
    ASSERT_EQ(bytes.size(), 5u + 1008u);
    EXPECT_EQ(bytes.substr(0, 5), "i" + std::string("\xc6\x02\x00\x00", 4));  // version 710
    EXPECT_EQ(bytes.substr(5, 8), std::string("\x01\x00\x00\x00\x01\x00\x00\x00", 8));
    EXPECT_EQ(bytes.substr(13, 23), "NACA 2412 (popular).afl");
    EXPECT_EQ(bytes.substr(513, 9), "Airfoils:");

    std::memset(&set, 0, sizeof set);
    auto q = tmp.path("Kestovar 7 Wingsmith.prf");
    ASSERT_EQ(handle_prefs(0, PRF_READ, q.data()), 1);
    EXPECT_EQ(set.full_range, 1);
    EXPECT_EQ(set.airfoil_mod, 1);  // survives a restart, so the next New, Open or Quit asks
    EXPECT_STREQ(set.C_file, "NACA 2412 (popular).afl");
    EXPECT_STREQ(set.C_path, "Airfoils:NACA 2412 (popular).afl");
    EXPECT_TRUE(alerts.seen.empty());
}

TEST_F(WingsmithPrefs, AMissingOrForeignFileLeavesTheDefaults)
{
    std::strcpy(set.C_file, "Untitled.afl");
    auto missing = tmp.path("none.prf");
    EXPECT_EQ(handle_prefs(0, PRF_READ, missing.data()), 0);
    EXPECT_STREQ(set.C_file, "Untitled.afl");

    tmp.write("other.prf", "i" + std::string("\xc7\x02\x00\x00", 4) + std::string(1008, 'x'));
    auto other = tmp.path("other.prf");
    EXPECT_EQ(handle_prefs(0, PRF_READ, other.data()), 0);
    EXPECT_STREQ(set.C_file, "Untitled.afl");
    EXPECT_EQ(set.full_range, 0);
}

TEST_F(WingsmithPrefs, NamesInTheFileEndInsideTheirFields)
{
    tmp.write("full.prf", "i" + std::string("\xc6\x02\x00\x00", 4) + std::string(1008, 'x'));
    auto p = tmp.path("full.prf");
    ASSERT_EQ(handle_prefs(0, PRF_READ, p.data()), 1);
    EXPECT_EQ(std::strlen(set.C_file), 499u);
    EXPECT_EQ(std::strlen(set.C_path), 499u);
}
