// A bare user aircraft in slot 0 for the aerodynamic force sources: no parts until a test
// adds them, standard sea-level air, the flight state's angles level and every multiplier 1.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "ELEMENTS.H"
#include "FLIGHT_MODEL.H"
#include "HL_PARTS.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "HL_CLOCK.H"
#include "HL_TYPES.H"
#include "IO_UTILS.H"

class AeroTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VEZEZU_set_constants();
        app_id = APP_VANTREL;
        std::memset(&pln[0], 0, sizeof pln[0]);
        std::memset(&flt[0], 0, sizeof flt[0]);
        wing_layout(0);  // the bare aircraft's kept edge-vortex shares, not an aircraft loaded before
        vantrel_out = nullptr;
        prg.cycout = 0;
        clk.prd = 0.05f;
        msc.totl_time = 0.0f;
        env.local_y_cg = 0.0f;
        set.parachute_on = 0;
        set.chute_deploy_rat = 0.0f;
        con.lcl_r_met = 1.225f;
        con.lcl_a = 340.0f;
        con.planet_mu_air = 1.79e-5f;
        flt_struct &f = flt[0];
        f.cos_the = f.cos_psi = f.cos_phi = f.cos_alph = f.cos_beta = 1.0f;
        for (int p = 0; p < ACF_PARTS; ++p) {
            f.cos_act_dihed[p] = f.cos_act_sweep[p] = 1.0f;
            f.CL_grndeffect[p] = f.CD_grndeffect[p] = 1.0f;
            for (float &q : f.Q_centroid_MULT[p]) q = 1.0f;
        }
        elem_table_sharing(0);
    }
    void TearDown() override
    {
        vantrel_out = nullptr;
        prg.cycout = 0;
    }

    // The table angle of row r: 1-degree steps to -20, tenths to +20, 1-degree steps beyond.
    static float row_angle(int r)
    {
        if (r <= 160) return -180.0f + r;
        if (r <= 560) return -20.0f + (r - 160) / 10.0f;
        return 20.0f + (r - 560);
    }

    // Every table of the part: cl = slope x angle, constant cd and cm, Reynolds numbers 1 to 3.
    static void linear_tables(int part, float slope, float cd, float cm)
    {
        airfoil_struct &foil = pln[0].afl[part];
        for (int rt = 0; rt < 2; ++rt)
            for (int re = 0; re < 2; ++re) {
                foil.clM[rt][re] = slope;
                foil.clB[rt][re] = 0.0f;
                foil.re_num[rt][re] = re ? 3.0f : 1.0f;
                for (int r = 0; r < AFL_ROWS; ++r) {
                    foil.cl[rt][re][r] = slope * row_angle(r);
                    foil.cd[rt][re][r] = cd;
                    foil.cm[rt][re][r] = cm;
                }
            }
        foil.mach_div[0] = foil.mach_div[1] = 0.9f;
        foil.t_rat[0] = foil.t_rat[1] = 0.12f;
    }

    // A straight, flat wing-type part of els elements, each of area `area` and chord `chord`,
    // its root at (x, y, z), with linear tables and every finite-wing factor 1.
    static void wing_part(int part, int els, float x, float y, float z, float element_len, float area = 1.0f,
                          float chord = 1.0f)
    {
        pln_struct &a = pln[0];
        a.part_eq[part] = 1;
        a.els[part] = els;
        a.Xarm[part] = x, a.Yarm[part] = y, a.Zarm[part] = z;
        a.element_len[part] = element_len;
        a.semilen_SEG[part] = a.semilen_JND[part] = element_len * els;
        a.lat_sign[part] = 1.0f;
        a.al_D_al0[part] = a.cl_D_cl0[part] = a.cm_D_cm0[part] = 1.0f;
        a.alpha_max[part] = 15.0f;
        a.Croot[part] = a.Ctip[part] = chord;
        for (int e = 0; e < els; ++e) a.s[part][e] = area, a.mac[part][e] = chord;
        linear_tables(part, 0.1f, 0.01f, 0.0f);
        // Four airfoils of their own: every table is looked up.
        std::strcpy(a.Rafl0[part], "root low"), std::strcpy(a.Rafl1[part], "root high");
        std::strcpy(a.Tafl0[part], "tip low"), std::strcpy(a.Tafl1[part], "tip high");
        elem_table_sharing(0);
    }

    // Engine e: a piston engine turning a propeller of radius `radius` at body point (x, y, z).
    static void propeller(int e, float radius, float x, float y, float z, float wash)
    {
        pln_struct &a = pln[0];
        flt_struct &f = flt[0];
        a.num_engines = a.num_thrustpoints = e + 1;
        a.engn_type[e] = ENGN_TYPE_PISTON_CARB;
        a.prop_type[e] = 0;
        a.prop_dir[e] = 1.0f;
        a.semilen_SEG[e] = radius;
        a.Xarm[e] = x, a.Yarm[e] = y, a.Zarm[e] = z;
        f.POINT_XYZ[e][0] = x, f.POINT_XYZ[e][1] = y, f.POINT_XYZ[e][2] = z;
        f.DVinc[e] = wash;
    }

    // The air from straight ahead at speed V.
    static void fly_at(float V)
    {
        flt_struct &f = flt[0];
        f.AV_msc = V;
        f.vz_air_on_acf = V;
        f.Qstatic = 0.5f * con.lcl_r_met * V * V;
    }
};
