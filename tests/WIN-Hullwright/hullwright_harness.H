// Runs Hullwright in a temporary installation on the platform's scripted backend: the
// start-up as WinMain does it, then frames one at a time with a scripted mouse and keys.
// Alerts are recorded (fatal ones throw), the save questions are answered from a list the
// test fills, and the file chooser is driven a step a frame.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ACF_BUILD.H"
#include "HL_BITMAP.H"
#include "HL_DRPLANE.H"
#include "HL_MATH_FUN.H"
#include "HL_MENUS.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "IO_ACF.H"
#include "IO_WPN.H"
#include "PLAT.H"
#include "PLN_MAIN.H"
#include "PLN_WINDOWS.H"
#include "frame_script.H"
#include "io_temp_dir.H"
#include "kv_install.H"
#include "HL_GRAPH.H"
#include "IO_UTILS.H"
#include "HL_BTN.H"

namespace hullwright_test {

namespace fs = std::filesystem;

class Editor : public ::testing::Test {
protected:
    void SetUp() override
    {
        PLAT_use_scripted_backend();
        kvtest::lay_out_install(dir.path(), false, true);  // the default airliner and the airfoils
        fs::create_directories(dir.path() / "Aircraft");
        fs::create_directories(dir.path() / "Airfoils");
        prepare_install();
        PLAT_override_exe_folder(dir.str().c_str());
        question_test_hook = [this](const char *line, int three) {
            questions.push_back(line);
            EXPECT_EQ(three, 1);
            if (answers.empty()) return 3;
            const int a = answers.front();
            answers.pop_front();
            return a;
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
        tex_sizes = tex_sizes_struct{};
        acf_ins_size_hook = nullptr;
        wpn_mod_flag = nullptr;
        acf_draw_links = acf_draw_links_struct{};
        PLAT_override_exe_folder(nullptr);
        PLAT_use_system_backend();
        app_id = APP_VANTREL;
    }
    // Files the installation needs before the program starts.
    virtual void prepare_install() {}

    // The start-up of WinMain, then the first paint and one frame.
    void start()
    {
        program_hooks = hullwright_hooks();
        app_id = APP_HULLWRIGHT;
        gdone = 0;
        VEZEZU_init();
        hullwright_setup();
        PLAT_show_window(wnd.wind, 1);
        frame();
    }
    // The program ends and starts again in the same installation.
    void restart()
    {
        VEZEZU_finishup();
        start();
    }

    // One frame, 20 ms after the previous one.
    static void frame() { kvtest::scripted_frame(); }
    static void frames(int n)
    {
        for (int i = 0; i < n; ++i) frame();
    }
    static void post_move(float x, float y) { kvtest::post_mouse_move(x, y); }
    static void click(float x, float y) { kvtest::scripted_click(x, y); }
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
    // Chooser steps: a name typed, then Return; Return on the middle entry; the folder
    // of the installation chosen by its path.
    static std::vector<std::function<void()>> type_name(const std::string &name)
    {
        return {[name] { C_to_C(name.c_str(), g_cs_input); }, [] { return_hit = 1; }};
    }
    static std::vector<std::function<void()>> press_return() { return {[] { return_hit = 1; }}; }
    // Two chooser steps: a click on its Cancel button.
    static std::vector<std::function<void()>> cancel()
    {
        return {[] {
                    post_move(45, 28);
                    PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONDOWN, 0, 0);
                },
                [] { PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONUP, 0, 0); }};
    }
    // The chooser goes to `folder` (the program's form, ending with ':'), then Return on its
    // only entry.
    static std::vector<std::function<void()>> pick_in(const std::string &folder)
    {
        return {[folder] { C_to_C(folder.c_str(), wrk_path); }, [] { return_hit = 1; }};
    }

    // A folder or file of the installation as the program's paths hold it (':' inside) and
    // on disk.
    std::string installed(const std::string &rel) const
    {
        std::string r = rel;
        for (char &c : r)
            if (c == '/') c = ':';
        return std::string(app_path) + r;
    }
    std::string disk(const std::string &rel) const { return (dir.path() / rel).string(); }

    // An aircraft the build ships (its path below build/Kestovar) copied to rel below the
    // installation.
    void copy_aircraft(const std::string &shipped, const std::string &rel)
    {
        fs::create_directories(fs::path(disk(rel)).parent_path());
        fs::copy_file(fs::path(KESTOVAR_INSTALL_DIR) / shipped, disk(rel), fs::copy_options::overwrite_existing);
    }

    kvtest::temp_dir dir;
    alert_recorder recorder;
    std::vector<alert_recorder::entry> &alerts = recorder.seen;
    std::vector<std::string> questions;
    std::deque<int> answers;
    std::size_t browser_steps_done = 0;
};

}  // namespace hullwright_test
