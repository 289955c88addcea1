// Stand-ins for the rendering's services that have not landed yet, one block per module.
// Whoever lands a module deletes its block here: a service left without its real code
// then fails the link.
#include "RENDERING.H"

#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "HL_MAP_PLOT.H"
#include "IN_LINE.H"

// ---- Road vehicles: nothing to build yet.
void build_car_meshes() {}

// ---- Objects: a plain drawer of the command lists. Headers open their primitive, face
// vertices carry their texture coordinates, lights and lines their own colours,
// attributes set the state; smoke is not drawn. The night list draws the night texture
// where the model has one, and the day texture dimmed where it has none.
namespace {

GLenum obj_primitive(int cmd)
{
    switch (cmd) {
    case 1: return GL_POINTS;
    case 2: return GL_LINES;
    case 3: return GL_TRIANGLES;
    case 4: case 5: case 8: return GL_QUADS;
    case 9: return GL_POLYGON;
    case 10: return GL_QUAD_STRIP;
    case 11: return GL_TRIANGLE_STRIP;
    default: return GL_TRIANGLE_FAN;
    }
}

// A light's stored colour: the special kinds (9.7 traffic, 9.8 strobe, 9.9 pulsing red)
// and flashing (negative) lights get a plain colour of their kind.
void obj_light_colour(const float *c)
{
    if (c[0] > 9.85f) glColor3f(1.0f, 0.1f, 0.1f);
    else if (c[0] > 9.75f) glColor3f(1.0f, 1.0f, 1.0f);
    else if (c[0] > 9.65f) glColor3f(1.0f, 0.8f, 0.2f);
    else glColor3f(std::fabs(c[0]), std::fabs(c[1]), std::fabs(c[2]));
}

void obj_draw_commands(const vec_mod_struct &m, const vec_lod_struct &l, int night)
{
    const int tex = night && m.tex2 != 455 ? m.tex2 : m.tex1;
    const float shade = night && m.tex2 == 455 ? 0.3f : 1.0f;
    bool open = false, faces = false;
    auto close = [&] {
        if (open) glEnd();
        open = false;
    };
    for (const vec_cmd_struct &c : l.vec_CMD) {
        switch (c.cmd) {
        case 1: case 2: case 3: case 4: case 5: case 8: case 9: case 10: case 11: case 12:
            close();
            faces = c.cmd > 2;
            if (faces && tex != 455) {
                glEnable(GL_TEXTURE_2D);
                glBindTexture(GL_TEXTURE_2D, GLuint(tex));
            } else {
                glDisable(GL_TEXTURE_2D);
            }
            if (c.cmd == 1) glPointSize(3.0f);
            if (faces) glColor3f(shade, shade, shade);
            glBegin(obj_primitive(c.cmd));
            open = true;
            break;
        case 13: glNormal3f(c.dat[0], c.dat[1], c.dat[2]); break;
        case 14:
            obj_light_colour(&c.dat[3]);
            glVertex3f(c.dat[0], c.dat[1], c.dat[2]);
            break;
        case 15:
            glColor3f(c.dat[3] * shade, c.dat[4] * shade, c.dat[5] * shade);
            glVertex3f(c.dat[0], c.dat[1], c.dat[2]);
            break;
        case 16: case 17:
            glTexCoord2f(c.dat[3], c.dat[4]);
            glVertex3f(c.dat[0], c.dat[1], c.dat[2]);
            break;
        case 18: case 19: case 20: case 21: close(); break;
        case 22: glShadeModel(GL_FLAT); break;
        case 23: glShadeModel(GL_SMOOTH); break;
        case 24: case 25: case 26: case 27: {
            const GLenum which[4] = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION};
            const float v[4] = {c.dat[0], c.dat[1], c.dat[2], 1.0f};
            glMaterialfv(GL_FRONT_AND_BACK, which[c.cmd - 24], v);
            break;
        }
        case 28: glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, fltlim(c.dat[0] * 128.0f, 0.0f, 128.0f)); break;
        case 29: glDisable(GL_DEPTH_TEST), glDepthMask(GL_FALSE); break;
        case 30: glEnable(GL_DEPTH_TEST), glDepthMask(GL_TRUE); break;
        default: break;  // smoke, level markers, ignored attributes
        }
    }
    close();
    OGL_forget_state();  // texturing and the depth test were switched here
}

}  // namespace

void obj_draw_lod(int mod, int lod, int night, int kind)
{
    if (mod < 0 || mod >= static_cast<int>(vec_MOD.size())) return;
    vec_mod_struct &m = vec_MOD[mod];
    if (lod < 0 || lod >= static_cast<int>(m.vec_LOD.size())) return;
    vec_lod_struct &l = m.vec_LOD[lod];
    int &list = night ? l.dl_nit : l.dl_day;
    if (kind == 0) {
        if (list == 0) list = static_cast<int>(glGenLists(1));
        glNewList(GLuint(list), GL_COMPILE);
        obj_draw_commands(m, l, night);
        glEndList();
    } else if (kind == 1) {
        if (list != 0) glCallList(GLuint(list));
    } else {
        obj_draw_commands(m, l, night);
    }
}

int obj_cmd_stays_dynamic(int mod, int lod, int index)
{
    const std::vector<vec_cmd_struct> &c = vec_MOD[mod].vec_LOD[lod].vec_CMD;
    const int code = c[index].cmd;
    if (code == 1 || (code >= 5 && code <= 8) || code == 14 || code == 16 || code == 18 || code == 20) return 1;
    if (code == 13) return index > 0 && c[index - 1].cmd == 5;
    if (code == 17)
        for (int back = 2; back <= 5; ++back)
            if (index - back >= 0 && c[index - back].cmd == 5) return 1;
    return 0;
}

void obj_reset_state()
{
    for (int u = 3; u >= 0; --u) {
        glActiveTexture(GLenum(GL_TEXTURE0 + u));
        glDisable(GL_TEXTURE_2D);
    }
    glDisable(GL_FOG);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    OGL_forget_state();
}

// ---- Drawers of the scene not built yet: they draw nothing.
void reset_cars() {}
void draw_cars() {}
void draw_water_roads() {}
void landuse_draw_visible() {}

