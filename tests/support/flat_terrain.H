// A level region for the flight model's tests: the terrain mesh laid flat at one height
// (100 m cells about the origin) and the two warships parked so that their decks stand at
// one height and move at one velocity under an aircraft over them.
#pragma once

#include <cstring>
#include <memory>

#include "HL_TYPES.H"
#include "SCENERY.H"

// The region a test lays out (mesh, land use, extent, surface) put back as found when the
// fixture goes: a test that floods the region must not leave the next one over water.
class region_kept {
public:
    region_kept()
        : xyz_(new float[sizeof regn_xyz / sizeof(float)]), use_(new int[sizeof regn_landuse / sizeof(int)]),
          lox_(ren.lox), hix_(ren.hix), loz_(ren.loz), hiz_(ren.hiz), roughness_(env.roughness), surf_tex_(env.surf_tex)
    {
        std::memcpy(xyz_.get(), regn_xyz, sizeof regn_xyz);
        std::memcpy(use_.get(), regn_landuse, sizeof regn_landuse);
    }
    ~region_kept()
    {
        std::memcpy(regn_xyz, xyz_.get(), sizeof regn_xyz);
        std::memcpy(regn_landuse, use_.get(), sizeof regn_landuse);
        regn_mesh_changed();
        ren.lox = lox_, ren.hix = hix_, ren.loz = loz_, ren.hiz = hiz_;
        env.roughness = roughness_, env.surf_tex = surf_tex_;
    }
    region_kept(const region_kept &) = delete;
    region_kept &operator=(const region_kept &) = delete;

private:
    std::unique_ptr<float[]> xyz_;
    std::unique_ptr<int[]> use_;
    float lox_, hix_, loz_, hiz_, roughness_;
    decltype(env.surf_tex) surf_tex_;
};

inline void flat_terrain(float ground_y)
{
    for (int i = 0; i < REGN_I; ++i)
        for (int j = 0; j < REGN_J; ++j) {
            regn_xyz[i][j][0] = (i - 225) * 100.0f;
            regn_xyz[i][j][1] = ground_y;
            regn_xyz[i][j][2] = -(j - 200) * 100.0f;
        }
    ren.lox = -22500.0f, ren.hix = 22500.0f, ren.hiz = 20000.0f, ren.loz = -20000.0f;
    env.roughness = 0.0f;
    regn_mesh_changed();
}

// Level dry ground at height 0: no water, no ship or object under the aircraft, and a
// surface without bumps (pavement).
inline void level_dry_ground()
{
    std::memset(regn_landuse, 0, sizeof regn_landuse);
    env.over_carr = env.over_frig = env.over_obs = 0;
    env.surf_tex = TEX_RWY_LINE;
    flat_terrain(0.0f);
}

// The flat region raised or lowered so that the surface the aircraft meets, bumps of the
// surface code env.surf_tex included, stands exactly at ground_y at local (x, z).
inline void flat_surface_at(float ground_y, float x, float z)
{
    flat_terrain(ground_y);
    float vx = 0.0f, vy = 0.0f, vz = 0.0f;
    int i = 0, j = 0;
    const float h = terrain_height_at(x, z, &vx, &vy, &vz, &i, &j, 1, "test");
    flat_terrain(2.0f * ground_y - h);
}

// The deck of the carrier (boat 0) and of the frigate (boat 1): level, heading north, their
// steaming made up by the added velocity so that the deck moves at (vx, 0, vz).
inline void level_decks(float deck_y, float vx, float vz)
{
    const float deck[2] = {21.0f, 7.0f}, steaming[2] = {15.0f, 10.0f};
    for (int b = 0; b < 2; ++b) {
        env.boat_x[b] = env.boat_z[b] = 0.0f;
        env.boat_y[b] = deck_y - deck[b];
        env.boat_the[b] = env.boat_psi[b] = env.boat_phi[b] = 0.0f;
        env.boat_vthe[b] = env.boat_vpsi[b] = env.boat_vphi[b] = 0.0f;
        env.boat_vxi[b] = vx;
        env.boat_vzi[b] = vz + steaming[b];
    }
}
