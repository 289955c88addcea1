// Vantrel's state for writing and reading situations and movies held in memory: a folder
// that is only a name, a user aircraft inside it and the planet constants the files carry.
#pragma once

#include "HL_MATH_FUN.H"
#include "IO_UTILS.H"
#include "SHELL.H"

namespace kvtest {

inline void memory_situation(const char *folder)
{
    app_id = APP_VANTREL;
    C_to_C(folder, app_path);
    C_plus_C(app_path, "Aircraft:Trainer.acf", pln[0].path);
    con.planet_rad = 6378145.0f;
    con.sl_P_pas = 101325.0f;
    set.draw_aircrafts = 5;
    IO_memory_files_clear();
    IO_memory_files_only(true);  // the writer's output stays in memory too
}

}  // namespace kvtest
