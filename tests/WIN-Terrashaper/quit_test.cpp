// Quitting the scenery editor: File > Quit, Ctrl+Q and closing the window end the program,
// asking first about each kind of unsaved data.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "HL_MENUS.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "IO_PRF.H"
#include "WRL_MAIN.H"

namespace {

int prefs_writes = 0;

class TerrashaperQuit : public ::testing::Test {
protected:
    std::vector<std::string> asked;
    std::deque<int> answers;
    program_hooks_struct kept{};

    void SetUp() override
    {
        kept = program_hooks;
        program_hooks = terrashaper_hooks();
        program_hooks.handle_prefs = [](int kind, int use, char *) {
            if (kind == 0 && use == PRF_WRITE) ++prefs_writes;
            return 1;
        };
        prefs_writes = 0;
        gdone = 0;
        set = set_struct{};
        question_test_hook = [this](const char *line, int three) {
            asked.push_back(line);
            EXPECT_EQ(three, 1);
            if (answers.empty()) return 3;
            const int a = answers.front();
            answers.pop_front();
            return a;
        };
    }
    void TearDown() override
    {
        question_test_hook = nullptr;
        program_hooks = kept;
        gdone = 0;
    }
};

// Every way of asking to quit, with nothing unsaved: no question, the preferences written, the
// frame loop ends.
TEST_F(TerrashaperQuit, EveryWayToQuitEndsTheProgram)
{
    const struct {
        const char *how;
        void (*ask)();
    } ways[] = {
        {"File > Quit", [] { APPLICATION_handlemenu(WRL_CMD_QUIT); }},
        {"Ctrl+q", [] { APPLICATION_handlekey(KIND_CTRL, 'q'); }},
        {"Ctrl+Shift+Q", [] { APPLICATION_handlekey(KIND_CTRL, 'Q'); }},
        {"closing the window", [] { EXPECT_EQ(program_hooks.close_window(), 1); }},
    };
    for (const auto &w : ways) {
        gdone = 0;
        prefs_writes = 0;
        w.ask();
        EXPECT_EQ(gdone, 1) << w.how;
        EXPECT_EQ(prefs_writes, 1) << w.how;
    }
    EXPECT_TRUE(asked.empty());
    // A plain q is no command.
    gdone = 0;
    APPLICATION_handlekey(KIND_CHAR, 'q');
    EXPECT_EQ(gdone, 0);
}

// Unsaved data is asked about kind by kind; "don't save" lets each go, a cancel keeps the
// program open with its work marked and asks nothing more.
TEST_F(TerrashaperQuit, UnsavedDataIsAskedAboutInTurn)
{
    const struct {
        int env, apt, nav;
        std::deque<int> answers;
        std::vector<std::string> asked;
        int quits;
    } cases[] = {
        {1, 0, 0, {2}, {"Terrain file"}, 1},
        {0, 1, 1, {2, 2}, {"Airport file", "Navaid file"}, 1},
        {1, 1, 1, {2, 2, 2}, {"Terrain file", "Airport file", "Navaid file"}, 1},
        {1, 1, 1, {2, 3}, {"Terrain file", "Airport file"}, 0},
        {0, 0, 1, {3}, {"Navaid file"}, 0},
    };
    for (const auto &c : cases) {
        set.env_dirty = c.env, set.apt_dirty = c.apt, set.nav_dirty = c.nav;
        answers = c.answers;
        asked.clear();
        gdone = 0;
        prefs_writes = 0;
        APPLICATION_handlemenu(WRL_CMD_QUIT);
        EXPECT_EQ(asked, c.asked) << c.env << c.apt << c.nav;
        EXPECT_EQ(gdone, c.quits) << c.env << c.apt << c.nav;
        EXPECT_EQ(prefs_writes, c.quits) << c.env << c.apt << c.nav;
        // A cancel keeps the work marked; a quit that goes on leaves nothing marked, so the
        // preferences it writes say no edit waits in a recovery file.
        EXPECT_EQ(set.env_dirty, c.quits ? 0 : c.env);
        EXPECT_EQ(set.nav_dirty, c.quits ? 0 : c.nav);
    }
}

}  // namespace
