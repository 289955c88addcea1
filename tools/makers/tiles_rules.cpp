/*
 * Builds synthetic terrain on a latitude-longitude grid, lays roads, railways and power lines over
 * it, and writes it out in one-degree tiles. For Earth, sparse control elevations are interpolated
 * and blurred, seeded relief is added away from them and from the sea, and then runways,
 * heliports, lakes and coast each correct the result in that order. Mars takes a shorter path of
 * noise and craters around one levelled field. The network is routed over a finished field, so the
 * terrain has to be built first. Randomness comes from hashing coordinates, names and seeds, so
 * equal input gives equal output. Writing a tile goes through global arrays, so tiles are written
 * one at a time.
 */
#include "tiles_rules.H"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <queue>
#include <sstream>

#include "HL_TYPES.H"
#include "IO_ENV.H"
#include "IO_UTILS.H"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double DEG = PI / 180.0;

// Relief: none within this distance of an airport, the full height this far away (km).
constexpr double RELIEF_FREE_KM = 2.0, RELIEF_FULL_KM = 30.0, RELIEF_MAX_M = 1500.0;
// Levelled ground: the flat zone reaches at most this far from a runway's centre line, then
// the ground blends into the relief over the next stretch (metres).
constexpr double FLAT_MAX_M = 1500.0, FLAT_BLEND_M = 1500.0;
// Towns around the large and medium airports reach this far (km).
constexpr double TOWN_LARGE_KM = 10.0, TOWN_MEDIUM_KM = 5.0;
// Lowest land beside the sea (metres).
constexpr float COAST_MIN_M = 1.0f;
// Every point's noise is read in kilometres on a fixed projection, so a node's value
// depends on its latitude and longitude alone, whatever grid it belongs to.
constexpr double NOISE_COS_LAT = 0.8290375725550417;  // cos 34 degrees

// The clamp lets callers pass any t: values past either end give exactly 0 or 1, which is how the
// blends below come to a stop. For t = 0.25 the result is 0.0625 * 2.5 = 0.15625.
double smooth01(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

uint32_t hash3(int32_t x, int32_t y, uint32_t seed)
{
    // Coordinates are cast to unsigned so that negative cells hash as well as positive ones and
    // the multiplications wrap without undefined behaviour. There is no state, so a cell's value
    // does not depend on the order of calls.
    uint32_t h = seed * 0x9E3779B1u ^ uint32_t(x) * 0x85EBCA77u ^ uint32_t(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// Keeps the low 24 bits and divides by their largest value, so both 0 and 1 can occur.
double lattice(int32_t x, int32_t y, uint32_t seed) { return (hash3(x, y, seed) & 0xFFFFFF) / double(0xFFFFFF); }

// Smooth value noise 0..1 at (x, y) in lattice units.
double value_noise(double x, double y, uint32_t seed)
{
    // floor, not truncation, keeps the fraction in 0..1 for negative coordinates: x = -0.25
    // belongs to cell -1 with fraction 0.75. Truncation would mirror the pattern around zero.
    const double fx = std::floor(x), fy = std::floor(y);
    const int32_t ix = int32_t(fx), iy = int32_t(fy);
    const double u = smooth01(x - fx), v = smooth01(y - fy);
    const double a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
    const double c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
    // Interpolates along x on the lower and the upper edge of the cell, then between the two along
    // y. Neighbouring cells share corner values, so the surface has no seams.
    return (a + (b - a) * u) + ((c + (d - c) * u) - (a + (b - a) * u)) * v;
}

// Fractal relief 0..1 at a point given in kilometres: ridges and valleys, mostly low.
double relief_noise(double xkm, double ykm, uint32_t seed)
{
    // Six layers with wavelengths 40, 20, 10, 5, 2.5 and 1.25 km, each half as strong as the one
    // before. Dividing by the summed amplitudes brings the total back to 0..1.
    double sum = 0, amp = 1, norm = 0, wave = 40.0;
    for (int o = 0; o < 6; o++) {
        // Each layer gets its own seed; with a shared one the layers would read the same lattice
        // values and line up around the origin.
        sum += amp * value_noise(xkm / wave, ykm / wave, seed + uint32_t(o) * 101u);
        norm += amp;
        amp *= 0.5;
        wave *= 0.5;
    }
    const double n = sum / norm;
    // Layer averages up to 0.3 become flat ground and those from 0.9 the full height. An average
    // of 0.5 gives t = 1/3 and so about 0.26, which keeps the relief mostly low.
    return smooth01((n - 0.3) / 0.6);
}

// Metres per node step across longitude and latitude at a row of the grid.
struct grid_metric {
    // A reference, so the grid has to outlive this object.
    const tile_grid &g;
    double km_per_deg;
    // Meridians draw together with latitude, so this step shrinks by the cosine: at 60 degrees it
    // is half of that at the equator.
    double dx(int j) const { return km_per_deg * 1000.0 * std::cos(g.lat(j) * DEG) / g.per_lon; }
    double dy() const { return km_per_deg * 1000.0 / g.per_lat; }
};

// Inverse-distance weighting over the nearest eight control points, and the distance (km)
// to the nearest one, for every node.
void interpolate_controls(const tile_grid &g, const std::vector<tile_control> &pts, double km_per_deg,
                          std::vector<float> &value, std::vector<float> &nearest_km)
{
    // These defaults are the answer when there are no control points: elevation 0 and a huge
    // distance, which earth_terrain reads as far from known ground and so gives full relief.
    value.assign(g.count(), 0.0f);
    nearest_km.assign(g.count(), 1e9f);
    if (pts.empty()) return;
    // Buckets of a quarter degree.
    const double bs = 0.25;
    double la0 = 1e9, lo0 = 1e9, la1 = -1e9, lo1 = -1e9;
    for (const tile_control &p : pts) {
        la0 = std::min(la0, p.lat);
        lo0 = std::min(lo0, p.lon);
        la1 = std::max(la1, p.lat);
        lo1 = std::max(lo1, p.lon);
    }
    // The + 1 keeps at least one bucket each way, even when all points share one position, and
    // makes room for the points on the far edge.
    const int bw = int((lo1 - lo0) / bs) + 1, bh = int((la1 - la0) / bs) + 1;
    std::vector<std::vector<int>> bucket(size_t(bw) * bh);
    for (size_t k = 0; k < pts.size(); k++) {
        const int bx = std::clamp(int((pts[k].lon - lo0) / bs), 0, bw - 1);
        const int by = std::clamp(int((pts[k].lat - la0) / bs), 0, bh - 1);
        bucket[size_t(by) * bw + bx].push_back(int(k));
    }
    const int want = std::min<int>(8, int(pts.size()));
    // The nearest ones so far, nearest first.
    double bd[8];
    int bi[8];
    for (int j = 0; j < g.nj(); j++) {
        const double lat = g.lat(j), cl = std::cos(lat * DEG);
        for (int i = 0; i < g.ni(); i++) {
            const double lon = g.lon(i);
            // The node may lie outside the points' bounding box, so these can be negative or past
            // the end. consider drops such buckets, and the rings grow until they meet the points.
            const int cx = int(std::floor((lon - lo0) / bs)), cy = int(std::floor((lat - la0) / bs));
            int n = 0;
            auto consider = [&](int bx, int by) {
                if (bx < 0 || by < 0 || bx >= bw || by >= bh) return;
                for (int k : bucket[size_t(by) * bw + bx]) {
                    // East-west differences are scaled by the cosine at the node's latitude, a
                    // flat approximation that serves for nearby points.
                    const double ex = (pts[size_t(k)].lon - lon) * cl, ey = pts[size_t(k)].lat - lat;
                    const double d2 = (ex * ex + ey * ey) * km_per_deg * km_per_deg;
                    if (n == want && d2 >= bd[want - 1]) continue;
                    // While fewer than want are held the list grows by one; after that the new
                    // point overwrites the farthest. It then moves forward to its place, so bd
                    // stays sorted.
                    int at = n < want ? n++ : want - 1;
                    // Equal distances keep the earlier point first, whatever order the rings give.
                    while (at > 0 && (bd[at - 1] > d2 || (bd[at - 1] == d2 && bi[at - 1] > k))) {
                        bd[at] = bd[at - 1];
                        bi[at] = bi[at - 1];
                        at--;
                    }
                    bd[at] = d2;
                    bi[at] = k;
                }
            };
            for (int r = 0;; r++) {
                // The rows take the corners of the ring and the columns below leave them out,
                // while the r > 0 tests keep ring 0 to a single visit. A bucket visited twice
                // would enter its points twice and double their weight.
                for (int bx = cx - r; bx <= cx + r; bx++) {
                    consider(bx, cy - r);
                    if (r > 0) consider(bx, cy + r);
                }
                for (int by = cy - r + 1; by <= cy + r - 1; by++) {
                    consider(cx - r, by);
                    if (r > 0) consider(cx + r, by);
                }
                // Points in rings not yet searched lie at least r * bs degrees away.
                const double reach = r * bs * cl * km_per_deg;
                // The farthest point held is already as near as anything outside the searched
                // rings can be, so further rings cannot change the result. The cosine in reach
                // makes it the shorter, east-west bound, which holds for north-south too.
                if (n == want && bd[want - 1] <= reach * reach) break;
                // Beyond this radius all buckets have been visited, on whichever side of them the
                // node lies. It ends the loop where the cosine is near zero and reach hardly
                // grows.
                if (r > bw + bh + std::abs(cx) + std::abs(cy)) break;
            }
            double sw = 0, sv = 0;
            for (int k = 0; k < n; k++) {
                // The weight is one over the squared distance, with a floor that stands for 1 m,
                // so a node right on a point does not divide by zero. Points of 100 m at 1 km and
                // 200 m at 2 km weigh 1 and 0.25, giving 150 / 1.25 = 120 m.
                const double w = 1.0 / std::max(bd[k], 1e-6);
                sw += w;
                sv += w * pts[size_t(bi[k])].elev_m;
            }
            value[g.at(i, j)] = float(sw > 0 ? sv / sw : 0);
            if (n > 0) nearest_km[g.at(i, j)] = float(std::sqrt(bd[0]));
        }
    }
}

// Box blur of ri nodes across longitude and rj across latitude, edges clamped.
std::vector<float> box_blur(const tile_grid &g, const std::vector<float> &in, int ri, int rj)
{
    const int ni = g.ni(), nj = g.nj();
    // The blur runs first along rows into tmp, then along columns into out. Writing back into the
    // source would feed already averaged values into the following nodes.
    std::vector<float> tmp(in.size()), out(in.size());
    for (int j = 0; j < nj; j++)
        for (int i = 0; i < ni; i++) {
            double s = 0;
            // An index past the edge repeats the edge node, so the divisor stays 2 * ri + 1. With
            // ri = 1 and a row starting 0, 3, the first node gets (0 + 0 + 3) / 3 = 1.
            for (int d = -ri; d <= ri; d++) s += in[g.at(std::clamp(i + d, 0, ni - 1), j)];
            tmp[g.at(i, j)] = float(s / (2 * ri + 1));
        }
    for (int j = 0; j < nj; j++)
        for (int i = 0; i < ni; i++) {
            double s = 0;
            for (int d = -rj; d <= rj; d++) s += tmp[g.at(i, std::clamp(j + d, 0, nj - 1))];
            out[g.at(i, j)] = float(s / (2 * rj + 1));
        }
    return out;
}

// Distance (km) from every node to the nearest sea node, by two chamfer passes.
std::vector<float> sea_distance(const tile_grid &g, const std::vector<uint8_t> &mask, double km_per_deg)
{
    const int ni = g.ni(), nj = g.nj();
    // Without a sea node in the grid all distances stay at this huge value, and the whole grid
    // counts as far inland. Lakes are not sources.
    std::vector<float> d(g.count(), 1e9f);
    for (size_t k = 0; k < d.size(); k++)
        if (mask[k] == MASK_SEA) d[k] = 0.0f;
    const grid_metric m{g, km_per_deg};
    const float dy = float(m.dy() / 1000.0);
    auto relax = [&](int i, int j, int di, int dj, float step) {
        const int a = i + di, b = j + dj;
        // Neighbours off the grid are skipped, so sea beyond the edge has no influence.
        if (a < 0 || b < 0 || a >= ni || b >= nj) return;
        const float v = d[g.at(a, b)] + step;
        if (v < d[g.at(i, j)]) d[g.at(i, j)] = v;
    };
    // Goes towards higher rows and columns and looks at neighbours this pass has already handled,
    // so a distance spreads across the whole grid in one sweep. The second pass does the same the
    // other way round; both are needed, as sea may lie on any side.
    for (int j = 0; j < nj; j++) {
        // Distances are sums of straight and diagonal steps, not true straight lines: a node two
        // across and one up from the sea gets dx + dd. The steps are taken at the latitude of the
        // row being relaxed.
        const float dx = float(m.dx(j) / 1000.0), dd = std::sqrt(dx * dx + dy * dy);
        for (int i = 0; i < ni; i++) {
            relax(i, j, -1, 0, dx);
            relax(i, j, 0, -1, dy);
            relax(i, j, -1, -1, dd);
            relax(i, j, 1, -1, dd);
        }
    }
    for (int j = nj - 1; j >= 0; j--) {
        const float dx = float(m.dx(j) / 1000.0), dd = std::sqrt(dx * dx + dy * dy);
        for (int i = ni - 1; i >= 0; i--) {
            relax(i, j, 1, 0, dx);
            relax(i, j, 0, 1, dy);
            relax(i, j, 1, 1, dd);
            relax(i, j, -1, 1, dd);
        }
    }
    return d;
}

// The ground levelled around the runways: per node the weight (1 on the flat zone, falling
// to 0 over the blend), the elevation it is levelled to, whether the node is a corner of
// a cell under a runway (ground, whatever the mask says) and whether it lies on the flat
// zone (airport grounds).
struct levelling {
    std::vector<float> w, elev;
    std::vector<uint8_t> core, flat;
    // The rank of the runway that set the node, or -1 while none has touched it. level_runways
    // needs it to settle overlaps; w and elev mean nothing where it is -1.
    std::vector<int> rank;
};

levelling level_runways(const tile_grid &g, const std::vector<tile_airport> &apts, double km_per_deg)
{
    levelling lv;
    lv.w.assign(g.count(), 0.0f);
    lv.elev.assign(g.count(), 0.0f);
    lv.core.assign(g.count(), 0);
    lv.flat.assign(g.count(), 0);
    lv.rank.assign(g.count(), -1);
    const double mpd = km_per_deg * 1000.0;
    for (size_t a = 0; a < apts.size(); a++) {
        const tile_airport &ap = apts[a];
        for (const tile_runway &r : ap.rwy) {
            const double cl = std::cos(r.lat * DEG);
            // Ends in metres east and north of the runway's centre.
            const double hx = std::sin(r.hdg * DEG) * r.len_m / 2, hy = std::cos(r.hdg * DEG) * r.len_m / 2;
            // Half the runway length, capped: a 2000 m runway is flat to 1000 m from its centre
            // line, a 4000 m one to 1500 m.
            const double reach = std::min(r.len_m / 2, FLAT_MAX_M);
            // A node with any weight lies less than reach plus the blend from the centre line,
            // hence at most half a runway length more from the centre. The box built from this
            // margin therefore holds all such nodes.
            const double margin = reach + FLAT_BLEND_M + std::hypot(hx, hy) + 1000.0;
            const int i0 = std::max(0, int(std::floor((r.lon - margin / (mpd * cl) - g.lon_w) * g.per_lon)));
            const int i1 = std::min(g.ni() - 1, int(std::ceil((r.lon + margin / (mpd * cl) - g.lon_w) * g.per_lon)));
            const int j0 = std::max(0, int(std::floor((r.lat - margin / mpd - g.lat_s) * g.per_lat)));
            const int j1 = std::min(g.nj() - 1, int(std::ceil((r.lat + margin / mpd - g.lat_s) * g.per_lat)));
            // A runway far off the grid leaves an empty box after clamping. The test has to come
            // before core_here is sized from these bounds.
            if (i0 > i1 || j0 > j1) continue;
            // A rank: larger airports, then longer runways, win where levelled grounds meet.
            const int rank = ap.size * 100000 + int(std::min(r.len_m, 99999.0));
            // The corners of every cell the runway's pavement crosses.
            std::vector<uint8_t> core_here(size_t(i1 - i0 + 1) * (j1 - j0 + 1), 0);
            // Samples the pavement about every 25 m, 120 steps for 3000 m. At least two steps make
            // sure that both ends and the middle are sampled.
            const int steps = std::max(2, int(r.len_m / 25.0));
            for (int s = 0; s <= steps; s++) {
                const double t = double(s) / steps * 2.0 - 1.0;
                for (int side = -1; side <= 1; side++) {
                    // Follows the left edge, the centre line and the right edge. (cos, -sin) of
                    // the heading points to the right of it: for heading 90, side 1 moves south.
                    const double ex = t * hx + side * std::cos(r.hdg * DEG) * r.width_m / 2;
                    const double ny = t * hy - side * std::sin(r.hdg * DEG) * r.width_m / 2;
                    const double lat = r.lat + ny / mpd, lon = r.lon + ex / (mpd * cl);
                    // floor sends points just west or south of the grid to cell -1, where
                    // truncation would pull them into cell 0.
                    const int ci = int(std::floor((lon - g.lon_w) * g.per_lon));
                    const int cj = int(std::floor((lat - g.lat_s) * g.per_lat));
                    for (int di = 0; di <= 1; di++)
                        for (int dj = 0; dj <= 1; dj++) {
                            const int ii = ci + di, jj = cj + dj;
                            if (ii < i0 || ii > i1 || jj < j0 || jj > j1) continue;
                            core_here[size_t(jj - j0) * (i1 - i0 + 1) + (ii - i0)] = 1;
                        }
                }
            }
            for (int j = j0; j <= j1; j++)
                for (int i = i0; i <= i1; i++) {
                    const double ex = (g.lon(i) - r.lon) * mpd * cl, ny = (g.lat(j) - r.lat) * mpd;
                    const double len2 = hx * hx + hy * hy;
                    // Projects the node on the centre line and stops at the ends, so the flat zone
                    // is rounded off around them. A runway of zero length falls back to the
                    // distance from its centre.
                    const double t = len2 > 0 ? std::clamp((ex * hx + ny * hy) / len2, -1.0, 1.0) : 0.0;
                    const double d = std::hypot(ex - t * hx, ny - t * hy);
                    const bool core = core_here[size_t(j - j0) * (i1 - i0 + 1) + (i - i0)] != 0;
                    // Corners of pavement cells are flat even when they lie beyond reach, as can
                    // happen with a short runway on a coarse grid. Otherwise the ground under the
                    // pavement would tilt.
                    const bool flat = core || d <= reach;
                    const double w = flat ? 1.0 : 1.0 - smooth01((d - reach) / FLAT_BLEND_M);
                    if (w <= 0) continue;
                    const size_t k = g.at(i, j);
                    // A runway takes a node that nothing has touched, and a flat zone takes it
                    // from a blend. Between two flat zones the higher rank wins, between two
                    // blends the greater weight. On a tie the runway handled first keeps the node.
                    const bool take = lv.rank[k] < 0 || (flat && !lv.flat[k]) ||
                                      (flat == bool(lv.flat[k]) && (flat ? rank > lv.rank[k] : w > lv.w[k]));
                    if (take) {
                        lv.w[k] = float(w);
                        // The airport's elevation, not one per runway, so all runways of an
                        // airport are levelled to the same height.
                        lv.elev[k] = float(ap.elev_m);
                        lv.rank[k] = rank;
                        lv.flat[k] = flat;
                    }
                    // Stands outside the take test: pavement stays marked even where another
                    // runway decided the elevation, because the callers use core to make land and
                    // to close nodes to lines.
                    if (core) lv.core[k] = 1;
                }
        }
    }
    return lv;
}

// Every lake, one level: the lowest ground of its nodes.
void level_lakes(const tile_grid &g, const std::vector<uint8_t> &mask, std::vector<float> &elev)
{
    std::vector<uint8_t> seen(g.count(), 0);
    std::vector<size_t> stack, comp;
    for (size_t s = 0; s < g.count(); s++) {
        if (mask[s] != MASK_LAKE || seen[s]) continue;
        comp.clear();
        stack.assign(1, s);
        // Marked when pushed, not when popped, so a node enters the stack once however many
        // neighbours reach it. The explicit stack also keeps large lakes from recursing deeply.
        seen[s] = 1;
        float low = std::numeric_limits<float>::max();
        while (!stack.empty()) {
            const size_t k = stack.back();
            stack.pop_back();
            comp.push_back(k);
            low = std::min(low, elev[k]);
            // Splits the index as j * ni + i, so this relies on g.at storing nodes row by row. The
            // line router further down does the same.
            const int i = int(k % size_t(g.ni())), j = int(k / size_t(g.ni()));
            // Side neighbours join a lake, diagonal ones do not: two lakes touching at a corner
            // can have different levels.
            const int nb[4][2] = {{i - 1, j}, {i + 1, j}, {i, j - 1}, {i, j + 1}};
            for (const auto &n : nb) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= g.ni() || n[1] >= g.nj()) continue;
                const size_t q = g.at(n[0], n[1]);
                if (mask[q] == MASK_LAKE && !seen[q]) {
                    seen[q] = 1;
                    stack.push_back(q);
                }
            }
        }
        // Has to wait until the whole lake is collected, since the lowest node may be the last one
        // found.
        for (size_t k : comp) elev[k] = low;
    }
}

// Towns around the large (10 km) and medium (5 km) airports.
std::vector<uint8_t> towns(const tile_grid &g, const std::vector<tile_airport> &apts)
{
    std::vector<uint8_t> t(g.count(), 0);
    for (const tile_airport &a : apts) {
        if (a.size < 1) continue;
        const double r_km = a.size >= 2 ? TOWN_LARGE_KM : TOWN_MEDIUM_KM;
        const double cl = std::cos(a.lat * DEG);
        const double rlat = r_km / EARTH_KM_PER_DEG, rlon = rlat / cl;
        // The box uses the same cosine as the distance below, so it encloses the circle; the
        // distance test then cuts off the corners.
        const int i0 = std::max(0, int(std::floor((a.lon - rlon - g.lon_w) * g.per_lon)));
        const int i1 = std::min(g.ni() - 1, int(std::ceil((a.lon + rlon - g.lon_w) * g.per_lon)));
        const int j0 = std::max(0, int(std::floor((a.lat - rlat - g.lat_s) * g.per_lat)));
        const int j1 = std::min(g.nj() - 1, int(std::ceil((a.lat + rlat - g.lat_s) * g.per_lat)));
        for (int j = j0; j <= j1; j++)
            for (int i = i0; i <= i1; i++) {
                const double d = std::hypot((g.lon(i) - a.lon) * cl, g.lat(j) - a.lat) * EARTH_KM_PER_DEG;
                if (d <= r_km) t[g.at(i, j)] = 1;
            }
    }
    return t;
}

// The ground at a point between the nodes.
float ground_at(const tile_grid &g, const std::vector<float> &elev, double lat, double lon)
{
    const double x = (lon - g.lon_w) * g.per_lon, y = (lat - g.lat_s) * g.per_lat;
    // Stops one short of the last node so that i + 1 and j + 1 exist; a point on the last column
    // gets u = 1 and reads that column exactly. The grid needs at least two nodes each way.
    const int i = std::clamp(int(x), 0, g.ni() - 2), j = std::clamp(int(y), 0, g.nj() - 2);
    const double u = x - i, v = y - j;
    const double a = elev[g.at(i, j)], b = elev[g.at(i + 1, j)], c = elev[g.at(i, j + 1)], d = elev[g.at(i + 1, j + 1)];
    return float((a * (1 - u) + b * u) * (1 - v) + (c * (1 - u) + d * u) * v);
}

// Heliports, one after the other: a pad on the ground lies level at its elevation, so the
// loader has nothing to flatten and digs no pit; a pad a little above the ground stands on a
// building, as the loader will build it; a pad far above it marks ground the synthesized
// relief missed, and the ground rises to it. The corners of a pad's cell then stay as they
// are for the pads after it, as do the airports' levelled grounds; pads on water stay too.
void level_pads(const tile_grid &g, const std::vector<tile_airport> &heliports, const std::vector<uint8_t> &mask,
                const levelling &airports, std::vector<float> &elev, double km_per_deg)
{
    std::vector<uint8_t> fixed(g.count(), 0);
    for (size_t k = 0; k < g.count(); k++) fixed[k] = airports.flat[k];
    const double mpd = km_per_deg * 1000.0;
    for (const tile_airport &h : heliports) {
        const double x = (h.lon - g.lon_w) * g.per_lon, y = (h.lat - g.lat_s) * g.per_lat;
        // Skips pads outside the grid, and those on its last row or column, so that all four
        // corners of the pad's cell exist.
        if (x < 0 || y < 0 || x >= g.ni() - 1 || y >= g.nj() - 1) continue;
        const int ci = int(x), cj = int(y);
        size_t corner[4];
        bool on_land = true, clash = false;
        const float pad = float(h.elev_m);
        for (int c = 0; c < 4; c++) {
            // The two bits of c choose the corner: 0 is south-west, 1 south-east, 2 north-west, 3
            // north-east.
            corner[c] = g.at(ci + (c & 1), cj + (c >> 1));
            if (mask[corner[c]] != MASK_LAND) on_land = false;
            // A fixed corner at another height cannot be moved, so the pad could not lie level. A
            // fixed corner already at the pad's height does no harm.
            if (fixed[corner[c]] && elev[corner[c]] != pad) clash = true;
        }
        if (!on_land) continue;
        // Measured on the ground as earlier pads have left it, so the order of the heliports
        // affects the result.
        const double above = h.elev_m - ground_at(g, elev, h.lat, h.lon);
        if (clash || (above > PAD_ON_ROOF_M && above <= PAD_ON_HILL_M)) {
            // The ground stays as it is, but its corners are fixed so that a later pad cannot
            // shift it under this one.
            for (size_t k : corner) fixed[k] = 1;
            continue;
        }
        const double cl = std::cos(h.lat * DEG), reach = FLAT_BLEND_M;
        const int i0 = std::max(0, int(std::floor((h.lon - reach / (mpd * cl) - g.lon_w) * g.per_lon)));
        const int i1 = std::min(g.ni() - 1, int(std::ceil((h.lon + reach / (mpd * cl) - g.lon_w) * g.per_lon)));
        const int j0 = std::max(0, int(std::floor((h.lat - reach / mpd - g.lat_s) * g.per_lat)));
        const int j1 = std::min(g.nj() - 1, int(std::ceil((h.lat + reach / mpd - g.lat_s) * g.per_lat)));
        for (int j = j0; j <= j1; j++)
            for (int i = i0; i <= i1; i++) {
                const size_t k = g.at(i, j);
                if (fixed[k]) continue;
                const bool core = i >= ci && i <= ci + 1 && j >= cj && j <= cj + 1;
                const double d = std::hypot((g.lon(i) - h.lon) * mpd * cl, (g.lat(j) - h.lat) * mpd);
                const double w = core ? 1.0 : 1.0 - smooth01(d / reach);
                // Moves the ground part of the way to the pad: all the way at w = 1, half way at w
                // = 0.5, and not at all from FLAT_BLEND_M outwards. Fixed nodes were skipped
                // above, so runways keep their level.
                elev[k] += float((pad - elev[k]) * w);
                // Sets the height exactly, as the step above may round. Later pads compare fixed
                // corners with !=, where a tiny difference would count as a clash.
                if (core) elev[k] = pad;
            }
        for (size_t k : corner) fixed[k] = 1;
    }
}

}  // namespace

terrain_field earth_terrain(const earth_inputs &in)
{
    const tile_grid &g = in.grid;
    terrain_field f;
    f.grid = g;
    std::vector<uint8_t> mask = in.mask;
    // A mask shorter than the grid is filled up with land, so the lookups below stay in range.
    mask.resize(g.count(), MASK_LAND);

    std::vector<float> idw, near_km;
    interpolate_controls(g, in.control, EARTH_KM_PER_DEG, idw, near_km);
    // A 3 km box: two node steps either way across longitude, three across latitude.
    const std::vector<float> base = box_blur(g, idw, 2, 3);
    // Taken from the mask before runway cores become land, so a runway built out into the sea
    // still counts as being at the shore.
    const std::vector<float> sea_km = sea_distance(g, mask, EARTH_KM_PER_DEG);
    const levelling lv = level_runways(g, in.airports, EARTH_KM_PER_DEG);
    const std::vector<uint8_t> town = towns(g, in.airports);

    f.elev.assign(g.count(), 0.0f);
    f.use.assign(g.count(), USE_SEA);
    for (int j = 0; j < g.nj(); j++)
        for (int i = 0; i < g.ni(); i++) {
            const size_t k = g.at(i, j);
            const double xkm = g.lon(i) * EARTH_KM_PER_DEG * NOISE_COS_LAT, ykm = g.lat(j) * EARTH_KM_PER_DEG;
            // Relief needs distance from both the control points and the sea. At 16 km from a
            // point the first factor is 0.5, at 2 km from the sea the second is 0.5, so the
            // amplitude is 1500 * 0.25 = 375 m.
            const double amp = RELIEF_MAX_M * smooth01((near_km[k] - RELIEF_FREE_KM) / (RELIEF_FULL_KM - RELIEF_FREE_KM)) *
                               smooth01(sea_km[k] / 4.0);
            const double ground = base[k] + amp * relief_noise(xkm, ykm, in.seed);
            // Weight 1 replaces the ground by the airport's elevation, weight 0 leaves it, and
            // values between slope from one to the other.
            f.elev[k] = float(ground + (lv.elev[k] - ground) * lv.w[k]);
            if (lv.core[k]) mask[k] = MASK_LAND;  // runways lie on the ground
        }
    // Needs the mask with the runway cores already turned into land. It also runs before the lakes
    // are levelled, because a pad's blend can tilt lake nodes and level_lakes brings them back to
    // one height.
    level_pads(g, in.heliports, mask, lv, f.elev, EARTH_KM_PER_DEG);
    level_lakes(g, mask, f.elev);
    for (int j = 0; j < g.nj(); j++)
        for (int i = 0; i < g.ni(); i++) {
            const size_t k = g.at(i, j);
            if (mask[k] == MASK_SEA) {
                // Blur, relief and blends may have raised sea nodes, so the sea is set to 0 only
                // after all of them.
                f.elev[k] = 0.0f;
                f.use[k] = USE_SEA;
                continue;
            }
            if (mask[k] == MASK_LAKE) {
                f.use[k] = USE_LAKE;
                continue;
            }
            bool by_sea = false;
            for (int dj = -1; dj <= 1; dj++)
                for (int di = -1; di <= 1; di++) {
                    const int a = i + di, b = j + dj;
                    if (a >= 0 && b >= 0 && a < g.ni() && b < g.nj() && mask[g.at(a, b)] == MASK_SEA) by_sea = true;
                }
            // Land touching the sea, diagonally too, is kept at 1 m or more, so the shore does not
            // sink to or below the water at 0.
            if (by_sea) f.elev[k] = std::max(f.elev[k], COAST_MIN_M);
            const float e = f.elev[k];
            int use;
            // The first match wins, so the order matters. A town at 1600 m is conifer, not urban.
            // At 100 m and outside towns, land 10 km from the sea is grass, 30 km shrubs, 50 km
            // semi-desert and 90 km bare desert.
            if (lv.flat[k]) use = USE_GRASS;
            else if (e >= 3000) use = USE_TUNDRA;
            else if (e >= 1500) use = USE_CONIFER;
            else if (town[k]) use = USE_URBAN;
            else if (sea_km[k] < 20 && e < 200) use = USE_GRASS;
            else if (sea_km[k] > 80) use = e < 1000 ? USE_BARE_DESERT : USE_SEMI_DESERT;
            else use = sea_km[k] > 45 ? USE_SEMI_DESERT : USE_SHRUBS;
            f.use[k] = use;
        }
    return f;
}

terrain_field mars_terrain(const tile_grid &g, const tile_airport &field, uint32_t seed)
{
    terrain_field f;
    f.grid = g;
    f.elev.assign(g.count(), 0.0f);
    f.use.assign(g.count(), USE_DUST);
    const levelling lv = level_runways(g, {field}, MARS_KM_PER_DEG);
    const double cos_f = std::cos(field.lat * DEG);
    for (int j = 0; j < g.nj(); j++)
        for (int i = 0; i < g.ni(); i++) {
            const double lat = g.lat(j), lon = g.lon(i);
            const double cl = std::cos(lat * DEG);
            // One cosine, that of the field, serves the whole grid. Using each row's own would
            // shear the noise from row to row.
            const double xkm = lon * MARS_KM_PER_DEG * cos_f, ykm = lat * MARS_KM_PER_DEG;
            const double dkm = std::hypot((lon - field.lon) * cl, lat - field.lat) * MARS_KM_PER_DEG;
            // Scales noise and craters together: nothing within 3 km of the field, full strength
            // from 23 km, so no crater cuts into the field itself.
            const double amp = smooth01((dkm - 3.0) / 20.0);
            // Taking off 0.3 allows hollows as well as hills: the term runs from -180 to 420 m.
            double h = 600.0 * (relief_noise(xkm, ykm, seed) - 0.3);
            // Craters of the whole-degree cells around: six per cell, radii 1.5 to 15 km.
            const int cx = int(std::floor(lon)), cy = int(std::floor(lat));
            // Craters reach across cell borders, so the neighbouring cells are searched too, 54
            // craters for each node. Their places and sizes hang on the cell number and the seed,
            // so nodes in different cells see the same crater.
            for (int by = cy - 1; by <= cy + 1; by++)
                for (int bx = cx - 1; bx <= cx + 1; bx++)
                    for (int c = 0; c < 6; c++) {
                        const uint32_t s = seed * 31u + uint32_t(c) * 7919u;
                        const double clat = by + lattice(bx, by, s), clon = bx + lattice(bx, by, s + 1u);
                        // The cube makes small craters common and large ones rare: a hash value of
                        // 0.5 gives 1.5 + 13.5 * 0.125, about 3.2 km.
                        const double r = 1.5 + 13.5 * std::pow(lattice(bx, by, s + 2u), 3.0);
                        const double d = std::hypot((lon - clon) * cl, lat - clat) * MARS_KM_PER_DEG;
                        const double t = d / r;
                        if (t > 2.5) continue;
                        const double depth = 200.0 * r, rim = 50.0 * r;  // metres for r in km
                        // A bowl inside the radius and a fading rim outside; both give rim at t =
                        // 1, so they meet without a step. For r = 4 the floor lies 800 m down and
                        // the rim 200 m up. At the cut-off of 2.5 radii the rim has faded to
                        // almost nothing.
                        h += t < 1.0 ? -depth + (depth + rim) * t * t : rim * std::exp(-((t - 1.0) / 0.45) * ((t - 1.0) / 0.45));
                    }
            const size_t k = g.at(i, j);
            const double ground = field.elev_m + amp * h;
            f.elev[k] = float(ground + (lv.elev[k] - ground) * lv.w[k]);
        }
    return f;
}

std::vector<tile_line> clip_lines(const std::vector<tile_line> &lines, int lat, int lon)
{
    std::vector<tile_line> out;
    const double la0 = lat, la1 = lat + 1.0, lo0 = lon, lo1 = lon + 1.0;
    for (const tile_line &l : lines) {
        tile_line cur;
        auto flush = [&] {
            // Pieces of a single point are dropped, such as a line that just touches a corner of
            // the tile.
            if (cur.pts.size() >= 2) out.push_back(cur);
            cur.pts.clear();
        };
        auto add = [&](double a, double b) {
            // The clamp takes up rounding in pa + t * da, which can land slightly outside the
            // border. Following segments share a point, and the comparison keeps it from being
            // stored twice.
            const std::pair<double, double> p{std::clamp(a, la0, la1), std::clamp(b, lo0, lo1)};
            if (cur.pts.empty() || cur.pts.back() != p) cur.pts.push_back(p);
        };
        for (size_t k = 0; k + 1 < l.pts.size(); k++) {
            // Liang-Barsky on the segment from p to q.
            const double pa = l.pts[k].first, pb = l.pts[k].second, qa = l.pts[k + 1].first, qb = l.pts[k + 1].second;
            const double da = qa - pa, db = qb - pb;
            double t0 = 0, t1 = 1;
            bool in = true;
            // One entry per border: west, east, south, north. pp is the movement towards the
            // outside of that border, and qq is how far inside it the start lies, negative when
            // outside.
            const double pp[4] = {-db, db, -da, da}, qq[4] = {pb - lo0, lo1 - pb, pa - la0, la1 - pa};
            for (int e = 0; e < 4 && in; e++) {
                // A segment parallel to a border never crosses it, so it is rejected if it starts
                // outside. This also avoids dividing by zero, for segments of no length too.
                if (pp[e] == 0) {
                    if (qq[e] < 0) in = false;
                } else {
                    const double t = qq[e] / pp[e];
                    // Crossings inwards raise t0, crossings outwards lower t1, and the part
                    // between them lies inside. For a tile from longitude 10 to 11, a segment from
                    // 9.5 to 10.5 gets t0 = 0.5 from the west border and keeps t1 = 1.
                    if (pp[e] < 0) t0 = std::max(t0, t);
                    else t1 = std::min(t1, t);
                    if (t0 > t1) in = false;
                }
            }
            if (!in) {
                flush();
                continue;
            }
            // t0 above 0 means the line comes in from outside, so a new piece begins; t1 below 1
            // means it goes out, so the piece ends. A line that leaves and returns becomes
            // separate pieces, not one with a false link along the border.
            if (t0 > 0) flush();
            add(pa + t0 * da, pb + t0 * db);
            add(pa + t1 * da, pb + t1 * db);
            if (t1 < 1) flush();
        }
        flush();
    }
    return out;
}

bool write_tile(const terrain_field &f, int lat, int lon, int planet, const std::vector<tile_line> &rivers,
                const tile_network *net)
{
    const tile_grid &g = f.grid;
    const int imax = file_imax[planet], jmax = file_jmax[planet];
    // The tile's corner as a node index, which may lie off the grid.
    const int i0 = (lon - g.lon_w) * g.per_lon, j0 = (lat - g.lat_s) * g.per_lat;
    // Refuses a grid whose spacing differs from the file's, and a tile not wholly inside, far
    // edges included. It comes before the first global is written, so a refusal leaves them
    // unchanged.
    if (g.per_lon != imax || g.per_lat != jmax || i0 < 0 || j0 < 0 || i0 + imax >= g.ni() || j0 + jmax >= g.nj())
        return false;
    prg.planet = planet;
    pth.custom_scene_path[0] = 0;
    *env_cell.map_lat_file = float(lat);
    *env_cell.map_lon_file = float(lon);
    for (int j = 0; j <= jmax; j++)
        for (int i = 0; i <= imax; i++) {
            // The last row and column are the first ones of the neighbouring tiles, so adjoining
            // tiles store the same edge heights. The output arrays are indexed by longitude first,
            // then latitude.
            const size_t k = g.at(i0 + i, j0 + j);
            planelat[i][j] = float(lat + double(j) / jmax);
            planelon[i][j] = float(lon + double(i) / imax);
            planexyz[i][j][0] = planexyz[i][j][2] = 0.0f;
            planexyz[i][j][1] = f.elev[k];
            landuse[i][j] = f.use[k];
            const float st[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            std::memcpy(planest[i][j], st, sizeof st);
            tex_polys[i][j] = i_in[i][j] = j_in[i][j] = ter_body_id[i][j] = 0;
        }
    // These lists are global and still hold the previous tile's content, which would otherwise end
    // up in this one.
    vec_INS.clear();
    vec_MOD.clear();
    for (auto *v : {&vec_roads, &vec_trail, &vec_rails, &vec_power, &vec_taxis, &vec_river}) v->clear();
    auto file = [&](const std::vector<tile_line> &lines, std::vector<vec_lin_struct> &to) {
        for (const tile_line &l : clip_lines(lines, lat, lon))
            for (size_t k = 0; k < l.pts.size(); k++) {
                vec_lin_struct p = zero_lin;
                p.data[0] = std::clamp(float(l.pts[k].first), float(lat), float(lat + 1));
                p.data[1] = std::clamp(float(l.pts[k].second), float(lon), float(lon + 1));
                // All lines of a kind share one list, so the last point of each line carries -999
                // to separate it from the next.
                p.data[8] = k + 1 == l.pts.size() ? -999.0f : 1.0f;
                to.push_back(p);
            }
    };
    file(rivers, vec_river);
    // net may be null; the tile then has rivers and no other lines. Highways and roads go into the
    // same list.
    if (net) {
        file(net->highways, vec_roads);
        file(net->roads, vec_roads);
        file(net->trails, vec_trail);
        file(net->rails, vec_rails);
        file(net->power, vec_power);
    }
    for (int k = 0; k < ENV_TEX_NAMES; k++) std::strcpy(env_cell.texpath[k], "Untitled");
    return IO_env(1) == 1;
}

void hemisphere_colour(uint8_t m, double lat, double lon, float rgb[3])
{
    if (m != MASK_LAND) {
        // Deep blue seas, a little lighter lakes and shelves near the poles.
        const float p = float(std::fabs(lat) / 90.0);
        rgb[0] = 0.06f + 0.08f * p;
        rgb[1] = 0.16f + 0.10f * p;
        rgb[2] = m == MASK_LAKE ? 0.50f : 0.42f + 0.06f * p;
        return;
    }
    const double a = std::fabs(lat);
    // Ice caps, tundra and boreal green, temperate green, the dry belts, the tropical forests.
    struct band {
        double lat;
        float r, g, b;
    };
    static const band bands[] = {{0, 0.13f, 0.33f, 0.10f},  {12, 0.20f, 0.38f, 0.12f}, {20, 0.62f, 0.55f, 0.36f},
                                 {28, 0.72f, 0.62f, 0.42f}, {36, 0.45f, 0.48f, 0.26f}, {48, 0.25f, 0.40f, 0.18f},
                                 {60, 0.30f, 0.36f, 0.24f}, {68, 0.55f, 0.55f, 0.50f}, {74, 0.92f, 0.93f, 0.95f},
                                 {90, 0.96f, 0.97f, 0.99f}};
    // Stops at the last pair of bands, so b + 1 stays a valid index. This relies on the table
    // rising in latitude. For 30 degrees b is 3, t is (30 - 28) / 8 = 0.25, and red becomes 0.72 -
    // 0.27 * 0.25 = 0.6525.
    int b = 0;
    while (b + 2 < int(sizeof bands / sizeof bands[0]) && a > bands[b + 1].lat) b++;
    const double t = std::clamp((a - bands[b].lat) / (bands[b + 1].lat - bands[b].lat), 0.0, 1.0);
    rgb[0] = float(bands[b].r + (bands[b + 1].r - bands[b].r) * t);
    rgb[1] = float(bands[b].g + (bands[b + 1].g - bands[b].g) * t);
    rgb[2] = float(bands[b].b + (bands[b + 1].b - bands[b].b) * t);
    // Antarctica is ice from its coast.
    if (lat < -62) rgb[0] = rgb[1] = 0.95f, rgb[2] = 0.98f;
    // Seeded mottling so the land is not flat colour.
    const double n = value_noise(lon / 3.0, lat / 3.0, 77u) * 0.6 + value_noise(lon, lat, 78u) * 0.4;
    // Brightness varies from 0.85 to 1.15 around the band's colour. The pale ice can pass 1 this
    // way, hence the clamp below.
    const float s = float(0.85 + 0.3 * n);
    for (int c = 0; c < 3; c++) rgb[c] = std::clamp(rgb[c] * s, 0.0f, 1.0f);
}

std::vector<tile_line> read_gmt_lines(const std::string &text)
{
    std::vector<tile_line> out;
    std::istringstream in(text);
    std::string row;
    tile_line cur;
    auto flush = [&] {
        if (cur.pts.size() >= 2) out.push_back(cur);
        cur.pts.clear();
    };
    while (std::getline(in, row)) {
        if (row.empty() || row[0] == '#') continue;
        if (row[0] == '>') {
            flush();
            continue;
        }
        std::istringstream r(row);
        double lon, lat;
        // Rows give longitude first while the points store latitude first, so the two change
        // places here. A row that does not start with two numbers is skipped without ending the
        // line.
        if (r >> lon >> lat) cur.pts.emplace_back(lat, lon);
    }
    // The last line has no separator after it and would be lost without this.
    flush();
    return out;
}

namespace {

// Node classes of the line router.
enum : uint8_t { ROUTE_BLOCKED = 0, ROUTE_LAND = 1, ROUTE_LAKE = 2 };

uint32_t name_seed(const std::string &s, uint32_t seed)
{
    uint32_t h = 2166136261u ^ seed;
    // unsigned char keeps bytes above 127 from being sign-extended, so the seed does not depend on
    // whether plain char is signed.
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// Shortest paths over the nodes of a field: eight neighbours, no move steeper than the
// grade limit at any quarter of it, a cost factor per node.
struct line_router {
    const tile_grid &g;
    const std::vector<float> &elev;
    // The caller fills this to the grid's size and sets the box and mpd before the first search;
    // the constructor does none of that.
    std::vector<uint8_t> cls;
    int i0 = 0, i1 = 0, j0 = 0, j1 = 0;  // the box's nodes
    double mpd = 0;
    // Working space that route resets on each call, so one router can run one search at a time.
    std::vector<float> dist;
    std::vector<int> from;

    line_router(const tile_grid &grid, const std::vector<float> &e) : g(grid), elev(e) {}

    double step_x(double lat) const { return mpd * std::cos(lat * DEG) / g.per_lon; }
    double step_y() const { return mpd / g.per_lat; }
    double metres(int i, int j, int a, int b) const
    {
        // Uses the mean latitude of the two nodes, so the length is the same in both directions.
        return std::hypot((a - i) * step_x((g.lat(j) + g.lat(b)) * 0.5), (b - j) * step_y());
    }
    bool inside(int i, int j) const { return i >= i0 && i <= i1 && j >= j0 && j <= j1; }

    bool gentle(int i, int j, int a, int b) const
    {
        // Tests four quarters instead of the two ends alone, since the ground inside a cell can
        // rise and fall between nodes of equal height. On a 400 m move, each 100 m quarter must
        // stay within the limit, uphill and downhill.
        const double len = metres(i, j, a, b) / 4.0;
        double prev = elev[g.at(i, j)];
        for (int q = 1; q <= 4; q++) {
            const double t = q / 4.0;
            const double h = q == 4 ? elev[g.at(a, b)]
                                    : ground_at(g, elev, g.lat(j) + (g.lat(b) - g.lat(j)) * t, g.lon(i) + (g.lon(a) - g.lon(i)) * t);
            if (std::fabs(h - prev) > LINE_GRADE_MAX * len) return false;
            prev = h;
        }
        return true;
    }

    // The nodes from s to t, both included; empty when t cannot be reached.
    std::vector<size_t> route(size_t s, size_t t, const std::vector<float> &factor)
    {
        const int ni = g.ni();
        dist.assign(g.count(), std::numeric_limits<float>::infinity());
        from.assign(g.count(), -1);
        const int ti = int(t % size_t(ni)), tj = int(t / size_t(ni));
        // The straight distance to the goal steers the search. This relies on cost factors of at
        // least 1, as synth_network supplies; with smaller ones the guess could exceed the real
        // cost and a dearer path could win.
        auto guess = [&](int i, int j) { return float(metres(i, j, ti, tj)); };
        using item = std::pair<float, size_t>;
        std::priority_queue<item, std::vector<item>, std::greater<item>> open;
        dist[s] = 0;
        open.push({guess(int(s % size_t(ni)), int(s / size_t(ni))), s});
        while (!open.empty()) {
            const auto [est, k] = open.top();
            open.pop();
            if (k == t) break;
            const int i = int(k % size_t(ni)), j = int(k / size_t(ni));
            // Queue entries are not updated when a shorter way to a node turns up; a new one is
            // pushed and the old one is discarded here. The small margin allows for float
            // rounding.
            if (est > dist[k] + guess(i, j) + 1e-3f) continue;
            for (int dj = -1; dj <= 1; dj++)
                for (int di = -1; di <= 1; di++) {
                    if (!di && !dj) continue;
                    const int a = i + di, b = j + dj;
                    if (!inside(a, b)) continue;
                    const size_t q = g.at(a, b);
                    if (cls[q] == ROUTE_BLOCKED || !gentle(i, j, a, b)) continue;
                    // Length times the mean factor of both ends, so a move costs the same either
                    // way: 100 m between factors 1 and 5 costs 300.
                    const float d = dist[k] + float(metres(i, j, a, b) * 0.5 * (factor[k] + factor[q]));
                    if (d >= dist[q]) continue;
                    dist[q] = d;
                    from[q] = int(k);
                    open.push({d + guess(a, b), q});
                }
        }
        std::vector<size_t> path;
        // Unreached goals give an empty path. When s equals t the path holds that one node, which
        // is too short to draw.
        if (from[t] < 0 && s != t) return path;
        for (size_t k = t;; k = size_t(from[k])) {
            path.push_back(k);
            if (k == s) break;
        }
        std::reverse(path.begin(), path.end());
        return path;
    }

    // A node path as a line, runs of one direction drawn as one segment.
    tile_line line_of(const std::vector<size_t> &path) const
    {
        tile_line l;
        const int ni = g.ni();
        // No step has direction 9, so the first node is always kept.
        int last_di = 9, last_dj = 9;
        for (size_t n = 0; n < path.size(); n++) {
            const int i = int(path[n] % size_t(ni)), j = int(path[n] / size_t(ni));
            if (n + 1 < path.size()) {
                const int di = int(path[n + 1] % size_t(ni)) - i, dj = int(path[n + 1] / size_t(ni)) - j;
                // Drops a node when the path leaves it in the direction it arrived. The nodes
                // (0,0), (1,0), (2,0), (3,1) become (0,0), (2,0), (3,1). The last node skips this
                // test and is kept.
                if (di == last_di && dj == last_dj) continue;
                last_di = di, last_dj = dj;
            }
            l.pts.emplace_back(g.lat(j), g.lon(i));
        }
        return l;
    }

    // The land node nearest (lat, lon) that the lines may use, not a lake; -1 when none is
    // within reach nodes.
    long nearest_land(double lat, double lon, int reach) const
    {
        const int ci = int(std::lround((lon - g.lon_w) * g.per_lon)), cj = int(std::lround((lat - g.lat_s) * g.per_lat));
        long best = -1;
        double bd = 1e30;
        // Searches square rings outwards and stops at the first ring that holds a usable node,
        // taking the nearest within it.
        for (int r = 0; r <= reach && best < 0; r++)
            for (int j = cj - r; j <= cj + r; j++)
                for (int i = ci - r; i <= ci + r; i++) {
                    if (std::max(std::abs(i - ci), std::abs(j - cj)) != r || !inside(i, j)) continue;
                    if (cls[g.at(i, j)] != ROUTE_LAND) continue;
                    const double d = std::hypot((g.lon(i) - lon) * std::cos(lat * DEG), g.lat(j) - lat);
                    if (d < bd) bd = d, best = long(g.at(i, j));
                }
        return best;
    }
};

// The field's sea as a land mask (sea or not).
std::vector<uint8_t> sea_mask(const terrain_field &f)
{
    std::vector<uint8_t> m(f.use.size(), MASK_LAND);
    for (size_t k = 0; k < m.size(); k++)
        if (f.use[k] == USE_SEA) m[k] = MASK_SEA;
    return m;
}

struct town {
    // centre is a node index, and lat and lon are that node's position, not the airport's, so
    // distances between towns match where the routes start and end.
    std::string id;
    size_t centre;
    double lat, lon;
    int size;
    uint32_t seed;
};

// The point d_km from (lat, lon) on a true bearing.
std::pair<double, double> offset(double lat, double lon, double bearing_deg, double d_km)
{
    const double dlat = d_km * std::cos(bearing_deg * DEG) / EARTH_KM_PER_DEG;
    const double dlon = d_km * std::sin(bearing_deg * DEG) / (EARTH_KM_PER_DEG * std::cos(lat * DEG));
    return {lat + dlat, lon + dlon};
}

double km_between(const town &a, const town &b)
{
    return std::hypot((a.lon - b.lon) * std::cos((a.lat + b.lat) * 0.5 * DEG), a.lat - b.lat) * EARTH_KM_PER_DEG;
}

}  // namespace

tile_network synth_network(const terrain_field &f, const earth_inputs &in, const line_box &box)
{
    const tile_grid &g = f.grid;
    tile_network net;
    line_router r(g, f.elev);
    r.mpd = EARTH_KM_PER_DEG * 1000.0;
    // The box is given in whole degrees with both ends included, so the + 1 below reaches the far
    // edge of its last tile.
    r.i0 = std::max(0, (box.lon0 - g.lon_w) * g.per_lon);
    r.i1 = std::min(g.ni() - 1, (box.lon1 + 1 - g.lon_w) * g.per_lon);
    r.j0 = std::max(0, (box.lat0 - g.lat_s) * g.per_lat);
    r.j1 = std::min(g.nj() - 1, (box.lat1 + 1 - g.lat_s) * g.per_lat);
    if (r.i0 > r.i1 || r.j0 > r.j1) return net;

    // The sea and the runway cores with a node around them are closed; lakes are bridged.
    const levelling lv = level_runways(g, in.airports, EARTH_KM_PER_DEG);
    r.cls.assign(g.count(), ROUTE_LAND);
    const std::vector<uint8_t> sea = sea_mask(f);
    for (size_t k = 0; k < g.count(); k++) {
        if (f.use[k] == USE_LAKE) r.cls[k] = ROUTE_LAKE;
        if (sea[k] == MASK_SEA) r.cls[k] = ROUTE_BLOCKED;
    }
    for (int j = 0; j < g.nj(); j++)
        for (int i = 0; i < g.ni(); i++) {
            if (!lv.core[g.at(i, j)]) continue;
            // Runs after the lake and sea classes are set, so that runways close the nodes around
            // them whatever those were.
            for (int b = std::max(0, j - 1); b <= std::min(g.nj() - 1, j + 1); b++)
                for (int a = std::max(0, i - 1); a <= std::min(g.ni() - 1, i + 1); a++) r.cls[g.at(a, b)] = ROUTE_BLOCKED;
        }
    // Measured on the finished field, where runway cores already count as land, unlike the
    // distances used to build the terrain.
    const std::vector<float> sea_km = sea_distance(g, sea_mask(f), EARTH_KM_PER_DEG);

    // Cost factors: seeded unevenness so the lines wander a little, lakes dear (bridges),
    // the shore avoided; railways keep to the low plain.
    std::vector<float> road_cost(g.count()), rail_cost(g.count()), wire_cost(g.count());
    for (int j = 0; j < g.nj(); j++)
        for (int i = 0; i < g.ni(); i++) {
            const size_t k = g.at(i, j);
            const float lake = r.cls[k] == ROUTE_LAKE ? 4.0f : 0.0f;
            const float shore = sea_km[k] < 0.8f ? 1.0f : 0.0f;
            // Land costs 1 to 1.4 per metre, 1 more near the shore, and a lake 4 more, so a bridge
            // is used when the way round is several times longer.
            road_cost[k] = 1.0f + 0.4f * float(lattice(i, j, in.seed * 7u + 3u)) + lake + shore;
            // Above 150 m each further 60 m adds 1: 210 m costs 2 and 450 m costs 6 per metre,
            // which sends railways around hills.
            rail_cost[k] = 1.0f + lake + shore + std::max(0.0f, f.elev[k] - 150.0f) / 60.0f;
            wire_cost[k] = 1.0f + 0.5f * lake;
        }

    // Towns: around the large and medium airports in the box, the centre a little off the field.
    std::vector<town> towns_in;
    for (const tile_airport &a : in.airports) {
        if (a.size < 1 || !r.inside(int((a.lon - g.lon_w) * g.per_lon), int((a.lat - g.lat_s) * g.per_lat))) continue;
        const uint32_t s = name_seed(a.id, in.seed);
        // The seed picks the bearing in tenths of a degree, so a given airport keeps its town in
        // the same place between runs.
        const auto c = offset(a.lat, a.lon, (s % 3600u) * 0.1, a.size >= 2 ? 4.0 : 2.5);
        const long n = r.nearest_land(c.first, c.second, 12);
        if (n < 0) continue;
        const int i = int(size_t(n) % size_t(g.ni())), j = int(size_t(n) / size_t(g.ni()));
        towns_in.push_back({a.id, size_t(n), g.lat(j), g.lon(i), a.size, s});
    }

    auto add = [&](std::vector<tile_line> &to, const std::vector<size_t> &path) {
        // Drops unreachable routes, which are empty, and those whose two ends fell on the same
        // node.
        if (path.size() >= 2) to.push_back(r.line_of(path));
    };

    // Local roads: a ring of eight points around each town, and trails out of it.
    for (const town &t : towns_in) {
        const double ring_km = t.size >= 2 ? 2.5 : 1.5, spoke_km = t.size >= 2 ? 6.0 : 3.5;
        const double turn = (t.seed >> 12) % 45u;
        std::vector<size_t> ring;
        for (int k = 0; k < 8; k++) {
            const auto p = offset(t.lat, t.lon, turn + 45.0 * k, ring_km);
            const long n = r.nearest_land(p.first, p.second, 3);
            // Neighbouring ring points can snap to the same node, which is then taken once.
            if (n >= 0 && (ring.empty() || ring.back() != size_t(n))) ring.push_back(size_t(n));
        }
        if (ring.size() >= 3) {
            ring.push_back(ring.front());
            std::vector<size_t> whole;
            for (size_t k = 0; k + 1 < ring.size(); k++) {
                const std::vector<size_t> leg = r.route(ring[k], ring[k + 1], road_cost);
                if (leg.empty()) {
                    // A leg that cannot be routed leaves a gap: what has been gathered so far
                    // becomes one road, and the next leg starts another.
                    add(net.roads, whole);
                    whole.clear();
                    continue;
                }
                // Each leg begins on the node where the last one ended, so the double is removed
                // before joining.
                if (!whole.empty() && whole.back() == leg.front()) whole.pop_back();
                whole.insert(whole.end(), leg.begin(), leg.end());
            }
            add(net.roads, whole);
        }
        for (int k = 0; k < 4; k++) {
            // Four bits of the seed per trail give a shift of -15 to 15 degrees, so the four
            // trails are not at exact right angles.
            const double jitter = ((t.seed >> (4 * k)) & 15u) * 2.0 - 15.0;
            const auto p = offset(t.lat, t.lon, turn + 22.5 + 90.0 * k + jitter, spoke_km);
            const long n = r.nearest_land(p.first, p.second, 3);
            if (n >= 0) add(net.trails, r.route(t.centre, size_t(n), road_cost));
        }
    }

    // Highways: the shortest tree joining the large towns, each edge routed.
    std::vector<const town *> large;
    // These pointers refer into towns_in, so nothing may be added to it from here on.
    for (const town &t : towns_in)
        if (t.size >= 2) large.push_back(&t);
    if (large.size() >= 2) {
        std::vector<uint8_t> joined(large.size(), 0);
        // best holds each town's distance to the nearest joined one, and link says which that is.
        // Each round joins the closest town and updates the rest. With A-B 50, B-C 40 and A-C 80
        // km, the roads are A-B and B-C.
        std::vector<double> best(large.size(), 1e30);
        std::vector<int> link(large.size(), -1);
        joined[0] = 1;
        for (size_t k = 1; k < large.size(); k++) best[k] = km_between(*large[0], *large[k]), link[k] = 0;
        for (size_t round = 1; round < large.size(); round++) {
            size_t pick = 0;
            double pd = 1e30;
            for (size_t k = 0; k < large.size(); k++)
                if (!joined[k] && best[k] < pd) pd = best[k], pick = k;
            joined[pick] = 1;
            // The tree is chosen by straight distance. If this route cannot be found the town
            // still counts as joined, and the other roads are unaffected.
            add(net.highways, r.route(large[size_t(link[pick])]->centre, large[pick]->centre, road_cost));
            for (size_t k = 0; k < large.size(); k++)
                if (!joined[k] && km_between(*large[pick], *large[k]) < best[k])
                    best[k] = km_between(*large[pick], *large[k]), link[k] = int(pick);
        }
    }

    // Railways: the two longest runs between the large towns of the coastal plain.
    std::vector<const town *> coastal;
    for (const town *t : large)
        if (sea_km[t->centre] < 25.0f) coastal.push_back(t);
    std::pair<int, int> first{-1, -1};
    for (int pass = 0; pass < 2; pass++) {
        int ba = -1, bb = -1;
        // Pairs 30 km apart or less get no railway.
        double bd = 30.0;
        for (size_t a = 0; a < coastal.size(); a++)
            for (size_t b = a + 1; b < coastal.size(); b++) {
                // The second pass leaves out the pair already used, so it finds the next longest
                // one.
                if (pass == 1 && (int(a) == first.first || int(a) == first.second) &&
                    (int(b) == first.first || int(b) == first.second))
                    continue;
                const double d = km_between(*coastal[a], *coastal[b]);
                if (d > bd) bd = d, ba = int(a), bb = int(b);
            }
        if (ba < 0) break;
        if (pass == 0) first = {ba, bb};
        add(net.rails, r.route(coastal[size_t(ba)]->centre, coastal[size_t(bb)]->centre, rail_cost));
    }

    // Power lines: from the shore point nearest each large town, inland to it.
    for (const town *t : large) {
        long best = -1;
        double bd = 1e30;
        for (int j = r.j0; j <= r.j1; j++)
            for (int i = r.i0; i <= r.i1; i++) {
                const size_t k = g.at(i, j);
                // Shore points have to be plain land, so a line does not start on a lake or beside
                // a runway.
                if (r.cls[k] != ROUTE_LAND) continue;
                bool shore = false;
                for (const auto &d : {std::pair<int, int>{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    if (r.inside(i + d.first, j + d.second) && sea[g.at(i + d.first, j + d.second)] == MASK_SEA) shore = true;
                if (!shore) continue;
                const double dd = std::hypot((g.lon(i) - t->lon) * std::cos(t->lat * DEG), g.lat(j) - t->lat);
                if (dd < bd) bd = dd, best = long(k);
            }
        // Without a shore point in the box the town gets no power line.
        if (best >= 0) add(net.power, r.route(size_t(best), t->centre, wire_cost));
    }
    return net;
}
