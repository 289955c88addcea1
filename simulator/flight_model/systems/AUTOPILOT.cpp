// The user plane's autopilot: autothrottle, the lateral modes (heading select, wing
// leveller, localizer), the vertical modes (speed on pitch, vertical speed, altitude hold and
// change, pitch hold, glide slope), the flight-director bars and the servos that fly them
// through the pilot's roll and yaw inputs and the elevator trim.
#include <cmath>

#include "CONTROLS.H"
#include "FLIGHT_MODEL.H"
#include "HL_SOUND_CHANNELS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "HL_CLOCK.H"

namespace {

const int OFF = 9;
const float MACH_SWITCH_FT = 28000.0f;
// How fast the vertical channel's integral follows the pitch flown above the path (seconds):
// slow enough that a climb engaged level does not run past its rate.
const float angle_of_attack_follow_s = 4.0f;

struct autopilot_memory {
    int airspeed_mode = OFF, heading_mode = OFF, altitude_mode = OFF;  // last frame's, for the edges
    float speed = 0.0f, accel = 0.0f;          // speed (knots or its Mach equivalent) and its trend
    float deviation = 0.0f, deviation_rate = 0.0f;
    float heading = 0.0f, heading_rate = 0.0f;
    float pitch = 0.0f, pitch_rate = 0.0f;      // selected gyro
    float intercept = 0.0f;                    // localizer intercept integral, +-30
    float roll_integral = 0.0f;                // +-0.5
    float pitch_integral = 0.0f;               // +-10
    float servo_trim = 0.0f;
    float off_time = 0.0f, off_trim = 0.0f;     // when the vertical channel was last off, and its trim then
    int armed_source = -1;                     // the radio an armed glide slope read last frame (-1: not armed)
    float armed_needle = 0.0f;                 // and its needle then
    bool any_mode_on = false;
    bool in_mach = false;
    bool started = false;                      // the rates have a previous frame
};
autopilot_memory mem;

float wrap180(float a) { return fltwrap(a, -180.0f, 180.0f); }

float asin_deg(float x) { return std::asin(fltlim(x, -1.0f, 1.0f)) * con.radtodeg; }

// A kept rate from this frame's value: unchanged over a frame of no length.
float rate_of(float now, float before, float kept, float prd) { return prd > 0.0f ? (now - before) / prd : kept; }

bool has_power()
{
    const int bus = fm_services.bus_has_power ? fm_services.bus_has_power() : 1;
    const int gen = fm_services.generator_on ? fm_services.generator_on() : 1;
    return bus || gen;
}

// The speed a mode copies as its target: knots, or Mach when the speed reads Mach.
float present_speed(const flt_struct &f) { return nav.km_is_mach ? f.machno : f.V_ind_kts; }

void nudge_throttles(int p, float by)
{
    const float top = fltmax2(0.0f, pln[p].throt_max_FWD);
    for (int e = 0; e < 8; ++e) place_throttle(p, e, fltlim(flt[p].ENGN_thro_ref[e] + by, 0.0f, top));
}

}  // namespace

void autopilot_reset() { mem = autopilot_memory{}; }

void autopilot_stage(int p)
{
    if (p < 0 || p >= PLANE_SLOTS) return;
    const pln_struct &a = pln[p];
    flt_struct &f = flt[p];
    int &localizer_mode = set.ap_mode_4;
    int &glideslope_mode = set.ap_mode_5;
    float &pitch_hold_target = set.ap_pitch_hold;
    const float prd = clk.prd, k = ctl_authority_k, g_p = ctl_pitch_gain;
    const int ah = intlim(nav.otto_ah_vac_ele, 0, 1), dg = intlim(nav.otto_dg_vac_ele, 0, 1);
    int s = nav.HSIsel == 2 ? 4 : nav.HSIsel;
    if (s < 0 || s > 5) s = 0;
    const float gyro_pitch = nav.the[ah], gyro_heading = nav.psi_mag[dg];
    const float target_m = con.mtrstoft > 0.0f ? set.current_altitude / con.mtrstoft : 0.0f;
    if (!mem.started) {
        mem.started = true;
        mem.speed = f.V_ind_kts;
        mem.deviation = nav.hdefdot[s];
        mem.heading = gyro_heading;
        mem.pitch = gyro_pitch;
        mem.off_time = clk.elapsed_time;
        mem.off_trim = mem.servo_trim = f.elev_trim;
    }

    // 1. Bars of channels that are off lie flat.
    if (!net.getting_FD) {
        if (set.altitude_mode == OFF && glideslope_mode == OFF) nav.fd_pitch = 0.0f;
        if (set.heading_mode == OFF && localizer_mode == OFF) nav.fd_roll = 0.0f;
    }

    // 2. Modes engaging this frame.
    auto engaged = [](int now, int before, int mode) { return now != before && now == mode; };
    const int as_before = mem.airspeed_mode, hd_before = mem.heading_mode, alt_before = mem.altitude_mode;
    if (engaged(set.airspeed_mode, as_before, 10)) {
        if (!a.has_asi_set) set.airspeed = present_speed(f);
        if (set.altitude_mode == 13 || set.altitude_mode == 16) set.altitude_mode = OFF;
    }
    if (engaged(set.heading_mode, hd_before, 11)) {
        if (!a.has_hdg_set) set.heading_mag = f.psi_mag;
        if (localizer_mode == 19) localizer_mode = OFF;
    }
    const int alt = set.altitude_mode;
    if (engaged(alt, alt_before, 13)) {
        if (!a.has_asi_set) set.airspeed = present_speed(f);
        if (set.airspeed_mode == 10) set.airspeed_mode = OFF;
    }
    if (engaged(alt, alt_before, 14)) set.vertical_velocity = f.vh_ind * con.msctofpm;
    if (engaged(alt, alt_before, 15)) {
        set.current_altitude = set.altitude;
        if (!a.has_alt_set) set.current_altitude = f.h_ind * con.mtrstoft;
        set.vertical_velocity = fltmax2(500.0f, std::fabs(f.vh_ind * con.msctofpm));
        if (alt_before == 16) {
            const float t = con.mtrstoft > 0.0f ? set.current_altitude / con.mtrstoft : 0.0f;
            nudge_throttles(p, -0.05f * sign(t - f.h_ind));
        }
    }
    if (engaged(alt, alt_before, 16)) {
        set.current_altitude = set.altitude;
        set.airspeed = present_speed(f);
        if (set.airspeed_mode == 10) set.airspeed_mode = OFF;
        if (alt_before == 15) {
            const float t = con.mtrstoft > 0.0f ? set.current_altitude / con.mtrstoft : 0.0f;
            nudge_throttles(p, 0.05f * sign(t - f.h_ind));
        }
    }
    if (engaged(alt, alt_before, 17)) pitch_hold_target = gyro_pitch;
    if (alt != alt_before && alt >= 13 && alt <= 17 && glideslope_mode == 21) glideslope_mode = OFF;
    mem.airspeed_mode = set.airspeed_mode;
    mem.heading_mode = set.heading_mode;
    mem.altitude_mode = set.altitude_mode;

    // 3. Captures.
    if (!net.getting_auto_mode) {
        if (localizer_mode == 18 && std::fabs(nav.hdefdot[s]) < 4.5f) {
            localizer_mode = 19;
            set.heading_mode = OFF;
        }
        // The needle at the centre, or through it since the last frame from above or below,
        // however far a frame moves it.
        const float needle = nav.vdefdot[s];
        const bool crossed = mem.armed_source == s && (needle <= 0.0f) != (mem.armed_needle <= 0.0f);
        if (glideslope_mode == 20 && (std::fabs(needle) < 0.05f || crossed)) {
            glideslope_mode = 21;
            set.altitude_mode = OFF;
        }
        mem.armed_source = glideslope_mode == 20 ? s : -1;
        mem.armed_needle = needle;
        const float t = con.mtrstoft > 0.0f ? set.current_altitude / con.mtrstoft : 0.0f;
        if (set.altitude_mode == 16 && std::fabs(t - f.h_ind) < 50.0f) {
            set.altitude_mode = 15;
            set.airspeed_mode = 10;
        }
    }

    // 4. High up the speed is set as a Mach number.
    const bool above = f.y * con.mtrstoft > MACH_SWITCH_FT;
    const float mach_factor = con.lcl_a * con.msctokts * fltlim(std::sqrt(fltmax2(con.lcl_sig, 0.0f)), 0.01f, 1.0f);
    if (above != mem.in_mach && mach_factor > 0.0f) {
        set.airspeed = above ? set.airspeed / mach_factor : set.airspeed * mach_factor;
        nav.km_is_mach = above ? 1 : 0;
        mem.in_mach = above;
    }

    // 5-6. No power, no autopilot; a disconnect sounds the caution once.
    if (!has_power()) {
        set.airspeed_mode = set.heading_mode = set.altitude_mode = localizer_mode = glideslope_mode = OFF;
        set.backcourse_on = 0;
    }
    const bool any_on = set.airspeed_mode != OFF || set.heading_mode != OFF || set.altitude_mode != OFF ||
                        localizer_mode != OFF || glideslope_mode != OFF;
    if (mem.any_mode_on && !any_on && (a.warn1EQ || a.warn2EQ) && set.warn_bb && fm_services.play_sound)
        fm_services.play_sound(SND_CAUTION, 0, 1.0f, 1.0f);
    mem.any_mode_on = any_on;

    // 7. Speed error, led by ten seconds of the speed trend.
    float v = f.V_ind_kts, T = set.airspeed * (a.asi_kts ? 1.0f : con.sm_to_nm);
    if (nav.km_is_mach) {
        v = 2.0f * con.lcl_a * f.machno;
        T = 2.0f * con.lcl_a * set.airspeed;
    }
    mem.accel = rate_of(v, mem.speed, mem.accel, prd);
    mem.speed = v;
    const float E = T - (v + 10.0f * mem.accel);

    const bool working = !kind_failed(f, FAIL_AUTOPILOT);
    // 8. Autothrottle: every lever follows the first at 0.05 a second.
    if (working && set.airspeed_mode == 10) {
        const float t = fltlim(0.1f * E + 0.5f - 0.2f * mem.accel, 0.0f, fltmax2(0.0f, a.throt_max_FWD));
        const float t0 = f.ENGN_thro_ref[0];
        const float next = t0 + fltlim(t - t0, -0.05f * prd, 0.05f * prd);
        for (int e = 0; e < 8; ++e) place_throttle(p, e, next);
    }

    // 9. Lateral channel.
    const float b = set.backcourse_on ? -1.0f : 1.0f;
    mem.deviation_rate = rate_of(nav.hdefdot[s], mem.deviation, mem.deviation_rate, prd);
    mem.deviation = nav.hdefdot[s];
    mem.heading_rate = rate_of(wrap180(gyro_heading - mem.heading), 0.0f, mem.heading_rate, prd);
    mem.heading = gyro_heading;
    const bool lateral = working && set.autopilot_mode >= 1 &&
                         (set.heading_mode == 11 || set.heading_mode == 12 || localizer_mode == 19);
    if (lateral) {
        const float g = fltlim(1.0f - 0.1f * std::fabs(f.phi), 0.0f, 1.0f);
        float target = set.heading_mag;
        if (localizer_mode == 19) {
            const float c = fltlim(4.0f * b * (40.0f * mem.deviation_rate + nav.hdefdot[s]), -30.0f, 30.0f);
            mem.intercept = fltlim(mem.intercept + 0.05f * g * c * prd, -30.0f, 30.0f);
            target = fltwrap(nav.course_true[s] + prg.mag_var + c + mem.intercept + (b < 0.0f ? 180.0f : 0.0f), 0.0f,
                             360.0f);
        } else if (set.heading_mode == 12) {
            target = gyro_heading - 0.5f * f.phi - f.P;
        }
        const float limit = fltmin2(25.0f, std::atan(f.V_msc / fltmax2(con.g, 0.001f) * 3.0f * con.degtorad) *
                                               con.radtodeg);
        const float e = wrap180(target - gyro_heading - mem.heading_rate);
        if (!net.getting_FD) nav.fd_roll = fltlim(e, -limit, limit);
        if (set.autopilot_mode == 2) {
            const float r = nav.fd_roll - f.phi;
            mem.roll_integral =
                fltlim((1.0f - prd * (1.0f - g)) * (mem.roll_integral + 0.005f * prd * r * g), -0.5f, 0.5f);
            ctl_flown.roll = 0.25f * ctl_flown.roll + (r / 45.0f - f.P / 90.0f + mem.roll_integral) * k;
            if (a.has_tailrotor) ctl_flown.hdng = 0.25f * ctl_flown.hdng + (-0.05f * f.beta - 0.05f * f.R) * k;
        }
    } else {
        mem.intercept = mem.roll_integral = 0.0f;
    }

    // 10. Vertical channel.
    const float pitch_rate = rate_of(gyro_pitch, mem.pitch, mem.pitch_rate, prd);
    mem.pitch_rate = pitch_rate;
    const int am = set.altitude_mode;
    const bool vertical = working && set.autopilot_mode >= 1 && ((am >= 13 && am <= 17) || glideslope_mode == 21);
    // The pitch flown above the present path: the angle of attack the speed and load ask for.
    const float path_n = fltmax2(fltmax2(1.0f, f.V_msc), std::fabs(1.1f * f.vh_ind));
    const float above_path = gyro_pitch - asin_deg(f.vh_ind / path_n);
    if (!vertical) {
        mem.off_time = clk.elapsed_time;
        mem.off_trim = mem.servo_trim = f.elev_trim;
        // The integral starts where the bar asks for the pitch flown: the path of the present
        // climb or descent, which the bar adds of its own, taken off (counted twice, a hold
        // engaged in a climb pitched up by the climb again and ran past its rate).
        mem.pitch = gyro_pitch;
        mem.pitch_integral = above_path;
        if (a.auto_trimEQ) place_lever(p, lever::elev_trim, f.elev_trim + 0.2f * ctl_flown.ptch * prd);
        return;
    }
    float bar;
    if (am == 17) {
        bar = pitch_hold_target;
    } else if (am == 13 || am == 16) {
        bar = -E;  // too slow pitches down
    } else {
        float w = 0.0f;
        const float w_set = set.vertical_velocity * con.fpmtomsc;
        if (am == 14)
            w = w_set;
        else if (am == 15)
            w = fltlim(0.1f * (target_m - f.h_ind), -std::fabs(w_set), std::fabs(w_set));
        else
            w = -f.V_msc * std::sin((1.5f * nav.vdefdot[s] + b * nav.slope[s]) * con.degtorad);
        const float d = 0.5f * (w - f.vh_ind - 2.0f * f.ay);
        const float n = fltmax2(fltmax2(fltmax2(std::fabs(1.1f * d), 1.0f), f.V_msc), std::fabs(1.1f * w));
        // The integral follows the pitch the aircraft flies above its path as the speed changes
        // (levelling off from a fast climb the aircraft speeds up and needs less angle of attack:
        // kept, the climb's carried it past its height), and stops growing while the bar stands
        // at its limit: wound up in a climb the bar cannot fly, it carried the aircraft past its
        // height at the capture.
        mem.pitch_integral += (above_path - mem.pitch_integral) * fltmin2(prd / angle_of_attack_follow_s, 1.0f);
        const float grow = asin_deg(d / n) * prd / 10.0f;
        const float ask = asin_deg(w / n) + asin_deg(d / n) + mem.pitch_integral;
        if (!(std::fabs(ask) >= 15.0f && grow * ask > 0.0f))
            mem.pitch_integral = fltlim(mem.pitch_integral + grow, -10.0f, 10.0f);
        bar = asin_deg(w / n) + asin_deg(d / n) + mem.pitch_integral;
    }
    if (!net.getting_FD) nav.fd_pitch = fltlim(bar, -15.0f, 15.0f);
    if (set.autopilot_mode == 2) {
        const float e = nav.fd_pitch - gyro_pitch - 2.0f * pitch_rate;
        const float servo = e / 45.0f * g_p * k + mem.servo_trim;
        mem.servo_trim = fltlim(mem.servo_trim + e / 10.0f * g_p * k * prd, -a.min_trim_elev, a.max_trim_elev);
        // The first three seconds hand the trim over from where it was to the servo.
        const float t = clk.elapsed_time - mem.off_time;
        if (t < 3.0f) {
            const float blend = mem.off_trim + (servo - mem.off_trim) * fltmax2(t, 0.0f) / 3.0f;
            place_lever(p, lever::elev_trim, fltlim(blend, fltmin2(mem.off_trim, servo), fltmax2(mem.off_trim, servo)));
        } else {
            place_lever(p, lever::elev_trim, servo);
        }
    }
    mem.pitch = gyro_pitch;
}
