// The thin layer between the programs and the operating system.
#pragma once

// Monotonic seconds since the process started (or the scripted clock in tests).
double PLAT_time_sec();
