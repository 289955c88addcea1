// The navaid distance comparison and the runway caption the scenery asks the shell for.
#include <cmath>
#include <cstring>

#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "SHELL.H"

int navaid_nearer(int i, float *best)
{
    if (!best || i < 0 || i >= static_cast<int>(vec_nav.size())) return 0;
    const float d = std::sqrt(sqr(flt[0].lat - vec_nav[i].lat) + sqr(flt[0].lon - vec_nav[i].lon));
    // A candidate up to 0.1 degree farther still wins, so of near equals the last tested stays.
    if (d < *best + 0.1f) {
        *best = d;
        return 1;
    }
    return 0;
}

void runway_label(char *number, char *out)
{
    if (!out) return;
    const char *n = number ? number : "";
    C_plus_C(n[0] == 'H' ? "PAD " : "RWY ", n, out, 500);
    const std::size_t len = std::strlen(out);
    if (len > 0 && out[len - 1] == 'x') out[len - 1] = 0;
}
