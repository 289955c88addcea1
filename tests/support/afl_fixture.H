// Airfoils for the airfoil tests: a zeroed record and the plain cambered section the
// editor starts from.
#pragma once

#include <cstring>
#include <memory>

#include "HL_TYPES.H"

namespace kvtest {

inline std::unique_ptr<airfoil_struct> zeroed_airfoil()
{
    auto a = std::make_unique<airfoil_struct>();
    std::memset(a.get(), 0, sizeof *a);
    return a;
}

// Set [rt][re] of the plain section, `lift` its zero-angle lift; no tables.
inline void plain_section(airfoil_struct &a, int rt, int re, float lift)
{
    a.re_num[rt][re] = 4.5f;
    a.t_rat[rt] = 0.1f;
    a.mach_div[rt] = 0.75f;
    a.clM[rt][re] = 0.102f;
    a.clB[rt][re] = lift;
    a.almin[rt][re] = -15.0f;
    a.almax[rt][re] = 15.0f;
}

// The plain section's shape parameters, shared by every set, with a 10-degree linear range.
inline void plain_shape(airfoil_struct &a)
{
    a.Llinrange = 10.0f;
    a.Lpow = 1.4f;
    a.Lstall = 1.6f;
    a.Ldrop1 = 0.1f;
    a.Lpowstl = 1.4f;
    a.Ldrop2 = 0.8f;
    a.Dmin = 0.0065f;
    a.DminCL = 0.2f;
    a.Dal10 = 0.0114f;
    a.Dpow = 2.3f;
    a.Bpower = 2.0f;
    a.cmal2 = -10.0f;
    a.cmal3 = 16.0f;
    a.cm1 = 0.05f;
    a.cm2 = -0.05f;
    a.cm3 = -0.025f;
    a.cm4 = -0.075f;
}

}  // namespace kvtest
