// The planet as two display lists textured with the hemisphere pictures: in the region's
// local frame (the scene far above the ground) and as a unit sphere (the globe window).
#include "SCENERY.H"
#include "GLOBES.H"

#include <GL/gl.h>

#include <cmath>

#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"

unsigned globe_list_local, globe_list_unit;

namespace {

const float inv180 = 0.005555556f;

// The west picture spans longitude indices 0..180, the east one 180..360: the seam column
// belongs to both.
void st_of(int a, int b, bool east, float *st)
{
    st[0] = east ? a * inv180 - 1.0f : a * inv180;
    st[1] = b * inv180;
}

}  // namespace

std::vector<globe_strip> globe_strips(int unit)
{
    static float P[361][181][3], N[361][181][3];
    std::vector<globe_strip> out;
    if (!unit) {
        for (int a = 0; a <= 360; ++a)
            for (int b = 0; b <= 180; ++b)
                xyz_with_latlonel(&P[a][b][0], &P[a][b][1], &P[a][b][2], b - 90.0, a - 180.0, 0.0);
        for (int a = 0; a <= 360; ++a)
            for (int b = 0; b < 180; ++b) {
                const int a2 = a == 360 ? 1 : a + 1;
                const float e[3] = {P[a2][b][0] - P[a][b][0], P[a2][b][1] - P[a][b][1], P[a2][b][2] - P[a][b][2]};
                const float n[3] = {P[a][b + 1][0] - P[a][b][0], P[a][b + 1][1] - P[a][b][1],
                                    P[a][b + 1][2] - P[a][b][2]};
                find_normal_vects(e, n, N[a][b]);
            }
    }
    auto vertex = [unit](int a, int b, int band, bool east) {
        globe_vertex v{};
        st_of(a, b, east, v.st);
        if (unit) {
            const float sc = lookup_sin[b], cc = lookup_cos[b], sd = lookup_sin[a], cd = lookup_cos[a];
            v.p[0] = -cd * sc;
            v.p[1] = -cc;
            v.p[2] = sd * sc;
            // The unit sphere's normal is the vertex of the band's lower edge at this longitude.
            const float sb = lookup_sin[band], cb = lookup_cos[band];
            v.n[0] = -cd * sb;
            v.n[1] = -cb;
            v.n[2] = sd * sb;
        } else {
            for (int k = 0; k < 3; ++k) {
                v.p[k] = P[a][b][k];
                v.n[k] = N[a][band][k];
            }
        }
        return v;
    };
    for (int half = 0; half < 2; ++half)
        for (int b = 0; b < 180; ++b) {
            globe_strip s;
            s.tex = half == 0 ? TEX_PLANET_WEST : TEX_PLANET_EAST;
            const int a0 = half == 0 ? 0 : 180, a1 = half == 0 ? 180 : 360;
            for (int a = a0; a <= a1; ++a) {
                s.v.push_back(vertex(a, b, b, half == 1));
                s.v.push_back(vertex(a, b + 1, b, half == 1));
            }
            out.push_back(std::move(s));
        }
    return out;
}

namespace {

unsigned compile(int unit)
{
    const unsigned id = glGenLists(1);
    if (!id) return 0;
    const std::vector<globe_strip> strips = globe_strips(unit);
    glNewList(id, GL_COMPILE);
    int bound = -1;
    for (const globe_strip &s : strips) {
        if (s.tex != bound) {
            glBindTexture(GL_TEXTURE_2D, GLuint(s.tex));
            bound = s.tex;
        }
        glBegin(GL_QUAD_STRIP);
        for (std::size_t k = 0; k < s.v.size(); ++k) {
            if (k % 2 == 0) glNormal3fv(s.v[k].n);
            glTexCoord2fv(s.v[k].st);
            glVertex3fv(s.v[k].p);
        }
        glEnd();
    }
    glEndList();
    return id;
}

}  // namespace

namespace {

// Compiling changes no drawing state, so drawing may ask for a list in the middle of a frame.
void compile_local()
{
    // Only the newest local list is drawn: the last shift's goes.
    if (globe_list_local) glDeleteLists(globe_list_local, 1);
    globe_list_local = compile(0);
    globe_local_stale = false;
}

}  // namespace

void build_globe_lists()
{
    if (!ogl_ready) return;  // no drawing context to compile into
    OGL_setstate(FOG_ON, 1, LIGHTING_ON, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_ON);
    compile_local();
    // The unit sphere never changes.
    if (!globe_list_unit) globe_list_unit = compile(1);
}

unsigned globe_list_local_current()
{
    if (globe_local_stale || !globe_list_local) compile_local();
    return globe_list_local;
}

unsigned globe_list_unit_current()
{
    if (!globe_list_unit) globe_list_unit = compile(1);
    return globe_list_unit;
}
