// Terrashaper ended from outside (a termination signal, a closed terminal, Ctrl+C, the display's
// connection lost) with unsaved terrain, airports and navaids: each goes into a recovery file
// beside the package file a save would write, never over it, and the next start offers them
// back, as the other editors do. (It once kept nothing.)
#include <csignal>
#include <string>
#include <vector>

#include "PLAT.H"
#include "terrashaper_harness.H"

namespace terrashaper_recovery_test {

using terrashaper_test::Shaper;
namespace fs = std::filesystem;

namespace {

class KeptShaper : public Shaper {
protected:
    void SetUp() override
    {
        Shaper::SetUp();
        tile_saved = kvtest::read_file(disk(tile_file));
        apt_saved = kvtest::read_file(disk(package_apt));
        nav_saved = kvtest::read_file(disk(package_nav));
        raised = planexyz[75][100][1] + 7.0f;
        planexyz[75][100][1] = raised;
        set.env_dirty = 1;
        std::snprintf(vec_apt[0].name, sizeof vec_apt[0].name, "Kept Field");
        vec_apt[0].edited = true;
        set.apt_dirty = 1;
        vec_nav[0].frq = 305;
        set.nav_dirty = 1;
    }
    // The package's files as saved, and no recovery file beside them any more.
    void expect_package_files_as_saved()
    {
        EXPECT_EQ(kvtest::read_file(disk(tile_file)), tile_saved);
        EXPECT_EQ(kvtest::read_file(disk(package_apt)), apt_saved);
        EXPECT_EQ(kvtest::read_file(disk(package_nav)), nav_saved);
    }
    void expect_edits_back()
    {
        EXPECT_EQ(questions, (std::vector<std::string>{"the airports", "the navaids", "the scenery cell +33-119.env"}));
        EXPECT_EQ(planexyz[75][100][1], raised);
        EXPECT_STREQ(vec_apt[0].name, "Kept Field");
        EXPECT_EQ(vec_nav[0].frq, 305);
        EXPECT_EQ(set.env_dirty + set.apt_dirty + set.nav_dirty, 3);
        for (const std::string &k : kept) EXPECT_FALSE(fs::exists(disk(k))) << k;
    }
    const std::string tile_file = package + "/Earth nav data/+30-120/+33-119.env";
    const std::vector<std::string> kept = {package + "/Earth nav data/+30-120/+33-119 (recovered).env",
                                           package + "/Earth nav data/apt (recovered).dat",
                                           package + "/Earth nav data/nav (recovered).dat"};
    std::string tile_saved, apt_saved, nav_saved;
    float raised = 0.0f;
};

class KeptAtSignal : public KeptShaper, public ::testing::WithParamInterface<int> {};

TEST_P(KeptAtSignal, EachKindIsKeptBesideItsFileAndOfferedAtTheNextStart)
{
    end_by_signal(GetParam());
    expect_package_files_as_saved();
    for (const std::string &k : kept) EXPECT_TRUE(fs::exists(disk(k))) << k;
    answers = {1, 1, 1};
    start();
    expect_edits_back();
    // Saved now, they go over the package's own files.
    menu(WRL_CMD_SAVE_TERRAIN);
    menu(WRL_CMD_SAVE_AIRPORTS);
    menu(WRL_CMD_SAVE_NAVAIDS);
    EXPECT_NE(kvtest::read_file(disk(package_apt)).find("Kept Field"), std::string::npos);
    EXPECT_NE(kvtest::read_file(disk(tile_file)), tile_saved);
}

INSTANTIATE_TEST_SUITE_P(Signals, KeptAtSignal, ::testing::ValuesIn(kvtest::ending_signals), kvtest::ending_signal_name);

// The display's connection lost ends the process from the call that found it lost: the edits
// are kept on the way out.
TEST_F(KeptShaper, ALostDisplayKeepsTheEditsToo)
{
    EXPECT_EXIT(PLAT_script_lose_display(), ::testing::ExitedWithCode(0), "");
    expect_package_files_as_saved();
    answers = {1, 1, 1};
    start();
    expect_edits_back();
}

// Left for later, the files stay and the package's own data is what the editor shows.
TEST_F(KeptShaper, LeftForLaterTheFilesStay)
{
    end_by_signal(SIGTERM);
    answers = {2, 2, 2};
    start();
    EXPECT_EQ(questions.size(), 3u);
    EXPECT_STRNE(vec_apt[0].name, "Kept Field");
    EXPECT_NE(vec_nav[0].frq, 305);
    EXPECT_EQ(set.env_dirty + set.apt_dirty + set.nav_dirty, 0);
    for (const std::string &k : kept) EXPECT_TRUE(fs::exists(disk(k))) << k;
}

// Ended while they are offered, before an answer: they are offered again at the next start.
TEST_F(KeptShaper, EndedWhileOfferedTheyAreOfferedAgain)
{
    end_by_signal(SIGTERM);
    ASSERT_NO_FATAL_FAILURE(start_ended_while_offering());
    for (const std::string &k : kept) EXPECT_TRUE(fs::exists(disk(k))) << k;
    questions.clear();
    answers = {1, 1, 1};
    start();
    expect_edits_back();
}

}  // namespace

}  // namespace terrashaper_recovery_test
