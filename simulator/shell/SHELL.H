// The simulator shell: the top of the simulator, the one subsystem that knows all the
// others. It writes the frame's order of work (SIM_FRAME) and fills the other subsystems'
// tables of upward calls at start-up.
#pragma once

#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"

// The simulator's part of the contract with the library, handed over in its table; also
// the command bus (APPLICATION_handlemenu) and key handler the lower subsystems reach
// through their service tables.
int WinMain(void *instance, void *previous_instance, char *command_line, int show_flag);
void APPLICATION_update();
void APPLICATION_handlemenu(int code);
void APPLICATION_handlekey(int kind, int key);
int handle_prefs(int kind, int use, char *path);

// The simulator's table for the library: its contract and its additions to the shared
// start-up, frame and shut-down.
program_hooks_struct SIM_program_hooks();
void SIM_frame_draw();
int SIM_menu_check(int menu, int item);

// Fills scn_services, fm_services, pio_services, ren_services, pnl_services and
// lnk_services with the shell's and the higher subsystems' services.
void SIM_install_services();
