// Vantrel started on the built installation, the camera high over the land-use scenery: the
// town by the default airport at dusk, and the highest forest of the region by day. The
// pictures are written beside the build (landuse_*.png) for a person to look at; the test
// checks that the land-use pass changes a good part of each picture (found by drawing the
// same frame once more without it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "PLAT.H"
#include "RENDERING.H"
#include "SCENE.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "kv_install.H"
#include "picture_run.H"
#include "scene_run.H"
#include "stage_pictures.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rendering_landuse_pictures_test {

namespace {

constexpr int W = 1024, H = 768;
constexpr long PHASE = 150;

struct shot_case {
    const char *file;
    float solar_hour;
    bool forest;  // over the highest forest cell, else the town nearest the default airport
    float dist, pitch;
};
const shot_case shots[] = {{"landuse_town_dusk.png", 19.2f, false, 300.0f, 0.12f},
                           {"landuse_forest.png", 11.0f, true, 350.0f, 0.35f}};
constexpr int SHOTS = sizeof shots / sizeof shots[0];

scene_run::stage_pictures pictures(PHASE, shots);  // the second without the land use
struct counts {
    landuse_draw_counts drawn;
    float dark;
} seen[SHOTS];
float place_x, place_z, place_y;
bool place_found[SHOTS];

// The street lights the textures of the 7 x 7 cells around (i, j) put down.
float lights_around(int i, int j)
{
    float n = 0.0f;
    for (int a = -3; a <= 3; ++a)
        for (int b = -3; b <= 3; ++b) {
            const int use = regn_landuse[i + a][j + b];
            if (use < 0 || use >= 97 || regn_is_apt[i + a][j + b]) continue;
            const int t = ren.tex_of_use[use];
            if (t >= 0 && t < LANDUSE_TEXES) n += static_cast<float>(landuse_spec[t][3].size());
        }
    return n;
}

// Well inside the region (no shift): the highest cell whose texture plants forest, or the
// middle of the densest town, the nearest to the aircraft of the equally dense.
void find_place(int k, bool forest)
{
    const int P = regn_planet();
    float best = -1.0e30f;
    for (int i = regn_imax[P] / 3; i < 2 * regn_imax[P] / 3; ++i)
        for (int j = regn_jmax[P] / 3; j < 2 * regn_jmax[P] / 3; ++j) {
            const int use = regn_landuse[i][j];
            if (use < 0 || use >= 97 || regn_is_apt[i][j]) continue;
            const int t = ren.tex_of_use[use];
            if (t < 0 || t >= LANDUSE_TEXES || landuse_spec[t][forest ? 2 : 3].empty()) continue;
            const float x = 0.5f * (regn_xyz[i][j][0] + regn_xyz[i + 1][j + 1][0]);
            const float z = 0.5f * (regn_xyz[i][j][2] + regn_xyz[i + 1][j + 1][2]);
            const float dx = x - static_cast<float>(flt[0].x), dz = z - static_cast<float>(flt[0].z);
            const float score = forest ? regn_xyz[i][j][1] : lights_around(i, j) * 1.0e9f - (dx * dx + dz * dz) * 1.0e-3f;
            if (score > best) {
                best = score;
                place_x = x, place_z = z, place_y = regn_xyz[i][j][1];
                place_found[k] = true;
            }
        }
}

void before(long n)
{
    const int k = static_cast<int>(n / PHASE), f = static_cast<int>(n % PHASE);
    if (k >= SHOTS) return;
    const shot_case &c = shots[k];
    if (f == 0) {
        APPLICATION_handlemenu(c.forest ? CMD_VIEW_CHASE : CMD_VIEW_CIRCLING);  // the town from the side, circling
        find_place(k, c.forest);
    }
    ren.circ_dist = c.dist;
    ren.circ_the_rad = c.pitch;
    ren.circ_psi_rad = 0.8f;
    set.autogen_level = 5;
    set.warn_framerate_low = 0;
    msc.use_sys_time = 0;
    atm.use_realwxr = 0;
    msc.locl_date_jan1 = 172;
    msc.zulu_time = scene_run::zulu_for(c.solar_hour, flt[0].lon);
    atm.vis_rep = 40000.0f;
    atm.cld_type[0] = atm.cld_type[1] = 0;
    atm.rain_set = atm.tstm_set = 0.0f;
    if (place_found[k]) {
        // Held over the place: the flight model starts from here every frame.
        flt[0].x = place_x, flt[0].z = place_z, flt[0].y = place_y + 120.0f;
    }
    if (pictures.keep_calls(n) == 1) scene_call.landuse_draw_visible = [] {};
}

void after(long n)
{
    if (pictures.take(n) != 0) return;
    seen[pictures.shot(n)] = {landuse_counts, dark_ratio};
}

TEST(LandusePictures, ATownAtDuskAndAForestByDay)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    scene_run::hooks h;
    h.before_draw = before;
    h.after_draw = after;
    EXPECT_EQ(scene_run::run_on_test_install(PHASE * SHOTS + 20, h), 0);

    for (int k = 0; k < SHOTS; ++k) {
        SCOPED_TRACE(shots[k].file);
        ASSERT_TRUE(place_found[k]);
        ASSERT_TRUE(pictures.taken(k));
        const counts &p = seen[k];
        const auto d = scene_run::differ(pictures.whole(k), pictures.without(k), W, H, 0, 0, W - 1, H - 1);
        EXPECT_GT(d.all, W * H / 100) << "darkness " << p.dark;
        if (shots[k].forest) {
            EXPECT_GT(p.drawn.forest_quads, 0);
        } else {
            EXPECT_GT(p.drawn.instances, 0);
            EXPECT_GT(p.drawn.lights, 0);  // the street lights are on at dusk
        }
    }
}

}  // namespace

}  // namespace rendering_landuse_pictures_test
