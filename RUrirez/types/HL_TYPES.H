// The shared records and the contract between the library and each program.
#pragma once

#include "HL_TYPES_MNW.H"  // program state prg, constants con, the alert log
#include "HL_TYPES_AFL.H"  // airfoil_struct
#include "HL_TYPES_ACF.H"  // pln_struct and the aircraft records
#include "HL_TYPES_FLT.H"  // flt_struct, the flight state of each plane slot
#include "HL_TYPES_WRL.H"  // render, navigation, weather, scenery, misc and network records
#include "HL_TYPES_INS.H"  // the instrument catalogue ins_path
#include "HL_TYPES_VEC.H"  // airport, navaid, fix, airway, object and effect records in vectors
#include "HL_TYPES_NET.H"  // snapshot, world state and data row: the network and replay records

// Which of the five programs this process is; set by WinMain before VEZEZU_init.
enum { APP_VANTREL = 0, APP_HULLWRIGHT = 1, APP_TERRASHAPER = 2, APP_WINGSMITH = 3, APP_SKYTELLER = 4 };
extern int app_id;

// What every program supplies (WinMain, APPLICATION_update, APPLICATION_handlemenu,
// APPLICATION_handlekey, handle_prefs) it declares in its own main header and hands to the
// library in its program table (program_hooks_struct, Hl_MNW.H): the library calls none of
// them by name.
