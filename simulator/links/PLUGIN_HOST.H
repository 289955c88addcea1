// The host side of the plug-in manager library: loading it and offering it the
// simulator's drawing passes, keys, clicks, menu items and events.
#pragma once

int plugin_load(char *app_folder);
void plugin_shutdown_hook();
int plugin_draw_hook(int phase);
int plugin_key_hook(int message, int wparam, int lparam);
int plugin_mouse_hook(int x, int y, int down);
int plugin_menu_hook(int code);
int plugin_check_menu_hook(int menu, int item, int *state);
int plugin_menu_item_enabled_hook(int menu, int item);
int plugin_event_hook(int event, int a, int b, int c, int d);
int plugin_planes_to_handle_hook(int count, int at_load);
// Tells the plug-ins that plane slot p now holds the aircraft name at path (stand-in: nobody).
void plugin_update_plane_hook(int p, const char *name, const char *path);
