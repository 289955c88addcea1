// The scenery region: when recenter_scenery moves it, and what a one-degree shift does to
// every stored local position (a west step and an east step bring each back).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "HL_TYPES_NET.H"
#include "IN_LINE.H"
#include "SCENERY.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace scenery_region_test {

namespace {

int shifts;  // plug-in event 6 is told after every shift
snap_struct ring[4];

class Region : public ::testing::Test {
protected:
    scenery_services keep = scn_services;
    void SetUp() override
    {
        prg.planet = 0;
        con.planet_rad = 6378145.0f;
        con.nmtomtrs = 1852.0f;
        set.draw_aircrafts = 2;
        ren.vis_atmostuff = 1;
        ear_path[0] = cus_path[0] = 0;
        scn_services = scenery_services{};
        scn_services.plugin_event = [](int e, int, int, int, int) {
            if (e == 6) ++shifts;
            return 1;
        };
        shifts = 0;
        env.lat_sou = 40;
        env.lon_wes = -100;
        shift_scenery(1);
        shifts = 0;
    }
    void TearDown() override
    {
        scn_services = keep;
        vec_puf.clear();
        vec_bro.clear();
    }
    // Centre the remembered state of recenter_scenery on the region, view low.
    void settle()
    {
        ren.vis_atmostuff = 1;
        recenter_scenery(env.lat_sou + 1.0f, env.lon_wes + 1.5f);
        shifts = 0;
    }
};

TEST_F(Region, RecenterDecidesTheShift)
{
    struct row {
        const char *what;
        int lon_wes;
        float dlon, dlat;
        int shifts, lon_after, ic_after;  // ic_plot moves by a column block on one-degree shifts
    } rows[] = {
        {"half a degree inside the west edge: west", -100, 0.5f, 1.0f, 1, -101, 150},
        {"beyond the west edge: reload around the aircraft", -100, -0.1f, 1.0f, 1, intround(-100.1f - 1.5f), 0},
        {"exactly the margin: nothing", 0, 0.95f, 1.0f, 0, 0, 0},
        {"near the east edge: east", -100, 2.1f, 1.0f, 1, -99, -150},
    };
    for (const row &r : rows) {
        env.lon_wes = r.lon_wes;
        shift_scenery(1);
        settle();
        ren.ic_plot = 0;
        recenter_scenery(env.lat_sou + r.dlat, static_cast<float>(r.lon_wes) + r.dlon);
        EXPECT_EQ(shifts, r.shifts) << r.what;
        EXPECT_EQ(env.lon_wes, r.lon_after) << r.what;
        EXPECT_EQ(ren.ic_plot, r.ic_after) << r.what;
    }
    // Two further steps east across the date line.
    env.lon_wes = 179;
    shift_scenery(1);
    settle();
    recenter_scenery(env.lat_sou + 1.0f, 179.0f + 2.1f);
    EXPECT_EQ(env.lon_wes, 180);
    env.lon_wes = 180;
    shift_scenery(1);
    settle();
    recenter_scenery(env.lat_sou + 1.0f, 180.0f + 2.1f);
    EXPECT_EQ(env.lon_wes, -179);
}

TEST_F(Region, BackFromSpaceReloadsOnceWhenTheOriginMoved)
{
    settle();
    ren.vis_atmostuff = 0;
    recenter_scenery(env.lat_sou + 1.0f, env.lon_wes + 0.5f);  // a west shift above the atmosphere
    EXPECT_EQ(shifts, 1);
    ren.ic_plot = 0;
    recenter_scenery(env.lat_sou + 1.0f, env.lon_wes + 1.5f);
    EXPECT_EQ(shifts, 1) << "still above: nothing";
    ren.vis_atmostuff = 1;
    recenter_scenery(env.lat_sou + 1.0f, env.lon_wes + 1.5f);
    EXPECT_EQ(shifts, 2) << "back below with a moved origin: one reload";
    EXPECT_EQ(ren.ic_plot, 0);
    recenter_scenery(env.lat_sou + 1.0f, env.lon_wes + 1.5f);
    EXPECT_EQ(shifts, 2);
}

TEST_F(Region, PositionsThatAreNotPlacesLeaveTheRegion)
{
    settle();
    const int lat = env.lat_sou, lon = env.lon_wes;
    for (float bad : {NAN, INFINITY, -INFINITY, 1.0e30f}) {
        recenter_scenery(bad, 0.0f);
        recenter_scenery(0.0f, bad);
    }
    shift_scenery(0);
    shift_scenery(6);
    EXPECT_EQ(shifts, 0);
    EXPECT_EQ(env.lat_sou, lat);
    EXPECT_EQ(env.lon_wes, lon);
}

// Points placed about a degree west of the origin come close to the new origin on the west
// step, so the float stores lose nothing on the way there and back.
TEST_F(Region, WestThenEastBringsEveryStoredPositionBack)
{
    scn_services.wpn_in_flight = [](int, int) { return 1; };
    scn_services.replay_ring = ring;
    scn_services.replay_ring_size = 4;
    const float X = -84000.0f, Y = -500.0f, Z = 3000.0f;
    for (int p = 0; p < 2; ++p) {
        flt[p].x = X + 10 * p;
        flt[p].y = Y;
        flt[p].z = Z;
        flt[p].double_x = flt[p].x;
        flt[p].double_y = flt[p].y;
        flt[p].double_z = flt[p].z;
        flt[p].vx = 50.0f;
        flt[p].vy = -2.0f;
        flt[p].vz = 10.0f;
        pln[p].wpn[3].type = 7;
        pln[p].wpn[3].x = X;
        pln[p].wpn[3].y = Y;
        pln[p].wpn[3].z = Z + 5;
        pln[p].wpn[3].vx = 200.0f;
    }
    for (int b = 0; b < 6; ++b) {
        env.boat_x[b] = X + 100 * b;
        env.boat_y[b] = 0.0f;
        env.boat_z[b] = Z;
    }
    vec_puf.assign(2, zero_puf);
    vec_puf[0].s_x = X, vec_puf[0].s_y = 10.0f, vec_puf[0].s_z = Z, vec_puf[0].s_miny = 4.0f;
    vec_puf[0].s_age = 1.0f, vec_puf[0].s_agemax = 5.0f, vec_puf[0].in_play = 1;
    vec_puf[1] = vec_puf[0];
    vec_puf[1].in_play = 0;  // a free slot: stays
    vec_bro.assign(1, zero_bro);
    vec_bro[0].type = 3, vec_bro[0].x = X, vec_bro[0].y = Y, vec_bro[0].z = Z, vec_bro[0].vx = 300.0f;
    ren.view_xyz[0] = X, ren.view_xyz[1] = Y, ren.view_xyz[2] = Z;
    ren.spot_x = X, ren.spot_y = Y, ren.spot_z = Z;
    std::memset(ring, 0, sizeof ring);
    // 0: recorded against this origin; 1: against the origin one degree east (an older one);
    // 2 and 3 empty.
    ring[0].net_time = 5.0f;
    ring[0].latlonrefcode = 2000000 + 40 * 10000 + 1000 + 100;
    ring[0].pln_loc[0] = X, ring[0].pln_loc[1] = Y, ring[0].pln_loc[2] = Z;
    ring[1] = ring[0];
    ring[1].latlonrefcode = 2000000 + 40 * 10000 + 1000 + 99;
    ring[2].net_time = 0.01f;
    ring[2].pln_loc[0] = 7.0f;
    for (int i = 0; i < 256; ++i)
        for (int j = 0; j < 256; ++j) precip_grid[i][j] = i + 0.001f * j;

    // The older-origin snapshot's place on the planet, before anything moves.
    auto world = [](const float *p, int lat_sou, int lon_wes) {
        float la, lo, el;
        latlonel_with_xyz_at(6378145.0, lat_sou + 1.0, lon_wes + 1.5, &la, &lo, &el, p[0], p[1], p[2]);
        return std::array<float, 3>{la, lo, el};
    };
    const auto old_world = world(ring[1].pln_loc, 40, -99);

    env.lon_wes -= 1;
    shift_scenery(2);
    EXPECT_EQ(shifts, 1);
    EXPECT_LT(std::fabs(flt[0].x), 1000.0f) << "the point a degree west now lies near the origin";
    EXPECT_FLOAT_EQ(precip_grid[86][7], 1.007f) << "the grid slid east by a cell (85 columns)";
    EXPECT_FLOAT_EQ(precip_grid[255][7], 170.007f);
    const auto new_world = world(ring[1].pln_loc, env.lat_sou, env.lon_wes);
    EXPECT_NEAR(new_world[0], old_world[0], 1e-5);
    EXPECT_NEAR(new_world[1], old_world[1], 1e-5);
    EXPECT_NEAR(new_world[2], old_world[2], 0.05);
    EXPECT_EQ(ring[1].latlonrefcode, 2000000 + 40 * 10000 + 1000 + 101);
    EXPECT_EQ(ring[2].pln_loc[0], 7.0f) << "an empty snapshot is untouched";
    EXPECT_EQ(ring[2].latlonrefcode, 0);

    env.lon_wes += 1;
    shift_scenery(3);
    const float mm = 0.001f;
    for (int p = 0; p < 2; ++p) {
        EXPECT_NEAR(flt[p].x, X + 10 * p, mm);
        EXPECT_NEAR(flt[p].y, Y, mm);
        EXPECT_NEAR(flt[p].z, Z, mm);
        EXPECT_NEAR(flt[p].double_x, X + 10 * p, mm);
        EXPECT_NEAR(flt[p].vx, 50.0f, mm);
        EXPECT_NEAR(flt[p].vy, -2.0f, mm);
        EXPECT_NEAR(flt[p].vz, 10.0f, mm);
        EXPECT_NEAR(pln[p].wpn[3].x, X, mm);
        EXPECT_NEAR(pln[p].wpn[3].z, Z + 5, mm);
        EXPECT_NEAR(pln[p].wpn[3].vx, 200.0f, mm);
    }
    for (int b = 0; b < 6; ++b) {
        EXPECT_NEAR(env.boat_x[b], X + 100 * b, mm) << b;
        EXPECT_NEAR(env.boat_z[b], Z, mm) << b;
    }
    EXPECT_NEAR(vec_puf[0].s_x, X, mm);
    EXPECT_NEAR(vec_puf[0].s_y, 10.0f, mm);
    EXPECT_NEAR(vec_puf[0].s_miny, 4.0f, mm);
    EXPECT_EQ(vec_puf[1].s_x, X);
    EXPECT_NEAR(vec_bro[0].x, X, mm);
    EXPECT_NEAR(vec_bro[0].vx, 300.0f, mm);
    EXPECT_NEAR(ren.view_xyz[0], X, mm);
    EXPECT_NEAR(ren.spot_z, Z, mm);
    EXPECT_NEAR(ring[0].pln_loc[0], X, mm);
    EXPECT_NEAR(ring[0].pln_loc[2], Z, mm);
    for (int p = 0; p < 2; ++p) pln[p].wpn[3] = wpn_struct{};
}

TEST_F(Region, OneDegreeShiftsRebaseTheCellCaches)
{
    ren.ic_plot = ren.i1_plot = ren.i2_plot = 200;
    ren.jc_plot = ren.j1_plot = ren.j2_plot = 220;
    flt[0].i = 200;
    flt[0].j = 220;
    flt[5].i = 200;  // not a handled slot
    const unsigned mesh_before = regn_mesh_generation;
    env.lat_sou += 1;
    shift_scenery(4);
    EXPECT_NE(regn_mesh_generation, mesh_before) << "the terrain drawer would keep the old mesh's arrays";
    EXPECT_EQ(ren.jc_plot, 20);
    EXPECT_EQ(ren.j2_plot, 20);
    EXPECT_EQ(flt[0].j, 20);
    env.lon_wes += 1;
    shift_scenery(3);
    EXPECT_EQ(ren.ic_plot, 50);
    EXPECT_EQ(ren.i1_plot, 50);
    EXPECT_EQ(flt[0].i, 50);
    EXPECT_EQ(flt[5].i, 200);
}

TEST_F(Region, ExtentsAndMapScaleEncloseTheMesh)
{
    EXPECT_GT(ren.hix, 0.0f);
    EXPECT_EQ(ren.lox, -ren.hix);
    EXPECT_GT(ren.hiz, 0.0f);
    EXPECT_EQ(ren.loz, -ren.hiz);
    for (int i : {0, 450})
        for (int j : {0, 400}) {
            EXPECT_LE(std::fabs(regn_xyz[i][j][0]), ren.hix);
            EXPECT_LE(std::fabs(regn_xyz[i][j][2]), ren.hiz);
        }
    EXPECT_FLOAT_EQ(con.mtrtopix * con.pixtomtr, 1.0f);
    EXPECT_LE(con.mtrtopix * (ren.hix - ren.lox), 890.0f + 1e-3f);
    EXPECT_LE(con.mtrtopix * (ren.hiz - ren.loz), 686.0f + 1e-3f);
}

}  // namespace

// The cloud cells tile the world: a shift carries their corner cell with the ground, folded
// back to within a cell of the origin (a whole number of cells away) and level with it.
TEST_F(Region, AShiftCarriesTheCloudCellsWithTheGround)
{
    const float dx = 4630.0f, dz = 4630.0f;
    ren.cld_buc_s_dx = dx, ren.cld_buc_s_dz = dz;
    ren.cld_buc00_centerxyz[0] = 1200.0f, ren.cld_buc00_centerxyz[1] = 35.0f, ren.cld_buc00_centerxyz[2] = -800.0f;
    ren.view_xyz[0] = ren.view_xyz[1] = ren.view_xyz[2] = 0.0f;
    env.lon_wes -= 1;
    shift_scenery(2);
    const float *c = ren.cld_buc00_centerxyz;
    EXPECT_GE(c[0], -dx);
    EXPECT_LE(c[0], dx);
    EXPECT_GE(c[2], -dz);
    EXPECT_LE(c[2], dz);
    EXPECT_EQ(c[1], 0.0f);
    // The old corner moved as the view did, give or take whole cells.
    const float moved = ren.view_xyz[0] + 1200.0f - c[0];
    EXPECT_NEAR(std::remainder(moved, 2.0f * dx), 0.0f, 50.0f);  // the frame also turns a little
    // Before the clouds exist (no cell size) nothing moves.
    ren.cld_buc_s_dx = ren.cld_buc_s_dz = 0.0f;
    ren.cld_buc00_centerxyz[0] = 1.0e7f;
    env.lon_wes += 1;
    shift_scenery(3);
    EXPECT_EQ(ren.cld_buc00_centerxyz[0], 1.0e7f);
    ren.cld_buc00_centerxyz[0] = ren.cld_buc00_centerxyz[1] = ren.cld_buc00_centerxyz[2] = 0.0f;
}

// A westward shift: a puff added this very frame, the fire sites and the points the drawers
// keep (wakes, trails) all move exactly as the boat standing on the same spot.
namespace {
std::vector<float> drawer_points;
}  // namespace
TEST_F(Region, EveryLivePuffTheFiresAndTheDrawersPointsMoveWithTheBoats)
{
    const float X = 2000.0f, Y = 0.0f, Z = -3000.0f;
    env.boat_x[0] = X, env.boat_y[0] = Y, env.boat_z[0] = Z;
    vec_puf.assign(2, zero_puf);
    vec_puf[0].in_play = 1, vec_puf[0].s_x = X, vec_puf[0].s_y = Y, vec_puf[0].s_z = Z;  // age 0: just added
    vec_puf[1] = vec_puf[0];
    vec_puf[1].in_play = 0;
    const fire_table keep_fires = fire_site;
    for (int k = 0; k < 10; ++k) {
        fire_site.on[k] = 1;
        fire_site.xyz[k][0] = X, fire_site.xyz[k][1] = Y, fire_site.xyz[k][2] = Z;
    }
    drawer_points = {X, Y, Z};
    scn_services.shift_effects = [](void (*move)(float *, float *, float *)) {
        move(&drawer_points[0], &drawer_points[1], &drawer_points[2]);
    };
    env.lon_wes -= 1;
    shift_scenery(2);
    const float bx = env.boat_x[0], by = env.boat_y[0], bz = env.boat_z[0];
    EXPECT_GT(bx, X + 50000.0f);  // a degree to the east in the new frame
    EXPECT_NEAR(vec_puf[0].s_x, bx, 0.01f);
    EXPECT_NEAR(vec_puf[0].s_z, bz, 0.01f);
    EXPECT_EQ(vec_puf[1].s_x, X);
    EXPECT_NEAR(fire_site.xyz[0][0], bx, 0.01f);
    EXPECT_NEAR(fire_site.xyz[9][2], bz, 0.01f);
    EXPECT_EQ(fires_present, 1);  // still well inside: kept where they burn
    EXPECT_NEAR(drawer_points[0], bx, 0.01f);
    EXPECT_NEAR(drawer_points[1], by, 0.01f);
    EXPECT_NEAR(drawer_points[2], bz, 0.01f);
    fire_site = keep_fires;
    fires_present = 0;
}

}  // namespace scenery_region_test
