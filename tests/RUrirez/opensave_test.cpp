// The in-window file browser: listings, opening, saving, walking folders, cancelling,
// driven through its own frame loop with a scripted mouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "HL_FONT_TABLE.H"
#include "HL_MATH_FUN.H"
#include "kv_install.H"
#include "stub_program.H"
#include "widget_harness.H"
#include "HL_GRAPH.H"
#include "HL_MENUS.H"
#include "HL_WINDOWS.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"
#include "HL_BTN.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rurirez_opensave_test {

using widget_test::alert_line;
using widget_test::before_messages;
using widget_test::frame_body;
using widget_test::WidgetFrame;

namespace {

namespace fs = std::filesystem;

class Browser : public WidgetFrame {
protected:
    void SetUp() override
    {
        WidgetFrame::SetUp();
        root = dir.path().string() + "/";
        C_to_C(root.c_str(), app_path);
        C_plus_C(app_path, "Aircraft:", acf_path);
        C_plus_C(app_path, "Output:logbooks:", log_path);
        C_plus_C(app_path, "Custom Scenery:", pth.custom_scene_path);
        C_to_C(app_path, wrk_path);
        C_to_C(wpn_path, kept_wpn_path);
        wpn_path[0] = 0;  // this installation has no weapons folder, whatever a program run before set up
        C_to_C("Cancel", lng.text[606]);
        for (const char *f : {"Aircraft/a.acf", "Aircraft/B.ACF", "Aircraft/c.txt", "Aircraft/.hidden",
                              "Aircraft/Jets/x.acf", "Aircraft/Jets/Fighters/f.acf"})
            kvtest::write_file(dir.path() / f, "x");
        fs::create_directories(dir.path() / "Output" / "logbooks");
    }
    void TearDown() override
    {
        C_to_C("", wrk_path);
        C_to_C(kept_wpn_path, wpn_path);
        WidgetFrame::TearDown();
    }
    char kept_wpn_path[sizeof wpn_path] = {};

    // Runs the browser; each step runs in one frame of it, before that frame's messages.
    // With the steps done the browser is given 50 more frames, then the program is closed.
    int run(int win, int ftype, std::vector<std::function<void()>> steps)
    {
        std::size_t k = 0;
        int idle = 0;
        before_messages() = [&] {
            if (wnd.top_win != WIN_FILE_OPEN && wnd.top_win != WIN_FILE_SAVE) return;
            if (k < steps.size()) steps[k++]();
            else if (++idle > 50) gdone = 1;
        };
        const int r = VEZEZU_opensave(win, ftype, name, path);
        before_messages() = nullptr;
        return r;
    }
    // Two steps: the button goes down at (x, y) and comes up.
    static void add_click(std::vector<std::function<void()>> &steps, float x, float y)
    {
        steps.push_back([x, y] {
            post_move(x, y);
            post_down();
        });
        steps.push_back([] { post_up(); });
    }
    // Clicks row `row` of the listing while row `sel` is selected: it is chosen.
    static void add_row_click(std::vector<std::function<void()>> &steps, int row, int sel)
    {
        add_click(steps, 100, 180.0f - 10.0f * (row - sel) + 2.0f);
    }
    // Double-clicks row `row` while row `sel` is selected: it is opened.
    static void add_row_double_click(std::vector<std::function<void()>> &steps, int row, int sel)
    {
        add_row_click(steps, row, sel);
        add_row_click(steps, row, sel);
    }
    // Clicks item i of the open pop-up (where it is when the step runs).
    static void add_popup_click(std::vector<std::function<void()>> &steps, int item)
    {
        steps.push_back([item] {
            const auto p = popup_item(item);
            post_move(p.first, p.second);
            post_down();
        });
        steps.push_back([] { post_up(); });
    }
    // Opens the folder pop-up and clicks its item i.
    static void add_popup_choice(std::vector<std::function<void()>> &steps, int item)
    {
        add_click(steps, 341 / 2.0f, 440);
        add_popup_click(steps, item);
    }
    // Types the text, one key a frame.
    static void add_typing(std::vector<std::function<void()>> &steps, const char *text)
    {
        for (const char *p = text; *p; ++p) steps.push_back([c = *p] { post_char(c); });
    }
    static void add_cancel(std::vector<std::function<void()>> &steps) { add_click(steps, 45, 28); }
    // The items of the folder pop-up of an aircraft browser, which is then closed.
    std::vector<std::string> popup_items()
    {
        std::vector<std::string> items;
        std::vector<std::function<void()>> steps;
        add_click(steps, 341 / 2.0f, 440);
        steps.push_back([&] {
            for (int i = 0; i < 200 && mnu.item_name[1019][i][0]; ++i) items.push_back(mnu.item_name[1019][i]);
        });
        steps.push_back([] { PLAT_post_message(wnd.wind, PLAT_MSG_CLOSE, 0, 0); });
        run(998, 4, steps);
        return items;
    }
    static std::string listing(int count)
    {
        std::string s;
        for (int i = 0; i < count; ++i) s += std::string(i ? "," : "") + g_file[i];
        return s;
    }

    kvtest::temp_dir dir;
    std::string root;
    char name[500] = "", path[500] = "";
};

// Listed in name order: capitals with small letters, an accented letter with its plain letter
// (they stood after Z, and small letters after capitals).
TEST_F(Browser, ListsFoldersAndFilesOfTheTypeInNameOrder)
{
    C_to_C((root + "Aircraft/").c_str(), wrk_path);
    ASSERT_EQ(opensave_getitems(4), 3);
    EXPECT_EQ(listing(3), "a.acf,B.ACF,Jets");
    EXPECT_EQ(g_file_type[0], 4);
    EXPECT_EQ(g_file_type[1], 4);
    EXPECT_EQ(g_file_type[2], 1);
    EXPECT_EQ(std::string(g_path[2]), root + "Aircraft/Jets/");
    EXPECT_EQ(std::string(g_path[0]), root + "Aircraft/a.acf");
    EXPECT_EQ(opensave_truncated, 0);
    for (const char *f :
         {"accents/Zulu.acf", "accents/\xC3\x89ole.acf", "accents/alpha.acf", "accents/\xC3\x85ngel.acf"})
        kvtest::write_file(dir.path() / f, "x");
    C_to_C((root + "accents/").c_str(), wrk_path);
    ASSERT_EQ(opensave_getitems(4), 4);
    EXPECT_EQ(listing(4), "alpha.acf,\xC3\x85ngel.acf,\xC3\x89ole.acf,Zulu.acf");

    // Custom terrain textures list bitmaps of either kind; extensions match in any case;
    // a folder stays a folder whatever its name ends with.
    for (const char *f : {"tex/a.bmp", "tex/b.PNG", "tex/c.Bmp", "tex/d.txt", "tex/e.acf/x"})
        kvtest::write_file(dir.path() / f, "x");
    C_to_C((root + "tex/").c_str(), wrk_path);
    ASSERT_EQ(opensave_getitems(18), 4);
    EXPECT_EQ(listing(4), "a.bmp,b.PNG,c.Bmp,e.acf");
    EXPECT_EQ(g_file_type[1], 16);
    EXPECT_EQ(g_file_type[3], 1);

    // A folder that cannot be read lists nothing.
    C_to_C((root + "missing/").c_str(), wrk_path);
    EXPECT_EQ(opensave_getitems(4), 0);
}

TEST_F(Browser, AFolderPathWithoutItsSeparatorIsFatal)
{
    C_to_C((root + "Aircraft").c_str(), wrk_path);
    EXPECT_THROW(opensave_getitems(4), fatal_alert);
    EXPECT_EQ(alert_line(0), "Working path does not appear to be a directory!");
    EXPECT_EQ(alert_line(3), "See the instrument-check in Hullwright for example.");
}

TEST_F(Browser, EachTypeStartsInItsFolder)
{
    char folder[500];
    opensave_start_folder(4, folder);
    EXPECT_STREQ(folder, acf_path);
    opensave_start_folder(8, folder);
    EXPECT_STREQ(folder, log_path);
    opensave_start_folder(18, folder);
    EXPECT_EQ(std::string(folder), root + "Custom Scenery:custom terrain textures:");
    opensave_start_folder(5, folder);
    EXPECT_EQ(std::string(folder), root + "Custom Scenery:custom objects:");
    C_to_C("/somewhere/else/", wrk_path);
    opensave_start_folder(3, folder);  // weapons have no folder of their own: where the last browser was
    EXPECT_STREQ(folder, "/somewhere/else/");
}

TEST_F(Browser, OpeningAFileReturnsItsNameAndPathAndTheWindowBefore)
{
    wnd.top_win = WIN_MAIN;
    std::vector<std::function<void()>> steps;
    add_row_double_click(steps, 0, 1);  // a.acf, with B.ACF (the middle of three) selected
    EXPECT_EQ(run(998, 4, steps), 1);
    EXPECT_STREQ(name, "a.acf");
    EXPECT_EQ(std::string(path), root + "Aircraft/a.acf");
    EXPECT_EQ(wnd.top_win, WIN_MAIN);
    EXPECT_FLOAT_EQ(wnd.win_dx, 1024.0f);
}

TEST_F(Browser, DescendingIntoAFolderAndBackUp)
{
    std::vector<std::function<void()>> steps;
    std::vector<std::string> seen;
    auto look = [&] {
        seen.push_back(std::string(wrk_path) + " [" + listing(opensave_getitems(4)) + "]");
    };
    add_row_double_click(steps, 2, 1);  // Jets
    steps.push_back(look);
    // The pop-up: the installation folder, the folders down to this one, then its sub-folders.
    add_click(steps, 341 / 2.0f, 440);
    steps.push_back([&] {
        std::string items;
        for (int i = 0; i < 200 && mnu.item_name[1019][i][0]; ++i) items += std::string(i ? "," : "") + mnu.item_name[1019][i];
        seen.push_back(items);
    });
    add_popup_click(steps, 1);  // "Aircraft"
    steps.push_back(look);
    add_popup_choice(steps, 0);  // the installation folder
    steps.push_back(look);
    add_cancel(steps);
    EXPECT_EQ(run(998, 4, steps), 0);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], root + "Aircraft/Jets/ [Fighters,x.acf]");
    EXPECT_EQ(seen[1], "Kestovar folder,Aircraft,Jets,Fighters");
    EXPECT_EQ(seen[2], root + "Aircraft/ [a.acf,B.ACF,Jets]");
    EXPECT_EQ(seen[3], root + " [Aircraft,Output]");
    EXPECT_STREQ(name, "");
    EXPECT_STREQ(path, "");
}

// A click chooses an entry, a double-click or Return opens it, and each press acts once: the
// listing of a folder just opened waits for a press of its own. (One click used to open a
// folder, so a Return or the second click of a double-click then opened what stood in the
// middle of the folder below.)
TEST_F(Browser, AClickChoosesAndADoubleClickOrReturnOpensOnce)
{
    // Aircraft lists a.acf, B.ACF (chosen at first, in the middle) and Jets; Jets holds
    // Fighters and x.acf.
    enum { A_ACF, B_ACF, JETS };
    const int x = 100;
    auto row_y = [](int row, int sel) { return 180.0f - 10.0f * (row - sel) + 2.0f; };
    struct press_case {
        const char *what;
        std::function<void(std::vector<std::function<void()>> &)> presses;
        int opened;
        const char *result;  // the file opened, or the folder shown when cancelled
    } cases[] = {
        {"a click on a folder", [&](auto &s) { add_click(s, x, row_y(JETS, B_ACF)); }, 0, "Aircraft/"},
        {"a double-click on a folder", [&](auto &s) { add_row_double_click(s, JETS, B_ACF); }, 0, "Aircraft/Jets/"},
        {"a click on a folder, then Return",
         [&](auto &s) {
             add_click(s, x, row_y(JETS, B_ACF));
             add_typing(s, "\r");
         },
         0, "Aircraft/Jets/"},
        {"a double-click on a file above the middle", [&](auto &s) { add_row_double_click(s, A_ACF, B_ACF); }, 1,
         "Aircraft/a.acf"},
        {"two clicks on a file a second apart",
         [&](auto &s) {
             add_row_click(s, A_ACF, B_ACF);
             s.push_back([] { PLAT_script_advance_time(1.0); });
             add_row_click(s, A_ACF, B_ACF);
         },
         0, "Aircraft/"},
        {"three quick clicks on a folder", [&](auto &s) {
             add_row_double_click(s, JETS, B_ACF);
             add_click(s, x, row_y(JETS, B_ACF));
         },
         0, "Aircraft/Jets/"},
        {"a double-click on a folder, then Return",
         [&](auto &s) {
             add_row_double_click(s, JETS, B_ACF);
             add_typing(s, "\r");
         },
         1, "Aircraft/Jets/x.acf"},
    };
    for (const press_case &c : cases) {
        SCOPED_TRACE(c.what);
        std::strcpy(name, "");
        std::strcpy(path, "");
        std::vector<std::function<void()>> steps;
        c.presses(steps);
        std::string shown;
        steps.push_back([&shown] { shown = wrk_path; });
        add_cancel(steps);
        EXPECT_EQ(run(998, 4, steps), c.opened);
        EXPECT_EQ(c.opened ? std::string(path) : shown, root + c.result);
    }
}

TEST_F(Browser, SavingGivesTheTypedNameItsExtension)
{
    // The name typed with the keys, or the caller's name taken with Return; the extension is in
    // the small letters the installation's files and the writer use, whatever the name had.
    // The field offers the caller's name so too.
    struct {
        const char *given, *offered, *typed;
    } cases[] = {{"", "", "Fred\r"},
                 {"Fred", "Fred", "\r"},
                 {"Bob", "Bob", "\b\b\bFred\r"},
                 {"Fred.TXT", "Fred.txt", "\r"},
                 {"Fred.Txt", "Fred.txt", "\r"},
                 {"Fred.wav", "Fred.wav", "\r"}};
    for (auto c : cases) {
        std::strcpy(name, c.given);
        std::strcpy(path, "");
        std::string offered;
        std::vector<std::function<void()>> steps{[&offered] { offered = g_cs_input; }};
        add_typing(steps, c.typed);
        EXPECT_EQ(run(999, 8, steps), 1) << c.typed;
        EXPECT_EQ(offered, c.offered);
        EXPECT_STREQ(name, "Fred.txt");
        EXPECT_EQ(std::string(path), root + "Output/logbooks/Fred.txt");
    }

    // A typed name longer than the field is kept whole.
    std::strcpy(name, "");
    std::vector<std::function<void()>> steps;
    add_typing(steps, "A name of forty characters in all ok1234\r");
    EXPECT_EQ(run(999, 8, steps), 1);
    EXPECT_STREQ(name, "A name of forty characters in all ok1234.txt");
}

TEST_F(Browser, SavedNamesStayInTheChosenFolder)
{
    struct {
        const char *name;
        int ok;
    } cases[] = {{"Fred", 1}, {"Fred.txt", 1}, {"a.b", 1}, {"", 0}, {"../Fred", 0}, {"..", 0},
                 {"sub/Fred", 0}, {"/etc/passwd", 0}, {"c:Fred", 0}, {"x..y", 0}};
    for (auto c : cases) EXPECT_EQ(opensave_name_ok(c.name), c.ok) << c.name;

    // Each typed name is refused and the window stays open with it.
    std::vector<std::function<void()>> steps;
    std::string seen;
    for (const char *bad : {"../evil", "a/b", "c:d", "..", ""}) {
        add_typing(steps, "\b\b\b\b\b\b\b");
        add_typing(steps, bad);
        add_typing(steps, "\r");
        steps.push_back([&seen] { seen += std::string(g_cs_input) + "|"; });
    }
    add_cancel(steps);
    std::strcpy(name, "start");
    EXPECT_EQ(run(999, 8, steps), 0);
    EXPECT_EQ(seen, "../evil|a/b|c:d|..||");
    EXPECT_STREQ(name, "start");
    EXPECT_STREQ(path, "");
}

TEST_F(Browser, SaveModeOpensFoldersButNotFiles)
{
    std::vector<std::function<void()>> steps;
    add_row_double_click(steps, 0, 1);  // a.acf: nothing happens
    add_row_double_click(steps, 2, 0);  // Jets, a.acf being selected now
    add_typing(steps, "\r");
    std::strcpy(name, "My plane");
    EXPECT_EQ(run(999, 4, steps), 1);
    EXPECT_STREQ(name, "My plane.acf");
    EXPECT_EQ(std::string(path), root + "Aircraft/Jets/My plane.acf");
}

TEST_F(Browser, TheReturnThatOpensTheSaveWindowIsNotItsAnswer)
{
    // The program saves on Return; the window waits for a Return of its own.
    int opened = 0, saved = -1, top_after_open = 0;
    std::strcpy(name, "Notes");
    frame_body() = [&] {
        if (return_hit && !opened++) saved = VEZEZU_opensave(WIN_FILE_SAVE, 8, name, path);
    };
    std::vector<std::function<void()>> steps;
    steps.push_back([&] { top_after_open = wnd.top_win; });
    add_typing(steps, "\b\b\b\b\bFred\r");
    std::size_t k = 0;
    before_messages() = [&] {
        if (wnd.top_win == WIN_FILE_SAVE && k < steps.size()) steps[k++]();
    };
    type("\r");
    before_messages() = nullptr;
    EXPECT_EQ(top_after_open, 999);
    EXPECT_EQ(saved, 1);
    EXPECT_STREQ(name, "Fred.txt");
}

// A letter goes to the program (which may ask for a window of its own: it opens after the
// answer), a function key no program takes closes nothing.
TEST_F(Browser, AKeyWhileTheFileWindowIsUpDoesNotCloseIt)
{
    stub_key_action = [](int, int key) {
        if (key == 'w') VEZEZU_startwind(8, "key");
    };
    wnd.top_win = WIN_MAIN;
    std::vector<std::function<void()>> steps;
    int top_after_keys = -1;
    add_typing(steps, "w");
    steps.push_back([] { post_key(PLAT_VK_F1 + 1); });
    steps.push_back([&] { top_after_keys = wnd.top_win; });
    add_cancel(steps);
    const int program_keys = stub_key_calls;
    EXPECT_EQ(run(998, 4, steps), 0);
    stub_key_action = nullptr;
    EXPECT_EQ(top_after_keys, 998);
    EXPECT_GE(stub_key_calls, program_keys + 1);
    EXPECT_EQ(wnd.top_win, 8);  // the program's window follows the answer

    // In the save window the letters are the name's, not the program's.
    wnd.top_win = WIN_MAIN;
    steps.clear();
    add_typing(steps, "Wx");
    steps.push_back([&] { top_after_keys = wnd.top_win; });
    add_typing(steps, "\r");
    const int before_save = stub_key_calls;
    EXPECT_EQ(run(999, 8, steps), 1);
    EXPECT_EQ(top_after_keys, 999);
    EXPECT_EQ(stub_key_calls, before_save);
    EXPECT_STREQ(name, "Wx.txt");
    EXPECT_EQ(wnd.top_win, WIN_MAIN);
}

// Up and Down move the choice a row and are the list's, not the program's; Return opens the
// choice; Escape is Cancel. (The arrows did nothing, and Escape left the browser up.)
TEST_F(Browser, ArrowKeysMoveTheChoiceAndEscapeCancels)
{
    // Aircraft lists a.acf, B.ACF (chosen at first, in the middle) and Jets; Jets holds
    // Fighters and x.acf (chosen at first).
    wnd.top_win = WIN_MAIN;
    std::vector<std::function<void()>> steps;
    steps.push_back([] { post_key(PLAT_VK_DOWN); });  // Jets
    add_typing(steps, "\r");
    for (int vk : {PLAT_VK_UP, PLAT_VK_UP, PLAT_VK_DOWN})  // Fighters, still Fighters at the top, x.acf
        steps.push_back([vk] { post_key(vk); });
    add_typing(steps, "\r");
    const int program_keys = stub_key_calls;
    EXPECT_EQ(run(998, 4, steps), 1);
    EXPECT_EQ(std::string(path), root + "Aircraft/Jets/x.acf");
    EXPECT_EQ(stub_key_calls, program_keys + 2);  // the two Returns
    EXPECT_EQ(wnd.top_win, WIN_MAIN);

    for (int win : {WIN_FILE_OPEN, WIN_FILE_SAVE}) {
        SCOPED_TRACE(win);
        std::strcpy(name, "kept");
        std::strcpy(path, "kept too");
        bool still_up = false;
        steps = {[] { post_key(PLAT_VK_ESCAPE); }, [&still_up] { still_up = true; }};
        EXPECT_EQ(run(win, 8, steps), 0);
        EXPECT_FALSE(still_up);
        EXPECT_EQ(gdone, 0);
        EXPECT_STREQ(name, "kept");
        EXPECT_STREQ(path, "kept too");
        EXPECT_EQ(wnd.top_win, WIN_MAIN);
    }
}

// The folders of the path stand as a staircase in the panel: the first in its gold header, the
// others under it (the second stood across the header's lower edge).
TEST_F(Browser, ThePathsFoldersStandUnderThePanelsHeader)
{
    struct glyph {
        float x, y;
    };
    std::vector<glyph> panel;  // the letters drawn in the panel, in the window's units
    std::vector<std::function<void()>> steps;
    steps.push_back([this] { C_to_C((root + "Aircraft/Jets/Fighters/").c_str(), wrk_path); });
    steps.push_back([&panel] {
        char_test_hook = [&panel](float x, float y, int c, int) {
            x -= wnd.win_x, y -= wnd.win_y;
            if (c != ' ' && x > 20.0f && x < 300.0f && y > 300.0f && y < 420.0f) panel.push_back({x, y});
        };
    });
    steps.push_back([] { char_test_hook = nullptr; });
    add_cancel(steps);
    run(998, 4, steps);
    char_test_hook = nullptr;
    // "Aircraft" in the header at 405 (its letters from 2 below that), "Jets" and "Fighters" under it.
    const float header_bottom = 420.0f - BTN_VIEW_HEADER;
    int in_header = 0, under = 0;
    for (const glyph &g : panel) {
        if (std::fabs(g.y - 403.0f) < 0.5f) {
            ++in_header;
            continue;
        }
        EXPECT_LE(g.y + font_table::PROP_HEIGHT, header_bottom) << "a letter at " << g.x << ", " << g.y;
        ++under;
    }
    EXPECT_EQ(in_header, 8);
    EXPECT_EQ(under, 12);
}

TEST_F(Browser, CancelLeavesNameAndPathAndReopensTheWindow)
{
    wnd.top_win = WIN_MAIN;
    std::strcpy(name, "kept");
    std::strcpy(path, "kept too");
    std::vector<std::function<void()>> steps;
    add_cancel(steps);
    EXPECT_EQ(run(998, 4, steps), 0);
    EXPECT_STREQ(name, "kept");
    EXPECT_STREQ(path, "kept too");
    EXPECT_EQ(wnd.top_win, WIN_MAIN);
}

TEST_F(Browser, ClosingTheWindowWaitsForTheBrowsersAnswer)
{
    std::vector<std::function<void()>> steps;
    steps.push_back([] { PLAT_post_message(wnd.wind, PLAT_MSG_CLOSE, PLAT_CLOSE_WINDOW, 0); });
    for (int i = 0; i < 3; ++i) steps.push_back([] { EXPECT_EQ(gdone, 0); });
    add_cancel(steps);
    EXPECT_EQ(run(998, 4, steps), 0);
    frame();
    EXPECT_EQ(gdone, 1);  // then the close ends the program (it has no question of its own)

    // A termination signal ends the browser at once.
    gdone = 0;
    steps.clear();
    steps.push_back([] { PLAT_post_message(wnd.wind, PLAT_MSG_CLOSE, PLAT_CLOSE_TERMINATE, 0); });
    steps.push_back([] { ADD_FAILURE() << "the browser is still up"; });
    EXPECT_EQ(run(998, 4, steps), 0);
    EXPECT_EQ(gdone, 1);
    terminate_requested = 0;
}

TEST_F(Browser, LongNamesAreShownShortButOpenedWhole)
{
    const std::string long_name = "A very long aircraft name that does not fit its slot.acf";
    kvtest::write_file(dir.path() / "Aircraft" / long_name, "x");
    C_to_C((root + "Aircraft/").c_str(), wrk_path);
    ASSERT_EQ(opensave_getitems(4), 4);
    EXPECT_EQ(std::string(g_file[0]), "A very long aircraft name that does...");
    EXPECT_EQ(g_file_type[0], 4);  // typed by its real extension

    std::vector<std::function<void()>> steps;
    add_row_double_click(steps, 0, 2);
    EXPECT_EQ(run(998, 4, steps), 1);
    EXPECT_EQ(std::string(name), long_name);
    EXPECT_EQ(std::string(path), root + "Aircraft/" + long_name);
}

// A name on disk in another encoding is listed with its stray bytes escaped, in the list and the
// folder pop-up, and opened by its own bytes.
TEST_F(Browser, NamesThatAreNoUtf8AreShownEscapedButOpenedAsTheyAre)
{
    const std::string latin1 = "Caf\xE9.acf", folder = "Vol\xE9s";
    kvtest::write_file(dir.path() / "Aircraft" / latin1, "x");
    fs::create_directories(dir.path() / "Aircraft" / folder);
    C_to_C((root + "Aircraft/").c_str(), wrk_path);
    ASSERT_EQ(opensave_getitems(4), 5);
    EXPECT_EQ(listing(5), "a.acf,B.ACF,Caf\\xE9.acf,Jets,Vol\\xE9s");
    // Cut to its slot between characters: no UTF-8 character is split.
    const std::string long_name = std::string(30, 'n') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9.acf";
    kvtest::write_file(dir.path() / "Long" / long_name, "x");
    C_to_C((root + "Long/").c_str(), wrk_path);
    ASSERT_EQ(opensave_getitems(4), 1);
    EXPECT_EQ(IO_shown_name(g_file[0]), g_file[0]);

    std::vector<std::function<void()>> open;
    add_row_double_click(open, 2, 2);  // Caf\xE9.acf, the middle of five, selected at first
    EXPECT_EQ(run(998, 4, open), 1);
    EXPECT_EQ(std::string(name), latin1);
    EXPECT_EQ(std::string(path), root + "Aircraft/" + latin1);

    const std::vector<std::string> items = popup_items();
    EXPECT_NE(std::find(items.begin(), items.end(), "Vol\\xE9s"), items.end());
}

TEST_F(Browser, EntriesWhosePathDoesNotFitAreLeftOutNotCut)
{
    // A folder 492 characters deep: a short name still fits, a long one would not.
    if (root.size() > 200) GTEST_SKIP() << "the temporary folder is too deep already";
    const fs::path deep = dir.path() / std::string(200, 'd') / std::string(290 - root.size(), 'e');
    kvtest::write_file(deep / "ok.acf", "x");
    kvtest::write_file(deep / (std::string(40, 'n') + ".acf"), "x");
    C_to_C((deep.string() + "/").c_str(), wrk_path);
    ASSERT_EQ(opensave_getitems(4), 1);
    EXPECT_STREQ(g_file[0], "ok.acf");
    EXPECT_EQ(std::string(g_path[0]), deep.string() + "/ok.acf");
}

TEST_F(Browser, AFolderTooBigForTheTableShowsItsFirstEntries)
{
    const fs::path big = dir.path() / "big";
    fs::create_directories(big);
    for (int i = 0; i < 1003; ++i) {
        char f[32];
        std::snprintf(f, sizeof f, "f%04d.acf", 1002 - i);
        kvtest::write_file(big / f, "");
    }
    kvtest::write_file(big / "zzz.txt", "");  // not listed, so not counted
    C_to_C((root + "big/").c_str(), wrk_path);
    EXPECT_EQ(opensave_getitems(4), 1000);
    EXPECT_EQ(opensave_truncated, 1);
    EXPECT_STREQ(g_file[0], "f0000.acf");
    EXPECT_STREQ(g_file[999], "f0999.acf");
    fs::remove(big / "f1000.acf");
    fs::remove(big / "f1001.acf");
    fs::remove(big / "f1002.acf");
    EXPECT_EQ(opensave_getitems(4), 1000);
    EXPECT_EQ(opensave_truncated, 0);
}

TEST_F(Browser, ManySubFoldersAndOddNamesAreShown)
{
    for (int i = 0; i < 60; ++i) fs::create_directories(dir.path() / "Aircraft" / ("Group " + std::to_string(100 + i)));
    fs::create_directories(dir.path() / "Aircraft" / "Jets-old");
    fs::create_directories(dir.path() / "Aircraft" / "Props|new");
    std::string items;
    std::vector<std::function<void()>> steps;
    add_click(steps, 341 / 2.0f, 440);
    steps.push_back([&] {
        int n = 0, length = 0;
        for (; n < 200 && mnu.item_name[1019][n][0]; ++n) length += (int)std::strlen(mnu.item_name[1019][n]) + 1;
        EXPECT_LE(n, 50);
        EXPECT_LE(length - 1, 499);
        for (int i = 0; i < n; ++i) items += std::string(i ? "," : "") + mnu.item_name[1019][i];
    });
    add_popup_click(steps, 2);
    steps.push_back([&] { EXPECT_EQ(std::string(wrk_path), root + "Aircraft/Group 100/"); });
    add_cancel(steps);
    EXPECT_EQ(run(998, 4, steps), 0);
    EXPECT_EQ(items.rfind("Kestovar folder,Aircraft,Group 100,Group 101,", 0), 0u) << items;
    // In the listing the odd names are as they are.
    C_to_C((root + "Aircraft/").c_str(), wrk_path);
    const std::string all = listing(opensave_getitems(4));
    EXPECT_NE(all.find("Jets-old"), std::string::npos);
    EXPECT_NE(all.find("Props|new"), std::string::npos);
}

// A folder's dash and bar show in the pop-up as they are on disk (the dashes showed as blanks),
// and neither splits its item; a long name is cut whole characters short of a menu item's
// room.
TEST_F(Browser, ThePopUpShowsFolderNamesAsTheyAreOnDisk)
{
    for (const char *odd : {"Jets-old", "Props|new", "-", "a-b-c-d-e-f-g-h-i-j-k-l"})
        fs::create_directories(dir.path() / "Aircraft" / odd);
    const std::vector<std::string> items = popup_items();
    // What the fonts draw of each item, character by character.
    std::string shown;
    for (const std::string &item : items) {
        const unsigned char *p = (const unsigned char *)item.c_str();
        shown += shown.empty() ? "" : ",";
        for (unsigned long i = 0; p[i];) {
            const int code = font_table::next_text_char(p, i);
            shown += code > 0 && code < 128 ? char(code) : '?';
        }
        EXPECT_LT(item.size(), sizeof mnu.item_name[0][0]) << item;
    }
    EXPECT_EQ(shown, "Kestovar folder,Aircraft,-,a-b-c-d-e-f-g-h-i-j,Jets,Jets-old,Props|new");
}

TEST_F(Browser, TheFileFieldRunsTheBrowserFromItsFolderButton)
{
    int result = 0;
    frame_body() = [&] { result += BTN_select_file(100, 300, name, path, 4, WIN_FILE_OPEN, "|Aircraft"); };
    // Inside and on the edges of the button the browser runs (here cancelled at once).
    before_messages() = [] {
        if (wnd.top_win == WIN_FILE_OPEN) {
            post_move(45, 28);
            post_down();
        }
        if (wnd.top_win == WIN_MAIN) post_up();
    };
    struct {
        float x, y;
        int hit;
    } points[] = {{72, 300, 1}, {94, 312, 1}, {83, 292, 1}, {71, 300, 0}, {95, 300, 0}, {83, 313, 0}, {83, 291, 0}};
    for (int i = 0; i < 7; ++i) {
        result = 0;
        post_move(points[i].x, points[i].y);
        post_down();
        frame();
        post_up();
        frame();
        EXPECT_EQ(result, points[i].hit) << points[i].x << "," << points[i].y;
        EXPECT_EQ(wnd.top_win, WIN_MAIN);
    }
    before_messages() = nullptr;
    // A file chosen in the browser lands in the field.
    std::vector<std::function<void()>> steps;
    add_row_double_click(steps, 0, 1);
    std::size_t k = 0;
    before_messages() = [&] {
        if (wnd.top_win == WIN_FILE_OPEN && k < steps.size()) steps[k++]();
    };
    post_move(80, 300);
    post_down();
    frame();
    before_messages() = nullptr;
    EXPECT_STREQ(name, "a.acf");
    EXPECT_EQ(std::string(path), root + "Aircraft/a.acf");
}

}  // namespace

}  // namespace rurirez_opensave_test
