/*
 * Holds the single definitions of state objects that other sources share through the headers.
 */
#include "HL_TYPES.H"

#include "HL_PROGRAM.H"

int app_id = APP_VANTREL;
std::FILE *xer = nullptr;

menu_struct mnw;
cons_struct con;
program_hooks_struct program_hooks;

render_struct ren;
nav_struct nav;
atmosphere_struct atm;
enviro_struct env;
misc_struct msc;
inet_struct net;
