// Makes the pictures the built-in scenery objects are drawn with:
// "world/buildings/buildings.bmp" (walls and roofs of towers and buildings by day),
// "buildings_LIT.bmp" (the same at night: dark walls, lit windows) and
// "surfaces.bmp" (huts, masts, antennas, hangar doors and concrete; the airport signs'
// glyphs and sides, windsock stripes and buoy bands).
// The regions follow the texture coordinates the object builder gives each kind of wall
// and roof (s across, t up from the image's bottom row). Drawn from seeded noise: the
// same run always gives the same bytes.
// It also makes the land-use scenery's models, "Resources/AutoGen objects/<name>.obj" (two
// levels each: full detail to 2 km, a box to 8 km), with their day and night pictures
// "Resources/AutoGen textures/<name>.bmp" and "<name>LIT.bmp".
// Usage: make_buildings <installation folder>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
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
        return lit ? rgb{1.0f, 0.82f, 0.42f} : rgb{0.03f, 0.03f, 0.05f};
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


// ---- AutoGen objects ----------------------------------------------------------------------
// Every model's picture: the front and back walls on the left half, the side walls top
// right, the roof bottom right (s across, t up).

struct look {
    const char *name;
    rgb wall, glass, roof;
    int bays, floors, side_bays;  // windows across the front, floors up, windows across a side
    bool door;
};

rgb autogen_texel(const look &k, float s, float t, bool night)
{
    unsigned seed = 0;
    for (const char *p = k.name; *p; ++p) seed = seed * 31u + unsigned(*p);
    if (s < 0.5f) {
        const float u = s / 0.5f, v = t;
        const float door_u = k.bays > 1 ? 1.0f / k.bays : 0.5f;  // between the first two bays
        if (k.door && std::fabs(u - door_u) < 0.045f && v < 0.7f / k.floors)
            return night ? rgb{0.5f, 0.4f, 0.25f} : rgb{0.3f, 0.2f, 0.12f};
        return k.bays ? window_wall(u, v, k.bays, k.floors, k.wall, k.glass, night, seed)
                      : (night ? shade(k.wall, 0.06f) : shade(k.wall, 0.9f + 0.1f * hash(int(u * 256), int(v * 256), seed)));
    }
    if (t >= 0.5f) {
        const float u = (s - 0.5f) / 0.5f, v = (t - 0.5f) / 0.5f;
        return k.side_bays ? window_wall(u, v, k.side_bays, k.floors, k.wall, k.glass, night, seed + 1)
                           : (night ? shade(k.wall, 0.06f) : shade(k.wall, 0.9f + 0.1f * hash(int(u * 256), int(v * 256), seed)));
    }
    // Roof: tiles in rows, or gravel.
    const float u = (s - 0.5f) / 0.5f, v = t / 0.5f;
    const float rows = 0.85f + 0.15f * (std::fmod(v * 16, 1.0f) > 0.15f ? 1.0f : 0.0f);
    const rgb c = shade(k.roof, rows * (0.9f + 0.1f * hash(int(u * 256), int(v * 256), seed + 2)));
    return night ? shade(c, 0.08f) : c;
}

struct obj_text {
    std::string s;
    void vertex(float x, float y, float z, float u, float v)
    {
        char b[120];
        std::snprintf(b, sizeof b, "%.3f %.3f %.3f %.4f %.4f\n", x, y, z, u, v);
        s += b;
    }
    // A quad of corners a..d, given counter-clockwise seen from outside, over the texture
    // rectangle; written clockwise, the simulator's front faces.
    void quad(const float (&p)[4][3], float s0, float s1, float t0, float t1)
    {
        s += "quad \n";  // the reader wants a blank after a keyword with vertices below it
        vertex(p[0][0], p[0][1], p[0][2], s0, t0);
        vertex(p[3][0], p[3][1], p[3][2], s0, t1);
        vertex(p[2][0], p[2][1], p[2][2], s1, t1);
        vertex(p[1][0], p[1][1], p[1][2], s1, t0);
    }
    void tri(const float (&p)[3][3], float s0, float s1, float t0, float t1)
    {
        s += "tri \n";
        vertex(p[0][0], p[0][1], p[0][2], s0, t0);
        vertex(p[2][0], p[2][1], p[2][2], 0.5f * (s0 + s1), t1);
        vertex(p[1][0], p[1][1], p[1][2], s1, t0);
    }
    // Walls and a flat top of the box x0..x1, y0..y1, z0..z1.
    void box(float x0, float x1, float y0, float y1, float z0, float z1, bool top = true)
    {
        quad({{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}, 0.0f, 0.5f, 0.0f, 1.0f);
        quad({{x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}}, 0.0f, 0.5f, 0.0f, 1.0f);
        quad({{x1, y0, z1}, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}}, 0.5f, 1.0f, 0.5f, 1.0f);
        quad({{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}}, 0.5f, 1.0f, 0.5f, 1.0f);
        if (top) quad({{x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0}}, 0.5f, 1.0f, 0.0f, 0.5f);
    }
    // A pitched roof over x0..x1, z0..z1 from height h, its ridge along x r higher.
    void gable(float x0, float x1, float z0, float z1, float h, float r)
    {
        const float zm = 0.5f * (z0 + z1);
        quad({{x0, h, z1}, {x1, h, z1}, {x1, h + r, zm}, {x0, h + r, zm}}, 0.5f, 1.0f, 0.0f, 0.5f);
        quad({{x1, h, z0}, {x0, h, z0}, {x0, h + r, zm}, {x1, h + r, zm}}, 0.5f, 1.0f, 0.0f, 0.5f);
        tri({{x1, h, z1}, {x1, h, z0}, {x1, h + r, zm}}, 0.5f, 1.0f, 0.5f, 0.6f);
        tri({{x0, h, z0}, {x0, h, z1}, {x0, h + r, zm}}, 0.5f, 1.0f, 0.5f, 0.6f);
    }
};

struct model {
    look k;
    float w, d, h, roof;  // walls w (x) by d (z), h high; a pitched roof this high (0 flat)
    int extra;            // 1 chimney with white smoke, 2 traffic light
};

const model AUTOGEN[] = {
    {{"house_a", {0.72f, 0.36f, 0.28f}, {0.2f, 0.24f, 0.3f}, {0.45f, 0.2f, 0.16f}, 3, 2, 2, true}, 9, 7, 5.5f, 3, 0},
    {{"house_b", {0.86f, 0.84f, 0.78f}, {0.18f, 0.22f, 0.28f}, {0.3f, 0.3f, 0.32f}, 3, 2, 2, true}, 10, 8, 5.5f, 3.2f, 0},
    {{"house_c", {0.85f, 0.76f, 0.52f}, {0.2f, 0.24f, 0.3f}, {0.52f, 0.26f, 0.18f}, 2, 2, 2, true}, 8, 7, 5, 2.8f, 0},
    {{"flats", {0.7f, 0.68f, 0.64f}, {0.16f, 0.2f, 0.26f}, {0.4f, 0.4f, 0.38f}, 12, 6, 4, true}, 36, 12, 18, 0, 0},
    {{"shop", {0.8f, 0.78f, 0.74f}, {0.3f, 0.42f, 0.5f}, {0.38f, 0.38f, 0.36f}, 4, 1, 3, true}, 14, 10, 4.5f, 0, 0},
    {{"warehouse", {0.58f, 0.62f, 0.66f}, {0.3f, 0.34f, 0.38f}, {0.5f, 0.5f, 0.5f}, 0, 2, 0, true}, 40, 24, 9, 0, 0},
    {{"factory", {0.55f, 0.4f, 0.34f}, {0.22f, 0.24f, 0.26f}, {0.42f, 0.42f, 0.4f}, 10, 3, 6, true}, 30, 20, 10, 0, 1},
    {{"traffic_light", {0.3f, 0.32f, 0.3f}, {0.1f, 0.1f, 0.1f}, {0.2f, 0.2f, 0.2f}, 0, 1, 0, false}, 0.25f, 0.25f, 4.5f, 0, 2},
    {{"farmhouse", {0.9f, 0.88f, 0.8f}, {0.2f, 0.22f, 0.26f}, {0.35f, 0.22f, 0.18f}, 4, 2, 2, true}, 12, 9, 6, 3.5f, 0},
    {{"barn", {0.6f, 0.18f, 0.14f}, {0.2f, 0.1f, 0.08f}, {0.3f, 0.3f, 0.3f}, 0, 1, 0, true}, 20, 12, 7, 5, 0},
};

std::string autogen_object(const model &m)
{
    obj_text o;
    o.s = std::string("I\n700 version\nOBJ\n\n") + m.k.name + " // its pictures\n";
    const float x0 = -0.5f * m.w, x1 = 0.5f * m.w, z0 = -0.5f * m.d, z1 = 0.5f * m.d;
    o.s += "ATTR_LOD 0 2000\n";
    o.box(x0, x1, 0, m.h, z0, z1, m.roof <= 0.0f);
    if (m.roof > 0.0f) o.gable(x0, x1, z0, z1, m.h, m.roof);
    if (m.extra == 1) {
        // A chimney at a corner, white smoke from its top.
        o.box(x1 - 3.5f, x1 - 1.0f, 0, 35, z0 + 1.0f, z0 + 3.5f);
        o.s += "smoke_white " + std::to_string(x1 - 2.25f) + " 36 " + std::to_string(z0 + 2.25f) + " 3\n";
    }
    if (m.extra == 2) {
        // The lamp housing on its pole, a light to each side; the code 97 makes them traffic lights.
        o.box(-0.25f, 0.25f, 3.2f, 4.6f, -0.25f, 0.25f);
        for (const char *p : {"0 4 0.3", "0 4 -0.3", "0.3 4 0", "-0.3 4 0"}) o.s += std::string("light \n") + p + " 97 97 97\n";
    }
    o.s += "ATTR_LOD 2000 8000\n";
    o.box(x0, x1, 0, m.h + 0.5f * m.roof, z0, z1);
    o.s += "end\n";
    return o.s;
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

    const fs::path objects = fs::path(argv[1]) / "Resources" / "AutoGen objects";
    const fs::path textures = fs::path(argv[1]) / "Resources" / "AutoGen textures";
    fs::create_directories(objects, ec);
    fs::create_directories(textures, ec);
    for (const model &m : AUTOGEN) {
        const std::string text = autogen_object(m);
        maker_write_file("make_buildings", objects / (std::string(m.k.name) + ".obj"), text.data(), text.size());
        const int size = m.w > 20.0f ? 512 : m.w > 1.0f ? 256 : 64;
        for (int night = 0; night < 2; ++night)
            maker_write_bmp24("make_buildings", textures / (std::string(m.k.name) + (night ? "LIT.bmp" : ".bmp")), size,
                              size, [&](int x, int y, float *c) {
                                  const rgb p = autogen_texel(m.k, (x + 0.5f) / size, (y + 0.5f) / size, night != 0);
                                  c[0] = p.r, c[1] = p.g, c[2] = p.b;
                              });
    }
    return 0;
}
