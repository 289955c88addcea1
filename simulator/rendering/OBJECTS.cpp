// Object models: every level compiled once into a day and a night display list, replayed
// per instance with the level's per-frame commands (lights, smoke, movie quads). A list
// starts and ends in the same drawing state, so replaying it leaves the state cache true.
#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_PUFFS.H"
#include "HL_TEX_SLOTS.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "IO_OBJ.H"
#include "RENDERING.H"

obj_frame_state obj_frame{0, 0.0f, 0.0f, 0};
obj_draw_counts obj_counts{0, 0};

namespace {

void gl_state(int fog, int units, int lighting, int blend, int depth, int mask)
{
    OGL_setstate(fog, units, lighting, blend, depth, mask);
}
void gl_bind(int tex, int unit) { OGL_bind(tex, unit); }
int gl_gen_list() { return static_cast<int>(glGenLists(1)); }
void gl_new_list(int list) { glNewList(GLuint(list), GL_COMPILE); }
void gl_end_list() { glEndList(); }
void gl_call_list(int list) { glCallList(GLuint(list)); }
void gl_delete_list(int list) { glDeleteLists(GLuint(list), 1); }
void gl_begin(int prim) { glBegin(GLenum(prim)); }
void gl_end() { glEnd(); }
void gl_normal(const float *n) { glNormal3fv(n); }
void gl_colour(float r, float g, float b, float a) { glColor4f(r, g, b, a); }
void gl_texcoord(float s, float t, int units)
{
    if (units <= 1) {
        glTexCoord2f(s, t);
        return;
    }
    for (int u = 0; u < units && u < 4; ++u) glMultiTexCoord2f(GLenum(GL_TEXTURE0 + u), s, t);
}
void gl_unit_texcoord(int unit, float s, float t) { glMultiTexCoord2f(GLenum(GL_TEXTURE0 + unit), s, t); }
void gl_vertex(const float *p) { glVertex3fv(p); }
void gl_shade(int flat) { glShadeModel(flat ? GL_FLAT : GL_SMOOTH); }
void gl_material(int code, const float *v)
{
    if (code == 28) {
        glMaterialf(GL_FRONT, GL_SHININESS, fltlim(v[0], 0.0f, 128.0f));
        return;
    }
    static const GLenum which[4] = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION};
    const float rgba[4] = {v[0], v[1], v[2], 1.0f};
    glMaterialfv(GL_FRONT, which[code - 24], rgba);
}
void gl_depth(int on);
void gl_push(float x, float y, float z, float psi, float roll, float pitch)
{
    glPushMatrix();
    glTranslatef(x, y, z);
    glRotatef(-psi, 0.0f, 1.0f, 0.0f);
    glRotatef(roll, 0.0f, 0.0f, 1.0f);
    glRotatef(pitch, 1.0f, 0.0f, 0.0f);
}
void gl_pop() { glPopMatrix(); }
void gl_lite_init() { util_point_lite_init(0); }
void gl_lite_setref(float x, float y, float z, float psi) { util_point_lite_setref(x, y, z, 0.0f, psi, 0.0f); }
void gl_lite(float x, float y, float z, float r, float g, float b, int i1, int i2)
{
    util_point_lite_draw(x, y, z, r, g, b, 1.0f, 2.0f, i1, i2, 'j');
}
void gl_lite_close() { util_point_lite_close(); }
void gl_puff(float x, float y, float z, float vy, float size, float life, int colour)
{
    add_puff(x, y, z, 0.0f, vy, 0.0f, y, size, 0.25f, life, colour, 1.0f, 0);
}

// The drawing state the model's flags ask for: the texture units, and whether the depth
// test is on (commands 29 and 30 switch it within a list).
int day_flag = 0, night_flag = 0;
int cached_type = -1;
int depth_on = 1;

void apply_state(int units, int lighting)
{
    obj_gl.state(0, units, lighting, 5, depth_on ? 8 : 9, depth_on ? 10 : 11);
}

void gl_depth(int on)
{
    depth_on = on;
    // Depth goes through the state cache too; the primitive type keeps its units.
    const int type = cached_type;
    cached_type = -1;
    obj_set_gl_state_for_cmd(type < 0 ? 0 : type);
}

void forget_mesh(int mod, int lod);
void make_mesh(int mod, int lod);

bool texture_loaded(int slot) { return slot >= 0 && slot < TEX_SLOT_COUNT && ren.vram[slot] > 0; }

bool valid_level(int mod, int lod)
{
    return mod >= 0 && mod < static_cast<int>(vec_MOD.size()) && lod >= 0 &&
           lod < static_cast<int>(vec_MOD[mod].vec_LOD.size());
}

// The state every list starts and ends in: type 0, then the model's texture units.
void model_start_state(const vec_mod_struct &m, int kind)
{
    depth_on = 1;
    cached_type = -1;
    obj_set_gl_state_for_cmd(0);
    if (day_flag) {
        obj_gl.state(0, 1, 2, 5, 8, 10);
        if (kind != 0) obj_gl.bind(m.tex1, 0);
    }
    if (night_flag) {
        obj_gl.state(0, 2, 2, 5, 8, 10);
        if (kind != 0) obj_gl.bind(m.tex2, 1);
    }
}

int primitive(int code)
{
    switch (code) {
    case 2: return GL_LINES;
    case 3: return GL_TRIANGLES;
    case 4: case 5: return GL_QUADS;
    case 9: return GL_POLYGON;
    case 10: return GL_QUAD_STRIP;
    case 11: return GL_TRIANGLE_STRIP;
    default: return GL_TRIANGLE_FAN;
    }
}

// A level pruned to its per-frame commands keeps a hard quad without its end: a primitive
// still open is ended before the next begins and at the end of the level.
bool primitive_open = false;

void issue(const vec_cmd_struct &c)
{
    switch (c.cmd) {
    case 2: case 3: case 4: case 5: case 9: case 10: case 11: case 12:
        if (primitive_open) obj_gl.end();
        obj_set_gl_state_for_cmd(c.cmd);
        obj_gl.begin(primitive(c.cmd));
        primitive_open = true;
        break;
    case 13: obj_gl.normal(c.dat); break;
    case 15:
        obj_gl.colour(c.dat[3] * r_manual_lighting * rgb_gload, c.dat[4] * g_manual_lighting * rgb_gload,
                      c.dat[5] * b_manual_lighting * rgb_gload, 0.5f);
        obj_gl.vertex(c.dat);
        break;
    case 17:
        obj_gl.texcoord(c.dat[3], c.dat[4], night_flag ? num_texes : 1);
        obj_gl.vertex(c.dat);
        break;
    case 19: case 21:
        if (primitive_open) obj_gl.end();
        primitive_open = false;
        break;
    case 22: obj_gl.shade(1); break;
    case 23: obj_gl.shade(0); break;
    case 24: case 25: case 26: case 27: case 28: obj_gl.material(c.cmd, c.dat); break;
    case 29: obj_gl.depth(0); break;
    case 30: obj_gl.depth(1); break;
    default: break;
    }
}

// A light's blink phase: lit in the frames where v + 10 net_time rounds to a tenth step.
bool blink_on(float v) { return static_cast<long long>(std::lround(double(v) + 10.0 * mnw.net_time)) % 10 == 0; }

}  // namespace

obj_drawer obj_gl = {gl_state,      gl_bind,       gl_gen_list,      gl_new_list,  gl_end_list,  gl_call_list,
                     gl_delete_list, gl_begin,     gl_end,           gl_normal,    gl_colour,    gl_texcoord,
                     gl_unit_texcoord, gl_vertex,  gl_shade,         gl_material,  gl_depth,     gl_push,
                     gl_pop,        gl_lite_init,  gl_lite_setref,   gl_lite,      gl_lite_close, gl_puff};

int obj_cmd_is_geometry(int mod, int lod, int index)
{
    if (!valid_level(mod, lod)) return 0;
    const std::vector<vec_cmd_struct> &c = vec_MOD[mod].vec_LOD[lod].vec_CMD;
    if (index < 0 || index >= static_cast<int>(c.size())) return 0;
    const int code = c[index].cmd;
    return (code >= 2 && code <= 5) || (code >= 9 && code <= 13) || code == 15 || code == 17 || code == 19 ||
           (code >= 21 && code <= 30);
}

int obj_cmd_stays_dynamic(int mod, int lod, int index)
{
    if (!valid_level(mod, lod)) return 0;
    const std::vector<vec_cmd_struct> &c = vec_MOD[mod].vec_LOD[lod].vec_CMD;
    if (index < 0 || index >= static_cast<int>(c.size())) return 0;
    const int code = c[index].cmd;
    if (code == 1 || (code >= 5 && code <= 8) || code == 14 || code == 16 || code == 18 || code == 20) return 1;
    if (code == 13) return index > 0 && c[index - 1].cmd == 5;
    if (code == 17)
        for (int back = 2; back <= 5; ++back)
            if (index - back >= 0 && c[index - back].cmd == 5) return 1;
    return 0;
}

void obj_set_gl_state_for_cmd(int type)
{
    if (type == cached_type) return;
    cached_type = type;
    if (type == 0) apply_state(0, 3);
    else if (type == 2 || !day_flag) apply_state(0, 2);
    else apply_state(night_flag ? 2 : 1, 2);
}

void obj_draw_lod(int mod, int lod, int night, int kind)
{
    if (!valid_level(mod, lod)) return;
    vec_mod_struct &m = vec_MOD[mod];
    vec_lod_struct &l = m.vec_LOD[lod];
    day_flag = texture_loaded(m.tex1) ? 1 : 0;
    night_flag = texture_loaded(m.tex2) && night && add_env_avail ? 1 : 0;
    model_start_state(m, kind);
    int &list = night ? l.dl_nit : l.dl_day;
    if (kind == 1) {
        if (list != 0) obj_gl.call_list(list);
        return;
    }
    if (kind == 0) {
        if (list != 0) obj_gl.delete_list(list);
        list = obj_gl.gen_list();
        obj_gl.new_list(list);
    }
    primitive_open = false;
    for (int i = 0; i < static_cast<int>(l.vec_CMD.size()); ++i)
        if (obj_cmd_is_geometry(mod, lod, i)) issue(l.vec_CMD[i]);
    if (primitive_open) obj_gl.end();
    primitive_open = false;
    // Back to the starting state: a replay leaves GL as the state cache believes it.
    model_start_state(m, 0);
    if (kind == 0) obj_gl.end_list();
    if (kind == 0 && !night) make_mesh(mod, lod);
}

void obj_drop_lists(int mod, int lod)
{
    if (!valid_level(mod, lod)) return;
    forget_mesh(mod, lod);
    vec_lod_struct &l = vec_MOD[mod].vec_LOD[lod];
    if (l.dl_day) obj_gl.delete_list(l.dl_day);
    if (l.dl_nit && l.dl_nit != l.dl_day) obj_gl.delete_list(l.dl_nit);
    l.dl_day = l.dl_nit = 0;
}

void obj_reset_state()
{
    cached_type = -1;
    depth_on = 0;
    obj_gl.state(1, 0, 3, 4, 9, 11);
    obj_gl.colour(1.0f, 1.0f, 1.0f, 1.0f);
}

bool obj_light_color(float x, float z, float *r, float *g, float *b)
{
    const float v = *r;
    if (v > 0.0f && v < 1.0f) return true;
    if (v < 0.0f) {
        if (!blink_on(z)) return false;
        *r = -*r, *g = -*g, *b = -*b;
        return true;
    }
    if (std::fabs(v - 9.9f) <= 0.01f) {
        *r = pulse(x);
        *g = *b = 0.0f;
        return true;
    }
    if (std::fabs(v - 9.8f) <= 0.01f) {
        *r = *g = *b = 1.0f;
        return blink_on(x);
    }
    if (std::fabs(v - 9.7f) <= 0.01f) {
        // A floored remainder: the cycle runs the same way before time 0.
        const double t = std::floor(double(mnw.net_time) + double(x));
        const long long m = ((static_cast<long long>(t) % 10) + 10) % 10;
        *r = m >= 4 ? 1.0f : 0.0f;
        *g = m < 6 ? 1.0f : 0.0f;
        *b = 0.0f;
        return true;
    }
    return true;
}

void obj_smoke_emit(int mod, int lod, int index, float x, float y, float z, float psi)
{
    if (!valid_level(mod, lod)) return;
    const std::vector<vec_cmd_struct> &cmds = vec_MOD[mod].vec_LOD[lod].vec_CMD;
    if (index < 0 || index >= static_cast<int>(cmds.size())) return;
    const vec_cmd_struct &c = cmds[index];
    const float s = c.dat[3];
    const float cp = std::cos(psi * con.degtorad), sp = std::sin(psi * con.degtorad);
    const float sx = x + c.dat[0] * cp - c.dat[2] * sp, sy = y + c.dat[1], sz = z + c.dat[2] * cp + c.dat[0] * sp;
    obj_gl.puff(sx, sy, sz, s, s, 10.0f * s, c.cmd == 6 ? 29 : 0);
}

int obj_hard_surface_contact(int mod, int lod, int index, float x, float y, float z, float psi, float px, float pz,
                             float *top)
{
    if (!valid_level(mod, lod)) return 0;
    const std::vector<vec_cmd_struct> &c = vec_MOD[mod].vec_LOD[lod].vec_CMD;
    if (index < 0 || index + 5 >= static_cast<int>(c.size())) return 0;
    // The point in the model's frame: turned back by the heading the quad is drawn with.
    const float cp = std::cos(psi * con.degtorad), sp = std::sin(psi * con.degtorad);
    const float dx = px - x, dz = pz - z;
    const float mx = dx * cp + dz * sp, mz = dz * cp - dx * sp;
    for (int k = 0; k < 4; ++k) {
        const float *a = c[index + 2 + k].dat, *b = c[index + 2 + (k + 1) % 4].dat;
        if (!inside_cw_reg(a[0], a[2], b[0], b[2], mx, mz, 0.0f)) return 0;
    }
    *top = y + c[index + 2].dat[1];
    return 1;
}

int obj_surface_at(float px, float pz, float *top)
{
    int found = 0;
    for (const vec_ins_struct &ins : vec_INS) {
        if (ins.mod < 0 || ins.mod >= static_cast<int>(vec_MOD.size())) continue;
        const float dx = px - ins.xyzpsi[0], dz = pz - ins.xyzpsi[2];
        if (dx * dx + dz * dz > 500.0f * 500.0f) continue;
        const vec_mod_struct &m = vec_MOD[ins.mod];
        if (m.vec_LOD.empty()) continue;
        // The nearest level holds the hard quads as they are drawn up close.
        const std::vector<vec_cmd_struct> &c = m.vec_LOD[0].vec_CMD;
        for (int k = 0; k < static_cast<int>(c.size()); ++k) {
            if (c[k].cmd != 5) continue;
            float y = 0.0f;
            if (obj_hard_surface_contact(ins.mod, 0, k, ins.xyzpsi[0], ins.xyzpsi[1], ins.xyzpsi[2], ins.xyzpsi[3], px,
                                         pz, &y) &&
                (!found || y > *top)) {
                *top = y;
                found = 1;
            }
        }
    }
    return found;
}

namespace {

// The per-frame commands of an instance: lights at night, smoke when due, movie quads.
void draw_dynamic(int mod, int lod, float x, float y, float z, float psi, bool with_list)
{
    const int night = obj_frame.night;
    obj_gl.push(x, y, z, psi, -x * obj_frame.kx, -z * obj_frame.kz);
    if (with_list) obj_draw_lod(mod, lod, night, 1);
    if (night) obj_gl.lite_setref(x, y, z, psi);
    const std::vector<vec_cmd_struct> &cmds = vec_MOD[mod].vec_LOD[lod].vec_CMD;
    static int corner = -1;  // the movie quads' corner, carried from quad to quad
    for (int i = 0; i < static_cast<int>(cmds.size()); ++i) {
        const vec_cmd_struct &c = cmds[i];
        switch (c.cmd) {
        case 1:
            if (night) obj_gl.lite_init();
            break;
        case 6: case 7:
            if (obj_frame.smoke_due) obj_smoke_emit(mod, lod, i, x, y, z, psi);
            break;
        case 8:
            obj_gl.state(0, night ? 2 : 1, 2, 6, 8, 10);
            if (night) obj_gl.bind(TEX_WORLD_MOVIE.lo, 1);
            obj_gl.begin(GL_QUADS);
            break;
        case 14:
            if (night) {
                float r = c.dat[3], g = c.dat[4], b = c.dat[5];
                if (obj_light_color(x, z, &r, &g, &b)) {
                    obj_gl.lite(c.dat[0], c.dat[1], c.dat[2], r, g, b, mod, mod + i);
                    ++obj_counts.lights;
                }
            }
            break;
        case 16:
            if (!night) {
                obj_gl.texcoord(c.dat[3], c.dat[4], 1);
            } else {
                corner = (corner + 1) % 4;
                float st[2];
                movie_corner(mnw.elapsed_time, corner, st);
                obj_gl.unit_texcoord(0, c.dat[3], c.dat[4]);
                obj_gl.unit_texcoord(1, st[0], st[1]);
            }
            obj_gl.vertex(c.dat);
            break;
        case 18:
            if (night) obj_gl.lite_close();
            break;
        case 20: obj_gl.end(); break;
        default: break;  // hard quads are found by the surface step
        }
    }
    obj_gl.pop();
}

// A level's faces as triangles, made when its lists are compiled (the reader then keeps only
// the per-frame commands), valid while its day list is the one compiled with them.
struct level_mesh {
    int list = 0;
    bool plain = false, dynamic = false;
    std::vector<obj_vertex> tris;
};
std::vector<std::vector<level_mesh>> meshes;

level_mesh &mesh_slot(int mod, int lod)
{
    if (meshes.size() < vec_MOD.size()) meshes.resize(vec_MOD.size());
    std::vector<level_mesh> &per = meshes[mod];
    if (per.size() < vec_MOD[mod].vec_LOD.size()) per.resize(vec_MOD[mod].vec_LOD.size());
    return per[lod];
}

void make_mesh(int mod, int lod)
{
    level_mesh &m = mesh_slot(mod, lod);
    m.list = vec_MOD[mod].vec_LOD[lod].dl_day;
    m.plain = obj_level_triangles(mod, lod, &m.tris);
    m.dynamic = false;
    for (const vec_cmd_struct &c : vec_MOD[mod].vec_LOD[lod].vec_CMD) {
        const int k = c.cmd;
        if (k == 1 || k == 6 || k == 7 || k == 8 || k == 14 || k == 16 || k == 18 || k == 20) m.dynamic = true;
    }
}

// The level's mesh when it can be drawn from the batch, else null.
const level_mesh *batch_mesh(int mod, int lod)
{
    if (mod >= static_cast<int>(meshes.size()) || lod >= static_cast<int>(meshes[mod].size())) return nullptr;
    const level_mesh &m = meshes[mod][lod];
    return m.plain && m.list != 0 && m.list == vec_MOD[mod].vec_LOD[lod].dl_day ? &m : nullptr;
}

void forget_mesh(int mod, int lod)
{
    if (mod < static_cast<int>(meshes.size()) && lod < static_cast<int>(meshes[mod].size()))
        meshes[mod][lod] = level_mesh{};
}

// The batch: each model's faces of the frame, and the instances with per-frame commands.
bool batching = false;
std::vector<std::vector<obj_vertex>> batch_faces;
struct pending {
    int mod, lod;
    float x, y, z, psi;
};
std::vector<pending> batch_dynamic;

// Turned by psi about y, then by the curvature's roll about z and pitch about x, as the
// instance's matrix turns it.
void instance_turn(float psi, float roll, float pitch, float r[3][3])
{
    const float a = -psi * con.degtorad, b = roll * con.degtorad, c = pitch * con.degtorad;
    const float ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b), cc = std::cos(c),
                sc = std::sin(c);
    const float Y[3][3] = {{ca, 0, sa}, {0, 1, 0}, {-sa, 0, ca}};
    const float Z[3][3] = {{cb, -sb, 0}, {sb, cb, 0}, {0, 0, 1}};
    const float X[3][3] = {{1, 0, 0}, {0, cc, -sc}, {0, sc, cc}};
    float YZ[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) YZ[i][j] = Y[i][0] * Z[0][j] + Y[i][1] * Z[1][j] + Y[i][2] * Z[2][j];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = YZ[i][0] * X[0][j] + YZ[i][1] * X[1][j] + YZ[i][2] * X[2][j];
}

void triangles_of(int code, const std::vector<obj_vertex> &v, std::vector<obj_vertex> *out)
{
    const int n = static_cast<int>(v.size());
    auto tri = [&](int a, int b, int c) {
        out->push_back(v[a]);
        out->push_back(v[b]);
        out->push_back(v[c]);
    };
    switch (primitive(code)) {
    case GL_TRIANGLES:
        for (int k = 0; k + 2 < n; k += 3) tri(k, k + 1, k + 2);
        break;
    case GL_QUADS:
        for (int k = 0; k + 3 < n; k += 4) tri(k, k + 1, k + 2), tri(k, k + 2, k + 3);
        break;
    case GL_QUAD_STRIP:
        for (int k = 0; k + 3 < n; k += 2) tri(k, k + 1, k + 3), tri(k, k + 3, k + 2);
        break;
    case GL_TRIANGLE_STRIP:
        for (int k = 0; k + 2 < n; ++k) k % 2 ? tri(k + 1, k, k + 2) : tri(k, k + 1, k + 2);
        break;
    default:  // polygon and fan
        for (int k = 1; k + 1 < n; ++k) tri(0, k, k + 1);
        break;
    }
}

}  // namespace

bool obj_level_triangles(int mod, int lod, std::vector<obj_vertex> *out)
{
    out->clear();
    if (!valid_level(mod, lod)) return false;
    const std::vector<vec_cmd_struct> &c = vec_MOD[mod].vec_LOD[lod].vec_CMD;
    std::vector<obj_vertex> prim;
    int code = 0;
    bool open = false, have_normal = false;
    float n[3] = {0.0f, 1.0f, 0.0f};
    for (int i = 0; i < static_cast<int>(c.size()); ++i) {
        if (!obj_cmd_is_geometry(mod, lod, i)) continue;
        const vec_cmd_struct &k = c[i];
        switch (k.cmd) {
        case 3: case 4: case 5: case 9: case 10: case 11: case 12:
            if (open) triangles_of(code, prim, out);
            prim.clear();
            code = k.cmd;
            open = true;
            break;
        case 13:
            n[0] = k.dat[0], n[1] = k.dat[1], n[2] = k.dat[2];
            have_normal = true;
            break;
        case 17:
            // A vertex outside a face or before any normal takes GL's state from elsewhere.
            if (!open || !have_normal) {
                out->clear();
                return false;
            }
            prim.push_back({k.dat[3], k.dat[4], n[0], n[1], n[2], k.dat[0], k.dat[1], k.dat[2]});
            break;
        case 19: case 21:
            if (open) triangles_of(code, prim, out);
            prim.clear();
            open = false;
            break;
        case 22: break;  // flat, as the land-use pass draws anyway
        default:
            out->clear();
            return false;
        }
    }
    if (open) triangles_of(code, prim, out);
    return true;
}

void obj_batch_begin() { batching = true; }

void obj_batch_end()
{
    batching = false;
    for (int mod = 0; mod < static_cast<int>(batch_faces.size()); ++mod) {
        std::vector<obj_vertex> &f = batch_faces[mod];
        if (f.empty()) continue;
        if (mod < static_cast<int>(vec_MOD.size())) {
            const vec_mod_struct &m = vec_MOD[mod];
            day_flag = texture_loaded(m.tex1) ? 1 : 0;
            night_flag = texture_loaded(m.tex2) && obj_frame.night && add_env_avail ? 1 : 0;
            model_start_state(m, 2);
            obj_set_gl_state_for_cmd(4);
            glClientActiveTexture(GL_TEXTURE0);
            glInterleavedArrays(GL_T2F_N3F_V3F, 0, f.data());
            if (night_flag) {
                // The night picture adds onto the day one at the same place.
                glClientActiveTexture(GL_TEXTURE1);
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                glTexCoordPointer(2, GL_FLOAT, sizeof(obj_vertex), &f[0].s);
            }
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(f.size()));
            if (night_flag) {
                glDisableClientState(GL_TEXTURE_COORD_ARRAY);
                glClientActiveTexture(GL_TEXTURE0);
            }
            glDisableClientState(GL_VERTEX_ARRAY);
            glDisableClientState(GL_NORMAL_ARRAY);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            glNormal3f(f.back().nx, f.back().ny, f.back().nz);
            model_start_state(m, 0);
        }
        f.clear();
    }
    for (const pending &p : batch_dynamic)
        if (valid_level(p.mod, p.lod)) draw_dynamic(p.mod, p.lod, p.x, p.y, p.z, p.psi, false);
    batch_dynamic.clear();
}

void landuse_draw_instance(int mod, float x, float y, float z, float psi)
{
    if (mod < 0 || mod >= static_cast<int>(vec_MOD.size())) return;
    const vec_mod_struct &m = vec_MOD[mod];
    const float ex = x - ren.view_xyz[0], ey = y - ren.view_xyz[1], ez = z - ren.view_xyz[2];
    const float d2 = ex * ex + ey * ey + ez * ez;
    int lod = -1;
    for (int l = 0; l < static_cast<int>(m.vec_LOD.size()); ++l)
        if (m.vec_LOD[l].dis_near_sqr <= d2 && d2 <= m.vec_LOD[l].dis_far_sqr) {
            lod = l;
            break;
        }
    if (lod < 0) return;
    ++obj_counts.instances;
    if (batching) {
        if (const level_mesh *mesh = batch_mesh(mod, lod)) {
            const level_mesh &lm = *mesh;
            if (batch_faces.size() < vec_MOD.size()) batch_faces.resize(vec_MOD.size());
            std::vector<obj_vertex> &f = batch_faces[mod];
            float r[3][3];
            instance_turn(psi, -x * obj_frame.kx, -z * obj_frame.kz, r);
            for (const obj_vertex &v : lm.tris) {
                f.push_back({v.s, v.t, r[0][0] * v.nx + r[0][1] * v.ny + r[0][2] * v.nz,
                             r[1][0] * v.nx + r[1][1] * v.ny + r[1][2] * v.nz,
                             r[2][0] * v.nx + r[2][1] * v.ny + r[2][2] * v.nz,
                             x + r[0][0] * v.x + r[0][1] * v.y + r[0][2] * v.z,
                             y + r[1][0] * v.x + r[1][1] * v.y + r[1][2] * v.z,
                             z + r[2][0] * v.x + r[2][1] * v.y + r[2][2] * v.z});
            }
            if (lm.dynamic) batch_dynamic.push_back({mod, lod, x, y, z, psi});
            return;
        }
    }
    draw_dynamic(mod, lod, x, y, z, psi, true);
}

int movie_frame(float elapsed)
{
    long long n = std::llround(3.0 * double(elapsed)) % 40;
    if (n < 0) n = 0;
    if (n > 34) n = 34;
    return static_cast<int>(n);
}

void movie_corner(float elapsed, int corner, float st[2])
{
    const int n = movie_frame(elapsed);
    const float s0 = float(n % 5) * 204.0f / 1024.0f, t0 = float(n / 5) * 146.0f / 1024.0f;
    const float s1 = s0 + 0.19921875f, t1 = t0 + 0.142578125f;
    const float cs[4][2] = {{s1, t1}, {s1, t0}, {s0, t0}, {s0, t1}};
    st[0] = cs[corner & 3][0];
    st[1] = cs[corner & 3][1];
}
