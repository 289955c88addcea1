/*
 * Loads an aircraft's pictures, paints the templates that show where its parts lie on them, and
 * builds its shadow texture from the plan view. File names come from the aircraft's path through
 * base_name, and geometry comes from pln. Template painting and shadow building both use
 * scratch_array as their image, the first with three bytes a pixel and the second with four, so
 * neither may run while the other's picture is still needed.
 */
#include "HL_ACF_TEX.H"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "HL_BITMAP.H"
#include "HL_DRPLANE.H"
#include "HL_PARTS.H"
#include "HL_REPORT.H"
#include "IN_LINE.H"
#include "IO_UTILS.H"
#include "IO_WPN.H"
#include "HL_GRAPH.H"
#include "HL_SCRATCH.H"

namespace {

// The aircraft's path without its ".acf".
std::string base_name(int p)
{
    std::string base = pln[p].path;
    base.resize(base.size() >= 4 ? base.size() - 4 : 0);
    return base;
}

// Returns nonzero when the picture was loaded; the size is dropped.
int load(int slot, int filter, const std::string &path)
{
    int w = 0, h = 0;
    return OGL_texbmp(LOAD_TEXTURE, slot, filter, path.c_str(), &w, &h);
}

// The aircraft's own image for a panel slot, else the stock one.
void load_panel(int slot, int filter, const std::string &base, std::initializer_list<const char *> own, const char *stock)
{
    for (const char *suffix : own)
        if (load(slot, filter, base + suffix)) return;
    // A broken installation: the slot keeps the loader's checkerboard and the panel draws on.
    if (!load(slot, filter, stock) && xer) {
        std::fprintf(xer, "Can't open the panel picture %s: its instruments draw without it.\n", stock);
        std::fflush(xer);
    }
}


// A pixel index (truncated toward zero) of a coordinate that may lie far outside any image or
// be no number at all, as drawing data from a damaged file can.
int pixel_of(float v)
{
    // Written as a negated test so that a value that is not a number also ends here; casting it,
    // or a float too large for int, would be undefined.
    if (!(v > -1.0e6f)) return -1000000;
    if (v > 1.0e6f) return 1000000;
    return static_cast<int>(v);
}

int carries(const pln_struct &a, int P, int e, int family)
{
    switch (family) {
    case 0: return a.ail1[P][e];
    case 1: return a.ail2[P][e];
    case 2: return a.elev[P][e];
    case 3: return a.rudd[P][e];
    default: return a.flap[P][e];
    }
}

int carries_any(const pln_struct &a, int P, int e)
{
    for (int f = 0; f < 5; ++f)
        if (carries(a, P, e, f)) return 1;
    return 0;
}

// The template image: W x Ht grey pixels, row 0 at the bottom.
struct canvas {
    int W, Ht;
    void put(int x, int y, int v) const
    {
        // Clipping here lets the painters pass coordinates that run off the image.
        if (x < 0 || x >= W || y < 0 || y >= Ht) return;
        unsigned char *px = scratch_array + (static_cast<size_t>(y) * W + x) * 3;
        px[0] = px[1] = px[2] = static_cast<unsigned char>(v);
    }
};

// Paints one wing row by row: each row finds its element, then the columns where the wing starts,
// where its control surface starts and where it ends. With outline the wing itself is filled;
// without it only the area outside is greyed, so the existing paint on the wing stays apart from
// the dark surface lines.
void template_wing(const pln_struct &a, int p, int P, const canvas &img, bool outline)
{
    const int els = acf_elements(pln[p], P);
    if (els < 1) return;
    const acf_paint_rect r = paint_rect(P);
    const float W = static_cast<float>(img.W), Ht = static_cast<float>(img.Ht), fels = static_cast<float>(els);
    // The clamp makes the first and last elements their own neighbours, so the ends of the wing do
    // not count as a change of element.
    auto element_at = [&](int y) { return intlim(pixel_of(interp(r.b0, 0, r.b1, fels, static_cast<float>(y), 1)), 0, els - 1); };
    const int x_lo = static_cast<int>(fltmin2(r.a0, r.a1)), x_hi = static_cast<int>(fltmax2(r.a0, r.a1));
    const int y_lo = static_cast<int>(fltmin2(r.b0, r.b1)), y_hi = static_cast<int>(fltmax2(r.b0, r.b1));
    for (int y = y_lo; y <= y_hi; ++y) {
        const int e = element_at(y), em = element_at(y - 1), ep = element_at(y + 1);
        // Each element owns two stations in st, i and i + 1, so element 3 uses 6 and 7. Columns
        // are interpolated between them.
        const int i = 2 * e;
        const float t0 = static_cast<float>(pixel_of(Ht * a.st[P][i][0][1]));
        const float t1 = static_cast<float>(pixel_of(Ht * a.st[P][i + 1][0][1]));
        auto column = [&](int k) {
            return pixel_of(W * interp(t0, a.st[P][i][k][0], t1, a.st[P][i + 1][k][0], static_cast<float>(y), 1));
        };
        const int xl = column(0), xh = column(5), xt = column(6);
        const int surface = carries_any(a, P, e);
        // The end of a surface: this element carries one that a neighbouring element does not.
        int surface_end = 0;
        // With aileron on elements 2 and 3 of 0 to 3, only the row of element 2 that borders
        // element 1 is an end; element 3 has no further neighbour.
        for (int f = 0; f < 5; ++f)
            if (carries(a, P, e, f) && (!carries(a, P, em, f) || !carries(a, P, ep, f))) surface_end = 1;
        for (int x = x_lo; x <= x_hi; ++x) {
            // -1 leaves the pixel alone. The tests run from weakest to strongest, so a later one
            // replaces an earlier value and the black lines come out on top.
            int v = -1;
            if (outline && x >= xl - 1 && x <= xt + 1) v = 255;
            if (!outline && (x < xl - 1 || x > xt + 1)) v = 100;
            if (outline && x >= xh + 1 && x <= xt + 1 && surface) v = 200;
            if (x == xh && surface) v = 0;
            if ((em != e || ep != e) && x >= xh && x <= xt + 1 && surface_end) v = 0;
            if (v >= 0) img.put(x, y, v);
        }
    }
}

// Paints one body as strips between neighbouring stations s and neighbouring points k of half the
// ring. With outline the strips are filled and their borders drawn in 220; without it only the
// areas above the first strip and below the last are greyed.
void template_body(const pln_struct &a, int p, int P, const canvas &img, bool outline)
{
    const int S = f_body_s_DIM(p, P, 0), R = f_body_r_DIM(P, 0), H = R / 2;
    const acf_paint_rect r = paint_rect(P);
    const float W = static_cast<float>(img.W), Ht = static_cast<float>(img.Ht);
    const int y_lo = static_cast<int>(fltmin2(r.b0, r.b1)), y_hi = static_cast<int>(fltmax2(r.b0, r.b1));
    // The fuselage and the engine bodies show both sides: the other side lies lower.
    const int times = P < PART_SMALL_BODY0 ? 2 : 1;
    for (int time = 0; time < times; ++time) {
        int d = 0;
        // Row 0 is at the bottom, so subtracting d moves the first copy down, by 252 rows for the
        // fuselage and 126 for engine bodies.
        if (times == 2 && time == 0) d = P == PART_FUSELAGE ? 252 : P >= PART_ENGINE_BODY0 ? 126 : 0;
        for (int s = 0; s + 1 < S; ++s)
            for (int k = 0; k + 1 < H; ++k) {
                // The first and last strips reach one point further. With R 18, H is 9 and k ends
                // at 7, whose strip runs to point 9.
                const int m = (k == 0 || k == H - 2) ? 1 : 0;
                const int x0 = pixel_of(W * a.st[P][s][0][0]), x1 = pixel_of(W * a.st[P][s + 1][0][0]);
                auto row = [&](int pt, float x) {
                    return interp(W * a.st[P][s][pt][0], Ht * a.st[P][s][pt][1], W * a.st[P][s + 1][pt][0],
                                  Ht * a.st[P][s + 1][pt][1], x, 1);
                };
                // Columns off the image write nothing.
                for (int x = intmax2(x0, -1); x <= intmin2(x1, img.W); ++x) {
                    const int ya = pixel_of(row(k, static_cast<float>(x)) - static_cast<float>(m));
                    const int yb = pixel_of(row(k + 1 + m, static_cast<float>(x)));
                    for (int y = y_lo; y <= y_hi; ++y) {
                        int v = -1;
                        if (outline && y >= yb && y <= ya) v = 255;
                        if (!outline && k == 0 && y > ya) v = 100;
                        if (!outline && k == H - 2 && y < yb) v = 100;
                        if (v >= 0 && outline && (y == ya || y == yb || x == x0 || x == x1)) v = 220;
                        if (v >= 0) img.put(x, y - d, v);
                    }
                }
            }
    }
}

}  // namespace

// Paints both template pictures of an aircraft, 1024x1024 and then 1024x256. With outline 0 the
// marks go onto the existing paint and back into the same file; otherwise a fresh outline goes to
// the name from acf_outline_file.
void acf_paint_template(int p, int outline)
{
    if (p < 0 || p >= PLANE_SLOTS) return;
    const pln_struct &a = pln[p];
    const std::string base = base_name(p);
    static const int first[] = {9, 11, 13, 15, 17, 18, 19, 28, 36, 44, 45, 46, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66};
    static const int second[] = {20, 21, 22, 23, 24, 25, 26, 27, 47, 48, 49, 50, 51, 52};
    for (int pass = 0; pass < 2; ++pass) {
        const canvas img{1024, pass == 0 ? 1024 : 256};
        const std::string file = base + (pass == 0 ? "_paint.bmp" : "_paint2.bmp");
        int w = 0, h = 0;
        const int found = OGL_texbmp(LOAD_TEXTURE, pass == 0 ? paint_slot(p) : paint2_slot(p), FILTER_RGB, file.c_str(), &w, &h);
        const std::string out = outline ? acf_outline_file(p, pass) : file;
        // Drawing over an existing picture assumes its rows are exactly 1024 pixels long, so
        // another size stops the whole job. An outline starts from an empty image and needs no
        // such test.
        if (!outline && found && (w != img.W || h != img.Ht)) {
            if (pass == 0) report_alert(0, "Aircraft-1 texture not 1024x1024!", "It must be!", "", "", ALERT_FATAL);
            else report_alert(0, "Aircraft-2 texture not 1024x 256!", "It must be!", "", "", ALERT_FATAL);
            return;
        }
        // When a paint is kept, this relies on the load having left its pixels in scratch_array.
        // The fill must therefore come after the load.
        if (outline || !found) std::memset(scratch_array, 100, static_cast<size_t>(img.W) * img.Ht * 3);
        const int *parts = pass == 0 ? first : second;
        const int count = pass == 0 ? int(sizeof first / sizeof *first) : int(sizeof second / sizeof *second);
        for (int i = 0; i < count; ++i) {
            const int P = parts[i];
            if (!have_this_part(p, P, 6)) continue;
            if (P < ACF_FOIL_PARTS) template_wing(a, p, P, img, outline != 0);
            else template_body(a, p, P, img, outline != 0);
        }
        OGL_make_bmp(out.c_str(), img.W, img.Ht);
    }
}

// An existing paint is not overwritten: "plane_paint.bmp" turns into "plane_paint.bmpnew". The
// answer depends on what is on disk, so ask before writing; once the outline has created the plain
// file, the next call gives the other name.
std::string acf_outline_file(int p, int pass)
{
    if (p < 0 || p >= PLANE_SLOTS) return std::string();
    const std::string file = base_name(p) + (pass == 0 ? "_paint.bmp" : "_paint2.bmp");
    return IO_can_read(file.c_str()) ? file + "new" : file;
}

void acf_load_textures(int p)
{
    if (p < 0 || p >= PLANE_SLOTS) return;
    pln_struct &a = pln[p];
    const std::string base = base_name(p);
    // Paints load whether or not their files exist: a missing one leaves the checkerboard.
    load(paint_slot(p), FILTER_RGB, base + "_paint.bmp");
    // The lit picture sits in the slot after its paint, and only the first paint's result sets
    // has_litemap_tex.
    a.has_litemap_tex = load(paint_slot(p) + 1, FILTER_GREY_ALPHA, base + "_paint_LIT.bmp");
    load(paint2_slot(p), FILTER_RGB, base + "_paint2.bmp");
    load(paint2_slot(p) + 1, FILTER_GREY_ALPHA, base + "_paint2_LIT.bmp");
    // The panel slots are shared, and only aircraft 0 fills them.
    if (p == 0) {
        load_panel(TEX_FONT_NEAREST, FILTER_MAGENTA, base, {"_test_nearest.bmp"}, "panel_test_nearest.bmp");
        load_panel(TEX_FONT_NEAREST_LIT, FILTER_MAGENTA, base, {"_test_nearest_LIT.bmp", "_test_nearest.bmp"}, "panel_test_nearest.bmp");
        load_panel(TEX_FONT_LINEAR, FILTER_MAGENTA, base, {"_test_linear.bmp"}, "panel_test_linear.bmp");
        load_panel(TEX_FONT_LINEAR_LIT, FILTER_MAGENTA, base, {"_test_linear_LIT.bmp", "_test_linear.bmp"}, "panel_test_linear.bmp");
        load_panel(TEX_PANEL_BLEND.lo, FILTER_GREY_ALPHA, base, {"_blend_linear.bmp"}, "panel_blend_linear.bmp");
        load_panel(TEX_COMPASS_ROSE, FILTER_MAGENTA, base, {"_compass_rose.bmp"}, "panel_compass_rose.bmp");
        load_panel(TEX_HSI_ROSE, FILTER_MAGENTA, base, {"_HSI_rose.bmp"}, "panel_HSI_rose.bmp");
        load_panel(TEX_PANEL_CUSTOM.lo, FILTER_MAGENTA, base, {"_custom.bmp"}, "panel_custom.bmp");
    }
    for (int i = 0; i < ACF_WEAPON_SLOTS; ++i) {
        if (!have_this_wepn(p, i)) continue;
        char path[500];
        get_wpn_path(p, a.wpn_name[i], path);
        inf[inf_use].close();  // the probe leaves the weapon file open
        std::string bmp = path;
        // Swaps the four-character extension for ".bmp"; a path too short to have a name before it
        // is kept whole.
        if (bmp.size() >= 5) bmp.resize(bmp.size() - 4);
        load(weapon_slot_tex(p, i), FILTER_RGB, bmp + ".bmp");
    }
}

// Halving keeps the size a power of two: tex_res 3 with a limit of 100 goes 256, 128, 64. A limit
// of 0 or less means none is known, and a tex_res outside 0 to 3 starts at 512.
int acf_shadow_size(int tex_res, int max_texture_size)
{
    int n = 512;
    if (tex_res == 3) n = 256;
    if (tex_res == 2) n = 128;
    if (tex_res == 1) n = 64;
    if (tex_res == 0) n = 32;
    while (max_texture_size > 0 && n > max_texture_size) n /= 2;
    return n;
}

// Draws the plan view into the alpha of a white image: wings as column fills, bodies as quads,
// then a blur and the upload. Sizes come from pln, so the aircraft must be loaded first.
void acf_build_shadow(int p)
{
    if (p < 0 || p >= PLANE_SLOTS) return;
    const pln_struct &a = pln[p];
    GLint max_size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
    const int N = acf_shadow_size(wnd.tex_res, max_size);
    const float fN = static_cast<float>(N);
    unsigned char *img = scratch_array;
    for (int i = 0; i < N * N; ++i) img[4 * i] = img[4 * i + 1] = img[4 * i + 2] = 255, img[4 * i + 3] = 0;
    auto solid = [&](int col, int row) {
        if (col >= 0 && col < N && row >= 0 && row < N) img[(static_cast<size_t>(row) * N + col) * 4 + 3] = 255;
    };

    // A little margin round the plan view; the aircraft's own sizes stay as they are.
    const float size_x = a.size_x * (fN + 4.0f) / fN, size_z = a.size_z * (fN + 4.0f) / fN;
    const float margin = fltmax2(size_x, size_z) / fN;
    // The aircraft's middle maps to N / 2. At N 512 its edge at size_x lands near column 510,
    // which leaves about two texels free. Rows run the other way: smaller z gives a higher row.
    auto colf = [&](float x) { return (x / size_x * 0.5f + 0.5f) * fN; };
    auto rowf = [&](float z) { return (0.5f - z / size_z * 0.5f) * fN; };

    for (int P = PART_WING0; P < ACF_FOIL_PARTS; ++P) {
        if (!have_this_part(p, P, 6)) continue;
        const float fe = static_cast<float>(acf_elements(pln[p], P));
        const float X0 = get_el_base_loc(p, P, 0, 'X'), Xe = get_el_base_loc(p, P, fe, 'X');
        const float Z0 = get_el_base_loc(p, P, 0, 'Z'), Ze = get_el_base_loc(p, P, fe, 'Z');
        const float cr = static_cast<float>(pixel_of(colf(X0))), ct = static_cast<float>(pixel_of(colf(Xe)));
        // The base location is taken as the quarter-chord point, so the leading edge lies 0.25
        // chord towards smaller z and the trailing edge 0.75 chord the other way.
        const float le_r = static_cast<float>(pixel_of(rowf(Z0 - 0.25f * a.Croot[P])));
        const float le_t = static_cast<float>(pixel_of(rowf(Ze - 0.25f * a.Ctip[P])));
        const float te_r = static_cast<float>(pixel_of(rowf(Z0 + 0.75f * a.Croot[P])));
        const float te_t = static_cast<float>(pixel_of(rowf(Ze + 0.75f * a.Ctip[P])));
        // Texels off the texture get nothing.
        const int c_end = intmin2(pixel_of(fltmax2(cr, ct)), N);
        // The end column is left out, so a surface whose root and tip share a column, such as an
        // upright fin, fills nothing.
        for (int col = intmax2(pixel_of(fltmin2(cr, ct)), 0); col < c_end; ++col) {
            const float c = static_cast<float>(col);
            // The trailing edge has the larger z and so the lower row, which makes it the start of
            // the fill.
            const int r0 = intmax2(pixel_of(interp(cr, te_r, ct, te_t, c, 0)), 0);
            const int r1 = intmin2(pixel_of(interp(cr, le_r, ct, le_t, c, 0)), N);
            for (int row = r0; row < r1; ++row) solid(col, row);
        }
    }

    for (int P = PART_FUSELAGE; P < PART_GEAR0; ++P) {
        if (!have_this_part(p, P, 6)) continue;
        const int S = f_body_s_DIM(p, P, 0), R = f_body_r_DIM(P, 0);
        for (int s = 0; s + 1 < S; ++s)
            for (int k = 0; k < R; ++k) {
                float col[4], row[4];
                body_plan_quad(p, P, s, k, col, row);
                for (int i = 0; i < 4; ++i) col[i] = colf(col[i]), row[i] = rowf(row[i]);
                // Edges c1 -> c4 -> c3 -> c2 -> c1 (corner indices 0, 3, 2, 1).
                const int from[4] = {0, 3, 2, 1}, to[4] = {3, 2, 1, 0};
                bool degenerate[4];
                int edges = 0;
                for (int i = 0; i < 4; ++i) {
                    // Corners that coincide, as where a body closes to a point, give an edge
                    // without direction. It is skipped in the inside test, and a quad with fewer
                    // than three real edges has no area to fill.
                    degenerate[i] = fastfabs(col[to[i]] - col[from[i]]) < 0.0001f && fastfabs(row[to[i]] - row[from[i]]) < 0.0001f;
                    if (!degenerate[i]) ++edges;
                }
                if (edges < 3) continue;
                // Clamping the box to the texture bounds the loops even when pixel_of returns its
                // limit of a million.
                const int c_lo = intmax2(pixel_of(fltmin4(col[0], col[1], col[2], col[3])), 0);
                const int c_hi = intmin2(pixel_of(fltmax4(col[0], col[1], col[2], col[3])), N - 1);
                const int r_lo = intmax2(pixel_of(fltmin4(row[0], row[1], row[2], row[3])), 0);
                const int r_hi = intmin2(pixel_of(fltmax4(row[0], row[1], row[2], row[3])), N - 1);
                for (int cc = c_lo; cc <= c_hi; ++cc)
                    for (int rr = r_lo; rr <= r_hi; ++rr) {
                        bool inside = true;
                        for (int i = 0; i < 4 && inside; ++i)
                            inside = degenerate[i] || inside_cw_reg(col[from[i]], row[from[i]], col[to[i]], row[to[i]],
                                                                   static_cast<float>(cc), static_cast<float>(rr), margin);
                        if (inside) solid(cc, rr);
                    }
            }
    }

    // Soft edges.
    for (int col = 1; col + 1 < N; ++col)
        for (int row = 1; row + 1 < N; ++row) {
            int sum = 0;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) sum += img[(static_cast<size_t>(row + dr) * N + col + dc) * 4 + 3];
            // The mean of nine alphas: three solid texels give 765 / 9 = 85. It works in place, so
            // sums include neighbours already averaged and the loop order affects the result. The
            // outermost texels are left out because they lack a full set of neighbours.
            img[(static_cast<size_t>(row) * N + col) * 4 + 3] = static_cast<unsigned char>(sum / 9);
        }

    OGL_load_tex("shadow", shadow_slot(p), 0, GL_RGBA, N, N, img);
    // These calls act on the bound texture, so they rely on the load leaving the shadow bound.
    // Linear minifying is needed because OpenGL's default filter expects mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}
