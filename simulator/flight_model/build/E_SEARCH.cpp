/*
 * Looks up one value in the four-way e_table by aspect ratio, twist, sweep and taper. Each input
 * is bracketed between two breakpoints, then the sixteen surrounding entries are blended one axis
 * at a time, taper first and aspect ratio last. Inputs beyond the breakpoints take the edge value.
 */
#include "FLIGHT_MODEL.H"

#include "E_TABLE.H"
#include "HL_REPORT.H"

namespace {

const float ar_at[5] = {1.0f, 5.0f, 10.0f, 25.0f, 60.0f};
const float tw_at[3] = {0.0f, 2.0f, 5.0f};
const float sw_at[6] = {-40.0f, -25.0f, 0.0f, 25.0f, 40.0f, 70.0f};
const float tr_at[8] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.7f, 1.0f};

// The upper index moves up while the input lies above it; the lower is one below.
int bracket(const float *at, int n, float v)
{
    // Starting at 1 and stopping at n - 1 keeps both indices inside the table: taper 0.45 gives 5,
    // the cell from 0.4 to 0.5, while sweep -50 stays in the first cell.
    int hi = 1;
    while (v > at[hi] && hi < n - 1) ++hi;
    return hi;
}

float step(float x1, float y1, float x2, float y2, float v)
{
    if (x1 == x2) return (y1 + y2) * 0.5f;
    const float y = y1 + (y2 - y1) * (v - x1) / (x2 - x1);
    const float lo = y1 < y2 ? y1 : y2, hi = y1 < y2 ? y2 : y1;
    // Holding the result between the two ends stops extrapolation, so aspect ratio 100 reads as
    // 60.
    return y < lo ? lo : (y > hi ? hi : y);
}

}  // namespace

float e_search(float aspect_ratio, float twist, float sweep, float taper)
{
    const int a2 = bracket(ar_at, 5, aspect_ratio), t2 = bracket(tw_at, 3, twist);
    const int s2 = bracket(sw_at, 6, sweep), r2 = bracket(tr_at, 8, taper);
    const int a1 = a2 - 1, t1 = t2 - 1, s1 = s2 - 1, r1 = r2 - 1;
    if (a1 < 0 || a2 > 4 || t1 < 0 || t2 > 2 || s1 < 0 || s2 > 5 || r1 < 0 || r2 > 7) {
        report_alert(0, "Out of bounds e-search!", "", "", "", ALERT_FATAL);
        return 1.0f;
    }
    float by_sweep[2][2][2];
    for (int a = 0; a < 2; ++a)
        for (int t = 0; t < 2; ++t)
            for (int s = 0; s < 2; ++s) {
                const float *row = e_table[a1 + a][t1 + t][s1 + s];
                by_sweep[a][t][s] = step(tr_at[r1], row[r1], tr_at[r2], row[r2], taper);
            }
    float by_twist[2][2];
    for (int a = 0; a < 2; ++a)
        for (int t = 0; t < 2; ++t)
            by_twist[a][t] = step(sw_at[s1], by_sweep[a][t][0], sw_at[s2], by_sweep[a][t][1], sweep);
    float by_ar[2];
    for (int a = 0; a < 2; ++a) by_ar[a] = step(tw_at[t1], by_twist[a][0], tw_at[t2], by_twist[a][1], twist);
    return step(ar_at[a1], by_ar[0], ar_at[a2], by_ar[1], aspect_ratio);
}
