// Runs Hullwright in a temporary installation (see tool_harness.H); the save questions are
// answered from a list the test fills.
#pragma once

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ACF_BUILD.H"
#include "HL_BITMAP.H"
#include "HL_DRPLANE.H"
#include "HL_MATH_FUN.H"
#include "IO_ACF.H"
#include "IO_WPN.H"
#include "PLN_MAIN.H"
#include "PLN_WINDOWS.H"
#include "tool_harness.H"
#include "HL_GRAPH.H"
#include "HL_WINDOWS.H"
#include "IO_UTILS.H"

namespace hullwright_test {

namespace fs = std::filesystem;

class Editor : public kvtest::tool_harness {
protected:
    Editor() : tool_harness({hullwright_hooks, APP_HULLWRIGHT, hullwright_setup}) {}

    void lay_out() override
    {
        // The default airliner and the airfoils; the editor reads no navigation data, sounds or
        // scenery.
        kvtest::lay_out_install(dir.path(), false, true,
                                {"Earth nav data", "Mars nav data", "sounds", "AutoGen textures", "AutoGen objects",
                                 "bitmaps/terrain", "bitmaps/world", "bitmaps/runways"});
        fs::create_directories(dir.path() / "Aircraft");
        fs::create_directories(dir.path() / "Airfoils");
    }
    int answer_question(int three) override
    {
        // A question of two answers: the offer of an edit kept at an end from outside, or Re-save
        // all's OK and Cancel.
        if (three == 0) return open_kept_edit;
        EXPECT_EQ(three, 1);
        if (answers.empty()) return 3;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    void clear_program() override
    {
        tex_sizes = tex_sizes_struct{};
        acf_ins_size_hook = nullptr;
        wpn_mod_flag = nullptr;
        acf_draw_links = acf_draw_links_struct{};
    }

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

    // An aircraft the build ships (its path below build/Kestovar) copied to rel below the
    // installation.
    void copy_aircraft(const std::string &shipped, const std::string &rel)
    {
        fs::create_directories(fs::path(disk(rel)).parent_path());
        fs::copy_file(fs::path(KESTOVAR_INSTALL_DIR) / shipped, disk(rel), fs::copy_options::overwrite_existing);
    }

    int open_kept_edit = 1;  // 1 opens an edit kept at an end from outside (or re-saves all), 2 leaves it (or cancels)
};

}  // namespace hullwright_test
