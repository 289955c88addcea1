// Renders the interface images every program loads at start: the interface atlas
// (fonts, widget pieces, palette swatches), the light sprites, the start picture, the
// stock panels and the attitude face. (The instrument atlas is make_instruments'.)
// Usage: make_images <installation folder> <DejaVu font folder>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "HL_FONT_TABLE.H"
#include "MAKER_FILES.H"

namespace fs = std::filesystem;
using namespace font_table;

namespace {

struct rgba {
    float r, g, b, a;
};

rgba col(int r, int g, int b, float a = 1.0f) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }
rgba mix(rgba p, rgba q, float t)
{
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

// An image whose row 0 is the bottom row, as the programs read them.
struct canvas {
    int w, h;
    std::vector<float> px;  // r, g, b, a per pixel, premultiplied is not used
    canvas(int w_, int h_, rgba fill) : w(w_), h(h_), px(size_t(w_) * h_ * 4)
    {
        for (int i = 0; i < w * h; i++) {
            px[i * 4 + 0] = fill.r;
            px[i * 4 + 1] = fill.g;
            px[i * 4 + 2] = fill.b;
            px[i * 4 + 3] = fill.a;
        }
    }
    float *at(int x, int y) { return &px[(size_t(y) * w + x) * 4]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    void set(int x, int y, rgba c)
    {
        if (!inside(x, y)) return;
        float *p = at(x, y);
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
    // Source-over compositing of a colour with the given coverage.
    void over(int x, int y, rgba c, float cover)
    {
        if (!inside(x, y) || cover <= 0) return;
        float *p = at(x, y);
        float sa = c.a * std::min(cover, 1.0f);
        float da = p[3];
        float oa = sa + da * (1 - sa);
        if (oa <= 0) return;
        for (int k = 0; k < 3; k++) {
            float s = (&c.r)[k];
            p[k] = (s * sa + p[k] * da * (1 - sa)) / oa;
        }
        p[3] = oa;
    }
    void fill(int x0, int y0, int x1, int y1, rgba c)
    {
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) set(x, y, c);
    }
};


void write_png(const fs::path &path, canvas &c)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "make_images: cannot write %s\n", path.c_str());
        std::exit(1);
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        std::fprintf(stderr, "make_images: libpng failed on %s\n", path.c_str());
        std::exit(1);
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, c.w, c.h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Stating the display gamma keeps the loader from re-correcting the colours.
    png_set_gAMA(png, info, 1.0 / 2.2);
    png_write_info(png, info);
    std::vector<uint8_t> row(size_t(c.w) * 4);
    for (int y = c.h - 1; y >= 0; y--) {  // the file is stored top row first
        for (int x = 0; x < c.w; x++) {
            const float *p = c.at(x, y);
            // Fully transparent texels carry no colour of their own.
            bool clear = maker_byte(p[3]) == 0;
            for (int k = 0; k < 3; k++) row[x * 4 + k] = clear ? 0 : maker_byte(p[k]);
            row[x * 4 + 3] = maker_byte(p[3]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// A 24-bit BMP. Alpha is dropped: callers paint magenta where the image is to be transparent.
void write_bmp(const fs::path &path, canvas &c)
{
    maker_write_bmp24("make_images", path, c.w, c.h, [&](int x, int y, float *rgb) {
        const float *p = c.at(x, y);
        for (int k = 0; k < 3; k++) rgb[k] = p[k];
    });
}

// ---------------------------------------------------------------- shapes

// Paints every pixel of the box whose sample points fall inside the shape,
// with 4 x 4 samples per pixel for smooth edges.
void paint(canvas &c, float x0, float y0, float x1, float y1, const std::function<bool(float, float)> &in,
           const std::function<rgba(float, float)> &colour)
{
    for (int y = int(std::floor(y0)); y < int(std::ceil(y1)); y++)
        for (int x = int(std::floor(x0)); x < int(std::ceil(x1)); x++) {
            int n = 0;
            for (int j = 0; j < 4; j++)
                for (int i = 0; i < 4; i++)
                    if (in(x + (i + 0.5f) / 4, y + (j + 0.5f) / 4)) n++;
            if (n) c.over(x, y, colour(x + 0.5f, y + 0.5f), n / 16.0f);
        }
}

std::function<bool(float, float)> round_box(float x0, float y0, float x1, float y1, float r)
{
    return [=](float x, float y) {
        if (x < x0 || x > x1 || y < y0 || y > y1) return false;
        float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
}

std::function<bool(float, float)> disc(float cx, float cy, float r)
{
    return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

std::function<bool(float, float)> ring(float cx, float cy, float r0, float r1)
{
    return [=](float x, float y) {
        float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d >= r0 * r0 && d <= r1 * r1;
    };
}

std::function<bool(float, float)> segment(float ax, float ay, float bx, float by, float half_w)
{
    return [=](float x, float y) {
        float dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
        float t = l2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / l2, 0.0f, 1.0f) : 0;
        float px = ax + t * dx - x, py = ay + t * dy - y;
        return px * px + py * py <= half_w * half_w;
    };
}

std::function<bool(float, float)> polygon(std::vector<std::pair<float, float>> pts)
{
    return [pts](float x, float y) {
        bool in = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            auto [xi, yi] = pts[i];
            auto [xj, yj] = pts[j];
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    };
}

std::function<rgba(float, float)> flat(rgba c)
{
    return [c](float, float) { return c; };
}

// A vertical gradient from bottom colour at y0 to top colour at y1.
std::function<rgba(float, float)> vgrad(float y0, float y1, rgba bottom, rgba top)
{
    return [=](float, float y) { return mix(bottom, top, std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

// A raised rounded box: dark outline, gradient body, light top edge.
void raised_box(canvas &c, float x0, float y0, float x1, float y1, float r, rgba bottom, rgba top, rgba outline)
{
    paint(c, x0, y0, x1, y1, round_box(x0, y0, x1, y1, r), flat(outline));
    paint(c, x0, y0, x1, y1, round_box(x0 + 1, y0 + 1, x1 - 1, y1 - 1, std::max(r - 1, 0.0f)),
          vgrad(y0, y1, bottom, top));
    paint(c, x0, y0, x1, y1,
          [=](float x, float y) { return y > y1 - 2 && y < y1 - 1 && x > x0 + r && x < x1 - r; },
          flat(mix(top, col(255, 255, 255), 0.35f)));
}

// A sunken rounded box: light lower edge, dark body.
void sunken_box(canvas &c, float x0, float y0, float x1, float y1, float r, rgba body, rgba outline, rgba lip)
{
    paint(c, x0, y0, x1, y1, round_box(x0, y0, x1, y1, r), flat(lip));
    paint(c, x0, y0, x1, y1, round_box(x0, y0 + 1, x1, y1, r), flat(outline));
    paint(c, x0, y0, x1, y1, round_box(x0 + 1, y0 + 1, x1 - 1, y1 - 1.5f, std::max(r - 1, 0.0f)), flat(body));
}

// ---------------------------------------------------------------- fonts

struct font_face {
    FT_Face face = nullptr;
};

FT_Library ft;

font_face open_face(const fs::path &dir, const char *file)
{
    font_face f;
    fs::path p = dir / file;
    if (FT_New_Face(ft, p.c_str(), 0, &f.face)) {
        std::fprintf(stderr, "make_images: cannot open font %s\n", p.c_str());
        std::exit(1);
    }
    return f;
}

// Renders one character into the canvas with its pen at (pen_x, baseline),
// squeezed horizontally when its advance exceeds max_advance, and clipped to
// the box [clip_x0, clip_x1) x [clip_y0, clip_y1). With mono set the glyph is
// drawn in two levels (for images without alpha), else with smooth edges.
void draw_char(canvas &c, font_face &f, int px_size, unsigned code, float pen_x, int baseline, float max_advance,
               int clip_x0, int clip_y0, int clip_x1, int clip_y1, rgba ink, bool mono, bool centre = false,
               float sy = 1.0f)
{
    FT_Set_Pixel_Sizes(f.face, 0, FT_UInt(px_size));
    FT_Set_Transform(f.face, nullptr, nullptr);
    FT_Int32 load = mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_LIGHT;
    if (FT_Load_Char(f.face, code, load)) return;
    float advance = f.face->glyph->advance.x / 64.0f;
    float sx = 1.0f;
    if (max_advance > 0 && advance > max_advance) sx = max_advance / advance;
    if (sx < 1.0f || sy < 1.0f) {
        FT_Matrix m = {FT_Fixed(sx * 65536), 0, 0, FT_Fixed(sy * 65536)};
        FT_Set_Transform(f.face, &m, nullptr);
    }
    if (FT_Load_Char(f.face, code, load | FT_LOAD_RENDER | (mono ? FT_LOAD_MONOCHROME : 0))) return;
    FT_GlyphSlot g = f.face->glyph;
    const FT_Bitmap &bm = g->bitmap;
    int left = int(std::lround(pen_x)) + g->bitmap_left;
    if (centre) left = int(std::lround(pen_x + (max_advance - bm.width) / 2.0f));
    // Keep the glyph inside its box when its ink overhangs.
    if (left + int(bm.width) > clip_x1) left = clip_x1 - int(bm.width);
    if (left < clip_x0) left = clip_x0;
    int top = baseline + g->bitmap_top;  // one above the glyph's top row
    for (unsigned r = 0; r < bm.rows; r++) {
        int y = top - 1 - int(r);
        if (y < clip_y0 || y >= clip_y1) continue;
        for (unsigned k = 0; k < bm.width; k++) {
            int x = left + int(k);
            if (x < clip_x0 || x >= clip_x1) continue;
            float cover;
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                cover = (bm.buffer[r * bm.pitch + (k >> 3)] >> (7 - (k & 7))) & 1 ? 1.0f : 0.0f;
            else
                cover = bm.buffer[r * bm.pitch + k] / 255.0f;
            if (mono) {
                if (cover >= 0.5f) c.set(x, y, rgba{ink.r, ink.g, ink.b, 1});
            } else {
                c.over(x, y, ink, cover);
            }
        }
    }
    FT_Set_Transform(f.face, nullptr, nullptr);
}

// The glyphs whose box in the table is wider than the font sets them: more than one blank
// column past both the font's advance and the glyph's ink shows as a gap after it in every
// text ("Re- save"). Wider glyphs are squeezed into their box, which leaves no gap.
std::vector<std::string> prop_width_faults(font_face &f, int px_size, const char *face_name)
{
    std::vector<std::string> faults;
    FT_Set_Pixel_Sizes(f.face, 0, FT_UInt(px_size));
    FT_Set_Transform(f.face, nullptr, nullptr);
    auto check = [&](unsigned cp, int width, const char *what) {
        if (FT_Load_Char(f.face, cp, FT_LOAD_TARGET_LIGHT | FT_LOAD_RENDER)) return;
        const FT_GlyphSlot g = f.face->glyph;
        const int advance = int(std::lround(g->advance.x / 64.0f));
        const int ink_right = std::max(0, g->bitmap_left) + int(g->bitmap.width);
        const int needed = std::max(advance, ink_right);
        if (width > needed + 1) {
            char b[160];
            std::snprintf(b, sizeof b, "%s: %s (U+%04X) is %d texels wide in the table, the font needs %d", face_name,
                          what, cp, width, needed);
            faults.push_back(b);
        }
    };
    for (const prop_entry &e : prop_entries) {
        if (e.code == ' ') continue;
        const char name[4] = {'\'', e.code >= 33 && e.code < 127 ? char(e.code) : '?', '\'', 0};
        check(roman_unicode(e.code), e.width, name);
    }
    for (const extra_entry &e : extra_entries) check(e.cp, e.width, "an extra letter");
    return faults;
}

// The proportional font block at (bx, by): five rows of glyphs 10 texels high.
void draw_prop_font(canvas &c, font_face &f, int px_size, int bx, int by)
{
    for (int code = 33; code < 256; code++) {
        prop_glyph g = prop.g[code];
        if (!g.width) continue;
        int x0 = bx + g.col, y0 = by + g.row;
        draw_char(c, f, px_size, roman_unicode(uint8_t(code)), float(x0), y0 + 2, float(g.width), x0, y0,
                  x0 + g.width, y0 + PROP_HEIGHT, col(255, 255, 255), false);
    }
}

// The extra letters at their own cells (absolute texels) of the face's shelves. Their cells
// must be blank: something else drawn there first stops the build.
bool draw_extra_letters(canvas &c, font_face &f, int px_size, const prop_glyph *cells, const char *face_name)
{
    for (int i = 0; i < EXTRA_COUNT; i++) {
        const prop_glyph g = cells[i];
        for (int y = g.row; y < g.row + PROP_HEIGHT; y++)
            for (int x = g.col; x < g.col + g.width; x++)
                if (c.at(x, y)[3] > 0) {
                    std::fprintf(stderr, "make_images: %s's letter U+%04X would cover a drawn texel at (%d, %d)\n",
                                 face_name, extra_entries[i].cp, x, y);
                    return false;
                }
        // A capital's accent reaches above the cell: such a letter is set lower in height so
        // that its accent shows whole.
        float sy = 1.0f;
        FT_Set_Pixel_Sizes(f.face, 0, FT_UInt(px_size));
        FT_Set_Transform(f.face, nullptr, nullptr);
        if (FT_Load_Char(f.face, extra_entries[i].cp, FT_LOAD_TARGET_LIGHT | FT_LOAD_RENDER) == 0 &&
            f.face->glyph->bitmap_top > PROP_HEIGHT - 2)
            sy = float(PROP_HEIGHT - 2) / float(f.face->glyph->bitmap_top);
        draw_char(c, f, px_size, extra_entries[i].cp, float(g.col), g.row + 2, float(g.width), g.col, g.row,
                  g.col + g.width, g.row + PROP_HEIGHT, col(255, 255, 255), false, false, sy);
    }
    return true;
}

// Characters of a cell map, in cell order.
std::vector<int> cell_chars(cell_map map)
{
    int n = map == MAP_GENERAL ? CELLS_GENERAL : map == MAP_PQ ? CELLS_PQ : map == MAP_S ? CELLS_S : CELLS_TU;
    std::vector<int> chars(size_t(n), ' ');
    for (int ch = 32; ch < 127; ch++) {
        font_spec probe{};
        probe.map = map;
        int idx = cell_index(probe, ch);
        if (idx > 0 || (map != MAP_GENERAL && ch == '0')) chars[size_t(idx)] = ch;
    }
    if (map == MAP_PQ) chars[13] = ' ';
    return chars;
}

void draw_cell_font(canvas &c, const font_spec &fs_, font_face &f, int px_size, int baseline_up, rgba ink, bool mono)
{
    std::vector<int> chars = cell_chars(fs_.map);
    for (size_t n = 0; n < chars.size(); n++) {
        if (chars[n] == ' ') continue;
        int x0 = int(std::floor(fs_.s0)) + int(n % size_t(fs_.per_row)) * fs_.w;
        int y0 = int(fs_.t0) + int(n / size_t(fs_.per_row)) * fs_.h;
        const int baseline = y0 + baseline_up;
        if (chars[n] == '.') {
            // Numbers draw the point's cell half a cell into the digit before it and one unit
            // below their digits: one texel in the cell's middle column and one row up lands on
            // the digits' baseline, in the first column of the digit after it.
            c.set(x0 + fs_.w / 2, baseline + 1, rgba{ink.r, ink.g, ink.b, 1});
            continue;
        }
        draw_char(c, f, px_size, unsigned(chars[n]), float(x0), baseline, float(fs_.w), x0, y0, x0 + fs_.w,
                  y0 + fs_.h, ink, mono, true);
        // On the baseline a digit keeps off its cell's first and last columns, so that a point
        // after it stands clear of it (a 1's foot and a 2's base reached the edge) and a point
        // before it lies on none of its ink.
        if (chars[n] >= '0' && chars[n] <= '9')
            for (int x : {x0, x0 + fs_.w - 1}) c.set(x, baseline, rgba{ink.r, ink.g, ink.b, 0});
    }
}

// ---------------------------------------------------------------- interface atlas

// The interface colours read back from column 319 (entries 36-40, 42-48).
const rgba theme_swatch[12] = {
    col(34, 40, 50),     // 36 screen behind windows
    col(112, 122, 138),  // 37 light rule
    col(120, 170, 255),  // 38 menu highlight
    col(16, 18, 22),     // 39 dark rule
    col(226, 231, 238),  // 40 menu and list text
    col(255, 255, 255),  // 42 window title
    col(255, 255, 255),  // 43 selected tab
    col(168, 176, 190),  // 44 unselected tab
    col(200, 207, 218),  // 45 labels
    col(255, 212, 120),  // 46 values
    col(150, 200, 255),  // 47 accents
    col(255, 238, 150),  // 48 highlighted text
};
const int swatch_rows[12] = {155, 147, 139, 131, 123, 115, 107, 99, 91, 83, 75, 67};

const rgba outline = col(12, 14, 18);
const rgba body = col(58, 64, 76);
const rgba body_hi = col(72, 79, 92);
const rgba steel_top = col(150, 158, 172), steel_bot = col(96, 104, 118);
const rgba blue_top = col(70, 120, 190), blue_bot = col(32, 68, 128);
const rgba field = col(22, 25, 30);
const rgba white = col(255, 255, 255);

// One-dimensional strip: a rounded box over the whole source length.
void strip(canvas &c, int s, int t, int len, int height, rgba bottom, rgba top, float radius)
{
    raised_box(c, float(s), float(t), float(s + len), float(t + height), radius, bottom, top, outline);
}

// A window or panel tile: soft shadow in the margins, a framed body inside.
void tile(canvas &c, int s, int t, int size, int side, int bottom, int top, rgba fill, rgba title_bottom,
          rgba title_top, int title_h, bool sunken)
{
    float x0 = float(s + side), x1 = float(s + size - side), y0 = float(t + bottom), y1 = float(t + size - top);
    float r = std::min(6.0f, float(size) * 0.08f);
    // Shadow falling down and to the right into the margins.
    for (int k = 4; k >= 1; k--) {
        float grow = float(k);
        paint(c, float(s), float(t), float(s + size), float(t + size),
              round_box(x0 - grow + 2, y0 - grow - 3, x1 + grow, y1 + grow - 4, r + grow), flat(col(0, 0, 0, 0.09f)));
    }
    if (sunken) {
        sunken_box(c, x0, y0, x1, y1, r, fill, outline, col(110, 118, 132));
    } else {
        paint(c, x0, y0, x1, y1, round_box(x0, y0, x1, y1, r), flat(outline));
        paint(c, x0, y0, x1, y1, round_box(x0 + 1, y0 + 1, x1 - 1, y1 - 1, r - 1), vgrad(y0, y1, fill, mix(fill, white, 0.06f)));
        // A light inner rim on the upper and left edges.
        paint(c, x0, y0, x1, y1,
              [=](float x, float y) { return (y > y1 - 2 && y < y1 - 1 && x > x0 + r && x < x1 - r) ||
                                             (x > x0 + 1 && x < x0 + 2 && y > y0 + r && y < y1 - r); },
              flat(mix(fill, white, 0.25f)));
    }
    if (title_h > 0) {
        float ty0 = y1 - float(title_h);
        paint(c, x0 + 1, ty0, x1 - 1, y1 - 1, round_box(x0 + 1, ty0, x1 - 1, y1 - 1, r - 1),
              vgrad(ty0, y1, title_bottom, title_top));
        paint(c, x0 + 1, ty0 - 1, x1 - 1, ty0, [](float, float) { return true; }, flat(outline));
    }
}

// A square piece centred at (cx, cy) of half size (hw, hh), drawn by fn.
void arrow(canvas &c, float cx, float cy, float half, int dir, rgba ink)
{
    // dir 0 up, 1 down, 2 right, 3 left
    std::vector<std::pair<float, float>> p;
    if (dir == 0) p = {{cx - half, cy - half * 0.55f}, {cx + half, cy - half * 0.55f}, {cx, cy + half * 0.6f}};
    if (dir == 1) p = {{cx - half, cy + half * 0.55f}, {cx + half, cy + half * 0.55f}, {cx, cy - half * 0.6f}};
    if (dir == 2) p = {{cx - half * 0.55f, cy - half}, {cx - half * 0.55f, cy + half}, {cx + half * 0.6f, cy}};
    if (dir == 3) p = {{cx + half * 0.55f, cy - half}, {cx + half * 0.55f, cy + half}, {cx - half * 0.6f, cy}};
    paint(c, cx - half - 1, cy - half - 1, cx + half + 1, cy + half + 1, polygon(p), flat(ink));
}

void check_mark(canvas &c, float cx, float cy, float s, float width, rgba ink)
{
    paint(c, cx - s - 2, cy - s - 2, cx + s + 2, cy + s + 2,
          [=](float x, float y) {
              return segment(cx - s * 0.8f, cy, cx - s * 0.2f, cy - s * 0.6f, width)(x, y) ||
                     segment(cx - s * 0.2f, cy - s * 0.6f, cx + s * 0.85f, cy + s * 0.75f, width)(x, y);
          },
          flat(ink));
}

void draw_file_icon(canvas &c, int kind, float cx, float cy)
{
    float x0 = cx - 6, y0 = cy - 6;
    switch (kind) {
    case 0:  // folder
        paint(c, x0, y0, x0 + 12, y0 + 12, round_box(x0 + 1, y0 + 2, x0 + 11, y0 + 9, 1), flat(col(240, 196, 90)));
        paint(c, x0, y0, x0 + 12, y0 + 12, round_box(x0 + 1, y0 + 8, x0 + 6, y0 + 10, 0.5f), flat(col(214, 166, 64)));
        break;
    case 1:  // aircraft
        paint(c, x0, y0, x0 + 12, y0 + 12,
              [=](float x, float y) {
                  return segment(cx, cy - 5, cx, cy + 5, 0.9f)(x, y) || segment(cx - 5, cy + 1, cx + 5, cy + 1, 0.9f)(x, y) ||
                         segment(cx - 2.5f, cy - 4, cx + 2.5f, cy - 4, 0.7f)(x, y);
              },
              flat(col(200, 225, 255)));
        break;
    case 2:  // airfoil
        paint(c, x0, y0, x0 + 12, y0 + 12,
              [=](float x, float y) {
                  float u = (x - (cx - 5.5f)) / 11.0f;
                  if (u < 0 || u > 1) return false;
                  float half = 2.6f * std::sqrt(u) * (1 - u) * 1.6f;
                  return y > cy - half * 0.6f && y < cy + half;
              },
              flat(col(160, 230, 170)));
        break;
    case 3:  // scenery tile
        paint(c, x0, y0, x0 + 12, y0 + 12, polygon({{x0 + 1, y0 + 2}, {x0 + 5, y0 + 8}, {x0 + 7, y0 + 5}, {x0 + 11, y0 + 10}, {x0 + 11, y0 + 2}}),
              flat(col(120, 200, 110)));
        paint(c, x0, y0, x0 + 12, y0 + 12, [=](float, float y) { return y < y0 + 3.5f && y > y0 + 1; }, flat(col(90, 150, 230)));
        break;
    case 4:  // weapon
        paint(c, x0, y0, x0 + 12, y0 + 12, round_box(x0 + 1, cy - 1.5f, x0 + 10, cy + 1.5f, 1.5f), flat(col(200, 200, 210)));
        paint(c, x0, y0, x0 + 12, y0 + 12, polygon({{x0 + 1, cy - 3.5f}, {x0 + 3, cy}, {x0 + 1, cy + 3.5f}}), flat(col(230, 90, 80)));
        break;
    case 5:  // situation
        paint(c, x0, y0, x0 + 12, y0 + 12, ring(cx, cy, 3.2f, 5), flat(col(255, 210, 110)));
        paint(c, x0, y0, x0 + 12, y0 + 12, disc(cx, cy, 1.6f), flat(col(255, 210, 110)));
        break;
    case 6:  // movie
        paint(c, x0, y0, x0 + 12, y0 + 12, round_box(x0 + 1, y0 + 2, x0 + 11, y0 + 10, 1), flat(col(200, 200, 210)));
        for (int k = 0; k < 3; k++)
            c.fill(int(x0) + 3 + 3 * k, int(y0) + 3, int(x0) + 4 + 3 * k, int(y0) + 9, col(40, 44, 52));
        break;
    case 7:  // flight plan
        paint(c, x0, y0, x0 + 12, y0 + 12,
              [=](float x, float y) {
                  return segment(x0 + 2, y0 + 2, x0 + 5, y0 + 9, 0.7f)(x, y) || segment(x0 + 5, y0 + 9, x0 + 10, y0 + 4, 0.7f)(x, y);
              },
              flat(col(150, 200, 255)));
        paint(c, x0, y0, x0 + 12, y0 + 12, disc(x0 + 10, y0 + 4, 1.5f), flat(col(255, 120, 120)));
        break;
    case 8:  // object
        paint(c, x0, y0, x0 + 12, y0 + 12, polygon({{x0 + 2, y0 + 2}, {x0 + 10, y0 + 2}, {x0 + 10, y0 + 7}, {cx, y0 + 11}, {x0 + 2, y0 + 7}}),
              flat(col(215, 190, 160)));
        break;
    }
}

canvas make_interface(fs::path font_dir)
{
    canvas c(512, 512, col(0, 0, 0, 0));
    font_face sans = open_face(font_dir, "DejaVuSans.ttf");
    font_face sans_bold = open_face(font_dir, "DejaVuSans-Bold.ttf");
    font_face mono = open_face(font_dir, "DejaVuSansMono.ttf");

    // Fonts: the proportional font twice (plain at 0, bold at 137) and the small cells.
    draw_prop_font(c, sans, 9, 0, 0);
    draw_prop_font(c, sans_bold, 9, 137, 0);
    draw_cell_font(c, *find_font('k'), mono, 10, 2, white, false);

    // Palette swatches read back at column 319.
    for (int i = 0; i < 12; i++) c.fill(315, swatch_rows[i] - 3, 324, swatch_rows[i] + 4, theme_swatch[i]);

    // One-dimensional strips.
    strip(c, 1, 487, 100, 26, col(70, 76, 88), col(108, 116, 130), 3);     // 0 bar
    strip(c, 102, 487, 100, 26, blue_bot, blue_top, 3);                     // 1 title bar
    strip(c, 304, 486, 52, 26, steel_bot, steel_top, 7);                    // 2 push button
    strip(c, 304, 459, 52, 26, col(170, 110, 20), col(250, 196, 90), 7);    // 3 lit push button
    strip(c, 112, 161, 28, 16, col(76, 84, 98), col(118, 126, 140), 4);     // 4 small bar
    strip(c, 83, 161, 28, 16, col(40, 74, 120), col(80, 122, 180), 4);      // 5 small bar, second look
    // 7 slider track: the slider draws its fill 5 units above the track's centre and
    // its value text from 10 units above, so the groove lies between (y + 1 .. y + 10).
    sunken_box(c, 240, 242 + 13, 305, 242 + 22, 4, field, outline, col(110, 118, 132));
    // 8 slider fill (tinted): a 6-row bar in the middle of its 16 rows, inside the groove.
    raised_box(c, 289, 219 + 5, 305, 219 + 11, 3, col(190, 190, 190), col(255, 255, 255), outline);
    sunken_box(c, 262, 133, 313, 159, 4, field, outline, col(110, 118, 132));          // 9 field
    sunken_box(c, 357, 487, 425, 513, 4, field, outline, col(110, 118, 132));          // 10 pop-up field
    arrow(c, 412, 500.5f, 3.5f, 0, col(200, 207, 218));
    arrow(c, 412, 494.5f, 3.5f, 1, col(200, 207, 218));
    // Vertical slider track (frame 0).
    sunken_box(c, 104, 248, 120, 288, 7, field, outline, col(110, 118, 132));

    // Two-dimensional tiles.
    tile(c, 1, 358, 100, 9, 14, 4, body, blue_bot, blue_top, 22, false);               // 11 window with title bar
    tile(c, 102, 358, 100, 9, 14, 4, body_hi, col(84, 92, 106), col(110, 118, 132), 22, false);  // 12
    tile(c, 203, 358, 100, 9, 14, 4, col(48, 53, 63), col(0, 0, 0), col(0, 0, 0), 0, true);     // 13 panel
    tile(c, 304, 358, 100, 9, 14, 4, col(66, 72, 86), col(0, 0, 0), col(0, 0, 0), 0, false);    // 14 panel
    tile(c, 405, 358, 100, 9, 14, 4, col(52, 58, 70), col(120, 88, 24), col(170, 130, 50), 22, false);  // 15
    sunken_box(c, 1, 289, 69, 357, 2, field, outline, col(110, 118, 132));             // 16 list box
    tile(c, 70, 315, 42, 8, 13, 2, col(44, 49, 58), col(0, 0, 0), col(0, 0, 0), 0, false);       // 17 inset panel

    // Tabs: selected and not.
    raised_box(c, 204, 486, 302, 511, 5, blue_bot, blue_top, outline);
    raised_box(c, 204, 459, 302, 484, 5, col(62, 68, 80), col(92, 100, 114), outline);

    // Close boxes.
    raised_box(c, 121, 179, 137, 195, 3, steel_bot, steel_top, outline);
    raised_box(c, 121, 198, 137, 214, 3, col(150, 60, 50), col(220, 100, 80), outline);
    for (float cy : {187.0f, 206.0f})
        paint(c, 120, cy - 9, 138, cy + 9,
              [=](float x, float y) { return segment(125, cy - 4, 133, cy + 4, 1)(x, y) || segment(125, cy + 4, 133, cy - 4, 1)(x, y); },
              flat(col(30, 32, 38)));
    // Check box and its mark.
    sunken_box(c, 141, 180, 155, 194, 2, field, outline, col(110, 118, 132));
    check_mark(c, 148, 206, 6, 1.2f, white);
    // Round check box and its dot.
    paint(c, 83, 123, 101, 141, disc(92, 132, 7), flat(col(110, 118, 132)));
    paint(c, 83, 123, 101, 141, disc(92, 132.5f, 6.5f), flat(outline));
    paint(c, 83, 123, 101, 141, disc(92, 132.5f, 5.5f), flat(field));
    paint(c, 83, 142, 101, 160, disc(92, 151.5f, 3.2f), flat(white));
    // Arrows of the boxed number fields.
    arrow(c, 90, 187, 4.5f, 1, col(200, 207, 218));
    arrow(c, 90, 206, 4.5f, 0, col(200, 207, 218));
    // Menu check marks: off and on.
    paint(c, 104, 182, 114, 192, ring(109, 187, 2.2f, 3.2f), flat(col(150, 158, 172)));
    check_mark(c, 109, 206, 4, 0.9f, white);
    // Sub-menu arrow.
    arrow(c, 167, 187, 4, 2, col(200, 207, 218));
    // Vertical slider: up arrow, thumb, down arrow.
    raised_box(c, 83, 268, 101, 286, 3, steel_bot, steel_top, outline);
    arrow(c, 92, 277, 4.5f, 0, col(30, 32, 38));
    raised_box(c, 84, 243, 100, 261, 4, col(170, 176, 188), col(214, 220, 230), outline);
    raised_box(c, 83, 218, 101, 236, 3, steel_bot, steel_top, outline);
    arrow(c, 92, 227, 4.5f, 1, col(30, 32, 38));
    // Map dial: a compass ring with a north mark.
    paint(c, 178, 161, 234, 217, disc(206, 189, 27), flat(outline));
    paint(c, 178, 161, 234, 217, disc(206, 189, 26), vgrad(163, 215, col(52, 58, 70), col(92, 100, 114)));
    paint(c, 178, 161, 234, 217, ring(206, 189, 17, 18), flat(col(150, 158, 172)));
    for (int k = 0; k < 12; k++) {
        float a = float(k) * 3.14159265f / 6;
        float r0 = k % 3 == 0 ? 19 : 21;
        paint(c, 178, 161, 234, 217, segment(206 + r0 * std::sin(a), 189 + r0 * std::cos(a), 206 + 25 * std::sin(a), 189 + 25 * std::cos(a), 0.6f),
              flat(col(200, 207, 218)));
    }
    arrow(c, 206, 211, 4, 0, col(255, 110, 90));
    // Map zoom buttons: out and in.
    raised_box(c, 211, 107, 239, 123, 4, steel_bot, steel_top, outline);
    raised_box(c, 242, 107, 270, 123, 4, steel_bot, steel_top, outline);
    c.fill(220, 114, 231, 116, col(30, 32, 38));
    c.fill(251, 114, 262, 116, col(30, 32, 38));
    c.fill(255, 110, 258, 120, col(30, 32, 38));
    // Slider knob: drawn centred on the track, its body stands over the groove above the centre.
    raised_box(c, 264, 277, 280, 289, 4, col(170, 176, 188), col(225, 230, 238), outline);
    c.fill(271, 280, 273, 286, col(110, 118, 132));
    // Folder button.
    raised_box(c, 209, 134, 233, 158, 4, steel_bot, steel_top, outline);
    draw_file_icon(c, 0, 221, 146);
    // File icons along row 63.
    for (int k = 0; k < 9; k++) draw_file_icon(c, k, 40.0f + 14 * k, 63);
    return c;
}


// ---------------------------------------------------------------- map symbols

// The map's symbols in white (the map tints them): an 18-texel grid of 14 x 16 cells from
// (378, 220), the compass rose at 306-377 x 219-290, two tall symbols and two 8 x 8
// elements for start locations and towers. Returns 0 when something already lies there.
bool draw_map_symbols(canvas &c)
{
    struct box {
        int x0, y0, x1, y1;
    };
    std::vector<box> boxes = {{306, 219, 378, 291}, {485, 238, 500, 289}, {467, 238, 482, 289}};
    for (int col = 0; col < 5; col++)
        for (int row = 0; row < 4; row++)
            boxes.push_back({378 + 18 * col, 220 + 18 * row, 392 + 18 * col, 236 + 18 * row});
    for (const box &b : boxes)
        for (int y = b.y0; y < b.y1; y++)
            for (int x = b.x0; x < b.x1; x++)
                if (c.at(x, y)[3] > 0.0f) {
                    std::fprintf(stderr, "make_images: the map symbols would cover texel (%d, %d)\n", x, y);
                    return false;
                }
    const rgba ink = white;
    auto cell = [&](int col, int row, const std::function<bool(float, float)> &shape) {
        const float x0 = 378.0f + 18 * col, y0 = 220.0f + 18 * row;
        // The shape is given in the cell's own frame: 0..14 across, 0..16 up.
        paint(c, x0, y0, x0 + 14, y0 + 16, [=](float x, float y) { return shape(x - x0, y - y0); }, flat(ink));
    };
    auto either = [](std::function<bool(float, float)> a, std::function<bool(float, float)> b) {
        return [=](float x, float y) { return a(x, y) || b(x, y); };
    };
    // Objects: 3 radio tower (a lattice mast), 5 cooling tower, 6 stacks, 8 custom object,
    // 2 building.
    cell(1, 0, either(either(segment(7, 15, 2, 1, 0.8f), segment(7, 15, 12, 1, 0.8f)),
                      either(segment(4, 6, 10, 6, 0.7f), segment(3, 3, 11, 3, 0.7f))));
    cell(2, 1, polygon({{2, 1}, {12, 1}, {9.5f, 8}, {11, 15}, {3, 15}, {4.5f, 8}}));
    cell(3, 0, either(round_box(2, 1, 5.5f, 15, 1), round_box(8.5f, 1, 12, 12, 1)));
    cell(3, 1, either(either(segment(2, 3, 10, 3, 0.8f), segment(2, 3, 2, 11, 0.8f)),
                      either(either(segment(2, 11, 10, 11, 0.8f), segment(10, 3, 10, 11, 0.8f)),
                             either(either(segment(2, 11, 5, 14, 0.8f), segment(10, 11, 13, 14, 0.8f)),
                                    either(segment(5, 14, 13, 14, 0.8f), segment(13, 14, 13, 6, 0.8f))))));
    cell(3, 2, either(round_box(2, 1, 12, 14, 1), [](float, float) { return false; }));
    // Navaids: NDB (dotted ring), small VOR (hexagon), glide slope, marker (an ellipse across
    // the course), DME (a square with a dot).
    cell(0, 2, [](float x, float y) {
        const float dx = x - 7, dy = y - 8, d = std::sqrt(dx * dx + dy * dy);
        if (d <= 2.0f) return true;
        const int sector = int((std::atan2(dy, dx) + 3.15f) / 0.39f);
        return d >= 5.0f && d <= 6.5f && sector % 2 == 0;
    });
    cell(0, 3, either(polygon({{7, 15}, {13, 11.5f}, {13, 4.5f}, {7, 1}, {1, 4.5f}, {1, 11.5f}}),
                      [](float, float) { return false; }));
    cell(1, 1, either(segment(7, 1, 7, 15, 0.8f), polygon({{7, 15}, {12, 9}, {2, 9}})));
    cell(1, 2, [](float x, float y) {
        const float dx = (x - 7) / 6.5f, dy = (y - 8) / 3.0f;
        return dx * dx + dy * dy <= 1.0f;
    });
    cell(4, 3, either(ring(7, 8, 0, 0), [](float x, float y) {
        const bool frame = x >= 1 && x <= 13 && y >= 2 && y <= 14 && !(x > 2.5f && x < 11.5f && y > 3.5f && y < 12.5f);
        return frame || ((x - 7) * (x - 7) + (y - 8) * (y - 8) <= 4.0f);
    }));
    // Others: 97 (a dot), 98 (an airport far away: a ring crossed by a runway), 99 (an
    // aircraft), 102 (a triangle), 103 (a cross), 104 (a diamond).
    cell(0, 0, disc(7, 8, 4));
    cell(0, 1, either(ring(7, 8, 4.5f, 6), segment(3, 4, 11, 12, 1.2f)));
    // (Its right part holds the start-location element.)
    cell(2, 2, either(segment(4.5f, 2, 4.5f, 14, 1.0f), either(segment(0.5f, 9, 8.5f, 9, 0.9f), segment(2, 3, 7, 3, 0.7f))));
    cell(4, 2, polygon({{7, 14}, {13, 2}, {1, 2}}));
    cell(4, 1, either(segment(2, 8, 12, 8, 1.2f), segment(7, 2, 7, 14, 1.2f)));
    cell(4, 0, polygon({{7, 15}, {13, 8}, {7, 1}, {1, 8}}));
    // The compass rose: a ring with ticks every 10 degrees, long ones every 30, and north.
    paint(c, 306, 219, 378, 291, [](float x, float y) {
        const float cx = 342, cy = 255, dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy);
        if (d >= 33.0f && d <= 34.5f) return true;
        const float a = std::atan2(dx, dy) * 180.0f / 3.14159265f;
        const float nearest = std::round(a / 10.0f) * 10.0f;
        const float off = std::fabs(a - nearest) * 3.14159265f / 180.0f * d;
        const bool long_tick = int(std::lround(nearest)) % 30 == 0;
        if (off <= 0.6f && d <= 34.0f && d >= (long_tick ? 26.0f : 30.0f)) return true;
        return false;
    }, flat(ink));
    paint(c, 306, 219, 378, 291, polygon({{342, 289}, {346, 280}, {338, 280}}), flat(ink));
    // Tall symbols 100 and 101: a mast with a top light, and a tower with a cab.
    paint(c, 485, 238, 500, 289, either(segment(492.5f, 239, 492.5f, 282, 1.2f), disc(492.5f, 285, 3)), flat(ink));
    paint(c, 467, 238, 482, 289, either(round_box(471, 239, 478, 276, 1), round_box(468, 276, 481, 288, 2)), flat(ink));
    // Start location: an arrow up; tower: a ring with a dot.
    paint(c, 423, 264, 431, 272, polygon({{427, 271.5f}, {430.5f, 264.5f}, {427, 266.5f}, {423.5f, 264.5f}}), flat(ink));
    paint(c, 405, 282, 413, 290, either(ring(409, 286, 2.6f, 3.8f), disc(409, 286, 1.3f)), flat(ink));
    return true;
}

// ---------------------------------------------------------------- other pictures

const rgba magenta = col(255, 0, 255);

// Light sprites (grey level is the alpha): ordinary light, sun, ground splash,
// bright light, and the glare over the right half.
canvas make_lights()
{
    canvas c(256, 256, col(0, 0, 0));
    auto glow = [&](int x0, int y0, int w, int h, float core, float fall) {
        // Each sprite's area is stretched onto its quad, so the glow fills the area's own
        // ellipse: on the square quads it is drawn on, it shows round.
        float cx = x0 + w / 2.0f, cy = y0 + h / 2.0f;
        for (int y = y0; y < y0 + h; y++)
            for (int x = x0; x < x0 + w; x++) {
                float d = std::hypot((x + 0.5f - cx) / (w / 2.0f), (y + 0.5f - cy) / (h / 2.0f));
                float v = d < core ? 1.0f : std::max(0.0f, std::pow(std::max(0.0f, 1 - d) / (1 - core), fall));
                c.set(x, y, rgba{v, v, v, 1});
            }
    };
    glow(0, 0, 64, 128, 0.15f, 2.0f);     // s 0..0.25, t 0..0.5
    glow(0, 128, 64, 128, 0.45f, 1.2f);   // sun
    glow(64, 0, 64, 128, 0.0f, 1.5f);     // splash on the ground
    glow(64, 128, 64, 128, 0.25f, 1.6f);  // bright light
    glow(128, 0, 128, 256, 0.02f, 3.0f);  // glare
    return c;
}

canvas make_intro(fs::path font_dir)
{
    canvas c(1024, 768, col(0, 0, 0));
    for (int y = 0; y < 768; y++) {
        float t = y / 767.0f;
        rgba sky = mix(col(236, 170, 110), col(24, 44, 92), std::pow(t, 0.6f));
        for (int x = 0; x < 1024; x++) c.set(x, y, sky);
    }
    // Low hills on the horizon.
    for (int x = 0; x < 1024; x++) {
        float hgt = 150 + 28 * std::sin(x * 0.006f) + 14 * std::sin(x * 0.021f + 1.3f);
        for (int y = 0; y < int(hgt); y++) c.set(x, y, mix(col(20, 26, 36), col(44, 52, 66), y / hgt));
    }
    // An aircraft seen from below, climbing away to the right.
    float cx = 730, cy = 400;  // clear of the name
    auto rot = [&](float x, float y) {
        float a = 0.18f;
        return std::pair<float, float>{cx + x * std::cos(a) - y * std::sin(a), cy + x * std::sin(a) + y * std::cos(a)};
    };
    std::vector<std::pair<float, float>> fus = {rot(-150, -9), rot(120, -11), rot(165, 0), rot(120, 11), rot(-150, 9), rot(-160, 0)};
    std::vector<std::pair<float, float>> wing = {rot(10, -170), rot(50, -170), rot(60, 170), rot(20, 170)};
    std::vector<std::pair<float, float>> tail = {rot(-150, -55), rot(-125, -55), rot(-110, 55), rot(-140, 55)};
    rgba shape = col(16, 20, 30);
    paint(c, 400, 200, 900, 700, polygon(wing), flat(shape));
    paint(c, 400, 200, 900, 700, polygon(tail), flat(shape));
    paint(c, 400, 200, 900, 700, polygon(fus), flat(shape));
    // The name.
    font_face bold = open_face(font_dir, "DejaVuSans-Bold.ttf");
    font_face sans = open_face(font_dir, "DejaVuSans.ttf");
    const char *name = "KESTOVAR";
    float pen = 96;
    for (const char *p = name; *p; p++) {
        draw_char(c, bold, 84, unsigned(*p), pen, 560, 0, 0, 0, 1024, 768, col(255, 246, 230), false);
        FT_Load_Char(bold.face, unsigned(*p), FT_LOAD_DEFAULT);
        pen += bold.face->glyph->advance.x / 64.0f + 6;
    }
    pen = 100;
    for (const char *p = "flight simulation"; *p; p++) {
        draw_char(c, sans, 30, unsigned(*p), pen, 510, 0, 0, 0, 1024, 768, col(255, 226, 190), false);
        FT_Load_Char(sans.face, unsigned(*p), FT_LOAD_DEFAULT);
        pen += sans.face->glyph->advance.x / 64.0f + 2;
    }
    return c;
}

// A stock panel: magenta where the world shows through, a panel below.
canvas make_stock_panel(int kind)
{
    struct look {
        rgba top, bottom;
        int height;
        bool glareshield;
    };
    const look looks[8] = {
        {col(64, 66, 70), col(40, 42, 46), 330, true},   // General
        {col(70, 78, 90), col(44, 50, 60), 400, true},   // Airliner
        {col(58, 62, 56), col(34, 38, 34), 360, true},   // Fighter
        {col(236, 236, 230), col(200, 200, 194), 200, false},  // Glider
        {col(50, 52, 56), col(28, 30, 34), 300, false},  // Helo
        {col(72, 70, 66), col(48, 46, 42), 240, false},  // Autogyro
        {col(60, 62, 68), col(36, 38, 44), 360, true},   // General IFR
        {col(72, 70, 66), col(48, 46, 42), 280, false},  // Autogyro twin
    };
    const look &l = looks[kind];
    canvas c(1024, 768, magenta);
    for (int y = 0; y < l.height; y++)
        for (int x = 0; x < 1024; x++) {
            rgba v = mix(l.bottom, l.top, y / float(l.height));
            // A faint brushed grain keeps a large panel from looking flat.
            float grain = ((x * 7 + y * 13) % 17) / 17.0f * 0.02f - 0.01f;
            c.set(x, y, rgba{v.r + grain, v.g + grain, v.b + grain, 1});
        }
    if (l.glareshield)
        for (int y = l.height; y < l.height + 22; y++)
            for (int x = 0; x < 1024; x++) {
                float edge = std::abs(x - 512.0f) / 512.0f;
                if (y - l.height < 22 - int(edge * edge * 18)) c.set(x, y, col(18, 19, 22));
            }
    return c;
}

// The fixed face over the attitude card (grey is the alpha): an opaque ring around a clear
// window as wide as the bank ring's marks, with a small aircraft symbol. The rows the card's
// face leaves out (below 10) are the compass's window frame and keep their square corners;
// above them the face is round, so the panel shows between it and the bezel drawn over it.
canvas make_blend()
{
    canvas c(128, 128, col(255, 255, 255));
    for (int y = 0; y < 128; y++)
        for (int x = 0; x < 128; x++) {
            const float d = std::hypot(x + 0.5f - 64, y + 0.5f - 64);
            if (d < 54 || (y >= 10 && (d < 60 || d > 63.5f))) c.set(x, y, col(0, 0, 0));
        }
    c.fill(30, 63, 54, 66, col(255, 255, 255));
    c.fill(74, 63, 98, 66, col(255, 255, 255));
    c.fill(62, 62, 66, 67, col(255, 255, 255));
    return c;
}

// The picture outside programs cut their panel needles from (TEX_PANEL_CUSTOM, 512 x 512, magenta
// shows through). Each needle stands in its rectangle pointing up with its pivot at the
// rectangle's centre, so that it turns about that point; the README lists the rectangles.
canvas make_custom_needles()
{
    canvas c(512, 512, magenta);
    // Pixels whose centre lies inside: hard edges, so no pink fringe survives the colour key.
    auto solid = [&](int x0, int y0, int x1, int y1, const std::function<bool(float, float)> &in, rgba colour) {
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                if (in(x + 0.5f, y + 0.5f)) c.set(x, y, colour);
    };
    // A pointer in the box x0..x1 by 0..h: from a tail below the centre to a tip at the top,
    // half as wide at the tip as at the hub.
    auto pointer = [&](int x0, int x1, int h, float hub_half, float tail, rgba colour) {
        const float cx = 0.5f * (x0 + x1), cy = 0.5f * h;
        solid(x0, 0, x1, h,
              [=](float x, float y) {
                  if (y < cy - tail || y > h - 4.0f) return false;
                  const float along = y < cy ? 1.0f : 1.0f - 0.7f * (y - cy) / (h - 4.0f - cy);
                  return std::fabs(x - cx) <= hub_half * along;
              },
              colour);
        solid(x0, 0, x1, h, disc(cx, cy, hub_half * 1.6f), col(40, 40, 40));
    };
    pointer(0, 32, 256, 4.0f, 30.0f, col(250, 250, 250));    // 1: long white needle
    pointer(32, 64, 256, 7.0f, 40.0f, col(250, 215, 40));    // 2: broad yellow needle
    pointer(64, 96, 256, 3.0f, 20.0f, col(230, 40, 30));     // 3: thin red needle
    pointer(96, 128, 128, 4.0f, 16.0f, col(250, 250, 250));  // 4: short white needle
    // 5: a knob with a white index mark at the top.
    solid(128, 0, 256, 128, disc(192.0f, 64.0f, 60.0f), col(70, 72, 78));
    solid(128, 0, 256, 128, ring(192.0f, 64.0f, 52.0f, 60.0f), col(30, 30, 34));
    solid(128, 0, 256, 128, [](float x, float y) { return std::fabs(x - 192.0f) <= 3.0f && y >= 84.0f && y <= 120.0f; },
          col(250, 250, 250));
    return c;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_images <installation folder> <font folder>\n"
                             "       make_images --check-widths <font folder>\n");
        return 2;
    }
    if (FT_Init_FreeType(&ft)) {
        std::fprintf(stderr, "make_images: FreeType did not start\n");
        return 1;
    }
    // The glyph table must fit the fonts it is drawn from: checked before anything is drawn.
    {
        const fs::path font_dir = argv[2];
        std::vector<std::string> faults;
        for (const char *name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
            font_face f = open_face(font_dir, name);
            for (const std::string &e : prop_width_faults(f, 9, name)) faults.push_back(e);
        }
        for (const std::string &e : faults) std::fprintf(stderr, "make_images: %s\n", e.c_str());
        if (!faults.empty()) return 1;
        if (std::string(argv[1]) == "--check-widths") return 0;
    }
    fs::path out = fs::path(argv[1]) / "Resources" / "bitmaps";
    fs::path fonts = argv[2];
    fs::create_directories(out / "world" / "overlays");
    fs::create_directories(out / "panels");
    canvas iface = make_interface(fonts);
    if (!draw_map_symbols(iface)) return 1;
    // Last, so that their cells are checked blank against everything else in the image.
    font_face sans = open_face(fonts, "DejaVuSans.ttf"), sans_bold = open_face(fonts, "DejaVuSans-Bold.ttf");
    if (!draw_extra_letters(iface, sans, 9, extra.plain, "DejaVuSans") ||
        !draw_extra_letters(iface, sans_bold, 9, extra.bold, "DejaVuSans-Bold"))
        return 1;
    write_png(out / "interface.png", iface);

    canvas blend = make_blend();
    write_bmp(out / "panel_blend_linear.bmp", blend);
    canvas custom = make_custom_needles();
    write_bmp(out / "panel_custom.bmp", custom);

    const char *panels[8] = {"Panel_General", "Panel_Airliner", "Panel_Fighter", "Panel_Glider",
                             "Panel_Helo", "Panel_Autogyro", "Panel_General_IFR", "Panel_Autogyro_Twin"};
    for (int k = 0; k < 8; k++) {
        canvas p = make_stock_panel(k);
        write_bmp(out / "panels" / (std::string(panels[k]) + ".bmp"), p);
    }
    canvas lights = make_lights();
    write_bmp(out / "world" / "overlays" / "lights.bmp", lights);
    canvas intro = make_intro(fonts);
    write_bmp(out / "intro.bmp", intro);
    FT_Done_FreeType(ft);
    return 0;
}
