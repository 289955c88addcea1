// The program clock and the frame profiler, over the platform's monotonic clock.
#pragma once

float time_sec();  // monotonic seconds of the program clock
int del_time();    // profiler ticks (1 tick = 1 microsecond) since the previous call, x 0.01
// One column of the frame profile in the log (main thread).
void profile_chart(const char *phase, int end_line);
