// Texts of Vantrel's windows that have to fit the room the window leaves them.
#include <gtest/gtest.h>

#include "HL_BTN.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "SIM_MAPS.H"
#include "english_texts.H"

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
            label0to12h(mnw.text[i], left, right, help);
            EXPECT_GT(str_dx(left), 0.0f) << t.window << " text " << i << " is empty";
            EXPECT_LE(str_dx(left), room) << t.window << " text " << i << " \"" << left << "\"";
        }
}

// The globe window's help lines: the mouse's latitude and longitude are printed at x 200 (a
// sign cell before it) on the last two rows, so those rows' texts end before it.
TEST(WindowTexts, GlobeHelpLinesLeaveRoomForTheMousePosition)
{
    kvtest::load_english_texts();
    for (int i = 250; i <= 254; ++i) EXPECT_GT(str_dx(mnw.text[i]), 0.0f) << i;
    for (int i : {253, 254}) EXPECT_LT(20.0f + str_dx(mnw.text[i]), 200.0f - 6.0f) << "\"" << mnw.text[i] << "\"";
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
            label0to12h(mnw.text[f.text], left, right, help);
            ASSERT_GT(str_dx(left), 0.0f) << f.text;
            ASSERT_GT(str_dx(right), 0.0f) << f.text;
            EXPECT_GE(f.x - 12.0f - str_dx(left), map_frame_right(win_dx) + 4.0f) << "\"" << left << "\" at " << win_dx;
            EXPECT_LE(f.x + 10.0f * float(f.digits) + 12.0f + str_dx(right), win_dx - 4.0f)
                << "\"" << right << "\" at " << win_dx;
        }
}

}  // namespace
