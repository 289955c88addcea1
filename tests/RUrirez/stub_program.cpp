// A stand-in program for the shared library's tests: it answers the library's calls and does nothing.
#include "HL_TYPES.H"

int WinMain(void *, void *, char *, int) { return 0; }
void APPLICATION_update() {}
void APPLICATION_handlemenu(int) {}
void APPLICATION_handlekey(int, int) {}
int handle_prefs(int, int, char *) { return 0; }
