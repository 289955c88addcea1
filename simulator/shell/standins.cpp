// Stand-ins of the shell's own modules that other issues build (the windows, the input
// window): ordinary definitions, one block per module, deleted with the real code.
#include "SHELL.H"

// ---- Windows whose handlers have not landed: their frame and close boxes.
#include "HL_BTN.H"
void sim_window_handler(int)
{
    BTN_fillwin(1, 18);
    BTN_zap_boxes(0);
}

// ---- Input window: until it lands, a first controller with no axis assigned gets roll on
// its first axis, pitch on its second and, when its kind is known, yaw on its right stick.
#include "HL_TYPES.H"
#include "PILOT_IO.H"
void joy_default_axes()
{
    for (int f : mnw.joy_AXIS_use)
        if (f != 0) return;
    int right_x = -1;
    if (!joy_first_controller(&right_x)) return;
    auto assign = [](int slot, int f) {
        mnw.joy_AXIS_use[slot] = f;
        if (!(mnw.lo_raw_dat[slot] < mnw.hi_raw_dat[slot])) {
            mnw.lo_raw_dat[slot] = -100;
            mnw.hi_raw_dat[slot] = 100;
        }
    };
    assign(0, 2);
    assign(1, 1);
    if (right_x > 1 && right_x < 15) assign(right_x, 3);
}
