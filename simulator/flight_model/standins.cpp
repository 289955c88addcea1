// Stand-ins of the flight model's neighbours not built yet: ordinary definitions, one block
// per module, deleted with the real code.
#include "FLIGHT_MODEL.H"

// ---- Controls: full authority.
float ctrl_power_rat = 1.0f;
