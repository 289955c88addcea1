// The small instruments the panel pass draws itself: the tail number, starter button, turn
// needles, slip ball, marker lights, g-meter, suction gauge, stall light, clocks, hobbs meter,
// audio mutes, reaction-control jet buttons, airspeed trend and jettison load.
#include <cmath>
#include <cstring>

#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "PANEL_PRIVATE.H"
#include "SMALL_DIALS.H"
#include "HL_CLOCK.H"

float asi_trend_prev;
unsigned char asi_trend_init;

void ins_tail_number(const panel_call &)
{
    char text[sizeof pln[0].tailnum + 1];
    std::memcpy(text, pln[0].tailnum, sizeof pln[0].tailnum);
    text[sizeof pln[0].tailnum] = 0;  // a file's unterminated tail number reads no further
    panel_gfx.string(10, -16, -4, text, 9999, 'd');
}

void ins_starter(const panel_call &c)
{
    if (c.instance < 0 || c.instance >= 8) return;
    // Engaged for two frame periods after the last frame that holds it.
    if (panel_hotspot(0, 0, 10, 1) && bus_has_power()) set.starter_duration[c.instance] = 2.0f * clk.prd;
}

void ins_turn_coordinator(const panel_call &) { panel_draw_needle(0, 0, flt[0].turnrate_roll + 90.0f, 15); }
void ins_turn_rate(const panel_call &) { panel_draw_needle(0, 0, flt[0].turnrate_noroll, 16); }
void ins_slip_ball(const panel_call &) { panel_draw_sprite(-flt[0].slip * ins_size_now, 0, 0); }

void ins_marker_lights(const panel_call &)
{
    if (nav.OM_lit) panel_draw_sprite(-11.0f * ins_size_now, 0, 0);
    if (nav.MM_lit) panel_draw_sprite(0, 0, 1);
    if (nav.IM_lit) panel_draw_sprite(11.0f * ins_size_now, 0, 2);
}

void ins_g_needle(const panel_call &) { panel_draw_needle(0, 0, small_dial_angle(*small_dial_of(329), flt[0].g_nrml), 65); }

void ins_g_digits(const panel_call &)
{
    panel_draw_readout(0, 9, -13, 9, 0, 57.0f * ins_size_now, -999, flt[0].g_nrml, 0.5f, 1, 20, 2, 0, 'n');
}

void ins_suction(const panel_call &)
{
    panel_draw_needle(0, 0, small_dial_angle(*small_dial_of(338), flt[0].vacuum * suction_full_inhg), 58);
}

void ins_stall_light(const panel_call &)
{
    if (bus_has_power() && flt[0].stallwarning) panel_draw_sprite(0, 0, 0);
}

void ins_clock(const panel_call &c)
{
    const float t = msc.locl_time;
    if (!std::isfinite(t)) return;
    const float h = t / 3600.0f, H = std::trunc(h), m = t / 60.0f - 60.0f * H, M = std::trunc(m);
    const float s = t - 3600.0f * H - 60.0f * M;
    if (c.type == 342) {
        // Months are counted as 30 days.
        const int d = msc.locl_date_jan1 < 0 ? 0 : msc.locl_date_jan1;
        panel_gfx.number(49, -12, 11, float(d / 30 + 1), 2, 0, 0, 'r');
        panel_gfx.number(49, 2, 11, float(d % 30 + 1), 2, 0, 0, 'r');
        panel_gfx.number(49, -12, -22, H, 2, 0, 0, 'r');
        panel_gfx.number(49, 2, -22, M, 2, 0, 0, 'r');
    }
    panel_draw_needle(0, 0, h * 360.0f / 12.0f, 41);
    panel_draw_needle(0, 0, m * 360.0f / 60.0f, 42);
    panel_draw_needle(0, 0, s * 360.0f / 60.0f, 43);
}

void ins_hobbs(const panel_call &)
{
    // A made-up starting reading that stays the same for one aircraft, plus the running time.
    const size_t n = strnlen(pln[0].path, sizeof pln[0].path);
    panel_draw_counter(-15, -6, 1000.0f * randrat[n % 10000] + clk.elapsed_time / 360.0f, 4);
}

void ins_audio_mute(const panel_call &c)
{
    if (!panel_hotspot(0, 0, 10, 0)) return;
    if (c.type == 377) nav.marker_audio_working = 0;
    else nav.gear_audio_working = 0;
}

void ins_jet_button(const panel_call &c)
{
    // The jet fires while the button is held.
    if (!panel_hotspot(0, 0, 12, 1)) return;
    flt[0].rocket_mode = c.type;
    flt[0].rocket_timeout = clk.elapsed_time + 2.0f * clk.prd;
}

void ins_airspeed_trend(const panel_call &)
{
    const float v = flt[0].V_ind_kts;
    if (!std::isfinite(v)) return;
    if (!asi_trend_init) asi_trend_prev = v, asi_trend_init = 1;
    const float rate = clk.prd > 0.0f ? (v - asi_trend_prev) / clk.prd : 0.0f;
    asi_trend_prev = v;
    const float limit = 62.0f * ins_size_now;
    float y = 4.0f * rate * ins_size_now;
    y = y < -limit ? -limit : (y > limit ? limit : y);
    panel_gfx.line(59, 1.0f, 0, 0, 0, y);
    panel_gfx.line(59, 1.0f, -4, y, 4, y);
}

void ins_jettison_load(const panel_call &)
{
    if (!bus_has_power()) return;
    ins_type_now = 22;  // type 22's lit segment; it stays the current type until the next slot
    // No load to carry, or a ratio that is no number, shows no segment.
    if (!(pln[0].m_jettison > 0.0f)) return;
    const float ratio = flt[0].m_jettison / pln[0].m_jettison;
    if (!std::isfinite(ratio)) return;
    float segments = std::floor(std::fabs(ratio * 9.0f) + 0.5f);
    if (ratio < 0.0f) segments = 0.0f;
    const int n = segments > 9.0f ? 9 : static_cast<int>(segments);
    for (int j = 0; j < n; ++j) panel_draw_sprite(-30.0f * ins_size_now + float(j) * 7.5f * ins_size_now, 0, 1);
}
