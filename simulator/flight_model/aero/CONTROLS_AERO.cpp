// Control-surface increments: what one deflected surface on one wing element adds to the
// element's angle of attack and to its lift, drag and moment coefficients.
#include <cmath>

#include "ELEMENTS.H"
#include "HL_DEFLECT.H"
#include "HL_PARTS.H"
#include "IN_LINE.H"

// Takes degrees and joins three straight pieces without a step: 0.7 at 20, 0.8 at 45 and 1 at 90
// and beyond. A deflection of 10 gives 0.35, and a negative one gives 0.
float flap_effect_factor(float d)
{
    if (d < 20.0f) return fltlim(0.035f * d, 0.0f, 0.7f);
    if (d < 45.0f) return fltlim(0.7f + 0.004f * (d - 20.0f), 0.7f, 0.8f);
    return fltlim(0.8f + (0.2f / 45.0f) * (d - 45.0f), 0.8f, 1.0f);
}

// Adds to the four results instead of setting them, so wing_elements zeroes them once per element
// and lets several surfaces add up.
void control_surface_coefs(int part, int element, int kind, float defl, float *d_alpha, float *d_cl, float *d_cd,
                           float *d_cm, const char *, int square)
{
    if (std::fabs(defl) == 0.0f) return;
    const pln_struct &a = pln[0];
    const flt_struct &f = flt[0];
    const float c = control_crat(0, part, static_cast<float>(element), kind);
    float k = 1.0f;
    switch (a.con_smooth) {
    case 0: k = 0.7f; break;
    case 1: k = 0.85f; break;
    case 3: k = 1.5f; break;
    default: k = 1.0f; break;
    }
    const float ad = square ? a.al_D_al0[part] * a.al_D_al0[part] : a.al_D_al0[part];
    const airfoil_struct &foil = a.afl[part];
    // The mean of the section's four lift slopes, scaled by the part's ratio.
    const float s = ad * (foil.clM[0][0] + foil.clM[0][1] + foil.clM[1][0] + foil.clM[1][1]) / 4.0f;
    const float sin_defl = std::sin(defl * con.degtorad);

    float da = 0.0f, dl = 0.0f, dd = 0.0f, dm = 0.0f;
    switch (kind) {
    case CRAT_SPLR:
    case CRAT_SBRK: dd = 1.23f * c * sin_defl; break;
    case CRAT_YAWB: dd = 2.0f * 1.23f * c * sin_defl; break;
    case CRAT_AIL1:
    case CRAT_AIL2:
    case CRAT_ELEV:
    case CRAT_RUDD:
        // With c at 0.25, a k of 1 and a deflection of 10 degrees, da is about -2.87 degrees and
        // dd 0.000375.
        da = -defl * std::pow(c, 0.9f) * k;
        dl = 0.9f * da * s * ad;
        dd = 1.5e-5f * c * defl * defl;
        dm = -0.5f * dl;
        break;
    case CRAT_FLAP: {
        const float full = a.flap_dn[intlim(a.flap_detents, 0, ACF_FLAP_DETENTS)];
        const float f_full = flap_effect_factor(full);
        const float sin_full = std::sin(full * con.degtorad);
        // Without a full-flap deflection the ratios to it mean nothing and add nothing.
        const float f_rat = f_full != 0.0f ? flap_effect_factor(defl) / f_full : 0.0f;
        const float s_rat = sin_full != 0.0f ? sin_defl / sin_full : 0.0f;
        da = c * c * defl;
        // The angle change da already brings lift of da times s through the element's own slope,
        // so that much is taken off here to avoid counting it twice.
        dl = f_rat * a.flap_cl * ad - da * s;
        dd = s_rat * a.flap_cd;
        dm = f_rat * a.flap_cm * ad;
        // A failure on this part's side replaces all four flap values, using the element's angle
        // before any control surface has changed it.
        const int failed = a.is_left[part] ? kind_failed(f, FAIL_LEFT_FLAPS) : kind_failed(f, FAIL_RIGHT_FLAPS);
        if (failed) {
            da = 0.0f;
            dl = -0.2f * c * f.alpha_el[part][element][0];
            dd = foil.t_rat[0];
            dm = -(0.75f - 0.5f * c) * dl;
        }
        break;
    }
    default: break;
    }
    *d_alpha += da;
    *d_cl += dl;
    *d_cd += dd;
    *d_cm += dm;
}
