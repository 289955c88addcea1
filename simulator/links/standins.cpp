// Stand-ins for the links' services that have not landed yet, one block per module.
// Whoever lands a module deletes its block here: a service left without its real code
// then fails the link.
#include "HL_TYPES_SET.H"
#include "LINKS.H"

// ---- Plug-in host: no manager library is loaded, so every hook gives the answer of a
// missing entry and the simulator does everything itself.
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
int plugin_camera_hook(float *, float *, float *, float *, float *, float *, float *) { return 1; }

// ---- Plug-in host: a plane slot's new aircraft is told to nobody.
void plugin_update_plane_hook(int, const char *, const char *) {}
