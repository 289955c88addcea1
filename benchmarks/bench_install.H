// What a benchmark on the built installation sets up once: the simulator's installation
// without a window (headless_install); an alert is printed and ends the run.
#pragma once

#include <cstdio>
#include <string>

#include "HL_BITMAP.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "IN_LINE.H"
#include "FLIGHT_MODEL.H"
#include "SHELL.H"
#include "unattended_alerts.H"

inline void bench_install()
{
    headless_install(KESTOVAR_INSTALL_DIR);
    unattended_alerts(nullptr);
}
