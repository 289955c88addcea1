// Pieces of the engine models that the propulsion room shares and the tests reach on their own.
#pragma once

// The charging battery back to engine 0's (a new run).
void engine_states_reset();

// A jet's density ratio at Mach `mach` for air of density ratio `sigma`: the bypass kind's
// ram or fan loss (kind 5 high bypass, 4 low bypass), the normal shock above Mach 1, and the
// loss beyond max_mach_eff.
float jet_density_ratio(int kind, float sigma, float mach, float max_mach_eff);

// One force sub-step (clk.prd) of the governor of constant-speed propeller e of the user
// plane in its normal mode: its blade pitch toward the speed its lever asks; nothing for
// another propeller or mode.
void constant_speed_pitch_step(int e);
