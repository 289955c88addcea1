// Stand-in until the cockpit hardware is built: no port, panel or shared memory is open.
#include "HARDWARE.H"

void HARDWARE_close(int) {}
