// What the systems update's modules keep between frames, back to their start (a new run).
#pragma once

void receivers_reset();
void annunciators_reset();
void crash_reset();

// 1 when the user plane's contact with the ground this frame is a crash (crash_check's tests).
int touchdown_is_crash();
// A touchdown that ends in a crash was no landing: the count and destination it gave the
// logbook in the ground contact going on are taken back.
void crash_takes_back_landing();
// The runway a new flight after a crash starts on: the nearest to (lat, lon) that the user
// aircraft can take off from (its length and surface; a pad only for a vertical take-off).
// 0 when the airport list holds none.
int crash_restart_runway(double lat, double lon, int *apt, int *rwy);
