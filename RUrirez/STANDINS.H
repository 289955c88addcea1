// Declarations of library calls whose real code has not landed yet, grouped by the module
// that will own them. Their temporary bodies are in STANDINS.cpp. Whoever lands the real
// module includes its header where this one is included and deletes its block here.
#pragma once


// Movie recording (HL_MOVIE).
void MOV_init();
void MOV_addframe();
void MOV_startrecord();
void MOV_stoprecord();
void MOV_close();

// Land-use texture names (scenery formats).
void get_tex_paths(int texture, char *base, char *variant_1, char *variant_2, char *variant_3, char *variant_4,
                   float lat, float lon);

// Object placement (objects and models): an instance of a model keyed by name and type.
int build_obs(float x, float z, float psi, float height, char *name, int type, int reuse_last, int model_only);
