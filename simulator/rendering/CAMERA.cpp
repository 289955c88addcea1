// The camera step: where the viewpoint stands and how it is turned for the current view,
// where that point lies on the planet, the terrain under it, and the cockpit look offsets.
#include "CAMERA.H"

#include <GL/gl.h>

#include <cmath>

#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "HL_CLOCK.H"

// Places and turns the viewpoint once a frame, then supplies the list of rotations that builds the
// view matrix. camera_frame_update picks a target, moves the viewpoint by view type, brings the
// angles into range and finally looks up the planet position and ground height. Results are shared
// through ren and env, and the ground height found at the end of one frame is the floor for
// outside views in the next. camera_look_offsets fills the cockpit angles that camera_turns reads,
// so it has to run first for a new view to take effect.
int tracked_wpn_slot = -1;
float circ_dist_now, circ_psi_now, circ_the_now;

// With the distance back at zero, the next orbit view starts at the target and eases outward to
// the requested distance.
void camera_reset()
{
    tracked_wpn_slot = -1;
    circ_dist_now = circ_psi_now = circ_the_now = 0.0f;
}

namespace {

const double PI = 3.14159265358979323846;
const float D2R = static_cast<float>(PI / 180.0), R2D = static_cast<float>(180.0 / PI);

// How far inside the region's edges (degrees) the viewpoint must lie to query the terrain.
const float view_lat_margin[2] = {0.475f, 1.9f}, view_lon_margin[2] = {0.95f, 2.375f};

float wrap(float v, float lo, float span)
{
    // A NaN or infinity becomes lo; otherwise it would stay for good in angles that are eased from
    // their own previous value.
    if (!std::isfinite(v)) return lo;
    v = std::fmod(v - lo, span);
    // fmod keeps the sign of its input, so a negative remainder is moved up one span.
    // wrap180(-190): -10 becomes 350, giving 170; wrap180(190) gives -170.
    if (v < 0.0f) v += span;
    return v + lo;
}
float wrap180(float a) { return wrap(a, -180.0f, 360.0f); }
float wrap360(float a) { return wrap(a, 0.0f, 360.0f); }
float wrappi(float a) { return wrap(a, static_cast<float>(-PI), static_cast<float>(2.0 * PI)); }

// A share of the way per frame that never overshoots, however long the frame.
float per_frame(float rate) { return fltlim(rate * clk.prd, 0.0f, 1.0f); }

// What the camera looks at: the user aircraft or the weapon it follows.
struct target {
    // Angles and path directions are in degrees; the path is where the target is moving, which can
    // differ from where it points.
    float x, y, z, the, psi, phi, path_psi, path_the, speed;
};

target camera_target()
{
    tracked_wpn_slot = -1;
    // The loop does not stop at a match, so the highest qualifying slot wins. The slot is found
    // afresh on each call, and place_camera reads it later in the frame.
    if (ren.track_wpn)
        for (int s = 0; s < 24; ++s)
            if (pln[0].wpn[s].type != 0 && pln[0].wpn[s].free_flyer && pln[0].wpn[s].is_fired) tracked_wpn_slot = s;
    if (tracked_wpn_slot >= 0) {
        const wpn_struct &w = pln[0].wpn[tracked_wpn_slot];
        // Heading zero points along -z, hence atan2(vx, -vz): a velocity of vx = 10, vz = 0 gives
        // a path heading of 90 degrees.
        return {w.x, w.y, w.z, w.the, w.psi, w.phi, std::atan2(w.vx, -w.vz) * R2D,
                std::atan2(w.vy, std::sqrt(w.vx * w.vx + w.vz * w.vz)) * R2D,
                std::sqrt(w.vx * w.vx + w.vy * w.vy + w.vz * w.vz)};
    }
    const flt_struct &f = flt[0];
    return {f.x, f.y, f.z, f.the, f.psi, f.phi, f.hpath, f.vpath, f.V_msc};
}

// The tower of the current airport, or the carrier's island when the carrier is nearer.
void tower_view(const target &t)
{
    // The huge starting distance lets the carrier win when there is no valid current airport.
    float dt = 9.9e9f, tx = 0.0f, ty = 0.0f, tz = 0.0f;
    const int a = msc.loc_apt_wrl;
    if (a >= 0 && a < static_cast<int>(vec_apt.size())) {
        const vec_apt_struct &apt = vec_apt[a];
        // A tower position within 0.01 degree of zero in both coordinates counts as not given; the
        // beacon, 20 m above the field, stands in.
        if (std::fabs(apt.twr_lat) > 0.01f || std::fabs(apt.twr_lon) > 0.01f)
            xyz_with_latlonel(&tx, &ty, &tz, apt.twr_lat, apt.twr_lon, apt.h + apt.twr_hgt);
        else
            xyz_with_latlonel(&tx, &ty, &tz, apt.bcn_lat, apt.bcn_lon, apt.h + 20.0f);
        dt = pythag(tx - t.x, tz - t.z);
    }
    const float dc = pythag(env.boat_x[0] - t.x, env.boat_z[0] - t.z);
    if (dt < dc) {
        // The tower position is approached gradually, while the carrier's below is set outright so
        // the viewpoint does not lag behind a moving ship.
        const float k = per_frame(1.0f);
        ren.view_xyz[0] = ren.view_xyz[0] * (1.0f - k) + tx * k;
        ren.view_xyz[1] = ren.view_xyz[1] * (1.0f - k) + ty * k;
        ren.view_xyz[2] = ren.view_xyz[2] * (1.0f - k) + tz * k;
        return;
    }
    // The island: (28, 35, 11) m in the ship's frame.
    const float phi = env.boat_phi[0] * D2R, the = env.boat_the[0] * D2R, psi = env.boat_psi[0] * D2R;
    // Roll is applied first, then pitch, then heading. On a level ship A = 28, B = 35, C = 11, so
    // heading 0 adds (28, 35, 11) and heading 90 adds (-11, 35, 28).
    const float A = 28.0f * std::cos(phi) + 35.0f * std::sin(phi);
    const float B = 35.0f * std::cos(phi) - 28.0f * std::sin(phi);
    const float C = B * std::sin(the) + 11.0f * std::cos(the);
    ren.view_xyz[0] = env.boat_x[0] + A * std::cos(psi) - C * std::sin(psi);
    ren.view_xyz[1] = env.boat_y[0] + B * std::cos(the) - 11.0f * std::sin(the);
    ren.view_xyz[2] = env.boat_z[0] + A * std::sin(psi) + C * std::cos(psi);
}

// The blend of the chase view: the target's own angle below 10 m/s, its path above 20 m/s.
float chase_blend(float own, float path, float speed)
{
    const float hs = wrap180(own), hp = wrap180(path);
    // Blending over the wrapped difference takes the short way round: own 170, path -170 at 15 m/s
    // gives 170 + 0.5 * 20 = 180, not 0.
    return hs + fltlim((speed - 10.0f) / 10.0f, 0.0f, 1.0f) * wrap180(hp - hs);
}

// Sub-steps 3 and 4: the orbit views and the inside or outside rule.
void place_camera(const target &t)
{
    circ_dist_now += (ren.circ_dist - circ_dist_now) * per_frame(1.0f);
    // The inner wraps keep the step within half a turn, so an orbit crossing the +/-pi seam does
    // not swing the long way round.
    circ_psi_now = wrappi(circ_psi_now + wrappi(wrappi(ren.circ_psi_rad) - circ_psi_now) * per_frame(4.0f));
    circ_the_now = wrappi(circ_the_now + wrappi(wrappi(ren.circ_the_rad) - circ_the_now) * per_frame(4.0f));
    const float D = circ_dist_now, P = circ_psi_now, T = circ_the_now;
    if (ren.view_type == CMD_VIEW_CHASE) {
        // The orbit angles are added to the target's direction, so zero angles put the camera
        // straight behind it. T is subtracted from the pitch, which makes a positive T raise the
        // camera.
        const float a = chase_blend(t.psi, t.path_psi, t.speed) * D2R + P;
        const float b = chase_blend(t.the, t.path_the, t.speed) * D2R - T;
        ren.view_xyz[0] = t.x - D * std::sin(a) * std::cos(b);
        ren.view_xyz[1] = t.y - D * std::sin(b);
        ren.view_xyz[2] = t.z + D * std::cos(a) * std::cos(b);
    } else if (ren.view_type == CMD_VIEW_CIRCLING || ren.view_type == CMD_VIEW_CIRCLING_PANEL) {
        // Unlike the chase view, the orbit is fixed to the world axes and does not turn with the
        // target.
        ren.view_xyz[0] = t.x - D * std::sin(P) * std::cos(T);
        ren.view_xyz[1] = t.y + D * std::sin(T);
        ren.view_xyz[2] = t.z + D * std::cos(P) * std::cos(T);
    }

    if (!ren.view_is_external) {
        float ox = 0.0f, oy = 0.0f, oz = 0.0f;
        // The eye point belongs to the user aircraft, so a followed weapon gets no offset and the
        // viewpoint sits at its position.
        if (tracked_wpn_slot < 0) acf_to_wrl(pln[0].peX, pln[0].peY, pln[0].peZ, &ox, &oy, &oz, 0);
        ren.view_xyz[0] = t.x + ox;
        ren.view_xyz[1] = t.y + oy;
        ren.view_xyz[2] = t.z + oz;
        return;
    }
    // The ground height is last frame's, since viewpoint_on_planet runs after this. The clamp
    // comes before the aim is worked out, so the camera still points at the target when lifted.
    ren.view_xyz[1] = fltmax2(ren.view_xyz[1], env.local_y_vp + 1.7f);
    const float dx = ren.view_xyz[0] - t.x, dy = ren.view_xyz[1] - t.y, dz = ren.view_xyz[2] - t.z;
    // Points from the camera back to the target: 100 m above and 100 m to the +z side gives pitch
    // -45, heading 0.
    const float aim_the = -std::atan2(dy, std::sqrt(dx * dx + dz * dz)) * R2D;
    const float aim_psi = -std::atan2(dx, dz) * R2D;
    const float aim_phi = ren.view_ele > 50000.0f ? -flt[0].lat : 0.0f;
    const float k = per_frame(6.0f);
    ren.basic_the = wrap180(ren.basic_the + wrap180(aim_the - ren.basic_the) * k);
    ren.basic_psi = wrap360(ren.basic_psi + wrap180(aim_psi - ren.basic_psi) * k);
    ren.basic_phi = wrap180(ren.basic_phi + wrap180(aim_phi - ren.basic_phi) * k);
}

// Sub-step 5: angles into their ranges; a pitch past the vertical turns heading and roll.
void normalise_angles()
{
    // Wrapping first guarantees the pitch lies within half a turn, so a single fold below is
    // enough.
    ren.basic_the = wrap180(ren.basic_the);
    ren.basic_phi = wrap180(ren.basic_phi);
    ren.basic_psi = wrap360(ren.basic_psi);
    // The same direction written with a pitch within 90 degrees: pitch 100, heading 0, roll 0
    // becomes pitch 80, heading 180, roll 180.
    if (ren.basic_the > 90.0f) {
        ren.basic_the = 180.0f - ren.basic_the;
        ren.basic_psi = wrap360(ren.basic_psi + 180.0f);
        ren.basic_phi = wrap360(180.0f - ren.basic_phi);
    }
    if (ren.basic_the < -90.0f) {
        ren.basic_the = -180.0f - ren.basic_the;
        ren.basic_psi = wrap360(ren.basic_psi + 180.0f);
        ren.basic_phi = wrap360(180.0f - ren.basic_phi);
    }
}

// Steps 6 and 7: the viewpoint on the planet and the terrain under it.
void viewpoint_on_planet()
{
    const int P = regn_planet();
    const double R = con.planet_rad, L0 = env.lat_sou + lat_secs_os[P], G0 = env.lon_wes + lon_secs_os[P];
    double lat, lon, el;
    latlonel_with_xyz_at(R, L0, G0, &lat, &lon, &el, ren.view_xyz[0], ren.view_xyz[1], ren.view_xyz[2]);
    // A position that cannot be converted falls back to the region's reference point at zero
    // elevation, keeping NaN out of the limits and index casts below.
    if (!std::isfinite(lat) || !std::isfinite(lon) || !std::isfinite(el)) lat = L0, lon = G0, el = 0.0;
    ren.view_lat = static_cast<float>(lat);
    ren.view_lon = static_cast<float>(lon);
    ren.view_ele = static_cast<float>(el);

    const float lat_lo = env.lat_sou + view_lat_margin[P], lat_hi = env.lat_sou + lat_secs[P] - view_lat_margin[P];
    const float lon_lo = env.lon_wes + view_lon_margin[P], lon_hi = env.lon_wes + lon_secs[P] - view_lon_margin[P];
    if (ren.view_lat >= lat_lo && ren.view_lat <= lat_hi && ren.view_lon >= lon_lo && ren.view_lon <= lon_hi) {
        float nx, ny, nz;
        env.local_y_vp = terrain_height_at(ren.view_xyz[0], ren.view_xyz[2], &nx, &ny, &nz, &ren.ic_plot, &ren.jc_plot, 1,
                                           "FIND LAT/LON/H WITH VIEW local_y_vp");
        return;
    }
    const bool circling = ren.view_type == CMD_VIEW_CIRCLING || ren.view_type == CMD_VIEW_CIRCLING_PANEL;
    // Lowers the floor used by place_camera, so that an orbit wider than the planet's radius can
    // also pass below the target.
    if (circling && ren.circ_dist > con.planet_rad) env.local_y_vp = -ren.circ_dist;
    // Outside the margins the plot indices come from the position's share of the region, then are
    // clamped so they stay usable however far away the viewpoint is.
    const float i = interp(static_cast<float>(env.lon_wes), 0.0f, static_cast<float>(env.lon_wes + lon_secs[P]),
                           static_cast<float>(regn_imax[P]), ren.view_lon);
    const float j = interp(static_cast<float>(env.lat_sou), 0.0f, static_cast<float>(env.lat_sou + lat_secs[P]),
                           static_cast<float>(regn_jmax[P]), ren.view_lat);
    ren.ic_plot = intlim(static_cast<int>(i), 0, regn_imax[P]);
    ren.jc_plot = intlim(static_cast<int>(j), 0, regn_jmax[P]);
}

}  // namespace

void camera_frame_update()
{
    // 1. Views a network peer forces.
    if (ren_services.handlemenu) {
        if (net.use_ip[6] && ren.view_type != CMD_VIEW_WINDSHIELD) ren_services.handlemenu(CMD_VIEW_WINDSHIELD);
        if (net.use_ip[7] && ren.view_type != CMD_VIEW_FORWARD) ren_services.handlemenu(CMD_VIEW_FORWARD);
    }
    // 2. Zoom, at most 4 times itself per second.
    const float step = 4.0f * ren.zoom_act * clk.prd;
    // At zoom 2 and a 0.02 s frame the step is 0.16, so zooming in and out looks equally quick at
    // low and high zoom.
    ren.zoom_act = fltlim(ren.zoom_act + fltlim(ren.zoom_req - ren.zoom_act, -step, step), 1.0f, 400.0f);
    // 3. Camera distance.
    const float size = std::sqrt(pln[0].size_x * pln[0].size_x + pln[0].size_z * pln[0].size_z);
    // The inner maximum keeps the upper limit from falling below the lower one when the planet
    // radius is zero or small.
    ren.circ_dist = fltlim(ren.circ_dist, 1.5f * size, fltmax2(1.5f * size, 3.0f * con.planet_rad));
    // 4. Target.
    const target t = camera_target();
    // 5. Camera, unless it comes from outside.
    if (!net.getting_camera) {
        switch (ren.view_type) {
        case CMD_VIEW_TOWER: tower_view(t); break;
        case CMD_VIEW_LINEAR_SPOT:
            ren.view_xyz[0] += ren.spot_vx * clk.prd;
            ren.view_xyz[1] += ren.spot_vy * clk.prd;
            ren.view_xyz[2] += ren.spot_vz * clk.prd;
            break;
        case CMD_VIEW_SPOT: {
            // Higher zoom follows faster: at 0.02 s, zoom 1 closes 0.08 of the gap and zoom 5
            // closes 0.4. The upper limit keeps the share below one.
            const float k = fltlim(4.0f * clk.prd * ren.zoom_act, 0.0f, 1.0f - clk.prd);
            const float spot[3] = {ren.spot_x, ren.spot_y, ren.spot_z};
            for (int a = 0; a < 3; ++a) ren.view_xyz[a] = ren.view_xyz[a] * (1.0f - k) + spot[a] * k;
            break;
        }
        default:
            // Inside views take the target's attitude directly; outside views keep their old
            // angles, which place_camera then eases toward the target.
            if (!ren.view_is_external) ren.basic_the = t.the, ren.basic_psi = t.psi, ren.basic_phi = t.phi;
        }
        // A hook returning 0 has set the camera itself, so place_camera is skipped, and with it
        // the orbit easing and the ground clamp. The angles are still normalised.
        const int placed_by_plugin =
            ren_services.plugin_camera_hook &&
            ren_services.plugin_camera_hook(&ren.view_xyz[0], &ren.view_xyz[1], &ren.view_xyz[2], &ren.basic_the,
                                            &ren.basic_psi, &ren.basic_phi, &ren.zoom_act) == 0;
        if (!placed_by_plugin) place_camera(t);
        normalise_angles();
    }
    // 6-7.
    viewpoint_on_planet();
}

void camera_look_offsets()
{
    // Starting from the user's own offsets makes the fixed view angles below add to them instead
    // of replacing them.
    ren.cock_psi = ren.off_lat_deg;
    ren.cock_the = ren.off_vrt_deg;
    ren.cock_phi = ren.off_phi_deg;
    switch (ren.view_type) {
    case CMD_VIEW_LEFT_45: ren.cock_psi -= 45.0f; break;
    case CMD_VIEW_LEFT_90: ren.cock_psi -= 90.0f; break;
    case CMD_VIEW_LEFT_135: ren.cock_psi -= 135.0f; break;
    case CMD_VIEW_RIGHT_45: ren.cock_psi += 45.0f; break;
    case CMD_VIEW_RIGHT_90: ren.cock_psi += 90.0f; break;
    case CMD_VIEW_RIGHT_135: ren.cock_psi += 135.0f; break;
    case CMD_VIEW_BACK: ren.cock_psi += 180.0f; break;
    case CMD_VIEW_LEFT_15: ren.cock_psi += -45.0f + 30.0f; break;
    case CMD_VIEW_RIGHT_75: ren.cock_psi += 45.0f + 30.0f; break;
    case CMD_VIEW_PANEL_LOWERED: ren.cock_the -= 4.0f; break;
    case CMD_VIEW_PANEL_LOWERED_MORE: ren.cock_the -= 8.0f; break;
    default: break;
    }
}

// Writes up to 11 turns (six fixed, two quarter turns, three for the base frame) and returns the
// count, so out must have room for them all.
int camera_turns(camera_turn out[CAMERA_TURNS_MAX], bool quarter_turns, bool base_frame, float heading_shift_deg,
                 float pitch_shift_deg)
{
    int n = 0;
    const auto turn = [&](float deg, float x, float y, float z) { out[n++] = {deg, x, y, z}; };
    turn(ren.elum_ref_the, -1, 0, 0);
    turn(ren.elum_ref_psi, 0, 1, 0);
    turn(ren.elum_ref_phi, 0, 0, 1);
    turn(ren.cock_the + pitch_shift_deg, -1, 0, 0);
    turn(ren.cock_psi + heading_shift_deg, 0, 1, 0);
    turn(ren.cock_phi, 0, 0, 1);
    if (quarter_turns && ren.vert1) turn(-90, 0, 0, 1);
    if (quarter_turns && ren.vert2) turn(90, 0, 0, 1);
    // These come last because OpenGL applies the last multiplied rotation to a point first: world
    // points are turned by heading, then pitch, then roll, before the look angles.
    if (base_frame) {
        turn(ren.basic_phi, 0, 0, 1);
        turn(ren.basic_the, -1, 0, 0);
        turn(ren.basic_psi, 0, 1, 0);
    }
    return n;
}

void camera_rotate(bool base_frame)
{
    camera_turn t[CAMERA_TURNS_MAX];
    const int n = camera_turns(t, true, base_frame);
    for (int k = 0; k < n; ++k) glRotatef(t[k].deg, t[k].x, t[k].y, t[k].z);
}
