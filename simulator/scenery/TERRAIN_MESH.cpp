// The region's terrain mesh and the questions asked of it: the surface height (and the
// surface's velocity on a ship's deck) at a local point, and whether a point lies in the
// region. Also the precipitation grid's column and row of a local point.
#include "SCENERY.H"

#include <cmath>

#include "HL_TYPES.H"
#include "IN_LINE.H"

float regn_xyz[REGN_I][REGN_J][3];
float regn_normal[REGN_I][REGN_J][3];
int regn_landuse[REGN_I][REGN_J];
int regn_body_id[REGN_I][REGN_J];
float regn_st[REGN_I][REGN_J][4][2];
char regn_is_apt[REGN_I][REGN_J];
int regn_planetex[REGN_I][REGN_J];
int regn_bord_tex[REGN_I][REGN_J][4], regn_bord_alpha[REGN_I][REGN_J][4];
char regn_inrange[REGN_I][REGN_J];
unsigned regn_mesh_generation = 1;
float precip_grid[256][256];

namespace {

// Side tests of a point against the edges of the two triangles of a cell, with the
// tolerance that puts the diagonal into the south-west triangle. Edges at the mesh border
// are skipped when asked, so points off the mesh fall into the border cells.
const float tol = 1.0f;

bool edge_in(const float *a, const float *b, float x, float z)
{
    return inside_cw_reg(a[0], a[2], b[0], b[2], x, z, tol);
}

bool in_sw(int i, int j, float x, float z, bool open_border)
{
    const float *SW = regn_xyz[i][j], *NW = regn_xyz[i][j + 1], *SE = regn_xyz[i + 1][j];
    if (!(open_border && i == 0) && !edge_in(SW, NW, x, z)) return false;
    if (!edge_in(NW, SE, x, z)) return false;
    if (!(open_border && j == 0) && !edge_in(SE, SW, x, z)) return false;
    return true;
}

bool in_ne(int i, int j, float x, float z, bool open_border)
{
    const int P = regn_planet();
    const float *NW = regn_xyz[i][j + 1], *NE = regn_xyz[i + 1][j + 1], *SE = regn_xyz[i + 1][j];
    if (!(open_border && j == regn_jmax[P] - 1) && !edge_in(NW, NE, x, z)) return false;
    if (!(open_border && i == regn_imax[P] - 1) && !edge_in(NE, SE, x, z)) return false;
    if (!edge_in(SE, NW, x, z)) return false;
    return true;
}

// The plane of a triangle (base vertex A, edges to B and C) at (x, z); a degenerate one
// gives A's height.
float plane_height(const float *A, const float *B, const float *C, float x, float z, bool *degenerate)
{
    const float e1[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
    const float e2[3] = {C[0] - A[0], C[1] - A[1], C[2] - A[2]};
    const float det = e2[0] * e1[2] - e1[0] * e2[2];
    if (std::fabs(det) < 1.0f) {
        *degenerate = true;
        return A[1];
    }
    *degenerate = false;
    return A[1] + (e1[0] * e2[1] - e2[0] * e1[1]) / (e1[0] * e2[2] - e2[0] * e1[2]) * (z - A[2]) +
           (e1[2] * e2[1] - e2[2] * e1[1]) / det * (x - A[0]);
}

float sq(float v) { return v * std::fabs(v); }

// The deck of the carrier (boat 0) or the frigate (boat 1) at (x, z), with its velocity there.
float deck_height(float x, float z, float *vx, float *vy, float *vz)
{
    const int b = env.over_carr ? 0 : 1;
    const float s = b == 0 ? 15.0f : 10.0f, d = b == 0 ? 21.0f : 7.0f;
    const float r2d = 0.017453292f;
    const float the = env.boat_the[b] * r2d, psi = env.boat_psi[b] * r2d, phi = env.boat_phi[b] * r2d;
    const float vthe = env.boat_vthe[b] * r2d, vpsi = env.boat_vpsi[b] * r2d, vphi = env.boat_vphi[b] * r2d;
    const float cpsi = std::cos(psi), spsi = std::sin(psi);
    const float xp = x - (env.boat_x[b] + d * (cpsi * std::sin(phi) - spsi * std::sin(the)));
    const float zp = z - (env.boat_z[b] + d * (cpsi * std::sin(the) + spsi * std::sin(phi)));
    const float r = std::sqrt(xp * xp + zp * zp);
    const float alpha = std::atan2(xp, -zp);
    const float rho = alpha - psi;
    *vx = s * spsi + env.boat_vxi[b] + vpsi * r * std::cos(alpha) + d * (vphi * cpsi - vthe * spsi);
    *vz = -s * cpsi + env.boat_vzi[b] + vpsi * r * std::sin(alpha) + d * (vthe * cpsi + vphi * spsi);
    *vy = -(r * std::sin(rho)) * vphi + (r * std::cos(rho)) * vthe;
    return d * std::cos(phi) * std::cos(the) + env.boat_y[b] + (r * std::cos(rho)) * std::tan(the) -
           (r * std::sin(rho)) * std::tan(phi) * std::cos(the);
}

}  // namespace

float terrain_height_at(float x, float z, float *vx, float *vy, float *vz, int *i_cache, int *j_cache, int surface,
                        const char *)
{
    const int P = regn_planet();
    const int imax = regn_imax[P], jmax = regn_jmax[P];
    int zero_i = 0, zero_j = 0;
    if (!i_cache) i_cache = &zero_i;
    if (!j_cache) j_cache = &zero_j;
    int i, j;
    if (*i_cache != 0 || *j_cache != 0) {
        i = intlim(*i_cache, 0, imax - 1);
        j = intlim(*j_cache, 0, jmax - 1);
    } else {
        // A coordinate that is not a number starts in the middle and is not walked.
        const float fi = std::isfinite(x) ? interp(ren.lox, 0.0f, ren.hix, static_cast<float>(imax), x) : imax * 0.5f;
        const float fj = std::isfinite(z) ? interp(ren.hiz, 0.0f, ren.loz, static_cast<float>(jmax), z) : jmax * 0.5f;
        i = intlim(std::isfinite(fi) ? static_cast<int>(fi) : imax / 2, 0, imax - 1);
        j = intlim(std::isfinite(fj) ? static_cast<int>(fj) : jmax / 2, 0, jmax - 1);
    }
    *i_cache = i;
    *j_cache = j;

    int tri = 0;  // 1 south-west, 2 north-east
    if (!std::isfinite(x) || !std::isfinite(z)) {
        tri = 1;
    } else if (in_sw(i, j, x, z, false)) {
        tri = 1;
    } else if (in_ne(i, j, x, z, false)) {
        tri = 2;
    } else {
        // Walk toward the point; a tangled mesh stops after as many passes as the mesh is wide
        // and high.
        for (int pass = 0; pass < imax + jmax; ++pass) {
            const int i0 = i, j0 = j;
            while (regn_xyz[i][j][0] <= x && i < imax - 1) ++i;
            while (x <= regn_xyz[i][j][0] && i > 0) --i;
            while (z <= regn_xyz[i][j][2] && j < jmax - 1) ++j;
            while (regn_xyz[i][j][2] <= z && j > 0) --j;
            if (i == i0 && j == j0) break;
        }
        *i_cache = i;
        *j_cache = j;
        bool found = false;
        for (int ii = intmax2(i - 1, 0); ii <= intmin2(i + 1, imax - 1) && !found; ++ii)
            for (int jj = intmax2(j - 1, 0); jj <= intmin2(j + 1, jmax - 1) && !found; ++jj) {
                if (in_sw(ii, jj, x, z, true)) tri = 1;
                else if (in_ne(ii, jj, x, z, true)) tri = 2;
                else continue;
                found = true;
                i = ii;
                j = jj;
                *i_cache = i;
                *j_cache = j;
            }
        if (!found) tri = 1;
    }

    const float *A, *B, *C;
    if (tri == 1) {
        A = regn_xyz[i][j];
        B = regn_xyz[i + 1][j];
        C = regn_xyz[i][j + 1];
    } else {
        A = regn_xyz[i + 1][j + 1];
        B = regn_xyz[i][j + 1];
        C = regn_xyz[i + 1][j];
    }
    bool degenerate = false;
    float h = plane_height(A, B, C, x, z, &degenerate);
    if (degenerate || !std::isfinite(x) || !std::isfinite(z)) return A[1];
    if (!surface) return h;

    float sink_x = 0, sink_y = 0, sink_z = 0;
    if (!vx) vx = &sink_x;
    if (!vy) vy = &sink_y;
    if (!vz) vz = &sink_z;
    *vx = *vy = *vz = 0.0f;
    if (env.over_obs) h = env.obj_y_top;
    if (env.over_carr || env.over_frig) return deck_height(x, z, vx, vy, vz);
    const float f = prg.is_corvelle ? 0.25f : 1.0f;
    h += f * env.roughness *
         (0.02f * sq(std::cos(0.2f * z)) + 0.02f * sq(std::sin(0.2f * x)) + 0.01f * sq(std::sin(x)) +
          0.01f * sq(std::cos(z)) + 0.005f * sq(std::sin(5.0f * x)) + 0.005f * sq(std::cos(5.0f * z)));
    const int t = env.surf_tex;
    if (t <= SURFACE_TERRAIN) h += 0.025f * (std::cos(z) + std::sin(x) + std::sin(4.0f * x) + std::cos(4.0f * z));
    else if (t == TEX_RWY_GRASS || t == TEX_HELIPAD_GRASS) h += 0.01f * (std::cos(z) + std::sin(x) + std::sin(4.0f * x) + std::cos(4.0f * z));
    else if (t == TEX_RWY_DIRT || t == TEX_HELIPAD_DIRT)
        h += 0.02f * (std::cos(2.0f * z) + std::sin(2.0f * x) + std::sin(4.0f * x) + std::cos(4.0f * z));
    else if (t == TEX_RWY_GRAVEL) h += 0.02f * (std::cos(4.0f * z) + std::sin(4.0f * x));
    else if (t == TEX_RWY_LAKEBED) h += 0.005f * (std::cos(4.0f * z) + std::sin(4.0f * x));
    return h;
}

void regn_mesh_changed()
{
    // Never 0: that would ask the drawer to build its arrays at every frame.
    if (++regn_mesh_generation == 0) regn_mesh_generation = 1;
}

int xyz_in_regn(float x, float y, float z, float margin)
{
    const int P = regn_planet();
    const double d2r = 3.14159265358979323846 / 180.0;
    const double phi0 = (env.lat_sou + lat_secs_os[P]) * d2r;
    const double R = con.planet_rad > 0.0f ? con.planet_rad : 6378145.0;
    const double e = R * std::cos(phi0) + y * std::cos(phi0) + z * std::sin(phi0);
    const double n = R * std::sin(phi0) + y * std::sin(phi0) - z * std::cos(phi0);
    const double r = std::sqrt(e * e + n * n + double(x) * x);
    if (!(r > 0.0)) return 0;
    const double lat = std::asin(n / r) / d2r;
    const double s = x / (r * std::cos(lat * d2r));
    if (!(s >= -1.0 && s <= 1.0)) return 0;
    const double lon = env.lon_wes + lon_secs_os[P] + std::asin(s) / d2r;
    return env.lon_wes + margin <= lon && lon <= env.lon_wes + lon_secs[P] - margin && env.lat_sou + margin <= lat &&
           lat <= env.lat_sou + lat_secs[P] - margin;
}

namespace {
int grid_index(float v, float lo, float hi)
{
    const float f = hi == lo ? 127.5f : 255.0f * (v - lo) / (hi - lo);
    return std::isfinite(f) ? static_cast<int>(fltlim(f, 0.0f, 255.0f)) : 0;
}
}  // namespace

int terrain_col_of_x(float x) { return grid_index(x, ren.lox, ren.hix); }
int terrain_row_of_z(float z) { return grid_index(z, ren.hiz, ren.loz); }
