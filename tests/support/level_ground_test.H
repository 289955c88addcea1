// A shipped aircraft's test on level, dry ground: the installation, the ground and the English
// texts set up, the alerts recorded, and the failure rate and the region put back when the
// test ends.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "FLIGHT_MODEL.H"
#include "flat_terrain.H"
#include "io_temp_dir.H"
#include "shipped_install.H"
#include "IO_UTILS.H"

class level_ground_test : public ::testing::Test {
protected:
    alert_recorder alerts;
    global_kept<float> mtbf{mean_time_between_failure_hrs};
    region_kept region;

    void SetUp() override
    {
        use_shipped_install();
        level_dry_ground();
        sim_setupforlang(0);
    }
    // The aircraft at an installation path in slot 0, with no part failed.
    static void load(const char *path)
    {
        C_plus_C(app_path, path, pln[0].path);
        ASSERT_EQ(load_plane(0), 1) << path;
        std::memset(flt[0].fail_stat, 0, sizeof flt[0].fail_stat);
    }
};

// The same for a shipped aircraft flown a while: no part fails during the flight, and the
// harness's holds are let go after it.
class level_ground_flight_test : public level_ground_test {
protected:
    void SetUp() override
    {
        level_ground_test::SetUp();
        mean_time_between_failure_hrs = 1.0e6f;
    }
    void TearDown() override { headless_holds_off(); }
};
