// Stand-ins of the flight model until its cycle lands: ordinary definitions, one block per
// module, deleted with the real code.
#include "FLIGHT_MODEL.H"

#include <algorithm>

#include "HL_PARTS.H"
#include "HL_TYPES_SET.H"

// ---- Network-driven and replayed planes: never extrapolated or replayed.
int plane_from_network(int p)
{
    if (p < 0 || p >= 10) return 0;
    if (net.use_ip[0] && p > 0) return 1;
    for (int s = 6; s <= 9; ++s)
        if (net.use_ip[s]) return 1;
    return net.getting_loc[p] != 0;
}
void network_plane_extrapolate(int) {}

// ---- Replay ---------------------------------------------------------------------------------
void replay_frame(int p)
{
    const int n = fm_services.replay_ring_size;
    const snap_struct *ring = fm_services.replay_ring;
    if (!ring || n <= 0 || !fm_services.snapshot_unpack) return;
    static const float step[10] = {0.0f, 0.0f, -5.0f, -1.0f, -0.2f, 0.0f, 0.2f, 1.0f, 5.0f, 0.0f};
    const int mode = set.replay_mode;
    if (mode >= 0 && mode <= 9) mnw.net_time += step[mode] * mnw.prd;
    float first = 999999.9f, last = -999999.9f;
    bool found = false;
    for (int i = 0; i < n; ++i) {
        const snap_struct &a = ring[i], &b = ring[(i + 1) % n];
        if (a.net_time > 0.01f) {
            first = std::min(first, a.net_time);
            last = std::max(last, a.net_time);
        }
        if (mode == 1) mnw.net_time = first;
        if (mode == 9) mnw.net_time = last;
        if (a.net_time > 0.01f && b.net_time > 0.01f && a.net_time <= mnw.net_time && mnw.net_time <= b.net_time) {
            const float f = b.net_time > a.net_time ? (mnw.net_time - a.net_time) / (b.net_time - a.net_time) : 0.5f;
            fm_services.snapshot_unpack(a, b, f, 0, p);
            found = true;
        }
    }
    if (!found) set.replay_mode = 5;
    if (first < last) mnw.net_time = std::min(std::max(mnw.net_time, first), last);
}

// ---- Traffic planes: they keep their state.
void traffic_plane_update(int) {}

// ---- Effects, sounds and callouts: none.
void plane_effects(int) {}
void user_plane_sounds() {}

// ---- The weather grid -----------------------------------------------------------------------
float storm_map[256][256];

// ---- Controls: full authority.
float ctrl_power_rat = 1.0f;

