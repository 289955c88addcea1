// The synthesized airways and their fixes: low and high airways between the
// VORs, a fix at every crossing and along the legs near land.
#pragma once

#include <cstdint>

#include "world_data.H"

struct world_awy_counts {
    int low_airways = 0, high_airways = 0, segments = 0, fixes = 0;
};

void world_make_airways(const std::vector<world_apt> &apt, const std::vector<world_nav> &nav,
                        std::vector<world_fix> &fix, std::vector<world_awy> &awy, world_awy_counts &counts,
                        uint64_t seed);
