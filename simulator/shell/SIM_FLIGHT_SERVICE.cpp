// The flight service window (24): the flight plan's fields and the radio call that files it.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "HL_BTN.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "IO_PRF.H"
#include "PILOT_IO.H"
#include "SHELL.H"
#include "SIM_SETTINGS.H"

// Presents the flight plan held in the shared atc_fp_ fields as an editable form, with the spoken
// request those fields produce shown beneath it. The window takes the user's entries first, then
// looks up the destination and offers its runways, and composes the call last, so the text
// reflects what was just entered. The lookup has to run before the runway buttons, because it
// supplies their airport and resets a runway number that airport lacks. Speed and fuel hours are
// not entered but estimated from the aircraft.
float filed_airspeed_kts()
{
    // The first engine's type alone picks the factor, and a type not listed keeps the plain 0.67.
    // With a Vne of 200 knots the base is 134, so a piston files about 147 and a jet 268.
    float v = pln[0].Vne_kts * 0.67f;
    switch (pln[0].engn_type[0]) {
    case ENGN_TYPE_PISTON_CARB:
    case ENGN_TYPE_PISTON_INJECTED: v *= 1.1f; break;
    case ENGN_TYPE_TURBOPROP_FREE:
    case ENGN_TYPE_TURBOPROP_FIXED: v *= 1.5f; break;
    case ENGN_TYPE_JET_LOW_BYPASS:
    case ENGN_TYPE_JET_HIGH_BYPASS: v *= 2.0f; break;
    default: break;
    }
    return v;
}

int filed_fuel_hours(float endurance_hrs)
{
    // The half is added before lround rounds again, so 3.2 hours becomes 3.7 and then 4. The
    // limits keep the result within int, and an infinite or NaN endurance gives 0.
    const double h = static_cast<double>(endurance_hrs) + 0.5;
    return std::isfinite(h) ? static_cast<int>(std::lround(std::fmin(std::fmax(h, -1e6), 1e6))) : 0;
}

void flight_service_call(char *out, int size, float alt_ft)
{
    // Local time is in seconds: 43200 gives exactly 12.0 and already counts as afternoon.
    const float hour = msc.locl_time / 3600.0f;
    std::string s = hour < 12.0f   ? "Good morning flight service! "
                    : hour < 18.0f ? "Good afternoon flight service! "
                                   : "Good evening flight service! ";
    if (atc_fp_ifr) s += "I would like to file an IFR plan please. ";
    if (atc_fp_vfr) s += "I would like to file a VFR plan please. ";
    // The aircraft file's name less its ".acf" ending; a shorter name is kept whole.
    std::string type(pln[0].name, strnlen(pln[0].name, sizeof pln[0].name));
    if (type.size() >= 4) {
        // Only this copy is lowered, so an ending of ".ACF" is cut too while the name keeps its
        // own case.
        std::string end = type.substr(type.size() - 4);
        for (char &c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (end == ".acf") type.resize(type.size() - 4);
    }
    char num[64];
    s += "This is ";
    // strnlen stops at the array's end, so a text that fills it without a closing zero is not read
    // beyond it.
    s.append(pln[0].tailnum, strnlen(pln[0].tailnum, sizeof pln[0].tailnum));
    s += ", a " + type;
    std::snprintf(num, sizeof num, "%ld", std::lround(static_cast<double>(fltlim(filed_airspeed_kts(), 0.0f, 1e6f))));
    s += std::string(". True airspeed ") + num + " knots, departing ";
    s.append(atc_fp_depart, strnlen(atc_fp_depart, sizeof atc_fp_depart));
    int h = 0, m = 0;
    sec_to_hrs_min(msc.zulu_time, &h, &m);
    std::snprintf(num, sizeof num, "%02d%02d", intlim(h, 0, 99), intlim(m, 0, 99));  // as a pilot says it
    s += std::string(". Proposed departure time is ") + num + " Zulu, cruising at ";
    // Limiting before the cast keeps it defined for huge values; the fraction is dropped, so
    // 5500.9 reads 5500.
    std::snprintf(num, sizeof num, "%d", static_cast<int>(fltlim(alt_ft, 0.0f, 99999.0f)));
    s += std::string(num) + " feet, flying direct to ";
    s.append(atc_fp_dest, strnlen(atc_fp_dest, sizeof atc_fp_dest));
    std::snprintf(num, sizeof num, "%d", filed_fuel_hours(fuel_endurance_hrs()));
    s += std::string(", no remarks. We have ") + num + " hours fuel on board, no alternate airport filed.";
    C_to_C(s.c_str(), out, size);
}

void flight_plan_id_upper(char (&id)[5])
{
    for (int k = 0; k < 4 && id[k]; ++k) id[k] = static_cast<char>(std::toupper(static_cast<unsigned char>(id[k])));
}

// Returns the destination's index in vec_apt, or -1 with the stored airport and runway left
// untouched.
int flight_service_match()
{
    int apt = -1;
    if (!get_index_from_id(atc_fp_dest, 1, &apt, flt[0].lat, flt[0].lon) || apt < 0 ||
        apt >= static_cast<int>(vec_apt.size()))
        return -1;
    // A runway number the new airport also has is kept, together with its end.
    if (apt != atc_fp_apt && atc_fp_rwy >= static_cast<int>(vec_apt[apt].rwy.size())) {
        // A runway the new airport does not have: its first runway's first end.
        atc_fp_rwy = 0;
        atc_fp_rwy_end = 0;
    }
    atc_fp_apt = apt;
    return apt;
}

namespace {

// Turning one of a pair on turns the other off.
void exclusive(int *a, int *b, int a_before, int b_before)
{
    // The values from before the buttons show which one was just switched on. If both were already
    // on, neither of the first two tests fires and the last line keeps a.
    if (*a && !a_before) *b = 0;
    if (*b && !b_before) *a = 0;
    if (*a && *b) *b = 0;
}

}  // namespace

const char *const flight_service_says =
    "File gives this plan to flight service, as closing the window does. Pick it up in the ATC window "
    "(Return) for your clearance; the FMS and the GPS keep their own route.";

flight_service_button flight_service_file_button() { return {wnd.win_dx - 60.0f, 45.0f}; }

runway_button runway_button_at(int k)
{
    // Four buttons to a column, filled downwards: k = 5 lands at x 180, y 200.
    return {80.0f + 100.0f * static_cast<float>(k / 4), 220.0f - 20.0f * static_cast<float>(k % 4)};
}

void flight_service_window()
{
    BTN_fillwin(1, 18);
    BTN_frame2(13, 10.0f, 10.0f, wnd.win_dx - 20.0f, wnd.win_dy - 48.0f, "");
    // Taken before the buttons can change the flags, since exclusive needs the earlier state.
    const int ifr = atc_fp_ifr, vfr = atc_fp_vfr, male = atc_pilot_male, female = atc_pilot_female;
    BTN_bool(100.0f, 315.0f, &atc_fp_ifr, lng.text[207], 0);
    BTN_bool(100.0f, 295.0f, &atc_fp_vfr, lng.text[208], 0);
    BTN_bool(200.0f, 315.0f, &atc_pilot_male, lng.text[209], 0);
    BTN_bool(200.0f, 295.0f, &atc_pilot_female, lng.text[210], 0);
    exclusive(&atc_fp_ifr, &atc_fp_vfr, ifr, vfr);
    exclusive(&atc_pilot_male, &atc_pilot_female, male, female);

    BTN_enterstring(60.0f, 255.0f, atc_fp_depart, 5, 0, lng.text[211]);
    flight_plan_id_upper(atc_fp_depart);
    float alt = atc_fp_alt_ft;
    BTN_flt(260.0f, 255.0f, &alt, 5, 0, 0, lng.text[212]);
    BTN_enterstring(460.0f, 255.0f, atc_fp_dest, 5, 1, lng.text[213]);
    flight_plan_id_upper(atc_fp_dest);

    const int apt = flight_service_match();
    if (apt >= 0) {
        // Runway and end share one number so that all buttons form a single choice: runway 3, end
        // 1 is 7, and 7 / 2 and 7 % 2 give them back.
        int choice = 2 * atc_fp_rwy + atc_fp_rwy_end;
        int k = 0;
        const auto &rwys = vec_apt[apt].rwy;
        for (int r = 0; r < static_cast<int>(rwys.size()); ++r) {
            // A skipped runway does not advance k, so the buttons close up, while r still counts
            // it and the stored number stays a valid index into rwys.
            if (rwys[r].numstr[0] == 'x') continue;
            char ends[2][12];
            get_rway_strings(apt, r, ends[0], ends[1]);
            for (int e = 0; e < 2; ++e) {
                char label[500], text[500];
                runway_label(ends[e], label);
                C_plus_C(label, lng.text[149], text);
                const runway_button at = runway_button_at(k++);
                BTN_is_int(at.x, at.y, &choice, 2 * r + e, text);
            }
        }
        atc_fp_rwy = choice / 2;
        atc_fp_rwy_end = choice % 2;
    }

    char call[2000];
    flight_service_call(call, sizeof call, alt);
    OGL_string(45, 20.0f, 80.0f, call, wnd.win_dx - 96.0f, 104);
    atc_fp_alt_ft = std::trunc(alt);
    OGL_string(48, 20.0f, 125.0f, flight_service_says, wnd.win_dx - 40.0f, 104);
    // Leaving the window files the plan.
    const flight_service_button b = flight_service_file_button();
    if (BTN_action(b.x, b.y, 0, 0, "File")) VEZEZU_startwind(WIN_MAIN, "file flight plan");
    BTN_zap_boxes(0);
}
