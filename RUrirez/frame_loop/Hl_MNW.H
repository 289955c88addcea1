// Start-up, shut-down and the frame loop of every program: window and OpenGL context,
// folders, constants, the periodic flags, window messages and the menus of the frame.
#pragma once

#include "HL_PROGRAM.H"
#include "HL_TYPES.H"
#include "HL_MATH_FUN.H"  // init_rand_rat, VEZEZU_set_constants: start-up without a window too
#include "IO_UTILS.H"     // VEZEZU_set_folders

// The program instance and show style VEZEZU_main was given, and whether the system window
// has been made and painted once: written by the frame loop alone, main thread.
extern void *active_inst;
extern int active_windstyle;
extern int have_created_ibm_win;
extern int have_done_first_update;

// ---- Start-up and shut-down ------------------------------------------------------------

void VEZEZU_init();
// True until the first VEZEZU_init of the process has cleared its records: they are still the
// zeros of static storage, so the program's clear_records need not write (and page in) them.
bool VEZEZU_first_start();
void VEZEZU_finishup();
int VEZEZU_setres(int set);
int VEZEZU_getcontext();

// Zeroes the records the frame loop, windows and menus fill (prg, clk, pth, dsp, lng, mapv,
// wnd, inp, mvi, mnu), as VEZEZU_init does on every start but a process's first.
void VEZEZU_clear_frame_records();

// One column of the frame profile (profile_chart) when cpu tracing is on and the main screen
// is up: the frame loop's phases and the simulator's.
void frame_profile(const char *phase, int end_line);

// Layout scale and offsets of the screen in use (x_res_now x y_res_now).
void VEZEZU_set_layout_scale();
// The window's drawing area took a new size (a user or the window manager resized it): the
// layout is scaled to it, drawing and clicks alike, and the menu bar stands at its new top.
// The resolution asked for in the preferences stays as it was.
void VEZEZU_window_resized(int width, int height);

// The OpenGL version string names 1.2 or later.
int gl_version_has_12(const char *version);
// The extension string holds the name.
int gl_has_extension(const char *extensions, const char *name);
// The renderer string names one of Mesa's software rasterisers.
int gl_renderer_is_software(const char *renderer);
// The anisotropic filtering the runways ask for: the driver's most, but none (1) from a
// software rasteriser, whose anisotropic sampling of a far, grazing runway stalls single frames.
float gl_anisotropy_to_use(const char *renderer, float most);

// Set when the display could not be set up and the resolution file was reset: the
// shut-down then leaves that file as it is.
extern int res_file_reset;
// Set when VEZEZU_init has finished: only then does the shut-down write the resolution file.
extern int startup_complete;
// A termination signal ends the program: no question, the preference files are written.
extern int terminate_requested;

// ---- One frame ---------------------------------------------------------------------------

void VEZEZU_event_proc();
long IBM_handlewin(void *window, unsigned message, long wparam, long lparam);
// Dispatches every waiting window message.
void VEZEZU_pump_messages();
// Whether the frame under way has handled a window message so far, or a button or key is held.
bool VEZEZU_frame_took_input();

// What the frame loop knows when it decides whether to wait for input before a frame.
struct frame_wait_facts {
    int app;               // app_id
    bool last_frame_idle;  // the last frame took no input, and no button or key was held
    bool nested;           // a frame inside a program's own run of frames
    bool platform_window;  // the platform's modal window is on top
    bool animates;         // the last frame drew something that moves with time alone
    bool paused;           // the simulator is paused
    double due = 0.0;      // seconds until a frame the loop itself needs (a tool tip, the cursor hidden); 0 none
};
// A tool at rest with nothing to draw waits this long for a message: in effect until one comes.
constexpr double FRAME_REST_SECONDS = 3600.0;
// Seconds to wait for the next message before the next frame; 0 draws it at once.
double frame_wait_seconds(const frame_wait_facts &f);

// A new run of the frame loop: the frame's clock and measuring state as at load.
void VEZEZU_reset_frame_state();

// ---- The program's table (program_hooks_struct, program_hooks) is in HL_PROGRAM.H.

// What the command line and the display say before the program reads or writes a file:
// --help and --version print the usage and the version (0), any other argument is refused
// with the usage (2), a start with no display the user would see is told (1) and none of
// these -1: the program starts. On the terminal, for the program's own name (app_id).
int VEZEZU_command_line();

// The whole of every program's WinMain: who it is, its handles and hooks, what its command
// line asks (VEZEZU_command_line: the exit status when it ends the program there), the
// start-up, its own set-up, the frame loop until quit, and the finish. A second instance
// returns 0 at once.
int VEZEZU_main(int app, void *instance, void *previous_instance, int show_flag,
                const program_hooks_struct &hooks, void (*own_setup)() = nullptr);
