// Makes the pictures the built-in scenery objects are drawn with:
// "world/buildings/buildings.bmp" (walls and roofs of towers and buildings by day),
// "buildings_LIT.bmp" (the same at night: dark walls, lit windows) and
// "surfaces.bmp" (huts, masts, antennas, hangar doors and concrete; the airport signs'
// glyphs and sides, windsock stripes and buoy bands).
// The regions follow the texture coordinates the object builder gives each kind of wall
// and roof (s across, t up from the image's bottom row). Drawn from seeded noise: the
// same run always gives the same bytes.
// Usage: make_buildings <installation folder>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "MAKER_FILES.H"

namespace fs = std::filesystem;

namespace {

constexpr int N = 512;

struct rgb {
    float r, g, b;
};

// Repeatable value noise in 0..1.
float hash(int x, int y, unsigned seed)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

rgb shade(rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }

// A wall of windows in the region (s0..s1, t0..t1): floors and bays of the given counts.
// Day shows glass against the wall; night shows some windows lit.
rgb window_wall(float u, float v, int bays, int floors, rgb wall, rgb glass, bool night, unsigned seed)
{
    const float fu = u * bays, fv = v * floors;
    const int bu = int(fu), bv = int(fv);
    const float lu = fu - bu, lv = fv - bv;
    const bool window = lu > 0.2f && lu < 0.8f && lv > 0.3f && lv < 0.8f;
    const float grain = 0.92f + 0.08f * hash(int(u * 512), int(v * 512), seed);
    if (!window) return night ? shade(wall, 0.08f) : shade(wall, grain);
    if (night) {
        const bool lit = hash(bu, bv, seed + 7) < 0.55f;
        return lit ? rgb{1.0f, 0.86f, 0.55f} : rgb{0.03f, 0.03f, 0.05f};
    }
    return shade(glass, 0.85f + 0.3f * hash(bu, bv, seed + 3));
}

// Gravel roof with a parapet, or a helipad deck with its "H".
rgb roof(float u, float v, bool helipad, bool night)
{
    const float edge = std::fmin(std::fmin(u, 1 - u), std::fmin(v, 1 - v));
    rgb c = helipad ? rgb{0.32f, 0.34f, 0.36f} : rgb{0.45f, 0.44f, 0.42f};
    c = shade(c, 0.85f + 0.15f * hash(int(u * 256), int(v * 256), helipad ? 41u : 43u));
    if (edge < 0.04f) c = {0.62f, 0.61f, 0.58f};
    if (helipad) {
        const float du = u - 0.5f, dv = v - 0.5f, d = std::sqrt(du * du + dv * dv);
        const bool ring = d > 0.36f && d < 0.40f;
        const bool h = (std::fabs(du) < 0.2f && std::fabs(du) > 0.12f && std::fabs(dv) < 0.25f) ||
                       (std::fabs(du) < 0.2f && std::fabs(dv) < 0.04f);
        if (ring || h) c = {0.95f, 0.95f, 0.92f};
    }
    return night ? shade(c, 0.1f) : c;
}

rgb buildings(float s, float t, bool night)
{
    auto in = [&](float s0, float s1, float t0, float t1, float &u, float &v) {
        if (s < s0 || s >= s1 || t < t0 || t >= t1) return false;
        u = (s - s0) / (s1 - s0);
        v = (t - t0) / (t1 - t0);
        return true;
    };
    float u, v;
    // Control tower: the shaft, the cab's glass and the top band.
    if (in(0, 0.25f, 0, 0.39f, u, v)) return window_wall(u, v, 2, 12, {0.78f, 0.76f, 0.70f}, {0.2f, 0.25f, 0.3f}, night, 1);
    if (in(0, 0.25f, 0.39f, 0.48f, u, v)) {
        const bool mullion = std::fmod(u * 8, 1.0f) < 0.08f;
        if (night) return mullion ? rgb{0.05f, 0.05f, 0.05f} : rgb{0.55f, 0.75f, 0.65f};
        return mullion ? rgb{0.25f, 0.25f, 0.27f} : rgb{0.25f, 0.45f, 0.5f};
    }
    if (in(0, 0.25f, 0.48f, 0.5f, u, v)) return night ? rgb{0.05f, 0.05f, 0.05f} : rgb{0.85f, 0.85f, 0.82f};
    // Tall buildings (four looks) and the low block.
    if (in(0.25f, 0.5f, 0, 0.5f, u, v)) return window_wall(u, v, 6, 30, {0.55f, 0.52f, 0.50f}, {0.15f, 0.2f, 0.28f}, night, 2);
    if (in(0.5f, 0.625f, 0, 0.5f, u, v)) return window_wall(u, v, 4, 40, {0.70f, 0.66f, 0.58f}, {0.2f, 0.3f, 0.4f}, night, 3);
    if (in(0.625f, 0.75f, 0, 0.5f, u, v)) return window_wall(u, v, 3, 36, {0.36f, 0.38f, 0.42f}, {0.4f, 0.5f, 0.55f}, night, 4);
    if (in(0.75f, 0.875f, 0, 0.5f, u, v)) return window_wall(u, v, 5, 44, {0.62f, 0.45f, 0.38f}, {0.18f, 0.2f, 0.24f}, night, 5);
    if (in(0.875f, 1.0f, 0, 0.5f, u, v)) return window_wall(u, v, 3, 8, {0.74f, 0.70f, 0.62f}, {0.22f, 0.26f, 0.3f}, night, 6);
    // Roofs: the helipad deck on the left, gravel on the right.
    if (in(0, 0.5f, 0.5f, 1.0f, u, v)) return roof(u, v, true, night);
    if (in(0.5f, 1.0f, 0.5f, 1.0f, u, v)) return roof(u, v, false, night);
    return {0.5f, 0.5f, 0.5f};
}

// One sign glyph in its cell (u, v 0..1, v up): white strokes on black, seven segments for
// the digits 0-9 (glyphs 0-9), 'L' (10) and 'R' (11, with its leg); the others blank.
rgb sign_glyph(int g, float u, float v)
{
    static const unsigned char seg[12] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f, 0x38, 0x73};
    const unsigned bits = g >= 0 && g < 12 ? seg[g] : 0u;
    const float x0 = 0.25f, x1 = 0.75f, y0 = 0.15f, y1 = 0.5f, y2 = 0.85f, w = 0.06f;
    auto hor = [&](float y) { return std::fabs(v - y) < w && u > x0 - w && u < x1 + w; };
    auto ver = [&](float x, float ya, float yb) { return std::fabs(u - x) < w && v > ya - w && v < yb + w; };
    bool on = false;
    if (bits & 0x01) on |= hor(y2);
    if (bits & 0x02) on |= ver(x1, y1, y2);
    if (bits & 0x04) on |= ver(x1, y0, y1);
    if (bits & 0x08) on |= hor(y0);
    if (bits & 0x10) on |= ver(x0, y0, y1);
    if (bits & 0x20) on |= ver(x0, y1, y2);
    if (bits & 0x40) on |= hor(y1);
    if (g == 11 && u > 0.45f && u < x1 + w && v < y1) on |= std::fabs((u - 0.45f) - (y1 - v) * (0.3f / 0.35f)) < w;
    return on ? rgb{0.95f, 0.95f, 0.92f} : rgb{0.04f, 0.04f, 0.04f};
}

rgb surfaces(float s, float t)
{
    // The airport's signs, windsocks and buoys.
    if (s >= 0.5f && s < 0.75f && t < 0.5f) {
        const float gu = (s - 0.5f) / 0.0625f, gv = t / 0.125f;
        const int col = int(gu), row = int(gv);
        return sign_glyph(row * 4 + col, gu - float(col), gv - float(row));
    }
    if (s >= 0.75f && t < 0.25f) return shade({0.08f, 0.08f, 0.08f}, 0.9f + 0.1f * hash(int(s * 512), int(t * 512), 5));
    if (s >= 0.75f && t < 0.5f) {
        // Windsock: orange and white bands along its length (s 0.75 at the mouth to 1 at the tail).
        const int band = int((s - 0.75f) / 0.05f);
        return band % 2 ? rgb{0.95f, 0.95f, 0.95f} : rgb{0.95f, 0.42f, 0.08f};
    }
    if (s >= 0.25f && s < 0.5f && t < 0.5f) {
        // Buoy: red and white bands up its height.
        const int band = int(t / 0.125f);
        return band % 2 ? rgb{0.92f, 0.92f, 0.9f} : rgb{0.8f, 0.1f, 0.08f};
    }

    const float grain = 0.9f + 0.1f * hash(int(s * 512), int(t * 512), 11);
    if (s < 0.25f && t < 0.5f) {
        // Huts and antenna parts: painted metal panels with a door at the bottom left.
        const float u = s / 0.25f, v = t / 0.5f;
        rgb c = {0.82f, 0.82f, 0.8f};
        if (std::fmod(u * 6, 1.0f) < 0.05f) c = {0.6f, 0.6f, 0.6f};
        if (u > 0.1f && u < 0.35f && v < 0.45f) c = {0.35f, 0.38f, 0.42f};
        return shade(c, grain);
    }
    if (s < 0.25f) {
        // Hangar doors: corrugated sliding panels with their seams.
        const float u = s / 0.25f, v = (t - 0.5f) / 0.5f;
        const float wave = 0.85f + 0.15f * std::sin(u * 3.14159265f * 48);
        rgb c = shade({0.62f, 0.64f, 0.66f}, wave * grain);
        if (std::fmod(u * 4, 1.0f) < 0.02f || v < 0.03f) c = {0.25f, 0.26f, 0.28f};
        return c;
    }
    // Concrete.
    return shade({0.66f, 0.65f, 0.62f}, grain);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_buildings <installation folder>\n");
        return 2;
    }
    const fs::path out = fs::path(argv[1]) / "Resources" / "bitmaps" / "world" / "buildings";
    std::error_code ec;
    fs::create_directories(out, ec);
    for (int night = 0; night < 2; ++night)
        maker_write_bmp24("make_buildings", out / (night ? "buildings_LIT.bmp" : "buildings.bmp"), N, N,
                          [&](int x, int y, float *c) {
                              const rgb p = buildings((x + 0.5f) / N, (y + 0.5f) / N, night != 0);
                              c[0] = p.r, c[1] = p.g, c[2] = p.b;
                          });
    maker_write_bmp24("make_buildings", out / "surfaces.bmp", N, N, [&](int x, int y, float *c) {
        const rgb p = surfaces((x + 0.5f) / N, (y + 0.5f) / N);
        c[0] = p.r, c[1] = p.g, c[2] = p.b;
    });
    return 0;
}
