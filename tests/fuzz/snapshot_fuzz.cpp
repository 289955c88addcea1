// A snapshot from the network on arbitrary bytes: applied or dropped, it never leaves a
// NaN or a value outside its range in the plane it drives.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "FUZZ_SUPPORT.H"
#include "HL_TYPES_SET.H"
#include "LINKS.H"
#include "SHELL.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"

// Feeds each input to the snapshot code by up to two routes and checks the plane state left
// behind. With the low bit of the first byte set, the bytes go through the receiver as a datagram;
// any input long enough for a whole snap_struct is then also unpacked directly, the second byte
// choosing the plane. Setup runs once, so plane and network state carry over from one input to the
// next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool ready = false;
    if (!ready) {
        app_id = APP_VANTREL;
        con.planet_rad = 6378145.0f;
        env.lat_sou = 33;
        env.lon_wes = -118;
        SIM_install_services();
        set.draw_aircrafts = PLANE_SLOTS;
        // A master at this computer sends the snapshots.
        UDP_set_port(0);
        net.use_ip[9] = 1;
        std::strcpy(net.str_ipad_them[9], "127.0.0.1");
        UDP_init();
        ready = true;
    }
    // The receiver takes a "SNAP" datagram with the payload of any length first.
    if (size >= 2 && (data[0] & 1) && size - 2 <= 2793) {
        static unsigned char datagram[2800];
        std::memcpy(datagram, "SNAP", 4);
        datagram[4] = data[1];
        datagram[5] = (data[0] & 2) ? '1' : '0';
        std::memcpy(datagram + 6, data + 2, size - 2);
        UDP_feed(datagram, static_cast<int>(size + 4), 0x7F000001u);
        UDP_process();
    }
    if (size < sizeof(snap_struct) + 2) return 0;
    snap_struct a, b;
    std::memcpy(&a, data + 2, sizeof a);
    // With only one snapshot in the input, both ends are the same.
    b = a;
    if (size >= 2 * sizeof(snap_struct) + 2) std::memcpy(&b, data + 2 + sizeof a, sizeof b);
    const int from_net = data[0] & 1;
    const int p = data[1] % 12 - 1;  // -1 and 10 must be refused
    // The upper seven bits give 0 to 1: a first byte of 254 gives 127 / 127 = 1.
    const float t = from_net ? 0.0f : (data[0] >> 1) / 127.0f;
    wnd.top_win = (data[0] & 0x80) ? 11 : 0;
    const int applied = snapshot_unpack(a, b, t, from_net, p);
    // Must return before flt[p] is indexed below.
    if (p < 0 || p >= PLANE_SLOTS) {
        fuzz_check(applied == 0);
        return 0;
    }
    // Checked even when the snapshot was dropped.
    const flt_struct &f = flt[p];
    const float loc[] = {f.x, f.y, f.z, f.vx, f.vy, f.vz, f.the, f.psi, f.phi, f.P, f.Q, f.R};
    fuzz_check(fuzz_finite_all(loc, 12));
    fuzz_check(std::isfinite(clk.net_time));
    fuzz_check(f.FC_ptch >= -1.0f && f.FC_ptch <= 1.0f && f.FC_roll >= -1.0f && f.FC_roll <= 1.0f);
    fuzz_check(f.flap_rat >= 0.0f && f.flap_rat <= 1.0f && f.slat_rat >= 0.0f && f.slat_rat <= 1.0f);
    fuzz_check(f.psi >= 0.0f && f.psi <= 360.0f && f.the >= -180.0f && f.the <= 180.0f);
    for (int e = 0; e < 8; ++e) {
        fuzz_check(f.fail_stat[FAIL_ENGINE_FIRST + e] >= FAIL_MODE_RANDOM &&
                   f.fail_stat[FAIL_ENGINE_FIRST + e] <= FAIL_MODE_FAILED);
        fuzz_check(std::isfinite(f.ENGN_thro_ref[e]) && f.POINT_tacrad[e] >= 0.0f && f.POINT_tacrad[e] <= 999.9f);
        fuzz_check(std::isfinite(f.DVinc[e]));
    }
    for (int k = 67; k <= 72; ++k) fuzz_check(f.tire_locked[k] == 0 || f.tire_locked[k] == 1);
    fuzz_check(fuzz_finite_all(f.m_fuel, 3) && std::isfinite(f.m_jettison));
    fuzz_check(f.pitot_ice >= 0.0f && f.pitot_ice <= 1.0f && f.window_ice >= 0.0f && f.window_ice <= 1.0f);
    fuzz_check(fuzz_finite_all(env.boat_x, 6) && fuzz_finite_all(env.boat_vxi, 6) && fuzz_finite_all(env.boat_psi, 6));
    // Stricter than the plane's psi, which may equal 360.
    fuzz_check(env.boat_psi[0] >= 0.0f && env.boat_psi[0] < 360.0f);
    return 0;
}
