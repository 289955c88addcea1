// A stand-in for the button panels' driver library, built by the tests: module counts, dial
// and switch values come from a script the test fills, and every call is recorded.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "button_panel_script.H"

extern "C" {
// Shared by all the functions below, with C linkage so that its name is not mangled. It starts out
// zeroed: no modules, no movement and an empty record.
panel_driver_script panel_script;

}  // extern "C"

namespace {
// Formats one line, cut at 199 characters, and appends it with a newline to the text in calls.
// Once that buffer is full, further text is dropped and the terminator stays in place.
__attribute__((format(printf, 1, 2))) void record(const char *fmt, ...)
{
    char line[200];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    const size_t used = std::strlen(panel_script.calls);
    std::snprintf(panel_script.calls + used, sizeof panel_script.calls - used, "%s\n", line);
}
}  // namespace

extern "C" {

int GFDev_Init(void *)
{
    record("Init");
    return panel_script.init_result;
}
void GFDev_Terminate() { record("Terminate"); }
int GF45_GetNumDevices() { return panel_script.radios; }
int GFP8_GetNumDevices() { return panel_script.buttons; }
int GFT8_GetNumDevices() { return panel_script.toggles; }
int GFLGT_GetNumDevices() { return panel_script.levers; }
int GF45_SetAlpha(int unit, const char *text)
{
    record("Alpha %d [%s]", unit, text);
    return 0;
}
int GF45_SetNumeric(int unit, const char *text)
{
    record("Numeric %d [%s]", unit, text);
    return 0;
}
#ifndef LEAVE_OUT_DIALS
// Dial movement is handed out once: an outer value of 3 reads as 3, then as 0 until the test sets
// it again. Units outside 0 to 3 read 0 and clear nothing.
int GF45_GetDialVals(int unit, int *outer, int *inner)
{
    *outer = unit >= 0 && unit < 4 ? panel_script.outer[unit] : 0;
    *inner = unit >= 0 && unit < 4 ? panel_script.inner[unit] : 0;
    if (unit >= 0 && unit < 4) panel_script.outer[unit] = panel_script.inner[unit] = 0;
    return 0;
}
#endif
// Switches are a state, not a movement, so the bits stay set after reading, and every unit gets
// the same ones.
int GFP8_GetSwitchVals(int, int *bits)
{
    *bits = panel_script.button_bits;
    return 0;
}
int GFT8_GetSwitchVals(int, int *bits)
{
    *bits = panel_script.toggle_bits;
    return 0;
}
int GFP8_SetIndicators(int unit, int bits)
{
    // Bits are recorded in hexadecimal with at least two digits, so 10 on unit 0 gives
    // "ButtonLights 0 0A".
    record("ButtonLights %d %02X", unit, bits);
    return 0;
}
int GFT8_SetIndicators(int unit, int bits)
{
    record("ToggleLights %d %02X", unit, bits);
    return 0;
}
int GFLGT_GetControlVals(int, int *dial, int *bits)
{
    *dial = panel_script.lever_dial;
    *bits = panel_script.lever_bits;
    // Only the dial is used up by reading; the lever bits stay.
    panel_script.lever_dial = 0;
    return 0;
}
int GFLGT_SetIndicators(int unit, int bits)
{
    record("LeverLights %d %02X", unit, bits);
    return 0;
}

}  // extern "C"
