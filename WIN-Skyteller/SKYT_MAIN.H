// Skyteller's settings record.
#pragma once

// The settings Skyteller keeps in its preferences; it grows with the program.
struct set_struct {
};
extern set_struct set;
// Start-up: reads the Earth airport file.
void SKYT_read_airports();
