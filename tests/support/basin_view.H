// The place over the Los Angeles basin the road pictures and the scene's timed tool look at:
// 1,500 ft above a synthesized highway south-east of the city, heading along it, with the
// roads, railways, power lines and cars drawn. The flight starts at KLAX, so the region
// loaded around it holds the place.
#pragma once

#include <cmath>

#include "HL_TYPES.H"
#include "FLIGHT_MODEL.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "SHELL.H"

namespace basin_view {

constexpr double LAT = 33.87, LON = -118.18;
constexpr float HEADING = 132.0f, AGL_M = 1500.0f * 0.3048f;

// Starts the flight at KLAX and turns the lines and the cars on.
inline bool start()
{
    int apt = -1;
    if (!get_index_from_id("KLAX", 1, &apt, flt[0].lat, flt[0].lon)) return false;
    msc.loc_apt_wrl = apt;
    msc.lcl_rwy_ram = 0;
    msc.backwards = 0;
    init_flt(START_AT_AIRPORT, START_ON_RUNWAY);
    set.draw_vectors = 1;
    set.show_cars = 1;
    return true;
}

// Holds the aircraft over the place, level, AGL_M above the ground the last frame found.
inline void hold()
{
    flt_struct &a = flt[0];
    float x, y, z;
    xyz_with_latlonel(&x, &y, &z, LAT, LON, 0.0);
    a.x = x;
    a.z = z;
    a.y = a.y - a.y_agl + AGL_M;  // the ground under the last frame's place: a frame behind
    a.double_x = a.x;
    a.double_y = a.y;
    a.double_z = a.z;
    a.the = a.phi = 0.0f;
    a.psi = HEADING;
    a.P = a.Q = a.R = 0.0f;
    a.vx = a.vy = a.vz = 0.0f;
    euler_to_quat(a.the, a.psi, a.phi, a.q);
}

}  // namespace basin_view
