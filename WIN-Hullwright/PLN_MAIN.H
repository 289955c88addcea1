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
    int rotate_code;       // the command that started the automatic turn (827 or 828), else 0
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
