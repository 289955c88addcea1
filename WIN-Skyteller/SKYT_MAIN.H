// Skyteller's settings record.
#pragma once

#include "HL_PROGRAM.H"

// The settings Skyteller keeps in its preferences; it grows with the program.
// Why its own record: the briefing's aircraft, airports and cruise; it reads the first part
// of the simulator's preferences and never writes them.
struct set_struct {
    char plane_name[5000];  // the chosen aircraft file's name
    char plane_path[5000];  // and its path
    int dep, arr;           // departure and arrival airports: indexes in vec_apt
    float alt;              // cruise altitude, feet
    float Vcruise;          // cruise speed, knots
    char apt_id_str[8];
};
static_assert(sizeof(set_struct) == 10024, "set_struct is 10,024 bytes");
extern set_struct set;

// The program's part of the contract with the library, handed over in its table.
int WinMain(void *instance, void *previous_instance, char *command_line, int show_flag);
void APPLICATION_update();
void APPLICATION_handlemenu(int code);
void APPLICATION_handlekey(int kind, int key);
// The code each menu item sends to APPLICATION_handlemenu. Each name's comment quotes its
// English item.
enum {
    SKYT_CMD_ABOUT = 0,             // "About Skyteller..."
    SKYT_CMD_WRITE_BRIEFING = 200,  // "Write briefing to Skyteller.txt"
    SKYT_CMD_QUIT = 202,            // "Quit"
};
int handle_prefs(int kind, int use, char *path);
// The program's table for the library (what WinMain hands over).
program_hooks_struct skyteller_hooks();
// Start-up: reads the Earth airport file.
void SKYT_read_airports();
// Start-up after the library's: defaults, airports, aircraft and the weather source.
void SKYT_setup();
// Writes the four texts, each followed by two line ends; 0 with a notice naming the
// path when the file cannot be written.
int SKYT_write_briefing(const char *path);
