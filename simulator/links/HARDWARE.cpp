// The serial flight console's port and its output: the cockpit state as 4-byte records,
// only the changed ones sent, at 20 a second; and the hardware cycle that also reads the
// console, runs the button panels and rewrites the shared block.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "HARDWARE.H"
#include "HL_CLOCK.H"
#include "HL_MATH_FUN.H"
#include "IN_LINE.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "PLAT.H"

// Packs radio, autopilot, marker, transponder and gear state into four-byte slots of XBYT_ser_new,
// compares each slot with its twin in XBYT_ser_old, and queues the ones that differ in pending,
// which drains at whatever pace the port accepts. UTIL_cirrus_build drives this each cycle and
// sends nothing until HARDWARE_init has opened the port. A failed open or write ends in
// port_failed, which shuts the port and remembers path and model so that HARDWARE_init leaves that
// same setup alone.
unsigned char XBYT_ser_new[100], XBYT_ser_old[100];

namespace hw {

port_state port;

// A nonzero eq_cirrusII_fun wins over eq_cirrusII_app; 0 means no console is selected, and then
// the port is neither opened nor read.
int console_model() { return dvc.eq_cirrusII_fun ? dvc.eq_cirrusII_fun : dvc.eq_cirrusII_app; }

void log_line(const char *line, int show)
{
    if (xer) {
        std::fprintf(xer, "%s\n", line);
        // Flushed line by line so the entry is already out of the stdio buffer if the program dies
        // soon after.
        std::fflush(xer);
    }
    if (show) {
        C_to_C(line, dvc.verbal_string);
        // Longer text stays up longer: 40 characters give 6 + 5 = 11 seconds.
        dvc.verbal_timeout = clk.elapsed_time + 6.0f + 0.125f * static_cast<float>(std::strlen(line));
    }
}

// Leaves fd at -1, which every output path tests before touching the port. The stored path and
// model are what HARDWARE_init compares before trying again.
void port_failed(const char *what, const char *why)
{
    PLAT_serial_close(port.fd);
    port.fd = -1;
    port.stall_since = -1;
    port.failed = 1;
    std::snprintf(port.failure, sizeof port.failure, "%s", why);
    C_to_C(dvc.serial_path, port.failed_path);
    port.failed_model = console_model();
    char line[500];
    std::snprintf(line, sizeof line, "The flight console on %s %s (%s). It is off for this flight.",
                  dvc.serial_path, what, why);
    log_line(line, 1);
}

}  // namespace hw

using namespace hw;

namespace {

// The reset burst's time (whole seconds; -1 once sent), whether it was seeded, and whether
// the avionics were off at the last output cycle.
int burst_time = -1;
bool burst_seeded = false;
bool avionics_were_off = false;
// Bytes collected by the last write that the port has not yet taken.
unsigned char pending[100];
int pending_len = 0;

// Packs five digits two to a byte, with point in the last low nibble. Frequency 11030 with point 4
// becomes 0x11, 0x03, 0x04 after the code byte.
void digits5(unsigned char *r, int code, const int d[5], int point)
{
    r[0] = static_cast<unsigned char>(code);
    r[1] = static_cast<unsigned char>(d[0] * 16 + d[1]);
    r[2] = static_cast<unsigned char>(d[2] * 16 + d[3]);
    r[3] = static_cast<unsigned char>(d[4] * 16 + point);
}

// A NAV or COM frequency in hundredths: three digits, point, two digits.
void freq_record(unsigned char *r, int code, int f, int point = 4)
{
    f = intlim(f, 0, 99999);
    const int d[5] = {f / 10000 % 10, f / 1000 % 10, f / 100 % 10, f / 10 % 10, f % 10};
    digits5(r, code, d, point);
}

// An ADF frequency: three digits, the last two blank.
void adf_record(unsigned char *r, int code, int f)
{
    f = intlim(f, 0, 999);
    // A digit of 15 stands for a blank, so 345 packs as 0x34, 0x5F, 0xF0. No byte here can reach
    // 0xFF, which the sender would drop.
    const int d[5] = {f / 100 % 10, f / 10 % 10, f % 10, 15, 15};
    digits5(r, code, d, 0);
}

// 0xFF marks an unused byte that HARDWARE_write_serial leaves out, so a record with only a code
// goes out as one byte and one with b1 as two.
void plain(unsigned char *r, int code, int b1 = 0xFF)
{
    r[0] = static_cast<unsigned char>(code);
    r[1] = static_cast<unsigned char>(b1);
    r[2] = r[3] = 0xFF;
}

// NaN and infinity become 0 before rounding, since lround has no defined result for them.
int round_lim(float v, int hi) { return intlim(static_cast<int>(std::lround(std::isfinite(v) ? v : 0.0f)), 0, hi); }

// Fills the slots in a fixed order and returns their length in bytes. The autopilot part takes one
// or two slots, so the total is 68 or 72 bytes, and a switch between the two shifts every later
// slot, which then compares as changed and is resent.
int build_records()
{
    unsigned char *r = XBYT_ser_new;
    int n = 0;
    auto next = [&]() { return r + 4 * n++; };

    plain(next(), nav.OM_lit ? 0xA2 : nav.MM_lit ? 0xA1 : nav.IM_lit ? 0xA4 : 0xA0);

    if (net.extern_PFC_auto_mode_display) {
        const int v = net.PFC_auto_mode_display;
        // Bit 0x80 only selects the record code and is masked off: 0x90 is sent as 0xA8, 0x10,
        // while 0x10 is sent as 0xB6 followed by 0xAA, 0x10.
        if (v & 0x80) {
            plain(next(), 0xA8, v & 0x7F);
        } else {
            plain(next(), 0xB6);
            plain(next(), 0xAA, v & 0x7F);
        }
    } else {
        const int sc = pln[0].has_SC_fd, dc = pln[0].has_DC_fd;
        int flags = 0;
        if (set.autopilot_mode > 0 && sc) flags += 0x40;
        if (dc) flags += 0x40;
        if (set.altitude_mode == 15) flags += 0x20;
        if (set.heading_mode == 11) flags += 0x10;
        if (set.ap_mode_4 == 18 && set.backcourse_on) flags += 0x08;
        if (set.ap_mode_5 == 21) flags += 0x04;
        if (set.ap_mode_4 == 18) flags += 0x02;
        if (set.ap_mode_5 == 20) flags += 0x01;
        flags &= 0xFF;
        if (flags == 0) plain(next(), 0xB6);
        else if (set.autopilot_mode == 2 && (sc || dc)) plain(next(), 0xA8, flags);
        else plain(next(), 0xAA, flags);
    }

    unsigned char *dm = next();
    dm[0] = 0xC4;
    dm[1] = 0x00;
    dm[2] = nav.DME_mode == 2 ? 0x00 : 0x02;
    dm[3] = nav.DME_mode == 2 ? 0x40 : 0x20;

    freq_record(next(), 0xC1, nav.Nfreq[0]);
    freq_record(next(), 0xC3, nav.Nfreq[1]);
    freq_record(next(), 0xC0, nav.Cfreq[0]);
    freq_record(next(), 0xC2, nav.Cfreq[1]);
    adf_record(next(), 0xC5, nav.Nfreq[2]);
    const int dme = nav.DME_01 == 1 ? 1 : 0;  // any other value reads receiver 0
    // Tenths fill the three leading digits: a distance of 12.3 gives 123, then 12300, packed as
    // 0x12, 0x30, 0x02.
    freq_record(next(), 0xC4, round_lim(nav.dmedist[dme] * 10.0f, 999) * 100, 2);
    freq_record(next(), 0xD1, nav.NfreqSTDBY[0]);
    freq_record(next(), 0xD3, nav.NfreqSTDBY[1]);
    freq_record(next(), 0xD0, nav.CfreqSTDBY[0]);
    freq_record(next(), 0xD2, nav.CfreqSTDBY[1]);
    adf_record(next(), 0xD5, nav.NfreqSTDBY[2]);
    // In mode 2 speed and time share one record: 145 and 12 make 14512. Clamping time to 99 keeps
    // it from spilling into the speed digits.
    if (nav.DME_mode == 2)
        freq_record(next(), 0xD4, round_lim(nav.dmesped[dme], 999) * 100 + round_lim(nav.dmetime[dme], 99));
    else
        freq_record(next(), 0xD4, nav.Nfreq[5]);

    const int x = intlim(nav.transponder, 0, 9999);
    unsigned char *xp = next();
    xp[0] = 0xC7;
    // One decimal digit per nibble, so 1200 is sent as 0x12, 0x00.
    xp[1] = static_cast<unsigned char>(x / 1000 * 16 + x / 100 % 10);
    xp[2] = static_cast<unsigned char>(x / 10 % 10 * 16 + x % 10);
    xp[3] = set.transponder_light ? 0xE0 : 0x00;

    // Two bits per leg: 1 when deployed beyond 0.99, 2 in between, 0 below 0.01. Three legs fully
    // down give 1 + 4 + 16 = 0x15.
    int gear = 0;
    for (int g = 0; g < 3; ++g) {
        const float d = pln[0].gear_deploy[67 + g];
        if (d > 0.99f) gear |= 1 << (2 * g);
        else if (d >= 0.01f) gear |= 2 << (2 * g);
    }
    plain(next(), 0xA9, gear);
    return 4 * n;
}

// Hands the collected bytes to the port; what it does not take now waits for the next
// cycle. A port that takes nothing for 2 s has stalled.
void flush_pending()
{
    if (port.fd < 0 || pending_len == 0) return;
    char why[200];
    const int n = PLAT_serial_write(port.fd, pending, pending_len, why, sizeof why);
    if (n < 0) return port_failed("could not be written to", why);
    const double now = PLAT_time_sec();
    if (n == 0) {
        if (port.stall_since < 0) port.stall_since = now;
        else if (now - port.stall_since >= 2.0) port_failed("stopped taking bytes", "no byte accepted for 2 s");
        return;
    }
    // A partial write restarts the stall clock because the port did make progress; a complete one
    // clears it.
    port.stall_since = pending_len > n ? now : -1;
    // The untaken tail moves to the front, so the next write resumes in mid-record with the byte
    // order kept.
    std::memmove(pending, pending + n, static_cast<size_t>(pending_len - n));
    pending_len -= n;
}

}  // namespace

void HARDWARE_write_serial(int len)
{
    if (port.fd < 0) return;
    // Whole records only, and at most 96 bytes so that they fit in pending.
    len = intlim(len, 0, 96) / 4 * 4;
    if (pending_len > 0) {
        flush_pending();
        // The records still waiting stay marked changed, so they go out once the port takes them.
        if (pending_len > 0) return;
    }
    int n = 0;
    for (int k = 0; k < len; k += 4) {
        if (std::memcmp(XBYT_ser_new + k, XBYT_ser_old + k, 4) == 0) continue;
        for (int b = 0; b < 4; ++b)
            if (XBYT_ser_new[k + b] != 0xFF) pending[n++] = XBYT_ser_new[k + b];
    }
    // Marked as sent only once the changed bytes are in pending; pending must therefore be
    // drained, not overwritten, before the next batch is collected.
    std::memcpy(XBYT_ser_old, XBYT_ser_new, static_cast<size_t>(len));
    pending_len = n;
    flush_pending();
}

int HARDWARE_port_open() { return port.fd >= 0; }
int HARDWARE_bytes_waiting() { return port.fd >= 0 ? PLAT_serial_waiting(port.fd) : 0; }
const char *HARDWARE_port_failure() { return port.failed ? port.failure : ""; }

void HARDWARE_init()
{
    const int model = console_model();
    if (model && port.fd < 0) {
        if (!dvc.serial_path[0]) C_to_C(dvc.sercom ? "/dev/ttyS1" : "/dev/ttyS0", dvc.serial_path);
        // A port that failed is tried again only after the path or the console model changes, or
        // after HARDWARE_reset_run clears the failure.
        const bool same = std::strcmp(port.failed_path, dvc.serial_path) == 0 && port.failed_model == model;
        if (!port.failed || !same) {
            char why[200];
            const int fd = PLAT_serial_open(dvc.serial_path, why, sizeof why);
            if (fd < 0) {
                port.fd = -1;
                port_failed("could not be opened", why);
            } else {
                port.fd = fd;
                port.failed = 0;
                port.failure[0] = 0;
                port.failed_path[0] = 0;
                port.stall_since = -1;
                pending_len = 0;
                input_reset(false);
                // A new device has heard nothing yet: every record goes out again.
                if (std::strcmp(port.opened_path, dvc.serial_path) != 0)
                    std::memset(XBYT_ser_old, 0, sizeof XBYT_ser_old);
                C_to_C(dvc.serial_path, port.opened_path);
            }
        }
    }
    panels_bind();
    shared_map();
}

// With all at 0 only the serial port is closed; the button panels and the shared block stay in
// use.
void HARDWARE_close(int all)
{
    if (port.fd >= 0) {
        PLAT_serial_close(port.fd);
        port.fd = -1;
        pending_len = 0;
    }
    if (all) {
        panels_release();
        shared_release();
    }
}

void HARDWARE_reset_run()
{
    // Must come before port is overwritten, or the open descriptor would be lost without being
    // closed.
    HARDWARE_close(1);
    port = port_state{};
    burst_time = -1;
    burst_seeded = false;
    avionics_were_off = false;
    pending_len = 0;
    input_reset(true);
    std::memset(XBYT_ser_new, 0, sizeof XBYT_ser_new);
    std::memset(XBYT_ser_old, 0, sizeof XBYT_ser_old);
}

void UTIL_cirrus_build()
{
    const int model = console_model();
    if (model && port.fd >= 0 && clk.puff20) {
        const int now = static_cast<int>(clk.elapsed_time);
        // The first output cycle sets the burst time to the current second, so the burst goes out
        // in that same cycle.
        if (!burst_seeded) {
            burst_seeded = true;
            burst_time = now;
        }
        if (burst_time != -1 && burst_time <= now) {
            burst_time = -1;
            // The burst borrows the first nine slots of XBYT_ser_new, so it has to be handed over
            // before build_records refills them. Its copy in XBYT_ser_old then makes the cockpit
            // records in those slots differ, and they are sent afresh.
            plain(XBYT_ser_new, 0x78, 0xFA);
            for (int i = 0; i < 8; ++i) plain(XBYT_ser_new + 4 + 4 * i, 0xB0 + i);
            HARDWARE_write_serial(36);
        }
        const int len = build_records();
        if (set.avionics_on) {
            if (avionics_were_off) {
                avionics_were_off = false;
                // Avionics coming back on schedule another burst: at 100.4 s the time becomes 105,
                // while normal records resume at once.
                burst_time = static_cast<int>(clk.elapsed_time + 5.0f);
            }
            HARDWARE_write_serial(len);
        } else {
            avionics_were_off = true;
        }
    } else if (port.fd >= 0 && pending_len > 0) {
        // Between the 20-a-second output cycles only leftover bytes are pushed; no new records are
        // built.
        flush_pending();
    }
    if (model) HARDWARE_read_serial();
    if (dvc.eq_goflight) panels_cycle();
    shared_cycle();
}
