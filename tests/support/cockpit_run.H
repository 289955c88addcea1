// Vantrel run in this process on a fresh copy of the built installation (scenery and
// aircraft), a fatal alert ending the run, and the daylight the cockpit pictures are taken
// in. Needs a display (Xvfb in the test command).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "SHELL.H"
#include "IO_UTILS.H"
#include "picture_run.H"

namespace cockpit_run {

// Frame n: the forward view with the panel on the first frame, then noon at the aircraft
// with the cockpit lights off.
inline void noon_in_cockpit(long n)
{
    if (n == 0) APPLICATION_handlemenu(CMD_VIEW_FORWARD);
    msc.use_sys_time = 0;
    set.cockpit_lights_on = 0;
    msc.zulu_time = scene_run::zulu_for(12.0f, flt[0].lon);
}

// The test installation holds the default airliner only: another shipped aircraft is copied in
// from the build (its folder below Aircraft, e.g. "General Aviation/Trainer"), loaded into slot 0
// (its file in the programs' colon form) and its flight started again where it is, with its own
// panel picture.
inline void load_from_build(const char *folder, const char *acf)
{
    const std::filesystem::path rel = std::filesystem::path("Aircraft") / folder;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(app_path) / rel, ec);
    std::filesystem::copy(std::filesystem::path(KESTOVAR_INSTALL_DIR) / rel, std::filesystem::path(app_path) / rel,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing, ec);
    C_plus_C(app_path, acf, pln[0].path);
    load_aircraft(0);
    if (shell_init_flt) shell_init_flt(START_AT_AIRPORT, START_ON_RUNWAY);
}

// Frame n of a run that takes each aircraft of `files` (colon paths below the installation) in
// turn, `settle` frames each from frame `start`: the first frame of its share loads it into slot 0
// (counting the loads that worked in `loaded`), and the last gives its index, for the caller's
// look at it; any other frame gives -1.
inline long aircraft_in_turn(long n, long start, long settle, const std::vector<std::string> &files, int &loaded)
{
    if (n < start) return -1;
    const long k = (n - start) / settle, i = (n - start) % settle;
    if (k >= long(files.size())) return -1;
    if (i == 0) {
        C_plus_C(app_path, files[size_t(k)].c_str(), pln[0].path);
        loaded += load_aircraft(0) == 1;
    }
    return i == settle - 1 ? k : -1;
}

// The program's exit status after `frames` frames with the caller's hooks.
inline int run(long frames, const scene_run::hooks &h) { return scene_run::run_on_test_install(frames, h); }

}  // namespace cockpit_run
