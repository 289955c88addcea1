// Sections:
//   colours and bindings
//   render state and projection
//   2-D primitives
//   texture fonts
//   3-D helpers
//   the look-up view's widened layout
#include "HL_GRAPH.H"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "HL_BITMAP.H"
#include "HL_FONT_TABLE.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_REPORT.H"
#include "HL_TRI_BATCH.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "PLAT.H"
#include "HL_SCRATCH.H"
#include "IO_PRF.H"

// Declared, with who writes them, in HL_GRAPH.H.
window_struct wnd;
input_struct inp;
int ogl_ready;
void *active_dc;
int tex_clamp_avail, add_env_avail, dis_fog_avail, tex_comp_avail;
void (*ptr_glMultiTexCoord2fARB)(unsigned target, float s, float t);
void (*ptr_glMultiTexCoord2fvARB)(unsigned target, const float *v);
void (*ptr_glActiveTextureARB)(unsigned texture);
float ogl_base_amb[4];

float col_rgb[NUM_COLORS][3];
float r_manual_lighting = 1.0f, g_manual_lighting = 1.0f, b_manual_lighting = 1.0f;
int num_texes = 0;
int o_tex[4] = {0, 0, 0, 0};
int to_array = 0;
unsigned char current_rgb[3] = {255, 255, 255};
draw_links_struct draw_links = {nullptr, nullptr, nullptr, nullptr};
std::function<void(float x, float y, int character, int font)> char_test_hook;

namespace {

int link_int(const int *p) { return p ? *p : 0; }

// Of each background tile, the box of texels whose alpha is not zero (what the alpha test,
// greater than zero, lets through) and the box of those not wholly opaque (where what lies
// under it may show); empty when x0 > x1. A tile not yet loaded is taken as shown and clear.
struct texel_box {
    int x0 = 0, y0 = 0, x1 = 255, y1 = 255;
    bool empty() const { return x0 > x1; }
};
texel_box background_shown[12], background_clear[12];

// Of each background tile, the boxes of texels (ends excluded) that hold the texels with alpha
// and the texels beside them, which a linear sample mixes in: a pixel outside them samples only
// clear texels, which the alpha test discards, so the tile is drawn only over them. One box
// covering the tile when no cut pays; none when the tile is wholly clear.
struct tile_piece {
    int x0, y0, x1, y1;
};
std::vector<tile_piece> background_pieces[12] = {
    {{0, 0, 256, 256}}, {{0, 0, 256, 256}}, {{0, 0, 256, 256}}, {{0, 0, 256, 256}},
    {{0, 0, 256, 256}}, {{0, 0, 256, 256}}, {{0, 0, 256, 256}}, {{0, 0, 256, 256}},
    {{0, 0, 256, 256}}, {{0, 0, 256, 256}}, {{0, 0, 256, 256}}, {{0, 0, 256, 256}}};
// Of each tile, the boxes of texels wholly opaque with the texels beside them (every pixel there
// is written from opaque texels alone), and the pieces with ink outside them: while the view
// stays, the window's pixels over the first are put back from a copy and only the second drawn.
unsigned background_loads[12];  // the tiles' pictures loaded so far, each
std::vector<tile_piece> background_solid[12], background_edges[12] = {
    {{0, 0, 256, 256}}, {{0, 0, 256, 256}}, {{0, 0, 256, 256}}, {{0, 0, 256, 256}},
    {{0, 0, 256, 256}}, {{0, 0, 256, 256}}, {{0, 0, 256, 256}}, {{0, 0, 256, 256}},
    {{0, 0, 256, 256}}, {{0, 0, 256, 256}}, {{0, 0, 256, 256}}, {{0, 0, 256, 256}}};

void quad_normal(const float *p1, const float *p2, const float *p3)
{
    float a[3] = {p3[0] - p2[0], p3[1] - p2[1], p3[2] - p2[2]};
    float b[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    float n[3];
    find_normal_vects(a, b, n);
    glNormal3fv(n);
}

}  // namespace

// ---------------------------------------------------------------------------
// Colours and bindings.

void OGL_assigncolor(int index, float r, float g, float b)
{
    if (index < 0 || index >= NUM_COLORS) {
        report_fatal("OGL_assigncolor: Bad color index!");
        return;
    }
    col_rgb[index][0] = r;
    col_rgb[index][1] = g;
    col_rgb[index][2] = b;
}

void OGL_fill_palette()
{
    struct entry {
        int i;
        float r, g, b;
    };
    static const entry fixed[] = {
        {0, 1, 1, 1},         {1, 0.3f, 1, 0.3f},    {2, 1, 0.2f, 0.2f},    {3, 1, 1, 0.2f},        {4, 0.4f, 0.4f, 1},
        {5, 1, 0.8f, 0.2f},   {6, 0, 0, 0},          {7, 0.8f, 0.8f, 0.8f}, {8, 0, 1, 0},           {9, 1, 0, 0},
        {10, 1, 1, 0},        {11, 0, 0, 1},         {12, 0.2f, 0.2f, 0.6f}, {13, 1, 1, 1},         {14, 0.6f, 0.6f, 0.6f},
        {15, 0, 0.8f, 0},     {16, 0.8f, 0, 0},      {17, 0.6f, 0.6f, 0},   {18, 0, 0, 0.6f},       {19, 0.11f, 0.22f, 0.55f},
        {20, 0.9f, 0.9f, 0.95f}, {21, 0.4f, 0.4f, 0.4f}, {22, 0, 0.6f, 0},  {23, 0.6f, 0, 0},        {24, 0.08f, 0.16f, 0.4f},
        {25, 0.2f, 0.2f, 0.2f}, {26, 0, 0.4f, 0},    {27, 0.4f, 0, 0},      {28, 0.66f, 0.44f, 0.22f}, {29, 0.1f, 0.1f, 0.1f},
        {30, 0, 0.2f, 0},     {31, 0.2f, 0, 0},      {32, 0.48f, 0.32f, 0.16f}, {33, 0, 0, 0},      {34, 0, 0.1f, 0},
        {35, 0.1f, 0, 0},     {49, 1, 1, 1},         {50, 0.1f, 1, 0.1f},   {51, 1, 0.4f, 0.4f},    {52, 1, 1, 0.6f},
        {53, 0.6f, 0.6f, 1},  {54, 0.92f, 0.87f, 0.67f}, {55, 1, 0.5f, 0}, {56, 0.8f, 0.8f, 0.8f},  {57, 0, 0.8f, 0},
        {58, 1, 0.2f, 0.2f},  {59, 1, 1, 0.2f},      {60, 0.4f, 0.4f, 1},   {61, 0.67f, 0.61f, 0.42f}, {62, 0.5f, 0.3f, 0},
        {63, 0.5f, 0.5f, 0.5f}, {64, 0, 0.6f, 0},    {65, 0.6f, 0.2f, 0},   {66, 1, 1, 0},          {67, 0.2f, 0.2f, 0.8f},
        {68, 0.49f, 0.43f, 0.24f}, {69, 0.8f, 0, 0.8f}, {70, 0.2f, 0.2f, 0.2f}, {71, 0, 0.4f, 0},   {72, 0.6f, 0.6f, 0},
        {73, 0.15f, 0.15f, 0.6f}, {74, 0.35f, 0.3f, 0.11f}, {75, 0.8f, 0.7f, 1}, {76, 0, 0, 0},    {77, 0, 0.2f, 0},
        {78, 0.17f, 0.12f, 0}, {79, 1, 0.2f, 1},     {80, 0, 0.1f, 0},      {81, 1, 0.88f, 0.49f},  {82, 1, 198 / 255.0f, 0},
        {83, 214 / 255.0f, 123 / 255.0f, 0}, {84, 0, 1, 1}, {85, 1, 0, 1}, {89, 0, 0, 0},          {90, 0, 0.9f, 0},
        {91, 0, 0.5f, 0},     {92, 1, 1, 0},         {93, 1, 0, 0},         {106, 0.5f, 0.5f, 0.4f}, {107, 1, 0.3f, 0},
        {109, 1, 1, 0.9f},    {110, 0.5f, 0.5f, 0.4f}, {111, 0.8f, 0.8f, 0.7f},
    };
    for (const entry &e : fixed) OGL_assigncolor(e.i, e.r, e.g, e.b);
}

void OGL_interface_colors()
{
    static const int entries[12] = {36, 37, 38, 39, 40, 42, 43, 44, 45, 46, 47, 48};
    static const int rows[12] = {155, 147, 139, 131, 123, 115, 107, 99, 91, 83, 75, 67};
    for (int k = 0; k < 12; k++) {
        // The interface image is RGBA, 512 pixels a row, row 0 at the bottom.
        const unsigned char *p = scratch_array + (size_t(rows[k]) * 512 + 319) * 4;
        OGL_assigncolor(entries[k], p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f);
    }
    for (int c = 0; c < 3; c++) col_rgb[41][c] = (col_rgb[37][c] + col_rgb[40][c]) * 0.5f;
}

namespace {
unsigned long blinking_colour_uses;
}  // namespace

unsigned long OGL_blinking_colour_uses() { return blinking_colour_uses; }

bool OGL_palette_rgba(int index, float alpha, float rgba[4])
{
    if (index < 0 || index >= NUM_COLORS) {
        report_fatal("OGL_setcolorINDEX: Bad color index!");
        return false;
    }
    rgba[0] = col_rgb[index][0], rgba[1] = col_rgb[index][1], rgba[2] = col_rgb[index][2];
    if (index >= BLINK_COLOUR_FIRST && index <= BLINK_COLOUR_LAST) ++blinking_colour_uses;
    if (index <= 46) {
        rgba[0] *= r_manual_lighting;
        rgba[1] *= g_manual_lighting;
        rgba[2] *= b_manual_lighting;
    }
    rgba[3] = alpha > 0.99f ? 1.0f : alpha;
    return true;
}

// Set by the bitmap reader once it defers a picture to its first bind.
void (*texture_first_bind)(int slot) = nullptr;

namespace {

void set_colour_index(int index, float alpha)
{
    float c[4];
    if (!OGL_palette_rgba(index, alpha, c)) return;
    if (to_array) {
        current_rgb[0] = (unsigned char)intround(c[0] * 255.0);
        current_rgb[1] = (unsigned char)intround(c[1] * 255.0);
        current_rgb[2] = (unsigned char)intround(c[2] * 255.0);
        return;
    }
    if (alpha > 0.99f) glColor3f(c[0], c[1], c[2]);
    else glColor4f(c[0], c[1], c[2], alpha);
}

void bind_texture(int tex, int unit)
{
    if (unit < 0 || unit > 3) {
        report_fatal("OGL_bind: Bad texture unit!");
        return;
    }
    // A picture deferred to its first use loads here, or after the list being compiled.
    if (texture_first_bind) texture_first_bind(tex);
    if (o_tex[unit] == tex) return;
    o_tex[unit] = tex;
    if (num_texes == 1 || unit == 0) {
        glBindTexture(GL_TEXTURE_2D, GLuint(tex));
        return;
    }
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, GLuint(tex));
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace

void OGL_setcolorRGBA(float r, float g, float b, float a, int exact)
{
    OGL_flush_2d();
    if (!exact) {
        r *= r_manual_lighting;
        g *= g_manual_lighting;
        b *= b_manual_lighting;
    }
    glColor4f(r, g, b, a);
}

void OGL_setcolorINDEX(int index, float alpha)
{
    OGL_flush_2d();
    set_colour_index(index, alpha);
}

void OGL_bind(int tex, int unit)
{
    OGL_flush_2d();
    bind_texture(tex, unit);
}

void OGL_forget_bindings()
{
    for (int &t : o_tex) t = -1;
}

void OGL_poly_offset(int n)
{
    OGL_flush_2d();
    if (n) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(float(n) * -5.0f, float(n) * 0.0f);
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
}

// ---------------------------------------------------------------------------
// Render state and projection.

namespace {

// What OGL_setstate last left switched on, so it need not ask the driver on every call.
// Code that switches the same state itself says so with OGL_forget_state.
struct state_shadow {
    bool known = false;
    bool fog = false, texture = false, lighting = false, blend = false, alpha = false, depth = false;
};
state_shadow shadow;

// `mask_set` false: the depth mask is known to be as asked already; `colour_set` false: the
// caller owes the colour this leaves current (index 49) and sets it itself.
void set_state(int fog, int texture_units, int lighting, int blend, int depth, int mask, bool mask_set = true,
               bool colour_set = true);

// 2-D primitives gathered while a batch is open: one draw for each run of the same kind
// (quads or lines), state and texture, in the order they were asked for. Each vertex carries
// its colour, so rows of different colours still share a draw.
struct batch_vertex {
    float x, y, z, s, t, r, g, b, a;
};
struct batch_2d {
    int open = 0;  // nested OGL_batch_open calls
    bool sorted = false;  // opened by OGL_batch_open_sorted: primitives join runs (below)
    bool keyed = false;  // the state, texture and kind below are set up for the gathered vertices
    GLenum mode = GL_QUADS;
    int texture_units = 0, blend = 0;
    int fog = FOG_OFF, depth = DEPTH_TEST_OFF;  // the 2-D primitives draw without fog and depth test
    int texture = 0;  // sorted: the texture the key names (bound only when its run is drawn)
    // Sorted: the scissor box the next primitives are cut to (window pixels), set on the driver
    // when their run is drawn and at every flush; `drawn` is what the driver holds.
    struct scissor_box {
        bool on = false;
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const scissor_box &o) const
        {
            return on == o.on && (!on || (x == o.x && y == o.y && w == o.w && h == o.h));
        }
    } scissor, drawn;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};  // the last primitive's, current after a flush
    std::vector<batch_vertex> v;  // kept from frame to frame; sorted: the primitive being gathered
};
batch_2d batch;

// A sorted batch's runs: each the primitives of one kind, state and texture that go out in one
// draw, in their order, with the boxes of window pixels their vertices cover (grown by a margin
// for the pixels a line or an edge reaches, and cut to the scissor box a primitive keeps). A
// primitive joins the latest run of its key unless a run after that one covers a box that meets
// its own: two primitives that may share a pixel keep their order, and the others' order does
// not change the picture. A run keeps a few boxes rather than one around all it holds: one box
// around a run of numerals spread over the panel met nearly every later piece and kept it from
// the run of its own key. The runs' room is kept from frame to frame.
struct run_box {
    float x0, y0, x1, y1;
    bool meets(const run_box &o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    void grow(const run_box &o)
    {
        x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0), x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
    }
};
struct batch_run {
    GLenum mode;
    int texture_units, blend, fog, depth, texture;
    batch_2d::scissor_box scissor;
    run_box all;                 // around every box below
    std::vector<run_box> boxes;  // each around one or more of its primitives
    std::vector<batch_vertex> v;
    bool meets(const run_box &b) const
    {
        if (!all.meets(b)) return false;
        for (const run_box &r : boxes)
            if (r.meets(b)) return true;
        return false;
    }
    // A primitive's box joins the last one where they meet, else stands alone up to a few; past
    // that the last grows around it.
    void take(const run_box &b)
    {
        all.grow(b);
        if (!boxes.empty() && (boxes.size() >= 16 || boxes.back().meets(b))) boxes.back().grow(b);
        else boxes.push_back(b);
    }
};
std::vector<batch_run> runs;
size_t runs_used = 0;
// The driver blends a source by its alpha and its alpha test passes only alpha above zero: a
// blended textured run then draws with the test on, which leaves out the pixels of wholly clear
// texels that blending would leave as they were (a software rasteriser skips their blending).
bool clear_texels_skip = false;
// The texture a textured key without its own takes: the one the last key named, as when keying
// bound it at once.
int sorted_texture = 0;

bool gathering_glyphs = false;  // set while a string or number is gathered

// The client arrays the batch left switched on and pointed at its vertices. Inside an open
// batch they stay so from one draw to the next; every flush switches them off again, so code
// that draws with GL itself after OGL_flush_2d finds them as the program left them.
struct batch_arrays {
    bool on = false, texture = false;
    const batch_vertex *base = nullptr;
};
batch_arrays arrays;
// The batch was keyed without setting the colour a keying leaves current (index 49); a draw
// sets the colour of its last primitive instead, an empty flush sets 49.
bool colour_owed = false;

void arrays_off()
{
    if (!arrays.on) return;
    if (arrays.texture) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    arrays = batch_arrays{};
}

// One draw of these vertices from the client arrays, switched on and pointed at them as needed.
void draw_arrays(GLenum mode, const std::vector<batch_vertex> &v, bool texture)
{
    const GLsizei stride = sizeof(batch_vertex);
    const batch_vertex *base = v.data();
    if (!arrays.on) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        arrays.on = true;
    }
    if (arrays.base != base) {
        glVertexPointer(3, GL_FLOAT, stride, &base->x);
        glColorPointer(4, GL_FLOAT, stride, &base->r);
    }
    // Once on, the coordinates stay on for untextured draws too, where they do nothing.
    if (texture && !arrays.texture) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, stride, &base->s);
        arrays.texture = true;
    } else if (arrays.texture && arrays.base != base) {
        glTexCoordPointer(2, GL_FLOAT, stride, &base->s);
    }
    arrays.base = base;
    glDrawArrays(mode, 0, GLsizei(v.size()));
    ++batch_2d_draws;
}

// The driver's scissor test and box set to b, where it holds another.
void apply_scissor(const batch_2d::scissor_box &b)
{
    if (b == batch.drawn) return;
    if (b.on) {
        if (!batch.drawn.on) glEnable(GL_SCISSOR_TEST);
        glScissor(b.x, b.y, b.w, b.h);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    batch.drawn = b;
}

// Draws a sorted batch's runs in their order, each with its own state, texture and scissor box;
// the driver is left with the scissor box the batch's next primitives are to be cut to.
void draw_runs(bool keep)
{
    batch.keyed = false;
    gathering_glyphs = false;
    if (runs_used == 0) {
        apply_scissor(batch.scissor);
        if (!keep) arrays_off();
        if (!keep && colour_owed) set_colour_index(49, 1.0f);
        colour_owed = false;
        return;
    }
    for (size_t i = 0; i < runs_used; ++i) {
        batch_run &r = runs[i];
        apply_scissor(r.scissor);
        const int blend = r.blend == BLEND_ON && r.texture_units > 0 && clear_texels_skip ? BLEND_AND_ALPHA_TEST : r.blend;
        set_state(r.fog, r.texture_units, LIGHTING_OFF, blend, r.depth, DEPTH_WRITE_OFF, true, false);
        if (r.texture_units > 0 && r.texture > 0) bind_texture(r.texture, 0);
        draw_arrays(r.mode, r.v, r.texture_units > 0);
        r.v.clear();
    }
    runs_used = 0;
    apply_scissor(batch.scissor);
    sorted_texture = o_tex[0];
    colour_owed = false;
    // The runs' vectors keep their room: the arrays point at them no longer.
    arrays_off();
    glColor4f(batch.colour[0], batch.colour[1], batch.colour[2], batch.colour[3]);
}

// A sorted batch takes the primitive just gathered into its run.
void place_primitive()
{
    if (batch.v.empty()) return;
    const float margin = 3.0f;  // layout units: more than a pixel at any window size the panel uses
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    bool bounded = true;
    for (const batch_vertex &v : batch.v) {
        bounded = bounded && std::isfinite(v.x) && std::isfinite(v.y) && v.z == 0.0f;
        x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
    }
    // A primitive off the layout's plane, or with no finite box, keeps its place before and after every other.
    if (!bounded) x0 = y0 = -1e30f, x1 = y1 = 1e30f;
    else x0 -= margin, y0 -= margin, x1 += margin, y1 += margin;
    // A scissor box that cuts none of the primitive's pixels is left out of its key: it may join
    // a run cut to no box or to any box that holds it whole.
    const float left = layout_pixel_x(lookup_x(x0)), right = layout_pixel_x(lookup_x(x1));
    const float bottom = layout_pixel_y(lookup_y(y0)), top = layout_pixel_y(lookup_y(y1));
    const auto holds = [&](const batch_2d::scissor_box &b) {
        return bounded && left >= float(b.x) + 1.0f && right <= float(b.x + b.w) - 1.0f && bottom >= float(b.y) + 1.0f &&
               top <= float(b.y + b.h) - 1.0f;
    };
    batch_2d::scissor_box scissor = batch.scissor;
    if (scissor.on && holds(scissor)) scissor.on = false;
    const auto cuts_alike = [&](const batch_2d::scissor_box &b) { return b == scissor || (!scissor.on && holds(b)); };
    // The pixels it may touch, on the window: within its scissor box where it keeps one (the
    // map's radar picture is the region's size, cut to the map).
    run_box box{left, bottom, right, top};
    if (!bounded) box = {x0, y0, x1, y1};
    else if (scissor.on)
        box = {std::max(left, float(scissor.x) - 1.0f), std::max(bottom, float(scissor.y) - 1.0f),
               std::min(right, float(scissor.x + scissor.w) + 1.0f),
               std::min(top, float(scissor.y + scissor.h) + 1.0f)};
    size_t to = runs_used;
    for (size_t i = runs_used; i-- > 0;) {
        const batch_run &r = runs[i];
        if (r.mode == batch.mode && r.texture_units == batch.texture_units && r.blend == batch.blend && r.fog == batch.fog &&
            r.depth == batch.depth && (batch.texture_units <= 0 || r.texture == batch.texture) && cuts_alike(r.scissor)) {
            to = i;
            break;
        }
        if (r.meets(box)) break;
    }
    if (to == runs_used) {
        if (runs.size() == runs_used) runs.emplace_back();
        batch_run &r = runs[runs_used++];
        r.mode = batch.mode, r.texture_units = batch.texture_units, r.blend = batch.blend;
        r.fog = batch.fog, r.depth = batch.depth, r.texture = batch.texture, r.scissor = scissor;
        r.all = box;
        r.boxes.clear();
    }
    runs[to].take(box);
    std::vector<batch_vertex> &into = runs[to].v;
    into.insert(into.end(), batch.v.begin(), batch.v.end());
    batch.v.clear();
}

// Draws what was gathered; `keep` leaves the arrays on for the batch's next draw.
void draw_batch(bool keep = false)
{
    if (batch.sorted) {
        place_primitive();
        draw_runs(keep);
        return;
    }
    batch.keyed = false;
    gathering_glyphs = false;
    if (batch.v.empty()) {
        if (!keep) arrays_off();
        if (!keep && colour_owed) set_colour_index(49, 1.0f);
        colour_owed = false;
        return;
    }
    draw_arrays(batch.mode, batch.v, batch.texture_units > 0);
    batch.v.clear();
    colour_owed = false;
    // Kept for the next draw, the next keying sets the state and colour.
    if (keep) return;
    arrays_off();
    // The colour a primitive drawn on its own would have left current.
    glColor4f(batch.colour[0], batch.colour[1], batch.colour[2], batch.colour[3]);
}

// Makes the batch ready for vertices of this kind, state and texture (texture 0 or less:
// whatever is bound), drawing what was gathered first if any of them differs. The 2-D
// primitives draw without fog and depth test; the 3-D light sprites with both.
void batch_key(GLenum mode, int texture_units, int blend, int texture, int fog = FOG_OFF, int depth = DEPTH_TEST_OFF)
{
    if (batch.sorted) {
        // The state and texture are set when the primitive's run is drawn.
        if (texture_units > 0 && texture > 0) sorted_texture = texture;
        batch.mode = mode, batch.texture_units = texture_units, batch.blend = blend;
        batch.fog = fog, batch.depth = depth, batch.texture = texture_units > 0 ? sorted_texture : 0;
        batch.keyed = true;
        colour_owed = true;
        return;
    }
    if (batch.keyed && mode == batch.mode && texture_units == batch.texture_units && blend == batch.blend &&
        fog == batch.fog && depth == batch.depth && (texture <= 0 || texture == o_tex[0]))
        return;
    draw_batch(batch.open > 0);
    // With the arrays still on nothing has touched the state since the last keying, which left
    // the depth mask off; the colour goes with the vertices.
    set_state(fog, texture_units, LIGHTING_OFF, blend, depth, DEPTH_WRITE_OFF, !arrays.on, false);
    colour_owed = true;
    if (texture > 0) bind_texture(texture, 0);
    batch.mode = mode;
    batch.texture_units = texture_units;
    batch.blend = blend;
    batch.fog = fog;
    batch.depth = depth;
    batch.keyed = true;
}

void batch_vertex_add(float x, float y, float s, float t, float z = 0.0f)
{
    batch.v.push_back({x, y, z, s, t, batch.colour[0], batch.colour[1], batch.colour[2], batch.colour[3]});
}

// Outside an open batch a primitive is drawn as soon as it is gathered.
void batch_done()
{
    if (!batch.open) draw_batch();
    else if (batch.sorted) place_primitive();
}

}  // namespace

void OGL_batch_open() { ++batch.open; }

void OGL_batch_open_sorted()
{
    if (!batch.sorted && OGL_sort_batches) {
        OGL_flush_2d();
        batch.sorted = true;
        sorted_texture = o_tex[0];
        GLint box[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_SCISSOR_BOX, box);
        batch.scissor = {glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE, box[0], box[1], box[2], box[3]};
        batch.drawn = batch.scissor;
        GLint func = 0, src = 0, dst = 0, equation = 0;
        GLfloat ref = 1.0f;
        glGetIntegerv(GL_ALPHA_TEST_FUNC, &func);
        glGetFloatv(GL_ALPHA_TEST_REF, &ref);
        glGetIntegerv(GL_BLEND_SRC, &src);
        glGetIntegerv(GL_BLEND_DST, &dst);
        glGetIntegerv(GL_BLEND_EQUATION, &equation);
        clear_texels_skip = OGL_skip_clear_texels && func == GL_GREATER && ref == 0.0f && src == GL_SRC_ALPHA &&
                            dst == GL_ONE_MINUS_SRC_ALPHA && equation == GL_FUNC_ADD;
    }
    ++batch.open;
}

void OGL_batch_close()
{
    if (batch.open > 0) --batch.open;
    draw_batch();
    batch.sorted = batch.sorted && batch.open > 0;
}

void OGL_flush_2d()
{
    if (!batch.v.empty() || batch.keyed) draw_batch();
    if (batch.sorted) apply_scissor(batch.scissor);  // code drawing with GL itself finds the box it set
    arrays_off();
}

void OGL_forget_state()
{
    OGL_flush_2d();
    shadow.known = false;
}

void OGL_setstate(int fog, int texture_units, int lighting, int blend, int depth, int mask)
{
    OGL_flush_2d();
    set_state(fog, texture_units, lighting, blend, depth, mask);
}

namespace {

void set_state(int fog, int texture_units, int lighting, int blend, int depth, int mask, bool mask_set,
               bool colour_set)
{
    if (!shadow.known) {
        shadow.fog = glIsEnabled(GL_FOG);
        shadow.texture = glIsEnabled(GL_TEXTURE_2D);
        shadow.lighting = glIsEnabled(GL_LIGHTING);
        shadow.blend = glIsEnabled(GL_BLEND);
        shadow.alpha = glIsEnabled(GL_ALPHA_TEST);
        shadow.depth = glIsEnabled(GL_DEPTH_TEST);
        shadow.known = true;
    }
    int cur_fog = shadow.fog ? FOG_ON : FOG_OFF;
    int cur_tex = shadow.texture ? num_texes : 0;
    int cur_lit = shadow.lighting ? LIGHTING_ON : LIGHTING_OFF;
    bool cur_blend = shadow.blend, cur_alpha = shadow.alpha;
    int cur_depth = shadow.depth ? DEPTH_TEST_ON : DEPTH_TEST_OFF;
    shadow.fog = fog == FOG_ON;
    if (texture_units != cur_tex) shadow.texture = texture_units > 0;
    shadow.lighting = lighting == LIGHTING_ON;
    shadow.depth = depth == DEPTH_TEST_ON;
    shadow.blend = blend == BLEND_ON || blend == BLEND_AND_ALPHA_TEST;
    shadow.alpha = blend == ALPHA_TEST || blend == BLEND_AND_ALPHA_TEST;

    if (fog != cur_fog) {
        if (fog == FOG_ON) glEnable(GL_FOG);
        else glDisable(GL_FOG);
    }
    if (texture_units != cur_tex) {
        if (texture_units > 0) glEnable(GL_TEXTURE_2D);
        else glDisable(GL_TEXTURE_2D);
    }
    if (lighting != cur_lit) {
        if (lighting == LIGHTING_ON) {
            glEnable(GL_LIGHTING);
            glEnable(GL_LIGHT0);
        } else {
            glDisable(GL_LIGHTING);
            glDisable(GL_LIGHT0);
        }
    }
    if (depth != cur_depth) {
        if (depth == DEPTH_TEST_ON) glEnable(GL_DEPTH_TEST);
        else glDisable(GL_DEPTH_TEST);
    }
    if (mask_set) glDepthMask(mask == DEPTH_WRITE_ON ? GL_TRUE : GL_FALSE);

    bool want_blend = blend == BLEND_ON || blend == BLEND_AND_ALPHA_TEST;
    bool want_alpha = blend == ALPHA_TEST || blend == BLEND_AND_ALPHA_TEST;
    if (want_blend != cur_blend) {
        if (want_blend) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
    }
    if (want_alpha != cur_alpha) {
        if (want_alpha) glEnable(GL_ALPHA_TEST);
        else glDisable(GL_ALPHA_TEST);
    }

    if (texture_units != cur_tex) {
        int old = cur_tex;
        int units = ren.num_tex_units;
        num_texes = texture_units < 0 ? 0 : texture_units > units ? units : texture_units;
        if (num_texes > 1 || old > 1) {
            for (int i = 1; i <= 4 && i <= units; i++) {
                if (i <= num_texes) {
                    glActiveTexture(GLenum(GL_TEXTURE0 + i - 1));
                    glEnable(GL_TEXTURE_2D);
                } else if (i <= old) {
                    glActiveTexture(GLenum(GL_TEXTURE0 + i - 1));
                    glDisable(GL_TEXTURE_2D);
                }
            }
            glActiveTexture(GL_TEXTURE0);
        }
    }
    if (colour_set) set_colour_index(49, 1.0f);
}

}  // namespace

void OGL_viewport(int type, float l, float b, float r, float t, float x1, float y1, float x2, float y2, float near_clip,
                  float cull_depth, float far_clip, float zoom)
{
    OGL_flush_2d();
    if (type != 2 && type != 3) {
        report_fatal("OGL_viewport: Bad viewport type!");
        return;
    }
    if (type == 3) {
        float w = x2 - x1, h = y2 - y1;
        float hw = w != 0.0f ? h / w : 1.0f;
        float c = cull_depth;
        float pts[5][3] = {{0, 0, -near_clip},
                           {c * l, c * b * hw, -c},
                           {c * l, c * t * hw, -c},
                           {c * r, c * t * hw, -c},
                           {c * r, c * b * hw, -c}};
        for (int i = 0; i < 5; i++) {
            float wv[3];
            view_to_wrl(pts[i], wv);
            for (int k = 0; k < 3; k++) {
                if (i == 0 || wv[k] < ren.view_lo_xyz[k]) ren.view_lo_xyz[k] = wv[k];
                if (i == 0 || wv[k] > ren.view_hi_xyz[k]) ren.view_hi_xyz[k] = wv[k];
            }
        }
        l *= near_clip, r *= near_clip, b *= near_clip, t *= near_clip;
        x1 = layout_pixel_x(x1);
        x2 = layout_pixel_x(x2);
        y1 = layout_pixel_y(y1);
        y2 = layout_pixel_y(y2);
    } else {
        l = l - wnd.xoff;
        r = r + wnd.xoff + 1024.0f;
        b = b + layout_window_bottom();
        t = t + layout_window_top();
        x2 = x2 + float(dsp.x_res_now);
        y2 = y2 + float(dsp.y_res_now);
    }
    if (zoom == 0.0f) zoom = 1.0f;
    // l and r are at the near plane by now.
    ogl_pixel_tangent = type == 3 && x2 > x1 && near_clip > 0.0f ? (r - l) / zoom / near_clip / (x2 - x1) : 0.0f;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (type == 2) {
        glOrtho(l / zoom, r / zoom, b / zoom, t / zoom, -1.0, 1.0);
    } else {
        float hw = (x2 - x1) != 0.0f ? (y2 - y1) / (x2 - x1) : 1.0f;
        glFrustum(l / zoom, r / zoom, b * hw / zoom, t * hw / zoom, near_clip, far_clip);
    }
    glViewport(GLint(x1), GLint(y1), GLsizei(x2 - x1), GLsizei(y2 - y1));
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void OGL_clip_matrix(float clip[16])
{
    float model[16], projection[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, model);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += projection[k * 4 + r] * model[c * 4 + k];
            clip[c * 4 + r] = sum;
        }
}

bool OGL_seen_clip_matrix(float clip[16])
{
    OGL_clip_matrix(clip);
    GLint vp[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, vp);
    if (vp[2] <= 0 || vp[3] <= 0) return false;
    int box[4];
    if (!OGL_scissor_box_get(box)) return true;
    for (int a = 0; a < 2; ++a) {
        const float size = float(vp[2 + a]);
        const float lo = fltmax2(-1.0f, 2.0f * float(box[a] - 1 - vp[a]) / size - 1.0f);
        const float hi = fltmin2(1.0f, 2.0f * float(box[a] + box[2 + a] + 1 - vp[a]) / size - 1.0f);
        if (hi <= lo) return false;
        for (int c = 0; c < 4; ++c) {
            float &e = clip[4 * c + a];
            e = (2.0f * e - (hi + lo) * clip[4 * c + 3]) / (hi - lo);
        }
    }
    return true;
}

bool OGL_clip_unseen(const float clip[16], const float *xyz, int n, int stride)
{
    unsigned all = 0x3F;
    for (int k = 0; k < n && all != 0; ++k, xyz += stride) {
        float p[4];
        for (int r = 0; r < 4; ++r) p[r] = clip[r] * xyz[0] + clip[4 + r] * xyz[1] + clip[8 + r] * xyz[2] + clip[12 + r];
        unsigned past = 0;
        for (int a = 0; a < 3; ++a) {
            if (p[a] > p[3]) past |= 1u << (2 * a);
            if (p[a] < -p[3]) past |= 2u << (2 * a);
        }
        all &= past;
    }
    return all != 0;
}

namespace {

// The box OGL_scissors is cut to and OGL_scissors_end goes back to, while on.
bool bound_on = false;
int bound[4];

}  // namespace

void OGL_scissors_bound(bool on, const int box[4])
{
    bound_on = on;
    if (on) std::copy(box, box + 4, bound);
}

void OGL_scissors(float x, float y, float dx, float dy)
{
    float left = layout_pixel_x(lookup_x(wnd.win_x + x));
    float right = layout_pixel_x(lookup_x(wnd.win_x + x + dx));
    float bottom = layout_pixel_y(lookup_y(wnd.win_y + y));
    float top = layout_pixel_y(lookup_y(wnd.win_y + y + dy));
    int box[4] = {GLint(left), GLint(bottom), GLsizei(right - left), GLsizei(top - bottom)};
    if (bound_on) {
        const int x0 = std::max(box[0], bound[0]), y0 = std::max(box[1], bound[1]);
        const int x1 = std::min(box[0] + box[2], bound[0] + bound[2]), y1 = std::min(box[1] + box[3], bound[1] + bound[3]);
        box[0] = x0, box[1] = y0, box[2] = std::max(0, x1 - x0), box[3] = std::max(0, y1 - y0);
    }
    OGL_scissor_box_set(true, box);
}

void OGL_scissors_end()
{
    const int none[4] = {0, 0, 0, 0};
    OGL_scissor_box_set(bound_on, bound_on ? bound : none);
}

namespace {

// The scene's regions and the box round them while the frame sets them.
int scene_regions_n = 0;
int scene_regions_box[3][4], scene_regions_bound[4];

}  // namespace

void OGL_scene_regions(int n, const int regions[][4], const int box[4])
{
    scene_regions_n = n >= 2 ? std::min(n, 3) : 0;
    for (int k = 0; k < scene_regions_n; ++k) std::copy(regions[k], regions[k] + 4, scene_regions_box[k]);
    if (scene_regions_n) std::copy(box, box + 4, scene_regions_bound);
}

int OGL_scene_region_count() { return scene_regions_n; }

void OGL_scene_region_scissor(int k)
{
    const int *b = k >= 0 && k < scene_regions_n ? scene_regions_box[k] : scene_regions_bound;
    glScissor(b[0], b[1], b[2], b[3]);
}

bool OGL_scissor_box_get(int box[4])
{
    if (batch.sorted) {
        box[0] = batch.scissor.x, box[1] = batch.scissor.y, box[2] = batch.scissor.w, box[3] = batch.scissor.h;
        return batch.scissor.on;
    }
    GLint b[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, b);
    for (int k = 0; k < 4; ++k) box[k] = b[k];
    return glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
}

void OGL_scissor_box_set(bool on, const int box[4])
{
    if (batch.sorted) {
        // Kept with the primitives that follow; set on the driver when they are drawn.
        if (on) batch.scissor = {true, box[0], box[1], box[2], box[3]};
        else batch.scissor.on = false;
        return;
    }
    OGL_flush_2d();
    if (on) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(box[0], box[1], box[2], box[3]);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void OGL_setspec(float amount)
{
    OGL_flush_2d();
    float s = amount * rgb_gload;
    float specular[4] = {s, s, s, 1.0f};
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT, GL_SHININESS, 128.0f);
}

void OGL_sbuf()
{
    OGL_flush_2d();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    PLAT_swap_buffers(active_dc);
    OGL_forget_state();  // each frame starts from what the driver says
}

// ---------------------------------------------------------------------------
// 2-D primitives.

void BUF_point(int x, int y)
{
    // The scratch image is 1024 x 1024 here; points outside it are dropped.
    if (x < 0 || y < 0 || x >= 1024 || y >= 1024) return;
    unsigned char *p = scratch_array + (size_t(y) * 1024 + size_t(x)) * 4;
    p[0] = current_rgb[0];
    p[1] = current_rgb[1];
    p[2] = current_rgb[2];
    p[3] = 255;
}

namespace {

// Sets the colour of the next vertices gathered; false for an index outside the palette.
bool batch_colour(int colour, float alpha)
{
    return OGL_palette_rgba(colour, alpha, batch.colour);
}

void batch_quad(float x1, float y1, float s1, float t1, float x2, float y2, float s2, float t2, float x3, float y3,
                float s3, float t3, float x4, float y4, float s4, float t4)
{
    batch_vertex_add(x1, y1, s1, t1);
    batch_vertex_add(x2, y2, s2, t2);
    batch_vertex_add(x3, y3, s3, t3);
    batch_vertex_add(x4, y4, s4, t4);
}

void batch_line(float x1, float y1, float x2, float y2)
{
    batch_vertex_add(x1, y1, 0.0f, 0.0f);
    batch_vertex_add(x2, y2, 0.0f, 0.0f);
}

}  // namespace

void OGL_line(int colour, float alpha, float x1, float y1, float x2, float y2)
{
    if (to_array) {
        OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, alpha < 0.99f ? BLEND_ON : BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
        OGL_setcolorINDEX(colour, alpha);
        float x = wnd.win_x + x1, y = wnd.win_y + y1;
        float dx = x2 - x1, dy = y2 - y1;
        float len = std::sqrt(dx * dx + dy * dy);
        float sx = len > 0.0f ? dx / len : 0.0f, sy = len > 0.0f ? dy / len : 0.0f;
        for (int i = 0; float(i) < len + 0.5f; i++) {
            BUF_point(intround(x), intround(y));
            x += sx;
            y += sy;
        }
        return;
    }
    batch_key(GL_LINES, 0, alpha < 0.99f ? BLEND_ON : BLEND_OFF, 0);
    if (!batch_colour(colour, alpha)) return;
    batch_line(wnd.win_x + x1 + 0.5f, wnd.win_y + y1 + 0.5f, wnd.win_x + x2 + 0.5f, wnd.win_y + y2 + 0.5f);
    batch_done();
}

void OGL_lines_3d(int colour, float alpha, const float *xyz, int segments)
{
    if (!xyz || segments <= 0) return;
    batch_key(GL_LINES, 0, BLEND_ON, 0);
    if (!batch_colour(colour, alpha)) return;
    for (int k = 0; k < 2 * segments; ++k, xyz += 3) batch_vertex_add(xyz[0], xyz[1], 0.0f, 0.0f, xyz[2]);
    batch_done();
}

void OGL_fillrect(int colour, float alpha, float x, float y, float dx, float dy)
{
    x += wnd.win_x;
    y += wnd.win_y;
    if (to_array) {
        OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
        OGL_setcolorINDEX(colour, alpha);
        int x0 = intround(x), x1 = intround(x + dx);
        int y0 = intround(y), y1 = intround(y + dy);
        if (x0 < 0) x0 = 0;
        if (y0 < 0) y0 = 0;
        if (x1 > 1024) x1 = 1024;
        if (y1 > 1024) y1 = 1024;
        for (int j = y0; j < y1; j++)
            for (int i = x0; i < x1; i++) BUF_point(i, j);
        return;
    }
    batch_key(GL_QUADS, 0, BLEND_ON, 0);
    if (!batch_colour(colour, alpha)) return;
    batch_quad(x, y, 0, 0, x, y + dy, 0, 0, x + dx, y + dy, 0, 0, x + dx, y, 0, 0);
    batch_done();
}

void OGL_framerect(int colour, float alpha, float x, float y, float dx, float dy)
{
    x += wnd.win_x + 0.5f;
    y += wnd.win_y + 0.5f;
    // Four separate sides cover the pixels the closed line strip covered.
    batch_key(GL_LINES, 0, alpha < 0.99f ? BLEND_ON : BLEND_OFF, 0);
    if (!batch_colour(colour, alpha)) return;
    batch_line(x, y, x, y + dy);
    batch_line(x, y + dy, x + dx, y + dy);
    batch_line(x + dx, y + dy, x + dx, y);
    batch_line(x + dx, y, x, y);
    batch_done();
}

void OGL_grayrect(float x1, float y1, float x2, float y2, float alpha)
{
    x1 += wnd.win_x, x2 += wnd.win_x;
    y1 += wnd.win_y, y2 += wnd.win_y;
    batch_key(GL_QUADS, 0, BLEND_ON, 0);
    batch_colour(33, alpha);
    batch_quad(x1, y1, 0, 0, x1, y2, 0, 0, x2, y2, 0, 0, x2, y1, 0, 0);
    batch_done();
}

void OGL_2dquad(int texture, int colour, float alpha, float x1, float y1, float s1, float t1, float x2, float y2,
                float s2, float t2, float x3, float y3, float s3, float t3, float x4, float y4, float s4, float t4,
                int texture_units, int blend)
{
    batch_key(GL_QUADS, texture_units, blend, texture);
    if (!batch_colour(colour, alpha)) return;
    const float wx = wnd.win_x, wy = wnd.win_y;
    batch_quad(wx + x1, wy + y1, s1, t1, wx + x2, wy + y2, s2, t2, wx + x3, wy + y3, s3, t3, wx + x4, wy + y4, s4, t4);
    batch_done();
}

void OGL_2dquads(int texture, int colour, float alpha, const float *xyst, int quads, int texture_units, int blend)
{
    if (!xyst || quads <= 0) return;
    batch_key(GL_QUADS, texture_units, blend, texture);
    if (!batch_colour(colour, alpha)) return;
    const float wx = wnd.win_x, wy = wnd.win_y;
    for (int q = 0; q < quads; ++q)
        for (int c = 0; c < 4; ++c) {
            const float *v = xyst + 16 * q + 4 * c;
            batch_vertex_add(wx + v[0], wy + v[1], v[2], v[3]);
        }
    batch_done();
}

void OGL_3dquad_st(const float *p1, const float *p2, const float *p3, const float *p4, float s1, float t1, float s2,
                   float t2)
{
    quad_normal(p1, p2, p3);
    OGL_multi_st(s1, t1);
    glVertex3fv(p1);
    OGL_multi_st(s1, t2);
    glVertex3fv(p2);
    OGL_multi_st(s2, t2);
    glVertex3fv(p3);
    OGL_multi_st(s2, t1);
    glVertex3fv(p4);
}

void OGL_pixel_matrices_push(const int vp[4])
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(vp[0], vp[0] + vp[2], vp[1], vp[1] + vp[3], -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void OGL_pixel_matrices_pop()
{
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

unsigned OGL_own_texture_name()
{
    // The driver's own generator hands out the name after the highest bound so far, which a
    // slot or a plug-in not yet loaded binds by number later.
    static GLuint next = 1u << 24;
    while (glIsTexture(next)) ++next;
    return next++;
}

namespace {

// The window's pixels over the tiles' solid blocks, copied once the background has been drawn
// the same way two frames running (the same view, viewport, colour, texture state and tiles)
// and put back from the copy while it stays so: a texel for each pixel, where filtering the
// tiles again costs a software rasteriser several times as much. The copy is of the window's
// own pixels, so what is put back is what the tiles drew there.
struct background_key {
    float clip[16] = {}, colour[4] = {};
    GLint view[4] = {}, env = 0, buffer = 0;
    unsigned loads[12] = {};
    bool operator==(const background_key &o) const
    {
        return std::equal(clip, clip + 16, o.clip) && std::equal(colour, colour + 4, o.colour) &&
               std::equal(view, view + 4, o.view) && env == o.env && buffer == o.buffer &&
               std::equal(loads, loads + 12, o.loads);
    }
};
struct kept_background {
    GLuint texture = 0;
    int w = 0, h = 0;
    bool held = false;
    background_key key, last;
    std::vector<float> quads;  // x, y, s, t a corner; the room kept from frame to frame
    bool early = false;        // the solid blocks' parts outside early_box put back already this frame
    int early_box[4] = {};
};
kept_background kept_bg;

background_key background_key_now(const float clip[16], const GLint view[4])
{
    background_key k;
    std::copy(clip, clip + 16, k.clip);
    std::copy(view, view + 4, k.view);
    glGetFloatv(GL_CURRENT_COLOR, k.colour);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &k.env);
    glGetIntegerv(GL_DRAW_BUFFER, &k.buffer);
    std::copy(background_loads, background_loads + 12, k.loads);
    return k;
}

// The window's pixels of the viewport copied into the kept texture.
void keep_background(const background_key &key)
{
    kept_background &k = kept_bg;
    const int w = key.view[0] + key.view[2], h = key.view[1] + key.view[3];
    if (key.view[2] <= 0 || key.view[3] <= 0 || w > 8192 || h > 8192) return;
    if (!k.texture || !glIsTexture(k.texture)) {
        k.texture = OGL_own_texture_name();
        k.w = k.h = 0;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, k.texture);
    OGL_forget_bindings();
    if (k.w != w || k.h != h) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Made in the window's own channel order, which the driver then samples without turning round.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        k.w = w, k.h = h;
    }
    GLint read = 0;
    glGetIntegerv(GL_READ_BUFFER, &read);
    glReadBuffer(GLenum(key.buffer));
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, key.view[0], key.view[1], key.view[0], key.view[1], key.view[2], key.view[3]);
    glReadBuffer(GLenum(read));
    k.held = true;
    k.key = key;
}

// The layout's point (x, y) in window pixels, as the driver places it under the clip matrix and viewport.
void layout_to_window(const float clip[16], const GLint view[4], float x, float y, float *wx, float *wy)
{
    const float cx = clip[0] * x + clip[4] * y + clip[12], cy = clip[1] * x + clip[5] * y + clip[13];
    const float cw = clip[3] * x + clip[7] * y + clip[15];
    *wx = float(view[0]) + 0.5f * (cx / cw + 1.0f) * float(view[2]);
    *wy = float(view[1]) + 0.5f * (cy / cw + 1.0f) * float(view[3]);
}

// The kept pixels put back over the solid blocks' boxes on the window, in one draw with the
// window's pixels as coordinates. With `early` only their parts outside the window's box
// (x, y, width, height), which is kept; after that, only their parts inside it.
template <class To_window>
void put_kept_background(const To_window &to_window, const int *early = nullptr)
{
    kept_background &k = kept_bg;
    k.quads.clear();
    if (early) std::copy(early, early + 4, k.early_box);
    const bool inside = !early && k.early;
    k.early = early != nullptr;
    const float X0 = float(k.early_box[0]), Y0 = float(k.early_box[1]);
    const float X1 = X0 + float(k.early_box[2]), Y1 = Y0 + float(k.early_box[3]);
    const float sw = 1.0f / float(k.w), th = 1.0f / float(k.h);
    const auto quad = [&](float l, float b, float r, float u) {
        if (!(r > l && u > b)) return;
        const float c[4][4] = {{l, b, l * sw, b * th}, {l, u, l * sw, u * th}, {r, u, r * sw, u * th}, {r, b, r * sw, b * th}};
        k.quads.insert(k.quads.end(), &c[0][0], &c[0][0] + 16);
    };
    for (int t = 0; t < 12; t++)
        for (const tile_piece &p : background_solid[t]) {
            const float tx = 256.0f * float(t % 4), ty = 256.0f * float(t / 4);
            float x0, y0, x1, y1;
            to_window(tx + float(p.x0), ty + float(p.y0), &x0, &y0);
            to_window(tx + float(p.x1), ty + float(p.y1), &x1, &y1);
            // The box's own corners: a pixel drawn has its centre in the box, and one a rounding
            // takes just past its edge still samples only the opaque texels beside it.
            const float l = std::min(x0, x1), r = std::max(x0, x1), b = std::min(y0, y1), u = std::max(y0, y1);
            if (!(r > l && u > b)) continue;
            // Cut at the box's whole-pixel edges, each pixel centre falls in one part alone.
            if (early) {
                quad(l, b, r, std::min(u, Y0));
                quad(l, std::max(b, Y1), r, u);
                quad(l, std::max(b, Y0), std::min(r, X0), std::min(u, Y1));
                quad(std::max(l, X1), std::max(b, Y0), r, std::min(u, Y1));
            } else if (inside) {
                quad(std::max(l, X0), std::max(b, Y0), std::min(r, X1), std::min(u, Y1));
            } else {
                quad(l, b, r, u);
            }
        }
    if (k.quads.empty()) return;
    const GLint *vp = k.key.view;
    // Every texel put back is opaque: the alpha test (on for the tiles) would only cost the
    // rasteriser its work per pixel. It is put back as it was found.
    const GLboolean alpha_test = glIsEnabled(GL_ALPHA_TEST);
    glDisable(GL_ALPHA_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, k.texture);
    OGL_forget_bindings();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    OGL_pixel_matrices_push(vp);
    glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), k.quads.data());
    glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), k.quads.data() + 2);
    glDrawArrays(GL_QUADS, 0, GLsizei(k.quads.size() / 4));
    OGL_pixel_matrices_pop();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, k.key.env);
    if (alpha_test) glEnable(GL_ALPHA_TEST);
}

}  // namespace

bool OGL_background_put_early(const int box[4])
{
    kept_background &k = kept_bg;
    k.early = false;
    if (!OGL_background_pieces || !k.held || !glIsTexture(k.texture)) return false;
    GLint buffer = 0;
    glGetIntegerv(GL_DRAW_BUFFER, &buffer);
    if (buffer != k.key.buffer) return false;
    // Where the background's draw puts the copy back: the window's pixels of the layout under
    // the matrices and viewport the copy was made with.
    const float *clip = k.key.clip;
    const GLint *view = k.key.view;
    const auto to_window = [&](float x, float y, float *wx, float *wy) { layout_to_window(clip, view, x, y, wx, wy); };
    OGL_flush_2d();
    // Whatever state the frame starts in is left as found, the caches' included.
    glPushAttrib(GL_ENABLE_BIT | GL_VIEWPORT_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
                 GL_TRANSFORM_BIT | GL_POLYGON_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    // The units past the first that the state set last may have left on.
    const int extra = shadow.known ? num_texes - 1 : 3;
    for (int u = 1; u <= extra && u < ren.num_tex_units; u++) {
        glActiveTexture(GLenum(GL_TEXTURE0 + u));
        glDisable(GL_TEXTURE_2D);
    }
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    for (GLenum cap : {GL_FOG, GL_LIGHTING, GL_BLEND, GL_DEPTH_TEST, GL_SCISSOR_TEST, GL_CULL_FACE}) glDisable(cap);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glViewport(view[0], view[1], view[2], view[3]);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    put_kept_background(to_window, box);
    glPopClientAttrib();
    glPopAttrib();
    OGL_forget_bindings();
    return !k.quads.empty();
}

void OGL_background_early_drop() { kept_bg.early = false; }

void OGL_plot_background()
{
    bool sim = app_id == APP_VANTREL;
    // A screen larger than the layout shows the window colour around it (the simulator's main
    // screen has its scene there).
    if (!(sim && wnd.top_win == WIN_MAIN) && (wnd.xoff > 0.5f || wnd.yoff > 0.5f)) {
        OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
        OGL_setcolorINDEX(36, 1.0f);
        glBegin(GL_QUADS);
        glVertex2f(-wnd.xoff, layout_window_bottom());
        glVertex2f(-wnd.xoff, layout_window_top());
        glVertex2f(1024.0f + wnd.xoff, layout_window_top());
        glVertex2f(1024.0f + wnd.xoff, layout_window_bottom());
        glEnd();
    }
    bool see_through = sim && wnd.top_win == WIN_MAIN && link_int(draw_links.transparent_panel);
    OGL_setstate(FOG_OFF, 1, LIGHTING_OFF, see_through ? BLEND_ON : ALPHA_TEST, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    OGL_setcolorRGBA(1.0f, 1.0f, 1.0f, see_through ? 0.4f : 1.0f, 0);
    // The twelve tiles from one array (x, y, s, t a corner), a draw per tile's texture.
    static float tiles[12][4][4];
    static bool made = false;
    if (!made) {
        for (int i = 0; i < 4; i++)
            for (int j = 0; j < 3; j++) {
                const float x = 256.0f * float(i), y = 256.0f * float(j);
                const float corner[4][4] = {{x, y, 0, 0},
                                            {x, y + 256.0f, 0, 1},
                                            {x + 256.0f, y + 256.0f, 1, 1},
                                            {x + 256.0f, y, 1, 0}};
                std::memcpy(tiles[3 * i + j], corner, sizeof corner);
            }
        made = true;
    }
    // Alpha-tested and opaque, a tile is drawn under the scissor test only over its pieces
    // that hold ink: the same quad, so every pixel drawn samples as before. The layout's
    // pixels in the window as the driver places them, from the matrices and viewport in force.
    float clip[16];
    OGL_clip_matrix(clip);
    GLint view[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, view);
    const auto to_window = [&](float x, float y, float *wx, float *wy) { layout_to_window(clip, view, x, y, wx, wy); };
    const bool flat = clip[3] == 0.0f && clip[7] == 0.0f && clip[15] != 0.0f;
    const bool cut = OGL_background_pieces && !see_through && flat;
    int kept[4] = {0, 0, 0, 0};
    const bool was_on = cut && OGL_scissor_box_get(kept);
    // Under another scissor box the window keeps pixels the tiles did not draw: no copy then.
    const bool keep = cut && !was_on;
    background_key key;
    if (keep) key = background_key_now(clip, view);
    const bool put = keep && kept_bg.held && key == kept_bg.key && glIsTexture(kept_bg.texture);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    if (put) put_kept_background(to_window);
    glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), &tiles[0][0][0]);
    glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), &tiles[0][0][2]);
    bool scissored = false;
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 3; j++) {
            // Alpha-tested, a wholly clear tile draws nothing (every tile, in the views
            // without a panel).
            if (!see_through && background_shown[4 * j + i].empty()) continue;
            const std::vector<tile_piece> &pieces = (put ? background_edges : background_pieces)[4 * j + i];
            if (!see_through && pieces.empty()) continue;
            bind_texture(TEX_BACKGROUND.lo + 4 * j + i, 0);
            const bool whole = pieces.size() == 1 && pieces[0].x0 == 0 && pieces[0].y0 == 0 && pieces[0].x1 == 256 &&
                               pieces[0].y1 == 256;
            if (!cut || whole) {
                if (scissored) {
                    if (was_on) glScissor(kept[0], kept[1], kept[2], kept[3]);
                    else glDisable(GL_SCISSOR_TEST);
                    scissored = false;
                }
                glDrawArrays(GL_QUADS, 4 * (3 * i + j), 4);
                continue;
            }
            for (const tile_piece &p : pieces) {
                float x0, y0, x1, y1;
                to_window(256.0f * float(i) + float(p.x0), 256.0f * float(j) + float(p.y0), &x0, &y0);
                to_window(256.0f * float(i) + float(p.x1), 256.0f * float(j) + float(p.y1), &x1, &y1);
                // A pixel of slack each way: the piece's edges need not fall on pixel centres.
                int b[4] = {int(std::floor(std::min(x0, x1))) - 1, int(std::floor(std::min(y0, y1))) - 1,
                            int(std::ceil(std::max(x0, x1))) + 1, int(std::ceil(std::max(y0, y1))) + 1};
                if (was_on) {
                    b[0] = std::max(b[0], kept[0]), b[1] = std::max(b[1], kept[1]);
                    b[2] = std::min(b[2], kept[0] + kept[2]), b[3] = std::min(b[3], kept[1] + kept[3]);
                }
                if (b[2] <= b[0] || b[3] <= b[1]) continue;
                glScissor(b[0], b[1], b[2] - b[0], b[3] - b[1]);
                if (!scissored && !was_on) glEnable(GL_SCISSOR_TEST);
                scissored = true;
                glDrawArrays(GL_QUADS, 4 * (3 * i + j), 4);
            }
        }
    if (scissored) {
        if (was_on) glScissor(kept[0], kept[1], kept[2], kept[3]);
        else glDisable(GL_SCISSOR_TEST);
    }
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    if (keep && !put && key == kept_bg.last) keep_background(key);
    if (keep) kept_bg.last = key;
    kept_bg.early = false;
    // The coordinates current as drawing each corner at once left them.
    glTexCoord2f(1, 0);
}

namespace {

// The pieces of a 256 x 256 tile a draw is cut to: blocks of 8 x 8 texels, each holding ink
// when a texel of it or beside it (a linear sample's reach; the tile clamps at its edges) has
// alpha, gathered into bands of block rows, each band drawn as the runs of block columns that
// hold ink in any of its rows. The bands are chosen to cost the fewest texels drawn, a draw
// counted as the 1,024 texels a software rasteriser shades for about what it costs to take in.
// `kind` 0: the blocks with ink; 1: those with ink but not solid (every texel of them and beside
// them opaque); 2: the solid ones, a run holding solid blocks only.
constexpr int B = 8, K = 256 / B;
std::vector<tile_piece> background_tile_pieces(const bool ink[K][K], const bool solid[K][K], int kind)
{
    constexpr int N = 256;
    constexpr long draw_cost = 1024;
    // The runs of a band of block rows r0..r1-1 and the texels they draw.
    const auto runs = [&](int r0, int r1, std::vector<tile_piece> *out) {
        long texels = 0;
        int start = -1;
        for (int bx = 0; bx <= K; bx++) {
            bool any = false;
            if (kind == 2) {
                any = bx < K;
                for (int by = r0; bx < K && by < r1 && any; by++) any = solid[by][bx];
            } else {
                for (int by = r0; bx < K && by < r1 && !any; by++) any = ink[by][bx] && !(kind == 1 && solid[by][bx]);
            }
            if (any && start < 0) start = bx;
            if (!any && start >= 0) {
                texels += draw_cost + long(bx - start) * B * long(r1 - r0) * B;
                if (out) out->push_back({start * B, r0 * B, bx * B, r1 * B});
                start = -1;
            }
        }
        return texels;
    };
    if (kind == 2) {
        // All go out in one draw: each block row's runs, a run joining the one above it where
        // they span the same columns.
        std::vector<tile_piece> rows;
        for (int r = 0; r < K; r++) {
            const size_t from = rows.size();
            runs(r, r + 1, &rows);
            for (size_t i = from; i < rows.size();) {
                auto above = std::find_if(rows.begin(), rows.begin() + long(from), [&](const tile_piece &a) {
                    return a.x0 == rows[i].x0 && a.x1 == rows[i].x1 && a.y1 == rows[i].y0;
                });
                if (above == rows.begin() + long(from)) {
                    i++;
                    continue;
                }
                above->y1 = rows[i].y1;
                rows.erase(rows.begin() + long(i));
            }
        }
        return rows;
    }
    long best[K + 1];
    int cut_at[K + 1];
    best[0] = 0;
    for (int r = 1; r <= K; r++) {
        best[r] = -1;
        for (int r0 = 0; r0 < r; r0++) {
            const long c = best[r0] + runs(r0, r, nullptr);
            if (best[r] < 0 || c < best[r]) best[r] = c, cut_at[r] = r0;
        }
    }
    std::vector<tile_piece> pieces;
    for (int r = K; r > 0; r = cut_at[r]) runs(cut_at[r], r, &pieces);
    // The tile whole costs one draw: cut only when the pieces cost less.
    if (kind != 2 && best[K] >= draw_cost + long(N) * N) pieces.assign(1, tile_piece{0, 0, N, N});
    return pieces;
}

}  // namespace

bool OGL_background_pieces = true;

void OGL_background_tile_loaded(int tile, const unsigned char *rgba)
{
    if (tile < 0 || tile >= 12) return;
    texel_box shown{256, 256, -1, -1}, clear{256, 256, -1, -1};
    // A block takes in the texels of its own 8 x 8 and the ring of texels beside it (a linear
    // sample's reach): each texel row is first gathered over each block's columns, then each
    // block over its rows. Every new picture of the background comes through here.
    static bool row_ink[256][K], row_solid[256][K];
    for (int y = 0; y < 256; y++) {
        unsigned char a[256];
        for (int x = 0; x < 256; x++) a[x] = rgba[4 * (256 * y + x) + 3];
        bool group_ink[K], group_solid[K];
        for (int bx = 0; bx < K; bx++) {
            std::uint64_t g;
            std::memcpy(&g, a + B * bx, sizeof g);
            group_ink[bx] = g != 0, group_solid[bx] = g == ~std::uint64_t{0};
        }
        for (int bx = 0; bx < K; bx++) {
            const int left = B * bx - 1, right = B * bx + B;
            row_ink[y][bx] = group_ink[bx] || (left >= 0 && a[left]) || (right < 256 && a[right]);
            row_solid[y][bx] = group_solid[bx] && (left < 0 || a[left] == 255) && (right >= 256 || a[right] == 255);
        }
        // The row's first and last texels with alpha, and not wholly opaque, found from their groups.
        int first = 0, last = K - 1;
        while (first < K && !group_ink[first]) first++;
        if (first < K) {
            while (!group_ink[last]) last--;
            int x0 = B * first, x1 = B * last + B - 1;
            while (!a[x0]) x0++;
            while (!a[x1]) x1--;
            shown.x0 = std::min(shown.x0, x0), shown.x1 = std::max(shown.x1, x1);
            shown.y0 = std::min(shown.y0, y), shown.y1 = y;
        }
        first = 0, last = K - 1;
        while (first < K && group_solid[first]) first++;
        if (first < K) {
            while (group_solid[last]) last--;
            int x0 = B * first, x1 = B * last + B - 1;
            while (a[x0] == 255) x0++;
            while (a[x1] == 255) x1--;
            clear.x0 = std::min(clear.x0, x0), clear.x1 = std::max(clear.x1, x1);
            clear.y0 = std::min(clear.y0, y), clear.y1 = y;
        }
    }
    background_shown[tile] = shown;
    background_clear[tile] = clear;
    static bool ink[K][K], solid[K][K];
    for (int by = 0; by < K; by++)
        for (int bx = 0; bx < K; bx++) {
            bool any_ink = false, all_solid = true;
            for (int y = std::max(0, B * by - 1); y <= std::min(255, B * by + B); y++)
                any_ink = any_ink || row_ink[y][bx], all_solid = all_solid && row_solid[y][bx];
            ink[by][bx] = any_ink, solid[by][bx] = all_solid;
        }
    ++background_loads[tile];
    // The pieces follow from the blocks alone: a tile loaded again with the same blocks (a
    // window opened over the same background) keeps those it has.
    static bool last_ink[12][K][K], last_solid[12][K][K], last_known[12];
    if (last_known[tile] && std::memcmp(last_ink[tile], ink, sizeof ink) == 0 &&
        std::memcmp(last_solid[tile], solid, sizeof solid) == 0)
        return;
    std::memcpy(last_ink[tile], ink, sizeof ink);
    std::memcpy(last_solid[tile], solid, sizeof solid);
    last_known[tile] = true;
    background_pieces[tile] = background_tile_pieces(ink, solid, 0);
    background_edges[tile] = background_tile_pieces(ink, solid, 1);
    background_solid[tile] = background_tile_pieces(ink, solid, 2);
}

namespace {

// The flat view the background is drawn in (OGL_viewport's, zoom 1) over the whole window: the
// layout's left, right, bottom and top edges at the window's.
bool background_view(float lookup_rat, float *l, float *r, float *b, float *t)
{
    if (link_int(draw_links.transparent_panel) || dsp.x_res_now <= 0 || dsp.y_res_now <= 0) return false;
    lookup_window_edges(lookup_rat, l, b, r, t);
    return *r > *l && *t > *b;
}

// The tiles' solid boxes in the layout, joined across the tiles' seams; made again when a tile loads.
struct layout_box {
    float x0, y0, x1, y1;
};
std::vector<layout_box> solid_layout;
unsigned solid_layout_loads[12];
bool solid_layout_made = false;

const std::vector<layout_box> &background_solid_layout()
{
    if (solid_layout_made && std::equal(background_loads, background_loads + 12, solid_layout_loads))
        return solid_layout;
    solid_layout.clear();
    for (int tile = 0; tile < 12; tile++)
        for (const tile_piece &p : background_solid[tile]) {
            const float x = 256.0f * float(tile % 4), y = 256.0f * float(tile / 4);
            solid_layout.push_back({x + float(p.x0), y + float(p.y0), x + float(p.x1), y + float(p.y1)});
        }
    // Boxes sharing a whole edge become one, so that the margin is not lost at every seam.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < solid_layout.size() && !joined; i++)
            for (size_t k = 0; k < solid_layout.size() && !joined; k++) {
                layout_box &a = solid_layout[i];
                const layout_box &o = solid_layout[k];
                if (i == k) continue;
                if (a.y0 == o.y0 && a.y1 == o.y1 && a.x1 == o.x0) a.x1 = o.x1, joined = true;
                else if (a.x0 == o.x0 && a.x1 == o.x1 && a.y1 == o.y0) a.y1 = o.y1, joined = true;
                if (joined) solid_layout.erase(solid_layout.begin() + long(k));
            }
    }
    std::copy(background_loads, background_loads + 12, solid_layout_loads);
    solid_layout_made = true;
    return solid_layout;
}

}  // namespace

int OGL_background_cover_pieces(float lookup_rat, const int box[4], int pieces[][4], int capacity)
{
    float l, r, b, t;
    if (!background_view(lookup_rat, &l, &r, &b, &t) || box[2] <= 0 || box[3] <= 0) return 0;
    const float sx = float(dsp.x_res_now) / (r - l), sy = float(dsp.y_res_now) / (t - b);
    // The holes: the solid boxes' pixels inside the scene's box, less a margin (the clouds'
    // picture, a fifth of the view's size, copies the depth there, and a pixel that shows reads
    // picture pixels up to two of theirs away through its filter). Small ones cost more in draws
    // than the pixels they save.
    constexpr int margin = 12, least = 8000, most = 32;
    int holes[most][4], n = 0;
    const int bx1 = box[0] + box[2], by1 = box[1] + box[3];
    for (const layout_box &s : background_solid_layout()) {
        const int h[4] = {std::max(box[0], int(std::ceil((s.x0 - l) * sx)) + margin),
                          std::max(box[1], int(std::ceil((s.y0 - b) * sy)) + margin),
                          std::min(bx1, int(std::floor((s.x1 - l) * sx)) - margin),
                          std::min(by1, int(std::floor((s.y1 - b) * sy)) - margin)};
        if (h[2] - h[0] < 16 || h[3] - h[1] < 16 || (h[2] - h[0]) * (h[3] - h[1]) < least) continue;
        if (n == most) break;
        std::copy(h, h + 4, holes[n++]);
    }
    if (n == 0) return 0;
    // The box less the holes, band by band between the holes' rows, a band's runs joining the
    // runs above them where they span the same columns.
    int rows[2 * most + 2], nr = 0;
    rows[nr++] = box[1], rows[nr++] = by1;
    for (int k = 0; k < n; k++) rows[nr++] = holes[k][1], rows[nr++] = holes[k][3];
    std::sort(rows, rows + nr);
    nr = int(std::unique(rows, rows + nr) - rows);
    int count = 0, last_from = 0, last_count = 0;
    for (int i = 0; i + 1 < nr; i++) {
        const int y0 = rows[i], y1 = rows[i + 1];
        int across[most][2], na = 0;
        for (int k = 0; k < n; k++)
            if (holes[k][1] <= y0 && holes[k][3] >= y1) across[na][0] = holes[k][0], across[na++][1] = holes[k][2];
        int runs[most + 1][2], nu = 0, x = box[0];
        for (int done = 0; done < na; done++) {
            int next = -1;  // the leftmost hole not passed yet
            for (int k = 0; k < na; k++)
                if (across[k][0] >= x && (next < 0 || across[k][0] < across[next][0])) next = k;
            if (next < 0) break;
            if (across[next][0] > x) runs[nu][0] = x, runs[nu++][1] = across[next][0];
            x = across[next][1];
        }
        if (x < bx1) runs[nu][0] = x, runs[nu++][1] = bx1;
        bool same = nu == last_count;
        for (int k = 0; k < nu && same; k++)
            same = pieces[last_from + k][0] == runs[k][0] && pieces[last_from + k][2] == runs[k][1] - runs[k][0];
        if (same) {
            for (int k = 0; k < nu; k++) pieces[last_from + k][3] += y1 - y0;
            continue;
        }
        if (count + nu > capacity) return 0;
        last_from = count, last_count = nu;
        for (int k = 0; k < nu; k++) {
            int *p = pieces[count++];
            p[0] = runs[k][0], p[1] = y0, p[2] = runs[k][1] - runs[k][0], p[3] = y1 - y0;
        }
    }
    return count;
}

bool OGL_background_regions_apart = true;

int OGL_background_cover_regions(float lookup_rat, int regions[][4], int capacity)
{
    float l, r, b, t;
    if (!background_view(lookup_rat, &l, &r, &b, &t)) return -1;
    // The layout's parts that may show what lies under the background: the window past the
    // tiles at the sides, the full height, and between them, over the tiles' columns, the
    // window past them above and below and each tile's texels not wholly opaque, grown by the
    // texel a filtered pixel reaches past them (a tile clamps at its edges).
    struct part {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        void take(float a0, float b0, float a1, float b1)
        {
            x0 = std::min(x0, a0), y0 = std::min(y0, b0), x1 = std::max(x1, a1), y1 = std::max(y1, b1);
        }
    } left, right, middle;
    const float m0 = std::max(l, 0.0f), m1 = std::min(r, 1024.0f);
    if (l < 0.0f) left.take(l, b, 0.0f, t);
    if (r > 1024.0f) right.take(1024.0f, b, r, t);
    if (b < 0.0f) middle.take(m0, b, m1, 0.0f);
    if (t > 768.0f) middle.take(m0, 768.0f, m1, t);
    for (int j = 0; j < 3; j++)
        for (int i = 0; i < 4; i++) {
            const texel_box &c = background_clear[4 * j + i];
            if (c.empty()) continue;
            const float x = 256.0f * float(i), y = 256.0f * float(j);
            middle.take(x + float(c.x0 - 1), y + float(c.y0 - 1), x + float(c.x1 + 2), y + float(c.y1 + 2));
        }
    // In pixels, with a margin for rounding and for the clouds' smaller picture, whose filter
    // reaches a few pixels round the ones that show.
    const int margin = 16;
    const float sx = float(dsp.x_res_now) / (r - l), sy = float(dsp.y_res_now) / (t - b);
    const auto pixels = [&](const part &p, int q[4]) {
        q[0] = std::max(0, int(std::floor((p.x0 - l) * sx)) - margin);
        q[1] = std::max(0, int(std::floor((p.y0 - b) * sy)) - margin);
        q[2] = std::min(dsp.x_res_now, int(std::ceil((p.x1 - l) * sx)) + margin);
        q[3] = std::min(dsp.y_res_now, int(std::ceil((p.y1 - b) * sy)) + margin);
        return p.x1 > p.x0 && q[2] > q[0] && q[3] > q[1];
    };
    int box[3][4];  // x0, y0, x1, y1: the left side, the middle, the right side
    const bool has[3] = {pixels(left, box[0]), pixels(middle, box[1]), pixels(right, box[2])};
    int *mid = box[1];
    // The sides span the window's height. A middle spanning it too makes one box with them;
    // else it gives up the columns they took with their margins.
    const bool one = !OGL_background_regions_apart || (has[1] && mid[1] == 0 && mid[3] == dsp.y_res_now);
    bool keep[3] = {has[0], has[1], has[2]};
    if (one && (has[0] || has[1] || has[2])) {
        int u[4] = {dsp.x_res_now, dsp.y_res_now, 0, 0};
        for (int k = 0; k < 3; k++)
            if (has[k])
                u[0] = std::min(u[0], box[k][0]), u[1] = std::min(u[1], box[k][1]), u[2] = std::max(u[2], box[k][2]),
                u[3] = std::max(u[3], box[k][3]);
        std::copy(u, u + 4, mid);
        keep[0] = keep[2] = false, keep[1] = true;
    } else if (has[1]) {
        if (has[0]) mid[0] = std::max(mid[0], box[0][2]);
        if (has[2]) mid[2] = std::min(mid[2], box[2][0]);
        keep[1] = mid[2] > mid[0];
    }
    int n = 0;
    for (int k = 0; k < 3 && n < capacity; k++) {
        if (!keep[k]) continue;
        const int *q = box[k];
        regions[n][0] = q[0], regions[n][1] = q[1], regions[n][2] = q[2] - q[0], regions[n][3] = q[3] - q[1];
        n++;
    }
    return n;
}

bool OGL_background_cover(float lookup_rat, int box[4])
{
    int regions[3][4];
    const int n = OGL_background_cover_regions(lookup_rat, regions, 3);
    if (n < 0) return false;
    int p[4] = {0, 0, 0, 0};
    for (int k = 0; k < n; k++) {
        const int *q = regions[k];
        if (k == 0) p[0] = q[0], p[1] = q[1], p[2] = q[0] + q[2], p[3] = q[1] + q[3];
        p[0] = std::min(p[0], q[0]), p[1] = std::min(p[1], q[1]);
        p[2] = std::max(p[2], q[0] + q[2]), p[3] = std::max(p[3], q[1] + q[3]);
    }
    box[0] = p[0], box[1] = p[1], box[2] = p[2] - p[0], box[3] = p[3] - p[1];
    return true;
}

int near_tex()
{
    if (app_id == APP_VANTREL && link_int(draw_links.cockpit_lights_on) && wnd.tex_res >= 2) return TEX_FONT_NEAREST_LIT;
    return TEX_FONT_NEAREST;
}

int lin_tex()
{
    if (app_id == APP_VANTREL && link_int(draw_links.cockpit_lights_on) && wnd.tex_res >= 2) return TEX_FONT_LINEAR_LIT;
    return TEX_FONT_LINEAR;
}

float pulse(float x)
{
    if (app_id != APP_VANTREL) return 1.0f;
    float t = draw_links.totl_time ? *draw_links.totl_time : 0.0f;
    return 0.5f + 0.5f * std::sin(4.0f * (t + x));
}

void OGL_boxed_string(int colour, float x, float y, const char *text)
{
    float w = str_dx(text);
    OGL_grayrect(x - w / 2 - 2, y - 2, x + w / 2 + 2, y + 8, 0.5f);
    OGL_string(colour, x - w / 2, y, text, 500, 100);
}

void OGL_setcolor_scale(float value)
{
    OGL_flush_2d();
    float c[3];
    OGL_scale_rgb(value, c);
    glColor4f(c[0], c[1], c[2], 1.0f);
}

void OGL_scale_rgb(float value, float c[3])
{
    static const float ramp[7][3] = {{0, 0, 0}, {1, 0, 0}, {1, 0.32f, 0.08f}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {0.8f, 0, 0.8f}};
    if (std::isnan(value)) value = 0.0f;
    if (value < 0.0f) value = 0.0f;
    if (value > 1.0f) value = 1.0f;
    int k = int(value * 6.0f);
    if (k > 5) k = 5;
    float t = (value - float(k) / 6.0f) * 6.0f;
    for (int i = 0; i < 3; i++) c[i] = ((1.0f - t) * ramp[k][i] + t * ramp[k + 1][i]) * rgb_gload;
}

void OGL_circle(int colour, float x, float y, float radius)
{
    x += wnd.win_x;
    y += wnd.win_y;
    OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    if (colour < 0 || colour >= NUM_COLORS) {
        report_fatal("OGL_circle: Bad color index!");
        return;
    }
    if (to_array) {
        OGL_setcolorINDEX(colour, 1.0f);
    } else {
        float r = col_rgb[colour][0], g = col_rgb[colour][1], b = col_rgb[colour][2];
        if (colour <= 46) {
            r *= r_manual_lighting;
            g *= g_manual_lighting;
            b *= b_manual_lighting;
        }
        glColor3f(r * rgb_gload, g * rgb_gload, b * rgb_gload);
    }
    glBegin(GL_LINE_STRIP);
    for (int a = 0; a <= 360; a += 5)
        glVertex2f(x + radius * lookup_sin[a] + 0.5f, y + radius * lookup_cos[a] + 0.5f);
    glEnd();
}

// ---------------------------------------------------------------------------
// Texture fonts.

namespace {

// The texture a font is drawn from, 0 for a letter that is no font.
int font_texture(const font_table::font_spec *f)
{
    if (!f) return 0;
    switch (f->image) {
    case font_table::IMG_INTERFACE: return 444;
    case font_table::IMG_TWO_BYTE: return 445;
    case font_table::IMG_NEAREST: return near_tex();
    case font_table::IMG_LINEAR: return lin_tex();
    }
    return 0;
}

// Opens the batch for a string or number in this font and colour; false when the colour is
// outside the palette.
bool glyphs_begin(int font, int colour)
{
    batch_key(GL_QUADS, 1, BLEND_ON, font_texture(font_table::find_font(font)));
    if (!batch_colour(colour, 1.0f)) return false;
    gathering_glyphs = true;
    return true;
}

void glyphs_end()
{
    gathering_glyphs = false;
    batch_done();
}

}  // namespace

int font_glyph(int font, int character, float *s0, float *t0, float *w, float *h)
{
    using namespace font_table;
    const font_spec *f = find_font(font);
    if (!f) return 0;
    if (f->map == MAP_PROP) {
        if (character < 0) character &= 0xFF;  // a signed byte of a language file
        const bool extra_letter = is_extra_code(character);
        const prop_glyph g = extra_letter ? extra_glyph(f->s0, character) : prop_draw_glyph(character);
        *s0 = (extra_letter ? 0.0f : f->s0) + g.col;
        *t0 = (extra_letter ? 0.0f : f->t0) + g.row;
        *w = g.width;
        *h = PROP_HEIGHT;
        return 1;
    }
    int n = cell_index(*f, character);
    if (n < 0) n = 0;
    *s0 = f->s0 + float((n % f->per_row) * f->w);
    *t0 = f->t0 + float((n / f->per_row) * f->h);
    *w = float(f->w);
    *h = float(f->h);
    return 1;
}

int OGL_char(float x, float y, int character, int font)
{
    float s0, t0, w, h;
    if (!font_glyph(font, character, &s0, &t0, &w, &h)) {
        report_fatal("Asked for a font that does not set it's specs!");
        return 0;
    }
    x += font_table::find_font(font)->shift;
    if (char_test_hook) char_test_hook(x, y, character, font);
    const float k = 1.0f / 512.0f;
    if (gathering_glyphs) {
        batch_quad(x, y, s0 * k, t0 * k, x, y + h, s0 * k, (t0 + h) * k, x + w, y + h, (s0 + w) * k, (t0 + h) * k,
                   x + w, y, (s0 + w) * k, t0 * k);
        if (font == 'k') return 6;
        if (font == 'l') return 10;
        return int(w);
    }
    glTexCoord2f(s0 * k, t0 * k);
    glVertex2f(x, y);
    glTexCoord2f(s0 * k, (t0 + h) * k);
    glVertex2f(x, y + h);
    glTexCoord2f((s0 + w) * k, (t0 + h) * k);
    glVertex2f(x + w, y + h);
    glTexCoord2f((s0 + w) * k, t0 * k);
    glVertex2f(x + w, y);
    if (font == 'k') return 6;
    if (font == 'l') return 10;
    return int(w);
}

namespace {

bool word_break(char c) { return c == 0 || c == ' ' || c == '-' || c == '/' || c == ':'; }

}  // namespace

void OGL_string(int colour, float x, float y, const char *text, float width, int font)
{
    if (!text) return;
    float x0 = float(intround(wnd.win_x + x));
    float y0 = float(intround(wnd.win_y + y) - 2);
    if (!glyphs_begin(font, colour)) return;
    bool wrap = width < 9999.0f;
    float cx = x0, cy = y0;
    size_t i = 0;
    while (text[i] != 0) {
        bool pair = font == 'f';
        // A two-byte character needs its second byte; an odd last byte ends the text.
        if (pair && text[i + 1] == 0) break;
        if (pair) {
            const int code = ((signed char)text[i] - 1) * 127 + ((signed char)text[i + 1] - 1);
            cx += float(OGL_char(cx, cy, code, font));
            i += 2;
        } else if (text[i] == '\n') {
            i += 1;
        } else {
            unsigned long at = i;
            const int code = font_table::next_text_char((const unsigned char *)text, at);
            cx += float(OGL_char(cx, cy, code, font));
            i = at;
        }
        if (wrap) {
            size_t j = i;
            while (!word_break(text[j])) j++;
            float end = cx + 10.0f * float(j - i);
            if (word_break(text[i - 1]) && x0 + width < end) {
                cx = x0;
                cy -= 10.0f;
            }
            if (text[i] == '\n') {
                cx = x0;
                cy -= 10.0f;
            }
        }
    }
    glyphs_end();
}

float str_dx(const char *text)
{
    if (!text) return 0.0f;
    float w = 0.0f;
    const unsigned char *p = (const unsigned char *)text;
    for (unsigned long i = 0; p[i];) w += float(font_table::prop_width(font_table::next_text_char(p, i)));
    return w;
}

float OGL_strtex(int font, int)
{
    const font_table::font_spec *f = font_table::find_font(font);
    if (!f) return 0.0f;
    OGL_bind(font_texture(f), 0);
    return f->pitch;
}

void OGL_number(int colour, float x, float y, float value, int digits, int decimals, int sign, int font)
{
    if (decimals < 0) decimals = 0;
    if (decimals > 10) decimals = 10;
    x = float(intround(wnd.win_x + x));
    y = float(intround(wnd.win_y + y) - 2);
    const font_table::font_spec *f = font_table::find_font(font);
    const float p = f ? f->pitch : 0.0f;
    // The cell fonts carry their point a row up for the unit drop; the proportional point
    // shares its glyph with text, so it is not dropped and stays on the digits' baseline.
    const bool prop = f && f->map == font_table::MAP_PROP;
    const float point_y = prop ? y : y - 1.0f;
    // Where the point's cell goes from the digit before it. The panel's cell fonts give the point
    // a narrow cell of its own, half a pitch after the digit before it, with its ink (the atlas
    // inks it at the cell's middle column) in that cell's middle, and the digits after it stand
    // that much further on: drawn in the gap between two digits' cells it read as no point at all
    // ("1479.7nm" as 14797). The interface's cell fonts keep theirs half a cell on, which their
    // image inks for that place; the proportional point, whose glyph text places, goes in the
    // middle of the gap the digits' pitch leaves after a digit (half a pitch put the bold point
    // against a 1's foot), or as near it as a pitch without a gap allows.
    const float digit_w = float(font_table::prop_width('0')), dot_w = float(font_table::prop_width('.'));
    // The bold face inks its digits across their whole width: at a pitch with less room than a
    // digit and a point ('i' and 'j') no gap between two digits holds the point, so it takes its
    // glyph's width of its own after the digit before it, as text sets it.
    const bool panel_cells = f && !prop && (f->image == font_table::IMG_NEAREST || f->image == font_table::IMG_LINEAR);
    const float point_room = prop && f->s0 == font_table::BOLD_BLOCK_S0 && p < digit_w + dot_w ? dot_w
                             : panel_cells                                                      ? std::floor(p / 2.0f)
                                                                                                : 0.0f;
    const float point_ink_w = panel_cells ? std::max(1.0f, std::floor(float(f->w) / 6.0f)) : 0.0f;
    // The linear image's cells sit half a texel on and are smoothed: their point a unit further.
    const float point_nudge = panel_cells && f->image == font_table::IMG_LINEAR ? 1.0f : 0.0f;
    const float point_dx = panel_cells ? p + std::floor((point_room - point_ink_w) / 2.0f) + point_nudge - std::floor(float(f->w) / 2.0f)
                           : point_room > 0.0f ? digit_w
                           : prop              ? digit_w + std::floor((p - digit_w - dot_w) / 2.0f)
                                               : 0.5f * p;
    if (!glyphs_begin(font, colour)) return;
    bool negative = value < 0.0f;
    float a = std::fabs(value);
    if (!std::isfinite(a)) a = 0.0f;  // no digits to show, and the overflow form would never end
    double scaled = double(a) * std::pow(10.0, double(decimals));
    float fs = float(scaled);
    int count = 1;
    const float limits[9] = {9.0f, 99.0f, 999.0f, 9999.0f, 99999.0f, 999999.0f, 9999999.0f, 100000000.0f, 1000000000.0f};
    for (int k = 0; k < 9; k++)
        if (fs > limits[k]) count = k + 2;
    if (sign) OGL_char(x - p + 1.0f, y, negative && scaled > 0.1 ? '-' : ' ', font);
    x -= p;
    if (count > digits) {
        int e = 2;
        while (a >= 999.0f) {
            a /= 10.0f;
            e++;
        }
        int m = intround(a);
        // Where the plain form puts a point after its first digit: the atlas draws the point's
        // ink for that place, and two units further it fell on the second digit.
        OGL_char(x + p + point_dx, point_y, '.', font);
        x += p;
        OGL_char(x, y, '0' + (m / 100) % 10, font);
        x += p + point_room;
        OGL_char(x, y, '0' + (m / 10) % 10, font);
        x += p;
        OGL_char(x, y, '0' + m % 10, font);
        x += p;
        OGL_char(x, y, 'x', font);
        x += p;
        // One cell for the exponent, which knows the digits 0 to 9 only: 10 and above show 0.
        OGL_char(x, y, e <= 9 ? '0' + e : '0', font);
    } else {
        double r = scaled + 0.5;
        double pow10 = 1e10;
        for (int k = 10; k >= 0; k--, pow10 /= 10.0) {
            if (decimals == k && k >= 1) OGL_char(x + p + point_dx, point_y, '.', font);
            if (digits >= k + 1) {
                x += p;
                OGL_char(x, y, '0' + int(std::fmod(std::floor(r / pow10), 10.0)), font);
            }
            // Without a digit before it the point still stands in the empty cell's place.
            if (decimals == k && k >= 1 && point_room > 0.0f)
                x += digits >= k + 1 ? point_room : (panel_cells ? p : point_dx) + point_room;
        }
    }
    glyphs_end();
}

// ---------------------------------------------------------------------------
// 3-D helpers.

int texlites = 1;
float ogl_pixel_tangent = 0.0f;
float size_prv = -999.0f, size_mult = 0.01f;
int point_size_changes = 0;
int batch_2d_draws = 0;
bool OGL_sort_batches = true;
bool OGL_skip_clear_texels = true;

namespace {
float x_matrix, y_matrix, z_matrix, the_matrix, psi_matrix, phi_matrix;
unsigned char matrix_is_tilted;
const float st_reg[4][2] = {{0, 0}, {0, 0.5f}, {0.25f, 0.5f}, {0.25f, 0}};
const float st_str[4][2] = {{0.25f, 0.5f}, {0.25f, 1}, {0.5f, 1}, {0.5f, 0.5f}};
const float st_sha[4][2] = {{0.25f, 0}, {0.25f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}};
const float lgt_sha[4][3] = {{-2, -1, 2}, {-2, -1, -2}, {2, -1, -2}, {2, -1, 2}};

// The textured lights between init and close go into the 2-D batch as camera-facing quads in
// the model-view frame they are drawn in: one array draw for all of them, where each was a
// matrix and a glBegin pair of its own. The sprite's turn (the reference's tilt, then facing the
// viewer) and the glare's (the tilt alone) are worked out once for as long as they hold.
struct lite_gather {
    bool open = false;  // a batch opened by util_point_lite_init, closed by util_point_lite_close
    bool frame_known = false;
    float facing_psi = 0.0f, facing_the = 0.0f;
    float tilt[16] = {}, sprite[16] = {};  // column-major, as tri_batch keeps them
};
lite_gather lites;

void lite_frames()
{
    if (lites.frame_known && lites.facing_psi == ren.final_psi && lites.facing_the == ren.final_the) return;
    static tri_batch turn;
    turn.load_identity();
    if (matrix_is_tilted) {
        turn.rotate(phi_matrix, 0, 0, 1);
        turn.rotate(the_matrix, -1, 0, 0);
        turn.rotate(psi_matrix, 0, 1, 0);
    }
    std::memcpy(lites.tilt, turn.matrix(), sizeof lites.tilt);
    turn.rotate(-ren.final_psi, 0, 1, 0);
    turn.rotate(-ren.final_the, -1, 0, 0);
    std::memcpy(lites.sprite, turn.matrix(), sizeof lites.sprite);
    lites.facing_psi = ren.final_psi;
    lites.facing_the = ren.final_the;
    lites.frame_known = true;
}

// A quad at (x, y, z) with corners c turned by m, in the batch with the colour already set.
void lite_quad(const float *m, float x, float y, float z, const float (*c)[3], const float (*st)[2])
{
    for (int k = 0; k < 4; ++k) {
        const float *v = c[k];
        batch_vertex_add(x + m[0] * v[0] + m[4] * v[1] + m[8] * v[2], y + m[1] * v[0] + m[5] * v[1] + m[9] * v[2],
                         st[k][0], st[k][1], z + m[2] * v[0] + m[6] * v[1] + m[10] * v[2]);
    }
}
}  // namespace

void util_point_lite_init(int textured)
{
    if (textured) texlites = 1;
    if (texlites) {
        OGL_setstate(FOG_ON, 1, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_ON, DEPTH_WRITE_OFF);
        OGL_bind(TEX_LIGHTS, 0);
        if (!lites.open) OGL_batch_open();
        lites.open = true;
    } else {
        OGL_setstate(FOG_ON, 0, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_ON, DEPTH_WRITE_OFF);
        glBegin(GL_POINTS);
    }
    lites.frame_known = false;
    size_prv = -999.0f;
    size_mult = 0.01f;
}

void util_point_lite_setref(float x, float y, float z, float the, float psi, float phi)
{
    if (!texlites) return;
    x_matrix = x - ren.view_xyz[0];
    y_matrix = y - ren.view_xyz[1];
    z_matrix = z - ren.view_xyz[2];
    the_matrix = the;
    psi_matrix = psi;
    phi_matrix = phi;
    matrix_is_tilted = std::fabs(the) > 0 || std::fabs(psi) > 0 || std::fabs(phi) > 0;
    lites.frame_known = false;
}

float lite_half_size(float d2, float size)
{
    return std::fmax(std::pow(d2, 0.35f) * size_mult * size, std::sqrt(d2) * ogl_pixel_tangent * LITE_MIN_HALF_PIXELS);
}

float util_point_lite_half(float x, float y, float z, float size)
{
    float ex = x_matrix + x, ey = y_matrix + y, ez = z_matrix + z;
    return lite_half_size(ex * ex + ey * ey + ez * ez, size);
}

void util_point_lite_draw(float x, float y, float z, float r, float g, float b, float a, float size, int, int, int kind)
{
    if (!texlites) {
        OGL_setcolorRGBA(r, g, b, a, 1);
        if (size != size_prv) {
            size_prv = size;
            glEnd();
            glPointSize(size);
            point_size_changes++;
            glBegin(GL_POINTS);
        }
        glVertex3f(x, y, z);
        return;
    }
    lite_frames();
    float ex = x_matrix + x, ey = y_matrix + y, ez = z_matrix + z;
    float d2 = ex * ex + ey * ey + ez * ez;
    float s = lite_half_size(d2, size);
    batch.colour[0] = r, batch.colour[1] = g, batch.colour[2] = b, batch.colour[3] = a;
    // The glare under a near landing light, drawn before its sprite and over whatever is there.
    if (kind == 'l' && d2 < 150000.0f) {
        batch_key(GL_QUADS, 1, BLEND_ON, TEX_LIGHTS, FOG_ON, DEPTH_TEST_OFF);
        lite_quad(lites.tilt, x, y, z, lgt_sha, st_sha);
    }
    batch_key(GL_QUADS, 1, BLEND_ON, TEX_LIGHTS, FOG_ON, DEPTH_TEST_ON);
    const float corner[4][3] = {{-s, -s, 0}, {-s, s, 0}, {s, s, 0}, {s, -s, 0}};
    lite_quad(lites.sprite, x, y, z, corner, kind == 'k' ? st_str : st_reg);
    batch_done();
}

void util_point_lite_close()
{
    if (lites.open) {
        lites.open = false;
        OGL_batch_close();
    }
    if (texlites) return;
    glEnd();
    glPointSize(1.0f);
}

void view_to_wrl(const float *v, float *w)
{
    float sp = ren.sin_basic_phi, cp = ren.cos_basic_phi;
    float st = ren.sin_final_the, ct = ren.cos_final_the;
    float ss = ren.sin_final_psi, cs = ren.cos_final_psi;
    float a = v[0] * cp + v[1] * sp;
    float b = v[1] * cp - v[0] * sp;
    float wy = b * ct - v[2] * st;
    float c = b * st + v[2] * ct;
    w[0] = a * cs - c * ss;
    w[1] = wy;
    w[2] = a * ss + c * cs;
}

void OGL_multi_st(float s, float t)
{
    if (num_texes == 1) {
        glTexCoord2f(s, t);
        return;
    }
    for (int u = 0; u < num_texes && u < 4; u++) glMultiTexCoord2f(GLenum(GL_TEXTURE0 + u), s, t);
}

void OGL_multi_stv(const float *st) { OGL_multi_st(st[0], st[1]); }

void OGL_3dline(float x1, float y1, float z1, float x2, float y2, float z2)
{
    glVertex3f(x1, y1, z1);
    glVertex3f(x2, y2, z2);
}

void OGL_3dquad(const float *p1, const float *p2, const float *p3, const float *p4)
{
    quad_normal(p1, p2, p3);
    OGL_multi_st(1, 1);
    glVertex3fv(p1);
    OGL_multi_st(1, 0);
    glVertex3fv(p2);
    OGL_multi_st(0, 0);
    glVertex3fv(p3);
    OGL_multi_st(0, 1);
    glVertex3fv(p4);
}

void OGL_3dquad_map(const float *p1, const float *p2, const float *p3, const float *p4, float x0, float z0, float dx,
                    float dz, float s0, float t0, float s1, float t1)
{
    quad_normal(p1, p2, p3);
    for (const float *p : {p1, p2, p3, p4}) {
        float s = dx != 0.0f ? s0 + (p[0] - x0) / dx * (s1 - s0) : s0;
        float t = dz != 0.0f ? t0 + (p[2] - z0) / dz * (t1 - t0) : t0;
        OGL_multi_st(s, t);
        glVertex3fv(p);
    }
}

void OGL_3dbox(float x, float y, float z, float dx, float height, float dz, float s0, float s1, float t_bottom,
               float t_top, float heading)
{
    OGL_flush_2d();
    float hx = dx * 0.5f, hz = dz * 0.5f;
    glPushMatrix();
    glTranslatef(x, y, z);
    glRotatef(-heading, 0, 0, 1);
    // Walls: front (-z), right (+x), back (+z), left (-x), one strip round the box.
    const float corners[5][2] = {{-hx, -hz}, {hx, -hz}, {hx, hz}, {-hx, hz}, {-hx, -hz}};
    const float normals[4][3] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
    glBegin(GL_QUAD_STRIP);
    for (int k = 0; k < 5; k++) {
        glNormal3fv(normals[k < 4 ? k : 3]);
        float s = k % 2 == 0 ? s0 : s1;
        OGL_multi_st(s, t_top);
        glVertex3f(corners[k][0], height, corners[k][1]);
        OGL_multi_st(s, t_bottom);
        glVertex3f(corners[k][0], 0.0f, corners[k][1]);
    }
    glEnd();
    glBegin(GL_QUADS);
    glNormal3f(0, 1, 0);
    for (int k = 3; k >= 0; k--) {
        OGL_multi_st(k == 0 || k == 3 ? s0 : s1, t_top);
        glVertex3f(corners[k][0], height, corners[k][1]);
    }
    glNormal3f(0, -1, 0);
    for (int k = 0; k < 4; k++) {
        OGL_multi_st(k == 0 || k == 3 ? s0 : s1, t_bottom);
        glVertex3f(corners[k][0], 0.0f, corners[k][1]);
    }
    glEnd();
    glPopMatrix();
}

// ---------------------------------------------------------------------------
// The layout on the window.

void layout_fit(int width, int height)
{
    if (width <= 0 || height <= 0) {
        wnd.xy_scale = 1.0f, wnd.xoff = wnd.yoff = 0.0f;
        return;
    }
    const float sx = float(width) / 1024.0f, sy = float(height) / 768.0f;
    wnd.xy_scale = std::min(sx, sy);
    // Whatever the window's size, the view spans it whole: a spare of either kind is never left
    // out, so nothing is drawn stretched while the pointer reads it unstretched.
    wnd.xoff = std::max(0.0f, (float(width) / wnd.xy_scale - 1024.0f) * 0.5f);
    wnd.yoff = std::max(0.0f, float(height) / wnd.xy_scale - 768.0f);
}

float layout_window_bottom() { return app_id == APP_VANTREL ? 0.0f : -wnd.yoff; }

float layout_window_top() { return layout_window_bottom() + 768.0f + wnd.yoff; }

float layout_pixel_x(float x) { return (x + wnd.xoff) * wnd.xy_scale; }

float layout_pixel_y(float y) { return (y - layout_window_bottom()) * wnd.xy_scale; }

float pixel_layout_x(float px) { return px / wnd.xy_scale - wnd.xoff; }

float pixel_layout_y(float py) { return py / wnd.xy_scale + layout_window_bottom(); }

// ---------------------------------------------------------------------------
// The look-up view's widened layout.

float lookup_x(float x)
{
    const float r = wnd.lookup_rat_use, lo = os_x_1 * r, hi = 1024.0f + os_x_2 * r;
    return lo + x * (hi - lo) / 1024.0f;
}

float lookup_y(float y)
{
    const float r = wnd.lookup_rat_use, lo = os_y_1 * r, hi = 768.0f + os_y_2 * r;
    return lo + y * (hi - lo) / 768.0f;
}

namespace {

// The layout point that the look-up of ratio r draws at v of the plain view, along x or y.
float unshift_x(float v, float r)
{
    const float lo = os_x_1 * r, hi = 1024.0f + os_x_2 * r;
    return hi == lo ? 512.0f : 1024.0f * (v - lo) / (hi - lo);
}

float unshift_y(float v, float r)
{
    const float lo = os_y_1 * r, hi = 768.0f + os_y_2 * r;
    return hi == lo ? 384.0f : 768.0f * (v - lo) / (hi - lo);
}

}  // namespace

float lookup_x_inv(float x) { return unshift_x(x, wnd.lookup_rat_use); }

float lookup_y_inv(float y) { return unshift_y(y, wnd.lookup_rat_use); }

void lookup_window_edges(float lookup_rat, float *left, float *bottom, float *right, float *top)
{
    *left = unshift_x(-wnd.xoff, lookup_rat), *right = unshift_x(1024.0f + wnd.xoff, lookup_rat);
    *bottom = unshift_y(layout_window_bottom(), lookup_rat), *top = unshift_y(layout_window_top(), lookup_rat);
}

void OGL_lookup_view()
{
    float l, b, r, t;
    lookup_window_edges(wnd.lookup_rat_use, &l, &b, &r, &t);
    // OGL_viewport's flat view adds the window's own edges to these.
    OGL_viewport(2, l + wnd.xoff, b - layout_window_bottom(), r - 1024.0f - wnd.xoff, t - layout_window_top(), 0, 0,
                 0, 0, 0, 0, 0, 1);
}
