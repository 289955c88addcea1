// Planes moved without being flown: slots whose state arrives from outside (peers, a master
// simulator, an outside position feed), extrapolated between messages, and the user's slot
// during a replay, set from the two ring records around the replay time.
#include <cmath>

#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "HL_CLOCK.H"

namespace {

// A master simulator (view, cockpit, any, instructor station) drives every slot.
bool master_in_use()
{
    for (int s = 6; s <= 9; ++s)
        if (net.use_ip[s]) return true;
    return false;
}

bool finite3(float a, float b, float c) { return std::isfinite(a) && std::isfinite(b) && std::isfinite(c); }

}  // namespace

int plane_from_network(int p)
{
    if (p < 0 || p >= PLANE_SLOTS) return 0;
    if (net.use_ip[0] && p > 0) return 1;
    return plane_from_network_strict(p);
}

int plane_from_network_strict(int p)
{
    if (p < 0 || p >= PLANE_SLOTS) return 0;
    return master_in_use() || net.getting_loc[p] != 0;
}

void network_plane_extrapolate(int p)
{
    if (p < 0 || p >= PLANE_SLOTS) return;
    // Set by a master or an outside feed: only their messages move the slot.
    if (plane_from_network_strict(p)) return;
    flt_struct &f = flt[p];
    const float prd = clk.prd;
    // A peer's rates or velocities that are not numbers leave the slot where it last was.
    if (finite3(f.P, f.Q, f.R)) {
        f.the = fltwrap(f.the + prd * f.Q, -180.0f, 180.0f);
        f.psi = fltwrap(f.psi + prd * f.R, 0.0f, 360.0f);
        f.phi = fltwrap(f.phi + prd * f.P, -180.0f, 180.0f);
    }
    if (finite3(f.vx, f.vy, f.vz)) {
        f.x += prd * f.vx;
        f.y += prd * f.vy;
        f.z += prd * f.vz;
    }
}

void replay_frame(int p)
{
    const int n = fm_services.replay_ring_size;
    const snap_struct *ring = fm_services.replay_ring;
    if (!ring || n <= 0 || !fm_services.snapshot_unpack) return;
    static const float speed[10] = {0.0f, 0.0f, -5.0f, -1.0f, -0.2f, 0.0f, 0.2f, 1.0f, 5.0f, 0.0f};
    const int mode = set.replay_mode;
    if (mode >= 0 && mode <= 9) clk.net_time += speed[mode] * clk.prd;

    float first = 999999.9f, last = -999999.9f;
    bool found = false;
    for (int i = 0; i < n; ++i) {
        const snap_struct &a = ring[i], &b = ring[(i + 1) % n];
        const float ta = a.net_time, tb = b.net_time;
        if (ta > 0.01f) {
            first = fltmin2(first, ta);
            last = fltmax2(last, ta);
        }
        if (mode == 1) clk.net_time = first;
        if (mode == 9) clk.net_time = last;
        if (ta > 0.01f && tb > 0.01f && ta <= clk.net_time && clk.net_time <= tb) {
            const float f = tb != ta ? (clk.net_time - ta) / (tb - ta) : 0.5f;
            fm_services.snapshot_unpack(a, b, f, 0, p);
            found = true;
        }
    }
    // Off either end of the recording (or nothing recorded): the replay pauses.
    if (!found) set.replay_mode = 5;
    if (first < last) clk.net_time = std::isfinite(clk.net_time) ? fltlim(clk.net_time, first, last) : first;
}
