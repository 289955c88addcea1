/*
 * Hands alerts to an installed shower, or prints them to stderr and exits on a fatal one;
 * report_install returns the previous shower so the caller can restore it.
 */
#include "HL_REPORT.H"

#include <cstdio>
#include <cstdlib>

namespace {
report_shower installed = nullptr;
}

void report_alert(int return_win, const char *l1, const char *l2, const char *l3, const char *l4, int type) {
    if (installed) {
        installed(return_win, l1, l2, l3, l4, type);
        return;
    }
    std::fprintf(stderr, "%s\n%s\n%s\n%s\n", l1 ? l1 : "", l2 ? l2 : "", l3 ? l3 : "", l4 ? l4 : "");
    if (type == ALERT_FATAL) std::exit(1);
}

report_shower report_install(report_shower shower) {
    report_shower before = installed;
    installed = shower;
    return before;
}
