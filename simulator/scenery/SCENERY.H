// The simulator's scenery, terrain and navigation data: the services the other
// subsystems may call. The bottom subsystem of the simulator: it calls none of the
// others; what it needs of a higher one it asks through scn_services.
#pragma once

// ---- World textures --------------------------------------------------------------------
// The world texture set in its fixed texture slots (stand-in until the scenery lands).
void load_world_textures();

// ---- What the scenery asks of the subsystems above it -----------------------------------
// The shell fills the table at start-up; a null entry does nothing (or gives the answer
// noted); a test installs its own recorders here.
struct scenery_services {
    int (*wpn_in_flight)(int p, int w);  // flight model: weapon slot w of plane p flies free (null: 0)
};
extern scenery_services scn_services;
