#include <chrono>

#include "PLAT.H"
#include "PLAT_internal.H"

bool plat_scripted = false;
double plat_script_time = 0.0;

double PLAT_time_sec()
{
    static const auto start = std::chrono::steady_clock::now();
    if (plat_scripted) return plat_script_time;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void PLAT_script_set_time(double seconds) { plat_script_time = seconds; }
void PLAT_script_advance_time(double seconds) { plat_script_time += seconds; }
