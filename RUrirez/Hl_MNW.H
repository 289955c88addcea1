// Start-up, shut-down and the frame loop of every program: window and OpenGL context,
// folders, constants, the periodic flags, window messages and the menus of the frame.
#pragma once

#include "HL_TYPES.H"

// ---- Start-up and shut-down ------------------------------------------------------------

void VEZEZU_init();
void VEZEZU_finishup();
int VEZEZU_setres(int set);
int VEZEZU_getcontext();
void init_rand_rat();

// Layout scale and offsets of the screen in use (x_res_now x y_res_now).
void VEZEZU_set_layout_scale();
// The unit constants of con and the sine and cosine tables.
void VEZEZU_set_constants();
// Reads "terrain:land_use.txt" into the land-use table of ren and checks its textures.
void VEZEZU_read_land_use();

// The OpenGL version string names 1.2 or later.
int gl_version_has_12(const char *version);
// The extension string holds the name.
int gl_has_extension(const char *extensions, const char *name);

// Set when the display could not be set up and the resolution file was reset: the
// shut-down then leaves that file as it is.
extern int res_file_reset;
// Set when VEZEZU_init has finished: only then does the shut-down write the resolution file.
extern int startup_complete;
// The window was asked to close and the program's Quit has not taken it yet.
extern int close_requested;
// A termination signal ends the program: no question, the preference files are written.
extern int terminate_requested;

// ---- One frame ---------------------------------------------------------------------------

void VEZEZU_event_proc();
long IBM_handlewin(void *window, unsigned message, long wparam, long lparam);
// Dispatches every waiting window message.
void VEZEZU_pump_messages();

// A new run of the frame loop: the frame's clock and measuring state as at load.
void VEZEZU_reset_frame_state();

// ---- The program's table: all the library calls of a program ----------------------------
// Every program hands its table to VEZEZU_main at start-up; the library calls nothing of
// the program by name. The first four are the contract every program fills (the functions
// keep those names in the program); the rest are what a program adds to the shared
// start-up and frame: the simulator fills most of them (its drawing phases, sound,
// network, plug-ins), the tools few. A null entry does nothing.
struct program_hooks_struct {
    void (*APPLICATION_update)();                       // once a frame: draw and run the open window
    void (*APPLICATION_handlemenu)(int code);           // a menu item or command code was chosen
    void (*APPLICATION_handlekey)(int kind, int key);   // a key the platform did not use
    int (*handle_prefs)(int kind, int use, char *path); // the program's preferences block (null: 0)
    void (*clear_records)();                 // zero the program's own records (its set ...)
    void (*init_extras)();                   // last step of the start-up
    void (*finish_before_prefs)();           // shut-down, before the resolution file is written
    void (*finish_after_display)();          // shut-down, after the display mode is restored
    void (*frame_after_menu_slide)();        // after the open menu followed the mouse
    void (*frame_after_pump)();              // after the window messages were handled
    void (*frame_draw)();                    // in place of background and APPLICATION_update
    int (*key_filter)(unsigned message, long wparam, long lparam);  // 0: the key is taken
    int (*mouse_filter)(int x, int y, int down);                     // 0: the click is taken
    void (*user_message)(long lparam);       // the program's own message PLAT_MSG_USER
    int (*menu_item_enabled)(int menu, int item);
    int (*menu_check)(int menu, int item);   // -1 no mark, 0 mark off, 1 mark on
    void (*setupforlang)(int reload);        // the program's part of the language set-up
    int (*menu_code)(int code);              // a chosen menu code runs only when this gives non-zero
    void (*main_screen_click)();             // a click on the main screen after the menus had it
    void (*function_key)(int n);             // F1-F9, Insert, F11, F12 as 50-61, with Shift 62-73
    void (*startwind)(int win, const char *why);  // the program's own window table opens its windows
    // The window was asked to close: the program's own Quit (its question first). 0 when
    // it cannot take it now (the request waits). Null: the program ends at once.
    int (*close_window)();
    void (*write_prefs)();                   // the program's own preference files, on a termination signal
};
extern program_hooks_struct program_hooks;

// The whole of every program's WinMain: who it is, its handles and hooks, the start-up,
// its own set-up, the frame loop until quit, and the finish. A second instance returns 0
// at once.
int VEZEZU_main(int app, void *instance, void *previous_instance, int show_flag,
                const program_hooks_struct &hooks, void (*own_setup)() = nullptr);
