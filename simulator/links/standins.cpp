// Stand-ins for the links' services that have not landed yet, one block per module.
// Whoever lands a module deletes its block here: a service left without its real code
// then fails the link.
#include "HL_TYPES_SET.H"
#include "LINKS.H"

// ---- Cockpit hardware: no port, panel or shared memory is open.
void HARDWARE_close(int) {}

// ---- Cockpit hardware -------------------------------------------------------------------------
void HARDWARE_init() {}
void HARDWARE_send_motion() {}
