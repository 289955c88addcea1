// One frame of one plane slot: how it moves this frame (network, replay, user, traffic), the
// user plane's sub-steps (two halves, more in a long frame), and what every plane does after
// moving (wheels, lights, propeller angles, effects).
#include <cmath>

#include "FLIGHT_MODEL.H"
#include "HL_DEFLECT.H"
#include "HL_PARTS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "HL_CLOCK.H"

namespace {

// Sea level's standard pressure and speed of sound, which an airspeed indicator is calibrated to.
const float p0_pas = 101325.0f, a0_msc = 340.294f;

float wrap360(float v) { return fltwrap(v, 0.0f, 360.0f); }

// Gear occupies part slots 67 to 72, and those same numbers index the tyre arrays. tire_prop_rot
// is shared with propellers(), which turns entries 0 to 7, so the two must keep to separate
// ranges.
void wheels(int p, float prd)
{
    flt_struct &f = flt[p];
    const pln_struct &a = pln[p];
    for (int k = 67; k <= 72; ++k) {
        if (!have_this_part(p, k, 6)) continue;
        const bool loaded = a.gear_def[k] > 0.0f;
        float &now = f.tire_speed_now[k];
        if (!loaded) {
            // Off the ground the spin fades by 5 per second and stops at zero.
            now = fltmax2(now - 5.0f * prd, 0.0f);
        } else {
            const float t = f.tire_speed_term[k];
            // The spin ramps towards tire_speed_term at 150 per second and is clamped to its size.
            // With a term of 30 and a 0.02 s frame it gains 3 a frame, so a wheel at rest matches
            // the ground after ten frames. A term of zero stops the wheel at once.
            now = fltlim(now + 150.0f * prd * sign(t), -std::fabs(t), std::fabs(t));
        }
        if (f.tire_locked[k]) now = 0.0f;
        // A wheel without a radius has nothing to turn.
        if (a.gear_radius[k] > 0.0f)
            f.tire_prop_rot[k] = wrap360(f.tire_prop_rot[k] + now / a.gear_radius[k] * con.radtodeg * prd);
        if (loaded && f.tire_locked[k]) {
            // A locked, loaded tyre gathers skid distance while the decay below bleeds off a tenth
            // per second. The sum therefore heads for ten times the speed: at 20 it aims for 200
            // and passes the limit of 100 after about 7 s, while a steady skid below 10 never
            // reaches it.
            f.tire_drag_dis[k] += prd * f.tire_speed_term[k];
            if (f.tire_drag_dis[k] > 100.0f) f.fail_stat[FAIL_TIRE_FIRST + k - PART_GEAR0] = FAIL_MODE_FAILED;
        }
        f.tire_drag_dis[k] *= 1.0f - 0.1f * prd;
    }
}

void lights(int p)
{
    flt_struct &f = flt[p];
    f.str_inflash = 0;
    if (f.str_lite) {
        // Time is counted in twentieths of a second and the strobe is lit for one count in twenty,
        // a short flash once a second. Adding p shifts the flash by a twentieth per slot, so
        // neighbouring planes do not blink together.
        const int n = intround(static_cast<double>(clk.net_time) * 20.0 + p);
        f.str_inflash = n % 20 == 0;
    }
    // The sine is scaled to run from 0 to 1, and the slot number shifts its phase so that the
    // beacons are out of step.
    f.bea_alpha = f.bea_lite ? 0.5f + 0.5f * std::sin(4.0f * (msc.totl_time + 1.5f * p)) : 0.0f;
}

void propellers(int p, float prd)
{
    flt_struct &f = flt[p];
    for (int e = 0; e < 8; ++e) {
        // A fast propeller is drawn as a disc: its blades only creep.
        const float r = f.POINT_tacrad[e] < 15.0f ? con.radtodeg * f.POINT_tacrad[e] : 180.0f;
        f.tire_prop_rot[e] = wrap360(f.tire_prop_rot[e] - prd * r * pln[p].prop_dir[e]);
    }
}

// Flight path, body-axis velocities and flow angles of plane p from its velocity and the wind.
void flow_angles(flt_struct &f, int p, float wx, float wy, float wz)
{
    // The floor of 0.01 keeps the division below finite for a plane at rest or moving straight up
    // or down.
    const float h = fltlim(std::sqrt(f.vx * f.vx + f.vz * f.vz), 0.01f, 9.9e9f);
    f.vpath = std::atan(f.vy / h) * con.radtodeg;
    // Heading zero lies along negative z: a velocity of vx 0, vz -50 gives 0 degrees, and vx 50,
    // vz 0 gives 90.
    f.hpath = wrap360(std::atan2(f.vx, -f.vz) * con.radtodeg);
    f.sin_the = std::sin(f.the * con.degtorad), f.cos_the = std::cos(f.the * con.degtorad);
    f.sin_psi = std::sin(f.psi * con.degtorad), f.cos_psi = std::cos(f.psi * con.degtorad);
    f.sin_phi = std::sin(f.phi * con.degtorad), f.cos_phi = std::cos(f.phi * con.degtorad);
    wrl_to_acf(f.vx, f.vy, f.vz, &f.vx_acf_axis, &f.vy_acf_axis, &f.vz_acf_axis, p);
    // The negated difference is the air's motion as felt by the aircraft, so forward flight gives
    // a positive vz_air_on_acf. The airspeed code relies on that sign.
    wrl_to_acf(-(f.vx - wx), -(f.vy - wy), -(f.vz - wz), &f.vx_air_on_acf, &f.vy_air_on_acf, &f.vz_air_on_acf, p);
    f.alpha = std::atan2(f.vy_air_on_acf, f.vz_air_on_acf) * con.radtodeg;
    // Taking the size of the axial flow holds beta within 90 degrees either way even when the air
    // comes from behind. Alpha has no such fold and can run to 180.
    f.beta = std::atan2(f.vx_air_on_acf, std::fabs(f.vz_air_on_acf)) * con.radtodeg;
    f.sin_alph = std::sin(f.alpha * con.degtorad), f.cos_alph = std::cos(f.alpha * con.degtorad);
    f.sin_beta = std::sin(f.beta * con.degtorad), f.cos_beta = std::cos(f.beta * con.degtorad);
}

void airspeeds(flt_struct &f)
{
    const float rx = f.vx - atm.wind_X_msc, ry = f.vy - atm.wind_Y_msc, rz = f.vz - atm.wind_Z_msc;
    f.AV_msc = std::sqrt(rx * rx + ry * ry + rz * rz);
    f.machno = con.lcl_a > 0.0f ? f.AV_msc / con.lcl_a : 0.0f;
    f.Qstatic = f.AV_msc * f.AV_msc * con.lcl_r_met * 0.5f;
    // This is the axial airspeed scaled by the root of the density ratio: at a ratio of 0.25, 100
    // knots reads as 50. Backward flow reads zero. It needs vz_air_on_acf, which flow_angles()
    // sets.
    f.V_ind_kts = fltlim(f.vz_air_on_acf, 0.0f, 99999.9f) * std::sqrt(fltmax2(con.lcl_sig, 0.0f)) * con.msctokts;
}

// With no bus_has_power service installed, the bus counts as powered.
int bus_powered() { return fm_services.bus_has_power ? fm_services.bus_has_power() : 1; }

// Advances the user plane by clk.prd, which user_plane_integrate() has already cut to the
// sub-step's length. The clocks move on before the network check, so time still passes when the
// plane's motion comes from elsewhere.
void sub_step(int p)
{
    flt_struct &f = flt[p];
    msc.init_time += clk.prd;
    msc.totl_time += clk.prd;
    clk.net_time += clk.prd;
    if (plane_from_network(p)) {
        prg.cycout = 0;
        return;
    }

    plane_forces();
    // While carried, the quaternion is reset to plane 1's attitude, so the integration below
    // starts from the carrier and not from this plane's own last attitude.
    if (set.carried_on_mothership) euler_to_quat(flt[1].the, flt[1].psi, flt[1].phi, f.q);
    integrate_quat(f.Prad, f.Qrad, f.Rrad, &f.the, &f.psi, &f.phi, f.q);
    // A value of 2 requests a single one-degree nudge, and setting it to 1 stops a repeat in the
    // next sub-step. The quaternion is rebuilt because the next integration starts from it and
    // would otherwise lose the nudge.
    if (msc.stab_ptch_test == 2) {
        msc.stab_ptch_test = 1;
        f.the += 1.0f;
        euler_to_quat(f.the, f.psi, f.phi, f.q);
    }
    if (msc.stab_hdng_test == 2) {
        msc.stab_hdng_test = 1;
        f.psi += 1.0f;
        euler_to_quat(f.the, f.psi, f.phi, f.q);
    }

    f.V_msc = std::sqrt(f.vx * f.vx + f.vy * f.vy + f.vz * f.vz);
    f.dist += clk.prd * f.V_msc;
    const float wx = atm.wind_X_msc, wy = atm.wind_Y_msc, wz = atm.wind_Z_msc;

    // With the instrument failed or unpowered both targets stay zero, so the needles sink back
    // gradually instead of freezing or jumping.
    float a = 0.0f, b = 0.0f;
    if (!kind_failed(f, FAIL_TURN_COORDINATOR) && bus_powered()) {
        a = 0.6333f * f.R + 0.1f * f.P;
        b = 0.6333f * f.R;
    }
    // The blend factor gives a lag of about half a second whatever the sub-step length. With P at
    // zero, an R of 3 aims for about 16.5, and an R of 10 already meets the limit of 55.
    const float k = 2.0f * clk.prd;
    f.turnrate_roll = (1.0f - k) * f.turnrate_roll + k * fltlim(8.696f * a, -55.0f, 55.0f);
    f.turnrate_noroll = (1.0f - k) * f.turnrate_noroll + k * fltlim(8.696f * b, -55.0f, 55.0f);

    // The indicated speed reads the axial wind of the previous sub-step.
    airspeeds(f);

    // The ball shows twice the angle of the sideways load, so it meets its stop at 7.5 degrees.
    // Its lag is about two seconds.
    const float s = fltlim(2.0f * std::atan2(f.g_side, f.g_nrml) * con.radtodeg, -15.0f, 15.0f);
    const float kb = 0.5f * clk.prd;
    f.slip = (1.0f - kb) * f.slip + kb * s;

    if (set.carried_on_mothership) {
        float dx, dy, dz;
        // A carried plane's position is not integrated. The offset between the two attachment
        // points is turned by plane 1's attitude and added to plane 1's position, which keeps the
        // points together.
        acf_to_wrl(pln[1].jett_X - pln[0].jett_X, pln[1].jett_Y - pln[0].jett_Y, pln[1].jett_Z - pln[0].jett_Z, &dx,
                   &dy, &dz, 1);
        f.double_x = static_cast<double>(flt[1].x) + dx;
        f.double_y = static_cast<double>(flt[1].y) + dy;
        f.double_z = static_cast<double>(flt[1].z) + dz;
    } else {
        // Position is summed in double and copied to float afterwards. Near 100,000 m a float
        // moves in steps of about 0.008 m, so a drift of 0.2 m/s, some 0.003 m per sixtieth of a
        // second, would vanish if summed there.
        f.double_x += static_cast<double>(f.vx) * clk.prd;
        f.double_y += static_cast<double>(f.vy) * clk.prd;
        f.double_z += static_cast<double>(f.vz) * clk.prd;
    }
    f.x = static_cast<float>(f.double_x);
    f.y = static_cast<float>(f.double_y);
    f.z = static_cast<float>(f.double_z);

    // This follows the attitude and velocity changes so that the angles describe the state the
    // sub-step ends in.
    flow_angles(f, p, wx, wy, wz);
    // The dumped sub-step is in the file at once, for a reader who looks while the flight goes on.
    if (prg.cycout) prg.cycout = 0, rpt_flush();
}

void tow_lines(int p)
{
    const flt_struct &f = flt[p];
    const pln_struct &a = pln[p];
    const bool tow = set.aerotow_on || set.towline_on, winch = set.winch_on || set.winch_reeling;
    if (!tow && !winch) return;
    float *near = env.tow_line[0], *far = env.tow_line[1];
    if (winch)
        acf_to_wrl(0.0f, a.win_hook_Y, a.win_hook_Z, &near[0], &near[1], &near[2], 0);
    else
        acf_to_wrl(0.0f, a.tow_hook_Y, a.tow_hook_Z, &near[0], &near[1], &near[2], 0);
    if (tow) {
        const pln_struct &t = pln[1];
        acf_to_wrl(t.Xarm[44] + t.body_X[44][11][0], t.Yarm[44] + t.body_Y[44][11][0], t.Zarm[44] + t.body_Z[44][11][0],
                   &far[0], &far[1], &far[2], 1);
    }
    near[0] += f.x, near[1] += f.y, near[2] += f.z;
    // With a winch and no tow, this adds to a leftover value, which the winch branch below then
    // replaces. When both are active the winch decides both ends.
    far[0] += flt[1].x, far[1] += flt[1].y, far[2] += flt[1].z;
    if (winch)
        far[0] = set.winch_x, far[1] = set.winch_y, far[2] = set.winch_z;
}

void slung_load(int p)
{
    const flt_struct &f = flt[p];
    const pln_struct &a = pln[p];
    if (!a.jett_is_slung || f.m_jettison <= 0.01f) {
        // Without a load the lower end is kept jett_len below the plane and given its velocity, so
        // a load that appears later starts from there, moving with the plane.
        env.jet_line[1][0] = f.x, env.jet_line[1][1] = f.y - f.jett_len, env.jet_line[1][2] = f.z;
        env.jet_vel[0] = f.vx, env.jet_vel[1] = f.vy, env.jet_vel[2] = f.vz;
        return;
    }
    float hx, hy, hz;
    acf_to_wrl(a.jett_X, a.jett_Y, a.jett_Z, &hx, &hy, &hz, p);
    env.jet_line[0][0] = f.x + hx, env.jet_line[0][1] = f.y + hy, env.jet_line[0][2] = f.z + hz;
    // This runs after clk.prd has been restored, so the load end moves by a whole frame.
    for (int k = 0; k < 3; ++k) env.jet_line[1][k] += env.jet_vel[k] * clk.prd;
}

}  // namespace

int sub_steps_of(float frame_s)
{
    // The stiffest forces of the sub-step (a skid's or tyre's contact on a light, tall
    // aircraft) settle in a few hundredths of a second: a longer step overshoots them further
    // each step. A long frame is cut into as many sub-steps as keep each within that.
    const float longest = 1.0f / 60.0f;
    // The negated test also sends a NaN frame time to the minimum of two.
    if (!(frame_s > 2.0f * longest)) return 2;
    // Subtracting 0.001 stops rounding error from adding a step: 0.05 s is three sixtieths and
    // gives 3, not 4. The cap of 1000 bounds the work, so beyond about 16.7 s the steps do grow
    // longer than a sixtieth.
    return static_cast<int>(fltmin2(std::ceil(frame_s / longest - 0.001f), 1000.0f));
}

// The probe reads the full speed while the flow is within 20 degrees of the axis, then loses the
// cosine of the excess: at 50 degrees off it senses cos 30, about 0.87. Flow from behind reads
// zero. The flow values must already be current.
float pitot_cas_kts(int p)
{
    const flt_struct &f = flt[p];
    const float axial = f.vz_air_on_acf;
    const float cross = std::sqrt(f.vx_air_on_acf * f.vx_air_on_acf + f.vy_air_on_acf * f.vy_air_on_acf);
    if (!(axial > 0.0f)) return 0.0f;
    const float off = std::atan2(cross, axial), cone = 20.0f * con.degtorad;
    const float v = std::sqrt(axial * axial + cross * cross) * std::cos(fltmax2(off - cone, 0.0f));
    return fltlim(calibrated_of_true(v, con.lcl_P_pas, con.lcl_a) * con.msctokts, 0.0f, 99999.9f);
}

// Finds the impact pressure at the local conditions, then the speed that would produce it at sea
// level. For 200 m/s at 50,000 Pa and a sound speed of 320, Mach is 0.625, the impact pressure
// about 15,060 Pa and the result about 153 m/s.
float calibrated_of_true(float tas_msc, float p_pas, float a_msc)
{
    if (!(tas_msc > 0.0f) || !(p_pas > 0.0f) || !(a_msc > 0.0f)) return 0.0f;
    const float M = tas_msc / a_msc;
    // Impact pressure: isentropic below Mach 1, Rayleigh's pitot law behind the shock above it.
    const float qc = M < 1.0f ? p_pas * (std::pow(1.0f + 0.2f * M * M, 3.5f) - 1.0f)
                              : p_pas * (166.92158f * std::pow(M, 7.0f) / std::pow(7.0f * M * M - 1.0f, 2.5f) - 1.0f);
    return a0_msc * std::sqrt(5.0f * (std::pow(qc / p0_pas + 1.0f, 2.0f / 7.0f) - 1.0f));
}

float true_of_calibrated(float cas_msc, float p_pas, float a_msc)
{
    if (!(cas_msc > 0.0f) || !(p_pas > 0.0f) || !(a_msc > 0.0f)) return 0.0f;
    const float qc = p0_pas * (std::pow(1.0f + 0.2f * (cas_msc / a0_msc) * (cas_msc / a0_msc), 3.5f) - 1.0f);
    const float M = std::sqrt(5.0f * (std::pow(qc / p_pas + 1.0f, 2.0f / 7.0f) - 1.0f));
    // The inversion uses the subsonic law alone, so the answer is held at the local speed of
    // sound.
    return fltmin2(M, 1.0f) * a_msc;
}

// Refreshes a plane's flow values without moving it. The angles come first because the indicated
// speed reads their axial wind.
void plane_flow_values(int p)
{
    if (p < 0 || p >= PLANE_SLOTS) return;
    flt_struct &f = flt[p];
    flow_angles(f, p, atm.wind_X_msc, atm.wind_Y_msc, atm.wind_Z_msc);
    airspeeds(f);
}

void user_plane_integrate(int p)
{
    if (p < 0 || p >= PLANE_SLOTS) return;
    flt_struct &f = flt[p];
    const float frame = clk.prd;
    const int n = sub_steps_of(frame);
    // The sub-steps read their length from the shared clk.prd, so it must be put back before the
    // weapons and the slung load, which work on the whole frame.
    clk.prd = frame / static_cast<float>(n);
    for (int k = 0; k < n; ++k) sub_step(p);
    clk.prd = frame;
    fly_weapons(p);
    // The speed condition, about a third of the estimated stall speed, keeps the warning quiet on
    // a plane that is parked or barely moving.
    f.stallwarning = f.V_ind_kts > con.msctokts * pln[p].est_Vs_msc * 0.33f && f.alpha > pln[p].stall_warn_aoa;
    tow_lines(p);
    slung_load(p);
}

namespace {

// Differential throttle for control; the applied throttle spools up and drops at once.
void throttles(int p, float dt)
{
    if (net.getting_thro) return;
    const pln_struct &a = pln[p];
    flt_struct &f = flt[p];
    const float P = f.FC_ptch, R = f.FC_roll, Y = f.FC_hdng;
    for (int i = 0; i < acf_engines(a); ++i) {
        // The cant splits thrust into a vertical share s, which serves pitch and roll, and a
        // horizontal share c, which serves yaw. At 90 degrees an engine helps pitch and roll
        // alone, at 0 yaw alone. Engines within 0.01 of the axis have no lever arm and are
        // skipped.
        const float s = std::sin(a.vertcant_now[i] * con.degtorad), c = std::cos(a.vertcant_now[i] * con.degtorad);
        float dT = 0.0f;
        if (fastfabs(a.Zarm[i]) > 0.01f) dT -= sign(a.Zarm[i]) * a.diff_thro_ptch * P * s;
        if (fastfabs(a.Xarm[i]) > 0.01f) {
            dT -= sign(a.Xarm[i]) * a.diff_thro_roll * R * s;
            dT -= sign(a.Xarm[i]) * a.diff_thro_hdng * Y * c;
        }
        const float want = fltlim(f.ENGN_thro_ref[i] + dT, 0.0f, a.throt_max_FWD);
        // Without a spool time the engine follows the lever at once.
        f.ENGN_thro_use[i] = a.spooltime_prop > 0.0f ? fltmin2(want, f.ENGN_thro_use[i] + dt / a.spooltime_prop) : want;
    }
}

void burners_and_speed_brake(int p, float dt)
{
    const pln_struct &a = pln[p];
    flt_struct &f = flt[p];
    for (int i = 0; i < acf_engines(a); ++i) {
        // Half a unit per second takes a burner from off to full in two seconds.
        const float step = 0.5f * dt;
        f.ENGN_burner_rat[i] = fltlim(f.ENGN_burner_rat[i] + (f.ENGN_burner_on[i] ? step : -step), 0.0f, 1.0f);
    }
    f.sbrk_rat = fltlim(closer_assymp(f.sbrk_rat, f.sbrk_rqst, 4.0f * dt), 0.0f, 1.0f);
}

}  // namespace

void plane_shape_step(int p, float dt)
{
    if (p < 0 || p >= PLANE_SLOTS) return;
    update_def_angles(p);
    throttles(p, dt);
    burners_and_speed_brake(p, dt);
}

void plane_cycle(int p, const plane_inputs &in, float dt)
{
    if (p < 0 || p >= PLANE_SLOTS) return;
    // A user plane driven by the network or a replay does not take its motion from these inputs,
    // so they are handed to hold_inputs() instead.
    if (p == 0 && (plane_from_network(0) || set.replay_mode != 0)) hold_inputs(0, in);
    if (plane_from_network(p)) {
        network_plane_extrapolate(p);
    } else if (p == 0) {
        if (set.replay_mode == 0)
            user_plane_update(0, in);
        else
            replay_frame(0);
    } else if (set.replay_mode == 0) {
        // During a replay, traffic that does not come from the network is not updated here.
        traffic_plane_update(p);
    }
    plane_shape_step(p, dt);
    // A networked plane 0 also comes through here: its sub-steps just advance the clocks. The step
    // length is clk.prd, not dt. Throttles and speed brake were set just above, so the sub-steps
    // run with this frame's values.
    if (p == 0 && set.replay_mode == 0) user_plane_integrate(0);

    wheels(p, dt);
    plane_effects(p);
    lights(p);
    propellers(p, dt);
    // The sounds belong to the user plane, so the other slots stop here.
    if (p > 0) return;
    user_plane_sounds();
}
