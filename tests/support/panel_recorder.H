// A recording stand-in of the panel's drawing calls: install() puts recorders into panel_gfx
// (restore() puts the drawing library back); every quad, line, rectangle, string, number and
// glyph is logged with its colour, texture and state (texture units, blend) in call order,
// in panel units relative to the slot origin the call was made at, plus that origin.
#pragma once

#include <string>
#include <vector>

#include "HL_TYPES.H"
#include "PANEL.H"
#include "HL_GRAPH.H"

namespace panel_recorder {

enum kind { QUAD, LINE, FILLRECT, FRAMERECT, STRING, NUMBER, GLYPH, SCISSORS, SCISSORS_END, LINE3D };

struct call {
    kind what;
    int colour, texture, units, blend, font;
    float alpha;
    float v[16];        // quads: x, y, s, t of the four corners; 3-D lines: both ends; others: their coordinates
    int batch;          // 3-D lines: which batch of the run the segment came in
    float value;        // numbers
    int digits, decimals, character;
    std::string text;   // strings
    float win_x, win_y; // the slot origin at the call
};

inline std::vector<call> calls;
// The world pictures the instrument 3-D views asked for, in order.
inline std::vector<panel_world_view> world_views;

inline call start(kind k)
{
    call c{};
    c.what = k;
    c.win_x = wnd.win_x, c.win_y = wnd.win_y;
    return c;
}

inline panel_draw_calls recorders()
{
    panel_draw_calls d{};
    d.quads = [](int texture, int colour, float alpha, const float *xyst, int count, int units, int blend) {
        for (int q = 0; q < count; ++q) {
            call c = start(QUAD);
            c.texture = texture, c.colour = colour, c.alpha = alpha, c.units = units, c.blend = blend;
            for (int k = 0; k < 16; ++k) c.v[k] = xyst[16 * q + k];
            calls.push_back(c);
        }
    };
    d.ink_quads = d.quads;  // recorded as the quads they are
    d.line = [](int colour, float alpha, float x1, float y1, float x2, float y2) {
        call c = start(LINE);
        c.colour = colour, c.alpha = alpha, c.v[0] = x1, c.v[1] = y1, c.v[2] = x2, c.v[3] = y2;
        calls.push_back(c);
    };
    d.fillrect = [](int colour, float alpha, float x, float y, float dx, float dy) {
        call c = start(FILLRECT);
        c.colour = colour, c.alpha = alpha, c.v[0] = x, c.v[1] = y, c.v[2] = dx, c.v[3] = dy;
        calls.push_back(c);
    };
    d.framerect = [](int colour, float alpha, float x, float y, float dx, float dy) {
        call c = start(FRAMERECT);
        c.colour = colour, c.alpha = alpha, c.v[0] = x, c.v[1] = y, c.v[2] = dx, c.v[3] = dy;
        calls.push_back(c);
    };
    d.string = [](int colour, float x, float y, const char *text, float, int font) {
        call c = start(STRING);
        c.colour = colour, c.v[0] = x, c.v[1] = y, c.text = text ? text : "", c.font = font;
        calls.push_back(c);
    };
    d.number = [](int colour, float x, float y, float value, int digits, int decimals, int, int font) {
        call c = start(NUMBER);
        c.colour = colour, c.v[0] = x, c.v[1] = y, c.value = value, c.digits = digits, c.decimals = decimals;
        c.font = font;
        calls.push_back(c);
    };
    d.glyph = [](int colour, float alpha, float x, float y, int character, int font) {
        call c = start(GLYPH);
        c.colour = colour, c.alpha = alpha, c.v[0] = x, c.v[1] = y, c.character = character, c.font = font;
        calls.push_back(c);
    };
    d.scissors = [](float x, float y, float dx, float dy) {
        call c = start(SCISSORS);
        c.v[0] = x, c.v[1] = y, c.v[2] = dx, c.v[3] = dy;
        calls.push_back(c);
    };
    d.scissors_end = [] { calls.push_back(start(SCISSORS_END)); };
    d.lines_3d = [](int colour, float alpha, const float *xyz, int segments) {
        static int batches;
        ++batches;
        for (int k = 0; k < segments; ++k) {
            call c = start(LINE3D);
            c.colour = colour, c.alpha = alpha, c.batch = batches;
            for (int m = 0; m < 6; ++m) c.v[m] = xyz[6 * k + m];
            calls.push_back(c);
        }
    };
    d.world_view = [](const panel_world_view &v) { world_views.push_back(v); };
    return d;
}

inline void install()
{
    calls.clear();
    world_views.clear();
    panel_gfx = recorders();
}
inline void restore() { panel_gfx = panel_draw_defaults(); }

// The calls of one kind.
inline std::vector<call> of(kind k)
{
    std::vector<call> out;
    for (const call &c : calls)
        if (c.what == k) out.push_back(c);
    return out;
}

// The strings drawn, in order.
inline std::vector<std::string> strings()
{
    std::vector<std::string> out;
    for (const call &c : calls)
        if (c.what == STRING) out.push_back(c.text);
    return out;
}

// The glyphs drawn as text, in order.
inline std::string glyphs()
{
    std::string out;
    for (const call &c : calls)
        if (c.what == GLYPH) out += char(c.character);
    return out;
}

// Changes of drawing state (texture, units, blend) between consecutive quads.
inline int state_changes()
{
    int n = 0;
    const call *last = nullptr;
    for (const call &c : calls) {
        if (c.what != QUAD) continue;
        if (!last || last->texture != c.texture || last->units != c.units || last->blend != c.blend) ++n;
        last = &c;
    }
    return n;
}

}  // namespace panel_recorder
