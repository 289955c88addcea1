// Every shipped airfoil opened in Wingsmith and saved is the file it was, byte for byte, after
// frames and after the editor has ended and started again: nothing drifts with each session.
#include <filesystem>
#include <string>
#include <vector>

#include "editor_harness.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace wingsmith_save_again_test {

using wingsmith_test::Editor;

namespace {

namespace fs = std::filesystem;

class SaveAgain : public Editor {
protected:
    // Each shipped airfoil alone in a folder of its own, so the browser's Return opens it.
    void prepare_install() override
    {
        for (const auto &entry : fs::directory_iterator(fs::path(KESTOVAR_INSTALL_DIR) / "Airfoils")) {
            if (entry.path().extension() != ".afl") continue;
            const fs::path to = dir.path() / "Again" / std::to_string(names.size());
            fs::create_directories(to);
            fs::copy_file(entry.path(), to / entry.path().filename());
            names.push_back(entry.path().filename().string());
            shipped.push_back(kvtest::read_file(entry.path()));
        }
    }
    std::string rel(std::size_t i) const { return "Again/" + std::to_string(i) + "/" + names[i]; }
    // Opens airfoil i through the menu, lets frames run, saves it over its file.
    std::string open_and_save(std::size_t i)
    {
        C_to_C(folder("Again:" + std::to_string(i) + ":").c_str(), wrk_path);
        menu(AFL_CMD_OPEN, press_return());
        EXPECT_EQ(set.C_file, names[i]);
        frames(3);
        menu(AFL_CMD_SAVE);
        EXPECT_EQ(set.airfoil_mod, 0);
        return kvtest::read_file(disk(rel(i)));
    }
    std::vector<std::string> names, shipped;
};

}  // namespace

TEST_F(SaveAgain, EachShippedAirfoilOpenedAndSavedIsTheSameFileBeforeAndAfterARestart)
{
    ASSERT_FALSE(names.empty());
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_TRUE(open_and_save(i) == shipped[i]) << names[i];
    restart();
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_TRUE(open_and_save(i) == shipped[i]) << names[i] << " after the restart";
    EXPECT_TRUE(alerts.empty());
    EXPECT_TRUE(questions.empty());
}

}  // namespace wingsmith_save_again_test
