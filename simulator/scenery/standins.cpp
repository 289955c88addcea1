// Stand-ins for the scenery's services that have not landed yet, one block per module.
// Whoever lands a module deletes its block here: a service left without its real code
// then fails the link.
#include "SCENERY.H"

#include <cmath>

#include "HL_BITMAP.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"

// ---- World textures: only the buildings' pictures the built-in objects draw with, loaded
// when their slots are empty or the texture resolution changed.
void load_world_textures()
{
    static int loaded_res = -99;
    if (!ogl_ready || !scratch_array) return;  // no drawing context to load into
    if (loaded_res == mnw.tex_res && ren.vram[188] && ren.vram[189] && ren.vram[191]) return;
    loaded_res = mnw.tex_res;
    int w = 0, h = 0;
    OGL_texbmp(LOAD_TEXTURE, 188, FILTER_RGB_MIP, "world:buildings:buildings.bmp", &w, &h);
    OGL_texbmp(LOAD_TEXTURE, 189, FILTER_RGB_MIP, "world:buildings:buildings_LIT.bmp", &w, &h);
    OGL_texbmp(LOAD_TEXTURE, 191, FILTER_MAGENTA_MIP, "world:buildings:surfaces.bmp", &w, &h);
}

// ---- Region and its lists: the lists of the airports and navaids in the region, its
// extent and map scale, and a flat mesh at sea level; nothing is loaded.
const int lat_secs[2] = {2, 5}, lon_secs[2] = {3, 6};
int vor_lcl_to_wrl[200], vor_lcl_max = -1;
int ndb_lcl_to_wrl[200], ndb_lcl_max = -1;
float regn_xyz[451][401][3];
int regn_landuse[451][401];

namespace {
const int regn_imax[2] = {450, 384}, regn_jmax[2] = {400, 320};
int pl() { return mnw.planet == 1 ? 1 : 0; }
bool in_region(float lat, float lon)
{
    return lat >= env.lat_sou && lat <= env.lat_sou + lat_secs[pl()] && lon >= env.lon_wes &&
           lon <= env.lon_wes + lon_secs[pl()];
}
// Mesh node (i, j) in local metres: i eastward from the west edge, j northward from the south.
void node_xz(int i, int j, float *x, float *z)
{
    float y;
    const float lat = env.lat_sou + static_cast<float>(j) * lat_secs[pl()] / regn_jmax[pl()];
    const float lon = env.lon_wes + static_cast<float>(i) * lon_secs[pl()] / regn_imax[pl()];
    xyz_with_latlonel(x, &y, z, lat, lon, 0.0);
}
}  // namespace

void shift_scenery(int)
{
    apt_lcl_max = vor_lcl_max = ndb_lcl_max = -1;
    for (int a = 0; a < static_cast<int>(vec_apt.size()); ++a) {
        vec_apt[a].inreg = !vec_apt[a].rwy.empty() && in_region(vec_apt[a].rwy[0].lat, vec_apt[a].rwy[0].lon);
        if (vec_apt[a].inreg && apt_lcl_max < 199) apt_lcl_to_wrl[++apt_lcl_max] = a;
    }
    for (int n = 0; n < static_cast<int>(vec_nav.size()); ++n) {
        vec_nav[n].inreg = in_region(vec_nav[n].lat, vec_nav[n].lon);
        if (!vec_nav[n].inreg) continue;
        if (vec_nav[n].type == 3 && vor_lcl_max < 199) vor_lcl_to_wrl[++vor_lcl_max] = n;
        if (vec_nav[n].type == 2 && ndb_lcl_max < 199) ndb_lcl_to_wrl[++ndb_lcl_max] = n;
    }
    const int P = pl();
    for (int i = 0; i <= regn_imax[P]; ++i)
        for (int j = 0; j <= regn_jmax[P]; ++j) {
            node_xz(i, j, &regn_xyz[i][j][0], &regn_xyz[i][j][2]);
            regn_xyz[i][j][1] = 0.0f;
        }
    ren.lox = regn_xyz[0][regn_jmax[P] / 2][0];
    ren.hix = regn_xyz[regn_imax[P]][regn_jmax[P] / 2][0];
    ren.hiz = regn_xyz[regn_imax[P] / 2][0][2];
    ren.loz = regn_xyz[regn_imax[P] / 2][regn_jmax[P]][2];
    const float w = ren.hix - ren.lox, h = ren.hiz - ren.loz;
    con.mtrtopix = (w > 0.0f && h > 0.0f) ? fltmin2(890.0f / w, 686.0f / h) : 0.0f;
    con.pixtomtr = con.mtrtopix > 0.0f ? 1.0f / con.mtrtopix : 0.0f;
}

void recenter_scenery(float, float) {}

terrain_standin_state terrain_standin;

float terrain_height_at(float x, float z, float *vx, float *vy, float *vz, int *i, int *j, int surface, const char *)
{
    const int P = pl();
    // The cell under the point on the evenly spaced mesh.
    const float w = ren.hix - ren.lox, h = ren.hiz - ren.loz;
    if (i && w > 0.0f) *i = intlim(static_cast<int>((x - ren.lox) / w * regn_imax[P]), 0, regn_imax[P] - 1);
    if (j && h > 0.0f) *j = intlim(static_cast<int>((ren.hiz - z) / h * regn_jmax[P]), 0, regn_jmax[P] - 1);
    if (!surface) return terrain_standin.ground_y;
    if (vx) *vx = 0.0f;
    if (vy) *vy = 0.0f;
    if (vz) *vz = 0.0f;
    if (env.over_carr || env.over_frig) {
        if (vx) *vx = terrain_standin.deck_v[0];
        if (vy) *vy = terrain_standin.deck_v[1];
        if (vz) *vz = terrain_standin.deck_v[2];
        return terrain_standin.deck_y;
    }
    return terrain_standin.ground_y;
}

int xyz_in_regn(float x, float, float z, float margin_deg)
{
    float lat, lon, el;
    latlonel_with_xyz(&lat, &lon, &el, x, 0.0, z);
    return lat >= env.lat_sou + margin_deg && lat <= env.lat_sou + lat_secs[pl()] - margin_deg &&
           lon >= env.lon_wes + margin_deg && lon <= env.lon_wes + lon_secs[pl()] - margin_deg;
}

// ---- Fractal grid: one constant value over the whole region.
float regn_fractal[256][256];
namespace {
const bool fractal_filled = [] {
    for (auto &col : regn_fractal)
        for (float &v : col) v = 0.5f;
    return true;
}();
int grid_index(float v, float lo, float hi)
{
    return hi > lo ? intlim(intround((v - lo) / (hi - lo) * 255.0f), 0, 255) : 0;
}
}  // namespace
int terrain_col_of_x(float x) { return grid_index(x, ren.lox, ren.hix); }
int terrain_row_of_z(float z) { return grid_index(-z, -ren.hiz, -ren.loz); }
