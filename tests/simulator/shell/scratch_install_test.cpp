// The timed tools run programs on a scratch copy of the installation: each run starts from
// the shipped settings, and whatever it saves at its quit (preferences, logbook, logs) stays
// out of the installation, which keeps its files byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IO_PRF.H"
#include "IN_LINE.H"
#include "PLAT.H"
#include "kv_install.H"
#include "picture_run.H"
#include "scratch_install.H"

namespace {

namespace fs = std::filesystem;

// Every file below a folder (through no links) with its bytes.
std::map<std::string, std::string> files_below(const fs::path &root)
{
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it); it.increment(ec))
        if (it->is_regular_file(ec) && !it->is_symlink(ec))
            out[it->path().lexically_relative(root).string()] = kvtest::read_file(it->path());
    return out;
}

TEST(ScratchInstall, DataIsSharedWhatARunSavesIsItsOwnAndGoesWithIt)
{
    kvtest::temp_dir real;
    const fs::path prefs = real.path() / "Resources" / "Preferences";
    kvtest::write_file(prefs / "Kestovar 7 Vantrel.prf", "kept place and view");
    kvtest::write_file(prefs / "Kestovar 7 Pilot.prf", "kept pilot");
    kvtest::write_file(prefs / "Kestovar 7 EULA.prf", "welcome seen");
    kvtest::write_file(prefs / "Kestovar 7 Resolution.prf", "1920 x 1200");
    kvtest::write_file(real.path() / "Resources" / "bitmaps" / "sky.png", "sky");
    kvtest::write_file(real.path() / "Resources" / "settings.txt", "a file of Resources");
    kvtest::write_file(real.path() / "Aircraft" / "Trainer" / "Trainer.acf", "trainer");
    kvtest::write_file(real.path() / "Output" / "logbooks" / "Vantrel Pilot.txt", "an old flight");
    kvtest::write_file(real.path() / "Vantrel", "the program");
    kvtest::write_file(real.path() / "Vantrel.out", "an old log");
    const auto before = files_below(real.path());

    fs::path where;
    {
        const kvtest::scratch_install copy(real.path());
        where = copy.path();
        ASSERT_NE(where, real.path());
        // The data is read through it.
        const struct {
            const char *rel, *bytes;
        } shared[] = {{"Resources/bitmaps/sky.png", "sky"},
                      {"Resources/settings.txt", "a file of Resources"},
                      {"Aircraft/Trainer/Trainer.acf", "trainer"}};
        for (const auto &s : shared) EXPECT_EQ(kvtest::read_file(where / s.rel), s.bytes) << s.rel;
        // The preferences are the shipped ones: the default display mode, the welcome seen.
        EXPECT_EQ(files_below(where / "Resources" / "Preferences"),
                  (std::map<std::string, std::string>{
                      {"Kestovar 7 EULA.prf", "welcome seen"},
                      {"Kestovar 7 Resolution.prf", kvtest::resolution_file_bytes(1024, 768, 16, 1, 0)}}));
        // The output folders are there, empty; no program and no old log.
        EXPECT_TRUE(fs::is_directory(where / "Output" / "logbooks"));
        EXPECT_TRUE(files_below(where / "Output").empty());
        EXPECT_FALSE(fs::exists(where / "Vantrel"));
        EXPECT_FALSE(fs::exists(where / "Vantrel.out"));
        // A program copied in is a file of its own, not a link to the installation's.
        ASSERT_TRUE(copy.copy_program("Vantrel"));
        EXPECT_FALSE(fs::is_symlink(where / "Vantrel"));
        EXPECT_EQ(kvtest::read_file(where / "Vantrel"), "the program");
        EXPECT_FALSE(copy.copy_program("Skyteller"));
        // What a run saves at its quit.
        kvtest::write_file(where / "Resources" / "Preferences" / "Kestovar 7 Vantrel.prf", "this run's place");
        kvtest::write_file(where / "Resources" / "Preferences" / "Kestovar 7 Pilot.prf", "this run's pilot");
        kvtest::write_file(where / "Output" / "logbooks" / "Vantrel Pilot.txt", "this run's flight");
        kvtest::write_file(where / "Vantrel.out", "this run's log");
    }
    EXPECT_FALSE(fs::exists(where));
    EXPECT_EQ(files_below(real.path()), before);
}

// A run of the simulator itself: one run on the installation saves a setting at its quit, a
// tool's run on a copy starts without it, and the installation's preferences stay as saved.
constexpr int PLANTED_AUTOGEN = 5;  // the shipped level is 2
int autogen_seen = -1;

TEST(ScratchInstall, ASimulatorRunOnACopyStartsFromTheShippedSettingsAndLeavesTheInstallationsAsTheyWere)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    kvtest::temp_dir install;
    kvtest::lay_out_install(install.path(), true, true);
    scene_run::mark_welcome_seen(install.str());
    scene_run::hooks plant;
    plant.before_draw = [](long) { set.autogen_level = PLANTED_AUTOGEN; };
    ASSERT_EQ(scene_run::run_in_test(install.str(), 20, plant), 0);
    const fs::path prefs = install.path() / "Resources" / "Preferences", output = install.path() / "Output";
    const auto saved = files_below(prefs), saved_output = files_below(output);
    ASSERT_EQ(saved.count("Kestovar 7 Vantrel.prf"), 1u) << "the run saved its preferences";

    scene_run::hooks look;
    look.before_draw = [](long n) {
        if (n == 0) autogen_seen = set.autogen_level;
    };
    ASSERT_EQ(scene_run::run_in_test(install.str(), 20, look, true), 0);
    EXPECT_EQ(autogen_seen, 2);
    EXPECT_EQ(files_below(prefs), saved);
    EXPECT_EQ(files_below(output), saved_output);

    // The setting is in the installation's file, read back as the program reads it.
    set.autogen_level = 0;
    char path[500];
    C_to_C((prefs / "Kestovar 7 Vantrel.prf").c_str(), path);
    ASSERT_TRUE(handle_prefs(0, PRF_READ, path));
    EXPECT_EQ(set.autogen_level, PLANTED_AUTOGEN);
}

}  // namespace
