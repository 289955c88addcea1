// The world textures' own state, for tests.
#pragma once

// Forgets what was loaded, as before the first call.
void world_textures_forget();
