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
