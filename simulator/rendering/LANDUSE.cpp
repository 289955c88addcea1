// The land-use pass: the placed objects in view, then on every usable cell near the eye
// the objects, lights, trees, cars and forests its texture's description puts there.
// Nothing is kept per cell: every choice is a random-table draw keyed by the cell's place
// on the planet, so a cell shows the same items frame after frame and across a shift.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "HL_GRAPH.H"
#include "HL_MAP_TEX.H"
#include "HL_MATH_FUN.H"
#include "HL_TEX_SLOTS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "WEATHER.H"
#include "HL_CLOCK.H"

landuse_draw_counts landuse_counts{0, 0, 0, 0, 0};

namespace {

// The frame's trees, forest quads and people are gathered into kept arrays and drawn with
// one call each: immediate drawing cost a driver call and allocations per vertex. The
// arrays are cleared, not freed, so a steady frame allocates nothing.
struct vertex {
    float s, t, nx, ny, nz, x, y, z;  // the layout of GL_T2F_N3F_V3F
};
std::vector<vertex> trees, forest, people;

void put(std::vector<vertex> &a, float s, float t, const float *n, float x, float y, float z)
{
    a.push_back({s, t, n[0], n[1], n[2], x, y, z});
}

// One draw of a kept array of quads in an interleaved format; its client arrays off after.
template <class V>
void draw_array(GLenum format, const std::vector<V> &a)
{
    glClientActiveTexture(GL_TEXTURE0);
    glInterleavedArrays(format, 0, a.data());
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(a.size()));
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void draw_quads(std::vector<vertex> &a)
{
    if (a.empty()) return;
    draw_array(GL_T2F_N3F_V3F, a);
    // The current normal as drawing each vertex at once left it.
    glNormal3f(a.back().nx, a.back().ny, a.back().nz);
    a.clear();
}

const float up[3] = {0.0f, 1.0f, 0.0f};

// Two crossed quads from the tree atlas, as the sky's atlas quad draws them.
void draw_tree(float x, float y, float z, int cell)
{
    float s0, t0;
    sky_atlas_cell(cell, &s0, &t0);
    const float s1 = s0 + 0.125f, t1 = t0 + 0.125f;
    put(trees, s0, t0, up, x - 7.0f, y, z);
    put(trees, s0, t1, up, x - 7.0f, y + 14.0f, z);
    put(trees, s1, t1, up, x + 7.0f, y + 14.0f, z);
    put(trees, s1, t0, up, x + 7.0f, y, z);
    put(trees, s0, t0, up, x, y, z - 7.0f);
    put(trees, s0, t1, up, x, y + 14.0f, z - 7.0f);
    put(trees, s1, t1, up, x, y + 14.0f, z + 7.0f);
    put(trees, s1, t0, up, x, y, z + 7.0f);
}
// The street lights: with textured lights, camera-facing quads of the light picture as the
// shared light drawer makes them (2 units, upright), gathered and drawn at once.
struct lit_vertex {
    float s, t, r, g, b, a, nx, ny, nz, x, y, z;  // the layout of GL_T2F_C4F_N3F_V3F
};
std::vector<lit_vertex> lights;
void draw_light(float x, float y, float z, const float *rgb, int key)
{
    if (!texlites) {
        util_point_lite_draw(x, y, z, rgb[0], rgb[1], rgb[2], 1.0f, 2.0f, key, key, 'j');
        return;
    }
    const float h = util_point_lite_half(x, y, z, 2.0f);
    const float a = -ren.final_psi * con.degtorad, b = ren.final_the * con.degtorad;
    const float ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    static const float st[4][2] = {{0, 0}, {0, 0.5f}, {0.25f, 0.5f}, {0.25f, 0}};
    const float corner[4][2] = {{-h, -h}, {-h, h}, {h, h}, {h, -h}};
    for (int k = 0; k < 4; ++k) {
        const float cx = corner[k][0], cy = corner[k][1];
        lights.push_back({st[k][0], st[k][1], rgb[0], rgb[1], rgb[2], 1.0f, 0.0f, 1.0f, 0.0f,
                          x + cx * ca + cy * sb * sa, y + cy * cb, z - cx * sa + cy * sb * ca});
    }
}
void draw_lights()
{
    if (lights.empty()) return;
    draw_array(GL_T2F_C4F_N3F_V3F, lights);
    // The current colour as drawing each light at once left it.
    const lit_vertex &last = lights.back();
    glColor4f(last.r, last.g, last.b, last.a);
    lights.clear();
}
void draw_forest(int, const float (*c)[3], float s0, float t0)
{
    const float st[4][2] = {{s0, t0}, {s0, t0 + 0.5f}, {s0 + 0.5f, t0 + 0.5f}, {s0 + 0.5f, t0}};
    for (int k = 0; k < 4; ++k) put(forest, st[k][0], st[k][1], up, c[k][0], c[k][1], c[k][2]);
}

// A box of the person: walls, top and bottom, placed by turning about z by turn degrees,
// moving by (dx, base) and then turning about y by -heading and moving to (x, y, z).
struct box {
    float w, h, d, base, dx, turn, s1, s2, tb, tt;
};
void person_box(const box &b, float x, float y, float z, float heading)
{
    const float hx = 0.5f * b.w, hz = 0.5f * b.d;
    const float cr = std::cos(b.turn * con.degtorad), sr = std::sin(b.turn * con.degtorad);
    const float ch = std::cos(-heading * con.degtorad), sh = std::sin(-heading * con.degtorad);
    auto turn = [&](const float v[3], float out[3]) {
        const float a = v[0] * cr - v[1] * sr, yb = v[0] * sr + v[1] * cr, c = v[2];
        out[0] = a * ch + c * sh, out[1] = yb, out[2] = -a * sh + c * ch;
    };
    auto vtx = [&](float s, float t, const float n[3], float px, float py, float pz) {
        const float v[3] = {px, py, pz};
        float p[3], m[3];
        turn(v, p);
        turn(n, m);
        const float moved[3] = {b.dx * ch, b.base, -b.dx * sh};
        put(people, s, t, m, x + moved[0] + p[0], y + moved[1] + p[1], z + moved[2] + p[2]);
    };
    const float corners[5][2] = {{-hx, -hz}, {hx, -hz}, {hx, hz}, {-hx, hz}, {-hx, -hz}};
    const float normals[4][3] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
    for (int k = 0; k < 4; ++k) {
        const float sa = k % 2 == 0 ? b.s1 : b.s2, sb = (k + 1) % 2 == 0 ? b.s1 : b.s2;
        const float *na = normals[k], *nb = normals[k + 1 < 4 ? k + 1 : 3];
        vtx(sa, b.tt, na, corners[k][0], b.h, corners[k][1]);
        vtx(sa, b.tb, na, corners[k][0], 0.0f, corners[k][1]);
        vtx(sb, b.tb, nb, corners[k + 1][0], 0.0f, corners[k + 1][1]);
        vtx(sb, b.tt, nb, corners[k + 1][0], b.h, corners[k + 1][1]);
    }
    const float top[3] = {0, 1, 0}, bottom[3] = {0, -1, 0};
    for (int k = 3; k >= 0; --k) vtx(k == 0 || k == 3 ? b.s1 : b.s2, b.tt, top, corners[k][0], b.h, corners[k][1]);
    for (int k = 0; k < 4; ++k) vtx(k == 0 || k == 3 ? b.s1 : b.s2, b.tb, bottom, corners[k][0], 0.0f, corners[k][1]);
}

void draw_person(float x, float y, float z, float heading)
{
    // Head, body, hanging arm, waving arm, legs: each a box from a region of the picture.
    const float wave = 45.0f + 30.0f * std::sin(6.0f * clk.elapsed_time);
    const box boxes[6] = {{0.2f, 0.3f, 0.25f, 1.6f, 0.0f, 0.0f, 0.0f, 0.75f, 0.75f, 1.0f},
                          {0.4f, 0.8f, 0.25f, 0.8f, 0.0f, 0.0f, 0.0f, 0.75f, 0.35f, 0.75f},
                          {0.15f, 0.75f, 0.15f, 1.55f, -0.25f, 190.0f, 0.75f, 1.0f, 0.75f, 0.35f},
                          {0.15f, 0.75f, 0.15f, 1.55f, 0.25f, wave, 0.75f, 1.0f, 0.75f, 0.35f},
                          {0.18f, 0.8f, 0.25f, 0.0f, -0.11f, 0.0f, 0.0f, 0.75f, 0.0f, 0.35f},
                          {0.18f, 0.8f, 0.25f, 0.0f, 0.11f, 0.0f, 0.0f, 0.75f, 0.0f, 0.35f}};
    for (const box &b : boxes) person_box(b, x, y, z, heading);
}

// A draw of the random table for an item: the cell's place on the planet, the record and
// a salt per draw, mixed so neither rows nor diagonals repeat.
float draw_at(int gi, int gj, int k, int salt)
{
    std::uint32_t h = std::uint32_t(gi) * 0x9E3779B1u ^ (std::uint32_t(gj) + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= (std::uint32_t(k) + 1u) * 0xC2B2AE3Du ^ std::uint32_t(salt) * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return randrat[h % 10000u];
}

// The region's first mesh column and row on the planet's grid.
void region_origin(int *gi, int *gj)
{
    const int P = regn_planet();
    *gi = static_cast<int>(std::lround(env.lon_wes)) * file_imax[P];
    *gj = static_cast<int>(std::lround(env.lat_sou)) * file_jmax[P];
}

// Local height at (x, z) on the plane of cell (i, j)'s half on that side of its diagonal
// from node (i, j + 1) to node (i + 1, j), the plane reaching on beyond the cell.
float cell_height(int i, int j, float x, float z)
{
    const float *a = regn_xyz[i][j], *c = regn_xyz[i + 1][j + 1];
    const float dx = c[0] - a[0], dz = c[2] - a[2];
    const float u = dx != 0.0f ? (x - a[0]) / dx : 0.0f, v = dz != 0.0f ? (z - a[2]) / dz : 0.0f;
    const float *p0, *p1, *p2;
    if (u + v <= 1.0f) p0 = a, p1 = regn_xyz[i + 1][j], p2 = regn_xyz[i][j + 1];
    else p0 = c, p1 = regn_xyz[i][j + 1], p2 = regn_xyz[i + 1][j];
    const float e1[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    const float e2[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
    if (std::fabs(n[1]) < 1e-6f) return p0[1];
    return p0[1] - (n[0] * (x - p0[0]) + n[2] * (z - p0[2])) / n[1];
}

void cell_point(int i, int j, float u, float v, float p[3])
{
    const float *a = regn_xyz[i][j], *c = regn_xyz[i + 1][j + 1];
    p[0] = a[0] + u * (c[0] - a[0]);
    p[2] = a[2] + v * (c[2] - a[2]);
    p[1] = cell_height(i, j, p[0], p[2]);
}

// The land texture of a cell that carries land-use scenery (a border cell and the custom textures
// above it carry none), else -1.
int usable_texture(int i, int j)
{
    if (!regn_inrange[i][j] || regn_is_apt[i][j] || regn_planetex[i][j] >= BORDER_CELL) return -1;
    const int use = regn_landuse[i][j];
    if (use < 0 || use >= 97) return -1;
    const int t = ren.tex_of_use[use];
    return t >= 0 && t < LANDUSE_TEXES ? t : -1;
}

struct window {
    int i1, i2, j1, j2, gi, gj, step;
};

// The cells round the eye's (ic_plot, jc_plot) within `distance` cells, inside the terrain's window.
window land_window(int distance)
{
    window w{};
    const int d = std::max(0, distance);
    w.i1 = std::max({ren.ic_plot - d, ren.i1_plot, 0});
    w.i2 = std::min({ren.ic_plot + d, ren.i2_plot, REGN_I - 2});
    w.j1 = std::max({ren.jc_plot - d, ren.j1_plot, 0});
    w.j2 = std::min({ren.jc_plot + d, ren.j2_plot, REGN_J - 2});
    region_origin(&w.gi, &w.gj);
    w.step = 6 - landuse_level();
    return w;
}

// Calls f(i, j, gi, gj, k, record, point) for every placed record of category cat.
template <class F>
void each_placed(const window &w, int cat, F f)
{
    for (int i = w.i1; i <= w.i2; ++i)
        for (int j = w.j1; j <= w.j2; ++j) {
            const int t = usable_texture(i, j);
            if (t < 0) continue;
            const std::vector<vec_spec_struct> &list = landuse_spec[t][cat];
            const int gi = w.gi + i, gj = w.gj + j;
            for (int k = 0; k < static_cast<int>(list.size()); k += w.step) {
                const vec_spec_struct &r = list[k];
                const float chance = draw_at(gi, gj, k, cat * 8);
                if (!(chance < r.ran_chance)) continue;
                const float u = r.x_rat + (2.0f * draw_at(gi, gj, k, cat * 8 + 1) - 1.0f) * r.ran_disp;
                const float v = r.z_rat + (2.0f * draw_at(gi, gj, k, cat * 8 + 2) - 1.0f) * r.ran_disp;
                float p[3];
                cell_point(i, j, u, v, p);
                f(i, j, gi, gj, k, r, p);
            }
        }
}

float wrap180(float a)
{
    a = std::fmod(a, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a < -180.0f) a += 360.0f;
    return a;
}

void airport_edges(const window &w)
{
    OGL_setstate(FOG_ON, 1, LIGHTING_ON, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_ON);
    OGL_bind(TEX_PERSON, 0);
    static const int side_n[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    static const int edge[4][2][2] = {{{0, 1}, {1, 1}}, {{1, 1}, {1, 0}}, {{1, 0}, {0, 0}}, {{0, 0}, {0, 1}}};
    static const float off[4][2] = {{0.0f, -5.0f}, {5.0f, 0.0f}, {0.0f, 5.0f}, {-5.0f, 0.0f}};
    static const float heading[4] = {180.0f, 270.0f, 0.0f, 90.0f};
    auto wet = [](int i, int j) { return regn_landuse[i][j] == 14 || regn_landuse[i][j] == 15; };
    for (int i = w.i1; i <= w.i2; ++i)
        for (int j = w.j1; j <= w.j2; ++j) {
            if (!regn_inrange[i][j] || !regn_is_apt[i][j]) continue;
            if (wet(i, j) || wet(i + 1, j) || wet(i, j + 1) || wet(i + 1, j + 1)) continue;
            const float u = draw_at(w.gi + i, w.gj + j, 0, 99);
            for (int s = 0; s < 4; ++s) {
                const int ni = i + side_n[s][0], nj = j + side_n[s][1];
                if (ni < 0 || nj < 0 || ni > REGN_I - 2 || nj > REGN_J - 2 || regn_is_apt[ni][nj]) continue;
                const float *a = regn_xyz[i + edge[s][0][0]][j + edge[s][0][1]];
                const float *b = regn_xyz[i + edge[s][1][0]][j + edge[s][1][1]];
                const float P[3] = {a[0] + u * (b[0] - a[0]), a[1] + u * (b[1] - a[1]), a[2] + u * (b[2] - a[2])};
                landuse_gl.car((w.gi + i) + 451 * (w.gj + j), P[0] + off[s][0], P[1], P[2] + off[s][1], heading[s], 0, 0,
                               1);
                ++landuse_counts.cars;
                landuse_gl.person(P[0] + 0.2f * off[s][0], P[1], P[2] + 0.2f * off[s][1], heading[s]);
            }
        }
    draw_quads(people);
}

}  // namespace

landuse_drawer landuse_gl = {landuse_draw_instance, draw_light, draw_tree, add_car, draw_forest, draw_person};

int landuse_level() { return intlim(set.autogen_level, 0, 5); }

void landuse_advance_vehicles(float prd)
{
    for (int t = 0; t < LANDUSE_TEXES; ++t) {
        std::vector<vec_spec_struct> &L = landuse_spec[t][5];
        const int n = static_cast<int>(L.size());
        for (int k = 0; k < n; ++k) {
            vec_spec_struct &r = L[k];
            if (r.at_wp < 0 || r.at_wp >= n) r.at_wp = k;
            const vec_spec_struct &A = L[r.at_wp];
            const int bi = A.next >= 0 && A.next < n ? A.next : r.at_wp;
            const vec_spec_struct &B = L[bi];
            const float ax = B.x_rat - A.x_rat, az = B.z_rat - A.z_rat;
            const float jx = (2.0f * draw_at(t, k, 0, 41) - 1.0f) * r.ran_disp;
            const float jz = (2.0f * draw_at(t, k, 0, 42) - 1.0f) * r.ran_disp;
            r.cur_x_rat = A.x_rat + (jx + r.frac) * ax;
            r.cur_z_rat = A.z_rat + (jz + r.frac) * az;
            const float dist = std::sqrt(ax * ax + az * az);
            if (dist < 0.001f) {
                // Nothing to drive along: on to the next segment, the heading kept.
                r.at_wp = bi;
                r.frac = 0.0f;
                continue;
            }
            const float seg = 500.0f * dist;
            const float H = std::atan2(ax, az) * con.radtodeg;
            const float turn = fltlim(wrap180(H - r.psi), -45.0f * prd, 45.0f * prd);
            r.psi = std::fmod(r.psi + turn + 360.0f, 360.0f);
            if (r.frac <= 0.85f) {
                r.blinker = 1;
            } else {
                const vec_spec_struct &C = L[B.next >= 0 && B.next < n ? B.next : bi];
                const float H2 = std::atan2(C.x_rat - B.x_rat, C.z_rat - B.z_rat) * con.radtodeg;
                r.blinker = wrap180(H2 - H) < 0.0f ? 0 : 2;
            }
            r.brakes = 0;
            float step = 15.0f * prd / seg;
            if (r.frac > 0.75f) {
                step *= 1.0f - 3.6f * (r.frac - 0.75f);
                r.brakes = 1;
            }
            if (r.frac < 0.25f) step *= 1.0f + 3.6f * (r.frac - 0.25f);
            r.frac += step;
            if (r.frac > 1.0f) {
                r.frac = std::min(r.frac - 1.0f, 1.0f);
                r.at_wp = bi;
            }
        }
    }
}

void landuse_frame_update()
{
    obj_frame.night = dark_ratio > 0.0f ? 1 : 0;
    const float lat = env.lat_sou + (prg.planet == 1 ? 2.5f : 1.0f);
    obj_frame.kx = 1.0f / (std::cos(lat * con.degtorad) * 60.0f * con.nmtomtrs);
    obj_frame.kz = -1.0f / (60.0f * con.nmtomtrs);
    obj_frame.smoke_due = clk.puff05 ? 1 : 0;
    landuse_advance_vehicles(clk.prd);
}

void landuse_draw_visible()
{
    landuse_counts = landuse_draw_counts{0, 0, 0, 0, 0};
    const int level = landuse_level();
    const window w = land_window(set.autogen_distance);

    view_box_setup(1000.0f);
    for (vec_ins_struct &ins : vec_INS) ins.inrange = in_view_footprint(ins.xyzpsi[0], ins.xyzpsi[2]) ? 1 : 0;
    view_box_setup(0.0f);

    OGL_poly_offset(1);
    // The night textures of the models add onto their day textures.
    glActiveTexture(GL_TEXTURE1);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
    glActiveTexture(GL_TEXTURE0);
    glShadeModel(GL_FLAT);

    obj_batch_begin();
    for (const vec_ins_struct &ins : vec_INS)
        if (ins.inrange) {
            landuse_gl.instance(ins.mod, ins.xyzpsi[0], ins.xyzpsi[1], ins.xyzpsi[2], ins.xyzpsi[3]);
            ++landuse_counts.instances;
        }

    if (level != 0)
        each_placed(w, 0, [&](int, int, int gi, int gj, int k, const vec_spec_struct &r, const float *p) {
            // The alternative is a draw of its own: the chance draw is held below the chance.
            const int span = std::max(0, r.mod_hi - r.mod_lo) + 1;
            const int model = r.mod_lo + std::min(span - 1, static_cast<int>(span * draw_at(gi, gj, k, 3)));
            landuse_gl.instance(model, p[0], p[1], p[2], r.psi);
            ++landuse_counts.instances;
        });
    obj_batch_end();
    glShadeModel(GL_SMOOTH);

    // The models' lights gathered by the batch and the street lights: one draw.
    std::vector<obj_gathered_light> &model_lights = obj_gathered_lights();
    if ((level != 0 || !model_lights.empty()) && obj_frame.night) {
        util_point_lite_init(0);
        util_point_lite_setref(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        for (const obj_gathered_light &l : model_lights) draw_light(l.x, l.y, l.z, l.rgb, 0);
        const float lift = (ren.view_xyz[1] - env.local_y_vp) * 0.02f + 1.0f;
        // A town's lights show as far as its ground is drawn, not only where its houses stand:
        // from a final the basin lies lit ahead.
        if (level != 0)
            each_placed(land_window(REGN_I + REGN_J), 3, [&](int, int, int gi, int gj, int k, const vec_spec_struct &r,
                                                             const float *p) {
                landuse_gl.light(p[0], p[1] + r.lit_hgt + lift, p[2], r.lit_rgb, gi + gj + k);
                ++landuse_counts.lights;
            });
        draw_lights();
        util_point_lite_close();
    }
    model_lights.clear();

    if (level != 0) {
        OGL_setstate(FOG_ON, 1, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_ON, DEPTH_WRITE_ON);
        OGL_setcolorINDEX(7, 1.0f);
        OGL_bind(TEX_TREES, 0);
        glDisable(GL_CULL_FACE);
        each_placed(w, 1, [&](int, int, int, int, int, const vec_spec_struct &r, const float *p) {
            landuse_gl.tree(p[0], p[1], p[2], r.cell);
            ++landuse_counts.trees;
        });
        each_placed(w, 4, [&](int, int, int gi, int gj, int k, const vec_spec_struct &r, const float *p) {
            landuse_gl.car(static_cast<int>(draw_at(gi, gj, k, 4 * 8 + 5) * 9999.0f), p[0], p[1], p[2], r.psi, 0, 0, 0);
            ++landuse_counts.cars;
        });
        for (int i = w.i1; i <= w.i2; ++i)
            for (int j = w.j1; j <= w.j2; ++j) {
                const int t = usable_texture(i, j);
                if (t < 0) continue;
                const std::vector<vec_spec_struct> &list = landuse_spec[t][5];
                for (int k = 0; k < static_cast<int>(list.size()); k += w.step) {
                    const vec_spec_struct &r = list[k];
                    float p[3];
                    cell_point(i, j, r.cur_x_rat, r.cur_z_rat, p);
                    landuse_gl.car(static_cast<int>(draw_at(w.gi + i, w.gj + j, k, 5 * 8 + 5) * 9999.0f), p[0], p[1],
                                   p[2], r.psi, 1, r.brakes, r.blinker);
                    ++landuse_counts.cars;
                }
            }
        draw_quads(trees);
        glEnable(GL_CULL_FACE);

        const float h = sun_hour_deg * con.degtorad, d = sun_decl * con.degtorad;
        for (int n = 0; n < 6; ++n) {
            if (n == 0) OGL_setstate(FOG_ON, 1, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_ON, DEPTH_WRITE_ON);
            else OGL_setstate(FOG_ON, 1, LIGHTING_ON, BLEND_ON, DEPTH_TEST_ON, DEPTH_WRITE_ON);
            const float sx = n == 0 ? -15.0f * std::sin(h) * std::cos(d) : 0.0f;
            const float sz = n == 0 ? 15.0f * std::cos(h) * std::cos(d) : 0.0f;
            const float lift = 3.0f + 3.0f * n;
            OGL_bind(TEX_TREES + 1 + n, 0);
            each_placed(w, 2, [&](int i, int j, int, int, int, const vec_spec_struct &r, const float *p) {
                const float x = p[0] + sx, z = p[2] + sz;
                const float xz[4][2] = {{x - 100.0f, z + 100.0f}, {x - 100.0f, z - 100.0f}, {x + 100.0f, z - 100.0f},
                                        {x + 100.0f, z + 100.0f}};
                float c[4][3];
                for (int q = 0; q < 4; ++q) {
                    c[q][0] = xz[q][0];
                    c[q][2] = xz[q][1];
                    c[q][1] = cell_height(i, j, xz[q][0], xz[q][1]) + lift;
                }
                const int cell = r.cell & 3;
                landuse_gl.forest(n, c, 0.5f * (cell % 2), 0.5f * (cell / 2));
                ++landuse_counts.forest_quads;
            });
            draw_quads(forest);
        }
    }
    OGL_poly_offset(0);
    // The second unit modulates again, as the terrain and roads take it.
    glActiveTexture(GL_TEXTURE1);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glActiveTexture(GL_TEXTURE0);

    if (prg.planet == 0) airport_edges(w);
    // Smoke rises once a frame, from the first pass.
    obj_frame.smoke_due = 0;
}

void prep_region_textures()
{
    const int P = regn_planet();
    border_grid g{};
    g.imax = regn_imax[P];
    g.jmax = regn_jmax[P];
    g.nj = REGN_J;
    g.xyz = &regn_xyz[0][0];
    g.landuse = &regn_landuse[0][0];
    g.body_id = &regn_body_id[0][0];
    g.nrml = &regn_normal[0][0];
    g.planetex = &regn_planetex[0][0];
    g.bord_tex = &regn_bord_tex[0][0];
    g.bord_alpha = &regn_bord_alpha[0][0];
    g.st = &regn_st[0][0];
    g.var_lat = flt[0].lat;
    g.var_lon = flt[0].lon;
    g.read_spec = landuse_read_spec;
    g.load_textures = ogl_ready != 0;
    prep_border_texes(g);
}
