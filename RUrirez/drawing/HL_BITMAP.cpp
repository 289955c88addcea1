// Sections:
//   scale
//   BMP
//   PNG
//   alpha edges, uploads and mipmaps
//   the loader (OGL_texbmp)
//   BMP writer and screenshots
#include "HL_BITMAP.H"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HL_ACF_TEX.H"
#include "HL_GRAPH.H"
#include "IO_ENV.H"
#include "HL_TYPES.H"
#include "HL_REPORT.H"
#include "IO_UTILS.H"
#include "PLAT.H"
#include "IO_OBJ.H"
#include "HL_SCRATCH.H"
#include "IO_PRF.H"

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif
#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#endif

tex_sizes_struct tex_sizes = {nullptr, nullptr, nullptr, nullptr};
int screenshot_counter = -1;
void (*texture_progress_hook)(const char *msg) = nullptr;

namespace {

float own_dx_use[503], own_dy_use[503], own_dx_tot[503], own_dy_tot[503];

const char *const zero_dim_line =
    "ZERO-dim textures are invalid for OpenGL, and textures greater than 1024 are invalid for Vantrel!";

// Set while a picture the user chose is loading (OGL_texbmp_chosen): its faults are a
// notice, the first one only, and the load then counts as failed.
bool chosen_load = false;
bool chosen_fault = false;

// Pictures loaded at their first bind: each slot's loader until then, and the slots bound
// while a display list was compiled (loaded once the list is closed).
void (*deferred[TEX_SLOT_COUNT])(int slot) = {};
unsigned texture_loads[TEX_SLOT_COUNT] = {};  // each slot's first-level uploads (OGL_texture_loads)
signed char deferred_res[TEX_SLOT_COUNT];  // the texture resolution when it was deferred
std::vector<int> after_list;
// Set while a deferred picture loads in the middle of a frame: its upload leaves the frame's
// drawing state alone and restores the binding it found.
bool quiet_upload = false;

void fatal(const char *l1, const char *l2, const char *l3, const char *l4)
{
    if (chosen_load) {
        if (!chosen_fault) report_alert(0, l1, l2, l3, l4, ALERT_NOTICE);
        chosen_fault = true;
        return;
    }
    report_alert(0, l1, l2, l3, l4, ALERT_FATAL);
}

// ':' separators become the platform's at the point of opening.
std::string open_path(const char *path)
{
    char p[500] = {};
    std::snprintf(p, sizeof p, "%s", path ? path : "");
    set_dir_chars(p);
    return p;
}

// Maps the file and passes the header check of a file without a typed header.
bool map_image(XMappedFile &mf, const std::string &path)
{
    if (!mf.retry(open_path(path.c_str()).c_str())) return false;
    int pos = 0, len = mf.size();
    return MAP_check_file(16, &mf, mf.begin(), &pos, &len, "NOT KESTOVAR") != 0;
}

std::string with_ext(const char *path, const char *ext)
{
    std::string p = path ? path : "";
    if (p.size() > 4) p.resize(p.size() - 4);
    return p + ext;
}

unsigned rd16(const unsigned char *p) { return unsigned(p[0]) | unsigned(p[1]) << 8; }
unsigned rd32(const unsigned char *p)
{
    return unsigned(p[0]) | unsigned(p[1]) << 8 | unsigned(p[2]) << 16 | unsigned(p[3]) << 24;
}

int max_texture_size()
{
    GLint n = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &n);
    return n > 0 ? n : 1024;
}

bool in_list(int id, std::initializer_list<std::pair<int, int>> ranges)
{
    for (auto [lo, hi] : ranges)
        if (id >= lo && id <= hi) return true;
    return false;
}

// Slots above the interface whose textures the low-resolution settings halve
// along with the terrain: instrument images past the object range, the border
// masks, the weapons and the custom terrain.
bool halved_with_terrain(int id)
{
    return (in_slot_range(id, TEX_INSTRUMENTS) && id >= 1000) || in_slot_range(id, TEX_BORDER_MASKS) ||
           in_slot_range(id, TEX_WEAPONS) || is_custom_terrain_slot(id);
}

// Slots whose images must have the terrain texture proportions.
bool terrain_sized(int id)
{
    return in_slot_range(id, TEX_LAND_USE) || in_slot_range(id, TEX_BORDER_MASKS) ||
           in_slot_range(id, TEX_WEAPONS) || is_custom_terrain_slot(id);
}

bool is_power_of_two(int n) { return n > 0 && (n & (n - 1)) == 0; }

int next_power_of_two(float v)
{
    int p = 1;
    while (p < 1024 && float(p) < v) p *= 2;
    return p;
}

// The brightness table of BMP loads, built on first use.
const unsigned char *brightness()
{
    static unsigned char table[256];
    static bool built = false;
    if (!built) {
        for (int v = 0; v < 256; v++)
            table[v] = (unsigned char)(std::pow(float(v) / 255.0f, 0.8181818f) * 255.0f + 0.5f);
        built = true;
    }
    return table;
}

// Index of scratch pixel (x, y) at the given stride, or -1 when it lies outside
// the scratch image (the write is then dropped).
long scratch_pixel(long x, long y, long stride, int channels)
{
    if (x < 0 || y < 0 || stride <= 0 || x >= stride) return -1;
    long idx = y * stride + x;
    if ((idx + 1) * channels > SCRATCH_BYTES) return -1;
    return idx;
}

void soften_edges(int width, int height, int stride, int x0, int y0)
{
    for (int r = 0; r < height; r++)
        for (int c = 0; c < width; c++) {
            long me = scratch_pixel(x0 + c, y0 + r, stride, 4);
            if (me < 0 || scratch_array[me * 4 + 3] == 0) continue;
            int all = 0, lit = 0;
            for (int j = r - 4; j <= r + 4; j++)
                for (int i = c - 4; i <= c + 4; i++) {
                    if (i < 0 || j < 0 || i >= width || j >= height) continue;
                    long q = scratch_pixel(x0 + i, y0 + j, stride, 4);
                    if (q < 0) continue;
                    all++;
                    if (scratch_array[q * 4 + 3]) lit++;
                }
            if (all) scratch_array[me * 4 + 3] = (unsigned char)(scratch_array[me * 4 + 3] * lit / all);
        }
}

// The unpaved runways, helipads and skids, and the roads' plain pictures (not their bridges).
bool soft_edged(int id)
{
    return (id >= TEX_RWY_GRASS && id <= TEX_RWY_WATER) || id == TEX_ROADS || id == TEX_ROADS + 2 || id == TEX_ROADS + 4;
}

void damaged(const char *path)
{
    fatal("Bitmap file is damaged or cut short!", "", "", IO_shown_path(path).c_str());
}

}  // namespace

float *tex_dx_use() { return tex_sizes.dx_use ? tex_sizes.dx_use : own_dx_use; }
float *tex_dy_use() { return tex_sizes.dy_use ? tex_sizes.dy_use : own_dy_use; }
float *tex_dx_tot() { return tex_sizes.dx_tot ? tex_sizes.dx_tot : own_dx_tot; }
float *tex_dy_tot() { return tex_sizes.dy_tot ? tex_sizes.dy_tot : own_dy_tot; }

// ---------------------------------------------------------------------------
// Scale.

float get_scale(const char *path, int id, int mode, int width, int height, int *stride)
{
    bool sim = app_id == APP_VANTREL;
    if (mode != LOAD_TEXTURE) {
        *stride = 1024;
        if (sim && mode == LOAD_SCRATCH && id >= TEX_INSTRUMENTS.lo && id <= TEX_INSTRUMENTS.lo + 199 && draw_links.ins_size) {
            float s = draw_links.ins_size[id - TEX_INSTRUMENTS.lo];
            return s > 0.0f ? s : 1.0f;
        }
        return 1.0f;
    }
    *stride = width;
    float scale = 1.0f;
    bool reduce = true;
    switch (wnd.tex_res) {
    case 4: scale = 1.0f; break;
    case 3: scale = 0.5f; break;
    case 2: scale = 0.25f; break;
    case 1: scale = 0.125f; break;
    case 0: scale = 0.0625f; break;
    default: reduce = false; break;
    }
    if (reduce && (in_list(id, {{TEX_LAND_USE.lo, TEX_RUNWAYS.hi}, {TEX_PLANET.lo, TEX_PLANET.hi}}) || halved_with_terrain(id)))
        scale *= 0.5f;
    if ((id == TEX_CIRRUS || id == TEX_CUMULUS) && scale < 1.0f) scale *= 2.0f;
    if (id == TEX_FENCE || in_list(id, {{TEX_MOON_PHASES, TEX_WORLD_MOON.hi}, {TEX_INTERFACE.lo, TEX_PANEL_CUSTOM.lo}}) ||
        id == TEX_MAP_OVERLAY.lo ||
        (in_slot_range(id, TEX_INSTRUMENTS) && id >= 1000))
        scale = 1.0f;
    if (in_list(id, {{paint_slot(1), TEX_AIRCRAFT_PAINT.hi}})) scale *= 0.5f;  // the other planes' paints
    if (width > 0 && scale < 1.0f / float(width)) scale = 1.0f / float(width);
    if (height > 0 && scale < 1.0f / float(height)) scale = 1.0f / float(height);
    int maxsize = max_texture_size();
    while (scale > 1e-6f && (float(width) * scale > float(maxsize) || float(height) * scale > float(maxsize))) scale *= 0.5f;
    if (width > 1024 || height > 1024) fatal("Too big a bitmap to read!", "", "", IO_shown_path(path).c_str());
    if (terrain_sized(id)) {
        if (width > 1024 || height > 512)
            fatal("Wrong size terrain texture!", "Texture must be at most 512 texels high, and 256, 512, or 1024 texels wide!",
                  "", path);
        bool ok = false;
        for (int m = 1; m <= 64; m *= 2)
            if (width == height * m) ok = true;
        if (!ok)
            fatal("Wrong size terrain texture!",
                  "Texture must be power of 2 high, and some integer multiple (including 1) of that wide. 1024 is the "
                  "maximum dimension in either direction.",
                  "", path);
    }
    if (!sim && in_slot_range(id, TEX_INSTRUMENTS)) {
        int k = id - TEX_INSTRUMENTS.lo;
        tex_dx_use()[k] = float(width);
        tex_dy_use()[k] = float(height);
        tex_dx_tot()[k] = float(next_power_of_two(float(width)));
        tex_dy_tot()[k] = float(next_power_of_two(float(height)));
        *stride = int(tex_dx_tot()[k]);
    }
    return scale;
}

// ---------------------------------------------------------------------------
// BMP.

int decode_bmp_into_scratch(const unsigned char *data, std::size_t size, const char *path, int id, int mode,
                            int channels, int filter, int *width, int *height, int x0, int y0, int *stride)
{
    if (!data || size < 54) {
        if (data && size >= 2 && (data[0] != 'B' || data[1] != 'M'))
            fatal("Trying to read a texture bitmap that is not a bitmap", "", "", IO_shown_path(path).c_str());
        else
            damaged(path);
        return 0;
    }
    unsigned offset = rd32(data + 10), header = rd32(data + 14);
    int w = int(rd32(data + 18)), h = int(rd32(data + 22));
    unsigned bits = rd16(data + 28), compression = rd32(data + 30);
    const char *bad = nullptr, *bad2 = "";
    if (data[0] != 'B' || data[1] != 'M') bad = "Trying to read a texture bitmap that is not a bitmap";
    else if (w > 1024) bad = "Bitmap too wide! (max is 1024)";
    else if (h > 1024) bad = "Bitmap too tall! (max is 1024)";
    else if (bits != 24) bad = "Wrong bitmap color depth for texture!", bad2 = "We need 24-bit color.";
    else if (compression != 0) bad = "Bitmap is compressed!";
    if (bad) {
        fatal(bad, bad2, "", IO_shown_path(path).c_str());
        return 0;
    }
    if (w < 1 || h < 1) {
        fatal("load_bmp_into_scratch: Trying to create a texture either less than 1 or greater than 1024 in dimension!",
              "I cannot do this!", zero_dim_line, path);
        return 0;
    }
    // The pixel rows start where the header says and must all be in the file.
    size_t row_bytes = (size_t(w) * 3 + 3) & ~size_t(3);
    if (header < 40 || offset < 54 || offset > size || row_bytes * size_t(h) > size - offset) {
        damaged(path);
        return 0;
    }
    const unsigned char *pixels = data + offset;

    int st = 0;
    float scale = get_scale(path, id, mode, w, h, &st);
    int ow = int(float(w) * scale), oh = int(float(h) * scale);
    if (mode == LOAD_TEXTURE) st = int(float(st) * scale);
    if (ow < 1 || ow > 1024 || oh < 1 || oh > 1024) {
        fatal("load_bmp_into_scratch: Trying to create a texture either less than 1 or greater than 1024 in dimension!",
              "I cannot do this!", zero_dim_line, path);
        return 0;
    }
    const unsigned char *table = brightness();
    bool magenta_alpha = (filter == FILTER_MAGENTA || filter == FILTER_MAGENTA_MIP) && mode != LOAD_PANEL &&
                         mode != LOAD_PANEL_MUST;
    bool grey_alpha = filter == FILTER_GREY_ALPHA || filter == FILTER_GREY_ALPHA_MIP;
    // What a texture slot does to every texel's colour, settled once for the picture.
    enum { KEEP, LIGHT_QUARTER, LIGHT_HALF, BLACK, WHITE } tint = KEEP;
    if (mode == LOAD_TEXTURE) {
        if (id == TEX_CIRRUS || id == TEX_CUMULUS) tint = LIGHT_QUARTER;
        else if (id == TEX_SMOKE) tint = LIGHT_HALF;
        else if (id == TEX_TREES + 1) tint = BLACK;
        else if (id == TEX_LIGHTS || id == TEX_CLOUD_PUFF || id == TEX_SCRATCHES ||
                 (id >= TEX_MOON_PHASES && id <= TEX_WORLD_MOON.hi))
            tint = WHITE;
    }
    // Each texel's source column, the same for every row.
    thread_local std::vector<int> source_col;
    source_col.resize(size_t(ow));
    for (int c = 0; c < ow; c++) {
        int sc = int(float(c) / scale);
        source_col[size_t(c)] = sc >= w ? w - 1 : sc;
    }
    for (int r = 0; r < oh; r++) {
        int sr = int(float(r) / scale);
        if (sr >= h) sr = h - 1;
        const unsigned char *row = pixels + size_t(sr) * row_bytes;
        // A row wholly inside the scratch image takes its texels one after the other.
        const long first = scratch_pixel(long(x0), long(y0) + r, st, channels);
        const bool whole = first >= 0 && scratch_pixel(long(x0) + ow - 1, long(y0) + r, st, channels) >= 0;
        // The common row: all of it written, no slot tint, nothing left out.
        if (whole && tint == KEEP && mode != LOAD_SCRATCH) {
            unsigned char *d = scratch_array + first * channels;
            for (int c = 0; c < ow; c++, d += channels) {
                const unsigned char *s = row + size_t(source_col[size_t(c)]) * 3;
                const unsigned char red = s[2], green = s[1], blue = s[0];
                d[0] = table[red];
                d[1] = table[green];
                d[2] = table[blue];
                if (channels == 4)
                    d[3] = grey_alpha ? (unsigned char)((d[0] + d[1] + d[2]) / 3)
                                      : magenta_alpha && red == 255 && green == 0 && blue == 255 ? 0 : 255;
            }
            continue;
        }
        for (int c = 0; c < ow; c++) {
            const unsigned char *s = row + size_t(source_col[size_t(c)]) * 3;
            unsigned char red = s[2], green = s[1], blue = s[0];
            bool magenta = red == 255 && green == 0 && blue == 255;
            if (mode == LOAD_SCRATCH && magenta) continue;
            long idx = whole ? first + c : scratch_pixel(long(x0) + c, long(y0) + r, st, channels);
            if (idx < 0) continue;
            unsigned char *d = scratch_array + idx * channels;
            d[0] = table[red];
            d[1] = table[green];
            d[2] = table[blue];
            if (channels == 4) {
                d[3] = 255;
                if (magenta_alpha && magenta) d[3] = 0;
                if (grey_alpha) d[3] = (unsigned char)((d[0] + d[1] + d[2]) / 3);
            }
            switch (tint) {
            case KEEP: break;
            case LIGHT_QUARTER:
                for (int k = 0; k < 3; k++) d[k] = (unsigned char)((d[k] >> 2) | 0xC0);
                break;
            case LIGHT_HALF:
                for (int k = 0; k < 3; k++) d[k] = (unsigned char)((d[k] >> 1) | 0x80);
                break;
            case BLACK: d[0] = d[1] = d[2] = 0; break;
            case WHITE: d[0] = d[1] = d[2] = 255; break;
            }
        }
    }
    if (soft_edged(id) && channels == 4) soften_edges(ow, oh, st, x0, y0);
    *width = ow;
    *height = oh;
    *stride = st;
    return 1;
}

int load_bmp_into_scratch(const char *path, int id, int mode, int channels, int filter, int *width, int *height, int x0,
                          int y0, int *stride)
{
    std::string name = with_ext(path, ".bmp");
    unsigned char *begin = nullptr;
    XMappedFile mf(nullptr, begin);
    if (!map_image(mf, name)) return 0;
    return decode_bmp_into_scratch(mf.begin(), size_t(mf.size()), name.c_str(), id, mode, channels, filter, width,
                                   height, x0, y0, stride);
}

// ---------------------------------------------------------------------------
// PNG.

void my_warning(const char *message)
{
    if (xer) {
        std::fprintf(xer, "%s\n", message ? message : "");
        std::fflush(xer);
    }
}

namespace {

void png_failed(const char *message, const char *path)
{
    if (xer) {
        std::fprintf(xer, "%s\n", message);
        std::fflush(xer);
    }
    const std::string see = std::string("See ") + error_log_name() + ".";
    fatal("PNG error!", see.c_str(), "", IO_shown_path(path).c_str());
}

}  // namespace

int decode_png_into_scratch(const unsigned char *data, std::size_t size, const char *path, int id, int mode,
                            int channels, int *width, int *height, int x0, int y0, int *stride)
{
    static const unsigned char signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (!data || size < 8) return 0;
    if (std::memcmp(data, signature, 8) != 0) {
        fatal("PING-FILE ERROR!", "is_png=!png_sig_cmp(png_io_buf,0,8)", "", IO_shown_path(path).c_str());
        return 0;
    }
    char message[256] = {};
    plat_png *png = PLAT_png_open(data, (unsigned long)size, channels, my_warning, message, sizeof message);
    if (!png) {
        // libpng could not even set up its structures: the loader's own error.
        if (!std::strcmp(message, "!png_ptr") || !std::strcmp(message, "!info_ptr"))
            fatal("PING-FILE ERROR!", message, "", IO_shown_path(path).c_str());
        else
            png_failed(message, path);
        return 0;
    }
    struct closer {
        plat_png *p;
        ~closer() { PLAT_png_close(p); }
    } close_png{png};
    int w = PLAT_png_width(png), h = PLAT_png_height(png);
    int st = 0;
    float scale = get_scale(path, id, mode, w, h, &st);
    int ow = int(float(w) * scale), oh = int(float(h) * scale);
    int ost = mode == LOAD_TEXTURE ? int(float(st) * scale) : st;
    if (w < 1 || h < 1 || w > 1024 || h > 1024 || ow < 1 || ow > 1024 || oh < 1 || oh > 1024 || ost < 1) {
        fatal("PNG: Trying to create a texture either less than 1 or greater than 1024 in dimension!", "I cannot do this!",
              zero_dim_line, path);
        return 0;
    }
    // Decode straight into the scratch image when every row fits there,
    // else into a side buffer that is copied in clipped.
    size_t row_bytes = size_t(w) * size_t(channels);
    bool fits = x0 >= 0 && y0 >= 0 && x0 + w <= st &&
                (size_t(y0 + h - 1) * size_t(st) + size_t(x0) + size_t(w)) * size_t(channels) <= SCRATCH_BYTES;
    std::vector<unsigned char> side;
    std::vector<unsigned char *> rows(static_cast<size_t>(h));
    if (fits) {
        for (int i = 0; i < h; i++)
            rows[size_t(i)] = scratch_array + (size_t(y0 + h - 1 - i) * size_t(st) + size_t(x0)) * size_t(channels);
    } else {
        side.resize(row_bytes * size_t(h));
        for (int i = 0; i < h; i++) rows[size_t(i)] = side.data() + size_t(h - 1 - i) * row_bytes;
    }
    if (!PLAT_png_read(png, rows.data(), message, sizeof message)) {
        png_failed(message, path);
        return 0;
    }
    auto source = [&](int c, int r) -> const unsigned char * {
        if (fits) return scratch_array + (size_t(y0 + r) * size_t(st) + size_t(x0 + c)) * size_t(channels);
        return side.data() + size_t(r) * row_bytes + size_t(c) * size_t(channels);
    };
    if (!fits || scale != 1.0f || ost != st) {
        // Nearest sampling from the full-size rows; in place the order keeps
        // every source pixel ahead of the writes that still need it.
        bool down = scale <= 1.0f && ost <= st;
        for (int k = 0; k < oh; k++) {
            int r = down ? k : oh - 1 - k;
            int sr = int(float(r) / scale);
            if (sr >= h) sr = h - 1;
            for (int j = 0; j < ow; j++) {
                int c = down ? j : ow - 1 - j;
                int sc = int(float(c) / scale);
                if (sc >= w) sc = w - 1;
                long idx = scratch_pixel(long(x0) + c, long(y0) + r, ost, channels);
                if (idx < 0) continue;
                const unsigned char *s = source(sc, sr);
                unsigned char px[4];
                std::memcpy(px, s, size_t(channels));
                std::memcpy(scratch_array + idx * channels, px, size_t(channels));
            }
        }
    }
    *width = ow;
    *height = oh;
    *stride = ost;
    return 1;
}

int load_png_into_scratch(const char *path, int id, int mode, int channels, int *width, int *height, int x0, int y0,
                          int *stride)
{
    std::string name = with_ext(path, ".png");
    unsigned char *begin = nullptr;
    XMappedFile mf(nullptr, begin);
    if (!map_image(mf, name)) return 0;
    return decode_png_into_scratch(mf.begin(), size_t(mf.size()), name.c_str(), id, mode, channels, width, height, x0,
                                   y0, stride);
}

// ---------------------------------------------------------------------------
// Alpha edges, uploads and mipmaps.

// A clear texel takes the mean colour of the opaque texels in the 5 x 5 window round it (its
// alpha stays clear). Only opaque texels are read and only clear ones written, so the texels
// may be done in any order: each row's window sums across are made once from its prefix sums,
// and the sums down the window's five rows move along a row at a time.
void OGL_filter_tex(int id, const int *width, const int *height, int channels, int stride)
{
    if (channels != 4) return;
    if (in_slot_range(id, TEX_AIRCRAFT_PAINT) || id == TEX_BUILDINGS_LIT || id == TEX_TWO_BYTE_FONT) return;
    int w = *width, h = *height;
    if (w < 1 || h < 1 || stride < w) return;
    if (size_t(stride) * size_t(h - 1) * 4 + size_t(w) * 4 > SCRATCH_BYTES) return;
    // sum / count as (sum * reciprocal[count]) >> 18: exact for sums up to 25 x 255 and counts up to 25
    static const struct reciprocals {
        unsigned of[26];
        reciprocals()
        {
            of[0] = 0;
            for (unsigned n = 1; n < 26; n++) of[n] = (1u << 18) / n + 1u;
        }
        unsigned operator[](int n) const { return of[n]; }
    } reciprocal;
    unsigned char *img = scratch_array;
    auto texel = [&](int x, int y) { return img + (size_t(y) * size_t(stride) + size_t(x)) * 4; };
    auto has_clear = [&](int y) {
        for (const unsigned char *p = texel(0, y) + 3, *end = p + size_t(w) * 4; p < end; p += 4)
            if (!*p) return true;
        return false;
    };
    int y = 0;
    while (y < h && !has_clear(y)) ++y;
    if (y == h) return;
    // Per texel red, green, blue and opaque count: the sums across of the window's rows (row j
    // in slot j % 5), and their sums down.
    const size_t n = size_t(w) * 4;
    thread_local std::vector<int> across, prefix, down;
    across.resize(5 * n);
    prefix.resize(n + 4);
    std::fill_n(prefix.begin(), 4, 0);
    down.resize(n);
    auto add_row = [&](int j, int sign) {
        int *out = across.data() + size_t(j % 5) * n;
        if (sign > 0) {
            const unsigned char *q = texel(0, j);
            for (size_t i = 0; i < n; i += 4, q += 4) {
                const int lit = q[3] ? 1 : 0;
                prefix[i + 4] = prefix[i] + (lit ? q[0] : 0), prefix[i + 5] = prefix[i + 1] + (lit ? q[1] : 0);
                prefix[i + 6] = prefix[i + 2] + (lit ? q[2] : 0), prefix[i + 7] = prefix[i + 3] + lit;
            }
            // The window runs from texel x - 2 to x + 2, cut at the row's ends.
            const int *pre = prefix.data();
            auto window = [&](int x) {
                const size_t hi = size_t(std::min(x + 3, w)) * 4, lo = size_t(std::max(x - 2, 0)) * 4;
                for (int k = 0; k < 4; k++) out[size_t(x) * 4 + size_t(k)] = pre[hi + size_t(k)] - pre[lo + size_t(k)];
            };
            const int inner_end = std::max(w - 3, 2);
            for (int x = 0; x < std::min(2, w); x++) window(x);
            {
                int *__restrict o = out;
                for (size_t i = 8; i < size_t(inner_end) * 4; i++) o[i] = pre[i + 12] - pre[i - 8];
            }
            for (int x = std::max(inner_end, std::min(2, w)); x < w; x++) window(x);
        }
        int *__restrict d = down.data();
        const int *__restrict o = out;
        for (size_t i = 0; i < n; i += 4) {
            d[i] += sign * o[i], d[i + 1] += sign * o[i + 1];
            d[i + 2] += sign * o[i + 2], d[i + 3] += sign * o[i + 3];
        }
    };
    // The rows summed down: lo to hi. A row leaves before the next comes into its slot; past
    // rows without a clear texel the sums start again.
    int lo = 0, hi = -1;
    for (; y < h; y++) {
        if (!has_clear(y)) continue;
        const int want_lo = std::max(y - 2, 0), want_hi = std::min(y + 2, h - 1);
        if (hi < want_lo) {
            std::fill(down.begin(), down.end(), 0);
            lo = want_lo, hi = lo - 1;
        }
        for (; lo < want_lo; lo++) add_row(lo, -1);
        while (hi < want_hi) add_row(++hi, 1);
        unsigned char *p = texel(0, y);
        for (int x = 0; x < w; x++, p += 4) {
            const int *sum = &down[size_t(x) * 4];
            if (p[3] == 0 && sum[3]) {
                const unsigned m = reciprocal[sum[3]];
                for (int k = 0; k < 3; k++) p[k] = (unsigned char)((unsigned(sum[k]) * m) >> 18);
            }
        }
    }
}

namespace {

int bytes_per_texel(int format)
{
    if (format == GL_ALPHA) return 1;
    if (format == GL_RGB) return 3;
    return 4;
}

// The size and slot checks of an upload, each the call's fatal alert.
bool upload_args_ok(const std::string &call, const char *path, int id, int width, int height)
{
    const char *bad = nullptr;
    std::string line;
    if (width < 1 || width > 1024 || height < 1 || height > 1024) {
        line = call + ": Trying to create a texture either less than 1 or greater than 1024 in dimension!";
        fatal(line.c_str(), "I cannot do this!", zero_dim_line, IO_shown_path(path).c_str());
        return false;
    }
    if (id < 0) bad = ": Trying to bind too low  a texture index!";
    else if (id >= TEX_SLOT_COUNT) bad = ": Trying to bind too high a texture index!";
    if (!bad) return true;
    line = call + bad;
    fatal(line.c_str(), IO_shown_path(path).c_str(), "", "");
    return false;
}

// The runway pictures of every surface, up to the unpaved thresholds.
bool runway_picture(int id) { return id >= TEX_RUNWAY_MARKINGS.lo && id <= TEX_RWY_THRESHOLD_UNPAVED + 3; }

// Slots outside the plan that repeat all the same, should a picture ever be loaded there.
constexpr std::pair<int, int> UNPLANNED_REPEATING[] = {{263, 266}, {288, 298}, {304, 304}};

bool repeat_slot(int id)
{
    for (auto [lo, hi] : UNPLANNED_REPEATING)
        if (id >= lo && id <= hi) return true;
    return id <= TEX_LAND_USE.hi || runway_picture(id) ||
           in_list(id, {{TEX_HITS, TEX_CUMULUS}, {TEX_FLAME_BURNER_FAST, TEX_FENCE}, {TEX_ICE, TEX_SCRATCHES},
                        {TEX_WATER_FRAMES.lo, TEX_WATER_FRAMES.hi}, {TEX_ROADS, TEX_WORLD_ROADS.hi}, {TEX_TREES + 1, TEX_WORLD_TREES.hi},
                        {TEX_CLOUD_SHADOW_BUILD, TEX_CIRRUS_SHADOW}, {TEX_RADAR.lo, TEX_RADAR.hi}, {TEX_OBJECTS.lo, TEX_OBJECTS.hi}});
}

// The runway slots sample anisotropically, and only with a mip chain under them: over a single
// level the footprint of a far, grazing pixel can span thousands of texels a side, which a
// software rasteriser walks texel by texel (seconds a frame for a runway near the horizon).
void set_anisotropy(int id, bool mip_chain)
{
    if (ren.max_iso < 1.0f) return;
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                    mip_chain && runway_picture(id) ? float(ren.max_iso) : 1.0f);
}

}  // namespace

void OGL_load_tex(const char *path, int id, int level, int format, int width, int height, unsigned char *data)
{
    // Each check ends the program; nothing past a failed one may run on its bad values.
    if (!is_power_of_two(width) || !is_power_of_two(height)) {
        fatal("OGL_load_tex: Trying to read a texture that is not a power of 2!", IO_shown_path(path).c_str(), "", "");
        return;
    }
    if (!upload_args_ok("OGL_load_tex", path, id, width, height)) return;
    if (((id == TEX_COMPASS_ROSE || id == TEX_HSI_ROSE) && wnd.tex_res < 3) ||
        ((id == TEX_FONT_NEAREST_LIT || id == TEX_FONT_LINEAR_LIT) && wnd.tex_res < 2)) {
        width = width < 4 ? width : 4;
        height = height < 4 ? height : 4;
    }
    // A picture loaded into a slot by its owner replaces the one deferred to its first bind.
    if (!quiet_upload) deferred[id] = nullptr;
    int bytes = width * height * bytes_per_texel(format);
    if (level == 0) ++texture_loads[id];
    if (level == 0) ren.vram[id] = bytes;
    else ren.vram[id] += bytes;
    // The upload goes to whatever is bound: bind the slot for real, whatever the cache says.
    if (quiet_upload) {
        glBindTexture(GL_TEXTURE_2D, GLuint(id));
        o_tex[0] = id;
    } else {
        OGL_setstate(FOG_OFF, 1, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
        o_tex[0] = -1;
        OGL_bind(id, 0);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, level, format, width, height, 0, GLenum(format), GL_UNSIGNED_BYTE, data);
    if (level == 0) {
        // A fresh slot draws at once; callers that want other filtering set it after.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    GLint wrap = repeat_slot(id) ? GL_REPEAT : (tex_clamp_avail ? GL_CLAMP_TO_EDGE : GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // One level so far: no anisotropic sampling until a mip chain is loaded (OGL_mini_me).
    if (level == 0) set_anisotropy(id, false);
}

void OGL_mini_me(const char *path, int id, int format, int width, int height, unsigned char *data)
{
    if (!upload_args_ok("OGL_mini_me", path, id, width, height)) return;
    int ch = bytes_per_texel(format);
    int level = 0, w = width, h = height;
    while (w >= 2 || h >= 2) {
        level++;
        int nw = w / 2 > 0 ? w / 2 : 1, nh = h / 2 > 0 ? h / 2 : 1;
        for (int y = 0; y < nh; y++)
            for (int x = 0; x < nw; x++) {
                // A side already at one texel repeats its edge.
                int x1 = 2 * x, x2 = 2 * x + 1 < w ? 2 * x + 1 : w - 1;
                int y1 = 2 * y, y2 = 2 * y + 1 < h ? 2 * y + 1 : h - 1;
                for (int k = 0; k < ch; k++) {
                    int sum = data[(size_t(y1) * w + x1) * ch + k] + data[(size_t(y1) * w + x2) * ch + k] +
                              data[(size_t(y2) * w + x1) * ch + k] + data[(size_t(y2) * w + x2) * ch + k];
                    data[(size_t(y) * nw + x) * ch + k] = (unsigned char)(float(sum) * 0.25f);
                }
            }
        w = nw;
        h = nh;
        if (data == scratch_array) OGL_filter_tex(id, &w, &h, ch, w);
        OGL_load_tex(path, id, level, format, w, h, data);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    set_anisotropy(id, true);
}

// ---------------------------------------------------------------------------
// Pictures loaded at their first bind.

namespace {

void load_if_deferred(int slot)
{
    if (OGL_texture_deferred(slot)) OGL_load_deferred(slot);
}

}  // namespace

void OGL_defer_texture(int slot, void (*load)(int slot))
{
    if (slot < 0 || slot >= TEX_SLOT_COUNT) return;
    texture_first_bind = load_if_deferred;
    deferred[slot] = load;
    deferred_res[slot] = static_cast<signed char>(wnd.tex_res);
}

unsigned OGL_texture_loads(int slot) { return slot >= 0 && slot < TEX_SLOT_COUNT ? texture_loads[slot] : 0; }

bool OGL_texture_deferred(int slot) { return slot >= 0 && slot < TEX_SLOT_COUNT && deferred[slot]; }

void OGL_load_deferred(int slot)
{
    if (!OGL_texture_deferred(slot)) return;
    // A load while a list is compiled would go into the list: it waits for the list's end.
    GLint list = 0;
    glGetIntegerv(GL_LIST_INDEX, &list);
    if (list) {
        if (std::find(after_list.begin(), after_list.end(), slot) == after_list.end()) after_list.push_back(slot);
        return;
    }
    void (*const load)(int) = deferred[slot];
    deferred[slot] = nullptr;
    // The frame may hold its own image in the scratch array (a panel being composed): the
    // picture decodes into a scratch image of its own, made at the first such load. What the
    // load changes is put back however it ends (a fatal report in a test throws).
    static std::unique_ptr<unsigned char[]> own_scratch;
    if (!own_scratch) own_scratch.reset(new unsigned char[SCRATCH_BYTES]);
    struct frame_kept {
        unsigned char *scratch = scratch_array;
        void (*progress)(const char *) = texture_progress_hook;
        int bound = o_tex[0];
        int res = wnd.tex_res;
        ~frame_kept()
        {
            quiet_upload = false;
            wnd.tex_res = res;
            texture_progress_hook = progress;
            scratch_array = scratch;
            glBindTexture(GL_TEXTURE_2D, GLuint(bound > 0 ? bound : 0));
            o_tex[0] = bound;
        }
    } kept;
    scratch_array = own_scratch.get();
    texture_progress_hook = nullptr;  // no start-up screen in the middle of a frame
    quiet_upload = true;
    wnd.tex_res = deferred_res[slot];  // the picture is made as its load when deferred would have made it
    load(slot);
}

void OGL_load_deferred_after_lists()
{
    if (after_list.empty()) return;
    GLint list = 0;
    glGetIntegerv(GL_LIST_INDEX, &list);
    if (list) return;
    std::vector<int> slots;
    slots.swap(after_list);
    for (int slot : slots) OGL_load_deferred(slot);
}

void OGL_end_list()
{
    glEndList();
    OGL_load_deferred_after_lists();
}

// ---------------------------------------------------------------------------
// The loader.

int OGL_panel_key(const unsigned char *rgb) { return rgb[0] > 250 && rgb[1] < 5 && rgb[2] > 250; }

void OGL_key_panel(unsigned char *to, const unsigned char *from, int pixels, const unsigned char *under)
{
    for (int i = 0; i < 4 * pixels; i += 4) {
        const bool key = OGL_panel_key(from + i);
        if (to != from) std::memcpy(to + i, from + i, 4);
        if (key && under) std::memcpy(to + i, under, 4);
        else if (key) to[i + 3] = 0;
    }
}

namespace {

// A picture's path: one outside the installation folder is a name in the bitmaps folder.
std::string picture_path(const char *path)
{
    const std::string full = path ? path : "";
    const size_t app_len = std::strlen(app_path);
    return app_len == 0 || full.compare(0, app_len, app_path) != 0 ? std::string(bmp_path) + full : full;
}

}  // namespace

int OGL_texbmp_chosen(int mode, int id, int filter, const char *path, int *width, int *height)
{
    // What the slot's sizes were, for a picture that does not read (the reading sets them early).
    const int k = id - TEX_INSTRUMENTS.lo;
    const bool sized = mode == LOAD_TEXTURE && app_id != APP_VANTREL && in_slot_range(id, TEX_INSTRUMENTS);
    const float kept[4] = {sized ? tex_dx_use()[k] : 0.0f, sized ? tex_dy_use()[k] : 0.0f,
                           sized ? tex_dx_tot()[k] : 0.0f, sized ? tex_dy_tot()[k] : 0.0f};
    chosen_load = true;
    chosen_fault = false;
    const int got = OGL_texbmp(mode, id, filter, path, width, height);
    chosen_load = false;
    if (got && !chosen_fault) return got;
    // One that is there but holds no picture we read (empty, of another kind) is told too.
    const std::string full = picture_path(path);
    if (!chosen_fault && IO_can_read(full.c_str()))
        report_alert(0, "I could not read this picture:", IO_shown_path(full.c_str()).c_str(),
                     "It is empty, damaged or not a BMP or PNG picture.", "What was shown stays as it was.", ALERT_NOTICE);
    if (sized) {
        tex_dx_use()[k] = kept[0];
        tex_dy_use()[k] = kept[1];
        tex_dx_tot()[k] = kept[2];
        tex_dy_tot()[k] = kept[3];
    }
    return 0;
}

int OGL_texbmp(int mode, int id, int filter, const char *path, int *width, int *height)
{
    bool sim = app_id == APP_VANTREL;
    const std::string full = picture_path(path);
    size_t app_len = std::strlen(app_path);
    const char *fp = full.c_str();

    bool packed = sim && mode == LOAD_SCRATCH && id >= TEX_INSTRUMENTS.lo;
    int channels = (mode == LOAD_SCRATCH || (filter >= FILTER_GREY_ALPHA_MIP && filter <= FILTER_MAGENTA)) ? 4 : 3;
    if (!packed && (filter < FILTER_GREY_ALPHA_MIP || filter > FILTER_RGB)) fatal("Bad filter type!", "", "", fp);
    if (mode != LOAD_TEXTURE && mode != LOAD_SCRATCH && mode != LOAD_PANEL && mode != LOAD_PANEL_MUST)
        fatal("OGL_texbmp: Bad load mode!", "", "", fp);
    if (mode == LOAD_TEXTURE && (id < 0 || id >= TEX_SLOT_COUNT)) fatal("OGL_texbmp: Bad texture slot!", "", "", fp);
    if (mode == LOAD_TEXTURE && id % 5 == 0) {
        std::string msg = "Loading bitmap " + full.substr(full.compare(0, app_len, app_path) == 0 ? app_len : 0) + ".";
        if (texture_progress_hook) texture_progress_hook(msg.c_str());
    }
    int x0 = 0, y0 = 0;
    if (packed) {
        x0 = int(std::lround(double(filter / 10000 - 5000) + wnd.win_x));
        y0 = int(std::lround(double(filter % 10000 - 5000) + wnd.win_y));
        filter = FILTER_RGB;
    }
    int w = 16, h = 16, stride = 16;
    // A slot whose file is missing shows a grey checkerboard. Only a texture load gets it:
    // the other modes compose into the scratch image, which the pattern would spoil.
    if (mode == LOAD_TEXTURE)
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++) {
                unsigned char *p = scratch_array + (y * 16 + x) * channels;
                unsigned char v = (x + y) % 2 == 0 ? 100 : 200;
                p[0] = p[1] = p[2] = v;
                if (channels == 4) p[3] = 255;
            }
    int got = load_bmp_into_scratch(fp, id, mode, channels, filter, &w, &h, x0, y0, &stride);
    if (!got) got = load_png_into_scratch(fp, id, mode, channels, &w, &h, x0, y0, &stride);
    if (!got) {
        if (mode == LOAD_SCRATCH) fatal("Can't open bitmap!", IO_shown_path(fp).c_str(), "", "");
        if (mode == LOAD_PANEL_MUST) fatal("Can't open panel!", IO_shown_path(fp).c_str(), "", "");
        w = h = stride = 16;
    }
    // A chosen picture that does not read leaves the slot showing what it showed.
    if (chosen_load && (!got || chosen_fault)) return 0;
    if (mode == LOAD_TEXTURE || got) OGL_filter_tex(id, &w, &h, channels, stride);
    *width = w;
    *height = h;
    if (mode != LOAD_TEXTURE) return got;
    if (!sim && in_slot_range(id, TEX_INSTRUMENTS) && got) {
        w = int(tex_dx_tot()[id - TEX_INSTRUMENTS.lo]);
        h = int(tex_dy_tot()[id - TEX_INSTRUMENTS.lo]);
        *width = w;
        *height = h;
        OGL_filter_tex(id, &w, &h, channels, stride);
    }
    int format = channels == 4 ? GL_RGBA : GL_RGB;
    OGL_load_tex(fp, id, 0, format, w, h, scratch_array);
    if (filter == FILTER_RGB_MIP || filter == FILTER_MAGENTA_MIP || filter == FILTER_GREY_ALPHA_MIP) {
        OGL_mini_me(fp, id, format, w, h, scratch_array);
    } else {
        GLint f = (id == TEX_INTERFACE_ATLAS || id == TEX_FONT_NEAREST || id == TEX_FONT_NEAREST_LIT) ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    }
    return got;
}

namespace {

// One stock font atlas; a lit one missing takes the unlit picture.
void load_panel_font(int slot)
{
    static const char *const files[4][2] = {{"panel_test_nearest.bmp", nullptr},
                                            {"panel_test_nearest_LIT.bmp", "panel_test_nearest.bmp"},
                                            {"panel_test_linear.bmp", nullptr},
                                            {"panel_test_linear_LIT.bmp", "panel_test_linear.bmp"}};
    if (slot < TEX_FONT_NEAREST || slot > TEX_FONT_LINEAR_LIT) return;
    const char *const *f = files[slot - TEX_FONT_NEAREST];
    int w = 0, h = 0;
    if (!OGL_texbmp(LOAD_TEXTURE, slot, FILTER_MAGENTA, f[0], &w, &h) && f[1])
        OGL_texbmp(LOAD_TEXTURE, slot, FILTER_MAGENTA, f[1], &w, &h);
}

}  // namespace

void OGL_load_panel_fonts()
{
    for (int slot = TEX_FONT_NEAREST; slot <= TEX_FONT_LINEAR_LIT; ++slot) OGL_defer_texture(slot, load_panel_font);
}

// ---------------------------------------------------------------------------
// BMP writer and screenshots.

int OGL_make_bmp(const char *path, int width, int height)
{
    if (width < 1 || height < 1 || size_t(width) * size_t(height) * 3 > SCRATCH_BYTES) {
        fatal("OGL_make_bmp: Bad bitmap size!", "", "", IO_shown_path(path).c_str());
        return 0;
    }
    size_t pad = (4 - (size_t(width) * 3) % 4) % 4;
    size_t data_bytes = (size_t(width) * 3 + pad) * size_t(height);
    unsigned char head[54] = {'B', 'M'};
    auto put = [&](int at, unsigned v, int n) {
        for (int i = 0; i < n; i++) head[at + i] = (unsigned char)(v >> (8 * i));
    };
    put(2, unsigned(data_bytes + 54), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, unsigned(width), 4);
    put(22, unsigned(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    unsigned char *img = scratch_array;
    for (size_t i = 0; i < size_t(width) * size_t(height); i++) std::swap(img[i * 3], img[i * 3 + 2]);
    // Written beside the target and renamed into place: a failed write keeps the old file.
    out_file_stream out;
    if (!out.begin(IO_real_path(open_path(path).c_str()), true)) {
        fatal("OGL_make_bmp: Could not write the bitmap!", "", "", IO_shown_path(path).c_str());
        return 0;
    }
    out.write(reinterpret_cast<const char *>(head), 54);
    static const char zeros[3] = {0, 0, 0};
    for (int y = 0; y < height; y++) {
        out.write(reinterpret_cast<const char *>(img + size_t(y) * size_t(width) * 3), std::streamsize(width) * 3);
        if (pad) out.write(zeros, std::streamsize(pad));
    }
    out.close();  // a failure here is the file layer's notice
    return out.fail() ? 0 : 1;
}

void OGL_screenshot()
{
    namespace fs = std::filesystem;
    std::string folder = open_path(app_path);
    if (screenshot_counter < 0) {
        // Go on after the pictures an earlier run left in the folder.
        std::error_code ec;
        for (const auto &e : fs::directory_iterator(folder.empty() ? "." : folder, ec)) {
            std::string n = e.path().filename().string();
            if (n.size() > 15 && n.compare(0, 11, "screenshot_") == 0 && n.compare(n.size() - 4, 4, ".bmp") == 0) {
                std::string num = n.substr(11, n.size() - 15);
                if (num.empty() || num.size() > 9 || num.find_first_not_of("0123456789") != std::string::npos) continue;
                int v = std::stoi(num);
                if (v > screenshot_counter) screenshot_counter = v;
            }
        }
    }
    std::string path;
    std::error_code ec;
    do {
        screenshot_counter++;
        path = std::string(app_path) + "screenshot_" + std::to_string(screenshot_counter) + ".bmp";
    } while (fs::exists(open_path(path.c_str()), ec));
    OGL_flush_2d();  // the picture includes the 2-D drawing gathered so far
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, scratch_array);
    OGL_make_bmp(path.c_str(), 1024, 768);
}

float texture_memory_used()
{
    double bytes = double(dsp.x_res_now) * double(dsp.y_res_now) * double(dsp.col_res_now) / 8.0;
    bytes = double((long long)bytes);
    for (int i = 0; i < TEX_SLOTS; i++)
        if (ren.vram[i] > 0) bytes += ren.vram[i];
    return float(bytes / 1000000.0);
}

// The tile reader's custom terrain textures load here, mipmapped with magenta clear.
namespace {
int load_custom_terrain(int slot, const char *path)
{
    int w = 0, h = 0;
    return OGL_texbmp(LOAD_TEXTURE, slot, FILTER_MAGENTA_MIP, path, &w, &h);
}
const bool custom_terrain_loader_installed = (env_load_custom_tex = load_custom_terrain, true);
// Object textures: the day texture with its magenta clear (four channels), the night one plain.
int load_object_tex(int slot, const char *path, int channels)
{
    int w = 0, h = 0;
    return OGL_texbmp(LOAD_TEXTURE, slot, channels == 4 ? FILTER_MAGENTA_MIP : FILTER_RGB_MIP, path, &w, &h);
}
const bool object_tex_loader_installed = (obj_sim.load_tex = load_object_tex, true);
}  // namespace
