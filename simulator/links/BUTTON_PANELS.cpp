// Button-panel modules (radio heads with two dials, a push-button row, a toggle row and a
// gear lever) through their maker's driver library, loaded at run time. Without the
// library, or any entry of it, the panels are off for the run and nothing is said.
#include <cstdio>
#include <cstring>
#include <string>

#include "HARDWARE.H"
#include "HL_MATH_FUN.H"
#include "IN_LINE.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IO_UTILS.H"
#include "PANEL.H"
#include "PLAT.H"
#include "HL_GRAPH.H"

// Drives the panels in three steps that share the state below. panels_bind loads the driver
// library, resolves its entries and lights the devices; panels_cycle reads the dials, buttons and
// levers and sends back texts and lamps; panels_release blanks the devices and unloads the
// library. The cycle does nothing until a bind has succeeded, and a release puts the state back so
// that a bind can run again. Input reaches the simulator as tuned frequencies, button flags, trim
// calls and key commands.
const char *hardware_panel_library = "Resources:drivers:button_panels.so";

namespace {

// Every pointer starts null, so assigning driver{} forgets the module and its functions together;
// a pointer kept after the module is freed would lead into unloaded code.
struct driver {
    void *module = nullptr;
    int (*init)(void *) = nullptr;
    void (*terminate)() = nullptr;
    int (*radio_count)() = nullptr;
    int (*button_count)() = nullptr;
    int (*toggle_count)() = nullptr;
    int (*lever_count)() = nullptr;
    int (*set_alpha)(int, const char *) = nullptr;
    int (*set_numeric)(int, const char *) = nullptr;
    int (*dials)(int, int *, int *) = nullptr;
    int (*button_bits)(int, int *) = nullptr;
    int (*toggle_bits)(int, int *) = nullptr;
    int (*button_lights)(int, int) = nullptr;
    int (*toggle_lights)(int, int) = nullptr;
    int (*lever_vals)(int, int *, int *) = nullptr;
    int (*lever_lights)(int, int) = nullptr;
};

driver lib;
// Set at the first attempt, even a failed one, so the library is not tried again until
// panels_release. By contrast, bound is set only when every entry resolved and init returned 0.
bool inited = false;
bool bound = false;
int radios = 0, buttons = 0, toggles = 0, levers = 0;
// The last texts sent to each radio, with room for the terminator: 4 + 1 and 6 + 1 characters.
char alpha_sent[4][5], numeric_sent[4][7];
int flap_state = 0;
bool gear_up = false;

template <class F> bool resolve(F &f, const char *name)
{
    // The cast takes its type from the field and only the name is looked up, so a wrong signature
    // in driver would go unnoticed here.
    f = reinterpret_cast<F>(PLAT_module_symbol(lib.module, name));
    return f != nullptr;
}

void key_function(int k)
{
    if (lnk_services.handlekey) lnk_services.handlekey(2, static_cast<unsigned char>(set.key_map[k]));
}

void send_text(int u, const char *alpha, const char *numeric)
{
    // A radio is written only when its text differs from the last one sent, so an unchanged
    // frequency costs no driver call.
    if (std::strncmp(alpha, alpha_sent[u], 4) != 0) {
        lib.set_alpha(u, alpha);
        std::snprintf(alpha_sent[u], sizeof alpha_sent[u], "%.4s", alpha);
    }
    if (std::strncmp(numeric, numeric_sent[u], 6) != 0) {
        lib.set_numeric(u, numeric);
        std::snprintf(numeric_sent[u], sizeof numeric_sent[u], "%.6s", numeric);
    }
}

}  // namespace

void hw::panels_bind()
{
    if (!dvc.eq_goflight || inited) return;
    inited = true;
    const std::string path = IO_real_path((std::string(app_path) + hardware_panel_library).c_str());
    lib.module = PLAT_module_load(path.c_str());
    if (!lib.module) return;
    const bool all = resolve(lib.init, "GFDev_Init") && resolve(lib.terminate, "GFDev_Terminate") &&
                     resolve(lib.radio_count, "GF45_GetNumDevices") && resolve(lib.button_count, "GFP8_GetNumDevices") &&
                     resolve(lib.toggle_count, "GFT8_GetNumDevices") && resolve(lib.lever_count, "GFLGT_GetNumDevices") &&
                     resolve(lib.set_alpha, "GF45_SetAlpha") && resolve(lib.set_numeric, "GF45_SetNumeric") &&
                     resolve(lib.dials, "GF45_GetDialVals") && resolve(lib.button_bits, "GFP8_GetSwitchVals") &&
                     resolve(lib.toggle_bits, "GFT8_GetSwitchVals") && resolve(lib.button_lights, "GFP8_SetIndicators") &&
                     resolve(lib.toggle_lights, "GFT8_SetIndicators") &&
                     resolve(lib.lever_vals, "GFLGT_GetControlVals") && resolve(lib.lever_lights, "GFLGT_SetIndicators");
    // A nonzero init counts as failure. Clearing lib after the free leaves module null, so
    // panels_release does not free it a second time.
    if (!all || lib.init(wnd.wind) != 0) {
        PLAT_module_free(lib.module);
        lib = driver{};
        return;
    }
    bound = true;
    // The limit matches the four names, frequencies and sent texts; a fifth radio would index past
    // them.
    radios = intlim(lib.radio_count(), 0, 4);
    buttons = intlim(lib.button_count(), 0, 1);
    toggles = intlim(lib.toggle_count(), 0, 1);
    levers = intlim(lib.lever_count(), 0, 1);
    flap_state = 0;
    gear_up = false;
    for (int u = 0; u < radios; ++u) {
        lib.set_alpha(u, "VNTL");
        lib.set_numeric(u, "000.00");
        // This remembered name matches none of the four in panels_cycle, so the first cycle
        // replaces the greeting.
        C_to_C("----", alpha_sent[u]);
        C_to_C("---.--", numeric_sent[u]);
    }
    if (buttons) lib.button_lights(0, 0xFF);
    if (toggles) lib.toggle_lights(0, 0xFF);
    for (int u = 0; u < levers; ++u) lib.lever_lights(u, 0xA8);
}

void hw::panels_cycle()
{
    if (!bound) return;
    static const char *const names[4] = {"NAV1", "NAV2", "COM1", "COM2"};
    int *const freqs[4] = {&nav.Nfreq[0], &nav.Nfreq[1], &nav.Cfreq[0], &nav.Cfreq[1]};
    for (int u = 0; u < radios; ++u) {
        int outer = 0, inner = 0;
        lib.dials(u, &outer, &inner);
        // A driver's wild count is limited: a dial turns a few clicks a cycle.
        outer = intlim(outer, -100, 100);
        inner = intlim(inner, -100, 100);
        int *f = freqs[u];
        const bool com = u >= 2;
        if (outer) (com ? tune_com_freq : tune_nav_freq)(f, outer, 1);
        // The inner dial counts five units a click: 2 clicks pass 10.
        if (inner) (com ? tune_com_freq : tune_nav_freq)(f, 5 * inner, 2);
        char numeric[16];
        // Frequencies are kept in hundredths: 11830 shows as 118.30.
        std::snprintf(numeric, sizeof numeric, "%d.%02d", *f / 100, std::abs(*f % 100));
        // A frequency too long for the six places (a peer's or a plug-in's) shows as unknown.
        if (std::strlen(numeric) > 6) C_to_C("---.--", numeric);
        send_text(u, names[u], numeric);
    }
    if (buttons) {
        int bits = 0;
        lib.button_bits(0, &bits);
        lib.button_lights(0, bits & 0xFF);
        for (int b = 0; b < 8; ++b)
            if (bits & (1 << b)) dvc.n_button_pressed[88 + b] = 1;
    }
    if (toggles) {
        int bits = 0;
        lib.toggle_bits(0, &bits);
        lib.toggle_lights(0, bits & 0xFF);
        for (int b = 0; b < 8; ++b)
            if (bits & (1 << b)) dvc.n_button_pressed[80 + b] = 1;
    }
    for (int u = 0; u < levers; ++u) {
        int dial = 0, bits = 0;
        lib.lever_vals(u, &dial, &bits);
        if (dial > 0) panel_trim(JOY_BTN_ELEVATOR_TRIM_UP, 0);
        if (dial < 0) panel_trim(JOY_BTN_ELEVATOR_TRIM_DOWN, 0);
        // Bit 4 wins when both flap bits are set. A key goes out only when the position changes,
        // so a held lever sends one command.
        const int flap = (bits & 4) ? -1 : (bits & 2) ? 1 : 0;
        if (flap != flap_state) {
            if (flap == -1) key_function(KEY_CMD_FLAPS_UP);
            if (flap == 1) key_function(KEY_CMD_FLAPS_DOWN);
            flap_state = flap;
        }
        const bool up = (bits & 1) != 0;
        if (up != gear_up) {
            // The gear key is sent only if the lever has moved and the handle stands the other
            // way; when they already agree, only gear_up is updated.
            if ((up && set.gear_handle_status) || (!up && !set.gear_handle_status)) key_function(KEY_CMD_GEAR);
            gear_up = up;
        }
        int lights = 0;
        static const int down_bit[3] = {0x80, 0x20, 0x08}, moving_bit[3] = {0x40, 0x10, 0x04};
        for (int g = 0; g < 3; ++g) {
            const float d = pln[0].gear_deploy[67 + g];
            // With the handle down, a leg above 0.99 lights its down bit and otherwise its moving
            // bit; with it up, the moving bit stays lit until the leg is below 0.01. Three legs
            // down give 0x80 + 0x20 + 0x08 = 0xA8, the value panels_bind starts with.
            if (set.gear_handle_status) lights += d > 0.99f ? down_bit[g] : moving_bit[g];
            else if (d >= 0.01f) lights += moving_bit[g];
        }
        lib.lever_lights(u, lights);
    }
}

void hw::panels_release()
{
    if (bound) {
        for (int u = 0; u < radios; ++u) {
            lib.set_alpha(u, "    ");
            lib.set_numeric(u, "      ");
        }
        if (buttons) lib.button_lights(0, 0);
        if (toggles) lib.toggle_lights(0, 0);
        for (int u = 0; u < levers; ++u) lib.lever_lights(u, 0);
        lib.terminate();
    }
    // Freed only after terminate, whose code lies in this module.
    if (lib.module) PLAT_module_free(lib.module);
    lib = driver{};
    bound = inited = false;
    radios = buttons = toggles = levers = 0;
}
