// What the air-traffic-control files share: one radio transmission being built, bounded
// to the 499 characters every text of the system holds, and the records it talks about.
#pragma once

#include <cmath>
#include <cstring>
#include <string>

#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "PILOT_IO.H"

struct radio_line {
    char s[STR_LEN] = "";
    radio_line &operator<<(const char *t)
    {
        app_C(s, t);
        return *this;
    }
    radio_line &operator<<(const std::string &t) { return *this << t.c_str(); }
    radio_line &operator<<(int v)
    {
        char n[16];
        int_to_str(v, n, 0);
        return *this << n;
    }
};

// A draw of the controller's dice, 0..32767.
inline long long atc_draw() { return atc_rand(); }
// A draw of the controller's dice scaled to 0..span.
inline float atc_draw_unit(float span = 1.0f) { return kv_rand_scaled(atc_rand(), span); }

// Whole part of a value read from the weather or the flight; NaN and runaway values count 0.
inline int atc_trunc(float v) { return std::isfinite(v) && std::fabs(v) < 1e9f ? static_cast<int>(v) : 0; }

inline bool atc_apt_ok(int a) { return a >= 0 && a < static_cast<int>(vec_apt.size()); }
// An airport the controller can work with: a record with a first runway to measure from.
inline bool atc_apt_usable(int a) { return atc_apt_ok(a) && !vec_apt[a].rwy.empty(); }
inline std::string atc_apt_name(int a)
{
    if (!atc_apt_ok(a)) return "";
    return std::string(vec_apt[a].name, strnlen(vec_apt[a].name, sizeof vec_apt[a].name));
}
inline std::string atc_nav_name(int n) { return std::string(vec_nav[n].name, strnlen(vec_nav[n].name, sizeof vec_nav[n].name)); }

// "turn left heading " when the new heading is to the left of (or on) the present one.
inline const char *atc_turn_word(float new_heading, float now_heading)
{
    const int d = intwrap(atc_trunc(new_heading - now_heading), -179, 180);
    return d <= 0 ? "turn left heading " : "turn right heading ";
}

// The altimeter setting said to the pilot, without a closing period.
std::string atc_pressure_phrase(float inches);
// A random frequency 118.00..134.95, and four random transponder digits.
void atc_say_random_freq(radio_line &l);
void atc_say_squawk(radio_line &l);
// One line to the error log, kept in atc_log_last.
void atc_log(const char *line, const char *what);
// Sends one finished transmission: shown and spoken.
inline void atc_transmit(const radio_line &l) { speak_text(l.s, 1); }
// The user's call sign, with which every transmission to the user begins.
inline radio_line atc_to_user()
{
    radio_line l;
    atc_callsign(l.s, STR_LEN, 1);
    return l;
}
// The set weather's first wind layer as said to a pilot about to land.
inline void atc_say_set_wind(radio_line &l)
{
    atc_say_wind(l.s, atc_trunc(atm.set_wind_dir_true[0] + prg.mag_var), atc_trunc(atm.set_wind_spd_kts[0]),
                 atc_trunc(atm.set_shear_dir[0]), atc_trunc(atm.set_shear_spd_kts[0]));
}
