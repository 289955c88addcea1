// The ATC window as a pilot works it on the built installation, with the keyboard alone:
// Return opens it, the arrow keys move its highlight, and the mouse moving outside the window
// (flying the aircraft as its yoke) does not pull the highlight away.
#include <gtest/gtest.h>

#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "PILOT_IO.H"
#include "PLAT.H"
#include "kv_install.H"
#include "scene_run.H"
#include "HL_GRAPH.H"
#include "IO_PRF.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace atc_menu_keys_test {

namespace {

constexpr long OPEN_AT = 20;

struct rows_seen {
    int open = 0, at_open = -1, after_down = -1, after_up = -1;
} seen;

void key(int vk)
{
    PLAT_post_message(wnd.wind, PLAT_MSG_KEYDOWN, vk, 0);
    PLAT_post_message(wnd.wind, PLAT_MSG_KEYUP, vk, 0);
}

void frame_start(long n)
{
    if (n == OPEN_AT) key(PLAT_VK_RETURN);
    if (n == OPEN_AT + 3 || n == OPEN_AT + 5) key(PLAT_VK_DOWN);
    // The mouse moving low on the screen, as the yoke: the highlight stays with the keys.
    if (n == OPEN_AT + 6) PLAT_post_message(wnd.wind, PLAT_MSG_MOUSEMOVE, 0, PLAT_mouse_lparam(300, dsp.y_res_now - 40));
    if (n == OPEN_AT + 8) key(PLAT_VK_UP);
}

void after(long n)
{
    if (n == OPEN_AT + 2) seen.open = atc_window_on, seen.at_open = atc_row;
    if (n == OPEN_AT + 7) seen.after_down = atc_row;
    if (n == OPEN_AT + 10) seen.after_up = atc_row;
}

TEST(AtcMenuKeys, TheArrowKeysMoveTheHighlight)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    kvtest::temp_dir dir;
    kvtest::lay_out_install(dir.path(), true, true);
    scene_run::mark_welcome_seen(dir.str());
    seen = rows_seen{};
    alert_test_hook = [](int type, const char *const *) {
        if (type == ALERT_FATAL) throw fatal_alert{type};
    };
    scene_run::hooks h;
    h.frame_start = frame_start;
    h.after_draw = after;
    EXPECT_EQ(scene_run::run(dir.str(), OPEN_AT + 12, h), 0);
    alert_test_hook = nullptr;
    EXPECT_EQ(seen.open, 1);
    ASSERT_LE(seen.at_open, 26) << "the highlight starts high enough to move down twice";
    EXPECT_EQ(seen.after_down, seen.at_open + 2);
    EXPECT_EQ(seen.after_up, seen.at_open + 1);
}

}  // namespace

}  // namespace atc_menu_keys_test
