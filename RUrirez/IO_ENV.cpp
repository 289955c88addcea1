/*
 * Packs and unpacks the decimal-digit integers that hold land use, position and light settings,
 * and builds strings for environment cells, custom files and runway ends. The code converters work
 * on their arguments alone and keep no state. The lookups further down read globals instead, so
 * ren, vec_apt and landuse must be filled before landuse_to_tex, get_rway_strings and poly_is_wet
 * can give useful answers.
 */
#include "IO_ENV.H"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_REPORT.H"
#include "IN_LINE.H"

namespace {

// One 3-digit lights group; a digit 0 or one outside its range is the default 1.
void group_to_lgts(int group, int *a, int *b, int *c)
{
    if (group < 0) group = 0;
    const int da = (group / 100) % 10, db = (group / 10) % 10, dc = group % 10;
    *a = (da >= 1 && da <= 4) ? da - 1 : 1;
    *b = (db >= 1 && db <= 6) ? db - 1 : 1;
    *c = (dc >= 1 && dc <= 8) ? dc - 1 : 1;
}

// Undoes group_to_lgts for indices in range: 2, 4, 1 gives 352, which reads back as 2, 4, 1. An
// index out of range leaves its digit 0, which reads back as 1.
int lgts_to_group(int a, int b, int c)
{
    int g = 0;
    if (a >= 0 && a <= 3) g += 100 * (a + 1);
    if (b >= 0 && b <= 5) g += 10 * (b + 1);
    if (c >= 0 && c <= 7) g += c + 1;
    return g;
}

// Maps a version 6 land use to the present numbering. From 2000 up the number drops by 1000, so
// 2005 becomes 1005; 16 to 1999 become 7.
int old_landuse(int n)
{
    switch (n) {
    case 0: case 10: case 11: case 12: return 7;
    case 1: case 7: case 8: case 9: return 3;
    case 2: return 15;
    case 3: case 4: case 5: case 13: case 14: case 15: return 1;
    case 6: return 19;
    default: return n < 2000 ? 7 : n - 1000;
    }
}

void set_st(float st[4][2], float s0, float t0, float s1, float t1, float s2, float t2, float s3, float t3)
{
    st[0][0] = s0; st[0][1] = t0;
    st[1][0] = s1; st[1][1] = t1;
    st[2][0] = s2; st[2][1] = t2;
    st[3][0] = s3; st[3][1] = t3;
}

struct surface_tex {
    int surface, texture;
};
const surface_tex surface_table[] = {{1, 160}, {2, 161}, {3, 162}, {4, 163},  {5, 164},  {6, 166}, {7, 167},
                                     {8, 168}, {9, 169}, {10, 152}, {11, 153}, {12, 165}, {13, 175}};

}  // namespace

// With vers other than 6, 213401005 splits into cx 2, cy 1, cs 3, rotation 4 and use 1005. The
// cell is then 1/4 wide and st starts at 0.5, 0.25.
void code_to_state(int *landuse, float st[4][2], int *size, int *x, int *y, int *custom, int code, int vers)
{
    if (code < 0) code = 0;  // not a code any writer makes: read as plain land use 0
    int cx = (code / 100000000) % 10;
    int cy = (code / 10000000) % 10;
    int cs = (code / 1000000) % 10;
    int rot, use;
    if (vers == 6) {
        rot = (code / 10000) % 10;
        use = code % 10000;
    } else {
        rot = (code / 100000) % 10;
        use = code % 100000;
    }
    int cust = 100 * cx + 10 * cy + cs;
    const float f = 1.0f / static_cast<float>(cs + 1);
    if (st) {
        float a, b;
        switch (rot) {
        case 1:
            a = cy * f; b = (cs - cx) * f;
            set_st(st, a, b + f, a + f, b + f, a + f, b, a, b);
            break;
        case 2:
            a = (cs - cx) * f; b = (cs - cy) * f;
            set_st(st, a + f, b + f, a + f, b, a, b, a, b + f);
            break;
        case 3:
            a = (cs - cy) * f; b = cx * f;
            set_st(st, a + f, b, a, b, a, b + f, a + f, b + f);
            break;
        case 4:
            a = cx * f; b = cy * f;
            set_st(st, a, b, a, b + f, a + f, b + f, a + f, b);
            break;
        // Any other rotation leaves st as the caller had it.
        default:
            break;
        }
    }
    if (vers == 6) use = old_landuse(use);
    // Below 1000 the three top digits form one custom number instead of a cell: 2, 1, 3 is custom
    // 213, with size, x and y 0. The test is on the new numbering, so old_landuse has to run
    // first.
    if (use < 1000) {
        cx = cy = cs = 0;
    } else {
        cust = 0;
    }
    if (landuse) *landuse = use;
    if (size) *size = cs;
    if (x) *x = cx;
    if (y) *y = cy;
    if (custom) *custom = cust;
}

void code_to_lat_lon(int code, float *lat, float *lon, float lat0, float lon0)
{
    if (code < 0) code += 10000;
    if (lat) *lat = lat0 + static_cast<float>(code / 10000) / 9999.0f;
    if (lon) *lon = lon0 + static_cast<float>(code % 10000) / 9999.0f;
}

int lat_lon_to_code(double lat, double lon, double lat0, double lon0)
{
    return intlim(intround((lat - lat0) * 9999.0), 0, 9999) * 10000 +
           intlim(intround((lon - lon0) * 9999.0), 0, 9999);
}

void code_to_lgts(int a[2], int b[2], int c[2], int code)
{
    if (code < 0) code = 0;
    group_to_lgts(code / 1000 % 1000, &a[0], &b[0], &c[0]);
    group_to_lgts(code % 1000, &a[1], &b[1], &c[1]);
}

int lgts_to_code(const int a[2], const int b[2], const int c[2])
{
    return 1000 * lgts_to_group(a[0], b[0], c[0]) + lgts_to_group(a[1], b[1], c[1]);
}

int tex_with_code(int surface)
{
    for (const surface_tex &e : surface_table)
        if (e.surface == surface) return e.texture;
    return 160;
}

// No table row has surface 0, so 0 marks an unknown texture; tex_with_code turns it into 160.
int code_with_tex(int texture)
{
    for (const surface_tex &e : surface_table)
        if (e.texture == texture) return e.surface;
    return 0;
}

// Both outputs need room for 12 characters, the limit given to snprintf.
void rway_end_names(const char *numstr, char *end1, char *end2)
{
    char e[4] = {0, 0, 0, 0};
    for (int i = 0; i < 3 && numstr && numstr[i]; i++) e[i] = numstr[i];
    if (e[0] == 'x') {
        std::strcpy(end1, e);
        std::strcpy(end2, e);
        return;
    }
    if (e[0] == 'H') {
        const size_t n = std::strlen(e);
        e[n > 0 ? n - 1 : 0] = 0;
        std::snprintf(end1, 12, "%sto North", e);
        std::snprintf(end2, 12, "%sto South", e);
        return;
    }
    std::strcpy(end1, e);
    const int d0 = (e[0] >= '0' && e[0] <= '9') ? e[0] - '0' : 0;
    const int d1 = (e[1] >= '0' && e[1] <= '9') ? e[1] - '0' : 0;
    // Half a turn is 18 steps. Taking 1 off before the remainder and adding it after keeps the
    // result in 1 to 36: 09 gives 27, and 18 gives 36 rather than 0.
    const int opposite = ((d0 * 10 + d1 + 18) - 1) % 36 + 1;
    char side = e[2];
    if (side == 'L') side = 'R';
    else if (side == 'R') side = 'L';
    if (side) std::snprintf(end2, 12, "%02d%c", opposite, side);
    else std::snprintf(end2, 12, "%02d", opposite);
}

void return_latlon_str_ENV(int lat, int lon, char *out)
{
    // Cells lie in -90..89 and -180..179; anything else is brought there so the
    // path always fits.
    lat = intlim(lat, -90, 89);
    lon = intwrap(lon, -180, 179);
    // The offset makes the division round down for negative cells too: -5 gives -10, where plain
    // division would give 0. Cell 47, -122 becomes "+40-130/+47-122.env", 19 characters plus the
    // final zero.
    const int lat10 = ((lat + 90) / 10) * 10 - 90;
    const int lon10 = ((lon + 180) / 10) * 10 - 180;
    std::snprintf(out, 20, "%+03d%+04d/%+03d%+04d.env", lat10, lon10, lat, lon);
}

void custom_file_path(const char *scene_path, int type, char *name, char *path, int to_abs)
{
    const char *folder, *ext;
    if (type == 5) {
        folder = "custom objects:";
        ext = ".obj";
    } else if (type == 18) {
        folder = "custom terrain textures:";
        ext = ".bmp";
    } else {
        report_alert(0, "Bad get_custom_file type!", "", "", "", ALERT_FATAL);
        return;
    }
    char dir[500];
    std::snprintf(dir, sizeof dir, "%s%s", scene_path ? scene_path : "", folder);
    if (to_abs) {
        std::snprintf(path, 500, "%s%s%s", dir, name, ext);
        return;
    }
    const size_t n = std::strlen(path), d = std::strlen(dir);
    // The folder and the four-character extension are cut by length alone, so path must start with
    // this type's folder. The 149 limit means name needs 150 bytes.
    size_t keep = n >= d + 4 ? n - d - 4 : 0;
    if (keep > 149) keep = 149;
    if (keep) std::memmove(name, path + d, keep);
    name[keep] = 0;
}

void rel_abs_custom_file_path(int type, char *name, char *path, int to_abs)
{
    custom_file_path(mnw.custom_scene_path, type, name, path, to_abs);
}

int landuse_to_tex(int landuse)
{
    if (landuse < 0) landuse = 0;
    // VEZEZU_read_land_use fills this table; larger numbers already are texture numbers.
    if (landuse < LAND_USE_CODES) return ren.tex_of_use[landuse];
    return landuse;
}

float z_north_os(float lat, float lon)
{
    double lat0 = 0.0, lon0 = 0.0;
    local_frame_origin(&lat0, &lon0);
    // Angle in degrees between true north and the local z axis; at latitude 30, one degree west of
    // the origin, it is 0.5.
    return static_cast<float>(std::sin(lat * 3.14159265358979323846 / 180.0) * (lon0 - lon));
}

int get_index_from_id(const char *id, int type, int *index, float lat, float lon)
{
    const std::vector<vec_fix_struct> *fixes = app_id == APP_VANTREL ? &vec_fix : nullptr;
    return find_index_from_id(vec_apt, vec_nav, fixes, id, type, index, lat, lon);
}

void get_rway_strings(int apt, int rwy, char *end1, char *end2)
{
    end1[0] = end2[0] = 0;
    if (apt < 0 || apt >= static_cast<int>(vec_apt.size())) return;
    const std::vector<vec_rwy_struct> &rwys = vec_apt[apt].rwy;
    if (rwy < 0 || rwy >= static_cast<int>(rwys.size())) return;
    rway_end_names(rwys[rwy].numstr, end1, end2);
}

bool poly_is_wet(int i, int j)
{
    for (int di = 0; di <= 1; di++)
        for (int dj = 0; dj <= 1; dj++) {
            // The four corner nodes are widened first so that adding 1 cannot overflow; corners
            // off the grid are skipped.
            const long long a = static_cast<long long>(i) + di, b = static_cast<long long>(j) + dj;
            if (a < 0 || a >= LANDUSE_NODES || b < 0 || b >= LANDUSE_NODES) continue;
            if (landuse[a][b] == 14 || landuse[a][b] == 15) return true;
        }
    return false;
}
