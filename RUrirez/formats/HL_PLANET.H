// The Earth/Mars switch: planet constants and paths, and the load of a planet's
// navigation data (navaids on a worker beside the airports, the custom packages'
// airports merged in, then the scenery cell or region).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "HL_TYPES_VEC.H"

// planet 0 or 1 sets prg.planet and its constants; a negative planet, or one of 2 or
// more, keeps the current planet. load non-zero loads prg.planet's navigation data.
void go_to_planet(int planet, int load);

// The navaid file of prg.planet: the first custom package's (in name order) that has one, since a
// package's navaids stand for the planet's whole list, else the planet's own.
std::string planet_navaid_file();
// The airport file of a package (a path of custom_packages()), on either planet.
std::string package_airport_file(const std::string &package);
// Files the loads read in place of packages' airport files (the scenery editor's kept edits):
// the package's file to the one read instead. The scenery editor fills it before a load.
extern std::map<std::string, std::string> planet_airports_instead;

// Starts reading prg.planet's navigation data on the worker pool (navaids and airports, and
// in the simulator fixes and airways) and returns at once; the next go_to_planet that loads
// that planet waits for the reads and takes them instead of reading again. Whatever else
// reads the lists meanwhile calls planet_read_ahead_wait first, which waits for reads under
// way and shows the reports they made; planet_read_ahead_drop also forgets them, for a caller
// that clears the lists.
void planet_read_ahead();
void planet_read_ahead_wait();
void planet_read_ahead_drop();

// What the simulator adds after its load, installed by its shell; a null entry does
// nothing.
struct planet_services {
    void (*select_airport_by_id)();      // start at msc.apt_id_str
    void (*shift_scenery)(int direction);  // 1 reloads the whole region
};
extern planet_services planet_svc;

// The merge of one package's airports, appended to apts from index count on: an
// appended airport replaces the first earlier one whose id matches without regard to
// case, and is then marked "XXXX" (with the further effects on earlier "xxxx" ids).
// merge_state keeps what earlier packages left for the next call.
struct apt_merge_state;
apt_merge_state *apt_merge_begin(const std::vector<vec_apt_struct> &apts);
void apt_merge_package(apt_merge_state *st, std::vector<vec_apt_struct> &apts, int count);
void apt_merge_end(apt_merge_state *st);
// Removes every airport whose id is exactly "XXXX", keeping the order of the rest.
void apt_remove_marked(std::vector<vec_apt_struct> &apts);

// A GPS index limited to a list of n entries: negative 0, else at most n - 1.
int gps_limit(int index, int n);
// Keeps nav.gps_* inside the airport, navaid and fix lists.
void limit_gps_indexes();
