/*
 * Turns object files and numbered built-in shapes into models, each a list of detail levels whose
 * commands run as header code, normal markers, vertices and end code. build_obs is the main way
 * in: it makes a key from name and height, shares a model already listed under it, and otherwise
 * builds a new one, from a file for type 8 and from code for other types. Both routes append
 * through build_cmd, which remembers the last header so that neighbouring rows of one kind can be
 * joined. In the simulator a new model then gets its normals, its display lists and its thinning,
 * in that order.
 */
#include "IO_OBJ.H"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "HL_MATH_FUN.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "IO_UTILS.H"

// Entry i of either table belongs to texture slot TEX_OBJECTS.lo + i. The two tables share the
// counter tex_ind, so a day texture loaded at 5 leaves entry 5 of the night table untouched and
// the night texture goes to 6.
char obj_tex_name_reg[OBJ_TEX_SLOTS][150], obj_tex_name_lit[OBJ_TEX_SLOTS][150];
int tex_ind = 0;
// The batching memory of build_cmd: the last header or attribute code, and the model and level of
// the last command appended.
int prev_cmd = 0, prev_M = 0, prev_L = 0;
obj_sim_links obj_sim{};

namespace {

bool in_sim() { return app_id == APP_VANTREL; }

// Folds only the ASCII letters, and matches only when both words end together, so "tri" does not
// match "tri_strip".
bool same_word(const char *a, const char *b)
{
    for (; *a && *b; ++a, ++b) {
        char x = *a, y = *b;
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return *a == *b;
}

struct keyword {
    const char *word;
    int code;
    int count;  // vertices of the row; -1 read after the keyword
};
const keyword keywords[] = {
    {"light", 1, 1},        {"line", 2, 2},          {"tri", 3, 3},           {"quad", 4, 4},
    {"quad_hard", 5, 4},    {"smoke_black", 6, 0},   {"smoke_white", 7, 0},   {"quad_movie", 8, 4},
    {"polygon", 9, -1},     {"quad_strip", 10, -1},  {"tri_strip", 11, -1},   {"tri_fan", 12, -1},
    {"shade_flat", 22, 0},  {"ATTR_shade_flat", 22, 0}, {"shade_smooth", 23, 0}, {"ATTR_shade_smooth", 23, 0},
    {"ATTR_ambient_rgb", 24, 0}, {"ATTR_difuse_rgb", 25, 0}, {"ATTR_specular_rgb", 26, 0},
    {"ATTR_emission_rgb", 27, 0}, {"ATTR_shiny_rat", 28, 0}, {"ATTR_no_depth", 29, 0}, {"ATTR_depth", 30, 0},
    {"ATTR_LOD", 31, 0},    {"end", 99, 0},
};

// The reference is good only until vec_MOD or this model's vec_LOD grows, so take it again after a
// model or level has been added.
vec_lod_struct &level(int mod, int lod) { return vec_MOD[mod].vec_LOD[lod]; }

// Level and command lists of cleared models, empty with their room kept, per thread.
struct model_spares {
    std::vector<std::vector<vec_lod_struct>> levels;
    std::vector<std::vector<vec_cmd_struct>> commands;
};
model_spares &spares()
{
    static thread_local model_spares s;
    return s;
}

// Appends a new empty level to lods, on a kept command list when there is one.
void add_level(std::vector<vec_lod_struct> &lods)
{
    lods.push_back(zero_lod);
    std::vector<std::vector<vec_cmd_struct>> &kept = spares().commands;
    if (kept.empty()) return;
    // The swap hands over a list that is empty but has its memory, so filling it need not allocate
    // again from nothing.
    lods.back().vec_CMD.swap(kept.back());
    kept.pop_back();
}

// Appends a command through build_cmd and fills its operands.
void put(int mod, int lod, int *ci, int cmd, float d0 = 0, float d1 = 0, float d2 = 0, float d3 = 0, float d4 = 0,
         float d5 = 0)
{
    build_cmd(mod, lod, ci, cmd);
    // Taken after build_cmd, whose append may move the whole list to new memory.
    vec_cmd_struct &c = level(mod, lod).vec_CMD[*ci];
    c.dat[0] = d0;
    c.dat[1] = d1;
    c.dat[2] = d2;
    c.dat[3] = d3;
    c.dat[4] = d4;
    c.dat[5] = d5;
}

float rd(const char *path) { return flt_scan(path); }
// A scan of the object file being read failed (the file is cut short or garbled).
bool read_failed() { return default_reader.scan_failed != 0; }

// Gives the code that closes a row. For codes 1 to 4 it must agree with the end code build_cmd
// looks for, or neighbouring rows would no longer be joined.
int end_code_of(int code)
{
    if (code == 1) return 18;
    if (code == 2) return 19;
    if (code == 8) return 20;
    return 21;
}

// The operands of one row of a version-2 file after its code.
void read_row_v2(const char *path, int mod, int lod, int *ci, int code, int count)
{
    if (code == 1 || code == 2) {
        // Here the code is also the number of vertices, 1 or 2. One colour serves the whole row,
        // and a tenth is taken of it, so 10 in the file becomes 1.0.
        const float r = rd(path) * 0.1f, g = rd(path) * 0.1f, b = rd(path) * 0.1f;
        lin_scan(path);
        for (int v = 0; v < code; ++v) {
            const float x = rd(path), y = rd(path), z = rd(path);
            put(mod, lod, ci, code == 1 ? 14 : 15, x, y, z, r, g, b);
        }
        return;
    }
    if (code == 10) {  // a strip of count pairs
        lin_scan(path);
        // The count comes from the file and can be as large as INT_MAX, so the loop also stops at
        // the first failed scan. The ten numbers are two positions, then both s values, then both
        // t values, which is why the first vertex takes q[6] and q[8] and the second q[7] and
        // q[9].
        for (int p = 0; p < count && !read_failed(); ++p) {
            float q[10];
            for (float &f : q) f = rd(path);
            put(mod, lod, ci, 13);
            put(mod, lod, ci, 17, q[0], q[1], q[2], q[6], q[8]);
            put(mod, lod, ci, 17, q[3], q[4], q[5], q[7], q[9]);
        }
        return;
    }
    if (code >= 3 && code <= 8) {
        const float a = rd(path), b = rd(path), c = rd(path), d = rd(path);
        lin_scan(path);
        // The row gives two s values and two t values, not a pair per corner. With 0 1 0 1 the
        // corners get (1,1), (1,0), (0,0) and (0,1); a triangle uses the first three.
        const float st[4][2] = {{b, d}, {b, c}, {a, c}, {a, d}};
        const int n = code == 3 ? 3 : 4;
        put(mod, lod, ci, 13);
        for (int v = 0; v < n; ++v) {
            const float x = rd(path), y = rd(path), z = rd(path);
            put(mod, lod, ci, code == 8 ? 16 : 17, x, y, z, st[v][0], st[v][1]);
        }
        return;
    }
    lin_scan(path);  // any other code: nothing more
}

void read_vertex_700(const char *path, int mod, int lod, int *ci, int code)
{
    float v[6];
    // Codes 1 and 2 carry a position and a colour, six numbers; the others carry a position and a
    // texture place, five numbers.
    for (int k = 0; k < (code <= 2 ? 6 : 5); ++k) v[k] = rd(path);
    if (code <= 2) {
        put(mod, lod, ci, code == 1 ? 14 : 15, v[0], v[1], v[2], v[3] * 0.1f, v[4] * 0.1f, v[5] * 0.1f);
    } else {
        put(mod, lod, ci, code == 8 ? 16 : 17, v[0], v[1], v[2], v[3], v[4]);
    }
}

// What has to last from one row of a version-700 file to the next: the level now being filled, and
// whether the first ATTR_LOD row is still to come.
struct reading {
    int level = 0;
    bool first_level = true;
};

// The operands of one row of a version-700 file after its keyword.
void read_row_700(const char *path, int mod, int *ci, int code, int count, reading &rs)
{
    const int lod = rs.level;
    switch (code) {
    case 1: case 2: case 3: case 4: case 5: case 8:
        lin_scan(path);
        // One normal marker stands before the three or four vertices; lights and lines have none,
        // and obj_level_normals would treat a marker inside them as an error.
        if (code >= 3) put(mod, lod, ci, 13);
        for (int v = 0; v < count && !read_failed(); ++v) read_vertex_700(path, mod, lod, ci, code);
        lin_scan(path);
        return;
    case 6: case 7: {
        const float x = rd(path), y = rd(path), z = rd(path), s = rd(path);
        // Smoke has no vertices: its position and size go into the header command itself, which
        // build_cmd has just appended at *ci. The attribute rows below do the same with their
        // values.
        vec_cmd_struct &c = level(mod, lod).vec_CMD[*ci];
        c.dat[0] = x, c.dat[1] = y, c.dat[2] = z, c.dat[3] = s;
        lin_scan(path);
        return;
    }
    case 9: case 10: case 11: case 12:
        lin_scan(path);
        if (code == 9) put(mod, lod, ci, 13);
        for (int v = 0; v < count && !read_failed(); ++v) {
            // Decides where normals sit, and obj_level_normals counts on this spacing. A fan has a
            // marker before every vertex, a strip before vertices 0, 2, 4 and so on, and a polygon
            // just the one put in above.
            if (code == 12 || ((code == 10 || code == 11) && v % 2 == 0)) put(mod, lod, ci, 13);
            read_vertex_700(path, mod, lod, ci, code);
        }
        lin_scan(path);
        return;
    case 24: case 25: case 26: case 27: {
        const float r = rd(path), g = rd(path), b = rd(path);
        vec_cmd_struct &c = level(mod, lod).vec_CMD[*ci];
        c.dat[0] = r, c.dat[1] = g, c.dat[2] = b;
        lin_scan(path);
        return;
    }
    case 28: {
        const float k = rd(path);
        level(mod, lod).vec_CMD[*ci].dat[0] = k;
        lin_scan(path);
        return;
    }
    case 31: {
        // The first ATTR_LOD row takes over level 0, which the model already has; later ones open
        // a new level. The command for the row itself was appended before this, so it stands at
        // the end of the level that was current until now.
        if (rs.first_level) {
            rs.first_level = false;
        } else {
            add_level(vec_MOD[mod].vec_LOD);
            rs.level = static_cast<int>(vec_MOD[mod].vec_LOD.size()) - 1;
        }
        *ci = 0;
        const float nearv = rd(path), farv = rd(path);
        vec_lod_struct &l = level(mod, rs.level);
        // Distances are kept squared, so 1000 in the file is stored as 1.0e6.
        l.dis_near_sqr = nearv * nearv;
        l.dis_far_sqr = farv * farv;
        lin_scan(path);
        return;
    }
    default:  // rows without operands: the rest of the line, then the next line
        lin_scan(path);
        lin_scan(path);
        return;
    }
}

// Day and night textures of a custom model (simulator).
void object_textures(int mod, const char *word, int model_only)
{
    char day[150], night[150];
    // The precisions leave room for the endings: 145 characters and ".bmp", or 142 and "LIT.bmp",
    // make 149, and with the closing zero they fill the 150 bytes exactly.
    std::snprintf(day, sizeof day, "%.145s.bmp", word);
    std::snprintf(night, sizeof night, "%.142sLIT.bmp", word);
    char folder[500];
    if (model_only) C_to_C(aut_tex_path, folder);
    else C_plus_C(pth.custom_scene_path, "custom object textures:", folder);
    vec_mod_struct &m = vec_MOD[mod];
    // Looks for the names among the textures already loaded, so models that use the same picture
    // share its slot.
    for (int i = 0; i < tex_ind; ++i) {
        if (std::strncmp(obj_tex_name_reg[i], day, 150) == 0) m.tex1 = TEX_OBJECTS.lo + i;
        if (std::strncmp(obj_tex_name_lit[i], night, 150) == 0) m.tex2 = TEX_OBJECTS.lo + i;
    }
    auto load = [&](const char *name, int channels, char (*table)[150]) {
        char full[500];
        C_plus_C(folder, name, full);
        const int slot = TEX_OBJECTS.lo + tex_ind;
        // On failure neither the name nor the counter changes, so the slot stays free and a later
        // model with this texture tries the load again.
        if (!obj_sim.load_tex || !obj_sim.load_tex(slot, full, channels)) return TEX_NONE;
        C_to_C(name, table[tex_ind], 150);
        tex_ind = tex_ind >= OBJ_TEX_SLOTS - 1 ? 0 : tex_ind + 1;
        return slot;
    };
    if (m.tex1 == TEX_NONE) m.tex1 = load(day, 4, obj_tex_name_reg);
    if (m.tex2 == TEX_NONE) m.tex2 = load(night, 3, obj_tex_name_lit);
    m.type = 2;
}

// Reads the object file named by the model's key; false when it could not be opened, or
// (*damaged set, the model left without commands) when it does not read to its end.
bool read_object_file(int mod, int model_only, bool *damaged)
{
    *damaged = false;
    char path[500];
    C_to_C(vec_MOD[mod].path, path);
    char open_path[500];
    const int old_use = inf_use;
    inf_use = 1;
    int version = 2;
    C_to_C(path, open_path);
    // Version 2 is tried first and 700 second. The path is copied afresh for each try, and clear()
    // drops the error bits the first try may have left on the stream.
    if (!inf_open(open_path, 0, 2, 0)) {
        version = 700;
        C_to_C(path, open_path);
        inf[1].clear();
        if (!inf_open(open_path, 0, 700, 0)) version = 0;
    }
    // Neither version opened. A file that can be read all the same counts as damaged, which gets
    // the user a notice; otherwise the caller just gets false.
    if (version == 0) {
        inf[1].clear();
        inf[1].close();
        inf_use = old_use == 1 ? 0 : old_use;
        *damaged = IO_can_read(path);
        return false;
    }
    // A scan that fails ends the reading here, not the program (the caller may be reading
    // softly itself: its state comes back afterwards).
    const int was_soft = default_reader.scan_soft, was_failed = default_reader.scan_failed;
    default_reader.scan_soft = 1;
    default_reader.scan_failed = 0;
    // Version 700 has one more line to skip before the line whose first word names the textures.
    if (version == 700) lin_scan(path);
    char word[150];
    wrd_scan(word, 150, 0);
    lin_scan(path);
    if (in_sim() && !read_failed()) object_textures(mod, word, model_only);

    int ci = 0;
    reading rs;
    while (!read_failed()) {
        int count = 0;
        const int code = get_poly_type(path, version, &count);
        if (code == 99 || read_failed()) break;
        // A row becomes header, operands and end code: a "tri" gives 3, 13, 17, 17, 17, 21. Rows
        // whose count is 0, such as smoke and attributes, get no end code.
        build_cmd(mod, rs.level, &ci, code);
        if (version == 2) read_row_v2(path, mod, rs.level, &ci, code, count);
        else read_row_700(path, mod, &ci, code, count, rs);
        if (count > 0) build_cmd(mod, rs.level, &ci, end_code_of(code));
    }
    *damaged = read_failed();
    default_reader.scan_soft = was_soft;
    default_reader.scan_failed = was_failed;
    inf[1].close();
    inf_use = 0;
    // The levels stay but lose their commands, so nothing of a half-read file is left to draw.
    if (*damaged)
        for (vec_lod_struct &l : vec_MOD[mod].vec_LOD) l.vec_CMD.clear();
    return !*damaged;
}

// A model that cannot be used is told once a run, whatever number of places use it: true the
// first time for its key.
bool first_told(const char *key)
{
    static std::set<std::string> told;
    return told.insert(key).second;
}

void damaged_object_notice(const char *key)
{
    if (first_told(key))
        report_alert(0, "This object file is damaged, so I have left it out:", IO_shown_path(key).c_str(), "", "",
                     ALERT_NOTICE);
}

// Written as a negated range so that a NaN, which fails both comparisons, counts as out. The small
// margin takes up the rounding of the multiplication by 0.1.
bool colour_out(float v, float lo, float hi) { return !(v >= lo - 1e-4f && v <= hi + 1e-4f); }

// The simulator's colour checks of a new model: false when a point or line colour is out of
// range, with the notice the first time for the model.
bool colours_in_range(int mod)
{
    const char *key = vec_MOD[mod].path;
    for (int l = 0; l < static_cast<int>(vec_MOD[mod].vec_LOD.size()); ++l) {
        for (const vec_cmd_struct &c : level(mod, l).vec_CMD) {
            const bool point = c.cmd == 14 && (colour_out(c.dat[3], -1.0f, 9.9f) || colour_out(c.dat[4], -1.0f, 9.9f) ||
                                               colour_out(c.dat[5], -1.0f, 9.9f));
            const bool line = c.cmd == 15 && (colour_out(c.dat[3], 0.0f, 1.0f) || colour_out(c.dat[4], 0.0f, 1.0f) ||
                                              colour_out(c.dat[5], 0.0f, 1.0f));
            if (!point && !line) continue;
            // The model is still refused when its notice has been given before; only the message
            // is left out.
            if (!first_told(key)) return false;
            if (point)
                report_alert(0, "You have a custom object with a point color out of range!",
                             "Point colors must be 0 to 10 in r, g, and b, with certain exceptions.",
                             "The exceptions are: You may enter 97 97 97 for traffic lights, 98 98 98 for strobes, 99 "
                             "99 99 for pulsing red lights, and all negavie values to flash.",
                             IO_shown_path(key).c_str(), ALERT_NOTICE);
            else
                report_alert(0, "You have a custom object with a line color out of range!",
                             "Line colors must be 0 to 10 in r, g, and b.", "The object is:",
                             IO_shown_path(key).c_str(), ALERT_NOTICE);
            return false;
        }
    }
    return true;
}

// The simulator's finish of a new model: normals, the two display lists of every level, and
// only the per-frame commands kept.
void finish_model(int mod)
{
    const char *key = vec_MOD[mod].path;
    for (int l = 0; l < static_cast<int>(vec_MOD[mod].vec_LOD.size()); ++l) {
        // The order matters. Normals are worked out from neighbouring commands, and draw_lod
        // should find them filled in, so both come before the thinning below, which takes commands
        // away.
        obj_level_normals(mod, l, key);
        if (obj_sim.draw_lod) {
            obj_sim.draw_lod(mod, l, 0, 0);
            obj_sim.draw_lod(mod, l, 1, 0);
        }
        if (obj_sim.stays_dynamic) {
            std::vector<vec_cmd_struct> &cmds = level(mod, l).vec_CMD;
            // Collected in a second list because stays_dynamic is asked by index into the full
            // one; erasing during the loop would shift the commands still to be asked about.
            std::vector<vec_cmd_struct> kept;
            for (int k = 0; k < static_cast<int>(cmds.size()); ++k)
                if (obj_sim.stays_dynamic(mod, l, k)) kept.push_back(cmds[k]);
            cmds.swap(kept);
        }
    }
    if (obj_sim.reset_state) obj_sim.reset_state();
}

}  // namespace

void obj_models_clear()
{
    model_spares &s = spares();
    for (int mod = 0; mod < static_cast<int>(vec_MOD.size()); ++mod) {
        vec_mod_struct &m = vec_MOD[mod];
        // Done while the model still has its levels, because their number says which lists to
        // drop.
        if (obj_sim.drop_lists)
            for (int l = 0; l < static_cast<int>(m.vec_LOD.size()); ++l) obj_sim.drop_lists(mod, l);
        for (vec_lod_struct &l : m.vec_LOD) {
            if (l.vec_CMD.capacity() == 0) continue;
            // The command lists are moved out before vec_LOD is cleared below, since that would
            // destroy them and their memory. Lists without any capacity are passed over, as there
            // is nothing in them worth keeping.
            l.vec_CMD.clear();
            s.commands.push_back(std::move(l.vec_CMD));
        }
        if (m.vec_LOD.capacity() == 0) continue;
        m.vec_LOD.clear();
        s.levels.push_back(std::move(m.vec_LOD));
    }
    vec_MOD.clear();
}

void obj_model_key(const char *name, float height, char *out)
{
    char key[500];
    std::snprintf(key, sizeof key, "%.499s", name ? name : "");
    if (height > 0.0f) {
        const double v = std::strcmp(key, HELIPAD_KEY) == 0 ? std::trunc(double(height) * 10.0)
                                                             : std::trunc(double(height) * 0.1);
        char digits[32];
        // The cap keeps the number to ten digits, an infinite height included.
        std::snprintf(digits, sizeof digits, "%.0f", v < 2.0e9 ? v : 2.0e9);
        app_C(key, digits);
    }
    C_to_C(key, out, 500);
}

int get_poly_type(char *path, int version, int *count)
{
    int code = 0;
    char word[500] = "";
    *count = 0;
    if (version == 2) {
        code = int_scan(path);
        // A negative code in version 2 is a strip of that many vertex pairs: -5 becomes code 10
        // with count 5.
        if (code < 0) {
            *count = code == INT_MIN ? INT_MAX : -code;  // the scanner saturates; minus that does not fit
            code = 10;
        } else {
            *count = intlim(code, 1, 4);
            // In version 2 codes 6 and 7 are rows of four vertices, while in the command list
            // those numbers mean smoke, so they become plain quads here.
            if (code == 6 || code == 7) code = 4;
            if (code == 99) *count = 0;
        }
    } else {
        wrd_scan(word, 500, 0);
        for (const keyword &k : keywords)
            if (same_word(word, k.word)) {
                code = k.code;
                *count = k.count;
                break;
            }
        // An attribute the table does not know is kept as code 32 and its row skipped, so it does
        // not count as damage.
        if (code == 0 && std::strncmp(word, "ATTR", 4) == 0) code = 32;
        if (*count < 0) *count = int_scan(path);
    }
    if (*count < 0) *count = 0;  // a negative count reads no vertices
    // A row of no known type is a damaged file: a soft reading stops there.
    if (code == 0 && default_reader.scan_soft) default_reader.scan_failed = 1;
    else if (code == 0)
        report_fatal("Bad polygon type in the following:", path, "I cannot find a poly type for:", word);
    return code;
}

// Appends a command, or joins a row to the one before it. Two triangles in a row do not become two
// batches: the second takes away the first one's closing 21 and adds its vertices, giving 3, 13,
// 17, 17, 17, 13, 17, 17, 17, 21. Only codes 1 to 4 join, and only in the same model and level
// with no other header or attribute between.
void build_cmd(int mod, int lod, int *cmd_index, int cmd)
{
    std::vector<vec_cmd_struct> &cmds = level(mod, lod).vec_CMD;
    const int end = cmd == 1 ? 18 : cmd == 2 ? 19 : 21;
    if (cmd >= 1 && cmd <= 4 && cmd == prev_cmd && mod == prev_M && lod == prev_L && !cmds.empty() &&
        cmds.back().cmd == end) {
        // The index now names the last vertex of the earlier row, not a header. Rows of these four
        // codes must therefore write their operands through put and not straight into *cmd_index.
        cmds.pop_back();
        *cmd_index = static_cast<int>(cmds.size()) - 1;
    } else {
        cmds.push_back(zero_cmd);
        cmds.back().cmd = cmd;
        *cmd_index = static_cast<int>(cmds.size()) - 1;
    }
    // Codes 13 to 21, the markers, vertices and ends, leave prev_cmd alone; otherwise a row's own
    // contents would wipe out the header it has to be compared with.
    if ((cmd >= 1 && cmd <= 12) || (cmd >= 22 && cmd <= 98)) prev_cmd = cmd;
    prev_M = mod;
    prev_L = lod;
}

// Fills each marker (code 13) with the normal of one triangle, picked from the vertices around it
// by fixed offsets. These offsets depend on the exact layout the readers and builders produce, so
// a change in where markers are put must be matched here.
void obj_level_normals(int mod, int lod, const char *key)
{
    std::vector<vec_cmd_struct> &c = level(mod, lod).vec_CMD;
    const int n = static_cast<int>(c.size());
    // True only for an index inside the list that holds a textured vertex, so the offsets below
    // may run past either end of a shape without harm.
    auto vtx = [&](int k) { return k >= 0 && k < n && (c[k].cmd == 16 || c[k].cmd == 17); };
    int shape = 0, first = 0, header = -1;
    for (int i = 0; i < n; ++i) {
        const int code = c[i].cmd;
        if (code >= 1 && code <= 12 && code != 6 && code != 7) {
            shape = code;
            // The header is followed by a marker and then the first vertex, hence 2; the fan needs
            // this index as its centre.
            first = i + 2;
            header = i;
            continue;
        }
        // End codes, attributes and smoke close the shape, so a marker that follows without a new
        // header is reported as an error.
        if (code < 13 || code > 17) {
            shape = 0;
            continue;
        }
        if (code != 13) continue;
        int a = -1, b = -1, d = -1;
        switch (shape) {
        case 3: case 4: case 5: case 8: case 9: a = i + 1, b = i + 2, d = i + 3; break;
        case 11:
            // With the header at 0, markers stand at 1 and 4 and vertices at 2, 3, 5 and 6. Marker
            // 1 takes 2, 3, 5. Marker 4 takes 3, 6, 5, in that order because every second triangle
            // of a strip is wound the other way.
            if (i == header + 1) a = i + 1, b = i + 2, d = i + 4;  // the strip's first triangle
            else a = i - 1, b = i + 2, d = i + 1;
            break;
        case 12:
            // Every marker takes a triangle of the fan wound as the others: the one its vertex
            // opens, the fan's first triangle at the centre vertex, the last one at the end.
            a = first, b = i + 1, d = i + 3;
            // With the header at 0, markers at 1, 3, 5, 7, vertices at 2, 4, 6, 8 and the end at
            // 9, the markers take 2-4-6, 2-4-6, 2-6-8 and 2-6-8.
            if (i + 1 == first) b = i + 3, d = i + 5;
            else if (i + 2 < n && c[i + 2].cmd == 21) b = i - 1, d = i + 1;
            break;
        case 10:
            // The quad from this pair to the next; the last pair takes the quad before it.
            if (vtx(i + 5)) a = i + 1, b = i + 2, d = i + 5;
            else a = i - 2, b = i - 1, d = i + 2;
            break;
        default:
            report_fatal("Trying to do a normal vector for a non-planar shape!", key, "", "");
            return;
        }
        // Straight up is the answer when one of the three vertices is missing, as in a shape with
        // too few of them.
        float nrm[3] = {0.0f, 1.0f, 0.0f};
        if (vtx(a) && vtx(b) && vtx(d)) {
            const float u[3] = {c[a].dat[0] - c[b].dat[0], c[a].dat[1] - c[b].dat[1], c[a].dat[2] - c[b].dat[2]};
            const float v[3] = {c[d].dat[0] - c[b].dat[0], c[d].dat[1] - c[b].dat[1], c[d].dat[2] - c[b].dat[2]};
            find_normal_vects(u, v, nrm);
        }
        c[i].dat[0] = nrm[0], c[i].dat[1] = nrm[1], c[i].dat[2] = nrm[2];
    }
}

// Places an object and returns the index of its model. With model_only set no instance is made,
// and with reuse_last set the last instance is overwritten instead of a new one being added. The
// model's path, textures and first level must be in place before the reading or building starts,
// because those steps use them.
int build_obs(float x, float z, float psi, float height, char *name, int type, int reuse_last, int model_only)
{
    const bool sim = in_sim();
    // A cleared model list starts a new load: the batching memory names nothing of it.
    if (vec_MOD.empty()) prev_cmd = prev_M = prev_L = 0;
    bool appended = false;
    if (!model_only) {
        if (!reuse_last || vec_INS.empty()) {
            vec_INS.push_back(zero_ins);
            appended = true;
        }
        vec_ins_struct &ins = vec_INS.back();
        ins.xyzpsi[0] = x;
        ins.xyzpsi[1] = sim && obj_sim.terrain_height ? obj_sim.terrain_height(x, z) : 0.0f;
        ins.xyzpsi[2] = z;
        ins.xyzpsi[3] = psi;
    }
    char key[500];
    obj_model_key(name, height, key);
    // One model serves all instances with the same key, so a file used in many places is read
    // once.
    for (int m = 0; m < static_cast<int>(vec_MOD.size()); ++m)
        if (std::strcmp(vec_MOD[m].path, key) == 0) {
            if (!model_only) vec_INS.back().mod = m;
            return m;
        }

    vec_MOD.push_back(zero_mod);
    const int mod = static_cast<int>(vec_MOD.size()) - 1;
    vec_mod_struct &m = vec_MOD.back();
    std::vector<std::vector<vec_lod_struct>> &kept = spares().levels;
    if (!kept.empty()) {
        m.vec_LOD.swap(kept.back());
        kept.pop_back();
    }
    add_level(m.vec_LOD);
    if (!model_only) vec_INS.back().mod = mod;
    C_to_C(key, m.path);
    m.type = sim ? 1 : type;
    m.tex1 = m.tex2 = TEX_NONE;
    m.vec_LOD[0].dis_near_sqr = 0.0f;
    // Until an ATTR_LOD row says otherwise, the first level serves distances from 0 to 10000, the
    // root of 1.0e8.
    m.vec_LOD[0].dis_far_sqr = 1.0e8f;

    int ci = 0;
    bool read = true, damaged = false;
    if (type == 8) {
        read = read_object_file(mod, model_only, &damaged);
        if (damaged) damaged_object_notice(key);
        // The colours are looked at before finish_model, which may thin out the very commands that
        // hold them.
        if (read && sim && !colours_in_range(mod)) read = false;
        // Outside the simulator the model stays in the list without commands. Its instance keeps a
        // valid index, and the next use of the key finds it without opening the file again.
        if (!read && !sim) return mod;
    } else {
        build_default_object(type, height, name, mod, 0, &ci);
    }
    // The simulator leaves out a model that does not read, and its instance; the model asked
    // for alone is -1 then.
    if (!read) {
        // Only an instance added by this call is taken away. The key leaves the list with the
        // model, so a later use reads the file again, and first_told keeps the notice from being
        // repeated.
        if (appended && !vec_INS.empty()) vec_INS.pop_back();
        vec_MOD.pop_back();
        return model_only ? -1 : static_cast<int>(vec_MOD.size()) - 1;
    }
    if (sim) finish_model(mod);
    return mod;
}

bool obj_file_reads(const char *path)
{
    // Read as a model of its own at the end of the list, then taken away again.
    const int kept_cmd = prev_cmd, kept_m = prev_M, kept_l = prev_L;
    vec_MOD.push_back(zero_mod);
    add_level(vec_MOD.back().vec_LOD);
    C_to_C(path ? path : "", vec_MOD.back().path);
    bool damaged = false;
    const bool read = read_object_file(static_cast<int>(vec_MOD.size()) - 1, 1, &damaged);
    vec_MOD.pop_back();
    // The trial reading went through build_cmd too; with its memory put back, the next command
    // joins or starts a row just as if nothing had been read.
    prev_cmd = kept_cmd, prev_M = kept_m, prev_L = kept_l;
    return read && !damaged;
}

// ---- Built-in objects ---------------------------------------------------------------------

namespace {

float sind(int deg)
{
    deg = intwrap(deg, 0, 359);
    // The sine of 90 degrees is 1, so a value above 0.5 there shows that the table has been
    // filled; before that the sine is computed. cosd tests entry 0 in the same way.
    return lookup_sin[90] > 0.5f ? lookup_sin[deg] : static_cast<float>(std::sin(deg * 3.14159265358979 / 180.0));
}
float cosd(int deg)
{
    deg = intwrap(deg, 0, 359);
    return lookup_cos[0] > 0.5f ? lookup_cos[deg] : static_cast<float>(std::cos(deg * 3.14159265358979 / 180.0));
}

// A rectangle of a texture, s running across and t up the wall.
struct region {
    float s0, s1, t0, t1;
};

// The kind is mostly the object's type number, and the variant counts for kind 1 alone, whose
// three stacked parts take different strips of the picture. Kinds without a case of their own,
// such as 9, 11, 12 and 13, get the default.
region wall_region(int kind, int variant)
{
    switch (kind) {
    case 1:
        if (variant == 1) return {0.0f, 0.25f, 0.39f, 0.48f};
        if (variant == 2) return {0.0f, 0.25f, 0.48f, 0.5f};
        return {0.0f, 0.25f, 0.0f, 0.39f};
    case 2: return {0.875f, 1.0f, 0.0f, 0.5f};
    case 90: return {0.5f, 0.625f, 0.0f, 0.5f};
    case 91: return {0.625f, 0.75f, 0.0f, 0.5f};
    case 92: return {0.75f, 0.875f, 0.0f, 0.5f};
    case 93: case 105: return {0.25f, 0.5f, 0.0f, 0.5f};
    case 94: return {0.0f, 0.25f, 0.5f, 1.0f};
    default: return {0.0f, 0.25f, 0.0f, 0.5f};
    }
}

// One ring of a round shape: a quad strip over angles 0..360 in steps of step degrees.
void ring(int mod, int lod, int *ci, float r1, float y1, float r2, float y2, int step, float t1, float t2)
{
    build_cmd(mod, lod, ci, 10);
    for (int th = 0; th <= 360; th += step) {
        // s swings between 0.25 and 0 from one pair to the next, so neighbouring panels show the
        // same quarter of the texture mirrored and meet without a seam. The loop includes 360 to
        // close the ring, so step must divide 360.
        const float s = (th / step) % 2 == 0 ? 0.25f : 0.0f;
        put(mod, lod, ci, 13);
        put(mod, lod, ci, 17, r1 * sind(th), y1, -r1 * cosd(th), s, t1);
        put(mod, lod, ci, 17, r2 * sind(th), y2, -r2 * cosd(th), s, t2);
    }
    build_cmd(mod, lod, ci, 21);
}

// The three segments of a lattice rung at height y.
void rung(int mod, int lod, int *ci, float y, float r, float g, float b)
{
    build_obs_line(mod, lod, ci, 0.0f, y, -1.0f, 0.9f, y, 0.5f, r, g, b);
    build_obs_line(mod, lod, ci, 0.9f, y, 0.5f, -0.9f, y, 0.5f, r, g, b);
    build_obs_line(mod, lod, ci, -0.9f, y, 0.5f, 0.0f, y, -1.0f, r, g, b);
}

// The three uprights stand at the corners that rung joins, so the coordinates in both functions
// have to change together.
void legs(int mod, int lod, int *ci, float h, float r, float g, float b)
{
    build_obs_line(mod, lod, ci, 0.0f, 0.0f, -1.0f, 0.0f, h, -1.0f, r, g, b);
    build_obs_line(mod, lod, ci, -0.9f, 0.0f, 0.5f, -0.9f, h, 0.5f, r, g, b);
    build_obs_line(mod, lod, ci, 0.9f, 0.0f, 0.5f, 0.9f, h, 0.5f, r, g, b);
}

}  // namespace

// Points built one after another are joined by build_cmd: two of them give 1, 14, 14, 18, not two
// batches. Lines are joined in the same way.
void build_obs_point(int mod, int lod, int *cmd_index, float x, float y, float z, float r, float g, float b)
{
    build_cmd(mod, lod, cmd_index, 1);
    put(mod, lod, cmd_index, 14, x, y, z, r, g, b);
    build_cmd(mod, lod, cmd_index, 18);
}

void build_obs_line(int mod, int lod, int *cmd_index, float x1, float y1, float z1, float x2, float y2, float z2,
                    float r, float g, float b)
{
    build_cmd(mod, lod, cmd_index, 2);
    put(mod, lod, cmd_index, 15, x1, y1, z1, r, g, b);
    put(mod, lod, cmd_index, 15, x2, y2, z2, r, g, b);
    build_cmd(mod, lod, cmd_index, 19);
}

// Builds a box that may taper: a and cb are half the width and depth at height yb, at and ct the
// same at height yt, and xc moves it along x. It has four walls, a top when roof is set, and no
// floor.
void build_obs_cube(int mod, int lod, int *cmd_index, float a, float yb, float cb, float at, float yt, float ct,
                    float xc, int kind, int variant, int roof)
{
    const region w = wall_region(kind, variant);
    // The first corner comes again as the fifth, which closes the strip after four walls.
    const float sx[5] = {-1, 1, 1, -1, -1}, sz[5] = {1, 1, -1, -1, 1};
    build_cmd(mod, lod, cmd_index, 10);
    for (int p = 0; p < 5; ++p) {
        const float s = p % 2 == 0 ? w.s0 : w.s1;
        put(mod, lod, cmd_index, 13);
        put(mod, lod, cmd_index, 17, xc + sx[p] * a, yb, sz[p] * cb, s, w.t0);
        put(mod, lod, cmd_index, 17, xc + sx[p] * at, yt, sz[p] * ct, s, w.t1);
    }
    build_cmd(mod, lod, cmd_index, 21);
    if (!roof) return;
    region r = w;
    // Building kinds take their roof from another part of the picture; the others reuse the wall's
    // rectangle.
    if (kind == 1 || kind == 2 || (kind >= 90 && kind <= 93) || kind == 105)
        r = kind == 105 ? region{0.0f, 0.5f, 0.5f, 1.0f} : region{0.5f, 1.0f, 0.5f, 1.0f};
    // Code 5 is one that build_cmd does not join, so each roof stays a batch of its own.
    build_cmd(mod, lod, cmd_index, 5);
    put(mod, lod, cmd_index, 13);
    put(mod, lod, cmd_index, 17, xc - at, yt, ct, r.s0, r.t0);
    put(mod, lod, cmd_index, 17, xc - at, yt, -ct, r.s0, r.t1);
    put(mod, lod, cmd_index, 17, xc + at, yt, -ct, r.s1, r.t1);
    put(mod, lod, cmd_index, 17, xc + at, yt, ct, r.s1, r.t0);
    build_cmd(mod, lod, cmd_index, 21);
}

// Builds the shape for a type number from fixed proportions. Types 1, 2, 3, 5, 6, 90 to 93 and 105
// follow the height; 9 to 13 and 94 have fixed sizes and ignore it.
void build_default_object(int type, float height, char *name, int mod, int lod, int *cmd_index)
{
    const float h = height;
    int *ci = cmd_index;
    vec_mod_struct &m = vec_MOD[mod];
    if (type == 3 || type == 5 || type == 6 || (type >= 9 && type <= 13) || type == 94) m.tex1 = TEX_SURFACES;
    if (type == 1 || type == 2 || (type >= 90 && type <= 93) || type == 105) {
        m.tex1 = TEX_BUILDINGS;
        m.tex2 = TEX_BUILDINGS_LIT;
    }
    switch (type) {
    case 1:
        // Three boxes stacked so that each starts with the size and height at which the one below
        // ends. For a height of 50 the shaft reaches 48, the part widening from 3 to 5 reaches 52
        // and the cap 53.5.
        build_obs_cube(mod, lod, ci, 3.0f, 0.0f, 3.0f, 3.0f, h - 2.0f, 3.0f, 0.0f, 1, 0, 0);
        build_obs_cube(mod, lod, ci, 3.0f, h - 2.0f, 3.0f, 5.0f, h + 2.0f, 5.0f, 0.0f, 1, 1, 0);
        build_obs_cube(mod, lod, ci, 5.0f, h + 2.0f, 5.0f, 3.0f, h + 3.5f, 3.0f, 0.0f, 1, 2, 1);
        return;
    case 2:
        build_obs_cube(mod, lod, ci, 0.3f * h, 0.0f, 0.3f * h, 0.3f * h, h, 0.3f * h, 0.0f, 2, 0, 1);
        return;
    case 90: case 91: case 92: case 93: case 105: {
        const float q = 0.15f * h;
        build_obs_cube(mod, lod, ci, q, 0.0f, q, q, h, q, 0.0f, type, 0, 1);
        float r = 1.0f, g = 1.0f, b = 1.0f;
        // Three separate draws, later ones overriding earlier: if the first and third both hit,
        // the colour is 9.9, 0.1, 0.1. They are made once per model, so all instances sharing the
        // model have the same lights.
        if (flt_rand(0.0f, 1.0f) < 0.25f) r = g = b = 9.9f;
        if (flt_rand(0.0f, 1.0f) < 0.25f) r = g = b = 9.8f;
        if (flt_rand(0.0f, 1.0f) < 0.25f) g = b = 0.1f;
        build_obs_point(mod, lod, ci, -q, h + 1.0f, -q, r, g, b);
        build_obs_point(mod, lod, ci, q, h + 1.0f, -q, r, g, b);
        build_obs_point(mod, lod, ci, -q, h + 1.0f, q, r, g, b);
        build_obs_point(mod, lod, ci, q, h + 1.0f, q, r, g, b);
        return;
    }
    case 3:
        build_obs_cube(mod, lod, ci, 1.5f, 0.0f, 1.5f, 1.5f, 3.0f, 1.5f, 4.0f, 13, 0, 1);
        legs(mod, lod, ci, h, 0.8f, 0.8f, 0.8f);
        for (int y = 2; y < h; y += 3) {
            // Whole-number division makes bands ten high: rungs at 2, 5 and 8 are white, those at
            // 11, 14 and 17 red, and 20 is white again.
            const bool white = (y / 10) % 2 == 0;
            rung(mod, lod, ci, static_cast<float>(y), 0.8f, white ? 0.8f : 0.1f, white ? 0.8f : 0.1f);
        }
        for (int y = 2; y < h; y += 10) build_obs_point(mod, lod, ci, 0.0f, static_cast<float>(y), 0.0f, 9.9f, 9.9f, 9.9f);
        build_obs_point(mod, lod, ci, 0.0f, h, 0.0f, 9.8f, 9.8f, 9.8f);
        return;
    case 5: {
        // Each row holds lower radius, lower height, upper radius and upper height as parts of h,
        // and starts where the row before ends. At a height of 100 the radius goes from 45 at the
        // ground to 27 at 60 and 32 at the top.
        const float rings[5][4] = {{0.45f, 0.0f, 0.35f, 0.2f}, {0.35f, 0.2f, 0.30f, 0.4f}, {0.30f, 0.4f, 0.27f, 0.6f},
                                   {0.27f, 0.6f, 0.28f, 0.8f}, {0.28f, 0.8f, 0.32f, 1.0f}};
        for (const auto &rg : rings) ring(mod, lod, ci, rg[2] * h, rg[3] * h, rg[0] * h, rg[1] * h, 30, 1.0f, 0.5f);
        build_cmd(mod, lod, ci, 9);
        put(mod, lod, ci, 13);
        for (int th = 0; th <= 360; th += 30)
            put(mod, lod, ci, 17, 0.32f * h * sind(th), h, -0.32f * h * cosd(th), 0.125f * sind(th) + 0.125f,
                0.25f * cosd(th) + 0.75f);
        build_cmd(mod, lod, ci, 21);
        // Smoke is a single command with its position and size in it, so no end code follows.
        put(mod, lod, ci, 7, 0.0f, h - 2.0f, 0.0f, 20.0f);
        for (int th = 0; th <= 360; th += 30)
            build_obs_point(mod, lod, ci, -0.33f * h * sind(th), h + 1.0f, -0.33f * h * cosd(th), 9.8f, 9.8f, 9.8f);
        return;
    }
    case 6: {
        ring(mod, lod, ci, 0.025f * h, h, 0.05f * h, 0.0f, 45, 1.0f, 0.5f);
        put(mod, lod, ci, 6, 0.0f, h - 2.0f, 0.0f, 4.0f);
        const float q = 0.025f * h;
        build_obs_point(mod, lod, ci, -q, h + 1.0f, -q, 9.9f, 9.9f, 9.9f);
        build_obs_point(mod, lod, ci, q, h + 1.0f, -q, 9.9f, 9.9f, 9.9f);
        build_obs_point(mod, lod, ci, -q, h + 1.0f, q, 9.9f, 9.9f, 9.9f);
        build_obs_point(mod, lod, ci, q, h + 1.0f, q, 9.9f, 9.9f, 9.9f);
        return;
    }
    case 9:
        build_obs_cube(mod, lod, ci, 0.2f, 0.0f, 0.2f, 0.2f, 15.0f, 0.2f, 0.0f, 9, 0, 1);
        for (int th = 0; th <= 340; th += 20)
            build_obs_line(mod, lod, ci, 0.0f, 14.8f, 0.0f, 4.0f * cosd(th), 14.8f, 4.0f * sind(th), 0.5f, 0.5f, 0.5f);
        return;
    case 10: {
        // Here the order is upper radius, upper height, lower radius, lower height, in plain units
        // and ready for ring, unlike the table of type 5. The second row has both heights at 6,
        // which makes a flat ledge.
        const float rings[5][4] = {{7, 6, 7, 0}, {9, 6, 7, 6}, {9, 7, 9, 6}, {4, 7, 9, 7}, {0.1f, 16, 4, 7}};
        for (const auto &rg : rings) ring(mod, lod, ci, rg[0], rg[1], rg[2], rg[3], 45, 0.5f, 0.0f);
        return;
    }
    case 11:
        // Seven panels, 2 apart, centred from -6 to 6, each on two posts of height 1.
        for (int i = -3; i <= 3; ++i) {
            const float xc = 2.0f * i;
            build_obs_cube(mod, lod, ci, 0.4f, 1.0f, 2.0f, 0.4f, 1.5f, 2.0f, xc, 11, 0, 1);
            build_obs_line(mod, lod, ci, xc, 0.0f, 1.8f, xc, 1.0f, 1.8f, 0.8f, 0.8f, 0.8f);
            build_obs_line(mod, lod, ci, xc, 0.0f, -1.8f, xc, 1.0f, -1.8f, 0.8f, 0.8f, 0.8f);
        }
        return;
    case 12:
        build_obs_cube(mod, lod, ci, 2.0f, 0.0f, 2.0f, 2.0f, 4.0f, 2.0f, 4.0f, 12, 0, 1);
        legs(mod, lod, ci, 14.0f, 0.8f, 0.1f, 0.1f);
        for (int k = 1; k <= 14; ++k) {
            // Bands by thirds: 1 and 2 are white, 3 to 5 red, 6 to 8 white, 9 to 11 red and 12 to
            // 14 white.
            const bool white = (k / 3) % 2 == 0;
            rung(mod, lod, ci, static_cast<float>(k), 0.8f, white ? 0.8f : 0.1f, white ? 0.8f : 0.1f);
        }
        return;
    case 13: {
        build_obs_cube(mod, lod, ci, 1.5f, 0.0f, 1.5f, 1.5f, 3.0f, 1.5f, 4.0f, 13, 0, 1);
        build_obs_cube(mod, lod, ci, 0.2f, 0.0f, 0.2f, 0.2f, 4.1f, 0.2f, 0.0f, 13, 0, 1);
        build_obs_line(mod, lod, ci, 0, 4, 0, -4, 8, 0, 0.4f, 0.4f, 0.4f);
        build_obs_line(mod, lod, ci, 0, 4, 0, 4, 8, 0, 0.4f, 0.4f, 0.4f);
        const int xs[8] = {-4, -3, -2, -1, 1, 2, 3, 4};
        for (int x : xs) {
            const int ax = x < 0 ? -x : x;
            // The height follows the two sloping arms, which climb from 4 to 8 over a distance of
            // 4, so the bars rest on them. The innermost bars are at 5 with half length 1.6, the
            // outermost at 8 with half length 1.
            const float L = 1.0f + 0.2f * (4 - ax), y = 4.0f + ax;
            build_obs_line(mod, lod, ci, float(x), y, -L, float(x), y, L, 0.4f, 0.4f, 0.4f);
        }
        return;
    }
    case 94:
        build_obs_cube(mod, lod, ci, 10.0f, 0.0f, 20.0f, 10.0f, 5.0f, 20.0f, 0.0f, 94, 0, 0);
        build_obs_cube(mod, lod, ci, 10.0f, 5.0f, 20.0f, 10.5f, 5.1f, 20.0f, 0.0f, 94, 0, 0);
        // Only this last part asks for a roof; it slopes from the eaves, 10.5 out at 5.1, to a
        // ridge strip 1.0 to each side at 6.5.
        build_obs_cube(mod, lod, ci, 10.5f, 5.1f, 20.0f, 1.0f, 6.5f, 20.0f, 0.0f, 94, 0, 1);
        return;
    default:
        report_alert(0, "Invalid object type!", "path:", name ? name : "", "", ALERT_FATAL);
        return;
    }
}
