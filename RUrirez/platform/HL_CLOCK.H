// The program clock and the frame profiler, over the platform's monotonic clock.
#pragma once

float time_sec();  // monotonic seconds of the program clock
int del_time();    // profiler ticks (1 tick = 1 microsecond) since the previous call, x 0.01
// One column of the frame profile in the log (main thread); its callers chart only the
// main screen's frames (window 0).
void profile_chart(const char *phase, int end_line);

// The frame clock: the frame counter, the frame period and the simulated time, and the
// periodic flags (puff1 is set in the one frame of each second ...). Written by the frame
// loop once a frame (VEZEZU_event_proc and its clock step) and by the simulator's headless
// runs and benchmarks, which step time themselves; the simulator's preferences and network
// commands set the frame period's limit and the time ratio. Main thread; zeroed at the start
// of VEZEZU_init.
struct clock_struct {
    long cntr;
    float prd, prd_max, rtrat, elapsed_time, net_time;
    // Set during a frame by whatever it drew that changes with time alone (a blinking text
    // cursor, a moving picture): an idle tool then comes back for the next frame within
    // 50 ms instead of a second. Cleared as each frame starts.
    int frame_animates;
    int puff01, puff02, puff05, puff1, puff2, puff5, puff10, puff20, puff25;
    int framerateOK;
};
extern clock_struct clk;
