// What the systems update's modules keep between frames, back to their start (a new run).
#pragma once

void receivers_reset();
void annunciators_reset();
void crash_reset();
