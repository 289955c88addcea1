/*
 * Reads the land-use list and gives each distinct texture name a number, in order of first
 * appearance. Codes that share a name share its texture, and the results land in ren, where
 * landuse_to_tex looks them up. A last pass checks that the picture variants of the land textures
 * can be read, so a bad installation shows up here rather than during drawing.
 */
#include "IO_LANDUSE.H"

#include <cstring>

#include "HL_MATH_FUN.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "IO_UTILS.H"
#include "STANDINS.H"

namespace {

void fatal(const char *l1, const char *l2, const char *l3, const char *l4)
{
    report_alert(0, l1, l2, l3, l4, ALERT_FATAL);
}

}  // namespace

void VEZEZU_read_land_use()
{
    char path[500], shown[500];
    // shown is kept apart from the path given to inf_open, so alerts print the path as it was
    // built.
    C_plus_C(bmp_path, "terrain:land_use.txt", shown);
    C_to_C(shown, path);
    inf_use = 0;
    if (!inf_open(path, 0, 3, 1)) fatal("Could not open the land_use file!", "You should re-install Vantrel!", "Exact path is:", shown);
    for (int i = 0; i < 5; ++i) lin_scan("land_use");

    static char names[80][500];
    static int codes[80];
    ren.num_land_texes = 0;
    for (int e = 0; e < 80; ++e) {
        char word[500];
        wrd_scan(word, 500, 0);
        const int code = int_scan("land_use");
        str_scan(names[e], 500);
        codes[e] = code;
        if (code < 0 || code >= LAND_USE_CODES)
            fatal("Invalid land-use!", "A 'land_use.txt' file is corrupted!", "Re-install it or revert to backup of it!", shown);
        // Codes 14, 3 and 7 named lake, farm and farm get textures 0, 1 and 1, and num_land_texes
        // ends at 2. The water flag comes from the entry that first used the name.
        int earlier = -1;
        for (int k = 0; k < e && earlier < 0; ++k)
            if (std::strcmp(names[k], names[e]) == 0) earlier = k;
        if (earlier >= 0) {
            ren.tex_of_use[code] = ren.tex_of_use[codes[earlier]];
            continue;
        }
        const int n = ren.num_land_texes;
        if (n >= LAND_TEXES) fatal("Too many land-use textures!", shown, "", "");
        const int water = (code == 14 || code == 15) ? 1 : 0;
        // Water textures must take the lowest numbers, so a new water name is refused once a land
        // texture exists.
        if (water)
            for (int k = 0; k < n; ++k)
                if (!ren.tex_is_water[k])
                    fatal("I found a water land-use type declared AFTER a NON water land-use type in the land-use file!",
                          "This cannot be!", "You must have your water land-use types declared FIRST!", shown);
        ren.tex_of_use[code] = n;
        C_plus_C("terrain:", names[e], ren.tex_path[n]);
        app_C(ren.tex_path[n], "0_000");
        ren.tex_is_water[n] = water;
        ren.num_land_texes = n + 1;
    }
    inf[0].close();

    for (int n = 0; n < ren.num_land_texes; ++n) {
        if (ren.tex_is_water[n]) continue;
        char base[500], v[4][500];
        get_tex_paths(n, base, v[0], v[1], v[2], v[3], 0.0f, 0.0f);
        for (const char *variant : v) {
            char full[500];
            C_plus_C(bmp_path, variant, full);
            if (!IO_can_read(full)) fatal("Pre-flight texture-check: Could not open land-use texture!", full, "", "");
        }
    }
}
