// An airfoil with unsaved changes when Wingsmith is ended from outside (a termination signal,
// a closed terminal, Ctrl+C, the display's connection lost): the changes go to a recovery
// file beside the airfoil, never over it, and the next start says where it is and offers it.
#include <memory>
#include <string>

#include "editor_harness.H"
#include "HL_WINDOWS.H"
#include "IO_UTILS.H"
#include "PLAT.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace wingsmith_recovery_test {

using wingsmith_test::Editor;

namespace {

namespace fs = std::filesystem;

class KeptEdit : public Editor {
protected:
    void SetUp() override
    {
        Editor::SetUp();
        ASSERT_NO_FATAL_FAILURE(save_own_foil("My foil"));  // Lstall 1.7
        step_field(0, 8.5f, 5, 1, 1);  // the unsaved edit: 1.8
        ASSERT_EQ(set.airfoil_mod, 1);
    }
    // Lstall of the airfoil file, or -1 when it does not read.
    float stall_in(const std::string &rel) const
    {
        const auto a = std::make_unique<airfoil_struct>();
        return afl_read_file(*a, 0, 0, disk(rel).c_str()) ? a->Lstall : -1.0f;
    }
    const std::string original = "Mine/My foil.afl", kept = "Mine/My foil (recovered).afl";
};

// The ways out a frame loop hears: each keeps the edit beside the airfoil.
class KeptAtSignal : public KeptEdit, public ::testing::WithParamInterface<int> {};

TEST_P(KeptAtSignal, TheEditIsKeptBesideTheAirfoilAndOfferedAtTheNextStart)
{
    end_by_signal(GetParam());
    EXPECT_FLOAT_EQ(stall_in(original), 1.7f) << "the airfoil itself is left as it was saved";
    EXPECT_FLOAT_EQ(stall_in(kept), 1.8f);

    start();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "My foil.afl");
    ASSERT_FALSE(alerts.empty());
    EXPECT_NE(alerts.back().lines[2].find("Mine/My foil (recovered).afl"), std::string::npos) << alerts.back().lines[2];
    // Opened: the airfoil's unsaved changes again, to be saved over the airfoil itself.
    EXPECT_FLOAT_EQ(foil().Lstall, 1.8f);
    EXPECT_EQ(set.airfoil_mod, 1);
    EXPECT_EQ(std::string(set.C_path), disk(original));
    EXPECT_FALSE(fs::exists(disk(kept)));
    menu(AFL_CMD_SAVE);
    EXPECT_FLOAT_EQ(stall_in(original), 1.8f);
}

INSTANTIATE_TEST_SUITE_P(Signals, KeptAtSignal, ::testing::ValuesIn(kvtest::ending_signals), kvtest::ending_signal_name);

// Left where it is, the kept file stays, the airfoil opens as saved, and after a Quit the
// file is not offered again.
TEST_F(KeptEdit, LeftForLaterTheFileStaysAndIsNotOfferedAgain)
{
    end_by_signal(SIGTERM);
    open_kept_edit = 2;
    start();
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_FLOAT_EQ(foil().Lstall, 1.7f);
    EXPECT_EQ(set.airfoil_mod, 0);
    EXPECT_FLOAT_EQ(stall_in(kept), 1.8f);
    menu(AFL_CMD_QUIT);
    restart();
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_FLOAT_EQ(stall_in(kept), 1.8f);
}

// A second end from outside keeps its edit in a new file: the one left for later stays as it
// was, and the next start offers the latest.
TEST_F(KeptEdit, ASecondEndNeverWritesOverAFileKeptEarlier)
{
    end_by_signal(SIGTERM);
    open_kept_edit = 2;
    start();
    step_field(0, 8.5f, 5, 1, 2);  // 1.9
    end_by_signal(SIGTERM);
    const std::string second = "Mine/My foil (recovered 2).afl";
    EXPECT_FLOAT_EQ(stall_in(kept), 1.8f) << "the file left for later";
    EXPECT_FLOAT_EQ(stall_in(second), 1.9f);
    open_kept_edit = 1;
    start();
    ASSERT_EQ(questions.size(), 2u);
    ASSERT_FALSE(alerts.empty());
    EXPECT_NE(alerts.back().lines[2].find(second), std::string::npos) << alerts.back().lines[2];
    EXPECT_FLOAT_EQ(foil().Lstall, 1.9f);
    EXPECT_FALSE(fs::exists(disk(second)));
    EXPECT_FLOAT_EQ(stall_in(kept), 1.8f);
}

// Ended while the kept edit is offered, before an answer: the file stays, to be offered again.
TEST_F(KeptEdit, EndedWhileTheEditIsOfferedItIsOfferedAgain)
{
    end_by_signal(SIGTERM);
    ASSERT_NO_FATAL_FAILURE(start_ended_while_offering());
    EXPECT_FLOAT_EQ(stall_in(kept), 1.8f);
    start();
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_FLOAT_EQ(foil().Lstall, 1.8f);
    EXPECT_FALSE(fs::exists(disk(kept)));
}

// A Quit whose question let the changes go keeps nothing, and the next start asks nothing.
TEST_F(KeptEdit, AQuitThatLetTheChangesGoLeavesNothingToOffer)
{
    answer = 2;
    menu(AFL_CMD_QUIT);
    ASSERT_EQ(gdone, 1);
    restart();
    EXPECT_EQ(questions.size(), 1u) << "only the quit's own question";
    EXPECT_FALSE(fs::exists(disk(kept)));
    EXPECT_FLOAT_EQ(foil().Lstall, 1.7f);
    EXPECT_EQ(set.airfoil_mod, 0);
}

// The display's connection lost (as at a logout) ends the process at once, from the call that
// found it lost: the edit and the settings are written on the way out.
TEST_F(KeptEdit, ALostDisplayKeepsTheEditToo)
{
    EXPECT_EXIT(PLAT_script_lose_display(), ::testing::ExitedWithCode(0), "");
    EXPECT_FLOAT_EQ(stall_in(original), 1.7f);
    EXPECT_FLOAT_EQ(stall_in(kept), 1.8f);
    start();
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_FLOAT_EQ(foil().Lstall, 1.8f);
}

// A new airfoil never saved is kept in "Airfoils" under the name it is shown by.
TEST_F(KeptEdit, ANewAirfoilIsKeptInTheAirfoilsFolder)
{
    answer = 2;
    menu(AFL_CMD_NEW);
    step_field(0, 8.5f, 5, 1, 1);
    end_by_signal(SIGTERM);
    EXPECT_FLOAT_EQ(stall_in("Airfoils/Untitled (recovered).afl"), 1.7f);
    start();
    EXPECT_FLOAT_EQ(foil().Lstall, 1.7f);
    EXPECT_EQ(set.airfoil_mod, 1);
    EXPECT_STREQ(set.C_path, "") << "saving it asks for a name";
}

}  // namespace

}  // namespace wingsmith_recovery_test
