// The airport file ("apt.dat" at pth.apt_path): read into vec_apt and apt_hash,
// appended, or written back.
#pragma once

// mode 0: clear and read (a missing or unreadable file is fatal); 1: write vec_apt
// (0 when the file cannot be created); 2: append (0, quietly, when the file is missing
// or not an airport file). Any other mode returns 0. The simulator's reader keeps
// metres and gives every airport a start location. The scenery editor's write copies each
// airport it did not mark edited from the text it read, byte for byte.
int IO_apt(int mode);

// The last airport of vec_apt gets a start location "Default" at its first runway,
// heading 0, when it has none (and has a runway); it becomes apt_wrl.
void add_default_station();
