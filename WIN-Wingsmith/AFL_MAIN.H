// Wingsmith's settings record.
#pragma once

// The settings Wingsmith keeps in its preferences, stored whole as the file's body.
struct set_struct {
    int full_range;    // plot -180..+180 degrees instead of -20..+20
    int airfoil_mod;   // the airfoil changed since it was last loaded or saved
    char C_file[500];  // name of the current airfoil file
    char C_path[500];  // path of the current airfoil file
};
static_assert(sizeof(set_struct) == 1008, "the preference file holds the settings record as it lies in memory");
extern set_struct set;
