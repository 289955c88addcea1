// The installation a run without a window sets up, and the default aircraft the installation
// ships going into the user's slot the way the simulator loads it at start-up, without a
// single alert.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "Hl_MNW.H"
#include "LOAD_PLANE.H"
#include "FLIGHT_MODEL.H"
#include "HL_BITMAP.H"
#include "HL_TYPES_SET.H"
#include "SHELL.H"
#include "io_temp_dir.H"
#include "HL_SCRATCH.H"
#include "IO_UTILS.H"

TEST(DefaultAircraft, TheShippedDefaultLoadsIntoTheUsersSlotWithoutAnAlert)
{
    alert_recorder alerts;
    // The user's slot builds its panel images in the scratch image, as at start-up.
    headless_install(KESTOVAR_INSTALL_DIR);
    std::memset(&pln[0], 0, sizeof pln[0]);
    C_plus_C(app_path, set.default_acf_path, pln[0].path);
    int read = 0;
    try {
        read = load_aircraft(0);
    } catch (const fatal_alert &) {
        FAIL() << alerts.seen.back().lines[0] << " " << alerts.seen.back().lines[1];
    }
    EXPECT_EQ(read, 1);
    EXPECT_TRUE(alerts.seen.empty()) << alerts.seen[0].lines[0];
    EXPECT_STREQ(pln[0].name, "United-Air.acf");
    EXPECT_EQ(pln[0].is_hm, 1);
    EXPECT_EQ(pln[0].num_engines, 4);
}

// A run without a window sees the installation's folders as the simulator's start-up lays
// them out below the folder it is given, as Vantrel, failures at the start's rate.
TEST(HeadlessInstall, ARunWithoutAWindowSeesTheFoldersTheStartUpLaysOut)
{
    mean_time_between_failure_hrs = 0.0f;  // as another run may have left it
    app_id = APP_HULLWRIGHT;
    for (const std::string folder : {"/opt/kestovar", "/opt/kestovar/"}) {
        headless_install(folder.c_str());
        EXPECT_STREQ(app_path, "/opt/kestovar/") << folder;
        EXPECT_STREQ(wrk_path, app_path);
        const struct {
            const char *path, *below;
        } folders[] = {{acf_path, "Aircraft:"}, {afl_path, "Airfoils:"}, {bmp_path, "Resources:bitmaps:"},
                       {txt_path, "Resources:text:"}, {ear_path, "Resources:Earth nav data:"},
                       {aut_obj_path, "Resources:AutoGen objects:"}};
        for (const auto &f : folders) EXPECT_EQ(std::string(f.path), std::string(app_path) + f.below);
    }
    EXPECT_EQ(app_id, APP_VANTREL);
    EXPECT_EQ(mean_time_between_failure_hrs, 250.0f);
    EXPECT_STREQ(set.default_acf_name, "United-Air.acf");
    EXPECT_NE(scratch_array, nullptr);
}
