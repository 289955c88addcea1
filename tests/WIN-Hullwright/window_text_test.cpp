// The texts of the windows stand clear of one another: no letter of a label,
// unit or number is drawn over a letter of another, in each window and tab with
// the default airliner (given three fuel tanks in the weight window, and every custom
// instrument in use). Where a window's row says so, each text also stands on plain ground:
// no label reaches over a field, an arrow, a check box or a frame line, and none lies hidden
// under a bar drawn after it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "draw_test.H"
#include "text_crossings.H"
#include "text_ground.H"
#include "window_fields.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_GRAPH.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace hullwright_window_text_test {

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
        // "variable incidence" crossed its area's bottom line, and a second position's name
        // the boxes' two-line names.
        {600, &set_struct::foilW_tab, 1, 2, true},
        {600, &set_struct::foilW_tab, 0, 2, true},
        {602, nullptr, 0, 2}, {603, nullptr, 0, 2},
        // The sentences' first line stood on the gold header of their box.
        {605, nullptr, 0, 2, true},
        {607, &set_struct::wdefW_tab, 0, 2},
        {608, &set_struct::wbldW_tab, 0, 2, true},
        {408, &set_struct::wingW_tab, 0, 2},
        {410, nullptr, 0, 2},
        {401, nullptr, 0, 2},
        {402, &set_struct::limsW_tab, 1, 2, true},
        {402, &set_struct::limsW_tab, 0, 2, true},
        // The body windows' sections mode, the control surfaces and the gear doors.
        {412, &set_struct::edit_type, 0, 2},
        {413, &set_struct::edit_type, 0, 2},
        {414, &set_struct::edit_type, 0, 2},
        {415, &set_struct::edit_type, 0, 2},
        {417, nullptr, 0, 2},
        {409, &set_struct::addiW_tab, 0, 2},
        // The eye point's axis letters stood under the first landing light's fields.
        {400, nullptr, 0, 2},
        // The doors' type names crossed their boxes' frames.
        {419, &set_struct::gearW_tab, 1, 2, true},
    };
    // Every custom item in use, so window 402 shows all its fields, and the edited weapon a
    // missile, so window 608 shows its fins.
    pln_struct &a = pln[0];
    for (int k = 0; k < 26; ++k) a.cus_rnd_use[k] = a.cus_non_lin[k] = a.cus_dig_use[k] = 1;
    a.wpn[WPN_EDIT_SLOT].type = 8;
    // A wing and the horizontal stabiliser with variable geometry, so window 600 shows a
    // second position's field.
    a.varinc[9] = a.vardihed[17] = 1;
    for (const auto &w : windows) {
        SCOPED_TRACE(w.win * 10 + w.tab_value);
        if (w.tab) set.*w.tab = w.tab_value;
        pln[0].num_tanks = w.tanks;
        APPLICATION_handlemenu(w.win);
        ASSERT_EQ(wnd.top_win, w.win);
        frame();
        const auto g = glyphs_of_frame([] { frame(); });
        ASSERT_FALSE(g.empty());
        for (const std::string &c : crossings(g))
            ADD_FAILURE() << c;
        if (w.plain_ground)
            for (const std::string &c : kvtest::off_plain_ground(g, [] { frame(); }))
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
        int thrust_points = 0;  // when not 0, engines and thrust points, each a propeller
    } windows[] = {
        // Eight columns, the last one's names at the area's right edge.
        {404, &set_struct::engnW_tab, 1, 8},
        {402, &set_struct::limsW_tab, 0}, {402, &set_struct::limsW_tab, 1}, {400, nullptr, 0},
        {404, &set_struct::engnW_tab, 0}, {407, &set_struct::wingW_tab, 0}, {417, nullptr, 0},
        {419, &set_struct::gearW_tab, 0}, {421, nullptr, 0},              {603, nullptr, 0},
        {605, nullptr, 0},
        // The body windows' sections mode.
        {412, &set_struct::edit_type, 0}, {413, &set_struct::edit_type, 0}, {414, &set_struct::edit_type, 0},
        {415, &set_struct::edit_type, 0},
    };
    pln_struct &a = pln[0];
    for (int k = 0; k < 26; ++k) a.cus_rnd_use[k] = a.cus_non_lin[k] = a.cus_dig_use[k] = 1;
    for (const auto &w : windows) {
        SCOPED_TRACE(w.win * 10 + w.tab_value);
        if (w.tab) set.*w.tab = w.tab_value;
        if (w.thrust_points) {
            a.num_engines = a.num_thrustpoints = w.thrust_points;
            for (int i = 0; i < w.thrust_points; ++i) a.engn_type[i] = ENGN_TYPE_TURBOPROP_FREE;
        }
        APPLICATION_handlemenu(w.win);
        ASSERT_EQ(wnd.top_win, w.win);
        frame();
        const auto g = glyphs_of_frame([] { frame(); });
        ASSERT_FALSE(g.empty());
        // A letter's box is a little wider than its ink, as in crossings().
        const float left = static_cast<float>(wnd.win_x) - 1.5f, right = left + wnd.win_dx + 3.0f;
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

// A name stands inside the frame of its area, clear of the boxes beside it: each of these
// crossed a frame's line or ran under a box (window units, the edges of the area or box,
// whose line is 3 units wide).
TEST_F(WindowText, NamesStandInsideTheirFrames)
{
    const struct {
        int win;
        int set_struct::*tab;
        int tab_value;
        const char *name;
        float left, right;
    } names[] = {
        {421, nullptr, 0, "fuel tanks", 420, 760},                 // the tanks' area
        {407, &set_struct::wingW_tab, 0, "count", 10, 590},        // the element area
        {417, nullptr, 0, "detent", 385, 792},                     // the Flaps area
        {417, nullptr, 0, "flap moment", 398 + 203, 792},          // right of the flap description box
        {412, &set_struct::edit_type, 0, "point", 10, 1014},       // the section strip
        {605, nullptr, 0, "max yaw rate", 10, 1010},              // the low-speed area
        {605, nullptr, 0, "max sideslip", 10, 1010},              // the high-speed area
        {404, &set_struct::engnW_tab, 1, "engines", 10, 1014},     // the thrust points' area
        {404, &set_struct::engnW_tab, 1, "thrust", 10, 1014},
    };
    for (const auto &n : names) {
        SCOPED_TRACE(std::string(n.name) + " in " + std::to_string(n.win));
        if (n.tab) set.*n.tab = n.tab_value;
        APPLICATION_handlemenu(n.win);
        ASSERT_EQ(wnd.top_win, n.win);
        frame();
        const auto g = glyphs_of_frame([] { frame(); });
        const float line = 3.0f;
        const float left = static_cast<float>(wnd.win_x) + n.left + line;
        const float right = static_cast<float>(wnd.win_x) + n.right - line;
        const std::string name = n.name;
        int found = 0;
        for (std::size_t i = 0; i + name.size() <= g.size(); ++i) {
            bool spelt = true;
            for (std::size_t k = 0; k < name.size() && spelt; ++k)
                spelt = g[i + k].c == name[k] && g[i + k].run == g[i].run;
            if (!spelt || (i > 0 && g[i - 1].run == g[i].run)) continue;
            ++found;
            // A letter's box is a little wider than its ink, as in crossings().
            EXPECT_GE(g[i].x1 + 1.5f, left) << "at " << g[i].x1 - wnd.win_x;
            EXPECT_LE(g[i + name.size() - 1].x2 - 1.5f, right) << "at " << g[i].x1 - wnd.win_x;
        }
        EXPECT_GT(found, 0);
    }
}

namespace {

// The texts of a frame as lines: glyphs (blanks among them) on one baseline, a letter or so apart.
struct text_line {
    std::string text;
    float x1, x2, y;
};
std::vector<text_line> lines_of(std::vector<kvtest::drawn_glyph> g)
{
    std::sort(g.begin(), g.end(), [](const kvtest::drawn_glyph &a, const kvtest::drawn_glyph &b) {
        return a.y1 != b.y1 ? a.y1 < b.y1 : a.x1 < b.x1;
    });
    std::vector<text_line> lines;
    for (const kvtest::drawn_glyph &e : g) {
        text_line *last = lines.empty() ? nullptr : &lines.back();
        if (last && last->y == e.y1 && e.x1 - last->x2 < 8.0f) {
            last->text += e.c;
            last->x2 = e.x2;
        } else if (e.c != ' ') {
            lines.push_back({std::string(1, e.c), e.x1, e.x2, e.y1});
        }
    }
    return lines;
}

}  // namespace

// Each field stands in the frame whose title names it: the nearest frame title above a
// field's name, in its column, is the one of the table (the systems window titled its
// pressure field "Battery and Starter", the mixing window its rockets "Stability").
TEST_F(WindowText, FrameTitlesNameTheFieldsTheyHold)
{
    const struct {
        int win;
        const char *name, *title;
    } cases[] = {
        {405, "max pressure", "Pressurization"},
        {405, "stick shaker", "Hydraulics and Controls"},
        {405, "starter", "Battery and Starter"},
        {603, "JATO thrust", "Take-off Rockets"},
        {603, "yaw", "Stability and Control Couplings"},
        {603, "diff throttle", "Thrust Vector and Differential Throttle"},
        {603, "vector pitch", "Thrust Vector and Differential Throttle"},
        {603, "wing tilt", "Wing Tilt"},
        {603, "shift mass", "Shifting Mass"},
        {603, "flap roll", "Flap Mixing"},
        {603, "speed brake", "Speed Brake and Drag Chute"},
    };
    // Every title of the two windows: a frame's title stands centred at its top.
    const std::vector<std::string> titles = {"Pressurization", "Hydraulics and Controls", "Battery and Starter",
                                             "Take-off Rockets", "Stability and Control Couplings",
                                             "Thrust Vector and Differential Throttle", "Wing Tilt", "Shifting Mass",
                                             "Flap Mixing", "Speed Brake and Drag Chute", "Special Equipment"};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(c.win));
        APPLICATION_handlemenu(c.win);
        ASSERT_EQ(wnd.top_win, c.win);
        frame();
        const auto lines = lines_of(glyphs_of_frame([] { frame(); }));
        const text_line *name = nullptr;
        for (const text_line &l : lines)
            if (l.text.rfind(c.name, 0) == 0) name = &l;
        ASSERT_NE(name, nullptr);
        // The nearest title above the name among those whose middle lies within a column's
        // width of it.
        const text_line *nearest = nullptr;
        const float middle = 0.5f * (name->x1 + name->x2);
        for (const text_line &l : lines) {
            if (std::find(titles.begin(), titles.end(), l.text) == titles.end() || l.y <= name->y) continue;
            if (std::fabs(0.5f * (l.x1 + l.x2) - middle) > 170.0f) continue;
            if (!nearest || l.y < nearest->y) nearest = &l;
        }
        ASSERT_NE(nearest, nullptr);
        EXPECT_EQ(nearest->text, c.title);
    }
}

}  // namespace hullwright_window_text_test
