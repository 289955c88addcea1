// The widget set driven through the frame loop with a scripted mouse: values, return codes,
// hit boxes, labels and the fatal checks of the callers' arguments.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "HL_GRAPH.H"
#include "stub_program.H"
#include "widget_harness.H"
#include "HL_MENUS.H"
#include "HL_BTN.H"
#include "HL_WINDOWS.H"
#include "HL_TYPES.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rurirez_btn_widgets_test {

using widget_test::alert_line;
using widget_test::frame_body;
using widget_test::WidgetFrame;

namespace {

struct glyph {
    float x, y;
    char c;
};

// Records every glyph drawn while it lives.
class glyph_recorder {
public:
    glyph_recorder()
    {
        char_test_hook = [this](float x, float y, int c, int) { glyphs.push_back({x, y, (char)c}); };
    }
    ~glyph_recorder() { char_test_hook = nullptr; }
    std::string text() const
    {
        std::string s;
        for (const glyph &g : glyphs) s += g.c;
        return s;
    }
    std::vector<glyph> glyphs;
};

struct label_case {
    const char *label, *left, *right, *help;
};

TEST(WidgetLabels, SplitIntoLeftRightAndHelp)
{
    const label_case cases[] = {
        {"Flaps|deg{ Sets the flap angle", "Flaps", "deg", "Sets the flap angle"},
        {"Flaps|deg{Sets the flap angle", "Flaps", "deg", "ets the flap angle"},  // one character after '{' is dropped
        {"Speed |kts { Air speed", "Speed", "kts", "Air speed"},                 // one trailing blank of each side goes
        {"Two  |blanks  ", "Two ", "blanks ", ""},                                // only one
        {"Only a left label", "Only a left label", "", ""},
        {"|Right only", "", "Right only", ""},
        {"Left{ help with | inside", "Left", "", "help with | inside"},
        {"", "", "", ""},
    };
    for (const label_case &c : cases) {
        char left[500], right[500], help[500];
        label0to12h(c.label, left, right, help);
        EXPECT_STREQ(left, c.left) << c.label;
        EXPECT_STREQ(right, c.right) << c.label;
        EXPECT_STREQ(help, c.help) << c.label;
    }
}

struct split_case {
    const char *text;
    int align, lines;
    const char *first, *second;
};

TEST(WidgetLabels, LongLabelsBreakNearTheirMiddle)
{
    const split_case cases[] = {
        {"Landing light switch", 0, 2, "Landing", "light switch"},  // blanks at 7 and 13 equally near 10: the first
        {"Landing light switch", 2, 2, "Landing", "light switch"},
        {"Landing light switch", 1, 1, "Landing light switch", ""},  // align 1 never splits
        {"Twelve chars", 0, 1, "Twelve chars", ""},                  // 12 characters stay on one line
        {"abcdefg-hijklmn", 0, 2, "abcdefg-", "hijklmn"},            // '-' and '/' stay on the first line
        {"Altitude/height", 2, 2, "Altitude/", "height"},
        {"-Landing light switch", 0, 1, "Landing light switch", ""},  // a leading '-' keeps it whole
        {"Unbreakablelabeltext", 0, 1, "Unbreakablelabeltext", ""},
        {" abcdefghijklmno", 0, 1, " abcdefghijklmno", ""},  // the first position is no split point
    };
    for (const split_case &c : cases) {
        char a[500], b[500];
        EXPECT_EQ(BTN_util_split_label(c.text, c.align, a, b), c.lines) << c.text;
        EXPECT_STREQ(a, c.first) << c.text;
        EXPECT_STREQ(b, c.second) << c.text;
    }
}

TEST_F(WidgetFrame, TwoLineLabelIsDrawnAroundItsHeightAndEndsAtX)
{
    glyph_recorder rec;
    BTN_util_draw_label(300, 200, 0, "Landing light switch");
    ASSERT_EQ(rec.text(), "Landinglight switch");
    // First line 5 units up, second 5 down (glyphs sit 2 units below the given height).
    EXPECT_FLOAT_EQ(rec.glyphs.front().y, 203.0f);
    EXPECT_FLOAT_EQ(rec.glyphs.back().y, 193.0f);
    EXPECT_FLOAT_EQ(rec.glyphs[0].x, std::round(300 - str_dx("Landing")));
    EXPECT_FLOAT_EQ(rec.glyphs[7].x, std::round(300 - str_dx("light switch")));
}

TEST_F(WidgetFrame, ABraceClosingTheHelpIsFatal)
{
    char l[500], r[500], h[500];
    EXPECT_THROW(label0to12h("Flaps{ help}", l, r, h), fatal_alert);
    EXPECT_EQ(alert_line(0), "Using } in text file!");
    EXPECT_EQ(alert_line(1), "Must use { only!");
}

TEST_F(WidgetFrame, BadFrameCallsAreFatal)
{
    struct {
        std::function<void()> call;
        const char *message;
    } cases[] = {
        {[] { BTN_frame1(6, 10, 10, 50, 0); }, "Bad BTN_frame1 call!"},
        {[] { BTN_frame1(11, 10, 10, 50, 0); }, "Bad BTN_frame1 call!"},
        {[] { BTN_frame0(7, 10, 10, 50); }, "Bad BTN_frame0 call!"},
        {[] { BTN_frame2(10, 10, 10, 50, 50, ""); }, "Bad BTN_frame2 call!"},
        {[] { BTN_frame2(18, 10, 10, 50, 50, ""); }, "Bad BTN_frame2 call!"},
        {[] { BTN_frame2(13, 10, 10, 50, 51, ""); }, "Odd-height window element!"},
        {[] { BTN_util_draw_boxed_button(10, 10, 50, 0, 0); }, "BTN_util_draw_boxed_button called with no boxes!"},
    };
    for (auto &c : cases) {
        alert_line(0).clear();
        EXPECT_THROW(c.call(), fatal_alert) << c.message;
        EXPECT_EQ(alert_line(0), c.message);
    }
    // Every frame type of the tables is taken without a word, and an even height rounded
    // from a float passes.
    alert_line(0).clear();
    for (int type : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10}) {
        BTN_frame1(type, 100, 100, 73.4f, 0);
        EXPECT_EQ(alert_line(0), "") << "BTN_frame1 " << type;
    }
    for (int type = 11; type <= 17; ++type) {
        BTN_frame2(type, 0, 0, 7, 5.9f, "t");
        EXPECT_EQ(alert_line(0), "") << "BTN_frame2 " << type;
    }
    BTN_frame0(6, 100, 100, 3);
    EXPECT_EQ(alert_line(0), "");
}

// ---- Numeric fields --------------------------------------------------------------------

TEST(WidgetNumbers, FltAllowsAllNinesOfItsDigits)
{
    struct {
        int digits, decimals;
        float max;
    } cases[] = {
        {1, 0, 9.0f}, {3, 1, 99.9f}, {3, 0, 999.0f}, {4, 2, 99.99f}, {6, 0, 999999.0f},
        {5, 5, 0.99999f}, {7, 0, 10000000.0f}, {8, 0, 100000000.0f}, {10, 2, 100000000.0f},
    };
    for (auto c : cases) EXPECT_FLOAT_EQ(BTN_flt_max(c.digits, c.decimals), c.max) << c.digits << " " << c.decimals;
}

TEST_F(WidgetFrame, FltDigitsStepByTheirPlaceAndTheValueStaysInRange)
{
    float v = 0.0f;
    int result = 0;
    frame_body() = [&] { result = BTN_flt(100, 200, &v, 3, 1, 0, "Flaps|deg{ Sets the flap angle"); };
    struct {
        float mx, my, expect;
    } clicks[] = {
        {105, 210, 10.0f},   // digit 0 up: tens
        {115, 210, 11.0f},   // digit 1 up: units
        {125, 210, 11.1f},   // digit 2 up: tenths
        {125, 203, 11.2f},   // exactly 3 above the field's line still counts as up
        {125, 202, 11.1f},   // below it steps down
        {105, 190, 1.1f},    // tens down
        {105, 190, 0.0f},    // and once more: clamped at 0
        {130, 210, 0.1f},    // the right edge belongs to the last digit
        {110, 210, 1.1f},    // a border steps the digit on its right only, not both
        {100, 224, 11.1f},   // the top corner of the hit box
        {100, 182, 1.1f},    // its bottom corner
    };
    for (auto c : clicks) {
        click(c.mx, c.my);
        EXPECT_NEAR(v, c.expect, 1e-4) << c.mx << "," << c.my;
    }
    for (auto miss : {std::pair<float, float>{131, 210}, {99, 210}, {105, 225}, {105, 181}}) {
        click(miss.first, miss.second);
        EXPECT_NEAR(v, 1.1f, 1e-4) << miss.first << "," << miss.second;
    }
    for (int k = 0; k < 10; ++k) click(105, 210);
    EXPECT_NEAR(v, 99.9f, 1e-4);  // all nines at most

    // 1 only in the frame of the click.
    post_move(115, 190);
    post_down();
    frame();
    EXPECT_EQ(result, 1);
    post_up();
    frame();
    EXPECT_EQ(result, 0);

    // The help text follows the mouse over the field's line.
    hover(115, 205);
    EXPECT_STREQ(mnu.help_message, "Sets the flap angle");
    hover(115, 215);
    EXPECT_STREQ(mnu.help_message, "");
}

// A click on the up arrow over a digit as it is drawn steps that digit's place, for fields with
// and without decimals.
TEST_F(WidgetFrame, TheArrowOverEachDrawnDigitStepsItsPlace)
{
    const struct {
        int digits, decimals;
        float value;
    } fields[] = {{5, 1, 179.7f}, {4, 0, 1234.0f}, {3, 2, 1.25f}, {6, 1, 12345.6f}};
    for (const auto &f : fields) {
        SCOPED_TRACE(std::to_string(f.digits) + " digits, " + std::to_string(f.decimals) + " decimals");
        float v = f.value;
        frame_body() = [&] { BTN_flt_range(100, 200, &v, f.digits, f.decimals, 0.0f, 99999.0f, ""); };
        struct digit {
            float middle;
        };
        std::vector<digit> drawn;
        char_test_hook = [&](float x, float, int c, int font) {
            float s0, t0, w, h;
            if (c >= '0' && c <= '9' && font_glyph(font, c, &s0, &t0, &w, &h)) drawn.push_back({x + 0.5f * w});
        };
        frame();
        char_test_hook = nullptr;
        ASSERT_EQ(drawn.size(), static_cast<std::size_t>(f.digits));
        for (int k = 0; k < f.digits; ++k) {
            const float before = v, place = std::pow(10.0f, static_cast<float>(f.digits - 1 - k - f.decimals));
            click(drawn[k].middle - wnd.win_x, 200.0f + 18.0f);
            EXPECT_NEAR(v - before, place, place * 0.01f) << "digit " << k << " drawn at " << drawn[k].middle;
        }
    }
    frame_body() = nullptr;
}

TEST_F(WidgetFrame, SignedFieldsReachBelowZeroAndRangesClampEveryFrame)
{
    float v = 5.0f, w = 500.0f, n = NAN;
    frame_body() = [&] {
        BTN_flt(100, 200, &v, 2, 0, 1, "");
        BTN_flt_range(100, 400, &w, 3, 0, -20.0f, 250.0f, "");
        BTN_flt_range(300, 400, &n, 3, 0, 10.0f, 250.0f, "");
    };
    frame();
    EXPECT_FLOAT_EQ(w, 250.0f);  // clamped without a click
    EXPECT_FLOAT_EQ(n, 10.0f);   // a value that is no number goes to the low end
    click(105, 190);
    EXPECT_FLOAT_EQ(v, -5.0f);
    for (int k = 0; k < 12; ++k) click(105, 190);
    EXPECT_FLOAT_EQ(v, -99.0f);
    for (int k = 0; k < 3; ++k) click(105, 390);
    EXPECT_FLOAT_EQ(w, -20.0f);
}

TEST_F(WidgetFrame, GridPlacedFieldsSitAtTheirCell)
{
    float a = 0.0f, b = 1.0f;
    frame_body() = [&] {
        BTN_fltij(1, 2, &a, 3, 0, 0, "");             // x = 150 - 30, y = 125
        BTN_flt_rangeij(0, 0, &b, 2, 1, 0.5f, 2.0f, "");  // x = 75 - 20, y = 25
    };
    click(125, 135);
    EXPECT_FLOAT_EQ(a, 100.0f);
    click(65, 15);
    EXPECT_FLOAT_EQ(b, 0.9f);
}

TEST_F(WidgetFrame, IntRangeMovesInWholeUnitsAndNeverRoundsUp)
{
    int v = 3, r = 0;
    frame_body() = [&] { r = BTN_int_range(100, 200, &v, 2, 0.0f, 4.9f, ""); };
    click(115, 210);
    EXPECT_EQ(v, 4);
    click(115, 210);  // 5 is clamped to 4.9, which stores 4
    EXPECT_EQ(v, 4);
    post_move(105, 210);
    post_down();
    frame();
    EXPECT_EQ(r, 1);
    post_up();
    frame();
    EXPECT_EQ(v, 4);

    // Ten digits reach past what an int holds: the value stops at its largest and smallest.
    v = 0;
    frame_body() = [&] { r = BTN_int_range(100, 200, &v, 10, -9e9f, 9e9f, ""); };
    for (int k = 0; k < 3; ++k) click(105, 210);
    EXPECT_EQ(v, INT_MAX);
    for (int k = 0; k < 6; ++k) click(105, 190);
    EXPECT_EQ(v, INT_MIN);
}

TEST_F(WidgetFrame, CharacterWheelsStepThroughTheirCodes)
{
    char id[5] = "AB1";
    int result = 0;
    frame_body() = [&] { result = BTN_chars(100, 200, id, 4, "Id"); };
    click(105, 210);  // up steps backwards: A -> 9
    EXPECT_STREQ(id, "9B1");
    click(105, 190);
    EXPECT_STREQ(id, "AB1");
    click(125, 190);  // 1 -> 2
    EXPECT_STREQ(id, "AB2");
    click(135, 210);  // past the text: blank, then back from blank to '-'
    EXPECT_STREQ(id, "AB2-");
    click(135, 190);
    EXPECT_STREQ(id, "AB2 ");
    std::strcpy(id, "ab");
    click(105, 190);  // lower case is taken as upper case
    EXPECT_STREQ(id, "Bb");
    post_move(115, 190);
    post_down();
    frame();
    EXPECT_EQ(result, 1);
    EXPECT_STREQ(id, "BC");
    post_up();
    frame();
    EXPECT_EQ(result, 0);
}

// ---- Buttons, flags and tabs -----------------------------------------------------------

TEST_F(WidgetFrame, CheckBoxesToggleInsideTheirHitBox)
{
    int flag = 0, result = 0;
    char byte = 0;
    frame_body() = [&] {
        result = BTN_bool(200, 300, &flag, "Left|right{ A flag", 0);
        BTN_xchr(400, 300, &byte, "Byte");
    };
    for (auto p : {std::pair<float, float>{192, 296}, {208, 312}, {200, 304}}) {
        const int before = flag;
        click(p.first, p.second);
        EXPECT_EQ(flag, 1 - before) << p.first << "," << p.second;
    }
    for (auto p : {std::pair<float, float>{191, 300}, {209, 300}, {200, 295}, {200, 313}}) {
        const int before = flag;
        click(p.first, p.second);
        EXPECT_EQ(flag, before) << p.first << "," << p.second;
    }
    post_move(200, 300);
    post_down();
    frame();
    EXPECT_EQ(result, 1);
    post_up();
    frame();
    EXPECT_EQ(result, 0);
    hover(200, 300);
    EXPECT_STREQ(mnu.help_message, "A flag");
    click(400, 300);
    EXPECT_EQ(byte, 1);
    click(400, 300);
    EXPECT_EQ(byte, 0);
}

TEST_F(WidgetFrame, RadioButtonsSetTheirValueAndStayOn)
{
    int mode = 2, r1 = 0, r2 = 0;
    frame_body() = [&] {
        r1 = BTN_is_int(100, 100, &mode, 1, "|one");
        r2 = BTN_is_int(100, 80, &mode, 2, "|two");
    };
    post_move(100, 100);
    post_down();
    frame();
    EXPECT_EQ(r1, 1);
    EXPECT_EQ(mode, 1);
    post_up();
    frame();
    // A click on the button that is already on returns 1 and keeps it on.
    post_move(100, 100);
    post_down();
    frame();
    EXPECT_EQ(r1, 1);
    EXPECT_EQ(r2, 0);
    EXPECT_EQ(mode, 1);
    post_up();
    frame();
}

TEST_F(WidgetFrame, TabsAnswerWhileAMenuIsOpenButCheckBoxesAndButtonsDoNot)
{
    int tab = 0, flag = 0, pressed = 0;
    float v = 0.0f;
    char id[4] = "AAA";
    bool popup_open = true;
    frame_body() = [&] {
        // A pop-up drawn earlier in the same frame has the menu up.
        prg.menu_up = popup_open ? 1019 : -1;
        BTN_tab(0, 0, &tab, "First");
        BTN_tab(2, 1, &tab, "Third");  // x 238, y 768 - 68
        BTN_bool(500, 300, &flag, "", 0);
        pressed += BTN_action(500, 200, 0, 0, "Go");
        BTN_flt(500, 100, &v, 2, 0, 0, "");
        BTN_chars(700, 100, id, 3, "");
    };
    click(238, 700);
    EXPECT_EQ(tab, 2);
    click(500, 300);
    click(500, 200);
    click(505, 110);
    click(705, 110);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(pressed, 0);
    EXPECT_FLOAT_EQ(v, 0.0f);
    EXPECT_STREQ(id, "AAA");

    popup_open = false;
    click(500, 300);
    click(500, 200);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(pressed, 1);
    // The tab's hit box runs from 50 left to 40 right of its centre, 13 up and down.
    click(62 - 50, 730 - 13);
    EXPECT_EQ(tab, 0);
    click(238 + 41, 700);
    EXPECT_EQ(tab, 0);
    click(238 + 40, 700 + 13);
    EXPECT_EQ(tab, 2);
}

TEST_F(WidgetFrame, PushButtonFlashesBeforeItsActionRuns)
{
    int pressed = 0;
    long swaps_at_press = -1;
    frame_body() = [&] {
        if (BTN_action(300, 300, 0, 1, "Press me{ Does it")) {
            ++pressed;
            swaps_at_press = PLAT_swap_count();
        }
    };
    const long before = PLAT_swap_count();
    post_move(300, 300);
    post_down();
    frame();
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(swaps_at_press, before + 1);  // presented once already, before the frame's own swap
    EXPECT_EQ(PLAT_swap_count(), before + 2);
    post_up();
    frame();
    EXPECT_EQ(pressed, 1);
    // The width follows the label: 21 units more than its text.
    const float half = (str_dx("Press me") + 21.0f) / 2.0f;
    click(300 + half + 1, 300);
    EXPECT_EQ(pressed, 1);
    click(300 + half - 1, 309);
    EXPECT_EQ(pressed, 2);
    hover(300, 300);
    EXPECT_STREQ(mnu.help_message, "Does it");
}

// ---- Text entry ------------------------------------------------------------------------

TEST_F(WidgetFrame, TextFieldBecomesActiveAndTakesTheTypedTextLive)
{
    char name[8] = "Cessna";
    char other[8] = "Other";
    int became = 0;
    frame_body() = [&] {
        became = BTN_enterstring(100, 200, name, 8, 3, "|Name");
        BTN_enterstring(100, 100, other, 8, 4, "|Other");
    };
    post_move(110, 204);
    post_down();
    frame();
    EXPECT_EQ(became, 1);
    EXPECT_EQ(mnu.entry_field, 3);
    EXPECT_STREQ(g_cs_input, "Cessna");
    post_up();
    frame();
    EXPECT_EQ(became, 0);
    // What is typed reaches the text in the same frame, cut to the field.
    const int program_keys = stub_key_calls;
    type(" 1");
    EXPECT_STREQ(name, "Cessna ");
    type("72 Skyhawk");
    EXPECT_STREQ(name, "Cessna ");
    EXPECT_STREQ(g_cs_input, "Cessna ");
    type("\b\bA");
    EXPECT_STREQ(name, "CessnA");
    // A click on the active field does not start it again; a click on another moves the entry.
    click(110, 204);
    EXPECT_EQ(became, 0);
    click(110, 104);
    EXPECT_EQ(mnu.entry_field, 4);
    type("\b\b\b\b\bPiper");
    EXPECT_STREQ(other, "Piper");
    type("\b\b\b\b\b\b");  // more Backspaces than characters leave it empty
    EXPECT_STREQ(other, "");
    EXPECT_STREQ(name, "CessnA");
    EXPECT_EQ(stub_key_calls, program_keys);  // the letters went to the fields only
}

TEST_F(WidgetFrame, ReturnInATextFieldOfAProgramWindowKeepsTheWindow)
{
    char name[20] = "";
    VEZEZU_window_open(5, 600.0f, 400.0f, "");
    frame_body() = [&] {
        if (wnd.top_win == 5) BTN_enterstring(100, 200, name, 20, 2, "");
    };
    click(110, 204);
    type("N172SP\r");
    EXPECT_STREQ(name, "N172SP");
    EXPECT_EQ(wnd.top_win, 5);     // the Return that ends the typing is the field's
    EXPECT_EQ(mnu.entry_field, -1);
    // With no field being edited, Return goes to the program and closes its window.
    type("\r");
    EXPECT_EQ(wnd.top_win, WIN_MAIN);
    EXPECT_EQ(stub_last_key, '\r');
}

// A number field has no typed entry: its digits step by clicks. Digits, sign, point and
// Return typed beside it go to the active text field (the sign key ends the entry) or to the program.
TEST_F(WidgetFrame, KeysNeverChangeANumberFieldButTypeANumberIntoAText)
{
    float v = 12.5f;
    char text[10] = "";
    frame_body() = [&] {
        BTN_flt(100, 200, &v, 3, 1, 1, "");
        BTN_enterstring(300, 200, text, 10, 0, "");
    };
    type("7\r");
    EXPECT_FLOAT_EQ(v, 12.5f);
    EXPECT_EQ(stub_last_key, '\r');
    click(310, 204);
    type("12.5");
    EXPECT_STREQ(text, "12.5");
    EXPECT_EQ(mnu.entry_field, 0);
    type("-");  // the sign key ends the entry and types nothing
    EXPECT_EQ(mnu.entry_field, -1);
    EXPECT_STREQ(text, "12.5");
    type("3.\r");
    EXPECT_STREQ(text, "12.5");
    EXPECT_EQ(stub_last_key, '\r');
    EXPECT_FLOAT_EQ(v, 12.5f);
    // The keys left nothing behind that blocks a click on its digits.
    click(105, 190);
    EXPECT_FLOAT_EQ(v, 2.5f);
}

// ---- Sliders and dials -----------------------------------------------------------------

TEST_F(WidgetFrame, VerticalSliderArrowsAndDrag)
{
    int v = 0, dragged = 0;
    frame_body() = [&] { dragged = BTN_vert_slider(500, 100, 300, 0, 10, &v); };
    click(500, 310);  // up arrow at the low end stays there
    EXPECT_EQ(v, 0);
    click(505, 90);  // down arrow
    EXPECT_EQ(v, 1);
    click(488, 90);  // more than 11 units off the axis is outside
    EXPECT_EQ(v, 1);
    for (int k = 0; k < 15; ++k) click(500, 85);
    EXPECT_EQ(v, 10);
    // Dragging: the top of the track (11 below its end) is lo, its bottom hi.
    post_move(500, 289);
    post_down();
    frame();
    EXPECT_EQ(v, 0);
    EXPECT_EQ(dragged, 1);
    post_move(500, 200);
    frame();
    EXPECT_EQ(v, 5);
    post_move(500, 101);
    frame();
    EXPECT_EQ(v, 10);
    post_up();
    frame();
    EXPECT_EQ(dragged, 0);
}

TEST_F(WidgetFrame, MapDialSetsHeadingAndZooms)
{
    float heading = 0.0f, zoom = 1.0f;
    frame_body() = [&] { BTN_translate(500, 400, &heading, &zoom); };
    struct {
        float mx, my, heading;
    } points[] = {{520, 400, 90}, {500, 380, 180}, {480, 400, 270}, {500, 425, 0}, {510, 410, 45}};
    for (auto p : points) {
        click(p.mx, p.my);
        EXPECT_NEAR(heading, p.heading, 1e-3) << p.mx << "," << p.my;
    }
    click(560, 400);  // beyond 30 units: nothing
    EXPECT_NEAR(heading, 45, 1e-3);
    click(485, 355);
    EXPECT_FLOAT_EQ(zoom, 1.0f / 1.5f);
    click(515, 350);
    click(515, 350);
    EXPECT_NEAR(zoom, 1.5f, 1e-5);
}

TEST_F(WidgetFrame, HorizontalSliderFollowsTheDragAcrossItsWidth)
{
    float a = 0.0f, fixed = 3.0f, narrow = 0.0f;
    int dragging = 0;
    frame_body() = [&] {
        dragging = BTN_hor_slider(100, 300, 0, 0.0f, 10.0f, &a, 1, "Gain|x{ How much", "5");
        BTN_hor_slider(100, 200, 2, 0.0f, 10.0f, &fixed, 0, "", "3.0");
        BTN_hor_slider(100, 100, 5, 5.0f, 5.0f, &narrow, 1, "", "");
    };
    EXPECT_FLOAT_EQ(BTN_hor_slider_width(0), 156.0f);
    EXPECT_FLOAT_EQ(BTN_hor_slider_width(3), 312.0f);
    EXPECT_FLOAT_EQ(BTN_hor_slider_width(9), 500.0f);
    post_move(178, 300);
    post_down();
    frame();
    EXPECT_NEAR(a, 5.0f, 1e-4);
    EXPECT_EQ(dragging, 1);
    // Once dragging, the bar keeps the mouse 20 units off its line; past its ends it clamps.
    post_move(262, 318);
    frame();
    EXPECT_FLOAT_EQ(a, 10.0f);
    post_move(50, 300);
    frame();
    EXPECT_FLOAT_EQ(a, 10.0f);  // 50 lies beyond the 10-unit margin
    post_move(95, 300);
    frame();
    EXPECT_FLOAT_EQ(a, 0.0f);
    post_up();
    frame();
    EXPECT_EQ(dragging, 0);
    // A new press 15 units off the line does not start a drag.
    post_move(178, 315);
    post_down();
    frame();
    EXPECT_FLOAT_EQ(a, 0.0f);
    post_up();
    frame();
    // A bar that is not editable does not move.
    click(200, 200);
    EXPECT_FLOAT_EQ(fixed, 3.0f);
    // A span under 0.01 is widened: the drag still gives values inside it.
    drag(256, 100, {{178, 100}});
    EXPECT_NEAR(narrow, 5.005f, 1e-4);
    hover(150, 305);
    EXPECT_STREQ(mnu.help_message, "How much");
}

// ---- Shared widgets --------------------------------------------------------------------

TEST_F(WidgetFrame, SubWindowFillsTheWindowInsideItsMargins)
{
    wnd.win_dx = 600;
    wnd.win_dy = 400;
    float nx = 0, ny = 0;
    glyph_recorder rec;
    BTN_subwin(0, 13, -1, -1, -1, -1, "T", &nx, &ny);
    EXPECT_FLOAT_EQ(nx, 600.0f);
    EXPECT_FLOAT_EQ(ny, 382.0f);
    // The title is centred over the frame at (10, 10) of 580 x 362.
    ASSERT_EQ(rec.glyphs.size(), 1u);
    EXPECT_FLOAT_EQ(rec.glyphs[0].x, std::round(10 + 290 - str_dx("T") / 2));
    EXPECT_FLOAT_EQ(rec.glyphs[0].y, 10 + 362 - 16 - 2);

    BTN_subwin(30, 14, 20, 40, 100, -1, "", &nx, &ny);  // reserve 30 under the title bar
    EXPECT_FLOAT_EQ(nx, 130.0f);
    EXPECT_FLOAT_EQ(ny, 40 + (400 - 28 - 40 - 30) + 10.0f);
}

TEST_F(WidgetFrame, FileFieldTextsAreCutBeforeTheyAreDrawn)
{
    char name[500], path[500];
    std::memset(name, 'n', sizeof name);  // no terminator at all
    std::memset(path, 'p', sizeof path);
    frame_body() = [&] { BTN_select_file(100, 300, name, path, 4, WIN_FILE_OPEN, "|Aircraft{ Pick one"); };
    frame();
    EXPECT_EQ(std::strlen(name), 499u);
    EXPECT_EQ(std::strlen(path), 499u);
    hover(72, 300);  // x - 28
    EXPECT_STREQ(mnu.help_message, "Pick one");
    hover(71, 300);
    EXPECT_STREQ(mnu.help_message, "");
}

}  // namespace

}  // namespace rurirez_btn_widgets_test
