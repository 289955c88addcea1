// The aircraft's computed geometry (surface points, normals, paint coordinates, hinge lines,
// plan-view extent) built from its design data. No GL: the flight model builds it headless
// and the drawing (HL_DRPLANE, HL_ACF_TEX) reads it.
#include "HL_ACF_GEO.H"

#include <cmath>

#include "HL_DEFLECT.H"
#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "IN_LINE.H"

// Gives the number of cross-sections along a part. A wing-type part has two per element, its
// inboard and outboard edges, so 5 elements give 10 sections and the two at an inner element
// boundary stand at the same span position.
int acf_part_sections(int p, int part)
{
    if (part < ACF_FOIL_PARTS) return 2 * acf_elements(pln[p], part);
    // The cap keeps the section loops inside arrays such as L and G in body_st, which hold
    // MAX_SECTIONS rows.
    return intmin2(f_body_s_DIM(p, part, 0), ACF_GEO_SECTIONS);
}

namespace {

enum { MAX_SECTIONS = ACF_GEO_SECTIONS, MAX_POINTS = ACF_GEO_POINTS, WING_POINTS = ACF_WING_POINTS,
       WPN_SECTIONS = ACF_WPN_SECTIONS, WPN_POINTS = ACF_WPN_POINTS };

// The wing profile: chord position from the quarter-chord line (fraction of the chord, aft
// positive) and thickness position (fraction of the thickness, up positive). Points 0-6 run
// over the upper surface from the leading edge to the trailing edge, 7-13 back underneath;
// 5 and 8 lie on a control surface's hinge line.
const float prof_x[WING_POINTS] = {-0.25f, -0.22f, -0.15f, 0.0f, 0.2f, 0.5f, 0.75f,
                                   0.75f,  0.5f,   0.2f,   0.0f, -0.15f, -0.22f, -0.25f};
// The zeros at points 5 and 8 are placeholders: build_wing works out their height from where the
// hinge line falls. Points 6 and 7 stay at zero, which closes the trailing edge to a sharp line.
const float prof_y[WING_POINTS] = {0.0f, 0.2f, 0.4f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, -0.5f, -0.5f, -0.4f, -0.2f, 0.0f};

// A quotient whose divisor may be zero (a degenerate part): nothing over nothing is nothing.
float over(float num, float den) { return den != 0.0f ? num / den : 0.0f; }

float rad(float deg) { return deg * con.degtorad; }

int sections(int p, int part) { return acf_part_sections(p, part); }

bool is_wing_type(int part) { return part < ACF_FOIL_PARTS; }
bool is_body(int part) { return part >= PART_FUSELAGE && part < PART_GEAR0; }

// ---------------------------------------------------------------------------
// 1. Wing-type parts: surface points, hinge points and hinge lines.

void build_wing(int p, int P)
{
    // Each element edge is placed by get_el_base_loc, and the profile is then scaled to the local
    // chord and thickness, turned by incidence, sweep and dihedral, and stored as one section. The
    // hinge points and hinge vectors are read back from the sections just stored, so they must
    // come after the side loop.
    pln_struct &a = pln[p];
    const int els = acf_elements(pln[p], P);
    if (els < 1) return;
    const float tr_root = a.afl[P].t_rat[0], tr_tip = a.afl[P].t_rat[1];
    const float fels = static_cast<float>(els);
    // Sweep angles per element exist for the parts below PART_WING0 alone; other parts get no turn
    // here and take their position from the base location.
    auto sweep = [&](int i) { return P < PART_WING0 ? a.bladesweep[P][i] : 0.0f; };
    for (int e = 0; e < els; ++e) {
        // The neighbours are clamped to the part, so an end element is its own neighbour and its
        // difference on that side is zero until the mirroring below replaces it.
        const int em = intlim(e - 1, 0, els - 1), ep = intlim(e + 1, 0, els - 1);
        float dIm = a.incidence[P][em] - a.incidence[P][e], dIp = a.incidence[P][ep] - a.incidence[P][e];
        float dSm = sweep(em) - sweep(e), dSp = sweep(ep) - sweep(e);
        // An end element has one real neighbour, so the slope towards it is continued outward.
        // Incidences 2, 4 and 8 give the edges 1 and 3, then 3 and 6, then 6 and 10: adjoining
        // edges agree and the twist has no step. A single element gets no slope at all.
        if (e == 0) dIm = -dIp, dSm = -dSp;
        if (e == els - 1) dIp = -dIm, dSp = -dSm;
        float inc[2] = {a.incidence[P][e] + 0.5f * dIm, a.incidence[P][e] + 0.5f * dIp};
        // Blade incidence takes the sign of the turning direction. This has to follow the
        // averaging, which works on the unsigned design values.
        if (P < PART_WING0) inc[0] *= a.prop_dir[P], inc[1] *= a.prop_dir[P];
        const float swp[2] = {sweep(e) + 0.5f * dSm, sweep(e) + 0.5f * dSp};
        const float D = rad(a.dihed1[P] * a.lat_sign[P]);

        // The hinge line follows the element's control surface; the last family listed wins.
        int code = -1;
        // These tests are deliberately not exclusive: on an element with both an aileron and a
        // flap, code ends as CRAT_FLAP, so the hinge is placed by the flap's chord ratio.
        if (a.ail1[P][e]) code = CRAT_AIL1;
        if (a.ail2[P][e]) code = CRAT_AIL2;
        if (a.elev[P][e]) code = CRAT_ELEV;
        if (a.rudd[P][e]) code = CRAT_RUDD;
        if (a.flap[P][e]) code = CRAT_FLAP;

        for (int side = 0; side < 2; ++side) {
            // n is the edge's span position in elements and sec its row in the arrays. Element 2
            // has edges 2 and 3 in rows 4 and 5. An inner edge is stored twice because the
            // elements on its two sides may have different hinge lines.
            const int n = e + side, sec = 2 * e + side;
            const float fn = static_cast<float>(n);
            const float X = get_el_base_loc(p, P, fn, 'X'), Y = get_el_base_loc(p, P, fn, 'Y'),
                        Z = get_el_base_loc(p, P, fn, 'Z');
            const float I = rad(inc[side]), S = rad(swp[side]);
            for (int k = 0; k < WING_POINTS; ++k) {
                float x = prof_x[k], y = prof_y[k];
                // The hinge points move to where the control surface begins, measured forward from
                // the trailing edge at 0.75. A surface of 0.25 chord puts them at x = 0.5, where
                // the height tapering from 0.5 at x = 0.2 to zero at the trailing edge is about
                // 0.23. Without a surface x stays at the table's 0.5.
                if (k == 5 || k == 8) {
                    if (code >= 0) x = 0.75f - control_crat(p, P, fn, code);
                    y = interp(0.2f, k == 5 ? 0.5f : -0.5f, 0.75f, 0.0f, x, 1);
                }
                // Chord and thickness are interpolated as lengths between root and tip. Thickness
                // carries both the chord and the thickness ratio of its end, so t follows the
                // straight line between the two end profiles.
                const float c = interp(0.0f, x * a.Croot[P], fels, x * a.Ctip[P], fn, 1);
                const float t = interp(0.0f, y * a.Croot[P] * tr_root, fels, y * a.Ctip[P] * tr_tip, fn, 1);
                // Incidence turns the profile about its quarter-chord point: A is the distance aft
                // and B the distance up. Ahead of that point c is negative, so a positive
                // incidence raises the leading edge.
                const float A = t * std::sin(I) + c * std::cos(I);
                const float B = t * std::cos(I) - c * std::sin(I);
                float *pt = a.a_xyz[P][sec][k];
                pt[0] = X - A * std::sin(S) - B * std::sin(D);
                pt[1] = Y + B * std::cos(D);
                pt[2] = Z + A * std::cos(S);
            }
        }
        if (P >= ACF_FOIL_PARTS) continue;
        // The hinge point is midway between the upper and lower hinge points. For the flap types
        // tested here it drops by twice the local thickness as well: with the surfaces at y = 0.1
        // and -0.1 it goes from 0 to -0.4.
        for (int j = 2 * e; j <= 2 * e + 1; ++j) {
            const float *up = a.a_xyz[P][j][5], *dn = a.a_xyz[P][j][8];
            float *co = a.co_xyz[P][j];
            // A flap other than a plain or a slotted one hinges below the wing.
            const bool below = a.flap[P][e] && a.flap_type != 0 && a.flap_type != 5;
            for (int ax = 0; ax < 3; ++ax) {
                co[ax] = (up[ax] + dn[ax]) * 0.5f;
                if (below) co[ax] -= 2.0f * (up[ax] - dn[ax]);
            }
        }
        // The hinge-line vector per unit of span; a part without span has none.
        const float per_span = over(fels, a.semilen_SEG[P]);
        for (int ax = 0; ax < 3; ++ax)
            a.ca_xyz[P][2 * e][ax] = (a.co_xyz[P][2 * e + 1][ax] - a.co_xyz[P][2 * e][ax]) * per_span;
    }
}

// ---------------------------------------------------------------------------
// 3, 4. Normals. pt(s, k, axis) reads the shape.

template <class Pt> void build_normals(Pt pt, int S, int R, bool wing, float g, float (*out)[MAX_POINTS][3])
{
    // The normal at a point comes from two tangents, u along the part between neighbouring
    // sections and v around the outline between neighbouring points. The factor g scales v, so its
    // sign chooses the side the normal faces. On a wing, reaching to both neighbouring sections
    // also bridges the doubled sections at an element boundary, which would otherwise give a u of
    // no length.
    const int H = R / 2;
    for (int s = 0; s < S; ++s)
        for (int k = 0; k < R; ++k) {
            int p0 = intlim(k - 1, 0, R - 1), p1 = intlim(k + 1, 0, R - 1);
            int sa = intlim(s - 1, 0, S - 1), sb = intlim(s + 1, 0, S - 1);
            // The z differences keep the true neighbouring sections, while a body's x and y
            // differences are limited to its inner sections below. An end section may shrink to a
            // point and would give no outline direction of its own, so the nose and tail borrow
            // the outline of the section next to them.
            const int za = sa, zb = sb;
            if (wing) {
                // The last point of each surface uses the segment before it.
                p0 = k;
                if (k == H - 1) p0 = H - 2, p1 = H - 1;
                if (k == R - 1) p0 = R - 2, p1 = R - 1;
            } else {
                // Points 0 and R - 1, and H - 1 and H, are one point of a closed outline.
                if (k == H - 1) p1 = k + 2;
                if (k == H) p0 = k - 2;
                if (k == 0) p0 = R - 2;
                if (k == R - 1) p1 = 1;
                sa = intlim(sa, 1, S - 2);
                sb = intlim(sb, 1, S - 2);
            }
            const float u[3] = {pt(sb, p0, 0) - pt(sa, p0, 0), pt(sb, p0, 1) - pt(sa, p0, 1), pt(zb, p0, 2) - pt(za, p0, 2)};
            const float v[3] = {g * (pt(sa, p1, 0) - pt(sa, p0, 0)), g * (pt(sa, p1, 1) - pt(sa, p0, 1)),
                                g * (pt(za, p1, 2) - pt(za, p0, 2))};
            find_normal_vects(u, v, out[s][k]);
        }
}

// ---------------------------------------------------------------------------
// 5. Paint coordinates.

void wing_st(int p, int P)
{
    // Needs the part's surface points, because s is taken from their z. The base locations at the
    // two ends give the fore and aft limits that are stretched over the paint rectangle.
    pln_struct &a = pln[p];
    const int els = acf_elements(pln[p], P), S = 2 * els;
    if (els < 1) return;
    const acf_paint_rect r = paint_rect(P);
    const float Ht = paint_height(P);
    const float Z0 = get_el_base_loc(p, P, 0.0f, 'Z'), Ze = get_el_base_loc(p, P, static_cast<float>(els), 'Z');
    // The foremost and rearmost of the root and tip chords set the scale for the whole part, so a
    // swept or tapered wing keeps its plan shape in the paint.
    const float zmin = fltmin2(Z0 - 0.25f * a.Croot[P], Ze - 0.25f * a.Ctip[P]);
    const float zmax = fltmax2(Z0 + 0.75f * a.Croot[P], Ze + 0.75f * a.Ctip[P]);
    // The integer division in f pairs the doubled sections: with S = 4 the rows get 0, 0.5, 0.5
    // and 1, so the paint runs on across an element boundary.
    for (int j = 0; j < S; ++j) {
        // Span fraction of the section: e / els inboard, (e + 1) / els outboard.
        const float f = static_cast<float>(2 * ((j + 1) / 2)) / static_cast<float>(S);
        const float t = interp(0.0f, r.b0 / Ht, 1.0f, r.b1 / Ht, f, 1);
        for (int k = 0; k < WING_POINTS; ++k) {
            float s = interp(zmin, r.a0 / 1024.0f, zmax, r.a1 / 1024.0f, a.a_xyz[P][j][k][2], 1);
            // The second half of the profile, points 7 to 13, is the fin's other side and has its
            // own picture beside the first.
            if ((P == PART_VSTAB0 || P == PART_VSTAB0 + 1) && k >= WING_POINTS / 2) s += 252.0f / 1024.0f;
            a.st[P][j][k][0] = s;
            a.st[P][j][k][1] = t;
        }
    }
}

// Each cross-section unrolled around the body's mean height: L runs along the body, g around
// it. arc: along the top line's arc length, else along z.
void unroll(const float (*X)[MAX_POINTS], const float (*Y)[MAX_POINTS], const float (*Z)[MAX_POINTS], int S, int R,
            bool arc, float (*L)[MAX_POINTS], float (*G)[MAX_POINTS])
{
    // A point's g is its signed distance along the outline from the mean height, positive above
    // and negative below. Point 0 is the top line and H - 1 the other end of the half outline.
    // Just the first half is measured; the second copies it.
    const int H = R / 2;
    float Ym = 0.0f;
    for (int s = 0; s < S; ++s)
        for (int k = 0; k < R; ++k) Ym += Y[s][k];
    Ym /= static_cast<float>(S * R);

    float gmin = 999.0f, gmax = -999.0f, zmin = 9.9e9f, zmax = -9.9e9f;
    for (int s = 0; s < S; ++s)
        for (int j = 0; j < H; ++j) {
            const bool up = Y[s][j] > Ym;
            float g = 0.0f;
            // A point above the mean sums the segments from itself down to the crossing; a point
            // below sums those from the top line to itself, of which only the parts under the mean
            // count.
            for (int k = up ? j : 0; k <= (up ? H - 1 : j - 1); ++k) {
                const float y0 = Y[s][k], y1 = Y[s][k + 1];
                const float d = pythag(X[s][k + 1] - X[s][k], y1 - y0);
                // A segment that crosses the mean is shared in proportion to height. With the mean
                // at 0, y0 = 3, y1 = -1 and d = 4, an upper point gains 3 and a lower one loses 1.
                // The test y0 != y1 keeps the division from a zero divisor.
                if (up && y0 > Ym && y1 > Ym) g += d;
                else if (!up && y0 < Ym && y1 < Ym) g -= d;
                else if (y0 != y1 && y0 >= Ym && y1 <= Ym) g += up ? (y0 - Ym) * d / (y0 - y1) : -(Ym - y1) * d / (y0 - y1);
            }
            // A section that lies wholly above or below the mean never crosses it, so the gap
            // between them is added. This keeps a raised tail in its place relative to the other
            // sections.
            if (Y[s][H] >= Ym) g += Y[s][H] - Ym;
            if (Y[s][0] <= Ym) g += Y[s][0] - Ym;
            G[s][j] = g;
            gmin = fltmin2(gmin, g);
            gmax = fltmax2(gmax, g);
            zmin = fltmin2(zmin, Z[s][j]);
            zmax = fltmax2(zmax, Z[s][j]);
        }
    for (int s = 0; s < S; ++s) {
        // The limits are those of the whole body, not of one section, so a slender section fills a
        // narrower band of the paint instead of being stretched to full width.
        for (int j = 0; j < H; ++j) G[s][j] = over(G[s][j] - gmin, gmax - gmin);
        // The far half mirrors the near one, point H taking the value of H - 1 and point R - 1
        // that of 0. Both sides therefore share coordinates until the caller shifts one of them.
        for (int j = H; j < R; ++j) G[s][j] = G[s][R - 1 - j];
    }
    if (arc) {
        float total = 0.0f;
        // Arc length still separates sections that share one z but differ in height, which the z
        // measure would put at the same place. All points of a section get the same L, from 0 at
        // the first section to 1 at the last.
        for (int s = 0; s + 1 < S; ++s) total += pythag(Y[s + 1][0] - Y[s][0], Z[s + 1][0] - Z[s][0]);
        float run = 0.0f;
        for (int s = 0; s < S; ++s) {
            for (int k = 0; k < R; ++k) L[s][k] = over(run, total);
            if (s + 1 < S) run += pythag(Y[s + 1][0] - Y[s][0], Z[s + 1][0] - Z[s][0]);
        }
    } else {
        for (int s = 0; s < S; ++s)
            for (int k = 0; k < R; ++k) L[s][k] = over(Z[s][k] - zmin, zmax - zmin);
    }
}

// Unrolls the body to fractions and stretches them over its paint rectangle. In the rectangle a0
// to a1 is the range along the body and b0 to b1 the range around it, whichever way the body lies
// in the picture.
void body_st(int p, int P)
{
    pln_struct &a = pln[p];
    const int S = sections(p, P), R = f_body_r_DIM(P, 0), H = R / 2;
    const bool jet = P >= PART_ENGINE_BODY0 && P < PART_SMALL_BODY0 && en_is_jet(p, P - PART_ENGINE_BODY0);
    float L[MAX_SECTIONS][MAX_POINTS], G[MAX_SECTIONS][MAX_POINTS];
    unroll(a.body_X[P], a.body_Y[P], a.body_Z[P], S, R, jet, L, G);
    const acf_paint_rect r = paint_rect(P);
    const float Ht = paint_height(P);
    for (int s = 0; s < S; ++s)
        for (int k = 0; k < R; ++k) {
            const float l = interp(0.0f, r.a0 / 1024.0f, 1.0f, r.a1 / 1024.0f, L[s][k], 1);
            float g = interp(0.0f, r.b0 / Ht, 1.0f, r.b1 / Ht, G[s][k], 1);
            // The other side of the fuselage and of the engine bodies lies lower in the paint.
            if (P == PART_FUSELAGE && k >= H) g -= 252.0f / Ht;
            if (P >= PART_ENGINE_BODY0 && P < PART_SMALL_BODY0 && k >= H) g -= 126.0f / Ht;
            // From PART_SMALL_BODY0 on, bodies stand upright in the paint: the coordinate along
            // the body becomes the second one. The rectangle's a range then applies to that second
            // coordinate.
            const bool swapped = P >= PART_SMALL_BODY0;
            a.st[P][s][k][0] = swapped ? g : l;
            a.st[P][s][k][1] = swapped ? l : g;
        }
}

void weapon_st(int p, int slot)
{
    pln_struct &a = pln[p];
    float L[MAX_SECTIONS][MAX_POINTS], G[MAX_SECTIONS][MAX_POINTS];
    // The weapon's shape is read from the body arrays at the slot's own index. The result goes to
    // wpn_st because st at that index belongs to the part with the same number.
    unroll(a.body_X[slot], a.body_Y[slot], a.body_Z[slot], WPN_SECTIONS, WPN_POINTS, true, L, G);
    for (int s = 0; s < WPN_SECTIONS; ++s)
        for (int k = 0; k < WPN_POINTS; ++k) {
            // One side at t 0.515625 .. 1, the other at 0 .. 0.484375; along the body s 0 .. 0.5078125.
            float g = interp(0.0f, 0.515625f, 1.0f, 1.0f, G[s][k], 1);
            if (k >= WPN_POINTS / 2) g -= 0.515625f;
            a.wpn_st[slot][s][k][0] = interp(0.0f, 0.0f, 1.0f, 0.5078125f, L[s][k], 1);
            a.wpn_st[slot][s][k][1] = g;
        }
}

// ---------------------------------------------------------------------------
// 6. Plan-view extent.

// The points of plane p's outline that its extents are taken over, each given to take(x, y, z):
// each wing's ends, a quarter chord ahead of its line and three quarters behind, and the corners
// of each body's plan-view quads.
template <class F> void outline_points(int p, F take)
{
    // Shared by plan_extent and acf_middle, so both measure the same outline. Absent parts are
    // skipped, and blades and gear are left out by the loop ranges. If nothing is present, take is
    // never called and the caller's starting values remain.
    const pln_struct &a = pln[p];
    for (int P = PART_WING0; P < ACF_FOIL_PARTS; ++P) {
        if (!have_this_part(p, P, 6)) continue;
        const float fe = static_cast<float>(acf_elements(a, P));
        for (const bool tip : {false, true}) {
            const float e = tip ? fe : 0.0f, chord = tip ? a.Ctip[P] : a.Croot[P];
            const float X = get_el_base_loc(p, P, e, 'X'), Y = get_el_base_loc(p, P, e, 'Y');
            const float Z = get_el_base_loc(p, P, e, 'Z');
            take(X, Y, Z - 0.25f * chord);
            take(X, Y, Z + 0.75f * chord);
        }
    }
    for (int P = PART_FUSELAGE; P < PART_GEAR0; ++P) {
        if (!have_this_part(p, P, 6)) continue;
        const int S = sections(p, P), R = f_body_r_DIM(P, 0);
        for (int s = 0; s + 1 < S; ++s)
            for (int k = 0; k < R; ++k) {
                float xs[4], zs[4];
                // The quad supplies x and z with cant and arms applied. Height is added here, and
                // needs just Yarm since the cant turns the body about the vertical axis.
                body_plan_quad(p, P, s, k, xs, zs);
                // The corners' order as body_plan_quad gives them.
                const int kk = intlim(k + 1, 0, R - 1), cs[4] = {s, s + 1, s + 1, s}, ck[4] = {k, k, kk, kk};
                for (int i = 0; i < 4; ++i) take(xs[i], a.body_Y[P][cs[i]][ck[i]] + a.Yarm[P], zs[i]);
            }
    }
}

// The sizes are the largest distances from the reference point, not full widths: x from -5 to 3
// gives size_x = 5. The starting 0.01 keeps them above zero for a plane without an outline.
void plan_extent(int p)
{
    pln_struct &a = pln[p];
    a.size_x = a.size_z = 0.01f;
    outline_points(p, [&a](float x, float, float z) {
        a.size_x = fltmax2(a.size_x, fastfabs(x));
        a.size_z = fltmax2(a.size_z, fastfabs(z));
    });
}

}  // namespace

// Gives the plan-view corners of the patch between sections s and s + 1 and points k and k + 1, in
// the plane's coordinates. The caller must keep s + 1 below the section count. At the last point
// kk equals k, so the quad collapses to a line instead of reading past the outline.
void body_plan_quad(int p, int P, int s, int k, float x[4], float z[4])
{
    const pln_struct &a = pln[p];
    float n = 0.0f, c = 1.0f;
    if (P >= PART_ENGINE_BODY0 && P < PART_SMALL_BODY0) {
        // An engine body turns with its engine's side cant.
        n = std::sin(rad(a.sidecant[P - PART_ENGINE_BODY0]));
        c = std::cos(rad(a.sidecant[P - PART_ENGINE_BODY0]));
    }
    const int kk = intlim(k + 1, 0, f_body_r_DIM(P, 0) - 1);
    const int cs[4] = {s, s + 1, s + 1, s}, ck[4] = {k, k, kk, kk};
    for (int i = 0; i < 4; ++i) {
        const float X = a.body_X[P][cs[i]][ck[i]], Z = a.body_Z[P][cs[i]][ck[i]];
        x[i] = c * X + a.Xarm[P] - n * Z;
        z[i] = c * Z + a.Zarm[P] + n * X;
    }
}

// Gives the midpoint of the outline's height and length ranges. With no outline the lower limits
// stay above the upper ones, and the centre of gravity is used instead. Both pointers must be
// valid.
void acf_middle(int p, float *y, float *z)
{
    float y0 = 1e30f, y1 = -1e30f, z0 = 1e30f, z1 = -1e30f;
    outline_points(p, [&](float, float yy, float zz) {
        y0 = fltmin2(y0, yy), y1 = fltmax2(y1, yy), z0 = fltmin2(z0, zz), z1 = fltmax2(z1, zz);
    });
    *y = y0 <= y1 ? 0.5f * (y0 + y1) : pln[p].cgY;
    *z = z0 <= z1 ? 0.5f * (z0 + z1) : pln[p].cgZ;
}

// The tests run in ascending order, so each needs just its upper bound and a reordering would
// change the result. A range may run backwards, as 16 to 0 does for the first eight parts, which
// flips the picture. Parts outside the table get an empty rectangle.
acf_paint_rect paint_rect(int part)
{
    if (part < 0) return {0, 0, 0, 0};
    if (part < 8) return {16, 0, 261, 389};
    if (part < 10) return {774, 1024, 0, 393};
    if (part < 12) return {522, 772, 0, 259};
    if (part < 14) return {522, 646, 261, 393};
    if (part < 16) return {648, 772, 261, 393};
    if (part < 18) return {774, 1024, 522, 772};
    if (part == 18) return {18, 268, 0, 259};
    if (part == 19) return {18, 268, 261, 520};
    if (part == 20) return {0, 128, 129, 256};
    if (part < 28) {
        // These parts have tiles side by side at steps of 128: part 21 spans 127 to 256 and part
        // 22 spans 255 to 384.
        const float o = 128.0f * static_cast<float>(part - 21);
        return {127 + o, 256 + o, 129, 256};
    }
    if (part < 36) return {774, 1024, 458, 520};
    if (part < 44) return {774, 1024, 395, 456};
    if (part == 44) return {0, 772, 774, 1024};
    if (part < 47) return {522, 772, 395, 520};
    if (part < 53) {
        const float o = 128.0f * static_cast<float>(part - 47);
        return {255 + o, 384 + o, 0, 127};
    }
    if (part < 61) return {774, 1024, 900, 1024};
    if (part < 66) return {392, 520, 16, 0};
    return {0, 0, 0, 0};
}

// The divisor for the rectangle's b values, which must be kept in step with paint_rect: the parts
// listed here have b values of at most 256. The a values are divided by 1024 for all parts.
float paint_height(int part)
{
    return (part >= 20 && part <= 27) || (part >= 47 && part <= 52) ? 256.0f : 1024.0f;
}

// The surface points must be built first, since the part normals and the wings' paint coordinates
// read them. Weapons and the plan-view extent use the body shapes directly. Arrays of absent parts
// are not cleared and keep their previous content.
void acf_build_geometry(int p)
{
    if (p < 0 || p >= PLANE_SLOTS) return;
    pln_struct &a = pln[p];

    // 1, 2. Surface points.
    for (int P = 0; P < ACF_FOIL_PARTS; ++P)
        if (have_this_part(p, P, 6)) build_wing(p, P);
    // Body points are copied in the body's own frame, without arms or cant, unlike wing points,
    // which start from their base location.
    for (int P = PART_FUSELAGE; P < PART_GEAR0; ++P) {
        if (!have_this_part(p, P, 6)) continue;
        const int S = sections(p, P), R = f_body_r_DIM(P, 0);
        for (int s = 0; s < S; ++s)
            for (int k = 0; k < R; ++k) {
                a.a_xyz[P][s][k][0] = a.body_X[P][s][k];
                a.a_xyz[P][s][k][1] = a.body_Y[P][s][k];
                a.a_xyz[P][s][k][2] = a.body_Z[P][s][k];
            }
    }

    // 3. Normals of parts.
    for (int P = 0; P < PART_GEAR0; ++P) {
        if (!have_this_part(p, P, 6)) continue;
        const int S = sections(p, P), R = f_body_r_DIM(P, 0);
        // The sign turns the normals to the proper side: wing sections run in opposite lateral
        // directions on the two sides of the plane, so lat_sign takes part, while bodies need no
        // reversal.
        const float g = P < PART_WING0 ? -1.0f : is_wing_type(P) ? -a.lat_sign[P] : 1.0f;
        const auto pts = a.a_xyz[P];
        build_normals([pts](int s, int k, int ax) { return pts[s][k][ax]; }, S, R, is_wing_type(P), g, a.n_xyz[P]);
    }

    // 4. Normals of weapons, straight from their shapes.
    for (int i = 0; i < ACF_WEAPON_SLOTS; ++i) {
        if (!have_this_wepn(p, i)) continue;
        const auto X = a.body_X[i], Y = a.body_Y[i], Z = a.body_Z[i];
        build_normals([X, Y, Z](int s, int k, int ax) { return ax == 0 ? X[s][k] : ax == 1 ? Y[s][k] : Z[s][k]; },
                      WPN_SECTIONS, WPN_POINTS, false, 1.0f, a.wpn_n_xyz[i]);
    }

    // 5. Paint coordinates.
    for (int P = 0; P < PART_GEAR0; ++P) {
        if (!have_this_part(p, P, 6)) continue;
        if (is_wing_type(P)) wing_st(p, P);
        else if (is_body(P)) body_st(p, P);
    }
    for (int i = 0; i < ACF_WEAPON_SLOTS; ++i)
        if (have_this_wepn(p, i)) weapon_st(p, i);

    // 6. Plan-view extent.
    plan_extent(p);
}
