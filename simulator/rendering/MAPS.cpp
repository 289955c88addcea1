// The local map: the plan view of the loaded region inside the map windows' rectangle, the
// two coordinate functions the map windows share and the recorded-track painter.
#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "GL_FRAMEBUFFER.H"
#include "HL_GRAPH.H"
#include "HL_MAP_PLOT.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "PLAT.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "SCREEN_PICTURE.H"
#include "HL_CLOCK.H"
#include "HL_THREAD.H"
#include "IO_ENV.H"

float regn_map_xy[REGN_I][REGN_J][3];

map_draw_calls map_draw = {OGL_line, OGL_fillrect, OGL_string, OGL_number, plot_thing, plot_build_apt};

namespace {

constexpr float DEG = 0.017453292519943f;

int track_toggle;
float track_last_x, track_last_y;

float nm_metres() { return con.nmtomtrs > 0.0f ? con.nmtomtrs : 1852.0f; }
float ft_metres() { return con.fttomtrs > 0.0f ? con.fttomtrs : 0.3048f; }

bool in_rect(float x, float y)
{
    return x >= mapv.map_bound_x1 && x <= mapv.map_bound_x2 && y >= mapv.map_bound_y1 && y <= mapv.map_bound_y2;
}

bool water_use(int u) { return u == 14 || u == 15; }

bool cell_wet(int i, int j)
{
    return water_use(regn_landuse[i][j]) || water_use(regn_landuse[i][j + 1]) ||
           water_use(regn_landuse[i + 1][j + 1]) || water_use(regn_landuse[i + 1][j]);
}

}  // namespace

map_gload_palette::map_gload_palette() : dimmed_(rgb_gload != 1.0f)
{
    static_assert(sizeof kept_ == sizeof col_rgb, "the kept copy holds the whole palette");
    if (!dimmed_) return;
    std::memcpy(kept_, col_rgb, sizeof kept_);
    for (float(&c)[3] : col_rgb)
        for (float &v : c) v *= rgb_gload;
}

map_gload_palette::~map_gload_palette()
{
    if (dimmed_) std::memcpy(col_rgb, kept_, sizeof kept_);
}

void map_first_unit_only()
{
    for (int u = 3; u >= 1; --u) {
        glActiveTexture(GLenum(GL_TEXTURE0 + u));
        glDisable(GL_TEXTURE_2D);
    }
    glActiveTexture(GL_TEXTURE0);
}

float map_coord_x(float x) { return (x - mapv.map_os_x) * mapv.map_scale + mapv.map_bound_x1; }
float map_coord_y(float z) { return mapv.map_bound_y1 - (z - mapv.map_os_z) * mapv.map_scale; }

void map_latlon_point(float lat, float lon, float el, float *x, float *y)
{
    float px, py, pz;
    xyz_with_latlonel(&px, &py, &pz, lat, lon, el);
    *x = map_coord_x(px);
    *y = map_coord_y(pz);
}

map_tab_flags map_flags(int tab, float zoom)
{
    map_tab_flags f;
    f.textured = tab == 4;
    f.navaids = tab <= 1 || (tab == 2 && zoom > 1.5f);
    f.lines = tab == 2 || tab == 4;
    f.objects = zoom > 4.0f && (tab == 2 || tab == 4 || tab == 5);
    f.fixes = f.navaids && zoom > 5.0f;
    f.low_airways = tab == 0;
    f.high_airways = tab == 1;
    f.radar = tab == 3 && atm.rain_set > 0.0f;
    return f;
}

int map_scale_step(float zoom)
{
    if (!(zoom > 0.0f)) return 10;
    return intlim(static_cast<int>(fltmin2(10.0f / zoom, 100.0f)), 1, 10);
}

float map_cell_rgb(int tab, int i, int j, int i1, int j1, int i2, int j2, float rgb[3])
{
    float ramp = -1.0f;
    // Neighbour cells stay inside the drawn range and inside the mesh's cells.
    const int P = regn_planet(), ci_hi = intmin2(i2 + 1, regn_imax[P] - 1), cj_hi = intmin2(j2 + 1, regn_jmax[P] - 1);
    const int im = intlim(i - 1, i1, ci_hi), ip = intlim(i + 1, i1, ci_hi);
    const int jm = intlim(j - 1, j1, cj_hi), jp = intlim(j + 1, j1, cj_hi);
    const bool wet = cell_wet(i, j);
    auto put = [&](float r, float g, float b) { rgb[0] = r, rgb[1] = g, rgb[2] = b; };
    auto pal = [&](int c) { put(col_rgb[c][0], col_rgb[c][1], col_rgb[c][2]); };
    float e = 0.0f;
    if (tab == 2 || tab == 5) {
        const float R = con.planet_rad;
        float m[3];
        for (int k = 0; k < 3; ++k)
            m[k] = 0.25f * (regn_xyz[i][j][k] + regn_xyz[i][j + 1][k] + regn_xyz[i + 1][j][k] + regn_xyz[i + 1][j + 1][k]);
        e = static_cast<float>(std::sqrt(double(m[0]) * m[0] + (double(m[1]) + R) * (double(m[1]) + R) +
                                         double(m[2]) * m[2]) -
                               R);
    }
    switch (tab) {
    case 2:
        if (wet) {
            put(170 / 255.0f, 205 / 255.0f, 220 / 255.0f);
        } else {
            const float ft = ft_metres();
            if (e < 1000 * ft) put(212 / 255.0f, 226 / 255.0f, 175 / 255.0f);
            else if (e < 2000 * ft) put(188 / 255.0f, 205 / 255.0f, 154 / 255.0f);
            else if (e < 3000 * ft) put(239 / 255.0f, 232 / 255.0f, 174 / 255.0f);
            else if (e < 5000 * ft) put(241 / 255.0f, 222 / 255.0f, 136 / 255.0f);
            else if (e < 7000 * ft) put(233 / 255.0f, 198 / 255.0f, 102 / 255.0f);
            else put(223 / 255.0f, 175 / 255.0f, 72 / 255.0f);
        }
        break;
    case 3: wet ? put(0.1f, 0.1f, 0.1f) : put(0.7f, 0.7f, 0.7f); break;
    case 5:
        if (wet) {
            put(0.5f, 0.5f, 0.5f);
        } else {
            const float span = mapv.map_max_elev - mapv.map_min_elev;
            ramp = span == 0.0f ? 0.5f : fltlim((e - mapv.map_min_elev) / span, 0.0f, 1.0f);
            put(ramp, ramp, ramp);
        }
        break;
    default:
        if (!wet) {
            pal(56);
            break;
        }
        {
            bool open = true;
            for (int a : {im, i, ip})
                for (int b : {jm, j, jp}) open = open && cell_wet(a, b);
            pal(open ? 50 : 64);
        }
        break;
    }
    for (int k = 0; k < 3; ++k) rgb[k] *= rgb_gload;
    return ramp;
}

void plot_track_segment(int first, float x, float y, int index, int mode)
{
    track_toggle = !track_toggle;
    const snap_struct *ring = scn_services.replay_ring;
    const int n = scn_services.replay_ring_size;
    if (ring && n > 0 && index >= 0 && index < n && !first) {
        int prev = index - 1;
        if (prev < 0) prev += n;
        if (prev >= n) prev -= n;
        const bool filled = ring[prev].net_time > 0.01f && ring[index].net_time > 0.01f;
        const bool on_screen = fltbox(x, y, 0.0f, 0.0f, 1024.0f, 768.0f) &&
                               fltbox(track_last_x, track_last_y, 0.0f, 0.0f, 1024.0f, 768.0f);
        if (filled && on_screen) {
            const int colour = mode == 0 ? 33 : track_toggle ? 9 : 10;
            map_draw.line(colour, 1.0f, x, y, track_last_x, track_last_y);
            const int dx = static_cast<int>(x - track_last_x), dy = static_cast<int>(y - track_last_y);
            if (std::abs(dx) > std::abs(dy)) map_draw.line(colour, 1.0f, x, y + 1.0f, track_last_x, track_last_y + 1.0f);
            else map_draw.line(colour, 1.0f, x + 1.0f, y, track_last_x + 1.0f, track_last_y);
        }
    }
    track_last_x = x;
    track_last_y = y;
}

void plot_track_reset()
{
    track_toggle = 0;
    track_last_x = track_last_y = 0.0f;
}

terrain_mesh region_mesh(float (*xyz)[REGN_J][3])
{
    terrain_mesh m;
    m.xyz = &xyz[0][0];
    m.nrml = &regn_normal[0][0];
    m.planetex = &regn_planetex[0][0];
    m.bord_tex = &regn_bord_tex[0][0];
    m.bord_alpha = &regn_bord_alpha[0][0];
    m.st = &regn_st[0][0];
    m.inrange = &regn_inrange[0][0];
    m.nj = REGN_J;
    return m;
}

namespace {

// What the projected nodes and the range in view were found for: while it holds they stand.
struct visible_key {
    float os_x = 0, os_z = 0, scale = 0, win_x = 0, win_y = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    unsigned region = 0;
    int planet = -1;
    bool operator==(const visible_key &o) const
    {
        return os_x == o.os_x && os_z == o.os_z && scale == o.scale && win_x == o.win_x && win_y == o.win_y &&
               x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2 && region == o.region && planet == o.planet;
    }
};
visible_key visible_found;
int visible_range[4];

}  // namespace

void map_visible_range(int *i1, int *j1, int *i2, int *j2)
{
    const int P = regn_planet(), NI = regn_imax[P], NJ = regn_jmax[P];
    visible_key key;
    key.os_x = mapv.map_os_x, key.os_z = mapv.map_os_z, key.scale = mapv.map_scale, key.win_x = wnd.win_x;
    key.win_y = wnd.win_y, key.x1 = mapv.map_bound_x1, key.y1 = mapv.map_bound_y1, key.x2 = mapv.map_bound_x2;
    key.y2 = mapv.map_bound_y2, key.region = regn_mesh_generation, key.planet = P;
    if (key == visible_found) {
        *i1 = visible_range[0], *j1 = visible_range[1], *i2 = visible_range[2], *j2 = visible_range[3];
        return;
    }
    *i1 = *j1 = 0;
    *i2 = NI - 1;
    *j2 = NJ - 1;
    const float wx = wnd.win_x, wy = wnd.win_y;
    for (int i = 0; i <= *i2 + 1 && i <= NI; ++i)
        for (int j = 0; j <= *j2 + 1 && j <= NJ; ++j) {
            float *p = regn_map_xy[i][j];
            p[0] = map_coord_x(regn_xyz[i][j][0]) + wx;
            p[1] = map_coord_y(regn_xyz[i][j][2]) + wy;
            p[2] = 0.0f;
            if (p[0] < wx + mapv.map_bound_x1 && i - 1 > *i1) *i1 = intmin2(i - 1, NI);
            if (p[1] < wy + mapv.map_bound_y1 && j - 1 > *j1) *j1 = intmin2(j - 1, NJ);
            if (p[0] > wx + mapv.map_bound_x2 && i + 2 < *i2) *i2 = intmax2(i + 2, 0);
            if (p[1] > wy + mapv.map_bound_y2 && j + 2 < *j2) *j2 = intmax2(j + 2, 0);
        }
    visible_found = key;
    visible_range[0] = *i1, visible_range[1] = *j1, visible_range[2] = *i2, visible_range[3] = *j2;
}

namespace {

// What the map's terrain is drawn from: the tab, the cells in view, the pan, zoom and place
// of the window, the region and the dimming. While it stays the same the terrain is drawn
// from what was built for it, so a still map costs its moving parts only.
struct map_view_key {
    int tab = -1, i1 = 0, j1 = 0, i2 = 0, j2 = 0;
    float os_x = 0, os_z = 0, scale = 0, win_x = 0, win_y = 0, bound_x = 0, bound_y = 0, gload = 0;
    float min_elev = 0, max_elev = 0, planet_rad = 0;
    unsigned region = 0;
};
static_assert(sizeof(map_view_key) == 17 * 4, "compared byte for byte: no padding");

map_view_key view_key(int tab, int i1, int j1, int i2, int j2)
{
    map_view_key k;
    k.tab = tab, k.i1 = i1, k.j1 = j1, k.i2 = i2, k.j2 = j2;
    k.os_x = mapv.map_os_x, k.os_z = mapv.map_os_z, k.scale = mapv.map_scale, k.win_x = wnd.win_x, k.win_y = wnd.win_y;
    k.bound_x = mapv.map_bound_x1, k.bound_y = mapv.map_bound_y1, k.gload = rgb_gload;
    k.min_elev = mapv.map_min_elev, k.max_elev = mapv.map_max_elev, k.planet_rad = con.planet_rad;
    k.region = regn_mesh_generation;
    return k;
}

bool same_view(const map_view_key &a, const map_view_key &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The flat tabs' cells go out as two triangles each (positions, normals, colours) from one
// small set of arrays filled a run of cells at a time: at zoom 1 the whole region is 720,000
// corners, whose 26 MB of arrays, and the driver's copy of them in one draw, cost the map's
// first frame more in fresh pages (about 8 ms a megabyte on a virtual machine) than the
// drawing. The cells go in their order either way, each split as the driver split its quad,
// so the picture is the same.
struct flat_terrain {
    map_view_key key;
    static constexpr std::size_t run_cells = 4096;
    float pos[8 * run_cells], nrm[12 * run_cells], col[16 * run_cells];
};
flat_terrain flat;
// The textured tab's terrain: the drawer keeps its arrays while this count holds.
map_view_key textured_key;
unsigned textured_generation = 1;
unsigned long terrain_builds;

template <class T>
void grow(std::vector<T> &v, std::size_t n)
{
    if (v.size() < n) v.resize(n);
}

// A run's quads as two triangles each from one index list made once: the driver would
// otherwise make the same list for every draw of quads. Each run is handed on at once: a
// software renderer keeps every triangle's set-up until the frame is sent, some 200 bytes a
// triangle (70 MB of fresh memory for the whole region at zoom 1), and sent a run at a time
// it reuses the memory of one; the pixels are the same.
void draw_flat_run(GLsizei corners)
{
    static GLushort index[6 * flat_terrain::run_cells];
    static bool made = false;
    static_assert(4 * flat_terrain::run_cells <= 65536, "a run's corners fit the short indices");
    if (!made) {
        for (std::size_t q = 0; q < flat_terrain::run_cells; ++q) {
            const GLushort c = static_cast<GLushort>(4 * q), t[6] = {0, 1, 2, 0, 2, 3};
            for (int k = 0; k < 6; ++k) index[6 * q + k] = static_cast<GLushort>(c + t[k]);
        }
        made = true;
    }
    if (corners <= 0) return;
    glDrawElements(GL_TRIANGLES, corners / 4 * 6, GL_UNSIGNED_SHORT, index);
    glFlush();
}

void draw_flat_terrain(int tab, int i1, int j1, int i2, int j2)
{
    std::size_t v = 0;
    for (int j = j1; j <= j2; ++j)
        for (int i = i1; i <= i2; ++i) {
            const int ip = intlim(i + 1, i1, i2 + 1), jp = intlim(j + 1, j1, j2 + 1);
            float rgb[3];
            const float ramp = map_cell_rgb(tab, i, j, i1, j1, i2, j2, rgb);
            if (ramp >= 0.0f) OGL_scale_rgb(ramp, rgb);
            const int ci[4] = {i, i, ip, ip}, cj[4] = {j, jp, jp, j};
            for (int k = 0; k < 4; ++k, ++v) {
                std::memcpy(&flat.nrm[3 * v], regn_normal[ci[k]][cj[k]], 3 * sizeof(float));
                flat.pos[2 * v] = regn_map_xy[ci[k]][cj[k]][0];
                flat.pos[2 * v + 1] = regn_map_xy[ci[k]][cj[k]][1];
                float *c = &flat.col[4 * v];
                c[0] = rgb[0], c[1] = rgb[1], c[2] = rgb[2], c[3] = 1.0f;
            }
            if (v == 4 * flat_terrain::run_cells) {
                draw_flat_run(static_cast<GLsizei>(v));
                v = 0;
            }
        }
    draw_flat_run(static_cast<GLsizei>(v));
}

// Where the cells are a pixel or two on screen (the whole region at zooms below about 2.5),
// the flat tabs' relief goes out as a picture of one texel a cell laid over a coarse mesh of
// the nodes: the driver's lighting, set-up and binning of the region's 360,000 triangles was
// most of the map's first frame. A texel is its cell's colour lit at its four corners as the
// driver lights them, the four averaged, which is what the cell's pixel or two showed.
constexpr long RELIEF_PICTURE_MIN_CELLS = 30000;
// The mesh's nodes every this many cells: the region's nodes lie within a hundredth of a
// pixel of the straight lines between them at these zooms.
constexpr int RELIEF_MESH_STEP = 8;

// The light the flat cells are drawn in, as the driver applies it to a normal: the ambient
// of the scene and the light, the light's diffuse, its direction and the modelview's
// inverse transpose that carries the normals into the eye's frame.
struct relief_light {
    float ambient[3] = {}, diffuse[3] = {}, dir[3] = {}, normal_m[9] = {};
    bool operator==(const relief_light &o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

// False where the light is not one directional light: then the cells go as triangles.
bool current_relief_light(relief_light *L)
{
    for (int k = 1; k < 8; ++k)
        if (glIsEnabled(GLenum(GL_LIGHT0 + k))) return false;
    GLfloat scene[4], amb[4], dif[4], pos[4], m[16];
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, scene);
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, amb);
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, dif);
    glGetLightfv(GL_LIGHT0, GL_POSITION, pos);
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    const float len = std::sqrt(pos[0] * pos[0] + pos[1] * pos[1] + pos[2] * pos[2]);
    if (pos[3] != 0.0f || !(len > 0.0f)) return false;
    // The upper 3 x 3 of the column-major matrix, a(r, c), and its inverse transposed.
    const auto a = [&](int r, int c) { return double(m[4 * c + r]); };
    const double det = a(0, 0) * (a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1)) - a(0, 1) * (a(1, 0) * a(2, 2) - a(1, 2) * a(2, 0)) +
                       a(0, 2) * (a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0));
    if (!(std::fabs(det) > 1e-30)) return false;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // (A^-1)^T (r, c) = cofactor (r, c) / det
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            L->normal_m[3 * r + c] = float((a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1)) / det);
        }
    for (int k = 0; k < 3; ++k) {
        L->ambient[k] = scene[k] + amb[k];
        L->diffuse[k] = dif[k];
        L->dir[k] = pos[k] / len;
    }
    return true;
}

struct relief_picture {
    map_view_key key;
    relief_light light;
    bool valid = false;
    GLuint tex = 0;
    int w = 0, h = 0;                  // cells across and down: the texture's texels
    std::vector<float> facing;         // per node: its normal's diffuse factor, not below 0
    std::vector<std::uint8_t> texels;  // RGBA, a texel a cell, rows by j
    std::vector<float> pos, st;        // the coarse mesh's corners
    std::vector<GLuint> index;
};
relief_picture relief;

// The view the relief's rows are worked out for, in bands of rows on the worker pool and the
// main thread together (each row's cells read only the region and the light).
struct relief_rows {
    int tab, i1, j1, i2, j2, w, nw;
};
relief_rows rows_now;
constexpr int RELIEF_BAND_ROWS = 16;

int relief_bands(int rows) { return (rows + RELIEF_BAND_ROWS - 1) / RELIEF_BAND_ROWS; }

// Band b of the nodes' rows: each node's diffuse factor.
void relief_facing_band(int b)
{
    const relief_rows &v = rows_now;
    const relief_light &L = relief.light;
    const int j_end = intmin2(v.j1 + (b + 1) * RELIEF_BAND_ROWS, v.j2 + 2);
    for (int j = v.j1 + b * RELIEF_BAND_ROWS; j < j_end; ++j)
        for (int i = v.i1; i <= v.i2 + 1; ++i) {
            const float *n = regn_normal[i][j];
            float d = 0.0f;
            for (int r = 0; r < 3; ++r)
                d += (L.normal_m[3 * r] * n[0] + L.normal_m[3 * r + 1] * n[1] + L.normal_m[3 * r + 2] * n[2]) * L.dir[r];
            relief.facing[std::size_t(j - v.j1) * std::size_t(v.nw) + std::size_t(i - v.i1)] = fltmax2(d, 0.0f);
        }
}

// Band b of the cells' rows: each cell's colour lit at its four corners, the four averaged.
void relief_texel_band(int b)
{
    const relief_rows &v = rows_now;
    const relief_light &L = relief.light;
    const int j_end = intmin2(v.j1 + (b + 1) * RELIEF_BAND_ROWS, v.j2 + 1);
    for (int j = v.j1 + b * RELIEF_BAND_ROWS; j < j_end; ++j)
        for (int i = v.i1; i <= v.i2; ++i) {
            float rgb[3];
            const float ramp = map_cell_rgb(v.tab, i, j, v.i1, v.j1, v.i2, v.j2, rgb);
            if (ramp >= 0.0f) OGL_scale_rgb(ramp, rgb);
            const float *f = &relief.facing[std::size_t(j - v.j1) * std::size_t(v.nw) + std::size_t(i - v.i1)];
            const float corner[4] = {f[0], f[1], f[v.nw], f[v.nw + 1]};
            std::uint8_t *t = &relief.texels[4 * (std::size_t(j - v.j1) * std::size_t(v.w) + std::size_t(i - v.i1))];
            for (int c = 0; c < 3; ++c) {
                float sum = 0.0f;
                for (float k : corner) sum += fltlim(rgb[c] * (L.ambient[c] + L.diffuse[c] * k), 0.0f, 1.0f);
                t[c] = static_cast<std::uint8_t>(sum * (255.0f / 4.0f) + 0.5f);
            }
            t[3] = 255;
        }
}

void build_relief_texels(int tab, int i1, int j1, int i2, int j2)
{
    const int w = i2 - i1 + 1, h = j2 - j1 + 1, nw = w + 1;
    grow(relief.facing, std::size_t(nw) * std::size_t(h + 1));
    grow(relief.texels, 4 * std::size_t(w) * std::size_t(h));
    rows_now = {tab, i1, j1, i2, j2, w, nw};
    // The nodes first: a cell reads the factors of the rows above and below it.
    THREAD_Bands(relief_bands(h + 1), relief_facing_band);
    THREAD_Bands(relief_bands(h), relief_texel_band);
    relief.w = w, relief.h = h;
}

// The coarse mesh: every RELIEF_MESH_STEP-th node (and the last) where the map places it,
// each cell's texel where its corners are; its quads split as the cells' were.
void build_relief_mesh(int i1, int j1, int i2, int j2)
{
    const int w = i2 - i1 + 1, h = j2 - j1 + 1;
    const int ni = (w + RELIEF_MESH_STEP - 1) / RELIEF_MESH_STEP + 1, nj = (h + RELIEF_MESH_STEP - 1) / RELIEF_MESH_STEP + 1;
    grow(relief.pos, 2 * std::size_t(ni) * std::size_t(nj)), grow(relief.st, 2 * std::size_t(ni) * std::size_t(nj));
    relief.index.clear();
    relief.index.reserve(6 * std::size_t(ni - 1) * std::size_t(nj - 1));
    for (int b = 0; b < nj; ++b)
        for (int a = 0; a < ni; ++a) {
            const int i = intmin2(i1 + a * RELIEF_MESH_STEP, i2 + 1), j = intmin2(j1 + b * RELIEF_MESH_STEP, j2 + 1);
            const std::size_t v = std::size_t(b) * std::size_t(ni) + std::size_t(a);
            relief.pos[2 * v] = regn_map_xy[i][j][0], relief.pos[2 * v + 1] = regn_map_xy[i][j][1];
            relief.st[2 * v] = float(i - i1) / float(w), relief.st[2 * v + 1] = float(j - j1) / float(h);
        }
    for (int b = 0; b + 1 < nj; ++b)
        for (int a = 0; a + 1 < ni; ++a) {
            const GLuint c00 = GLuint(b * ni + a), c01 = GLuint((b + 1) * ni + a), c11 = c01 + 1, c10 = c00 + 1;
            for (GLuint c : {c00, c01, c11, c00, c11, c10}) relief.index.push_back(c);
        }
}

// False when the light is not one the picture can stand for.
bool draw_relief_picture(int tab, int i1, int j1, int i2, int j2, const map_view_key &key)
{
    relief_light light;
    if (!current_relief_light(&light)) return false;
    const bool fresh_tex = !relief.tex || !glIsTexture(relief.tex);
    if (fresh_tex) relief.tex = OGL_own_texture_name();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, relief.tex);
    if (fresh_tex || !relief.valid || !same_view(key, relief.key) || !(light == relief.light)) {
        relief.key = key, relief.light = light, relief.valid = true;
        build_relief_texels(tab, i1, j1, i2, j2);
        build_relief_mesh(i1, j1, i2, j2);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, relief.w, relief.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, relief.texels.data());
    }
    map_first_unit_only();  // no unit the 3-D scene left on tints the relief
    OGL_setstate(FOG_OFF, 1, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    glBindTexture(GL_TEXTURE_2D, relief.tex);
    GLint env = GL_MODULATE;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, relief.pos.data());
    glTexCoordPointer(2, GL_FLOAT, 0, relief.st.data());
    glDrawElements(GL_TRIANGLES, GLsizei(relief.index.size()), GL_UNSIGNED_INT, relief.index.data());
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, env);
    OGL_forget_bindings();  // unit 0 holds the relief now, not what the library bound
    return true;
}

void draw_terrain(int tab, int i1, int j1, int i2, int j2, int arg)
{
    const map_view_key key = view_key(tab, i1, j1, i2, j2);
    if (tab == 4) {
        if (!same_view(key, textured_key)) {
            textured_key = key;
            if (++textured_generation == 0) textured_generation = 1;
            ++terrain_builds;
        }
        const int keep[4] = {ren.i1_plot, ren.j1_plot, ren.i2_plot, ren.j2_plot};
        ren.i1_plot = i1, ren.j1_plot = j1, ren.i2_plot = i2, ren.j2_plot = j2;
        terrain_mesh m = region_terrain_mesh();
        m.xyz = &regn_map_xy[0][0];
        m.generation = textured_generation;
        terrain_draw_mesh(m, 2, 1, arg);
        ren.i1_plot = keep[0], ren.j1_plot = keep[1], ren.i2_plot = keep[2], ren.j2_plot = keep[3];
        return;
    }
    if (!same_view(key, flat.key)) {
        flat.key = key;
        ++terrain_builds;
    }
    OGL_setstate(FOG_OFF, 0, LIGHTING_ON, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    if (i2 >= i1 && j2 >= j1 && long(i2 - i1 + 1) * long(j2 - j1 + 1) >= RELIEF_PICTURE_MIN_CELLS &&
        draw_relief_picture(tab, i1, j1, i2, j2, key))
        return;
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, flat.pos);
    glNormalPointer(GL_FLOAT, 0, flat.nrm);
    glColorPointer(4, GL_FLOAT, 0, flat.col);
    draw_flat_terrain(tab, i1, j1, i2, j2);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_COLOR_MATERIAL);
}

int airport_colour(int tab)
{
    static const int c[6] = {67, 67, 69, 70, 49, 76};
    return c[intlim(tab, 0, 5)];
}
int navaid_colour(int tab)
{
    static const int c[6] = {76, 76, 67, 70, 63, 76};
    return c[intlim(tab, 0, 5)];
}
int object_colour(int tab)
{
    static const int c[6] = {76, 76, 73, 70, 56, 76};
    return c[intlim(tab, 0, 5)];
}

bool airport_drawable(int a) { return a >= 0 && a < static_cast<int>(vec_apt.size()) && !vec_apt[a].rwy.empty(); }

void draw_airports(int tab)
{
    const int colour = airport_colour(tab);
    for (int k = 0; k <= apt_lcl_max && k < APT_LCL_SLOTS; ++k) {
        const int a = apt_lcl_to_wrl[k];
        if (!airport_drawable(a)) continue;
        const vec_apt_struct &apt = vec_apt[a];
        float x, y;
        map_latlon_point(apt.rwy[0].lat, apt.rwy[0].lon, apt.h, &x, &y);
        map_draw.build_apt(x, y, apt.atc_twr ? 73 : colour, a, 1, 1);
        const int w = wnd.top_win;
        if (a != msc.plt_apt_wrl || (w != SIM_WIN_INSTRUCTOR_MAP && w != SIM_WIN_AIRPORT_MAP)) continue;
        const float L = 10.0f * nm_metres() * mapv.map_scale;
        for (const vec_rwy_struct &r : apt.rwy) {
            if (r.numstr[0] == 'x') continue;
            float X, Y;
            map_latlon_point(r.lat, r.lon, apt.h, &X, &Y);
            const float s = std::sin(r.psi_true * DEG), c = std::cos(r.psi_true * DEG);
            map_draw.line(colour, 0.5f, X + s * L, Y + c * L, X - s * L, Y - c * L);
        }
    }
}

// A line point's middle, between its strip's edges.
void line_centre(const vec_lin_struct &p, float *x, float *z)
{
    *x = (p.data[0] + p.data[3]) * 0.5f;
    *z = (p.data[2] + p.data[5]) * 0.5f;
}

bool run_ends_at(const std::vector<vec_lin_struct> &pts, std::size_t k)
{
    return pts[k].data[8] == -999.0f || k + 1 == pts.size();
}

// Whether a run in a cell next to (i, j) starts (starts true) or ends within a metre and a
// half of (x, z): then the two runs meet there as filed.
bool neighbour_run_meets(int i, int j, int kind, float x, float z, bool starts)
{
    for (int a = i - 1; a <= i + 1; ++a)
        for (int b = j - 1; b <= j + 1; ++b) {
            if (a == i && b == j) continue;
            const std::vector<vec_lin_struct> &pts = regn_cell_lines(a, b, kind);
            for (std::size_t k = 0; k < pts.size(); ++k) {
                const bool first = k == 0 || run_ends_at(pts, k - 1);
                if (starts ? !first : !run_ends_at(pts, k)) continue;
                float px, pz;
                line_centre(pts[k], &px, &pz);
                if ((px - x) * (px - x) + (pz - z) * (pz - z) < 2.25f) return true;
            }
        }
    return false;
}

// A run of cell (i, j) starting at (x, z) with no run of a neighbour cell ending there lost
// its entry point where the line crossed the cell's edge: the nearest run end of a
// neighbour cell that no run continues, within a cell's size, is where the line came from.
bool line_came_from(int i, int j, int kind, float x, float z, float *fx, float *fz)
{
    if (neighbour_run_meets(i, j, kind, x, z, false)) return false;
    const int P = regn_planet();
    const int ci = intlim(i, 0, regn_imax[P] - 1), cj = intlim(j, 0, regn_jmax[P] - 1);
    const float dx = regn_xyz[ci + 1][cj + 1][0] - regn_xyz[ci][cj][0];
    const float dz = regn_xyz[ci + 1][cj + 1][2] - regn_xyz[ci][cj][2];
    float best = dx * dx + dz * dz;
    bool found = false;
    for (int a = i - 1; a <= i + 1; ++a)
        for (int b = j - 1; b <= j + 1; ++b) {
            if (a == i && b == j) continue;
            const std::vector<vec_lin_struct> &pts = regn_cell_lines(a, b, kind);
            for (std::size_t k = 0; k < pts.size(); ++k) {
                if (!run_ends_at(pts, k)) continue;
                float px, pz;
                line_centre(pts[k], &px, &pz);
                const float d = (px - x) * (px - x) + (pz - z) * (pz - z);
                if (d >= best || neighbour_run_meets(a, b, kind, px, pz, true)) continue;
                best = d, *fx = px, *fz = pz, found = true;
            }
        }
    return found;
}

// Each cell's runs as strips; a run whose entry point was lost where the line crossed into
// the cell is drawn from where the line left the cell before, so the line stays whole.
void draw_lines(int i1, int j1, int i2, int j2)
{
    OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    const float a = fltlim((mapv.map_zoom - 1.0f) * 0.166667f + 0.5f, 0.5f, 1.0f);
    static const int colours[6] = {49, 62, 76, 72, 66, 60};
    const float wx = wnd.win_x, wy = wnd.win_y;
    for (int c = 0; c < 6; ++c) {
        const float *rgb = col_rgb[colours[c]];
        glColor4f(rgb[0], rgb[1], rgb[2], a > 0.99f ? 1.0f : a);  // the palette is dimmed already
        for (int i = i1; i <= i2 - 1; ++i)
            for (int j = j1; j <= j2 - 1; ++j) {
                const std::vector<vec_lin_struct> &pts = regn_cell_lines(i, j, c);
                bool open = false;
                for (std::size_t k = 0; k < pts.size(); ++k) {
                    float x, z;
                    line_centre(pts[k], &x, &z);
                    if (!open) {
                        glBegin(GL_LINE_STRIP);
                        open = true;
                        float fx, fz;
                        if (line_came_from(i, j, c, x, z, &fx, &fz))
                            glVertex2f(map_coord_x(fx) + wx, map_coord_y(fz) + wy);
                    }
                    glVertex2f(map_coord_x(x) + wx, map_coord_y(z) + wy);
                    if (run_ends_at(pts, k)) {
                        glEnd();
                        open = false;
                    }
                }
            }
    }
}

void draw_scale()
{
    const float x1 = mapv.map_bound_x1, y1 = mapv.map_bound_y1, x2 = mapv.map_bound_x2, y2 = mapv.map_bound_y2;
    map_draw.line(76, 1.0f, x1 + 5, y1 + 5, x2, y1 + 5);
    map_draw.line(76, 1.0f, x1 + 5, y1 + 5, x1 + 5, y2);
    const int f = map_scale_step(mapv.map_zoom);
    const float per = nm_metres() * mapv.map_scale;
    // Ticks whose mark and number lie past the map's far edges are clipped away: each one
    // would still cost the 2-D batch a draw.
    constexpr float LABEL_REACH = 26.0f;
    for (int d = f; d < 180; d += f) {
        const float X = x1 + float(d) * per;
        if (X - LABEL_REACH > x2) break;
        map_draw.line(76, 1.0f, X, y1 + 5, X, y1 + 10);
        map_draw.number(76, X - 6, y1 + 12, float(d), 3, 0, 0, 100);
    }
    for (int d = f; d < 120; d += f) {
        const float Y = y1 + float(d) * per;
        if (Y - LABEL_REACH > y2) break;
        map_draw.line(76, 1.0f, x1 + 5, Y, x1 + 10, Y);
        map_draw.number(76, x1 + 12, Y - 3, float(d), 3, 0, 0, 100);
    }
}

// Only the library's own drawing is kept (the still picture, the track's points): a test's
// recorder sees every call.
bool drawing_to_screen()
{
    return map_draw.line == OGL_line && map_draw.fillrect == OGL_fillrect && map_draw.string == OGL_string &&
           map_draw.number == OGL_number && map_draw.thing == plot_thing && map_draw.build_apt == plot_build_apt;
}

// The recorded track as the segment painter draws it (two lines a segment, alternating red
// and yellow, none across the ring's end mark or off the 1024 x 768 layout), kept between
// frames: each frame places again only the ring entries that changed, all of them when the
// view changes, and draws the shown segments from one array, a call per unbroken run.
struct kept_track {
    const snap_struct *ring = nullptr;
    int n = 0;
    float os_x = 0, os_z = 0, scale = 0, bound_x = 0, bound_y = 0, win_x = 0, win_y = 0;
    float rgba[2][4] = {};
    std::vector<float> seen;            // per entry: x, z and whether it was filled, as last placed
    std::vector<float> pt;              // per entry: its map point
    std::vector<float> pos;             // per entry j: the segment from j - 1 to j, four points
    std::vector<float> col;             // their colours
    std::vector<unsigned char> shown;   // per entry j: its segment is drawn
    std::vector<int> runs;              // first entry and count of each run of shown segments
    std::size_t run_count = 0;
    std::vector<int> changed;           // the segments placed again this frame
    std::size_t changed_count = 0;
};
kept_track track;
unsigned long track_entries_placed;
unsigned long track_segments_drawn;

bool track_filled(const snap_struct &s) { return s.net_time > 0.01f; }

void place_track_segment(int j)
{
    float *p = &track.pos[8 * std::size_t(j)];
    const float *a = &track.pt[2 * std::size_t(j - 1)], *b = &track.pt[2 * std::size_t(j)];
    const bool filled = track.seen[3 * std::size_t(j - 1) + 2] != 0.0f && track.seen[3 * std::size_t(j) + 2] != 0.0f;
    track.shown[std::size_t(j)] = filled && fltbox(b[0], b[1], 0.0f, 0.0f, 1024.0f, 768.0f) &&
                                  fltbox(a[0], a[1], 0.0f, 0.0f, 1024.0f, 768.0f);
    if (!track.shown[std::size_t(j)]) return;
    // As the 2-D batch places a line (the same sums in the same order): on the window,
    // through the pixels' centres; the second line a pixel across the first.
    const float x = b[0], y = b[1], lx = a[0], ly = a[1];
    const int dx = static_cast<int>(x - lx), dy = static_cast<int>(y - ly);
    const bool flat = std::abs(dx) > std::abs(dy);
    const float q[8] = {x, y, lx, ly, flat ? x : x + 1.0f, flat ? y + 1.0f : y, flat ? lx : lx + 1.0f,
                        flat ? ly + 1.0f : ly};
    for (int k = 0; k < 8; k += 2) p[k] = track.win_x + q[k] + 0.5f, p[k + 1] = track.win_y + q[k + 1] + 0.5f;
}

void colour_track()
{
    for (std::size_t v = 0; v < track.col.size() / 4; ++v)
        std::memcpy(&track.col[4 * v], track.rgba[(v / 4) % 2], 4 * sizeof(float));
}

// The runs of shown segments, found again after any segment was placed.
void find_track_runs()
{
    track.run_count = 0;
    for (int j = 1; j < track.n;) {
        if (!track.shown[std::size_t(j)]) {
            ++j;
            continue;
        }
        const int first = j;
        while (j < track.n && track.shown[std::size_t(j)]) ++j;
        track.runs[2 * track.run_count] = first;
        track.runs[2 * track.run_count + 1] = j - first;
        ++track.run_count;
    }
}


// What the still layers show besides the terrain's view: while all of it holds, the map
// puts back the picture of them taken when it last changed.
struct still_key {
    map_view_key view;
    float bound_x2 = 0, bound_y2 = 0, zoom = 0, mag_var = 0;
    int top_win = 0, plt_apt = 0, apt_max = 0, arg = 0, navaids = 0, airways = 0, fixes = 0, objects = 0;
    int box[4] = {};
    int beat = 0;  // the blink's beat, for a picture holding what blinks or waves; else 0
};
static_assert(sizeof(still_key) == sizeof(map_view_key) + 17 * 4, "compared byte for byte: no padding");

// A picture holding water or a blinking colour is drawn again on each beat of this length
// (the blink's period is 0.63 s), so both still move though most frames put the picture back.
constexpr float STILL_BEAT_SECONDS = 0.1f;
// Waves show only where a cell covers a few pixels: a view of more cells (the whole region
// at zooms below about 2.5, each cell a pixel or two) keeps its water still, and so spares the
// beat a redraw of every cell.
constexpr long MAP_WAVES_MAX_CELLS = 30000;
int still_beat() { return static_cast<int>(std::floor(clk.elapsed_time / STILL_BEAT_SECONDS)); }

// The picture: a texture of the map's pixels, as the scissor box covers them.
struct still_picture {
    still_key key;
    bool valid = false;
    bool animates = false;  // it holds water or a blinking colour
    GLuint tex = 0;
    int w = 0, h = 0;
    unsigned generation = 0;  // counts the pictures taken
};
still_picture still;
unsigned long still_draws;

// The scissor box clipped to the viewport: the pixels the map owns.
bool map_box(int box[4])
{
    GLint sc[4], vp[4];
    glGetIntegerv(GL_SCISSOR_BOX, sc);
    glGetIntegerv(GL_VIEWPORT, vp);
    const int x0 = intmax2(sc[0], vp[0]), y0 = intmax2(sc[1], vp[1]);
    const int x1 = intmin2(sc[0] + sc[2], vp[0] + vp[2]), y1 = intmin2(sc[1] + sc[3], vp[1] + vp[3]);
    box[0] = x0, box[1] = y0, box[2] = x1 - x0, box[3] = y1 - y0;
    return box[2] > 0 && box[3] > 0;
}

void take_still_picture(const still_key &key)
{
    screen_to_texture(&still.tex, &still.w, &still.h, key.box);
    still.key = key;
    still.valid = true;
    ++still.generation;
}

// The picture back in its box, pixel for pixel.
void put_still_picture()
{
    OGL_setstate(FOG_OFF, 1, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    pixel_quad(still.tex, still.key.box[0], still.key.box[1], still.w, still.h, still.key.box);
}

// The map's picture with the track over it, in a texture as large as the drawing area, drawn
// through a framebuffer object: each frame puts back the still picture and draws the track
// again only in the rectangles where a segment came, went or moved, and the whole goes on
// screen in one quad. A software renderer pays for each line's setup and for each pixel
// filled, and a full ring is 18,000 lines.
// More rectangles than this in a frame are drawn again as the one that holds them all.
constexpr std::size_t LAYER_RECTS = 8;

struct track_layer : gl_framebuffer_procs {
    int state = 0;  // 0 not tried, 1 ready, -1 none: the lines go to the screen each frame
    GLuint fbo = 0, tex = 0;
    int tw = 0, th = 0;              // the texture's size
    bool valid = false;              // it holds the still picture and the track as the boxes say
    unsigned still_generation = 0;   // the still picture it holds
    float map[6] = {};               // layout to pixels: x' = m0 x + m1 y + m2, y' = m3 x + m4 y + m5
    GLint vp[4] = {};
    std::vector<float> box;          // per segment: the pixels it may touch (x0, y0, x1, y1); none: x0 > x1
    int rect[LAYER_RECTS + 1][4];    // the rectangles to draw again (x0, y0, x1, y1)
    std::size_t rect_count = 0;
    std::vector<float> sel_pos, sel_col;  // the corners of the segments a rectangle draws
};
track_layer layer;

// The current 2-D drawing's layout-to-pixel mapping; false when it is not a flat one.
bool pixel_mapping(float m[6], GLint vp[4])
{
    GLfloat A[16];
    OGL_clip_matrix(A);
    glGetIntegerv(GL_VIEWPORT, vp);
    if (A[3] != 0.0f || A[7] != 0.0f || A[15] != 1.0f || vp[2] <= 0 || vp[3] <= 0) return false;
    const float hw = 0.5f * float(vp[2]), hh = 0.5f * float(vp[3]);
    m[0] = hw * A[0], m[1] = hw * A[4], m[2] = float(vp[0]) + hw * (A[12] + 1.0f);
    m[3] = hh * A[1], m[4] = hh * A[5], m[5] = float(vp[1]) + hh * (A[13] + 1.0f);
    return true;
}

// The pixels the layout points p[0..2n) may touch, with two pixels around them.
void pixel_box(const float *p, int n, float b[4])
{
    const float *m = layer.map;
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (int k = 0; k < 2 * n; k += 2) {
        const float x = m[0] * p[k] + m[1] * p[k + 1] + m[2], y = m[3] * p[k] + m[4] * p[k + 1] + m[5];
        lo[0] = fltmin2(lo[0], x), hi[0] = fltmax2(hi[0], x), lo[1] = fltmin2(lo[1], y), hi[1] = fltmax2(hi[1], y);
    }
    b[0] = std::floor(lo[0]) - 2.0f, b[1] = std::floor(lo[1]) - 2.0f;
    b[2] = std::ceil(hi[0]) + 2.0f, b[3] = std::ceil(hi[1]) + 2.0f;
}

void layer_segment_box(int j)
{
    float *b = &layer.box[4 * std::size_t(j)];
    if (track.shown[std::size_t(j)]) return pixel_box(&track.pos[8 * std::size_t(j)], 4, b);
    b[0] = 1.0f, b[1] = 1.0f, b[2] = 0.0f, b[3] = 0.0f;
}

// A rectangle to draw again, inside the map's pixels; overlapping ones join, and too many
// become one.
void layer_dirty(const float *b)
{
    if (b[0] > b[2]) return;
    const int *mb = still.key.box;
    const int r[4] = {static_cast<int>(fltmax2(b[0], float(mb[0]))), static_cast<int>(fltmax2(b[1], float(mb[1]))),
                      static_cast<int>(fltmin2(b[2], float(mb[0] + mb[2]))),
                      static_cast<int>(fltmin2(b[3], float(mb[1] + mb[3])))};
    if (r[0] >= r[2] || r[1] >= r[3]) return;
    for (std::size_t k = 0; k < layer.rect_count; ++k) {
        int *q = layer.rect[k];
        if (r[0] > q[2] || q[0] > r[2] || r[1] > q[3] || q[1] > r[3]) continue;
        q[0] = intmin2(q[0], r[0]), q[1] = intmin2(q[1], r[1]), q[2] = intmax2(q[2], r[2]), q[3] = intmax2(q[3], r[3]);
        return;
    }
    std::memcpy(layer.rect[layer.rect_count++], r, sizeof r);
    if (layer.rect_count <= LAYER_RECTS) return;
    int *u = layer.rect[0];
    for (std::size_t k = 1; k < layer.rect_count; ++k) {
        const int *q = layer.rect[k];
        u[0] = intmin2(u[0], q[0]), u[1] = intmin2(u[1], q[1]), u[2] = intmax2(u[2], q[2]), u[3] = intmax2(u[3], q[3]);
    }
    layer.rect_count = 1;
}

// The driver's entry point from the program's window, else from the hidden window of the
// tests and benchmarks.
void *gl_proc(const char *name)
{
    void *p = PLAT_gl_proc_address(name);
    return p ? p : PLAT_gltest_proc_address(name);
}

bool layer_procs()
{
    if (layer.state == 0) {
        layer.state = layer.find(gl_proc) ? 1 : -1;
    }
    return layer.state == 1;
}

// The texture and its framebuffer, at least w x h; false when they cannot be had.
bool layer_target(int w, int h)
{
    if (!layer_procs()) return false;
    if (!layer.tex || !glIsTexture(layer.tex)) {  // a new context has none of the old names
        layer.tex = OGL_own_texture_name();
        layer.gen(1, &layer.fbo);
        layer.tw = layer.th = 0;
        layer.valid = false;
    }
    if (w <= layer.tw && h <= layer.th) return true;
    layer.tw = intmax2(w, layer.tw), layer.th = intmax2(h, layer.th);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, layer.tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, layer.tw, layer.th, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    OGL_forget_bindings();
    GLint was = 0;
    glGetIntegerv(FRAMEBUFFER_BINDING, &was);
    layer.bind(FRAMEBUFFER, layer.fbo);
    layer.attach_tex(FRAMEBUFFER, COLOR_ATTACHMENT0, GL_TEXTURE_2D, layer.tex, 0);
    const bool complete = layer.status(FRAMEBUFFER) == FRAMEBUFFER_COMPLETE;
    layer.bind(FRAMEBUFFER, GLuint(was));
    layer.valid = false;
    if (!complete) layer.state = -1;
    return complete;
}

// The shown segments that may touch the pixels r (x0, y0, x1, y1), in their order, drawn into
// the current target. They are gathered into arrays of their own: drawn by index from the
// whole track, the driver would copy every corner between the first and the last.
void draw_segments_in(const int r[4])
{
    std::size_t segments = 0;
    for (int j = 1; j < track.n; ++j) {
        const float *b = &layer.box[4 * std::size_t(j)];
        if (b[0] > b[2] || b[0] >= float(r[2]) || b[2] <= float(r[0]) || b[1] >= float(r[3]) || b[3] <= float(r[1]))
            continue;
        std::memcpy(&layer.sel_pos[8 * segments], &track.pos[8 * std::size_t(j)], 8 * sizeof(float));
        std::memcpy(&layer.sel_col[16 * segments], &track.col[16 * std::size_t(j)], 16 * sizeof(float));
        ++segments;
    }
    if (!segments) return;
    OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, layer.sel_pos.data());
    glColorPointer(4, GL_FLOAT, 0, layer.sel_col.data());
    glDrawArrays(GL_LINES, 0, GLsizei(4 * segments));
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    track_segments_drawn += segments;
}

// Puts back the still picture and the track in the dirty rectangles of the layer.
void layer_redraw()
{
    OGL_flush_2d();
    GLint was = 0, scissor[4];
    glGetIntegerv(FRAMEBUFFER_BINDING, &was);
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    const GLboolean scissor_on = glIsEnabled(GL_SCISSOR_TEST);
    layer.bind(FRAMEBUFFER, layer.fbo);
    glEnable(GL_SCISSOR_TEST);
    for (std::size_t k = 0; k < layer.rect_count; ++k) {
        const int *r = layer.rect[k];
        glScissor(r[0], r[1], r[2] - r[0], r[3] - r[1]);
        put_still_picture();
        draw_segments_in(r);
    }
    layer.bind(FRAMEBUFFER, GLuint(was));
    glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    if (!scissor_on) glDisable(GL_SCISSOR_TEST);
}

// Brings the map's picture with the track up to date with the segments placed this frame and
// puts it on screen; false when there is no such picture to be had (then the still picture
// and the lines are drawn on their own).
bool track_layer_update()
{
    float m[6];
    GLint vp[4];
    if (track.n < 2 || !pixel_mapping(m, vp) || !layer_target(vp[0] + vp[2], vp[1] + vp[3])) return false;
    if (std::memcmp(m, layer.map, sizeof m) != 0 || std::memcmp(vp, layer.vp, sizeof vp) != 0 ||
        layer.still_generation != still.generation) {
        std::memcpy(layer.map, m, sizeof m), std::memcpy(layer.vp, vp, sizeof vp);
        layer.still_generation = still.generation;
        layer.valid = false;
    }
    const std::size_t n = std::size_t(track.n);
    grow(layer.box, 4 * n), grow(layer.sel_pos, 8 * n), grow(layer.sel_col, 16 * n);
    layer.rect_count = 0;
    // Many changed segments (a cleared or refilled ring) cost a full redraw anyway.
    if (layer.valid && track.changed_count <= n / 8) {
        for (std::size_t k = 0; k < track.changed_count; ++k) {
            const int j = track.changed[k];
            layer_dirty(&layer.box[4 * std::size_t(j)]);  // where it was
            layer_segment_box(j);
            layer_dirty(&layer.box[4 * std::size_t(j)]);  // where it is
        }
    } else {
        for (int j = 1; j < track.n; ++j) layer_segment_box(j);
        const int *b = still.key.box;
        const float all[4] = {float(b[0]), float(b[1]), float(b[0] + b[2]), float(b[1] + b[3])};
        layer_dirty(all);
        layer.valid = true;
    }
    if (layer.rect_count) layer_redraw();
    OGL_setstate(FOG_OFF, 1, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    pixel_quad(layer.tex, 0, 0, layer.tw, layer.th, still.key.box);
    return true;
}

// What was drawn over the map's picture at layout point (x, y) within d layout units gets the
// track drawn over it again, as the track lies over it.
void track_over(float x, float y, float d)
{
    OGL_flush_2d();
    const float p[4] = {wnd.win_x + x - d, wnd.win_y + y - d, wnd.win_x + x + d, wnd.win_y + y + d};
    float b[4];
    pixel_box(p, 2, b);
    GLint scissor[4];
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    const int r[4] = {intmax2(int(b[0]), scissor[0]), intmax2(int(b[1]), scissor[1]),
                      intmin2(int(b[2]), scissor[0] + scissor[2]), intmin2(int(b[3]), scissor[1] + scissor[3])};
    if (r[0] >= r[2] || r[1] >= r[3]) return;
    glScissor(r[0], r[1], r[2] - r[0], r[3] - r[1]);
    draw_segments_in(r);
    glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
}

// The track's points and colours brought up to date with the replay ring.
void place_kept_track()
{
    const snap_struct *ring = scn_services.replay_ring;
    const int n = ring ? scn_services.replay_ring_size : 0;
    if (n < 2) {
        track.n = n;
        track.run_count = 0;
        return;
    }
    const bool view = track.ring != ring || track.n != n || track.os_x != mapv.map_os_x || track.os_z != mapv.map_os_z ||
                      track.scale != mapv.map_scale || track.bound_x != mapv.map_bound_x1 ||
                      track.bound_y != mapv.map_bound_y1 || track.win_x != wnd.win_x || track.win_y != wnd.win_y;
    if (view) {
        track.ring = ring, track.n = n, track.os_x = mapv.map_os_x, track.os_z = mapv.map_os_z;
        track.scale = mapv.map_scale, track.bound_x = mapv.map_bound_x1, track.bound_y = mapv.map_bound_y1;
        track.win_x = wnd.win_x, track.win_y = wnd.win_y;
        grow(track.seen, 3 * std::size_t(n)), grow(track.pt, 2 * std::size_t(n));
        grow(track.pos, 8 * std::size_t(n)), grow(track.col, 16 * std::size_t(n));
        grow(track.shown, std::size_t(n)), grow(track.runs, std::size_t(n) + 2);
        track.shown[0] = 0;  // entry 0 starts the track
    }
    // Segment j runs from entry j - 1 to j: it is placed again when either end moved.
    bool moved_before = false, placed = view;
    grow(track.changed, std::size_t(n));
    track.changed_count = 0;
    for (int j = 0; j < n; ++j) {
        const snap_struct &s = ring[j];
        float *seen = &track.seen[3 * std::size_t(j)];
        const float filled = track_filled(s) ? 1.0f : 0.0f;
        const bool moved = view || seen[0] != s.pln_loc[0] || seen[1] != s.pln_loc[2] || seen[2] != filled;
        if (moved) {
            seen[0] = s.pln_loc[0], seen[1] = s.pln_loc[2], seen[2] = filled;
            track.pt[2 * std::size_t(j)] = map_coord_x(s.pln_loc[0]);
            track.pt[2 * std::size_t(j) + 1] = map_coord_y(s.pln_loc[2]);
            ++track_entries_placed;
        }
        if (j > 0 && (moved || moved_before)) {
            place_track_segment(j);
            track.changed[track.changed_count++] = j;
            placed = true;
        }
        moved_before = moved;
    }
    if (placed) find_track_runs();
    // Even segments red, odd ones yellow, in the palette as dimmed and lit now.
    float rgba[2][4];
    OGL_palette_rgba(9, 1.0f, rgba[0]);
    OGL_palette_rgba(10, 1.0f, rgba[1]);
    if (view || std::memcmp(rgba, track.rgba, sizeof rgba) != 0) {
        std::memcpy(track.rgba, rgba, sizeof rgba);
        colour_track();
        layer.valid = false;
    }
}

// The shown segments straight to the screen, a call per unbroken run.
void draw_kept_track()
{
    if (track.run_count == 0) return;
    OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, track.pos.data());
    glColorPointer(4, GL_FLOAT, 0, track.col.data());
    for (std::size_t r = 0; r < track.run_count; ++r) {
        glDrawArrays(GL_LINES, 4 * track.runs[2 * r], 4 * track.runs[2 * r + 1]);
        track_segments_drawn += unsigned(track.runs[2 * r + 1]);
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// The colour the last segment drawn on its own would leave.
void track_last_colour()
{
    if (track.run_count == 0) return;
    const int last = track.runs[2 * (track.run_count - 1)] + track.runs[2 * (track.run_count - 1) + 1] - 1;
    glColor4fv(track.rgba[last % 2]);
}

// What moves: ships, the fire, the weather radar, the recorded track, the aircraft, and the
// distance scale over them. With a kept picture (picture: taken or to be put back this
// frame) the track goes on screen with it, and what lies under the track is drawn over it,
// then the track again over that.
void draw_moving_layers(const map_tab_flags &f, float x1, float y1, float x2, float y2, bool picture, bool put)
{
    map_first_unit_only();
    const map_gload_palette dim;
    const bool kept = drawing_to_screen();
    if (kept) place_kept_track();
    const bool layered = kept && picture && track_layer_update();
    if (put && !layered) put_still_picture();
    OGL_batch_scope batch;
    const int boat_slot[4] = {0, 1, 3, 4}, boat_kind[4] = {101, 100, 102, 103};
    // A symbol's quad (at most 51 layout units long, turned) lies within this of its point.
    constexpr float SYMBOL_REACH = 40.0f;
    for (int b = 0; b < 4; ++b) {
        const int s = boat_slot[b];
        if (!xyz_in_regn(env.boat_x[s], env.boat_y[s], env.boat_z[s], 0.0f)) continue;
        const float X = map_coord_x(env.boat_x[s]), Y = map_coord_y(env.boat_z[s]);
        map_draw.thing(X, Y, 49, 0, boat_kind[b], 0);
        if (layered) track_over(X, Y, SYMBOL_REACH);
    }

    if (fires_present != 0 && con.sl_T_cel > 0.0f && atm.rain_set == 0.0f) {
        const float X = map_coord_x(fire_site.xyz[0][0]), Y = map_coord_y(fire_site.xyz[0][2]);
        map_draw.thing(X, Y, 49, 0, 104, 0);
        if (layered) track_over(X, Y, SYMBOL_REACH);
    }

    if (f.radar && ren_services.draw_radar_image) {
        OGL_flush_2d();  // the radar picture draws with GL itself
        ren_services.draw_radar_image(x1, y1, x2, y2, map_coord_x(ren.lox), map_coord_y(ren.hiz), map_coord_x(ren.lox),
                                      map_coord_y(ren.loz), map_coord_x(ren.hix), map_coord_y(ren.loz),
                                      map_coord_x(ren.hix), map_coord_y(ren.hiz), 0.5f);
        OGL_scissors(x1, y1, x2 - x1, y2 - y1);
        if (layered) {
            const int *b = still.key.box;
            const int all[4] = {b[0], b[1], b[0] + b[2], b[1] + b[3]};
            draw_segments_in(all);
        }
    }

    if (kept) {
        if (!layered) draw_kept_track();
        track_last_colour();
    } else {
        const snap_struct *ring = scn_services.replay_ring;
        for (int j = 0; ring && j < scn_services.replay_ring_size; ++j)
            plot_track_segment(j == 0, map_coord_x(ring[j].pln_loc[0]), map_coord_y(ring[j].pln_loc[2]), j, 1);
    }

    for (int k = 0; k < intlim(set.draw_aircrafts, 0, PLANE_SLOTS); ++k) {
        const int colour = k == 0 ? 87 : k == set.map_place_plane ? 88 : 59;
        map_draw.thing(map_coord_x(flt[k].x), map_coord_y(flt[k].z), colour, 0, 99, k);
    }

    draw_scale();
}

// The layers that do not move (terrain, airports, objects, navaids, lines, airways, fixes).
void draw_still_layers(int tab, const map_tab_flags &f, int i1, int j1, int i2, int j2, int arg)
{
    const float amb[4] = {0.5f, 0.5f, 0.5f, 1.0f}, dif[4] = {0.5f, 0.5f, 0.5f, 1.0f},
                dir[4] = {-0.55f, 0.55f, -0.55f, 0.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, amb);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, dif);
    glLightfv(GL_LIGHT0, GL_POSITION, dir);
    draw_terrain(tab, i1, j1, i2, j2, arg);
    map_first_unit_only();
    // The cells are dimmed already; what follows is drawn by palette index, gathered into
    // the 2-D batch so that the symbols and labels go out in a few draws: sorted, for a label
    // is a box, a frame and text by turns, which in order made three draws of each label.
    const map_gload_palette dim;
    OGL_batch_scope batch(true);

    draw_airports(tab);
    if (f.objects)
        for (const vec_ins_struct &ins : vec_INS) {
            if (ins.mod < 0 || ins.mod >= static_cast<int>(vec_MOD.size())) continue;
            const int type = vec_MOD[ins.mod].type;
            if (type < 2 || type > 8) continue;
            const float X = map_coord_x(ins.xyzpsi[0]), Y = map_coord_y(ins.xyzpsi[2]);
            if (in_rect(X, Y)) map_draw.thing(X, Y, object_colour(tab), 0, 3, 0);
        }

    if (f.navaids)
        for (int n = 0; n < static_cast<int>(vec_nav.size()); ++n) {
            const vec_nav_struct &v = vec_nav[n];
            const bool kind = v.type == 2 || v.type == 3 || v.type == 12 ||
                              (wnd.top_win == SIM_WIN_AIRPORT_MAP && v.type >= 2 && v.type <= 9);
            if (!v.inreg || !kind) continue;
            float X, Y;
            map_latlon_point(v.lat, v.lon, v.h, &X, &Y);
            map_draw.thing(X, Y, navaid_colour(tab), 1, v.type, n);
        }

    if (f.lines) draw_lines(i1, j1, i2, j2);

    for (const vec_awy_struct &w : vec_awy) {
        if (!w.inreg || !((f.low_airways && w.lohi == 1) || (f.high_airways && w.lohi == 2))) continue;
        float ax, ay, bx, by;
        map_latlon_point(w.lat[0], w.lon[0], 0.0f, &ax, &ay);
        map_latlon_point(w.lat[1], w.lon[1], 0.0f, &bx, &by);
        ax = std::trunc(ax), ay = std::trunc(ay), bx = std::trunc(bx), by = std::trunc(by);
        map_draw.line(73, 0.2f, ax, ay, bx, by);
        if (mapv.map_zoom > 2.0f) {
            char name[sizeof w.name + 1];
            std::memcpy(name, w.name, sizeof w.name);
            name[sizeof w.name] = 0;
            const float mx = (ax + bx) * 0.5f, my = (ay + by) * 0.5f, wd = float(std::strlen(name)) * 3.0f;
            map_draw.fillrect(73, 0.3f, mx - wd - 1, my - 4, 2 * wd + 2, 9);
            map_draw.string(49, mx - wd, my - 3, name, 9999.0f, 100);
        }
    }

    if (f.fixes)
        for (const vec_fix_struct &x : vec_fix) {
            if (!x.inreg) continue;
            float X, Y;
            map_latlon_point(x.lat, x.lon, 0.0f, &X, &Y);
            X = std::trunc(X), Y = std::trunc(Y);
            char name[sizeof x.name + 1];
            std::memcpy(name, x.name, sizeof x.name);
            name[sizeof x.name] = 0;
            map_draw.thing(X, Y, navaid_colour(tab), 0, 97, 0);
            map_draw.string(navaid_colour(tab), X - 14, Y - 13, name, 9999.0f, 100);
        }
}

}  // namespace

void map_reset()
{
    visible_found = visible_key{};
    flat.key = map_view_key{};
    textured_key = map_view_key{};
    if (++textured_generation == 0) textured_generation = 1;
    relief = relief_picture{};
    track = kept_track{};
    still = still_picture{};
    layer = track_layer{};  // its framebuffer procedures looked up again, perhaps through another lookup
}

unsigned long map_terrain_builds() { return terrain_builds; }
unsigned long map_track_entries_placed() { return track_entries_placed; }
unsigned long map_track_segments_drawn() { return track_segments_drawn; }
unsigned long map_still_draws() { return still_draws; }

void plot_local_map(int arg)
{
    const float x1 = mapv.map_bound_x1, y1 = mapv.map_bound_y1, x2 = mapv.map_bound_x2, y2 = mapv.map_bound_y2;
    if (!(ren.hix > ren.lox) || !(ren.hiz > ren.loz)) return;  // no region loaded yet
    const int tab = intlim(set.mapW_tab, 0, 5);
    const map_tab_flags f = map_flags(tab, mapv.map_zoom);

    int i1, j1, i2, j2;
    map_visible_range(&i1, &j1, &i2, &j2);

    OGL_scissors(x1, y1, x2 - x1, y2 - y1);
    // The still layers are drawn once per change of what they show, then put back as a
    // picture, so that each frame draws only what moves.
    still_key key;
    const bool keep = drawing_to_screen() && map_box(key.box);
    if (keep) {
        key.view = view_key(tab, i1, j1, i2, j2);
        key.bound_x2 = x2, key.bound_y2 = y2, key.zoom = mapv.map_zoom, key.mag_var = prg.mag_var;
        key.top_win = wnd.top_win, key.plt_apt = msc.plt_apt_wrl, key.apt_max = apt_lcl_max, key.arg = arg;
        key.navaids = static_cast<int>(vec_nav.size()), key.airways = static_cast<int>(vec_awy.size());
        key.fixes = static_cast<int>(vec_fix.size()), key.objects = static_cast<int>(vec_INS.size());
        key.beat = still.animates ? still_beat() : 0;
    }
    const bool put = keep && still.valid && std::memcmp(&key, &still.key, sizeof key) == 0 && glIsTexture(still.tex);
    if (!put) {
        const unsigned long blinks = OGL_blinking_colour_uses();
        const std::uint64_t water = terrain_water_draws();
        draw_still_layers(tab, f, i1, j1, i2, j2, arg);
        ++still_draws;
        if (keep) {
            const long cells = long(i2 - i1 + 1) * long(j2 - j1 + 1);
            still.animates = OGL_blinking_colour_uses() != blinks ||
                             (terrain_water_draws() != water && cells <= MAP_WAVES_MAX_CELLS);
            key.beat = still.animates ? still_beat() : 0;
            take_still_picture(key);
        }
    }
    draw_moving_layers(f, x1, y1, x2, y2, keep, put);
    OGL_scissors_end();
}
