// What the data table's engine (DATA_OUT) and its row catalogue (DATA_ROWS) share.
#pragma once

// A row's variable as the catalogue resolves it at each call.
struct data_var {
    void *addr = nullptr;   // null: the slot is empty (not applicable, never written)
    int is_int = 0;         // an int variable (shown as its value, no factor)
    float conv = 1.0f;      // displayed = stored x conv (float variables)
    int ranged = 0;         // an index-like int: input outside lo..hi (or the off code) is refused
    int lo = 0, hi = 0, off = -1;  // off: one more code taken besides lo..hi (-1 none)
    int writable = 1;       // 0: a value computed for this call; input has no effect
};

// The engine: row `row` in mode `mode` (0-8) with its title text, kind, input flag (null:
// none), mask and eight resolved variables.
void sub_out_dat(int mode, int row, int slot, const char *title, int kind, int *input_flag, const char *mask,
                 const data_var (&vars)[8]);

// 1 when variable k (0-7) of a row of this kind applies to the user aircraft.
int data_var_applies(int kind, int k);

// What a value shows in its column of a screen box: its point and at most four significant
// digits, in the five characters that leave a blank before the next column; beyond them, a
// power of ten (9.9e9).
enum { DATA_SCREEN_CHARS = 5 };
void data_screen_text(float v, char (&out)[16]);
