// Vantrel started on the built installation, seen from the chase view: the carrier steaming
// ahead of the aircraft with its wake, the frigate, the oil rig and the oil platform with its
// booms, a ground fire burning beyond it, and the aircraft with its smoke on. The pictures are written beside the build (sea_*.png) for a person to look
// at; each is checked against the same frame drawn once more without its subject.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "HL_PUFFS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "PLAT.H"
#include "RENDERING.H"
#include "SCENE.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "SHIPS.H"
#include "cockpit_run.H"
#include "stage_pictures.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rendering_sea_pictures_test {

namespace {

constexpr int W = 1024, H = 768;
constexpr long PHASE = 200;

enum { CARRIER, FRIGATE, RIG, PLATFORM, FIRE, SMOKE, SHOTS };
const char *const files[SHOTS] = {"sea_carrier.png", "sea_frigate.png", "sea_rig.png",
                                  "sea_platform.png", "sea_fire.png",    "sea_smoke.png"};

scene_run::stage_pictures pictures(PHASE, files);  // the second without the shot's subject
int live_puffs[SHOTS];

// A point d metres beyond the aircraft, as the camera looks, and `aside` metres to its right.
void beyond(float d, float *x, float *z, float aside = 0.0f)
{
    float dx = flt[0].x - ren.view_xyz[0], dz = flt[0].z - ren.view_xyz[2];
    const float n = std::sqrt(dx * dx + dz * dz);
    if (n > 1.0f) dx /= n, dz /= n;
    else dx = 0.0f, dz = -1.0f;
    *x = flt[0].x + d * dx - aside * dz;
    *z = flt[0].z + d * dz + aside * dx;
}

void weather()
{
    msc.use_sys_time = 0;
    atm.use_realwxr = 0;
    msc.locl_date_jan1 = 172;
    msc.zulu_time = scene_run::zulu_for(12.0f, flt[0].lon);
    atm.vis_rep = 40000.0f;
    atm.cld_type[0] = atm.cld_type[1] = 0;
    atm.rain_set = atm.tstm_set = 0.0f;
}

void before(long n)
{
    const int k = static_cast<int>(n / PHASE), f = static_cast<int>(n % PHASE);
    const int p = pictures.keep_calls(n);
    if (k >= SHOTS) return;
    weather();
    if (f == 0) {
        APPLICATION_handlemenu(1017);
        ren.circ_dist = 160.0f;
        ren.circ_the_rad = 0.25f;
        ren.circ_psi_rad = 0.6f;
    }
    if (k == CARRIER && f == 20) {
        // Steaming across the view 380 m beyond the aircraft, its wake laid behind it.
        set.show_ships = 1;
        float x, z;
        beyond(380.0f, &x, &z);
        env.boat_psi[0] = 90.0f, env.boat_the[0] = env.boat_phi[0] = 0.0f;
        env.boat_y[0] = flt[0].y - 2.0f;
        for (int s = 29; s >= 0; --s) {
            env.boat_x[0] = x - 75.0f * s - 1.0f, env.boat_z[0] = z;
            wake_update(0, env.boat_x[0], env.boat_z[0], 15.0f, 90.0f);
        }
    }
    if (k == FRIGATE && f == 20) {
        // Steaming the other way 250 m beyond the aircraft, seen from abeam.
        float x, z;
        beyond(250.0f, &x, &z);
        env.boat_x[1] = x, env.boat_z[1] = z, env.boat_y[1] = flt[0].y - 2.0f;
        env.boat_psi[1] = 270.0f, env.boat_the[1] = env.boat_phi[1] = 0.0f;
        env.boat_x[0] = -9.9e9f;  // the carrier out of the way
    }
    if ((k == RIG || k == PLATFORM) && f == 0) {
        set.show_ships = 0;
        set.draw_oilrigs = 1;
        ren.circ_the_rad = 0.05f;  // level, for their height
    }
    if ((k == RIG || k == PLATFORM) && f == 20) {
        // The rig 450 m and the platform with its booms 650 m beyond the aircraft, standing still.
        const int boat = k == RIG ? 3 : 4, other = k == RIG ? 4 : 3;
        float x, z;
        beyond(k == RIG ? 450.0f : 650.0f, &x, &z);
        env.boat_x[boat] = x, env.boat_z[boat] = z, env.boat_y[boat] = flt[0].y - 2.0f;
        env.boat_the[boat] = env.boat_psi[boat] = env.boat_phi[boat] = 0.0f;
        env.boat_x[other] = -9.9e9f;
    }
    if (k == FIRE && f == 0) {
        set.show_ships = 0;
        set.draw_oilrigs = 0;
        set.draw_forestfires = 1;
        fires_present = 1;
    }
    if (k == FIRE) {
        // Near enough that its flickering flames cover several thousand pixels in any frame, and
        // beside the aircraft, whose tail would hide it. Placed again each frame: the chase camera
        // is still easing round, the further the longer a loaded machine's frames run.
        float x, z;
        beyond(200.0f, &x, &z, 90.0f);
        for (int s = 0; s < 10; ++s) fire_site.on[s] = 1, fire_site.xyz[s][0] = x, fire_site.xyz[s][2] = z;
        con.sl_T_cel = 20.0f;
        // Its smoke thickens with the run's time as well: the flames are shot clear of it.
        puffs_clear();
    }
    if (k == SMOKE && f == 0) {
        fires_present = 0;
        puffs_clear();
        flt[0].smoking = 1;
        // Closer in: the engines' thin trails, grey over the grey pavement, show but little from afar.
        ren.circ_dist = 80.0f;
    }
    if (p == 1) {
        if (k == CARRIER || k == FRIGATE || k == RIG || k == PLATFORM) scene_call.draw_ships = [] {};
        if (k == FIRE) scene_call.draw_fires = [] {};
        if (k == SMOKE) scene_call.draw_puffs = [] {};
    }
}

void after(long n)
{
    if (pictures.take(n) != 0) return;
    for (const vec_puf_struct &q : vec_puf) live_puffs[pictures.shot(n)] += q.in_play;
}

TEST(SeaPictures, TheShipsAndRigsAGroundFireAndSmoke)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    scene_run::hooks h;
    h.before_draw = before;
    h.after_draw = after;
    EXPECT_EQ(cockpit_run::run(PHASE * SHOTS + 20, h), 0);
    set.show_ships = set.draw_forestfires = set.draw_oilrigs = 0;
    fires_present = 0;

    const int least[SHOTS] = {W * H / 200, W * H / 400, W * H / 400, W * H / 400, W * H / 400, W * H / 400};
    for (int k = 0; k < SHOTS; ++k) {
        SCOPED_TRACE(files[k]);
        ASSERT_TRUE(pictures.taken(k));
        EXPECT_GT(scene_run::differ(pictures.whole(k), pictures.without(k), W, H, 0, 0, W - 1, H - 1).all, least[k]);
    }
    EXPECT_GT(live_puffs[SMOKE], 20);
}

}  // namespace

}  // namespace rendering_sea_pictures_test
