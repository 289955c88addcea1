// The densest land-use place of the loaded region and the aircraft held over it, for the
// land-use timing and its test. The place is kept as a latitude and longitude: holding it in
// region coordinates would put the aircraft somewhere else after the region shifts around it.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "RENDERING.H"
#include "SCENERY.H"

namespace landuse_view {

// The items a cell's texture puts down at level 5: each record's chance, a path waypoint one.
inline float cell_items(int i, int j)
{
    if (regn_is_apt[i][j] || regn_planetex[i][j] >= 4000) return 0.0f;
    const int use = regn_landuse[i][j];
    if (use < 0 || use >= 97) return 0.0f;
    const int t = ren.tex_of_use[use];
    if (t < 0 || t >= LANDUSE_TEXES) return 0.0f;
    float n = 0.0f;
    for (int cat = 0; cat < 6; ++cat)
        for (const vec_spec_struct &r : landuse_spec[t][cat]) n += cat == 5 ? 1.0f : r.ran_chance;
    return n;
}

struct place {
    int i = -1, j = -1;   // the cell, in the region it was found in
    float items = 0.0f;   // expected within d cells at level 5
    double lat = 0.0, lon = 0.0;
};

// The cell with the most items within d cells around it; i < 0 when no cell has any. Cells
// nearer the region's edge than d are left out, their neighbourhood not loaded.
inline place densest(int d)
{
    const int P = regn_planet();
    const int imax = std::min(regn_imax[P], REGN_I - 1), jmax = std::min(regn_jmax[P], REGN_J - 1);
    d = std::max(1, d);
    std::vector<float> items(static_cast<size_t>(imax) * jmax);
    for (int i = 0; i < imax; ++i)
        for (int j = 0; j < jmax; ++j) items[static_cast<size_t>(i) * jmax + j] = cell_items(i, j);
    place best;
    best.items = -1.0f;
    for (int i = d; i < imax - d; ++i)
        for (int j = d; j < jmax - d; ++j) {
            float sum = 0.0f;
            for (int a = -d; a <= d; ++a)
                for (int b = -d; b <= d; ++b) sum += items[static_cast<size_t>(i + a) * jmax + (j + b)];
            if (sum > best.items) best.items = sum, best.i = i, best.j = j;
        }
    // Nothing to draw anywhere (the descriptions not read yet): no place.
    if (best.i < 0 || best.items <= 0.0f) return place{};
    const float x = 0.5f * (regn_xyz[best.i][best.j][0] + regn_xyz[best.i + 1][best.j + 1][0]);
    const float z = 0.5f * (regn_xyz[best.i][best.j][2] + regn_xyz[best.i + 1][best.j + 1][2]);
    const float y = regn_xyz[best.i][best.j][1];
    float lat = 0.0f, lon = 0.0f, el = 0.0f;
    latlonel_with_xyz(&lat, &lon, &el, x, y, z);
    best.lat = lat, best.lon = lon;
    return best;
}

// Holds the aircraft agl metres over the place, level and still. Called before the flight
// model's step and again before the drawing, so the camera, the region and the drawn window
// all follow the place.
inline void hold(const place &p, float agl)
{
    flt_struct &a = flt[0];
    float x, y, z;
    xyz_with_latlonel(&x, &y, &z, p.lat, p.lon, 0.0);
    float vx = 0.0f, vy = 0.0f, vz = 0.0f;
    int ic = 0, jc = 0;
    const float ground = terrain_height_at(x, z, &vx, &vy, &vz, &ic, &jc, 0, "landuse_view");
    a.x = x;
    a.z = z;
    a.y = ground + agl;
    a.double_x = a.x;
    a.double_y = a.y;
    a.double_z = a.z;
    a.the = a.phi = 0.0f;
    a.P = a.Q = a.R = 0.0f;
    a.vx = a.vy = a.vz = 0.0f;
    euler_to_quat(a.the, a.psi, a.phi, a.q);
}

}  // namespace landuse_view
