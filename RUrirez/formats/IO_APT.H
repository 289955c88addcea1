// The airport file ("apt.dat" at pth.apt_path): read into vec_apt and apt_hash,
// appended, or written back.
#pragma once

#include <string>
#include <vector>

#include "HL_TYPES_VEC.H"

// mode 0: clear and read (a missing or unreadable file is fatal); 1: write vec_apt
// (0 when the file cannot be created); 2: append (0, quietly, when the file is missing
// or not an airport file). Any other mode returns 0. The simulator's reader keeps
// metres and gives every airport a start location. The scenery editor's write copies each
// airport it did not mark edited from the text it read, byte for byte.
int IO_apt(int mode);

// The scenery editor's airports know the file each came from: the planet's own (the installation's
// data, never written) or a custom package's. apt_read_package appends the airports of `path`, as
// IO_apt(2) does, as belonging to the package's airport file `home`: a file kept for it in place of
// its own (a recovery file) reads as changes to it.
int apt_read_package(const char *path, const char *home);
// The package's airport file a save writes the airport back to; "" for an airport of the planet's
// own file or one added since.
std::string apt_home(const vec_apt_struct &a);
// The airport was read from the planet's own airport file.
bool apt_from_planet_file(const vec_apt_struct &a);
// The airport's package file is written at the next save though none of its airports is edited
// (one of them removed).
void apt_home_changed(const vec_apt_struct &a);
// The packages' airport files with changes no airport shows: one removed, or their airports read
// from a file kept for them.
std::vector<std::string> apt_homes_changed();
// Writes the airports `which` (indexes of vec_apt) as the airport file `path`: each not edited as
// its file had it, byte for byte. With `now_home` the file becomes where they come from (a save:
// none is edited any more); without it, it is a copy (a recovery file). 1 when written.
int apt_write_file(const char *path, const std::vector<int> &which, bool now_home);

// The last airport of vec_apt gets a start location "Default" at its first runway,
// heading 0, when it has none (and has a runway); it becomes apt_wrl.
void add_default_station();
