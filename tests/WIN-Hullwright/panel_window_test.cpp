// The panel editor (window 401): instruments added, moved, deleted and picked with the mouse,
// the palette browsing the instrument pictures and naming them from the catalogue, the panel
// taken over from another aircraft; and the decimals of window 402's items.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "HL_OPENSAVE.H"
#include "HL_TYPES_INS.H"
#include "draw_test.H"
#include "text_crossings.H"
#include "window_fields.H"
#include "HL_GRAPH.H"
#include "HL_BTN.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace hullwright_panel_window_test {

using hullwright_test::WindowFields;
namespace fs = std::filesystem;

namespace {

class PanelWindow : public WindowFields {
protected:
    // The panel emptied and the palette put in the top right corner.
    void empty_panel()
    {
        open(401);
        for (int k = 0; k < 200; ++k) pln[0].ins_type[k] = INS_EMPTY;
        set.interface_x = 857;
        set.interface_y = 654;
        set.ins_sel = 0;
        sel_dragging = int_dragging = 0;
        frame();
    }
    static void place(int k, int type, float x, float y)
    {
        pln[0].ins_type[k] = type;
        pln[0].ins_x[k] = x;
        pln[0].ins_y[k] = y;
        pln[0].ins_size[k] = 1.0f;
    }
    std::string root() const { return installed("Resources/bitmaps/cockpit/"); }
    // The palette's list at the picture of an instrument of the buttons folder.
    void highlight(int code)
    {
        C_to_C((root() + "buttons:").c_str(), ins_wrk_path);
        frame();
        for (int i = 0; i < OPENSAVE_MAX_ITEMS && g_path[i][0]; ++i)
            if (ins_code_of_path(g_path[i]) == code) ins_list_loc = i;
        frame();
        ASSERT_EQ(ins_type_glo, code);
    }
    // The catalogue code of the first live instrument in a folder of the catalogue.
    static int code_in(const char *folder)
    {
        for (int i = 0; i < INS_CODES; ++i)
            if (std::strstr(ins_path[i], folder) == ins_path[i] && !ins_is_retired(i)) return i;
        return -1;
    }
};

}  // namespace

// The palette's row of buttons: each button is its label's width and 21 units more, and no
// button reaches under its neighbour ("Default" stood mostly under "Copy from..."); nor does
// the y field's label reach over the x field.
TEST_F(PanelWindow, ThePalettesButtonsStandClearOfOneAnother)
{
    if (!draw_test::gl_current()) GTEST_SKIP() << "no display";
    empty_panel();
    const auto g = kvtest::glyphs_of_frame([] { frame(); });
    const char *const row[] = {"Default", "Copy from...", "Close", "Panel"};
    float left[4], right[4];
    for (int b = 0; b < 4; ++b) {
        SCOPED_TRACE(row[b]);
        int run = -1;
        for (const kvtest::drawn_glyph &e : g)
            if (kvtest::run_text(g, e.run) == row[b]) run = e.run;
        ASSERT_GE(run, 0);
        float x1 = 1e9f, x2 = -1e9f;
        for (const kvtest::drawn_glyph &e : g)
            if (e.run == run) x1 = std::fmin(x1, e.x1), x2 = std::fmax(x2, e.x2);
        left[b] = x1 - 10.5f;
        right[b] = x2 + 10.5f;
    }
    for (int b = 0; b + 1 < 4; ++b)
        EXPECT_LE(right[b], left[b + 1] + 1.5f) << row[b] << " reaches under " << row[b + 1];

    // The y field's label stands right of the x field's box (it stood on the box's end). The x
    // field's box ends 6.5 units past its fourth digit's cell; the digits are drawn 4 units in.
    const float row_y = set.interface_y + 90.0f;
    std::vector<float> digits;
    float y_label = -1.0f;
    for (const kvtest::drawn_glyph &e : g) {
        if (std::fabs(e.y1 - row_y) > 5.0f) continue;
        if (e.c >= '0' && e.c <= '9') digits.push_back(e.x1);
        if (e.c == 'y') y_label = e.x1;
    }
    ASSERT_EQ(digits.size(), 11u);  // size three digits, x and y four each
    ASSERT_GT(y_label, 0.0f);
    std::sort(digits.begin(), digits.end());
    const float x_box_end = digits[3] - 4.0f + 40.0f + 6.5f;
    EXPECT_GE(y_label + 1.5f, x_box_end);
}

TEST_F(PanelWindow, AnInstrumentDroppedOffTheScreenGoesOnlyWhenReleased)
{
    empty_panel();
    place(5, 1, 200, 200);
    frame();
    post_move(200, 200);
    PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONDOWN, 0, 0);
    frame();
    EXPECT_EQ(set.ins_sel, 5);
    post_move(200, 0);
    frame();
    frame();
    EXPECT_EQ(pln[0].ins_type[5], 1);  // still held
    EXPECT_FLOAT_EQ(pln[0].ins_y[5], 0.0f);
    PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONUP, 0, 0);
    frame();
    frame();
    EXPECT_EQ(pln[0].ins_type[5], INS_EMPTY);

    // Moved within the screen it stays where it was let go.
    place(6, 1, 300, 300);
    drag(300, 300, 400, 250);
    frame();
    EXPECT_EQ(pln[0].ins_type[6], 1);
    EXPECT_NEAR(pln[0].ins_x[6], 400, 1);
    EXPECT_NEAR(pln[0].ins_y[6], 250, 1);
}

TEST_F(PanelWindow, ClickingSelectsTheNearestInstrumentAndThePaletteFollows)
{
    empty_panel();
    const int button = code_in("cockpit:buttons:");
    ASSERT_GE(button, 0);
    place(10, 1, 100, 100);
    place(20, button, 900, 100);
    place(30, INS_CODES + 5, 600, 100);  // no instrument: never picked
    click(600, 110);
    EXPECT_EQ(set.ins_sel, 20);
    EXPECT_EQ(ins_type_glo, button);
    EXPECT_EQ(std::string(ins_wrk_path), root() + "buttons:");
    EXPECT_EQ(ins_code_of_path(g_path[ins_list_loc]), button);
    EXPECT_EQ(pln[0].ins_type[30], INS_CODES + 5);
}

TEST_F(PanelWindow, ANewInstrumentTakesTheLowestEmptySlotOrTheSelectedOne)
{
    empty_panel();
    const float ix = set.interface_x, iy = set.interface_y;
    place(0, 1, 500, 300);
    highlight(1);
    click(ix - 279, iy - 41);
    EXPECT_EQ(set.ins_sel, 1);
    EXPECT_EQ(pln[0].ins_type[1], 1);
    frame();

    // A full panel: the selected slot takes the new instrument.
    for (int k = 0; k < 200; ++k) place(k, 1, 100 + k, 300);
    set.ins_sel = 7;
    highlight(2);
    click(ix - 279, iy - 41);
    EXPECT_EQ(pln[0].ins_type[7], 2);
    EXPECT_EQ(pln[0].ins_type[6], 1);
    EXPECT_EQ(pln[0].ins_type[8], 1);
}

TEST_F(PanelWindow, ThePaletteNamesPicturesFromTheCatalogueInAnyCase)
{
    open(401);
    const std::string bitmaps = installed("Resources/bitmaps/");
    const struct {
        std::string path;
        int code;
    } cases[] = {
        {bitmaps + "cockpit:buttons:but_land_light.bmp", 1},
        {bitmaps + "COCKPIT:Buttons:BUT_LAND_LIGHT.png", 1},  // the case of a folder never matters
        {bitmaps + "cockpit:buttons:", 0},                      // a folder
        {bitmaps + "cockpit:buttons:not_an_instrument.bmp", 0},
        {bitmaps + "cockpit:buttons:but", 0},                   // a name without an extension
        {installed("Aircraft/but_land_light.bmp"), 0},         // outside the pictures
    };
    for (const auto &c : cases) EXPECT_EQ(ins_code_of_path(c.path.c_str()), c.code) << c.path;
}

TEST_F(PanelWindow, ThePaletteBrowsesFoldersWithinTheInstrumentFolder)
{
    empty_panel();
    EXPECT_EQ(std::string(ins_wrk_path), root());
    ins_folder_up();  // at the top: nothing
    EXPECT_EQ(std::string(ins_wrk_path), root());

    // Picking a folder in the list enters it, with the program's separator.
    int buttons = -1;
    for (int i = 0; i < OPENSAVE_MAX_ITEMS && g_path[i][0]; ++i)
        if (g_file_type[i] == 1 && root() + "buttons:" == g_path[i]) buttons = i;
    ASSERT_GE(buttons, 0);
    ins_list_loc = buttons;
    frame();
    EXPECT_EQ(ins_type_glo, 0);  // a folder highlighted shows instrument 0
    click(set.interface_x - 148 + 40, set.interface_y - 65 + 5);
    EXPECT_EQ(std::string(ins_wrk_path), root() + "buttons:");
    frame();
    ins_folder_up();
    EXPECT_EQ(std::string(ins_wrk_path), root());

    // A picture that is not in the catalogue shows instrument 0.
    std::ofstream(disk("Resources/bitmaps/cockpit/buttons/zz_foreign.bmp")) << "BM";
    C_to_C((root() + "buttons:").c_str(), ins_wrk_path);
    frame();
    int foreign = -1;
    for (int i = 0; i < OPENSAVE_MAX_ITEMS && g_path[i][0]; ++i)
        if (std::strcmp(g_file[i], "zz_foreign") == 0) foreign = i;
    ASSERT_GE(foreign, 0);  // listed without its extension
    ins_list_loc = foreign;
    frame();
    EXPECT_EQ(ins_type_glo, 0);
    EXPECT_TRUE(alerts.empty());
}

TEST_F(PanelWindow, ThePanelTakenOverFromAFileThatCannotBeReadChangesNothing)
{
    open(401);
    fs::create_directories(disk("Aircraft/Broken"));
    std::ofstream(disk("Aircraft/Broken/broken.acf")) << "not an aircraft";
    pln_struct &a = pln[0];
    int types[200];
    std::memcpy(types, a.ins_type, sizeof types);
    const int hud = a.HUD_type;
    with_chooser(pick_in(installed("Aircraft/Broken/")), [] { EXPECT_EQ(panel_take_over(), 0); });
    EXPECT_EQ(std::memcmp(types, a.ins_type, sizeof types), 0);
    EXPECT_EQ(a.HUD_type, hud);
    ASSERT_EQ(alerts.size(), 1u);
}

TEST_F(PanelWindow, ALayoutSavedAndTakenOverComesBackSlotForSlot)
{
    open(401);
    pln_struct &a = pln[0];
    // The default layout, two instruments moved, one added from the palette.
    click(set.interface_x - 110, set.interface_y + 56);
    int used = 0;
    for (int k = 0; k < 200; ++k) used += a.ins_type[k] != INS_EMPTY;
    ASSERT_GT(used, 2);
    int moved[2] = {-1, -1};
    for (int k = 0, m = 0; k < 200 && m < 2; ++k)
        if (a.ins_type[k] != INS_EMPTY) moved[m++] = k;
    a.ins_x[moved[0]] += 10;
    a.ins_y[moved[1]] -= 20;
    highlight(1);
    click(set.interface_x - 279, set.interface_y - 41);
    frame();
    const auto layout = std::make_unique<pln_struct>(a);
    C_to_C("Layout.acf", a.name);
    fs::create_directories(disk("Aircraft/Layout"));
    C_to_C(installed("Aircraft/Layout/Layout.acf").c_str(), a.path);
    ASSERT_EQ(IO_acf(1, 0, 0), 1);

    // Another panel, then the saved one taken over.
    for (int k = 0; k < 200; ++k) a.ins_type[k] = INS_EMPTY;
    with_chooser(pick_in(installed("Aircraft/Layout/")), [] { EXPECT_EQ(panel_take_over(), 1); });
    for (int k = 0; k < 200; ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(a.ins_type[k], layout->ins_type[k]);
        if (a.ins_type[k] == INS_EMPTY) continue;
        EXPECT_EQ(a.ins_x[k], layout->ins_x[k]);
        EXPECT_EQ(a.ins_y[k], layout->ins_y[k]);
        EXPECT_EQ(a.ins_size[k], layout->ins_size[k]);
    }
    EXPECT_EQ(wnd.top_win, PLN_WIN_PANEL);
}

TEST_F(PanelWindow, CustomItemsHaveTheirOwnDecimals)
{
    const struct {
        int item, decimals;
    } cases[] = {{0, 0}, {1, 2}, {5, 0}, {7, 1}, {8, 2}, {10, 0}, {11, 2}, {22, 2}, {23, 0}, {24, 2}, {25, 2}};
    for (const auto &c : cases) EXPECT_EQ(custom_item_decimals(c.item), c.decimals) << c.item;

    // The halving speed only with its box set: its digits are the last the first row draws.
    set.limsW_tab = 0;
    open(402);
    pln_struct &a = pln[0];
    a.cus_rnd_use[0] = 1;
    a.cus_non_lin[0] = 1;
    a.cus_doub_val[0] = 100.0f;
    const auto g = kvtest::glyphs_of_frame([] { frame(); });
    float digits_x = -1.0f;
    for (const kvtest::drawn_glyph &e : g)
        if (std::fabs(e.y1 - 660.0f - wnd.win_y) < 5.0f && e.x1 < wnd.win_x + wnd.win_dx / 2 && e.c >= '0' && e.c <= '9')
            digits_x = std::fmax(digits_x, e.x1);
    ASSERT_GT(digits_x, 0.0f);
    const float field_x = digits_x - wnd.win_x - 30.0f - 4.0f;  // the fourth digit, drawn 4 in
    a.cus_non_lin[0] = 0;
    frame();
    step(field_x, 660, 3);
    EXPECT_EQ(a.cus_doub_val[0], 100.0f);
    a.cus_non_lin[0] = 1;
    frame();
    step(field_x, 660, 3);
    EXPECT_EQ(a.cus_doub_val[0], 101.0f);
}

}  // namespace hullwright_panel_window_test
