#include "IO_ENV.H"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "HL_MATH_FUN.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "IO_UTILS.H"
#include "IO_OBJ.H"

map_view_struct mapv;

// The loops over a tile's nodes run for every node of every read and write. Their indices
// stay below file_imax/file_jmax, inside the node arrays, and their pointers are to whole
// records, so the sanitizing build's address checks (index, pointer wrap, alignment, null)
// are left out of them. A whole pass over the nodes (NODE_PASS) reads and writes only
// those fixed arrays and buffers it sizes itself or is given with their size, so
// AddressSanitizer and the fuzzers' coverage are left out of it too: its comparisons are
// made once per node, and what they find shows in the functions it calls or returns to.
#if defined(__clang__)
#define NODE_LOOP __attribute__((no_sanitize("pointer-overflow", "bounds", "alignment", "null")))
#define NODE_PASS __attribute__((no_sanitize("pointer-overflow", "bounds", "alignment", "null", "address", "coverage")))
#else
#define NODE_LOOP
#define NODE_PASS
#endif
// What is done for each node is put in the loop: a call per node costs more than the work.
#if defined(__GNUC__)
#define NODE_STEP inline __attribute__((always_inline))
#else
#define NODE_STEP inline
#endif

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

int lgts_to_group(int a, int b, int c)
{
    int g = 0;
    if (a >= 0 && a <= 3) g += 100 * (a + 1);
    if (b >= 0 && b <= 5) g += 10 * (b + 1);
    if (c >= 0 && c <= 7) g += c + 1;
    return g;
}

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

NODE_LOOP void set_st(float st[4][2], float s0, float t0, float s1, float t1, float s2, float t2, float s3, float t3)
{
    st[0][0] = s0; st[0][1] = t0;
    st[1][0] = s1; st[1][1] = t1;
    st[2][0] = s2; st[2][1] = t2;
    st[3][0] = s3; st[3][1] = t3;
}

struct surface_tex {
    int surface, texture;
};
const surface_tex surface_table[] = {{1, TEX_RWY_LINE},     {2, TEX_RWY_LINE + 1},  {3, TEX_RWY_GRASS},
                                     {4, TEX_RWY_DIRT},     {5, TEX_RWY_GRAVEL},    {6, TEX_HELIPAD},
                                     {7, TEX_HELIPAD + 1},  {8, TEX_HELIPAD_GRASS}, {9, TEX_HELIPAD_DIRT},
                                     {10, TEX_RWY_TURN},    {11, TEX_RWY_TURN + 1}, {12, TEX_RWY_LAKEBED},
                                     {13, TEX_RWY_WATER}};

}  // namespace

namespace {

// What one node state code says; st is set only by rotations 1 to 4.
struct state_parts {
    int landuse, size, x, y, custom;
    bool has_st;
    float st[4][2];
};

NODE_LOOP state_parts decode_state(int code, int vers)
{
    state_parts p{};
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
    float a, b;
    p.has_st = true;
    switch (rot) {
    case 1:
        a = cy * f; b = (cs - cx) * f;
        set_st(p.st, a, b + f, a + f, b + f, a + f, b, a, b);
        break;
    case 2:
        a = (cs - cx) * f; b = (cs - cy) * f;
        set_st(p.st, a + f, b + f, a + f, b, a, b, a, b + f);
        break;
    case 3:
        a = (cs - cy) * f; b = cx * f;
        set_st(p.st, a + f, b, a, b, a, b + f, a + f, b + f);
        break;
    case 4:
        a = cx * f; b = cy * f;
        set_st(p.st, a, b, a, b + f, a + f, b + f, a + f, b);
        break;
    default:
        p.has_st = false;
        break;
    }
    if (vers == 6) use = old_landuse(use);
    if (use < 1000) {
        cx = cy = cs = 0;
    } else {
        cust = 0;
    }
    p.landuse = use;
    p.size = cs;
    p.x = cx;
    p.y = cy;
    p.custom = cust;
    return p;
}

}  // namespace

void code_to_state(int *landuse, float st[4][2], int *size, int *x, int *y, int *custom, int code, int vers)
{
    const state_parts p = decode_state(code, vers);
    if (st && p.has_st) std::memcpy(st, p.st, sizeof p.st);
    if (landuse) *landuse = p.landuse;
    if (size) *size = p.size;
    if (x) *x = p.x;
    if (y) *y = p.y;
    if (custom) *custom = p.custom;
}

namespace {

// k / 9999.0f: the product in double rounds to the same float for every k an int code
// can give (|k| < 214749), and costs a fraction of the division.
NODE_STEP float code_steps(int k) { return static_cast<float>(k * (1.0 / 9999.0)); }

// The latitude and longitude of a code; a negative one is read 10000 further on.
NODE_STEP void lat_lon_of_code(int code, float lat0, float lon0, float &lat, float &lon)
{
    if (code < 0) code += 10000;
    lat = lat0 + code_steps(code / 10000);
    lon = lon0 + code_steps(code % 10000);
}

}  // namespace

void code_to_lat_lon(int code, float *lat, float *lon, float lat0, float lon0)
{
    float la, lo;
    lat_lon_of_code(code, lat0, lon0, la, lo);
    if (lat) *lat = la;
    if (lon) *lon = lo;
}

namespace {

// One axis of a code: the nearest of 0..9999, halves away from zero, NaN 0. Clamped before
// rounding, in floating point, so the writer's loop over every node stays free of branches.
NODE_STEP int code_axis(double d)
{
    const double v = d == d ? std::fmin(std::fmax(d, 0.0), 9999.0) : 0.0;
    return static_cast<int>(v + 0.5);
}

NODE_STEP int code_of(double lat, double lon, double lat0, double lon0)
{
    return code_axis((lat - lat0) * 9999.0) * 10000 + code_axis((lon - lon0) * 9999.0);
}

NODE_LOOP NODE_STEP void elev_bytes(float metres, unsigned char bytes[2])
{
    const float e = std::isfinite(metres) ? fltlim(metres + 10000.0f, 0.0f, 65025.0f) : 10000.0f;
    const int v = static_cast<int>(e);  // 0..65025: e is clamped already
    bytes[0] = static_cast<unsigned char>(v / 256);
    bytes[1] = static_cast<unsigned char>(v % 256);
}

NODE_LOOP NODE_STEP float elev_of(const unsigned char bytes[2])
{
    return static_cast<float>(bytes[0] * 256 + bytes[1] - 10000);
}

}  // namespace

int lat_lon_to_code(double lat, double lon, double lat0, double lon0) { return code_of(lat, lon, lat0, lon0); }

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
    return TEX_RWY_LINE;
}

int code_with_tex(int texture)
{
    for (const surface_tex &e : surface_table)
        if (e.texture == texture) return e.surface;
    return 0;
}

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
        // Only the 'x' that pads a suffix-less pad is dropped: the shipped data writes "H1", whose
        // digit names the pad.
        const size_t n = std::strlen(e);
        if (n > 1 && e[n - 1] == 'x') e[n - 1] = 0;
        std::snprintf(end1, 12, "%sto North", e);
        std::snprintf(end2, 12, "%sto South", e);
        return;
    }
    std::strcpy(end1, e);
    const int d0 = (e[0] >= '0' && e[0] <= '9') ? e[0] - '0' : 0;
    const int d1 = (e[1] >= '0' && e[1] <= '9') ? e[1] - '0' : 0;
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
        copy_field(path, 500, (std::string(dir) + name + ext).c_str());
        return;
    }
    const size_t n = std::strlen(path), d = std::strlen(dir);
    size_t keep = n >= d + 4 ? n - d - 4 : 0;
    if (keep > 149) keep = 149;
    if (keep) std::memmove(name, path + d, keep);
    name[keep] = 0;
}

void rel_abs_custom_file_path(int type, char *name, char *path, int to_abs)
{
    custom_file_path(pth.custom_scene_path, type, name, path, to_abs);
}

int landuse_to_tex(int landuse)
{
    if (landuse < 0) landuse = 0;
    if (landuse < LAND_USE_CODES) return ren.tex_of_use[landuse];
    const int k = landuse - LANDUSE_CUSTOM_FIRST;
    if (k >= 0 && is_custom_terrain_slot(custom_terrain_slot(k))) return custom_terrain_slot(k);
    return landuse;
}

float z_north_os(float lat, float lon)
{
    double lat0 = 0.0, lon0 = 0.0;
    local_frame_origin(&lat0, &lon0);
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
            const long long a = static_cast<long long>(i) + di, b = static_cast<long long>(j) + dj;
            if (a < 0 || a >= LANDUSE_NODES || b < 0 || b >= LANDUSE_NODES) continue;
            if (landuse[a][b] == 14 || landuse[a][b] == 15) return true;
        }
    return false;
}

// ---------------------------------------------------------------- scenery tile file

const char *planet_nav_folder() { return prg.planet == 1 ? "Mars nav data:" : "Earth nav data:"; }

std::vector<std::string> custom_packages()
{
    std::vector<std::string> names;
    const std::size_t n = std::strlen(cus_path);
    if (n == 0 || (cus_path[n - 1] != ':' && cus_path[n - 1] != '/')) return names;
    // Reading from memory only, nothing on disk is looked at, its folders neither.
    if (IO_memory_files_only()) return names;
    char disk[500];
    copy_field(disk, cus_path);
    set_dir_chars(disk);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(IO_real_path(disk), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code dir_ec;
        const std::string name = it->path().filename().string();
        if (!name.empty() && name[0] != '.' && it->is_directory(dir_ec)) names.push_back(name);
    }
    // By name, byte by byte, as the file browser lists them.
    std::sort(names.begin(), names.end());
    std::vector<std::string> out;
    for (const std::string &name : names)
        if (n + name.size() + 1 < 500) out.push_back(std::string(cus_path) + name + cus_path[n - 1]);
    return out;
}

namespace {

float own_lat_file, own_lon_file;
char own_texpath[ENV_TEX_NAMES][ENV_NAME_BYTES];
int own_env_dirty, own_map_tex_app, own_vec_typ_sel, own_vec_ind_sel;

// A corner in whole degrees, truncated; a value that is not a number names cell 0.
int whole_degrees(float v) { return std::isfinite(v) ? intlim(static_cast<int>(fltlim(v, -1000.0f, 1000.0f)), -1000, 1000) : 0; }

int grid_planet() { return prg.planet == 1 ? 1 : 0; }
const char *planet_folder() { return prg.planet == 1 ? mar_path : ear_path; }

// A file read in place of the cell's tile (a recovery file), the package kept as it was.
const char *read_instead = nullptr;

std::vector<vec_lin_struct> *const line_groups[6] = {&vec_roads, &vec_trail, &vec_rails,
                                                     &vec_power, &vec_taxis, &vec_river};
const int taxiway_group = 4;

int groups_of_version(int vers)
{
    switch (vers) {
    case 650: return 6;
    case 631: return 5;
    case 61: return 4;
    default: return 0;
    }
}

// A name read from a tile names a file inside its package.
bool name_stays_inside(const char *name, const char *what, const char *path)
{
    if (name[0] != '/' && !path_climbs(name)) return true;
    report_alert(0, "A name in this scenery file points outside its package and was left out:", name, what,
                 IO_shown_path(path).c_str(),
                 ALERT_NOTICE);
    return false;
}

const char untitled_name[ENV_NAME_BYTES] = "Untitled";
// The texture names from..to-1 of the cell "Untitled", in one copy.
void untitle(char (*tex)[ENV_NAME_BYTES], int from, int to)
{
    static const std::vector<char> all = [] {
        std::vector<char> v(static_cast<std::size_t>(ENV_TEX_NAMES) * ENV_NAME_BYTES);
        for (int k = 0; k < ENV_TEX_NAMES; k++)
            std::memcpy(&v[static_cast<std::size_t>(k) * ENV_NAME_BYTES], untitled_name, ENV_NAME_BYTES);
        return v;
    }();
    if (from < to) std::memcpy(tex[from], all.data(), static_cast<std::size_t>(to - from) * ENV_NAME_BYTES);
}
bool is_untitled(const char *name) { return std::strncmp(name, "Untitled", ENV_NAME_BYTES) == 0; }

void put_int(int v) { ouf.write(reinterpret_cast<const char *>(&v), 4); }
void put_flt(float v) { ouf.write(reinterpret_cast<const char *>(&v), 4); }

// The airports and navaids near the cell.
void mark_near(float lat, float lon)
{
    const float la1 = std::trunc(lat - 0.1f), la2 = std::trunc(lat + 1.1f);
    const float lo1 = std::trunc(lon - 0.1f), lo2 = std::trunc(lon + 1.1f);
    auto inside = [&](float la, float lo) { return la >= la1 && la <= la2 && lo >= lo1 && lo <= lo2; };
    for (vec_nav_struct &n : vec_nav) n.inreg = inside(n.lat, n.lon) ? 1 : 0;
    apt_lcl_max = -1;
    for (int a = 0; a < static_cast<int>(vec_apt.size()) && apt_lcl_max < APT_LCL_SLOTS - 1; a++) {
        if (vec_apt[a].rwy.empty()) continue;
        if (inside(vec_apt[a].rwy[0].lat, vec_apt[a].rwy[0].lon)) apt_lcl_to_wrl[++apt_lcl_max] = a;
    }
}

// The tile versions read, newest first.
const int tile_versions[] = {650, 631, 61, 6};

// Opens the cell's tile: the packages in name order, then the default folder (or the file read
// instead of them). 0 when none has it.
int open_tile(const char *rel)
{
    if (read_instead) {
        char path[500];
        copy_field(path, read_instead);
        for (int v : tile_versions)
            if (inf_open(path, 17, v, 0)) return v;
        return 0;
    }
    pth.custom_scene_path[0] = 0;
    const char *nav_folder = planet_nav_folder();
    // The packages in order, then the default scenery (no package).
    struct place {
        std::string package, path;
    };
    std::vector<place> places;
    for (const std::string &pkg : custom_packages()) places.push_back({pkg, pkg + nav_folder + rel});
    places.push_back({"", std::string(planet_folder()) + rel});
    // Tiles there that do not read are told once the place the cell is read from instead is
    // known, and with no tile open meanwhile.
    std::vector<std::string> damaged;
    for (const place &p : places) {
        char path[500];
        copy_field(path, p.path.c_str());
        int got = 0;
        for (int v : tile_versions)
            if (!got && inf_open(path, 17, v, 0)) got = v;
        if (!got) {
            if (IO_can_read(path)) damaged.push_back(p.path);
            continue;
        }
        if (!damaged.empty()) {
            inf[inf_use].close();
            for (const std::string &d : damaged) env_damaged_tile_notice(d.c_str(), p.package.c_str());
            if (!inf_open(path, 17, got, 0)) return 0;
        }
        copy_field(pth.custom_scene_path, p.package.c_str());
        return got;
    }
    for (const std::string &d : damaged) env_damaged_tile_notice(d.c_str());
    return 0;
}

NODE_PASS void flat_sea_cell(float lat0, float lon0)
{
    const int imax = file_imax[grid_planet()], jmax = file_jmax[grid_planet()];
    for (int i = 0; i <= imax; i++)
        for (int j = 0; j <= jmax; j++) {
            planelat[i][j] = lat0 + static_cast<float>(j) / jmax;
            planelon[i][j] = lon0 + static_cast<float>(i) / imax;
            planexyz[i][j][1] = 0.0f;
            landuse[i][j] = 15;
            const float st[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            std::memcpy(planest[i][j], st, sizeof st);
            tex_polys[i][j] = i_in[i][j] = j_in[i][j] = 0;
            ter_body_id[i][j] = 0;  // a sea cell has no bodies of the cell read before
        }
}

// The node block is taken from the stream in one read and decoded from memory; a value
// the file no longer holds goes to the stream scanner, which fails and reports just as
// reading that value on its own would.
class node_block {
public:
    node_block(std::size_t bytes, const char *path) : path_(path)
    {
        // One buffer kept for every read: a fresh one of this size is mapped and zeroed anew
        // by the system each time.
        static thread_local std::vector<unsigned char> kept;
        if (kept.size() < bytes) kept.resize(bytes);
        buf_ = kept.data();
        if ((inf_use == 0 || inf_use == 1) && inf_is_bin[inf_use]) {
            in_file_stream &s = inf[inf_use];
            s.read(reinterpret_cast<char *>(buf_), static_cast<std::streamsize>(bytes));
            have_ = static_cast<std::size_t>(s.gcount());
        }
    }
    std::size_t have() const { return have_; }
    const unsigned char *data() const { return buf_; }
    // The values before pos were taken straight from data().
    void skip_to(std::size_t pos) { pos_ = pos; }
    // Checked: the last values of a cut block go to the failed stream.
    int next_int() { return fits(4) ? word<int>() : int_scan(path_); }
    float next_flt() { return fits(4) ? word<float>() : flt_scan(path_); }
    char next_chr() { return fits(1) ? static_cast<char>(buf_[pos_++]) : chr_scan(path_); }

private:
    // Once a value runs past the end, every later one comes from the failed stream too.
    bool fits(std::size_t n)
    {
        if (pos_ + n <= have_) return true;
        pos_ = have_;
        return false;
    }
    template <class T> T word()
    {
        unsigned char b[4];
        std::memcpy(b, buf_ + pos_, 4);
        pos_ += 4;
        if (rev_inf_bin) rev_byte_order4(b);
        T v;
        std::memcpy(&v, b, 4);
        return v;
    }
    unsigned char *buf_ = nullptr;
    const char *path_;
    std::size_t have_ = 0, pos_ = 0;
};

template <class T, bool Rev> NODE_LOOP NODE_STEP T load4(const unsigned char *p)
{
    unsigned char b[4] = {p[0], p[1], p[2], p[3]};
    if (Rev) {
        std::swap(b[0], b[3]);
        std::swap(b[1], b[2]);
    }
    T v;
    std::memcpy(&v, b, 4);
    return v;
}

// The nodes of a tile mostly share a few states: each code decoded is kept in a small
// table by a hash of the code, and a node whose code is there copies its state.
class state_memo {
public:
    // Every slot starts out as code 0, plain land use 0 in every version.
    explicit state_memo(int vers) : vers_(vers)
    {
        const kept zero{0, decode_state(0, vers)};
        for (kept &k : slots_) k = zero;
    }
    NODE_LOOP NODE_STEP void apply(int code, int i, int j)
    {
        kept &k = slots_[(static_cast<unsigned>(code) * 2654435761u) >> (32 - slot_bits)];
        if (k.code != code) k = {code, decode_state(code, vers_)};
        if (k.parts.has_st) put<true>(k.parts, i, j);
        else put<false>(k.parts, i, j);
    }

private:
    template <bool St> NODE_LOOP NODE_STEP static void put(const state_parts &p, int i, int j)
    {
        landuse[i][j] = p.landuse;
        tex_polys[i][j] = p.size;
        i_in[i][j] = p.x;
        j_in[i][j] = p.y;
        ter_body_id[i][j] = p.custom;
        if (!St) return;
        const float *st = &p.st[0][0];
        float *to = &planest[i][j][0][0];
        for (int k = 0; k < 8; k++) to[k] = st[k];
    }
    struct kept {
        int code;
        state_parts parts;
    };
    static constexpr int slot_bits = 4;
    int vers_;
    kept slots_[1 << slot_bits];
};

// The block's first nodes, as many as are whole in memory, in the file's order (rows of i
// inside j).
template <bool Old, bool Rev>
NODE_PASS void decode_whole_nodes(const unsigned char *p, std::size_t nodes, int imax, float lat0, float lon0,
                                  state_memo &memo)
{
    const std::size_t row = static_cast<std::size_t>(imax) + 1;
    for (std::size_t j = 0; j * row < nodes; j++) {
        const int n = static_cast<int>(nodes - j * row < row ? nodes - j * row : row);
        const int jj = static_cast<int>(j);
        for (int i = 0; i < n; i++) {
            if (Old) {
                planelat[i][jj] = load4<float, Rev>(p);
                planelon[i][jj] = load4<float, Rev>(p + 4);
                planexyz[i][jj][1] = load4<float, Rev>(p + 8);
                memo.apply(load4<int, Rev>(p + 12), i, jj);
                p += 16;
            } else {
                lat_lon_of_code(load4<int, Rev>(p), lat0, lon0, planelat[i][jj], planelon[i][jj]);
                planexyz[i][jj][1] = elev_of(p + 4);
                memo.apply(load4<int, Rev>(p + 6), i, jj);
                p += 10;
            }
        }
    }
}

void read_nodes(int vers, float lat0, float lon0, const char *path)
{
    const int imax = file_imax[grid_planet()], jmax = file_jmax[grid_planet()];
    const std::size_t node_bytes = vers == 6 ? 16 : 10;
    const std::size_t total = static_cast<std::size_t>(imax + 1) * static_cast<std::size_t>(jmax + 1);
    node_block in(node_bytes * total, path);
    const std::size_t whole = in.have() / node_bytes;
    state_memo memo(vers);
    if (vers == 6) {
        if (rev_inf_bin) decode_whole_nodes<true, true>(in.data(), whole, imax, lat0, lon0, memo);
        else decode_whole_nodes<true, false>(in.data(), whole, imax, lat0, lon0, memo);
    } else {
        if (rev_inf_bin) decode_whole_nodes<false, true>(in.data(), whole, imax, lat0, lon0, memo);
        else decode_whole_nodes<false, false>(in.data(), whole, imax, lat0, lon0, memo);
    }
    in.skip_to(whole * node_bytes);
    // A cut block: the rest of its nodes from what is left, then from the failed stream.
    for (std::size_t k = whole; k < total; k++) {
        const int i = static_cast<int>(k % static_cast<std::size_t>(imax + 1));
        const int j = static_cast<int>(k / static_cast<std::size_t>(imax + 1));
        if (vers == 6) {
            planelat[i][j] = in.next_flt();
            planelon[i][j] = in.next_flt();
            planexyz[i][j][1] = in.next_flt();
        } else {
            code_to_lat_lon(in.next_int(), &planelat[i][j], &planelon[i][j], lat0, lon0);
            unsigned char b[2];
            b[0] = static_cast<unsigned char>(in.next_chr());
            b[1] = static_cast<unsigned char>(in.next_chr());
            planexyz[i][j][1] = bytes_to_elev(b);
        }
        memo.apply(in.next_int(), i, j);
    }
}

// Objects of no type the tiles have are left out; their count is returned.
int read_objects(const char *path)
{
    int left_out = 0;
    for (;;) {
        const int type = int_scan(path);
        if (type == xint_end_group) break;
        const float lat = flt_scan(path), lon = flt_scan(path), v = flt_scan(path);
        if (default_reader.scan_failed) break;
        if (type == 1 || type == 4) continue;  // kinds that place nothing
        if (type != 2 && type != 3 && type != 5 && type != 6 && type != 8) {
            ++left_out;
            continue;
        }
        char name[ENV_NAME_BYTES + 1] = {};
        if (type == 8) {
            str_scan(name, ENV_NAME_BYTES);
            check_scan(path);
            if (default_reader.scan_failed) break;
            name[ENV_NAME_BYTES - 1] = 0;
            if (!name_stays_inside(name, "file:", path)) continue;
        } else {
            std::snprintf(name, sizeof name, "%d", type);
        }
        char full[500];
        custom_file_path(pth.custom_scene_path, 5, name, full, 1);
        build_obs(lon, lat, v, 0.0f, full, type, 0, 0);
    }
    return left_out;
}

bool line_point_inside(const vec_lin_struct &p, float lat0, float lon0)
{
    const float la = p.data[0], lo = p.data[1];
    return la >= lat0 && la <= lat0 + 1.0f && lo >= lon0 && lo <= lon0 + 1.0f;
}

// A point outside the cell (or no number) is left out, the line before it ending there; the
// count of those left out is returned.
int read_lines(int vers, float lat0, float lon0, const char *path)
{
    const int groups = groups_of_version(vers);
    int left_out = 0;
    for (int g = 0; g < groups; g++) {
        std::vector<vec_lin_struct> &v = *line_groups[g];
        bool in_chain = false;
        for (;;) {
            vec_lin_struct p = zero_lin;
            if (g == taxiway_group) {
                p.data[0] = flt_scan(path);
                p.data[1] = flt_scan(path);
                const char c = chr_scan(path);
                if (c == xchr_end_group) break;
                p.data[8] = c == xchr_end_chain ? -999.0f : 1.0f;
            } else {
                int code = int_scan(path);
                if (code == xint_end_group) break;
                p.data[8] = 1.0f;
                if (code < 0) {
                    p.data[8] = -999.0f;
                    code = code == INT_MIN ? INT_MAX : -code;
                }
                code_to_lat_lon(code, &p.data[0], &p.data[1], lat0, lon0);
            }
            if (default_reader.scan_failed) return left_out;
            if (!line_point_inside(p, lat0, lon0)) {
                ++left_out;
                if (in_chain) v.back().data[8] = -999.0f;
                in_chain = false;
                continue;
            }
            v.push_back(p);
            in_chain = p.data[8] > 0.0f;
        }
    }
    return left_out;
}

void read_tex_names(const char *path)
{
    char(*tex)[ENV_NAME_BYTES] = env_cell.texpath;
    untitle(tex, 0, ENV_TEX_NAMES);
    for (int k = 0; k < ENV_TEX_NAMES; k++) {
        char name[ENV_NAME_BYTES + 1] = {};
        str_scan(name, ENV_NAME_BYTES);
        if (inf[inf_use].fail()) break;
        name[ENV_NAME_BYTES - 1] = 0;
        if (!name_stays_inside(name, "file:", path)) continue;
        copy_field(tex[k], ENV_NAME_BYTES, name);
        if (is_untitled(name)) continue;
        char full[500];
        custom_file_path(pth.custom_scene_path, 18, name, full, 1);
        if (env_load_custom_tex) env_load_custom_tex(custom_terrain_slot(k), full);
    }
}

int read_env()
{
    const float lat0 = *env_cell.map_lat_file, lon0 = *env_cell.map_lon_file;
    vec_INS.clear();
    obj_models_clear();
    for (std::vector<vec_lin_struct> *v : line_groups) v->clear();
    mark_near(lat0, lon0);

    char rel[20];
    return_latlon_str_ENV(whole_degrees(lat0), whole_degrees(lon0), rel);
    const int vers = open_tile(rel);
    char path[500];
    if (read_instead) copy_field(path, read_instead);
    else env_tile_path(path);
    // A tile cut short is told once and its cell reads as sea, as the simulator has it.
    default_reader.scan_soft = 1;
    default_reader.scan_failed = 0;
    if (vers) read_nodes(vers, lat0, lon0, path);
    bool cut = vers && default_reader.scan_failed;
    int bad_objects = 0, bad_points = 0;
    if (!vers || cut) flat_sea_cell(lat0, lon0);
    check_env();
    if (vers && !cut) {
        bad_objects = read_objects(path);
        if (!default_reader.scan_failed) bad_points = read_lines(vers, lat0, lon0, path);
        if (!default_reader.scan_failed) read_tex_names(path);
        cut = default_reader.scan_failed;
    }
    if (vers) inf[inf_use].close();
    default_reader.scan_soft = 0;
    default_reader.scan_failed = 0;
    if (cut) {
        env_cut_tile_notice(path);
        vec_INS.clear();
        obj_models_clear();
        for (std::vector<vec_lin_struct> *v : line_groups) v->clear();
        untitle(env_cell.texpath, 0, ENV_TEX_NAMES);
        flat_sea_cell(lat0, lon0);
        check_env();
    } else {
        if (bad_objects) env_bad_objects_notice(IO_shown_path(path).c_str(), bad_objects);
        if (bad_points) env_bad_line_points_notice(IO_shown_path(path).c_str(), bad_points);
    }
    mapv.map_zoom = 1.0f;
    mapv.map_os_z = lat0;
    mapv.map_os_x = lon0;
    *env_cell.map_tex_app = -49;
    *env_cell.vec_typ_sel = 0;
    *env_cell.vec_ind_sel = 0;
    *env_cell.env_dirty = 0;
    return vers && !cut ? 1 : 0;
}

// The writer's rotation digit from the node's corner s values.
NODE_LOOP NODE_STEP int rotation_digit(int i, int j)
{
    const float(*st)[2] = planest[i][j];
    if (st[3][0] - st[0][0] > 0.05f) return 400000;
    if (st[0][0] - st[1][0] > 0.05f) return 300000;
    if (st[0][0] - st[3][0] > 0.05f) return 200000;
    return 100000;
}

// A node's state code, brought into the int range.
NODE_LOOP NODE_STEP int state_code_of(int i, int j)
{
    const long long code = 100000000LL * i_in[i][j] + 10000000LL * j_in[i][j] + 1000000LL * tex_polys[i][j] +
                           1000000LL * ter_body_id[i][j] + rotation_digit(i, j) + landuse[i][j];
    return static_cast<int>(code < 0 ? 0 : code > INT_MAX ? INT_MAX : code);
}

// The node block as written, in a buffer kept for every write; *both_digits when a node
// has both a custom texture span and a body id.
NODE_PASS const std::string &encode_nodes(int imax, int jmax, float lat0, float lon0, bool *both_digits)
{
    static thread_local std::string nodes;
    nodes.resize(10 * static_cast<std::size_t>(imax + 1) * static_cast<std::size_t>(jmax + 1));
    char *out = &nodes[0];
    bool both = false;
    for (int j = 0; j <= jmax; j++)
        for (int i = 0; i <= imax; i++) {
            const int code = code_of(planelat[i][j], planelon[i][j], lat0, lon0);
            std::memcpy(out, &code, 4);
            unsigned char b[2];
            elev_bytes(planexyz[i][j][1], b);
            std::memcpy(out + 4, b, 2);
            if (ter_body_id[i][j] >= 1 && (i_in[i][j] >= 1 || j_in[i][j] >= 1 || tex_polys[i][j] >= 1)) both = true;
            const int state = state_code_of(i, j);
            std::memcpy(out + 6, &state, 4);
            out += 10;
        }
    *both_digits = both;
    return nodes;
}

// Which custom terrain textures the nodes use.
NODE_PASS std::vector<char> used_textures(int imax, int jmax)
{
    std::vector<char> used(ENV_TEX_NAMES, 0);
    for (int i = 0; i <= imax; i++)
        for (int j = 0; j <= jmax; j++) {
            const unsigned k = static_cast<unsigned>(landuse[i][j]) - static_cast<unsigned>(LANDUSE_CUSTOM_FIRST);
            if (k < ENV_TEX_NAMES) used[k] = 1;
        }
    return used;
}

int write_env(const char *to)
{
    check_env();
    const float lat0 = std::trunc(*env_cell.map_lat_file), lon0 = std::trunc(*env_cell.map_lon_file);
    const int imax = file_imax[grid_planet()], jmax = file_jmax[grid_planet()];

    // Every line point must carry its chain flag before anything is written.
    for (std::vector<vec_lin_struct> *v : line_groups)
        for (const vec_lin_struct &p : *v)
            if (!(std::fabs(p.data[8]) >= 0.5f)) {
                report_alert(0, "Un-inited data to be output!", "", "", "", ALERT_FATAL);
                return 0;
            }

    char path[500];
    if (to) copy_field(path, to);
    else env_tile_path(path);
    // The opener tells a failure itself, naming the file and its missing folder.
    if (!ouf_open(path, 17, 650)) return 0;

    // The node block goes out in one write.
    bool both_digits = false;
    const std::string &nodes = encode_nodes(imax, jmax, lat0, lon0, &both_digits);
    ouf.write(nodes.data(), static_cast<std::streamsize>(nodes.size()));
    if (both_digits)
        report_alert(0, "Have the leading 3 digits of the code set by both custom-application size AND non-custom body ID!",
                     "This is not possible!", "These digits may be used for one purpose but not the other!", "",
                     ALERT_NOTICE);

    bool far_object = false;
    for (const vec_ins_struct &ins : vec_INS) {
        if (ins.mod < 0 || ins.mod >= static_cast<int>(vec_MOD.size())) continue;
        const vec_mod_struct &m = vec_MOD[ins.mod];
        if (m.type < 2 || m.type > 8) continue;
        const float lon = ins.xyzpsi[0], lat = ins.xyzpsi[2];
        if (!(lat >= lat0 - 0.1f && lat <= lat0 + 1.1f && lon >= lon0 - 0.1f && lon <= lon0 + 1.1f)) far_object = true;
        put_int(m.type);
        put_flt(lat);
        put_flt(lon);
        put_flt(ins.xyzpsi[3]);
        if (m.type == 8) {
            char name[ENV_NAME_BYTES] = {}, full[500];
            copy_field(full, m.path);
            custom_file_path(pth.custom_scene_path, 5, name, full, 0);
            ouf.write(name, ENV_NAME_BYTES);
        }
    }
    put_int(xint_end_group);
    if (far_object)
        report_alert(0, "Object latitude and longitude out of the scenery file area!", "", "", "", ALERT_NOTICE);

    bool clamped = false;
    for (int g = 0; g < 6; g++) {
        for (const vec_lin_struct &p : *line_groups[g]) {
            float la = p.data[0], lo = p.data[1];
            if (!(la >= lat0 && la <= lat0 + 1.0f && lo >= lon0 && lo <= lon0 + 1.0f)) {
                clamped = true;
                la = std::isfinite(la) ? fltlim(la, lat0, lat0 + 1.0f) : lat0;
                lo = std::isfinite(lo) ? fltlim(lo, lon0, lon0 + 1.0f) : lon0;
            }
            const bool last = p.data[8] < 0.0f;
            if (g == taxiway_group) {
                put_flt(la);
                put_flt(lo);
                ouf.put(last ? xchr_end_chain : xchr_con_chain);
            } else {
                int code = lat_lon_to_code(la, lo, lat0, lon0);
                // Code 0 cannot carry the end mark; 1 is the same place within 1/9999 degree.
                if (last && code == 0) code = 1;
                put_int(last ? -code : code);
            }
        }
        if (g == taxiway_group) {
            put_flt(xflt_end_group);
            put_flt(xflt_end_group);
            ouf.put(xchr_end_group);
        } else {
            put_int(xint_end_group);
        }
    }
    if (clamped)
        report_alert(0, "Linear feature points out of the scenery file area were moved onto its edge!", "", "", "",
                     ALERT_NOTICE);

    char(*tex)[ENV_NAME_BYTES] = env_cell.texpath;
    const std::vector<char> used = used_textures(imax, jmax);
    int last = -1;
    for (int k = 0; k < ENV_TEX_NAMES;) {
        if (used[k]) {
            tex[k][ENV_NAME_BYTES - 1] = 0;
            if (!is_untitled(tex[k])) last = k;
            k++;
            continue;
        }
        int end = k + 1;
        while (end < ENV_TEX_NAMES && !used[end]) end++;
        untitle(tex, k, end);
        k = end;
    }
    for (int k = 0; k <= last; k++) ouf.write(tex[k], ENV_NAME_BYTES);
    ouf.close();
    return ouf.fail() ? 0 : 1;
}

}  // namespace

env_cell_links env_cell = {&own_lat_file, &own_lon_file,     own_texpath,      &own_env_dirty,
                           &own_map_tex_app, &own_vec_typ_sel, &own_vec_ind_sel};
int (*env_load_custom_tex)(int slot, const char *path) = nullptr;

void mark_near_cell() { mark_near(*env_cell.map_lat_file, *env_cell.map_lon_file); }

void elev_to_bytes(float metres, unsigned char bytes[2]) { elev_bytes(metres, bytes); }

float bytes_to_elev(const unsigned char bytes[2]) { return elev_of(bytes); }

int node_state_code(int i, int j) { return state_code_of(i, j); }

void env_damaged_tile_notice(const char *path, const char *read_from)
{
    std::string then = "Its cell reads as sea until the file is replaced.";
    if (read_from && !read_from[0]) {
        then = "Until it is replaced, its cell is read from the default scenery.";
    } else if (read_from) {
        std::string folder = read_from;
        while (!folder.empty() && (folder.back() == ':' || folder.back() == '/')) folder.pop_back();
        then = "Until it is replaced, its cell is read from the package '" + folder.substr(folder.find_last_of(":/") + 1) +
               "'.";
    }
    report_alert(0, "This scenery file is damaged, so I have left it out:", IO_shown_path(path).c_str(), then.c_str(),
                 "", ALERT_NOTICE);
}

void env_bad_objects_notice(const char *shown_path, int count)
{
    char left[80];
    std::snprintf(left, sizeof left, "%d of its objects were left out.", count);
    report_alert(0, "Objects of this scenery file are of no known type or lie outside it:", shown_path, left, "",
                 ALERT_NOTICE);
}

void env_bad_line_points_notice(const char *shown_path, int count)
{
    char left[80];
    std::snprintf(left, sizeof left, "%d of their points were left out.", count);
    report_alert(0, "Some lines of this scenery file lie outside it and were cut short:", shown_path, left, "",
                 ALERT_NOTICE);
}

void env_cut_tile_notice(const char *path)
{
    report_alert(0, "This scenery file is cut short, so I have left it out:", IO_shown_path(path).c_str(),
                 "Its cell reads as sea until the file is replaced.", "", ALERT_NOTICE);
}

namespace {
// Written by IO_env only: whether the loaded cell has a tile on disk (read from one, or
// written since); main thread.
bool cell_has_tile = false;
}  // namespace

void env_tile_path(char (&out)[500])
{
    char rel[20];
    return_latlon_str_ENV(whole_degrees(std::trunc(*env_cell.map_lat_file)),
                          whole_degrees(std::trunc(*env_cell.map_lon_file)), rel);
    if (pth.custom_scene_path[0]) copy_field(out, (std::string(pth.custom_scene_path) + planet_nav_folder() + rel).c_str());
    else copy_field(out, (std::string(planet_folder()) + rel).c_str());
}

std::string package_with_tile(int lat, int lon)
{
    char rel[20];
    return_latlon_str_ENV(lat, lon, rel);
    for (const std::string &pkg : custom_packages())
        if (IO_can_read((pkg + planet_nav_folder() + rel).c_str())) return pkg;
    return "";
}

int env_write_to(const char *path) { return path && path[0] ? write_env(path) : 0; }

int env_read_from(const char *path)
{
    if (!path || !path[0]) return 0;
    char package[500];
    copy_field(package, pth.custom_scene_path);
    read_instead = path;
    const int read = read_env();
    read_instead = nullptr;
    copy_field(pth.custom_scene_path, package);
    return read;
}

int IO_env(int save)
{
    if (save == 1) {
        const int written = write_env(nullptr);
        if (written) cell_has_tile = true;
        return written;
    }
    if (save == 0) {
        const int read = read_env();
        cell_has_tile = read != 0;
        return read;
    }
    return 0;
}

bool env_cell_has_tile() { return cell_has_tile; }

int env_make_custom_copy(const char *package)
{
    if (pth.custom_scene_path[0] || !cell_has_tile || !package || !package[0]) return 0;
    char rel[20], from[500], to[500];
    return_latlon_str_ENV(whole_degrees(std::trunc(*env_cell.map_lat_file)),
                          whole_degrees(std::trunc(*env_cell.map_lon_file)), rel);
    copy_field(from, (std::string(planet_folder()) + rel).c_str());
    copy_field(to, (std::string(cus_path) + package + ":" + planet_nav_folder() + rel).c_str());
    // A file there is a tile the cell did not read from: damaged. It is kept under another name
    // for the copy to take its place.
    if (IO_can_read(to)) {
        const std::string tile = to, stem = tile.substr(0, tile.size() - 4);
        char aside[500];
        for (int k = 1; k < 100; ++k) {
            copy_field(aside, (stem + (k == 1 ? " (damaged)" : " (damaged " + std::to_string(k) + ")") + ".env").c_str());
            if (!IO_can_read(aside)) break;
        }
        if (IO_can_read(aside) || !IO_rename_file(to, aside)) {
            report_alert(0, "I could not move the damaged scenery file of this cell out of the way:",
                         IO_shown_path(to).c_str(), "Replace or remove it, then make the copy again.", "", ALERT_NOTICE);
            return 0;
        }
        report_alert(0, "The damaged scenery file of this cell is kept under another name:",
                     IO_shown_path(aside).c_str(), "The cell's copy from the default scenery takes its place.", "",
                     ALERT_NOTICE);
    }
    if (!IO_copy_new_file(from, to)) return 0;
    IO_env(0);
    return pth.custom_scene_path[0] ? 1 : 0;
}

namespace {

// One node's order against its neighbours; a neighbour out of order is moved past it. The
// flags say which neighbours the node has.
template <bool West, bool East, bool South, bool North> NODE_LOOP NODE_STEP bool order_node(int i, int j)
{
    bool fired = false;
    if (West && planelon[i - 1][j] >= planelon[i][j] - 0.0002f) {
        planelon[i - 1][j] = planelon[i][j] - 0.0004f;
        fired = true;
    }
    if (East && planelon[i + 1][j] <= planelon[i][j]) {
        planelon[i + 1][j] = planelon[i][j] + 0.0002f;
        fired = true;
    }
    if (South && planelat[i][j - 1] >= planelat[i][j] - 0.0002f) {
        planelat[i][j - 1] = planelat[i][j] - 0.0004f;
        fired = true;
    }
    if (North && planelat[i][j + 1] <= planelat[i][j]) {
        planelat[i][j + 1] = planelat[i][j] + 0.0002f;
        fired = true;
    }
    return fired;
}

// One column of nodes, south to north; the last node that fired is kept in *bj.
template <bool West, bool East> NODE_PASS void order_column(int i, int jmax, bool *bad, int *bj)
{
    if (jmax == 0) {
        if (order_node<West, East, false, false>(i, 0)) *bad = true, *bj = 0;
        return;
    }
    if (order_node<West, East, false, true>(i, 0)) *bad = true, *bj = 0;
    for (int j = 1; j < jmax; j++)
        if (order_node<West, East, true, true>(i, j)) *bad = true, *bj = j;
    if (order_node<West, East, true, false>(i, jmax)) *bad = true, *bj = jmax;
}

}  // namespace

NODE_LOOP void check_env()
{
    const int imax = file_imax[grid_planet()], jmax = file_jmax[grid_planet()];
    bool bad = false;
    int bi = 0, bj = 0;
    // Node by node, i outer, in the same order as always: a move changes what later nodes
    // see. The first and last node of a column are taken apart from the loop between them.
    for (int i = 0; i <= imax; i++) {
        bool fired = false;
        int j = 0;
        if (imax == 0) order_column<false, false>(i, jmax, &fired, &j);
        else if (i == 0) order_column<false, true>(i, jmax, &fired, &j);
        else if (i == imax) order_column<true, false>(i, jmax, &fired, &j);
        else order_column<true, true>(i, jmax, &fired, &j);
        if (fired) bad = true, bi = i, bj = j;
    }
    // The tile's edges lie on its whole degrees.
    const float lat0 = *env_cell.map_lat_file, lon0 = *env_cell.map_lon_file;
    for (int j = 0; j <= jmax; j++) {
        planelon[0][j] = lon0;
        planelon[imax][j] = lon0 + 1.0f;
    }
    for (int i = 0; i <= imax; i++) {
        planelat[i][0] = lat0;
        planelat[i][jmax] = lat0 + 1.0f;
    }
    if (!bad) return;
    char si[32], sj[32];
    std::snprintf(si, sizeof si, "(%d)", bi);
    std::snprintf(sj, sizeof sj, "(%d)", bj);
    report_alert(0, "Bad file! This file has nodes that are out of order! For example, a lower index has a higher latitude or longitude!",
                 "i and j are:", si, sj, ALERT_NOTICE);
}
