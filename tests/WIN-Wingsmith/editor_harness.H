// Runs Wingsmith in a temporary installation on the platform's scripted backend: the
// start-up as WinMain does it, then frames one at a time with a scripted mouse. Alerts
// are recorded (fatal ones throw) and the unsaved-changes question is answered by the test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "AFL_MAIN.H"
#include "HL_MATH_FUN.H"
#include "HL_MENUS.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "IO_AFL.H"
#include "PLAT.H"
#include "frame_script.H"
#include "io_temp_dir.H"
#include "kv_install.H"
#include "HL_GRAPH.H"
#include "IO_UTILS.H"
#include "HL_BTN.H"

namespace wingsmith_test {

namespace fs = std::filesystem;

class Editor : public ::testing::Test {
protected:
    void SetUp() override
    {
        PLAT_use_scripted_backend();
        kvtest::lay_out_install(dir.path(), false);
        fs::create_directories(dir.path() / "Airfoils");
        fs::create_directories(dir.path() / "Aircraft");
        prepare_install();
        PLAT_override_exe_folder(dir.str().c_str());
        question_test_hook = [this](const char *line, int three) {
            questions.push_back(line);
            EXPECT_EQ(three, 1);
            return answer;
        };
        start();
    }
    void TearDown() override
    {
        VEZEZU_finishup();
        alert_test_hook = nullptr;
        question_test_hook = nullptr;
        program_hooks = program_hooks_struct{};
        browser_step() = nullptr;
        PLAT_override_exe_folder(nullptr);
        PLAT_use_system_backend();
        app_id = APP_VANTREL;
    }
    // Files the installation needs before the program starts.
    virtual void prepare_install() {}

    // The start-up of WinMain, then the first paint and one frame.
    void start()
    {
        program_hooks = wingsmith_hooks();
        app_id = APP_WINGSMITH;
        VEZEZU_init();
        wingsmith_setup();
        PLAT_show_window(wnd.wind, 1);
        frame();
    }
    // The program ends and starts again in the same installation.
    void restart()
    {
        VEZEZU_finishup();
        gdone = 0;
        start();
    }

    // One frame, 20 ms after the previous one.
    static void frame() { kvtest::scripted_frame(); }
    static void post_move(float x, float y) { kvtest::post_mouse_move(x, y); }
    static void click(float x, float y) { kvtest::scripted_click(x, y); }
    // Steps digit `digit` of the parameter field at grid cell (i, j) of `digits` digits up
    // (or down) `times` times.
    static void step_field(float i, float j, int digits, int digit, int times, bool up = true)
    {
        const float x = 75.0f * (i + 1.0f) - 10.0f * digits + 10.0f * digit + 5.0f;
        const float y = 25.0f + 50.0f * j + (up ? 6.0f : -6.0f);
        for (int n = 0; n < times; ++n) click(x, y);
    }

    // Runs a menu command as the menu system does, in a frame of its own; while the file
    // browser it opens is up, each frame runs the next step.
    void menu(int code, std::vector<std::function<void()>> browser_steps = {})
    {
        frame();
        std::size_t k = 0;
        int idle = 0;
        browser_step() = [&] {
            if (wnd.top_win != 998 && wnd.top_win != 999) return;
            if (k < browser_steps.size()) {
                browser_steps[k++]();
            } else if (++idle > 20) {
                ADD_FAILURE() << "the file browser is still up";
                gdone = 1;
            }
        };
        program_hooks.frame_after_menu_slide = [] {
            if (browser_step()) browser_step()();
        };
        APPLICATION_handlemenu(code);
        program_hooks.frame_after_menu_slide = nullptr;
        browser_step() = nullptr;
        browser_steps_done = k;
    }
    static std::function<void()> &browser_step()
    {
        static std::function<void()> step;
        return step;
    }
    // A browser step: the name typed, then Return.
    static std::vector<std::function<void()>> type_name(const std::string &name)
    {
        return {[name] { C_to_C(name.c_str(), g_cs_input); }, [] { return_hit = 1; }};
    }
    // A browser step: Return on the selected (middle) entry of the listing.
    static std::vector<std::function<void()>> press_return() { return {[] { return_hit = 1; }}; }

    // The folder of the installation (':' inside), as the program's paths hold it.
    std::string folder(const std::string &rel) const { return std::string(app_path) + rel; }
    std::string disk(const std::string &rel) const { return (dir.path() / rel).string(); }

    static airfoil_struct &foil() { return pln[0].afl[0]; }

    kvtest::temp_dir dir;
    alert_recorder recorder;
    std::vector<alert_recorder::entry> &alerts = recorder.seen;
    std::vector<std::string> questions;
    int answer = 3;
    std::size_t browser_steps_done = 0;
};

// The text of a version-363 file: parameters only, the tables are generated when read.
inline std::string afl_363(float clB)
{
    return "I\n363 version\n1234 device type code\nfoil 0.12 3.0 -16 17 " + std::to_string(clB) +
           " 0.1 1.4 1.5 0.1 0.8 1.4 0.2 0.006 0.012 2.3 -10 16 0.05 -0.05 -0.03 -0.08 0 0 2 0\n";
}

}  // namespace wingsmith_test
