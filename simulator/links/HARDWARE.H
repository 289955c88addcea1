// Serial and driver-library cockpit hardware and the shared-memory block.
#pragma once

void HARDWARE_close(int all);
