// The weight, fuel and weapons window (10): the loading of the user aircraft (centre of
// gravity, payload, fuel per tank, take-off rockets, jettisonable load, sling) and the
// weapon of each of its 24 stations with a turning preview of the chosen one.
#include <cmath>
#include <cstdio>

#include "FLIGHT_MODEL.H"
#include "HL_BTN.H"
#include "HL_DRPLANE.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "IO_WPN.H"
#include "PANEL.H"
#include "RENDERING.H"
#include "SHELL.H"
#include "SIM_SETTINGS.H"
#include "HL_CLOCK.H"
#include "IO_PRF.H"

// The station last loaded by its button or by a file choice. The page limits it to 0..23 before
// using it as an index.
int weapon_preview_slot = 0;
// Kept between frames, as the turn is built up from small steps.
weapon_preview_motion weapon_preview;

// Divides the fuel in the three tanks by the summed hourly flow, each engine's rated flow being
// cut to a share set by its type. A piston engine rated at 0.01 per second burns 0.01 * 3600 *
// 0.65 = 23.4 per hour, so 117 of fuel lasts 5 hours.
float fuel_endurance_hrs()
{
    float flow = 0.0f;
    const int engines = intlim(pln[0].num_engines, 0, 8);
    for (int e = 0; e < engines; ++e) {
        float share = 0.0f;
        switch (pln[0].engn_type[e]) {
        case ENGN_TYPE_ROCKET: case ENGN_TYPE_TIP_ROCKETS: share = 1.0f; break;
        case ENGN_TYPE_JET_LOW_BYPASS: case ENGN_TYPE_JET_HIGH_BYPASS: share = 0.35f * 0.75f; break;
        case ENGN_TYPE_PISTON_CARB:
        case ENGN_TYPE_PISTON_INJECTED:
        case ENGN_TYPE_TURBOPROP_FREE:
        case ENGN_TYPE_TURBOPROP_FIXED: share = 0.65f; break;
        // Engines of other types add no flow.
        default: break;
        }
        flow += eng_rated_fuel_flow(e) * 3600.0f * share;
    }
    // Avoids dividing by almost nothing when no engine burns fuel. Written as a negation so that a
    // flow that is not a number also ends here.
    if (!(flow >= 0.001f)) return 999.9f;
    return (flt[0].m_fuel[0] + flt[0].m_fuel[1] + flt[0].m_fuel[2]) / flow;
}

// Adds up the loading, writes the gross mass into the flight state and returns the parts. Call it
// again after changing any load, or m_total stays old.
weight_sums weight_derive()
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    weight_sums s{};
    s.fuel = f.m_fuel[0] + f.m_fuel[1] + f.m_fuel[2];
    // Rocket propellant burned per second: the hourly rate is divided by 3600 and by g to turn
    // weight into mass. Times the seconds left or the full duration, it gives the two rocket
    // masses.
    const float per_second = con.g != 0.0f ? a.jato_sfc * a.jato_thrust / 3600.0f / con.g : 0.0f;
    s.rocket_left = per_second * f.jato_left;
    s.rocket_full = per_second * a.jato_dur;
    // A station counts only while it has a name, a loaded weapon and that weapon still on its
    // pylon, so a released one drops out of the gross mass.
    for (int i = 0; i < 24; ++i)
        if (a.wpn_name[i][0] && a.wpn[i].type != 0 && wpn_on_pylon(0, i))
            s.weapons += a.wpn[i].added_mass + a.wpn[i].total_weapon_mass_now;
    f.m_total = a.m_empty + f.m_fixed + s.fuel + f.m_jettison + s.rocket_left + s.weapons;
    return s;
}

// Shares a total among the tanks by their ratios, after limiting it to the aircraft's capacity:
// 100 with ratios 0.5, 0.25 and 0.25 gives 50, 25 and 25.
void fuel_total_spread(float total)
{
    const pln_struct &a = pln[0];
    total = total >= 0.0f ? fltmin2(total, fltmax2(a.m_fuel_tot, 0.0f)) : 0.0f;  // not a number: none
    const int tanks = intlim(a.num_tanks, 0, 3);
    for (int t = 0; t < tanks; ++t) flt[0].m_fuel[t] = total * a.tank_rat[t];
}

// Needs a fresh m_total from weight_derive. A mass exactly at the maximum still gets the normal
// type.
int mass_slider_type() { return flt[0].m_total > pln[0].m_max ? 4 : 2; }

void weapon_preview_step(weapon_preview_motion &m, float now, float dt, float (*r)())
{
    const bool settled = std::fabs(m.psi - m.psi_target) <= 0.01f && std::fabs(m.phi - m.phi_target) <= 0.01f;
    if (!settled) {
        // Pushed ahead for as long as the weapon is turning, which gives a rest of about a second
        // once it settles.
        m.next_change = now + 1.0f;
    } else if (now >= m.next_change) {
        // Half the changes turn psi by 180 degrees, the others phi by 90, each in a random
        // direction.
        if (r() < 0.5f)
            m.psi_target = fltwrap(m.psi_target + (r() < 0.5f ? -180.0f : 180.0f), 0.0f, 360.0f);
        else
            m.phi_target = fltwrap(m.phi_target + (r() < 0.5f ? -90.0f : 90.0f), -180.0f, 180.0f);
    }
    // At most 30 degrees a second, whatever the frame rate.
    const float most = 30.0f * dt;
    // Goes a tenth of the remaining angle, the short way round. With dt 0.02 the limit is 0.6
    // degrees, so the turn is steady until 6 degrees remain and then eases out.
    m.psi = fltwrap(m.psi + fltlim(0.1f * fltwrap(m.psi_target - m.psi, -180.0f, 180.0f), -most, most), 0.0f, 360.0f);
    m.phi = fltwrap(m.phi + fltlim(0.1f * fltwrap(m.phi_target - m.phi, -180.0f, 180.0f), -most, most), -180.0f,
                    180.0f);
}

// Returns 1 when the weapon was read, 0 when the station is out of range or the read failed. The
// plane's geometry is reloaded only after a good read.
int load_weapon_slot(int s, const char *name)
{
    if (s < 0 || s >= 24) return 0;
    char path[500] = "";
    if (!IO_wpn(0, 0, s, name, path, 0)) {
        // The reader named the file in its message; the station stays empty.
        pln[0].wpn[s].type = 0;
        return 0;
    }
    load_plane_geo(1, 0, 0, 0);
    return 1;
}

namespace {

// A mass kept within 0..hi; a value that is not a number reads as none.
float mass_within(float kg, float hi) { return kg >= 0.0f ? fltmin2(kg, fltmax2(hi, 0.0f)) : 0.0f; }

// A mass in whole pounds, as the sliders show it.
void pounds(float kg, char (&out)[32]) { std::snprintf(out, sizeof out, "%d", intround(kg * con.kgstolbs)); }

void weight_page()
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    // The part sums are taken before the sliders, which start from them.
    const weight_sums s = weight_derive();
    const float top = 1.5f * a.m_max;
    const float x = 300.0f;
    char t[32];

    // Metres to feet to whole inches.
    std::snprintf(t, sizeof t, "%d", intround(f.cgz_ref_to_default * con.mtrstoft * 12.0f));
    BTN_hor_slider(x, 560.0f, 3, a.cgZ_fwd, a.cgZ_aft, &f.cgz_ref_to_default, 1, lng.text[339], t);

    // A copy, so the slider can only show the empty mass.
    float empty = a.m_empty;
    pounds(empty, t);
    BTN_hor_slider(x, 520.0f, 2, 0.0f, top, &empty, 0, lng.text[340], t);
    pounds(f.m_fixed, t);
    BTN_hor_slider(x, 490.0f, 2, 0.0f, top, &f.m_fixed, 1, lng.text[341], t);
    f.m_fixed = mass_within(f.m_fixed, top);

    float total = s.fuel;
    pounds(total, t);
    // Only noted here. The spread waits until the end of the page, so that it overrides what the
    // tank sliders write below.
    const bool total_moved = BTN_hor_slider(x, 450.0f, 2, 0.0f, top, &total, 1, lng.text[342], t) != 0;
    const int tanks = intlim(a.num_tanks, 0, 3);
    for (int k = 0; k < tanks; ++k) {
        BTN_hor_slider(x, 420.0f - 25.0f * static_cast<float>(k), 2, 0.0f, top, &f.m_fuel[k], 1, lng.text[342], "");
        // The slider runs up to 1.5 times the maximum mass, far past a tank, so each is cut to its
        // share: 0.25 of a capacity of 200 is 50.
        f.m_fuel[k] = mass_within(f.m_fuel[k], a.m_fuel_tot * a.tank_rat[k]);
    }

    if (s.rocket_full > 0.1f) {
        float rocket = s.rocket_left;
        pounds(rocket, t);
        BTN_hor_slider(x, 330.0f, 2, 0.0f, top, &rocket, 1, lng.text[343], t);
        rocket = mass_within(rocket, s.rocket_full);
        // Turns the mass back into burn seconds: 15 of a full 30 with a duration of 12 leaves 6.
        // The test above keeps the divisor from being zero.
        f.jato_left = a.jato_dur * rocket / s.rocket_full;
    }
    if (a.m_jettison > 0.1f) {
        pounds(f.m_jettison, t);
        BTN_hor_slider(x, 300.0f, 2, 0.0f, top, &f.m_jettison, 1, lng.text[344], t);
        f.m_jettison = mass_within(f.m_jettison, a.m_jettison);
    }

    // Takes in the slider moves above, so the gross mass and the slider type are right in this
    // frame.
    weight_derive();
    const int look = mass_slider_type();
    float shown_total = f.m_total, shown_max = a.m_max;
    pounds(shown_total, t);
    BTN_hor_slider(x, 260.0f, look, 0.0f, top, &shown_total, 0, lng.text[345], t);
    pounds(shown_max, t);
    BTN_hor_slider(x, 230.0f, look, 0.0f, top, &shown_max, 0, lng.text[346], t);

    BTN_frame1(9, 760.0f, 150.0f, 80.0f, 0);
    OGL_number(46, 725.0f, 146.0f, fuel_endurance_hrs(), 4, 1, 0, 104);
    OGL_string(45, 790.0f, 146.0f, "hrs", 9999.0f, 104);

    if (a.jett_is_slung) {
        float ft = f.jett_len * con.mtrstoft;
        BTN_flt_range(x, 150.0f, &ft, 3, 0, 5.0f, 500.0f, lng.text[189]);
        f.jett_len = ft * con.fttomtrs;
    }

    // A moved total shows in the sums on the next frame.
    if (total_moved) fuel_total_spread(total);
}

void weapons_page()
{
    pln_struct &a = pln[0];
    const float fx1 = 10.0f, fy1 = 10.0f, fx2 = wnd.win_dx - 10.0f, fy2 = 320.0f;
    // The rows reach the frame's top edge: its title stands above it.
    BTN_frame2(13, fx1, fy1, fx2 - fx1, fy2 - fy1, "");
    OGL_string(45, fx1 + 10.0f, 334.0f, lng.text[613], 9999.0f, 104);
    if (BTN_action(0.5f * wnd.win_dx, 338.0f, 0, 1, lng.text[614])) {
        // Reads each named station's file again. The geometry is reloaded once after the loop, not
        // once per station as load_weapon_slot would do.
        for (int s = 0; s < 24; ++s) {
            char path[500] = "";
            if (a.wpn_name[s][0] && !IO_wpn(0, 0, s, a.wpn_name[s], path, 0)) a.wpn[s].type = 0;
        }
        load_plane_geo(1, 0, 0, 0);
    }

    for (int s = 0; s < 24; ++s) {
        if (!a.wpn_name[s][0]) continue;
        // Two columns, even stations on the left and odd on the right, with each pair sharing a
        // row: station 5 lies at x 451, y 303 - 50 = 253.
        const float x = s % 2 ? 451.0f : 0.0f, y = 303.0f - 25.0f * static_cast<float>(s / 2);
        if (a.wpn[s].type != 0) {
            // Unloading clears only the type. The name stays, so the other button can load the
            // same weapon again.
            if (BTN_action(x + 72.0f, y, 1, 1, lng.text[615])) a.wpn[s].type = 0;
        } else if (BTN_action(x + 72.0f, y, 0, 1, lng.text[616])) {
            weapon_preview_slot = s;
            load_weapon_slot(s, a.wpn_name[s]);
        }
        char path[500] = "";
        const bool chosen = BTN_select_file(x + 159.0f, y - 4.0f, a.wpn_name[s], path, 3, WIN_FILE_OPEN, lng.text[617]);
        // A choice that leaves the name empty loads nothing.
        if (chosen && a.wpn_name[s][0]) {
            weapon_preview_slot = s;
            load_weapon_slot(s, a.wpn_name[s]);
        }
    }

    weapon_preview_step(weapon_preview, settings_call.clock(), clk.prd, [] { return kv_rand_unit(); });
    const int s = intlim(weapon_preview_slot, 0, 23);
    wpn_struct &w = a.wpn[s];
    // The preview poses the station's own weapon record, replacing its position and angles on
    // every frame this page is drawn, even when the station is empty.
    w.x = 0.0f, w.y = 0.0f, w.z = -5.0f;
    w.the = 0.0f, w.psi = weapon_preview.psi, w.phi = weapon_preview.phi;
    if (w.type != 0) weapon_preview_picture(s, fx1, fy1 + 340.0f, fx2, wnd.win_dy - 60.0f);
}

}  // namespace

// Tab 1 shows the weapons and any other value the weights, so one page runs per frame.
void weapons_window()
{
    BTN_fillwin(1, 18);
    BTN_tab(0, 0, &set.wpnW_tab, lng.text[532]);
    BTN_tab(1, 0, &set.wpnW_tab, lng.text[543]);
    if (set.wpnW_tab == 1)
        weapons_page();
    else
        weight_page();
    BTN_zap_boxes(0);
}
