// The annunciator lights with the master caution, master accept and lamp-test buttons, and the
// angle-of-attack tape, dial and approach indexer. The lights only show what the systems update
// set; the panel pass re-arms the master latches.
//
// Sections: annunciators · angle of attack
#include <cmath>

#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "PANEL_PRIVATE.H"
#include "SMALL_DIALS.H"
#include "HL_CLOCK.H"

// Draws one instrument per call, picked by ins_type_now, from values other code has already put in
// set, flt and pln. The annunciator pass lights a lamp from a plain flag or, through
// engine_bit_set, from one engine's bit in a mask, where an engine outside 0 to 7 reads as unlit.
// The angle-of-attack pass first gets a speed-faded angle from aoa_shown, then shapes it for the
// tape, dial or indexer.
int engine_bit_set(int mask, int engine)
{
    if (engine < 0 || engine > 7) return 0;
    return (mask >> engine) & 1;
}

// ---- Annunciators ------------------------------------------------------------------------------

void panel_annunciators(int engine)
{
    if (!bus_has_power()) return;
    if (engine == -1) {
        // The deadline is moved to 0.1 past the clock on every pass in which the hotspot answers,
        // so it lapses soon after the presses stop.
        if (panel_hotspot(0, 0, 10, 1)) set.annunciator_test_timeout = clk.elapsed_time + 0.1f;
        return;
    }
    const int t = ins_type_now;
    // A press clears master_caution_on, while the lamp below reads master_caution, so this line
    // alone does not darken the sprite in the same pass.
    if (t == 355 && panel_hotspot(0, 0, 15, 0)) set.master_caution_on = 0;
    if (t == 376 && panel_hotspot(0, 0, 15, 0)) set.master_accept_on = 0;
    int lit = 0;
    switch (t) {
    case 355: lit = set.master_caution; break;
    case 376: lit = set.master_accept; break;
    case 356: lit = set.autopilot_disconnect; break;
    case 357: lit = set.low_vacuum; break;
    case 358: lit = set.low_voltage; break;
    case 359: lit = set.fuel_quantity; break;
    case 367: lit = set.hydraulic_pressure; break;
    case 360: lit = engine_bit_set(set.fuel_pressure, engine); break;
    case 361: lit = engine_bit_set(set.oil_pressure, engine); break;
    case 362: lit = engine_bit_set(set.oil_temperature, engine); break;
    case 363: lit = engine_bit_set(set.inverter, engine); break;
    case 364: lit = engine_bit_set(set.generator, engine); break;
    case 365: lit = engine_bit_set(set.chip_detect, engine); break;
    case 366: lit = engine_bit_set(set.engine_fire, engine); break;
    case 386: lit = engine_bit_set(set.auto_ignition, engine); break;
    default: break;
    }
    if (lit) panel_draw_sprite(0, 0, 0);
}

// ---- Angle of attack ---------------------------------------------------------------------------

float aoa_shown()
{
    const float v = std::isfinite(flt[0].V_msc) ? flt[0].V_msc : 0.0f;
    // Squaring fades the angle near standstill: at V_msc 0.5 an alpha of 8 shows as 2, and from 1
    // upward it shows in full.
    const float c = v * v > 1.0f ? 1.0f : v * v;
    const float a = flt[0].alpha * c;
    return std::isfinite(a) ? a : 0.0f;  // a reading that is no number rests the needle
}

void panel_aoa()
{
    const int t = ins_type_now;
    const float s = ins_size_now, a = aoa_shown();
    if (t == 89) {
        const float v = std::isfinite(flt[0].V_msc) ? flt[0].V_msc : 0.0f;
        // The tape fades once more, linearly, on top of aoa_shown: at V_msc 0.5 it gets an eighth
        // of alpha.
        const float c2 = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        panel_draw_readout(0, 9, -13, 9, 0, 58 * s, -999, a * c2, 1, 5, 10, 2, 0, 'n');
    } else if (t == 378) {
        const float d = a < -30.0f ? -30.0f : (a > 30.0f ? 30.0f : a);
        panel_draw_needle(0, 0, small_dial_angle(*small_dial_of(378), d), 41);
    } else if (t == 437) {
        const float vso = pln[0].Vso_kts, v = flt[0].V_ind_kts;
        // Written as a negated range so that a speed that is no number also leaves the indexer
        // dark.
        if (!(0.2f * vso <= v && v <= 2.0f * vso)) return;
        const float target = 0.6f * pln[0].stall_warn_aoa;
        if (a > target + 1) panel_draw_sprite(0, 19 * s, 0);
        // The bands overlap by one degree. With a target of 9, an angle of 10.5 lights sprites 0
        // and 1, 9 lights only 1, and 7.5 lights 1 and 2.
        if (target - 2 <= a && a <= target + 2) panel_draw_sprite(0, 0, 1);
        if (a < target - 1) panel_draw_sprite(0, -19 * s, 2);
    }
}
