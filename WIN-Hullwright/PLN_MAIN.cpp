// Hullwright: entry point and its answers to the library's calls.
#include "PLN_MAIN.H"

#include <cstring>

#include "HL_TYPES.H"
#include "Hl_MNW.H"
#include "IO_PRF.H"

set_struct set;

static void clear_records() { std::memset(&set, 0, sizeof set); }

int WinMain(void *instance, void *previous_instance, char *, int show_flag)
{
    program_hooks_struct hooks{};
    hooks.APPLICATION_update = APPLICATION_update;
    hooks.APPLICATION_handlemenu = APPLICATION_handlemenu;
    hooks.APPLICATION_handlekey = APPLICATION_handlekey;
    hooks.handle_prefs = handle_prefs;
    hooks.clear_records = clear_records;
    return VEZEZU_main(APP_HULLWRIGHT, instance, previous_instance, show_flag, hooks);
}

// The main screen is empty until the program's own windows arrive.
void APPLICATION_update() {}
void APPLICATION_handlemenu(int) {}
void APPLICATION_handlekey(int, int) {}
// The shared frame reads and writes the resolution file; this program's own fields
// join it with its settings windows.
int handle_prefs(int kind, int use, char *path) { return PRF_frame(kind, use, path, nullptr); }
