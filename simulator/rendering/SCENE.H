// The scene pass's own view of its drawers: one table of the calls it makes, in the order
// it makes them, so that a test can put recorders in their place.
#pragma once

#include "HL_DEFLECT.H"
#include "HL_TYPES.H"

struct scene_calls {
    void (*sky_update_colors)();
    void (*camera_look_offsets)();
    void (*sky_setup_view)(float sky_radius, float heading_shift_rad, float pitch_shift_rad, float vis_terr,
                           float eye_height_agl);
    void (*draw_stars_sun_moon)(const float rgb[3], float x1, float y1, float x2, float y2);
    void (*draw_globe)();
    void (*reset_cars)();
    void (*draw_terrain)();
    void (*draw_water_roads)();
    void (*draw_airports)();
    void (*draw_weapon_craters)();
    void (*draw_taxilines)();
    void (*draw_cloud_layer)(int layer);
    void (*hold_cloud_picture)(int on);
    void (*draw_thermal_puffs)();
    void (*landuse_draw_visible)();
    void (*draw_ships)();
    void (*draw_cars)();
    void (*draw_fires)();
    void (*sky_draw_lightning)();
    void (*draw_other_planes)(int first, int last);
    void (*draw_puffs)();
    void (*draw_exhaust_trails)();
    void (*draw_airport_fences)();
    void (*draw_ordnance)();
    void (*sky_draw_precipitation)(const float values[13], int build);
    void (*draw_own_aircraft)();
    void (*sky_draw_windshield)(int kind, const float values[6], int reset);
};
// The calls the pass makes; scene_calls_default() gives the real ones.
extern scene_calls scene_call;
scene_calls scene_calls_default();

// The values the pass worked out on its last run (for its own later steps and the tests).
struct scene_pass_values {
    float d_base[2];  // the eye's height above each layer's base
    int space, sky_clear, ground_on, fires_on, lightning_on;
    int near_layer, far_layer, hide_far;
};
extern scene_pass_values scene_values;

// The airport sweep's position and best airport so far (tests read them).
struct airport_sweep_state {
    int position;
    float best_dist;
    int best_apt, best_lcl;
    bool started;
};
extern airport_sweep_state apt_sweep;

// The HUD rectangle of the current view, layout units.
void scene_hud_rect(float *x1, float *y1, float *x2, float *y2);
// Whether the own aircraft is drawn over the cockpit view.
bool scene_draws_own_aircraft();

// The aircraft drawing's calls that draw_other_planes makes, for the same reason.
struct aircraft_scene_calls {
    void (*plot_plane_3D)(int p, int detail);
    // A picture's own pose and shape of slot p's aircraft (a parked aircraft).
    void (*plot_plane_as)(int p, int detail, const flt_struct &pose, const acf_shape &shape);
    void (*plot_weapon)(int p, int slot, int in_world);
    void (*draw_plane_shadow)(int p, const flt_struct &pose, float y);
};
extern aircraft_scene_calls aircraft_call;
aircraft_scene_calls aircraft_calls_default();
