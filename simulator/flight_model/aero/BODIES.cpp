// Bodies, landing-gear drag, fuselage speed brakes and the braking parachute of the user's
// aircraft within one sub-step.
#include <cmath>

#include "ELEMENTS.H"
#include "HL_PARTS.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "HL_CLOCK.H"
#include "HL_TYPES.H"

namespace {

// The same excluded types as makes_wash in ELEMENTS.cpp; change both together, or wings and bodies
// will feel different washes.
bool is_wash_maker(int e)
{
    const int t = pln[0].prop_type[e];
    return t != 3 && t != 5 && t != 6 && t != 7;
}

// Keeps the sign that a plain square would lose, so -3 gives -9 and the parachute's damping
// opposes rotation either way.
float signed_square(float u) { return u * std::fabs(u); }

// The local Mach number of a speed; 0 where there is no speed of sound (no air).
float mach_of(float V) { return con.lcl_a > 0.0f ? V / con.lcl_a : 0.0f; }

void report_triple(const char *label, float v, const char *unit)
{
    rpt_text(label), rpt_num(v, 7, 2), rpt_text(unit);
}

// Takes the angles in radians and prints degrees; f holds the air's speed to the right, up and
// aft, in that order.
void report_body_flow(int c, const float f[3], float V, float alpha, float beta, float theta)
{
    const pln_struct &a = pln[0];
    const flt_struct &fl = flt[0];
    rpt_text("\n"), rpt_text(partname(c)), rpt_text(":\n\n");
    report_triple("   lat arm of centroid                     =", a.X_body_aero[c], " m pos right.\n");
    report_triple("   vrt arm of centroid                     =", a.Y_body_aero[c], " m pos up.\n");
    report_triple("   lon arm of centroid                     =", a.Z_body_aero[c], " m pos aft.\n\n");
    report_triple("   air attacking aft from ahead            =", fl.vz_air_on_acf, " m/s.\n");
    report_triple("   air attacking up from below             =", fl.vy_air_on_acf, " m/s.\n");
    report_triple("   air attacking to the right              =", fl.vx_air_on_acf, " m/s.\n\n");
    report_triple("   post-prowash (if any) air aft from ahead=", f[2], " m/s.\n");
    report_triple("   post-prowash (if any) air up from below =", f[1], " m/s.\n");
    report_triple("   post-prowash (if any) air to the  right =", f[0], " m/s.\n\n");
    report_triple("   resultant total speed of air on body    =", V, " m/s.\n");
    report_triple("   angle of attack of body                 =", alpha * con.radtodeg, " deg.\n");
    report_triple("   sideslip        of body                 =", beta * con.radtodeg, " deg.\n");
    report_triple("   total body angle to airflow             =", theta * con.radtodeg, " deg.\n\n");
    rpt_text("   body front   area                       ="), rpt_num(a.s[c][0], 8, 3), rpt_text(" square meters.\n");
    rpt_text("   body side    area for side force        ="), rpt_num(a.s[c][1], 8, 3), rpt_text(" square meters.\n");
    rpt_text("   body top     area for lift force        ="), rpt_num(a.s[c][2], 8, 3),
        rpt_text(" square meters.\n\n");
}

void report_coefficient_line(const char *label, float coefficient, float area, float V, float force)
{
    rpt_text(label), rpt_num(coefficient, 10, 5), rpt_text(", ref area of "), rpt_num(area, 8, 3), rpt_text(", v="),
        rpt_num(V, 7, 2), rpt_text(", rho="), rpt_num(con.lcl_r_met, 7, 4), rpt_text(", force="),
        rpt_num(force, 10, 2), rpt_text(".\n");
}

// Supersonic forces of body c from its surface panels (newtons); 0 for a body without panels.
void supersonic_body(int c, float V, float alpha, float beta, float *lift, float *side, float *drag)
{
    const pln_struct &a = pln[0];
    // The caller comes here from Mach 1 upwards, where the root below would be zero, so the Mach
    // number is held to 1.1 or more. K then runs from about 4.36 at Mach 1.1 down to 0.71 at Mach
    // 3, and stays there beyond.
    const float M = fltlim(mach_of(V), 1.1f, 3.0f);
    const float K = 2.0f / std::sqrt(M * M - 1.0f);
    // These sizes must agree with body_stations and body_points, which describe the same point
    // arrays.
    const int stations = c < PART_SMALL_BODY0 ? 12 : 8;
    const int points = c < PART_SMALL_BODY0 ? 18 : 10;
    const auto &X = a.body_X[c];
    const auto &Y = a.body_Y[c];
    const auto &Z = a.body_Z[c];
    float total = 0.0f, clv = 0.0f, cls = 0.0f, cd = 0.0f;
    for (int j = 0; j < stations - 1; ++j)
        for (int k = 0; k < points - 1; ++k) {
            // Each panel lies between two neighbouring stations and two neighbouring points. Its
            // width is taken at the front station alone, while its slopes average both long edges.
            // The floor on dZ keeps the slope quotients finite where two stations coincide or run
            // backwards.
            const float w = std::sqrt(sqr(X[j][k + 1] - X[j][k]) + sqr(Y[j][k + 1] - Y[j][k]));
            const float dX = ((X[j + 1][k] - X[j][k]) + (X[j + 1][k + 1] - X[j][k + 1])) / 2.0f;
            const float dY = ((Y[j + 1][k] - Y[j][k]) + (Y[j + 1][k + 1] - Y[j][k + 1])) / 2.0f;
            const float dZ =
                fltlim(((Z[j + 1][k] - Z[j][k]) + (Z[j + 1][k + 1] - Z[j][k + 1])) / 2.0f, 0.001f, 9.9e9f);
            // The panel's angle to the flow is half the body's angle less the panel's own slope.
            // On a symmetric body at zero angle, opposite panels therefore cancel in lift and side
            // force but still add up in drag, which uses the combined angle a3.
            const float a1 = alpha / 2.0f - std::atan(dY / dZ);
            const float a2 = beta / 2.0f - std::atan(dX / dZ);
            const float a3 = std::sqrt(a1 * a1 + a2 * a2);
            const float p = w * dZ;
            total += p;
            clv += 0.25f * a1 * K * std::cos(a1) * p;
            cls += 0.25f * a2 * K * std::cos(a2) * p;
            cd += a3 * K * std::sin(a3) * p;
        }
    // A body whose points enclose no surface has nothing to press on.
    if (!(total > 0.0f)) {
        *lift = *side = *drag = 0.0f;
        clv = cls = cd = 0.0f;
    } else {
        // The sums were weighted by panel area, so dividing by the total gives mean coefficients
        // that the reference areas can scale. The constant is added after the mean and leaves some
        // drag even when every panel lies along the flow.
        clv /= total;
        cls /= total;
        cd = cd / total + 0.0023f;
        const float q = 0.5f * con.lcl_r_met * V * V;
        *lift = q * clv * a.s[c][2];
        *side = q * cls * a.s[c][1];
        *drag = q * cd * a.s[c][0];
    }
    if (prg.cycout) {
        rpt_text("   body cd                                         ="), rpt_num(cd, 10, 5), rpt_text(".\n");
        rpt_text("   body side     CL (positive right, side ref area)="), rpt_num(cls, 10, 5), rpt_text(".\n");
        rpt_text("   body vertical CL (positive up, top ref area)    ="), rpt_num(clv, 10, 5), rpt_text(".\n");
    }
}

int body_stations(int c) { return c < PART_SMALL_BODY0 ? 12 : 8; }
int body_points(int c) { return c < PART_SMALL_BODY0 ? 18 : 10; }

// Half width, half height and centre height of body c's section at station s.
void section_of(int c, int s, float *w, float *h, float *y)
{
    const pln_struct &a = pln[0];
    float lo = 0.0f, hi = 0.0f, wide = 0.0f;
    // The first point seeds both height limits, so a section lying wholly above or below zero
    // keeps its true extent: heights from 1 to 3 give a half height of 1 and a centre of 2. The
    // half width is measured from X = 0, not between the outermost points.
    for (int k = 0; k < body_points(c); ++k) {
        const float X = a.body_X[c][s][k], Y = a.body_Y[c][s][k];
        if (k == 0 || Y < lo) lo = Y;
        if (k == 0 || Y > hi) hi = Y;
        wide = fltmax2(wide, std::fabs(X));
    }
    *w = wide, *h = 0.5f * (hi - lo), *y = 0.5f * (hi + lo);
}

// Lamb's apparent-mass factor k2 - k1 of a prolate spheroid of fineness f (length over
// diameter): 0 for a sphere, towards 1 for a long slender body.
float apparent_mass_factor(float f)
{
    // Near a sphere e goes to zero and the divisions by its powers break down, so short bodies
    // return 0 here. A fineness that is not a number fails the comparison and returns 0 as well.
    if (!(f > 1.01f)) return 0.0f;
    // For a fineness of 2, e is 0.866, a0 about 0.347 and b0 about 0.826, which gives 0.704 -
    // 0.210 = 0.494. Doubles are used because the terms nearly cancel for bodies close to a
    // sphere.
    const double e = std::sqrt(1.0 - 1.0 / (static_cast<double>(f) * f));
    const double ln = std::log((1.0 + e) / (1.0 - e)), e3 = e * e * e, b2 = 1.0 - e * e;
    const double a0 = 2.0 * b2 / e3 * (0.5 * ln - e);
    const double b0 = 1.0 / (e * e) - b2 / (2.0 * e3) * ln;
    return static_cast<float>(b0 / (2.0 - b0) - a0 / (2.0 - a0));
}

// Body c's volume times its apparent-mass factor, from its sections.
float crossflow_volume(int c)
{
    // Treats each section as an ellipse and joins the areas by the trapezoid rule; the first
    // station only supplies the starting area. The diameter is that of a circle with the widest
    // section's area, so 12.57 square metres counts as 4 m. bodies() turns the result into a
    // yawing moment with the dynamic pressure and the sine of twice the sideslip, which vanishes
    // both nose-on and broadside.
    const pln_struct &a = pln[0];
    float volume = 0.0f, widest = 0.0f, prev_area = 0.0f;
    const int S = body_stations(c);
    for (int s = 0; s < S; ++s) {
        float w, h, y;
        section_of(c, s, &w, &h, &y);
        const float area = con.pi * w * h;
        if (s > 0) volume += 0.5f * (area + prev_area) * std::fabs(a.body_Z[c][s][0] - a.body_Z[c][s - 1][0]);
        prev_area = area;
        widest = fltmax2(widest, area);
    }
    const float length = std::fabs(a.body_Z[c][S - 1][0] - a.body_Z[c][0][0]);
    const float diameter = 2.0f * std::sqrt(widest / con.pi);
    return diameter > 0.0f ? volume * apparent_mass_factor(length / diameter) : 0.0f;
}

void bodies()
{
    const pln_struct &a = pln[0];
    const flt_struct &fl = flt[0];
    const int thrust_points = acf_thrust_points(a);
    // Each body gets its own flow, then its forces, and these are added to the aircraft's totals
    // before the report prints them.
    for (int c = PART_FUSELAGE; c < PART_GEAR0; ++c) {
        if (!have_this_part(0, c, 6)) continue;
        float cd0 = a.fuse_cd;
        if (c >= PART_ENGINE_BODY0 && c < PART_SMALL_BODY0) {
            const int e = c - PART_ENGINE_BODY0;
            // A nacelle hidden inside its propeller's disc is left to the propeller.
            if (en_is_prop(0, e) && a.body_r[c] > a.semilen_SEG[e]) continue;
            // The base drag coefficient depends on the engine inside: doubled for a reciprocating
            // engine, zero for a jet. Only the part of the drag that grows with the angle to the
            // flow is then left on a jet nacelle in subsonic flight.
            if (en_is_recip(0, e)) cd0 = 2.0f * a.fuse_cd;
            if (en_is_jet(0, e)) cd0 = 0.0f;
        }
        // A fresh copy for every body, because the washes added below apply to this body alone.
        float f[3] = {fl.vx_air_on_acf, fl.vy_air_on_acf, fl.vz_air_on_acf};
        for (int e = 0; e < thrust_points; ++e) {
            if (!have_this_part(0, e, 5) || !is_wash_maker(e)) continue;
            // The wash reaches as far as the propeller's radius or, for a jet, the radius of a
            // circle with its face area: 3.14 square metres gives 1 m.
            const float R = en_is_jet(0, e) ? std::sqrt(a.face_jet / con.pi) : a.semilen_SEG[e];
            const float off = std::sqrt(sqr(a.X_body_aero[c] - a.Xarm[e]) + sqr(a.Y_body_aero[c] - a.Yarm[e]));
            // Z grows aft, so only a body behind the thrust point is washed. The test uses the
            // body's centroid, so a body takes the whole wash or none of it, and washes from
            // several engines add up.
            if (a.Z_body_aero[c] - a.Zarm[e] > 0.0f && off < R) {
                float w[3];
                rotate_by_cant(0.0f, 0.0f, fl.DVinc[e], &w[0], &w[1], &w[2], 0, e);
                f[0] += w[0], f[1] += w[1], f[2] += w[2];
            }
        }
        const float V = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
        // Alpha and beta keep their signs and pass 90 degrees when the air comes from behind.
        // Theta uses the size of the axial speed and so stays between 0 and 90 degrees. Air of 50
        // m/s aft and 5 m/s up gives alpha and theta of 0.0997 radians, or 5.7 degrees.
        const float alpha = std::atan2(f[1], f[2]);
        const float beta = std::atan2(f[0], f[2]);
        const float theta = std::atan2(std::sqrt(f[0] * f[0] + f[1] * f[1]), std::fabs(f[2]));
        if (prg.cycout) report_body_flow(c, f, V, alpha, beta, theta);

        float lift, side, drag;
        if (V < con.lcl_a)
            body_drag(a.s[c][0], a.s[c][1], a.s[c][2], cd0, V, alpha, &lift, beta, &side, theta, &drag);
        else
            supersonic_body(c, V, alpha, beta, &lift, &side, &drag);
        add_force_at_point(drag, side, lift, a.X_body_aero[c], a.Y_body_aero[c], a.Z_body_aero[c], c, 0);
        // A slender body in sideslip turns broadside to the flow by the pressure of the flow
        // around it: the nose-side suction comes ahead of the tail's. In pitch the wing's
        // upwash and downwash reshape that flow, which these figures do not hold.
        if (V < con.lcl_a) flt[0].N += 0.5f * con.lcl_r_met * V * V * crossflow_volume(c) * std::sin(2.0f * beta);
        if (prg.cycout) {
            rpt_text("   body drag force="), rpt_num(drag, 10, 2), rpt_text(" N.\n");
            rpt_text("   body side force="), rpt_num(side, 10, 2), rpt_text(" N.\n");
            rpt_text("   body lift force="), rpt_num(lift, 10, 2), rpt_text(" N.\n\n");
            report_aero_totals();
        }
    }
}

// Adds strut, tyre and door drag for each leg, all based on the undisturbed dynamic pressure and
// scaled by how far the leg is deployed. The gear arrays are indexed by part number, not by leg
// number.
void gear_drag()
{
    const pln_struct &a = pln[0];
    const float Q = flt[0].Qstatic;
    for (int d = PART_GEAR0; d < ACF_PARTS; ++d) {
        if (!have_this_part(0, d, 6) || !(a.gear_deploy[d] > 0.01f)) continue;
        const float D = a.gear_deploy[d], r = a.gear_radius[d];
        const bool retract = a.gear_retract != 0;
        // With a radius of 0.5 m and a leg of 2 m the bare strut is 0.5 square metres. Retractable
        // gear then has areas of 0.75, 0.35 and 0.125 for strut, tyre and door, and a drag of
        // 0.375 times Q at full deployment. Fixed gear has 0.5, 0.035 and 0, and a drag of about
        // 0.034 times Q.
        const float strut_bare = r * a.gear_leglen[d] * 0.5f;
        const float strut_area = retract ? strut_bare * 1.5f : strut_bare;
        const float strut_cd = retract ? 0.3f : 0.05f;
        float tyre_area = r * 2.0f * r * 0.7f;
        if (!retract) tyre_area *= 0.1f;  // fairings
        // The factor scales the area of a single tyre; a type not listed keeps that area
        // unchanged.
        switch (a.gear_type[d]) {
        case 3: tyre_area *= 2.0f; break;
        case 4: tyre_area *= 1.2f; break;
        case 5: tyre_area *= 2.4f; break;
        case 6: tyre_area *= 2.8f; break;
        case 7: tyre_area *= 4.0f; break;
        default: break;
        }
        const float tyre_cd = 0.25f;
        const float door_cd = retract ? 0.5f : 0.0f;
        const float door_area = retract ? 0.25f * strut_bare : 0.0f;
        const float areas[3] = {strut_area, tyre_area, door_area};
        const float cds[3] = {strut_cd, tyre_cd, door_cd};
        float drags[3];
        for (int k = 0; k < 3; ++k) {
            drags[k] = cds[k] * areas[k] * Q * D;
            add_force_at_point(drags[k], 0.0f, 0.0f, a.gear_xnodef[d], a.gear_ynodef[d], a.gear_znodef[d], d, 0);
        }
        if (prg.cycout) {
            rpt_text("Landing gear #"), rpt_int(d - PART_GEAR0), rpt_text(", deployed "), rpt_num(D, 7, 4),
                rpt_text(":\n");
            static const char *const area_labels[3] = {
                "   STRUT area exposed (including actuating struts if retract)=",
                "   TIRES area exposed (tire may be largely hidden by fairing)=",
                "   DOORS area exposed (all gear doors, 0 for fixed-gear)     ="};
            static const char *const cd_labels[3] = {
                "   STRUT Cd                                                  =",
                "   TIRES Cd                                                  =",
                "   DOORS Cd                                                  ="};
            static const char *const drag_labels[3] = {
                "   drag of exposed STRUT                                     =",
                "   drag of exposed TIRES                                     =",
                "   drag of exposed DOORS                                     ="};
            for (int k = 0; k < 3; ++k) rpt_text(area_labels[k]), rpt_num(areas[k], 8, 3), rpt_text(" square meters.\n");
            for (int k = 0; k < 3; ++k) rpt_text(cd_labels[k]), rpt_num(cds[k], 10, 5), rpt_text(".\n");
            for (int k = 0; k < 3; ++k) rpt_text(drag_labels[k]), rpt_num(drags[k], 10, 2), rpt_text(" N.\n");
            rpt_text("   X/Y/Z  ="), rpt_num(a.gear_xnodef[d], 7, 2), rpt_text(" "), rpt_num(a.gear_ynodef[d], 7, 2),
                rpt_text(" "), rpt_num(a.gear_znodef[d], 7, 2), rpt_text(" m.\n\n");
        }
    }
    if (prg.cycout) report_aero_totals();
}

}  // namespace

// Subsonic forces of a body, treated as a cylinder in crossflow. The angles are in radians, and
// the three results are overwritten, not added to.
void body_drag(float s_front, float s_side, float s_top, float cd0, float V, float alpha, float *lift, float beta,
               float *side, float theta, float *drag)
{
    const float M = mach_of(V);
    // Holding m at 0.8 keeps the root away from zero as Mach 1 nears, so this part of B peaks at
    // 1.667. Above Mach 0.8 the quadratic term takes over the rise without a step: at Mach 1 it
    // adds 0.1, for 1.767.
    const float m = fltlim(M, 0.0f, 0.8f);
    float B = 1.0f / std::sqrt(1.0f - m * m);
    if (M > 0.8f) B += 2.5f * sqr(M - 0.8f);
    const float cc = 0.27f * B;
    const float cl_vert = cc * std::sin(alpha);
    const float cl_side = cc * std::sin(beta);
    const float st = std::fabs(std::sin(theta));
    const float cd = cd0 + cc * st;
    const float s_m = (s_side + s_top) / 2.0f;
    // The drag area moves from the frontal area to the mean of side and top as the body turns
    // across the flow. With a front of 10 and a mean of 50, an angle of 30 degrees gives 10 + 40 *
    // 0.5 = 30. The limits are ordered by size because either area may be the larger.
    const float area = fltlim(s_front + (s_m - s_front) * st, fltmin2(s_front, s_m), fltmax2(s_front, s_m));
    const float q = 0.5f * con.lcl_r_met * V * V;
    *lift = q * s_top * cl_vert;
    *side = q * s_side * cl_side;
    *drag = q * area * cd;
    if (prg.cycout) {
        rpt_text(" mach multiplication="), rpt_num(B, 7, 4), rpt_text(", cd_cylinder="), rpt_num(cc, 10, 5),
            rpt_text(", s_top="), rpt_num(s_top, 8, 3), rpt_text(", s_sid="), rpt_num(s_side, 8, 3),
            rpt_text(", s_frn="), rpt_num(s_front, 8, 3), rpt_text(".\n");
        report_coefficient_line("   cl vert=", cl_vert, s_top, V, *lift);
        report_coefficient_line("   cl side=", cl_side, s_side, V, *side);
        report_coefficient_line("   cd     =", cd, area, V, *drag);
        rpt_text("\n");
    }
}

void bodies_and_gear()
{
    bodies();
    gear_drag();
}

void speed_brakes_and_parachute()
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    // The brake's force stands on the centreline, at its own height and distance aft, so it also
    // pitches the aircraft when it sits above or below the centre.
    if (a.brake_area > 0.0f && f.sbrk_rat > 0.0f) {
        const float drag = f.sbrk_rat * f.Qstatic * a.brake_area * 1.23f;
        add_force_at_point(drag, 0.0f, 0.0f, 0.0f, a.brake_Y, a.brake_Z, -1, -1);
        if (prg.cycout) {
            rpt_text("   Fuselage-mounted speedbrakes adding "), rpt_num(drag, 10, 2), rpt_text(" N of drag.\n");
            report_aero_totals();
        }
    }

    // Resetting the ratio while the parachute is off makes the next opening start from a closed
    // canopy.
    if (!(a.chute_area > 0.0f) || !set.parachute_on) {
        set.chute_deploy_rat = 0.0f;
        return;
    }
    const float reach = 5.0f * std::sqrt(a.chute_area / con.pi);  // canopy behind its attachment
    // Uses the ratio left by the previous sub-step, so the first one after release has no canopy
    // drag.
    const float A = 1.2f * a.chute_area * set.chute_deploy_rat;
    const float w[3] = {f.vx_air_on_acf, f.vy_air_on_acf, f.vz_air_on_acf};
    float V = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    // Avoids dividing by zero in still air. Below 1 m/s the direction is then shorter than a unit
    // vector: air at 0.5 m/s gives a length of 0.5.
    if (!(V > 1.0f)) V = 1.0f;
    for (int k = 0; k < 3; ++k) set.chute_dir[k] = w[k] / V;
    const float half_rho_A = 0.5f * con.lcl_r_met * A;
    const float D = half_rho_A * V * V;
    f.faxil_aero += D;
    // Moments of the canopy's pull about the centre of gravity. Positive L rolls right, positive M
    // lifts the nose and positive N turns it right, so a pull to the right behind the centre takes
    // away from N.
    f.L += a.chute_Y * D * set.chute_dir[0];
    f.M += a.chute_Y * D * set.chute_dir[2];
    f.M -= a.chute_Z * D * set.chute_dir[1];
    f.N -= a.chute_Z * D * set.chute_dir[0];
    const float arm = std::fabs(a.chute_Y + 0.25f * reach);
    const float tail = std::fabs(a.chute_Z);
    // Damping from the canopy being swung around by the aircraft's rotation. Each term takes the
    // speed at its arm, so an arm of 4 m turning at 0.5 radians per second counts as 2 m/s,
    // squared to 4 with its sign kept.
    f.L -= half_rho_A * signed_square(arm * f.Prad);
    f.M -= half_rho_A * signed_square(arm * f.Qrad);
    f.M -= half_rho_A * signed_square(tail * f.Qrad);
    f.N -= half_rho_A * signed_square(tail * f.Rrad);
    // Opening adds half of clk.prd in each sub-step, so the canopy is full once those periods add
    // up to 2.
    set.chute_deploy_rat = fltlim(set.chute_deploy_rat + 0.5f * clk.prd, 0.0f, 1.0f);
}

// Returns a zero radius when there is no fuselage or the part's root lies ahead of or behind it;
// fuselage_upwash_ratio takes that as no effect.
fuselage_section fuselage_section_at(int part)
{
    const pln_struct &a = pln[0];
    const int F = PART_FUSELAGE;
    if (part < 0 || part >= ACF_PARTS || !have_this_part(0, F, 6)) return {0.0f, 0.0f, 0.0f};
    // Between the two stations around the part's root.
    const float z = a.Zarm[part] - a.Zarm[F];
    for (int s = 1; s < body_stations(F); ++s) {
        const float z0 = a.body_Z[F][s - 1][0], z1 = a.body_Z[F][s][0];
        // Stations must run aft for the interpolation, so a pair at the same place or in reverse
        // order is passed over, which also keeps the division below from zero.
        if (!(z1 > z0) || z < z0 || z > z1) continue;
        float w0, h0, y0, w1, h1, y1;
        section_of(F, s - 1, &w0, &h0, &y0);
        section_of(F, s, &w1, &h1, &y1);
        // Halfway between half widths of 1 and 2 and equal half heights of 2, the section is 1.5
        // by 2, and its mean radius is 1.75.
        const float t = (z - z0) / (z1 - z0);
        const float r = 0.5f * ((w0 + t * (w1 - w0)) + (h0 + t * (h1 - h0)));
        return {a.Xarm[F], a.Yarm[F] + y0 + t * (y1 - y0), r};
    }
    return {0.0f, 0.0f, 0.0f};
}

// Gives the upward air speed at a point as a share of the air crossing the fuselage to the right.
// With a radius of 1, a point 2 to the right and 1 below gets 4 / 25 = 0.16 upwards, and its
// mirror point on the left the same downwards. A wing level with the section's centre gets none.
float fuselage_upwash_ratio(const fuselage_section &b, float x, float y)
{
    if (!(b.r > 0.0f)) return 0.0f;
    // The flow around a circle of the section's mean radius; a point inside it counts at its rim.
    const float dx = x - b.x, dy = y - b.y;
    // The floor also keeps the divisor above zero and the ratio between -1 and 1.
    const float r2 = fltmax2(dx * dx + dy * dy, b.r * b.r);
    return -2.0f * b.r * b.r * dx * dy / (r2 * r2);
}
