// The camera step: the chase blend, the flip past the vertical, the followed weapon, a
// plug-in's camera, the terrain query near the region's edges, the tower and the carrier's
// island, the look offsets of the inside views and a viewpoint over the pole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "CAMERA.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "flat_terrain.H"
#include "HL_CLOCK.H"
#include "shared_records.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rendering_camera_test {

namespace {

const float GROUND = 50.0f;
const float D2R = 3.14159265f / 180.0f;

class Camera : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = ren_services;
        ren_services = rendering_services{};
        kept_.reset(new kept{{pln[0], pln[1]}, {flt[0], flt[1]}});
        kvtest::clear_shared_records();
        prg.planet = 0;
        clk.prd = 0.05f;
        con.planet_rad = 6378145.0f;
        env.lat_sou = 34, env.lon_wes = -118;
        flat_terrain(GROUND);
        env.boat_x[0] = env.boat_z[0] = 9.0e6f;  // no carrier near
        pln[0].size_x = pln[0].size_z = 10.0f;
        flt[0].y = 500.0f;
        ren.view_type = CMD_VIEW_FORWARD, ren.view_is_external = 0, ren.track_wpn = 0;
        ren.zoom_act = ren.zoom_req = 1.0f;
        ren.circ_dist = 100.0f, ren.circ_psi_rad = ren.circ_the_rad = 0.0f;
        circ_dist_now = 100.0f, circ_psi_now = circ_the_now = 0.0f;
        ren.view_xyz[0] = ren.view_xyz[1] = ren.view_xyz[2] = 0.0f;
        ren.basic_the = ren.basic_psi = ren.basic_phi = 0.0f;
        ren.off_lat_deg = ren.off_vrt_deg = ren.off_phi_deg = 0.0f;
        ren.view_ele = 0.0f;
        vec_apt.clear();
        msc.loc_apt_wrl = 0;
    }
    void TearDown() override
    {
        ren_services = saved_;
        // Later tests meet the aircraft as they were.
        pln[0] = kept_->p[0], pln[1] = kept_->p[1], flt[0] = kept_->f[0], flt[1] = kept_->f[1];
        std::memset(&env, 0, sizeof env);
        std::memset(&net, 0, sizeof net);
        vec_apt.clear();
    }
    static void outside(int view)
    {
        ren.view_type = view;
        ren.view_is_external = 1;
    }

private:
    rendering_services saved_;
    struct kept {
        pln_struct p[2];
        flt_struct f[2];
    };
    std::unique_ptr<kept> kept_;
};

TEST_F(Camera, ChaseBlendsTheHeadingIntoTheFlightPathWithSpeed)
{
    const struct {
        float psi, hpath, speed, expect;
    } rows[] = {
        {0, 40, 5, 0},       // below 10 m/s: the aircraft's heading
        {0, 40, 15, 20},     // halfway at 15 m/s
        {0, 40, 25, 40},     // above 20 m/s: the flight path
        {170, 190, 15, 180}, // across north-south the short way round
        {350, 10, 15, 0},
    };
    for (const auto &r : rows) {
        SetUp();
        outside(1017);
        flt[0].psi = r.psi, flt[0].hpath = r.hpath, flt[0].V_msc = r.speed;
        camera_frame_update();
        // The camera stands 100 m behind the blended heading.
        const float dx = flt[0].x - ren.view_xyz[0], dz = flt[0].z - ren.view_xyz[2];
        EXPECT_NEAR(pythag(dx, dz), 100.0f, 0.01f) << r.psi << " " << r.speed;
        EXPECT_NEAR(std::remainder(std::atan2(dx, -dz) / D2R - r.expect, 360.0f), 0.0f, 0.01f) << r.psi << " " << r.speed;
    }
}

// A plug-in that places the camera: the angles it leaves are normalised and flipped, no
// smoothing or orbit rule runs, and the viewpoint is still put on the planet.
struct hook_camera {
    static float the, psi, phi;
    static int answer;
    static int hook(float *x, float *y, float *z, float *t, float *p, float *r, float *zoom)
    {
        *x = 10.0f, *y = 1000.0f, *z = -20.0f;
        *t = the, *p = psi, *r = phi;
        *zoom = 2.0f;
        return answer;
    }
};
float hook_camera::the, hook_camera::psi, hook_camera::phi;
int hook_camera::answer;

TEST_F(Camera, APluginCameraIsFlippedPastTheVerticalAndStillPlaced)
{
    const struct {
        float the, psi, phi, the_out, psi_out, phi_out;
    } rows[] = {
        {100, 30, 10, 80, 210, 170},
        {-100, 30, 10, -80, 210, 170},
        {190, 30, 10, -10, 210, 170},  // 190 is -170 once wrapped: flipped from below
        {45, 370, -190, 45, 10, 170},  // wrapped only
    };
    ren_services.plugin_camera_hook = hook_camera::hook;
    hook_camera::answer = 0;
    for (const auto &r : rows) {
        outside(1018);
        ren.circ_dist = 500.0f;
        circ_dist_now = 100.0f;
        hook_camera::the = r.the, hook_camera::psi = r.psi, hook_camera::phi = r.phi;
        camera_frame_update();
        EXPECT_NEAR(ren.basic_the, r.the_out, 1e-3f) << r.the;
        EXPECT_NEAR(ren.basic_psi, r.psi_out, 1e-3f) << r.the;
        EXPECT_NEAR(ren.basic_phi, r.phi_out, 1e-3f) << r.the;
        EXPECT_FLOAT_EQ(circ_dist_now, 100.0f);  // no smoothing
        EXPECT_FLOAT_EQ(ren.view_xyz[0], 10.0f);  // no orbit rule
        EXPECT_FLOAT_EQ(ren.zoom_act, 2.0f);
        EXPECT_NEAR(ren.view_ele, 1000.0f, 1.0f);  // the viewpoint still goes on the planet
        EXPECT_NEAR(env.local_y_vp, GROUND, 0.1f);  // the surface bumps of its code on top
    }
    // Answering 1 leaves the camera to the simulator: the circle view moves it.
    hook_camera::answer = 1;
    camera_frame_update();
    EXPECT_GT(circ_dist_now, 100.0f);
    EXPECT_NEAR(ren.view_xyz[2], flt[0].z + circ_dist_now, 1e-2f);
}

TEST_F(Camera, TheHighestWeaponInFlightIsFollowed)
{
    for (int s : {3, 7, 9}) {
        wpn_struct &w = pln[0].wpn[s];
        w.type = 5, w.free_flyer = 1, w.is_fired = s != 9;  // 9 still on its pylon
        w.x = 100.0f * s, w.y = 600.0f, w.z = -50.0f * s;
        w.vx = 200.0f;
    }
    ren.track_wpn = 1;
    camera_frame_update();
    EXPECT_EQ(tracked_wpn_slot, 7);
    // Inside views ride on the weapon itself, no eye offset.
    EXPECT_FLOAT_EQ(ren.view_xyz[0], 700.0f);
    EXPECT_FLOAT_EQ(ren.view_xyz[2], -350.0f);
    ren.track_wpn = 0;
    camera_frame_update();
    EXPECT_EQ(tracked_wpn_slot, -1);
}

TEST_F(Camera, TheTerrainIsQueriedOnlyWellInsideTheRegion)
{
    const struct {
        const char *where;
        double lat, lon;
        bool queried;
    } rows[] = {
        {"centre", 35.0, -116.5, true},
        {"0.3 degree from the south edge", 34.3125, -116.51, false},
        {"0.5 degree from the south edge", 34.5, -116.5, true},
        {"0.6 degree from the east edge", 35.0125, -115.41, false},
    };
    for (const auto &r : rows) {
        // An inside view over the point, the terrain height of the last query kept aside.
        xyz_with_latlonel(&flt[0].x, &flt[0].y, &flt[0].z, r.lat, r.lon, 300.0);
        env.local_y_vp = -123.0f;
        ren.ic_plot = ren.jc_plot = 0;
        camera_frame_update();
        EXPECT_NEAR(ren.view_lat, r.lat, 1e-4) << r.where;
        EXPECT_NEAR(ren.view_lon, r.lon, 1e-4) << r.where;
        EXPECT_NEAR(ren.view_ele, 300.0f, 0.5f) << r.where;
        if (r.queried) {
            EXPECT_NEAR(env.local_y_vp, GROUND, 0.1f) << r.where;
        } else {
            EXPECT_EQ(env.local_y_vp, -123.0f) << r.where;
            EXPECT_EQ(ren.ic_plot, static_cast<int>((r.lon + 118.0) / 3.0 * 450)) << r.where;
            EXPECT_EQ(ren.jc_plot, static_cast<int>((r.lat - 34.0) / 2.0 * 400)) << r.where;
        }
    }
}

TEST_F(Camera, AViewpointOverThePoleStaysANumber)
{
    const double lats[] = {90.0, -90.0};
    for (double lat : lats) {
        xyz_with_latlonel(&flt[0].x, &flt[0].y, &flt[0].z, lat, 0.0, 1000.0);
        camera_frame_update();
        EXPECT_NEAR(ren.view_lat, lat, 1e-3);
        EXPECT_TRUE(std::isfinite(ren.view_lon));
        EXPECT_GE(ren.ic_plot, 0);
        EXPECT_LE(ren.ic_plot, 450);
        EXPECT_GE(ren.jc_plot, 0);
        EXPECT_LE(ren.jc_plot, 400);
    }
    // Farther out than the asin of the plain formulas would reach.
    flt[0].x = 3.0f * con.planet_rad, flt[0].y = 0.0f, flt[0].z = 0.0f;
    camera_frame_update();
    EXPECT_TRUE(std::isfinite(ren.view_lat) && std::isfinite(ren.view_lon) && std::isfinite(ren.view_ele));
}

TEST_F(Camera, TowerLagsButTheCarriersIslandIsTakenAtOnce)
{
    vec_apt_struct apt{};
    apt.h = 100.0f;
    apt.twr_lat = 35.01f, apt.twr_lon = -116.5f, apt.twr_hgt = 30.0f;
    vec_apt.push_back(apt);
    float tx, ty, tz;
    xyz_with_latlonel(&tx, &ty, &tz, 35.01, -116.5, 130.0);
    outside(1014);

    // The tower is nearer than the carrier: a one-second lag toward it.
    ren.view_xyz[0] = ren.view_xyz[2] = 0.0f, ren.view_xyz[1] = 1000.0f;
    camera_frame_update();
    EXPECT_NEAR(ren.view_xyz[0], tx * clk.prd, 1e-2f);
    EXPECT_NEAR(ren.view_xyz[2], tz * clk.prd, 1e-2f);

    // The carrier 300 m away, heading east: the island point (28, 35, 11) at once.
    env.boat_x[0] = 300.0f, env.boat_y[0] = 100.0f, env.boat_z[0] = 0.0f;
    env.boat_psi[0] = 90.0f;
    camera_frame_update();
    EXPECT_NEAR(ren.view_xyz[0], 300.0f - 11.0f, 1e-3f);
    EXPECT_NEAR(ren.view_xyz[1], 135.0f, 1e-3f);
    EXPECT_NEAR(ren.view_xyz[2], 28.0f, 1e-3f);

    // The beacon stands in for a tower without a position, 20 m up.
    vec_apt[0].twr_lat = vec_apt[0].twr_lon = 0.0f;
    vec_apt[0].bcn_lat = 35.0f, vec_apt[0].bcn_lon = -116.49f;
    env.boat_x[0] = 9.0e6f;
    xyz_with_latlonel(&tx, &ty, &tz, 35.0, -116.49, 120.0);
    ren.view_xyz[0] = tx, ren.view_xyz[1] = ty, ren.view_xyz[2] = tz;
    camera_frame_update();
    EXPECT_NEAR(ren.view_xyz[0], tx, 1e-2f);
    EXPECT_NEAR(ren.view_xyz[1], ty, 1e-2f);
}

TEST_F(Camera, LookOffsetsOfTheInsideViews)
{
    const struct {
        int view;
        float psi, the;
    } rows[] = {{CMD_VIEW_FORWARD, 0, 0},    {CMD_VIEW_PANEL_LOWERED, 0, -4}, {CMD_VIEW_PANEL_LOWERED_MORE, 0, -8},
                {CMD_VIEW_LEFT_45, -45, 0},  {CMD_VIEW_RIGHT_45, 45, 0},      {CMD_VIEW_LEFT_90, -90, 0},
                {CMD_VIEW_RIGHT_90, 90, 0},  {CMD_VIEW_LEFT_135, -135, 0},    {CMD_VIEW_RIGHT_135, 135, 0},
                {CMD_VIEW_BACK, 180, 0},     {CMD_VIEW_LEFT_15, -15, 0},      {CMD_VIEW_RIGHT_75, 75, 0},
                {CMD_VIEW_AHEAD, 0, 0},      {CMD_VIEW_CHASE, 0, 0}};
    ren.off_lat_deg = 3.0f, ren.off_vrt_deg = -2.0f, ren.off_phi_deg = 1.0f;
    for (const auto &r : rows) {
        ren.view_type = r.view;
        camera_look_offsets();
        EXPECT_FLOAT_EQ(ren.cock_psi, 3.0f + r.psi) << r.view;
        EXPECT_FLOAT_EQ(ren.cock_the, -2.0f + r.the) << r.view;
        EXPECT_FLOAT_EQ(ren.cock_phi, 1.0f) << r.view;
    }
}

TEST_F(Camera, ZoomAndDistanceStayInTheirLimits)
{
    ren.zoom_act = 1.0f, ren.zoom_req = 1000.0f;
    camera_frame_update();
    EXPECT_FLOAT_EQ(ren.zoom_act, 1.0f + 4.0f * clk.prd);  // four times itself per second at most
    for (int k = 0; k < 2000; ++k) camera_frame_update();
    EXPECT_FLOAT_EQ(ren.zoom_act, 400.0f);
    ren.zoom_req = 0.1f;
    for (int k = 0; k < 2000; ++k) camera_frame_update();
    EXPECT_FLOAT_EQ(ren.zoom_act, 1.0f);
    ren.circ_dist = 1.0f;
    camera_frame_update();
    EXPECT_FLOAT_EQ(ren.circ_dist, 1.5f * std::sqrt(200.0f));
}

TEST_F(Camera, PeersForceTheirViews)
{
    static int asked;
    ren_services.handlemenu = [](int code) {
        asked = code;
        ren.view_type = code;
    };
    asked = 0;
    net.use_ip[6] = 1;
    ren.view_type = CMD_VIEW_CHASE;
    camera_frame_update();
    EXPECT_EQ(asked, 1024);
    asked = 0;
    camera_frame_update();
    EXPECT_EQ(asked, 0);  // already there
    net.use_ip[6] = 0, net.use_ip[7] = 1;
    camera_frame_update();
    EXPECT_EQ(asked, 1000);
}

}  // namespace

}  // namespace rendering_camera_test
