// Sections:
//   frames
//   labels
//   buttons and flags
//   numbers and characters
//   text entry
//   sliders and dials
//   list widgets
//   shared widgets of the drawing library
#include "HL_BTN.H"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "HL_BITMAP.H"
#include "HL_FONT_TABLE.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_MENUS.H"
#include "HL_OPENSAVE.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "HL_CLOCK.H"

// The text being typed in a field, and the file browser's list as its name list shows it:
// the widgets' own data, which the menus, windows and browser fill or read.
char g_cs_input[500];
char g_file[OPENSAVE_MAX_ITEMS][OPENSAVE_NAME_CHARS];
int g_file_type[OPENSAVE_MAX_ITEMS];

int active_popup_code, select_popup_code, popup_menu_select;

namespace {

const int interface_tex = TEX_INTERFACE_ATLAS;

void btn_fatal(const char *l1, const char *l2 = "")
{
    VEZEZU_alert(wnd.top_win, l1, l2, "", "", ALERT_FATAL);
}

bool menu_open() { return prg.menu_up != -1; }

bool mouse_in(float x1, float y1, float x2, float y2) { return fltbox(inp.mx, inp.my, x1, y1, x2, y2); }

// The help text goes to the tool tip; an empty one leaves what another widget put there.
void set_help(const char *help)
{
    if (help && help[0]) C_to_C(help, mnu.help_message);
}

// One textured quad of the interface texture, corners in layout units and texels.
void tex_quad(float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1, int colour,
              float alpha = 1.0f)
{
    const float k = 1.0f / 512.0f;
    OGL_2dquad(interface_tex, colour, alpha, x0, y0, s0 * k, t0 * k, x0, y1, s0 * k, t1 * k, x1, y1, s1 * k, t1 * k,
               x1, y0, s1 * k, t0 * k, 1, BLEND_ON);
}

// Pieces of one widget gathered and drawn as one batch of interface-texture quads, in the
// order tex_quad would have drawn them; the storage is kept from frame to frame.
struct quad_batch {
    std::vector<float> xyst;
    void add(float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1)
    {
        const float k = 1.0f / 512.0f;
        const float v[16] = {x0, y0, s0 * k, t0 * k, x0, y1, s0 * k, t1 * k,
                             x1, y1, s1 * k, t1 * k, x1, y0, s1 * k, t0 * k};
        xyst.insert(xyst.end(), v, v + 16);
    }
    void draw(int colour, float alpha = 1.0f)
    {
        OGL_2dquads(interface_tex, colour, alpha, xyst.data(), int(xyst.size() / 16), 1, BLEND_ON);
        xyst.clear();
    }
};
quad_batch &widget_batch()
{
    static quad_batch batch;
    return batch;
}

// A run of len units laid out of a source strip of src_len texels from src: both ends at
// their own size, the middle repeated and the last repetition cut. A run shorter than both
// ends takes half of each end. Calls put(p0, p1, s0, s1) for each piece.
template <class Put> void lay_strip(float start, float len, float src, float src_len, float end, Put put)
{
    if (len <= 0.0f) return;
    if (len < 2.0f * end) {
        const float h = len * 0.5f;
        put(start, start + h, src, src + h);
        put(start + h, start + len, src + src_len - h, src + src_len);
        return;
    }
    put(start, start + end, src, src + end);
    const float mid = src_len - 2.0f * end;
    float pos = start + end, left = len - 2.0f * end;
    while (left > 0.001f && mid > 0.0f) {
        const float piece = left < mid ? left : mid;
        put(pos, pos + piece, src + end, src + end + piece);
        pos += piece;
        left -= piece;
    }
    put(start + len - end, start + len, src + src_len - end, src + src_len);
}

struct frame1_spec {
    float s, t, length, end, height, margin;
};

bool frame1_table(int type, frame1_spec *f)
{
    switch (type) {
    case 0: *f = {1, 487, 100, 10, 26, 0}; return true;
    case 1: *f = {102, 487, 100, 20, 26, 0}; return true;
    case 2: *f = {304, 486, 52, 10, 26, 0}; return true;
    case 3: *f = {304, 459, 52, 10, 26, 0}; return true;
    case 4: *f = {112, 161, 28, 10, 16, 0}; return true;
    case 5: *f = {83, 161, 28, 10, 16, 0}; return true;
    case 7: *f = {240, 242, 65, 10, 24, 0}; return true;
    case 8: *f = {289, 219, 16, 7, 16, 0}; return true;
    case 9: *f = {262, 133, 51, 10, 26, 2}; return true;
    case 10: *f = {357, 487, 68, 26, 26, 2}; return true;
    default: return false;
    }
}

struct frame2_spec {
    float s, t, tile, side, bottom, top;
};

bool frame2_table(int type, frame2_spec *f)
{
    switch (type) {
    case 11: *f = {1, 358, 100, 9, 14, 4}; return true;
    case 12: *f = {102, 358, 100, 9, 14, 4}; return true;
    case 13: *f = {203, 358, 100, 9, 14, 4}; return true;
    case 14: *f = {304, 358, 100, 9, 14, 4}; return true;
    case 15: *f = {405, 358, 100, 9, 14, 4}; return true;
    case 16: *f = {1, 289, 68, 2, 2, 2}; return true;
    case 17: *f = {70, 315, 42, 8, 13, 2}; return true;
    default: return false;
    }
}

// The split point of a long label: the blank, '-' or '/' nearest to the middle, never the
// first or last character; -1 for none.
int split_point(const char *text, int len)
{
    const int mid = (len + 1) / 2;
    int best = -1, best_d = 0;
    for (int p = 1; p < len - 1; ++p) {
        if (text[p] != ' ' && text[p] != '-' && text[p] != '/') continue;
        const int d = p > mid ? p - mid : mid - p;
        if (best < 0 || d < best_d) best = p, best_d = d;
    }
    return best;
}

// The blinking cursor of a text field after the text drawn at (x, y).
void draw_cursor(float x, float y, const char *text)
{
    clk.frame_animates = 1;
    BTN_util_draw_cursor(x, y, text, 0.5f + 0.4f * std::sin(10.0f * clk.elapsed_time));
}

// The cell of a field of digits or characters (10 units each from x) clicked in this frame,
// -1 for none, and whether the click was on its upper arrow; the help text shows while the
// mouse is over the field's line.
int clicked_cell(float x, float y, int cells, const char *help, bool *up)
{
    if (menu_open() || !mouse_in(x, y - 18.0f, x + 10.0f * cells, y + 24.0f)) return -1;
    if (mouse_in(x, y - 2.0f, x + 10.0f * cells, y + 8.0f)) set_help(help);
    const int i = BTN_util_cell_at(x, cells, inp.mx);
    if (!inp.mouse_clicked) return -1;
    *up = inp.my >= y + 3.0f;
    return i;
}

// The step of digit i of a number of `digits` digits with `decimals` after the point.
float digit_step(int digits, int decimals, int i) { return (float)std::pow(10.0, digits - 1 - i - decimals); }

// The width a box of BTN_frame1 takes on screen, its artwork's margins included.
float frame1_drawn_width(const frame1_spec &f, float dx) { return 2.0f * (float)intround(dx * 0.5f) + 2.0f * f.margin; }

}  // namespace

// ---- Frames ----------------------------------------------------------------------------

void BTN_util_element(float x, float y, float s, float t, float half_dx, float half_dy, int colour)
{
    tex_quad(x - half_dx, y - half_dy, x + half_dx, y + half_dy, s - half_dx, t - half_dy, s + half_dx, t + half_dy,
             colour);
}

float BTN_frame1_bottom(int type, float y)
{
    frame1_spec f;
    if (!frame1_table(type, &f)) return y;
    if (type == 0 || type == 1) y -= 3.0f;  // these two pictures stand a little low in their strip
    return y - f.height * 0.5f;
}

void BTN_frame1(int type, float x, float y, float dx, int colour)
{
    frame1_spec f;
    if (!frame1_table(type, &f)) {
        btn_fatal("Bad BTN_frame1 call!");
        return;
    }
    const float w = frame1_drawn_width(f, dx);
    const float y0 = BTN_frame1_bottom(type, y), y1 = y0 + f.height;
    quad_batch &b = widget_batch();
    lay_strip(x - w * 0.5f, w, f.s, f.length, f.end, [&](float p0, float p1, float s0, float s1) {
        b.add(p0, y0, p1, y1, s0, f.t, s1, f.t + f.height);
    });
    b.draw(colour);
}

void BTN_frame0(int type, float x, float y, float len)
{
    if (type != 6) {
        btn_fatal("Bad BTN_frame0 call!");
        return;
    }
    const float l = 2.0f * (float)intround(len * 0.5f) + 8.0f;
    quad_batch &b = widget_batch();
    lay_strip(y - l * 0.5f, l, 248.0f, 40.0f, 10.0f, [&](float p0, float p1, float t0, float t1) {
        b.add(x - 10.0f, p0, x + 10.0f, p1, 102.0f, t0, 122.0f, t1);
    });
    b.draw(0);
}

namespace {

// A rectangle of the open window's layout, x0..x1 by y0..y1.
struct layout_box {
    float x0, y0, x1, y1;
    bool holds(float a0, float b0, float a1, float b1) const { return a0 >= x0 && a1 <= x1 && b0 >= y0 && b1 <= y1; }
};

// The box of the window a frame of BTN_frame2's kind covers with opaque texels wherever a pixel's
// centre falls (a texel's slack inside its opaque inset); false where none is known.
bool frame2_cover(int type, float x, float y, float dx, float dy, layout_box *box)
{
    frame2_spec f;
    const int m = BTN_frame2_opaque_inset(type);
    if (m < 0 || !frame2_table(type, &f) || intround(dy) % 2 != 0) return false;
    const float in = float(m) + 1.0f;
    *box = {x - f.side + in, y - f.bottom + in, x + dx + f.side - in, y + dy + f.top - in};
    return box->x1 > box->x0 && box->y1 > box->y0;
}

// BTN_frame2, leaving out the pieces wholly inside any of the boxes a later opaque frame covers.
void frame2_under(int type, float x, float y, float dx, float dy, const char *title, const layout_box *hidden,
                  int n_hidden)
{
    frame2_spec f;
    if (!frame2_table(type, &f)) {
        btn_fatal("Bad BTN_frame2 call!");
        return;
    }
    if (intround(dy) % 2 != 0) {
        btn_fatal("Odd-height window element!");
        return;
    }
    const float corner = 0.4f * f.tile;
    const float x0 = x - f.side, w = dx + 2.0f * f.side;
    const float y0 = y - f.bottom, h = dy + f.bottom + f.top;
    quad_batch &b = widget_batch();
    lay_strip(y0, h, f.t, f.tile, corner, [&](float q0, float q1, float t0, float t1) {
        lay_strip(x0, w, f.s, f.tile, corner, [&](float p0, float p1, float s0, float s1) {
            for (int k = 0; k < n_hidden; k++)
                if (hidden[k].holds(p0, q0, p1, q1)) return;
            b.add(p0, q0, p1, q1, s0, t0, s1, t1);
        });
    });
    b.draw(0);
    if (title && title[0]) {
        const float tx = x + dx * 0.5f - str_dx(title) * 0.5f;
        if (type == 11) OGL_string(42, tx, y + dy - 13.0f, title, 9999.0f, 'g');
        else if (type == 15) OGL_string(48, tx, y + dy - 16.0f, title, 9999.0f, 'i');
        else OGL_string(45, tx, y + dy - 16.0f, title, 9999.0f, 'g');
    }
    if (type == 11 && wnd.top_win != WIN_MAIN && !is_platform_window(wnd.top_win)) BTN_zap_boxes(0);
}

// The window's frame and inner panel, with a frame of BTN_frame2's kind (type, x, y, dx, dy)
// drawn over them next when over_type is not 0: what the panels over it hide of the frame under
// them is left out, as no pixel of it would show.
void fill_window(int look, int inner, int over_type, float x, float y, float dx, float dy)
{
    const bool inner_panel = inner != 1 && inner != 18;
    // What hides the window's frame (the inner panel and the panel over both), and what hides
    // the inner panel (the panel over it).
    layout_box over_frame[2], over_inner[1];
    int n_frame = 0, n_inner = 0;
    if (BTN_covered_pieces) {
        layout_box box;
        if (inner_panel && frame2_cover(inner, 10.0f, 10.0f, wnd.win_dx - 20.0f, wnd.win_dy - 40.0f, &box))
            over_frame[n_frame++] = box;
        if (over_type && frame2_cover(over_type, x, y, dx, dy, &box)) over_frame[n_frame++] = box, over_inner[n_inner++] = box;
    }
    frame2_under(look == 0 ? 12 : 11, 0.0f, 0.0f, wnd.win_dx, wnd.win_dy, wnd.wind_name, over_frame, n_frame);
    if (inner == 1) BTN_frame1(1, wnd.win_dx * 0.5f, wnd.win_dy - 50.0f, wnd.win_dx, 0);
    else if (inner_panel) frame2_under(inner, 10.0f, 10.0f, wnd.win_dx - 20.0f, wnd.win_dy - 40.0f, "", over_inner, n_inner);
    if (over_type) frame2_under(over_type, x, y, dx, dy, "", nullptr, 0);
}

}  // namespace

bool BTN_covered_pieces = true;

// Read from the texture the driver holds, once per load of the interface picture.
int BTN_frame2_opaque_inset(int type)
{
    static bool read = false;
    static unsigned read_at = 0;
    static int inset[18];
    const unsigned loads = OGL_texture_loads(interface_tex);
    if (!read || loads != read_at) {
        std::fill(inset, inset + 18, -1);
        std::vector<unsigned char> alpha;
        int w = 0, h = 0;
        const int got = OGL_texture_alpha(interface_tex, &alpha, &w, &h);
        if (got == 0) return -1;  // waits for a list's end: next time
        read = true, read_at = loads;
        if (got > 0 && w == 512 && h == 512) {
            for (int t = 11; t <= 17; t++) {
                frame2_spec f;
                if (!frame2_table(t, &f)) continue;
                const int s0 = int(f.s), t0 = int(f.t), n = int(f.tile);
                for (int m = 0; 2 * m < n && inset[t] < 0; m++) {
                    bool opaque = true;
                    for (int y = t0 + m; y < t0 + n - m && opaque; y++)
                        for (int x = s0 + m; x < s0 + n - m && opaque; x++) opaque = alpha[size_t(512 * y + x)] == 255;
                    if (opaque) inset[t] = m;
                }
            }
        }
    }
    return type >= 0 && type < 18 ? inset[type] : -1;
}

void BTN_frame2(int type, float x, float y, float dx, float dy, const char *title)
{
    frame2_under(type, x, y, dx, dy, title, nullptr, 0);
}

void BTN_fillwin(int look, int inner) { fill_window(look, inner, 0, 0.0f, 0.0f, 0.0f, 0.0f); }

void BTN_fillwin_under(int look, int inner, int type, float x, float y, float dx, float dy)
{
    fill_window(look, inner, type, x, y, dx, dy);
}

void BTN_zap_boxes(int pressed)
{
    const float t = pressed ? 206.0f : 187.0f;
    BTN_util_element(16.0f, wnd.win_dy - 10.0f, 129.0f, t, 9.0f, 9.0f, 0);
    BTN_util_element(wnd.win_dx - 16.0f, wnd.win_dy - 10.0f, 129.0f, t, 9.0f, 9.0f, 0);
}

void BTN_util_draw_cursor(float x, float y, const char *text, float alpha)
{
    // The text as drawn is the typed text, or the start of it a field shows.
    char before[500];
    C_to_C(text, before);
    before[intlim(BTN_text_cursor(), 0, static_cast<int>(std::strlen(before)))] = 0;
    const float cx = x + str_dx(before) + 1.0f;
    OGL_line(46, alpha, cx, y - 2.0f, cx, y + 8.0f);
}

// ---- Labels ----------------------------------------------------------------------------

void label0to12h(const char *label, char *left, char *right, char *help)
{
    left[0] = right[0] = help[0] = 0;
    if (!label) return;
    if (std::strchr(label, '}')) {
        btn_fatal("Using } in text file!", "Must use { only!");
        return;
    }
    char text[500];
    C_to_C(label, text);
    char *brace = std::strchr(text, '{');
    if (brace) {
        *brace = 0;
        if (brace[1]) C_to_C(brace + 2, help, 500);  // the blank after '{' is not part of the help
    }
    char *bar = std::strchr(text, '|');
    if (bar) {
        *bar = 0;
        C_to_C(bar + 1, right, 500);
    }
    C_to_C(text, left, 500);
    for (char *part : {left, right}) {
        const std::size_t n = std::strlen(part);
        if (n > 0 && part[n - 1] == ' ') part[n - 1] = 0;
    }
}

int BTN_util_split_label(const char *text, int align, char *line1, char *line2)
{
    line1[0] = line2[0] = 0;
    if (!text) return 1;
    if (align == 1) {
        C_to_C(text, line1, 500);
        return 1;
    }
    if (text[0] == '-') {
        C_to_C(text + 1, line1, 500);
        return 1;
    }
    C_to_C(text, line1, 500);
    const int len = (int)std::strlen(line1);
    if (len <= 12) return 1;
    const int p = split_point(line1, len);
    if (p < 0) return 1;
    C_to_C(line1 + p + 1, line2, 500);
    line1[line1[p] == ' ' ? p : p + 1] = 0;
    return 2;
}

void BTN_util_draw_label(float x, float y, int align, const char *text)
{
    if (!text || !text[0]) return;
    char line1[500], line2[500];
    const int lines = BTN_util_split_label(text, align, line1, line2);
    auto draw = [&](const char *line, float ly) {
        const float lx = align == 0 ? x - str_dx(line) : x;
        OGL_string(45, lx, ly, line, 9999.0f, 'g');
    };
    if (lines == 1) {
        draw(line1, y);
    } else {
        draw(line1, y + 5.0f);
        draw(line2, y - 5.0f);
    }
}

// ---- Buttons and flags -----------------------------------------------------------------

float BTN_label_width(const char *label)
{
    char left[500], right[500], help[500];
    label0to12h(label, left, right, help);
    return str_dx(left);
}

float BTN_action_width(const char *label) { return BTN_label_width(label) + 21.0f; }

int BTN_action(float x, float y, int lit, int flash, const char *label)
{
    char left[500], right[500], help[500];
    label0to12h(label, left, right, help);
    const float tw = str_dx(left), w = BTN_action_width(label);
    auto draw = [&](int lit_now) {
        BTN_frame1(2, x, y, w, 0);
        if (lit_now) BTN_frame1(3, x, y, w, 0);
        BTN_util_draw_label(x - tw * 0.5f, y - 4.0f, 1, left);
    };
    int result = 0;
    if (mouse_in(x - w * 0.5f, y - 10.0f, x + w * 0.5f, y + 10.0f)) {
        set_help(help);
        if (inp.mouse_clicked && !menu_open()) result = 1;
    }
    if (result && !lit && flash) {
        draw(1);
        OGL_sbuf();  // the press shows before the caller's action runs
    }
    draw(lit);
    return result;
}

int BTN_bool(float x, float y, int *value, const char *label, int circular)
{
    char left[500], right[500], help[500];
    label0to12h(label, left, right, help);
    int result = 0;
    if (mouse_in(x - 8.0f, y - 4.0f, x + 8.0f, y + 12.0f)) {
        set_help(help);
        if (inp.mouse_clicked && !menu_open()) {
            *value = *value ? 0 : 1;
            result = 1;
        }
    }
    const float s = circular ? 92.0f : 148.0f, t_box = circular ? 132.0f : 187.0f, t_mark = circular ? 151.0f : 206.0f;
    BTN_util_element(x, y + 4.0f, s, t_box, 9.0f, 9.0f, 0);
    if (*value) BTN_util_element(x, y + 4.0f, s, t_mark, 9.0f, 9.0f, 49);
    BTN_util_draw_label(x - 12.0f, y, 0, left);
    BTN_util_draw_label(x + 12.0f, y, 2, right);
    return result;
}

int BTN_xchr(float x, float y, char *value, const char *label)
{
    int v = *value ? 1 : 0;
    const int result = BTN_bool(x, y, &v, label, 0);
    *value = (char)v;
    return result;
}

int BTN_is_int(float x, float y, int *value, int mine, const char *label)
{
    int on = *value == mine ? 1 : 0;
    const int result = BTN_bool(x, y, &on, label, 1);
    if (result) *value = mine;  // a click on a button that is on leaves it on
    return result;
}

int BTN_tab(int col, int row, int *current, const char *label)
{
    char left[500], right[500], help[500];
    label0to12h(label, left, right, help);
    const float x = 62.0f + 88.0f * col, y = wnd.win_dy - 38.0f - 30.0f * row;
    int result = 0;
    if (mouse_in(x - 50.0f, y - 13.0f, x + 40.0f, y + 13.0f)) {
        set_help(help);
        if (inp.mouse_clicked) {  // tabs answer even while a menu is open
            *current = col;
            result = 1;
        }
    }
    const bool selected = *current == col;
    BTN_util_element(x, y, 253.0f, selected ? 499.0f : 472.0f, 49.0f, 13.0f, 0);
    // A label keeps to one line inside the tab's face, short of the next tab (which covers the
    // tab from 39 right of x): a longer one starts further left, and only one that still does not
    // fit takes two lines rather than running into the next tab.
    const float room = 80.0f, w = str_dx(left);
    if (w <= 84.0f)
        OGL_string(selected ? 43 : 44, x - fltmax2(35.0f, w - 39.0f), y - 4.0f, left, 9999.0f, 'g');
    else
        OGL_string(selected ? 43 : 44, x - 35.0f, y + 1.0f, left, room, 'g');
    return result;
}

// ---- Numbers and characters ------------------------------------------------------------

void BTN_util_draw_boxed_button(float x, float y, float dx, float offset, int boxes)
{
    if (boxes <= 0) {
        btn_fatal("BTN_util_draw_boxed_button called with no boxes!");
        return;
    }
    BTN_frame1(9, x, y, dx, 0);
    for (int i = 0; i < boxes; ++i) {
        const float ax = x + 10.0f * i - 5.0f * boxes + offset + 5.0f;
        BTN_util_element(ax, y - 13.0f, 90.0f, 187.0f, 7.0f, 9.0f, 0);
        BTN_util_element(ax, y + 15.0f, 90.0f, 206.0f, 7.0f, 9.0f, 0);
    }
}

int BTN_util_cell_at(float x, int cells, float mx)
{
    if (cells <= 0 || mx < x || mx > x + 10.0f * cells) return -1;
    const int i = (int)std::floor((mx - x) / 10.0f);
    return i < cells ? i : cells - 1;
}

int BTN_flt_range(float x, float y, float *value, int digits, int decimals, float lo, float hi, const char *label)
{
    char left[500], right[500], help[500];
    label0to12h(label, left, right, help);
    digits = intlim(digits, 1, 10);
    int result = 0;
    bool up = false;
    const int i = clicked_cell(x, y, digits, help, &up);
    if (i >= 0) {
        const float step = digit_step(digits, decimals, i);
        *value += up ? step : -step;
        result = 1;
    }
    if (!(*value >= lo)) *value = lo;  // NaN goes to lo as well
    if (*value > hi) *value = hi;
    BTN_util_draw_boxed_button(x + 5.0f * digits - 1.0f, y + 3.0f, 10.0f * digits + 15.0f, 2.0f, digits);
    BTN_util_draw_label(x - 12.0f, y, 0, left);
    BTN_util_draw_label(x + 10.0f * digits + 12.0f, y, 2, right);
    OGL_number(46, x + 4.0f, y, *value, digits, decimals, lo < 0.0f ? 1 : 0, 'h');
    return result;
}

float BTN_flt_max(int digits, int decimals)
{
    static const float nines[7] = {0.0f, 9.0f, 9.9f, 9.99f, 9.999f, 9.9999f, 9.99999f};
    digits = intlim(digits, 1, 10);
    const float m = digits <= 6 ? nines[digits] : 10.0f;
    return (float)(std::pow(10.0, digits - 1 - decimals) * m);
}

int BTN_flt(float x, float y, float *value, int digits, int decimals, int negative, const char *label)
{
    const float hi = BTN_flt_max(digits, decimals);
    return BTN_flt_range(x, y, value, digits, decimals, negative ? -hi : 0.0f, hi, label);
}

int BTN_fltij(int i, int j, float *value, int digits, int decimals, int negative, const char *label)
{
    return BTN_flt(75.0f * (i + 1) - 10.0f * digits, 25.0f + 50.0f * j, value, digits, decimals, negative, label);
}

int BTN_flt_rangeij(int i, int j, float *value, int digits, int decimals, float lo, float hi, const char *label)
{
    return BTN_flt_range(75.0f * (i + 1) - 10.0f * digits, 25.0f + 50.0f * j, value, digits, decimals, lo, hi, label);
}

int BTN_chars(float x, float y, char *text, int len, const char *label)
{
    char left[500], right[500], help[500];
    label0to12h(label, left, right, help);
    if (len < 1) len = 1;
    int result = 0;
    bool up = false;
    const int i = clicked_cell(x, y, len, help, &up);
    if (i >= 0) {
        // A text shorter than the field is filled with blanks up to the character clicked.
        const int n = (int)std::strlen(text);
        for (int k = n; k <= i; ++k) text[k] = ' ';
        if (n <= i) text[i + 1] = 0;
        xchr_to_upper(&text[i]);
        text[i] = code_to_char(intwrap(char_to_code(text[i]) + (up ? -1 : 1), 0, 37));
        result = 1;
    }
    BTN_util_draw_boxed_button(x + 5.0f * len + 1.0f, y + 3.0f, 10.0f * len + 11.0f, 0.0f, len);
    BTN_util_draw_label(x - 6.0f, y, 0, left);
    BTN_util_draw_label(x + 10.0f * len + 12.0f, y, 2, right);
    char shown[500];
    C_to_C(text, shown);
    if ((int)std::strlen(shown) > len) shown[len] = 0;
    OGL_string(46, len == 3 ? x + 4.0f : x + 3.0f, y, shown, 9999.0f, 'l');
    return result;
}

// ---- Text entry ------------------------------------------------------------------------

namespace {

int cursor_at;
char cursor_text[500];  // g_cs_input as the editing below last left it

// Letters' starts in a text (a whole UTF-8 letter is one): the last one before byte `at` (with
// `or_at`, the last one not after it).
int char_start_before(const char *text, int at, bool or_at = false)
{
    const auto *t = reinterpret_cast<const unsigned char *>(text);
    unsigned long i = 0;
    while (t[i]) {
        unsigned long next = i;
        font_table::next_text_char(t, next);
        if (static_cast<int>(next) > at || (!or_at && static_cast<int>(next) == at)) break;
        i = next;
    }
    return static_cast<int>(i);
}
int char_start_after(const char *text, int at)
{
    const auto *t = reinterpret_cast<const unsigned char *>(text);
    unsigned long i = static_cast<unsigned long>(at);
    if (t[i]) font_table::next_text_char(t, i);
    return static_cast<int>(i);
}

void keep_cursor(int at)
{
    cursor_at = at;
    C_to_C(g_cs_input, cursor_text);
}

}  // namespace

int BTN_text_cursor()
{
    const int n = static_cast<int>(std::strlen(g_cs_input));
    if (std::strcmp(cursor_text, g_cs_input) != 0 || cursor_at >= n) return n;
    return char_start_before(g_cs_input, cursor_at, true);  // never inside a letter
}

void BTN_text_cursor_to_end() { keep_cursor(static_cast<int>(std::strlen(g_cs_input))); }

void BTN_text_cut(int most)
{
    if (static_cast<int>(std::strlen(g_cs_input)) <= most) return;
    const int at = BTN_text_cursor(), cut = char_start_before(g_cs_input, most, true);
    g_cs_input[cut] = 0;
    keep_cursor(std::min(at, cut));
}

void BTN_text_insert(const char *utf8)
{
    const int at = BTN_text_cursor(), n = static_cast<int>(std::strlen(g_cs_input));
    const int m = static_cast<int>(std::strlen(utf8));
    if (m == 0 || n + m > static_cast<int>(sizeof g_cs_input) - 1) return;  // whole letters or none
    std::memmove(g_cs_input + at + m, g_cs_input + at, static_cast<std::size_t>(n - at + 1));
    std::memcpy(g_cs_input + at, utf8, static_cast<std::size_t>(m));
    keep_cursor(at + m);
}

void BTN_text_erase(int forward)
{
    const int at = BTN_text_cursor(), n = static_cast<int>(std::strlen(g_cs_input));
    const int from = forward ? at : char_start_before(g_cs_input, at);
    const int to = forward ? char_start_after(g_cs_input, at) : at;
    std::memmove(g_cs_input + from, g_cs_input + to, static_cast<std::size_t>(n - to + 1));
    keep_cursor(from);
}

void BTN_text_move(int where)
{
    const int at = BTN_text_cursor();
    switch (where) {
    case TEXT_LEFT: keep_cursor(char_start_before(g_cs_input, at)); break;
    case TEXT_RIGHT: keep_cursor(char_start_after(g_cs_input, at)); break;
    case TEXT_HOME: keep_cursor(0); break;
    default: BTN_text_cursor_to_end(); break;
    }
}

int BTN_enterstring(float x, float y, char *text, int len, int field, const char *label)
{
    char left[500], right[500], help[500];
    label0to12h(label, left, right, help);
    len = intlim(len, 1, 500);
    int result = 0;
    const bool inside = mouse_in(x, y, x + 6.0f * len, y + 8.0f);
    if (inside) {
        set_help(help);
        if (inp.mouse_clicked && mnu.entry_field != field) {
            mnu.entry_field = field;
            C_to_C(text, g_cs_input);
            BTN_text_cursor_to_end();
            result = 1;
        }
    }
    BTN_frame1(9, x + 3.0f * len - 2.0f, y + 3.0f, 6.0f * len + 10.0f, 0);
    BTN_util_draw_label(x + 6.0f * len + 6.0f, y, 2, right);
    if (mnu.entry_field == field) {
        BTN_text_cut(len - 1);
        C_to_C(g_cs_input, text, (std::size_t)len);  // the edit is live
        // Return or a click anywhere else ends the typing; the text stays as typed.
        if (return_hit || (inp.mouse_clicked && !inside)) mnu.entry_field = -1;
    }
    OGL_string(46, x, y, text, 9999.0f, 'j');
    if (mnu.entry_field == field) draw_cursor(x, y, text);
    return result;
}

// ---- Sliders and dials -----------------------------------------------------------------

int BTN_vert_slider(float x, float y1, float y2, int lo, int hi, int *value)
{
    const int before = *value;
    int dragged = 0;
    if (inp.mouse_clicked && mouse_in(x - 11.0f, y2, x + 11.0f, y2 + 20.0f)) {
        --*value;
    } else if (inp.mouse_clicked && mouse_in(x - 11.0f, y1 - 20.0f, x + 11.0f, y1)) {
        ++*value;
    } else if (inp.now_dragging && mouse_in(x - 11.0f, y1, x + 11.0f, y2)) {
        const float top = y2 - 11.0f, bottom = y1 + 11.0f;
        *value = top == bottom ? lo : intround(lo + (inp.my - top) * (hi - lo) / (bottom - top));
        dragged = 1;
    }
    *value = intlim(*value, lo, hi);
    const int colour = dragged ? 48 : 0;
    BTN_frame0(6, x, (y1 + y2) * 0.5f, y2 - y1);
    BTN_util_element(x, y2 + 8.0f, 92.0f, 277.0f, 10.0f, 10.0f, colour);
    const float shown = (float)intlim(before, lo, hi);
    const float ty = hi == lo ? y2 - 10.0f : interp((float)lo, y2 - 10.0f, (float)hi, y1 + 9.0f, shown);
    BTN_util_element(x, ty, 92.0f, 252.0f, 10.0f, 10.0f, colour);
    BTN_util_element(x, y1 - 10.0f, 92.0f, 227.0f, 10.0f, 10.0f, colour);
    return dragged;
}

int BTN_translate(float x, float y, float *heading, float *zoom)
{
    int result = 0;
    if (inp.mouse_clicked && !menu_open()) {
        const float dx = inp.mx - x, dy = inp.my - y;
        if (dx * dx + dy * dy <= 30.0f * 30.0f) {
            *heading = fltwrap((float)(std::atan2(dx, dy) * 180.0 / 3.14159265358979323846), 0.0f, 360.0f);
            result = 1;
        } else if (mouse_in(x - 30.0f, y - 55.0f, x, y - 35.0f)) {
            *zoom /= 1.5f;
            result = 1;
        } else if (mouse_in(x, y - 55.0f, x + 30.0f, y - 35.0f)) {
            *zoom *= 1.5f;
            result = 1;
        }
    }
    BTN_util_element(x, y, 206.0f, 189.0f, 28.0f, 28.0f, 0);
    BTN_util_element(x - 15.0f, y - 45.0f, 225.0f, 115.0f, 15.0f, 9.0f, 0);
    BTN_util_element(x + 15.0f, y - 45.0f, 256.0f, 115.0f, 15.0f, 9.0f, 0);
    return result;
}

float BTN_hor_slider_width(int type)
{
    if (type == 2 || type == 3 || type == 4) return 312.0f;
    if (type == 9) return 500.0f;
    return 156.0f;
}

namespace {
int hor_drag;  // one drag flag for every horizontal bar, cleared when the button is released
}

int BTN_hor_slider(float x, float y, int type, float lo, float hi, float *value, int editable, const char *label,
                   const char *value_text)
{
    char left[500], right[500], help[500];
    label0to12h(label, left, right, help);
    const float w = BTN_hor_slider_width(type);
    if (lo < hi && hi < lo + 0.01f) hi = lo + 0.01f;
    if (lo >= hi && lo < hi + 0.01f) lo = hi + 0.01f;
    if (!inp.now_dragging) hor_drag = 0;

    int dragged = 0;
    if (editable && inp.now_dragging) {
        const float reach = hor_drag ? 20.0f : 10.0f;
        if (mouse_in(x - 10.0f, y - reach, x + w + 10.0f, y + reach)) {
            *value = fltlim(lo + (inp.mx - x) * (hi - lo) / w, fltmin2(lo, hi), fltmax2(lo, hi));
            hor_drag = 1;
            dragged = 1;
        }
    }
    if (mouse_in(x, y - 7.0f, x + w, y + 7.0f)) set_help(help);

    BTN_frame1(7, x + w * 0.5f, y, editable ? w + 18.0f : w, 0);
    BTN_util_draw_label(x - 9.0f, y, 0, left);
    BTN_util_draw_label(x + w + 11.0f, y, 2, right);
    if (value_text && value_text[0]) {
        if (str_is_int(value_text)) OGL_string(45, x + w - str_dx(value_text), y + 10.0f, value_text, 9999.0f, 'g');
        else OGL_string(45, x + w * 0.5f - str_dx(value_text) * 0.5f + 5.0f, y + 10.0f, value_text, 9999.0f, 'g');
    }

    const float v = *value;
    float start = x, length = 0.0f;
    int colour = 50;
    if (type == 5) {
        if (v >= 0.0f) {
            start = x + w * 0.5f;
            length = v * w * 0.5f;
        } else {
            start = x + w * 0.5f + v * w * 0.5f;
            length = -v * w * 0.5f;
            colour = 58;
        }
        length = fltlim(length, 0.0f, w * 0.5f);
        if (start < x) start = x;
    } else if (type != 9) {
        length = fltlim((v - lo) * w / (hi - lo), 0.0f, w);
        if (type == 1) colour = 64;
        if (type == 3) colour = v >= 0.0f ? 58 : 50;
        if (type == 4) colour = 58;
        if (type == 7) colour = 53;
        if (type == 8) colour = 67;
    }
    length = 2.0f * (float)intround(length * 0.5f);
    if (length > 0.0f) {
        if (editable) BTN_frame1(8, start + length * 0.5f - 5.0f, y + 5.0f, length + 10.0f, colour);
        else BTN_frame1(8, start + length * 0.5f + 1.0f, y + 5.0f, length, colour);
    }
    if (editable) {
        const float px = x + fltlim((v - lo) * w / (hi - lo), 0.0f, w);
        tex_quad(px - 10.0f, y - 11.0f, px + 10.0f, y + 11.0f, 262.0f, 267.0f, 282.0f, 289.0f, 0);
    }
    return dragged;
}

// ---- List widgets ----------------------------------------------------------------------

int BTN_textlist_code(float x, float y) { return intround((double)y * 1024.0 + x); }

int BTN_textlist(float x, float y, int *value, const char *items, const char *label)
{
    char left[500], right[500], help[500];
    label0to12h(label, left, right, help);
    if (!items) items = "";
    if (std::strchr(items, '|')) {
        btn_fatal("Found | char in text string!");
        return 0;
    }
    static char item[50][500];
    int n = 0;
    {
        const char *p = items;
        for (;;) {
            const char *dash = std::strchr(p, '-');
            const std::size_t l = dash ? (std::size_t)(dash - p) : std::strlen(p);
            if (n >= 50 || l >= 500) {
                btn_fatal("BTN_text_list overflow!");
                return 0;
            }
            std::memcpy(item[n], p, l);
            item[n][l] = 0;
            ++n;
            if (!dash) break;
            p = dash + 1;
        }
    }
    if (std::strlen(items) > 499) {
        btn_fatal("BTN_text_list overflow!");
        return 0;
    }
    *value = intlim(*value, 0, n - 1);
    float w = 0.0f;
    for (int i = 0; i < n; ++i) w = fltmax2(w, str_dx(item[i]));
    w = (float)intround(w);

    BTN_frame1(10, x + 10.0f, y + 5.0f, w + 28.0f, 49);
    // The labels keep 3 units clear of the box as drawn: at x - w/2 - 5 the box's margins
    // covered a label's last letter.
    frame1_spec box;
    frame1_table(10, &box);
    const float half = frame1_drawn_width(box, w + 28.0f) * 0.5f;
    BTN_util_draw_label(x + 10.0f - half - 3.0f, y, 0, left);
    BTN_util_draw_label(x + 10.0f + half + 3.0f, y, 2, right);

    const int code = BTN_textlist_code(x, y);
    const bool over = mouse_in(x + 10.0f - w * 0.5f - 15.0f, y - 2.0f, x + 10.0f + w * 0.5f + 15.0f, y + 8.0f);
    if (inp.mouse_clicked && active_popup_code != code && over) active_popup_code = code;

    int result = 0;
    if (select_popup_code == code) {
        *value = intlim(popup_menu_select, 0, n - 1);
        select_popup_code = 0;
        result = 1;
    }
    if (active_popup_code == code) {
        const int m = 1019, last = n - 1;
        prg.menu_up = m;
        VEZEZU_menu_written(m);
        mnu.menu_prnt[m] = -1;
        mnu.menux1[m] = x - w * 0.5f - 3.0f;
        mnu.menuy1[m] = y - (last - *value) * 12.0f - 4.0f;
        mnu.menux2[m] = mnu.menux1[m] + w + 8.0f;
        mnu.menuy2[m] = mnu.menuy1[m] + (last + 1) * 12.0f + 2.0f;
        for (int i = 0; i < 200; ++i) mnu.item_name[m][i][0] = 0;
        for (int i = 0; i < n; ++i) {
            mnu.itemx1[m][i] = mnu.menux1[m];
            mnu.itemx2[m][i] = mnu.menux2[m];
            mnu.itemy1[m][i] = y - (i - *value) * 12.0f;
            mnu.itemy2[m][i] = mnu.itemy1[m][i] + 12.0f;
            C_to_C(item[i], mnu.item_name[m][i], sizeof mnu.item_name[m][i]);
            mnu.item_code[m][i] = i;
        }
    } else {
        OGL_string(40, x - str_dx(item[*value]) * 0.5f, y, item[*value], 9999.0f, 'e');
        if (over) set_help(help);
    }
    return result;
}

namespace {

const char *big_list_name(int type, int row)
{
    if (row < 0) return "";
    if (type == BIG_LIST_NAVAIDS) return (size_t)row < vec_nav.size() ? vec_nav[row].name : "";
    return (size_t)row < vec_apt.size() ? vec_apt[row].name : "";
}

const char *big_list_id(int type, int row)
{
    if (row < 0) return "";
    if (type == BIG_LIST_NAVAIDS) return (size_t)row < vec_nav.size() ? vec_nav[row].id : "";
    return (size_t)row < vec_apt.size() ? vec_apt[row].id : "";
}

// What a list's search text held when it last searched, by the text's buffer (the simulator's
// list searches in the key buffer itself), and the rows it matched: the list shows only those
// while the text stays. A few lists at most are on screen.
struct list_search {
    std::string searched;
    int type = 0, first = 0, last = -1;
    std::size_t size = 0;    // the list's length when the rows were found
    std::vector<int> rows;   // matching rows, in list order
};
list_search &last_search(const char *text)
{
    static std::vector<std::pair<const char *, list_search>> seen;
    for (auto &e : seen)
        if (e.first == text) return e.second;
    if (seen.size() >= 16) seen.erase(seen.begin());
    seen.emplace_back(text, list_search());
    return seen.back().second;
}

char upper_of(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The text begins the id, or stands anywhere in the name, ignoring case.
bool big_list_row_matches(int type, int row, const char *text)
{
    const std::size_t n = std::strlen(text);
    const char *id = big_list_id(type, row);
    std::size_t k = 0;
    while (k < n && id[k] && upper_of(id[k]) == upper_of(text[k])) ++k;
    if (k == n) return true;
    for (const char *name = big_list_name(type, row); *name; ++name) {
        std::size_t m = 0;
        while (m < n && name[m] && upper_of(name[m]) == upper_of(text[m])) ++m;
        if (m == n) return true;
    }
    return false;
}

std::size_t big_list_size(int type) { return type == BIG_LIST_NAVAIDS ? vec_nav.size() : vec_apt.size(); }

// The rows matching the search's text, found again when the text, the range or the list changed.
void big_list_filter(list_search &f, int type, const char *text, int first, int last)
{
    if (f.searched == text && f.type == type && f.first == first && f.last == last && f.size == big_list_size(type))
        return;
    f.searched = text, f.type = type, f.first = first, f.last = last, f.size = big_list_size(type);
    f.rows.clear();
    if (!text[0]) return;
    for (int row = first; row <= last; ++row)
        if (big_list_row_matches(type, row, text)) f.rows.push_back(row);
}

}  // namespace

int big_list_find_id(int type, const char *text, int first, int last)
{
    if (!text || !text[0] || last < first) return -1;
    int found = -1;
    if (get_index_from_id(text, mnu.search_type, &found, 0.0f, 0.0f) && found >= first && found <= last)
        return found;
    // Part of an id: the first row whose id begins with it.
    const std::size_t n = std::strlen(text);
    for (int row = first; row <= last; ++row) {
        const char *id = big_list_id(type, row);
        std::size_t k = 0;
        while (k < n && id[k] && upper_of(id[k]) == upper_of(text[k])) ++k;
        if (k == n) return row;
    }
    return -1;
}

namespace {

// The search field's match: the row an id names, else the first whose id begins with the
// text, else the first whose name holds it; -1 for none or an empty text.
int big_list_find(int type, const char *text, int first, int last)
{
    const int by_id = big_list_find_id(type, text, first, last);
    if (by_id >= 0 || !text || !text[0]) return by_id;
    for (int row = first; row <= last; ++row)
        if (big_list_row_matches(type, row, text)) return row;
    return -1;
}

}  // namespace

int BTN_big_name_list(int type, float x, float y, int *sel, int first, int last, char *text)
{
    const bool names = type == BIG_LIST_NAVAIDS || type == BIG_LIST_AIRPORTS;
    if (!names && type != BIG_LIST_FILES && type != WIN_FILE_OPEN && type != WIN_FILE_SAVE) {
        btn_fatal("Bad BTN_big_name_list type!");
        return 0;
    }
    BTN_frame2(16, x, y - 110.0f, io_dx, io_dy, "");
    if (last < first) return 0;

    // A names list with a search text shows only the rows matching it: `shown` are the rows
    // in view order, `at` the selection's place among them.
    list_search *search = names && text ? &last_search(text) : nullptr;
    int result = 0;
    if (names) {
        BTN_frame1(9, x + 140.0f, y - 128.0f, 280.0f, 0);
        if (inp.mouse_clicked && mouse_in(x, y - 138.0f, x + 280.0f, y - 118.0f)) {
            mnu.entry_field = 0;
            if (text) text[0] = 0;
            g_cs_input[0] = 0;
            BTN_text_cursor_to_end();
            result = 1;
        }
        const bool active = mnu.entry_field == 0;
        if (text) {
            const bool changed = active && std::strcmp(search->searched.c_str(), g_cs_input) != 0;
            if (active) C_to_C(g_cs_input, text, 500);
            big_list_filter(*search, type, text, first, last);
            // The list follows the text as it is typed, and Return takes its first match
            // again; between the two the list scrolls freely.
            if (active && ((changed && text[0]) || return_hit)) {
                const int found = big_list_find(type, text, first, last);
                // Nothing matching leaves the selection where it was.
                if (found >= 0) *sel = found;
                if (return_hit && found >= 0) result = 1;
            }
            OGL_string(46, x + 6.0f, y - 132.0f, text, 9999.0f, 'j');
            if (active) draw_cursor(x + 6.0f, y - 132.0f, text);
        }
    }
    const std::vector<int> *filter = search && text && text[0] ? &search->rows : nullptr;
    if (filter && filter->empty()) return result;  // nothing matches: an empty list

    // Places in the list: rows first .. last, or the matching rows' indexes.
    const int count = filter ? static_cast<int>(filter->size()) : last - first + 1;
    auto row_at = [&](int place) { return filter ? (*filter)[static_cast<std::size_t>(place)] : first + place; };
    int at = *sel - first;
    if (filter) {
        const auto it = std::lower_bound(filter->begin(), filter->end(), *sel);
        at = static_cast<int>(it - filter->begin());
        if (it == filter->end() || *it != *sel) at = 0;
    }
    at = intlim(at, 0, count - 1);
    BTN_vert_slider(x + io_dx + 16.0f, y - 110.0f, y + 110.0f, 0, count - 1, &at);
    if (inp.mouse_clicked && mouse_in(x, y - 110.0f, x + io_dx, y + 110.0f)) {
        at = intlim(intround(at - (inp.my - y - 5.0f) / 10.0f), 0, count - 1);
        result = 1;
    }
    *sel = intlim(row_at(at), first, last);

    auto row_name = [&](int row) -> const char * {
        if (!names) return (row >= 0 && row < OPENSAVE_MAX_ITEMS) ? g_file[row] : "";
        return big_list_name(type, row);
    };
    // The rows' texts, then their icons to the left of them: two batches, whatever the length.
    OGL_batch_scope rows;
    for (int k = -10; k <= 10; ++k) {
        const int place = at + k;
        if (place < 0 || place >= count) continue;
        const int row = row_at(place);
        const float ry = y - 10.0f * k;
        OGL_string(46, x + 20.0f, ry - 3.0f, row_name(row), 9999.0f, 'j');
        if (names) OGL_string(46, x + 242.0f, ry - 3.0f, big_list_id(type, row), 9999.0f, 'j');
    }
    for (int k = -10; k <= 10 && !names; ++k) {
        const int place = at + k;
        if (place < 0 || place >= count) continue;
        const int row = row_at(place);
        const float ry = y - 10.0f * k;
        if (row >= 0 && row < OPENSAVE_MAX_ITEMS) {
            float s = 0.0f;
            switch (g_file_type[row]) {
            case 1: s = 40; break;
            case 4: s = 54; break;
            case 2: s = 68; break;
            case 17: s = 82; break;
            case 3: s = 96; break;
            case 6: s = 110; break;
            case 7: s = 124; break;
            case 9: s = 138; break;
            case 5: s = 152; break;
            default: break;
            }
            if (s > 0.0f) BTN_util_element(x + 10.0f, ry, s, 63.0f, 6.0f, 6.0f, 49);
        }
    }
    OGL_framerect(46, 1.0f, x + 18.0f, y - 5.0f, io_dx - 22.0f, 10.0f);
    return result;
}

// ---- Shared widgets of the drawing library ---------------------------------------------

void BTN_subwin(float reserve, int type, float x, float y, float dx, float dy, const char *title, float *next_x,
                float *next_y)
{
    if (x < 0.0f) x = 10.0f;
    if (y < 0.0f) y = 10.0f;
    if (dx < 0.0f) dx = wnd.win_dx - 10.0f - x;
    if (dy < 0.0f) dy = wnd.win_dy - 28.0f - y - reserve;
    BTN_frame2(type, x, y, dx, dy, title);
    if (next_x) *next_x = x + dx + 10.0f;
    if (next_y) *next_y = y + dy + 10.0f;
}

int (*btn_file_browser)(int win, int ftype, char *name, char *path);

int BTN_select_file(float x, float y, char *name, char *path, int ftype, int win, const char *label)
{
    checklen(name);
    checklen(path);
    char left[500] = {}, right[500] = {}, help[500] = {};
    label0to12h(label, left, right, help);
    BTN_util_element(x - 17.0f, y + 3.0f, 221.0f, 146.0f, 13.0f, 13.0f, 0);
    BTN_frame1(9, x + 142.0f, y + 3.0f, 300.0f, 0);
    int result = 0;
    if (mouse_in(x - 28.0f, y - 8.0f, x - 6.0f, y + 12.0f)) {
        set_help(help);
        if (inp.mouse_clicked) result = 1;
    }
    if (result && btn_file_browser) btn_file_browser(win, ftype, name, path);
    OGL_string(46, x, y, name, 9999.0f, 'j');
    BTN_util_draw_label(x + 300.0f, y, 1, right);
    return result;
}

int BTN_int_range(float x, float y, int *value, int digits, float lo, float hi, const char *label)
{
    float v = (float)*value;
    const int result = BTN_flt_range(x, y, &v, digits, 0, lo, hi, label);
    // Toward zero: never up; ten digits reach past an int, which keeps its own limits.
    if (v >= 2147483647.0f) *value = INT_MAX;
    else if (v <= -2147483648.0f) *value = INT_MIN;
    else *value = (int)v;
    return result;
}
