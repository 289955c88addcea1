// A timed tool, not a test: what one frame of Wingsmith's main window, with a shipped
// airfoil loaded, asks of the GL driver (begin/end pairs, state queries and switches, texture
// binds) and of the heap (every malloc of the process, the driver's included), and how long
// it takes. Run it under a display (e.g. xvfb-run -a -s "-screen 0 1280x1024x24").
//   build/benchmarks/editor_frame_calls [frames] [--callers]
// With --callers it also lists where the begin/end pairs, the array draws and the
// allocations come from, as
// object file and offset (for addr2line -f -C -e FILE OFFSET), the busiest first.
#include <GL/gl.h>
#include <dlfcn.h>
#include <execinfo.h>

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
#include "frame_script.H"
#include "io_temp_dir.H"
#include "kv_install.H"

extern "C" {
void *__libc_malloc(std::size_t);
void *__libc_calloc(std::size_t, std::size_t);
void *__libc_realloc(void *, std::size_t);
void __libc_free(void *);
}

namespace {

struct counts {
    long begins = 0, array_draws = 0, batch_draws = 0, is_enabled = 0, switches = 0, binds = 0, mallocs = 0;
};
counts seen;
bool counting = false;

// Where calls come from: the innermost return addresses of each call, counted (only with --callers).
bool by_caller = false;
thread_local bool in_tracking = false;
struct call_site {
    void *pc[6] = {};
    bool operator<(const call_site &o) const { return std::memcmp(pc, o.pc, sizeof pc) < 0; }
};
std::map<call_site, long> *begin_sites, *draw_sites, *malloc_sites;

void note_site(std::map<call_site, long> *sites, int skip)
{
    if (!by_caller || !sites || in_tracking) return;
    in_tracking = true;
    void *frames[8] = {};
    const int n = backtrace(frames, 8);
    call_site s;
    for (int i = skip; i < n && i - skip < 6; ++i) s.pc[i - skip] = frames[i];
    ++(*sites)[s];
    in_tracking = false;
}

void print_sites(const char *what, const std::map<call_site, long> &sites, double frames)
{
    std::vector<std::pair<long, call_site>> order;
    for (const auto &e : sites) order.push_back({e.second, e.first});
    std::sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::printf("%s by caller (per frame):\n", what);
    for (size_t k = 0; k < order.size() && k < 40; ++k) {
        std::printf("%8.1f", order[k].first / frames);
        for (void *pc : order[k].second.pc) {
            if (!pc) break;
            Dl_info info{};
            if (dladdr(pc, &info) && info.dli_fname) {
                const char *slash = std::strrchr(info.dli_fname, '/');
                std::printf("  %s+0x%lx", slash ? slash + 1 : info.dli_fname,
                            (unsigned long)((char *)pc - (char *)info.dli_fbase - 1));
            } else {
                std::printf("  %p", pc);
            }
        }
        std::printf("\n");
    }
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
extern "C" void *malloc(std::size_t n) noexcept
{
    if (counting && !in_tracking) {
        ++seen.mallocs;
        note_site(malloc_sites, 2);
    }
    return __libc_malloc(n);
}
extern "C" void *calloc(std::size_t n, std::size_t size) noexcept
{
    if (counting && !in_tracking) {
        ++seen.mallocs;
        note_site(malloc_sites, 2);
    }
    return __libc_calloc(n, size);
}
extern "C" void *realloc(void *p, std::size_t n) noexcept
{
    if (counting && !in_tracking) {
        ++seen.mallocs;
        note_site(malloc_sites, 2);
    }
    return __libc_realloc(p, n);
}
extern "C" void free(void *p) noexcept { __libc_free(p); }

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
    int frames = 100;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--callers") == 0) by_caller = true;
        else frames = std::max(1, std::atoi(argv[i]));
    }
    if (by_caller) {
        begin_sites = new std::map<call_site, long>;
        draw_sites = new std::map<call_site, long>;
        malloc_sites = new std::map<call_site, long>;
        void *warm[2];
        backtrace(warm, 2);  // its first call loads the unwinder, outside the counts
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
    PLAT_show_window(mnw.wind, 1);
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
        print_sites("glBegin", *begin_sites, n);
        print_sites("glDrawArrays", *draw_sites, n);
        print_sites("allocations", *malloc_sites, n);
    }
    VEZEZU_finishup();
    PLAT_override_exe_folder(nullptr);
    return 0;
}
