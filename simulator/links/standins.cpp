// Stand-ins for the links' services that have not landed yet, one block per module.
// Whoever lands a module deletes its block here: a service left without its real code
// then fails the link.
#include <cstring>

#include "HL_TYPES_SET.H"
#include "LINKS.H"

// ---- Cockpit hardware: no port, panel or shared memory is open.
void HARDWARE_close(int) {}

// ---- Plug-in host: no manager library is loaded, so every hook gives the answer of a
// missing entry and the simulator does everything itself.
int plugin_load(char *) { return 0; }
void plugin_shutdown_hook() {}
int plugin_draw_hook(int) { return 1; }
int plugin_key_hook(int, int, int) { return 1; }
int plugin_mouse_hook(int, int, int) { return 1; }
int plugin_menu_hook(int) { return 1; }
int plugin_check_menu_hook(int, int, int *) { return 1; }
int plugin_menu_item_enabled_hook(int, int) { return 1; }
int plugin_event_hook(int, int, int, int, int) { return 1; }
int plugin_planes_to_handle_hook(int count, int) { return count; }
int plugin_camera_hook(float *, float *, float *, float *, float *, float *, float *) { return 1; }

// ---- Network: no socket is open, so nothing arrives.
void UDP_receive(int) {}
void UDP_process() {}
void UDP_close() {}

// ---- Plug-in host: a plane slot's new aircraft is told to nobody.
void plugin_update_plane_hook(int, const char *, const char *) {}

// ---- Network ------------------------------------------------------------------------------
stat_struct net_stat_snd;
snap_struct net_snap_snd;
data_struct net_data_snd[200];
void (*udp_send_hook)(const char *, int, const char *, int, int) = nullptr;

namespace {
// A dotted IPv4 text: four numbers 0-255.
int address_is_valid(const char *text)
{
    int parts = 0, value = -1;
    for (const char *c = text;; ++c) {
        if (*c >= '0' && *c <= '9') {
            value = (value < 0 ? 0 : value * 10) + (*c - '0');
            if (value > 255) return 0;
        } else if (*c == '.' || *c == 0) {
            if (value < 0) return 0;
            ++parts;
            value = -1;
            if (*c == 0) break;
        } else {
            return 0;
        }
    }
    return parts == 4;
}
}  // namespace

int udp_init_calls;
void UDP_init()
{
    ++udp_init_calls;
    for (int s = 0; s < 20; ++s) {
        net.str_ipad_them[s][15] = 0;
        net.got_ip[s] = net.use_ip[s] && net.str_ipad_them[s][0] && address_is_valid(net.str_ipad_them[s]);
    }
}

void UDP_send(const char *label, int index, const char *data, int len, int slot)
{
    if (slot < 0 || slot > 19 || !net.use_ip[slot] || !net.got_ip[slot]) return;
    if (udp_send_hook) udp_send_hook(label, index, data, len, slot);
}

// ---- Network: a received snapshot ----------------------------------------------------------
snap_struct net_snap_rcv;
void UDP_take_snap(const char *data, int len, int index)
{
    if (!data || len != static_cast<int>(sizeof net_snap_rcv)) return;
    std::memcpy(&net_snap_rcv, data, sizeof net_snap_rcv);
    if (index < 0 || index >= 10 || index >= set.draw_aircrafts || !lnk_services.snapshot_unpack) return;
    lnk_services.snapshot_unpack(net_snap_rcv, net_snap_rcv, 0.0f, 1, index);
}

// ---- Data output ----------------------------------------------------------------------------
void out_dat(int mode, int row, int slot)
{
    if (mode == 1 && slot >= 0 && slot < 200) {
        net_data_snd[slot].index = row;
        for (float &v : net_data_snd[slot].data) v = 0.0f;
    }
}
void reset_data_io() {}

// ---- Cockpit hardware -------------------------------------------------------------------------
void HARDWARE_init() {}
void HARDWARE_send_motion() {}
