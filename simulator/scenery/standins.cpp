// Stand-ins for the scenery's services that have not landed yet, one block per module.
// Whoever lands a module deletes its block here: a service left without its real code
// then fails the link.
#include "SCENERY.H"

#include <cstring>

#include "HL_TYPES.H"
#include "IN_LINE.H"

// ---- In-region lists: the airports whose first runway lies in the region, and its VORs
// and NDBs; no menus or runway geometry yet.
int vor_lcl_to_wrl[200], vor_lcl_max = -1;
int ndb_lcl_to_wrl[200], ndb_lcl_max = -1;

namespace {
bool in_region(float lat, float lon)
{
    const int P = regn_planet();
    return lat >= env.lat_sou && lat <= env.lat_sou + lat_secs[P] && lon >= env.lon_wes &&
           lon <= env.lon_wes + lon_secs[P];
}
}  // namespace

void build_region_lists()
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
}

// ---- Default airport buildings and navaid sites: nothing is placed.
void place_default_buildings() {}

// ---- Linear features per mesh cell: the region keeps none yet.
const std::vector<vec_lin_struct> &regn_cell_lines(int, int, int)
{
    static const std::vector<vec_lin_struct> none;
    return none;
}
