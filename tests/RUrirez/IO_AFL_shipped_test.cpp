/*
 * Reads each .afl file in the installed Airfoils folder into one reused record, writes it back out
 * and checks the curves it holds. The rewritten file must match the shipped one byte for byte, and
 * the lift slope, peak lift, least drag and mach_div must lie between fixed limits. Alerts are
 * gathered over the whole run and checked once at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "IO_AFL.H"
#include "io_temp_dir.H"

namespace fs = std::filesystem;

// Every airfoil the installation ships reads cleanly, is in the current format, and
// flies like a wing section: lift slope, stall and drag within the range of real ones.
TEST(ShippedAirfoils, ReadCleanlyInTheCurrentFormatWithSoundCurves)
{
    const fs::path folder = fs::path(KESTOVAR_INSTALL_DIR) / "Airfoils";
    for (const char *named : {"NACA 0009 (symmetrical).afl", "NACA 2412 (popular).afl", "Clark-Y (good propeller).afl"})
        EXPECT_TRUE(fs::exists(folder / named)) << named;

    io_temp_dir tmp;
    alert_recorder alerts;
    auto a = std::make_unique<airfoil_struct>();
    int count = 0;
    for (const auto &entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".afl") continue;
        count++;
        const std::string name = entry.path().filename().string();
        // The record is reused, so clearing it keeps one airfoil's values from passing for the
        // next one's.
        std::memset(a.get(), 0, sizeof *a);
        ASSERT_EQ(afl_read_file(*a, 0, 0, entry.path().string().c_str()), 1) << name;

        // Written again it is the same file.
        ASSERT_EQ(afl_write_file(*a, 0, 0, tmp.str("again.afl").c_str()), 1);
        std::ifstream f(entry.path(), std::ios::binary);
        EXPECT_EQ(tmp.read("again.afl"), std::string(std::istreambuf_iterator<char>(f), {})) << name;

        EXPECT_GT(a->clM[0][0], 0.09f) << name;
        EXPECT_LT(a->clM[0][0], 0.12f) << name;
        float cl_max = -9, cd_min = 9;
        int stall_row = 0;
        // Rows 160 to 560 run from -20 to 20 degrees in tenths; the strict comparison keeps the
        // first row of a level peak.
        for (int row = 160; row <= 560; row++) {
            if (a->cl[0][0][row] > cl_max) {
                cl_max = a->cl[0][0][row];
                stall_row = row;
            }
            cd_min = std::fmin(cd_min, a->cd[0][0][row]);
        }
        EXPECT_GT(cl_max, 0.85f) << name;
        EXPECT_LT(cl_max, 2.1f) << name;
        EXPECT_GE(ret_alpha(stall_row), 10.0f) << name;
        EXPECT_GT(cd_min, 0.003f) << name;
        EXPECT_LT(cd_min, 0.01f) << name;
        EXPECT_GT(a->mach_div[0], 0.6f) << name;
        EXPECT_LT(a->mach_div[0], 0.85f) << name;
        for (int row = 0; row < AFL_ROWS; row++) ASSERT_GT(a->cd[0][0][row], 0.0f) << name << " row " << row;
    }
    // Without a least count, a nearly empty folder would pass with little checked.
    EXPECT_GE(count, 15);
    EXPECT_TRUE(alerts.seen.empty());
}
