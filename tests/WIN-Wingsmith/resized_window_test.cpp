// Wingsmith in a real window under the display, made 1280 x 1024 by the window system after it
// opened at 1024 x 768 (as a user or a window manager does): its picture fills the window, and
// a pointer anywhere on it maps to the layout point drawn under it. (The picture stayed in the
// lower-left 1024 x 768 while the pointer was mapped from the top, 256 pixels off.) The frame
// is left beside the build (wingsmith_resized.png) for a person to look at.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "AFL_MAIN.H"
#include "HL_GRAPH.H"
#include "HL_PROGRAM.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "IO_PRF.H"
#include "PLAT.H"
#include "kv_install.H"
#include "resized_window.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace wingsmith_resized_window_test {

namespace {

namespace fs = std::filesystem;

constexpr int new_w = 1280, new_h = 1024;

struct run_state {
    long frame = 0;
    long resized_at = -1;  // the frame that first drew at the new size
    bool shot = false;
    std::vector<unsigned char> rgb;
    struct mapped {
        int px, py;          // a pixel of the window, y from the top
        float wx, wy;        // where the layout point the pointer maps to is drawn, y from the bottom
    };
    std::vector<mapped> points;
};
run_state state;

void before_messages()
{
    if (++state.frame == 5) PLAT_test_resize_window(wnd.wind, new_w, new_h);
    // Only a backstop: the window system answers within a few frames.
    if (state.frame > 300) gdone = 1;
}

// Where the drawing puts the layout point (x, y) of the open window, in window pixels from the
// bottom.
void drawn_at(float x, float y, float *wx, float *wy)
{
    kvtest::drawn_window_point(x + wnd.win_x, y + wnd.win_y, wx, wy);
}

void update_and_look()
{
    APPLICATION_update();
    if (state.shot || dsp.x_res_now != new_w) return;
    if (state.resized_at < 0) state.resized_at = state.frame;
    if (state.frame < state.resized_at + 2) return;
    OGL_flush_2d();
    state.rgb.assign(static_cast<size_t>(new_w) * new_h * 3, 0);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, new_w, new_h, GL_RGB, GL_UNSIGNED_BYTE, state.rgb.data());
    // The pointer at pixels across the window, handled as the window's own messages are.
    const float keep_x = inp.mx, keep_y = inp.my;
    for (int py : {2, 200, 512, 900, 1021})
        for (int px : {2, 640, 1277}) {
            IBM_handlewin(wnd.wind, PLAT_MSG_MOUSEMOVE, 0, PLAT_mouse_lparam(px, py));
            run_state::mapped m{px, py, 0.0f, 0.0f};
            drawn_at(inp.mx, inp.my, &m.wx, &m.wy);
            state.points.push_back(m);
        }
    inp.mx = keep_x;
    inp.my = keep_y;
    state.shot = true;
    gdone = 1;
}

// The share of the pixels of rows y1..y2 (from the bottom) and columns x1..x2 that are drawn
// (not black).
float drawn_share(const std::vector<unsigned char> &rgb, int x1, int y1, int x2, int y2)
{
    long drawn = 0, all = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
            const unsigned char *p = &rgb[(static_cast<size_t>(y) * new_w + x) * 3];
            drawn += (p[0] | p[1] | p[2]) != 0;
            ++all;
        }
    return all ? static_cast<float>(drawn) / static_cast<float>(all) : 0.0f;
}

// The share of those pixels in the window's plain colour, that of its room to spare.
float plain_share(const std::vector<unsigned char> &rgb, int x1, int y1, int x2, int y2)
{
    long plain = 0, all = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
            const unsigned char *p = &rgb[(static_cast<size_t>(y) * new_w + x) * 3];
            int d = 0;
            for (int c = 0; c < 3; ++c) d += std::abs(p[c] - static_cast<int>(col_rgb[36][c] * 255.0f + 0.5f));
            plain += d <= 6;
            ++all;
        }
    return all ? static_cast<float>(plain) / static_cast<float>(all) : 0.0f;
}

}  // namespace

TEST(ResizedWindow, ThePictureFillsTheWindowAndThePointerMapsToWhatIsDrawn)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    kvtest::temp_dir dir;
    kvtest::lay_out_install(dir.path(), false);
    fs::create_directories(dir.path() / "Airfoils");
    fs::create_directories(dir.path() / "Aircraft");
    alert_test_hook = [](int type, const char *const lines[4]) {
        if (type == ALERT_FATAL) ADD_FAILURE() << lines[0];
    };
    state = run_state{};
    program_hooks_struct hooks = wingsmith_hooks();
    hooks.frame_after_menu_slide = before_messages;
    hooks.APPLICATION_update = update_and_look;
    PLAT_override_exe_folder(dir.str().c_str());
    PLAT_step_clock(1);  // frames come one after another, without the wall's waits
    static int instance;
    VEZEZU_main(APP_WINGSMITH, &instance, nullptr, 1, hooks, wingsmith_setup);
    PLAT_step_clock(0);
    PLAT_override_exe_folder(nullptr);
    alert_test_hook = nullptr;
    program_hooks = program_hooks_struct{};

    ASSERT_TRUE(state.shot) << "the window never took its new size";
    const std::string out = std::string(KESTOVAR_INSTALL_DIR) + "/../wingsmith_resized.png";
    EXPECT_EQ(PLAT_png_write_rgb(out.c_str(), state.rgb.data(), new_w, new_h), 1);
    // The whole window is drawn: the band above the old 768 rows and the columns right of the
    // old 1024 as well as the old corner.
    EXPECT_GT(drawn_share(state.rgb, 0, 800, new_w - 1, new_h - 1), 0.98f);
    EXPECT_GT(drawn_share(state.rgb, 1030, 0, new_w - 1, 767), 0.98f);
    EXPECT_GT(drawn_share(state.rgb, 0, 0, 1023, 767), 0.98f);
    // Under the menu bar (its 18 layout rows at the top) stands the editor's picture, as at
    // 1024 x 768: the room to spare lies below it. (It lay between the bar and the picture, an
    // empty band over the bare top of the editor's frame.)
    EXPECT_LT(plain_share(state.rgb, 0, new_h - 60, new_w - 1, new_h - 25), 0.3f);
    EXPECT_GT(plain_share(state.rgb, 0, 0, new_w - 1, 60), 0.9f);
    // The pointer at a pixel maps to the layout point that is drawn at that pixel.
    ASSERT_EQ(state.points.size(), 15u);
    for (const auto &m : state.points) {
        SCOPED_TRACE(std::to_string(m.px) + ", " + std::to_string(m.py));
        EXPECT_NEAR(m.wx, m.px, 1.0f);
        EXPECT_NEAR(m.wy, new_h - m.py, 1.0f);
    }
}

}  // namespace wingsmith_resized_window_test
