// Runs Wingsmith in a temporary installation (see tool_harness.H); the unsaved-changes
// question is answered by the test.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "AFL_MAIN.H"
#include "HL_MATH_FUN.H"
#include "IO_AFL.H"
#include "tool_harness.H"
#include "IO_UTILS.H"

namespace wingsmith_test {

namespace fs = std::filesystem;

class Editor : public kvtest::tool_harness {
protected:
    Editor() : tool_harness({wingsmith_hooks, APP_WINGSMITH, wingsmith_setup}) {}

    void lay_out() override
    {
        kvtest::lay_out_install(dir.path(), false);
        fs::create_directories(dir.path() / "Airfoils");
        fs::create_directories(dir.path() / "Aircraft");
    }
    int answer_question(int three) override
    {
        // A question of two answers: the offer of an edit kept at an end from outside, or Re-save
        // all's OK and Cancel.
        if (three == 0) return open_kept_edit;
        EXPECT_EQ(three, 1);
        return answer;
    }

    // Steps digit `digit` of the parameter field at grid cell (i, j) of `digits` digits up
    // (or down) `times` times.
    static void step_field(float i, float j, int digits, int digit, int times, bool up = true)
    {
        const float x = 75.0f * (i + 1.0f) - 10.0f * digits + 10.0f * digit + 5.0f;
        const float y = 25.0f + 50.0f * j + (up ? 6.0f : -6.0f);
        for (int n = 0; n < times; ++n) click(x, y);
    }

    // The folder of the installation (':' inside), as the program's paths hold it.
    std::string folder(const std::string &rel) const { return std::string(app_path) + rel; }

    static airfoil_struct &foil() { return pln[0].afl[0]; }

    // The user's own airfoil: a new one, its stall lift stepped once (1.6 to 1.7), saved as
    // Mine/<name>.afl, the browser left in Mine.
    void save_own_foil(const char *name)
    {
        fs::create_directories(dir.path() / "Mine");
        C_to_C(folder("Mine:").c_str(), wrk_path);
        APPLICATION_handlemenu(AFL_CMD_NEW);
        step_field(0, 8.5f, 5, 1, 1);
        menu(AFL_CMD_SAVE_AS, type_name(name));
        ASSERT_EQ(set.airfoil_mod, 0);
    }

    int answer = 3;
    int open_kept_edit = 1;  // 1 opens a kept edit (or re-saves all), 2 leaves it (or cancels)
};

// The text of a version-363 file: parameters only, the tables are generated when read.
inline std::string afl_363(float clB)
{
    return "I\n363 version\n1234 device type code\nfoil 0.12 3.0 -16 17 " + std::to_string(clB) +
           " 0.1 1.4 1.5 0.1 0.8 1.4 0.2 0.006 0.012 2.3 -10 16 0.05 -0.05 -0.03 -0.08 0 0 2 0\n";
}

}  // namespace wingsmith_test
