// The flight model: the state of each plane slot, its forces and attitude, the air it flies
// in and the loading of an aircraft into a slot; the services the shell and the subsystems
// above it may call. It builds on the scenery; what it needs of a higher subsystem (a sound,
// a smoke puff, a network send) it asks through fm_services.
#pragma once

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "HL_TYPES.H"

// ---- Aircraft loading (LOAD_PLANE) ------------------------------------------------------
// Builds the aircraft file named by pln[p].path into slot p for flight: read, checked, built
// up, weighed and reported, with its geometry; no display, window or sound is touched (the
// simulator's shell adds textures, cockpit and sounds after it: load_aircraft). 1 when that
// file was read, 0 when the default aircraft was loaded in its place (fatal when that is
// missing too) or the slot kept its aircraft. *built, when given, is true only when the slot
// now holds a newly built aircraft (the file's or the default).
int load_plane(int p, bool *built = nullptr);
// Every slot's record blanked (a program start): no slot flies an aircraft any more, so the next
// load of each refuses an aircraft that cannot fly by loading the default, as a first load does.
void load_plane_forget_slots();

// The simulator's part of the language set-up: the default aircraft and airport, and
// with reload the default aircraft built into slot 0 (the shell's sim_language_setup adds
// its presentation).
void sim_setupforlang(int reload);

// ---- The pilot's inputs (USER_CONTROLS) ------------------------------------------------
// What the pilot asks of a plane for one step. The stick and pedals (-1..1) are where the
// pilot holds them: a step starts from where the last one left them (inputs_as_left) and a
// device moves them from there. The toe brakes (0..1) and the lever requests are what a
// device's axis asks this step, INPUT_UNSET where none does (the brake or lever stays): the
// throttle and collective axes (0..1, each taking its lever over when it moves), engine 0's
// propeller speed (rad/s), mixture and carburettor heat (copied to the engines of its kind),
// the thrust vector (degrees) and the wing sweep (0..1). The simulator's shell writes the
// record once a step: the network's and plug-ins' overrides come first (they wrote the
// controls the step starts from), then the devices, the keys and the hardware move them; the
// flight model only reads it. Levers moved by a command (a key, a button, the panel) go through the
// lever interface below instead.
constexpr float INPUT_UNSET = std::numeric_limits<float>::quiet_NaN();
struct plane_inputs {
    float YK_ptch = 0.0f, YK_roll = 0.0f, YK_hdng = 0.0f;
    float l_brake_add = INPUT_UNSET, r_brake_add = INPUT_UNSET;
    float thro_axis = INPUT_UNSET, coll_axis = INPUT_UNSET;
    float prop = INPUT_UNSET, mixt = INPUT_UNSET, heat = INPUT_UNSET;
    float vect_rqst = INPUT_UNSET, swdi_rqst = INPUT_UNSET;
    int fire = 0;  // the weapons' trigger held (the fire key)
    // The devices' set-up the pilot flies with (the user plane's; none for the others).
    int collective_axis = 0;  // an axis moves the collective, so the throttle axis keeps the throttles
    int console_levers = 0;   // the console's own throttle and collective: no axis takes the levers over
    int pedals = 0;           // rudder pedals steer: 0 none, 1 without toe brakes, 2 with them
    int raw_axes = 0;         // the network sends the stick's raw axes, which steer as pedals do
    float yaw_sensitivity = 0.0f;  // the pedals' sensitivity the pilot set, 0 for none
    float damping[3] = {0.0f, 0.0f, 0.0f};  // the pilot's added damping of pitch, roll and yaw
};
// The inputs a step of plane p starts from: the stick and pedals as its last step left them
// (the user plane's; centred for the others), nothing requested.
plane_inputs inputs_as_left(int p);
// 1 when the pilot's devices fly plane p this step: the user's plane, flown here (not a
// peer's or a replay) and not by the automatic flying.
int pilot_flies(int p);
// A step's inputs taken by plane p without moving it (a paused frame): the stick, the toe
// brakes and the lever requests, as a step would take them before its controls run.
void hold_inputs(int p, const plane_inputs &in);
// The user plane's controls as its last step left them: the stick and pedals after the
// automatic flying, the mixing, the autopilot and the limits (what the next step's inputs
// start from and what the stick display and data output show), and the stability
// augmentation's share of the flight controls. The flight model writes them; a peer's data
// row or a plug-in that overrides the joystick or the augmentation writes them between steps.
struct flown_controls {
    float ptch = 0.0f, roll = 0.0f, hdng = 0.0f;
    float AS_ptch = 0.0f, AS_roll = 0.0f, AS_hdng = 0.0f;
    int fire = 0;  // the weapons' trigger as the last step took it
    // The devices' set-up as the last step took it (plane_inputs').
    int pedals = 0, raw_axes = 0;
    float yaw_sensitivity = 0.0f;
    float damping[3] = {0.0f, 0.0f, 0.0f};
};
extern flown_controls ctl_flown;
// The stick and pedals centred: a new flight, or a trim that put what it held into the trims.
void controls_centre();

// ---- Per-frame cycle ---------------------------------------------------------------------
// One step of dt seconds (the frame's period, clk.prd, which the stages read) of plane p with
// the pilot's inputs: how it moves (network, replay, user, traffic), the user plane's time
// step, then wheels, lights, propeller angles and effects.
void plane_cycle(int p, const plane_inputs &in, float dt);
// The flight step's own share of plane p's shape, the one writer of it in flight: the shape at
// the slot's controls (update_def_angles), then what follows its lever over dt seconds: each
// engine's applied throttle spools up to its lever (with the differential throttle for
// control) and drops at once unless the network drives the throttles, the afterburners light
// and die over two seconds, the speed brake closes on its handle.
void plane_shape_step(int p, float dt);
// The user plane's frame in sub-steps (two halves; a frame longer than 1/30 s in as many as
// keep each within 1/60 s): forces, attitude, position, flow angles, instruments; then
// weapons, stall warning and the line ends.
void user_plane_integrate(int p);
// The number of sub-steps a frame of frame_s seconds is flown in.
int sub_steps_of(float frame_s);
// Flight path, flow angles, body-axis velocities and airspeeds of plane p from its velocity,
// attitude and the wind at the user plane (what a sub-step derives after moving).
void plane_flow_values(int p);
// Calibrated airspeed (knots) a pitot-static system reads on plane p: the impact pressure of
// the relative wind at the local static pressure, reduced to sea level's standard day. A
// pitot takes the whole total pressure while the wind meets it within 20 degrees of its
// axis (the body's), only the component along it beyond; 0 flying backwards.
float pitot_cas_kts(int p);
// The true airspeed (m/s) whose calibrated airspeed is `cas_msc` at static pressure `p_pas`
// and speed of sound `a_msc` (subsonic), and the calibrated airspeed (m/s) of a true one.
float true_of_calibrated(float cas_msc, float p_pas, float a_msc);
float calibrated_of_true(float tas_msc, float p_pas, float a_msc);
// One force build-up sub-step of slot 0: totals, masses, load factors, one explicit step.
void plane_forces();
// A point mass (kg, negative removes one) at a body point of slot 0, with its weight moments
// under the load factors of the previous sub-step.
void add_point_mass(float x, float y, float z, float m);
// Forgets the flow values, buffet phases and tyre contact patches of the last flight: called at
// every flight set-up and load of slot 0.
void plane_forces_reset();

// ---- Systems ------------------------------------------------------------------------------
// One frame of the user plane's systems, in their order: clocks and logbook, landings, the
// ships' navaids, the weather at the plane, icing, radios, fuel, hydraulics, vacuum, cabin,
// engines, failures, annunciators, gyros, structural limits, frame-rate visibility, crash.
void update_systems();
// The least frame-rate visibility multiplier for a reported visibility and an eye height above
// the ground (metres): slow frames thin the view to no less than 15 nm and four times that
// height (nor below a tenth), so the ground and a final's runway and towns stay in sight.
float thinned_visibility_floor(float vis_rep, float eye_agl);
// Whether the flight before the one just begun left the ground: asked as the new flight opens
// its logbook line, which may take over the last one only when that flight never flew.
int logbook_flight_flew();
// The systems update's kept values (clock and landing memories, receivers, annunciator and
// gyro memories, crash threshold, frame-rate counter) back to their start: a new run.
void systems_reset();
// Viewpoint relative to the carrier's deck (x, y, z metres): the carrier calls and drawing.
extern float view_rel_carrier[3];
// The carrier's landing aid (the centre of its ball) in the carrier's frame: x starboard, y up
// from the water line, z aft, metres.
extern const float carrier_landing_aid[3];
// The viewpoint from the landing aid in the carrier's frame (heading undone; the sea's pitch
// and roll are left in), metres; written each frame on Earth. The landing aid's ball reads it.
extern float carrier_eye_rel[3];
// The six receivers tuned against vec_nav, their deflections and flags, the glide-slope
// warning, relative bearings and DME readings.
void nav_receivers();
// The annunciator panel of the user plane (unless a peer supplies it).
void annunciators();
// The vacuum and electric gyros: start errors, spin, lag and tumble, with their guards.
void gyros();
// Over-G and overspeed limits and the airframe failures they cause.
void structural_limits();
// Crash detection and what follows a crash (a damped stop, or the notices and a new flight).
void crash_check();
// Whether the user aircraft can take off from runway rwy of airport apt: long enough, of a
// surface it takes off from, a heliport or pad only for a vertical take-off, never a taxiway.
int runway_fits_user_aircraft(int apt, int rwy);
// The selection (msc.loc_apt_wrl, lcl_rwy_ram, backwards, apt_id_str) onto the nearest runway
// to (lat, lon) that the user aircraft can take off from, the end into the wind; 0, the
// selection as it was, when the airports hold none.
int select_runway_for_user_aircraft(double lat, double lon);
// The air at the user plane into con.lcl_*, the magnetic variation and psi_mag, the
// real-weather reading and blending, and the weather change of the frame.
void local_air_and_weather();
// Wind targets, gusts, microbursts, the smoothed wind at the plane, precipitation, lightning.
void wind_and_precipitation();
// The variation (degrees, west positive) at a latitude and longitude from the 5-degree table.
float magnetic_variation(float lat, float lon);
// The weather steps' kept values back to their start (a new run); the first also forgets
// the real-weather targets and the place of the last reading.
void weather_reset();
void local_air_reset();

// ---- Engine and propeller governors (GOVERNORS) -------------------------------------------
// The user plane's per-engine lever logic of the frame: a failed reverser, leaving reverse,
// the condition lever's idle selection and the afterburners.
void engine_lever_logic(int p);
// The governors of the frame: the engine-speed governor, the propeller speed targets and
// pitch modes, the throttle-quadrant failure and the differential collective.
void engine_governors(int p);

// ---- Brakes, high-lift devices, actuators and gear (GEAR_FLAPS) ---------------------------
// The last control stage of the frame: touchdown automatics, rejected take-off, brake relief,
// the actuators and their sounds, thrust-point positions, wing tilt, automatic slats, gear.
void brakes_flaps_gear(int p);
// Moves the retractable gear legs of plane p a frame toward down (down != 0) or up.
void gear_deploy_step(int p, int down);
// The stage's kept edges back to their start (a new run): wheels down, autobrake unarmed.
void brakes_flaps_gear_reset();
// The flap request snapped to the user aircraft's nearest detent (of two as near the one
// further up, or with `ties_down` further down); a table with no entries or entries out of
// order leaves it as it is.
float flap_snap_to_detent(float request, bool ties_down = false);

// ---- Icing, fuel, hydraulics, vacuum and cabin (FUEL_ICE) ----------------------------------
// Hydraulic pressure available to the flight controls, 0..1 (1 without engine-driven
// hydraulics), and whether the ram-air turbine supplies it.
extern float hydraulic_pressure_ratio;
extern int ram_air_turbine_on;
// Once a second: airframe and carburettor ice of the user plane.
void airframe_and_carb_icing();
// Fuel dumping, tank limits and transfer of the frame.
void fuel_dump_and_transfer();
// Air-to-air refuelling of the frame: with the probes of the user plane and the tanker (slot
// 1) less than 5 m apart, the user's tanks fill at 7,370 lb a minute shared among them.
void air_refuelling();
// The refuelling probes of the user plane and the tanker (slot 1) in the world's frame, and
// the distance between them (the fuel flows within 5 m; the scene draws the line within 250 m).
float refuel_probes(float user[3], float tanker[3]);
// Engine speed ratios, hydraulic pressure, the ram-air turbine and the vacuum of the frame.
void hydraulics_and_vacuum();
// Cabin altitude and its rate of the frame.
void cabin_pressure();
// Engine e's speed against its full speed (0 for no engine), as the last frame found it.
float engine_speed_ratio(int e);
// The kept hydraulic state back to its start (pressure 1, no failure seen).
void fuel_ice_reset();

// ---- Failure modes (FAILURES) --------------------------------------------------------------
// Mean time between failures of mode 0, hours (the failures window and the preferences).
extern float mean_time_between_failure_hrs;
// Set by the fail-now key; the next once-a-second evaluation fails mode-5 slots and clears it.
extern int fail_now;
// Failure timers of the frame, the modes once a second and the packed failure words.
void failure_modes();
// The failed slots of plane p packed into its comp_fail_stat words.
void pack_failures(int p);

// ---- Network-driven and replayed planes (NETWORK_PLANES) ---------------------------------
// 1 when plane p is driven from the network: a multiplayer peer (slot 0 of net.use_ip) for
// every slot but the user's, a master simulator (peer slots 6-9) or an outside position
// source (net.getting_loc[p]) for any slot.
int plane_from_network(int p);
// The same without the multiplayer case: only a master or an outside position source.
int plane_from_network_strict(int p);
// A multiplayer peer's plane moved a frame on at its last received rates and velocities
// (those that are not numbers move nothing); a master's or outside-fed slot is left alone.
void network_plane_extrapolate(int p);
// While a replay runs (set.replay_mode not 0): moves the replay time by the mode and sets
// plane p between the two ring records around it; off either end of the recording the
// replay pauses (mode 5).
void replay_frame(int p);

// ---- Traffic planes (TRAFFIC) -------------------------------------------------------------
// One frame of traffic slot p (1-9): re-created ahead of the user when far or stopped, even
// slots cruising, odd slots flying the traffic airport's circuit and approach, the tow plane
// and the mothership, lights.
void traffic_plane_update(int p);

// ---- Controls, effects, sounds -------------------------------------------------------------
// The user's controls, autopilot and actuators of the frame, from the pilot's inputs.
void user_plane_update(int p, const plane_inputs &in);
// 1 while any of the five autopilot modes is engaged (not 9).
int autopilot_active();
// Smoke, haze, contrails, exhaust trails, spray, wheel dust (and slot 0's wheel sounds),
// rocket-bottle smoke and water dump of plane p (EFFECTS).
void plane_effects(int p);
// The user plane's engine sounds, weather loops, markers, horn, low rotor, chatter, ATC steps,
// ground-proximity warnings and altitude callouts (SOUNDS); the reset forgets the kept edges.
void user_plane_sounds();
void user_plane_sounds_reset();
// Steps of the force build-up that other force sources fill: engines, rockets and lines,
// ground and water contact, the propeller trim, the arresting wire and catapult, weapons.
void engine_forces();
void rockets_and_lines();
void prop_aero_trim();
// ---- Ground, water and ship contact (GROUND, CONTACT, WATER) -------------------------------
// The contact step of the sub-step: nose-wheel steering, land, deck or water contact, the
// water bomber's scoop and dump.
void ground_contact();
// The arresting wire and the carrier's catapult, after the propeller trim.
void arrest_and_catapult();
// Once a frame, whatever is drawn: the released parking brake lets a waiting catapult, tow
// or winch start go, and the wire lets go of an aircraft that has stopped or slewed round.
void launch_releases();
// Height of the wavy water surface at world (x, z) whose still level there is base.
float wave_height_at(float x, float base, float z);
// ---- Weapons (WEAPONS) -----------------------------------------------------------------------
// One force sub-step: the fire key's releases of the user plane, the free-flying weapons of
// every plane handled (guidance, ground, air forces, motors), guns and rocket pods, projectiles.
void update_weapons();
// Once a frame after the sub-steps: weapons on pylons follow plane p, released ones fly.
void fly_weapons(int p);
// 1 while weapon `slot` of plane p hangs on its pylon (an empty slot too: callers test type).
int wpn_on_pylon(int p, int slot);
// 1 once weapon `slot` of plane p has been released and flies on its own.
int wpn_in_flight(int p, int slot);
// Puts weapon `slot` of plane p on its pylon with the plane's motion (an aimable gun aims).
void wpn_to_pylon(int p, int slot);
// The fire key's memory and the ripple clock back to their start (a new run).
void weapons_reset();
// ---- Propulsion (PROPULSION, BLADES, ROTOR_DISC) --------------------------------------------
// A line between two world points, the coordinates interleaved (x0, x1, y0, y1, z0, z1): its
// components, length and elevation (degrees, positive when the far end is lower).
void line_length_angle(float x0, float x1, float y0, float y1, float z0, float z1, float *dx, float *dy, float *dz,
                       float *len, float *elev);
// Tension T along the world line (dx, dy, dz) of length len (under 1 m taken as 1) into body
// axes at the hook (x, y, z) of slot 0, added to the propulsive totals and written out.
void add_line_force(float T, float len, float x, float y, float z, float dx, float dy, float dz, float *side,
                    float *nrml, float *axil);
// The winch's reel speed for the next sub-step (m/s), and back to its start of 10.
float winch_reel_speed();
void winch_reel_reset();

// ---- Engines (ENGINES, TORQUE, THRUST) ---------------------------------------------------
// Once a frame, for every engine of the user plane: starter, fuel drawn and running, mixture,
// temperatures, oil, fuel flow, batteries and generators.
void update_engine_states();
// One sub-step of the shafts of the user plane: engine torque, clutches or the common shaft,
// propeller rotation and reaction torque, then every present propeller's blades.
void engine_torque();
// The torque engine e's clutch passes to a propeller side turning at w (referred to the
// engine shaft), less the transmission loss; moves the engine's own speed one sub-step.
float engine_clutch_torque(int e, float w);
// N1 of turbine e (kinds 2, 4, 5) one sub-step towards its throttle's target.
void update_turbine_N1(int e);
// Start-up spool ratio 0..1 of engine e of the user plane (1 once spooled up).
float turbine_spool_ratio(int e);
// 1 when the user aircraft can pre-rotate the rotor that engine slot e drives.
int rotor_can_prerotate(int e);
// Thrust of jet e (kinds 4, 5) applied to the user plane, with its spool, induced velocity,
// pressure ratio and the power bled to the lift fans.
void jet_thrust(int e);
// Thrust (N) of rocket e of the user plane at the local density; 0 when it burns no fuel.
float rocket_thrust(int e);
// The blade elements of thrust point p: thrust, drag torque, forces, moments, induced flow.
void prop_blade_forces(int p);
// Every engine of the user plane as a new flight starts it, running or cold, at a speed V (m/s):
// the switches that go with them, throttles at 0.75 when flying (0 at rest), propellers at red
// line and their blades at mid pitch when flying (at the flattest at rest), spool and engine
// speeds of a first moment. The flight set-up's step, and the headless tool's start on a final.
void engines_at_start(int running, float V);
// Every engine of the user plane running at `throttle` as a running start leaves it: fuel
// from the fullest tank, both magnetos, spooled up, turning at idle, clutches in, propellers
// at fine pitch (the headless harness's ground starts).
void engines_running(float throttle);
// Every engine of the user plane stopped in flight: fuel and ignition off, mixture at cut-off,
// the clutch in, turning at the bottom of its green arc as an engine that has just quit, so
// the air windmills the propeller against the engine's friction where it can and stops it
// where it cannot.
void engines_stopped();

// ---- Levers and equipment tests (ENGINE_LEVERS) ----------------------------------------
// The path the keys, the joystick's axes and buttons, the console, the panel's levers, the
// automatic flying and the governors take to move a lever of the user plane, so the
// aircraft's limits hold whichever of them moves it. A bad engine or a non-finite value is
// dropped. The throttle of engine e (reverse limit in reverse), the propeller speed (rad/s,
// the green arc to red line), the mixture (0..1) and the blade pitch (degrees, within the
// pitch mode's range; a governed blade turns at most 45 degrees a second).
void set_throttle(int e, float x);
void set_prop(int e, float x);
void set_mixture(int e, float x);
void set_prop_pitch(int e, float x);
// The throttle, propeller, mixture and carburettor heat of engine e of plane p placed as
// given, without the limits: for a mover that keeps the lever in its travel itself (a
// governor, the autothrottle, the automatic leaning, a panel handle, a headless run's script)
// and for a flight's set-up, a slot's start and a replay, which put it back where it stood;
// the one writer of each. A bad plane or engine is dropped.
void place_throttle(int p, int e, float x);
void place_prop(int p, int e, float x);
void place_mixture(int p, int e, float x);
void place_heat(int p, int e, float x);
// The pilot's levers beside the engines' (the members of the flight record they set): the
// speed-brake handle (below 0 armed for landing), the flap handle, the thrust-vector and
// wing-sweep requests, the toe brakes and the parking brake, the elevator, aileron, rudder
// and rotor trims; place_lever puts one of plane p where its mover asks, the one writer of each.
enum class lever {
    sbrk_rqst, flap_rqst, vect_rqst, swdi_rqst, l_brake_add, r_brake_add, parkbrake,
    elev_trim, ailn_trim, rudd_trim, rotor_trim
};
void place_lever(int p, lever which, float x);
// The propeller mode of engine e of plane p (0 feathered, 1 normal, 2 beta, 3 reverse): a
// mode outside 0..3 is dropped, and so is reverse on an aircraft without reversers unless
// the reverser has failed (it deploys by itself). The one writer of the mode.
void place_prop_mode(int p, int e, int mode);
// The blade pitch of thrust point e of plane p (degrees): a value that is no finite number
// is dropped, the rest held to -90..90 (the blade edge-on either way); set_prop_pitch adds
// the pitch mode's range and the governor's rate. The one writer of the pitch.
void place_blade_pitch(int p, int e, float deg);
// The gear handle down (1 for any nonzero) or up (0), the only two places it has; a mover
// that keeps a fixed gear's handle down (the panel, a flight's set-up) says so itself. The
// one writer of set.gear_handle_status.
void place_gear_handle(int down);
// A lever member named by its address, for the tables that write by address (the network's
// data rows, the plug-ins' data references): x goes through that lever's placer and the
// result is 1; 0 when the address is no lever member and the caller writes it itself.
int place_lever_at(const void *target, double x);
// The reverser key: each engine with reversers whose reverser has not failed swaps between
// forward and reverse, its throttle at 0.01.
void toggle_reversers();
// The single throttle lever of engine e with its beta and reverse range (0..1 over forward,
// beta and reverse): with apply it sets the prop mode and throttle; returns where it stands.
float throttle_with_reverser(float lever, int e, int apply);
// 1 when engine e of plane p has a switchable, working FADEC.
int equipment_working(int p, int e);
// 1 when engine e of plane p has its FADEC switched on and not failed.
int failure_slot_ok(int p, int e);
// Fuel flow of engine e of the user plane for output x: idle flow plus the specific
// consumption's share of the output, more with the burner lit.
float engine_fuel_flow(float x, int e);

// ---- What the flight model asks of the subsystems above it -------------------------------
// The shell fills the table at start-up; a null entry does nothing; a test installs its
// own recorders here.
struct flight_model_services {
    // pilot_io: start sound channel 0-108 once (loop 0) or looping (loop 1).
    void (*play_sound)(int channel, int loop, float pitch, float volume);
    // pilot_io: stops sound channel 0-108.
    void (*stop_sound)(int channel);
    // rendering: one smoke puff into the puff list.
    void (*add_puff)(float x, float y, float z, float vx, float vy, float vz, float miny, float size, float dsize,
                     float agemax, int color, float alpha, int isrev);
    // rendering: one element onto engine `engine`'s ring of exhaust-trail elements: half-size,
    // its growth (m/s) and life (s).
    void (*emit_exhaust_trail)(const float *position, const float *velocity, float size, float grow, float life,
                               int engine);
    // rendering: a fire lit at the wreck, local (x, y, z).
    void (*light_crash_fire)(float x, float y, float z);
    // links: one datagram to peer slot 0-19.
    void (*UDP_send)(const char *label, int index, const void *data, int len, int slot);
    // pilot_io: stops (0) or restarts (1) the looping sound channels.
    void (*restart_loop_sounds)(int keep);
    // links: tells the plug-ins that plane slot p now holds the aircraft name at path.
    void (*plugin_update_plane)(int p, const char *name, const char *path);
    // links: a plug-in event with four integer arguments.
    void (*plugin_event)(int event, int a, int b, int c, int d);
    // panel: 1 when the electrical bus has power (null: it has).
    int (*bus_has_power)();
    // shell: applies two snapshots interpolated by t to plane slot p (from_net 0: replay).
    int (*snapshot_unpack)(snap_struct a, snap_struct b, float t, int from_net, int p);
    // shell: the replay ring the replay steps through, and its number of records.
    snap_struct *replay_ring;
    int replay_ring_size;
    // shell: a keyboard command by its key (kind 0 a key, 2 a key of a function).
    void (*handlekey)(int kind, int key);
    // shell: a new flight (408, 401: on the runway of the selected airport).
    void (*init_flt)(int how, int where);
    // shell: waits this long on the program clock without drawing a frame, the window's
    // messages kept for the next (null: no wait).
    void (*wait_without_drawing)(float seconds);
    // shell: opens today's logbook line for this flight.
    void (*logbook_new_entry)();
    // panel: electrical power 0..1 (null: 1); avionics powered and a generator on (null: 1).
    float (*bus_power_ratio)();
    int (*avionics_have_power)();
    // panel: 1 when any engine's generator is switched on and not failed (null: one is).
    int (*generator_on)();
    // pilot_io: positions and tunes the user plane's engine and propeller loops.
    void (*update_engine_sounds)(float x, float y, float z);
    // pilot_io: length in seconds of the sound loaded in a channel (null: 0).
    float (*sound_length)(int channel);
    // pilot_io: 1 while a flight-plan exchange with air traffic control runs (null: idle).
    int (*atc_flight_plan_active)();
    // pilot_io: the pilot's pending request to air traffic control, null when none.
    const char *(*atc_pilot_request)();
    // pilot_io: the air-traffic-control steps: the flight plan's, the reply to a request and
    // the carrier's landing signal officer's calls.
    void (*atc_flight_plan_step)(int step);
    void (*atc_reply)(const char *request);
    void (*atc_lso_calls)();
    // shell: the flight-model display level 0-5 (null: 0); at 5 engines leave exhaust trails.
    int (*display_level)();
    // shell: restarts slot p's flight at a place, attitude (degrees) and speed along the
    // heading (null: the slot's flight state is reset here with nothing else).
    void (*init_plane_slot)(int p, float the, float psi, float phi, float x, float y, float z, float V_msc);
    // links: how many plane slots the simulator moves itself (null: count).
    int (*planes_to_handle)(int count, int at_load);
    // rendering: the scene's darkness, 0 in daylight to 1 at night (null: daylight).
    float (*percent_lights_on)();
};
extern flight_model_services fm_services;

// ---- Air of Earth and Mars ---------------------------------------------------------------

// Today's sea-level density over the planet's standard one (1 for an unknown planet).
float sea_level_density_ratio();
// Standard density, kg/m3, at alt_m metres above sea level on planet 0 (Earth) or 1 (Mars).
float density_at_altitude(int planet, float alt_m);
// Temperature, degrees Celsius, at alt_m on prg.planet, shifted by today's sea-level value.
float temperature_at_altitude(float alt_m);
// The five wind values at alt_m from the three wind layers of atm.
void wind_at_altitude(float alt_m, float *spd_kts, float *dir_deg, float *shear_spd_kts, float *shear_dir_deg,
                      float *turb);
// Moves the three wind layers towards fresh random values by blend (1 replaces them).
void randomize_wind_layers(float blend);
// a + (b - a) x a repeatable random ratio picked by seed (any seed, negative ones too).
float flt_seedrand(float a, float b, int seed);
// Where the sun stands over a place at a time of the year: the sky draws it, the logbook
// counts the night by it.
struct sun_place {
    float solar_hour;  // 0..24, noon when the sun is highest
    float decl_deg;    // north of the equator
    float elev_deg;    // above the horizon
};
sun_place sun_position(float zulu_s, int day_jan1, double lat_deg, double lon_deg);
// The sky is dark (and a pilot logs night) while the sun is this far below the horizon.
const float NIGHT_SUN_ELEV_DEG = -6.0f;

// ---------------------------------------------------------------------------
// Axes and forces. Body axes: x right wing, y up, z aft. World: x east, y up, z south.
// Axial forces are positive aft, side forces to the right, normal forces up; M is nose-up,
// N nose-right, L right-wing-down. Each accumulator adds one force at a body point
// (metres from the centre of gravity) to plane n's totals.
void add_faxil_gear(int n, float f, float x, float y);
void add_fside_gear(int n, float f, float y, float z);
void add_fnrml_gear(int n, float f, float x, float z);
void add_faxil_prop(int n, float f, float x, float y);
void add_fside_prop(int n, float f, float y, float z);
void add_fnrml_prop(int n, float f, float x, float z);
// The moment pairs of one force, into caller-given totals.
void moments_of_faxil(float f, float x, float y, float *m, float *n);
void moments_of_fside(float f, float y, float z, float *l, float *n);
void moments_of_fnrml(float f, float x, float z, float *l, float *m);
// A force in flight-path axes (axial, side, normal) at a body point of the user's plane;
// with a part (0-72) and element (0-9) it is also kept for the force-vector display.
void add_force_at_point(float fa, float fs, float fn, float x, float y, float z, int part, int element);
// The same with the angles' sines and cosines given and six caller-given totals.
void add_force_with_moments(float s_alpha, float c_alpha, float s_beta, float c_beta, float fa, float x, float fs,
                            float y, float fn, float z, float *ta, float *tl, float *ts, float *tm, float *tn,
                            float *tnn);
// Where element `element` of wing-type part `part` of the user's plane takes its force, in
// body axes: mid-span of the element along the part's present sweep and dihedral. The force
// build-up and the force-vector display share it, so the drawn arrow sits where the force acts.
void element_force_point(int part, int element, float xyz[3]);
// The slope (degrees, added to the part's dihedral) and the rise (m, normal to the part's
// plane) of a wing element as the lift of the last sub-step bends the wing; none on any
// other part.
float wing_bend_slope(int part, int element);
float wing_bend_rise(int part, int element);
// Body to world axes with plane n's stored sines and cosines, and the exact inverse.
void acf_to_wrl(float x, float y, float z, float *X, float *Y, float *Z, int n);
void wrl_to_acf(float X, float Y, float Z, float *x, float *y, float *z, int n);
// Body to world axes of ship `boat` (env.boat_psi/the/phi).
void boat_to_wrl(float x, float y, float z, float *X, float *Y, float *Z, int boat);
// A vector in the frame of engine `engine` of plane n into body axes: side cant, then vertical cant.
void rotate_by_cant(float x, float y, float z, float *ox, float *oy, float *oz, int n, int engine);
// The unit attitude quaternion (scalar first) of pitch, heading and bank in degrees.
void euler_to_quat(float the, float psi, float phi, float *q);
// Advances quat by body rates p, q, r (rad/s) over clk.prd and derives the three angles.
void integrate_quat(float p, float q, float r, float *the, float *psi, float *phi, float *quat);

// ---------------------------------------------------------------------------
// The flight-model report ("Vantrel.out", the stream vantrel_out). Numbers are fixed-point:
// a width applies to the one number, the decimals stay until changed, and a number is never
// cut to its width. With no stream every write goes nowhere.
void rpt_text(const char *s);
void rpt_num(double v, int width, int decimals);
void rpt_num(double v);  // no width, the decimals in force
void rpt_int(int v, int width = 0);
// One row of a value: the label, the number (width, decimals) and the tail (units, line end).
void rpt_line(const char *label, double v, int width, int decimals, const char *tail);
void rpt_full_row();                               // 100 REPORT_RULE characters and a line end
void rpt_heading(const char *text, int tail = -1);  // 3 rules, text, tail rules (-1: to 100)
void rpt_flush();
// The decimals of the report back to the stream's start (6): the simulator does it on opening.
void rpt_reset();
void report_aero_totals();
void report_prop_totals();
void report_gear_totals();
// The stability-test block for the moment found at a 1-degree offset.
void report_stability(int pitch_test, int heading_test, float sref, float cref);

// ---------------------------------------------------------------------------
// The build-up of an aircraft read into slot p, every step below in its one order: what
// load_plane runs after the read (benchmarks time it on a record read once).
void acf_build_up(int p);

// The record into SI units measured from the centre of gravity; gear contact and steering.
void acf_to_si(int p);
// Element layout, wing joining, aspect and taper ratios, Oswald efficiency and the
// finite-wing factors of parts 0-43.
void wing_layout(int p);
// Span efficiency from the built-in table (aspect ratio, twist deg, sweep deg, taper ratio).
float e_search(float aspect_ratio, float twist, float sweep, float taper);
// The finite-wing factors: q (lift-slope share) from the 2-D slope per radian, Oswald
// efficiency and aspect ratio, split into an angle factor and a lift factor.
void lift_slope_factors(float a0_per_rad, float e, float aspect_ratio, float *q, float *cl_D_cl0, float *al_D_al0);
// How far a swept wing-type part's sections hold their lift past the normal flow's stall:
// the factor (1 unswept) that stretches their lift curve along the angle (and raises its
// maximum where the element carries a slat), from the cosine of the part's sweep and its
// aspect ratio along its swept span.
float swept_stall_stretch(float cos_sweep, float aspect_ratio_along_span);
// The vortex-lift constant of the suction analogy (normal-force coefficient over the square
// of the sine of the angle of attack) of a planform of potential lift slope kp (per radian),
// aspect ratio and leading-edge sweep (degrees).
float vortex_lift_constant(float kp_per_rad, float aspect_ratio, float le_sweep_deg);
// The vortex-lift constant a wing-type part of plane p carries, its delta-wing factor's share
// of the planform's; 0 for blades and parts without one.
float vortex_lift_share(int p, int part);
// The edge suction that vortex gives up (force along the chord over the square of the sine of
// the angle of attack): the vortex-lift share before the edge's sweep spread it.
float vortex_suction_share(int p, int part);
// The pitching-moment factor of a mean sweep (degrees) and aspect ratio.
float moment_factor(float sweep_deg, float aspect_ratio);
// Oswald efficiency of a biplane of gap ratio (gap over the two semi-spans) and span ratio.
float biplane_efficiency(float gap_ratio, float span_ratio);
// Downwash degrees per unit lift coefficient of a washer of taper and aspect ratio, at
// longitudinal and vertical separations in its semi-spans; halved when the root chords overlap.
float downwash_strength(float taper, float aspect_ratio, float zs, float ys, bool chords_overlap);
// Boost limit, propeller rings and discs, blade masses and hub inertia.
void prop_discs(int p);
// Areas, centroid and surface second moments of body b (weapon: the shape of weapon slot b).
void body_areas(int p, int b, int weapon, float x_ref, float y_ref, float z_ref, float *front, float *side,
                float *top, float *x_c, float *y_c, float *z_c, float *area_sum, float *J_pitch, float *J_yaw,
                float *J_roll);
// Engine masses, body areas, unit-mass inertia, slat effect and estimated stall speed.
void acf_masses(int p);
// Downwash flags of every slot; strengths (and the report) for slot 0.
void acf_downwash(int p);
// The wings' centroid and static margin (report lines for slot 0).
void static_margin_report(int p);
// Starting fuel, jettisonable load and payload of flt[p].
void start_loads(int p);

// ---- Headless flight (tests, tools/flight/fly_headless, benchmarks) -----------------------
// What a scripted event sets at time t: the stick, pedals, elevator trim or flaps to value,
// or a hold of bank (degrees), indicated speed (m/s) or sideslip (degrees) on the controls,
// or of the line the run started on (the pedals keep the aircraft value metres to its right,
// as a pilot keeps a runway's centre line); or a lever: throttle (of `engine`, -1 all),
// propeller (0 slowest to 1 the red line), mixture, collective (0 flattest to 1 steepest
// pitch), brakes, gear handle (0 up, 1 down) or speed brakes, each 0..1.
enum headless_control {
    HL_PTCH, HL_ROLL, HL_HDNG, HL_TRIM, HL_FLAP, HL_BANK, HL_SPEED, HL_SLIP, HL_LINE,
    HL_THRO, HL_PROP, HL_MIXT, HL_COLL, HL_BRAKE, HL_GEAR, HL_SBRK
};
struct headless_event {
    float t;
    headless_control what;
    float value;
    int engine = -1;  // the one engine a throttle event moves, or -1 for all
};
struct headless_run {
    float height_m = 1000.0f;   // above the ground under the start
    float heading = 0.0f;       // degrees true
    float ias_factor = 1.3f;    // calibrated speed in stall speeds (est_Vs_msc)
    float seconds = 60.0f;      // the run ends when the gear reaches the ground
    float fps = 60.0f;          // frames a second the flight steps at (each frame 1 / fps long)
    unsigned seed = 1;          // of the random numbers
    bool parked = false;        // at rest on the gear, brakes set; the run goes on on the ground
    bool engines_running = false;  // started as the simulator's normal start leaves them, at idle
    float weight_kg = 0.0f;     // mass flown (0: the loading the aircraft loads with)
    float fuel = -1.0f;         // share of the fuel capacity aboard (below 0: as loaded)
    float isa_dt = 0.0f;        // sea-level temperature above the standard day, degrees
    float wind_dir = 0.0f;      // wind from, degrees true, at every height
    float wind_kts = 0.0f;      // wind speed, knots
    bool start_weather = false;  // the weather a new installation starts in, not isa_dt and the wind
    bool placed = false;        // slot 0 already stands (parked: headless_place) or flies, trimmed, where the caller put it
    void (*each_frame)() = nullptr;  // the caller's step before each frame (the tool: the surface under the wheels)
    std::vector<headless_event> events;
};
// What headless_fly and headless_trim return.
enum headless_result {
    HL_DONE = 0,         // flown (or trimmed)
    HL_NO_TRIM = 1,      // no steady flight found, for no reason named below
    HL_NOT_FINITE = 2,   // a value of the flight turned non-finite
    HL_NO_LOAD = 3,      // the mass or fuel asked for is outside the aircraft's limits
    HL_NO_ELEVATOR = 4,  // the steady flight needs more elevator trim than there is
    HL_NO_LIFT = 5,      // the speed is below what the wing can hold up (beyond the stall)
    HL_NO_POWER = 6      // the steady flight climbs or dives beyond what the trim searches
};
// One line saying what a result means, for the tool's messages.
const char *headless_result_text(int result);
// The CSV trace's first, fixed columns; the mass, each engine's figures (thrust, power,
// engine and propeller rpm, N1, manifold pressure, fuel flow), CL, CD, on_ground, surface and
// NAV1's needles (dots) follow them.
extern const char *const headless_csv_header;
// Slot 0 (already loaded) set up in the air as the flight set-up does: wings level at height_m
// above the flat ground, heading psi, flying level at the calibrated speed; clocks, weather
// memory and prediction reset, random numbers seeded. The sea-level day the last
// headless_weather or headless_start_weather set stays.
void headless_start(float height_m, float psi, float ias_msc, unsigned seed);
// The simulator's installation for a run without a window (fly_headless, the benchmarks, the
// tests on the built installation): the scratch image when none is set, Vantrel as the
// program, app_path the folder ('/' added when missing) with every folder below it, the
// constants and the random table, the language set-up, and failures at the rate the
// simulator starts with.
void headless_install(const char *folder);
// Slot 0 loaded afresh from pln[0].path for a flight of its own: its flight record cleared
// first, so nothing of an earlier flight in the process carries into this one; load_plane's
// result.
int headless_load_plane();
// The gear handle and every leg of slot 0 down (or, where it retracts, up) at once.
void headless_gear(bool down);
// Slot 0 (already loaded) standing at rest on its gear at the resting height and pitch on the
// flat ground, heading psi, parking brake set; clocks, memories and random numbers as above.
void headless_park(float psi, unsigned seed);
// Loads slot 0 to weight_kg (0: leaves the payload) with share `fuel` of its fuel capacity
// (below 0: leaves the fuel), spread over the tanks in their shares; the payload takes up the
// rest. Returns 0, changing nothing, when that is below the empty aircraft with its fuel or
// above its maximum mass.
int headless_load(float weight_kg, float fuel);
// Slot 0, parked by headless_park, moved to region point (x, z) at latitude and longitude
// (lat, lon), heading psi: at rest on the region's terrain there at its resting height and
// pitch, parking brake set, the air of that height around it.
void headless_place(float x, float z, float lat, float lon, float psi);
// The mass slot 0 flies with, kilograms (empty, payload, fuel and load).
float headless_mass();
// Slot 0's loading as it stands: the fuel in its tanks and drop tanks, payload, load, ice on
// the frame and rocket bottles. A flight flown only to prepare the measured one (the engines
// settling, a rotorcraft's flown trim, a run-up on the brakes) gives it back after each frame,
// so the measured flight flies the mass it was loaded to.
struct headless_loading {
    headless_loading();  // kept as slot 0 stands now
    void back() const;   // slot 0 given it back
    float fuel[3], fixed, jettison, frame_ice, jato_left;
    float weapon_total[25], weapon_fuel[25];  // each weapon slot's mass and its drop tank's fuel
};
// Whether slot 0 turns a rotor (a helicopter or gyroplane): its trim is flown, not solved, and
// its collective sets its power.
bool headless_rotorcraft();
// Sea-level temperature dt above the standard day and a steady wind from dir_deg at kts at
// every height, no turbulence or gusts.
void headless_weather(float isa_dt, float dir_deg, float kts);
// The weather a new installation starts in (-5 C, an overcast with rain, wind layers of 6 to 12
// knots with gusts and turbulence, the winds drawn from the random numbers), held steady: no
// change with time and no report read.
void headless_start_weather();
// Trims elev_trim and pitch for a steady wings-level flight at the calibrated speed (m/s) with
// the engines at their levers, then the aileron and rudder trims (within their limits) against
// what rolls or yaws it: leaves slot 0 in that flight and returns HL_DONE, or says why there
// is none (HL_NO_ELEVATOR, HL_NO_LIFT, HL_NO_POWER, HL_NO_TRIM). A rotorcraft's trim is flown,
// the fuel it burns given back.
int headless_trim_result(float ias_msc);
// The same, 1 when trimmed and 0 when not.
int headless_trim(float ias_msc);
// The steady wings-level flight at the calibrated speed on a path path_deg above the horizon at
// a steady calibrated speed, the throttle (every engine's; without engines the speed brakes)
// found for it with the engines settled at each setting: HL_DONE, or why there is none. Where
// the lever's travel cannot reach the path it is left at the end nearest, the flight steady
// there.
int headless_trim_path(float ias_msc, float path_deg);
// The engines and propellers settled at their levers and an airspeed before a trim: `seconds`
// of flight from a trim at `ias_msc`, put back where `start` puts it each second (`each_second`
// after each, may move the levers), then put back once more, untrimmed; the fuel it burns is
// given back. A rotorcraft's trim is flown till it settles, so it does nothing there.
void headless_settle(const std::function<void()> &start, float ias_msc, int seconds,
                     const std::function<void()> &each_second = nullptr);
// One frame of prd seconds: the terrain pass, the systems update and plane_cycle(0) with the
// stick as the harness holds it.
void headless_frame(float prd);
// The stick or pedals (HL_PTCH, HL_ROLL, HL_HDNG) a headless caller holds from the next frame
// on, and where they stand now (held since the last frame, else as that frame left them).
void headless_stick(headless_control axis, float value);
float headless_stick(headless_control axis);
// For a caller flying frame by frame: sets a control, lever or hold now (e.t is not read),
// drops every hold, and steps one frame with the holds set acting first.
void headless_set(const headless_event &e);
void headless_holds_off();
void headless_step(float prd);
// Starts, trims and flies a run, appending the trace (header and a row a frame) to *csv when
// given: a headless_result.
int headless_fly(const headless_run &run, std::string *csv);

// ---- A start on a final approach (APPROACH) -----------------------------------------------
// The simulator's flight set-up and the headless tool put the user's aircraft on a final
// through these, in this order: placed, configured (with the engines running as the start
// sets them up), trimmed.
// The glide path of the start on a final being set up, degrees: 3 for an aircraft with
// engines; one without flies its own, the path its speed brakes hold at half travel at its
// approach speed, which its trim finds (6 till then).
float final_glide_deg();
// The threshold of runway r (its other end with `backwards`) at an elevation (m), in the local
// frame, 10 m in from its end (a pad shorter than 20 m: its middle), and the heading (degrees,
// the local frame's) that lands on it.
void runway_threshold(const vec_rwy_struct &r, int backwards, float elevation_m, float *x, float *y, float *z,
                      float *psi);
// Where the glide path of a final meets the runway (local metres): 1,000 ft past the threshold.
struct final_aim {
    float x, y, z;
};
// Slot 0 put dist_m out on the final to runway r of a field at field_m above sea level: on its
// glide path (which meets the runway at the aim point given back), flying level down the
// runway's heading at a first speed of 1.5 estimated stall speeds (60 knots for a rotorcraft).
final_aim final_approach_place(const vec_rwy_struct &r, int backwards, float field_m, float dist_m);
// The landing configuration a final starts in: the flap detent nearest half way (the further
// down of two as near) with the slats out, speed brakes in, the gear down, carburettor heat on.
void final_approach_configuration();
// Slot 0, placed and configured, trimmed on the glide path to `aim` where it is: a fixed-wing
// aircraft at 1.3 times the stall speed its wings give in that configuration, with the pitch,
// elevator, aileron and rudder trims and the throttle (for a glider the speed brakes) of the
// steady flight down the path, its engines settled there (one without engines first moved up
// or down onto its own path, final_glide_deg); a rotorcraft at 60 knots (or 0.6 of its
// never-exceed speed), its trim flown out of sight, its course through the air down the
// runway (its heading off it where its pedals follow the slip). The controls come back to
// centre, and it flies on from where it was placed with its fuel and clocks. FINAL_ON_PATH when
// trimmed; FINAL_NONE, slot 0 as it was, when there is no such flight; FINAL_OFF_PATH where
// its levers' travel ends before the path (an idle glide above it, full power below it): it
// is then trimmed at the lever's end nearest. final_approach_refusal says why.
enum final_trim_result { FINAL_NONE = 0, FINAL_ON_PATH = 1, FINAL_OFF_PATH = 2 };
int final_approach_trim(const final_aim &aim);
// Why the last final_approach_trim left its aircraft off its path or found no flight, a line
// for a message; empty when it trimmed on the path.
const char *final_approach_refusal();
