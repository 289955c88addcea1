// Wingsmith's file commands through its menu handler and the in-window file browser:
// New, Open, Save, Save As, the unsaved-changes question on New, Open and Quit, failed
// saves, and the preferences that bring the view and the last airfoil back.
#include <chrono>
#include <csignal>
#include <cstring>
#include <memory>
#include <thread>
#include <string>

#include "IO_PRF.H"
#include "editor_harness.H"
#include "shipped_data.H"
#include "HL_GRAPH.H"
#include "HL_OPENSAVE.H"
#include "HL_WINDOWS.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace wingsmith_files_test {

using wingsmith_test::Editor;

namespace {

namespace fs = std::filesystem;

class Files : public Editor {
protected:
    void SetUp() override
    {
        Editor::SetUp();
        fs::create_directories(dir.path() / "Mine");
        // The browser opens airfoils where it was last; here, in "Mine".
        C_to_C(folder("Mine:").c_str(), wrk_path);
        foil().Llinrange = 10.0f;
        APPLICATION_handlemenu(AFL_CMD_NEW);
    }
    void edit() { step_field(0, 8.5f, 5, 1, 1); }  // Lstall + 0.1
    std::string prefs_file() const { return disk("Resources/Preferences/Kestovar 7 Wingsmith.prf"); }
    std::string file(const std::string &rel) const { return kvtest::read_file(disk(rel)); }
    // Saves the edited airfoil as Mine/<name>.afl.
    void save_as(const std::string &name)
    {
        edit();
        menu(AFL_CMD_SAVE_AS, type_name(name));
        ASSERT_EQ(set.airfoil_mod, 0);
    }
    // Two browser steps: a click on its Cancel button.
    static std::vector<std::function<void()>> cancel()
    {
        return {[] {
                    post_move(45, 28);
                    PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONDOWN, 0, 0);
                },
                [] { PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONUP, 0, 0); }};
    }
};

}  // namespace

// A fresh start's Open lists the airfoils' folder; once the user browsed elsewhere, there.
TEST_F(Files, OpenStartsInTheAirfoilsFolder)
{
    C_to_C(app_path, wrk_path);
    std::string listed;
    std::vector<std::function<void()>> steps = {[&] { listed = wrk_path; }};
    for (auto &step : cancel()) steps.push_back(step);
    menu(AFL_CMD_OPEN, steps);
    EXPECT_TRUE(fs::equivalent(listed, disk("Airfoils"))) << listed;
    C_to_C(folder("Mine:").c_str(), wrk_path);
    menu(AFL_CMD_OPEN, {[&] { listed = wrk_path; }, cancel()[0], cancel()[1]});
    EXPECT_TRUE(fs::equivalent(listed, disk("Mine"))) << listed;
}

// Save As takes a name typed letter by letter as long as a file's name may be (it cut names at
// 30 characters): the shipped airfoils' longest, which an aircraft's airfoil field holds whole,
// is saved as it is; a longer one too, with a word that no wing can name it.
TEST_F(Files, SaveAsTakesTheWholeNameTyped)
{
    const auto typed = [](const std::string &name) {
        return std::vector<std::function<void()>>{[] { g_cs_input[0] = 0; },
                                                  [name] {
                                                      for (char c : name)
                                                          PLAT_post_message(wnd.wind, PLAT_MSG_CHAR, c, 0);
                                                  },
                                                  [] {}, [] { return_hit = 1; }};
    };
    const struct {
        std::string name;
        bool told;
    } rows[] = {{"NACA 2412 (riveted wing in service)", false},
                {"NACA 2412 (riveted wing in service, rebuilt in 2024 by the club)", true}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        edit();
        alerts.clear();
        menu(AFL_CMD_SAVE_AS, typed(r.name));
        EXPECT_EQ(set.airfoil_mod, 0);
        EXPECT_EQ(std::string(set.C_file), r.name + ".afl");
        EXPECT_TRUE(fs::exists(disk("Mine/" + r.name + ".afl")));
        ASSERT_EQ(alerts.size(), r.told ? 1u : 0u);
        if (r.told) {
            EXPECT_EQ(alerts[0].lines[1], r.name + ".afl");
        }
    }
    // Past the file system's limit the name is cut, and the browser says why.
    std::size_t kept = 0;
    std::vector<std::function<void()>> steps = typed(std::string(300, 'a'));
    steps.back() = [&] { kept = std::strlen(g_cs_input); };
    for (auto &step : cancel()) steps.push_back(step);
    menu(AFL_CMD_SAVE_AS, steps);
    EXPECT_EQ(kept, std::size_t{OPENSAVE_NAME_BYTES});
}

// No command of Wingsmith that writes (Save, Save As, a new airfoil saved, Re-save all, Quit,
// the keep at an end from outside) writes the data the installation ships in Resources/.
TEST_F(Files, NoCommandWritesTheInstallationsData)
{
    kvtest::expect_shipped_data_unchanged(
        dir.path(),
        {{"Save As", [&] { save_as("Shipped check"); }},
         {"Save", [&] { edit(), menu(AFL_CMD_SAVE); }},
         {"a new airfoil saved",
          [&] {
              answer = 2;
              menu(AFL_CMD_NEW);
              edit();
              menu(AFL_CMD_SAVE, type_name("Brand new"));
              EXPECT_TRUE(fs::exists(disk("Mine/Brand new.afl")));
          }},
         {"Re-save all",
          [&] {
              open_kept_edit = 1;  // its OK
              menu(AFL_CMD_RESAVE_ALL);
          }},
         {"Quit, saving",
          [&] {
              edit();
              answer = 1;
              menu(AFL_CMD_QUIT);
              EXPECT_EQ(gdone, 1);
              restart();
          }},
         {"kept at an end from outside", [&] {
              edit();
              end_by_signal(SIGTERM);
              start();
              EXPECT_EQ(set.airfoil_mod, 1);
          }}});
}

// Save As onto a file that is there asks first (it replaced it unasked): Cancel leaves the file
// as it was and the browser up for another name, Replace writes it.
TEST_F(Files, SaveAsOntoAFileThereAsksFirst)
{
    kvtest::write_file(dir.path() / "Mine" / "Taken.afl", "an airfoil of the user's");
    for (const auto &c : kvtest::replace_answers) {
        SCOPED_TRACE(c.what);
        edit();
        std::vector<std::string> asked;
        const auto keep = question_test_hook;
        question_test_hook = [&](const char *line, int) {
            asked.push_back(line);
            return c.answer;
        };
        std::vector<std::function<void()>> steps = type_name("Taken");
        if (!c.replaced)
            for (auto &step : cancel()) steps.push_back(step);
        menu(AFL_CMD_SAVE_AS, steps);
        question_test_hook = keep;
        EXPECT_EQ(asked, std::vector<std::string>{"Taken.afl"});
        EXPECT_EQ(file("Mine/Taken.afl") == "an airfoil of the user's", !c.replaced);
        EXPECT_EQ(set.airfoil_mod, c.replaced ? 0 : 1);
    }
}

TEST_F(Files, SaveAsNewOpenAndSaveKeepTheAirfoil)
{
    edit();
    EXPECT_EQ(set.airfoil_mod, 1);
    menu(AFL_CMD_SAVE_AS, type_name("My foil"));
    EXPECT_EQ(set.airfoil_mod, 0);
    EXPECT_STREQ(set.C_file, "My foil.afl");
    EXPECT_EQ(std::string(set.C_path), disk("Mine/My foil.afl"));
    const std::string saved = file("Mine/My foil.afl");
    EXPECT_EQ(saved.substr(0, 36), "I\n700 version\n1234 device type code\n");
    const auto kept = std::make_unique<airfoil_struct>(foil());

    menu(AFL_CMD_NEW);  // nothing unsaved: no question
    EXPECT_TRUE(questions.empty());
    EXPECT_STREQ(set.C_file, "Untitled.afl");
    EXPECT_STREQ(set.C_path, "");
    EXPECT_FLOAT_EQ(foil().Lstall, 1.6f);

    menu(AFL_CMD_OPEN, press_return());  // the only file in the folder
    EXPECT_EQ(browser_steps_done, 1u);
    EXPECT_STREQ(set.C_file, "My foil.afl");
    EXPECT_EQ(set.airfoil_mod, 0);
    EXPECT_FLOAT_EQ(foil().Lstall, 1.7f);
    EXPECT_FLOAT_EQ(foil().clM[0][0], kept->clM[0][0]);
    EXPECT_FLOAT_EQ(foil().Llinrange, 10.0f);
    for (int row = 0; row < AFL_ROWS; ++row) {
        ASSERT_NEAR(foil().cl[0][0][row], kept->cl[0][0][row], 6e-6f) << row;
        ASSERT_NEAR(foil().cd[0][0][row], kept->cd[0][0][row], 6e-6f) << row;
        ASSERT_NEAR(foil().cm[0][0][row], kept->cm[0][0][row], 6e-6f) << row;
    }

    edit();
    menu(AFL_CMD_SAVE);  // Save writes over the file it came from
    EXPECT_EQ(set.airfoil_mod, 0);
    const auto back = std::make_unique<airfoil_struct>();
    ASSERT_EQ(afl_read_file(*back, 0, 0, disk("Mine/My foil.afl").c_str()), 1);
    EXPECT_FLOAT_EQ(back->Lstall, 1.8f);
    EXPECT_TRUE(alerts.empty());
}

TEST_F(Files, ANewAirfoilAsksForANameWhenSavedAndCancelKeepsItUnsaved)
{
    save_as("old");
    const std::string old_text = file("Mine/old.afl");
    menu(AFL_CMD_NEW);
    edit();
    menu(AFL_CMD_SAVE, cancel());  // no file yet: the browser asks for a name
    EXPECT_GE(browser_steps_done, 1u);
    EXPECT_EQ(set.airfoil_mod, 1);
    EXPECT_EQ(file("Mine/old.afl"), old_text);  // never written over by the new airfoil
    menu(AFL_CMD_SAVE, type_name("new"));
    EXPECT_EQ(set.airfoil_mod, 0);
    EXPECT_TRUE(fs::exists(disk("Mine/new.afl")));
}

// Ctrl+Q is File > Quit: it asks about unsaved changes first.
TEST_F(Files, CtrlQQuits)
{
    save_as("q");
    edit();
    answer = 3;
    questions.clear();
    for (int round = 0; round < 2; ++round) {
        PLAT_script_set_key(PLAT_VK_CONTROL, 1);
        PLAT_post_message(wnd.wind, PLAT_MSG_KEYDOWN, 'Q', 0);
        PLAT_post_message(wnd.wind, PLAT_MSG_KEYUP, 'Q', 0);
        frame();
        PLAT_script_set_key(PLAT_VK_CONTROL, 0);
        if (round == 0) {
            EXPECT_EQ(questions.size(), 1u);  // cancelled: still running
            EXPECT_EQ(gdone, 0);
            answer = 2;
        }
    }
    EXPECT_EQ(gdone, 1);
}

TEST_F(Files, UnsavedChangesAreAskedAboutBeforeNewOpenAndQuit)
{
    save_as("q");
    std::string on_disk = file("Mine/q.afl");
    struct {
        int code, answer;
        bool done, saved;
    } cases[] = {
        {200, 3, false, false},  // Cancel: nothing happens
        {201, 3, false, false},
        {207, 3, false, false},  // the program keeps running
        {207, 2, true, false},   // Don't save: quits, the file stays as it was
        {207, 1, true, true},    // Save, then quit
        {200, 1, true, true},    // Save, then a new airfoil
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " answered " + std::to_string(c.answer));
        gdone = 0;
        fs::remove(prefs_file());
        C_to_C(disk("Mine/q.AFL").c_str(), set.C_path);
        C_to_C("q.AFL", set.C_file);
        edit();
        const float lstall = foil().Lstall;
        questions.clear();
        answer = c.answer;
        menu(c.code);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0], "q.AFL");
        EXPECT_EQ(gdone == 1, c.code == 207 && c.done);
        EXPECT_EQ(fs::exists(prefs_file()), c.code == 207 && c.done);
        EXPECT_EQ(file("Mine/q.afl") != on_disk, c.saved);
        on_disk = file("Mine/q.afl");
        if (c.code == 200 && c.done) {
            EXPECT_STREQ(set.C_file, "Untitled.afl");
        } else if (!c.done) {
            EXPECT_FLOAT_EQ(foil().Lstall, lstall);
            EXPECT_EQ(set.airfoil_mod, 1);
        }
    }
    gdone = 0;
}

TEST_F(Files, AFailedSaveKeepsTheChangesAndStopsTheCommandWaitingForIt)
{
    save_as("ok");
    C_to_C(folder("No such folder:ok.afl").c_str(), set.C_path);
    edit();
    menu(AFL_CMD_SAVE);
    EXPECT_EQ(set.airfoil_mod, 1);
    ASSERT_EQ(alerts.size(), 1u);  // the writer says why
    EXPECT_EQ(alerts[0].type, ALERT_NOTICE);

    answer = 1;  // Save, then quit: the save fails, so the program stays with the changes
    menu(AFL_CMD_QUIT);
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(gdone, 0);
    EXPECT_EQ(set.airfoil_mod, 1);
    EXPECT_FALSE(fs::exists(prefs_file()));

    menu(AFL_CMD_SAVE_AS, type_name("rescued"));
    EXPECT_EQ(set.airfoil_mod, 0);
    EXPECT_TRUE(fs::exists(disk("Mine/rescued.afl")));
}

TEST_F(Files, ALastAirfoilThatIsNoLongerAnAirfoilIsForgottenAtTheNextStart)
{
    save_as("last");
    menu(AFL_CMD_QUIT);
    ASSERT_EQ(gdone, 1);
    kvtest::write_file(disk("Mine/last.afl"), "I\n700 version\n9999 device type code\n");
    restart();  // a notice, not the end of the program at every start
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back().type, ALERT_NOTICE);
    EXPECT_EQ(alerts.back().lines[0], "This does not appear to be a valid Airfoil for Wingsmith!");
    EXPECT_STREQ(set.C_path, "");
    EXPECT_STREQ(set.C_file, "");
    EXPECT_EQ(gdone, 0);
}

// A last airfoil that is there but does not read starts the defaults with one notice naming
// it, under no name of its own, and the file stays as it is.
TEST_F(Files, ADamagedLastAirfoilIsNamedAndTheDefaultsStartUnnamed)
{
    save_as("last");
    menu(AFL_CMD_QUIT);
    ASSERT_EQ(gdone, 1);
    const std::string whole = file("Mine/last.afl");  // saved with a lower-case extension
    std::string noise = kvtest::noise_bytes(whole.size());
    std::string version = whole;
    version.replace(2, 3, "707");
    struct damage {
        const char *kind;
        std::string bytes;
    };
    for (const damage &d : {damage{"zero bytes", ""}, damage{"random bytes", noise}, damage{"unknown version", version},
                            damage{"cut at half", whole.substr(0, whole.size() / 2)}}) {
        SCOPED_TRACE(d.kind);
        kvtest::write_file(disk("Mine/last.afl"), d.bytes);
        alerts.clear();
        restart();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].type, ALERT_NOTICE);
        EXPECT_EQ(alerts[0].lines[0], "This airfoil file is cut short or damaged:");
        EXPECT_EQ(alerts[0].lines[1], disk("Mine/last.afl"));
        EXPECT_STREQ(set.C_path, "");
        EXPECT_EQ(gdone, 0);
        EXPECT_EQ(file("Mine/last.afl"), d.bytes);
        // The path is forgotten by the next quit; put it back for the next kind of damage.
        C_to_C(disk("Mine/last.afl").c_str(), set.C_path);
        menu(AFL_CMD_QUIT);
    }
}

TEST_F(Files, QuittingAndRestartingBringsBackTheViewAndTheLastAirfoil)
{
    save_as("last");
    APPLICATION_handlemenu(AFL_CMD_FULL_RANGE);
    menu(AFL_CMD_QUIT);
    ASSERT_EQ(gdone, 1);
    restart();
    EXPECT_EQ(set.full_range, 1);
    EXPECT_STREQ(set.C_file, "last.afl");
    EXPECT_FLOAT_EQ(foil().Lstall, 1.7f);
    EXPECT_EQ(set.airfoil_mod, 0);

    // Changes let go at the Quit are gone after a restart: the file as it was saved, with
    // nothing marked changed that a later command would ask to save.
    edit();
    answer = 2;
    menu(AFL_CMD_QUIT);
    restart();
    EXPECT_FLOAT_EQ(foil().Lstall, 1.7f);
    EXPECT_EQ(set.airfoil_mod, 0);
    menu(AFL_CMD_NEW);
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_STREQ(set.C_file, "Untitled.afl");
}

TEST_F(Files, ClosingTheWindowIsTheQuitCommand)
{
    save_as("c");
    std::string on_disk = file("Mine/c.afl");
    struct {
        int answer;
        bool done, saved;
    } cases[] = {
        {3, false, false},  // Cancel keeps the program and the changes
        {2, true, false},   // Don't save: ends, the file as it was
        {1, true, true},    // Save, then end
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("answered " + std::to_string(c.answer));
        gdone = 0;
        fs::remove(prefs_file());
        edit();
        const float lstall = foil().Lstall;
        questions.clear();
        answer = c.answer;
        PLAT_post_message(wnd.wind, PLAT_MSG_CLOSE, PLAT_CLOSE_WINDOW, 0);
        frame();
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(gdone == 1, c.done);
        EXPECT_EQ(fs::exists(prefs_file()), c.done);
        EXPECT_EQ(file("Mine/c.afl") != on_disk, c.saved);
        on_disk = file("Mine/c.afl");
        if (!c.done) {
            EXPECT_FLOAT_EQ(foil().Lstall, lstall);
            EXPECT_EQ(set.airfoil_mod, 1);
            frame();  // the request was answered: no second question
            EXPECT_EQ(questions.size(), 1u);
        }
    }

    // Without changes the close ends the program at once, its settings written.
    gdone = 0;
    fs::remove(prefs_file());
    questions.clear();
    PLAT_post_message(wnd.wind, PLAT_MSG_CLOSE, PLAT_CLOSE_WINDOW, 0);
    frame();
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(gdone, 1);
    EXPECT_TRUE(fs::exists(prefs_file()));
    gdone = 0;
}

TEST_F(Files, AWindowCloseWaitsForTheOpenQuestion)
{
    save_as("w");
    edit();
    // New asks in its own window; the close arrives while it is up and waits. New is
    // answered with Cancel (a click on its third button), then the close asks its own question.
    question_test_hook = nullptr;
    static int step;
    static std::vector<std::string> *asked;
    step = 0;
    asked = &questions;
    program_hooks.frame_after_menu_slide = [] {
        if (wnd.top_win != WIN_QUESTION) return;
        switch (step++) {
        case 0: PLAT_post_message(wnd.wind, PLAT_MSG_CLOSE, PLAT_CLOSE_WINDOW, 0); break;
        case 2:
            post_move(wnd.win_dx - 80.0f, 25.0f);
            PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONDOWN, 0, 0);
            PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONUP, 0, 0);
            // The next question (the close's) is answered here.
            question_test_hook = [](const char *line, int) {
                asked->push_back(line);
                return 3;
            };
            break;
        default: break;
        }
    };
    APPLICATION_handlemenu(AFL_CMD_NEW);
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(gdone, 0);
    EXPECT_EQ(set.airfoil_mod, 1);  // New was cancelled
    frame();
    program_hooks.frame_after_menu_slide = nullptr;
    EXPECT_EQ(questions.size(), 1u);  // the close, once the question of New had its answer
    EXPECT_EQ(gdone, 0);
    EXPECT_EQ(set.airfoil_mod, 1);
}

// SIGTERM, and SIGHUP (the terminal closed), end the same way.
class FilesOnSignal : public Files, public ::testing::WithParamInterface<int> {};

TEST_P(FilesOnSignal, ATerminationSignalEndsWithoutAQuestionAndKeepsTheSettings)
{
    save_as("t");
    const std::string on_disk = file("Mine/t.afl");
    APPLICATION_handlemenu(AFL_CMD_FULL_RANGE);
    edit();
    fs::remove(prefs_file());
    std::raise(GetParam());
    frame();
    EXPECT_EQ(gdone, 1);
    EXPECT_TRUE(questions.empty());
    VEZEZU_finishup();
    EXPECT_EQ(file("Mine/t.afl"), on_disk);  // unsaved changes are not written without asking
    ASSERT_TRUE(fs::exists(prefs_file()));
    set.full_range = 0;
    handle_prefs(0, 7, gen_path);
    EXPECT_EQ(set.full_range, 1);
    EXPECT_EQ(set.airfoil_mod, 1);  // so the next start still knows
    EXPECT_TRUE(fs::exists(disk("Resources/Preferences/Kestovar 7 Resolution.prf")));
}

INSTANTIATE_TEST_SUITE_P(Signals, FilesOnSignal, ::testing::Values(SIGTERM, SIGHUP));

TEST_F(Files, ATerminationSignalEndsAnAlertWindow)
{
    alert_test_hook = nullptr;  // the alert's own window, on the scripted screen
    int frames = 0;
    program_hooks.frame_after_menu_slide = [] {};
    static int *count = nullptr;
    count = &frames;
    program_hooks.frame_after_menu_slide = [] {
        if ((*count)++ == 2) std::raise(SIGTERM);
    };
    VEZEZU_alert(0, "A notice", "", "", "", ALERT_NOTICE);
    program_hooks.frame_after_menu_slide = nullptr;
    EXPECT_EQ(gdone, 1);
    EXPECT_GE(frames, 3);
    EXPECT_NE(wnd.top_win, WIN_ALERT);
}

using FilesDeathTest = Files;

TEST_F(FilesDeathTest, ATerminationSignalEndsTheProgramFromABlockingMessageBox)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    APPLICATION_handlemenu(AFL_CMD_FULL_RANGE);
    fs::remove(prefs_file());
    static void (*program_writes)() = nullptr;
    static std::string written;
    program_writes = program_hooks.write_prefs;
    written = prefs_file();
    // The way out runs on the signal's watcher thread and ends the process: what it wrote is
    // told on stderr for the parent to see.
    program_hooks.write_prefs = [] {
        program_writes();
        const std::string bytes = kvtest::read_file(written);
        std::fprintf(stderr, "settings written: %zu bytes, full range %d\n", bytes.size(),
                     bytes.size() > 5 ? bytes[5] : -1);
    };
    EXPECT_EXIT(
        {
            alert_test_hook = nullptr;
            ogl_ready = 0;  // before the window exists alerts are system message boxes
            PLAT_script_message_box([](const char *, const char *) {
                std::raise(SIGTERM);
                for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(10));  // the box blocks
            });
            VEZEZU_alert(0, "A notice", "", "", "", ALERT_NOTICE);
        },
        ::testing::ExitedWithCode(0), "settings written: 1013 bytes, full range 1");
    program_hooks.write_prefs = program_writes;
}

}  // namespace wingsmith_files_test
