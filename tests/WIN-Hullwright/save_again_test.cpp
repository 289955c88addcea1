// A saved aircraft read back and saved again is the same file, byte for byte, whether it is
// saved at once or after frames, and after the editor has ended and started again: nothing
// the editor derives drifts a little with each edit session.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "hullwright_harness.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace hullwright_save_again_test {

using hullwright_test::Editor;

namespace {

namespace fs = std::filesystem;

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
    // Every aircraft the build ships, with the airfoils of its own folder (the helicopter's
    // blades have theirs), at the same place below this installation.
    void prepare_install() override
    {
        const fs::path from = fs::path(KESTOVAR_INSTALL_DIR);
        for (const auto &entry : fs::recursive_directory_iterator(from / "Aircraft")) {
            const fs::path ext = entry.path().extension();
            if (ext != ".acf" && ext != ".afl") continue;
            const fs::path rel = entry.path().lexically_relative(from);
            fs::create_directories((dir.path() / rel).parent_path());
            fs::copy_file(entry.path(), dir.path() / rel, fs::copy_options::overwrite_existing);
            if (ext == ".acf") aircraft.push_back(rel.generic_string());
        }
    }
    void open(const std::string &rel)
    {
        C_to_C(fs::path(rel).filename().string().c_str(), pln[0].name);
        C_to_C(installed(rel).c_str(), pln[0].path);
        ASSERT_EQ(read_acf(1, 0), 1);
    }
    std::string save(const std::string &rel)
    {
        EXPECT_EQ(write_acf(0), 1);
        return kvtest::read_file(disk(rel));
    }
    std::vector<std::string> aircraft;
};

}  // namespace

TEST_F(SaveAgain, EachShippedAircraftIsTheSameFileSavedAtOnceAfterFramesAndAfterARestart)
{
    ASSERT_GE(aircraft.size(), 8u);
    std::vector<std::string> first;
    for (const std::string &rel : aircraft) {
        SCOPED_TRACE(rel);
        open(rel);
        first.push_back(save(rel));  // the file just read
        ASSERT_FALSE(first.back().empty());
        // An odd number of frames: the gear balance swung the airliner across its rest each one.
        frames(3);
        EXPECT_EQ(first_difference(save(rel), first.back()), "the same") << "saved again after frames";
    }
    // The editor ends, starts again with the last of them, and each is read from its file.
    restart();
    for (std::size_t i = 0; i < aircraft.size(); ++i) {
        SCOPED_TRACE(aircraft[i]);
        open(aircraft[i]);
        EXPECT_EQ(first_difference(save(aircraft[i]), first[i]), "the same") << "saved at once after the restart";
        frames(5);
        EXPECT_EQ(first_difference(save(aircraft[i]), first[i]), "the same") << "saved after frames after the restart";
    }
    EXPECT_TRUE(alerts.empty());
}

}  // namespace hullwright_save_again_test
