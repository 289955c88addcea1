// Hullwright, the aircraft editor: its settings record, the program's answers to the
// library's calls, the file commands and the start-up. It edits the aircraft pln[0] and the
// weapon of slot 24 (WPN_EDIT_SLOT); pln[1] is its spare record for reading.
#pragma once

#include <cstddef>

struct program_hooks_struct;

// The settings Hullwright keeps in its preferences, stored whole as the file's first block.
// Written by the program's main thread only: the commands, the frame and the windows.
// Why its own record: the editor's texture sizes, weapon flag and drawing switches, which the
// library reaches only through the hooks Hullwright points at them.
struct set_struct {
    char weapn_name[500];  // the weapon being edited: its file name ...
    char weapn_path[500];  // ... and its path
    int acf_mod;           // the aircraft changed since it was read or saved (any click in a window)
    int wpn_mod;           // the weapon changed since it was read or saved (any click in the weapon editor)
                           // (as stored, each: an end from outside kept the changes in a recovery file)
    int show_panel;        // the panel window shows the panel picture
    int rotate_code;       // the automatic turn's command (PLN_CMD_TURN_ONCE or _TWICE), else 0
    int ins_sel;           // the selected panel slot of the panel window, 0..199
    float fuse_zoom;       // zoom of the body views, 1..100
    float fuse_osx;        // offset of the body views
    float fuse_osy;
    float rotate;          // automatic turn of the empty screen's view: degrees done ...
    float rotate_max;      // ... and where it stops
    float interface_x;     // centre of the panel window's palette, 165..857
    float interface_y;     //                                    196..654
    int edit_type;         // body editing mode, 0..2
    int has_t_pln_fuse_top;  // reference pictures loaded into textures 1000, 1001 and 1002
    int has_t_pln_fuse_lft;
    int has_t_pln_totl_any;
    int move_cons;         // the preview animates the controls
    int blue_sky;          // not used (its place in the file is kept)
    int draw_wire;         // the preview is a wireframe with markers
    int lite_tex;          // the preview uses the night-lighting textures
    // The selected tab of each tabbed window (the window table names their windows).
    int limsW_tab, engnW_tab, wingW_tab, stabW_tab, addiW_tab, pylnW_tab;
    int miscW_tab, naceW_tab, gearW_tab, foilW_tab, wdefW_tab, wbldW_tab;
    // Of texture 500 + i: the picture's width and height and its power-of-two texture size,
    // recorded as the pictures load (entry 502 is the reference picture of texture 1002).
    float dx_use[503];
    float dy_use[503];
    float dx_tot[503];
    float dy_tot[503];
};
extern set_struct set;

// The preference file holds the record as it lies in memory.
static_assert(sizeof(set_struct) == 9176, "the preference file's first block is the settings record");
static_assert(offsetof(set_struct, acf_mod) == 1000 && offsetof(set_struct, wpn_mod) == 1004 &&
                  offsetof(set_struct, fuse_zoom) == 1020 && offsetof(set_struct, edit_type) == 1048 &&
                  offsetof(set_struct, blue_sky) == 1068 && offsetof(set_struct, limsW_tab) == 1080 &&
                  offsetof(set_struct, wbldW_tab) == 1124 && offsetof(set_struct, dx_use) == 1128 &&
                  offsetof(set_struct, dy_use) == 3140 && offsetof(set_struct, dx_tot) == 5152 &&
                  offsetof(set_struct, dy_tot) == 7164,
              "the settings record keeps the preference file's offsets");

// ---- The windows -------------------------------------------------------------------------

// Hullwright's own windows, by id (the platform's windows are in HL_GRAPH.H). A window's id is
// the code of the menu item that opens it, whose English words its comment quotes; its title,
// size and code are its row of the window table (PLN_WINDOWS.H).
enum {
    PLN_WIN_SPEEDS = 400,              // "Speeds, limits, names, lights"
    PLN_WIN_PANEL = 401,               // "Panel"
    PLN_WIN_CUSTOM_INSTRUMENTS = 402,  // "Custom instruments"
    PLN_WIN_ENGINES = 404,             // "Engines"
    PLN_WIN_SYSTEMS = 405,             // "Systems"
    PLN_WIN_WINGS = 407,               // "Wings"
    PLN_WIN_STABILIZERS = 408,         // "Stabilizers"
    PLN_WIN_ADDITIONAL_WINGS = 409,    // "Additional wings"
    PLN_WIN_PYLONS = 410,              // "Pylons"
    PLN_WIN_FUSELAGE = 412,            // "Fuselage"
    PLN_WIN_MISC_BODIES = 413,         // "Miscellaneous bodies"
    PLN_WIN_NACELLES = 414,            // "Nacelles"
    PLN_WIN_GEAR_FAIRINGS = 415,       // "Gear fairings"
    PLN_WIN_CONTROL_SURFACES = 417,    // "Control surfaces"
    PLN_WIN_LANDING_GEAR = 419,        // "Landing gear"
    PLN_WIN_WEIGHT = 421,              // "Weight and balance"
    PLN_WIN_AIRFOILS = 600,            // "Airfoils"
    PLN_WIN_ROTORS = 602,              // "Vectoring and rotors"
    PLN_WIN_MIXING = 603,              // "Control mixing"
    PLN_WIN_AUGMENTATION = 605,        // "Stability augmentation"
    PLN_WIN_WEAPON_STATIONS = 607,     // "Weapon stations"
    PLN_WIN_WEAPON_EDITOR = 608,       // "Weapon editor"
};

// ---- The menu commands -------------------------------------------------------------------

// The code each menu item sends to APPLICATION_handlemenu (a key sends its item's code); a
// window's item sends the window's id (above). Each name's comment quotes its English item.
enum {
    PLN_CMD_ABOUT = 0,                    // "About Hullwright..."
    PLN_CMD_NEW = 200,                    // "New aircraft"
    PLN_CMD_OPEN = 201,                   // "Open aircraft..."
    PLN_CMD_SAVE = 202,                   // "Save aircraft"
    PLN_CMD_SAVE_AS = 203,                // "Save aircraft as..."
    PLN_CMD_QUIT = 205,                   // "Quit   [Ctrl+Q]"
    PLN_CMD_VIEW_ABOVE = 800,             // "From above"
    PLN_CMD_VIEW_BELOW = 801,             // "From below"
    PLN_CMD_VIEW_SIDE = 802,              // "From the side, left"
    PLN_CMD_VIEW_FRONT = 803,             // "From the front"
    PLN_CMD_VIEW_BEHIND = 804,            // "From behind"
    PLN_CMD_TURN_LEFT = 806,              // "Turn left   [A]"
    PLN_CMD_TURN_RIGHT = 807,             // "Turn right   [D]"
    PLN_CMD_ROLL_UP = 808,                // "Roll up   [W]"
    PLN_CMD_ROLL_DOWN = 809,              // "Roll down   [S]"
    PLN_CMD_PAN_LEFT = 811,               // "Pan left   [Left]"
    PLN_CMD_PAN_RIGHT = 812,              // "Pan right   [Right]"
    PLN_CMD_PAN_UP = 813,                 // "Pan up   [Up]"
    PLN_CMD_PAN_DOWN = 814,               // "Pan down   [Down]"
    PLN_CMD_PAN_LEFT_FINE = 816,          // "Pan left, fine   [Shift+Left]"
    PLN_CMD_PAN_RIGHT_FINE = 817,         // "Pan right, fine   [Shift+Right]"
    PLN_CMD_PAN_UP_FINE = 818,            // "Pan up, fine   [Shift+Up]"
    PLN_CMD_PAN_DOWN_FINE = 819,          // "Pan down, fine   [Shift+Down]"
    PLN_CMD_ZOOM_IN = 821,                // "Zoom in   [=]"
    PLN_CMD_ZOOM_OUT = 822,               // "Zoom out   [-]"
    PLN_CMD_ZOOM_IN_FINE = 824,           // "Zoom in, fine   [+]"
    PLN_CMD_ZOOM_OUT_FINE = 825,          // "Zoom out, fine   [_]"
    PLN_CMD_TURN_ONCE = 827,              // "Turn around once"
    PLN_CMD_TURN_TWICE = 828,             // "Turn around twice"
    // Round the sections of a kind of body (F1-F5), then smooth it along (F6-F9, Insert):
    // each group in the order fuselage, nacelles, miscellaneous bodies, gear fairings, weapon.
    PLN_CMD_ROUND_FUSELAGE = 1000,        // "Fuselage   [F1]"
    PLN_CMD_ROUND_NACELLES = 1001,        // "Nacelles   [F2]"
    PLN_CMD_ROUND_MISC_BODIES = 1002,     // "Miscellaneous bodies   [F3]"
    PLN_CMD_ROUND_GEAR_FAIRINGS = 1003,   // "Gear fairings   [F4]"
    PLN_CMD_ROUND_WEAPON = 1004,          // "Weapon   [F5]"
    PLN_CMD_SMOOTH_FUSELAGE = 1006,       // "Fuselage   [F6]"
    PLN_CMD_SMOOTH_NACELLES = 1007,       // "Nacelles   [F7]"
    PLN_CMD_SMOOTH_MISC_BODIES = 1008,    // "Miscellaneous bodies   [F8]"
    PLN_CMD_SMOOTH_GEAR_FAIRINGS = 1009,  // "Gear fairings   [F9]"
    PLN_CMD_SMOOTH_WEAPON = 1010,         // "Weapon   [Insert]"
    PLN_CMD_ANIMATE_CONTROLS = 1012,      // "Animate the controls"
    PLN_CMD_WIREFRAME = 1013,             // "Wireframe   [Space]"
    PLN_CMD_NIGHT_LIGHTING = 1014,        // "Night lighting"
    PLN_CMD_RELOAD_TEXTURES = 1016,       // "Reload textures   [R]"
    PLN_CMD_PAINT_OUTLINE = 1017,         // "Make paint outline bitmap"
    PLN_CMD_TOUCH_UP_TEXTURES = 1018,     // "Touch up textures"
    PLN_CMD_RESAVE_ALL = 1020,            // "Re-save all aircraft"
};

// ---- The program's part of the contract with the library -------------------------------

int WinMain(void *instance, void *previous_instance, char *command_line, int show_flag);
void APPLICATION_update();
void APPLICATION_handlemenu(int code);
void APPLICATION_handlekey(int kind, int key);
// F1-F9 and Insert (the tenth key; F10 is the system's) as 50-59, with Shift 62-73.
void function_key(int code);
int handle_prefs(int kind, int use, char *path);

// What Hullwright adds to the shared start-up and frame, and its own set-up after
// VEZEZU_init: the defaults, the preferences, the instrument pictures, the last aircraft
// and weapon.
program_hooks_struct hullwright_hooks();
void hullwright_setup();

// ---- Files -----------------------------------------------------------------------------

// Saves pln[0] to its path; with save_as, or when the aircraft has no name yet, the save
// chooser asks first (a cancel gives 0). ".acf" is added to a path and name without it.
// 1 when written.
int write_acf(int save_as);
// Reads the aircraft named by pln[0].name and .path through the spare record: only a read
// that succeeds replaces pln[0] (then its weapons, the weapon being edited from its file and
// its textures load, and both changed-flags clear). On a failure with ask the user is told
// and the previous aircraft stays; without ask a new default aircraft is made. check is
// ACF_check's mode. 1 when read.
int read_acf(int ask, int check);
// The save questions: nonzero to go on, 0 to cancel (a refused question or a failed save).
int check_acf_save();
// The folder the airfoil window's file buttons open: the aircraft's own "airfoils" beside it when
// it has one, else the installation's "Airfoils".
void airfoils_folder(char (&out)[500]);
int check_wpn_save();
// The new default aircraft with its 25 default weapons, unchanged and unnamed.
void new_aircraft();
// Re-saves every aircraft under "Aircraft" at any depth in the current format and lists
// those that could not be in one notice at the end; the aircraft being edited comes back.
void batch_update();
// Re-saves every aircraft in the folder (ending with ':') and its sub-folders, each folder
// entered once.
void handle_level(const char *folder);

// 1 while the batch runs: commands wait, the screen only shows what is being re-saved.
extern int batch_running;

// The first pair of catalogue entries (neither retired) naming the same picture: 1 and
// their codes, else 0. Checked on the whole catalogue at start-up.
int ins_duplicate(const char *const *paths, int count, int *first, int *second);
