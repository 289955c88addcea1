#include "HL_MAP_PLOT.H"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "HL_ACF_TEX.H"
#include "HL_GRAPH.H"
#include "HL_MAP_TEX.H"
#include "HL_MATH_FUN.H"
#include "HL_REPORT.H"
#include "HL_TEX_SLOTS.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "HL_CLOCK.H"
#include "HL_TYPES.H"

// ---- The editor's selections --------------------------------------------------------------

namespace {
int own_tab, own_show_tex, own_show_texname, own_show_polynum, own_units = MAP_UNITS_FEET, own_i_elev, own_j_elev,
    own_ins, own_nav, own_apt, own_rwy, own_sta;

constexpr float DEG = 0.017453292519943f;
constexpr float FT = 0.3048f;

float map_h() { return mapv.map_bound_y2 - mapv.map_bound_y1; }
bool in_map(float x, float y)
{
    return fltbox(x, y, mapv.map_bound_x1, mapv.map_bound_y1, mapv.map_bound_x2, mapv.map_bound_y2);
}
}  // namespace

map_sim_links map_sim = {nullptr, nullptr};

map_edit_links map_edit = {&own_tab,    &own_show_tex, &own_show_texname, &own_show_polynum, &own_units, &own_i_elev,
                           &own_j_elev, &own_ins,      &own_nav,          &own_apt,          &own_rwy,   &own_sta};

// ---- Projection ---------------------------------------------------------------------------

float ret_x(float lon, float lat)
{
    return std::cos(lat * DEG) * (lon - mapv.map_os_x) * mapv.map_scale + mapv.map_bound_x1;
}

float ret_y(float lat) { return (lat - mapv.map_os_z) * mapv.map_scale + mapv.map_bound_y1; }

float ret_lat(float y)
{
    const float per_deg = map_h() * mapv.map_zoom;
    if (per_deg == 0.0f) return mapv.map_os_z;  // a map without height or zoom: its origin
    return (y - mapv.map_bound_y1) / per_deg + mapv.map_os_z;
}

float ret_lon(float x, float y)
{
    const float per_deg = map_h() * mapv.map_zoom;
    float c = std::cos(ret_lat(y) * DEG);
    // Near the poles the cosine stays a little above zero, so a position stays finite.
    if (std::fabs(c) < 1e-6f) c = c < 0.0f ? -1e-6f : 1e-6f;
    if (per_deg == 0.0f) return mapv.map_os_x;
    return (x - mapv.map_bound_x1) / (c * per_deg) + mapv.map_os_x;
}

// ---- Terrain drawing ----------------------------------------------------------------------

int map_dimensions = 2;
float wave_dx, wave_dz, sinwindpsi_ppm, coswindpsi_ppm, phase;
void (*lite_vars_hook)(int on, int place) = nullptr;

terrain_mesh editor_mesh(float xyz[][NODE_J][3])
{
    terrain_mesh m;
    m.xyz = &xyz[0][0];
    m.nrml = &planenrml[0][0];
    m.planetex = &PLOT_planetex[0][0];
    m.bord_tex = &BORD_planetex[0][0];
    m.bord_alpha = &BORD_alphatex[0][0];
    m.st = &planest[0][0];
    m.inrange = &ter_inrange[0][0];
    m.nj = NODE_J;
    return m;
}

void ret_water_st(float x, float z, float *st)
{
    const float u = 5.0f * x - wave_dx, v = -5.0f * z - wave_dz;
    st[0] = u * coswindpsi_ppm - v * sinwindpsi_ppm;
    st[1] = u * sinwindpsi_ppm + v * coswindpsi_ppm;
}

void set_lite_vars(int on, int place)
{
    if (lite_vars_hook) lite_vars_hook(on, place);
}

void set_water_land_color_state(int is_water, char blend, int textures, int fog_off, int depth_test, int depth_write)
{
    const int fog = fog_off ? FOG_OFF : FOG_ON, depth = depth_test ? DEPTH_TEST_ON : DEPTH_TEST_OFF;
    const int mask = depth_write ? DEPTH_WRITE_ON : DEPTH_WRITE_OFF;
    if (is_water) {
        OGL_setstate(fog, textures, LIGHTING_OFF, BLEND_OFF, depth, mask);
        if (map_dimensions == 2) glColor4f(45.0f / 255.0f, 65.0f / 255.0f, 75.0f / 255.0f, 1.0f);
        else glColor4f(ren.rgb_water[0] * rgb_gload, ren.rgb_water[1] * rgb_gload, ren.rgb_water[2] * rgb_gload, 1.0f);
    } else {
        // In 3-D the scene's dimming (g-load) darkens the ground too.
        const float g = map_dimensions == 3 ? rgb_gload : 1.0f;
        OGL_setstate(fog, textures, LIGHTING_ON, blend ? BLEND_ON : BLEND_OFF, depth, mask);
        glColor4f(g, g, g, 1.0f);
    }
}

int water_frame_slot() { return TEX_WATER_FRAMES.lo + intround(phase * 15.0f); }

namespace {

const float *node(const terrain_mesh &m, int i, int j) { return m.xyz[i * m.nj + j]; }
const float *nrm(const terrain_mesh &m, int i, int j) { return m.nrml[i * m.nj + j]; }
int cell_tex(const terrain_mesh &m, int i, int j) { return m.planetex[i * m.nj + j]; }

// The shadow or landing-light coordinates of a point on the last unit.
void second_unit_st(const float *p, int unit)
{
    if (!ren.cloud_or_lanlite) return;
    float st[2];
    if (ren.plot_lan_lite) ret_lite_st(p, st);
    else ret_shadow_st(p, st);
    glMultiTexCoord2f(GLenum(GL_TEXTURE0 + unit), st[0], st[1]);
}

void vertex(const terrain_mesh &m, int i, int j)
{
    const float *p = node(m, i, j);
    glNormal3fv(nrm(m, i, j));
    if (map_dimensions == 2) glVertex2f(p[0], p[1]);
    else glVertex3fv(p);
}

// Draws the cell's two triangles with coordinates per corner on each unit.
void cell(const terrain_mesh &m, int i, int j, const float (*st0)[2], const float (*st1)[2], int last_unit)
{
    const int ci[4] = {i, i, i + 1, i + 1}, cj[4] = {j, j + 1, j + 1, j};
    const int order[6] = {1, 3, 0, 1, 2, 3};
    glBegin(GL_TRIANGLES);
    for (int k : order) {
        glMultiTexCoord2f(GL_TEXTURE0, st0[k][0], st0[k][1]);
        if (st1) glMultiTexCoord2f(GL_TEXTURE1, st1[k][0], st1[k][1]);
        second_unit_st(node(m, ci[k], cj[k]), last_unit);
        vertex(m, ci[k], cj[k]);
    }
    glEnd();
}

void bind_second_unit(int unit)
{
    if (!ren.cloud_or_lanlite) return;
    OGL_bind(ren.plot_lan_lite ? TEX_LANDING_POOL.lo : ren.shadow_final_tex, unit);
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    // A cloud's shadow darkens the ground; the landing light's pool adds to it.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, ren.plot_lan_lite ? GL_ADD : GL_MODULATE);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace

void terrain_strip_2d_3d(const terrain_mesh &m, int i, int j, float s, int is_water)
{
    for (int k = 0; k < 2; ++k) {
        const float *p = node(m, i, j + k);
        float st[2] = {s, float(k)};
        if (is_water) ret_water_st(p[0], map_dimensions == 2 ? p[1] : p[2], st);
        glMultiTexCoord2f(GL_TEXTURE0, st[0], st[1]);
        second_unit_st(p, 1);
        vertex(m, i, j + k);
    }
}

void terrain_poly_2d_3d(const terrain_mesh &m, int i, int j, const float st[4][2])
{
    cell(m, i, j, st, nullptr, 1);
}

void terrain_multi_poly_2d_3d(const terrain_mesh &m, int i, int j, const float st_tex[4][2], const float st_alpha[4][2])
{
    cell(m, i, j, st_tex, st_alpha, 2);
}

namespace {

// ---- Drawing arrays ---------------------------------------------------------------------------
// A cell goes out as four corners (south-west, north-west, south-east, north-east) and the
// two triangles its row's strip would make of them, so a texture's cells are one draw.

// What a mesh's kept corners were built from: when any of it differs they are built anew.
struct arrays_key {
    const float (*xyz)[3] = nullptr;
    int nj = 0, dims = 0;
    unsigned generation = 0;
    float tiles[LAND_TEXES] = {};
    int shift[LAND_TEXES] = {};
    char water[LAND_TEXES] = {};
};

// Corner arrays grow without writing zeros: the kept mesh's arrays are indexed by cell over the
// whole region and only the cells drawn are filled, so the rest of their pages stay untouched
// (a page's first touch is most of what the first frame's terrain cost).
template <class T> struct unfilled_allocator : std::allocator<T> {
    template <class U> struct rebind {
        using other = unfilled_allocator<U>;
    };
    unfilled_allocator() = default;
    template <class U> unfilled_allocator(const unfilled_allocator<U> &) noexcept {}
    template <class U> void construct(U *p) noexcept { ::new (static_cast<void *>(p)) U; }
    template <class U, class... A> void construct(U *p, A &&...a)
    {
        ::new (static_cast<void *>(p)) U(std::forward<A>(a)...);
    }
};
using corner_floats = std::vector<float, unfilled_allocator<float>>;

struct mesh_arrays {
    arrays_key key;
    unsigned epoch = 1;
    std::vector<unsigned> stamp;  // kept arrays: per cell the epoch its corners were built in
    int used = 0;                 // arrays built per call: corners filled so far
    corner_floats pos, nrm, st, st2;
    std::vector<GLuint> idx[LAND_TEXES];
    std::vector<char> in_block;   // kept arrays: per cell, whether a far block draws it this call
};

// A far 2 x 2 block drawn as one quad: its south-west cell and land texture.
struct coarse_block {
    int i, j, t, k;  // k cells a side
};

// One overlay quad (a custom texture or a border layer) of the current call.
struct overlay {
    int layer, tex, mask, cell;
    int draw = 0;  // border quads: the draw that takes it
    bool operator<(const overlay &o) const
    {
        if (layer != o.layer) return layer < o.layer;
        if (tex != o.tex) return tex < o.tex;
        if (mask != o.mask) return mask < o.mask;
        return cell < o.cell;
    }
};
struct overlay_arrays {
    std::vector<overlay> quads;
    std::vector<int> first;  // per quad its first vertex, and the end after the last
    corner_floats pos, nrm, st0, st1, st2;
};

// The region's mesh is kept between frames; every other mesh is built at each call.
mesh_arrays kept_arrays, call_arrays;
std::vector<coarse_block> coarse_blocks;
std::vector<GLuint> block_poly;  // one block's corners around it
int coarse_nj;                   // the row length of the mesh the blocks were marked in
int coarse_drawn;
overlay_arrays overlays;
int ground_vertices;  // the last call's cells: corners their triangles use
int border_draws;     // the last call's draws of border overlays
std::uint64_t cells_built, arrays_renewed;
std::uint64_t water_draws;

template <class T, class A>
void grow(std::vector<T, A> &v, std::size_t n)
{
    if (v.size() < n) v.resize(n);
}

// The land texture the plain pass draws a cell with, -1 none.
int plain_tex(const terrain_mesh &m, int i, int j, int limit)
{
    const int c = cell_tex(m, i, j);
    if (c >= 0 && c < limit) return c;
    if (c == BORDER_CELL) {
        const int b = m.bord_tex[i * m.nj + j][0];
        return b >= 0 && b < limit ? b : -1;
    }
    return limit > 0 && is_custom_terrain_slot(c) ? 0 : -1;
}

void put_corner(const terrain_mesh &m, corner_floats &pos, corner_floats &nm, int v, int i, int j)
{
    const float *p = node(m, i, j), *n = nrm(m, i, j);
    float *q = &pos[3 * std::size_t(v)], *r = &nm[3 * std::size_t(v)];
    q[0] = p[0], q[1] = p[1], q[2] = map_dimensions == 2 ? 0.0f : p[2];
    r[0] = n[0], r[1] = n[1], r[2] = n[2];
}

// The columns a land texture's coordinates are counted from move with the viewer, in steps of
// at least this many cells, so the coordinates near the viewer stay small; a step rebuilds
// every kept cell, so they are long and taken only once the viewer is a whole step away.
constexpr int ST_SHIFT_CELLS = 64;

// Texture t's repeat in cells and the step its coordinates' origin moves by (a multiple of it).
int land_repeat(int t)
{
    const float tiles = ren.tex_tiles[t] > 0.0f ? ren.tex_tiles[t] : 1.0f;
    return intmax2(1, static_cast<int>(tiles));
}
int land_shift_step(int t)
{
    const int n = land_repeat(t);
    return n * ((ST_SHIFT_CELLS + n - 1) / n);
}

// The origin column of texture t's coordinates for a viewer at column ic, given the one in use
// (kept while the viewer lies within a step of it).
int land_shift(int t, int ic, int in_use)
{
    const int step = land_shift_step(t);
    if (in_use % step == 0 && std::abs(ic - in_use) <= step) return in_use;
    return intnear(ic, step);
}

// Land texture t's coordinates at node (i, j) on the strip of row `row`, its origin column
// `shift`: each row takes the texture from its own offset.
void land_st(int t, int shift, int i, int j, int row, float *s)
{
    const float tiles = ren.tex_tiles[t] > 0.0f ? ren.tex_tiles[t] : 1.0f;
    const int off = int_seedrand(0, land_repeat(t), row % 201) - shift;
    s[0] = float(i + off) / tiles;
    s[1] = float(j - row);
}

// Positions, normals and (on land) the strip's texture coordinates of cell (i, j).
void build_cell(const terrain_mesh &m, mesh_arrays &a, int v, int i, int j, int t)
{
    const int ci[4] = {i, i, i + 1, i + 1}, cj[4] = {j, j + 1, j, j + 1};
    for (int k = 0; k < 4; ++k) put_corner(m, a.pos, a.nrm, v + k, ci[k], cj[k]);
    ++cells_built;
    if (ren.tex_is_water[t]) return;
    for (int k = 0; k < 4; ++k) land_st(t, a.key.shift[t], ci[k], cj[k], j, &a.st[2 * std::size_t(v + k)]);
}

// The coordinates that move every frame: the water's and the shadow's or landing light's, of
// the cell's corners from `first` on (2: the eastern ones alone).
void frame_coords(const terrain_mesh &m, mesh_arrays &a, int v, int i, int j, bool water, bool second, int first = 0)
{
    const int ci[4] = {i, i, i + 1, i + 1}, cj[4] = {j, j + 1, j, j + 1};
    for (int k = first; k < 4; ++k) {
        const float *p = node(m, ci[k], cj[k]);
        if (water) ret_water_st(p[0], map_dimensions == 2 ? p[1] : p[2], &a.st[2 * std::size_t(v + k)]);
        if (second) {
            float *s = &a.st2[2 * std::size_t(v + k)];
            if (ren.plot_lan_lite) ret_lite_st(p, s);
            else ret_shadow_st(p, s);
        }
    }
}

// The kept corners stay good while the mesh, its change count and each land texture's
// repeat, origin column and water flag are what they were built from. Arrays built per call,
// and kept ones whose mesh changed (every cell built again), take the origin nearest the
// viewer, so where it lies does not depend on an earlier mesh or flight.
void check_key(const terrain_mesh &m, mesh_arrays &a, int dims, int limit, bool kept)
{
    arrays_key &k = a.key;
    bool same = k.xyz == m.xyz && k.nj == m.nj && k.dims == dims && k.generation == m.generation;
    k.xyz = m.xyz, k.nj = m.nj, k.dims = dims, k.generation = m.generation;
    const bool keep_origin = kept && same;
    for (int t = 0; t < limit; ++t) {
        const float tiles = ren.tex_tiles[t] > 0.0f ? ren.tex_tiles[t] : 1.0f;
        const int shift = land_shift(t, ren.ic_plot, keep_origin ? k.shift[t] : 1);
        const char water = ren.tex_is_water[t] ? 1 : 0;
        if (k.tiles[t] != tiles || k.shift[t] != shift || k.water[t] != water) same = false;
        k.tiles[t] = tiles, k.shift[t] = shift, k.water[t] = water;
    }
    if (!same) {
        ++a.epoch;
        if (kept) ++arrays_renewed;
    }
}

void client_arrays(const float *pos, const float *nm, const float *st0, const float *st1, const float *st2)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, pos);
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, nm);
    const float *st[3] = {st0, st1, st2};
    for (int u = 0; u < 3; ++u) {
        glClientActiveTexture(GLenum(GL_TEXTURE0 + u));
        if (st[u]) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, 0, st[u]);
        } else {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
    }
    glClientActiveTexture(GL_TEXTURE0);
}

void client_arrays_off()
{
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    for (int u = 2; u >= 0; --u) {
        glClientActiveTexture(GLenum(GL_TEXTURE0 + u));
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
}

// The largest far block, in cells a side: each size is used from twice as far as the one before.
constexpr int LARGEST_BLOCK = 8;

// How far the ground of square (i, j) of k x k cells lies from the two triangles its corners
// make (split as a cell is, north-west to south-east), at the worst of its other nodes.
float block_error(const terrain_mesh &m, int i, int j, int k)
{
    auto y = [&](int a, int b) { return node(m, i + a, j + b)[1]; };
    const float y00 = y(0, 0), y0k = y(0, k), yk0 = y(k, 0), ykk = y(k, k), K = float(k);
    float err = 0.0f;
    for (int a = 0; a <= k; ++a)
        for (int b = 0; b <= k; ++b) {
            if ((a == 0 || a == k) && (b == 0 || b == k)) continue;
            const float on = a + b <= k ? y00 + float(a) / K * (yk0 - y00) + float(b) / K * (y0k - y00)
                                        : ykk + float(k - a) / K * (y0k - ykk) + float(k - b) / K * (yk0 - ykk);
            err = fltmax2(err, std::fabs(y(a, b) - on));
        }
    return err;
}

// Square (i, j) of k x k cells, or else each of its quarters: a block where all its cells lie
// in the window and in view with one land texture, it is far enough (k / 2 times the rings)
// and the nodes it leaves out move the ground by less than the tolerance seen from the eye.
template <class In>
void try_block(const terrain_mesh &m, mesh_arrays &a, int limit, const int w[4], In in, int i, int j, int k)
{
    if (k < 2 || i + k - 1 < w[0] || i > w[1] || j + k - 1 < w[2] || j > w[3]) return;
    auto off = [](int lo, int hi, int c) { return c < lo ? lo - c : c > hi ? c - hi : 0; };
    const int rings = intmax2(off(i, i + k - 1, ren.ic_plot), off(j, j + k - 1, ren.jc_plot));
    const int t = i >= w[0] && j >= w[2] ? cell_tex(m, i, j) : -1;
    bool block = rings > m.coarse_rings * (k / 2) && i + k - 1 <= w[1] && j + k - 1 <= w[3] && t >= 0 && t < limit &&
                 (ren.tex_is_water[t] || ren.vram[t] != 0);
    for (int ci = i; ci < i + k && block; ++ci)
        for (int cj = j; cj < j + k && block; ++cj) block = in(ci, cj) && cell_tex(m, ci, cj) == t;
    if (block) {
        float near2 = 1.0e30f;
        for (const int c : {0, k})
            for (const int d : {0, k}) {
                const float *p = node(m, i + c, j + d);
                const float dx = p[0] - m.eye[0], dy = p[1] - m.eye[1], dz = p[2] - m.eye[2];
                near2 = fltmin2(near2, dx * dx + dy * dy + dz * dz);
            }
        block = block_error(m, i, j, k) <= m.coarse_tolerance * std::sqrt(near2);
    }
    if (!block) {
        const int h = k / 2;
        for (const int di : {0, h})
            for (const int dj : {0, h}) try_block(m, a, limit, w, in, i + di, j + dj, h);
        return;
    }
    coarse_blocks.push_back({i, j, t, k});
    for (int ci = i; ci < i + k; ++ci)
        for (int cj = j; cj < j + k; ++cj) a.in_block[std::size_t(ci * m.nj + cj)] = char(k);
}

// Marks the far blocks, squares of 2, 4 or 8 cells a side whose south-west cells lie at
// multiples of their size, so that they stay put as the viewer moves.
template <class In>
void find_coarse_blocks(const terrain_mesh &m, mesh_arrays &a, int limit, int i1, int i2, int j1, int j2, In in)
{
    for (const coarse_block &b : coarse_blocks)
        for (int ci = b.i; ci < b.i + b.k; ++ci)
            for (int cj = b.j; cj < b.j + b.k; ++cj) a.in_block[std::size_t(ci * coarse_nj + cj)] = 0;
    coarse_blocks.clear();
    coarse_nj = m.nj;
    const int w[4] = {i1, i2, j1, j2};
    const int K = LARGEST_BLOCK;
    for (int j = j1 - j1 % K; j <= j2; j += K)
        for (int i = i1 - i1 % K; i <= i2; i += K) try_block(m, a, limit, w, in, i, j, K);
}

// The far blocks' corners from vertex `first` on, and their triangles into their textures'
// lists. Along an edge a block keeps every node where what lies across has a corner (a cell
// drawn on its own, or a block of another size), so that the two meet without a crack; such a
// block is a fan from the first node it keeps inside an edge, any other two triangles split
// as a cell is.
void build_coarse_blocks(const terrain_mesh &m, mesh_arrays &a, int first, bool second)
{
    // Whether what draws cell (i, j) has a corner at node x along the edge (x counted along
    // the edge's own direction: i for an edge running east, j for one running north).
    auto corner_at = [&](int i, int j, int x) {
        if (i < 0 || j < 0 || j >= m.nj) return true;
        const std::size_t c = std::size_t(i) * std::size_t(m.nj) + std::size_t(j);
        const int k = c < a.in_block.size() ? a.in_block[c] : 0;
        return k == 0 || x % k == 0;
    };
    std::vector<GLuint> &poly = block_poly;
    int v = first;
    for (const coarse_block &b : coarse_blocks) {
        const int k = b.k;
        poly.clear();
        int fan = -1;
        auto put = [&](int i, int j) {
            put_corner(m, a.pos, a.nrm, v, i, j);
            float *st = &a.st[2 * std::size_t(v)];
            const float *p = node(m, i, j);
            if (ren.tex_is_water[b.t]) ret_water_st(p[0], p[2], st);
            else land_st(b.t, a.key.shift[b.t], i, j, b.j, st);
            if (second) {
                float *s2 = &a.st2[2 * std::size_t(v)];
                if (ren.plot_lan_lite) ret_lite_st(p, s2);
                else ret_shadow_st(p, s2);
            }
            poly.push_back(GLuint(v++));
        };
        // Around the block, clockwise as the cells' triangles go: up the west edge, east along
        // the north edge, down the east edge, west along the south edge.
        for (int e = 0; e < 4; ++e)
            for (int s = 0; s < k; ++s) {
                int i, j;
                bool keep = true;
                if (e == 0) i = b.i, j = b.j + s;
                else if (e == 1) i = b.i + s, j = b.j + k;
                else if (e == 2) i = b.i + k, j = b.j + k - s;
                else i = b.i + k - s, j = b.j;
                if (s > 0) {
                    if (e == 0) keep = corner_at(i - 1, j - 1, j) || corner_at(i - 1, j, j);
                    else if (e == 1) keep = corner_at(i - 1, j, i) || corner_at(i, j, i);
                    else if (e == 2) keep = corner_at(i, j - 1, j) || corner_at(i, j, j);
                    else keep = corner_at(i - 1, j - 1, i) || corner_at(i, j - 1, i);
                    if (!keep) continue;
                    if (fan < 0) fan = int(poly.size());
                }
                put(i, j);
            }
        std::vector<GLuint> &idx = a.idx[b.t];
        const int n = int(poly.size());
        if (fan < 0) {
            // South-west, north-west, north-east, south-east: split north-west to south-east.
            const GLuint tri[6] = {poly[1], poly[3], poly[0], poly[1], poly[2], poly[3]};
            idx.insert(idx.end(), tri, tri + 6);
            continue;
        }
        for (int q = 1; q + 1 < n; ++q) {
            const GLuint tri[3] = {poly[fan], poly[(fan + q) % n], poly[(fan + q + 1) % n]};
            idx.insert(idx.end(), tri, tri + 3);
        }
    }
}

// A corner of a polygon inside a cell, at (u, v): u east from its west edge, v north from
// its south edge, both 0..1.
struct cell_point {
    float u, v;
};

// Clips a convex polygon (clockwise, as the cell's triangles go) to the side of the cell's
// diagonal u + v = 1 given (below: u + v <= 1, the south-west triangle).
int clip_to_half(const cell_point *in, int n, bool below, cell_point *out)
{
    auto side = [&](const cell_point &p) { return below ? 1.0f - p.u - p.v : p.u + p.v - 1.0f; };
    int k = 0;
    for (int a = 0; a < n; ++a) {
        const cell_point &p = in[a], &q = in[(a + 1) % n];
        const float sp = side(p), sq = side(q);
        if (sp >= 0.0f) out[k++] = p;
        if ((sp > 0.0f && sq < 0.0f) || (sp < 0.0f && sq > 0.0f)) {
            const float f = sp / (sp - sq);
            out[k++] = {p.u + f * (q.u - p.u), p.v + f * (q.v - p.v)};
        }
    }
    return k;
}

// The position (or normal) at (u, v) on the cell's triangle holding it: corners c[0] (i, j),
// c[1] (i, j + 1), c[2] (i + 1, j + 1), c[3] (i + 1, j); the south-west triangle is 1, 3, 0.
void on_cell(const float *const c[4], cell_point p, bool below, float *r)
{
    for (int k = 0; k < 3; ++k)
        r[k] = below ? c[0][k] + p.u * (c[3][k] - c[0][k]) + p.v * (c[1][k] - c[0][k])
                     : c[2][k] + (1.0f - p.u) * (c[1][k] - c[2][k]) + (1.0f - p.v) * (c[3][k] - c[2][k]);
}

// Puts the border quads (given cell by cell, each cell's layers upward) in the order of their
// draws, one texture and mask a draw, and numbers the draws. A cell's layer goes in a later draw
// than the layer under it, or after it in the same draw, so the layers blend in their order;
// quads of different cells do not overlap, so their order is free. Each round draws a texture
// and mask whose quads are all free to go if there is one, else the one with the most.
void order_border_draws(std::vector<overlay> &quads)
{
    static std::vector<overlay> out;
    static std::vector<std::pair<int, int>> keys;
    static std::vector<int> key_of, ready, remaining;
    static std::vector<char> done;
    const std::size_t n = quads.size();
    keys.clear();
    for (const overlay &q : quads) keys.push_back({q.tex, q.mask});
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    key_of.resize(n);
    for (std::size_t q = 0; q < n; ++q)
        key_of[q] = int(std::lower_bound(keys.begin(), keys.end(), std::make_pair(quads[q].tex, quads[q].mask)) -
                        keys.begin());
    done.assign(n, 0);
    out.clear();
    auto free_to_go = [&](std::size_t q) { return q == 0 || quads[q - 1].cell != quads[q].cell || done[q - 1]; };
    for (int draw = 0; out.size() < n; ++draw) {
        ready.assign(keys.size(), 0), remaining.assign(keys.size(), 0);
        for (std::size_t q = 0; q < n; ++q)
            if (!done[q]) ++remaining[std::size_t(key_of[q])], ready[std::size_t(key_of[q])] += free_to_go(q);
        int best = -1;
        for (std::size_t k = 0; k < keys.size(); ++k) {
            if (ready[k] == 0) continue;
            const bool whole = ready[k] == remaining[k];
            const bool best_whole = best >= 0 && ready[std::size_t(best)] == remaining[std::size_t(best)];
            if (best < 0 || (whole && !best_whole) || (whole == best_whole && ready[k] > ready[std::size_t(best)]))
                best = int(k);
        }
        // A quad freed by one taken earlier in this pass comes after it in the same draw.
        for (std::size_t q = 0; q < n; ++q)
            if (!done[q] && key_of[q] == best && free_to_go(q)) {
                done[q] = 1;
                out.push_back(quads[q]);
                out.back().draw = draw;
            }
    }
    // Copied back rather than swapped: each list keeps its own storage, so once both have grown
    // to the largest count a steady frame allocates nothing.
    quads.assign(out.begin(), out.end());
}

// Cells of the scene, counted outward from the viewer's, whose border layers are trimmed.
constexpr int TRIM_RINGS = 12;

// The overlay quads as two triangles each, in the corner order the single-cell drawer uses,
// with st0 (and st1) per corner and the moving coordinates on the last unit. A mask that
// shows only part of its square is drawn over that part alone (a cell near enough), cut along
// the cell's diagonal so that it lies on the cell's two triangles: the pixels it leaves out it
// would not change.
void build_overlays(const terrain_mesh &m, bool with_mask, bool second)
{
    overlay_arrays &o = overlays;
    // A trimmed quad is at most two pentagons, three triangles each.
    const std::size_t n = (with_mask ? 18 : 6) * o.quads.size();
    grow(o.pos, 3 * n), grow(o.nrm, 3 * n), grow(o.st0, 2 * n);
    if (with_mask) grow(o.st1, 2 * n);
    if (second) grow(o.st2, 2 * n);
    grow(o.first, o.quads.size() + 1);
    const float mask_st[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const int order[6] = {1, 3, 0, 1, 2, 3};
    int v = 0;
    for (std::size_t qn = 0; qn < o.quads.size(); ++qn) {
        const overlay &q = o.quads[qn];
        o.first[qn] = v;
        const int i = q.cell / m.nj, j = q.cell % m.nj;
        const int ci[4] = {i, i, i + 1, i + 1}, cj[4] = {j, j + 1, j + 1, j};
        float tex_st[4][2];
        float r = 1.0f;
        if (with_mask) {
            const int tt = q.tex;
            r = tt >= 0 && tt < LAND_TEXES && ren.tex_tiles[tt] > 0.0f ? ren.tex_tiles[tt] : 1.0f;
            const float s[4][2] = {{0, 0}, {0, 1}, {1.0f / r, 1}, {1.0f / r, 0}};
            std::memcpy(tex_st, s, sizeof s);
        } else {
            std::memcpy(tex_st, m.st[q.cell], sizeof tex_st);
        }
        float e[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        // Far cells in the scene sample the masks' smallest mipmaps, blurred over the whole
        // square: they keep it.
        const bool far = map_dimensions == 3 && intmax2(std::abs(i - ren.ic_plot), std::abs(j - ren.jc_plot)) > TRIM_RINGS;
        if (with_mask && !far) border_mask_extent(q.mask, e);
        if (e[2] <= e[0] || e[3] <= e[1]) continue;  // a mask showing nothing
        if (e[0] > 0.0f || e[1] > 0.0f || e[2] < 1.0f || e[3] < 1.0f) {
            const cell_point rect[4] = {{e[0], e[1]}, {e[0], e[3]}, {e[2], e[3]}, {e[2], e[1]}};
            float corner_pos[4][3], corner_nrm[4][3];
            const float *raw[4], *cp[4], *cn[4];
            for (int k = 0; k < 4; ++k) {
                raw[k] = node(m, ci[k], cj[k]);
                const float *p = raw[k], *nn = nrm(m, ci[k], cj[k]);
                corner_pos[k][0] = p[0], corner_pos[k][1] = p[1], corner_pos[k][2] = map_dimensions == 2 ? 0.0f : p[2];
                std::memcpy(corner_nrm[k], nn, sizeof corner_nrm[k]);
                cp[k] = corner_pos[k], cn[k] = corner_nrm[k];
            }
            for (const bool below : {true, false}) {
                cell_point poly[6];
                const int np = clip_to_half(rect, 4, below, poly);
                for (int t = 1; t + 1 < np; ++t)
                    for (const int c : {0, t, t + 1}) {
                        const cell_point pt = poly[c];
                        float *P = &o.pos[3 * std::size_t(v)], *N = &o.nrm[3 * std::size_t(v)];
                        on_cell(cp, pt, below, P);
                        on_cell(cn, pt, below, N);
                        const float len = std::sqrt(N[0] * N[0] + N[1] * N[1] + N[2] * N[2]);
                        if (len > 0.0f) N[0] /= len, N[1] /= len, N[2] /= len;
                        o.st0[2 * v] = pt.u / r, o.st0[2 * v + 1] = pt.v;
                        o.st1[2 * v] = pt.u, o.st1[2 * v + 1] = pt.v;
                        if (second) {
                            float raw_p[3];
                            on_cell(raw, pt, below, raw_p);
                            if (ren.plot_lan_lite) ret_lite_st(raw_p, &o.st2[2 * v]);
                            else ret_shadow_st(raw_p, &o.st2[2 * v]);
                        }
                        ++v;
                    }
            }
            continue;
        }
        for (int k : order) {
            put_corner(m, o.pos, o.nrm, v, ci[k], cj[k]);
            o.st0[2 * v] = tex_st[k][0], o.st0[2 * v + 1] = tex_st[k][1];
            if (with_mask) o.st1[2 * v] = mask_st[k][0], o.st1[2 * v + 1] = mask_st[k][1];
            if (second) {
                const float *p = node(m, ci[k], cj[k]);
                if (ren.plot_lan_lite) ret_lite_st(p, &o.st2[2 * v]);
                else ret_shadow_st(p, &o.st2[2 * v]);
            }
            ++v;
        }
    }
    o.first[o.quads.size()] = v;
}

}  // namespace

std::uint64_t terrain_cells_built() { return cells_built; }
std::uint64_t terrain_arrays_renewed() { return arrays_renewed; }
int terrain_cell_corners() { return ground_vertices; }
int terrain_border_draws() { return border_draws; }
int terrain_coarse_blocks(int size)
{
    if (size == 0) return coarse_drawn;
    int n = 0;
    if (coarse_drawn > 0)
        for (const coarse_block &b : coarse_blocks) n += b.k == size;
    return n;
}
std::uint64_t terrain_water_draws() { return water_draws; }

void terrain_draw_mesh(const terrain_mesh &m, int dims, int mark_all, int borders)
{
    if (dims == 3) set_lite_vars(1, 1);
    map_dimensions = dims;
    ren.cloud_or_lanlite = (ren.shadow_final_tex != 0 || ren.plot_lan_lite) ? 1 : 0;
    const int fog_off = dims == 2 ? 1 : 0, depth = dims == 3 ? 1 : 0;
    const int extra = ren.cloud_or_lanlite ? 1 : 0;

    const int P = map_planet_index();
    const float per_unit = dims == 3 ? 1852.0f * 60.0f : map_h() * mapv.map_zoom;
    const float rows = per_unit != 0.0f ? float(file_jmax[P]) / per_unit : 0.0f;
    const float wave_psi = m.waves ? m.wave_dir : 135.0f;
    if (m.waves) {
        wave_dx = fltwrap(wave_dx - std::sin(wave_psi * DEG) * m.wave_speed * clk.prd, -1000.0f, 1000.0f);
        wave_dz = fltwrap(wave_dz + std::cos(wave_psi * DEG) * m.wave_speed * clk.prd, -1000.0f, 1000.0f);
    } else {
        wave_dx = fltwrap(wave_dx + 10.0f * clk.prd, -1000.0f, 1000.0f);
        wave_dz = fltwrap(wave_dz + 10.0f * clk.prd, -1000.0f, 1000.0f);
    }
    sinwindpsi_ppm = std::sin(wave_psi * DEG) * rows;
    coswindpsi_ppm = std::cos(wave_psi * DEG) * rows;

    const int i1 = ren.i1_plot, i2 = ren.i2_plot, j1 = ren.j1_plot, j2 = ren.j2_plot;
    if (mark_all)
        for (int i = i1; i <= i2; ++i)
            for (int j = j1; j <= j2; ++j) m.inrange[i * m.nj + j] = 1;
    auto in = [&](int i, int j) { return m.inrange[i * m.nj + j] != 0; };
    const int limit = intmin2(ren.num_land_texes, LAND_TEXES);
    const bool empty = i2 < i1 || j2 < j1;

    // Plain pass: the cells of each land texture in one draw. A kept mesh builds a cell's
    // corners once; only the water's and the last unit's coordinates are filled per call.
    const bool kept = m.generation != 0;
    mesh_arrays &a = kept ? kept_arrays : call_arrays;
    for (int t = 0; t < limit; ++t) a.idx[t].clear();
    check_key(m, a, dims, limit, kept);
    if (kept) {
        const std::size_t cells = empty ? 0 : std::size_t(i2) * m.nj + j2 + 1;
        grow(a.stamp, cells), grow(a.pos, 12 * cells), grow(a.nrm, 12 * cells), grow(a.st, 8 * cells);
        if (extra) grow(a.st2, 8 * cells);
    } else {
        const std::size_t cells = empty ? 0 : std::size_t(i2 - i1 + 1) * (j2 - j1 + 1);
        grow(a.pos, 12 * cells), grow(a.nrm, 12 * cells), grow(a.st, 8 * cells);
        if (extra) grow(a.st2, 8 * cells);
        a.used = 0;
    }
    // Far blocks, kept meshes in 3-D only: their corners are made each call after the corners
    // of every cell ever kept (not only this window's), which a larger window drawn later reuses.
    const bool coarse = kept && dims == 3 && m.coarse_rings > 0;
    const std::size_t kept_cells = empty ? 0 : std::size_t(i2) * m.nj + j2 + 1;
    if (coarse) {
        grow(a.in_block, kept_cells);
        find_coarse_blocks(m, a, limit, i1, i2, j1, j2, in);
        std::size_t n = 4 * a.stamp.size();
        for (const coarse_block &b : coarse_blocks) n += 4 * std::size_t(b.k);
        grow(a.pos, 3 * n), grow(a.nrm, 3 * n), grow(a.st, 2 * n);
        if (extra) grow(a.st2, 2 * n);
    }
    coarse_drawn = coarse ? int(coarse_blocks.size()) : 0;
    // The scene's cells outside the view or its scissor box go to the driver for nothing: its
    // vertex work runs on the drawing thread.
    float seen_clip[16];
    const bool culled = kept && dims == 3 && OGL_seen_clip_matrix(seen_clip);
    auto unseen = [&](int i, int j) {
        if (!culled) return false;
        float corner[12];
        const float *from[4] = {node(m, i, j), node(m, i, j + 1), node(m, i + 1, j), node(m, i + 1, j + 1)};
        for (int k = 0; k < 4; ++k) std::copy(from[k], from[k] + 3, corner + 3 * k);
        return OGL_clip_unseen(seen_clip, corner, 4, 3);
    };
    ground_vertices = 0;
    for (int j = j1; j <= j2; ++j)
        // A cell drawn right after its western neighbour of the same texture takes that cell's
        // eastern corners for its western ones (the same node, row and texture give the same
        // values), so the driver transforms about two corners a cell instead of four.
        for (int i = i1, west_t = -1, west_v = 0; i <= i2; ++i) {
            const int this_west_t = west_t;
            west_t = -1;
            if (!in(i, j)) continue;
            if (coarse && a.in_block[std::size_t(i * m.nj + j)]) continue;
            if (unseen(i, j)) continue;
            const int t = plain_tex(m, i, j, limit);
            if (t < 0) continue;
            const bool water = ren.tex_is_water[t] != 0;
            if (!water && ren.vram[t] == 0) continue;
            int v;
            if (kept) {
                const int c = i * m.nj + j;
                v = 4 * c;
                if (a.stamp[c] != a.epoch) {
                    build_cell(m, a, v, i, j, t);
                    a.stamp[c] = a.epoch;
                }
            } else {
                v = a.used;
                a.used += 4;
                build_cell(m, a, v, i, j, t);
            }
            const bool shared = this_west_t == t;
            if (water || extra) frame_coords(m, a, v, i, j, water, extra != 0, shared ? 2 : 0);
            const GLuint u = GLuint(v);
            const GLuint sw = shared ? GLuint(west_v + 2) : u, nw = shared ? GLuint(west_v + 3) : u + 1;
            const GLuint tri[6] = {sw, nw, u + 2, u + 2, nw, u + 3};
            a.idx[t].insert(a.idx[t].end(), tri, tri + 6);
            ground_vertices += shared ? 2 : 4;
            west_t = t, west_v = v;
        }
    if (coarse) build_coarse_blocks(m, a, int(4 * a.stamp.size()), extra != 0);
    client_arrays(a.pos.data(), a.nrm.data(), a.st.data(), extra ? a.st2.data() : nullptr, nullptr);
    for (int t = 0; t < limit; ++t) {
        const bool water = ren.tex_is_water[t] != 0;
        if (!water && ren.vram[t] == 0) continue;
        // Each water texture moves the animation on, drawn or not.
        if (water) phase = fltwrap(phase + 0.5f * clk.prd, 0.0f, 1.0f);
        if (a.idx[t].empty()) continue;
        if (water) ++water_draws;
        set_water_land_color_state(water, 0, 1 + extra, fog_off, depth, depth);
        bind_second_unit(1);
        OGL_bind(water ? water_frame_slot() : t, 0);
        // The ground fills much of the window: behind a wide window's panel, only where it may show.
        const GLsizei n = GLsizei(a.idx[t].size());
        OGL_in_scene_regions([&] { glDrawElements(GL_TRIANGLES, n, GL_UNSIGNED_INT, a.idx[t].data()); });
    }

    // Custom textures over texture 0, one draw per texture.
    overlay_arrays &o = overlays;
    o.quads.clear();
    for (int i = i1; i <= i2; ++i)
        for (int j = j1; j <= j2; ++j) {
            const int c = cell_tex(m, i, j);
            if (in(i, j) && is_custom_terrain_slot(c) && !unseen(i, j)) o.quads.push_back({0, c, 0, i * m.nj + j});
        }
    OGL_poly_offset(1);
    if (!o.quads.empty()) {
        std::sort(o.quads.begin(), o.quads.end());
        build_overlays(m, false, extra != 0);
        client_arrays(o.pos.data(), o.nrm.data(), o.st0.data(), extra ? o.st2.data() : nullptr, nullptr);
        set_water_land_color_state(0, 1, 1 + extra, fog_off, depth, depth);
        for (std::size_t q = 0; q < o.quads.size();) {
            std::size_t e = q;
            while (e < o.quads.size() && o.quads[e].tex == o.quads[q].tex) ++e;
            OGL_bind(o.quads[q].tex, 0);
            bind_second_unit(1);
            glDrawArrays(GL_TRIANGLES, GLint(o.first[q]), GLsizei(o.first[e] - o.first[q]));
            q = e;
        }
    }
    OGL_poly_offset(0);

    // Border overlays through their masks: one draw per texture and mask, or a few where a
    // cell's layers must keep their order.
    border_draws = 0;
    if (borders) {
        o.quads.clear();
        for (int i = i1; i <= i2; ++i)
            for (int j = j1; j <= j2; ++j) {
                if (!in(i, j) || cell_tex(m, i, j) != BORDER_CELL) continue;
                const int *bt = m.bord_tex[i * m.nj + j], *ba = m.bord_alpha[i * m.nj + j];
                for (int k = 1; k <= 3; ++k) {
                    if (k > 1 && bt[k] >= NO_BORDER_TEX) continue;
                    o.quads.push_back({k, bt[k], ba[k], i * m.nj + j});
                }
            }
        OGL_poly_offset(1);
        set_water_land_color_state(0, 1, 2 + extra, fog_off, depth, 0);
        glActiveTexture(GL_TEXTURE1);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glActiveTexture(GL_TEXTURE0);
        bind_second_unit(2);
        if (!o.quads.empty()) {
            order_border_draws(o.quads);
            // Left out after the ordering, so the cells drawn keep their draws' order.
            const auto seen_end = std::remove_if(o.quads.begin(), o.quads.end(), [&](const overlay &q) {
                return unseen(q.cell / m.nj, q.cell % m.nj);
            });
            o.quads.erase(seen_end, o.quads.end());
        }
        if (!o.quads.empty()) {
            build_overlays(m, true, extra != 0);
            client_arrays(o.pos.data(), o.nrm.data(), o.st0.data(), o.st1.data(), extra ? o.st2.data() : nullptr);
            for (std::size_t q = 0; q < o.quads.size();) {
                std::size_t e = q;
                while (e < o.quads.size() && o.quads[e].draw == o.quads[q].draw) ++e;
                border_draws += o.first[e] > o.first[q];
                if (o.first[e] > o.first[q]) {
                    OGL_bind(o.quads[q].tex, 0);
                    OGL_bind(o.quads[q].mask, 1);
                    glDrawArrays(GL_TRIANGLES, GLint(o.first[q]), GLsizei(o.first[e] - o.first[q]));
                }
                q = e;
            }
        }
        glDepthMask(GL_TRUE);
        OGL_poly_offset(0);
    }
    client_arrays_off();
    set_lite_vars(0, 1);
}

void terrain_grid_2d_3d(float xyz[][NODE_J][3], int dims, int mark_all, int borders)
{
    terrain_draw_mesh(editor_mesh(xyz), dims, mark_all, borders);
}

// ---- Symbols, airports and runways -------------------------------------------------------

int dragging_twr, dragging_sta, dragging_rwy;
float os_lat_grab, os_lon_grab;
float map_label_ymin, map_label_xsum, map_label_vrts;

namespace {
float rwy_rgb;

// A textured quad of the atlas rectangle (s1, t1)-(s2, t2) in pixels, centred on (x, y),
// turned clockwise by turn degrees.
void atlas_quad(float x, float y, int color, float s1, float t1, float s2, float t2, float turn)
{
    const float hw = (s2 - s1) * 0.5f, hh = (t2 - t1) * 0.5f;
    float cx[4] = {-hw, hw, hw, -hw}, cy[4] = {-hh, -hh, hh, hh};
    if (std::fabs(turn) > 0.01f) {
        const float c = std::cos(turn * DEG), s = std::sin(turn * DEG);
        for (int k = 0; k < 4; ++k) {
            const float px = cx[k], py = cy[k];
            cx[k] = px * c + py * s;
            cy[k] = -px * s + py * c;
        }
    }
    const float S[4] = {s1, s2, s2, s1}, T[4] = {t1, t1, t2, t2};
    // Clockwise on the screen: the programs cull the other faces.
    OGL_2dquad(TEX_INTERFACE_ATLAS, color, 1.0f, x + cx[0], y + cy[0], S[0] / 512, T[0] / 512, x + cx[3], y + cy[3], S[3] / 512,
               T[3] / 512, x + cx[2], y + cy[2], S[2] / 512, T[2] / 512, x + cx[1], y + cy[1], S[1] / 512, T[1] / 512,
               1, ALPHA_TEST);
}

// An 8 x 8 interface element whose lower left texel is (s, t), centred on (x, y).
void element(float x, float y, int color, float s, float t) { atlas_quad(x, y, color, s, t, s + 8, t + 8, 0.0f); }

void object_outline(int index, int color)
{
    const vec_ins_struct &ins = vec_INS[index];
    if (ins.mod < 0 || ins.mod >= static_cast<int>(vec_MOD.size()) || vec_MOD[ins.mod].vec_LOD.empty()) return;
    const float k = (con.mtrstonm > 0.0f ? con.mtrstonm : 1.0f / 1852.0f) * mapv.map_scale / 60.0f;
    OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    OGL_setcolorINDEX(color, 1.0f);
    glDisable(GL_CULL_FACE);
    glPushMatrix();
    glTranslatef(wnd.win_x + ret_x(ins.xyzpsi[0], ins.xyzpsi[2]), wnd.win_y + ret_y(ins.xyzpsi[2]), 0.0f);
    glRotatef(-ins.xyzpsi[3], 0.0f, 0.0f, 1.0f);
    bool open = false;
    for (const vec_cmd_struct &c : vec_MOD[ins.mod].vec_LOD[0].vec_CMD) {
        GLenum prim = 0;
        switch (c.cmd) {
        case 3: prim = GL_TRIANGLES; break;
        case 4: case 5: case 8: prim = GL_QUADS; break;
        case 9: prim = GL_POLYGON; break;
        case 10: prim = GL_QUAD_STRIP; break;
        case 11: prim = GL_TRIANGLE_STRIP; break;
        case 12: prim = GL_TRIANGLE_FAN; break;
        case 16: case 17:
            if (open) glVertex2f(c.dat[0] * k, -c.dat[2] * k);
            continue;
        case 20: case 21:
            if (open) glEnd();
            open = false;
            continue;
        default: continue;
        }
        if (open) glEnd();
        glBegin(prim);
        open = true;
    }
    if (open) glEnd();
    glPopMatrix();
}

void feather(float x, float y, int color, float heading)
{
    const float h = heading + 180.0f;
    const bool big = wnd.top_win == (map_sim.point ? SIM_WIN_AIRPORT_MAP : WRL_WIN_FULL_SIZE_MAP);
    const float L1 = big ? 55.0f : mapv.map_zoom * 25.0f, L2 = big ? 60.0f : mapv.map_zoom * 30.0f;
    const float p1x = x + L1 * std::sin(h * DEG), p1y = y + L1 * std::cos(h * DEG);
    const float p2x = x + L2 * std::sin((h - 4.0f) * DEG), p2y = y + L2 * std::cos((h - 4.0f) * DEG);
    const float p3x = x + L2 * std::sin((h + 4.0f) * DEG), p3y = y + L2 * std::cos((h + 4.0f) * DEG);
    glLineWidth(1.0f);
    OGL_line(color, 1.0f, x, y, p1x, p1y);
    OGL_line(color, 1.0f, x, y, p2x, p2y);
    OGL_line(color, 1.0f, x, y, p3x, p3y);
    OGL_line(color, 1.0f, p1x, p1y, p2x, p2y);
    OGL_line(color, 1.0f, p1x, p1y, p3x, p3y);
}

// The simulator's aircraft symbol: slot index's picture, turned by its heading.
void aircraft_symbol(float x, float y, int color, int index)
{
    const int p = intlim(index, 0, PLANE_SLOTS - 1);
    const float sx = pln[p].size_x, sz = pln[p].size_z;
    const float r = sx > 0.0f && sz > 0.0f ? sx / sz : 1.0f;
    const float hx = std::sqrt(r) * 15.0f, hy = std::sqrt(1.0f / r) * 15.0f;
    if (ren.vram[shadow_slot(p)] == 0) {
        // No picture of the aircraft loaded: the atlas's aircraft symbol, turned alike.
        const float s1 = 378.0f + 18.0f * 2, t1 = 220.0f + 18.0f * 2;
        atlas_quad(x, y, color, s1, t1, s1 + 14.0f, t1 + 16.0f, flt[p].psi);
    } else {
    const float c = std::cos(flt[p].psi * DEG), s = std::sin(flt[p].psi * DEG);
    const float cx[4] = {-hx, hx, hx, -hx}, cy[4] = {-hy, -hy, hy, hy};
    float px[4], py[4];
    for (int k = 0; k < 4; ++k) {
        px[k] = x + cx[k] * c + cy[k] * s;
        py[k] = y - cx[k] * s + cy[k] * c;
    }
    OGL_2dquad(shadow_slot(p), color, 1.0f, px[0], py[0], 0, 0, px[3], py[3], 0, 1, px[2], py[2], 1, 1, px[1], py[1], 1, 0, 1,
               ALPHA_TEST);
    }
    if (p == 0 && wnd.top_win == SIM_WIN_INSTRUCTOR_MAP) {
        const float nm = con.nmtomtrs > 0.0f ? con.nmtomtrs : 1852.0f;
        for (int ring : {20, 10}) {
            const float rad = float(ring) * nm * mapv.map_scale;
            OGL_circle(70, x, y, rad);
            OGL_string(70, x + 2.0f, y + rad + 2.0f, ring == 20 ? "20 nm" : "10 nm", 9999.0f, 100);
        }
        const float rad = 20.0f * nm * mapv.map_scale;
        for (int a = 0; a < 360; a += 30)
            OGL_line(70, 1.0f, x, y, x + rad * std::sin(float(a) * DEG), y + rad * std::cos(float(a) * DEG));
    }
}

// The simulator's label box beside an NDB, VOR or DME (a localizer on the airport map).
void navaid_label(float x, float y, int color, int type, const vec_nav_struct &n)
{
    const bool apt_map = wnd.top_win == SIM_WIN_AIRPORT_MAP, loc = type == 4 || type == 5;
    if (!(type == 2 || type == 3 || type == 12 || (apt_map && loc))) return;
    const float L = apt_map ? 30.0f : type == 2 ? 20.0f : 40.0f;
    const float ax = x + L, ay = y - L;
    if (apt_map) {
        const float d = loc ? 0.0f : 8.0f;
        OGL_line(color, 1.0f, x + d, y - d, ax, ay);
    }
    const int tab = map_sim.tab ? *map_sim.tab : 0;
    if (apt_map || tab == 0 || tab == 1) OGL_fillrect(56, 0.5f, ax - 13.0f, ay - 10.0f, 63.0f, 20.0f);
    OGL_framerect(color, 1.0f, ax - 13.0f, ay - 10.0f, 63.0f, 20.0f);
    char name[11], id[6];
    std::memcpy(name, n.name, 10);
    name[10] = 0;
    std::memcpy(id, n.id, 5);
    id[5] = 0;
    OGL_string(color, ax - 11.0f, ay + 1.0f, name, 9999.0f, 100);
    OGL_string(color, ax - 11.0f, ay - 8.0f, id, 9999.0f, 100);
    if (type == 2) OGL_number(color, ax + 19.0f, ay - 8.0f, float(n.frq), 3, 0, 0, 100);
    else OGL_number(color, ax + 19.0f, ay - 8.0f, float(n.frq) / 100.0f, 5, 2, 0, 100);
}

}  // namespace

void thing_st(float *s1, float *t1, float *s2, float *t2, int col, int row)
{
    *s1 = 378.0f + 18.0f * col;
    *s2 = 392.0f + 18.0f * col;
    *t1 = 220.0f + 18.0f * row;
    *t2 = 236.0f + 18.0f * row;
}

void plot_thing(float x, float y, int color, int is_nav, int type, int index)
{
    float s1 = 0, t1 = 0, s2 = 0, t2 = 0, turn = 0.0f;
    int col = -1, row = -1;
    if (is_nav) {
        const vec_nav_struct *n = index >= 0 && index < static_cast<int>(vec_nav.size()) ? &vec_nav[index] : nullptr;
        switch (type) {
        case 2: col = 0, row = 2; break;
        case 3:
            if (wnd.top_win == (map_sim.point ? SIM_WIN_AIRPORT_MAP : WRL_WIN_FULL_SIZE_MAP)) {
                col = 0, row = 3;
            } else {
                s1 = 306, s2 = 377, t1 = 219, t2 = 290;
                turn = -prg.mag_var;
            }
            break;
        case 4: case 5:
            feather(x, y, color, n ? n->psi_true : 0.0f);
            if (map_sim.point && n) navaid_label(x, y, color, type, *n);
            return;
        case 6: col = 1, row = 1; break;
        case 7: case 8: case 9:
            col = 1, row = 2;
            turn = n ? n->psi_true : 0.0f;
            break;
        case 12: col = 4, row = 3; break;
        default: report_alert(0, "Bad obj_type type!", "", "", "", ALERT_FATAL); return;
        }
    } else {
        switch (type) {
        case 2: col = 3, row = 2; break;
        case 3: col = 1, row = 0; break;
        case 5: col = 2, row = 1; break;
        case 6: col = 3, row = 0; break;
        case 8:
            if (index >= 0 && index < static_cast<int>(vec_INS.size()) && mapv.map_zoom >= 30.0f) {
                object_outline(index, (index == *map_edit.ins_index && *map_edit.mainW_tab == 1) ? 86 : 66);
                return;
            }
            col = 3, row = 1;
            break;
        case 97: col = 0, row = 0; break;
        case 98: col = 0, row = 1; break;
        case 99:
            if (map_sim.point) {
                aircraft_symbol(x, y, color, index);
                return;
            }
            col = 2, row = 2;
            break;
        case 100: s1 = 485, s2 = 500, t1 = 238, t2 = 289; break;
        case 101: s1 = 467, s2 = 482, t1 = 238, t2 = 289; break;
        case 102: col = 4, row = 2; break;
        case 103: col = 4, row = 1; break;
        case 104: col = 4, row = 0; break;
        default: report_alert(0, "Bad obj_type type!", "", "", "", ALERT_FATAL); return;
        }
    }
    if (col >= 0) thing_st(&s1, &t1, &s2, &t2, col, row);
    atlas_quad(x, y, color, s1, t1, s2, t2, turn);
    if (is_nav && map_sim.point && index >= 0 && index < static_cast<int>(vec_nav.size()))
        navaid_label(x, y, color, type, vec_nav[index]);
}

int dragging_this_apt(int apt)
{
    return inp.now_dragging && in_map(inp.mx, inp.my) && apt == *map_edit.apt_index ? 1 : 0;
}

int drag_something(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float lat,
                   float lon)
{
    if (!inp.mouse_clicked || *map_edit.mainW_tab != 3 || !in_map(inp.mx, inp.my)) return 0;
    if (dragging_twr || dragging_sta || dragging_rwy) return 0;
    const float px = inp.mx, pz = -inp.my;
    if (!inside_cw_reg(x1, -y1, x2, -y2, px, pz, 0.0f) || !inside_cw_reg(x2, -y2, x3, -y3, px, pz, 0.0f) ||
        !inside_cw_reg(x3, -y3, x4, -y4, px, pz, 0.0f) || !inside_cw_reg(x4, -y4, x1, -y1, px, pz, 0.0f))
        return 0;
    os_lat_grab = ret_lat(inp.my) - lat;
    os_lon_grab = ret_lon(inp.mx, inp.my) - lon;
    *map_edit.apt_index = apt_wrl;
    return 1;
}

void plot_build_rwy(int apt, int rwy, float *lat, float *lon, float *el, int draw)
{
    vec_apt_struct &a = vec_apt[apt];
    vec_rwy_struct &r = a.rwy[rwy];
    double lat0, lon0;
    local_frame_origin(&lat0, &lon0);
    // The simulator's airport reader keeps lengths and elevations in metres already.
    const float unit = map_sim.point ? 1.0f : FT;
    runway_corners(local_frame_radius(), lat0, lon0, r.lat, r.lon, a.h * unit, r.psi_true, r.len * unit,
                   r.width * unit, r.blast, lat, lon, el);
    float sx[4], sy[4];
    for (int k = 0; k < 4; ++k) {
        if (map_sim.point) {
            map_sim.point(lat[k], lon[k], el[k], &sx[k], &sy[k]);
        } else {
            sx[k] = ret_x(lon[k], lat[k]);
            sy[k] = ret_y(lat[k]);
        }
        map_label_ymin = fltmin2(map_label_ymin, sy[k]);
        map_label_xsum += sx[k];
    }
    map_label_vrts += 4.0f;
    if (map_sim.point) {
        // The simulator's map neither drags nor shades its runways.
        if (draw)
            for (int k : {2, 3, 1, 0}) glVertex2f(wnd.win_x + sx[k], wnd.win_y + sy[k]);
        return;
    }
    // Clockwise on the map: the far end's left and right, then the near end's right and left.
    if (drag_something(sx[2], sy[2], sx[3], sy[3], sx[1], sy[1], sx[0], sy[0], r.lat, r.lon)) {
        dragging_rwy = 1;
        *map_edit.rwy_index = rwy;
    }
    if (dragging_this_apt(apt) && dragging_rwy && rwy == *map_edit.rwy_index) {
        r.lat = ret_lat(inp.my) - os_lat_grab;
        r.lon = ret_lon(inp.mx, inp.my) - os_lon_grab;
    }
    rwy_rgb = rwy == 0 ? 0.1f : fltwrap(rwy_rgb + 0.1f, 0.0f, 1.0f);
    if (!draw) return;
    if (rwy == *map_edit.rwy_index) OGL_setcolorINDEX(49, 1.0f);
    else glColor4f(rwy_rgb, rwy_rgb, rwy_rgb, 1.0f);
    const int order[4] = {2, 3, 1, 0};
    for (int k : order) glVertex2f(wnd.win_x + sx[k], wnd.win_y + sy[k]);
    if (*map_edit.mainW_tab == 2) {
        glEnd();
        OGL_line(21, 1.0f, (sx[0] + sx[1]) * 0.5f, (sy[0] + sy[1]) * 0.5f, (sx[2] + sx[3]) * 0.5f,
                 (sy[2] + sy[3]) * 0.5f);
        OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
        glBegin(GL_QUADS);
    }
}

namespace {

// The height of a line of the map's names (font 'g'): two names whose lines lie closer cross.
constexpr float map_name_height = 10.0f;
// A name's letters reach this far below the point it is drawn at (the font's drop).
constexpr float map_name_ink_below = 2.0f;

// The minute labels (two digits of font 'g', 12 wide, 10 high): the bottom edge's stand in a
// strip up to tick_strip_top above the map's bottom, the left edge's in a column up to
// tick_column_right from its left.
constexpr float tick_strip_top = 22.0f, tick_column_right = 26.0f;

// A minute tick of the map's bottom (lon) or left edge: where it stands, and whether its label
// is drawn (only one that stands whole inside the map and out of the other edge's labels).
struct tick_label {
    bool lon;
    float x, y;
    int minute;
    bool labelled;
};

void tick_labels(std::vector<tick_label> &out)
{
    const float x1 = mapv.map_bound_x1, y1 = mapv.map_bound_y1, x2 = mapv.map_bound_x2, y2 = mapv.map_bound_y2;
    out.clear();
    // Node (0, 0) is the cell's south-west corner, and its edges stay on whole degrees.
    const float lat0 = std::round(planelat[0][0]), lon0 = std::round(planelon[0][0]);
    const float row_lat = ret_lat(y1 + 5.0f);
    for (const map_tick &t : map_ticks(lon0, ret_lon(x1, y1 + 5.0f), ret_lon(x2, y1 + 5.0f), mapv.map_zoom)) {
        const float x = ret_x(t.deg, row_lat);
        out.push_back({true, x, 0.0f, t.minute, x - 6.0f >= x1 + 1.0f && x + 6.0f <= x2 - 1.0f});
    }
    for (const map_tick &t : map_ticks(lat0, ret_lat(y1), ret_lat(y2), mapv.map_zoom)) {
        const float y = ret_y(t.deg);
        out.push_back({false, 0.0f, y, t.minute, y - 5.0f >= y1 + tick_strip_top && y + 5.0f <= y2 - 1.0f});
    }
}

// A rectangle of the map a symbol or a name takes (left, bottom, width, height).
struct map_box {
    float x, y, w, h;
};
// Whether box b crosses one of the boxes.
bool crosses(const std::vector<map_box> &boxes, const map_box &b)
{
    for (const map_box &t : boxes)
        if (b.x < t.x + t.w && t.x < b.x + b.w && b.y < t.y + t.h && t.y < b.y + b.h) return true;
    return false;
}

// Takes box b unless it crosses one already taken; true when taken.
bool take_box(std::vector<map_box> &taken, const map_box &b)
{
    if (crosses(taken, b)) return false;
    taken.push_back(b);
    return true;
}

// The box a symbol drawn at (x, y) takes.
map_box symbol_box(float x, float y) { return {x - 8.0f, y - 8.0f, 16.0f, 16.0f}; }

// Where plot_build_apt just put (or would put) airport a's name: under its lowest runway
// corner; 0 when the map is zoomed out too far for names.
int airport_label_at(const vec_apt_struct &a, float *x, float *y)
{
    if (!(mapv.map_zoom > 4.0f) || !(map_label_vrts > 0.0f)) return 0;
    *x = map_label_xsum / map_label_vrts - 1.5f * float(std::strlen(a.name));
    *y = map_label_ymin - 10.0f;
    return 1;
}

}  // namespace

void plot_build_apt(float x, float y, int color, int apt, int draw, int label)
{
    apt_wrl = apt;
    vec_apt_struct &a = vec_apt[apt];
    map_label_ymin = y - 12.0f;
    map_label_xsum = x;
    map_label_vrts = 1.0f;
    if (draw && mapv.map_zoom < 15.0f) {
        plot_thing(x, y, color, 0, 98, -1);
    } else if (map_sim.point) {
        // The simulator's airports are their runways and their label only.
        if (draw) {
            OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
            OGL_setcolorINDEX(color, 1.0f);
            glBegin(GL_QUADS);
        }
        for (int r = 0; r < static_cast<int>(a.rwy.size()); ++r) {
            float lat[4], lon[4], el[4];
            plot_build_rwy(apt, r, lat, lon, el, draw);
        }
        if (draw) glEnd();
    } else {
        if (!inp.now_dragging) dragging_twr = dragging_sta = dragging_rwy = 0;
        const float h = std::sqrt(fltmax2(mapv.map_zoom, 0.0f));
        auto square = [&](float px, float py, float lat, float lon) {
            return drag_something(px - h, py + h, px + h, py + h, px + h, py - h, px - h, py - h, lat, lon);
        };
        if (square(ret_x(a.twr_lon, a.twr_lat), ret_y(a.twr_lat), a.twr_lat, a.twr_lon)) dragging_twr = 1;
        if (dragging_this_apt(apt) && dragging_twr) {
            a.twr_lat = ret_lat(inp.my) - os_lat_grab;
            a.twr_lon = ret_lon(inp.mx, inp.my) - os_lon_grab;
        }
        for (int s = 0; s < static_cast<int>(a.sta.size()); ++s) {
            vec_sta_struct &st = a.sta[s];
            if (square(ret_x(st.lon, st.lat), ret_y(st.lat), st.lat, st.lon)) {
                dragging_sta = 1;
                *map_edit.sta_index = s;
            }
            if (dragging_this_apt(apt) && dragging_sta && s == *map_edit.sta_index) {
                st.lat = ret_lat(inp.my) - os_lat_grab;
                st.lon = ret_lon(inp.mx, inp.my) - os_lon_grab;
            }
        }
        if (draw) {
            OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
            OGL_setcolorINDEX(color, 1.0f);
            glBegin(GL_QUADS);
        }
        for (int r = 0; r < static_cast<int>(a.rwy.size()); ++r) {
            rwy_wrl = r;
            float lat[4], lon[4], el[4];
            plot_build_rwy(apt, r, lat, lon, el, draw);
        }
        if (draw) {
            glEnd();
            for (int s = 0; s < static_cast<int>(a.sta.size()); ++s)
                element(ret_x(a.sta[s].lon, a.sta[s].lat), ret_y(a.sta[s].lat), s == *map_edit.sta_index ? 9 : 31,
                        423.0f, 264.0f);
            if (a.twr_lat != 0.0f || a.twr_lon != 0.0f)
                element(ret_x(a.twr_lon, a.twr_lat), ret_y(a.twr_lat), 9, 405.0f, 282.0f);
        }
    }
    float lx, ly;
    if (label && airport_label_at(a, &lx, &ly)) OGL_string(color, lx, ly, a.name, 9999.0f, 'g');
}

// ---- The editor's map ---------------------------------------------------------------------

float plotxyz[NODE_I][NODE_J][3];

int map_tick_step(float zoom)
{
    if (!(zoom > 0.0f)) return 10;
    return intlim(static_cast<int>(fltmin2(4.0f / zoom, 100.0f)), 1, 10);
}

std::vector<map_tick> map_ticks(float cell0, float lo, float hi, float zoom)
{
    std::vector<map_tick> ticks;
    if (!std::isfinite(cell0) || !std::isfinite(lo) || !std::isfinite(hi)) return ticks;
    const int step = map_tick_step(zoom);
    // Whole minutes of the signed coordinate inside the cell and the view, edges left out.
    const long first = std::lround(std::ceil(double(fltmax2(lo, cell0)) * 60.0));
    const long last = std::lround(std::floor(double(fltmin2(hi, cell0 + 1.0f)) * 60.0));
    for (long n = first; n <= last && n - first <= 60; ++n) {
        const int minute = static_cast<int>((n < 0 ? -n : n) % 60);
        if (minute == 0 || minute % step != 0) continue;
        ticks.push_back({static_cast<float>(double(n) / 60.0), minute});
    }
    return ticks;
}

namespace {

void draw_lines(const std::vector<vec_lin_struct> &v, int color, float alpha, bool handles)
{
    OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    OGL_setcolorINDEX(color, alpha);
    bool open = false;
    for (const vec_lin_struct &p : v) {
        if (!open) {
            glBegin(GL_LINE_STRIP);
            open = true;
        }
        glVertex2f(wnd.win_x + ret_x(p.data[1], p.data[0]), wnd.win_y + ret_y(p.data[0]));
        if (p.data[8] == -999.0f) {
            glEnd();
            open = false;
        }
    }
    if (open) glEnd();
    if (!handles) return;
    for (const vec_lin_struct &p : v)
        OGL_fillrect(color, alpha, ret_x(p.data[1], p.data[0]) - 2.0f, ret_y(p.data[0]) - 2.0f, 4.0f, 4.0f);
}

}  // namespace

void plot_2d_map(int borders)
{
    const int P = map_planet_index();
    const int imax = file_imax[P], jmax = file_jmax[P];
    int ilo = 0, ihi = imax - 1, jlo = 0, jhi = jmax - 1;
    const float x1 = mapv.map_bound_x1, y1 = mapv.map_bound_y1, x2 = mapv.map_bound_x2, y2 = mapv.map_bound_y2;
    float lo = 1e30f, hi = -1e30f;
    for (int i = 0; i <= ihi + 1; ++i)
        for (int j = jlo; j <= jhi + 1; ++j) {
            const float px = ret_x(planelon[i][j], planelat[i][j]), py = ret_y(planelat[i][j]);
            plotxyz[i][j][0] = px;
            plotxyz[i][j][1] = py;
            plotxyz[i][j][2] = 0.0f;
            lo = fltmin2(lo, planexyz[i][j][1]);
            hi = fltmax2(hi, planexyz[i][j][1]);
            if (px < x1) ilo = intmax2(ilo, intmin2(i - 1, imax - 1));
            if (py < y1) jlo = intmax2(jlo, intmin2(j - 1, jmax - 1));
            if (px > x2) ihi = intmin2(ihi, intmax2(i + 2, 0));
            if (py > y2) jhi = intmin2(jhi, intmax2(j + 2, 0));
        }
    mapv.map_min_elev = lo - 1.0f;
    mapv.map_max_elev = hi + 1.0f;

    OGL_scissors(x1, y1, x2 - x1, y2 - y1);
    const float amb[4] = {0.5f, 0.5f, 0.5f, 1.0f}, dif[4] = {0.5f, 0.5f, 0.5f, 1.0f},
                dir[4] = {-0.55f, 0.55f, -0.55f, 0.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, amb);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, dif);
    glLightfv(GL_LIGHT0, GL_POSITION, dir);
    // The shades are made for this scene ambient, whatever the last drawing left.
    const float scene_amb[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, scene_amb);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);

    const bool textured = *map_edit.show_tex != 0;
    glPushMatrix();
    glTranslatef(wnd.win_x, wnd.win_y, 0.0f);
    if (!textured) {
        OGL_setstate(FOG_OFF, 0, LIGHTING_ON, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
        const float span = mapv.map_max_elev - mapv.map_min_elev;
        glBegin(GL_QUADS);
        for (int i = ilo; i <= ihi; ++i)
            for (int j = jlo; j <= jhi; ++j) {
                const int use = landuse[i][j];
                if (use == 14 || use == 15) {
                    const float e0 = planexyz[i][j][1], e1 = planexyz[i][j + 1][1], e2 = planexyz[i + 1][j + 1][1],
                                e3 = planexyz[i + 1][j][1];
                    const bool steps = std::fabs(e1 - e0) > 0.5f || std::fabs(e2 - e1) > 0.5f || std::fabs(e3 - e2) > 0.5f;
                    OGL_setcolorINDEX(steps ? 4 : 18, 1.0f);
                } else {
                    const float mean = 0.25f * (planexyz[i][j][1] + planexyz[i][j + 1][1] + planexyz[i + 1][j + 1][1] +
                                                planexyz[i + 1][j][1]);
                    const float g = fltlim(span > 0.0f ? (mean - mapv.map_min_elev) / span : 0.0f, 0.0f, 1.0f);
                    glColor4f(0.0f, 0.5f * g + 0.5f, 0.0f, 1.0f);
                }
                const int ci[4] = {i, i, i + 1, i + 1}, cj[4] = {j, j + 1, j + 1, j};
                for (int k = 0; k < 4; ++k) {
                    glNormal3fv(planenrml[ci[k]][cj[k]]);
                    glVertex2f(plotxyz[ci[k]][cj[k]][0], plotxyz[ci[k]][cj[k]][1]);
                }
            }
        glEnd();
    } else {
        const int keep[5] = {ren.i1_plot, ren.i2_plot, ren.j1_plot, ren.j2_plot, ren.ic_plot};
        ren.i1_plot = ilo, ren.i2_plot = ihi, ren.j1_plot = jlo, ren.j2_plot = jhi, ren.ic_plot = (ilo + ihi) / 2;
        terrain_grid_2d_3d(plotxyz, 2, 1, borders);
        ren.i1_plot = keep[0], ren.i2_plot = keep[1], ren.j1_plot = keep[2], ren.j2_plot = keep[3],
        ren.ic_plot = keep[4];
    }
    glDisable(GL_COLOR_MATERIAL);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ogl_base_amb);

    if (mapv.map_zoom > 4.0f) {
        OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
        OGL_setcolorINDEX(textured ? 33 : 21, 0.5f);
        for (int i = ilo; i <= ihi; ++i)
            for (int j = jlo; j <= jhi; ++j) {
                glBegin(GL_LINE_STRIP);
                glVertex2f(plotxyz[i][j + 1][0], plotxyz[i][j + 1][1]);
                glVertex2f(plotxyz[i][j][0], plotxyz[i][j][1]);
                glVertex2f(plotxyz[i + 1][j][0], plotxyz[i + 1][j][1]);
                glEnd();
            }
    }
    glPopMatrix();

    const int si = intlim(*map_edit.map_i_elev, 0, imax), sj = intlim(*map_edit.map_j_elev, 0, jmax);
    if (in_map(plotxyz[si][sj][0], plotxyz[si][sj][1]))
        OGL_framerect(9, 1.0f, plotxyz[si][sj][0] - 4.0f, plotxyz[si][sj][1] - 4.0f, 8.0f, 8.0f);

    if (*map_edit.mainW_tab == 0 && mapv.map_zoom > 30.0f) {
        const bool feet = *map_edit.units == MAP_UNITS_FEET;
        for (int i = ilo; i <= ihi + 1; ++i)
            for (int j = jlo; j <= jhi + 1; ++j) {
                const float x = plotxyz[i][j][0], y = plotxyz[i][j][1];
                if (*map_edit.show_texname) OGL_number(49, x + 2.0f, y + 22.0f, float(landuse[i][j]), 4, 0, 0, 'g');
                OGL_string(52, x + 2.0f, y + 12.0f, "y=", 9999.0f, 'g');
                OGL_number(52, x + 20.0f, y + 12.0f, planexyz[i][j][1] * (feet ? 1.0f / FT : 1.0f), 5, 0, 0, 'g');
                if (*map_edit.show_polynum) {
                    OGL_number(49, x + 2.0f, y + 2.0f, float(i), 3, 0, 0, 'g');
                    OGL_string(49, x + 20.0f, y + 2.0f, ",", 9999.0f, 'g');
                    OGL_number(49, x + 26.0f, y + 2.0f, float(j), 3, 0, 0, 'g');
                }
            }
    }

    // The airports, then their names: heliports a few hundred feet apart would print their
    // names over one another, so a name that would cross one already placed waits until the
    // view zooms in far enough to part them. The selected airport's name comes first. On the
    // cell tabs, where they are only landmarks, airports and navaids are named at every zoom,
    // and a symbol that would land on one already drawn waits the same way (at a whole cell's
    // zoom a city's airports lay in one pile).
    const bool landmarks = *map_edit.mainW_tab <= 2;
    // Kept from frame to frame, as the ticks below: refilling them allocates nothing once warm.
    static std::vector<map_box> taken, symbols;  // symbols: every one drawn; a minute label under one is left out
    taken.clear();
    symbols.clear();
    // The minute labels along the map's bottom and left edges, each whole inside the map, the
    // left ones above the bottom ones' strip; the names below keep clear of both strips.
    static std::vector<tick_label> ticks;  // kept from frame to frame: filling it allocates nothing once warm
    tick_labels(ticks);
    const float names_x1 = x1 + tick_column_right, names_y1 = y1 + tick_strip_top;
    struct airport_name {
        int apt;
        float x, y, w, at_x, at_y;  // the name's place and the airport's
    };
    std::vector<airport_name> names;
    for (int k = 0; k <= apt_lcl_max && k < APT_LCL_SLOTS; ++k) {
        const int a = apt_lcl_to_wrl[k];
        if (a < 0 || a >= static_cast<int>(vec_apt.size()) || vec_apt[a].rwy.empty()) continue;
        const vec_rwy_struct &r = vec_apt[a].rwy[0];
        const float x = ret_x(r.lon, r.lat), y = ret_y(r.lat);
        const bool symbol = mapv.map_zoom < 15.0f;
        if (landmarks && symbol && !take_box(taken, symbol_box(x, y))) continue;
        if (symbol && in_map(x, y)) symbols.push_back(symbol_box(x, y));
        plot_build_apt(x, y, 52, a, 1, 0);
        float lx, ly;
        const float w = str_dx(vec_apt[a].name);
        if (landmarks && symbol) names.push_back({a, x - 0.5f * w, y - 20.0f, w, x, y});
        else if (airport_label_at(vec_apt[a], &lx, &ly)) names.push_back({a, lx, ly, w, x, y});
    }
    std::stable_partition(names.begin(), names.end(),
                          [](const airport_name &n) { return n.apt == *map_edit.apt_index; });
    // Landmarks' names keep off the symbols too.
    std::vector<map_box> editing_names;
    std::vector<map_box> &placed = landmarks ? taken : editing_names;
    // A name stands whole inside the map, clear of the minute labels, moved in from an edge it
    // would cross; an airport off the map is not named.
    const auto fit_name = [&](float at_x, float at_y, float w, float &x, float &y) {
        if (!in_map(at_x, at_y)) return false;
        x = fltlim(x, names_x1, fltmax2(names_x1, x2 - w));
        y = fltlim(y, names_y1 + map_name_ink_below, y2 - map_name_height);
        return true;
    };
    for (airport_name n : names)
        if (fit_name(n.at_x, n.at_y, n.w, n.x, n.y) && take_box(placed, {n.x, n.y, n.w, map_name_height}))
            OGL_string(52, n.x, n.y, vec_apt[n.apt].name, 9999.0f, 'g');

    for (int n = 0; n < static_cast<int>(vec_INS.size()); ++n) {
        const vec_ins_struct &ins = vec_INS[n];
        if (ins.mod < 0 || ins.mod >= static_cast<int>(vec_MOD.size())) continue;
        const int type = vec_MOD[ins.mod].type;
        if (type < 2 || type > 8) continue;
        const float x = ret_x(ins.xyzpsi[0], ins.xyzpsi[2]), y = ret_y(ins.xyzpsi[2]);
        if (!in_map(x, y)) continue;
        symbols.push_back(symbol_box(x, y));
        plot_thing(x, y, (n == *map_edit.ins_index && *map_edit.mainW_tab == 1) ? 86 : 52, 0, type, n);
    }

    for (int n = 0; n < static_cast<int>(vec_nav.size()); ++n) {
        nav_wrl = n;
        const vec_nav_struct &v = vec_nav[n];
        if (!v.inreg) continue;
        const float x = ret_x(v.lon, v.lat), y = ret_y(v.lat);
        const bool chosen = n == *map_edit.nav_index;
        if (landmarks && !take_box(taken, symbol_box(x, y))) continue;
        if (in_map(x, y)) symbols.push_back(symbol_box(x, y));
        plot_thing(x, y, chosen ? 86 : 52, 1, v.type, n);
        if (!landmarks) continue;
        char id[6];
        std::memcpy(id, v.id, 5);
        id[5] = 0;
        const float w = str_dx(id);
        float ix = x + 10.0f, iy = y - 4.0f;
        if (id[0] && fit_name(x, y, w, ix, iy) && take_box(placed, {ix, iy, w, map_name_height}))
            OGL_string(52, ix, iy, id, 9999.0f, 'g');
    }

    const float alpha = interp(1.0f, 0.5f, 4.0f, 1.0f, mapv.map_zoom, 1);
    const bool handles = *map_edit.mainW_tab == 2 && mapv.map_zoom > 15.0f;
    draw_lines(vec_roads, 49, alpha, handles);
    draw_lines(vec_trail, 62, alpha, handles);
    draw_lines(vec_rails, 76, alpha, handles);
    draw_lines(vec_power, 72, alpha, handles);
    draw_lines(vec_taxis, 66, alpha, handles);
    draw_lines(vec_river, 60, alpha, handles);

    OGL_line(76, 1.0f, x1, y1 + 5.0f, x2, y1 + 5.0f);
    OGL_line(76, 1.0f, x1 + 5.0f, y1, x1 + 5.0f, y2);
    for (const tick_label &t : ticks) {
        if (t.lon) OGL_line(76, 1.0f, t.x, y1 + 5.0f, t.x, y1 + 10.0f);
        else OGL_line(76, 1.0f, x1 + 5.0f, t.y, x1 + 10.0f, t.y);
        const float lx = t.lon ? t.x - 6.0f : x1 + 12.0f, ly = t.lon ? y1 + 12.0f : t.y - 3.0f;
        // Two digits of 6, drawn from 2 under their place to 8 over it.
        if (t.labelled && !crosses(symbols, {lx, ly - 2.0f, 12.0f, 10.0f}))
            OGL_number(76, lx, ly, float(t.minute), 2, 0, 0, 'g');
    }
    OGL_scissors_end();
}
