// The command bus's view commands (CMD_VIEWS_FIRST .. CMD_VIEWS_LAST): the camera kind, its zoom, the points the
// spot views start from and the runway-end viewpoint.
#include <cmath>
#include <cstring>

#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "LINKS.H"
#include "PANEL.H"
#include "RENDERING.H"
#include "SHELL.H"
#include "HL_GRAPH.H"

namespace {

// The runway end of the selected airport nearest to the user's plane: the point 5 m inside
// it where a landing on that heading begins.
void runway_end_viewpoint()
{
    const int a = msc.loc_apt_wrl;
    if (a < 0 || a >= static_cast<int>(vec_apt.size())) return;
    const vec_apt_struct &apt = vec_apt[a];
    float best = 9.9e9f;
    for (const vec_rwy_struct &r : apt.rwy) {
        if (r.numstr[0] == 'x') continue;
        for (int end = 0; end < 2; ++end) {
            const float h = (r.psi_true + 180.0f * static_cast<float>(end)) * static_cast<float>(M_PI / 180.0);
            float x, y, z;
            xyz_with_latlonel(&x, &y, &z, r.lat, r.lon, apt.h);
            const float s = 0.5f * (r.len - 10.0f);
            x -= std::sin(h) * s;
            z += std::cos(h) * s;
            const float d = pythag(x - flt[0].x, z - flt[0].z);
            if (d < best) {
                best = d;
                ren.view_xyz[0] = x;
                ren.view_xyz[1] = y;
                ren.view_xyz[2] = z;
            }
        }
    }
}

}  // namespace

void view_command(int code)
{
    if (code < CMD_VIEWS_FIRST || code > CMD_VIEWS_LAST) return;
    plugin_event_hook(1, 0);
    // The forward view chosen again raises the view, a third time lowers it again.
    const bool again = code == CMD_VIEW_FORWARD && ren.view_type == CMD_VIEW_FORWARD;
    wnd.lookup_bol = again && wnd.lookup_bol == 0 && msc.init_time > 1.0f ? 1 : 0;
    ren.zoom_act = ren.zoom_req = 1.0f;
    ren.view_type = code;
    const bool tower_or_runway = code == CMD_VIEW_TOWER || code == CMD_VIEW_RUNWAY;
    ren.view_is_external = tower_or_runway || (code >= CMD_VIEW_CHASE && code <= CMD_VIEW_LINEAR_SPOT) ? 1 : 0;

    const float d = fltlim(flt[0].V_msc * 0.05f, pln[0].size_x, 9.9e9f);
    float pos[3] = {flt[0].x, flt[0].y, flt[0].z}, vel[3] = {flt[0].vx, flt[0].vy, flt[0].vz};
    if (tracked_wpn_slot >= 0 && tracked_wpn_slot < 25) {
        const wpn_struct &w = pln[0].wpn[tracked_wpn_slot];
        pos[0] = w.x;
        pos[1] = w.y;
        pos[2] = w.z;
        vel[0] = w.vx;
        vel[1] = w.vy;
        vel[2] = w.vz;
    }
    if (code == CMD_VIEW_CHASE) ren.circ_psi_rad = ren.circ_the_rad = 0.0f;
    if (code == CMD_VIEW_SPOT) {
        for (int k = 0; k < 3; ++k) ren.view_xyz[k] = pos[k] + 4.0f * vel[k] + d;
        ren.spot_x = ren.view_xyz[0];
        ren.spot_y = ren.view_xyz[1];
        ren.spot_z = ren.view_xyz[2];
    }
    if (code == CMD_VIEW_LINEAR_SPOT) {
        for (int k = 0; k < 3; ++k) ren.view_xyz[k] = pos[k] + 0.5f * vel[k] + d;
        ren.spot_vx = vel[0];
        ren.spot_vy = vel[1];
        ren.spot_vz = vel[2];
    }
    if (wnd.top_win == WIN_MAIN) {
        panel_view_background();
        VEZEZU_update_back_texes();
    }
    if (code == CMD_VIEW_RUNWAY) runway_end_viewpoint();
}
