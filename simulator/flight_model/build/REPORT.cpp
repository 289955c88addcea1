/*
 * Formats the flight model's text report for the user plane, flt[0], and writes it to the stream
 * vantrel_out. Small printing helpers carry the stream, and the larger blocks chain them with
 * comma expressions, so labels and numbers come out left to right. The helpers share one piece of
 * state, the number of decimals last asked for, which a number printed without a format of its own
 * picks up. The blocks read forces and moments as they stand at the call, so a caller adds its
 * contribution first and reports afterwards.
 */
#include "FLIGHT_MODEL.H"
#include "IO_UTILS.H"

#include <cstdio>
#include <cstring>

namespace {

int rpt_decimals = 6;  // a fixed stream starts with six decimals

// The three forces come from the caller, one source at a time, but L, M and N are the plane's
// total moments, read from the same fields whichever source is reported.
void totals_block(const char *heading, int tail, float axil, float side, float nrml)
{
    const flt_struct &f = flt[0];
    rpt_full_row();
    rpt_heading(heading, tail);
    rpt_full_row();
    rpt_text("   f_axil="), rpt_num(axil, 10, 2), rpt_text(" N, pos aft,      L="), rpt_num(f.L, 10, 2),
        rpt_text(" N-m, pos right.\n");
    rpt_text("   f_side="), rpt_num(side, 10, 2), rpt_text(" N, pos right,    M="), rpt_num(f.M, 10, 2),
        rpt_text(" N-m, pos up.\n");
    rpt_text("   f_nrml="), rpt_num(nrml, 10, 2), rpt_text(" N, pos up,       N="), rpt_num(f.N, 10, 2),
        rpt_text(" N-m, pos right.\n");
    rpt_full_row();
    rpt_text("\n");
}

}  // namespace

void rpt_reset() { rpt_decimals = 6; }

void rpt_text(const char *s)
{
    if (vantrel_out && s) std::fputs(s, vantrel_out);
}

void rpt_num(double v, int width, int decimals)
{
    // The precision is remembered even with no stream open. Negative values become 0, because
    // printf takes a negative precision as none given and would print six decimals.
    rpt_decimals = decimals < 0 ? 0 : decimals;
    // The width is a minimum: 3.14159 with width 7 and 2 decimals gives three spaces and 3.14,
    // while a longer number is printed whole and pushes the columns right. A negative width would
    // left-justify.
    if (vantrel_out) std::fprintf(vantrel_out, "%*.*f", width < 0 ? 0 : width, rpt_decimals, v);
}

// After a call with 2 decimals, 2.5 prints as 2.50, without padding.
void rpt_num(double v) { rpt_num(v, 0, rpt_decimals); }

void rpt_int(int v, int width)
{
    if (vantrel_out) std::fprintf(vantrel_out, "%*d", width < 0 ? 0 : width, v);
}

void rpt_line(const char *label, double v, int width, int decimals, const char *tail)
{
    rpt_text(label), rpt_num(v, width, decimals), rpt_text(tail);
}

void rpt_full_row()
{
    report_rule(vantrel_out, 100);
    rpt_text("\n");
}

void rpt_heading(const char *text, int tail) { report_heading(vantrel_out, text, tail); }

void rpt_flush()
{
    if (vantrel_out) std::fflush(vantrel_out);
}

void report_aero_totals()
{
    totals_block("RUNNING AERODYNAMIC FORCE AND TOTAL MOMENT TOTALS, FLIGHT-PATH AXIS SYSTEM", 23, flt[0].faxil_aero,
                 flt[0].fside_aero, flt[0].fnrml_aero);
}

void report_prop_totals()
{
    totals_block("RUNNING PROPULSIVE FORCE AND TOTAL MOMENT TOTALS, AIRCRAFT AXIS SYSTEM", 27, flt[0].faxil_prop,
                 flt[0].fside_prop, flt[0].fnrml_prop);
}

void report_gear_totals()
{
    totals_block("RUNNING GEAR FORCE AND TOTAL MOMENT TOTALS, AIRCRAFT AXIS SYSTEM", 33, flt[0].faxil_gear,
                 flt[0].fside_gear, flt[0].fnrml_gear);
}

void report_stability(int pitch_test, int heading_test, float sref, float cref)
{
    const flt_struct &f = flt[0];
    rpt_text("\n");
    rpt_full_row();
    const char *starts[2] = {"OK I have offset the pitch by exactly 1 degree up (at ",
                             "OK I have offset the heading by exactly 1 degree up (at "};
    const int on[2] = {pitch_test, heading_test};
    for (int k = 0; k < 2; ++k) {
        if (!on[k]) continue;
        rpt_text(starts[k]), rpt_num(f.V_ind_kts, 7, 2), rpt_text(" KIAS, CG="), rpt_num(f.cgz_ref_to_default, 7, 2),
            rpt_text(" m from ref, pos aft) to find the stability derivative!\n");
    }
    rpt_text("\n");
    rpt_text("The moment M is: M  = Cm * (Sref * Cref * Q).\n");
    rpt_text("Therefore:       Cm =  M / (Sref * Cref * Q).\n");
    rpt_text("\n");
    const float denom = sref * cref * f.Qstatic;
    // The heading test measures the yawing moment, and wins when both tests ran. A craft
    // without wings or airspeed has no coefficient to speak of: 0 rather than inf.
    const float moment = heading_test ? f.N : f.M;
    // With M = -500, Sref = 16, Cref = 1.5 and Q = 1500, the divisor is 36000 and cm is -0.01389.
    // The offset is one degree, so this already counts per degree; times 57.3 it is about -0.796
    // per radian.
    const float cm = denom != 0.0f ? moment / denom : 0.0f;
    rpt_text("   M   ="), rpt_num(f.M, 10, 2), rpt_text(" N*m.     (moment when offset by 1 degree)\n");
    rpt_text("   Sref="), rpt_num(sref, 10, 2),
        rpt_text(" m*m.     (total wing area of craft, based on all wings, but not stabs)\n");
    rpt_text("   Cref="), rpt_num(cref, 10, 2),
        rpt_text(" m.       (average chord   of craft, based on all wings, but not stabs)\n");
    rpt_text("   Q   ="), rpt_num(f.Qstatic, 10, 2),
        rpt_text(" N/(m*m). (dynamic pressure at current flight condition)\n");
    rpt_text("so Cm  ="), rpt_num(cm, 10, 5),
        rpt_text("          (coefficient of moment on craft when deflected 1 degree from your trimmed flight)\n");
    rpt_text("\n");
    rpt_text("Since the stability derivative is the coefficient of moment per degree, our stability derivative is "),
        rpt_num(cm, 10, 5), rpt_text("/degree! (or "), rpt_num(cm * con.radtodeg, 10, 5), rpt_text("/radian).\n");
    rpt_full_row();
    rpt_text("\n");
    rpt_flush();
}
