// A copy of the records the frame loop, windows and menus fill (the ones VEZEZU_clear_frame_records
// zeroes), which a fixture takes in its set-up and puts back in its tear-down.
#pragma once

#include <memory>

#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "HL_MOVIE.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "IO_ENV.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"

struct frame_records_copy {
    program_state_struct prg_{};
    clock_struct clk_{};
    data_paths_struct pth_{};
    display_struct dsp_{};
    std::unique_ptr<language_struct> lng_ = std::make_unique<language_struct>();
    map_view_struct mapv_{};
    window_struct wnd_{};
    input_struct inp_{};
    movie_struct mvi_{};
    std::unique_ptr<menus_struct> mnu_ = std::make_unique<menus_struct>();

    void take()
    {
        prg_ = prg, clk_ = clk, pth_ = pth, dsp_ = dsp, *lng_ = lng, mapv_ = mapv;
        wnd_ = wnd, inp_ = inp, mvi_ = mvi, *mnu_ = mnu;
    }
    void put_back() const
    {
        prg = prg_, clk = clk_, pth = pth_, dsp = dsp_, lng = *lng_, mapv = mapv_;
        wnd = wnd_, inp = inp_, mvi = mvi_, mnu = *mnu_;
    }
};
