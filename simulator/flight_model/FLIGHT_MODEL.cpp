// The flight model's table of calls upward, filled by the shell at start-up.
#include "FLIGHT_MODEL.H"

flight_model_services fm_services;
