// The aircraft maker: builds the aircraft the installation ships, each from a table of its
// own published figures, through the shared aircraft builder, and writes each as an .acf file
// with its plain paint (white, one coloured band, the registration) into the installation.
//
//   make_aircraft <installation folder>
//
// The airfoils must already be in the installation's "Airfoils" folder (make_airfoils).
//
// Sections:
//   the tables .......... one per aircraft: figures in metres, kilograms, kilowatts and
//                         kilonewtons, a note on each row
//   the panels .......... instruments from the catalogue by kind of aircraft
//   the builder ......... from a table to the record, in the file's units
//   the paint ........... white with a band and the registration, in our own block letters
//   main ................ builds, settles, checks and writes each aircraft
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "ACF_BUILD.H"
#include "ACF_CHECK.H"
#include "HL_PARTS.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "HL_MENUS.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "IO_ACF.H"
#include "IO_AFL.H"
#include "MAKER_FILES.H"
#include "body_drag.H"
#include "HL_CLOCK.H"
#include "IO_UTILS.H"

namespace fs = std::filesystem;

namespace {

const char *const maker = "make_aircraft";

// Rotor blades fly the symmetrical section of the rotors and tails with the drag of a blade in
// service: erosion, dirt, paint and joints on its skin put it about half way from the smooth
// wind-tunnel section (0.0056 at zero lift, 0.0120 at 10 degrees) to the same section with
// standard leading-edge roughness. The aircraft carries it in its own airfoil folder.
const char *const smooth_blade_foil = "NACA 0012 (rotors and tails).afl";
const char *const blade_foil = "NACA 0012 (rotor blade in service).afl";
const float blade_cd_min = 0.0087f, blade_cd_10 = 0.0171f;

// A riveted metal wing or tail in service (rivet heads, lap joints, paint, insects) keeps as
// little laminar flow as a blade in service: its sections drag as much more than the smooth
// tunnel section at their least and at 10 degrees as the blade's section does.
const char *const popular_foil = "NACA 2412 (popular).afl";
const char *const riveted_wing_foil = "NACA 2412 (riveted wing in service).afl";
const float smooth_cd_min = 0.0056f, smooth_cd_10 = 0.0120f;
// A propeller's blades in service likewise.
const char *const smooth_propeller_foil = "Clark-Y (good propeller).afl";
const char *const propeller_foil = "Clark-Y (propeller in service).afl";

// ---------------------------------------------------------------- the tables

// What a row of an aircraft's table gives.
enum key {
    // fuselage
    LENGTH,       // m, nose to tail
    FUS_WIDTH,    // m
    FUS_HEIGHT,   // m
    // wing (one straight-tapered panel a side, rooted on the centre line)
    SPAN,         // m, tip to tip
    WING_AREA,    // m2, reference area
    ROOT_CHORD,   // m, at the centre line; the tip chord follows from the area
    SWEEP,        // degrees, quarter-chord line
    DIHEDRAL,     // degrees
    WING_Y,       // m, height of the root above the fuselage axis
    WING_MAC_Z,   // m, from the nose to the quarter chord of the mean chord
    INC_ROOT,     // degrees
    INC_TIP,      // degrees
    WING_ELS,     // elements a side
    FLAP_SPAN,    // share of the half span carrying flaps, from the root
    FLAP_CHORD,   // share of the chord
    FLAP_KIND,    // the editor's flap types: 1 split, 2 single, 3 double, 4 triple slotted
    FLAP_MAX,     // degrees, last detent
    FLAP_DETENTS, // detents
    FLAP_TIME,    // s, up to fully down
    AIL_CHORD,    // share of the chord
    AIL_INBOARD,  // element of an all-speed aileron between the flaps (0: none)
    AIL_CUTOUT,   // knots above which the outboard ailerons lock (0: they always work)
    SPOILERS,     // 1: roll spoilers and speed brakes over the flaps
    SLATS,        // 1: leading-edge slats over the whole span
    // horizontal tail
    HT_SPAN,      // m
    HT_AREA,      // m2
    HT_SWEEP,     // degrees
    HT_DIHEDRAL,  // degrees
    HT_Y,         // m, above the fuselage axis
    HT_Z,         // m, root quarter chord from the nose
    ELEV_CHORD,   // share of the chord
    STAB_NOSE_UP, // degrees a trimmable stabiliser's leading edge goes down for full nose-up trim
    STAB_NOSE_DN, // degrees it goes up for full nose-down trim (both 0: the elevator trims alone)
    // vertical tail
    VT_HEIGHT,    // m, root to tip
    VT_AREA,      // m2
    VT_SWEEP,     // degrees
    VT_Y,         // m, root above the fuselage axis
    VT_Z,         // m, root quarter chord from the nose
    RUDD_CHORD,   // share of the chord
    // masses and balance
    EMPTY_KG,     // operating empty mass
    MAX_KG,       // maximum take-off mass (the orbiter: landing)
    FUEL_KG,      // usable fuel
    TANKS,        // fuel tanks (1 to 3)
    CENTRE_TANK,  // share of the fuel in the middle tank of three
    JETTISON_KG,  // jettisonable load
    CG_MAC,       // centre of gravity, share of the mean chord behind its leading edge
    // engines
    ENGINES,      // count
    ENGINE_KIND,  // engn_type (ENGN_TYPE_...): a piston, a turbine driving a rotor or a jet
    POWER_KW,     // per engine, shaft engines
    THRUST_KN,    // per engine, jets
    INLET_M2,     // jet inlet face area
    SFC,          // lb/hp/h or lb/lbf/h
    NACELLE_LEN,  // m
    NACELLE_DIA,  // m
    PYLON_GAP,    // m, a wing pod's top below the wing's chord line (0: 0.45 of its diameter)
    PROP_DIA,     // m
    BLADES,       // count
    PROP_KIND,    // prop_type: 0 fixed, 1 constant speed, 3 rotor
    PITCH_MIN,    // degrees
    PITCH_MAX,    // degrees
    PROP_RPM,     // rpm of the propeller or rotor at full power
    PROP_PITCH_M, // m, geometric pitch of a fixed-pitch propeller (0: laid out for 0.9 VNO)
    BLADE_CHORD,  // m, rotor blades (propellers taper from 0.18 to 0.09)
    TWIST_KTS,    // knots of climb the rotor blades' twist is laid out for (0: untwisted)
    RPM_IDLE,     // engine rpm
    RPM_GREEN_LO, // engine rpm
    RPM_GREEN_HI, // engine rpm
    RPM_RED,      // engine rpm
    MP_INHG,      // maximum manifold pressure, inches of mercury
    CRIT_ALT_M,   // altitude to which the turbocharger holds sea-level power
    DRIVE_LOSS,   // share of the engine's rated torque the gearboxes and accessories take
    // speeds (knots)
    VSO, VS, VFE, VLE, VNO, VNE,
    MMO,          // Mach
    // gear
    GEAR_Y,       // m, attachment height of the legs
    NOSE_Z,       // m, nose (or tail) wheel station from the nose
    NOSE_LEG,     // m
    NOSE_TYRE,    // m, tyre radius
    NOSE_TYPE,    // gear_type
    MAIN_Z,       // m
    MAIN_TRACK,   // m, between the outer main legs
    MAIN_LEG,     // m
    MAIN_TYRE,    // m, tyre radius
    MAIN_TYPE,    // gear_type
    GEAR_TIME,    // s to retract; 0 fixed gear
    // a blunt tail (0: none): the flat base, the engine nozzles standing behind it, the body flap
    // below it
    BASE_WIDTH,   // m
    BASE_HEIGHT,  // m
    NOZZLES,      // count
    NOZZLE_DIA,   // m, across the exit
    NOZZLE_LEN,   // m, from the base to the exit
    NOZZLE_UPPER, // m, the upper nozzle's centre above the lower ones'
    NOZZLE_TRACK, // m, between the lower nozzles' centres
    NOZZLE_LIFT,  // m, the lower nozzles' lips above the base's bottom
    BODY_FLAP_SPAN,  // m
    BODY_FLAP_CHORD, // m
    BODY_FLAP_UP,    // degrees its trailing edge goes up for full nose-up trim
    BODY_FLAP_DN,    // degrees it goes down for full nose-down trim
    // what the body carries outside the parts above (0: none)
    BARE_LEG_WIDTH,  // m, the width a bare fixed leg shows the flow (0: faired or retracting legs)
    BARE_LEG_LEN,    // m, the exposed length of all the bare legs together
    COOLING_M2,      // m2, the cowl's cooling-air inlets
    RIVETED_SKIN,    // 1: the wing and tails are riveted metal, flown in service (0: smooth)
    HUB_FRONT_M2,    // m2, a rotor hub's frontal area with its blade grips, pitch links and swashplate
    MAST_DIA,        // m, across the rotor mast
    MAST_LEN,        // m, the mast's length exposed above the cowling
    // what a flight test measures, as the type's figures give it (0: not given); sea level,
    // standard day, no wind, maximum mass, paved runway
    CLIMB_FPM,    // best rate of climb, feet a minute
    CLIMB_KTS,    // its indicated speed
    CLIMB_KW,     // a rotorcraft's shaft power the climb is quoted at (0: full power)
    TO_FLAP,      // degrees of flap for take-off
    TO_ROLL_M,    // take-off ground roll
    TO_50FT_M,    // take-off distance over 50 ft
    TO_FIELD_M,   // a jet's take-off field length (at least 1.15 times its distance to 35 ft)
    LDG_ROLL_M,   // landing ground roll
    GLIDE_RATIO,  // best glide ratio, engines at idle
    GLIDE_KTS,    // its indicated speed
    GLIDE_KG,     // the mass the glide figures are flown at (0: the maximum)
    STALL_KG,     // the mass of the stall speeds VS and VSO (0: the maximum)
    VMAX_KTS,     // maximum level speed, true
    CRUISE_KTS,   // cruising speed, true: flown as long-range cruise
    CRUISE_ALT_M, // the height of VMAX_KTS and CRUISE_KTS
    CRUISE_KG,    // their mass (0: the maximum mass)
    CRUISE_POWER, // the share of maximum power VMAX_KTS is flown at (0: full power)
    HOVER_IGE_M,  // hover ceiling in ground effect
    HOVER_OGE_M,  // hover ceiling out of ground effect
    TOUCHDOWN_KTS, // touchdown speed, indicated
    GLIDE_WINDMILL, // 1: the glide figures are published with the propeller windmilling
    SINK_MS,      // a glider's minimum sink, m/s, at the glide's mass
    SINK_KTS,     // its indicated speed
    VREF_KTS,     // reference landing speed at the stall speeds' mass, landing flap
    SPIRAL_S,     // the least time (s) the spiral mode may take to double, at the glide's mass
    KEYS
};

struct row {
    key k;
    float v;
    const char *note;
};

// An aircraft: where it goes, its registration and band colour, its table and the engine
// positions (m: x right of the axis, y above it, z behind the nose).
struct xyz {
    float x, y, z;
};
enum kind { AIRLINER, LIGHT, GLIDER, HELICOPTER, ORBITER };
struct aircraft {
    const char *path;
    const char *tail;
    const char *descrip;
    kind k;
    float band[3];
    std::vector<row> table;
    std::vector<xyz> engines;
};

// Four-engine wide-body airliner, the simulator's default aircraft.
aircraft b747()
{
    return {"Aircraft:Heavy Metal:B747-400 United:United-Air.acf",
            "N744KV",
            "Four-engine wide-body airliner.",
            AIRLINER,
            {0.10f, 0.25f, 0.62f},
            {
                {LENGTH, 70.6f, "overall length"},
                {FUS_WIDTH, 6.5f, "cabin width outside"},
                {FUS_HEIGHT, 7.3f, "main-deck fuselage height"},
                {SPAN, 64.4f, "span of the extended-tip wing"},
                {WING_AREA, 525.0f, "reference wing area"},
                {ROOT_CHORD, 13.1f, "trapezoidal root chord at the centre line"},
                {SWEEP, 37.5f, "quarter-chord sweep"},
                {DIHEDRAL, 7.0f, "wing dihedral"},
                {WING_Y, -2.2f, "low wing through the lower fuselage"},
                {WING_MAC_Z, 33.5f, "mean-chord quarter point behind the nose"},
                {INC_ROOT, 2.0f, "root incidence"},
                {INC_TIP, -1.5f, "tip incidence (washout)"},
                {WING_ELS, 10, "elements a side"},
                {FLAP_SPAN, 0.6f, "triple-slotted flaps inboard of the outer aileron"},
                {FLAP_KIND, 4, "triple slotted"},
                {FLAP_CHORD, 0.3f, "flap chord"},
                {FLAP_MAX, 30.0f, "landing flap"},
                {FLAP_DETENTS, 5, "flaps 1, 5, 10, 20, 30 (last two as 25 and 30)"},
                {FLAP_TIME, 40.0f, "full flap travel time"},
                {AIL_CHORD, 0.22f, "outer aileron chord"},
                {AIL_INBOARD, 4, "inboard aileron between the inner and outer flaps"},
                {AIL_CUTOUT, 240.0f, "outboard ailerons locked out with the flaps up"},
                {SPOILERS, 1, "flight and ground spoilers"},
                {SLATS, 1, "leading-edge flaps"},
                {HT_SPAN, 22.2f, "tailplane span"},
                {HT_AREA, 136.0f, "tailplane area"},
                {HT_SWEEP, 37.5f, "tailplane sweep"},
                {HT_DIHEDRAL, 7.0f, "tailplane dihedral"},
                {HT_Y, 0.6f, "tailplane root height"},
                {HT_Z, 63.0f, "tailplane root quarter chord"},
                {ELEV_CHORD, 0.3f, "elevator chord"},
                {STAB_NOSE_UP, 12.0f, "trimmable stabiliser, leading edge down"},
                {STAB_NOSE_DN, 3.0f, "trimmable stabiliser, leading edge up"},
                {VT_HEIGHT, 10.2f, "fin height above the fuselage"},
                {VT_AREA, 77.1f, "fin area"},
                {VT_SWEEP, 45.0f, "fin sweep"},
                {VT_Y, 3.0f, "fin root on the fuselage top"},
                {VT_Z, 61.5f, "fin root quarter chord"},
                {RUDD_CHORD, 0.3f, "rudder chord"},
                {EMPTY_KG, 178800.0f, "operating empty mass"},
                {MAX_KG, 396900.0f, "maximum take-off mass"},
                {FUEL_KG, 173000.0f, "usable fuel"},
                {TANKS, 3, "left wing, centre, right wing"},
                {CENTRE_TANK, 0.3f, "centre tank share"},
                {JETTISON_KG, 0.0f, "no jettisonable load"},
                {CG_MAC, 0.22f, "mid-range centre of gravity"},
                {ENGINES, 4, "four turbofans"},
                {ENGINE_KIND, ENGN_TYPE_JET_HIGH_BYPASS, "high-bypass turbofan"},
                {THRUST_KN, 252.0f, "take-off thrust each"},
                {INLET_M2, 4.9f, "fan face"},
                {SFC, 0.58f, "cruise consumption, lb per lbf hour"},
                {NACELLE_LEN, 5.2f, "nacelle length"},
                {NACELLE_DIA, 2.8f, "nacelle diameter"},
                {VSO, 120.0f, "stall, landing flap (flight crew operations manual's stall speeds, as recalled)"},
                {VS, 150.0f, "stall, clean (the same manual, as recalled)"},
                {STALL_KG, 285760.0f, "maximum landing mass (630,000 lb), where the stall speeds are given"},
                {VREF_KTS, 157.0f, "Vref with flaps 30 at that mass (flight crew operations manual's landing speeds, as recalled; moderate confidence)"},
                {VFE, 180.0f, "landing-flap limit"},
                {VLE, 320.0f, "gear extended"},
                {VNO, 365.0f, "maximum operating speed"},
                {VNE, 390.0f, "never exceed"},
                {MMO, 0.92f, "maximum operating Mach"},
                {GEAR_Y, -2.4f, "gear attachment height"},
                {NOSE_Z, 8.0f, "nose gear station"},
                {NOSE_LEG, 2.6f, "nose leg"},
                {NOSE_TYRE, 0.62f, "nose tyre radius"},
                {NOSE_TYPE, 3, "twin nose wheels"},
                {MAIN_Z, 34.5f, "wing gear station"},
                {MAIN_TRACK, 11.0f, "wing gear track"},
                {MAIN_LEG, 2.6f, "main leg"},
                {MAIN_TYRE, 0.62f, "main tyre radius"},
                {MAIN_TYPE, 5, "four-wheel bogies"},
                {GEAR_TIME, 10.0f, "retraction time"},
                {TO_FLAP, 10.0f, "take-off flap"},
                {TO_FIELD_M, 3300.0f, "take-off field length at maximum mass (airport planning document's take-off runway chart, sea level, standard day, as recalled)"},
                {CRUISE_KTS, 490.0f, "long-range cruise, Mach 0.855 (the maker's published performance summary)"},
                {CRUISE_ALT_M, 10670.0f, "at 35,000 ft"},
                {CRUISE_KG, 310400.0f, "mid-cruise: maximum take-off mass less half the fuel"},
            },
            {{-21.0f, -4.1f, 0.0f}, {-11.9f, -4.6f, 0.0f}, {11.9f, -4.6f, 0.0f}, {21.0f, -4.1f, 0.0f}}};
}

// Three-engine tanker for both tanker starts: boom under the tail.
aircraft kc10()
{
    return {"Aircraft:Heavy Metal:KC-10:KC-10.acf",
            "N110KV",
            "Three-engine tanker with a refuelling boom.",
            AIRLINER,
            {0.35f, 0.38f, 0.42f},
            {
                {LENGTH, 55.4f, "overall length with the boom stowed"},
                {FUS_WIDTH, 6.0f, "fuselage width"},
                {FUS_HEIGHT, 6.3f, "fuselage height"},
                {SPAN, 50.4f, "wing span"},
                {WING_AREA, 367.7f, "reference wing area"},
                {ROOT_CHORD, 11.0f, "trapezoidal root chord at the centre line"},
                {SWEEP, 35.0f, "quarter-chord sweep"},
                {DIHEDRAL, 5.0f, "wing dihedral"},
                {WING_Y, -2.0f, "low wing"},
                {WING_MAC_Z, 27.0f, "mean-chord quarter point behind the nose"},
                {INC_ROOT, 2.0f, "root incidence"},
                {INC_TIP, -1.5f, "tip incidence"},
                {WING_ELS, 10, "elements a side"},
                {FLAP_SPAN, 0.6f, "double-slotted flaps"},
                {FLAP_KIND, 3, "double slotted"},
                {FLAP_CHORD, 0.3f, "flap chord"},
                {FLAP_MAX, 35.0f, "landing flap"},
                {FLAP_DETENTS, 4, "flap settings"},
                {FLAP_TIME, 30.0f, "full flap travel time"},
                {AIL_CHORD, 0.22f, "aileron chord"},
                {AIL_INBOARD, 4, "inboard aileron behind the engine"},
                {AIL_CUTOUT, 240.0f, "outboard ailerons locked out with the flaps up"},
                {SPOILERS, 1, "spoilers and speed brakes"},
                {SLATS, 1, "slats"},
                {HT_SPAN, 21.7f, "tailplane span"},
                {HT_AREA, 124.0f, "tailplane area"},
                {HT_SWEEP, 35.0f, "tailplane sweep"},
                {HT_DIHEDRAL, 7.0f, "tailplane dihedral"},
                {HT_Y, 0.3f, "tailplane root height"},
                {HT_Z, 50.0f, "tailplane root quarter chord"},
                {ELEV_CHORD, 0.3f, "elevator chord"},
                {STAB_NOSE_UP, 12.0f, "trimmable stabiliser, leading edge down"},
                {STAB_NOSE_DN, 3.0f, "trimmable stabiliser, leading edge up"},
                {VT_HEIGHT, 7.5f, "fin height above the tail engine"},
                {VT_AREA, 56.0f, "fin area"},
                {VT_SWEEP, 40.0f, "fin sweep"},
                {VT_Y, 5.7f, "fin root on the tail engine"},
                {VT_Z, 50.0f, "fin root quarter chord"},
                {RUDD_CHORD, 0.3f, "rudder chord"},
                {EMPTY_KG, 110900.0f, "operating empty mass"},
                {MAX_KG, 267600.0f, "maximum take-off mass"},
                {FUEL_KG, 161500.0f, "fuel, own and to transfer"},
                {TANKS, 3, "left wing, centre and fuselage, right wing"},
                {CENTRE_TANK, 0.4f, "centre and body tank share"},
                {JETTISON_KG, 0.0f, "fuel is passed through the boom, not dropped"},
                {CG_MAC, 0.22f, "mid-range centre of gravity"},
                {ENGINES, 3, "three turbofans"},
                {ENGINE_KIND, ENGN_TYPE_JET_HIGH_BYPASS, "high-bypass turbofan"},
                {THRUST_KN, 233.0f, "take-off thrust each"},
                {INLET_M2, 4.3f, "fan face"},
                {SFC, 0.6f, "cruise consumption, lb per lbf hour"},
                {NACELLE_LEN, 5.5f, "nacelle length"},
                {NACELLE_DIA, 2.7f, "nacelle diameter"},
                {PYLON_GAP, 0.3f, "wing pods close under the wing on short pylons"},
                {VSO, 120.0f, "stall, landing flap (flight manual's stall speeds, as recalled)"},
                {VS, 145.0f, "stall, clean (the same manual, as recalled)"},
                {STALL_KG, 197770.0f, "maximum landing mass (436,000 lb), where the stall speeds are given"},
                {VFE, 180.0f, "landing-flap limit"},
                {VLE, 300.0f, "gear extended"},
                {VNO, 350.0f, "maximum operating speed"},
                {VNE, 375.0f, "never exceed"},
                {MMO, 0.88f, "maximum operating Mach"},
                {GEAR_Y, -2.2f, "gear attachment height"},
                {NOSE_Z, 4.5f, "nose gear station"},
                {NOSE_LEG, 2.3f, "nose leg"},
                {NOSE_TYRE, 0.56f, "nose tyre radius"},
                {NOSE_TYPE, 3, "twin nose wheels"},
                {MAIN_Z, 29.0f, "main gear station"},
                {MAIN_TRACK, 10.7f, "main gear track"},
                {MAIN_LEG, 2.3f, "main leg"},
                {MAIN_TYRE, 0.66f, "main tyre radius"},
                {MAIN_TYPE, 5, "four-wheel bogies"},
                {GEAR_TIME, 10.0f, "retraction time"},
                {TO_FLAP, 15.0f, "take-off flap"},
                {TO_FIELD_M, 3130.0f, "take-off field length at maximum mass (flight manual's take-off chart, sea level, standard day, as recalled)"},
                {CRUISE_KTS, 480.0f, "cruise, Mach 0.82 (the operator's public fact sheet)"},
                {CRUISE_ALT_M, 10670.0f, "at 35,000 ft"},
                {CRUISE_KG, 186850.0f, "mid-cruise: maximum take-off mass less half the fuel"},
            },
            {{-8.6f, -3.9f, 0.0f}, {8.6f, -3.9f, 0.0f}, {0.0f, 4.2f, 46.5f}}};
}

// Eight-engine bomber, the mothership: the user's aircraft hangs under its right wing.
aircraft b52()
{
    return {"Aircraft:Heavy Metal:B-52G NASA:B-52G NASA.acf",
            "N052KV",
            "Eight-engine bomber used as a mothership.",
            AIRLINER,
            {0.15f, 0.18f, 0.22f},
            {
                {LENGTH, 48.5f, "overall length"},
                {FUS_WIDTH, 3.0f, "fuselage width"},
                {FUS_HEIGHT, 3.9f, "fuselage height"},
                {SPAN, 56.4f, "wing span"},
                {WING_AREA, 371.6f, "wing area"},
                {ROOT_CHORD, 10.6f, "trapezoidal root chord at the centre line"},
                {SWEEP, 35.0f, "quarter-chord sweep"},
                {DIHEDRAL, -1.5f, "wing droop at rest"},
                {WING_Y, 1.4f, "shoulder wing"},
                {WING_MAC_Z, 24.0f, "mean-chord quarter point behind the nose"},
                {INC_ROOT, 6.0f, "root incidence for a level take-off"},
                {INC_TIP, 3.0f, "tip incidence"},
                {WING_ELS, 10, "elements a side"},
                {FLAP_SPAN, 0.55f, "Fowler flaps"},
                {FLAP_KIND, 2, "single-slotted Fowler flaps"},
                {FLAP_CHORD, 0.25f, "flap chord"},
                {FLAP_MAX, 35.0f, "full flap"},
                {FLAP_DETENTS, 1, "flaps up or down"},
                {FLAP_TIME, 30.0f, "full flap travel time"},
                {AIL_CHORD, 0.15f, "small feeler ailerons"},
                {SPOILERS, 1, "roll spoilers and air brakes"},
                {SLATS, 0, "no slats"},
                {HT_SPAN, 16.5f, "tailplane span"},
                {HT_AREA, 84.0f, "tailplane area"},
                {HT_SWEEP, 35.0f, "tailplane sweep"},
                {HT_DIHEDRAL, 0.0f, "tailplane dihedral"},
                {HT_Y, 0.5f, "tailplane root height"},
                {HT_Z, 44.0f, "tailplane root quarter chord"},
                {ELEV_CHORD, 0.3f, "elevator chord"},
                {STAB_NOSE_UP, 12.0f, "trimmable stabiliser, leading edge down"},
                {STAB_NOSE_DN, 3.0f, "trimmable stabiliser, leading edge up"},
                {VT_HEIGHT, 8.5f, "fin height above the fuselage"},
                {VT_AREA, 50.0f, "fin area"},
                {VT_SWEEP, 35.0f, "fin sweep"},
                {VT_Y, 1.8f, "fin root on the fuselage top"},
                {VT_Z, 41.0f, "fin root quarter chord"},
                {RUDD_CHORD, 0.25f, "rudder chord"},
                {EMPTY_KG, 76700.0f, "empty mass"},
                {MAX_KG, 221400.0f, "maximum take-off mass"},
                {FUEL_KG, 136000.0f, "internal and tip-tank fuel"},
                {TANKS, 3, "left wing, fuselage, right wing"},
                {CENTRE_TANK, 0.4f, "fuselage tank share"},
                {JETTISON_KG, 0.0f, "the carried aircraft flies off on its own"},
                {CG_MAC, 0.25f, "mid-range centre of gravity"},
                {ENGINES, 8, "eight turbojets in four twin pods"},
                {ENGINE_KIND, ENGN_TYPE_JET_LOW_BYPASS, "turbojet: the low-bypass law"},
                {THRUST_KN, 49.8f, "dry (military) thrust each; the water injection of take-off is not modelled"},
                {INLET_M2, 0.6f, "compressor face"},
                {SFC, 0.85f, "cruise consumption, lb per lbf hour"},
                {NACELLE_LEN, 4.2f, "pod length"},
                {NACELLE_DIA, 1.3f, "pod diameter per engine"},
                {VSO, 120.0f, "stall, flaps down (flight manual's stall speeds, as recalled)"},
                {VS, 135.0f, "stall, clean (the same manual, as recalled)"},
                {STALL_KG, 122470.0f, "maximum landing mass (270,000 lb, the flight manual's limit as recalled; moderate confidence), where the stall speeds are given"},
                {VFE, 180.0f, "flap limit"},
                {VLE, 305.0f, "gear extended"},
                {VNO, 340.0f, "maximum operating speed"},
                {VNE, 390.0f, "never exceed"},
                {MMO, 0.84f, "maximum operating Mach"},
                {GEAR_Y, -1.2f, "gear attachment height"},
                {NOSE_Z, 14.5f, "forward twin trucks"},
                {NOSE_LEG, 1.6f, "forward legs"},
                {NOSE_TYRE, 0.56f, "tyre radius"},
                {NOSE_TYPE, 5, "two-axle trucks"},
                {MAIN_Z, 29.0f, "aft twin trucks"},
                {MAIN_TRACK, 2.5f, "track of each truck pair"},
                {MAIN_LEG, 1.6f, "aft legs"},
                {MAIN_TYRE, 0.56f, "tyre radius"},
                {MAIN_TYPE, 5, "two-axle trucks"},
                {GEAR_TIME, 12.0f, "retraction time"},
                {CRUISE_KTS, 442.0f, "cruising speed at high altitude, Mach 0.77: a cruise, not full power (the operator's public fact sheet)"},
                {CRUISE_ALT_M, 10670.0f, "at 35,000 ft"},
                {CRUISE_KG, 153400.0f, "mid-cruise: maximum take-off mass less half the fuel"},
            },
            {{-23.0f, -1.3f, 0.0f},
             {-21.5f, -1.3f, 0.0f},
             {-13.6f, -0.9f, 0.0f},
             {-12.1f, -0.9f, 0.0f},
             {12.1f, -0.9f, 0.0f},
             {13.6f, -0.9f, 0.0f},
             {21.5f, -1.3f, 0.0f},
             {23.0f, -1.3f, 0.0f}}};
}

// Four-seat turbocharged single, the tow plane.
aircraft columbia()
{
    return {"Aircraft:General Aviation:Columbia 400-Turbo-HITS:Columbia 400.acf",
            "N400KV",
            "Four-seat turbocharged single; tows gliders.",
            LIGHT,
            {0.75f, 0.12f, 0.10f},
            {
                {LENGTH, 7.7f, "overall length"},
                {FUS_WIDTH, 1.3f, "cabin width"},
                {FUS_HEIGHT, 1.5f, "cabin height"},
                {SPAN, 11.0f, "wing span"},
                {WING_AREA, 13.1f, "wing area"},
                {ROOT_CHORD, 1.58f, "root chord at the centre line"},
                {SWEEP, 0.0f, "straight wing"},
                {DIHEDRAL, 6.0f, "wing dihedral"},
                {WING_Y, -0.5f, "low wing"},
                {WING_MAC_Z, 2.75f, "mean-chord quarter point behind the spinner"},
                {INC_ROOT, 2.5f, "root incidence"},
                {INC_TIP, 0.0f, "tip incidence"},
                {WING_ELS, 6, "elements a side"},
                {FLAP_SPAN, 0.6f, "slotted flaps"},
                {FLAP_KIND, 2, "single slotted"},
                {FLAP_CHORD, 0.25f, "flap chord"},
                {FLAP_MAX, 40.0f, "landing flap"},
                {FLAP_DETENTS, 2, "take-off and landing"},
                {FLAP_TIME, 8.0f, "electric flap travel"},
                {AIL_CHORD, 0.22f, "aileron chord"},
                {SPOILERS, 0, "none"},
                {SLATS, 0, "none"},
                {HT_SPAN, 3.8f, "tailplane span"},
                {HT_AREA, 2.6f, "tailplane area"},
                {HT_SWEEP, 5.0f, "tailplane sweep"},
                {HT_DIHEDRAL, 0.0f, "tailplane dihedral"},
                {HT_Y, 0.15f, "tailplane root height"},
                {HT_Z, 7.0f, "tailplane root quarter chord"},
                {ELEV_CHORD, 0.35f, "elevator chord"},
                {VT_HEIGHT, 1.45f, "fin height"},
                {VT_AREA, 1.6f, "fin area"},
                {VT_SWEEP, 35.0f, "fin sweep"},
                {VT_Y, 0.4f, "fin root"},
                {VT_Z, 6.8f, "fin root quarter chord"},
                {RUDD_CHORD, 0.35f, "rudder chord"},
                {EMPTY_KG, 1150.0f, "empty mass"},
                {MAX_KG, 1633.0f, "maximum take-off mass"},
                {FUEL_KG, 280.0f, "usable fuel"},
                {TANKS, 2, "one tank a wing"},
                {CENTRE_TANK, 0.0f, "no centre tank"},
                {JETTISON_KG, 0.0f, "none"},
                {CG_MAC, 0.2f, "mid-range centre of gravity"},
                {ENGINES, 1, "one engine"},
                {ENGINE_KIND, ENGN_TYPE_PISTON_INJECTED, "turbocharged piston"},
                {POWER_KW, 231.0f, "maximum power"},
                {SFC, 0.45f, "consumption, lb per hp hour"},
                {PROP_DIA, 1.93f, "propeller diameter"},
                {BLADES, 3, "three blades"},
                {PROP_KIND, 1, "constant speed"},
                {PITCH_MIN, 12.0f, "fine pitch"},
                {PITCH_MAX, 38.0f, "coarse pitch"},
                {PROP_RPM, 2600.0f, "direct drive"},
                {RPM_IDLE, 700.0f, "idle"},
                {RPM_GREEN_LO, 2100.0f, "green arc from"},
                {RPM_GREEN_HI, 2600.0f, "green arc to"},
                {RPM_RED, 2600.0f, "red line"},
                {MP_INHG, 36.0f, "maximum manifold pressure"},
                {CRIT_ALT_M, 7600.0f, "twin turbochargers hold power to 25,000 ft"},
                {VSO, 59.0f, "stall, landing flap (pilot's operating handbook's stall speed table, as recalled)"},
                {VS, 65.0f, "stall, clean (the same table)"},
                {VFE, 119.0f, "flap limit"},
                {VLE, 999.0f, "fixed gear"},
                {VNO, 179.0f, "maximum structural cruise"},
                {VNE, 235.0f, "never exceed"},
                {MMO, 0.0f, "none"},
                {GEAR_Y, -0.6f, "gear attachment height"},
                {NOSE_Z, 0.9f, "nose wheel station"},
                {NOSE_LEG, 0.55f, "nose leg"},
                {NOSE_TYRE, 0.19f, "nose tyre radius"},
                {NOSE_TYPE, 2, "single nose wheel"},
                {MAIN_Z, 3.2f, "main wheel station"},
                {MAIN_TRACK, 3.0f, "main gear track"},
                {MAIN_LEG, 0.5f, "main leg"},
                {MAIN_TYRE, 0.22f, "main tyre radius"},
                {MAIN_TYPE, 2, "single main wheels"},
                {GEAR_TIME, 0.0f, "fixed gear"},
                {COOLING_M2, 0.05f, "two round cooling inlets beside the spinner (legs faired)"},
                {CLIMB_FPM, 1400.0f, "best rate of climb (pilot's operating handbook's climb chart, sea level, maximum mass, as recalled)"},
                {CLIMB_KTS, 110.0f, "best rate-of-climb speed (the same chart)"},
                {TO_FLAP, 12.0f, "take-off flap"},
                {VMAX_KTS, 235.0f, "maximum cruise, true (pilot's operating handbook's cruise performance table, as recalled)"},
                {CRUISE_ALT_M, 7620.0f, "at 25,000 ft"},
                {CRUISE_POWER, 0.85f, "at 85 % power"},
            },
            {{0.0f, 0.0f, 0.0f}}};
}

// Two- to four-seat piston trainer of the 172 class.
aircraft trainer()
{
    return {"Aircraft:General Aviation:Trainer:Trainer.acf",
            "N172TR",
            "Four-seat high-wing piston trainer.",
            LIGHT,
            {0.10f, 0.45f, 0.20f},
            {
                {LENGTH, 8.3f, "overall length"},
                {FUS_WIDTH, 1.2f, "cabin width"},
                {FUS_HEIGHT, 1.5f, "cabin height"},
                {SPAN, 11.0f, "wing span"},
                {WING_AREA, 16.2f, "wing area"},
                {ROOT_CHORD, 1.63f, "root chord at the centre line"},
                {SWEEP, 0.0f, "straight wing"},
                {DIHEDRAL, 1.7f, "wing dihedral"},
                {WING_Y, 0.75f, "high wing on the cabin roof"},
                {WING_MAC_Z, 2.45f, "mean-chord quarter point behind the spinner"},
                {INC_ROOT, 1.5f, "root incidence"},
                {INC_TIP, -1.5f, "tip incidence (washout)"},
                {WING_ELS, 6, "elements a side"},
                {FLAP_SPAN, 0.55f, "single-slotted flaps"},
                {FLAP_KIND, 2, "single slotted"},
                {FLAP_CHORD, 0.3f, "flap chord"},
                {FLAP_MAX, 30.0f, "landing flap"},
                {FLAP_DETENTS, 3, "10, 20 and 30 degrees"},
                {FLAP_TIME, 7.0f, "electric flap travel"},
                {AIL_CHORD, 0.25f, "aileron chord"},
                {SPOILERS, 0, "none"},
                {SLATS, 0, "none"},
                {HT_SPAN, 3.4f, "tailplane span"},
                {HT_AREA, 3.4f, "tailplane area"},
                {HT_SWEEP, 5.0f, "tailplane sweep"},
                {HT_DIHEDRAL, 0.0f, "tailplane dihedral"},
                {HT_Y, 0.1f, "tailplane root height"},
                {HT_Z, 7.4f, "tailplane root quarter chord"},
                {ELEV_CHORD, 0.4f, "elevator chord"},
                {VT_HEIGHT, 1.5f, "fin height"},
                {VT_AREA, 1.7f, "fin area"},
                {VT_SWEEP, 35.0f, "fin sweep"},
                {VT_Y, 0.35f, "fin root"},
                {VT_Z, 7.1f, "fin root quarter chord"},
                {RUDD_CHORD, 0.4f, "rudder chord"},
                {EMPTY_KG, 767.0f, "empty mass"},
                {MAX_KG, 1157.0f, "maximum take-off mass"},
                {FUEL_KG, 152.0f, "usable fuel"},
                {TANKS, 2, "one tank a wing"},
                {CENTRE_TANK, 0.0f, "no centre tank"},
                {JETTISON_KG, 0.0f, "none"},
                {CG_MAC, 0.22f, "mid-range centre of gravity"},
                {ENGINES, 1, "one engine"},
                {ENGINE_KIND, ENGN_TYPE_PISTON_CARB, "normally aspirated piston"},
                {POWER_KW, 134.0f, "maximum power"},
                {SFC, 0.45f, "consumption, lb per hp hour"},
                {PROP_DIA, 1.93f, "propeller diameter"},
                {BLADES, 2, "two blades"},
                {PROP_KIND, 0, "fixed pitch"},
                {PITCH_MIN, 0.0f, "fixed pitch"},
                {PITCH_MAX, 0.0f, "fixed pitch"},
                {PROP_RPM, 2700.0f, "direct drive"},
                {PROP_PITCH_M, 1.52f, "blade pitch, 60 in"},
                {RPM_IDLE, 600.0f, "idle"},
                {RPM_GREEN_LO, 2100.0f, "green arc from"},
                {RPM_GREEN_HI, 2700.0f, "green arc to"},
                {RPM_RED, 2700.0f, "red line (type certificate data sheet)"},
                {MP_INHG, 29.9f, "normally aspirated"},
                {CRIT_ALT_M, 0.0f, "no turbocharger"},
                {VSO, 48.0f, "stall, landing flap (flight manual's stall speed table, most forward centre of gravity)"},
                {VS, 53.0f, "stall, clean (the same table)"},
                {VFE, 85.0f, "flap limit"},
                {VLE, 999.0f, "fixed gear"},
                {VNO, 129.0f, "maximum structural cruise"},
                {VNE, 163.0f, "never exceed"},
                {MMO, 0.0f, "none"},
                {GEAR_Y, -0.55f, "gear attachment height"},
                {NOSE_Z, 0.9f, "nose wheel station"},
                {NOSE_LEG, 0.6f, "nose leg"},
                {NOSE_TYRE, 0.19f, "nose tyre radius"},
                {NOSE_TYPE, 2, "single nose wheel"},
                {MAIN_Z, 2.95f, "main wheel station"},
                {MAIN_TRACK, 2.5f, "main gear track"},
                {MAIN_LEG, 0.6f, "main leg"},
                {MAIN_TYRE, 0.22f, "main tyre radius"},
                {MAIN_TYPE, 2, "single main wheels"},
                {GEAR_TIME, 0.0f, "fixed gear"},
                {BARE_LEG_WIDTH, 0.05f, "bare spring-steel main legs and the nose leg's oleo"},
                {BARE_LEG_LEN, 2.25f, "two main legs of 0.9 m and 0.45 m of nose leg below the cowl"},
                {COOLING_M2, 0.08f, "two cooling inlets beside the spinner"},
                {RIVETED_SKIN, 1.0f, "all-metal wing and tails, flush and round-head rivets (flight manual's description)"},
                {CLIMB_FPM, 730.0f, "best rate of climb (flight manual's maximum rate of climb chart, sea level, standard day)"},
                {CLIMB_KTS, 74.0f, "best rate-of-climb speed (the same chart)"},
                {TO_FLAP, 10.0f, "take-off flap"},
                {TO_ROLL_M, 293.0f, "take-off ground roll, 960 ft (flight manual's short-field take-off chart, sea level, standard day)"},
                {TO_50FT_M, 497.0f, "take-off over 50 ft, 1,630 ft (the same chart)"},
                {LDG_ROLL_M, 175.0f, "landing ground roll, 575 ft (flight manual's short-field landing chart, sea level, standard day)"},
                {GLIDE_RATIO, 9.0f, "best glide ratio, 1.5 nm for each 1,000 ft (flight manual, maximum glide chart)"},
                {GLIDE_KTS, 68.0f, "best glide speed at the maximum mass (flight manual, engine failure)"},
                {GLIDE_WINDMILL, 1.0f, "the maximum glide chart's condition: propeller windmilling, flaps up"},
                {VMAX_KTS, 124.0f, "cruise, true (flight manual's cruise performance table)"},
                {CRUISE_ALT_M, 2438.0f, "at 8,000 ft"},
                {CRUISE_POWER, 0.75f, "at 75 % power"},
            },
            {{0.0f, 0.0f, 0.0f}}};
}

// Light turbine helicopter of the 206 size, for the helipad and building-top starts.
aircraft helicopter()
{
    return {"Aircraft:Helicopters:Helicopter:Helicopter.acf",
            "N206HK",
            "Five-seat light turbine helicopter.",
            HELICOPTER,
            {0.10f, 0.30f, 0.55f},
            {
                {LENGTH, 9.5f, "fuselage with tail boom"},
                {FUS_WIDTH, 1.3f, "cabin width"},
                {FUS_HEIGHT, 1.6f, "cabin height"},
                {SPAN, 10.2f, "main rotor diameter"},
                {WING_AREA, 0.0f, "no wing"},
                {HT_SPAN, 2.0f, "stabiliser span"},
                {HT_AREA, 1.1f, "stabiliser area"},
                {HT_SWEEP, 0.0f, "stabiliser sweep"},
                {HT_DIHEDRAL, 0.0f, "stabiliser dihedral"},
                {HT_Y, 0.5f, "stabiliser on the boom"},
                {HT_Z, 7.6f, "stabiliser quarter chord"},
                {ELEV_CHORD, 0.0f, "fixed stabiliser"},
                {VT_HEIGHT, 1.3f, "fin height"},
                {VT_AREA, 1.0f, "fin area"},
                {VT_SWEEP, 40.0f, "fin sweep"},
                {VT_Y, 0.5f, "fin root on the boom end"},
                {VT_Z, 8.9f, "fin root quarter chord"},
                {RUDD_CHORD, 0.0f, "fixed fin"},
                {EMPTY_KG, 950.0f, "empty mass"},
                {MAX_KG, 1451.0f, "maximum take-off mass"},
                {FUEL_KG, 280.0f, "usable fuel"},
                {TANKS, 1, "one tank behind the cabin"},
                {CENTRE_TANK, 0.0f, "single tank"},
                {JETTISON_KG, 0.0f, "none"},
                {ENGINES, 1, "one turboshaft"},
                {ENGINE_KIND, ENGN_TYPE_TURBOPROP_FREE, "turbine"},
                {POWER_KW, 236.0f, "take-off power the rotor drive takes, 317 shp"},
                {CRIT_ALT_M, 2840.0f, "the engine's 420 shp holds that power up to here"},
                {SFC, 0.7f, "consumption, lb per hp hour"},
                {DRIVE_LOSS, 0.04f, "main and tail gearboxes, oil cooler fan, generator, hydraulic pump"},
                {PROP_DIA, 10.2f, "main rotor diameter"},
                {BLADES, 2, "two-bladed teetering rotor"},
                {BLADE_CHORD, 0.33f, "blade chord"},
                {TWIST_KTS, 20.0f, "blades twisted for an even inflow in the hover"},
                {PROP_KIND, 3, "helicopter rotor"},
                {PITCH_MIN, -2.0f, "collective low"},
                {PITCH_MAX, 13.0f, "collective high: past it the rotor droops at full power"},
                {PROP_RPM, 394.0f, "rotor speed"},
                {RPM_IDLE, 3000.0f, "power-turbine output idle"},
                {RPM_GREEN_LO, 5900.0f, "green arc from"},
                {RPM_GREEN_HI, 6000.0f, "green arc to"},
                {RPM_RED, 6180.0f, "red line"},
                {VSO, 0.0f, "hovers"},
                {VS, 0.0f, "hovers"},
                {VNO, 115.0f, "cruise"},
                {VNE, 130.0f, "never exceed"},
                {GEAR_Y, -0.9f, "skid cross-tube height"},
                {NOSE_Z, 1.2f, "front cross tube"},
                {MAIN_Z, 3.4f, "rear cross tube"},
                {MAIN_TRACK, 2.0f, "skid track"},
                {MAIN_LEG, 0.45f, "cross-tube drop"},
                {MAIN_TYRE, 0.05f, "skid tube radius"},
                {GEAR_TIME, 0.0f, "fixed skids"},
                {BARE_LEG_WIDTH, 0.076f, "round aluminium cross tubes and skid toes"},
                {BARE_LEG_LEN, 3.2f, "two arched cross tubes of 1.3 m from the belly to the skids, two upturned toes"},
                {HUB_FRONT_M2, 0.17f, "teetering yoke and blade grips (about 0.07 over a turn), swashplate and scissors, pitch links, mast nut"},
                {MAST_DIA, 0.1f, "rotor mast"},
                {MAST_LEN, 0.55f, "mast above the cowling"},
                {CLIMB_FPM, 1280.0f, "best rate of climb (flight manual's performance data, as recalled)"},
                {CLIMB_KTS, 52.0f, "best rate-of-climb speed (the same data, as recalled)"},
                {CLIMB_KW, 201.0f, "the climb is quoted at maximum continuous power, 270 shp"},
                {VMAX_KTS, 115.0f, "cruise at sea level (the maker's published specification)"},
                {CRUISE_ALT_M, 0.0f, "at sea level"},
                {HOVER_IGE_M, 3900.0f, "hover ceiling in ground effect, 12,800 ft (flight manual hover ceiling chart, 3,200 lb, standard day, take-off power)"},
                {HOVER_OGE_M, 2680.0f, "hover ceiling out of ground effect, 8,800 ft (the same chart)"},
            },
            {{0.0f, 1.45f, 2.5f}, {-0.2f, 0.6f, 9.1f}}};
}

// Two-seat training glider of the 17 m class, for the aero-tow and winch starts.
aircraft glider()
{
    return {"Aircraft:Gliders:Glider:Glider.acf",
            "N21GL",
            "Two-seat training glider.",
            GLIDER,
            {0.85f, 0.45f, 0.05f},
            {
                {LENGTH, 8.35f, "overall length"},
                {FUS_WIDTH, 0.71f, "cockpit width"},
                {FUS_HEIGHT, 1.0f, "cockpit height"},
                {SPAN, 17.0f, "wing span"},
                {WING_AREA, 17.95f, "wing area"},
                {ROOT_CHORD, 1.45f, "root chord at the centre line"},
                {SWEEP, -1.5f, "slight forward sweep"},
                {DIHEDRAL, 4.0f, "wing dihedral"},
                {WING_Y, 0.1f, "mid wing"},
                {WING_MAC_Z, 2.65f, "mean-chord quarter point behind the nose"},
                {INC_ROOT, 2.0f, "root incidence"},
                {INC_TIP, -1.0f, "tip incidence (washout)"},
                {WING_ELS, 8, "elements a side"},
                {FLAP_SPAN, 0.0f, "no flaps"},
                {FLAP_CHORD, 0.0f, "no flaps"},
                {FLAP_MAX, 0.0f, "no flaps"},
                {FLAP_DETENTS, 0, "no flaps"},
                {FLAP_TIME, 0.0f, "no flaps"},
                {AIL_CHORD, 0.2f, "aileron chord"},
                {SPOILERS, 2, "airbrakes in the upper surface"},
                {SLATS, 0, "none"},
                {HT_SPAN, 3.2f, "T-tail span"},
                {HT_AREA, 1.9f, "tailplane area"},
                {HT_SWEEP, 4.0f, "tailplane sweep"},
                {HT_DIHEDRAL, 0.0f, "tailplane dihedral"},
                {HT_Y, 1.55f, "on top of the fin"},
                {HT_Z, 8.05f, "tailplane root quarter chord"},
                {ELEV_CHORD, 0.4f, "elevator chord"},
                {VT_HEIGHT, 1.4f, "fin height"},
                {VT_AREA, 1.4f, "fin area"},
                {VT_SWEEP, 15.0f, "fin sweep"},
                {VT_Y, 0.2f, "fin root"},
                {VT_Z, 7.6f, "fin root quarter chord"},
                {RUDD_CHORD, 0.4f, "rudder chord"},
                {EMPTY_KG, 360.0f, "empty mass"},
                {MAX_KG, 600.0f, "maximum mass"},
                {FUEL_KG, 0.0f, "no fuel"},
                {TANKS, 0, "no tanks"},
                {CENTRE_TANK, 0.0f, "no tanks"},
                {JETTISON_KG, 0.0f, "no water ballast"},
                {CG_MAC, 0.3f, "mid-range centre of gravity"},
                {ENGINES, 0, "no engine"},
                {VSO, 35.0f, "stall (flight manual's limitations)"},
                {VS, 35.0f, "stall (flight manual's limitations)"},
                {VFE, 0.0f, "no flaps"},
                {VLE, 999.0f, "fixed wheel"},
                {VNO, 97.0f, "rough-air speed"},
                {VNE, 151.0f, "never exceed"},
                {MMO, 0.0f, "none"},
                {GEAR_Y, -0.3f, "wheel axle height"},
                {NOSE_Z, 1.2f, "nose wheel station"},
                {NOSE_LEG, 0.25f, "nose wheel drop"},
                {NOSE_TYRE, 0.12f, "nose tyre radius"},
                {NOSE_TYPE, 2, "single nose wheel"},
                {MAIN_Z, 2.85f, "main wheel station"},
                {MAIN_TRACK, 0.0f, "one wheel on the centre line"},
                {MAIN_LEG, 0.3f, "main wheel drop"},
                {MAIN_TYRE, 0.19f, "main tyre radius"},
                {MAIN_TYPE, 2, "single main wheel"},
                {GEAR_TIME, 0.0f, "fixed wheel"},
                {GLIDE_RATIO, 34.0f, "best glide ratio (flight manual's polar)"},
                {GLIDE_KTS, 49.0f, "best glide speed, 90 km/h (the same polar)"},
                {SINK_MS, 0.65f, "minimum sink (flight manual's polar)"},
                {SINK_KTS, 36.0f, "minimum-sink speed, 67 km/h (the same polar)"},
                {GLIDE_KG, 500.0f, "two aboard: the polar's mass (at 600 kg the best-glide speed is 10 % higher)"},
                {SPIRAL_S, 20.0f, "spiral's least time to double from 1.3 stall speeds up: Level 1 of the military flying-qualities requirements of piloted aeroplanes, cruise and terminal flight phases"},
            },
            {}};
}

// The orbiter: a delta-winged glider with reaction controls, for the re-entry starts.
aircraft orbiter()
{
    return {"Aircraft:Space Ships:Space Shuttle:Shuttle Orbiter.acf",
            "OV104",
            "Re-entry glider with reaction controls.",
            ORBITER,
            {0.08f, 0.08f, 0.10f},
            {
                {LENGTH, 32.8f, "body length, nose to the base (37.2 overall with the engine bells)"},
                {FUS_WIDTH, 5.2f, "fuselage width"},
                {FUS_HEIGHT, 5.6f, "fuselage height"},
                {SPAN, 23.8f, "wing span"},
                {WING_AREA, 249.9f, "reference wing area"},
                {ROOT_CHORD, 17.5f, "trapezoidal root chord at the centre line"},
                {SWEEP, 35.2f, "quarter-chord sweep of the delta (45 at the leading edge)"},
                {DIHEDRAL, 3.5f, "wing dihedral"},
                {WING_Y, -2.2f, "low wing"},
                {WING_MAC_Z, 22.83f, "mean-chord quarter point behind the nose"},
                {INC_ROOT, 3.0f, "root incidence"},
                {INC_TIP, 3.0f, "tip incidence"},
                {WING_ELS, 8, "elements a side"},
                {FLAP_SPAN, 0.0f, "no flaps: elevons"},
                {FLAP_CHORD, 0.0f, "no flaps"},
                {FLAP_MAX, 0.0f, "no flaps"},
                {FLAP_DETENTS, 0, "no flaps"},
                {FLAP_TIME, 0.0f, "no flaps"},
                {AIL_CHORD, 0.2f, "elevon chord"},
                {SPOILERS, 0, "none on the wing"},
                {SLATS, 0, "none"},
                {HT_SPAN, 0.0f, "no tailplane"},
                {ELEV_CHORD, 0.2f, "elevons work as elevators too"},
                {VT_HEIGHT, 8.0f, "fin height"},
                {VT_AREA, 38.4f, "fin area"},
                {VT_SWEEP, 41.1f, "fin quarter-chord sweep (45 at the leading edge)"},
                {VT_Y, 2.4f, "fin root on the fuselage top"},
                {VT_Z, 28.1f, "fin root quarter chord"},
                {RUDD_CHORD, 0.3f, "rudder and speed brake chord"},
                {EMPTY_KG, 78000.0f, "empty mass"},
                {MAX_KG, 104000.0f, "maximum landing mass"},
                {FUEL_KG, 0.0f, "no fuel for the glide"},
                {TANKS, 0, "no tanks"},
                {CENTRE_TANK, 0.0f, "no tanks"},
                {JETTISON_KG, 0.0f, "nothing to drop"},
                {CG_MAC, 0.15f, "centre of gravity at 66 % of the body length, mid of its 65-67 %"},
                {ENGINES, 0, "no engines for the glide"},
                {VSO, 170.0f, "lowest flying speed (the operator's public technical reference, as recalled)"},
                {VS, 170.0f, "lowest flying speed (the same reference, as recalled)"},
                {VFE, 0.0f, "no flaps"},
                {VLE, 300.0f, "gear extended"},
                {VNO, 300.0f, "subsonic glide"},
                {VNE, 450.0f, "never exceed below the stratosphere"},
                {MMO, 25.0f, "re-entry"},
                {GEAR_Y, -2.6f, "gear attachment height"},
                {NOSE_Z, 7.5f, "nose gear station"},
                {NOSE_LEG, 1.7f, "nose leg"},
                {NOSE_TYRE, 0.4f, "nose tyre radius"},
                {NOSE_TYPE, 3, "twin nose wheels"},
                {MAIN_Z, 26.4f, "main gear station"},
                {MAIN_TRACK, 6.9f, "main gear track"},
                {MAIN_LEG, 1.7f, "main legs"},
                {MAIN_TYRE, 0.56f, "main tyre radius"},
                {MAIN_TYPE, 3, "twin main wheels"},
                {GEAR_TIME, 10.0f, "gear drop time"},
                {BASE_WIDTH, 6.7f, "the aft fuselage's flat base, width"},
                {BASE_HEIGHT, 5.0f, "the flat base, height"},
                {NOZZLES, 3, "three main-engine nozzles behind the base"},
                {NOZZLE_DIA, 2.4f, "main-engine nozzle exit diameter (94 in)"},
                {NOZZLE_LEN, 4.3f, "nozzle length behind the base (37.2 m overall)"},
                {NOZZLE_UPPER, 2.57f, "upper engine 101 in above the lower two"},
                {NOZZLE_TRACK, 2.7f, "lower engines 53 in either side of the centre line"},
                {NOZZLE_LIFT, 0.33f, "lower nozzles' lips about 13 in above the base's bottom"},
                {BODY_FLAP_SPAN, 6.1f, "body flap span, hinged at the base's bottom"},
                {BODY_FLAP_CHORD, 2.5f, "body flap chord"},
                {BODY_FLAP_UP, 11.7f, "body flap travel up, trimming nose up"},
                {BODY_FLAP_DN, 22.5f, "body flap travel down, trimming nose down"},
                {GLIDE_RATIO, 4.5f, "subsonic glide ratio, speed brake shut (the operator's public technical reference)"},
                {TOUCHDOWN_KTS, 195.0f, "touchdown (the operator's public technical reference)"},
            },
            {}};
}

float value(const aircraft &a, key k)
{
    for (const row &r : a.table)
        if (r.k == k) return r.v;
    return 0.0f;
}

// ---------------------------------------------------------------- units of the file

const float ft = 1.0f / 0.3048f;       // per metre
const float lb = 1.0f / 0.45359237f;   // per kilogram
const float hp = 1.0f / 0.7456999f;    // per kilowatt
const float lbf = 1000.0f / 4.448222f; // per kilonewton
const float pi = 3.1415927f;

// ---------------------------------------------------------------- the panels

// An instrument code with its place on the 1024 x 768 panel and its bitmap size. The strip the
// menu bar covers while it shows (above menu_bar_lower_edge(), 743 at the maker's offset 0) is
// kept clear, so the bar never hides an instrument.
struct slot {
    int type;
    float x, y, w, h;
    float size = 1;
};

const float round_g = 128, radio_w = 256, radio_h = 64, button = 32, handle_w = 32, handle_h = 128;

// The simulator's default aircraft, the one airliner with a head-up display.
bool default_airliner(const aircraft &ac) { return std::strstr(ac.path, "B747") != nullptr; }

std::vector<slot> panel_for(const aircraft &ac)
{
    // The registration plate; the parking brake's button, lit while the brake is set (a flight
    // on the ground starts with it set), a click setting or releasing it.
    std::vector<slot> s = {{0, 120, 688, 128, 32}, {19, 260, 60, button, button}};
    const bool heavy = ac.k == AIRLINER || ac.k == ORBITER;
    if (ac.k == ORBITER) {
        // The three glass displays across the panel (primary, horizontal and entry), the radios
        // above the entry display.
        s.insert(s.end(), {{188, 150, 500, 256, 320},
                           {189, 430, 500, 256, 320},
                           {190, 710, 500, 256, 320},
                           {224, 820, 696, radio_w, radio_h},
                           {214, 560, 696, radio_w, radio_h},
                           // The head-up display's switch and brightness knob.
                           {2, 880, 150, button, button},
                           {40, 920, 150, button, button},
                           {24, 960, 150, button, button}});  // the primary display's HSI source
    } else if (heavy) {
        // Airspeed, attitude, altimeter; turn, HSI with its source selector, climb.
        s.insert(s.end(), {{84, 200, 560, round_g, round_g},
                           {93, 340, 560, round_g, round_g},
                           {96, 480, 560, round_g, round_g},
                           {101, 200, 420, round_g, round_g},
                           {105, 200, 340, round_g, 32},
                           {118, 340, 420, round_g, round_g},
                           {24, 340, 340, button, button},
                           {127, 480, 420, round_g, round_g},
                           {21, 560, 300, button, button}});
        if (ac.k != AIRLINER)
            s.insert(s.end(), {{224, 820, 620, radio_w, radio_h}, {214, 820, 545, radio_w, radio_h}});
        if (ac.k == AIRLINER) {
            // The radio stack below the flight instruments: audio panel, NAV/COM 1 and 2 and the
            // direction finder; GPS, DME and transponder beside them; the marker lights by the
            // pedestal. The direction finder's card sits by the attitude row.
            // The default airliner's head-up display: its switch and brightness knob.
            if (default_airliner(ac)) s.insert(s.end(), {{2, 580, 380, button, button}, {40, 580, 340, button, button}});
            s.insert(s.end(), {{211, 416, 290, radio_w, radio_h},
                               {224, 416, 222, radio_w, radio_h},
                               {223, 416, 154, radio_w, radio_h},
                               {228, 416, 86, radio_w, radio_h},
                               {233, 158, 290, radio_w, radio_h},
                               {454, 158, 222, radio_w, radio_h},
                               {240, 158, 154, radio_w, radio_h},
                               {214, 674, 86, radio_w, radio_h},
                               {134, 620, 560, round_g, round_g}});
            // The autopilot on the glareshield's left: selectors with read-outs (speed, heading,
            // altitude, vertical speed; the windscreen's middle kept clear) at three-quarter size
            // along the top, the engage buttons HDG, ALT, HN, VN, BC over their annunciators beside
            // the airspeed dial.
            // Reserved for the flight-management head and the EFIS map: x 692..1024, y 440..743.
            const int selectors[4] = {290, 291, 292, 293};
            const float selector_x[4] = {52, 150, 248, 460};
            for (int k = 0; k < 4; ++k) s.push_back({selectors[k], selector_x[k], 725, 96, 48, 0.75f});
            const int engage[5] = {245, 254, 251, 260, 263}, lamps[5] = {273, 276, 275, 278, 279};
            for (int k = 0; k < 5; ++k) {
                s.push_back({engage[k], 34.0f + 50.0f * float(k), 660, 48, 24});
                s.push_back({lamps[k], 34.0f + 50.0f * float(k), 636, 48, 16});
            }
            // Their annunciator panel (engine 0's lights) and its lamp-test button.
            const int lights[15] = {355, 376, 356, 357, 358, 359, 367, 360, 361, 362, 363, 364, 365, 366, 386};
            for (int k = 0; k < 15; ++k)
                s.push_back({lights[k], 300.0f + 70.0f * float(k % 5), 694.0f - 28.0f * float(k / 5), 64, 24});
            s.push_back({368, 650, 694, button, button});
            // The navigation displays at the right of the panel: the EFIS map with its layer
            // buttons under it, the flight-management head beside it, and the wind, DME and
            // waypoint boxes below with the DME box's source selector and the map's card switch.
            s.insert(s.end(), {{185, 757, 679, 256, 256, 0.5f},
                               {192, 757, 597, 128, 32, 0.75f},
                               {374, 922, 627.5f, 256, 320, 0.72f},
                               {175, 724, 480, 128, 128, 0.5f},
                               {176, 790, 480, 128, 128, 0.5f},
                               {178, 856, 480, 128, 128, 0.5f},
                               {369, 730, 560, button, button},   // the DME box's VOR/ADF selector
                               {415, 770, 560, button, button}});  // map or compass card
        }
    } else {
        // The single whose folder ends in "-HITS" shows the synthetic vision where the others
        // have their attitude and heading instruments.
        if (std::strstr(ac.path, "-HITS:"))
            s.insert(s.end(), {{191, 340, 490, 256, 320, 0.55f}, {24, 290, 370, button, button}});
        else
            s.insert(s.end(), {{90, 340, 560, round_g, round_g}, {109, 340, 420, round_g, round_g}});
        s.insert(s.end(), {{80, 200, 560, round_g, round_g},
                           {94, 480, 560, round_g, round_g},
                           {101, 200, 420, round_g, round_g},
                           {103, 200, 340, round_g, 32},
                           {122, 480, 420, round_g, round_g},
                           {131, 620, 560, round_g, round_g},
                           {223, 820, 620, radio_w, radio_h},
                           // Audio panel and GPS about the radio, the DME above the flight
                           // instruments, the transponder below them.
                           {211, 820, 700, radio_w, radio_h},
                           {232, 820, 545, radio_w, radio_h},
                           {237, 330, 700, radio_w, radio_h},
                           {239, 158, 290, radio_w, radio_h},
                           // The elevator trim wheel and its indicator.
                           {66, 260, 150, button, 64},
                           {67, 300, 150, 16, 64}});
    }
    const int kind = static_cast<int>(value(ac, ENGINE_KIND)), engines = static_cast<int>(value(ac, ENGINES));
    if (engines > 0) {
        if (engn_type_is_recip(kind)) {  // pistons: rpm, manifold pressure, fuel flow, exhaust
            s.insert(s.end(), {{294, 640, 420, round_g, round_g},
                               {296, 770, 420, round_g, round_g},
                               {299, 640, 290, round_g, round_g},
                               {324, 770, 290, round_g, round_g},
                               {48, 860, 150, handle_w, handle_h},
                               {51, 940, 150, handle_w, handle_h}});
            if (value(ac, PROP_KIND) != 0) s.push_back({49, 900, 150, handle_w, handle_h});
        } else if (kind == ENGN_TYPE_TURBOPROP_FREE) {  // turboshaft: rotor and turbine speeds, torque, temperature
            s.insert(s.end(), {{322, 640, 420, round_g, round_g},
                               {298, 770, 420, round_g, round_g},
                               {300, 640, 290, round_g, round_g},
                               {48, 860, 150, handle_w, handle_h},
                               {60, 60, 150, handle_w, handle_h}});
        } else if (ac.k == AIRLINER || engines > 4) {
            // A column of dials per engine, fan speed over exhaust temperature over fuel flow:
            // half size for up to four engines, three-eighths for eight, so that all eight stand
            // between the flight instruments and the flap indicator.
            const bool eight = engines > 4;
            const float size = eight ? 0.375f : 0.5f, pitch = round_g * size;
            const float x0 = eight ? 616.0f : 640.0f, top = eight ? 420.0f : 406.0f;
            for (int e = 0; e < engines; ++e) {
                const float x = x0 + pitch * float(e);
                s.insert(s.end(), {{295, x, top, round_g, round_g, size},
                                   {324, x, top - pitch, round_g, round_g, size},
                                   {299, x, top - 2.0f * pitch, round_g, round_g, size}});
            }
            s.push_back({48, 860, 150, handle_w, handle_h});
        } else {  // jets: fan speed, pressure ratio, fuel flow, turbine temperature, half-size
            s.insert(s.end(), {{295, 640, 410, round_g, round_g, 0.5f},
                               {297, 704, 410, round_g, round_g, 0.5f},
                               {299, 640, 346, round_g, round_g, 0.5f},
                               {300, 704, 346, round_g, round_g, 0.5f},
                               {48, 860, 150, handle_w, handle_h}});
        }
        s.insert(s.end(), {{29, 100, 60, button, button}, {30, 140, 60, button, button}, {34, 180, 60, button, button}});
    }
    if (value(ac, FLAP_DETENTS) > 0)
        s.insert(s.end(), {{heavy ? 64 : 62, 980, 150, handle_w, handle_h}, {65, 1000, 300, handle_w, handle_h}});
    if (value(ac, SPOILERS) > 0 || ac.k == ORBITER) s.push_back({56, 820, 150, handle_w, handle_h});
    if (ac.k == ORBITER) s.push_back({450, 220, 60, button, button});
    return s;
}

// Two slots whose pictures (at their sizes) overlap, or one off the 1024 x 768 panel or reaching
// under the menu bar, stop the maker with their codes named: a panel is laid out so every
// picture and click area is whole and in sight.
bool panel_sound(const char *name, const std::vector<slot> &s)
{
    bool sound = true;
    auto edges = [](const slot &a, float e[4]) {
        const float hw = 0.5f * a.w * a.size, hh = 0.5f * a.h * a.size;
        e[0] = a.x - hw, e[1] = a.y - hh, e[2] = a.x + hw, e[3] = a.y + hh;
    };
    for (size_t i = 0; i < s.size(); ++i) {
        float a[4];
        edges(s[i], a);
        if (a[0] < 0 || a[1] < 0 || a[2] > 1024 || a[3] > 768) {
            std::fprintf(stderr, "%s: %s: instrument %d leaves the panel\n", maker, name, s[i].type);
            sound = false;
        } else if (a[3] > menu_bar_lower_edge()) {
            std::fprintf(stderr, "%s: %s: instrument %d lies under the menu bar\n", maker, name, s[i].type);
            sound = false;
        }
        for (size_t j = i + 1; j < s.size(); ++j) {
            float b[4];
            edges(s[j], b);
            if (a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3]) {
                std::fprintf(stderr, "%s: %s: instruments %d and %d overlap\n", maker, name, s[i].type, s[j].type);
                sound = false;
            }
        }
    }
    return sound;
}

// ---------------------------------------------------------------- the builder

// The fuselage of each kind: station (share of the length), width and height (shares of the
// fuselage's) and the height of the section's centre (share of the fuselage height).
struct profile {
    float z, w, h, y;
};
const profile airliner_body[12] = {{0.0f, 0.0f, 0.0f, -0.05f},  {0.012f, 0.42f, 0.42f, -0.06f}, {0.04f, 0.76f, 0.78f, -0.03f},
                                   {0.09f, 0.95f, 0.96f, 0.0f}, {0.16f, 1.0f, 1.0f, 0.0f},      {0.3f, 1.0f, 1.0f, 0.0f},
                                   {0.5f, 1.0f, 1.0f, 0.0f},    {0.66f, 0.97f, 0.96f, 0.02f},   {0.78f, 0.8f, 0.76f, 0.1f},
                                   {0.88f, 0.55f, 0.5f, 0.2f},  {0.96f, 0.25f, 0.25f, 0.3f},    {1.0f, 0.05f, 0.08f, 0.34f}};
const profile light_body[12] = {{0.0f, 0.0f, 0.0f, 0.0f},    {0.03f, 0.28f, 0.28f, 0.0f},  {0.1f, 0.75f, 0.7f, 0.0f},
                                {0.2f, 0.95f, 0.9f, 0.05f},  {0.32f, 1.0f, 1.0f, 0.1f},    {0.42f, 0.98f, 0.98f, 0.1f},
                                {0.52f, 0.8f, 0.75f, 0.12f}, {0.62f, 0.58f, 0.52f, 0.16f}, {0.72f, 0.42f, 0.38f, 0.2f},
                                {0.82f, 0.3f, 0.3f, 0.22f},  {0.93f, 0.2f, 0.24f, 0.24f},  {1.0f, 0.04f, 0.1f, 0.24f}};
const profile glider_body[12] = {{0.0f, 0.0f, 0.0f, 0.0f},     {0.03f, 0.55f, 0.5f, 0.0f},   {0.08f, 0.88f, 0.85f, 0.05f},
                                 {0.15f, 1.0f, 1.0f, 0.1f},    {0.24f, 1.0f, 1.0f, 0.1f},    {0.32f, 0.86f, 0.8f, 0.08f},
                                 {0.4f, 0.52f, 0.48f, 0.1f},   {0.5f, 0.36f, 0.34f, 0.12f},  {0.65f, 0.26f, 0.26f, 0.14f},
                                 {0.8f, 0.2f, 0.22f, 0.16f},   {0.95f, 0.14f, 0.18f, 0.18f}, {1.0f, 0.04f, 0.06f, 0.18f}};
const profile heli_body[12] = {{0.0f, 0.0f, 0.0f, -0.1f},     {0.04f, 0.6f, 0.6f, -0.05f},  {0.1f, 0.9f, 0.9f, 0.0f},
                               {0.2f, 1.0f, 1.0f, 0.05f},     {0.3f, 1.0f, 1.0f, 0.05f},    {0.4f, 0.85f, 0.88f, 0.1f},
                               {0.46f, 0.36f, 0.4f, 0.25f},   {0.55f, 0.18f, 0.18f, 0.3f},  {0.7f, 0.14f, 0.14f, 0.32f},
                               {0.85f, 0.11f, 0.11f, 0.33f},  {0.97f, 0.09f, 0.09f, 0.35f}, {1.0f, 0.02f, 0.02f, 0.35f}};
const profile orbiter_body[12] = {{0.0f, 0.0f, 0.0f, -0.12f},   {0.02f, 0.5f, 0.42f, -0.12f}, {0.06f, 0.8f, 0.72f, -0.06f},
                                  {0.12f, 0.95f, 0.95f, 0.0f},  {0.2f, 1.0f, 1.0f, 0.0f},     {0.35f, 1.0f, 0.9f, -0.05f},
                                  {0.5f, 1.0f, 0.86f, -0.07f},  {0.65f, 1.0f, 0.86f, -0.07f}, {0.8f, 1.0f, 0.86f, -0.07f},
                                  {0.9f, 1.0f, 0.86f, -0.07f},  {0.97f, 0.98f, 0.84f, -0.07f}, {1.0f, 0.9f, 0.8f, -0.07f}};

// The fuselage's profile of each kind.
const profile *fuselage_profile(kind k)
{
    return k == AIRLINER ? airliner_body
           : k == LIGHT  ? light_body
           : k == GLIDER ? glider_body
           : k == HELICOPTER ? heli_body
                             : orbiter_body;
}

// The fuselage's drag coefficient on its frontal area at 0.9 VNO: a streamlined body of its
// fineness, and the base drag of the end its profile leaves open (the others close in a point
// or a small tail end). A flat base the table gives (the orbiter's) counts at its own area
// less the nozzle exits that stand behind it: those are bodies of their own.
float body_drag_coefficient(const aircraft &ac)
{
    const profile *pr = fuselage_profile(ac.k);
    float widest = 0.0f;
    for (int s = 0; s < 12; ++s) widest = std::fmax(widest, pr[s].w * pr[s].h);
    float base = widest > 0.0f ? pr[11].w * pr[11].h / widest : 0.0f;
    const float front = 0.25f * pi * widest * value(ac, FUS_WIDTH) * value(ac, FUS_HEIGHT);
    if (value(ac, BASE_WIDTH) > 0.0f && front > 0.0f) {
        const float exits = value(ac, NOZZLES) * 0.25f * pi * value(ac, NOZZLE_DIA) * value(ac, NOZZLE_DIA);
        base = std::fmax(value(ac, BASE_WIDTH) * value(ac, BASE_HEIGHT) - exits, 0.0f) / front;
    }
    const float body = fuselage_cd(value(ac, LENGTH), value(ac, FUS_WIDTH), value(ac, FUS_HEIGHT), base,
                                   0.9f * value(ac, VNO) * 1852.0f / 3600.0f);
    // What the body carries goes on its frontal area with it.
    const float carried = carried_drag_area(value(ac, BARE_LEG_WIDTH), value(ac, BARE_LEG_LEN), value(ac, COOLING_M2)) +
                          rotor_hub_drag_area(value(ac, HUB_FRONT_M2), value(ac, MAST_DIA), value(ac, MAST_LEN));
    return front > 0.0f ? body + carried / front : body;
}

void body_from_profile(int part, const profile *pr, float len, float w, float h, float x, float y, float z0)
{
    acf_station st[12];
    for (int s = 0; s < 12; ++s)
        st[s] = {pr[s].z * len * ft, 0.5f * pr[s].w * w * ft, 0.5f * pr[s].h * h * ft, pr[s].y * h * ft};
    acf_body(0, part, x * ft, y * ft, z0 * ft, st, 12);
}

// A round nacelle or pod of the given length and diameter, centred on its thrust point.
void nacelle(int part, float len, float dia)
{
    // Closed at both ends: a flat intake face and a flat exhaust.
    static const profile pod[12] = {{0.0f, 0.0f, 0.0f, 0.0f},    {0.01f, 0.85f, 0.85f, 0.0f}, {0.08f, 0.98f, 0.98f, 0.0f},
                                    {0.2f, 1.0f, 1.0f, 0.0f},    {0.35f, 1.0f, 1.0f, 0.0f},   {0.5f, 0.98f, 0.98f, 0.0f},
                                    {0.6f, 0.95f, 0.95f, 0.0f},  {0.7f, 0.9f, 0.9f, 0.0f},    {0.8f, 0.8f, 0.8f, 0.0f},
                                    {0.9f, 0.65f, 0.65f, 0.0f},  {0.99f, 0.5f, 0.5f, 0.0f},   {1.0f, 0.0f, 0.0f, 0.0f}};
    acf_station st[12];
    for (int s = 0; s < 12; ++s)
        st[s] = {(pod[s].z - 0.5f) * len * ft, 0.5f * pod[s].w * dia * ft, 0.5f * pod[s].h * dia * ft, 0.0f};
    acf_body(0, part, 0, 0, 0, st, 12);
}

// The wing's geometry in metres: root quarter-chord station, chords, the point at span x.
struct wing_geo {
    float semispan, croot, ctip, sweep, dihedral, root_z, y, mac, mac_le;
    float le_z(float x) const  // leading edge at lateral distance x
    {
        const float c = croot + (ctip - croot) * std::fabs(x) / semispan;
        return root_z + std::fabs(x) * std::tan(sweep * acf_degtorad) - 0.25f * c;
    }
    float chord(float x) const { return croot + (ctip - croot) * std::fabs(x) / semispan; }
    float height(float x) const { return y + std::fabs(x) * std::tan(dihedral * acf_degtorad); }
};

wing_geo wing_of(const aircraft &ac)
{
    wing_geo g{};
    g.semispan = 0.5f * value(ac, SPAN);
    g.croot = value(ac, ROOT_CHORD);
    g.ctip = g.semispan > 0 ? value(ac, WING_AREA) / g.semispan - g.croot : 0;
    g.sweep = value(ac, SWEEP);
    g.dihedral = value(ac, DIHEDRAL);
    g.y = value(ac, WING_Y);
    const float lam = g.croot > 0 ? g.ctip / g.croot : 1;
    g.mac = 2.0f / 3.0f * g.croot * (1 + lam + lam * lam) / (1 + lam);
    const float y_mac = g.semispan / 3.0f * (1 + 2 * lam) / (1 + lam);
    g.root_z = value(ac, WING_MAC_Z) - y_mac * std::tan(g.sweep * acf_degtorad);
    g.mac_le = value(ac, WING_MAC_Z) - 0.25f * g.mac;
    return g;
}

// A straight-tapered surface pair or single part from span, area and sweep (root chord from a
// taper of 0.5 when the table gives none).
void tail_part(int part, bool pair, float span, float area, float sweep, float dihedral, float x, float y, float z,
               const char *foil, int els, float taper)
{
    const float semi = pair ? 0.5f * span : span;
    const float sum = (pair ? area / semi : 2.0f * area / semi);  // root + tip chord
    const float croot = sum / (1 + taper), ctip = sum - croot;
    const float len = semi / (std::cos(sweep * acf_degtorad) * std::cos((pair ? dihedral : 0.0f) * acf_degtorad));
    const acf_wing_spec w{x * ft,  y * ft, z * ft, len * ft, croot * ft, ctip * ft, dihedral, sweep, els, 0.0f, 0.0f,
                          foil,    foil,   0.10f,  0.10f};
    if (pair) acf_wing_pair(0, part, w);
    else acf_wing(0, part, w);
}

void build(const aircraft &ac)
{
    setup_base_acf(0);
    pln_struct &a = pln[0];
    C_to_C(ac.tail, a.tailnum);
    C_to_C("Kestovar", a.author);
    C_to_C(ac.descrip, a.descrip);

    const float len = value(ac, LENGTH), fw = value(ac, FUS_WIDTH), fh = value(ac, FUS_HEIGHT);
    body_from_profile(PART_FUSELAGE, fuselage_profile(ac.k), len, fw, fh, 0, 0, 0);
    const bool fast = ac.k == AIRLINER || ac.k == ORBITER;

    // The wing.
    const wing_geo g = wing_of(ac);
    if (value(ac, WING_AREA) > 0) {
        const int els = static_cast<int>(value(ac, WING_ELS));
        const float semilen = g.semispan / (std::cos(g.sweep * acf_degtorad) * std::cos(g.dihedral * acf_degtorad));
        const char *root_foil = ac.k == AIRLINER ? "NACA 23015 (wing root).afl"
                                : ac.k == GLIDER ? "FX 61-163 (glider).afl"
                                : ac.k == ORBITER ? "NACA 0012 (rotors and tails).afl"
                                : value(ac, RIVETED_SKIN) > 0.0f ? riveted_wing_foil
                                                  : popular_foil;
        const char *tip_foil = ac.k == AIRLINER ? "NACA 23012 (fast wing).afl" : root_foil;
        acf_wing_pair(0, 9, {0.0f, g.y * ft, g.root_z * ft, semilen * ft, g.croot * ft, g.ctip * ft, g.dihedral, g.sweep,
                             els, value(ac, INC_ROOT), value(ac, INC_TIP), root_foil, tip_foil, 0.15f, 0.12f});
        const int flap_to = static_cast<int>(std::lround(value(ac, FLAP_SPAN) * els));
        const int inboard = static_cast<int>(value(ac, AIL_INBOARD));
        if (flap_to > 0) acf_surface(0, 9, ACF_FLAP, 0, flap_to);
        if (inboard > 0) {
            // An all-speed aileron in a gap of the flaps, the outboard ones only at low speed.
            for (int part : {8, 9}) a.flap[part][inboard] = 0;
            acf_surface(0, 9, ACF_AIL1, inboard, inboard + 1);
            acf_surface(0, 9, ACF_AIL2, flap_to, els);
            a.ail2_cratR = a.ail2_cratT = value(ac, AIL_CHORD);
            a.ail2_up = 20, a.ail2_dn = 15;
            a.ail2_vmax = value(ac, AIL_CUTOUT);
        } else {
            acf_surface(0, 9, ACF_AIL1, flap_to > 0 ? flap_to : els / 2, els);
        }
        if (ac.k == ORBITER) acf_surface(0, 9, ACF_ELEV, 0, els);  // elevons
        if (value(ac, SPOILERS) == 1) {
            acf_surface(0, 9, ACF_SPLR, flap_to / 2, flap_to);
            acf_surface(0, 9, ACF_SBRK, 0, flap_to);
        }
        if (value(ac, SPOILERS) == 2) acf_surface(0, 9, ACF_SBRK, els / 4, els / 2);  // glider airbrakes
        if (value(ac, SLATS) == 1) acf_surface(0, 9, ACF_SLAT, 1, els);
        a.flap_cratR = a.flap_cratT = value(ac, FLAP_CHORD);
        a.ail1_cratR = a.ail1_cratT = value(ac, AIL_CHORD);
        a.splr_cratR = a.splr_cratT = 0.15f, a.sbrk_cratR = a.sbrk_cratT = 0.15f;
        a.ail1_up = 20, a.ail1_dn = 15;
        // A slat puts the stall off by about 10 degrees, raising the section's maximum lift by
        // about half (the lift curve is stretched by that share); 20 doubled it and more.
        a.splr_up = 45, a.sbrk_up = 60, a.slat_inc = 10;
        a.splr_vmax = 9999;
        const int detents = static_cast<int>(value(ac, FLAP_DETENTS));
        a.flap_detents = detents;
        a.flap_dn[0] = 0;
        for (int d = 1; d <= detents; ++d) a.flap_dn[d] = value(ac, FLAP_MAX) * d / detents;
        a.flap_deftime = value(ac, FLAP_TIME);
        // The flaps' increments follow their kind and chord by the editor's own law.
        a.flap_type = static_cast<int>(value(ac, FLAP_KIND));
        acf_flap_increments(a);
    } else {
        a.flap_detents = 0;
    }
    if (ac.k == ORBITER) a.elev_cratR = a.elev_cratT = value(ac, ELEV_CHORD);

    // The tail.
    const char *tail_foil = ac.k == ORBITER ? "NACA 0009 (symmetrical).afl"
                            : fast          ? "NACA 64A010 (high speed tail).afl"
                            : value(ac, RIVETED_SKIN) > 0.0f ? blade_foil
                                            : "NACA 0012 (rotors and tails).afl";
    if (value(ac, HT_SPAN) > 0) {
        tail_part(17, true, value(ac, HT_SPAN), value(ac, HT_AREA), value(ac, HT_SWEEP), value(ac, HT_DIHEDRAL), 0.0f,
                  value(ac, HT_Y), value(ac, HT_Z), tail_foil, 4, fast ? 0.35f : 0.7f);
        if (value(ac, ELEV_CHORD) > 0) {
            acf_surface(0, 17, ACF_ELEV, 0, 4);
            a.elev_cratR = a.elev_cratT = value(ac, ELEV_CHORD);
        }
        // A fast tail sits 1.75 degrees below the wing's mean incidence (the bomber's wing is set
        // at 6 to 3 degrees for its level take-off on a bicycle gear, its tail with it).
        const float wing_inc = 0.5f * (value(ac, INC_ROOT) + value(ac, INC_TIP));
        for (int part : {16, 17})
            for (int e = 0; e < 4; ++e) a.incidence[part][e] = fast ? wing_inc - 1.75f : -2.0f;
        if (value(ac, STAB_NOSE_UP) > 0.0f || value(ac, STAB_NOSE_DN) > 0.0f) {
            // The pitch trim turns the whole stabiliser, the elevator with it.
            for (int part : {16, 17})
                for (int e = 0; e < 4; ++e) a.inc_trim[part][e] = 1;
            a.hstb_trim_up = value(ac, STAB_NOSE_UP);
            a.hstb_trim_dn = value(ac, STAB_NOSE_DN);
        }
    }
    a.elev_up = 25, a.elev_dn = 18;
    if (ac.k == ORBITER) {
        // The elevons travel 35 degrees up and 20 down, and the flight control computers trim
        // them over that whole travel.
        a.elev_up = 35, a.elev_dn = 20;
        a.min_trim_elev = a.max_trim_elev = 1.0f;
    }
    tail_part(18, false, value(ac, VT_HEIGHT), value(ac, VT_AREA), value(ac, VT_SWEEP), 90.0f, 0.0f, value(ac, VT_Y),
              value(ac, VT_Z), tail_foil, 4, fast ? 0.35f : 0.6f);
    if (value(ac, RUDD_CHORD) > 0) {
        acf_surface(0, 18, ACF_RUDD, 0, 4);
        a.rudd_cratR = a.rudd_cratT = value(ac, RUDD_CHORD);
    }
    a.rudd_lr = 25;
    if (ac.k == ORBITER) acf_surface(0, 18, ACF_SBRK, 0, 4);  // the split rudder opens as a speed brake

    // Engines.
    const int engines = static_cast<int>(value(ac, ENGINES)), type = static_cast<int>(value(ac, ENGINE_KIND));
    a.num_engines = a.num_thrustpoints = 0;
    for (int k = 0; k < engines && k < static_cast<int>(ac.engines.size()); ++k) {
        const xyz &at = ac.engines[k];
        if (type >= ENGN_TYPE_JET_LOW_BYPASS) {
            // A jet hangs ahead of the wing's leading edge, or sits where the table puts it.
            // A wing pod hangs on its pylon just below and ahead of the leading edge.
            const float nl = value(ac, NACELLE_LEN), nd = value(ac, NACELLE_DIA);
            const bool on_wing = at.z == 0;
            const float z = on_wing ? g.le_z(at.x) + 0.1f * nl : at.z;
            const float hang = value(ac, PYLON_GAP) > 0.0f ? value(ac, PYLON_GAP) : 0.45f * nd;
            const float y = on_wing ? g.height(at.x) - 0.5f * nd - hang : at.y;
            acf_engine(0, k, {type, at.x * ft, y * ft, z * ft, 0, 1, 0, 0, 0, 1, nullptr, 0, 0, 0, 0, 0, 0});
            nacelle(53 + k, nl, nd);
            if (on_wing) {
                // The pylon from the pod's top up into the wing; the editor copies pylon 28 to
                // the other thrust points (their flags are set once the copies exist).
                a.part_eq[28] = 1;
                if (k == 0) {
                    const float gap = g.height(at.x) - (y + 0.4f * nd);
                    acf_wing(0, 28, {at.x * ft, (y + 0.4f * nd) * ft, (z + 0.05f * nl) * ft, (gap + 0.3f) * ft,
                                     0.8f * nl * ft, 0.9f * nl * ft, 90.0f, -20.0f, 1, 0.0f, 0.0f,
                                     "NACA 0009 (symmetrical).afl", "NACA 0009 (symmetrical).afl", 0.09f, 0.09f});
                }
            }
        } else {
            const float r = 0.5f * value(ac, PROP_DIA);
            const bool rotor = type == ENGN_TYPE_TURBOPROP_FREE;
            const float chord = value(ac, BLADE_CHORD) > 0.0f ? value(ac, BLADE_CHORD) : 0.26f;
            acf_engine(0, k, {type, at.x * ft, at.y * ft, at.z * ft, r * ft, 5, (rotor ? chord : 0.18f) * ft,
                              (rotor ? chord : 0.09f) * ft, static_cast<int>(value(ac, BLADES)), 1.0f,
                              rotor ? blade_foil : propeller_foil, 0.12f,
                              0.09f, rotor ? 8.0f : 30.0f, rotor ? 8.0f : 12.0f, rotor ? 90.0f : 0.0f, 0.0f});
        }
    }
    a.face_jet = value(ac, INLET_M2) * ft * ft;
    a.thrust_max = value(ac, THRUST_KN) * lbf;
    a.power_max = value(ac, POWER_KW) * hp;
    a.mp_max = value(ac, MP_INHG);
    a.crit_alt = value(ac, CRIT_ALT_M) * ft;
    a.trans_loss = value(ac, DRIVE_LOSS);
    a.RSC_idlespeed_ENGN = value(ac, RPM_IDLE);
    a.RSC_mingreen_ENGN = value(ac, RPM_GREEN_LO);
    a.RSC_maxgreen_ENGN = value(ac, RPM_GREEN_HI);
    a.RSC_redline_ENGN = value(ac, RPM_RED);
    for (int k = 0; k < ACF_ENGINES; ++k) {
        a.SFC[k] = value(ac, SFC);
        a.prop_type[k] = static_cast<int>(value(ac, PROP_KIND));
        a.min_pitch[k] = value(ac, PITCH_MIN);
        a.max_pitch[k] = value(ac, PITCH_MAX);
        a.des_rpm_prp[k] = value(ac, PROP_RPM);
        // The blades follow the flow of their design speed; a fixed propeller's pitch is the
        // distance that flow advances in one turn at the design rpm.
        a.des_kts_acf[k] = value(ac, VNO) * 0.9f;
        if (value(ac, PROP_PITCH_M) > 0 && value(ac, PROP_KIND) == 0)
            a.des_kts_acf[k] = value(ac, PROP_PITCH_M) * value(ac, PROP_RPM) / 60.0f * 3600.0f / 1852.0f;
        if (value(ac, PROP_RPM) > 0) a.prop_gear_rat[k] = value(ac, RPM_RED) / value(ac, PROP_RPM);
    }
    a.throt_max_FWD = 1.0f;
    a.spooltime_prop = 1.0f;
    a.spooltime_jet = 6.0f;
    a.max_mach_eff = fast ? 0.9f : 0.85f;
    a.tip_mach_des_100 = a.tip_mach_des_50 = 0.8f;
    if (type >= ENGN_TYPE_JET_LOW_BYPASS && engines > 0) {
        a.rev_thrust_EQ = 1;
        a.throt_max_REV = 0.8f;
    }

    // Speeds.
    a.Vso_kts = value(ac, VSO), a.Vs_kts = value(ac, VS), a.Vfe_kts = value(ac, VFE);
    a.Vle_kts = value(ac, VLE), a.Vno_kts = value(ac, VNO), a.Vne_kts = value(ac, VNE);
    a.Mmo = value(ac, MMO);
    a.fuse_cd = body_drag_coefficient(ac);
    // Gneg holds the negative limit's size: the over-g check and the editor's 0-99.9 field read it so.
    a.Gpos = fast ? 2.5f : 3.8f, a.Gneg = fast ? 1.0f : 1.52f;

    // Masses, balance and tanks.
    a.m_empty = value(ac, EMPTY_KG) * lb;
    a.m_max = value(ac, MAX_KG) * lb;
    a.m_fuel_tot = value(ac, FUEL_KG) * lb;
    a.m_jettison = value(ac, JETTISON_KG) * lb;
    a.num_tanks = static_cast<int>(value(ac, TANKS));
    const float centre = value(ac, CENTRE_TANK);
    if (a.num_tanks == 1) a.tank_rat[0] = 1;
    if (a.num_tanks == 2) a.tank_rat[0] = a.tank_rat[1] = 0.5f;
    if (a.num_tanks == 3) a.tank_rat[0] = a.tank_rat[2] = 0.5f * (1 - centre), a.tank_rat[1] = centre;
    const float cg_z = ac.k == HELICOPTER ? ac.engines[0].z : g.mac_le + value(ac, CG_MAC) * g.mac;
    a.cgY = (ac.k == HELICOPTER ? 0.1f : 0.0f) * ft;
    a.cgZ = cg_z * ft;
    a.cgZ_fwd = (cg_z - (ac.k == HELICOPTER ? 0.2f : 0.1f * g.mac)) * ft;
    a.cgZ_aft = (cg_z + (ac.k == HELICOPTER ? 0.2f : 0.12f * g.mac)) * ft;
    for (int t = 0; t < a.num_tanks; ++t) {
        const float side = a.num_tanks == 1 ? 0.0f : a.num_tanks == 2 ? (t == 0 ? -1.0f : 1.0f) : static_cast<float>(t - 1);
        a.tank_X[t] = side * 0.3f * g.semispan * ft;
        a.tank_Y[t] = g.y * ft;
        a.tank_Z[t] = cg_z * ft;
    }

    // Gear: nose (or front) legs, main legs.
    const float gy = value(ac, GEAR_Y), time = value(ac, GEAR_TIME);
    const int steer = ac.k != HELICOPTER;
    if (ac.k == HELICOPTER) {  // four skid legs, front and rear cross tubes
        const float t = 0.5f * value(ac, MAIN_TRACK);
        for (int leg = 67; leg <= 70; ++leg)
            acf_gear(0, leg, {(leg % 2 ? t : -t) * ft, gy * ft, (leg < 69 ? value(ac, NOSE_Z) : value(ac, MAIN_Z)) * ft,
                              value(ac, MAIN_LEG) * ft, value(ac, MAIN_TYRE) * ft, 0, 0, 1, 0, 0});
    } else {
        const float track = 0.5f * value(ac, MAIN_TRACK);
        acf_gear(0, 67, {0, gy * ft, value(ac, NOSE_Z) * ft, value(ac, NOSE_LEG) * ft, value(ac, NOSE_TYRE) * ft, 0, 0,
                         static_cast<int>(value(ac, NOSE_TYPE)), steer, time});
        const int main_type = static_cast<int>(value(ac, MAIN_TYPE));
        if (track > 0) {
            acf_gear(0, 68, {-track * ft, gy * ft, value(ac, MAIN_Z) * ft, value(ac, MAIN_LEG) * ft,
                             value(ac, MAIN_TYRE) * ft, 0, 0, main_type, 0, time});
            acf_gear(0, 69, {track * ft, gy * ft, value(ac, MAIN_Z) * ft, value(ac, MAIN_LEG) * ft,
                             value(ac, MAIN_TYRE) * ft, 0, 0, main_type, 0, time});
        } else {
            acf_gear(0, 68, {0, gy * ft, value(ac, MAIN_Z) * ft, value(ac, MAIN_LEG) * ft, value(ac, MAIN_TYRE) * ft, 0,
                             0, main_type, 0, time});
            a.gear_type[69] = 0;
            a.part_eq[69] = 0;
        }
    }
    a.gear_retract = time > 0;
    a.nw_steerdeg1 = 60, a.nw_steerdeg2 = 10, a.nw_cutoff_speed = 30;
    // A braked tyre on dry pavement holds at most half its load without anti-skid (a tyre's
    // peak grip, near 0.8, is not held without skidding); the brakes' own torque limits the
    // braking below that once the wheels carry the weight.
    a.roll_co = 0.025f, a.brake_co = 0.5f;
    for (int leg = PART_GEAR0; leg < ACF_PARTS; ++leg) a.strut_comp[leg] = 0.3f * a.gear_leglen[leg];

    // Cockpit, lights and the pilot's eye.
    a.cockpit_type = ac.k == AIRLINER ? 1 : ac.k == HELICOPTER ? 4 : ac.k == GLIDER ? 3 : 0;
    a.asi_kts = 1;
    a.has_navlites = 1;
    a.peX = (ac.k == AIRLINER || ac.k == ORBITER ? -0.5f : ac.k == GLIDER ? 0.0f : -0.3f) * ft;
    a.peY = 0.3f * fh * ft;
    a.peZ = (ac.k == LIGHT ? 0.33f : ac.k == GLIDER ? 0.16f : ac.k == HELICOPTER ? 0.12f : 0.06f) * len * ft;
    a.has_lanlite1 = 1, a.lanlite1Y = gy * ft, a.lanlite1Z = value(ac, NOSE_Z) * ft;
    a.has_taillite = 1, a.tailliteZ = len * ft, a.tailliteY = 0.3f * fh * ft;
    a.lanlite_power = 1, a.lanlite_width = 20, a.lanlite_the = -4;
    a.stall_warn_aoa = ac.k == GLIDER ? 12 : 10;

    // The head-up display of the default airliner and the orbiter, over the forward view.
    if (ac.k == ORBITER || default_airliner(ac)) {
        a.HUD_type = 2;
        a.HUD_cntrx = 512, a.HUD_cntry = 430, a.HUD_delx = 160, a.HUD_dely = 140;
    }

    // Instruments.
    std::vector<slot> panel = panel_for(ac);
    for (size_t i = 0; i < panel.size() && i < 200; ++i) {
        a.ins_type[i] = panel[i].type;
        a.ins_x[i] = panel[i].x, a.ins_y[i] = panel[i].y;
        a.ins_size[i] = panel[i].size;
        a.ins_delx[i] = panel[i].w, a.ins_dely[i] = panel[i].h;
    }
}

// What only some aircraft have.
void specials(const aircraft &ac)
{
    pln_struct &a = pln[0];
    const std::string path = ac.path;
    const wing_geo g = wing_of(ac);
    const float len = value(ac, LENGTH), fw = value(ac, FUS_WIDTH), fh = value(ac, FUS_HEIGHT);

    if (path.find("B747") != std::string::npos) {
        // The upper deck over the front fuselage, and the body gear behind the wing gear.
        body_from_profile(45, airliner_body, 0.36f * len, 0.72f * fw, 0.9f * fh, 0, 0.33f * fh, 0.01f * len);
        for (int leg : {70, 71}) {
            const float x = (leg == 70 ? -1.0f : 1.0f) * 1.9f;
            acf_gear(0, leg, {x * ft, value(ac, GEAR_Y) * ft, (value(ac, MAIN_Z) + 2.5f) * ft, value(ac, MAIN_LEG) * ft,
                              value(ac, MAIN_TYRE) * ft, 0, 0, 5, 0, value(ac, GEAR_TIME)});
            a.strut_comp[leg] = 0.3f * a.gear_leglen[leg];
        }
    }
    if (path.find("KC-10") != std::string::npos) {
        // The boom stowed under the tail cone, its tip raised within the overall length: hanging
        // down it would scrape the runway (and hold the tanker there) and strike at rotation. A
        // receiver takes fuel where the boom's tip reaches lowered and extended in flight.
        const float z0 = 0.84f * len, y0 = -0.2f * fh, stowed = 9.0f, up = 6.0f * acf_degtorad;
        acf_station st[12];
        for (int s = 0; s < 12; ++s) {
            const float f = s / 11.0f, r = s == 0 || s == 11 ? 0.05f : s == 1 ? 0.35f : 0.22f;
            st[s] = {f * stowed * std::cos(up) * ft, r * ft, r * ft, f * stowed * std::sin(up) * ft};
        }
        acf_body(0, 46, 0, y0 * ft, z0 * ft, st, 12);
        const float boom = 14.0f, down = 25.0f * acf_degtorad;
        a.has_refuel = 1;
        a.refuel_X = 0;
        a.refuel_Y = (y0 - boom * std::sin(down)) * ft;
        a.refuel_Z = (z0 + boom * std::cos(down)) * ft;
        // The tail engine's intake duct through the fin root.
        nacelle(55, 6.5f, 2.6f);
    }
    if (path.find("B-52G") != std::string::npos) {
        // Bicycle gear: two twin trucks ahead of and two behind the bomb bay, outriggers near
        // the wing tips. The user's aircraft hangs under the right wing between the fuselage
        // and the inner pods.
        const float gy = value(ac, GEAR_Y), time = value(ac, GEAR_TIME);
        const float t = 0.5f * value(ac, MAIN_TRACK), leg = value(ac, MAIN_LEG), r = value(ac, MAIN_TYRE);
        acf_gear(0, 67, {-t * ft, gy * ft, value(ac, NOSE_Z) * ft, leg * ft, r * ft, 0, 0, 5, 1, time});
        acf_gear(0, 68, {t * ft, gy * ft, value(ac, NOSE_Z) * ft, leg * ft, r * ft, 0, 0, 5, 1, time});
        acf_gear(0, 69, {-t * ft, gy * ft, value(ac, MAIN_Z) * ft, leg * ft, r * ft, 0, 0, 5, 0, time});
        acf_gear(0, 70, {t * ft, gy * ft, value(ac, MAIN_Z) * ft, leg * ft, r * ft, 0, 0, 5, 0, time});
        for (int side : {-1, 1}) {
            const float x = side * 0.84f * g.semispan;
            acf_gear(0, side < 0 ? 71 : 72, {x * ft, (g.height(x) - 0.5f) * ft, g.le_z(x) * ft,
                                             (leg + 1.0f) * ft, 0.4f * ft, 0, 0, 2, 0, time});
        }
        for (int l = PART_GEAR0; l < ACF_PARTS; ++l) a.strut_comp[l] = 0.3f * a.gear_leglen[l];
        a.jett_is_acf = 1;
        const float x = 0.2f * g.semispan;
        a.jett_X = x * ft;
        a.jett_Y = (g.height(x) - 2.0f) * ft;
        a.jett_Z = (g.le_z(x) + 0.4f * g.chord(x)) * ft;
        a.jett_len = 1.0f * ft;
    }
    if (path.find("Trainer") != std::string::npos) {
        // The wing struts, from the bottom of the cabin up to a third of each wing.
        const float x0 = 0.55f, y0 = -0.45f, x1 = 2.6f, y1 = g.height(x1) - 0.05f;
        const float dihed = std::atan2(y1 - y0, x1 - x0) * 180.0f / 3.1415927f;
        const float strut = std::hypot(x1 - x0, y1 - y0);
        for (int part : {20, 21}) {
            const float side = part == 20 ? -1.0f : 1.0f;
            acf_wing(0, part, {side * x0 * ft, y0 * ft, value(ac, WING_MAC_Z) * ft, strut * ft, 0.18f * ft, 0.18f * ft,
                               dihed, 0.0f, 1, 0.0f, 0.0f, "NACA 0009 (symmetrical).afl", "NACA 0009 (symmetrical).afl",
                               0.09f, 0.09f});
            a.is_left[part] = part == 20;  // parts 20-27 keep the side they are given
        }
    }
    if (path.find("Columbia") != std::string::npos) {
        // The tow hook under the tail.
        a.tow_hook_Y = -0.1f * ft;
        a.tow_hook_Z = 0.97f * len * ft;
    }
    if (ac.k == GLIDER) {
        // Tow hook in the nose, winch hook ahead of the main wheel.
        a.tow_hook_Y = -0.2f * ft;
        a.tow_hook_Z = 0.05f * ft;
        a.win_hook_Y = -0.35f * ft;
        a.win_hook_Z = (value(ac, MAIN_Z) - 0.3f) * ft;
        a.sbrk_up = 60;
    }
    if (ac.k == HELICOPTER) {
        // The tail rotor is a second thrust point driven from the main shaft.
        a.num_thrustpoints = 2;
        a.num_engines = 1;
        const xyz &tr = ac.engines[1];
        a.Xarm[1] = tr.x * ft, a.Yarm[1] = tr.y * ft, a.Zarm[1] = tr.z * ft;
        a.semilen_SEG[1] = 0.8f * ft;
        a.els[1] = 5;
        a.Croot[1] = a.Ctip[1] = 0.15f * ft;
        a.num_blades[1] = 2;
        a.prop_dir[1] = 1;
        a.sidecant[1] = 90;
        a.vertcant_init[1] = a.vertcant_now[1] = 0;
        a.prop_type[1] = 5;
        // Pitch enough to hold the main rotor's torque at full power with the pedal to spare.
        a.min_pitch[1] = -8, a.max_pitch[1] = 32;
        a.des_rpm_prp[1] = 2550;
        a.prop_gear_rat[1] = value(ac, RPM_RED) / 2550.0f;
        for (auto *foil : {a.Rafl0[1], a.Rafl1[1], a.Tafl0[1], a.Tafl1[1]}) std::strcpy(foil, blade_foil);
        a.afl[1].t_rat[0] = a.afl[1].t_rat[1] = 0.12f;
        a.props_linked = 1;
        a.prop_clutch_EQ[0] = a.prop_clutch_EQ[1] = 1;
        a.has_tailrotor = 1;
        a.has_collective = 1;
        a.tip_weight = 20.0f;
        a.rotor_mi_rat = 1.0f;
        a.cyclic_elev = 10, a.cyclic_ailn = 8;
        a.tail_with_coll = 0.3f;
        a.auto_trimEQ = 0;
        // The main rotor's twist follows the flow of a slow climb; the tail rotor is untwisted.
        a.des_kts_acf[0] = value(ac, TWIST_KTS), a.des_kts_acf[1] = 0;
    }
    if (ac.k == ORBITER) {
        // The gloves: the wing's leading edge swept far forward along the fuselage sides.
        for (int part : {20, 21}) {
            const float side = part == 20 ? -1.0f : 1.0f;
            acf_wing(0, part, {side * 2.0f * ft, value(ac, WING_Y) * ft, 12.0f * ft, 9.77f * ft, 14.0f * ft, 1.5f * ft,
                               0.0f, 75.2f, 2, 3.0f, 3.0f, "NACA 0012 (rotors and tails).afl",
                               "NACA 0012 (rotors and tails).afl", 0.1f, 0.1f});
            a.is_left[part] = part == 20;
        }
        // Reaction controls: thrust of the jets along and about each axis (lb and ft-lb).
        a.puffX = 2 * 870.0f, a.puffY = 4 * 870.0f, a.puffZ = 2 * 870.0f;
        a.puffL = a.puffY * 0.5f * value(ac, FUS_WIDTH) * ft;
        a.puffM = a.puffY * 0.4f * len * ft;
        a.puffN = a.puffX * 0.4f * len * ft;
        a.num_engines = a.num_thrustpoints = 0;
        a.m_jettison = 0;
        // The two manoeuvring-engine pods either side of the fin's root, ending in blunt aft
        // faces round their engines' nozzles.
        for (int body : {45, 46}) {
            const float x = (body == 45 ? -1.0f : 1.0f) * 1.9f;
            acf_station st[12];
            static const float w[12] = {0.0f, 0.5f, 0.8f, 0.95f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.95f, 0.9f, 0.85f};
            for (int s2 = 0; s2 < 12; ++s2) st[s2] = {s2 / 11.0f * 9.0f * ft, 0.9f * w[s2] * ft, 0.9f * w[s2] * ft, 0.0f};
            acf_body(0, body, x * ft, 2.2f * ft, (len - 9.3f) * ft, st, 12);
        }
        // The base region the flat base leaves: the main-engine nozzles behind it, bells opening
        // from the base to their exits (one above, two below), and the body flap hinged at the
        // base's bottom, trailing behind it.
        const profile &end = orbiter_body[11];
        const float bottom = (end.y - 0.5f * end.h) * fh;
        const float r = 0.5f * value(ac, NOZZLE_DIA), nl = value(ac, NOZZLE_LEN);
        const float lower = bottom + value(ac, NOZZLE_LIFT) + r, track = 0.5f * value(ac, NOZZLE_TRACK);
        const xyz nozzles[3] = {{0.0f, lower + value(ac, NOZZLE_UPPER), len}, {-track, lower, len}, {track, lower, len}};
        for (int n = 0; n < static_cast<int>(value(ac, NOZZLES)) && n < 3; ++n) {
            acf_station st[12];
            for (int s2 = 0; s2 < 12; ++s2) {
                const float t = s2 / 11.0f, bell = r * (0.4f + 0.6f * (1.0f - (1.0f - t) * (1.0f - t)));
                st[s2] = {t * nl * ft, bell * ft, bell * ft, 0.0f};
            }
            acf_body(0, 47 + n, nozzles[n].x * ft, nozzles[n].y * ft, nozzles[n].z * ft, st, 12);
        }
        const float flap_chord = value(ac, BODY_FLAP_CHORD), flap_half = 0.5f * value(ac, BODY_FLAP_SPAN);
        for (int part : {22, 23}) {
            acf_wing(0, part, {0.0f, bottom * ft, (len + 0.25f * flap_chord) * ft, flap_half * ft, flap_chord * ft,
                               flap_chord * ft, 0.0f, 0.0f, 2, 0.0f, 0.0f, "NACA 0012 (rotors and tails).afl",
                               "NACA 0012 (rotors and tails).afl", 0.12f, 0.12f});
            a.is_left[part] = part == 22;
            // It moves with the pitch trim, taking the elevons' trim load off them.
            for (int e = 0; e < 2; ++e) a.inc_trim[part][e] = 1;
        }
        a.hstb_trim_up = value(ac, BODY_FLAP_UP), a.hstb_trim_dn = value(ac, BODY_FLAP_DN);
    }
}

// ---------------------------------------------------------------- the paint

// Our block letters, 5 x 7, top row first.
const char *glyph(char c)
{
    static const struct {
        char c;
        const char *rows;
    } font[] = {
        {'0', "01110100011001110101110011000101110"}, {'1', "00100011000010000100001000010001110"},
        {'2', "01110100010000100110010001000011111"}, {'3', "11110000010000101110000010000111110"},
        {'4', "00010001100101010010111110001000010"}, {'5', "11111100001111000001000011000101110"},
        {'6', "00110010001000011110100011000101110"}, {'7', "11111000010001000100010000100001000"},
        {'8', "01110100011000101110100011000101110"}, {'9', "01110100011000101111000010001001100"},
        {'A', "01110100011000111111100011000110001"}, {'B', "11110100011000111110100011000111110"},
        {'C', "01110100011000010000100001000101110"}, {'D', "11100100101000110001100011001011100"},
        {'E', "11111100001000011110100001000011111"}, {'F', "11111100001000011110100001000010000"},
        {'G', "01110100011000010111100011000101111"}, {'H', "10001100011000111111100011000110001"},
        {'I', "01110001000010000100001000010001110"}, {'J', "00111000100001000010000101001001100"},
        {'K', "10001100101010011000101001001010001"}, {'L', "10000100001000010000100001000011111"},
        {'M', "10001110111010110101100011000110001"}, {'N', "10001100011100110101100111000110001"},
        {'O', "01110100011000110001100011000101110"}, {'P', "11110100011000111110100001000010000"},
        {'Q', "01110100011000110001101011001001101"}, {'R', "11110100011000111110101001001010001"},
        {'S', "01111100001000001110000010000111110"}, {'T', "11111001000010000100001000010000100"},
        {'U', "10001100011000110001100011000101110"}, {'V', "10001100011000110001100010101000100"},
        {'W', "10001100011000110101101011010101010"}, {'X', "10001100010101000100010101000110001"},
        {'Y', "10001100010101000100001000010000100"}, {'Z', "11111000010001000100010001000011111"},
        {'-', "00000000000000011111000000000000000"},
    };
    for (const auto &f : font)
        if (f.c == c) return f.rows;
    return nullptr;
}

// True where the text, written from column x0 at rows y0 .. y0 + 7 s (s pixels a dot), has a
// dot at pixel (x, y); mirrored text is the whole text mirrored, its letters as well as their
// order (for the right side of the fuselage, where the paint runs from nose to tail against the
// reading direction, so seen from outside it reads as the left side).
bool text_at(const char *text, int x0, int y0, int s, bool mirrored, int x, int y)
{
    const int n = static_cast<int>(std::strlen(text)), w = n * 6 * s;
    int dx = x - x0;
    if (dx < 0 || dx >= w || y < y0 || y >= y0 + 7 * s) return false;
    if (mirrored) dx = w - 1 - dx;
    const int ch = dx / (6 * s), col = (dx % (6 * s)) / s, row = 6 - (y - y0) / s;
    if (col >= 5) return false;
    const char *g = glyph(text[ch]);
    return g && g[row * 5 + col] == '1';
}

// The paint beside the aircraft, of our own drawing: white, a band along the fuselage at
// window height, the registration on both sides of the fuselage. Rows count from the image
// bottom, as the paint coordinates do.
void write_paint(const aircraft &ac, const fs::path &file)
{
    const float *band = ac.band;
    // Fuselage: columns 0..772 along the body, rows 774..1024 one side (right), 522..772 the
    // other (left), girth from the bottom to the top of the side.
    const int scale = 6, text_w = static_cast<int>(std::strlen(ac.tail)) * 6 * scale;
    // On the rear fuselage; on the cabin where the rear is a thin boom.
    const int text_x = (ac.k == HELICOPTER ? 230 : ac.k == GLIDER ? 200 : 560) - text_w / 2;
    maker_write_bmp24(maker, file, 1024, 1024, [&](int x, int y, float *rgb) {
        rgb[0] = rgb[1] = rgb[2] = 0.97f;
        if (x > 772) return;
        for (int side = 0; side < 2; ++side) {
            const int base = side == 0 ? 774 : 522;
            const float g = (y - base) / 250.0f;
            if (g < 0 || g > 1) continue;
            if (g > 0.42f && g < 0.52f) rgb[0] = band[0], rgb[1] = band[1], rgb[2] = band[2];
            if (text_at(ac.tail, text_x, base + 150, scale, side == 0, x, y)) rgb[0] = rgb[1] = rgb[2] = 0.08f;
        }
    });
}

// ---------------------------------------------------------------- main

[[noreturn]] void fail(const std::string &what)
{
    std::fprintf(stderr, "%s: %s\n", maker, what.c_str());
    std::exit(1);
}

std::vector<std::string> reported;
// A section in service, made from the common smooth one into the aircraft's own airfoil
// folder: its least drag and its drag at 10 degrees raised as a blade's in service are.
void write_in_service_foil(const fs::path &install, const fs::path &aircraft_folder, const char *smooth,
                           const char *in_service)
{
    static airfoil_struct foil;
    const fs::path from = install / "Airfoils" / smooth;
    if (!afl_read_file(foil, 0, 0, from.string().c_str())) fail("cannot read " + from.string());
    foil.Dmin += blade_cd_min - smooth_cd_min;
    foil.Dal10 += blade_cd_10 - smooth_cd_10;
    afl_gen_cl_cd_cm(foil, 0, 0);
    fs::create_directories(aircraft_folder / "airfoils");
    const fs::path to = aircraft_folder / "airfoils" / in_service;
    if (!afl_write_file(foil, 0, 0, to.string().c_str())) fail("could not write " + to.string());
}

void collect(int, const char *l1, const char *l2, const char *l3, const char *l4, int)
{
    reported.push_back(std::string(l1) + " / " + l2 + " / " + l3 + " / " + l4);
}

}  // namespace

// The installation's aircraft, in the order the maker writes them.
static std::vector<aircraft> all_aircraft()
{
    return {b747(), kc10(), b52(), columbia(), trainer(), helicopter(), glider(), orbiter()};
}

// The figures the flight-test card measures against, one line each: the aircraft's path,
// the figure's name, the table's number and its note, separated by tabs.
static void write_figures(const std::vector<aircraft> &all, const fs::path &file)
{
    const struct {
        key k;
        const char *name;
    } figures[] = {{MAX_KG, "MAX_KG"},       {VS, "VS"},
                   {VSO, "VSO"},             {FLAP_MAX, "FLAP_MAX"},
                   {CLIMB_FPM, "CLIMB_FPM"}, {CLIMB_KTS, "CLIMB_KTS"},
                   {CLIMB_KW, "CLIMB_KW"},
                   {TO_FLAP, "TO_FLAP"},     {TO_ROLL_M, "TO_ROLL_M"},
                   {TO_50FT_M, "TO_50FT_M"}, {TO_FIELD_M, "TO_FIELD_M"},
                   {LDG_ROLL_M, "LDG_ROLL_M"},
                   {GLIDE_RATIO, "GLIDE_RATIO"}, {GLIDE_KTS, "GLIDE_KTS"},
                   {GLIDE_KG, "GLIDE_KG"},    {STALL_KG, "STALL_KG"},
                   {VMAX_KTS, "VMAX_KTS"},   {CRUISE_KTS, "CRUISE_KTS"},
                   {CRUISE_ALT_M, "CRUISE_ALT_M"},
                   {CRUISE_KG, "CRUISE_KG"}, {CRUISE_POWER, "CRUISE_POWER"},
                   {HOVER_IGE_M, "HOVER_IGE_M"}, {HOVER_OGE_M, "HOVER_OGE_M"},
                   {TOUCHDOWN_KTS, "TOUCHDOWN_KTS"},
                   {GLIDE_WINDMILL, "GLIDE_WINDMILL"},
                   {SINK_MS, "SINK_MS"},     {SINK_KTS, "SINK_KTS"},
                   {VREF_KTS, "VREF_KTS"},   {SPIRAL_S, "SPIRAL_S"}};
    std::string text;
    for (const aircraft &ac : all)
        for (const auto &f : figures)
            for (const row &r : ac.table)
                if (r.k == f.k) {
                    char v[32];
                    std::snprintf(v, sizeof v, "%g", static_cast<double>(r.v));
                    text += std::string(ac.path) + "\t" + f.name + "\t" + v + "\t" + r.note + "\n";
                }
    std::FILE *out = std::fopen(file.string().c_str(), "w");
    if (!out || std::fputs(text.c_str(), out) < 0 || std::fclose(out) != 0) fail("could not write " + file.string());
}

int main(int argc, char **argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <installation folder> [published figures file]\n", maker);
        return 2;
    }
    const fs::path install = argv[1];
    if (!fs::is_directory(install / "Airfoils")) fail("no Airfoils folder in " + install.string());
    const std::string base = fs::absolute(install).string() + "/";
    C_to_C(base.c_str(), app_path);
    C_to_C((base + "Airfoils:").c_str(), afl_path);
    C_to_C((base + "Aircraft:").c_str(), acf_path);
    VEZEZU_set_constants();
    // Problems come back here, whether reported below the windows or as an alert (the
    // aircraft check alerts directly): any of them stops the maker.
    report_install(collect);
    alert_test_hook = [](int type, const char *const lines[4]) {
        collect(0, lines[0], lines[1], lines[2], lines[3], type);
    };
    app_id = APP_HULLWRIGHT;  // built as the editor builds, with its checks
    kv_srand(7);

    for (const aircraft &ac : all_aircraft()) {
        reported.clear();
        if (!panel_sound(ac.path, panel_for(ac)))
            fail(std::string(ac.path) + ": its panel's instruments overlap or lie out of sight");
        std::string rel = ac.path, disk = rel;
        for (char &c : disk)
            if (c == ':') c = '/';
        const fs::path file = install / disk;
        if (ac.k == HELICOPTER || value(ac, RIVETED_SKIN) > 0.0f)
            write_in_service_foil(install, file.parent_path(), smooth_blade_foil, blade_foil);
        if (value(ac, RIVETED_SKIN) > 0.0f)
            write_in_service_foil(install, file.parent_path(), popular_foil, riveted_wing_foil);
        if (value(ac, PROP_DIA) > 0.0f && ac.k != HELICOPTER)
            write_in_service_foil(install, file.parent_path(), smooth_propeller_foil, propeller_foil);
        build(ac);
        specials(ac);
        // Settle the derived data as the editor's frames would: the gear balance and the blades.
        clk.prd = 0.05f;
        for (int i = 0; i < 3000; ++i) {
            clk.cntr = i;
            update_plane_specs(0);
            // Every wing pod has its pylon, as the editor's pylon boxes would say.
            if (i == 0 && pln[0].part_eq[28])
                for (int k = 1; k < pln[0].num_engines; ++k) pln[0].part_eq[28 + k] = ac.engines[k].z == 0;
        }
        acf_load_foils(0);
        ACF_autoset(0);
        ACF_check(0, 0);
        if (!reported.empty()) fail(std::string(ac.path) + ": " + reported[0]);

        fs::create_directories(file.parent_path());
        if (!acf_save(0, (base + rel).c_str()) || !reported.empty())
            fail("could not write " + file.string() + (reported.empty() ? "" : ": " + reported[0]));
        write_paint(ac, file.parent_path() / (file.stem().string() + "_paint.bmp"));
        // The second paint (struts, gloves and small bodies), plain white.
        maker_write_bmp24(maker, file.parent_path() / (file.stem().string() + "_paint2.bmp"), 1024, 256,
                          [](int, int, float *rgb) { rgb[0] = rgb[1] = rgb[2] = 0.97f; });
    }
    if (argc == 3) write_figures(all_aircraft(), argv[2]);
    return 0;
}
