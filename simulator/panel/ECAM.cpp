// The engine-monitoring display: one page shared by every display slot (engines, fuel, flight
// controls, hydraulics, failures), its page buttons, and the rotorcraft text display with its
// spoken warnings.
//
// Sections: the page · page buttons · ENG · FUEL · FCON · HYD · FAIL · rotorcraft · the display
#include <cmath>
#include <cstdio>

#include "FLIGHT_MODEL.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "PANEL_PRIVATE.H"
#include "PILOT_IO.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"

// Draws the engine-monitoring display, with one page number, set.ECAM_mode, shared by every slot.
// panel_ecam_mode writes that number from separate page buttons, and panel_ecam writes it from the
// five hotspots that types 193 to 196 carry. The drawing side reads it through ecam_page, so a
// stray number still leads to a page. Type 204 leaves the usual pages aside and uses the same
// number to choose a table of text rows, unless one of its warnings takes over the screen. Both
// entry points draw nothing and take no clicks while the bus has no power.
char ecam_warning_text[32];

namespace {

// The page shown; a page number from outside 0..4 shows the engines.
int ecam_page() { return set.ECAM_mode >= 0 && set.ECAM_mode <= 4 ? set.ECAM_mode : 0; }

// Bounds the loops over per-engine arrays: a negative count gives no engines, and a count above 8
// stops at 8.
int engines() { return pln[0].num_engines < 0 ? 0 : (pln[0].num_engines > 8 ? 8 : pln[0].num_engines); }

// A value as its field can show it: within +-(10^digits - 10^-decimals), a value that is no
// number shown as 0.
float in_field(float v, int digits, int decimals)
{
    // With 3 digits and 1 decimal this is 1000 - 0.1 = 999.9; with 2 digits and none it is 99.
    const float most = std::pow(10.0f, float(digits)) - std::pow(10.0f, -float(decimals));
    // An infinity keeps its sign and goes to the nearest limit. A NaN fails both comparisons and
    // so ends as 0.
    if (!std::isfinite(v)) return v > 0.0f ? most : (v < 0.0f ? -most : 0.0f);
    return v > most ? most : (v < -most ? -most : v);
}

// ---- ENG ---------------------------------------------------------------------------------------

void eng_page(int t)
{
    // One row per display type: the two gauge types handed to update_eng_asi, and whether they
    // stand as tapes or as round dials.
    struct layout {
        int first, second;
        bool tapes;
    };
    // The numbers are decoded by classify in ENGINE_GAUGES.cpp: 310 - 294 = 16, and 16 / 7 = 2 is
    // the tape look while 16 % 7 = 2 is the MPR quantity. The tapes flag has to agree with the
    // look coded in the numbers, since it decides the spacing.
    static const layout layouts[] = {
        {463, 310, true}, {461, 296, false}, {463, 312, true}, {461, 298, false}, {309, 313, true},
        {295, 299, false}, {311, 313, true}, {297, 299, false}, {309, 313, true}, {295, 299, false},
        {311, 309, true},
    };
    // The table has eleven rows for types 193 to 203, so this test must change along with it.
    // Other types leave the engine page empty.
    if (t < 193 || t > 203) return;
    const layout &l = layouts[t - 193];
    const int n = engines();
    for (int e = 0; e < n; ++e) {
        if (l.tapes) {
            // Styles 1 and 2 are both non-zero, so all tapes get the same travel and no counter;
            // style 1 also brings the caption.
            const int style = e == n - 1 ? 1 : 2;  // the last engine's tapes carry the scale
            // Neighbouring tapes stand 6 apart. Two engines on type 203 get the first quantity at
            // -60 and -54 and the second at 0 and 6, which leaves the right side free for flaps
            // and gear.
            const float x1 = t == 203 ? 6.0f * float(e) - 60.0f : 6.0f * float(e) - 40.0f;
            const float x2 = t == 203 ? 6.0f * float(e) : 6.0f * float(e) + 22.0f;
            update_eng_asi(l.first, x1, -10, e, style);
            update_eng_asi(l.second, x2, -10, e, style);
        } else {
            // Dials stand 72 apart, so two engines sit at -36 and 36, the first quantity above the
            // second.
            update_eng_asi(l.first, 72.0f * float(e) - 36.0f, 30, e, 1);
            update_eng_asi(l.second, 72.0f * float(e) - 36.0f, -35, e, 1);
        }
    }
    // Flaps and gear belong to type 203 alone.
    if (t != 203) return;
    const flt_struct &f = flt[0];
    const float flap = f.flap_rat < 0.0f ? 0.0f : (f.flap_rat > 1.0f ? 1.0f : f.flap_rat);
    panel_gfx.number(56, 51, 42, in_field(f.flap_def[8], 2, 0), 2, 0, 0, 'n');
    // The bar hangs from a fixed top at 38 and grows downward: at half flap its bottom is 0.5 * 50
    // - 12 = 13 and its height 25. The frame on the next line is one unit larger all round.
    panel_gfx.fillrect(56, 1.0f, 54, (1.0f - flap) * 50.0f - 12.0f, 5, flap * 50.0f);
    panel_gfx.framerect(56, 1.0f, 52, -14, 8, 53);
    panel_gfx.string(56, 45, -24, "FLAP", 9999, 'n');
    const float *g = pln[0].gear_deploy;
    // A word appears only when all three legs agree. In transit, or with one leg differing,
    // neither DOWN nor UP is drawn.
    if (g[67] > 0.99f && g[68] > 0.99f && g[69] > 0.99f) panel_gfx.string(50, 45, -44, "DOWN", 9999, 'n');
    else if (g[67] < 0.01f && g[68] < 0.01f && g[69] < 0.01f) panel_gfx.string(51, 45, -44, " UP ", 9999, 'n');
    panel_gfx.string(53, 45, -54, "GEAR", 9999, 'n');
}

// ---- FUEL --------------------------------------------------------------------------------------

void fuel_row(float y, const char *name, const char *unit, float value, int digits, int decimals)
{
    char label[40];
    // Padding the name to 17 columns makes the units of all rows start in the same column,
    // whatever the length of the name.
    std::snprintf(label, sizeof label, "%-17s%s", name, unit);
    panel_gfx.string(60, -65, y, label, 9999, 'n');
    panel_gfx.number(60, -5, y, in_field(value, digits, decimals), digits, decimals, 0, 'n');
}

// Rows run down from 48 in steps of 10, each call lowering y before it draws, so the order of the
// calls is the order on the screen. Without engines the page stays blank.
void fuel_page()
{
    const int n = engines();
    if (n == 0) return;
    const flt_struct &f = flt[0];
    const float k = con.kgstolbs;
    const float fuel = f.m_fuel[0] + f.m_fuel[1] + f.m_fuel[2];
    float y = 48;
    fuel_row(y, "FUEL 1:", "LB", f.m_fuel[0] * k, 6, 0);
    fuel_row(y -= 10, "FUEL 2:", "LB", f.m_fuel[1] * k, 6, 0);
    fuel_row(y -= 10, "FUEL 3:", "LB", f.m_fuel[2] * k, 6, 0);
    fuel_row(y -= 10, "FUEL TOT:", "LB", fuel * k, 6, 0);
    y -= 10;
    float flow = 0.0f;
    for (int e = 0; e < n; ++e) {
        char name[16];
        std::snprintf(name, sizeof name, "FF #%d:", e + 1);
        // Flow is held per second, hence the 3600 for pounds per hour. The sum below stays in
        // kilograms per second to match the fuel mass.
        fuel_row(y -= 10, name, "PPH", f.ENGN_FF_[e] * k * 3600.0f, 6, 0);
        flow += f.ENGN_FF_[e];
    }
    // No flow (or a flow that is no number) is read as the smallest one, never a division by 0.
    if (!(flow >= 1e-6f)) flow = 1e-6f;
    // Kilograms over kilograms per second gives seconds: 1800 kg at 0.25 kg/s is 7200 s, or 2.0
    // hours.
    float hours = fuel / flow / 3600.0f;
    // Limited before the range is worked out, so both rows rest on the same hours. With engines
    // stopped, 1000 kg at the smallest flow would be some 277,778 hours and is shown as 999.9.
    hours = in_field(hours, 3, 1);
    fuel_row(y -= 10, "ENDURANCE:", "HR", hours, 3, 1);
    fuel_row(y -= 10, "RANGE:", "NM", hours * f.V_msc * con.msctokts, 5, 0);
    fuel_row(y -= 10, "WEIGHT:", "LB", f.m_total * k, 6, 0);
}

// ---- FCON --------------------------------------------------------------------------------------

void fcon_page()
{
    const flt_struct &f = flt[0];
    const pln_struct &a = pln[0];
    // Each entry is left, bottom, width and height. The slat, flap and speedbrake bars further
    // down are placed by hand inside these frames, so moving a frame means moving its bar too.
    static const float frames[8][4] = {{-68, 27, 63, 22}, {-1, 27, 63, 22}, {-65, 43, 57, 6}, {2, 43, 57, 6},
                                       {-52, 36, 19, 6},  {27, 36, 19, 6},  {-52, 27, 47, 8}, {-1, 27, 47, 8}};
    for (const auto &r : frames) panel_gfx.framerect(60, 1.0f, r[0], r[1], r[2], r[3]);
    static const char *const names[3] = {"AILERON ", "RUDDER  ", "ELEVATOR"};
    // The order must match the names above, as one index picks both.
    const float inputs[3] = {f.FC_roll, f.FC_hdng, f.FC_ptch};
    for (int i = 0; i < 3; ++i) {
        const float y = 15.0f - 22.0f * float(i);
        panel_gfx.line(60, 1.0f, -70, y, 70, y);
        // The three marks are full deflection one way, neutral and full deflection the other way,
        // matching the needle's 20 + 30 * input: an input of 0.5 puts it at 35.
        for (float x : {-10.0f, 20.0f, 50.0f}) panel_gfx.fillrect(60, 1.0f, x - 1.5f, y - 1.5f, 3, 3);
        panel_gfx.string(60, -67, y - 10, names[i], 9999, 'n');
        // An input that is no finite number centres the needle.
        const float in = std::isfinite(inputs[i]) ? (inputs[i] < -1 ? -1 : (inputs[i] > 1 ? 1 : inputs[i])) : 0.0f;
        panel_draw_needle(20.0f + 30.0f * in, y - 9.0f, 0, 44);
    }
    if (a.slatEQ && f.slat_rat > 0.01f) {
        // Slats count as in place only when nearly fully out; anything between shows the other
        // colour.
        const int c = f.slat_rat < 0.99f ? 59 : 50;
        panel_gfx.fillrect(c, 1.0f, -63, 45, 54, 3);
        panel_gfx.fillrect(c, 1.0f, 4, 45, 54, 3);
    }
    if (a.flapEQ && f.flap_rat > 0.01f) {
        // Flaps are judged against the requested position instead, so flaps resting at half travel
        // on request show the same colour as fully extended slats.
        const int c = std::fabs(f.flap_rat - f.flap_rqst) <= 0.01f ? 50 : 59;
        panel_gfx.fillrect(c, 1.0f, -50, 29, 44, 5);
        panel_gfx.fillrect(c, 1.0f, 1, 29, 44, 5);
    }
    if (a.sbrkEQ && f.sbrk_rat > 0.01f) {
        panel_gfx.fillrect(50, 1.0f, -50, 38, 16, 3);
        panel_gfx.fillrect(50, 1.0f, 29, 38, 16, 3);
    }
}

// ---- HYD ---------------------------------------------------------------------------------------

void hyd_page()
{
    const flt_struct &f = flt[0];
    const pln_struct &a = pln[0];
    float ratio = hydraulic_pressure_ratio;
    ratio = !std::isfinite(ratio) ? 0.0f : (ratio < 0.0f ? 0.0f : (ratio > 1.0f ? 1.0f : ratio));
    // Both gauges show the one pressure ratio; there are no separate readings for two systems.
    for (float y : {12.0f, -6.0f}) {
        panel_gfx.line(49, 1.0f, -70, y - 2, 70, y - 2);
        panel_gfx.line(49, 1.0f, -70, y, 70, y);
        // The three bands overlap, so the widest must be drawn first and the narrowest last. What
        // stays visible is colour 50 from 38 to 58, 59 on either side of it, and 58 at the outer
        // ends.
        panel_gfx.fillrect(58, 1.0f, 8, y - 6, 60, 2);
        panel_gfx.fillrect(59, 1.0f, 23, y - 6, 40, 2);
        panel_gfx.fillrect(50, 1.0f, 38, y - 6, 20, 2);
        panel_draw_needle(9.0f + 53.0f * ratio, y - 12.0f, 0, 44);
    }
    const int n = engines();
    bool pump1 = true, pump2 = true;
    // With no engines, or with a rocket as the first one, N1 is not consulted and both pumps show
    // as running.
    if (n > 0 && !engn_type_is_roc(a.engn_type[0])) {
        pump1 = f.ENGN_N1_[0] > 10.0f;
        // Pump 2 follows the second engine, or the first when there is only one.
        pump2 = f.ENGN_N1_[n > 1 ? 1 : 0] > 10.0f;
    }
    panel_gfx.string(pump1 ? 70 : 58, -68, 40, "HYDRAULIC PUMP 1", 9999, 'n');
    panel_gfx.string(pump2 ? 70 : 58, -68, 30, "HYDRAULIC PUMP 2", 9999, 'n');
    // The text is drawn whether the turbine is on or off; only its colour tells the two apart.
    panel_gfx.string(ram_air_turbine_on ? 59 : 70, -68, 20, "RAM AIR TURBINE ON", 9999, 'n');
}

// ---- FAIL --------------------------------------------------------------------------------------

void fail_page()
{
    const flt_struct &f = flt[0];
    // Colour 58 marks a failure. An entry with two failure slots is marked when either has failed,
    // and -1 says there is no second slot.
    auto colour = [&](int a, int b) { return kind_failed(f, a) || (b >= 0 && kind_failed(f, b)) ? 58 : 70; };
    float y = 48;
    // Holds y by reference and lowers it after each entry, so entries skipped for an aircraft
    // leave no gap.
    auto left = [&](const char *text, int a, int b) {
        panel_gfx.string(colour(a, b), -68, y, text, 9999, 'n');
        y -= 10;
    };
    left("AILERONS", FAIL_AILERON_JAMMED_RIGHT, FAIL_AILERON_JAMMED_LEFT);
    left("ELEVATORS", FAIL_ELEVATOR_JAMMED_DOWN, FAIL_ELEVATOR_JAMMED_UP);
    left("RUDDERS", FAIL_RUDDER_JAMMED_RIGHT, FAIL_RUDDER_JAMMED_LEFT);
    left("L FLAP", FAIL_LEFT_FLAPS, -1);
    left("R FLAP", FAIL_RIGHT_FLAPS, -1);
    left("SLATS", FAIL_SLATS, -1);
    if (!pln[0].is_skid_gear) {
        left("NOSE GEAR", FAIL_GEAR_FIRST, -1);
        left("LEFT GEAR", FAIL_GEAR_FIRST + 1, -1);
        left("RIGHT GEAR", FAIL_GEAR_FIRST + 2, -1);
    }
    left("ANTI-ICE", FAIL_ANTI_ICE, -1);
    if (pln[0].ff_hydraulic) left("HYD SYSTEM", FAIL_HYDRAULICS, -1);
    left("S.A.S.", FAIL_AUGMENTATION, -1);
    // Three groups of at most four engines make twelve rows, from 48 down to -62.
    const int n = engines() < 4 ? engines() : 4;
    y = 48;
    static const struct {
        const char *name;
        int first_slot;
    } groups[] = {{"ENGINE", FAIL_ENGINE_FIRST}, {"OIL PRES", FAIL_OIL_FIRST}, {"REVERSE", FAIL_REVERSER_FIRST}};
    for (const auto &g : groups)
        for (int e = 0; e < n; ++e) {
            char text[24];
            std::snprintf(text, sizeof text, "%s #%d", g.name, e + 1);
            // A group's failure slots must follow each other in engine order, since the slot is
            // the first one plus the index.
            panel_gfx.string(colour(g.first_slot + e, -1), 2, y, text, 9999, 'n');
            y -= 10;
        }
}

// ---- Rotorcraft --------------------------------------------------------------------------------

void rotor_row(float y, const char *name, float value, int digits, int decimals)
{
    char label[24];
    std::snprintf(label, sizeof label, "%-18s", name);
    panel_text_row(-70, y, label, std::isfinite(value) ? value : 0.0f, digits, decimals);
}

// In the per-point arrays, index 1 is the rotor and index 0 the propeller. The warning state is
// worked out afresh on each call, and a standing warning replaces the whole table of rows.
void rotorcraft_page()
{
    const flt_struct &f = flt[0];
    const pln_struct &a = pln[0];
    // The size of the two tilt components taken together: 3 and 4 give 5.
    const float flapping = std::sqrt(f.cyclic_ailn_blad_alph[1] * f.cyclic_ailn_blad_alph[1] +
                                     f.cyclic_elev_blad_alph[1] * f.cyclic_elev_blad_alph[1]);
    const float rotor_rpm = f.POINT_tacrad[1] * con.rsctorpm;
    set.ECAM_warning_on = 0;
    // Until the suppression time has passed the warning stays 0 and the rows are drawn as usual.
    if (clk.elapsed_time > set.warning_suppression_timeout) {
        const float kias = f.V_ind_kts;
        const bool gear_down = set.gear_handle_status != 0;
        // The first match wins, so the order is the priority. Flapping of 7.5 must meet the
        // critical test before the milder one, which it would also pass. The 50 rpm floor keeps
        // flapping warnings quiet on a slow rotor.
        if (f.POINT_pitch_deg[1] > 6.0f && rotor_rpm < 250.0f) set.ECAM_warning_on = 1;
        else if (flapping > 7.0f && rotor_rpm > 50.0f) set.ECAM_warning_on = 2;
        else if (flapping > 6.0f && rotor_rpm > 50.0f) set.ECAM_warning_on = 3;
        else if (kias >= 50.0f && kias <= 80.0f && !gear_down) set.ECAM_warning_on = 4;
        else if (kias > 130.0f && gear_down) set.ECAM_warning_on = 5;
    }
    // The warning number set above is the index here, so the tests and this table must be kept in
    // step.
    static const char *const warnings[6] = {"", "Collective High", "Flapping Critical", "Flapping Warning", "Gear Up",
                                            "Gear Down"};
    C_to_C(warnings[set.ECAM_warning_on], ecam_warning_text);
    if (set.ECAM_warning_on) {
        if (clk.puff05) speak_text(ecam_warning_text, 0);
        // Renewed on each call while the warning stands, so the caution runs out 0.1 after the
        // last one.
        set.master_caution_timeout = msc.totl_time + 0.1f;
        panel_gfx.string(49, -70, 40, ecam_warning_text, 9999, 'n');
        return;
    }
    float tip = f.POINT_tacrad[1] * a.semilen_SEG[1];
    // Keeps the divisor of mu at 0.1 or more in size, with its sign. The negated test also catches
    // a NaN, which becomes 0.1.
    if (!(std::fabs(tip) >= 0.1f)) tip = tip < 0.0f ? -0.1f : 0.1f;
    const float engine_rpm = f.ENGN_tacrad[0] * con.rsctorpm, lift = f.POINT_thrust[1] * con.ntntolbs;
    const float anem = f.AV_msc * con.msctokts * con.nm_to_sm, mu = f.V_msc / tip;
    const float ff = f.ENGN_FF_[0] * con.kgstolbs * 3600.0f, power = f.ENGN_power[0] * con.watttohp;
    struct row {
        const char *name;
        float value;
        int digits, decimals;
    };
    // Shorter pages leave their last entries zeroed, and the null name of such an entry ends the
    // drawing loop. A page with more than nine rows needs a larger second dimension.
    const row pages[5][9] = {
        {{"Engine RPM", engine_rpm, 4, 0},
         {"Oil Pressure", f.ENGN_oil_press[0] * 60.0f, 4, 0},
         {"Hi Pressure Fuel", f.ENGN_oil_press[0] * 60.0f, 4, 0},
         {"Lo Pressure Fuel", f.ENGN_oil_press[0] * 10.0f, 4, 0},
         {"Alternator L Amps", f.ENGN_bat_amp[0] * 20.0f, 4, 0},
         {"Alternator R Amps", f.ENGN_bat_amp[0] * 20.0f, 4, 0},
         {"Charging Amps", f.ENGN_bat_amp[0] * 40.0f, 4, 0},
         {"Rotor Lift", lift, 4, 0},
         {"Battery Voltage", 14.0f, 4, 0}},
        {{"Airspeed Anem", anem, 4, 0},
         {"Mu", mu, 4, 3},
         {"Rotor Flapping", flapping, 4, 1},
         {"Rotor Pitch", f.POINT_pitch_deg[1], 4, 1},
         {"Rotor RPM", rotor_rpm, 4, 0},
         {"Spindle Trim Pos %", f.rotor_trim * 100.0f, 3, 0},
         {"Engine RPM", engine_rpm, 4, 0},
         {"Rotor Lift", lift, 4, 0}},
        {{"Engine RPM", engine_rpm, 4, 0},
         {"Rotor  RPM", rotor_rpm, 4, 0},
         {"Spindle F/A", f.cyclic_elev_command[1] + a.vertcant_now[1] - 90.0f, 4, 1},
         {"Spindle S/S", f.cyclic_ailn_command[1], 4, 1},
         {"Rotor Torque", f.ENGN_TRQ[1] * con.nmtoftlb, 4, 0},
         {"Manifold Pressure", f.ENGN_MPR[0], 4, 1},
         {"Water Temp", f.ENGN_oil_temp[0] * 200.0f, 4, 0},
         {"Pitch Hold", 0.0f, 4, 0}},
        {{"Airspeed Anem", anem, 4, 0},
         {"Mu", mu, 4, 3},
         {"Airspeed Hold", 0.0f, 4, 0},
         {"Prop Eff", f.POINT_prop_eff[0], 4, 2},
         {"Prop Pitch", f.POINT_pitch_deg[0], 4, 0},
         {"Fuse RTA", f.alpha, 4, 0},
         {"Pylon Angle", f.vertcant[1], 3, 0},
         {"Engine Power-Trq", power, 4, 0}},
        {{"Engine RPM", engine_rpm, 4, 0},
         {"Engine Trq", f.ENGN_TRQ[0] * con.nmtoftlb, 4, 0},
         {"Engine Power-Trq", power, 4, 0},
         {"Manifold Pressure", f.ENGN_MPR[0], 4, 0},
         {"Thrust", f.POINT_thrust[0] * con.ntntolbs, 4, 0},
         {"Fuel Flow", ff, 4, 0}},
    };
    float y = 40;
    for (const row &r : pages[ecam_page()]) {
        if (!r.name) break;
        rotor_row(y, r.name, r.value, r.digits, r.decimals);
        y -= 10;
    }
}

// Moves the origin up for the rest of a display that carries its own page buttons, and back
// on every way out.
struct origin_shift {
    float dy;
    explicit origin_shift(float d) : dy(d) { wnd.win_y += dy; }
    // Undoes the shift when the scope ends, which covers the early return for type 204.
    ~origin_shift() { wnd.win_y -= dy; }
};

}  // namespace

// ---- Page buttons --------------------------------------------------------------------------------

void panel_ecam_mode()
{
    if (!bus_has_power()) return;
    // Types 206 to 210 are the buttons for pages 0 to 4.
    const int page = ins_type_now - 206;
    if (page < 0 || page > 4) return;
    if (panel_hotspot(0, 0, 10, 0)) set.ECAM_mode = page;
    // Read after the click is handled, so a newly pressed button lights in the same call. With a
    // stored number out of range, the button for page 0 is lit.
    if (ecam_page() == page) panel_draw_sprite(0, 0, 0);
}

// ---- The display ---------------------------------------------------------------------------------

void panel_ecam()
{
    if (!bus_has_power()) return;
    const int t = ins_type_now;
    float lift = 0.0f;
    if (t >= 193 && t <= 196) {
        // Five hotspots at x = -60, -30, 0, 30 and 60 along the bottom edge, in page order.
        for (int i = 0; i < 5; ++i)
            if (panel_hotspot(-60.0f + 30.0f * float(i), -70, 10, 0)) set.ECAM_mode = i;
        lift = 15.0f;
    }
    // Made after the hotspots, so only the page itself is raised. The object needs its name: an
    // unnamed temporary would put the origin back at the end of this statement.
    const origin_shift shift(lift);
    if (t == 204) {
        rotorcraft_page();
        return;
    }
    switch (ecam_page()) {
    case 0: eng_page(t); break;
    case 1: fuel_page(); break;
    case 2: fcon_page(); break;
    case 3: hyd_page(); break;
    case 4: fail_page(); break;
    default: break;
    }
}
