// The window system's driver: on an X display the X driver first, its failure told, the user's
// own choice left alone. Each case starts the video afresh in a process of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "PLAT.H"

namespace {

struct video_case {
    const char *what;
    const char *display;   // DISPLAY for the case; null keeps the test's own
    const char *driver;    // SDL_VIDEODRIVER for the case; null unsets it
    bool needs_display;    // the case needs the test's own display
    const char *told;      // what PLAT_video_driver() starts with
    bool x_failure_told;   // it names the X driver's failure
};

const video_case cases[] = {
    {"on the test's X display the X driver opens the screen", nullptr, nullptr, true, "x11", false},
    {"an X display that does not answer: the X driver's failure is told", ":4242", nullptr, false, "", true},
    {"a driver the user chose is taken as it is", ":4242", "dummy", false, "dummy", false},
};

// 0 when the case's driver and note are as expected, else a code saying which part is not.
int open_video(const video_case &c)
{
    if (c.display) setenv("DISPLAY", c.display, 1);
    if (c.driver) setenv("SDL_VIDEODRIVER", c.driver, 1);
    else unsetenv("SDL_VIDEODRIVER");
    PLAT_use_system_backend();
    PLAT_display_available();
    const std::string told = PLAT_video_driver();
    std::fprintf(stderr, "video driver: %s\n", told.c_str());
    if (told.rfind(c.told, 0) != 0) return 1;
    const bool x_failure = told.find("(the X driver failed: ") != std::string::npos;
    return x_failure == c.x_failure_told ? 0 : 2;
}

TEST(PlatVideoDeathTest, OnAnXDisplayTheXDriverComesFirstAndItsFailureIsTold)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char *display = std::getenv("DISPLAY");
    for (const video_case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needs_display && !(display && display[0])) continue;
        EXPECT_EXIT(std::exit(open_video(c)), ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
