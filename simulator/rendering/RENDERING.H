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

// ---- What the rendering asks of the subsystems above it ----------------------------------
// The shell fills the table at start-up; a null entry does nothing (or gives the answer
// noted); a test installs its own recorders here.
struct rendering_services {
    // links: the plug-ins' drawing hook of a pass inside the scene; 0 suppresses the pass (null: 1).
    int (*plugin_draw_hook)(int phase);
};
extern rendering_services ren_services;
