// Building aircraft records: the default new aircraft, the editor's derived data (parts that
// exist, airfoil tables, gear balance, propeller blades, mirrored and copied parts), and an
// aircraft built part by part (bodies from sections, tapered wings with their elements and
// control surfaces, gear, engines) on the installation's airfoils, saved as an .acf file.
// Tests and the data makers build every aircraft they need through it.
//
// Sections:
//   new aircraft ........ setup_base_acf, setup_base_wpn
//   default panels ...... set_default_instruments
//   copies .............. copy_body, copy_foil
//   derived data ........ update_plane_specs
//   part by part ........ acf_body, acf_wing, acf_wing_pair, acf_surface, acf_gear, acf_engine
//   finishing ........... acf_load_foils, acf_save
//
// Values go in the record's own units, the .acf file's: lengths in feet, masses in pounds,
// powers in horsepower, thrust in pounds, speeds in knots, angles in degrees. The unit
// factors of `con` must be set (the programs set them at start-up) before update_plane_specs.
#pragma once

#include "HL_TYPES.H"

// Angle (radians) of point j round a body section of n points: from the top down one side to
// the bottom, then back up the other side; the two middle points share the bottom, the last
// closes the ring at the top.
float acf_section_angle(int j, int n);

// ---------------------------------------------------------------- new aircraft

// Replaces pln[p] with the default new aircraft: a random tail number, the editor's starting
// values, round bodies of radius 2, the common airfoils named on every wing-type part, an
// empty panel, the default weapons, and the editor's view of it in flt[p]. The editor clears
// its own changed-flags and builds the drawing geometry (load_plane_geo) after it.
void setup_base_acf(int p = 0);
// The editor's view of a new aircraft, from ahead and above on its left (flt[p]'s camera).
void acf_default_view(int p = 0);

// Weapon slot 0..24 of pln[p] becomes the default weapon: a cleared record with symmetrical
// fin airfoils and a round body of radius 2 at the body index of the slot.
void setup_base_wpn(int p, int slot);

// ---------------------------------------------------------------- default panels

// Replaces the panel of pln[p] with the stock layout of its cockpit type and first engine:
// fighter, rocket fighter, helicopter, airliner (a linear N1 display with more than 2
// engines), turboprop or general. Every slot is cleared to size 1 first; the rest of a slot
// (its drawn size) is left alone.
void set_default_instruments(int p = 0);

// ---------------------------------------------------------------- copies

// Body `from` onto body `to` of pln[p]: radius and the source's used sections and points.
void copy_body(int p, int from, int to);
// Wing-type part `from` onto `to` of pln[p]: airfoil names, geometry and the per-element
// values; mirror negates the lateral position.
void copy_foil(int p, int from, int to, int mirror);

// ---------------------------------------------------------------- derived data

// What the record derives from what was typed into it: the parts that exist, automatic
// settings, airfoil tables of changed airfoil names, gear springs and the resting height and
// pitch on the gear (relaxed a small step per call), skid bodies, propeller blade sweep and
// twist (relaxed by clk.prd per call), engine gauge limits, mirrored wings, copied pylons and
// gear bodies, nacelle and gear-body positions. The editor runs it every frame; a maker runs
// it until the record settles.
void update_plane_specs(int p = 0);

// The full flap's lift, drag and moment increments (`flap_cl`, `flap_cd`, `flap_cm`) from the
// record's `flap_type` and the flap's mean chord ratio, as the editor sets them.
void acf_flap_increments(pln_struct &a);

// ---------------------------------------------------------------- part by part

// One cross-section of a body: its station along the body (z, aft), its half width and half
// height, and the height of its centre; each section is an ellipse.
struct acf_station {
    float z, half_width, half_height, centre_y;
};

// Body `part` (44-66) at (x, y, z) from its sections: `count` must be the part's section
// count (12 for bodies 44-60, 8 for 61-66). The part exists afterwards.
void acf_body(int p, int part, float x, float y, float z, const acf_station *st, int count);
// The shape of weapon slot 0..24 (at the body index of the slot) from its 12 sections.
void acf_weapon_shape(int p, int slot, const acf_station *st);

// A tapered wing-type part: its root quarter-chord point, half span, root and tip chords,
// dihedral and sweep, elements, incidence of the root and tip elements (twist in between is
// linear), the root and tip airfoil file names (found in the installation's "Airfoils"), and
// the thickness ratios the drawing uses until the airfoils are loaded.
struct acf_wing_spec {
    float x, y, z;
    float semilen, croot, ctip;
    float dihedral, sweep;
    int els;
    float inc_root, inc_tip;
    const char *root_foil, *tip_foil;
    float t_root, t_tip;
};

// Builds the part from w. Parts 8-17 given alone keep w's x as it stands.
void acf_wing(int p, int part, const acf_wing_spec &w);
// A left and right pair (8/9 ... 16/17, `right_part` odd): the right one at +x, the left its
// mirror image.
void acf_wing_pair(int p, int right_part, const acf_wing_spec &w);

// Control-surface families of acf_surface.
enum acf_surface_kind {
    ACF_AIL1,
    ACF_AIL2,
    ACF_ELEV,
    ACF_RUDD,
    ACF_SPLR,
    ACF_YAWB,
    ACF_SBRK,
    ACF_FLAP,
    ACF_SLAT,
};
// The surface on elements from .. to - 1 of the part (and of its mirror twin for parts 8-17).
void acf_surface(int p, int part, int kind, int from, int to);

// A landing-gear leg (67-72): where it hangs, its length and tyre radius, its splay to the
// side and its rake fore and aft (degrees, extended), the gear type (1 skid, 2 one wheel,
// 3 and up bogies), whether it steers, and the time it takes to retract (0: fixed gear).
struct acf_gear_spec {
    float x, y, z;
    float leg, radius;
    float lat, lon;
    int type;
    int steers;
    float retract_time;
};
void acf_gear(int p, int leg, const acf_gear_spec &g);

// Engine and thrust point k: its type (engn_type) and the hub or exhaust position. A
// propeller or rotor (radius > 0) gets its disc as a wing-type part: elements, root and tip
// chords, blade count, turning direction (+1 or -1), airfoil, and blade incidence at root
// and tip; thrust angles vertcant and sidecant. num_engines and num_thrustpoints grow to
// include k.
struct acf_engine_spec {
    int type;
    float x, y, z;
    float radius;
    int els;
    float croot, ctip;
    int blades;
    float dir;
    const char *foil;
    float t_root, t_tip;
    float inc_root, inc_tip;
    float vertcant, sidecant;
};
void acf_engine(int p, int k, const acf_engine_spec &e);

// ---------------------------------------------------------------- finishing

// Loads the four curve sets of every present wing-type part from the airfoil names on it
// (the aircraft's own folder first, then the installation's "Airfoils").
void acf_load_foils(int p);

// Writes pln[p] as `path` (the system's form, ':' between folders) with IO_acf: its name is
// the last part of the path. 1 when written.
int acf_save(int p, const char *path);
