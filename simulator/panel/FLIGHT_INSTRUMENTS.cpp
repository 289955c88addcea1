// The primary flight instruments: airspeed dials, tapes and readouts, the attitude indicators
// with the flight-director bars, the altimeters and the vertical speed indicators. They read
// the indicated values and the gyros and never compute flight state of their own.
//
// Sections: kept values · airspeed · flight director · attitude · altimeter · vertical speed
#include <cmath>

#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "PANEL_PRIVATE.H"
#include "VVI_DIALS.H"
#include "HL_CLOCK.H"

// ---- Kept values -------------------------------------------------------------------------------

float fd_roll_shown, fd_pitch_shown, horizon_bar_offset, gyro_flag_angle;
float altimeter_shown_ft, altimeter_hand_deg[3];
float vvi_shown_fpm;

void flight_instruments_reset()
{
    fd_roll_shown = fd_pitch_shown = horizon_bar_offset = gyro_flag_angle = 0.0f;
    altimeter_shown_ft = 0.0f;
    for (float &a : altimeter_hand_deg) a = 0.0f;
    vvi_shown_fpm = 0.0f;
}

namespace {

const float texel = 1.0f / 512.0f;
const float deg = 0.017453293f;


// ---- Airspeed ----------------------------------------------------------------------------------

}  // namespace

void panel_asi()
{
    const int t = ins_type_now;
    const float s = ins_size_now;
    if (t >= 74 && t <= 86) {
        update_eng_asi(t, 0, 0, 0, 0);
        return;
    }
    const float kts = finite_or(flt[0].V_ind_kts, 0.0f);
    const float v = pln[0].asi_kts ? kts : kts * con.nm_to_sm;
    const int font = 'n';
    if (t == 87) {
        panel_draw_readout(0, 9, -13, 9, 0, 58 * s, -999, v, 2, 10, 2, 1, 0, font);
    } else if (t == 88) {
        panel_draw_readout(0, 9, -13, 10, 0, 60 * s, -999, finite_or(flt[0].machno, 0.0f), 0.1f, 1, 50, 1, 0, font);
    } else if (t == 170 && glass_displays_alive()) {
        panel_draw_readout(49, -1, -12, 11, 0, 62 * s, 10, v, 5, 10, 2, 1, 0, font);
        const pln_struct &a = pln[0];
        const struct {
            float speed;
            int colour;
        } marks[] = {{a.Vso_kts, 49}, {a.Vs_kts, 50}, {a.Vno_kts, 59}, {a.Vne_kts, 58}};
        // The aircraft's speeds are in knots; the marks go on the tape in its own unit.
        const float unit = pln[0].asi_kts ? 1.0f : con.nm_to_sm;
        for (const auto &m : marks)
            if (std::isfinite(m.speed)) panel_draw_mark(m.colour, 9, 6 * s, 62 * s, (m.speed * unit - v) * 2);
        panel_gfx.number(50, -13 * s, -4 * s, clampf(v, 0, 999), 3, 0, 0, font);
    }
}

// ---- Flight director ---------------------------------------------------------------------------

namespace {

// A box of the atlas whose anchor row sits at height y, in the atlas's own units scaled by s.
void atlas_box(int texture, int colour, float x1, float x2, float y1, float y2, float anchor, float y)
{
    const float s = ins_size_now, cx = 0.5f * (x1 + x2);
    float q[16];
    panel_box_quad(q, (x1 - cx) * s, y + (y1 - anchor) * s, (x2 - cx) * s, y + (y2 - anchor) * s, x1 * texel, y1 * texel,
                   x2 * texel, y2 * texel);
    panel_gfx.quads(texture, colour, panel_alpha(), q, 1, 1, BLEND_ON);
}

}  // namespace

void panel_flight_director(int glass, int gyro, float pitch_scale, float bar_y)
{
    gyro = gyro ? 1 : 0;
    const float s = ins_size_now, k = 2.0f * clk.prd;
    const bool lateral = (set.autopilot_mode >= 1 && (set.heading_mode != 9 || set.ap_mode_4 == 19)) || net.getting_FD;
    const bool vertical = (set.autopilot_mode > 0 && (set.altitude_mode != 9 || set.ap_mode_5 == 21)) || net.getting_FD;
    float roll = lateral ? clampf(finite_or(nav.fd_roll - nav.phi[gyro], 0.0f), -45, 45) : 0.0f;
    float pitch = vertical ? clampf(finite_or(nav.fd_pitch - nav.the[gyro], 0.0f), -20, 20) : 0.0f;
    if (set.autopilot_mode == 0 && pln[0].has_SC_fd) pitch += 44 * s;  // parks the bars out of view
    fd_roll_shown = roll * k + (1 - k) * finite_or(fd_roll_shown, 0.0f);
    fd_pitch_shown = pitch * k + (1 - k) * finite_or(fd_pitch_shown, 0.0f);
    const int colour = glass ? 49 : 0;
    if (pln[0].has_SC_fd) {
        // The V-bar, turned by the roll command and moved along its own vertical.
        const float y1 = glass ? 181 : 212, y2 = glass ? 191 : 223, anchor = glass ? 190 : 222;
        const float a = -fd_roll_shown * deg, c = std::cos(a), sn = std::sin(a), d = fd_pitch_shown * pitch_scale;
        const float hx = 38 * s, lo = (y1 - anchor) * s, hi = (y2 - anchor) * s;
        const float lx[4] = {-hx, -hx, hx, hx}, ly[4] = {lo + d, hi + d, hi + d, lo + d};
        const float st[8] = {80 * texel, y1 * texel, 80 * texel, y2 * texel, 156 * texel, y2 * texel, 156 * texel, y1 * texel};
        float q[16];
        for (int j = 0; j < 4; ++j) {
            q[4 * j] = lx[j] * c - ly[j] * sn;
            q[4 * j + 1] = lx[j] * sn + ly[j] * c;
            q[4 * j + 2] = st[2 * j], q[4 * j + 3] = st[2 * j + 1];
        }
        panel_gfx.quads(lin_tex(), colour, panel_alpha(), q, 1, 1, BLEND_ON);
    }
    if (pln[0].has_DC_fd) {
        panel_draw_needle(fd_roll_shown, -34, 0, 54);
        panel_draw_needle(-34, fd_pitch_shown, 90, 54);
    }
    if (pln[0].has_SC_fd) atlas_box(lin_tex(), colour, 80, 156, glass ? 169 : 200, glass ? 180 : 211, glass ? 179 : 210, bar_y);
    else atlas_box(lin_tex(), colour, 0, 77, glass ? 169 : 193, glass ? 185 : 224, glass ? 180 : 222, bar_y);
}

// ---- Attitude ----------------------------------------------------------------------------------

namespace {

// The card's rows in the atlas: a window past them shows their edge colour, never texels of
// whatever lies beyond (or wrapped ground above the sky).
const float card_row_lo = 256.0f, card_row_hi = 512.0f;

struct vtx {
    float x, y;
};

// The part of a convex polygon with lo <= y <= hi.
// The most corners a polygon clipped to a band has: the card's 16 and one for each edge of the band.
constexpr int band_corners = 18;

int clip_band(const vtx *in, int n, float lo, float hi, vtx *out)
{
    vtx a[band_corners], b[band_corners];
    int na = 0, nb = 0;
    for (int i = 0; i < n; ++i) {  // y >= lo
        const vtx p = in[i], q = in[(i + 1) % n];
        if (p.y >= lo) a[na++] = p;
        if ((p.y >= lo) != (q.y >= lo)) a[na++] = {p.x + (lo - p.y) / (q.y - p.y) * (q.x - p.x), lo};
    }
    for (int i = 0; i < na; ++i) {  // y <= hi
        const vtx p = a[i], q = a[(i + 1) % na];
        if (p.y <= hi) b[nb++] = p;
        if ((p.y <= hi) != (q.y <= hi)) b[nb++] = {p.x + (hi - p.y) / (q.y - p.y) * (q.x - p.x), hi};
    }
    for (int i = 0; i < nb; ++i) out[i] = b[i];
    return nb;
}

// The horizon card: the polygon (local units) textured about atlas (cs, ct), turned by roll
// degrees counter-clockwise; beyond the card's rows the edge row's colour fills the polygon.
void horizon_card(const vtx *poly, int n, float cs, float ct, float roll, int colour)
{
    const float s = ins_size_now;
    const float y_hi = (card_row_hi - ct) * s, y_lo = (card_row_lo - ct) * s;
    const struct {
        float lo, hi;
        int band;  // -1 ground edge, 0 the card, 1 sky edge
    } bands[3] = {{-1e9f, y_lo, -1}, {y_lo, y_hi, 0}, {y_hi, 1e9f, 1}};
    const float c = std::cos(roll * deg), sn = std::sin(roll * deg);
    float quads[16 * 3 * (band_corners - 2)];
    int count = 0;
    for (const auto &b : bands) {
        vtx piece[band_corners];
        const int m = clip_band(poly, n, b.lo, b.hi, piece);
        for (int i = 1; i + 1 < m; ++i) {  // a fan of triangles, each a quad with its last corner twice
            const vtx corner[4] = {piece[0], piece[i], piece[i + 1], piece[i + 1]};
            float *q = quads + 16 * count++;
            for (int j = 0; j < 4; ++j) {
                const vtx &p = corner[j];
                q[4 * j] = p.x * c - p.y * sn;
                q[4 * j + 1] = p.x * sn + p.y * c;
                q[4 * j + 2] = (cs + p.x / s) * texel;
                const float row = b.band < 0 ? card_row_lo + 0.5f : (b.band > 0 ? card_row_hi - 0.5f : ct + p.y / s);
                q[4 * j + 3] = row * texel;
            }
        }
    }
    if (count) panel_gfx.quads(lin_tex(), colour, 1.0f, quads, count, 1, BLEND_ON);
}

// The centres of the attitude bezel's and the glass mask's squares in the point-sampled atlas.
const float bezel_s = 66, bezel_t = 316, glass_mask_s = 242, glass_mask_t = 316;

// A square of half-size 64 s from the atlas square of half-size 64 about (cs, ct), turned: a
// ring, frame or scale drawn only where it has ink (the rest is most of the square).
void turned_square(int texture, int colour, float cs, float ct, float roll)
{
    const float s = ins_size_now, h = 64 * s, c = std::cos(roll * deg), sn = std::sin(roll * deg);
    const float lx[4] = {-h, -h, h, h}, ly[4] = {-h, h, h, -h};
    const float sx[4] = {cs - 64, cs - 64, cs + 64, cs + 64}, ty[4] = {ct - 64, ct + 64, ct + 64, ct - 64};
    float q[16];
    for (int j = 0; j < 4; ++j) {
        q[4 * j] = lx[j] * c - ly[j] * sn;
        q[4 * j + 1] = lx[j] * sn + ly[j] * c;
        q[4 * j + 2] = sx[j] * texel, q[4 * j + 3] = ty[j] * texel;
    }
    panel_gfx.ink_quads(texture, colour, panel_alpha(), q, 1, 1, BLEND_ON);
}

}  // namespace

void panel_slip_ball(float y) { panel_draw_sprite(-finite_or(flt[0].slip, 0.0f) * ins_size_now, y, 0); }

void panel_attitude()
{
    const int t = ins_type_now;
    const float s = ins_size_now;
    const int gyro = t == 90 ? 0 : 1;
    const bool glass = (t >= 91 && t <= 93) || t == 166 || t == 188;
    if (glass && !glass_displays_alive()) return;
    // A gyro reading that is no number shows level flight for the frame.
    const float p = finite_or(nav.the[gyro], 0.0f) * 1.6f, r = finite_or(nav.phi[gyro], 0.0f);
    horizon_bar_offset = clampf(finite_or(horizon_bar_offset, 0.0f) + panel_hotspot_half(50 * s, -50 * s, 10, 1, 10, 1), -5, 5);
    if (glass) {
        const float h = 64 * s;
        panel_gfx.scissors(-h, -h, 2 * h, 2 * h);
        const vtx square[4] = {{-h, -h}, {-h, h}, {h, h}, {h, -h}};
        // A glass display gives its own light: its card is not tinted by the cockpit lights.
        horizon_card(square, 4, 448, 384 + p, r, 49);
        turned_square(lin_tex(), 49, 192, 448, r);
        panel_flight_director(1, gyro, 1.6f, horizon_bar_offset);
        turned_square(near_tex(), 49, glass_mask_s, glass_mask_t, 0);
        panel_gfx.scissors_end();
        if (atm.inshear && set.warn_bb && (pln[0].warn1EQ || pln[0].warn2EQ))
            panel_gfx.string(59, -32, 0, "WIND SHEAR!", 999, 'n');
        if (t >= 91 && t <= 93) panel_slip_ball(-75 * s);
        return;
    }
    // The card instruments sit two units left of and above their slot's centre.
    const float keep_x = wnd.win_x, keep_y = wnd.win_y;
    wnd.win_x -= 2, wnd.win_y += 2;
    const float b = 64 * s;
    // The card is a 16-sided disc whose corners and edges both lie under the bezel's ring (radius
    // 59.5 to 63.5), so a banked card shows neither past the ring nor a gap inside it. Its corners
    // run clockwise, as the panel's quads do: the other way round they face away and are culled.
    vtx disc[16];
    for (int k = 0; k < 16; ++k)
        disc[k] = {62.5f * s * std::cos(-float(k) * 22.5f * deg), 62.5f * s * std::sin(-float(k) * 22.5f * deg)};
    panel_gfx.scissors(-b, -54 * s, 2 * b, 118 * s);
    horizon_card(disc, 16, 320, 384 + p, r, 0);
    turned_square(lin_tex(), 0, 64, 448, r);
    panel_gfx.scissors_end();
    float q[16];
    panel_box_quad(q, -64 * s, -54 * s, 64 * s, 64 * s, 0, 0.078f, 1, 1);
    panel_gfx.quads(TEX_PANEL_BLEND.lo, 33, 1.0f, q, 1, 1, BLEND_ON);
    if (t == 460) {
        const bool off = nav.gyro_force[gyro] < 0.25f || (gyro == 1 && !generator_on());
        const float k = clampf(clk.prd, 0, 1);
        gyro_flag_angle = (1 - k) * finite_or(gyro_flag_angle, 0.0f) + k * (off ? 20.0f : -45.0f);
        panel_gfx.scissors(-84 * s + 5, -81 * s + 5, 168 * s - 10, 162 * s - 10);
        panel_draw_needle(-60, -40, gyro_flag_angle, 66);
        panel_gfx.scissors_end();
    }
    panel_flight_director(0, gyro, 1.6f, horizon_bar_offset);
    turned_square(near_tex(), 0, bezel_s, bezel_t, 0);
    wnd.win_x = keep_x, wnd.win_y = keep_y;
}

// ---- Altimeter ---------------------------------------------------------------------------------

void panel_altimeter()
{
    const int t = ins_type_now;
    const float s = ins_size_now;
    const float live_ft = flt[0].h_ind * con.mtrstoft;
    const float setting = finite_or(nav.alt_setting_HG, 29.92f);
    if (t == 100) {
        const float ft = finite_or(live_ft, 0.0f);
        panel_draw_readout(0, 9, -10, -14, 0, 58 * s, -999, ft * 0.01f, 1, 5, 10, 2, 0, 'n');
        panel_draw_mark(9, -8, 0, 58 * s, -(finite_or(flt[0].y_agl, 0.0f) * con.mtrstoft * 0.1f));
        return;
    }
    if (t == 171) {
        if (!glass_displays_alive()) return;
        const float ft = finite_or(live_ft, 0.0f);
        panel_draw_readout(49, -1, -11, -18, 0, 62 * s, 10, ft * 0.01f, 1, 5, 10, 2, 0, 'n');
        panel_draw_mark(58, -21, 0, 62 * s, -(finite_or(flt[0].y_agl, 0.0f) * con.mtrstoft * 0.1f));
        const float tens = ft < 0 ? -std::floor(-ft / 10 + 0.5f) : std::floor(ft / 10 + 0.5f);
        panel_gfx.number(50, -11 * s, -4 * s, tens * 10, 5, 0, 0, 'n');
        panel_gfx.number(60, -11 * s, -72 * s, setting, 4, 2, 0, 'n');
        return;
    }
    if (!((t >= 94 && t <= 99) || t == 420)) return;
    // A failed altimeter keeps its hands; a reading that is no number rests them for the frame.
    float ft = altimeter_shown_ft, hand[3] = {altimeter_hand_deg[0], altimeter_hand_deg[1], altimeter_hand_deg[2]};
    if (!kind_failed(flt[0], FAIL_ALTIMETER)) {
        ft = finite_or(live_ft, 0.0f);
        const float share[3] = {1.0f, 0.1f, 0.01f};
        const pln_struct &a = pln[0];
        for (int k = 0; k < 3; ++k) {
            if (a.cus_rnd_use[3] && gauge_custom_usable(3))
                hand[k] = a.cus_rnd_lo_ang[3] +
                          ft * share[k] * (a.cus_rnd_hi_ang[3] - a.cus_rnd_lo_ang[3]) / (a.cus_rnd_hi_val[3] - a.cus_rnd_lo_val[3]);
            else hand[k] = ft * 0.36f * share[k];
        }
        if (std::isfinite(live_ft)) {
            altimeter_shown_ft = ft;
            for (int k = 0; k < 3; ++k) altimeter_hand_deg[k] = hand[k];
        }
    }
    if (t >= 97 && t <= 99) {
        panel_draw_counter(-17, 19, ft * 0.1f, 4);
        panel_draw_counter(11, 19, 0, 1);
        panel_draw_counter(-36, -24, setting * con.hg_tomil, 4);
        panel_draw_counter(5, -24, setting * 100, 4);
        panel_draw_needle(0, 0, hand[0], t == 97 ? 12 : (t == 98 ? 14 : 13));
    } else {
        panel_draw_counter(-12, -26, setting * (con.metric_press ? con.hg_tomil : 100.0f), 4);
        if (t != 94 && t != 420) panel_draw_needle(0, 0, hand[2], 11);
        panel_draw_needle(0, 0, hand[1], 10);
        if (t != 420) panel_draw_needle(0, 0, hand[0], 9);
    }
    if (t == 420) return;
    float turn = panel_hotspot_half(-47, -55, 10, 0.01f, 0.1f, 1);
    if (t == 98 || t == 99) turn += panel_hotspot_half(50, -55, 10, 0.01f, 0.1f, 1);
    if (turn != 0.0f) nav.alt_setting_HG = clampf(setting + turn, 0, 35);
}

// ---- Vertical speed ----------------------------------------------------------------------------

float vvi_dial_angle(int type, float fpm)
{
    const vvi_dial *d = vvi_dial_of(type);
    return d && std::isfinite(fpm) ? vvi_dial_law(*d, fpm) : 0.0f;
}

void panel_vvi()
{
    const int t = ins_type_now;
    const float s = ins_size_now;
    const float live = flt[0].vh_ind * con.msctofpm;
    if (!kind_failed(flt[0], FAIL_VERTICAL_SPEED) && std::isfinite(live)) vvi_shown_fpm = live;
    // A reading that is no number rests the needle for the frame (a failed VVI keeps its last).
    const float fpm = kind_failed(flt[0], FAIL_VERTICAL_SPEED) ? vvi_shown_fpm : finite_or(live, 0.0f);
    if (t == 440) {
        update_eng_asi(440, 0, 0, 0, 0);
    } else if (t == 130) {
        panel_draw_readout(0, 9, -13, 9, 0, 58 * s, -999, fpm * 0.01f, 1, 10, 5, 2, 0, 'n');
    } else if (t == 181) {
        if (glass_displays_alive()) panel_gfx.number(49, -12, -4, fpm, 4, 0, 1, 'n');
    } else {
        if (t == 172 && !glass_displays_alive()) return;
        if (const vvi_dial *d = vvi_dial_of(t)) panel_draw_needle(d->x, 0, vvi_dial_law(*d, fpm) - 90, d->kind);
    }
}
