// A clean user aircraft, flight state, settings, radios and mouse for the panel's tests, the
// drawing calls recorded and the stand-ins' keyed and per-engine calls noted as "what a b".
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "PANEL_PRIVATE.H"
#include "HL_GRAPH.H"
#include "PILOT_IO.H"
#include "SCENERY.H"
#include "panel_recorder.H"

inline std::vector<std::string> panel_told;

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(&pln[0], 0, sizeof pln[0]);
        std::memset(&flt[0], 0, sizeof flt[0]);
        std::memset(&set, 0, sizeof set);
        std::memset(&nav, 0, sizeof nav);
        for (int &t : pln[0].ins_type) t = INS_EMPTY;
        msc.totl_time = 0.0f;
        msc.show_hotspots = 0;
        mnw.win_x = mnw.win_y = 0.0f;
        mnw.mx = mnw.my = -1000.0f;
        mnw.mouse_clicked = mnw.now_dragging = mnw.delay_dragging = 0;
        mnw.menu_up = -1;
        mnw.prd = 0.02f;
        mnw.elapsed_time = 0.0f;
        con.mtrstoft = 3.2808f;
        con.nm_to_sm = 1.15078f;
        con.rsctorpm = 9.5493f;
        ins_size_now = 1.0f;
        set.master_caution_timeout = 1e9f;  // no latch re-arming unless a test asks
        panel_pass_reset();
        sound_standin_clear();
        panel_recorder::install();
        panel_told.clear();
        panel_standin_hook = [](const char *what, int a, int b) {
            panel_told.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b));
        };
    }
    void TearDown() override
    {
        panel_standin_hook = nullptr;
        panel_recorder::restore();
        pln[0].num_engines = 0;
    }
    // Slot i holds type t at (x, y), size s, with a picture of w x h.
    static void slot(int i, int t, float x = 500, float y = 400, float s = 1, float w = 64, float h = 64)
    {
        pln[0].ins_type[i] = t, pln[0].ins_x[i] = x, pln[0].ins_y[i] = y, pln[0].ins_size[i] = s;
        pln[0].ins_delx[i] = w, pln[0].ins_dely[i] = h;
    }
    // The battery feeds the bus; the avionics switch as asked.
    static void power(bool on, bool avionics = true)
    {
        set.battery_on = 1;
        set.avionics_on = avionics;
        pln[0].num_engines = pln[0].num_engines ? pln[0].num_engines : 1;
        flt[0].ENGN_bat_volt[0] = on ? 1.0f : 0.0f;
    }
};
