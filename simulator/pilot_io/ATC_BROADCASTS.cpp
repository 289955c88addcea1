// Radio that answers no call of the pilot: the airports' recorded weather, the traffic on
// the frequency, and the carrier's landing signal officer.
#include <cmath>
#include <cstring>

#include "ATC_LINE.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "IO_MSC.H"
#include "IO_PRF.H"
#include "PILOT_IO.H"
#include "SCENERY.H"
#include "HL_CLOCK.H"
#include "HL_TYPES_SET.H"

// Composes three kinds of one-way radio speech from the weather, the aircraft state and random
// draws. The airport broadcast gathers its values in one field_weather, from a report or from the
// set weather, and writes text to the caller's buffer, while the traffic chatter is transmitted
// directly and tells its caller whether the user was turned off course. The carrier calls work
// from the viewpoint's position relative to the boat, and lso_called remembers between passes that
// the opening call of this approach has been made.
int lso_called;

namespace {

const float DEG = 57.2957795f;

struct field_weather {
    float ztime, base[2], vis, temp, dewp, wind_dir, wind_spd, gust, inches;
    int cld_type[2], kind, density;  // a report's obscuration kind and density
    // Filled only when a report was found; for the set weather it stays zeroed and the broadcast
    // takes its precipitation from atm instead.
    metar_present_weather said;      // and what its weather groups name
    bool reported;                   // from a report near the airport, else the set weather
};

field_weather set_weather()
{
    field_weather w{};
    w.ztime = msc.zulu_time;
    for (int i = 0; i < 2; ++i) {
        w.cld_type[i] = atm.cld_type[i];
        w.base[i] = atm.base_h_MSL[i];
    }
    w.vis = atm.vis_rep;
    w.temp = con.sl_T_cel;
    w.dewp = atm.dewp_sea_C;
    w.reported = false;
    w.wind_dir = atm.set_wind_dir_true[0];
    w.wind_spd = atm.set_wind_spd_kts[0];
    w.gust = atm.set_shear_spd_kts[0];
    w.inches = con.sl_P_pas * con.pasto_hg;
    return w;
}

// Reads the airport's first runway for its position, so with real weather in use the airport must
// have one; atc_atis checks atc_apt_usable before coming here.
field_weather weather_at(int apt, int use_metar)
{
    field_weather w = set_weather();
    if (!use_metar || !atm.use_realwxr) return w;
    // The report is read into a copy, so a failed lookup that had already written some fields
    // cannot leak them into the set weather returned below.
    field_weather r = w;
    float tops[2];
    const vec_rwy_struct &rw = vec_apt[apt].rwy[0];
    if (get_METAR(rw.lat, rw.lon, &r.ztime, r.cld_type, r.base, tops, &r.vis, &r.kind, &r.density, &r.temp, &r.dewp,
                  &r.wind_dir, &r.wind_spd, &r.gust, &r.inches) < 0) {
        // Static, so the log gets this line once per run, naming only the first airport that had
        // no report.
        static int told;
        if (!told++) atc_log("No weather report near the airport; the set weather is broadcast at", vec_apt[apt].id);
        return w;
    }
    // metar_wx is shared state beside the get_METAR arguments, so it is copied only after that
    // call has succeeded.
    r.said = metar_wx;
    r.reported = true;
    return r;
}

}  // namespace

// out must hold STR_LEN characters. It is emptied first, so an airport that is not usable yields
// an empty string rather than old text.
void atc_atis(int apt, char letter, char *out, int use_metar)
{
    out[0] = 0;
    if (!atc_apt_usable(apt)) return;
    const vec_apt_struct &a = vec_apt[apt];
    const field_weather w = weather_at(apt, use_metar);
    char word[STR_LEN];
    atc_phonetic(letter, word);
    int h = 0, m = 0;
    sec_to_hrs_min(std::isfinite(w.ztime) ? w.ztime : 0.0f, &h, &m);

    radio_line l;
    // Only the hour is spoken: a time of 14:35 becomes "14 hundred", and m goes unused.
    l << atc_apt_name(apt) << " information " << word << ". " << h << " hundred zooloo weather. ";
    if (w.cld_type[0] == 0 && w.cld_type[1] == 0) {
        l << "Sky clear ";
    } else {
        l << "Sky conditions ";
        for (int i = 0; i < 2; ++i) {
            if (w.cld_type[i] == 0) continue;
            l << told_cloud_height_ft(w.base[i], a.h);
            const int t = w.cld_type[i];
            // A layer whose type is outside 1 to 4 still has its height told, but with no word for
            // its cover.
            l << (t == 1 || t == 2 ? " scattered " : t == 3 ? " broken " : t == 4 ? " overcast " : "");
        }
    }
    const float vis_nm = w.vis / con.nmtomtrs;
    // vis is in metres. Above 0.9 nautical miles it is told in whole miles; at or below that it
    // goes over to feet, so half a mile, 926 m, is about 3038 ft before intnear rounds it.
    if (vis_nm > 0.9f) l << "visibility " << intround(vis_nm);
    else l << "R V R " << intnear(intround(w.vis * con.mtrstoft), 100);
    // One station temperature feeds the spoken value, the estimated dew point and the choice of
    // precipitation, which keeps the three consistent.
    const float field_temp = station_temperature(w.temp, a.h);
    // The set weather holds no dew point of its own: told as the briefing tells it, never above
    // the temperature.
    const float dewp = w.reported ? w.dewp : dewpoint_without_report(field_temp, w.vis);
    // What falls, as the weather window and the briefing tell it.
    const weather_fall fall = w.reported ? report_fall(w.kind, w.density, w.said, field_temp)
                                         : set_weather_fall(atm.rain_set, atm.tstm_set, field_temp);
    const std::string falls = fall_words(fall);
    l << (falls.empty() ? std::string(". ") : ", " + falls + ". ");
    l << "Temperature " << atc_trunc(field_temp) << " dewpoint " << atc_trunc(dewp) << ". ";
    atc_say_wind(l.s, atc_trunc(w.wind_dir + prg.mag_var), told_kts(w.wind_spd), 0, told_kts(w.gust));
    l << ", " << atc_pressure_phrase(w.inches) << ". ";
    l << "Arriving and departing ";
    atc_say_runway(l.s, apt, use_metar);
    l << ". Advise on initial contact you have " << word << ".";
    C_to_C(l.s, out, STR_LEN);
}

// Returns 1 only when the user's own aircraft was given a vector; center() keeps that result so it
// can later send the pilot back on course. Speech still in progress, or a vector drawn at 20000 ft
// or higher, gives 0 with nothing transmitted.
int atc_traffic_advisory(int may_own, int may_own_handoff)
{
    if (dvc.verbal_timeout > clk.elapsed_time) return 0;
    // Draws from 0 to 32767 give k from 1 to 8: three parts in eight small talk, three vectors,
    // two handoffs.
    const int k = static_cast<int>(1 + atc_draw() * 8 / 32768);
    radio_line l;
    int vectored = 0;
    if (k <= 3) {
        atc_callsign(l.s, STR_LEN, 0);
        if (k == 1) l << "squawk 1 2 0 0 good day.";
        if (k == 2) {
            l << "reset transponder squawk ";
            atc_say_squawk(l);
            l << ".";
        }
        if (k == 3) {
            static const char *const clock[5] = {"10 o-clock,", "11 o-clock,", "12 o-clock,", "1 o-clock,",
                                                 "2 o-clock,"};
            l << "you have traffic at your " << clock[intlim(static_cast<int>(atc_draw() * 5 / 32768), 0, 4)]
              << " should be no factor.";
        }
    } else if (k <= 6) {
        if (!(flt[0].y * con.mtrstoft < 20000.0f)) return 0;
        const bool own = may_own && atc_draw_unit() < 0.1f;
        atc_callsign(l.s, STR_LEN, own ? 1 : 0);
        float o = static_cast<float>(atc_draw()) * 91.0f / 32768.0f - 45.0f;
        // Offsets run from -45 to just under 46 degrees. Those within 20 of straight ahead are
        // pushed out to 20, so the vector is a noticeable turn; an offset of exactly 0 becomes 20.
        if (o > -20.0f && o < 20.0f) o = o < 0.0f ? -20.0f : 20.0f;
        const int N = atc_trunc(o + flt[0].psi_mag);
        l << atc_turn_word(static_cast<float>(N), flt[0].psi_mag);
        atc_say_heading(l.s, N, 10);
        l << " vectors around a ";
        atc_random_type(l.s, flt[0].y * con.mtrstoft);
        // The traffic is placed ahead or on the side away from the turn: an offset of 25 puts it
        // at 10 o'clock, one of -25 at 1 o'clock.
        l << (o < -30.0f ? " at your 12 o-clock." : o < 0.0f ? " at your 1 o-clock." : o < 30.0f ? " at your 10 o-clock." : " at your 11 o-clock.");
        vectored = own ? 1 : 0;
    } else {
        const bool own = may_own && may_own_handoff && atc_draw_unit() < 0.1f;
        atc_callsign(l.s, STR_LEN, own ? 1 : 0);
        l << "contact center on ";
        atc_say_random_freq(l);
        l << ".";
        // Only the wait flag is set and atc_fp_step stays as it is, so the user remains with a
        // center controller, just on another frequency.
        if (own) atc_handoff_wait = 1;
    }
    atc_transmit(l);
    return vectored;
}

void atc_lso_calls()
{
    const float rx = ren.view_xyz[0] - env.boat_x[0];
    const float ry = ren.view_xyz[1] - (env.boat_y[0] + 17.0f);
    const float rz = ren.view_xyz[2] - env.boat_z[0];
    const float dist_m = std::hypot(rx, rz), dist = dist_m / con.nmtomtrs;
    const float brg = std::atan2(-rx, rz) * DEG;
    const float glide = std::atan2(ry, dist_m) * DEG;
    // Approaches are judged against a heading 8 degrees left of the boat's own: a boat heading 90
    // gives 82.
    const float deck = env.boat_psi[0] - 8.0f;
    // Wrapped so that headings either side of north compare properly: a bearing of 2 against a
    // deck of 358 is 4, not -356. A positive lineup means the boat bears right of the deck
    // heading.
    const float lineup = fltwrap(brg - deck, -180.0f, 180.0f), hdg = fltwrap(flt[0].psi - deck, -180.0f, 180.0f);
    if (!xyz_in_regn(env.boat_x[0], env.boat_y[0], env.boat_z[0], 0.0f)) return;
    const bool in_window = std::fabs(lineup) < 15.0f && std::fabs(hdg) < 15.0f && glide >= 1.0f && glide <= 9.0f &&
                           dist >= 0.1f && dist <= 5.0f;
    if (!in_window) {
        // Leaving the window re-arms the opening call, so a new pass at the deck starts with it
        // again.
        lso_called = 0;
        return;
    }
    if (!lso_called) {
        radio_line l;
        l << "Call the ball, I L S 1 0 8 point 0 0, heading ";
        atc_say_heading(l.s, atc_trunc(deck), 1);
        atc_transmit(l);
        lso_called = 1;
        return;
    }
    // Aircraft with a collective get the opening call but none of the corrections below.
    if (pln[0].has_collective) return;
    const float alpha = flt[0].alpha;
    const char *call = nullptr;
    // Inside a quarter mile only the wave-off and the low-alpha call remain. Farther out the first
    // match wins, glide before alpha before lineup: a glide of 6.5 with a lineup of 5 says only
    // "Power Off".
    if (dist < 0.25f) {
        if (glide > 6.0f || glide < 2.0f) call = "Wave Off!";
        else if (alpha < 6.0f) call = "Attitude!";
    } else if (glide > 6.0f) {
        call = "Power Off";
    } else if (glide < 2.0f) {
        call = "Power";
    } else if (alpha < 6.0f) {
        call = "Power Off";
    } else if (alpha > 12.0f) {
        call = "Power";
    } else if (lineup > 3.0f) {
        call = "Right for line up";
    } else if (lineup < -3.0f) {
        call = "Come left";
    }
    if (call) speak_text(call, 1);
}
