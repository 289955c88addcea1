// Pictures of the settings windows: the weapon preview and the driver's strings. The
// preview leaves the GL state, the matrices and the view box as the 2-D frame had them.
#include <GL/gl.h>

#include "HL_DRPLANE.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "RENDERING.H"

const char *gl_info_string(int which)
{
    const GLenum names[3] = {GL_VENDOR, GL_RENDERER, GL_VERSION};
    if (which < 0 || which > 2) return "";
    const GLubyte *s = glGetString(names[which]);
    return s ? reinterpret_cast<const char *>(s) : "";
}

void weapon_preview_picture(int slot, float x1, float y1, float x2, float y2)
{
    if (slot < 0 || slot >= 24 || pln[0].wpn[slot].type == 0) return;
    OGL_flush_2d();
    float lo[3], hi[3];
    for (int k = 0; k < 3; ++k) lo[k] = ren.view_lo_xyz[k], hi[k] = ren.view_hi_xyz[k];
    glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT | GL_VIEWPORT_BIT |
                 GL_CURRENT_BIT | GL_TRANSFORM_BIT);
    OGL_viewport(3, -1.5f, -1.5f, 1.5f, 1.5f, x1 + wnd.win_x, y1 + wnd.win_y, x2 + wnd.win_x, y2 + wnd.win_y, 1.0f,
                 100.0f, 100.0f, 1.0f);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const float amb[4] = {0.3f, 0.3f, 0.3f, 1.0f}, dif[4] = {0.7f, 0.7f, 0.7f, 1.0f}, dir[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, amb);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, dif);
    glLightfv(GL_LIGHT0, GL_POSITION, dir);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    OGL_setstate(FOG_ON, 1, LIGHTING_ON, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    // The weapon's own frame at its record's place, its attach offset taken back out.
    const wpn_struct &w = pln[0].wpn[slot];
    const pln_struct &a = pln[0];
    glTranslatef(w.x, w.y, w.z);
    glRotatef(-w.psi, 0.0f, 1.0f, 0.0f);
    glRotatef(-w.the, -1.0f, 0.0f, 0.0f);
    glRotatef(-w.phi, 0.0f, 0.0f, 1.0f);
    glTranslatef(-(a.Xwpn_att[slot] - w.Xwpn_att), -(a.Ywpn_att[slot] - w.Ywpn_att), -(a.Zwpn_att[slot] - w.Zwpn_att));
    plot_weapon(0, slot, 0);

    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    OGL_forget_state();
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    for (int k = 0; k < 3; ++k) ren.view_lo_xyz[k] = lo[k], ren.view_hi_xyz[k] = hi[k];
}
