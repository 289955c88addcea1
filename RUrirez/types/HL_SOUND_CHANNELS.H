// The simulator's sound channels by name: the flight model, the panel, the scene and the
// sound module all start and tune channels, and each names them from this one table. The
// aircraft's channels 16-58 load the effect files in this order (COCKPIT_SOUNDS).
#pragma once

enum {
    SND_ENGINE_FIRST = 0,      // 0-7: each engine's loop
    SND_PROP_FIRST = 8,        // 8-15: each propeller's or rotor's loop
    SND_ROAR = 16,             // "rev_thrust.wav": afterburners, reversers and rockets
    SND_RUMBLE = 17,           // "rumble.wav": the wheels on the ground
    SND_WIND = 18,             // "wind.wav"
    SND_RAIN = 19,             // "rain.wav"
    SND_HAIL = 20,             // "hail.wav"
    SND_THUNDER = 21,          // "thunder.wav"
    SND_STALL_HORN = 22,       // "stal.wav": the stall and gear horn
    SND_ENGINE_START = 23,     // "eng_start.wav"
    SND_FLAPS = 24,            // "flap.wav"
    SND_VARIO_SINK = 25,       // "desc.wav": the variometer's sink tone
    SND_VARIO_CLIMB = 26,      // "clim.wav": the variometer's climb tone
    SND_GEAR = 27,             // "gear.wav": the gear handle and motor
    SND_ROLL_DRY = 28,         // "lrun.wav": a wheel touching a dry runway
    SND_ROLL_WET = 29,         // "lwet.wav": a wheel touching a wet runway
    SND_ROLL_OFF_RUNWAY = 30,  // "loff.wav": a wheel touching grass or dirt
    SND_SPLASH = 31,           // "lwat.wav": the hull or floats in water
    SND_CRASH = 32,            // "boom.wav": a crash or a hard touchdown
    SND_HAIL_STRIKE = 33,      // "hail_impact.wav"
    SND_SINK_RATE = 34,        // "sink.wav": the ground-proximity sink-rate call
    SND_PULL_UP = 35,          // "pull.wav"
    SND_TOO_LOW_GEAR = 36,     // "gwrn.wav"
    SND_GLIDE_SLOPE = 37,      // "glid.wav": below the glide slope
    SND_MINIMUMS = 38,         // "mini.wav": the radio altimeter's decision height
    SND_WIND_SHEAR = 39,       // "wshr.wav"
    SND_CAUTION = 40,          // "caut.wav": the autopilot's disconnect
    SND_CALLOUT_1000 = 41,     // "1000ft.wav"; 41-51 the height call-outs 1000 ft down to 10 ft
    SND_MORSE_DOT = 52,        // "mdot.wav": a navaid's identifier
    SND_MORSE_DASH = 53,       // "mdas.wav"
    SND_OUTER_DASH = 54,       // "dash_OUTER.WAV": the marker beacons
    SND_MIDDLE_DOT = 55,       // "dot_MIDDLE.WAV"
    SND_MIDDLE_DASH = 56,      // "dash_MIDDLE.WAV"
    SND_INNER_DOT = 57,        // "dot_INNER.WAV"
    SND_TRAFFIC = 58,          // "tcas.wav": the moving map's traffic alert
    SND_AIRCRAFT_LAST = SND_TRAFFIC,
    SND_CHATTER_FIRST = 59,    // 59-108: radio chatter, files drawn from the chatter folder
    SND_CHATTER_LAST = 108,
};
