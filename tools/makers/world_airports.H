// The airports of Earth from the airport database (SQLite): which airports and
// runways are written and how the data's fields become rows of "apt.dat".
#pragma once

#include <string>

#include "world_data.H"

struct world_airport_counts {
    int airports = 0, runways = 0;
    int long_ids = 0, cut_names = 0, cut_numbers = 0;
    int frq_truncated = 0, frq_dropped = 0;
    int dropped_runways = 0;
};

// Reads the database and converts it; false with a message when the file cannot be read.
bool world_read_airports(const std::string &db_path, std::vector<world_apt> &out, world_airport_counts &counts,
                         std::string &error);

// What the airports get once their navaids are known: lighted paved runways of 1,800 m
// or more get centreline and touchdown-zone lights and approach lights (the long system
// at an end with an ILS, else the short one); large and medium airports a tower beside
// their first runway, a beacon and a windsock near each end of that runway.
void world_airport_furniture(std::vector<world_apt> &apt, const std::vector<world_nav> &nav);

// Rules used by the conversion, open to the tests.
// A frequency text in MHz as the file's 1/100 MHz, truncated to the 10 kHz
// below; -1 when it lies outside 108.000-136.975 MHz or is no number.
int world_frequency(const std::string &mhz);
// An airport's name as a pilot reads it: the data's editorial marks ("(??Duplicate??)")
// dropped, control characters blanked, runs of blanks made one.
std::string world_airport_name(const std::string &name);
// A name cut to at most `max` bytes at a word boundary (never inside a character).
std::string world_cut_name(const std::string &name, size_t max);
// A heading rounded to the written hundredths and wrapped into 0..360.
double world_heading(double deg);
// The lakebed runways and the main runway of Edwards, laid out in the order
// the re-entry start expects (its seventh record is runway 22L).
void world_edwards(world_apt &a);

// The airports in the order the airport list shows them and searches them: by name, as the
// library compares names (ignoring case); airports of one name keep their order.
void world_sort_by_name(std::vector<world_apt> &apt);
