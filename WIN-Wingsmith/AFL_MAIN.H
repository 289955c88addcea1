// Wingsmith, the airfoil editor: its settings record, the plot and its commands.
// It edits curve set [0][0] of airfoil 0 of plane slot 0 (pln[0].afl[0]).
#pragma once

struct program_hooks_struct;

// The settings Wingsmith keeps in its preferences, stored whole as the file's body.
// Why its own record: the plot's range and the airfoil file in hand, all the editor keeps.
struct set_struct {
    int full_range;    // plot -180..+180 degrees instead of -20..+20
    int airfoil_mod;   // the airfoil changed since it was last loaded or saved; as stored: an end
                       // from outside kept the changes in the airfoil's recovery file
    char C_file[500];  // name of the current airfoil file
    char C_path[500];  // path of the current airfoil file
};
static_assert(sizeof(set_struct) == 1008, "the preference file holds the settings record as it lies in memory");
extern set_struct set;

// The program's part of the contract with the library, handed over in its table.
int WinMain(void *instance, void *previous_instance, char *command_line, int show_flag);
void APPLICATION_update();
void APPLICATION_handlemenu(int code);
void APPLICATION_handlekey(int kind, int key);
int handle_prefs(int kind, int use, char *path);

// ---- The plot ----------------------------------------------------------------------------

// The plot rectangle, in layout units: its top, with the top value's label, stands under the
// gold header of the plot's frame (10 .. 740, the header its top 22).
constexpr float screen_x1 = 370.0f, screen_y1 = 20.0f, screen_x2 = 1004.0f, screen_y2 = 708.0f;
// Where -20 and +20 degrees lie on the full-range axis: 160 of its 360 degrees on each side.
constexpr float screen_x_n160 = screen_x1 + 4.0f / 9.0f * (screen_x2 - screen_x1);
constexpr float screen_x_p160 = screen_x2 - 4.0f / 9.0f * (screen_x2 - screen_x1);

// The multipliers that bring each curve into the plot's -1..1.
constexpr float cls = 0.5f;
constexpr float cms = 1.0f;
float cds();  // 50, or 0.5 in the full-range view

enum { SCALE_LIFT = 0, SCALE_DRAG = 1, SCALE_MOMENT = 2 };
extern int scale_type;  // the curve whose values the grid shows
extern float scan_x;    // x of the read-out line

// The first and last table rows the plot shows.
int plot_row_lo();
int plot_row_hi();

// Where table row `row` with the scaled value `value` lies on the plot; 1 when the point
// is inside the plot rectangle (a value outside -1..1 is not).
int elementpoint_xy(int row, float value, float *x, float *y);
// Emits that point as a vertex of the line strip being drawn when it is inside; 1 when it was.
int elementpoint(int row, float value);
// The row under plot x (the nearest one of the rows shown).
int row_at_x(float x);

// ---- Commands ----------------------------------------------------------------------------

// The code each menu item sends to APPLICATION_handlemenu. Each name's comment quotes its
// English item.
enum {
    AFL_CMD_ABOUT = 0,         // "About Wingsmith..."
    AFL_CMD_NEW = 200,         // "New airfoil"
    AFL_CMD_OPEN = 201,        // "Open airfoil..."
    AFL_CMD_SAVE = 202,        // "Save airfoil"
    AFL_CMD_SAVE_AS = 203,     // "Save airfoil as..."
    AFL_CMD_RESAVE_ALL = 205,  // "Re-save all airfoils"
    AFL_CMD_QUIT = 207,        // "Quit   [Ctrl+Q]"
    AFL_CMD_FULL_RANGE = 400,  // "Full range, -180 to +180 degrees"
};

// The default parameters (the linear lift range keeps its value), an untitled airfoil with
// no file, its tables generated.
void reset_to_default();
// New, Open or Quit (AFL_CMD_NEW, _OPEN, _QUIT), once unsaved changes are dealt with.
void dothing(int code);
// Saves the airfoil to set.C_path (a new airfoil without a file asks for a name first);
// 1 when it was written, else the unsaved-changes flag stays set.
int save_airfoil();
// Re-saves every airfoil under "Airfoils" and, at any depth, under "Aircraft".
void batch_update();
// Re-saves every airfoil in the folder (ending with a separator) and its sub-folders.
void handle_level(const char *folder);

// ---- Start-up ------------------------------------------------------------------------

// What Wingsmith adds to the shared start-up and frame, and its own set-up after
// VEZEZU_init: the start-up screen, the defaults, the preferences and the last airfoil.
program_hooks_struct wingsmith_hooks();
void wingsmith_setup();
