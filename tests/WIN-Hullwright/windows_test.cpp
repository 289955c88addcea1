// The window table and the frame around the windows: sizes, titles and placement, the
// panel window's picture, the tab strips and the empty screen's
// automatic turn.
#include <array>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "HL_BTN.H"
#include "HL_GRAPH.H"
#include "image_bytes.H"
#include "quoted_names.H"
#include "hullwright_harness.H"
#include "HL_CLOCK.H"
#include "HL_SCRATCH.H"
#include "IO_PRF.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace hullwright_windows_test {

using hullwright_test::Editor;

namespace {

namespace fs = std::filesystem;

class Windows : public Editor {};

// The colour of the background picture at (x, y) of the layout, rows from the bottom.
std::array<int, 3> background_at(int x, int y)
{
    const unsigned char *p = scratch_array + 4 * (1024 * y + x);
    return {p[0], p[1], p[2]};
}

bool near(std::array<int, 3> a, std::array<int, 3> b)
{
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 12;
}

// The own panel's green, as the picture loader's brightness leaves it.
bool greenish(std::array<int, 3> c) { return c[1] > 150 && c[0] < 90 && c[2] < 90; }

std::array<int, 3> palette(int c)
{
    return {int(col_rgb[c][0] * 255 + 0.5f), int(col_rgb[c][1] * 255 + 0.5f), int(col_rgb[c][2] * 255 + 0.5f)};
}

}  // namespace

TEST_F(Windows, EachWindowOpensWithItsSizeAndTitleCentred)
{
    for (int w = 0; w < pln_window_count; ++w) {
        const pln_window &row = pln_windows[w];
        SCOPED_TRACE(row.id);
        APPLICATION_handlemenu(row.id);
        EXPECT_EQ(wnd.top_win, row.id);
        EXPECT_EQ(wnd.win_dx, row.dx);
        EXPECT_EQ(wnd.win_dy, row.dy);
        EXPECT_STREQ(wnd.wind_name, lng.text[row.title]);
        EXPECT_EQ(wnd.win_x, std::round((1024 - row.dx) / 2));
        EXPECT_EQ(wnd.win_y, std::round((768 - row.dy) / 2));
        frame();  // drawn without a fault
    }
    EXPECT_TRUE(alerts.empty());
}

TEST_F(Windows, AnIdWithoutARowIsScreenSizedUntitledAndNeverPlacedOffScreen)
{
    APPLICATION_handlemenu(403);  // no menu item nor window has this id
    EXPECT_EQ(wnd.top_win, 403);
    EXPECT_EQ(wnd.win_dx, 1024.0f);
    EXPECT_EQ(wnd.win_dy, 768.0f);
    EXPECT_STREQ(wnd.wind_name, "");
    EXPECT_EQ(wnd.win_x, 0.0f);
    EXPECT_EQ(wnd.win_y, 0.0f);
    frame();

    // A larger screen shows the layout scaled: the window still fills the layout, placed at 0.
    dsp.x_res_now = 1280;
    dsp.y_res_now = 1024;
    APPLICATION_handlemenu(606);  // nor this
    EXPECT_EQ(wnd.win_dx, 1024.0f);
    EXPECT_EQ(wnd.win_dy, 768.0f);
    EXPECT_EQ(wnd.win_x, 0.0f);
    EXPECT_EQ(wnd.win_y, 0.0f);
    dsp.x_res_now = 1024;
    dsp.y_res_now = 768;
}

TEST_F(Windows, ThePanelWindowShowsTheAircraftsOwnPanelElseTheStockOne)
{
    copy_aircraft("Aircraft/General Aviation/Trainer/Trainer.acf", "Aircraft/Mine/Mine.acf");
    C_to_C("Mine.acf", pln[0].name);
    C_to_C(installed("Aircraft/Mine/Mine.acf").c_str(), pln[0].path);
    ASSERT_EQ(read_acf(1, 0), 1);
    pln[0].cockpit_type = 6;
    alerts.clear();

    // Its own picture beside its file.
    const auto own = image_bytes::bmp(64, 64, [](int, int) { return 0x10C820u; });
    kvtest::write_file(dir.path() / "Aircraft/Mine/Mine_panel.bmp", std::string(own.begin(), own.end()));
    APPLICATION_handlemenu(PLN_WIN_PANEL);
    EXPECT_TRUE(greenish(background_at(10, 10)));

    // Without it, the stock panel of its cockpit type.
    fs::remove(dir.path() / "Aircraft/Mine/Mine_panel.bmp");
    VEZEZU_startwind(WIN_MAIN, "test");
    APPLICATION_handlemenu(PLN_WIN_PANEL);
    const auto stock = background_at(10, 10);
    EXPECT_FALSE(greenish(stock));
    EXPECT_FALSE(near(stock, palette(36)));
    EXPECT_TRUE(alerts.empty());

    // Without the stock panel either: the plain colour and one notice naming it.
    fs::remove(dir.path() / "Resources/bitmaps/panels/Panel_General_IFR.bmp");
    VEZEZU_startwind(WIN_MAIN, "test");
    APPLICATION_handlemenu(PLN_WIN_PANEL);
    EXPECT_TRUE(near(background_at(10, 10), palette(36)));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].type, ALERT_NOTICE);
    EXPECT_NE(alerts[0].lines[1].find("panels/Panel_General_IFR.bmp"), std::string::npos);
    VEZEZU_startwind(WIN_MAIN, "test");
    APPLICATION_handlemenu(PLN_WIN_PANEL);
    EXPECT_EQ(alerts.size(), 1u);

    // A damaged picture of its own is told, and the stock panel (here missing) stands in.
    kvtest::write_file(dir.path() / "Aircraft/Mine/Mine_panel.bmp", "BM but nothing more");
    VEZEZU_startwind(WIN_MAIN, "test");
    APPLICATION_handlemenu(PLN_WIN_PANEL);
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1].type, ALERT_NOTICE);
    EXPECT_TRUE(near(background_at(10, 10), palette(36)));
}

TEST_F(Windows, AReferencePictureIsChosenShownAndHidden)
{
    const auto wide = image_bytes::bmp(200, 100, [](int, int) { return 0x808080u; });
    kvtest::write_file(dir.path() / "Pictures/wide.bmp", std::string(wide.begin(), wide.end()));
    kvtest::write_file(dir.path() / "Damaged/cut.bmp", std::string(wide.begin(), wide.begin() + 80));
    frame();
    // "Picture..." under the plot: the chooser, then the picture in texture 1002, its sizes kept.
    with_chooser(pick_in(installed("Pictures/")), [] { click(125, 14); });
    EXPECT_EQ(set.has_t_pln_totl_any, 1);
    EXPECT_EQ(set.dx_use[502], 200.0f);
    EXPECT_EQ(set.dy_use[502], 100.0f);
    EXPECT_EQ(set.dx_tot[502], 256.0f);
    frame();
    // The hide button only hides it.
    click(32, 14);
    EXPECT_EQ(set.has_t_pln_totl_any, 0);
    EXPECT_EQ(set.dx_use[502], 200.0f);
    // A damaged picture is told, and nothing is shown; the program goes on.
    with_chooser(pick_in(installed("Damaged/")), [] { click(125, 14); });
    EXPECT_EQ(set.has_t_pln_totl_any, 0);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].type, ALERT_NOTICE);
    // A cancelled chooser changes nothing.
    with_chooser(cancel(), [] { click(125, 14); });
    EXPECT_EQ(set.has_t_pln_totl_any, 0);
    EXPECT_EQ(alerts.size(), 1u);
}

// The empty screen's two picture buttons sit at x 32 and 125 along its bottom: each button
// (its text plus 21 units wide) has to start on the screen and end before the next one.
TEST_F(Windows, TheEmptyScreensPictureButtonsStayOnTheScreen)
{
    auto half_width = [](int text) {
        char left[500], right[500], help[500];
        label0to12h(lng.text[text], left, right, help);
        EXPECT_GT(str_dx(left), 0.0f) << text;
        return (str_dx(left) + 21.0f) / 2.0f;
    };
    EXPECT_GE(32.0f - half_width(315), 0.0f) << "\"" << lng.text[315] << "\" runs off the screen's left edge";
    EXPECT_LE(32.0f + half_width(315), 125.0f - half_width(316));
}

// The speeds window's position columns (eye point, lights, refuelling probe; tow and winch
// hooks) stand 60 units apart and their signed four-digit fields fill that: a left label on any
// column but the first prints over the field before it, a right label on any but the last
// over the field after it. The check boxes above the light columns name them.
TEST_F(Windows, TheSpeedWindowsPositionColumnsKeepTheirLabelsOutside)
{
    auto labels = [](int text) {
        char left[500], right[500], help[500];
        label0to12h(lng.text[text], left, right, help);
        return std::make_pair(std::string(left), std::string(right));
    };
    for (int inner : {519, 520, 521, 14, 15, 16, 339, 340})
        EXPECT_EQ(labels(inner).first, "") << "text " << inner << " \"" << lng.text[inner] << "\"";
    for (int first : {337, 338}) {
        EXPECT_NE(labels(first).first, "") << first;
        EXPECT_EQ(labels(first).second, "") << "text " << first << " \"" << lng.text[first] << "\"";
    }
    for (int last : {14, 15, 16, 339, 340}) EXPECT_NE(labels(last).second, "") << last;
    // The check boxes' names start 12 units right of their box and end before the next box
    // (8 units either side of its middle).
    for (int heading = 512; heading <= 517; ++heading)
        EXPECT_LE(str_dx(labels(heading).second.c_str()), 60.0f - 12.0f - 8.0f)
            << "text " << heading << " \"" << lng.text[heading] << "\"";
}

TEST_F(Windows, TabsSelectAndTheBodyModeStripComesWithTheBodyPages)
{
    APPLICATION_handlemenu(PLN_WIN_ENGINES);
    frame();
    click(62 + 88 * 2, wnd.win_dy - 38);
    EXPECT_EQ(set.engnW_tab, 2);
    // A window keeps its tab across closing and reopening.
    VEZEZU_startwind(WIN_MAIN, "test");
    APPLICATION_handlemenu(PLN_WIN_ENGINES);
    EXPECT_EQ(set.engnW_tab, 2);

    for (int win : {412, 413, 414, 415}) EXPECT_TRUE(has_body_mode_strip(win)) << win;
    APPLICATION_handlemenu(PLN_WIN_WEAPON_EDITOR);
    for (int tab = 0; tab < 4; ++tab) {
        set.wbldW_tab = tab;
        EXPECT_EQ(has_body_mode_strip(608) != 0, tab == 3) << tab;
    }
    // The strip's tabs choose the editing mode.
    set.wbldW_tab = 3;
    frame();
    click(62 + 88 * 2, wnd.win_dy - 68);
    EXPECT_EQ(set.edit_type, 2);
    for (int win : {400, 404, 607}) EXPECT_FALSE(has_body_mode_strip(win)) << win;
}

TEST_F(Windows, TheAutomaticTurnRunsToItsEndAndStops)
{
    APPLICATION_handlemenu(PLN_CMD_TURN_ONCE);
    EXPECT_EQ(set.rotate_code, 827);
    EXPECT_EQ(set.rotate_max, 405.0f);
    frame();
    EXPECT_NEAR(set.rotate, 60.0f * clk.prd, 1e-4f);
    EXPECT_FLOAT_EQ(flt[0].psi, 270.0f - set.rotate);
    EXPECT_FLOAT_EQ(flt[0].phi, 360.0f - set.rotate);
    frames(500);
    // Past its end the turn stops where it got to.
    EXPECT_GE(set.rotate, 405.0f);
    EXPECT_LT(set.rotate, 405.0f + 60.0f * 0.08f + 1e-3f);
    const float rotate = set.rotate, psi = flt[0].psi, phi = flt[0].phi;
    frames(5);
    EXPECT_EQ(set.rotate, rotate);
    EXPECT_EQ(flt[0].psi, psi);
    EXPECT_EQ(flt[0].phi, phi);
    EXPECT_FLOAT_EQ(psi, std::fmod(270.0f - rotate + 720.0f, 360.0f));
}

// Each window's name is the menu item that opens it, as its comment quotes, and has its row
// of the window table; every row has a name.
TEST(HullwrightWindowIds, EachNameIsTheMenuItemOpeningItsRow)
{
    const auto names = kvtest::quoted_names("WIN-Hullwright/PLN_MAIN.H", "PLN_WIN_");
    ASSERT_FALSE(names.empty());
    for (const std::string &wrong : kvtest::names_unlike_their_items(names, kvtest::menu_items("Hullwright")))
        ADD_FAILURE() << wrong;
    std::set<int> named;
    for (const kvtest::quoted_name &n : names) {
        named.insert(n.code);
        EXPECT_NE(pln_window_row(n.code), nullptr) << n.name;
    }
    for (int w = 0; w < pln_window_count; ++w) EXPECT_EQ(named.count(pln_windows[w].id), 1u) << pln_windows[w].id;
}

}  // namespace hullwright_windows_test
