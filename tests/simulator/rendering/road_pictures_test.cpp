// Vantrel on the built installation, 1,500 ft over the Los Angeles basin above a synthesized
// highway (tests/support/basin_view.H), from the chase view looking down past the aircraft:
// by day and at night. The pictures are left beside the build (roads_day.png,
// roads_night.png) for a person to look at; each frame is drawn once more without the roads
// (by day) or without the cars (at night), and what they change must be there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "PLAT.H"
#include "RENDERING.H"
#include "SCENE.H"
#include "SHELL.H"
#include "WORLD_TEXTURES.H"
#include "basin_view.H"
#include "kv_install.H"
#include "picture_run.H"
#include "scene_run.H"
#include "stage_pictures.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rendering_road_pictures_test {

namespace {

constexpr int W = 1024, H = 768;
constexpr long PHASE = 150;  // frames per picture: the chase camera settles and the cars move

struct shot_case {
    const char *file;
    float solar_hour;  // local solar time
};
const shot_case shots[] = {{"roads_day.png", 12.0f}, {"roads_night.png", 22.0f}};
constexpr int SHOTS = sizeof shots / sizeof shots[0];

scene_run::stage_pictures pictures(PHASE, shots);  // the second without the roads by day, the cars at night
struct counts {
    int strips = 0, wires = 0, cars = 0;
} drawn[SHOTS];
bool started = false;

void frame_start(long)
{
    if (started) basin_view::hold();
}

void before(long n)
{
    const int k = static_cast<int>(n / PHASE), f = static_cast<int>(n % PHASE);
    if (k >= SHOTS) return;
    if (n == 0) {
        // The program is set up by its first frame drawn.
        started = basin_view::start();
        basin_view::hold();
    }
    if (f == 0) APPLICATION_handlemenu(CMD_VIEW_CHASE);  // the chase view
    ren.circ_dist = 150.0f;
    ren.circ_the_rad = 0.6f;  // above and behind, looking down past the aircraft
    ren.circ_psi_rad = 0.0f;
    ren.zoom_act = ren.zoom_req = 1.0f;
    scene_run::clear_sky_at(shots[k].solar_hour, basin_view::LON);
    flt[0].lan_lite = flt[0].tax_lite = 0;
    if (pictures.keep_calls(n) == 1) {
        if (k == 0) scene_call.draw_water_roads = [] {};
        else scene_call.draw_cars = [] {};
    }
}

void after(long n)
{
    if (pictures.take(n) != 0) return;
    counts &c = drawn[pictures.shot(n)];
    c.strips = road_strips;
    c.wires = road_wires;
    c.cars = cars_in_use;
}

TEST(RoadPictures, HighwaysByDayAndCarLightsAtNightOverTheBasin)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    scene_run::hooks h;
    h.frame_start = frame_start;
    h.before_draw = before;
    h.after_draw = after;
    EXPECT_EQ(scene_run::run_on_test_install(PHASE * SHOTS + 20, h), 0);
    ASSERT_TRUE(started) << "no KLAX";

    for (int k = 0; k < SHOTS; ++k) {
        SCOPED_TRACE(shots[k].file);
        ASSERT_TRUE(pictures.taken(k));
        EXPECT_GT(drawn[k].strips, 0);
        EXPECT_GT(drawn[k].cars, 0);
        const auto d = scene_run::differ(pictures.whole(k), pictures.without(k), W, H, 0, 0, W - 1, H - 1);
        if (k == 0) {
            // By day the roads cover a good many pixels of the ground below.
            EXPECT_GT(d.all, W * H / 200) << d.all;
        } else {
            // At night the cars' lights show: a few pixels each, where the frame period has
            // driven them.
            EXPECT_GT(d.all, 4) << d.all;
        }
    }
}

}  // namespace

}  // namespace rendering_road_pictures_test
