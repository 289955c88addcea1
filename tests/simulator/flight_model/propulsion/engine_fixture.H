// A user aircraft in slot 0 for the engine models, in SI units as a load leaves it: one
// engine of a kind the test picks, turning a propeller through its own clutch, standard
// sea-level air, a full battery, engines lubricated; no report.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "ENGINES.H"
#include "FLIGHT_MODEL.H"
#include "HL_PARTS.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "HL_CLOCK.H"
#include "HL_TYPES.H"
#include "IO_UTILS.H"
#include "shared_records.H"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VEZEZU_set_constants();
        app_id = APP_VANTREL;
        kvtest::clear_shared_records();
        fm_services = {};
        vantrel_out = nullptr;
        prg.cycout = 0;
        clk.puff1 = 0;
        prg.is_corvelle = 0;
        clk.prd = 0.01f;
        con.lcl_r_met = 1.225f;
        con.lcl_sig = 1.0f;
        con.lcl_P_pas = 101325.0f;
        con.lcl_T_cel = 15.0f;
        engine_states_reset();
        engine(0, ENGN_TYPE_PISTON_INJECTED);
    }
    void TearDown() override
    {
        fm_services = {};
        prg.cycout = 0;
        vantrel_out = nullptr;
    }

    // Engine e of `kind` and its propeller: 150 kW at 280 rad/s red line, idle 70 rad/s,
    // propeller of 2 kg m2 on a 1:1 gear, engine of 0.5 kg m2.
    static void engine(int e, int kind, int prop_type = 0)
    {
        pln_struct &a = pln[0];
        flt_struct &f = flt[0];
        a.num_engines = a.num_thrustpoints = e + 1 > a.num_engines ? e + 1 : a.num_engines;
        a.engn_type[e] = kind;
        a.prop_type[e] = prop_type;
        a.prop_dir[e] = 1.0f;
        a.prop_gear_rat[e] = 1.0f;
        a.mi_prop_rpm[e] = 2.0f;
        a.mi_engn_rpm[e] = 0.5f;
        a.num_blades[e] = 2.0f;
        a.power_max = 150000.0f;
        a.RSC_redline_ENGN = 280.0f;
        a.RSC_idlespeed_ENGN = 70.0f;
        a.trq_max_eng = a.power_max / a.RSC_redline_ENGN;
        a.throt_max_FWD = 1.0f;
        a.idle_rat[0] = a.idle_rat[1] = 1.0f;
        a.starter_rat = 1.0f;
        a.battery_rat = 1.0f;
        a.trans_loss = 0.0f;
        a.mp_max = 30.0f;
        a.spooltime_prop = 5.0f;
        a.spooltime_jet = 5.0f;
        a.SFC[e] = 1e-7f;
        f.ENGN_oil_lube_rat[e] = 1.0f;
        f.ENGN_bat_volt[e] = 1.0f;
        f.ENGN_mixt[e] = 1.0f;
        set.clutch_engage = 1;
        set.clutch_ratio[e] = 1.0f;
    }
};
