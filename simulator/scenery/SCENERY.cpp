// The scenery's table of calls upward, filled by the shell at start-up.
#include "SCENERY.H"

scenery_services scn_services;
