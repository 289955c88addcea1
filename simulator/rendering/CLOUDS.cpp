// The puff clouds: a 9 x 9 grid of cells, tiled without end over the world, each a list
// of camera-facing sprites placed once from a noise field. The sun lights the cells a
// hundredth at a time over 100 frames through a light map seen from the sun, and the
// layer (or a cirrus sheet) can cast a shadow texture on the terrain.
//
// A rebuild (up to 48,600 candidate puffs) runs on the worker pool into a grid of its own,
// swapped in whole when done; the old grid is drawn meanwhile. The shadow is drawn into a
// framebuffer object, so a small or covered window cannot spoil it. A layer's sprites are drawn
// far to near, each cut to what shows past the nearer ones (CLOUD_COVER), into a smaller picture.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "GL_FRAMEBUFFER.H"
#include "HL_BITMAP.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_TEX_SLOTS.H"
#include "HL_THREAD.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "PLAT.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "WEATHER.H"

clouds_decision clouds_last;
void *(*clouds_gl_proc)(const char *name) = PLAT_gl_proc_address;

namespace {

constexpr float D2R = 3.14159265f / 180.0f;
constexpr int MAP = 512;
constexpr float RELIGHT_DEG = 0.9f;  // the sun moving more than this relights the clouds

struct fbo_procs : gl_framebuffer_procs {
    unsigned fbo = 0;
    int state = 0;  // 0 not tried, 1 ready, -1 none
};

struct build_job {
    cloud_grid_t *grid;  // handed to the main thread when done; left alone if the program ends first
    float num_rat, rad_rat, amb[3], dif[3];
    float azi, dec;  // the sun's place at the start
    bool type2;
};

struct kept_state {
    bool first = true;
    float num_rat = -1.0f, rad_rat = -1.0f;
    int final_tex = 0;
    float dif[3] = {}, amb[3] = {};
    float azi = 0.0f, dec = 0.0f;
    float strength = 0.0f;
    bool cirrus = false, t2 = false, t3 = false, shadows = false;
    bool textures = false;
};

std::unique_ptr<cloud_grid_t> grid;
kept_state kept;
float light_map[MAP][MAP];
// How far along the light the puff that last shaded each point of the map lies.
float light_depth[MAP][MAP];
// Past a puff's shade, the distance over which the sky's light fills it in again by 1/e.
constexpr float LIGHT_FILLS_IN_M = 2000.0f;
int relight_frame = -1;
float shadow_strength;
fbo_procs fb;
build_job job;
// One layer's sprites as walked, then far to near, and what of them shows past the nearer ones,
// kept between frames so that drawing allocates nothing once grown.
std::vector<cloud_vertex> sprites, far_first, cut_sprites;
// The most the cut may leave out of a pixel's alpha, four steps of the 8-bit picture: the
// bounds it works from are wide, and what it leaves out comes to less than a step.
constexpr float COVER_BUDGET = 4.0f / 255.0f;
int job_id = -1;
bool rebuild_again;

float dx_() { return ren.cld_buc_s_dx; }
float dz_() { return ren.cld_buc_s_dz; }

float noise3(int i, int j, int k)
{
    const long long v = std::llabs(256LL * j + i) + 3523LL * k;
    return 2.0f * randrat[static_cast<int>(v % 10000)] - 1.0f;
}
float lerp(float a, float b, float t) { return (1.0f - t) * a + t * b; }
float rr(long long k) { return randrat[static_cast<int>(((k % 10000) + 10000) % 10000)]; }
float mean3(const float *c) { return (c[0] + c[1] + c[2]) * 0.33f; }

void sort_light_order(cloud_grid_t &g, float azi, float dec);

int build_worker(int)
{
    clouds_build_into(*job.grid, job.num_rat, job.rad_rat, job.type2);
    // Sorted here for the sun of the start, so the frame that takes the grid need not.
    sort_light_order(*job.grid, job.azi, job.dec);
    for (auto &row : job.grid->cell)
        for (cloud_cell &c : row)
            for (cloud_puff &p : c.puff) p.r = job.amb[0] + job.dif[0], p.g = job.amb[1] + job.dif[1], p.b = job.amb[2] + job.dif[2];
    return 1;
}

void start_build(bool type2)
{
    if (job_id >= 0) {
        rebuild_again = true;
        return;
    }
    job.grid = new cloud_grid_t;
    job.num_rat = fltlim(ren.sel_cld_num_rat, 0.0f, 1.0f);
    job.rad_rat = fltlim(ren.sel_cld_rad_rat, 0.0f, 1.0f);
    for (int c = 0; c < 3; ++c) job.amb[c] = ren.rgb_cloud_amb[c], job.dif[c] = ren.rgb_cloud_dif[c];
    job.type2 = type2;
    job.azi = ren.lgt_azi, job.dec = ren.lgt_dec;
    ren.max_puf_num = static_cast<int>(600.0f * job.num_rat);
    ren.act_puf_rad = 800.0f * job.rad_rat;
    ren.max_cld_num = 0;
    ren.act_cld_rad = 0.0f;
    ren.cld_buc00_centerxyz[0] = ren.cld_buc00_centerxyz[1] = ren.cld_buc00_centerxyz[2] = 0.0f;
    job_id = THREAD_RunAsync(build_worker, 0, 0);
    clouds_last.building = 1;
}

// Takes a finished build: the new grid replaces the old one whole.
bool take_build(float wait_s)
{
    if (job_id < 0 || !THREAD_IsDone(job_id, wait_s)) return false;
    THREAD_Cleanup(job_id);
    job_id = -1;
    grid.reset(job.grid);
    job.grid = nullptr;
    clouds_last.building = 0;
    return true;
}

// A GL entry point by its first name, else its second.
void *gl_find(const char *first, const char *second) { return gl_proc_either(clouds_gl_proc, first, second); }

// ---- The puff layer's smaller picture -----------------------------------------------------------
// Nearly all of a cloud frame is blending overlapping sprites, so the layer is drawn into a
// picture of a fraction of the view's size and put back with one quad. The scene's depth is
// copied down into it first, so hills and buildings still hide the clouds behind them.

using gen_rb_fn = void (*)(int, unsigned *);
using bind_rb_fn = void (*)(unsigned, unsigned);
using rb_storage_fn = void (*)(unsigned, unsigned, int, int);
using fb_rb_fn = void (*)(unsigned, unsigned, unsigned, unsigned);
using blit_fn = void (*)(int, int, int, int, int, int, int, int, unsigned, unsigned);
using blend_sep_fn = void (*)(unsigned, unsigned, unsigned, unsigned);
constexpr unsigned RENDERBUFFER = 0x8D41, DEPTH_ATTACHMENT = 0x8D00, STENCIL_ATTACHMENT = 0x8D20,
                   READ_FRAMEBUFFER = 0x8CA8, DRAW_FRAMEBUFFER = 0x8CA9, READ_FRAMEBUFFER_BINDING = 0x8CAA,
                   DEPTH24_STENCIL8 = 0x88F0, DEPTH_COMPONENT16 = 0x81A5, DEPTH_COMPONENT24 = 0x81A6,
                   DEPTH_COMPONENT32 = 0x81A7;
constexpr int PICTURE_SLOT = TEX_PUFF_PICTURE;

struct picture_target : gl_framebuffer_procs {
    gen_rb_fn gen_rb = nullptr;
    bind_rb_fn bind_rb = nullptr;
    rb_storage_fn storage = nullptr;
    fb_rb_fn attach_rb = nullptr;
    blit_fn blit = nullptr;
    blend_sep_fn blend_sep = nullptr;
    unsigned fbo = 0, depth = 0;
    unsigned depth_format = 0;
    int w = 0, h = 0;          // the part of the picture in use
    int box[4] = {};           // of it, the picture pixels x0, y0, x1, y1 the layer can reach
    int cap_w = 0, cap_h = 0;  // its size as made (grown, never shrunk: views of two sizes in a frame)
    int state = 0;        // 0 not tried, 1 ready, -1 none
    bool checked = false;  // the first depth copy went through without a GL error
    // What the scene had, put back at the end.
    GLint viewport[4] = {};
    GLint draw_fbo = 0, read_fbo = 0;
    GLfloat clear[4] = {};
    bool scissor = false;
};
picture_target pic;

void picture_gone(const char *why)
{
    pic.state = -1;
    std::fprintf(stderr, "The puff clouds are drawn at full size: %s.\n", why);
}

bool picture_procs()
{
    if (pic.state == 0) {
        const bool framebuffers = pic.find(clouds_gl_proc);
        pic.gen_rb = reinterpret_cast<gen_rb_fn>(gl_find("glGenRenderbuffers", "glGenRenderbuffersEXT"));
        pic.bind_rb = reinterpret_cast<bind_rb_fn>(gl_find("glBindRenderbuffer", "glBindRenderbufferEXT"));
        pic.storage = reinterpret_cast<rb_storage_fn>(gl_find("glRenderbufferStorage", "glRenderbufferStorageEXT"));
        pic.attach_rb =
            reinterpret_cast<fb_rb_fn>(gl_find("glFramebufferRenderbuffer", "glFramebufferRenderbufferEXT"));
        pic.blit = reinterpret_cast<blit_fn>(gl_find("glBlitFramebuffer", "glBlitFramebufferEXT"));
        pic.blend_sep = reinterpret_cast<blend_sep_fn>(gl_find("glBlendFuncSeparate", "glBlendFuncSeparateEXT"));
        if (!(framebuffers && pic.gen_rb && pic.bind_rb && pic.storage &&
              pic.attach_rb && pic.blit && pic.blend_sep)) {
            picture_gone("no framebuffer objects with depth copies");
            return false;
        }
        pic.gen(1, &pic.fbo);
        pic.gen_rb(1, &pic.depth);
        if (pic.fbo == 0 || pic.depth == 0) {
            picture_gone("no framebuffer object made");
            return false;
        }
        pic.state = 1;
    }
    return pic.state == 1;
}

// The picture's colour and depth for a w by h picture; the depth of the same kind as the
// scene's, as a depth copy needs.
bool picture_sized(int w, int h)
{
    pic.w = w, pic.h = h;
    if (w <= pic.cap_w && h <= pic.cap_h) return true;
    w = intmax2(w, pic.cap_w), h = intmax2(h, pic.cap_h);
    GLint zbits = 0, sbits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &zbits);
    glGetIntegerv(GL_STENCIL_BITS, &sbits);
    pic.depth_format = sbits > 0 ? DEPTH24_STENCIL8
                       : zbits >= 32 ? DEPTH_COMPONENT32
                       : zbits >= 24 ? DEPTH_COMPONENT24
                                     : DEPTH_COMPONENT16;
    OGL_bind(PICTURE_SLOT, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    ren.vram[PICTURE_SLOT] = w * h * 4;
    pic.bind_rb(RENDERBUFFER, pic.depth);
    pic.storage(RENDERBUFFER, pic.depth_format, w, h);
    pic.bind_rb(RENDERBUFFER, 0);
    pic.bind(FRAMEBUFFER, pic.fbo);
    pic.attach_tex(FRAMEBUFFER, COLOR_ATTACHMENT0, GL_TEXTURE_2D, PICTURE_SLOT, 0);
    pic.attach_rb(FRAMEBUFFER, DEPTH_ATTACHMENT, RENDERBUFFER, pic.depth);
    pic.attach_rb(FRAMEBUFFER, STENCIL_ATTACHMENT, RENDERBUFFER, pic.depth_format == DEPTH24_STENCIL8 ? pic.depth : 0);
    const bool complete = pic.status(FRAMEBUFFER) == FRAMEBUFFER_COMPLETE;
    pic.bind(DRAW_FRAMEBUFFER, static_cast<unsigned>(pic.draw_fbo));
    pic.bind(READ_FRAMEBUFFER, static_cast<unsigned>(pic.read_fbo));
    if (!complete) {
        picture_gone("the framebuffer object is incomplete");
        return false;
    }
    pic.cap_w = w, pic.cap_h = h;
    return true;
}

// The part of the view w by h (window pixels from its corner) that quads of the vertices
// can cover: x0, y0, x1, y1, empty when none is in front of the eye. A quad reaching behind
// the eye is cut at a plane just in front of it, so the box holds the part that shows.
void quads_box(const float *xyz, std::size_t stride, int count, int w, int h, float box[4])
{
    GLfloat m[16];
    OGL_clip_matrix(m);
    constexpr float NEAR_W = 1e-3f;
    float lo[2] = {1.0f, 1.0f}, hi[2] = {-1.0f, -1.0f};
    auto take = [&](const float q[4]) {
        for (int a = 0; a < 2; ++a) {
            const float v = q[a] / q[3];
            lo[a] = std::fmin(lo[a], v), hi[a] = std::fmax(hi[a], v);
        }
    };
    const char *base = reinterpret_cast<const char *>(xyz);
    for (int k = 0; k + 3 < count; k += 4) {
        float q[4][4];
        for (int i = 0; i < 4; ++i) {
            const float *p = reinterpret_cast<const float *>(base + static_cast<std::size_t>(k + i) * stride);
            for (int r = 0; r < 4; ++r) q[i][r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
        }
        for (int i = 0; i < 4; ++i) {
            const float *a = q[i], *b = q[(i + 1) % 4];
            if (a[3] >= NEAR_W) take(a);
            if ((a[3] >= NEAR_W) != (b[3] >= NEAR_W)) {
                const float t = (NEAR_W - a[3]) / (b[3] - a[3]);
                float c[4];
                for (int r = 0; r < 4; ++r) c[r] = a[r] + t * (b[r] - a[r]);
                c[3] = NEAR_W;
                take(c);
            }
        }
    }
    for (int a = 0; a < 2; ++a) {
        const float n = a == 0 ? static_cast<float>(w) : static_cast<float>(h);
        box[a] = (fltlim(lo[a], -1.0f, 1.0f) + 1.0f) * 0.5f * n;
        box[a + 2] = (fltlim(hi[a], -1.0f, 1.0f) + 1.0f) * 0.5f * n;
    }
}

}  // namespace

// A fifth: the puffs are soft, and side by side a picture a fifth of the view's size looks as
// the full one (a sixth starts to soften the clouds' edge over the horizon).
int clouds_picture_scale = 5;
bool clouds_cut_hidden = true;

bool clouds_picture_begin() { return clouds_picture_begin(nullptr, 0, 0); }

namespace {

// The picture pixels x0, y0, x1, y1 that quads of the vertices can reach (the whole picture
// without them), a picture pixel more each side for the filter.
void picture_box(const float *xyz, std::size_t stride, int count, int b[4])
{
    const int k = clouds_picture_scale;
    b[0] = 0, b[1] = 0, b[2] = pic.w, b[3] = pic.h;
    if (!xyz || count < 4) return;
    float wb[4];
    quads_box(xyz, stride, count, pic.viewport[2], pic.viewport[3], wb);
    const int n[2] = {pic.w, pic.h};
    for (int a = 0; a < 2; ++a) {
        b[a] = intlim(static_cast<int>(std::floor(wb[a] / static_cast<float>(k))) - 1, 0, n[a]);
        b[a + 2] = intlim(static_cast<int>(std::ceil(wb[a + 2] / static_cast<float>(k))) + 1, b[a], n[a]);
    }
}

// The scene's depth under the box copied down into the picture; the picture left bound.
void copy_depth(const int b[4])
{
    const GLint *v = pic.viewport;
    pic.bind(READ_FRAMEBUFFER, static_cast<unsigned>(pic.draw_fbo));
    pic.bind(DRAW_FRAMEBUFFER, pic.fbo);
    // The box's window pixels as the whole picture's copy would map them.
    auto wx = [&](int p) { return v[0] + static_cast<int>(static_cast<long>(p) * v[2] / pic.w); };
    auto wy = [&](int p) { return v[1] + static_cast<int>(static_cast<long>(p) * v[3] / pic.h); };
    if (b[2] > b[0] && b[3] > b[1])
        pic.blit(wx(b[0]), wy(b[1]), wx(b[2]), wy(b[3]), b[0], b[1], b[2], b[3], GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    pic.bind(FRAMEBUFFER, pic.fbo);
}

// Layers drawn while the picture is held go into one picture, laid back once.
struct picture_hold_state {
    bool on = false;    // held: the picture stays open after a layer
    bool open = false;  // a layer opened it and it is not laid back yet
};
picture_hold_state hold;

// One more layer into the open picture: the depth under the part it reaches beyond the box
// so far is copied down too, and the box laid back grows to hold both.
void picture_grow(const float *xyz, std::size_t stride, int count)
{
    int nb[4];
    picture_box(xyz, stride, count, nb);
    if (!(nb[2] > nb[0] && nb[3] > nb[1])) return;
    int *b = pic.box;
    if (b[2] > b[0] && b[3] > b[1] && nb[0] >= b[0] && nb[1] >= b[1] && nb[2] <= b[2] && nb[3] <= b[3]) return;
    if (b[2] > b[0] && b[3] > b[1])
        for (int a = 0; a < 2; ++a) b[a] = intmin2(b[a], nb[a]), b[a + 2] = intmax2(b[a + 2], nb[a + 2]);
    else
        for (int a = 0; a < 4; ++a) b[a] = nb[a];
    copy_depth(b);  // again over the old part too: the layers write no depth, so it is as it was
}

}  // namespace

bool clouds_picture_begin(const float *xyz, std::size_t stride, int count)
{
    const int k = clouds_picture_scale;
    if (k < 2 || !ogl_ready || !picture_procs()) return false;
    glGetIntegerv(GL_VIEWPORT, pic.viewport);
    glGetIntegerv(FRAMEBUFFER_BINDING, &pic.draw_fbo);
    glGetIntegerv(READ_FRAMEBUFFER_BINDING, &pic.read_fbo);
    const GLint *v = pic.viewport;
    if (v[2] <= 0 || v[3] <= 0) return false;
    if (!picture_sized((v[2] + k - 1) / k, (v[3] + k - 1) / k)) return false;
    // Only the part the layer reaches is copied down and laid back: a layer over the horizon
    // leaves the ground below it alone.
    picture_box(xyz, stride, count, pic.box);
    OGL_flush_2d();
    pic.scissor = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    if (pic.scissor) glDisable(GL_SCISSOR_TEST);  // a scissor box would cut the copy and the clear
    glGetFloatv(GL_COLOR_CLEAR_VALUE, pic.clear);
    if (!pic.checked)
        while (glGetError() != GL_NO_ERROR) {
        }
    copy_depth(pic.box);
    if (!pic.checked) {
        // Some depth kinds cannot be copied into ours: then the layer is drawn as it is.
        if (glGetError() != GL_NO_ERROR) {
            pic.bind(FRAMEBUFFER, static_cast<unsigned>(pic.draw_fbo));
            pic.bind(READ_FRAMEBUFFER, static_cast<unsigned>(pic.read_fbo));
            if (pic.scissor) glEnable(GL_SCISSOR_TEST);
            picture_gone("the scene's depth cannot be copied");
            return false;
        }
        pic.checked = true;
    }
    glViewport(0, 0, pic.w, pic.h);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);  // all of it: the filter reaches a pixel past the part in use
    // Colour blended as on the screen, alpha gathered as cover: the picture holds the layer's
    // colour already weighted by its cover, and goes back with (1, 1 - alpha).
    pic.blend_sep(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    return true;
}

void clouds_picture_hold(bool on)
{
    if (on) {
        hold.on = true;
        return;
    }
    clouds_picture_lay_back();
    hold.on = false;
}

void clouds_picture_lay_back()
{
    if (!hold.open) return;
    hold.open = false;
    clouds_picture_finish();
}

void clouds_picture_finish()
{
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    pic.bind(FRAMEBUFFER, static_cast<unsigned>(pic.draw_fbo));
    pic.bind(READ_FRAMEBUFFER, static_cast<unsigned>(pic.read_fbo));
    glViewport(pic.viewport[0], pic.viewport[1], pic.viewport[2], pic.viewport[3]);
    glClearColor(pic.clear[0], pic.clear[1], pic.clear[2], pic.clear[3]);
    if (pic.scissor) glEnable(GL_SCISSOR_TEST);
    OGL_setstate(FOG_OFF, 1, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    OGL_bind(PICTURE_SLOT, 0);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const bool cull = glIsEnabled(GL_CULL_FACE) == GL_TRUE;
    if (cull) glDisable(GL_CULL_FACE);  // whichever way the scene winds its faces
    const int *b = pic.box;
    ++clouds_last.pictures;
    clouds_last.laid_back_pixels += static_cast<long>(b[2] - b[0]) * (b[3] - b[1]) * clouds_picture_scale * clouds_picture_scale;
    const float s0 = static_cast<float>(b[0]) / static_cast<float>(pic.cap_w);
    const float s1 = static_cast<float>(b[2]) / static_cast<float>(pic.cap_w);
    const float t0 = static_cast<float>(b[1]) / static_cast<float>(pic.cap_h);
    const float t1 = static_cast<float>(b[3]) / static_cast<float>(pic.cap_h);
    const float x0 = -1.0f + 2.0f * static_cast<float>(b[0]) / static_cast<float>(pic.w);
    const float x1 = -1.0f + 2.0f * static_cast<float>(b[2]) / static_cast<float>(pic.w);
    const float y0 = -1.0f + 2.0f * static_cast<float>(b[1]) / static_cast<float>(pic.h);
    const float y1 = -1.0f + 2.0f * static_cast<float>(b[3]) / static_cast<float>(pic.h);
    const float quad[4][4] = {{x0, y0, s0, t0}, {x1, y0, s1, t0}, {x1, y1, s1, t1}, {x0, y1, s0, t1}};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), &quad[0][0]);
    glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), &quad[0][2]);
    // Under the scene box's pieces the background's solid parts are left out: it covers them
    // whole, and the picture's pixels there reach no pixel that shows.
    const int pieces = pic.scissor && scene_scissor_covered ? scene_box_pieces : 0;
    if (pieces > 0) {
        const GLint *v = pic.viewport;
        // The part laid back in the window, a pixel wider each way for the rounding.
        const int w0 = v[0] + b[0] * v[2] / pic.w - 1, w1 = v[0] + b[2] * v[2] / pic.w + 1;
        const int h0 = v[1] + b[1] * v[3] / pic.h - 1, h1 = v[1] + b[3] * v[3] / pic.h + 1;
        for (int k = 0; k < pieces; ++k) {
            const int *p = scene_box_piece[k];
            if (p[0] >= w1 || p[0] + p[2] <= w0 || p[1] >= h1 || p[1] + p[3] <= h0) continue;
            scene_box_piece_scissor(k);
            glDrawArrays(GL_QUADS, 0, 4);
        }
        scene_box_scissor();
    } else {
        glDrawArrays(GL_QUADS, 0, 4);
    }
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    if (cull) glEnable(GL_CULL_FACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The depth copy left the rasteriser's threads idle: the lay-back, a large fill, is handed
    // on now and fills while what follows in the scene is set up.
    glFlush();
}

namespace {

// ---- The shadow's framebuffer ----------------------------------------------------------------

bool fbo_ready()
{
    if (fb.state == 0) {
        fb.state = fb.find(clouds_gl_proc) ? 1 : -1;
        if (fb.state == 1) fb.gen(1, &fb.fbo);
        if (fb.state != 1 || fb.fbo == 0) {
            fb.state = -1;
            std::fprintf(stderr, "No framebuffer objects: the clouds cast no shadows.\n");
        }
    }
    return fb.state == 1;
}

struct shadow_target {
    GLint viewport[4];
    GLint old_fbo = 0;
    bool ok = false;
};

// Draws into texture slot tex through the framebuffer, a w by h half-extent ortho view.
shadow_target shadow_begin(int tex, float w, float h)
{
    shadow_target t;
    if (!fbo_ready()) return t;
    glGetIntegerv(GL_VIEWPORT, t.viewport);
    glGetIntegerv(FRAMEBUFFER_BINDING, &t.old_fbo);
    fb.bind(FRAMEBUFFER, fb.fbo);
    fb.attach_tex(FRAMEBUFFER, COLOR_ATTACHMENT0, GL_TEXTURE_2D, static_cast<unsigned>(tex), 0);
    if (fb.status(FRAMEBUFFER) != FRAMEBUFFER_COMPLETE) {
        fb.bind(FRAMEBUFFER, static_cast<unsigned>(t.old_fbo));
        return t;
    }
    t.ok = true;
    glViewport(0, 0, MAP, MAP);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-w, w, -h, h, 0.0, 4.0 * std::sqrt(w * w + h * h));
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    return t;
}

void shadow_finish(const shadow_target &t)
{
    if (!t.ok) return;
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    fb.bind(FRAMEBUFFER, static_cast<unsigned>(t.old_fbo));
    glViewport(t.viewport[0], t.viewport[1], t.viewport[2], t.viewport[3]);
    OGL_forget_state();
}

// A flat quad over the whole target, in the colour and state set before.
void full_quad(float w, float h, bool textured)
{
    glBegin(GL_QUADS);
    if (textured) glTexCoord2f(0, 0);
    glVertex3f(-w, -h, -1.0f);
    if (textured) glTexCoord2f(0, 1);
    glVertex3f(-w, h, -1.0f);
    if (textured) glTexCoord2f(1, 1);
    glVertex3f(w, h, -1.0f);
    if (textured) glTexCoord2f(1, 0);
    glVertex3f(w, -h, -1.0f);
    glEnd();
}

void set_shadow_place(float x1, float z1, float x2, float z2)
{
    ren.shad_x1 = x1;
    ren.shad_z1 = z1;
    ren.shad_dspm = 1.0f / (x2 - x1);
    ren.shad_dtpm = 1.0f / (z2 - z1);
}

// The cell sizes (set once, before any build reads them on a worker).
void set_cell_sizes()
{
    ren.cld_buc_s_dx = ren.cld_buc_s_dz = 2.5f * (con.nmtomtrs > 0.0f ? con.nmtomtrs : 1852.0f);
    ren.cld_buc_s_dy = 3000.0f * (con.fttomtrs > 0.0f ? con.fttomtrs : 0.3048f);
    ren.cld_buc_s_siz = std::sqrt(2.0f * ren.cld_buc_s_dx * ren.cld_buc_s_dx + ren.cld_buc_s_dy * ren.cld_buc_s_dy);
}

void load_textures()
{
    if (!ogl_ready) return;
    OGL_setstate(FOG_OFF, 1, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    int w = 0, h = 0;
    OGL_texbmp(LOAD_TEXTURE, TEX_CLOUD_PUFF, FILTER_GREY_ALPHA_MIP, "world:clouds:cloud.bmp", &w, &h);
    // The puffs are soft: one mip level a pixel looks as a blend of two and costs a software
    // rasteriser about a quarter less of the clouds' fill.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    std::vector<unsigned char> white(static_cast<std::size_t>(MAP) * MAP * 3, 255);
    for (int slot : {TEX_CLOUD_SHADOW_BUILD, TEX_CLOUD_SHADOW, TEX_CIRRUS_SHADOW}) {
        OGL_bind(slot, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, MAP, MAP, 0, GL_RGB, GL_UNSIGNED_BYTE, white.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        ren.vram[slot] = MAP * MAP * 3;
    }
    OGL_forget_state();
    kept.textures = true;
}

// The sun frame: v turned by the hour angle in x-y, then by the declination in y-z.
void sun_turn(const float in[3], float out[3], float azi = ren.lgt_azi, float dec = ren.lgt_dec)
{
    const float A = azi * D2R, D = dec * D2R;
    const float x1 = in[0] * std::cos(A) - in[1] * std::sin(A), y1 = in[1] * std::cos(A) + in[0] * std::sin(A);
    out[0] = x1;
    out[1] = y1 * std::cos(D) - in[2] * std::sin(D);
    out[2] = in[2] * std::cos(D) + y1 * std::sin(D);
}

// Each cell's lighting order: nearest the sun first.
void sort_light_order(cloud_grid_t &g, float azi, float dec)
{
    const float up[3] = {0, 1, 0};
    float Lp[3];
    sun_turn(up, Lp, azi, dec);
    for (float &c : Lp) c *= 100.0f * ren.cld_buc_s_siz;
    for (auto &row : g.cell)
        for (cloud_cell &c : row) {
            for (cloud_puff &p : c.puff) {
                const float kx = p.x - Lp[0], ky = p.y - Lp[1], kz = p.z - Lp[2];
                p.key = kx * kx + ky * ky + kz * kz;
            }
            std::sort(c.light_order.begin(), c.light_order.end(), [&](int a, int b) {
                return c.puff[static_cast<std::size_t>(a)].key < c.puff[static_cast<std::size_t>(b)].key;
            });
        }
    g.order_azi = azi, g.order_dec = dec;
}

void cirrus_shadow()
{
    const int P = prg.planet == 1 ? 1 : 0;
    const double R = con.planet_rad;
    const double clat = env.lat_sou + lat_secs_os[P], clon = env.lon_wes + lon_secs_os[P];
    const double la = std::round(ren.view_lat / 0.06) * 0.06, lo = std::round(ren.view_lon / 0.1) * 0.1;
    float x0, y0, z0, x1, y1, z1;
    xyz_with_latlonel_at(R, clat, clon, &x0, &y0, &z0, la, lo, ren.shad_yc);
    xyz_with_latlonel_at(R, clat, clon, &x1, &y1, &z1, la + 0.06, lo + 0.1, ren.shad_yc);
    const shadow_target t = shadow_begin(TEX_CIRRUS_SHADOW, 512.0f, 512.0f);
    if (!t.ok) {
        ren.shadow_build_tex = ren.shadow_final_tex = 0;
        return;
    }
    OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    full_quad(512.0f, 512.0f, false);
    OGL_setstate(FOG_OFF, 1, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    OGL_bind(TEX_CIRRUS, 0);
    OGL_setcolorINDEX(33, shadow_strength);
    full_quad(512.0f, 512.0f, true);
    shadow_finish(t);
    set_shadow_place(x0, z0, x1, z1);
}

void light_cells(bool force)
{
    if (!grid) return;
    const float dx = dx_(), dz = dz_();
    bool first, last;
    int frame;
    if (force) {
        // A forced relight starts the cycle again instead of lighting every cell at once.
        relight_frame = -1;
    }
    relight_frame = (relight_frame + 1) % 100;
    frame = relight_frame;
    first = frame == 0;
    last = frame == 99;
    clouds_last.relight_frame = frame;
    if (first) {
        for (auto &row : light_map)
            for (float &v : row) v = 255.0f;
        for (auto &row : light_depth)
            for (float &v : row) v = -1e30f;
    }

    const bool shadow = ren.shadow_build_tex == TEX_CLOUD_SHADOW_BUILD;
    shadow_target t;
    if (shadow) {
        t = shadow_begin(TEX_CLOUD_SHADOW_BUILD, 9.0f * dx, 9.0f * dz);
        if (!t.ok) {
            ren.shadow_build_tex = ren.shadow_final_tex = 0;
        } else {
            if (first) {
                OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
                glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
                full_quad(9.0f * dx, 9.0f * dz, false);
            }
            OGL_setstate(FOG_OFF, 1, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
            OGL_bind(TEX_CLOUD_PUFF, 0);
            OGL_setcolorINDEX(76, 0.25f);
        }
    }
    const float siz = ren.cld_buc_s_siz;
    const float corners_in[4][3] = {{-1, 0, 1}, {-1, 0, -1}, {1, 0, -1}, {1, 0, 1}};
    float corner[4][3];
    for (int k = 0; k < 4; ++k) sun_turn(corners_in[k], corner[k]);
    const float su = MAP / (18.0f * dx), sv = -MAP / (18.0f * dz), sr = MAP / (18.0f * siz);
    const float A = ren.lgt_azi * D2R, D = ren.lgt_dec * D2R;
    const float cA = std::cos(A), sA = std::sin(A), cD = std::cos(D), sD = std::sin(D);
    const float up[3] = {0, 1, 0};
    float toward_sun[3];
    sun_turn(up, toward_sun);

    // The lighting order is settled once, at the start of a cycle: sorting between slices
    // would move puffs across them, so some would be lit (and cast shadow) twice and others never.
    // An order sorted for a sun within the relighting step of this one is kept: a grid from the
    // worker, sorted for the sun of the build's start, is not sorted again on the frame taking it.
    if (first && !(std::fabs(grid->order_azi - ren.lgt_azi) <= RELIGHT_DEG &&
                   std::fabs(grid->order_dec - ren.lgt_dec) <= RELIGHT_DEG))
        sort_light_order(*grid, ren.lgt_azi, ren.lgt_dec);
    for (int ix = 0; ix < 9; ++ix)
        for (int iz = 0; iz < 9; ++iz) {
            cloud_cell &c = grid->cell[ix][iz];
            const int n = static_cast<int>(c.puff.size());
            c.slice_lo = intlim(static_cast<int>(static_cast<long long>(frame) * n / 100), 0, n);
            c.slice_hi = intlim(static_cast<int>(static_cast<long long>(frame + 1) * n / 100), 0, n);
            const float x0 = 2.0f * dx * (ix - 4), z0 = -2.0f * dz * (iz - 4);
            if (t.ok && c.slice_lo < c.slice_hi) {
                glPushMatrix();
                glRotatef(90, 1, 0, 0);
                glTranslatef(x0, -2.0f * siz, z0);
                glBegin(GL_QUADS);
            }
            for (int s = c.slice_lo; s < c.slice_hi; ++s) {
                cloud_puff &p = c.puff[static_cast<std::size_t>(c.light_order[static_cast<std::size_t>(s)])];
                if (t.ok) {
                    static const float st[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
                    for (int k = 0; k < 4; ++k) {
                        glTexCoord2f(st[k][0], st[k][1]);
                        glVertex3f(p.x + p.size * corner[k][0], p.y + p.size * corner[k][1], p.z + p.size * corner[k][2]);
                    }
                }
                const int u = intlim(static_cast<int>(256.0f + su * ((p.x + x0) * cA + (p.y * cD + (p.z + z0) * sD) * sA)), 0, MAP - 1);
                const int v = intlim(static_cast<int>(256.0f + sv * ((p.z + z0) * cD - p.y * sD)), 0, MAP - 1);
                const int r = static_cast<int>(p.size * sr);
                // How far along the light the puff lies: the shade a puff casts fills in again with
                // the sky's light across a gap behind it, so that a low sun lights each cloud's
                // near side, not only the first of the layer's clouds in its way.
                const float along = -((p.x + x0) * toward_sun[0] + p.y * toward_sun[1] + (p.z + z0) * toward_sun[2]);
                const auto light_at = [&](int a, int b) {
                    if (light_map[a][b] >= 255.0f) return 255.0f;
                    const float gap = fltmax2(along - light_depth[a][b], 0.0f);
                    return 255.0f - (255.0f - light_map[a][b]) * std::exp(-gap / LIGHT_FILLS_IN_M);
                };
                // The light that reaches the puff, before it shades the map for those behind it:
                // a puff does not stand in its own light.
                const float L = light_at(u, v) / 255.0f;
                for (int a = intlim(u - r, 0, MAP); a < intlim(u + r, 0, MAP); ++a)
                    for (int b = intlim(v - r, 0, MAP); b < intlim(v + r, 0, MAP); ++b) {
                        light_map[a][b] = 0.75f * light_at(a, b);
                        light_depth[a][b] = along;
                    }
                float *col[3] = {&p.r, &p.g, &p.b};
                for (int ch = 0; ch < 3; ++ch) {
                    const float am = ren.rgb_cloud_amb[ch], di = ren.rgb_cloud_dif[ch];
                    *col[ch] = fltlim(am + di * L, fltmin2(am, am + di), fltmax2(am, am + di));
                }
            }
            if (t.ok && c.slice_lo < c.slice_hi) {
                glEnd();
                glPopMatrix();
            }
        }
    if (t.ok) {
        if (last) {
            OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
            OGL_setcolorINDEX(49, 1.0f - shadow_strength);
            full_quad(9.0f * dx, 9.0f * dz, false);
            OGL_bind(TEX_CLOUD_SHADOW, 0);
            glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, MAP, MAP);
        }
        shadow_finish(t);
        set_shadow_place(-dx, dz, 17.0f * dx, -17.0f * dz);
    }
}

}  // namespace

// ---- Building ---------------------------------------------------------------------------------

int cloud_cell_index(int i) { return ((i % 9) + 9) % 9; }

const cloud_grid_t *clouds_current() { return grid.get(); }

void clouds_build_into(cloud_grid_t &g, float num_rat, float rad_rat, bool type2)
{
    const float dx = ren.cld_buc_s_dx > 0.0f ? ren.cld_buc_s_dx : 4630.0f;
    const float dz = ren.cld_buc_s_dz > 0.0f ? ren.cld_buc_s_dz : 4630.0f;
    const float dy = ren.cld_buc_s_dy > 0.0f ? ren.cld_buc_s_dy : 914.4f;
    num_rat = std::isfinite(num_rat) ? fltlim(num_rat, 0.0f, 1.0f) : 0.0f;
    rad_rat = std::isfinite(rad_rat) ? fltlim(rad_rat, 0.0f, 1.0f) : 0.0f;
    const int max_puf = static_cast<int>(600.0f * num_rat);
    g.order_azi = g.order_dec = NAN;
    const float puf_rad = 800.0f * rad_rat;
    const float X = 9.0f * dx, Z = 9.0f * dz;
    const float pdx = 2.0f * X / 256.0f, pdy = 2.0f * dy / 4.0f, pdz = 2.0f * Z / 256.0f;

    // The density of the tile: three octaves of noise, one layer copied four times high.
    std::vector<float> layer(256 * 256, 0.0f);
    for (int o = 5; o <= 7; ++o) {
        const float f = static_cast<float>(1 << o), amp = std::pow(0.8f, static_cast<float>(o));
        for (int a = 0; a < 256; ++a)
            for (int c = 0; c < 256; ++c) {
                const float u = a / 256.0f * f, w = c / 256.0f * f;
                const int ia = static_cast<int>(u), ic = static_cast<int>(w);
                const float ta = u - ia, tc = w - ic;
                layer[static_cast<std::size_t>(a) * 256 + c] +=
                    amp * lerp(lerp(noise3(ia, ic, 0), noise3(ia + 1, ic, 0), ta),
                               lerp(noise3(ia, ic + 1, 0), noise3(ia + 1, ic + 1, 0), ta), tc);
            }
    }
    for (float &v : layer) {
        v = fltlim(0.5f * v + 0.5f, 0.0f, 1.0f);
        if (type2) v = fltlim((v - 0.15f) / 0.85f, 0.0f, 1.0f);
    }
    // Sums over boxes in a, c from a table of running sums; the four heights are equal.
    std::vector<double> sum(257 * 257, 0.0);
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c)
            sum[static_cast<std::size_t>(a + 1) * 257 + c + 1] = layer[static_cast<std::size_t>(a) * 256 + c] +
                                                                  sum[static_cast<std::size_t>(a) * 257 + c + 1] +
                                                                  sum[static_cast<std::size_t>(a + 1) * 257 + c] -
                                                                  sum[static_cast<std::size_t>(a) * 257 + c];
    auto box = [&](int a0, int a1, int c0, int c1) {
        return sum[static_cast<std::size_t>(a1) * 257 + c1] - sum[static_cast<std::size_t>(a0) * 257 + c1] -
               sum[static_cast<std::size_t>(a1) * 257 + c0] + sum[static_cast<std::size_t>(a0) * 257 + c0];
    };

    for (int ix = 0; ix < 9; ++ix)
        for (int iz = 0; iz < 9; ++iz) {
            cloud_cell &cell = g.cell[ix][iz];
            cell = cloud_cell{};
            const float x0 = 2.0f * dx * (ix - 4), z0 = -2.0f * dz * (iz - 4);
            for (int n = 0; n < max_puf; ++n) {
                const float px = (2.0f * rr(static_cast<long long>(1.2f * n)) - 1.0f) * dx;
                const float py = (2.0f * rr(static_cast<long long>(2.6f * n)) - 1.0f) * dy;
                const float pz = (2.0f * rr(static_cast<long long>(5.3f * n)) - 1.0f) * dz;
                const float size = (rr(static_cast<long long>(7.3f * n)) + 0.5f) * puf_rad;
                const int ga = static_cast<int>((px + x0 + X) * 255.0f / (2.0f * X));
                const int gb = static_cast<int>((py + dy) * 3.0f / (2.0f * dy));
                const int gc = static_cast<int>((pz + z0 - Z) * 255.0f / (-2.0f * Z));
                const int ra = static_cast<int>(size / pdx), rb = static_cast<int>(size / pdy), rc = static_cast<int>(size / pdz);
                const int a0 = intlim(ga - ra - 1, 0, 256), a1 = intlim(ga + ra + 1, 0, 256);
                const int b0 = intlim(gb - rb - 1, 0, 4), b1 = intlim(gb + rb + 1, 0, 4);
                const int c0 = intlim(gc - rc - 1, 0, 256), c1 = intlim(gc + rc + 1, 0, 256);
                const long long volume = static_cast<long long>(a1 - a0) * (b1 - b0) * (c1 - c0);
                if (volume <= 0) continue;
                const double s = box(a0, a1, c0, c1) * (b1 - b0);
                if (!(s > 0.0) || !(s / static_cast<double>(volume) > 0.5)) continue;
                cloud_puff p{};
                p.x = px, p.y = py, p.z = pz, p.size = size;
                const int index = static_cast<int>(cell.puff.size());
                cell.puff.push_back(p);
                cell.light_order.push_back(index);
            }
            cell.count = static_cast<int>(cell.puff.size());
        }
}

// ---- Once a frame ------------------------------------------------------------------------------

void clouds_update()
{
    clouds_last.rebuilt = clouds_last.relit = 0;
    clouds_last.pictures = 0, clouds_last.laid_back_pixels = 0;
    clouds_last.carpet_sprites = clouds_last.carpet_unseen = 0;
    // 1-3. Shadow strength, whether shadows show, their textures.
    const float q = mean3(ren.rgb_cloud_amb) / fltmax2(mean3(ren.rgb_cloud_dif) + mean3(ren.rgb_cloud_amb), 1e-6f);
    const float slant = std::sqrt(ren.tan_azi * ren.tan_azi + ren.tan_dec * ren.tan_dec);
    // A cloud takes the sun's direct light off the ground, not the sky's: the ground under it
    // keeps the ambient share q of its light (1 - q squared left it nearly black).
    shadow_strength = (1.0f - q) * fltlim(4.0f - (std::isfinite(slant) ? slant : 5.0f), 0.0f, 1.0f);
    const int t0 = atm.cld_type[0], t1 = atm.cld_type[1];
    const bool shadows = ren.sel_plot_shadow && shadow_strength > 0.01f && t0 != 4 && t1 != 4;
    // The puff type is the larger of the layers' puff types: an overcast in the other layer
    // must not keep a cumulus layer from being built (it would then never show).
    const int dom = intmax2(t0, t1);
    const int puff_type = intmax2(t0 == 2 || t0 == 3 ? t0 : 0, t1 == 2 || t1 == 3 ? t1 : 0);
    const bool cirrus = dom == 1, t2 = puff_type == 2, t3 = puff_type == 3;
    int build_tex = 0, final_tex = 0;
    if (shadows && cirrus) build_tex = TEX_CIRRUS, final_tex = TEX_CIRRUS_SHADOW;
    if (shadows && (t2 || t3)) build_tex = TEX_CLOUD_SHADOW_BUILD, final_tex = TEX_CLOUD_SHADOW;

    // 4. What changed since the last frame.
    auto moved = [](float a, float b, float by) { return !(std::fabs(a - b) <= by); };
    const bool options = moved(ren.sel_cld_num_rat, kept.num_rat, 0.001f) || moved(ren.sel_cld_rad_rat, kept.rad_rat, 0.001f);
    bool rebuild = options;
    bool relight = final_tex != kept.final_tex || options || moved(ren.lgt_azi, kept.azi, RELIGHT_DEG) ||
                   moved(ren.lgt_dec, kept.dec, RELIGHT_DEG);
    for (int c = 0; c < 3; ++c)
        relight = relight || moved(ren.rgb_cloud_dif[c], kept.dif[c], 0.1f) || moved(ren.rgb_cloud_amb[c], kept.amb[c], 0.1f);
    bool cirrus_flag = final_tex != kept.final_tex || moved(shadow_strength, kept.strength, 0.01f);
    if (cirrus && !kept.cirrus) cirrus_flag = true;
    if ((t2 && !kept.t2) || (t3 && !kept.t3)) rebuild = relight = true;
    if (shadows && !kept.shadows) relight = true;
    kept.num_rat = ren.sel_cld_num_rat, kept.rad_rat = ren.sel_cld_rad_rat;
    kept.final_tex = final_tex;
    for (int c = 0; c < 3; ++c) kept.dif[c] = ren.rgb_cloud_dif[c], kept.amb[c] = ren.rgb_cloud_amb[c];
    kept.azi = ren.lgt_azi, kept.dec = ren.lgt_dec;
    kept.strength = shadow_strength;
    kept.cirrus = cirrus, kept.t2 = t2, kept.t3 = t3, kept.shadows = shadows;

    // 5.
    // The cell sizes on the first call, and again after a program start cleared them; the
    // textures as soon as there is a GL context.
    if (kept.first || !(ren.cld_buc_s_dx > 0.0f) || !(ren.cld_buc_s_dz > 0.0f)) {
        kept.first = false;
        set_cell_sizes();
    }
    if (!kept.textures) load_textures();
    ren.shadow_build_tex = build_tex;
    ren.shadow_final_tex = final_tex;
    if (!kept.textures || !ogl_ready) ren.shadow_build_tex = ren.shadow_final_tex = 0;
    clouds_last.shadow_strength = shadow_strength;
    clouds_last.shadows_on = shadows;
    clouds_last.build_tex = ren.shadow_build_tex;
    clouds_last.final_tex = ren.shadow_final_tex;

    // 6. Cirrus (or nothing) dominant.
    if (!(t2 || t3)) {
        if (!cirrus || !shadows) {
            ren.shadow_build_tex = ren.shadow_final_tex = 0;
        } else {
            ren.shad_yc = atm.cld_type[0] == 1 ? atm.base_h_MSL[0] : atm.base_h_MSL[1];
            if (cirrus_flag && ren.shadow_final_tex == TEX_CIRRUS_SHADOW) cirrus_shadow();
        }
        clouds_last.build_tex = ren.shadow_build_tex;
        clouds_last.final_tex = ren.shadow_final_tex;
        return;
    }

    // 7. Puff clouds dominant: a rebuild on the pool, the lighting a slice a frame.
    if (rebuild) {
        start_build(atm.cld_type[0] == 2 || atm.cld_type[1] == 2);
        clouds_last.rebuilt = 1;
    }
    // A glance, not a wait (no wait at all reads as not done); an unattended run on a stepped
    // clock waits, so the frame its clouds come in on does not hang on the machine's speed.
    if (take_build(PLAT_clock_stepped() ? 60.0f : 1e-6f)) {
        relight = true;
        if (rebuild_again) {
            rebuild_again = false;
            start_build(atm.cld_type[0] == 2 || atm.cld_type[1] == 2);
        }
    }
    clouds_last.relit = relight ? 1 : 0;
    light_cells(relight);
    clouds_last.build_tex = ren.shadow_build_tex;
    clouds_last.final_tex = ren.shadow_final_tex;
}

void clouds_wait_build()
{
    while (job_id >= 0) take_build(1.0f);
}

void clouds_reset()
{
    clouds_wait_build();
    grid.reset();
    kept = kept_state{};
    relight_frame = -1;
    rebuild_again = false;
    clouds_last = clouds_decision{};
    fb = fbo_procs{};  // looked up again, perhaps through another lookup
    pic = picture_target{};
    hold = picture_hold_state{};
}

int clouds_shadow_fbo_ready() { return fbo_ready() ? 1 : 0; }

// ---- Drawing -----------------------------------------------------------------------------------

float clouds_full_detail_distance(float puff_radius)
{
    return 10.0f * fltmax2(std::isfinite(puff_radius) ? puff_radius : 0.0f, 100.0f);
}

puff_look clouds_puff_look(float alpha, int index, float dist, float full_to)
{
    if (!(alpha > 0.0f)) return {0.0f, 1.0f};
    alpha = fltmin2(alpha, 1.0f);
    if (!(dist > full_to)) return {alpha, 1.0f};
    // The share of puffs drawn falls as 1/distance squared. A layer seen from below or above at
    // a grazing angle stacks on a line of sight as many puffs as the distance is long, each
    // faint and small: blended whole they shaded some twenty fragments a pixel of the clouds'
    // picture, most of them under the cover of others. Fewer, grown and stronger, they keep the
    // stack's light and its place on the screen at about the same depth whatever the distance.
    // A puff's place in the order they leave in is spread evenly over 0..1 (golden ratio steps);
    // each fades out over a band of places (half the share when that is less), so nothing pops
    // as the eye moves, and at the full-detail distance every puff is whole.
    const float near_share = 1.25f * full_to / dist;
    const float share = fltmax2(near_share * near_share, 0.02f);
    const float band = fltmin2(0.25f, 0.5f * share);
    const float place = std::fmod(static_cast<float>(index & 0xFFFFF) * 0.618034f, 1.0f);
    const float weight = fltlim((share - place) / band, 0.0f, 1.0f);
    if (!(weight > 0.0f)) return {0.0f, 1.0f};
    // The drawn share, the fading ones counted by their weight.
    const float lo = fltlim(share - band, 0.0f, 1.0f), hi = fltlim(share, 0.0f, 1.0f);
    const float drawn = lo + ((share - lo) * (share - lo) - (share - hi) * (share - hi)) / (2.0f * band);
    // The puffs drawn grow a little, so the layer keeps its cover rather than breaking into
    // dots, and together (by count and area) stand for all of them in opacity.
    const float grow = std::pow(fltmin2(share, 1.0f), -0.25f);
    return {1.0f - std::pow(1.0f - alpha, weight / (drawn * grow * grow)), grow};
}

void clouds_draw(int layer)
{
    if (layer < 0 || layer > 1) return;
    const int type = atm.cld_type[layer];
    const float base = atm.base_h_MSL[layer];
    if ((type != 2 && type != 3) || !std::isfinite(base)) return;
    ren.shad_yc = base;
    if (!grid || !(ren.cld_buc_s_dx > 0.0f) || !(ren.cld_buc_s_dz > 0.0f)) return;
    const float dx = dx_(), dz = dz_();
    const float th = ren.final_the * D2R, ps = ren.final_psi * D2R;
    const float ux[4] = {-1, -1, 1, 1}, uy[4] = {-1, 1, 1, -1};
    float cx[4], cy[4], cz[4];
    for (int k = 0; k < 4; ++k) {
        cx[k] = std::cos(ps) * ux[k] - std::sin(ps) * std::sin(th) * uy[k];
        cy[k] = std::cos(th) * uy[k];
        cz[k] = std::sin(ps) * ux[k] + std::cos(ps) * std::sin(th) * uy[k];
    }
    // Blending plus the alpha test: the sprite's clear corners and rim cost no blending.
    OGL_setstate(FOG_OFF, 1, LIGHTING_OFF, BLEND_AND_ALPHA_TEST, DEPTH_TEST_ON, DEPTH_WRITE_OFF);
    OGL_bind(TEX_CLOUD_PUFF, 0);
    const float *eye = ren.view_xyz;
    const float lim = 1.0e6f;  // cell positions far past any view are not walked
    const int ix_lo = intround(fltlim((eye[0] + ren.view_lo_xyz[0]) / (2.0f * dx), -lim, lim));
    const int ix_hi = intround(fltlim((eye[0] + ren.view_hi_xyz[0]) / (2.0f * dx), -lim, lim));
    const int iz_lo = intround(fltlim(-(eye[2] + ren.view_lo_xyz[2]) / (2.0f * dz), -lim, lim));
    const int iz_hi = intround(fltlim(-(eye[2] + ren.view_hi_xyz[2]) / (2.0f * dz), -lim, lim));
    const int oct = ren.view_oct;
    const bool ix_down = oct >= 1 && oct <= 4, iz_down = oct >= 3 && oct <= 6;
    const bool iz_outer = oct == 1 || oct == 4 || oct == 5 || oct == 8;
    const int ixs = ix_down ? ix_hi : ix_lo, ixe = ix_down ? ix_lo : ix_hi;
    const int izs = iz_down ? iz_hi : iz_lo, ize = iz_down ? iz_lo : iz_hi;
    const int ixd = ixe >= ixs ? 1 : -1, izd = ize >= izs ? 1 : -1;
    const float ft = con.fttomtrs > 0.0f ? con.fttomtrs : 0.3048f;
    const float height = base + (type == 2 ? 3500.0f : 4000.0f) * ft;
    view_box_setup(std::sqrt(dx * dx + dz * dz));
    const float f2 = ren.fog_far * ren.fog_far;
    const float full_to = clouds_full_detail_distance(ren.act_puf_rad);
    sprites.clear();
    float mvp[16];
    OGL_clip_matrix(mvp);
    int unseen = 0;
    auto cell_at = [&](int ix, int iz) {
        const float c[3] = {ren.cld_buc00_centerxyz[0] + 2.0f * dx * ix, ren.cld_buc00_centerxyz[1] + height,
                            ren.cld_buc00_centerxyz[2] - 2.0f * dz * iz};
        if (!in_view_footprint(c[0], c[2])) return;
        cloud_cell &cell = grid->cell[cloud_cell_index(ix)][cloud_cell_index(iz)];
        for (int index = 0; index < static_cast<int>(cell.puff.size()); ++index) {
            const cloud_puff &p = cell.puff[static_cast<std::size_t>(index)];
            const float ex = eye[0] - c[0] - p.x, ey = eye[1] - c[1] - p.y, ez = eye[2] - c[2] - p.z;
            const float dist2 = ex * ex + ey * ey + ez * ez;
            if (!(dist2 < f2)) continue;
            const puff_look look = clouds_puff_look(1.0f - dist2 / f2, index, std::sqrt(dist2), full_to);
            if (!(look.alpha > 0.0f)) continue;
            const float size = p.size * look.grow;
            static const float st[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            cloud_vertex q[4];
            for (int k = 0; k < 4; ++k)
                q[k] = {c[0] + p.x + size * cx[k], c[1] + p.y + size * cy[k], c[2] + p.z + size * cz[k],
                        st[k][0], st[k][1], p.r, p.g, p.b, look.alpha};
            // The cells in the view's footprint reach well to its sides: their sprites there
            // would cost the driver's vertex work (on this thread) and draw nothing.
            if (clouds_sprite_unseen(q, mvp)) {
                ++unseen;
                continue;
            }
            sprites.insert(sprites.end(), q, q + 4);
        }
    };
    int guard = 0;
    for (int a = iz_outer ? izs : ixs;; a += iz_outer ? izd : ixd) {
        bool done = false;
        for (int b = iz_outer ? ixs : izs;; b += iz_outer ? ixd : izd) {
            if (++guard > 4096) {  // a view volume no larger than the fog allows
                done = true;
                break;
            }
            if (iz_outer) cell_at(b, a);
            else cell_at(a, b);
            if (b == (iz_outer ? ixe : ize)) break;
        }
        if (done || a == (iz_outer ? ize : ixe)) break;
    }
    clouds_last.unseen = unseen;
    clouds_last.sprites = static_cast<int>(sprites.size() / 4);
    // The whole layer in one draw, far to near, cut to what shows past the nearer puffs.
    clouds_far_to_near(sprites, mvp, far_first);
    clouds_last.hidden = 0, clouds_last.quads = clouds_last.sprites;
    clouds_draw_sprites(far_first, TEX_CLOUD_PUFF, clouds_cut_hidden ? clouds_puff_cover() : nullptr);
}

bool clouds_sprite_unseen(const cloud_vertex *corners, const float mvp[16])
{
    return OGL_clip_unseen(mvp, &corners[0].x, 4, int(sizeof(cloud_vertex) / sizeof(float)));
}

// Read back from GL after each load of the slot.
const cover_profile *clouds_puff_cover()
{
    static cover_profile profile;
    static unsigned read_at_load = 0;
    const unsigned loads = OGL_texture_loads(TEX_CLOUD_PUFF);
    if (loads == 0 || !ogl_ready) return nullptr;
    if (loads != read_at_load) {
        read_at_load = loads;
        profile.levels = 0;
        OGL_bind(TEX_CLOUD_PUFF, 0);
        while (glGetError() != GL_NO_ERROR) {
        }
        GLint min_filter = GL_LINEAR, pack = 4, w0 = 0, h0 = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min_filter);
        glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        std::vector<std::vector<unsigned char>> level;
        for (int l = 0; l < cover_profile::LEVELS; ++l) {
            GLint w = 0, h = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, l, GL_TEXTURE_WIDTH, &w);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, l, GL_TEXTURE_HEIGHT, &h);
            if (l == 0) w0 = w, h0 = h;
            if (w <= 0 || h <= 0 || w != intmax2(1, w0 >> l) || h != intmax2(1, h0 >> l)) break;
            level.emplace_back(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
            glGetTexImage(GL_TEXTURE_2D, l, GL_ALPHA, GL_UNSIGNED_BYTE, level.back().data());
        }
        glPixelStorei(GL_PACK_ALIGNMENT, pack);
        std::vector<const unsigned char *> alpha;
        for (const auto &a : level) alpha.push_back(a.data());
        const int pick = min_filter == GL_NEAREST || min_filter == GL_LINEAR ? cover_profile::ONE_LEVEL
                         : min_filter == GL_NEAREST_MIPMAP_NEAREST || min_filter == GL_LINEAR_MIPMAP_NEAREST
                             ? cover_profile::NEAREST_LEVEL
                             : cover_profile::TWO_LEVELS;
        if (glGetError() == GL_NO_ERROR && !alpha.empty())
            cover_profile_make(profile, alpha.data(), w0, h0, static_cast<int>(alpha.size()), pick);
    }
    return profile.levels > 0 ? &profile : nullptr;
}

void clouds_draw_sprites(const std::vector<cloud_vertex> &v, int tex, const cover_profile *cut)
{
    if (v.empty()) return;
    OGL_bind(tex, 0);
    const int count = static_cast<int>(v.size());
    bool small = hold.open;
    if (small) {
        picture_grow(&v[0].x, sizeof(cloud_vertex), count);
    } else {
        small = clouds_picture_begin(&v[0].x, sizeof(cloud_vertex), count);
        hold.open = small && hold.on;
    }
    if (small) OGL_bind(tex, 0);  // sizing the picture may have bound its own texture
    const std::vector<cloud_vertex> *drawn = &v;
    if (cut) {
        // Cut on the blocks of what is drawn into: the picture, or the view on the screen.
        GLint vp[4];
        glGetIntegerv(GL_VIEWPORT, vp);
        float mvp[16];
        OGL_clip_matrix(mvp);
        const int target[4] = {vp[0], vp[1], vp[2], vp[3]};
        clouds_last.hidden = clouds_cover_cut(v, mvp, target, *cut, COVER_BUDGET, cut_sprites);
        clouds_last.quads = static_cast<int>(cut_sprites.size() / 4);
        drawn = &cut_sprites;
    }
    if (drawn->empty()) {
        if (small && !hold.open) clouds_picture_finish();
        return;
    }
    const cloud_vertex *d = drawn->data();
    const GLsizei stride = static_cast<GLsizei>(sizeof(cloud_vertex));
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, &d->x);
    glTexCoordPointer(2, GL_FLOAT, stride, &d->s);
    glColorPointer(4, GL_FLOAT, stride, &d->r);
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(drawn->size()));
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    if (small && !hold.open) clouds_picture_finish();
}
