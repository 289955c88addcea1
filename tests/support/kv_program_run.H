// Runs one built program in a temporary installation until it has drawn some frames.
#pragma once

#include <gtest/gtest.h>

#include <string>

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

}  // namespace kvtest
