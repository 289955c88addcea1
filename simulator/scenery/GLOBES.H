// The planet globes' strips, as the display lists hold them (for tests).
#pragma once

#include <vector>

struct globe_vertex {
    float n[3], st[2], p[3];
};
struct globe_strip {
    int tex;                            // texture slot: TEX_PLANET_WEST or TEX_PLANET_EAST
    std::vector<globe_vertex> v;        // quad strip: pairs of (band, band + 1)
};
// The strips of the globe in the local frame (unit 0) or of the unit sphere (unit 1).
std::vector<globe_strip> globe_strips(int unit);

// The region moved since the local list was compiled: a shift sets it (REGION, which draws
// nothing), compiling the list clears it.
extern bool globe_local_stale;
