#include "PLAT.H"
