// The controller working the user's filed flight plan, from clearance delivery to the ramp:
// one state per controller the pilot talks to, moved on once a second and by check-ins.
#include <cmath>
#include <cstring>

#include "ATC_LINE.H"
#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "IO_PRF.H"
#include "PILOT_IO.H"

// Runs the filed plan as a state machine on atc_fp_step: 0 clearance, 3 awaiting takeoff, 4
// departure, 5 center, 6 approach, 7 and 8 tower, 9 ground. Each step either answers a check-in
// (called nonzero) or looks at the flight and the timers for a reason to speak. Passing the pilot
// on goes through hand_off, which also raises atc_handoff_wait; center and approach then start
// nothing unprompted while it is up. The timers hold msc.totl_time deadlines and rest at a value
// too large to be reached, and atc_clear_state puts the whole set back to its starting values.
int atc_fp_ifr, atc_fp_vfr, atc_pilot_male, atc_pilot_female;
char atc_fp_depart[5], atc_fp_dest[5];
float atc_fp_alt_ft;
int atc_fp_apt, atc_fp_rwy, atc_fp_rwy_end, atc_fp_step;
char atc_acf_type[500];
// atc_traffic_vectored records that the user was turned for traffic and is still owed a call back
// to course.
int atc_handoff_wait, atc_plan_filed, atc_plan_active, atc_initial_alt, atc_traffic_vectored;
float atc_dep_handoff_time = 9.9e9f, atc_center_next_time = 9.9e9f;

namespace {

// Compared with now() > deadline, this keeps a timer from firing. The two timers above start with
// the same value.
const float NOT_ARMED = 9.9e9f;

float now() { return msc.totl_time; }
std::string dest_name() { return atc_apt_name(atc_fp_apt); }

// For a change of controller only. Moves that keep the pilot on the same frequency, such as 7 to
// 8, set atc_fp_step directly so that no wait is raised.
void hand_off(const radio_line &l, int state)
{
    atc_transmit(l);
    atc_handoff_wait = 1;
    atc_fp_step = state;
}

void end_plan() { atc_plan_filed = atc_plan_active = 0; }

int cruise_ft() { return atc_trunc(atc_fp_alt_ft); }

// "H M Z": hours and minutes without leading zeros.
void say_zulu(radio_line &l, float sec)
{
    int h = 0, m = 0;
    sec_to_hrs_min(std::isfinite(sec) ? sec : 0.0f, &h, &m);
    l << h << " " << m << " Z";
}

// Gives the clearance and leaves state 0 on every path, so it is spoken once. A departure with a
// tower goes to state 3 with no wait; one already airborne, or from a field without a tower, is
// handed straight to center.
void clearance()
{
    const int dep = msc.loc_apt_wrl;
    const float elev_m = atc_apt_ok(dep) ? vec_apt[dep].h : 0.0f;
    // Field elevation plus 2000 ft, to the nearest 500: 433 ft gives 2433 and so 2500. The divisor
    // 500.0 matters, since whole-number division would cut 4.87 to 4 before the rounding.
    atc_initial_alt = intround((intround(elev_m * con.mtrstoft) + 2000) / 500.0) * 500;
    const int cruise = intround(atc_fp_alt_ft / 500.0f) * 500;
    // The rounded cruise is stored back, so center later holds the pilot to the altitude that was
    // spoken: 7300 filed becomes 7500.
    atc_fp_alt_ft = static_cast<float>(cruise);
    // Keeps the first altitude 500 ft under a low cruise: a cruise of 2500 against an initial 2500
    // lowers the initial to 2000, with 1000 as the floor.
    if (cruise - 500 < atc_initial_alt) atc_initial_alt = intlim(cruise - 500, 1000, 10000);

    radio_line l = atc_to_user();
    const bool ground = flt[0].onground_all != 0;
    if (ground && atc_apt_ok(dep) && vec_apt[dep].atc_twr) {
        if (atc_fp_ifr)
            l << "cleared as filed maintain at or below " << atc_initial_alt << " expect " << cruise
              << " 10 minutes after departure. Departure will be on ";
        else
            l << "you are cleared as filed maintain at or below " << atc_initial_alt
              << " initially, expect higher after that. Departure will be on ";
        atc_say_random_freq(l);
        l << " squawk ";
        atc_say_squawk(l);
        l << ", advise when ready to taxi.";
        atc_transmit(l);
        atc_fp_step = 3;
        return;
    }
    if (!ground) {
        l << "cleared as filed squawk ";
        atc_say_squawk(l);
        l << ", contact center ";
        atc_say_random_freq(l);
        l << ".";
    } else if (atc_fp_ifr) {
        l << "cleared as filed maintain at or below " << atc_initial_alt << " expect " << cruise
          << " 10 minutes after that. Contact center on ";
        atc_say_random_freq(l);
        l << " when airborne, squawk ";
        atc_say_squawk(l);
        l << ", time now ";
        say_zulu(l, msc.zulu_time);
        l << ", clearance void if not off by ";
        // The clearance lapses 600 seconds, ten minutes, after the time just read out.
        say_zulu(l, msc.zulu_time + 600.0f);
        l << ".";
    } else {
        l << "cleared as filed. Contact center on ";
        atc_say_random_freq(l);
        l << " when airborne. Squawk ";
        atc_say_squawk(l);
        l << ".";
    }
    hand_off(l, 5);
}

// Distance in metres from the aircraft to the airport's first runway, flat on the local frame.
float distance_to(int apt)
{
    float x, y, z;
    const vec_rwy_struct &r = vec_apt[apt].rwy[0];
    xyz_with_latlonel(&x, &y, &z, r.lat, r.lon, 0.0);
    return std::hypot(x - flt[0].x, z - flt[0].z);
}

void departure(int called)
{
    if (called) {
        radio_line l = atc_to_user();
        l << "radar contact. Climb to " << cruise_ft() << " approved, proceed on course to " << dest_name() << ".";
        atc_transmit(l);
        // Only the check-in arms this timer, 15 seconds plus a random part scaled by 30. Until the
        // pilot calls, departure stays silent and keeps the aircraft.
        atc_dep_handoff_time = now() + 15.0f + atc_draw_unit(30.0f);
        return;
    }
    if (now() > atc_dep_handoff_time) {
        radio_line l = atc_to_user();
        l << "contact center ";
        atc_say_random_freq(l);
        l << ".";
        hand_off(l, 5);
    }
}

void center(int called)
{
    if (called) {
        radio_line l = atc_to_user();
        l << "roger proceed on course to " << dest_name() << " "
          << atc_pressure_phrase(con.sl_P_pas * con.pasto_hg) << ". ";
        if (atc_draw_unit() < 0.3f) {
            l << " Reset transponder squawk ";
            atc_say_squawk(l);
            l << ".";
        }
        atc_transmit(l);
        atc_center_next_time = now() + 15.0f + atc_draw_unit(30.0f);
        return;
    }
    // Besides the wait and the timer, the negated comparison keeps center quiet if a time is no
    // number.
    if (atc_handoff_wait || !(now() > atc_center_next_time)) return;
    // Rescheduled before anything is decided, so a pass that finds nothing to say also waits its
    // turn. The checks below run in order of priority and at most one of them speaks per pass.
    atc_center_next_time = now() + 15.0f + atc_draw_unit(15.0f);

    const float nm = con.nmtomtrs, ft = con.fttomtrs;
    // The handoff distance grows linearly with altitude, from 20 nautical miles at sea level to
    // 100 at 30000 ft; at 15000 ft it is 60.
    const float handoff = 20.0f * nm + (100.0f * nm - 20.0f * nm) * flt[0].y / (30000.0f * ft);
    // An airport without a runway gives no place to be handed to its approach from.
    if (atc_apt_usable(atc_fp_apt) && distance_to(atc_fp_apt) < handoff) {
        radio_line l = atc_to_user();
        l << "contact " << dest_name() << " approach on ";
        atc_say_random_freq(l);
        hand_off(l, 6);
        return;
    }
    const int A = intround(flt[0].h_ind * con.mtrstoft), C = cruise_ft();
    // A deviation over 200 ft is let pass while the aircraft is already correcting it. With a plan
    // for 9000, an aircraft at 9300 is called at a vh_ind of -1 but not at -3.
    if ((A > C + 200 && flt[0].vh_ind > -2.0f) || (A < C - 200 && flt[0].vh_ind < 2.0f)) {
        radio_line l = atc_to_user();
        l << "your flight plan calls for " << C;
        if (atc_pilot_male)
            l << " feet while enroute, Sir. I will need you to ";
        else if (atc_pilot_female)
            l << " feet while enroute, Madam. I will need you to ";
        else
            l << " feet while enroute. I will need you to ";
        l << (A >= C ? "descend" : "climb")
          << " and maintain that altitude. You may amend your plan if you want a different altitude.";
        atc_transmit(l);
        return;
    }
    if (flt[0].V_ind_kts > 250.0f && flt[0].y * con.mtrstoft < 10000.0f) {
        radio_line l = atc_to_user();
        l << "I will need you to stay below 2 5 0 knots while below ten thousand feet.";
        atc_transmit(l);
        return;
    }
    if (atc_traffic_vectored) {
        // An altitude or speed call above returns first and leaves the flag up, so the return to
        // course is then told on a later pass.
        atc_traffic_vectored = 0;
        radio_line l = atc_to_user();
        l << "proceed back on course to " << dest_name();
        atc_transmit(l);
        return;
    }
    // Reached only with the flag down, so the result can be stored directly: 1 if this advisory
    // turned the user. The call may also raise atc_handoff_wait.
    atc_traffic_vectored = atc_traffic_advisory(1, 1);
}

void approach(int called)
{
    if (called) {
        int rwy, end, ils, nav;
        atc_active_runway(atc_fp_apt, &rwy, &end, &ils, &nav, 1);
        if (atc_fp_ifr && ils) {
            // The request is made on the pilot's behalf through atc_reply, and the plan stays
            // open. The other branch clears the approach at once and ends the plan, which makes
            // the test after this block return.
            radio_line request;
            request << (vec_nav[nav].type == 4 ? "request ILS" : "request LOC") << atc_nav_name(nav);
            atc_reply(request.s);
        } else {
            radio_line l = atc_to_user();
            l << (atc_fp_ifr ? "cleared full approach of your choice." : "cleared visual approach of your choice.");
            atc_transmit(l);
            end_plan();
        }
    } else if (atc_handoff_wait) {
        return;
    }
    // An approach request still being worked holds back the tower handoff, as does a plan that is
    // no longer both filed and active.
    if (atc_req_active || !atc_plan_filed || !atc_plan_active) return;
    if (!atc_apt_usable(atc_fp_apt) || !vec_apt[atc_fp_apt].atc_twr) return;
    const vec_rwy_struct &r = vec_apt[atc_fp_apt].rwy[0];
    // Measured in plain degrees of latitude and longitude: 0.2 is about 12 nautical miles north to
    // south, and fewer east to west away from the equator.
    if (std::hypot(flt[0].lat - r.lat, flt[0].lon - r.lon) < 0.2f) {
        radio_line l = atc_to_user();
        l << "contact " << dest_name() << " tower on ";
        atc_say_random_freq(l);
        hand_off(l, 7);
    }
}

}  // namespace

void atc_flight_plan_step(int called)
{
    const int state = atc_fp_step;
    // Drops a departure deadline left from an earlier leg. State 4 is left out because the timer
    // is in use there and would otherwise be wiped before it could fire.
    if (state == 3 || (state >= 5 && state <= 9)) atc_dep_handoff_time = NOT_ARMED;
    switch (state) {
    case 0:
        if (!called) clearance();
        break;
    case 3:
        if (flt[0].y_agl > 200.0f) {
            radio_line l = atc_to_user();
            l << "contact departure.";
            hand_off(l, 4);
        }
        break;
    case 4:
        departure(called);
        break;
    case 5:
        center(called);
        break;
    case 6:
        approach(called);
        break;
    case 7:
        if (called) {
            radio_line l = atc_to_user();
            atc_say_set_wind(l);
            l << ", cleared to land ";
            atc_say_runway(l.s, atc_fp_apt, 1);
            l << " " << dest_name() << ".";
            atc_transmit(l);
            atc_fp_step = 8;
        }
        break;
    case 8:
        // A check-in does not trigger this; the aircraft must be down with V_msc under 10 before
        // tower sends it to ground.
        if (!called && flt[0].onground_all && flt[0].V_msc < 10.0f) {
            radio_line l = atc_to_user();
            l << "make next turn-off contact ground ";
            atc_say_freq(l.s, 121, static_cast<int>(10 * (atc_draw() * 10 / 32768)));
            l << " when clear.";
            hand_off(l, 9);
        }
        break;
    case 9:
        if (called) {
            radio_line l = atc_to_user();
            l << "taxi to the ramp.";
            atc_transmit(l);
            end_plan();
        }
        break;
    default:
        break;
    }
}

// An unknown airport is refused before anything is changed, so an existing plan survives a bad
// identifier. A first filing transmits nothing and leaves atc_fp_step alone.
void atc_file_flight_plan(int apt)
{
    radio_line l = atc_to_user();
    if (!atc_apt_ok(apt)) {
        l << "I am unable to find an airport with that identifier. You will need to file to an airport that I "
             "have in my computer.";
        atc_transmit(l);
        return;
    }
    // Stored before the test for an active plan, so an amendment takes effect at once while the
    // pilot stays with the current controller. Any pending approach request is dropped because it
    // may belong to the old destination.
    atc_fp_apt = apt;
    atc_req_active = 0;
    if (vec_apt[apt].rwy.empty()) atc_log("The airport filed to has no runway to be handed to:", vec_apt[apt].id);
    if (atc_plan_filed && atc_plan_active) {
        l << "flight plan amended as requested.";
        atc_transmit(l);
        return;
    }
    atc_plan_filed = 1;
    atc_plan_active = 0;
}

// Also resets state kept outside the flight plan: the approach request, the radio window's page
// and cursor, and the carrier's opening call. Text buffers are emptied by their first character
// only.
void atc_clear_state()
{
    atc_fp_ifr = atc_fp_vfr = atc_pilot_male = atc_pilot_female = 0;
    atc_fp_depart[0] = atc_fp_dest[0] = 0;
    atc_fp_alt_ft = 0.0f;
    atc_fp_apt = atc_fp_rwy = atc_fp_rwy_end = atc_fp_step = 0;
    atc_acf_type[0] = 0;
    atc_handoff_wait = atc_plan_filed = atc_plan_active = atc_initial_alt = atc_traffic_vectored = 0;
    atc_dep_handoff_time = atc_center_next_time = NOT_ARMED;
    atc_req_active = atc_last_hdg = atc_last_alt = 0;
    atc_req_text[0] = 0;
    atc_appr_next_time = 0.0f;
    atc_window_on = atc_page = atc_col = atc_row = 0;
    lso_called = 0;
}

int atc_flight_plan_active() { return atc_plan_filed && atc_plan_active; }
// Null means no request is pending. Otherwise the pointer is to the shared atc_req_text buffer,
// not a copy, so its text changes when that buffer does.
const char *atc_pilot_request() { return atc_req_active ? atc_req_text : nullptr; }
