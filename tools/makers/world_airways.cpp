// Airways join each VOR to its nearest VORs: low ones within 150 nm, high ones
// 150-400 nm apart, at most four legs a VOR and no two legs of one VOR closer
// than 30 degrees in direction. An airway runs on through a VOR where two legs
// continue nearly straight; fixes split the legs where legs of one kind cross
// and every 30-50 nm between, over land near airports.
#include "world_airways.H"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

#include "world_navaids.H"

namespace {

constexpr int MAX_LEGS = 4;
constexpr double MIN_LEG_ANGLE = 30.0;
constexpr double FIX_SPACING_NM = 50.0;     // intermediate fixes at most this far apart
constexpr double NEAR_AIRPORT_NM = 60.0;    // a fix needs an airport this near (none over open ocean)
constexpr double CROSSING_MARGIN_NM = 3.0;  // no crossing fix this close to a VOR

struct leg {
    int a, b;   // VOR indexes
    double dist;
};

struct structure {
    int lohi, base, top;
    const char *prefix;
    double min_nm, max_nm;
};

// Greedy choice over all candidate pairs, shortest first.
std::vector<leg> choose_legs(const std::vector<const world_nav *> &vor, const world_grid &grid, double min_nm,
                             double max_nm)
{
    std::vector<leg> cand;
    // Each pair turns up from both ends; keeping only j > i records it once, so a < b holds in
    // every leg. The distance is tested here again because the grid search only narrows the
    // candidates.
    for (size_t i = 0; i < vor.size(); i++)
        grid.near(vor[i]->lat, vor[i]->lon, max_nm, [&](int j) {
            if (size_t(j) <= i) return;
            const double d = world_dist_nm(vor[i]->lat, vor[i]->lon, vor[size_t(j)]->lat, vor[size_t(j)]->lon);
            if (d >= min_nm && d <= max_nm && d > 1.0) cand.push_back({int(i), j, d});
        });
    // Index order breaks ties in distance, so the greedy result does not depend on the order in
    // which the grid hands out its entries.
    std::stable_sort(cand.begin(), cand.end(), [](const leg &x, const leg &y) {
        return x.dist != y.dist ? x.dist < y.dist : (x.a != y.a ? x.a < y.a : x.b < y.b);
    });
    // Directions of the legs accepted so far at each VOR. The table lives for one call, so the
    // limits hold per kind of airway: a VOR can have four low legs and four high ones besides.
    std::vector<std::vector<double>> dirs(vor.size());
    std::vector<leg> out;
    // The wrapped difference makes directions on both sides of north compare rightly: 350 and 10
    // are 20 degrees apart, so the second is refused.
    auto fits = [&](int v, double dir) {
        if (dirs[size_t(v)].size() >= MAX_LEGS) return false;
        for (double d : dirs[size_t(v)])
            if (std::fabs(world_wrap180(d - dir)) < MIN_LEG_ANGLE) return false;
        return true;
    };
    for (const leg &l : cand) {
        const world_nav &a = *vor[size_t(l.a)], &b = *vor[size_t(l.b)];
        // Both bearings are computed, since on a sphere the way back is in general not the way out
        // plus 180 degrees.
        const double ab = world_bearing(a.lat, a.lon, b.lat, b.lon), ba = world_bearing(b.lat, b.lon, a.lat, a.lon);
        // Both ends must accept the leg before either records it; a refused leg therefore blocks
        // nothing for the longer candidates that follow.
        if (!fits(l.a, ab) || !fits(l.b, ba)) continue;
        dirs[size_t(l.a)].push_back(ab);
        dirs[size_t(l.b)].push_back(ba);
        out.push_back(l);
    }
    // From here on a leg is known by its index in this order, which also settles the order of fix
    // names and airway numbers.
    std::sort(out.begin(), out.end(), [](const leg &x, const leg &y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
    return out;
}

// Where two legs cross, as fractions along each, in a flat projection about their middle.
bool crossing(const world_nav &a0, const world_nav &a1, const world_nav &b0, const world_nav &b1, double &t, double &u)
{
    // A degree of longitude is shrunk by the cosine of the mean latitude, and longitudes are taken
    // relative to a0 and wrapped, so a leg from 179 to -179 spans 2 degrees rather than 358.
    const double lat_m = (a0.lat + a1.lat + b0.lat + b1.lat) / 4, c = std::cos(lat_m * WORLD_DEG);
    auto px = [&](const world_nav &n) { return world_wrap180(n.lon - a0.lon) * c; };
    const double ax = 0, ay = a0.lat, bx = px(a1), by = a1.lat, cx = px(b0), cy = b0.lat, dx = px(b1), dy = b1.lat;
    const double rx = bx - ax, ry = by - ay, sx = dx - cx, sy = dy - cy;
    // The cross product of the two directions; near zero they are parallel and the divisions below
    // would blow up.
    const double den = rx * sy - ry * sx;
    if (std::fabs(den) < 1e-12) return false;
    // Solves a0 + t*r = b0 + u*s. With r = (2, 0) from (0, 0) and s = (0, 2) from (1, -1), den is
    // 4 and both t and u come out as 0.5.
    t = ((cx - ax) * sy - (cy - ay) * sx) / den;
    u = ((cx - ax) * ry - (cy - ay) * rx) / den;
    return t > 0 && t < 1 && u > 0 && u < 1;
}

// Makes five-letter names of alternating consonants and vowels and remembers them in the set,
// which the caller fills beforehand with names to avoid. There are 19*5*19*5*19 = 171,475
// combinations, and next() returns only while one of them is unused.
struct namer {
    world_rng rng;
    std::set<std::string> used;
    std::string next()
    {
        static const char CONS[] = "BCDFGHJKLMNPRSTVWXZ";
        static const char VOW[] = "AEIOU";
        for (;;) {
            std::string s;
            s += CONS[rng.next() % 19];
            s += VOW[rng.next() % 5];
            s += CONS[rng.next() % 19];
            s += VOW[rng.next() % 5];
            s += CONS[rng.next() % 19];
            if (used.insert(s).second) return s;
        }
    }
};

}  // namespace

// Runs the same steps for each kind of airway: choose legs, find their crossings, split them into
// chains of points, link legs through VORs, then walk the links and write the segments. The steps
// share leg indexes and indexes into fix, so fix may only grow until both kinds are done. Both
// output vectors are emptied first, while the airway counts are added to what counts already
// holds.
void world_make_airways(const std::vector<world_apt> &apt, const std::vector<world_nav> &nav,
                        std::vector<world_fix> &fix, std::vector<world_awy> &awy, world_awy_counts &counts,
                        uint64_t seed)
{
    fix.clear();
    awy.clear();
    // Legs and the grid refer to VORs by position in this list, not in nav.
    std::vector<const world_nav *> vor;
    world_grid vor_grid, apt_grid;
    for (const world_nav &n : nav)
        if (n.type == 3) {
            vor_grid.add(int(vor.size()), n.lat, n.lon);
            vor.push_back(&n);
        }
    for (size_t i = 0; i < apt.size(); i++) apt_grid.add(int(i), apt[i].lat, apt[i].lon);
    auto near_airport = [&](double lat, double lon) {
        bool found = false;
        apt_grid.near(lat, lon, NEAR_AIRPORT_NM, [&](int i) {
            if (!found && world_dist_nm(lat, lon, apt[size_t(i)].lat, apt[size_t(i)].lon) <= NEAR_AIRPORT_NM)
                found = true;
        });
        return found;
    };

    namer names{world_rng(seed), {}};
    // Fix names never equal an airport or navaid id.
    for (const world_apt &a : apt) names.used.insert(a.id);
    for (const world_nav &n : nav) names.used.insert(n.id);

    // Both limits are inclusive, so a pair exactly 150 nm apart is a candidate for both kinds.
    static const structure KINDS[] = {{1, 12, 180, "V", 0.0, 150.0}, {2, 180, 450, "J", 150.0, 400.0}};
    for (const structure &k : KINDS) {
        const std::vector<leg> legs = choose_legs(vor, vor_grid, k.min_nm, k.max_nm);

        // Points along each leg: (fraction, fix index); the crossing fixes first.
        std::vector<std::vector<std::pair<double, int>>> points(legs.size());
        world_grid leg_grid;
        std::vector<std::set<int>> cells_of(legs.size());
        for (size_t i = 0; i < legs.size(); i++) {
            const world_nav &a = *vor[size_t(legs[i].a)], &b = *vor[size_t(legs[i].b)];
            // Samples lie less than 20 nm apart: a leg of 100 nm gets int(5.0) + 1 = 6 steps of
            // about 16.7 nm. The added 1 also keeps the divisor above zero on short legs.
            const int steps = int(legs[i].dist / 20.0) + 1;
            for (int s = 0; s <= steps; s++) {
                double lat, lon;
                world_move(a.lat, a.lon, world_bearing(a.lat, a.lon, b.lat, b.lon), legs[i].dist * s / steps, lat, lon);
                cells_of[i].insert(world_grid::cell(lat, lon));
            }
            for (int c : cells_of[i]) leg_grid.cells[size_t(c)].push_back(int(i));
        }
        for (size_t i = 0; i < legs.size(); i++) {
            // Two legs can share several cells; the set lets each pair be tested once, from the
            // leg with the lower index.
            std::set<int> seen;
            for (int c : cells_of[i])
                for (int j : leg_grid.cells[size_t(c)]) {
                    if (size_t(j) <= i || !seen.insert(j).second) continue;
                    const leg &p = legs[i], &q = legs[size_t(j)];
                    // Legs with a common VOR already meet there.
                    if (p.a == q.a || p.a == q.b || p.b == q.a || p.b == q.b) continue;
                    double t, u;
                    if (!crossing(*vor[size_t(p.a)], *vor[size_t(p.b)], *vor[size_t(q.a)], *vor[size_t(q.b)], t, u))
                        continue;
                    const double m = CROSSING_MARGIN_NM;
                    // The margin applies to all four leg ends: on a leg of 100 nm the crossing
                    // must lie between 0.03 and 0.97.
                    if (t * p.dist < m || (1 - t) * p.dist < m || u * q.dist < m || (1 - u) * q.dist < m) continue;
                    const world_nav &a = *vor[size_t(p.a)], &b = *vor[size_t(p.b)];
                    world_fix f;
                    world_move(a.lat, a.lon, world_bearing(a.lat, a.lon, b.lat, b.lon), t * p.dist, f.lat, f.lon);
                    if (!near_airport(f.lat, f.lon)) continue;
                    f.name = names.next();
                    fix.push_back(f);
                    // Both legs get the same fix, each at its own fraction, so the two airways
                    // truly share the point.
                    points[i].push_back({t, int(fix.size() - 1)});
                    points[size_t(j)].push_back({u, int(fix.size() - 1)});
                }
        }

        // Each leg as a chain of points from its VOR a to its VOR b: -1 and -2
        // stand for the VORs, others are fixes; long stretches get fixes between.
        std::vector<std::vector<int>> chains(legs.size());
        for (size_t i = 0; i < legs.size(); i++) {
            const world_nav &a = *vor[size_t(legs[i].a)], &b = *vor[size_t(legs[i].b)];
            const double brg = world_bearing(a.lat, a.lon, b.lat, b.lon);
            std::vector<std::pair<double, int>> pts = points[i];
            std::sort(pts.begin(), pts.end());
            // The closing VOR goes in as a last point, so the stretch after the last crossing is
            // split like the others.
            pts.push_back({1.0, -2});
            double from = 0.0;
            chains[i].push_back(-1);
            for (const auto &pt : pts) {
                // A stretch of 120 nm gives ceil(2.4) - 1 = 2 fixes, at 40 and 80 nm; one of
                // exactly 50 nm gives none.
                const int extra = int(std::ceil((pt.first - from) * legs[i].dist / FIX_SPACING_NM)) - 1;
                for (int e = 1; e <= extra; e++) {
                    world_fix f;
                    world_move(a.lat, a.lon, brg, (from + (pt.first - from) * e / (extra + 1)) * legs[i].dist, f.lat,
                               f.lon);
                    // A fix far from airports is dropped without moving the others, so gaps over
                    // the ocean can exceed the spacing.
                    if (!near_airport(f.lat, f.lon)) continue;
                    f.name = names.next();
                    fix.push_back(f);
                    chains[i].push_back(int(fix.size() - 1));
                }
                chains[i].push_back(pt.second);
                from = pt.first;
            }
        }

        // Airways run on through a VOR where two of its legs continue nearly
        // straight (within 45 degrees), the straightest pairs first.
        std::vector<std::array<std::pair<int, int>, 2>> link(legs.size(), {{{-1, 0}, {-1, 0}}});   // per end: leg, end
        std::vector<std::vector<std::pair<int, int>>> at(vor.size());   // legs meeting at a VOR: (leg, end)
        for (size_t i = 0; i < legs.size(); i++) {
            at[size_t(legs[i].a)].push_back({int(i), 0});
            at[size_t(legs[i].b)].push_back({int(i), 1});
        }
        for (size_t v = 0; v < vor.size(); v++) {
            auto away = [&](std::pair<int, int> le) {   // direction of the leg leaving this VOR
                const leg &l = legs[size_t(le.first)];
                const world_nav &o = *vor[size_t(le.second == 0 ? l.b : l.a)];
                return world_bearing(vor[v]->lat, vor[v]->lon, o.lat, o.lon);
            };
            struct pair_score {
                double bend;
                size_t x, y;
            };
            std::vector<pair_score> pairs;
            for (size_t x = 0; x < at[v].size(); x++)
                for (size_t y = x + 1; y < at[v].size(); y++) {
                    // Zero means straight on: legs leaving at 90 and 280 differ by 170 degrees, a
                    // bend of 10.
                    const double bend = 180.0 - std::fabs(world_wrap180(away(at[v][x]) - away(at[v][y])));
                    if (bend <= 45.0) pairs.push_back({bend, x, y});
                }
            std::stable_sort(pairs.begin(), pairs.end(), [](const pair_score &p, const pair_score &q) { return p.bend < q.bend; });
            std::vector<bool> used(at[v].size(), false);
            for (const pair_score &p : pairs) {
                // Each leg end joins at most one other, so an airway never forks.
                if (used[p.x] || used[p.y]) continue;
                used[p.x] = used[p.y] = true;
                const auto x = at[v][p.x], y = at[v][p.y];
                // The link is stored in both directions, because the walk below goes backward
                // first and then forward.
                link[size_t(x.first)][size_t(x.second)] = y;
                link[size_t(y.first)][size_t(y.second)] = x;
            }
        }

        // The leg is needed because -1 and -2 mean its own two VORs.
        auto point = [&](size_t l, int p, std::string &id, double &lat, double &lon) {
            if (p < 0) {
                const world_nav &v = *vor[size_t(p == -1 ? legs[l].a : legs[l].b)];
                id = v.id;
                lat = v.lat;
                lon = v.lon;
            } else {
                id = fix[size_t(p)].name;
                lat = fix[size_t(p)].lat;
                lon = fix[size_t(p)].lon;
            }
        };
        std::vector<bool> done(legs.size(), false);
        int airway = 0;
        for (size_t first = 0; first < legs.size(); first++) {
            if (done[first]) continue;
            // Back to the start of the airway (or round a closed one), then along it.
            size_t l = first;
            // The end by which the airway comes into leg l: 0 for a, 1 for b. Going back, the
            // previous leg is left by its linked end, so it was entered by the other one.
            int enter = 0;
            for (size_t guard = 0; guard < legs.size(); guard++) {
                const auto prev = link[l][size_t(enter)];
                if (prev.first < 0 || size_t(prev.first) == first) break;
                l = size_t(prev.first);
                enter = 1 - prev.second;
            }
            const std::string name = k.prefix + std::to_string(++airway);
            // An open airway ends at a missing link, a closed one on reaching a leg already done.
            while (!done[l]) {
                done[l] = true;
                std::vector<int> c = chains[l];
                // Chains run from a to b, so a leg entered at b is read backward.
                if (enter == 1) std::reverse(c.begin(), c.end());
                for (size_t p = 0; p + 1 < c.size(); p++) {
                    world_awy w;
                    point(l, c[p], w.id0, w.lat0, w.lon0);
                    point(l, c[p + 1], w.id1, w.lat1, w.lon1);
                    w.lohi = k.lohi;
                    w.base = k.base;
                    w.top = k.top;
                    w.name = name;
                    awy.push_back(w);
                }
                const auto next = link[l][size_t(1 - enter)];
                if (next.first < 0) break;
                l = size_t(next.first);
                enter = next.second;
            }
        }
        (k.lohi == 1 ? counts.low_airways : counts.high_airways) += airway;
    }
    counts.segments = int(awy.size());
    counts.fixes = int(fix.size());
    // Sorting must wait until here: it breaks the indexes held in the chains, but the segments
    // already carry names and positions of their own.
    std::stable_sort(fix.begin(), fix.end(), [](const world_fix &x, const world_fix &y) { return x.name < y.name; });
}
