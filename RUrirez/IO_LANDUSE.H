// The land-use table of the scenery: "terrain:land_use.txt", each land-use code's texture.
#pragma once

// Reads "terrain:land_use.txt" into the land-use table of ren and checks its textures.
// Main thread, at start-up.
void VEZEZU_read_land_use();
