// Re-saving every airfoil of an installation: the "Airfoils" folder itself and
// "Aircraft" at any depth, in the current format, leaving alone what cannot be read,
// and the airfoil being edited back on the screen afterwards.
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "IO_UTILS.H"
#include "damaged_files.H"
#include "editor_harness.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace wingsmith_batch_test {

using wingsmith_test::afl_363;
using wingsmith_test::Editor;

namespace {

const char *const header_700 = "I\n700 version\n1234 device type code\n";

class Resave : public Editor {
protected:
    void prepare_install() override
    {
        for (const char *rel : {"Airfoils/a.afl", "Airfoils/Sub/c.afl", "Aircraft/Jets/Fast/airfoils/d.afl",
                                "Aircraft/e.AFL", "Aircraft/Jets/f.afl"})
            kvtest::write_file(dir.path() / rel, afl_363(0.2f));
        kvtest::write_file(dir.path() / "Airfoils/notes.txt", afl_363(0.2f));
        kvtest::write_file(dir.path() / "Airfoils/future.afl", "I\n999 version\n1234 device type code\n");
        kvtest::write_file(dir.path() / "Aircraft/Jets/cut.afl", std::string(header_700) + "4.5 0.1\n");
    }
    std::string file(const std::string &rel) const { return kvtest::read_file(dir.path() / rel); }
    // The command's question, with OK and Cancel.
    const std::string asked = "OK I shall now re-save every airfoil in the AIRFOILS AND AIRCRAFT folders.";
};

}  // namespace

// The command asks first and may be cancelled (it offered no Cancel): then no airfoil is
// written and nothing more is said.
TEST_F(Resave, ACancelledReSaveWritesNothing)
{
    const std::string old_text = afl_363(0.2f);
    alerts.clear();
    open_kept_edit = 2;
    APPLICATION_handlemenu(AFL_CMD_RESAVE_ALL);
    EXPECT_EQ(questions, std::vector<std::string>{asked});
    EXPECT_EQ(threes, std::vector<int>{0});
    EXPECT_EQ(file("Airfoils/a.afl"), old_text);
    EXPECT_TRUE(alerts.empty());
}

TEST_F(Resave, EveryAirfoilIsWrittenInTheCurrentFormat)
{
    // One already current: written back the same.
    const auto current = std::make_unique<airfoil_struct>();
    ASSERT_EQ(afl_read_file(*current, 0, 0, disk("Airfoils/a.afl").c_str()), 1);
    ASSERT_EQ(afl_write_file(*current, 0, 0, disk("Airfoils/b.afl").c_str()), 1);
    const std::string b = file("Airfoils/b.afl");
    const std::string old_text = afl_363(0.2f);

    // The airfoil being edited, with unsaved changes.
    foil().Llinrange = 10.0f;
    reset_to_default();
    step_field(0, 8.5f, 5, 1, 1);
    ASSERT_EQ(set.airfoil_mod, 1);
    const auto edited = std::make_unique<airfoil_struct>(foil());
    const long swaps = PLAT_swap_count();

    alerts.clear();
    APPLICATION_handlemenu(AFL_CMD_RESAVE_ALL);

    EXPECT_EQ(questions, std::vector<std::string>{asked});
    for (const char *rel :
         {"Airfoils/a.afl", "Aircraft/Jets/Fast/airfoils/d.afl", "Aircraft/e.AFL", "Aircraft/Jets/f.afl"})
        EXPECT_EQ(file(rel).substr(0, 36), header_700) << rel;
    EXPECT_EQ(file("Airfoils/b.afl"), b);
    // Sub-folders of "Airfoils" are not entered; other files and unreadable ones stay as they were.
    EXPECT_EQ(file("Airfoils/Sub/c.afl"), old_text);
    EXPECT_EQ(file("Airfoils/notes.txt"), old_text);
    EXPECT_EQ(file("Airfoils/future.afl"), "I\n999 version\n1234 device type code\n");
    EXPECT_EQ(file("Aircraft/Jets/cut.afl"), std::string(header_700) + "4.5 0.1\n");
    // One frame shown for each airfoil re-saved.
    EXPECT_EQ(PLAT_swap_count() - swaps, 5);

    // The re-saved tables are the generated ones of the old file.
    const auto resaved = std::make_unique<airfoil_struct>();
    ASSERT_EQ(afl_read_file(*resaved, 0, 0, disk("Aircraft/e.AFL").c_str()), 1);
    EXPECT_NEAR(resaved->cl[0][0][360], current->cl[0][0][360], 1e-5f);
    EXPECT_FLOAT_EQ(resaved->mach_div[0], 0.75f);

    // The editor is back where it was.
    EXPECT_EQ(std::memcmp(&foil(), edited.get(), sizeof(airfoil_struct)), 0);
    EXPECT_EQ(set.airfoil_mod, 1);
    EXPECT_STREQ(set.C_file, "Untitled.afl");
}

// Every airfoil file that does not read (empty, random bytes, cut short, another kind, a version
// no program reads) is left as it was and named, with its cause, in the one notice at the end;
// none stops the batch with a notice of its own (a file cut short did, and the others were
// never named).
TEST_F(Resave, EveryFileThatDoesNotReadIsNamedInTheOneNoticeAtTheEnd)
{
    std::vector<std::string> bad = {"Airfoils/future.afl", "Aircraft/Jets/cut.afl"};
    for (const kvtest::damaged_file &d : kvtest::damaged_forms(afl_363(0.2f), "i\x01\x02 not an airfoil")) {
        const std::string rel = std::string("Airfoils/") + d.damage + ".afl";
        kvtest::write_file(dir.path() / rel, d.bytes);
        bad.push_back(rel);
    }
    std::vector<std::string> before;
    for (const std::string &rel : bad) before.push_back(file(rel));
    alerts.clear();
    APPLICATION_handlemenu(AFL_CMD_RESAVE_ALL);
    EXPECT_EQ(questions, std::vector<std::string>{asked});
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].lines[0], "I could not save 6 airfoil files; each was left as it was:");
    const std::string listed = alerts[0].lines[1] + alerts[0].lines[2] + alerts[0].lines[3];
    for (std::size_t k = 0; k < bad.size(); ++k) {
        EXPECT_NE(listed.find(bad[k] + " ("), std::string::npos) << bad[k] << " in " << listed;
        EXPECT_EQ(file(bad[k]), before[k]) << bad[k];
    }
    EXPECT_NE(listed.find("Aircraft/Jets/cut.afl (cut short or damaged)"), std::string::npos) << listed;
    // The good ones were all re-saved.
    EXPECT_EQ(file("Airfoils/a.afl").substr(0, 36), header_700);
}

// A disk that is full for the whole batch: one notice at its end names every airfoil not
// saved with the cause, and every file stays as it was.
TEST_F(Resave, AFullDiskIsOneNoticeListingEveryFileNotSaved)
{
    const std::string old_text = afl_363(0.2f);
    alerts.clear();
    ouf_test_write_error = ENOSPC;
    APPLICATION_handlemenu(AFL_CMD_RESAVE_ALL);
    ouf_test_write_error = 0;
    int not_saved = 0;
    std::string listed;
    for (const auto &a : alerts) {
        if (a.lines[0].rfind("I could not save", 0) != 0) continue;
        ++not_saved;
        EXPECT_EQ(a.type, ALERT_NOTICE);
        // The four written, and the two that do not read.
        EXPECT_EQ(a.lines[0], "I could not save 6 airfoil files; each was left as it was:");
        listed = a.lines[1] + a.lines[2] + a.lines[3];
    }
    EXPECT_EQ(not_saved, 1);
    for (const char *rel : {"Airfoils/a.afl", "Aircraft/Jets/Fast/airfoils/d.afl", "Aircraft/e.AFL", "Aircraft/Jets/f.afl"}) {
        // Named as saved: the extension in lower case.
        std::string named = rel;
        named.replace(named.size() - 3, 3, "afl");
        EXPECT_NE(listed.find(named + " (" + std::strerror(ENOSPC) + ")"), std::string::npos) << listed;
        EXPECT_EQ(file(rel), old_text) << rel;
    }
}

}  // namespace wingsmith_batch_test
