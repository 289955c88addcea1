// A timed tool, not a test: what one frame of Wingsmith's main window, with a shipped
// airfoil loaded, asks of the GL driver (begin/end pairs, state queries and switches, texture
// binds) and of the heap (every malloc of the process, the driver's included), and how long
// it takes; it fails (status 1) when our code allocates in a steady frame. Run it under a
// display (e.g. xvfb-run -a -s "-screen 0 1280x1024x24").
//   build/benchmarks/editor_frame_calls [frames] [--callers]
// With --callers it also lists where the begin/end pairs, the array draws and the
// allocations come from, as
// object file and offset (for addr2line -f -C -e FILE OFFSET), the busiest first.
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "AFL_MAIN.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "IO_AFL.H"
#include "PLAT.H"
#include "call_sites.H"
#include "frame_script.H"
#include "io_temp_dir.H"
#include "kv_install.H"
#include "unattended_alerts.H"

namespace {

struct counts {
    long begins = 0, array_draws = 0, batch_draws = 0, is_enabled = 0, switches = 0, binds = 0, mallocs = 0;
};
counts seen;
bool counting = false;

// Where calls come from (only with --callers).
bool by_caller = false;
call_sites::table *begin_sites, *draw_sites, *malloc_sites;
__attribute__((noinline)) void note_site(call_sites::table *sites, int skip)
{
    if (by_caller) call_sites::note(sites, skip + 1);
}
// The steady frames after the timed ones, whose allocations are told apart by who made them:
// our code must make none.
constexpr int kCheckFrames = 10;
call_sites::table check_sites;
bool checking = false;
__attribute__((noinline)) void note_check(int skip)
{
    if (checking) call_sites::note(&check_sites, skip + 1);
}

// The driver's own entries, looked up while the GL window is the platform's.
void (*real_begin)(GLenum);
GLboolean (*real_is_enabled)(GLenum);
void (*real_enable)(GLenum);
void (*real_disable)(GLenum);
void (*real_bind)(GLenum, GLuint);
void (*real_draw_arrays)(GLenum, GLint, GLsizei);

bool look_up_driver()
{
    real_begin = reinterpret_cast<void (*)(GLenum)>(PLAT_gltest_proc_address("glBegin"));
    real_is_enabled = reinterpret_cast<GLboolean (*)(GLenum)>(PLAT_gltest_proc_address("glIsEnabled"));
    real_enable = reinterpret_cast<void (*)(GLenum)>(PLAT_gltest_proc_address("glEnable"));
    real_disable = reinterpret_cast<void (*)(GLenum)>(PLAT_gltest_proc_address("glDisable"));
    real_bind = reinterpret_cast<void (*)(GLenum, GLuint)>(PLAT_gltest_proc_address("glBindTexture"));
    real_draw_arrays =
        reinterpret_cast<void (*)(GLenum, GLint, GLsizei)>(PLAT_gltest_proc_address("glDrawArrays"));
    return real_begin && real_is_enabled && real_enable && real_disable && real_bind && real_draw_arrays;
}

}  // namespace

// Every heap allocation of the process, the driver's too, passes here.
__attribute__((noinline)) static void count_allocation()
{
    if (call_sites::in_tracking) return;
    if (counting) {
        ++seen.mallocs;
        note_site(malloc_sites, 3);
    }
    if (checking) note_check(3);
}
#include "heap_count.H"
#include "IO_UTILS.H"

// The library's calls of these reach the driver through the counts.
extern "C" void glBegin(GLenum mode)
{
    if (counting) {
        ++seen.begins;
        note_site(begin_sites, 2);
    }
    real_begin(mode);
}
extern "C" GLboolean glIsEnabled(GLenum cap)
{
    if (counting) ++seen.is_enabled;
    return real_is_enabled(cap);
}
extern "C" void glEnable(GLenum cap)
{
    if (counting) ++seen.switches;
    real_enable(cap);
}
extern "C" void glDisable(GLenum cap)
{
    if (counting) ++seen.switches;
    real_disable(cap);
}
extern "C" void glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    if (counting) {
        ++seen.array_draws;
        note_site(draw_sites, 2);
    }
    real_draw_arrays(mode, first, count);
}
extern "C" void glBindTexture(GLenum target, GLuint tex)
{
    if (counting) ++seen.binds;
    real_bind(target, tex);
}

int main(int argc, char **argv)
{
    unattended_alerts("editor_frame_calls");
    int frames = 100;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--callers") == 0) by_caller = true;
        else frames = std::max(1, std::atoi(argv[i]));
    }
    if (by_caller) {
        begin_sites = new call_sites::table;
        draw_sites = new call_sites::table;
        malloc_sites = new call_sites::table;
        call_sites::warm_up();
    }
    if (PLAT_gltest_open(1024, 768) != 1 || !look_up_driver()) {
        std::fprintf(stderr, "editor_frame_calls: no display for a GL window\n");
        return 1;
    }
    OGL_forget_bindings();
    OGL_forget_state();
    kvtest::temp_dir dir;
    PLAT_use_scripted_backend();
    kvtest::lay_out_install(dir.path(), false);
    std::filesystem::copy(std::filesystem::path(KESTOVAR_INSTALL_DIR) / "Airfoils", dir.path() / "Airfoils",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::filesystem::create_directories(dir.path() / "Aircraft");
    PLAT_override_exe_folder(dir.str().c_str());
    program_hooks = wingsmith_hooks();
    app_id = APP_WINGSMITH;
    VEZEZU_init();
    wingsmith_setup();
    PLAT_show_window(wnd.wind, 1);
    kvtest::scripted_frame();
    C_to_C("NACA 2412 (popular).afl", set.C_file);
    C_plus_C(afl_path, set.C_file, set.C_path);
    if (IO_afl(0, 0, 0, 0, 0, set.C_path) != 1) std::fprintf(stderr, "editor_frame_calls: the airfoil did not load\n");
    for (int i = 0; i < 10; ++i) kvtest::scripted_frame();  // warm-up: textures and caches in place

    std::vector<double> ms;
    ms.reserve(frames);  // the tool's own figures take no allocation inside the counts
    const int batch_draws_before = batch_2d_draws;
    counting = true;
    for (int i = 0; i < frames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        kvtest::scripted_frame();
        glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    counting = false;
    seen.batch_draws = batch_2d_draws - batch_draws_before;
    call_sites::warm_up();
    checking = true;
    for (int i = 0; i < kCheckFrames; ++i) kvtest::scripted_frame();
    checking = false;
    long all = 0;
    for (const auto &e : check_sites) all += e.second;
    const long ours = call_sites::program_count(check_sites);
    std::sort(ms.begin(), ms.end());
    const double n = frames;
    std::printf("Wingsmith main window, %d frames at 1024 x 768\n", frames);
    std::printf("per frame: glBegin/glEnd pairs %.0f, glDrawArrays %.0f (of them 2-D batches %.0f), glIsEnabled %.0f, "
                "glEnable/glDisable %.0f, glBindTexture %.0f, heap allocations %.0f\n",
                seen.begins / n, seen.array_draws / n, seen.batch_draws / n, seen.is_enabled / n, seen.switches / n,
                seen.binds / n, seen.mallocs / n);
    std::printf("frame time: median %.2f ms, 95th percentile %.2f ms, worst %.2f ms\n", ms[ms.size() / 2],
                ms[std::min(ms.size() - 1, ms.size() * 95 / 100)], ms.back());
    if (by_caller) {
        call_sites::print("glBegin", *begin_sites, n);
        call_sites::print("glDrawArrays", *draw_sites, n);
        call_sites::print("allocations", *malloc_sites, n);
    }
    std::printf("heap allocations in %d steady frames, per frame: %.1f by our code, %.1f inside the graphics driver "
                "and window system\n",
                kCheckFrames, static_cast<double>(ours) / kCheckFrames, static_cast<double>(all - ours) / kCheckFrames);
    if (ours > 0) call_sites::print("our code's allocations in steady frames", check_sites, kCheckFrames, true);
    VEZEZU_finishup();
    PLAT_override_exe_folder(nullptr);
    if (ours > 0) {
        std::fprintf(stderr, "editor_frame_calls: our code allocates in a steady frame (sites listed above)\n");
        return 1;
    }
    return 0;
}
