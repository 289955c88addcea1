// The flight console's serial bytes on arbitrary input, delivered as the port delivers them:
// in pieces of any size, a piece longer than one read left waiting for the next, a pair split
// between two reads. The first two bytes choose the console and the cockpit's options; then
// each piece is a length byte and its bytes. Decoded or ignored, no byte crashes, and the
// levers, radios and switches it moves stay in their ranges.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HARDWARE.H"
#include "HL_TYPES_SET.H"
#include "LINKS.H"
#include "PLAT.H"
#include "SHELL.H"

namespace {
void console_fuzz_setup();
}
#define FUZZ_TARGET_SETUP console_fuzz_setup
#include "FUZZ_SUPPORT.H"
#include "HL_CLOCK.H"
#include "HL_TYPES.H"

namespace {

// The port is a pseudo-terminal: the simulator reads its device, the target writes the
// console's bytes into its other side.
int console_in = -1, console_out = -1;
bool calibrating = false;

// The records the console's bytes change, as they stood before the first input, put back
// before each so that an input finding a fault finds it alone.
struct cockpit_state {
    decltype(set) settings;
    decltype(nav) radios;
    flt_struct flight;
};
cockpit_state *at_start;

void keep_cockpit(cockpit_state &c)
{
    c.settings = set;
    c.radios = nav;
    c.flight = flt[0];
}

void restore_cockpit(const cockpit_state &c)
{
    set = c.settings;
    nav = c.radios;
    flt[0] = c.flight;
}

void console_fuzz_setup()
{
    app_id = APP_VANTREL;
    SIM_install_services();
    lnk_services.handlemenu = [](int) {};
    lnk_services.handlekey = [](int, int) {};
    lnk_services.input_window_page = [] { return calibrating ? 1 : -1; };
    for (int k = 0; k < 96; ++k) set.key_map[k] = static_cast<char>(k + 32);
    pln[0].num_engines = 4;
    pln[0].throt_max_FWD = 1.0f;
    pln[0].throt_max_REV = 0.5f;
    pln[0].RSC_mingreen_PROP = 100.0f;
    pln[0].RSC_redline_PROP = 200.0f;
    char device[128], why[200];
    console_out = PLAT_pty_open(device, sizeof device);
    fuzz_check(console_out >= 0);
    console_in = PLAT_serial_open(device, why, sizeof why);
    fuzz_check(console_in >= 0);
    at_start = new cockpit_state;
    keep_cockpit(*at_start);
}

// The terminal hands written bytes to its reader a moment later: wait until they are there.
void wait_for(int bytes)
{
    for (long spin = 0; PLAT_serial_waiting(console_in) < bytes && spin < 100000000; ++spin) {
    }
}

void drain()
{
    unsigned char junk[512];
    char why[200];
    while (PLAT_serial_read(console_in, junk, sizeof junk, why, sizeof why) > 0) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2 || size > 3000) return 0;  // within the terminal's queue
    drain();
    restore_cockpit(*at_start);
    hw::input_reset(true);
    hw::port.fd = console_in;
    const int a = data[0], b = data[1];
    dvc.eq_cirrusII_fun = a & 15;  // 0: the approach console's model below
    dvc.eq_cirrusII_app = 1 + (b >> 5);
    dvc.eq_pfc_cirrus = (a >> 4) & 1;
    prg.is_corvelle = (a >> 5) & 1;
    clk.puff20 = clk.puff10 = (a >> 6) & 1;
    dvc.eq_pfc_pedals = (a >> 7) & 1;
    dvc.eq_pfc_center_con = b & 1;
    dvc.eq_pfc_brake_tog = (b >> 1) & 1;
    calibrating = (b >> 2) & 1;
    net.extern_PFC_auto_mode_display = (b >> 3) & 1;
    // Calibrated levers, or ranges too narrow to trust.
    for (int c = 0; c < 9; ++c) {
        msc.PFC_dat_min[c] = (b >> 4) & 1 ? 120.0f : 10.0f;
        msc.PFC_dat_max[c] = (b >> 4) & 1 ? 130.0f : 240.0f;
    }
    try {
        size_t at = 2;
        while (at < size) {
            const size_t n = std::min<size_t>(data[at], size - at - 1);
            char why[200];
            const int before = PLAT_serial_waiting(console_in);
            if (n) fuzz_check(PLAT_serial_write(console_out, data + at + 1, static_cast<int>(n), why, sizeof why) == static_cast<int>(n));
            at += 1 + n;
            wait_for(before + static_cast<int>(n));
            HARDWARE_read_serial();
        }
        // What waits from a piece longer than one read comes in the next frames.
        while (HARDWARE_bytes_waiting() > 0 && hw::port.fd >= 0) HARDWARE_read_serial();
    } catch (const fatal_alert &) {
    }
    fuzz_check(hw::port.fd == console_in);  // no byte closes the port
    const flt_struct &f = flt[0];
    fuzz_check(fuzz_finite_all(f.ENGN_thro_use, 8) && fuzz_finite_all(f.ENGN_prop, 8) && fuzz_finite_all(f.ENGN_mixt, 8));
    fuzz_check(fuzz_finite_all(f.ENGN_heat, 8) && fuzz_finite_all(f.ENGN_cowl, 8));
    fuzz_check(std::isfinite(f.sbrk_rqst) && std::isfinite(f.parkbrake) && std::isfinite(f.l_brake_add));
    // The stick the console sent, as the next step takes it (the console then forgets it).
    plane_inputs in;
    console_stick(in);
    fuzz_check(std::isfinite(in.YK_roll) && std::isfinite(in.YK_ptch) && std::isfinite(in.YK_hdng));
    fuzz_check(in.YK_roll >= -1.0f && in.YK_roll <= 1.0f && in.YK_ptch >= -1.0f && in.YK_ptch <= 1.0f);
    fuzz_check(set.fuel_tank_selector >= 0 && set.fuel_tank_selector <= 8);
    fuzz_check(nav.DME_mode >= 0 && nav.DME_mode <= 5 && (nav.DME_01 == 0 || nav.DME_01 == 1));
    fuzz_check(set.autopilot_mode >= 0 && set.autopilot_mode <= 2);
    fuzz_check(set.vertical_velocity >= -9900.0f && set.vertical_velocity <= 9900.0f);
    fuzz_check(nav.alt_setting_HG >= 0.0f && nav.alt_setting_HG <= 35.0f);
    fuzz_check(set.heading_mag >= 0.0f && set.heading_mag <= 360.0f);
    for (int k = 0; k < 5; ++k) fuzz_check(nav.OBS_mag[k] >= 0.0f && nav.OBS_mag[k] <= 360.0f);
    for (int e = 0; e < 4; ++e) fuzz_check(f.ENGN_ignition[e] >= 0 && f.ENGN_ignition[e] <= 3);
    return 0;
}
