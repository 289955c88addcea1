// The primitives the instrument families draw with: needles and sprites from the instrument
// atlas, tape scales, drum counters, strip windows, lever handles, compass cards, label rows,
// marks, the radar picture and the moving map's geometry. Quads go into the drawing batch
// with their corners turned here, so a panel of needles is a few draws, not one per needle.
#include <cmath>
#include <cstring>

#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "HL_TYPES_INS.H"
#include "HL_TYPES_SET.H"
#include "PANEL_ATLAS.H"
#include "PANEL_PRIVATE.H"
#include "HL_MENUS.H"
#include "HL_WINDOWS.H"

namespace {

// Turns instrument values into textured quads, glyphs and rectangles handed to panel_gfx. Needles
// and sprites look up their cell in the atlas tables and build four corners of x, y, s and t; the
// counter is built from panel_heading_strip, the lever from panel_draw_sprite. Scaling differs:
// some functions multiply positions by ins_size_now themselves, others expect positions already
// scaled. ins_type_now and ins_size_now must therefore belong to the current instrument before a
// call.
const float texel = 1.0f / 512.0f;
const float deg = 0.017453293f;

bool finite3(float a, float b, float c) { return std::isfinite(a) && std::isfinite(b) && std::isfinite(c); }

// Nearest whole number, halves away from zero.
float round_away(float v) { return v < 0.0f ? -std::floor(-v + 0.5f) : std::floor(v + 0.5f); }

// The limits may come in either order, which levers and tapes with a reversed travel rely on: 12
// between 10 and 0 gives 10. A NaN passes through unchanged.
float clamp_between(float v, float a, float b)
{
    const float lo = a < b ? a : b, hi = a < b ? b : a;
    return v < lo ? lo : (v > hi ? hi : v);
}

// The corners (lx, ly) of a quad about (px, py), turned by `angle` degrees counter-clockwise.
void turned_quad(float *q, float px, float py, const float lx[4], const float ly[4], const float st[8], float angle)
{
    // With y upwards, 90 degrees takes the corner (0, 1) to (-1, 0). Corners and texture pairs
    // must be listed in the same order, as they are matched by index.
    const float c = std::cos(angle * deg), s = std::sin(angle * deg);
    for (int k = 0; k < 4; ++k) {
        q[4 * k + 0] = px + lx[k] * c - ly[k] * s;
        q[4 * k + 1] = py + lx[k] * s + ly[k] * c;
        q[4 * k + 2] = st[2 * k];
        q[4 * k + 3] = st[2 * k + 1];
    }
}

}  // namespace

float panel_alpha() { return set.transparent_panel ? 0.4f : 1.0f; }

// Writes 16 floats: four corners of x, y, s, t, going (x1, y1), (x1, y2), (x2, y2), (x2, y1). The
// turned quads list their corners in the same order.
void panel_box_quad(float *q, float x1, float y1, float x2, float y2, float s1, float t1, float s2, float t2)
{
    const float v[16] = {x1, y1, s1, t1, x1, y2, s1, t2, x2, y2, s2, t2, x2, y1, s2, t1};
    std::memcpy(q, v, sizeof v);
}

// On an unknown kind it returns false and leaves *out untouched, so the result must be checked
// before the shape is used.
bool panel_needle_shape(int kind, needle_shape *out)
{
    for (const atlas_needle &n : atlas_needles)
        if (n.kind == kind) {
            *out = {n.x1, n.x2, n.y1, n.y2, n.pivot, n.tinted};
            return true;
        }
    return false;
}

// The first matching row wins, so the order of atlas_sprites matters where rows overlap.
bool panel_sprite_cell(int type, int state, sprite_cell *out)
{
    for (const atlas_sprite &r : atlas_sprites) {
        if (type < r.type_lo || type > r.type_hi) continue;
        // A row with a state of its own matches that state alone. A row with a negative one covers
        // 0 to states - 1 and steps through the atlas: state 2 lies two dx across and two dy back
        // from the first cell.
        if (r.state >= 0 ? state != r.state : (state < 0 || state >= r.states)) continue;
        const float k = r.state >= 0 ? 0.0f : float(state);
        *out = {r.cx + r.dx * k, r.cy - r.dy * k - r.type_dy * float(type - r.type_lo), r.hw, r.hh, r.colour, r.linear};
        return true;
    }
    // panel_draw_sprite then draws nothing, so a state without a picture is harmless to ask for.
    return false;
}

void panel_draw_needle(float x, float y, float angle, int kind)
{
    needle_shape n;
    if (!panel_needle_shape(kind, &n) || !finite3(x, y, angle)) return;
    const float s = ins_size_now, h = (n.y2 - n.y1) * s, w = 0.5f * (n.x2 - n.x1) * s;
    // The pivot is a fraction of the needle's height measured from the y1 end: with h 40 and pivot
    // 0.25 the needle reaches from -10 to 30 about its turning point.
    const float lx[4] = {-w, -w, w, w}, ly[4] = {-n.pivot * h, (1.0f - n.pivot) * h, (1.0f - n.pivot) * h, -n.pivot * h};
    const float st[8] = {n.x1 * texel, n.y1 * texel, n.x1 * texel, n.y2 * texel,
                         n.x2 * texel, n.y2 * texel, n.x2 * texel, n.y1 * texel};
    float q[16];
    turned_quad(q, x * s, y * s, lx, ly, st, -angle);  // a positive angle turns clockwise
    panel_gfx.quads(lin_tex(), n.tinted ? 49 : 0, panel_alpha(), q, 1, 1, BLEND_ON);
}

// Unlike panel_draw_needle, this takes x and y already scaled by the instrument size; only the
// sprite's own size is scaled here.
void panel_draw_sprite(float x, float y, int state)
{
    sprite_cell c;
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if (!panel_sprite_cell(ins_type_now, state, &c)) return;
    const int t = ins_type_now;
    // These types keep their sprite at atlas size, whatever ins_size_now is.
    const bool texel_size = (t >= 47 && t <= 65) || (t >= 185 && t <= 187) || t == 191 || (t >= 371 && t <= 373);
    const float k = texel_size ? 1.0f : ins_size_now;
    float q[16];
    panel_box_quad(q, x - c.hw * k, y - c.hh * k, x + c.hw * k, y + c.hh * k, (c.cx - c.hw) * texel,
                   (c.cy - c.hh) * texel, (c.cx + c.hw) * texel, (c.cy + c.hh) * texel);
    panel_gfx.quads(c.linear ? lin_tex() : near_tex(), c.colour, panel_alpha(), q, 1, 1, BLEND_ON);
}

void panel_draw_readout(int colour, int index_colour, float label_pos, float tick_pos, float centre, float half_len,
                        float clear_half, float value, float step, int label_every, float scale, int orient, int mode,
                        int font)
{
    // Written as !(x > 0) so that a NaN step or scale is refused together with zero and negative
    // ones, which would break the divisions below.
    if (!(step > 0.0f) || !(scale > 0.0f) || !finite3(value, centre, half_len) || !std::isfinite(label_pos) ||
        !std::isfinite(tick_pos) || !std::isfinite(clear_half))
        return;
    if (mode == 2) {  // the ground below the radio height, the sky above it
        // The height goes from metres to hundreds of feet, then to panel units: 30.48 m is 1, so
        // at scale 20 the ground's edge lies 20 below the centre. Limiting it to the window keeps
        // both rectangles from having a negative height.
        const float g = clamp_between(-(flt[0].y_agl * con.mtrstoft / 100.0f) * scale, -half_len, half_len);
        if (g > -half_len) panel_gfx.fillrect(62, 1.0f, label_pos - 1, centre - half_len, 19, half_len + g);
        panel_gfx.fillrect(73, 1.0f, label_pos - 1, centre + g, 19, half_len - g);
    }
    // The 15 extra units let labels slide in and out at the ends instead of popping; the scissors
    // trim them. For value 103, half_len 45, scale 2 and step 10 the span is 30, and the ticks run
    // from 70 to 130.
    const float span = (half_len + 15.0f) / scale;
    float first = round_away((value - span) / step) * step;
    const float last = round_away((value + span) / step) * step;
    // A vertical tape has no ticks below zero.
    if (orient == 1 && first < 0.0f) first = 0.0f;
    if (orient == 0) panel_gfx.scissors(centre - half_len, tick_pos - 100, 2 * half_len, 200);
    else panel_gfx.scissors(tick_pos - 100, centre - half_len, 200, 2 * half_len);
    // Counting ticks as whole numbers and multiplying by step avoids the error that repeated
    // adding would build up.
    const int ticks = static_cast<int>(std::floor((last - first) / step + 0.5f));
    for (int i = 0; i <= ticks && i <= 2000; ++i) {
        const float v = first + float(i) * step;
        // Rounded to the nearest unit on both sides of the index (truncating would put the
        // ticks below it one unit out of step).
        const int p = static_cast<int>(std::floor((v - value) * scale + centre + 0.5f));
        const float fp = float(p);
        if (orient == 0) panel_gfx.glyph(colour, 1.0f, fp - 3, tick_pos - 4, '|', font);
        else panel_gfx.glyph(colour, 1.0f, tick_pos - 3, fp - 2, '_', font);
        // The tick is already drawn; only its label is left out near the centre. A clear_half of
        // 10 keeps labels 13 units away on either side.
        if (centre - clear_half - 3 <= fp && fp <= centre + clear_half + 3) continue;
        const float whole = round_away(v);
        // Fractional ticks get no label. The label_every test must come before the remainder
        // below, which would otherwise divide by zero.
        if (std::fabs(v - whole) > 0.01f || label_every <= 0) continue;
        long n = std::lround(std::fabs(whole));
        if (n % label_every != 0) continue;
        // Horizontal tapes read as headings: 370 shows 010 and -10 shows 350. It starts again from
        // whole because n has lost its sign.
        if (orient == 0) n = std::lround(std::fmod(std::fmod(whole, 360.0f) + 360.0f, 360.0f));
        const float lx = orient == 0 ? fp - 9 : label_pos, ly = orient == 0 ? label_pos : fp - 5;
        if (n < 1000) {
            for (int d = 0; d < 3; ++d)
                panel_gfx.glyph(colour, 1.0f, lx + 6.0f * float(d), ly, '0' + int(n / (d == 0 ? 100 : d == 1 ? 10 : 1) % 10), font);
        } else {
            const long h = n / 100 % 100;  // 1500 shows as 1.5k
            panel_gfx.glyph(colour, 1.0f, lx, ly, '0' + int(h / 10), font);
            panel_gfx.glyph(colour, 1.0f, lx + 3, ly - 1, '.', font);
            panel_gfx.glyph(colour, 1.0f, lx + 6, ly, '0' + int(h % 10), font);
            panel_gfx.glyph(colour, 1.0f, lx + 12, ly, 'k', font);
        }
    }
    // Ends the clipping before the index line, which would otherwise be cut to the tape's window.
    panel_gfx.scissors_end();
    if (index_colour >= 0) panel_gfx.line(index_colour, 1.0f, -12, 0, 12, 0);
}

void panel_draw_counter(float x, float y, float value, int digits)
{
    if (!finite3(x, y, value)) return;
    // The limit matches the six entries of d. Higher digits that do not fit are simply not drawn:
    // 12345 on 4 drums shows 2345.
    digits = digits < 1 ? 1 : (digits > 6 ? 6 : digits);
    const float a = std::fabs(value);
    float d[6];
    float weight = 100000.0f;
    for (int j = 5; j >= 1; --j, weight /= 10.0f) d[j] = std::fmod(std::floor(a / weight), 10.0f);
    // Only the units keep their fraction; the others are whole until the carry below, which must
    // run from right to left. 199.5 starts as 9.5, 9, 1; the units pass 0.5 to the tens, and the
    // tens, now 9.5, pass 0.5 to the hundreds, giving 1.5.
    d[0] = std::fmod(a, 10.0f);
    // Each drum turns during the last unit of the drum to its right.
    for (int j = 0; j < 5; ++j)
        if (d[j] > 9.0f) d[j + 1] += d[j] - 9.0f;
    for (int j = 0; j < digits; ++j) panel_heading_strip(3, x + 7.0f * float(digits - 1 - j), y, d[j]);
    if (value < 0.0f) {
        const float s = ins_size_now;
        float q[16];
        panel_box_quad(q, (x - 4) * s, (y - 3) * s, (x - 1) * s, (y + 2) * s, 81 * texel, 124 * texel, 84 * texel,
                       129 * texel);
        panel_gfx.quads(lin_tex(), 0, 1.0f, q, 1, 1, BLEND_ON);
    }
}

// The quad stays in place and the value slides the texture window behind it. For a drum, 9 texels
// make one digit, so 2.5 centres on 271 + 22.5 = 293.5, halfway between 2 and 3. An unknown kind
// draws nothing.
void panel_heading_strip(int kind, float x, float y, float value)
{
    if (!finite3(x, y, value)) return;
    const float s = ins_size_now;
    auto at = [s](float v) { return v * s + 0.5f; };
    float q[16];
    if (kind == 3) {  // a drum digit: the strip runs up the atlas
        const float tc = 271.0f + 9.0f * value;
        panel_box_quad(q, at(x), at(y - 5), at(x + 6), at(y + 5), 246 * texel, (tc - 5) * texel, 252 * texel,
                       (tc + 5) * texel);
    } else if (kind == 4 || kind == 5) {  // compass-card and heading strips run across it
        const float sc = kind == 4 ? 164.0f - 0.4f * value : 41.0f + 1.2f * value;
        const float half = kind == 4 ? 20.0f : 40.0f, t1 = kind == 4 ? 231.0f : 242.0f, t2 = kind == 4 ? 241.0f : 256.0f;
        const float y1 = kind == 4 ? y - 5 : y - 11, y2 = kind == 4 ? y + 5 : y + 3;
        panel_box_quad(q, at(x - half), at(y1), at(x + half), at(y2), (sc - half) * texel, t1 * texel,
                       (sc + half) * texel, t2 * texel);
    } else {
        return;
    }
    panel_gfx.quads(lin_tex(), 0, 1.0f, q, 1, 1, BLEND_ON);
}

// Returns 1 when it has written *value, otherwise 0. y_a and y_b come already scaled, while
// half_width is scaled here.
int panel_lever_drag(float value_a, float value_b, float *value, float y_a, float y_b, float half_width, int follow)
{
    if (!value) return 0;
    const float s = ins_size_now;
    const float v = std::isfinite(*value) ? *value : value_a;
    const float p = value_a == value_b ? 0.5f * (y_a + y_b)
                                       : clamp_between(y_a + (v - value_a) / (value_b - value_a) * (y_b - y_a), y_a, y_b);
    // Drawn from the value on entry, so a drag moves the handle on the next call.
    panel_draw_sprite(0, p, 0);
    // The slot: both ends of the travel, each extended by ten units.
    const float lo = (y_a < y_b ? y_a : y_b) - 10 * s, hi = (y_a < y_b ? y_b : y_a) + 10 * s;
    const float w = half_width * s;
    if (msc.show_hotspots) panel_gfx.framerect(59, 1.0f, -w, lo, 2 * w, hi - lo);
    const float mx = inp.mx - wnd.win_x, my = inp.my - wnd.win_y;
    const bool held = prg.menu_up == -1 && inp.now_dragging && -w <= mx && mx <= w && lo <= my && my <= hi;
    // A nonzero follow takes the mouse height even outside the slot, limited to the travel. With
    // values 0 to 1 over -40 to 40, a mouse at 20 gives 60 / 80 = 0.75.
    if (!held && !follow) return 0;
    *value = y_a == y_b ? 0.5f * (value_a + value_b)
                        : clamp_between(value_a + (my - y_a) / (y_b - y_a) * (value_b - value_a), value_a, value_b);
    return 1;
}

// A positive heading turns the card counter-clockwise, opposite to a needle. Styles 0 and 1 are
// cells of the shared atlas, 3 and 4 whole textures of their own; the radius is used unscaled.
void panel_compass_card(float heading, float radius, int style, int glass)
{
    if (!std::isfinite(heading) || !std::isfinite(radius)) return;
    int tex = lin_tex();
    float s1 = 0, t1 = 0, s2 = 1, t2 = 1;
    switch (style) {
    case 0: s1 = 1 * texel, t1 = 258 * texel, s2 = 118 * texel, t2 = 375 * texel; break;
    case 1: s1 = 122 * texel, t1 = 258 * texel, s2 = 239 * texel, t2 = 375 * texel; break;
    case 3: tex = TEX_COMPASS_ROSE; break;
    case 4: tex = TEX_HSI_ROSE; break;
    default: return;
    }
    const float r = radius, lx[4] = {-r, -r, r, r}, ly[4] = {-r, r, r, -r};
    const float st[8] = {s1, t1, s1, t2, s2, t2, s2, t1};
    float q[16];
    turned_quad(q, 0, 0, lx, ly, st, heading);
    panel_gfx.quads(tex, glass ? 49 : 0, 1.0f, q, 1, 1, BLEND_ON);
}

// Corners a, b, c, d take the picture's (0, 0), (0, 1), (1, 1), (1, 0). They may lie outside the
// box x1..x2, y1..y2, which clips them.
void draw_radar_image(float x1, float y1, float x2, float y2, float ax, float ay, float bx, float by, float cx, float cy,
                      float dx, float dy, float alpha)
{
    panel_gfx.scissors(x1, y1, x2 - x1, y2 - y1);
    const float q[16] = {ax, ay, 0, 0, bx, by, 0, 1, cx, cy, 1, 1, dx, dy, 1, 0};
    panel_gfx.quads(TEX_RADAR.lo, 49, alpha, q, 1, 1, BLEND_ON);
    panel_gfx.scissors_end();
}

void panel_text_row(float x, float y, const char *label, float value, int digits, int decimals)
{
    if (!label) label = "";
    panel_gfx.string(49, x, y, label, 9999, 'n');
    const float len = float(std::strlen(label));
    // Six units a character, one blank after the label, and a shift that lines up shorter numbers
    // on the right: "ALT" with 3 digits starts at x + 24 + 6.
    panel_gfx.number(49, x + 6.0f * (len + 1.0f) + 6.0f * float(4 - digits), y, value, digits, decimals, 1, 'n');
}

void panel_draw_mark(int colour, float x, float y, float half_length, float offset)
{
    // The mark vanishes within 2 units of the scale's end instead of being cut; a NaN offset fails
    // both tests and draws nothing.
    if (-(half_length - 2) <= offset && offset <= half_length - 2) panel_gfx.fillrect(colour, 1.0f, x, y + offset - 3, 4, 5);
}

// Together with map_rotate_y this turns one point, so both need the same angle: (1, 0) at 90
// degrees becomes (0, 1).
float map_rotate_x(float x, float z, float angle) { return x * std::cos(angle * deg) - z * std::sin(angle * deg); }
float map_rotate_y(float x, float z, float angle) { return x * std::sin(angle * deg) + z * std::cos(angle * deg); }
int map_in_span(float v, float lo, float hi) { return lo <= v && v <= hi ? 1 : 0; }
