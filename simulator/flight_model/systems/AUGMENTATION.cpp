// From the pilot's and the autopilot's inputs to the flight controls FC_*: limits and trims,
// the artificial stability and yaw damper the aircraft describes (a low-speed rate regime
// blended by airspeed with a high-speed regime of load factor, angle of attack, sideslip
// and roll rate), the hydraulic authority, jammed controls and trim failures.
#include <cmath>

#include "CONTROLS.H"
#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "HL_CLOCK.H"

namespace {

struct augmentation_memory {
    float n = 0.0f, alpha = 0.0f;            // last frame's load factor and scaled angle of attack
    float n_rate = 0.0f, alpha_rate = 0.0f;
    bool started = false;
};
augmentation_memory mem;

float lim1(float v) { return fltlim(v, -1.0f, 1.0f); }

// Low- and high-speed weights of an axis blended between lo and hi knots.
void blend(float V, float lo, float hi, float *w_lo, float *w_hi)
{
    if (hi == lo) {
        *w_lo = *w_hi = 0.5f;
        return;
    }
    const float x = (V - lo) / (hi - lo);
    *w_lo = fltlim(1.0f - x, 0.0f, 1.0f);
    *w_hi = fltlim(x, 0.0f, 1.0f);
}

}  // namespace

void augmentation_reset() { mem = augmentation_memory{}; }

void augmentation_stage(int p)
{
    if (p < 0 || p >= PLANE_SLOTS) return;
    const pln_struct &a = pln[p];
    flt_struct &f = flt[p];
    const float V = f.V_ind_kts, prd = clk.prd, k = ctl_authority_k;

    // 1.
    ctl_flown.ptch = lim1(ctl_flown.ptch);
    ctl_flown.roll = lim1(ctl_flown.roll);
    ctl_flown.hdng = lim1(ctl_flown.hdng);
    place_lever(p, lever::elev_trim, fltlim(f.elev_trim, -a.min_trim_elev, a.max_trim_elev));
    place_lever(p, lever::ailn_trim, fltlim(f.ailn_trim, -a.min_trim_ailn, a.max_trim_ailn));
    place_lever(p, lever::rudd_trim, fltlim(f.rudd_trim, -a.min_trim_rudd, a.max_trim_rudd));

    // 2-3.
    float wp_lo, wp_hi, wh_lo, wh_hi, wr_lo, wr_hi;
    blend(V, a.ASploV, a.ASphiV, &wp_lo, &wp_hi);
    blend(V, a.AShloV, a.AShhiV, &wh_lo, &wh_hi);
    blend(V, a.ASrloV, a.ASrhiV, &wr_lo, &wr_hi);
    const float fade = fltlim(0.2f * V, 0.0f, 1.0f);  // high-speed terms fade out below 5 kt
    const float sp = ctl_flown.ptch + f.elev_trim, sh = ctl_flown.hdng + f.rudd_trim, sr = ctl_flown.roll + f.ailn_trim;
    const float alpha = f.alpha * fltlim(0.1f * V, 0.0f, 1.0f), n = f.g_nrml;
    if (!mem.started) {
        mem.started = true;
        mem.n = n;
        mem.alpha = alpha;
    }
    if (prd > 0.0f) {
        mem.n_rate = (n - mem.n) / prd;
        mem.alpha_rate = (alpha - mem.alpha) / prd;
    }
    mem.n = n;
    mem.alpha = alpha;

    // 4.
    float pitch_lo = 0, yaw_lo = 0, roll_lo = 0, pitch_hi = 0, yaw_hi = 0, roll_hi = 0;
    if (set.art_stab_on) {
        pitch_lo = (sp * a.ASmaxp_lo - f.Q) * a.ASp_lo_rate;
        roll_lo = (sr * a.ASmaxr_lo - f.P) * a.ASr_lo_rate;
        pitch_hi = (sp * a.ASmaxg_hi - n) * a.ASg_hi_pos - mem.n_rate * a.ASg_hi_rate +
                   (sp * a.ASmaxp_hi - alpha) * a.ASp_hi_pos - mem.alpha_rate * a.ASp_hi_rate;
        roll_hi = (sr * a.ASmaxr_hi - f.P) * a.ASr_hi_rate;
        if (set.yaw_damper_on) {
            yaw_lo = (sh * a.ASmaxh_lo - f.R) * a.ASh_lo_rate;
            yaw_hi = (sh * a.ASmaxh_hi - f.beta * fltlim(0.1f * V, 0.0f, 1.0f) * fltlim(V, 0.0f, 1.0f)) * a.ASh_hi_pos -
                     f.R * a.ASh_hi_rate;
        }
    }

    // 5. Controls received from outside are neither replaced nor augmented here.
    if (!net.getting_flightcon) {
        f.FC_ptch = ctl_flown.ptch;
        f.FC_hdng = ctl_flown.hdng;
        f.FC_roll = ctl_flown.roll;
        if (!net.getting_astab) {
            const bool off = kind_failed(f, FAIL_AUGMENTATION);
            ctl_flown.AS_ptch = off ? 0.0f : (pitch_lo * wp_lo + pitch_hi * wp_hi * fade) * k;
            ctl_flown.AS_hdng = off || f.onground_all ? 0.0f : (yaw_lo * wh_lo + yaw_hi * wh_hi * fade) * k;
            ctl_flown.AS_roll = off ? 0.0f : (roll_lo * wr_lo + roll_hi * wr_hi * fade) * k;
        }
        f.FC_ptch += ctl_flown.AS_ptch;
        f.FC_hdng += ctl_flown.AS_hdng;
        f.FC_roll += ctl_flown.AS_roll;
    }

    // 6. Without hydraulic pressure only the manual reversion authority is left.
    const float m = fltlim(hydraulic_pressure_ratio, a.manual_reversion_rat, 1.0f);
    f.FC_ptch = lim1(f.FC_ptch * m);
    f.FC_hdng = lim1(f.FC_hdng * m);
    f.FC_roll = lim1(f.FC_roll * m);

    // 7. Jammed controls.
    if (kind_failed(f, FAIL_AILERON_JAMMED_RIGHT)) f.FC_roll = fltlim(f.FC_roll, 0.0f, 1.0f);
    if (kind_failed(f, FAIL_AILERON_JAMMED_LEFT)) f.FC_roll = fltlim(f.FC_roll, -1.0f, 0.0f);
    if (kind_failed(f, FAIL_ELEVATOR_JAMMED_DOWN)) f.FC_ptch = fltlim(f.FC_ptch, -1.0f, 0.0f);
    if (kind_failed(f, FAIL_ELEVATOR_JAMMED_UP)) f.FC_ptch = fltlim(f.FC_ptch, 0.0f, 1.0f);
    if (kind_failed(f, FAIL_RUDDER_JAMMED_RIGHT)) f.FC_hdng = fltlim(f.FC_hdng, 0.0f, 1.0f);
    if (kind_failed(f, FAIL_RUDDER_JAMMED_LEFT)) f.FC_hdng = fltlim(f.FC_hdng, -1.0f, 0.0f);
    // 8. Trim failures.
    if (kind_failed(f, FAIL_AILERON_TRIM)) place_lever(p, lever::ailn_trim, 0.0f);
    if (kind_failed(f, FAIL_ELEVATOR_TRIM)) place_lever(p, lever::elev_trim, 0.0f);
    if (kind_failed(f, FAIL_RUDDER_TRIM)) place_lever(p, lever::rudd_trim, 0.0f);
    // 9.
    f.FC_ptch = lim1(f.FC_ptch + f.elev_trim);
    f.FC_hdng = lim1(f.FC_hdng + f.rudd_trim);
    f.FC_roll = lim1(f.FC_roll + f.ailn_trim);
}
