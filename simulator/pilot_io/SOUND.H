// Sound channels and the speech voice.
#pragma once

void restart_loop_sounds(int keep);
void close_sound_and_speech();

// Loads a sound file into channel 0..58 (stand-in: records the last channel and name).
void load_sound(int channel, const char *name);
extern int sound_standin_channel;
extern char sound_standin_name[500];
