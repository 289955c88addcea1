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

// ---- User-plane controls: the stick and pedals straight from the joystick axes, trims added.
void user_plane_update(int p)
{
    flt_struct &f = flt[p];
    auto limit = [](float v) { return v < -1.0f ? -1.0f : v > 1.0f ? 1.0f : v; };
    f.FC_ptch = limit(limit(mnw.YK_ptch) + f.elev_trim);
    f.FC_roll = limit(limit(mnw.YK_roll) + f.ailn_trim);
    f.FC_hdng = limit(limit(mnw.YK_hdng) + f.rudd_trim);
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
