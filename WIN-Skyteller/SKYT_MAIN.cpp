// Skyteller: entry point and its answers to the library's calls.
#include "SKYT_MAIN.H"

#include <cstdio>
#include <cstring>

#include "HL_REPORT.H"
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
// Skyteller keeps no preferences of its own: it reads the opening rows of the
// simulator's general file for the last aircraft and weather.
static void skyteller_fields(int kind, int use)
{
    if (kind == 0 || (kind >= 4 && kind <= 6)) PRF_general_rows(use);
}

int handle_prefs(int kind, int use, char *path)
{
    // Refused before the file is opened, so the simulator's file is never touched.
    if (use == PRF_WRITE && (kind == 0 || (kind >= 4 && kind <= 6))) {
        report_alert(0, "Skyteller reads prefs only... not writes!",
                     "This is because Skyteller simply reads the first part of the Vantrel prefs!",
                     "It should never try to save that fraction of the Vantrel prf file!", "", ALERT_FATAL);
        return 0;
    }
    return PRF_frame(kind, use, path, skyteller_fields);
}
