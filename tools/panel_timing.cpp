// Timed tool (not a test): Vantrel started on an installation draws the panel pass of the
// airliner, of the trainer and of the four-seat single with the synthetic-vision display
// 600 times each under the current display (llvmpipe under Xvfb), and this prints per
// aircraft the median and worst time of a pass (to a glFinish) and the 2-D batch draws per
// pass.
//
//   build/tools/panel_timing [frames] [installation]
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "PANEL.H"
#include "scene_run.H"
#include "unattended_alerts.H"

namespace {

using clock_type = std::chrono::steady_clock;

struct aircraft {
    const char *name, *path;
    std::vector<double> ms;
    double draws = 0;
    int slots = 0;
};
aircraft planes[] = {{"airliner", "Aircraft:Heavy Metal:B747-400 United:United-Air.acf", {}},
                     {"trainer", "Aircraft:General Aviation:Trainer:Trainer.acf", {}},
                     {"HITS", "Aircraft:General Aviation:Columbia 400-Turbo-HITS:Columbia 400.acf", {}}};
constexpr long PLANES = sizeof planes / sizeof planes[0];
long measured = 600;
const long warm_up = 30;
std::string renderer;

// Frames 0..warm_up-1 settle the program; then each aircraft is loaded and timed in turn.
void after(long n)
{
    if (n == 0) {
        const GLubyte *r = glGetString(GL_RENDERER);
        renderer = r ? reinterpret_cast<const char *>(r) : "?";
    }
    if (n < warm_up) return;
    const long k = (n - warm_up) / (measured + 1), i = (n - warm_up) % (measured + 1);
    if (k >= PLANES) return;
    aircraft &a = planes[k];
    if (i == 0) {
        C_plus_C(app_path, a.path, pln[0].path);
        load_plane(0);
        for (int s = 0; s < 200; ++s) a.slots += pln[0].ins_type[s] >= 0;
        return;
    }
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    glFinish();
    const int draws = batch_2d_draws;
    const clock_type::time_point t = clock_type::now();
    draw_panel();
    glFinish();
    a.ms.push_back(std::chrono::duration<double, std::milli>(clock_type::now() - t).count());
    a.draws += batch_2d_draws - draws;
}

}  // namespace

int main(int argc, char **argv)
{
    unattended_alerts("panel_timing");
    setenv("ALSOFT_DRIVERS", "null", 0);  // a machine without sound is no problem of the scene's
    if (argc > 1) measured = std::max(10L, std::atol(argv[1]));
    const std::string install = argc > 2 ? argv[2] : KESTOVAR_INSTALL_DIR;
    scene_run::hooks h;
    h.after_draw = after;
    scene_run::mark_welcome_seen(install);
    const int status = scene_run::run(install, warm_up + PLANES * (measured + 1) + 1, h);
    std::printf("panel pass, %ld passes per aircraft, %s\n", measured, renderer.c_str());
    for (aircraft &a : planes) {
        if (a.ms.empty()) {
            std::fprintf(stderr, "panel_timing: the %s drew no pass (status %d, %ld frames drawn)\n", a.name, status,
                         scene_run::frame_count());
            return 1;
        }
        std::sort(a.ms.begin(), a.ms.end());
        std::printf("  %-8s %3d slots: median %.3f ms, worst %.3f ms, %.1f draws a pass\n", a.name, a.slots,
                    a.ms[a.ms.size() / 2], a.ms.back(), a.draws / double(a.ms.size()));
    }
    return 0;
}
