// Stand-ins of the flight model until its cycle lands: ordinary definitions, one block per
// module, deleted with the real code.
#include "FLIGHT_MODEL.H"

#include <algorithm>

#include "HL_PARTS.H"
#include "HL_TYPES_SET.H"

// ---- The weather grid -----------------------------------------------------------------------
float storm_map[256][256];

// ---- Controls: full authority.
float ctrl_power_rat = 1.0f;

