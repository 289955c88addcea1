// The Earth's main magnetic field, epoch 2000, from its spherical-harmonic
// coefficients (degree and order 10). One implementation for every data maker
// that needs a magnetic figure: the navaid declinations and the simulator's
// magnetic-variation table are both evaluated here.
#pragma once

// Field components in nanotesla at a geodetic point (degrees, height above the
// ellipsoid in km): x north, y east, z down.
void geomag_field(double lat_deg, double lon_deg, double alt_km, double &x, double &y, double &z);

// Declination in degrees, EAST positive: magnetic north lies this many degrees
// clockwise from true north (a magnetic heading is the true heading minus it).
// At the geographic poles, where north is only defined along a meridian, the
// value is taken a hair off the pole along the given longitude.
double geomag_declination(double lat_deg, double lon_deg, double alt_km = 0.0);

// The variation as the simulator keeps it, WEST positive: magnetic heading =
// true heading + variation. The declination with its sign turned.
inline double geomag_variation(double lat_deg, double lon_deg, double alt_km = 0.0)
{
    return -geomag_declination(lat_deg, lon_deg, alt_km);
}
