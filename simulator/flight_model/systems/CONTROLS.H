// The stages of the user plane's controls update that this folder keeps: the autopilot and
// flight director, and the augmentation that makes the flight controls. Private to the
// flight model (and its tests).
#pragma once

// Authority of automatic inputs this frame (1 at or below twice the stall speed, falling
// with the square of the speed above it to 0.01), and the pitch servo's gain (0.25 with a
// collective). Written by the control mixing before the autopilot runs.
extern float ctl_authority_k;
extern float ctl_pitch_gain;

// Whether plane p's pedals follow the slip by themselves: a helicopter with a tail rotor while
// the coordination setting is on (the control mixing then writes the pedals each frame).
bool pedals_follow_slip(int p);

// The autopilot, autothrottle and flight-director bars of plane p (slot 0).
void autopilot_stage(int p);
// Limits, trims, augmentation, hydraulic authority and control failures into FC_*.
void augmentation_stage(int p);

// Forget every kept value of the three modules (take-over flags, timers, mode edges,
// integrals): a new headless run or a test starts from here.
void user_controls_reset();
void autopilot_reset();
void augmentation_reset();
