// Vantrel: entry point and its answers to the library's calls.
#include "SIM_MAIN.H"

#include "HL_TYPES.H"
#include "Hl_MNW.H"
#include "IO_PRF.H"
#include "FLIGHT_MODEL.H"
#include "PLUGIN_HOST.H"
#include "SOUND.H"

set_struct set;

int WinMain(void *instance, void *previous_instance, char *, int show_flag)
{
    // What the flight model asks of the subsystems above it.
    fm_services.load_sound = load_sound;
    fm_services.restart_loop_sounds = restart_loop_sounds;
    fm_services.plugin_update_plane = plugin_update_plane_hook;
    fm_services.plugin_event = [](int e, int a, int b, int c, int d) { plugin_event_hook(e, a, b, c, d); };
    return VEZEZU_main(APP_VANTREL, instance, previous_instance, show_flag, SIM_program_hooks());
}

void APPLICATION_update() {}
void APPLICATION_handlemenu(int) {}
void APPLICATION_handlekey(int, int) {}
// The shared frame reads and writes the resolution file; this program's own fields
// join it with its settings windows.
int handle_prefs(int kind, int use, char *path) { return PRF_frame(kind, use, path, nullptr); }
