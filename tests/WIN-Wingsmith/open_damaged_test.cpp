// An airfoil file that cannot be opened (empty, random bytes, cut short, another kind of file)
// leaves Wingsmith running and the airfoil being edited as it was, unsaved changes, name and
// file included, with a notice; the airfoil then saves as it would have. (It ended the program
// with status 1 and the unsaved airfoil was lost.)
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "damaged_files.H"
#include "editor_harness.H"
#include "HL_WINDOWS.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace wingsmith_open_damaged_test {

using wingsmith_test::Editor;

namespace {

namespace fs = std::filesystem;

class OpenDamaged : public Editor {
protected:
    void SetUp() override
    {
        Editor::SetUp();
        ASSERT_NO_FATAL_FAILURE(save_own_foil("mine"));
        alerts.clear();
    }
    // The damaged forms of an airfoil file, "another kind" being an aircraft.
    std::vector<kvtest::damaged_file> damaged() const
    {
        const std::string aircraft =
            kvtest::read_file(fs::path(KESTOVAR_INSTALL_DIR) / "Aircraft/General Aviation/Trainer/Trainer.acf");
        return kvtest::damaged_forms(kvtest::read_file(disk("Mine/mine.afl")), aircraft);
    }
    // File > Open on the only file of the folder Bad.
    void open_bad(const std::string &bytes)
    {
        kvtest::write_file(disk("Bad/bad.afl"), bytes);
        const std::string bad = folder("Bad:");
        menu(AFL_CMD_OPEN, {[bad] { C_to_C(bad.c_str(), wrk_path); }, [] { return_hit = 1; }});
    }
};

}  // namespace

TEST_F(OpenDamaged, TheProgramAndTheEditedAirfoilStayAsTheyWere)
{
    for (const kvtest::damaged_file &d : damaged()) {
        SCOPED_TRACE(d.damage);
        step_field(0, 8.5f, 5, 1, 1);  // changed and not saved
        const auto before = std::make_unique<airfoil_struct>(foil());
        const set_struct kept = set;
        ASSERT_EQ(set.airfoil_mod, 1);
        answer = 2;  // go on without saving
        alerts.clear();
        open_bad(d.bytes);
        EXPECT_EQ(gdone, 0);
        EXPECT_EQ(std::memcmp(&foil(), before.get(), sizeof(airfoil_struct)), 0);
        EXPECT_EQ(std::memcmp(&set, &kept, sizeof set), 0);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].type, ALERT_NOTICE);
        EXPECT_EQ(alerts[0].lines[1], disk("Bad/bad.afl"));
        EXPECT_EQ(kvtest::read_file(disk("Bad/bad.afl")), d.bytes);
    }
}

TEST_F(OpenDamaged, AfterEachTheOpenAirfoilSavesUnchanged)
{
    const std::string saved = kvtest::read_file(disk("Mine/mine.afl"));
    for (const kvtest::damaged_file &d : damaged()) open_bad(d.bytes);
    menu(AFL_CMD_SAVE);
    EXPECT_EQ(set.airfoil_mod, 0);
    EXPECT_EQ(std::string(set.C_path), disk("Mine/mine.afl"));
    EXPECT_TRUE(kvtest::read_file(disk("Mine/mine.afl")) == saved);
    EXPECT_EQ(alerts.size(), 4u);
}

}  // namespace wingsmith_open_damaged_test
