// The simulator shell: the top of the simulator, the one subsystem that knows all the
// others. It writes the frame's order of work (SIM_FRAME) and fills the other subsystems'
// tables of upward calls at start-up.
#pragma once

#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"

struct plane_inputs;  // the flight model's

// The simulator's part of the contract with the library, handed over in its table; also
// the command bus (APPLICATION_handlemenu) and key handler the lower subsystems reach
// through their service tables.
int WinMain(void *instance, void *previous_instance, char *command_line, int show_flag);
void APPLICATION_update();
void APPLICATION_handlemenu(int code);
void APPLICATION_handlekey(int kind, int key);
// While a message to the other player is typed, its text is the platform's text input; this
// takes it, after each pump of the keys and before the Return that sends it.
void SIM_take_typed_message();
int handle_prefs(int kind, int use, char *path);

// The simulator's table for the library: its contract and its additions to the shared
// start-up, frame and shut-down.
program_hooks_struct SIM_program_hooks();
// What Quit keeps (general and pilot preferences, the logbook entry); a window close and a
// termination signal keep the same.
void SIM_quit_saves();
// The simulator's frame, the frame loop's hook: the step (what moves with time, once), the
// picture, then the update (APPLICATION_update).
void SIM_frame_draw();
// The frame's picture of the flight as it stands: the scene, panel and overlays. It only
// reads: drawn a second time, it leaves every record as the first drawing left it.
void SIM_frame_picture();
int SIM_menu_check(int menu, int item);

// Fills scn_services, fm_services, pio_services, ren_services, pnl_services and
// lnk_services with the shell's and the higher subsystems' services.
void SIM_install_services();
// Waits on the program clock without drawing a frame (the crash's pause before its notices):
// messages that arrive meanwhile stay queued for the next frame; a clock that never moves
// (a test's standing clock) is not waited on for ever. fm_services.wait_without_drawing.
void SIM_wait_without_drawing(float seconds);

// ---------------------------------------------------------------------------
// Aircraft into a plane slot (SIM_AIRCRAFT_LOAD).

// The simulator's load of slot p: the flight model's build (load_plane, whose answer it
// gives), then, when the slot got a new aircraft, aircraft_presentation. The notices of one
// load (each damaged file it meets) are shown together when it ends.
int load_aircraft(int p);
// After a build of slot p: its textures and shadow (rendering), for slot 0 the cockpit
// (panel) and its sounds (pilot_io), then the plug-ins' "plane loaded" event.
void aircraft_presentation(int p);
// The program's language set-up (the library's setupforlang): the defaults and, with
// reload, the default aircraft in slot 0 with its presentation.
void sim_language_setup(int reload);
// What the scenery reports when the texture resolution changed: every slot flown loaded
// again, the flying window, the region shifted and the flight set up anew.
void texture_resolution_changed();

// ---------------------------------------------------------------------------
// Plane snapshot.

enum { REPLAY_RING_SIZE = 9000 };

// The replay ring: plane 0 recorded ten times a second; zeroed at start-up.
extern snap_struct replay_ring[REPLAY_RING_SIZE];
// Where the frame update writes next, and the replay's own counters.
extern int replay_ring_index;
extern int replay_ring_play, replay_ring_first, replay_ring_last;

// Local-origin offsets of each planet: the origin lies this far north and east of the
// region's south-west corner.
extern const float region_origin_lat_os[2];
extern const float region_origin_lon_os[2];

// Fills rec from plane slot p (and env, nav, the frame clock clk). Each digit group is clamped to its width.
void snapshot_pack(snap_struct *rec, int p);
// Applies a and b interpolated by t to plane slot p; from_net 1 follows a received
// snapshot (a = b, t = 0). A record with a non-finite value, an origin off the planet or a
// slot outside 0-9 is dropped: 0, nothing changed. 1 when applied.
int snapshot_unpack(snap_struct a, snap_struct b, float t, int from_net, int p);
// Re-expresses the point given against the origin (*lat_ref, *lon_ref) against the current
// origin and makes that the reference.
void xyz_to_local_origin(float *x, float *y, float *z, float *lat_ref, float *lon_ref);
// The origin code of a snapshot and its decoding.
int snapshot_origin_code(int lat_sou, int lon_wes);
void snapshot_origin_decode(int code, int *lat, int *lon);

// ---------------------------------------------------------------------------
// Preferences, situations and movies.

// The notice of a situation or movie at `path` that handle_prefs refused: missing, or of a
// format this version does not read.
void sim_situation_refused_notice(const char *path);
// The precipitation grid of the situation or movie just read, laid over the region its
// flight loaded; nothing when the file kept no weather (older files) or it was used already.
void situation_weather_restore();

// ---------------------------------------------------------------------------
// Window table.

// The simulator's VEZEZU_startwind: the window table, its transitions and map sizes.
void SIM_startwind(int win, const char *why);
// Size in layout units and title of window `win` as the table gives them.
void SIM_window_size(int win, float *dx, float *dy);
void SIM_window_title(int win, char *out, int size);

// ---------------------------------------------------------------------------
// Flight set-up, traffic and logbook.

// Puts the user's aircraft into a new flight: `how` START_AT_AIRPORT at the selected airport
// (`where` START_AT_RAMP, START_ON_RUNWAY or on a final), CMD_OPEN_SITUATION a situation,
// CMD_OPEN_MOVIE a movie, START_AT_POSITION the start block's position, or a special start's
// code (CMD_START_..., CMD_APPROACH_..., CMD_REENTRY_...); any other code resets the flight in
// place (HL_TYPES_SET.H names them).
void init_flt(int how, int where);
// An airport start the program picks itself (at its start, after an aircraft is opened): when
// the user aircraft cannot take off from the selected runway (or, for the ramp, from any of the
// selected airport's), the selection moves to the nearest runway it can, as after a crash.
// Gives the `where` to start with.
int airport_start_for_aircraft(int where);
// Flight starts asked so far and the last one's arguments; traffic loads asked so far (what
// their callers' tests read).
extern int init_flt_count, init_flt_last_how, init_flt_last_where;
extern int traffic_loads;
// Gives empty plane slot p (1-9) an aircraft from the aircraft tree; a filled slot is kept.
void load_traffic_plane(int p);
// Flight set-ups and traffic loads asked so far, and the last set-up's kinds: a record the
// start-up's and the command bus's tests read.
extern int init_flt_count, init_flt_last_how, init_flt_last_where;
extern int traffic_loads;
// (Re)starts slot p's flight (1-9): attitude in degrees, local position, speed in m/s.
void init_plane_slot(int p, float the, float psi, float phi, float x, float y, float z, float V_msc);
// The controls shared by the airport (2), weather (8), date/time (9) and quick-flight (13)
// windows, drawn and handled once per frame.
void flight_setup_panel(int mode);
// The airport diagram of the airport window: apt's runways fitted into (x1, y1)-(x2, y2)
// with a 10 % margin, from the pavement's own corner function, around their own origin
// (env and the map settings untouched).
void draw_apt_diagram(int apt, float x1, float y1, float x2, float y2);
// The diagram's runway outlines in screen units (corners in pavement order), at most
// max_quads; the count drawn.
int apt_diagram_outline(int apt, float x1, float y1, float x2, float y2, float (*quads)[4][2], int max_quads);
void logbook_read();
void logbook_write();
// The keypad's yoke keys pressed since the last step, moving a step's inputs in their order
// (the input step's keys; SIM_KEYS), then forgotten.
void keypad_yoke_keys(plane_inputs &in);
// The pilot's inputs (SIM_INPUTS): the step that reads the devices, keys, hardware, network
// and plug-ins, in that order, into the input record of planes 0..n-1 (the only writer of the
// record), and the record plane_cycle(p) takes this frame.
void read_inputs(int n);
const plane_inputs &step_inputs(int p);
// The nearer navaid of a search (SIM_RUNWAY_NAVAID) and the runway caption.
int navaid_nearer(int i, float *best);
void runway_label(char *number, char *out);
// The map windows (15, 18, 23): -999 a frame of the open one; a key's view change: 0 up,
// 1 down, 2 left, 3 right, 4 zoom in, 5 zoom out. The last key and the keys so far.
void map_window(int key);
extern int map_window_last, map_window_calls;
// The 3-D terrain window (16) and the globe window (17), a frame each.
void terrain_3d_window();
void globe_window();
// The command bus's view commands (1000-1024).
void view_command(int code);

// ---------------------------------------------------------------------------
// Settings windows, a frame each while open: rendering and language (6), weather (8), date
// and time (9), weight, fuel and weapons (10), failures (11), planet constants (22).
void rendering_window();
void weather_window();
void date_time_window();
void weapons_window();
void failures_window();
void planet_consts_window();
// Sound (5), movie (7), options (12), special-start aircraft (14), credits (1), airport (2),
// quick flight (13), logbook (20), text pages (21) and flight service (24), a frame each.
void sound_window();
void movie_window();
void options_window();
void special_acf_window();
void credits_window();
void airport_window();
void quick_flight_window();
void logbook_window();
void text_pages_window();
void flight_service_window();
// Draws and handles the row of failure kind `kind` (0-173) of plane 0 at (x, y): its mode,
// and for modes 1-4 its value. Another kind draws nothing; a mode outside 0-6 becomes 0
// with a line in the alert log.
void util_set_fail_sit(int kind, float x, float y, const char *label);
// Hours the fuel on board lasts at the engines' full fuel flow; 999.9 with no flow.
float fuel_endurance_hrs();

// ---------------------------------------------------------------------------
// The per-frame update.

// The open window's frame (1-24): its row of the window table.
void sim_window_frame(int win);
using sim_window_fn = void (*)();
// The table's row for window `win` (null outside 1-24).
sim_window_fn sim_window_row(int win);
// Window 4, the input window: axes and buttons, response and calibration, equipment and
// the serial console (pages of set.joyW_tab).
void joystick_window();
// The input window's page while it is open, else -1 (the console widens its calibration on page 1).
int joystick_window_page();
// The update's own state back to its start (the tests' fresh run).
void SIM_update_reset();

// ---------------------------------------------------------------------------
// General initialisation and start-up.

// The simulator's one-time set-up: sound, speech, stars, sea models, keys, chatter, defaults.
void sim_init();
// What a start without a sound device says: a notice the first time on this installation
// (set.no_sound_told, kept in the general preferences), then a line in the alert log; the
// Sound window says it too.
extern const char *const no_sound_line;
void sim_no_sound_notice();
// The key file's bytes (buf may be null when len is 0): the letter and version lines, then one
// key per line of the 96 commands into set.key_map; a wrong version or a short file gets a notice.
void key_file_parse(const unsigned char *buf, int len, const char *path);
// Zoom of the 3-D terrain window.
extern float map3d_zoom;
// The start-up after the platform is up: preferences, aircraft, navigation data, the first
// flight, the first-run notice, the network and the first window.
void SIM_own_setup();
// Each announced step of the start-up, and "ready to go" (null: none; the tests' recorder).
extern void (*setup_step_hook)(const char *step);

// ---------------------------------------------------------------------------
// Command bus, keys, logbook and flight plan.

// Plane 0 as it was when replay began.
extern snap_struct saved_flight_snap;
// The flight-model visualisation level 0-5 (command 1202).
extern int flow_vis_level;
// Default visibility per planet, metres.
extern float planet_vis_default[2];
// The file browser the bus, the logbook and the flight plan use (tests put their own chooser).
extern int (*shell_opensave)(int win, int ftype, char *name, char *path);
// The flight start the bus calls (init_flt; tests put a recorder).
extern void (*shell_init_flt)(int how, int where);
// Finds msc.apt_id_str in vec_apt (the last match) and moves plane 0 and the origin there.
void select_airport_by_id();
// The one entry for command codes a peer sends: only starts (over a navaid, the special
// starts, at a local airport) are carried out; anything else goes to the alert log.
// 1 when carried out.
int SIM_network_command(int code);
// A situation a peer names: a plain file name in the situation folder, opened as command
// 203 opens a chosen one. Any other name goes to the alert log: 0.
int SIM_network_situation(const char *name);

// The function keys of the throttle quadrant (n = 50-61, with Shift 62-73).
void function_key(int n);
// The key table: the name of each of the 96 keyboard commands (by key_map entry, KEY_CMD_ in
// HL_TYPES_SET.H) and of the keys the handler fixes, as the key file
// "Resources/keys/Vantrel.txt" lists them after each key. A command named "no action" does
// nothing.
extern const char *const key_command_names[KEY_COMMANDS];
// The action of keyboard command `slot` alone, whatever else shares its key: what a key press
// runs for each command bound to its character, and what a panel button runs for its own.
// Slots outside 0..95, and the pause and zoom slots the handler keeps, do nothing.
void run_key_command(int slot);
struct fixed_key {
    const char *key, *name;
};
extern const fixed_key fixed_keys[];
extern const int fixed_key_count;
// Elapsed time of the last view key and of the last knob key.
extern float view_key_time, knob_key_time;

// The pilot logbook: a new entry for this flight (the current one when it flew 0.05 h or
// less), an empty logbook, and its file log_path + msc.log_pilot.
void logbook_new_entry();
void logbook_clear();
// The flight set up last starts from the current airport; the line the flight model opens at
// its first frame names it, though the airport nearest the aircraft may have changed by then
// (a heliport under a final).
void logbook_flight_starts();
void logbook_open_flight();
// Reads a logbook held in memory (after its header); what logbook_read does with the file.
void logbook_parse(const unsigned char *buf, int pos, int len);
// 1 when a logbook file may not be written back (another version, or more entries than kept).
extern int logbook_keep_file;

// Loads (WIN_FILE_OPEN) or saves (WIN_FILE_SAVE) the flight-management plan through the file browser.
void fms_plan_file(int win);
// Reads a plan held in memory (the whole file): 1 and applied, or 0 and the plan unchanged.
// An entry of unknown type, without a finite position or naming no record of its list loads
// empty, with one log line naming the file (`name`) and the entry.
int fms_plan_parse(const unsigned char *buf, int len, const char *name = "");
// Shows a text page (CMD_OPEN_TEXT_PAGE) or a checklist (any other code) held in memory: the text cut to
// its buffer, the checklist at most 200 lines of 149 characters, blank lines dropped.
void text_or_checklist_parse(int code, const unsigned char *buf, int len);
