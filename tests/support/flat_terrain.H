// A level region for the flight model's tests: the terrain mesh laid flat at one height
// (100 m cells about the origin) and the two warships parked so that their decks stand at
// one height and move at one velocity under an aircraft over them.
#pragma once

#include "HL_TYPES.H"
#include "SCENERY.H"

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
