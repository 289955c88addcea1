// The joystick's outputs as the twelve numbered functions of the axis table (1 pitch .. 12
// sweep; 0 unused), read into a step's inputs and back, so a test can script and read them
// as one array.
#pragma once

#include "FLIGHT_MODEL.H"
#include "HL_TYPES_SET.H"
#include "PILOT_IO.H"

inline void read_joystick_axes(float (&v)[JOY_AXIS_FUNCTIONS], int fly)
{
    plane_inputs in;
    float *f[JOY_AXIS_FUNCTIONS] = {nullptr,         &in.YK_ptch, &in.YK_roll, &in.YK_hdng, &in.thro_axis,
                    &in.coll_axis,   &in.l_brake_add, &in.r_brake_add, &in.prop, &in.mixt,
                    &in.heat,        &in.vect_rqst, &in.swdi_rqst};
    for (int k = JOY_AXIS_PITCH; k < JOY_AXIS_FUNCTIONS; ++k) *f[k] = v[k];
    read_joystick(in, fly);
    for (int k = JOY_AXIS_PITCH; k < JOY_AXIS_FUNCTIONS; ++k) v[k] = *f[k];
}
