// Stand-ins for the pilot input and output's services that have not landed yet, one
// block per module. Whoever lands a module deletes its block here: a service left
// without its real code then fails the link.
#include "PILOT_IO.H"

// ---- Sound: no sound device was started, so there is nothing to restart or release.
void restart_loop_sounds(int) {}
void close_sound_and_speech() {}

// ---- Joysticks: no device was opened.
void close_joystick() {}
