// Vantrel in a test installation on a real display: the start-up reaches "ready to go", and a
// window of the table opens at its size in the middle of the screen. The picture is left
// beside the build (vantrel_window.png) for a person to look at.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "PLAT.H"
#include "SHELL.H"
#include "draw_test.H"
#include "frame_script.H"
#include "kv_install.H"
#include "resized_window.H"
#include "screen_shot.H"
#include "sim_window.H"
#include "HL_GRAPH.H"

namespace {

std::vector<std::string> announced;

class VantrelScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The context is current before the start-up, which loads its textures into it.
        const bool gl = draw_test::gl_current();
        if (!gl) GTEST_SKIP() << "no display";
        kvtest::lay_out_install(dir.path(), true, true);
        PLAT_use_scripted_backend();
        PLAT_override_exe_folder(dir.str().c_str());
        alert_test_hook = [](int type, const char *const lines[4]) {
            if (type == ALERT_FATAL) throw fatal_alert{type};
            notices.push_back(lines[0]);
        };
        announced.clear();
        notices.clear();
        setup_step_hook = [](const char *step) { announced.push_back(step); };
        started = true;
    }
    void TearDown() override
    {
        if (started) VEZEZU_finishup();
        setup_step_hook = nullptr;
        alert_test_hook = nullptr;
        program_hooks = program_hooks_struct{};
        PLAT_override_exe_folder(nullptr);
        PLAT_use_system_backend();
    }
    // WinMain's start-up, then the first paint and a frame.
    static void start()
    {
        kvtest::start_vantrel();
    }

    kvtest::temp_dir dir;
    bool started = false;
    static std::vector<std::string> notices;
};
std::vector<std::string> VantrelScreen::notices;

TEST_F(VantrelScreen, StartsAndOpensATableWindowAtItsSizeInTheMiddle)
{
    start();
    ASSERT_FALSE(announced.empty());
    EXPECT_EQ(announced.back(), "ready to go");
    EXPECT_EQ(wnd.top_win, WIN_MAIN);
    EXPECT_EQ(ogl_ready, 1);

    // The options window: 374 x 452 layout units, centred on the 1024 x 768 layout.
    SIM_startwind(SIM_WIN_OPTIONS, "");
    // The scene's light tints the background's colour: look at the window in daylight.
    r_manual_lighting = g_manual_lighting = b_manual_lighting = 1.0f;
    kvtest::scripted_frame();
    kvtest::scripted_frame();
    ASSERT_EQ(wnd.top_win, SIM_WIN_OPTIONS);
    EXPECT_FLOAT_EQ(wnd.win_dx, 374.0f);
    EXPECT_FLOAT_EQ(wnd.win_dy, 452.0f);
    EXPECT_FLOAT_EQ(wnd.win_x, 325.0f);
    EXPECT_FLOAT_EQ(wnd.win_y, 158.0f);
    const auto shot = draw_test::shoot("vantrel_window.png");

    // Outside the window the screen is the plain background; the window's frame is drawn
    // over it, and only where the table puts it.
    auto differs_from_background = [&](int x, int y) {
        const unsigned char *p = &shot[(static_cast<std::size_t>(y) * 1024 + x) * 3];
        int d = 0;
        for (int c = 0; c < 3; ++c) d += std::abs(p[c] - int(col_rgb[36][c] * 255 + 0.5f));
        return d > 12;
    };
    auto drawn_in = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += differs_from_background(x, y);
        return n;
    };
    // The frame casts a short shadow: a margin of 12 pixels is left to it.
    const int x0 = 325, y0 = 158, x1 = 325 + 374, y1 = 158 + 452, m = 12;
    EXPECT_EQ(drawn_in(0, 0, x0 - m, 768), 0);         // left of the window
    EXPECT_EQ(drawn_in(x1 + m, 0, 1024, 768), 0);      // right of it
    EXPECT_EQ(drawn_in(x0, 0, x1, y0 - m), 0);         // below it
    EXPECT_EQ(drawn_in(x0, y1 + m, x1, 768), 0);       // above it
    EXPECT_GT(drawn_in(x0, y0, x0 + 6, y1), 200);      // its left edge
    EXPECT_GT(drawn_in(x1 - 6, y0, x1, y1), 200);      // its right edge
    EXPECT_GT(drawn_in(x0, y1 - 20, x1, y1), 5000);    // its title bar
}

// At every size of the window, larger or smaller and wider or taller than the layout, a click at
// the centre of the menu bar's first title, as drawn, opens its menu.
TEST_F(VantrelScreen, ClicksLandWhereTheyAreDrawnAtEverySize)
{
    start();
    kvtest::expect_clicks_land_where_drawn(kvtest::scripted_frame);
}

}  // namespace
