// The instruments of slot 0 as in a flight under way, for tests that start one without the
// simulator's flight set-up.
#pragma once

#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"

// The gyros spun up on their vacuum, reading the attitude and heading the aircraft has.
inline void gyros_spun_up()
{
    flt[0].vacuum = 1.0f;
    for (int g = 0; g < 2; ++g) {
        nav.gyro_spin[g] = 1;
        nav.the[g] = flt[0].the, nav.phi[g] = flt[0].phi, nav.psi_mag[g] = flt[0].psi_mag;
    }
}

// The gyros spun up, and the battery, the avionics and the generators on, the battery charged.
inline void instruments_running()
{
    gyros_spun_up();
    set.battery_on = set.avionics_on = 1;
    for (int i = 0; i < 8; ++i) flt[0].ENGN_bat_volt[i] = 1.0f, set.generators_on[i] = 1;
}
