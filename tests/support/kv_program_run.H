// Runs one built program in a temporary installation until it has drawn some frames; or
// until another X client ends its hold on the display.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>

#include "PLAT.H"
#include "kv_install.H"

namespace kvtest {

// The program starts, presents `frames` frames, is asked to close and ends cleanly.
inline void expect_program_runs(const std::string &program, bool with_scenery)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    temp_dir dir;
    lay_out_install(dir.path(), with_scenery, program == "Vantrel");
    const int status = run_program(dir.path(), program, 30);
    EXPECT_EQ(status, 0) << read_file(dir.path() / "stderr.txt");
    // The graphics driver's details in the program's log, not in the user's error file.
    const std::string log = read_file(dir.path() / (program + ".out"));
    EXPECT_EQ(log.rfind("OpenGL Situation:", 0), 0u) << log;
    EXPECT_EQ(read_file(dir.path() / (program + " Error.out")).find("OpenGL"), std::string::npos);
}

// What Vantrel's Quit keeps is in the installation: its preferences, the pilot file and the
// flight's logbook entry.
inline void expect_vantrel_kept_the_flight(const fs::path &install)
{
    const fs::path prefs = install / "Resources" / "Preferences";
    EXPECT_TRUE(fs::exists(prefs / "Kestovar 7 Pilot.prf"));
    EXPECT_TRUE(fs::exists(prefs / "Kestovar 7 Vantrel.prf"));
    int entries = 0;
    for (const auto &e : fs::recursive_directory_iterator(install / "Output" / "logbooks")) entries += e.is_regular_file();
    EXPECT_GE(entries, 1) << "the logbook";
}

#ifdef KESTOVAR_X_END_CLIENT
// How another X client ends a program's hold on the display.
enum class x_end {
    destroy_window,  // its window destroyed
    kill_client,     // its connection closed by the server, as at a logout
};

inline const char *x_end_name(x_end how) { return how == x_end::kill_client ? "kill" : "destroy"; }
inline void PrintTo(x_end how, std::ostream *os) { *os << x_end_name(how); }

// Starts the installed program copied into the folder, waits until it has presented `frames`
// frames, has another X client end it `how`, and gives its exit status as the shell saw it
// (128 + the signal when one ended it), or -1 when it did not come that far. The waits are
// bounded polls for the run's own files, whose limits only stop a hang: a loaded machine may
// take minutes to start a program.
inline int run_program_ended_from_x(const fs::path &install, const std::string &program, long frames, x_end how)
{
    fs::copy_file(fs::path(KESTOVAR_INSTALL_DIR) / program, install / program, fs::copy_options::overwrite_existing);
    const std::string at = "cd '" + install.string() + "' && ";
    // The program's own process id, so that only its window is ended: other tests draw on
    // the same display at the same time.
    if (std::system((at + "(KESTOVAR_FRAME_LOG=frames.txt timeout 600 sh -c 'echo $$ >pid.txt; exec ./" + program +
                     "' >stdout.txt 2>stderr.txt; echo $? >status.txt) &")
                        .c_str()) != 0)
        return -1;
    auto presented = [&] {
        const std::string log = read_file(install / "frames.txt");
        const std::size_t last = log.rfind(' ');
        return last == std::string::npos ? 0L : std::atol(log.c_str() + last + 1);
    };
    for (int k = 0; k < 6000 && presented() < frames && read_file(install / "status.txt").empty(); ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (presented() < frames) return -1;
    const std::string end = std::string("'") + KESTOVAR_X_END_CLIENT + "' $(cat pid.txt) " + x_end_name(how) +
                            " >x_end.txt 2>&1";
    if (std::system((at + end).c_str()) != 0) return -1;
    for (int k = 0; k < 6000 && read_file(install / "status.txt").empty(); ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string status = read_file(install / "status.txt");
    return status.empty() ? -1 : std::atoi(status.c_str());
}

// An editor ended from another X client once it runs ends as SIGTERM ends it: a clean exit
// with its settings written.
inline void expect_editor_ended_from_x_keeps_settings(const std::string &program, x_end how)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    temp_dir dir;
    lay_out_install(dir.path(), false);
    const int status = run_program_ended_from_x(dir.path(), program, 3, how);
    EXPECT_EQ(status, 0) << read_file(dir.path() / "x_end.txt") << read_file(dir.path() / "stderr.txt");
    EXPECT_TRUE(fs::exists(dir.path() / "Resources" / "Preferences" / ("Kestovar 7 " + program + ".prf")));
}
#endif

}  // namespace kvtest
