// Sound channels and the speech voice.
#pragma once

void restart_loop_sounds(int keep);
void close_sound_and_speech();
