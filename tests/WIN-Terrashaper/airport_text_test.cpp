// The airport tab's texts stand clear of one another: no label, unit or number of the airport,
// runway and start fields is drawn over another's letters. The same for the line tab, whose
// help lines each keep to one line of their frame.
#include <string>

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

TEST_F(AirportText, NoTextOfTheLineTabIsDrawnOverAnother)
{
    tab(2);
    frames(2);
    const auto g = kvtest::glyphs_of_frame([] { frame(); });
    ASSERT_FALSE(g.empty());
    for (const std::string &c : kvtest::crossings(g)) ADD_FAILURE() << c;
}

}  // namespace terrashaper_test
