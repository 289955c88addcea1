// The scene behind the panel at the default start, counted by the driver at two window shapes:
// the fragments the scene's pass shades against the scene's pixels the panel leaves visible. A
// window wider than the panel's layout (16:10 here, the widest the tests' display offers) shows
// the scene at its sides and over the panel's clear top, and must not shade the covered middle
// for nothing; drawn apart in those regions the picture is the one the whole box gives.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <vector>

#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "PLAT.H"
#include "SCENE.H"
#include "picture_run.H"
#include "scene_fill.H"
#include "scene_run.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rendering_scene_fill_test {

namespace {

// The frame counted, after the start has settled, and the key frame after it.
constexpr long COUNTED = 12;

constexpr double NO_DISPLAY = -2.0;

struct fill {
    double fragments = -1.0, visible = -1.0;
    std::vector<unsigned char> picture;
};

scene_calls plain;
scene_fill::fragment_query query;
double counted = -1.0;

// The scene's pass from its first call to its windshield, counted.
void counting_colors()
{
    if (query.ready()) query.start();
    plain.sky_update_colors();
}
void counting_windshield(int inside, const float values[6], int reset)
{
    plain.sky_draw_windshield(inside, values, reset);
    if (query.ready()) counted = query.stop();
}

fill fill_at(int w, int h, bool apart)
{
    fill f;
    query = scene_fill::fragment_query{};
    counted = -1.0;
    OGL_background_regions_apart = apart;
    scene_run::hooks hk;
    hk.before_draw = [&](long n) {
        // The shipped weather at a dusk of its own, not the machine's clock's.
        msc.use_sys_time = 0;
        msc.zulu_time = scene_run::zulu_for(18.5f, flt[0].lon);
        if (n == 0) plain = scene_call;
        scene_call = plain;
        if (n == COUNTED) scene_call.sky_update_colors = counting_colors, scene_call.sky_draw_windshield = counting_windshield;
        if (n == COUNTED + 1) scene_call = scene_fill::key_calls(plain);
    };
    hk.after_draw = [&](long n) {
        if (n == COUNTED) f.fragments = counted, f.picture = scene_run::read_screen(w, h);
        if (n == COUNTED + 1) f.visible = scene_fill::key_pixels(w, h);
        scene_call = plain;
    };
    if (scene_run::run_in_test(KESTOVAR_INSTALL_DIR, COUNTED + 2, hk, true, w, h) != 0) f.fragments = f.visible = -1.0;
    OGL_background_regions_apart = true;
    return f;
}

// Each run in a process of its own: a second start in one process would draw the panel from
// the pictures the first loaded into its GL context, which is gone.
fill fill_apart(int w, int h, bool apart)
{
    int fd[2];
    if (pipe(fd) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(fd[0]);
        // Asked here: asking opens the display, whose connection a child would share.
        fill f;
        if (PLAT_display_available()) f = fill_at(w, h, apart);
        else f.fragments = f.visible = NO_DISPLAY;
        const std::size_t n = f.picture.size();
        bool ok = write(fd[1], &f.fragments, sizeof f.fragments) == sizeof f.fragments &&
                  write(fd[1], &f.visible, sizeof f.visible) == sizeof f.visible && write(fd[1], &n, sizeof n) == sizeof n;
        for (std::size_t at = 0; ok && at < n;) {
            const ssize_t k = write(fd[1], f.picture.data() + at, n - at);
            ok = k > 0;
            at += ok ? std::size_t(k) : 0;
        }
        _exit(ok ? 0 : 1);
    }
    close(fd[1]);
    fill f;
    std::size_t n = 0;
    const auto take = [&](void *to, std::size_t size) {
        for (std::size_t at = 0; at < size;) {
            const ssize_t k = read(fd[0], static_cast<char *>(to) + at, size - at);
            if (k <= 0) return false;
            at += std::size_t(k);
        }
        return true;
    };
    if (take(&f.fragments, sizeof f.fragments) && take(&f.visible, sizeof f.visible) && take(&n, sizeof n) &&
        n <= std::size_t(1) << 28) {
        f.picture.resize(n);
        if (!take(f.picture.data(), n)) f.picture.clear();
    }
    close(fd[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run at " << w << " x " << h;
    return f;
}

}  // namespace

TEST(SceneFill, AWideWindowShadesNoMoreAVisiblePixelThanAnUprightOne)
{
    const fill upright = fill_apart(1280, 1024, true);
    if (upright.visible == NO_DISPLAY) GTEST_SKIP() << "no display";
    const fill wide = fill_apart(1280, 800, true);
    ASSERT_GT(upright.fragments, 0.0) << "the driver counts fragments";
    ASSERT_GT(upright.visible, 0.0);
    ASSERT_GT(wide.visible, 0.0);
    const double a = upright.fragments / upright.visible, b = wide.fragments / wide.visible;
    EXPECT_LE(b, 1.1 * a) << "fragments a visible pixel: " << a << " at 1280 x 1024, " << b << " at 1280 x 800";
}

TEST(SceneFill, TheRegionsApartLeaveThePictureTheWholeBoxGives)
{
    const fill apart = fill_apart(1280, 800, true);
    if (apart.visible == NO_DISPLAY) GTEST_SKIP() << "no display";
    const fill whole = fill_apart(1280, 800, false);
    ASSERT_EQ(apart.picture.size(), std::size_t(1280) * 800 * 3);
    EXPECT_TRUE(apart.picture == whole.picture) << "the same frame, byte for byte";
    EXPECT_LT(apart.fragments, 0.8 * whole.fragments) << "the covered middle left out";
}

}  // namespace rendering_scene_fill_test
