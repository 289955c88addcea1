// Object models: every level compiled once into a day and a night display list, replayed
// per instance with the level's per-frame commands (lights, smoke, movie quads). A list
// starts and ends in the same drawing state, so replaying it leaves the state cache true.
#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "HL_BITMAP.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_PUFFS.H"
#include "HL_TEX_SLOTS.H"
#include "HL_TRI_BATCH.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "IO_OBJ.H"
#include "RENDERING.H"
#include "HL_CLOCK.H"

obj_frame_state obj_frame{0, 0.0f, 0.0f, 0};
obj_draw_counts obj_counts{0, 0, 0};

namespace {

void gl_state(int fog, int units, int lighting, int blend, int depth, int mask)
{
    OGL_setstate(fog, units, lighting, blend, depth, mask);
}
void gl_bind(int tex, int unit) { OGL_bind(tex, unit); }
int gl_gen_list() { return static_cast<int>(glGenLists(1)); }
void gl_new_list(int list) { glNewList(GLuint(list), GL_COMPILE); }
void gl_end_list() { OGL_end_list(); }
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
std::vector<obj_gathered_light> gathered;
void gl_lite_at(float x, float y, float z, float r, float g, float b) { gathered.push_back({x, y, z, {r, g, b}}); }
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
    obj_gl.state(FOG_ON, units, lighting, BLEND_ON, depth_on ? DEPTH_TEST_ON : DEPTH_TEST_OFF,
                 depth_on ? DEPTH_WRITE_ON : DEPTH_WRITE_OFF);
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
        obj_gl.state(FOG_ON, 1, LIGHTING_ON, BLEND_ON, DEPTH_TEST_ON, DEPTH_WRITE_ON);
        if (kind != 0) obj_gl.bind(m.tex1, 0);
    }
    if (night_flag) {
        obj_gl.state(FOG_ON, 2, LIGHTING_ON, BLEND_ON, DEPTH_TEST_ON, DEPTH_WRITE_ON);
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
bool blink_on(float v) { return static_cast<long long>(std::lround(double(v) + 10.0 * clk.net_time)) % 10 == 0; }

}  // namespace

obj_drawer obj_gl = {gl_state,      gl_bind,       gl_gen_list,      gl_new_list,  gl_end_list,  gl_call_list,
                     gl_delete_list, gl_begin,     gl_end,           gl_normal,    gl_colour,    gl_texcoord,
                     gl_unit_texcoord, gl_vertex,  gl_shade,         gl_material,  gl_depth,     gl_push,
                     gl_pop,        gl_lite_init,  gl_lite_setref,   gl_lite,      gl_lite_close, gl_lite_at, gl_puff};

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
    if (type == 0) apply_state(0, LIGHTING_OFF);
    else if (type == 2 || !day_flag) apply_state(0, LIGHTING_ON);
    else apply_state(night_flag ? 2 : 1, LIGHTING_ON);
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
        if (list != 0) obj_gl.call_list(list), ++obj_counts.lists;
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
    obj_gl.state(FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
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
        const double t = std::floor(double(clk.net_time) + double(x));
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

namespace {

// A level's faces as triangles, made when its lists are compiled (the reader then keeps only
// the per-frame commands), valid while its day list is the one compiled with them.
struct level_mesh {
    int list = 0;
    bool plain = false, dynamic = false, movie = false;
    tri_batch tris;
    std::vector<obj_line_vertex> lines;
    float reach = 0.0f;  // the farthest of its vertices from the model's origin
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
    m.plain = obj_level_triangles(mod, lod, &m.tris, &m.lines);
    float r2 = 0.0f;
    const std::vector<float> &p = m.tris.points();
    for (std::size_t k = 0; k + 2 < p.size(); k += 3) r2 = fltmax2(r2, p[k] * p[k] + p[k + 1] * p[k + 1] + p[k + 2] * p[k + 2]);
    for (const obj_line_vertex &v : m.lines) r2 = fltmax2(r2, v.x * v.x + v.y * v.y + v.z * v.z);
    m.reach = std::sqrt(r2);
    m.dynamic = m.movie = false;
    for (const vec_cmd_struct &c : vec_MOD[mod].vec_LOD[lod].vec_CMD) {
        const int k = c.cmd;
        if (k == 1 || k == 6 || k == 7 || k == 8 || k == 14 || k == 16 || k == 18 || k == 20) m.dynamic = true;
        if (k == 8) m.movie = true;
    }
}

// The level's mesh when it is current (its lists were compiled with it), else null.
const level_mesh *current_mesh(int mod, int lod)
{
    if (mod >= static_cast<int>(meshes.size()) || lod >= static_cast<int>(meshes[mod].size())) return nullptr;
    const level_mesh &m = meshes[mod][lod];
    return m.list != 0 && m.list == vec_MOD[mod].vec_LOD[lod].dl_day ? &m : nullptr;
}

void forget_mesh(int mod, int lod)
{
    if (mod < static_cast<int>(meshes.size()) && lod < static_cast<int>(meshes[mod].size()))
        meshes[mod][lod] = level_mesh{};
}

// The batch: each model's faces of the frame, and the instances with per-frame commands.
bool batching = false;
std::vector<tri_batch> batch_faces;
std::vector<obj_line_vertex> batch_lines;  // every model's, untextured in one draw
struct pending {
    int mod, lod;
    float x, y, z, psi;
};
std::vector<pending> batch_dynamic;
// The view the batch is drawn in, narrowed to the scissor box.
float batch_clip[16];
bool batch_culls = false;

// Whether a level placed at (x, y, z) lies wholly outside the batch's view: the box round the
// ball its turned vertices stay in.
bool placed_unseen(const level_mesh &m, float x, float y, float z)
{
    if (!batch_culls) return false;
    const float r = m.reach * 1.001f + 0.01f;
    float corner[8][3];
    for (int k = 0; k < 8; ++k)
        corner[k][0] = x + (k & 1 ? r : -r), corner[k][1] = y + (k & 2 ? r : -r), corner[k][2] = z + (k & 4 ? r : -r);
    return OGL_clip_unseen(batch_clip, corner[0], 8, 3);
}

// An instance's frame, as obj_gl.push makes it: moved, turned by psi about y, then by the
// curvature's roll about z and pitch about x.
void place_instance(tri_batch &b, float x, float y, float z, float psi)
{
    b.load_identity();
    b.translate(x, y, z);
    b.rotate(-psi, 0.0f, 1.0f, 0.0f);
    b.rotate(-x * obj_frame.kx, 0.0f, 0.0f, 1.0f);
    b.rotate(-z * obj_frame.kz, 1.0f, 0.0f, 0.0f);
}

// The per-frame commands of an instance: lights at night, smoke when due, movie quads.
// Batched without movie quads the instance needs no matrix: its lights are gathered at
// their places for one draw with the others.
void draw_dynamic(int mod, int lod, float x, float y, float z, float psi, bool with_list)
{
    const int night = obj_frame.night;
    const level_mesh *mesh = current_mesh(mod, lod);
    const bool gather = batching && mesh && !mesh->movie;
    if (gather && !with_list && !(night && mesh->dynamic) && !obj_frame.smoke_due) return;
    static tri_batch placer;
    if (gather) place_instance(placer, x, y, z, psi);
    const float *M = placer.matrix();
    if (!gather || with_list) obj_gl.push(x, y, z, psi, -x * obj_frame.kx, -z * obj_frame.kz);
    if (with_list) obj_draw_lod(mod, lod, night, 1);
    if (night && !gather) obj_gl.lite_setref(x, y, z, psi);
    const std::vector<vec_cmd_struct> &cmds = vec_MOD[mod].vec_LOD[lod].vec_CMD;
    static int corner = -1;  // the movie quads' corner, carried from quad to quad
    for (int i = 0; i < static_cast<int>(cmds.size()); ++i) {
        const vec_cmd_struct &c = cmds[i];
        switch (c.cmd) {
        case 1:
            if (night && !gather) obj_gl.lite_init();
            break;
        case 6: case 7:
            if (obj_frame.smoke_due) obj_smoke_emit(mod, lod, i, x, y, z, psi);
            break;
        case 8:
            obj_gl.state(FOG_ON, night ? 2 : 1, LIGHTING_ON, ALPHA_TEST, DEPTH_TEST_ON, DEPTH_WRITE_ON);
            if (night) obj_gl.bind(TEX_WORLD_MOVIE.lo, 1);
            obj_gl.begin(GL_QUADS);
            break;
        case 14:
            if (night) {
                float r = c.dat[3], g = c.dat[4], b = c.dat[5];
                if (obj_light_color(x, z, &r, &g, &b)) {
                    if (gather) {
                        const float *p = c.dat;
                        obj_gl.lite_at(M[0] * p[0] + M[4] * p[1] + M[8] * p[2] + M[12],
                                       M[1] * p[0] + M[5] * p[1] + M[9] * p[2] + M[13],
                                       M[2] * p[0] + M[6] * p[1] + M[10] * p[2] + M[14], r, g, b);
                    } else {
                        obj_gl.lite(c.dat[0], c.dat[1], c.dat[2], r, g, b, mod, mod + i);
                    }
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
                movie_corner(clk.elapsed_time, corner, st);
                obj_gl.unit_texcoord(0, c.dat[3], c.dat[4]);
                obj_gl.unit_texcoord(1, st[0], st[1]);
            }
            obj_gl.vertex(c.dat);
            break;
        case 18:
            if (night && !gather) obj_gl.lite_close();
            break;
        case 20: obj_gl.end(); break;
        default: break;  // hard quads are found by the surface step
        }
    }
    if (!gather || with_list) obj_gl.pop();
}

}  // namespace

std::vector<obj_gathered_light> &obj_gathered_lights() { return gathered; }

bool obj_level_triangles(int mod, int lod, tri_batch *out, std::vector<obj_line_vertex> *lines)
{
    out->clear();
    if (lines) lines->clear();
    if (!valid_level(mod, lod)) return false;
    const std::vector<vec_cmd_struct> &c = vec_MOD[mod].vec_LOD[lod].vec_CMD;
    bool open = false, in_lines = false, have_normal = false;
    int count = 0;
    float n[3] = {0.0f, 1.0f, 0.0f};
    auto refuse = [out, lines] {
        out->clear();
        if (lines) lines->clear();
        return false;
    };
    auto close = [&] {
        if (open) out->end();
        if (in_lines && lines && lines->size() % 2) lines->pop_back();  // a stray end, as GL leaves it
        open = in_lines = false;
    };
    for (int i = 0; i < static_cast<int>(c.size()); ++i) {
        if (!obj_cmd_is_geometry(mod, lod, i)) continue;
        const vec_cmd_struct &k = c[i];
        switch (k.cmd) {
        case 2:
            if (!lines) return refuse();
            close();
            in_lines = true;
            break;
        case 3: case 4: case 5: case 9: case 10: case 11: case 12:
            close();
            out->begin(static_cast<GLenum>(primitive(k.cmd)));
            open = true;
            count = 0;
            break;
        case 13:
            n[0] = k.dat[0], n[1] = k.dat[1], n[2] = k.dat[2];
            out->normal(n);
            have_normal = true;
            break;
        case 15:
            // Lit lines take the normal in force, so one before any normal stays in its list.
            if (!in_lines || !have_normal) return refuse();
            lines->push_back({k.dat[3] * r_manual_lighting * rgb_gload, k.dat[4] * g_manual_lighting * rgb_gload,
                              k.dat[5] * b_manual_lighting * rgb_gload, 0.5f, n[0], n[1], n[2], k.dat[0], k.dat[1],
                              k.dat[2]});
            break;
        case 17:
            // A vertex outside a face or before any normal takes GL's state from elsewhere;
            // a face longer than the batch takes stays in its list whole.
            if (!open || !have_normal || ++count > tri_batch::kPrimMax) return refuse();
            out->st(k.dat[3], k.dat[4]);
            out->vertex(k.dat);
            break;
        case 19: case 21:
            close();
            break;
        case 22: break;  // flat, as the land-use pass draws anyway
        default:
            return refuse();
        }
    }
    close();
    return true;
}

void obj_batch_begin()
{
    batching = true;
    batch_culls = OGL_seen_clip_matrix(batch_clip);
    gathered.clear();
}

namespace {

// The batch's models, one array draw each around one set-up of the arrays; the last model drawn
// (null if none), whose starting state the caller goes back to.
const vec_mod_struct *draw_model_batches()
{
    const vec_mod_struct *reset = nullptr;
    // A day model's second unit has its texturing off, so its coordinates there do nothing.
    tri_batch_run run(obj_frame.night && add_env_avail ? 2 : 1);
    for (int mod = 0; mod < static_cast<int>(batch_faces.size()); ++mod) {
        tri_batch &f = batch_faces[mod];
        if (f.triangles() == 0) continue;
        if (mod < static_cast<int>(vec_MOD.size())) {
            const vec_mod_struct &m = vec_MOD[mod];
            day_flag = texture_loaded(m.tex1) ? 1 : 0;
            night_flag = texture_loaded(m.tex2) && obj_frame.night && add_env_avail ? 1 : 0;
            // The model's textures bound and its faces' state set: each state call sets the
            // whole state, so the start's untextured state between them would change nothing,
            // and a day texture under a night one needs the two units' state alone.
            depth_on = 1;
            if (day_flag) {
                if (!night_flag) obj_gl.state(FOG_ON, 1, LIGHTING_ON, BLEND_ON, DEPTH_TEST_ON, DEPTH_WRITE_ON);
                obj_gl.bind(m.tex1, 0);
            }
            if (night_flag) {
                obj_gl.state(FOG_ON, 2, LIGHTING_ON, BLEND_ON, DEPTH_TEST_ON, DEPTH_WRITE_ON);
                obj_gl.bind(m.tex2, 1);
            }
            // The faces' state (type 4) is the state just set, where a day texture is there.
            cached_type = -1;
            if (day_flag) cached_type = 4;
            else obj_set_gl_state_for_cmd(4);
            // The current normal as drawing each vertex at once left it.
            const std::vector<float> &n = f.normals();
            const float last[3] = {n[n.size() - 3], n[n.size() - 2], n[n.size() - 1]};
            // The night picture adds onto the day one at the same place (the second unit).
            run.draw(f);
            glNormal3fv(last);
            reset = &m;
        }
        f.clear();
    }
    return reset;
}

}  // namespace

void obj_batch_end()
{
    // Each model's start sets the whole state afresh, so only the last one drawn goes back to
    // the starting state.
    const vec_mod_struct *reset = draw_model_batches();
    if (reset) model_start_state(*reset, 0);
    if (!batch_lines.empty()) {
        depth_on = 1;
        cached_type = -1;
        obj_set_gl_state_for_cmd(2);
        glInterleavedArrays(GL_C4F_N3F_V3F, 0, batch_lines.data());
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(batch_lines.size()));
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        // The current colour and normal as drawing each line at once left them.
        const obj_line_vertex &v = batch_lines.back();
        glColor4f(v.r, v.g, v.b, v.a);
        glNormal3f(v.nx, v.ny, v.nz);
        cached_type = -1;
        batch_lines.clear();
    }
    for (const pending &p : batch_dynamic)
        if (valid_level(p.mod, p.lod)) draw_dynamic(p.mod, p.lod, p.x, p.y, p.z, p.psi, false);
    batch_dynamic.clear();
    batching = false;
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
        const level_mesh *mesh = current_mesh(mod, lod);
        if (mesh && mesh->plain) {
            if (batch_faces.size() < vec_MOD.size()) batch_faces.resize(vec_MOD.size());
            tri_batch &f = batch_faces[mod];
            place_instance(f, x, y, z, psi);
            // A level outside the view gives the batch only its last triangle and line, which
            // draw nothing there yet leave the model drawn and the state after it as they were.
            const bool unseen = placed_unseen(*mesh, x, y, z);
            f.append(mesh->tris, unseen ? mesh->tris.triangles() - 1 : 0);
            const float *M = f.matrix();
            const std::size_t from = unseen && mesh->lines.size() > 2 ? mesh->lines.size() - 2 : 0;
            for (std::size_t l = from; l < mesh->lines.size(); ++l) {
                const obj_line_vertex &v = mesh->lines[l];
                batch_lines.push_back({v.r, v.g, v.b, v.a, M[0] * v.nx + M[4] * v.ny + M[8] * v.nz,
                                       M[1] * v.nx + M[5] * v.ny + M[9] * v.nz, M[2] * v.nx + M[6] * v.ny + M[10] * v.nz,
                                       M[0] * v.x + M[4] * v.y + M[8] * v.z + M[12],
                                       M[1] * v.x + M[5] * v.y + M[9] * v.z + M[13],
                                       M[2] * v.x + M[6] * v.y + M[10] * v.z + M[14]});
            }
            if (mesh->dynamic) batch_dynamic.push_back({mod, lod, x, y, z, psi});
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
