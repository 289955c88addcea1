// A runway record for airport fixtures: number, threshold-centre position, true heading,
// length in metres and surface texture.
#pragma once

#include <cstring>

#include "HL_TYPES.H"

inline vec_rwy_struct test_runway(const char *num, float lat, float lon, float psi, float len, int surf = 166)
{
    vec_rwy_struct r{};
    const std::size_t n = std::strlen(num);
    std::memcpy(r.numstr, num, n < 3 ? n : 3);
    r.lat = lat;
    r.lon = lon;
    r.psi_true = psi;
    r.len = len;
    r.surf_tex = surf;
    return r;
}
