// Runs one of the tools in a temporary installation on the platform's scripted backend: the
// start-up as WinMain does it, then frames one at a time with a scripted mouse and keys.
// Alerts are recorded (fatal ones throw), the questions go to the program's harness, and a
// file chooser a command opens is driven a step a frame. Each program's harness says how its
// installation is laid out, how it starts and how it answers.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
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

// The answers to the question a Save As onto a file that is there asks, and whether the file is
// then written: the cases of each tool's table.
struct replace_answer {
    const char *what;
    int answer;
    bool replaced;
};
inline const replace_answer replace_answers[] = {{"cancelled", 2, false}, {"replaced", 1, true}};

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
    // Runs `action`; while a file chooser (or an alert or question) it opens is up, each of its
    // frames runs the next step.
    void with_chooser(std::vector<std::function<void()>> browser_steps, const std::function<void()> &action)
    {
        std::size_t k = 0;
        int idle = 0;
        browser_step() = [&] {
            if (wnd.top_win < WIN_ALERT || wnd.top_win > WIN_FILE_SAVE) return;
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

    // The text of the item that sends `code` in the program's menus ("" when none does).
    static std::string menu_item_text(int code)
    {
        for (int m = 0; m < MENU_COUNT; ++m)
            for (int i = 0; i < MENU_ITEMS; ++i)
                if (mnu.item_name[m][i][0] && mnu.item_code[m][i] == code) return mnu.item_name[m][i];
        return "";
    }
    // Posts the key that the item of `code` shows beside it ("Pan up   [Up]", "Quit   [Ctrl+Q]"),
    // Shift and Ctrl held as it says; false when the item shows no key this knows.
    static bool post_menu_key(int code)
    {
        const std::string text = menu_item_text(code);
        const std::size_t open = text.rfind('['), close = text.rfind(']');
        if (open == std::string::npos || close == std::string::npos || close < open) return false;
        std::string key = text.substr(open + 1, close - open - 1);
        bool shift = false, ctrl = false;
        for (bool more = true; more;) {
            more = false;
            for (const char *mod : {"Shift+", "Ctrl+"})
                if (key.rfind(mod, 0) == 0 && key.size() > std::strlen(mod)) {
                    (mod[0] == 'S' ? shift : ctrl) = true;
                    key.erase(0, std::strlen(mod));
                    more = true;
                }
        }
        static const struct {
            const char *name;
            int vk;
        } named[] = {{"Up", PLAT_VK_UP},       {"Down", PLAT_VK_DOWN},   {"Left", PLAT_VK_LEFT},
                     {"Right", PLAT_VK_RIGHT}, {"Space", PLAT_VK_SPACE}};
        int vk = key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z' ? key[0] : 0;
        for (const auto &n : named)
            if (key == n.name) vk = n.vk;
        if (!vk) return false;
        PLAT_script_set_key(PLAT_VK_SHIFT, shift ? 1 : 0);
        PLAT_script_set_key(PLAT_VK_CONTROL, ctrl ? 1 : 0);
        PLAT_post_message(wnd.wind, PLAT_MSG_KEYDOWN, vk, 0);
        PLAT_post_message(wnd.wind, PLAT_MSG_KEYUP, vk, 0);
        return true;
    }
    // The same, handled in the next frame.
    static bool press_menu_key(int code)
    {
        const bool shown = post_menu_key(code);
        frame();
        PLAT_script_set_key(PLAT_VK_SHIFT, 0);
        PLAT_script_set_key(PLAT_VK_CONTROL, 0);
        return shown;
    }

    // Ctrl+Q pressed and let go as a user does it, the keys coming up while the question it asks
    // is up, then the question's answer `button` (1, 2 or 3) clicked in the window the program
    // draws (the harness's answers stand aside meanwhile).
    void ctrl_q_answered(int button)
    {
        const auto keep = question_test_hook;
        question_test_hook = nullptr;
        PLAT_script_set_key(PLAT_VK_CONTROL, 1);
        PLAT_post_message(wnd.wind, PLAT_MSG_KEYDOWN, PLAT_VK_CONTROL, 0);
        PLAT_post_message(wnd.wind, PLAT_MSG_KEYDOWN, 'Q', 0);
        bool asked = false;
        const float x = button == 3 ? -80.0f : 80.0f, y = button == 1 ? 60.0f : 25.0f;
        with_chooser({[&asked] {
                          asked = wnd.top_win == WIN_QUESTION;
                          PLAT_post_message(wnd.wind, PLAT_MSG_KEYUP, 'Q', 0);
                          PLAT_post_message(wnd.wind, PLAT_MSG_KEYUP, PLAT_VK_CONTROL, 0);
                          PLAT_script_set_key(PLAT_VK_CONTROL, 0);
                      },
                      [x, y] {
                          post_move(x < 0.0f ? wnd.win_dx + x : x, y);
                          PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONDOWN, 0, 0);
                      },
                      [] { PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONUP, 0, 0); }},
                     [] { frame(); });
        question_test_hook = keep;
        EXPECT_TRUE(asked) << "Ctrl+Q asked nothing";
    }
    // Ctrl+Q with unsaved work (`unsaved` raised), its keys let go while the question is up,
    // then Cancel: the program keeps its work and rests again (its frames kept coming until
    // Ctrl was pressed once more).
    void expect_rest_after_ctrl_q_and_cancel(int &unsaved)
    {
        unsaved = 1;
        ctrl_q_answered(3);
        EXPECT_EQ(gdone, 0);
        EXPECT_EQ(unsaved, 1);
        EXPECT_GT(scripted_rest_seconds(), 60.0);
    }
    // The key the File menu shows beside Quit (`quit`, its code) quits.
    static void expect_menu_key_quits(int quit)
    {
        EXPECT_TRUE(press_menu_key(quit)) << "no key beside Quit";
        EXPECT_EQ(gdone, 1);
        gdone = 0;
    }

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
