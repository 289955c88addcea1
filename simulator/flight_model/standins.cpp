// Stand-ins of the flight model until its cycle lands: ordinary definitions, one block per
// module, deleted with the real code.
#include "FLIGHT_MODEL.H"

// ---- Systems update: only the weather at the plane runs.
void update_systems()
{
    local_air_and_weather();
    wind_and_precipitation();
}

// ---- Network-driven and replayed planes: never extrapolated or replayed.
int plane_from_network(int p)
{
    if (p < 0 || p >= 10) return 0;
    if (net.use_ip[0] && p > 0) return 1;
    for (int s = 6; s <= 9; ++s)
        if (net.use_ip[s]) return 1;
    return net.getting_loc[p] != 0;
}
void network_plane_extrapolate(int) {}
void replay_frame(int) {}

// ---- Traffic planes: they keep their state.
void traffic_plane_update(int) {}

// ---- User-plane controls: the stick and pedals straight from the joystick axes.
void user_plane_update(int p)
{
    flt[p].FC_ptch = mnw.YK_ptch;
    flt[p].FC_roll = mnw.YK_roll;
    flt[p].FC_hdng = mnw.YK_hdng;
}

// ---- Effects, sounds and callouts: none.
void plane_effects(int) {}
void user_plane_sounds() {}

// ---- Engines, rockets and lines; contact; propeller trim; wire and catapult: no force.
void engine_forces() {}
void rockets_and_lines() {}
void ground_contact() {}
void prop_aero_trim() {}
void arrest_and_catapult() {}

// ---- Weapons --------------------------------------------------------------------------------
int wpn_on_pylon(int, int) { return 0; }
void wpn_to_pylon(int, int) {}
void update_weapons() {}
void fly_weapons(int) {}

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
