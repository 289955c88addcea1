// The airfoil editor's screen driven by a scripted mouse: editing parameters regenerates
// the curves and marks the airfoil changed, the stall angles keep clear of the linear
// range, the value grid follows the curve last edited, and where rows land on the plot.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "HL_GRAPH.H"
#include "editor_harness.H"
#include "HL_MENUS.H"
#include "HL_WINDOWS.H"
#include "HL_TYPES.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace wingsmith_editor_test {

using wingsmith_test::Editor;
namespace fs = std::filesystem;

namespace {

class Screen : public Editor {
protected:
    void SetUp() override
    {
        Editor::SetUp();
        // A known airfoil: the defaults with a linear range of 10 degrees.
        foil().Llinrange = 10.0f;
        reset_to_default();
        scale_type = SCALE_LIFT;
        frame();
    }
    void TearDown() override
    {
        char_test_hook = nullptr;
        Editor::TearDown();
    }
    // Everything one frame writes, glyph after glyph.
    static std::string drawn_text()
    {
        std::string text;
        char_test_hook = [&](float, float, int c, int) { text += (char)c; };
        frame();
        char_test_hook = nullptr;
        return text;
    }
};

const int row_15_deg = 510;

}  // namespace

TEST_F(Screen, EditingAParameterRegeneratesTheCurvesAndMarksTheAirfoilChanged)
{
    EXPECT_FLOAT_EQ(foil().cl[0][0][row_15_deg], 1.6f);  // the stall lift, at almax
    click(200, 740);                                      // nowhere near a field
    EXPECT_EQ(set.airfoil_mod, 0);

    step_field(0, 8.5f, 5, 0, 1);  // Lstall, units digit, up
    EXPECT_FLOAT_EQ(foil().Lstall, 2.6f);
    EXPECT_FLOAT_EQ(foil().cl[0][0][row_15_deg], 2.6f);
    EXPECT_EQ(set.airfoil_mod, 1);

    step_field(0, 8.5f, 5, 0, 1, false);  // and back down
    EXPECT_FLOAT_EQ(foil().cl[0][0][row_15_deg], 1.6f);
    EXPECT_EQ(set.airfoil_mod, 1);  // still changed since the last load or save
    EXPECT_TRUE(alerts.empty());
}

TEST_F(Screen, AWiderLinearRangePushesTheStallAnglesOut)
{
    step_field(2, 9.5f, 5, 1, 5);  // Llinrange: 10 -> 15
    ASSERT_FLOAT_EQ(foil().Llinrange, 15.0f);
    frame();
    EXPECT_LE(foil().almin[0][0], -16.0f);
    EXPECT_GE(foil().almax[0][0], 16.0f);
    // The lift is linear up to 15 degrees now.
    EXPECT_NEAR(foil().cl[0][0][row_15_deg], 0.102f * 15.0f + 0.25f, 1e-5f);

    // The stall angle fields keep their own ranges too.
    step_field(3, 1.5f, 5, 0, 1);  // almax + 10
    EXPECT_FLOAT_EQ(foil().almax[0][0], 19.999f);
    step_field(0, 1.5f, 5, 0, 1, false);  // almin - 10
    EXPECT_FLOAT_EQ(foil().almin[0][0], -19.999f);
}

TEST_F(Screen, TheValueGridShowsTheCurveLastEdited)
{
    struct {
        float i, j;
        int digits, digit;
        int scale;
    } steps[] = {
        {2, 6.5f, 5, 2, SCALE_DRAG},    // Dal10
        {2, 13.5f, 3, 1, SCALE_DRAG},   // the Reynolds number leaves the grid as it was
        {0, 2.5f, 5, 2, SCALE_MOMENT},  // cm1
        {0, 9.5f, 5, 2, SCALE_LIFT},    // clB
        {3, 5.5f, 5, 2, SCALE_DRAG},    // Bpower
    };
    for (const auto &s : steps) {
        step_field(s.i, s.j, s.digits, s.digit, 1);
        EXPECT_EQ(scale_type, s.scale) << s.i << " " << s.j;
    }
    // The drag grid runs to +-0.02 in the -20..+20 view, +-2 in the full view.
    std::string text = drawn_text();
    EXPECT_NE(text.find("-0.020"), std::string::npos);
    EXPECT_EQ(text.find("-2.000"), std::string::npos);
    APPLICATION_handlemenu(AFL_CMD_FULL_RANGE);
    text = drawn_text();
    EXPECT_NE(text.find("-2.000"), std::string::npos);
    EXPECT_EQ(text.find("-0.020"), std::string::npos);
    APPLICATION_handlemenu(AFL_CMD_FULL_RANGE);
    EXPECT_EQ(set.full_range, 0);
}

TEST_F(Screen, TheReadOutFollowsTheMouseOverThePlot)
{
    const float x_8_deg = screen_x1 + 28.0f / 40.0f * (screen_x2 - screen_x1);
    post_move(x_8_deg, 500);
    frame();
    EXPECT_NEAR(scan_x, x_8_deg, 0.5f);
    EXPECT_EQ(row_at_x(scan_x), 440);
    char cl[32];
    std::snprintf(cl, sizeof cl, "%.4f", foil().cl[0][0][440]);
    EXPECT_NE(drawn_text().find(cl), std::string::npos);
    post_move(100, 500);  // off the plot: the line stays
    frame();
    EXPECT_NEAR(scan_x, x_8_deg, 0.5f);
}

namespace {

// Every value of the three curves is a number the table can hold.
int unusable_values(const airfoil_struct &a)
{
    int bad = 0;
    for (const float *table : {a.cl[0][0], a.cd[0][0], a.cm[0][0]})
        for (int row = 0; row < AFL_ROWS; ++row) bad += check_nan(table[row]);
    return bad;
}

// The parameter fields as the screen lays them out: grid cell and digits.
struct field_cell {
    float i, j;
    int digits;
};
const field_cell parameter_cells[] = {
    {2, 13.5f, 3}, {2, 12.5f, 4}, {2, 11.5f, 4}, {0, 9.5f, 5}, {1, 9.5f, 5}, {2, 9.5f, 5}, {3, 9.5f, 5},
    {0, 8.5f, 5},  {1, 8.5f, 5},  {2, 8.5f, 5},  {3, 8.5f, 5}, {0, 6.5f, 5}, {1, 6.5f, 5}, {2, 6.5f, 5},
    {3, 6.5f, 5},  {0, 5.5f, 5},  {1, 5.5f, 5},  {2, 5.5f, 5}, {3, 5.5f, 5}, {1, 3.5f, 5}, {3, 3.5f, 5},
    {0, 2.5f, 5},  {1, 2.5f, 5},  {2, 2.5f, 5},  {3, 2.5f, 5}, {0, 1.5f, 5}, {3, 1.5f, 5},
};

}  // namespace

// Any one arrow of any field, on any shipped airfoil just opened, leaves every value of the
// curves a number and raises no alert: a lift slope stepped down to nothing used to leave the
// drag without a lowest point, and the whole drag curve not-a-number.
TEST_F(Screen, NoArrowOfAnyFieldLeavesACurveWithoutANumber)
{
    const fs::path shipped = fs::path(KESTOVAR_INSTALL_DIR) / "Airfoils";
    int opened = 0;
    for (const auto &e : fs::directory_iterator(shipped)) {
        if (e.path().extension() != ".afl") continue;
        SCOPED_TRACE(e.path().filename().string());
        ASSERT_EQ(IO_afl(0, 0, 0, 0, 0, e.path().string().c_str()), 1);
        ++opened;
        frame();
        const airfoil_struct opened_foil = foil();
        for (const field_cell &f : parameter_cells)
            for (int digit = 0; digit < f.digits; ++digit)
                for (bool up : {true, false}) {
                    step_field(f.i, f.j, f.digits, digit, 1, up);
                    EXPECT_EQ(unusable_values(foil()), 0) << f.i << " " << f.j << " digit " << digit << (up ? " up" : " down");
                    foil() = opened_foil;
                }
        EXPECT_TRUE(alerts.empty()) << alerts.front().lines[0];
        alerts.clear();
    }
    EXPECT_GT(opened, 0);
}

// The lift slope stops at its smallest step above zero, and the linear range at a degree
// inside the stall angles' own limits, however far they are stepped.
TEST_F(Screen, TheLiftSlopeAndTheLinearRangeKeepTheCurvesDefined)
{
    step_field(1, 9.5f, 5, 1, 3, false);  // clM: 0.102 down by 0.3
    EXPECT_FLOAT_EQ(foil().clM[0][0], 0.0001f);
    step_field(2, 9.5f, 5, 0, 3);  // Llinrange: 10 up by 30
    EXPECT_FLOAT_EQ(foil().Llinrange, 18.999f);
    frame();
    EXPECT_GT(foil().almin[0][0], -20.0f);
    EXPECT_LT(foil().almax[0][0], 20.0f);
    EXPECT_EQ(unusable_values(foil()), 0);
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(set.airfoil_mod, 1);
}

// A click that would leave a curve without a usable number somewhere is taken back whole with a
// notice: the values and curves stay as they were. Here the least drag lies a hundredth of a
// degree short of 10, where the drag is given, and a steeper drag law runs past any number.
TEST_F(Screen, AClickThatWouldLeaveACurveWithoutANumberIsTakenBack)
{
    foil().clM[0][0] = 0.1f;
    foil().clB[0][0] = 0.0f;
    foil().DminCL = 0.999f;
    foil().Dpow = 3.0f;
    ASSERT_EQ(afl_fill_tables(foil(), 0, 0), 0);
    const airfoil_struct kept = foil();
    step_field(3, 6.5f, 5, 0, 1);  // Dpow + 1
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].lines[0], "I have kept the value before that click:");
    EXPECT_FLOAT_EQ(foil().Dpow, 3.0f);
    EXPECT_EQ(std::memcmp(&foil(), &kept, sizeof kept), 0);
    EXPECT_EQ(set.airfoil_mod, 0);
}

TEST(WingsmithPlot, RowsLandOnTheAxisOfTheirAngle)
{
    const float width = screen_x2 - screen_x1;
    struct {
        int full, row;
        float x;
    } cases[] = {
        {0, 160, screen_x1},          {0, 360, screen_x1 + width / 2}, {0, 560, screen_x2},
        {1, 0, screen_x1},            {1, 160, screen_x1 + width * 4 / 9}, {1, 360, screen_x1 + width / 2},
        {1, 560, screen_x1 + width * 5 / 9}, {1, 630, screen_x1 + width * 270 / 360}, {1, 720, screen_x2},
    };
    for (const auto &c : cases) {
        set.full_range = c.full;
        float x = 0, y = 0;
        EXPECT_EQ(elementpoint_xy(c.row, 0.0f, &x, &y), 1);
        EXPECT_NEAR(x, c.x, 0.01f) << c.full << " " << c.row;
        EXPECT_FLOAT_EQ(y, (screen_y1 + screen_y2) / 2);
        EXPECT_EQ(row_at_x(x), c.row);
    }
    // Scaled values outside -1..1 are not drawn, so a curve is cut at the plot's border.
    float x, y;
    EXPECT_EQ(elementpoint_xy(400, 1.0f, &x, &y), 1);
    EXPECT_FLOAT_EQ(y, screen_y2);
    EXPECT_EQ(elementpoint_xy(400, -1.001f, &x, &y), 0);
    EXPECT_EQ(elementpoint_xy(400, std::nanf(""), &x, &y), 0);
    set.full_range = 0;
}

TEST_F(Screen, TheMenusCarryTheCommands)
{
    struct {
        const char *menu, *item;
        int code;
    } items[] = {
        {"Wingsmith", "About Wingsmith...", 0}, {"File", "New airfoil", 200},
        {"File", "Open airfoil...", 201},       {"File", "Save airfoil", 202},
        {"File", "Save airfoil as...", 203},    {"File", "Re-save all airfoils", 205},
        {"File", "Quit   [Ctrl+Q]", 207},       {"View", "Full range, -180 to +180 degrees", 400},
    };
    auto find = [](const char *menu, const char *item, int *m, int *i) {
        for (*m = 0; *m < 1019; ++*m) {
            if (std::string(mnu.menu_name[*m]) != menu) continue;
            for (*i = 0; *i < 200; ++*i)
                if (std::string(mnu.item_name[*m][*i]) == item) return true;
        }
        return false;
    };
    for (const auto &c : items) {
        int m = 0, i = 0;
        ASSERT_TRUE(find(c.menu, c.item, &m, &i)) << c.item;
        EXPECT_EQ(mnu.item_code[m][i], c.code) << c.item;
    }

    // Chosen with the mouse: the View menu's item turns the full range on.
    int m = 0, i = 0;
    ASSERT_TRUE(find("View", "Full range, -180 to +180 degrees", &m, &i));
    click((mnu.menux1[m] + mnu.menux2[m]) / 2, (mnu.menuy1[m] + mnu.menuy2[m]) / 2);
    ASSERT_EQ(prg.menu_up, m);
    click((mnu.itemx1[m][i] + mnu.itemx2[m][i]) / 2, (mnu.itemy1[m][i] + mnu.itemy2[m][i]) / 2);
    EXPECT_EQ(set.full_range, 1);
    EXPECT_EQ(prg.menu_up, -1);

    // The item is a switch and its mark says which way it stands; the others carry none.
    ASSERT_NE(program_hooks.menu_check, nullptr);
    EXPECT_EQ(program_hooks.menu_check(m, i), 1);
    APPLICATION_handlemenu(AFL_CMD_FULL_RANGE);
    EXPECT_EQ(program_hooks.menu_check(m, i), 0);
    ASSERT_TRUE(find("File", "Save airfoil", &m, &i));
    EXPECT_EQ(program_hooks.menu_check(m, i), -1);
}

// At rest, with nothing to do, the editor draws no frame in a scripted minute.
TEST_F(Screen, AtRestItDrawsNothing)
{
    EXPECT_GT(kvtest::scripted_rest_seconds(), 60.0);
}

// The key the File menu shows beside Quit quits; Ctrl+Q, its keys let go while the question is
// up, then Cancel: the editor rests again.
TEST_F(Screen, TheKeyShownBesideQuitQuits) { expect_menu_key_quits(AFL_CMD_QUIT); }
TEST_F(Screen, AfterCtrlQAndCancelItRestsAgain) { expect_rest_after_ctrl_q_and_cancel(set.airfoil_mod); }

}  // namespace wingsmith_editor_test
