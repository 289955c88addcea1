/*
 * Derives an aircraft's masses, inertias, a low-speed estimate, downwash and starting loads from
 * its geometry, and prints the findings for slot 0. acf_build_up runs acf_masses, acf_downwash and
 * static_margin_report in that order, then start_loads once the weapons are read, because their
 * mass counts against the payload. Results go into pln[p], except the starting loads, which go
 * into flt[p]. X runs across the span, Y is height and Z is positive aft.
 */
#include "FLIGHT_MODEL.H"

#include <cmath>
#include <cstring>

#include "HL_PARTS.H"
#include "IN_LINE.H"

namespace {

float fsafe(float v) { return std::isfinite(v) ? v : 0.0f; }
// A zero divisor or a non-finite quotient gives 0, so an aircraft with no area or no empty mass
// yields zeros instead of spreading NaN through the inertias.
float fdiv(float a, float b) { return b != 0.0f ? fsafe(a / b) : 0.0f; }
float root_of(float v) { return v > 0.0f ? std::sqrt(v) : 0.0f; }
int els_of(int p, int part) { return intlim(pln[p].els[part], 0, 10); }

void gyration_line(const char *label, float v, const char *ending)
{
    rpt_text(label), rpt_num(v, 7, 2), rpt_text(ending);
}

}  // namespace

// Engines are summed as point masses, while the rest of the empty mass is spread over the outer
// surface in proportion to area. Both sets of moments are then added and divided by the empty
// mass.
void acf_masses(int p)
{
    pln_struct &a = pln[p];
    float Me = 0.0f, Jpe = 0.0f, Jye = 0.0f, Jre = 0.0f;
    const int ne = intlim(a.num_engines, 0, 8);
    for (int e = 0; e < ne; ++e) {
        a.engn_mass[e] = 0.0f;
        const int t = a.engn_type[e];
        if (engn_type_is_recip(t) || t == ENGN_TYPE_ELECTRIC) {
            // No manifold pressure (an electric motor) weighs as normally aspirated.
            const float mp = a.mp_max > 0.0f ? a.mp_max : 29.92f;
            // Allows 1.75 lb per horsepower at 29.92, less for a boosted engine: 200 hp weighs 350
            // lb unboosted, but at twice the pressure the factor is 0.5 to the power 1.5, about
            // 0.35, giving some 124 lb.
            a.engn_mass[e] = std::pow(29.92f / mp, 1.5f) * con.watttohp * a.power_max * 1.75f * con.lbstokgs;
        } else if (engn_type_is_turbo(t)) {
            a.engn_mass[e] = con.watttohp * a.power_max * 0.5f * con.lbstokgs;
        } else if (engn_type_is_jet(t)) {
            // Jets weigh 0.18 lb per pound of thrust and rockets 0.01, so 10,000 lb of thrust
            // means 1,800 lb or 100 lb. A type matching no branch keeps the zero set above.
            a.engn_mass[e] = con.ntntolbs * a.thrust_max * 0.18f * con.lbstokgs;
        } else if (engn_type_is_roc(t)) {
            a.engn_mass[e] = con.ntntolbs * a.thrust_max * 0.01f * con.lbstokgs;
        }
        a.engn_mass[e] = fsafe(a.engn_mass[e]);
        // The floor of 1 on the redline avoids dividing by zero.
        a.mi_engn_rpm[e] = a.trq_max_eng / fltmax2(a.RSC_redline_ENGN, 1.0f);
        Me += a.engn_mass[e];
        // Capping the engine total at half the empty mass leaves the shell at least the other
        // half: with 1000 kg empty and 1400 kg of engines, each gets 500 kg.
        Me = Me < 0.0f ? 0.0f : fltmin2(Me, 0.5f * a.m_empty);
        const float m = a.engn_mass[e];
        // Each moment uses the two arms at right angles to its axis: pitch turns about X, yaw
        // about Y and roll about Z.
        Jpe += m * (sqr(a.Yarm[e]) + sqr(a.Zarm[e]));
        Jye += m * (sqr(a.Zarm[e]) + sqr(a.Xarm[e]));
        Jre += m * (sqr(a.Yarm[e]) + sqr(a.Xarm[e]));
    }
    float A = 0.0f, Jp = 0.0f, Jy = 0.0f, Jr = 0.0f;
    for (int part = 8; part < 44; ++part) {
        if (!have_this_part(p, part, 6)) continue;
        for (int e = 0; e < els_of(p, part); ++e) {
            const float x = get_el_base_loc(p, part, e + 0.75f, 'X');
            const float y = get_el_base_loc(p, part, e + 0.75f, 'Y');
            const float z = get_el_base_loc(p, part, e + 0.75f, 'Z');
            // Flying surfaces count at half their area, so they weigh less per square metre than
            // the bodies that share the same total.
            const float w = 0.5f * a.s[part][e];
            A += w;
            Jp += w * (y * y + z * z);
            Jy += w * (x * x + z * z);
            Jr += w * (x * x + y * y);
        }
    }
    for (int b = 44; b < 67; ++b) {
        if (!have_this_part(p, b, 6)) continue;
        a.s[b][0] = a.s[b][1] = a.s[b][2] = 0.0f;
        // The bodies are given the same running sums as the wings, so one mass per area can serve
        // the whole shell.
        body_areas(p, b, 0, a.Xarm[b], a.Yarm[b], a.Zarm[b], &a.s[b][0], &a.s[b][1], &a.s[b][2], &a.X_body_aero[b],
                   &a.Y_body_aero[b], &a.Z_body_aero[b], &A, &Jp, &Jy, &Jr);
    }
    const float Ms = a.m_empty - Me;
    // Mass per unit of weighted area: 800 kg over 40 gives 20, so a wing element of area 2,
    // counted as 1, stands for 20 kg.
    const float k = fdiv(Ms, A);
    const float Jps = k * Jp, Jys = k * Jy, Jrs = k * Jr;
    // Inertia per unit mass is the square of the radius of gyration, which is why the report below
    // prints its root.
    a.Jxx_unitmass = fdiv(Jpe + Jps, a.m_empty);
    a.Jyy_unitmass = fdiv(Jye + Jys, a.m_empty);
    a.Jzz_unitmass = fdiv(Jre + Jrs, a.m_empty);
    if (p == 0) {
        const char *eng = " m, based on all engine powers/thrusts and locations.\n";
        if (Me > 0.0f) {
            rpt_text("Engines have mass "), rpt_num(Me, 3, 2), rpt_text(" kg ("), rpt_num(fdiv(100.0f * Me, a.m_max), 4, 2),
                rpt_text("% of total):\n");
            gyration_line("   The radius of gyration of the engines in roll is  ", root_of(Jre / Me), eng);
            gyration_line("   The radius of gyration of the engines in pitch is ", root_of(Jpe / Me), eng);
            gyration_line("   The radius of gyration of the engines in yaw is   ", root_of(Jye / Me),
                          " m, based on all engine powers/thrusts and locations.\n\n");
        }
        const char *shell =
            " m, based on mass-distribution across the shell of the craft with a 50% weighting on all of the flying "
            "surfaces.\n";
        rpt_text("Remainder of the craft has mass "), rpt_num(Ms, 3, 2), rpt_text(" ("),
            rpt_num(fdiv(100.0f * Ms, a.m_max), 4, 2), rpt_text("% of total):\n");
        gyration_line("   The radius of gyration of the shell   in roll is  ", root_of(fdiv(Jrs, Ms)), shell);
        gyration_line("   The radius of gyration of the shell   in pitch is ", root_of(fdiv(Jps, Ms)), shell);
        gyration_line("   The radius of gyration of the shell   in yaw is   ", root_of(fdiv(Jys, Ms)),
                      " m, based on mass-distribution across the shell of the craft with a 50% weighting on all of "
                      "the flying surfaces.\n\n");
        rpt_text("Final combined results:\n");
        gyration_line("   The radius of gyration in roll is  ", root_of(a.Jzz_unitmass), " m.\n");
        gyration_line("   The radius of gyration in pitch is ", root_of(a.Jxx_unitmass), " m.\n");
        gyration_line("   The radius of gyration in yaw is   ", root_of(a.Jyy_unitmass), " m.\n\n");
    }
    // Starting just above zero keeps the speed formula below finite for an aircraft without wings.
    float Aw = 0.1f;
    for (int part = 8; part < 28; ++part) {
        if (!have_this_part(p, part, 6)) continue;
        bool slats = false;
        for (int e = 0; e < els_of(p, part); ++e) slats = slats || a.slat[part][e];
        // Ratio of the stall angle with slats out to that without: 16 degrees plus an increment of
        // 8 gives 1.5, reported as 150%. One slatted element is enough to apply it to the whole
        // part.
        a.slat_effect[part] = slats ? fdiv(a.alpha_max[part] + a.slat_inc, a.alpha_max[part]) : 1.0f;
        if (slats && p == 0) {
            rpt_text("For "), rpt_text(partname(part)), rpt_text(":\n");
            rpt_text("Full slat deployment will cause coefficient data to spread out alpha-wise to "),
                rpt_num(100.0f * a.slat_effect[part], 4, 2), rpt_text("% of original.\n");
            rpt_text("Full slat deployment will also change the lift coefficient by the same amount (keeping the lift "
                     "SLOPE the same).\n\n");
        }
        // Root plus tip chord times length is twice the trapezoid's area, so the speed below comes
        // out as if the real area flew at a lift coefficient of 2.
        Aw += (a.Croot[part] + a.Ctip[part]) * a.semilen_SEG[part];
    }
    // Speed at which lift equals weight in sea-level air: 1000 kg on a summed area of 32 gives
    // about 22 m/s. The tests that follow run in order and the last match wins, so a craft with a
    // collective and no vectEQ gets 50 knots even if it is also buoyant.
    a.est_Vs_msc = root_of(a.m_max * 2.0f * con.g / (Aw * 1.225f));
    if (a.est_Vs_msc > 250.0f * con.ktstomsc) a.est_Vs_msc = 250.0f * con.ktstomsc;
    if (a.m_displaced > 0.5f * a.m_max) a.est_Vs_msc = 40.0f * con.ktstomsc;
    if (a.has_collective && !a.vectEQ) a.est_Vs_msc = 50.0f * con.ktstomsc;
}

// Finds the area-weighted mean Z of the foils twice, once at the element location and once moved
// aft for taper, and divides each by the plain average chord. A centroid 0.3 m aft with a 1.5 m
// chord reports a margin of 0.2. Nothing is stored, so other slots see no effect.
void static_margin_report(int p)
{
    const pln_struct &a = pln[p];
    float Sa = 0.0f, s1 = 0.0f, s2 = 0.0f, macs = 0.0f;
    int n = 0;
    for (int part = 8; part < 28; ++part) {
        if (!have_this_part(p, part, 6)) continue;
        for (int e = 0; e < els_of(p, part); ++e) {
            const float z = get_el_base_loc(p, part, static_cast<float>(e), 'Z');
            Sa += a.s[part][e];
            s1 += a.s[part][e] * z;
            s2 += a.s[part][e] * (z + 0.25f * a.mac[part][e] * a.delta_fac[part]);
            macs += a.mac[part][e];
            ++n;
        }
    }
    if (p != 0) return;
    const float C1 = fdiv(s1, Sa), C2 = fdiv(s2, Sa), c = fdiv(macs, static_cast<float>(n));
    rpt_text("\nThe centroid of all foils is at       "), rpt_num(C1, 7, 2),
        rpt_text(" m (positive aft from CG) when the 25% chord is assumed to be the element location.\n");
    rpt_text("The centroid of all foils is at       "), rpt_num(C2, 7, 2),
        rpt_text(" m (positive aft from CG) when the wing is looked at partially as a delta-wing based on taper "
                 "ratio.\n");
    rpt_text("The average chord of all foils is     "), rpt_num(c, 7, 2), rpt_text(" m.\n");
    rpt_text("So you could say the static margin is "), rpt_num(fdiv(C1, c), 7, 2),
        rpt_text(" (positive stable) when the 25% chord is assumed to be the element location.\n");
    rpt_text("So you could say the static margin is "), rpt_num(fdiv(C2, c), 7, 2),
        rpt_text(" (positive stable) when the wing is looked at partially as a delta-wing based on taper ratio.\n\n");
}

void start_loads(int p)
{
    const pln_struct &a = pln[p];
    flt_struct &f = flt[p];
    // Clearing every tank first leaves those beyond num_tanks empty.
    for (float &m : f.m_fuel) m = 0.0f;
    const int tanks = intlim(a.num_tanks, 0, 3);
    for (int t = 0; t < tanks; ++t) {
        // Tanks start with an equal part of half the total fuel, limited by their own ratio: with
        // two tanks each gets 0.25, but one whose ratio is 0.1 gets only 0.1, and the shortfall is
        // not moved to the other.
        const float share = fltmax2(fltmin2(0.5f / tanks, a.tank_rat[t]), 0.0f);
        f.m_fuel[t] = share * a.m_fuel_tot;
    }
    f.m_jettison = a.jett_is_slung ? 0.0f : 0.5f * a.m_jettison;
    float W = 0.0f;
    // A weapon slot counts only when it has a name, and its masses must have been read before this
    // runs.
    for (int s = 0; s < 24; ++s)
        if (a.wpn_name[s][0]) W += a.wpn[s].added_mass + a.wpn[s].total_weapon_mass_now;
    // A craft displacing over half its maximum mass is loaded until its full fuel, jettison, empty
    // and weapon masses add up to the displaced mass. Others take half the payload left: 1200 kg
    // maximum less 200 fuel and 700 empty leaves 300, so 150 is loaded. An overweight craft gets
    // zero, not a negative load.
    if (a.m_displaced > 0.5f * a.m_max)
        f.m_fixed = fltmax2(a.m_displaced - a.m_fuel_tot - a.m_jettison - a.m_empty - W, 0.0f);
    else
        f.m_fixed = fltmax2(0.5f * (a.m_max - a.m_fuel_tot - a.m_jettison - a.m_empty - W), 0.0f);
}

// ---------------------------------------------------------------------------- downwash

namespace {

// Dropping the sign measures distance from the centreline, so one span test serves both sides.
float xabs(int p, int part, float f) { return std::fabs(get_el_base_loc(p, part, f, 'X')); }

const char *cell_flags[6] = {"W1", "W2", "W3", "W4", "HS", "VS"};

// Prints which of six washers reach element e. Stepping by two from first_washer stays on one side
// of the aircraft, as the two sides alternate in part number.
void downwash_cell(int p, int k, int first_washer, int e, int n)
{
    rpt_text(" ");
    if (e < n) {
        for (int w = 0; w < 6; ++w) rpt_text(pln[p].in_downwash[k][first_washer + 2 * w][e] ? cell_flags[w] : "--");
    } else {
        // Twelve blanks match six two-letter flags, keeping the columns aligned for parts with
        // fewer elements.
        rpt_text("            ");
    }
    rpt_text(" ");
}

}  // namespace

float downwash_strength(float taper, float aspect_ratio, float zs, float ys, bool chords_overlap)
{
    const float ta = fltlim((taper - 1.0f) * -2.2f - 1.1f, -1.1f, 1.1f);
    const float tb = fltlim((aspect_ratio - 6.0f) * -0.6666667f + 2.0f, -2.0f, 2.0f);
    const float tc = fltlim((zs - 0.6f) * -1.0f + 5.1f, 4.1f, 5.1f);
    const float td = fltlim(ys * -5.333333f, -3.2f, 0.0f);
    const float w = tc + td + tb + ta;
    return chords_overlap ? 0.5f * w : w;
}

// Marks each element of surface i that lies behind surface j, then for slot 0 prints the map and
// sets the strengths. Flags are set here but not cleared, so they need to be zero on entry.
void acf_downwash(int p)
{
    pln_struct &a = pln[p];
    for (int i = 8; i < 28; ++i) {
        // Surfaces at 45 degrees of dihedral or more are left out, both as washer and as washed.
        if (std::fabs(a.dihed1[i]) >= 45.0f || !have_this_part(p, i, 6)) continue;
        for (int j = 8; j < 28; ++j) {
            if (j == i || std::fabs(a.dihed1[j]) >= 45.0f || !have_this_part(p, j, 6)) continue;
            // The washer must be strictly ahead, so two surfaces at the same Z do not wash each
            // other.
            if (!(a.Zarm[j] < a.Zarm[i])) continue;
            if (std::fabs(a.dihednow[j] - a.dihednow[i]) >= 45.0f || a.lat_sign[j] != a.lat_sign[i]) continue;
            const float lo = xabs(p, j, 0.0f), hi = xabs(p, j, static_cast<float>(a.els[j]));
            for (int e = 0; e < els_of(p, i); ++e) {
                const float x = xabs(p, i, e + 0.5f);
                // An element is judged by its midpoint alone: behind a washer spanning 0.5 to 5 m,
                // one centred at 5.2 m stays unmarked.
                if (lo <= x && x <= hi) a.in_downwash[i][j][e] = 1;
            }
        }
    }
    if (p != 0) return;

    rpt_text("DOWNWASH SITUATION:  W1=wing 1\n");
    rpt_text("                     W2=wing 2\n");
    rpt_text("                     W3=wing 3\n");
    rpt_text("                     HS=horiz stab (additional 'misc' wings not shown, though they are calculated)\n\n");
    for (int i = 8; i < 28; i += 2) {
        if (!have_this_part(p, i, 6)) continue;
        const int n = els_of(p, i);
        rpt_text(partname(i)), rpt_text(": ");
        // One side runs from element 9 down to 0 and the other from 0 up, so a row reads tip to
        // tip with the fuselage in the middle.
        for (int e = 9; e >= 0; --e) downwash_cell(p, i, 8, e, n);
        rpt_text("FUSE");
        for (int e = 0; e < 10; ++e) downwash_cell(p, i + 1, 9, e, n);
        rpt_text("\n");
    }
    rpt_text("\n");

    for (int i = 8; i < 28; ++i) {
        for (int j = 8; j < 28; ++j) {
            bool washed = false;
            for (int e = 0; e < els_of(p, i); ++e) washed = washed || a.in_downwash[i][j][e];
            if (!washed) continue;
            // A washer of no joined span makes no downwash.
            if (!(a.semilen_JND[j] > 0.0f)) {
                a.spec_wash[j] = 0.0f;
                continue;
            }
            // Both separations are measured in the washer's own semi-spans, the unit
            // downwash_strength expects; the check above keeps the divisor positive.
            const float ys = std::fabs(a.Yarm[i] - a.Yarm[j]) / a.semilen_JND[j];
            const float zs = std::fabs(a.Zarm[i] - a.Zarm[j]) / a.semilen_JND[j];
            // Root chords of 1.5 and 0.9 m with 2 m between them count as overlapping, since 2.4
            // exceeds 2.
            const bool halved = std::fabs(a.Croot[i] + a.Croot[j]) > std::fabs(a.Zarm[i] - a.Zarm[j]);
            a.spec_wash[j] = downwash_strength(a.TR[j], a.AR[j], zs, ys, halved);
            if (halved) {
                rpt_text("The root chord of the "), rpt_text(partname(j)), rpt_text(" and the "), rpt_text(partname(i)),
                    rpt_text(" overlap,\n");
                rpt_text("so the downwash is halved from the "), rpt_text(partname(j)), rpt_text(" onto the "),
                    rpt_text(partname(i)), rpt_text(".\n\n");
            }
            rpt_text("Based on the "), rpt_text(partname(j)), rpt_text(" AR of "), rpt_num(a.AR[j], 7, 4), rpt_text(",\n");
            rpt_text("                         TR of "), rpt_num(a.TR[j], 7, 4), rpt_text(",\n");
            rpt_text("                         long-separation of "), rpt_num(zs, 7, 4),
                rpt_text(" semi-spans, (z washer="), rpt_num(a.Zarm[j], 7, 2), rpt_text(", z washee="),
                rpt_num(a.Zarm[i], 7, 2), rpt_text(", semilen washer="), rpt_num(a.semilen_JND[j], 7, 2),
                rpt_text(")\n");
            rpt_text("                     and vert-separation of "), rpt_num(ys, 7, 4),
                rpt_text(" semi-spans, (y washer="), rpt_num(a.Yarm[j], 7, 2), rpt_text(", y washee="),
                rpt_num(a.Yarm[i], 7, 2), rpt_text(", semilen washer="), rpt_num(a.semilen_JND[j], 7, 2),
                rpt_text(")\n");
            rpt_text("the downwash of the "), rpt_text(partname(j)), rpt_text(" on the "), rpt_text(partname(i)),
                rpt_text(" will be "), rpt_num(a.spec_wash[j], 7, 2), rpt_text(" deg per coefficient of lift\n");
            rpt_text("TIMES THE COSINE of the "), rpt_text(partname(j)), rpt_text(" sweep.\n\n");
        }
    }
}
