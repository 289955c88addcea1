#include "HL_CLOCK.H"

#include <climits>
#include <cstdio>

#include "HL_TYPES.H"
#include "PLAT.H"

float time_sec() { return static_cast<float>(PLAT_time_sec()); }

static long long ms1 = 0;  // profiler counter at the previous del_time call

clock_struct clk;

int del_time()
{
    const long long now = static_cast<long long>(PLAT_time_sec() * 1e6);
    const double ticks = (now - ms1) * 0.01;
    ms1 = now;
    if (ticks >= INT_MAX) return INT_MAX;
    if (ticks <= INT_MIN) return INT_MIN;
    return static_cast<int>(ticks >= 0 ? ticks + 0.5 : ticks - 0.5);
}

// One column of the frame profile in the log: the phase names once a second, the ticks
// of every phase in the frames between.
void profile_chart(const char *phase, int end_line)
{
    if (!xer) return;
    if (clk.puff1)
        std::fprintf(xer, "%7s ", phase ? phase : "");
    else
        std::fprintf(xer, "%7d ", del_time());
    if (end_line) std::fprintf(xer, "\n");
}

