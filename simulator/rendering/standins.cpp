// Stand-ins for the rendering's services that have not landed yet, one block per module.
// Whoever lands a module deletes its block here: a service left without its real code
// then fails the link.
#include "RENDERING.H"

#include <GL/gl.h>

// ---- The world: with no world loaded the scene is an empty (cleared) screen, there are
// no clouds to step and no overlays to draw.
int followed_weapon = -1;

void draw_scene_3d()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void clouds_update() {}
void draw_screen_overlays() {}

// ---- Sky colours and road vehicles: nothing to sample or build yet.
void load_sky_colors(const char *) {}
void build_car_meshes() {}

// ---- Effects: no rain cube, windshield or engine rings to reset; no forest fires until a
// region places them (tests set them).
void sky_draw_precipitation(const float *, int) {}
void sky_draw_windshield(int, const float *, int) {}
void clear_engine_rings() {}
int fire_count;
float fire_x, fire_y, fire_z;
