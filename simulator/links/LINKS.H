// Data output, network, plug-in host and cockpit hardware: the services the shell may
// call. What it needs of the shell it asks through lnk_services.
#pragma once

#include "HL_TYPES.H"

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
// Offers the camera to the plug-ins: 0 when one has written the viewpoint, the view angles
// and the zoom (and the cockpit look pitch and heading are then 0), 1 otherwise.
int plugin_camera_hook(float *x, float *y, float *z, float *the, float *psi, float *phi, float *zoom);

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
    // shell: the code of a peer's "menu selection": only starts are carried out (1), the
    // rest is logged and dropped (0). The receiver calls this, never handlemenu.
    int (*network_command)(int code);
    // shell: a peer's "sit selection": a plain situation file name, else logged and dropped.
    int (*network_situation)(const char *name);
    // shell: applies a received snapshot to plane slot p (a = b, t = 0, from_net 1).
    int (*snapshot_unpack)(snap_struct a, snap_struct b, float t, int from_net, int p);
};
extern links_services lnk_services;

// ---- Network (stand-ins in standins.cpp) ----------------------------------------------------
// Re-reads each enabled peer slot's address into got_ip.
void UDP_init();
// Calls of UDP_init so far (kept by the stand-in for its callers' tests).
extern int udp_init_calls;
// Sends label, index byte, platform byte and len bytes of data to peer slot `slot` when it is
// enabled and addressed.
void UDP_send(const char *label, int index, const char *data, int len, int slot);
// A test's view of every packet UDP_send would put on the wire (null: none).
extern void (*udp_send_hook)(const char *label, int index, const char *data, int len, int slot);
// A received "SNAP" datagram's payload for plane slot `index`: a payload of 200 bytes is
// kept in net_snap_rcv and, for a slot below the number of aircraft, applied to that plane.
// Any other size is dropped.
void UDP_take_snap(const char *data, int len, int index);
extern snap_struct net_snap_rcv;
// The last world state, snapshot and data rows sent.
extern stat_struct net_stat_snd;
extern snap_struct net_snap_snd;
extern data_struct net_data_snd[200];

// ---- Data output (stand-ins) --------------------------------------------------------------
// Row `row` of the data table: mode 1 fills net_data_snd[slot], 2 writes "Data.out",
// 4 records the graph sample.
void out_dat(int mode, int row, int slot);
// Resets the graph ring and the data file's column titles.
void reset_data_io();

// ---- Cockpit hardware (stand-ins) ---------------------------------------------------------
void HARDWARE_init();
void HARDWARE_send_motion();
