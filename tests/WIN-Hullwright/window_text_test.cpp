// The texts of the windows stand clear of one another: no letter of a label,
// unit or number is drawn over a letter of another, in each window and tab with
// the default airliner (given three fuel tanks in the weight window).
#include <functional>
#include <string>
#include <vector>

#include "HL_GRAPH.H"
#include "draw_test.H"
#include "window_fields.H"

using hullwright_test::WindowFields;

namespace {

struct glyph {
    float x1, y1, x2, y2;
    char c;
    int run;  // glyphs of one text share it
};

// The glyphs of one frame; a glyph continues the text of the one before it when
// it stands on the same line a letter's width or so further right.
std::vector<glyph> glyphs_of_frame(const std::function<void()> &frame)
{
    std::vector<glyph> g;
    int run = 0;
    char_test_hook = [&](float x, float y, int c, int font) {
        float s0, t0, w, h;
        if (!font_glyph(font, c, &s0, &t0, &w, &h)) return;
        if (!g.empty()) {
            const glyph &p = g.back();
            const bool continues = y == p.y1 && x > p.x1 && x - p.x1 < 2.0f * (p.x2 - p.x1) + 4.0f;
            if (!continues) ++run;
        }
        g.push_back({x, y, x + w, y + h, static_cast<char>(c), run});
    };
    frame();
    char_test_hook = nullptr;
    return g;
}

// The text of a run, for the message.
std::string run_text(const std::vector<glyph> &g, int run)
{
    std::string s;
    for (const glyph &e : g)
        if (e.run == run) s += e.c;
    return s;
}

// Letters of two texts whose boxes cross by more than a unit and a half each
// way: a letter's box is a little wider than its ink, so touching boxes are no
// fault.
std::vector<std::string> crossings(const std::vector<glyph> &g)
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

class WindowText : public WindowFields {
protected:
    void SetUp() override
    {
        const bool gl = draw_test::gl_current();
        WindowFields::SetUp();
        if (!gl) GTEST_SKIP() << "no display";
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
        {608, &set_struct::wbldW_tab, 0, 2},
        {408, &set_struct::wingW_tab, 0, 2},
        {410, nullptr, 0, 2},
    };
    for (const auto &w : windows) {
        SCOPED_TRACE(w.win * 10 + w.tab_value);
        if (w.tab) set.*w.tab = w.tab_value;
        pln[0].num_tanks = w.tanks;
        APPLICATION_handlemenu(w.win);
        ASSERT_EQ(mnw.top_win, w.win);
        frame();
        const auto g = glyphs_of_frame([this] { frame(); });
        ASSERT_FALSE(g.empty());
        for (const std::string &c : crossings(g))
            ADD_FAILURE() << c;
    }
}
