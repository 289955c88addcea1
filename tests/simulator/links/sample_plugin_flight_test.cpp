// Vantrel on the built installation with the project's plug-in manager, the sample plug-in
// and a broken file beside it: the sample starts hidden, its menu item shows its line at
// the top left (pixels checked) and sets the heading bug, and it is stopped at shut-down.
// The picture is left beside the build (sample_plugin.png) for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "HL_MENUS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "LINKS.H"
#include "PLAT.H"
#include "SHELL.H"
#include "WORLD_TEXTURES.H"
#include "cockpit_run.H"
#include "kv_install.H"
#include "scene_run.H"
#include "HL_WINDOWS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace links_sample_plugin_flight_test {

namespace {

namespace fs = std::filesystem;
constexpr int W = 1024, H = 768;
constexpr long SHOW = 30, HIDDEN_SHOT = 28, SHOT = 40;
std::vector<unsigned char> hidden, shown;
int sample_menu = -1;
float bug_at_shot = -1.0f, heading_at_shot = -1.0f;

int find_sample_menu()
{
    for (int m = PLUGIN_MENU_FIRST; m <= PLUGIN_MENU_LAST; ++m)
        if (std::string(mnu.menu_name[m]) == "Sample") return m;
    return -1;
}

void before(long n)
{
    cockpit_run::noon_in_cockpit(n);
    set.heading_mag = 0.0f;
    if (n == SHOW) {
        sample_menu = find_sample_menu();
        // The item chosen as the menus choose it: offered to the plug-ins first.
        if (sample_menu >= 0) {
            const int code = mnu.item_code[sample_menu][0];
            if (program_hooks.menu_code(code)) APPLICATION_handlemenu(code);
        }
    }
}

void after(long n)
{
    if (n == HIDDEN_SHOT) hidden = scene_run::read_screen(W, H);
    if (n != SHOT) return;
    shown = scene_run::read_screen(W, H);
    bug_at_shot = set.heading_mag;
    heading_at_shot = flt[0].psi_mag;
    PLAT_png_write_rgb((std::string(KESTOVAR_INSTALL_DIR) + "/../sample_plugin.png").c_str(), shown.data(), W, H);
}

// Pixels of the line's place at the top left that are white in `px` but not in `before`.
int new_white_in_line(const std::vector<unsigned char> &px, const std::vector<unsigned char> &before)
{
    auto white = [](const unsigned char *p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
    int n = 0;
    for (int y = 724; y <= 748; ++y)
        for (int x = 8; x <= 330; ++x) {
            const size_t at = (size_t(y) * W + x) * 3;
            if (white(&px[at]) && !white(&before[at])) ++n;
        }
    return n;
}

TEST(SamplePlugin, TheMenuItemShowsTheLineAndSetsTheHeadingBug)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    kvtest::temp_dir dir;
    kvtest::lay_out_install(dir.path(), true, true);
    const fs::path plugins = kvtest::install_plugin_manager(dir.path());
    fs::copy_file(KESTOVAR_SAMPLE_PLUGIN, plugins / "modules/Sample.so");
    kvtest::write_file(plugins / "modules/Broken.so", "not a library");
    kvtest::write_file(plugins / "modules/Other.dll", "a library of another system");
    alert_test_hook = [](int type, const char *const *) {
        if (type == ALERT_FATAL) throw fatal_alert{type};
    };
    world_textures_forget();
    scene_run::hooks h;
    h.before_draw = before;
    h.after_draw = after;
    const int status = scene_run::run(dir.str(), SHOT + 1, h);
    alert_test_hook = nullptr;
    plugin_host_reset();
    EXPECT_EQ(status, 0);

    ASSERT_GE(sample_menu, PLUGIN_MENU_FIRST) << "the sample's menu was not made";
    EXPECT_STREQ(mnu.item_name[sample_menu][0], "Show sample readout");
    EXPECT_TRUE(is_plugin_menu_code(mnu.item_code[sample_menu][0]));
    ASSERT_EQ(shown.size(), size_t(W * H * 3));
    ASSERT_EQ(hidden.size(), size_t(W * H * 3));
    // Hidden at first; the line's white letters once shown.
    EXPECT_GT(new_white_in_line(shown, hidden), 40);
    EXPECT_EQ(new_white_in_line(hidden, hidden), 0);
    // The heading bug follows the heading, written through its data reference.
    EXPECT_NEAR(bug_at_shot, std::fmod(std::round(heading_at_shot) + 359.0f, 360.0f) + 1.0f, 1.01f);

    // Started, enabled, disabled and stopped; the broken file and the one of another system
    // were skipped with a line each.
    const std::string log = kvtest::read_file(dir.path() / "Vantrel.out");
    for (const char *step : {"started", "enabled", "disabled", "stopped"})
        EXPECT_NE(log.find(std::string("Sample plug-in: ") + step), std::string::npos) << step;
    const std::string errors = kvtest::read_file(dir.path() / "Vantrel Error.out");
    EXPECT_NE(errors.find("Plug-in Broken.so skipped"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Plug-in Other.dll skipped"), std::string::npos) << errors;
}

}  // namespace

}  // namespace links_sample_plugin_flight_test
