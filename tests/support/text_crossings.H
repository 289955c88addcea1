// The letters one frame draws, grouped into the texts they belong to, and the letters of two
// texts drawn over one another: what a window test checks so that no label, unit or number is
// printed over another.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "HL_GRAPH.H"

namespace kvtest {

struct drawn_glyph {
    float x1, y1, x2, y2;
    char c;
    int run;  // glyphs of one text share it
    int font;
};

// The glyphs of one frame; a glyph continues the text of the one before it when
// it stands on the same line a letter's width or so further right.
inline std::vector<drawn_glyph> glyphs_of_frame(const std::function<void()> &frame)
{
    std::vector<drawn_glyph> g;
    int run = 0;
    char_test_hook = [&](float x, float y, int c, int font) {
        float s0, t0, w, h;
        if (!font_glyph(font, c, &s0, &t0, &w, &h)) return;
        if (!g.empty()) {
            const drawn_glyph &p = g.back();
            const bool continues = y == p.y1 && x > p.x1 && x - p.x1 < 2.0f * (p.x2 - p.x1) + 4.0f;
            if (!continues) ++run;
        }
        g.push_back({x, y, x + w, y + h, static_cast<char>(c), run, font});
    };
    frame();
    char_test_hook = nullptr;
    return g;
}

// The text of a run, for the message.
inline std::string run_text(const std::vector<drawn_glyph> &g, int run)
{
    std::string s;
    for (const drawn_glyph &e : g)
        if (e.run == run) s += e.c;
    return s;
}

// Letters of two texts whose boxes cross by more than a unit and a half each
// way: a letter's box is a little wider than its ink, so touching boxes are no
// fault.
inline std::vector<std::string> crossings(const std::vector<drawn_glyph> &g)
{
    std::vector<std::string> found;
    const float m = 1.5f;
    for (size_t i = 0; i < g.size(); ++i) {
        if (g[i].c == ' ') continue;
        for (size_t j = i + 1; j < g.size(); ++j) {
            if (g[j].c == ' ' || g[j].run == g[i].run) continue;
            const bool cross = g[i].x1 + m < g[j].x2 - m && g[j].x1 + m < g[i].x2 - m && g[i].y1 + m < g[j].y2 - m &&
                               g[j].y1 + m < g[i].y2 - m;
            if (!cross) continue;
            const std::string pair = "\"" + run_text(g, g[i].run) + "\" over \"" + run_text(g, g[j].run) + "\"";
            if (found.empty() || found.back() != pair) found.push_back(pair);
        }
    }
    return found;
}

}  // namespace kvtest
