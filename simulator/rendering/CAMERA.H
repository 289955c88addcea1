// The camera step's own state that its tests reach.
#pragma once

// Smoothed copies of ren.circ_dist, circ_psi_rad and circ_the_rad: they persist across view
// changes, so a newly chosen orbit view swings from the last values to the requested ones.
extern float circ_dist_now, circ_psi_now, circ_the_now;
