// The pilot's inputs of a step, gathered once into each plane's input record, the one record
// the flight model reads. The network's and plug-ins' overrides come first: they wrote the
// controls the step starts from. Then the devices, the keys and the hardware move them, in
// that order.
#include "FLIGHT_MODEL.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "LINKS.H"
#include "PILOT_IO.H"
#include "SHELL.H"

namespace {

plane_inputs inputs[PLANE_SLOTS];

}  // namespace

void read_inputs(int n)
{
    n = intlim(n, 1, PLANE_SLOTS);
    for (int p = 0; p < n; ++p) {
        plane_inputs in = inputs_as_left(p);
        if (p == 0) {
            // Devices: the joystick, its buttons and the console's cycle (the pilot's own
            // flight, or a paused one whose buttons still work).
            if (prg.paused || pilot_flies(0)) read_joystick(in, 1);
            // What the devices are set up to move, as the joystick's reading left it.
            for (int f : dvc.joy_AXIS_use)
                if (f == JOY_AXIS_COLLECTIVE) in.collective_axis = 1;
            in.console_levers = dvc.eq_cirrusII_fun || dvc.eq_cirrusII_app;
            in.pedals = dvc.eq_ped_wibrk ? 2 : dvc.eq_ped_nobrk ? 1 : 0;
            in.raw_axes = net.getting_rawjoy[0] || net.getting_rawjoy[1] || net.getting_rawjoy[2];
            in.yaw_sensitivity = dvc.joy_sens_rat[2];
            for (int k = 0; k < 3; ++k) in.damping[k] = dvc.damp_rat[k];
            // Keys.
            keypad_yoke_keys(in);
            in.fire = inp.fire_key_is_down != 0;
            // Hardware: the console's stick.
            console_stick(in);
            // The network's and plug-ins' overrides wrote the controls the step started from;
            // the joystick and the console leave the axes they own alone.
        }
        inputs[p] = in;
    }
    // Paused, the plane takes what the pilot moved without a step.
    if (prg.paused) hold_inputs(0, inputs[0]);
}

const plane_inputs &step_inputs(int p) { return inputs[intlim(p, 0, PLANE_SLOTS - 1)]; }
