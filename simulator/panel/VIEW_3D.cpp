// The instruments that show a small perspective picture of the world: the synthetic-vision
// display (terrain, runways and the head-up symbology seen from the aircraft, an HSI, a climb
// tape and two buttons to a moving map) and the weapon camera (the same picture from a guided
// weapon, with a mouse area that steers it).
//
// Sections: choices · the world picture · the instruments
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "PANEL_PRIVATE.H"
#include "SCENERY.H"

int view3d_mode[2] = {0, 1};

void view3d_reset() { view3d_mode[0] = 0, view3d_mode[1] = 1; }

namespace {

const char font = 'n';

// The sides of the view's pyramid (left, right, bottom, top, near), each as a plane a.p + d >= 0
// inside, from the projection times the model-view (clip, column by column).
struct view_sides {
    float side[5][4];
    explicit view_sides(const float *clip)
    {
        auto at = [clip](int r, int c) { return clip[c * 4 + r]; };
        for (int c = 0; c < 4; ++c) {
            side[0][c] = at(3, c) + at(0, c), side[1][c] = at(3, c) - at(0, c);
            side[2][c] = at(3, c) + at(1, c), side[3][c] = at(3, c) - at(1, c);
            side[4][c] = at(3, c) + at(2, c);
        }
    }
    // One bit per side the point lies beyond.
    unsigned char outside(const float *p) const
    {
        unsigned char bits = 0;
        for (int k = 0; k < 5; ++k)
            if (side[k][0] * p[0] + side[k][1] * p[1] + side[k][2] * p[2] + side[k][3] < 0) bits |= 1u << k;
        return bits;
    }
};

}  // namespace

// ---- Choices -------------------------------------------------------------------------------------

int view3d_cell_is_water(int i, int j)
{
    const int nx = regn_imax[regn_planet()], nz = regn_jmax[regn_planet()];
    if (i < 0 || j < 0 || i >= nx || j >= nz) return 0;
    for (int di = 0; di < 2; ++di)
        for (int dj = 0; dj < 2; ++dj) {
            const int u = regn_landuse[i + di][j + dj];
            if (u == 14 || u == 15) return 1;
        }
    return 0;
}

namespace {

bool runway_ends(int apt, int rwy, panel_runway_ends *e)
{
    if (apt < 0 || apt >= int(vec_apt.size()) || rwy < 0 || rwy >= int(vec_apt[apt].rwy.size())) return false;
    const vec_rwy_struct &r = vec_apt[apt].rwy[size_t(rwy)];
    if (r.numstr[0] == 'x') return false;
    const vec_rwy_geo_struct *g = runway_geo(r);
    if (!g || g->vec_rwy_pol.empty()) return false;
    const float *p0 = g->vec_rwy_pol.front().xyz[0], *p1 = g->vec_rwy_pol.back().xyz[1];
    *e = {apt, rwy, p0[0], p0[2], p1[0], p1[2]};
    return true;
}

// A water runway has no pavement to draw.
bool water_runway(int apt, int rwy) { return vec_apt[apt].rwy[size_t(rwy)].surf_tex == TEX_RWY_WATER; }

}  // namespace

const std::vector<panel_runway_ends> *hud_runways_walked = nullptr;

int panel_runway_ends_near(const panel_runway_ends &e, float x_lo, float z_lo, float x_hi, float z_hi)
{
    const auto near = [&](float x, float z) {
        const float margin = 2000.0f;
        return x >= x_lo - margin && x <= x_hi + margin && z >= z_lo - margin && z <= z_hi + margin;
    };
    return near(e.x0, e.z0) || near(e.x1, e.z1);
}

int panel_runway_near(int apt, int rwy, float x_lo, float z_lo, float x_hi, float z_hi)
{
    panel_runway_ends e;
    return runway_ends(apt, rwy, &e) && panel_runway_ends_near(e, x_lo, z_lo, x_hi, z_hi);
}

void panel_walk_local_runways(std::vector<panel_runway_ends> &out)
{
    out.clear();
    panel_local_runways([&](int a, int r) {
        panel_runway_ends e;
        if (runway_ends(a, r, &e)) out.push_back(e);
    });
}

int view3d_draws_runway(const panel_world_view &v, int apt, int rwy)
{
    return panel_runway_near(apt, rwy, v.x_lo, v.z_lo, v.x_hi, v.z_hi) && !water_runway(apt, rwy);
}

int view3d_weapon()
{
    int last = -1, fired = -1;
    for (int w = 0; w < 24; ++w) {
        const wpn_struct &k = pln[0].wpn[w];
        if (k.type != 14 && k.type != 21) continue;
        if (!std::isfinite(k.x) || !std::isfinite(k.y) || !std::isfinite(k.z)) continue;  // no place to look from
        last = w;
        if (k.is_fired) fired = w;
    }
    return fired >= 0 ? fired : last;
}

int view3d_runway_in_sight(const float *clip, int apt, int rwy)
{
    if (!clip || apt < 0 || apt >= int(vec_apt.size()) || rwy < 0 || rwy >= int(vec_apt[apt].rwy.size())) return 0;
    const vec_rwy_geo_struct *g = runway_geo(vec_apt[apt].rwy[size_t(rwy)]);
    if (!g || g->vec_rwy_pol.empty()) return 0;
    // Every point the runway draws is a row's edge point or that point moved out by a quarter of
    // the first row's width (the shoulders): all beyond one side of the view, nothing shows.
    const view_sides sides(clip);
    const auto &pol = g->vec_rwy_pol;
    float w[3];
    for (int c = 0; c < 3; ++c) w[c] = (pol[0].xyz[0][c] - pol[0].xyz[1][c]) * 0.25f;
    unsigned char all = 0x1f;
    for (const vec_rwy_pol_struct &row : pol)
        for (int side = 0; side < 2; ++side) {
            const float *p = row.xyz[side];
            const float sign = side == 0 ? 1.0f : -1.0f;
            const float q[3] = {p[0] + sign * w[0], p[1] + sign * w[1], p[2] + sign * w[2]};
            all &= sides.outside(p) & sides.outside(q);
            if (all == 0) return 1;
        }
    return 0;
}

// ---- The world picture ----------------------------------------------------------------------

namespace {

// The terrain's strips: every column's vertex pairs laid out once per region shift, with the
// water flag of each cell; a frame only picks the runs of its area. Each mesh row j holds the
// pairs (i, j)-(i, j + 1) of its strip, then its nodes (i, j) once each with the texture's t
// running on with j, which the far blocks' corners take: a frame's rows stay one short run.
struct terrain_strips {
    unsigned generation = ~0u;
    int planet = -1;
    int nx = 0, nz = 0;
    std::vector<float> xyz, normal, st;
    std::vector<unsigned char> water;  // [j * nx + i]
    size_t row(int j) const { return size_t(j) * size_t(nx + 1) * 3; }
    GLuint pair(int i, int j, int k) const { return GLuint(row(j) + size_t(i) * 2 + size_t(k)); }
    GLuint node(int i, int j) const { return GLuint(row(j) + size_t(nx + 1) * 2 + size_t(i)); }
    void build()
    {
        if (generation == regn_mesh_generation && planet == regn_planet() && !xyz.empty()) return;
        generation = regn_mesh_generation, planet = regn_planet();
        nx = regn_imax[planet], nz = regn_jmax[planet];
        const size_t verts = row(nz + 1);
        xyz.assign(verts * 3, 0.0f), normal.assign(verts * 3, 0.0f), st.assign(verts * 2, 0.0f);
        water.assign(size_t(nz) * size_t(nx), 0);
        const auto put = [&](size_t n, int i, int j, float s, float t) {
            for (int c = 0; c < 3; ++c) xyz[n * 3 + c] = regn_xyz[i][j][c], normal[n * 3 + c] = regn_normal[i][j][c];
            st[n * 2] = s, st[n * 2 + 1] = t;
        };
        for (int j = 0; j <= nz; ++j)
            for (int i = 0; i <= nx; ++i) {
                put(node(i, j), i, j, float(i), float(j));
                if (j == nz) continue;
                for (int k = 0; k < 2; ++k) put(pair(i, j, k), i, j + k, float(i), float(k));
                if (i < nx) water[size_t(j) * size_t(nx) + size_t(i)] = char(view3d_cell_is_water(i, j));
            }
    }
    // Which cells of the area the view can show: a cell whose four corners all lie outside one
    // side of the view's pyramid is left out (kept from frame to frame, so nothing is allocated
    // once it has grown). clip is the projection times the model-view, column by column; none
    // shows every cell.
    std::vector<unsigned char> outside;  // per area corner: one bit per side it lies beyond
    std::vector<unsigned char> shown;    // per area cell
    int a_i = 0, a_j = 0, a_w = 0;
    // What the cells were culled from: a view that has not moved (parked, paused) culls nothing again.
    struct cull_key {
        unsigned generation;
        int planet, i_lo, j_lo, i_hi, j_hi;
        bool clipped;
        float clip[16];
        bool operator==(const cull_key &o) const
        {
            return generation == o.generation && planet == o.planet && i_lo == o.i_lo && j_lo == o.j_lo &&
                   i_hi == o.i_hi && j_hi == o.j_hi && clipped == o.clipped &&
                   (!clipped || std::memcmp(clip, o.clip, sizeof clip) == 0);
        }
    };
    cull_key culled_key{};
    bool culled_valid = false;
    void cull(const float *clip, int i_lo, int j_lo, int i_hi, int j_hi)
    {
        cull_key key{generation, planet, i_lo, j_lo, i_hi, j_hi, clip != nullptr, {}};
        if (clip) std::memcpy(key.clip, clip, sizeof key.clip);
        if (culled_valid && key == culled_key) return;
        culled_key = key, culled_valid = true;
        i_hi = i_hi < nx ? i_hi : nx, j_hi = j_hi < nz ? j_hi : nz;
        a_i = i_lo, a_j = j_lo, a_w = i_hi - i_lo + 1;
        const int rows = j_hi - j_lo + 1;
        if (a_w <= 0 || rows <= 0) {
            a_w = 0;
            return;
        }
        outside.assign(size_t(a_w) * size_t(rows), 0);
        shown.resize(size_t(a_w) * size_t(rows));
        if (clip) {
            const view_sides sides(clip);
            for (int j = j_lo; j <= j_hi; ++j)
                for (int i = i_lo; i <= i_hi; ++i)
                    outside[size_t(j - j_lo) * size_t(a_w) + size_t(i - i_lo)] = sides.outside(&xyz[node(i, j) * 3]);
        }
        for (int j = j_lo; j < j_hi; ++j)
            for (int i = i_lo; i < i_hi; ++i) {
                const size_t n = size_t(j - j_lo) * size_t(a_w) + size_t(i - i_lo);
                shown[n] = (outside[n] & outside[n + 1] & outside[n + size_t(a_w)] & outside[n + size_t(a_w) + 1]) == 0;
            }
    }
    bool cell_shown(int i, int j) const
    {
        if (a_w == 0) return true;
        const int di = i - a_i, dj = j - a_j;
        return di < 0 || dj < 0 || di >= a_w - 1 || size_t(dj + 1) * size_t(a_w) >= shown.size() ||
               shown[size_t(dj) * size_t(a_w) + size_t(di)];
    }
    size_t at(int i, int j) const { return size_t(j - a_j) * size_t(a_w) + size_t(i - a_i); }
    // Far off the cells go in blocks of 2 x 2 (beyond `near_m` of the viewer at x, z) and of 4 x 4
    // (beyond `far_m`), each block on the mesh's own grid of every second or fourth node, whole
    // in the area and of one kind (land or water). side[] holds each area cell's block size;
    // corner[] marks the area's nodes that are a corner of some block or cell. Laid out after
    // cull(), over its area.
    std::vector<unsigned char> side, corner;
    // The layout depends on the viewer only through each block's middle lying beyond near_m or
    // far_m: it is kept while the viewer stays nearer its last place than any tested middle is
    // to its distance (less a rounding allowance), the area, the distances and the mesh the same.
    struct layout_key {
        unsigned generation;
        int planet, a_i, a_j, a_w, cells;
        float near_m, far_m;
        bool operator==(const layout_key &o) const
        {
            return generation == o.generation && planet == o.planet && a_i == o.a_i && a_j == o.a_j && a_w == o.a_w &&
                   cells == o.cells && near_m == o.near_m && far_m == o.far_m;
        }
    };
    layout_key laid_key{};
    unsigned layouts = 0;  // the layouts made: a change tells gather() its lists are stale
    bool laid_valid = false;
    double laid_x = 0, laid_z = 0, laid_margin = 0;
    void lay_out(float x, float z, float near_m, float far_m)
    {
        if (a_w == 0) return;
        const layout_key key{generation, planet, a_i, a_j, a_w, int(shown.size()), near_m, far_m};
        if (laid_valid && key == laid_key && side.size() == shown.size() &&
            std::hypot(double(x) - laid_x, double(z) - laid_z) < laid_margin)
            return;
        ++layouts;
        double margin = 1e30;
        const int rows = int(shown.size() / size_t(a_w)), i_hi = a_i + a_w - 1, j_hi = a_j + rows - 1;
        side.assign(shown.size(), 1);
        corner.assign(shown.size(), 0);
        const auto beyond = [&](int i, int j, float d) {
            const float *p = &xyz[node(i, j) * 3];
            const float dx = p[0] - x, dz = p[2] - z;
            const double gap = std::fabs(std::hypot(double(dx), double(dz)) - double(d));
            margin = gap < margin ? gap : margin;
            return dx * dx + dz * dz > d * d;
        };
        const auto kind = [&](int i, int j) { return water[size_t(j) * size_t(nx) + size_t(i)]; };
        const auto up = [](int v, int s) { return (v + s - 1) / s * s; };
        for (int j = up(a_j, 2); j + 2 <= j_hi; j += 2)
            for (int i = up(a_i, 2); i + 2 <= i_hi; i += 2)
                if (beyond(i + 1, j + 1, near_m) && kind(i, j) == kind(i + 1, j) && kind(i, j) == kind(i, j + 1) &&
                    kind(i, j) == kind(i + 1, j + 1))
                    for (int dj = 0; dj < 2; ++dj)
                        for (int di = 0; di < 2; ++di) side[at(i + di, j + dj)] = 2;
        for (int j = up(a_j, 4); j + 4 <= j_hi; j += 4)
            for (int i = up(a_i, 4); i + 4 <= i_hi; i += 4) {
                bool whole = beyond(i + 2, j + 2, far_m);
                for (int dj = 0; dj < 4 && whole; dj += 2)
                    for (int di = 0; di < 4 && whole; di += 2)
                        whole = side[at(i + di, j + dj)] == 2 && kind(i + di, j + dj) == kind(i, j);
                if (whole)
                    for (int dj = 0; dj < 4; ++dj)
                        for (int di = 0; di < 4; ++di) side[at(i + di, j + dj)] = 4;
            }
        for (int j = a_j; j < j_hi; ++j)
            for (int i = a_i; i < i_hi; ++i) {
                const int s = side[at(i, j)];
                if (i % s || j % s) continue;
                corner[at(i, j)] = corner[at(i + s, j)] = corner[at(i, j + s)] = corner[at(i + s, j + s)] = 1;
            }
        // The float test above may round a middle within a few millimetres of its distance
        // either way: such a layout is not kept.
        const double allowance = 0.5 + 1e-5 * double(far_m > near_m ? far_m : near_m);
        laid_key = key, laid_x = x, laid_z = z, laid_margin = margin - allowance;
        laid_valid = laid_margin > 0;
    }
    // The cells of both passes (index[0] land, index[1] water) over the area in one walk, as the
    // triangles of their strips for one indexed draw each: the driver costs about the same for
    // each draw it is handed, so the runs of a pass go out together. The indices are kept from
    // frame to frame. A block whose edge meets smaller ones is a fan through every corner on its
    // edge (see block()), so the small cells' edges and its own meet without a crack.
    std::vector<GLuint> index[2];
    // The lists are kept while the layout, the area and the cells shown are those they were
    // gathered from.
    struct gather_key {
        unsigned generation, layouts;
        int planet, a_i, a_j, a_w, i_lo, j_lo, i_hi, j_hi;
        bool operator==(const gather_key &o) const
        {
            return generation == o.generation && layouts == o.layouts && planet == o.planet && a_i == o.a_i &&
                   a_j == o.a_j && a_w == o.a_w && i_lo == o.i_lo && j_lo == o.j_lo && i_hi == o.i_hi && j_hi == o.j_hi;
        }
    };
    gather_key gathered_key{};
    bool gathered_valid = false;
    std::vector<unsigned char> gathered_shown;
    void gather(int i_lo, int j_lo, int i_hi, int j_hi)
    {
        const bool laid = a_w > 0 && side.size() == shown.size();
        const gather_key key{generation, laid ? layouts : ~0u, planet, a_i, a_j, a_w, i_lo, j_lo, i_hi, j_hi};
        if (gathered_valid && key == gathered_key && gathered_shown == shown) return;
        gathered_key = key, gathered_shown = shown, gathered_valid = true;
        index[0].clear(), index[1].clear();
        for (int j = j_lo; j < j_hi && j < nz; ++j)
            for (int i = i_lo; i < i_hi && i < nx; ++i) {
                const int s = laid ? side[at(i, j)] : 1;
                const unsigned char pass = water[size_t(j) * size_t(nx) + size_t(i)];
                if (s == 1) {
                    if (!cell_shown(i, j)) continue;
                    // The strip's vertex pairs (i, j)-(i, j + 1) and (i + 1, j)-(i + 1, j + 1), turned the
                    // way the strip turns them.
                    const GLuint a = pair(i, j, 0), b = a + 1, c = a + 2, d = a + 3;
                    index[pass].insert(index[pass].end(), {a, b, c, c, b, d});
                } else if (i % s == 0 && j % s == 0)
                    block(index[pass], i, j, s);
            }
    }
    void block(std::vector<GLuint> &out, int i, int j, int s)
    {
        bool seen = false;
        for (int dj = 0; dj < s; ++dj)
            for (int di = 0; di < s; ++di) seen = seen || cell_shown(i + di, j + dj);
        if (!seen) return;
        // The edge's nodes counter-clockwise in (i, j) from the block's corner, and which of the
        // four edges carry nodes of smaller cells.
        int ring[16][2], first[4], n = 0;
        bool meets[4] = {}, any = false;
        for (int e = 0; e < 4; ++e) {
            first[e] = n;
            for (int k = 0; k < s; ++k) {
                const int p[4][2] = {{i + k, j}, {i + s, j + k}, {i + s - k, j + s}, {i, j + s - k}};
                const int *q = p[e];
                if (k > 0 && !corner[at(q[0], q[1])]) continue;
                meets[e] = meets[e] || k > 0;
                ring[n][0] = q[0], ring[n][1] = q[1], ++n;
            }
            any = any || meets[e];
        }
        if (!any) {
            const GLuint a = node(i, j), b = node(i, j + s), c = node(i + s, j), d = node(i + s, j + s);
            out.insert(out.end(), {a, b, c, c, b, d});
            return;
        }
        // A fan from a corner whose two edges meet no smaller cell (no triangle along a straight
        // edge), else from the middle node; turned as the cells' triangles are: clockwise in (i, j).
        int from = -1;
        for (int e = 0; e < 4 && from < 0; ++e)
            if (!meets[e] && !meets[(e + 3) % 4]) from = first[e];
        const GLuint hub = from >= 0 ? node(ring[from][0], ring[from][1]) : node(i + s / 2, j + s / 2);
        for (int k = 0; k < n; ++k) {
            const int *p = ring[k], *q = ring[(k + 1) % n];
            if (from >= 0 && (k == from || (k + 1) % n == from)) continue;
            out.insert(out.end(), {hub, node(q[0], q[1]), node(p[0], p[1])});
        }
    }
};

terrain_strips strips;

}  // namespace

void view3d_terrain_triangles(int pass, float x, float z, float near_m, float far_m, int i_lo, int j_lo, int i_hi,
                              int j_hi, std::vector<float> &xyz)
{
    strips.build();
    strips.cull(nullptr, i_lo, j_lo, i_hi, j_hi);
    strips.lay_out(x, z, near_m, far_m);
    strips.gather(i_lo, j_lo, i_hi, j_hi);
    xyz.clear();
    if (pass != 0 && pass != 1) return;
    for (GLuint n : strips.index[pass]) xyz.insert(xyz.end(), &strips.xyz[n * 3], &strips.xyz[n * 3 + 3]);
}

void panel_default_world_view(const panel_world_view &v)
{
    const float N = con.nmtomtrs > 0.0f ? con.nmtomtrs : 1852.0f;
    const float near_clip = 0.001f * N, far_clip = 25.0f * N, D = 10.0f * N, R = 20.0f * N, h = 0.4f * R;
    const float fog_start = 0.4f * D, fog_end = 0.8f * D;
    OGL_flush_2d();
    OGL_viewport(3, -1, -1, 1, 1, lookup_x(v.box[0]), lookup_y(v.box[1]), lookup_x(v.box[2]), lookup_y(v.box[3]),
                 near_clip, far_clip, far_clip, 1);
    glRotatef(v.phi, 0, 0, 1);
    glRotatef(v.the, -1, 0, 0);

    // The sky band, written over whatever depth the scene left in the box.
    OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_ON);
    glDepthFunc(GL_ALWAYS);
    const float A[3] = {0.49f, 0.56f, 0.70f}, B[3] = {0.28f, 0.42f, 0.70f}, C[3] = {0.14f, 0.21f, 0.35f};
    const struct {
        float y, z;
        const float *c;
    } band[9] = {{-h, R, A}, {-R, h, A}, {-R, -h, A}, {-h, -R, A}, {0, -R, A}, {h, -R, B}, {R, -h, C}, {R, h, C}, {h, R, B}};
    glBegin(GL_QUAD_STRIP);
    for (const auto &p : band) {
        glColor4f(p.c[0], p.c[1], p.c[2], 1);
        glVertex3f(2 * R, p.y, p.z);
        glVertex3f(-2 * R, p.y, p.z);
    }
    glEnd();
    glDepthFunc(GL_LEQUAL);

    glRotatef(v.psi, 0, 1, 0);
    glTranslatef(-v.eye[0], -v.eye[1], -v.eye[2]);
    const float fog[4] = {A[0], A[1], A[2], 1};
    glFogfv(GL_FOG_COLOR, fog);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, fog_start);
    glFogf(GL_FOG_END, fog_end);
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1}, sun[4] = {0.433f, 0.75f, 0.5f, 0};
    glLightfv(GL_LIGHT0, GL_AMBIENT, grey);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, grey);
    glLightfv(GL_LIGHT0, GL_POSITION, sun);  // after the camera: fixed in the world
    OGL_setstate(FOG_ON, 1, LIGHTING_ON, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_ON);
    glColor4f(1, 1, 1, 1);

    strips.build();
    float clip[16];
    OGL_clip_matrix(clip);
    strips.cull(clip, v.i_lo, v.j_lo, v.i_hi, v.j_hi);
    // Coarser from where the fog begins, and again where it has made the land its own colour.
    strips.lay_out(v.eye[0], v.eye[2], fog_start, fog_end);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, strips.xyz.data());
    glNormalPointer(GL_FLOAT, 0, strips.normal.data());
    glTexCoordPointer(2, GL_FLOAT, 0, strips.st.data());
    strips.gather(v.i_lo, v.j_lo, v.i_hi, v.j_hi);
    for (int pass = 0; pass < 2; ++pass) {
        OGL_bind(TEX_HITS + pass, 0);
        const std::vector<GLuint> &index = strips.index[pass];
        if (!index.empty()) glDrawElements(GL_TRIANGLES, GLsizei(index.size()), GL_UNSIGNED_INT, index.data());
    }
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);

    // One walk of the local runways for the picture and its head-up layer.
    static std::vector<panel_runway_ends> walked;
    panel_walk_local_runways(walked);
    if (pnl_services.draw_runways) {
        static std::vector<int> shown;  // the runways drawn, airport and index; its room kept between frames
        shown.clear();
        for (const panel_runway_ends &e : walked)
            if (panel_runway_ends_near(e, v.x_lo, v.z_lo, v.x_hi, v.z_hi) && !water_runway(e.apt, e.rwy) &&
                view3d_runway_in_sight(clip, e.apt, e.rwy))
                shown.insert(shown.end(), {e.apt, e.rwy});
        OGL_poly_offset(1);
        pnl_services.draw_runways(shown.data(), int(shown.size() / 2));
        OGL_poly_offset(0);
    }
    OGL_forget_state();
    if (v.synthetic) {
        hud_runways_walked = &walked;
        draw_hud_3d(1);
        hud_runways_walked = nullptr;
    }

    OGL_lookup_view();
}

// ---- The instruments ------------------------------------------------------------------------

void panel_3d_view(int instance)
{
    const int type = ins_type_now;
    const bool synthetic = type == 191;
    const int inst = instance == 1 ? 1 : 0;
    if (!avionics_have_power() || kind_failed(flt[0], FAIL_GLASS_DISPLAYS) || (!synthetic && set.bombs_armed == 0)) return;
    const float s = ins_size_now;
    if (synthetic) {
        if (panel_hotspot(-88, -150, 10, 0)) view3d_mode[inst] = 0;
        if (panel_hotspot(-54, -150, 10, 0)) view3d_mode[inst] = 1;
        panel_draw_sprite(view3d_mode[inst] == 0 ? -88 * s : -54 * s, -150 * s, 0);
        if (view3d_mode[inst] == 1) {
            panel_moving_map();
            return;
        }
    }
    panel_world_view v{};
    v.synthetic = synthetic;
    int ic, jc;
    float x, z;
    if (synthetic) {
        const flt_struct &f = flt[0];
        for (int c = 0; c < 3; ++c) v.eye[c] = ren.view_xyz[c];
        v.the = f.the, v.psi = f.psi, v.phi = f.phi;
        ic = f.i, jc = f.j, x = f.x, z = f.z;
    } else {
        const int w = view3d_weapon();
        if (w < 0) return;
        const wpn_struct &k = pln[0].wpn[w];
        v.eye[0] = k.x, v.eye[1] = k.y, v.eye[2] = k.z;
        v.the = k.the, v.psi = k.psi, v.phi = k.phi;
        ic = k.i, jc = k.j, x = k.x, z = k.z;
        v.weapon = w;
    }
    // A viewer whose place is no number has nothing to show this frame.
    if (!std::isfinite(x) || !std::isfinite(z) || !std::isfinite(v.eye[1]) || !std::isfinite(v.the) ||
        !std::isfinite(v.psi) || !std::isfinite(v.phi))
        return;
    view_area_ahead(ic, jc, int(x), int(z), &v.i_lo, &v.j_lo, &v.i_hi, &v.j_hi, &v.x_lo, &v.z_lo, &v.x_hi, &v.z_hi,
                    v.psi, 11.0f * con.nmtomtrs);
    const float W = synthetic ? 83.0f : 62.0f, B = synthetic ? -10.0f : -42.0f, T = synthetic ? 138.0f : 52.0f;
    v.box[0] = wnd.win_x - W * s, v.box[1] = wnd.win_y + B * s, v.box[2] = wnd.win_x + W * s, v.box[3] = wnd.win_y + T * s;
    if (panel_gfx.world_view) panel_gfx.world_view(v);

    if (synthetic) {
        draw_hud_2d(-113 * s, -26 * s, 114 * s, 154 * s, 1);
        const float ox = wnd.win_x, oy = wnd.win_y;
        wnd.win_y = oy - 76 * s;
        panel_hsi();
        wnd.win_x = ox + 100 * s;
        const float climb = finite_or(flt[0].vh_ind, 0.0f) * con.mtrstoft * 60.0f / 100.0f;
        panel_gfx.fillrect(70, 1.0f, -12 * s, -50 * s, 24 * s, 100 * s);
        panel_draw_readout(49, 50, -11 * s, 10 * s, 0, 50 * s, -999, climb, 1, 5, 5 * s, 2, 0, font);
        panel_gfx.number(49, -25 * s, -3 * s, climb, 2, 0, 1, font);
        wnd.win_x = ox, wnd.win_y = oy;
        // At the font's spacing, from the glass's edges: scaled, a small slot crowded this row off it.
        const panel_text_block mach_row{-111.0f, -22.0f, 114.0f, font};
        const panel_text_block setting_row{112.0f, -22.0f, 114.0f, font};
        setting_row.number(56, 88, -22, nav.alt_setting_HG * (con.metric_press ? con.hg_tomil : 100.0f), 4, 0);
        mach_row.string(51, -111, -22, "M=");
        mach_row.number(51, -98, -22, flt[0].machno, 5, 3);
    } else if (inp.now_dragging) {
        const float dx = inp.mx - wnd.win_x, dy = inp.my - wnd.win_y;
        if (dx >= -15 && dx <= 15 && dy >= -77 && dy <= -47) {
            wpn_struct &k = pln[0].wpn[v.weapon];
            k.rudd_rat = clampf(dx / 9.0f, -1, 1);
            k.elev_rat = -clampf((dy + 62.0f) / 9.0f, -1, 1);
        }
    }
}
