// Pictures of the screen kept in textures: the copy, the quad that puts one back, and the
// paused flight's last frame, shown again while nothing changes.
#include "SCREEN_PICTURE.H"

#include <cstdint>

#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "RENDERING.H"

void screen_to_texture(GLuint *tex, int *w, int *h, const int box[4])
{
    OGL_flush_2d();
    if (!*tex || !glIsTexture(*tex)) {
        *tex = OGL_own_texture_name();
        *w = *h = 0;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, *tex);
    if (*w != box[2] || *h != box[3]) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, box[2], box[3], 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        *w = box[2], *h = box[3];
    }
    // Read back and handed over a strip at a time: the software renderer copies the window's
    // flipped rows into a texture by a drawing of its own, whose program it compiles at the
    // first copy (70-80 ms, the map's first frame); a strip kept small stays in the cache and
    // asks for no fresh memory.
    static std::uint32_t strip[64 * 1024];
    const int rows = intmax2(1, static_cast<int>(sizeof strip / sizeof strip[0]) / intmax2(1, box[2]));
    glReadBuffer(GL_BACK);
    for (int y = 0; y < box[3]; y += rows) {
        const int n = intmin2(rows, box[3] - y);
        glReadPixels(box[0], box[1] + y, box[2], n, GL_BGRA, GL_UNSIGNED_BYTE, strip);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, box[2], n, GL_BGRA, GL_UNSIGNED_BYTE, strip);
    }
    OGL_forget_bindings();  // unit 0 holds the picture now, not what the library bound
}

void pixel_quad(GLuint tex, int ox, int oy, int tw, int th, const int rect[4])
{
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    GLint env = GL_MODULATE;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    OGL_pixel_matrices_push(vp);
    // The 3-D scene leaves face culling on with clockwise fronts, which would drop this quad.
    const GLboolean cull = glIsEnabled(GL_CULL_FACE);
    if (cull) glDisable(GL_CULL_FACE);
    const float x0 = float(rect[0]), y0 = float(rect[1]), x1 = float(rect[0] + rect[2]), y1 = float(rect[1] + rect[3]);
    const float s0 = (x0 - float(ox)) / float(tw), s1 = (x1 - float(ox)) / float(tw);
    const float t0 = (y0 - float(oy)) / float(th), t1 = (y1 - float(oy)) / float(th);
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t0), glVertex2f(x0, y0);
    glTexCoord2f(s1, t0), glVertex2f(x1, y0);
    glTexCoord2f(s1, t1), glVertex2f(x1, y1);
    glTexCoord2f(s0, t1), glVertex2f(x0, y1);
    glEnd();
    OGL_pixel_matrices_pop();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, env);
    if (cull) glEnable(GL_CULL_FACE);
    OGL_forget_bindings();
}

// ---- The paused frame ----------------------------------------------------------------------

namespace {
struct paused_picture {
    GLuint tex = 0;
    int w = 0, h = 0;
    int box[4] = {};
    bool held = false;
};
paused_picture paused;
unsigned long paused_puts;

// The whole window's pixels: the viewport of the flat screen.
void window_box(int box[4])
{
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    for (int k = 0; k < 4; ++k) box[k] = vp[k];
}
}  // namespace

void paused_picture_take()
{
    window_box(paused.box);
    if (paused.box[2] <= 0 || paused.box[3] <= 0) return;
    screen_to_texture(&paused.tex, &paused.w, &paused.h, paused.box);
    paused.held = true;
}

bool paused_picture_put()
{
    int box[4];
    window_box(box);
    if (!paused.held || !glIsTexture(paused.tex)) return false;
    for (int k = 0; k < 4; ++k)
        if (box[k] != paused.box[k]) return false;
    OGL_setstate(FOG_OFF, 1, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    pixel_quad(paused.tex, paused.box[0], paused.box[1], paused.w, paused.h, paused.box);
    ++paused_puts;
    return true;
}

void paused_picture_drop() { paused.held = false; }

unsigned long paused_picture_puts() { return paused_puts; }
