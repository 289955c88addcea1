// Element aerodynamics: lift, drag and moment of one wing or blade element from the part's
// airfoil tables (subsonic) or thin-airfoil panels (supersonic), with the corrections for
// slats, lift slope, Reynolds number, span position, induced drag, sideslip, dynamic
// pressure, ground effect, compressibility, drag rise and ice.
#include <cmath>
#include <cstring>

#include "ELEMENTS.H"
#include "HL_PARTS.H"
#include "IN_LINE.H"
#include "HL_TYPES.H"

namespace {

// Bits of a part's table sharing: a table whose airfoil file is the same as the one named is
// copied from it instead of looked up.
enum {
    TIP_LOW_IS_ROOT_LOW = 1,
    ROOT_HIGH_IS_ROOT_LOW = 2,
    TIP_HIGH_IS_TIP_LOW = 4,
};
unsigned char table_sharing[PLANE_SLOTS][ACF_FOIL_PARTS];

bool same_name(const char (&a)[40], const char (&b)[40]) { return std::strncmp(a, b, sizeof a) == 0; }

// Root + (tip - root) at the element's span position; the mean of the two without elements.
float along_span(float root, float tip, int element, int els)
{
    if (els <= 0) return 0.5f * (root + tip);
    return root + (tip - root) * (element + 0.5f) / els;
}

// Low + (high - low) at Reynolds number re (millions) between the two tables' numbers.
float by_reynolds(float low, float high, float re, float re_low, float re_high)
{
    if (re_low == re_high) return 0.5f * (low + high);
    const float r = fltlim(re, fltmin2(re_low, re_high), fltmax2(re_low, re_high));
    return low + (high - low) * (r - re_low) / (re_high - re_low);
}

struct coefs {
    float cl, cd, cm;
};

}  // namespace

float stalled_drag_floor(const airfoil_struct &foil, int rt, int re, float alpha)
{
    const float lo = foil.almin[rt][re], hi = foil.almax[rt][re];
    // A table without a stall range of its section has no stall to go past.
    if (!(lo < hi) || (alpha <= hi && alpha >= lo)) return 0.0f;
    // Separated flow has no leading-edge suction: the force stands normal to the chord and
    // grows like a plate's, so the drag is at least the broadside drag times sin squared.
    const float s = std::sin(alpha * con.degtorad);
    return foil.cd[rt][re][630] * s * s;
}

void elem_table_sharing(int p)
{
    if (p < 0 || p >= PLANE_SLOTS) return;
    const pln_struct &a = pln[p];
    for (int part = 0; part < ACF_FOIL_PARTS; ++part) {
        unsigned char s = 0;
        if (same_name(a.Tafl0[part], a.Rafl0[part])) s |= TIP_LOW_IS_ROOT_LOW;
        if (same_name(a.Rafl1[part], a.Rafl0[part])) s |= ROOT_HIGH_IS_ROOT_LOW;
        if (same_name(a.Tafl1[part], a.Tafl0[part])) s |= TIP_HIGH_IS_TIP_LOW;
        table_sharing[p][part] = s;
    }
}

float mach_lift_hold(float mach, float thickness)
{
    // Shock-induced separation: the flow over the suction peak cannot pass a local Mach number
    // of about 1.4, a pressure coefficient that falls toward the critical one as the flight
    // Mach number rises (isentropic flow, gamma 1.4).
    const float M = fltlim(mach, 0.0f, 0.95f);
    if (!(M > 0.05f) || !(thickness > 0.0f)) return 1.0e6f;
    const float local = 1.4f;
    const float cp_lim =
        2.0f / (1.4f * M * M) * (std::pow((1.0f + 0.2f * M * M) / (1.0f + 0.2f * local * local), 3.5f) - 1.0f);
    // Prandtl-Glauert back to the incompressible peak that this allows.
    const float peak = -cp_lim * std::sqrt(1.0f - M * M);
    // The suction peak at the nose grows with the square of the lift and with the inverse of
    // the thickness (the nose radius goes with the thickness squared); 0.5 meets a NACA 0012's
    // measured maximum lift at Mach 0.4 to 0.7.
    const float k = 0.5f;
    return std::sqrt(fltmax2(peak, 0.0f) * thickness / k);
}

float camber_lift_hold(float design_lift)
{
    // Camber carries its design lift without a suction peak at the nose, so the peak grows
    // with the lift beyond it; but its own suction over the mid-chord reaches sound too, and
    // measured maxima at Mach 0.4 to 0.6 stand about a third of the design lift above the
    // symmetrical section's of the same thickness (the 23012's, design lift 0.3, about 0.1
    // over the 0012's).
    return design_lift / 3.0f;
}

namespace {

// One table's coefficients at an angle of attack in degrees (the row's own angle, no
// corrections).
coefs table_row(const airfoil_struct &foil, int rt, int re, float ab)
{
    float x;
    if (ab < -20.0f)
        x = fltlim(ab + 180.0f, 0.0f, 160.0f);
    else if (ab < 20.0f)
        x = fltlim((ab + 20.0f) * 10.0f + 160.0f, 160.0f, 560.0f);
    else
        x = fltlim(ab - 20.0f + 560.0f, 560.0f, 719.0f);
    const int w = static_cast<int>(x);
    const float hi = x - w, lo = 1.0f - hi;
    coefs c;
    c.cl = foil.cl[rt][re][w] * lo + foil.cl[rt][re][w + 1] * hi;
    c.cd = foil.cd[rt][re][w] * lo + foil.cd[rt][re][w + 1] * hi;
    c.cm = foil.cm[rt][re][w] * lo + foil.cm[rt][re][w + 1] * hi;
    return c;
}

// The angle between `from` (unstalled) and `to` (the table's stall) where the table's lift
// reaches `cl`, by halving.
float angle_of_lift(const airfoil_struct &foil, int rt, int re, float from, float to, float cl)
{
    const float sense = to > from ? 1.0f : -1.0f;
    for (int k = 0; k < 16; ++k) {
        const float mid = 0.5f * (from + to);
        if ((table_row(foil, rt, re, mid).cl - cl) * sense < 0.0f)
            from = mid;
        else
            to = mid;
    }
    return 0.5f * (from + to);
}

}  // namespace

void elem_table_coefs(float alpha, float *cl, float *cd, float *cm, int part, int rt, int re, int element,
                      int position, float mach)
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    const airfoil_struct &foil = a.afl[part];

    // A slat, and a swept wing's later stall, stretch the section's curve along the angle.
    float F = a.slat[part][element] ? 1.0f + (a.slat_effect[part] - 1.0f) * f.slat_rat : 1.0f;
    if (part >= PART_WING0) F *= swept_stall_stretch(f.cos_act_sweep[part], a.AR[part]);
    // A flat lift curve has no zero-lift angle of its own: the table is entered about 0.
    const float slope = foil.clM[rt][re];
    const float a0 = slope != 0.0f ? -foil.clB[rt][re] / slope : 0.0f;
    if (!std::isfinite(alpha)) alpha = 0.0f;
    const float ar = a0 + (alpha - a0) * a.al_D_al0[part] * f.Q_centroid_MULT[part][position] / F;
    float ab = ar + (alpha - ar) / 70.0f * (std::fabs(alpha) - 20.0f);
    ab = fltlim(ab, fltmin2(alpha, ar), fltmax2(alpha, ar));
    // Whatever the angle (a broken slat factor or table line), the row stays inside the table.
    if (!std::isfinite(ab)) ab = 0.0f;

    // At speed the section stalls where its nose's suction peak can hold no more lift, before
    // the table's stall: past that earlier stall it takes the table's own separated flow as
    // far past the table's stall, its lift scaled to the lower maximum, fading back to the
    // table toward 90 degrees.
    float at = ab, scale = 1.0f, stall = a.alpha_max[part];
    const float hold = mach_lift_hold(mach, foil.t_rat[rt]);
    const float lo_a = foil.almin[rt][re], hi_a = foil.almax[rt][re];
    for (int side = 0; side < 2; ++side) {
        const float edge = side == 0 ? hi_a : lo_a;
        const float sense = side == 0 ? 1.0f : -1.0f;
        if (!(lo_a < hi_a) || (ab - a0) * sense <= 0.0f) continue;
        // Camber keeps only part of its low-speed advantage at speed, on either side of zero
        // lift the same shift.
        const float limit = sense * hold + camber_lift_hold(foil.DminCL);
        const float top = table_row(foil, rt, re, edge).cl;
        if ((top - limit) * sense <= 0.0f) continue;
        const float early = angle_of_lift(foil, rt, re, a0, edge, limit);
        if (side == 0) stall = fltmin2(stall, early);
        if ((ab - early) * sense <= 0.0f) break;
        const float w = fltlim((90.0f - std::fabs(ab)) / (90.0f - std::fabs(early)), 0.0f, 1.0f);
        at = ab + (edge - early) * w;
        const float r = top != 0.0f ? limit / top : 1.0f;
        scale = 1.0f - (1.0f - r) * w;
        break;
    }
    const coefs c = table_row(foil, rt, re, at);
    *cl = c.cl * scale;
    *cd = fltmax2(c.cd, stalled_drag_floor(foil, rt, re, at));
    *cm = c.cm;
    if (a.slat[part][element]) *cl *= F;
    f.stalled[part] = ab > stall * F ? 1 : 0;
}

void elem_coefficients(float, float mach_div, float mach, float dcl, float dcd, float dcm, float *cl, float *cd,
                       float *cm, int part, int element, int position)
{
    const pln_struct &a = pln[0];
    const flt_struct &f = flt[0];
    const airfoil_struct &foil = a.afl[part];
    const float M = fltlim(mach, 0.0f, 0.8f);

    // The four tables in the order root low, tip low, root high, tip high; a table named like
    // the one it would repeat is copied.
    const float alpha = f.alpha_el[part][element][position];
    const unsigned char share = table_sharing[0][part];
    // Blades stall early at their Mach number. The shipped wings' tables are the old
    // sections that stand for the jets' transonic ones, whose flatter suction peaks hold
    // their cruise lift at speed, so a wing's table keeps its own stall.
    const float stall_mach = part < PART_WING0 ? M : 0.0f;
    coefs t[2][2];
    elem_table_coefs(alpha, &t[0][0].cl, &t[0][0].cd, &t[0][0].cm, part, 0, 0, element, position, stall_mach);
    if (share & TIP_LOW_IS_ROOT_LOW)
        t[1][0] = t[0][0];
    else
        elem_table_coefs(alpha, &t[1][0].cl, &t[1][0].cd, &t[1][0].cm, part, 1, 0, element, position, stall_mach);
    if (share & ROOT_HIGH_IS_ROOT_LOW)
        t[0][1] = t[0][0];
    else
        elem_table_coefs(alpha, &t[0][1].cl, &t[0][1].cd, &t[0][1].cm, part, 0, 1, element, position, stall_mach);
    if (share & TIP_HIGH_IS_TIP_LOW)
        t[1][1] = t[1][0];
    else
        elem_table_coefs(alpha, &t[1][1].cl, &t[1][1].cd, &t[1][1].cm, part, 1, 1, element, position, stall_mach);

    const float v = f.v_el[part][element][position];
    const float re =
        con.planet_mu_air > 0.0f ? con.lcl_r_met * v * a.mac[part][element] / con.planet_mu_air / 1000000.0f : 0.0f;
    coefs side[2];
    for (int rt = 0; rt < 2; ++rt) {
        const float lo = foil.re_num[rt][0], hi = foil.re_num[rt][1];
        side[rt].cl = by_reynolds(t[rt][0].cl, t[rt][1].cl, re, lo, hi);
        side[rt].cd = by_reynolds(t[rt][0].cd, t[rt][1].cd, re, lo, hi);
        side[rt].cm = by_reynolds(t[rt][0].cm, t[rt][1].cm, re, lo, hi);
    }
    const int els = a.els[part];
    float c_l = along_span(side[0].cl, side[1].cl, element, els) + dcl;
    float c_d = along_span(side[0].cd, side[1].cd, element, els) + dcd;
    float c_m = along_span(side[0].cm, side[1].cm, element, els) + dcm;

    // Flow along the span of a wing-type part turns its aspect ratio into its inverse.
    const float AR = a.AR[part];
    float A = AR;
    if (part >= PART_WING0 && AR > 0.0f) {
        const float k = std::fabs(std::cos(f.beta * std::cos(a.dihednow[part] * con.degtorad) * con.degtorad));
        A = fltlim(AR + (1.0f / AR - AR) * (1.0f - k), fltmin2(AR, 1.0f / AR), fltmax2(AR, 1.0f / AR));
    }
    const float Q = f.Q_centroid_MULT[part][position];
    const float induced = con.pi * a.e[part] * A * fltlim(Q, 0.5f, 2.0f);
    // A wing's trailing vortices are shed by the lift the element gives, after the finite
    // wing's cut. A blade's induced flow is its ring's inflow, which the blade's own term
    // counts a second time either way; it stays on the section's lift until the disc's
    // inflow settles it.
    const bool wing = part >= PART_WING0;
    if (!wing && induced > 0.0f) c_d += c_l * c_l / induced;
    c_l *= a.cl_D_cl0[part] * Q;
    if (wing && induced > 0.0f) c_d += c_l * c_l / induced;
    c_m *= a.cm_D_cm0[part] * Q;
    if (c_l > 0.0f) {
        c_l *= f.CL_grndeffect[part];
        c_d *= f.CD_grndeffect[part];
    }
    const float comp = 1.0f / std::sqrt(1.0f - M * M);
    c_l *= comp;
    c_m *= comp;
    const float m_crit = mach_div - 0.2f * std::fabs(c_l);
    if (M > m_crit) c_d += 2.5f * (M - m_crit) * (M - m_crit);
    c_m -= c_l * a.delta_fac[part] * 0.25f;
    const float ice = part < PART_WING0 ? f.prop_ice : f.frame_ice;
    if (ice > 0.0f) {
        c_l = c_l / (1.0f + 0.5f * ice);
        c_d = c_d * (1.0f + 4.0f * ice);
    }
    *cl = c_l, *cd = c_d, *cm = c_m;

    if (prg.cycout) {
        rpt_text("   FINAL LOCAL-VELOCITY COEFFICIENTS: cl="), rpt_num(c_l, 10, 5), rpt_text(", cd="),
            rpt_num(c_d, 10, 5), rpt_text(", cm="), rpt_num(c_m, 10, 5), rpt_text(".\n");
    }
}

void elem_coefficients_supersonic(float thickness, float mach, float dcl, float dcd, float dcm, float *cl, float *cd,
                                  float *cm, int part, int element, int position)
{
    const float M = fltlim(mach, 1.1f, 3.0f);
    const float h = std::atan(thickness) * con.radtodeg;
    const float alpha = flt[0].alpha_el[part][element][position];
    const float t1 = (alpha - h) * con.degtorad, t2 = (alpha + h) * con.degtorad;
    const float root = std::sqrt(M * M - 1.0f);
    const float k1 = 2.0f * t1 / root, k2 = 2.0f * t2 / root;
    const float c_l = k1 * std::cos(t1) + k2 * std::cos(t2);
    const float c_d = k1 * std::sin(t1) + k2 * std::sin(t2) + 0.0046f;
    *cl = c_l + dcl;
    *cd = c_d + dcd;
    *cm = -0.24f * c_l + dcm;
}

float elem_forces(float dcl, float dcd, float dcm, float *lift, float *drag, float *moment, int part, int element,
                  int position)
{
    const pln_struct &a = pln[0];
    const flt_struct &f = flt[0];
    const airfoil_struct &foil = a.afl[part];
    const float v = f.v_el[part][element][position];
    // Without a speed of sound (no air) the element is taken as standing still in it.
    const float M = con.lcl_a > 0.0f ? v / con.lcl_a : 0.0f;
    const int els = a.els[part];
    const float thickness = along_span(foil.t_rat[0], foil.t_rat[1], element, els);
    const float mach_div = along_span(foil.mach_div[0], foil.mach_div[1], element, els);

    float cl, cd, cm;
    if (f.machno < 1.0f)
        elem_coefficients(thickness, mach_div, M, dcl, dcd, dcm, &cl, &cd, &cm, part, element, position);
    else
        elem_coefficients_supersonic(thickness, M, dcl, dcd, dcm, &cl, &cd, &cm, part, element, position);

    const float d = f.del_dir[part][element][position] * con.degtorad;
    const float sd = std::sin(d), cd_ = std::cos(d);
    const float CL = cl * cd_ + cd * sd;
    const float CD = cd * cd_ - cl * sd;
    const float area = a.s[part][element];
    const float qS = v * v * area * con.lcl_r_met * 0.5f;
    const float chord = a.mac[part][element];
    *lift = CL * qS;
    *drag = CD * qS;
    *moment = cm * qS * chord;

    if (prg.cycout) {
        rpt_text("   force=coeff*S*V*V*rho/2\n");
        rpt_text("   lift="), rpt_num(CL, 10, 5), rpt_text("* "), rpt_num(area, 8, 3), rpt_text("* sqr("),
            rpt_num(v, 7, 2), rpt_text(") * "), rpt_num(con.lcl_r_met, 7, 4), rpt_text(" / 2          ="),
            rpt_num(*lift, 10, 2), rpt_text(" N.\n");
        rpt_text("   drag="), rpt_num(CD, 10, 5), rpt_text("* "), rpt_num(area, 8, 3), rpt_text("* sqr("),
            rpt_num(v, 7, 2), rpt_text(") * "), rpt_num(con.lcl_r_met, 7, 4), rpt_text(" / 2          ="),
            rpt_num(*drag, 10, 2), rpt_text(" N.\n");
        rpt_text("   momt="), rpt_num(cm, 10, 5), rpt_text("* "), rpt_num(area, 8, 3), rpt_text("* sqr("),
            rpt_num(v, 7, 2), rpt_text(") * "), rpt_num(con.lcl_r_met, 7, 4), rpt_text(" / 2 * "),
            rpt_num(chord, 7, 2), rpt_text("="), rpt_num(*moment, 10, 2), rpt_text(" N-m.\n\n");
    }
    return cl;
}
