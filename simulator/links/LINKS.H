// Data output, network, plug-in host and cockpit hardware: the services the shell may
// call. What it needs of the shell it asks through lnk_services.
#pragma once

// ---- Cockpit hardware (HARDWARE) --------------------------------------------------------
// Serial and driver-library cockpit hardware and the shared-memory block.
void HARDWARE_close(int all);

// ---- Plug-in host (PLUGIN_HOST) ----------------------------------------------------------
// The host side of the plug-in manager library: loading it and offering it the
// simulator's drawing passes, keys, clicks, menu items and events.
int plugin_load(char *app_folder);
void plugin_shutdown_hook();
int plugin_draw_hook(int phase);
int plugin_key_hook(int message, int wparam, int lparam);
int plugin_mouse_hook(int x, int y, int down);
int plugin_menu_hook(int code);
int plugin_check_menu_hook(int menu, int item, int *state);
int plugin_menu_item_enabled_hook(int menu, int item);
int plugin_event_hook(int event, int a, int b, int c, int d);
// Tells the plug-ins that plane slot p now holds the aircraft name at path.
void plugin_update_plane_hook(int p, const char *name, const char *path);
int plugin_planes_to_handle_hook(int count, int at_load);

// ---- Network (UDP_NET) ------------------------------------------------------------------
// The UDP network layer: received datagrams, handled once per frame.
void UDP_receive(int event);
void UDP_process();
void UDP_close();

// ---- What the links ask of the shell -----------------------------------------------------
// The shell fills the table at start-up; a null entry does nothing; a test installs its
// own recorders here.
struct links_services {
    void (*handlemenu)(int code);  // shell: a command code from the network, hardware or a plug-in
};
extern links_services lnk_services;
