// Temporary stand-ins for functions whose real code has not landed yet.
// Whoever lands a real one deletes its stand-in here.
#include "HL_TYPES.H"
