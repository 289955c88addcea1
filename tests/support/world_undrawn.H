// A scene run's frame without the world: for the frames a test does not look at.
#pragma once

#include "SCENE.H"

namespace scene_run {

// The world's drawing calls left out of this frame (the caller keeps scene_call and puts it
// back after the drawing); the sky, the overlays and the panel still draw. Drawing never moves
// the simulation, so a test that looks at few of its frames leaves the world out of the others.
inline void leave_world_undrawn()
{
    scene_calls &c = scene_call;
    for (void (**draw)() : {&c.draw_globe, &c.draw_terrain, &c.draw_water_roads, &c.draw_airports,
                            &c.draw_weapon_craters, &c.draw_taxilines, &c.draw_thermal_puffs, &c.landuse_draw_visible,
                            &c.draw_ships, &c.draw_cars, &c.draw_fires, &c.draw_puffs, &c.draw_exhaust_trails,
                            &c.draw_airport_fences, &c.draw_ordnance, &c.draw_own_aircraft})
        *draw = [] {};
    c.draw_cloud_layer = [](int) {};
    c.draw_other_planes = [](int, int) {};
}

}  // namespace scene_run
