// Declarations of library calls whose real code has not landed yet, grouped by the module
// that will own them. Their temporary bodies are in STANDINS.cpp. Whoever lands the real
// module includes its header where this one is included and deletes its block here.
#pragma once


// Movie recording (HL_MOVIE).
void MOV_init();
void MOV_addframe();
void MOV_stoprecord();
void MOV_close();

// Land-use texture names (scenery formats).
void get_tex_paths(int texture, char *base, char *variant_1, char *variant_2, char *variant_3, char *variant_4,
                   float lat, float lon);

// Planet switch (scenery formats): the planet's constants and altimeter; nothing loaded.
void go_to_planet(int planet, int load);
