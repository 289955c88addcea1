// Puffs hidden behind nearer ones. A puff layer seen at a slant stacks some forty sprites on a
// pixel of the clouds' picture, and all but the nearest few are hidden by those in front: the
// driver shaded every one. Walked nearest first, each sprite keeps only the 4 x 4 pixel blocks
// of the target (the blocks a software rasteriser shades whole) where it can still add to what
// shows; what the nearer sprites surely cover is kept per block, from the least alpha the puff
// picture can give at each distance from a sprite's middle.
#include <algorithm>
#include <cmath>
#include <vector>

#include "WEATHER.H"

namespace {

constexpr int TILE = 4;  // a block's pixels each way
// A texture coordinate this near a sprite's edge may fall either side of it.
constexpr float EDGE = 1e-3f;

int bin_of(float r2)
{
    const float b = r2 * (static_cast<float>(cover_profile::BINS) / cover_profile::R2_MAX);
    return b < static_cast<float>(cover_profile::BINS - 1) ? static_cast<int>(b) : cover_profile::BINS - 1;
}

}  // namespace

void cover_profile_make(cover_profile &p, const unsigned char *const *alpha, int w, int h, int levels, int pick)
{
    p = cover_profile{};
    if (w < 1 || h < 1 || levels < 1) return;
    p.w = w, p.h = h, p.pick = pick;
    p.levels = std::min(levels, cover_profile::LEVELS);
    for (int l = 0; l < p.levels; ++l) {
        const int lw = std::max(1, w >> l), lh = std::max(1, h >> l);
        float *least = p.least[0][l], *most = p.most[0][l];
        std::fill(least, least + cover_profile::BINS, 2.0f);
        std::fill(most, most + cover_profile::BINS, -1.0f);
        // A bilinear sample over a grid OVER times finer than the texels (some 256 points across,
        // an even number a texel, so the texels' middles lie on it): between texel middles a
        // sample is bilinear, so over each small box of the grid it is least and most at the
        // box's corners, which takes in the texture's edge clamped.
        const int OVER = std::clamp(256 / std::max(lw, lh) / 2 * 2, 2, 8);
        const int gw = lw * OVER, gh = lh * OVER;
        auto texel = [&](int i, int j) {
            return static_cast<float>(alpha[l][static_cast<std::size_t>(std::clamp(j, 0, lh - 1)) * lw + std::clamp(i, 0, lw - 1)]) / 255.0f;
        };
        auto sample = [&](int gi, int gj) {
            // Grid point gi: texture coordinate gi / gw, texel index u - 0.5.
            const float u = static_cast<float>(gi) / static_cast<float>(OVER) - 0.5f, v = static_cast<float>(gj) / static_cast<float>(OVER) - 0.5f;
            const int i = static_cast<int>(std::floor(u)), j = static_cast<int>(std::floor(v));
            const float fu = u - static_cast<float>(i), fv = v - static_cast<float>(j);
            return (1 - fu) * (1 - fv) * texel(i, j) + fu * (1 - fv) * texel(i + 1, j) + (1 - fu) * fv * texel(i, j + 1) +
                   fu * fv * texel(i + 1, j + 1);
        };
        std::vector<float> row0(static_cast<std::size_t>(gw) + 1), row1(static_cast<std::size_t>(gw) + 1);
        for (int gi = 0; gi <= gw; ++gi) row1[static_cast<std::size_t>(gi)] = sample(gi, 0);
        for (int gj = 0; gj < gh; ++gj) {
            row0.swap(row1);
            for (int gi = 0; gi <= gw; ++gi) row1[static_cast<std::size_t>(gi)] = sample(gi, gj + 1);
            for (int gi = 0; gi < gw; ++gi) {
                const float c[4] = {row0[static_cast<std::size_t>(gi)], row0[static_cast<std::size_t>(gi) + 1],
                                    row1[static_cast<std::size_t>(gi)], row1[static_cast<std::size_t>(gi) + 1]};
                // The box's distances from the middle (2 |(s, t) - middle|), nearest and farthest.
                const float s0 = static_cast<float>(gi) / gw - 0.5f, s1 = static_cast<float>(gi + 1) / gw - 0.5f;
                const float t0 = static_cast<float>(gj) / gh - 0.5f, t1 = static_cast<float>(gj + 1) / gh - 0.5f;
                const float ns = s0 > 0.0f ? s0 : s1 < 0.0f ? -s1 : 0.0f, nt = t0 > 0.0f ? t0 : t1 < 0.0f ? -t1 : 0.0f;
                const float fs = std::max(std::fabs(s0), std::fabs(s1)), ft = std::max(std::fabs(t0), std::fabs(t1));
                // A driver's filter weighs with a few bits: a step of the picture either way.
                const float lo_a = *std::min_element(c, c + 4) - 1.0f / 255.0f, hi_a = *std::max_element(c, c + 4) + 1.0f / 255.0f;
                for (int b = bin_of(4.0f * (ns * ns + nt * nt)), e = bin_of(4.0f * (fs * fs + ft * ft)); b <= e; ++b)
                    least[b] = std::min(least[b], lo_a), most[b] = std::max(most[b], hi_a);
            }
        }
        // Past the square's corners a sprite has no pixel.
        for (int b = 0; b < cover_profile::BINS; ++b) {
            if (most[b] < 0.0f) least[b] = most[b] = 0.0f;
            least[b] = std::max(0.0f, least[b]), most[b] = std::min(1.0f, most[b]);
        }
        // At r or nearer the middle, at r or beyond: a range of distances looked up at one end.
        for (int b = 1; b < cover_profile::BINS; ++b) least[b] = std::min(least[b], least[b - 1]);
        for (int b = cover_profile::BINS - 1; b > 0; --b) most[b - 1] = std::max(most[b - 1], most[b]);
    }
    for (int k = 1; k < cover_profile::SPANS; ++k)
        for (int l = 0; l < p.levels; ++l) {
            const int top = std::min(l + k, p.levels - 1);
            for (int b = 0; b < cover_profile::BINS; ++b) {
                p.least[k][l][b] = std::min(p.least[k - 1][l][b], p.least[0][top][b]);
                p.most[k][l][b] = std::max(p.most[k - 1][l][b], p.most[0][top][b]);
            }
        }
}

namespace {

struct cover_grid {
    int x0 = 0, y0 = 0;          // the window pixel of the first block's corner
    int tw = 0, th = 0;          // blocks across and up
    int lo[2] = {}, hi[2] = {};  // the target's pixels from the grid's corner (x, y), hi past the last
    std::vector<float> light;    // per block: the most the sprites taken so far let through to a pixel of it
    std::vector<float> spent;    // per block: the most alpha left out so far on a pixel of it
};
cover_grid grid;

// A sprite on the target: its corner (s, t) = (0, 0) at p0, s growing along es and t along et
// (window pixels), and the inverse map.
struct sprite_map {
    float p0[2], es[2], et[2];
    float is[2], it[2];  // s = is . (p - p0), t = it . (p - p0)
    bool upright;        // es along x and et along y: its parts are boxes of blocks
    float block_s, block_t;  // how far s and t reach from a block's middle to its pixels' middles
    // The profile over the mip levels a pixel of it may sample.
    const float *least, *most;
    float st_at(float x, float y, float *t) const
    {
        const float dx = x - p0[0], dy = y - p0[1];
        *t = it[0] * dx + it[1] * dy;
        return is[0] * dx + is[1] * dy;
    }
};
// A sprite as the cut takes it: drawn whole (hiding nothing), left out (nothing of it can show
// on the target) or cut, its blocks nw x nh from grid block kx, ky marked kept or not.
struct sprite_job {
    enum { WHOLE, NONE, CUT } how;
    sprite_map sm;
    float a_lo, a_hi;
    int kx, ky, nw, nh;
    std::size_t marks;  // its first block's mark in cut.keep
};
struct cut_state {
    std::vector<sprite_job> jobs;
    std::vector<char> keep;
    std::vector<char> squares;  // an askew sprite's squares that show
    float half_budget = 0.0f;
};
cut_state cut;

// The level a texture coordinate changing by rho texels a pixel samples.
int level_for(float rho, const cover_profile &p, bool upper)
{
    const float lambda = std::log2(std::max(rho, 1e-6f));
    if (!(lambda > 0.0f) || p.pick == cover_profile::ONE_LEVEL) return 0;
    int l = p.pick == cover_profile::NEAREST_LEVEL ? static_cast<int>(std::ceil(lambda + 0.5f)) - 1
                                                   : static_cast<int>(std::floor(lambda)) + (upper ? 1 : 0);
    return std::clamp(l, 0, p.levels - 1);
}

// The sprite's corners on the target, or false when it is not a flat square there with the
// whole texture across it (then it is drawn whole and hides nothing).
bool map_sprite(const cloud_vertex *c, const float m[16], const int vp[4], const cover_profile &prof, sprite_map &sm)
{
    static const float st[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    float p[4][2];
    for (int k = 0; k < 4; ++k) {
        if (c[k].s != st[k][0] || c[k].t != st[k][1]) return false;
        float q[4];
        for (int r = 0; r < 4; ++r) q[r] = m[r] * c[k].x + m[4 + r] * c[k].y + m[8 + r] * c[k].z + m[12 + r];
        // In front of the eye and inside the depth range: not cut by GL's clipping.
        if (!(q[3] > 1e-3f) || !(std::fabs(q[2]) <= q[3])) return false;
        p[k][0] = static_cast<float>(vp[0]) + (q[0] / q[3] + 1.0f) * 0.5f * static_cast<float>(vp[2]);
        p[k][1] = static_cast<float>(vp[1]) + (q[1] / q[3] + 1.0f) * 0.5f * static_cast<float>(vp[3]);
    }
    for (int a = 0; a < 2; ++a) sm.p0[a] = p[0][a], sm.es[a] = p[3][a] - p[0][a], sm.et[a] = p[1][a] - p[0][a];
    const float det = sm.es[0] * sm.et[1] - sm.es[1] * sm.et[0];
    const float size = std::fabs(sm.es[0]) + std::fabs(sm.es[1]) + std::fabs(sm.et[0]) + std::fabs(sm.et[1]);
    if (!(std::fabs(det) > 1e-4f) || !std::isfinite(size)) return false;
    // A flat sprite facing the view projects to a parallelogram (its depth the same all over).
    for (int a = 0; a < 2; ++a)
        if (!(std::fabs(p[2][a] - (p[1][a] + p[3][a] - p[0][a])) <= 0.01f + 1e-5f * size)) return false;
    sm.is[0] = sm.et[1] / det, sm.is[1] = -sm.et[0] / det;
    sm.it[0] = -sm.es[1] / det, sm.it[1] = sm.es[0] / det;
    sm.upright = std::fabs(sm.es[1]) <= 1e-4f * size && std::fabs(sm.et[0]) <= 1e-4f * size;
    constexpr float reach = 0.5f * (TILE - 1);
    sm.block_s = reach * (std::fabs(sm.is[0]) + std::fabs(sm.is[1]));
    sm.block_t = reach * (std::fabs(sm.it[0]) + std::fabs(sm.it[1]));
    // Texels a pixel: as GL works it out, and as a driver may approximate it (the largest of
    // the derivatives), a little either way.
    const float w = static_cast<float>(prof.w), h = static_cast<float>(prof.h);
    const float dudx = w * sm.is[0], dvdx = h * sm.it[0], dudy = w * sm.is[1], dvdy = h * sm.it[1];
    const float rho = std::max(std::hypot(dudx, dvdx), std::hypot(dudy, dvdy));
    const float rho_lo = std::max({std::fabs(dudx), std::fabs(dvdx), std::fabs(dudy), std::fabs(dvdy)});
    const int lo = level_for(rho_lo * 0.93f, prof, false), span = level_for(rho * 1.07f, prof, true) - lo;
    if (span >= cover_profile::SPANS) return false;
    sm.least = prof.least[span][lo], sm.most = prof.most[span][lo];
    return true;
}

// Whether the sprite keeps block bx, by (of the grid), whose middle is at s, t on it: what it
// can add to a pixel past the light the nearer sprites let through, with what was left out there
// before, is half the budget or more. A block kept is dimmed by what the sprite surely covers.
bool take_block(const sprite_map &sm, int bx, int by, float s, float t, float a_lo, float a_hi, float half_budget)
{
    cover_grid &g = grid;
    const std::size_t b = static_cast<std::size_t>(by) * g.tw + bx;
    float &light = g.light[b];
    // Where the nearer sprites let through less than half the budget, all behind them together
    // add less than that: left out for nothing.
    if (light < half_budget) return false;
    // The distance from the sprite's middle (r = 2 |(s, t) - middle|, squared) of the block's
    // pixels, at least and at most.
    const float ds = std::fabs(s - 0.5f), dt = std::fabs(t - 0.5f);
    const float near_s = std::max(0.0f, ds - sm.block_s), near_t = std::max(0.0f, dt - sm.block_t);
    const float adds = g.spent[b] + light * a_hi * sm.most[bin_of(4.0f * (near_s * near_s + near_t * near_t))];
    if (adds < half_budget) {
        g.spent[b] = adds;
        return false;
    }
    const int px = bx * TILE, py = by * TILE;
    if (px >= g.lo[0] && px + TILE <= g.hi[0] && py >= g.lo[1] && py + TILE <= g.hi[1] && s - sm.block_s >= EDGE &&
        s + sm.block_s <= 1.0f - EDGE && t - sm.block_t >= EDGE && t + sm.block_t <= 1.0f - EDGE) {
        const float far_s = ds + sm.block_s, far_t = dt + sm.block_t;
        light *= 1.0f - a_lo * sm.least[bin_of(4.0f * (far_s * far_s + far_t * far_t))];
    }
    return true;
}

// The part s0..s1, t0..t1 of the sprite (texture coordinates) as one quad onto out, its
// corners in the sprite's order: (s, t) = (0, 0), (0, 1), (1, 1), (1, 0).
void put_part(const cloud_vertex *c, float s0, float s1, float t0, float t1, std::vector<cloud_vertex> &out)
{
    if (s0 == 0.0f && t0 == 0.0f && s1 == 1.0f && t1 == 1.0f) {
        out.insert(out.end(), c, c + 4);
        return;
    }
    const float s[2] = {s0, s1}, t[2] = {t0, t1};
    const int order[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const auto &o : order) {
        const float u = s[o[0]], v = t[o[1]];
        cloud_vertex q = c[0];
        q.x = c[0].x + u * (c[3].x - c[0].x) + v * (c[1].x - c[0].x);
        q.y = c[0].y + u * (c[3].y - c[0].y) + v * (c[1].y - c[0].y);
        q.z = c[0].z + u * (c[3].z - c[0].z) + v * (c[1].z - c[0].z);
        q.s = u, q.t = v;
        out.push_back(q);
    }
}

// The marked boxes of an nw x nh mask as few boxes x0, y0, x1, y1 for put: the box round them,
// or the runs of each row, a run carried down while the rows below have it too, whichever the
// rasteriser shades the fewer blocks for (two triangles a quad: the blocks along the diagonal
// twice, and a box askew on the blocks a ring of them more).
template <class Put>
void put_boxes(const char *mask, int nw, int nh, bool askew, Put put)
{
    int a0 = nw, a1 = -1, b0 = nh, b1 = -1;
    for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x)
            if (mask[y * nw + x]) a0 = std::min(a0, x), a1 = std::max(a1, x), b0 = std::min(b0, y), b1 = std::max(b1, y);
    if (a1 < 0) return;
    auto cost = [&](int w, int h) {
        return (askew ? static_cast<long>(w + 1) * (h + 1) : static_cast<long>(w) * h) + std::max(w, h);
    };
    // The end of the run of row y from x, and whether row y's run from x ends at x2.
    auto run_end = [&](int y, int x) {
        int x2 = x;
        while (x2 < a1 && mask[y * nw + x2 + 1]) ++x2;
        return x2;
    };
    auto same_run = [&](int y, int x, int x2) {
        return y >= b0 && y <= b1 && mask[y * nw + x] && (x == 0 || !mask[y * nw + x - 1]) && run_end(y, x) == x2;
    };
    auto runs = [&](bool putting) {
        long total = 0;
        for (int y = b0; y <= b1; ++y)
            for (int x = a0; x <= a1; ++x) {
                if (!mask[y * nw + x]) continue;
                const int x2 = run_end(y, x);
                // A run the row below has too is carried down; one the row above had is in its box.
                if (!same_run(y - 1, x, x2)) {
                    int y2 = y;
                    while (same_run(y2 + 1, x, x2)) ++y2;
                    total += cost(x2 - x + 1, y2 - y + 1);
                    if (putting) put(x, y, x2, y2);
                }
                x = x2;
            }
        return total;
    };
    if (cost(a1 - a0 + 1, b1 - b0 + 1) <= runs(false)) put(a0, b0, a1, b1);
    else runs(true);
}

// What of a sprite shows onto out. Upright on the target, it goes out as boxes of its kept blocks
// cut to it. Askew, in boxes of a grid on the sprite of about a block a square: a square goes
// out where it lies on a kept block.
void put_parts(const cloud_vertex *c, const sprite_job &job, std::vector<cloud_vertex> &out)
{
    const char *keep = &cut.keep[job.marks];
    const sprite_map &sm = job.sm;
    if (sm.upright) {
        auto s_at = [&](int bx) { return std::clamp((static_cast<float>(grid.x0 + bx * TILE) - sm.p0[0]) / sm.es[0], 0.0f, 1.0f); };
        auto t_at = [&](int by) { return std::clamp((static_cast<float>(grid.y0 + by * TILE) - sm.p0[1]) / sm.et[1], 0.0f, 1.0f); };
        put_boxes(keep, job.nw, job.nh, false, [&](int x0, int y0, int x1, int y1) {
            const float s0 = s_at(job.kx + x0), s1 = s_at(job.kx + x1 + 1), t0 = t_at(job.ky + y0), t1 = t_at(job.ky + y1 + 1);
            put_part(c, std::min(s0, s1), std::max(s0, s1), std::min(t0, t1), std::max(t0, t1), out);
        });
        return;
    }
    const float side = std::max(std::hypot(sm.es[0], sm.es[1]), std::hypot(sm.et[0], sm.et[1]));
    const int n = std::clamp(static_cast<int>(std::ceil(side / TILE)), 1, 64);
    cut.squares.assign(static_cast<std::size_t>(n) * n, 0);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // The square's box on the target, in the sprite's blocks.
            float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
            for (int k = 0; k < 4; ++k) {
                const float u = static_cast<float>(i + (k & 1)) / n, v = static_cast<float>(j + (k >> 1)) / n;
                for (int a = 0; a < 2; ++a) {
                    const float p = sm.p0[a] + u * sm.es[a] + v * sm.et[a] - static_cast<float>(a == 0 ? grid.x0 : grid.y0);
                    lo[a] = std::min(lo[a], p), hi[a] = std::max(hi[a], p);
                }
            }
            const int x0 = std::max(0, static_cast<int>(std::floor(lo[0] / TILE)) - job.kx), x1 = std::min(job.nw - 1, static_cast<int>(std::floor(hi[0] / TILE)) - job.kx);
            const int y0 = std::max(0, static_cast<int>(std::floor(lo[1] / TILE)) - job.ky), y1 = std::min(job.nh - 1, static_cast<int>(std::floor(hi[1] / TILE)) - job.ky);
            bool shows = false;
            for (int y = y0; y <= y1 && !shows; ++y)
                for (int x = x0; x <= x1 && !shows; ++x) shows = keep[y * job.nw + x] != 0;
            cut.squares[static_cast<std::size_t>(j) * n + i] = shows ? 1 : 0;
        }
    const float step = 1.0f / static_cast<float>(n);
    put_boxes(cut.squares.data(), n, n, true, [&](int x0, int y0, int x1, int y1) {
        put_part(c, static_cast<float>(x0) * step, x1 + 1 == n ? 1.0f : static_cast<float>(x1 + 1) * step, static_cast<float>(y0) * step,
                 y1 + 1 == n ? 1.0f : static_cast<float>(y1 + 1) * step, out);
    });
}

// The blocks of every sprite cut, nearest sprite first.
void take_blocks()
{
    for (std::size_t k = cut.jobs.size(); k-- > 0;) {
        const sprite_job &job = cut.jobs[k];
        if (job.how != sprite_job::CUT) continue;
        const sprite_map &sm = job.sm;
        for (int by = 0; by < job.nh; ++by) {
            // The blocks' middles on the sprite, along the row.
            float t;
            float s = sm.st_at(static_cast<float>(grid.x0 + job.kx * TILE) + 0.5f * TILE,
                               static_cast<float>(grid.y0 + (job.ky + by) * TILE) + 0.5f * TILE, &t);
            char *marks = &cut.keep[job.marks + static_cast<std::size_t>(by) * job.nw];
            for (int bx = 0; bx < job.nw; ++bx, s += sm.is[0] * TILE, t += sm.it[0] * TILE)
                marks[bx] = take_block(sm, job.kx + bx, job.ky + by, s, t, job.a_lo, job.a_hi, cut.half_budget) ? 1 : 0;
        }
    }
}

}  // namespace

int clouds_cover_cut(const std::vector<cloud_vertex> &in, const float mvp[16], const int vp[4], const cover_profile &prof,
                     float budget, std::vector<cloud_vertex> &out)
{
    out.clear();
    if (vp[2] <= 0 || vp[3] <= 0 || prof.levels < 1) {
        out = in;
        return 0;
    }
    cover_grid &g = grid;
    auto floor_to_tile = [](int v) { return v >= 0 ? v / TILE * TILE : -((-v + TILE - 1) / TILE) * TILE; };
    g.x0 = floor_to_tile(vp[0]), g.y0 = floor_to_tile(vp[1]);
    g.lo[0] = vp[0] - g.x0, g.lo[1] = vp[1] - g.y0;
    g.hi[0] = g.lo[0] + vp[2], g.hi[1] = g.lo[1] + vp[3];
    g.tw = (g.hi[0] + TILE - 1) / TILE, g.th = (g.hi[1] + TILE - 1) / TILE;
    g.light.assign(static_cast<std::size_t>(g.tw) * g.th, 1.0f);
    g.spent.assign(static_cast<std::size_t>(g.tw) * g.th, 0.0f);
    cut.half_budget = 0.5f * budget;
    // Each sprite on the target.
    const std::size_t n = in.size() / 4;
    cut.jobs.resize(n);
    std::size_t marks = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const cloud_vertex *c = &in[4 * k];
        sprite_job &job = cut.jobs[k];
        job.how = sprite_job::WHOLE;
        if (!map_sprite(c, mvp, vp, prof, job.sm)) continue;
        job.how = sprite_job::NONE;
        job.a_lo = std::min({c[0].a, c[1].a, c[2].a, c[3].a}), job.a_hi = std::max({c[0].a, c[1].a, c[2].a, c[3].a});
        if (!(job.a_hi > 0.0f)) continue;  // the alpha test lets none of it through
        // The blocks holding the pixels whose middles the sprite may reach.
        const sprite_map &sm = job.sm;
        float lo[2], hi[2];
        for (int a = 0; a < 2; ++a) {
            const float v[4] = {sm.p0[a], sm.p0[a] + sm.es[a], sm.p0[a] + sm.et[a], sm.p0[a] + sm.es[a] + sm.et[a]};
            const float origin = static_cast<float>(a == 0 ? g.x0 : g.y0);
            lo[a] = std::max(static_cast<float>(g.lo[a]), *std::min_element(v, v + 4) - origin - 0.5f);
            hi[a] = std::min(static_cast<float>(g.hi[a]), *std::max_element(v, v + 4) - origin + 0.5f);
        }
        if (!(hi[0] > lo[0] && hi[1] > lo[1])) continue;
        job.how = sprite_job::CUT;
        job.kx = static_cast<int>(lo[0]) / TILE, job.ky = static_cast<int>(lo[1]) / TILE;
        job.nw = (static_cast<int>(std::ceil(hi[0])) - 1) / TILE - job.kx + 1;
        job.nh = (static_cast<int>(std::ceil(hi[1])) - 1) / TILE - job.ky + 1;
        job.marks = marks;
        marks += static_cast<std::size_t>(job.nw) * static_cast<std::size_t>(job.nh);
    }
    cut.keep.resize(marks);
    take_blocks();
    // What is kept, in the order of drawing.
    int hidden = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const cloud_vertex *c = &in[4 * k];
        const sprite_job &job = cut.jobs[k];
        const char *marks_of = cut.keep.data() + job.marks, *marks_end = marks_of + static_cast<std::ptrdiff_t>(job.nw) * job.nh;
        const bool any = job.how == sprite_job::CUT && std::find(marks_of, marks_end, 1) != marks_end;
        if (job.how == sprite_job::WHOLE) out.insert(out.end(), c, c + 4);
        else if (any) put_parts(c, job, out);
        else ++hidden;
    }
    return hidden;
}

namespace {
struct sprite_depth {
    float depth;        // along the view
    std::size_t first;  // its first corner
};
std::vector<sprite_depth> depth_order;  // kept between frames: sorting allocates nothing once grown
}  // namespace

void clouds_far_to_near(const std::vector<cloud_vertex> &v, const float mvp[16], std::vector<cloud_vertex> &out)
{
    depth_order.clear();
    for (std::size_t q = 0; q + 3 < v.size(); q += 4)
        depth_order.push_back({mvp[3] * v[q].x + mvp[7] * v[q].y + mvp[11] * v[q].z + mvp[15], q});
    std::sort(depth_order.begin(), depth_order.end(), [](const sprite_depth &a, const sprite_depth &b) {
        return a.depth > b.depth || (a.depth == b.depth && a.first < b.first);
    });
    out.clear();
    for (const sprite_depth &d : depth_order) {
        const auto at = v.begin() + static_cast<std::ptrdiff_t>(d.first);
        out.insert(out.end(), at, at + 4);
    }
}
