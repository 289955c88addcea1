// The user plane's controls of one frame: the pilot's inputs (the stick, toe
// brakes and lever axes, the throttle shared with the levers by a take-over rule) or
// automatic flying, then the stages that turn them into levers, autopilot outputs and flight
// controls, in their order.
#include <cmath>

#include "CONTROLS.H"
#include "FLIGHT_MODEL.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "HL_CLOCK.H"

float ctl_authority_k = 1.0f;
float ctl_pitch_gain = 1.0f;
flown_controls ctl_flown;

namespace {

// Kept across frames.
struct controls_memory {
    float thro_axis = 0.0f, coll_axis = 0.0f;    // the lever axes as last asked
    float thro_taken = 0.0f, coll_taken = 0.0f;  // axis values when they last took over
    float lever_written = 0.0f, coll_written = 0.0f;
    bool thro_in = false, coll_in = false;
    float heading_timer = 0.0f, altitude_timer = 0.0f;
    float altitude_target = 0.0f;                 // feet, the automatic pilot's own
    float throttle_ratio = 1.0f;
    float yaw_mixed = 0.0f, yaw_mix = 0.0f;      // the pedals as mixed last frame, and what the mix added
};
controls_memory mem;

float wrap180(float a) { return fltwrap(a, -180.0f, 180.0f); }

void restart_flight()
{
    if (fm_services.init_flt) fm_services.init_flt(START_AT_AIRPORT, START_ON_RUNWAY);
}
int engines(const pln_struct &a) { return intlim(a.num_engines, 0, 8); }
int thrust_points(const pln_struct &a) { return intlim(a.num_thrustpoints, 0, 8); }

// A throttle position as a share of the lever's travel (0 when the aircraft gives no travel).
float lever_share(const pln_struct &a, const flt_struct &f, int e)
{
    const float top = f.ENGN_prop_mode[e] == 3 ? a.throt_max_REV : a.throt_max_FWD;
    return top != 0.0f ? f.ENGN_thro_ref[e] / top : 0.0f;
}

// The collective engine, or -1 when the aircraft names none that exists.
int collective_engine(const pln_struct &a)
{
    return a.collective_en >= 0 && a.collective_en < 8 ? a.collective_en : -1;
}

float collective_share(const pln_struct &a, const flt_struct &f, int c)
{
    if (c < 0) return 0.0f;
    const float span = a.min_pitch[c] - a.max_pitch[c];
    return span != 0.0f ? (f.POINT_pitch_deg[c] - a.max_pitch[c]) / span : 0.5f;
}

bool asked(float x) { return !std::isnan(x); }

// The stick as the step's inputs hold it; each toe brake and lever a device's axis asks for.
void take_inputs(int p, const plane_inputs &in)
{
    if (p == 0) {
        ctl_flown.ptch = in.YK_ptch;
        ctl_flown.roll = in.YK_roll;
        ctl_flown.hdng = in.YK_hdng;
        ctl_flown.fire = in.fire;
        ctl_flown.pedals = in.pedals, ctl_flown.raw_axes = in.raw_axes;
        ctl_flown.yaw_sensitivity = in.yaw_sensitivity;
        for (int k = 0; k < 3; ++k) ctl_flown.damping[k] = in.damping[k];
    }
    if (asked(in.l_brake_add)) place_lever(p, lever::l_brake_add, in.l_brake_add);
    if (asked(in.r_brake_add)) place_lever(p, lever::r_brake_add, in.r_brake_add);
    if (asked(in.prop)) place_prop(p, 0, in.prop);
    if (asked(in.mixt)) place_mixture(p, 0, in.mixt);
    if (asked(in.heat)) place_heat(p, 0, in.heat);
    if (asked(in.vect_rqst)) place_lever(p, lever::vect_rqst, in.vect_rqst);
    if (asked(in.swdi_rqst)) place_lever(p, lever::swdi_rqst, in.swdi_rqst);
}

void pilot_input(int p, const plane_inputs &in)
{
    const pln_struct &a = pln[p];
    flt_struct &f = flt[p];
    const int c = collective_engine(a);

    // What the throttle axis moves: 1 the throttles, 2 the speed brakes, 0 the collective.
    int meaning = 1;
    if (a.num_engines <= 0 || (a.engn_type[0] == ENGN_TYPE_ROCKET && a.m_fuel_tot < 0.01f && a.sbrkEQ)) meaning = 2;
    if (a.has_collective && !in.collective_axis && c >= 0 && a.min_pitch[c] < a.max_pitch[c]) meaning = 0;

    const float prop0 = f.ENGN_prop[0], mixt0 = f.ENGN_mixt[0], heat0 = f.ENGN_heat[0];
    const float brakes_before = f.l_brake_add + f.r_brake_add;
    take_inputs(p, in);
    if (asked(in.thro_axis)) mem.thro_axis = in.thro_axis;
    if (asked(in.coll_axis)) mem.coll_axis = in.coll_axis;
    if (meaning == 0) mem.coll_axis = mem.thro_axis;

    if (!in.console_levers) {
        auto lever_now = [&] { return meaning == 1 ? lever_share(a, f, 0) : meaning == 2 ? 1.0f - f.sbrk_rqst : 0.0f; };
        const float L = lever_now(), C = collective_share(a, f, c);
        // An axis that moves takes the lever over; a lever moved by anything else lets it go.
        if (std::fabs(mem.thro_axis - mem.thro_taken) > 0.03f) {
            mem.thro_in = true;
            mem.thro_taken = mem.thro_axis;
        } else if (std::fabs(L - mem.lever_written) > 0.001f) {
            mem.thro_in = false;
        }
        if (std::fabs(mem.coll_axis - mem.coll_taken) > 0.03f) {
            mem.coll_in = true;
            mem.coll_taken = mem.coll_axis;
        } else if (std::fabs(C - mem.coll_written) > 0.001f) {
            mem.coll_in = false;
        }
        if (mem.thro_in && meaning == 2) place_lever(p, lever::sbrk_rqst, 1.0f - mem.thro_axis);
        if (mem.thro_in && meaning == 1)
            for (int e = 0; e < engines(a); ++e) {
                if (equipment_working(p, e) && failure_slot_ok(p, e)) continue;
                set_throttle(e, mem.thro_axis * (f.ENGN_prop_mode[e] == 3 ? a.throt_max_REV : a.throt_max_FWD));
            }
        if (mem.coll_in)
            for (int e = 0; e < thrust_points(a); ++e)
                if (a.prop_type[e] == 3)
                    set_prop_pitch(e, mem.coll_axis * (a.min_pitch[e] - a.max_pitch[e]) + a.max_pitch[e]);
        if (f.ENGN_prop[0] != prop0)
            for (int e = 1; e < engines(a); ++e)
                if (a.prop_type[e] == a.prop_type[0]) place_prop(p, e, f.ENGN_prop[0]);
        if (f.ENGN_mixt[0] != mixt0)
            for (int e = 1; e < engines(a); ++e) place_mixture(p, e, f.ENGN_mixt[0]);
        if (f.ENGN_heat[0] != heat0)
            for (int e = 1; e < engines(a); ++e) place_heat(p, e, f.ENGN_heat[0]);
        mem.lever_written = lever_now();
        mem.coll_written = collective_share(a, f, c);
    }

    // Letting go of both toe brakes releases the parking brake.
    if (brakes_before > 1.0f && f.l_brake_add + f.r_brake_add < 1.0f) place_lever(p, lever::parkbrake, 0.0f);

    // No steering wheel and no toe brakes: steer on the ground by differential braking.
    if (a.nw_steerdeg1 < 0.01f && in.pedals != 2) {
        const float s = in.pedals == 1 ? ctl_flown.hdng : ctl_flown.roll;
        place_lever(p, lever::l_brake_add, fltlim(-s, 0.0f, 1.0f));
        place_lever(p, lever::r_brake_add, fltlim(s, 0.0f, 1.0f));
    }
}

float terrain_ft() { return env.local_y_cg * con.mtrstoft; }

void automatic_flying(int p)
{
    const pln_struct &a = pln[p];
    flt_struct &f = flt[p];
    const float u = kv_rand_unit(), now = clk.elapsed_time, prd = clk.prd;
    if (f.y_agl < 10.0f) {
        set.airspeed_mode = set.altitude_mode = 9;
        set.heading_mode = 11;
        float runway = f.psi;
        const int ap = msc.ai_apt_wrl_use, rw = msc.ai_rwy_wrl_use;
        if (ap >= 0 && ap < static_cast<int>(vec_apt.size()) && rw >= 0 &&
            rw < static_cast<int>(vec_apt[ap].rwy.size()))
            // Direction -1 takes off from the other end, 1 along the runway's own heading.
            runway = vec_apt[ap].rwy[rw].psi_true + (msc.ai_directn_use < 0 ? 180.0f : 0.0f);
        set.heading_mag = fltwrap(runway + prg.mag_var, 0.0f, 360.0f);
        set.vertical_velocity = con.msctofpm * f.vh_ind;
        set.current_altitude = mem.altitude_target = terrain_ft() + 1000.0f;
        mem.heading_timer = mem.altitude_timer = now + 10.0f;
        ctl_flown.ptch = 0.2f;
        ctl_flown.hdng = (wrap180(set.heading_mag - f.psi_mag) - 0.1f * f.R) * 0.5f;
        place_lever(p, lever::elev_trim, 0.0f);
        place_lever(p, lever::parkbrake, 0.0f);
        place_lever(p, lever::flap_rqst, 0.33f);
        place_gear_handle(1);
        mem.throttle_ratio = 1.0f;
        if (f.V_msc < 1.0f && std::fabs(f.phi) > 135.0f) restart_flight();
    } else {
        set.heading_mode = 11;
        set.altitude_mode = 15;
        set.airspeed_mode = 9;
        if (now > mem.heading_timer) {
            set.heading_mag = 360.0f * u;
            mem.heading_timer = now + 30.0f + 90.0f * u;
        }
        if (now > mem.altitude_timer) {
            mem.altitude_target = fltmax2(terrain_ft() + 2000.0f + 3000.0f * u, terrain_ft() + 3000.0f);
            mem.altitude_timer = now + 30.0f + 90.0f * u;
        }
        // Altitude hold engaging copies the present or the dialled altitude over the target (a
        // dive back to the runway just after lift-off): the automatic pilot keeps its own.
        set.current_altitude = mem.altitude_target;
        mem.throttle_ratio *= f.V_ind_kts > a.Vno_kts ? 1.0f - 0.1f * prd : 1.0f + 0.1f * prd;
        mem.throttle_ratio = fltlim(mem.throttle_ratio, 0.0f, 1.0f);
        set.vertical_velocity = con.ktstomsc * f.V_msc * con.msctofpm * 0.25f;
        const float ias = f.V_ind_kts, vs = con.msctokts * a.est_Vs_msc;
        if (f.y_agl > 50.0f && f.h_ind * con.mtrstoft < set.current_altitude && ias < 2.0f * vs &&
            mem.throttle_ratio > 0.99f)
            set.vertical_velocity *= vs > 0.0f ? fltlim((ias - vs) / vs, 0.0f, 1.0f) : 0.5f;
        auto decay = [prd](float v, float rate) {
            const float step = rate * prd;
            return v > step ? v - step : v < -step ? v + step : 0.0f;
        };
        ctl_flown.ptch = decay(ctl_flown.ptch, 0.1f);
        ctl_flown.hdng = decay(ctl_flown.hdng, 0.2f);
        place_lever(p, lever::flap_rqst, 0.0f);
        place_gear_handle(0);
    }
    for (int e = 0; e < engines(a); ++e) set_throttle(e, mem.throttle_ratio * a.throt_max_FWD);
    for (int k = 0; k < FAIL_KINDS; ++k)
        if (kind_failed(f, k)) {
            restart_flight();
            break;
        }
    if (a.num_engines > 0 && f.m_fuel[0] + f.m_fuel[1] + f.m_fuel[2] < 0.01f) {
        const int tanks = intlim(a.num_tanks, 0, 3);
        for (int t = 0; t < tanks; ++t) f.m_fuel[t] = a.m_fuel_tot * fltmin2(0.5f / a.num_tanks, a.tank_rat[t]);
        restart_flight();
    }
}

void control_mixing(int p)
{
    const pln_struct &a = pln[p];
    const flt_struct &f = flt[p];
    // Rudder with aileron: pedals that no device rewrote since still hold last frame's mix,
    // which comes off first so the mix does not pile up frame after frame.
    if (ctl_flown.hdng == mem.yaw_mixed) ctl_flown.hdng -= mem.yaw_mix;
    mem.yaw_mix = std::fabs(a.rudd_with_ailn) > 0.01f ? ctl_flown.roll * a.rudd_with_ailn : 0.0f;
    ctl_flown.hdng += mem.yaw_mix;
    mem.yaw_mixed = ctl_flown.hdng;
    // Automatic inputs weaken with the square of the speed above twice the stall speed.
    const float vs = a.est_Vs_msc, ias = con.ktstomsc * f.V_ind_kts;
    if (a.has_collective || !(vs > 0.0f)) {
        ctl_authority_k = 1.0f;
    } else {
        const float r = ias / (2.0f * vs);
        ctl_authority_k = 1.0f / fltlim(r * r, 1.0f, 100.0f);
    }
    ctl_pitch_gain = a.has_collective ? 0.25f : 1.0f;
    if (pedals_follow_slip(p)) {
        const float r = fltlim(ias / vs, 0.0f, 1.0f);
        ctl_flown.hdng = -(0.1f * f.beta * r + 0.05f * (1.0f - r) * f.R) * ctl_authority_k;
    }
}

}  // namespace

bool pedals_follow_slip(int p)
{
    if (p < 0 || p >= PLANE_SLOTS) return false;
    const pln_struct &a = pln[p];
    return set.auto_coordinate_helos && a.prop_type[1] == 5 && a.est_Vs_msc > 0.0f;
}

void user_controls_reset()
{
    mem = controls_memory{};
    ctl_authority_k = ctl_pitch_gain = 1.0f;
    autopilot_reset();
    augmentation_reset();
}

int autopilot_active()
{
    return set.airspeed_mode != 9 || set.heading_mode != 9 || set.altitude_mode != 9 || set.ap_mode_4 != 9 ||
                   set.ap_mode_5 != 9
               ? 1
               : 0;
}

plane_inputs inputs_as_left(int p)
{
    plane_inputs in;
    if (p == 0) {
        in.YK_ptch = ctl_flown.ptch;
        in.YK_roll = ctl_flown.roll;
        in.YK_hdng = ctl_flown.hdng;
    }
    return in;
}

int pilot_flies(int p)
{
    return p == 0 && !plane_from_network(0) && set.replay_mode == 0 && !msc.ai_flys ? 1 : 0;
}

void hold_inputs(int p, const plane_inputs &in)
{
    if (p >= 0 && p < PLANE_SLOTS) take_inputs(p, in);
}

void controls_centre() { ctl_flown.ptch = ctl_flown.roll = ctl_flown.hdng = 0.0f; }

void user_plane_update(int p, const plane_inputs &in)
{
    if (p < 0 || p >= PLANE_SLOTS) return;
    if (!msc.ai_flys) {
        pilot_input(p, in);
    } else {
        take_inputs(p, in);
        automatic_flying(p);
    }
    engine_lever_logic(p);
    control_mixing(p);
    autopilot_stage(p);
    engine_governors(p);
    augmentation_stage(p);
    brakes_flaps_gear(p);
}
