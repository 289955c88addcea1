#include "FLIGHT_MODEL.H"

// Each distinct airfoil file is read once per aircraft load.
void afl_cache_begin() {}
void afl_cache_end() {}
