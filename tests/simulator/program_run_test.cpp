// Vantrel starts in an installation, draws frames and ends when its window is closed.
#include <cstdlib>
#include <string>

#include "kv_program_run.H"

TEST(VantrelRun, StartsDrawsAndQuitsCleanly) { kvtest::expect_program_runs("Vantrel", true); }

// On a machine without sound Vantrel says so once and flies on silent.
TEST(VantrelRun, StartsSilentWithoutASoundDevice)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    kvtest::temp_dir dir;
    kvtest::lay_out_install(dir.path(), false, true);
    // No driver of that name: OpenAL Soft finds no device. (This process's own sound
    // started long ago; only the program run sees the change.)
    const char *was = std::getenv("ALSOFT_DRIVERS");
    const std::string keep = was ? was : "";
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    const int status = kvtest::run_program(dir.path(), "Vantrel", 10);
    if (was)
        setenv("ALSOFT_DRIVERS", keep.c_str(), 1);
    else
        unsetenv("ALSOFT_DRIVERS");
    EXPECT_EQ(status, 0) << kvtest::read_file(dir.path() / "stderr.txt");
    const std::string log = kvtest::read_file(dir.path() / "Vantrel Error.out");
    EXPECT_NE(log.find("No sound device: Vantrel runs silent."), std::string::npos) << log;
    EXPECT_NE(log.find("OpenGL Situation:"), std::string::npos) << log;
}

// The sound libraries' own complaints while they look for a device stay out of the output: on
// a machine without a sound card ALSA's library printed a screenful at every start.
TEST(VantrelRun, TheSoundLibrariesPrintNothingWhileLookingForADevice)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    kvtest::temp_dir dir;
    kvtest::lay_out_install(dir.path(), false, true);
    const char *was = std::getenv("ALSOFT_DRIVERS");
    const std::string keep = was ? was : "";
    setenv("ALSOFT_DRIVERS", "alsa", 1);
    const int status = kvtest::run_program(dir.path(), "Vantrel", 10);
    if (was)
        setenv("ALSOFT_DRIVERS", keep.c_str(), 1);
    else
        unsetenv("ALSOFT_DRIVERS");
    const std::string err = kvtest::read_file(dir.path() / "stderr.txt");
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
    EXPECT_EQ(err.find("AL lib:"), std::string::npos) << err;
    const std::string out = kvtest::read_file(dir.path() / "stdout.txt");
    EXPECT_EQ(out.find("ALSA lib"), std::string::npos) << out;
}
