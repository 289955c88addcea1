// Wingsmith: entry point and its answers to the library's calls.
#include "AFL_MAIN.H"

#include <cstring>

#include "HL_TYPES.H"
#include "Hl_MNW.H"
#include "IO_PRF.H"

set_struct set;

static void clear_records() { std::memset(&set, 0, sizeof set); }

int WinMain(void *instance, void *previous_instance, char *, int show_flag)
{
    program_hooks_struct hooks{};
    hooks.clear_records = clear_records;
    return VEZEZU_main(APP_WINGSMITH, instance, previous_instance, show_flag, hooks);
}

// The main screen is empty until the program's own windows arrive.
void APPLICATION_update() {}
void APPLICATION_handlemenu(int) {}
void APPLICATION_handlekey(int, int) {}

// The preference file's body is the settings record, byte for byte.
static void prefs_fields(int kind, int use)
{
    if (kind == 0 || kind == 4 || kind == 5 || kind == 6) xblk_io(1, &set, use, sizeof set);
}

int handle_prefs(int kind, int use, char *path) { return PRF_frame(kind, use, path, prefs_fields); }
