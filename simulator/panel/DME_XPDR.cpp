// The DME heads and the transponder of the radio stack. The DME heads only show what the
// navigation update worked out for the receiver they read; the transponder keeps the squawk
// code and mode and flashes its reply lamp on the interrogations it draws from the seeded
// generator, so a run replays the same flashes.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "PANEL_PRIVATE.H"
#include "HL_CLOCK.H"

// Draws two kinds of radio instrument and handles their clicks in the same call. panel_dme applies
// knob and switch clicks to the nav record, picks a source, has dme_read turn its numbers into
// texts, and places those with field according to type and mode. panel_transponder settles the
// reply pulse and the mode first, then edits and shows the code, and lights the lamp last. The
// globals here carry pulse, selected digit and keypad position from one call to the next, so every
// transponder face shares them.
float xpdr_reply_level = 0.0f, xpdr_reply_time = 0.0f;
int xpdr_digit_sel = 0, xpdr_key_pos = 0;

namespace {

void text_at(float x, float y, const char *t, int font)
{
    const float s = ins_size_now;
    panel_gfx.string(49, x * s, y * s, t, 9999, font);
}

// A number of `width` zero-padded digits, its integer part only.
void padded(int v, int width, char *out, std::size_t size)
{
    // int_to_str is given no buffer size, so this scratch must stay longer than the width plus a
    // terminator. The callers here ask for at most 3 digits and limit v to match.
    char digits[16];
    int_to_str(v, digits, width);
    C_to_C(digits, out, size);
}

struct dme_texts {
    char freq[20], dist[20], speed[8], time[8];
};

// src indexes the nav arrays directly, so the caller must have limited it. The frequency text is
// taken from Nfreq[5] whatever src is.
dme_texts dme_read(int src)
{
    dme_texts t{};
    // The sign is dropped before the split: 11030 and -11030 both give 110 and 30, shown as
    // "110.30".
    const int f = nav.Nfreq[5] < 0 ? -nav.Nfreq[5] : nav.Nfreq[5];
    char a[8], b[8];
    padded(f / 100 % 1000, 3, a, sizeof a);
    padded(f % 100, 2, b, sizeof b);
    std::snprintf(t.freq, sizeof t.freq, "%s.%s", a, b);
    const float dist = nav.dmedist[src];
    // The frequency is already filled in at this point, so a head without a usable distance still
    // shows what is tuned beside the dashes.
    if (!nav.has_dme[src] || !std::isfinite(dist)) {
        C_to_C("-----", t.dist);
        C_to_C("---", t.speed);
        C_to_C("---", t.time);
        return t;
    }
    // Distances are nautical miles everywhere; tenths truncated so 999.95 stays 999.9.
    const int tenths = static_cast<int>(clampf(dist, 0.0f, 999.9f) * 10.0f);
    // A distance of 12.37 gives 123 tenths, then "012" and 3, shown as "012.3".
    padded(tenths / 10, 3, a, sizeof a);
    std::snprintf(t.dist, sizeof t.dist, "%s.%d", a, tenths % 10);
    padded(static_cast<int>(clampf(finite_or(nav.dmesped[src], 0.0f), 0.0f, 999.0f)), 3, t.speed, sizeof t.speed);
    // A closing speed near nothing (at rest, or flying an arc) tells no time to the station.
    if (hours_to_go(dist, nav.dmesped[src]) < 0.0f) C_to_C("---", t.time);
    else padded(static_cast<int>(clampf(finite_or(nav.dmetime[src], 0.0f), 0.0f, 999.0f)), 3, t.time, sizeof t.time);
    return t;
}

// A field and its marker sprite at the offset the marker takes after it.
void field(float x, float y, const char *t, int font, int marker)
{
    // Indexed by marker 1 to 4; entry 0 is only a filler. The offsets fit six units a character
    // plus eight: "110.30" has six characters, so 6 * 6 + 8 = 44.
    static const float after[5] = {0, 44, 38, 26, 26};
    const float s = ins_size_now;
    text_at(x, y, t, font);
    panel_draw_sprite((x + after[marker]) * s, (y + 3.0f) * s, marker);
}

// The sign of k gives the direction and its size goes along separately; 0 means the knob was not
// touched and leaves the frequency alone.
int knob_step_at(float x, float y)
{
    const int k = panel_knob_dir(x, y);
    if (k) tune_nav_freq(&nav.Nfreq[5], k, k < 0 ? -k : k);
    return k;
}

}  // namespace

// Clicks are handled before the texts are read, so a changed switch or frequency already shows in
// this call. Without avionics power neither happens.
void panel_dme()
{
    if (!avionics_have_power()) return;
    const int t = ins_type_now;
    const int font = t == 236 || t == 238 ? 'q' : 'p';
    const float s = ins_size_now;
    if (t == 454) knob_step_at(63, -1);
    if (t == 235) knob_step_at(63, -8);
    if (t == 236) knob_step_at(17, -22);

    // Types 235 and 236 have no receiver switch and stay on 5, the receiver whose frequency their
    // knob tunes.
    int src = 5;
    switch (t) {
    case 237:
        if (panel_hotspot(54, -1, 6, 0)) nav.DME_01 = 0;
        if (panel_hotspot(66, -1, 6, 0)) nav.DME_01 = 1;
        panel_draw_sprite((54.0f + 12.0f * float(nav.DME_01)) * s, -1.0f * s, 0);
        src = nav.DME_01;
        break;
    case 235:
        if (panel_hotspot(30, -1, 6, 0)) nav.DME_mode = 1;
        if (panel_hotspot(43, -1, 6, 0)) nav.DME_mode = 2;
        panel_draw_sprite((18.0f + 12.0f * float(nav.DME_mode)) * s, -1.0f * s, 0);
        break;
    case 454:
        for (int m = 0; m < 3; ++m)
            if (panel_hotspot(18.0f + 12.0f * float(m), 4, 6, 0)) nav.DME_mode = m;
        for (int r = 0; r < 2; ++r)
            if (panel_hotspot(30.0f + 12.0f * float(r), -6, 6, 0)) nav.DME_01 = r;
        panel_draw_sprite((18.0f + 12.0f * float(nav.DME_mode)) * s, 4.0f * s, 0);
        panel_draw_sprite((30.0f + 12.0f * float(nav.DME_01)) * s, -6.0f * s, 0);
        src = nav.DME_01;
        break;
    case 236:
        // DME_mode is shared with type 454, which can also set it to 0; a click here turns
        // anything but 1 into 1.
        if (panel_hotspot(24, 20, 6, 0)) nav.DME_mode = nav.DME_mode == 1 ? 2 : 1;
        break;
    case 238:
        if (panel_hotspot(22, -20, 6, 0)) nav.DME_01 = nav.DME_01 ? 0 : 1;
        src = nav.DME_01;
        break;
    default: return;
    }
    // Keeps an odd DME_01 value from indexing outside the nav arrays in dme_read.
    if (src < 0 || src > 5) src = 0;
    const dme_texts r = dme_read(src);
    const int mode = nav.DME_mode;
    struct at {
        bool on;
        float x, y;
    };
    // All four start switched off, so a type and mode without a line below draws no text.
    at fq{}, ds{}, sp{}, tm{};
    if (t == 454 && mode != 1) ds = {true, -76, -8}, sp = {true, -76, 2}, tm = {true, -22, 2};
    // In mode 1 the frequency takes the place at (-76, 2) that speed has in the other modes;
    // distance and time stay put.
    if (t == 454 && mode == 1) fq = {true, -76, 2}, ds = {true, -76, -8}, tm = {true, -22, 2};
    if (t == 235 && mode == 1) fq = {true, -76, -1}, ds = {true, -22, -1};
    if (t == 235 && mode == 2) sp = {true, -76, -1}, tm = {true, -22, -1};
    if (t == 236 && mode == 1) fq = {true, -35, 20}, ds = {true, -35, 10};
    if (t == 236 && mode == 2) sp = {true, -35, 20}, tm = {true, -35, 10};
    if (t == 237) ds = {true, -76, -1}, sp = {true, -30, -1}, tm = {true, 0, -1};
    if (t == 238) ds = {true, -35, 20}, sp = {true, -35, 10}, tm = {true, 0, 10};
    if (fq.on) field(fq.x, fq.y, r.freq, font, 1);
    if (ds.on) field(ds.x, ds.y, r.dist, font, 2);
    if (sp.on) field(sp.x, sp.y, r.speed, font, 3);
    if (tm.on) field(tm.x, tm.y, r.time, font, 4);
}

// With ident 1 the call only arms the ident and returns before any drawing or knob handling. With
// 0 the face's own ident button is tested as well.
void panel_transponder(int ident)
{
    const int t = ins_type_now;
    const int face = t == 240 ? 1 : t == 241 ? 2 : t == 475 ? 3 : 0;
    static const float ident_at[4][2] = {{-68, 8}, {-3, -12}, {17, -15}, {4, -9}};
    static const float knob_at[4][2] = {{62, -2}, {-19, -20}, {50, -17}, {27, -5}};
    static const float lamp_at[4][2] = {{-66, -6}, {-34, -31}, {-16, 21}, {4, 8}};
    const float s = ins_size_now;
    const float now = msc.totl_time;

    // About one interrogation a second, each a short pulse of a random height.
    if (now > xpdr_reply_time) {
        // Comparing the draw with clk.prd keeps the rate independent of the frame rate: for even
        // draws over 0 to 1, a period of 0.02 passes about one call in 50. Each draw advances the
        // seeded generator, so moving or adding one changes a replay.
        const float r = kv_rand_draw_unit();
        if (r < clk.prd) {
            const float p = kv_rand_draw_unit(0.5f);
            xpdr_reply_level = p;
            xpdr_reply_time = now + p;
        }
    }
    if (ident == 1 || (ident == 0 && panel_hotspot(ident_at[face][0], ident_at[face][1], 8, 0))) {
        // The level exceeds the delay by 0.01, so the lamp formula below gives 4 * 0.01 = 0.04 on
        // this very call. At zero the lamp would count as dark and transponder_id would be cleared
        // at once.
        xpdr_reply_level = 2.41f;
        xpdr_reply_time = now + 2.4f;
        set.transponder_id = 1;
    }
    if (set.transponder_mode == 3) {
        // Level 1 at zero distance in time comes to 4, limited to 1, so mode 3 holds the lamp
        // steadily at full.
        xpdr_reply_level = 1.0f;
        xpdr_reply_time = now;
    }
    if (ident == 1) return;

    const float kx = knob_at[face][0], ky = knob_at[face][1];
    const float turned = float(set.transponder_mode) + panel_hotspot_half(kx, ky, 10, 1, 0, 0);
    set.transponder_mode = static_cast<int>(clampf(turned, 0.0f, 3.0f));
    panel_draw_sprite(kx * s, ky * s, set.transponder_mode);

    if (!avionics_have_power() || set.transponder_mode == 0) return;

    int *code = &nav.transponder;
    const int c = *code < 0 ? -*code : *code;
    // Split before any edit below, so the digits drawn are the ones the code had on entry and a
    // change shows on the next call.
    int d[4] = {c / 1000 % 10, c / 100 % 10, c / 10 % 10, c % 10};
    if (face == 0) {
        static const float knobs[4] = {-37, -14, 9, 32}, digits[4] = {-38, -15, 8, 31};
        for (int k = 0; k < 4; ++k) {
            const int step = static_cast<int>(panel_hotspot_half(knobs[k], -11, 10, 1, 0, 0));
            if (step) tune_xpdr_code(code, step, k + 1);
        }
        for (int k = 0; k < 4; ++k) panel_gfx.number(49, digits[k] * s, 5 * s, float(d[k]), 1, 0, 0, 'p');
    } else if (face == 1) {
        const int k = panel_knob_dir(16, -21);
        // Steps of 1 move the selected digit, steps of 2 change it. The double remainder wraps
        // below zero too: from 0, a step of -1 gives 3.
        if (k == 1 || k == -1) xpdr_digit_sel = ((xpdr_digit_sel + k) % 4 + 4) % 4;
        if (k == 2 || k == -2) tune_xpdr_code(code, k > 0 ? 1 : -1, xpdr_digit_sel + 1);
        static const float digits[4] = {-25, -15, -5, 5};
        for (int j = 0; j < 4; ++j) panel_gfx.number(49, digits[j] * s, 17 * s, float(d[j]), 1, 0, 0, 'q');
        const int sel = xpdr_digit_sel < 0 || xpdr_digit_sel > 3 ? 0 : xpdr_digit_sel;
        panel_gfx.string(49, digits[sel] * s, 15 * s, "_", 9999, 'q');
    } else {
        const bool big = face == 2;
        const float half = big ? 7.0f : 5.0f;
        const float cols[3] = {big ? -30.0f : -41.0f, big ? -16.0f : -27.0f, big ? -2.0f : -13.0f};
        const float rows[3] = {big ? 11.0f : 10.0f, big ? -4.0f : 0.0f, big ? -19.0f : -10.0f};
        // Key values by row and column; -1 clears.
        static const int keys[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 0, -1}};
        // Keys edit this copy, which is written back whole. With code 1200 and position 0, key 7
        // gives 7200 and moves on to position 1.
        int n[4] = {d[0], d[1], d[2], d[3]};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                if (!panel_hotspot(cols[col], rows[row], half, 0)) continue;
                const int v = keys[row][col];
                if (v < 0) {
                    // Clearing only returns entry to the first digit; the code itself stays until
                    // new keys overwrite it.
                    xpdr_key_pos = 0;
                } else {
                    const int pos = xpdr_key_pos < 0 || xpdr_key_pos > 3 ? 0 : xpdr_key_pos;
                    n[pos] = v;
                    xpdr_key_pos = (pos + 1) % 4;
                }
            }
        const float xs = big ? 27.0f : 14.0f, y = big ? 8.0f : 4.0f;
        for (int j = 0; j < 4; ++j) panel_gfx.number(49, (xs + 8.0f * float(j)) * s, y * s, float(d[j]), 1, 0, 0, 'r');
        *code = n[0] * 1000 + n[1] * 100 + n[2] * 10 + n[3];
    }

    // The pulse is a triangle around xpdr_reply_time. A level of 0.3 set to peak 0.3 s ahead
    // starts at 0, is cut off at 1 near the peak, and is out again 0.6 s after it began.
    const float level = clampf(4.0f * (xpdr_reply_level - std::fabs(now - xpdr_reply_time)), 0.0f, 1.0f);
    const int m = set.transponder_mode;
    set.transponder_light = level > 0.0f && (m == 2 || m == 3) ? 1 : 0;
    if (set.transponder_light) {
        const float cx = lamp_at[face][0] * s, cy = lamp_at[face][1] * s;
        const float texel = 1.0f / 512.0f;
        float q[16];
        // Only the lamp's centre follows the instrument size; the lamp itself stays 8 units
        // across.
        panel_box_quad(q, cx - 4.0f, cy - 4.0f, cx + 4.0f, cy + 4.0f, 160 * texel, 325 * texel, 168 * texel,
                       333 * texel);
        panel_gfx.quads(near_tex(), 49, level, q, 1, 1, BLEND_ON);
    } else {
        // The ident ends when its pulse has faded, so the lamp doubles as the ident's timer.
        set.transponder_id = 0;
    }
}
