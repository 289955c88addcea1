// Putting an aircraft into a plane slot; its services are declared in FLIGHT_MODEL.H.
#pragma once

#include "FLIGHT_MODEL.H"
