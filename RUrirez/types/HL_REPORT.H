// The one way code below the windows reports a problem: four lines and an alert type.
// The windows install the shower at start-up (VEZEZU_alert); headless tools and tests
// install their own. Until one is installed a report goes to standard error, and a
// fatal one ends the program with status 1.
//
// Only the main thread shows a report. A worker of the pool (HL_THREAD marks its threads)
// queues its report, and the frame loop shows the queue once a frame (report_drain): a
// notice costs the worker nothing, a fatal one holds the worker until the main thread has
// shown it (which ends the program there).
#pragma once

enum { ALERT_LANGUAGE = 13, ALERT_SYSTEM_NOTICE = 14, ALERT_ABOUT = 15, ALERT_NOTICE = 16, ALERT_FATAL = 17 };

using report_shower = void (*)(int return_win, const char *l1, const char *l2, const char *l3, const char *l4,
                               int type);

// Shows (or logs) the four lines as an alert of `type`; a fatal one does not return
// unless the installed shower returns (a test's shower may throw instead).
void report_alert(int return_win, const char *l1, const char *l2, const char *l3, const char *l4, int type);

// A fatal report with no window to return to: the readers' and drawers' way to stop.
void report_fatal(const char *l1, const char *l2 = "", const char *l3 = "", const char *l4 = "");

// How many reports the calling thread has made so far: a caller tells whether a step it
// ran has already told the user.
int report_count();

// Installs the shower (main thread, at start-up); null goes back to standard error.
// Returns the one it replaced.
report_shower report_install(report_shower shower);

// Marks the calling thread as a worker: its reports wait in the queue for the main thread.
void report_on_worker_thread();

// Shows, on the main thread, every report the workers queued, oldest first.
void report_drain();

// The alert log's file name in the installation folder: each program keeps its own
// ("Vantrel Error.out", "Hullwright Error.out" ...), so one program's run never
// overwrites another's.
const char *error_log_name();
// The program's own log: "Vantrel.out" (the simulator's report) or the tool's "Hullwright.out" ...
const char *program_log_name();
// The running program's name ("Vantrel", "Hullwright" ...).
const char *app_name();
// What the running program is, as its usage says ("the flight simulator" ...).
const char *app_purpose();
