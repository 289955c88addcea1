// The simulator's own records below all its subsystems, so that each of them can read
// them and link without the shell.
#include "HL_TYPES_SET.H"

set_struct set;
devices_struct dvc;
