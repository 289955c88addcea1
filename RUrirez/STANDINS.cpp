// Temporary stand-ins for functions whose real code has not landed yet.
// Whoever lands a real one deletes its stand-in here.
#include "HL_TYPES.H"

// ---- For the aircraft file, until the start-up globals and the airfoil file land.
#include "IO_ACF.H"

char app_path[500];

void load_foil_for_part(char *, int, int, int, int) {}
