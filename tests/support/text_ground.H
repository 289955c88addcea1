// Texts that do not stand on plain ground: a label that reaches over a field, an arrow, a
// check box or a frame line, or a text hidden under something drawn after it. The frame is
// drawn again with the palette colours of the texts changed; the pixels that differ are their
// visible ink, and the rest of each letter's box must be one colour.
#pragma once

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "HL_GRAPH.H"
#include "screen_shot.H"
#include "text_crossings.H"

namespace kvtest {

// The frame drawn again with the palette colours of the given texts changed: the pixels
// that differ from the frame as it was are those texts' visible ink.
inline std::vector<bool> ink_of(const std::vector<unsigned char> &shot, std::initializer_list<int> text_colours,
                                const std::function<void()> &frame)
{
    std::vector<std::array<float, 3>> keep;
    for (int t : text_colours) {
        keep.push_back({col_rgb[t][0], col_rgb[t][1], col_rgb[t][2]});
        col_rgb[t][0] = col_rgb[t][2] = 0.0f, col_rgb[t][1] = 1.0f;
    }
    frame();
    const auto changed = draw_test::screen_rgb();
    int i = 0;
    for (int t : text_colours) {
        for (int c = 0; c < 3; ++c) col_rgb[t][c] = keep[i][c];
        ++i;
    }
    std::vector<bool> ink(1024 * 768);
    for (std::size_t p = 0; p < ink.size(); ++p)
        ink[p] = shot[3 * p] != changed[3 * p] || shot[3 * p + 1] != changed[3 * p + 1] ||
                 shot[3 * p + 2] != changed[3 * p + 2];
    return ink;
}

// The texts of one frame that do not stand on plain ground: the pixels of a text's letter
// boxes (less the unit and a half by which a box is wider than its ink) that are not its ink
// must be one colour. A text none of whose ink shows lies under something drawn after it.
inline std::vector<std::string> off_plain_ground(const std::vector<drawn_glyph> &g, const std::function<void()> &frame)
{
    const auto shot = draw_test::screen_rgb();
    const std::vector<bool> label_ink = ink_of(shot, {45, 46}, frame);
    const std::vector<bool> any_ink = ink_of(shot, {40, 42, 43, 44, 45, 46, 48, 49}, frame);
    // Labels and the numbers beside them are told apart by their fonts.
    std::map<std::pair<int, int>, std::vector<int>> boxes;
    for (const drawn_glyph &e : g) {
        if (e.c == ' ') continue;
        for (int y = static_cast<int>(std::ceil(e.y1 + 1.5f)); y < static_cast<int>(e.y2 - 1.5f); ++y)
            for (int x = static_cast<int>(std::ceil(e.x1 + 1.5f)); x < static_cast<int>(e.x2 - 1.5f); ++x)
                if (x >= 0 && x < 1024 && y >= 0 && y < 768) boxes[{e.run, e.font}].push_back(1024 * y + x);
    }
    const auto rgb = [&](int p) { return (shot[3 * p] << 16) | (shot[3 * p + 1] << 8) | shot[3 * p + 2]; };
    const auto distance = [](int a, int b) {
        return std::abs((a >> 16) - (b >> 16)) + std::abs(((a >> 8) & 255) - ((b >> 8) & 255)) +
               std::abs((a & 255) - (b & 255));
    };
    std::vector<std::string> found;
    for (const auto &[key, pixels] : boxes) {
        const std::string text = "\"" + run_text(g, key.first) + "\"";
        std::vector<int> ground;
        bool shows = false, labelled = false;
        for (int p : pixels) {
            shows = shows || any_ink[p];
            labelled = labelled || label_ink[p];
            if (!any_ink[p]) ground.push_back(p);
        }
        if (!shows) {
            found.push_back(text + " is hidden");
            continue;
        }
        if (!labelled) continue;  // a tab's, a title bar's or a list's text, on a face of its own
        // The commonest ground colour is the plain one; a few pixels of another are a crossing.
        std::map<int, int> colours;
        for (int p : ground) ++colours[rgb(p)];
        int plain = 0, most = 0;
        for (const auto &[c, n] : colours)
            if (n > most) plain = c, most = n;
        int other = 0;
        for (int p : ground)
            if (distance(rgb(p), plain) > 30) ++other;
        if (other > 2) found.push_back(text + " stands over something else");
    }
    return found;
}

}  // namespace kvtest
