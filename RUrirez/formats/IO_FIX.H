// The simulator's fix and airway files ("fix.dat" at pth.fix_path, "awy.dat" at
// pth.awy_path): read only.
#pragma once

// save 0: empty vec_fix and read the file; 0 when it cannot be mapped or is not a fix
// file (the list stays empty). Any other value does nothing and returns 1. Runs as a
// worker-pool call.
int IO_fix(int save);
// The same for the airways and vec_awy.
int IO_awy(int save);
