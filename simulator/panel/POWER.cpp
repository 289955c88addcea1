// Electrical power of the user aircraft: the bus from the battery or the turning engines,
// the avionics master and the inverters.
#include "PANEL_PRIVATE.H"

#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"

namespace {
// Engines the aircraft has, within the 8 the records hold.
int engines() { return pln[0].num_engines < 0 ? 0 : (pln[0].num_engines > 8 ? 8 : pln[0].num_engines); }
}  // namespace

float bus_power_ratio()
{
    const flt_struct &f = flt[0];
    if (kind_failed(f, FAIL_ELECTRICAL_BUS)) return 0.0f;
    // At least one term, even with no engines.
    const int n = engines() > 0 ? engines() : 1;
    float sum = 0.0f;
    for (int e = 0; e < n; ++e) sum += set.battery_on ? f.ENGN_bat_volt[e] : f.ENGN_N1_[e] / 10.0f;
    if (!(sum > 0.0f)) return 0.0f;  // also a value that is no number
    return sum > 1.0f ? 1.0f : sum;
}

int bus_has_power() { return bus_power_ratio() > 0.01f ? 1 : 0; }

int avionics_have_power() { return set.avionics_on && bus_power_ratio() > 0.01f ? 1 : 0; }

int generator_on()
{
    for (int e = 0; e < engines(); ++e)
        if (set.inverter_on[e] && !kind_failed(flt[0], FAIL_INVERTER_FIRST + e)) return 1;
    return 0;
}

bool glass_displays_alive() { return avionics_have_power() && !kind_failed(flt[0], FAIL_GLASS_DISPLAYS); }
