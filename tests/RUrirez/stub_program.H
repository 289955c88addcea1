// What the stand-in program records of the library's calls, for the tests to read.
#pragma once

#include "Hl_MNW.H"

// The stand-in program's table: its update, menu, key and preference calls record
// themselves below. It is the table in program_hooks when the tests start; a test that
// replaces the table puts this one back (adding its own hooks to it).
program_hooks_struct stub_program_hooks();

extern int stub_update_calls;       // APPLICATION_update
extern int stub_prefs_reads;        // handle_prefs(..., 7, ...)
extern int stub_prefs_writes;       // handle_prefs(..., 8, ...)
extern int stub_menu_calls;         // APPLICATION_handlemenu
extern int stub_last_menu_code;
extern int stub_key_calls;          // APPLICATION_handlekey
extern int stub_last_key_kind, stub_last_key;
extern int stub_top_win_at_key;     // the open window when the last key arrived
extern void (*stub_key_action)(int kind, int key);  // what the program does with a key, when set
