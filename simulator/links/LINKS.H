// Data output, network, plug-in host and cockpit hardware: the services the shell may
// call. What it needs of the shell it asks through lnk_services.
#pragma once

#include "HL_TYPES.H"
#include "kestovar_plugin.h"

struct plane_inputs;  // the flight model's

// ---- Cockpit hardware (HARDWARE, HARDWARE_INPUT, MOTION, BUTTON_PANELS) -----------------
// The serial flight console on dvc.serial_path, the driver-library button panels and the
// shared-memory block. No port failure ends the flight: it is told once (message line and
// the error log), the console stays off, and the re-open stays quiet until the path or the
// model changes.
//
// Opens the port when a console model is chosen and it is closed; once a run binds the
// button panels and maps the shared block.
void HARDWARE_init();
// Closes the port; with all (shut-down) also releases the panels and the shared block.
void HARDWARE_close(int all);
// One cycle, every frame: output at 20 a second, input, panels, shared block.
void UTIL_cirrus_build();
// The stick and pedals the console sent since the last step, over a step's inputs (the
// shell's hardware stage); the console then forgets them.
void console_stick(plane_inputs &in);
// Sends the changed 4-byte records of the first len bytes of XBYT_ser_new.
void HARDWARE_write_serial(int len);
// Reads at most 200 waiting bytes and decodes them.
void HARDWARE_read_serial();
void HARDWARE_parse_pair(int code, int value);
void HARDWARE_parse_switch(int byte);
// The motion message to peer slot 11.
void HARDWARE_send_motion();
extern unsigned char XBYT_ser_new[100], XBYT_ser_old[100];
// 1 while the console's port is open.
int HARDWARE_port_open();
// The bytes the console has sent that wait in the driver for the next frames.
int HARDWARE_bytes_waiting();
// The reason the port failed this run ("" when it has not).
const char *HARDWARE_port_failure();
// The shared block's name ("/Vantrel_Shared_Memory_Area" unless a test sets its own) and
// size; whether this copy writes it (not when it failed, another running copy writes it, or
// another program replaced it).
void HARDWARE_set_shared_name(const char *name);
enum { HARDWARE_SHARED_BYTES = 264 };
int HARDWARE_shared_ours();
// Forgets the run's hardware state: closes everything, the next init starts afresh (tests).
void HARDWARE_reset_run();
// The driver library the button panels load, below the installation folder.
extern const char *hardware_panel_library;

// ---- Plug-in host (PLUGIN_HOST) ----------------------------------------------------------
// The host side of the plug-in manager library "Resources/plugins/QDRM.so" (its interface:
// plugins/kestovar_plugin.h): loading it and offering it the simulator's drawing passes,
// keys, clicks, menu items and events. Without the library (or an entry) every hook gives
// its default: 1, or `count` for the planes hook, and the simulator does everything itself.
// Loads the manager from app_folder (ending in '/'), hands it the host table and the data
// references when it has its initialise entry, and answers that entry's result.
int plugin_load(char *app_folder);
void plugin_shutdown_hook();
// Drawing phases KV_PHASE_... (kestovar_plugin.h): 0 from a before-phase skips that layer.
int plugin_draw_hook(int phase);
int plugin_key_hook(int message, int wparam, int lparam);
// A press (down 1) or release (0) at layout x, y: 0 when a plug-in took it.
int plugin_mouse_hook(int x, int y, int down);
int plugin_menu_hook(int code);
int plugin_check_menu_hook(int menu, int item, int *state);
int plugin_menu_item_enabled_hook(int menu, int item);
// Event `event` (0-7) with its parameter; the simulator clock goes with it. Also while a
// window is open.
int plugin_event_hook(int event, int param);
// Tells the plug-ins that plane slot p now holds the aircraft name at path.
void plugin_update_plane_hook(int p, const char *name, const char *path);
int plugin_planes_to_handle_hook(int count, int at_load);
// Offers the camera to the plug-ins: 0 when one has written the viewpoint, the view angles
// and the zoom (and the cockpit look pitch and heading are then 0), 1 otherwise.
int plugin_camera_hook(float *x, float *y, float *z, float *the, float *psi, float *phi, float *zoom);
// Loads a library by path (null when it cannot); a name in a library (null handle: null).
void *plugin_load_library(const char *path);
void *plugin_get_proc(void *handle, const char *name);
// Plug-in menus are 820-1018 (1019 is the widget pop-up's). Their items send codes of a band
// of their own, outside every range the shell runs or a peer may send: the command bus
// offers them to the plug-ins only, and drops one nobody claims.
enum {
    PLUGIN_MENU_FIRST = 820,
    PLUGIN_MENU_LAST = 1018,
    PLUGIN_MENU_CODE_FIRST = 1000000,
    PLUGIN_MENU_CODE_LAST = PLUGIN_MENU_CODE_FIRST + (PLUGIN_MENU_LAST - PLUGIN_MENU_FIRST + 1) * 200 - 1
};
int plugin_menu_code(int menu, int item);
bool is_plugin_menu_code(int code);
// Tests: forgets the loaded libraries, entries, table and callback state.
void plugin_host_reset();

// ---- Network transport (UDP_NET) ---------------------------------------------------------
// One UDP socket, non-blocking, bound to every local address; 20 peer slots (net); the
// frame loop's pump drains the socket into a ring of 100 datagrams, handled in arrival
// order by UDP_process. A datagram is taken only from an enabled slot's address or from a
// loopback address (127.0.0.0/8); the port is not compared.
//
// The first call opens the socket on the chosen port; every call parses each enabled slot's
// address into got_ip and, on the tenth-of-a-second frames, sends the next slot of 0-10 its
// keep-alive. A port in use is told once and the simulator runs without the network.
void UDP_init();
// Calls of UDP_init so far (the start-up's tests count them).
extern int udp_init_calls;
// The port the next opening binds: 49000 unless set; 0 takes a free one (tests).
void UDP_set_port(int port);
// The port the socket is bound to; 0 while none is open.
int UDP_port();
// The pump's notice (event 1: datagrams wait): at most 200 datagrams are read per pump.
void UDP_receive(int event);
// Closes the socket (shut-down); a later UDP_init opens it again.
void UDP_close();
// Sends label, index byte, platform byte and len bytes of data to peer slot `slot` when it is
// enabled and addressed. A slot outside 0-19 or a packet of 2,800 bytes or more is logged in
// "Vantrel.out" and not sent.
void UDP_send(const char *label, int index, const char *data, int len, int slot);
// A test's view of every packet UDP_send puts on the wire (null: none).
extern void (*udp_send_hook)(const char *label, int index, const char *data, int len, int slot);
// A datagram as if it had arrived from address `from` (host order, 127.0.0.1 = 0x7F000001):
// the same sender check, size check and ring as the socket's. 1 when queued.
int UDP_feed(const void *data, int len, unsigned from);
// What the network dropped or did, for the network window; counted from the start.
struct udp_counters {
    long received;    // datagrams read from the socket or fed
    long processed;   // datagrams handled by UDP_process
    long refused;     // from an address that is no enabled peer (or a command only a peer may give)
    long malformed;   // too large, wrong size, an index, count or value out of range
    long overflow;    // found the ring full
    int port_in_use;  // the port was taken: no network this run
};
extern udp_counters udp_count;

// ---- Network messages (UDP_MESSAGES) --------------------------------------------------------
// Once per frame, after the pump and before drawing (the drawing handles none):
// each queued datagram is checked, put in this machine's byte order and handed to its
// label's handler. Bad ones are logged in "Vantrel.out", counted and dropped.
void UDP_process();
// Moves the scenery origin to the sender's (ONEP, ALLP).
void UDP_scenery_shift(float lat_ref, float lon_ref);
// Applies net_stat_rcv.
void handle_STAT();
// The weather a "STAT" carries (clouds, winds, visibility, precipitation, sea-level air,
// waves but their direction): with to_world 1 from the record into the world, with 0 from
// the world into the record.
void stat_weather_fields(stat_struct &s, int to_world);
// Applies net_gset_rcv to setting `index` (0-26; others do nothing).
void handle_GSET(int index);
// The last record of each kind received.
extern stat_struct net_stat_rcv;
extern snap_struct net_snap_rcv;
extern onep_struct net_onep_rcv;
extern allp_struct net_allp_rcv;
extern gset_struct net_gset_rcv;
extern iset_struct net_iset_rcv;
extern data_struct net_data_rcv[200];
extern cust_struct net_cust_rcv;
extern text_struct net_text_rcv;
// The values of the "DATA" row being applied (out_dat mode 0 reads them).
extern float net_data_values[8];
// The last world state, snapshot and data rows sent.
extern stat_struct net_stat_snd;
extern snap_struct net_snap_snd;
extern data_struct net_data_snd[200];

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
    void (*init_flt)(int how, int where);  // shell: sets up a flight (TRAI, PATH, placements)
    // shell: places plane slot p (a map placement of another plane)
    void (*init_plane_slot)(int p, float the, float psi, float phi, float x, float y, float z, float V_msc);
    void (*load_traffic_plane)(int p);     // shell: fills an empty plane slot (STAT)
    void (*handlekey)(int kind, int key);  // shell: a key as if pressed (CHAR, the console)
    int (*input_window_page)();  // shell: the joystick window's page while it is open, else -1
    int (*load_aircraft)(int p);  // shell: pln[p].path into slot p, built and drawn (load_aircraft)
};
extern links_services lnk_services;

// ---- Data output (DATA_OUT, DATA_ROWS) ---------------------------------------------------
// The data table: rows 0-106, each up to eight simulator variables with a title. Row `row`
// in mode 0 applies net_data_values (input), 1 fills net_data_snd[slot], 2 writes its values
// to "Data.out", 3 its column titles there, 4 stores graph sample row `slot` (0-4), 5 draws
// the graph legend at x = slot, 6 and 7 draw screen box `slot` (values, titles), 8 draws the
// row's name at (slot / 1000, slot % 1000). Other rows do nothing; another mode is logged.
// Drawing goes through panel_gfx.
enum { DATA_ROWS = 107, DATA_GRAPH_ROWS = 5, DATA_GRAPH_SAMPLES = 1800 };
void out_dat(int mode, int row, int slot);
// At every flight start and when the network window closes: clears the graph history to
// -999, works out set.data_disk_on and writes the title line of the rows going to the file.
// A data file that cannot be written is told once and stays off for the run.
void reset_data_io();
// The graph history, not saved: the time of each sample, the values of the graphed rows
// (-999: no sample) and the sample written last.
extern float data_graph_time[DATA_GRAPH_SAMPLES];
extern float data_graph_history[DATA_GRAPH_ROWS][8][DATA_GRAPH_SAMPLES];
extern int data_graph_next;
// The engine's per-run memories back to the start (tests).
void data_out_reset_run();

// ---- Custom needles and texts (CUSTOM) ------------------------------------------------------
// A received custom needle (net_cust_rcv) or text (net_text_rcv) is kept (plot 0) or the
// kept ones drawn over the panel (plot 1). Both tables are emptied by the first UDP_init.
void handle_CUST(int plot);
void handle_TEXT(int plot);
void custom_tables_clear();

// ---- Element data tables (ELEMENT_DATA) -----------------------------------------------------
// The aerodynamic state of each element of the user aircraft's discs (kind 0), wings (1) and
// stabilisers (2), stacked down the screen in one frame.
void draw_element_data(int kind);
// The tables' layout starts afresh (tests).
void element_data_reset();

