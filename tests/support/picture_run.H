// A picture test's run of Vantrel: a fresh test installation, a fatal alert printed and thrown
// (it ends the run), and the world textures loaded again in this run's own GL context.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "HL_WINDOWS.H"
#include "WORLD_TEXTURES.H"
#include "kv_install.H"
#include "scene_run.H"

namespace scene_run {

// Runs `run` with a fatal alert printed and thrown (it ends the run) and every other alert's four
// lines handed to `notice` when one is given, the world textures loaded again in this run's own
// GL context; gives the program's exit status.
template <class F>
inline int with_test_alerts(const std::function<void(const char *const *)> &notice, F &&run)
{
    alert_test_hook = [&notice](int type, const char *const *l) {
        if (type == ALERT_FATAL) {
            std::fprintf(stderr, "fatal alert: %s | %s | %s | %s\n", l[0], l[1], l[2], l[3]);
            throw fatal_alert{type};
        }
        if (notice) notice(l);
    };
    world_textures_forget();  // a run before this one in the process loaded them into its own context
    const int status = run();
    alert_test_hook = nullptr;
    return status;
}

// Runs Vantrel on the installation folder, or on a scratch copy of it in a window of
// width x height; gives the program's exit status.
inline int run_in_test(const std::string &install, long frames, const hooks &h, bool on_copy = false, int width = 1024,
                       int height = 768)
{
    return with_test_alerts(nullptr, [&] {
        return on_copy ? run_on_copy_of(install, frames, h, width, height) : run(install, frames, h);
    });
}

// Runs Vantrel on a fresh test installation laid out in `dir`, its first start's notice taken
// as seen; `notice` sees every alert but a fatal one. Gives the program's exit status.
inline int run_on_fresh_install(const kvtest::temp_dir &dir, long frames, const hooks &h,
                                const std::function<void(const char *const *)> &notice = nullptr)
{
    kvtest::lay_out_install(dir.path(), true, true);
    mark_welcome_seen(dir.str());
    return with_test_alerts(notice, [&] { return run(dir.str(), frames, h); });
}

// Gives the program's exit status.
inline int run_on_test_install(long frames, const hooks &h)
{
    kvtest::temp_dir dir;
    kvtest::lay_out_install(dir.path(), true, true);
    return run_in_test(dir.str(), frames, h);
}

}  // namespace scene_run
