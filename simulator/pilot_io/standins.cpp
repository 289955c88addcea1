// Stand-ins for the pilot input and output's services that have not landed yet, one
// block per module. Whoever lands a module deletes its block here: a service left
// without its real code then fails the link.
#include "PILOT_IO.H"

#include <cstring>

// ---- Sound: no sound device was started, so there is nothing to restart or release.
void restart_loop_sounds(int) {}
void close_sound_and_speech() {}

// ---- Joysticks: no device was opened.
void close_joystick() {}

// ---- Sound loading: until the sound subsystem lands, a load is only recorded.
int sound_standin_channel = -1;
char sound_standin_name[500];

void load_sound(int channel, const char *name)
{
    sound_standin_channel = channel;
    std::strncpy(sound_standin_name, name ? name : "", sizeof sound_standin_name - 1);
    sound_standin_name[sizeof sound_standin_name - 1] = 0;
}
