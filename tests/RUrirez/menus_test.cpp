// Menu and text files, menu layout, menu clicks and the keyboard dispatch.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "HL_BTN.H"
#include "HL_GRAPH.H"
#include "HL_MENUS.H"
#include "HL_PARTS.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "PLAT.H"
#include "io_temp_dir.H"
#include "quoted_names.H"
#include "stub_program.H"
#include "HL_CLOCK.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"

namespace {

const char *const header = "I\n1 version\nmenus of a test\n";

// The platform records as a fresh start leaves them, English, no window open.
void fresh_records()
{
    VEZEZU_clear_frame_records();
    program_hooks = stub_program_hooks();
    prg.menu_up = -1;
    mnu.entry_field = -1;
    dsp.x_res_now = 1024;
    dsp.y_res_now = 768;
    g_cs_input[0] = 0;
    return_hit = 0;
    stub_menu_calls = stub_key_calls = 0;
    stub_last_menu_code = stub_last_key = stub_last_key_kind = -1;
    stub_key_action = nullptr;
}

class LanguageFiles : public ::testing::Test {
protected:
    io_temp_dir dir;
    alert_recorder alerts;

    void SetUp() override
    {
        fresh_records();
        app_id = APP_WINGSMITH;
        std::snprintf(men_path, sizeof men_path, "%s/", dir.str("menus").c_str());
        std::snprintf(txt_path, sizeof txt_path, "%s/", dir.str("text").c_str());
        texts("english", "600 Message\n-1\n");
    }
    void TearDown() override
    {
        app_id = APP_VANTREL;
        men_path[0] = txt_path[0] = 0;
    }
    void menus(const std::string &lang, const std::string &body) const
    {
        dir.write("menus/" + lang + "/Wingsmith.txt", header + body);
    }
    void texts(const std::string &lang, const std::string &body) const
    {
        dir.write("text/" + lang + "/Wingsmith.txt", std::string("I\n1 version\n") + body);
    }
    std::string menu_path() const { return dir.str("menus/english/Wingsmith.txt"); }
    std::string text_path() const { return dir.str("text/english/Wingsmith.txt"); }
    // Loads and expects the one fatal alert `first_line`, whose `where` line names the file line.
    void expect_refused(const std::string &first_line, int where, const std::string &where_text)
    {
        EXPECT_THROW(VEZEZU_setupforlang(0), fatal_alert);
        ASSERT_FALSE(alerts.seen.empty());
        const auto &a = alerts.seen.back();
        EXPECT_EQ(a.lines[0], first_line);
        EXPECT_EQ(a.lines[where], where_text);
    }
};

TEST_F(LanguageFiles, MenusItemsEmptyMenusAndSubmenus)
{
    menus("english",
          "0 File\n200 New\n0 -\n207 Quit\n\n"
          "0 Empty\n\n"
          "0 View\n400 Range\n11 More\n\n"
          "401 More\n500 Deep\n\n\n");
    VEZEZU_setupforlang(0);
    EXPECT_TRUE(alerts.seen.empty());
    EXPECT_STREQ(mnu.menu_name[0], "File");
    EXPECT_EQ(mnu.menu_prnt[0], -1);
    EXPECT_STREQ(mnu.item_name[0][1], "-");
    EXPECT_EQ(mnu.item_code[0][2], 207);
    // A menu whose header is followed by the blank line has no items; the next one follows.
    EXPECT_STREQ(mnu.menu_name[1], "Empty");
    EXPECT_EQ(mnu.item_name[1][0][0], 0);
    EXPECT_STREQ(mnu.menu_name[2], "View");
    // Bar titles follow each other from x 10 in the order of their menu numbers.
    EXPECT_FLOAT_EQ(mnu.menux1[0], 10.0f);
    EXPECT_FLOAT_EQ(mnu.menux2[0], 10.0f + str_dx("File") + 20.0f);
    EXPECT_FLOAT_EQ(mnu.menux1[1], mnu.menux2[0]);
    EXPECT_FLOAT_EQ(mnu.menuy1[2], 750.0f);
    EXPECT_FLOAT_EQ(mnu.menuy2[2], 768.0f);
    // The submenu's title box is its parent item's box, and its first item stands on that row.
    EXPECT_EQ(mnu.menu_prnt[3], 2);
    EXPECT_FLOAT_EQ(mnu.menux1[3], mnu.itemx1[2][1]);
    EXPECT_FLOAT_EQ(mnu.menuy1[3], mnu.itemy1[2][1]);
    EXPECT_FLOAT_EQ(mnu.itemy1[3][0], mnu.itemy1[2][1]);
    EXPECT_FLOAT_EQ(mnu.itemy2[3][0], mnu.itemy2[2][1]);
    // Everything else is cleared.
    EXPECT_EQ(mnu.menu_name[4][0], 0);
    EXPECT_EQ(mnu.menu_prnt[4], -1);
    EXPECT_FLOAT_EQ(mnu.menux1[4], -9999.0f);
    EXPECT_FLOAT_EQ(mnu.itemx1[0][5], -9999.0f);
}

// A read clears every menu written since the last one (from a file, by a program or by the
// pop-up), also after the record was copied back from before that read.
TEST_F(LanguageFiles, ASecondReadLeavesNothingOfTheFirst)
{
    menus("english", "0 File\n200 New\n207 Quit\n\n0 Edit\n300 Cut\n\n0 View\n400 Range\n\n\n");
    VEZEZU_setupforlang(0);
    VEZEZU_append_menu(MENU_POPUP, 3, 9, "Pop", 1);
    VEZEZU_append_menu(900, 0, 5, "Far", 1);
    const auto before = std::make_unique<menus_struct>(mnu);
    menus("english", "0 File\n200 Open\n\n\n");
    auto expect_only_the_second = [] {
        EXPECT_STREQ(mnu.item_name[0][0], "Open");
        EXPECT_EQ(mnu.item_name[0][1][0], 0);
        EXPECT_FLOAT_EQ(mnu.itemx1[0][1], -9999.0f);
        for (int m : {1, 2, 900, int(MENU_POPUP)}) {
            SCOPED_TRACE(m);
            EXPECT_EQ(mnu.menu_name[m][0], 0);
            EXPECT_EQ(mnu.menu_prnt[m], -1);
            EXPECT_FLOAT_EQ(mnu.menux1[m], -9999.0f);
            for (int i : {0, 3}) {
                EXPECT_EQ(mnu.item_name[m][i][0], 0);
                EXPECT_EQ(mnu.item_code[m][i], 0);
                EXPECT_FLOAT_EQ(mnu.itemy2[m][i], -9999.0f);
            }
        }
    };
    VEZEZU_setupforlang(0);
    expect_only_the_second();
    mnu = *before;
    VEZEZU_setupforlang(0);
    expect_only_the_second();
    EXPECT_TRUE(alerts.seen.empty());
}

// Loading the texts writes nothing: neither into the user's error file nor on the terminal
// every program was started from.
TEST_F(LanguageFiles, TextsLoadAndWriteNoNoteAnywhere)
{
    menus("english", "0 File\n207 Quit\n\n\n");
    texts("english", "0 Zero\n\n5 Five texts\n600 Message\n-1\n999 after the end\n");
    std::FILE *log = std::tmpfile();
    xer = log;
    ::testing::internal::CaptureStderr();
    VEZEZU_setupforlang(0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    xer = nullptr;
    EXPECT_TRUE(alerts.seen.empty());
    EXPECT_STREQ(lng.text[0], "Zero");
    EXPECT_STREQ(lng.text[5], "Five texts");
    EXPECT_EQ(lng.text[999][0], 0);
    std::rewind(log);
    char line[600] = {};
    EXPECT_EQ(std::fgets(line, sizeof line, log), nullptr) << line;
    std::fclose(log);
}

TEST_F(LanguageFiles, BadTextFilesStopWithTheirMessage)
{
    menus("english", "0 File\n207 Quit\n\n\n");
    texts("english", "1 One\n1000 Too far\n-1\n");
    expect_refused("Too many text strings!", 3, text_path());
    EXPECT_EQ(alerts.seen.back().lines[1], "line 4");

    texts("english", "5 First\n7 Seven\n5 Second\n-1\n");
    expect_refused("Duplicate string readin! I already have the following loaded into index 5, which is:", 1,
                   "First");
    EXPECT_EQ(alerts.seen.back().lines[2], text_path());

    texts("english", "3 -\n-1\n");
    expect_refused("Empty string!", 1, text_path());

    texts("english", "3 Three\nabc Hello\n-1\n");
    expect_refused("Bad text line!", 1, "line 4: abc Hello");
}

TEST_F(LanguageFiles, BadMenuFilesNameTheFileAndLineAndWriteNothingOutside)
{
    const struct {
        const char *body;
        const char *first_line;
        const char *where;
    } cases[] = {
        {"0 File\nx12 Bad\n\n", "Bad menu item line!", "line 5: x12 Bad"},
        {"File without a parent\n\n", "Bad menu line!", "line 4: File without a parent"},
        {"0 File\n200 A\n\n401 Sub\n\n", "Bad parent for a menu!", "line 7: 401 Sub"},
        {"0 File\n200 A\n\n5 Sub\n\n", "Bad parent for a menu!", "line 7: 5 Sub"},
        {"0 File\n200 A\n\n1 Sub\n\n", "Bad parent for a menu!", "line 7: 1 Sub"},
        {"0 1234567890123456789012345678901234567890\n\n", "menu name too long in VEZEZU_create_menu!",
         "line 4: 0 1234567890123456789012345678901234567890"},
        {"0 File\n7 1234567890123456789012345678901234567890\n\n", "Menu name too long in append_menu!",
         "line 5: 7 1234567890123456789012345678901234567890"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        menus("english", c.body);
        expect_refused(c.first_line, 1, c.where);
        EXPECT_EQ(alerts.seen.back().lines[2], menu_path());
    }

    // A menu takes at most 200 items; the 201st is refused before it is stored.
    std::string many = "0 File\n";
    for (int i = 0; i < 201; i++) many += "1 item\n";
    menus("english", many + "\n");
    expect_refused("Item index out of range in append_menu!", 1, "line 205: 1 item");

    // Menus 0 to 1018 may come from a file; 1019 is the widget pop-up's.
    std::string menus_text;
    for (int m = 0; m < 1020; m++) menus_text += "0 M\n\n";
    menus("english", menus_text + "\n");
    expect_refused("Too many menus!", 1, "line " + std::to_string(4 + 2 * 1019) + ": 0 M");
    EXPECT_FLOAT_EQ(mnu.menux1[MENU_POPUP], -9999.0f);
}

TEST_F(LanguageFiles, MissingFilesAreFatal)
{
    expect_refused("Cannot open file!", 2, "Trash this copy and re-install Vantrel.");
    EXPECT_EQ(alerts.seen.back().lines[1], menu_path());
    menus("english", "0 File\n\n\n");
    dir.write("text/english/Wingsmith.txt", "");  // no typed header
    expect_refused("Could not open text file!", 1, text_path());
}

TEST_F(LanguageFiles, FilesCutShortAreFatalAndNameTheFile)
{
    // The program's own files, cut at every tenth of their length.
    const std::string shipped_menus =
        kvtest::read_file(std::string(KESTOVAR_SOURCE_DIR) + "/Resources/menus/english/Wingsmith.txt");
    const std::string shipped_texts =
        kvtest::read_file(std::string(KESTOVAR_SOURCE_DIR) + "/Resources/text/english/Wingsmith.txt");
    ASSERT_GT(shipped_menus.size(), 100u);
    ASSERT_GT(shipped_texts.size(), 100u);
    struct {
        const char *which;
        const std::string &whole;
        std::string rel;
    } files[] = {{"menus", shipped_menus, "menus/english/Wingsmith.txt"},
                 {"texts", shipped_texts, "text/english/Wingsmith.txt"}};
    for (const auto &f : files) {
        dir.write("menus/english/Wingsmith.txt", shipped_menus);
        dir.write("text/english/Wingsmith.txt", shipped_texts);
        VEZEZU_setupforlang(0);  // whole, both load
        ASSERT_TRUE(alerts.seen.empty());
        for (int tenth = 1; tenth <= 9; tenth++) {
            SCOPED_TRACE(std::string(f.which) + " cut at " + std::to_string(tenth) + "/10");
            dir.write(f.rel, f.whole.substr(0, f.whole.size() * tenth / 10));
            alerts.seen.clear();
            EXPECT_THROW(VEZEZU_setupforlang(0), fatal_alert);
            ASSERT_EQ(alerts.seen.size(), 1u);
            const auto &a = alerts.seen.back();
            EXPECT_EQ(a.type, ALERT_FATAL);
            bool named = false;
            for (const std::string &line : a.lines) named = named || line == dir.str(f.rel);
            EXPECT_TRUE(named) << a.lines[0] << " / " << a.lines[1] << " / " << a.lines[2] << " / " << a.lines[3];
        }
        alerts.seen.clear();
    }
    // The end mark is what makes a file whole: without it the last menu or text is refused.
    dir.write("text/english/Wingsmith.txt", shipped_texts);
    menus("english", "0 File\n207 Quit\n\n");
    expect_refused("Bad menu line!", 3, "The file ends before the blank line that ends it.");
    menus("english", "0 File\n207 Quit\n\n\n");
    texts("english", "600 Message\n");
    expect_refused("Bad text line!", 3, "The file ends before the negative index that ends it.");
    EXPECT_EQ(alerts.seen.back().lines[2], text_path());
}

TEST_F(LanguageFiles, LanguagesWithoutFilesFallBackToEnglish)
{
    menus("english", "0 File\n207 Quit\n\n\n");
    for (int lang : {2, 5, 6, 9, -1}) {
        SCOPED_TRACE(lang);
        lng.lang = lang;
        VEZEZU_setupforlang(0);
        EXPECT_TRUE(alerts.seen.empty());
        EXPECT_EQ(lang_loaded, 0);
        EXPECT_STREQ(mnu.menu_name[0], "File");
        EXPECT_EQ(mnu.is_korean[0][0], 0);  // English texts are never taken for glyph pairs
        EXPECT_EQ(lng.lang, lang);          // the choice itself stays
    }
    menus("german", "0 Datei\n207 Ende\n\n\n");
    texts("german", "600 Meldung\n-1\n");
    lng.lang = 2;
    VEZEZU_setupforlang(0);
    EXPECT_EQ(lang_loaded, 2);
    EXPECT_STREQ(mnu.menu_name[0], "Datei");
    EXPECT_STREQ(lng.text[600], "Meldung");
}

TEST_F(LanguageFiles, KoreanGlyphPairsAndTheirRealSize)
{
    // Three glyphs: 1, 130 and 45 become the byte pairs (1,2) (2,4) (1,46).
    menus("korean", "0 1 130 45\n200 1 2\n0 -\n\n\n");
    texts("korean", "600 1 130 45\n-1\n");
    lng.lang = 5;
    VEZEZU_setupforlang(0);
    ASSERT_TRUE(alerts.seen.empty());
    EXPECT_EQ(lang_loaded, 5);
    const unsigned char title[] = {1, 2, 2, 4, 1, 46, 0};
    EXPECT_EQ(std::memcmp(mnu.menu_name[0], title, sizeof title), 0);
    EXPECT_EQ(std::memcmp(lng.text[600], title, sizeof title), 0);
    EXPECT_EQ(mnu.is_korean[0][0], 1);
    EXPECT_FLOAT_EQ(mnu.itemy2[0][0] - mnu.itemy1[0][0], 13.0f);  // Korean rows are 13 high
    EXPECT_STREQ(mnu.item_name[0][1], "-");

    // 19 glyphs fill 38 bytes of the 40-byte title; 20 glyphs do not fit.
    std::string nineteen, twenty;
    for (int i = 0; i < 19; i++) nineteen += "7 ";
    twenty = nineteen + "7";
    menus("korean", "0 " + nineteen + "\n\n\n");
    VEZEZU_setupforlang(0);
    EXPECT_TRUE(alerts.seen.empty());
    EXPECT_EQ(std::strlen(mnu.menu_name[0]), 38u);
    menus("korean", "0 " + twenty + "\n\n\n");
    expect_refused("menu name too long in VEZEZU_create_menu!", 3, "Titles hold at most 39 bytes.");
}

TEST(TextFormats, OnlyTheConversionsTheCallerPasses)
{
    const struct {
        const char *text, *kinds;
        bool ok;
    } cases[] = {
        {"resting pitch %.2f deg, height %.2f m", "ff", true},
        {"local %04d", "d", true},
        {"%d slots, %d%% of their room", "dd", true},
        {"aircraft %d", "d", true},
        {"no number at all", "", true},
        {"aircraft %d", "", false},          // one the caller does not pass
        {"height %.2f m", "ff", false},      // one too few
        {"pitch %d", "f", false},            // the wrong kind
        {"name %s", "d", false},             // a string would read a pointer that is not there
        {"%n", "d", false},
        {"%*d", "d", false},
        {"%ld", "d", false},
        {"trailing %", "", false},
    };
    for (const auto &c : cases) EXPECT_EQ(text_is_format(c.text, c.kinds), c.ok) << c.text;
}

// ---------------------------------------------------------------- layout

class MenuLayout : public ::testing::Test {
protected:
    alert_recorder alerts;
    void SetUp() override
    {
        fresh_records();
        lang_loaded = 0;
        for (int m = 0; m < MENU_COUNT; m++) {
            mnu.menu_prnt[m] = -1;
            mnu.menux1[m] = mnu.menuy1[m] = mnu.menux2[m] = mnu.menuy2[m] = -9999.0f;
        }
    }
};

TEST_F(MenuLayout, ItemSixtyTwoStartsTheSecondColumn)
{
    VEZEZU_create_menu(0, 0, "Big");
    for (int i = 0; i < 70; i++) VEZEZU_append_menu(0, i, 1000 + i, ("item " + std::to_string(i)).c_str(), 0);
    const float W = 7.0f * 7.0f + 35.0f;  // the widest name, "item 10", is 7 characters
    EXPECT_FLOAT_EQ(mnu.itemy1[0][0], 738.0f);
    EXPECT_FLOAT_EQ(mnu.itemy2[0][0], 750.0f);
    EXPECT_FLOAT_EQ(mnu.itemx1[0][0], 10.0f);
    EXPECT_FLOAT_EQ(mnu.itemx2[0][0], 10.0f + W);
    EXPECT_FLOAT_EQ(mnu.itemy2[0][61], 18.0f);
    EXPECT_FLOAT_EQ(mnu.itemx1[0][61], 10.0f);
    EXPECT_FLOAT_EQ(mnu.itemy2[0][62], 750.0f);  // the first item's row ...
    EXPECT_FLOAT_EQ(mnu.itemx1[0][62], 10.0f + W);  // ... one column width to the right
    EXPECT_FLOAT_EQ(mnu.itemy2[0][63], 738.0f);
}

TEST_F(MenuLayout, SeparatorsGapsAndTheRightEdge)
{
    VEZEZU_create_menu(0, 0, "Edit");
    VEZEZU_append_menu(0, 0, 1, "Cut", 0);
    VEZEZU_append_menu(0, 1, 0, "-", 0);
    VEZEZU_append_menu(0, 2, 0, "=", 0);
    VEZEZU_append_menu(0, 3, 2, "Paste", 0);
    EXPECT_FLOAT_EQ(mnu.itemy2[0][1] - mnu.itemy1[0][1], 2.0f);
    EXPECT_FLOAT_EQ(mnu.itemy2[0][2] - mnu.itemy1[0][2], 0.0f);
    EXPECT_FLOAT_EQ(mnu.itemy2[0][3], 750.0f - 12.0f - 2.0f);
    EXPECT_FLOAT_EQ(mnu.itemy1[0][3], 750.0f - 12.0f - 2.0f - 12.0f);

    // Four columns of the widest names reach past x 1024: every item moves back left.
    const std::string wide(39, 'w');
    VEZEZU_create_menu(1, 0, "Wide");
    for (int i = 0; i < 200; i++) VEZEZU_append_menu(1, i, i, wide.c_str(), 0);
    float right = -9999.0f, left = 9999.0f;
    for (int i = 0; i < 200; i++) {
        right = std::max(right, mnu.itemx2[1][i]);
        left = std::min(left, mnu.itemx1[1][i]);
    }
    EXPECT_FLOAT_EQ(right, 1024.0f);
    EXPECT_FLOAT_EQ(left, 1024.0f - 4.0f * (39.0f * 7.0f + 35.0f));
}

TEST_F(MenuLayout, ASubmenuMovesWithItsParentItem)
{
    // The airport menus grow after their submenus were made: when the parent menu has to
    // move back left, its submenus' title boxes and items go with their items.
    const std::string wide(39, 'w');
    VEZEZU_create_menu(0, 0, "File");
    VEZEZU_create_menu(1, 0, "Airports");
    VEZEZU_append_menu(1, 0, 1600, "First", 0);
    VEZEZU_create_menu(20, 1 * 200 + 0, "");
    VEZEZU_append_menu(20, 0, 4000, "Ramp 1", 0);
    const float before = mnu.itemx1[1][0];
    for (int i = 1; i < 200; i++) VEZEZU_append_menu(1, i, 1600 + i, wide.c_str(), 0);
    EXPECT_LT(mnu.itemx1[1][0], before);  // it did move left
    EXPECT_FLOAT_EQ(mnu.menux1[20], mnu.itemx1[1][0]);
    EXPECT_FLOAT_EQ(mnu.menuy2[20], mnu.itemy2[1][0]);
    EXPECT_FLOAT_EQ(mnu.itemx1[20][0], mnu.itemx1[1][0]);
    EXPECT_FLOAT_EQ(mnu.itemy2[20][0], mnu.itemy2[1][0]);
}

TEST_F(MenuLayout, ASubmenuNearTheBottomRisesToOneColumn)
{
    // A list of 55 airports: the submenu of one near the bottom holds 8 runway ends, of one
    // at the top as many, and of one near the bottom 70, more than a column holds.
    VEZEZU_create_menu(0, 0, "Location");
    for (int i = 0; i < 55; i++) VEZEZU_append_menu(0, i, 2200 + i, ("airport " + std::to_string(i)).c_str(), 0);
    const struct {
        int parent_item, items;
        bool one_column, on_parent_row;
    } cases[] = {{54, 8, true, false}, {0, 8, true, true}, {54, 70, false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.parent_item);
        VEZEZU_create_menu(20, 0 * 200 + c.parent_item, "");
        for (int i = 0; i < MENU_ITEMS; i++) mnu.item_name[20][i][0] = 0;
        for (int i = 0; i < c.items; i++) VEZEZU_append_menu(20, i, 4000 + i, ("RWY " + std::to_string(i)).c_str(), 0);
        int columns = 1;
        float lowest = 9999.0f;
        for (int i = 1; i < c.items; i++) {
            columns += mnu.itemx1[20][i] != mnu.itemx1[20][i - 1];
            lowest = std::min(lowest, mnu.itemy1[20][i]);
        }
        EXPECT_EQ(columns == 1, c.one_column) << columns;
        EXPECT_EQ(mnu.itemy2[20][0] == mnu.itemy2[0][c.parent_item], c.on_parent_row);
        if (c.one_column) {
            EXPECT_GE(lowest, 15.0f);
        }
        // Whatever its place, it lies under the menu bar.
        EXPECT_LE(mnu.itemy2[20][0], 750.0f);
    }
}

TEST_F(MenuLayout, CallsOutsideTheTablesAreRefused)
{
    EXPECT_THROW(VEZEZU_append_menu(1020, 0, 1, "x", 0), fatal_alert);
    EXPECT_EQ(alerts.seen.back().lines[0], "Menu index out of range in append_menu!");
    EXPECT_THROW(VEZEZU_append_menu(-1, 0, 1, "x", 0), fatal_alert);
    EXPECT_THROW(VEZEZU_append_menu(3, 200, 1, "x", 0), fatal_alert);
    EXPECT_EQ(alerts.seen.back().lines[0], "Item index out of range in append_menu!");
    EXPECT_THROW(VEZEZU_append_menu(3, -1, 1, "x", 0), fatal_alert);
    EXPECT_THROW(VEZEZU_create_menu(1020, 0, "x"), fatal_alert);
    EXPECT_THROW(VEZEZU_create_menu(3, 1020 * 200, "x"), fatal_alert);
    EXPECT_THROW(VEZEZU_create_menu(3, 0, std::string(40, 'x').c_str()), fatal_alert);
    EXPECT_EQ(alerts.seen.back().lines[3], std::string(40, 'x'));
}

// ---------------------------------------------------------------- the shipped files

// The source tree's Resources folder, beside the tests folder.
std::string resources()
{
    return (std::filesystem::path(KESTOVAR_SOURCE_DIR) / "Resources").string() + "/";
}

std::set<int> codes_of_menus()
{
    std::set<int> codes;
    for (int m = 0; m < MENU_COUNT; m++)
        for (int i = 0; i < MENU_ITEMS; i++)
            if (mnu.item_name[m][i][0] && std::strcmp(mnu.item_name[m][i], "-") != 0) codes.insert(mnu.item_code[m][i]);
    return codes;
}

TEST(ShippedLanguageFiles, EveryProgramLoadsItsEnglishMenusAndTexts)
{
    alert_recorder alerts;
    std::snprintf(men_path, sizeof men_path, "%smenus/", resources().c_str());
    std::snprintf(txt_path, sizeof txt_path, "%stext/", resources().c_str());
    std::set<int> vantrel;
    for (int c : {0, 1, 200, 202, 203, 205, 206, 208, 408, 414, 416, 417, 1200, 1220, 1026, 1027, 1029, 1030, 1031,
                  1032, 1034, 1036, 1202, 1203, 1205, 1206, 1208, 1209, 1211, 1212, 1214, 1215, 1217, 1218, 1231,
                  1232, 800, 801, 802, 803, 805, 807, 11})
        vantrel.insert(c);
    for (int c = 600; c <= 616; c++) vantrel.insert(c);
    for (int c = 1000; c <= 1024; c++) vantrel.insert(c);
    for (int c : {2800, 2801, 2802, 2803, 2804, 2805, 3000, 3001, 3002, 3003, 3004, 3005, 3200, 3201, 3202, 3203,
                  3204, 3205, 3207, 3208, 3209, 3210})
        vantrel.insert(c);
    std::set<int> hullwright = {0, 11, 200, 201, 202, 203, 205, 1012, 1013, 1014, 1016, 1017, 1018, 1020, 821, 822,
                                824, 825, 827, 828};
    for (int c : {400, 401, 402, 404, 405, 407, 408, 409, 410, 412, 413, 414, 415, 417, 419, 421, 600, 602, 603,
                  605, 607, 608, 800, 801, 802, 803, 804, 806, 807, 808, 809, 811, 812, 813, 814, 816, 817, 818,
                  819, 1000, 1001, 1002, 1003, 1004, 1006, 1007, 1008, 1009, 1010})
        hullwright.insert(c);
    const std::set<int> terrashaper = {0,   200, 201, 203, 204, 205, 207, 400, 401, 402, 403, 405, 406,
                                       407, 408, 410, 411, 413, 414, 416, 417, 418, 420, 421, 423, 425, 426};
    const std::set<int> wingsmith = {0, 200, 201, 202, 203, 205, 207, 400};
    const std::set<int> skyteller = {0, 200, 202};
    const struct {
        int app;
        const std::set<int> *answered;
    } programs[] = {{APP_VANTREL, &vantrel},
                    {APP_HULLWRIGHT, &hullwright},
                    {APP_TERRASHAPER, &terrashaper},
                    {APP_WINGSMITH, &wingsmith},
                    {APP_SKYTELLER, &skyteller}};
    for (const auto &p : programs) {
        SCOPED_TRACE(p.app);
        fresh_records();
        app_id = p.app;
        try {
            VEZEZU_setupforlang(0);
        } catch (const fatal_alert &) {
        }
        ASSERT_TRUE(alerts.seen.empty()) << alerts.seen.back().lines[0] << " " << alerts.seen.back().lines[1];
        for (int t : {600, 601, 602, 606, 607, 608, 609, 610, 611}) EXPECT_NE(lng.text[t][0], 0) << t;
        int bar = 0;
        for (int m = 0; m < MENU_COUNT; m++) bar += mnu.menu_prnt[m] == -1 && mnu.menu_name[m][0];
        EXPECT_GE(bar, 2);
        // Every item delivers a code the program answers (separators carry 0).
        for (int code : codes_of_menus()) EXPECT_TRUE(p.answered->count(code)) << code;
        // The whole bar fits the screen.
        for (int m = 0; m < MENU_COUNT; m++) {
            if (mnu.menu_prnt[m] == -1 && mnu.menu_name[m][0]) {
                EXPECT_LE(mnu.menux2[m], 1024.0f) << m;
            }
        }
    }
    // The simulator's menus 7 to 13 wait for the region's airports and navaids, under Location.
    fresh_records();
    app_id = APP_VANTREL;
    VEZEZU_setupforlang(0);
    // The texts its windows use as formats hold what the windows pass.
    EXPECT_TRUE(text_is_format(lng.text[145], "f"));
    for (int t : {146, 147, 148}) EXPECT_TRUE(text_is_format(lng.text[t], "dd")) << t;
    for (int t : {215, 216, 626}) EXPECT_TRUE(text_is_format(lng.text[t], "d")) << t;
    for (int m = 7; m <= 13; m++) {
        EXPECT_EQ(mnu.menu_prnt[m], 2) << m;
        EXPECT_EQ(mnu.item_name[m][0][0], 0) << m;
    }
    // Every aircraft part has its name for the reports, and the texts after them keep theirs.
    std::set<std::string> part_names;
    for (int part = 0; part < ACF_PARTS; part++) {
        EXPECT_NE(partname(part)[0], 0) << part;
        part_names.insert(partname(part));
    }
    EXPECT_EQ(part_names.size(), std::size_t(ACF_PARTS));
    EXPECT_STREQ(partname(PART_FUSELAGE), "Fuselage");
    EXPECT_STREQ(partname(PART_HSTAB_R), "Horizontal stabilizer right");
    EXPECT_STREQ(lng.text[893], "Engines 1");
    fresh_records();
    app_id = APP_HULLWRIGHT;
    VEZEZU_setupforlang(0);
    EXPECT_TRUE(text_is_format(lng.text[314], "ff"));
    app_id = APP_VANTREL;
    men_path[0] = txt_path[0] = 0;
}

// ---------------------------------------------------------------- clicks

class MenuClicks : public MenuLayout {
protected:
    void SetUp() override
    {
        MenuLayout::SetUp();
        VEZEZU_create_menu(0, 0, "File");
        VEZEZU_append_menu(0, 0, 200, "New", 0);
        VEZEZU_append_menu(0, 1, 0, "-", 0);
        VEZEZU_append_menu(0, 2, 207, "Quit", 0);
        VEZEZU_create_menu(1, 0, "View");
        VEZEZU_append_menu(1, 0, 11, "More", 0);
        VEZEZU_append_menu(1, 1, 400, "Range", 0);
        VEZEZU_create_menu(2, 1 * 200 + 0, "More");
        VEZEZU_append_menu(2, 0, 500, "Deep", 0);
    }
    void TearDown() override { program_hooks = stub_program_hooks(); }
    // A press at the middle of a box.
    static void click(float x1, float y1, float x2, float y2)
    {
        inp.mx = (x1 + x2) / 2.0f;
        inp.my = (y1 + y2) / 2.0f;
        inp.mouse_clicked = 1;
        VEZEZU_handleclick(0);
    }
    static void click_title(int m) { click(mnu.menux1[m], mnu.menuy1[m], mnu.menux2[m], mnu.menuy2[m]); }
    static void click_item(int m, int i) { click(mnu.itemx1[m][i], mnu.itemy1[m][i], mnu.itemx2[m][i], mnu.itemy2[m][i]); }
};

TEST_F(MenuClicks, TitlesOpenAndCloseTheirMenus)
{
    click_title(0);
    EXPECT_EQ(prg.menu_up, 0);
    click_title(1);
    EXPECT_EQ(prg.menu_up, 1);
    click_title(1);
    EXPECT_EQ(prg.menu_up, -1);
    click_title(0);
    click(300, 300, 300, 300);  // nowhere near a menu
    EXPECT_EQ(prg.menu_up, -1);
    EXPECT_EQ(stub_menu_calls, 0);
}

TEST_F(MenuClicks, AnItemDeliversItsCodeToTheProgram)
{
    click_title(0);
    click_item(0, 2);
    EXPECT_EQ(stub_menu_calls, 1);
    EXPECT_EQ(stub_last_menu_code, 207);
    EXPECT_EQ(prg.menu_up, -1);
    EXPECT_EQ(inp.mouse_clicked, 0);
    EXPECT_EQ(inp.now_dragging, 0);

    click_title(0);
    click_item(0, 1);  // the separator is no choice: the menu closes
    EXPECT_EQ(stub_menu_calls, 1);
    EXPECT_EQ(prg.menu_up, -1);

    // A submenu opens in place of its parent, with its first item on the parent item's row.
    click_title(1);
    click_item(1, 0);
    EXPECT_EQ(prg.menu_up, 2);
    EXPECT_EQ(stub_menu_calls, 1);
    click_item(2, 0);
    EXPECT_EQ(stub_last_menu_code, 500);
}

TEST_F(MenuClicks, ProgramHooksDecideAboutItems)
{
    program_hooks.menu_item_enabled = [](int m, int i) { return m == 0 && i == 2 ? 0 : 1; };
    click_title(0);
    click_item(0, 2);
    EXPECT_EQ(stub_menu_calls, 0);
    EXPECT_EQ(VEZEZU_menu_item_at(0, inp.mx, inp.my), -1);
    program_hooks.menu_item_enabled = nullptr;

    static int offered;
    offered = 0;
    program_hooks.menu_code = [](int code) {
        offered = code;
        return 0;  // a plug-in took it
    };
    click_title(0);
    click_item(0, 0);
    EXPECT_EQ(offered, 200);
    EXPECT_EQ(stub_menu_calls, 0);
    program_hooks.menu_code = nullptr;

    static int screen_clicks;
    screen_clicks = 0;
    program_hooks.main_screen_click = [] { ++screen_clicks; };
    click(300, 300, 300, 300);
    EXPECT_EQ(screen_clicks, 1);
    VEZEZU_handleclick(1);  // a forced close is no click on the screen
    EXPECT_EQ(screen_clicks, 1);
    program_hooks.main_screen_click = nullptr;
}

TEST_F(MenuClicks, ThePopUpAnswersTheListWidgetNotTheProgram)
{
    wnd.top_win = 5;  // pop-ups open in program windows too
    wnd.win_dx = 600.0f;
    wnd.win_dy = 400.0f;
    mnu.menu_prnt[MENU_POPUP] = -1;
    for (int i = 0; i < 3; i++) {
        std::snprintf(mnu.item_name[MENU_POPUP][i], 40, "choice %d", i);
        mnu.itemx1[MENU_POPUP][i] = 100.0f;
        mnu.itemx2[MENU_POPUP][i] = 180.0f;
        mnu.itemy1[MENU_POPUP][i] = 200.0f - 12.0f * static_cast<float>(i);
        mnu.itemy2[MENU_POPUP][i] = mnu.itemy1[MENU_POPUP][i] + 12.0f;
    }
    prg.menu_up = MENU_POPUP;
    active_popup_code = 77;
    select_popup_code = 0;
    click_item(MENU_POPUP, 2);
    EXPECT_EQ(popup_menu_select, 2);
    EXPECT_EQ(select_popup_code, 77);
    EXPECT_EQ(active_popup_code, 0);
    EXPECT_EQ(prg.menu_up, -1);
    EXPECT_EQ(stub_menu_calls, 0);
    EXPECT_EQ(wnd.top_win, 5);
}

TEST_F(MenuClicks, CloseBoxesAndAForcedCloseLeaveAProgramWindow)
{
    VEZEZU_window_open(5, 600.0f, 400.0f, "");
    click(200, 200, 200, 200);
    EXPECT_EQ(wnd.top_win, 5);
    click(0, 380, 25, 400);  // the left close box
    EXPECT_EQ(wnd.top_win, WIN_MAIN);
    VEZEZU_window_open(5, 600.0f, 400.0f, "");
    click(575, 380, 600, 400);  // the right one
    EXPECT_EQ(wnd.top_win, WIN_MAIN);
    VEZEZU_window_open(5, 600.0f, 400.0f, "");
    VEZEZU_handleclick(1);
    EXPECT_EQ(wnd.top_win, WIN_MAIN);
    // The platform's own windows close only with their answer.
    VEZEZU_window_open(WIN_ALERT, 400.0f, 220.0f, "");
    VEZEZU_handleclick(1);
    EXPECT_EQ(wnd.top_win, WIN_ALERT);
}

// Sliding along the bar with a menu open switches the open menu, in the frame loop.
class MenuFrames : public MenuClicks {
protected:
    void SetUp() override
    {
        MenuClicks::SetUp();
        PLAT_use_scripted_backend();
        VEZEZU_reset_frame_state();
        have_created_ibm_win = have_done_first_update = 0;
        gdone = 0;
        clk.prd = 0.02f;
        wnd.xy_scale = 1.0f;
        PLAT_register_class("Kestovar", IBM_handlewin);
        wnd.wind = PLAT_create_window("Kestovar", "Kestovar", 0, 0, 1024, 768, 16, 32);
        active_dc = wnd.wind;
        PLAT_show_window(wnd.wind, 1);
    }
    void TearDown() override
    {
        MenuClicks::TearDown();
        PLAT_use_system_backend();
    }
    void mouse(unsigned message, float x, float y)
    {
        PLAT_post_message(wnd.wind, message, 0, PLAT_mouse_lparam((int)x, 768 - (int)y));
    }
    static void frame()
    {
        PLAT_script_advance_time(0.02);
        VEZEZU_event_proc();
    }
};

TEST_F(MenuFrames, SlidingAlongTheBarSwitchesMenus)
{
    frame();
    mouse(PLAT_MSG_MOUSEMOVE, (mnu.menux1[0] + mnu.menux2[0]) / 2, 759);
    mouse(PLAT_MSG_LBUTTONDOWN, (mnu.menux1[0] + mnu.menux2[0]) / 2, 759);
    mouse(PLAT_MSG_LBUTTONUP, (mnu.menux1[0] + mnu.menux2[0]) / 2, 759);
    frame();
    ASSERT_EQ(prg.menu_up, 0);
    mouse(PLAT_MSG_MOUSEMOVE, (mnu.menux1[1] + mnu.menux2[1]) / 2, 759);
    frame();  // the mouse arrives over the next title
    frame();  // and the open menu follows it, without a press
    EXPECT_EQ(prg.menu_up, 1);
    // Clicking an item in the frame loop delivers it.
    mouse(PLAT_MSG_MOUSEMOVE, (mnu.itemx1[1][1] + mnu.itemx2[1][1]) / 2, mnu.itemy1[1][1] + 5);
    mouse(PLAT_MSG_LBUTTONDOWN, (mnu.itemx1[1][1] + mnu.itemx2[1][1]) / 2, mnu.itemy1[1][1] + 5);
    frame();
    EXPECT_EQ(stub_last_menu_code, 400);
    EXPECT_EQ(prg.menu_up, -1);
}

// ---------------------------------------------------------------- keys

TEST(KeyTranslation, CodesCharactersAndKinds)
{
    const struct {
        unsigned vk;
        bool shift, ctrl;
        int lang;
        int code;
        char character;
        int kind;
    } cases[] = {
        {PLAT_VK_UP, false, false, 0, KEY_UP, '&', KIND_SPECIAL},
        {PLAT_VK_UP, true, false, 0, KEY_SHIFT_UP, '&', KIND_SPECIAL},
        {PLAT_VK_LEFT, true, true, 0, KEY_SHIFT_LEFT, '%', KIND_SPECIAL},  // Ctrl does not change kind 1
        {PLAT_VK_TAB, false, false, 0, KEY_TAB, '\t', KIND_SPECIAL},
        {PLAT_VK_NUMPAD0 + 8, false, false, 0, KEY_PAD8, '8', KIND_SPECIAL},
        {'A', false, true, 0, KEY_NONE, 'a', KIND_CTRL},
        {'A', true, false, 0, KEY_NONE, 'A', KIND_CHAR},
        {'1', true, false, 0, KEY_NONE, '!', KIND_CHAR},
        {'0', true, false, 0, KEY_NONE, ')', KIND_CHAR},
        {PLAT_VK_SEMICOLON, false, false, 0, KEY_NONE, ';', KIND_CHAR},
        {PLAT_VK_SEMICOLON, true, false, 0, KEY_NONE, ':', KIND_CHAR},
        {PLAT_VK_MINUS, false, false, 0, KEY_NONE, '-', KIND_CHAR},
        {PLAT_VK_MINUS, true, false, 0, KEY_NONE, '_', KIND_CHAR},
        {PLAT_VK_EQUALS, true, false, 0, KEY_NONE, '+', KIND_CHAR},
        {PLAT_VK_GRAVE, true, false, 0, KEY_NONE, '~', KIND_CHAR},
        {PLAT_VK_BACKSLASH, true, false, 0, KEY_NONE, '|', KIND_CHAR},
        {'6', false, false, 1, KEY_NONE, '-', KIND_CHAR},  // French: the 6 key is the underscore key
        {PLAT_VK_RETURN, false, false, 0, KEY_RETURN, '\r', KIND_CHAR},
        {PLAT_VK_BACK, false, false, 0, KEY_DELETE, '\b', KIND_CHAR},
        {PLAT_VK_DELETE, false, false, 0, KEY_DELETE, 127, KIND_CHAR},  // no full stop
        {PLAT_VK_SHIFT, true, false, 0, KEY_SHIFT, 16, KIND_CHAR},
        {PLAT_VK_F1, false, false, 0, KEY_F1, 0, KIND_CHAR},  // no 'p'
        {PLAT_VK_F1 + 11, false, false, 0, KEY_F12, 0, KIND_CHAR},
        {PLAT_VK_F1 + 9, false, false, 0, KEY_NONE, 0, KIND_CHAR},  // F10 has no code
        {PLAT_VK_INSERT, false, false, 0, KEY_INSERT, 0, KIND_CHAR},  // no '-'
        {PLAT_VK_NUMPAD0 + 7, false, false, 0, KEY_NONE, '7', KIND_CHAR},
        {PLAT_VK_QUOTE, false, false, 0, KEY_NONE, '\'', KIND_CHAR},
        {PLAT_VK_QUOTE, true, false, 0, KEY_NONE, '"', KIND_CHAR},
        // The paging keys press the commands of their codes' characters.
        {PLAT_VK_PAGEUP, false, false, 0, KEY_NONE, '!', KIND_CHAR},
        {PLAT_VK_PAGEDOWN, false, false, 0, KEY_NONE, '"', KIND_CHAR},
        {PLAT_VK_PAGEDOWN, true, false, 0, KEY_NONE, '"', KIND_CHAR},
        {PLAT_VK_END, false, false, 0, KEY_NONE, '#', KIND_CHAR},
        {PLAT_VK_HOME, false, false, 0, KEY_NONE, '$', KIND_CHAR},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.vk);
        const key_press k = key_translate(c.vk, c.shift, c.ctrl, c.lang);
        EXPECT_EQ(k.code, c.code);
        EXPECT_EQ(k.character, c.character);
        EXPECT_EQ(k.kind, c.kind);
    }
}

class KeyDispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        fresh_records();
        wnd.top_win = WIN_MAIN;
    }
    void TearDown() override { program_hooks = stub_program_hooks(); }
    static void press(unsigned vk, bool shift = false, bool ctrl = false) { VEZEZU_handlekey_mods(vk, shift, ctrl); }
};

TEST_F(KeyDispatch, TheProgramGetsKindsAndKeys)
{
    press(PLAT_VK_UP, true);
    EXPECT_EQ(stub_last_key_kind, KIND_SPECIAL);
    EXPECT_EQ(stub_last_key, 50000);
    press(PLAT_VK_UP);
    EXPECT_EQ(stub_last_key, 0x7E00);
    press('A', false, true);
    EXPECT_EQ(stub_last_key_kind, KIND_CTRL);
    EXPECT_EQ(stub_last_key, 'a');
    EXPECT_EQ(inp.key_pressed, 'a');
    press(PLAT_VK_PAGEDOWN);
    EXPECT_EQ(stub_last_key_kind, KIND_CHAR);
    EXPECT_EQ(stub_last_key, '"');
    const int before = stub_key_calls;
    press(PLAT_VK_F1);  // no program takes function keys here: nothing arrives
    EXPECT_EQ(stub_key_calls, before);
}

TEST_F(KeyDispatch, TypedTextGoesToTheFieldAndNotToTheProgram)
{
    mnu.entry_field = 3;
    press('A', true);
    press('B');
    press('1');
    EXPECT_STREQ(g_cs_input, "Ab1");
    press(PLAT_VK_BACK);
    EXPECT_STREQ(g_cs_input, "Ab");
    press(PLAT_VK_CONTROL, false, true);  // a key that shows nothing types nothing
    press(PLAT_VK_SHIFT, true);
    press(PLAT_VK_PAGEDOWN);  // nor do the paging keys, whose characters are commands
    press(PLAT_VK_HOME);
    EXPECT_STREQ(g_cs_input, "Ab");
    EXPECT_EQ(stub_key_calls, 0);  // no letter leaked to the program
    press(PLAT_VK_MINUS);          // the field keys end the entry and type nothing
    EXPECT_EQ(mnu.entry_field, -1);
    EXPECT_STREQ(g_cs_input, "Ab");
    EXPECT_EQ(stub_key_calls, 1);

    // Backspace takes a whole letter: an accented one is two or three bytes of UTF-8, and a
    // lone byte above 127 (a language file's own code) is a letter of its own.
    const struct {
        const char *text, *after;
    } backs[] = {
        {"Z\xC3\xBCrich \xC3\xBC", "Z\xC3\xBCrich "},
        {"a\xE2\x80\x91", "a"},
        {"a\xB0", "a"},
        {"\xC3", ""},
        {"", ""},
    };
    for (const auto &b : backs) {
        std::strcpy(g_cs_input, b.text);
        press(PLAT_VK_BACK);
        EXPECT_STREQ(g_cs_input, b.after) << b.text;
    }

    // The text keeps at most 499 characters.
    mnu.entry_field = 0;
    std::memset(g_cs_input, 'x', 499);
    g_cs_input[499] = 0;
    press('Q');
    EXPECT_EQ(std::strlen(g_cs_input), 499u);

    // The file-save window types its name without the program seeing the letters.
    mnu.entry_field = -1;
    wnd.top_win = WIN_FILE_SAVE;
    g_cs_input[0] = 0;
    const int before = stub_key_calls;
    press('F', true);
    EXPECT_STREQ(g_cs_input, "F");
    EXPECT_EQ(stub_key_calls, before);
}

TEST_F(KeyDispatch, ReturnClosesAProgramWindowAfterTheProgramSawIt)
{
    VEZEZU_window_open(5, 600.0f, 400.0f, "");
    press(PLAT_VK_RETURN);
    EXPECT_EQ(stub_last_key, '\r');
    EXPECT_EQ(stub_top_win_at_key, 5);
    EXPECT_EQ(return_hit, 1);
    EXPECT_EQ(wnd.top_win, WIN_MAIN);
}

TEST_F(KeyDispatch, FunctionKeysGoOnlyToAProgramThatTakesThem)
{
    static int got;
    got = -1;
    program_hooks.function_key = [](int n) { got = n; };
    const struct {
        unsigned vk;
        bool shift;
        int n;
    } cases[] = {{PLAT_VK_F1, false, 50}, {PLAT_VK_F1 + 8, false, 58}, {PLAT_VK_INSERT, false, 59},
                 {PLAT_VK_F1 + 10, false, 60}, {PLAT_VK_F1 + 11, true, 73}, {PLAT_VK_F1 + 4, true, 66}};
    for (const auto &c : cases) {
        press(c.vk, c.shift);
        EXPECT_EQ(got, c.n) << c.vk;
    }
    EXPECT_EQ(stub_key_calls, 0);
    mnu.entry_field = 1;
    std::strcpy(g_cs_input, "ab");
    press(PLAT_VK_INSERT);  // taken as a function key: the text stays
    EXPECT_STREQ(g_cs_input, "ab");
}

// Each program names its menu codes in one table: each name is the English item its comment
// quotes (a name given another number would send another command than it says), and every item
// that sends a command has a name.
TEST(MenuCodeNames, EachProgramNamesEveryItemAsItsMenusHoldIt)
{
    const struct {
        const char *program, *header;
        std::vector<std::string> prefixes;
    } programs[] = {
        {"Vantrel", "simulator/records/HL_TYPES_SET.H", {"CMD_"}},
        {"Hullwright", "WIN-Hullwright/PLN_MAIN.H", {"PLN_CMD_", "PLN_WIN_"}},
        {"Terrashaper", "WIN-Terrashaper/WRL_MAIN.H", {"WRL_CMD_"}},
        {"Wingsmith", "WIN-Wingsmith/AFL_MAIN.H", {"AFL_CMD_"}},
        {"Skyteller", "WIN-Skyteller/SKYT_MAIN.H", {"SKYT_CMD_"}},
    };
    for (const auto &p : programs) {
        SCOPED_TRACE(p.program);
        std::vector<kvtest::quoted_name> names;
        for (const std::string &prefix : p.prefixes) {
            const auto some = kvtest::quoted_names(p.header, prefix);
            EXPECT_FALSE(some.empty()) << prefix;
            names.insert(names.end(), some.begin(), some.end());
        }
        for (const std::string &wrong : kvtest::names_unlike_their_items(names, kvtest::menu_items(p.program)))
            ADD_FAILURE() << wrong;
        for (const std::string &item : kvtest::items_without_a_name(names, p.program))
            ADD_FAILURE() << "no name for the item " << item;
    }
}

}  // namespace
