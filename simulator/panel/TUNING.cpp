// Radio tuning: every knob, key and cockpit device steps the radios through these, so all of
// them obey one set of ranges, wraps and the 25 kHz channel grid.
#include "PANEL.H"

namespace {

int magnitude(int v) { return v < 0 ? -v : v; }

// v brought into lo..hi by whole bands of the range's width.
int wrap_into(int v, int lo, int hi)
{
    const int n = hi - lo + 1;
    return lo + ((v - lo) % n + n) % n;
}

// The hundredths one 25 kHz channel up or down: two hundredths on, then snapped by the last
// digit onto .x0, .x2, .x5, .x7 (the channels .x00, .x25, .x50, .x75 without their last digit).
int next_channel(int hundredths, int step)
{
    int v = wrap_into(hundredths + (step < 0 ? -2 : 2), 0, 99);
    static const int snap[10] = {0, -1, 0, -1, 1, 0, -1, 0, -1, 1};
    v += snap[v % 10];
    return v == 100 ? 0 : v;
}

void tune_mhz(int *freq, int step, int part, int lo, int hi)
{
    if (!freq || (part != 1 && part != 2)) return;
    const int f = magnitude(*freq);
    int mhz = f / 100, hund = f % 100;
    if (part == 1) mhz = wrap_into(mhz + step, lo, hi);
    else hund = next_channel(hund, step);
    *freq = 100 * mhz + hund;
}

// The decimal digits of the value's magnitude, the chosen one (1 the highest of `digits`)
// stepped and wrapped into 0..top, the others kept; digits above those are dropped.
void tune_digit(int *value, int step, int digit, int digits, int top)
{
    if (!value || digit < 1 || digit > digits) return;
    const int v = magnitude(*value);
    int out = 0, weight = 1;
    for (int k = digits; k >= 1; --k, weight *= 10) {
        int d = (v / weight) % 10;
        if (k == digit) d = wrap_into(d + step, 0, top);
        out += d * weight;
    }
    *value = out;
}

}  // namespace

void tune_nav_freq(int *freq, int step, int part) { tune_mhz(freq, step, part, 108, 117); }
void tune_com_freq(int *freq, int step, int part) { tune_mhz(freq, step, part, 118, 136); }
void tune_adf_freq(int *freq, int step, int digit) { tune_digit(freq, step, digit, 3, 9); }
// The code is kept as four decimal digits, each an octal one.
void tune_xpdr_code(int *code, int step, int digit) { tune_digit(code, step, digit, 4, 7); }
