// The engine and airspeed gauges: one routine draws every round, drum, tape and numeric
// engine gauge and the needles of the airspeed dials, the machmeter and the adaptive VVI,
// each from a gauge description built from the aircraft's limits or its own dial entries.
//
// Sections: readings kept · logging once · the preset dial law · fuel flow · the description ·
// update_eng_asi
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "HL_GRAPH.H"
#include "HL_PARTS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_INS.H"
#include "HL_TYPES_SET.H"
#include "ASI_DIALS.H"
#include "PANEL_PRIVATE.H"
#include "HL_CLOCK.H"

// ---- Readings kept between frames ------------------------------------------------------------

float asi_shown_kias, mach_shown, asi_needle_deg, asi_barber_deg, vvi_smoothed_fpm;

namespace {

// ---- Logging once --------------------------------------------------------------------------

// Bad types named in the log so far this run.
std::vector<int> logged_types;
// The aircraft whose broken dial entries were last named.
char custom_logged_for[sizeof pln[0].path];
// One flag per custom dial entry; its size must match the limit of 50 in gauge_custom_usable,
// which vets the slot before it is used as an index here.
bool custom_logged[50];

// A type is remembered by number alone, so once named under one heading it is not named again
// under another. It is remembered even when no log is open.
void log_bad_type_once(const char *what, int type)
{
    for (int t : logged_types)
        if (t == type) return;
    if (logged_types.size() < 64) logged_types.push_back(type);
    if (!xer) return;
    std::fprintf(xer, "%s: instrument type %d has no gauge here; nothing drawn.\n", what, type);
    // Flushed at once, so the line is in the file even if the run ends abruptly.
    std::fflush(xer);
}

// Names each bad entry once per aircraft. A changed aircraft path clears the flags, so the same
// slot can be reported again for the next aircraft. The slot must already be within 0 to 49.
void log_bad_custom_once(int slot)
{
    const pln_struct &a = pln[0];
    if (std::strncmp(custom_logged_for, a.path, sizeof custom_logged_for) != 0) {
        std::memcpy(custom_logged_for, a.path, sizeof custom_logged_for);
        for (bool &b : custom_logged) b = false;
    }
    if (custom_logged[slot]) return;
    custom_logged[slot] = true;
    if (!xer) return;
    // The path is printed with its array size as the limit, so it need not be terminated.
    std::fprintf(xer, "Custom dial entry %d of %.*s is unusable (range %g..%g, halving at %g); the usual scale is drawn.\n",
                 slot, int(sizeof a.path), a.path, double(a.cus_rnd_lo_val[slot]), double(a.cus_rnd_hi_val[slot]),
                 double(a.cus_doub_val[slot]));
    std::fflush(xer);
}

}  // namespace

// Looks up the law by the instrument now being drawn, not by a type passed in. A type without a
// law gives an angle of 0 and one line in the log.
float a_of_v(float speed)
{
    const preset_law *l = preset_of(ins_type_now);
    if (!l) {
        log_bad_type_once("Preset airspeed dial law", ins_type_now);
        return 0.0f;
    }
    return preset_angle(*l, speed);
}

// ---- Fuel flow at full rating ------------------------------------------------------------------

float eng_rated_fuel_flow(int engine)
{
    // An engine out of range, like an unknown type below, gets a small non-zero flow, so a scale
    // built on it does not collapse to nothing.
    if (engine < 0 || engine >= 8) return 0.001f;
    const pln_struct &a = pln[0];
    // Specific consumption is multiplied by the output it is stated for: power for piston,
    // propeller and electric engines, thrust for jets, and the rocket maximum for rockets.
    switch (a.engn_type[engine]) {
    case ENGN_TYPE_PISTON_CARB: case ENGN_TYPE_PISTON_INJECTED: case ENGN_TYPE_TURBOPROP_FREE:
    case ENGN_TYPE_ELECTRIC: case ENGN_TYPE_TURBOPROP_FIXED: return a.SFC[engine] * a.power_max;
    case ENGN_TYPE_JET_LOW_BYPASS: case ENGN_TYPE_JET_HIGH_BYPASS: return a.SFC[engine] * a.thrust_max;
    case ENGN_TYPE_ROCKET: case ENGN_TYPE_TIP_ROCKETS: return a.SFC[engine] * a.rock_max_opt;
    default: return 0.001f;
    }
}

float eng_max_fuel_flow(int engine)
{
    // The gauge's full scale leaves room for a lit afterburner.
    const bool burner = engine >= 0 && engine < 8 && engn_type_is_jet(pln[0].engn_type[engine]) &&
                        pln[0].burner_inc > 1.0f;
    // A jet with a burner gets three times the rated flow: 0.5 becomes 1.5. Its range test comes
    // before the array is read, as this can be called with any engine number.
    return eng_rated_fuel_flow(engine) * (burner ? 3.0f : 1.0f);
}

// ---- The gauge description ---------------------------------------------------------------------

namespace {

enum gauge_family { FAM_NONE, FAM_PRESET_ASI, FAM_ADAPTIVE_ASI, FAM_MACH, FAM_VVI, FAM_ENGINE };
enum engine_look { LOOK_NONE, LOOK_ROUND, LOOK_ROUND_DRUM, LOOK_TAPE, LOOK_NUMBER, LOOK_HELI, LOOK_GYRO };
// The seven engine quantities of 294-321, then engine rpm (461-464) as an eighth.
enum quantity { Q_PROP_RPM, Q_N1, Q_MPR, Q_EPR, Q_TRQ, Q_FF, Q_ITT, Q_ENGINE_RPM };

// What a type number breaks down into. The defaults stand for a type that has no gauge, which
// callers recognise by FAM_NONE.
struct gauge_kind {
    gauge_family family = FAM_NONE;
    engine_look look = LOOK_NONE;
    quantity q = Q_PROP_RPM;
};

// The one place where type numbers get their meaning; update_eng_asi goes by the result for nearly
// everything it draws.
gauge_kind classify(int type)
{
    gauge_kind k;
    if (type >= 74 && type <= 79) k.family = FAM_PRESET_ASI;
    else if (type >= 80 && type <= 85) k.family = FAM_ADAPTIVE_ASI;
    else if (type == 86) k.family = FAM_MACH;
    else if (type == 440) k.family = FAM_VVI;
    else if (type >= 294 && type <= 321) {
        k.family = FAM_ENGINE;
        // The types run through seven quantities for each look, so the order of the enum matters.
        // Type 310 is 16 past the start: 16 % 7 = 2 is Q_MPR and 16 / 7 = 2 is LOOK_TAPE.
        k.q = quantity((type - 294) % 7);
        const engine_look looks[4] = {LOOK_ROUND, LOOK_ROUND_DRUM, LOOK_TAPE, LOOK_NUMBER};
        k.look = looks[(type - 294) / 7];
    } else if (type == 322 || type == 323) {
        k.family = FAM_ENGINE;
        k.q = Q_ENGINE_RPM;
        k.look = type == 322 ? LOOK_HELI : LOOK_GYRO;
    } else if (type >= 461 && type <= 464) {
        k.family = FAM_ENGINE;
        k.q = Q_ENGINE_RPM;
        const engine_look looks[4] = {LOOK_ROUND, LOOK_ROUND_DRUM, LOOK_TAPE, LOOK_NUMBER};
        // Engine rpm has one type per look, so 463 is its tape.
        k.look = looks[type - 461];
    }
    return k;
}

// The factor applies to drum counters only, moving decimals into whole drum digits; the plain
// number look uses the decimals instead.
struct drum_format {
    int digits, decimals;
    float factor;
};

drum_format drum_of(quantity q)
{
    switch (q) {
    case Q_N1: case Q_TRQ: return {3, 0, 1};
    // A reading of 29.9 goes to the counter as 299.
    case Q_MPR: return {3, 1, 10};
    case Q_EPR: return {3, 2, 10};
    default: return {4, 0, 1};
    }
}

// Gives the aircraft's dial entry that may replace the usual range, or -1 for a family that has
// none. The preset airspeed dials are such a family, as their law is fixed.
int custom_slot_of(const gauge_kind &k)
{
    switch (k.family) {
    case FAM_ADAPTIVE_ASI: return 0;
    case FAM_MACH: return 1;
    case FAM_VVI: return 2;
    case FAM_ENGINE: {
        // Indexed by quantity, so it must follow the enum's order. Propeller and engine rpm share
        // entry 4.
        static const int slots[8] = {4, 5, 7, 8, 9, 10, 11, 4};
        return slots[k.q];
    }
    default: return -1;
    }
}

// Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
float round_away(float v) { return v < 0.0f ? -std::floor(-v + 0.5f) : std::floor(v + 0.5f); }

// Multiplies knots into the unit of the aircraft's airspeed dial, knots or miles per hour.
float speed_unit() { return pln[0].asi_kts ? 1.0f : con.nm_to_sm; }

// The value an engine gauge shows for engine e, and its range.
float engine_value(quantity q, int e, float *lo, float *hi)
{
    const pln_struct &a = pln[0];
    const flt_struct &f = flt[0];
    *lo = 0.0f;
    switch (q) {
    case Q_PROP_RPM:
        *hi = 1.2f * a.RSC_redline_PROP * con.rsctorpm;
        // For this propeller type the top of the scale follows the engine's gearing relative to
        // the first engine: ratios of 1 and 0.5 double the second engine's range.
        if (a.prop_type[e] == 5 && a.prop_gear_rat[e] != 0.0f) *hi *= a.prop_gear_rat[0] / a.prop_gear_rat[e];
        return f.POINT_tacrad[e] * con.rsctorpm;
    case Q_N1: *hi = 100.0f; return f.ENGN_N1_[e];
    case Q_MPR: *hi = a.mp_max; return f.ENGN_MPR[e];
    // The scale starts at 1, no pressure rise. Its top adds full thrust per face_jet as a share of
    // sea-level pressure, so a share of one half gives 1.5.
    case Q_EPR:
        *lo = 1.0f;
        *hi = a.thrust_max / a.face_jet / con.sl_P_pas + 1.0f;
        return f.ENGN_EPR[e];
    // A percentage of the greatest torque; the divisor is kept at 1 or more, so an aircraft
    // without that figure does not cause a division by 0.
    case Q_TRQ: *hi = 100.0f; return 100.0f * f.ENGN_TRQ[e] / (a.trq_max_eng > 1.0f ? a.trq_max_eng : 1.0f);
    // Value and range take the same conversion to pounds per hour, so the needle's place does not
    // depend on the unit.
    case Q_FF: *hi = eng_max_fuel_flow(e) * con.kgstolbs * 3600.0f; return f.ENGN_FF_[e] * con.kgstolbs * 3600.0f;
    // A reading of 1 is shown as 700 on a scale ending at 800.
    case Q_ITT: *hi = 800.0f; return 700.0f * f.ENGN_ITT[e];
    case Q_ENGINE_RPM: *hi = 1.2f * a.RSC_redline_ENGN * con.rsctorpm; return f.ENGN_tacrad[e] * con.rsctorpm;
    }
    *hi = 1.0f;
    return 0.0f;
}

}  // namespace

// Tells whether a dial entry may replace the usual scale. An entry that is out of range or not in
// use is turned down quietly; one in use with bad figures is also named in the log.
bool gauge_custom_usable(int slot)
{
    if (slot < 0 || slot >= 50 || !pln[0].cus_rnd_use[slot]) return false;
    const pln_struct &a = pln[0];
    const float lo = a.cus_rnd_lo_val[slot], hi = a.cus_rnd_hi_val[slot];
    bool ok = std::isfinite(lo) && std::isfinite(hi) && lo != hi && std::isfinite(a.cus_rnd_lo_ang[slot]) &&
              std::isfinite(a.cus_rnd_hi_ang[slot]);
    if (ok && a.cus_non_lin[slot]) {
        const float d = a.cus_doub_val[slot];
        // The halving value must lie within the range, whichever end is the larger.
        ok = std::isfinite(d) && d >= (lo < hi ? lo : hi) && d <= (lo < hi ? hi : lo);
    }
    if (!ok) log_bad_custom_once(slot);
    return ok;
}

namespace {

// Names the quantity under its gauge. ITT has no name in the table and so gets no caption.
void ecam_label(quantity q, const gauge_kind &k, float x, float y)
{
    static const char *const names[8] = {"RPM", "N1", "MPR", "EPR", "TRQ", "FF", nullptr, "RPM"};
    const char *name = names[q];
    if (!name) return;
    // Centres the name at 6 units a letter: two letters move it left by 6, three by 9.
    const float left = x - (std::strlen(name) == 2 ? 6.0f : 9.0f);
    const float below = k.look == LOOK_TAPE ? 49.0f : 20.0f;
    panel_gfx.string(49, left, y - below * ins_size_now, name, 9999, 'n');
}

// The knots or miles-per-hour caption of the airspeed dials.
void units_caption()
{
    // Both captions sit in one texture, eight rows apart, so only the sampled row changes with the
    // unit.
    const float c = pln[0].asi_kts ? 118.0f : 126.0f, k = 1.0f / 512.0f;
    float q[16];
    panel_box_quad(q, -10, 21, 10, 29, 26 * k, (c - 4) * k, 46 * k, (c + 4) * k);
    panel_gfx.quads(lin_tex(), 0, 1.0f, q, 1, 1, BLEND_ON);
}

}  // namespace

// Clears the held readings, which would otherwise carry over through a frozen pitot or the VVI's
// smoothing, and lets each log message appear again.
void engine_gauges_reset()
{
    asi_shown_kias = mach_shown = asi_needle_deg = asi_barber_deg = vvi_smoothed_fpm = 0.0f;
    logged_types.clear();
    custom_logged_for[0] = 0;
    for (bool &b : custom_logged) b = false;
}

// ---- update_eng_asi ----------------------------------------------------------------------------

void update_eng_asi(int type, float x, float y, int engine, int mode)
{
    const gauge_kind k = classify(type);
    if (k.family == FAM_NONE) {
        log_bad_type_once("Engine and airspeed gauges", type);
        return;
    }
    // An engine number outside the arrays is drawn as the first engine.
    if (engine < 0 || engine >= 8) engine = 0;
    const pln_struct &a = pln[0];
    const flt_struct &f = flt[0];
    const float size = ins_size_now;
    const bool engine_full = k.look == LOOK_ROUND || k.look == LOOK_ROUND_DRUM || k.look == LOOK_HELI || k.look == LOOK_GYRO;
    const bool full_dial = k.family != FAM_ENGINE || engine_full;
    bool wanted = ins_panel_draws_scale(type) != 0;  // the instrument maker leaves these faces plain
    // Modes 1 and 2 settle the scale outright, whatever the instrument maker or a painted panel
    // says; only mode 0 goes by those.
    if (mode == 1) wanted = true;
    else if (mode == 2) wanted = false;
    else if (set.has_view_bitmap[0]) wanted = false;  // the painted panel carries its own scales

    // Range and positions by family.
    gauge_scale g{};
    // A candidate only: it is set back to -1 further down unless the entry proves usable, so the
    // scale and the needle agree on which law to follow.
    g.custom = custom_slot_of(k);
    g.full_dial = full_dial;
    g.airspeed_bands = k.family == FAM_ADAPTIVE_ASI;
    g.airspeed_style = k.family == FAM_ADAPTIVE_ASI || k.family == FAM_MACH || k.family == FAM_VVI;
    g.label_div_one = k.family == FAM_ADAPTIVE_ASI || k.family == FAM_MACH ||
                      (k.family == FAM_ENGINE && (k.q == Q_N1 || k.q == Q_MPR || k.q == Q_EPR || k.q == Q_TRQ));
    if (k.family == FAM_ENGINE && engine_full)
        g.rpm_kind = k.q == Q_ENGINE_RPM ? 1 : (k.q == Q_PROP_RPM ? 2 : 0);
    const float u = speed_unit();
    float value = 0.0f;
    switch (k.family) {
    case FAM_ADAPTIVE_ASI: {
        // Rounds to the nearest ten and holds the result within 0 to 9999. In knots, a Vso of 48
        // gives 28 and so 30; a Vne of 163 gives 183 and so 180.
        auto to_ten = [](float v) {
            const float r = round_away(v / 10.0f) * 10.0f;
            return std::isfinite(r) ? (r < 0.0f ? 0.0f : (r > 9999.0f ? 9999.0f : r)) : 0.0f;
        };
        // With vectEQ set the dial starts at 0 instead of just below the stall speed.
        g.lo_val = a.vectEQ ? 0.0f : to_ten(a.Vso_kts * u - 20.0f);
        g.hi_val = to_ten(a.Vne_kts * u + 20.0f);
        g.lo_pos = 0, g.hi_pos = 330;
        break;
    }
    case FAM_MACH:
        // One tenth past Mmo, rounded to a tenth: 0.82 gives 0.92 and so 0.9, which the minimum
        // span below then widens to 1.0.
        g.lo_val = 0, g.hi_val = round_away((a.Mmo + 0.1f) / 0.1f) * 0.1f;
        g.lo_pos = 0, g.hi_pos = 330;
        break;
    case FAM_VVI: g.lo_val = -1000, g.hi_val = 1000, g.lo_pos = 110, g.hi_pos = 440; break;
    case FAM_ENGINE:
        value = engine_value(k.q, engine, &g.lo_val, &g.hi_val);
        if (k.look == LOOK_HELI) value = f.POINT_tacrad[engine] * con.rsctorpm;  // the rotor, on the engine's scale
        // Dials use degrees, tapes use lengths that grow with the instrument. A mode 0 tape ends
        // lower, at 33 and not 60, because its counter stands above it.
        if (engine_full) g.lo_pos = -135, g.hi_pos = 135;
        else if (mode == 0) g.lo_pos = -48 * size, g.hi_pos = 33 * size;
        else g.lo_pos = -40 * size, g.hi_pos = 60 * size;
        break;
    default: g.custom = -1; break;
    }
    // The range is made finite before anything is placed on it, as limits taken from aircraft data
    // may not be.
    if (!std::isfinite(g.lo_val)) g.lo_val = 0.0f;
    if (!std::isfinite(g.hi_val)) g.hi_val = g.lo_val + 1.0f;
    if (gauge_custom_usable(g.custom)) {
        g.lo_val = a.cus_rnd_lo_val[g.custom], g.hi_val = a.cus_rnd_hi_val[g.custom];
        // Custom positions are angles on a full dial and stay as they are; on a tape they are
        // lengths and must be scaled.
        const float scale = full_dial ? 1.0f : size;
        g.lo_pos = a.cus_rnd_lo_ang[g.custom] * scale, g.hi_pos = a.cus_rnd_hi_ang[g.custom] * scale;
    } else {
        g.custom = -1;
    }
    // Comes after both sources of the range, so the span is at least 1 and never zero when a value
    // is turned into a position.
    if (g.hi_val < g.lo_val + 1.0f) g.hi_val = g.lo_val + 1.0f;

    // Layer 2 leaves out the captions and layer 1 stops before the moving parts; any other value
    // draws both in one pass.
    if (panel_layer_now != 2) {
        if (mode == 1 && k.family == FAM_ENGINE) ecam_label(k.q, k, x, y);
        if (k.family == FAM_PRESET_ASI || k.family == FAM_ADAPTIVE_ASI) units_caption();
    }
    if (wanted && k.family != FAM_PRESET_ASI) draw_gauge_scale(g, x, y, mode);
    // The held readings are updated below this point, so a layer 1 pass does not advance the VVI's
    // smoothing.
    if (panel_layer_now == 1) return;
    // A value that is no finite number rests at the low end of the scale.
    auto pos = [&g](float v) { return gauge_value_to_pos(g, std::isfinite(v) ? v : g.lo_val); };

    if (k.family == FAM_PRESET_ASI || k.family == FAM_ADAPTIVE_ASI || k.family == FAM_MACH) {
        // A pitot failure or ice stops the updates but not the drawing, so the needles stay at the
        // last good reading.
        const bool frozen = kind_failed(f, FAIL_PITOT_STATIC) || f.pitot_ice > 0.1f;
        if (!frozen) {
            if (std::isfinite(f.machno)) mach_shown = f.machno;
            // Held in the dial's own unit, so it is miles per hour when the aircraft's dial is.
            if (std::isfinite(f.V_ind_kts)) asi_shown_kias = f.V_ind_kts * u;
        }
        // Turns the Mach limit into an indicated speed for the present air: Mmo 0.8 with lcl_a 300
        // and lcl_sig 0.25 gives 0.8 * 300 * 0.5 = 120 before conversion. The lower of this and
        // Vne is then used.
        float most = a.Mmo * con.lcl_a * std::sqrt(con.lcl_sig > 0.0f ? con.lcl_sig : 0.0f) * con.msctokts * u;
        const float vne = a.Vne_kts * u;
        if (!std::isfinite(most) || most < 0.0f) most = 0.0f;
        if (most > vne) most = vne > 0.0f ? vne : 0.0f;
        if (k.family == FAM_PRESET_ASI) {
            // preset_of must know every type that classify puts in this family, 74 to 79.
            const preset_law &l = *preset_of(type);
            asi_needle_deg = preset_angle(l, asi_shown_kias);
            asi_barber_deg = preset_angle(l, most);
        } else if (k.family == FAM_MACH) {
            asi_needle_deg = pos(mach_shown);
            asi_barber_deg = pos(a.Mmo);
        } else {
            asi_needle_deg = pos(asi_shown_kias);
            asi_barber_deg = pos(most);
        }
        if (type == 77 || type == 79 || type == 81 || type == 83 || type == 85)
            panel_draw_counter(x - 10, y - 21, asi_shown_kias, 3);
        // Drawn before the airspeed needle so that it lies beneath it, and left out for an
        // aircraft without a Mach limit.
        if (a.Mmo > 0.0f) panel_draw_needle(x, y, asi_barber_deg, 8);
        const bool big = (type >= 76 && type <= 79) || (type >= 82 && type <= 85);
        panel_draw_needle(x, y, asi_needle_deg, big ? 7 : 6);
        return;
    }
    if (k.family == FAM_VVI) {
        if (!kind_failed(f, FAIL_VERTICAL_SPEED) && std::isfinite(f.vh_ind)) {
            // The frame time is the share of the new reading mixed in: with 0.02, a needle at 0
            // facing 500 moves to 10. Held within 0 to 1, a long frame lands on the reading and
            // does not overshoot it.
            const float p = clk.prd < 0.0f ? 0.0f : (clk.prd > 1.0f ? 1.0f : clk.prd);
            vvi_smoothed_fpm = p * (f.vh_ind * con.msctofpm) + (1.0f - p) * vvi_smoothed_fpm;
        }
        panel_draw_needle(x, y, pos(vvi_smoothed_fpm), 17);
        return;
    }

    // Engine gauges.
    if (!std::isfinite(value)) value = g.lo_val;  // at rest for the frame
    const drum_format d = drum_of(k.q);
    switch (k.look) {
    case LOOK_ROUND:
        panel_draw_needle(x, y, pos(value), mode ? 45 : 59);
        break;
    case LOOK_ROUND_DRUM:
        // Moves left by 3 for each digit, which keeps the counter centred for three or four drums.
        panel_draw_counter(x - 3.0f * float(d.digits), y - 22, value * d.factor, d.digits);
        panel_draw_needle(x, y, pos(value), 60);
        break;
    case LOOK_TAPE: {
        if (mode == 0) panel_draw_counter(x - 3.0f * float(d.digits), y + 43, value * d.factor, d.digits);
        const float t = 1.0f / 512.0f;
        // The centre is scaled here, while the two ends along the tape already carry the size in
        // their positions.
        const float x1 = (x - 2) * size, x2 = (x + 2) * size, y1 = y * size + g.lo_pos, y2 = y * size + pos(value);
        // All four corners take the same texture point, so the bar comes out in one plain colour.
        const float q[16] = {x1, y1, 103 * t, 85 * t, x1, y2, 103 * t, 85 * t, x2, y2, 103 * t, 85 * t, x2, y1, 103 * t, 85 * t};
        panel_gfx.quads(near_tex(), 49, 1.0f, q, 1, 1, BLEND_ON);
        break;
    }
    case LOOK_NUMBER:
        // The figures go dark with the bus; needles and tapes have no such test.
        if (bus_power_ratio() > 0.01f)
            panel_gfx.number(mode ? 49 : 0, x - 3.0f * float(d.digits) + 3, y - 4, value, d.digits, d.decimals, 1, 's');
        break;
    case LOOK_HELI: {
        panel_draw_needle(x, y, pos(value), 59);
        // Each engine's needle shows that engine's own shaft through its own gearing.
        const int n = a.num_engines < 0 ? 0 : (a.num_engines > 8 ? 8 : a.num_engines);
        // Each shaft speed is divided by the ratio of the same index: 2000 rpm with a ratio of 5
        // is placed at 400.
        for (int i = 0; i < n; ++i) panel_draw_needle(x, y, pos(f.ENGN_tacrad[i] * con.rsctorpm / a.prop_gear_rat[i]), 59);
        break;
    }
    case LOOK_GYRO: {
        panel_draw_needle(x, y, pos(value), 60);
        const int n = a.num_thrustpoints < 0 ? 0 : (a.num_thrustpoints > 8 ? 8 : a.num_thrustpoints);
        // Rotors are shown at ten times their speed, so 300 rpm reads against 3000 on the engine's
        // scale. Only parts that exist and have propeller type 3 or 7 get a needle.
        for (int i = 0; i < n; ++i)
            if (have_this_part(0, i, 6) && (a.prop_type[i] == 3 || a.prop_type[i] == 7))
                panel_draw_needle(x, y, pos(10.0f * f.POINT_tacrad[i] * con.rsctorpm), 59);
        break;
    }
    default: break;
    }
}
