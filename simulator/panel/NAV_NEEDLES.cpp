// The heading instruments and navigation needles: the directional gyro and the HSIs with their
// deviation display, the magnetic compass, the VOR course deviation indicators and the ADF and
// RMI bearing needles. The radios' deviations, flags and bearings are the radio model's; these
// only draw them and let the pilot set the selected heading and course.
//
// Sections: kept values · HSI · deviation display · compass · VOR CDI · ADF and RMI
#include <cmath>
#include <cstdio>

#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "PANEL_PRIVATE.H"
#include "HL_CLOCK.H"

// ---- Kept values -------------------------------------------------------------------------------

float compass_shown;
// Bearing drawn for each radio index, 0 and 1 for the NAV receivers, 2 and 3 for the ADFs and 4
// for the GPS. It trails nav.rel_bearing, so it has to survive from frame to frame.
float bearing_shown[5];

namespace {
// One flag serves every instrument type, so after the first wrong type is named, later ones stay
// silent until nav_needles_reset.
bool loc_gls_bad_type_logged;
}

void nav_needles_reset()
{
    compass_shown = 0.0f;
    for (float &b : bearing_shown) b = 0.0f;
    loc_gls_bad_type_logged = false;
}

namespace {

const float deg = 0.017453293f;

bool in(int t, int lo, int hi) { return t >= lo && t <= hi; }

// ---- HSI ---------------------------------------------------------------------------------------

// The radio of an HSI source selector: 0 NAV1, 1 NAV2, 2 the GPS; anything else the nearest.
int hsi_radio(int selector)
{
    const int sel = selector < 0 ? 0 : (selector > 2 ? 2 : selector);
    // Selector position 2 becomes radio index 4, because indices 2 and 3 of the same arrays belong
    // to the ADF receivers.
    return sel == 2 ? 4 : sel;
}

}  // namespace

// fmod keeps the sign of its argument, so negatives need one more turn added: 725 gives 5, and -10
// gives 350. A value that is no number becomes 0, which keeps it out of the stored headings and
// courses.
float wrap_360(float v)
{
    if (!std::isfinite(v)) return 0.0f;
    v = std::fmod(v, 360.0f);
    return v < 0.0f ? v + 360.0f : v;
}

// Gives the short way round when fed a difference of two headings: 350 becomes -10, while exactly
// 180 stays 180 and -180 turns into 180.
float wrap_180(float v)
{
    v = wrap_360(v);
    return v > 180.0f ? v - 360.0f : v;
}

void panel_hsi()
{
    const int t = ins_type_now;
    const float s = ins_size_now;
    const bool map = in(t, 185, 187) || in(t, 371, 373);
    float R = 57;
    if (t == 109) R = 60;
    else if (in(t, 110, 121) || t == 188 || t == 191) R = 52;
    else if (in(t, 167, 169)) R = 54;
    else if (map) R = 70;
    R *= s;
    const int g = t == 109 ? 0 : 1;
    // Codes 110 to 112 and 188 are tied to NAV1 and 113 to 115 to NAV2; the rest follow the
    // pilot's HSI source selector. The same index picks the course, the distance and what the
    // course knob changes.
    const int r = in(t, 110, 112) || t == 188 ? 0 : (in(t, 113, 115) ? 1 : hsi_radio(nav.HSIsel));
    const int style = map ? 4 : 1;
    const bool glass = in(t, 119, 121) || in(t, 167, 169) || in(t, 185, 188) || t == 191 || in(t, 371, 373);
    if (glass && !glass_displays_alive()) return;
    // A heading that is no number shows north for the frame.
    const float heading = finite_or(nav.psi_mag[g], 0.0f);
    // The strip moves 1.2 units for each degree. With heading 100 and selected heading 110, dh is
    // -12 at size 1, and the bug is drawn at +12, right of centre. Beyond 49 units, about 41
    // degrees, a marker is left out instead of being held at the edge.
    if (t == 167) {
        panel_heading_strip(5, 0, 0, heading);
        const float dh = wrap_180(heading - finite_or(set.heading_mag, 0.0f)) * 1.2f * s;
        if (std::fabs(dh) <= 49 * s) panel_draw_needle(-dh, -10, 0, 28);
        const float dc = wrap_180(heading - finite_or(nav.OBS_mag[r], 0.0f)) * 1.2f * s;
        if (std::fabs(dc) <= 49 * s) panel_draw_needle(-dc, -10, 0, 55);
        panel_gfx.number(49, -9, 15, wrap_360(heading), 3, 0, 0, 'n');
        return;
    }
    const float keep_y = wnd.win_y;
    // The lowered origin and the clipping hold until the matching block near the end. A return
    // added between the two would leave later drawing shifted and clipped.
    if (t == 168) {
        wnd.win_y -= 30;
        panel_gfx.scissors(-100, 0, 200, 100);
    }
    panel_compass_card(heading, R, style, glass);
    // R already carries the size, so dividing by s takes it out again. The angle d runs clockwise
    // from the top: selected heading 090 on heading 000 gives d = 90, so the bug lands at x = rr,
    // y = 0, on the right rim.
    const float d = wrap_180(finite_or(set.heading_mag, 0.0f) - heading), rr = R / s - 3;
    panel_draw_needle(rr * std::sin(d * deg), rr * std::cos(d * deg), d, glass ? 28 : 27);
    panel_draw_needle(0, (R / s) * 1.02f, 0, glass ? 26 : 25);
    if (t == 168 || t == 169) panel_gfx.number(49, -8 * s, 60 * s, wrap_360(heading), 3, 0, 0, 'n');
    const bool bc = t == 111 || t == 114 || t == 117, hm = t == 112 || t == 115 || t == 118;
    if (bc || hm) {
        const float x = bc ? 38 : 48, y = bc ? 60 : (t == 118 ? 73 : 67);
        const int font = bc ? 113 : 114;
        if (nav.has_dme[r])
            panel_gfx.number(49, (-x - 8) * s, y * s, clampf(finite_or(nav.dmedist[r], 0.0f), 0, 99), 3, 1, 0, font);
        panel_gfx.number(49, (x - 8) * s, y * s, wrap_360(nav.OBS_mag[r]), 3, 0, 0, font);
    }
    // Only the non-glass types have knobs on their own face. The vertical place of the knobs
    // depends on the bezel, so ky has to match the artwork of the type.
    if (!glass) {
        float kx = 55, ky = -59;
        if (t == 109) kx = 50, ky = -55;
        else if (bc) ky = -57;
        else if (hm) ky = -72;
        const float turn_heading = panel_hotspot_half(kx, ky, 10, 1, 30, 1);
        // The sum is wrapped before it is stored, so turning past north runs from 359 to 0 and not
        // to 360 and beyond.
        if (turn_heading != 0.0f) set.heading_mag = wrap_360(finite_or(set.heading_mag, 0.0f) + turn_heading);
        if (t != 109) {
            const float turn_course = panel_hotspot_half(-kx, ky, 10, 1, 30, 1);
            // Writes the course of the receiver shown here, so every other instrument that reads
            // OBS_mag for that receiver follows the turn.
            if (turn_course != 0.0f) nav.OBS_mag[r] = wrap_360(finite_or(nav.OBS_mag[r], 0.0f) + turn_course);
        }
    }
    if (t == 168) {
        panel_gfx.scissors_end();
        wnd.win_y = keep_y;
    }
    // Type 109 is not among the types update_loc_gls knows and would be logged there as an error,
    // so it must not be passed on. The call comes last to put the deviation over the card.
    if (t != 109) update_loc_gls(heading);
}

// ---- Deviation display ---------------------------------------------------------------------------

void update_loc_gls(float card_heading)
{
    // Works from the global type and size, not from arguments, so the caller must have set both.
    // card_heading has to be the heading the card was drawn with, or the course pointer would not
    // line up with the card's figures.
    const int t = ins_type_now;
    const float s = ins_size_now;
    const bool map = in(t, 185, 187) || in(t, 371, 373);
    const bool known = in(t, 110, 121) || in(t, 167, 169) || t == 173 || t == 174 || in(t, 185, 188) || t == 191 ||
                       in(t, 371, 373);
    if (!known) {
        // An instrument that has no deviation display: nothing drawn, named once in the log.
        if (!loc_gls_bad_type_logged && xer) {
            std::fprintf(xer, "Deviation display asked of instrument type %d, which has none; nothing drawn.\n", t);
            std::fflush(xer);
        }
        loc_gls_bad_type_logged = true;
        return;
    }
    const int r = in(t, 110, 112) ? 0 : (in(t, 113, 115) ? 1 : hsi_radio(nav.HSIsel));
    const bool glass = in(t, 119, 121) || t == 168 || t == 169 || t == 173 || t == 174 || in(t, 185, 188) || t == 191 ||
                       in(t, 371, 373);
    const float w = t == 173 || t == 174 ? 0.0f : (map ? 80 : 60) * s;
    if (glass && !glass_displays_alive()) return;
    // Turns dots into drawing units. Two dots sideways give 10 units on glass and 8 on the others;
    // two dots of vertical deviation give -16.4, the sign being reversed for drawing.
    float h = finite_or(nav.hdefdot[r], 0.0f) * (glass ? 5.0f : 4.0f), v = -finite_or(nav.vdefdot[r], 0.0f) * 8.2f;
    // Without power the mechanical types show centred needles; the glass types have already
    // returned above if their displays are dead.
    if (!glass && !avionics_have_power()) h = v = 0.0f;
    if (t == 173) {
        panel_draw_sprite(0, 0, 0);
        panel_draw_needle(h * s, 0, 0, 56);
        return;
    }
    if (t == 174) {
        panel_draw_sprite(0, 0, 0);
        panel_draw_needle(0, v * s, 0, 32);
        return;
    }
    if (glass && t != 168) {
        // The glide-slope scales are the glide-slope element's picture on both sides.
        const int keep = ins_type_now;
        // panel_draw_sprite chooses its pictures by ins_type_now, so the type is borrowed for two
        // calls and put back before the needles below use it.
        ins_type_now = 174;
        panel_draw_sprite(-w, 0, 0);
        panel_draw_sprite(w, 0, 0);
        ins_type_now = keep;
    }
    if (t == 168) return;
    // The course pointer is turned by -a: heading 350 and course 020 give a = 330, and -330 is the
    // same turn as 30 to the right of the top. The difference needs no wrapping, since it is only
    // used as an angle.
    const float a = finite_or(card_heading, 0.0f) - finite_or(nav.OBS_mag[r], 0.0f);
    const float c = std::cos(a * deg), sn = std::sin(a * deg);
    panel_draw_needle(0, 0, -a, glass ? 36 : 35);
    // Slides the bar at right angles to the course pointer. With the course straight up the offset
    // is (h, 0); with the course 90 degrees to the right, a is -90 and the offset becomes (0, -h).
    panel_draw_needle(h * c, h * sn, -a, glass ? 38 : 37);
    // The flag sits at (15, 15) or (15, -15) on the course pointer's own axes and is turned with
    // it. A value of 0 draws neither.
    if (nav.ntf[r] == 1) panel_draw_needle(15 * c - 15 * sn, 15 * c + 15 * sn, -a, glass ? 30 : 29);
    if (nav.ntf[r] == 2) panel_draw_needle(15 * c + 15 * sn, 15 * sn - 15 * c, 180 - a, glass ? 30 : 29);
    // The moving glide-slope pointers need both type 4 and a non-zero ntf; in any other case the
    // fixed pictures take their place at both sides.
    if (nav.type[r] == 4 && nav.ntf[r] != 0) {
        panel_draw_needle(-w / s, v, 0, glass ? 32 : 31);
        panel_draw_needle(w / s, v, 0, glass ? 34 : 33);
    } else {
        panel_draw_needle(-w / s, 0, 0, glass ? 40 : 39);
        panel_draw_needle(w / s, 0, 0, glass ? 40 : 39);
    }
}

// ---- Compass -------------------------------------------------------------------------------------

float compass_target()
{
    const flt_struct &f = flt[0];
    const float psi = wrap_360(f.psi);
    // Degrees away from east or west: 0 at 90 and 270, 90 at north and south. The acceleration
    // error below scales with 90 - off, so it vanishes on north and south; at psi 300, off is 30
    // and the factor is 60 * 0.2 = 12 degrees for each unit of ax.
    const float off = psi < 180.0f ? std::fabs(psi - 90.0f) : std::fabs(psi - 270.0f);
    const float m = finite_or(f.psi_mag, 0.0f) * deg;
    const float dip = std::tan((45.0f - finite_or(f.lat, 0.0f) / 2.0f) * deg);
    // With the wings level this gives the magnetic heading back unchanged; the dip term enters
    // through the sine of the bank.
    const float turn = std::atan2(std::sin(m) * finite_or(f.cos_phi, 1.0f) - dip * finite_or(f.sin_phi, 0.0f), std::cos(m));
    return wrap_360(turn / deg + (-finite_or(f.ax, 0.0f)) * (90.0f - off) * 0.2f);
}

void panel_compass()
{
    const int t = ins_type_now;
    const float s = ins_size_now;
    // Closes a share of the remaining gap each frame, always the short way round: a gap of 40
    // degrees and a period of 0.05 s move the card 2 degrees. A compass_shown that is no number
    // restarts from 0.
    compass_shown = wrap_360(finite_or(compass_shown, 0.0f) + clk.prd * wrap_180(compass_target() - compass_shown));
    const float x = t == 106 ? -3.0f : (t == 107 ? -1.0f : 8.0f), y = t == 106 ? 2.0f : (t == 107 ? 7.0f : 4.0f);
    panel_heading_strip(4, x, y, compass_shown);
    float q[16];
    panel_box_quad(q, (x - 21) * s, (y - 6) * s, (x + 21) * s, (y + 6) * s, 0.34375f, 0.0f, 0.65625f, 0.078125f);
    panel_gfx.quads(TEX_PANEL_BLEND.lo, 33, 1.0f, q, 1, 1, BLEND_ON);
}

// ---- VOR CDI -------------------------------------------------------------------------------------

void panel_vor_cdi(int radio)
{
    const int r = radio ? 1 : 0;
    const float s = ins_size_now;
    float h = finite_or(nav.hdefdot[r], 0.0f) * 5.1f, v = -finite_or(nav.vdefdot[r], 0.0f) * 5.1f;
    // The flag is cleared in the radio state itself, not in a copy, so other instruments drawn
    // later in the frame also see ntf 0 for this receiver.
    if (!avionics_have_power()) {
        h = v = 0.0f;
        nav.ntf[r] = 0;
    }
    panel_compass_card(finite_or(nav.OBS_mag[r], 0.0f), 58 * s, 1, 0);
    if (nav.ntf[r] == 2) panel_draw_sprite(22 * s, -10 * s, 0);
    if (nav.ntf[r] == 1) panel_draw_sprite(22 * s, 10 * s, 1);
    if (nav.ntf[r] == 0) panel_draw_sprite(9 * s, 21 * s, r == 0 ? 2 : 3);
    if (nav.type[r] != 4) panel_draw_sprite(-18 * s, 8 * s, 4);
    panel_draw_needle(h, -34, 0, 54);
    panel_draw_needle(-34, v, 90, 54);
    // The course knob at the lower left is the OBS knob of this receiver.
    const int keep_type = ins_type_now;
    // panel_knobs takes no arguments and works from these globals, so the type and both window
    // coordinates must all be put back afterwards.
    const float keep_x = wnd.win_x, keep_y = wnd.win_y;
    ins_type_now = r == 0 ? 42 : 43;
    wnd.win_x -= 47 * s, wnd.win_y -= 55 * s;
    panel_knobs();
    ins_type_now = keep_type;
    wnd.win_x = keep_x, wnd.win_y = keep_y;
}

// ---- ADF and RMI ---------------------------------------------------------------------------------

void panel_adf_rmi()
{
    const int t = ins_type_now;
    const float s = ins_size_now;
    if (!in(t, 133, 156)) return;
    // Selectors read from a file are taken at their nearest legal position.
    nav.RMI_L_sel = nav.RMI_L_sel <= 0 ? 0 : 1;
    nav.RMI_R_sel = nav.RMI_R_sel <= 0 ? 0 : 1;
    bool shown[5] = {};
    int kind[5] = {22, 23, 22, 23, 24};
    // The two ranges overlap on purpose of the codes: 139 to 141 and 148 to 150 show both ADF
    // needles, 142 to 144 only the first and 145 to 147 only the second.
    shown[2] = in(t, 133, 135) || in(t, 139, 144) || in(t, 148, 150);
    shown[3] = in(t, 136, 141) || in(t, 145, 150);
    if (in(t, 151, 153)) {
        const int sel = nav.RMIsel < 0 ? 0 : (nav.RMIsel > 2 ? 2 : nav.RMIsel);
        shown[sel == 2 ? 4 : sel] = true;
        for (int &k : kind) k = 22;
    }
    if (in(t, 154, 156)) {
        shown[nav.RMI_L_sel ? 2 : 0] = true;
        shown[nav.RMI_R_sel ? 3 : 1] = true;
    }
    // The ADF types use the card heading kept for their own receiver; where both needles are
    // shown, 139 to 141 take the first receiver's card, and the RMI types share card 0.
    const int k = in(t, 133, 135) || in(t, 139, 141) ? 2 : (in(t, 136, 138) ? 3 : 0);
    // Card 0 follows the heading only while a generator runs; without one it stays at the last
    // heading stored.
    if (in(t, 142, 156) && generator_on()) nav.card_psi_mag[0] = finite_or(nav.psi_mag[1], 0.0f);
    panel_compass_card(finite_or(nav.card_psi_mag[k], 0.0f), 55 * s, 0, 0);
    for (int n = 0; n < 5; ++n) {
        if (!shown[n]) continue;
        // A NAV needle holds while its station is no VOR; every needle swings at most 45 deg/s.
        const bool follows = (n != 0 && n != 1) || nav.type[n] == 3;
        if (follows && std::isfinite(nav.rel_bearing[n])) {
            // The clamp limits the speed, not the travel: a gap of 170 degrees counts as 45, which
            // at 0.02 s moves the needle 0.9 degrees, while a gap of 10 moves it 0.2. A bearing
            // that is no number leaves the needle where it was.
            const float e = clampf(wrap_180(nav.rel_bearing[n] - finite_or(bearing_shown[n], 0.0f)), -45, 45);
            bearing_shown[n] = wrap_360(finite_or(bearing_shown[n], 0.0f) + clk.prd * e);
        }
        panel_draw_needle(0, 0, bearing_shown[n], kind[n]);
    }
    if (in(t, 154, 156)) {
        // The needles above were chosen before the click, so they change on the next frame, while
        // the selector pictures and distances below use the new position at once.
        if (panel_hotspot(-55, -58, 14, 0)) nav.RMI_L_sel = !nav.RMI_L_sel;
        if (panel_hotspot(55, -58, 14, 0)) nav.RMI_R_sel = !nav.RMI_R_sel;
        const float pos[3][4] = {{-41, -44, 42, -44}, {-48, -50, 54, -50}, {-54, -52, 58, -52}};
        // One row for each of 154 to 156, x and y for the left selector and then for the right.
        // The pictures come in pairs too: type 155 uses 2 for the left and 3 for the right.
        const float *p = pos[t - 154];
        if (nav.RMI_L_sel) panel_draw_sprite(p[0] * s, p[1] * s, 2 * (t - 154));
        if (nav.RMI_R_sel) panel_draw_sprite(p[2] * s, p[3] * s, 2 * (t - 154) + 1);
    }
    if (t == 156) {
        const int src[2] = {nav.RMI_L_sel ? 2 : 0, nav.RMI_R_sel ? 3 : 1};
        const float x[2] = {-56, 44};
        for (int j = 0; j < 2; ++j) {
            if (nav.has_dme[src[j]])
                panel_gfx.number(49, x[j] * s, 62 * s, clampf(finite_or(nav.dmedist[src[j]], 0.0f), 0, 99), 3, 1, 0, 114);
            else panel_gfx.string(50, x[j] * s, 62 * s, "---", 9999, 'n');
        }
    }
}
