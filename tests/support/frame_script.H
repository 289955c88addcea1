// The frame loop on the platform's scripted backend, for tests that drive it by hand: a
// clean start of its state, the program's window, frames 20 ms apart and a scripted mouse.
#pragma once

#include <cstring>

#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "PLAT.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "HL_MENUS.H"
#include "IO_PRF.H"

namespace kvtest {

// The scripted backend in place and the frame loop's state as at start-up, running as `app`
// with the program table `table`.
inline void scripted_frame_start(int app, const program_hooks_struct &table = program_hooks_struct{})
{
    PLAT_use_scripted_backend();
    VEZEZU_clear_frame_records();
    program_hooks = table;
    app_id = app;
    VEZEZU_reset_frame_state();
    have_created_ibm_win = have_done_first_update = 0;
    gdone = 0;
    prg.menu_up = -1;
    clk.prd = 0.02f;
}

// The program's window, created as the start-up creates it (not yet painted).
inline void create_program_window()
{
    PLAT_register_class("Kestovar", IBM_handlewin);
    wnd.wind = PLAT_create_window("Kestovar", "Kestovar", 0, 0, 1024, 768, 16, 32);
    active_dc = wnd.wind;
}

// One frame, 20 ms after the previous one.
inline void scripted_frame()
{
    PLAT_script_advance_time(0.02);
    VEZEZU_event_proc();
}

// The longest the program rests between two frames once it has nothing to do, on the scripted
// clock that its waits move: its frames run until one came more than a minute after the one
// before (an idle program draws nothing in a minute) or twenty have not.
inline double scripted_rest_seconds()
{
    PLAT_script_pace(1);
    double longest = 0.0;
    for (int k = 0; k < 20 && longest <= 60.0; ++k) {
        const double t = PLAT_time_sec();
        scripted_frame();
        if (PLAT_time_sec() - t > longest) longest = PLAT_time_sec() - t;
    }
    PLAT_script_pace(0);
    return longest;
}

// Posts a mouse move to (x, y), layout units of the open window.
inline void post_mouse_move(float x, float y)
{
    const int px = (int)(layout_pixel_x(x + wnd.win_x) + 0.5f);
    const int py = (int)(dsp.y_res_now - layout_pixel_y(y + wnd.win_y) + 0.5f);
    PLAT_post_message(wnd.wind, PLAT_MSG_MOUSEMOVE, 0, PLAT_mouse_lparam(px, py));
}

// The mouse moves to (x, y) and the button goes down and up there, a frame each.
inline void scripted_click(float x, float y)
{
    post_mouse_move(x, y);
    PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONDOWN, 0, 0);
    scripted_frame();
    PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONUP, 0, 0);
    scripted_frame();
}

}  // namespace kvtest
