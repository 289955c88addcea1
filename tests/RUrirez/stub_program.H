// What the stand-in program records of the library's calls, for the tests to read.
#pragma once

extern int stub_update_calls;       // APPLICATION_update
extern int stub_prefs_reads;        // handle_prefs(..., 7, ...)
extern int stub_prefs_writes;       // handle_prefs(..., 8, ...)
