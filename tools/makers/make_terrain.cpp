// Makes the terrain data the simulator and the scenery editor read at start:
// the land-use table "terrain/land_use.txt", for every land texture its folder
// "<name> -90+90 -180+180" holding the texture "<name>0_000.bmp", its land-use description
// "<name>0_000.txt" (what stands on its cells; Mars has none) and its four
// border-mask images "_C1.bmp" to "_C4.bmp", and the sixteen animated water
// frames "water -90+90 -180+180/sea01.bmp" to "sea16.bmp".
// Every image is drawn here from seeded noise: the same run always gives the
// same bytes. Textures tile seamlessly, since the terrain repeats them cell by
// cell with a random shift per row.
// Usage: make_terrain <installation folder>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "MAKER_FILES.H"

namespace fs = std::filesystem;

namespace {

// Each land picture is built in layers that all wrap at the tile edge: noise or a parcel patchwork
// gives a ground image, a scene puts crowns and roofs on it along with their heights, shadows are
// then cast from those heights, and grain goes over the result. Seeds are passed down explicitly
// and offset by small constants, so one number fixes a whole texture. The main loop takes the
// makers from one list, writes each picture with its masks and description, then the sea frames,
// and writes the land-use table last, after checking its texture names against that same list.
constexpr int TEX = 256;   // land texture size: one terrain cell, about 550 m, so 2 m a texel
constexpr int MASK = 64;   // one border-mask square
constexpr int SEA = 256;   // water frame size
constexpr float PI = 3.14159265358979f;
// The leading space belongs to the folder name, because the box is appended directly to the
// texture's name: "marsh" becomes "marsh -90+90 -180+180".
const char *const GLOBAL_BOX = " -90+90 -180+180";

// ---- Colours and images ----------------------------------------------------------------

struct rgb {
    // Channels are nominally 0 to 1, but the arithmetic does not clamp them. Relief, glints and
    // row contrast may push a channel past 1 on the way.
    float r, g, b;
};
rgb operator+(rgb a, rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
rgb operator-(rgb a, rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
rgb operator*(rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
rgb operator*(rgb a, rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
// The share t is not clamped, so a value outside 0 to 1 runs past the two colours. Callers pass
// shares that are already limited or close to it.
rgb lerp(rgb a, rgb b, float t) { return a + (b - a) * t; }
rgb C(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// The edges may be given in falling order, which turns the ramp round: smooth(121, 119, d) is 0 at
// 121, 0.5 at 120 and 1 at 119. Equal edges would divide by zero, so a caller whose width can
// reach zero must test for that first.
float smooth(float e0, float e1, float v)
{
    float t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
// The remainder of a negative number is negative in C++, so n is added and the remainder taken
// again: for -1 and 256 this gives -1, then 255. The size n must be above zero.
int wrap(int v, int n) { return ((v % n) + n) % n; }

// Images and height fields wrap at their edges, so everything drawn on them tiles.
template <class T>
struct grid {
    // Cells are stored row by row. Row 0 is the south edge and y grows northwards, which the light
    // direction, the shadow march and the corner order of the masks all rely on.
    int w, h;
    std::vector<T> v;
    grid(int w_, int h_, T fill) : w(w_), h(h_), v(size_t(w_) * size_t(h_), fill) {}
    // Any coordinate is accepted, negative or past the edge, and lands on the opposite side.
    // Drawing code counts on this and does no clipping of its own.
    T &at(int x, int y) { return v[size_t(wrap(y, h)) * size_t(w) + size_t(wrap(x, w))]; }
    const T &at(int x, int y) const { return v[size_t(wrap(y, h)) * size_t(w) + size_t(wrap(x, w))]; }
};
using image = grid<rgb>;
using field = grid<float>;

// ---- Random numbers and noise ----------------------------------------------------------------

uint32_t hash(uint32_t a, uint32_t b, uint32_t c)
{
    // Unsigned overflow is well defined and wanted here: the products wrap, and the shifts then
    // carry the high bits down so that neighbouring inputs give unrelated results. Changing a
    // constant changes the noise in every picture.
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}
// Dropping eight bits leaves 24, which a float holds exactly, so the result stays below 1 (at most
// 16777215 / 16777216). Converting all 32 bits could round up to 1.
float hash01(uint32_t a, uint32_t b, uint32_t c) { return float(hash(a, b, c) >> 8) / 16777216.0f; }

// A stream of numbers in which the state moves on by a fixed step and the output is a scrambled
// copy of it. Each value depends on how many were drawn before, so adding, removing or moving one
// draw changes everything drawn later from the same generator.
struct rng {
    uint64_t s;
    explicit rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint32_t next()
    {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return uint32_t((z ^ (z >> 31)) >> 32);
    }
    // From 0 up to but not including 1, so chance(0) is never true and chance(1) is always true.
    float uni() { return float(next() >> 8) / 16777216.0f; }
    float range(float a, float b) { return a + (b - a) * uni(); }
    // Both ends are included: irange(0, 2) gives 0, 1 or 2. The upper end must not lie below the
    // lower, since b = a - 1 would make the divisor zero; callers with computed limits use
    // std::max to keep to this.
    int irange(int a, int b) { return a + int(next() % uint32_t(b - a + 1)); }
    bool chance(float p) { return uni() < p; }
};

// Gradient noise on a lattice of `period` cells across the tile; u, v in tile fractions.
float gnoise(float u, float v, int period, uint32_t seed)
{
    float x = u * float(period), y = v * float(period);
    // Floor, not a plain cast, so that a negative coordinate falls in the cell to its left and the
    // fractions below stay between 0 and 1.
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - float(x0), fy = y - float(y0);
    auto grad = [&](int i, int j, float dx, float dy) {
        // The lattice corner is wrapped before hashing, so the corner at number `period` has the
        // same gradient as corner 0. That is what makes the noise meet itself at the tile's edge.
        // The hash picks only an angle, so the gradients all have length 1.
        float a = hash01(uint32_t(wrap(i, period)), uint32_t(wrap(j, period)), seed) * 2 * PI;
        return std::cos(a) * dx + std::sin(a) * dy;
    };
    // This curve has zero slope and zero curvature at both ends. With a simpler blend the lattice
    // lines would show up as creases once a height field made from the noise is lit.
    auto fade = [](float t) { return t * t * t * (t * (t * 6 - 15) + 10); };
    // Each corner contributes its gradient times the offset from that corner to the point, hence
    // fx - 1 for the eastern corners. At a lattice point the noise is therefore 0.
    float n00 = grad(x0, y0, fx, fy), n10 = grad(x0 + 1, y0, fx - 1, fy);
    float n01 = grad(x0, y0 + 1, fx, fy - 1), n11 = grad(x0 + 1, y0 + 1, fx - 1, fy - 1);
    float sx = fade(fx), sy = fade(fy);
    float a = n00 + (n10 - n00) * sx, b = n01 + (n11 - n01) * sx;
    // With unit gradients the blend reaches about 0.707 at most, in the middle of a cell, so the
    // factor 1.41 brings the range to about -1 to 1.
    return (a + (b - a) * sy) * 1.41f;
}

// Fractal noise, roughly -1 .. 1, its coarsest octave `period` cells across the tile.
float fbm(float u, float v, int period, int octaves, uint32_t seed, float gain = 0.5f)
{
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; o++) {
        // Doubling an integer period keeps it whole, so each octave tiles as well as the first.
        // The seed moves on for each octave, otherwise the finer layers would reuse the gradients
        // of the coarse one.
        sum += amp * gnoise(u, v, period << o, seed + uint32_t(o) * 1013u);
        norm += amp;
        amp *= gain;
    }
    // Dividing by the summed weights makes the range independent of the octave count: three
    // octaves at gain 0.5 sum to 1.75. The factor 1.5 then spreads the values, which otherwise
    // crowd round 0, and the clamp cuts the rare peaks. At least one octave is needed, or this
    // divides zero by zero.
    return std::clamp(sum / norm * 1.5f, -1.0f, 1.0f);
}

// Distances to the nearest and second-nearest of one jittered point per cell of an
// n x n lattice across the tile, in tile fractions, and the nearest point's number.
struct cell_hit {
    // The difference d2 - d1 is 0 on the border between two cells and grows inwards, which is how
    // the callers draw cracks and blend patches. The number runs from 0 to n * n - 1 and is the
    // same on both sides of the tile's edge.
    float d1, d2;
    uint32_t id;
};
cell_hit cells(float u, float v, int n, uint32_t seed, float jitter = 0.9f)
{
    float x = u * float(n), y = v * float(n);
    int cx = int(std::floor(x)), cy = int(std::floor(y));
    cell_hit h{1e9f, 1e9f, 0};
    // A point strays at most 0.45 of a cell from its cell's centre with the default jitter, so the
    // cell itself and its eight neighbours are searched.
    for (int j = -1; j <= 1; j++)
        for (int i = -1; i <= 1; i++) {
            int gx = cx + i, gy = cy + j;
            // Only the hash input is wrapped. The position below uses the unwrapped cell, so a
            // point beyond the tile's edge is measured where it would stand in the next copy of
            // the tile, and distances run on across the seam.
            uint32_t wx = uint32_t(wrap(gx, n)), wy = uint32_t(wrap(gy, n));
            float px = float(gx) + 0.5f + (hash01(wx, wy, seed) - 0.5f) * jitter;
            float py = float(gy) + 0.5f + (hash01(wx, wy, seed + 77u) - 0.5f) * jitter;
            float d = std::hypot(px - x, py - y) / float(n);
            if (d < h.d1) {
                // The old nearest becomes the second before it is overwritten; the other way
                // round, both distances would end up equal.
                h.d2 = h.d1;
                h.d1 = d;
                h.id = wy * uint32_t(n) + wx;
            } else if (d < h.d2) {
                h.d2 = d;
            }
        }
    return h;
}

// ---- Painting helpers --------------------------------------------------------------------

// Light comes from the north-west, high: shadows fall to the south-east.
const float LX = -0.52f, LY = 0.52f, LZ = 0.68f;

// Relief shading of a height field (heights in texels): 1 on level ground.
field hillshade(const field &hgt, float strength)
{
    // The result is a factor for the colours, not a colour. Callers blend it with a constant
    // share, such as 0.6 + 0.4 * s, so slopes turned away from the light are darkened without
    // going black.
    field s(hgt.w, hgt.h, 1.0f);
    for (int y = 0; y < hgt.h; y++)
        for (int x = 0; x < hgt.w; x++) {
            // The difference spans two texels, hence the half. Reading through at() makes the
            // slopes, and so the shading, continue across the tile's edge. The strength scales the
            // slope and not the result, so level ground stays at 1 whatever its value.
            float dx = (hgt.at(x + 1, y) - hgt.at(x - 1, y)) * 0.5f * strength;
            float dy = (hgt.at(x, y + 1) - hgt.at(x, y - 1)) * 0.5f * strength;
            float len = std::sqrt(dx * dx + dy * dy + 1);
            // This is the surface normal (-dx, -dy, 1) against the light. Ground rising eastwards
            // at slope 1 faces the sun and gives (0.52 + 0.68) / 1.414 / 0.68, about 1.25; the
            // same slope falling eastwards gives about 0.17.
            float lit = (-dx * LX - dy * LY + LZ) / len;
            s.at(x, y) = lit / LZ;
        }
    return s;
}

// Averages over a square of 2r + 1 texels in two passes, first along the rows into a copy, then
// along the columns back into the field. The copy is needed because a pass must not read texels it
// has already averaged.
void box_blur(field &f, int r)
{
    field t = f;
    for (int y = 0; y < f.h; y++)
        for (int x = 0; x < f.w; x++) {
            float s = 0;
            for (int k = -r; k <= r; k++) s += f.at(x + k, y);
            t.at(x, y) = s / float(2 * r + 1);
        }
    for (int y = 0; y < f.h; y++)
        for (int x = 0; x < f.w; x++) {
            float s = 0;
            for (int k = -r; k <= r; k++) s += t.at(x, y + k);
            f.at(x, y) = s / float(2 * r + 1);
        }
}

// Texel-sized grain, so that no surface looks painted flat.
void grain(image &img, float amount, uint32_t seed)
{
    for (int y = 0; y < img.h; y++)
        for (int x = 0; x < img.w; x++) {
            // The factor lies within 1 - amount and 1 + amount, so 0.04 gives 0.96 to 1.04. It is
            // the same for the three channels, so only the brightness changes and not the hue.
            float g = 1 + (hash01(uint32_t(x), uint32_t(y), seed) - 0.5f) * 2 * amount;
            img.at(x, y) = img.at(x, y) * g;
        }
}

// A colour picked from a palette, lightly varied.
rgb vary(rgb c, rng &r, float amount)
{
    // Two separate variations: k makes the whole colour lighter or darker, and t shifts it warmer
    // or cooler by moving red and blue in opposite directions at half the strength.
    float k = 1 + r.range(-amount, amount);
    float t = r.range(-amount, amount) * 0.5f;
    return {c.r * k * (1 + t), c.g * k, c.b * k * (1 - t)};
}
// Takes three numbers from the generator, one for the palette entry and two for the variation. The
// palette must not be empty, since its size is the divisor.
rgb pick(const std::vector<rgb> &palette, rng &r, float amount = 0.08f)
{
    return vary(palette[size_t(r.next() % palette.size())], r, amount);
}

// A ground colour varying over the tile between two or three tones.
image ground(rgb lo, rgb hi, rgb patch, float patchiness, uint32_t seed, int period = 4)
{
    image img(TEX, TEX, lo);
    for (int y = 0; y < TEX; y++)
        for (int x = 0; x < TEX; x++) {
            // Noise is sampled at texel centres, so the first and the last column lie one texel
            // apart across the seam like any other neighbours.
            float u = (x + 0.5f) / TEX, v = (y + 0.5f) / TEX;
            float a = fbm(u, v, period, 5, seed) * 0.5f + 0.5f;
            float b = fbm(u, v, period * 2, 4, seed + 9u);
            float fine = fbm(u, v, 64, 2, seed + 31u) * 0.06f;
            rgb c = lerp(lo, hi, smooth(0.15f, 0.85f, a));
            // Patches show where the second noise exceeds 1 - patchiness and are complete 0.25
            // higher: with 0.3 they begin at 0.7 and are full at 0.95. At most 85 percent of the
            // patch colour is used, so the ground below still shows. A patchiness of 0 gives none,
            // as the noise ends at 1.
            c = lerp(c, patch, smooth(1 - patchiness, 1.25f - patchiness, b) * 0.85f);
            img.at(x, y) = c * (1 + fine);
        }
    return img;
}

// Objects standing on the ground: their heights (texels) make their shading and shadows.
struct scene {
    // Colour and height have the same size and are filled together by the drawing methods. The
    // order of use is fixed: draw all objects, cast the shadows once, then add grain.
    image col;
    field hgt;
    explicit scene(const image &ground_img) : col(ground_img), hgt(ground_img.w, ground_img.h, 0.0f) {}

    // A tree crown: dome (broadleaf) or cone (conifer), lit from the north-west.
    void tree(float cx, float cy, float radius, float height, rgb c, bool cone, uint32_t seed)
    {
        // The box has a texel to spare on each side and may run past the tile. Nothing is clipped,
        // so a crown on the edge comes out whole when the tile repeats.
        int x0 = int(std::floor(cx - radius)) - 1, x1 = int(std::ceil(cx + radius)) + 1;
        int y0 = int(std::floor(cy - radius)) - 1, y1 = int(std::ceil(cy + radius)) + 1;
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++) {
                float dx = (x + 0.5f - cx) / radius, dy = (y + 0.5f - cy) / radius;
                float d2 = dx * dx + dy * dy;
                if (d2 >= 1) continue;
                float d = std::sqrt(d2);
                float p = cone ? 1 - d : std::sqrt(1 - d2);
                // The crown's rim already stands at 55 percent of the height and the top at 100: a
                // tree of height 8 runs from 4.4 to 8. So even the outer texels rise above the
                // ground and cast a shadow.
                float z = height * (0.55f + 0.45f * p);
                // The higher surface wins texel by texel, so overlapping crowns come out the same
                // in whatever order they are drawn, except where heights are equal and the first
                // one stays. Colour is written only together with height, which keeps the two
                // fields in step.
                if (z <= hgt.at(x, y)) continue;
                hgt.at(x, y) = z;
                float nx, ny, nz;
                if (cone) {
                    // Scaling by 1 / d gives the sideways part of the normal a constant length, so
                    // a cone has the same steepness from rim to tip. At the tip itself there is no
                    // direction, and the test avoids dividing by zero.
                    float k = d > 0.001f ? 1.6f / d : 0;
                    nx = dx * k, ny = dy * k, nz = 1;
                } else {
                    // For a dome the offset from the centre is itself the direction of a sphere's
                    // normal. The floor of 0.15 keeps the rim from facing exactly sideways.
                    nx = dx, ny = dy, nz = std::max(p, 0.15f);
                }
                float len = std::sqrt(nx * nx + ny * ny + nz * nz);
                float lit = std::max(0.0f, (nx * LX + ny * LY + nz * LZ) / len);
                // Here x and y may lie outside the tile, so they are wrapped to make the leaf
                // pattern depend on the texel that is really painted.
                float leaf = 0.82f + 0.36f * hash01(uint32_t(wrap(x, col.w)), uint32_t(wrap(y, col.h)), seed);
                // Some light remains on the side turned away. At the top of a dome lit is about
                // 0.68, which gives 0.42 + 0.53 = 0.95 of the colour before the leaf variation of
                // 0.82 to 1.18.
                col.at(x, y) = c * ((0.42f + 0.78f * lit) * leaf);
            }
    }

    // A building: a flat or gabled roof over a rectangle (texels, x1 and y1 excluded).
    void building(int x0, int y0, int x1, int y1, float height, rgb roof, bool gabled, uint32_t seed)
    {
        // The ridge runs along the longer side, so the two roof faces divide the shorter one.
        // Doubling the offset below avoids halving an odd width: with 5 rows, rows 0 to 2 form the
        // south face and rows 3 and 4 the north.
        bool along_x = (x1 - x0) >= (y1 - y0);
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) {
                float k = 1.0f;
                if (gabled) {
                    // The two roof faces: the one facing north or west catches the light.
                    if (along_x)
                        k = (y - y0) * 2 >= (y1 - y0) ? 1.12f : 0.78f;
                    else
                        k = (x - x0) * 2 < (x1 - x0) ? 1.12f : 0.78f;
                }
                bool edge = x == x0 || y == y0 || x == x1 - 1 || y == y1 - 1;
                // A flat roof gets a darker rim, one texel wide, to set it off from what surrounds
                // it. A gabled roof is told apart by its two faces instead.
                if (edge && !gabled) k *= 0.8f;
                k *= 0.94f + 0.12f * hash01(uint32_t(wrap(x, col.w)), uint32_t(wrap(y, col.h)), seed);
                // The height is only ever raised, but the colour is painted without a height test.
                // Among overlapping roofs the last one drawn is seen, while the tallest still
                // casts the shadow.
                hgt.at(x, y) = std::max(hgt.at(x, y), height);
                col.at(x, y) = roof * k;
            }
    }

    // Shadows: a texel is shaded when something between it and the sun stands higher
    // than the sun's ray (45 degrees high, from the north-west).
    void shadows(float strength, rgb shade = C(120, 135, 170))
    {
        // The shading is gathered in a field of its own first, so it can be softened before it
        // touches the colours. Calling the method twice would darken the same shadows twice.
        field s(col.w, col.h, 0.0f);
        for (int y = 0; y < col.h; y++)
            for (int x = 0; x < col.w; x++) {
                float h0 = hgt.at(x, y);
                for (int k = 1; k <= 40; k++) {
                    // The ray climbs 1.05 texels for each step towards the sun. On level ground a
                    // tree 8 high shades the texel 7 steps away, where 7.35 is needed, but not the
                    // one 8 steps away, where 8.4 is. With 40 steps nothing more than about 42
                    // above the texel can add to its shadow.
                    float need = h0 + float(k) * 1.05f;
                    // Minus x and plus y is north-west. The steps wrap round the tile, so an
                    // object near one edge throws its shadow onto the opposite side, as the
                    // neighbouring copy of the tile would.
                    int sx = x - int(std::lround(k * 0.7071f)), sy = y + int(std::lround(k * 0.7071f));
                    if (hgt.at(sx, sy) > need) {
                        s.at(x, y) = 1;
                        break;
                    }
                }
            }
        // Averaging over three by three texels gives the shadows a soft edge one texel wide.
        box_blur(s, 1);
        for (int y = 0; y < col.h; y++)
            for (int x = 0; x < col.w; x++) {
                // The colour is multiplied, not replaced, so the ground's detail stays visible in
                // the shade. At strength 0.75 the default shade leaves about 0.44 of the red and
                // 0.53 of the blue, which makes shadows bluish.
                float a = s.at(x, y) * strength;
                col.at(x, y) = col.at(x, y) * lerp(C(255, 255, 255), shade * 0.55f, a);
            }
    }
};

// Trees scattered over the tile: one candidate per cell of an n x n lattice, kept
// where the density field (0 .. 1 at the candidate) says so.
struct tree_kind {
    std::vector<rgb> palette;
    float rmin, rmax;       // crown radius, texels
    float hmin, hmax;       // height, texels
    bool cone;
};
// Works in two passes over one generator: it first decides which candidates stand and of which
// kind, then draws them. The lattice keeps trees from bunching the way freely thrown points would,
// and the jitter hides its lines. The list of kinds must not be empty.
void scatter_trees(scene &sc, int n, const std::function<float(float, float)> &density,
                   const std::vector<tree_kind> &kinds, uint32_t seed, float jitter = 0.9f)
{
    rng r(seed);
    struct spot {
        float x, y;
        size_t kind;
    };
    std::vector<spot> spots;
    float cell = float(TEX) / float(n);
    for (int j = 0; j < n; j++)
        for (int i = 0; i < n; i++) {
            // With the default jitter the candidate stays inside its own cell, at 0.05 to 0.95 of
            // its width, so the density function is asked only about points within the tile.
            float x = (i + 0.5f + r.range(-0.5f, 0.5f) * jitter) * cell;
            float y = (j + 0.5f + r.range(-0.5f, 0.5f) * jitter) * cell;
            float p = density(x / TEX, y / TEX);
            size_t k = r.next() % kinds.size();
            // The number for this test is drawn whether or not the tree is kept. Each cell thus
            // takes the same count of draws, and changing the density leaves every candidate's
            // place and kind as they were. A density of 0 or less keeps none, and 1 or more keeps
            // all.
            if (r.uni() < p) spots.push_back({x, y, k});
        }
    // South first, so that northern crowns, drawn later, are not hidden wrongly; the
    // height test settles overlaps anyway.
    for (const spot &s : spots) {
        const tree_kind &k = kinds[s.kind];
        float rad = r.range(k.rmin, k.rmax);
        // Wider crowns stand taller: the drawn height is scaled by 0.8 for the smallest radius up
        // to 1.2 for the largest. So a kind's hmax may be exceeded by a fifth. The lower limit on
        // the divisor covers a kind with only one radius.
        float ht = r.range(k.hmin, k.hmax) * (0.8f + 0.4f * (rad - k.rmin) / std::max(0.01f, k.rmax - k.rmin));
        sc.tree(s.x, s.y, rad, ht, pick(k.palette, r, 0.1f), k.cone, r.next());
    }
}

// ---- Fields: a patchwork of rectangles that tiles ---------------------------------------------

struct parcel {
    int x0, y0, w, h;  // may run past the tile's edge; it wraps
};

// Strips of random widths across the tile, each cut into parcels of random lengths.
// Strips and cuts start at random offsets, so nothing lines up with the tile's edge.
std::vector<parcel> patchwork(rng &r, int wmin, int wmax, int hmin, int hmax, bool vertical_strips)
{
    // Cuts the tile's full width into lengths that add up to exactly TEX, so the last piece closes
    // against the first when the tile repeats. The lower limit must be at least 1, or the loop
    // might not end.
    auto cuts = [&](int lo, int hi) {
        std::vector<int> len;
        int left = TEX;
        while (left > 0) {
            int l = r.irange(lo, hi);
            // A remainder shorter than the minimum is joined to the current piece. With limits 14
            // and 30, 40 texels left and 30 drawn, 10 would remain, so the piece becomes 40. No
            // piece is shorter than lo, and none exceeds hi + lo - 1.
            if (left - l < lo) l = left;
            len.push_back(l);
            left -= l;
        }
        return len;
    };
    std::vector<parcel> out;
    int off = r.irange(0, TEX - 1);
    for (int w : cuts(wmin, wmax)) {
        // Each strip starts its cuts at an offset of its own, so the cross borders do not run
        // through from one strip to the next.
        int off2 = r.irange(0, TEX - 1);
        for (int h : cuts(hmin, hmax)) {
            if (vertical_strips)
                out.push_back({off, off2, w, h});
            else
                out.push_back({off2, off, h, w});
            off2 += h;
        }
        off += w;
    }
    // The parcels cover every texel of the wrapped tile exactly once. A parcel's position in this
    // list serves as its number in the parcel map and in the per-parcel lists of the callers.
    return out;
}

// Which parcel each texel belongs to, with slightly wavering borders.
grid<int> parcel_map(const std::vector<parcel> &ps, float waver, uint32_t seed)
{
    grid<int> raw(TEX, TEX, 0);
    for (size_t k = 0; k < ps.size(); k++)
        for (int y = 0; y < ps[k].h; y++)
            for (int x = 0; x < ps[k].w; x++) raw.at(ps[k].x0 + x, ps[k].y0 + y) = int(k);
    // Without wavering the map matches the rectangles exactly. The orchard depends on that,
    // because it plants its rows from the rectangles themselves.
    if (waver <= 0) return raw;
    grid<int> m(TEX, TEX, 0);
    for (int y = 0; y < TEX; y++)
        for (int x = 0; x < TEX; x++) {
            float u = (x + 0.5f) / TEX, v = (y + 0.5f) / TEX;
            // The borders waver because each texel looks up its parcel a little to the side. The
            // shift is rounded to whole texels: a waver of 1.2 moves it by at most one. The second
            // axis has a seed of its own, or all shifts would lie on one diagonal.
            int dx = int(std::lround(fbm(u, v, 8, 3, seed) * waver));
            int dy = int(std::lround(fbm(u, v, 8, 3, seed + 5u) * waver));
            m.at(x, y) = raw.at(x + dx, y + dy);
        }
    return m;
}

// Only the eastern and northern neighbours are compared, so just one side of a border counts as
// the edge and the line is one texel wide. The lookups wrap, so borders are found across the
// tile's edge too.
bool parcel_edge(const grid<int> &m, int x, int y)
{
    int k = m.at(x, y);
    return m.at(x + 1, y) != k || m.at(x, y + 1) != k;
}

// One crop: its colour, and the drill rows or furrows across it.
struct crop {
    rgb lo, hi;
    float rows;     // contrast of the rows, 0 for none
    // Must not be zero: the pivot fields divide by it even for a crop without rows, which is why
    // such crops carry a spacing of 1.
    int spacing;    // texels from row to row
};

// Fills every parcel with one crop of the list and draws the borders between them.
image fields(const std::vector<parcel> &ps, const grid<int> &m, const std::vector<crop> &crops, rgb border,
             float border_amount, uint32_t seed)
{
    rng r(seed);
    struct look {
        crop c;
        bool rows_along_x;
        float tone;
        uint32_t s;
    };
    // One entry for each parcel, in the same order as the parcel list, so a number read from the
    // map can be used directly as an index here.
    std::vector<look> looks;
    for (const parcel &p : ps) {
        const crop &c = crops[r.next() % crops.size()];
        // Rows normally follow the longer side of the field, but a quarter of the fields are
        // turned, so neighbours differ in direction as well as in colour.
        bool along = p.w >= p.h;
        if (r.chance(0.25f)) along = !along;
        looks.push_back({c, along, r.range(-0.08f, 0.08f), r.next()});
    }
    image img(TEX, TEX, C(0, 0, 0));
    for (int y = 0; y < TEX; y++)
        for (int x = 0; x < TEX; x++) {
            const look &l = looks[size_t(m.at(x, y))];
            float u = (x + 0.5f) / TEX, v = (y + 0.5f) / TEX;
            // The noise seed belongs to the parcel, so the pattern breaks off at a border and two
            // neighbours with the same crop still look like separate fields.
            float a = fbm(u, v, 8, 4, l.s) * 0.5f + 0.5f;
            float damp = fbm(u, v, 4, 3, l.s + 1u);  // wetter and drier ground across a field
            rgb c = lerp(l.c.lo, l.c.hi, a) * (1 + 0.07f * damp);
            if (l.c.rows > 0) {
                // Rows running along x repeat in y, so the phase is counted on the other axis.
                // With a spacing of 3 the cosine takes the values 1, -0.5 and -0.5: at a contrast
                // of 0.08 one line is 1.08 times as bright and the next two 0.96.
                int k = l.rows_along_x ? y : x;
                float ph = float(wrap(k, l.c.spacing)) / float(l.c.spacing);
                c = c * (1 + l.c.rows * std::cos(ph * 2 * PI));
            }
            img.at(x, y) = c * (1 + l.tone);
        }
    for (int y = 0; y < TEX; y++)
        for (int x = 0; x < TEX; x++)
            if (parcel_edge(m, x, y)) img.at(x, y) = lerp(img.at(x, y), border, border_amount);
    return img;
}

// Hedgerows: trees along the parcel borders, where the border has one.
void hedges(scene &sc, const grid<int> &m, float chance, const tree_kind &k, uint32_t seed)
{
    // Unlike the tree lattice, this draws numbers only at places that pass the earlier tests.
    // Another map or another chance therefore changes all the hedge trees that follow.
    rng r(seed);
    for (int y = 0; y < TEX; y += 2)
        for (int x = 0; x < TEX; x += 2) {
            if (!parcel_edge(m, x, y)) continue;
            float u = (x + 0.5f) / TEX, v = (y + 0.5f) / TEX;
            // Slow noise decides along which stretches a hedge grows, so hedges come in runs with
            // open gaps between them. A higher chance lets more of the noise range through.
            if (fbm(u, v, 6, 2, seed) * 0.5f + 0.5f > chance) continue;
            if (!r.chance(0.7f)) continue;
            // The loop visits every second texel, and the random offset of -0.5 to 1.5 spreads the
            // trees over the two texels that each visit stands for.
            sc.tree(x + r.range(-0.5f, 1.5f), y + r.range(-0.5f, 1.5f), r.range(k.rmin, k.rmax),
                    r.range(k.hmin, k.hmax), pick(k.palette, r, 0.1f), k.cone, r.next());
        }
}

// ---- Towns -------------------------------------------------------------------------------

enum block_kind { HOUSES, SHOPS, WORKS, PARK, FARM };

// Streets on a grid of blocks; each block built up as its kind says. `kind_of`
// chooses per block; `keep` (0 .. 1 per tile point) lets other ground show through.
void town(scene &sc, rng &r, int bmin, int bmax, const std::function<block_kind(rng &)> &kind_of,
          const std::function<bool(float, float)> &keep)
{
    const rgb asphalt = C(88, 88, 92), kerb = C(150, 148, 140);
    const std::vector<rgb> tiles = {C(150, 75, 55), C(120, 65, 50), C(95, 90, 90), C(70, 70, 75), C(160, 110, 80),
                                    C(110, 100, 95)};
    const std::vector<rgb> flat = {C(165, 165, 160), C(190, 188, 180), C(130, 130, 132), C(150, 140, 125),
                                   C(205, 205, 200)};
    const std::vector<rgb> shed = {C(185, 188, 190), C(150, 160, 170), C(200, 200, 195), C(140, 110, 90),
                                   C(120, 135, 145)};
    const tree_kind yard_tree{{C(60, 90, 45), C(75, 100, 50), C(50, 75, 40)}, 1.6f, 3.2f, 3, 6, false};
    // Blocks are parcels, so the streets on their sides form the street net, and it closes across
    // the tile's edge just as the fields do.
    auto ps = patchwork(r, bmin, bmax, bmin, bmax, true);
    for (const parcel &p : ps) {
        float cu = (p.x0 + p.w * 0.5f) / TEX, cv = (p.y0 + p.h * 0.5f) / TEX;
        // A parcel may run past the tile's edge, so its centre can lie above 1. Taking the
        // fraction brings the point back to where the block is really painted before `keep` is
        // asked.
        cu -= std::floor(cu);
        cv -= std::floor(cv);
        // The decision is made once for the block's centre, so a block is built whole or left out
        // whole. One left out gets no street either and draws no random numbers of its own.
        if (!keep(cu, cv)) continue;
        // The street runs along the south and west side of every block.
        const int street = 4;
        for (int y = 0; y < p.h; y++)
            for (int x = 0; x < p.w; x++) {
                if (x < street || y < street) {
                    bool edge = x == street - 1 || y == street - 1;
                    // The kerb is the innermost line of the street strip, at x = 3 or y = 3, and
                    // only beside the block. Where the two strips cross, the line is left out so
                    // the roadway runs through.
                    rgb c = edge && x >= street - 1 && y >= street - 1 ? kerb : asphalt;
                    sc.col.at(p.x0 + x, p.y0 + y) = c * (0.95f + 0.1f * hash01(uint32_t(x), uint32_t(y), 7u));
                }
            }
        // From here on the offsets refer to the part inside the streets. Block sizes start at 26
        // texels in the calls made here, so at least 22 remain for building.
        int bx0 = p.x0 + street, by0 = p.y0 + street, bw = p.w - street, bh = p.h - street;
        block_kind kind = kind_of(r);
        // Covers the whole inner part of the block with one mottled colour, over whatever ground
        // was there. A variation of 0.2 means 10 percent either way.
        auto paint = [&](rgb c, float var) {
            for (int y = 0; y < bh; y++)
                for (int x = 0; x < bw; x++)
                    sc.col.at(bx0 + x, by0 + y) =
                        c * (1 + var * (hash01(uint32_t(wrap(bx0 + x, TEX)), uint32_t(wrap(by0 + y, TEX)), 3u) - 0.5f));
        };
        if (kind == HOUSES) {
            paint(C(95, 115, 65), 0.2f);
            // Two rows of lots back to back, facing the streets.
            int lot = r.irange(9, 12);
            for (int row = 0; row < 2; row++)
                for (int x = 1; x + lot - 1 <= bw; x += lot) {
                    // The southern row takes the lower half of the block and the northern row the
                    // upper. Each house stands one texel from its own street, which leaves the
                    // yards back to back in the middle.
                    int ly0 = row == 0 ? 0 : bh / 2, ly1 = row == 0 ? bh / 2 : bh;
                    int hw = r.irange(4, 7), hh = r.irange(4, 6);
                    // The house may shift within its lot as far as there is room for it: a lot of
                    // 9 with a house 7 wide allows no shift, a lot of 12 with a house 4 wide up to
                    // 6. The maximum keeps the upper limit from falling below zero.
                    int hx = bx0 + x + r.irange(0, std::max(0, lot - hw - 2));
                    int hy = row == 0 ? by0 + ly0 + 1 : by0 + ly1 - hh - 1;
                    // Leaves out a house that would not fit into its half. With blocks of 26
                    // texels and more, a half is at least 11 deep and the deepest house needs 8,
                    // so this matters only if smaller blocks are used.
                    if (ly1 - ly0 < hh + 2) continue;
                    sc.building(hx, hy, hx + hw, hy + hh, r.range(2.5f, 4.0f), pick(tiles, r, 0.1f), true, r.next());
                    // A driveway to the street side.
                    if (row == 0)
                        for (int y = by0; y < hy; y++) sc.col.at(hx + 1, y) = C(130, 128, 122);
                    if (r.chance(0.8f))
                        sc.tree(hx + r.range(0, float(lot)), by0 + r.range(float(ly0), float(ly1)),
                                r.range(yard_tree.rmin, yard_tree.rmax), r.range(yard_tree.hmin, yard_tree.hmax),
                                pick(yard_tree.palette, r, 0.1f), false, r.next());
                }
        } else if (kind == SHOPS) {
            paint(C(120, 120, 122), 0.15f);
            // Parking bays along the block.
            for (int y = 0; y < bh; y++)
                for (int x = 0; x < bw; x++)
                    if (y % 6 == 0 && x % 3 == 0) sc.col.at(bx0 + x, by0 + y) = C(200, 200, 195);
            int n = r.irange(1, 3);
            for (int k = 0; k < n; k++) {
                // The size is drawn before the place, because the place must leave room for it.
                // Buildings in one block may overlap, which joins them into larger outlines.
                int w = r.irange(bw / 3, bw - 3), h = r.irange(bh / 3, bh - 3);
                int x = bx0 + r.irange(1, std::max(1, bw - w - 1)), y = by0 + r.irange(1, std::max(1, bh - h - 1));
                sc.building(x, y, x + w, y + h, r.range(5, 16), pick(flat, r, 0.06f), false, r.next());
                // Plant on the roof.
                for (int q = 0; q < 3; q++) {
                    int px = x + r.irange(1, std::max(1, w - 3)), py = y + r.irange(1, std::max(1, h - 3));
                    // The box is set one texel above whatever height is already there, so it also
                    // stands properly where two buildings of different height overlap. It has to
                    // be drawn after the main roof, which would otherwise paint over it.
                    sc.building(px, py, px + 2, py + 2, sc.hgt.at(px, py) + 1, C(175, 175, 175), false, r.next());
                }
            }
        } else if (kind == WORKS) {
            paint(C(135, 130, 120), 0.25f);
            int n = r.irange(1, 2);
            for (int k = 0; k < n; k++) {
                int w = r.irange(bw / 2, bw - 2), h = r.irange(bh / 3, bh / 2 + 2);
                int x = bx0 + r.irange(1, std::max(1, bw - w - 1)), y = by0 + r.irange(1, std::max(1, bh - h - 1));
                sc.building(x, y, x + w, y + h, r.range(4, 7), pick(shed, r, 0.05f), r.chance(0.3f), r.next());
            }
            // Storage tanks.
            if (r.chance(0.5f))
                for (int q = 0; q < r.irange(1, 3); q++)
                    sc.tree(bx0 + r.range(4, float(bw - 4)), by0 + r.range(4, float(bh - 4)), r.range(2.5f, 4.5f),
                            r.range(3, 5), C(215, 215, 210), false, r.next());
        } else if (kind == PARK) {
            paint(C(85, 115, 60), 0.25f);
            // One tree for every 40 texels of area: a park of 30 by 30 gets 22. Places are drawn
            // freely without a lattice, so crowns may crowd together; the height test sorts them
            // out.
            for (int q = 0; q < bw * bh / 40; q++)
                sc.tree(bx0 + r.range(0, float(bw)), by0 + r.range(0, float(bh)), r.range(2, 4), r.range(4, 8),
                        pick(yard_tree.palette, r, 0.12f), false, r.next());
        }
        // FARM: the ground stays as it was.
    }
}

// ---- The land textures --------------------------------------------------------------------

// Ground with shrubs or trees of the given kinds over it, shadows cast.
image vegetated(const image &base, int n, const std::function<float(float, float)> &density,
                const std::vector<tree_kind> &kinds, uint32_t seed, float shadow = 0.75f)
{
    // The scene works on a copy of the ground and starts with all heights at zero. Vegetation
    // already painted into `base` is therefore only colour here and neither hides a new crown nor
    // casts a second shadow.
    scene sc(base);
    scatter_trees(sc, n, density, kinds, seed);
    sc.shadows(shadow);
    // Grain comes last, so that it also covers the crowns and the shaded ground.
    grain(sc.col, 0.04f, seed + 3u);
    return sc.col;
}

// Density from fractal noise: `mean` on average, `spread` of clearings and thickets.
std::function<float(float, float)> patchy(float mean, float spread, uint32_t seed, int period = 4)
{
    // The settings are captured by value, since the function outlives this call. A mean of 0.3
    // with a spread of 0.25 gives densities from 0.05 to 0.55; values that would leave 0 to 1 are
    // cut off, so a spread above the mean leaves some ground quite bare.
    return [=](float u, float v) { return clamp01(mean + spread * fbm(u, v, period, 4, seed)); };
}

image grassland(rgb lo, rgb hi, rgb bare, float bareness, const tree_kind &shrub, float shrubs, uint32_t seed)
{
    image g = ground(lo, hi, bare, bareness, seed);
    // The spread is a little larger than the mean, so some stretches carry no shrubs at all. With
    // a mean of 0.05 the density runs from 0 to 0.11.
    return vegetated(g, 48, patchy(shrubs, shrubs * 1.2f, seed + 1u), {shrub}, seed + 2u, 0.6f);
}

image forest(rgb floor, const std::vector<tree_kind> &kinds, int n, float density, uint32_t seed)
{
    // The floor uses finer noise than open ground does, as only small pieces of it are seen
    // between the crowns.
    image g = ground(floor, floor * 1.25f, floor * 0.8f, 0.3f, seed, 8);
    return vegetated(g, n, patchy(density, 0.35f, seed + 1u), kinds, seed + 2u, 0.85f);
}

// The numbers in these kinds are radius from and to, height from and to, in texels, then whether
// the crown is a cone. At 2 m a texel, this conifer is 4 to 6.8 m in radius and 12 to 20 m high
// before scattering scales the height.
const tree_kind CONIFER{{C(42, 68, 46), C(48, 74, 48), C(38, 62, 44), C(56, 78, 52)}, 2.0f, 3.4f, 6, 10, true};
const tree_kind BROADLEAF{{C(58, 88, 42), C(66, 96, 46), C(52, 80, 40), C(74, 98, 52), C(62, 84, 38)},
                          2.8f, 5.0f, 6, 9, false};
const tree_kind BIRCH{{C(88, 108, 58), C(96, 112, 62), C(80, 100, 56)}, 2.0f, 3.2f, 5, 8, false};
const tree_kind TROPICAL{{C(40, 84, 36), C(52, 96, 40), C(36, 74, 34), C(64, 104, 44), C(90, 110, 50)},
                         3.5f, 6.5f, 8, 13, false};
const tree_kind DRY_TREE{{C(92, 100, 56), C(104, 104, 62), C(80, 88, 50), C(120, 110, 70)}, 2.5f, 4.5f, 4, 7, false};
const tree_kind EUCALYPT{{C(92, 106, 78), C(84, 100, 74), C(104, 114, 86)}, 2.6f, 4.6f, 7, 11, false};
const tree_kind SAVANNA_TREE{{C(78, 92, 48), C(90, 98, 52), C(70, 84, 44)}, 3.0f, 6.0f, 4, 7, false};
const tree_kind SHRUB{{C(70, 86, 48), C(82, 92, 52), C(62, 76, 44)}, 1.2f, 2.4f, 1.2f, 2.2f, false};
const tree_kind DRY_SHRUB{{C(110, 108, 76), C(96, 98, 70), C(120, 112, 84)}, 1.0f, 2.0f, 1.0f, 1.8f, false};
const tree_kind SAGE{{C(128, 132, 112), C(116, 122, 104), C(138, 138, 118)}, 0.9f, 1.6f, 0.8f, 1.4f, false};
const tree_kind HEATHER{{C(92, 72, 76), C(84, 80, 60), C(100, 84, 82)}, 1.0f, 2.0f, 0.8f, 1.4f, false};
const tree_kind MAQUIS{{C(58, 72, 42), C(66, 78, 46), C(52, 64, 40)}, 1.4f, 2.8f, 1.5f, 2.5f, false};
const tree_kind HEDGE{{C(48, 72, 38), C(56, 80, 42), C(44, 64, 36)}, 1.8f, 3.0f, 4, 7, false};

// Wavy sand: dunes with a gentle windward slope and a steep lee face, fine ripples
// across the wind; every wave has whole periods across the tile.
image sand_desert(uint32_t seed)
{
    field h(TEX, TEX, 0.0f);
    for (int y = 0; y < TEX; y++)
        for (int x = 0; x < TEX; x++) {
            float u = (x + 0.5f) / TEX, v = (y + 0.5f) / TEX;
            // Going once across the tile adds exactly 3 in one direction and 1 in the other. Only
            // the fraction is kept, so both edges fall on the same place of a dune. Factors that
            // are not whole numbers would leave a visible seam.
            float p = 3 * u + 1 * v + fbm(u, v, 2, 3, seed) * 0.35f;
            p -= std::floor(p);
            // The height climbs over the first 78 percent of a dune and drops over the remaining
            // 22, which makes one side gentle and the other steep: p = 0.39 and p = 0.89 both
            // stand at half height. The next line rounds the crest and the trough.
            float dune = p < 0.78f ? p / 0.78f : (1 - p) / 0.22f;
            dune = dune * dune * (3 - 2 * dune);
            // The noise bends the ripples by shifting their phase by up to 4 radians. It tiles by
            // itself, so it does not disturb the whole wave numbers.
            float ripple = std::sin(2 * PI * (28 * u + 9 * v) + fbm(u, v, 8, 2, seed + 4u) * 4);
            h.at(x, y) = dune * 9 + ripple * 0.25f + fbm(u, v, 4, 4, seed + 9u) * 3;
        }
    // Shading needs the neighbours' heights, so the height field has to be complete before a
    // second loop can colour the sand.
    field s = hillshade(h, 1.0f);
    image img(TEX, TEX, C(0, 0, 0));
    rgb lo = C(200, 164, 116), hi = C(224, 194, 144);
    for (int y = 0; y < TEX; y++)
        for (int x = 0; x < TEX; x++) {
            float u = (x + 0.5f) / TEX, v = (y + 0.5f) / TEX;
            float t = clamp01(fbm(u, v, 4, 3, seed + 2u) * 0.5f + 0.5f);
            img.at(x, y) = lerp(lo, hi, t) * (0.6f + 0.4f * s.at(x, y));
        }
    grain(img, 0.03f, seed + 1u);
    return img;
}

// Stony ground: rock ribs and gravel in relief.
image rocky(rgb lo, rgb hi, rgb rock, float rockiness, float relief, uint32_t seed)
{
    field h(TEX, TEX, 0.0f);
    // The ground is painted first because the loop below sets single stones straight into it while
    // it works out the heights.
    image img = ground(lo, hi, rock, rockiness, seed, 3);
    for (int y = 0; y < TEX; y++)
        for (int x = 0; x < TEX; x++) {
            float u = (x + 0.5f) / TEX, v = (y + 0.5f) / TEX;
            // The absolute value folds the noise at 0, so ribs form along the lines where it
            // changes sign. Squaring narrows them and flattens the ground between.
            float ridge = 1 - std::abs(fbm(u, v, 3, 5, seed + 2u));
            float rough = smooth(-0.3f, 0.5f, fbm(u, v, 3, 3, seed + 6u));  // outcrops here, gravel plains there
            h.at(x, y) = (ridge * ridge * 8 * rough + fbm(u, v, 16, 3, seed + 3u) * 1.2f) * relief;
            // The lattice has 64 cells across 256 texels, so a cell is 4 texels wide. Multiplying
            // by TEX turns the tile fraction into texels, and a stone covers what lies within 0.7
            // texel of its point.
            float stone = cells(u, v, 64, seed + 5u).d1 * TEX;
            // The division by 4 gives the texels of one lattice cell the same draw, so a stone is
            // taken or left as a whole. About 12 percent of the cells get one.
            if (stone < 0.7f && hash01(uint32_t(x / 4), uint32_t(y / 4), seed) < 0.12f) img.at(x, y) = rock * 0.85f;
        }
    field s = hillshade(h, 1.0f);
    for (int y = 0; y < TEX; y++)
        for (int x = 0; x < TEX; x++) img.at(x, y) = img.at(x, y) * (0.5f + 0.5f * s.at(x, y));
    grain(img, 0.05f, seed + 1u);
    return img;
}

// Tundra: mottled moss, lichen and sedge, frost-crack polygons and ponds.
image tundra(rgb a, rgb b, rgb c, float ponds, float cracks, uint32_t seed)
{
    image img(TEX, TEX, a);
    field h(TEX, TEX, 0.0f);
    for (int y = 0; y < TEX; y++)
        for (int x = 0; x < TEX; x++) {
            float u = (x + 0.5f) / TEX, v = (y + 0.5f) / TEX;
            float m1 = fbm(u, v, 8, 4, seed) * 0.5f + 0.5f, m2 = fbm(u, v, 16, 3, seed + 1u) * 0.5f + 0.5f;
            rgb col = lerp(lerp(a, b, smooth(0.3f, 0.7f, m1)), c, smooth(0.55f, 0.8f, m2));
            // The lookup point is displaced by slow noise of up to a hundredth of the tile, which
            // bends the otherwise straight cell borders. The fraction taken in the next line
            // brings it back into the tile.
            float wu = u + fbm(u, v, 8, 2, seed + 6u) * 0.01f, wv = v + fbm(u, v, 8, 2, seed + 7u) * 0.01f;
            cell_hit ch = cells(wu - std::floor(wu), wv - std::floor(wv), 20, seed + 2u);
            // The edges are in falling order, so the crack is full on the cell border and gone
            // where the two distances differ by 0.008 of the tile, about 2 texels. The last factor
            // lets the cracks fade out over whole regions.
            float crack = smooth(0.008f, 0.0f, ch.d2 - ch.d1) * cracks * smooth(-0.2f, 0.4f, fbm(u, v, 3, 2, seed + 8u));
            col = col * (1 - 0.22f * crack);
            float wet = fbm(u, v, 5, 4, seed + 3u);
            h.at(x, y) = fbm(u, v, 16, 3, seed + 4u) * 1.5f - crack;
            // A larger pond share lowers the level the noise must pass: 0.08 puts the shore at
            // 0.84 and open water from 0.9. Height is lowered by the same share, so the relief
            // shading draws a slight bank.
            if (wet > 1 - ponds * 2) {
                float shore = smooth(1 - ponds * 2, 1 - ponds * 2 + 0.06f, wet);
                col = lerp(col, C(48, 62, 72), shore);
                h.at(x, y) -= shore;
            }
            img.at(x, y) = col;
        }
    field s = hillshade(h, 1.2f);
    for (int y = 0; y < TEX; y++)
        for (int x = 0; x < TEX; x++) img.at(x, y) = img.at(x, y) * (0.65f + 0.35f * s.at(x, y));
    grain(img, 0.06f, seed + 5u);
    return img;
}

// Snow and ice in broad relief, with crevasses or rock showing through.
image snowfield(float crevasses, float rock, uint32_t seed)
{
    field h(TEX, TEX, 0.0f);
    image img(TEX, TEX, C(236, 240, 246));
    for (int y = 0; y < TEX; y++)
        for (int x = 0; x < TEX; x++) {
            float u = (x + 0.5f) / TEX, v = (y + 0.5f) / TEX;
            float base = fbm(u, v, 3, 5, seed);
            h.at(x, y) = base * 14;
            rgb col = lerp(C(214, 222, 236), C(244, 246, 250), base * 0.5f + 0.5f);
            // Crevasses run across the flow, here west to east, bent by the ice.
            float band = std::sin(2 * PI * (16 * v + 1 * u) + fbm(u, v, 2, 3, seed + 1u) * 6);
            // Only the very top of the sine opens, about 7 percent of a wave. With 16 texels to a
            // wave, a crevasse is roughly one texel wide. The second factor limits them to some
            // regions, and `crevasses` at 0 removes them.
            float open = smooth(0.975f, 1.0f, band) * smooth(0.1f, 0.45f, fbm(u, v, 3, 3, seed + 2u)) * crevasses;
            col = lerp(col, C(80, 110, 150), open);
            h.at(x, y) -= open * 4;
            float r = fbm(u, v, 4, 5, seed + 3u);
            if (rock > 0) {
                // The noise must exceed 1 - rock, so 0.75 lays the ground bare wherever it is
                // above 0.25, with a narrow transition of 0.08. The bare parts are also raised and
                // roughened below, so they stand out in the relief.
                float bare = smooth(1 - rock, 1.08f - rock, r);
                col = lerp(col, lerp(C(96, 88, 80), C(130, 118, 104), fbm(u, v, 32, 2, seed + 4u) * 0.5f + 0.5f), bare);
                h.at(x, y) += bare * 6 + bare * fbm(u, v, 16, 3, seed + 5u) * 6;
            }
            img.at(x, y) = col;
        }
    field s = hillshade(h, 0.8f);
    for (int y = 0; y < TEX; y++)
        for (int x = 0; x < TEX; x++) img.at(x, y) = img.at(x, y) * (0.72f + 0.28f * s.at(x, y));
    grain(img, 0.02f, seed + 6u);
    return img;
}

// Water winding through the ground: channels and pools.
image with_water(image img, float channels, float pools, rgb water, uint32_t seed)
{
    // The image is passed by value, so this paints on its own copy and the caller's picture stays
    // as it was unless the result is assigned to it.
    for (int y = 0; y < TEX; y++)
        for (int x = 0; x < TEX; x++) {
            float u = (x + 0.5f) / TEX, v = (y + 0.5f) / TEX;
            float wet = 0;
            // Channels follow the lines where the noise passes through 0, which wind on without
            // breaking off at the tile's edge. Water is full within half of `channels` and ends at
            // its full value. The test comes first because a width of 0 would make the two edges
            // equal.
            if (channels > 0) wet = smooth(channels, channels * 0.5f, std::abs(fbm(u, v, 3, 4, seed)));
            float pool = pools > 0 ? smooth(1 - 2 * pools, 1.06f - 2 * pools, fbm(u, v, 6, 4, seed + 1u)) : 0;
            // The larger of the two shares is used, so a channel meeting a pool merges with it,
            // and the share cannot rise above 1.
            float w = std::max(wet, pool);
            rgb wc = water * (0.9f + 0.2f * (fbm(u, v, 16, 2, seed + 2u) * 0.5f + 0.5f));
            img.at(x, y) = lerp(img.at(x, y), wc, w);
        }
    return img;
}

// Reeds and sedge, streaky.
image marsh(uint32_t seed)
{
    image img(TEX, TEX, C(0, 0, 0));
    for (int y = 0; y < TEX; y++)
        for (int x = 0; x < TEX; x++) {
            float u = (x + 0.5f) / TEX, v = (y + 0.5f) / TEX;
            float a = fbm(u, v, 6, 4, seed) * 0.5f + 0.5f;
            float streak = fbm(u * 1, v * 1, 32, 2, seed + 1u);
            rgb c = lerp(C(96, 110, 62), C(140, 132, 84), smooth(0.3f, 0.8f, a));
            img.at(x, y) = c * (1 + 0.1f * streak);
        }
    img = with_water(img, 0.05f, 0.12f, C(52, 70, 72), seed + 2u);
    // The reeds' colour and the water are already in the picture, so the shrubs and their shadows
    // go on top of both.
    return vegetated(img, 48, patchy(0.12f, 0.2f, seed + 3u), {SHRUB}, seed + 4u, 0.5f);
}

// Bog: a mosaic of mosses, dark pools and a few stunted pines.
image bog(uint32_t seed)
{
    image img(TEX, TEX, C(0, 0, 0));
    const std::vector<rgb> moss = {C(140, 118, 72), C(120, 112, 64), C(150, 96, 70), C(104, 108, 60),
                                   C(132, 126, 84)};
    for (int y = 0; y < TEX; y++)
        for (int x = 0; x < TEX; x++) {
            float u = (x + 0.5f) / TEX, v = (y + 0.5f) / TEX;
            float wu = u + fbm(u, v, 6, 3, seed) * 0.03f, wv = v + fbm(u, v, 6, 3, seed + 1u) * 0.03f;
            cell_hit ch = cells(wu - std::floor(wu), wv - std::floor(wv), 16, seed + 2u);
            // The cell's number picks the moss, so a patch has one colour over its whole area. A
            // second moss is mixed in towards the inside, up to half, while the rim keeps the pure
            // first colour, which outlines the patch.
            rgb c = lerp(moss[ch.id % moss.size()], moss[(ch.id / 7) % moss.size()], smooth(0, 0.02f, ch.d2 - ch.d1) * 0.5f);
            c = lerp(c, C(118, 114, 70), 0.35f + 0.25f * fbm(u, v, 4, 3, seed + 8u));
            c = c * (0.9f + 0.2f * (fbm(u, v, 32, 2, seed + 3u) * 0.5f + 0.5f));
            img.at(x, y) = c;
        }
    // A channel width of 0 switches the channels off, and only pools are painted, where the noise
    // passes 0.5.
    img = with_water(img, 0.0f, 0.25f, C(40, 46, 44), seed + 4u);
    // The kind is copied before its sizes are changed, so the conifers of the forests keep theirs.
    tree_kind pine = CONIFER;
    pine.rmin = 1.2f, pine.rmax = 2.0f, pine.hmin = 3, pine.hmax = 5;
    return vegetated(img, 40, patchy(0.08f, 0.15f, seed + 5u), {pine}, seed + 6u, 0.6f);
}

// Red dust and stone: mottled, cratered, with scattered rocks.
image mars(uint32_t seed)
{
    field h(TEX, TEX, 0.0f);
    image img(TEX, TEX, C(0, 0, 0));
    rng r(seed);
    struct crater {
        float x, y, rad;
    };
    std::vector<crater> cr;
    // The first crater may reach a radius of 40 texels, the others 20, so there is at most one
    // really large one. Braces fix the order in which the three numbers are drawn.
    for (int k = 0; k < 7; k++) cr.push_back({r.range(0, TEX), r.range(0, TEX), r.range(6, k == 0 ? 40.0f : 20.0f)});
    for (int y = 0; y < TEX; y++)
        for (int x = 0; x < TEX; x++) {
            float u = (x + 0.5f) / TEX, v = (y + 0.5f) / TEX;
            float hh = fbm(u, v, 3, 6, seed) * 10;
            for (const crater &c : cr) {
                float dx = x + 0.5f - c.x, dy = y + 0.5f - c.y;
                // Takes the distance to the nearest copy of the crater: 200 texels to the east
                // becomes 56 to the west. A crater across the tile's edge is thus complete on both
                // sides.
                dx -= TEX * std::round(dx / TEX);
                dy -= TEX * std::round(dy / TEX);
                float d = std::hypot(dx, dy) / c.rad;
                // Inside the rim the ground forms a bowl, 0.35 of the radius deep in the middle;
                // outside a wall falls from 0.12 of the radius to nothing at 1.6 radii. For a
                // radius of 20 that is 7 down and 2.4 up.
                if (d < 1)
                    hh += (d * d - 1) * c.rad * 0.35f;
                else if (d < 1.6f)
                    hh += std::pow(1 - (d - 1) / 0.6f, 2.0f) * c.rad * 0.12f;
            }
            h.at(x, y) = hh;
            float m = fbm(u, v, 4, 4, seed + 1u) * 0.5f + 0.5f;
            float dust = fbm(u, v, 8, 3, seed + 2u);
            rgb c = lerp(C(150, 82, 48), C(192, 120, 74), smooth(0.2f, 0.8f, m));
            c = lerp(c, C(110, 70, 52), smooth(0.4f, 0.9f, dust) * 0.6f);
            img.at(x, y) = c;
        }
    field s = hillshade(h, 0.9f);
    for (int y = 0; y < TEX; y++)
        for (int x = 0; x < TEX; x++) img.at(x, y) = img.at(x, y) * (0.5f + 0.5f * s.at(x, y));
    scene sc(img);
    // The scene starts with the ground's own relief instead of level ground, so crater walls cast
    // shadows too. Heights given to the rocks must therefore be measured from the same zero, which
    // is why the ground's height is added to theirs.
    sc.hgt = h;
    for (int k = 0; k < 160; k++) {
        float x = r.range(0, TEX), y = r.range(0, TEX);
        sc.tree(x, y, r.range(0.6f, 1.6f), h.at(int(x), int(y)) + r.range(0.8f, 1.8f), C(92, 58, 44), false, r.next());
    }
    // Dust-coloured shade replaces the bluish default used for the other textures.
    sc.shadows(0.5f, C(150, 110, 110));
    grain(sc.col, 0.05f, seed + 3u);
    return sc.col;
}

// Farmland: parcels of the given crops, hedged or not.
image farmland(const std::vector<crop> &crops, int pmin, int pmax, float hedge_chance, rgb border, uint32_t seed)
{
    rng r(seed);
    // The pieces along a strip may be half as long again as the strips are wide, which gives
    // oblong fields. Whether strips run north or east is drawn once for the tile.
    auto ps = patchwork(r, pmin, pmax, pmin, pmax * 3 / 2, r.chance(0.5f));
    auto m = parcel_map(ps, 1.2f, seed + 1u);
    image img = fields(ps, m, crops, border, 0.55f, seed + 2u);
    scene sc(img);
    // Hedges follow the wavering map and not the rectangles, so they stand on the borders that
    // were actually painted.
    if (hedge_chance > 0) hedges(sc, m, hedge_chance, HEDGE, seed + 3u);
    sc.shadows(0.7f);
    grain(sc.col, 0.04f, seed + 4u);
    return sc.col;
}

// The last two numbers of a crop are the contrast of its rows and their spacing in texels. A crop
// without rows still needs a spacing above zero.
const crop GREEN_CROP{C(70, 104, 42), C(88, 118, 50), 0.08f, 3};
const crop YOUNG_CROP{C(112, 128, 70), C(126, 136, 80), 0.14f, 3};
const crop RIPE_GRAIN{C(190, 168, 108), C(206, 184, 124), 0.05f, 2};
const crop STUBBLE{C(176, 156, 110), C(192, 172, 126), 0.1f, 4};
const crop PLOUGHED{C(112, 88, 64), C(130, 104, 78), 0.16f, 3};
const crop PASTURE{C(96, 120, 58), C(110, 130, 66), 0.0f, 1};
const crop MOWN{C(120, 136, 72), C(134, 146, 84), 0.1f, 6};
const crop CORN{C(62, 96, 40), C(74, 106, 44), 0.12f, 2};
const crop SOY{C(86, 116, 48), C(96, 124, 54), 0.1f, 2};
const crop BARE_SOIL{C(150, 124, 92), C(166, 140, 106), 0.06f, 4};

// Round fields under centre-pivot sprinklers on dry land.
image pivots(uint32_t seed)
{
    image dry = ground(C(176, 150, 108), C(160, 134, 96), C(140, 120, 90), 0.4f, seed);
    // The dry land is finished with its shrubs and shadows before the circle is painted over it,
    // so neither is left inside the irrigated field.
    dry = vegetated(dry, 40, patchy(0.1f, 0.1f, seed + 1u), {DRY_SHRUB}, seed + 2u, 0.4f);
    rng r(seed + 3u);
    const std::vector<crop> crops = {GREEN_CROP, CORN, SOY, RIPE_GRAIN, PLOUGHED};
    // The two draws are independent, so both parts of the circle may get the same crop.
    crop a = crops[r.next() % crops.size()], b = crops[r.next() % crops.size()];
    float split = r.range(0, 2 * PI);
    for (int y = 0; y < TEX; y++)
        for (int x = 0; x < TEX; x++) {
            float dx = x + 0.5f - TEX / 2.0f, dy = y + 0.5f - TEX / 2.0f;
            float d = std::hypot(dx, dy);
            // The field has a radius of 120 with a soft edge of 2 texels. That leaves about 7
            // texels to the tile's edge, so the circle needs no wrapping.
            float edge = smooth(121, 119, d);
            if (edge <= 0) continue;
            float ang = std::atan2(dy, dx) + PI;
            // The angle less the split can be as low as -2 PI, and fmod keeps the sign of its
            // first argument, so 4 PI is added to keep the result positive. The first crop takes
            // 0.8 PI of 2 PI, which is 40 percent of the circle.
            float diff = std::fmod(ang - split + 4 * PI, 2 * PI);
            const crop &c = diff < PI * 0.8f ? a : b;
            float u = (x + 0.5f) / TEX, v = (y + 0.5f) / TEX;
            rgb col = lerp(c.lo, c.hi, fbm(u, v, 8, 3, seed + 4u) * 0.5f + 0.5f);
            // Wheel tracks of the sprinkler's towers, and the rows going round.
            float ring = std::fmod(d, 17.0f);
            if (ring < 1.0f) col = col * 0.82f;
            col = col * (1 + c.rows * std::cos(d * 2 * PI / float(c.spacing)));
            dry.at(x, y) = lerp(dry.at(x, y), col, edge);
        }
    grain(dry, 0.03f, seed + 5u);
    return dry;
}

// Rice paddies: small flooded or green terraces between levees, with a village grove.
image rice(uint32_t seed)
{
    rng r(seed);
    auto ps = patchwork(r, 14, 30, 12, 26, true);
    auto m = parcel_map(ps, 0.8f, seed + 1u);
    const std::vector<crop> paddies = {{C(80, 122, 60), C(96, 136, 66), 0.06f, 2},
                                       {C(110, 140, 70), C(124, 150, 78), 0.08f, 2},
                                       {C(70, 100, 92), C(86, 116, 104), 0.0f, 1},
                                       {C(150, 150, 84), C(166, 160, 96), 0.05f, 2}};
    // The high border share makes the levees stand out clearly, where ordinary fields show their
    // borders at about half strength.
    image img = fields(ps, m, paddies, C(150, 140, 100), 0.85f, seed + 2u);
    scene sc(img);
    // With a mean of 0 about half the tile has no trees, and the slow noise gathers the rest into
    // a few groves.
    scatter_trees(sc, 32, patchy(0.0f, 0.5f, seed + 3u, 2), {TROPICAL}, seed + 4u);
    sc.shadows(0.7f);
    grain(sc.col, 0.04f, seed + 5u);
    return sc.col;
}

// Orchards: blocks of trees in straight rows.
image orchard(uint32_t seed)
{
    rng r(seed);
    auto ps = patchwork(r, 40, 90, 40, 90, true);
    // A waver of 0 keeps the borders straight, so that the rows planted below, which start from
    // the rectangles, fit inside what was painted.
    auto m = parcel_map(ps, 0.0f, seed);
    image img = fields(ps, m, {PASTURE, BARE_SOIL, MOWN}, C(140, 130, 100), 0.6f, seed + 1u);
    scene sc(img);
    const tree_kind fruit{{C(60, 92, 44), C(70, 100, 48), C(54, 84, 40)}, 1.8f, 2.6f, 3, 5, false};
    for (const parcel &p : ps) {
        // Each parcel has its own spacing of 6 to 8 by 5 to 7 texels and one basic colour, so its
        // trees look like a single planting. The margins keep the trunks off the border.
        int sx = r.irange(6, 8), sy = r.irange(5, 7);
        rgb c = pick(fruit.palette, r, 0.08f);
        for (int y = 3; y < p.h - 2; y += sy)
            for (int x = 3; x < p.w - 2; x += sx)
                if (r.chance(0.95f))
                    sc.tree(p.x0 + x + 0.5f, p.y0 + y + 0.5f, r.range(fruit.rmin, fruit.rmax),
                            r.range(fruit.hmin, fruit.hmax), vary(c, r, 0.06f), false, r.next());
    }
    sc.shadows(0.75f);
    grain(sc.col, 0.04f, seed + 2u);
    return sc.col;
}

// Fields with some parcels left as woods.
image fields_and_woods(const std::vector<crop> &crops, const std::vector<tree_kind> &trees, float woods,
                       uint32_t seed)
{
    rng r(seed);
    auto ps = patchwork(r, 28, 70, 28, 90, r.chance(0.5f));
    auto m = parcel_map(ps, 1.5f, seed + 1u);
    image img = fields(ps, m, crops, C(120, 120, 80), 0.5f, seed + 2u);
    // Char and not bool: a vector of bool hands out proxies, which the loop below could not bind
    // by reference.
    std::vector<char> wooded(ps.size());
    for (auto &w : wooded) w = r.chance(woods) ? 1 : 0;
    scene sc(img);
    // Tells the scattering whether a point lies in a wooded parcel. It reads the same wavering map
    // as the floor, so trees end where the dark floor ends.
    auto in_woods = [&](float u, float v) {
        int k = m.at(int(u * TEX), int(v * TEX));
        return wooded[size_t(k)] ? 0.95f : 0.0f;
    };
    // The woodland floor under the trees.
    for (int y = 0; y < TEX; y++)
        for (int x = 0; x < TEX; x++)
            if (wooded[size_t(m.at(x, y))]) sc.col.at(x, y) = C(40, 52, 32);
    // The trees come after the floor, because the floor is written straight into the colours and
    // would otherwise wipe out the crowns.
    scatter_trees(sc, 64, in_woods, trees, seed + 3u);
    hedges(sc, m, 0.35f, HEDGE, seed + 4u);
    sc.shadows(0.8f);
    grain(sc.col, 0.04f, seed + 5u);
    return sc.col;
}

// Built-up land; the blocks' kinds come from the weights, open ground from `under`.
image urban(const image &under, int bmin, int bmax, float houses, float shops, float works, float parks,
            float farms, uint32_t seed, const std::function<bool(float, float)> &keep = nullptr)
{
    scene sc(under);
    rng r(seed);
    // The weights need not add up to 1; only their ratio counts.
    float total = houses + shops + works + parks + farms;
    auto kind_of = [=](rng &q) {
        float p = q.uni() * total;
        // Each weight is taken off in turn until the rest falls below zero. With weights 6, 1,
        // 0.5, 1 and 0 and a draw of 7.2, the rest is 1.2, then 0.2, then -0.3, which gives WORKS.
        // A weight of 0 cannot push the rest below zero, so that kind is passed over.
        if ((p -= houses) < 0) return HOUSES;
        if ((p -= shops) < 0) return SHOPS;
        if ((p -= works) < 0) return WORKS;
        if ((p -= parks) < 0) return PARK;
        return FARM;
    };
    // Without a `keep` function every block is built.
    town(sc, r, bmin, bmax, kind_of, keep ? keep : [](float, float) { return true; });
    sc.shadows(0.8f);
    grain(sc.col, 0.035f, seed + 1u);
    return sc.col;
}

// Ponds among the crops, with reeds round their shores.
image crops_and_water(uint32_t seed)
{
    image f = farmland({GREEN_CROP, YOUNG_CROP, PASTURE, RIPE_GRAIN, PLOUGHED}, 30, 70, 0.3f, C(110, 118, 70), seed);
    for (int y = 0; y < TEX; y++)
        for (int x = 0; x < TEX; x++) {
            float u = (x + 0.5f) / TEX, v = (y + 0.5f) / TEX;
            float w = fbm(u, v, 4, 5, seed + 7u);
            // Reeds and water use the same noise with different limits. Reeds begin at 0.38 and
            // water at 0.48, so each pond has a belt of reeds round it. Both are painted over the
            // finished fields, hedges included.
            float reed = smooth(0.38f, 0.46f, w), water = smooth(0.48f, 0.52f, w);
            rgb c = lerp(f.at(x, y), C(92, 108, 60), reed);
            f.at(x, y) = lerp(c, C(50, 68, 74) * (0.92f + 0.16f * (fbm(u, v, 16, 2, seed + 8u) * 0.5f + 0.5f)), water);
        }
    return f;
}

// Mown grass between the runways, in broad stripes, with worn patches.
image airport_grounds(uint32_t seed)
{
    image g = ground(C(100, 124, 62), C(118, 136, 72), C(150, 140, 96), 0.25f, seed);
    for (int y = 0; y < TEX; y++)
        for (int x = 0; x < TEX; x++) {
            // Stripes are 16 texels wide, about 32 m. A light and a dark one take 32, which goes
            // into 256 without remainder, so the pattern tiles.
            int band = (x / 16) & 1;
            g.at(x, y) = g.at(x, y) * (band ? 1.06f : 0.95f);
        }
    grain(g, 0.05f, seed + 1u);
    return g;
}

// ---- Border masks ---------------------------------------------------------------------------

// Corners of a cell: A (south-west), B (north-west), C (north-east), D (south-east).
enum { CA = 1, CB = 2, CC = 4, CD = 8 };
// The corners carrying the overlay texture, for each mask shape 1 to 14.
const int SHAPE_CORNERS[15] = {0,           CA | CD,      CA | CB,      CB | CC, CC | CD, CC, CD, CA, CB,
                               CA | CB | CD, CA | CB | CC, CB | CC | CD, CA | CC | CD, CB | CD, CA | CC};

// Coverage of the overlay over the cell (s east, t north, 0 .. 1; the outermost texels lie
// on the cell's edges): full at its corners, none at the others. Along an edge it depends
// only on the edge's two corners, so the masks of neighbouring cells meet; inside, noise
// gives the border a natural line.
float mask_value(int corners, float s, float t, uint32_t seed)
{
    float a = corners & CA ? 1 : 0, b = corners & CB ? 1 : 0, c = corners & CC ? 1 : 0, d = corners & CD ? 1 : 0;
    // Blends the four corners evenly over the cell. On the southern edge, where t is 0, only a *
    // (1 - s) + d * s remains, so the northern corners have no influence there.
    float f = a * (1 - s) * (1 - t) + b * (1 - s) * t + c * s * t + d * s * (1 - t);
    // Zero on the four edges and 1 from 0.3 inwards. The noise and the joining of diagonals are
    // multiplied by it; without that, neighbouring masks would no longer meet.
    float inner = smooth(0.0f, 0.3f, std::min(std::min(s, 1 - s), std::min(t, 1 - t)));
    // Diagonal pairs join through the middle of the cell.
    if (corners == (CA | CC) || corners == (CB | CD)) f += 0.4f * inner;
    f += 0.28f * inner * fbm(s, t, 3, 4, seed, 0.55f);
    // Narrows the blend to a band: with only the south-west corner set, the southern edge is full
    // up to 0.3 and empty from 0.7. In the middle of a diagonal pair f is 0.5 + 0.4, give or take
    // the noise, so the two corners are joined there.
    return smooth(0.3f, 0.7f, f);
}

image mask_sheet(const int shapes[4], uint32_t seed)
{
    // Squares at (0, 0), (0, 1), (1, 1), (1, 0) in mask units: south-west, north-west,
    // north-east, south-east.
    const int ox[4] = {0, 0, 1, 1}, oy[4] = {0, 1, 1, 0};
    image img(2 * MASK, 2 * MASK, C(0, 0, 0));
    for (int q = 0; q < 4; q++)
        for (int y = 0; y < MASK; y++)
            for (int x = 0; x < MASK; x++) {
                // Dividing by MASK - 1 puts the first and last texel exactly on the cell's edges,
                // at 0 and 1. Shape numbers start at 1, so entry 0 of the corner table is only a
                // placeholder. The seed differs by shape, so no two shapes share their border
                // line.
                float v = mask_value(SHAPE_CORNERS[shapes[q]], x / float(MASK - 1), y / float(MASK - 1),
                                     seed + uint32_t(shapes[q]) * 31u);
                img.at(ox[q] * MASK + x, oy[q] * MASK + y) = {v, v, v};
            }
    return img;
}

image mask_pair(uint32_t seed)
{
    image img(2 * MASK, MASK, C(0, 0, 0));
    for (int q = 0; q < 2; q++)
        for (int y = 0; y < MASK; y++)
            for (int x = 0; x < MASK; x++) {
                // The two diagonal shapes, 13 on the left and 14 on the right, on a sheet only one
                // mask high.
                int shape = 13 + q;
                float v = mask_value(SHAPE_CORNERS[shape], x / float(MASK - 1), y / float(MASK - 1),
                                     seed + uint32_t(shape) * 31u);
                img.at(q * MASK + x, y) = {v, v, v};
            }
    return img;
}

// ---- Water frames ----------------------------------------------------------------------------

// One frame of the looping sea: frame 0 and frame 15 are the same moment, so the
// animation runs on without a jump.
image sea_frame(int frame, uint32_t seed)
{
    struct wave {
        // Whole waves across the tile in both directions make each frame tile, and whole cycles
        // over the loop make the last frame match the first.
        int kx, ky, cycles;
        float amp, phase;
    };
    std::vector<wave> waves;
    // The seed is the same for each frame, and no draw depends on the frame number. All frames
    // therefore have the same ninety waves and differ only in time.
    rng r(seed);
    for (int k = 0; k < 90; k++) {
        // Counted in waves across the tile, not in texels. Drawing the logarithm evenly gives long
        // waves as good a share as short ones; a plain draw from 4 to 40 would favour the short
        // ones.
        float len = std::exp(r.range(std::log(4.0f), std::log(40.0f)));
        // Mostly one way, with the cross-seas that break the crests up.
        float dir = 0.6f + (r.chance(0.7f) ? r.range(-0.8f, 0.8f) : r.range(-PI, PI));
        int kx = int(std::lround(len * std::cos(dir))), ky = int(std::lround(len * std::sin(dir)));
        // Guards the power below against dividing by zero.
        if (kx == 0 && ky == 0) kx = 1;
        float kk = std::hypot(float(kx), float(ky));
        // In deep water the frequency goes with the square root of the wave number, so short waves
        // beat faster: 4 waves across the tile give 1 cycle, 16 give 3. Rounding keeps the cycles
        // whole, and the minimum of 1 keeps every wave moving.
        int cycles = std::max(1, int(std::lround(std::sqrt(kk) * 0.7f)));
        // Short waves are much lower: about 0.165 for 4 waves across the tile, but 0.008 for 40.
        waves.push_back({kx, ky, cycles, 1.0f / std::pow(kk, 1.3f), r.range(0, 2 * PI)});
    }
    // Runs from 0 to 1 with both ends included, so the sixteen frames hold fifteen different
    // moments.
    float time = float(frame) / 15.0f;
    field h(SEA, SEA, 0.0f);
    for (int y = 0; y < SEA; y++)
        for (int x = 0; x < SEA; x++) {
            float u = (x + 0.5f) / SEA, v = (y + 0.5f) / SEA;
            float sum = 0;
            for (const wave &w : waves) sum += w.amp * std::sin(2 * PI * (w.kx * u + w.ky * v - w.cycles * time) + w.phase);
            h.at(x, y) = sum * 9;
        }
    field s = hillshade(h, 1.0f);
    // Shade by how far each texel's light lies from the frame's mean, in standard deviations.
    double sum = 0, sq = 0;
    for (float v : s.v) sum += v, sq += double(v) * v;
    // The mean square less the squared mean is the variance. The lower limit catches a result that
    // rounding has made slightly negative, and keeps the division below from meeting zero on an
    // even surface.
    float mean = float(sum / s.v.size()), dev = float(std::sqrt(std::max(1e-12, sq / s.v.size() - double(mean) * mean)));
    image img(SEA, SEA, C(0, 0, 0));
    for (int y = 0; y < SEA; y++)
        for (int x = 0; x < SEA; x++) {
            float z = (s.at(x, y) - mean) / dev;
            // Average light gives the middle of the two tones, and the range is used up at 2.5
            // deviations either way. Measuring against the frame's own mean keeps the brightness
            // steady from frame to frame.
            rgb c = lerp(C(150, 170, 188), C(210, 222, 232), clamp01(0.5f + z * 0.2f));
            // Glints where a wave face turns to the sun.
            c = c + C(36, 36, 32) * smooth(2.0f, 3.0f, z);
            img.at(x, y) = c;
        }
    return img;
}

// ---- Output ------------------------------------------------------------------------------

void write_bmp(const fs::path &path, const image &img)
{
    // The writer asks for one texel at a time through this callback, so it needs to know nothing
    // of how the image is stored.
    maker_write_bmp24("make_terrain", path, img.w, img.h, [&](int x, int y, float *out) {
        const rgb &p = img.at(x, y);
        out[0] = p.r, out[1] = p.g, out[2] = p.b;
    });
}

void write_text(const fs::path &path, const std::string &text)
{
    maker_write_file("make_terrain", path, text.data(), text.size());
}

// ---- The land-use table -------------------------------------------------------------------

struct texture {
    // The name does three jobs: it forms the folder and file names, it is what the land-use list
    // refers to, and it selects the description. Renaming a texture means changing it in all those
    // places.
    const char *name;
    std::function<image(uint32_t)> make;
};

struct land_use {
    // The list has exactly as many entries as its declared size. When adding or removing one,
    // change the size too: an unfilled entry would have null names, and the table loop builds
    // strings from them.
    int code;
    const char *word;     // the land use's name, for the reader of the file
    const char *texture;  // a name of the texture list, or "inland_water" / "sea_water"
};

// Every land use 0 to 96 that has a name, but the second reserved one, which is left
// to the table's default (texture 0, water) where it belongs.
const land_use LAND_USES[80] = {
    {14, "Inland_Water", "inland_water"},
    {15, "Sea_Water", "sea_water"},
    {0, "Mars", "mars"},
    {1, "General_Urban", "urban"},
    {2, "Low_Sparse_Grassland", "sparse_grassland"},
    {3, "Coniferous_Forest", "conifer_forest"},
    {4, "Deciduous_Conifer_Forest", "mixed_forest"},
    {5, "Deciduous_Broadleaf_Forests", "broadleaf_forest"},
    {6, "Evergreen_Broadleaf_Forests", "tropical_forest"},
    {7, "Tall_Grasses_and_Shrubs", "grass_and_shrubs"},
    {8, "Bare_Desert", "bare_desert"},
    {9, "Upland_Tundra", "tundra"},
    {10, "Irrigated_Grassland", "irrigated_grassland"},
    {11, "Semi_Desert", "semi_desert"},
    {12, "Glacier_Ice", "glacier_ice"},
    {13, "Wooded_Wet_Swamp", "wooded_swamp"},
    {16, "Shrub_Evergreen", "shrubland"},
    {17, "Shrub_Deciduous", "shrubland"},
    {19, "Evergreen_Forest_and_Fields", "forest_and_fields"},
    {20, "Cool_Rain_Forest", "temperate_rainforest"},
    {21, "Conifer_Boreal_Forest", "boreal_forest"},
    {22, "Cool_Conifer_Forest", "conifer_forest"},
    {23, "Cool_Mixed_Forest", "mixed_forest"},
    {24, "Mixed_Forest", "mixed_forest"},
    {25, "Cool_Broadleaf_Forest", "broadleaf_forest"},
    {26, "Deciduous_Broadleaf_Forest", "broadleaf_forest"},
    {27, "Conifer_Forest", "conifer_forest"},
    {28, "Montane_Tropical_Forests", "tropical_forest"},
    {29, "Seasonal_Tropical_Forest", "dry_tropical_forest"},
    {30, "Cool_Crops_and_Towns", "crops_and_towns"},
    {31, "Crops_and_Town", "crops_and_towns"},
    {32, "Dry_Tropical_Woods", "dry_tropical_forest"},
    {33, "Tropical_Rainforest", "tropical_forest"},
    {34, "Tropical_Degraded_Forest", "dry_tropical_forest"},
    {35, "Corn_and_Beans_Cropland", "cropland"},
    {36, "Rice_Paddy_and_Field", "rice_paddies"},
    {37, "Hot_Irrigated_Cropland", "pivot_irrigation"},
    {38, "Cool_Irrigated_Cropland", "irrigated_cropland"},
    {40, "Cool_Grasses_and_Shrubs", "grass_and_shrubs"},
    {41, "Hot_Mild_Grasses_and_Shrubs", "grass_and_shrubs"},
    {42, "Cold_Grassland", "cold_grassland"},
    {43, "Savanna_Woods", "savanna"},
    {44, "Mire_Bog_Fen", "bog"},
    {45, "Marsh_Wetland", "marsh"},
    {46, "Mediterranean_Scrub", "mediterranean_scrub"},
    {47, "Dry_Woody_Scrub", "thorn_scrub"},
    {50, "Sand_Desert", "sand_desert"},
    {51, "Semi_Desert_Shrubs", "semi_desert"},
    {52, "Semi_Desert_Sage", "sagebrush"},
    {53, "Barren_Tundra", "barren_tundra"},
    {54, "Cool_Southern_Hem_Forest", "temperate_rainforest"},
    {55, "Cool_Fields_and_Woods", "fields_and_woods"},
    {56, "Forest_and_Field", "fields_and_woods"},
    {57, "Cool_Forest_and_Field", "forest_and_fields"},
    {58, "Fields_and_Woody_Savanna", "woody_savanna"},
    {59, "Succulent_and_Thorn_Scrub", "thorn_scrub"},
    {60, "Small_Leaf_Mixed_Woods", "mixed_forest"},
    {61, "Deciduous_Mixed_Boreal_Forest", "boreal_forest"},
    {62, "Narrow_Conifers", "conifer_forest"},
    {63, "Wooded_Tundra", "boreal_forest"},
    {64, "Heath_Scrub", "heath"},
    {69, "Polar_and_Alpine_Desert", "polar_desert"},
    {72, "Mangrove", "mangrove"},
    {76, "Crop_and_Water_Mixtures", "crops_and_water"},
    {78, "Southern_Hem_Mixed_Forest", "mixed_forest"},
    {79, "Wet_Sclerophylic_Forest", "eucalyptus_forest"},
    {80, "Urban_Outlay", "urban_outskirts"},
    {81, "Urban_Residential", "urban_residential"},
    {82, "Urban_Commercial", "urban_commercial"},
    {83, "Urban_Industrial", "urban_industrial"},
    {84, "Airport_Premisis", "airport_grounds"},
    {85, "ZUVA_VUZA_land", "sparse_grassland"},
    {89, "Moist_Eucalyptus", "eucalyptus_forest"},
    {90, "Rain_Green_Tropical_Forest", "dry_tropical_forest"},
    {91, "Woody_Savanna", "woody_savanna"},
    {92, "Broadleaf_Crops", "cropland"},
    {93, "Grass_Crops", "grain_fields"},
    {94, "Crops_Grass_Shrubs", "grain_fields"},
    {95, "Evergreen_Tree_Crop", "orchard"},
    {96, "Deciduous_Tree_Crop", "orchard"},
};

// The order matters: the main loop gives the first entry seed 1000, the second 2000 and so on.
// Inserting or moving an entry changes the pictures of all those that shift, so new ones belong at
// the end if the others are to stay the same.
std::vector<texture> land_textures()
{
    auto land = [](const char *name, std::function<image(uint32_t)> f) { return texture{name, std::move(f)}; };
    std::vector<texture> t;
    t.push_back(land("sparse_grassland", [](uint32_t s) {
        return grassland(C(150, 146, 92), C(132, 136, 80), C(168, 148, 110), 0.45f, DRY_SHRUB, 0.05f, s);
    }));
    t.push_back(land("cold_grassland", [](uint32_t s) {
        return grassland(C(120, 126, 78), C(142, 136, 90), C(110, 104, 80), 0.3f, SHRUB, 0.03f, s);
    }));
    t.push_back(land("grass_and_shrubs", [](uint32_t s) {
        return grassland(C(112, 126, 66), C(138, 136, 80), C(150, 136, 96), 0.3f, SHRUB, 0.22f, s);
    }));
    t.push_back(land("irrigated_grassland", [](uint32_t s) {
        return farmland({PASTURE, MOWN, {C(84, 116, 54), C(96, 124, 58), 0.0f, 1}}, 40, 90, 0.2f, C(80, 100, 56), s);
    }));
    t.push_back(land("airport_grounds", [](uint32_t s) { return airport_grounds(s); }));
    t.push_back(land("shrubland", [](uint32_t s) {
        return grassland(C(120, 118, 76), C(136, 130, 88), C(150, 134, 100), 0.35f, SHRUB, 0.5f, s);
    }));
    t.push_back(land("heath", [](uint32_t s) {
        image g = ground(C(104, 88, 80), C(116, 108, 76), C(150, 136, 108), 0.2f, s);
        return vegetated(g, 64, patchy(0.55f, 0.3f, s + 1u), {HEATHER, SHRUB}, s + 2u, 0.5f);
    }));
    t.push_back(land("mediterranean_scrub", [](uint32_t s) {
        image g = ground(C(158, 140, 102), C(140, 128, 92), C(176, 160, 128), 0.3f, s);
        // A kind listed twice is chosen twice as often, here two shrubs to one tree. The crop
        // lists of the farmland use the same means.
        return vegetated(g, 56, patchy(0.55f, 0.35f, s + 1u), {MAQUIS, MAQUIS, DRY_TREE}, s + 2u, 0.7f);
    }));
    t.push_back(land("thorn_scrub", [](uint32_t s) {
        image g = ground(C(166, 122, 84), C(150, 116, 82), C(180, 150, 110), 0.3f, s);
        return vegetated(g, 48, patchy(0.3f, 0.25f, s + 1u), {DRY_SHRUB, DRY_TREE}, s + 2u, 0.7f);
    }));
    t.push_back(land("sagebrush", [](uint32_t s) {
        image g = ground(C(168, 158, 130), C(156, 150, 124), C(180, 166, 136), 0.3f, s);
        return vegetated(g, 72, patchy(0.55f, 0.25f, s + 1u), {SAGE}, s + 2u, 0.5f);
    }));
    t.push_back(land("semi_desert", [](uint32_t s) {
        image g = rocky(C(190, 164, 122), C(176, 150, 112), C(150, 126, 96), 0.3f, 0.4f, s);
        return vegetated(g, 48, patchy(0.15f, 0.15f, s + 1u), {DRY_SHRUB}, s + 2u, 0.5f);
    }));
    t.push_back(land("bare_desert", [](uint32_t s) {
        return rocky(C(184, 150, 108), C(168, 134, 96), C(118, 96, 78), 0.4f, 1.0f, s);
    }));
    t.push_back(land("sand_desert", [](uint32_t s) { return sand_desert(s); }));
    t.push_back(land("tundra", [](uint32_t s) {
        return tundra(C(110, 112, 72), C(134, 124, 86), C(150, 146, 124), 0.08f, 0.7f, s);
    }));
    t.push_back(land("barren_tundra", [](uint32_t s) {
        return rocky(C(128, 124, 112), C(146, 140, 124), C(96, 92, 86), 0.45f, 0.6f, s);
    }));
    // The first number opens crevasses and the second bares rock, so the same maker gives stony
    // ground here and broken ice in the next entry.
    t.push_back(land("polar_desert", [](uint32_t s) { return snowfield(0.0f, 0.75f, s); }));
    t.push_back(land("glacier_ice", [](uint32_t s) { return snowfield(1.0f, 0.0f, s); }));
    t.push_back(land("marsh", [](uint32_t s) { return marsh(s); }));
    t.push_back(land("bog", [](uint32_t s) { return bog(s); }));
    t.push_back(land("wooded_swamp", [](uint32_t s) {
        image g = with_water(ground(C(48, 60, 40), C(58, 70, 44), C(40, 50, 36), 0.3f, s), 0.12f, 0.3f,
                             C(44, 56, 54), s + 1u);
        return vegetated(g, 56, patchy(0.45f, 0.45f, s + 2u), {BROADLEAF, TROPICAL}, s + 3u, 0.85f);
    }));
    t.push_back(land("mangrove", [](uint32_t s) {
        image g = with_water(ground(C(50, 62, 50), C(56, 66, 52), C(46, 56, 46), 0.3f, s), 0.1f, 0.0f,
                             C(56, 74, 76), s + 1u);
        tree_kind mangrove{{C(40, 70, 40), C(46, 78, 44), C(36, 62, 38)}, 2.5f, 4.5f, 4, 7, false};
        auto dens = [s](float u, float v) {
            // This is the very noise that the water channels were painted from: same period,
            // octaves and seed s + 1u, and the limit 0.1 is the channel width. If one side is
            // changed without the other, trees will stand in the water.
            return std::abs(fbm(u, v, 3, 4, s + 1u)) < 0.1f ? 0.0f : 0.95f;
        };
        return vegetated(g, 64, dens, {mangrove}, s + 3u, 0.85f);
    }));
    t.push_back(land("savanna", [](uint32_t s) {
        image g = ground(C(170, 150, 96), C(150, 140, 88), C(130, 124, 76), 0.3f, s);
        g = vegetated(g, 64, patchy(0.12f, 0.12f, s + 5u), {DRY_SHRUB}, s + 6u, 0.5f);
        // Trees come in a second call, after the shrubs have become part of the ground picture.
        // They can then have their own wider lattice and a stronger shadow.
        return vegetated(g, 24, patchy(0.3f, 0.25f, s + 1u), {SAVANNA_TREE}, s + 2u, 0.85f);
    }));
    t.push_back(land("woody_savanna", [](uint32_t s) {
        image g = ground(C(150, 138, 88), C(130, 128, 76), C(120, 116, 70), 0.3f, s);
        return vegetated(g, 32, patchy(0.55f, 0.35f, s + 1u), {SAVANNA_TREE, DRY_TREE}, s + 2u, 0.85f);
    }));
    t.push_back(land("conifer_forest", [](uint32_t s) { return forest(C(40, 52, 36), {CONIFER}, 80, 0.9f, s); }));
    t.push_back(land("boreal_forest", [](uint32_t s) {
        image g = ground(C(100, 104, 72), C(126, 124, 90), C(84, 92, 62), 0.3f, s);
        return vegetated(g, 64, patchy(0.6f, 0.35f, s + 1u), {CONIFER, CONIFER, BIRCH}, s + 2u, 0.85f);
    }));
    t.push_back(land("mixed_forest", [](uint32_t s) {
        return forest(C(34, 46, 30), {CONIFER, BROADLEAF, BROADLEAF}, 64, 0.92f, s);
    }));
    t.push_back(land("broadleaf_forest", [](uint32_t s) { return forest(C(36, 50, 30), {BROADLEAF}, 56, 0.95f, s); }));
    t.push_back(land("temperate_rainforest", [](uint32_t s) {
        tree_kind big = CONIFER;
        big.rmin = 2.8f, big.rmax = 4.4f, big.hmin = 10, big.hmax = 16;
        return forest(C(26, 40, 28), {big, BROADLEAF}, 60, 0.97f, s);
    }));
    t.push_back(land("eucalyptus_forest", [](uint32_t s) {
        image g = ground(C(120, 106, 80), C(104, 96, 72), C(90, 86, 64), 0.3f, s);
        return vegetated(g, 48, patchy(0.7f, 0.3f, s + 1u), {EUCALYPT}, s + 2u, 0.85f);
    }));
    t.push_back(land("tropical_forest", [](uint32_t s) { return forest(C(28, 46, 26), {TROPICAL}, 44, 1.0f, s); }));
    t.push_back(land("dry_tropical_forest", [](uint32_t s) {
        image g = ground(C(120, 104, 72), C(104, 96, 64), C(86, 84, 56), 0.3f, s);
        return vegetated(g, 48, patchy(0.7f, 0.3f, s + 1u), {DRY_TREE, TROPICAL}, s + 2u, 0.85f);
    }));
    t.push_back(land("cropland", [](uint32_t s) {
        return farmland({CORN, SOY, CORN, GREEN_CROP, PLOUGHED, STUBBLE, SOY}, 36, 90, 0.0f, C(130, 126, 96), s);
    }));
    t.push_back(land("grain_fields", [](uint32_t s) {
        return farmland({RIPE_GRAIN, STUBBLE, GREEN_CROP, YOUNG_CROP, PASTURE, RIPE_GRAIN}, 36, 90, 0.15f,
                        C(140, 136, 100), s);
    }));
    t.push_back(land("irrigated_cropland", [](uint32_t s) {
        return farmland({GREEN_CROP, YOUNG_CROP, SOY, PASTURE, BARE_SOIL}, 24, 64, 0.0f, C(70, 84, 70), s);
    }));
    t.push_back(land("pivot_irrigation", [](uint32_t s) { return pivots(s); }));
    t.push_back(land("rice_paddies", [](uint32_t s) { return rice(s); }));
    t.push_back(land("crops_and_towns", [](uint32_t s) {
        image f = farmland({GREEN_CROP, YOUNG_CROP, RIPE_GRAIN, PLOUGHED, PASTURE}, 34, 80, 0.3f, C(120, 118, 84), s);
        // Only blocks whose centre lies above 0.25 in this slow noise are built, so the town forms
        // a few clusters and the fields show between them.
        auto keep = [s](float u, float v) { return fbm(u, v, 2, 2, s + 9u) > 0.25f; };
        return urban(f, 26, 40, 6, 1, 0.5f, 1, 0, s + 3u, keep);
    }));
    t.push_back(land("crops_and_water", [](uint32_t s) { return crops_and_water(s); }));
    t.push_back(land("forest_and_fields", [](uint32_t s) {
        return fields_and_woods({GREEN_CROP, PASTURE, MOWN, YOUNG_CROP}, {CONIFER}, 0.35f, s);
    }));
    t.push_back(land("fields_and_woods", [](uint32_t s) {
        return fields_and_woods({GREEN_CROP, PASTURE, RIPE_GRAIN, PLOUGHED, YOUNG_CROP}, {BROADLEAF, BROADLEAF, CONIFER},
                                0.3f, s);
    }));
    t.push_back(land("orchard", [](uint32_t s) { return orchard(s); }));
    t.push_back(land("urban", [](uint32_t s) {
        image g = ground(C(110, 116, 84), C(120, 120, 96), C(130, 126, 110), 0.3f, s);
        return urban(g, 30, 56, 5, 3, 1.5f, 1, 0, s + 1u);
    }));
    t.push_back(land("urban_outskirts", [](uint32_t s) {
        image f = farmland({PASTURE, MOWN, GREEN_CROP, BARE_SOIL}, 40, 90, 0.3f, C(110, 116, 80), s);
        auto keep = [s](float u, float v) { return fbm(u, v, 4, 2, s + 9u) > -0.1f; };
        // The weight of 3 for farm blocks leaves over a quarter of the blocks with streets round
        // them but the fields inside untouched.
        return urban(f, 28, 44, 6, 0.5f, 0.5f, 1, 3, s + 1u, keep);
    }));
    t.push_back(land("urban_residential", [](uint32_t s) {
        image g = ground(C(96, 116, 66), C(110, 124, 74), C(120, 124, 96), 0.2f, s);
        return urban(g, 28, 44, 10, 0.6f, 0, 1, 0, s + 1u);
    }));
    t.push_back(land("urban_commercial", [](uint32_t s) {
        image g = ground(C(120, 120, 116), C(132, 130, 124), C(100, 110, 80), 0.2f, s);
        return urban(g, 36, 64, 1, 8, 1, 0.6f, 0, s + 1u);
    }));
    t.push_back(land("urban_industrial", [](uint32_t s) {
        image g = ground(C(130, 126, 116), C(140, 136, 124), C(110, 112, 86), 0.3f, s);
        return urban(g, 44, 80, 0.3f, 1, 8, 0.4f, 0, s + 1u);
    }));
    t.push_back(land("mars", [](uint32_t s) { return mars(s); }));
    return t;
}


// ---- Land-use descriptions ------------------------------------------------------------------
// Beside every land texture (but Mars) "<name>0_000.txt": what stands on each cell drawn
// with it. Tree atlas cells: row 0 conifers, 1 broadleaf trees, 2 tropical trees, 3 shrubs,
// 4 dry shrubs; forest quarters: 0 conifer, 1 broadleaf, 2 mixed, 3 open woodland.

std::string num(float v)
{
    char b[32];
    // Three significant digits hide the rounding of sums such as 0.08 + 0.17 * 5, which is written
    // as 0.93.
    std::snprintf(b, sizeof b, "%.3g", v);
    return b;
}

struct spec_text {
    // The text starts with its header, and the records are appended in the order of the calls. The
    // closing "end" line is not added here; whoever returns the text must append it.
    std::string s = "I\n1 Version\n";
    void com(const std::string &c) { s += "com " + c + "\n"; }
    void rec(const char *kw, float x, float z, float disp, float chance, const std::string &rest)
    {
        // The keyword and four numbers, then whatever the kind of record needs. With nothing more
        // to write, the separating space is left out too.
        s += std::string(kw) + " " + num(x) + " " + num(z) + " " + num(disp) + " " + num(chance) +
             (rest.empty() ? "" : " " + rest) + "\n";
    }
    void houses(float x, float z, float chance, int psi)
    {
        rec("obj", x, z, 0.01f, chance, std::to_string(psi) + " house_a");
        // These two lines must directly follow the record above, since they name only a model and
        // carry no position of their own.
        s += "ran house_b\nran house_c\n";
    }
};

// A town cell: streets at 0.5 both ways, blocks of houses, flats and shops around them.
// flats, shops, works: how many of the larger buildings stand in the cell.
std::string town_spec(float house_chance, int flats, int shops, int works)
{
    spec_text t;
    t.com("a town: houses, flats, shops, works, lights, parked cars and a loop of traffic");
    // The positions keep clear of 0.5, where the streets run.
    const float hx[5] = {0.08f, 0.22f, 0.36f, 0.66f, 0.8f}, hz[4] = {0.1f, 0.3f, 0.68f, 0.88f};
    for (int b = 0; b < 4; ++b)
        for (int a = 0; a < 5; ++a) t.houses(hx[a], hz[b], house_chance, b % 2 ? 0 : 180);
    const float fx[4] = {0.3f, 0.7f, 0.3f, 0.7f}, fz[4] = {0.42f, 0.42f, 0.58f, 0.58f};
    // All four records are written in each town, with a chance of 0 for those beyond the count.
    // The towns thus differ in numbers but not in the layout of their files.
    for (int k = 0; k < 4; ++k) t.rec("obj", fx[k], fz[k], 0.0f, k < flats ? 0.8f : 0.0f, "90 flats");
    // The remainder and the quotient by 2 place the four shops: number 3 comes to x = 0.56 and z =
    // 0.8 and is turned to 270, those on the other side to 90.
    for (int k = 0; k < 4; ++k)
        t.rec("obj", 0.44f + 0.12f * (k % 2), 0.2f + 0.6f * (k / 2), 0.0f, k < shops ? 0.85f : 0.0f,
              std::to_string(k % 2 ? 270 : 90) + " shop");
    t.rec("obj", 0.85f, 0.85f, 0.03f, works > 0 ? 0.6f : 0.0f, "0 warehouse");
    t.rec("obj", 0.15f, 0.88f, 0.03f, works > 1 ? 0.6f : 0.0f, "90 warehouse");
    t.rec("obj", 0.85f, 0.12f, 0.02f, works > 0 ? 0.5f : 0.0f, "0 factory");
    t.com("traffic lights at the crossing, 5 m apart so they change in turn");
    t.rec("obj", 0.49f, 0.49f, 0.0f, 1.0f, "0 traffic_light");
    t.rec("obj", 0.51f, 0.51f, 0.0f, 1.0f, "180 traffic_light");
    t.com("street lights, 7 m up, warm white");
    // Ordered so every density step takes lights along both streets.
    for (int k = 0; k < 12; ++k) {
        // Two lights share each step along the streets, one on either street. The street that
        // comes first changes every four lights, so a list cut short at any pair still has both
        // streets lit equally far.
        const int at = k / 2;
        const bool along_z = (k % 2 == 0) == ((k / 4) % 2 == 0);
        if (along_z) t.rec("lit", 0.47f, 0.08f + 0.17f * at, 0.0f, 1.0f, "7 10 9 7");
        else t.rec("lit", 0.08f + 0.17f * at, 0.53f, 0.0f, 1.0f, "7 10 9 7");
    }
    t.com("parked cars");
    for (int k = 0; k < 8; ++k)
        t.rec("car", k % 2 ? 0.46f : 0.1f + 0.1f * k, k % 2 ? 0.1f + 0.1f * k : 0.46f, 0.01f, 0.6f, k % 2 ? "0" : "90");
    t.com("a car driving round the blocks");
    // The points go up at x = 0.48 and come back at 0.52. Their order in the file is the order of
    // the route, and the last one has the closing keyword.
    t.rec("roa", 0.48f, 0.05f, 0.0f, 1.0f, "");
    t.rec("roa", 0.48f, 0.95f, 0.0f, 1.0f, "");
    t.rec("roa", 0.52f, 0.95f, 0.0f, 1.0f, "");
    t.rec("ret", 0.52f, 0.05f, 0.0f, 1.0f, "");
    t.s += "end\n";
    return t.s;
}

// Forest cells: canopy patches in a grid, trees standing at the edges.
void forest_part(spec_text &t, int quarter, int tree_row, float chance)
{
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) t.rec("for", 0.2f + 0.3f * a, 0.2f + 0.3f * b, 0.05f, chance, std::to_string(quarter));
    // The first four trees stand along the southern edge and the other four along the eastern one.
    // The neighbouring cells bring the trees for the remaining two sides.
    for (int k = 0; k < 8; ++k)
        t.rec("tre", k < 4 ? 0.03f + 0.3f * k : 0.97f, k < 4 ? 0.03f : 0.03f + 0.3f * (k - 4), 0.02f, 0.8f,
              std::to_string(tree_row * 8 + k));
}

void farm_part(spec_text &t, int tree_row)
{
    t.com("a farm now and then, rows of trees along the field edges");
    t.rec("obj", 0.3f, 0.7f, 0.15f, 0.15f, "20 farmhouse");
    t.rec("obj", 0.34f, 0.76f, 0.15f, 0.15f, "110 barn");
    // An atlas row has eight pictures, so the picture number starts again after the eighth of the
    // ten trees; without the remainder the last two would come from the next row. The six trees
    // below need no such care.
    for (int k = 0; k < 10; ++k) t.rec("tre", 0.05f + 0.1f * k, 0.5f, 0.01f, 0.7f, std::to_string(tree_row * 8 + k % 8));
    for (int k = 0; k < 6; ++k) t.rec("tre", 0.25f, 0.05f + 0.15f * k, 0.01f, 0.6f, std::to_string(tree_row * 8 + k));
}

void shrub_part(spec_text &t, int shrub_row)
{
    t.com("a few shrubs");
    for (int k = 0; k < 5; ++k)
        t.rec("tre", 0.15f + 0.17f * k, 0.2f + 0.13f * k, 0.15f, 0.35f, std::to_string(shrub_row * 8 + k));
}

// The description of a land texture; empty for one that gets none.
std::string land_spec(const std::string &name)
{
    // True when the texture's name is one of those listed.
    auto is = [&](std::initializer_list<const char *> l) {
        for (const char *n : l)
            if (name == n) return true;
        return false;
    };
    // An empty text tells the main loop to write no file at all.
    if (name == "mars") return "";
    // Town textures return here with a complete text, including its "end" line, and so skip
    // everything below.
    if (name == "urban") return town_spec(0.8f, 2, 2, 1);
    if (name == "urban_commercial") return town_spec(0.4f, 4, 4, 0);
    if (name == "urban_industrial") return town_spec(0.3f, 1, 1, 2);
    if (name == "urban_residential") return town_spec(0.95f, 1, 1, 0);
    if (name == "urban_outskirts") return town_spec(0.5f, 0, 1, 1);
    if (name == "crops_and_towns") return town_spec(0.35f, 0, 1, 0);
    spec_text t;
    t.com(name);
    if (is({"conifer_forest", "boreal_forest", "temperate_rainforest"})) forest_part(t, 0, 0, 0.95f);
    else if (is({"broadleaf_forest", "eucalyptus_forest"})) forest_part(t, 1, 1, 0.95f);
    else if (is({"mixed_forest", "wooded_swamp"})) forest_part(t, 2, 1, 0.9f);
    else if (is({"tropical_forest", "dry_tropical_forest", "mangrove"})) forest_part(t, 1, 2, 0.9f);
    else if (is({"woody_savanna"})) forest_part(t, 3, 2, 0.6f);
    else if (is({"forest_and_fields", "fields_and_woods"})) {
        // The quarter is conifer or mixed to suit the painted trees. The lower chance of 0.45
        // leaves gaps in the canopy for the farm that is added next.
        forest_part(t, name == "forest_and_fields" ? 0 : 2, 1, 0.45f);
        farm_part(t, 1);
    } else if (is({"cropland", "grain_fields", "irrigated_cropland", "pivot_irrigation", "rice_paddies",
                   "crops_and_water", "orchard", "irrigated_grassland", "sparse_grassland", "cold_grassland",
                   "grass_and_shrubs", "savanna", "heath"}))
        farm_part(t, name == "savanna" ? 2 : 1);
    else if (is({"shrubland", "mediterranean_scrub", "thorn_scrub", "sagebrush", "semi_desert", "bare_desert",
                 "sand_desert", "marsh", "bog"}))
        shrub_part(t, 4);
    else if (is({"tundra", "barren_tundra"}))
        shrub_part(t, 3);
    // A name that matches no group, such as "glacier_ice" or "airport_grounds", still gets a valid
    // text with header, title and end, only without objects.
    t.s += "end\n";
    return t.s;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_terrain <installation folder>\n");
        return 2;
    }
    const fs::path terrain = fs::path(argv[1]) / "Resources" / "bitmaps" / "terrain";
    std::error_code ec;
    // The form with an error code does not throw, and a folder that already exists is no error, so
    // the program can be run again over an earlier result.
    fs::create_directories(terrain, ec);

    // Land textures, each in its own folder, with its border masks.
    auto textures = land_textures();
    // Each texture gets a block of 1000 seeds. The makers add small offsets, and the masks start
    // at 500 and add 31 for each shape, at most 934, so the base seeds of two textures stay apart.
    uint32_t seed = 1000;
    for (const texture &t : textures) {
        const std::string name = t.name;
        const fs::path folder = terrain / (name + GLOBAL_BOX);
        fs::create_directories(folder, ec);
        const std::string stem = name + "0_000";
        write_bmp(folder / (stem + ".bmp"), t.make(seed));
        // The shape numbers are in the order of the squares on a sheet: south-west, north-west,
        // north-east, south-east. Shapes 13 and 14 are missing here because they make up the
        // fourth image.
        const int c1[4] = {9, 10, 11, 12}, c2[4] = {5, 6, 7, 8}, c3[4] = {1, 2, 3, 4};
        // The sheets can share a seed, because it is shifted by the shape number, and no shape
        // occurs on two sheets.
        write_bmp(folder / (stem + "_C1.bmp"), mask_sheet(c1, seed + 500u));
        write_bmp(folder / (stem + "_C2.bmp"), mask_sheet(c2, seed + 500u));
        write_bmp(folder / (stem + "_C3.bmp"), mask_sheet(c3, seed + 500u));
        write_bmp(folder / (stem + "_C4.bmp"), mask_pair(seed + 500u));
        const std::string spec = land_spec(name);
        if (!spec.empty()) write_text(folder / (stem + ".txt"), spec);
        seed += 1000;
    }

    // The sea: sixteen frames of one loop.
    const fs::path water = terrain / (std::string("water") + GLOBAL_BOX);
    fs::create_directories(water, ec);
    for (int f = 0; f < 16; f++) {
        char name[32];
        // Frames are counted from 0 but files from 01, so frame 15, which equals frame 0, becomes
        // "sea16.bmp".
        std::snprintf(name, sizeof name, "sea%02d.bmp", f + 1);
        write_bmp(water / name, sea_frame(f, 77));
    }

    // The table: water first, then every other land use with the texture it draws with.
    std::string text =
        "I\n"
        "3 Version\n"
        "Land-use table: one line for each land use.\n"
        "Each line: the land use's name, its code (0 to 96), then its texture: the texture's folder\n"
        "(its name and the box \"-90+90 -180+180\"), a colon and the texture's file name.\n"
        "The water land uses (14 and 15) come first.\n"
        "\n";
    for (const land_use &u : LAND_USES) {
        std::string tex = u.texture;
        bool water_use = u.code == 14 || u.code == 15;
        // Both water land uses share the one water folder and differ only in the name after the
        // colon: the first line reads "Inland_Water 14 water -90+90 -180+180:inland_water".
        std::string folder = water_use ? std::string("water") : tex;
        text += std::string(u.word) + " " + std::to_string(u.code) + " " + folder + GLOBAL_BOX + ":" + tex + "\n";
        if (!water_use) {
            bool known = false;
            // Catches a misspelt texture name in the list. The program then ends with code 1
            // before the table is written, though the images are already on disk. Water is left
            // out of the check, as its names are not in the texture list.
            for (const texture &t : textures) known = known || tex == t.name;
            if (!known) {
                std::fprintf(stderr, "make_terrain: land use %d names no texture (%s)\n", u.code, u.texture);
                return 1;
            }
        }
    }
    write_text(terrain / "land_use.txt", text);
    return 0;
}
