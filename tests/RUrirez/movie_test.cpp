// Movie recording: the take's file name, the frame-rate gate on a scripted clock, the
// misuse and failure notices, and whole recordings of a moving picture decoded back.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "HL_MATH_FUN.H"
#include "HL_MOVIE.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "PLAT.H"
#include "draw_test.H"
#include "io_temp_dir.H"
#include "screen_shot.H"
#include "HL_CLOCK.H"

namespace {

TEST(MovieNames, TakeNamesDropTheOldEndingAndNeverReplaceAFile)
{
    const struct {
        const char *entered;
        int take;
        const char *file;
    } cases[] = {
        {"flight.mov", 3, "flight take-3.webm"},
        {"flight", 3, "flight take-3.webm"},
        {"flight.webm", 1, "flight take-1.webm"},
        {"Output:flight.MOV", 12, "Output:flight take-12.webm"},
        {"flight.mov.bak", 2, "flight.mov.bak take-2.webm"},
    };
    for (const auto &c : cases) {
        char out[500] = {};
        ASSERT_EQ(movie_file_name(c.entered, c.take, out, sizeof out), 1) << c.entered;
        EXPECT_STREQ(out, c.file);
    }
    // 499 characters with the take at most.
    const std::string fits(499 - std::strlen(" take-1.webm"), 'a');
    char out[500];
    EXPECT_EQ(movie_file_name(fits.c_str(), 1, out, sizeof out), 1);
    EXPECT_EQ(movie_file_name((fits + "a").c_str(), 1, out, sizeof out), 0);

    // A take of an earlier run on disk is skipped, not replaced.
    io_temp_dir dir;
    const std::string entered = dir.str("flight.mov");
    EXPECT_EQ(movie_next_take(entered.c_str(), 0), 1);
    dir.write("flight take-1.webm", "earlier run");
    EXPECT_EQ(movie_next_take(entered.c_str(), 0), 2);
    dir.write("flight take-2.webm", "earlier run");
    EXPECT_EQ(movie_next_take(entered.c_str(), 0), 3);
    EXPECT_EQ(movie_next_take(entered.c_str(), 5), 6);
}

TEST(MovieGate, FramesComeAtTheMovieRateWhateverTheScreenRate)
{
    // 60 Hz screen, 15 frames a second: every 4th screen frame, 40 units each.
    movie_gate g;
    g.old_time = 100.0;
    std::vector<int> due_at, durations;
    for (int f = 1; f <= 24; ++f) {
        const double now = 100.0 + f / 60.0;
        if (const int d = movie_gate_due(g, now, 15.0f)) {
            due_at.push_back(f);
            durations.push_back(d);
            g.old_time = now;
        }
    }
    EXPECT_EQ(due_at, (std::vector<int>{4, 8, 12, 16, 20, 24}));
    EXPECT_EQ(durations, std::vector<int>(6, 40));
    // A 0.2 s stall is clamped to 60 units; a frame not taken leaves the gap to the next.
    EXPECT_EQ(movie_gate_due(g, g.old_time + 0.2, 15.0f), 60);
    EXPECT_EQ(movie_gate_due(g, g.old_time + 0.09, 15.0f), 54);
    EXPECT_EQ(movie_gate_due(g, g.old_time + 0.05, 15.0f), 0);
    // 20 frames a second on 60 Hz: every third frame, 30 units (50 ms).
    EXPECT_EQ(movie_gate_due(g, g.old_time + 3 / 60.0, 20.0f), 30);
    EXPECT_EQ(movie_gate_due(g, g.old_time + 2 / 60.0, 20.0f), 0);
}

// Notices caught as the windows would show them.
struct notices {
    std::vector<std::string> first_lines;
    std::vector<std::string> all;
    notices()
    {
        static notices *self;
        self = this;
        alert_test_hook = [](int, const char *const lines[4]) {
            self->first_lines.push_back(lines[0]);
            self->all.push_back(std::string(lines[0]) + "|" + lines[1] + "|" + lines[2]);
        };
    }
    ~notices() { alert_test_hook = nullptr; }
};

class MovieRecorder : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!MOV_available()) GTEST_SKIP() << MOV_missing();
        mvi.movie_take = 0;
        mvi.movie_in_prog = 0;
        mvi.movie_dx = 320;
        mvi.movie_dy = 240;
        mvi.movie_framerate = 20.0f;
        clk.elapsed_time = 50.0f;
        C_to_C(dir.str("flight.mov").c_str(), mvi.movie_entered_path);
    }
    void TearDown() override
    {
        MOV_close();
        report_drain();
    }
    io_temp_dir dir;
};

TEST_F(MovieRecorder, StartTwiceAndStopIdleAreNoticesThatChangeNothing)
{
    notices n;
    MOV_stoprecord();
    ASSERT_EQ(n.first_lines.size(), 1u);
    EXPECT_EQ(n.first_lines[0], "Cannot finish record a movie that was not started!");
    EXPECT_EQ(mvi.movie_in_prog, 0);

    MOV_startrecord();
    EXPECT_EQ(mvi.movie_in_prog, 1);
    EXPECT_EQ(mvi.movie_take, 1);
    EXPECT_STREQ(mvi.movie_actual_path, dir.str("flight take-1.webm").c_str());
    MOV_startrecord();
    ASSERT_EQ(n.first_lines.size(), 2u);
    EXPECT_EQ(n.first_lines[1], "Trying to create a movie but one already exists");
    EXPECT_NE(n.all[1].find("flight take-1.webm"), std::string::npos);
    EXPECT_EQ(mvi.movie_in_prog, 1);
    EXPECT_EQ(mvi.movie_take, 1);

    MOV_stoprecord();
    EXPECT_EQ(mvi.movie_in_prog, 0);
    EXPECT_EQ(n.first_lines.size(), 2u);
    // The next start is the next take, in a file of its own.
    MOV_startrecord();
    EXPECT_EQ(mvi.movie_take, 2);
    MOV_stoprecord();
    EXPECT_TRUE(std::filesystem::exists(dir.dir() / "flight take-1.webm"));
    EXPECT_TRUE(std::filesystem::exists(dir.dir() / "flight take-2.webm"));
}

// A link in the take's place, leading where no file is yet, is replaced by the movie: nothing is
// written where it led.
TEST_F(MovieRecorder, ALinkInTheTakesPlaceIsReplacedNeverWrittenThrough)
{
    io_temp_dir elsewhere;
    const std::filesystem::path target = elsewhere.dir() / "precious.webm", take = dir.dir() / "flight take-1.webm";
    std::filesystem::create_symlink(target, take);
    MOV_startrecord();
    EXPECT_EQ(mvi.movie_take, 1);
    MOV_stoprecord();
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target)));
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(take)));
}

TEST_F(MovieRecorder, AStartThatCannotWriteIsOneNoticeAndStaysIdle)
{
    dir.write("a file", "not a folder");
    const std::string paths[] = {
        dir.str("missing folder/flight.mov"),
        dir.str("a file/flight.mov"),
        std::string(490, 'x'),  // too long with its take
    };
    for (const auto &p : paths) {
        SCOPED_TRACE(p.substr(0, 80));
        notices n;
        C_to_C(p.c_str(), mvi.movie_entered_path);
        MOV_startrecord();
        EXPECT_EQ(n.first_lines.size(), 1u);
        EXPECT_EQ(mvi.movie_in_prog, 0);
        // Idle: stopping is the idle notice.
        MOV_stoprecord();
        EXPECT_EQ(n.first_lines.size(), 2u);
    }
    std::error_code ec;
    EXPECT_FALSE(std::filesystem::exists(std::string(200, 'x') + " take-1.webm", ec));
}

// ---- Whole recordings on a real display --------------------------------------------------

// A moving picture: a bar sweeping across a gradient, its place set by the frame number.
void draw_scene(int frame)
{
    glClearColor(0.1f, 0.2f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1024, 0, 768, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBegin(GL_QUADS);
    glColor3f(0.1f, 0.2f, 0.4f);
    glVertex2f(0, 0);
    glVertex2f(1024, 0);
    glColor3f(0.9f, 0.8f, 0.3f);
    glVertex2f(1024, 768);
    glVertex2f(0, 768);
    const float x = static_cast<float>((frame * 7) % 1024);
    glColor3f(0.9f, 0.1f, 0.1f);
    glVertex2f(x, 100);
    glVertex2f(x + 120, 100);
    glVertex2f(x + 120, 600);
    glVertex2f(x, 600);
    glEnd();
}

class MovieRecording : public draw_test::DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        if (!draw_test::gl_ready()) GTEST_SKIP() << "no display";
        if (!MOV_available()) GTEST_SKIP() << MOV_missing();
        movie_gl_proc = PLAT_gltest_proc_address;
        mvi.movie_take = 0;
        mvi.movie_framerate = 20.0f;
        clk.elapsed_time = 10.0f;
    }
    void TearDown() override
    {
        MOV_close();
        movie_gl_proc = PLAT_gl_proc_address;
        DrawTest::TearDown();
    }
    // Screen frames at 60 Hz from the key press: frame f drawn, then taken.
    static void run_frames(int frames, std::vector<unsigned char> *first_taken = nullptr)
    {
        const double t0 = clk.elapsed_time;
        for (int f = 1; f <= frames && mvi.movie_in_prog; ++f) {
            clk.elapsed_time = static_cast<float>(t0 + f / 60.0);
            draw_scene(f);
            const int before = movie_recording_counts().captured;
            MOV_addframe();
            movie_encoder_wait();  // the scripted clock would outrun the encoder
            if (first_taken && before == 0 && movie_recording_counts().captured == 1)
                *first_taken = draw_test::screen_rgb();
        }
    }
};

// The screen (RGB, bottom row first, 1024 x 768) averaged down to w x h, top row first.
std::vector<double> scaled(const std::vector<unsigned char> &shot, int w, int h)
{
    std::vector<double> out(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                const int sx = (x * 1024 + 512) / w, sy = 767 - (y * 768 + 384) / h;
                out[(static_cast<size_t>(y) * w + x) * 3 + c] = shot[(static_cast<size_t>(sy) * 1024 + sx) * 3 + c];
            }
    return out;
}

TEST_F(MovieRecording, TenSecondsAtTwentyFramesDecodeAsVp8InWebm)
{
    const std::string dir = temp_dir();
    C_to_C((dir + "untitled.mov").c_str(), mvi.movie_entered_path);
    mvi.movie_dx = 320;
    mvi.movie_dy = 240;
    MOV_startrecord();
    ASSERT_EQ(mvi.movie_in_prog, 1);
    // The second after the key records nothing.
    run_frames(60);
    EXPECT_EQ(movie_recording_counts().captured, 0);
    std::vector<unsigned char> first;
    run_frames(600, &first);
    EXPECT_EQ(movie_recording_counts().dropped, 0);
    MOV_stoprecord();
    EXPECT_EQ(mvi.movie_in_prog, 0);

    plat_movie_info info;
    std::vector<std::vector<unsigned char>> frames;
    std::string why;
    ASSERT_TRUE(PLAT_movie_decode((dir + "untitled take-1.webm").c_str(), info, &frames, 3, why)) << why;
    EXPECT_EQ(info.codec, "vp8");
    EXPECT_NE(info.format.find("webm"), std::string::npos);
    EXPECT_EQ(info.width, 320);
    EXPECT_EQ(info.height, 240);
    EXPECT_NEAR(static_cast<double>(info.times.size()), 200.0, 1.0);
    for (size_t k = 1; k < info.times.size(); ++k) EXPECT_NEAR(info.times[k] - info.times[k - 1], 0.05, 0.0015) << k;
    ASSERT_EQ(frames.size(), 3u);
    // Consecutive frames differ (the bar moves), and the first is the screen scaled down.
    auto mean_difference = [](const std::vector<unsigned char> &a, const std::vector<double> &b) {
        double sum = 0.0;
        for (size_t i = 0; i < a.size(); ++i) sum += std::fabs(a[i] - b[i]);
        return sum / static_cast<double>(a.size());
    };
    for (size_t k = 1; k < frames.size(); ++k)
        EXPECT_GT(mean_difference(frames[k], std::vector<double>(frames[k - 1].begin(), frames[k - 1].end())), 1.0);
    ASSERT_FALSE(first.empty());
    EXPECT_LT(mean_difference(frames[0], scaled(first, 320, 240)), 10.0);
}

TEST_F(MovieRecording, OddSizesAreRecordedOnePixelSmaller)
{
    const std::string dir = temp_dir();
    C_to_C((dir + "odd").c_str(), mvi.movie_entered_path);
    mvi.movie_dx = 321;
    mvi.movie_dy = 241;
    MOV_startrecord();
    run_frames(90);
    MOV_stoprecord();
    plat_movie_info info;
    std::string why;
    ASSERT_TRUE(PLAT_movie_decode((dir + "odd take-1.webm").c_str(), info, nullptr, 0, why)) << why;
    EXPECT_EQ(info.width, 320);
    EXPECT_EQ(info.height, 240);
    EXPECT_GT(info.times.size(), 5u);
}

// A full disk while recording: in a child whose files may grow to 200 kB, the recording
// stops with one notice and what was written plays.
TEST_F(MovieRecording, AFullDiskStopsTheRecordingAndKeepsWhatWasWritten)
{
    const std::string dir = temp_dir();
    const std::string file = dir + "full take-1.webm";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            PLAT_limit_file_size(200 * 1024);
            C_to_C((dir + "full.mov").c_str(), mvi.movie_entered_path);
            mvi.movie_dx = 320;
            mvi.movie_dy = 240;
            mvi.movie_framerate = 30.0f;
            notices n;
            MOV_startrecord();
            const double t0 = clk.elapsed_time;
            // Noise costs the encoder the most bits.
            for (int f = 1; f <= 1800 && mvi.movie_in_prog; ++f) {
                clk.elapsed_time = static_cast<float>(t0 + f / 60.0);
                draw_scene(f);
                glPointSize(4.0f);
                glBegin(GL_POINTS);
                for (int k = 0; k < 20000; ++k) {
                    glColor3ub(static_cast<unsigned char>(kv_rand()), static_cast<unsigned char>(kv_rand()),
                               static_cast<unsigned char>(kv_rand()));
                    glVertex2f(static_cast<float>(kv_rand() % 1024), static_cast<float>(kv_rand() % 768));
                }
                glEnd();
                MOV_addframe();
                report_drain();
            }
            report_drain();
            plat_movie_info info;
            std::string why;
            const bool plays = PLAT_movie_decode(file.c_str(), info, nullptr, 0, why) && !info.times.empty();
            const bool one_notice = n.first_lines.size() == 1;
            const bool stopped = mvi.movie_in_prog == 0;
            std::fprintf(stderr, "notices %zu stopped %d frames %zu %s\n", n.first_lines.size(), stopped ? 1 : 0,
                         info.times.size(), why.c_str());
            std::exit(plays && one_notice && stopped ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
