// Makes the world's shared pictures the simulator loads into its fixed texture slots:
// runway pavement and markings of both surfaces with their numbers (DejaVu digits),
// rough-surface markers and helipads (magenta where nothing is drawn), skid marks, the
// taxi line, the carrier deck, cars, the person, hits, the parachute, clouds, fire and
// flames, the screen overlays, the moon's phases, the movie screen, roads, bridges and
// railways, the river bank, trees, the sky colours and the two pictures of Mars.
// Drawn from seeded noise and fixed tables: the same run always gives the same bytes.
// Usage: make_world_pictures <installation folder> <DejaVu font folder>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "MAKER_FILES.H"
#include "sky_colors.H"

namespace fs = std::filesystem;

namespace {

const char *const MAKER = "make_world_pictures";
const float PI = 3.14159265f;

struct rgb {
    float r, g, b;
};
const rgb MAGENTA{1, 0, 1}, WHITE{1, 1, 1}, BLACK{0, 0, 0}, YELLOW{0.95f, 0.8f, 0.15f};

// Repeatable pseudo-random value from 0 to 1 inclusive for one lattice point. The same x, y and
// seed give the same value in each run, and this is what keeps the pictures byte-identical.
float hash(int x, int y, unsigned seed)
{
    // The coordinates turn unsigned before they are multiplied, so negative ones and large
    // products wrap modulo 2^32 instead of overflowing a signed int, which would be undefined.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

// Smooth value noise of the given cell size, 0..1; with periods (in cells, 0 for none) its
// lattice repeats, so that a picture of a whole number of periods tiles without a seam.
float noise(float x, float y, float cell, unsigned seed, int period_x = 0, int period_y = 0)
{
    const float fx = x / cell, fy = y / cell;
    const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    const float ux = fx - ix, uy = fy - iy;
    // The smoothstep weights have zero slope at both ends of a cell, so neighbouring cells join
    // without the visible creases that plain linear weights would leave.
    const float sx = ux * ux * (3 - 2 * ux), sy = uy * uy * (3 - 2 * uy);
    // The remainder is taken twice because % keeps the sign of a negative index: with period 3, -1
    // gives -1, then 2, then 2. Period 0 passes the index through.
    const auto wrap = [](int i, int period) { return period > 0 ? ((i % period) + period) % period : i; };
    // The right-hand neighbour is wrapped by itself, so the last cell of a period blends towards
    // lattice column 0, where the next repeat begins. This is what closes the seam.
    const int x0 = wrap(ix, period_x), x1 = wrap(ix + 1, period_x);
    const int y0 = wrap(iy, period_y), y1 = wrap(iy + 1, period_y);
    const float a = hash(x0, y0, seed), b = hash(x1, y0, seed), c = hash(x0, y1, seed), d = hash(x1, y1, seed);
    // Bilinear blend of the four corners. It stays within their range, so the result is 0 to 1 as
    // in hash; at a lattice point it is exactly the corner's hash.
    return a + (b - a) * sx + (c - a) * sy + (a - b - c + d) * sx * sy;
}

// Four octaves of noise; with periods (in cells of the first octave) it repeats as noise does.
float fractal(float x, float y, float cell, unsigned seed, int period_x = 0, int period_y = 0)
{
    float v = 0, amp = 0.5f, sum = 0;
    for (int o = 0; o < 4; ++o) {
        // Halving the cell doubles the number of cells in the same distance, so the period is
        // shifted along with it: 3 cells become 6, 12 and 24. A period of 0 stays 0. Each octave
        // has its own seed, so the lattices don't line up.
        v += amp * noise(x, y, cell, seed + o, period_x << o, period_y << o);
        sum += amp;
        amp *= 0.5f;
        cell *= 0.5f;
    }
    // The amplitudes add up to 0.9375, so the division brings the result back to the full 0 to 1
    // range.
    return v / sum;
}

rgb mix(rgb a, rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
rgb scale(rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
float clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// A picture being drawn: rows from the bottom, as the BMP stores them.
struct canvas {
    int w, h;
    std::vector<rgb> px;
    canvas(int w_, int h_, rgb fill) : w(w_), h(h_), px(size_t(w_) * h_, fill) {}
    // There is no bounds check: a caller that works out its own coordinates has to clip them
    // first, as text, forest_layer and the scratches do.
    rgb &at(int x, int y) { return px[size_t(y) * w + x]; }
    // Replaces each pixel by what f returns for its position and present colour. An f that returns
    // the colour it was given leaves that pixel alone, so shapes can be laid over earlier drawing.
    void each(const std::function<rgb(int, int, rgb)> &f)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) at(x, y) = f(x, y, at(x, y));
    }
    // Fills a half-open box, clipped to the picture. The lower bounds are cut down and the upper
    // ones rounded up, so a partly covered pixel is filled whole: 0.5 to 2.5 fills columns 0, 1
    // and 2.
    void rect(float x0, float y0, float x1, float y1, rgb c)
    {
        for (int y = std::max(0, int(y0)); y < std::min(h, int(std::ceil(y1))); ++y)
            for (int x = std::max(0, int(x0)); x < std::min(w, int(std::ceil(x1))); ++x) at(x, y) = c;
    }
    // Tests pixel centres, hence the half pixel added. It walks the whole picture, so the cost
    // depends on the canvas and not on the radius.
    void disc(float cx, float cy, float r, rgb c)
    {
        each([&](int x, int y, rgb p) { return std::hypot(x + 0.5f - cx, y + 0.5f - cy) <= r ? c : p; });
    }
    // Creates the missing folders and then writes the picture. Colours are clamped only here, so
    // the drawing code may go above 1 or below 0, as the brightened pavement and leaves can.
    void save(const fs::path &file) const
    {
        fs::create_directories(file.parent_path());
        maker_write_bmp24(MAKER, file, w, h, [&](int x, int y, float *o) {
            const rgb &p = px[size_t(y) * w + x];
            o[0] = clamp01(p.r), o[1] = clamp01(p.g), o[2] = clamp01(p.b);
        });
    }
};

// ---------------------------------------------------------------- fonts

FT_Library ft;
// Opened by main before runway_set and closed at the end. text changes its pixel size on each
// call, so no caller may count on the size it had before.
FT_Face bold;

// One text centred in the box, in ink, drawn in two levels (the runway pictures have no alpha).
void text(canvas &c, const char *s, float cx, float cy, int px_size, rgb ink)
{
    FT_Set_Pixel_Sizes(bold, 0, FT_UInt(px_size));
    float width = 0;
    // A first pass adds up the advances, which FreeType gives in 64ths of a pixel, so that the pen
    // can start half the width left of cx. A character that fails to load is left out here and in
    // the drawing pass alike.
    for (const char *p = s; *p; ++p)
        if (!FT_Load_Char(bold, FT_ULong(*p), FT_LOAD_DEFAULT)) width += bold->glyph->advance.x / 64.0f;
    float pen = cx - width / 2;
    // The rows count upwards, so the baseline lies below the centre by about half the height of a
    // capital. For cy 64 and size 96 this is 64 - 34.56, cut to row 29.
    const int baseline = int(cy - px_size * 0.36f);
    for (const char *p = s; *p; ++p) {
        if (FT_Load_Char(bold, FT_ULong(*p), FT_LOAD_RENDER)) continue;
        const FT_GlyphSlot g = bold->glyph;
        // bitmap_top is the height of the glyph's top row above the baseline. The bitmap's rows
        // run downwards while the canvas runs upwards, so row r lands on top - 1 - r.
        const int left = int(std::lround(pen)) + g->bitmap_left, top = baseline + g->bitmap_top;
        for (unsigned r = 0; r < g->bitmap.rows; ++r)
            for (unsigned k = 0; k < g->bitmap.width; ++k) {
                const int x = left + int(k), y = top - 1 - int(r);
                if (x < 0 || y < 0 || x >= c.w || y >= c.h) continue;
                // The default rendering gives one byte of coverage per pixel. Pixels at least half
                // covered take the full ink and the others keep the background.
                if (g->bitmap.buffer[r * g->bitmap.pitch + k] >= 128) c.at(x, y) = ink;
            }
        pen += g->advance.x / 64.0f;
    }
}

// ---------------------------------------------------------------- runways

struct surface {
    const char *folder;
    rgb pave;
    unsigned seed;
};
const surface paved[2] = {{"asphalt", {0.24f, 0.24f, 0.25f}, 11}, {"concrete", {0.62f, 0.61f, 0.58f}, 13}};

// The plain colour times 0.9 to 1.1. The grain depends only on position and the surface's seed, so
// pictures of one surface have the same background at the same pixel, and digits, blank tiles and
// plain pavement match.
canvas pavement(const surface &s, int w, int h)
{
    canvas c(w, h, s.pave);
    c.each([&](int x, int y, rgb p) { return scale(p, 0.9f + 0.2f * fractal(x, y, 16, s.seed)); });
    return c;
}

void runway_set(const fs::path &bm)
{
    for (const surface &s : paved) {
        const fs::path dir = bm / "runways" / s.folder;
        const fs::path num = dir / "numbers";
        canvas blast = pavement(s, 128, 128);
        blast.each([&](int x, int y, rgb p) {
            // Adding the distance from the middle column bends the stripes into chevrons with
            // their peaks on the centre line. At x 64 a stripe fills rows 48 to 57, at x 54 rows
            // 38 to 47.
            const float v = std::fmod(y + std::fabs(x - 64.0f), 48.0f);
            return v < 10 ? YELLOW : p;
        });
        blast.save(dir / "rway_blas.bmp");
        for (int k = 1; k <= 3; ++k) {
            canvas d = pavement(s, 128, 128);
            d.rect(60, 0, 68, 128, WHITE);
            for (int a = 0; a < k; ++a)
                d.each([&](int x, int y, rgb p) {
                    // Arrowhead number a starts 36 rows above the one before. Its half width is 24
                    // - yy, so it is widest at the bottom and comes to a point at the top. The
                    // third ends at row 116, still inside the picture.
                    const float yy = y - 20.0f - a * 36.0f;
                    return yy > 0 && yy < 24 && std::fabs(x - 64.0f) < 24 - yy ? WHITE : p;
                });
            d.save(dir / ("rway_dis" + std::to_string(k) + ".bmp"));
        }
        for (int k = 1; k <= 2; ++k) {
            canvas t = pavement(s, 256, 128);
            const int bars = k == 1 ? 8 : 12;
            for (int b = 0; b < bars; ++b) {
                // The bars share 240 pixels and fill 60 percent of their pitch: 8 bars are 18 wide
                // every 30 pixels, 12 bars are 12 wide every 20.
                const float x0 = 8 + b * (240.0f / bars);
                t.rect(x0, 16, x0 + 240.0f / bars * 0.6f, 120, WHITE);
            }
            t.save(dir / ("rway_thr" + std::to_string(k) + ".bmp"));
        }
        auto number = [&](const char *label, const char *file) {
            canvas n = pavement(s, 128, 128);
            if (label[0]) text(n, label, 64, 64, 96, WHITE);
            n.save(num / file);
        };
        number("L", "rway_L.bmp");
        number("C", "rway_C.bmp");
        number("R", "rway_R.bmp");
        number("", "rway_space.bmp");
        number("", "rway_semi.bmp");
        for (int k = 1; k <= 36; ++k) {
            char label[4], file[32];
            // The label has no leading zero, and neither has the file name: 9 gives "rway_9.bmp".
            // Two digits and the terminator fit the four bytes.
            std::snprintf(label, sizeof label, "%d", k);
            std::snprintf(file, sizeof file, "rway_%d.bmp", k);
            number(label, file);
        }
        canvas fd = pavement(s, 128, 128);
        fd.rect(16, 8, 44, 120, WHITE);
        fd.rect(84, 8, 112, 120, WHITE);
        fd.save(dir / "rway_fdmk.bmp");
        for (int k = 1; k <= 3; ++k) {
            canvas t = pavement(s, 128, 128);
            for (int a = 0; a < k; ++a) {
                // The bars are added from both edges inwards as mirror images. With three a side,
                // the left ones end at x 52 and the right ones begin at 76, so the middle stays
                // free.
                t.rect(10 + a * 16, 20, 20 + a * 16, 108, WHITE);
                t.rect(108 - a * 16, 20, 118 - a * 16, 108, WHITE);
            }
            t.save(dir / ("rway_tdz" + std::to_string(k) + ".bmp"));
        }
        canvas turn = pavement(s, 128, 128);
        turn.each([&](int x, int y, rgb p) {
            // A quarter-turn arc on each side of the middle: the circle of radius 56 is centred on
            // the bottom edge, so only its upper half falls in the picture.
            const float r = std::hypot(x - 64.0f, y - 0.0f);
            return std::fabs(r - 56) < 3 && y > 0 ? YELLOW : p;
        });
        turn.save(dir / "rway_turn.bmp");
        pavement(s, 128, 128).save(dir / "rway_pave.bmp");
        for (int side = 0; side < 2; ++side) {
            canvas lb = pavement(s, 128, 128);
            lb.each([&](int x, int y, rgb p) {
                // The right-hand picture counts x from the other edge, which makes its stripes the
                // mirror image of the left-hand ones.
                const float xx = side ? 127 - x : x;
                return std::fmod(y + xx, 48.0f) < 10 ? YELLOW : p;
            });
            lb.save(dir / (side ? "rway_Lat_R_Blast.bmp" : "rway_Lat_L_Blast.bmp"));
        }
        canvas line = pavement(s, 64, 256);
        // The stripe leaves 32 plain rows at each end, so pictures laid end to end show a 192-row
        // dash and a 64-row gap.
        line.rect(28, 32, 36, 224, WHITE);
        line.save(dir / "rway_line.bmp");
        canvas pad = pavement(s, 256, 256);
        pad.each([&](int x, int y, rgb p) {
            const float r = std::hypot(x - 128.0f, y - 128.0f);
            return std::fabs(r - 110) < 5 ? WHITE : p;
        });
        text(pad, "H", 128, 128, 150, WHITE);
        pad.save(dir / "helipad.bmp");
    }
    // Rough surfaces: markers on magenta (nothing drawn there).
    const char *const rough[4] = {"grass", "dirt", "grav", "lakebed"};
    // Goes with rough[] index by index; a surface added to one table needs its entry in the other
    // and a larger loop bound.
    const rgb mark[4] = {{0.95f, 0.95f, 0.9f}, {0.95f, 0.9f, 0.8f}, {0.9f, 0.9f, 0.9f}, {0.2f, 0.2f, 0.25f}};
    for (int k = 0; k < 4; ++k) {
        const fs::path dir = bm / "runways" / rough[k];
        canvas line(64, 256, MAGENTA);
        // Four dashes of 32 rows at a pitch of 64. The pitch divides the 256 rows evenly, so the
        // gaps stay 32 rows where the picture repeats.
        for (int a = 0; a < 4; ++a) line.rect(24, 16 + a * 64, 40, 48 + a * 64, mark[k]);
        line.save(dir / "rway_line.bmp");
        canvas thr(256, 128, MAGENTA);
        for (int b = 0; b < 6; ++b) thr.rect(12 + b * 40, 40, 36 + b * 40, 88, mark[k]);
        thr.save(dir / "rway_thr1.bmp");
        // Only the first two entries, grass and dirt, get a helipad, so the order of rough[]
        // matters.
        if (k < 2) {
            canvas pad(256, 256, MAGENTA);
            pad.each([&](int x, int y, rgb p) {
                const float r = std::hypot(x - 128.0f, y - 128.0f);
                return std::fabs(r - 110) < 6 ? mark[k] : p;
            });
            text(pad, "H", 128, 128, 150, mark[k]);
            pad.save(dir / "helipad.bmp");
        }
    }
    // The runway's pavement is multiplied by this picture across its whole width: white where no
    // wheel rolls, the rubber of the main gears' two tracks either side of the centre line darker.
    canvas skids(256, 256, WHITE);
    skids.each([&](int x, int y, rgb p) {
        // Distance in pixels from the nearer track. The inner absolute value folds the two sides
        // together, the outer one measures from the track 28 pixels off the centre line, and the
        // sine lets both wander sideways together by up to 6 pixels.
        const float track = std::fabs(std::fabs(x - 128.0f + 6 * std::sin(y * 0.02f)) - 28.0f);
        // The rubber is strongest in the middle of a track and fades to nothing 7 pixels away, so
        // it has no hard edge. At most 0.45 is taken off white, leaving 0.55.
        const float k = track < 7 ? 0.45f * noise(x, y, 8, 5) * (1.0f - track / 7.0f) : 0.0f;
        return rgb{p.r - k, p.g - k, p.b - k};
    });
    skids.save(bm / "runways" / "skids.bmp");
    canvas taxi = pavement(paved[0], 64, 256);
    taxi.rect(29, 0, 35, 256, YELLOW);
    taxi.save(bm / "runways" / "taxiline.bmp");
}

// ---------------------------------------------------------------- world

// A soft round blob in grey: brightness is the loader's alpha.
canvas blob(int n, float edge, unsigned seed, float cell)
{
    canvas c(n, n, BLACK);
    c.each([&](int x, int y, rgb) {
        const float r = std::hypot(x - n / 2.0f, y - n / 2.0f) / (n / 2.0f);
        // edge is the share of the radius over which the blob fades out: with 0.6 it begins to
        // fade at 40 percent of the radius, with 0.3 at 70 percent. Beyond the radius it is black.
        const float v = clamp01((1 - r) / edge) * (0.6f + 0.4f * fractal(x, y, cell, seed));
        return rgb{v, v, v};
    });
    return c;
}

// ---------------------------------------------------------------- trees

// One tree of the atlas in the cell at column cx, row cy (64 pixels, y up).
void atlas_tree(canvas &c, int cx, int cy)
{
    const int x0 = cx * 64, y0 = cy * 64;
    const unsigned seed = 300u + unsigned(cy * 8 + cx);
    // The tree's height as a share of its cell. The shrub rows 3 and 4 get 0.22 to 0.31, the
    // others 0.72 to 0.965, so a tree stays inside its cell.
    const float tall = cy == 3 || cy == 4 ? 0.22f + 0.03f * (cx % 4) : 0.72f + 0.035f * (cx % 8);
    const rgb leaf[8] = {{0.1f, 0.26f, 0.12f}, {0.2f, 0.38f, 0.12f}, {0.16f, 0.4f, 0.1f}, {0.3f, 0.36f, 0.16f},
                         {0.42f, 0.4f, 0.24f}, {0.34f, 0.5f, 0.16f}, {0.7f, 0.42f, 0.1f}, {0.22f, 0.42f, 0.14f}};
    const rgb bark = cy == 5 ? rgb{0.85f, 0.84f, 0.8f} : rgb{0.32f, 0.22f, 0.12f};
    const rgb base = scale(leaf[cy], 0.85f + 0.05f * (cx % 4));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // u runs from -1 to 1 across the cell and v is divided by the tree's height, so the
            // shapes below hold for small and tall trees alike. With tall 0.72 the tree takes rows
            // 0 to 45; row 46 gives v 1.009 and is skipped.
            const float u = (x + 0.5f - 32.0f) / 32.0f, v = (y + 0.5f) / 64.0f / tall;  // v 0..1 over the tree
            if (v > 1.0f) continue;
            // One noise value does two jobs: it roughens the crown's outline in the tests below
            // and shades its leaves.
            const float n = noise(x0 + x, y0 + y, 4, seed);
            bool crown = false;
            switch (cy) {
            // A cone: the half width shrinks in a straight line to nothing at the top, with the
            // noise fraying the edge.
            case 0: crown = v > 0.12f && std::fabs(u) < (1.0f - v) * 0.62f + 0.08f * (n - 0.5f); break;
            case 1: case 6: {
                const float dv = (v - 0.58f) / 0.42f;
                crown = v > 0.2f && u * u + dv * dv < 0.8f + 0.25f * (n - 0.5f);
                break;
            }
            // A flat crown sits on top of a bare stem, so this row's trunk is let up to v 0.85,
            // where it ends inside the crown; the usual limit of 0.4 would leave a gap.
            case 2: {
                const float dv = (v - 0.85f) / 0.15f;
                crown = v > 0.65f && u * u * 0.6f + dv * dv < 1.0f + 0.4f * (n - 0.5f);
                break;
            }
            case 3: case 4: crown = u * u + (v - 0.5f) * (v - 0.5f) * 4.0f < 0.85f + 0.3f * (n - 0.5f); break;
            case 5: crown = v > 0.3f && u * u * 2.2f + (v - 0.65f) * (v - 0.65f) * 6.0f < 0.8f + 0.3f * (n - 0.5f); break;
            // The sine makes the crown a narrow spindle, widest at half height and closing towards
            // both ends.
            default: crown = v > 0.1f && std::fabs(u) < 0.28f * std::sin(3.14159f * v) + 0.06f * (n - 0.5f); break;
            }
            const bool trunk = std::fabs(u) < (cy == 2 ? 0.05f : 0.07f) && v < (cy == 2 ? 0.85f : 0.4f) && cy != 3 &&
                               cy != 4;
            // The crown is tested first and hides the trunk behind it. Pixels that are neither
            // keep the magenta of tree_atlas.
            if (crown) c.at(x0 + x, y0 + y) = scale(base, 0.7f + 0.5f * n);
            else if (trunk) c.at(x0 + x, y0 + y) = bark;
        }
}

canvas tree_atlas()
{
    canvas c(512, 512, MAGENTA);
    for (int cy = 0; cy < 8; ++cy)
        for (int cx = 0; cx < 8; ++cx) atlas_tree(c, cx, cy);
    return c;
}

// Forest layer n (0 the shadow, 1-5 canopy slices 6 to 18 m up): each quarter 256 pixels
// for 200 m, its trees' crowns cut at the layer's height.
canvas forest_layer(int n)
{
    canvas c(512, 512, MAGENTA);
    const float px_per_m = 256.0f / 200.0f;
    // Height of the slice above the ground: layer 1 is at 6 m and layer 5 at 18 m. Layer 0 doesn't
    // use it, as the shadow takes the crown's full radius.
    const float h = 3.0f + 3.0f * n;
    for (int q = 0; q < 4; ++q) {
        const int qx = (q % 2) * 256, qy = (q / 2) * 256;
        const float spacing = q == 3 ? 11.0f : q == 0 ? 6.5f : 7.5f;
        // One tree for each square of the spacing: 946 in the conifer quarter, 711 in the
        // broadleaf and mixed ones, 330 in the open woodland.
        const int count = int((200.0f / spacing) * (200.0f / spacing));
        for (int k = 0; k < count; ++k) {
            // The seed depends on the quarter and must not take in n: each layer has to find the
            // same trees in the same places, or the slices would not stack into crowns.
            const unsigned seed = 900u + unsigned(q);
            // At whole coordinates with cell 1 the noise is just the hash of (k, row), so rows 1
            // to 5 serve as five separate random numbers for tree k: two for position, then kind,
            // height and radius.
            const float tx = 6.0f + 188.0f * noise(k, 1, 1, seed), tz = 6.0f + 188.0f * noise(k, 2, 1, seed);
            const bool conifer = q == 0 || (q == 2 && noise(k, 3, 1, seed) < 0.5f);
            const float height = (conifer ? 16.0f : 12.0f) + 8.0f * noise(k, 4, 1, seed), radius = (conifer ? 2.6f : 3.8f) + 1.6f * noise(k, 5, 1, seed);
            float r;  // the crown's radius at this height
            if (n == 0) r = radius;
            else if (h >= height) r = 0.0f;
            else if (conifer) r = radius * (1.0f - (h - 2.0f) / (height - 2.0f));
            else {
                // An ellipsoid centred at 60 percent of the height. For a 15 m tree cut at 12 m, d
                // is 3 / 6.75 = 0.44 and the crown keeps 90 percent of its radius; slices beyond
                // its ends get none.
                const float mid = 0.6f * height, half = 0.45f * height, d = (h - mid) / half;
                r = d * d < 1.0f ? radius * std::sqrt(1.0f - d * d) : 0.0f;
            }
            if (r <= 0.3f) continue;
            const rgb leaf = conifer ? rgb{0.09f, 0.24f, 0.11f} : rgb{0.18f, 0.36f, 0.12f};
            // Higher slices are lighter, from 0.85 of the leaf colour in layer 1 to 1.25 in layer
            // 5, which gives the stacked layers depth.
            const rgb colour = n == 0 ? rgb{0.04f, 0.06f, 0.03f} : scale(leaf, 0.75f + 0.1f * n);
            const float cx = qx + tx * px_per_m, cy = qy + tz * px_per_m, rp = r * px_per_m;
            for (int y = int(cy - rp); y <= int(cy + rp) + 1; ++y)
                for (int x = int(cx - rp); x <= int(cx + rp) + 1; ++x) {
                    // A crown that crosses the border is cut off, so one kind of forest doesn't
                    // spill into the neighbouring quarter; this also keeps at() inside the
                    // picture.
                    if (x < qx || y < qy || x >= qx + 256 || y >= qy + 256) continue;
                    if (std::hypot(x + 0.5f - cx, y + 0.5f - cy) > rp) continue;
                    c.at(x, y) = n == 0 ? colour : scale(colour, 0.8f + 0.4f * noise(x, y, 3, 950u + unsigned(n)));
                }
        }
    }
    return c;
}

void world_set(const fs::path &bm)
{
    const fs::path w = bm / "world";
    canvas deck(512, 512, {0.3f, 0.31f, 0.32f});
    deck.each([&](int x, int y, rgb p) { return scale(p, 0.9f + 0.2f * noise(x, y, 4, 21)); });
    deck.rect(250, 0, 262, 512, WHITE);
    for (int k = 0; k < 8; ++k) deck.rect(120, 30 + k * 60, 130, 60 + k * 60, YELLOW);
    deck.save(w / "buildings" / "deck.bmp");

    canvas cars(256, 256, {0.15f, 0.15f, 0.15f});
    const rgb paint[8] = {{0.7f, 0.1f, 0.1f}, {0.1f, 0.2f, 0.6f}, {0.85f, 0.85f, 0.85f}, {0.1f, 0.1f, 0.1f},
                          {0.2f, 0.5f, 0.2f}, {0.8f, 0.7f, 0.2f}, {0.5f, 0.5f, 0.55f}, {0.9f, 0.4f, 0.1f}};
    for (int k = 0; k < 8; ++k) {
        // Eight cars in four columns and two rows, each cell 64 by 128 pixels with a dark margin
        // around the paint.
        const int x0 = (k % 4) * 64, y0 = (k / 4) * 128;
        cars.rect(x0 + 4, y0 + 8, x0 + 60, y0 + 120, paint[k]);
        cars.rect(x0 + 10, y0 + 40, x0 + 54, y0 + 80, {0.2f, 0.25f, 0.3f});
    }
    cars.save(w / "roads" / "cars.bmp");

    canvas person(64, 128, {0.5f, 0.5f, 0.45f});
    person.rect(24, 0, 30, 50, {0.15f, 0.15f, 0.3f});
    person.rect(34, 0, 40, 50, {0.15f, 0.15f, 0.3f});
    person.rect(20, 50, 44, 100, {0.8f, 0.4f, 0.1f});
    person.disc(32, 110, 10, {0.85f, 0.7f, 0.55f});
    person.save(w / "person.bmp");

    for (int k = 1; k <= 2; ++k) {
        canvas hit(128, 128, {0.4f, 0.35f, 0.25f});
        hit.each([&](int x, int y, rgb p) {
            const float r = std::hypot(x - 64.0f, y - 64.0f) / 60 + 0.3f * noise(x, y, 12, 30 + k);
            return r < 0.6f ? scale(p, 0.3f + r) : p;
        });
        hit.save(w / ("HITS" + std::to_string(k) + ".bmp"));
    }
    canvas chute(128, 128, WHITE);
    chute.each([&](int x, int, rgb) -> rgb { return (x / 16) % 2 ? rgb{0.9f, 0.2f, 0.1f} : WHITE; });
    chute.save(w / "chute.bmp");

    // The cirrus sheet repeats its picture cell after cell: the wisps' noise repeats with it,
    // three of its cells across and twenty-four along the picture.
    for (int k = 1; k <= 4; ++k) {
        canvas ci(256, 256, BLACK);
        ci.each([&](int x, int y, rgb) {
            // The scaling makes the picture exactly 72 by 576 noise units, which is 3 by 24 cells
            // of 24. The factors, the cell and the periods must change together or a seam appears.
            // A cell is about 85 pixels wide and 11 high, so the wisps lie along x.
            const float n = fractal(x * (72.0f / 256.0f), y * (576.0f / 256.0f), 24, 40 + k, 3, 24);
            const float v = clamp01(n * 1.6f - 0.55f);
            return rgb{v, v, v};
        });
        ci.save(w / "clouds" / ("cld_cirrus" + std::to_string(k) + ".bmp"));
    }
    // Six cumulus sprites in two columns and three rows (rows split at t 0.3262 and 0.6875),
    // each a cluster of soft lobes on a flatter base; brightness is the loader's alpha.
    {
        canvas cu(256, 256, BLACK);
        const float rows[4] = {0.0f, 0.3262f, 0.6875f, 1.0f};
        for (int k = 0; k < 6; ++k) {
            // Sprites 0 to 2 fill the left column from the bottom up and 3 to 5 the right one; the
            // uneven rows are about 83, 93 and 80 pixels high.
            const float x0 = k < 3 ? 0.0f : 128.0f, y0 = rows[k % 3] * 256.0f, y1 = rows[k % 3 + 1] * 256.0f;
            const float cx = x0 + 64.0f, hh = y1 - y0, base = y0 + 0.2f * hh;
            const int lobes = 3 + k % 3;
            cu.each([&](int x, int y, rgb p) {
                if (x < x0 || x >= x0 + 128.0f || y < y0 || y >= y1) return p;
                float v = 0.0f;
                for (int l = 0; l < lobes; ++l) {
                    // The lobes are spread evenly about the middle, for three of them at -30, 0
                    // and 30 pixels, and odd ones sit higher so that the top is uneven.
                    const float lx = cx + (l - (lobes - 1) / 2.0f) * 90.0f / lobes, ly = base + 0.25f * hh + (l % 2) * 0.15f * hh;
                    const float r = 0.22f * hh + 10.0f;
                    const float d = std::hypot(x - lx, (y - ly) * 1.1f) / r;
                    // Taking the maximum instead of a sum keeps the value within 1 and leaves no
                    // bright patches where lobes overlap.
                    v = std::max(v, clamp01((1.0f - d) / 0.45f));
                }
                if (y < base) v *= clamp01((y - y0) / (base - y0 + 1.0f));
                const float edge = std::min({x - x0, x0 + 127.0f - x, y - y0, y1 - 1.0f - y});
                // The last four pixels towards the sprite's border fade to black, so filtering at
                // the border doesn't pick up a neighbouring sprite's cloud.
                v *= clamp01(edge / 4.0f) * (0.75f + 0.25f * fractal(x, y, 16, 50 + k));
                return rgb{v, v, v};
            });
        }
        cu.save(w / "clouds" / "cld_cumulus.bmp");
    }
    // One soft puff of the volumetric clouds: brightness (the loader's alpha) is its density,
    // nearly full over the middle so that the colour the lighting gives shows through.
    {
        canvas puff(128, 128, BLACK);
        puff.each([&](int x, int y, rgb) {
            const float r = std::hypot(x + 0.5f - 64.0f, y + 0.5f - 64.0f) / 64.0f;
            // The square root lifts the outer part: at r 0.8 the linear fade gives 0.36 but the
            // puff still has 0.6. Inside r 0.45 only the noise varies it.
            const float v = std::sqrt(clamp01((1.0f - r) / 0.55f)) * (0.85f + 0.15f * fractal(x, y, 16, 57));
            return rgb{v, v, v};
        });
        puff.save(w / "clouds" / "cloud.bmp");
    }

    canvas fire(128, 128, BLACK);
    fire.each([&](int x, int y, rgb) {
        const float u = (x - 64.0f) / 64.0f, v = y / 128.0f;
        // The flame narrows and dims with height. The 1.05 keeps the divisor above zero, since v
        // reaches at most 127/128 in the top row.
        const float f = clamp01((1 - v) * (1 - std::fabs(u) / (1.05f - v)) * (0.7f + 0.5f * noise(x, y, 10, 60)));
        return rgb{f, f * 0.55f, f * 0.15f};
    });
    fire.save(w / "fire" / "fire.bmp");
    const char *const flames[4] = {"flame_burner_fast", "flame_burner_slow", "flame_rocket_liq", "flame_rocket_sol"};
    const rgb tint[4] = {{0.5f, 0.6f, 1.0f}, {1.0f, 0.6f, 0.3f}, {1.0f, 0.85f, 0.6f}, {1.0f, 0.7f, 0.35f}};
    for (int k = 0; k < 4; ++k) {
        canvas fl(64, 256, BLACK);
        fl.each([&](int x, int y, rgb) {
            const float u = std::fabs(x - 32.0f) / 32.0f, v = y / 256.0f;
            const float f = clamp01((1 - u * u) * (1 - v) * (0.8f + 0.3f * noise(x, y, 8, 70 + k)));
            return scale(tint[k], f);
        });
        fl.save(w / "fire" / (std::string(flames[k]) + ".bmp"));
    }

    const fs::path ov = w / "overlays";
    canvas dmg(256, 256, BLACK);
    dmg.each([&](int x, int y, rgb) {
        const float a = std::atan2(y - 128.0f, x - 128.0f);
        // The sine crosses zero along 14 rays from the centre; the noise added to the angle bends
        // them into jagged cracks, and only the thin zone near zero is drawn.
        const float crack = std::fabs(std::sin(a * 7 + noise(x, y, 20, 80) * 3));
        const float v = crack < 0.05f ? 0.9f : 0.0f;
        return rgb{v, v, v};
    });
    dmg.save(ov / "windamage.bmp");
    canvas snow(256, 256, BLACK);
    snow.each([&](int x, int y, rgb) { return hash(x, y, 90) > 0.985f ? WHITE : BLACK; });
    snow.save(ov / "bsnow.bmp");
    canvas fence(128, 128, BLACK);
    // Adding 128 keeps the difference positive: the remainder of a negative number is zero or
    // negative and would pass the test everywhere above the diagonal. As 128 is a multiple of 16,
    // the wires don't shift.
    fence.each([&](int x, int y, rgb) { return (x + y) % 16 < 2 || (x - y + 128) % 16 < 2 ? WHITE : BLACK; });
    fence.save(ov / "fence.bmp");
    canvas prop(256, 256, BLACK);
    prop.each([&](int x, int y, rgb) {
        const float r = std::hypot(x - 128.0f, y - 128.0f) / 128.0f;
        const float v = r < 1 ? 0.35f * (0.5f + 0.5f * r) : 0.0f;
        return rgb{v, v, v};
    });
    prop.save(ov / "prop_disc.bmp");
    blob(128, 0.6f, 95, 16).save(ov / "smoke.bmp");
    blob(128, 0.3f, 97, 6).save(ov / "wake.bmp");
    canvas lamp(256, 256, BLACK);
    lamp.each([&](int x, int y, rgb) {
        // Black well inside the edge: the ground beyond the pool takes the edge texels.
        const float r = std::hypot(x - 127.5f, y - 127.5f) / 120.0f;
        const float v = 0.85f * clamp01(1 - r);
        return rgb{v, v, v * 0.9f};
    });
    lamp.save(ov / "landing light.bmp");
    canvas ice(256, 256, BLACK);
    ice.each([&](int x, int y, rgb) {
        const float v = clamp01(fractal(x, y, 16, 99) * 1.5f - 0.5f);
        return rgb{v, v, v};
    });
    ice.save(ov / "ice.bmp");
    canvas scr(256, 256, BLACK);
    for (int k = 0; k < 40; ++k) {
        // The three hash rows give scratch k its start and its direction, between 0 and half a
        // turn. Scratches may run out of the picture, so each step is clipped below.
        const float x0 = 256 * hash(k, 0, 101), y0 = 256 * hash(k, 1, 101), a = PI * hash(k, 2, 101);
        for (int t = 0; t < 80; ++t) {
            const int x = int(x0 + t * std::cos(a)), y = int(y0 + t * std::sin(a));
            if (x >= 0 && y >= 0 && x < 256 && y < 256) scr.at(x, y) = {0.5f, 0.5f, 0.5f};
        }
    }
    scr.save(ov / "scratches.bmp");

    // The moon: phase n of 23, lit from the right waxing, from the left waning.
    for (int n = 1; n <= 23; ++n) {
        canvas moon(128, 128, BLACK);
        // The half step centres the phases: picture 1 is at 0.02, just after new moon, and picture
        // 12 at exactly 0.5, the full moon.
        const float phase = (n - 0.5f) / 23.0f;  // 0 new .. 1 new again
        const float k = std::cos(2 * PI * phase);
        moon.each([&](int x, int y, rgb) {
            const float u = (x + 0.5f - 64) / 60, v = (y + 0.5f - 64) / 60;
            if (u * u + v * v > 1) return BLACK;
            const float edge = std::sqrt(1 - v * v);
            const float t = k * edge;  // the terminator's x
            // The terminator is the disc's edge squeezed by k. At picture 12, k is -1 and t is
            // -edge, so u < -t holds over the whole disc. At picture 6, k is 0.07 and a little
            // less than the right half is lit.
            const bool lit = phase < 0.5f ? u > t : u < -t;
            const float g = 0.75f + 0.25f * fractal(x, y, 16, 110);
            return lit ? rgb{g, g, g * 0.95f} : BLACK;
        });
        char file[32];
        std::snprintf(file, sizeof file, "moon%02d.bmp", n);
        moon.save(w / "moon" / file);
    }
    canvas movie(256, 128, {0.1f, 0.1f, 0.12f});
    movie.rect(8, 8, 248, 120, {0.85f, 0.85f, 0.8f});
    movie.save(w / "movie.bmp");

    // Roads and railways: the way along the picture, magenta beyond its edges.
    const fs::path rd = w / "roads";
    // half is the way's half width in pixels and kind chooses the markings: 0 a paved road, 1
    // plain, 2 a railway. A bridge adds 4 pixels on each side, so half may be at most 28 for its
    // rails to fit whole.
    auto way = [&](const char *file, rgb base, float half, bool bridge, int kind) {
        canvas c(64, 256, MAGENTA);
        c.each([&](int x, int y, rgb p) {
            const float u = std::fabs(x + 0.5f - 32);
            if (u > half + (bridge ? 4 : 0)) return p;
            if (u > half) return rgb{0.55f, 0.55f, 0.55f};  // the bridge's rail
            rgb q = scale(base, 0.9f + 0.2f * noise(x, y, 6, 120 + kind));
            // The centre dashes are 32 rows on and 32 off, a pattern that fits the 256 rows
            // evenly, so the way can repeat along its length.
            if (kind == 0 && u < 1.2f && (y / 32) % 2 == 0) q = WHITE;
            if (kind == 0 && std::fabs(u - half + 2) < 1) q = WHITE;
            if (kind == 2) {
                if (y % 16 < 4) q = {0.35f, 0.25f, 0.15f};
                // Drawn after the sleepers so that the two rails, 9 pixels either side of the
                // middle, run over them.
                if (std::fabs(u - 9) < 1.5f) q = {0.6f, 0.6f, 0.62f};
            }
            return q;
        });
        c.save(rd / file);
    };
    way("highway.bmp", {0.25f, 0.25f, 0.26f}, 24, false, 0);
    way("highway_bridge.bmp", {0.25f, 0.25f, 0.26f}, 24, true, 0);
    way("trail.bmp", {0.55f, 0.45f, 0.3f}, 10, false, 1);
    way("trail_bridge.bmp", {0.55f, 0.45f, 0.3f}, 10, true, 1);
    way("railroad.bmp", {0.4f, 0.38f, 0.35f}, 16, false, 2);
    way("railroad_bridge.bmp", {0.4f, 0.38f, 0.35f}, 16, true, 2);
    canvas bank(128, 128, BLACK);
    bank.each([&](int x, int y, rgb) {
        // Brightness rises from left to right, with noise of up to an eighth either way to make
        // the bank's edge irregular.
        const float v = clamp01(x / 127.0f + 0.25f * (noise(x, y, 12, 130) - 0.5f));
        return rgb{v, v, v};
    });
    bank.save(rd / "riverbank.bmp");

    // Trees on magenta. The atlas: 8 x 8 cells of 64 pixels, a tree standing on each cell's
    // bottom edge; rows from the bottom: conifers, broadleaf trees, tropical trees, shrubs,
    // dry shrubs, birches, autumn trees, poplars. The forest layers: a 200 m canopy patch in
    // each quarter (conifer, broadleaf, mixed, open woodland), seen from above, layer 0 the
    // canopy's shadow on the ground and layers 1-5 slices 6 to 18 m up.
    const fs::path tr = w / "trees";
    tree_atlas().save(tr / "tree_side.bmp");
    for (int n = 0; n < 6; ++n) forest_layer(n).save(tr / ("Tree1_" + std::to_string(n) + "_0.bmp"));
}

// ---------------------------------------------------------------- sky and Mars

void sky_set(const fs::path &bm)
{
    using namespace sky_colors;
    canvas c(256, 256, BLACK);
    for (int s = 0; s < 10; ++s) {
        const int x0 = s * block_width;
        const state &st = states[s];
        auto put = [&](int x, int y0, int y1, const unsigned char *v) {
            // Each colour is painted three columns wide around its x, so a sample one pixel to
            // either side still finds the same colour. y1 is exclusive, so 10 to 15 means rows 10
            // to 14.
            c.rect(x0 + x - 1, y0, x0 + x + 2, y1, {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f});
        };
        put(water_x, 10, 15, st.water);
        put(ambient_x, 17, 22, st.ambient);
        put(diffuse_x, 17, 22, st.diffuse);
        for (int b = 0; b < 10; ++b) {
            const unsigned char v[3] = {sky(s, b, 0), sky(s, b, 1), sky(s, b, 2)};
            // Five rows centred on the band's row; the limit of 256 keeps a band near the top
            // within the picture.
            put(sky_x, sky_rows[b] - 2, std::min(sky_rows[b] + 3, 256), v);
        }
    }
    c.save(bm / "skycolors.bmp");
}

void mars_set(const fs::path &bm)
{
    const int n = 512;
    for (int h = 0; h < 2; ++h) {
        canvas c(n, n, BLACK);
        c.each([&](int x, int y, rgb) {
            const float lat = -90.0f + (y + 0.5f) * 180.0f / n;
            // The first picture covers longitudes -180 to 0 and the second 0 to 180, both over all
            // latitudes.
            const float lon = (h ? 0.0f : -180.0f) + (x + 0.5f) * 180.0f / n;
            // Seamless along longitude: noise on the circle of each latitude.
            const float a = lon * PI / 180, r = 80 * std::cos(lat * PI / 180) + 1;
            // Longitudes -180 and 180 reach the same point of the circle, and both pictures use
            // the same formula and seed, so the ground also meets at longitude 0. The latitude
            // added to the second coordinate keeps circles of equal size north and south from
            // looking alike.
            const float f = fractal(r * std::cos(a) + 200, r * std::sin(a) + 200 + lat * 1.3f, 24, 200);
            rgb ground = mix({0.45f, 0.2f, 0.1f}, {0.78f, 0.45f, 0.25f}, f);
            // Degrees past the edge of the ice, which wanders between latitudes 78 and 84. The ice
            // blends in over 3 degrees: at latitude 85 with the edge at 81 the value is 4, and the
            // ground is fully covered.
            const float cap = std::fabs(lat) - (78 + 6 * noise(lon, 0, 20, 210));
            if (cap > 0) ground = mix(ground, {0.95f, 0.93f, 0.9f}, clamp01(cap / 3));
            return ground;
        });
        c.save(bm / (h ? "mars2.bmp" : "mars1.bmp"));
    }
}

// ---------------------------------------------------------------- synthetic vision

// The synthetic-vision terrain: muted land and dark water, each with a brighter line along one
// edge so that the cells the strips repeat over show as a grid.
void hits_set(const fs::path &bm)
{
    const rgb land = {0.42f, 0.45f, 0.3f}, water = {0.08f, 0.14f, 0.32f};
    for (int k = 0; k < 2; ++k) {
        const rgb base = k ? water : land;
        canvas c(128, 128, base);
        c.each([&](int x, int y, rgb p) { return scale(p, 0.92f + 0.16f * noise(x, y, 16, 230 + k)); });
        // Drawn after the noise so that the line keeps an even colour; it takes the three bottom
        // rows, and repeating the picture turns it into the grid.
        c.rect(0, 0, 128, 3, mix(base, WHITE, 0.45f));
        c.save(bm / "world" / (k ? "HITS2.bmp" : "HITS1.bmp"));
    }
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <installation folder> <DejaVu font folder>\n", MAKER);
        return 2;
    }
    const fs::path bm = fs::path(argv[1]) / "Resources" / "bitmaps";
    // FreeType returns 0 for success. The || stops at the first failure, so the face is opened
    // only with a library that was set up.
    if (FT_Init_FreeType(&ft) || FT_New_Face(ft, (fs::path(argv[2]) / "DejaVuSans-Bold.ttf").c_str(), 0, &bold)) {
        std::fprintf(stderr, "%s: cannot open DejaVuSans-Bold.ttf in %s\n", MAKER, argv[2]);
        return 1;
    }
    runway_set(bm);
    world_set(bm);
    sky_set(bm);
    mars_set(bm);
    // Has to come after world_set, which saves pictures under the same two names, world/HITS1.bmp
    // and world/HITS2.bmp.
    hits_set(bm);
    // The face belongs to the library, so it is released first; after FT_Done_FreeType its handle
    // would no longer be valid.
    FT_Done_Face(bold);
    FT_Done_FreeType(ft);
    return 0;
}
