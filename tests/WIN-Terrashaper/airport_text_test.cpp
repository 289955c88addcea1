// The airport tab's texts stand clear of one another: no label, unit or number of the airport,
// runway and start fields is drawn over another's letters. The same for the line tab, whose
// help lines each keep to one line of their frame. A light list's box holds its widest item,
// so a click anywhere on that item opens its own list, not the neighbour beside it.
#include <algorithm>
#include <sstream>
#include <string>

#include "HL_BTN.H"
#include "HL_GRAPH.H"

#include "draw_test.H"
#include "terrashaper_harness.H"
#include "text_crossings.H"

namespace terrashaper_test {

namespace {

class AirportText : public Shaper {
protected:
    void SetUp() override
    {
        const bool gl = draw_test::gl_current();
        Shaper::SetUp();
        if (!gl) GTEST_SKIP() << "no display";
    }
};

}  // namespace

TEST_F(AirportText, NoTextOfTheAirportTabIsDrawnOverAnother)
{
    tab(3);
    set.apt_index = 0;
    set.rwy_index = 0;
    frames(2);
    const auto g = kvtest::glyphs_of_frame([] { frame(); });
    ASSERT_FALSE(g.empty());
    for (const std::string &c : kvtest::crossings(g)) ADD_FAILURE() << c;
}

TEST_F(AirportText, EachLightListOpensWhereItsItemsStand)
{
    tab(3);
    set.apt_index = 0;
    set.rwy_index = 0;
    frames(2);
    struct light_list {
        float x;
        int text;
    };
    for (const light_list &l : {light_list{760.0f, 82}, light_list{840.0f, 83}, light_list{947.0f, 84}}) {
        float widest = 0.0f;
        std::stringstream items(mnw.text[l.text]);
        for (std::string item; std::getline(items, item, '-');) widest = std::max(widest, str_dx(item.c_str()));
        for (const float x : {l.x + 10.0f - widest * 0.5f + 2.0f, l.x + 10.0f + widest * 0.5f - 2.0f}) {
            active_popup_code = 0;
            mnw.menu_up = -1;
            click(x, 148.0f);
            EXPECT_EQ(active_popup_code, BTN_textlist_code(l.x, 145.0f)) << mnw.text[l.text] << ", clicked at x " << x;
        }
    }
    active_popup_code = 0;
    mnw.menu_up = -1;
}

TEST_F(AirportText, NoTextOfTheLineTabIsDrawnOverAnother)
{
    tab(2);
    frames(2);
    const auto g = kvtest::glyphs_of_frame([] { frame(); });
    ASSERT_FALSE(g.empty());
    for (const std::string &c : kvtest::crossings(g)) ADD_FAILURE() << c;
}

}  // namespace terrashaper_test
