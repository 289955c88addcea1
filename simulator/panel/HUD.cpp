// The head-up display: the flat symbology over the forward view (tapes, pitch ladder, flight
// path markers, course bars) and the conformal layer drawn in the world (terrain grid, runway
// outlines, approach goalposts), both also drawn small inside the synthetic-vision instrument.
// view_area_ahead picks the mesh cells and local metres ahead of a viewer for both.
//
// Sections: area ahead · projection and palette · flat layer · world layer
#include <cmath>
#include <cstdio>
#include <vector>

#include "HL_FONT_TABLE.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "PANEL_PRIVATE.H"
#include "SCENERY.H"

namespace {

const float deg = 0.017453293f;

bool hud_bad_input_logged;

// One line a run for a frame skipped on a reading that is no number.
void skip_frame(const char *layer)
{
    if (!hud_bad_input_logged && xer) {
        std::fprintf(xer, "Head-up display: the %s layer skipped a frame whose flight reading is not a number.\n",
                     layer);
        std::fflush(xer);
    }
    hud_bad_input_logged = true;
}

bool all_finite(std::initializer_list<float> v)
{
    for (float f : v)
        if (!std::isfinite(f)) return false;
    return true;
}

}  // namespace

void hud_reset() { hud_bad_input_logged = false; }

// ---- Area ahead -----------------------------------------------------------------------------

void view_area_ahead(int ic, int jc, int x, int z, int *i_lo, int *j_lo, int *i_hi, int *j_hi, float *x_lo,
                     float *z_lo, float *x_hi, float *z_hi, float heading, float range)
{
    const int planet = regn_planet();
    const int nx = regn_imax[planet], nz = regn_jmax[planet];
    // A collapsed region extent would divide by zero: one metre stands for it.
    const float ex = std::fmax(ren.hix - ren.lox, 1.0f), ez = std::fmax(ren.hiz - ren.loz, 1.0f);
    const float r = std::isfinite(range) ? std::fmax(range, 0.0f) : 0.0f;
    const int dx = int(float(nx) * r / ex + 2.0f), dz = int(float(nz) * r / ez + 2.0f);
    float h = std::isfinite(heading) ? std::fmod(heading, 360.0f) : 0.0f;
    if (h < 0.0f) h += 360.0f;
    const int quad = (h < 45.0f || h >= 315.0f) ? 0 : (h < 135.0f ? 1 : (h < 225.0f ? 2 : 3));
    int il = ic - dx, ih = ic + dx, jl = jc - dz, jh = jc + dz;
    if (quad == 1) il = ic - 2;
    if (quad == 3) ih = ic + 2;
    if (quad == 0) jl = jc - 2;
    if (quad == 2) jh = jc + 2;
    float xl = float(x) - r, xh = float(x) + r, zl = float(z) - r, zh = float(z) + r;
    if (quad == 1) xl = float(x);
    if (quad == 3) xh = float(x);
    if (quad == 2) zl = float(z);
    if (quad == 0) zh = float(z);
    // Kept on the mesh and the region, so a viewer near an edge reads only what is loaded.
    auto clampi = [](int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); };
    *i_lo = clampi(il, 0, nx), *i_hi = clampi(ih, 0, nx);
    *j_lo = clampi(jl, 0, nz), *j_hi = clampi(jh, 0, nz);
    *x_lo = clampf(xl, ren.lox, ren.hix), *x_hi = clampf(xh, ren.lox, ren.hix);
    *z_lo = clampf(zl, ren.loz, ren.hiz), *z_hi = clampf(zh, ren.loz, ren.hiz);
}

// ---- Projection and palette -----------------------------------------------------------------

float hud_project(float angle, int instrument)
{
    const float a = clampf(angle, -89.0f, 89.0f);
    float p = 91.0f, zoom = 1.0f;
    if (!instrument) {
        p = wnd.xoff + 512.0f;
        zoom = ren.FOV > 0.0f && std::isfinite(ren.zoom_act) ? ren.zoom_act * 90.0f / ren.FOV : 1.0f;
    }
    return std::tan(a * deg) * p * zoom;
}

namespace {

bool hud_bright() { return set.HUD_brightness > 0.5f; }
int symbology_colour(int instrument) { return instrument ? 49 : (hud_bright() ? 50 : 64); }
int outline_colour(int instrument) { return instrument ? 49 : (hud_bright() ? 50 : 57); }
int goalpost_colour(int instrument) { return instrument ? 56 : (hud_bright() ? 50 : 57); }

// ---- Flat layer -----------------------------------------------------------------------------

// The flat layer in the frame it is given: the scene's window units, or the instrument's own.
void hud_2d_body(float x1, float y1, float x2, float y2, int inst)
{
    const flt_struct &f = flt[0];
    const int col = symbology_colour(inst);
    const float cx = 0.5f * (x1 + x2), cy = 0.5f * (y1 + y2);
    const float w = inst ? 15.0f : 30.0f;
    const char font = 'm';
    auto proj = [inst](float a) { return hud_project(a, inst); };
    auto atan2d = [](float y, float x) { return std::atan2(y, x) / deg; };
    auto in_x = [x1, x2](float v) { return clampf(v, x1 + 2, x2 - 2); };
    auto in_y = [y1, y2](float v) { return clampf(v, y1 + 2, y2 - 2); };
    const float vx = f.vx_acf_axis, vy = f.vy_acf_axis, vz = f.vz_acf_axis;
    const float xf = in_x(cx - proj(atan2d(-vx, std::fmax(-vz, 0.0f))));
    const float yf = in_y(cy - proj(atan2d(-vy, std::fmax(-vz, 0.0f))));
    const float xr = in_x(cx - proj(atan2d(vx, std::fmax(vz, 0.0f))));
    const float yr = in_y(cy - proj(atan2d(vy, std::fmax(vz, 0.0f))));

    const float tape_half = 0.5f * (y2 - y1) - 16.0f;
    panel_draw_readout(col, -1, x1 + 1, x1 + 23, cy, tape_half, -999, f.V_ind_kts, 5, 10, 2, 1, inst ? 1 : 0, font);
    if (!inst)
        panel_draw_readout(col, -1, y2 - 9, y2 - 13, cx, 0.5f * (x2 - x1) - 27.0f, -999, f.psi_mag, 5, 10, 5, 0, 0,
                           font);
    const float hundreds_ft = f.h_ind * con.mtrstoft * 0.01f;
    panel_draw_readout(col, -1, x2 - 19, x2 - 24, cy, tape_half, -999, hundreds_ft, 1, 5, 10, 1, inst ? 2 : 0, font);

    panel_gfx.number(col, x1 + 33, cy - 3, f.V_ind_kts, 3, 0, 0, font);
    if (!inst) panel_gfx.number(col, cx - 9, y2 - 29, f.psi_mag, 3, 0, 0, font);
    panel_gfx.number(col, x2 - 57, cy - 3, hundreds_ft, 4, 0, 0, font);

    panel_gfx.scissors(x1 + 27, y1 + 1 + (inst ? 16.0f : 0.0f), (x2 - x1) - 54, (y2 - y1) - 18 - (inst ? 32.0f : 0.0f));
    panel_gfx.string(col, x1 + 27, cy - 3, "<", 9999, font);
    panel_gfx.string(col, x2 - 33, cy - 3, ">", 9999, font);
    if (!inst) panel_gfx.string(col, cx - 3, y2 - 24, "^", 9999, font);
    panel_gfx.string(col, cx - 3, cy - 3, "+", 9999, font);
    if (!inst) {
        panel_gfx.string(col, xf - 3, yf - 2, "o", 9999, font);
        panel_gfx.string(col, xr - 3, yr - 2, "x", 9999, font);

        // The ladder turns with the roll about the centre; its points are turned here.
        const float c = std::cos(f.phi * deg), s = std::sin(f.phi * deg);
        auto rx = [&](float x, float y) { return cx + x * c - y * s; };
        auto ry = [&](float x, float y) { return cy + x * s + y * c; };
        auto seg = [&](float xa, float xb, float y) {
            panel_gfx.line(col, 1.0f, rx(xa, y), ry(xa, y), rx(xb, y), ry(xb, y));
        };
        auto rung_lines = [&](int p, float y) {
            if (p >= 0) {
                const float len = p == 0 ? 4 * w : (p % 10 != 0 ? 0.5f * w : w);
                seg(-len, len, y);
            } else {
                for (int k = 0; k <= 5; ++k) {
                    const float m = -w + 0.4f * w * float(k);
                    seg(m - 0.1f * w, m + 0.1f * w, y);
                }
            }
        };
        auto rung_numbers = [&](int p, float y) {
            if (p == 0) return;
            const float v = float(p < 0 ? -p : p);
            panel_gfx.number(col, rx(-w - 15, y - 3), ry(-w - 15, y - 3), v, 2, 0, 0, font);
            panel_gfx.number(col, rx(w + 3, y - 3), ry(w + 3, y - 3), v, 2, 0, 0, font);
        };
        // Where the rungs stand farther apart than two rows of text no number reaches another
        // rung, so all the lines go first and then all the numbers: two runs of the 2-D batch
        // where lines and numbers by turns made two draws a rung. (The rungs are closest at
        // the horizon.)
        const bool numbers_after = proj(5.0f) - proj(0.0f) > 2.0f * font_table::CELL_H;
        for (int p = -90; p <= 90; p += 5) {
            const float y = proj(float(p) - f.the);
            rung_lines(p, y);
            if (!numbers_after) rung_numbers(p, y);
        }
        if (numbers_after)
            for (int p = -90; p <= 90; p += 5) rung_numbers(p, proj(float(p) - f.the));
        if (nav.type[0] > 0 && pln[0].HUD_type != 2) {
            const float hx = cx + finite_or(nav.hdefdot[0], 0.0f) * 0.4f * w;
            const float vy_bar = cy - finite_or(nav.vdefdot[0], 0.0f) * 0.4f * w;
            panel_gfx.line(col, 1.0f, hx, cy - 2 * w, hx, cy + 2 * w);
            panel_gfx.line(col, 1.0f, cx - 2 * w, vy_bar, cx + 2 * w, vy_bar);
        }
    }
    panel_gfx.scissors_end();
}

}  // namespace

void draw_hud_2d(float x1, float y1, float x2, float y2, int instrument)
{
    if (!bus_has_power()) return;
    const flt_struct &f = flt[0];
    if (!all_finite({x1, y1, x2, y2, f.vx_acf_axis, f.vy_acf_axis, f.vz_acf_axis, f.the, f.phi, f.V_ind_kts,
                     f.h_ind, f.psi_mag})) {
        skip_frame("flat");
        return;
    }
    OGL_batch_scope batch;
    if (instrument) {
        hud_2d_body(x1, y1, x2, y2, 1);
        return;
    }
    // The scene gives window units: the panel's slot origin is set aside for the call.
    const float ox = wnd.win_x, oy = wnd.win_y;
    wnd.win_x = wnd.win_y = 0.0f;
    hud_2d_body(x1, y1, x2, y2, 0);
    wnd.win_x = ox, wnd.win_y = oy;
}

// ---- World layer ----------------------------------------------------------------------------

namespace {

// Segments gathered per colour and opacity, sent as one batch each. The points go into a
// buffer kept from frame to frame, so a steady frame allocates nothing.
struct line_batch {
    int colour;
    float alpha;
    std::vector<float> &xyz;
    line_batch(int c, float a, std::vector<float> &kept) : colour(c), alpha(a), xyz(kept) { xyz.clear(); }
    void add(const float *a, const float *b)
    {
        xyz.insert(xyz.end(), a, a + 3);
        xyz.insert(xyz.end(), b, b + 3);
    }
    void send()
    {
        if (!xyz.empty() && panel_gfx.lines_3d) panel_gfx.lines_3d(colour, alpha, xyz.data(), int(xyz.size() / 6));
        xyz.clear();
    }
};
std::vector<float> kept_near, kept_far, kept_outline, kept_posts;
// Each goalpost is its own batch of three segments with its own opacity: its start in
// kept_posts (in floats) and its alpha.
struct post_ref {
    size_t at;
    float alpha;
};
std::vector<post_ref> kept_post_refs;

}  // namespace

void draw_hud_3d(int instrument)
{
    if (!bus_has_power()) return;
    const flt_struct &f = flt[0];
    if (!all_finite({f.x, f.z, f.psi, ren.view_xyz[0], ren.view_xyz[2]}) || !(con.nmtomtrs > 0.0f)) {
        skip_frame("world");
        return;
    }
    const float nm = con.nmtomtrs;
    int i_lo, j_lo, i_hi, j_hi;
    float x_lo, z_lo, x_hi, z_hi;
    view_area_ahead(ren.ic_plot, ren.jc_plot, int(f.x), int(f.z), &i_lo, &j_lo, &i_hi, &j_hi, &x_lo, &z_lo, &x_hi,
                    &z_hi, f.psi, 10.0f * nm);

    if (!instrument) {
        const bool bright = hud_bright();
        line_batch near(bright ? 64 : 71, 0.5f, kept_near), far(bright ? 71 : 77, 0.5f, kept_far);
        for (int i = i_lo; i < i_hi; ++i)
            for (int j = j_lo; j < j_hi; ++j) {
                line_batch &b = (std::abs(i - ren.ic_plot) < 20 && std::abs(j - ren.jc_plot) < 20) ? near : far;
                b.add(regn_xyz[i][j], regn_xyz[i][j + 1]);
                b.add(regn_xyz[i][j], regn_xyz[i + 1][j]);
            }
        near.send();
        far.send();
    }

    line_batch outline(outline_colour(instrument), 1.0f, kept_outline);
    std::vector<float> &posts = kept_posts;
    std::vector<post_ref> &refs = kept_post_refs;
    posts.clear(), refs.clear();
    const auto runway_marks = [&](int a, int k) {
        const vec_rwy_struct &r = vec_apt[a].rwy[size_t(k)];
        const vec_rwy_geo_struct *g = runway_geo(r);
        const vec_rwy_pol_struct &q0 = g->vec_rwy_pol.front(), &q1 = g->vec_rwy_pol.back();
        outline.add(q1.xyz[0], q1.xyz[1]);
        outline.add(q1.xyz[1], q0.xyz[1]);
        outline.add(q0.xyz[1], q0.xyz[0]);
        outline.add(q0.xyz[0], q1.xyz[0]);
        for (int end = 0; end < 2; ++end) {
            const vec_rwy_pol_struct &q = end == 0 ? q0 : q1;
            const float h = (r.psi_true + (end == 0 ? 0.0f : 180.0f)) * deg;
            const float t[3] = {0.5f * (q.xyz[0][0] + q.xyz[1][0]), 0.5f * (q.xyz[0][1] + q.xyz[1][1]),
                                0.5f * (q.xyz[0][2] + q.xyz[1][2])};
            if (std::hypot(t[0] - ren.view_xyz[0], t[2] - ren.view_xyz[2]) >= 6.0f * nm) continue;
            const float sh = std::sin(h), ch = std::cos(h);
            for (int n = 0; n < 15; ++n) {
                const float d_nm = 0.1f + 0.2f * float(n), d = d_nm * nm;
                const float c[3] = {t[0] - d * sh, t[1] + 0.05f * d, t[2] + d * ch};
                const float s = std::fmax(0.01f * d, 10.0f);
                const float l_top[3] = {c[0] - 2 * s * ch, c[1] + s, c[2] - 2 * s * sh};
                const float l_bot[3] = {l_top[0], c[1] - s, l_top[2]};
                const float r_top[3] = {c[0] + 2 * s * ch, c[1] + s, c[2] + 2 * s * sh};
                const float r_bot[3] = {r_top[0], c[1] - s, r_top[2]};
                refs.push_back({posts.size(), clampf(0.5f - d_nm / 6.0f, 0.0f, 0.5f)});
                for (const float *p : {l_top, l_bot, r_top, r_bot, l_bot, r_bot}) posts.insert(posts.end(), p, p + 3);
            }
        }
    };
    if (hud_runways_walked) {
        for (const panel_runway_ends &e : *hud_runways_walked)
            if (panel_runway_ends_near(e, x_lo, z_lo, x_hi, z_hi)) runway_marks(e.apt, e.rwy);
    } else {
        panel_local_runways([&](int a, int k) {
            if (panel_runway_near(a, k, x_lo, z_lo, x_hi, z_hi)) runway_marks(a, k);
        });
    }
    outline.send();
    // The posts, each of its own opacity, go out as one draw.
    OGL_batch_scope batch;
    if (panel_gfx.lines_3d)
        for (const post_ref &r : refs) panel_gfx.lines_3d(goalpost_colour(instrument), r.alpha, posts.data() + r.at, 3);
}

