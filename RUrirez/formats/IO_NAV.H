// The navaid file ("nav.dat" at pth.nav_path): read into vec_nav and nav_hash, or
// written back sorted by type and name.
#pragma once

// mode 0: clear and read; 0 (quietly, lists empty) when the file is missing or not a
// navaid file. mode 1: sort vec_nav and write it; 0 when the file cannot be created.
// Any other mode does nothing and returns 1. Runs as a worker-pool call. The
// simulator's reader keeps metres and, on Earth, starts with its six ship navaids.
int IO_nav(int mode);
