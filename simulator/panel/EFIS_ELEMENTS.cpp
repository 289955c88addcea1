// The pieces of an electronic flight display (166-184, 451, 452): the usual families drawn
// in their glass form, and the boxes of numbers drawn here.
#include <cmath>
#include <cstring>

#include "HL_TYPES.H"
#include "PANEL_PRIVATE.H"

namespace {

// Draws one piece of a glass flight display per call, chosen by the instrument type.
// panel_efis_elements first checks that the displays are alive, then passes the familiar dials to
// their shared routines and draws the rest here. The number boxes lay out their text through the
// constant text blocks, while single figures go through number, which scales positions by the
// instrument size. Most values pass finite_or on the way, so a bad reading shows as 0 and not as
// rubbish.
const int FONT = 110;

void number(int colour, float x, float y, float v, int digits, int decimals)
{
    const float s = ins_size_now;
    panel_gfx.number(colour, x * s, y * s, finite_or(v, 0.0f), digits, decimals, 0, FONT);
}

// The boxes' text blocks (their middles) and the half width of the boxes' pictures.
const float BOX_HALF_W = 64.0f;
// The second figure of each block lies midway between its top and bottom rows: 9 and 0 give 4.5, 6
// and -12 give -3, -5 and -15 give -10. Moving a row means changing it.
const panel_text_block wind_block{1.5f, 4.5f, BOX_HALF_W, FONT};
const panel_text_block waypoint_block{21.0f, -3.0f, BOX_HALF_W, FONT};
const panel_text_block dme_block{0.0f, -10.0f, BOX_HALF_W, FONT};

void wind_and_speeds()
{
    const panel_text_block &b = wind_block;
    const float kts = con.msctokts;
    // Fades the direction out in near calm, so it does not jump about when there is hardly any
    // wind. A speed of 0.005 gives 0.5, and a direction of 270 is then taken as 135; from 0.01
    // upward it counts in full.
    const float wf = clampf(finite_or(atm.wind_spd_msc, 0.0f) * 100.0f, 0.0f, 1.0f);
    const float wd = finite_or(atm.wind_dir_true, 0.0f) * wf;
    b.number(49, -19, 9, finite_or(flt[0].V_msc * kts, 0.0f), 3, 0);
    b.number(49, 13, 9, finite_or(flt[0].AV_msc * kts, 0.0f), 3, 0);
    b.number(49, -28, 0, finite_or(wrap_360(wd + prg.mag_var), 0.0f), 3, 0);
    b.number(49, 0, 0, finite_or(atm.wind_spd_msc * kts, 0.0f), 2, 0);
    // The arrow stays below the numbers as they keep their spacing.
    const float s = ins_size_now > 0.0f ? ins_size_now : 1.0f;
    // The block returns scaled positions and the needle is given unscaled ones, hence the
    // division; s falls back to 1 so that it never divides by 0. Adding 180 turns "from" into
    // "towards": a wind from 270 on a heading of 270 gives 180, an arrow pointing down the
    // display.
    panel_draw_needle(b.x(-19) / s, b.y(-12) / s, wrap_360(wd - flt[0].psi + 180.0f), 52);
}

// Time to go and arrival time at the GPS waypoint, told only when the aircraft gets there.
void gps_waypoint()
{
    const float dist = nav.dmedist[4];
    const float gs = finite_or(flt[0].V_msc * con.msctokts, 0.0f);
    // A negative result means there is no arrival to tell, and dashes take the place of the time.
    const float hours = hours_to_go(dist, gs);
    const bool known = hours >= 0.0f;
    const panel_text_block &b = waypoint_block;
    // Zero-filled and one longer than the four characters copied, so the text is always
    // terminated.
    char id[5] = {};
    std::memcpy(id, nav.nav_id[4], 4);
    b.string(49, 0, 6, id);
    b.string(49, 0, -12, "      nm");  // past the distance, its point half a cell wide
    if (known) {
        // Seconds of the day, wrapped at midnight: 82800 (23:00) plus 2 hours is 90000, which
        // leaves 3600, or 01:00.
        double arrive = std::fmod(static_cast<double>(finite_or(msc.zulu_time, 0.0f)) + 3600.0 * hours, 86400.0);
        // fmod keeps the sign of its first argument, so a negative time is brought back into the
        // day.
        if (arrive < 0.0) arrive += 86400.0;
        const int whole = static_cast<int>(arrive);
        b.string(49, 0, -3, "  :  z");
        // The digits fill the blanks of the string just drawn. Minutes start at 18, three cells of
        // 6 along, right after the colon.
        b.number(49, 0, -3, float(whole / 3600), 2, 0);
        b.number(49, 18, -3, float(whole % 3600) / 60.0f, 2, 0);
    } else {
        b.string(49, 0, -3, "--:--z");
    }
    if (std::isfinite(dist)) b.number(49, 0, -12, dist, 5, 1);
    else b.string(49, 0, -12, "---.-");
}

// A selector of 2 takes NAV receiver 0 or 1 and a selector of 1 takes ADF receiver 2 or 3, by
// display side. Any other setting leaves the box empty.
void dme_box(int efis)
{
    const int sel = efis == 0 ? nav.EFIS_1_sel : nav.EFIS_2_sel;
    const float s = ins_size_now;
    int receiver, colour;
    if (sel == 2) {
        panel_draw_sprite(0, 6 * s, 1);
        receiver = efis, colour = 50;  // NAV1 or NAV2
    } else if (sel == 1) {
        panel_draw_sprite(0, 6 * s, 0);
        receiver = 2 + efis, colour = 60;  // ADF1 or ADF2
    } else {
        return;
    }
    const panel_text_block &b = dme_block;
    // Without DME the name gives way to dashes and no distance is drawn.
    if (nav.has_dme[receiver]) {
        char id[5] = {};
        std::memcpy(id, nav.nav_id[receiver], 4);
        b.string(colour, -12, -5, id);
        b.number(colour, -12, -15, finite_or(nav.dmedist[receiver], 0.0f), 4, 1);
    } else {
        b.string(colour, -12, -5, "---");
    }
}

}  // namespace

void panel_efis_elements()
{
    if (!glass_displays_alive()) return;
    const int t = ins_type_now;
    switch (t) {
        case 166: return panel_attitude();
        case 167:
        case 168:
        case 169: return panel_hsi();
        case 170: return panel_asi();
        case 171: return panel_altimeter();
        case 172:
        case 181: return panel_vvi();
        case 173:
        case 174: return update_loc_gls(flt[0].psi_mag);
        case 175: return wind_and_speeds();
        case 176: return dme_box(0);
        case 177: return dme_box(1);
        case 178: return gps_waypoint();
        // Speed from vx and vz only, so climbing or sinking does not add to it.
        case 179:
            if (!kind_failed(flt[0], FAIL_MAP_DISPLAY))
                number(49, -9, -4, std::sqrt(flt[0].vx * flt[0].vx + flt[0].vz * flt[0].vz) * con.msctokts, 3, 0);
            return;
        case 180:
            if (!kind_failed(flt[0], FAIL_GLASS_DISPLAYS)) number(49, -6, -4, flt[0].machno, 5, 3);
            return;
        case 182:
            if (!kind_failed(flt[0], FAIL_GLASS_DISPLAYS)) number(49, -4, -4, nav.radalt_bug, 4, 0);
            return;
        case 183:
            if (!kind_failed(flt[0], FAIL_MAP_DISPLAY)) {
                // The bar hangs from 14 and grows downward to 35 units: a ratio of 0.4 gives a
                // height of 14, reaching down to 0.
                const float f = clampf(finite_or(flt[0].flap_rat, 0.0f), 0.0f, 1.0f) * 35.0f;
                const float s = ins_size_now;
                panel_gfx.fillrect(56, 1.0f, -5 * s, (14 - f) * s, 9 * s, f * s);
            }
            return;
        case 184: {
            const float *g = pln[0].gear_deploy;
            // Sprite 0 means all three legs up and sprite 1 all three down; anything between draws
            // nothing.
            if (g[67] < 0.01f && g[68] < 0.01f && g[69] < 0.01f) panel_draw_sprite(0, 0, 0);
            else if (g[67] > 0.99f && g[68] > 0.99f && g[69] > 0.99f) panel_draw_sprite(0, 0, 1);
            return;
        }
        case 451:
        // Types 451 and 452 read OBS entries 0 and 1.
        case 452: return number(49, 4, -4, wrap_360(nav.OBS_mag[t - 451]), 4, 0);
        default: return;
    }
}
