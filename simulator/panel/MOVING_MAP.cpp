// The electronic map displays (185-187, 371-373, 191, the small unit 331 and the radar
// scope 333) and the panel of their layer buttons (192).
#include <cmath>
#include <cstring>
#include <vector>

#include "HL_GRAPH.H"
#include "HL_SOUND_CHANNELS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "PANEL_PRIVATE.H"
#include "PILOT_IO.H"
#include "SCENERY.H"

int EFIS_shows_weather = 1, EFIS_shows_tcas = 1, EFIS_shows_airports = 1, EFIS_shows_waypoints = 1,
    EFIS_shows_VORs = 1, EFIS_shows_NDBs = 1;
int argus_mode = 1;
int tcas_alert_prev = 0;

namespace {

const float DEG = 0.017453293f;
const float TEXEL = 1.0f / 512.0f;

struct map_window {
    float x, y, w, h;
};

bool card_type(int t) { return (t >= 185 && t <= 187) || (t >= 371 && t <= 373); }
bool map_type(int t) { return card_type(t) || t == 191; }

map_window window_of(int t)
{
    switch (t) {
        case 185: return {-95, -115, 190, 230};
        case 186: return {-95, -120, 190, 230};
        case 187: return {-95, -135, 190, 230};
        case 371: return {-95, -75, 190, 160};
        case 372: return {-95, -80, 190, 160};
        case 373: return {-95, -95, 190, 160};
        case 191: return {-111, -118, 222, 256};
        case 331: return {-40, -40, 63, 80};
        default: return {-43, -45, 86, 89};  // 333
    }
}

// One frame's map: the pivot (own aircraft), span for the full range, scale and rotation.
struct map_frame {
    float x_lo, y_lo, x_hi, y_hi;
    float px, py, span, k, psi_m, range_nm;
    int colour;
    // A local offset (x east, z south, metres) from the aircraft on the display.
    void place(float dx, float dz, float *X, float *Y) const
    {
        const float phi = 360.0f - psi_m;
        *X = px + map_rotate_x(dx, dz, phi) * k;
        *Y = py - map_rotate_y(dx, dz, phi) * k;
    }
    bool visible(float X, float Y) const
    {
        return map_in_span(X, x_lo, x_hi) && map_point_visible(x_lo, y_lo, x_hi, y_hi, X, Y);
    }
};

// A part of the map taken by something drawn on it: x0 <= x < x1, y0 <= y < y1.
struct map_box {
    float x0, y0, x1, y1;
};
bool boxes_overlap(const map_box &a, const map_box &b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

// A line of the panel's cell font whose string is drawn at (x, y), 2 units lower: 6 units a
// character and a row of 10, as the labels are spaced.
map_box text_box(float x, float y, int chars) { return {x, y - 2.0f, x + 6.0f * float(chars), y + 8.0f}; }

// One traffic aircraft's place, colour and height above the own aircraft (hundreds of feet).
struct traffic_mark {
    float X, Y;
    int colour;
    float hundreds;
};

// The symbols of a frame, gathered into one run of quads, and their labels. `taken` holds what
// the map draws that a label must not cover (the compass numerals, the range figure, the
// traffic and its numbers) and every label placed so far.
struct symbol_batch {
    std::vector<float> quads;
    struct label {
        float x, y;
        int n;
        char text[8];
    };
    std::vector<label> labels;
    std::vector<map_box> taken;
    std::vector<traffic_mark> traffic;
    int traffic_alert = 0;
};

enum symbol_kind { SYM_NDB, SYM_VOR, SYM_FIX, SYM_APT };
const float cell_s[4] = {56, 41, 41, 56}, cell_t[4] = {231, 215, 231, 215};

void add_symbol(symbol_batch &b, const map_frame &m, symbol_kind kind, float lat, float lon, const char *name,
                int name_size, bool labelled)
{
    if (!std::isfinite(lat) || !std::isfinite(lon)) return;
    const bool mars = prg.planet == 1;
    const float lat0 = env.lat_sou + (mars ? 2.5f : 1.0f), lon0 = env.lon_wes + (mars ? 3.0f : 1.5f);
    const float M = 60.0f * con.nmtomtrs;
    const float dx = std::cos(lat * DEG) * (lon - lon0) * M - flt[0].x;
    const float dz = (lat0 - lat) * M - flt[0].z;
    float X, Y;
    m.place(dx, dz, &X, &Y);
    if (!m.visible(X, Y)) return;
    // The centre on whole units of the screen, so the symbols do not shimmer as they move.
    const float cx = float(intround(wnd.win_x + X)) - wnd.win_x, cy = float(intround(wnd.win_y + Y)) - wnd.win_y;
    float q[16];
    const float s0 = cell_s[kind], t0 = cell_t[kind];
    panel_box_quad(q, cx - 7, cy - 7, cx + 7, cy + 7, s0 * TEXEL, t0 * TEXEL, (s0 + 14) * TEXEL, (t0 + 14) * TEXEL);
    b.quads.insert(b.quads.end(), q, q + 16);
    if (!labelled) return;
    symbol_batch::label l{};
    int n = 0;
    while (n < 7 && n < name_size && name[n]) l.text[n] = name[n], ++n;
    l.x = cx - 3.0f * float(n), l.y = cy - 15.0f, l.n = n;
    // The labels keep the font's size at every range, so near the aircraft they would print over
    // the compass numerals, the range figure and the traffic, and close symbols' labels over one
    // another: those marks and the first label placed (the destination, then NDBs, VORs, fixes,
    // airports) keep their place and a later label that would touch one is left out.
    const map_box box{l.x, l.y, l.x + 6.0f * float(n), l.y + 10.0f};
    for (const map_box &o : b.taken)
        if (boxes_overlap(box, o)) return;
    b.labels.push_back(l);
    b.taken.push_back(box);
}

void add_navaid(symbol_batch &b, const map_frame &m, int index)
{
    if (index < 0 || index >= static_cast<int>(vec_nav.size())) return;
    const vec_nav_struct &n = vec_nav[index];
    const bool ndb = n.type == 2;
    add_symbol(b, m, ndb ? SYM_NDB : SYM_VOR, n.lat, n.lon, n.id, sizeof n.id, m.range_nm < 80.0f);
}
void add_fix(symbol_batch &b, const map_frame &m, int index)
{
    if (index < 0 || index >= static_cast<int>(vec_fix.size())) return;
    const vec_fix_struct &f = vec_fix[index];
    add_symbol(b, m, SYM_FIX, f.lat, f.lon, f.name, sizeof f.name, m.range_nm < 40.0f);
}
void add_airport(symbol_batch &b, const map_frame &m, int index)
{
    if (index < 0 || index >= static_cast<int>(vec_apt.size()) || vec_apt[index].rwy.empty()) return;
    const vec_apt_struct &a = vec_apt[index];
    add_symbol(b, m, SYM_APT, a.rwy[0].lat, a.rwy[0].lon, a.id, sizeof a.id, true);
}

bool in_list(int i, int size) { return i >= 0 && i < size; }

void draw_symbols(symbol_batch &b, const map_frame &m)
{
    const int navs = static_cast<int>(vec_nav.size()), fixes = static_cast<int>(vec_fix.size());
    // The GPS destination first, whatever the layers show.
    if ((nav.gps_type == 2 || nav.gps_type == 3) && in_list(nav.gps_use_index, navs))
        add_navaid(b, m, nav.gps_type == 2 ? nav.gps_ndb_index : nav.gps_vor_index);
    if (nav.gps_type == 11 && in_list(nav.gps_use_index, fixes)) add_fix(b, m, nav.gps_fix_index);
    if (EFIS_shows_NDBs)
        for (int i = 0; i <= ndb_lcl_max && i < 200; ++i) add_navaid(b, m, ndb_lcl_to_wrl[i]);
    if (EFIS_shows_VORs)
        for (int i = 0; i <= vor_lcl_max && i < 200; ++i) add_navaid(b, m, vor_lcl_to_wrl[i]);
    if (EFIS_shows_waypoints)
        for (int i = 0; i <= fix_lcl_max && i < FIX_LCL_SLOTS; ++i) add_fix(b, m, fix_lcl_to_wrl[i]);
    if (EFIS_shows_airports)
        for (int i = 0; i <= apt_lcl_max && i < APT_LCL_SLOTS; ++i) {
            const int a = apt_lcl_to_wrl[i];
            if (nav.gps_type == 1 && a == nav.gps_apt_index) continue;
            add_airport(b, m, a);
        }
    if (!b.quads.empty())
        panel_gfx.quads(near_tex(), m.colour, 1.0f, b.quads.data(), static_cast<int>(b.quads.size() / 16), 1, BLEND_ON);
    for (const auto &l : b.labels)
        for (int c = 0; l.text[c]; ++c) panel_gfx.glyph(m.colour, 1.0f, l.x + 6.0f * float(c), l.y, l.text[c], 110);
}

void draw_destination(const map_frame &m)
{
    const int a = nav.gps_apt_index;
    if (!EFIS_shows_airports || nav.gps_type != 1 || !in_list(a, static_cast<int>(vec_apt.size())) ||
        vec_apt[a].rwy.empty())
        return;
    const vec_rwy_struct &r = vec_apt[a].rwy[0];
    float x, y, z, X, Y, X2, Y2;
    xyz_with_latlonel(&x, &y, &z, r.lat, r.lon, flt[0].h);
    m.place(x - flt[0].x, z - flt[0].z, &X, &Y);
    const float s = ins_size_now;
    panel_draw_needle(X / s, Y / s, r.psi_true - m.psi_m, 53);
    const float theta = (r.psi_true + 180.0f * float(atc_fp_rwy_end ? 1 : 0)) * DEG;
    m.place(x - 20000.0f * std::sin(theta) - flt[0].x, z + 20000.0f * std::cos(theta) - flt[0].z, &X2, &Y2);
    panel_gfx.line(49, 0.5f, X, Y, X2, Y2);
    char id[sizeof vec_apt[a].id + 1] = {};
    std::memcpy(id, vec_apt[a].id, sizeof vec_apt[a].id);
    panel_gfx.string(49, X - 11, Y - 15, id, 9999, 110);
}

void draw_ships(const map_frame &m)
{
    if (!set.show_ships) return;
    const char *names[2] = {"CARRIER", "FRIGATE"};
    for (int i = 0; i < 2; ++i) {
        float X, Y;
        m.place(env.boat_x[i] - flt[0].x, env.boat_z[i] - flt[0].z, &X, &Y);
        if (!std::isfinite(X) || !std::isfinite(Y)) continue;
        X = float(intround(X)), Y = float(intround(Y));
        if (!map_point_visible(m.x_lo, m.y_lo, m.x_hi, m.y_hi, X, Y)) continue;
        panel_gfx.string(64, X - 21, Y - 13, names[i], 9999, 110);
        float q[16];
        panel_box_quad(q, X - 7, Y - 7, X + 7, Y + 7, 7 * TEXEL, 91 * TEXEL, 21 * TEXEL, 105 * TEXEL);
        panel_gfx.quads(lin_tex(), 49, 1.0f, q, 1, 1, BLEND_ON);
    }
}

// The traffic shown and the boxes its marks take: gathered before the labels are placed.
void gather_traffic(symbol_batch &b, const map_frame &m)
{
    int alert = 0;
    for (int p = 1; p < static_cast<int>(sizeof flt / sizeof flt[0]); ++p) {
        const int handled = pnl_services.planes_to_handle ? pnl_services.planes_to_handle(set.draw_aircrafts, 0)
                                                          : set.draw_aircrafts;
        if (p >= handled) break;
        const float dx = flt[p].x - flt[0].x, dz = flt[p].z - flt[0].z;
        float X, Y;
        m.place(dx, dz, &X, &Y);
        if (!std::isfinite(X) || !std::isfinite(Y) || !map_point_visible(m.x_lo, m.y_lo, m.x_hi, m.y_hi, X, Y))
            continue;
        const float dh = (flt[p].y - flt[0].y) * con.mtrstoft;
        const float d = std::sqrt(dx * dx + dz * dz) / con.nmtomtrs;
        int colour = 49;
        if (std::fabs(dh) < 1000.0f && d < 8.0f) colour = 59;
        if (std::fabs(dh) < 500.0f && d < 4.0f) colour = 58;
        if (std::fabs(dh) < 100.0f && d < 1.0f && !flt[0].onground_any) alert = 1;
        b.traffic.push_back({X, Y, colour, dh / 100.0f});
        // The symbol and, under it, the sign cell before the three digits.
        b.taken.push_back(text_box(X - 2, Y - 2, 1));
        b.taken.push_back(text_box(X - 13, Y - 10, 4));
    }
    b.traffic_alert = alert;
}

void draw_traffic(const symbol_batch &b)
{
    for (const traffic_mark &t : b.traffic) {
        panel_gfx.string(t.colour, t.X - 2, t.Y - 2, "o", 9999, 110);
        panel_gfx.number(t.colour, t.X - 8, t.Y - 10, t.hundreds, 3, 0, 1, 110);
    }
    if (b.traffic_alert && !tcas_alert_prev) play_sound(SND_TRAFFIC, 0, 1.0f, 1.0f);
    tcas_alert_prev = b.traffic_alert;
}

// The compass card about the pivot: shown from the third texture resolution up, turned to the
// magnetic heading.
bool card_shown() { return wnd.tex_res >= 3; }
float card_heading(const map_frame &m) { return m.psi_m + prg.mag_var; }

// The boxes the arc's figures take about the pivot: the range figure with its "nm" and the
// card's twelve numerals. The numerals stand where the rose picture has them (its maker's
// compass card): on a ring at 0.678 of the card's half-size, about 0.155 high, a letter or
// digit up to 0.2 wide and two digits 0.26; the card turns them with it.
void take_arc_marks(symbol_batch &b, const map_frame &m)
{
    b.taken.push_back(text_box(m.px - 2, m.py + 0.5f * m.span - 3, 6));
    if (!card_shown()) return;
    const float R = 128.0f * ins_size_now, h = card_heading(m);
    if (!std::isfinite(h) || !std::isfinite(R)) return;
    const float c = std::fabs(std::cos(h * DEG)), sn = std::fabs(std::sin(h * DEG));
    for (int i = 0; i < 12; ++i) {
        const bool two_digits = i >= 4 && i % 3 != 0;  // 12, 15, 21, 24, 30, 33
        const float hw = (two_digits ? 0.13f : 0.1f) * R, hh = 0.078f * R;
        const float a = (90.0f - 30.0f * float(i) + h) * DEG;
        const float X = m.px + 0.678f * R * std::cos(a), Y = m.py + 0.678f * R * std::sin(a);
        const float ex = c * hw + sn * hh, ey = sn * hw + c * hh;
        b.taken.push_back({X - ex, Y - ey, X + ex, Y + ey});
    }
}

// The compass arc, range marks, heading target and bearing pointers about the pivot.
void draw_arc(const map_frame &m)
{
    const float s = ins_size_now, span = m.span;
    const float keep_x = wnd.win_x, keep_y = wnd.win_y;
    wnd.win_x += m.px, wnd.win_y += m.py;
    if (card_shown()) panel_compass_card(card_heading(m), 128 * s, 3, 1);
    panel_gfx.line(49, 1.0f, 0, 0, 0, span);
    panel_gfx.string(m.colour, -2, 0.75f * span - 3, "-", 9999, 110);
    panel_gfx.string(m.colour, -2, 0.5f * span - 3, "-   nm", 9999, 110);
    panel_gfx.string(m.colour, -2, 0.25f * span - 3, "-", 9999, 110);
    panel_gfx.number(m.colour, 4, 0.5f * span - 3, m.range_nm / 2.0f, 3, 0, 0, 110);
    const float a = (set.heading_mag - flt[0].psi_mag) * DEG;
    if (std::isfinite(a)) panel_gfx.line(51, 0.75f, 0, 0, span * std::sin(a), span * std::cos(a));
    const struct {
        int receiver, selector, wants, head, tail;
    } pointers[] = {{0, nav.EFIS_1_sel, 2, 67, 68}, {1, nav.EFIS_2_sel, 2, 69, 70},
                    {2, nav.EFIS_1_sel, 1, 71, 72}, {3, nav.EFIS_2_sel, 1, 73, 74}};
    for (const auto &p : pointers) {
        if (nav.type[p.receiver] == 0 || p.selector != p.wants) continue;
        const int r = p.receiver;
        const float b = std::atan2(nav.X_nav[r] - flt[0].x, flt[0].z - nav.Z_nav[r]) / DEG - flt[0].psi;
        const float sb = std::sin(b * DEG), cb = std::cos(b * DEG);
        panel_draw_needle(span * sb / s, span * cb / s, b, p.head);
        panel_draw_needle(-span * sb / s, -span * cb / s, b, p.tail);
    }
    wnd.win_x = keep_x, wnd.win_y = keep_y;
}

// The plan from the leg being flown onwards; gaps in the plan are stepped over.
void draw_route(const map_frame &m)
{
    auto used = [](int i) { return std::fabs(nav.fms_lat[i]) > 0.01f || std::fabs(nav.fms_lon[i]) > 0.01f; };
    auto point = [&m](int i, float *X, float *Y) {
        float x, y, z;
        xyz_with_latlonel(&x, &y, &z, nav.fms_lat[i], nav.fms_lon[i], flt[0].h);
        m.place(x - flt[0].x, z - flt[0].z, X, Y);
    };
    const int first = fms_next_entry();
    float X0 = m.px, Y0 = m.py;
    if (first > 0 && used(first - 1)) point(first - 1, &X0, &Y0);
    for (int i = first; i < 100; ++i) {
        if (!used(i)) continue;
        float X, Y;
        point(i, &X, &Y);
        panel_gfx.line(58, 1.0f, X0, Y0, X, Y);
        X0 = X, Y0 = Y;
    }
}

void argus_controls()
{
    const float ys[5] = {29, 14, -1, -18, -32};
    for (int k = 0; k < 5; ++k) {
        if (!panel_hotspot(38, ys[k], 7, 0)) continue;
        if (k < 3) argus_mode = k;
        else set.EFIS_map_range_selector += k == 3 ? -1 : 1;
    }
    if (set.EFIS_map_range_selector < 0) set.EFIS_map_range_selector = 0;
    if (set.EFIS_map_range_selector > 6) set.EFIS_map_range_selector = 6;
    const float s = ins_size_now;
    const char *labels[3] = {"DP", "EN", "AR"};
    const float box_y[3] = {23, 8, -7};
    for (int m = 0; m < 3; ++m) {
        const bool on = argus_mode == m;
        panel_gfx.fillrect(on ? 64 : 80, 1.0f, 32 * s, box_y[m] * s, 13 * s, 12 * s);
        panel_gfx.string(on ? 50 : 64, 34 * s, box_y[m] * s + 2, labels[m], 9999, 110);
    }
}

}  // namespace

float map_range_nm(int selector)
{
    const float ranges[7] = {10, 20, 40, 80, 160, 320, 640};
    return selector >= 0 && selector <= 6 ? ranges[selector] : 10.0f;
}

float map_readout_heading(float psi, float track, float speed)
{
    // Heading at rest, the track from 10 m/s up, blended along the shorter arc between them.
    const float d = wrap_180(track - psi);
    const float v = finite_or(speed, 0.0f) < 0.0f ? 0.0f : finite_or(speed, 0.0f);
    const float blend = clampf(d / 10.0f * v, d < 0.0f ? d : 0.0f, d > 0.0f ? d : 0.0f);
    return wrap_360(psi + blend + prg.mag_var);
}

int map_point_visible(float x_lo, float y_lo, float x_hi, float y_hi, float x, float y)
{
    if (!(x_lo <= x && x <= x_hi && y_lo <= y && y <= y_hi)) return 0;
    if (ins_type_now == 331) return 1;
    return y - y_lo > std::fabs(x) ? 1 : 0;
}

void panel_map_mode()
{
    if (!avionics_have_power()) return;
    int *layers[6] = {&EFIS_shows_weather, &EFIS_shows_tcas,      &EFIS_shows_airports,
                      &EFIS_shows_waypoints, &EFIS_shows_VORs, &EFIS_shows_NDBs};
    const float s = ins_size_now;
    for (int k = 0; k < 6; ++k) {
        const float x = -51.0f + 20.0f * float(k);
        if (panel_hotspot(x, -2, 7, 0)) *layers[k] = !*layers[k];
        if (*layers[k]) panel_draw_sprite(x * s, -2 * s, 0);
    }
}

void panel_moving_map()
{
    const int t = ins_type_now;
    if (card_type(t) && set.EFIS_map_mode == 0) return panel_hsi();
    if (!avionics_have_power()) return;
    if (card_type(t) && kind_failed(flt[0], FAIL_MAP_DISPLAY)) return;
    if (t == 331) argus_controls();

    const float s = ins_size_now;
    const map_window w = window_of(t);
    map_frame m{};
    m.x_lo = w.x * s, m.y_lo = w.y * s, m.x_hi = (w.x + w.w) * s, m.y_hi = (w.y + w.h) * s;
    m.range_nm = map_range_nm(set.EFIS_map_range_selector);
    const int mode = t == 331 ? (argus_mode >= 0 && argus_mode <= 2 ? argus_mode : 1) : 1;
    const float H = w.h * s;
    m.px = 0.5f * (m.x_lo + m.x_hi);
    m.py = mode == 1 ? m.y_lo + 0.15f * H : 0.5f * (m.y_lo + m.y_hi);
    m.span = mode == 1 ? 0.85f * H : 0.5f * H;
    m.k = m.span / (m.range_nm * con.nmtomtrs);
    m.psi_m = mode == 2 ? 0.0f : finite_or(flt[0].psi, 0.0f);
    m.colour = t == 331 ? 50 : 49;
    const float own_angle = mode == 2 ? flt[0].psi : 0.0f;

    if (atm.rain_set > 0.0f && (t == 333 || (map_type(t) && EFIS_shows_weather))) {
        float c[8];
        const float xs[4] = {ren.lox, ren.lox, ren.hix, ren.hix}, zs[4] = {ren.hiz, ren.loz, ren.loz, ren.hiz};
        for (int k = 0; k < 4; ++k) m.place(xs[k] - flt[0].x, zs[k] - flt[0].z, &c[2 * k], &c[2 * k + 1]);
        draw_radar_image(m.x_lo, m.y_lo, m.x_hi, m.y_hi, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], 1.0f);
    }
    if (t != 333) {
        // Kept between frames so a steady frame allocates nothing.
        static symbol_batch b;
        b.quads.clear(), b.labels.clear(), b.taken.clear(), b.traffic.clear();
        const bool arc = mode == 1 && t != 331, traffic = map_type(t) && EFIS_shows_tcas;
        // The heading box stands inside the map's top edge: above it a panel's top lies under
        // the menu bar. No label goes under it.
        sprite_cell box{};
        const bool heading_box = map_type(t) && panel_sprite_cell(t, 1, &box);
        const float box_y = m.y_hi - box.hh * s;
        if (heading_box) b.taken.push_back({-box.hw * s, m.y_hi - 2.0f * box.hh * s, box.hw * s, m.y_hi});
        if (arc) take_arc_marks(b, m);
        if (traffic) gather_traffic(b, m);
        panel_gfx.scissors(m.x_lo, m.y_lo, m.x_hi - m.x_lo, m.y_hi - m.y_lo);
        if (arc) {
            draw_arc(m);
            draw_route(m);
        }
        draw_symbols(b, m);
        draw_destination(m);
        draw_ships(m);
        if (traffic) draw_traffic(b);
        else tcas_alert_prev = 0;
        panel_gfx.scissors_end();
        if (heading_box) {
            panel_draw_sprite(1, box_y, 1);
            panel_gfx.number(m.colour, -8, box_y - 2, map_readout_heading(flt[0].psi, flt[0].hpath, flt[0].V_msc), 3,
                             0, 0, 110);
        }
    }
    panel_draw_needle(m.px / s, m.py / s, own_angle, t == 331 ? 50 : 51);
}
