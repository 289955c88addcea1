// The audio selector and the radio heads. Every knob goes through the shared tuning services,
// so a head, a key and a cockpit device step a frequency the same way and a head always
// shows the current state whichever of them changed it.
#include <utility>

#include "HL_TYPES.H"
#include "PANEL_PRIVATE.H"

int radio_head_select = 0;
int adf_cursor = 1;
int multi_adf_cursor = 1;

namespace {

void number(float x, float y, float value, int digits, int decimals, int font)
{
    const float s = ins_size_now;
    panel_gfx.number(49, x * s, y * s, value, digits, decimals, 0, font);
}
void mhz(float x, float y, int freq, int font) { number(x, y, float(freq) / 100.0f, 5, 2, font); }
void khz(float x, float y, int freq, int font) { number(x, y, float(freq), 3, 0, font); }
void cursor_mark(float x, float y, int font)
{
    const float s = ins_size_now;
    panel_gfx.string(49, x * s, y * s, "_", 9999, font);
}

// The digit cursor one step right (+1) or left (-1), within 1..3.
void move_cursor(int *cursor, int k)
{
    *cursor += k > 0 ? 1 : -1;
    if (*cursor > 3) *cursor = 1;
    if (*cursor < 1) *cursor = 3;
}

// Layout A: one click square per digit, the active frequency tuned directly.
void adf_plain(int r, int font)
{
    static const float xs[3] = {-18, 0, 18};
    for (int digit = 1; digit <= 3; ++digit) {
        const int d = static_cast<int>(panel_hotspot_half(xs[digit - 1], -10, 8, 1, 1, 0));
        // Called with 0 too, so the frequency is always held to its three lowest digits.
        tune_adf_freq(&nav.Nfreq[r], d, digit);
    }
    khz(-10, 2, nav.Nfreq[r], font);
}

// Layout B: a concentric knob moving a digit cursor and stepping the standby digit under it.
void adf_flip_flop(int r, int font)
{
    const int k = panel_knob_dir(16, -21);
    if (k == 1 || k == -1) move_cursor(&adf_cursor, k);
    if (k == 2 || k == -2) tune_adf_freq(&nav.NfreqSTDBY[r], k > 0 ? 1 : -1, adf_cursor);
    khz(-15, 23, nav.Nfreq[r], font);
    khz(-15, 13, nav.NfreqSTDBY[r], font);
    cursor_mark(6.0f * float(adf_cursor) - 21.0f, 10, font);
    if (panel_hotspot(25, 18, 5, 0)) std::swap(nav.Nfreq[r], nav.NfreqSTDBY[r]);
}

// Layout C: NAV and COM heads, one receiver or both side by side.
void nav_com(int r, int has_nav, int has_com, int style, int font)
{
    const bool both = has_nav && has_com;
    struct place {
        float x, y;
    };
    // [style][both]
    static const place nav_knob[2][2] = {{{10, -15}, {51, -15}}, {{15, -22}, {56, -22}}};
    static const place com_knob[2][2] = {{{10, -15}, {-31, -15}}, {{15, -22}, {-24, -22}}};
    static const place nav_win[2][2] = {{{-16, 8}, {25, 8}}, {{-31, 23}, {10, 23}}};
    static const place com_win[2][2] = {{{-16, 8}, {-57, 8}}, {{-31, 23}, {-70, 23}}};
    const place nk = nav_knob[style][both], ck = com_knob[style][both];
    const place nw = nav_win[style][both], cw = com_win[style][both];
    if (has_nav) {
        const int k = panel_knob_dir(nk.x, nk.y);
        if (k) tune_nav_freq(style ? &nav.NfreqSTDBY[r] : &nav.Nfreq[r], k, k < 0 ? -k : k);
    }
    if (has_com) {
        const int k = panel_knob_dir(ck.x, ck.y);
        if (k) tune_com_freq(style ? &nav.CfreqSTDBY[r] : &nav.Cfreq[r], k, k < 0 ? -k : k);
    }
    if (has_nav) mhz(nw.x, nw.y, nav.Nfreq[r], font);
    if (has_com) mhz(cw.x, cw.y, nav.Cfreq[r], font);
    if (!style) return;
    if (has_nav) mhz(nw.x, nw.y - 10, nav.NfreqSTDBY[r], font);
    if (has_com) mhz(cw.x, cw.y - 10, nav.CfreqSTDBY[r], font);
    if (has_com && panel_hotspot(ck.x + 9, ck.y + 42, 6, 0)) std::swap(nav.Cfreq[r], nav.CfreqSTDBY[r]);
    if (has_nav && panel_hotspot(nk.x + 9, nk.y + 42, 6, 0)) std::swap(nav.Nfreq[r], nav.NfreqSTDBY[r]);
}

// Layout D: six selector buttons choose the receiver one knob and one flip-flop work on.
void multi_radio(int font)
{
    const bool a = ins_type_now == 231;
    const float half = a ? 10.0f : 7.0f;
    const float cols[3] = {a ? -45.0f : -37.0f, a ? -18.0f : -14.0f, 9.0f};
    const float rows[2] = {a ? -7.0f : 0.0f, a ? -27.0f : -10.0f};
    const float knob_x = a ? 54.0f : 37.0f, knob_y = a ? -18.0f : 0.0f;
    const float act_x = a ? -64.0f : -40.0f, stby_x = a ? 20.0f : 15.0f, win_y = a ? 15.0f : 8.0f;
    const float ff_y = a ? 18.0f : 14.0f, ff_half = a ? 8.0f : 6.0f;
    const float s = ins_size_now;

    for (int b = 0; b < 6; ++b)
        if (panel_hotspot(cols[b / 2], rows[b % 2], half, 0)) radio_head_select = b;
    if (radio_head_select < 0 || radio_head_select > 5) radio_head_select = 0;
    const int n = radio_head_select;
    // The chosen receiver's key lit: its lamp over the key the face draws, and on 231 the
    // indicator above it.
    const float bx = cols[n / 2], by = rows[n % 2];
    panel_draw_sprite(bx * s, by * s, n);
    if (a) panel_draw_sprite(bx * s, (by + 9.0f) * s, 10 + n);

    const int k = panel_knob_dir(knob_x, knob_y);
    int *active = nullptr, *standby = nullptr;
    if (n <= 1) {
        active = &nav.Nfreq[n], standby = &nav.NfreqSTDBY[n];
        if (k) tune_nav_freq(standby, k, k < 0 ? -k : k);
        mhz(act_x, win_y, *active, font);
        mhz(stby_x, win_y, *standby, font);
    } else if (n <= 3) {
        active = &nav.Cfreq[n - 2], standby = &nav.CfreqSTDBY[n - 2];
        if (k) tune_com_freq(standby, k, k < 0 ? -k : k);
        mhz(act_x, win_y, *active, font);
        mhz(stby_x, win_y, *standby, font);
    } else {
        active = &nav.Nfreq[n - 2], standby = &nav.NfreqSTDBY[n - 2];
        if (k == 1 || k == -1) move_cursor(&multi_adf_cursor, k);
        if (k == 2 || k == -2) tune_adf_freq(standby, k > 0 ? 1 : -1, multi_adf_cursor);
        khz(act_x, win_y, *active, font);
        khz(stby_x, win_y, *standby, font);
        cursor_mark(stby_x + 6.0f * float(multi_adf_cursor - 1), win_y - 2.0f, font);
    }
    if (panel_hotspot(0, ff_y, ff_half, 0)) std::swap(*active, *standby);
}

}  // namespace

void panel_audio_select()
{
    if (!bus_has_power()) return;
    struct button {
        int value;  // -1: the marker tones
        float x211, y211, x212, y212;
    };
    static const button buttons[8] = {{10, -17, 6, -78, 2}, {11, -17, -6, -56, 2}, {0, 10, 6, -34, 2},
                                      {1, 10, -6, -12, 2},  {2, 37, 6, 10, 2},     {3, 37, -6, 32, 2},
                                      {5, 64, 6, 54, 2},    {-1, 64, -6, 76, 2}};
    const bool one_row = ins_type_now == 212;
    const float s = ins_size_now;
    for (int b = 0; b < 8; ++b) {
        const button &k = buttons[b];
        const float x = one_row ? k.x212 : k.x211, y = one_row ? k.y212 : k.y211;
        if (panel_hotspot(x, y, 8, 0)) {
            if (k.value < 0) nav.marker_out = nav.marker_out ? 0 : 1;
            else nav.audio_out = k.value;
        }
        const bool lit = k.value < 0 ? nav.marker_out != 0 : nav.audio_out == k.value;
        if (lit) panel_draw_sprite(x * s, y * s, b);
    }
}

void panel_radio_heads(int radio, int has_nav, int has_com, int has_adf, int style)
{
    if (!avionics_have_power()) return;
    if (radio < 0 || radio > 3) return;
    style = style ? 1 : 0;
    const int t = ins_type_now;
    const int font = t == 231 || t == 474 ? 'r' : (style ? 'q' : 'p');
    if (has_nav && has_com && has_adf) multi_radio(font);
    else if (has_adf && !has_nav && !has_com && radio >= 2) {
        if (style) adf_flip_flop(radio, font);
        else adf_plain(radio, font);
    }
    else if (!has_adf && radio <= 1) nav_com(radio, has_nav, has_com, style, font);
}
