// The body windows 412 (fuselage), 413 (other bodies), 414 (nacelles), 415 (the gear body
// the other gear bodies copy) and the weapon editor's body page: a table of cross-sections,
// each a ring of points, edited in one of three modes (set.edit_type): 0 one small view per
// section with number fields, 1 three long views, 2 two end views.
//
// The ring: points 0 .. n/2 - 1 are the right half from top to bottom, point n - 1 - j is the
// mirror of point j, and the top and bottom points lie on the centre line.
#include <cmath>

#include "ACF_BUILD.H"
#include "HL_BITMAP.H"
#include "HL_BTN.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_OPENSAVE.H"
#include "HL_PARTS.H"
#include "HL_TEX_SLOTS.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "IO_WPN.H"
#include "PLN_EDIT.H"
#include "PLN_WINDOWS.H"
#include "IO_PRF.H"

namespace {

// The reference pictures of the long views: from above and from the side.
enum { TOP_PICTURE = 1000, SIDE_PICTURE = 1001, MAX_SECTIONS = 20 };
static_assert(in_slot_range(TOP_PICTURE, TEX_INSTRUMENTS) && in_slot_range(SIDE_PICTURE, TEX_INSTRUMENTS),
              "the reference pictures and their recorded sizes belong to the editor's picture slots");

// The point chosen in each section's view (mode 0), and the view, section and point chosen
// in the long and end views (modes 1 and 2).
int r_use[MAX_SECTIONS];
int v_sel, s_sel, r_sel;

// The smallest extent and radius the views scale by: an all-zero body is a point, not an
// infinite scale.
constexpr float SMALLEST = 0.01f;

struct body_shape {
    int part;
    int sections, points;
    bool weapon;
    float (&X)[20][18];
    float (&Y)[20][18];
    float (&Z)[20][18];
    float &r;
};

body_shape shape_of(int win)
{
    int part = 44, sections = 12, points = 18;
    if (win == PLN_WIN_MISC_BODIES) part = 45 + intlim(set.miscW_tab, 0, 7);
    if (win == PLN_WIN_NACELLES) part = 53 + intlim(set.naceW_tab, 0, 7);
    if (win == PLN_WIN_GEAR_FAIRINGS) part = 61, sections = 8, points = 10;
    if (win == PLN_WIN_WEAPON_EDITOR) part = WPN_EDIT_SLOT;
    pln_struct &a = pln[0];
    const bool weapon = win == PLN_WIN_WEAPON_EDITOR;
    return {part, sections, points, weapon, a.body_X[part], a.body_Y[part], a.body_Z[part], a.body_r[part]};
}

float finite_or_0(float v) { return std::isfinite(v) ? v : 0.0f; }

// A point's coordinate: a signed number, stored only when typed. Its name stands apart (the
// columns leave no room for it before the field, see section_column); the help stays.
bool coordinate(float x, float y, float &stored, char axis)
{
    char part[500], label[500];
    const float most = BTN_flt_max(5, 2);
    const char *named = xyz_name(label_part(lng.text[535], part, 0, 1), axis, label);
    return pln_number(x, y, stored, 5, 2, -most, most, named) != 0;
}

// Selections never point outside the body shown: a switch from an 18-point body to the
// 10-point gear body keeps every index inside its ring, r_use in the right half.
void limit_selections(const body_shape &b)
{
    for (int &r : r_use) r = intlim(r, 0, b.points / 2 - 1);
    s_sel = intlim(s_sel, 0, b.sections - 1);
    r_sel = intlim(r_sel, 0, b.points - 1);
    v_sel = intlim(v_sel, 1, 3);
}

void pick_picture(int texture, int &flag)
{
    char name[500] = "", path[500] = "";
    if (!VEZEZU_opensave(WIN_FILE_OPEN, 16, name, path)) return;
    int w = 0, h = 0;
    // One that does not read leaves the picture shown before (the loader told why).
    if (OGL_texbmp_chosen(LOAD_TEXTURE, texture, FILTER_MAGENTA, path, &w, &h)) flag = 1;
}

// ---- Mode 0: one view per section ---------------------------------------------------------

// The eight buttons that copy another body: two columns of four, a button's height and a
// little more apart (at 20 apart each one covered the lower edge of the one above).
float copy_button_x(int i) { return i < 4 ? 360.0f : 480.0f; }
float copy_button_y(int i) { return 549.0f - 28.0f * (i % 4); }

// The body's own fields; true when its radius was typed.
bool body_fields(int win, const body_shape &b)
{
    pln_struct &a = pln[0];
    const int p = b.part;
    const bool radius = pln_number(127, 469, b.r, 4, 2, 0.1f, 999.9f, lng.text[124]) != 0;
    if (win == PLN_WIN_WEAPON_EDITOR) return radius;
    if (p == 44) pln_number(127, 419, a.fuse_cd, 4, 3, 0.0f, BTN_flt_max(4, 3), lng.text[125]);
    if (p == 61) return radius;
    pln_check(48, 519, a.part_eq[p], lng.text[p == 44 ? 120 : p < 53 ? 123 : 121]);
    char label[500];
    float *arm[3] = {&a.Zarm[p], &a.Xarm[p], &a.Yarm[p]};
    const char axis[3] = {'z', 'x', 'y'};
    const float most = BTN_flt_max(5, 2);
    for (int i = 0; i < 3; ++i)
        pln_number(692, 519.0f - 50.0f * i, *arm[i], 5, 2, -most, most, xyz_name(lng.text[532 + i], axis[i], label));
    if (p >= 45 && p <= 60) {
        const int first = p < 53 ? 45 : 53;
        for (int i = 0; i < 8; ++i)
            if (BTN_action(copy_button_x(i), copy_button_y(i), 0, 1, lng.text[301 + i])) {
                const pln_watch x(a.body_X[p]), y(a.body_Y[p]), z(a.body_Z[p]);
                const pln_watch r(a.body_r[p]);
                const pln_watch eq(a.part_eq[p]);
                copy_body(0, first + i, p);
                a.part_eq[p] = a.part_eq[first + i];
            }
    }
    return radius;
}

void arrow(float x, float y, float dir)
{
    OGL_line(46, 1.0f, x - 6.0f * dir, y, x + 6.0f * dir, y);
    OGL_line(46, 1.0f, x + 6.0f * dir, y, x + 1.0f * dir, y + 4.0f);
    OGL_line(46, 1.0f, x + 6.0f * dir, y, x + 1.0f * dir, y - 4.0f);
}

// The ring of an edited section: within the radius, mirrored, its top and bottom on the
// centre line. Only a section the user changed is kept so: one merely shown stays as stored.
void keep_ring(const body_shape &b, int s)
{
    const int half = b.points / 2;
    const float r = fltmax2(finite_or_0(b.r), 0.0f);
    for (int q = 0; q < half; ++q) {
        b.X[s][q] = fltlim(finite_or_0(b.X[s][q]), 0.0f, r);
        b.Y[s][q] = fltlim(finite_or_0(b.Y[s][q]), -r, r);
        const int m = b.points - 1 - q;
        b.X[s][m] = -b.X[s][q];
        b.Y[s][m] = b.Y[s][q];
        b.Z[s][m] = b.Z[s][q];
    }
    b.X[s][0] = b.X[s][half - 1] = 0.0f;
    b.X[s][b.points - 1] = b.X[s][half] = 0.0f;
}

// One section's fields and view; `reshaped` (the radius typed) keeps its ring as edited.
void section_column(const body_shape &b, int s, bool reshaped)
{
    const float x0 = 20.0f + 83.0f * s, y0 = 237.0f;
    // The view's frame is 70 x 140 from (x0, y0 - 70); the shape is drawn and edited under its
    // header, the section's centre line at the view's left edge.
    const float bottom = y0 - 70.0f, top = y0 + 70.0f - BTN_VIEW_HEADER, cy = (bottom + top) * 0.5f;
    const int half = b.points / 2;
    int &j = r_use[s];
    // The section's ring as the column's fields, drag and keeping left it.
    const pln_watch ring_x(b.X[s]), ring_y(b.Y[s]), ring_z(b.Z[s]);

    bool edited = reshaped;
    edited |= coordinate(x0 + 7, y0 - 130, b.X[s][j], 'x');
    edited |= coordinate(x0 + 7, y0 - 175, b.Y[s][j], 'y');
    // The columns stand 83 apart and a field's box is 65 wide: a name before each field ran
    // into the column before it, and the first column's was cut at the window's edge. The
    // first column names its three fields once, over the Z and X fields and under the Y field,
    // where its arrows leave room.
    if (s == 0)
        for (const float y : {y0 + 98 + 25, y0 - 130 + 25, y0 - 175 - 26}) label_side_at(x0, y, lng.text[535], 0);
    // A typed Z moves the whole section along the body.
    const float z_before = b.Z[s][0];
    if (coordinate(x0 + 7, y0 + 98, b.Z[s][0], 'z')) {
        edited = true;
        if (std::isfinite(z_before)) {
            const float dz = b.Z[s][0] - z_before;
            for (int k = 1; k < b.points; ++k) b.Z[s][k] += dz;
        }
    }

    BTN_frame2(15, x0, y0 - 70.0f, 70.0f, 140.0f, "");
    if (s > 0) arrow(x0 + 15, y0 - 82, -1.0f);
    if (s < b.sections - 1) arrow(x0 + 55, y0 - 82, 1.0f);
    // The arrows copy the section's shape (not its station) to the next section that way.
    if (inp.mouse_clicked && inp.mx >= x0 + 5 && inp.mx <= x0 + 65 && inp.my >= y0 - 92 && inp.my <= y0 - 72) {
        const int to = intlim(inp.mx < x0 + 45 ? s - 1 : s + 1, 0, b.sections - 1);
        const pln_watch to_x(b.X[to]), to_y(b.Y[to]);
        for (int k = 0; k < b.points; ++k) {
            b.X[to][k] = b.X[s][k];
            b.Y[to][k] = b.Y[s][k];
        }
    }

    const float k = (top - cy) / fltmax2(finite_or_0(b.r), SMALLEST) * set.fuse_zoom;
    const float ox = x0 + set.fuse_osx, oy = cy + set.fuse_osy;
    const bool inside = inp.mx >= x0 && inp.mx <= x0 + 70 && inp.my >= bottom && inp.my <= top;
    if (inside && inp.now_dragging && k > 0.0f && std::isfinite(k)) {
        const float mx = (inp.mx - x0 - set.fuse_osx - 2.0f) / k, my = (inp.my - cy - set.fuse_osy + 2.0f) / k;
        if (inp.mouse_clicked) {
            float nearest = 9999.0f;
            for (int q = 0; q < half; ++q) {
                const float d =
                    std::hypot(ox + finite_or_0(b.X[s][q]) * k - inp.mx, oy + finite_or_0(b.Y[s][q]) * k - inp.my);
                if (d < nearest) {
                    nearest = d;
                    j = q;
                }
            }
        }
        b.X[s][j] = mx;
        b.Y[s][j] = my;
        edited = true;
        if (b.Y[s][0] < b.Y[s][half - 1]) flt_switch(&b.Y[s][0], &b.Y[s][half - 1]);
        // The end sections close to one point on the centre line.
        if (s == 0 || s == b.sections - 1)
            for (int q = 0; q < half; ++q) {
                b.X[s][q] = 0.0f;
                b.Y[s][q] = my;
            }
    }

    if (edited) keep_ring(b, s);

    OGL_scissors(x0, bottom, 70.0f, top - bottom);
    // A stored point far outside the view (or not a number) is drawn at its edge, never overflowing.
    const auto at = [&](float o, float v) {
        return static_cast<float>(intround(o + fltlim(finite_or_0(v) * k, -1e6f, 1e6f)));
    };
    for (int q = 0; q < half; ++q) {
        const float x = at(ox, b.X[s][q]), y = at(oy, b.Y[s][q]);
        if (q + 1 < half) OGL_line(46, 1.0f, x, y, at(ox, b.X[s][q + 1]), at(oy, b.Y[s][q + 1]));
        OGL_framerect(46, q == j ? 1.0f : 0.5f, x - 2.5f, y - 2.5f, 5.0f, 5.0f);
    }
    OGL_scissors_end();
}

void section_views(int win, const body_shape &b, float top)
{
    if (BTN_action(wnd.win_dx * 0.5f, 18, 0, 1, lng.text[300])) {
        set.fuse_osx = set.fuse_osy = 0.0f;
        set.fuse_zoom = 1.0f;
    }
    float above = 0.0f, right = 0.0f, unused = 0.0f;
    const int title = win == PLN_WIN_WEAPON_EDITOR ? 466 : 414;
    BTN_subwin(0.0f, 13, -1.0f, 34.0f, -1.0f, 346.0f, lng.text[title], &unused, &above);
    BTN_subwin(top, 13, -1.0f, above, 584.0f, -1.0f, lng.text[412], &right, &unused);
    BTN_subwin(top, 13, right, above, -1.0f, -1.0f, lng.text[413], &unused, &unused);
    const bool reshaped = body_fields(win, b);
    for (int s = 0; s < b.sections; ++s) section_column(b, s, reshaped);
}

// ---- Modes 1 and 2: long views and end views ------------------------------------------------

// A long or end view: its frame lies 10 outside the rectangle it was laid out as, and what it
// draws stays under the frame's header, so its centre and half height are those of the part
// below the header.
struct view {
    float left, cy, width, half_height;
    int title;
    float frame_bottom, frame_height;
};

view view_at(float left, float cy, float width, float half_height, int title)
{
    const float bottom = cy - half_height, frame_top = cy + half_height + 10.0f;
    const float top = frame_top - BTN_VIEW_HEADER;
    return {left, (bottom + top) * 0.5f, width, (top - bottom) * 0.5f, title, bottom - 10.0f, frame_top - bottom + 10.0f};
}

struct extents {
    float zmin, zmax, rmax;
};

extents extents_of(const body_shape &b)
{
    extents e{0.0f, 0.0f, 0.0f};
    for (int s = 0; s < b.sections; ++s)
        for (int j = 0; j < b.points; ++j) {
            const float z = finite_or_0(b.Z[s][j]);
            e.zmin = fltmin2(e.zmin, z);
            e.zmax = fltmax2(e.zmax, z);
            e.rmax = fltmax2(e.rmax, fltmax2(std::fabs(finite_or_0(b.X[s][j])), std::fabs(finite_or_0(b.Y[s][j]))));
        }
    // An all-zero body still has a finite scale and room to be dragged out of its point.
    e.zmax = fltmax2(e.zmax, e.zmin + SMALLEST);
    e.rmax = fltmax2(e.rmax, SMALLEST);
    return e;
}

// Whether point j of section s is drawn in view v of mode m.
bool drawn(const body_shape &b, int m, int v, int s, int j)
{
    const int n = b.points;
    if (m == 1) {
        if (v == 1) return j < n / 4 || j > 3 * n / 4;
        if (v == 2) return j >= n / 2;
        return j >= n / 4 && j <= 3 * n / 4;
    }
    return v == 1 ? s <= b.sections / 2 : s >= b.sections / 2;
}

void project(const body_shape &b, const view &w, const extents &e, float k, int m, int v, int s, int j, float &x,
             float &y)
{
    const float X = finite_or_0(b.X[s][j]), Y = finite_or_0(b.Y[s][j]), Z = finite_or_0(b.Z[s][j]);
    if (m == 1) {
        x = w.left + set.fuse_osx + (Z - e.zmin) * k;
        y = w.cy + set.fuse_osy + (v == 1 ? X * k : v == 2 ? Y * k : -X * k);
    } else {
        x = w.left + set.fuse_osx + X * k;
        y = w.cy + set.fuse_osy + Y * k;
    }
}

void reference_picture(const view &w, int texture)
{
    const int e = texture - 500;
    const float pw = set.dx_use[e], ph = set.dy_use[e], tw = set.dx_tot[e], th = set.dy_tot[e];
    if (!(pw > 0.0f && ph > 0.0f && tw > 0.0f && th > 0.0f)) return;
    const float h = 2.0f * w.half_height, x2 = w.left + h * pw / ph, y1 = w.cy - w.half_height, y2 = y1 + h;
    const float s = pw / tw, t = ph / th;
    OGL_2dquad(texture, 49, 0.5f, w.left, y1, 0.0f, 0.0f, w.left, y2, 0.0f, t, x2, y2, s, t, x2, y1, s, 0.0f, 1, BLEND_ON);
}

void long_and_end_views(const body_shape &b)
{
    const int m = set.edit_type;
    const int n = b.points;
    if (BTN_action(680, wnd.win_dy - 92.0f, 0, 1, lng.text[310])) {
        const pln_watch section(b.Z[s_sel]);
        for (int j = 0; j < n; ++j) b.Z[s_sel][j] = b.Z[s_sel][0];
    }
    if (BTN_action(885, wnd.win_dy - 92.0f, 0, 1, lng.text[311])) {
        const pln_watch body(b.Z);
        for (int s = 0; s < b.sections; ++s)
            for (int j = 0; j < n; ++j) b.Z[s][j] = b.Z[s][0];
    }
    if (BTN_action(120, 18, 0, 1, lng.text[312])) pick_picture(TOP_PICTURE, set.has_t_pln_fuse_top);
    if (BTN_action(308, 18, 0, 1, lng.text[333])) set.has_t_pln_fuse_top = 0;
    if (BTN_action(520, 18, 0, 1, lng.text[313])) pick_picture(SIDE_PICTURE, set.has_t_pln_fuse_lft);
    if (BTN_action(714, 18, 0, 1, lng.text[334])) set.has_t_pln_fuse_lft = 0;

    const extents e = extents_of(b);
    view views[3];
    int count = 0;
    float k = 0.0f;
    if (m == 1) {
        views[0] = view_at(20, 553, 984, 94, 415);
        views[1] = view_at(20, 346, 984, 94, 416);
        views[2] = view_at(20, 139, 984, 94, 417);
        count = 3;
    } else {
        views[0] = view_at(20, 346, 477, 301, 361);
        views[1] = view_at(527, 346, 477, 301, 363);
        count = 2;
    }
    const float reach = views[0].half_height;
    k = (m == 1 ? fltmin2(984.0f / (e.zmax - e.zmin), reach / e.rmax) : reach / e.rmax) * set.fuse_zoom;
    if (!(k > 0.0f) || !std::isfinite(k)) k = 1.0f;

    float best = 9999.0f;
    for (int v = 1; v <= count; ++v) {
        const view &w = views[v - 1];
        const float bottom = w.cy - w.half_height, h = 2.0f * w.half_height;
        BTN_frame2(15, w.left - 10.0f, w.frame_bottom, w.width + 20.0f, w.frame_height, lng.text[w.title]);
        if (m == 1 && v != 2 && set.has_t_pln_fuse_top) reference_picture(w, TOP_PICTURE);
        if (m == 1 && v == 2 && set.has_t_pln_fuse_lft) reference_picture(w, SIDE_PICTURE);
        OGL_scissors(w.left, bottom, w.width, h);
        for (int s = 0; s < b.sections; ++s)
            for (int j = 0; j < n; ++j) {
                if (!drawn(b, m, v, s, j)) continue;
                float x, y, xr, yr, xs, ys;
                project(b, w, e, k, m, v, s, j, x, y);
                project(b, w, e, k, m, v, s, (j + 1) % n, xr, yr);
                project(b, w, e, k, m, v, intmin2(s + 1, b.sections - 1), j, xs, ys);
                OGL_line(48, 1.0f, x, y, xr, yr);
                OGL_line(48, 1.0f, x, y, xs, ys);
                OGL_framerect(48, 1.0f, x - 2.5f, y - 2.5f, 5.0f, 5.0f);
                if (inp.mouse_clicked) {
                    const float d = std::hypot(x - inp.mx, y - inp.my);
                    if (d < best) {
                        best = d;
                        v_sel = v;
                        s_sel = s;
                        r_sel = j;
                    }
                }
            }
        OGL_scissors_end();
    }

    if (!inp.now_dragging || v_sel < 1 || v_sel > count) return;
    const view &w = views[v_sel - 1];
    if (inp.mx < w.left || inp.mx > w.left + w.width || inp.my < w.cy - w.half_height ||
        inp.my > w.cy + w.half_height)
        return;
    float a = (inp.mx - w.left - set.fuse_osx) / k;
    a = m == 1 ? fltlim(a + e.zmin, e.zmin, e.zmax) : fltlim(a, -e.rmax, e.rmax);
    const float bv = fltlim((inp.my - w.cy - set.fuse_osy) / k, -e.rmax, e.rmax);
    const pln_watch ring_x(b.X[s_sel]), ring_y(b.Y[s_sel]), ring_z(b.Z[s_sel]);
    float &X = b.X[s_sel][r_sel], &Y = b.Y[s_sel][r_sel], &Z = b.Z[s_sel][r_sel];
    if (m == 1) {
        Z = a;
        if (v_sel == 1) X = bv;
        else if (v_sel == 2) Y = bv;
        else X = -bv;
    } else {
        X = a;
        Y = bv;
    }
    if (r_sel == 0 || r_sel == n - 1 || r_sel == n / 2 || r_sel == n / 2 - 1) X = 0.0f;
    const int mirror = n - 1 - r_sel;
    b.X[s_sel][mirror] = -X;
    b.Y[s_sel][mirror] = Y;
    b.Z[s_sel][mirror] = Z;
}

}  // namespace

void body_windows(int win, float top)
{
    if (!is_body_view(win) || (win == PLN_WIN_WEAPON_EDITOR && set.wbldW_tab != 3)) return;
    const body_shape b = shape_of(win);
    limit_selections(b);
    if (set.edit_type == 1 || set.edit_type == 2) long_and_end_views(b);
    else section_views(win, b, top);
}
