// The ATC window as a pilot works it on the built installation, with the keyboard alone:
// Return opens it on the expected call, the arrow keys move its highlight from call to call
// over the blank rows, the mouse moving outside the window (flying the aircraft as its yoke)
// does not pull the highlight away, and Return on a blank row the mouse left highlighted moves
// to a call rather than closing the window with none.
#include <gtest/gtest.h>

#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "PILOT_IO.H"
#include "PLAT.H"
#include "kv_install.H"
#include "picture_run.H"
#include "scene_run.H"
#include "HL_GRAPH.H"
#include "IO_PRF.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace atc_menu_keys_test {

namespace {

constexpr long OPEN_AT = 20;

struct rows_seen {
    int open = 0, at_open = -1, after_down = -1, after_up = -1;
    int over_blank = -1, after_return = -1, open_after_return = 0, page_after_return = -1;
    int open_after_call = 0, page_after_call = -1;
} seen;

void key(int vk)
{
    PLAT_post_message(wnd.wind, PLAT_MSG_KEYDOWN, vk, 0);
    PLAT_post_message(wnd.wind, PLAT_MSG_KEYUP, vk, 0);
}

// The mouse at a point of the layout.
void mouse_at(float x, float y)
{
    const float s = wnd.xy_scale;
    PLAT_post_message(wnd.wind, PLAT_MSG_MOUSEMOVE, 0,
                      PLAT_mouse_lparam(static_cast<int>((x + wnd.xoff) * s), static_cast<int>(dsp.y_res_now - y * s)));
}

void frame_start(long n)
{
    if (n == OPEN_AT) key(PLAT_VK_RETURN);
    if (n == OPEN_AT + 3 || n == OPEN_AT + 5) key(PLAT_VK_DOWN);
    // The mouse moving low on the screen, as the yoke: the highlight stays with the keys.
    if (n == OPEN_AT + 6) mouse_at(300.0f, 40.0f);
    if (n == OPEN_AT + 8) key(PLAT_VK_UP);
    // Over the window's blank row 4 (between AWOS and the flight plan's calls), then Return.
    if (n == OPEN_AT + 10) mouse_at(100.0f, 737.0f - 4.0f * 10.0f + 2.0f);
    if (n == OPEN_AT + 12) key(PLAT_VK_RETURN);
    if (n == OPEN_AT + 15) key(PLAT_VK_RETURN);
}

void after(long n)
{
    if (n == OPEN_AT + 2) seen.open = atc_window_on, seen.at_open = atc_row;
    if (n == OPEN_AT + 7) seen.after_down = atc_row;
    if (n == OPEN_AT + 9) seen.after_up = atc_row;
    if (n == OPEN_AT + 11) seen.over_blank = atc_row;
    if (n == OPEN_AT + 13)
        seen.after_return = atc_row, seen.open_after_return = atc_window_on, seen.page_after_return = atc_page;
    if (n == OPEN_AT + 16) seen.open_after_call = atc_window_on, seen.page_after_call = atc_page;
}

TEST(AtcMenuKeys, TheArrowKeysMoveFromCallToCallAndReturnMakesOne)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    kvtest::temp_dir dir;
    seen = rows_seen{};
    scene_run::hooks h;
    h.frame_start = frame_start;
    h.after_draw = after;
    EXPECT_EQ(scene_run::run_on_fresh_install(dir, OPEN_AT + 18, h), 0);
    // On KSBD's runway with no plan filed: the calls shown are rows 0 (file a plan, the
    // expected one), 2 and 3 (ATIS, AWOS), then 10 and 11 (taxi, take-off) at a towered field.
    EXPECT_EQ(seen.open, 1);
    EXPECT_EQ(seen.at_open, 0);
    EXPECT_EQ(seen.after_down, 3) << "two calls down, over the hidden amendment";
    EXPECT_EQ(seen.after_up, 2);
    EXPECT_EQ(seen.over_blank, 4) << "the mouse over the window takes the highlight";
    EXPECT_EQ(seen.open_after_return, 1) << "Return on the blank row closed the window";
    EXPECT_EQ(seen.after_return, 3);
    EXPECT_EQ(seen.page_after_return, 0);
    EXPECT_EQ(seen.open_after_call, 1);
    EXPECT_EQ(seen.page_after_call, 2) << "the AWOS call's list of airports";
}

}  // namespace

}  // namespace atc_menu_keys_test
