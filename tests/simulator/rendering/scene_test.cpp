// The scene pass: which drawers run, in which order, for the weather and the view; every
// drawer and plug-in hook is a recorder here.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "RENDERING.H"
#include "SCENE.H"
#include "draw_test.H"
#include "kestovar_plugin.h"
#include "runway_fixture.H"
#include "HL_CLOCK.H"
#include "shared_records.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rendering_scene_test {

namespace {

std::vector<std::string> calls;
bool cloud_picture_held;  // between the pass's hold and its end, layers share the clouds' picture
int hook_two_answer = 1;
int display_mode = 0;

void note(const std::string &s) { calls.push_back(s); }

scene_calls recorders()
{
    scene_calls c{};
    c.sky_update_colors = [] { note("sky"); };
    c.camera_look_offsets = [] { note("look"); };
    c.sky_setup_view = [](float, float, float, float, float) { note("view"); };
    c.draw_stars_sun_moon = [](const float *, float, float, float, float) { note("stars"); };
    c.draw_globe = [] { note("globe"); };
    c.reset_cars = [] { note("reset_cars"); };
    c.draw_terrain = [] { note("terrain"); };
    c.draw_water_roads = [] { note("roads"); };
    c.draw_airports = [] { note("airports"); };
    c.draw_weapon_craters = [] { note("craters"); };
    c.draw_taxilines = [] { note("taxilines"); };
    // A layer drawn outside a hold, or thermals inside one, show in the calls.
    c.draw_cloud_layer = [](int layer) { note("cloud" + std::to_string(layer) + (cloud_picture_held ? "" : " unheld")); };
    c.hold_cloud_picture = [](int on) {
        if ((on != 0) == cloud_picture_held) note(on ? "held twice" : "ended unheld");
        cloud_picture_held = on != 0;
    };
    c.draw_thermal_puffs = [] { note(cloud_picture_held ? "thermals held" : "thermals"); };
    c.landuse_draw_visible = [] { note("landuse"); };
    c.draw_ships = [] { note("ships"); };
    c.draw_cars = [] { note("cars"); };
    c.draw_fires = [] { note("fires"); };
    c.sky_draw_lightning = [] { note("lightning"); };
    c.draw_other_planes = [](int a, int b) { note("planes" + std::to_string(a) + ".." + std::to_string(b)); };
    c.draw_puffs = [] { note("puffs"); };
    c.draw_exhaust_trails = [] { note("trails"); };
    c.draw_airport_fences = [] { note("fences"); };
    c.draw_ordnance = [] { note("ordnance"); };
    c.sky_draw_precipitation = [](const float *, int) { note("precip"); };
    c.draw_own_aircraft = [] { note("own"); };
    c.sky_draw_windshield = [](int, const float *, int) { note("shield"); };
    return c;
}

class Scene : public draw_test::DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        NEED_GL();
        saved = scene_call;
        saved_services = ren_services;
        reset_world();
    }
    // A clear day, a chase view, the recorders in place.
    static void reset_world()
    {
        kvtest::clear_shared_records();
        con.nmtomtrs = 1852.0f;
        con.fttomtrs = 0.3048f;
        con.planet_rad = 6378145.0f;
        con.sl_T_cel = 15.0f;
        prg.planet = 0;
        prg.track_cpu = 0;
        prg.is_corvelle = 0;  // the customer's own cloud bands are another shape
        msc.loc_apt_wrl = -1;
        ren.view_type = CMD_VIEW_CHASE;
        ren.view_is_external = 1;
        ren.FOV = 70.0f;
        ren.zoom_act = 1.0f;
        atm.vis_rep = 20000.0f;
        atm.vis_frmult = 1.0f;
        set.draw_aircrafts = 1;
        calls.clear();
        cloud_picture_held = false;
        hook_two_answer = 1;
        display_mode = 0;
        scene_call = recorders();
        ren_services = rendering_services{};
        ren_services.plugin_draw_hook = [](int phase) {
            note("hook" + std::to_string(phase));
            return phase == KV_PHASE_GROUND_BEFORE ? hook_two_answer : 1;
        };
        ren_services.fm_display_mode = [] { return display_mode; };
    }
    void TearDown() override
    {
        scene_call = saved;
        ren_services = saved_services;
        DrawTest::TearDown();
    }
    // The eye h metres above flat ground at sea level.
    static void eye_at(float h)
    {
        ren.view_ele = h;
        ren.view_xyz[1] = h;
        flt[0].y_agl = h;
    }
    static void layer(int i, int type, float base, float tops)
    {
        atm.cld_type[i] = type;
        atm.base_h_MSL[i] = base;
        atm.tops_h_MSL[i] = tops;
    }
    scene_calls saved{};
    rendering_services saved_services{};
};

using Calls = std::vector<std::string>;

struct StageCase {
    const char *name;
    void (*setup)();
    Calls expected;
};

const Calls head = {"sky", "look", "view"};
Calls join(std::initializer_list<Calls> parts)
{
    Calls all;
    for (const Calls &p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST_F(Scene, StagesRunInTheirOrderForTheWeatherAndTheView)
{
    const Calls ground = {"hook2", "terrain", "airports", "craters", "hook3"};
    const Calls objects = {"hook8", "landuse", "ships", "cars", "hook9"};
    const Calls tail = {"precip", "shield"};
    const StageCase cases[] = {
        {"clear day", [] { eye_at(500.0f); },
         join({head, {"stars", "reset_cars"}, ground, objects,
               {"cloud0", "cloud1", "thermals", "planes0..0", "puffs", "fences", "ordnance"}, tail})},
        // 1,000 m over an overcast whose base is 200 m up: nothing on the ground, the rest drawn.
        {"overcast below the eye", [] { eye_at(1200.0f), layer(0, 4, 200.0f, 800.0f); },
         join({head, {"stars", "reset_cars", "hook2", "hook3", "hook8", "hook9", "cloud0", "thermals", "planes0..0",
                      "puffs", "ordnance"},
               tail})},
        {"inside overcast", [] { eye_at(1500.0f), layer(0, 4, 1000.0f, 2000.0f); },
         join({head, {"reset_cars", "hook2", "hook3", "hook8", "hook9", "cloud0", "thermals", "planes0..0", "puffs",
                      "ordnance"},
               tail})},
        // Both layers above, the nearer overcast: the farther is hidden.
        {"two layers above", [] { eye_at(300.0f), layer(0, 4, 1000.0f, 1500.0f), layer(1, 2, 3000.0f, 4000.0f); },
         join({head, {"reset_cars"}, ground, {"cloud0"}, objects,
               {"thermals", "planes0..0", "puffs", "fences", "ordnance"}, tail})},
        {"hook 2 answers 0", [] { eye_at(500.0f), hook_two_answer = 0; },
         join({head, {"stars", "reset_cars", "hook2", "hook3"}, objects,
               {"cloud0", "cloud1", "thermals", "planes0..0", "puffs", "fences", "ordnance"}, tail})},
        {"space", [] { eye_at(100000.0f); },
         join({head, {"stars", "globe", "planes0..0", "puffs", "ordnance"}, tail})},
        {"inside view", [] { eye_at(500.0f), ren.view_type = CMD_VIEW_FORWARD, ren.view_is_external = 0; },
         join({head, {"stars", "reset_cars"}, ground, objects,
               {"cloud0", "cloud1", "thermals", "planes1..0", "puffs", "fences", "ordnance"}, tail})},
        {"inside view, own aircraft shown",
         [] {
             eye_at(500.0f), ren.view_type = CMD_VIEW_FORWARD, ren.view_is_external = 0;
             pln[0].draw_geo_frnt_views = 1;
         },
         join({head, {"stars", "reset_cars"}, ground, objects,
               {"cloud0", "cloud1", "thermals", "planes1..0", "puffs", "fences", "ordnance", "precip", "own",
                "shield"}})},
        {"flight-model display 5", [] { eye_at(500.0f), display_mode = 5; },
         join({head, {"stars", "reset_cars"}, ground, objects,
               {"cloud0", "cloud1", "thermals", "planes0..0", "puffs", "trails", "fences", "ordnance"}, tail})},
        {"flight-model display 4", [] { eye_at(500.0f), display_mode = 4; },
         join({head, {"stars", "reset_cars"}, ground, objects,
               {"cloud0", "cloud1", "thermals", "planes0..0", "puffs", "fences", "ordnance"}, tail})},
    };
    for (const StageCase &c : cases) {
        SCOPED_TRACE(c.name);
        reset_world();
        c.setup();
        draw_scene_3d();
        EXPECT_EQ(calls, c.expected);
    }
}

TEST_F(Scene, InsideOvercastBothVisibilitiesCloseToATenthOfAMile)
{
    eye_at(1500.0f);
    layer(0, 4, 1000.0f, 2000.0f);
    draw_scene_3d();
    EXPECT_FLOAT_EQ(atm.vis_flight, 185.2f);
    EXPECT_FLOAT_EQ(atm.vis_terr, 185.2f);
    EXPECT_EQ(scene_values.sky_clear, 0);
    EXPECT_EQ(scene_values.ground_on, 0);
}

// Found once a frame, before the flight model, whether a pass draws the ground or not.
TEST_F(Scene, WhatLiesUnderTheAircraftIsResetEvenWithoutGround)
{
    eye_at(1500.0f);
    layer(0, 4, 1000.0f, 2000.0f);
    env.surf_tex = 3, env.rwy_wrl_over = 2, env.roughness = 0.5f, env.over_carr = env.over_frig = env.over_obs = 1;
    apt_lcl_max = -1;
    scene_frame_update();
    EXPECT_EQ(env.surf_tex, SURFACE_TERRAIN);
    EXPECT_EQ(env.rwy_wrl_over, -999);
    EXPECT_EQ(env.roughness, 0.0f);
    EXPECT_EQ(env.over_carr + env.over_frig + env.over_obs, 0);
}

// The cloud bands: 100 ft thick for a base 75 m above the airport, 400 ft from 250 m.
TEST_F(Scene, CloudBaseBandGrowsWithTheBaseAboveTheAirport)
{
    vec_apt.assign(1, vec_apt_struct{});
    vec_apt[0].h = 100.0f;
    msc.loc_apt_wrl = 0;
    eye_at(5000.0f);
    const struct {
        float base, thick;
    } rows[] = {{175.0f, 30.48f}, {100.0f, 30.48f}, {350.0f, 121.92f}, {2000.0f, 121.92f}};
    for (const auto &r : rows) {
        layer(0, 2, r.base, r.base + 1000.0f);
        draw_scene_3d();
        EXPECT_NEAR(sky_bands.base_hi[0] - sky_bands.base_lo[0], r.thick, 1e-3f) << r.base;
    }
    vec_apt.clear();
}

// The sweep visits ten entries a frame, all of them on the first two frames, and starts
// again from the top once complete (so no sweep leaves out the first entries); an airport
// without runways is never chosen, and a runway whose geometry is not built yet is found by
// its reference point.
TEST_F(Scene, AirportSweepPicksTheNearestAirportWithARunway)
{
    scene_reset();
    vec_rwy_geo.clear();
    vec_apt.assign(25, vec_apt_struct{});
    for (int k = 0; k < 25; ++k) {
        apt_lcl_to_wrl[k] = k;
        std::snprintf(vec_apt[k].id, sizeof vec_apt[k].id, "A%02d", k);
        if (k == 0) continue;  // nearest of all, but no runway
        vec_rwy_struct r = test_runway("09", 34.0f + 0.01f * k, -117.0f, 90.0f, 1000.0f);
        r.geo_ind = k == 7 ? 3 : -1;  // geometry index beyond the (empty) geometry list
        vec_apt[k].rwy.push_back(r);
    }
    apt_lcl_max = 24;
    flt[0].lat = 34.071;
    flt[0].lon = -117.0;
    atm.set_wind_dir_true[0] = 250.0f;
    const struct {
        long cntr;
        int position, chosen;
    } frames[] = {{0, -10, 7}, {1, -10, 7}, {2, 0, 7}, {3, 10, 7}, {4, -10, 7}};
    msc.loc_apt_wrl = -1;
    for (const auto &f : frames) {
        clk.cntr = f.cntr;
        scene_frame_update();
        EXPECT_EQ(apt_sweep.position, f.position) << f.cntr;
        EXPECT_EQ(msc.loc_apt_wrl, f.chosen) << f.cntr;
    }
    EXPECT_STREQ(msc.apt_id_str, "A07");
    EXPECT_EQ(apt_lcl_current, 7);
    EXPECT_EQ(msc.ai_directn_use, -1);  // wind from 250 against runway 09
    EXPECT_EQ(apt_lcl_visible[7], 1);   // the current airport counts as visible

    // An empty list: nothing visited, the current airport kept.
    apt_lcl_max = -1;
    clk.cntr = 10;
    scene_frame_update();
    EXPECT_EQ(msc.loc_apt_wrl, 7);
    vec_apt.clear();
}

}  // namespace

}  // namespace rendering_scene_test
