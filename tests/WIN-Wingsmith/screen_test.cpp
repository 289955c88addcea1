// Wingsmith's screen on a real display: the whole program started in an installation,
// an airfoil loaded, the read-out line placed, and the picture kept beside the build.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include "AFL_MAIN.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "IO_AFL.H"
#include "PLAT.H"
#include "kv_install.H"

namespace {

namespace fs = std::filesystem;

void post_move(float x, float y)
{
    const int px = (int)((x + mnw.win_x + mnw.xoff) * mnw.xy_scale + 0.5f);
    const int py = (int)(mnw.y_res_now - (y + mnw.win_y) * mnw.xy_scale + 0.5f);
    PLAT_post_message(mnw.wind, PLAT_MSG_MOUSEMOVE, 0, PLAT_mouse_lparam(px, py));
}

}  // namespace

TEST(WingsmithScreen, DrawsTheCurvesOfTheLoadedAirfoil)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    kvtest::temp_dir dir;
    kvtest::lay_out_install(dir.path(), false);
    fs::copy(fs::path(KESTOVAR_INSTALL_DIR) / "Airfoils", dir.path() / "Airfoils", fs::copy_options::recursive);
    PLAT_override_exe_folder(dir.str().c_str());
    std::vector<int> alerts;
    alert_test_hook = [&](int type, const char *const[4]) {
        alerts.push_back(type);
        if (type == ALERT_FATAL) throw fatal_alert{type};
    };
    program_hooks = wingsmith_hooks();
    app_id = APP_WINGSMITH;
    VEZEZU_init();
    wingsmith_setup();

    C_to_C("NACA 2412 (popular).afl", set.C_file);
    C_plus_C(afl_path, set.C_file, set.C_path);
    ASSERT_EQ(IO_afl(0, 0, 0, 0, 0, set.C_path), 1);
    PLAT_show_window(mnw.wind, 1);  // the first paint: frames run in full from now on
    for (int i = 0; i < 10; ++i) VEZEZU_event_proc();
    ASSERT_EQ(have_done_first_update, 1);
    // The read-out at 8 degrees.
    post_move(screen_x1 + (8.0f + 20.0f) / 40.0f * (screen_x2 - screen_x1), 500.0f);
    VEZEZU_event_proc();
    EXPECT_EQ(row_at_x(scan_x), 440);

    // One more frame, read before it is presented.
    static std::vector<unsigned char> shot;
    shot.assign(1024 * 768 * 3, 0);
    program_hooks.frame_draw = [] {
        OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);  // the 2-D projection of the main window
        OGL_plot_background();
        APPLICATION_update();
        glFinish();
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, shot.data());
    };
    VEZEZU_event_proc();
    // The lift curve's green is on the screen.
    int green = 0;
    for (size_t i = 0; i < shot.size(); i += 3)
        if (shot[i] < 80 && shot[i + 1] > 200 && shot[i + 2] < 80) ++green;
    EXPECT_GT(green, 300);
    const std::string out = std::string(KESTOVAR_INSTALL_DIR) + "/../wingsmith_preview.png";
    EXPECT_EQ(PLAT_png_write_rgb(out.c_str(), shot.data(), 1024, 768), 1);

    VEZEZU_finishup();
    alert_test_hook = nullptr;
    program_hooks = program_hooks_struct{};
    PLAT_override_exe_folder(nullptr);
    EXPECT_TRUE(alerts.empty());
}
