// Scenery objects: placed instances of shared models, the object file reader (.obj,
// versions 2 and 700) and the built-in object shapes.
#pragma once

#include "HL_TEX_SLOTS.H"

// Command codes of a model's drawing list.
enum {
    OBJ_LIGHT = 1, OBJ_LINE = 2, OBJ_TRI = 3, OBJ_QUAD = 4, OBJ_QUAD_HARD = 5, OBJ_SMOKE_BLACK = 6,
    OBJ_SMOKE_WHITE = 7, OBJ_QUAD_MOVIE = 8, OBJ_POLYGON = 9, OBJ_QUAD_STRIP = 10, OBJ_TRI_STRIP = 11,
    OBJ_TRI_FAN = 12, OBJ_FACE = 13, OBJ_LIGHT_PT = 14, OBJ_LINE_PT = 15, OBJ_MOVIE_PT = 16, OBJ_FACE_PT = 17,
    OBJ_END_LIGHTS = 18, OBJ_END_LINES = 19, OBJ_END_MOVIE = 20, OBJ_END_FACES = 21, OBJ_SHADE_FLAT = 22,
    OBJ_SHADE_SMOOTH = 23, OBJ_AMBIENT = 24, OBJ_DIFFUSE = 25, OBJ_SPECULAR = 26, OBJ_EMISSION = 27,
    OBJ_SHINY = 28, OBJ_NO_DEPTH = 29, OBJ_DEPTH = 30, OBJ_LOD = 31, OBJ_OTHER_ATTR = 32, OBJ_END_FILE = 99
};

// The height-keyed name every helipad deck is placed under.
#define HELIPAD_KEY "HELIPAD SO GIVE EXACT HEIGHT!"

// Object texture slots TEX_OBJECTS.lo + i: the day and night file names loaded there, and the
// next slot to fill (0..OBJ_TEX_SLOTS - 1, wrapping). Process-wide, never reset.
constexpr int OBJ_TEX_SLOTS = TEX_OBJECTS.hi - TEX_OBJECTS.lo + 1;
extern char obj_tex_name_reg[OBJ_TEX_SLOTS][150], obj_tex_name_lit[OBJ_TEX_SLOTS][150];
extern int tex_ind;
// The last primitive or attribute code, model and level build_cmd saw.
extern int prev_cmd, prev_M, prev_L;

// What placing objects needs of the simulator: its terrain, its texture loader and its
// object drawing. The library's texture loader fills load_tex; the simulator fills the
// rest at start-up; tests install recorders. Null entries do nothing.
struct obj_sim_links {
    float (*terrain_height)(float x, float z);                      // height under a local point
    int (*load_tex)(int slot, const char *path, int channels);      // 1 when loaded
    void (*draw_lod)(int mod, int lod, int night, int kind);         // compile a level's lists
    int (*stays_dynamic)(int mod, int lod, int index);               // kept after compiling
    void (*reset_state)();                                          // drawing state after compiling
    void (*drop_lists)(int mod, int lod);                            // a dropped model's lists
};
extern obj_sim_links obj_sim;

// Places an instance (unless model_only) and returns its model's index in vec_MOD, found by
// the key of name and height or newly built (type 8 reads the object file name, other
// types are built in). The simulator (app_id Vantrel) also puts the instance on the
// terrain, loads textures, checks colours, computes face normals and compiles each level.
int build_obs(float x, float z, float psi, float height, char *name, int type, int reuse_last, int model_only);
// Whether the object file reads whole as a model, without building or placing anything.
bool obj_file_reads(const char *path);

// Empties vec_MOD as clear() does, keeping its models' lists (emptied) for the models built
// next: a tile read builds the same objects again.
void obj_models_clear();

// The model key of a name and height (out holds 500 bytes).
void obj_model_key(const char *name, float height, char *out);

// Reads the start of the next row of the object file open on input slot 1: its code, and
// in *count the vertices (or strip pairs) it carries.
int get_poly_type(char *path, int version, int *count);

// Appends command cmd to level lod of model mod, or continues the batch of the previous row
// of the same primitive; *cmd_index is the command the caller fills next.
void build_cmd(int mod, int lod, int *cmd_index, int cmd);

// The face normal of every marker of a level; a face that cannot give one gets (0, 1, 0).
void obj_level_normals(int mod, int lod, const char *key);

// ---- Built-in objects --------------------------------------------------------------------
void build_default_object(int type, float height, char *name, int mod, int lod, int *cmd_index);
void build_obs_point(int mod, int lod, int *cmd_index, float x, float y, float z, float r, float g, float b);
void build_obs_line(int mod, int lod, int *cmd_index, float x1, float y1, float z1, float x2, float y2, float z2,
                    float r, float g, float b);
void build_obs_cube(int mod, int lod, int *cmd_index, float a, float yb, float cb, float at, float yt, float ct,
                    float xc, int kind, int variant, int roof);
