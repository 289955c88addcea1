// Timed tool (not a test): Vantrel started on an installation draws the panel pass of the
// airliner, of the trainer and of the four-seat single with the synthetic-vision display
// 600 times each under the current display (llvmpipe under Xvfb), a few passes after each
// drawn frame, and this prints per aircraft the median and worst time of a pass (to a
// glFinish) and the medians of its two parts (handed over, then waited for at the glFinish),
// the median processor time of a pass (every thread of the process, the driver's too: on a
// loaded machine it moves less than the time does), the 2-D batch draws per pass
// and the heap allocations of the passes after the first (the first lays out what later
// passes keep), the median time of the panel's background drawn alone, five times after
// each drawn frame, and the fragments the driver shades for a background and for a pass. The run is on a scratch copy of the installation, so it starts from the
// shipped settings whatever an earlier run saved.
//
//   build/tools/panel_timing [passes] [installation or -] [WxH (1024x768)]
#include <GL/gl.h>
#include <GL/glx.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "PANEL.H"
#include "SHELL.H"
#include "scene_run.H"
#include "unattended_alerts.H"

// ---- Heap allocations of the whole process, the driver's too ---------------------------------
static std::atomic<long> heap_allocations{0};
static void count_allocation() { heap_allocations.fetch_add(1, std::memory_order_relaxed); }
#include "heap_count.H"
#include "IO_UTILS.H"

namespace {

using clock_type = std::chrono::steady_clock;

struct aircraft {
    const char *name, *path;
    std::vector<double> ms, cpu_ms;
    std::vector<double> handed_ms{};  // each pass to the end of draw_panel
    std::vector<double> background_ms{}, background_cpu_ms{};  // the panel's background drawn alone
    double pass_fragments = 0, background_fragments = 0, counted = 0;  // fragments shaded, summed over `counted` frames
    double draws = 0;
    long steady_allocations = 0;
    int slots = 0;
};
aircraft planes[] = {{"airliner", "Aircraft:Heavy Metal:B747-400 United:United-Air.acf", {}, {}},
                     {"trainer", "Aircraft:General Aviation:Trainer:Trainer.acf", {}, {}},
                     {"HITS", "Aircraft:General Aviation:Columbia 400-Turbo-HITS:Columbia 400.acf", {}, {}}};
constexpr long PLANES = sizeof planes / sizeof planes[0];
long measured = 600;
const long warm_up = 30;
// Passes timed after each drawn frame: the frame around them costs far more than they do.
const long passes_per_frame = 20;
// Frames flown after a load before timing starts: the avionics come on line in them.
const long settle = 40;
long frames_per_plane() { return settle + (measured + passes_per_frame - 1) / passes_per_frame; }
std::string renderer;

// One pass to its glFinish, in a function of its own for each aircraft so a profiler can count
// each alone (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*timed_pass*').
// `handed` is the time from the pass's start to the end of draw_panel: the main thread's part
// (the panel's code and the driver taking the draws in); the rest is the wait at the glFinish
// for the driver's threads to fill the pixels.
clock_type::time_point handed;
template <int plane>
__attribute__((noinline)) void timed_pass()
{
    draw_panel();
    handed = clock_type::now();
    glFinish();
}

void (*const timed_passes[])() = {timed_pass<0>, timed_pass<1>, timed_pass<2>};
static_assert(sizeof timed_passes / sizeof timed_passes[0] == PLANES, "a pass function for each aircraft");

// The aircraft's panel background (the picture the scene shows through, drawn before the pass)
// alone to its glFinish, counted apart from the pass ('*timed_background*').
template <int plane>
__attribute__((noinline)) void timed_background()
{
    OGL_plot_background();
    glFinish();
}

void (*const timed_backgrounds[])() = {timed_background<0>, timed_background<1>, timed_background<2>};
static_assert(sizeof timed_backgrounds / sizeof timed_backgrounds[0] == PLANES, "a background function for each aircraft");
// Background draws timed after each drawn frame, after its panel passes.
const long backgrounds_per_frame = 5;

// The fragments a draw shades, counted by the driver (a fill cost the machine's load does not
// move); 0 where the driver does not count them.
struct fragment_count {
    bool tried = false;
    GLuint id = 0;
    void (*begin)(GLenum, GLuint) = nullptr;
    void (*end)(GLenum) = nullptr;
    void (*result)(GLuint, GLenum, GLuint64 *) = nullptr;
};
fragment_count fragments;
constexpr GLenum fragment_invocations = 0x82F4, query_result = 0x8866;

template <class F>
F gl_function(const char *name)
{
    return reinterpret_cast<F>(glXGetProcAddressARB(reinterpret_cast<const GLubyte *>(name)));
}

double fragments_of(void (*draw)())
{
    fragment_count &q = fragments;
    if (!q.tried) {
        q.tried = true;
        const auto gen = gl_function<void (*)(GLsizei, GLuint *)>("glGenQueries");
        q.begin = gl_function<void (*)(GLenum, GLuint)>("glBeginQuery");
        q.end = gl_function<void (*)(GLenum)>("glEndQuery");
        q.result = gl_function<void (*)(GLuint, GLenum, GLuint64 *)>("glGetQueryObjectui64v");
        if (gen && q.begin && q.end && q.result) {
            gen(1, &q.id);
            while (glGetError() != GL_NO_ERROR) {
            }
            q.begin(fragment_invocations, q.id);
            if (glGetError() == GL_NO_ERROR) q.end(fragment_invocations);
            else q.id = 0;
        }
    }
    if (!q.id) {
        draw();
        return 0.0;
    }
    q.begin(fragment_invocations, q.id);
    draw();
    q.end(fragment_invocations);
    GLuint64 n = 0;
    q.result(q.id, query_result, &n);
    return double(n);
}

// Frames 0..warm_up-1 settle the program; then each aircraft is loaded and timed in turn.
void after(long n)
{
    if (n == 0) {
        const GLubyte *r = glGetString(GL_RENDERER);
        renderer = r ? reinterpret_cast<const char *>(r) : "?";
    }
    if (n < warm_up) return;
    const long k = (n - warm_up) / (frames_per_plane() + 1), i = (n - warm_up) % (frames_per_plane() + 1);
    if (k >= PLANES) return;
    aircraft &a = planes[k];
    if (i == 0) {
        C_plus_C(app_path, a.path, pln[0].path);
        load_aircraft(0);
        for (int s = 0; s < 200; ++s) a.slots += pln[0].ins_type[s] >= 0;
        return;
    }
    if (i <= settle) return;
    if (a.ms.empty()) {  // room for every pass's figures at once: their growing is not the pass's allocation
        a.ms.reserve(size_t(measured)), a.cpu_ms.reserve(size_t(measured)), a.handed_ms.reserve(size_t(measured));
    }
    for (long p = 0; p < passes_per_frame && long(a.ms.size()) < measured; ++p) {
        OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
        glFinish();
        const int draws = batch_2d_draws;
        const long allocations = heap_allocations.load();
        const clock_type::time_point t = clock_type::now();
        const std::clock_t cpu = std::clock();
        timed_passes[k]();
        a.cpu_ms.push_back(1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC);
        a.ms.push_back(std::chrono::duration<double, std::milli>(clock_type::now() - t).count());
        a.handed_ms.push_back(std::chrono::duration<double, std::milli>(handed - t).count());
        a.draws += batch_2d_draws - draws;
        if (a.ms.size() > 1) a.steady_allocations += heap_allocations.load() - allocations;
    }
    for (long p = 0; p < backgrounds_per_frame; ++p) {
        OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
        glFinish();
        const clock_type::time_point t = clock_type::now();
        const std::clock_t cpu = std::clock();
        timed_backgrounds[k]();
        a.background_cpu_ms.push_back(1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC);
        a.background_ms.push_back(std::chrono::duration<double, std::milli>(clock_type::now() - t).count());
    }
    // One more of each, untimed, with its fragments counted.
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    a.background_fragments += fragments_of(timed_backgrounds[k]);
    a.pass_fragments += fragments_of(timed_passes[k]);
    a.counted += 1;
}

}  // namespace

int main(int argc, char **argv)
{
    unattended_alerts("panel_timing");
    setenv("ALSOFT_DRIVERS", "null", 0);  // a machine without sound is no problem of the scene's
    if (argc > 1) measured = std::max(10L, std::atol(argv[1]));
    const std::string install = argc > 2 && std::strcmp(argv[2], "-") != 0 ? argv[2] : KESTOVAR_INSTALL_DIR;
    int width = 1024, height = 768;
    if (argc > 3 && (std::sscanf(argv[3], "%dx%d", &width, &height) != 2 || width < 640 || height < 480 || width > 4096 ||
                     height > 4096)) {
        std::fprintf(stderr, "panel_timing: the window size is WxH, 640x480 to 4096x4096\n");
        return 2;
    }
    scene_run::hooks h;
    h.after_draw = after;
    h.stepped_clock = false;  // timed on the wall, as the program runs
    const int status = scene_run::run_on_copy_of(install, warm_up + PLANES * (frames_per_plane() + 1) + 10, h, width, height);
    std::printf("panel pass, %ld passes per aircraft, %d x %d, %s\n", measured, width, height, renderer.c_str());
    for (aircraft &a : planes) {
        if (a.ms.empty()) {
            std::fprintf(stderr, "panel_timing: the %s drew no pass (status %d, %ld frames drawn)\n", a.name, status,
                         scene_run::frame_count());
            return 1;
        }
        const double first = a.ms.front();
        std::vector<double> wait(a.ms.size());
        for (size_t p = 0; p < a.ms.size(); ++p) wait[p] = a.ms[p] - a.handed_ms[p];
        std::sort(wait.begin(), wait.end());
        std::sort(a.handed_ms.begin(), a.handed_ms.end());
        std::sort(a.ms.begin(), a.ms.end());
        std::sort(a.cpu_ms.begin(), a.cpu_ms.end());
        std::printf("  %-8s %3d slots: median %.3f ms, worst %.3f ms (first pass %.3f ms), processor %.3f ms a pass, "
                    "%.1f draws a pass, %.2f heap allocations a pass after the first\n",
                    a.name, a.slots, a.ms[a.ms.size() / 2], a.ms.back(), first, a.cpu_ms[a.cpu_ms.size() / 2],
                    a.draws / double(a.ms.size()),
                    a.ms.size() > 1 ? double(a.steady_allocations) / double(a.ms.size() - 1) : 0.0);
        std::printf("  %-8s median %.3f ms to hand the pass over (draw_panel), %.3f ms waiting at its glFinish\n", "",
                    a.handed_ms[a.handed_ms.size() / 2], wait[wait.size() / 2]);
        if (a.background_ms.empty()) continue;
        std::sort(a.background_ms.begin(), a.background_ms.end());
        std::sort(a.background_cpu_ms.begin(), a.background_cpu_ms.end());
        std::printf("  %-8s background: median %.3f ms, processor %.3f ms, over %zu draws of it; fragments shaded: "
                    "%.0f thousand a background, %.0f thousand a pass\n",
                    "", a.background_ms[a.background_ms.size() / 2], a.background_cpu_ms[a.background_cpu_ms.size() / 2],
                    a.background_ms.size(), a.background_fragments / std::max(1.0, a.counted) / 1000.0,
                    a.pass_fragments / std::max(1.0, a.counted) / 1000.0);
    }
    return 0;
}
