#include <atomic>
#include <chrono>

#include "PLAT.H"
#include "PLAT_internal.H"

bool plat_scripted = false;
double plat_script_time = 0.0;

namespace {

// The stepped clock: whether it is on, where it stands, and what the wall clock is shifted by
// so that it goes on from there when the steps end. Worker threads read the clock too.
std::atomic<bool> stepped{false};
std::atomic<double> stepped_time{0.0};
std::atomic<double> wall_shift{0.0};

double wall_sec()
{
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() + wall_shift;
}

}  // namespace

double PLAT_time_sec()
{
    if (plat_scripted) return plat_script_time;
    if (stepped.load(std::memory_order_relaxed)) return stepped_time.load(std::memory_order_relaxed);
    return wall_sec();
}

void PLAT_script_set_time(double seconds) { plat_script_time = seconds; }
void PLAT_script_advance_time(double seconds) { plat_script_time += seconds; }

void PLAT_step_clock(int on)
{
    if (on && !stepped) stepped_time = wall_sec();
    if (!on && stepped) wall_shift = wall_shift + (stepped_time - wall_sec());
    stepped = on != 0;
}

int PLAT_clock_stepped() { return stepped ? 1 : 0; }

void PLAT_step_clock_by(double seconds)
{
    if (stepped && seconds > 0.0) stepped_time = stepped_time + seconds;
}
