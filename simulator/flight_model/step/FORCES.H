// Pieces of the force build-up sub-step that the tests reach on their own.
#pragma once

// Grey-out: rgb_gload lags (one-second time constant) towards the dimming of a normal load
// factor of g_nrml, full from 7 g to none at 10 g; 1 when the option is off.
void grey_out(float g_nrml, float dt);
