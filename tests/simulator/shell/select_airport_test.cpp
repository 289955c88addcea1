// The Select Airport window as a user meets it on the built installation: it opens with its
// search field taking the keys, an id typed there finds the airport, and Return flies from it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "PLAT.H"
#include "SHELL.H"
#include "kv_install.H"
#include "picture_run.H"
#include "scene_run.H"
#include "HL_GRAPH.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace select_airport_test {

namespace {

constexpr long OPEN_AT = 20;  // the frame the window opens in; a key a frame after it
const char *const TYPED = "klax\r";

struct seen_state {
    int window_open = 0, window_after = -1;
    char airport[5] = "";
    double lat = 0, lon = 0;
} seen;

void frame_start(long n)
{
    const long k = n - OPEN_AT - 2;
    if (k < 0 || k >= static_cast<long>(std::strlen(TYPED))) return;
    const char c = TYPED[k];
    const int vk = c == '\r' ? PLAT_VK_RETURN : c - 'a' + 'A';
    PLAT_post_message(wnd.wind, PLAT_MSG_KEYDOWN, vk, 0);
    PLAT_post_message(wnd.wind, PLAT_MSG_KEYUP, vk, 0);
}

void before(long n)
{
    if (n == OPEN_AT) APPLICATION_handlemenu(CMD_SELECT_AIRPORT);  // Select Airport
}

void after(long n)
{
    if (n == OPEN_AT + 1) seen.window_open = wnd.top_win;
    if (n != OPEN_AT + 20) return;
    seen.window_after = wnd.top_win;
    const int a = msc.loc_apt_wrl;
    if (a >= 0 && a < static_cast<int>(vec_apt.size())) std::memcpy(seen.airport, vec_apt[a].id, 4);
    seen.lat = flt[0].lat, seen.lon = flt[0].lon;
}

TEST(SelectAirport, AnIdTypedIntoTheOpenedWindowAndReturnFlyFromThatAirport)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    kvtest::temp_dir dir;
    seen = seen_state{};
    scene_run::hooks h;
    h.frame_start = frame_start;
    h.before_draw = before;
    h.after_draw = after;
    EXPECT_EQ(scene_run::run_on_fresh_install(dir, OPEN_AT + 22, h), 0);
    EXPECT_EQ(seen.window_open, 2) << "the airport window opened";
    EXPECT_EQ(seen.window_after, 0) << "Return flew from the airport found";
    EXPECT_STREQ(seen.airport, "KLAX");
    // Los Angeles International lies at 33.94 N, 118.41 W.
    EXPECT_NEAR(seen.lat, 33.94, 0.05);
    EXPECT_NEAR(seen.lon, -118.41, 0.05);
}

}  // namespace

}  // namespace select_airport_test
