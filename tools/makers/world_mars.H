// Our own landing fields on Mars, "MAR1" the default: one runway and one start location each.
#pragma once

#include "world_data.H"

std::vector<world_apt> world_mars_airports();
