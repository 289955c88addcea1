// Stand-in until the scenery is built: there are no world textures to load.
#include "WORLD_TEXTURES.H"

void load_world_textures() {}
