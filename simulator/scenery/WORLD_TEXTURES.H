// The world texture set in its fixed texture slots.
#pragma once

void load_world_textures();
