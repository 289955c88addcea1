// A datagram from a peer on arbitrary bytes, every label the network takes (the label is the
// input's first four bytes), from a peer slot enabled at this computer so that the commands
// only a peer may give are reached too: taken or dropped, it never crashes, and what it
// leaves in the planes, the settings and the peer slots stays in range. The simulator's own
// services a message asks for are stand-ins that check what they are handed.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "HL_TYPES_SET.H"
#include "IO_PRF.H"
#include "LINKS.H"
#include "SHELL.H"

namespace {
void net_fuzz_setup();
}
#define FUZZ_TARGET_SETUP net_fuzz_setup
#include "FUZZ_SUPPORT.H"
#include "HL_GRAPH.H"

namespace {

bool terminated(const char *text, size_t size) { return std::memchr(text, 0, size) != nullptr; }

void net_fuzz_setup()
{
    app_id = APP_VANTREL;
    con.planet_rad = 6378145.0f;
    env.lat_sou = 33;
    env.lon_wes = -118;
    SIM_install_services();
    // What would start a flight, load an aircraft or run a command is only checked.
    lnk_services.handlemenu = [](int) {};
    lnk_services.network_command = [](int code) {
        fuzz_check(code >= 0);
        return 0;
    };
    lnk_services.network_situation = [](const char *name) {
        fuzz_check(name && name[0] && name[0] != '/' && !std::strstr(name, ".."));
        return 0;
    };
    lnk_services.init_flt = [](int, int) {};
    lnk_services.init_plane_slot = [](int p, float the, float psi, float phi, float x, float y, float z, float v) {
        const float got[] = {the, psi, phi, x, y, z, v};
        fuzz_check(p >= 1 && p < PLANE_SLOTS && fuzz_finite_all(got, 7));
    };
    lnk_services.load_traffic_plane = [](int p) { fuzz_check(p >= 0 && p < PLANE_SLOTS); };
    lnk_services.handlekey = [](int, int) {};
    fuzz_fresh_memory();
    set.draw_aircrafts = PLANE_SLOTS;
    ren.FOV = 60.0f;
    for (pln_struct &p : pln) std::strcpy(p.name, "Traffic.acf");
    // Slot 9 is a peer at this computer: its menu selections and quits are taken. The socket
    // opens on a port of the system's choosing and is never read.
    UDP_set_port(0);
    net.use_ip[9] = 1;
    std::strcpy(net.str_ipad_them[9], "127.0.0.1");
    std::strcpy(net.str_port_them[9], "49999");
    UDP_init();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4000) return 0;
    wnd.top_win = WIN_MAIN;
    try {
        UDP_feed(data, static_cast<int>(size), 0x7F000001u);
        UDP_process();
    } catch (const fatal_alert &) {
    }
    for (int p = 0; p < PLANE_SLOTS; ++p) {
        const flt_struct &f = flt[p];
        const float loc[] = {f.x, f.y, f.z, f.psi, f.the, f.phi};
        fuzz_check(fuzz_finite_all(loc, 6));
    }
    for (int k = 0; k < FAIL_KINDS; ++k)
        fuzz_check(flt[0].fail_stat[k] >= FAIL_MODE_RANDOM && flt[0].fail_stat[k] <= FAIL_MODE_FAILED);
    fuzz_check(set.draw_aircrafts >= 1 && set.draw_aircrafts <= PLANE_SLOTS);
    fuzz_check(std::isfinite(ren.FOV) && ren.FOV >= 1.0f && ren.FOV <= 170.0f);
    fuzz_check(set.replay_mode >= 0 && set.replay_mode <= 8);
    for (int r = 0; r < 200; ++r) fuzz_check(set.data_to_internet[r] >= 0 && set.data_to_internet[r] <= 1);
    // Only the rows there are, 0-106, are ever chosen.
    for (int r = DATA_ROWS; r < 200; ++r) fuzz_check(set.data_to_internet[r] == 0 && set.data_to_screen[r] == 0);
    // The display the next start asks for is one the resolution file takes (or still unset).
    fuzz_check(dsp.x_res_req == 0 || (dsp.x_res_req >= 1024 && dsp.x_res_req <= 9999));
    fuzz_check(dsp.y_res_req == 0 || (dsp.y_res_req >= 768 && dsp.y_res_req <= 9999));
    fuzz_check(dsp.col_res_req == 0 || dsp.col_res_req == 16 || dsp.col_res_req == 24 || dsp.col_res_req == 32);
    for (int k = 0; k < 2; ++k) fuzz_check(atm.cld_type[k] >= 0 && atm.cld_type[k] <= 4);
    for (int s = 0; s < 20; ++s) {
        fuzz_check(net.use_ip[s] == 0 || net.use_ip[s] == 1);
        fuzz_check(terminated(net.str_ipad_them[s], sizeof net.str_ipad_them[s]));
        fuzz_check(terminated(net.str_port_them[s], sizeof net.str_port_them[s]));
    }
    fuzz_check(terminated(net.str_mess_rcv, sizeof net.str_mess_rcv));
    fuzz_check(env.lat_sou >= -90 && env.lat_sou <= 90 && env.lon_wes >= -180 && env.lon_wes <= 180);
    return 0;
}
