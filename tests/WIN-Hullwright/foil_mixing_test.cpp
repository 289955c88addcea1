// Windows 600 and 602 (the part airfoils with their variable geometry, the rotor) and
// windows 603 and 605 (the phase flags, the blend speeds kept apart, the sentences).
#include <algorithm>
#include <string>
#include <vector>

#include "HL_GRAPH.H"
#include "HL_PARTS.H"
#include "draw_test.H"

#include "window_fields.H"
#include "IO_PRF.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace hullwright_foil_mixing_test {

using hullwright_test::WindowFields;

namespace {

class FoilMixing : public WindowFields {
protected:
    // The top line of row r of window 600.
    static float row_y(int r) { return wnd.win_dy - 116.0f - 75.0f * r; }
};

}  // namespace

TEST_F(FoilMixing, OneVariableGeometryAtMostWithItsSecondPosition)
{
    set.foilW_tab = 1;  // the wings: row 0 is part 9
    open(600);
    pln_struct &a = pln[0];
    ASSERT_TRUE(have_this_part(0, 9, 6));
    a.varsweep[9] = 1;
    a.vardihed[9] = a.varinc[9] = 0;
    a.sweep2[9] = a.dihed2[9] = 10.0f;
    const float y = row_y(0);
    step(925, y + 14, 1);
    EXPECT_FLOAT_EQ(a.sweep2[9], 11.0f);
    tick(725, y + 14);  // variable dihedral: the sweep flag goes, the dihedral field comes
    EXPECT_EQ(a.varsweep[9], 0);
    EXPECT_EQ(a.vardihed[9], 1);
    step(925, y + 14, 1);
    EXPECT_FLOAT_EQ(a.dihed2[9], 11.0f);
    EXPECT_FLOAT_EQ(a.sweep2[9], 11.0f);
    tick(725, y - 4);
    EXPECT_EQ(a.varsweep[9] + a.vardihed[9], 0);
    EXPECT_EQ(a.varinc[9], 1);
}

// In each row of the wings tab the area's title stands clear of the file fields below it (a
// field's box reaches 16 above the line of its name), and the names of the three variable
// geometry boxes, one line each, stand apart inside the area (from y - 12 to y + 54, its lines
// 3 wide): "variable incidence" crossed its lower line.
TEST_F(FoilMixing, TheAirfoilRowsTitlesAndBoxNamesStandClear)
{
    if (!draw_test::gl_current()) GTEST_SKIP() << "no display";
    set.foilW_tab = 1;
    open(600);
    struct letter {
        float x, y, h;
        char c;
    };
    std::vector<letter> drawn;
    char_test_hook = [&](float x, float y, int c, int font) {
        float s0, t0, w, h;
        font_glyph(font, c, &s0, &t0, &w, &h);
        drawn.push_back({x - wnd.win_x, y - wnd.win_y, h, static_cast<char>(c)});
    };
    frame();
    char_test_hook = nullptr;
    // Rows 0, 4 and 5 hold the first wing and the stabilisers of the airliner.
    for (int r : {0, 4, 5}) {
        SCOPED_TRACE(r);
        const float y = row_y(r);
        float title = -1, field_top = -1;
        std::vector<float> box_lines;
        for (const letter &l : drawn) {
            if (l.y < y - 20 || l.y > y + 54) continue;
            if (l.x > 440 && l.x < 600 && l.y > y + 30) title = l.y;                   // the centred title
            if (l.x > 60 && l.x < 340) field_top = std::max(field_top, l.y + 16.0f);  // the names' boxes
            if (l.x > 735 && l.x < 790) {
                box_lines.push_back(l.y);
                EXPECT_GE(l.y, y - 12 + 3) << l.c;
                EXPECT_LE(l.y + l.h, y + 54 - 3) << l.c;
            }
        }
        ASSERT_GT(title, 0.0f);
        ASSERT_GT(field_top, 0.0f);
        EXPECT_GE(title, field_top);
        std::sort(box_lines.begin(), box_lines.end());
        box_lines.erase(std::unique(box_lines.begin(), box_lines.end()), box_lines.end());
        EXPECT_EQ(box_lines.size(), 3u);
        for (size_t i = 1; i < box_lines.size(); ++i) EXPECT_GE(box_lines[i] - box_lines[i - 1], 14.0f) << i;
    }
}

TEST_F(FoilMixing, ACancelledAirfoilChooserKeepsTheName)
{
    set.foilW_tab = 1;
    open(600);
    const std::string before = pln[0].Rafl0[9];
    ASSERT_FALSE(before.empty());
    with_chooser(cancel(), [] { click(66 - 17, row_y(0) + 22 + 3); });
    EXPECT_GE(browser_steps_done, 1u);
    EXPECT_NE(wnd.top_win, WIN_FILE_OPEN);
    EXPECT_EQ(before, pln[0].Rafl0[9]);
    EXPECT_TRUE(alerts.empty());
}

TEST_F(FoilMixing, APartThatDoesNotExistHasNoFields)
{
    set.foilW_tab = 2;  // the additional wings: the airliner has none
    open(600);
    ASSERT_FALSE(have_this_part(0, 20, 6));
    pln[0].varsweep[20] = 1;
    pln[0].sweep2[20] = 10.0f;
    step(925, row_y(0) + 14, 1);
    tick(835, row_y(0) + 14);
    EXPECT_FLOAT_EQ(pln[0].sweep2[20], 10.0f);
    EXPECT_EQ(pln[0].vardihed[20], 0);
    // No chooser opens on the empty row.
    with_chooser({}, [] { click(66 - 17, row_y(0) + 22 + 3); });
    EXPECT_NE(wnd.top_win, WIN_FILE_OPEN);
}

TEST_F(FoilMixing, TheBlendSpeedsStayOneApart)
{
    open(605);
    pln_struct &a = pln[0];
    const struct {
        float x, y, hi_y;
        float pln_struct::*lo;
        float pln_struct::*hi;
    } cases[] = {
        {800, 565, 335, &pln_struct::ASploV, &pln_struct::ASphiV},
        {800, 515, 285, &pln_struct::AShloV, &pln_struct::AShhiV},
        {800, 465, 235, &pln_struct::ASrloV, &pln_struct::ASrhiV},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.y);
        a.*c.lo = 150.0f;
        a.*c.hi = 200.0f;
        step(c.x, c.y, 1);  // the low speed typed to 250, above the high one
        EXPECT_FLOAT_EQ(a.*c.lo, 250.0f);
        EXPECT_FLOAT_EQ(a.*c.hi, 251.0f);
        step(c.x, c.hi_y, 1, false);  // the high speed typed down to 151, below the low one
        EXPECT_FLOAT_EQ(a.*c.hi, 251.0f);
        // A pair only looked at stays as the aircraft holds it.
        a.*c.hi = 100.0f;
        frame();
        EXPECT_FLOAT_EQ(a.*c.hi, 100.0f);
    }
}

TEST_F(FoilMixing, TheSentencesTruncateTheirNumbers)
{
    open(605);
    pln_struct &a = pln[0];
    a.ASploV = 99.9f;
    a.ASmaxp_lo = 5.0f;
    a.ASp_lo_rate = 0.1234f;
    char s1[500], s2[500], s3[500];
    augmentation_sentences(s1, s2, s3);
    const std::string want = std::string(lng.text[531]) + "99 " + lng.text[559] + "5 " + lng.text[560] + "12 " +
                             lng.text[561];
    EXPECT_EQ(want.substr(0, 499), s1);
    EXPECT_NE(std::string(s2).find(lng.text[562]), std::string::npos);
    EXPECT_NE(std::string(s3).find(lng.text[567]), std::string::npos);
}

// The rotor window's areas are titled by what they hold: the puffers (left column, rows 165 to
// 265) under "Reaction Jets", the rotor couplings (right column, rows 215 to 465) under "Rotor
// Couplings".
TEST_F(FoilMixing, TheRotorWindowsAreasAreTitledByWhatTheyHold)
{
    if (!draw_test::gl_current()) GTEST_SKIP() << "no display";
    open(602);
    std::string drawn;
    std::vector<float> xs, ys;
    char_test_hook = [&](float x, float y, int c, int) {
        drawn += static_cast<char>(c);
        xs.push_back(x - wnd.win_x);
        ys.push_back(y - wnd.win_y);
    };
    frame();
    char_test_hook = nullptr;
    const struct {
        const char *title;
        float x_lo, x_hi, y_lo, y_hi;  // where the title of the area holding those fields stands
    } cases[] = {{"Reaction Jets", 10, 430, 265, 365}, {"Rotor Couplings", 440, 1014, 465, 565}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const std::size_t at = drawn.find(c.title);
        ASSERT_NE(at, std::string::npos) << drawn;
        EXPECT_GT(xs[at], c.x_lo);
        EXPECT_LT(xs[at], c.x_hi);
        EXPECT_GT(ys[at], c.y_lo);
        EXPECT_LT(ys[at], c.y_hi);
    }
}

TEST_F(FoilMixing, TheMixingAndRotorFieldsEditTheirMembers)
{
    const struct {
        int win;
        float x, y;
        int digit;
        float pln_struct::*member;
        float before, after;
    } numbers[] = {
        {602, 200, 465, 1, &pln_struct::cyclic_elev, 5.0f, 6.0f},
        {602, 330, 465, 1, &pln_struct::cyclic_ailn, 5.0f, 6.0f},
        {602, 470, 615, 2, &pln_struct::vect_max, 5.0f, 6.0f},
        {602, 640, 615, 1, &pln_struct::vect_rate, 5.0f, 6.0f},
        {602, 320, 215, 5, &pln_struct::puffX, 5.0f, 6.0f},
        {602, 630, 65, 1, &pln_struct::rotor_trim_max_aft, 5.0f, 6.0f},
        {603, 500, 465, 0, &pln_struct::rudd_with_ailn, 0.5f, 1.5f},
        {603, 135, 515, 6, &pln_struct::jato_thrust, 5.0f, 6.0f},
        {603, 380, 65, 4, &pln_struct::chute_area, 5.0f, 6.0f},
        {603, 915, 415, 2, &pln_struct::wing_tilt_ptch, 5.0f, 6.0f},
    };
    for (const auto &c : numbers) {
        SCOPED_TRACE(c.win * 10000 + c.x * 10 + c.y);
        open(c.win);
        pln[0].*c.member = c.before;
        step(c.x, c.y, c.digit);
        EXPECT_NEAR(pln[0].*c.member, c.after, 1e-4f);
    }
    // The three phase pairs, each flag its own box.
    const struct {
        float y;
        int pln_struct::*flag;
    } phases[] = {
        {325, &pln_struct::phase_ptch_tvect_in_at_00}, {305, &pln_struct::phase_ptch_tvect_in_at_90},
        {275, &pln_struct::phase_roll_tvect_in_at_00}, {255, &pln_struct::phase_roll_tvect_in_at_90},
        {225, &pln_struct::phase_hdng_tvect_in_at_00}, {205, &pln_struct::phase_hdng_tvect_in_at_90},
    };
    open(603);
    for (const auto &p : phases) pln[0].*p.flag = 0;
    for (const auto &p : phases) {
        SCOPED_TRACE(p.y);
        tick(690, p.y);
        int set_flags = 0;
        for (const auto &q : phases) set_flags += pln[0].*q.flag;
        EXPECT_EQ(pln[0].*p.flag, 1);
        pln[0].*p.flag = 0;
        EXPECT_EQ(set_flags, 1);
    }
}

}  // namespace hullwright_foil_mixing_test
