// Airfoils for the airfoil tests: a zeroed record and the plain cambered section the
// editor starts from (the editor's own defaults, IO_AFL).
#pragma once

#include <cstring>
#include <memory>

#include "HL_TYPES.H"
#include "IO_AFL.H"

namespace kvtest {

inline std::unique_ptr<airfoil_struct> zeroed_airfoil()
{
    auto a = std::make_unique<airfoil_struct>();
    std::memset(a.get(), 0, sizeof *a);
    return a;
}

// Set [rt][re] of the plain section, `lift` its zero-angle lift; no tables.
inline void plain_section(airfoil_struct &a, int rt, int re, float lift) { afl_default_section(a, rt, re, lift); }

// The plain section's shape parameters, shared by every set, with a 10-degree linear range.
inline void plain_shape(airfoil_struct &a)
{
    a.Llinrange = 10.0f;
    afl_default_shape(a);
}

}  // namespace kvtest
