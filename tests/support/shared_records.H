// The flight's shared records zeroed, as a test's set-up starts from them: every aircraft
// slot (pln, flt), the settings, the session, the network, the weather, the surroundings and
// the radios. A fixture calls it where its own set-up begins and then sets what it needs.
#pragma once

#include <cstring>

#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"

namespace kvtest {

inline void clear_shared_records()
{
    std::memset(pln, 0, sizeof pln);
    std::memset(flt, 0, sizeof flt);
    std::memset(&set, 0, sizeof set);
    std::memset(&msc, 0, sizeof msc);
    std::memset(&net, 0, sizeof net);
    std::memset(&atm, 0, sizeof atm);
    std::memset(&env, 0, sizeof env);
    std::memset(&nav, 0, sizeof nav);
}

}  // namespace kvtest
