// The synthesized radio navaids of Earth: VOR-DMEs, NDBs and ILSs laid out
// from the airports with a fixed seed.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "world_data.H"

struct world_nav_counts {
    int vor = 0, ndb = 0, ils = 0;
    int vor_full = 0, ndb_full = 0, ils_full = 0;   // left out: no free frequency in the area
};

// Channels, in the files' units: VOR and localizer channels in 1/100 MHz, NDB in kHz.
std::vector<int> world_vor_channels();
std::vector<int> world_loc_channels();
std::vector<int> world_ndb_channels();
// The distance (nm) inside which two navaids of one type never share a frequency.
double world_frequency_separation(int type);

void world_make_navaids(const std::vector<world_apt> &apt, std::vector<world_nav> &nav, world_nav_counts &counts,
                        uint64_t seed);

// Points near which navaids of one kind were placed, for neighbour searches (1-degree cells).
struct world_grid {
    std::vector<std::vector<int>> cells = std::vector<std::vector<int>>(180 * 360);
    static int cell(double lat, double lon);
    void add(int index, double lat, double lon) { cells[size_t(cell(lat, lon))].push_back(index); }
    // Calls f(index) for every index in the cells within nm of the point (a superset of the circle).
    template <class F>
    void near(double lat, double lon, double nm, F f) const;
};

template <class F>
void world_grid::near(double lat, double lon, double nm, F f) const
{
    const double dlat = nm / 60.0 + 1.0;
    const int la0 = std::max(0, int(std::floor(lat - dlat)) + 90), la1 = std::min(179, int(std::floor(lat + dlat)) + 90);
    for (int la = la0; la <= la1; la++) {
        const double edge = std::min(89.0, std::max(std::fabs(la - 90.0), std::fabs(la - 89.0)));
        const double c = std::cos(edge * WORLD_DEG);
        const double dlon = c > 1e-3 ? nm / (60.0 * c) + 1.0 : 360.0;
        const int lo0 = dlon >= 180.0 ? 0 : int(std::floor(lon - dlon));
        const int lo1 = dlon >= 180.0 ? 359 : std::min(lo0 + 359, int(std::floor(lon + dlon)));
        for (int lo = lo0; lo <= lo1; lo++) {
            const int w = ((lo + 180) % 360 + 360) % 360;
            for (int i : cells[size_t(la * 360 + w)]) f(i);
        }
    }
}
