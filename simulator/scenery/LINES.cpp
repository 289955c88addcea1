// Roads, trails, railways, power lines, taxiway lines and rivers of the loaded tiles: each
// segment cut at the mesh cells it crosses and filed per cell with its strip edges,
// heading, texture step, kind and normal; power lines as linked towers; roads' car slots.
#include "SCENERY.H"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "HL_MATH_FUN.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "IO_UTILS.H"

cell_lines_grid regn_lines;

namespace {
const int CELL_BLOCK = 1024;  // cells made at once
}  // namespace

cell_lines_struct &cell_lines_grid::cell(int i, int j)
{
    // Lives as long as the program; never freed, so nothing runs at exit either. The table of
    // pointers comes zeroed from the system and is paged in only where cells are made.
    if (!cells_) {
        cells_ = static_cast<cell_lines_struct **>(std::calloc(size_t(REGN_I) * REGN_J, sizeof(cell_lines_struct *)));
        if (!cells_) throw std::bad_alloc();
    }
    cell_lines_struct *&c = cells_[i * REGN_J + j];
    if (!c) {
        if (made_ % CELL_BLOCK == 0) blocks_.emplace_back(new cell_lines_struct[CELL_BLOCK]);
        c = &blocks_.back()[made_ % CELL_BLOCK];
        ++made_;
    }
    return *c;
}

const cell_lines_struct &cell_lines_grid::at(int i, int j) const
{
    static const cell_lines_struct none;
    const cell_lines_struct *c = made(i, j);
    return c ? *c : none;
}

std::vector<vec_lin_struct> &cell_lines_struct::list(int kind)
{
    switch (kind) {
    case 0: return roads;
    case 1: return trails;
    case 2: return rails;
    case 3: return power;
    case 4: return taxis;
    default: return river;
    }
}

const std::vector<vec_lin_struct> &cell_lines_struct::list(int kind) const
{
    return const_cast<cell_lines_struct *>(this)->list(kind);
}

namespace {

const float half_width[6] = {18.0f, 4.0f, 3.0f, 0.0f, 0.2f, 50.0f};
const float RUN_END = -999.0f;

// The last tower placed, to be linked to the next one: cleared with the lists and at each
// tile, so a link never reaches a cell emptied since.
struct tower_ref {
    int i = -1, j = -1, k = -1;
} last_tower;

float wrap360(float a)
{
    a = std::fmod(a, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}

float wrap180(float a)
{
    a = wrap360(a);
    return a > 180.0f ? a - 360.0f : a;
}

float deg_atan2(float y, float x) { return std::atan2(y, x) * 57.29577951f; }

bool wet_use(int u) { return u == 14 || u == 15; }

struct tile_box {
    int i_off, j_off, i_last, j_last;  // its cells: i_off..i_last, j_off..j_last
};

tile_box box_of(int i_off, int j_off)
{
    const int P = regn_planet();
    return {i_off, j_off, intmin2(i_off + file_imax[P] - 1, regn_imax[P] - 1),
            intmin2(j_off + file_jmax[P] - 1, regn_jmax[P] - 1)};
}

float dist2(const vec_lin_struct &a, const vec_lin_struct &b)
{
    const float dx = a.data[0] - b.data[0], dz = a.data[2] - b.data[2];
    return dx * dx + dz * dz;
}

// Power-line towers of one segment s -> e.
void place_towers(float sx, float sz, float ex, float ez, bool last, const tile_box &b)
{
    const float L = std::hypot(ex - sx, ez - sz);
    const int n = intmax2(1, static_cast<int>(fltmin2(std::round(L / 500.0f), 100000.0f)));
    const int q = last ? n : n - 1;
    int si = 0, sj = 0;
    terrain_height_at(sx, sz, nullptr, nullptr, nullptr, &si, &sj, 0, "powerline towers");
    for (int k = 0; k <= q; ++k) {
        const float f = static_cast<float>(k) / n;
        const float px = fltlim(sx + f * (ex - sx), fltmin2(sx, ex), fltmax2(sx, ex));
        const float pz = fltlim(sz + f * (ez - sz), fltmin2(sz, ez), fltmax2(sz, ez));
        int i = si, j = sj;
        const float y = terrain_height_at(px, pz, nullptr, nullptr, nullptr, &i, &j, 0, "powerline towers");
        i = intlim(i, b.i_off, b.i_last);
        j = intlim(j, b.j_off, b.j_last);
        if (regn_is_apt[i][j]) continue;
        std::vector<vec_lin_struct> &pw = regn_lines[i][j].power;
        vec_lin_struct p = zero_lin;
        p.data[0] = px;
        p.data[1] = y;
        p.data[2] = pz;
        p.data[8] = (k == q && last) ? RUN_END : 1.0f;
        pw.push_back(p);
        const int idx = static_cast<int>(pw.size()) - 1;
        const tower_ref &t = last_tower;
        if (t.i >= 0 && t.k < static_cast<int>(regn_lines[t.i][t.j].power.size())) {
            vec_lin_struct &T = regn_lines[t.i][t.j].power[t.k];
            T.data[9] = static_cast<float>(i);
            T.data[10] = static_cast<float>(j);
            T.data[11] = static_cast<float>(idx);
            T.data[6] = deg_atan2(px - T.data[0], T.data[2] - pz);
        }
        last_tower = {i, j, idx};
    }
}

// The cell of the mesh a point lies in, the search starting from (*i, *j), kept in the tile.
void cell_of(float x, float z, int *i, int *j, const tile_box &b)
{
    int ci = *i, cj = *j;
    terrain_height_at(x, z, nullptr, nullptr, nullptr, &ci, &cj, 0, "build_seg");
    *i = intlim(ci, b.i_off, b.i_last);
    *j = intlim(cj, b.j_off, b.j_last);
}

// A line's points and where the mesh's edges cut it, in order along the line, with the cell
// each piece between two of them lies in.
struct line_point {
    float x, z;
    int i, j;  // the cell of the piece from this point to the next
};
std::vector<line_point> line_pts, line_cuts;

// A run shorter than this in a cell would be collapsed to one point by the duplicates' rule,
// leaving a hole in the road: it is drawn from its neighbour's cell instead.
const float MIN_RUN = 1.5f;

// The cuts of the segment s -> e with the edges (and, but for taxi lines, the diagonals) of
// the cells about it, in order from s; cuts found twice at a corner are one.
void cut_segment(int t, const line_point &s, const line_point &e, const tile_box &b)
{
    line_cuts.clear();
    const float L = std::hypot(e.x - s.x, e.z - s.z);
    if (!(L > 0.01f)) return;
    int si = s.i, sj = s.j, ei = s.i, ej = s.j;
    cell_of(s.x, s.z, &si, &sj, b);
    cell_of(e.x, e.z, &ei, &ej, b);
    const int i0 = intmax2(intmin2(si, ei) - 1, b.i_off), i1 = intmin2(intmax2(si, ei) + 1, b.i_last);
    const int j0 = intmax2(intmin2(sj, ej) - 1, b.j_off), j1 = intmin2(intmax2(sj, ej) + 1, b.j_last);
    auto cut = [&](const float *A, const float *B) {
        float u, x, y, z;
        if (seg_intersect(s.x, s.z, e.x, e.z, A[0], A[1], A[2], B[0], B[1], B[2], &u, &x, &y, &z) &&
            u * L > 0.01f && (1.0f - u) * L > 0.01f)
            line_cuts.push_back({x, z, 0, 0});
    };
    for (int i = i0; i <= i1 + 1; ++i)
        for (int j = j0; j <= j1 + 1; ++j) {
            if (j <= j1) cut(regn_xyz[i][j], regn_xyz[i][j + 1]);
            if (i <= i1) cut(regn_xyz[i][j], regn_xyz[i + 1][j]);
            if (i <= i1 && j <= j1 && t != 4) cut(regn_xyz[i][j + 1], regn_xyz[i + 1][j]);
        }
    auto from_s = [&](const line_point &p) { return (p.x - s.x) * (p.x - s.x) + (p.z - s.z) * (p.z - s.z); };
    std::sort(line_cuts.begin(), line_cuts.end(),
              [&](const line_point &p, const line_point &q) { return from_s(p) < from_s(q); });
    std::size_t out = 0;
    for (std::size_t k = 0; k < line_cuts.size(); ++k)
        if (out == 0 || std::hypot(line_cuts[k].x - line_cuts[out - 1].x, line_cuts[k].z - line_cuts[out - 1].z) > 0.01f)
            line_cuts[out++] = line_cuts[k];
    line_cuts.resize(out);
}

// One whole line of kind t (not a power line): cut where it crosses the mesh's edges, each
// piece filed in the cell it lies in, a run per cell passed. A crossing ends the run of one
// cell and starts the next cell's at the same point, so the road goes on across the edge.
void file_line(int t, const tile_box &b)
{
    if (line_pts.size() < 2) {
        line_pts.clear();
        return;
    }
    // Every point and cut in order; each piece's cell is the cell of its middle.
    static std::vector<line_point> pts;
    pts.clear();
    int ci = 0, cj = 0;
    cell_of(line_pts[0].x, line_pts[0].z, &ci, &cj, b);
    for (std::size_t k = 0; k < line_pts.size(); ++k) {
        line_point p = line_pts[k];
        p.i = ci, p.j = cj;
        pts.push_back(p);
        if (k + 1 == line_pts.size()) break;
        cut_segment(t, p, line_pts[k + 1], b);
        pts.insert(pts.end(), line_cuts.begin(), line_cuts.end());
    }
    for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
        cell_of(0.5f * (pts[k].x + pts[k + 1].x), 0.5f * (pts[k].z + pts[k + 1].z), &ci, &cj, b);
        pts[k].i = ci, pts[k].j = cj;
    }
    const std::size_t pieces = pts.size() - 1;
    pts.back().i = pts[pieces - 1].i, pts.back().j = pts[pieces - 1].j;
    // A run whose ends lie too close together for the duplicates' rule goes to the cell before
    // it (the first to the one after it).
    auto same = [&](std::size_t a, std::size_t c) { return pts[a].i == pts[c].i && pts[a].j == pts[c].j; };
    auto apart = [&](const line_point &p, const line_point &q) { return std::hypot(q.x - p.x, q.z - p.z); };
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t a = 0; a < pieces;) {
            std::size_t c = a;
            while (c < pieces && same(c, a)) ++c;
            if (apart(pts[a], pts[c]) < MIN_RUN && (a > 0 || c < pieces)) {
                const std::size_t from = a > 0 ? a - 1 : c;
                for (std::size_t k = a; k < c; ++k) pts[k].i = pts[from].i, pts[k].j = pts[from].j;
                changed = true;
            }
            a = c;
        }
    }
    // Each run filed in its cell from the point where the line enters to where it leaves, with
    // no point between closer than the duplicates' rule to the one kept before it, so the rule
    // never drops where the run meets its neighbour's.
    static std::vector<line_point> run;
    for (std::size_t a = 0; a < pieces;) {
        std::size_t c = a;
        while (c < pieces && same(c, a)) ++c;
        run.assign(1, pts[a]);
        for (std::size_t k = a + 1; k < c; ++k)
            if (apart(run.back(), pts[k]) >= MIN_RUN) run.push_back(pts[k]);
        while (run.size() > 1 && apart(run.back(), pts[c]) < MIN_RUN) run.pop_back();
        run.push_back(pts[c]);
        for (std::size_t k = 0; k < run.size(); ++k) {
            int i = pts[a].i, j = pts[a].j;
            add_seg_point(t, run[k].x, run[k].z, &i, &j, b.i_off, b.j_off, 0, k + 1 == run.size());
        }
        a = c;
    }
    line_pts.clear();
}

// Duplicates out of one cell's list: a point within 1.41 m of the next goes unless it ends a
// run, and the next is then compared with the one after it. In one pass, so a tile of a
// million points in one spot loads as quickly as any. The removed indexes (ascending) go
// to removed.
void drop_duplicates(std::vector<vec_lin_struct> &v, std::vector<int> *removed)
{
    const int n = static_cast<int>(v.size());
    int out = 0;
    for (int r = 0; r < n; ++r) {
        if (r + 1 < n && v[r].data[8] != RUN_END && dist2(v[r], v[r + 1]) < 2.0f) {
            if (removed) removed->push_back(r);
            continue;
        }
        if (out != r) v[out] = v[r];
        ++out;
    }
    v.resize(out);
}

// Steps 2 to 5 of one cell's list of kind t.
void finish_cell(int t, cell_lines_struct &cl, unsigned &seed)
{
    std::vector<vec_lin_struct> &v = cl.list(t);
    const int last = static_cast<int>(v.size()) - 1;
    if (last < 0) return;
    if (t < 3)
        for (int k = 0; k < last; ++k)
            if (v[k].data[8] == 1.0f && v[k + 1].data[8] == 2.0f) v[k].data[8] = 3.0f;
    const float w = half_width[t];
    for (int k = 0; k <= last; ++k) {
        vec_lin_struct &p = v[k];
        int a = intmax2(k - 1, 0), b = intmin2(k + 1, last);
        if (v[a].data[8] == RUN_END) a = k;
        if (p.data[8] == RUN_END) b = k;
        const vec_lin_struct &A = v[a], &B = v[b];
        float hn = wrap360(deg_atan2(B.data[0] - p.data[0], p.data[2] - B.data[2]));
        float hp = wrap360(deg_atan2(p.data[0] - A.data[0], A.data[2] - p.data[2]));
        if (a == k) hp = hn;
        if (b == k) hn = hp;
        const float d = fltlim(wrap180(hn - hp), -135.0f, 135.0f);
        const float m = wrap360(hp + d / 2.0f) * 0.0174532925f;
        const float c = std::cos(d / 2.0f * 0.0174532925f);
        p.data[3] = p.data[0] + w * std::cos(m) / c;
        p.data[4] = p.data[1];
        p.data[5] = p.data[2] + w * std::sin(m) / c;
        const float run = std::sqrt(dist2(p, B));
        const float L = fltlim(run, 1.0f, 99999.9f);
        if (t == 3) {
            if (L > 750.0f) p.data[8] = RUN_END;
            continue;
        }
        p.data[6] = hn;
        const float hr = hn * 0.0174532925f;
        if (t < 3 && run > 1.0f) {
            const float th = std::atan((B.data[1] - p.data[1]) / L);
            p.data[9] = -std::sin(th) * std::sin(hr);
            p.data[10] = std::cos(th);
            p.data[11] = std::sin(th) * std::cos(hr);
        } else {
            p.data[9] = 0.0f;
            p.data[10] = 1.0f;
            p.data[11] = 0.0f;
        }
        const float step = run / w * 0.25f;
        if (t == 5 && a != k)
            p.data[7] = v[a].data[7] + std::sqrt(dist2(A, p)) / w * 0.25f;
        else
            p.data[7] = step;
    }
    if (t == 0)
        for (int k = 0; k < last; ++k) {
            const int r = static_cast<int>(4.0f * kv_rand_r(seed) / 32768.0f);
            const float frac = kv_rand_scaled(kv_rand_r(seed), 0.98f) + 0.01f;
            const float speeds[4] = {-1.1f, -0.9f, 0.9f, 1.1f};
            cl.cars.push_back({k, frac, speeds[intlim(r, 0, 3)]});
        }
    for (vec_lin_struct &p : v) {
        p.data[0] = 2.0f * p.data[0] - p.data[3];
        p.data[2] = 2.0f * p.data[2] - p.data[5];
    }
}

// Every cell of the tile for kind t; towers renumbered in one sweep after their duplicates go.
void post_pass(int t, const tile_box &b, unsigned &seed)
{
    if (t == 3) {
        const int rows = b.j_last - b.j_off + 1;
        std::vector<std::vector<int>> removed(std::size_t(b.i_last - b.i_off + 1) * rows);
        bool any = false;
        for (int i = b.i_off; i <= b.i_last; ++i)
            for (int j = b.j_off; j <= b.j_last; ++j) {
                std::vector<int> &r = removed[std::size_t(i - b.i_off) * rows + (j - b.j_off)];
                if (cell_lines_struct *c = regn_lines.made(i, j)) drop_duplicates(c->power, &r);
                any = any || !r.empty();
            }
        auto renumber = [&](int i, int j, int k) {
            if (i < b.i_off || i > b.i_last || j < b.j_off || j > b.j_last) return k;
            const std::vector<int> &r = removed[std::size_t(i - b.i_off) * rows + (j - b.j_off)];
            return k - static_cast<int>(std::lower_bound(r.begin(), r.end(), k) - r.begin());
        };
        if (any) {
            for (int i = b.i_off; i <= b.i_last; ++i)
                for (int j = b.j_off; j <= b.j_last; ++j)
                    if (cell_lines_struct *c = regn_lines.made(i, j))
                        for (vec_lin_struct &p : c->power)
                            p.data[11] = static_cast<float>(renumber(static_cast<int>(p.data[9]),
                                                                     static_cast<int>(p.data[10]),
                                                                     static_cast<int>(p.data[11])));
            if (last_tower.i >= 0) last_tower.k = renumber(last_tower.i, last_tower.j, last_tower.k);
        }
    } else {
        for (int i = b.i_off; i <= b.i_last; ++i)
            for (int j = b.j_off; j <= b.j_last; ++j)
                if (cell_lines_struct *c = regn_lines.made(i, j)) drop_duplicates(c->list(t), nullptr);
    }
    for (int i = b.i_off; i <= b.i_last; ++i)
        for (int j = b.j_off; j <= b.j_last; ++j)
            if (cell_lines_struct *c = regn_lines.made(i, j)) finish_cell(t, *c, seed);
}

}  // namespace

void regn_lines_clear()
{
    for (int i = 0; i < REGN_I; ++i)
        for (int j = 0; j < REGN_J; ++j)
            if (cell_lines_struct *c = regn_lines.made(i, j)) {
                for (int t = 0; t < 6; ++t) c->list(t).clear();
                c->cars.clear();
            }
    last_tower = {};
}

const std::vector<vec_lin_struct> &regn_cell_lines(int i, int j, int kind)
{
    static const std::vector<vec_lin_struct> none;
    if (i < 0 || j < 0 || i >= REGN_I || j >= REGN_J || kind < 0 || kind > 5) return none;
    return regn_lines.at(i, j).list(kind);
}

int seg_intersect(float sx, float sz, float ex, float ez, float ax, float ay, float az, float bx, float by, float bz,
                  float *u, float *x, float *y, float *z)
{
    // In double: the lines run along the mesh's edges and through its nodes, where a crossing
    // decided in single precision falls on either side by chance.
    const double dx = double(ex) - sx, dz = double(ez) - sz, fx = double(bx) - ax, fz = double(bz) - az;
    const double den = dx * fz - dz * fx;
    const double d_len = std::sqrt(dx * dx + dz * dz), f_len = std::sqrt(fx * fx + fz * fz);
    if (!(std::fabs(den) > 1e-9 * d_len * f_len)) return 0;  // parallel, or no length
    const double wx = double(ax) - sx, wz = double(az) - sz;
    const double us = (wx * fz - wz * fx) / den, te = (wx * dz - wz * dx) / den;
    // An edge's ends are widened by a centimetre, so a line through a node cuts there.
    const double slack = 0.01 / f_len;
    if (!(us >= 0.0 && us <= 1.0 && te >= -slack && te <= 1.0 + slack)) return 0;
    const double tc = te < 0.0 ? 0.0 : te > 1.0 ? 1.0 : te;
    *u = static_cast<float>(us);
    *x = static_cast<float>(sx + us * dx);
    *z = static_cast<float>(sz + us * dz);
    *y = static_cast<float>(ay + tc * (double(by) - ay));
    return 1;
}

void add_seg_point(int type, float x, float z, int *i, int *j, int i_off, int j_off, int clamp, int last)
{
    if (type < 0 || type > 5) return;
    int ci = clamp ? 0 : *i, cj = clamp ? 0 : *j;
    const float y = terrain_height_at(x, z, nullptr, nullptr, nullptr, &ci, &cj, 0, "build_seg");
    const int P = regn_planet();
    const int fi = intlim(ci, 0, regn_imax[P] - 1), fj = intlim(cj, 0, regn_jmax[P] - 1);
    const bool bridge = type < 3 && (wet_use(regn_landuse[fi][fj]) || wet_use(regn_landuse[fi][fj + 1]) ||
                                     wet_use(regn_landuse[fi + 1][fj + 1]) || wet_use(regn_landuse[fi + 1][fj]));
    if (clamp) {
        const tile_box b = box_of(i_off, j_off);
        *i = intlim(ci, b.i_off, b.i_last);
        *j = intlim(cj, b.j_off, b.j_last);
    }
    const int I = intlim(*i, 0, regn_imax[P] - 1), J = intlim(*j, 0, regn_jmax[P] - 1);
    vec_lin_struct p = zero_lin;
    p.data[0] = x;
    p.data[1] = bridge ? y + 15.0f : y;
    p.data[2] = z;
    p.data[8] = last ? RUN_END : bridge ? 2.0f : 1.0f;
    regn_lines[I][J].list(type).push_back(p);
}

void read_tile_lines(int vers, const unsigned char *buf, int &pos, int len, int lat, int lon, int i_off, int j_off,
                     const char *path)
{
    const int kinds = vers == 650 ? 6 : vers == 631 ? 5 : vers == 61 ? 4 : 0;
    const int P = regn_planet();
    const tile_box b = box_of(i_off, j_off);
    last_tower = {};
    // The same tile always gets the same cars.
    unsigned seed = static_cast<unsigned>((lat + 90) * 1000 + (lon + 180));
    int bad_points = 0;
    bool cut = false;
    for (int t = 0; t < kinds && !cut; ++t) {
        bool have_prev = false;
        float px = 0.0f, pz = 0.0f;
        line_pts.clear();
        auto end_line = [&]() {
            if (t == 3)
                last_tower = {};
            else
                file_line(t, b);
            have_prev = false;
        };
        for (;;) {
            float la, lo;
            bool last;
            if (t == 4) {
                if (len - pos < 9) {
                    cut = true;
                    break;
                }
                la = BIN_MAP_flt_scan(buf, pos, len);
                lo = BIN_MAP_flt_scan(buf, pos, len);
                const unsigned char c = BIN_MAP_chr_scan(buf, pos, len);
                if (c == 'g') break;
                last = c == 'e';
            } else {
                if (len - pos < 4) {
                    cut = true;
                    break;
                }
                int code = BIN_MAP_int_scan(buf, pos, len);
                if (code == 99) break;
                last = code < 0;
                if (last) code = code == INT_MIN ? 0 : -code;
                code_to_lat_lon(code, &la, &lo, static_cast<float>(lat), static_cast<float>(lon));
            }
            bool ok = std::isfinite(la) && std::isfinite(lo) && la >= lat && la <= lat + 1 && lo >= lon &&
                      lo <= lon + 1;
            float x = 0.0f, y = 0.0f, z = 0.0f;
            if (ok) {
                const int I = intlim(static_cast<int>((lo - env.lon_wes) * regn_imax[P] / lon_secs[P]), 0, regn_imax[P]);
                const int J = intlim(static_cast<int>((la - env.lat_sou) * regn_jmax[P] / lat_secs[P]), 0, regn_jmax[P]);
                xyz_with_latlonel(&x, &y, &z, la, lo, regn_xyz[I][J][1]);
                ok = x >= ren.lox && x <= ren.hix && z >= ren.loz && z <= ren.hiz;
            }
            if (!ok) {
                ++bad_points;
                end_line();
                continue;
            }
            if (t == 3) {
                if (have_prev) place_towers(px, pz, x, z, last, b);
            } else {
                line_pts.push_back({x, z, 0, 0});
                if (last) file_line(t, b);
            }
            px = x;
            pz = z;
            have_prev = !last;
        }
        // A list ending inside a line files what was read of it.
        if (t != 3) file_line(t, b);
        if (cut) end_line();
        post_pass(t, b, seed);
    }
    if (bad_points) env_bad_line_points_notice(path, bad_points);
    if (cut)
        report_alert(0, "The line lists of this scenery tile end early; the lines read so far are kept:", path, "", "",
                     ALERT_NOTICE);
}
