// A stand-in program for the shared library's tests: it answers the library's calls and does nothing.
#include "stub_program.H"

#include "HL_TYPES.H"

int stub_update_calls;
int stub_prefs_reads;
int stub_prefs_writes;

int WinMain(void *, void *, char *, int) { return 0; }
void APPLICATION_update() { ++stub_update_calls; }
void APPLICATION_handlemenu(int) {}
void APPLICATION_handlekey(int, int) {}
int handle_prefs(int, int use, char *)
{
    if (use == 7) ++stub_prefs_reads;
    if (use == 8) ++stub_prefs_writes;
    return 0;
}
