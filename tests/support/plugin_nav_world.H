// The small world the plug-in host's navigation references are read over, for its tests and
// its fuzz target alike: the field KABC with one runway and the fix ABFIX, added to the lists.
#pragma once

#include <cstring>

#include "HL_TYPES.H"

inline void add_plugin_nav_field_and_fix()
{
    vec_apt_struct apt = zero_apt;
    std::strcpy(apt.id, "KABC"), std::strcpy(apt.name, "Test field");
    vec_rwy_struct rwy{};
    rwy.lat = 10.2f, rwy.lon = 10.0f;
    apt.rwy.push_back(rwy);
    vec_apt.push_back(apt);
    vec_fix_struct fix = zero_fix;
    std::memcpy(fix.name, "ABFIX", 5);
    fix.lat = 30.0f;
    vec_fix.push_back(fix);
}
