// Ordnance in the scene: a line from each firing beam weapon along its plane's nose, and a
// glowing camera-facing square for every projectile in flight.
#include <GL/gl.h>

#include <cmath>

#include "FLIGHT_MODEL.H"
#include "HL_GRAPH.H"
#include "HL_TEX_SLOTS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "RENDERING.H"

void draw_ordnance()
{
    // A hook, when installed, decides the plane count; otherwise the drawn-aircraft setting does.
    // The clamp below bounds the index into flt and pln either way.
    const int count = ren_services.planes_to_handle ? ren_services.planes_to_handle(set.draw_aircrafts, 0)
                                                    : set.draw_aircrafts;
    const int planes = intlim(count, 0, PLANE_SLOTS);

    // Depth is tested but not written, so the scene hides the beams while they hide nothing drawn
    // later.
    OGL_setstate(FOG_ON, 0, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_ON, DEPTH_WRITE_OFF);
    for (int p = 0; p < planes; ++p) {
        const flt_struct &f = flt[p];
        const float st = std::sin(f.the * con.degtorad), ct = std::cos(f.the * con.degtorad);
        const float sp = std::sin(f.psi * con.degtorad), cp = std::cos(f.psi * con.degtorad);
        for (int s = 0; s < 24; ++s) {
            const wpn_struct &w = pln[p].wpn[s];
            if ((w.type != 1 && w.type != 2) || !w.is_fired) continue;
            const float r = w.las_range;
            glBegin(GL_LINES);
            // The direction has unit length, so the beam is exactly r long: psi 0, the 0 runs
            // along -z, psi 90 along +x. Roll cannot change it.
            OGL_3dline(w.x, w.y, w.z, w.x + r * sp * ct, w.y + r * st, w.z - r * cp * ct);
            glEnd();
        }
    }

    // Looked up first so that with every slot at type 0 the state change and texture bind are
    // skipped.
    bool any = false;
    for (const vec_bro_struct &b : vec_bro)
        if (b.type != 0) any = true;
    if (!any) return;
    OGL_setstate(FOG_ON, 1, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_ON, DEPTH_WRITE_OFF);
    OGL_bind(TEX_LIGHT_SPOT.lo, 0);
    for (const vec_bro_struct &b : vec_bro) {
        if (b.type == 0) continue;
        glPushMatrix();
        glTranslatef(b.x, b.y, b.z);
        // Turning by the view's heading, then its pitch, keeps the square facing the camera; view
        // roll is not followed.
        glRotatef(-ren.final_psi, 0.0f, 1.0f, 0.0f);
        glRotatef(-ren.final_the, -1.0f, 0.0f, 0.0f);
        glBegin(GL_QUADS);
        // Three units a side, centred on the projectile, showing a quarter of the texture's width
        // and half its height.
        glTexCoord2f(0.0f, 0.0f), glVertex3f(-1.5f, -1.5f, 0.0f);
        glTexCoord2f(0.0f, 0.5f), glVertex3f(-1.5f, 1.5f, 0.0f);
        glTexCoord2f(0.25f, 0.5f), glVertex3f(1.5f, 1.5f, 0.0f);
        glTexCoord2f(0.25f, 0.0f), glVertex3f(1.5f, -1.5f, 0.0f);
        glEnd();
        glPopMatrix();
    }
}
