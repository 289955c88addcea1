// The default aircraft the installation ships goes into the user's slot the way the
// simulator loads it at start-up, without a single alert.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "Hl_MNW.H"
#include "LOAD_PLANE.H"
#include "HL_BITMAP.H"
#include "HL_TYPES_SET.H"
#include "SHELL.H"
#include "io_temp_dir.H"

TEST(DefaultAircraft, TheShippedDefaultLoadsIntoTheUsersSlotWithoutAnAlert)
{
    alert_recorder alerts;
    const std::string install = std::string(KESTOVAR_INSTALL_DIR) + "/";
    C_to_C(install.c_str(), app_path);
    C_plus_C(app_path, "Aircraft:", acf_path);
    C_plus_C(app_path, "Airfoils:", afl_path);
    C_plus_C(app_path, "Resources:bitmaps:", bmp_path);
    // The user's slot builds its panel images in the scratch image, as at start-up.
    alignas(16) static unsigned char scratch[SCRATCH_BYTES];
    if (!scratch_array) scratch_array = scratch;
    VEZEZU_set_constants();
    app_id = APP_VANTREL;
    std::memset(&pln[0], 0, sizeof pln[0]);
    sim_setupforlang(0);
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
