// The panel's switches: on/off buttons, momentary test and action buttons, multi-position
// selectors, the gear handle and lights and the magneto/starter switch. The panel pass draws
// and clicks them; keys, joystick buttons and cockpit hardware work them by type code, so a
// switch means the same whichever way it is worked.
//
// Sections: the call · toggles · actions · selectors · gear · magnetos
#include <cmath>

#include "FLIGHT_MODEL.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_SOUND_CHANNELS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "PANEL_PRIVATE.H"
#include "PILOT_IO.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"

int weapon_select_pos;

namespace {

bool in(int t, int lo, int hi) { return t >= lo && t <= hi; }
int clampi(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// How the switch is being worked: the draw pass (mouse and sprite) or a caller's code.
struct working {
    bool keyed;
    // Click (or hold) on the square of `half` about (x, y) in the draw pass.
    bool click(float x, float y, float half, bool hold) const { return !keyed && panel_hotspot(x, y, half, hold ? 1 : 0); }
    // The click, or a caller's code for a type that answers one.
    bool act(float x, float y, float half, bool hold) const { return keyed || click(x, y, half, hold); }
    void sprite(float x, float y, int state) const
    {
        if (!keyed) panel_draw_sprite(x, y, state);
    }
    // The selector's step from the knob halves (none for a caller's code).
    int step(float x = 0, float y = 0) const { return keyed ? 0 : int(panel_hotspot_half(x, y, 12, 1, 1, 0)); }
};

// ---- Toggles -----------------------------------------------------------------------------------

// The state a toggle type inverts; null for a type that is none or an engine outside 0..7.
int *toggle_field(int t, int e)
{
    const bool engine_ok = e >= 0 && e < 8;
    flt_struct &f = flt[0];
    switch (t) {
    case 1: return &f.lan_lite;
    case 2: return &set.HUD_on;
    case 3: return &set.pitot_heat_on;
    case 4: return &set.anti_ice_on;
    case 7: return &set.yaw_damper_on;
    case 8: return &set.prop_sync_on;
    case 9: return engine_ok ? &set.fadec_on[e] : nullptr;
    case 10: return &set.arresting_gear;
    case 12: return &set.dumping_fuel;
    case 13: return &set.parachute_on;
    case 15: return &set.pre_rotating;
    case 16: return &set.pre_rotate_level;
    case 29: return &set.battery_on;
    case 30: return &set.avionics_on;
    case 31: return engine_ok ? &set.generators_on[e] : nullptr;
    case 32: return engine_ok ? &set.inverter_on[e] : nullptr;
    case 33: return engine_ok ? &set.fuel_pump_on[e] : nullptr;
    case 387: return &f.nav_lite;
    case 388: return &f.bea_lite;
    case 389: return &set.art_stab_on;
    case 411: return engine_ok ? &set.idle_speed[e] : nullptr;
    case 436: return &f.str_lite;
    case 446: return &set.clutch_engage;
    case 447: return engine_ok ? &set.igniters_on[e] : nullptr;
    case 450: return &set.puffers_on;
    case 456: return &f.tax_lite;
    case 459: return &set.water_scoop_on;
    case 466: return &set.anti_ice_auto_ignite;
    case 467: return &set.anti_ice_inert_sep;
    case 468: return &set.anti_ice_inlet_heat;
    case 469: return &set.anti_ice_prop_heat;
    case 470: return &set.anti_ice_surf_heat;
    case 471: return &set.anti_ice_surf_boot;
    case 472: return &set.anti_ice_window_heat;
    default: return nullptr;
    }
}

bool is_toggle(int t)
{
    static const int codes[] = {1,   2,   3,   4,   7,   8,   9,   10,  12,  13,  15,  16,  29,  30,  31,  32,  33,
                                387, 388, 389, 411, 436, 446, 447, 450, 456, 459, 466, 467, 468, 469, 470, 471, 472};
    for (int c : codes)
        if (c == t) return true;
    return false;
}

// ---- Actions -----------------------------------------------------------------------------------

// 1 when the type was one of the action buttons.
bool action(int t, int e, const working &w)
{
    flt_struct &f = flt[0];
    const float now = clk.elapsed_time;
    switch (t) {
    case 11: {
        const bool hit = w.act(0, 0, 12, false);
        if (hit) {
            if (pln[0].jett_is_water) f.is_dumping_water = f.m_jettison > 0.0f;
            else f.m_jettison = 0.0f;
        }
        const bool gone = !pln[0].jett_is_water && pln[0].m_jettison > 0.0f && !(f.m_jettison > 0.0f);
        if (hit || f.is_dumping_water || gone) w.sprite(0, 0, 0);
        return true;
    }
    case 14:
        if (w.act(0, 0, 12, false)) set.jato_on = f.jato_left > 0.01f;
        // Lit while the rockets burn.
        if (set.jato_on && f.jato_left > 0.01f) w.sprite(0, 0, 0);
        return true;
    case 17:
    case 18:
        if (w.act(0, 0, 12, false)) {
            place_lever(0, t == 17 ? lever::rudd_trim : lever::ailn_trim, 0.0f);
            w.sprite(0, 0, 0);
        }
        return true;
    case 19:
        if (!w.keyed && panel_hotspot_rect(-24, -8, 24, 8, 0))
            place_lever(0, lever::parkbrake, f.parkbrake < 0.1f ? 1.0f : 0.0f);
        if (f.parkbrake > 0.01f || f.l_brake_add > 0.5f || f.r_brake_add > 0.5f) w.sprite(0, 0, 0);
        return true;
    case 413:
        if (e >= 0 && e < 8 && w.act(0, 0, 12, true)) set.volt_display_timeout[e] = now + 0.1f;
        return true;
    case 414:
        if (w.click(0, 0, 10, true)) f.prop_ospeed_test_timeout = now + 2.0f * clk.prd;
        return true;
    case 417: panel_press_test(w.keyed ? 417 : -1); return true;
    case 455:
        if (w.act(4, -1, 12, true)) nav.auto_test_timeout = now + 0.2f;
        return true;
    case 473:
        if (w.act(0, 0, 12, true))
            for (int s = 0; s < 24; ++s)
                if (pln[0].wpn[s].type == 23 && wpn_on_pylon(0, s)) pln[0].wpn[s].is_fired = 1;
        return true;
    default: return false;
    }
}

// ---- Selectors ---------------------------------------------------------------------------------

// A value stepped within lo..hi: wrapping round or stopping at the ends. A value read from a
// file outside the range is first taken at its nearest position.
int stepped(int value, int step, int lo, int hi, bool wrap)
{
    int v = clampi(value, lo, hi) + step;
    const int n = hi - lo + 1;
    if (wrap) {
        while (v < lo) v += n;
        while (v > hi) v -= n;
    }
    return clampi(v, lo, hi);
}

struct selector_row {
    int type;
    int *field;
    int lo, hi;
    bool wrap;
};

bool plain_selector(int t, const working &w)
{
    const selector_row rows[] = {
        {5, &set.auto_brake_settings, -1, 4, true},   {6, &set.auto_feather_mode, 0, 2, false},
        {24, &nav.HSIsel, 0, 1, true},                {25, &nav.HSIsel, 0, 2, true},
        {26, &nav.RMIsel, 0, 1, true},                {27, &nav.RMIsel, 0, 2, true},
        {28, &set.EFIS_map_range_selector, 0, 6, false}, {37, &set.autopilot_mode, 0, 2, true},
        {403, &set.autopilot_mode, 0, 2, true},       {369, &nav.EFIS_1_sel, 0, 2, true},
        {370, &nav.EFIS_2_sel, 0, 2, true},           {398, &set.fuel_tank_transfer, 0, 3, false},
        {415, &set.EFIS_map_mode, 0, 1, false},       {416, &set.bleed_air_on, 0, 1, false},
        {438, &set.firing_mode, 0, 3, false},
    };
    for (const selector_row &r : rows) {
        if (r.type != t) continue;
        if (w.keyed) return true;  // selectors do not answer a code
        const bool offset = t == 369 || t == 370;
        const int step = w.step(offset ? 4 : 0, offset ? -1 : 0);
        const int v = stepped(*r.field, step, r.lo, r.hi, r.wrap);
        if (step != 0) *r.field = v;
        // The knob's position counts from its lowest setting (the autobrake's starts at -1).
        if (!offset) w.sprite(0, 0, v - r.lo);
        else if (v > 0) w.sprite(4, -1, v - 1);
        return true;
    }
    return false;
}

void firing_rate(const working &w)
{
    const int r = set.firing_rate;
    int pos = r == 1 ? 0 : (r == 2 ? 1 : (r == 5 ? 2 : (r == 10 ? 3 : r)));
    const int step = w.step();
    pos = clampi(pos + step, 0, 3);
    const int rates[4] = {1, 2, 5, 10};
    if (step != 0) set.firing_rate = rates[pos];
    w.sprite(0, 0, pos);
}

void fuel_selector(int t, const working &w)
{
    const int highest = t == 393 ? 2 : (t == 395 ? 3 : 4);
    const int step = w.step();
    int v = clampi(clampi(set.fuel_tank_selector, 0, 4) + step, 0, highest);
    if (step != 0) {
        if (t == 38) v = step < 0 ? 0 : 4;  // an off/all switch
        else if (t == 393 && v >= 2) v = 2;
        else if (t == 395 && v >= 3) v = 3;
        else if (t == 394 && step > 0 && v == 2) v = 4;  // its dial runs 0, 1, all, 2
        else if (t == 394 && step > 0 && (v == 4 || v == 3)) v = 2;
        else if (t == 394 && step < 0 && v == 1) v = 4;
        else if (t == 394 && step < 0 && v == 3) v = 1;
        set.fuel_tank_selector = v;
    }
    w.sprite(0, 0, clampi(set.fuel_tank_selector, 0, 4));
}

void weapon_selector(int t, const working &w)
{
    const int highest = t == 422 ? 1 : (t <= 428 ? 2 : (t <= 432 ? 3 : 4));
    weapon_select_pos = clampi(clampi(weapon_select_pos, 0, highest) + w.step(), 0, highest);
    w.sprite(0, 0, weapon_select_pos);
    // What each position arms: g guns, r rockets, m missiles, b bombs.
    static const char *const arms[12] = {"A", "gr", "gm", "gb", "rm", "rb", "mb", "grm", "grb", "gmb", "rmb", "grmb"};
    const char *row = arms[t - 422];
    const char which = weapon_select_pos == 0 ? 0 : row[weapon_select_pos - 1];
    set.guns_armed = which == 'g' || which == 'A';
    set.rockets_armed = which == 'r' || which == 'A';
    set.missiles_armed = which == 'm' || which == 'A';
    set.bombs_armed = which == 'b' || which == 'A';
}

// ---- Gear --------------------------------------------------------------------------------------

void gear_handle(int t, const working &w)
{
    if (!pln[0].gear_retract) return;
    const float hx = t == 20 ? 15.0f : 20.0f, hy = t == 20 ? 30.0f : 70.0f;
    const bool hit = w.keyed || panel_hotspot_rect(-hx, -hy, hx, hy, 0);
    if (hit) {
        place_gear_handle(!set.gear_handle_status);
        play_sound(SND_GEAR, 0, 1.0f, 1.0f);
    }
    // The handle where it stands: up (0) or down (1).
    w.sprite(0, 0, set.gear_handle_status ? 1 : 0);
}

void gear_light(int part)
{
    if (!bus_has_power() || part < 0 || part >= 73) return;
    const float d = pln[0].gear_deploy[part];
    int state = -1;
    if (set.gear_handle_status) state = d > 0.99f ? 1 : 0;
    else if (d >= 0.01f) state = 0;
    else if (panel_hotspot(0, 0, 6, 1)) state = 1;  // press to test
    if (state >= 0) panel_draw_sprite(0, 0, state);
}

void clutch_transit()
{
    if (!pln[0].has_clutchswitch) return;
    for (int e = 0; e < 8; ++e) {
        const float r = set.clutch_ratio[e];
        if (pln[0].prop_clutch_EQ[e] && engn_type_is_recip(pln[0].engn_type[e]) && r >= 0.01f && r <= 0.99f)
            panel_draw_sprite(1, 3, 0);
    }
}

// ---- Magnetos ----------------------------------------------------------------------------------

void magnetos(int e, const working &w)
{
    if (e < 0 || e >= 8) return;
    if (w.keyed) return;  // the switch answers no code
    int &ign = flt[0].ENGN_ignition[e];
    if (!inp.delay_dragging) ign = clampi(clampi(ign, 0, 3) + w.step(), 0, 3);
    if (inp.delay_dragging && panel_hotspot(0, 0, 12, 1) && bus_has_power()) set.starter_duration[e] = 2.0f * clk.prd;
    // A turbine's switch has only off and on: a step from either end crosses to the other.
    if (pln[0].engn_type[e] > ENGN_TYPE_PISTON_INJECTED) {
        if (ign == 1) ign = 3;
        else if (ign == 2) ign = 0;
    }
    w.sprite(0, 0, clampi(ign, 0, 3) + (set.starter_duration[e] > 0.01f ? 1 : 0));
}

// The slot type to put back on every way out: a keyed call between two slots must not change
// what the next family draws or where its click areas are.
struct type_keeper {
    int kept = ins_type_now;
    ~type_keeper() { ins_type_now = kept; }
};

}  // namespace

// ---- The call ----------------------------------------------------------------------------------

void panel_switches(int code, int instance)
{
    const type_keeper keep;
    if (code >= 0) ins_type_now = code;
    const int t = ins_type_now;
    const working w{code >= 0};
    if (is_toggle(t)) {
        int *field = toggle_field(t, instance);
        if (!field) return;
        if (w.act(0, 0, 12, false)) *field = *field ? 0 : 1;
        if (*field) w.sprite(0, 0, 0);
        return;
    }
    if (action(t, instance, w) || plain_selector(t, w)) return;
    if (t == 439) {
        if (!w.keyed) firing_rate(w);
    } else if (t == 38 || in(t, 393, 396)) {
        if (!w.keyed) fuel_selector(t, w);
    } else if (in(t, 422, 433)) {
        if (!w.keyed) weapon_selector(t, w);
    } else if (t == 20 || t == 21) {
        gear_handle(t, w);
    } else if (t == 22 || t == 23) {
        if (!w.keyed) gear_light(instance);
    } else if (t == 457) {
        if (!w.keyed) clutch_transit();
    } else if (t == 34 || t == 35) {
        magnetos(instance, w);
    }
}
