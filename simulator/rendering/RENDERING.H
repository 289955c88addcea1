// The world rendering: the services the shell and the subsystems above it may call. It
// reads the records and lists and never advances the simulation; what it needs of a
// higher subsystem it asks through ren_services.
#pragma once

// ---- The world (RENDER_WORLD) -----------------------------------------------------------
// The simulator's 3-D scene, clouds and screen overlays.
void draw_scene_3d();
void clouds_update();
void draw_screen_overlays();

// The weapon slot the external views follow, -1 none.
extern int followed_weapon;

// ---- Fixed geometry the general initialisation fills (SEA_MODELS, STARS) -------------------
// Four display lists of 8,000 star points on a sphere of 1,555 m around the viewer.
extern unsigned star_lists[4];
// A sea model: points in metres from the boat's reference point (x right, y up from the
// water line, z toward the stern) and the height of the deck that aircraft land on.
enum { SEA_MODEL_POINTS = 400 };
struct sea_model {
    int count;
    float pt[SEA_MODEL_POINTS][3];
    float deck_y;
};
// 0 carrier, 1 frigate, 2 oil rig, 3 oil platform.
extern sea_model sea_models[4];
// The carrier's angled deck: degrees to the left of the ship's heading.
const float carrier_angled_deck_deg = 8.0f;

// ---- Ordnance (ORDNANCE) -------------------------------------------------------------------
// The beams of firing beam weapons (lines in the current colour) and every projectile as a
// 3 m camera-facing square of the light-spot texture; called with the world transform set.
void draw_ordnance();

// ---- Sky colours and road vehicles (stand-ins in standins.cpp) ---------------------------
void load_sky_colors(const char *name);
void build_car_meshes();

// ---- Effects the flight set-up resets at every start (stand-ins in standins.cpp) ----------
// With build and zero values (re)builds the rain and snow particle cube.
void sky_draw_precipitation(const float values[13], int build);
// With reset only clears the windshield's hail strikes.
void sky_draw_windshield(int kind, const float values[6], int reset);
// Empties the engines' exhaust and contrail rings.
void clear_engine_rings();
// Forest fires of the loaded region (0 none) and the local position of the first.
extern int fire_count;
extern float fire_x, fire_y, fire_z;

// ---- What the rendering asks of the subsystems above it ----------------------------------
// The shell fills the table at start-up; a null entry does nothing (or gives the answer
// noted); a test installs its own recorders here.
struct rendering_services {
    // links: the plug-ins' drawing hook of a pass inside the scene; 0 suppresses the pass (null: 1).
    int (*plugin_draw_hook)(int phase);
    // links: how many plane slots the simulator moves and draws of the count in use (null: count).
    int (*planes_to_handle)(int count, int at_load);
};
extern rendering_services ren_services;

// ---- Object drawing (OBJECTS; stand-in in standins.cpp) ----------------------------------
// Compiles level lod of model mod of vec_MOD into its day (night 0) or night (night 1)
// display list (kind 0), replays that list (kind 1) or draws the commands at once (kind 2).
void obj_draw_lod(int mod, int lod, int night, int kind);
// Whether command index of the level is drawn every frame, so kept after compiling.
int obj_cmd_stays_dynamic(int mod, int lod, int index);
// The drawing state after compiling object models: texturing, fog, lighting, alpha test,
// blending and depth off, colour white.
void obj_reset_state();
