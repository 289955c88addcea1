// The land-use table of the scenery: "terrain:land_use.txt", each land-use code's texture.
#pragma once

// Reads "terrain:land_use.txt" into the land-use table of ren and checks its textures.
// Main thread, at start-up.
void VEZEZU_read_land_use();

// The files of land texture t's regional variant for (lat, lon): the texture (".bmp") and its
// four mask images ("_C1.bmp" .. "_C4.bmp"). The variants are the folders of "terrain:"
// named as the texture's with another box "-90+90 -180+180" (latitudes, then longitudes);
// the smallest box holding the point wins, the first listed of equal ones. Nothing is
// written when no folder matches. Each output holds 500 bytes.
void get_tex_paths(int t, char *bmp, char *c1, char *c2, char *c3, char *c4, float lat, float lon);

// Reads a box "-90+90 -180+180" (15 characters): 0 when the text is not one.
int read_tex_box(const char *text, float *lat_lo, float *lat_hi, float *lon_lo, float *lon_hi);
