// Airports and runways of Earth from the airport database.
#include "world_airports.H"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <unordered_map>

#include "HL_MATH_FUN.H"

namespace {

// One end of a runway as read from the database. An SQL NULL elevation reads as 0, which is also a
// real elevation, so has_elev records the difference and the airport's elevation can stand in.
struct db_end {
    std::string ident;
    double hdg = 0, lat = 0, lon = 0, disp = 0, elev = 0;
    bool has_elev = false;
};

// A runway row joined with its ends. The ends arrive in runway_ends id order, and the first two
// become the num and num1 sides of the world_rwy.
struct db_rwy {
    long long id = 0, apt = 0;
    double len = 0, width = 0;
    std::string surface;
    bool lighted = false;
    std::vector<db_end> ends;
};

std::string col_text(sqlite3_stmt *s, int c)
{
    // SQLite returns null for an SQL NULL and owns the text it returns, which lasts only until the
    // next step or finalize, so it is copied into a string here.
    const unsigned char *t = sqlite3_column_text(s, c);
    return t ? std::string(reinterpret_cast<const char *>(t)) : std::string();
}

std::string lower(std::string s)
{
    // The cast matters because tolower is undefined for negative values, which the bytes of
    // accented letters have where char is signed.
    for (char &c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string upper(std::string s)
{
    for (char &c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Control characters would end a row early: they become blanks; blanks at the ends go.
std::string clean_text(const std::string &s)
{
    std::string o;
    // Without the cast, UTF-8 bytes of 128 and up would be negative where char is signed, would
    // count as below 32 and would turn into blanks.
    for (char c : s) o += (static_cast<unsigned char>(c) < 32 || c == 127) ? ' ' : c;
    const size_t a = o.find_first_not_of(' ');
    if (a == std::string::npos) return std::string();
    return o.substr(a, o.find_last_not_of(' ') - a + 1);
}

// Runs one query, calling row(stmt) for every row; false with the database's message.
template <class Row>
bool query(sqlite3 *db, const char *sql, Row row, std::string &error)
{
    sqlite3_stmt *s = nullptr;
    // A statement that fails to prepare leaves s null, so this path has nothing to finalize.
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) row(s);
    // The message is copied before finalize, while it still belongs to the failed step.
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
    sqlite3_finalize(s);
    return rc == SQLITE_DONE;
}

// Surface words of the data as runway codes 1-5 (helipads 6-9); -1 for water,
// which the file cannot hold.
int surface_code(const std::string &word, bool lighted, double len, bool pad)
{
    const std::string w = lower(word);
    // Tested before the pad branch, so water is refused for pads and runways alike; the caller
    // drops and counts them.
    if (w == "water") return -1;
    if (pad) {
        if (w == "asphalt") return 6;
        if (w == "grass") return 8;
        if (w == "dirt" || w == "gravel") return 9;
        return 7;   // concrete, metal decks and pads of unknown surface
    }
    if (w == "asphalt") return 1;
    if (w == "concrete" || w == "metal") return 2;
    if (w == "grass") return 3;
    if (w == "dirt") return 4;
    if (w == "gravel") return 5;
    // Half the runways say nothing: long lighted ones are concrete, lighted ones asphalt, the rest grass.
    if (lighted) return len >= 4000 ? 2 : 1;
    return 3;
}

// Lights of both ends: a lighted runway has edge and threshold lights (runway
// light type 2) and a four-unit slope indicator (type 2); a lighted pad only
// edge lights; unlit 111111.
constexpr int LIGHTS_RUNWAY = 331331;
// Each half of a code serves one end, with the num end first. Its three digits are slope
// indicator, runway lights and approach lights, each the type plus one, so 121 means runway light
// type 1 and nothing else.
constexpr int LIGHTS_PAD = 121121;
constexpr int LIGHTS_NONE = 111111;

// Takes both runway codes and pad codes. The result decides markings, distance signs and whether a
// runway can get the fuller lighting in world_airport_furniture.
bool paved(int surf) { return surf == 1 || surf == 2 || surf == 6 || surf == 7; }

// The end's heading, unless it disagrees with the line between the ends (a few
// ends carry 0 for an unknown heading): then the line's bearing.
double end_heading(double given, double lat0, double lon0, double lat1, double lon1)
{
    const double line = world_bearing(lat0, lon0, lat1, lon1);
    // The difference is wrapped first, so 359 against 1 counts as 2 degrees and not 358. A given 0
    // on a line of 93 is replaced by 93, while a given 0 on a line of 4 is kept.
    return std::fabs(world_wrap180(given - line)) > 10.0 ? line : given;
}

// Brings an ident to the form used as a runway number: upper case, inner blanks as dashes, at most
// three characters. " 9l " becomes "9L", and "North" becomes "NOR" and adds one to cuts. A blank
// ident comes back empty.
std::string cut_number(const std::string &ident, int &cuts)
{
    std::string n = upper(clean_text(ident));
    for (char &c : n)
        if (c == ' ') c = '-';
    if (n.size() > 3) {
        n.resize(3);
        cuts++;
    }
    return n;
}

// Rebuilds the start positions from the runways: one for a pad, two for a runway, one at each end.
// The old list is cleared first, so this can run again after the runways change, as world_edwards
// does.
void add_starts(world_apt &a)
{
    a.sta.clear();
    for (const world_rwy &r : a.rwy) {
        if (r.pad) {
            a.sta.push_back({r.lat, r.lon, world_heading(r.hdg), r.num});
            continue;
        }
        world_sta s;
        // The start stands at the displaced threshold, reached by moving from the pavement end
        // along that end's own heading. Displacements are in feet and world_move takes nautical
        // miles, hence the division.
        world_move(r.lat0, r.lon0, r.hdg, r.disp / FT_PER_NM, s.lat, s.lon);
        s.psi = world_heading(r.hdg);
        s.name = r.num;
        a.sta.push_back(s);
        world_move(r.lat1, r.lon1, r.hdg1, r.disp1 / FT_PER_NM, s.lat, s.lon);
        s.psi = world_heading(r.hdg1);
        // A second end without a number borrows the first one's, so its start still has a name.
        s.name = r.num1.empty() ? r.num : r.num1;
        a.sta.push_back(s);
    }
}

// Centre of a runway from its two ends, also across the 180th meridian.
void centre(world_rwy &r)
{
    // Averaging longitudes directly would put the centre on the far side of the globe. From 179.8
    // to -179.9 the raw difference of -359.7 wraps to 0.3, and the centre falls at 179.95.
    const double dlon = world_wrap180(r.lon1 - r.lon0);
    r.lat = (r.lat0 + r.lat1) / 2;
    r.lon = world_wrap180(r.lon0 + dlon / 2);
}

// Writes k as three base-36 digits after an X: 0 gives X000, 35 gives X00Z, 36 gives X010. The
// values repeat after 46656.
std::string base36_id(int k)
{
    static const char *const D = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string s = "X";
    s += D[(k / 1296) % 36];
    s += D[(k / 36) % 36];
    s += D[k % 36];
    return s;
}

// Accepts one to four characters, each a letter, a digit or a dash, so an empty column or a code
// with blanks is refused.
bool usable_short_id(const std::string &s)
{
    if (s.empty() || s.size() > 4) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
    return true;
}

}  // namespace

double world_heading(double deg)
{
    // Rounding to hundredths can reach the full circle after the wrap: 359.996 becomes 360.00,
    // which the next line turns into 0.
    double h = std::round(world_wrap360(deg) * 100.0) / 100.0;
    return h >= 360.0 ? h - 360.0 : h;
}

// Turns text in MHz into hundredths of a MHz, dropping the thousandths: "118.025" gives 118025 kHz
// and then 11802. The result is -1 for empty text, for text that is not wholly a number and for
// values outside 108.000 to 136.975.
int world_frequency(const std::string &mhz)
{
    const std::string t = clean_text(mhz);
    if (t.empty()) return -1;
    char *end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // The first test catches text with no number at all, the second trailing text such as "118.1
    // MHz". strtod also accepts "inf" and "nan", which must not reach llround.
    if (end == t.c_str() || *end != '\0' || !std::isfinite(v)) return -1;
    // Rounded, not truncated, because a decimal such as 118.025 has no exact binary form and could
    // land just under its whole kHz.
    const long long khz = std::llround(v * 1000.0);
    if (khz < 108000 || khz > 136975) return -1;
    return int(khz / 10);
}

std::string world_airport_name(const std::string &name)
{
    std::string s = name;
    for (size_t a; (a = s.find("(?\?")) != std::string::npos;) {
        const size_t b = s.find("?\?)", a + 3);
        if (b == std::string::npos) break;
        s.erase(a, b + 3 - a);
    }
    // Erasing a span leaves the blanks from both its sides together, so runs of blanks shrink to
    // one.
    std::string o;
    for (char c : clean_text(s))
        if (c != ' ' || (!o.empty() && o.back() != ' ')) o += c;
    return o;
}

// Shortens a name to at most max bytes, at a word boundary if there is one.
std::string world_cut_name(const std::string &name, size_t max)
{
    if (name.size() <= max) return name;
    // The search includes position max itself, so a word ending exactly at the limit stays whole:
    // with max 10, "Saint John Field" gives "Saint John".
    size_t cut = name.rfind(' ', max);
    if (cut == std::string::npos || cut == 0) {
        cut = max;   // one long word: cut it, but not inside a character
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) cut--;
    }
    std::string s = name.substr(0, cut);
    // Strips what the cut leaves dangling: "Foo Bar (North)" cut before "North" ends in "(", and
    // becomes "Foo Bar".
    while (!s.empty() && (s.back() == ' ' || s.back() == ',' || s.back() == '-' || s.back() == '/' || s.back() == '('))
        s.pop_back();
    return s;
}

// Rebuilds the runway list of one airport in the order lakebed runways, main runway, then the
// others whose number is still free. If the main runway is not found, the record stays as it was.
void world_edwards(world_apt &a)
{
    // The main concrete runway, renumbered to its current numbers and turned so
    // that the record is numbered for 22 (the re-entry lands on 22).
    std::vector<world_rwy> rest;
    world_rwy main;
    bool have_main = false;
    for (world_rwy &r : a.rwy) {
        // Matches the old and the new numbers, whichever end comes first. Only the first match
        // becomes the main runway; a later one joins the rest.
        const bool is_main = (r.num == "05R" && r.num1 == "23L") || (r.num == "23L" && r.num1 == "05R") ||
                             (r.num == "04R" && r.num1 == "22L") || (r.num == "22L" && r.num1 == "04R");
        if (!is_main || have_main) {
            rest.push_back(r);
            continue;
        }
        main = r;
        have_main = true;
        if (main.num == "05R" || main.num == "04R") {
            // Turning the runway means swapping every value that belongs to one end. Length, width
            // and centre are the same either way, and so is the light code as world_read_airports
            // sets it, with two equal halves.
            std::swap(main.lat0, main.lat1);
            std::swap(main.lon0, main.lon1);
            std::swap(main.hdg, main.hdg1);
            std::swap(main.disp, main.disp1);
            std::swap(main.elev0, main.elev1);
        }
        main.num = "22L";
        main.num1 = "04R";
    }
    if (!have_main) return;

    // The lakebed runways of Rogers Dry Lake, east of the main runway: number,
    // true heading, length and width in feet, centre as miles east and north of
    // the main runway's centre.
    struct lakebed {
        const char *num, *num1;
        double hdg, len, width, east_nm, north_nm;
    };
    static const lakebed LAKE[] = {
        {"17", "35", 182.0, 39097, 300, 3.4, 1.8}, {"18", "36", 192.0, 23760, 300, 4.4, 2.4},
        {"05", "23", 62.0, 15000, 300, 2.0, 1.4},  {"06", "24", 72.0, 15000, 300, 2.4, 3.0},
        {"09", "27", 102.0, 12000, 300, 3.6, 3.4}, {"15", "33", 162.0, 15000, 300, 5.0, 1.2},
    };
    std::vector<world_rwy> out;
    for (const lakebed &l : LAKE) {
        world_rwy r;
        double lat, lon;
        // The offset is applied east first and then north, starting from the main runway's centre,
        // so the lakebeds move with that centre.
        world_move(main.lat, main.lon, 90.0, l.east_nm, lat, lon);
        world_move(lat, lon, 0.0, l.north_nm, r.lat, r.lon);
        r.num = l.num;
        r.num1 = l.num1;
        r.hdg = l.hdg;
        // Headings past the circle are wrapped: 182 + 180 = 362 becomes 2.
        r.hdg1 = world_wrap360(l.hdg + 180);
        r.len = l.len;
        r.width = l.width;
        // This code is not one that paved accepts, so world_airport_furniture leaves the lights of
        // these runways at LIGHTS_NONE.
        r.surf = 12;
        r.code = LIGHTS_NONE;
        r.markings = 0;
        r.dis_left = 0;
        r.elev0 = r.elev1 = a.elev;
        // Both ends are derived from the centre, half the length back along hdg1 and half forward
        // along hdg. For the 39097 ft runway that is about 3.2 nautical miles each way.
        const double half = l.len / 2 / FT_PER_NM;
        world_move(r.lat, r.lon, r.hdg1, half, r.lat0, r.lon0);
        world_move(r.lat, r.lon, r.hdg, half, r.lat1, r.lon1);
        out.push_back(r);
    }
    out.push_back(main);
    // Seeded with the lakebed and main numbers, so an existing runway with the same first number
    // gives way to them, and the rest cannot repeat a number among themselves.
    std::set<std::string> nums;
    for (const world_rwy &r : out) nums.insert(r.num);
    for (const world_rwy &r : rest)
        if (nums.insert(r.num).second) out.push_back(r);
    a.rwy = out;
    // The starts made earlier belong to the replaced runway list and must be made again.
    add_starts(a);
}

// Loads four tables into memory, closes the database and then joins them into one record per
// airport. On failure it returns false with error set, before out or counts are touched. The
// counts are added to, except airports, which is set.
bool world_read_airports(const std::string &db_path, std::vector<world_apt> &out, world_airport_counts &counts,
                         std::string &error)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(db_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "cannot open";
        // SQLite usually hands back a handle even when opening fails, and it must be closed;
        // closing a null one does nothing.
        sqlite3_close(db);
        return false;
    }

    std::map<long long, db_rwy> rwys;   // by runway id, so runways come in id order
    // Airport id to its runway ids, in id order because the query sorts them. That order decides
    // which runway comes first in the record.
    std::unordered_map<long long, std::vector<long long>> rwys_of;
    std::unordered_map<long long, std::vector<std::string>> frqs;
    struct db_apt {
        long long id;
        std::string icao, local, faa, name, type, city;
        double lat, lon, elev;
    };
    std::vector<db_apt> apts;
    // The queries are chained with &&, so the first failure stops the rest and keeps its message.
    // Runways must be read before runway_ends, whose rows are attached to runways already in the
    // map.
    const bool ok =
        query(db, "SELECT id, airport_id, length_ft, width_ft, surface, lighted FROM runways ORDER BY id",
              [&](sqlite3_stmt *s) {
                  db_rwy r;
                  r.id = sqlite3_column_int64(s, 0);
                  r.apt = sqlite3_column_int64(s, 1);
                  r.len = sqlite3_column_double(s, 2);
                  r.width = sqlite3_column_double(s, 3);
                  r.surface = col_text(s, 4);
                  r.lighted = sqlite3_column_int(s, 5) != 0;
                  rwys[r.id] = r;
                  rwys_of[r.apt].push_back(r.id);
              }, error) &&
        query(db, "SELECT runway_id, ident, heading_degT, latitude_deg, longitude_deg, displaced_threshold_ft, "
                  "elevation_ft FROM runway_ends ORDER BY id",
              [&](sqlite3_stmt *s) {
                  auto it = rwys.find(sqlite3_column_int64(s, 0));
                  if (it == rwys.end()) return;
                  db_end e;
                  e.ident = col_text(s, 1);
                  e.hdg = sqlite3_column_double(s, 2);
                  e.lat = sqlite3_column_double(s, 3);
                  e.lon = sqlite3_column_double(s, 4);
                  // A NULL reads as 0 and a negative displacement is raised to 0, so a start is
                  // not placed before the pavement.
                  e.disp = std::max(0.0, sqlite3_column_double(s, 5));
                  // The type is asked for before the value is read, since SQLite leaves the type
                  // undefined once a conversion has taken place.
                  e.has_elev = sqlite3_column_type(s, 6) != SQLITE_NULL;
                  e.elev = sqlite3_column_double(s, 6);
                  it->second.ends.push_back(e);
              }, error) &&
        query(db, "SELECT airport_id, atis, unicom, clearance, ground, tower, approach, departure FROM frequencies",
              [&](sqlite3_stmt *s) {
                  std::vector<std::string> f;
                  // Column k + 1 lands in slot k, so the select list has to keep the order of the
                  // FRQ_ indices.
                  for (int k = 0; k < FRQ_COUNT; k++) f.push_back(col_text(s, 1 + k));
                  frqs[sqlite3_column_int64(s, 0)] = f;
              }, error) &&
        query(db, "SELECT id, icao, local, faa, name, type, latitude, longitude, elevation_ft, city FROM airports "
                  "WHERE type <> 'closed' ORDER BY icao",
              [&](sqlite3_stmt *s) {
                  // The values follow the field order of db_apt, not the column order: city is the
                  // last column but comes before the coordinates here.
                  apts.push_back({sqlite3_column_int64(s, 0), col_text(s, 1), col_text(s, 2), col_text(s, 3),
                                  col_text(s, 4), lower(col_text(s, 5)), col_text(s, 9), sqlite3_column_double(s, 6),
                                  sqlite3_column_double(s, 7), sqlite3_column_double(s, 8)});
              }, error);
    sqlite3_close(db);
    if (!ok) return false;

    // Holds pointers into apts, which must therefore not grow or be reordered from here on.
    std::vector<const db_apt *> long_ids;   // airports kept whose id is too long, in file order
    std::set<std::string> taken;
    out.clear();
    for (const db_apt &d : apts) {
        world_apt a;
        a.kind = d.type;
        a.lat = d.lat;
        a.lon = d.lon;
        a.elev = d.elev;
        a.city = clean_text(d.city);
        const bool heli = d.type == "heliport";
        a.type = heli ? 17 : d.type == "seaplane_base" ? 16 : 1;
        std::set<std::string> nums;
        auto it = rwys_of.find(d.id);
        if (it != rwys_of.end())
            for (long long rid : it->second) {
                const db_rwy &x = rwys[rid];
                world_rwy r;
                r.len = x.len;
                r.width = x.width;
                r.lighted = x.lighted;
                // Missing dimensions read as 0, so this also drops runways with no length or width
                // in the data.
                if (x.len < 1 || x.width < 1) {
                    counts.dropped_runways++;
                    continue;
                }
                if (heli) {
                    // Pads: the data gives no positions or numbers, so each stands at the heliport's point.
                    r.pad = true;
                    r.surf = surface_code(x.surface, x.lighted, x.len, true);
                    if (r.surf < 0) {
                        counts.dropped_runways++;
                        continue;
                    }
                    r.lat = r.lat0 = r.lat1 = d.lat;
                    r.lon = r.lon0 = r.lon1 = d.lon;
                    // Numbered by the pads kept so far, so a dropped pad leaves no gap: the first
                    // one kept is H1.
                    r.num = "H" + std::to_string(a.rwy.size() + 1);
                    r.code = x.lighted ? LIGHTS_PAD : LIGHTS_NONE;
                    r.markings = paved(r.surf) ? 3 : 0;
                    r.elev0 = r.elev1 = d.elev;
                    a.rwy.push_back(r);
                    continue;
                }
                // Further ends beyond the second are ignored. Runways left out here are not added
                // to dropped_runways.
                if (x.ends.size() < 2) continue;   // not located: no number, heading or place
                const db_end &e0 = x.ends[0], &e1 = x.ends[1];
                r.surf = surface_code(x.surface, x.lighted, x.len, false);
                // Ends less than a foot apart give no usable bearing for end_heading, so such a
                // runway goes the same way as a water one.
                if (r.surf < 0 || world_dist_nm(e0.lat, e0.lon, e1.lat, e1.lon) * FT_PER_NM < 1.0) {
                    counts.dropped_runways++;
                    continue;
                }
                r.num = cut_number(e0.ident, counts.cut_numbers);
                r.num1 = cut_number(e1.ident, counts.cut_numbers);
                // The comparison uses the number after cutting, so "NORTH" and "NOR" clash and the
                // second is dropped. The second end's number may be empty or repeated.
                if (r.num.empty() || !nums.insert(r.num).second) {
                    counts.dropped_runways++;   // no number, or one the airport already has
                    continue;
                }
                r.lat0 = e0.lat;
                r.lon0 = e0.lon;
                r.lat1 = e1.lat;
                r.lon1 = e1.lon;
                centre(r);
                // Each end is checked against the line from itself to the other end, which is why
                // the coordinates change places in the second call.
                r.hdg = world_wrap360(end_heading(e0.hdg, e0.lat, e0.lon, e1.lat, e1.lon));
                r.hdg1 = world_wrap360(end_heading(e1.hdg, e1.lat, e1.lon, e0.lat, e0.lon));
                r.disp = e0.disp;
                r.disp1 = e1.disp;
                r.elev0 = e0.has_elev ? e0.elev : d.elev;
                r.elev1 = e1.has_elev ? e1.elev : d.elev;
                r.code = x.lighted ? LIGHTS_RUNWAY : LIGHTS_NONE;
                r.markings = paved(r.surf) ? 3 : 0;
                r.dis_left = paved(r.surf) ? 1 : 0;
                a.rwy.push_back(r);
            }
        // An airport with no runway left gives no record, and its id is neither reserved nor
        // replaced.
        if (a.rwy.empty()) continue;
        // The airport is where its runways are (the simulator finds it by its first runway);
        // the data's point of a few airports lies far from them.
        a.lat = a.rwy[0].lat;
        a.lon = a.rwy[0].lon;

        a.id = d.icao;
        a.name = world_airport_name(d.name);
        if (a.name.empty()) a.name = d.icao;
        // The limit counts bytes, so accented letters in UTF-8 use up more than one.
        if (a.name.size() > 39) {
            a.name = world_cut_name(a.name, 39);
            counts.cut_names++;
        }
        auto fit = frqs.find(d.id);
        if (fit != frqs.end())
            for (int k = 0; k < FRQ_COUNT; k++) {
                const std::string &t = fit->second[size_t(k)];
                if (clean_text(t).empty()) continue;
                const int f = world_frequency(t);
                if (f < 0) {
                    counts.frq_dropped++;
                    continue;
                }
                // Counts frequencies that lose their last digit: 118.025 is 118025 kHz, leaving 5,
                // while 118.1 leaves 0.
                if (std::llround(std::strtod(t.c_str(), nullptr) * 1000.0) % 10 != 0) counts.frq_truncated++;
                a.frq[k] = f;
            }
        a.atc_twr = (d.type == "large_airport" || a.frq[FRQ_TOWER] > 0) ? 1 : 0;
        a.def_bld = 1;
        // Short ids are all reserved in upper case in this pass, before any replacement is chosen,
        // so a new id cannot collide with an airport that comes later in the list.
        if (d.icao.size() > 4) long_ids.push_back(&d);
        else taken.insert(upper(d.icao));
        add_starts(a);
        if (a.id == "KEDW") world_edwards(a);
        out.push_back(a);
    }

    // Ids over four characters: the local or FAA code when it is short and free,
    // else one of our own, "X" and three base-36 characters.
    std::map<const db_apt *, std::string> new_id;
    int next = 0;
    for (const db_apt *d : long_ids) {
        std::string id;
        // The local code is tried before the FAA one. Comparison ignores case, but the code is
        // stored as the database writes it.
        for (const std::string &c : {d->local, d->faa})
            if (id.empty() && usable_short_id(c) && !taken.count(upper(c))) id = c;
        // The counter runs on from one airport to the next, so ids already tried are not tried
        // again.
        while (id.empty()) {
            const std::string c = base36_id(next++);
            if (!taken.count(c)) id = c;
        }
        taken.insert(upper(id));
        new_id[d] = id;
        counts.long_ids++;
    }
    // Both out and long_ids were filled in the same pass, so the k-th long id in one belongs to
    // the k-th in the other. Skipping or reordering entries in just one of them would give
    // airports each other's ids.
    size_t k = 0;
    for (world_apt &a : out)
        if (a.id.size() > 4) a.id = new_id[long_ids[k++]];

    counts.airports = int(out.size());
    for (const world_apt &a : out) counts.runways += int(a.rwy.size());
    return true;
}

// Adds approach lighting, tower, beacon and windsocks to finished airports. It needs the final
// ids, since ILS entries are matched by name. Windsocks are appended, so a second call on the same
// list would add another pair.
void world_airport_furniture(std::vector<world_apt> &apt, const std::vector<world_nav> &nav)
{
    std::set<std::string> ils_names;
    for (const world_nav &n : nav)
        if (n.type == 4) ils_names.insert(n.name);
    // Groups of one end: slope indicator, runway lights and approach lights, each + 1.
    constexpr int FOUR_UNIT = 2, CENTRELINE_TDZ = 4, ALS_SHORT = 2, ALS_LONG = 7;
    // 1800 metres in feet, about 5905.5, because runway lengths are held in feet.
    constexpr double LONG_FT = 1800.0 / 0.3048;
    // With the constants above, an end with an ILS gives 300 + 50 + 8 = 358 and one without gives
    // 353. A runway with an ILS only at its first end gets 358353.
    auto group = [](int slope, int rwy, int app) { return 100 * (slope + 1) + 10 * (rwy + 1) + (app + 1); };
    for (world_apt &a : apt) {
        for (world_rwy &r : a.rwy) {
            // Runways that fail this test keep the code they already had.
            if (r.pad || !r.lighted || !paved(r.surf) || r.len < LONG_FT) continue;
            const std::string n1 = r.num1.empty() ? r.num : r.num1;
            // The nav name must match exactly: airport id, runway number and "ILS" with single
            // blanks, as in "KEDW 22L ILS".
            const bool ils0 = ils_names.count(a.id + " " + r.num + " ILS") > 0;
            const bool ils1 = ils_names.count(a.id + " " + n1 + " ILS") > 0;
            r.code = 1000 * group(FOUR_UNIT, CENTRELINE_TDZ, ils0 ? ALS_LONG : ALS_SHORT) +
                     group(FOUR_UNIT, CENTRELINE_TDZ, ils1 ? ALS_LONG : ALS_SHORT);
        }
        if ((a.kind != "large_airport" && a.kind != "medium_airport") || a.rwy.empty() || a.rwy[0].pad) continue;
        const world_rwy &r = a.rwy[0];
        // Left of the first runway (the hangars stand on its right), clear of its pavement.
        const double left = world_wrap360(r.hdg - 90.0);
        // Measured from the centreline, so half the width is added: a 150 ft wide runway puts the
        // tower 675 ft from it.
        const double off_nm = (r.width / 2 + 600.0) / FT_PER_NM;
        world_move(r.lat, r.lon, left, off_nm, a.twr_lat, a.twr_lon);
        a.has_twr = a.twr_vis = 1;
        a.twr_hgt = 100.0;
        double lat, lon;
        // The beacon stands 300 ft further out than the tower and 500 ft along the runway's
        // heading, so the two do not coincide.
        world_move(r.lat, r.lon, left, off_nm + 300.0 / FT_PER_NM, lat, lon);
        world_move(lat, lon, r.hdg, 500.0 / FT_PER_NM, a.bcn_lat, a.bcn_lon);
        a.bcn_typ = 1;
        for (int e = 0; e < 2; ++e) {
            world_apt::sock s;
            const double brg = e == 0 ? world_wrap360(r.hdg + 180.0) : r.hdg;
            // Each sock stands 1000 ft inside its end: on an 8000 ft runway, 3000 ft from the
            // centre. Below 2000 ft the distance is held at 0, and both stand abreast of the
            // centre.
            world_move(r.lat, r.lon, brg, std::max(0.0, r.len / 2 - 1000.0) / FT_PER_NM, lat, lon);
            world_move(lat, lon, left, (r.width / 2 + 200.0) / FT_PER_NM, s.lat, s.lon);
            s.lit = r.lighted ? 1 : 0;
            a.socks.push_back(s);
        }
    }
}

// Airports whose names compare equal keep the order they had, because the sort is stable.
void world_sort_by_name(std::vector<world_apt> &apt)
{
    // In the order the programs keep their lists in: an accented first letter with its plain one.
    std::stable_sort(apt.begin(), apt.end(), [](const world_apt &a, const world_apt &b) {
        return name_order(a.name.c_str(), b.name.c_str()) < 0;
    });
}
