// The failure kinds of a plane and the modes each can be in, by name: flt[p].fail_stat holds
// one mode per kind and fail_tm_v its value. The flight model, the panel, the shell and the
// network test and set kinds through these names; the comment quotes the row the failures
// window shows for the kind. Some kinds carry two roles on purpose and keep one number.
// kind_failed, the one test of a failed kind, stands with the flight record (HL_TYPES_FLT.H).
#pragma once

enum {
    FAIL_VACUUM = 0,             // "vacuum system"
    FAIL_PITOT_STATIC = 1,       // "pitot-static system": the airspeed dials hold their reading
    FAIL_ATTITUDE_GYRO = 2,      // "attitude indicator 1": the attitude gyros
    FAIL_ALTIMETER = 3,          // "altimeter": the dial altimeters hold
    FAIL_TURN_COORDINATOR = 4,   // "turn coordinator"
    FAIL_HEADING_GYRO = 5,       // "heading indicator": the heading gyro
    FAIL_VERTICAL_SPEED = 6,     // "vertical speed indicator": the vertical speed readings hold
    FAIL_GLASS_DISPLAYS = 7,     // "glass displays": they go blank
    FAIL_MAP_DISPLAY = 8,        // "moving maps": the maps, ground speed and flap bar go blank
    FAIL_NAV1 = 9,               // "NAV 1 receiver"
    FAIL_NAV2 = 10,              // "NAV 2 receiver"
    FAIL_ADF1 = 11,              // "ADF 1 receiver"
    FAIL_ADF2 = 12,              // "ADF 2 receiver"
    FAIL_GPS = 13,               // "GPS"
    FAIL_DME = 14,               // "DME"
    FAIL_LOCALIZER = 15,         // "localizer"
    FAIL_GLIDE_SLOPE = 16,       // "glide slope": needs the localizer too
    FAIL_AILERON_JAMMED_RIGHT = 17,  // "aileron jammed right": roll held to 0..1
    FAIL_AILERON_JAMMED_LEFT = 18,   // "aileron jammed left": roll held to -1..0
    FAIL_ELEVATOR_JAMMED_DOWN = 19,  // "elevator jammed down": pitch held to -1..0
    FAIL_ELEVATOR_JAMMED_UP = 20,    // "elevator jammed up": pitch held to 0..1
    FAIL_RUDDER_JAMMED_RIGHT = 21,   // "rudder jammed right": yaw held to 0..1
    FAIL_RUDDER_JAMMED_LEFT = 22,    // "rudder jammed left": yaw held to -1..0
    FAIL_AILERON_TRIM = 23,      // "aileron trim"
    FAIL_ELEVATOR_TRIM = 24,     // "elevator trim"
    FAIL_RUDDER_TRIM = 25,       // "rudder trim"
    FAIL_SPEED_BRAKES = 26,      // "speed brakes"
    FAIL_SPOILERS = 27,          // "spoilers"
    FAIL_LEFT_FLAPS = 28,        // "left flaps"
    FAIL_RIGHT_FLAPS = 29,       // "right flaps"
    FAIL_SLATS = 30,             // "slats"
    FAIL_THROTTLE_QUADRANT = 31, // "throttle quadrant"
    FAIL_GEAR_FIRST = 32,        // "landing gear 1"-"landing gear 6": the actuators of gear legs 67-72
    FAIL_GEAR_LAST = 37,
    FAIL_TIRE_FIRST = 37,        // "landing gear 6, tire 1"-"tire 6": the tyres of gear legs 67-72
    FAIL_TIRE_LAST = 42,
    FAIL_ANTI_ICE = 42,          // "tire 6, anti-ice": the last tyre's kind
    FAIL_COCKPIT_LIGHTS = 43,    // "cockpit lights"
    FAIL_ELECTRICAL_BUS = 44,    // "electrical bus"
    FAIL_HYDRAULICS = 45,        // "hydraulic system"
    FAIL_AUGMENTATION = 46,      // "stability augmentation"
    FAIL_AUTOPILOT = 47,         // "autopilot"
    FAIL_PROPELLER = 48,         // "propeller": the single propeller of the one-propeller kind
    FAIL_AUTO_FEATHER = 49,      // "auto-feather"

    // Per-engine groups: the kind of engine e (0-7) is the group's first kind + e.
    FAIL_ENGINE_GROUP_SIZE = 8,
    FAIL_ENGINE_FIRST = 50,      // "engine failure"
    FAIL_SEIZURE_FIRST = 58,     // "engine seizure": the engine counts as absent
    FAIL_CLUTCH_FIRST = 66,      // "clutch failure": the clutch and drive
    FAIL_REVERSER_FIRST = 74,    // "thrust reverser"
    FAIL_OIL_FIRST = 98,         // "oil system"
    FAIL_FUEL_PUMP_FIRST = 106,  // "fuel pump": the engine-driven pump
    FAIL_GENERATOR_FIRST = 114,  // "generator failure"
    FAIL_INVERTER_FIRST = 122,   // "inverter failure"
    FAIL_FADEC_FIRST = 130,      // "engine control failure"

    // Airframe parts 8-43: the kind of part k is FAIL_PART_BASE + k; the part counts as absent.
    FAIL_PART_BASE = 130,
    FAIL_PART_FIRST = 138,
    FAIL_PART_LAST = 173,

    FAIL_KINDS = 174,            // the kinds 0-173 each plane keeps
    FAIL_PACKED_WORDS = 8,       // comp_fail_stat: bit b of word w is kind 32 w + b
};

// The modes of a kind, in the order of the window's list (language text 93).
enum {
    FAIL_MODE_RANDOM = 0,        // "mean time between failures": the common mean time, hours
    FAIL_MODE_MEAN_TIME = 1,     // "mean time below": the kind's own mean time, minutes
    FAIL_MODE_TIMER = 2,         // "exact time": after the kind's minutes have run out
    FAIL_MODE_ABOVE_SPEED = 3,   // "above speed": above the kind's indicated airspeed, knots
    FAIL_MODE_ABOVE_ALTITUDE = 4,  // "above altitude": above the kind's altitude, metres
    FAIL_MODE_FAIL_KEY = 5,      // "when I press the fail key"
    FAIL_MODE_FAILED = 6,        // "inoperative now"
    FAIL_MODES = 7,
};
