// Texts of Vantrel's windows that have to fit the room the window leaves them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "HL_BTN.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "HL_MATH_FUN.H"
#include "SHELL.H"
#include "SIM_MAPS.H"
#include "SIM_SETTINGS.H"
#include "english_texts.H"
#include "IO_PRF.H"
#include "RENDERING.H"

namespace {

// The tabs are a fixed 88 units apart: each label has to end before the next tab's face
// begins, or the next tab covers its end.
TEST(WindowTexts, EachTabLabelEndsBeforeTheNextTab)
{
    kvtest::load_english_texts();
    // The label starts 35 units left of the tab's middle; the next tab's face starts 88 - 49
    // units right of it.
    const float room = 35.0f + 88.0f - 49.0f;
    const struct {
        const char *window;
        int first, count;
    } tabs[] = {
        {"joystick", 374, 3},  {"logbook and text pages", 896, 5}, {"data output", 372, 2},
        {"weight", 532, 1},    {"weapons", 543, 1},                {"failures", 544, 1},
        {"failures", 976, 2},  {"failures", 893, 3},               {"maps", 800, 6},
        {"weather", 397, 2},   {"weather", 526, 1},
    };
    for (const auto &t : tabs)
        for (int i = t.first; i < t.first + t.count; ++i) {
            char left[500], right[500], help[500];
            label0to12h(lng.text[i], left, right, help);
            EXPECT_GT(str_dx(left), 0.0f) << t.window << " text " << i << " is empty";
            EXPECT_LE(str_dx(left), room) << t.window << " text " << i << " \"" << left << "\"";
        }
}

// The globe window's help lines: the mouse's latitude and longitude are printed at x 200 (a
// sign cell before it) on the last two rows, so those rows' texts end before it.
TEST(WindowTexts, GlobeHelpLinesLeaveRoomForTheMousePosition)
{
    kvtest::load_english_texts();
    for (int i = 250; i <= 254; ++i) EXPECT_GT(str_dx(lng.text[i]), 0.0f) << i;
    for (int i : {253, 254}) EXPECT_LT(20.0f + str_dx(lng.text[i]), 200.0f - 6.0f) << "\"" << lng.text[i] << "\"";
}

// The map windows' placement inputs stand in the column right of the map: a field's left label
// (ending 12 units before its digits) begins past the map's frame, and its unit (from 12 units
// past the last digit) ends inside the window, in a window as narrow as a small region makes it
// and as wide as the screen.
TEST(WindowTexts, MapPlacementLabelsStayBetweenTheMapFrameAndTheWindowEdge)
{
    kvtest::load_english_texts();
    for (float win_dx : {700.0f, 1024.0f})
        for (int row = 0; row < 3; ++row) {
            const placement_field f = placement_field_at(row, win_dx, 700.0f);
            char left[500], right[500], help[500];
            label0to12h(lng.text[f.text], left, right, help);
            ASSERT_GT(str_dx(left), 0.0f) << f.text;
            ASSERT_GT(str_dx(right), 0.0f) << f.text;
            EXPECT_GE(f.x - 12.0f - str_dx(left), map_frame_right(win_dx) + 4.0f) << "\"" << left << "\" at " << win_dx;
            EXPECT_LE(f.x + 10.0f * float(f.digits) + 12.0f + str_dx(right), win_dx - 4.0f)
                << "\"" << right << "\" at " << win_dx;
        }
}

// A widget's label in a window: the window's width and the widget's x, in layout units.
struct placed_label {
    const char *window;
    float win_dx, x;
    int text;
};

// The sound and options windows stack their check boxes 20 units apart. A label of two lines
// puts its second line 10 units above the next box's first, as close as its own two lines, so
// the column reads as one run of text: each label keeps to one line, and that line ends inside
// the window.
TEST(WindowTexts, CheckBoxColumnsKeepEachLabelOnOneLine)
{
    kvtest::load_english_texts();
    const placed_label rows[] = {
        {"sound", 620, 40, 191},   {"sound", 620, 60, 192},   {"sound", 620, 40, 193},   {"sound", 620, 40, 194},
        {"sound", 620, 40, 195},   {"sound", 620, 40, 196},   {"options", 374, 26, 515}, {"options", 374, 26, 197},
        {"options", 374, 26, 202}, {"options", 374, 26, 203}, {"options", 374, 26, 204}, {"options", 374, 26, 205},
        {"options", 374, 26, 511}, {"options", 374, 26, 516}, {"options", 374, 26, 206}, {"options", 374, 26, 514},
        {"options", 374, 26, 998},
    };
    for (const auto &r : rows) {
        char left[500], right[500], help[500], line1[500], line2[500];
        label0to12h(lng.text[r.text], left, right, help);
        ASSERT_GT(std::strlen(right), 0u) << r.window << " text " << r.text;
        EXPECT_EQ(BTN_util_split_label(right, 2, line1, line2), 1) << r.window << " \"" << right << "\"";
        EXPECT_LE(r.x + 12.0f + str_dx(line1), r.win_dx - 10.0f) << r.window << " \"" << line1 << "\"";
    }
}

// A file field shows the chosen file's name and, after the field, only the right part of its
// label: a label with no right part leaves the field unnamed. The special-start aircraft window
// has five such fields one under the other, so without their names nobody can tell the tanker's
// from the mothership's.
TEST(WindowTexts, FileFieldsNameWhatTheyChoose)
{
    kvtest::load_english_texts();
    const placed_label fields[] = {
        {"special-start aircraft", 810, 55, 618}, {"special-start aircraft", 810, 55, 619},
        {"special-start aircraft", 810, 55, 691}, {"special-start aircraft", 810, 55, 692},
        {"special-start aircraft", 810, 55, 693}, {"movie", 700, 60, 599},
    };
    for (const auto &f : fields) {
        char left[500], right[500], help[500];
        label0to12h(lng.text[f.text], left, right, help);
        EXPECT_GT(str_dx(right), 0.0f) << f.window << " text " << f.text << " \"" << lng.text[f.text] << "\"";
        // The name is drawn 300 units right of the field's button, on one line.
        EXPECT_LE(f.x + 300.0f + str_dx(right), f.win_dx - 10.0f) << f.window << " \"" << right << "\"";
    }
}


// The flight service's runway buttons carry the end's designator on their left. The first column
// keeps it inside the window's frame (at x 10) and a later column's keeps clear of the buttons
// of the column before, for the widest designators the shipped airports use.
TEST(WindowTexts, RunwayButtonsKeepTheirDesignatorsInsideTheFlightServiceFrame)
{
    kvtest::load_english_texts();
    for (const char *designator : {"06R", "36C", "22L", "H10", "18W"}) {
        char number[12], label[500], text[500], left[500], right[500], help[500];
        C_to_C(designator, number);
        runway_label(number, label);
        C_plus_C(label, lng.text[149], text);
        label0to12h(text, left, right, help);
        ASSERT_GT(str_dx(left), 0.0f) << designator;
        EXPECT_GE(runway_button_at(0).x - 12.0f - str_dx(left), 10.0f + 4.0f) << "\"" << left << "\"";
        EXPECT_GE(runway_button_at(4).x - 12.0f - str_dx(left), runway_button_at(3).x + 9.0f + 2.0f) << left;
    }
    // Four to a column, 20 apart, as the flight plan has always laid them out.
    EXPECT_FLOAT_EQ(runway_button_at(3).y, 160.0f);
    EXPECT_FLOAT_EQ(runway_button_at(4).y, 220.0f);
}

// The weather window's sea-level temperature and pressure fields stand beside the choices of
// their units (radio buttons at x 230, 9 units either side): whatever the field prints after
// itself has to end before them, as the choice already names the unit.
TEST(WindowTexts, TheSeaLevelFieldsLeaveTheirUnitChoicesClear)
{
    kvtest::load_english_texts();
    const struct {
        float x;
        int digits, text;
    } fields[] = {{160, 3, 105}, {160, 3, 106}, {150, 4, 107}, {150, 4, 108}};
    for (const auto &f : fields) {
        char left[500], right[500], help[500];
        label0to12h(lng.text[f.text], left, right, help);
        EXPECT_GT(str_dx(left), 0.0f) << f.text;
        EXPECT_LE(f.x + 10.0f * float(f.digits) + 12.0f + str_dx(right), 230.0f - 9.0f - 2.0f)
            << "text " << f.text << " \"" << right << "\"";
    }
}

// The menu bar's menus of the shipped English menu file: each title with its items' texts.
std::map<std::string, std::vector<std::string>> english_menus()
{
    std::ifstream in(std::string(KESTOVAR_SOURCE_DIR) + "/Resources/menus/english/Vantrel.txt");
    std::string line;
    for (int skip = 0; skip < 3 && std::getline(in, line);) ++skip;  // the header and the description
    std::map<std::string, std::vector<std::string>> menus;
    std::vector<std::string> sub_menu, *items = nullptr;  // null: a menu's header line is next
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t sp = line.find(' ');
        if (line.empty() || sp == std::string::npos) {
            items = nullptr;
            continue;
        }
        const std::string number = line.substr(0, sp), text = line.substr(line.find_first_not_of(' ', sp));
        if (items) items->push_back(text);
        else items = number == "0" ? &menus[text] : &sub_menu;
    }
    return menus;
}

std::string lower(std::string s)
{
    for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Texts that send the user to a menu item name it as the menu shows it, under the menu that
// holds it: a notice that names a window the menus do not offer leaves the user looking.
TEST(WindowTexts, TextsNameTheMenuItemsTheyPointTo)
{
    kvtest::load_english_texts();
    const auto menus = english_menus();
    const struct {
        int text;
        const char *menu, *item;
    } pointers[] = {
        {902, "Settings", "Joystick and equipment"},
        {917, "Settings", "Data output and network"},
        {972, "Settings", "Rendering options"},
        {973, "Settings", "Warnings"},
    };
    for (const auto &p : pointers) {
        const std::string text = lower(lng.text[p.text]);
        EXPECT_NE(text.find(lower(p.item)), std::string::npos) << p.text << " \"" << lng.text[p.text] << "\"";
        EXPECT_NE(text.find(lower(std::string(p.menu) + " menu")), std::string::npos) << p.text;
        ASSERT_EQ(menus.count(p.menu), 1u) << p.menu;
        const auto &items = menus.at(p.menu);
        EXPECT_NE(std::find(items.begin(), items.end(), p.item), items.end()) << p.menu << " has no " << p.item;
    }
}

// Each local-map tab is captioned with what it draws (zoomed in, while it rains): the caption
// above the high airways names them, not the navaids every airway tab shows.
TEST(WindowTexts, EachMapTabIsCaptionedWithWhatItDraws)
{
    kvtest::load_english_texts();
    const float rain = atm.rain_set;
    atm.rain_set = 1.0f;
    const float zoom = 6.0f;
    const struct {
        const char *caption, *draws;
        map_tab_flags flags;  // textured, navaids, lines, objects, fixes, low and high airways, radar
    } tabs[] = {
        {"Low airways", "low airways and navaids over plain ground", {0, 1, 0, 0, 1, 1, 0, 0}},
        {"High airways", "high airways and navaids over plain ground", {0, 1, 0, 0, 1, 0, 1, 0}},
        {"Chart", "elevation bands with roads, railways and rivers", {0, 1, 1, 1, 1, 0, 0, 0}},
        {"Weather", "the weather radar over plain ground", {0, 0, 0, 0, 0, 0, 0, 1}},
        {"Terrain", "textured terrain with roads and rivers", {1, 0, 1, 1, 0, 0, 0, 0}},
        {"Elevation", "a colour ramp of elevation", {0, 0, 0, 1, 0, 0, 0, 0}},
    };
    const auto same = [](const map_tab_flags &a, const map_tab_flags &b) {
        return a.textured == b.textured && a.navaids == b.navaids && a.lines == b.lines && a.objects == b.objects &&
               a.fixes == b.fixes && a.low_airways == b.low_airways && a.high_airways == b.high_airways &&
               a.radar == b.radar;
    };
    for (int tab = 0; tab < 6; ++tab) {
        const map_tab_flags f = map_flags(tab, zoom);
        const auto *row = std::find_if(std::begin(tabs), std::end(tabs), [&](const auto &t) { return same(t.flags, f); });
        ASSERT_NE(row, std::end(tabs)) << "tab " << tab << " draws something no caption names";
        char left[500], right[500], help[500];
        label0to12h(lng.text[800 + tab], left, right, help);
        EXPECT_STREQ(left, row->caption) << "tab " << tab << " draws " << row->draws;
        EXPECT_GT(std::strlen(help), 0u) << "tab " << tab << " says more when the mouse is over it";
    }
    atm.rain_set = rain;
}

}  // namespace
