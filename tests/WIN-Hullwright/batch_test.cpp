// Re-saving every aircraft of the installation: folders at any depth, each re-listed before
// each entry and entered once however links lead back; an aircraft that cannot be read or
// fails its checks left as it is and listed in one notice at the end; the aircraft being
// edited back afterwards.
#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "hullwright_harness.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace hullwright_batch_test {

using hullwright_test::Editor;

namespace {

namespace fs = std::filesystem;

const char *const trainer = "Aircraft/General Aviation/Trainer/Trainer.acf";

class Batch : public Editor {
protected:
    void prepare_install() override
    {
        fs::remove_all(dir.path() / "Aircraft");
        copy_aircraft(trainer, "Aircraft/Top.acf");
        copy_aircraft(trainer, "Aircraft/Jets/Mid.ACF");
        copy_aircraft(trainer, "Aircraft/Jets/Fast/Deep.acf");
        kvtest::write_file(dir.path() / "Aircraft/Jets/Damaged.acf", "i\x01\x02 not an aircraft");
        copy_aircraft(trainer, "Aircraft/Jets/Fast/NoTail.acf");
        // A link back up the tree: its folder is entered once.
        fs::create_directory_symlink(dir.path() / "Aircraft/Jets", dir.path() / "Aircraft/Jets/Fast/Loop");
    }
    void SetUp() override
    {
        Editor::SetUp();
        // One aircraft fails the checks: it has no tail number.
        C_to_C("NoTail.acf", pln[0].name);
        C_to_C(installed("Aircraft/Jets/Fast/NoTail.acf").c_str(), pln[0].path);
        ASSERT_EQ(read_acf(1, ACF_CHECK_QUIET), 1);
        pln[0].tailnum[0] = 0;
        ASSERT_EQ(IO_acf(1, 0, ACF_CHECK_QUIET), 1);
        menu(PLN_CMD_NEW);
        alerts.clear();
    }
    std::string file(const std::string &rel) const { return kvtest::read_file(disk(rel)); }
    // The command's question, with OK and Cancel.
    const std::string asked = "OK I shall now look inside your 'Aircraft' in the same directory as this program.";
};

}  // namespace

// The command asks first and may be cancelled (it offered no Cancel): then no aircraft is
// written and nothing more is said.
TEST_F(Batch, ACancelledReSaveWritesNothing)
{
    const auto long_ago = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(dir.path() / "Aircraft/Top.acf", long_ago);
    open_kept_edit = 2;
    menu(PLN_CMD_RESAVE_ALL);
    EXPECT_EQ(questions, std::vector<std::string>{asked});
    EXPECT_EQ(threes, std::vector<int>{0});
    EXPECT_EQ(fs::last_write_time(dir.path() / "Aircraft/Top.acf"), long_ago);
    EXPECT_TRUE(alerts.empty());
}

TEST_F(Batch, EveryReadableAircraftIsResavedAndTheRestListed)
{
    // Written long ago, so that a re-save shows.
    const auto long_ago = fs::file_time_type::clock::now() - std::chrono::hours(24);
    const char *const good[] = {"Aircraft/Top.acf", "Aircraft/Jets/Mid.ACF", "Aircraft/Jets/Fast/Deep.acf"};
    for (const char *rel : good) fs::last_write_time(dir.path() / rel, long_ago);
    const std::string damaged = file("Aircraft/Jets/Damaged.acf"), no_tail = file("Aircraft/Jets/Fast/NoTail.acf");

    // The aircraft being edited, with a change not saved.
    pln[0].Vne_kts = 123.0f;
    set.acf_mod = 1;
    const auto edited = std::make_unique<pln_struct>(pln[0]);

    menu(PLN_CMD_RESAVE_ALL);

    EXPECT_EQ(questions, std::vector<std::string>{asked});
    ASSERT_EQ(alerts.size(), 1u);
    const auto &told = alerts[0];
    EXPECT_EQ(told.type, ALERT_NOTICE);
    EXPECT_EQ(told.lines[0], "2 aircraft could not be re-saved and were left as they were:");
    const std::string listed = told.lines[1] + told.lines[2] + told.lines[3];
    EXPECT_NE(listed.find("Aircraft/Jets/Damaged.acf (cannot be read)"), std::string::npos) << listed;
    EXPECT_NE(listed.find("Aircraft/Jets/Fast/NoTail.acf (fails the aircraft checks"), std::string::npos) << listed;
    // Listed once each, although the link leads to their folder again.
    EXPECT_EQ(listed.find("Damaged"), listed.rfind("Damaged"));

    for (const char *rel : good) EXPECT_NE(fs::last_write_time(dir.path() / rel), long_ago) << rel;
    EXPECT_EQ(file("Aircraft/Jets/Damaged.acf"), damaged);
    EXPECT_EQ(file("Aircraft/Jets/Fast/NoTail.acf"), no_tail);
    // Nothing new beside them: every file went back to where it came from.
    int files = 0;
    for (auto it = fs::recursive_directory_iterator(dir.path() / "Aircraft"); it != fs::recursive_directory_iterator();
         ++it)
        files += it->is_regular_file() && it->path().extension() != ".bmp";
    EXPECT_EQ(files, 5);

    // The re-saved aircraft settled on its gear and sized its panel, as the frames left it.
    C_to_C("Deep.acf", pln[1].name);
    C_to_C(installed("Aircraft/Jets/Fast/Deep.acf").c_str(), pln[1].path);
    ASSERT_EQ(IO_acf(0, 1, ACF_CHECK_QUIET), 1);
    for (int leg = PART_GEAR0; leg < ACF_PARTS; ++leg) {
        if (pln[1].gear_type[leg]) {
            EXPECT_GT(pln[1].gearstatdef[leg], 0.0f) << leg;
        }
    }
    for (int k = 0; k < 200; ++k) {
        if (pln[1].ins_type[k] >= 0) {
            EXPECT_EQ(pln[1].ins_delx[k], set.dx_use[pln[1].ins_type[k]]) << k;
        }
    }

    // The editor is back where it was.
    EXPECT_EQ(pln[0].Vne_kts, 123.0f);
    EXPECT_STREQ(pln[0].tailnum, edited->tailnum);
    EXPECT_STREQ(pln[0].name, "");
    EXPECT_EQ(set.acf_mod, 1);
    EXPECT_EQ(batch_running, 0);
}

}  // namespace hullwright_batch_test
