// Vantrel started on the built installation, seen from the chase view: the aircraft held over
// the open sea off the region's coast, where the carrier steams beyond it with its wake, and
// then the frigate, the oil rig and the oil platform with its booms; back on its runway, a
// ground fire burning beyond it, and the aircraft with its smoke on. The pictures are written
// beside the build (sea_*.png) for a person to look at; each is checked against the same frame
// drawn once more without its subject.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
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

// Where the aircraft is held: over the sea for the ships, on its runway for the fire and smoke.
struct pose {
    float x, y, z, the, psi, phi;
};
pose on_runway, over_sea;
bool sea_found;

constexpr int SEA_NODES = 4;        // open sea this many mesh nodes all round (about 2.5 km)
constexpr float SEA_HEIGHT = 40.0f; // the aircraft's height over the water, m
constexpr float SEA_HEADING = 210.0f;  // the camera then looks out to sea, away from the coast

bool is_ship(int k) { return k == CARRIER || k == FRIGATE || k == RIG || k == PLATFORM; }

// The first mesh node, west to east and south to north, with open sea all round it, inside the
// part of the region where the aircraft moves the region nowhere.
bool open_sea(float *x, float *y, float *z)
{
    const int P = regn_planet();
    const int i0 = static_cast<int>(lon_buff[P] / lon_secs[P] * regn_imax[P]) + SEA_NODES + 1;
    const int i1 = static_cast<int>((lon_secs[P] - lon_buff[P]) / lon_secs[P] * regn_imax[P]) - SEA_NODES - 1;
    const int j0 = static_cast<int>(lat_buff[P] / lat_secs[P] * regn_jmax[P]) + SEA_NODES + 1;
    const int j1 = static_cast<int>((lat_secs[P] - lat_buff[P]) / lat_secs[P] * regn_jmax[P]) - SEA_NODES - 1;
    for (int i = i0; i <= i1; ++i)
        for (int j = j0; j <= j1; ++j) {
            bool sea = true;
            for (int di = -SEA_NODES; di <= SEA_NODES && sea; ++di)
                for (int dj = -SEA_NODES; dj <= SEA_NODES && sea; ++dj) sea = regn_landuse[i + di][j + dj] == 15;
            if (!sea) continue;
            *x = regn_xyz[i][j][0], *y = regn_xyz[i][j][1], *z = regn_xyz[i][j][2];
            return true;
        }
    return false;
}

float sea_level(float x, float z)
{
    float vx, vy, vz;
    int i = 0, j = 0;
    return terrain_height_at(x, z, &vx, &vy, &vz, &i, &j, 0, "sea pictures");
}

// Each frame before its work: the aircraft held still where the shot wants it.
void hold(long n)
{
    if (n < 1) return;
    flt_struct &f = flt[0];
    if (n == 1) {
        on_runway = {f.x, f.y, f.z, f.the, f.psi, f.phi};
        float x, y, z;
        sea_found = open_sea(&x, &y, &z);
        over_sea = {x, y + SEA_HEIGHT, z, 0.0f, SEA_HEADING, 0.0f};
    }
    const int k = static_cast<int>(n / PHASE);
    if (k >= SHOTS || (is_ship(k) && !sea_found)) return;
    const pose &p = is_ship(k) ? over_sea : on_runway;
    f.x = p.x, f.y = p.y, f.z = p.z;
    f.double_x = p.x, f.double_y = p.y, f.double_z = p.z;
    f.vx = f.vy = f.vz = 0.0f;
    f.the = p.the, f.psi = p.psi, f.phi = p.phi;
    f.P = f.Q = f.R = 0.0f;
    euler_to_quat(f.the, f.psi, f.phi, f.q);
}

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
    // A heading across the view, left to right: a boat moves along (sin psi, -cos psi).
    const float across =
        std::fmod(std::atan2(flt[0].x - ren.view_xyz[0], ren.view_xyz[2] - flt[0].z) * 57.29578f + 450.0f, 360.0f);
    if (k == CARRIER && f == 20) {
        // Steaming across the view 380 m beyond the aircraft, its wake laid behind it.
        set.show_ships = 1;
        float x, z;
        beyond(380.0f, &x, &z);
        const float s_psi = std::sin(across / 57.29578f), c_psi = std::cos(across / 57.29578f);
        env.boat_psi[0] = across, env.boat_the[0] = env.boat_phi[0] = 0.0f;
        env.boat_y[0] = sea_level(x, z);
        for (int s = 29; s >= 0; --s) {
            env.boat_x[0] = x - 75.0f * s * s_psi, env.boat_z[0] = z + 75.0f * s * c_psi;
            wake_update(0, env.boat_x[0], env.boat_z[0], 15.0f, across);
        }
    }
    if (k == FRIGATE && f == 20) {
        // Steaming the other way 250 m beyond the aircraft, seen from abeam.
        float x, z;
        beyond(250.0f, &x, &z);
        env.boat_x[1] = x, env.boat_z[1] = z, env.boat_y[1] = sea_level(x, z);
        env.boat_psi[1] = std::fmod(across + 180.0f, 360.0f), env.boat_the[1] = env.boat_phi[1] = 0.0f;
        env.boat_x[0] = -9.9e9f;  // the carrier out of the way
    }
    if ((k == RIG || k == PLATFORM) && f == 0) {
        set.show_ships = 0;
        set.draw_oilrigs = 1;
        ren.circ_the_rad = 0.05f;  // level, for their height
    }
    if ((k == RIG || k == PLATFORM) && f == 20) {
        // The rig 450 m and the platform with its booms 650 m beyond the aircraft, standing still,
        // and to its right: the aircraft in the air would hide them.
        const int boat = k == RIG ? 3 : 4, other = k == RIG ? 4 : 3;
        float x, z;
        beyond(k == RIG ? 450.0f : 650.0f, &x, &z, k == RIG ? 160.0f : 260.0f);
        env.boat_x[boat] = x, env.boat_z[boat] = z, env.boat_y[boat] = sea_level(x, z);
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
    h.frame_start = hold;
    h.before_draw = before;
    h.after_draw = after;
    EXPECT_EQ(cockpit_run::run(PHASE * SHOTS + 20, h), 0);
    ASSERT_TRUE(sea_found) << "no open sea in the loaded region";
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
