#include "FLIGHT_MODEL.H"

flight_model_services fm_services;
