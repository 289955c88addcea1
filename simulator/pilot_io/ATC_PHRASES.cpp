// Radio English for the speech voice: numbers read digit by digit, the phonetic alphabet,
// call signs, winds and the runway in use.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "ATC_LINE.H"
#include "HL_TYPES.H"
#include "IO_ENV.H"
#include "IO_MSC.H"
#include "IN_LINE.H"
#include "PILOT_IO.H"

// Turns numbers, letters and simulator state into phrases that a speech engine can read aloud. The
// atc_say_ functions append to the caller's text, so a sentence grows through successive calls,
// while atc_phonetic and atc_callsign start their buffer afresh. Digits are set apart by spaces so
// that they are read one at a time. atc_say_runway first asks atc_active_runway for the runway and
// end in use, a choice that weighs nearby navaids, wind and runway length. Random call signs,
// aircraft types, frequencies and squawks all come from atc_draw.
int atc_log_count;
char atc_log_last[500];

int atc_rand() { return kv_rand(); }

// Writes to stderr while xer is null, and treats a null what as empty text; line itself must not
// be null. The copy in atc_log_last is cut at 499 characters.
void atc_log(const char *line, const char *what)
{
    std::fprintf(xer ? xer : stderr, "%s %s\n", line, what ? what : "");
    ++atc_log_count;
    std::snprintf(atc_log_last, sizeof atc_log_last, "%s %s", line, what ? what : "");
}

// Only 0 to 9 and capital A to Z have a word. Any other character, a lowercase letter included,
// leaves out empty. The buffer must hold STR_LEN characters.
void atc_phonetic(char ch, char *out)
{
    static const char *const digits[10] = {"zero", "one", "two", "three", "four",
                                           "five", "six", "seven", "eight", "niner"};
    static const char *const letters[26] = {
        "alpha", "bravo",   "charlie", "delta",  "echo",    "foxtrot", "golf",    "hotel", "india",
        "juliet", "kilo",   "leema",   "mike",   "november", "oscar",  "papa",    "quebec", "romeo",
        "sierra", "tango",  "uniform", "victor", "whiskey", "x ray",   "yankee",  "zooloo"};
    out[0] = 0;
    if (ch >= '0' && ch <= '9') C_to_C(digits[ch - '0'], out, STR_LEN);
    if (ch >= 'A' && ch <= 'Z') C_to_C(letters[ch - 'A'], out, STR_LEN);
}

// Own call signs start with the aircraft type and spell the tail number; others are five random
// characters. Each word is followed by a space, so the result ends in one. "N52SP" comes out as
// "five two sierra papa ".
void atc_callsign(char *out, int size, int own)
{
    if (!out || size <= 0) return;
    const std::size_t n = static_cast<std::size_t>(size);
    char letters[48] = "";
    out[0] = 0;
    if (own) {
        C_plus_C(atc_acf_type, " ", out, n);
        const std::size_t len = strnlen(pln[0].tailnum, sizeof pln[0].tailnum);
        std::memcpy(letters, pln[0].tailnum, len);
        letters[len] = 0;
    } else {
        // The three draws pick from codes 1 to 10, then 1 to 36, then 11 to 36, for draws of 0 to
        // 32767. Because the first character is skipped below, four words are spoken.
        for (int i = 0; i < 3; ++i) letters[i] = code_to_char(static_cast<int>(1 + atc_draw() * 10 / 32768));
        letters[3] = code_to_char(static_cast<int>(1 + atc_draw() * 36 / 32768));
        letters[4] = code_to_char(static_cast<int>(11 + atc_draw() * 26 / 32768));
        letters[5] = 0;
    }
    // The first character (the country's letter) is never spoken.
    for (const char *c = letters[0] ? letters + 1 : letters; *c; ++c) {
        if (*c == ' ') continue;
        char word[STR_LEN];
        atc_phonetic(*c, word);
        app_C(out, n, word);
        app_C(out, n, " ");
    }
}

void atc_say_freq(char *out, int mhz, int hundredths)
{
    const char text[] = {int_to_char(mhz / 100 % 10), ' ', int_to_char(mhz / 10 % 10),       ' ',
                         int_to_char(mhz % 10),       ' ', 'p',                              'o',
                         'i',                         'n', 't',                              ' ',
                         int_to_char(hundredths / 10 % 10), ' ', int_to_char(hundredths % 10), 0};
    app_C(out, STR_LEN, text);
}

// Rounds to the nearest multiple of step and appends three separate digits. With step 5, 358
// becomes 360 and is read "3 6 0"; 2 rounds down to 0, which is also read as 360.
void atc_say_heading(char *out, int heading, int step)
{
    if (step < 1) step = 1;
    int h = static_cast<int>(intround(static_cast<double>(intwrap(heading, 0, 359)) / step) * step);
    if (h == 0) h = 360;
    const char text[] = {int_to_char(h / 100 % 10), ' ', int_to_char(h / 10 % 10), ' ', int_to_char(h % 10), 0};
    app_C(out, STR_LEN, text);
}

void atc_say_wind(char *out, int dir, int speed, int variability, int gust)
{
    // Calm and light winds are judged on speed plus gust, summed in long long so that two large
    // ints cannot overflow. A speed of 3 with a gust of 1 is "light and variable", and the gust is
    // not mentioned.
    const long long s = static_cast<long long>(speed) + gust;
    if (s < 1) {
        app_C(out, STR_LEN, "Wind calm");
        return;
    }
    if (s <= 4) {
        app_C(out, STR_LEN, "Wind light and variable");
        return;
    }
    radio_line l;
    if (gust > 5) l << "Wind shear alert. ";
    l << "Wind ";
    // Directions are read to the nearest ten degrees, and the range reaches variability to each
    // side: 270 with 20 gives "2 5 0 to 2 9 0".
    atc_say_heading(l.s, dir, 10);
    l << " at " << speed;
    if (variability > 10) {
        l << " variable ";
        atc_say_heading(l.s, dir - variability, 10);
        l << " to ";
        atc_say_heading(l.s, dir + variability, 10);
    }
    // Any gust of a knot or more, as the briefing and the weather window tell it; a strong one
    // also raises the alert above.
    if (const int told = told_gust_kts(static_cast<float>(speed), static_cast<float>(gust))) l << " gust " << told;
    app_C(out, STR_LEN, l.s);
}

namespace {

float wrap180(float v) { return fltwrap(v, -180.0f, 180.0f); }

// The report near the airport's first runway: its wind, or false (told once) without one.
bool report_wind(int apt, float *dir, float *spd)
{
    float ztime, base[2], tops[2], vis, temp, dewp, wdir, wspd, gust, baro;
    int cld[2], obsvis, obsden;
    const vec_rwy_struct &r = vec_apt[apt].rwy[0];
    // A negative result means no report. dir and spd are then left untouched, so the caller keeps
    // the set wind it stored there beforehand.
    if (get_METAR(r.lat, r.lon, &ztime, cld, base, tops, &vis, &obsvis, &obsden, &temp, &dewp, &wdir, &wspd, &gust,
                  &baro) < 0) {
        static int told;
        if (!told++) atc_log("No weather report near the airport; the set weather is used at", vec_apt[apt].id);
        return false;
    }
    *dir = wdir;
    *spd = wspd;
    return true;
}

}  // namespace

// Starts from defaults of runway 0, end 1 and no navaid, which stand when the airport is unusable
// or when the wind is 5 knots or less with no navaid nearby. An end of 1 means the direction of
// psi_true, -1 the opposite one.
void atc_active_runway(int apt, int *rwy, int *end, int *has_ils, int *nav, int use_metar)
{
    *rwy = 0;
    *end = 1;
    *has_ils = 0;
    *nav = 0;
    if (!atc_apt_usable(apt)) return;
    const vec_apt_struct &a = vec_apt[apt];
    float dir = atm.set_wind_dir_true[0], spd = atm.set_wind_spd_kts[0];
    if (use_metar && atm.use_realwxr) report_wind(apt, &dir, &spd);
    if (!std::isfinite(dir) || !std::isfinite(spd)) dir = spd = 0.0f;  // unreadable: calm

    float best = 999.0f;
    for (int n = 0; n < static_cast<int>(vec_nav.size()); ++n) {
        const vec_nav_struct &v = vec_nav[n];
        if (v.type != 4 && v.type != 5) continue;
        // Flat distance: a degree of latitude or longitude counts as 60 units, and the navaid must
        // lie under 5 of them from the first runway.
        if (std::hypot(v.lat - a.rwy[0].lat, v.lon - a.rwy[0].lon) * 60.0f >= 5.0f) continue;
        // Among the navaids in range, the one whose course is closest to the wind direction wins,
        // not the nearest one.
        const float d = std::fabs(wrap180(v.psi_true - dir));
        if (d < best) {
            best = d;
            *nav = n;
            *has_ils = 1;
        }
    }
    if (!*has_ils && spd <= 5.0f) return;

    // Once a navaid is found, its course replaces the wind as the direction the runways are
    // measured against.
    const float ref = *has_ils ? vec_nav[*nav].psi_true : dir;
    long long best_score = 1LL << 40;
    for (int r = 0; r < static_cast<int>(a.rwy.size()); ++r) {
        const vec_rwy_struct &w = a.rwy[r];
        if (w.numstr[0] == 'x') continue;
        // The score is degrees off the reference less one for each 100 of length, and the lowest
        // wins. A runway of 3000 that is 15 degrees off scores -15 and beats an aligned one of
        // 1000 at -10. On a tie the earlier runway stays, and end 1 stays over end -1.
        const long long s1 = atc_trunc(std::fabs(wrap180(ref - w.psi_true)) - w.len / 100.0f);
        // Adding 180 measures the opposite end: with a reference of 270 and psi_true of 90, the
        // difference wraps to 0.
        const long long s2 = atc_trunc(std::fabs(wrap180(ref - w.psi_true + 180.0f)) - w.len / 100.0f);
        if (s1 < best_score) {
            best_score = s1;
            *rwy = r;
            *end = 1;
        }
        if (s2 < best_score) {
            best_score = s2;
            *rwy = r;
            *end = -1;
        }
    }
}

void atc_say_runway(char *out, int apt, int use_metar)
{
    int rwy, end, ils, nav;
    atc_active_runway(apt, &rwy, &end, &ils, &nav, use_metar);
    char e1[12], e2[12];
    get_rway_strings(apt, rwy, e1, e2);
    const char *e = end == 1 ? e1 : e2;
    // Read digit by digit: "0 9" of "09L"; the side comes as a word.
    char spaced[4] = "";
    if (e[0]) {
        spaced[0] = e[0];
        if (e[1] && e[1] != 'L' && e[1] != 'R' && e[1] != 'C') {
            spaced[1] = ' ';
            spaced[2] = e[1];
            spaced[3] = 0;
        } else {
            spaced[1] = 0;
        }
    }
    radio_line l;
    l << "runway " << spaced;
    // The side is taken from the first end's name and mirrored for the other end, so "09L" used
    // from its far end is read as "right".
    const char side = e1[0] ? e1[2] : 0;
    if (side == 'L') l << (end == 1 ? " left" : " right");
    if (side == 'R') l << (end == 1 ? " right" : " left");
    if (side == 'C') l << " center";
    app_C(out, STR_LEN, l.s);
}

void atc_random_type(char *out, float alt_ft)
{
    static const char *const types[26] = {
        "Cessna 152",     "Cessna 172",     "Piper Warrior", "Piper Archer",    "Piper Arrow", "Beech Duke",
        "Tobago",         "Trinidad",       "Mooney",        "Glasair",         "Lancair",     "Beech Duchess",
        "Beech Baron",    "Cessna 310",     "Cessna 414",    "Pilatus PC 12",   "Beech Starship",
        "Piaggio Avanti", "Lear 35",        "Lear 55",       "Cessna Citation", "Boeing 727",  "Boeing 737",
        "Boeing 757",     "Boeing 767",     "Airbus A-300"};
    // The two altitude bands overlap: indices 0 to 17 serve below 10000 feet and 11 to 25 from
    // there up, so the twins and turboprops at 11 to 17 can turn up in both.
    const int lo = alt_ft < 10000.0f ? 0 : 11, hi = alt_ft < 10000.0f ? 17 : 25;
    const int i = intlim(static_cast<int>(lo + atc_draw() * (hi - lo + 1) / 32768), 0, 25);
    app_C(out, STR_LEN, types[i]);
}

std::string atc_pressure_phrase(float inches)
{
    if (!std::isfinite(inches)) inches = 29.92f;
    radio_line l;
    if (con.metric_press) {
        l << "area QNH " << intround(inches * con.hg_tomil);
    } else {
        // Works in whole hundredths so that rounding carries into the inches, and pads the
        // fraction: 30.05 becomes 3005 and is written "30.05", not "30.5".
        const int v = intround(inches * 100.0f);
        char n[24];
        std::snprintf(n, sizeof n, "%d.%02d", v / 100, v % 100 < 0 ? -(v % 100) : v % 100);
        l << "altimeter " << n;
    }
    return l.s;
}

void atc_say_random_freq(radio_line &l)
{
    // A draw of 16384 gives 118 + 8 = 126, and the same draw for the hundredths gives 5 * 10 = 50,
    // read as "1 2 6 point 5 0".
    const int mhz = static_cast<int>(118 + atc_draw() * 17 / 32768);
    const int hundredths = static_cast<int>(5 * (atc_draw() * 20 / 32768));
    atc_say_freq(l.s, mhz, hundredths);
}

void atc_say_squawk(radio_line &l)
{
    for (int i = 0; i < 4; ++i) {
        // Transponder digits are octal, so each draw is scaled to 0 to 7.
        const char d[] = {int_to_char(static_cast<int>(atc_draw() * 8 / 32768)), 0};
        if (i) l << " ";
        l << d;
    }
}
