// The region's terrain in the 3-D scene: the library's terrain drawer over the region mesh,
// with the land-use and border textures the region prepared, water flowing with the
// weather's waves, and only the cells whose corner lies in the view footprint.
#include <GL/gl.h>

#include <cmath>

#include "HL_MAP_PLOT.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "RENDERING.H"
#include "SCENERY.H"

terrain_mesh region_terrain_mesh()
{
    terrain_mesh m = region_mesh(regn_xyz);
    m.generation = regn_mesh_generation;  // the region's arrays are kept until it changes
    m.waves = true;
    m.wave_dir = static_cast<float>(atm.wave_dir);
    m.wave_speed = atm.wave_speed;
    return m;
}

namespace {

// Marks the cells of the plot window whose node, moved half a cell north-east, lies in the
// view footprint.
void mark_cells_in_view()
{
    const int P = regn_planet();
    const float rows = static_cast<float>(regn_jmax[P]) / static_cast<float>(lat_secs[P]) / (1852.0f * 60.0f);
    const float h = 0.5f / rows, k = h * std::cos(static_cast<float>(env.lat_sou) * 3.14159265f / 180.0f);
    view_box_setup(static_cast<float>(intround(4.0f * std::sqrt(h * h + k * k))));
    const int i1 = intlim(ren.i1_plot, 0, regn_imax[P] - 1), i2 = intlim(ren.i2_plot, 0, regn_imax[P] - 1);
    const int j1 = intlim(ren.j1_plot, 0, regn_jmax[P] - 1), j2 = intlim(ren.j2_plot, 0, regn_jmax[P] - 1);
    ren.i1_plot = i1, ren.i2_plot = i2, ren.j1_plot = j1, ren.j2_plot = j2;
    for (int i = i1; i <= i2; ++i)
        for (int j = j1; j <= j2; ++j) {
            const float *p = regn_xyz[i][j];
            regn_inrange[i][j] = in_view_footprint(p[0] + h, p[2] - k) ? 1 : 0;
        }
}

}  // namespace

void draw_terrain()
{
    mark_cells_in_view();
    terrain_mesh m = region_terrain_mesh();
    // Past about 12 km far blocks go out as one quad where that moves the ground by less than
    // a pixel: the cells there are a few pixels each, and their triangles cost more than their fill.
    const int ic = intlim(ren.ic_plot, 0, regn_imax[regn_planet()] - 1);
    const int jc = intlim(ren.jc_plot, 0, regn_jmax[regn_planet()] - 1);
    const float *p = regn_xyz[ic][jc], *pi = regn_xyz[ic + 1][jc], *pj = regn_xyz[ic][jc + 1];
    const float cell = fltmax2(std::hypot(pi[0] - p[0], pi[2] - p[2]), std::hypot(pj[0] - p[0], pj[2] - p[2]));
    m.coarse_rings = cell > 1.0f ? intround(12000.0f / cell) : 0;
    m.coarse_tolerance = fltlim(ren.FOV, 1.0f, 170.0f) * (3.14159265f / 180.0f) / 1024.0f;
    for (int k = 0; k < 3; ++k) m.eye[k] = ren.view_xyz[k];
    terrain_draw_mesh(m, 3, 0, 1);
}
