// Stand-ins for the panel's services that have not landed yet, one block per module.
// Whoever lands a module deletes its block here: a service left without its real code
// then fails the link.
#include "PANEL.H"

#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"

// ---- The panel: no aircraft panel is loaded, so nothing is drawn.
void draw_panel() {}
int panel_has_lit_bitmap() { return 0; }

// ---- Weather radar: no picture is built.
void build_radar_texture() {}

// ---- Electrics: the bus from the battery or the engines, the generators from their switches.
float bus_power_ratio()
{
    const flt_struct &f = flt[0];
    if (f.fail_stat[44] == 6) return 0.0f;
    const int n = pln[0].num_engines < 0 ? 0 : (pln[0].num_engines > 8 ? 8 : pln[0].num_engines);
    float sum = 0.0f;
    for (int e = 0; e < n; ++e) sum += set.battery_on ? f.ENGN_bat_volt[e] : f.ENGN_N1_[e] / 10.0f;
    return sum < 0.0f ? 0.0f : (sum > 1.0f ? 1.0f : sum);
}
int bus_has_power() { return bus_power_ratio() > 0.01f ? 1 : 0; }
int avionics_have_power() { return set.avionics_on && bus_power_ratio() > 0.01f ? 1 : 0; }
int generator_on()
{
    for (int e = 0; e < 8; ++e)
        if (set.generators_on[e] && flt[0].fail_stat[114 + e] != 6) return 1;
    return 0;
}

// ---- Switches, transponder, GPS and trim: each call is only told to the hook.
void (*panel_standin_hook)(const char *what, int a, int b) = nullptr;
void panel_switches(int type, int index)
{
    if (panel_standin_hook) panel_standin_hook("switches", type, index);
}
void panel_transponder(int click)
{
    if (panel_standin_hook) panel_standin_hook("transponder", click, 0);
}
void panel_gps(int command)
{
    if (panel_standin_hook) panel_standin_hook("gps", command, 0);
}
void panel_trim(int command, int rate_flag)
{
    if (panel_standin_hook) panel_standin_hook("trim", command, rate_flag);
}
void panel_timer(int a, int b)
{
    if (panel_standin_hook) panel_standin_hook("timer", a, b);
}
void roc_button_pulse(int, int type, float)
{
    if (panel_standin_hook) panel_standin_hook("roc", type, 0);
}

// ---- Radio tuning: the stepping of the radios' knobs.
namespace {
int wrap_into(int v, int lo, int hi)
{
    const int n = hi - lo + 1;
    return lo + ((v - lo) % n + n) % n;
}
// The hundredths of a 25 kHz step as radios show them: .00, .02, .05, .07.
int snap_25khz(int hundredths)
{
    static const int to[10] = {0, 0, 2, 2, 5, 5, 5, 7, 7, 10};
    return hundredths / 10 * 10 + to[hundredths % 10];
}
void tune_mhz(int *freq, int step, int part, int lo, int hi, bool snap)
{
    int mhz = *freq / 100, hund = *freq % 100;
    if (part == 1) mhz = wrap_into(mhz + step, lo, hi);
    if (part == 2) {
        hund = wrap_into(hund + step, 0, 99);
        if (snap) hund = snap_25khz(hund) % 100;
    }
    *freq = mhz * 100 + hund;
}
// Decimal digit `digit` (1 the highest of `digits`) stepped and wrapped into 0..top.
void tune_digit(int *value, int step, int digit, int digits, int top)
{
    if (digit < 1 || digit > digits) return;
    int weight = 1;
    for (int k = digit; k < digits; ++k) weight *= 10;
    const int d = (*value / weight) % 10;
    *value += (wrap_into(d + step, 0, top) - d) * weight;
}
}  // namespace

void tune_com_freq(int *freq, int step, int part) { tune_mhz(freq, step, part, 118, 136, false); }
void tune_nav_freq(int *freq, int step, int part) { tune_mhz(freq, step, part, 108, 117, true); }
void tune_adf_freq(int *freq, int step, int digit) { tune_digit(freq, step, digit, 3, 9); }
// The code is kept as four decimal digits, each an octal one.
void tune_xpdr_code(int *code, int step, int digit) { tune_digit(code, step, digit, 4, 7); }
