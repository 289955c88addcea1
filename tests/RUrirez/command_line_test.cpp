// Every program's command line and its start without a display, run as a user runs them from
// a terminal: --help and --version answer on the terminal, an unknown option is refused with
// the usage, and a start with no display says so; none of them opens a window or touches a
// file of the installation (the last run's logs and settings stay as they were).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "HL_PROGRAM.H"
#include "PLAT.H"
#include "io_temp_dir.H"

namespace command_line_test {

namespace fs = std::filesystem;

// Each file of a folder, with its size and its time of change.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> files_of(const fs::path &folder)
{
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> files;
    for (const auto &e : fs::recursive_directory_iterator(folder))
        files[fs::relative(e.path(), folder).string()] = {e.is_regular_file() ? e.file_size() : 0,
                                                          e.last_write_time()};
    return files;
}

struct run_result {
    int status = -1;
    std::string out, err;
};

// The program as the user starts it in its installation; `display` false starts it with no
// display named at all. A program that starts anyway ends after its first frame: only a
// guard, so that a fault shows as a failure, not as a hang.
run_result run(const fs::path &dir, const fs::path &install, const std::string &program, const std::string &args,
               bool display)
{
    const std::string cmd = "cd '" + install.string() + "' && " +
                            (display ? "env " : "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") +
                            "KESTOVAR_QUIT_AFTER_FRAMES=1 timeout 600 './" + program + "' " + args + " >'" +
                            (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() + "'";
    run_result r;
    const int status = std::system(cmd.c_str());
    r.status = status == -1 ? -1 : (status & 0x7F) ? 128 + (status & 0x7F) : (status >> 8) & 0xFF;
    r.out = kvtest::read_file(dir / "out.txt");
    r.err = kvtest::read_file(dir / "err.txt");
    return r;
}

TEST(CommandLine, EveryProgramAnswersItsOptionsAndRefusesToRunUnseenWithoutTouchingAFile)
{
    const bool have_display = PLAT_display_available() != 0;
    const struct {
        const char *what;
        const char *args;
        bool display;
        int status;
        const char *out;  // what stdout starts with ("%s" the program), null: nothing
        const char *err;  // what stderr holds, null: nothing
    } cases[] = {
        {"--help without a display", "--help", false, 0, "Usage: %s [--help | --version]\n", nullptr},
        {"--help on a display", "--help", true, 0, "Usage: %s [--help | --version]\n", nullptr},
        {"--version without a display", "--version", false, 0, "%s (Kestovar) " KESTOVAR_VERSION "\n", nullptr},
        {"--version on a display", "--version", true, 0, "%s (Kestovar) " KESTOVAR_VERSION "\n", nullptr},
        {"an unknown option", "--fly", true, 2, nullptr, "%s: unknown option '--fly'\nUsage: %s [--help | --version]"},
        {"an argument", "KSBD", true, 2, nullptr, "%s: unexpected argument 'KSBD'\nUsage: %s"},
        {"an unknown option before --help", "-x --help", false, 2, nullptr, "%s: unknown option '-x'\n"},
        {"no display", "", false, 1, nullptr, "%s: no display to show its window on (DISPLAY is not set)"},
    };
    const struct {
        const char *name, *purpose;
    } programs[] = {{"Vantrel", "the flight simulator"},
                    {"Hullwright", "the aircraft editor"},
                    {"Terrashaper", "the scenery editor"},
                    {"Wingsmith", "the airfoil editor"},
                    {"Skyteller", "the weather briefing"}};
    auto named = [](const char *pattern, const char *program) {
        std::string s = pattern;
        for (size_t at; (at = s.find("%s")) != std::string::npos;) s.replace(at, 2, program);
        return s;
    };
    for (const auto &p : programs) {
        kvtest::temp_dir dir;
        // The installation as a last run left it: the program, its logs and its settings.
        const fs::path install = dir.path() / "Kestovar";
        fs::create_directories(install);
        fs::copy_file(fs::path(KESTOVAR_INSTALL_DIR) / p.name, install / p.name);
        kvtest::write_file(install / (std::string(p.name) + ".out"), "the last run's log\n");
        kvtest::write_file(install / (std::string(p.name) + " Error.out"), "the last run's notices\n");
        kvtest::write_file(install / "Resources" / "Preferences" / ("Kestovar 7 " + std::string(p.name) + ".prf"),
                           "the last run's settings");
        const auto before = files_of(install);
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(p.name) + ", " + c.what);
            if (c.display && !have_display) continue;
            const run_result r = run(dir.path(), install, p.name, c.args, c.display);
            EXPECT_EQ(r.status, c.status) << r.err;
            if (c.out) EXPECT_EQ(r.out.rfind(named(c.out, p.name), 0), 0u) << r.out;
            else EXPECT_EQ(r.out, "");
            if (c.err) EXPECT_NE(r.err.find(named(c.err, p.name)), std::string::npos) << r.err;
            else EXPECT_EQ(r.err, "");
            if (std::string(c.args) == "--help") {
                EXPECT_NE(r.out.find(std::string(p.name) + ", " + p.purpose + " of Kestovar " KESTOVAR_VERSION),
                          std::string::npos)
                    << r.out;
            }
            EXPECT_EQ(files_of(install), before) << "a file of the installation was touched";
        }
    }
}

}  // namespace command_line_test
