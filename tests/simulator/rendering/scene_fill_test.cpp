// The scene's fill, counted by the driver. Behind the panel at the default start, at two window
// shapes: the fragments the scene's pass shades against the scene's pixels the panel leaves
// visible. A window wider than the panel's layout (16:10 here, the widest the tests' display
// offers) shows the scene at its sides and over the panel's clear top, and must not shade the
// covered middle for nothing; drawn apart in those regions the picture is the one the whole box
// gives. Under a full layer of puff clouds seen from below, at a slant: the fragments the cloud
// layers shade against the pixels of the picture they are drawn into.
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
#include "SHELL.H"
#include "WEATHER.H"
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
    double fragments = -1.0;
    double pixels = -1.0;  // the scene's visible pixels, or the clouds' picture's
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
        if (n == COUNTED + 1) f.pixels = scene_fill::key_pixels(w, h);
        scene_call = plain;
    };
    if (scene_run::run_in_test(KESTOVAR_INSTALL_DIR, COUNTED + 2, hk, true, w, h) != 0) f.fragments = f.pixels = -1.0;
    OGL_background_regions_apart = true;
    return f;
}

// The cloud layers of one frame, counted: the fragments of the puff layers' draws (their depth
// copy too).
double cloud_fragments;
void counting_cloud_layer(int layer)
{
    const bool puffs = layer >= 0 && layer < 2 && (atm.cld_type[layer] == 2 || atm.cld_type[layer] == 3);
    if (!puffs || !query.ready()) {
        plain.draw_cloud_layer(layer);
        return;
    }
    query.start();
    plain.draw_cloud_layer(layer);
    cloud_fragments += query.stop();
}

// The view circling the aircraft under a full layer of puff clouds at the greatest amount and
// size, an overcast above, at noon, looking up into the layer. The view fills the window; the
// layers are drawn into a picture a fifth of its size each way.
fill clouds_at(int w, int h)
{
    fill f;
    query = scene_fill::fragment_query{};
    cloud_fragments = 0.0;
    scene_run::hooks hk;
    hk.before_draw = [&](long n) {
        if (n == 0) {
            APPLICATION_handlemenu(CMD_VIEW_CIRCLING);  // circle around the aircraft
            ren.circ_dist = 120.0f, ren.circ_the_rad = 0.15f, ren.circ_psi_rad = 0.0f;
            ren.sel_cld_num_rat = ren.sel_cld_rad_rat = 1.0f;
            plain = scene_call;
        }
        atm.use_realwxr = 0;
        msc.use_sys_time = 0;
        msc.zulu_time = scene_run::zulu_for(12.0f, flt[0].lon);
        const float ground = flt[0].y - flt[0].y_agl;
        atm.cld_type[0] = 3, atm.base_h_MSL[0] = ground + 900.0f, atm.tops_h_MSL[0] = ground + 2500.0f;
        atm.cld_type[1] = 4, atm.base_h_MSL[1] = ground + 4000.0f, atm.tops_h_MSL[1] = ground + 5000.0f;
        atm.vis_rep = 40000.0f;
        atm.rain_set = atm.tstm_set = 0.0f;
        scene_call = plain;
        if (n == COUNTED) scene_call.draw_cloud_layer = counting_cloud_layer;
    };
    hk.after_draw = [&](long n) {
        const int k = clouds_picture_scale > 1 ? clouds_picture_scale : 1;
        if (n == COUNTED) f.fragments = cloud_fragments, f.pixels = static_cast<double>((w + k - 1) / k) * ((h + k - 1) / k);
        scene_call = plain;
    };
    if (scene_run::run_in_test(KESTOVAR_INSTALL_DIR, COUNTED + 1, hk, true, w, h) != 0) f.fragments = f.pixels = -1.0;
    return f;
}

// Each run in a process of its own: a second start in one process would draw the panel from
// the pictures the first loaded into its GL context, which is gone.
template <class Run>
fill in_child(int w, int h, Run run)
{
    int fd[2];
    if (pipe(fd) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(fd[0]);
        // Asked here: asking opens the display, whose connection a child would share.
        fill f;
        if (PLAT_display_available()) f = run();
        else f.fragments = f.pixels = NO_DISPLAY;
        const std::size_t n = f.picture.size();
        bool ok = write(fd[1], &f.fragments, sizeof f.fragments) == sizeof f.fragments &&
                  write(fd[1], &f.pixels, sizeof f.pixels) == sizeof f.pixels && write(fd[1], &n, sizeof n) == sizeof n;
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
    if (take(&f.fragments, sizeof f.fragments) && take(&f.pixels, sizeof f.pixels) && take(&n, sizeof n) &&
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

fill fill_apart(int w, int h, bool apart)
{
    return in_child(w, h, [&] { return fill_at(w, h, apart); });
}

}  // namespace

TEST(SceneFill, AWideWindowShadesNoMoreAVisiblePixelThanAnUprightOne)
{
    const fill upright = fill_apart(1280, 1024, true);
    if (upright.pixels == NO_DISPLAY) GTEST_SKIP() << "no display";
    const fill wide = fill_apart(1280, 800, true);
    ASSERT_GT(upright.fragments, 0.0) << "the driver counts fragments";
    ASSERT_GT(upright.pixels, 0.0);
    ASSERT_GT(wide.pixels, 0.0);
    const double a = upright.fragments / upright.pixels, b = wide.fragments / wide.pixels;
    EXPECT_LE(b, 1.1 * a) << "fragments a visible pixel: " << a << " at 1280 x 1024, " << b << " at 1280 x 800";
}

TEST(SceneFill, TheRegionsApartLeaveThePictureTheWholeBoxGives)
{
    const fill apart = fill_apart(1280, 800, true);
    if (apart.pixels == NO_DISPLAY) GTEST_SKIP() << "no display";
    const fill whole = fill_apart(1280, 800, false);
    ASSERT_EQ(apart.picture.size(), std::size_t(1280) * 800 * 3);
    EXPECT_TRUE(apart.picture == whole.picture) << "the same frame, byte for byte";
    EXPECT_LT(apart.fragments, 0.8 * whole.fragments) << "the covered middle left out";
}

// Seen from below at a slant, a line of sight crosses tens of kilometres of the layer and some
// forty puffs, nearly all hidden behind the nearest few: the layers shade no more than ten
// fragments a pixel of their picture (nineteen with every puff shaded whole), not one for every
// puff on the line.
TEST(SceneFill, TheCloudLayersShadeOnlyThePuffsThatShowNotEveryPuffOnALineOfSight)
{
    const fill f = in_child(1024, 768, [] { return clouds_at(1024, 768); });
    if (f.pixels == NO_DISPLAY) GTEST_SKIP() << "no display";
    ASSERT_GT(f.pixels, 0.0) << "the run went through";
    ASSERT_GT(f.fragments, 0.0) << "the driver counts fragments";
    EXPECT_GE(f.fragments / f.pixels, 3.0) << "the puffs fill much of their picture";
    EXPECT_LE(f.fragments / f.pixels, 10.0) << f.fragments << " fragments, " << f.pixels << " pixels of the clouds' picture";
}

}  // namespace rendering_scene_fill_test
