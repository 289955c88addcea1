// Skyteller: entry point and its answers to the library's calls.
#include "SKYT_MAIN.H"

#include <cstdio>
#include <cstring>

#include "HL_TYPES.H"
#include "Hl_MNW.H"
#include "IO_APT.H"
#include "IO_PRF.H"

set_struct set;

static void clear_records() { std::memset(&set, 0, sizeof set); }

// The briefing looks airports up in the Earth airport file.
void SKYT_read_airports()
{
    std::snprintf(mnw.apt_path, sizeof mnw.apt_path, "%.480sapt.dat", ear_path);
    IO_apt(0);
}

int WinMain(void *instance, void *previous_instance, char *, int show_flag)
{
    program_hooks_struct hooks{};
    hooks.APPLICATION_update = APPLICATION_update;
    hooks.APPLICATION_handlemenu = APPLICATION_handlemenu;
    hooks.APPLICATION_handlekey = APPLICATION_handlekey;
    hooks.handle_prefs = handle_prefs;
    hooks.clear_records = clear_records;
    return VEZEZU_main(APP_SKYTELLER, instance, previous_instance, show_flag, hooks, SKYT_read_airports);
}

// The main screen is empty until the program's own windows arrive.
void APPLICATION_update() {}
void APPLICATION_handlemenu(int) {}
void APPLICATION_handlekey(int, int) {}
// The shared frame reads and writes the resolution file; this program's own fields
// join it with its settings windows.
int handle_prefs(int kind, int use, char *path) { return PRF_frame(kind, use, path, nullptr); }
