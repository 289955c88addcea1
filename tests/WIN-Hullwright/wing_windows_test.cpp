// The wing, stabiliser, additional-wing and pylon windows: the planform fields of the part a
// tab selects, the element table with its floors and the aileron/flap exclusion, pylons edited
// relative to part 0 and their copies only for thrust points that exist.
#include <string>

#include "draw_test.H"
#include "text_crossings.H"
#include "window_fields.H"
#include "HL_GRAPH.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace hullwright_wing_windows_test {

using hullwright_test::WindowFields;

namespace {

class WingWindows : public WindowFields {};

}  // namespace

TEST_F(WingWindows, TheFieldsEditThePartTheTabSelects)
{
    using member = float (pln_struct::*)[73];
    const struct {
        int win, tab, part;
        float x, y;
        int digit;
        float change;
        member field;
    } cases[] = {
        {407, 0, 9, 100, 615, 2, 1.0f, &pln_struct::semilen_SEG},  // semi-length of the first wing
        {407, 1, 11, 100, 565, 3, 0.1f, &pln_struct::Croot},       // root chord of the second
        {408, 0, 17, 290, 565, 1, 10.0f, &pln_struct::sweep1},     // sweep of the horizontal stabiliser
        {408, 2, 19, 290, 515, 2, -1.0f, &pln_struct::dihed1},     // dihedral of the third
        {409, 3, 23, 480, 615, 2, 1.0f, &pln_struct::Zarm},        // an additional wing further back
        {407, 3, 15, 480, 515, 1, -10.0f, &pln_struct::Yarm},      // the fourth wing lower
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.win * 10 + c.tab);
        set.wingW_tab = set.stabW_tab = set.addiW_tab = c.tab;
        pln[0].semilen_SEG[c.part] = 20.0f;  // the part exists
        open(c.win);
        const float before = (pln[0].*c.field)[c.part];
        steps(c.x, c.y, c.digit, c.change > 0 ? 1 : -1);
        EXPECT_NEAR((pln[0].*c.field)[c.part], before + c.change, 1e-4f);
    }
}

TEST_F(WingWindows, AnAdditionalWingCanBeTheLeftOne)
{
    set.addiW_tab = 1;
    pln[0].is_left[21] = 0;
    open(409);
    tick(80, 465);
    EXPECT_EQ(pln[0].is_left[21], 1);
    // The wings' window has no such box.
    set.wingW_tab = 0;
    pln[0].is_left[9] = 0;
    open(407);
    tick(80, 465);
    EXPECT_EQ(pln[0].is_left[9], 0);
}

TEST_F(WingWindows, TheElementCountStopsAtEachWindowsFloor)
{
    const struct {
        int win, part, floor;
    } cases[] = {{407, 9, 4}, {408, 17, 2}, {409, 20, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.win);
        set.wingW_tab = set.stabW_tab = set.addiW_tab = 0;
        pln[0].semilen_SEG[c.part] = 10.0f;
        pln[0].els[c.part] = 6;
        open(c.win);
        steps(22, 365, 1, -6);
        EXPECT_EQ(pln[0].els[c.part], c.floor);
        steps(22, 365, 1, 9);
        EXPECT_EQ(pln[0].els[c.part], 10);
    }
}

// A part holding fewer elements than the window's floor shows the count it holds over as many
// columns (an additional wing of one element showed 02 over one column); a step up takes the
// count to the floor's side, and it stays there.
TEST_F(WingWindows, ACountBelowTheFloorShowsAsHeld)
{
    if (!draw_test::gl_current()) GTEST_SKIP() << "no display";
    set.addiW_tab = 0;
    pln[0].semilen_SEG[20] = 10.0f;
    pln[0].els[20] = 1;
    open(409);
    const auto count_shown = [] {
        std::string digits;
        for (const kvtest::drawn_glyph &e : kvtest::glyphs_of_frame([] { frame(); })) {
            const float x = e.x1 - wnd.win_x, y = e.y1 - wnd.win_y;
            if (e.c >= '0' && e.c <= '9' && x > 15 && x < 50 && y > 355 && y < 380) digits += e.c;
        }
        return digits;
    };
    // The incidence fields stand one per column, 48 apart from 110.
    const auto columns = [] {
        int n = 0;
        for (const kvtest::drawn_glyph &e : kvtest::glyphs_of_frame([] { frame(); })) {
            const float x = e.x1 - wnd.win_x, y = e.y1 - wnd.win_y;
            if (e.c == '.' && y > 355 && y < 380 && x > 100) ++n;
        }
        return n;
    };
    EXPECT_EQ(count_shown(), "01");
    EXPECT_EQ(columns(), 1);
    steps(22, 365, 1, -1);
    EXPECT_EQ(pln[0].els[20], 1);
    steps(22, 365, 1, 1);
    EXPECT_EQ(pln[0].els[20], 2);
    EXPECT_EQ(count_shown(), "02");
    EXPECT_EQ(columns(), 2);
    steps(22, 365, 1, -1);
    EXPECT_EQ(pln[0].els[20], 2);
}

TEST_F(WingWindows, AnElementIsAnAileronOrAFlapNeverBoth)
{
    set.wingW_tab = 0;
    open(407);
    pln_struct &a = pln[0];
    const int p = 9, i = 1;
    const float x = 110 + 48 * i + 16;
    a.ail1[p][i] = a.ail2[p][i] = 1;
    a.flap[p][i] = 0;
    tick(x, 210);  // flap on: both ailerons off
    EXPECT_EQ(a.flap[p][i], 1);
    EXPECT_EQ(a.ail1[p][i], 0);
    EXPECT_EQ(a.ail2[p][i], 0);
    tick(x, 310);  // second aileron on: the flap off
    EXPECT_EQ(a.ail2[p][i], 1);
    EXPECT_EQ(a.flap[p][i], 0);
    EXPECT_EQ(a.ail1[p][i], 0);
    a.flap[p][i] = 1;
    tick(x, 330);  // first aileron on
    EXPECT_EQ(a.ail1[p][i], 1);
    EXPECT_EQ(a.flap[p][i], 0);
    // The other flags leave the rest alone, and the neighbouring element is untouched.
    a.flap[p][i + 1] = 1;
    tick(x, 290);
    EXPECT_EQ(a.splr[p][i], 1);
    EXPECT_EQ(a.ail1[p][i], 1);
    EXPECT_EQ(a.flap[p][i + 1], 1);
}

TEST_F(WingWindows, APartThatDoesNotExistShowsNoElementTable)
{
    set.wingW_tab = 2;  // part 13
    pln_struct &a = pln[0];
    a.semilen_SEG[13] = 0.0f;
    a.els[13] = 6;
    a.ail1[13][0] = 0;
    open(407);
    ASSERT_EQ(a.part_eq[13], 0);
    steps(22, 365, 1, -1);
    tick(126, 330);
    EXPECT_EQ(a.els[13], 6);
    EXPECT_EQ(a.ail1[13][0], 0);
    // Its geometry is still there to be typed: a length makes it exist, and the table appears.
    steps(100, 615, 2, 5);
    EXPECT_EQ(a.semilen_SEG[13], 5.0f);
    EXPECT_EQ(a.part_eq[13], 1);
    tick(126, 330);
    EXPECT_EQ(a.ail1[13][0], 1);
}

TEST_F(WingWindows, APylonIsTypedRelativeToPartZero)
{
    set.pylnW_tab = 0;
    pln_struct &a = pln[0];
    a.Xarm[0] = 10.5f, a.Yarm[0] = -2.25f, a.Zarm[0] = 40.0f;
    a.Xarm[28] = 11.5f, a.Yarm[28] = -1.25f, a.Zarm[28] = 41.0f;
    open(410);
    // Each shows 1.00: one step down on the ones digit types 0.
    steps(480, 615, 2, -1);
    steps(480, 565, 2, -1);
    steps(480, 515, 2, -1);
    EXPECT_EQ(a.Xarm[28], a.Xarm[0]);
    EXPECT_EQ(a.Yarm[28], a.Yarm[0]);
    EXPECT_EQ(a.Zarm[28], a.Zarm[0]);
    // A typed 3 lands 3 from part 0.
    steps(480, 565, 2, 3);
    EXPECT_EQ(a.Xarm[28], 13.5f);
}

TEST_F(WingWindows, PylonCopiesAreOfferedOnlyForThrustPoints)
{
    const struct {
        int points;
        int box;
        int toggles;
    } cases[] = {{0, 0, 0}, {2, 1, 1}, {2, 2, 0}, {4, 3, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.points * 10 + c.box);
        set.pylnW_tab = 1;
        pln_struct &a = pln[0];
        a.num_thrustpoints = c.points;
        a.semilen_SEG[36 + c.box] = 5.0f;
        a.part_eq[36 + c.box] = 0;
        open(410);
        tick(170 + 20 * c.box, 50);
        EXPECT_EQ(a.part_eq[36 + c.box], c.toggles);
    }
}

}  // namespace hullwright_wing_windows_test
