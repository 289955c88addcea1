// The controller's answers to the pilot's requests, and the vectors that bring the aircraft
// onto an ILS, a localizer or a precision-radar approach.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "ATC_LINE.H"
#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "PILOT_IO.H"
#include "SCENERY.H"

// Answers a pilot's request by sorting its text into a code, finding the airport or navaid it
// names, and transmitting one radio line. atc_reply is the entry: it builds the short answers
// itself and hands emergencies, ships, lights and approaches to helpers that build and send their
// own line. An approach is a conversation over many calls: atc_req_active marks it as running,
// atc_appr_next_time spaces the calls out, and the last heading and altitude given decide whether
// there is anything new to say. Local coordinates have x growing east and z growing south.
int atc_req_active, atc_last_hdg, atc_last_alt;
char atc_req_text[500];
float atc_appr_next_time;

namespace {

const float DEG = 57.2957795f;

// The order matters. VEC to TAK follow the named table and WIN to DIM the codes table in
// request_code, which adds the table index to the first value, and atc_reply tests VEC to TAK as a
// range.
enum { VEC = 3, LAN, ILS, LOC, PAR, TAX, TAK, WIN, MIS, DEC, CAR, FRI, TAN, BRI, DIM, SAY_AGAIN };

int request_code(const char *r)
{
    static const char *const named[] = {"request VEC", "request LAN", "request ILS", "request LOC",
                                        "request PAR", "request TAX", "request TAK"};
    // Eleven characters cover "request " and the three-letter code, and the target's name starts
    // right after them. The second table compares three characters, so "WIND" also counts as WIN.
    for (int i = 0; i < 7; ++i)
        if (std::strncmp(r, named[i], 11) == 0) return VEC + i;
    static const char *const codes[] = {"WIN", "MIS", "DEC", "CAR", "FRI", "TAN", "BRI", "DIM"};
    for (int i = 0; i < 8; ++i)
        if (std::strncmp(r, codes[i], 3) == 0) return WIN + i;
    return SAY_AGAIN;
}

// E is the record's own height, used for the glide angle; X, Y and Z are the same spot in local
// coordinates, with Y used for the altitude steps.
struct target {
    int index = -1;
    std::string name;
    float X = 0, Y = 0, Z = 0, E = 0;
};

// The record named after the request word, in record order; airports need a runway.
bool find_target(int code, const char *name, target *t)
{
    // The three approach codes search the navaids by name alone, without looking at the type;
    // every other named request searches the airports. The first match wins when names repeat.
    const bool navaid = code == ILS || code == LOC || code == PAR;
    if (navaid) {
        for (int n = 0; n < static_cast<int>(vec_nav.size()); ++n) {
            if (atc_nav_name(n) != name) continue;
            const vec_nav_struct &v = vec_nav[n];
            t->index = n;
            t->name = name;
            t->E = v.h;
            xyz_with_latlonel(&t->X, &t->Y, &t->Z, v.lat, v.lon, v.h);
            return true;
        }
        return false;
    }
    for (int a = 0; a < static_cast<int>(vec_apt.size()); ++a) {
        if (!atc_apt_usable(a) || atc_apt_name(a) != name) continue;
        const vec_apt_struct &p = vec_apt[a];
        t->index = a;
        t->name = name;
        t->E = p.h;
        xyz_with_latlonel(&t->X, &t->Y, &t->Z, p.rwy[0].lat, p.rwy[0].lon, p.h);
        return true;
    }
    return false;
}

float dist_to(float X, float Z) { return std::hypot(flt[0].x - X, flt[0].z - Z); }
// True bearing in degrees from -180 to 180. North is toward smaller z, hence the swapped order in
// the second argument: a point with larger x and equal z gives 90.
float bearing_to(float X, float Z) { return std::atan2(X - flt[0].x, flt[0].z - Z) * DEG; }
int miles(float metres) { return intround(metres / con.nmtomtrs); }

void say_again()
{
    radio_line l = atc_to_user();
    l << "say again please";
    atc_transmit(l);
}

// Clears the filed plan as well as a running approach, so the next approach request starts afresh
// with a full set of instructions.
void end_everything() { atc_plan_filed = atc_plan_active = atc_fp_step = atc_req_active = 0; }

// Turn word and heading toward the point, rounded to 5 degrees.
void vector_to(radio_line &l, float X, float Z)
{
    // bearing_to is true, while spoken headings and psi_mag are magnetic, so the variation is
    // added before the two are compared.
    const int H = intround(bearing_to(X, Z) + prg.mag_var);
    l << atc_turn_word(static_cast<float>(H), flt[0].psi_mag);
    atc_say_heading(l.s, H, 5);
}

// The airport of the region whose first runway is nearest (flat degrees) to lat, lon,
// among those passing keep; -1 when none.
template <class Keep> int nearest_listed(float lat, float lon, Keep keep)
{
    int best = -1;
    float best_d = 0.0f;
    // apt_lcl_max is the last index in use, not a count, hence the <=. The slot limit keeps the
    // loop inside the table.
    for (int i = 0; i <= apt_lcl_max && i < APT_LCL_SLOTS; ++i) {
        const int a = apt_lcl_to_wrl[i];
        if (!atc_apt_usable(a) || !keep(vec_apt[a])) continue;
        const float d = std::hypot(vec_apt[a].rwy[0].lat - lat, vec_apt[a].rwy[0].lon - lon);
        if (best < 0 || d < best_d) {
            best = a;
            best_d = d;
        }
    }
    return best;
}

void emergency()
{
    // Runway lengths are in metres, so the 500 foot minimum is converted. Only the first runway of
    // each airport is tested.
    const float min_len = 500.0f * con.fttomtrs;
    const int a = nearest_listed(flt[0].lat, flt[0].lon, [&](const vec_apt_struct &p) { return p.rwy[0].len > min_len; });
    radio_line l = atc_to_user();
    if (a < 0) {
        l << "squawk 7 7 0 0, I have no suitable field near you, say intentions.";
    } else {
        float X, Y, Z;
        xyz_with_latlonel(&X, &Y, &Z, vec_apt[a].rwy[0].lat, vec_apt[a].rwy[0].lon, vec_apt[a].h);
        l << "squawk 7 7 0 0 ";
        vector_to(l, X, Z);
        l << " vectors " << atc_apt_name(a) << ", they are about " << miles(dist_to(X, Z))
          << " miles from your current position.";
    }
    atc_transmit(l);
    end_everything();
}

void ship_or_tanker(int code)
{
    radio_line l = atc_to_user();
    float X, Y, Z, heading, speed;
    const char *kind = code == CAR ? "carrier" : code == FRI ? "frigate" : "tanker";
    if (code == TAN) {
        // The tanker occupies aircraft slot 1. It is loaded and placed only when another aircraft
        // is in that slot; otherwise the one already flying is reused where it is.
        if (std::strcmp(set.tanker_path, pln[1].path) != 0) {
            C_to_C(set.tanker_path, pln[1].path);
            if (pio_services.load_aircraft) pio_services.load_aircraft(1);
            const float nm = con.nmtomtrs;
            const float psi = atc_draw_unit(360.0f);
            // Offsets are drawn separately for x and z: a draw of 15 puts the tanker 5 nautical
            // miles east of the aircraft. It has to be placed before flt[1] is read below, or the
            // vector would lead to the old position.
            const float x = flt[0].x + (atc_draw_unit(20.0f) - 10.0f) * nm;
            const float z = flt[0].z + (atc_draw_unit(20.0f) - 10.0f) * nm;
            if (fm_services.init_plane_slot)
                fm_services.init_plane_slot(1, 0.0f, psi, 0.0f, x, 25000.0f * con.fttomtrs, z, 400.0f * con.ktstomsc);
        }
        X = flt[1].x, Y = flt[1].y, Z = flt[1].z;
        heading = static_cast<float>(atc_trunc(flt[1].psi + prg.mag_var));
        speed = 400.0f;
    } else {
        const int s = code == CAR ? 0 : 1;
        X = env.boat_x[s], Y = env.boat_y[s], Z = env.boat_z[s];
        // With no ship in the region the answer goes out and the function returns early, so a
        // filed plan or a running approach carries on.
        if (!xyz_in_regn(X, Y, Z, 0.0f)) {
            l << (code == CAR ? " I could not find any carriers in the area! You miht head over to the Ocean for this..."
                              : " I could not find any frigates in the area! You miht head over to the Ocean for this...");
            atc_transmit(l);
            return;
        }
        set.show_ships = 1;
        heading = static_cast<float>(atc_trunc(env.boat_psi[s] + prg.mag_var));
        // 15 and 10 are metres per second, spoken as about 29 and 19 knots.
        speed = static_cast<float>(atc_trunc(con.msctokts * (code == CAR ? 15.0f : 10.0f)));
    }
    const int d = miles(dist_to(X, Z));
    // Under half a mile the distance rounds to 0 and no vector is read.
    if (d >= 1) {
        vector_to(l, X, Z);
        l << " vectors for the nearest " << kind << ", he is " << d << " miles from your current position, heading ";
        atc_say_heading(l.s, atc_trunc(heading), 10);
        l << " degrees at " << atc_trunc(speed)
          << (code == TAN ? " knots true at flight level 250." : " knots true.");
    }
    atc_transmit(l);
    end_everything();
}

// The light step of the airport the aircraft is at, as its entry of the region's list.
int *local_lights()
{
    // Returns a pointer into apt_lite_level so that lights can change the step in place; null when
    // the aircraft's airport is not in the region's list.
    for (int i = 0; i <= apt_lcl_max && i < APT_LCL_SLOTS && i < 200; ++i)
        if (apt_lcl_to_wrl[i] == msc.loc_apt_wrl) return &apt_lite_level[i];
    return nullptr;
}

void lights(int code)
{
    int *level = local_lights();
    if (!level) {
        say_again();
        return;
    }
    // Only the last digit counts as the step, from 0 for off to 3 for brightest. Storing the new
    // step drops any higher digits: 12 brightened becomes 3.
    const int now = *level % 10;
    radio_line l = atc_to_user();
    if (code == BRI) {
        l << (now == 3 ? "the lights are already on at max!" : "OK how does this look?");
        *level = intlim(now + 1, 0, 3);
    } else {
        l << (now == 0 ? "the lights are off at this field right now!"
                       : now == 1 ? "OK I will turn them off for you!" : "OK how does this look?");
        *level = intlim(now - 1, 0, 3);
    }
    atc_transmit(l);
}

// Gives one instruction per due call. While the aircraft is not lined up it gets headings and
// altitudes toward the final course. Once lined up, ILS and LOC end with a clearance and a
// handoff, while PAR is talked down until it is on the ground.
void approach_vectors(int code, const char *request, const target &t)
{
    const vec_nav_struct &nav = vec_nav[t.index];
    const float nm = con.nmtomtrs;
    // A new request resets the timer, so its first answer is not held back by the wait left over
    // from an earlier approach.
    if (!atc_req_active) atc_appr_next_time = 0.0f;
    if (msc.totl_time < atc_appr_next_time) return;
    atc_appr_next_time =
        msc.totl_time + (code == PAR ? 15.0f + atc_draw_unit(5.0f) : 20.0f + atc_draw_unit(20.0f));

    const float dist = dist_to(t.X, t.Z), brg = bearing_to(t.X, t.Z);
    // Angle of the aircraft above the station: 300 metres up at 5700 metres out is about 3
    // degrees, which falls in the "on glide path" band below.
    const float glide = std::atan2(flt[0].h - t.E, dist) * DEG;
    const int c = intround(nav.psi_true) % 1000;
    // Positive when the aircraft is left of the final course. On a course of 0 with the station
    // bearing 10, L is 10.
    const float L = fltwrap(brg - static_cast<float>(c), -180.0f, 180.0f);
    const float Hd = fltwrap(flt[0].psi - static_cast<float>(c), -180.0f, 180.0f);

    const bool lined_up = code == PAR ? dist < 2.0f * nm : std::fabs(L) < 8.0f;
    // atc_req_active must already be set, so a new request gets vectors first even when the
    // aircraft is lined up.
    if (atc_req_active && lined_up && std::fabs(Hd) < 45.0f && dist < 20.0f * nm) {
        radio_line l = atc_to_user();
        if (code != PAR) {
            l << "intercept localizer " << atc_pressure_phrase(con.sl_P_pas * con.pasto_hg) << " cleared " << t.name
              << " contact tower.";
            atc_transmit(l);
            atc_fp_step = 7;
            atc_handoff_wait = 1;
            atc_plan_filed = atc_plan_active = 1;
            // Ends the vectoring; the flight plan state set here takes over, at the listed airport
            // nearest the navaid, or index 0 when none is usable.
            atc_req_active = 0;
            const int a = nearest_listed(nav.lat, nav.lon, [](const vec_apt_struct &) { return true; });
            atc_fp_apt = a < 0 ? 0 : a;
            return;
        }
        if (flt[0].onground_all) {
            l << (atc_draw_unit() < 0.5f ? "good job." : "I have not done that in a while!");
            atc_transmit(l);
            atc_req_active = 0;
            atc_fp_step = 8;
            atc_handoff_wait = 0;
            return;
        }
        // Steers back toward the course by twice the offset: on course 90 with L at 3 and no
        // variation, the heading is 96.
        const int T = atc_trunc(2.0f * L + static_cast<float>(c) + prg.mag_var);
        if (std::abs(T - atc_trunc(flt[0].psi_mag)) > 5) {
            l << atc_turn_word(static_cast<float>(T), flt[0].psi_mag);
            atc_say_heading(l.s, T, 1);
        } else {
            l << "heading is OK";
        }
        l << (glide < 2.0f   ? ", well below glide path."
              : glide < 2.7f ? ", slightly below glide path."
              : glide < 3.3f ? ", on glide path."
              : glide < 4.0f ? ", slightly above glide path."
                             : ", well above glide path.");
        atc_transmit(l);
        return;
    }

    // Vectors to a point beside the gate, 9 nm out on the course, from which a turn of the
    // aircraft's radius rolls out on the final course.
    const float cr = static_cast<float>(c) / DEG;
    const float Xg = t.X - std::sin(cr) * 9.0f * nm, Zg = t.Z + std::cos(cr) * 9.0f * nm;
    // The perpendicular to the course on the aircraft's own side, so that it does not have to
    // cross the final course to reach the turn.
    const float p = fltwrap(L > 0.0f ? static_cast<float>(c) - 90.0f : static_cast<float>(c) + 90.0f, 0.0f, 360.0f);
    // The turn radius grows with speed between 1.5 and 4 nautical miles: 100 knots gives 1.5, 140
    // gives 2.5, and 200 or more gives 4.
    const float r = fltlim((flt[0].V_ind_kts - 100.0f) * 0.025f + 1.5f, 1.5f, 4.0f) * nm;
    const float Xi = Xg + std::sin(p / DEG) * 1.1f * r, Zi = Zg - std::cos(p / DEG) * 1.1f * r;
    const int hi = intround(std::atan2(Xi - flt[0].x, flt[0].z - Zi) * DEG);
    const float di = dist_to(Xi, Zi);
    // Outside the turn circle, asin gives the angle between its centre and its tangent. Inside, r
    // / di exceeds 1 and asin has no result, so the angle runs from 90 at the edge to 180 at the
    // centre, leading the aircraft back out. Both formulas give 90 where they meet.
    const int a = di > r ? intround(std::asin(r / di) * DEG) : atc_trunc(180.0f - 90.0f * di / r);
    const int n = intwrap(L > 0.0f ? hi + a : hi - a, 0, 359);
    const int C = 5 * intround(intround(n + prg.mag_var) / 5.0);

    const float Yf = t.Y * con.mtrstoft, dn = dist / nm;
    const float cruise = static_cast<float>(atc_trunc(atc_fp_alt_ft));
    float alt = cruise;
    // The nearer the station, the lower the limit above it, and never above cruise. With the
    // station at 430 feet, 12 miles out and a cruise of 9000, alt is 4430, and W becomes 4400 if
    // the floor is lower.
    if (dn < 15.0f) alt = std::min(cruise, Yf + 4000.0f);
    else if (dn < 30.0f) alt = std::min(cruise, Yf + 6000.0f);
    else if (dn < 60.0f) alt = std::min(cruise, Yf + 10000.0f);
    else if (dn < 100.0f) alt = std::min(cruise, Yf + 14000.0f);
    // Adds 2000 feet to local_y_cg and rounds to the nearest thousand: 1300 gives 3000. Being
    // applied last, this floor can lift W above cruise.
    const float floor_ft = 1000.0f * intround((intround(env.local_y_cg * con.mtrstoft) + 2000) / 1000.0);
    const int W = intround(std::max(alt, floor_ft) / 100.0f) * 100;

    const int Af = intround(flt[0].h_ind * con.mtrstoft);
    const bool fresh = !atc_req_active;
    // Compared with the last heading spoken, not the last one computed, so a slow drift adds up
    // until it passes 10 degrees and is then announced.
    const bool give_hdg = fresh || std::abs(C - atc_last_hdg) > 10;
    // An unchanged altitude is repeated only when the aircraft is more than 200 feet off and not
    // climbing or descending toward it fast enough.
    const bool give_alt = fresh || std::abs(W - atc_last_alt) > 1 || (Af > W + 200 && flt[0].vh_ind > -2.0f) ||
                          (Af < W - 200 && flt[0].vh_ind < 2.0f);
    radio_line l = atc_to_user();
    if (give_hdg) {
        atc_last_hdg = C;
        l << atc_turn_word(static_cast<float>(C), flt[0].psi_mag);
        atc_say_heading(l.s, C, 5);
        l << " ";
    }
    if (give_alt) {
        atc_last_alt = W;
        l << (Af >= W ? "descend and maintain " : "climb and maintain ") << W << " feet";
    }
    if (fresh) {
        atc_req_active = 1;
        C_to_C(request, atc_req_text);
        l << " vectors " << (code == PAR ? t.name.substr(0, 8) : t.name)
          << ", if you would like another approach instead just tell me";
    }
    if (give_hdg || give_alt) {
        l << ".";
        atc_transmit(l);
    } else {
        // With nothing new to say, the turn on the radio goes to a traffic advisory, and l is
        // dropped unsent.
        atc_traffic_advisory(0, 0);
    }
}

// A single non-finite value would spread through every bearing and distance and then be converted
// to an integer, which has no defined result. atc_reply therefore checks before any of the
// arithmetic.
bool flight_readable()
{
    const flt_struct &f = flt[0];
    for (float v : {f.x, f.y, f.z, f.h, f.h_ind, f.psi, f.psi_mag, f.lat, f.lon, f.V_ind_kts})
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

void atc_reply(const char *request)
{
    if (!request) request = "";
    const int code = request_code(request);
    if (code == SAY_AGAIN || !flight_readable()) {
        say_again();
        return;
    }
    target t;
    // Only the requests that carry a name are looked up, and only their codes guarantee the 11
    // characters skipped here.
    if (code >= VEC && code <= TAK && !find_target(code, request + 11, &t)) {
        // A name from an older region, or typed elsewhere: ask again, keep nothing pending.
        atc_log("No airport or navaid of that name for the request:", request);
        atc_req_active = 0;
        say_again();
        return;
    }
    radio_line l = atc_to_user();
    switch (code) {
    case TAX:
        l << "taxi ";
        atc_say_runway(l.s, t.index, 1);
        l << ".";
        break;
    case TAK:
        l << "fly runway heading cleared for take off ";
        atc_say_runway(l.s, t.index, 1);
        l << ".";
        break;
    case VEC:
        vector_to(l, t.X, t.Z);
        l << " vectors " << t.name << ". They are about " << miles(dist_to(t.X, t.Z))
          << " miles from your current position.";
        break;
    case LAN:
        atc_say_set_wind(l);
        l << ", cleared to land ";
        atc_say_runway(l.s, t.index, 1);
        l << " " << t.name << ".";
        break;
    case WIN:
        atc_say_set_wind(l);
        l << ".";
        break;
    case MIS:
        l << "understand missed approach. Hold as published. Say intentions when able.";
        // Drops the plan but leaves atc_req_active alone, unlike end_everything.
        atc_plan_filed = atc_plan_active = 0;
        break;
    case DEC:
        // These helpers send their own line, so the cases return instead of breaking; falling
        // through to atc_transmit would send a second, unfinished one.
        emergency();
        return;
    case CAR:
    case FRI:
    case TAN:
        ship_or_tanker(code);
        return;
    case BRI:
    case DIM:
        lights(code);
        return;
    default:  // ILS, LOC, PAR
        approach_vectors(code, request, t);
        return;
    }
    atc_transmit(l);
}
