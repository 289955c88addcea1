// Logical windows, alerts, the question and the start-up screen.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "HL_GRAPH.H"
#include "HL_MENUS.H"
#include "HL_OPENSAVE.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "PLAT.H"
#include "frame_script.H"
#include "resized_window.H"
#include "text_crossings.H"
#include "io_temp_dir.H"
#include "stub_program.H"
#include "HL_CLOCK.H"
#include "HL_SCRATCH.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"
#include "HL_BTN.H"

namespace {

// Everything the alert log received during the test.
class captured_log {
public:
    captured_log() : file_(std::tmpfile()) { xer = file_; }
    ~captured_log()
    {
        xer = nullptr;
        std::fclose(file_);
    }
    std::string text() const
    {
        std::fflush(file_);
        std::rewind(file_);
        std::string s;
        int c;
        while ((c = std::fgetc(file_)) != EOF) s += static_cast<char>(c);
        return s;
    }

private:
    std::FILE *file_;
};

class Windows : public ::testing::Test {
protected:
    void SetUp() override
    {
        PLAT_use_scripted_backend();
        VEZEZU_clear_frame_records();
        program_hooks = stub_program_hooks();
        app_id = APP_WINGSMITH;
        dsp.x_res_now = 1024;
        dsp.y_res_now = 768;
        wnd.xy_scale = 1.0f;
        prg.menu_up = -1;
        clk.prd = 0.02f;
        std::strcpy(lng.text[600], "Message");
        std::strcpy(lng.text[601], "Please choose");
        std::strcpy(lng.text[602], "OK");
        gdone = 0;
        ogl_ready = 0;
        stub_key_action = nullptr;
        stub_key_calls = 0;
    }
    void TearDown() override
    {
        alert_test_hook = nullptr;
        question_test_hook = nullptr;
        program_hooks = stub_program_hooks();
        ogl_ready = 0;
        gdone = 0;
        app_id = APP_VANTREL;
        PLAT_use_system_backend();
    }
    // A window on the scripted screen, painted once, and OpenGL taken as ready.
    void screen_up()
    {
        VEZEZU_reset_frame_state();
        have_created_ibm_win = have_done_first_update = 0;
        kvtest::create_program_window();
        PLAT_show_window(wnd.wind, 1);
        ogl_ready = 1;
    }
    void key(unsigned vk) { PLAT_post_message(wnd.wind, PLAT_MSG_KEYDOWN, (long)vk, 0); }
    // The frames of the loop ahead, counted in alert_frames; Return arrives in the third.
    static inline int alert_frames = 0;
    static void return_in_third_frame()
    {
        alert_frames = 0;
        program_hooks.frame_after_pump = [] {
            if (++alert_frames == 3) PLAT_post_message(wnd.wind, PLAT_MSG_KEYDOWN, PLAT_VK_RETURN, 0);
        };
    }
};

TEST_F(Windows, OpeningAWindowSizesPlacesAndClears)
{
    mnu.entry_field = 4;
    prg.menu_up = 2;
    inp.mouse_clicked = inp.now_dragging = inp.mouse_is_joy = 1;
    VEZEZU_startwind(WIN_ALERT, "test");
    EXPECT_EQ(wnd.top_win, WIN_ALERT);
    EXPECT_FLOAT_EQ(wnd.win_dx, 400.0f);
    EXPECT_FLOAT_EQ(wnd.win_dy, 220.0f);
    EXPECT_FLOAT_EQ(wnd.win_x, 312.0f);
    EXPECT_FLOAT_EQ(wnd.win_y, 274.0f);
    EXPECT_STREQ(wnd.wind_name, "Message");
    EXPECT_EQ(mnu.entry_field, -1);
    EXPECT_EQ(prg.menu_up, -1);
    EXPECT_EQ(inp.mouse_clicked + inp.now_dragging + inp.mouse_is_joy, 0);
    EXPECT_FLOAT_EQ(mnu.menux1[MENU_POPUP], -1.0f);
    EXPECT_EQ(plot_init_lights, 1);

    VEZEZU_startwind(WIN_FILE_SAVE, "test");
    EXPECT_FLOAT_EQ(wnd.win_dx, 341.0f);
    EXPECT_FLOAT_EQ(wnd.win_dy, 484.0f);
    EXPECT_STREQ(wnd.wind_name, "Please choose");

    // Any other window fills the layout, whatever the screen's size (the layout is scaled to
    // the screen: a window as wide as a 1280-pixel screen ran off it), never at a negative place.
    dsp.x_res_now = 1280;
    dsp.y_res_now = 1024;
    VEZEZU_startwind(7, "test");
    EXPECT_FLOAT_EQ(wnd.win_dx, 1024.0f);
    EXPECT_FLOAT_EQ(wnd.win_dy, 768.0f);
    EXPECT_FLOAT_EQ(wnd.win_x, 0.0f);
    EXPECT_FLOAT_EQ(wnd.win_y, 0.0f);
    EXPECT_STREQ(wnd.wind_name, "");

    // A program with its own table gets every request.
    static int asked;
    asked = 0;
    program_hooks.startwind = [](int win, const char *) { asked = win; };
    VEZEZU_startwind(401, "test");
    EXPECT_EQ(asked, 401);
}

TEST_F(Windows, AnAlertBeforeOpenGLIsAMessageBoxAndIsLogged)
{
    captured_log log;
    ::testing::internal::CaptureStderr();
    VEZEZU_alert(0, "first", "second", "third", "fourth", ALERT_NOTICE);
    const std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.text(), "first\nsecond\nthird\nfourth\n");
    EXPECT_NE(shown.find("Kestovar Message"), std::string::npos);
    EXPECT_NE(shown.find("first\n\nsecond\n\nthird\n\nfourth"), std::string::npos) << shown;
    EXPECT_EQ(wnd.top_win, WIN_MAIN);
}

TEST_F(Windows, AlertTypesThroughTheTestSeam)
{
    captured_log log;
    std::vector<std::pair<int, std::string>> seen;
    alert_test_hook = [&](int type, const char *const lines[4]) {
        seen.push_back({type, std::string(lines[0]) + "|" + lines[1] + "|" + lines[2] + "|" + lines[3]});
        if (type == ALERT_FATAL) throw fatal_alert{type};
    };
    VEZEZU_alert(0, "a", "b", "c", "d", ALERT_NOTICE);
    VEZEZU_alert(0, "a", "b", "c", "kept", ALERT_ABOUT);
    EXPECT_THROW(VEZEZU_alert(0, "fatal", "", "", "", ALERT_FATAL), fatal_alert);
    ASSERT_EQ(seen.size(), 3u);
    // The about box replaces the first three lines and is not logged.
    EXPECT_EQ(seen[1].second.rfind(kestovar_version_line, 0), 0u);
    EXPECT_NE(seen[1].second.find("7.15"), std::string::npos);
    EXPECT_EQ(seen[1].second.substr(seen[1].second.rfind('|')), "|kept");
    EXPECT_EQ(log.text(), "a\nb\nc\nd\nfatal\n\n\n\n");

    // While an alert is up a notice waits for it, logged at once, and follows it.
    wnd.top_win = WIN_ALERT;
    VEZEZU_alert(0, "waits", "", "", "", ALERT_NOTICE);
    EXPECT_EQ(seen.size(), 3u);
    wnd.top_win = WIN_MAIN;
    VEZEZU_alerts_hold();
    VEZEZU_alerts_release();
    EXPECT_EQ(seen.back().second, "waits|||");
    // A fatal one still ends the program, the notices waiting meanwhile logged only.
    wnd.top_win = WIN_ALERT;
    VEZEZU_alert(0, "logged only", "", "", "", ALERT_NOTICE);
    EXPECT_THROW(VEZEZU_alert(0, "late fatal", "", "", "", ALERT_FATAL), fatal_alert);
    EXPECT_EQ(seen.back().second, "late fatal|||");
    wnd.top_win = WIN_MAIN;
    VEZEZU_alerts_hold();
    VEZEZU_alerts_release();
    EXPECT_EQ(seen.back().second, "late fatal|||");
    EXPECT_EQ(log.text(), "a\nb\nc\nd\nfatal\n\n\n\nwaits\n\n\n\nlogged only\n\n\n\nlate fatal\n\n\n\n");
}

void damaged_airfoil_notice(const char *name)
{
    const std::string path = std::string("/inst/Airfoils/") + name;
    VEZEZU_alert(0, "This airfoil file is cut short or damaged:", path.c_str(), "I have left the airfoil as it was.",
                 "Replace the file with a good one!", ALERT_NOTICE);
}

// Notices raised while an alert is up (by what its box or frames run, or by the window its
// closing opens, as an aircraft load's traffic does) are each logged at once and then shown,
// folded into one: the first in full, the others by the file each names.
TEST_F(Windows, NoticesRaisedWhileAnAlertIsUpAreLoggedAndFollowItFoldedIntoOne)
{
    captured_log log;
    static std::vector<std::string> boxes;
    boxes.clear();
    // Before OpenGL: the first box raises five more while it is shown.
    PLAT_script_message_box([](const char *, const char *text) {
        boxes.push_back(text);
        if (boxes.size() == 1)
            for (const char *name : {"b.afl", "c.afl", "d.afl", "e.afl", "f.afl"}) damaged_airfoil_notice(name);
    });
    damaged_airfoil_notice("a.afl");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("/inst/Airfoils/a.afl\n"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[1].find("/inst/Airfoils/b.afl and 4 more: c.afl; d.afl; e.afl; f.afl.\n"), std::string::npos)
        << boxes[1];
    EXPECT_NE(boxes[1].find("Replace the file with a good one!"), std::string::npos);
    std::string logged;
    for (const char *name : {"a.afl", "b.afl", "c.afl", "d.afl", "e.afl", "f.afl"})
        logged += std::string("This airfoil file is cut short or damaged:\n/inst/Airfoils/") + name +
                  "\nI have left the airfoil as it was.\nReplace the file with a good one!\n";
    EXPECT_EQ(log.text(), logged);

    // In the window: its closing opens the program's window, which raises two notices, one of
    // another kind; they show as one alert after it.
    screen_up();
    static std::vector<std::string> shown;
    shown.clear();
    program_hooks.startwind = [](int win, const char *why) {
        VEZEZU_startwind_platform(win, why);
        if (win == 0 && shown.empty() && std::string(why) == "from alert close") {
            alert_test_hook = [](int, const char *const lines[4]) {
                shown.push_back(std::string(lines[0]) + "|" + lines[1] + "|" + lines[2] + "|" + lines[3]);
            };
            VEZEZU_alert(0, "No sound device: Vantrel runs silent.", "", "", "", ALERT_NOTICE);
            VEZEZU_alert(0, "I could not open the aircraft requested:", "/inst/Aircraft/Gone.acf",
                         "I am loading the default aircraft in its place.", "", ALERT_NOTICE);
        }
    };
    return_in_third_frame();
    VEZEZU_alert(0, "first", "", "", "", ALERT_NOTICE);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "No sound device: Vantrel runs silent.|||and 1 more: I could not open the aircraft requested: "
                        "Gone.acf.");
    EXPECT_NE(log.text().find("first\n\n\n\nNo sound device: Vantrel runs silent.\n\n\n\nI could not open"),
              std::string::npos);
    EXPECT_EQ(wnd.top_win, WIN_MAIN);
    program_hooks.frame_after_pump = nullptr;
}

// Inside a hold (one aircraft load) notices are logged as they come and shown as one at its
// end; a hold inside another waits for the outer one.
TEST_F(Windows, NoticesInsideAHoldShowAsOneAtItsEnd)
{
    captured_log log;
    std::vector<std::string> shown;
    alert_test_hook = [&](int, const char *const lines[4]) { shown.push_back(std::string(lines[0]) + "|" + lines[1]); };
    {
        alert_hold_scope outer;
        VEZEZU_alert(0, "A land-use description has a record I left out:", "/inst/a.txt", "", "", ALERT_NOTICE);
        {
            alert_hold_scope inner;
            VEZEZU_alert(0, "This object file is damaged:", "/inst/objects/b.obj", "", "", ALERT_NOTICE);
        }
        EXPECT_TRUE(shown.empty());
        EXPECT_NE(log.text().find("/inst/objects/b.obj"), std::string::npos);
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "A land-use description has a record I left out:|/inst/a.txt and 1 more: This object file is "
                        "damaged: b.obj.");
}

TEST_F(Windows, AnAlertWaitsInTheFrameLoopUntilReturn)
{
    screen_up();
    captured_log log;
    VEZEZU_window_open(5, 600.0f, 400.0f, "");
    return_in_third_frame();
    stub_update_calls = 0;
    inp.mx = 123.0f;
    inp.my = 45.0f;
    VEZEZU_alert(5, "wait", "for", "the", "button", ALERT_NOTICE);
    EXPECT_GE(alert_frames, 4);
    EXPECT_EQ(stub_update_calls, 0);  // the program's update does not run under an alert
    EXPECT_EQ(wnd.top_win, 5);        // back to the window given
    EXPECT_FLOAT_EQ(inp.mx, 123.0f);  // and the mouse where it was
    EXPECT_EQ(log.text(), "wait\nfor\nthe\nbutton\n");
}

// A first start raises two alerts whose buttons sit on the same spot (the language chooser,
// then the welcome notice): a click on the first leaves the pointer there, so a click on the
// second without moving the mouse must answer it too.
TEST_F(Windows, AnAlertAnsweredByAClickLeavesTheMouseOnItsButton)
{
    screen_up();
    captured_log log;
    inp.mx = 10.0f;  // where the mouse was when the first alert opened
    inp.my = 10.0f;
    static int frames;
    static bool move_first;
    // The alert's button: centred 18 up from the bottom of the 400 x 220 window at (312, 274).
    static const long on_button = PLAT_mouse_lparam(512, 768 - 274 - 18);
    program_hooks.frame_after_pump = [] {
        ++frames;
        if (frames == 2 && move_first) PLAT_post_message(wnd.wind, PLAT_MSG_MOUSEMOVE, 0, on_button);
        if (frames == 2) PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONDOWN, 0, on_button);
        if (frames == 3) PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONUP, 0, on_button);
        if (frames == 20) PLAT_post_message(wnd.wind, PLAT_MSG_KEYDOWN, PLAT_VK_RETURN, 0);  // the way out
    };
    frames = 0;
    move_first = true;
    VEZEZU_alert(0, "Language", "", "", "", ALERT_NOTICE);
    EXPECT_LT(frames, 20);
    EXPECT_FLOAT_EQ(inp.mx, 200.0f);  // the pointer is on the button it clicked
    EXPECT_EQ(wnd.top_win, WIN_MAIN);

    frames = 0;
    move_first = false;
    VEZEZU_alert(0, "Welcome", "", "", "", ALERT_NOTICE);
    EXPECT_LT(frames, 20) << "the click on the second alert's button was not taken";
    EXPECT_EQ(wnd.top_win, WIN_MAIN);
    program_hooks.frame_after_pump = nullptr;
}

TEST_F(Windows, TheReturnThatRaisedAnAlertDoesNotAnswerIt)
{
    screen_up();
    captured_log log;
    VEZEZU_window_open(5, 600.0f, 400.0f, "");
    return_in_third_frame();
    return_hit = 1;  // the frame that raises the alert saw a Return
    VEZEZU_alert(5, "seen", "before", "it", "closes", ALERT_NOTICE);
    EXPECT_GE(alert_frames, 3);  // it waited for a Return of its own
    EXPECT_EQ(wnd.top_win, 5);
}

// Escape answers a question's way out where it offers one (the save question's Cancel, a yes-or-no
// question's no, a re-save's Cancel); a question without one stays up. (Escape answered nothing.)
TEST_F(Windows, EscapeAnswersAQuestionsWayOut)
{
    screen_up();
    captured_log log;
    static int frames;
    program_hooks.frame_after_pump = [] {
        ++frames;
        if (frames == 3) PLAT_post_message(wnd.wind, PLAT_MSG_KEYDOWN, PLAT_VK_ESCAPE, 0);
        if (frames == 12) gdone = 1;  // the way out of a question Escape does not answer
    };
    const struct {
        const char *question;
        std::function<int()> ask;
        int answer;
        bool answered_by_escape;
    } cases[] = {
        {"save, drop or cancel", [] { return VEZEZU_nuke_alert("Untitled.afl", 1); }, 3, true},
        {"yes or no", [] { return VEZEZU_ask("Delete ", "KSAN", "?", "Delete", "Keep it"); }, 0, true},
        {"OK or Cancel", [] { return VEZEZU_confirm("Re-save every file?", "", "", ""); }, 0, true},
        // Ended before an answer: neither saved nor dropped.
        {"save or drop", [] { return VEZEZU_nuke_alert("Untitled.afl", 0); }, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.question);
        frames = 0;
        gdone = 0;
        EXPECT_EQ(c.ask(), c.answer);
        if (c.answered_by_escape) EXPECT_LT(frames, 12);
        else EXPECT_GE(frames, 12);
        EXPECT_EQ(wnd.top_win, WIN_MAIN);
    }
    gdone = 0;
    program_hooks.frame_after_pump = nullptr;
}

// Every question the programs ask shows its whole text above its buttons at every window size:
// Terrashaper's copy of a default cell read "Copy it into ... to" with its button over the text,
// and a save question about a long name pushed its button against the name's second row. The
// glyphs one frame of each question draws: its text whole (no row cut or shortened), inside the
// window under its header, and clear of the buttons' frames.
TEST_F(Windows, EveryQuestionShowsItsWholeTextAboveItsButtons)
{
    screen_up();
    std::strcpy(lng.text[610], "Save the changes to ");
    std::strcpy(lng.text[611], "first?");
    std::strcpy(lng.text[607], "Save");
    std::strcpy(lng.text[608], "Don't Save");
    std::strcpy(lng.text[609], "Cancel");
    const std::string long_name = "Trainer with the longer wing and bigger engine, saved again.acf";
    const struct {
        const char *what;
        std::string text;
        std::vector<std::string> buttons;
        std::function<int()> ask;
    } questions[] = {
        {"a default cell's copy",
         "This cell comes from the default scenery, which Terrashaper does not change. Copy it into Custom "
         "Scenery/My Scenery to edit and save it there?",
         {"Make editable copy", "Cancel"},
         [] {
             return VEZEZU_ask("This cell comes from the default scenery, which Terrashaper does not change. Copy it into ",
                               "Custom Scenery/My Scenery", " to edit and save it there?", "Make editable copy", "Cancel");
         }},
        {"a save question about a long name", "Save the changes to " + long_name + " first?",
         {"Save", "Don't Save", "Cancel"}, [&] { return VEZEZU_nuke_alert(long_name.c_str(), 1); }},
        {"Save As onto a file there", long_name + " already exists. Do you want to replace it?", {"Replace", "Cancel"},
         [&] {
             return VEZEZU_ask("", long_name.c_str(), " already exists. Do you want to replace it?", "Replace", "Cancel");
         }},
        {"an airport's removal", "Delete Editors Test Field (XEDT) with its runways and start locations?",
         {"Delete", "Keep it"},
         [] {
             return VEZEZU_ask("Delete ", "Editors Test Field (XEDT)", " with its runways and start locations?", "Delete",
                               "Keep it");
         }},
    };
    std::vector<kvtest::window_size> sizes(std::begin(kvtest::resized_window_sizes), std::end(kvtest::resized_window_sizes));
    sizes.push_back({1000, 1500});
    sizes.push_back({2560, 1440});
    static std::vector<kvtest::drawn_glyph> seen, frame_glyphs;
    static int frames;
    for (const kvtest::window_size &size : sizes) {
        PLAT_test_resize_window(wnd.wind, size.w, size.h);
        for (const auto &q : questions) {
            SCOPED_TRACE(q.what + std::string(" at ") + std::to_string(size.w) + " x " + std::to_string(size.h));
            frames = 0;
            seen.clear(), frame_glyphs.clear();
            char_test_hook = [](float x, float y, int c, int font) {
                float s0, t0, w, h;
                if (font_glyph(font, c, &s0, &t0, &w, &h)) frame_glyphs.push_back({x, y, x + w, y + h, char(c), 0, font});
            };
            // The second frame's glyphs are taken; the third answers Escape.
            program_hooks.frame_after_pump = [] {
                if (++frames == 2) seen = frame_glyphs;
                frame_glyphs.clear();
                if (frames == 3) PLAT_post_message(wnd.wind, PLAT_MSG_KEYDOWN, PLAT_VK_ESCAPE, 0);
            };
            q.ask();
            char_test_hook = nullptr;
            program_hooks.frame_after_pump = nullptr;
            ASSERT_FALSE(seen.empty());
            // In the window's own units.
            for (auto &g : seen) g.x1 -= wnd.win_x, g.x2 -= wnd.win_x, g.y1 -= wnd.win_y, g.y2 -= wnd.win_y;
            // Runs of letters drawn one after the other on a line; a run that is a button's label is
            // the button's, the others are the text's rows.
            for (std::size_t k = 1; k < seen.size(); ++k) {
                const auto &p = seen[k - 1], &g = seen[k];
                seen[k].run = p.run + (g.y1 == p.y1 && g.x1 > p.x1 && g.x1 - p.x1 < 2.0f * (p.x2 - p.x1) + 4.0f ? 0 : 1);
            }
            std::map<int, std::string> runs;
            for (const auto &g : seen) runs[g.run] += g.c;
            const auto is_button = [&](const kvtest::drawn_glyph &g) {
                return std::find(q.buttons.begin(), q.buttons.end(), runs[g.run]) != q.buttons.end();
            };
            std::map<float, std::map<float, char>, std::greater<float>> rows;
            float lowest_text = 1e9f, highest_button = -1e9f, top = -1e9f, right = -1e9f;
            for (const auto &g : seen) {
                if (is_button(g)) {
                    highest_button = std::max(highest_button, g.y2);
                    continue;
                }
                rows[g.y1][g.x1] = g.c;
                lowest_text = std::min(lowest_text, g.y1), top = std::max(top, g.y2), right = std::max(right, g.x2);
            }
            std::string text;
            for (const auto &r : rows)
                for (const auto &c : r.second) text += c.second;
            std::string want = q.text;
            want.erase(std::remove(want.begin(), want.end(), ' '), want.end());
            text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
            // The window's title, in its header, comes first.
            std::string title = lng.text[601];
            title.erase(std::remove(title.begin(), title.end(), ' '), title.end());
            if (text.rfind(title, 0) == 0) text.erase(0, title.size());
            EXPECT_EQ(text, want) << "the question's text, whole";
            // A button's frame reaches 4 units above its label's letters.
            EXPECT_GE(lowest_text, highest_button + 4.0f) << "the text runs into the buttons";
            EXPECT_LE(top, wnd.win_dy - BTN_VIEW_HEADER) << "the text runs under the window's header";
            EXPECT_LE(right, wnd.win_dx) << "the text runs out of the window";
        }
    }
    PLAT_test_resize_window(wnd.wind, 1024, 768);
}

TEST_F(Windows, TheLanguageChooserKeepsTheLanguageOnReturn)
{
    screen_up();
    lng.lang = 3;
    static std::string title;
    program_hooks.frame_after_pump = [] {
        title = wnd.wind_name;
        PLAT_post_message(wnd.wind, PLAT_MSG_KEYDOWN, PLAT_VK_RETURN, 0);
    };
    VEZEZU_alert(0, "", "", "", "", ALERT_LANGUAGE);
    EXPECT_EQ(title, "Language:");
    EXPECT_EQ(lng.lang, 3);
    EXPECT_EQ(wnd.top_win, WIN_MAIN);
}

TEST_F(Windows, ATerminationSignalEndsTheWait)
{
    screen_up();
    program_hooks.frame_after_pump = [] { PLAT_post_message(wnd.wind, PLAT_MSG_CLOSE, PLAT_CLOSE_TERMINATE, 0); };
    VEZEZU_alert(0, "closing", "", "", "", ALERT_NOTICE);
    EXPECT_EQ(gdone, 1);
    EXPECT_EQ(terminate_requested, 1);
    EXPECT_EQ(wnd.top_win, WIN_MAIN);
    gdone = 0;
    // A question ended without its answer neither saves over the file nor drops the work (the
    // end keeps it in a recovery file); it once answered save.
    EXPECT_EQ(VEZEZU_nuke_alert("Untitled.afl", 1), 0);
    int saved = 0;
    EXPECT_EQ(VEZEZU_save_question(1, "Untitled.afl", 0, [&saved] { return ++saved; }), 0);
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(wnd.top_win, WIN_MAIN);
    program_hooks.frame_after_pump = nullptr;
    gdone = 0;
    terminate_requested = 0;
}

TEST_F(Windows, AWindowCloseWaitsForTheAlertsButton)
{
    screen_up();
    static int frames;
    frames = 0;
    program_hooks.frame_after_pump = [] {
        if (++frames == 1) PLAT_post_message(wnd.wind, PLAT_MSG_CLOSE, PLAT_CLOSE_WINDOW, 0);
        if (frames == 5) return_hit = 1;  // the button, four frames later
    };
    VEZEZU_alert(0, "closing", "", "", "", ALERT_NOTICE);
    EXPECT_GE(frames, 5);
    EXPECT_EQ(gdone, 0);
    EXPECT_EQ(close_requested, 1);
    program_hooks.frame_after_pump = nullptr;
    kvtest::scripted_frame();
    EXPECT_EQ(gdone, 1);  // the close goes on once the alert is answered
    gdone = 0;
}

TEST_F(Windows, KeysAndCommandsWaitUntilTheAlertIsAnswered)
{
    screen_up();
    VEZEZU_window_open(5, 600.0f, 400.0f, "");
    // A key the program answers by opening window 8, and a network command opening 9.
    stub_key_action = [](int, int key) {
        if (key == 'w') VEZEZU_startwind(8, "key");
    };
    static int frames_seen;
    frames_seen = 0;
    program_hooks.frame_after_pump = [] {
        ++frames_seen;
        if (frames_seen == 1) PLAT_post_message(wnd.wind, PLAT_MSG_KEYDOWN, 'W', 0);
        if (frames_seen == 2) VEZEZU_startwind(9, "network");
        if (frames_seen == 4) PLAT_post_message(wnd.wind, PLAT_MSG_KEYDOWN, PLAT_VK_RETURN, 0);
    };
    VEZEZU_alert(5, "answer me", "", "", "", ALERT_NOTICE);
    EXPECT_GE(frames_seen, 5);  // neither request closed it
    EXPECT_GE(stub_key_calls, 1);
    EXPECT_EQ(wnd.top_win, 9);  // the last request follows the answer
}

TEST_F(Windows, ACommandWaitsUntilTheFileWindowIsAnswered)
{
    screen_up();
    io_temp_dir folder;
    std::snprintf(wrk_path, sizeof wrk_path, "%s/", folder.dir().string().c_str());
    VEZEZU_window_open(5, 600.0f, 400.0f, "");
    static int frames_seen, top_after_request;
    frames_seen = 0;
    top_after_request = 0;
    program_hooks.frame_after_pump = [] {
        ++frames_seen;
        if (frames_seen == 1) VEZEZU_startwind(9, "network");
        if (frames_seen == 2) top_after_request = wnd.top_win;
        if (frames_seen == 3) PLAT_post_message(wnd.wind, PLAT_MSG_KEYDOWN, PLAT_VK_RETURN, 0);
    };
    char name[500] = "Notes", path[500] = "";
    EXPECT_EQ(VEZEZU_opensave(WIN_FILE_SAVE, 0, name, path), 1);
    EXPECT_EQ(top_after_request, WIN_FILE_SAVE);
    EXPECT_STREQ(name, "Notes");
    EXPECT_EQ(wnd.top_win, 9);  // the request follows the answer
}

TEST_F(Windows, QuestionsAnsweredByTheSeam)
{
    static std::string asked;
    static int answer;
    question_test_hook = [](const char *line, int three) {
        asked = std::string(line) + (three ? " (3)" : "");
        return answer;
    };
    answer = 2;
    EXPECT_EQ(VEZEZU_nuke_alert("Untitled.afl", 1), 2);
    EXPECT_EQ(asked, "Untitled.afl (3)");
    answer = 3;
    EXPECT_EQ(VEZEZU_nuke_alert("x", 1), 3);
    // Without a third button there is no third answer: the cautious one, save, stands.
    EXPECT_EQ(VEZEZU_nuke_alert("x", 0), 1);
    answer = 7;
    EXPECT_EQ(VEZEZU_nuke_alert("x", 1), 3);
}

// A program window opens with an empty text input, whatever was typed into the window before
// it (a file name must not become an airport search); the modal windows over a file window
// keep the name typed there.
TEST_F(Windows, AProgramWindowOpensWithNothingTyped)
{
    const struct {
        int win;
        bool kept;
    } cases[] = {{2, false}, {13, false}, {7, false}, {WIN_ALERT, true}, {WIN_QUESTION, true}, {WIN_FILE_OPEN, true}};
    for (const auto &c : cases) {
        std::strcpy(g_cs_input, "Cessna 172.acf");
        VEZEZU_window_open(c.win, 600.0f, 400.0f, "");
        EXPECT_STREQ(g_cs_input, c.kept ? "Cessna 172.acf" : "") << c.win;
    }
    g_cs_input[0] = 0;
}

// The unsaved-work question every editor asks before a command that would drop it.
TEST_F(Windows, TheSaveQuestionGoesOnOnlyWhenTheWorkIsSafe)
{
    static int answer;
    question_test_hook = [](const char *, int) { return answer; };
    const struct {
        int dirty, answer, save_works;
        int goes_on, saves;
    } cases[] = {
        {0, 1, 1, 1, 0},  // nothing unsaved: no question, no save
        {1, 1, 1, 1, 1},  // saved
        {1, 1, 0, 0, 1},  // the save failed: the work stays, the command stops
        {1, 2, 1, 1, 0},  // let go
        {1, 3, 1, 0, 0},  // cancelled
    };
    for (const auto &c : cases) {
        answer = c.answer;
        int saves = 0;
        const int r = VEZEZU_save_question(c.dirty, "Untitled.acf", 1, [&] {
            ++saves;
            return c.save_works;
        });
        EXPECT_EQ(r, c.goes_on) << c.dirty << c.answer << c.save_works;
        EXPECT_EQ(saves, c.saves) << c.dirty << c.answer << c.save_works;
    }
    question_test_hook = nullptr;
}

TEST_F(Windows, ProgressBarOfTheStartUpScreen)
{
    plot_init_lights = 1;
    wnd.top_win = WIN_START;
    clk.elapsed_time = 0.0f;
    prev_call_time = 0.0f;
    counter_now = 0;
    std::vector<float> filled;
    for (int k = 1; k <= 102; k++) {
        VEZEZU_showinit("Will init gen.");
        filled.push_back(showinit_fraction);
    }
    // During start-up the counter only counts: the k-th call fills (k - 1) / 100, at least 0.02.
    EXPECT_FLOAT_EQ(filled[0], 0.02f);
    EXPECT_FLOAT_EQ(filled[2], 0.02f);
    EXPECT_FLOAT_EQ(filled[3], 0.03f);
    EXPECT_FLOAT_EQ(filled[50], 0.50f);
    EXPECT_FLOAT_EQ(filled[100], 1.0f);
    EXPECT_FLOAT_EQ(filled[101], 1.0f);
    // Once frames run, a call more than 0.1 s after the previous one starts the bar again.
    clk.elapsed_time = 5.0f;
    VEZEZU_showinit("later");
    EXPECT_FLOAT_EQ(showinit_fraction, 0.02f);
    EXPECT_EQ(counter_now, 1);
    // Nothing is drawn before the first window.
    plot_init_lights = 0;
    VEZEZU_showinit("too early");
    EXPECT_EQ(counter_now, 1);
}

TEST_F(Windows, BackgroundTilesFilterByScreenSize)
{
    PLAT_use_system_backend();
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    ASSERT_TRUE(PLAT_register_class("BackTest", [](void *, unsigned, long, long) -> long { return 0; }));
    void *w = PLAT_create_window("BackTest", "background tiles", 0, 0, 320, 240, 16, 32);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(PLAT_create_gl_context(PLAT_window_dc(w)), 1);
    ogl_ready = 1;
    static std::vector<unsigned char> image(1024 * 1024 * 4, 200);
    unsigned char *const kept = scratch_array;
    scratch_array = image.data();
    GLint min_filter = 0, mag_filter = 0;
    dsp.x_res_now = 1024;
    dsp.y_res_now = 768;
    VEZEZU_update_back_texes();
    glBindTexture(GL_TEXTURE_2D, 467);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min_filter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag_filter);
    EXPECT_EQ(min_filter, GL_NEAREST);
    EXPECT_EQ(mag_filter, GL_NEAREST);
    dsp.x_res_now = 1600;
    dsp.y_res_now = 1200;
    VEZEZU_update_back_texes();
    glBindTexture(GL_TEXTURE_2D, 456);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min_filter);
    EXPECT_EQ(min_filter, GL_LINEAR);
    scratch_array = kept;
    PLAT_release_gl_context(PLAT_window_dc(w));
    PLAT_destroy_window(w);
}

TEST(FatalAlertWithoutSeamDeathTest, LogsAndEndsTheProgram)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            PLAT_use_scripted_backend();
            VEZEZU_clear_frame_records();
            wnd.top_win = WIN_ALERT;  // even over another alert
            xer = stderr;
            VEZEZU_alert(0, "the fatal line", "", "", "", ALERT_FATAL);
        },
        ::testing::ExitedWithCode(1), "the fatal line");
}

}  // namespace

TEST(FittingText, AlertLinesKeepToTheWindowAndAreCutWhenTooLong)
{
    const std::string path = "/home/someone/Kestovar/Aircraft/" + std::string(300, 'x') + "/Resources/Preferences/"
                             "Kestovar 7 Resolution.prf";
    const float width = 380.0f;
    const std::vector<std::string> rows = alert_rows(path.c_str(), width, 4);
    ASSERT_EQ(rows.size(), 4u);
    std::string joined;
    for (const std::string &r : rows) {
        EXPECT_LE(str_dx(r.c_str()), width) << r;
        joined += r;
    }
    EXPECT_EQ(rows.back().substr(rows.back().size() - 3), "...");
    EXPECT_EQ(path.compare(0, joined.size() - 3, joined, 0, joined.size() - 3), 0);
    // Short lines stay whole, broken only at blanks.
    const std::vector<std::string> short_rows = alert_rows("I could not save the file!", width, 4);
    ASSERT_EQ(short_rows.size(), 1u);
    EXPECT_EQ(short_rows[0], "I could not save the file!");
}

TEST_F(Windows, TheSystemMessageBoxIsWrappedToTheScreen)
{
    PLAT_script_set_desktop_mode(320, 240, 16);
    static std::string shown;
    shown.clear();
    PLAT_script_message_box([](const char *, const char *text) { shown = text; });
    const std::string longest(200, 'p');
    VEZEZU_alert(0, "I could not save the file! Could the directory that the file sits in be missing?",
                 longest.c_str(), "", "", ALERT_NOTICE);
    ASSERT_FALSE(shown.empty());
    std::size_t start = 0, widest = 0, letters = 0;
    for (std::size_t i = 0; i <= shown.size(); ++i) {
        if (i == shown.size() || shown[i] == '\n') {
            widest = std::max(widest, i - start);
            start = i + 1;
        } else if (shown[i] == 'p') {
            letters++;
        }
    }
    EXPECT_LE(widest, 35u);  // (320 - 40) / 8 characters
    EXPECT_EQ(letters, 200u);  // nothing lost
}

TEST_F(Windows, TheQuestionShortensOnlyANameTooLongForItsRows)
{
    std::strcpy(lng.text[610], "Save the changes to ");
    std::strcpy(lng.text[611], "first?");
    const float width = 260.0f;
    const std::vector<std::string> plain = question_rows("NACA 2412.afl", width);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0], "Save the changes to NACA 2412.afl first?");
    // A name of a few rows is shown whole; only one past the question's twelve rows is shortened.
    const std::string few_rows(90, 'W');
    std::string whole;
    for (const std::string &r : question_rows((few_rows + ".afl").c_str(), width)) whole += r;
    EXPECT_NE(whole.find(few_rows + ".afl first?"), std::string::npos) << whole;
    const std::string long_name(600, 'W');
    const std::vector<std::string> rows = question_rows((long_name + ".afl").c_str(), width);
    ASSERT_LE(rows.size(), 12u);
    std::string joined;
    for (const std::string &r : rows) {
        EXPECT_LE(str_dx(r.c_str()), width) << r;
        joined += r;
    }
    EXPECT_EQ(joined.rfind("Save the changes toWWW", 0), 0u);  // rows meet at a blank
    EXPECT_NE(joined.find("W... first?"), std::string::npos);
}

