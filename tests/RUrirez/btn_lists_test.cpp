// The text list with its pop-up and the long name lists with their search fields.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "stub_program.H"
#include "widget_harness.H"
#include "HL_MENUS.H"
#include "HL_BTN.H"
#include "HL_WINDOWS.H"
#include "HL_TYPES.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rurirez_btn_lists_test {

using widget_test::alert_line;
using widget_test::frame_body;
using widget_test::WidgetFrame;

namespace {

std::string drawn_text(const std::function<void()> &draw)
{
    std::string s;
    char_test_hook = [&](float, float, int c, int) { s += (char)c; };
    draw();
    char_test_hook = nullptr;
    return s;
}

TEST_F(WidgetFrame, TextListClampsItsValueAndShowsThatItem)
{
    int v = 5;
    const std::string shown = drawn_text([&] { BTN_textlist(300, 300, &v, "Off-Low-High", ""); });
    EXPECT_EQ(v, 2);
    EXPECT_EQ(shown, "High");
    v = -3;
    EXPECT_EQ(drawn_text([&] { BTN_textlist(300, 300, &v, "Off-Low-High", "Lights|on{ Landing lights"); }),
              "LightsonOff");
    EXPECT_EQ(v, 0);
}

TEST_F(WidgetFrame, TextListPopUpOpensOverTheFieldAndReturnsTheChoice)
{
    int v = 1, chosen = 0;
    frame_body() = [&] { chosen += BTN_textlist(300, 300, &v, "Off-Low-High", "{ Landing lights"); };
    hover(300, 303);
    EXPECT_STREQ(mnu.help_message, "Landing lights");
    click(300, 303);
    const int code = BTN_textlist_code(300, 300);
    EXPECT_EQ(active_popup_code, code);
    EXPECT_EQ(prg.menu_up, 1019);
    EXPECT_EQ(mnu.menu_prnt[1019], -1);
    EXPECT_STREQ(mnu.item_name[1019][0], "Off");
    EXPECT_STREQ(mnu.item_name[1019][1], "Low");
    EXPECT_STREQ(mnu.item_name[1019][2], "High");
    EXPECT_STREQ(mnu.item_name[1019][3], "");
    // The current item lies over the field, the others above and below it.
    const float w = std::round(str_dx("High"));
    EXPECT_FLOAT_EQ(mnu.itemy1[1019][1], 300.0f);
    EXPECT_FLOAT_EQ(mnu.itemy1[1019][0], 312.0f);
    EXPECT_FLOAT_EQ(mnu.itemy1[1019][2], 288.0f);
    EXPECT_FLOAT_EQ(mnu.menux1[1019], 300 - w / 2 - 3);
    EXPECT_FLOAT_EQ(mnu.menux2[1019], 300 - w / 2 - 3 + w + 8);
    EXPECT_FLOAT_EQ(mnu.menuy1[1019], 300 - 12 - 4.0f);
    EXPECT_FLOAT_EQ(mnu.menuy2[1019], 300 - 12 - 4.0f + 3 * 12 + 2);
    // It is opened again every frame until a choice is made.
    prg.menu_up = -1;
    frame();
    EXPECT_EQ(prg.menu_up, 1019);
    EXPECT_EQ(chosen, 0);

    // A click on an item chooses it through the menu system.
    const auto high = popup_item(2);
    click(high.first, high.second);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(prg.menu_up, -1);
    EXPECT_EQ(active_popup_code, 0);
    EXPECT_EQ(select_popup_code, 0);
    frame();
    EXPECT_EQ(chosen, 1);
    // The current item lies over the field: choosing it does not open the pop-up again.
    click(300, 303);
    ASSERT_EQ(prg.menu_up, 1019);
    const auto same = popup_item(2);
    click(same.first, same.second);
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(prg.menu_up, -1);
    EXPECT_EQ(active_popup_code, 0);
    // A click beside the open pop-up closes it without a choice, and the field opens it again next frame.
    click(300, 303);
    click(600, 600);
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(prg.menu_up, 1019);
}

TEST_F(WidgetFrame, TwoTextListsKeepTheirOwnPopUps)
{
    int a = 0, b = 0;
    frame_body() = [&] {
        BTN_textlist(200, 300, &a, "Red-Green-Blue", "");
        BTN_textlist(200, 200, &b, "One-Two", "");
    };
    click(200, 303);
    const auto green = popup_item(1);
    click(green.first, green.second);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

TEST_F(WidgetFrame, TextListItemsAreChecked)
{
    int v = 0;
    EXPECT_THROW(BTN_textlist(100, 100, &v, "A|B-C", ""), fatal_alert);
    EXPECT_EQ(alert_line(0), "Found | char in text string!");
    std::string many;
    for (int i = 0; i < 51; ++i) many += (i ? "-" : "") + std::to_string(i);
    EXPECT_THROW(BTN_textlist(100, 100, &v, many.c_str(), ""), fatal_alert);
    EXPECT_EQ(alert_line(0), "BTN_text_list overflow!");
    many.resize(many.rfind('-'));  // 50 items are fine
    EXPECT_NO_THROW(BTN_textlist(100, 100, &v, many.c_str(), ""));
}

// ---- The long lists ------------------------------------------------------------------

class NameList : public WidgetFrame {
protected:
    void SetUp() override
    {
        WidgetFrame::SetUp();
        const char *words[] = {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf", "Hotel", "India", "Juliet"};
        for (int i = 0; i < 30; ++i) {
            char number[8];
            std::snprintf(number, sizeof number, " %02d", i);
            const std::string name = std::string(words[i / 3]) + number;
            // The same rows as VORs and as airports, so both lists show them.
            vec_nav_struct nav = zero_nav;
            nav.type = 3;
            std::snprintf(nav.id, sizeof nav.id, "N%02d", i);
            std::snprintf(nav.name, sizeof nav.name, "%s", name.c_str());
            vec_nav.push_back(nav);
            vec_apt_struct apt = zero_apt;
            std::snprintf(apt.id, sizeof apt.id, "N%02d", i);
            std::snprintf(apt.name, sizeof apt.name, "%s", name.c_str());
            vec_apt.push_back(apt);
        }
        text[0] = 0;
    }
    void TearDown() override
    {
        vec_nav.clear();
        vec_apt.clear();
        WidgetFrame::TearDown();
    }
    char text[500];
};

TEST_F(NameList, EmptyListDrawsOnlyItsBox)
{
    int sel = 3, r = 1;
    std::string drawn = drawn_text([&] { r = BTN_big_name_list(BIG_LIST_NAVAIDS, 20, 300, &sel, 0, -1, text); });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(drawn, "");
    EXPECT_EQ(sel, 3);
}

TEST_F(NameList, RowsAroundTheSelectionAndClicksPickThem)
{
    int sel = 12, r = 0;
    frame_body() = [&] { r = BTN_big_name_list(BIG_LIST_NAVAIDS, 20, 300, &sel, 0, 29, text); };
    // Rows 2 .. 22 are drawn, each with its id.
    std::string drawn = drawn_text([&] { BTN_big_name_list(BIG_LIST_NAVAIDS, 20, 300, &sel, 0, 29, text); });
    EXPECT_NE(drawn.find("Alpha 02N02"), std::string::npos);
    EXPECT_NE(drawn.find("Hotel 22N22"), std::string::npos);
    EXPECT_EQ(drawn.find("Alpha 01N01"), std::string::npos);
    EXPECT_EQ(drawn.find("Hotel 23"), std::string::npos);

    click(100, 315);  // 15 units above the middle row: the row above it
    EXPECT_EQ(sel, 11);
    post_move(100, 300 - 30 + 4);
    post_down();
    frame();
    EXPECT_EQ(r, 1);
    EXPECT_EQ(sel, 14);
    post_up();
    frame();
    EXPECT_EQ(r, 0);
    click(100, 405);  // ten rows up
    EXPECT_EQ(sel, 4);
    click(100, 405);  // and past the first row: clamped to it
    EXPECT_EQ(sel, 0);
    click(100 + io_dx + 1, 300);  // beside the box: nothing
    EXPECT_EQ(sel, 0);
    click(20 + io_dx + 16, 300 - 110 - 10);  // the slider's down arrow
    EXPECT_EQ(sel, 1);
}

// The search field typed with keys, in a program window as the programs show them: it finds
// ids and names alike, the list shows only the rows matching, and Return takes the first match
// and leaves the window open.
TEST_F(NameList, TheSearchFieldFindsIdsAndNamesAndListsOnlyTheMatches)
{
    int sel = 0, r = 0;
    VEZEZU_window_open(5, 1024.0f, 768.0f, "");
    frame_body() = [&] {
        if (wnd.top_win == 5) r = BTN_big_name_list(BIG_LIST_AIRPORTS, 20, 300, &sel, 0, 29, text);
    };
    mnu.search_type = 1;
    std::strcpy(text, "old");
    click(100, 300 - 128);  // the field
    EXPECT_EQ(mnu.entry_field, 0);
    EXPECT_STREQ(text, "");
    struct {
        const char *typed;
        int row;              // the selection after Return
        const char *shown;    // drawn
        const char *hidden;   // not drawn
    } searches[] = {
        {"charlie", 6, "Charlie 08", "Bravo 05"},
        {"n17", 17, "Foxtrot 17", "Foxtrot 16"},     // an id, typed in any case
        {"delta 1", 10, "Delta 11", "Delta 09"},
        {"lf 2", 20, "Golf 20", "Golf 19"},           // inside a name
        {"e", 6, "Hotel 22", "Bravo 03"},             // the first name holding it
        {"Zulu", 6, "", "Alpha"},                     // nothing: the selection stays, no rows
    };
    const int program_keys = stub_key_calls;
    for (auto s : searches) {
        click(100, 300 - 128);  // a click on the field empties it
        type(s.typed);
        EXPECT_STREQ(text, s.typed);
        type("\r");
        EXPECT_EQ(wnd.top_win, 5) << s.typed;
        EXPECT_EQ(r, s.shown[0] ? 1 : 0) << s.typed;
        EXPECT_EQ(sel, s.row) << s.typed;
        EXPECT_STREQ(text, s.typed);
        const std::string drawn = drawn_text([&] { BTN_big_name_list(BIG_LIST_AIRPORTS, 20, 300, &sel, 0, 29, text); });
        if (s.shown[0]) {
            EXPECT_NE(drawn.find(s.shown), std::string::npos) << s.typed << ": " << drawn;
        }
        EXPECT_EQ(drawn.find(s.hidden), std::string::npos) << s.typed << ": " << drawn;
    }
    EXPECT_EQ(stub_key_calls, program_keys);  // the field took every key
    // An empty field lists every row again.
    click(100, 300 - 128);
    const std::string all = drawn_text([&] { BTN_big_name_list(BIG_LIST_AIRPORTS, 20, 300, &sel, 0, 29, text); });
    EXPECT_NE(all.find("Alpha 00"), std::string::npos);
    EXPECT_NE(all.find("Delta 10"), std::string::npos);
}

// Typing moves the list to the first match at once, before any Return; between keys the
// slider and clicks move among the matches, and the unchanged text does not pull it back.
TEST_F(NameList, TheListFollowsTheTextAsItIsTypedAndScrollsAmongTheMatches)
{
    int sel = 0, r = 0;
    VEZEZU_window_open(5, 1024.0f, 768.0f, "");
    frame_body() = [&] {
        if (wnd.top_win == 5) r = BTN_big_name_list(BIG_LIST_NAVAIDS, 20, 300, &sel, 0, 29, text);
    };
    mnu.search_type = 3;
    struct {
        const char *typed;
        int row;
    } names[] = {{"g", 18}, {"golf 2", 20}, {"Hotel", 21}, {"n07", 7}, {"zz", 7}};
    for (const auto &c : names) {
        click(100, 300 - 128);  // the field, emptied
        type(c.typed);
        EXPECT_EQ(sel, c.row) << c.typed;
        EXPECT_EQ(r, 0) << c.typed;  // no Return yet
    }
    click(100, 300 - 128);
    type("golf");  // rows 18, 19 and 20
    EXPECT_EQ(sel, 18);
    click(20 + io_dx + 16, 300 - 110 - 10);  // the slider's down arrow: the next match
    EXPECT_EQ(sel, 19);
    frame();
    EXPECT_EQ(sel, 19);
    click(100, 300 - 10 + 4);  // the row under the selection
    EXPECT_EQ(sel, 20);
    click(100, 300 - 30 + 4);  // past the last match: it stays the last
    EXPECT_EQ(sel, 20);
    EXPECT_EQ(wnd.top_win, 5);
}

// The simulator's airport window searches in the key buffer itself: the list follows that
// text as well.
TEST_F(NameList, TheListFollowsWhenItsTextIsTheKeyBuffer)
{
    int sel = 0;
    VEZEZU_window_open(5, 1024.0f, 768.0f, "");
    frame_body() = [&] {
        if (wnd.top_win == 5) BTN_big_name_list(BIG_LIST_AIRPORTS, 20, 300, &sel, 0, 29, g_cs_input);
    };
    mnu.search_type = 1;
    click(100, 300 - 128);
    type("hotel");
    EXPECT_EQ(sel, 21);
    click(100, 300 - 128);
    type("n05");
    EXPECT_EQ(sel, 5);
    type("\r");
    EXPECT_EQ(sel, 5);
    EXPECT_EQ(wnd.top_win, 5);
    g_cs_input[0] = 0;
}

TEST_F(NameList, BadTypeIsFatal)
{
    int sel = 0;
    EXPECT_THROW(BTN_big_name_list(990, 20, 300, &sel, 0, 3, text), fatal_alert);
    EXPECT_EQ(alert_line(0), "Bad BTN_big_name_list type!");
}

}  // namespace

}  // namespace rurirez_btn_lists_test
