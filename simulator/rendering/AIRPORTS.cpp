// The airports of the scene: pavement with shoulders, snow and buoys, distance signs,
// beacons, windsocks and every runway light; the fences around airport
// ground. What lies under each aircraft is the scenery's (ground_surface_update).
//
// What moves with time (the surfaces under the aircraft and the Mars hook through the
// scenery, the snow drift, texture anchors, light steps) steps in airport_frame_update; the
// passes only draw. Lights, beacons and windsocks of all airports
// go out as a few batches, not a GL call group per item.
//
// Index: frame update; light batch; one runway; snow, buoys, signs; beacons and windsocks; lights;
// parked aircraft; draw_airports; fences.
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_DEFLECT.H"
#include "HL_GRAPH.H"
#include "HL_MAP_PLOT.H"
#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "HL_REPORT.H"
#include "HL_TEX_SLOTS.H"
#include "HL_TRI_BATCH.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "RENDERING.H"
#include "SCENE.H"
#include "kestovar_plugin.h"
#include "SCENERY.H"
#include "HL_CLOCK.H"

airport_draw_counts apt_draw_counts;

namespace {

constexpr float DEG = 0.017453292f;
// How far a runway's drawn ground work reaches past its rows' corners: shoulders, signs beside them.
constexpr float PAST_FOG_MARGIN = 100.0f;

struct xz {
    float x, z;
};
xz snow_drift{0, 0}, apt_tex_ref{0, 0}, snow_tex_ref{0, 0};
float snow_rot_sin = 0.0f, snow_rot_cos = 1.0f;
float light_intensity[APT_LCL_SLOTS];

bool valid_apt(int a) { return a >= 0 && a < static_cast<int>(vec_apt.size()); }
bool taxiway(const vec_rwy_struct &r) { return r.numstr[0] == 'x'; }

}  // namespace

// ---- Frame update -------------------------------------------------------------------------

void airport_frame_update()
{
    ground_surface_update();

    // Snow drifts with the wind, wrapped so it never loses its precision.
    snow_drift.x += atm.wind_X_msc * clk.prd;
    snow_drift.z += atm.wind_Z_msc * clk.prd;
    for (float *v : {&snow_drift.x, &snow_drift.z}) {
        if (!std::isfinite(*v)) *v = 0.0f;
        *v = std::fmod(*v, 19998.0f);
        if (*v > 9999.0f) *v -= 19998.0f;
        if (*v < -9999.0f) *v += 19998.0f;
    }
    // The taxiway and snow textures are anchored at the current airport.
    if (!vec_rwy_geo.empty() && valid_apt(msc.loc_apt_wrl) && vec_apt[msc.loc_apt_wrl].inreg &&
        !vec_apt[msc.loc_apt_wrl].rwy.empty()) {
        if (const vec_rwy_geo_struct *g = runway_geo(vec_apt[msc.loc_apt_wrl].rwy[0])) {
            apt_tex_ref = {g->vec_rwy_pol.front().xyz[0][0], g->vec_rwy_pol.front().xyz[0][2]};
            snow_tex_ref = {apt_tex_ref.x + snow_drift.x, apt_tex_ref.z + snow_drift.z};
            snow_rot_sin = std::sin(atm.set_wind_dir_true[0] * DEG);
            snow_rot_cos = std::cos(atm.set_wind_dir_true[0] * DEG);
        }
    }
    // The automatic light step: off by day, a fixed step per airport at night.
    for (int k = 0; k <= apt_lcl_max && k < APT_LCL_SLOTS; ++k) {
        const int a = apt_lcl_to_wrl[k];
        if (apt_lite_level[k] > 9)
            apt_lite_level[k] = dark_ratio <= 0.0f ? 10 : 11 + intround(randrat[(a < 0 ? 0 : a) % 10000] * 3.0f);
        const int step = apt_lite_level[k] % 10;
        light_intensity[k] = step == 0 ? 0.0f : step == 1 ? 0.6f : step == 2 ? 0.8f : step == 3 ? 1.0f : 0.5f;
    }
}

void airport_snow_drift(float *x, float *z)
{
    *x = snow_drift.x;
    *z = snow_drift.z;
}

// ---- Light batch ----------------------------------------------------------------------------

namespace {

// Camera-facing sprites of the lights atlas, gathered and drawn in one call; the glare of
// near lights in a second, without the depth test: within GLARE_RANGE_SQR (squared metres
// from the eye) a halo GLARE_SIZE times the sprite's size.
constexpr float GLARE_RANGE_SQR = 150000.0f, GLARE_SIZE = 4.0f;
struct light_batch {
    std::vector<float> xyz, st, rgba, glare_xyz, glare_st, glare_rgba;
    float rx = 1, ry = 0, rz = 0, ux = 0, uy = 1, uz = 0;
    int count = 0;
    bool points = false;

    void begin()
    {
        xyz.clear(), st.clear(), rgba.clear(), glare_xyz.clear(), glare_st.clear(), glare_rgba.clear();
        count = 0;
        const float sp = std::sin(ren.final_psi * DEG), cp = std::cos(ren.final_psi * DEG);
        const float st_ = std::sin(ren.final_the * DEG), ct = std::cos(ren.final_the * DEG);
        rx = cp, ry = 0.0f, rz = sp;
        ux = -st_ * sp, uy = ct, uz = st_ * cp;
        points = !texlites;
        if (points) util_point_lite_init(0);
    }
    static void quad(std::vector<float> &p, std::vector<float> &t, std::vector<float> &c, const float v[4][3],
                     const float (*s)[2], const float col[4])
    {
        for (int k = 0; k < 4; ++k) {
            p.insert(p.end(), v[k], v[k] + 3);
            t.insert(t.end(), s[k], s[k] + 2);
            c.insert(c.end(), col, col + 4);
        }
    }
    void add(float x, float y, float z, float r, float g, float b, float a, float size, int kind)
    {
        ++count;
        if (points) {
            util_point_lite_draw(x, y, z, r, g, b, a, size, -1, 0, kind);
            return;
        }
        const float ex = x - ren.view_xyz[0], ey = y - ren.view_xyz[1], ez = z - ren.view_xyz[2];
        const float d2 = ex * ex + ey * ey + ez * ez;
        const float s = lite_half_size(d2, size);
        const float col[4] = {r, g, b, a};
        static const float st_reg[4][2] = {{0, 0}, {0, 0.5f}, {0.25f, 0.5f}, {0.25f, 0}};
        const float cx[4] = {-s, -s, s, s}, cy[4] = {-s, s, s, -s};
        float v[4][3];
        for (int k = 0; k < 4; ++k) {
            v[k][0] = x + cx[k] * rx + cy[k] * ux;
            v[k][1] = y + cx[k] * ry + cy[k] * uy;
            v[k][2] = z + cx[k] * rz + cy[k] * uz;
        }
        quad(xyz, st, rgba, v, st_reg, col);
        // Close by, the light glares toward the eye: a soft halo round it, fading out with
        // the distance, over whatever lies there.
        if (kind == 108 && d2 < GLARE_RANGE_SQR) {
            static const float st_glare[4][2] = {{0.5f, 0}, {0.5f, 1}, {1, 1}, {1, 0}};
            const float glare[4] = {r, g, b, a * 0.5f * (1.0f - d2 / GLARE_RANGE_SQR)};
            float w[4][3];
            for (int k = 0; k < 4; ++k) {
                w[k][0] = x + GLARE_SIZE * (cx[k] * rx + cy[k] * ux);
                w[k][1] = y + GLARE_SIZE * (cx[k] * ry + cy[k] * uy);
                w[k][2] = z + GLARE_SIZE * (cx[k] * rz + cy[k] * uz);
            }
            quad(glare_xyz, glare_st, glare_rgba, w, st_glare, glare);
        }
    }
    static void draw(const std::vector<float> &p, const std::vector<float> &t, const std::vector<float> &c)
    {
        if (p.empty()) return;
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, p.data());
        glTexCoordPointer(2, GL_FLOAT, 0, t.data());
        glColorPointer(4, GL_FLOAT, 0, c.data());
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(p.size() / 3));
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    void end()
    {
        if (points) {
            util_point_lite_close();
            return;
        }
        OGL_setstate(FOG_ON, 1, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_ON, DEPTH_WRITE_OFF);
        OGL_bind(TEX_LIGHTS, 0);
        draw(xyz, st, rgba);
        if (!glare_xyz.empty()) {
            glDisable(GL_DEPTH_TEST);
            draw(glare_xyz, glare_st, glare_rgba);
            glEnable(GL_DEPTH_TEST);
        }
        glColor4f(1, 1, 1, 1);
    }
};
light_batch lights;

// ---- One runway -----------------------------------------------------------------------------

// The landing light's pool texture coordinates of a point.
void pool_coords(const float *p, float *st)
{
    const float dx = p[0] - ren.light_x_cen, dz = p[2] - ren.light_z_cen;
    st[0] = dx * ren.light_ds_dx + dz * ren.light_ds_dz + 0.5f;
    st[1] = dx * ren.light_dt_dx + dz * ren.light_dt_dz + 0.5f;
}

// While one airport's runways are drawn one after another nothing else sets the units'
// combine: what the runways set is known, and going back to modulating waits for the last.
struct unit_modes {
    bool kept = false, drawn = false;  // drawn: a runway of the run owes the units' going back
    GLint mode[3] = {-1, -1, -1};      // -1: not known
};
unit_modes runway_units;

// A texture unit's combine, set by the pavement itself: the terrain drawn before it leaves its
// second and third units adding the landing-light pool, a river modulating. The tyre marks
// darken the pavement; the pool adds its light, as it does on the ground around it.
void unit_mode(int unit, GLint mode)
{
    if (runway_units.kept && runway_units.mode[unit] == mode) return;
    runway_units.mode[unit] = mode;
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
    glActiveTexture(GL_TEXTURE0);
}
// Binds the pool on its unit, adding.
void bind_pool(int unit)
{
    OGL_bind(TEX_LANDING_POOL.lo, unit);
    unit_mode(unit, GL_ADD);
}
// Every unit past the first back to modulating, as the other drawers expect to find them.
struct units_modulate_after {
    int units;
    ~units_modulate_after()
    {
        runway_units.drawn = true;
        if (runway_units.kept) return;
        for (int u = 1; u < units; ++u) unit_mode(u, GL_MODULATE);
    }
};
// An airport's runways drawn as a run: the units go back to modulating once, after the last.
struct runway_run {
    runway_run() { runway_units = unit_modes{true, false, {-1, -1, -1}}; }
    ~runway_run()
    {
        runway_units.kept = false;
        if (!runway_units.drawn) return;
        for (int u = 1; u < 3; ++u)
            if (runway_units.mode[u] != GL_MODULATE) unit_mode(u, GL_MODULATE);
    }
    runway_run(const runway_run &) = delete;
    runway_run &operator=(const runway_run &) = delete;
};

// Runways drawn one after another with one texture unit (draw_runways), gathered. Their
// pavement writes no depth, so where two runways' pieces share a pixel the later one shows: a
// runway's per-texture draw joins the last gathered draw of its texture and blending only when no
// draw after that one holds another runway's piece that may share a pixel with it (a quad of each
// whose boxes on the screen meet), so every pixel sees the runways over it in the order they were
// drawn one by one. One runway's pieces share no pixel (see pavement_batch).
struct gathered_runways {
    bool on = false;
    float mvp[16] = {};  // projection times model-view, column by column
    struct draw {
        int blend = 0, tex = 0;
        std::vector<float> xyz, st;
    };
    struct box {
        float lo[2], hi[2];  // normalised device coordinates
        bool meets(const box &o) const
        {
            return lo[0] <= o.hi[0] && o.lo[0] <= hi[0] && lo[1] <= o.hi[1] && o.lo[1] <= hi[1];
        }
    };
    struct piece {
        box all;
        size_t first, count;  // its quads' boxes in `quads`
        int draw, runway;
    };
    std::vector<draw> draws;
    int used = 0, runway = 0;  // runway: the one being drawn, counted from the gathering's start
    std::vector<piece> pieces;
    std::vector<box> quads;
    std::vector<float> all_xyz, all_st;

    void begin()
    {
        OGL_clip_matrix(mvp);
        used = runway = 0;
        pieces.clear();
        quads.clear();
        on = true;
    }
    // The box on the screen of n vertices, a little grown (the rasteriser snaps corners to its
    // grid); one reaching behind the eye covers the whole screen.
    box box_of(const float *xyz, size_t n) const
    {
        box b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
        for (size_t v = 0; v < n; ++v, xyz += 3) {
            float c[4];
            for (int r = 0; r < 4; ++r) c[r] = mvp[r] * xyz[0] + mvp[4 + r] * xyz[1] + mvp[8 + r] * xyz[2] + mvp[12 + r];
            if (!(c[3] > 1e-6f)) return {{-1e30f, -1e30f}, {1e30f, 1e30f}};
            for (int a = 0; a < 2; ++a) {
                const float d = c[a] / c[3];
                b.lo[a] = fltmin2(b.lo[a], d), b.hi[a] = fltmax2(b.hi[a], d);
            }
        }
        for (int a = 0; a < 2; ++a) b.lo[a] -= 0.02f, b.hi[a] += 0.02f;
        return b;
    }
    bool share_pixels(const piece &p, const piece &q) const
    {
        if (!p.all.meets(q.all)) return false;
        for (size_t i = 0; i < p.count; ++i)
            for (size_t k = 0; k < q.count; ++k)
                if (quads[p.first + i].meets(quads[q.first + k])) return true;
        return false;
    }
    template <class B>
    void add(int blend, const B &b)
    {
        if (b.xyz.empty()) return;
        // Each six vertices of a bucket are one quad of its strips (two triangles).
        piece p{{{1e30f, 1e30f}, {-1e30f, -1e30f}}, quads.size(), 0, -1, runway};
        for (size_t v = 0; v < b.xyz.size() / 3; v += 6) {
            const box q = box_of(&b.xyz[3 * v], std::min<size_t>(6, b.xyz.size() / 3 - v));
            quads.push_back(q);
            for (int a = 0; a < 2; ++a) p.all.lo[a] = fltmin2(p.all.lo[a], q.lo[a]), p.all.hi[a] = fltmax2(p.all.hi[a], q.hi[a]);
        }
        p.count = quads.size() - p.first;
        int d = used - 1;
        while (d >= 0 && !(draws[static_cast<size_t>(d)].tex == b.tex && draws[static_cast<size_t>(d)].blend == blend)) --d;
        if (d >= 0)
            for (const piece &q : pieces)
                if (q.draw > d && q.runway != p.runway && share_pixels(p, q)) {
                    d = -1;
                    break;
                }
        if (d < 0) {
            if (used == static_cast<int>(draws.size())) draws.emplace_back();
            d = used++;
            draw &n = draws[static_cast<size_t>(d)];
            n.blend = blend, n.tex = b.tex;
            n.xyz.clear(), n.st.clear();
        }
        draw &t = draws[static_cast<size_t>(d)];
        t.xyz.insert(t.xyz.end(), b.xyz.begin(), b.xyz.end());
        t.st.insert(t.st.end(), b.st[0].begin(), b.st[0].end());
        p.draw = d;
        pieces.push_back(p);
    }
    // The gathered draws from one set of arrays, in their order.
    void end()
    {
        on = false;
        all_xyz.clear(), all_st.clear();
        for (int k = 0; k < used; ++k) {
            const draw &d = draws[static_cast<size_t>(k)];
            all_xyz.insert(all_xyz.end(), d.xyz.begin(), d.xyz.end());
            all_st.insert(all_st.end(), d.st.begin(), d.st.end());
        }
        if (all_xyz.empty()) return;
        glNormal3f(0, 1, 0);
        GLint first = 0;
        bool arrays = false;
        for (int k = 0; k < used; ++k) {
            const draw &d = draws[static_cast<size_t>(k)];
            OGL_setstate(FOG_ON, 1, LIGHTING_ON, d.blend, DEPTH_TEST_ON, DEPTH_WRITE_OFF);
            OGL_bind(d.tex, 0);
            if (!arrays) {  // after the first state: setting it flushes the 2-D batch's arrays
                glEnableClientState(GL_VERTEX_ARRAY);
                glVertexPointer(3, GL_FLOAT, 0, all_xyz.data());
                glClientActiveTexture(GL_TEXTURE0);
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                glTexCoordPointer(2, GL_FLOAT, 0, all_st.data());
                arrays = true;
            }
            const GLsizei n = static_cast<GLsizei>(d.xyz.size() / 3);
            OGL_in_scene_regions([&] { glDrawArrays(GL_TRIANGLES, first, n); });
            first += n;
            ++apt_draw_counts.pavement_draws;
        }
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
};
gathered_runways gathering;

// A runway's pavement strips gathered per texture and drawn as one array draw per texture:
// every draw costs the driver heap allocations, and a runway's texture runs repeat (plain
// pavement between the markings). A runway's pieces do not overlap, so their order within
// it does not show. The arrays keep their room between frames.
struct pavement_batch {
    struct bucket {
        int tex = 0;
        std::vector<float> xyz, st[3];
    };
    std::vector<bucket> buckets;
    int used = 0, units = 1;
    int blend = -1;  // gathered (draw_runways): the blending of these strips; -1 drawn at once
    // The open strip's vertices: position and the coordinates of each unit.
    std::vector<float> strip_xyz, strip_st[3];
    float st_now[3][2] = {};

    void begin(int texture_units, int blending = -1)
    {
        used = 0;
        blend = blending;
        units = texture_units < 1 ? 1 : texture_units > 3 ? 3 : texture_units;
        strip_begin();
    }
    void strip_begin()
    {
        strip_xyz.clear();
        for (auto &v : strip_st) v.clear();
    }
    void st(int unit, float s, float t) { st_now[unit][0] = s, st_now[unit][1] = t; }
    // The landing light's pool on a unit at point p.
    void pool_st(int unit, const float *p)
    {
        float c[2];
        pool_coords(p, c);
        st(unit, c[0], c[1]);
    }
    void vertex(const float *p)
    {
        strip_xyz.insert(strip_xyz.end(), p, p + 3);
        for (int u = 0; u < units; ++u) strip_st[u].insert(strip_st[u].end(), st_now[u], st_now[u] + 2);
    }
    // The room for `more` floats at the end of v.
    static float *grown(std::vector<float> &v, size_t more)
    {
        const size_t at = v.size();
        v.resize(at + more);
        return v.data() + at;
    }
    bucket &bucket_of(int tex)
    {
        for (int b = 0; b < used; ++b)
            if (buckets[static_cast<size_t>(b)].tex == tex) return buckets[static_cast<size_t>(b)];
        if (used == static_cast<int>(buckets.size())) buckets.emplace_back();
        bucket &b = buckets[static_cast<size_t>(used++)];
        b.tex = tex;
        b.xyz.clear();
        for (auto &v : b.st) v.clear();
        return b;
    }
    // The open strip, a quad strip of row pairs, as triangles into its texture's bucket.
    void strip_end(int tex)
    {
        const int n = static_cast<int>(strip_xyz.size() / 3);
        if (n >= 4) {
            bucket &b = bucket_of(tex);
            // Grown once, then written in place: the strips are rebuilt for every draw.
            const size_t corners = 6 * static_cast<size_t>((n - 2) / 2);
            float *xyz = grown(b.xyz, 3 * corners), *st[3] = {};
            for (int u = 0; u < units; ++u) st[u] = grown(b.st[u], 2 * corners);
            // Split across the same diagonal as the driver splits a quad strip.
            for (int i = 0; i + 3 < n; i += 2)
                for (int v : {i, i + 1, i + 3, i, i + 3, i + 2}) {
                    const size_t k = static_cast<size_t>(v);
                    xyz = std::copy_n(&strip_xyz[3 * k], 3, xyz);
                    for (int u = 0; u < units; ++u) st[u] = std::copy_n(&strip_st[u][2 * k], 2, st[u]);
                }
        }
        strip_begin();
    }
    // One draw per texture, in the order the textures first came, from one set of arrays (the
    // buckets one after another), so that a texture's draw is its bind and its range of them;
    // the other units keep what the caller bound on them.
    std::vector<float> all_xyz, all_st[3];
    void draw()
    {
        if (gathering.on && blend >= 0) {
            for (int k = 0; k < used; ++k) gathering.add(blend, buckets[static_cast<size_t>(k)]);
            return;
        }
        all_xyz.clear();
        for (auto &v : all_st) v.clear();
        for (int k = 0; k < used; ++k) {
            const bucket &b = buckets[static_cast<size_t>(k)];
            all_xyz.insert(all_xyz.end(), b.xyz.begin(), b.xyz.end());
            for (int u = 0; u < units; ++u) all_st[u].insert(all_st[u].end(), b.st[u].begin(), b.st[u].end());
        }
        if (all_xyz.empty()) return;
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, all_xyz.data());
        for (int u = 0; u < units; ++u) {
            glClientActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + u));
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, 0, all_st[u].data());
        }
        GLint first = 0;
        for (int k = 0; k < used; ++k) {
            const bucket &b = buckets[static_cast<size_t>(k)];
            if (b.xyz.empty()) continue;
            OGL_bind(b.tex, 0);
            const GLsizei n = static_cast<GLsizei>(b.xyz.size() / 3);
            OGL_in_scene_regions([&] { glDrawArrays(GL_TRIANGLES, first, n); });
            first += n;
            ++apt_draw_counts.pavement_draws;
        }
        for (int u = units - 1; u >= 0; --u) {
            glClientActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + u));
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
        glDisableClientState(GL_VERTEX_ARRAY);
    }
};
pavement_batch pavement;

// A shoulder code the data should not hold draws no shoulders, told once per runway.
void tell_bad_shoulder(int apt, int rwy)
{
    static std::set<std::pair<int, int>> told;
    if (!told.insert({apt, rwy}).second) return;
    char line[120];
    std::snprintf(line, sizeof line, "Runway %.3s of airport %.4s has shoulder type %d, which is none of 0, 1 or 2:",
                  vec_apt[apt].rwy[rwy].numstr, vec_apt[apt].id, vec_apt[apt].rwy[rwy].shoulder);
    report_alert(0, line, "it is drawn without shoulders.", "", "", ALERT_NOTICE);
}

}  // namespace

void draw_runway(int apt, int rwy, int full)
{
    if (!valid_apt(apt) || rwy < 0 || rwy >= static_cast<int>(vec_apt[apt].rwy.size())) return;
    const vec_rwy_struct &r = vec_apt[apt].rwy[rwy];
    const vec_rwy_geo_struct *g = runway_geo(r);
    if (!g) return;
    const std::vector<vec_rwy_pol_struct> &pol = g->vec_rwy_pol;
    const int last = static_cast<int>(pol.size()) - 1, mid = (last) / 2;
    const bool runway = !taxiway(r), rough = unpaved_runway(r.surf_tex);
    const bool pool = full && ren.plot_lan_lite;
    bool tyre = full && runway && !rough;
    if (ren.num_tex_units == 2 && pool) tyre = false;
    const int blend = rough ? BLEND_ON : BLEND_OFF;

    // Gathered, the state is set where the gathered draws go out (draw_runways).
    const bool gathered = gathering.on && !full;
    const units_modulate_after restore{gathered ? 1 : 3};
    if (r.shoulder != 0 && r.shoulder != 1 && r.shoulder != 2) tell_bad_shoulder(apt, rwy);
    if (r.shoulder == 1 || r.shoulder == 2) {
        if (!gathered) {
            OGL_setstate(FOG_ON, 1 + (pool ? 1 : 0), LIGHTING_ON, blend, DEPTH_TEST_ON, DEPTH_WRITE_OFF);
            if (pool) bind_pool(1);
            glNormal3f(0, 1, 0);
        }
        const float w[3] = {(pol[0].xyz[0][0] - pol[0].xyz[1][0]) * 0.25f, (pol[0].xyz[0][1] - pol[0].xyz[1][1]) * 0.25f,
                            (pol[0].xyz[0][2] - pol[0].xyz[1][2]) * 0.25f};
        // Both sides through the pavement's batch: one array draw per side's texture.
        pavement.begin(1 + (pool ? 1 : 0), gathered ? blend : -1);
        for (int side = 0; side < 2; ++side) {
            for (int i = 0; i <= last; ++i) {
                const float *p = pol[static_cast<size_t>(i)].xyz[side];
                float q[3];
                const float sign = side == 0 ? 1.0f : -1.0f;
                for (int c = 0; c < 3; ++c) q[c] = p[c] + sign * w[c];
                const float t = static_cast<float>(i);
                const float *first = side == 0 ? p : q, *second = side == 0 ? q : p;
                for (const float *v : {first, second}) {
                    pavement.st(0, v == first ? 0.0f : 1.0f, t);
                    if (pool) pavement.pool_st(1, v);
                    pavement.vertex(v);
                }
            }
            const int shoulder = side == 0 ? TEX_RWY_SHOULDER_LEFT : TEX_RWY_SHOULDER_RIGHT;
            pavement.strip_end(r.shoulder == 1 ? shoulder : shoulder + 1);
            ++apt_draw_counts.strips;
        }
        pavement.draw();
    }

    const int units = 1 + (tyre ? 1 : 0) + (pool ? 1 : 0);
    const int pool_unit = tyre ? 2 : 1;
    int cur = pol[0].tex;
    if (!gathered) {
        OGL_setstate(FOG_ON, units, LIGHTING_ON, blend, DEPTH_TEST_ON, DEPTH_WRITE_OFF);
        if (tyre) {
            OGL_bind(TEX_RUNWAY_SKIDS, 1);
            unit_mode(1, GL_MODULATE);
        }
        if (pool) bind_pool(pool_unit);
        OGL_bind(cur, 0);
        glNormal3f(0, 1, 0);
    }

    if (!runway && !rough) {
        pavement.begin(units, gathered ? blend : -1);
        for (const vec_rwy_pol_struct &row : pol)
            for (int side : {1, 0}) {
                const float *p = row.xyz[side];
                pavement.st(0, (p[0] - apt_tex_ref.x) * 0.05f, (p[2] - apt_tex_ref.z) * 0.05f);
                if (pool) pavement.pool_st(pool_unit, p);
                pavement.vertex(p);
            }
        pavement.strip_end(cur);
        pavement.draw();
        ++apt_draw_counts.strips;
        return;
    }

    float s0 = 0.0f, s1 = 1.0f, t = 0.0f, t_step = 1.0f;
    float tyre_t = 0.0f, tyre_step = 0.1f;
    bool active = false;
    int reverse_at = 0;
    if (runway && !rough && last > 0) {
        tyre_step = fltmax2(4.0f / static_cast<float>(last), 0.025f);
        int pads = 0;
        for (int i = mid; i <= last; ++i)
            if (pol[static_cast<size_t>(i)].tex >= TEX_RWY_BLAST && pol[static_cast<size_t>(i)].tex <= TEX_RWY_DISPLACED_3 + 1) ++pads;
        reverse_at = static_cast<int>(std::trunc(static_cast<float>(last) - 1.0f / tyre_step - 2.0f)) - pads;
    }
    pavement.begin(units, gathered ? blend : -1);
    auto emit = [&](int i) {
        const vec_rwy_pol_struct &row = pol[static_cast<size_t>(i)];
        for (int side : {1, 0}) {
            const float *p = row.xyz[side];
            pavement.st(0, side == 1 ? s1 : s0, t);
            if (tyre) pavement.st(1, active ? (side == 1 ? 1.0f : 0.0f) : 0.0f, active ? tyre_t : 0.0f);
            if (pool) pavement.pool_st(pool_unit, p);
            pavement.vertex(p);
        }
    };
    for (int i = 0; i <= last; ++i) {
        const int tex = pol[static_cast<size_t>(i)].tex;
        t += t_step;
        if (active) {
            const float step = tex >= TEX_RWY_LETTER_L && tex <= TEX_RWY_NUMBERS_LAST ? tyre_step * 0.25f
                               : tex >= TEX_RWY_SEMI && tex <= TEX_RWY_SEMI + 1  ? tyre_step * 0.5f
                                                                                  : tyre_step;
            tyre_t += step;
            if (tyre_t > 1.0f) tyre_t -= 2.0f * step;
            if (tyre_step > 0.0f && i > reverse_at) tyre_step = -step;
        }
        if (tex != cur) {
            if (i > 0) emit(i);
            if (i > mid && s0 < s1) {
                std::swap(s0, s1);
                t_step = -t_step;
            }
            pavement.strip_end(cur);
            ++apt_draw_counts.strips;
            if (tyre) {
                const bool marked = tex >= TEX_RWY_THRESHOLD_1 && tex <= TEX_RWY_LINE + 1;
                if (!active && marked) active = true;
                else if (active && !marked) active = false;
            }
            cur = tex;
        }
        emit(i);
    }
    pavement.strip_end(cur);
    ++apt_draw_counts.strips;
    pavement.draw();
}

bool runway_gathering = true;

void draw_runways(const int *apt_rwy, int count)
{
    if (!apt_rwy || count <= 0) return;
    if (!runway_gathering) {
        for (int k = 0; k < count; ++k) draw_runway(apt_rwy[2 * k], apt_rwy[2 * k + 1], 0);
        return;
    }
    gathering.begin();
    for (int k = 0; k < count; ++k, ++gathering.runway) draw_runway(apt_rwy[2 * k], apt_rwy[2 * k + 1], 0);
    gathering.end();
    // As a runway drawn alone leaves them: every unit past the first modulating.
    runway_units.kept = false;
    for (int u = 1; u < 3; ++u) unit_mode(u, GL_MODULATE);
}

namespace {

// ---- Snow, buoys, signs --------------------------------------------------------------------

void snow_vertex(const float *p, int two_units)
{
    const float s = (p[0] - snow_tex_ref.x) * 0.02f, t = (p[2] - snow_tex_ref.z) * 0.02f;
    if (!two_units) {
        pavement.st(0, s, t);
    } else {
        pavement.st(0, s * snow_rot_cos + t * snow_rot_sin, s * snow_rot_sin - t * snow_rot_cos);
        pavement.pool_st(1, p);
    }
    pavement.vertex(p);
}

void draw_snow(const vec_rwy_struct &r, const vec_rwy_geo_struct &g)
{
    if (!(con.sl_T_cel < 0.0f && atm.rain_set > 0.0f) || unpaved_runway(r.surf_tex)) return;
    const int pool = ren.plot_lan_lite ? 1 : 0;
    OGL_setstate(FOG_ON, 1 + pool, LIGHTING_ON, BLEND_ON, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    const units_modulate_after restore{1 + pool};
    if (pool) bind_pool(1);
    // One array draw through the pavement's batch.
    pavement.begin(1 + pool);
    for (const vec_rwy_pol_struct &row : g.vec_rwy_pol) {
        snow_vertex(row.xyz[1], pool);
        snow_vertex(row.xyz[0], pool);
    }
    pavement.strip_end(TEX_BLOWING_SNOW);
    pavement.draw();
    OGL_setstate(FOG_ON, 1, LIGHTING_ON, BLEND_ON, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    ++apt_draw_counts.snow;
}

void draw_buoys(const vec_rwy_geo_struct &g)
{
    OGL_setstate(FOG_ON, 1, LIGHTING_ON, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_OFF);
    OGL_bind(TEX_SURFACES, 0);
    const float *first = g.vec_rwy_pol.front().xyz[0], *last = g.vec_rwy_pol.back().xyz[0];
    struct section {
        float y0, y1, r0, r1;
    };
    static const section sec[3] = {{-2.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.5f, 1.0f, 0.75f}, {1.5f, 2.0f, 0.75f, 0.1f}};
    glBegin(GL_QUADS);
    for (int i = 1; i <= 10; ++i) {
        const float x = interp(1.0f, first[0], 10.0f, last[0], static_cast<float>(i));
        const float z = interp(1.0f, first[2], 10.0f, last[2], static_cast<float>(i));
        int ic = 0, jc = 0;
        const float h = terrain_height_at(x, z, nullptr, nullptr, nullptr, &ic, &jc, 0, "bouy");
        const float y = wave_height_at(x, h, z);
        for (const section &s : sec) {
            const float slope = (s.r0 - s.r1) / (s.y1 - s.y0);
            for (int a = 0; a < 360; a += 45) {
                const int b = a + 45;
                const float sa = lookup_sin[a], ca = lookup_cos[a], sb = lookup_sin[b % 360], cb = lookup_cos[b % 360];
                const float ta = (a / 45) % 2 ? 0.5f : 0.25f, tb = (b / 45) % 2 ? 0.5f : 0.25f;
                glNormal3f(sa, slope, ca);
                glTexCoord2f(ta, 0.0f), glVertex3f(x + s.r0 * sa, y + s.y0, z + s.r0 * ca);
                glTexCoord2f(ta, 0.5f), glVertex3f(x + s.r1 * sa, y + s.y1, z + s.r1 * ca);
                glNormal3f(sb, slope, cb);
                glTexCoord2f(tb, 0.5f), glVertex3f(x + s.r1 * sb, y + s.y1, z + s.r1 * cb);
                glTexCoord2f(tb, 0.0f), glVertex3f(x + s.r0 * sb, y + s.y0, z + s.r0 * cb);
            }
        }
    }
    glEnd();
}

// One sign board: a box w wide, hgt high, 0.2 m deep, turned by rot about y at p; its front
// shows glyph cells (s0, t0) .. (s0 + ds, t0 + dt) each 1 m (or the board) wide.
struct board {
    float p[3];
    float rot;
    float half_w, hgt;
    int glyphs[3];
    int count;
};

void glyph_cell(int g, float *s, float *t)
{
    *s = 0.5f + static_cast<float>(g % 4) * 0.0625f;
    *t = static_cast<float>(g / 4) * 0.125f;
}

// The signs' faces, gathered into one draw per pass (the arrays keep their room).
tri_batch board_batch;

// A sign's quad into the batch, its normal from its first three corners as a quad drawn on its
// own takes it.
void board_quad(const float *p1, const float *p2, const float *p3, const float *p4, float s1, float t1, float s2,
                float t2)
{
    const float a[3] = {p3[0] - p2[0], p3[1] - p2[1], p3[2] - p2[2]};
    const float b[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    float n[3];
    find_normal_vects(a, b, n);
    tri_batch &q = board_batch;
    q.begin(GL_QUADS);
    q.normal(n);
    q.st(s1, t1), q.vertex(p1);
    q.st(s1, t2), q.vertex(p2);
    q.st(s2, t2), q.vertex(p3);
    q.st(s2, t1), q.vertex(p4);
    q.end();
}

void draw_boards(const std::vector<board> &boards)
{
    if (boards.empty()) return;
    board_batch.clear();
    OGL_setstate(FOG_ON, 1, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_OFF);
    OGL_bind(TEX_SURFACES, 0);
    auto corner = [](const board &b, float x, float y, float z, float out[3]) {
        const float c = std::cos(b.rot * DEG), s = std::sin(b.rot * DEG);
        out[0] = b.p[0] + x * c + z * s;
        out[1] = b.p[1] + y;
        out[2] = b.p[2] - x * s + z * c;
    };
    // The fronts unlit in white, then the rest lit with the plain sign side.
    OGL_setcolorINDEX(49, 1.0f);
    for (const board &b : boards) {
        const float cell_w = 2.0f * b.half_w / static_cast<float>(b.count);
        for (int k = 0; k < b.count; ++k) {
            float s, t;
            float ds = 0.0625f, dt = 0.125f;
            if (b.count == 1 && b.glyphs[0] >= 1 && b.glyphs[0] <= 3) {
                s = 0.5f + static_cast<float>(b.glyphs[0] - 1) * 0.0625f, t = 0.375f;
            } else {
                glyph_cell(b.glyphs[k], &s, &t);
            }
            const float x0 = -b.half_w + cell_w * static_cast<float>(k), x1 = x0 + cell_w;
            float v[4][3];
            corner(b, x0, 0.0f, 0.1f, v[0]);
            corner(b, x1, 0.0f, 0.1f, v[1]);
            corner(b, x1, b.hgt, 0.1f, v[2]);
            corner(b, x0, b.hgt, 0.1f, v[3]);
            board_quad(v[0], v[1], v[2], v[3], s, t, s + ds, t + dt);
        }
    }
    board_batch.draw(1);
    OGL_setstate(FOG_ON, 1, LIGHTING_ON, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_OFF);
    OGL_bind(TEX_SURFACES, 0);
    glColor4f(r_manual_lighting, g_manual_lighting, b_manual_lighting, 1.0f);
    for (const board &b : boards) {
        const float w = b.half_w, h = b.hgt;
        const float faces[5][4][3] = {
            {{w, 0, -0.1f}, {-w, 0, -0.1f}, {-w, h, -0.1f}, {w, h, -0.1f}},
            {{-w, 0, -0.1f}, {-w, 0, 0.1f}, {-w, h, 0.1f}, {-w, h, -0.1f}},
            {{w, 0, 0.1f}, {w, 0, -0.1f}, {w, h, -0.1f}, {w, h, 0.1f}},
            {{-w, h, 0.1f}, {w, h, 0.1f}, {w, h, -0.1f}, {-w, h, -0.1f}},
            {{-w, 0, -0.1f}, {w, 0, -0.1f}, {w, 0, 0.1f}, {-w, 0, 0.1f}},
        };
        for (const auto &f : faces) {
            float v[4][3];
            for (int k = 0; k < 4; ++k) corner(b, f[k][0], f[k][1], f[k][2], v[k]);
            board_quad(v[0], v[1], v[2], v[3], 0.75f, 0.0f, 1.0f, 0.25f);
        }
    }
    board_batch.draw(1);
}

void runway_signs(int a, const vec_rwy_struct &r, const vec_rwy_geo_struct &g, std::vector<board> &boards)
{
    if (!r.dis_left || a != msc.loc_apt_wrl) return;
    const int t0 = g.vec_rwy_pol.front().tex;
    if (t0 >= TEX_RWY_GRASS && t0 <= TEX_HELIPAD_DIRT) return;
    const vec_apt_struct &apt = vec_apt[a];
    const float d = 3.0f + (r.shoulder != 0 ? r.width * 0.25f : 0.0f);
    const float cp = std::cos(r.psi_true * DEG), sp = std::sin(r.psi_true * DEG);
    const float *c[4];
    runway_geo_corners(g, c);
    float pc[4][3];
    for (int k = 0; k < 4; ++k) {
        const float sign = (k == 0 || k == 3) ? -1.0f : 1.0f;
        pc[k][0] = c[k][0] + sign * d * cp;
        pc[k][1] = c[k][1];
        pc[k][2] = c[k][2] + sign * d * sp;
    }
    const double whole = std::trunc(double(r.blast));
    const float ft = con.fttomtrs > 0.0f ? con.fttomtrs : 0.3048f;
    const float B1 = static_cast<float>(whole) * ft, B2 = static_cast<float>((double(r.blast) - whole) * 10000.0) * ft;
    const float L = B1 + r.len + B2;
    if (!(L > 0.0f)) return;
    for (int e = 0; e < 2; ++e)
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i <= 3; ++i) {
                const float f = 1.0f - (static_cast<float>(i) * 304.8f + (e == 0 ? B2 : B1)) / L;
                const float *from = e == 0 ? (s == 0 ? pc[3] : pc[2]) : (s == 0 ? pc[0] : pc[1]);
                const float *to = e == 0 ? (s == 0 ? pc[0] : pc[1]) : (s == 0 ? pc[3] : pc[2]);
                board b{};
                b.p[0] = from[0] + f * (to[0] - from[0]);
                b.p[2] = from[2] + f * (to[2] - from[2]);
                bool on_other = false;
                for (int o = 0; o < static_cast<int>(apt.rwy.size()) && !on_other; ++o) {
                    const vec_rwy_struct &other = apt.rwy[o];
                    if (&other == &r || taxiway(other)) continue;
                    const vec_rwy_geo_struct *og = runway_geo(other);
                    if (!og) continue;
                    const float *oc[4];
                    runway_geo_corners(*og, oc);
                    on_other = inside_corners(oc, b.p[0], b.p[2]);
                }
                if (on_other) continue;
                b.p[1] = pavement_y(b.p[0], from[1], b.p[2], apt.h);
                if (i == 0) {
                    b.rot = -r.psi_true + static_cast<float>(s) * 180.0f - 90.0f;
                    b.half_w = 1.5f, b.hgt = 1.0f, b.count = 3;
                    const int n = intwrap(10 * chr_to_int(r.numstr[0]) + chr_to_int(r.numstr[1]) + (e == 0 ? 18 : 0), 1, 36);
                    int g2 = 15;
                    if (e == 0 && r.numstr[2] == 'L') g2 = 11;
                    if (e == 0 && r.numstr[2] == 'R') g2 = 10;
                    if (e == 1 && r.numstr[2] == 'R') g2 = 11;
                    if (e == 1 && r.numstr[2] == 'L') g2 = 10;
                    b.glyphs[0] = n / 10, b.glyphs[1] = n % 10, b.glyphs[2] = g2;
                } else {
                    b.rot = -r.psi_true + static_cast<float>(e) * 180.0f;
                    b.half_w = 0.7f, b.hgt = 1.4f, b.count = 1;
                    b.glyphs[0] = i;
                }
                boards.push_back(b);
            }
}

// ---- Beacons and windsocks ------------------------------------------------------------------

// Beacon towers as one list of lines, and their lamps for the light batch.
struct lamp {
    float xyz[3], rgba[4];
};
void beacons(const std::vector<int> &apts, std::vector<float> &lines, std::vector<float> &line_rgb,
             std::vector<lamp> &lamps)
{
    for (int a : apts) {
        const vec_apt_struct &apt = vec_apt[a];
        if (!(std::fabs(apt.bcn_lat) > 0.01f || std::fabs(apt.bcn_lon) > 0.01f)) continue;
        float b[3];
        xyz_with_latlonel(&b[0], &b[1], &b[2], apt.bcn_lat, apt.bcn_lon, apt.h);
        float prev[3][3];
        for (int lv = 0; lv <= 10; ++lv) {
            const float y = b[1] + 2.0f * static_cast<float>(lv);
            const float f = interp(b[1], 0.5f, b[1] + 20.0f, 0.2f, y);
            const float legs[3][3] = {{b[0], y, b[2] + 5.0f * f}, {b[0] - 4.33f * f, y, b[2] - 2.5f * f},
                                      {b[0] + 4.33f * f, y, b[2] - 2.5f * f}};
            if (lv > 0) {
                const int colour = lv % 2 ? 23 : 14;
                for (int l = 0; l < 3; ++l) {
                    // Each leg and a zig-zag to the next leg.
                    const float *pairs[2][2] = {{prev[l], legs[l]}, {prev[l], legs[(l + 1) % 3]}};
                    for (auto &pr : pairs) {
                        lines.insert(lines.end(), pr[0], pr[0] + 3);
                        lines.insert(lines.end(), pr[1], pr[1] + 3);
                        for (int k = 0; k < 2; ++k) line_rgb.insert(line_rgb.end(), col_rgb[colour], col_rgb[colour] + 3);
                    }
                }
            }
            std::memcpy(prev, legs, sizeof prev);
        }
        if (!(dark_ratio > 0.0f)) continue;
        const float t = static_cast<float>(a) + msc.totl_time;
        const float A = std::sin(t) * std::fabs(std::sin(t)), B = std::sin(2.0f * t) * std::fabs(std::sin(2.0f * t));
        float r = 1, g = 1, bl = 1, alpha = std::fabs(A);
        if (A < 0.0f) r = 0, g = 1, bl = 0;
        switch (apt.bcn_typ) {
        case 2: r = 1; break;
        case 3:
            if (A < 0.0f) {
                r = B > 0.0f ? 1.0f : 0.0f;
                alpha = std::fabs(B);
            }
            break;
        case 4:
            if (A > 0.0f) alpha = std::fabs(B);
            break;
        case 5:
            r = g = bl = 1;
            alpha = clk.puff2 ? 1.0f : 0.0f;
            break;
        default: break;
        }
        lamps.push_back({{b[0], b[1] + 23.0f, b[2]}, {r, g, bl, alpha}});
    }
}

void windsocks(const std::vector<int> &apts)
{
    const float wx = atm.wind_X_msc, wz = atm.wind_Z_msc;
    const float w = std::sqrt(wx * wx + wz * wz);
    const float flutter = 0.5f * w * std::sin(2.0f * msc.totl_time);
    const float droop = fltlim(w * 9.0f - 90.0f, -90.0f, 0.0f);
    const float yaw = std::atan2(wx, wz) / DEG + flutter, pitch = flutter + droop, roll = flutter;
    // The sock's frame: rotate yaw about y, then pitch about -x, then roll about z.
    const float cy = std::cos(yaw * DEG), sy = std::sin(yaw * DEG);
    const float cpi = std::cos(-pitch * DEG), spi = std::sin(-pitch * DEG);
    const float cr = std::cos(roll * DEG), sr = std::sin(roll * DEG);
    auto turn = [&](const float in[3], float out[3]) {
        float x = in[0] * cr - in[1] * sr, y = in[0] * sr + in[1] * cr, z = in[2];  // about z
        float y2 = y * cpi - z * spi, z2 = y * spi + z * cpi;                       // about x
        out[0] = x * cy + z2 * sy, out[1] = y2, out[2] = -x * sy + z2 * cy;         // about y
    };
    // Kept between frames, emptied here: a steady frame allocates nothing.
    static std::vector<float> poles;
    struct sock_vertex {
        float xyz[3], n[3], st[2];
    };
    static std::vector<sock_vertex> lit, unlit;
    poles.clear(), lit.clear(), unlit.clear();
    for (int a : apts)
        for (const vec_soc_struct &s : vec_apt[a].soc) {
            float p[3];
            xyz_with_latlonel(&p[0], &p[1], &p[2], s.lat, s.lon, vec_apt[a].h);
            p[1] += 5.0f;
            const float bottom[3] = {p[0], p[1] - 5.0f, p[2]};
            poles.insert(poles.end(), bottom, bottom + 3);
            poles.insert(poles.end(), p, p + 3);
            std::vector<sock_vertex> &out = s.lit ? lit : unlit;
            for (int ang = 0; ang < 360; ang += 45) {
                for (int edge = 0; edge < 2; ++edge) {
                    // One quad per face: ring 1 and ring 2 at this angle and the next.
                    const int a0 = edge == 0 ? ang : ang + 45;
                    const float sa = lookup_sin[a0 % 360], ca = lookup_cos[a0 % 360];
                    const float t = static_cast<float>(a0) / 1440.0f + 0.25f;
                    const float ring[2][4] = {{0.8f, 0.5f, 0.75f, 0}, {0.3f, 3.5f, 1.0f, 0}};
                    const int order[2] = {edge == 0 ? 0 : 1, edge == 0 ? 1 : 0};
                    for (int k : order) {
                        const float local[3] = {ring[k][0] * sa, ring[k][0] * ca, ring[k][1]};
                        const float ln[3] = {sa, ca, 0.0f};
                        sock_vertex v{};
                        turn(local, v.xyz);
                        turn(ln, v.n);
                        for (int c = 0; c < 3; ++c) v.xyz[c] += p[c];
                        v.st[0] = ring[k][2], v.st[1] = t;
                        out.push_back(v);
                    }
                }
            }
            ++apt_draw_counts.windsocks;
        }
    if (poles.empty()) return;
    OGL_setstate(FOG_ON, 0, LIGHTING_ON, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_ON);
    OGL_setcolorINDEX(21, 1.0f);
    glBegin(GL_LINES);
    for (size_t k = 0; k < poles.size(); k += 3) glVertex3fv(&poles[k]);
    glEnd();
    glDisable(GL_CULL_FACE);
    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<sock_vertex> &v = pass == 0 ? unlit : lit;
        if (v.empty()) continue;
        OGL_setstate(FOG_ON, 1, pass == 0 ? LIGHTING_ON : LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_ON);
        OGL_bind(TEX_SURFACES, 0);
        if (pass == 0) glColor4f(r_manual_lighting, g_manual_lighting, b_manual_lighting, 1.0f);
        else glColor4f(1, 1, 1, 1);
        const GLsizei stride = sizeof(sock_vertex);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(3, GL_FLOAT, stride, v[0].xyz);
        glNormalPointer(GL_FLOAT, stride, v[0].n);
        glTexCoordPointer(2, GL_FLOAT, stride, v[0].st);
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(v.size()));
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        // The normal and coordinates current as drawing each vertex at once left them.
        glNormal3fv(v.back().n);
        glTexCoord2fv(v.back().st);
    }
    glEnable(GL_CULL_FACE);
}

// ---- Lights ---------------------------------------------------------------------------------

const float slope_deg[10] = {2.5f, 3.5f, 2.6f, 2.9f, 3.1f, 3.4f, 17.0f, 19.0f, 21.0f, 23.0f};

void airport_lights(int k, int a, float lift[3])
{
    const vec_apt_struct &apt = vec_apt[a];
    const float intensity = light_intensity[k];
    const bool lit = intensity > 0.0f;
    const float eye[3] = {ren.view_xyz[0], ren.view_xyz[1], ren.view_xyz[2]};
    for (const vec_rwy_struct &r : apt.rwy) {
        const vec_rwy_geo_struct *g = runway_geo(r);
        if (!g) continue;
        const int side = std::fabs(fltwrap(ren.final_psi - r.psi_true, -180.0f, 180.0f)) >= 90.0f ? 1 : 0;
        const float dir = (static_cast<float>(side) * 180.0f + r.psi_true) * DEG;
        for (const vec_apt_lit_struct &l : g->vec_apt_lit) {
            int code = l.col, facing = 2;
            if (code >= 2000) code -= 2000, facing = 1;
            if (code >= 1000) code -= 1000, facing = 0;
            if (facing != 2 && facing != side) continue;
            const float x = l.xyz[0] + lift[0], y = l.xyz[1] + lift[1], z = l.xyz[2] + lift[2];
            if (code >= 94 && code <= 103) {
                const float dx = eye[0] - l.xyz[0], dz = eye[2] - l.xyz[2];
                const float angle = std::atan2(eye[1] - l.xyz[1], std::sqrt(dx * dx + dz * dz)) / DEG;
                const bool white = angle >= slope_deg[code - 94];
                lights.add(x, y, z, 1.0f, white ? 1.0f : 0.0f, white ? 1.0f : 0.0f, 1.0f, 2.0f, 108);
                continue;
            }
            if (!lit) continue;
            if (code == 104) {
                const float d = static_cast<float>(intround(clk.net_time * 10.0f) % 10) * 50.0f;
                lights.add(x + std::sin(dir) * d, y, z - std::cos(dir) * d, 1, 1, 1, 1, 3.0f, 108);
            } else if (code == 105) {
                if (clk.puff2) lights.add(x, y, z, 1, 1, 1, 1, 6.0f, 108);
            } else if (code >= 0 && code < NUM_COLORS) {
                const float *c = col_rgb[code];
                lights.add(x, y, z, c[0], c[1], c[2], intensity, 1.0f, code == 106 || code == 107 ? 106 : 108);
            }
        }
    }
}

}  // namespace

// ---- Parked aircraft ---------------------------------------------------------------------------

// A plane slot's model stood on a large apron of the current airport (a slot per piece,
// taken by the piece's index): a picture of its own, posed at the apron's middle with its gear
// down and flaps up, which leaves the slot as it is.
void parked_aircraft(int a, int r, const vec_rwy_struct &rw, const vec_rwy_geo_struct &g, int &candidates)
{
    if (!set.draw_parked_aircraft || rw.numstr[0] != 'x' || a != msc.loc_apt_wrl || candidates >= 15) return;
    if (!(rw.len > 100.0f && rw.width > 100.0f)) return;
    ++candidates;
    // Only a traffic slot in use lends its aircraft: never the user's own.
    const int p = r % 10;
    if (p < 1 || p >= set.draw_aircrafts) return;
    const float *c[4] = {g.vec_rwy_pol.front().xyz[0], g.vec_rwy_pol.front().xyz[1], g.vec_rwy_pol.back().xyz[0],
                         g.vec_rwy_pol.back().xyz[1]};
    const pln_struct &acf = pln[p];
    static flt_struct pose;  // 64 kB: kept off the stack
    static acf_shape shape;
    pose = flt[p];
    pose.x = 0.25f * (c[0][0] + c[1][0] + c[2][0] + c[3][0]);
    pose.z = 0.25f * (c[0][2] + c[1][2] + c[2][2] + c[3][2]);
    pose.y = 0.25f * (c[0][1] + c[1][1] + c[2][1] + c[3][1]) + acf.h_eqlbm;
    pose.the = acf.the_eqlbm;
    pose.psi = static_cast<float>((r * 10) % 360);
    pose.phi = 0.0f;
    pose.flap_rat = 0.0f;
    acf_controls controls = acf_controls_of(p);
    controls.flap_rat = 0.0f;
    controls.the = pose.the, controls.psi = pose.psi, controls.phi = pose.phi;
    for (int k = 0; k < 6; ++k) controls.gear_deploy[PART_GEAR0 + k] = 1.0f;
    acf_shape_of(p, &shape);
    acf_shape_settled(p, controls, &shape);
    pose.cos_the = shape.cos_the, pose.cos_phi = shape.cos_phi;

    OGL_poly_offset(0);
    aircraft_call.draw_plane_shadow(p, pose, pose.y - acf.h_eqlbm);
    glPushMatrix();
    glTranslatef(pose.x, pose.y, pose.z);
    glRotatef(-pose.psi, 0, 1, 0);
    glRotatef(-pose.the, -1, 0, 0);
    aircraft_call.plot_plane_as(p, 1, pose, shape);
    glPopMatrix();
    OGL_poly_offset(2);
    ++apt_draw_counts.parked;
}

// ---- draw_airports ---------------------------------------------------------------------------

bool runway_past_fog(const vec_rwy_geo_struct &g, const float modelview[16], float fog_far, float margin)
{
    if (g.vec_rwy_pol.empty() || !(fog_far > 0.0f)) return false;
    // The fog takes the distance along the view (or the radial one, never shorter); both are
    // linear over the rows' quads, so their corners bound them, and `margin` moves it at most as much.
    float nearest = 1.0e30f;
    for (const vec_rwy_pol_struct &row : g.vec_rwy_pol)
        for (const float *p : {row.xyz[0], row.xyz[1]}) {
            const float z = modelview[2] * p[0] + modelview[6] * p[1] + modelview[10] * p[2] + modelview[14];
            nearest = fltmin2(nearest, -z);
        }
    return nearest - margin >= fog_far;
}

void draw_airports()
{
    apt_draw_counts = airport_draw_counts{};
    const float eye_lift = (ren.view_xyz[1] - env.local_y_vp) * 0.01f;
    // The frame's lists are kept between frames and emptied here: a steady frame allocates nothing.
    static std::vector<int> shown, apts;
    static std::vector<board> boards;
    static std::vector<float> tower_lines, tower_rgb;
    static std::vector<lamp> lamps;
    shown.clear(), apts.clear(), boards.clear(), tower_lines.clear(), tower_rgb.clear(), lamps.clear();
    for (int k = 0; k <= apt_lcl_max && k < APT_LCL_SLOTS; ++k)
        if (apt_lcl_visible[k] && valid_apt(apt_lcl_to_wrl[k])) shown.push_back(k);

    if (!ren_services.plugin_draw_hook || ren_services.plugin_draw_hook(KV_PHASE_AIRPORTS_BEFORE)) {
        set_lite_vars(1, 0);
        OGL_poly_offset(2);
        // Runways wholly past the fog's end are left out: the sweep takes airports from beyond
        // it, whose pavement would show only the fog colour. Parked aircraft are kept (they write depth).
        float modelview[16], fog_start = 0.0f, fog_end = 0.0f;
        GLint fog_mode = 0;
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
        glGetIntegerv(GL_FOG_MODE, &fog_mode);
        glGetFloatv(GL_FOG_START, &fog_start);
        glGetFloatv(GL_FOG_END, &fog_end);
        const float fog_far = fog_mode == GL_LINEAR && fog_end > fog_start ? fog_end : 0.0f;
        static std::vector<char> fogged;
        for (int k : shown) {
            const int a = apt_lcl_to_wrl[k];
            const vec_apt_struct &apt = vec_apt[a];
            const int n = static_cast<int>(apt.rwy.size());
            fogged.assign(static_cast<size_t>(n), 0);
            for (int r = 0; r < n; ++r) {
                const vec_rwy_geo_struct *g = runway_geo(apt.rwy[r]);
                fogged[static_cast<size_t>(r)] = g && runway_past_fog(*g, modelview, fog_far, PAST_FOG_MARGIN);
                apt_draw_counts.past_fog += fogged[static_cast<size_t>(r)];
            }
            for (int r = n - 1; r >= 0; --r) {
                const vec_rwy_geo_struct *g = runway_geo(apt.rwy[r]);
                if (g && apt.rwy[r].surf_tex == TEX_RWY_WATER && !fogged[static_cast<size_t>(r)]) draw_buoys(*g);
            }
            {
                const runway_run run;
                for (int r = n - 1; r >= 0; --r)
                    if (apt.rwy[r].surf_tex != TEX_RWY_WATER && apt.type != 20 && !fogged[static_cast<size_t>(r)])
                        draw_runway(a, r, 1);
            }
            int parked_candidates = 0;
            for (int r = n - 1; r >= 0; --r) {
                const vec_rwy_struct &rw = apt.rwy[r];
                const vec_rwy_geo_struct *g = runway_geo(rw);
                if (!g || rw.surf_tex == TEX_RWY_WATER) continue;
                if (!fogged[static_cast<size_t>(r)]) {
                    draw_snow(rw, *g);
                    runway_signs(a, rw, *g, boards);
                }
                parked_aircraft(a, r, rw, *g, parked_candidates);
            }
        }
        draw_boards(boards);
        apt_draw_counts.signs = static_cast<int>(boards.size());
        OGL_poly_offset(0);
        set_lite_vars(0, 0);
    }
    if (ren_services.plugin_draw_hook) ren_services.plugin_draw_hook(KV_PHASE_AIRPORTS_AFTER);

    for (int k : shown) apts.push_back(apt_lcl_to_wrl[k]);
    beacons(apts, tower_lines, tower_rgb, lamps);
    if (!tower_lines.empty()) {
        OGL_setstate(FOG_ON, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_ON);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, tower_lines.data());
        glColorPointer(3, GL_FLOAT, 0, tower_rgb.data());
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(tower_lines.size() / 3));
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    windsocks(apts);
    // The light batch last: drawn as points it holds one glBegin open until it ends.
    lights.begin();
    for (const lamp &l : lamps) lights.add(l.xyz[0], l.xyz[1], l.xyz[2], l.rgba[0], l.rgba[1], l.rgba[2], l.rgba[3], 4.0f, 106);
    apt_draw_counts.beacons = static_cast<int>(lamps.size());
    float lift[3] = {-eye_lift * ren.sin_final_psi * ren.cos_final_the, -eye_lift * ren.sin_final_the,
                     eye_lift * ren.cos_final_psi * ren.cos_final_the};
    for (int k : shown) airport_lights(k, apt_lcl_to_wrl[k], lift);
    apt_draw_counts.lights = lights.count - apt_draw_counts.beacons;
    lights.end();
}

// ---- Fences ---------------------------------------------------------------------------------

void draw_airport_fences()
{
    const int P = regn_planet();
    const int i1 = intmax2(ren.ic_plot - 5, intmax2(ren.i1_plot, 0)), i2 = intmin2(ren.ic_plot + 5, intmin2(ren.i2_plot, regn_imax[P] - 1));
    const int j1 = intmax2(ren.jc_plot - 5, intmax2(ren.j1_plot, 0)), j2 = intmin2(ren.jc_plot + 5, intmin2(ren.j2_plot, regn_jmax[P] - 1));
    OGL_setstate(FOG_ON, 1, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_ON, DEPTH_WRITE_ON);
    OGL_bind(TEX_FENCE, 0);
    glDisable(GL_CULL_FACE);
    glBegin(GL_QUADS);
    auto wet = [](int i, int j) { return regn_landuse[i][j] == 14 || regn_landuse[i][j] == 15; };
    auto apt_cell = [&](int i, int j) {
        return i >= 0 && j >= 0 && i < regn_imax[P] && j < regn_jmax[P] && regn_is_apt[i][j];
    };
    for (int i = i1; i <= i2; ++i)
        for (int j = j1; j <= j2; ++j) {
            if (!regn_inrange[i][j] || !regn_is_apt[i][j]) continue;
            if (wet(i, j) || wet(i, j + 1) || wet(i + 1, j + 1) || wet(i + 1, j)) continue;
            const int nb[4][2] = {{i, j + 1}, {i + 1, j}, {i, j - 1}, {i - 1, j}};
            const int A[4][2] = {{i, j + 1}, {i + 1, j + 1}, {i + 1, j}, {i, j}};
            const int B[4][2] = {{i + 1, j + 1}, {i + 1, j}, {i, j}, {i, j + 1}};
            for (int s = 0; s < 4; ++s) {
                if (apt_cell(nb[s][0], nb[s][1])) continue;
                const float *a = regn_xyz[A[s][0]][A[s][1]], *b = regn_xyz[B[s][0]][B[s][1]];
                const float d = std::sqrt(sqr(a[0] - ren.view_xyz[0]) + sqr(a[2] - ren.view_xyz[2]));
                OGL_setcolorINDEX(0, fltlim(1.0f - 0.0004f * d, 0.0f, 1.0f));
                glTexCoord2f(0, 0), glVertex3fv(a);
                glTexCoord2f(0, 1), glVertex3f(a[0], a[1] + 4.0f, a[2]);
                glTexCoord2f(180, 1), glVertex3f(b[0], b[1] + 4.0f, b[2]);
                glTexCoord2f(180, 0), glVertex3fv(b);
            }
        }
    glEnd();
    glEnable(GL_CULL_FACE);
}
