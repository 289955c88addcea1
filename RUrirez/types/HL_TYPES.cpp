#include "HL_TYPES.H"

#include "HL_PROGRAM.H"

int app_id = APP_VANTREL;
std::FILE *xer = nullptr;

program_state_struct prg;
cons_struct con;
float rgb_gload = 1.0f;
program_hooks_struct program_hooks;

render_struct ren;
nav_struct nav;
atmosphere_struct atm;
enviro_struct env;
misc_struct msc;
inet_struct net;

// Each plane slot's aircraft and flight state: read and written by the formats, the flight
// model and the drawing alike.
pln_struct pln[PLANE_SLOTS];
flt_struct flt[PLANE_SLOTS];
