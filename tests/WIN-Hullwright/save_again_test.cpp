// A saved aircraft read back and saved again is the same file, byte for byte, whether it is
// saved at once or after frames, and after the editor has ended and started again: nothing
// the editor derives drifts a little with each edit session.
#include <cstring>
#include <filesystem>
#include <string>

#include "hullwright_harness.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace hullwright_save_again_test {

using hullwright_test::Editor;

namespace {

namespace fs = std::filesystem;

// The shipped aircraft: folder below Aircraft and file name.
const struct {
    const char *folder, *file;
} shipped[] = {
    {"Heavy Metal/B747-400 United", "United-Air.acf"},
    {"Heavy Metal/KC-10", "KC-10.acf"},
    {"Heavy Metal/B-52G NASA", "B-52G NASA.acf"},
    {"General Aviation/Columbia 400-Turbo-HITS", "Columbia 400.acf"},
    {"General Aviation/Trainer", "Trainer.acf"},
    {"Helicopters/Helicopter", "Helicopter.acf"},
    {"Gliders/Glider", "Glider.acf"},
    {"Space Ships/Space Shuttle", "Shuttle Orbiter.acf"},
};

// Where the first differing byte lies, or "the same".
std::string first_difference(const std::string &a, const std::string &b)
{
    if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return "byte " + std::to_string(i);
    return "the same";
}

class SaveAgain : public Editor {
protected:
    // Each aircraft with the airfoils of its own folder (the helicopter's blades have theirs).
    void prepare_install() override
    {
        for (const auto &s : shipped) {
            const fs::path from = fs::path(KESTOVAR_INSTALL_DIR) / "Aircraft" / s.folder;
            fs::create_directories(dir.path() / "Aircraft" / s.folder);
            for (const auto &entry : fs::directory_iterator(from))
                if (entry.path().extension() == ".acf" || entry.path().extension() == ".afl")
                    fs::copy_file(entry.path(), dir.path() / "Aircraft" / s.folder / entry.path().filename(),
                                  fs::copy_options::overwrite_existing);
        }
    }
    std::string rel(int i) const { return std::string("Aircraft/") + shipped[i].folder + "/" + shipped[i].file; }
    void open(int i)
    {
        C_to_C(shipped[i].file, pln[0].name);
        C_to_C(installed(rel(i)).c_str(), pln[0].path);
        ASSERT_EQ(read_acf(1, 0), 1);
    }
    std::string save(int i)
    {
        EXPECT_EQ(write_acf(0), 1);
        return kvtest::read_file(disk(rel(i)));
    }
};

}  // namespace

TEST_F(SaveAgain, EachShippedAircraftIsTheSameFileSavedAtOnceAfterFramesAndAfterARestart)
{
    const int n = static_cast<int>(std::size(shipped));
    std::string first[std::size(shipped)];
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(shipped[i].file);
        open(i);
        first[i] = save(i);  // the file just read
        ASSERT_FALSE(first[i].empty());
        // An odd number of frames: the gear balance swung the airliner across its rest each one.
        frames(3);
        EXPECT_EQ(first_difference(save(i), first[i]), "the same") << "saved again after frames";
    }
    // The editor ends, starts again with the last of them, and each is read from its file.
    restart();
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(shipped[i].file);
        open(i);
        EXPECT_EQ(first_difference(save(i), first[i]), "the same") << "saved at once after the restart";
        frames(5);
        EXPECT_EQ(first_difference(save(i), first[i]), "the same") << "saved after frames after the restart";
    }
    EXPECT_TRUE(alerts.empty());
}

}  // namespace hullwright_save_again_test
