// Timed tool (not a test): what recording a movie costs the main thread. A hidden 1024 x 768
// window draws a moving picture at 60 frames a second for 10 s without and then with a
// recording at 20 frames a second, for each movie size given (default 320x240 and
// 1024x768); it prints the frame time (median, 95th percentile), the main thread's time per
// recorded frame and the frames the encoder dropped.
//
//   build/benchmarks/movie_bench [WxH ...]
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "HL_MATH_FUN.H"
#include "HL_MOVIE.H"
#include "HL_TYPES.H"
#include "PLAT.H"
#include "unattended_alerts.H"
#include "HL_CLOCK.H"
#include "IO_PRF.H"

namespace {

using clock_type = std::chrono::steady_clock;

void draw(int frame)
{
    glClearColor(0.1f, 0.2f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1024, 0, 768, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glBegin(GL_QUADS);
    for (int k = 0; k < 40; ++k) {
        const float x = static_cast<float>((frame * 5 + k * 97) % 1024), y = static_cast<float>((k * 53) % 700);
        glColor3f(0.2f + 0.02f * static_cast<float>(k), 0.5f, 0.9f - 0.02f * static_cast<float>(k));
        glVertex2f(x, y);
        glVertex2f(x + 60, y);
        glVertex2f(x + 60, y + 60);
        glVertex2f(x, y + 60);
    }
    glEnd();
}

struct figures {
    double median = 0, p95 = 0;
};
figures quantiles(std::vector<double> v)
{
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[std::min(v.size() - 1, static_cast<size_t>(0.95 * static_cast<double>(v.size())))]};
}

// 10 s of 60 Hz frames; with a recording each frame is offered to the recorder.
void run(bool record, std::vector<double> &frame_ms, std::vector<double> &capture_ms)
{
    const clock_type::time_point start = clock_type::now();
    for (int f = 0; f < 600; ++f) {
        const clock_type::time_point due = start + std::chrono::microseconds(16667 * f);
        std::this_thread::sleep_until(due);
        clk.elapsed_time = std::chrono::duration<float>(clock_type::now() - start).count() + 100.0f;
        const clock_type::time_point t = clock_type::now();
        draw(f);
        glFinish();
        double capture = 0.0;
        if (record) {
            const int before = movie_recording_counts().captured;
            const clock_type::time_point c = clock_type::now();
            MOV_addframe();
            capture = std::chrono::duration<double, std::milli>(clock_type::now() - c).count();
            if (movie_recording_counts().captured != before) capture_ms.push_back(capture);
        }
        frame_ms.push_back(std::chrono::duration<double, std::milli>(clock_type::now() - t).count());
        PLAT_gltest_open(1024, 768);  // keeps the context current
    }
}

}  // namespace

int main(int argc, char **argv)
{
    unattended_alerts("movie_bench");
    if (!PLAT_gltest_open(1024, 768)) {
        std::fprintf(stderr, "movie_bench: no display\n");
        return 1;
    }
    if (!MOV_available()) {
        std::fprintf(stderr, "movie_bench: %s\n", MOV_missing());
        return 1;
    }
    movie_gl_proc = PLAT_gltest_proc_address;
    dsp.x_res_now = 1024;
    dsp.y_res_now = 768;
    std::vector<std::string> sizes;
    for (int k = 1; k < argc; ++k) sizes.push_back(argv[k]);
    if (sizes.empty()) sizes = {"320x240", "1024x768"};

    std::vector<double> plain, unused;
    run(false, plain, unused);
    const figures p = quantiles(plain);
    const GLubyte *renderer = glGetString(GL_RENDERER);
    std::printf("%s, a 1024 x 768 window at 60 frames a second, 10 s each\n",
                renderer ? reinterpret_cast<const char *>(renderer) : "?");
    std::printf("  without recording: frame median %.2f ms, 95th %.2f ms\n", p.median, p.p95);
    const std::string base = (std::filesystem::temp_directory_path() / "movie_bench.webm").string();
    for (const std::string &size : sizes) {
        if (std::sscanf(size.c_str(), "%dx%d", &mvi.movie_dx, &mvi.movie_dy) != 2) continue;
        mvi.movie_framerate = 20.0f;
        mvi.movie_take = 0;
        C_to_C(base.c_str(), mvi.movie_entered_path);
        clk.elapsed_time = 99.0f;  // the recording's first second has passed when the frames start
        MOV_startrecord();
        if (!mvi.movie_in_prog) continue;
        const std::string file = mvi.movie_actual_path;
        std::vector<double> frames, captures;
        run(true, frames, captures);
        const movie_counts counts = movie_recording_counts();
        MOV_stoprecord();
        const figures f = quantiles(frames), c = quantiles(captures);
        std::printf("  recording %d x %d at 20 a second: frame median %.2f ms, 95th %.2f ms; main thread per "
                    "recorded frame median %.2f ms, 95th %.2f ms; %d frames encoded, %d dropped\n",
                    mvi.movie_dx, mvi.movie_dy, f.median, f.p95, c.median, c.p95, counts.recorded, counts.dropped);
        std::error_code ec;
        std::filesystem::remove(file, ec);
    }
    PLAT_gltest_close();
    return 0;
}
