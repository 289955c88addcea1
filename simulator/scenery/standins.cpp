// Stand-ins for the scenery's services that have not landed yet, one block per module.
// Whoever lands a module deletes its block here: a service left without its real code
// then fails the link.
#include "SCENERY.H"

// ---- World textures: there are no world textures to load.
void load_world_textures() {}
