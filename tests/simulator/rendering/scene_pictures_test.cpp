// Vantrel started on the built installation: the default aircraft at the default airport
// seen from the chase view by day, at dusk, at night and in 2 km fog, and from the cockpit.
// The pictures are written beside the build (scene_*.png) for a person to look at; the test
// checks the top of the sky against the sky colours of the frame, and that the aircraft and
// the terrain cover the pixels where they belong (each found by drawing the same frame once
// more without it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "PLAT.H"
#include "RENDERING.H"
#include "SCENE.H"
#include "SHELL.H"
#include "picture_run.H"
#include "scene_run.H"
#include "stage_pictures.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rendering_scene_pictures_test {

namespace {

constexpr int W = 1024, H = 768;
constexpr long PHASE = 150;  // frames per picture: the chase camera settles in them

struct shot_case {
    const char *file;
    int view;
    float solar_hour;  // local solar time
    float vis_m;
};
const shot_case shots[] = {{"scene_day.png", 1017, 12.0f, 40000.0f},
                           {"scene_dusk.png", 1017, 19.1f, 40000.0f},
                           {"scene_night.png", 1017, 23.5f, 40000.0f},
                           {"scene_fog.png", 1017, 12.0f, 2000.0f},
                           {"scene_cockpit.png", 1000, 12.0f, 40000.0f}};
constexpr int SHOTS = sizeof shots / sizeof shots[0];

// After the whole picture: without the aircraft, then without the terrain and airports.
enum { NO_AIRCRAFT = 1, NO_TERRAIN = 2 };
scene_run::stage_pictures pictures(PHASE, shots, 2);
struct sky_seen {
    float sky[10][3];
    float gload;
} skies[SHOTS];

void configure(const shot_case &c)
{
    msc.use_sys_time = 0;
    atm.use_realwxr = 0;
    msc.locl_date_jan1 = 172;  // midsummer
    msc.zulu_time = scene_run::zulu_for(c.solar_hour, flt[0].lon);
    atm.vis_rep = c.vis_m;
    atm.cld_type[0] = atm.cld_type[1] = 0;
    atm.rain_set = atm.tstm_set = 0.0f;
}

void before(long n)
{
    const int k = static_cast<int>(n / PHASE), f = static_cast<int>(n % PHASE);
    if (k >= SHOTS) return;
    const shot_case &c = shots[k];
    if (f == 0) {
        APPLICATION_handlemenu(c.view);
        ren.circ_dist = 110.0f;
        ren.circ_the_rad = 0.12f;
        ren.circ_psi_rad = 0.5f;
    }
    configure(c);
    const int p = pictures.keep_calls(n);
    if (p == NO_AIRCRAFT) aircraft_call.plot_plane_3D = [](int, int) {};
    if (p == NO_TERRAIN) {
        // The ground without the terrain: the airports' pavement lies on it and goes too.
        scene_call.draw_terrain = [] {};
        scene_call.draw_airports = [] {};
    }
}

void after(long n)
{
    if (pictures.take(n) != 0) return;
    sky_seen &p = skies[pictures.shot(n)];
    for (int b = 0; b < 10; ++b)
        for (int c = 0; c < 3; ++c) p.sky[b][c] = ren.rgb_sky[b][c];
    p.gload = rgb_gload;
}

TEST(ScenePictures, DefaultAircraftAtTheDefaultAirport)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    scene_run::hooks h;
    h.before_draw = before;
    h.after_draw = after;
    EXPECT_EQ(scene_run::run_on_test_install(PHASE * SHOTS, h), 0);

    for (int k = 0; k < SHOTS; ++k) {
        SCOPED_TRACE(shots[k].file);
        ASSERT_TRUE(pictures.taken(k));
        const sky_seen &p = skies[k];
        const auto &full = pictures.whole(k), &no_aircraft = pictures.without(k, NO_AIRCRAFT),
                   &no_terrain = pictures.without(k, NO_TERRAIN);
        if (shots[k].view == 1017) {
            // The top row shows the sky band: its colour lies among the upper bands' colours.
            const size_t top = (static_cast<size_t>(H - 2) * W + W / 2) * 3;
            for (int c = 0; c < 3; ++c) {
                float lo = 1.0f, hi = 0.0f;
                for (int b = 3; b < 10; ++b) {
                    lo = std::fmin(lo, p.sky[b][c] * p.gload);
                    hi = std::fmax(hi, p.sky[b][c] * p.gload);
                }
                EXPECT_GE(full[top + c], std::floor(lo * 255.0f) - 3) << c;
                EXPECT_LE(full[top + c], std::ceil(hi * 255.0f) + 3) << c;
            }
            // The aircraft stands in the middle of the picture, and covers a good part of it.
            const auto a = scene_run::differ(full, no_aircraft, W, H, W / 4, H / 6, 3 * W / 4, 5 * H / 6);
            EXPECT_GT(a.all, W * H / 400);
            EXPECT_GT(a.in_box, a.all * 9 / 10);
        }
        // The terrain and its airport fill the lower part of the picture, in fog as well (at
        // night it is too dark to tell from the cleared screen).
        if (shots[k].view == 1017 && k != 2) {
            const auto t = scene_run::differ(full, no_terrain, W, H, 0, 0, W - 1, H / 2);
            EXPECT_GT(t.in_box, W * H / 8);
        }
    }
}

}  // namespace

}  // namespace rendering_scene_pictures_test
