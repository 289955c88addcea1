// Vantrel starts in an installation, draws frames and ends when its window is closed, or
// when another X client destroys its window or has its connection closed.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "kv_program_run.H"

TEST(VantrelRun, StartsDrawsAndQuitsCleanly) { kvtest::expect_program_runs("Vantrel", true); }

namespace {

// Vantrel run for ten frames with OpenAL Soft limited to the named drivers; this process's
// own setting is put back after.
int run_with_sound_drivers(const kvtest::temp_dir &dir, const char *drivers)
{
    const char *was = std::getenv("ALSOFT_DRIVERS");
    const std::string keep = was ? was : "";
    setenv("ALSOFT_DRIVERS", drivers, 1);
    const int status = kvtest::run_program(dir.path(), "Vantrel", 10);
    if (was)
        setenv("ALSOFT_DRIVERS", keep.c_str(), 1);
    else
        unsetenv("ALSOFT_DRIVERS");
    return status;
}

}  // namespace

// On a machine without sound Vantrel says so once and flies on silent.
TEST(VantrelRun, StartsSilentWithoutASoundDevice)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    kvtest::temp_dir dir;
    kvtest::lay_out_install(dir.path(), false, true);
    // No driver of that name: OpenAL Soft finds no device. (This process's own sound
    // started long ago; only the program run sees the change.)
    const int status = run_with_sound_drivers(dir, "no-such-driver");
    EXPECT_EQ(status, 0) << kvtest::read_file(dir.path() / "stderr.txt");
    const std::string log = kvtest::read_file(dir.path() / "Vantrel Error.out");
    EXPECT_NE(log.find("No sound device: Vantrel runs silent."), std::string::npos) << log;
    EXPECT_EQ(log.find("OpenGL"), std::string::npos) << log;
    EXPECT_EQ(kvtest::read_file(dir.path() / "Vantrel.out").rfind("OpenGL Situation:", 0), 0u);
}

// Another X client ending Vantrel's hold on the display in flight, by destroying its window or
// by having the server close its connection (a logout, a killed client), ends it as SIGTERM
// does: a clean exit with its preferences, the pilot file and the logbook entry written.
class VantrelEndedFromX : public ::testing::TestWithParam<kvtest::x_end> {};

TEST_P(VantrelEndedFromX, KeepsWhatSigtermKeeps)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    kvtest::temp_dir dir;
    kvtest::lay_out_install(dir.path(), true, true);
    const int status = kvtest::run_program_ended_from_x(dir.path(), "Vantrel", 30, GetParam());
    EXPECT_EQ(status, 0) << kvtest::read_file(dir.path() / "x_end.txt") << kvtest::read_file(dir.path() / "stderr.txt");
    kvtest::expect_vantrel_kept_the_flight(dir.path());
}

INSTANTIATE_TEST_SUITE_P(Ways, VantrelEndedFromX,
                         ::testing::Values(kvtest::x_end::destroy_window, kvtest::x_end::kill_client),
                         [](const auto &info) { return std::string(kvtest::x_end_name(info.param)); });

// The sound libraries' own complaints while they look for a device stay out of the output: on
// a machine without a sound card ALSA's library printed a screenful at every start.
TEST(VantrelRun, TheSoundLibrariesPrintNothingWhileLookingForADevice)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    kvtest::temp_dir dir;
    kvtest::lay_out_install(dir.path(), false, true);
    const int status = run_with_sound_drivers(dir, "alsa");
    const std::string err = kvtest::read_file(dir.path() / "stderr.txt");
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
    EXPECT_EQ(err.find("AL lib:"), std::string::npos) << err;
    const std::string out = kvtest::read_file(dir.path() / "stdout.txt");
    EXPECT_EQ(out.find("ALSA lib"), std::string::npos) << out;
}
