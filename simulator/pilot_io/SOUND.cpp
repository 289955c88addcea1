// Stand-in until sound is built: no sound device was started, so there is nothing to
// restart or release.
#include "SOUND.H"

void restart_loop_sounds(int) {}
void close_sound_and_speech() {}
