// Draws the picture of every panel instrument of the catalogue (the instrument type table
// of the library) into "Resources/bitmaps/cockpit/<folder>/<name>.bmp": the housing, face,
// scale and caption that the panel draws its moving needles, digits and lights over.
// Magenta is transparent. The size of each kind is the one the aircraft makers lay their
// panels out with (round gauges 128 x 128, radios 256 x 64, switches 32 x 32, levers
// 32 x 128 ...). Captions come from the instrument's own name, set in DejaVu.
// It also draws the instrument atlas the panel's needles, sprites, cards, drums, strips and
// cell fonts come from (day and lit, point-sampled and linear) and the two compass roses, by
// the atlas layout of tools/makers/INSTRUMENT_ATLAS.H (make_atlas_tables writes its needle and
// sprite tables for the panel).
// Usage: make_instruments <installation folder> <DejaVu font folder>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "HL_FONT_TABLE.H"
#include "HL_TYPES_INS.H"
#include "INSTRUMENT_ATLAS.H"
#include "MAKER_FILES.H"
#include "../../simulator/panel/ASI_DIALS.H"
#include "../../simulator/panel/SMALL_DIALS.H"
#include "../../simulator/panel/VVI_DIALS.H"

namespace fs = std::filesystem;

namespace {

using namespace instrument_atlas;

const char *const maker = "make_instruments";
const float pi = 3.14159265f;

struct rgb {
    float r, g, b;
};
rgb col(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }
rgb mix(rgb p, rgb q, float t) { return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t}; }

const rgb magenta = col(255, 0, 255);

// Row 0 is the bottom row, as the programs read pictures.
struct canvas {
    int w, h;
    std::vector<rgb> px;
    std::vector<bool> solid;  // painted: edges blend only over what is already there
    canvas(int w_, int h_) : w(w_), h(h_), px(size_t(w_) * h_, magenta), solid(size_t(w_) * h_, false) {}
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    void over(int x, int y, rgb c, float cover)
    {
        if (!inside(x, y) || cover <= 0) return;
        size_t i = size_t(y) * w + x;
        if (!solid[i]) {
            // Over the transparent colour an edge is either in or out: no pink fringe.
            if (cover < 0.5f) return;
            px[i] = c;
            solid[i] = true;
            return;
        }
        px[i] = mix(px[i], c, std::min(cover, 1.0f));
    }
};

// A shape: which points it covers, and a box outside which it covers none, so painting
// visits only that box (the atlas paints thousands of small strokes on large canvases).
struct shape {
    std::function<bool(float, float)> in;
    float x0 = -1e9f, y0 = -1e9f, x1 = 1e9f, y1 = 1e9f;
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, shape> &&
                                                std::is_invocable_r_v<bool, F, float, float>>>
    shape(F f) : in(std::move(f))
    {
    }
    template <class F>
    shape(F f, float bx0, float by0, float bx1, float by1) : in(std::move(f)), x0(bx0), y0(by0), x1(bx1), y1(by1)
    {
    }
    bool operator()(float x, float y) const { return in(x, y); }
};

// While a guard holds, paint() touches only its rectangle: the atlas draws its cells one at a
// time, and no cell's strokes reach into its neighbours.
struct paint_window {
    float x0 = -1e9f, y0 = -1e9f, x1 = 1e9f, y1 = 1e9f;
};
paint_window window_now;
struct window_guard {
    paint_window keep = window_now;
    window_guard(float x0, float y0, float x1, float y1) { window_now = {x0, y0, x1, y1}; }
    ~window_guard() { window_now = keep; }
};

// Every pixel whose 4 x 4 sample points fall inside the shape, with smooth edges.
void paint(canvas &c, const shape &in, rgb colour, float x0 = -1, float y0 = -1, float x1 = 1e9f, float y1 = 1e9f)
{
    // A pixel beyond the shape's box by a margin has no sample inside it.
    x0 = std::max(x0, in.x0 - 2), y0 = std::max(y0, in.y0 - 2);
    x1 = std::min(x1, in.x1 + 2), y1 = std::min(y1, in.y1 + 2);
    x0 = std::max(x0, window_now.x0), y0 = std::max(y0, window_now.y0);
    x1 = std::min(x1, window_now.x1), y1 = std::min(y1, window_now.y1);
    int ix0 = std::max(0, int(std::floor(x0))), iy0 = std::max(0, int(std::floor(y0)));
    int ix1 = std::min(c.w, int(std::ceil(x1))), iy1 = std::min(c.h, int(std::ceil(y1)));
    for (int y = iy0; y < iy1; y++)
        for (int x = ix0; x < ix1; x++) {
            int n = 0;
            for (int j = 0; j < 4; j++)
                for (int i = 0; i < 4; i++)
                    if (in(x + (i + 0.5f) / 4, y + (j + 0.5f) / 4)) n++;
            if (n) c.over(x, y, colour, n / 16.0f);
        }
}

shape disc(float cx, float cy, float r)
{
    return {[=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; },
            cx - r, cy - r, cx + r, cy + r};
}
shape box(float x0, float y0, float x1, float y1, float r = 0)
{
    return {[=](float x, float y) {
                if (x < x0 || x > x1 || y < y0 || y > y1) return false;
                float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
                return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
            },
            x0, y0, x1, y1};
}
shape segment(float ax, float ay, float bx, float by, float half_w)
{
    return {[=](float x, float y) {
                float dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
                float t = l2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / l2, 0.0f, 1.0f) : 0;
                float px = ax + t * dx - x, py = ay + t * dy - y;
                return px * px + py * py <= half_w * half_w;
            },
            std::min(ax, bx) - half_w, std::min(ay, by) - half_w, std::max(ax, bx) + half_w, std::max(ay, by) + half_w};
}
shape clip(shape s, shape to)
{
    const float x0 = std::max(s.x0, to.x0), y0 = std::max(s.y0, to.y0);
    const float x1 = std::min(s.x1, to.x1), y1 = std::min(s.y1, to.y1);
    return {[=](float x, float y) { return s(x, y) && to(x, y); }, x0, y0, x1, y1};
}

// ---------------------------------------------------------------- text

FT_Library ft;
FT_Face bold, condensed;

FT_Face open_face(const fs::path &dir, const char *file)
{
    FT_Face f = nullptr;
    if (FT_New_Face(ft, (dir / file).c_str(), 0, &f)) {
        std::fprintf(stderr, "%s: cannot open font %s\n", maker, (dir / file).c_str());
        std::exit(1);
    }
    return f;
}

float text_width(FT_Face f, int px, const std::string &s)
{
    FT_Set_Pixel_Sizes(f, 0, FT_UInt(px));
    float w = 0;
    for (unsigned char ch : s)
        if (!FT_Load_Char(f, ch, FT_LOAD_DEFAULT)) w += f->glyph->advance.x / 64.0f;
    return w;
}

// Texts drawn past their width: none once text() squeezes what does not fit (the check mode
// reports them).
std::set<std::string> cut_texts;

// The text centred on cx with its baseline at y, at the largest size up to px that fits
// max_w; below 6 pixels it is squeezed across to max_w instead, so no letter is cut off.
void text(canvas &c, const std::string &s, float cx, float y, int px, float max_w, rgb ink, FT_Face f = nullptr)
{
    if (!f) f = text_width(bold, px, s) <= max_w ? bold : condensed;
    while (px > 6 && text_width(f, px, s) > max_w) --px;
    FT_Set_Pixel_Sizes(f, 0, FT_UInt(px));
    const float width = text_width(f, px, s), squeeze = width > max_w ? max_w / width : 1.0f;
    float pen = cx - width * squeeze / 2;
    // A letter's ink may hang a pixel past its advance (the hook of a "J").
    const float left = cx - max_w / 2 - 1.5f, right = cx + max_w / 2 + 1.5f;
    for (unsigned char ch : s) {
        if (FT_Load_Char(f, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT)) continue;
        FT_GlyphSlot g = f->glyph;
        const int top = int(std::lround(y)) + g->bitmap_top;
        for (unsigned r = 0; r < g->bitmap.rows; r++)
            for (unsigned k = 0; k < g->bitmap.width; k++) {
                const float a = g->bitmap.buffer[r * g->bitmap.pitch + k] / 255.0f;
                const int x = int(std::lround(pen + (g->bitmap_left + float(k)) * squeeze));
                if (a > 0.0f && (x < left || x >= right)) cut_texts.insert(s);
                c.over(x, top - 1 - int(r), ink, a * (squeeze < 1.0f ? 0.5f + 0.5f * squeeze : 1.0f));
            }
        pen += g->advance.x / 64.0f * squeeze;
    }
}

// ---------------------------------------------------------------- the catalogue's names

// The three drawing styles: light aircraft, business jets, heavy aircraft.
enum style_kind { PLAIN, GA, BC, HM };

struct look {
    rgb housing, face, ink, accent;
};
look look_of(style_kind s)
{
    switch (s) {
    case BC: return {col(78, 84, 94), col(12, 14, 18), col(236, 240, 244), col(90, 200, 255)};
    case HM: return {col(92, 98, 92), col(14, 16, 14), col(240, 240, 230), col(255, 190, 60)};
    default: return {col(44, 44, 46), col(8, 8, 8), col(245, 245, 245), col(240, 220, 120)};
    }
}

struct entry {
    int code;
    std::string folder, name;
};

std::string lower(std::string s)
{
    for (char &ch : s) ch = char(std::tolower((unsigned char)ch));
    return s;
}
bool has(const std::string &s, const char *part) { return lower(s).find(lower(part)) != std::string::npos; }
bool starts(const std::string &s, const char *p) { return lower(s).rfind(lower(p), 0) == 0; }

style_kind style_of(const std::string &name)
{
    if (has(name, "_GA")) return GA;
    if (has(name, "_BC")) return BC;
    if (has(name, "_HM")) return HM;
    return PLAIN;
}

// The caption: the name without its folder prefix and style mark, in capitals.
std::string caption(const entry &e)
{
    std::string n = e.name;
    for (const char *p : {"but_", "han_", "rhe_", "rad_", "ott_", "ann_", "EFIS_el_", "EFIS_", "ECAM_", "Engine_dig_",
                          "engine_dig_", "engine_", "tape_", "num_"})
        if (starts(n, p)) {
            n = n.substr(std::strlen(p));
            break;
        }
    // (The back-course mode's annunciator "ann_BC" names a mode, not a style.)
    for (const char *s : {"_GA", "_BC", "_HM"}) {
        auto at = n.find(s);
        if (at != std::string::npos && n != "ann_BC") n.erase(at, 3);
    }
    std::string out;
    for (char ch : n) out += ch == '_' ? ' ' : char(std::toupper((unsigned char)ch));
    // A few names read better whole.
    const struct {
        const char *from, *to;
    } words[] = {{"ASI ", "AIRSPEED "}, {"ALTIMETERDIG", "ALTITUDE"}, {"ALTIMETER", "ALTITUDE"},
                 {"DIRECTIONAL GYRO", "HEADING"}, {"RPM PROP", "PROP RPM"}, {"RPM ENGN", "ENGINE RPM"},
                 {"MPR", "MP"}, {"VVI ", "VERT SPEED "}};
    for (auto w : words) {
        auto at = out.find(w.from);
        if (at == 0) out.replace(0, std::strlen(w.from), w.to);
    }
    // Words that tell the catalogue's variants apart but mean nothing on the dial.
    std::string kept, word;
    auto take = [&](const std::string &w) {
        if (w.empty() || w == "ADAP" || w == "PRESET" || w == "NODIG") return;
        // The autopilot's parts say what they are by their look: the mode is the caption.
        if (e.folder == "autopilot" && (w == "ENG" || w == "ANN" || w == "SEL" || w == "DISP" || w == "SELDISP")) return;
        // The display's page buttons: the page's name alone.
        if (e.folder == "ECAM" && w == "MODESEL") return;
        if (std::isdigit((unsigned char)w[0]) && (out.rfind("AIRSPEED", 0) == 0 || out.rfind("VERT", 0) == 0)) return;
        kept += (kept.empty() ? "" : " ") + w;
    };
    for (char ch : out) {
        if (ch == ' ') take(word), word.clear();
        else word += ch;
    }
    take(word);
    return kept;
}

enum kind {
    ROUND,      // a round gauge: housing, face, scale
    ATTITUDE,   // a round attitude indicator: sky and ground
    COMPASS,    // a round card of headings
    TAPE,       // a vertical strip scale
    DIGITAL,    // a window of digits
    SWITCH,     // a toggle switch on a small plate
    PUSH,       // a square push button with its caption
    KNOB,       // a turning knob
    LEVER,      // a lever in its slot
    LEVER_END,  // the end stop of a row of levers
    RADIO,      // a radio head: frequency windows and knobs
    LIGHT,      // an annunciator lens
    SCREEN,     // a display in its bezel
    PLATE,      // the registration plate
    WET_COMPASS,
    SELECTOR,   // a rotary selector
    CUE,        // a small index of lights
};

struct layout {
    kind k;
    int w, h;
};

layout layout_of(const entry &e)
{
    const std::string &f = e.folder, &n = e.name;
    const bool linear = has(n, "linear") || has(n, "_lin") || starts(n, "tape_") || n == "EFIS_asi_trend";
    if (n == "tailnum") return {PLATE, 128, 32};
    if (f == "handles") {
        if (n == "han_left_end" || n == "han_rigt_end") return {LEVER_END, 16, 128};
        if (n == "flap_ind_rnd") return {ROUND, 64, 64};
        if (n == "flap_ind_lin") return {TAPE, 32, 128};
        return {LEVER, 32, 128};
    }
    if (f == "buttons" || f == "de-ice") {
        const bool push = starts(n, "roc_") || has(n, "test") || sprite_look_of(e.code, 0) == LOOK_KEY_LAMP;
        return {push ? PUSH : SWITCH, 32, 32};
    }
    if (f == "rheostats") return {KNOB, 48, 48};
    if (f == "radios") {
        if (n == "rad_FMS") return {SCREEN, 256, 320};
        if (n == "rad_FMS_small") return {SCREEN, 256, 192};
        return {RADIO, 256, 64};
    }
    if (f == "annunciators") return {LIGHT, 64, 24};
    if (f == "autopilot") {
        if (starts(n, "ott_ann_")) return {LIGHT, 48, 16};
        if (starts(n, "ott_seldisp_")) return {DIGITAL, 96, 48};
        if (starts(n, "ott_sel_")) return {KNOB, 48, 48};
        if (starts(n, "ott_disp_")) return {DIGITAL, 96, 32};
        if (n == "but_autopilot_test") return {PUSH, 32, 32};
        return {PUSH, 48, 24};
    }
    if (f == "EFIS") {
        if (linear) return {TAPE, 48, 160};
        if (n == "EFIS_map_mode") return {DIGITAL, 128, 32};  // six buttons 20 units apart
        if (starts(n, "EFIS_num_")) return {DIGITAL, 96, 32};
        if (starts(n, "EFIS_Medium")) return {SCREEN, 320, 320};
        if (starts(n, "EFIS_Large")) return {SCREEN, 384, 384};
        if (starts(n, "EFIS_el_")) return {n == "EFIS_el_horizon" ? ATTITUDE : SCREEN, 128, 128};
        // The space displays and the synthetic vision are taller than wide: their pages and
        // the HSI and buttons below the picture.
        if (starts(n, "EFIS_ORBITER_") || n == "EFIS_HITS") return {SCREEN, 256, 320};
        return {SCREEN, 256, 256};
    }
    if (f == "ECAM") return {starts(n, "ECAM_ModeSel") ? PUSH : SCREEN, starts(n, "ECAM_ModeSel") ? 48 : 256,
                             starts(n, "ECAM_ModeSel") ? 24 : 256};
    if (f == "weapons") {
        if (n == "console") return {SCREEN, 256, 96};
        if (n == "TVguide") return {SCREEN, 256, 256};
        return {SELECTOR, 64, 32};
    }
    if (f == "pressurization") {
        if (n == "bleed_air" || n == "press_test") return {n == "bleed_air" ? SWITCH : PUSH, 32, 32};
        if (starts(n, "set_")) return {KNOB, 48, 48};
        return {ROUND, 128, 128};
    }
    if (f == "engine") {
        if (linear) return {TAPE, 48, 160};
        if (starts(n, "num_")) return {DIGITAL, 96, 32};
        return {ROUND, 128, 128};
    }
    if (f == "supplement") {
        if (starts(n, "compass_")) return {WET_COMPASS, 128, 64};
        if (linear) return {TAPE, 48, 160};
        if (has(n, "dig") || n == "hobbs") return {DIGITAL, 96, 32};
        if (n == "argus" || n == "stormscope" || n == "radar") return {SCREEN, 256, 256};
        return {ROUND, 128, 128};
    }
    // standard
    if (starts(n, "slip_")) return {TAPE, 128, 32};
    if (linear) return {TAPE, 48, 160};
    if (n == "AOA_cue") return {CUE, 32, 64};
    if (starts(n, "Arthorizon") || starts(n, "HorizGlass")) return {ATTITUDE, 128, 128};
    if (starts(n, "Directional_Gyro") || starts(n, "HSI") || starts(n, "ADF_") || starts(n, "RMI_") ||
        starts(n, "VOR_"))
        return {COMPASS, 128, 128};
    return {ROUND, 128, 128};
}

// ---------------------------------------------------------------- drawing by kind

void housing_box(canvas &c, const look &l, float r)
{
    paint(c, box(0, 0, float(c.w), float(c.h), r), mix(l.housing, col(0, 0, 0), 0.45f));
    paint(c, box(1, 1, c.w - 1.0f, c.h - 1.0f, std::max(r - 1, 0.0f)), l.housing);
    // A lighter upper edge, as light from above.
    paint(c, clip(box(1, 1, c.w - 1.0f, c.h - 1.0f, std::max(r - 1, 0.0f)),
                  [&](float, float y) { return y > c.h - 3.0f; }),
          mix(l.housing, col(255, 255, 255), 0.25f));
}

void screws(canvas &c, const look &l, float inset)
{
    if (c.w < 64 || c.h < 48) return;
    for (float x : {inset, c.w - inset})
        for (float y : {inset, c.h - inset}) {
            paint(c, disc(x, y, 3), mix(l.housing, col(0, 0, 0), 0.5f));
            paint(c, segment(x - 2, y - 2, x + 2, y + 2, 0.6f), mix(l.housing, col(255, 255, 255), 0.3f));
        }
}

// A scale on an arc from a0 to a1 (radians, counter-clockwise from east), major ticks with
// minor ones between them, optional numbers.
void arc_scale(canvas &c, float cx, float cy, float r, float a0, float a1, int majors, int minors, rgb ink,
               const std::vector<std::string> &numbers)
{
    const int steps = (majors - 1) * minors;
    for (int i = 0; i <= steps; ++i) {
        float a = a0 + (a1 - a0) * i / float(steps);
        bool major = i % minors == 0;
        float len = major ? r * 0.16f : r * 0.08f, w = major ? 1.3f : 0.7f;
        paint(c, segment(cx + r * std::cos(a), cy + r * std::sin(a), cx + (r - len) * std::cos(a),
                         cy + (r - len) * std::sin(a), w),
              ink);
        if (major && !numbers.empty()) {
            const std::string &t = numbers[size_t(i / minors) % numbers.size()];
            float rr = r * 0.68f;
            text(c, t, cx + rr * std::cos(a), cy + rr * std::sin(a) - r * 0.07f, int(r * 0.2f), r * 0.4f, ink);
        }
    }
}

// A vertical-speed dial's scale by the law the panel turns its needle with: zero at nine
// o'clock, climb over the top and descent below, each ending at the needle's stop. Ticks every
// 100 ft/min (500 on the faster dials), longer ones every 500 (1,000), thousands numbered
// where a numeral keeps clear of the one beyond it.
void vvi_scale(canvas &c, float cx, float cy, float r, const vvi_dial &d, rgb ink, bool numerals)
{
    const bool fast = d.full_fpm > 3000;
    const float minor = fast ? 500 : 100, major = fast ? 1000 : 500;
    const int steps = int(std::lround(d.full_fpm / minor));
    for (int side : {1, -1}) {
        float last_numbered = 1e9f;
        for (int i = steps; i >= (side > 0 ? 0 : 1); --i) {
            const float fpm = float(i) * minor, deg = vvi_dial_law(d, fpm);
            const float a = pi - float(side) * deg * pi / 180;  // counter-clockwise from east
            const bool big = std::fmod(fpm, major) == 0;
            const float len = big ? r * 0.16f : r * 0.08f;
            paint(c, segment(cx + r * std::cos(a), cy + r * std::sin(a), cx + (r - len) * std::cos(a),
                             cy + (r - len) * std::sin(a), big ? 1.3f : 0.7f),
                  ink);
            if (!numerals || std::fmod(fpm, 1000) != 0 || last_numbered - deg < 18) continue;
            last_numbered = deg;
            const float rr = r * 0.68f;
            text(c, std::to_string(int(fpm / 1000)), cx + rr * std::cos(a), cy + rr * std::sin(a) - r * 0.07f,
                 int(r * 0.2f), r * 0.4f, ink);
        }
    }
}

// A preset airspeed dial's scale by the law the panel turns its needle with: a tick every 10
// knots (5 on the light dials' low end is too close to read and is left out), longer ones
// every 50, each number where it keeps clear of the one before, up to the dial's top speed.
void asi_scale(canvas &c, float cx, float cy, float r, const preset_law &l, rgb ink, bool numerals)
{
    const float top = l.s[2], number_every = top > 300 ? 50.0f : 20.0f;
    float last_tick = -1e9f, last_numbered = -1e9f;
    for (float v = 0; v <= top + 0.5f; v += 10) {
        const float deg = preset_angle(l, v);
        if (deg - last_tick < 3.0f && v > 0) continue;  // the compressed low end: no smear of ticks
        last_tick = deg;
        const float a = (90 - deg) * pi / 180;
        const bool big = std::fmod(v, number_every) == 0;
        const float len = big ? r * 0.16f : r * 0.08f;
        paint(c, segment(cx + r * std::cos(a), cy + r * std::sin(a), cx + (r - len) * std::cos(a),
                         cy + (r - len) * std::sin(a), big ? 1.3f : 0.7f),
              ink);
        if (!numerals || !big || v == 0 || deg - last_numbered < 24) continue;
        last_numbered = deg;
        const float rr = r * 0.66f;
        text(c, std::to_string(int(v)), cx + rr * std::cos(a), cy + rr * std::sin(a) - r * 0.07f, int(r * 0.18f),
             r * 0.42f, ink);
    }
}

// A small dial's scale by the law the panel turns its needle with, about the needle's pivot:
// ticks every minor step of each piece of the law, longer ones numbered (or named) every major
// step where a numeral keeps clear of the one before and of the first.
void small_dial_scale(canvas &c, float cx, float cy, float r, const small_dial &d, rgb ink, bool numerals)
{
    const float k = c.w / 128.0f, px = cx + d.pivot_x * k, R = r * d.radius;
    std::vector<std::string> names;
    for (const char *n = d.names; n && *n;) {
        const char *bar = std::strchr(n, '|');
        names.emplace_back(n, bar ? size_t(bar - n) : std::strlen(n));
        n = bar ? bar + 1 : n + std::strlen(n);
    }
    std::vector<float> numbered;
    int major_index = 0;
    for (int piece = 0; piece < 2; ++piece) {
        const dial_piece &p = d.law[piece];
        if (!(p.major > 0) || !(p.minor > 0)) continue;
        const int steps = int(std::lround((p.v1 - p.v0) / p.minor));
        for (int i = piece == 0 ? 0 : 1; i <= steps; ++i) {
            const float v = p.v0 + float(i) * p.minor, deg = small_dial_angle(d, v);
            const float a = (90 - deg) * pi / 180;
            const float q = v / p.major;
            const bool big = std::fabs(q - std::round(q)) < 1e-3f;
            const float len = big ? R * 0.16f : R * 0.08f;
            paint(c, segment(px + R * std::cos(a), cy + R * std::sin(a), px + (R - len) * std::cos(a),
                             cy + (R - len) * std::sin(a), big ? 1.3f : 0.7f),
                  ink);
            if (!big) continue;
            const int index = major_index++;
            if (!numerals) continue;
            bool clear = true;
            for (float n : numbered) clear = clear && std::fabs(std::remainder(deg - n, 360.0f)) >= 24;
            std::string t;
            if (!names.empty()) t = size_t(index) < names.size() ? names[size_t(index)] : "";
            else {
                const long n = std::lround(v * d.shown);
                t = std::to_string(d.absolute ? std::labs(n) : n);
            }
            if (!clear || t.empty()) continue;
            numbered.push_back(deg);
            // On a small face, inside the long ticks by more than the numeral's own height.
            const float px_size = std::max(8.0f, R * 0.18f);
            const float rr = c.w >= 96 ? R * 0.66f : R * 0.84f - 1.2f * px_size;
            text(c, t, px + rr * std::cos(a), cy + rr * std::sin(a) - 0.35f * px_size, int(px_size), R * 0.42f, ink);
        }
    }
}

void annunciator_lens(canvas &c, const entry &e, float cx, float cy, float hw, float hh, bool lit);

void round_face(canvas &c, const look &l, float &cx, float &cy, float &r)
{
    cx = c.w / 2.0f, cy = c.h / 2.0f;
    float R = std::min(c.w, c.h) / 2.0f;
    paint(c, disc(cx, cy, R - 0.5f), mix(l.housing, col(0, 0, 0), 0.45f));
    paint(c, disc(cx, cy, R - 1.5f), l.housing);
    paint(c, disc(cx, cy, R * 0.88f), mix(l.housing, col(0, 0, 0), 0.6f));
    r = R * 0.85f;
    paint(c, disc(cx, cy, r), l.face);
}

// The turn instruments: the panel turns a wings bar (101, level at 90 degrees) or a needle (102,
// upright) by the turn reading. The face marks where the pointer lies level and where a turn at
// the standard 3 degrees a second of yaw puts it, which the reading's 0.6333 x 8.696 degrees of
// pointer for each degree a second of yaw makes 16.5 degrees either way; L and R tell the sides.
void draw_turn(canvas &c, const entry &e, const look &l)
{
    float cx, cy, r;
    round_face(c, l, cx, cy, r);
    const float standard = 3.0f * 0.6333f * 8.696f;
    const bool bar = e.code == 101;
    auto mark = [&](float clockwise_deg, float w) {
        const float a = (90 - clockwise_deg) * pi / 180;
        paint(c, segment(cx + r * 0.98f * std::cos(a), cy + r * 0.98f * std::sin(a), cx + r * 0.8f * std::cos(a),
                         cy + r * 0.8f * std::sin(a), w),
              l.ink);
    };
    // Level (both ends of the bar, or the needle's tip upright), and the lower wing's tip or the
    // needle at a standard-rate turn either way.
    const float right = bar ? 90 + standard : standard, left = bar ? 270 - standard : -standard;
    for (float level : bar ? std::vector<float>{90, 270} : std::vector<float>{0}) mark(level, 1.6f);
    mark(right, 1.6f);
    mark(left, 1.6f);
    for (auto side : {std::pair<float, const char *>{right, "R"}, {left, "L"}}) {
        const float a = (90 - side.first) * pi / 180, rr = r * 0.62f;
        text(c, side.second, cx + rr * std::cos(a), cy + rr * std::sin(a) - r * 0.07f, int(r * 0.2f), r * 0.3f, l.ink);
    }
    if (c.w >= 96) {
        text(c, bar ? "TURN COORDINATOR" : "TURN", cx, cy - r * 0.45f, int(r * 0.13f), r * 1.1f, l.accent);
        text(c, "2 MIN", cx, cy - r * 0.68f, int(r * 0.13f), r * 0.6f, l.ink);
    }
    paint(c, disc(cx, cy, r * 0.06f), mix(l.face, l.ink, 0.4f));
}

// The small engine and electrical dials: without a scale of the aircraft's own the panel swings
// their needle through a 66 x 30 window about the centre, pivoted 40 units below it, 30 degrees
// either way from upright (low end left); the face prints that window's scale and no other.
bool window_dial(int code) { return (code >= 324 && code <= 328) || code == 412; }

void draw_window_dial(canvas &c, const entry &e, const look &l, float cx, float cy, float r)
{
    const float k = c.w / 128.0f;  // face pixels to a panel unit at size 1
    const float px = cx, py = cy - 40 * k;
    paint(c, box(cx - 33 * k, cy - 15 * k, cx + 33 * k, cy + 15 * k, 2), mix(l.face, l.ink, 0.08f));
    for (int i = 0; i <= 10; ++i) {
        const float a = (90 - (-30 + 6.0f * float(i))) * pi / 180;
        const bool big = i % 5 == 0;
        const float r0 = (big ? 40 : 44) * k, r1 = 50 * k;
        paint(c, segment(px + r0 * std::cos(a), py + r0 * std::sin(a), px + r1 * std::cos(a), py + r1 * std::sin(a),
                         big ? 1.3f : 0.7f),
              l.ink);
    }
    // No hub: the needle's pivot lies hidden below the window.
    if (c.w >= 96) text(c, caption(e), cx, cy - r * 0.6f, int(r * 0.15f), r * 0.95f, l.accent);
}

void draw_round(canvas &c, const entry &e, const look &l)
{
    if (e.code == 101 || e.code == 102) return draw_turn(c, e, l);
    float cx, cy, r;
    round_face(c, l, cx, cy, r);
    if (window_dial(e.code)) return draw_window_dial(c, e, l, cx, cy, r);
    const float k = c.w / 128.0f;
    if (e.code == 339) {
        // The stall warning: a red lens the atlas lights at the same size with the same caption.
        for (const sprite_row &s : sprite_rows)
            if (s.look == LOOK_ANNUNCIATOR && e.code >= s.type_lo && e.code <= s.type_hi)
                annunciator_lens(c, e, cx, cy, s.hw * k, s.hh * k, false);
        return;
    }
    if (e.code == 449) {
        // The load still to jettison: nine segments, which the panel lights from the left as
        // the load's share of the full one, between E and F.
        paint(c, box(cx - 35 * k, cy - 6 * k, cx + 35 * k, cy + 6 * k, 2), col(8, 8, 8));
        for (int j = 0; j < 9; ++j) {
            const float x = cx + (-30 + 7.5f * float(j)) * k;
            paint(c, box(x - 3.2f * k, cy - 4 * k, x + 3.2f * k, cy + 4 * k, 1), col(14, 50, 20));
        }
        text(c, "E", cx - 30 * k, cy - 17 * k, int(10 * k), 10 * k, l.ink);
        text(c, "F", cx + 30 * k, cy - 17 * k, int(10 * k), 10 * k, l.ink);
        if (c.w >= 96) text(c, caption(e), cx, cy + 14 * k, int(r * 0.15f), r * 0.95f, l.accent);
        return;
    }
    if (ins_panel_draws_scale(e.code)) {
        // The panel draws this dial's scale and arcs from the aircraft's own limits.
        if (c.w >= 96) text(c, caption(e), cx, cy - r * 0.3f, int(r * 0.15f), r * 0.95f, l.accent);
        paint(c, disc(cx, cy, r * 0.06f), mix(l.face, l.ink, 0.4f));
        return;
    }
    const float a0 = 225 * pi / 180, a1 = -45 * pi / 180;
    // No coloured arcs: where they lie is the aircraft's, and the panel draws them on the scales
    // it generates.
    std::vector<std::string> numbers;
    if (c.w >= 96) numbers = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    if (has(e.name, "altimeter") || e.name == "cabin_alt") {  // the cabin's needles turn as an altimeter's
        arc_scale(c, cx, cy, r, pi / 2, pi / 2 - 2 * pi * 0.9f, 10, 5, l.ink, numbers);
    } else if (has(e.name, "clock") || has(e.name, "timer")) {
        arc_scale(c, cx, cy, r, pi / 2, pi / 2 - 2 * pi * 11 / 12.0f, 12, 5, l.ink,
                  {"12", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"});
    } else if (const vvi_dial *d = vvi_dial_of(e.code)) {
        vvi_scale(c, cx, cy, r, *d, l.ink, !numbers.empty());
    } else if (const preset_law *p = preset_of(e.code)) {
        asi_scale(c, cx, cy, r, *p, l.ink, !numbers.empty());
    } else if (small_dial_of(e.code)) {
        for (int k = 0; const small_dial *d = small_dial_of(e.code, k); ++k)
            small_dial_scale(c, cx, cy, r, *d, l.ink, !numbers.empty() || d->names);
        if (c.w >= 96 && small_dial_of(e.code)->unit)
            text(c, small_dial_of(e.code)->unit, cx, cy - r * 0.5f, int(r * 0.12f), r * 0.8f, l.ink);
        if (small_dial_of(e.code)->pivot_x != 0) {
            // The needles pivot either side: the caption goes below their scales.
            if (c.w >= 96) text(c, caption(e), cx, cy - r * 0.75f, int(r * 0.15f), r * 0.95f, l.accent);
            return;
        }
    } else {
        // A dial whose needle law the face does not share: ticks to read its movement by, and
        // no numbers (a printed 0 to 10 matched no needle).
        arc_scale(c, cx, cy, r, a0, a1, 11, 2, l.ink, {});
    }
    if (c.w >= 96) text(c, caption(e), cx, cy - r * 0.3f, int(r * 0.15f), r * 0.95f, l.accent);
    paint(c, disc(cx, cy, r * 0.06f), mix(l.face, l.ink, 0.4f));
}

void draw_attitude(canvas &c, const entry &e, const look &l)
{
    float cx, cy, r;
    round_face(c, l, cx, cy, r);
    paint(c, clip(disc(cx, cy, r), [&](float, float y) { return y >= cy; }), col(40, 110, 200));
    paint(c, clip(disc(cx, cy, r), [&](float, float y) { return y < cy; }), col(120, 80, 40));
    paint(c, segment(cx - r, cy, cx + r, cy, 1.2f), col(255, 255, 255));
    for (int deg : {-60, -30, -20, -10, 10, 20, 30, 60}) {
        float a = (90 + deg) * pi / 180;
        paint(c, segment(cx + r * std::cos(a), cy + r * std::sin(a), cx + r * 0.85f * std::cos(a),
                         cy + r * 0.85f * std::sin(a), 1.2f),
              col(255, 255, 255));
    }
    // The fixed aircraft symbol.
    rgb sym = col(255, 200, 40);
    paint(c, segment(cx - r * 0.55f, cy, cx - r * 0.18f, cy, 2.0f), sym);
    paint(c, segment(cx + r * 0.18f, cy, cx + r * 0.55f, cy, 2.0f), sym);
    paint(c, disc(cx, cy, 2.5f), sym);
    (void)e;
}

// A compass card about (cx, cy): a tick every 10 degrees and the cardinal letters and
// numbers every 30, north up. Instrument faces, the atlas cards and the roses share it.
void card_face(canvas &c, float cx, float cy, float r, rgb ink, rgb accent)
{
    arc_scale(c, cx, cy, r, pi / 2, pi / 2 - 2 * pi * 35 / 36.0f, 36, 1, ink, {});
    const char *card[] = {"N", "3", "6", "E", "12", "15", "S", "21", "24", "W", "30", "33"};
    for (int i = 0; i < 12; ++i) {
        float a = pi / 2 - i * pi / 6, rr = r * 0.7f;
        text(c, card[i], cx + rr * std::cos(a), cy + rr * std::sin(a) - r * 0.07f, int(r * 0.2f), r * 0.3f,
             i % 3 == 0 ? accent : ink);
    }
}

void draw_compass(canvas &c, const entry &e, const look &l)
{
    float cx, cy, r;
    round_face(c, l, cx, cy, r);
    // The lubber line at the top.
    paint(c, segment(cx, cy + r * 1.02f, cx, cy + r * 0.84f, 1.5f), col(255, 140, 0));
    // The panel turns its own card over the face; a printed one would show a second card.
    if (ins_panel_turns_card(e.code)) return;
    card_face(c, cx, cy, r, l.ink, l.accent);
    if (c.w >= 96) text(c, caption(e), cx, cy - r * 0.2f, int(r * 0.14f), r * 0.9f, mix(l.ink, l.face, 0.35f));
}

void draw_tape(canvas &c, const entry &e, const look &l)
{
    housing_box(c, l, 3);
    const bool wide = c.w > c.h;
    float x0 = 4, y0 = 4, x1 = c.w - 4.0f, y1 = c.h - (wide ? 4.0f : 16.0f);
    paint(c, box(x0, y0, x1, y1, 2), l.face);
    if (wide) {
        // A slip ball's tube.
        paint(c, box(c.w * 0.15f, y0 + 4, c.w * 0.85f, y1 - 4, (y1 - y0 - 8) / 2), col(220, 220, 200));
        paint(c, segment(c.w * 0.45f, y0 + 3, c.w * 0.45f, y1 - 3, 0.8f), l.face);
        paint(c, segment(c.w * 0.55f, y0 + 3, c.w * 0.55f, y1 - 3, 0.8f), l.face);
        return;
    }
    const int n = 20;
    for (int i = 0; i <= n; ++i) {
        float y = y0 + 3 + (y1 - y0 - 6) * i / float(n);
        float len = i % 5 == 0 ? (x1 - x0) * 0.45f : (x1 - x0) * 0.22f;
        paint(c, segment(x1 - 2, y, x1 - 2 - len, y, i % 5 == 0 ? 1.0f : 0.6f), l.ink);
    }
    text(c, caption(e), c.w / 2.0f, c.h - 12.0f, 9, c.w - 6.0f, l.accent);
}

void lamp_key(canvas &c, float cx, float cy, float hw, float hh, const char *t, bool warm, rgb ink);

void draw_digital(canvas &c, const entry &e, const look &l)
{
    housing_box(c, l, 3);
    // The autopilot's selectors with a read-out: the read-out's window left of the centre and
    // the knob at (26, -2) from it, where the panel prints the target and takes the turns.
    if (starts(e.name, "ott_seldisp_")) {
        const float ox = c.w / 2.0f, oy = c.h / 2.0f;
        paint(c, box(ox - 24, oy - 6, ox + 14, oy + 11, 2), col(6, 8, 6));
        text(c, caption(e), ox - 5, c.h - 10.0f, 9, 40, l.ink);
        paint(c, disc(ox + 26, oy - 2, 10.5f), col(10, 10, 12));
        paint(c, disc(ox + 26, oy - 2, 9.5f), col(40, 40, 44));
        for (int j = 0; j < 16; ++j) {
            const float a = float(j) * pi / 8;
            paint(c, segment(ox + 26 + 7.5f * std::cos(a), oy - 2 + 7.5f * std::sin(a), ox + 26 + 9.3f * std::cos(a),
                             oy - 2 + 9.3f * std::sin(a), 0.5f),
                  col(90, 90, 96), ox + 14, oy - 14, ox + 38, oy + 10);
        }
        paint(c, disc(ox + 26, oy - 2, 6), col(64, 64, 70));
        return;
    }
    if (e.name == "EFIS_map_mode") {
        // The map's layer keys where the panel takes their clicks (20 units apart from 51 left
        // of the centre, 2 below it), in the order of the layers it lights them for.
        static const char *const layers[6] = {"WX", "TCAS", "APT", "WPT", "VOR", "NDB"};
        for (const sprite_row &s : sprite_rows)
            if (s.look == LOOK_KEY_LAMP && e.code >= s.type_lo && e.code <= s.type_hi) {
                for (int k = 0; k < 6; ++k)
                    lamp_key(c, c.w / 2.0f - 51 + 20.0f * float(k), c.h / 2.0f - 2, s.hw, s.hh, layers[k], false, l.ink);
                break;
            }
        return;
    }
    const float label_h = c.h >= 40 ? 14.0f : 10.0f;
    paint(c, box(4, 3, c.w - 4.0f, c.h - label_h, 2), col(10, 16, 10));
    text(c, "8888", c.w / 2.0f, 6, int(c.h - label_h - 6), c.w - 12.0f, col(30, 44, 30));
    text(c, caption(e), c.w / 2.0f, c.h - label_h + 2, int(label_h - 3), c.w - 8.0f, l.ink);
}

// A radio stack key's lamp: a lens along the top of the key of half-size (hw, hh) about (cx, cy).
// The face draws it unlit over the key's caption and the atlas lit in a cell of the key's size,
// so lighting it changes only its colours; warm white or green as warm_key_lamp tells.
void key_lamp(canvas &c, float cx, float cy, float hw, float hh, bool lit, bool warm)
{
    const float y1 = cy + hh - 1.2f, y0 = y1 - std::max(2.2f, 0.42f * hh);
    const rgb on = warm ? col(255, 236, 170) : col(90, 240, 110), off = warm ? col(58, 52, 36) : col(18, 52, 24);
    paint(c, box(cx - hw + 1.2f, y0, cx + hw - 1.2f, y1, 1), lit ? on : off);
    if (lit) paint(c, box(cx - hw + 2.2f, y1 - 1.0f, cx + hw - 2.2f, y1 - 0.4f), mix(on, col(255, 255, 255), 0.6f));
}

// A key's caption in the room below its lamp, as large as that room allows up to 9 pixels.
void key_caption(canvas &c, const char *t, float cx, float cy, float hw, float hh, rgb ink)
{
    const float room = 2 * hh - std::max(2.2f, 0.42f * hh) - 2.4f;
    const int px = int(std::max(4.0f, std::min(room, 9.0f)));
    text(c, t, cx, cy - hh + 1.0f + 0.5f * (room - float(px)) + 0.15f * float(px), px, 2 * hw - 1.5f, ink);
}

// A key of half-size (hw, hh) with its lamp unlit over its caption, where the atlas lights the lamp.
void lamp_key(canvas &c, float cx, float cy, float hw, float hh, const char *t, bool warm, rgb ink)
{
    paint(c, box(cx - hw, cy - hh, cx + hw, cy + hh, 1.5f), col(30, 30, 34));
    key_lamp(c, cx, cy, hw, hh, false, warm);
    if (t) key_caption(c, t, cx, cy, hw, hh, ink);
}

// A gear light's lens of half-size (hw, hh) in its dark rim: on the face unlit, in the atlas lit
// red (k = 0, a leg in transit), green (1, down and locked) or amber (2).
void gear_lamp(canvas &c, float cx, float cy, float hw, float hh, int k, bool lit)
{
    const rgb on[3] = {col(255, 60, 40), col(70, 235, 90), col(255, 190, 40)};
    paint(c, box(cx - hw, cy - hh, cx + hw, cy + hh, 2), col(12, 12, 12));
    paint(c, box(cx - hw + 0.9f, cy - hh + 0.9f, cx + hw - 0.9f, cy + hh - 0.9f, 1.5f), lit ? on[k % 3] : col(40, 42, 38));
    if (lit) paint(c, disc(cx - 0.35f * hw, cy + 0.35f * hh, 0.8f), mix(on[k % 3], col(255, 255, 255), 0.7f));
}

// The approach indexer's light k in the box of half-size (hw, hh): 0 the chevron pointing down
// (green), 1 the ring (amber), 2 the chevron pointing up (red); dark on the face, lit in the atlas.
void indexer_light(canvas &c, float cx, float cy, float hw, float hh, int k, bool lit)
{
    const rgb on[3] = {col(70, 235, 90), col(255, 190, 40), col(255, 60, 40)};
    const rgb off[3] = {col(16, 52, 20), col(66, 48, 10), col(70, 18, 12)};
    const rgb ink = lit ? on[k % 3] : off[k % 3];
    if (k % 3 == 1) {
        const float r = std::min(hw, hh) - 1.0f;
        paint(c, clip(disc(cx, cy, r), [&](float x, float y) { return std::hypot(x - cx, y - cy) > r - 2.2f; }), ink);
        return;
    }
    const float tip = k % 3 == 0 ? cy - hh + 1.5f : cy + hh - 1.5f, ends = k % 3 == 0 ? cy + hh - 1.5f : cy - hh + 1.5f;
    paint(c, segment(cx - hw + 1.5f, ends, cx, tip, 1.2f), ink);
    paint(c, segment(cx + hw - 1.5f, ends, cx, tip, 1.2f), ink);
}

// A small indicator lamp of half-size (hw, hh), unlit on the face and lit in the atlas.
void indicator(canvas &c, float cx, float cy, float hw, float hh, bool lit)
{
    paint(c, box(cx - hw, cy - hh, cx + hw, cy + hh, std::min(hw, hh)), col(10, 10, 10));
    paint(c, box(cx - hw + 0.7f, cy - hh + 0.7f, cx + hw - 0.7f, cy + hh - 0.7f, std::min(hw, hh) - 0.7f),
          lit ? col(90, 240, 110) : col(18, 52, 24));
    if (lit) paint(c, disc(cx - 0.3f * hw, cy + 0.3f * hh, 0.6f), col(220, 255, 225));
}

// A marker beacon lamp's lens of radius r with its letter, k = 0 outer (blue), 1 middle (amber),
// 2 inner (white); the face draws it unlit and the atlas lit.
void marker_lens(canvas &c, float cx, float cy, float r, int k, bool lit)
{
    static const char *const letter[3] = {"O", "M", "I"};
    const rgb on[3] = {col(80, 130, 255), col(255, 190, 40), col(250, 250, 250)};
    const rgb off[3] = {col(16, 24, 60), col(70, 50, 10), col(60, 60, 60)};
    paint(c, disc(cx, cy, r + 0.8f), col(12, 12, 12));
    paint(c, disc(cx, cy, r), lit ? on[k % 3] : off[k % 3]);
    const rgb ink = lit ? col(20, 20, 20) : mix(off[k % 3], col(255, 255, 255), 0.35f);
    const int px = int(std::max(5.0f, 1.4f * r));
    text(c, letter[k % 3], cx, cy - 0.36f * float(px), px, 1.6f * r, ink);
}

// The marks of a rotary selector's positions about the face's centre, under the knob sprite.
void selector_marks(canvas &c, const look &l, float cx, float cy, int positions)
{
    paint(c, disc(cx, cy, 10.5f), mix(l.housing, col(0, 0, 0), 0.6f));
    for (int k = 0; k < positions; ++k) {
        const float a = (135.0f - 45.0f * float(k)) * pi / 180;
        paint(c, segment(cx + 11.5f * std::cos(a), cy + 11.5f * std::sin(a), cx + 14.5f * std::cos(a),
                         cy + 14.5f * std::sin(a), 0.8f),
              l.ink);
    }
}

void draw_switch(canvas &c, const entry &e, const look &l)
{
    housing_box(c, l, 3);
    float cx = c.w / 2.0f;
    if (const int n = selector_positions_of(e.code)) {
        selector_marks(c, l, cx, c.h / 2.0f, n);
        text(c, caption(e), cx, 1.5f, 6, c.w - 2.0f, l.ink);
        return;
    }
    if (sprite_look_of(e.code, 0) == LOOK_GEAR_HANDLE) {
        // The slot the handle's sprite moves in, and where up and down are.
        paint(c, box(cx - 3.5f, 1.5f, cx + 3.5f, c.h - 1.5f, 2), col(10, 10, 10));
        text(c, "UP", cx + 9.5f, c.h - 9.0f, 6, 12, l.ink);
        text(c, "DN", cx + 9.5f, 2.0f, 6, 12, l.ink);
        text(c, "GEAR", cx - 10.0f, c.h / 2.0f - 3, 6, 11, l.ink);
        return;
    }
    if (sprite_look_of(e.code, 0) == LOOK_GEAR_LAMP) {
        // A gear leg's light in its ring: the lens unlit where the atlas lights it (press to test).
        for (const sprite_row &s : sprite_rows)
            if (s.look == LOOK_GEAR_LAMP && e.code >= s.type_lo && e.code <= s.type_hi) {
                paint(c, disc(cx, c.h / 2.0f, s.hw + 3), col(70, 70, 74));
                paint(c, disc(cx, c.h / 2.0f, s.hw + 2), col(20, 20, 22));
                gear_lamp(c, cx, c.h / 2.0f, s.hw, s.hh, 0, false);
                break;
            }
        text(c, "GEAR", cx, 1.5f, 6, c.w - 2.0f, l.ink);
        return;
    }
    if (sprite_look_of(e.code, 0) == LOOK_TOGGLE_ON) {
        // Off: the lever down in its slot; the panel draws it up over this when the switch is on.
        paint(c, box(cx - 5, 7, cx + 5, c.h - 3.0f, 2), col(10, 10, 10));
        paint(c, segment(cx, c.h / 2.0f, cx, 11.5f, 2.2f), col(170, 170, 176));
        paint(c, disc(cx, 11, 2.8f), col(215, 215, 220));
        text(c, caption(e), cx, 1.5f, 6, c.w - 2.0f, l.ink);
        return;
    }
    paint(c, box(cx - 5, 8, cx + 5, c.h - 9.0f, 2), col(10, 10, 10));
    paint(c, segment(cx, c.h / 2.0f, cx, c.h - 6.0f, 2.6f), col(210, 210, 214));
    paint(c, disc(cx, c.h - 6.0f, 3.2f), col(235, 235, 238));
    text(c, caption(e), cx, 1.5f, 7, c.w - 2.0f, l.ink);
}

void draw_push(canvas &c, const entry &e, const look &l)
{
    housing_box(c, l, 3);
    if (sprite_look_of(e.code, 0) == LOOK_KEY_LAMP) {
        // An action button or a display page's button: its key the size of the lamp's cell the
        // panel lights over it.
        for (const sprite_row &s : sprite_rows)
            if (s.look == LOOK_KEY_LAMP && e.code >= s.type_lo && e.code <= s.type_hi) {
                lamp_key(c, c.w / 2.0f, c.h / 2.0f, s.hw, s.hh, caption(e).c_str(), warm_key_lamp(e.code), l.ink);
                return;
            }
    }
    paint(c, box(3, 3, c.w - 3.0f, c.h - 3.0f, 2), mix(l.housing, col(0, 0, 0), 0.55f));
    paint(c, box(4, 4, c.w - 4.0f, c.h - 4.0f, 2), mix(l.housing, col(255, 255, 255), 0.12f));
    std::string t = caption(e);
    // The autopilot's engage buttons: the lamp bar the panel lights, dark, over the caption.
    if (sprite_look_of(e.code, 0) == LOOK_ENGAGE) {
        paint(c, box(c.w / 2.0f - 9, c.h / 2.0f + 4, c.w / 2.0f + 9, c.h / 2.0f + 8, 1), col(44, 40, 30));
        text(c, t, c.w / 2.0f, c.h / 2.0f - 8, 8, c.w - 8.0f, l.ink);
        return;
    }
    // The reaction-control buttons: a sign and an axis.
    if (starts(e.name, "roc_")) t = std::string(has(e.name, "pos") ? "+" : "-") + t.substr(t.size() - 3);
    text(c, t, c.w / 2.0f, c.h / 2.0f - 3, std::min(10, c.h / 2), c.w - 6.0f, l.ink);
}

void draw_knob(canvas &c, const entry &e, const look &l)
{
    float cx = c.w / 2.0f, cy = c.h / 2.0f - 5, r = std::min(c.w, c.h) / 2.0f - 10;
    paint(c, box(0, 0, float(c.w), float(c.h), 4), l.housing);
    for (int i = 0; i < 7; ++i) {
        float a = (225 - 45 * i) * pi / 180;
        paint(c, segment(cx + (r + 2) * std::cos(a), cy + (r + 2) * std::sin(a), cx + (r + 5) * std::cos(a),
                         cy + (r + 5) * std::sin(a), 0.7f),
              l.ink);
    }
    paint(c, disc(cx, cy, r), col(20, 20, 22));
    for (int i = 0; i < 16; ++i) {
        float a = i * pi / 8;
        paint(c, segment(cx + r * 0.8f * std::cos(a), cy + r * 0.8f * std::sin(a), cx + r * std::cos(a),
                         cy + r * std::sin(a), 0.6f),
              col(70, 70, 74));
    }
    paint(c, segment(cx, cy, cx, cy + r * 0.9f, 1.2f), col(240, 240, 240));
    text(c, caption(e), cx, c.h - 8.0f, 7, c.w - 4.0f, l.ink);
}

void atlas_sprite(canvas &c, const sprite_row &s, rgb ink);
bool parse(int code, entry &e);

void draw_lever(canvas &c, const entry &e, const look &l)
{
    const std::string &n = e.name;
    rgb knob = col(20, 20, 20);
    if (has(n, "prop")) knob = col(30, 60, 190);
    if (has(n, "mix")) knob = col(200, 30, 30);
    if (has(n, "heat") || has(n, "cowl")) knob = col(150, 150, 150);
    if (has(n, "flap")) knob = col(235, 235, 235);
    if (has(n, "sbrake") || has(n, "collective")) knob = col(90, 90, 96);
    if (has(n, "trim")) knob = col(60, 60, 60);
    paint(c, box(0, 0, float(c.w), float(c.h), 3), l.housing);
    float cx = c.w / 2.0f;
    const int wheel = sprite_look_of(e.code, 0);
    if (wheel == LOOK_WHEEL_UPRIGHT || wheel == LOOK_WHEEL_ACROSS) {
        // A trim wheel at rest where the panel draws it turning: its rim in a dark well, the
        // ridges of the sprite's first frame.
        sprite_row still{e.code, e.code, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, sprite_look(wheel)};
        for (const sprite_row &r : sprite_rows)
            if (r.type_lo <= e.code && e.code <= r.type_hi) still.hw = r.hw, still.hh = r.hh;
        still.cx = cx + (wheel == LOOK_WHEEL_UPRIGHT ? -2.0f : 0.0f);
        still.cy = c.h / 2.0f + (wheel == LOOK_WHEEL_UPRIGHT ? 0.0f : 2.0f);
        paint(c, box(still.cx - still.hw - 2, still.cy - still.hh - 2, still.cx + still.hw + 2, still.cy + still.hh + 2, 3),
              col(8, 8, 8));
        atlas_sprite(c, still, l.ink);
        text(c, caption(e).substr(0, 5), cx, c.h - 13.0f, 8, c.w - 2.0f, l.ink);
        return;
    }
    paint(c, box(cx - 2.5f, 10, cx + 2.5f, c.h - 18.0f, 1.5f), col(6, 6, 6));
    for (int i = 0; i <= 8; ++i) {
        float y = 12 + (c.h - 32.0f) * i / 8;
        paint(c, segment(2, y, 7, y, 0.5f), l.ink);
    }
    // The panel draws the handles of the levers and flap handles, and the trim indicators'
    // pointers, where the setting puts them; a handle printed here would stand still beside
    // it. The trim wheels keep theirs.
    if (!ins_panel_moves_handle(e.code)) {
        paint(c, box(cx - 11, 20, cx + 11, 34, 4), knob);
        paint(c, box(cx - 9, 30, cx + 9, 33, 2), mix(knob, col(255, 255, 255), 0.35f));
    }
    // The lever's first word: THRO, PROP, MIX ...
    std::string t = caption(e);
    if (t.rfind("SLIDER ", 0) == 0) t = t.substr(7);
    t = t.substr(0, std::min(t.find(' '), size_t(5)));
    text(c, t, cx, c.h - 13.0f, 8, c.w - 2.0f, l.ink);
}

// Where a head's read-outs, knobs and buttons are, in panel units about its centre (y up), so
// the picture puts them under the numbers and click areas the panel draws and tests there:
// 'w' a window of `a` characters, 'k' a concentric knob of radius a, 'b' a button of half-size a,
// 'L' a key of half-size a with its lamp unlit over its caption, 'i' an indicator lamp unlit,
// 'o' a marker lens of radius a (its label the lamp's index, 0 outer to 2 inner), 'l' the
// transponder's reply lamp and 'p' the transponder knob's position marks about radius a.
struct face_part {
    char kind;
    float x, y, a;
    const char *label = nullptr;  // a button's key cap
};
std::vector<face_part> radio_face(const std::string &n)
{
    const std::vector<face_part> nav_com_ga = {{'w', -16, 8, 6}, {'k', 10, -15, 14}};
    const std::vector<face_part> nav_com_ff = {{'w', -31, 23, 6}, {'w', -31, 13, 6}, {'k', 15, -22, 14}, {'b', 24, 20, 5}};
    for (const char *g : {"rad_nav1_GA", "rad_nav2_GA", "rad_com1_GA", "rad_com2_GA"})
        if (n == g) return nav_com_ga;
    for (const char *f : {"rad_nav1ff_BC", "rad_nav2ff_BC", "rad_com1ff_BC", "rad_com2ff_BC"})
        if (n == f) return nav_com_ff;
    if (n == "rad_navcom1_GA" || n == "rad_navcom2_GA")
        return {{'w', 25, 8, 6}, {'w', -57, 8, 6}, {'k', 51, -15, 14}, {'k', -31, -15, 14}};
    if (n == "rad_navcom1ff_BC" || n == "rad_navcom2ff_BC")
        return {{'w', 10, 23, 6},  {'w', 10, 13, 6},    {'w', -70, 23, 6}, {'w', -70, 13, 6},
                {'k', 56, -22, 9}, {'k', -24, -22, 9}, {'b', 65, 20, 5},  {'b', -15, 20, 5}};
    if (n == "rad_ADF1_GA" || n == "rad_ADF2_GA")
        return {{'w', -10, 2, 3}, {'b', -18, -10, 7}, {'b', 0, -10, 7}, {'b', 18, -10, 7}};
    if (n == "rad_ADF1ff_BC" || n == "rad_ADF2ff_BC")
        return {{'w', -15, 23, 3}, {'w', -15, 13, 3}, {'k', 16, -21, 9}, {'b', 25, 18, 4}};
    // The receiver keys, each with its lamp and caption, in the order of their lamps' cells.
    if (n == "rad_navcomadfFF_HM") {
        std::vector<face_part> f = {{'w', -64, 15, 6}, {'w', 20, 15, 6}, {'k', 54, -18, 13}, {'b', 0, 18, 7}};
        int k = 0;
        for (float x : {-45.0f, -18.0f, 9.0f})
            for (float y : {-7.0f, -27.0f}) {
                f.push_back({'L', x, y, 8, radio_key_caption(231, k++)});
                f.push_back({'i', x, y + 9, 0});
            }
        return f;
    }
    if (n == "rad_NavComADFff_HM2") {
        std::vector<face_part> f = {{'w', -40, 8, 6}, {'w', 15, 8, 6}, {'k', 37, 0, 9}, {'b', 0, 14, 5}};
        int k = 0;
        for (float x : {-37.0f, -14.0f, 9.0f})
            for (float y : {0.0f, -10.0f}) f.push_back({'L', x, y, 5, radio_key_caption(474, k++)});
        return f;
    }
    if (n == "rad_audiopanel_GA") {
        std::vector<face_part> f;
        int k = 0;
        for (float x : {-17.0f, 10.0f, 37.0f, 64.0f})
            for (float y : {6.0f, -6.0f}) f.push_back({'L', x, y, 5, radio_key_caption(211, k++)});
        return f;
    }
    if (n == "rad_audiopanel_BC") {
        std::vector<face_part> f;
        for (int k = 0; k < 8; ++k) f.push_back({'L', -78.0f + 22.0f * float(k), 2, 8, radio_key_caption(212, k)});
        return f;
    }
    if (n == "rad_markers_GA" || n == "rad_markers_BC")
        return {{'o', -11, 0, 5, "0"}, {'o', 0, 0, 5, "1"}, {'o', 11, 0, 5, "2"}};
    if (n == "rad_transponder_GA") {
        std::vector<face_part> f = {{'b', -68, 8, 6}, {'p', 62, -2, 9}, {'k', 62, -2, 9}};
        for (float x : {-38.0f, -15.0f, 8.0f, 31.0f}) f.push_back({'w', x, 5, 1});
        for (float x : {-37.0f, -14.0f, 9.0f, 32.0f}) f.push_back({'k', x, -11, 7});
        return f;
    }
    if (n == "rad_transponder_BC")
        return {{'w', -25, 17, 5}, {'k', 16, -21, 9}, {'b', -3, -12, 6}, {'p', -19, -20, 8}, {'k', -19, -20, 8}};
    // The keypad transponders: the code's window, the keys 0-7 and clear, the ident button, the
    // reply lamp and the mode knob, each where the panel draws or takes clicks.
    if (n == "rad_transponder_HM" || n == "rad_Transponder_HM2") {
        const bool big = n == "rad_transponder_HM";
        const float cols[3] = {big ? -30.0f : -41.0f, big ? -16.0f : -27.0f, big ? -2.0f : -13.0f};
        const float rows[3] = {big ? 11.0f : 10.0f, big ? -4.0f : 0.0f, big ? -19.0f : -10.0f};
        static const char *const caps[3][3] = {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "0", "CLR"}};
        std::vector<face_part> f = {{'w', big ? 27.0f : 14.0f, big ? 8.0f : 4.0f, 4.6f},
                                    {'b', big ? 17.0f : 4.0f, big ? -15.0f : -9.0f, big ? 6.0f : 4.0f, "ID"},
                                    {'l', big ? -16.0f : 4.0f, big ? 21.0f : 8.0f, 4},
                                    {'p', big ? 50.0f : 27.0f, big ? -17.0f : -5.0f, 9},
                                    {'k', big ? 50.0f : 27.0f, big ? -17.0f : -5.0f, 9}};
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k) f.push_back({'b', cols[k], rows[r], big ? 6.0f : 4.5f, caps[r][k]});
        return f;
    }
    // The DME heads: a window under each read-out and its field mark, the mode and receiver
    // buttons whose lamps the panel lights, and the frequency knob.
    if (n == "rad_DME_all_GA")
        return {{'w', -76, 2, 7},  {'w', -76, -8, 7},  {'w', -22, 2, 4.6f}, {'L', 18, 4, 5, "DME"},
                {'L', 30, 4, 5, "FRQ"}, {'L', 42, 4, 5, "GS"}, {'L', 30, -6, 5, "1"}, {'L', 42, -6, 5, "2"},
                {'k', 63, -1, 13}};
    if (n == "rad_DME_frq_GA")
        return {{'w', -76, -1, 7}, {'w', -22, -1, 6.6f}, {'L', 30, -1, 5, "FRQ"}, {'L', 42, -1, 5, "GS"},
                {'k', 63, -8, 13}};
    if (n == "rad_DME_frqff_BC") return {{'w', -35, 20, 7}, {'w', -35, 10, 7}, {'b', 24, 20, 5}, {'k', 17, -22, 10}};
    if (n == "rad_DME_n12_GA") return {{'w', -76, -1, 16.6f}, {'L', 54, -1, 5, "1"}, {'L', 66, -1, 5, "2"}};
    if (n == "rad_DME_n12ff_BC") return {{'w', -35, 20, 7}, {'w', -35, 10, 10.6f}, {'b', 22, -20, 5}};
    // The GPS units: a window under each read-out row (name; identifier, course and distance;
    // speed and time; the course needle but on the HM unit) from the read-outs' corner, and the
    // four mode buttons and four cursor buttons where the unit takes clicks.
    const struct {
        const char *name;
        float tx, ty;
        int rows;
        float buttons[8][2];
    } gps[] = {
        {"rad_GPS_GA", -7, -4, 4, {{64, 11}, {64, -4}, {64, -19}, {64, -34}, {53, 30}, {73, 30}, {63, 20}, {63, 40}}},
        {"rad_GPS_BC", 17, -6, 4,
         {{-64, 25}, {-64, 10}, {-64, -5}, {-64, -20}, {15, -45}, {35, -45}, {-5, -45}, {-25, -45}}},
        {"rad_GPS_HM", 10, -3, 3,
         {{-50, -16}, {-25, -16}, {-50, -33}, {-25, -33}, {0, -16}, {50, -16}, {25, -33}, {25, -16}}}};
    for (const auto &g : gps) {
        if (n != g.name) continue;
        std::vector<face_part> f;
        for (int r = 0; r < g.rows; ++r) f.push_back({'w', g.tx - 66, g.ty + 20 - 10.0f * float(r), 19});
        // The mode keys (lamps on all but the HM unit, which marks the mode on its glass) and
        // the cursor keys: left, right, up, down.
        static const char *const arrows[4] = {"<", ">", "+", "-"};
        const bool hm = n == "rad_GPS_HM";
        for (int k = 0; k < 8; ++k)
            f.push_back({k < 4 && !hm ? 'L' : 'b', g.buttons[k][0], g.buttons[k][1], 5,
                         k < 4 ? radio_key_caption(232, k) : arrows[k - 4]});
        return f;
    }
    return {};
}

void draw_radio(canvas &c, const entry &e, const look &l)
{
    housing_box(c, l, 4);
    screws(c, l, 6);
    const std::vector<face_part> parts = radio_face(e.name);
    if (!parts.empty()) {
        const float ox = c.w / 2.0f, oy = c.h / 2.0f;
        for (const face_part &p : parts) {
            const float x = ox + p.x, y = oy + p.y;
            if (p.kind == 'w') paint(c, box(x - 2, y - 3, x + 6.5f * p.a + 2, y + 11, 1.5f), col(6, 6, 6));
            if (p.kind == 'k') {
                paint(c, disc(x, y, p.a), col(16, 16, 18));
                paint(c, disc(x, y, p.a * 0.45f), col(44, 44, 48));
            }
            if (p.kind == 'b') {
                paint(c, box(x - p.a, y - p.a, x + p.a, y + p.a, 1.5f), col(30, 30, 34));
                if (p.label) text(c, p.label, x, y - 0.35f * std::min(2 * p.a - 1, 9.0f), int(std::min(2 * p.a - 1, 9.0f)),
                                  2 * p.a - 1, l.ink);
            }
            if (p.kind == 'l') {
                paint(c, disc(x, y, p.a + 1), col(12, 12, 12));
                paint(c, disc(x, y, p.a), col(60, 40, 10));
            }
            if (p.kind == 'L') lamp_key(c, x, y, p.a, p.a, p.label, warm_key_lamp(e.code), l.ink);
            if (p.kind == 'o') marker_lens(c, x, y, p.a, p.label[0] - '0', false);
            if (p.kind == 'i') {
                // The indicator above a key, the size of its cell in the atlas.
                for (const sprite_row &s : sprite_rows)
                    if (s.look == LOOK_INDICATOR && e.code >= s.type_lo && e.code <= s.type_hi) {
                        indicator(c, x, y, s.hw, s.hh, false);
                        break;
                    }
            }
            if (p.kind == 'p') {
                // The mode knob's positions, off, standby, on and test, where its index points.
                for (int k = 0; k < 4; ++k) {
                    const float a = (135.0f - 45.0f * float(k)) * pi / 180;
                    paint(c, segment(x + (p.a + 1) * std::cos(a), y + (p.a + 1) * std::sin(a), x + (p.a + 3.5f) * std::cos(a),
                                     y + (p.a + 3.5f) * std::sin(a), 0.8f),
                          k == 3 ? col(230, 160, 40) : l.ink);
                }
            }
        }
        // The caption where the top edge is free of windows.
        bool top_free = true;
        for (const face_part &p : parts) top_free = top_free && !(p.kind == 'w' && oy + p.y + 11 > c.h - 14.0f);
        if (top_free) text(c, caption(e), 56, c.h - 11.0f, 8, 100, l.ink);
        return;
    }
    const bool two = has(e.name, "com") || has(e.name, "nav") || has(e.name, "ADF") || has(e.name, "DME") ||
                     has(e.name, "transponder") || has(e.name, "GPS");
    const float win_h = c.h * 0.42f, y0 = c.h * 0.2f;
    for (int k = 0; k < (two ? 2 : 1); ++k) {
        float x0 = 16 + k * 88.0f;
        paint(c, box(x0, y0, x0 + 80, y0 + win_h, 2), col(6, 6, 6));
    }
    if (has(e.name, "audiopanel") || has(e.name, "markers")) {
        for (int k = 0; k < 6; ++k) paint(c, box(16 + k * 30.0f, y0, 40 + k * 30.0f, y0 + win_h, 2), col(30, 30, 34));
    }
    for (float x : {c.w - 52.0f, c.w - 22.0f}) {
        paint(c, disc(x, c.h * 0.42f, 11), col(16, 16, 18));
        paint(c, disc(x, c.h * 0.42f, 6), col(40, 40, 44));
    }
    text(c, caption(e), 56, c.h - 13.0f, 9, 100, l.ink);
}

// An annunciator's lens, lit or not, about (cx, cy) with half-size (hw, hh), its caption across
// it. The picture draws it unlit and the atlas lit at the same size, so lighting it changes only
// its colours.
void annunciator_lens(canvas &c, const entry &e, float cx, float cy, float hw, float hh, bool lit)
{
    // Lens and caption colours, lit and unlit: amber, red, and the autopilot's modes green.
    const int kind = has(e.name, "fire") || has(e.name, "master_caution") || has(e.name, "discon") || has(e.name, "stall") ? 1
                     : starts(e.name, "ott_ann_")                                                    ? 2
                                                                                                    : 0;
    const rgb lit_lens[3] = {col(255, 190, 40), col(255, 64, 40), col(70, 235, 90)};
    const rgb dark_lens[3] = {col(80, 60, 10), col(90, 16, 12), col(14, 60, 20)};
    const rgb lit_ink[3] = {col(50, 28, 0), col(60, 0, 0), col(0, 40, 10)};
    const rgb lens = lit ? lit_lens[kind] : dark_lens[kind];
    const rgb ink = lit ? lit_ink[kind] : mix(lens, col(255, 255, 255), 0.4f);
    paint(c, box(cx - hw, cy - hh, cx + hw, cy + hh, 1.5f), lens, cx - hw - 1, cy - hh - 1, cx + hw + 1, cy + hh + 1);
    // A caption that would shrink below 8 pixels on one line takes two, split at its middle space.
    const std::string words = caption(e);
    const int px = int(2 * hh - 5);
    const float max_w = 2 * hw - 4;
    const size_t mid = words.size() / 2, before = words.rfind(' ', mid), after = words.find(' ', mid);
    const size_t cut = before == std::string::npos ? after
                       : after == std::string::npos ? before
                       : (mid - before <= after - mid ? before : after);
    int one = px;
    while (one > 8 && text_width(condensed, one, words) > max_w) --one;
    if (text_width(condensed, one, words) <= max_w || cut == std::string::npos) {
        text(c, words, cx, cy - 0.36f * float(px), px, max_w, ink);
        return;
    }
    const int two = int(hh) - 1;
    text(c, words.substr(0, cut), cx, cy + 1, two, max_w, ink);
    text(c, words.substr(cut + 1), cx, cy - float(two) + 0.5f, two, max_w, ink);
}

void draw_light(canvas &c, const entry &e, const look &l)
{
    paint(c, box(0, 0, float(c.w), float(c.h), 2), col(24, 24, 24));
    for (const sprite_row &s : sprite_rows)
        if (s.look == LOOK_ANNUNCIATOR && e.code >= s.type_lo && e.code <= s.type_hi) {
            annunciator_lens(c, e, c.w / 2.0f, c.h / 2.0f, s.hw, s.hh, false);
            return;
        }
    rgb lens = has(e.name, "fire") || has(e.name, "master_caution") || has(e.name, "discon") ? col(90, 16, 12)
                                                                                             : col(80, 60, 10);
    if (starts(e.name, "ott_ann_")) lens = col(14, 60, 20);
    paint(c, box(2, 2, c.w - 2.0f, c.h - 2.0f, 1.5f), lens);
    text(c, caption(e), c.w / 2.0f, c.h / 2.0f - 3, c.h - 10, c.w - 6.0f, mix(lens, col(255, 255, 255), 0.45f));
    (void)l;
}

// The glass displays that draw their own pictures: the panel draws each over this face with
// its centre at the picture's centre, so the glass, keys and pads below sit where those
// displays draw and take clicks (panel units about the centre, y up).
struct glass_face {
    const char *name;
    const char *title;
    struct window {
        float x0, y0, x1, y1;
    } glass[2];          // dark glass: the picture (and a second pane for the lower read-outs)
    std::vector<float> keys_x;  // soft keys along the bottom bezel
    float key_y, key_half;
    std::vector<const char *> key_labels;  // printed on the keys (none where the screen names them)
    bool steering_pad;  // the weapon camera's steering area under its picture
};

const glass_face *glass_face_of(const std::string &n)
{
    static const glass_face faces[] = {
        // Attitude over HSI with the tapes beside them; six keys along the lower bezel.
        {"EFIS_ORBITER_prim", "PFD", {{-122, -132, 122, 144}, {0, 0, 0, 0}},
         {-90, -54, -18, 18, 54, 90}, -147, 7, {}, false},
        // The plan view of the approach; six keys.
        {"EFIS_ORBITER_horz", "HSD", {{-122, -132, 122, 144}, {0, 0, 0, 0}},
         {-90, -54, -18, 18, 54, 90}, -147, 7, {}, false},
        // Seven keys, one under each page tab the display writes along its foot.
        {"EFIS_ORBITER_vert", "VSD", {{-122, -132, 122, 144}, {0, 0, 0, 0}},
         {-89.5f, -59.5f, -29.5f, 0.5f, 30.5f, 60.5f, 90.5f}, -147, 7, {}, false},
        // The terrain picture above, the HSI, climb tape and numbers below, and the two
        // buttons that switch between the picture and the map.
        {"EFIS_HITS", "SVS", {{-122, -13, 122, 142}, {-122, -136, 122, -15}},
         {-88, -54}, -150, 10, {"3D", "MAP"}, false},
        {"TVguide", "WEAPON CAMERA", {{-66, -46, 66, 56}, {0, 0, 0, 0}}, {}, 0, 0, {}, true},
    };
    for (const glass_face &f : faces)
        if (n == f.name) return &f;
    return nullptr;
}

void draw_glass_face(canvas &c, const glass_face &g, const look &l)
{
    housing_box(c, l, 6);
    screws(c, l, 7);
    const float ox = c.w / 2.0f, oy = c.h / 2.0f;
    const rgb glass = col(4, 6, 10), rim = mix(l.housing, col(0, 0, 0), 0.6f);
    for (const glass_face::window &w : g.glass) {
        if (w.x1 <= w.x0) continue;
        paint(c, box(ox + w.x0 - 2, oy + w.y0 - 2, ox + w.x1 + 2, oy + w.y1 + 2, 4), rim);
        paint(c, box(ox + w.x0, oy + w.y0, ox + w.x1, oy + w.y1, 3), glass);
    }
    for (size_t k = 0; k < g.keys_x.size(); ++k) {
        const float x = ox + g.keys_x[k], y = oy + g.key_y, a = g.key_half;
        paint(c, box(x - a - 1, y - a - 1, x + a + 1, y + a + 1, 2), rim);
        paint(c, box(x - a, y - a, x + a, y + a, 2), mix(l.housing, col(255, 255, 255), 0.12f));
        if (k < g.key_labels.size()) text(c, g.key_labels[k], x, y - 3, 8, 2 * a - 2, l.ink);
    }
    if (g.steering_pad) {
        // Dragging inside this square steers the weapon: a cross marks its centre.
        const float x = ox, y = oy - 62;
        paint(c, box(x - 17, y - 17, x + 17, y + 17, 3), rim);
        paint(c, box(x - 15, y - 15, x + 15, y + 15, 2), col(20, 22, 26));
        paint(c, segment(x - 11, y, x + 11, y, 0.7f), l.accent);
        paint(c, segment(x, y - 11, x, y + 11, 0.7f), l.accent);
        for (int k = 0; k < 4; ++k) {
            const float a = float(k) * pi / 2, ca = std::cos(a), sa = std::sin(a);
            paint(c, segment(x + 13 * ca, y + 13 * sa, x + 9 * ca - 3 * sa, y + 9 * sa + 3 * ca, 0.6f), l.accent);
            paint(c, segment(x + 13 * ca, y + 13 * sa, x + 9 * ca + 3 * sa, y + 9 * sa - 3 * ca, 0.6f), l.accent);
        }
        text(c, "STEER", x + 42, y - 4, 9, 50, l.ink);
    }
    // The display's name on the bezel above its glass.
    text(c, g.title, ox, oy + g.glass[0].y1 + 4, 9, c.w - 40.0f, mix(l.ink, l.housing, 0.2f));
}

void draw_screen(canvas &c, const entry &e, const look &l)
{
    if (const glass_face *g = glass_face_of(e.name)) {
        draw_glass_face(c, *g, l);
        return;
    }
    housing_box(c, l, 6);
    screws(c, l, 7);
    const float m = c.w >= 200 ? 16 : 8, bottom = c.h >= 160 ? 26 : m;
    paint(c, box(m, bottom, c.w - m, c.h - m, 3), col(4, 6, 10));
    if (c.h >= 160)
        for (int k = 0; k < 5; ++k) {
            float x = m + 8 + k * (c.w - 2 * m - 16) / 4.0f;
            paint(c, box(x - 12, 6, x + 12, 18, 2), mix(l.housing, col(0, 0, 0), 0.4f));
        }
    if (e.name == "rad_FMS" || e.name == "rad_FMS_small") {
        // The keys below the screen of a flight-management head.
        paint(c, box(m, bottom, c.w - m, c.h - m, 3), l.housing);
        paint(c, box(m, c.h * 0.45f, c.w - m, c.h - m, 3), col(4, 6, 10));
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 8; ++k)
                paint(c, box(m + 4 + k * 28.0f, bottom + 6 + row * 0.09f * c.h, m + 26 + k * 28.0f,
                             bottom + 6 + row * 0.09f * c.h + 0.07f * c.h, 2),
                      col(30, 30, 34));
    }
    text(c, caption(e), c.w / 2.0f, c.h - m + 2, 9, c.w - 2 * m, mix(l.ink, l.housing, 0.2f));
}

void draw_plate(canvas &c, const entry &, const look &)
{
    // A dark plate: the registration is lettered on it in the panel's yellow, which a light
    // plate washed out by day and the night lighting's red hid.
    paint(c, box(0, 0, float(c.w), float(c.h), 3), col(150, 150, 150));
    paint(c, box(1.5f, 1.5f, c.w - 1.5f, c.h - 1.5f, 2), col(30, 30, 34));
}

void draw_wet_compass(canvas &c, const entry &e, const look &l)
{
    housing_box(c, l, 6);
    paint(c, box(14, 10, c.w - 14.0f, c.h - 12.0f, 4), col(230, 225, 205));
    for (int i = 0; i <= 12; ++i) {
        float x = 18 + (c.w - 36.0f) * i / 12;
        paint(c, segment(x, c.h - 14.0f, x, c.h - (i % 3 ? 19.0f : 23.0f), 0.8f), col(20, 20, 20));
    }
    paint(c, segment(c.w / 2.0f, 10, c.w / 2.0f, c.h - 12.0f, 0.9f), col(220, 60, 20));
    (void)e;
}

void draw_selector(canvas &c, const entry &e, const look &l)
{
    housing_box(c, l, 3);
    if (const int n = selector_positions_of(e.code)) {
        // The knob sprite turns at the face's centre: the marks there, the caption beside them.
        selector_marks(c, l, c.w / 2.0f, c.h / 2.0f, n);
        text(c, caption(e), 9.5f, c.h / 2.0f - 3, 7, 15, l.ink);
        return;
    }
    paint(c, disc(14, c.h / 2.0f, 10), col(18, 18, 18));
    paint(c, segment(14, c.h / 2.0f, 14, c.h / 2.0f + 9, 1.5f), col(240, 240, 240));
    text(c, caption(e), 42, c.h / 2.0f - 4, 10, 38, l.ink);
}

// The approach indexer: its three lights dark, 19 units apart, where the panel lights them.
void draw_cue(canvas &c, const entry &e, const look &)
{
    paint(c, box(0, 0, float(c.w), float(c.h), 3), col(24, 24, 24));
    paint(c, box(2, 2, c.w - 2.0f, c.h - 2.0f, 2), col(8, 8, 8));
    for (const sprite_row &s : sprite_rows)
        if (s.look == LOOK_INDEXER && e.code >= s.type_lo && e.code <= s.type_hi)
            for (int k = 0; k < 3; ++k) indexer_light(c, c.w / 2.0f, c.h / 2.0f + 19.0f * float(1 - k), s.hw, s.hh, k, false);
}

canvas draw(const entry &e)
{
    const layout lay = layout_of(e);
    const look l = look_of(style_of(e.name));
    canvas c(lay.w, lay.h);
    switch (lay.k) {
    case ROUND: draw_round(c, e, l); break;
    case ATTITUDE: draw_attitude(c, e, l); break;
    case COMPASS: draw_compass(c, e, l); break;
    case TAPE: draw_tape(c, e, l); break;
    case DIGITAL: draw_digital(c, e, l); break;
    case SWITCH: draw_switch(c, e, l); break;
    case PUSH: draw_push(c, e, l); break;
    case KNOB: draw_knob(c, e, l); break;
    case LEVER: draw_lever(c, e, l); break;
    case LEVER_END: paint(c, box(0, 0, float(c.w), float(c.h), 3), l.housing); break;
    case RADIO: draw_radio(c, e, l); break;
    case LIGHT: draw_light(c, e, l); break;
    case SCREEN: draw_screen(c, e, l); break;
    case PLATE: draw_plate(c, e, l); break;
    case WET_COMPASS: draw_wet_compass(c, e, l); break;
    case SELECTOR: draw_selector(c, e, l); break;
    case CUE: draw_cue(c, e, l); break;
    }
    return c;
}

// ---------------------------------------------------------------- the instrument atlas


// A cell font drawn glyph by glyph into its cells, every glyph at the font's size and squeezed
// across to the cell's width where it is wider (shrinking it instead set the widest letters
// smaller and lower than the rest, and their right strokes fell past the cell). A proportional
// face's widest letters (M, W, m, w) lose their strokes even squeezed and read as dots run
// together ("..ag" for "mag"): those come from the monospaced face `narrow` instead.
void atlas_cell_font(canvas &c, const font_table::font_spec &f, FT_Face face, int px, rgb ink,
                     FT_Face narrow = nullptr, FT_Face plain_zero = nullptr)
{
    // The point, a square dot as wide as the face's own but a texel for each six of the cell (a
    // wider one would cost the digits beside it more of their ink): a number puts it in the first
    // columns of the digit after it, on the digits' baseline row and up.
    int point_size = 1;
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(px));
    if (FT_Load_Char(face, FT_ULong('.'), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) == 0)
        point_size = std::min(int(face->glyph->bitmap.width), int(face->glyph->bitmap.rows));
    point_size = std::max(1, std::min(point_size, f.w / 6));
    const int point_row = int(std::lround(float(f.h) * 0.2f));  // from the cell's bottom
    for (int ch = 33; ch < 127; ++ch) {
        const int n = font_table::cell_index(f, ch);
        if (n == 0 && ch != '0') continue;
        const float x0 = std::floor(f.s0) + float((n % f.per_row) * f.w), y0 = f.t0 + float((n / f.per_row) * f.h);
        const float base = y0 + float(f.h) * 0.2f;
        // In a six-texel cell no face's W keeps its strokes apart: the middle ones rise to its
        // top and run into the outer ones, and the letter reads as drawn over itself ("WS43" on
        // the GPS). There it is the face's M turned upside down, as small pixel fonts draw it.
        const bool w_from_m = ch == 'W' && f.w <= font_table::CELL_W;
        const FT_ULong code = w_from_m ? FT_ULong('M') : FT_ULong(ch);
        // The letters of three or four strokes across come from the narrow face whatever their
        // advance: a sans w, hinted to a cell and two texels, ran its strokes together.
        const bool many_strokes = std::strchr("MWmw", ch) != nullptr;
        FT_Face from = face;
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(px));
        if (narrow && FT_Load_Char(face, code, FT_LOAD_DEFAULT) == 0 &&
            (many_strokes || float(face->glyph->advance.x) / 64.0f > float(f.w) + 2.0f))
            from = narrow;
        // A monospaced face's zero carries a dot that six texels run into its ring: "100" on a
        // dial read "188". Numerals take the plain zero of a face without one.
        if (ch == '0' && plain_zero) from = plain_zero;
        FT_Set_Pixel_Sizes(from, 0, FT_UInt(px));
        if (FT_Load_Char(from, code, FT_LOAD_DEFAULT)) continue;
        const float advance = float(from->glyph->advance.x) / 64.0f;
        if (advance > float(f.w)) {
            FT_Matrix squeeze = {FT_Fixed(float(f.w) / advance * 65536.0f), 0, 0, 0x10000};
            FT_Set_Transform(from, &squeeze, nullptr);
        }
        // Two levels, hinted to whole texels: the panel shows these cells sampled to the nearest
        // texel with an alpha cut, where a stroke smoothed across two texels vanished ('n' read 'r').
        const bool drawn =
            FT_Load_Char(from, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) == 0;
        FT_Set_Transform(from, nullptr, nullptr);
        if (!drawn) continue;
        const FT_GlyphSlot g = from->glyph;
        // The ink centred in the cell and kept inside it.
        const int cell_x = int(x0), width = int(g->bitmap.width);
        const int centred = int(std::lround(x0 + (float(f.w) - float(width)) / 2.0f));
        const int left = std::max(cell_x, std::min(cell_x + f.w - width, centred));
        if (ch == '.') continue;
        const int cell_y = int(y0), top = int(std::lround(base)) + g->bitmap_top;
        for (unsigned r = 0; r < g->bitmap.rows; r++)
            for (unsigned k = 0; k < g->bitmap.width; k++) {
                // The underscore is the cursor mark the panels draw 2 units under a character:
                // it stands on the baseline row, so that it lies under its own line and clear of
                // the capitals of the line 10 units below (from the face it fell on their top).
                const int y = w_from_m         ? top - int(g->bitmap.rows) + int(r)
                              : ch == '_' ? int(std::lround(base)) - int(r)
                                          : top - 1 - int(r);
                const int x = left + int(k), row = y - cell_y;
                // Kept inside its own cell: a bar's foot ran into the top row of the x below it.
                if (x < cell_x || x >= cell_x + f.w || row < 0 || row >= f.h) continue;
                if ((g->bitmap.buffer[r * g->bitmap.pitch + (k >> 3)] >> (7 - (k & 7))) & 1) c.over(x, y, ink, 1.0f);
            }
    }
    // A number draws the point in a narrow cell of its own between two digits and one unit low:
    // its ink sits at the cell's middle column, one row above the digits' baseline so that it
    // lands on it.
    const int n = font_table::cell_index(f, '.');
    if (n == 0) return;
    const int cell_x = int(std::floor(f.s0)) + (n % f.per_row) * f.w, cell_y = int(f.t0) + (n / f.per_row) * f.h;
    for (int r = 0; r < point_size; ++r)
        for (int k = 0; k < point_size; ++k) c.over(cell_x + f.w / 2 + k, cell_y + point_row + 1 + r, ink, 1.0f);
}

// Seven-segment digits of the clock and temperature readouts (fonts q and s).
void atlas_segment_font(canvas &c, const font_table::font_spec &f, rgb ink)
{
    auto fill = [&](float x0, float y0, float x1, float y1) { paint(c, box(x0, y0, x1, y1), ink); };
    const char *digits[10] = {"abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"};
    for (int ch = 32; ch < 127; ++ch) {
        const int n = font_table::cell_index(f, ch);
        if (n == 0 && ch != '0') continue;
        const float x0 = f.s0 + float((n % f.per_row) * f.w), y0 = f.t0 + float((n / f.per_row) * f.h) - 1;
        const char *segs = "";
        if (ch >= '0' && ch <= '9') segs = digits[ch - '0'];
        else if (ch == 'C') segs = "adef";
        else if (ch == 'F') segs = "aefg";
        else if (ch == '-') segs = "g";
        else if (ch == '.') fill(x0 + 3, y0 + 3, x0 + 4, y0 + 4);  // the cell's middle column, a unit low
        else if (ch == '_') fill(x0, y0 + 1, x0 + 5, y0 + 2);
        else if (ch == ':') fill(x0 + 2, y0 + 4, x0 + 3, y0 + 5), fill(x0 + 2, y0 + 8, x0 + 3, y0 + 9);
        for (const char *s = segs; *s; ++s) switch (*s) {
            case 'a': fill(x0 + 1, y0 + 10, x0 + 4, y0 + 11); break;
            case 'b': fill(x0 + 4, y0 + 7, x0 + 5, y0 + 10); break;
            case 'c': fill(x0 + 4, y0 + 3, x0 + 5, y0 + 6); break;
            case 'd': fill(x0 + 1, y0 + 2, x0 + 4, y0 + 3); break;
            case 'e': fill(x0, y0 + 3, x0 + 1, y0 + 6); break;
            case 'f': fill(x0, y0 + 7, x0 + 1, y0 + 10); break;
            case 'g': fill(x0 + 1, y0 + 6, x0 + 4, y0 + 7); break;
            }
    }
}

// A needle in its rectangle: pointed at the far end, a hub at the pivot, a counterweight tail.
// The space displays' marks, centred in their cells: 46 a predicted position (a ring), 47 a
// trail point (a diamond), 48 the aircraft seen from above, 49 the vehicle in profile (a delta).
bool space_mark(canvas &c, const needle_row &n, rgb ink)
{
    if (n.kind < 46 || n.kind > 49) return false;
    const float cx = (n.x1 + n.x2) / 2, cy = (n.y1 + n.y2) / 2, r = std::min(n.x2 - n.x1, n.y2 - n.y1) / 2 - 1;
    const shape inside = box(n.x1, n.y1, n.x2, n.y2);
    auto line = [&](float ax, float ay, float bx, float by, float w) {
        paint(c, clip(segment(ax, ay, bx, by, w), inside), ink);
    };
    if (n.kind == 46) {
        for (int k = 0; k < 12; ++k) {
            const float a0 = float(k) * 0.5236f, a1 = float(k + 1) * 0.5236f;
            line(cx + r * 0.7f * std::cos(a0), cy + r * 0.7f * std::sin(a0), cx + r * 0.7f * std::cos(a1),
                 cy + r * 0.7f * std::sin(a1), 0.8f);
        }
    } else if (n.kind == 47) {
        line(cx, cy - r * 0.6f, cx + r * 0.6f, cy, 0.9f), line(cx + r * 0.6f, cy, cx, cy + r * 0.6f, 0.9f);
        line(cx, cy + r * 0.6f, cx - r * 0.6f, cy, 0.9f), line(cx - r * 0.6f, cy, cx, cy - r * 0.6f, 0.9f);
    } else if (n.kind == 48) {
        line(cx, cy - r, cx, cy + r, 1.0f);                                // fuselage, nose up
        line(cx - r, cy + r * 0.15f, cx + r, cy + r * 0.15f, 1.0f);        // wings
        line(cx - r * 0.4f, cy - r * 0.8f, cx + r * 0.4f, cy - r * 0.8f, 0.8f);  // tail
    } else {
        line(cx + r, cy - r * 0.3f, cx - r, cy, 0.9f);  // a delta pointing along the page's flight path
        line(cx - r, cy, cx + r, cy + r * 0.3f, 0.9f);
        line(cx + r, cy + r * 0.3f, cx + r, cy - r * 0.3f, 0.9f);
    }
    return true;
}

void atlas_needle(canvas &c, const needle_row &n, rgb ink)
{
    const window_guard cell(n.x1 - 1, n.y1 - 1, n.x2 + 1, n.y2 + 1);
    if (space_mark(c, n, ink)) return;
    const float cx = (n.x1 + n.x2) / 2, w = (n.x2 - n.x1) / 2, pivot = n.y1 + n.pivot * (n.y2 - n.y1);
    const float tip = n.y2 - 0.5f, tail = n.y1 + 0.5f, half = std::max(0.6f, std::min(w - 0.5f, 2.0f));
    const shape inside = box(n.x1, n.y1, n.x2, n.y2);
    if (tip - pivot > 1) paint(c, clip(segment(cx, pivot, cx, tip - half, half), inside), ink);
    if (tip - pivot > 1) paint(c, clip(segment(cx, tip - half, cx, tip, half * 0.4f), inside), ink);
    if (pivot - tail > 1) paint(c, clip(segment(cx, tail + half, cx, pivot, half * 1.2f), inside), ink);
    paint(c, clip(disc(cx, pivot, std::min(w, half * 1.8f)), inside), ink);
}

void atlas_sprite(canvas &c, const sprite_row &s, rgb ink)
{
    const int types = s.type_hi - s.type_lo + 1;
    for (int t = 0; t < types; ++t)
        for (int k = 0; k < s.states; ++k) {
            const float cx = s.cx + s.dx * float(k), cy = s.cy - s.dy * float(k) - s.type_dy * float(t);
            const float x0 = cx - s.hw, y0 = cy - s.hh, x1 = cx + s.hw, y1 = cy + s.hh;
            const window_guard cell(x0 - 1, y0 - 1, x1 + 1, y1 + 1);
            switch (s.look) {
            case LOOK_SWITCH:
                paint(c, disc(cx, cy, s.hw * 0.45f), col(40, 40, 44));
                paint(c, segment(cx, cy, cx, y1 - 3, 2.2f), mix(ink, col(0, 0, 0), 0.2f));
                paint(c, disc(cx, y1 - 3, 3), ink);
                break;
            case LOOK_GEAR_LAMP: gear_lamp(c, cx, cy, s.hw, s.hh, k, true); break;
            case LOOK_INDEXER: indexer_light(c, cx, cy, s.hw, s.hh, k, true); break;
            case LOOK_KEY_LAMP: key_lamp(c, cx, cy, s.hw, s.hh, true, warm_key_lamp(s.type_lo)); break;
            case LOOK_MARKER_LENS: marker_lens(c, cx, cy, 5, k, true); break;
            case LOOK_INDICATOR: indicator(c, cx, cy, s.hw, s.hh, true); break;
            case LOOK_MODE_MARK: {
                // The legend lit on the glass, as the read-outs beside it.
                const int state = s.state >= 0 ? s.state : k;
                if (const char *t = radio_key_caption(s.type_lo, state))
                    text(c, t, cx, cy - 0.36f * (2 * s.hh - 1), int(2 * s.hh - 1), 2 * s.hw - 0.5f, ink);
                break;
            }
            case LOOK_SOURCE_MARK: {
                // The source's name in its read-out's colour (palette 60 for the ADF, 50 the NAV).
                const int px = int(2 * s.hh - 1);
                text(c, k == 0 ? "ADF" : "VOR", cx, cy - 0.36f * float(px), px, 2 * s.hw - 0.5f,
                     k == 0 ? col(102, 102, 255) : col(26, 255, 26));
                break;
            }
            case LOOK_GEAR_SYMBOL:
                if (k == 0) {
                    text(c, "UP", cx, cy - 0.36f * 9, 9, 2 * s.hw - 1, col(235, 235, 235));
                } else {
                    // The nose leg above the two main legs, each a green box.
                    const float legs[3][2] = {{0, 3.5f}, {-4.2f, -3.2f}, {4.2f, -3.2f}};
                    for (const auto &g : legs)
                        paint(c, box(cx + g[0] - 2.6f, cy + g[1] - 2.6f, cx + g[0] + 2.6f, cy + g[1] + 2.6f, 0.8f),
                              col(70, 235, 90));
                }
                break;
            case LOOK_FRAME:
                paint(c, box(x0, y0, x1, y1, 2), ink);
                paint(c, box(x0 + 1.5f, y0 + 1.5f, x1 - 1.5f, y1 - 1.5f, 1), col(6, 8, 10));
                break;
            case LOOK_ANNUNCIATOR: {
                entry e;
                if (parse(s.type_lo + t, e)) annunciator_lens(c, e, cx, cy, s.hw, s.hh, true);
                break;
            }
            case LOOK_BALL: paint(c, disc(cx, cy, s.hw - 0.5f), col(10, 10, 10)); break;
            case LOOK_ENGAGE: {
                // The lamp bar above the button's caption, dark, then lit over it.
                const rgb bar[3] = {col(44, 40, 30), col(255, 190, 40), col(60, 230, 80)};
                paint(c, box(x0 + 3, y1 - 6, x1 - 3, y1 - 2, 1), bar[k % 3]);
                break;
            }
            case LOOK_TOGGLE_ON:
                // The slot the face cuts (from 8 texels below the centre to the top) with the
                // lever up in it; below the slot the face shows through.
                paint(c, box(x0, cy - 8, x1, y1, 2), col(10, 10, 10));
                paint(c, segment(cx, cy, cx, cy + 9.5f, 2.2f), col(200, 200, 206));
                paint(c, disc(cx, cy + 10, 2.8f), col(240, 240, 244));
                paint(c, disc(cx - 0.8f, cy + 10.8f, 1.0f), col(255, 255, 255));
                break;
            case LOOK_SELECTOR: {
                // A fluted black knob, its white index toward position k.
                const float a = (135.0f - 45.0f * float(k)) * pi / 180, r = s.hw - 0.5f;
                paint(c, disc(cx, cy, r), col(70, 70, 74));
                paint(c, disc(cx, cy, r - 1.2f), col(22, 22, 24));
                for (int j = 0; j < 12; ++j) {
                    const float b = float(j) * pi / 6;
                    paint(c, segment(cx + (r - 2.5f) * std::cos(b), cy + (r - 2.5f) * std::sin(b), cx + (r - 1.3f) * std::cos(b),
                                     cy + (r - 1.3f) * std::sin(b), 0.4f),
                          col(60, 60, 64));
                }
                paint(c, segment(cx - 0.15f * r * std::cos(a), cy - 0.15f * r * std::sin(a), cx + (r - 1) * std::cos(a),
                                 cy + (r - 1) * std::sin(a), 1.3f),
                      col(245, 245, 245));
                break;
            }
            case LOOK_GEAR_HANDLE: {
                // The handle's arm from the middle of its slot and its wheel-shaped grip, up or down.
                const float dir = k == 0 ? 1.0f : -1.0f, tip = cy + dir * (s.hh - 5);
                paint(c, box(cx - 2.5f, y0, cx + 2.5f, y1, 1.5f), col(12, 12, 12));
                paint(c, segment(cx, cy - dir * 3, cx, tip, 1.6f), col(190, 190, 196));
                paint(c, disc(cx, tip, 4.6f), col(235, 235, 235));
                paint(c, disc(cx, tip, 2.6f), col(150, 150, 150));
                paint(c, disc(cx, tip, 1.2f), col(60, 60, 60));
                break;
            }
            case LOOK_HANDLE_BLACK:
            case LOOK_HANDLE_BLUE:
            case LOOK_HANDLE_RED:
            case LOOK_HANDLE_GREY:
            case LOOK_HANDLE_WHITE: {
                const rgb grip = s.look == LOOK_HANDLE_BLACK  ? col(24, 24, 26)
                                 : s.look == LOOK_HANDLE_BLUE ? col(30, 60, 190)
                                 : s.look == LOOK_HANDLE_RED  ? col(200, 30, 30)
                                 : s.look == LOOK_HANDLE_GREY ? col(120, 120, 126)
                                                              : col(232, 232, 232);
                // A rounded grip with a lit upper edge and a dark lower one, and its stem's end.
                paint(c, box(x0, y0, x1, y1, 3), mix(grip, col(0, 0, 0), 0.55f));
                paint(c, box(x0 + 1, y0 + 1, x1 - 1, y1 - 1, 2.5f), grip);
                paint(c, box(x0 + 2.5f, y1 - 3.5f, x1 - 2.5f, y1 - 1.5f, 1), mix(grip, col(255, 255, 255), 0.45f));
                paint(c, box(cx - 1, y0 + 1.5f, cx + 1, y1 - 4, 0.5f), mix(grip, col(0, 0, 0), 0.35f));
                break;
            }
            case LOOK_POINTER:
                // A white bar with a black edge, readable on the dark scales and the grey panel.
                paint(c, box(x0, y0, x1, y1, 1), col(10, 10, 10));
                paint(c, box(x0 + 0.7f, y0 + 0.7f, x1 - 0.7f, y1 - 0.7f, 0.5f), col(250, 250, 250));
                break;
            case LOOK_WHEEL_UPRIGHT:
            case LOOK_WHEEL_ACROSS: {
                // The wheel's rim seen edge on, its ridges half a ridge apart between the frames.
                const bool up = s.look == LOOK_WHEEL_UPRIGHT;
                paint(c, box(x0, y0, x1, y1, 2), col(30, 30, 32));
                paint(c, box(x0 + 1, y0 + 1, x1 - 1, y1 - 1, 1.5f), col(62, 62, 66));
                const float len = up ? y1 - y0 : x1 - x0, step = 4.0f;
                for (float d = 2 + step * 0.5f * float(k); d < len - 1; d += step) {
                    // Ridges near the rim's ends lie closer: the wheel curves away there.
                    const float p = (up ? y0 : x0) + 0.5f * len + 0.5f * len * std::sin((d / len - 0.5f) * pi);
                    if (up) paint(c, segment(x0 + 1.5f, p, x1 - 1.5f, p, 0.6f), col(150, 150, 156));
                    else paint(c, segment(p, y0 + 1.5f, p, y1 - 1.5f, 0.6f), col(150, 150, 156));
                }
                break;
            }
            }
        }
}

// The drum, compass-card and heading strips: dark windows with white marks, the drum's
// digits 9 texels apart from 0 at t 271 (and 0 again at 10), the compass-card strip at 0.4 and
// the heading strip at 1.2 texels a degree, headings running on past 360 so a window never
// reads off its strip.
void atlas_strips(canvas &c, rgb ink, FT_Face face)
{
    const rgb dark = col(12, 12, 12);
    paint(c, box(246, 266, 252, 366), dark);
    for (int d = 0; d <= 10; ++d) text(c, std::to_string(d % 10), 249, 271 + 9.0f * d - 3.5f, 9, 6, ink, face);
    paint(c, box(0, 231, 184, 241), dark);
    for (int h = -60; h <= 420; h += 10) {
        const float s = 164 - 0.4f * float(h);
        if (s < 0.5f || s > 183.5f) continue;
        const int w = ((h % 360) + 360) % 360;
        if (w % 90 == 0) text(c, std::string(1, "NESW"[w / 90]), s, 233, 8, 6, ink, face);
        else paint(c, segment(s, w % 30 == 0 ? 235 : 237, s, 240.5f, 0.4f), ink);
    }
    paint(c, box(0, 242, 512, 256), dark);
    for (int h = -35; h <= 395; h += 5) {
        const float s = 41 + 1.2f * float(h);
        if (s < 0.5f || s > 511.5f) continue;
        const int w = ((h % 360) + 360) % 360;
        paint(c, segment(s, w % 10 == 0 ? 251 : 253, s, 255.5f, 0.45f), ink);
        if (w % 30 == 0) text(c, std::to_string(w / 10), s, 244, 7, 12, ink, face);
    }
}

// The attitude indicators' moving parts: a horizon card about column cx (sky above row 384,
// a ladder line every 10 degrees at 1.6 texels a degree), a bank ring about (cx, cy) with its
// marks at 10, 20, 30, 45 and 60 degrees, the director's V-bar of rows y1..y2 and the aircraft
// symbols, wings and a centre dot, with their reference row at `row`.
void atlas_horizon_card(canvas &c, float cx, rgb ink)
{
    paint(c, box(cx - 64, 384, cx + 64, 512), col(40, 110, 200));
    paint(c, box(cx - 64, 256, cx + 64, 384), col(120, 80, 40));
    paint(c, segment(cx - 64, 384, cx + 64, 384, 0.8f), ink);
    for (int d = -40; d <= 40; d += 10) {
        if (d == 0) continue;
        const float y = 384 + 1.6f * float(d), half = d % 20 == 0 ? 14.0f : 8.0f;
        paint(c, segment(cx - half, y, cx + half, y, 0.5f), ink);
    }
}

void atlas_bank_ring(canvas &c, float cx, float cy, rgb ink)
{
    for (int d : {-60, -45, -30, -20, -10, 10, 20, 30, 45, 60}) {
        const float a = (90.0f + float(d)) * pi / 180, inner = d % 30 == 0 ? 52.0f : 56.0f;
        paint(c, segment(cx + inner * std::cos(a), cy + inner * std::sin(a), cx + 61 * std::cos(a), cy + 61 * std::sin(a), 0.7f),
              ink);
    }
    paint(c, [cx, cy](float x, float y) { return y >= cy + 53 && y <= cy + 61 && std::fabs(x - cx) <= (cy + 61 - y) * 0.5f; },
          col(255, 200, 40));
}

void atlas_v_bar(canvas &c, float y1, float y2, rgb ink)
{
    paint(c, segment(82, y1 + 1, 118, y2 - 1, 1.2f), ink);
    paint(c, segment(118, y2 - 1, 154, y1 + 1, 1.2f), ink);
}

void atlas_symbol(canvas &c, float x1, float x2, float row, rgb ink)
{
    const float cx = 0.5f * (x1 + x2), w = 0.5f * (x2 - x1);
    paint(c, segment(x1 + 2, row, cx - 0.3f * w, row, 1.2f), ink);
    paint(c, segment(cx + 0.3f * w, row, x2 - 2, row, 1.2f), ink);
    paint(c, disc(cx, row, 2), ink);
}

// The moving map's symbols in their 14 x 14 cells: an NDB's ring of dots, a VOR's hexagon,
// a fix's triangle, an airport's ringed cross and a ship's hull seen from above.
void atlas_map_symbol(canvas &c, const map_symbol_row &m, rgb ink)
{
    const float cx = m.s1 + 7, cy = m.t1 + 7;
    const window_guard cell(m.s1 - 1, m.t1 - 1, m.s1 + 15, m.t1 + 15);
    switch (m.look) {
    case MAP_NDB:
        paint(c, disc(cx, cy, 1.5f), ink);
        for (int k = 0; k < 10; ++k) {
            const float a = float(k) * 2 * pi / 10;
            paint(c, disc(cx + 5 * std::cos(a), cy + 5 * std::sin(a), 0.8f), ink);
        }
        break;
    case MAP_VOR:
        for (int k = 0; k < 6; ++k) {
            const float a = float(k) * pi / 3, b = float(k + 1) * pi / 3;
            paint(c, segment(cx + 5.5f * std::cos(a), cy + 5.5f * std::sin(a), cx + 5.5f * std::cos(b), cy + 5.5f * std::sin(b), 0.6f), ink);
        }
        paint(c, disc(cx, cy, 1), ink);
        break;
    case MAP_FIX:
        paint(c, segment(cx - 5, cy - 4, cx + 5, cy - 4, 0.6f), ink);
        paint(c, segment(cx + 5, cy - 4, cx, cy + 5, 0.6f), ink);
        paint(c, segment(cx, cy + 5, cx - 5, cy - 4, 0.6f), ink);
        break;
    case MAP_AIRPORT:
        paint(c, [cx, cy](float x, float y) {
            const float d = std::hypot(x - cx, y - cy);
            return d >= 3.8f && d <= 5.0f;
        }, ink);
        for (int k = 0; k < 4; ++k) {
            const float a = float(k) * pi / 2;
            paint(c, segment(cx + 4.5f * std::cos(a), cy + 4.5f * std::sin(a), cx + 6.5f * std::cos(a), cy + 6.5f * std::sin(a), 0.6f), ink);
        }
        break;
    case MAP_SHIP:
        paint(c, segment(cx, cy - 5, cx, cy + 4, 1.8f), ink);
        paint(c, segment(cx, cy + 4, cx, cy + 6.5f, 0.8f), ink);
        break;
    }
}

// The attitude indicators' fixed parts over their moving ones, each in its square of 128 texels
// about (cx, cy). The card instruments' bezel: a dark ring from radius 60 (the window the bank
// ring's marks show through) to the housing's edge with a lit chamfer inside, and the knob that
// sets the aircraft symbol's height at (52, -52) from the centre, where its click area is.
void atlas_attitude_bezel(canvas &c, float cx, float cy)
{
    const auto ring = [cx, cy](float r0, float r1) {
        return [=](float x, float y) {
            const float d = std::hypot(x - cx, y - cy);
            return d >= r0 && d <= r1;
        };
    };
    const auto paint_here = [&](const shape &in, rgb colour) { paint(c, in, colour, cx - 64, cy - 64, cx + 64, cy + 64); };
    paint_here(ring(59.5f, 63.5f), col(26, 26, 28));
    paint_here(clip(ring(59.5f, 61), [cy](float, float y) { return y < cy; }), col(92, 92, 98));
    paint_here(clip(ring(59.5f, 61), [cy](float, float y) { return y >= cy; }), col(54, 54, 58));
    const float kx = cx + 52, ky = cy - 52;
    paint_here(disc(kx, ky, 9.5f), col(14, 14, 14));
    paint_here(disc(kx, ky, 8.5f), col(48, 48, 52));
    for (int j = 0; j < 16; ++j) {
        const float a = float(j) * pi / 8;
        paint_here(segment(kx + 6.5f * std::cos(a), ky + 6.5f * std::sin(a), kx + 8.3f * std::cos(a), ky + 8.3f * std::sin(a), 0.45f),
              col(96, 96, 102));
    }
    paint_here(disc(kx, ky, 5.5f), col(70, 70, 76));
    paint_here(disc(kx - 1.5f, ky + 1.5f, 2), col(120, 120, 128));
}

// The glass horizons' frame: the display's corners rounded off in black with a grey rim.
void atlas_glass_mask(canvas &c, float cx, float cy)
{
    const shape window = box(cx - 62.5f, cy - 62.5f, cx + 62.5f, cy + 62.5f, 12);
    const shape inner = box(cx - 61.5f, cy - 61.5f, cx + 61.5f, cy + 61.5f, 11);
    paint(c, [&](float x, float y) { return !window(x, y); }, col(0, 0, 0), cx - 64, cy - 64, cx + 64, cy + 64);
    paint(c, [&](float x, float y) { return window(x, y) && !inner(x, y); }, col(110, 110, 116), cx - 64, cy - 64, cx + 64,
          cy + 64);
}

// The generated scales stretch both tick cells over the same quad (on a dial 2 units across,
// radius 15 to 25, t outward; on a tape s along the tick, t across it), so a minor tick is told
// from a major one only by its ink: two of the three columns and the outer half. Inked whole,
// the minor ticks of an engine dial, 2 units apart at radius 15, ran together into a disc.
void minor_tick(canvas &c, rgb ink)
{
    for (const plain_rect &p : plain_rects)
        if (std::strcmp(p.name, "minor tick") == 0) paint(c, box(p.x1, (p.y1 + p.y2) / 2, p.x2 - 1, p.y2), ink);
}

canvas make_atlas(atlas_image image, rgb ink, FT_Face mono, FT_Face mono_bold, FT_Face sans, FT_Face serif,
                  FT_Face sans_bold)
{
    canvas c(512, 512);
    using font_table::find_font;
    if (image == NEAR) {
        atlas_cell_font(c, *find_font('m'), mono, 10, ink, nullptr, sans);
        atlas_cell_font(c, *find_font('n'), mono_bold, 10, ink, nullptr, sans_bold);
        atlas_cell_font(c, *find_font('o'), sans, 10, ink, mono);
        atlas_cell_font(c, *find_font('r'), serif, 10, ink, mono);
        atlas_cell_font(c, *find_font('p'), mono_bold, 10, ink, nullptr, sans_bold);
        atlas_segment_font(c, *find_font('q'), ink);
        atlas_segment_font(c, *find_font('s'), ink);
        atlas_cell_font(c, *find_font('v'), mono_bold, 19, ink, nullptr, sans_bold);
        for (const plain_rect &p : plain_rects) {
            if (p.image != NEAR || std::strcmp(p.name, "minor tick") == 0) continue;
            const float cx = 0.5f * (p.x1 + p.x2), cy = 0.5f * (p.y1 + p.y2);
            if (std::strcmp(p.name, "attitude bezel") == 0) atlas_attitude_bezel(c, cx, cy);
            else if (std::strcmp(p.name, "glass mask") == 0) atlas_glass_mask(c, cx, cy);
            else paint(c, box(p.x1, p.y1, p.x2, p.y2), ink);
        }
        minor_tick(c, ink);
    } else {
        atlas_cell_font(c, *find_font('t'), mono_bold, 10, ink, nullptr, sans_bold);
        atlas_cell_font(c, *find_font('u'), mono_bold, 10, ink, nullptr, sans_bold);
        for (const needle_row &n : needle_rows) atlas_needle(c, n, ink);
        card_face(c, 59.5f, 316.5f, 57, ink, ink);
        card_face(c, 180.5f, 316.5f, 57, ink, ink);
        atlas_strips(c, ink, sans_bold);  // plain zeros, as in the cell fonts
        paint(c, box(81, 124, 84, 129), ink);
        atlas_horizon_card(c, 320, ink);
        atlas_horizon_card(c, 448, ink);
        atlas_bank_ring(c, 64, 448, ink);
        atlas_bank_ring(c, 192, 448, ink);
        const rgb amber = col(255, 200, 40);
        atlas_v_bar(c, 181, 191, amber);
        atlas_v_bar(c, 212, 223, amber);
        atlas_symbol(c, 80, 156, 179, amber);
        atlas_symbol(c, 80, 156, 210, amber);
        atlas_symbol(c, 0, 77, 180, amber);
        atlas_symbol(c, 0, 77, 222, amber);
    }
    for (const sprite_row &s : sprite_rows)
        if ((s.linear ? LINEAR : NEAR) == image) atlas_sprite(c, s, ink);
    for (const map_symbol_row &m : map_symbol_rows)
        if (m.image == image) atlas_map_symbol(c, m, ink);
    return c;
}

// A compass rose of 256 x 256 (the HSI's also carries the course ring).
canvas make_rose(bool hsi, rgb ink)
{
    canvas c(256, 256);
    card_face(c, 128, 128, 124, ink, ink);
    if (hsi) paint(c, [](float x, float y) {
            const float d = std::hypot(x - 128, y - 128);
            return d >= 59.5f && d <= 60.5f;
        }, mix(ink, col(0, 0, 0), 0.2f));
    return c;
}

void write_canvas(const fs::path &file, const canvas &c)
{
    maker_write_bmp24(maker, file, c.w, c.h, [&](int x, int y, float *v) {
        const rgb &p = c.px[size_t(y) * c.w + x];
        v[0] = p.r, v[1] = p.g, v[2] = p.b;
    });
}

// The atlas in day and lit ink, both copies, and the two roses, beside the pictures.
void write_atlas(const fs::path &bitmaps, const fs::path &font_dir)
{
    FT_Face mono = open_face(font_dir, "DejaVuSansMono.ttf"), mono_bold = open_face(font_dir, "DejaVuSansMono-Bold.ttf");
    FT_Face sans = open_face(font_dir, "DejaVuSans.ttf"), serif = open_face(font_dir, "DejaVuSerif.ttf");
    FT_Face sans_bold = open_face(font_dir, "DejaVuSans-Bold.ttf");
    const struct {
        const char *suffix;
        rgb ink;
    } inks[2] = {{"", col(255, 255, 255)}, {"_LIT", col(255, 226, 160)}};
    for (const auto &k : inks) {
        write_canvas(bitmaps / (std::string("panel_test_nearest") + k.suffix + ".bmp"),
                     make_atlas(NEAR, k.ink, mono, mono_bold, sans, serif, sans_bold));
        write_canvas(bitmaps / (std::string("panel_test_linear") + k.suffix + ".bmp"),
                     make_atlas(LINEAR, k.ink, mono, mono_bold, sans, serif, sans_bold));
    }
    write_canvas(bitmaps / "panel_compass_rose.bmp", make_rose(false, col(255, 255, 255)));
    write_canvas(bitmaps / "panel_HSI_rose.bmp", make_rose(true, col(255, 255, 255)));
    for (FT_Face f : {mono, mono_bold, sans, serif, sans_bold}) FT_Done_Face(f);
}

// "cockpit:<folder>:<name>.bmp" into its parts; false for anything else.
bool parse(int code, entry &e)
{
    std::string p = ins_path_of(code);
    if (ins_is_retired(code) || p.rfind("cockpit:", 0) != 0 || p.size() < 13) return false;
    p = p.substr(8);
    auto colon = p.find(':');
    if (colon == std::string::npos || p.compare(p.size() - 4, 4, ".bmp") != 0) return false;
    e = {code, p.substr(0, colon), p.substr(colon + 1, p.size() - colon - 5)};
    return !e.folder.empty() && !e.name.empty() && e.name.find(':') == std::string::npos;
}

}  // namespace

// Every picture drawn in memory: each text that reaches past the width it was given is
// named, and the check fails.
int check_captions(const char *fonts)
{
    if (FT_Init_FreeType(&ft)) return 1;
    bold = open_face(fonts, "DejaVuSans-Bold.ttf");
    condensed = open_face(fonts, "DejaVuSansCondensed-Bold.ttf");
    for (int code = 0; code < INS_CODES; ++code) {
        entry e;
        if (parse(code, e)) draw(e);
    }
    for (const std::string &t : cut_texts) std::fprintf(stderr, "%s: \"%s\" is cut\n", maker, t.c_str());
    FT_Done_Face(bold);
    FT_Done_Face(condensed);
    FT_Done_FreeType(ft);
    return cut_texts.empty() ? 0 : 1;
}

// With a part "K/N" the maker draws the atlas (part 0) or every N-th picture from the K-th
// (parts 1 to N-1), so the build draws the parts side by side; with none it draws them all.
int main(int argc, char **argv)
{
    if (!atlas_layout_sound(maker)) return 1;
    if (argc == 3 && std::strcmp(argv[1], "--check-captions") == 0) return check_captions(argv[2]);
    int part = 0, parts = 1;
    if (argc == 4 && (std::sscanf(argv[3], "%d/%d", &part, &parts) != 2 || parts < 2 || part < 0 || part >= parts)) {
        std::fprintf(stderr, "%s: a part is K/N with N at least 2 and K below N, not %s\n", maker, argv[3]);
        return 2;
    }
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s <installation folder> <font folder> [part K/N]\n", maker);
        return 2;
    }
    const bool all = parts == 1, atlas = all || part == 0;
    const fs::path bitmaps = fs::path(argv[1]) / "Resources" / "bitmaps", out = bitmaps / "cockpit";
    if (FT_Init_FreeType(&ft)) {
        std::fprintf(stderr, "%s: FreeType did not start\n", maker);
        return 1;
    }
    bold = open_face(argv[2], "DejaVuSans-Bold.ttf");
    condensed = open_face(argv[2], "DejaVuSansCondensed-Bold.ttf");
    fs::create_directories(bitmaps);
    if (atlas) write_atlas(bitmaps, argv[2]);
    // Every part checks the whole catalogue, so a bad code fails whichever part runs.
    std::set<std::string> written;
    int nth = 0;
    for (int code = 0; code < INS_CODES; ++code) {
        entry e;
        if (!parse(code, e)) {
            if (!ins_is_retired(code)) {
                std::fprintf(stderr, "%s: code %d names no picture: %s\n", maker, code, ins_path_of(code));
                return 1;
            }
            continue;
        }
        const fs::path file = out / e.folder / (e.name + ".bmp");
        if (!written.insert(file.string()).second) {
            std::fprintf(stderr, "%s: two codes name %s\n", maker, file.c_str());
            return 1;
        }
        const int mine = nth++ % (parts > 1 ? parts - 1 : 1) + 1;
        if (!all && (part == 0 || mine != part)) continue;
        fs::create_directories(file.parent_path());
        write_canvas(file, draw(e));
    }
    FT_Done_Face(bold);
    FT_Done_Face(condensed);
    FT_Done_FreeType(ft);
    return 0;
}
