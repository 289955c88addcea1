// The star lists: four display lists of points on a sphere round the eye, made once a
// drawing context exists; the sky's pass calls them (SKY_OBJECTS).
#include <GL/gl.h>

#include <cmath>

#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "RENDERING.H"

unsigned star_lists[4];

void build_star_lists()
{
    if (!ogl_ready) return;
    for (unsigned &list : star_lists) {
        list = glGenLists(1);
        glNewList(list, GL_COMPILE);
        for (int k = 0; k < 8000; ++k) {
            float v[3];
            for (float &c : v) c = -STAR_RADIUS + 2.0f * STAR_RADIUS * kv_rand_unit();
            float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            if (len <= 1.0f) len = 1.0f;
            for (float &c : v) c *= STAR_RADIUS / len;
            glVertex3fv(v);
        }
        glEndList();
    }
}
