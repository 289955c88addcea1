// A clean user aircraft, flight state, settings, radios and mouse for the panel's tests, with
// the drawing calls recorded.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "PANEL_PRIVATE.H"
#include "HL_GRAPH.H"
#include "PILOT_IO.H"
#include "SCENERY.H"
#include "log_lines.H"
#include "panel_recorder.H"
#include "HL_CLOCK.H"
#include "HL_MENUS.H"
#include "HL_WINDOWS.H"
#include "shared_records.H"


// A needle as drawn: its angle (degrees clockwise from up), its pivot and the slot origin.
struct needle_seen {
    float angle, px, py, win_x, win_y;
};
// The needles of one kind among the recorded quads (found by their atlas cell), in order.
inline std::vector<needle_seen> needles_of_kind(int kind)
{
    std::vector<needle_seen> out;
    needle_shape n;
    if (!panel_needle_shape(kind, &n)) return out;
    for (const auto &c : panel_recorder::calls) {
        if (c.what != panel_recorder::QUAD || std::fabs(c.v[2] * 512.0f - n.x1) > 1e-3f ||
            std::fabs(c.v[3] * 512.0f - n.y1) > 1e-3f || std::fabs(c.v[7] * 512.0f - n.y2) > 1e-3f)
            continue;
        const float dx = c.v[4] - c.v[0], dy = c.v[5] - c.v[1];
        const float mx = 0.5f * (c.v[0] + c.v[12]), my = 0.5f * (c.v[1] + c.v[13]);
        const float a = std::atan2(dx, dy) * 57.29578f;
        out.push_back({a, mx + n.pivot * dx, my + n.pivot * dy, c.win_x, c.win_y});
    }
    return out;
}
// The same angle within 0.05 degrees, whole turns apart.
inline bool same_angle(float a, float b)
{
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return d < 0.05f || d > 359.95f;
}

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvtest::clear_shared_records();
        for (int &t : pln[0].ins_type) t = INS_EMPTY;
        msc.totl_time = 0.0f;
        msc.show_hotspots = 0;
        wnd.win_x = wnd.win_y = 0.0f;
        inp.mx = inp.my = -1000.0f;
        inp.mouse_clicked = inp.now_dragging = inp.delay_dragging = 0;
        prg.menu_up = -1;
        clk.prd = 0.02f;
        clk.elapsed_time = 0.0f;
        con.mtrstoft = 3.2808f;
        con.nm_to_sm = 1.15078f;
        con.rsctorpm = 9.5493f;
        ins_size_now = 1.0f;
        set.master_caution_timeout = 1e9f;  // no latch re-arming unless a test asks
        panel_pass_reset();
        sound_asked_clear();
        panel_recorder::install();
    }
    void TearDown() override
    {
        panel_recorder::restore();
        pln[0].num_engines = 0;
    }
    // Slot i holds type t at (x, y), size s, with a picture of w x h.
    static void slot(int i, int t, float x = 500, float y = 400, float s = 1, float w = 64, float h = 64)
    {
        pln[0].ins_type[i] = t, pln[0].ins_x[i] = x, pln[0].ins_y[i] = y, pln[0].ins_size[i] = s;
        pln[0].ins_delx[i] = w, pln[0].ins_dely[i] = h;
    }
    // One pass of the panel with the mouse pressed at (x, y) when asked (layout units), the
    // recorder cleared first; then the clocks move on by a frame.
    static void frame(bool click = false, float x = 0, float y = 0)
    {
        inp.mx = click ? x : -1000.0f, inp.my = click ? y : -1000.0f;
        inp.mouse_clicked = inp.now_dragging = click;
        panel_recorder::calls.clear();
        draw_panel();
        clk.elapsed_time += clk.prd;
        msc.totl_time += clk.prd;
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
