// The instrument catalogue: the bitmap of every panel instrument type, by type code.
#pragma once

enum {
    INS_CODES = 476,  // type codes 0..475 name an instrument; higher codes name none
    INS_EMPTY = -1,   // ins_type of a panel slot that holds no instrument
};

// Entry i is the bitmap of type code i, relative to the bitmap folder, or "no longer used"
// for a retired code. Codes are stored in aircraft files, so a code is never moved or reused.
extern const char *const ins_path[INS_CODES];

// The catalogue entry of a type code; "" for the empty slot and codes that name nothing.
const char *ins_path_of(int code);

// A retired type code (its entry reads "no longer used", in any letter case).
int ins_is_retired(int code);
