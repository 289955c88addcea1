// The program's table: all the library calls of a program. A record of the lowest tier,
// so the windows, the menus and the frame loop read it alike.
#pragma once

// The version every program states: the about box, --version, the plug-ins' version number.
#define KESTOVAR_VERSION "7.15"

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
    void (*finish_after_saves)();            // shut-down, once the preference files are written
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
    // Ended from outside (a signal, a lost display): the open document's unsaved edit goes to
    // its recovery file, before write_prefs.
    void (*keep_unsaved)();
};
// Written once by VEZEZU_main on the main thread before the start-up (tests set it the
// same way); read-only afterwards, by the main thread only.
// Owned by this types header (defined in HL_TYPES.cpp): tiers from here up read it.
extern program_hooks_struct program_hooks;
