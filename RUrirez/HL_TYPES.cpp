#include "HL_TYPES.H"

int app_id = APP_VANTREL;
std::FILE *xer = nullptr;
