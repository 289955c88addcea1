// Stand-ins for the scenery's services that have not landed yet, one block per module.
// Whoever lands a module deletes its block here: a service left without its real code
// then fails the link.
#include "SCENERY.H"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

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
    // A busy region holds more airports than the list: it keeps those nearest the region's
    // middle, where the flight is, and the selected one, in the order of vec_apt. The first
    // ones by id would be heliports with numbers for names.
    const int P = regn_planet();
    const float mid_lat = static_cast<float>(env.lat_sou) + 0.5f * static_cast<float>(lat_secs[P]);
    const float mid_lon = static_cast<float>(env.lon_wes) + 0.5f * static_cast<float>(lon_secs[P]);
    const float squeeze = std::cos(mid_lat * 0.0174533f);
    std::vector<std::pair<float, int>> near;
    for (int a = 0; a < static_cast<int>(vec_apt.size()); ++a) {
        vec_apt_struct &apt = vec_apt[a];
        apt.inreg = !apt.rwy.empty() && in_region(apt.rwy[0].lat, apt.rwy[0].lon);
        if (!apt.inreg) continue;
        const float dlat = apt.rwy[0].lat - mid_lat, dlon = (apt.rwy[0].lon - mid_lon) * squeeze;
        near.push_back({a == msc.loc_apt_wrl ? -1.0f : dlat * dlat + dlon * dlon, a});
    }
    if (near.size() > APT_LCL_SLOTS) {
        std::nth_element(near.begin(), near.begin() + APT_LCL_SLOTS, near.end());
        near.resize(APT_LCL_SLOTS);
        std::sort(near.begin(), near.end(), [](const auto &x, const auto &y) { return x.second < y.second; });
    }
    for (const auto &n : near) apt_lcl_to_wrl[++apt_lcl_max] = n.second;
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
