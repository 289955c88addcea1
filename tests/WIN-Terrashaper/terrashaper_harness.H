// Runs Terrashaper in a temporary installation (see tool_harness.H). The installation holds a
// custom scenery package made by copying the default tile of the start cell, with a small airport
// file and a small navaid file of its own; alerts are recorded and the save questions answered
// from a list the test fills.
#pragma once

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "HL_MAP_PLOT.H"
#include "IO_ENV.H"
#include "WRL_MAIN.H"
#include "tool_harness.H"

namespace terrashaper_test {

namespace fs = std::filesystem;

// Two airports in the start cell (33 N, 119 W), the first with two runways and a start.
inline const char *const small_apt =
    "I\n715 test airports\n"
    "\n 1    120 1 0 KTSA Alpha Field\n"
    "10   33.520000 -118.470000  09  90.000  5000    0.0000    0.0000  100   111111  1 0 3 0.25 1\n"
    "10   33.525000 -118.465000  18 180.000  3000    0.0000    0.0000   75   111111  1 0 3 0.25 1\n"
    "14   33.521000 -118.471000   50 0 Tower\n"
    "15   33.519000 -118.469000  90.00 Ramp start\n"
    "\n 1     80 0 0 KTSB Bravo Field\n"
    "10   33.200000 -118.800000  04  40.000  4000    0.0000    0.0000  100   111111  1 0 3 0.25 1\n"
    "99\n";
// Navaids of types 2, 3 and 6 in the start cell and one far away; none of type 4 or 12.
inline const char *const small_nav =
    "I\n600 test navaids\n"
    "2   33.400000  -118.600000    100.0      300    0.00  ALF Alpha NDB\n"
    "3   33.600000  -118.400000    200.0    11430    0.00  BRV Bravo VOR\n"
    "3   40.000000  -100.000000    900.0    11500    0.00  FAR Far VOR\n"
    "6   33.500000  -118.510000    120.0    10910 300045.00  ITSA Alpha GS\n"
    "99\n";

class Shaper : public kvtest::tool_harness {
protected:
    Shaper() : tool_harness({terrashaper_hooks, APP_TERRASHAPER, WRL_setup}) {}

    void lay_out() override
    {
        kvtest::lay_out_install(dir.path(), true);
        // The installation's own lists hold nothing to edit: the airports and navaids the tests
        // edit are the package's, where the editor saves them.
        kvtest::write_file(dir.path() / "Resources" / "Earth nav data" / "apt.dat", "I\n715 test airports\n99\n");
        kvtest::write_file(dir.path() / "Resources" / "Earth nav data" / "nav.dat", small_nav);
        const fs::path tile = fs::path("Earth nav data") / "+30-120" / "+33-119.env";
        fs::create_directories((dir.path() / package / tile).parent_path());
        kvtest::write_file(dir.path() / package / "Earth nav data" / "apt.dat", small_apt);
        kvtest::write_file(dir.path() / package / "Earth nav data" / "nav.dat", small_nav);
        fs::copy_file(dir.path() / "Resources" / tile, dir.path() / package / tile, fs::copy_options::overwrite_existing);
    }
    int answer_question(int three) override
    {
        if (answers.empty()) return three ? 3 : 2;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }

    // A command as the menus run it, in a frame of its own.
    static void menu(int code)
    {
        frame();
        APPLICATION_handlemenu(code);
        frame();
    }
    // A tab chosen by clicking it (the tabs stand in row 0 across the window's top).
    static void tab(int mode)
    {
        setup_for_mode(mode);
        frame();
    }

    // Where a latitude and longitude lie on the map.
    static float map_x(float lat, float lon) { return ret_x(lon, lat); }
    static float map_y(float lat) { return ret_y(lat); }
    // The middle of the quad of node (i, j) on the map.
    static void quad_middle(int i, int j, float *x, float *y)
    {
        const float lat = 0.5f * (planelat[i][j] + planelat[i + 1][j + 1]);
        const float lon = 0.5f * (planelon[i][j] + planelon[i + 1][j + 1]);
        *x = map_x(lat, lon);
        *y = map_y(lat);
    }
    void click_quad(int i, int j)
    {
        float x, y;
        quad_middle(i, j, &x, &y);
        click(x, y);
    }
    // The height tool (2) chosen and node (i, j) clicked, so the height field edits it; the field
    // stands at (height_field_x, height_field_y).
    void pick_node_for_height(int i, int j)
    {
        click(26.0f, 550.0f + 4.0f);
        ASSERT_EQ(set.map_mode, 2);
        click(map_x(planelat[i][j], planelon[i][j]), map_y(planelat[i][j]));
        ASSERT_EQ(set.map_i_elev, i);
        ASSERT_EQ(set.map_j_elev, j);
    }
    static constexpr float height_field_x = 75.0f * 2.8f - 50.0f, height_field_y = 25.0f + 50.0f * 10.9f;

    // What the simulator's own loaders find in the installation around cell (lat, lon), as the
    // scenery probe prints it (a failed run fails the test).
    std::string scenery_probe(int lat, int lon) const
    {
        const std::string tool = std::string(KESTOVAR_INSTALL_DIR) + "/../tools/scenery_probe";
        EXPECT_TRUE(fs::exists(tool));
        const std::string out = disk("probe.txt");
        const std::string cmd = "'" + tool + "' '" + dir.str() + "' " + std::to_string(lat) + " " + std::to_string(lon) +
                                " >'" + out + "' 2>'" + disk("probe.err") + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << kvtest::read_file(disk("probe.err"));
        return kvtest::read_file(out);
    }

    const std::string package = "Custom Scenery/Test Package";
    // The package's airport and navaid files, which the editor's saves write.
    const std::string package_apt = package + "/Earth nav data/apt.dat";
    const std::string package_nav = package + "/Earth nav data/nav.dat";
};

}  // namespace terrashaper_test
