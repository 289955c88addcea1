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

// The dials the panel draws a scale over (the adaptive airspeed dials, the machmeter, the
// adaptive vertical speed and the round engine dials), so their faces carry none of their own;
// a painted panel brings its own scales and the panel then leaves them out.
int ins_panel_draws_scale(int code);

// The dials the panel turns a compass card over (heading indicator, HSIs, course and ADF
// cards, RMIs), so their faces carry only what stays still.
int ins_panel_turns_card(int code);

// The lever and flap handles and the flap and trim indicators, whose handle or pointer the panel
// draws where the setting puts it, so their pictures carry only what stays still.
int ins_panel_moves_handle(int code);
