// Hullwright's settings record.
#pragma once

// The settings Hullwright keeps in its preferences; it grows with the program.
struct set_struct {
    int wpn_mod;  // a weapon screen changed the weapon
};
extern set_struct set;
