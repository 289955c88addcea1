// A picture test's run of Vantrel: a fresh test installation, a fatal alert printed and thrown
// (it ends the run), and the world textures loaded again in this run's own GL context.
#pragma once

#include <cstdio>
#include <string>

#include "HL_WINDOWS.H"
#include "WORLD_TEXTURES.H"
#include "kv_install.H"
#include "scene_run.H"

namespace scene_run {

// Runs Vantrel on the installation folder, or on a scratch copy of it in a window of
// width x height; gives the program's exit status.
inline int run_in_test(const std::string &install, long frames, const hooks &h, bool on_copy = false, int width = 1024,
                       int height = 768)
{
    alert_test_hook = [](int type, const char *const *l) {
        if (type != ALERT_FATAL) return;
        std::fprintf(stderr, "fatal alert: %s | %s | %s | %s\n", l[0], l[1], l[2], l[3]);
        throw fatal_alert{type};
    };
    world_textures_forget();  // a run before this one in the process loaded them into its own context
    const int status = on_copy ? run_on_copy_of(install, frames, h, width, height) : run(install, frames, h);
    alert_test_hook = nullptr;
    return status;
}

// Gives the program's exit status.
inline int run_on_test_install(long frames, const hooks &h)
{
    kvtest::temp_dir dir;
    kvtest::lay_out_install(dir.path(), true, true);
    return run_in_test(dir.str(), frames, h);
}

}  // namespace scene_run
