// The file commands: New, Open, Save, Save As and Quit with their save questions, the ".acf"
// the saved path gets, an open that fails keeping the aircraft being edited, and the
// window's close and Ctrl+Q taking the way of Quit.
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "hullwright_harness.H"
#include "shipped_data.H"
#include "image_bytes.H"
#include "HL_GRAPH.H"
#include "HL_OPENSAVE.H"
#include "HL_WINDOWS.H"
#include "IO_UTILS.H"
#include "HL_BTN.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace hullwright_files_test {

using hullwright_test::Editor;

namespace {

namespace fs = std::filesystem;

const char *const trainer = "Aircraft/General Aviation/Trainer/Trainer.acf";

class Files : public Editor {
protected:
    void prepare_install() override
    {
        copy_aircraft(trainer, "Aircraft/Test/Start.acf");
        copy_aircraft(trainer, "Aircraft/Other/Other.acf");
    }
    void SetUp() override
    {
        Editor::SetUp();
        open_start();
    }
    // The editor with Start.acf read, nothing changed.
    void open_start()
    {
        C_to_C("Start.acf", pln[0].name);
        C_to_C(installed("Aircraft/Test/Start.acf").c_str(), pln[0].path);
        ASSERT_EQ(read_acf(1, 0), 1);
        ASSERT_EQ(set.acf_mod, 0);
        alerts.clear();
    }
    std::string file(const std::string &rel) const { return kvtest::read_file(disk(rel)); }
    std::string prefs_file() const { return disk("Resources/Preferences/Kestovar 7 Hullwright.prf"); }
    // A weapon of the editor, named and in a folder it can be written to (or not).
    void name_weapon(bool writable)
    {
        if (writable) fs::create_directories(dir.path() / "Weapons");
        C_to_C("Test.wpn", set.weapn_name);
        set.weapn_path[0] = 0;
    }
};

}  // namespace

TEST_F(Files, TheSaveQuestionsGuardNewOpenAndQuit)
{
    enum { AIRCRAFT, WEAPON };
    struct {
        int command, changed, answer;
        bool runs, saved;
    } cases[] = {
        {200, AIRCRAFT, 1, true, true},  {200, AIRCRAFT, 2, true, false}, {200, AIRCRAFT, 3, false, false},
        {201, AIRCRAFT, 1, true, true},  {201, AIRCRAFT, 2, true, false}, {201, AIRCRAFT, 3, false, false},
        {205, AIRCRAFT, 1, true, true},  {205, AIRCRAFT, 2, true, false}, {205, AIRCRAFT, 3, false, false},
        {200, WEAPON, 1, true, true},    {200, WEAPON, 2, true, false},   {200, WEAPON, 3, false, false},
        {201, WEAPON, 1, true, true},    {201, WEAPON, 2, true, false},   {201, WEAPON, 3, false, false},
        {205, WEAPON, 1, true, true},    {205, WEAPON, 2, true, false},   {205, WEAPON, 3, false, false},
    };
    const std::string start_file = file("Aircraft/Test/Start.acf");
    for (const auto &c : cases) {
        SCOPED_TRACE("command " + std::to_string(c.command) + (c.changed == AIRCRAFT ? ", aircraft" : ", weapon") +
                     " changed, answer " + std::to_string(c.answer));
        open_start();
        kvtest::write_file(dir.path() / "Aircraft/Test/Start.acf", start_file);
        fs::remove_all(dir.path() / "Weapons");
        fs::remove(prefs_file());
        gdone = 0;
        questions.clear();
        answers = {c.answer};
        if (c.changed == AIRCRAFT) {
            pln[0].Vne_kts = 321.0f;
            set.acf_mod = 1;
        } else {
            name_weapon(true);
            pln[0].wpn[WPN_EDIT_SLOT].type = 3;
            set.wpn_mod = 1;
        }

        menu(c.command, pick_in(installed("Aircraft/Other/")));

        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0], c.changed == AIRCRAFT ? "Start.acf" : "Test.wpn");
        const bool ran = c.command == 200   ? pln[0].name[0] == 0
                         : c.command == 201 ? std::strcmp(pln[0].name, "Other.acf") == 0
                                            : gdone == 1;
        EXPECT_EQ(ran, c.runs);
        EXPECT_EQ(fs::exists(prefs_file()), c.command == 205 && c.runs);
        const bool saved = c.changed == AIRCRAFT ? file("Aircraft/Test/Start.acf") != start_file
                                                 : fs::exists(dir.path() / "Weapons/Test.wpn");
        EXPECT_EQ(saved, c.saved);
        const int still_changed = c.changed == AIRCRAFT ? set.acf_mod : set.wpn_mod;
        if (!c.runs || c.command != 205) {
            EXPECT_EQ(still_changed, c.runs ? 0 : 1);
        }
        EXPECT_TRUE(alerts.empty()) << alerts[0].lines[0];
    }
    gdone = 0;
}

TEST_F(Files, BothChangedAreAskedAboutInTurn)
{
    name_weapon(true);
    set.acf_mod = set.wpn_mod = 1;
    // Not saving the aircraft still asks about the weapon; refusing that question cancels.
    answers = {2, 3};
    menu(PLN_CMD_QUIT);
    EXPECT_EQ(questions, (std::vector<std::string>{"Start.acf", "Test.wpn"}));
    EXPECT_EQ(gdone, 0);
    // Refusing the first question asks no second one.
    questions.clear();
    answers = {3};
    menu(PLN_CMD_NEW);
    EXPECT_EQ(questions, (std::vector<std::string>{"Start.acf"}));
    EXPECT_STREQ(pln[0].name, "Start.acf");
}

TEST_F(Files, AFailedWriteInTheQuestionCancelsTheCommand)
{
    for (int command : {200, 201, 205}) {
        SCOPED_TRACE(command);
        // The aircraft's folder is gone: the save fails and says so.
        open_start();
        C_to_C(installed("Aircraft/Gone/Start.acf").c_str(), pln[0].path);
        set.acf_mod = 1;
        answers = {1};
        menu(command, pick_in(installed("Aircraft/Other/")));
        EXPECT_STREQ(pln[0].name, "Start.acf");
        EXPECT_EQ(gdone, 0);
        EXPECT_EQ(set.acf_mod, 1);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].type, ALERT_NOTICE);

        // No folder to write the weapon into: the weapon stays changed, the command waits.
        open_start();
        name_weapon(false);
        set.wpn_mod = 1;
        answers = {1};
        menu(command, pick_in(installed("Aircraft/Other/")));
        EXPECT_STREQ(pln[0].name, "Start.acf");
        EXPECT_EQ(gdone, 0);
        EXPECT_EQ(set.wpn_mod, 1);
        EXPECT_FALSE(fs::exists(prefs_file()));
    }
}

TEST_F(Files, SavedPathsAndNamesEndInAcf)
{
    const struct {
        const char *given, *name, *file;  // the name follows the file, whose extension the writer keeps in small letters
    } cases[] = {
        {"a", "a.acf", "a.acf"},     {"ab", "ab.acf", "ab.acf"}, {"abc", "abc.acf", "abc.acf"},
        {"x.acf", "x.acf", "x.acf"}, {"X.ACF", "X.acf", "X.acf"}, {"x.Acf", "x.acf", "x.acf"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given);
        const std::string folder = std::string("Aircraft/Names ") + c.given + "/";
        fs::create_directories(dir.path() / folder);
        C_to_C(c.given, pln[0].name);
        C_to_C(installed(folder + c.given).c_str(), pln[0].path);
        set.acf_mod = 1;
        menu(PLN_CMD_SAVE);
        EXPECT_EQ(set.acf_mod, 0);
        EXPECT_STREQ(pln[0].name, c.name);
        EXPECT_EQ(std::string(pln[0].path), disk(folder + c.file));
        int files = 0;
        for (const auto &e : fs::directory_iterator(dir.path() / folder)) {
            EXPECT_EQ(e.path().filename(), c.file);
            ++files;
        }
        EXPECT_EQ(files, 1);
    }
}

TEST_F(Files, ANewAircraftIsNamedWhenSavedAndACancelKeepsItChanged)
{
    menu(PLN_CMD_NEW);
    EXPECT_EQ(pln[0].name[0], 0);
    // Changed and not named yet: the questions name the new aircraft and weapon so, never "".
    set.acf_mod = set.wpn_mod = 1;
    answers = {2, 3};
    menu(PLN_CMD_QUIT);
    EXPECT_EQ(questions, (std::vector<std::string>{"the new aircraft", "the new weapon"}));
    EXPECT_EQ(gdone, 0);
    set.wpn_mod = 0;
    set.acf_mod = 1;
    menu(PLN_CMD_SAVE, cancel());  // no name yet: the chooser asks, and is cancelled
    EXPECT_EQ(set.acf_mod, 1);
    menu(PLN_CMD_SAVE_AS, cancel());
    EXPECT_EQ(set.acf_mod, 1);

    menu(PLN_CMD_SAVE, {[this] { C_to_C(installed("Aircraft/Test/").c_str(), wrk_path); }, [] { C_to_C("Fresh", g_cs_input); },
               [] { return_hit = 1; }});
    EXPECT_EQ(set.acf_mod, 0);
    EXPECT_STREQ(pln[0].name, "Fresh.acf");
    EXPECT_TRUE(fs::exists(dir.path() / "Aircraft/Test/Fresh.acf"));
}

// Save As offers the aircraft's own name with the extension the installation's aircraft have,
// however the name had it, and Return on that offer saves the file under that very name.
TEST_F(Files, SaveAsOffersTheNameWithTheInstallationsExtension)
{
    const struct {
        const char *name, *offered;
    } cases[] = {{"Start.acf", "Start.acf"}, {"Start.ACF", "Start.acf"}, {"My Jet.Acf", "My Jet.acf"}, {"Glider", "Glider"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        open_start();
        C_to_C(c.name, pln[0].name);
        std::string offered;
        menu(PLN_CMD_SAVE_AS, {[&] {
                       offered = g_cs_input;
                       C_to_C(installed("Aircraft/Other/").c_str(), wrk_path);
                   },
                   [] { return_hit = 1; }});
        EXPECT_EQ(offered, c.offered);
        const std::string saved = std::string(c.offered) + (fs::path(c.offered).has_extension() ? "" : ".acf");
        EXPECT_EQ(pln[0].name, saved);
        EXPECT_EQ(std::string(pln[0].path), disk("Aircraft/Other/" + saved));
        EXPECT_TRUE(fs::exists(dir.path() / "Aircraft/Other" / saved));
    }
}

// Save As starts in the folder of the aircraft open, so a copy saved at once lands beside
// the paint and airfoils it reads; a new aircraft has no folder and starts in the aircraft one.
TEST_F(Files, SaveAsStartsInTheOpenAircraftsOwnFolder)
{
    const struct {
        const char *open, *folder;  // open nullptr: a new aircraft
    } cases[] = {{"Aircraft/Test/Start.acf", "Aircraft/Test/"},
                 {"Aircraft/Other/Other.acf", "Aircraft/Other/"},
                 {nullptr, "Aircraft/"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.open ? c.open : "new aircraft");
        if (c.open) {
            C_to_C(fs::path(c.open).filename().string().c_str(), pln[0].name);
            C_to_C(installed(c.open).c_str(), pln[0].path);
            ASSERT_EQ(read_acf(1, 0), 1);
        } else {
            menu(PLN_CMD_NEW);
        }
        std::string shown;
        menu(PLN_CMD_SAVE_AS, {[&] {
                       shown = wrk_path;
                       C_to_C("Copy", g_cs_input);
                   },
                   [] { return_hit = 1; }});
        EXPECT_TRUE(fs::equivalent(shown, disk(c.folder))) << shown;
        EXPECT_TRUE(fs::exists(dir.path() / c.folder / "Copy.acf"));
        fs::remove(dir.path() / c.folder / "Copy.acf");
    }
}

// No command of Hullwright that writes (Save, Save As, a new aircraft saved, the weapon saved,
// the paint outlines and touched-up textures, Re-save all, Quit, the keep at an end from outside)
// writes the data the installation ships in Resources/.
TEST_F(Files, NoCommandWritesTheInstallationsData)
{
    const auto edit = [] {
        pln[0].Vne_kts += 1.0f;
        set.acf_mod = 1;
    };
    kvtest::expect_shipped_data_unchanged(
        dir.path(),
        {{"Save", [&] { edit(), menu(PLN_CMD_SAVE); }},
         {"Save As", [&] { edit(), menu(PLN_CMD_SAVE_AS, type_name("Copy")); }},
         {"a new aircraft saved",
          [&] {
              answers = {2};
              menu(PLN_CMD_NEW);
              edit();
              menu(PLN_CMD_SAVE, type_name("Brand New"));
              EXPECT_TRUE(fs::exists(dir.path() / "Aircraft/Brand New.acf"));
          }},
         {"the weapon saved",
          [&] {
              name_weapon(true);
              set.wpn_mod = 1;
              answers = {1};
              EXPECT_EQ(check_wpn_save(), 1);
          }},
         {"the paint outlines and the touched-up textures",
          [&] {
              menu(PLN_CMD_PAINT_OUTLINE);
              menu(PLN_CMD_TOUCH_UP_TEXTURES);
          }},
         {"Re-save all", [&] { menu(PLN_CMD_RESAVE_ALL); }},
         {"Quit, saving", [&] {
              edit();
              answers = {1};
              menu(PLN_CMD_QUIT);
              EXPECT_EQ(gdone, 1);
              restart();
          }},
         {"kept at an end from outside", [&] {
              open_start();
              edit();
              end_by_signal(SIGTERM);
              start();
              EXPECT_EQ(set.acf_mod, 1);
          }}});
}

// The airfoil window's file buttons open the aircraft's own "airfoils" folder, which its airfoils
// are looked for in first (they opened the installation's "Airfoils"), and the installation's
// when the aircraft has none.
TEST_F(Files, TheAirfoilButtonsOpenTheAircraftsOwnAirfoils)
{
    const struct {
        const char *what;
        bool own_folder;
        std::string listed;
    } cases[] = {{"an aircraft without its own", false, "Airfoils"}, {"an aircraft with its own", true, "Aircraft/Test/airfoils"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.own_folder) kvtest::write_file(dir.path() / "Aircraft/Test/airfoils/Own.afl", "an airfoil");
        menu(PLN_WIN_AIRFOILS);
        std::string listed;
        std::vector<std::function<void()>> steps = {[&] { listed = wrk_path; }};
        for (auto &step : cancel()) steps.push_back(step);
        char name[500] = "", path[500] = "";
        with_chooser(steps, [&] { btn_file_browser(WIN_FILE_OPEN, 2, name, path); });
        EXPECT_TRUE(fs::equivalent(IO_disk_path(listed.c_str()), disk(c.listed))) << listed;
        VEZEZU_startwind(WIN_MAIN, "test");
    }
}

// Save As onto a file that is there asks first (it replaced it unasked): Cancel leaves the file
// as it was and the browser up for another name, Replace writes it; the weapon's Save As asks
// the same.
TEST_F(Files, SaveAsOntoAFileThereAsksFirst)
{
    for (const auto &c : kvtest::replace_answers) {
        SCOPED_TRACE(c.what);
        const std::string before = file("Aircraft/Other/Other.acf");
        pln[0].Vne_kts += 11.0f;
        set.acf_mod = 1;
        std::vector<std::string> asked;
        const auto keep = question_test_hook;
        question_test_hook = [&](const char *line, int) {
            asked.push_back(line);
            return c.answer;
        };
        std::vector<std::function<void()>> steps = {[this] { C_to_C(installed("Aircraft/Other/").c_str(), wrk_path); },
                                                    [] { C_to_C("Other", g_cs_input); }, [] { return_hit = 1; }};
        const auto give_up = cancel();
        if (!c.replaced) steps.insert(steps.end(), give_up.begin(), give_up.end());
        menu(PLN_CMD_SAVE_AS, steps);
        question_test_hook = keep;
        EXPECT_EQ(asked, std::vector<std::string>{"Other.acf"});
        EXPECT_EQ(file("Aircraft/Other/Other.acf") == before, !c.replaced);
        EXPECT_EQ(set.acf_mod, c.replaced ? 0 : 1);
        open_start();
    }
}

// Save As takes the aircraft's pictures along under the new name, so the copy loads painted;
// the browser's Save button saves as Return does.
TEST_F(Files, SaveAsCopiesThePaintAndHasASaveButton)
{
    C_to_C("Start.acf", pln[0].name);
    C_to_C(installed("Aircraft/Test/Start.acf").c_str(), pln[0].path);
    ASSERT_EQ(read_acf(1, 0), 1);
    kvtest::write_file(dir.path() / "Aircraft/Test/Start_paint.bmp", "paint");
    kvtest::write_file(dir.path() / "Aircraft/Test/Start_paint2_LIT.bmp", "lit");
    kvtest::write_file(dir.path() / "Aircraft/Test/Copy_paint2_LIT.bmp", "already there");
    menu(PLN_CMD_SAVE_AS, {[] {
                   C_to_C("Copy", g_cs_input);
                   post_move(255, 28);
                   PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONDOWN, 0, 0);
               },
               [] { PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONUP, 0, 0); }});
    ASSERT_TRUE(fs::exists(dir.path() / "Aircraft/Test/Copy.acf"));
    EXPECT_EQ(kvtest::read_file(dir.path() / "Aircraft/Test/Copy_paint.bmp"), "paint");
    EXPECT_EQ(kvtest::read_file(dir.path() / "Aircraft/Test/Copy_paint2_LIT.bmp"), "already there");
    EXPECT_FALSE(fs::exists(dir.path() / "Aircraft/Test/Copy_paint2.bmp"));
    EXPECT_TRUE(alerts.empty()) << alerts[0].lines[0];
}

// Save As of an aircraft writes what Save writes but for the new name and path, each field
// cleared past the text's end: a shorter name left the end of the longer one in the file.
TEST_F(Files, SaveAsWritesWhatSaveWritesUnderTheNewNameAndPath)
{
    fs::create_directories(dir.path() / "Aircraft/C");
    menu(PLN_CMD_SAVE);
    const std::string saved = file("Aircraft/Test/Start.acf");
    menu(PLN_CMD_SAVE_AS, {[this] { C_to_C(installed("Aircraft/C/").c_str(), wrk_path); }, [] { C_to_C("B", g_cs_input); },
               [] { return_hit = 1; }});
    const std::string copy = file("Aircraft/C/B.acf");
    ASSERT_EQ(copy.size(), saved.size());
    // A text field of the file (after its 5 header bytes): the text, then zeros to its end.
    const auto field = [](const std::string &f, std::size_t at, std::size_t size) {
        const std::string bytes = f.substr(5 + at, size);
        const std::size_t end = bytes.find('\0');
        return end != std::string::npos && bytes.find_first_not_of('\0', end) == std::string::npos
                   ? bytes.substr(0, end)
                   : "not cleared past \"" + bytes.substr(0, end) + "\"";
    };
    const std::size_t name_at = offsetof(pln_struct, name), path_at = offsetof(pln_struct, path);
    EXPECT_EQ(field(copy, name_at, sizeof pln[0].name), "B.acf");
    EXPECT_EQ(field(copy, path_at, sizeof pln[0].path), pln[0].path);
    EXPECT_TRUE(fs::equivalent(pln[0].path, disk("Aircraft/C/B.acf")));
    EXPECT_EQ(field(saved, name_at, sizeof pln[0].name), "Start.acf");
    // Every other byte as Save wrote it.
    std::string a = saved, b = copy;
    for (std::string *f : {&a, &b}) f->replace(5 + name_at, sizeof pln[0].name + sizeof pln[0].path,
                                               sizeof pln[0].name + sizeof pln[0].path, '\0');
    EXPECT_TRUE(a == b) << "Save As differs from Save beyond the name and path";
}

// The paint-outline notice names the bitmaps the outlines are then written to: the paints' own
// names while there are none, beside a paint that is there (as "...bmpnew", the paint kept) with
// how Vantrel comes to use them (it named "aircraft_name_paint.bmp" whatever was written).
TEST_F(Files, ThePaintOutlineNoticeNamesTheFilesWritten)
{
    const image_bytes::bytes paint = image_bytes::bmp(1024, 1024, [](int, int) { return 0x336699u; });
    const struct {
        bool painted;
        const char *named, *written, *kept;
    } cases[] = {
        {false, "'Start_paint.bmp' and 'Start_paint2.bmp', which Vantrel will use", "Start_paint.bmp", nullptr},
        {true, "Your paint is kept: the bitmaps will be 'Start_paint.bmpnew' and 'Start_paint2.bmp'. Vantrel paints "
               "with the '.bmp' files, so rename a '.bmpnew' file to '.bmp' to use it.",
         "Start_paint.bmpnew", "Start_paint.bmp"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.painted ? "painted" : "not painted");
        for (const char *f : {"Start_paint.bmp", "Start_paint.bmpnew", "Start_paint2.bmp"})
            fs::remove(dir.path() / "Aircraft/Test" / f);
        if (c.painted) kvtest::write_file(dir.path() / "Aircraft/Test/Start_paint.bmp", std::string(paint.begin(), paint.end()));
        alerts.clear();
        menu(PLN_CMD_PAINT_OUTLINE);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_NE(alerts[0].lines[2].find(c.named), std::string::npos) << alerts[0].lines[2];
        EXPECT_TRUE(fs::exists(dir.path() / "Aircraft/Test" / c.written));
        EXPECT_TRUE(fs::exists(dir.path() / "Aircraft/Test/Start_paint2.bmp"));
        if (c.kept) {
            EXPECT_EQ(file(std::string("Aircraft/Test/") + c.kept), std::string(paint.begin(), paint.end()));
        }
    }
}

TEST_F(Files, AnOpenThatFailsKeepsTheAircraftByteForByte)
{
    kvtest::write_file(dir.path() / "Aircraft/Bad/Bad.acf", "this is no aircraft file");
    pln[0].Vne_kts = 222.0f;
    set.acf_mod = 1;
    answers = {2};
    // What the editor derives settles over its frames: the comparison starts once it has.
    auto before = std::make_unique<pln_struct>();
    for (int i = 0; i < 400 && std::memcmp(&pln[0], before.get(), offsetof(pln_struct, end_of_data)) != 0; ++i) {
        *before = pln[0];
        frame();
    }
    ASSERT_EQ(std::memcmp(&pln[0], before.get(), offsetof(pln_struct, end_of_data)), 0) << "never settles";
    menu(PLN_CMD_OPEN, pick_in(installed("Aircraft/Bad/")));
    EXPECT_EQ(std::memcmp(&pln[0], before.get(), offsetof(pln_struct, end_of_data)), 0);
    EXPECT_EQ(set.acf_mod, 1);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].type, ALERT_NOTICE);
    EXPECT_EQ(alerts[0].lines[0], "I could not open this airplane!");
    EXPECT_EQ(alerts[0].lines[2], disk("Aircraft/Bad/Bad.acf"));
    EXPECT_EQ(alerts[0].lines[3], "The aircraft you had open is still loaded.");
}

TEST_F(Files, AHostileAircraftIsToldOnceAndChangesNothingOnDisk)
{
    // A header the reader takes, then bytes of no meaning: counts past their arrays, floats
    // of every kind, texts without ends.
    std::string bytes = std::string("i") + std::string("\xbc\x02\x00\x00", 4);
    std::uint32_t x = 12345;
    for (int i = 0; i < 647096; ++i) {
        x = x * 1664525u + 1013904223u;
        bytes += static_cast<char>(x >> 24);
    }
    kvtest::write_file(dir.path() / "Aircraft/Hostile/Hostile.acf", bytes);
    answers = {2};
    menu(PLN_CMD_OPEN, pick_in(installed("Aircraft/Hostile/")));
    EXPECT_LE(alerts.size(), 1u);
    frames(30);  // drawn and recomputed without a fault
    EXPECT_EQ(kvtest::read_file(dir.path() / "Aircraft/Hostile/Hostile.acf"), bytes);
    // New again: the editor is sound.
    menu(PLN_CMD_NEW);
    EXPECT_EQ(pln[0].tailnum[0], 'N');
}

TEST_F(Files, QuittingAndRestartingBringsBackTheAircraftTheViewAndTheTabs)
{
    set.engnW_tab = 2;
    set.draw_wire = 1;
    set.fuse_zoom = 3.0f;
    flt[0].psi = 123.0f;
    APPLICATION_handlemenu(PLN_CMD_QUIT);
    ASSERT_EQ(gdone, 1);
    std::memset(&set, 0, sizeof set);
    restart();
    EXPECT_STREQ(pln[0].name, "Start.acf");
    EXPECT_EQ(set.engnW_tab, 2);
    EXPECT_EQ(set.draw_wire, 1);
    EXPECT_EQ(set.fuse_zoom, 3.0f);
    EXPECT_EQ(flt[0].psi, 123.0f);
    EXPECT_EQ(set.acf_mod, 0);
    EXPECT_TRUE(alerts.empty());
}

// A double-clicked folder shows before the browser rests: the picture it rests on is the folder's
// listing, not the one it left (which stayed until the mouse moved, so that a second
// double-click there went a level deeper than the picture showed).
TEST_F(Files, ADoubleClickedFolderShowsBeforeTheBrowserRests)
{
    copy_aircraft(trainer, "Aircraft/Test/Deep/Inside.acf");
    // The letters of the picture on screen: those drawn before the last swap.
    struct screen_text {
        std::string shown, drawing;
        long since = -1;
    } text;
    char_test_hook = [&text](float, float, int c, int) {
        if (PLAT_swap_count() != text.since) {
            text.shown = text.drawing;
            text.drawing.clear();
            text.since = PLAT_swap_count();
        }
        if (c > 0 && c < 128) text.drawing += static_cast<char>(c);
    };
    // Each step runs as a frame begins, after any rest: a step long after the one before finds
    // what was on screen while the browser rested.
    std::string rested_on;
    double last = 0.0;
    const auto watch = [&] {
        const double now = PLAT_time_sec();
        if (now - last > 0.5 && rested_on.empty())
            rested_on = PLAT_swap_count() != text.since ? text.drawing : text.shown;
        last = now;
    };
    float row_y = -100.0f;
    std::vector<std::function<void()>> steps;
    steps.push_back([&row_y] {
        const int count = opensave_getitems(4);
        for (int i = 0; i < count; ++i)
            if (std::strcmp(g_file[i], "Test") == 0) row_y = 183.0f - 10.0f * static_cast<float>(i - count / 2);
    });
    // Two quick clicks, each pressed and let go within one frame.
    for (int k = 0; k < 2; ++k)
        steps.push_back([&row_y, &last] {
            post_move(100.0f, row_y);
            PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONDOWN, 0, 0);
            PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONUP, 0, 0);
            last = PLAT_time_sec();
        });
    for (int k = 0; k < 6; ++k) steps.push_back(watch);
    for (const auto &s : cancel()) steps.push_back(s);
    PLAT_script_pace(1);
    menu(PLN_CMD_OPEN, steps);
    PLAT_script_pace(0);
    char_test_hook = nullptr;
    EXPECT_NE(rested_on.find("Start.acf"), std::string::npos) << "rested on: " << rested_on;
    EXPECT_NE(rested_on.find("Deep"), std::string::npos) << "rested on: " << rested_on;
}

TEST_F(Files, ClosingTheWindowAndCtrlQAreQuit)
{
    const struct {
        const char *how;
        std::function<void()> ask;
    } ways[] = {
        {"window closed", [] { PLAT_post_message(wnd.wind, PLAT_MSG_CLOSE, PLAT_CLOSE_WINDOW, 0); }},
        {"Ctrl+Q", [] {
             PLAT_script_set_key(PLAT_VK_CONTROL, 1);
             PLAT_post_message(wnd.wind, PLAT_MSG_KEYDOWN, 'Q', 0);
         }},
        {"the key the menu shows beside Quit", [] { EXPECT_TRUE(post_menu_key(PLN_CMD_QUIT)); }},
    };
    for (const auto &w : ways) {
        SCOPED_TRACE(w.how);
        // With a change: the question, answered Cancel, keeps the program.
        gdone = 0;
        set.acf_mod = 1;
        questions.clear();
        answers = {3};
        w.ask();
        frame();
        PLAT_script_set_key(PLAT_VK_CONTROL, 0);
        EXPECT_EQ(questions.size(), 1u);
        EXPECT_EQ(gdone, 0);

        // Saved: the frame loop ends, the settings written.
        answers = {1};
        fs::remove(prefs_file());
        w.ask();
        frame();
        PLAT_script_set_key(PLAT_VK_CONTROL, 0);
        EXPECT_EQ(gdone, 1);
        EXPECT_EQ(set.acf_mod, 0);
        EXPECT_TRUE(fs::exists(prefs_file()));
    }
    gdone = 0;
}

}  // namespace hullwright_files_test
