// Runs one of the tools in a temporary installation on the platform's scripted backend: the
// start-up as WinMain does it, then frames one at a time with a scripted mouse and keys.
// Alerts are recorded (fatal ones throw), the questions go to the program's harness, and a
// file chooser a command opens is driven a step a frame. Each program's harness says how its
// installation is laid out, how it starts and how it answers.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "HL_MENUS.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "PLAT.H"
#include "frame_script.H"
#include "io_temp_dir.H"
#include "kv_install.H"
#include "HL_BTN.H"
#include "HL_GRAPH.H"

namespace kvtest {

// The termination signals a program's frame loop hears (a kill, a closed terminal, Ctrl+C),
// and their names for a table of tests.
inline const int ending_signals[] = {SIGTERM, SIGHUP, SIGINT};
inline std::string ending_signal_name(const ::testing::TestParamInfo<int> &info)
{
    return info.param == SIGTERM ? "term" : info.param == SIGHUP ? "hup" : "int";
}

// What a program's WinMain does before its first frame.
struct tool_program {
    program_hooks_struct (*hooks)();
    int app;
    void (*setup)();
};

class tool_harness : public ::testing::Test {
protected:
    explicit tool_harness(tool_program program) : program_(program) {}

    void SetUp() override
    {
        PLAT_use_scripted_backend();
        lay_out();
        prepare_install();
        PLAT_override_exe_folder(dir.str().c_str());
        question_test_hook = [this](const char *line, int three) {
            questions.push_back(line);
            threes.push_back(three);
            return answer_question(three);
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
        clear_program();
        PLAT_override_exe_folder(nullptr);
        PLAT_use_system_backend();
        app_id = APP_VANTREL;
    }
    // The installation the program needs, and what a test adds to it before the start.
    virtual void lay_out() = 0;
    virtual void prepare_install() {}
    // The answer to a save question (`three`: it offers Cancel too).
    virtual int answer_question(int three) = 0;
    // The program's own hooks and records, set back for the next test.
    virtual void clear_program() {}

    // The start-up of WinMain, then the first paint and one frame.
    void start()
    {
        program_hooks = program_.hooks();
        app_id = program_.app;
        gdone = 0;
        VEZEZU_init();
        program_.setup();
        PLAT_show_window(wnd.wind, 1);
        frame();
    }
    // The program ends and starts again in the same installation.
    void restart()
    {
        VEZEZU_finishup();
        start();
    }
    // The program is ended from outside by the signal: its frame loop takes it in the next
    // frame, and the program finishes.
    static void end_by_signal(int signal)
    {
        std::raise(signal);
        frame();
        ASSERT_EQ(gdone, 1);
        VEZEZU_finishup();
    }

    // A start whose offer of an edit kept at an end from outside meets a termination signal
    // before any answer: the program ends there and finishes.
    void start_ended_while_offering()
    {
        const auto answer = question_test_hook;
        question_test_hook = [&](const char *line, int three) {
            if (three != 0) return answer(line, three);
            questions.push_back(line);
            std::raise(SIGTERM);
            return 0;
        };
        start();
        question_test_hook = answer;
        ASSERT_EQ(gdone, 1);
        VEZEZU_finishup();
    }

    // One frame, 20 ms after the previous one.
    static void frame() { scripted_frame(); }
    static void frames(int n)
    {
        for (int i = 0; i < n; ++i) frame();
    }
    static void post_move(float x, float y) { post_mouse_move(x, y); }
    static void click(float x, float y) { scripted_click(x, y); }
    // Press at (x, y), hold for `hold` frames while moving to (x2, y2), release.
    static void drag(float x, float y, float x2, float y2, int hold = 40)
    {
        post_move(x, y);
        PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONDOWN, 0, 0);
        frame();
        for (int k = 1; k <= hold; ++k) {
            post_move(x + (x2 - x) * k / hold, y + (y2 - y) * k / hold);
            frame();
        }
        PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONUP, 0, 0);
        frame();
    }
    // A key goes down and up with Shift and Ctrl as given, handled in the next frame.
    static void key(int vk, bool shift = false, bool ctrl = false)
    {
        PLAT_script_set_key(PLAT_VK_SHIFT, shift ? 1 : 0);
        PLAT_script_set_key(PLAT_VK_CONTROL, ctrl ? 1 : 0);
        PLAT_post_message(wnd.wind, PLAT_MSG_KEYDOWN, vk, 0);
        PLAT_post_message(wnd.wind, PLAT_MSG_KEYUP, vk, 0);
        frame();
        PLAT_script_set_key(PLAT_VK_SHIFT, 0);
        PLAT_script_set_key(PLAT_VK_CONTROL, 0);
    }

    // Runs a command as the menus do, in a frame of its own; while a file chooser it opens is
    // up, each of its frames runs the next step.
    void menu(int code, std::vector<std::function<void()>> browser_steps = {})
    {
        frame();
        with_chooser(std::move(browser_steps), [code] { APPLICATION_handlemenu(code); });
    }
    // Runs `action`; while a file chooser it opens is up, each of its frames runs the next step.
    void with_chooser(std::vector<std::function<void()>> browser_steps, const std::function<void()> &action)
    {
        std::size_t k = 0;
        int idle = 0;
        browser_step() = [&] {
            if (wnd.top_win != WIN_FILE_OPEN && wnd.top_win != WIN_FILE_SAVE) return;
            if (k < browser_steps.size()) {
                browser_steps[k++]();
            } else if (++idle > 20) {
                ADD_FAILURE() << "the file chooser is still up";
                gdone = 1;
            }
        };
        program_hooks.frame_after_menu_slide = [] {
            if (browser_step()) browser_step()();
        };
        action();
        program_hooks.frame_after_menu_slide = nullptr;
        browser_step() = nullptr;
        browser_steps_done = k;
    }
    static std::function<void()> &browser_step()
    {
        static std::function<void()> step;
        return step;
    }
    // Chooser steps: a name typed, then Return; Return on the selected (middle) entry.
    static std::vector<std::function<void()>> type_name(const std::string &name)
    {
        return {[name] { C_to_C(name.c_str(), g_cs_input); }, [] { return_hit = 1; }};
    }
    static std::vector<std::function<void()>> press_return() { return {[] { return_hit = 1; }}; }

    // A file or folder of the installation on disk.
    std::string disk(const std::string &rel) const { return (dir.path() / rel).string(); }

    temp_dir dir;
    alert_recorder recorder;
    std::vector<alert_recorder::entry> &alerts = recorder.seen;
    std::vector<std::string> questions;
    std::vector<int> threes;
    std::deque<int> answers;
    std::size_t browser_steps_done = 0;

private:
    tool_program program_;
};

}  // namespace kvtest
