// A small legacy (version 626 or 600) aircraft written member by member: two piston
// engines, a wing pair, a tail and three gear legs. The legacy-file tests convert it and
// the aircraft reader's fuzz target starts from it.
#pragma once

#include <cstdio>
#include <cstring>

#include "HL_TYPES.H"

namespace test_legacy_aircraft {

// Fills o, which the caller has zeroed.
inline void build(OLD_planestruct &o)
{
    std::strcpy(o.tailnum, "N-OLD-1");
    std::strcpy(o.author, "Legacy author");
    std::strcpy(o.descrip, "A legacy aircraft");
    for (int i = 0; i < 57; ++i) std::snprintf(o.Rafl0[i], 40, "root%d.afl", i);
    std::strcpy(o.Tafl1[36], "fuselage.afl");
    std::strcpy(o.wpn_name[3], "bomb.wpn");
    o.Xwpn_att[3] = 1.5f;
    o.num_engines = 2;
    o.prop_type[0] = o.prop_type[1] = 1;
    o.pmax = 300.0f;
    o.has_lanlite3 = 1;
    o.ail1_crat = 0.25f;
    o.vertcant[2] = 10.0f;
    o.vectarmY = 1.2f;
    o.vectarmZ = 0.5f;
    o.Croot[8] = 2.0f;
    o.Croot[20] = 1.1f;
    o.Croot[37] = 2.2f;
    o.Croot[45] = 3.3f;
    o.Croot[47] = 4.4f;
    o.part_eq[36] = 1;
    o.els[20] = 4;
    o.body_X[36][3][4] = 7.0f;
    o.anginc[8][2] = 3.0f;
    o.inc_ail[9][1] = 1;
    o.varsweepEQ[10] = 1;
    o.gear_type[52] = 2;
    o.gear_ynodef[53] = -1.5f;
    o.gear_znodef[53] = 9.0f;
    o.gear_tirrad[54] = 0.4f;
    o.gear_steers[52] = 1;
    o.gear_steers[53] = -1;
    o.is_hybrid_gear = 1;
    for (int k = 0; k < 5; ++k) o.gear_cyc_time[k] = 1.0f + k;
    o.num_tanks = 2;
    o.tank_rat[0] = o.tank_rat[1] = 0.3f;
    const float t12[2][3] = {{1, 2, 3}, {4, 5, 6}};
    std::memcpy(o.tank_xyz12, t12, sizeof t12);
    o.tank_xyz3[0] = 7;
    o.tank_xyz3[1] = 8;
    o.tank_xyz3[2] = 9;
    o.jett_xyz[0] = 1;
    o.jett_xyz[1] = 2;
    o.jett_xyz[2] = 3;
    for (int d = 0; d < 7; ++d) o.flap_dn[d] = 10.0f * (d + 1);
    o.phase_tvect_out_at_00 = 1;
    o.brake_co = 0.5f;
    o.cgZ = 2.0f;
    o.hstb_trim_up = 1.0f;
    o.hstab_type = 1;
    o.revthrust_eq[0] = 1;
    o.reversed_pitch[0] = -10.0f;
    o.gear_rat = 0.5f;
    o.the_eqlbm = 3.0f;
    o.stall_warn_aoa = 18.0f;
}

}  // namespace test_legacy_aircraft
