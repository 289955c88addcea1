// The engine readouts and small gauges: EFIS numbers and small engine dials, the stormscope,
// the radio altimeters with their decision-height alert, the total-energy variometer and its
// tones, the clock and timer, the fuel gauges and the outside-air thermometers.
//
// Sections: kept values · the small dials · engine readouts · stormscope · radio altimeter ·
// variometer · timer · fuel gauges · thermometer
#include <cmath>
#include <cstdio>

#include "FLIGHT_MODEL.H"
#include "HL_SOUND_CHANNELS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "PANEL_PRIVATE.H"
#include "PILOT_IO.H"
#include "SMALL_DIALS.H"
#include "HL_CLOCK.H"

// ---- Kept values -------------------------------------------------------------------------------

float fuel_gauge_ratio;
// Starts at 1, as if already below, so a flight that begins on the ground makes no call. The
// height must first reach the marker before a drop can sound.
int radalt_below_dh = 1;
// Energy per kilogram from the previous call; it counts only while te_primed is true.
float te_energy_prev;
int te_tone_on = 1;
int clock_shows_time;
int oat_celsius;

namespace {

struct strike_record {
    float x, z, expires;
};
// A ring of 30 strikes, so the thirty-first overwrites the oldest. strike_write is the last slot
// filled and is moved on before a write.
strike_record strikes[30];
int strike_write;
// Last frame's state of the strike, kept so that one lasting many frames is recorded once, on the
// frame it begins.
bool strike_was_on;
bool te_primed;
// Which tone has been started, so play_sound and stop_sound are called on a change and not on each
// frame.
bool te_climbing, te_sinking;

const float deg = 0.017453293f;


// ---- The small dials ---------------------------------------------------------------------------

// The needle angle of a small dial: the aircraft's own entry for `slot` (mirrored on odd
// engines when it asks) or the given default range and angles. Without bus power the needle
// rests at the low end.
float dial_angle(int slot, int engine, float value, float lo_v, float hi_v, float lo_a, float hi_a, bool *own)
{
    const pln_struct &a = pln[0];
    *own = gauge_custom_usable(slot);
    if (*own) {
        lo_v = a.cus_rnd_lo_val[slot], hi_v = a.cus_rnd_hi_val[slot];
        lo_a = a.cus_rnd_lo_ang[slot], hi_a = a.cus_rnd_hi_ang[slot];
        // Mirroring swaps the sense of the sweep: 30 to 150 becomes 330 to 210. The low end may
        // then have the larger angle, which is why the limits are sorted before the clamp below.
        if (a.cus_rnd_mirror[slot] && engine % 2 == 1) lo_a = 360.0f - lo_a, hi_a = 360.0f - hi_a;
    }
    // Putting the value at the low end, not the angle, lets the same formula give the rest
    // position for any scale. It also keeps NaN out of the clamp, where its comparisons would all
    // fail.
    if (!bus_has_power() || !std::isfinite(value)) value = lo_v;
    // An empty range would divide by zero, so the needle takes the middle of the sweep.
    if (hi_v == lo_v) return 0.5f * (lo_a + hi_a);
    // With the default window, 0.25 on a range of 0 to 1 and angles of -30 to 30 gives -30 + 0.25
    // * 60 = -15.
    const float angle = lo_a + (value - lo_v) * (hi_a - lo_a) / (hi_v - lo_v);
    const float lo = lo_a < hi_a ? lo_a : hi_a, hi = lo_a < hi_a ? hi_a : lo_a;
    return angle < lo ? lo : (angle > hi ? hi : angle);
}

// A dial: round about the centre with the aircraft's scale, else the linear window with the
// needle pivoted below it.
void own_or_window_dial(int slot, int engine, float value, float lo_v, float hi_v)
{
    if (panel_layer_now == 1) return;  // nothing under the needle but the face
    bool own;
    // The angles passed here suit the window; when the aircraft has its own scale they are
    // replaced, and own then picks the way of drawing.
    const float angle = dial_angle(slot, engine, value, lo_v, hi_v, -30.0f, 30.0f, &own);
    if (own) {
        panel_draw_needle(0, 0, angle, 61);
        return;
    }
    const float s = ins_size_now;
    // The pivot at -40 lies outside this clip, so just the upper part of the needle shows. The
    // clip must be ended after the needle or it would cut whatever is drawn next.
    panel_gfx.scissors(-33 * s, -15 * s, 66 * s, 30 * s);
    panel_draw_needle(0, -40, angle, 61);
    panel_gfx.scissors_end();
}

float outside_temperature(bool fahrenheit)
{
    // Fahrenheit goes through the absolute scale: 15 C is 288.15 K, times 1.8 is 518.67, less
    // 459.67 is 59 F.
    const float c = con.lcl_T_cel;
    return fahrenheit ? (c + 273.15f) * con.dgktodgr - 459.67f : c;
}

}  // namespace

// ---- Engine readouts ---------------------------------------------------------------------------

void panel_engine_readout(int engine)
{
    // An engine number outside 0 to 7 reads engine 0, because e indexes the per-engine arrays
    // below.
    const int e = engine < 0 || engine >= 8 ? 0 : engine;
    const int t = ins_type_now;
    const flt_struct &f = flt[0];
    const pln_struct &a = pln[0];
    if ((t >= 404 && t <= 410) || t == 465) {
        struct row {
            const char *label;
            float value;
            int digits, decimals;
        };
        const float trq_max = a.trq_max_eng;
        // The order of the rows is tied to the instrument numbers: type 407 takes row 3, EPR, and
        // 465 takes the last row. A row put in between would shift the readouts after it.
        const row rows[] = {{"RPM:", f.POINT_tacrad[e] * con.rsctorpm, 4, 0},
                            {" N1:", f.ENGN_N1_[e], 3, 0},
                            {"MPR:", f.ENGN_MPR[e], 4, 2},
                            {"EPR:", f.ENGN_EPR[e], 3, 2},
                            {"TRQ:", trq_max != 0.0f ? f.ENGN_TRQ[e] / trq_max * 100.0f : 0.0f, 3, 0},
                            {" FF:", f.ENGN_FF_[e] * con.kgstolbs * 3600.0f, 4, 0},
                            {"ITT:", f.ENGN_ITT[e] * 700.0f, 4, 0},
                            {"RPM:", f.ENGN_tacrad[e] * con.rsctorpm, 4, 0}};
        const row &r = rows[t == 465 ? 7 : t - 404];
        panel_gfx.string(50, -24, -4, r.label, 9999, 'n');
        panel_gfx.number(50, 0, -4, finite_or(r.value, 0.0f), r.digits, r.decimals, 0, 'n');
        return;
    }
    if (t == 352 || t == 353) {
        // Half a degree of needle per degree of temperature: -40 gives -30, 20 gives 0 and 80
        // gives 30. Type 353 reads Fahrenheit on the same scale.
        float angle = (outside_temperature(t == 353) + 40.0f) * 0.5f - 30.0f;
        angle = !std::isfinite(angle) ? -30.0f : (angle < -30.0f ? -30.0f : (angle > 30.0f ? 30.0f : angle));
        const float s = ins_size_now;
        panel_gfx.scissors(-33 * s, -15 * s, 66 * s, 30 * s);
        panel_draw_needle(0, -40, angle, 61);
        panel_gfx.scissors_end();
        return;
    }
    switch (t) {
    case 324: own_or_window_dial(12, e, f.ENGN_EGT[e], 0, 1); break;
    case 325: own_or_window_dial(13, e, f.ENGN_oil_quan[e], 0, 1); break;
    case 326: own_or_window_dial(14, e, f.ENGN_oil_press[e], 0, 1); break;
    case 327: own_or_window_dial(15, e, f.ENGN_oil_temp[e], 0, 1); break;
    case 328: {
        // The dial shares one scale of -1 to 1 between volts and amps; volts show until the
        // engine's timeout has passed, then amps return.
        const bool volts = set.volt_display_timeout[e] > clk.elapsed_time;
        own_or_window_dial(24, e, volts ? f.ENGN_bat_volt[e] : f.ENGN_bat_amp[e], -1, 1);
        break;
    }
    case 412: own_or_window_dial(25, e, f.ENGN_bat_volt[e], 0, 1); break;
    // The ratio comes from panel_fuel_gauge, which stores it just before calling here.
    case 347: own_or_window_dial(21, 0, fuel_gauge_ratio, 0, 1); break;
    default: break;
    }
}

// ---- Stormscope --------------------------------------------------------------------------------

void panel_stormscope()
{
    if (!bus_has_power()) return;
    const bool on = atm.strike_stop_time > clk.elapsed_time;
    // Acts on the rising edge alone. The position is copied, so the mark stays where the strike
    // fell for 60 seconds while the aircraft moves on.
    if (on && !strike_was_on) {
        strike_write = (strike_write + 1) % 30;
        strikes[strike_write] = {atm.strikeXYZ[0][0][0], atm.strikeXYZ[0][0][2], msc.totl_time + 60.0f};
    }
    strike_was_on = on;
    const flt_struct &f = flt[0];
    for (const strike_record &k : strikes) {
        // Written as a negation so that a NaN time is skipped too. Cleared records expire at 0 and
        // so stay hidden.
        if (!(k.expires > msc.totl_time)) continue;
        // North is towards negative z, so dz is positive for a strike to the north, and atan2(dx,
        // dz) gives a bearing clockwise from north.
        const float dx = k.x - f.x, dz = f.z - k.z;
        // 2.5 units per nautical mile: at size 1 the limit of 44 lies 17.6 miles out.
        const float r = std::sqrt(dx * dx + dz * dz) * con.mtrstonm * 2.5f * ins_size_now;
        if (!(r < 44.0f)) continue;
        // Taking off the heading puts the nose at the top: a strike due east, seen while heading
        // 90, has b = 0 and is drawn straight up.
        const float b = std::atan2(dx, dz) - f.psi * deg;
        panel_gfx.string(50, r * std::sin(b) - 2, r * std::cos(b) - 2, "+", 9999, 'n');
    }
}

// ---- Radio altimeter ---------------------------------------------------------------------------

namespace {
// Height and marker go through the same law, so the two needles meet exactly when the values are
// equal.
float radalt_angle(float a) { return small_dial_angle(*small_dial_of(334), a); }
}  // namespace

void panel_radio_alt()
{
    const bool powered = avionics_have_power() != 0;
    float h = powered ? flt[0].y_agl * con.mtrstoft : 0.0f;
    h = !std::isfinite(h) ? 0.0f : (h < 0.0f ? 0.0f : (h > 2500.0f ? 2500.0f : h));
    // A reference into the shared nav data, so the limits and knob turns below change the marker
    // for all radio altimeter types.
    float &bug = nav.radalt_bug;
    if (!std::isfinite(bug)) bug = 0.0f;
    const float s = ins_size_now;
    switch (ins_type_now) {
    case 334: {
        // The knob is given a rate of 100 below 500 ft and 500 from there up, for finer setting at
        // low heights.
        const float rate = bug < 500.0f ? 100.0f : 500.0f;
        bug += panel_hotspot_half(44, -47, 10, 10, rate, 1);
        bug = bug < 0.0f ? 0.0f : (bug > 2500.0f ? 2500.0f : bug);
        panel_draw_needle(0, 0, radalt_angle(h), 63);
        panel_draw_needle(0, 0, radalt_angle(bug), 62);
        break;
    }
    case 335:
        panel_draw_readout(0, 9, -13, 9, 0, 58 * s, 0, h, 20, 100, 0.25f * s, 1, 0, 'n');
        // A quarter unit per foot, as on the tape: a marker 40 ft above the height gets an offset
        // of 10.
        panel_draw_mark(9, -13, 0, 56 * s, (bug - h) * 0.25f);
        break;
    case 336:
        if (powered) {
            // Height was limited to 2500 above, so reading exactly 2500 means at or beyond the
            // range and the number is left blank. The marker still shows.
            if (h < 2500.0f) panel_gfx.number(49, -26 * s, -4 * s, h, 4, 0, 0, 'p');
            panel_gfx.number(49, 24 * s, -4 * s, bug, 4, 0, 0, 'p');
        }
        break;
    default: break;
    }
    // Without power h was forced to 0, which would look like a drop below the marker. Leaving here
    // keeps the last state and stays silent.
    if (!powered) return;
    // The decision-height call sounds once each time the height drops below the marker.
    const int below = h < bug ? 1 : 0;
    // Being level with the marker does not count as below. The state is shared, so a second radio
    // altimeter drawn in the same frame does not repeat the call.
    if (below && !radalt_below_dh) play_sound(SND_MINIMUMS, 0, 1.0f, 1.0f);
    radalt_below_dh = below;
}

// ---- Variometer --------------------------------------------------------------------------------

void panel_total_energy()
{
    const flt_struct &f = flt[0];
    // Kinetic plus potential energy per kilogram; trading speed for height leaves it unchanged.
    // Dividing its rate by g gives a climb rate: 0.1 m of energy height gained in 0.05 s is 2 m/s,
    // about 394 ft/min.
    const float energy = 0.5f * f.V_msc * f.V_msc + con.g * f.y;
    float te = 0.0f;
    // The first frame has no energy to compare with: no rate rather than a jump from zero.
    if (te_primed && clk.prd > 0.0f && con.g > 0.0f) te = (energy - te_energy_prev) / clk.prd / con.g * con.msctofpm;
    te_energy_prev = energy;
    // A reading that is not finite is stored but not trusted: the next frame skips the comparison
    // and starts afresh.
    te_primed = std::isfinite(energy);
    if (!std::isfinite(te)) te = 0.0f;

    bool own;
    // Type 397 has its own law and any other type uses that of 337. The needle turns about the
    // centre either way, so own is not looked at.
    const dial_piece &law = small_dial_of(ins_type_now == 397 ? 397 : 337)->law[0];
    panel_draw_needle(0, 0, dial_angle(23, 0, te, law.v0, law.v1, law.a0, law.a1, &own), 64);

    // Switched before the tones are worked out, so turning them off silences a running tone in
    // this same frame.
    if (panel_hotspot(44, -45, 10, 0)) te_tone_on = !te_tone_on;
    if (te_tone_on) panel_draw_sprite(44 * ins_size_now, -45 * ins_size_now, 0);

    // A dead band of 10 ft/min either way keeps the tones from chattering in level flight.
    const bool climb = te > 10.0f && te_tone_on, sink = te < -10.0f && te_tone_on;
    // Ended tones are stopped before a new one starts, so a direct change from climb to sink
    // leaves one sounding.
    if (te_climbing && !climb) stop_sound(SND_VARIO_CLIMB);
    if (te_sinking && !sink) stop_sound(SND_VARIO_SINK);
    if (climb && !te_climbing) play_sound(SND_VARIO_CLIMB, 1, 1.0f, 0.01f);
    if (sink && !te_sinking) play_sound(SND_VARIO_SINK, 1, 1.0f, 0.01f);
    te_climbing = climb, te_sinking = sink;
    auto limited = [](float v) { return v < 0.01f ? 0.01f : (v > 2.0f ? 2.0f : v); };
    if (climb) {
        // One figure serves as volume and pitch: 590 ft/min gives 1, and from 1190 up it stays at
        // the limit of 2.
        const float p = limited((te + 10.0f) / 600.0f);
        set_sound_vol_pitch(p, p, SND_VARIO_CLIMB);
    }
    if (sink) {
        // Type 397 falls in pitch as the sink grows: -300 gives 0.5 and -600 reaches the floor of
        // 0.01. The others rise instead: -590 gives 1.
        const float p = limited(ins_type_now == 397 ? (te + 600.0f) / 600.0f : (10.0f - te) / 600.0f);
        set_sound_vol_pitch(p, p, SND_VARIO_SINK);
    }
}

// ---- Clock and timer ---------------------------------------------------------------------------

void panel_timer(int start_stop, int reset)
{
    // A call with either argument set is a command: it changes the timer and returns without
    // drawing, and works without bus power.
    if (start_stop || reset) {
        if (start_stop) msc.timer_running = !msc.timer_running;
        if (reset) msc.timr_time = 0.0f;
        return;
    }
    if (!bus_has_power()) return;
    const int t = ins_type_now;
    const float y = t == 345 || t == 346 ? -25.0f : -10.0f;
    if (panel_hotspot(-15, y, 8, 0)) clock_shows_time = !clock_shows_time;
    if (!clock_shows_time && panel_hotspot(15, y, 8, 0)) {
        // One button steps through start, stop and clear: a running timer stops, a stopped one at
        // zero starts, and a stopped one with time on it goes back to zero.
        if (msc.timer_running) msc.timer_running = 0;
        else if (msc.timr_time == 0.0f) msc.timer_running = 1;
        else msc.timr_time = 0.0f;
    }
    char text[16];
    if (clock_shows_time) {
        const float day = finite_or(msc.locl_time, 0.0f);
        // The time wraps at midnight: 45296 s is 754 whole minutes, shown as 12:34. A negative or
        // non-finite time shows 00:00.
        const int m = day > 0.0f ? static_cast<int>(std::fmod(day, 86400.0f)) / 60 : 0;
        std::snprintf(text, sizeof text, "%02d:%02d", m / 60, m % 60);
    } else {
        const float run = finite_or(msc.timr_time, 0.0f);
        // Limited before the cast, since a float too large for an int has no defined result.
        // Minutes wrap after 99: 3725 s shows 62:05 and 6000 s shows 00:00.
        const int sec = run > 0.0f ? static_cast<int>(run < 359999.0f ? run : 359999.0f) : 0;
        std::snprintf(text, sizeof text, "%02d:%02d", sec / 60 % 100, sec % 60);
    }
    const bool ga = t == 343 || t == 345;
    panel_gfx.string(ga ? 0 : 49, -15, 4 * ins_size_now, text, 9999, ga ? 's' : 'q');
}

// ---- Fuel gauges -------------------------------------------------------------------------------

namespace {

// Tank k of the panel's fuel gauges: the aircraft's tanks first, then the drop tanks still on
// their pylons; a gauge past them all shows an empty tank.
void tank_contents(int k, float *contents, float *capacity)
{
    const pln_struct &a = pln[0];
    // Held to 0 to 3 because it bounds the index into the tank arrays.
    const int tanks = a.num_tanks < 0 ? 0 : (a.num_tanks > 3 ? 3 : a.num_tanks);
    *contents = 0.0f, *capacity = 1.0f;
    if (k < 0) return;
    if (k < tanks) {
        *capacity = a.m_fuel_tot * a.tank_rat[k];
        *contents = flt[0].m_fuel[k];
        return;
    }
    // Counts down over matching stores: with three tanks, gauge 4 starts at 1, passes the first
    // drop tank and takes the second. When a tank leaves its pylon, those after it move up one
    // gauge.
    int drop = k - tanks;
    for (int slot = 0; slot < 24; ++slot) {
        const wpn_struct &w = a.wpn[slot];
        if (w.type != 23 || !wpn_on_pylon(0, slot)) continue;
        if (drop-- == 0) {
            *capacity = w.fuel_warhead_mass_max;
            *contents = w.fuel_warhead_mass_now;
            return;
        }
    }
}

// A tank of no capacity, or figures that are no number, read as empty.
float tank_ratio(int k)
{
    float contents, capacity;
    tank_contents(k, &contents, &capacity);
    // The ratio may exceed 1; the dials hold their needles to the scale themselves.
    const float r = capacity > 0.0f ? contents / capacity : 0.0f;
    return std::isfinite(r) ? r : 0.0f;
}

}  // namespace

void panel_fuel_gauge(int *counter)
{
    const int k = counter ? *counter : 0;
    // The counter belongs to the caller and deals out tanks in drawing order. It moves on for each
    // gauge type, including 349, which reads tanks 0 and 1 whatever k is.
    if (counter) ++*counter;
    const int t = ins_type_now;
    switch (t) {
    case 347:
        // Must be set before the call, which takes the ratio from this global and not from an
        // argument.
        fuel_gauge_ratio = tank_ratio(k);
        panel_engine_readout(0);
        break;
    case 348: {
        bool own;
        // Tanks 0, 1 and 2 use scales 18, 19 and 20; any later tank shares 18.
        const int slot = k == 1 ? 19 : (k == 2 ? 20 : 18);
        const dial_piece &law = small_dial_of(348)->law[0];
        panel_draw_needle(0, 0, dial_angle(slot, 0, tank_ratio(k), law.v0, law.v1, law.a0, law.a1, &own), 57);
        break;
    }
    case 349: {
        float c1, m1, c2, m2;
        tank_contents(0, &c1, &m1);
        tank_contents(1, &c2, &m2);
        // Each needle by its side's law, held to its scale; a tank of no capacity leaves it
        // across the middle.
        auto side = [](float c, float m, int k) {
            // Here k is the side of the gauge, 0 or 1, and hides the outer tank number.
            const small_dial &d = *small_dial_of(349, k);
            const dial_piece &p = d.law[0];
            const float lo = std::fmin(p.a0, p.a1), hi = std::fmax(p.a0, p.a1);
            const float a = m > 0.0f ? small_dial_angle(d, c / m) : 0.5f * (lo + hi);
            return !std::isfinite(a) ? 0.5f * (lo + hi) : (a < lo ? lo : (a > hi ? hi : a));
        };
        const float s = ins_size_now;
        panel_gfx.scissors(-20 * s, -40 * s, 42 * s, 80 * s);
        panel_draw_needle(small_dial_of(349, 0)->pivot_x, 0, side(c1, m1, 0), 42);
        panel_draw_needle(small_dial_of(349, 1)->pivot_x, 0, side(c2, m2, 1), 42);
        panel_gfx.scissors_end();
        break;
    }
    case 350:
        if (bus_has_power()) {
            float contents, capacity;
            tank_contents(k, &contents, &capacity);
            panel_gfx.number(49, -19, 0, finite_or(contents, 0.0f) * con.kgstolbs, 6, 0, 0, 'p');
        }
        break;
    default: break;
    }
}

// ---- Thermometer -------------------------------------------------------------------------------

void panel_thermometer()
{
    // The other types, such as the needle thermometers 352 and 353, are drawn by the engine
    // readouts.
    if (ins_type_now != 351) {
        panel_engine_readout(0);
        return;
    }
    if (!bus_has_power()) return;
    // Switched before drawing, so the number and its letter change together in this frame.
    if (panel_hotspot(25, 0, 8, 0)) oat_celsius = !oat_celsius;
    panel_gfx.number(0, -10, -3, finite_or(outside_temperature(!oat_celsius), 0.0f), 3, 0, 1, 's');
    panel_gfx.string(0, 10, -3, oat_celsius ? "C" : "F", 9999, 's');
}

void small_gauges_reset()
{
    fuel_gauge_ratio = 0.0f;
    radalt_below_dh = 1;
    te_energy_prev = 0.0f;
    te_tone_on = 1;
    // With te_primed false the zero just stored is not compared, so the first frame after a reset
    // shows no rate.
    te_primed = te_climbing = te_sinking = false;
    clock_shows_time = 0;
    oat_celsius = 0;
    for (strike_record &k : strikes) k = {};
    strike_write = 0;
    strike_was_on = false;
}
