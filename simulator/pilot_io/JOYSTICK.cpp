// Stand-in until the joysticks are built: no device was opened.
#include "JOYSTICK.H"

void close_joystick() {}
