// Stand-ins for the scenery's services that have not landed yet, one block per module.
// Whoever lands a module deletes its block here: a service left without its real code
// then fails the link.
#include "SCENERY.H"

#include <cstring>

#include "HL_TYPES.H"
#include "IN_LINE.H"

// ---- Precipitation cells: a cell's block is cleared, no rain is drawn into it.
void reset_terrain_block(int c, int r)
{
    const int P = regn_planet();
    if (c < 0 || c >= lon_secs[P] || r < 0 || r >= lat_secs[P]) return;
    const int i0 = c * 256 / lon_secs[P], i1 = intmin2((c + 1) * 256 / lon_secs[P], 255);
    const int j0 = r * 256 / lat_secs[P], j1 = intmin2((r + 1) * 256 / lat_secs[P], 255);
    for (int i = i0; i <= i1; ++i)
        for (int j = j0; j <= j1; ++j) precip_grid[i][j] = 0.0f;
}

// ---- Linear features per mesh cell: the region keeps none yet.
const std::vector<vec_lin_struct> &regn_cell_lines(int, int, int)
{
    static const std::vector<vec_lin_struct> none;
    return none;
}
