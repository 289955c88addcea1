#include <chrono>

#include "PLAT.H"

double PLAT_time_sec()
{
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
