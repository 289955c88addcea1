// Generated gauge scales: dials and tapes whose printed scale depends on the aircraft draw
// it here, the tick spacing chosen from the spread of values the instrument shows, with the
// speed and rpm bands, and the value-to-position law the needles share with the scale.
#include <cmath>

#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "PANEL_PRIVATE.H"

namespace {

const float texel = 1.0f / 512.0f;
const float deg = 0.017453293f;
// Clear space between a scale's ticks and its numerals, panel units (a unit more than rounding
// the numeral to whole units can take away).
const float label_gap = 1.5f;

float round_away(float v) { return v < 0.0f ? -std::floor(-v + 0.5f) : std::floor(v + 0.5f); }

float linear(float v0, float p0, float v1, float p1, float v)
{
    if (v1 == v0) return p0;
    const float p = p0 + (v - v0) / (v1 - v0) * (p1 - p0);
    const float lo = p0 < p1 ? p0 : p1, hi = p0 < p1 ? p1 : p0;
    return p < lo ? lo : (p > hi ? hi : p);
}

// One band: a strip of quads between radii r1 and r2 from angle a0 to a1 (radians) in steps
// of 0.1, about (cx, cy), untextured.
void band(int colour, float cx, float cy, float r1, float r2, float a0, float a1)
{
    if (!std::isfinite(a0) || !std::isfinite(a1)) return;
    enum { MOST = 80 };  // a whole turn in 0.1 steps
    float q[16 * MOST];
    int n = 0;
    for (float a = a0; a + 0.1f <= a1 + 1e-4f && n < MOST; a += 0.1f, ++n) {
        const float b = a + 0.1f;
        const float v[16] = {cx + r1 * std::sin(a), cy + r1 * std::cos(a), 0, 0, cx + r2 * std::sin(a), cy + r2 * std::cos(a),
                             0, 0, cx + r2 * std::sin(b), cy + r2 * std::cos(b), 0, 0, cx + r1 * std::sin(b),
                             cy + r1 * std::cos(b), 0, 0};
        for (int k = 0; k < 16; ++k) q[16 * n + k] = v[k];
    }
    if (n > 0) panel_gfx.quads(0, colour, 1.0f, q, n, 0, BLEND_OFF);
}

struct step_row {
    float at_least, minor, major, label_div;
};
const step_row steps[] = {
    {40000000, 2000000, 10000000, 100000}, {20000000, 1000000, 5000000, 100000}, {8000000, 500000, 2000000, 100000},
    {4000000, 200000, 1000000, 10000},     {2000000, 100000, 500000, 10000},     {800000, 50000, 200000, 10000},
    {400000, 20000, 100000, 1000},         {200000, 10000, 50000, 1000},         {80000, 5000, 20000, 1000},
    {40000, 2000, 10000, 1000},            {20000, 1000, 5000, 1000},            {8000, 500, 2000, 100},
    {4000, 200, 1000, 100},                {2000, 100, 500, 100},                {800, 50, 200, 100},
    {400, 20, 100, 10},                    {200, 10, 50, 10},                    {80, 5, 20, 10},
    {40, 2, 10, 10},                       {20, 1, 5, 1},                        {8, 0.5f, 2, 1},
    {4, 0.2f, 1, 1},                       {2, 0.1f, 0.5f, 0.1f},
};

bool scale_labels_touch(float x1, float y1, int digits1, float x2, float y2, int digits2)
{
    // A numeral's ink: 5 units a digit across less the last column, 8 rows from its base row
    // up; a unit of clear space kept between two rows, and three beside each other, three times
    // the gap between a numeral's own digits (at one, "40" and "60" read as "4060").
    const float w1 = 5.0f * float(digits1) - 1.0f, w2 = 5.0f * float(digits2) - 1.0f;
    return x1 < x2 + w2 + 3.0f && x2 < x1 + w1 + 3.0f && y1 < y2 + 9.0f && y2 < y1 + 9.0f;
}

// Slots may abut (the engine columns do), so a numeral reaching past its own slot's picture
// runs into the next slot's numerals (the eight-engine dials' "600" over "200"): it is left
// out, alike wherever the slot stands.
bool past_own_slot(float left, float base, int digits)
{
    if (ins_slot_now < 0 || ins_slot_now >= 200) return false;
    const pln_struct &a = pln[0];
    const float hw = 0.5f * a.ins_delx[ins_slot_now] * a.ins_size[ins_slot_now];
    const float hh = 0.5f * a.ins_dely[ins_slot_now] * a.ins_size[ins_slot_now];
    if (!(hw > 0.0f) || !(hh > 0.0f)) return false;  // a slot of no known size bounds nothing
    const float w = 5.0f * float(digits) - 1.0f;
    return left < -hw || left + w > hw || base < -hh || base + 8.0f > hh;
}

}  // namespace

void gauge_scale_steps(float spread, float *minor, float *major, float *label_div)
{
    for (const step_row &r : steps)
        if (spread >= r.at_least) {
            *minor = r.minor, *major = r.major, *label_div = r.label_div;
            return;
        }
    *minor = 0.05f, *major = 0.2f, *label_div = 0.1f;
}

float gauge_value_to_pos(const gauge_scale &g, float value)
{
    if (g.custom >= 0 && g.custom < 50 && pln[0].cus_rnd_use[g.custom] && pln[0].cus_non_lin[g.custom]) {
        const float L = pln[0].cus_rnd_lo_val[g.custom], H = pln[0].cus_rnd_hi_val[g.custom];
        const float D = pln[0].cus_doub_val[g.custom];
        const float m = (g.hi_pos - g.lo_pos) / ((D - L) + 0.5f * (H - D));
        if (std::isfinite(m)) {  // a broken custom range falls back to the plain law
            const float p = value < D ? g.lo_pos + m * (value - L) : g.lo_pos + m * (D - L) + 0.5f * m * (value - D);
            const float lo = g.lo_pos < g.hi_pos ? g.lo_pos : g.hi_pos, hi = g.lo_pos < g.hi_pos ? g.hi_pos : g.lo_pos;
            return p < lo ? lo : (p > hi ? hi : p);
        }
    }
    return linear(g.lo_val, g.lo_pos, g.hi_val, g.hi_pos, value);
}

void draw_gauge_scale(gauge_scale &g, float x, float y, int mode)
{
    const float size = ins_size_now;
    if (!(size > 0.0f) || !std::isfinite(g.lo_val) || !std::isfinite(g.hi_val) || !std::isfinite(g.lo_pos) ||
        !std::isfinite(g.hi_pos))
        return;
    const float k = g.airspeed_style ? 1.5f : 1.0f;
    // Whole positions and the whole values there.
    const float p_lo = std::trunc(g.lo_pos);
    float p_hi = std::trunc(g.hi_pos);
    const float p_top = std::trunc(g.lo_pos + 360.0f);
    if (p_hi < p_lo) p_hi = p_lo;
    if (p_hi > p_top) p_hi = p_top;
    auto value_at = [&](float p) {
        if (g.hi_pos == g.lo_pos) return 0.5f * (g.lo_val + g.hi_val);
        return linear(g.lo_pos, g.lo_val, g.hi_pos, g.hi_val, p);
    };
    const float v_lo = std::trunc(value_at(p_lo)), v_hi = std::trunc(value_at(p_hi));
    float spread = v_hi - v_lo;
    if (g.full_dial) spread *= std::fmod(std::fmod(p_hi - p_lo, 360.0f) + 360.0f, 360.0f) / 330.0f;
    spread /= size;
    float minor, major, label_div;
    gauge_scale_steps(spread, &minor, &major, &label_div);
    if (g.label_div_one) label_div = 1.0f;
    g.lo_val = round_away(g.lo_val / major) * major;
    const float first = std::trunc(round_away(v_lo / major) * major);

    // In a run of engine-column slots the bands and ticks come in the first layer, the numerals
    // in the second.
    const bool under = panel_layer_now != 2, over = panel_layer_now != 1;
    const float cx = x * size, cy = y * size;
    auto angle_of = [&](float v) { return gauge_value_to_pos(g, v) * deg; };
    if (under && g.full_dial && g.airspeed_bands) {
        const pln_struct &a = pln[0];
        const float u = a.asi_kts ? 1.0f : con.nm_to_sm;
        const float vso = a.Vso_kts * u, vs = a.Vs_kts * u, vfe = a.Vfe_kts * u, vno = a.Vno_kts * u;
        const float vne = a.Vne_kts * u, vmca = a.Vmca_kts * u, vyse = a.Vyse_kts * u;
        const float s = size;
        if (vno > 0 && vne > 0) band(3, cx, cy, 49 * s, 52 * s, angle_of(vno), angle_of(vne));
        if (vs > 0 && vno > 0) band(1, cx, cy, 49 * s, 52 * s, angle_of(vs), angle_of(vno));
        if (vso > 0 && vfe > 0) band(0, cx, cy, 51 * s, 54 * s, angle_of(vso), angle_of(vfe));
        if (vne > 0) band(9, cx, cy, 49 * s, 54 * s, angle_of(vne) - 0.06f, angle_of(vne) + 0.06f);
        if (vmca > 0) band(9, cx, cy, 49 * s, 54 * s, angle_of(vmca) - 0.06f, angle_of(vmca) + 0.06f);
        if (vyse > 0) band(4, cx, cy, 49 * s, 54 * s, angle_of(vyse) - 0.06f, angle_of(vyse) + 0.06f);
    }
    if (under && g.full_dial && g.rpm_kind) {
        const pln_struct &a = pln[0];
        const bool engine = g.rpm_kind == 1;
        const float lo = (engine ? a.RSC_mingreen_ENGN : a.RSC_mingreen_PROP) * con.rsctorpm;
        const float hi = (engine ? a.RSC_maxgreen_ENGN : a.RSC_maxgreen_PROP) * con.rsctorpm;
        const float red = (engine ? a.RSC_redline_ENGN : a.RSC_redline_PROP) * con.rsctorpm;
        band(1, cx, cy, 19 * size, 22 * size, angle_of(lo), angle_of(hi));
        band(9, cx, cy, 16 * size, 22 * size, angle_of(red) - 0.1f, angle_of(red) + 0.1f);
    }

    const int colour = mode ? 49 : 0;
    const int font = g.airspeed_style ? 't' : 'u';
    const int tex = near_tex();
    enum { MOST_TICKS = 400 };
    // The labels are drawn after all the ticks: their font is in the other atlas image, and
    // one switch of image a scale keeps the pass's draws few.
    struct label {
        float x, y;
        int place[3], digits;
        bool point;
    };
    static label labels[MOST_TICKS];
    int n_labels = 0;
    int count = 0;
    for (float t = first; t < v_hi + minor && count < MOST_TICKS; t += minor, ++count) {
        const float pos = gauge_value_to_pos(g, t);
        const float ratio = t / major;
        // The numeral this tick would carry: its digits and the width of their ink.
        const bool point = v_hi < 10.0f;
        const float n = std::fabs(t / label_div) * (point ? 100.0f : 1.0f);
        const int digits = n < 10 ? 1 : (n < 100 ? 2 : 3);
        const float label_w = 5.0f * float(digits) - 1.0f;
        const float sign = t > 0 ? 1.0f : (t < 0 ? -1.0f : 0.0f);
        const bool is_major = std::fabs(ratio - std::trunc(ratio + 0.00001f * sign)) < 0.00002f;
        const float s1 = (is_major ? 330 : 338) * texel, s2 = (is_major ? 333 : 341) * texel;
        float q[16], lx, ly;
        if (g.full_dial) {
            const float r_in = (g.airspeed_style ? 42 : 15) * size, r_out = (g.airspeed_style ? 57 : 25) * size;
            const float a = pos * deg, sa = std::sin(a), ca = std::cos(a), w = k * size;
            // Across the radius: the tick's two long sides w either side of it.
            const float v[16] = {cx + r_in * sa - w * ca, cy + r_in * ca + w * sa, s1, 98 * texel,
                                 cx + r_out * sa - w * ca, cy + r_out * ca + w * sa, s1, 108 * texel,
                                 cx + r_out * sa + w * ca, cy + r_out * ca - w * sa, s2, 108 * texel,
                                 cx + r_in * sa + w * ca, cy + r_in * ca - w * sa, s2, 98 * texel};
            for (int i = 0; i < 16; ++i) q[i] = v[i];
            // The numeral's nearest point a gap beyond the ticks' outer end, or on an airspeed
            // dial its farthest corner a gap inside their inner end: the glyphs keep their size
            // while the radius shrinks, and at 1024 x 768 the four-engine gauges' ticks ran into
            // them.
            const float a_half = 0.5f * label_w * std::fabs(sa) + 4.0f * std::fabs(ca);
            float r_label = r_out + label_gap + a_half;
            if (g.airspeed_style) {
                // The corner (r |sa| + w/2, r |ca| + 4) within r_in less the gap.
                const float reach = r_in - label_gap, c = 0.25f * label_w * label_w + 16.0f - reach * reach;
                r_label = -a_half + std::sqrt(std::fmax(a_half * a_half - c, 0.0f));
            }
            lx = cx + r_label * sa, ly = cy + r_label * ca;
        } else {
            const float x1 = cx + size, x2 = cx + size + 10 * k * size, yc = cy + pos, h = k * size;
            panel_box_quad(q, x1, yc - h, x2, yc + h, s1, 98 * texel, s2, 108 * texel);
            lx = x2 + label_gap + 0.5f * label_w, ly = yc;
        }
        if (under) panel_gfx.quads(tex, colour, 1.0f, q, 1, 1, BLEND_ON);
        if (!is_major || !over) continue;
        const int whole = static_cast<int>(n + 0.0001f);
        const float left = std::round(lx - 0.5f * label_w), base = std::round(ly) - 4;
        // A numeral that would touch one already placed is left out: on the small dials the
        // glyphs keep their size while the radius shrinks, and at 1024 x 768 the four-engine
        // gauges' "20 80" ran over "40 60".
        bool clear = !past_own_slot(left, base, digits);
        for (int j = 0; j < n_labels && clear; ++j)
            clear = !scale_labels_touch(labels[j].x, labels[j].y, labels[j].digits, left, base, digits);
        if (clear) labels[n_labels++] = {left, base, {whole / 100 % 10, whole / 10 % 10, whole % 10}, digits, point};
    }
    for (int k = 0; k < n_labels; ++k) {
        const label &l = labels[k];
        if (l.point) panel_gfx.glyph(colour, 1.0f, l.x + 2, l.y - 2, '.', font);
        for (int d = 3 - l.digits, i = 0; d < 3; ++d, ++i)
            panel_gfx.glyph(colour, 1.0f, l.x + 5.0f * float(i), l.y, '0' + l.place[d], font);
    }
}
