// Timed tool (not a test): the network's load on the simulator.
//
// First the datagrams a second that UDP_process handles for a mix of labels, on one core,
// without a display. Then Vantrel started on an installation under the current display,
// flying ten aircraft: for `seconds` alone, then for `seconds` with a peer on loopback that
// sends ten planes at 50 Hz (one "ALLP" and ten "SNAP" each time). For both halves it prints
// the frames' time from the message pump to the end of the update and, of it, the time of
// the pump and the message pass with the clouds' step (median and 95th percentile), and the
// datagrams the peer sent, the simulator took and those dropped.
//
//   build/tools/net_load [seconds] [installation]
#include <GL/gl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "LINKS.H"
#include "PLAT.H"
#include "SHELL.H"
#include "scene_run.H"
#include "udp_mix.H"
#include "udp_peer.H"
#include "unattended_alerts.H"

namespace {

using clock_type = std::chrono::steady_clock;
using bytes = std::vector<unsigned char>;

double seconds_since(clock_type::time_point t)
{
    return std::chrono::duration<double>(clock_type::now() - t).count();
}

// ---- Datagrams a second through UDP_process -------------------------------------------------

double messages_a_second()
{
    app_id = APP_VANTREL;
    SIM_install_services();
    con.planet_rad = 6378145.0f;
    env.lat_sou = 33;
    env.lon_wes = -118;
    set.draw_aircrafts = PLANE_SLOTS;
    for (auto &p : pln) std::strcpy(p.name, "Traffic.acf");  // every slot holds an aircraft already
    for (int p = 0; p < PLANE_SLOTS; ++p) {
        flt[p].x = 100.0f * p;
        flt[p].y = 1000.0f;
    }
    const std::vector<bytes> mix = udp_peer::flight_mix();
    // The mix's weather and settings come from an instructor station, here on this computer.
    UDP_set_port(0);
    udp_peer::point_slot(10, 49000);
    UDP_init();

    long handled = 0;
    double busy = 0.0;
    size_t k = 0;
    while (busy < 2.0) {
        for (int n = 0; n < 100; ++n, ++k) udp_peer::feed(mix[k % mix.size()]);
        const clock_type::time_point t = clock_type::now();
        UDP_process();
        busy += seconds_since(t);
        handled += 100;
    }
    std::printf("UDP_process: %zu kinds of datagram in turn, %ld handled in %.2f s: %.0f datagrams a second\n",
                mix.size(), handled, busy, static_cast<double>(handled) / busy);
    std::printf("  (dropped as bad: %ld, which must be 0)\n", udp_count.malformed + udp_count.refused);
    UDP_close();  // the run against Vantrel opens the network afresh
    return static_cast<double>(handled) / busy;
}

// ---- Vantrel with and without a peer ----------------------------------------------------------

double phase_seconds = 60.0, warm_up_seconds = 10.0;
clock_type::time_point run_start, frame_began, drawing_began;
int phase = -1;  // -1 warming up, 0 alone, 1 with the peer, 2 done
std::vector<double> frame_ms[2], pump_ms[2];
std::vector<bytes> peer_datagrams;
std::atomic<bool> peer_on{false};
std::atomic<long> peer_sent{0};
std::thread peer;
udp_counters at_peer_start, at_peer_end;

void peer_loop(int port)
{
    const udp_peer::socket s;
    clock_type::time_point next = clock_type::now();
    while (peer_on) {
        for (const bytes &d : peer_datagrams) {
            s.send_to(port, d);
            ++peer_sent;
        }
        next += std::chrono::milliseconds(20);
        std::this_thread::sleep_until(next);
    }
}

void on_step(const char *step)
{
    if (std::strcmp(step, "Will load textures.") == 0) {
        UDP_set_port(0);
        set.draw_aircrafts = PLANE_SLOTS;
    }
    if (std::strcmp(step, "ready to go") == 0) UDP_init();
}

// The peer's ten planes: a snapshot of each and their positions, around this flight's origin.
void build_peer_datagrams()
{
    allp_struct all{};
    for (int p = 0; p < PLANE_SLOTS; ++p) {
        snap_struct s;
        snapshot_pack(&s, p);
        peer_datagrams.push_back(udp_peer::record_datagram("SNAP", p, s));
        all.x[p] = flt[p].x + 50.0f;
        all.y[p] = flt[p].y;
        all.z[p] = flt[p].z;
        all.psi[p] = flt[p].psi;
    }
    all.lat_ref = static_cast<float>(env.lat_sou) + 1.0f;
    all.lon_ref = static_cast<float>(env.lon_wes) + 1.5f;
    peer_datagrams.insert(peer_datagrams.begin(), udp_peer::record_datagram("ALLP", 10, all));
}

void frame_start(long) { frame_began = clock_type::now(); }
void before_draw(long) { drawing_began = clock_type::now(); }

void after_draw(long)
{
    glFinish();
    const double ms = 1000.0 * seconds_since(frame_began);
    const double t = seconds_since(run_start);
    if (phase == -1 && t > warm_up_seconds) phase = 0;
    if (phase == 0 && t > warm_up_seconds + phase_seconds) {
        phase = 1;
        build_peer_datagrams();
        at_peer_start = udp_count;
        peer_on = true;
        peer = std::thread(peer_loop, UDP_port());
        return;  // the frame that starts the peer is neither half's
    }
    if (phase == 1 && t > warm_up_seconds + 2.0 * phase_seconds) {
        phase = 2;
        peer_on = false;
        peer.join();
        UDP_receive(1);  // what is still on its way is taken too
        UDP_process();
        at_peer_end = udp_count;
        PLAT_quit_after_frames(1);
        return;
    }
    if (phase == 0 || phase == 1) {
        frame_ms[phase].push_back(ms);
        pump_ms[phase].push_back(std::chrono::duration<double, std::milli>(drawing_began - frame_began).count());
    }
}

void print_frames(const char *what, std::vector<double> s)
{
    if (s.empty()) return;
    std::sort(s.begin(), s.end());
    const auto at = [&](double q) { return s[std::min(s.size() - 1, static_cast<size_t>(q * s.size()))]; };
    std::printf("  %-34s %6zu frames   median %6.3f ms   95th %6.3f ms   worst %7.3f ms\n", what, s.size(), at(0.5),
                at(0.95), s.back());
}

}  // namespace

int main(int argc, char **argv)
{
    unattended_alerts("net_load");
    setenv("ALSOFT_DRIVERS", "null", 0);  // a machine without sound is no problem of the network's
    if (argc > 1) phase_seconds = std::max(5.0, std::atof(argv[1]));
    const std::string install = argc > 2 ? argv[2] : KESTOVAR_INSTALL_DIR;
    messages_a_second();
    udp_count = udp_counters{};
    if (!PLAT_display_available()) {
        std::printf("no display: the run against Vantrel needs one (xvfb-run -a %s)\n", argv[0]);
        return 0;
    }
    setup_step_hook = on_step;
    scene_run::hooks h;
    h.frame_start = frame_start;
    h.before_draw = before_draw;
    h.after_draw = after_draw;
    h.stepped_clock = false;  // timed on the wall, as the program runs
    run_start = clock_type::now();
    const int status = scene_run::run_on_copy_of(install, 100000000L, h);
    if (peer.joinable()) {
        peer_on = false;
        peer.join();
    }
    if (phase != 2) {
        std::fprintf(stderr, "net_load: Vantrel ended before the run was over (status %d)\n", status);
        return 1;
    }
    std::printf("Vantrel, ten aircraft, %.0f s each half, from the message pump to the end of the update:\n",
                phase_seconds);
    print_frames("whole frame, alone", frame_ms[0]);
    print_frames("whole frame, with the 10-plane peer", frame_ms[1]);
    print_frames("pump and messages, alone", pump_ms[0]);
    print_frames("pump and messages, with the peer", pump_ms[1]);
    const long received = at_peer_end.received - at_peer_start.received;
    const long dropped = (at_peer_end.overflow - at_peer_start.overflow) +
                         (at_peer_end.refused - at_peer_start.refused) +
                         (at_peer_end.malformed - at_peer_start.malformed);
    std::printf("peer: %ld datagrams sent, %ld received, %ld handled, %ld dropped (%ld with the ring full, %ld "
                "refused, %ld bad), %ld never arrived\n",
                peer_sent.load(), received, at_peer_end.processed - at_peer_start.processed, dropped,
                at_peer_end.overflow - at_peer_start.overflow, at_peer_end.refused - at_peer_start.refused,
                at_peer_end.malformed - at_peer_start.malformed, peer_sent.load() - received);
    return status;
}
