// Stand-in until the plug-in host is built: no manager library is loaded, so every hook
// gives the answer of a missing entry and the simulator does everything itself.
#include "PLUGIN_HOST.H"

int plugin_load(char *) { return 0; }
void plugin_shutdown_hook() {}
int plugin_draw_hook(int) { return 1; }
int plugin_key_hook(int, int, int) { return 1; }
int plugin_mouse_hook(int, int, int) { return 1; }
int plugin_menu_hook(int) { return 1; }
int plugin_check_menu_hook(int, int, int *) { return 1; }
int plugin_menu_item_enabled_hook(int, int) { return 1; }
int plugin_event_hook(int, int, int, int, int) { return 1; }
int plugin_planes_to_handle_hook(int count, int) { return count; }
