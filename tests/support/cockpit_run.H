// Vantrel run in this process on a fresh copy of the built installation (scenery and
// aircraft), a fatal alert ending the run, and the daylight the cockpit pictures are taken
// in. Needs a display (Xvfb in the test command).
#pragma once

#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "SHELL.H"
#include "picture_run.H"

namespace cockpit_run {

// Frame n: the forward view with the panel on the first frame, then noon at the aircraft
// with the cockpit lights off.
inline void noon_in_cockpit(long n)
{
    if (n == 0) APPLICATION_handlemenu(1000);
    msc.use_sys_time = 0;
    set.cockpit_lights_on = 0;
    msc.zulu_time = scene_run::zulu_for(12.0f, flt[0].lon);
}

// The program's exit status after `frames` frames with the caller's hooks.
inline int run(long frames, const scene_run::hooks &h) { return scene_run::run_on_test_install(frames, h); }

}  // namespace cockpit_run
