// The gold header of a view's frame, found in a picture: what a window draws (a text, a line
// of a shape) stands under it, never on it.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "text_crossings.H"

namespace kvtest {

// Whether pixel p (1024 x 768 RGB rows) has the header's gold: red over green over blue.
inline bool header_gold(const std::vector<unsigned char> &shot, int p)
{
    const int r = shot[3 * p], g = shot[3 * p + 1], b = shot[3 * p + 2];
    return r > 100 && r > g + 15 && g > b + 30;
}

// The gold header crossing column x between rows lo and hi (1024 x 768 RGB rows from the
// bottom): its lowest and highest row of gold, {1, 0} when it has none there.
inline std::pair<int, int> gold_rows(const std::vector<unsigned char> &shot, int x, int lo, int hi)
{
    std::pair<int, int> rows{1, 0};
    for (int y = std::max(0, lo); y <= std::min(767, hi); ++y) {
        if (!header_gold(shot, 1024 * y + x)) continue;
        if (rows.first > rows.second) rows.first = y;
        rows.second = y;
    }
    return rows;
}

// Pixels of columns x1..x2 in the header's rows y1..y2, less a row at either edge where its
// shading fades, that are not its gold: what stands drawn on the header.
inline int drawn_on_gold(const std::vector<unsigned char> &shot, int x1, int x2, int y1, int y2)
{
    int n = 0;
    for (int y = y1 + 1; y < y2; ++y)
        for (int x = x1; x <= x2; ++x) n += !header_gold(shot, 1024 * y + x);
    return n;
}

// The texts with header gold inside a letter's box (less the unit and a half by which a box is
// wider than its ink), not counting the texts' own ink.
inline std::vector<std::string> texts_on_gold(const std::vector<drawn_glyph> &g, const std::vector<unsigned char> &shot,
                                              const std::vector<bool> &ink)
{
    std::vector<std::string> found;
    int last = -1;
    for (const drawn_glyph &e : g) {
        if (e.c == ' ' || e.run == last) continue;
        bool gold = false;
        for (int y = std::max(0, static_cast<int>(e.y1 + 1.5f)); y < std::min(768, static_cast<int>(e.y2 - 1.5f)); ++y)
            for (int x = std::max(0, static_cast<int>(e.x1 + 1.5f)); x < std::min(1024, static_cast<int>(e.x2 - 1.5f));
                 ++x)
                gold = gold || (!ink[1024 * y + x] && header_gold(shot, 1024 * y + x));
        if (!gold) continue;
        found.push_back("\"" + run_text(g, e.run) + "\" stands on a gold header");
        last = e.run;
    }
    return found;
}

}  // namespace kvtest
