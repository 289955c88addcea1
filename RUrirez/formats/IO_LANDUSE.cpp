/*
 * Maps land-use codes to texture slots in ren from an 80-row text file, and turns a slot's stored
 * path into bitmap names for a given place. The reader fills tex_of_use, tex_path and tex_is_water
 * first, because get_tex_paths works from tex_path; it then calls that for the non-water slots and
 * checks that the four variants can be read. For a place, the smallest latitude/longitude box
 * containing it wins, the boxes being parsed from the names in the terrain folder.
 */
#include "IO_LANDUSE.H"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "HL_MATH_FUN.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "IO_UTILS.H"
#include "PLAT.H"

void VEZEZU_read_land_use()
{
    char path[500], shown[500];
    C_plus_C(bmp_path, "terrain:land_use.txt", shown);
    C_to_C(shown, path);
    // Every alert names the file as it is on disk, '/' between folders.
    const std::string where = IO_shown_path(shown);
    inf_use = 0;
    if (!inf_open(path, 0, 3, 1))
        report_fatal("Could not open the land_use file!", "You should re-install Vantrel!", "Exact path is:", where.c_str());
    for (int i = 0; i < 5; ++i) lin_scan(shown);

    static char names[80][500];
    static int codes[80];
    ren.num_land_texes = 0;
    for (int e = 0; e < 80; ++e) {
        char word[500];
        wrd_scan(word, 500, 0);
        const int code = int_scan(shown);
        str_scan(names[e], 500);
        codes[e] = code;
        // The code indexes ren.tex_of_use below, so it must lie in 0 to LAND_USE_CODES - 1.
        if (code < 0 || code >= LAND_USE_CODES)
            report_fatal("Invalid land-use!", "A 'land_use.txt' file is corrupted!", "Re-install it or revert to backup of it!",
                  where.c_str());
        int earlier = -1;
        // Rows naming the same texture share one slot: for names A, B, A the third row takes the
        // slot of the first and num_land_texes stays 2.
        for (int k = 0; k < e && earlier < 0; ++k)
            if (std::strcmp(names[k], names[e]) == 0) earlier = k;
        if (earlier >= 0) {
            ren.tex_of_use[code] = ren.tex_of_use[codes[earlier]];
            continue;
        }
        const int n = ren.num_land_texes;
        if (n >= LAND_TEXES) report_fatal("Too many land-use textures!", where.c_str(), "", "");
        const int water = (code == 14 || code == 15) ? 1 : 0;
        // A new water slot is accepted only while every earlier slot is water, so the water
        // textures fill the lowest slots without a gap.
        if (water)
            for (int k = 0; k < n; ++k)
                if (!ren.tex_is_water[k])
                    report_fatal("I found a water land-use type declared AFTER a NON water land-use type in the land-use file!",
                          "This cannot be!", "You must have your water land-use types declared FIRST!", where.c_str());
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
        // Without a variant folder the names stay those of the world-wide one, which is missing.
        std::snprintf(base, sizeof base, "%.490s.bmp", ren.tex_path[n]);
        // The 490-character cap leaves room for the suffix: 490 + 7 for "_C4.bmp" + the terminator
        // is 498 of 500 bytes.
        for (int k = 0; k < 4; ++k) std::snprintf(v[k], sizeof v[k], "%.490s_C%d.bmp", ren.tex_path[n], k + 1);
        get_tex_paths(n, base, v[0], v[1], v[2], v[3], 0.0f, 0.0f);
        for (const char *variant : v) {
            char full[500];
            C_plus_C(bmp_path, variant, full);
            if (!IO_can_read(full))
                report_fatal("Pre-flight texture-check: Could not open land-use texture!", IO_shown_path(full).c_str(), "", "");
        }
    }
}

namespace {

// Sign and digits: "+" is positive, any other sign negative.
bool box_number(const char *p, int digits, float *out)
{
    int v = 0;
    for (int k = 1; k <= digits; ++k) {
        if (p[k] < '0' || p[k] > '9') return false;
        v = v * 10 + (p[k] - '0');
    }
    *out = p[0] == '+' ? float(v) : -float(v);
    return true;
}

}  // namespace

// Parses a box at fixed offsets: "+30+50 -010+020" gives latitudes 30 to 50 and longitudes -10 to
// 20. Text after the 15th character is ignored. On a 0 result some outputs may already be written,
// since parsing stops at the first bad figure.
int read_tex_box(const char *text, float *lat_lo, float *lat_hi, float *lon_lo, float *lon_hi)
{
    if (std::strlen(text) < 15 || text[6] != ' ') return 0;
    return box_number(text, 2, lat_lo) && box_number(text + 3, 2, lat_hi) && box_number(text + 7, 3, lon_lo) &&
           box_number(text + 11, 3, lon_hi);
}

// The five buffers must hold 500 bytes each; they keep the caller's text when no box matches.
void get_tex_paths(int t, char *bmp, char *c1, char *c2, char *c3, char *c4, float lat, float lon)
{
    if (t < 0 || t >= LAND_TEXES) return;
    const char *global = "-90+90 -180+180";
    const std::string path = ren.tex_path[t];
    const std::size_t at = path.find(global);
    if (at == std::string::npos) return;
    const std::string base = path.substr(0, at);  // "terrain:" + name + " "

    char folder[500];
    std::snprintf(folder, sizeof folder, "%.480sterrain:", bmp_path);
    set_dir_chars(folder);
    std::vector<PLAT_dir_entry> entries;
    PLAT_list_dir(IO_real_path(folder).c_str(), entries);
    const std::string name_part = base.substr(std::strlen("terrain:"));
    // Starts above the whole-world area of 360 * 180 = 64800, so a matching world box can still
    // win. On equal areas the entry listed first stays.
    float best = 999.0f * 999.0f;
    std::string winner;
    for (const PLAT_dir_entry &e : entries) {
        if (e.name.compare(0, name_part.size(), name_part) != 0) continue;
        if (e.name.size() < name_part.size() + 15) continue;  // too short to hold a box
        float a, b, c, d;
        if (!read_tex_box(e.name.c_str() + name_part.size(), &a, &b, &c, &d)) continue;
        if (!(a <= lat && lat <= b && c <= lon && lon <= d)) continue;
        const float area = (d - c) * (b - a);
        if (area < best) {
            best = area;
            winner = e.name.substr(name_part.size());
        }
    }
    if (winner.empty()) return;
    std::string out = path;
    // Overwrites the path from its box onward without lengthening it: a longer entry name is cut
    // at the path's end, and after a shorter one the path's own tail remains.
    for (std::size_t k = 0; k < winner.size() && at + k < out.size(); ++k) out[at + k] = winner[k];
    std::snprintf(bmp, 500, "%.490s.bmp", out.c_str());
    char *masks[4] = {c1, c2, c3, c4};
    for (int k = 0; k < 4; ++k) std::snprintf(masks[k], 500, "%.490s_C%d.bmp", out.c_str(), k + 1);
}
