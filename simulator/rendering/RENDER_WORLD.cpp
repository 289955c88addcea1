// Stand-in until the world rendering is built: with no world loaded the scene is an empty
// (cleared) screen, there are no clouds to step and no overlays to draw.
#include "RENDER_WORLD.H"

#include <GL/gl.h>

int followed_weapon = -1;

void draw_scene_3d()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void clouds_update() {}
void draw_screen_overlays() {}
