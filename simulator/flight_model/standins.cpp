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
// ---- Wing elements, control surfaces and bodies: no aerodynamic force at all.
#include "ELEMENTS.H"
void ground_effect_factors() {}
void blown_flaps_engage() {}
void wing_elements(const flow_use &) {}
void downwash_and_centroids() {}
void bodies_and_gear() {}
void speed_brakes_and_parachute() {}
void control_surface_coefs(int, int, int, float, float *, float *, float *, float *, const char *, int) {}
float flap_effect_factor(float) { return 0.0f; }
float elem_forces(float, float, float, float *lift, float *drag, float *moment, int, int, int)
{
    *lift = *drag = *moment = 0.0f;
    return 0.0f;
}
void elem_coefficients(float, float, float, float, float, float, float *cl, float *cd, float *cm, int, int, int)
{
    *cl = *cd = *cm = 0.0f;
}
void elem_coefficients_supersonic(float, float, float, float, float, float *cl, float *cd, float *cm, int, int, int)
{
    *cl = *cd = *cm = 0.0f;
}
void elem_table_coefs(float, float *cl, float *cd, float *cm, int, int, int, int, int) { *cl = *cd = *cm = 0.0f; }
void body_drag(float, float, float, float, float, float, float *lift, float, float *side, float, float *drag)
{
    *lift = *side = *drag = 0.0f;
}
