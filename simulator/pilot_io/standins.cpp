#include "SOUND.H"

#include <cstring>

// ---- load_sound: until the sound subsystem lands, a load is only recorded.
int sound_standin_channel = -1;
char sound_standin_name[500];

void load_sound(int channel, const char *name)
{
    sound_standin_channel = channel;
    std::strncpy(sound_standin_name, name ? name : "", sizeof sound_standin_name - 1);
    sound_standin_name[sizeof sound_standin_name - 1] = 0;
}
