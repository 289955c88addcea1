// The rendering's table of calls upward, filled by the shell at start-up.
#include "RENDERING.H"

rendering_services ren_services;

