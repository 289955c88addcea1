// The texts of the windows stand clear of one another: no letter of a label,
// unit or number is drawn over a letter of another, in each window and tab with
// the default airliner (given three fuel tanks in the weight window, and every custom
// instrument in use). Where a window's row says so, each text also stands on plain ground:
// no label reaches over a field, an arrow, a check box or a frame line, and none lies hidden
// under a bar drawn after it.
#include <array>
#include <cmath>
#include <initializer_list>
#include <cstdlib>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "draw_test.H"
#include "screen_shot.H"
#include "text_crossings.H"
#include "window_fields.H"

using hullwright_test::WindowFields;
using kvtest::crossings;
using kvtest::glyphs_of_frame;

namespace {

class WindowText : public WindowFields {
protected:
    void SetUp() override
    {
        const bool gl = draw_test::gl_current();
        WindowFields::SetUp();
        if (!gl) GTEST_SKIP() << "no display";
    }

    // The frame drawn again with the palette colours of the given texts changed: the pixels
    // that differ from the frame as it was are those texts' visible ink.
    static std::vector<bool> ink_of(const std::vector<unsigned char> &shot, std::initializer_list<int> text_colours)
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
    static std::vector<std::string> off_plain_ground(const std::vector<kvtest::drawn_glyph> &g)
    {
        const auto shot = draw_test::screen_rgb();
        const std::vector<bool> label_ink = ink_of(shot, {45, 46});
        const std::vector<bool> any_ink = ink_of(shot, {40, 42, 43, 44, 45, 46, 48, 49});
        // Labels and the numbers beside them are told apart by their fonts.
        std::map<std::pair<int, int>, std::vector<int>> boxes;
        for (const kvtest::drawn_glyph &e : g) {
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
            const std::string text = "\"" + kvtest::run_text(g, key.first) + "\"";
            std::vector<int> ground;
            bool shows = false;
            for (int p : pixels) {
                shows = shows || any_ink[p];
                if (!label_ink[p]) ground.push_back(p);
            }
            if (!shows) {
                found.push_back(text + " is hidden");
                continue;
            }
            if (ground.size() == pixels.size()) continue;  // drawn in a colour of its own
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
};

}  // namespace

TEST_F(WindowText, NoTextOfAWindowIsDrawnOverAnother)
{
    const struct {
        int win;
        int set_struct::*tab;
        int tab_value;
        int tanks;
        bool plain_ground = false;  // also: every text stands on plain ground
    } windows[] = {
        {404, &set_struct::engnW_tab, 0, 2},
        {404, &set_struct::engnW_tab, 1, 2},
        {404, &set_struct::engnW_tab, 2, 2},
        {421, nullptr, 0, 3},
        {407, &set_struct::wingW_tab, 0, 2},
        {419, &set_struct::gearW_tab, 0, 2},
        {405, nullptr, 0, 2},
        {600, &set_struct::foilW_tab, 1, 2},
        {600, &set_struct::foilW_tab, 0, 2},
        {602, nullptr, 0, 2}, {603, nullptr, 0, 2},
        {605, nullptr, 0, 2},
        {607, &set_struct::wdefW_tab, 0, 2},
        {608, &set_struct::wbldW_tab, 0, 2, true},
        {408, &set_struct::wingW_tab, 0, 2},
        {410, nullptr, 0, 2},
        {401, nullptr, 0, 2},
        {402, &set_struct::limsW_tab, 1, 2, true},
        {402, &set_struct::limsW_tab, 0, 2, true},
    };
    // Every custom item in use, so window 402 shows all its fields, and the edited weapon a
    // missile, so window 608 shows its fins.
    pln_struct &a = pln[0];
    for (int k = 0; k < 26; ++k) a.cus_rnd_use[k] = a.cus_non_lin[k] = a.cus_dig_use[k] = 1;
    for (const auto &w : windows) {
        SCOPED_TRACE(w.win * 10 + w.tab_value);
        if (w.tab) set.*w.tab = w.tab_value;
        pln[0].num_tanks = w.tanks;
        a.wpn[WPN_EDIT_SLOT].type = 8;
        APPLICATION_handlemenu(w.win);
        ASSERT_EQ(mnw.top_win, w.win);
        frame();
        const auto g = glyphs_of_frame([this] { frame(); });
        ASSERT_FALSE(g.empty());
        for (const std::string &c : crossings(g))
            ADD_FAILURE() << c;
        if (w.plain_ground)
            for (const std::string &c : off_plain_ground(g))
                ADD_FAILURE() << c;
    }
}

// Every letter a window draws lies inside the window: a label set against the window's edge
// was cut off there (the custom instruments' "tachometer, engine" read "chometer,").
TEST_F(WindowText, NoTextOfAWindowIsCutOffByItsEdges)
{
    const struct {
        int win;
        int set_struct::*tab;
        int tab_value;
    } windows[] = {
        {402, &set_struct::limsW_tab, 0}, {402, &set_struct::limsW_tab, 1}, {400, nullptr, 0},
        {404, &set_struct::engnW_tab, 0}, {407, &set_struct::wingW_tab, 0}, {417, nullptr, 0},
        {419, &set_struct::gearW_tab, 0}, {421, nullptr, 0},              {603, nullptr, 0},
        {605, nullptr, 0},
    };
    pln_struct &a = pln[0];
    for (int k = 0; k < 26; ++k) a.cus_rnd_use[k] = a.cus_non_lin[k] = a.cus_dig_use[k] = 1;
    for (const auto &w : windows) {
        SCOPED_TRACE(w.win * 10 + w.tab_value);
        if (w.tab) set.*w.tab = w.tab_value;
        APPLICATION_handlemenu(w.win);
        ASSERT_EQ(mnw.top_win, w.win);
        frame();
        const auto g = glyphs_of_frame([this] { frame(); });
        ASSERT_FALSE(g.empty());
        // A letter's box is a little wider than its ink, as in crossings().
        const float left = static_cast<float>(mnw.win_x) - 1.5f, right = left + mnw.win_dx + 3.0f;
        std::string cut;
        int last = -1;
        for (const kvtest::drawn_glyph &e : g) {
            if (e.c == ' ' || e.run == last || (e.x1 >= left && e.x2 <= right)) continue;
            cut += "\"" + kvtest::run_text(g, e.run) + "\" ";
            last = e.run;
        }
        EXPECT_EQ(cut, "");
    }
}
