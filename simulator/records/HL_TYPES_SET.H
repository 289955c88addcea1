// The simulator's settings record `set`: its options and display settings. Only the
// simulator includes this header (each tool declares its own set_struct in its main
// header, and the shared library never reads a program's set). Every subsystem of the
// simulator reads it; the variable is defined in simulator/records. With it, the codes every
// subsystem names: the command bus's codes, the slots of the keyboard commands and the
// joystick's button functions.
#pragma once

#include "HL_FAILURES.H"  // FAIL_KINDS

// ---- The command bus's codes ---------------------------------------------------------------
// A menu item's code is the command it sends; a key, a joystick button, a panel, a peer and
// the simulator itself send the same codes to APPLICATION_handlemenu. A view's code is also
// its ren.view_type. Each name here is the item of the English menus its comment quotes.
enum {
    CMD_ABOUT = 0,                       // "About Vantrel..."
    CMD_CREDITS = 1,                     // "Credits"
    CMD_OPEN_AIRCRAFT = 200,             // "Open aircraft..."
    CMD_SAVE_SITUATION = 202,            // "Save situation..."
    CMD_OPEN_SITUATION = 203,            // "Open situation..."
    CMD_SAVE_MOVIE = 205,                // "Save movie..."
    CMD_OPEN_MOVIE = 206,                // "Open movie..."
    CMD_QUIT = 208,                      // "Quit"
    CMD_SELECT_AIRPORT = 408,            // "Select airport..."
    CMD_RANDOM_PLACE = 414,              // "Random place nearby"
    CMD_FLY_ON_EARTH = 416,              // "Fly on Earth"
    CMD_FLY_ON_MARS = 417,               // "Fly on Mars"
    CMD_NET_DATA = 600,                  // "Data output and network"
    CMD_JOYSTICK = 601,                  // "Joystick and equipment"
    CMD_SOUND = 603,                     // "Sound"
    CMD_RENDERING = 604,                 // "Rendering options"
    CMD_MOVIE = 605,                     // "Movie"
    CMD_WEATHER = 607,                   // "Weather"
    CMD_DATE_TIME = 608,                 // "Date and time"
    CMD_WEAPONS = 610,                   // "Weight, fuel and weapons"
    CMD_FAILURES = 611,                  // "Equipment failures"
    CMD_WARNINGS = 613,                  // "Warnings"
    CMD_SPECIAL_ACF = 614,               // "Special start aircraft..."
    CMD_QUICK_FLIGHT = 616,              // "Quick flight..."
    CMD_LOCAL_MAP = 800,                 // "Local map"
    CMD_TERRAIN_3D = 801,                // "3-D terrain"
    CMD_GLOBE = 802,                     // "Globe"
    CMD_INSTRUCTOR_MAP = 803,            // "Instructor map"
    CMD_DATA_GRAPH = 805,                // "Data graph"
    CMD_LOGBOOK = 807,                   // "Logbook"
    CMD_VIEW_FORWARD = 1000,             // "Forward with panel"
    CMD_VIEW_PANEL_LOWERED = 1001,       // "Forward, panel lowered"
    CMD_VIEW_PANEL_LOWERED_MORE = 1002,  // "Forward, panel lowered more"
    CMD_VIEW_LEFT_45 = 1004,             // "Left 45 degrees"
    CMD_VIEW_RIGHT_45 = 1005,            // "Right 45 degrees"
    CMD_VIEW_LEFT_90 = 1006,             // "Left 90 degrees"
    CMD_VIEW_RIGHT_90 = 1007,            // "Right 90 degrees"
    CMD_VIEW_LEFT_135 = 1008,            // "Left 135 degrees"
    CMD_VIEW_RIGHT_135 = 1009,           // "Right 135 degrees"
    CMD_VIEW_BACK = 1010,                // "Back"
    CMD_VIEW_LEFT_15 = 1011,             // "Left 15 degrees"
    CMD_VIEW_RIGHT_75 = 1012,            // "Right 75 degrees"
    CMD_VIEW_TOWER = 1014,               // "Tower"
    CMD_VIEW_RUNWAY = 1015,              // "Runway"
    CMD_VIEW_NO_PANEL = 1016,            // "Forward, no panel"
    CMD_VIEW_CHASE = 1017,               // "Chase"
    CMD_VIEW_CIRCLING = 1018,            // "Circling"
    CMD_VIEW_CIRCLING_PANEL = 1019,      // "Circling with panel"
    CMD_VIEW_SPOT = 1020,                // "Spot"
    CMD_VIEW_LINEAR_SPOT = 1021,         // "Linear spot"
    CMD_VIEW_HUD = 1023,                 // "Forward with HUD"
    CMD_VIEW_WINDSHIELD = 1024,          // "Forward, windshield only"
    CMD_ZOOM_IN = 1026,                  // "Zoom in"
    CMD_ZOOM_OUT = 1027,                 // "Zoom out"
    CMD_TRANSPARENT_PANEL = 1029,        // "Transparent panel"
    CMD_SMOKE = 1030,                    // "Smoke"
    CMD_REPLAY = 1031,                   // "Replay"
    CMD_SHOW_PATH = 1032,                // "Show flight path"
    CMD_CLEAR_REPLAY = 1034,             // "Clear the replay"
    CMD_TRACK_WEAPON = 1036,             // "Camera follows weapon"
    CMD_INSTRUCTIONS = 1200,             // "Instructions"
    CMD_FLOW_VIS = 1202,                 // "Flow visualisation"
    CMD_DATA_DUMP = 1203,                // "Dump data to Vantrel.out"
    CMD_SCREENSHOT = 1205,               // "Take a screenshot"
    CMD_SHOW_HOTSPOTS = 1206,            // "Show panel click spots"
    CMD_OPEN_TEXT_PAGE = 1208,           // "Open text page..."
    CMD_SHOW_TEXT_PAGE = 1209,           // "Show text page"
    CMD_OPEN_CHECKLIST = 1211,           // "Open checklist..."
    CMD_SHOW_CHECKLIST = 1212,           // "Show checklist"
    CMD_AI_FLIES = 1214,                 // "Let the autopilot fly"
    CMD_AI_VIEWS = 1215,                 // "Let the camera direct itself"
    CMD_PITCH_STABILITY = 1217,          // "Pitch stability test"
    CMD_YAW_STABILITY = 1218,            // "Yaw stability test"
    CMD_PLANET_CONSTS = 1220,            // "Planet constants"
    CMD_PRESET_MIDDAY = 1231,            // "Midday, clear skies"
    CMD_PRESET_STORM = 1232,             // "Evening thunderstorm"
    // The special starts: a flight set-up's kinds of start besides those below.
    CMD_START_GRASS_STRIP = 2800,        // "Nearest grass strip"
    CMD_START_DIRT_STRIP = 2801,         // "Nearest dirt strip"
    CMD_START_GRAVEL_STRIP = 2802,       // "Nearest gravel strip"
    CMD_START_HELIPAD = 2803,            // "Nearest helipad"
    CMD_START_CATAPULT = 2804,           // "Carrier catapult"
    CMD_START_WATER = 2805,              // "On the water"
    CMD_START_FORMATION = 3000,          // "Formation flight"
    CMD_START_AEROTOW = 3001,            // "Aero-tow"
    CMD_START_WINCH = 3002,              // "Glider winch launch"
    CMD_START_TANKER_1 = 3003,           // "Air refuelling, tanker 1"
    CMD_START_TANKER_2 = 3004,           // "Air refuelling, tanker 2"
    CMD_START_MOTHERSHIP = 3005,         // "Drop from the mothership"
    CMD_APPROACH_BUILDING = 3200,        // "Building-top helipad"
    CMD_APPROACH_CARRIER = 3201,         // "Aircraft carrier"
    CMD_APPROACH_FRIGATE = 3202,         // "Frigate"
    CMD_APPROACH_OIL_RIG = 3203,         // "Oil rig"
    CMD_APPROACH_OIL_PLATFORM = 3204,    // "Oil platform"
    CMD_APPROACH_FIRE = 3205,            // "Forest fire"
    CMD_REENTRY_FULL = 3207,             // "Full re-entry"
    CMD_REENTRY_FINAL_GLIDE = 3208,      // "Final glide"
    CMD_REENTRY_TERMINAL_AREA = 3209,    // "Terminal area"
    CMD_REENTRY_FINAL_APPROACH = 3210,   // "Final approach"
};
// The ranges of codes: every view (some have no menu item), and the items the region's menus
// are filled with, one code an airport, navaid or start.
enum {
    CMD_VIEWS_FIRST = 1000,
    CMD_VIEW_AHEAD = 1013,  // ahead without a panel, no menu item
    CMD_VIEWS_LAST = 1024,
    CMD_AIRPORT_MAPS = 1400,  // + the local airport's item
    CMD_AIRPORT_MAPS_END = 1600,
    CMD_VOR_STARTS = 2400,  // + the local VOR's item
    CMD_NDB_STARTS = 2600,  // + the local NDB's item
    CMD_NAVAID_STARTS_END = 2800,
    CMD_SPECIAL_STARTS_FIRST = CMD_START_GRASS_STRIP,  // strips, carrier and water
    CMD_SPECIAL_STARTS_LAST = CMD_START_WATER,
    CMD_PARTNER_STARTS_FIRST = CMD_START_FORMATION,  // formation, tow, winch, refuelling and the drop
    CMD_PARTNER_STARTS_LAST = CMD_START_MOTHERSHIP,
    CMD_APPROACH_STARTS_FIRST = CMD_APPROACH_BUILDING,  // the special approaches and the re-entries
    CMD_NO_APPROACH = 3206,            // between the two groups: told to peers, starts nothing
    CMD_APPROACH_STARTS_LAST = CMD_REENTRY_FINAL_APPROACH,
    CMD_AIRPORT_STARTS = 4000,  // 200 x (band + local airport) + the start's item
    CMD_AIRPORT_STARTS_END = 164000,
};
// The flight set-up's kinds of start (the shell's init_flt, which the flight model and the
// links reach through their services): `how` is the command asking for it, one of these or a
// special start's code; any other resets the flight where it is. `where` places an airport start.
enum {
    START_IN_PLACE = 0,
    START_AT_AIRPORT = CMD_SELECT_AIRPORT,  // at the selected airport and runway or start location
    START_AT_POSITION = CMD_LOCAL_MAP,      // at set.start_lat, _lon, _h_MSL, _psi and _V_msc
};
enum { START_AT_RAMP = 400, START_ON_RUNWAY = 401, START_ON_FINAL_3NM = 402, START_ON_FINAL_10NM = 403 };
// The views that show the 2-D panel: forward at its three heights, and circling with it.
inline bool is_panel_view(int view)
{
    return (view >= CMD_VIEW_FORWARD && view <= CMD_VIEW_PANEL_LOWERED_MORE) || view == CMD_VIEW_CIRCLING_PANEL;
}

// ---- The keyboard commands --------------------------------------------------------------
// Each keyboard command's slot in set.key_map, the key table (key_command_names) and the key
// file; a joystick button, a console or a plug-in runs a command by its slot. Each name's
// comment quotes the key table's words for it.
enum {
    KEY_CMD_PAUSE = 0,                 // "pause or resume the flight"
    KEY_CMD_REVERSERS = 1,             // "thrust reversers on or off"
    KEY_CMD_JETTISON = 2,              // "jettison switch"
    KEY_CMD_BRAKES = 3,                // "wheel brakes on or off"
    KEY_CMD_FULL_BRAKES = 4,           // "full brakes on or off"
    KEY_CMD_GEAR = 5,                  // "landing gear handle"
    KEY_CMD_IDENT = 6,                 // "transponder ident"
    KEY_CMD_CLOCK_BACK = 7,            // "clock back 4 minutes"
    KEY_CMD_CLOCK_AHEAD = 8,           // "clock ahead 4 minutes"
    KEY_CMD_AP_OFF = 9,                // "autopilot off"
    KEY_CMD_AP_AUTOTHROTTLE = 10,      // "autopilot autothrottle"
    KEY_CMD_AP_HEADING = 11,           // "autopilot heading select"
    KEY_CMD_AP_WING_LEVELLER = 12,     // "autopilot wing leveller"
    KEY_CMD_AP_SPEED_ON_PITCH = 13,    // "autopilot speed on pitch"
    KEY_CMD_AP_VERTICAL_SPEED = 14,    // "autopilot vertical speed"
    KEY_CMD_AP_ALTITUDE_HOLD = 15,     // "autopilot altitude hold"
    KEY_CMD_AP_ALTITUDE_CHANGE = 16,   // "autopilot altitude change"
    KEY_CMD_AP_PITCH_HOLD = 17,        // "autopilot pitch hold"
    KEY_CMD_AP_LOCALIZER = 18,         // "autopilot localizer"
    KEY_CMD_AP_GLIDE_SLOPE = 20,       // "autopilot glide slope"
    KEY_CMD_TARGET_PREVIOUS = 22,      // "previous target plane"
    KEY_CMD_TARGET_NEXT = 23,          // "next target plane"
    KEY_CMD_HEADING_DOWN = 24,         // "selected heading down"
    KEY_CMD_HEADING_UP = 25,           // "selected heading up"
    KEY_CMD_ALTIMETER_DOWN = 26,       // "altimeter setting down"
    KEY_CMD_ALTIMETER_UP = 27,         // "altimeter setting up"
    KEY_CMD_NAV1_COURSE_DOWN = 28,     // "NAV 1 course down"
    KEY_CMD_NAV1_COURSE_UP = 29,       // "NAV 1 course up"
    KEY_CMD_NAV2_COURSE_DOWN = 30,     // "NAV 2 course down"
    KEY_CMD_NAV2_COURSE_UP = 31,       // "NAV 2 course up"
    // The radios by four: whole MHz down and up, then hundredths down and up.
    KEY_CMD_COM1_MHZ_DOWN = 32,        // "COM 1 MHz down"
    KEY_CMD_COM1_MHZ_UP = 33,          // "COM 1 MHz up"
    KEY_CMD_COM1_KHZ_DOWN = 34,        // "COM 1 kHz down"
    KEY_CMD_COM1_KHZ_UP = 35,          // "COM 1 kHz up"
    KEY_CMD_NAV1_MHZ_DOWN = 36,        // "NAV 1 MHz down"
    KEY_CMD_NAV1_MHZ_UP = 37,          // "NAV 1 MHz up"
    KEY_CMD_NAV1_KHZ_DOWN = 38,        // "NAV 1 kHz down"
    KEY_CMD_NAV1_KHZ_UP = 39,          // "NAV 1 kHz up"
    KEY_CMD_COM2_MHZ_DOWN = 40,        // "COM 2 MHz down"
    KEY_CMD_COM2_MHZ_UP = 41,          // "COM 2 MHz up"
    KEY_CMD_COM2_KHZ_DOWN = 42,        // "COM 2 kHz down"
    KEY_CMD_COM2_KHZ_UP = 43,          // "COM 2 kHz up"
    KEY_CMD_NAV2_MHZ_DOWN = 44,        // "NAV 2 MHz down"
    KEY_CMD_NAV2_MHZ_UP = 45,          // "NAV 2 MHz up"
    KEY_CMD_NAV2_KHZ_DOWN = 46,        // "NAV 2 kHz down"
    KEY_CMD_NAV2_KHZ_UP = 47,          // "NAV 2 kHz up"
    // The ADF by its hundreds, tens and units, and the transponder by its four digits.
    KEY_CMD_ADF_HUNDREDS_DOWN = 48,    // "ADF hundreds down"
    KEY_CMD_ADF_HUNDREDS_UP = 49,      // "ADF hundreds up"
    KEY_CMD_ADF_TENS_DOWN = 50,        // "ADF tens down"
    KEY_CMD_ADF_TENS_UP = 51,          // "ADF tens up"
    KEY_CMD_ADF_UNITS_DOWN = 52,       // "ADF units down"
    KEY_CMD_ADF_UNITS_UP = 53,         // "ADF units up"
    KEY_CMD_XPDR_DIGIT1_DOWN = 54,     // "transponder digit 1 down"
    KEY_CMD_XPDR_DIGIT1_UP = 55,       // "transponder digit 1 up"
    KEY_CMD_XPDR_DIGIT2_DOWN = 56,     // "transponder digit 2 down"
    KEY_CMD_XPDR_DIGIT2_UP = 57,       // "transponder digit 2 up"
    KEY_CMD_XPDR_DIGIT3_DOWN = 58,     // "transponder digit 3 down"
    KEY_CMD_XPDR_DIGIT3_UP = 59,       // "transponder digit 3 up"
    KEY_CMD_XPDR_DIGIT4_DOWN = 60,     // "transponder digit 4 down"
    KEY_CMD_XPDR_DIGIT4_UP = 61,       // "transponder digit 4 up"
    KEY_CMD_FLAPS_UP = 62,             // "flaps up one notch"
    KEY_CMD_FLAPS_DOWN = 63,           // "flaps down one notch"
    KEY_CMD_CARB_HEAT_OFF = 64,        // "carburettor heat off"
    KEY_CMD_CARB_HEAT_ON = 65,         // "carburettor heat on"
    KEY_CMD_SPEED_BRAKE_IN = 66,       // "speed brake in"
    KEY_CMD_SPEED_BRAKE_OUT = 67,      // "speed brake out"
    KEY_CMD_AILERON_TRIM_LEFT = 68,    // "aileron trim left"
    KEY_CMD_AILERON_TRIM_RIGHT = 69,   // "aileron trim right"
    KEY_CMD_RUDDER_TRIM_LEFT = 70,     // "rudder trim left"
    KEY_CMD_RUDDER_TRIM_RIGHT = 71,    // "rudder trim right"
    KEY_CMD_ELEVATOR_TRIM_DOWN = 72,   // "elevator trim nose down"
    KEY_CMD_ELEVATOR_TRIM_UP = 73,     // "elevator trim nose up"
    KEY_CMD_VIEW_FORWARD = 74,         // "forward view"
    KEY_CMD_VIEW_PANEL_LOWERED = 75,   // "forward view, panel lowered or back"
    KEY_CMD_LOOK_LEFT = 76,            // "look around to the left"
    KEY_CMD_LOOK_RIGHT = 77,           // "look around to the right"
    KEY_CMD_VIEW_BACK = 78,            // "back view"
    KEY_CMD_VIEW_TOWER = 79,           // "tower view"
    KEY_CMD_VIEW_RUNWAY = 80,          // "runway view"
    KEY_CMD_VIEW_CHASE = 81,           // "chase view"
    KEY_CMD_VIEW_CIRCLING = 82,        // "circling view"
    KEY_CMD_VIEW_CIRCLING_PANEL = 83,  // "circling view with panel"
    KEY_CMD_VIEW_SPOT = 84,            // "spot view"
    KEY_CMD_VIEW_WINDSHIELD = 85,      // "forward view, windshield only"
    KEY_CMD_VIEW_HUD = 86,             // "forward view with HUD"
    KEY_CMD_TRANSPARENT_PANEL = 87,    // "transparent panel on or off"
    KEY_CMD_SMOKE = 88,                // "smoke on or off"
    KEY_CMD_ZOOM_IN = 89,              // "zoom in"
    KEY_CMD_ZOOM_OUT = 90,             // "zoom out"
    KEY_CMD_DATA_DUMP = 91,            // "data dump to Vantrel.out"
    KEY_CMD_REPLAY = 92,               // "replay on or off"
    KEY_CMD_VIEW_LINEAR_SPOT = 93,     // "linear spot view"
    KEY_COMMANDS = 96,  // slots 19, 21, 94 and 95 do nothing
};

// ---- The joystick's button functions ---------------------------------------------------------
// The function a button slot is assigned (dvc.joy_BUTN_use, stored in the preferences): what a
// joystick button, hat direction or console button does, run by pilot_io's joy_button_*. Each
// name's comment quotes the joystick window's words for it (joy_command_text).
enum {
    JOY_BTN_NONE = 0,                        // "no command"
    JOY_BTN_STARTERS_ALL = 1,                // "engage all starters"
    JOY_BTN_STARTER_1 = 2,                   // "engage starter 1"
    JOY_BTN_STARTER_2 = 3,                   // "engage starter 2"
    JOY_BTN_STARTER_3 = 4,                   // "engage starter 3"
    JOY_BTN_STARTER_4 = 5,                   // "engage starter 4"
    JOY_BTN_STARTER_5 = 6,                   // "engage starter 5"
    JOY_BTN_STARTER_6 = 7,                   // "engage starter 6"
    JOY_BTN_STARTER_7 = 8,                   // "engage starter 7"
    JOY_BTN_STARTER_8 = 9,                   // "engage starter 8"
    JOY_BTN_THROTTLE_UP = 10,                // "throttle up"
    JOY_BTN_THROTTLE_DOWN = 11,              // "throttle down"
    JOY_BTN_PROP_UP = 12,                    // "prop speed up"
    JOY_BTN_PROP_DOWN = 13,                  // "prop speed down"
    JOY_BTN_MIXTURE_RICHER = 14,             // "mixture richer"
    JOY_BTN_MIXTURE_LEANER = 15,             // "mixture leaner"
    JOY_BTN_CARB_HEAT_TOGGLE = 16,           // "toggle carb heat"
    JOY_BTN_CARB_HEAT_ON = 17,               // "carb heat on"
    JOY_BTN_CARB_HEAT_OFF = 18,              // "carb heat off"
    JOY_BTN_REVERSERS = 19,                  // "toggle reverse thrust"
    JOY_BTN_ELEVATOR_TRIM_UP = 20,           // "elevator trim up"
    JOY_BTN_ELEVATOR_TRIM_DOWN = 21,         // "elevator trim down"
    JOY_BTN_ROTOR_TRIM_FORWARD = 22,         // "rotor trim forward"
    JOY_BTN_ROTOR_TRIM_AFT = 23,             // "rotor trim aft"
    JOY_BTN_RUDDER_TRIM_LEFT = 24,           // "rudder trim left"
    JOY_BTN_RUDDER_TRIM_CENTRE = 25,         // "rudder trim centre"
    JOY_BTN_RUDDER_TRIM_RIGHT = 26,          // "rudder trim right"
    JOY_BTN_AILERON_TRIM_LEFT = 27,          // "aileron trim left"
    JOY_BTN_AILERON_TRIM_CENTRE = 28,        // "aileron trim centre"
    JOY_BTN_AILERON_TRIM_RIGHT = 29,         // "aileron trim right"
    JOY_BTN_YAW_LEFT = 30,                   // "yaw left"
    JOY_BTN_YAW_RIGHT = 31,                  // "yaw right"
    JOY_BTN_FORWARD_OR_PAN_UP = 32,          // "forward view, or pan up"
    JOY_BTN_LOOK_DOWN_OR_PAN_DOWN = 33,      // "look down, or pan down"
    JOY_BTN_LOOK_LEFT_OR_PAN_LEFT = 34,      // "look around left, or pan left"
    JOY_BTN_LOOK_RIGHT_OR_PAN_RIGHT = 35,    // "look around right, or pan right"
    JOY_BTN_LOOK_LEFT_HELD = 36,             // "look left while held"
    JOY_BTN_LOOK_RIGHT_HELD = 37,            // "look right while held"
    JOY_BTN_VIEW_WINDSHIELD = 38,            // "forward view, no panel"
    JOY_BTN_VIEW_HUD = 39,                   // "forward view with HUD"
    JOY_BTN_TRANSPARENT_PANEL = 40,          // "transparent panel"
    JOY_BTN_VIEW_TOWER = 41,                 // "tower view"
    JOY_BTN_VIEW_RUNWAY = 42,                // "runway view"
    JOY_BTN_VIEW_CHASE = 43,                 // "chase view"
    JOY_BTN_VIEW_CIRCLING = 44,              // "circling view"
    JOY_BTN_VIEW_CIRCLING_PANEL = 45,        // "circling view with panel"
    JOY_BTN_VIEW_SPOT = 46,                  // "spot view"
    JOY_BTN_FLAPS_UP = 47,                   // "flaps up one notch"
    JOY_BTN_FLAPS_DOWN = 48,                 // "flaps down one notch"
    JOY_BTN_VECTOR_AFT = 49,                 // "vector or sweep aft"
    JOY_BTN_VECTOR_FORWARD = 50,             // "vector or sweep forward"
    JOY_BTN_GEAR_TOGGLE = 51,                // "toggle landing gear"
    JOY_BTN_GEAR_UP = 52,                    // "landing gear up"
    JOY_BTN_GEAR_DOWN = 53,                  // "landing gear down"
    JOY_BTN_LEFT_TOE_BRAKE = 54,             // "left toe brake"
    JOY_BTN_RIGHT_TOE_BRAKE = 55,            // "right toe brake"
    JOY_BTN_REGULAR_BRAKES = 56,             // "regular brakes"
    JOY_BTN_MAXIMUM_BRAKES = 57,             // "maximum brakes"
    JOY_BTN_AP_OFF = 58,                     // "autopilot off"
    JOY_BTN_AP_AUTOTHROTTLE = 59,            // "autothrottle"
    JOY_BTN_AP_SPEED_ON_PITCH = 60,          // "autopilot speed on pitch"
    JOY_BTN_AP_HEADING = 61,                 // "autopilot heading select"
    JOY_BTN_AP_ALTITUDE_HOLD = 62,           // "autopilot altitude hold"
    JOY_BTN_AP_VERTICAL_SPEED = 63,          // "autopilot vertical speed"
    JOY_BTN_TIMER_START_STOP = 64,           // "timer start and stop"
    JOY_BTN_TIMER_RESET = 65,                // "timer reset"
    JOY_BTN_CAUTION_OFF_NEXT_PAGE = 66,      // "master caution off, next display page"
    JOY_BTN_CAUTION_OFF_PREVIOUS_PAGE = 67,  // "master caution off, previous display page"
    JOY_BTN_FADEC = 68,                      // "toggle FADEC"
    JOY_BTN_YAW_DAMPER = 69,                 // "toggle yaw damper"
    JOY_BTN_ARTIFICIAL_STABILITY = 70,       // "toggle artificial stability"
    JOY_BTN_DRAG_CHUTE = 71,                 // "drag chute"
    JOY_BTN_JATO = 72,                       // "fire JATO"
    JOY_BTN_ARRESTING_HOOK = 73,             // "arresting hook"
    JOY_BTN_JETTISON = 74,                   // "jettison load"
    JOY_BTN_DUMP_FUEL = 75,                  // "dump fuel"
    JOY_BTN_SMOKE = 76,                      // "toggle smoke"
    JOY_BTN_PRE_ROTATE = 77,                 // "rotor pre-rotate"
    JOY_BTN_ROTOR_SPEED_GOVERNOR = 78,       // "rotor brake off, rotor speed governor"
    JOY_BTN_BLADE_PITCH_GOVERNOR = 79,       // "rotor blade pitch governor"
    JOY_BTN_FULL_THROTTLE = 80,              // "full throttle"
    JOY_BTN_MIXTURE_CUT_OFF = 81,            // "mixture cut-off"
    JOY_BTN_RETURN_KEY = 82,                 // "Return key"
    JOY_BTN_FIRE_WEAPON = 83,                // "fire weapon" (the space key)
    JOY_BTN_PAUSE = 84,                      // "pause"
    JOY_BTN_JETS_UP = 85,                    // "reaction jets up"
    JOY_BTN_JETS_DOWN = 86,                  // "reaction jets down"
    JOY_BTN_JETS_LEFT = 87,                  // "reaction jets left"
    JOY_BTN_JETS_RIGHT = 88,                 // "reaction jets right"
    JOY_BTN_JETS_AFT = 89,                   // "reaction jets aft"
    JOY_BTN_JETS_FORWARD = 90,               // "reaction jets forward"
    JOY_BTN_IDLE_SWITCHES = 91,              // "engine idle switches"
    JOY_BTN_LANDING_LIGHTS = 92,             // "toggle landing lights"
    JOY_BTN_SPEED_BRAKE_TOGGLE = 93,         // "toggle speed brake"
    JOY_BTN_IGNITION_UP = 94,                // "ignition up one step"
    JOY_BTN_PITCH_HOLD_RELEASED = 95,        // "pitch hold when released"
    JOY_BTN_FUNCTIONS = 96,
};

// Written by the shell (its windows, preferences and the language set-up) on the main
// thread; zeroed with the other records at start-up. It grows with the shell.
// Why five records of one name: each program keeps its own settings; the simulator's are
// stored field by field (SIM_PREFS), so this one may grow and reorder freely.
struct set_struct {
    int netW_tab, joyW_tab, wxrW_tab, wpnW_tab, failW_tab, mapW_tab, textW_tab;  // pages of the multi-page windows
    float cockpit_lights;        // cockpit-light level 0-1
    int cockpit_lights_on;
    int transparent_panel;
    int show_path;
    int replay_mode;
    char default_acf_path[500];  // the default aircraft below the application folder
    char default_acf_name[500];
    char default_apt_id[5];      // the default airport
    int draw_aircrafts;          // plane slots in use
    int map_place_plane;         // plane slot a map click places, 0 .. draw_aircrafts - 1
    int has_view_bitmap[9];      // each panel view's own bitmap was loaded
    int auto_fea_EQ, battery_EQ, avionics_EQ, generator_EQ, inverter_eq, fuel_pump_EQ;  // cockpit equipment
    float lever_x_avg[5];        // mean panel x per engine of the five engine-lever instruments

    // Options saved with the general preferences.
    float check_real_weather_time_sec, real_weather_max_vis_nm;
    int radio_chatter_on, has_headset_on, text_out, warn_framerate_low, warn_overspeed, warn_overgforce,
        warn_overspeed_flaps, warn_overspeed_gear, warn_bb, draw_textured_lites, dim_gload, autogen_level,
        autogen_distance;
    int show_taxilines, draw_forestfires, draw_oilrigs, show_ships, draw_vectors, show_cars, startup_running;
    float network_data_rate;     // data-output sends per second
    int data_to_internet[200], data_to_disk[200], data_to_graph[200], data_to_screen[200];
    int data_disk_on;            // rows go to "Data.out"
    int dump_parts_props, dump_parts_wings, dump_parts_vstabs, auto_coordinate_helos, reset_on_crash,
        startup_on_ramp, warn_nonobvious_stuff;
    char spaceship_path[500], towplane_path[500], tanker_path[500], tanker2_path[500], mothership_path[500];
    float tanker_speed_kts, tanker_alt_ft, tanker_heading, mother_speed_kts, mother_alt_ft, mother_heading;
    int draw_local_apt_detail;
    int no_sound_told;           // the notice of a missing sound device was shown on this installation
    float yoke_input_rat, HUD_brightness;
    int EFIS_map_range_selector;

    // Autopilot and switches, saved with situations too.
    int airspeed_mode, heading_mode, altitude_mode, ap_mode_4, ap_mode_5, backcourse_on;
    float airspeed, heading_mag, vertical_velocity, altitude, current_altitude, ap_pitch_hold;
    int battery_on, avionics_on, fuel_tank_selector, gear_handle_status;
    float starter_duration[8];   // seconds each engine's starter still turns
    int plane_target_index;      // the other plane the weapons and the target view aim at

    // The start state: written by the command bus, the maps, the network and the situation
    // reader; the flight set-up applies it.
    float start_lat, start_lon, start_h_MSL, start_psi, start_V_msc;
    float start_flap_rat, start_flap_rqst, start_elev_trim, start_rudd_trim, start_ailn_trim;
    float start_m_fuel[3], start_m_jettison, start_m_fixed;
    int start_ENGN_ignition[8];
    float start_ENGN_thro_ref[8], start_ENGN_prop[8], start_POINT_pitch_deg[8], start_ENGN_mixt[8], start_tacrad[8];
    int start_fail_stat[FAIL_KINDS];
    float start_fail_tm_v[FAIL_KINDS];

    char key_map[KEY_COMMANDS];  // the key bound to each keyboard command

    // The braking parachute: switched by the pilot; its opening (0-1) and the airflow at it
    // (unit vector, body axes) written by the flight model, read by the drawing.
    int parachute_on;
    float chute_dir[3], chute_deploy_rat;
    // Per-flight cockpit state the flight set-up writes at every start.
    int igniters_on[8], idle_speed[8], fadec_on[8], generators_on[8], inverter_on[8], fuel_pump_on[8];
    int clutch_engage;           // one flag for all engines
    float clutch_ratio[8];
    int auto_brake_settings, auto_feather_mode, art_stab_on, jato_on, arresting_gear, prop_sync_on;
    int pre_rotating, pre_rotate_level;
    int anti_ice_on, pitot_heat_on, anti_ice_auto_ignite, anti_ice_inert_sep, anti_ice_inlet_heat, anti_ice_prop_heat,
        anti_ice_surf_heat, anti_ice_surf_boot, anti_ice_window_heat;
    int fuel_tank_transfer, puffers_on, ECAM_warning_on, dumping_fuel, EFIS_map_mode, bleed_air_on;
    float cabin_altitude_set_m_msl, cabin_vvi_set_m_msec, ah_bar;
    // The cabin: the pressure test runs until its elapsed time; above the highest altitude (metres)
    // the cabin climbs with the aircraft; the actual cabin altitude and rate the flight model keeps.
    float pressure_test_timeout, max_allowable_altitude, cabin_altitude_actual_m_msl, cabin_vvi_actual_m_msec;
    int guns_armed, rockets_armed, missiles_armed, bombs_armed, master_accept_on, master_caution_on;
    int firing_mode, firing_rate;  // bombs singly, in pairs, ripple or salvo (0-3); ripple interval (0-3)
    int autopilot_mode, transponder_mode, HUD_on, yaw_damper_on;
    int transponder_id, transponder_light;  // the ident button is held; the reply light is lit

    // Start flags: set by the flight set-up's special starts, read and cleared by the flight
    // model, the key handler and the scene. The same flags under the other names in use:
    //   here                   flight model          rendering         meaning
    //   catapult_hooked        catapult_hold         catapult_hooked   sitting on the catapult, armed, not yet fired
    //   catapult_firing        -                     catapult_launch   the catapult stroke is under way
    //   catapult_time          catapult_time         launch_start_time when the stroke starts
    //   aerotow_on             tow_armed             tow_hooked        a tow start waiting for the brake release
    //   towline_on             -                     tow_launch        the tow line to slot 1 pulls
    //   winch_on               winch_armed           winch_hooked      a winch start waiting for the brake release
    //   winch_reeling          -                     winch_launch      the winch pulls the aircraft in
    //   carried_on_mothership  -                     drop_hooked       hung under the carrying aeroplane
    //   winch_cable_len        winch_line_len        -                 cable paid out, metres
    //   wire_caught            arrest_engaged        hook_engaged      an arresting wire holds the aircraft
    // Armed and attached differ: catapult_hooked (armed) leads to catapult_firing (launch),
    // aerotow_on (armed) to towline_on (hooked); a catapult start sets catapult_hooked only,
    // which the flight model's launch acts on.
    int towplane_on, mothership_on, catapult_hooked, catapult_firing, aerotow_on, towline_on, winch_on, winch_reeling,
        carried_on_mothership, wire_caught;
    float arrest_decel;   // the caught wire's deceleration, m/s2 (set with wire_caught)
    float catapult_time;  // elapsed time at which the catapult stroke starts
    int water_scoop_on;   // the water bomber's scoop is lowered
    float winch_x, winch_y, winch_z, winch_cable_len;  // the winch, local metres, and its cable
    int ECAM_mode;                       // the engine display page, 0-4
    float warning_suppression_timeout;   // warnings are silenced until this elapsed time
    // The annunciator panel, written each frame by the flight model (the per-engine lights
    // are bit masks, bit e for engine e), with its caution timer (running time) and its test
    // (elapsed time until which every light shows).
    int master_caution, master_accept, autopilot_disconnect, low_vacuum, low_voltage, fuel_quantity,
        hydraulic_pressure, fuel_pressure, oil_pressure, oil_temperature, inverter, generator, chip_detect,
        engine_fire, auto_ignition;
    float master_caution_timeout, annunciator_test_timeout;
    // Elapsed time until which each engine's ammeter shows volts (its button held).
    float volt_display_timeout[8];
    // Aircraft of the plane slots stand parked on the current airport's large aprons. Not in
    // the preference file (its layout has no place for it): off at every start.
    int draw_parked_aircraft;
};
extern set_struct set;

// The function a joystick axis slot is assigned (dvc.joy_AXIS_use), in the order of the
// joystick window's list; pitch, roll and yaw are the stick's, shaped by their own null zone
// and sensitivity.
enum {
    JOY_AXIS_NONE = 0,
    JOY_AXIS_PITCH = 1,
    JOY_AXIS_ROLL = 2,
    JOY_AXIS_YAW = 3,           // pedals without toe brakes
    JOY_AXIS_THROTTLE = 4,
    JOY_AXIS_COLLECTIVE = 5,    // the second lever: collective or propeller pitch
    JOY_AXIS_LEFT_BRAKE = 6,    // pedals with toe brakes
    JOY_AXIS_RIGHT_BRAKE = 7,
    JOY_AXIS_PROP = 8,
    JOY_AXIS_MIXTURE = 9,
    JOY_AXIS_CARB_HEAT = 10,
    JOY_AXIS_VECTOR = 11,
    JOY_AXIS_SWEEP = 12,
    JOY_AXIS_FUNCTIONS = 13,
};

// The simulator's input devices, sound and speech: the joystick module finds the controllers and
// reads their axes and buttons each frame (pilot_io), the joystick and equipment window and
// the preferences set the assignments, calibration and equipment switches (shell), the
// hardware links read the consoles' buttons and the serial port (links), the start-up finds
// sound and speech, the speech module writes what it says. Main thread; zeroed with the
// simulator's records at the start of VEZEZU_init (clear_records).
struct devices_struct {
    int voice_avail, voice_on, sound_avail, sound_on;
    float vol_rat;
    int has_joy;
    float joy_null_rat[3], joy_sens_rat[3], damp_rat[3];
    int joy_AXIS_use[15];
    int joy_BUTN_use[96];
    int joy_rev_axis[15];
    float lo_raw_dat[15], hi_raw_dat[15], joy_raw_dat[15];
    int n_button_pressed[96], o_button_pressed[96];
    int eq_ped_nobrk, eq_ped_wibrk, eq_FLcollec, eq_FLradios, eq_FLthroquad, eq_VRFseat, eq_goflight, eq_rcjoy,
        eq_eDimensional, eq_cirrusII_fun, eq_cirrusII_app, eq_pfc_pedals, eq_pfc_cirrus, eq_pfc_center_con,
        eq_pfc_brake_tog, sercom;
    char serial_path[64];  // the flight console's device (63 characters); empty: sercom's /dev/ttyS0 or 1
    char verbal_string[500];
    float verbal_timeout;
};
extern devices_struct dvc;
