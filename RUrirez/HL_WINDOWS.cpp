/*
 * Sends an alert to alert_test_hook when one is set, otherwise to stderr; null lines become empty
 * strings, and a fatal alert exits either way.
 */
#include "HL_WINDOWS.H"

#include <cstdio>
#include <cstdlib>

std::function<void(int type, const char *const lines[4])> alert_test_hook;

void VEZEZU_alert(int, const char *l1, const char *l2, const char *l3, const char *l4, int type)
{
    const char *const lines[4] = {l1 ? l1 : "", l2 ? l2 : "", l3 ? l3 : "", l4 ? l4 : ""};
    if (alert_test_hook) {
        alert_test_hook(type, lines);
    } else {
        for (const char *line : lines) std::fprintf(stderr, "%s\n", line);
    }
    if (type == ALERT_FATAL) std::exit(1);
}
