// Movie recording: what the program shows, frame by frame, into a WebM file (VP8), one
// take per recording. The frame loop captures the finished frame before the buffer swap;
// one encoder thread scales and encodes it, so the main thread only reads the picture.
#pragma once

// The movie recording's state: the movie module (this one) finds the encoder, numbers the
// takes and runs the recording; the simulator's movie window and its timing tools set the
// size, the frame rate and the name asked for. Main thread; zeroed at the start of VEZEZU_init.
struct movie_struct {
    int has_movie_encoder;
    char movie_entered_name[500], movie_entered_path[500], movie_actual_path[500];
    int movie_take, movie_in_prog, movie_dx, movie_dy;
    float movie_framerate;
};
extern movie_struct mvi;

// Whether movies can be recorded (the muxer, the encoder and the scaler are there), kept in
// mvi.has_movie_encoder. The first call loads the movie module, so a start does not: only the
// movie window and a recording ask.
int MOV_available();
// Opens the next take's file and starts recording a second later (the key press that asked
// for it is not recorded); a failure is one notice and nothing is recorded.
void MOV_startrecord();
// Called by the frame loop before the buffer swap while mvi.movie_in_prog is set.
void MOV_addframe();
// Drains the encoder, finishes the file and stops.
void MOV_stoprecord();
// Stops a recording still running.
void MOV_close();
// Why recording is not available ("" when it is).
const char *MOV_missing();

// The file of take `take` for the entered path: less its ".mov" or ".webm" ending, plus
// " take-N.webm". 0 when it would not fit 499 characters.
int movie_file_name(const char *entered, int take, char *out, int size);
// The take after `last` whose file is not on disk yet.
int movie_next_take(const char *entered, int last);

// The frame-rate gate: the time of the last recorded frame (the recording's start before the
// first). A frame is due once 1 / fps has passed; its duration is the time since the last
// recorded frame in 1/600 s, 1 to 60.
struct movie_gate {
    double old_time = 0.0;
};
// The duration of the frame due at `now`, or 0 when none is due.
int movie_gate_due(const movie_gate &g, double now, float fps);

// The recording's counts: frames read from the screen, frames handed to the encoder (one
// recorded frame later) and frames dropped (queue full).
struct movie_counts {
    int captured, recorded, dropped;
};
movie_counts movie_recording_counts();
// Waits until the encoder has taken every queued frame (runs on a scripted clock, which
// would otherwise outrun it).
void movie_encoder_wait();
// How OpenGL's buffer functions are found (tests give the test window's).
extern void *(*movie_gl_proc)(const char *name);
