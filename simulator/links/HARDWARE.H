// The cockpit hardware's private state, shared by its output, input, motion and
// button-panel files.
#pragma once

#include "LINKS.H"

namespace hw {

// The serial port: the descriptor (-1 closed), the console model, the last failure and the
// path and model it failed with, so the once-a-second re-open stays quiet until one changes.
struct port_state {
    int fd = -1;
    int failed = 0;
    char failure[200] = {};
    char failed_path[64] = {};
    int failed_model = 0;
    // The device last opened: the records it was sent are known until another is opened.
    char opened_path[64] = {};
    // The records collected but not yet taken by the port, and since when it took none.
    double stall_since = -1;
};
extern port_state port;

// The console model chosen (0 none).
int console_model();
// Reports a port failure once (message line and the error log) and closes the port.
void port_failed(const char *what, const char *why);
// Writes the line to the error log and, with show, on the message line.
void log_line(const char *line, int show);

// The input decoder's latches, channels and carried byte start afresh (a new port); with
// new_run the calibration notice may be given again.
void input_reset(bool new_run);

// The shared block: opened once a run by the first init (a failure, or another copy that
// writes it, is logged once and never retried), rewritten every cycle, closed at shut-down
// (its name removed when this copy made it).
void shared_map();
void shared_cycle();
void shared_release();

// Button panels: bound at start-up, released at shutdown, one cycle a frame.
void panels_bind();
void panels_release();
void panels_cycle();

}  // namespace hw
