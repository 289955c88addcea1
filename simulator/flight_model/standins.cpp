// Stand-ins of the flight model until its cycle lands: ordinary definitions, one block per
// module, deleted with the real code.
#include "FLIGHT_MODEL.H"

// ---- Per-plane cycle ----------------------------------------------------------------------
// A plane coasts along its velocity.
void plane_cycle(int p)
{
    if (p < 0 || p >= 10) return;
    flt_struct &f = flt[p];
    f.x += f.vx * mnw.prd;
    f.y += f.vy * mnw.prd;
    f.z += f.vz * mnw.prd;
    f.double_x = f.x;
    f.double_y = f.y;
    f.double_z = f.z;
}

// ---- Systems --------------------------------------------------------------------------------
void update_systems() {}

// ---- Weapons --------------------------------------------------------------------------------
int wpn_on_pylon(int, int) { return 0; }
void wpn_to_pylon(int, int) {}

// ---- The weather grid -----------------------------------------------------------------------
float storm_map[256][256];

// ---- Engines and rotors: every engine is spooled up, no rotor pre-rotates.
float turbine_spool_ratio(int) { return 1.0f; }
int rotor_can_prerotate(int) { return 0; }
float ctrl_power_rat = 1.0f;
