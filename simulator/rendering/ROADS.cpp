// Rivers, roads, trails, railways and power lines of the cells in view, and the cars that
// drive the roads: the water phase, the cars and what the aircraft stands on move once a
// frame in road_frame_update; the pass only draws.
#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "HL_GRAPH.H"
#include "HL_MAP_PLOT.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "kestovar_plugin.h"
#include "HL_CLOCK.H"

namespace {

// The ribbons are gathered into one kept array of triangles (x, y, z, normal, s, t, s1, t1)
// and drawn with one call whenever the texture or the state changes, not vertex by vertex.
struct ribbon_gather {
    std::vector<float> tris;
    std::vector<float> open;  // the primitive begun and not yet ended
    int prim = -1;
    float normal[3] = {0.0f, 1.0f, 0.0f};
    bool unit1 = false;
} gather;

void put_vertex(std::vector<float> &to, const float *v) { to.insert(to.end(), v, v + 10); }

void flush()
{
    if (gather.tris.empty()) return;
    const GLsizei stride = 10 * sizeof(float);
    const float *d = gather.tris.data();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, d);
    glNormalPointer(GL_FLOAT, stride, d + 3);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, stride, d + 6);
    if (gather.unit1) {
        glClientActiveTexture(GL_TEXTURE1);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, stride, d + 8);
    }
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(gather.tris.size() / 10));
    if (gather.unit1) {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glClientActiveTexture(GL_TEXTURE0);
    }
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    gather.tris.clear();
    gather.unit1 = false;
}

void gl_state(int fog, int units, int lighting, int blend, int depth, int mask)
{
    flush();
    OGL_setstate(fog, units, lighting, blend, depth, mask);
}
void gl_begin(int prim)
{
    gather.prim = prim;
    gather.open.clear();
}
// A quad strip's or a quad list's quads, each as two triangles.
void gl_end()
{
    const std::vector<float> &o = gather.open;
    const std::size_t n = o.size() / 10;
    auto quad = [&](std::size_t a, std::size_t b, std::size_t c, std::size_t d) {
        for (std::size_t k : {a, b, c, a, c, d}) put_vertex(gather.tris, &o[k * 10]);
    };
    if (gather.prim == GL_QUAD_STRIP)
        for (std::size_t q = 0; q + 3 < n; q += 2) quad(q, q + 1, q + 3, q + 2);
    else
        for (std::size_t q = 0; q + 3 < n; q += 4) quad(q, q + 1, q + 2, q + 3);
    gather.open.clear();
    gather.prim = -1;
}
void gl_vertex(const float *p, float s, float t, int unit1, float s1, float t1)
{
    const float *n = gather.normal;
    const float v[10] = {p[0], p[1], p[2], n[0], n[1], n[2], s, t, s1, t1};
    put_vertex(gather.open, v);
    gather.unit1 = gather.unit1 || unit1;
}
void gl_normal(const float *n) { gather.normal[0] = n[0], gather.normal[1] = n[1], gather.normal[2] = n[2]; }
void gl_bind(int tex, int unit)
{
    flush();
    OGL_bind(tex, unit);
}
// A wall of a bridge: its own normal, the same (s, t) on every unit.
void gl_wall(const float *a, const float *b, const float *c, const float *d, float s1, float t1, float s2, float t2)
{
    const float e[3] = {c[0] - b[0], c[1] - b[1], c[2] - b[2]}, f[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    float n[3];
    find_normal_vects(e, f, n);
    const float *p[4] = {a, b, c, d};
    const float st[4][2] = {{s1, t1}, {s1, t2}, {s2, t2}, {s2, t1}};
    for (int k = 0; k < 4; ++k) {
        const float v[10] = {p[k][0], p[k][1], p[k][2], n[0], n[1], n[2], st[k][0], st[k][1], st[k][0], st[k][1]};
        put_vertex(gather.open, v);
    }
}
void gl_colour(int index, float alpha)
{
    flush();
    OGL_setcolorINDEX(index, alpha);
}

// One box from (x0, y0) to (x1, y1) in the tower's plane, square section 2w, its quads with
// normals and the tower region of the surfaces texture.
void box_quads(float x0, float y0, float x1, float y1, float w, bool ends)
{
    const float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
    if (!(len > 0.0f)) return;
    const float ux = dx / len, uy = dy / len;  // along the member
    const float nx = -uy * w, ny = ux * w;     // across it, in the plane
    const float c[8][3] = {{x0 - nx, y0 - ny, -w}, {x1 - nx, y1 - ny, -w}, {x1 + nx, y1 + ny, -w},
                           {x0 + nx, y0 + ny, -w}, {x0 - nx, y0 - ny, w},  {x1 - nx, y1 - ny, w},
                           {x1 + nx, y1 + ny, w},  {x0 + nx, y0 + ny, w}};
    const int faces[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {4, 5, 1, 0}, {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 5, 6, 2}};
    const float normals[6][3] = {{0, 0, -1}, {0, 0, 1}, {uy, -ux, 0}, {-uy, ux, 0}, {-ux, -uy, 0}, {ux, uy, 0}};
    const float st[4][2] = {{0.0f, 0.5f}, {0.0f, 1.0f}, {0.25f, 1.0f}, {0.25f, 0.5f}};
    for (int f = 0; f < (ends ? 6 : 4); ++f) {
        glNormal3fv(normals[f]);
        for (int k = 0; k < 4; ++k) {
            glTexCoord2fv(st[k]);
            glVertex3fv(c[faces[f][k]]);
        }
    }
}

// Two legs, a brace and the crossarm: 20 quads about the foot, turned to the heading.
void gl_tower(const float *foot, float heading, float w)
{
    flush();
    glPushMatrix();
    glTranslatef(foot[0], foot[1], foot[2]);
    glRotatef(heading, 0.0f, -1.0f, 0.0f);
    glBegin(GL_QUADS);
    box_quads(-18.0f, -10.0f, -8.0f, 60.0f, w, false);
    box_quads(18.0f, -10.0f, 8.0f, 60.0f, w, false);
    box_quads(-13.0f, 30.0f, 13.0f, 30.0f, w, true);
    box_quads(-22.0f, 60.0f, 22.0f, 60.0f, w, true);
    glEnd();
    glPopMatrix();
}

// A wire sagging from 60 m above one foot to 60 m above the other, 36 m at mid-span.
void gl_wire(const float *a, const float *b)
{
    flush();
    glBegin(GL_LINE_STRIP);
    for (float s = 0.0f; s < 1.01f; s += 0.05f)
        glVertex3f(a[0] + s * (b[0] - a[0]), a[1] + s * (b[1] - a[1]) + 60.0f * (0.6f + 0.4f * (2 * s - 1) * (2 * s - 1)),
                   a[2] + s * (b[2] - a[2]));
    glEnd();
}

void gl_car(int seed, float x, float y, float z, float psi) { add_car(seed, x, y, z, psi, 1, 0, 1); }

float water_phase = 0.0f;
bool rivers_shown = true;  // what the plug-ins answered last pass about drawing them

int hook(int phase) { return ren_services.plugin_draw_hook ? ren_services.plugin_draw_hook(phase) : 1; }

bool in_window(int i, int j)
{
    return i >= 0 && j >= 0 && i < REGN_I - 1 && j < REGN_J - 1 && regn_inrange[i][j];
}

template <class F> void each_cell(F f)
{
    const int P = regn_planet();
    const int i1 = intmax2(ren.i1_plot, 0), j1 = intmax2(ren.j1_plot, 0);
    const int i2 = intmin2(ren.i2_plot, regn_imax[P] - 1), j2 = intmin2(ren.j2_plot, regn_jmax[P] - 1);
    for (int i = i1; i <= i2; ++i)
        for (int j = j1; j <= j2; ++j)
            if (in_window(i, j)) f(i, j);
}

// (x, z) on the inner side of the quadrilateral's four edges a-b-c-d, whichever way round.
bool inside_quad(const float *a, const float *b, const float *c, const float *d, float x, float z)
{
    const float *q[4] = {a, b, c, d};
    int pos = 0, neg = 0;
    for (int e = 0; e < 4; ++e) {
        const float *p = q[e], *n = q[(e + 1) % 4];
        const float cr = (n[0] - p[0]) * (z - p[2]) - (n[2] - p[2]) * (x - p[0]);
        pos += cr > 0.0f;
        neg += cr < 0.0f;
    }
    return pos == 0 || neg == 0;
}

void lowered(const float *p, float *out) { out[0] = p[0], out[1] = p[1] - 3.0f, out[2] = p[2]; }

struct ribbon_state {
    int prim = -1;  // GL_QUAD_STRIP, GL_QUADS, or -1 none
    float t = 0.0f;
};

}  // namespace

road_drawer road_gl = {gl_state, gl_begin, gl_end, gl_vertex, gl_normal, gl_bind,
                       gl_wall,  gl_colour, gl_tower, gl_wire, gl_car};
int road_wires, road_strips;

namespace {

void close_prim(ribbon_state &r, const vec_lin_struct *closing)
{
    if (r.prim < 0) return;
    if (r.prim == GL_QUAD_STRIP && closing) {
        road_gl.vertex(closing->data + 3, 1.0f, r.t, 0, 0, 0);
        road_gl.vertex(closing->data, 0.0f, r.t, 0, 0, 0);
    }
    road_gl.end();
    road_strips += r.prim == GL_QUAD_STRIP;
    r.prim = -1;
}

void draw_rivers()
{
    const int frame = intlim(static_cast<int>(std::lround(15.0f * water_phase)), 0, 15);
    road_gl.bind(TEX_WATER_FRAMES.lo + frame, 0);
    road_gl.bind(TEX_BORDER_EDGE, 1);
    bool open = false;
    each_cell([&](int i, int j) {
        for (const vec_lin_struct &p : regn_lines.at(i, j).river) {
            if (!open) road_gl.begin(GL_QUAD_STRIP), open = true;
            float st[2];
            ret_water_st(p.data[3], p.data[5], st);
            road_gl.vertex(p.data + 3, st[0], st[1], 1, p.data[7], 0.0f);
            ret_water_st(p.data[0], p.data[2], st);
            road_gl.vertex(p.data, st[0], st[1], 1, p.data[7], 1.0f);
            if (p.data[8] == -999.0f) road_gl.end(), open = false;
        }
    });
    if (open) road_gl.end();
}

void draw_kind(int kind)
{
    const int plain = TEX_ROADS + 2 * kind, bridge_tex = plain + 1;
    road_gl.bind(plain, 0);
    ribbon_state r;
    bool bridge_on = false, depth_on = true;
    each_cell([&](int i, int j) {
        const bool own = i == flt[0].i && j == flt[0].j;
        const std::vector<vec_lin_struct> &v = regn_lines.at(i, j).list(kind);
        for (std::size_t k = 0; k < v.size(); ++k) {
            const vec_lin_struct &p = v[k];
            if (!(p.data[8] > 0.0f)) {
                close_prim(r, &p);
                r.t = 0.0f;
                continue;
            }
            const bool bridge = p.data[8] > 1.0f;
            if (bridge != bridge_on) {
                close_prim(r, &p);
                road_gl.bind(bridge ? bridge_tex : plain, 0);
                bridge_on = bridge;
            }
            if (own == depth_on) {
                close_prim(r, &p);
                road_gl.state(FOG_ON, 1, LIGHTING_ON, BLEND_ON, own ? DEPTH_TEST_OFF : DEPTH_TEST_ON, DEPTH_WRITE_OFF);
                depth_on = !own;
            }
            const vec_lin_struct *n = k + 1 < v.size() ? &v[k + 1] : nullptr;
            if (!bridge || !n) {
                if (r.prim == GL_QUADS) road_gl.end(), r.prim = -1;
                if (r.prim < 0) road_gl.begin(GL_QUAD_STRIP), r.prim = GL_QUAD_STRIP;
                road_gl.normal(p.data + 9);
                road_gl.vertex(p.data + 3, 1.0f, r.t, 0, 0, 0);
                road_gl.vertex(p.data, 0.0f, r.t, 0, 0, 0);
            } else {
                if (r.prim == GL_QUAD_STRIP) road_gl.end(), r.prim = -1;
                if (r.prim < 0) road_gl.begin(GL_QUADS), r.prim = GL_QUADS;
                const float t2 = r.t + p.data[7];
                road_gl.normal(p.data + 9);
                road_gl.vertex(p.data, 0.25f, r.t, 0, 0, 0);
                road_gl.vertex(n->data, 0.25f, t2, 0, 0, 0);
                road_gl.vertex(n->data + 3, 0.75f, t2, 0, 0, 0);
                road_gl.vertex(p.data + 3, 0.75f, r.t, 0, 0, 0);
                float a0[3], a1[3], b0[3], b1[3];
                lowered(p.data, a0), lowered(n->data, a1), lowered(p.data + 3, b0), lowered(n->data + 3, b1);
                road_gl.wall(a0, a1, n->data, p.data, 0.0f, r.t, 0.25f, t2);
                road_gl.wall(p.data + 3, n->data + 3, b1, b0, 0.75f, r.t, 1.0f, t2);
            }
            r.t += p.data[7];
        }
    });
    close_prim(r, nullptr);
}

void draw_towers_and_wires()
{
    road_gl.state(FOG_ON, 1, LIGHTING_ON, BLEND_ON, DEPTH_TEST_ON, DEPTH_WRITE_ON);
    road_gl.bind(TEX_SURFACES, 0);
    const float R8 = 8.0f * con.nmtomtrs, R2 = 2.0f * con.nmtomtrs;
    const float vx = ren.view_xyz[0], vz = ren.view_xyz[2];
    int ia = 0, ja = 0, ib = 0, jb = 0;
    terrain_height_at(vx - R8, vz + R8, nullptr, nullptr, nullptr, &ia, &ja, 0, "build_seg");
    terrain_height_at(vx + R8, vz - R8, nullptr, nullptr, nullptr, &ib, &jb, 0, "build_seg");
    const int i1 = intlim(ia, ren.i1_plot, ren.i2_plot), i2 = intlim(ib, ren.i1_plot, ren.i2_plot);
    const int j1 = intlim(jb, ren.j1_plot, ren.j2_plot), j2 = intlim(ja, ren.j1_plot, ren.j2_plot);
    road_wires = 0;
    for (int i = intmin2(i1, i2); i <= intmax2(i1, i2); ++i)
        for (int j = intmin2(j1, j2); j <= intmax2(j1, j2); ++j) {
            if (!in_window(i, j)) continue;
            for (const vec_lin_struct &p : regn_lines.at(i, j).power) {
                const float d = std::hypot(p.data[0] - vx, p.data[2] - vz);
                const float a = fltlim(1.0f - d / R8, 0.0f, 1.0f);
                road_gl.colour(0, a * a);
                road_gl.tower(p.data, p.data[6], 0.5f + 2.5f * (1.0f - a * a));
                if (!(p.data[8] > 0.0f)) continue;
                if (!(std::fabs(p.data[0] - vx) < R2 && std::fabs(p.data[2] - vz) < R2)) continue;
                // A link is followed only into a cell of the region and a tower of its list.
                const int ti = static_cast<int>(p.data[9]), tj = static_cast<int>(p.data[10]);
                const int tk = static_cast<int>(p.data[11]);
                if (ti < 0 || tj < 0 || ti >= REGN_I || tj >= REGN_J) continue;
                const std::vector<vec_lin_struct> &qv = regn_lines.at(ti, tj).power;
                if (tk < 0 || tk >= static_cast<int>(qv.size())) continue;
                const vec_lin_struct &q = qv[tk];
                const float h1 = p.data[6] * con.degtorad;
                float h2 = q.data[6] * con.degtorad;
                if (std::fabs(h2 - h1) > con.pi / 2.0f) h2 += con.pi;
                const float b = fltlim(1.0f - d / R2, 0.0f, 1.0f);
                road_gl.colour(33, 0.3f * b * b);
                const float offs[4] = {-22.0f, -15.4f, 15.4f, 22.0f};
                for (float o : offs) {
                    const float p0[3] = {p.data[0] + o * std::cos(h1), p.data[1], p.data[2] + o * std::sin(h1)};
                    const float p1[3] = {q.data[0] + o * std::cos(h2), q.data[1], q.data[2] + o * std::sin(h2)};
                    road_gl.wire(p0, p1);
                }
                ++road_wires;
            }
        }
}

void place_cars()
{
    each_cell([&](int i, int j) {
        const cell_lines_struct &cl = regn_lines.at(i, j);
        for (std::size_t n = 0; n < cl.cars.size(); ++n) {
            const car_slot_struct &c = cl.cars[n];
            if (c.seg < 0 || c.seg + 1 >= static_cast<int>(cl.roads.size())) continue;
            const vec_lin_struct &p = cl.roads[c.seg], &q = cl.roads[c.seg + 1];
            const float v = c.speed;
            const int deg = intlim(static_cast<int>(p.data[6]), 0, 360);
            const float heading = v < 0.0f ? p.data[6] + 180.0f : p.data[6];
            const float lane = v < 0.0f ? (v > -1.0f ? 8.5f : 11.7f) : (v < 1.0f ? 27.5f : 24.3f);
            const float f = c.frac;
            const float x = p.data[0] + f * (q.data[0] - p.data[0]) + lane * lookup_cos[deg];
            const float y = p.data[1] + f * (q.data[1] - p.data[1]);
            const float z = p.data[2] + f * (q.data[2] - p.data[2]) + lane * lookup_sin[deg];
            road_gl.car(static_cast<int>(n), x, y, z, heading);
        }
    });
}

}  // namespace

float road_water_phase() { return water_phase; }
void road_set_water_phase(float phase) { water_phase = phase; }

void draw_water_roads()
{
    road_strips = road_wires = 0;
    if (!set.draw_vectors) {
        hook(KV_PHASE_VECTORS_AFTER);
        return;
    }
    rivers_shown = hook(KV_PHASE_VECTORS_BEFORE) != 0;
    if (rivers_shown) {
        road_gl.state(FOG_ON, 2, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_ON, DEPTH_WRITE_OFF);
        glColor4f(ren.rgb_water[0] * rgb_gload, ren.rgb_water[1] * rgb_gload, ren.rgb_water[2] * rgb_gload, 1.0f);
        OGL_poly_offset(2);
        glActiveTexture(GL_TEXTURE1);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glActiveTexture(GL_TEXTURE0);
        draw_rivers();
        road_gl.state(FOG_ON, 1, LIGHTING_ON, BLEND_ON, DEPTH_TEST_ON, DEPTH_WRITE_OFF);
        for (int kind = 0; kind < 3; ++kind) draw_kind(kind);
        flush();
        OGL_poly_offset(0);
    }
    hook(KV_PHASE_VECTORS_AFTER);
    draw_towers_and_wires();
    if (set.show_cars) place_cars();
}

void advance_cars(cell_lines_struct &cl, float step)
{
    const int slots = static_cast<int>(cl.cars.size()), points = static_cast<int>(cl.roads.size());
    for (car_slot_struct &c : cl.cars) {
        const int k = c.seg;
        if (k < 0 || k + 1 >= points) continue;
        const float run = cl.roads[k].data[7];
        float f = c.frac;
        // A step too short to divide by ends the segment in the car's direction.
        if (run < 0.01f)
            f = c.speed >= 0.0f ? 1.01f : -0.01f;
        else
            f += step * c.speed / run;
        if (f > 1.0f) {
            if (k + 1 >= slots || k + 2 >= points || !(cl.roads[k + 1].data[8] > 0.0f)) {
                c.speed = -c.speed;
                f = 1.0f;
            } else {
                c.seg = k + 1;
                f = 0.0f;
            }
        } else if (f < 0.0f) {
            if (k - 1 < 0 || !(cl.roads[k - 1].data[8] > 0.0f)) {
                c.speed = -c.speed;
                f = 0.0f;
            } else {
                c.seg = k - 1;
                f = 1.0f;
            }
        }
        c.frac = f;
    }
}

int road_surface_at(int i, int j, float x, float z)
{
    if (i < 0 || j < 0 || i >= REGN_I || j >= REGN_J) return 0;
    for (int kind = 0; kind < 3; ++kind) {
        const std::vector<vec_lin_struct> &v = regn_lines.at(i, j).list(kind);
        for (std::size_t k = 0; k + 1 < v.size(); ++k) {
            if (!(v[k].data[8] > 0.0f)) continue;
            const float *a0 = v[k].data, *a1 = v[k + 1].data, *b1 = v[k + 1].data + 3, *b0 = v[k].data + 3;
            if (inside_quad(a0, a1, b1, b0, x, z)) return 1;
        }
    }
    return 0;
}

void road_frame_update()
{
    // Off a runway, the aircraft's own cell says whether it stands on a road, whatever is drawn.
    if (env.rwy_wrl_over < 0 && road_surface_at(flt[0].i, flt[0].j, static_cast<float>(flt[0].x),
                                                static_cast<float>(flt[0].z)))
        env.surf_tex = TEX_RWY_PAVEMENT;
    if (!set.draw_vectors) return;
    if (rivers_shown) {
        water_phase += clk.prd * 0.5f;
        water_phase -= std::floor(water_phase);
        if (!(water_phase >= 0.0f && water_phase < 1.0f)) water_phase = 0.0f;
    }
    if (!set.show_cars) return;
    const float step = (65.0f * con.sm_to_nm * con.nmtomtrs / 3600.0f) * clk.prd * 0.01389f;
    each_cell([&](int i, int j) {
        if (cell_lines_struct *c = regn_lines.made(i, j)) advance_cars(*c, step);
    });
}
