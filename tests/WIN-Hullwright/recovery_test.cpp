// An aircraft and a weapon with unsaved changes when Hullwright is ended from outside (a
// termination signal, a closed terminal, Ctrl+C, the display's connection lost): the changes
// go to recovery files beside them, never over them, and the next start says where each is
// and offers it.
#include <csignal>
#include <memory>
#include <string>

#include "hullwright_harness.H"
#include "HL_ACF_TEX.H"
#include "HL_WINDOWS.H"
#include "IO_UTILS.H"
#include "PLAT.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace hullwright_recovery_test {

using hullwright_test::Editor;

namespace {

namespace fs = std::filesystem;

const char *const trainer = "Aircraft/General Aviation/Trainer/Trainer.acf";

class KeptEdits : public Editor {
protected:
    void prepare_install() override
    {
        copy_aircraft(trainer, "Aircraft/Test/Start.acf");
        copy_aircraft("Aircraft/General Aviation/Trainer/Trainer_paint.bmp", "Aircraft/Test/Start_paint.bmp");
    }
    void SetUp() override
    {
        Editor::SetUp();
        C_to_C("Start.acf", pln[0].name);
        C_to_C(installed("Aircraft/Test/Start.acf").c_str(), pln[0].path);
        ASSERT_EQ(read_acf(1, 0), 1);
        // A weapon on disk, then changes to both left unsaved.
        fs::create_directories(dir.path() / "Weapons");
        C_to_C("Test.wpn", set.weapn_name);
        set.weapn_path[0] = 0;
        pln[0].wpn[WPN_EDIT_SLOT].las_range = 100.0f;
        ASSERT_EQ(IO_wpn(1, 0, WPN_EDIT_SLOT, set.weapn_name, set.weapn_path, 0), 1);
        saved_aircraft = kvtest::read_file(disk(aircraft));
        saved_weapon = kvtest::read_file(disk(weapon));
        pln[0].Vne_kts = 321.0f;
        set.acf_mod = 1;
        pln[0].wpn[WPN_EDIT_SLOT].las_range = 250.0f;
        set.wpn_mod = 1;
        alerts.clear();
    }
    // Vne of the aircraft file and the laser range of the weapon file, -1 when unread.
    float vne_in(const std::string &rel)
    {
        const auto keep = std::make_unique<pln_struct>(pln[1]);
        C_to_C(fs::path(rel).filename().c_str(), pln[1].name);
        C_to_C(disk(rel).c_str(), pln[1].path);
        const float v = IO_acf(0, 1, 0) ? pln[1].Vne_kts : -1.0f;
        pln[1] = *keep;
        return v;
    }
    float range_in(const std::string &rel)
    {
        const wpn_struct keep = pln[1].wpn[0];
        char path[500];
        C_to_C(disk(rel).c_str(), path);
        int *const flag = wpn_mod_flag;
        wpn_mod_flag = nullptr;
        const float r = IO_wpn(0, 1, 0, "", path, 1) ? pln[1].wpn[0].las_range : -1.0f;
        wpn_mod_flag = flag;
        pln[1].wpn[0] = keep;
        return r;
    }
    const std::string aircraft = "Aircraft/Test/Start.acf", kept_aircraft = "Aircraft/Test/Start (recovered).acf";
    const std::string weapon = "Weapons/Test.wpn", kept_weapon = "Weapons/Test (recovered).wpn";
    std::string saved_aircraft, saved_weapon;
};

class KeptAtSignal : public KeptEdits, public ::testing::WithParamInterface<int> {};

TEST_P(KeptAtSignal, BothEditsAreKeptBesideTheirFilesAndOfferedAtTheNextStart)
{
    end_by_signal(GetParam());
    EXPECT_EQ(kvtest::read_file(disk(aircraft)), saved_aircraft) << "the aircraft itself is left as it was saved";
    EXPECT_EQ(kvtest::read_file(disk(weapon)), saved_weapon);
    EXPECT_FLOAT_EQ(vne_in(kept_aircraft), 321.0f);
    EXPECT_FLOAT_EQ(range_in(kept_weapon), 250.0f);

    start();
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0], "Start.acf");
    EXPECT_EQ(questions[1], "Test.wpn");
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_NE(alerts[0].lines[2].find(kept_aircraft), std::string::npos) << alerts[0].lines[2];
    EXPECT_NE(alerts[1].lines[2].find(kept_weapon), std::string::npos) << alerts[1].lines[2];
    // Opened: the unsaved changes again, to be saved over the files themselves.
    EXPECT_FLOAT_EQ(pln[0].Vne_kts, 321.0f);
    EXPECT_FLOAT_EQ(pln[0].wpn[WPN_EDIT_SLOT].las_range, 250.0f);
    EXPECT_EQ(set.acf_mod, 1);
    EXPECT_EQ(set.wpn_mod, 1);
    EXPECT_STREQ(pln[0].name, "Start.acf");
    EXPECT_EQ(IO_shown_path(pln[0].path), disk(aircraft));
    EXPECT_FALSE(fs::exists(disk(kept_aircraft)));
    EXPECT_FALSE(fs::exists(disk(kept_weapon)));
    menu(PLN_CMD_SAVE);
    EXPECT_FLOAT_EQ(vne_in(aircraft), 321.0f);
}

INSTANTIATE_TEST_SUITE_P(Signals, KeptAtSignal, ::testing::ValuesIn(kvtest::ending_signals), kvtest::ending_signal_name);

// Saved under a new name, changed, the window closed and Quit both answered with Escape, then a
// termination signal while the next Quit's question is up: the question ended unanswered once
// answered "save" and wrote the document over with the changes, keeping nothing. It neither
// saves nor drops: the end keeps the changes beside the document, which stays as saved.
TEST_F(KeptEdits, AQuestionUnansweredAtAnEndKeepsTheEditAndWritesNoDocument)
{
    set.wpn_mod = 0;
    menu(PLN_CMD_SAVE_AS, type_name("Renamed"));
    const std::string renamed = "Aircraft/Test/Renamed.acf", kept_renamed = "Aircraft/Test/Renamed (recovered).acf";
    ASSERT_EQ(set.acf_mod, 0);
    const std::string saved_renamed = kvtest::read_file(disk(renamed));
    pln[0].Vne_kts = 333.0f;
    set.acf_mod = 1;

    question_test_hook = nullptr;  // the questions in their own window
    const auto escape = [] { PLAT_post_message(wnd.wind, PLAT_MSG_KEYDOWN, PLAT_VK_ESCAPE, 0); };
    with_chooser({escape}, [] {
        PLAT_post_message(wnd.wind, PLAT_MSG_CLOSE, PLAT_CLOSE_WINDOW, 0);
        frame();
    });
    with_chooser({escape}, [] { APPLICATION_handlekey(KIND_CTRL, 'Q'); });
    ASSERT_EQ(gdone, 0);
    ASSERT_EQ(set.acf_mod, 1);
    with_chooser({[] { std::raise(SIGTERM); }}, [] { APPLICATION_handlekey(KIND_CTRL, 'Q'); });
    frame();
    ASSERT_EQ(gdone, 1);
    VEZEZU_finishup();
    EXPECT_TRUE(kvtest::read_file(disk(aircraft)) == saved_aircraft) << "the original was written";
    EXPECT_TRUE(kvtest::read_file(disk(renamed)) == saved_renamed) << "the document saved under its new name was written";
    EXPECT_FLOAT_EQ(vne_in(kept_renamed), 333.0f);
}

// The edit opened is painted as its aircraft is (it showed grey until the textures were loaded
// again): the paint goes by the aircraft's file.
TEST_F(KeptEdits, TheEditOpenedHasItsAircraftsPaint)
{
    const int painted = ren.vram[paint_slot(0)];
    ASSERT_GT(painted, 16 * 16 * 4) << "the aircraft's own paint, not the empty slot's checkerboard";
    set.wpn_mod = 0;  // only the aircraft is kept and opened
    end_by_signal(SIGTERM);
    start();
    ASSERT_EQ(set.acf_mod, 1);
    EXPECT_EQ(ren.vram[paint_slot(0)], painted);
}

// Left where they are, the files stay and the documents open as saved.
TEST_F(KeptEdits, LeftForLaterTheFilesStay)
{
    end_by_signal(SIGTERM);
    open_kept_edit = 2;
    start();
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_FLOAT_EQ(pln[0].wpn[WPN_EDIT_SLOT].las_range, 100.0f);
    EXPECT_NE(pln[0].Vne_kts, 321.0f);
    EXPECT_EQ(set.acf_mod, 0);
    EXPECT_EQ(set.wpn_mod, 0);
    EXPECT_TRUE(fs::exists(disk(kept_aircraft)));
    EXPECT_TRUE(fs::exists(disk(kept_weapon)));
}

// A second end from outside keeps its edits in new files: those left for later stay as they
// were, and the next start offers the latest.
TEST_F(KeptEdits, ASecondEndNeverWritesOverFilesKeptEarlier)
{
    end_by_signal(SIGTERM);
    open_kept_edit = 2;
    start();
    pln[0].Vne_kts = 333.0f;
    set.acf_mod = 1;
    pln[0].wpn[WPN_EDIT_SLOT].las_range = 260.0f;
    set.wpn_mod = 1;
    end_by_signal(SIGTERM);
    const std::string second_aircraft = "Aircraft/Test/Start (recovered 2).acf", second_weapon = "Weapons/Test (recovered 2).wpn";
    EXPECT_FLOAT_EQ(vne_in(kept_aircraft), 321.0f) << "the files left for later";
    EXPECT_FLOAT_EQ(range_in(kept_weapon), 250.0f);
    EXPECT_FLOAT_EQ(vne_in(second_aircraft), 333.0f);
    EXPECT_FLOAT_EQ(range_in(second_weapon), 260.0f);
    open_kept_edit = 1;
    alerts.clear();
    start();
    ASSERT_EQ(questions.size(), 4u);
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_NE(alerts[0].lines[2].find(second_aircraft), std::string::npos) << alerts[0].lines[2];
    EXPECT_NE(alerts[1].lines[2].find(second_weapon), std::string::npos) << alerts[1].lines[2];
    EXPECT_FLOAT_EQ(pln[0].Vne_kts, 333.0f);
    EXPECT_FLOAT_EQ(pln[0].wpn[WPN_EDIT_SLOT].las_range, 260.0f);
    EXPECT_TRUE(fs::exists(disk(kept_aircraft)));
    EXPECT_TRUE(fs::exists(disk(kept_weapon)));
}

// Ended while the kept edits are offered, before an answer: the files stay, to be offered again.
TEST_F(KeptEdits, EndedWhileTheEditsAreOfferedTheyAreOfferedAgain)
{
    end_by_signal(SIGTERM);
    ASSERT_NO_FATAL_FAILURE(start_ended_while_offering());
    start();
    ASSERT_EQ(questions.size(), 4u);
    EXPECT_FLOAT_EQ(pln[0].Vne_kts, 321.0f);
    EXPECT_FLOAT_EQ(pln[0].wpn[WPN_EDIT_SLOT].las_range, 250.0f);
    EXPECT_FALSE(fs::exists(disk(kept_aircraft)));
    EXPECT_FALSE(fs::exists(disk(kept_weapon)));
}

// Only what changed is kept; a Quit that let the changes go keeps nothing to offer.
TEST_F(KeptEdits, OnlyTheChangedDocumentIsKeptAndAQuitKeepsNothing)
{
    set.wpn_mod = 0;
    end_by_signal(SIGTERM);
    EXPECT_TRUE(fs::exists(disk(kept_aircraft)));
    EXPECT_FALSE(fs::exists(disk(kept_weapon)));
    open_kept_edit = 2;
    start();
    EXPECT_EQ(questions.size(), 1u);
    pln[0].Vne_kts = 300.0f;
    set.acf_mod = 1;
    answers = {2};
    menu(PLN_CMD_QUIT);
    ASSERT_EQ(gdone, 1);
    questions.clear();
    restart();
    EXPECT_TRUE(questions.empty());
}

// The display's connection lost (as at a logout) ends the process at once, from the call that
// found it lost: the edits and the settings are written on the way out.
TEST_F(KeptEdits, ALostDisplayKeepsTheEditsToo)
{
    EXPECT_EXIT(PLAT_script_lose_display(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(kvtest::read_file(disk(aircraft)), saved_aircraft);
    EXPECT_FLOAT_EQ(vne_in(kept_aircraft), 321.0f);
    EXPECT_FLOAT_EQ(range_in(kept_weapon), 250.0f);
    start();
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_FLOAT_EQ(pln[0].Vne_kts, 321.0f);
}

}  // namespace

}  // namespace hullwright_recovery_test
