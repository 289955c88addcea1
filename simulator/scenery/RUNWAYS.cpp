// Runway pavement and lights, built once per region load: the pavement as rows across the
// runway, each row carrying the texture of the stretch that follows it, and every light
// with a colour code that also says from which approach it is seen.
//
// Index: lengths and corners; the pavement rows; the lights; the inside test.
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "HL_MAP_PLOT.H"
#include "HL_MATH_FUN.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "LINE_SIDE.H"
#include "SCENERY.H"

namespace {

// The fallback of 0.3048 covers a conversion constant that has not been set yet, so packed lengths
// do not collapse to zero.
float ft_to_m() { return con.fttomtrs > 0.0f ? con.fttomtrs : 0.3048f; }

// The two lengths packed in one float (feet): whole part for end 0, the fraction x 10,000
// for end 1; in metres.
void split_ends(float packed, float *e0, float *e1)
{
    // Example: 500.03 gives 500 ft (152.4 m) for end 0 and about 0.03 x 10,000 = 300 ft (91.4 m)
    // for end 1. The subtraction is done in double so that the small fraction loses no more than
    // the float already lost.
    const double whole = std::trunc(double(packed));
    *e0 = static_cast<float>(whole * ft_to_m());
    *e1 = static_cast<float>((double(packed) - whole) * 10000.0 * ft_to_m());
}

bool is_taxiway(const vec_rwy_struct &r) { return r.numstr[0] == 'x'; }

int round_away(double v) { return static_cast<int>(std::lround(v)); }

// Runway lengths and widths that cannot make pavement: the runway gets none.
bool runway_usable(const vec_rwy_struct &r)
{
    // Besides refusing NaN and infinity, this keeps length and width above zero, because the row
    // count divides by the width. The bound on the packed values keeps their whole parts within a
    // sane range.
    return std::isfinite(r.lat) && std::isfinite(r.lon) && std::isfinite(r.psi_true) && std::isfinite(r.len) &&
           std::isfinite(r.width) && std::isfinite(r.disp) && std::isfinite(r.blast) && r.len > 0.0f &&
           r.width > 0.0f && std::fabs(r.disp) < 1e7f && std::fabs(r.blast) < 1e7f;
}

// ---- Pavement rows ------------------------------------------------------------------------

enum row_kind {
    // The kind of a row decides two things that must agree: the texture picked in row_slot, and
    // how far the row reaches along the runway when the rows are laid out.
    ROW_NONE, ROW_BAR, ROW_LETTER0, ROW_LETTER1, ROW_NUMBER0, ROW_NUMBER1, ROW_SEMI, ROW_FIXED_DISTANCE, ROW_TOUCHDOWN_3,
    ROW_TOUCHDOWN_2, ROW_TOUCHDOWN_1
};

// The same strip is named from both ends, so left and right swap for end 1: the far end of 09L is
// 27R. A result of -1 means there is no letter, and the row then falls through to the plain
// centreline picture.
int letter_slot(char c, int end)
{
    switch (c) {
    case 'L': return end == 0 ? TEX_RWY_LETTER_L : TEX_RWY_LETTER_R;
    case 'C': return TEX_RWY_LETTER_C;
    case 'R': return end == 0 ? TEX_RWY_LETTER_R : TEX_RWY_LETTER_L;
    case 'x': return TEX_RWY_NUMBERS;
    default: return -1;
    }
}

}  // namespace

// Callers use this instead of indexing by geo_ind, since -1 marks a runway without geometry. Fewer
// than two rows enclose no area and count as none. The pointer goes into vec_rwy_geo, so it is
// good only until that vector grows or is cleared.
const vec_rwy_geo_struct *runway_geo(const vec_rwy_struct &r)
{
    if (r.geo_ind < 0 || r.geo_ind >= static_cast<int>(vec_rwy_geo.size())) return nullptr;
    const vec_rwy_geo_struct &g = vec_rwy_geo[r.geo_ind];
    return g.vec_rwy_pol.size() >= 2 ? &g : nullptr;
}

// Appends one geometry entry for the runway and fills its rows; lights come later from
// build_runway_lights. It also writes back to the runway: geo_ind, and markings where the surface
// cannot carry them.
void build_runway_polygons(int apt, int rwy, int geo)
{
    if (apt < 0 || apt >= static_cast<int>(vec_apt.size())) return;
    vec_apt_struct &a = vec_apt[apt];
    if (rwy < 0 || rwy >= static_cast<int>(a.rwy.size())) return;
    vec_rwy_struct &r = a.rwy[rwy];
    if (!runway_usable(r) || !std::isfinite(a.h)) {
        // With -1 here, build_runway_lights finds no geometry for this runway and returns without
        // doing anything.
        r.geo_ind = -1;
        // Told once a run, not at every shift of the region.
        static std::set<std::string> told;
        // The key holds the values as well as the indexes, so a different runway that later takes
        // the same place in the lists is still reported.
        char key[160];
        std::snprintf(key, sizeof key, "%d %d %.4s %.3s %g %g %g %g", apt, rwy, a.id, r.numstr, double(r.len),
                      double(r.width), double(r.psi_true), double(r.lat));
        if (!told.insert(key).second) return;
        char line[120];
        std::snprintf(line, sizeof line, "Runway %.3s of airport %.4s has no usable length, width or place:",
                      r.numstr, a.id);
        report_alert(0, line, "it is left without pavement and lights.", "", "", ALERT_NOTICE);
        return;
    }
    // The entry is pushed at the back, so its index has to be the current size whatever the caller
    // passed; otherwise geo_ind would point at another runway's geometry.
    if (geo != static_cast<int>(vec_rwy_geo.size())) geo = static_cast<int>(vec_rwy_geo.size());
    r.geo_ind = geo;
    vec_rwy_geo.push_back(zero_rwy_geo);
    // This reference stays valid because nothing below adds to vec_rwy_geo; a push there could
    // move the entry.
    std::vector<vec_rwy_pol_struct> &rows = vec_rwy_geo.back().vec_rwy_pol;

    const bool taxi = is_taxiway(r);
    if (r.surf_tex > TEX_RWY_LINE + 1 || taxi) r.markings = 0;  // only asphalt and concrete carry markings
    float disp0, disp1, blast0, blast1;
    split_ends(r.disp, &disp0, &disp1);
    split_ends(r.blast, &blast0, &blast1);
    // One row is about as long as the runway is wide, which keeps its texture near square.
    // Example: 3000 m by 45 m with a 60 m pad at end 0 gives T = 3060, N = 68 and b0 = round(68 x
    // 60 / 3060) = 1.
    const double T = double(blast0) + r.len + blast1;
    int N = round_away(T / r.width);
    int b0 = round_away(N * blast0 / T), b1 = round_away(N * blast1 / T);
    // A pad or displaced stretch too short to round to a row still gets one, so it does not vanish
    // from the pavement. The displaced counts are measured from the pavement's end and so include
    // the blast rows.
    if (blast0 > 0.0f && b0 < 1) b0 = 1;
    if (blast1 > 0.0f && b1 < 1) b1 = 1;
    int d0 = round_away(N * (blast0 + disp0) / T), d1 = round_away(N * (blast1 + disp1) / T);
    if (disp0 > 0.0f && d0 == b0) d0 = b0 + 1;
    if (disp1 > 0.0f && d1 == b1) d1 = b1 + 1;
    // Ordinary runways and unpaved surfaces get at least three rows, leaving a middle row between
    // the two end rows. A paved helipad may stay a single square.
    if ((unpaved_runway(r.surf_tex) || (!taxi && r.numstr[0] != 'H')) && N < 4) N = 3;

    const int M = r.markings;
    // At each end the letter, number and semi rows together advance 0.25 + 0.25 + 0.5 = 1 step, so
    // three rows use the length of one. Two extra rows per end make up for it: with N = 67 there
    // are 71 stretches, and they still add up to 67 steps.
    const int Np = M > 0 ? N + 4 : N;
    const int s = r.surf_tex == TEX_RWY_LINE + 1 ? 1 : 0;  // the concrete picture beside each asphalt one

    // What each row is by the markings of both ends.
    std::vector<int> kind(static_cast<size_t>(Np) + 1, ROW_NONE);
    // The first mark on a row wins and marks outside the runway are dropped. On a short runway,
    // where the two ends' marks meet, end 0 therefore keeps the row, as it is marked first.
    auto mark = [&](int k, int what) {
        if (k >= 0 && k <= Np && kind[static_cast<size_t>(k)] == ROW_NONE) kind[static_cast<size_t>(k)] = what;
    };
    // Row k covers the stretch from k to k + 1, so the last stretch starts at Np - 1 and end 1
    // counts back from there. With Np = 71 and no displacement, offset 0 is row 0 for end 0 and
    // row 70 for end 1.
    auto mark_end = [&](int end, int off, int what) { mark(end == 0 ? d0 + off : Np - 1 - d1 - off, what); };
    if (M > 0)
        for (int e = 0; e < 2; ++e) {
            const int first = M == 1 ? 0 : 1;  // types 2 and 3 start with the threshold bars
            if (M >= 2) mark_end(e, 0, ROW_BAR);
            mark_end(e, first, e == 0 ? ROW_LETTER0 : ROW_LETTER1);
            mark_end(e, first + 1, e == 0 ? ROW_NUMBER0 : ROW_NUMBER1);
            mark_end(e, first + 2, ROW_SEMI);
            if (M >= 2) mark_end(e, 6, ROW_FIXED_DISTANCE);
            if (M >= 3) {
                mark_end(e, 4, ROW_TOUCHDOWN_3);
                for (int o : {8, 10}) mark_end(e, o, ROW_TOUCHDOWN_2);
                for (int o : {12, 14}) mark_end(e, o, ROW_TOUCHDOWN_1);
            }
        }

    // The number comes from the name's two digits and the other end adds 18: "09" gives n = 9 and
    // n1 = 27. Number textures lie in asphalt and concrete pairs, hence the 2 * n in row_slot:
    // runway 9 uses offset 18, or 19 on concrete.
    int n = 10 * chr_to_int(r.numstr[0]) + chr_to_int(r.numstr[1]);
    n = intwrap(n, 1, 36);
    const int n1 = intwrap(n + 18, 1, 36);
    const int bar = M == 3 && r.width > 50.0f ? TEX_RWY_THRESHOLD_2 : TEX_RWY_THRESHOLD_1;

    // Used for runways without markings. Unpaved kinds from grass to lakebed get a special picture
    // on the first and last stretch; surfaces not handled here give slot 0.
    auto surface_slot = [&](int k) {
        const int t = r.surf_tex;
        if (t == TEX_RWY_LINE) return TEX_RWY_PAVEMENT;
        if (t == TEX_RWY_LINE + 1) return TEX_RWY_PAVEMENT + 1;
        if (t >= TEX_RWY_GRASS && t <= TEX_RWY_LAKEBED && (k == 0 || k == Np - 1))
            return TEX_RWY_THRESHOLD_UNPAVED + (t - TEX_RWY_GRASS);
        if (t == TEX_RWY_TURN || t == TEX_RWY_TURN + 1 || (t >= TEX_RWY_GRASS && t <= TEX_HELIPAD_DIRT) || t == TEX_RWY_WATER)
            return t;
        return 0;
    };
    // The order of the tests matters: blast pad first, then displaced area, and only then the
    // marks. A mark from the far end that lands on a pad or displaced row of a short runway is
    // thus not drawn.
    auto row_slot = [&](int k) {
        if (M == 0) return surface_slot(k);
        if (k < b0 || k >= Np - b1) return TEX_RWY_BLAST + s;
        if (k < d0 || k >= Np - d1) return TEX_RWY_DISPLACED_2 + s;
        const int what = kind[static_cast<size_t>(k)];
        if (what == ROW_LETTER0 || what == ROW_LETTER1) {
            const int l = letter_slot(r.numstr[2], what == ROW_LETTER0 ? 0 : 1);
            if (l >= 0) return l + s;
        }
        switch (what) {
        case ROW_BAR: return bar + s;
        case ROW_NUMBER0: return TEX_RWY_NUMBERS + 2 * n + s;
        case ROW_NUMBER1: return TEX_RWY_NUMBERS + 2 * n1 + s;
        case ROW_SEMI: return TEX_RWY_SEMI + s;
        case ROW_FIXED_DISTANCE: return TEX_RWY_FIXED_DISTANCE + s;
        case ROW_TOUCHDOWN_3: return TEX_RWY_TOUCHDOWN_3 + s;
        case ROW_TOUCHDOWN_2: return TEX_RWY_TOUCHDOWN_2 + s;
        case ROW_TOUCHDOWN_1: return TEX_RWY_TOUCHDOWN_1 + s;
        default: return TEX_RWY_LINE + s;
        }
    };

    float clat[4], clon[4], cel[4];
    double lat0, lon0;
    local_frame_origin(&lat0, &lon0);
    // The packed blast lengths go in too, so the corners enclose the pads and the first and last
    // rows lie at the pavement's outer ends.
    runway_corners(local_frame_radius(), lat0, lon0, r.lat, r.lon, a.h, r.psi_true, r.len, r.width, r.blast, clat,
                   clon, cel);
    rows.reserve(static_cast<size_t>(Np) + 1);
    double p = 0.0;
    // Np stretches need Np + 1 rows; the last one only closes the pavement.
    for (int k = 0; k <= Np; ++k) {
        vec_rwy_pol_struct row = zero_rwy_pol;
        row.tex = row_slot(k);
        // p counts steps covered so far and f is the share of the whole length. With N = 0,
        // possible for a very short paved pad, the middle is used instead of dividing by zero.
        const double f = N > 0 ? p / N : 0.5;
        for (int side = 0; side < 2; ++side) {
            const int c0 = side, c2 = side + 2;  // [0] runs corner 0 to 2, [1] corner 1 to 3
            const double la = clat[c0] + (double(clat[c2]) - clat[c0]) * f;
            const double lo = clon[c0] + (double(clon[c2]) - clon[c0]) * f;
            xyz_with_latlonel(&row.xyz[side][0], &row.xyz[side][1], &row.xyz[side][2], la, lo, a.h);
        }
        rows.push_back(row);
        const int what = kind[static_cast<size_t>(k)];
        // The advance belongs to the stretch after this row, so it is added once the row is
        // placed. These shares must match the four extra rows in Np, or the last row would miss
        // the pavement's end.
        p += what == ROW_LETTER0 || what == ROW_LETTER1 || what == ROW_NUMBER0 || what == ROW_NUMBER1 ? 0.25 : what == ROW_SEMI ? 0.5 : 1.0;
    }

    // Displaced areas: the rows next to a blast pad or an end, and next to the runway proper.
    const int h = Np / 2;
    auto slot = [&](int k) { return rows[static_cast<size_t>(k)].tex; };
    for (int k = 0; k <= Np; ++k) {
        const int dis1 = TEX_RWY_DISPLACED_1 + s, dis2 = TEX_RWY_DISPLACED_2 + s, dis3 = TEX_RWY_DISPLACED_3 + s;
        const int blast = TEX_RWY_BLAST + s;
        if (slot(k) != dis2) continue;
        int t = slot(k);
        if (k == 0 || k == Np) t = dis1;
        if (k > 0 && k < h && slot(k - 1) == blast) t = dis1;
        // On marked runways the closing row has the blast slot even without a pad, so the
        // outermost displaced row at end 1 is recognised here in both cases.
        if (k > h && k < Np && slot(k + 1) == blast) t = dis1;
        if (k < h && k + 1 <= Np && slot(k + 1) != dis2 && slot(k + 1) != dis3) t = dis3;
        // The row before may already have been changed to dis3 by this loop, so dis3 counts as
        // displaced too; otherwise each following row would turn into dis3 in its turn.
        if (k > h && k - 1 >= 0 && slot(k - 1) != dis2 && slot(k - 1) != dis3) t = dis3;
        rows[static_cast<size_t>(k)].tex = t;
    }
}

// ---- The inside test ------------------------------------------------------------------------

int point_on_other_runway(int apt, int geo, int with_taxiways, float x, float z)
{
    // The runway whose entry is geo is left out, so its own lights do not fail the test. Others
    // count only if their pavement exists, which is why build_region_lists makes the polygons of
    // an airport's runways in one loop and the lights in a second.
    if (apt < 0 || apt >= static_cast<int>(vec_apt.size())) return 0;
    const float P[3] = {x, 0.0f, z};
    for (const vec_rwy_struct &r : vec_apt[apt].rwy) {
        if (r.geo_ind == geo) continue;
        if (!with_taxiways && is_taxiway(r)) continue;
        const vec_rwy_geo_struct *g = runway_geo(r);
        if (!g) continue;
        // The four corners go round the pavement in order, last row then first row, and the point
        // must pass the test against each edge.
        const float *A = g->vec_rwy_pol.back().xyz[0], *B = g->vec_rwy_pol.back().xyz[1];
        const float *C = g->vec_rwy_pol.front().xyz[1], *D = g->vec_rwy_pol.front().xyz[0];
        if (line_side_test(A, B, P, 5.0f) && line_side_test(B, C, P, 5.0f) && line_side_test(C, D, P, 5.0f) &&
            line_side_test(D, A, P, 5.0f))
            return 1;
    }
    return 0;
}

// ---- Lights ---------------------------------------------------------------------------------

void add_runway_light(float x, float y, float z, int colour, int apt, int geo, int facing, int check)
{
    // Here y is the height above the pavement. With check set, a light that would stand on another
    // runway or taxiway of the airport is dropped.
    if (apt < 0 || apt >= static_cast<int>(vec_apt.size())) return;
    if (geo < 0 || geo >= static_cast<int>(vec_rwy_geo.size()) || vec_rwy_geo[geo].vec_rwy_pol.empty()) return;
    if (check && point_on_other_runway(apt, geo, 1, x, z)) return;
    vec_rwy_geo_struct &g = vec_rwy_geo[geo];
    const float y0 = g.vec_rwy_pol.front().xyz[0][1];
    // Doubles: a float longitude is only good to about a metre.
    double lat0, lon0, lat, lon, el;
    local_frame_origin(&lat0, &lon0);
    latlonel_with_xyz_at(local_frame_radius(), lat0, lon0, &lat, &lon, &el, x, double(y) + y0, z);
    vec_apt_lit_struct l = zero_apt_lit;
    // The facing is packed into the colour code: colour 110 becomes 1110 for end 0 and 2110 for
    // end 1, while facing 2 leaves the code as it is.
    l.col = colour + (facing == 0 ? 1000 : facing == 1 ? 2000 : 0);
    // The point goes through latitude and longitude and back so that its height is set from the
    // airport's elevation plus y, not from the flat local frame.
    xyz_with_latlonel(&l.xyz[0], &l.xyz[1], &l.xyz[2], lat, lon, vec_apt[apt].h + y);
    g.vec_apt_lit.push_back(l);
}

// Must run after build_runway_polygons, since positions are taken from the built rows. Nearly
// everything is laid out once per end, with that end as the facing, because one lamp can show a
// different colour from each approach.
void build_runway_lights(int apt, int rwy, int geo)
{
    if (apt < 0 || apt >= static_cast<int>(vec_apt.size())) return;
    const vec_apt_struct &a = vec_apt[apt];
    if (rwy < 0 || rwy >= static_cast<int>(a.rwy.size())) return;
    const vec_rwy_struct &r = a.rwy[rwy];
    if (geo != r.geo_ind || !runway_geo(r)) return;
    // Appending lights to the entry leaves its rows where they are.
    const std::vector<vec_rwy_pol_struct> &rows = vec_rwy_geo[geo].vec_rwy_pol;

    float disp0, disp1, blast0, blast1;
    split_ends(r.disp, &disp0, &disp1);
    split_ends(r.blast, &blast0, &blast1);
    const bool taxi = is_taxiway(r);
    const float L = disp0 + r.len + disp1;
    // Lights stand about 30 m apart, or 3 m on something as small as a helipad. The counts are
    // held to 3 to 100, so beyond 3000 m the spacing grows instead: 3600 m gives n = 100 and 36 m.
    const float S = L < 100.0f && !taxi ? 3.0f : 30.0f;
    const int n = intlim(round_away(L / S), 3, 100), m = intlim(round_away(r.width / S), 3, 100);
    int slope[2], rlt[2], app[2];
    code_to_lgts(slope, rlt, app, r.code);

    struct pt {
        float x, z;
    };
    auto P = [&](const vec_rwy_pol_struct &row, int side) { return pt{row.xyz[side][0], row.xyz[side][2]}; };
    const pt P0L = P(rows.front(), 0), P0R = P(rows.front(), 1), PNL = P(rows.back(), 0), PNR = P(rows.back(), 1);
    const pt C0{(P0L.x + P0R.x) * 0.5f, (P0L.z + P0R.z) * 0.5f}, CN{(PNL.x + PNR.x) * 0.5f, (PNL.z + PNR.z) * 0.5f};
    // Along the runway (u) and across it to the right (v), from the built rows.
    float ux = CN.x - C0.x, uz = CN.z - C0.z;
    const float ul = std::sqrt(ux * ux + uz * uz);
    if (ul > 1e-3f) {
        ux /= ul, uz /= ul;
    } else {
        // Rows too close together give no direction, so the true heading is used: heading 0 points
        // to -z and heading 90 to +x.
        ux = std::sin(r.psi_true * 0.017453292f), uz = -std::cos(r.psi_true * 0.017453292f);
    }
    float vx = P0R.x - P0L.x, vz = P0R.z - P0L.z;
    const float vl = std::sqrt(vx * vx + vz * vz);
    if (vl > 1e-3f) vx /= vl, vz /= vl;
    else vx = -uz, vz = ux;
    auto along = [&](pt p, float d) { return pt{p.x + ux * d, p.z + uz * d}; };
    auto across = [&](pt p, float d) { return pt{p.x + vx * d, p.z + vz * d}; };
    auto lerp = [](pt p, pt q, float f) { return pt{p.x + (q.x - p.x) * f, p.z + (q.z - p.z) * f}; };
    auto light = [&](pt p, float y, int col, int facing, int check) {
        add_runway_light(p.x, y, p.z, col, apt, geo, facing, check);
    };

    // Perimeter lights of light type 5, runways and taxiways alike.
    if (rlt[0] == 5 || rlt[1] == 5) {
        for (int i = 0; i <= n; ++i) {
            const float f = float(i) / float(n);
            light(lerp(P0L, PNL, f), 1.0f, 73, 2, 1);
            light(lerp(P0R, PNR, f), 1.0f, 73, 2, 1);
        }
        for (int i = 0; i <= m; ++i) {
            const float f = float(i) / float(m);
            light(lerp(P0L, P0R, f), 1.0f, 73, 2, 1);
            light(lerp(PNL, PNR, f), 1.0f, 73, 2, 1);
        }
    }
    if (taxi) return;

    const float W = r.width;
    // The thresholds' left points (left from row 0 toward the last row) and the ends' centres
    // moved inward past the blast pads.
    const pt T0L = along(P0L, blast0 + disp0), T1L = along(PNL, -(blast1 + disp1));
    const pt E0 = along(C0, blast0), E1 = along(CN, -blast1);
    for (int e = 0; e < 2; ++e) {
        const float out = e == 0 ? -1.0f : 1.0f;  // outward from end e along u
        const pt E = e == 0 ? E0 : E1;

        if (rlt[e] > 0) {
            const pt aL = along(P0L, blast0), bL = along(PNL, -blast1);
            const pt aR = along(P0R, blast0), bR = along(PNR, -blast1);
            const float last = fltmin2(600.0f, L * 0.5f);
            // Splits off the last 600 m seen from end e, or half of a shorter runway. With L =
            // 3000 and n = 100, end 0 sees amber from i = 80 up and end 1 from i = 20 down.
            const int split = e == 0 ? round_away(n * fltmax2(L - 600.0f, L * 0.5f) / L) : round_away(n * last / L);
            for (int i = 0; i <= n; ++i) {
                const bool amber = e == 0 ? i >= split : i <= split;
                const float f = float(i) / float(n);
                light(lerp(aL, bL, f), 1.0f, amber ? 65 : 110, e, 1);
                light(lerp(aR, bR, f), 1.0f, amber ? 65 : 110, e, 1);
            }
        }
        if (rlt[e] == 3 || rlt[e] == 4) {
            // Two zones before the far end: first every other light is red, then each one. For L =
            // 3000, n = 100 and end 0, the even lights 68 to 82 are red, and from 84 on all are.
            const float red_even = fltmin2(1000.0f, L * 0.5f), red_all = fltmin2(500.0f, L * 0.25f);
            for (int i = 1; i <= n - 1; ++i) {
                const float d = L * float(i) / float(n);
                const float left = e == 0 ? L - d : d;  // metres to the far end seen from end e
                const bool red = left <= red_all || (i % 2 == 0 && left <= red_even);
                // Not checked against other runways, so the centreline goes on through a crossing.
                light(lerp(E0, E1, float(i) / float(n)), 1.0f, red ? 107 : 106, e, 0);
            }
        }
        if ((rlt[e] >= 2 && rlt[e] <= 4) || (app[e] >= 1 && app[e] <= 4)) {
            const bool full = app[e] >= 1 && app[e] <= 4;
            for (int t = 0; t < 2; ++t) {
                // Approach e sees both thresholds, in code 64 at its own and 58 at the far one.
                // They stand 6 m and 2 m out, so the two sets at one threshold do not coincide.
                const bool own = t == e;
                const pt base = along(t == 0 ? T0L : T1L, (t == 0 ? -1.0f : 1.0f) * (own ? 6.0f : 2.0f));
                for (int i = -2; i <= 13; ++i) {
                    // Steps are W / 11, so i = 0 and i = 11 are the runway's edges and two lights
                    // stand beyond each. Without approach lights of type 1 to 4 the middle is left
                    // open, giving 4 + 4 lights instead of 16.
                    if (!full && i > 1 && i < 10) continue;
                    const pt q = across(base, float(i) * W / 11.0f);
                    light(q, 1.0f, own ? 64 : 58, e, 0);
                    if (own && (i == -2 || i == 13)) light(q, 1.0f, 105, e, 1);
                }
            }
        }
        if (rlt[e] == 4) {
            // Each end measures from its own threshold toward the other. The six width fractions
            // lie in two groups of three, mirrored about the centreline.
            const pt from = e == 0 ? T0L : T1L, to = e == 0 ? T1L : T0L;
            for (float frac : {0.26f, 0.30f, 0.34f, 0.66f, 0.70f, 0.74f})
                for (float d = 10.0f; d <= 510.0f; d += 20.0f) light(across(lerp(from, to, d / L), frac * W), 0.5f, 106, e, 0);
        }
        const int ap = app[e];
        if (ap == 1 || ap == 2 || ap == 3 || ap == 4 || ap == 6 || ap == 7) {
            // Distances run outward from the end of the runway proper, past the blast pad but not
            // moved in for a displaced threshold.
            auto at = [&](float d_out, float side) { return across(along(E, out * d_out), side); };
            // With 25 m between pairs, 21 reach 525 m and 41 reach 1025 m.
            const int pairs = ap <= 2 ? 21 : 41;
            for (int i = 0; i < pairs; ++i)
                for (float sd : {-2.5f, 2.5f}) light(at(25.0f + 25.0f * i, sd), 2.0f, 111, e, 1);
            auto bar_at = [&](float d_out, std::initializer_list<float> sides) {
                for (float sd : sides) {
                    light(at(d_out, sd), 2.0f, 111, e, 1);
                    light(at(d_out, -sd), 2.0f, 111, e, 1);
                }
            };
            bar_at(300.0f, {7.5f, 12.5f, 17.5f, 22.5f});
            // Types 6 and 7 add a wider centre row from 625 m outward and more crossbars, the
            // outer two carrying on from 22.5 m to 42.5 m on each side.
            if (ap == 6 || ap == 7) {
                for (float d = 625.0f; d <= 1025.0f; d += 25.0f) bar_at(d, {7.5f});
                bar_at(150.0f, {7.5f, 12.5f});
                bar_at(450.0f, {7.5f, 12.5f, 17.5f, 22.5f});
                for (float d : {600.0f, 750.0f})
                    for (float sd = 22.5f; sd <= 42.5f; sd += 5.0f) bar_at(d, {sd});
            }
            // Side rows over the last 275 m before the runway, in code 58 instead of 111.
            if (ap == 4 || ap == 7)
                for (int i = 0; i <= 10; ++i)
                    for (float sd : {12.5f, 17.5f}) {
                        light(at(25.0f + 25.0f * i, sd), 2.0f, 58, e, 1);
                        light(at(25.0f + 25.0f * i, -sd), 2.0f, 58, e, 1);
                    }
        }
        if (slope[e] >= 1 && slope[e] <= 3) {
            // On the left as seen from the approach: [0] from end 0, [1] from end 1.
            const pt edge = e == 0 ? T0L : across(T1L, W);
            const float in = -out, left_out = e == 0 ? -1.0f : 1.0f;
            auto spot = [&](float d_in, float d_out) { return across(along(edge, in * d_in), left_out * d_out); };
            if (slope[e] == 1) {
                for (float o : {18.0f, 20.0f}) {
                    light(spot(250.0f, o), 2.0f, 95, e, 1);
                    light(spot(100.0f, o), 2.0f, 94, e, 1);
                }
            } else if (slope[e] == 2) {
                const float o[4] = {10.0f, 18.0f, 26.0f, 34.0f};
                // The codes follow the distance from the runway: 99 stands nearest at 10 m and 96
                // farthest at 34 m.
                const int c[4] = {99, 98, 97, 96};
                for (int i = 0; i < 4; ++i) light(spot(200.0f, o[i]), 2.0f, c[i], e, 1);
            } else {
                const int c[6] = {105, 103, 102, 101, 100, 105};
                for (int i = 0; i < 6; ++i) light(spot(200.0f, 40.0f * (i + 1)), 2.0f, c[i], e, 1);
            }
        }
        // One light on the extended centreline, 1000 m out, or 500 m for type 5, which gets no
        // other approach lights. Type 1 has none.
        if (ap >= 2 && ap <= 7) light(along(E, out * (ap == 5 ? 500.0f : 1000.0f)), 2.0f, 104, e, 1);
    }
}
