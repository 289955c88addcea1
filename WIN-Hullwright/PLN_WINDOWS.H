// Hullwright's windows: the window table (titles, sizes, tab strips and each window's code),
// the program's window opener with its backgrounds, and the window groups, one source file
// each, that the frame runs by the open window's id.
#pragma once

#include "PLN_MAIN.H"

// ---- The window table ---------------------------------------------------------------------

// One window: its title (a language text), size, tab strip and code.
struct pln_window {
    int id;
    int title;
    float dx, dy;
    int set_struct::*tab;  // the selected tab, kept in the settings; null: no tab strip
    int first_tab, tabs;   // the language text of the first tab's label, and how many (at most 8)
    // Draws and runs the window's widgets once a frame; `top` is the height its tab strips
    // take below the window's top (0, 34, or 64 with the body windows' second strip).
    void (*code)(int win, float top);
};

// The row of a window id; null for any other id (the platform's windows, window 0, an
// id of the menus without a row), which opens screen-sized without a title.
const pln_window *pln_window_row(int id);
// Every row, for whoever walks the table (the preference checks read the tab counts).
extern const pln_window pln_windows[];
extern const int pln_window_count;

// The body views: the four body windows and the weapon editor (whose tab 3 is the
// weapon's body); the arrow and zoom keys move these views.
int is_body_view(int win);
// The windows that show the second tab strip of the body editing modes now.
int has_body_mode_strip(int win);

// The program's version of VEZEZU_startwind (program_hooks.startwind): size, title and
// placement from the table, the background picture (the start picture, the aircraft's
// panel or the stock panel of its cockpit type behind the panel window).
void pln_startwind(int win, const char *why);
// The stock panel picture of a cockpit type ("panels:Panel_General.bmp" ...); null for a
// type without one.
const char *stock_panel(int cockpit_type);

// ---- The window groups -------------------------------------------------------------------
// One source file per group, named in the table.

void speeds_window(int win, float top);    // speeds, limits, names, lights
void panel_windows(int win, float top);    // panel, custom instruments
void engine_window(int win, float top);    // engines
void systems_windows(int win, float top);  // systems, control surfaces
void wing_windows(int win, float top);     // wings, stabilizers, additional wings, pylons
void body_windows(int win, float top);     // the four body windows, and the weapon editor's body page
void gear_window(int win, float top);      // landing gear
void weight_window(int win, float top);    // weight and balance
void foil_windows(int win, float top);     // part airfoils, vectoring and rotors
void mixing_windows(int win, float top);   // control mixing, stability augmentation
void weapon_windows(int win, float top);   // weapon stations, weapon editor

// The three sentences of the stability augmentation window telling what the stability augmentation does, from the
// present values (each number truncated to a whole one, ratios as per cents).
void augmentation_sentences(char (&s1)[500], char (&s2)[500], char (&s3)[500]);

// ---- The panel editor's state (PLN_PANEL) --------------------------------------------------

extern int ins_type_glo;   // the palette's instrument type
extern int ins_list_loc;   // the palette list's highlighted entry
extern char ins_ref_path[500], ins_wrk_path[500];  // the instruments' folder, the one browsed
extern int sel_osx, sel_osy;                        // grab offset of what is dragged
extern int sel_dragging, int_dragging;              // an instrument, the palette, is dragged
// The catalogue code of a picture's full path (matched below the bitmaps folder, without the
// extension, in any letter case); 0 when none matches.
int ins_code_of_path(const char *path);
// The palette one folder up, never above the instruments' folder.
void ins_folder_up();
// The panel taken over from an aircraft the chooser names, read into pln[1]; 1 when copied.
int panel_take_over();
// The decimals of custom item k's value fields.
int custom_item_decimals(int k);
// The x of custom item k's check box and the place its fields are measured from.
float custom_item_x(int k);

// ---- The weapon windows' commands (PLN_WEAPONS) ---------------------------------------------

// Station s empty: no file, attached at 0, 0, 0, no weapon.
void weapon_station_clear(int s);
// A fin's dihedral typed: its other half follows, pointing down when the fin stands upright.
void weapon_fin_dihedral(int fin, float value);
// The edited weapon: a new default one (after the weapon question), saved (under a new name
// with as_new or when it has none; 1 when written), or read from a chosen file (1 when read;
// a file that cannot be read changes neither the weapon nor its name).
void weapon_new();
int weapon_save(int as_new);
int weapon_open();
