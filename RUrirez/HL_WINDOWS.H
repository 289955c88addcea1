// Logical windows, alerts and the start-up screen.
#pragma once

#include <functional>

enum { ALERT_LANGUAGE = 13, ALERT_ABOUT = 15, ALERT_NOTICE = 16, ALERT_FATAL = 17 };

// Shows four lines and waits for the button; a fatal alert (17) ends the program.
void VEZEZU_alert(int return_win, const char *l1, const char *l2, const char *l3, const char *l4, int type);

// Test seam: when set, alerts are answered by this instead of a window. For a fatal
// alert the program ends after the hook returns; a test hook throws to stay alive.
extern std::function<void(int type, const char *const lines[4])> alert_test_hook;

// What a test hook may throw for a fatal alert.
struct fatal_alert {
    int type;
};
