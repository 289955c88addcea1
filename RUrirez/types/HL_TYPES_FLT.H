// The flight state of each plane slot: commands, force sums, attitude, position and
// velocities, per-part and per-element working values, engines, masses, failures and the
// derived speeds and altitudes. One plain record of fixed-size members; the flight model
// writes it, drawing, panel, sound and the network read it.
#pragma once

#include <cstddef>

#include "HL_FAILURES.H"  // FAIL_KINDS and the failure kinds

// The number of plane slots: 0 is the user's aircraft, the others traffic, network and
// plug-in planes. Every per-slot array and every bound on a slot index is this many.
constexpr int PLANE_SLOTS = 10;

// Units: metres, metres per second (knots where the name ends _kts), degrees (radians where
// it ends _rad), newtons, newton-metres, kilograms, ratios 0..1. Body axes: x right wing,
// y up, z aft. World axes: x east, y up, z south. Parts [73]: 0-7 engine discs, 8-43 wings,
// 44-66 bodies, 67-72 gear legs; elements [10]; disc positions [4]; engines [8].
struct flt_struct {
    float FC_ptch;  // Flight-control pitch input (stick fore-aft), -1 to 1, nose-up positive
    float FC_roll;  // Flight-control roll input, -1 to 1, right positive
    float FC_hdng;  // Flight-control yaw input (pedals), -1 to 1, right positive
    float sbrk_rat;  // Speed-brake deployment, actual, ratio
    float sbrk_rqst;  // Speed-brake handle position (requested), ratio
    float vect_add;  // Thrust-vector setting, actual, ratio
    float vect_rqst;  // Thrust-vector lever (requested), ratio
    float swdi_rat;  // Swept-wing (variable sweep) setting, actual, ratio
    float swdi_rqst;  // Swept-wing lever (requested), ratio
    float flap_rat;  // Flap deployment, actual, ratio
    float flap_rqst;  // Flap handle (requested), ratio
    float slat_rat;  // Slat deployment, actual, ratio
    float slat_rqst;  // Slat request, ratio
    float ailn_trim;  // Aileron trim, ratio of travel
    float elev_trim;  // Elevator trim, ratio of travel
    float rudd_trim;  // Rudder trim, ratio of travel
    float rotor_trim;  // Rotor (cyclic) trim, ratio
    float faxil_prop;  // Sum of propulsive forces along body z (aft positive; thrust is negative)
    float fside_prop;  // Sum of propulsive forces along body x
    float fnrml_prop;  // Sum of propulsive forces along body y
    float faxil_aero;  // Sum of aerodynamic forces, axial component, in flight-path axes
    float fside_aero;  // Sum of aerodynamic forces, side component, in flight-path axes
    float fnrml_aero;  // Sum of aerodynamic forces, normal component, in flight-path axes
    float faxil_gear;  // Sum of ground, water and contact forces along body z
    float fside_gear;  // Sum of ground, water and contact forces along body x
    float fnrml_gear;  // Sum of ground, water and contact forces along body y
    float M;  // Total pitching moment about body x, nose-up positive
    float N;  // Total yawing moment, nose-right positive
    float L;  // Total rolling moment, right-wing-down positive
    float Pdot;  // Roll acceleration, degrees per second squared
    float Qdot;  // Pitch acceleration, degrees per second squared
    float Rdot;  // Yaw acceleration, degrees per second squared
    float P;  // Roll rate, degrees per second (same sense as L)
    float Q;  // Pitch rate, degrees per second (same sense as M)
    float R;  // Yaw rate, degrees per second (same sense as N)
    float Prad;  // Roll rate in radians per second
    float Qrad;  // Pitch rate in radians per second
    float Rrad;  // Yaw rate in radians per second
    float q[4];  // Attitude quaternion (scalar part first), unit length; the authoritative attitude of the user's aircraft
    float the;  // Pitch angle, -180 to 180 (within -90 to 90 when derived from q), nose-up positive
    float psi;  // True heading, 0 to 360, clockwise from north
    float phi;  // Bank angle, -180 to 180, right-wing-down positive
    float vx_air_on_acf;  // Velocity of the air relative to the aircraft, body x component
    float vy_air_on_acf;  // Same, body y component
    float vz_air_on_acf;  // Same, body z component (positive in forward flight)
    float vx_acf_axis;  // Inertial velocity in body axes, x component
    float vy_acf_axis;  // Same, y component
    float vz_acf_axis;  // Same, z component
    float Q_rotor_rad[8];  // Per-rotor pitch rate of the rotor disc, radians per second
    float R_rotor_rad[8];  // Per-rotor yaw rate of the rotor disc, radians per second
    float ax;  // World acceleration, x (east), metres per second squared
    float ay;  // World acceleration, y (up)
    float az;  // World acceleration, z (south)
    float vx;  // World velocity, x (east)
    float vy;  // World velocity, y (up)
    float vz;  // World velocity, z (south)
    float vs;  // Velocity southward, kept by the shell's re-centring of the local frame (copy of vz)
    float ve;  // Velocity eastward, kept by the shell's re-centring (copy of vx)
    float vh_ind;  // Indicated vertical speed, metres per second, lagged
    float x;  // Position east of the local origin (single-precision copy of double_x)
    float y;  // Height coordinate of the centre of gravity in the local frame (copy of double_y)
    float z;  // Position south of the local origin (copy of double_z)
    double double_x;  // Position east, double precision: the integrated value
    double double_y;  // Height, double precision: the integrated value
    double double_z;  // Position south, double precision: the integrated value
    int i;  // Column of the terrain-mesh cell under the plane (cached for terrain queries)
    int j;  // Row of the terrain-mesh cell under the plane
    float alpha;  // Angle of attack, degrees
    float beta;  // Sideslip angle, degrees
    float hpath;  // Ground-track direction, 0 to 360, clockwise from north
    float vpath;  // Flight-path angle above the horizon, degrees
    float sin_the, cos_the;  // Sine and cosine of the
    float sin_psi, cos_psi;  // Sine and cosine of psi
    float sin_phi, cos_phi;  // Sine and cosine of phi
    float sin_alph, cos_alph;  // Sine and cosine of alpha
    float sin_beta, cos_beta;  // Sine and cosine of beta
    float v_el[73][10][4];  // Local airspeed at each element and disc position
    float alpha_el[73][10][4];  // Local angle of attack at each element and disc position
    float downwash_deg[73][10];  // Downwash angle induced at each element by the parts ahead of it
    float propwash_rat[73][10];  // Share of each element immersed in propeller wash, ratio
    float del_dir[73][10][4];  // Direction change applied to each element's force (flow angle of the element's local wind)
    float CL_grndeffect[73];  // Ground-effect multiplier on lift per part (1 = none)
    float CD_grndeffect[73];  // Ground-effect multiplier on induced drag per part (1 = none)
    float Q_centroid_loc[73][4];  // Spanwise location of the centroid of dynamic pressure per part and disc position
    float Q_centroid_MULT[73][4];  // Dynamic-pressure multiplier at that centroid per part and disc position
    int stalled[73];  // Part is stalled (flag)
    float nrml_force[73];  // Normal force on each part
    float axil_force[73];  // Axial force on each part
    float force_XYZ[73][10][3];  // Force vector of each element, kept for the force-vector display: side, normal and axial component, in that order
    int tire_locked[73];  // Wheel of gear leg (67-72) is locked by the brakes (flag)
    float tire_drag_dis[73];  // Skid distance accumulated by a locked, loaded wheel, metres; decays
    float tire_speed_term[73];  // Rolling speed that the wheel's ground contact imposes (signed), metres per second
    float tire_speed_now[73];  // Present wheel rim speed, metres per second
    float tire_prop_rot[73];  // Rotation angle 0 to 360: of the wheel at indices 67-72, of the propeller of engine 0-7 at indices 0-7
    float ail1_def[73];  // Deflection of the first aileron set on each part
    float ail2_def[73];  // Deflection of the second aileron set on each part
    float splr_def[73];  // Spoiler deflection on each part
    float yawb_def[73];  // Yaw-brake (split-rudder) deflection on each part
    float elev_def[73];  // Elevator deflection on each part
    float rudd_def[73];  // Rudder deflection on each part
    float flap_def[73];  // Flap deflection on each part
    float foil_swe_inc[73];  // Sweep increment of each part from the swept-wing setting
    float foil_dih_inc[73];  // Dihedral increment of each part
    float elem_inc_inc[73][10];  // Incidence increment of each element (control deflection, twist change)
    float sin_act_dihed[73];  // Sine of each part's actual dihedral
    float cos_act_dihed[73];  // Cosine of each part's actual dihedral
    float sin_act_sweep[73];  // Sine of each part's actual sweep
    float cos_act_sweep[73];  // Cosine of each part's actual sweep
    float cyclic_elev_command[8];  // Fore-aft cyclic command of each rotor
    float cyclic_ailn_command[8];  // Lateral cyclic command of each rotor
    float cyclic_elev_blad_alph[8];  // Fore-aft cyclic blade-pitch change of each rotor
    float cyclic_ailn_blad_alph[8];  // Lateral cyclic blade-pitch change of each rotor
    float cyclic_elev_disc_tilt[8];  // Fore-aft disc tilt of each rotor
    float cyclic_ailn_disc_tilt[8];  // Lateral disc tilt of each rotor
    float sidecant[8];  // Side cant of each thrust line (thrust vectoring), degrees
    float vertcant[8];  // Vertical cant of each thrust line, degrees
    float disc_ang[8];  // Blade azimuth of each disc
    float DVinc[8];  // Velocity added to the air by each propeller or jet (induced velocity), metres per second
    float ringDVinc[8][10];  // Induced velocity of each radial ring of each disc
    float ENGN_thro_ref[8];  // Throttle lever of each engine (requested), ratio
    float ENGN_thro_use[8];  // Throttle in use after governors and failures, ratio
    float ENGN_prop[8];  // Propeller lever of each engine: the requested propeller speed, radians per second
    float ENGN_mixt[8];  // Mixture lever of each engine, ratio
    float ENGN_heat[8];  // Carburettor heat of each engine, ratio
    float ENGN_cowl[8];  // Cowl-flap setting of each engine, ratio
    int ENGN_ignition[8];  // Ignition switch position of each engine
    int ENGN_burning_fuel[8];  // Engine is running (burning fuel), flag
    float ENGN_burn_duration[8];  // Time the engine has been running, seconds
    int ENGN_burner_on[8];  // Afterburner engaged, flag
    float ENGN_burner_rat[8];  // Afterburner ratio
    int ENGN_prop_mode[8];  // Propeller mode: 0 feathered, 1 normal (governed), 2 beta, 3 reverse
    float ENGN_N1_[8];  // Gas-generator speed
    float ENGN_MPR[8];  // Manifold pressure
    float ENGN_EPR[8];  // Engine pressure ratio
    float ENGN_TRQ[8];  // Engine torque
    float ENGN_FF_[8];  // Fuel flow
    float ENGN_EGT[8];  // Exhaust-gas temperature
    float ENGN_ITT[8];  // Inter-turbine temperature
    float ENGN_oil_quan[8];  // Oil quantity, ratio
    float ENGN_oil_press[8];  // Oil pressure
    float ENGN_oil_temp[8];  // Oil temperature
    float ENGN_gen_amp[8];  // Generator current
    float ENGN_bat_amp[8];  // Battery current
    float ENGN_bat_volt[8];  // Battery voltage
    float ENGN_mixt_pow_rat[8];  // Power ratio that the mixture setting allows
    float ENGN_sigma[8];  // Density ratio at the engine's intake
    float ENGN_crbice[8];  // Carburettor ice, ratio
    float ENGN_oil_lube_rat[8];  // Lubrication ratio of the oil system
    float ENGN_power[8];  // Power delivered by the engine
    float ENGN_tacrad[8];  // Engine shaft speed, radians per second
    float ENGN_omegadot[8];  // Engine shaft acceleration, radians per second squared
    float POINT_driv_TRQ[8];  // Driving torque on the propulsion point's shaft, newton-metres
    float POINT_drag_TRQ[8];  // Drag torque of the blades, newton-metres
    float POINT_omegadot[8];  // Shaft acceleration of the propulsion point, radians per second squared
    float POINT_tacrad[8];  // Propeller or rotor speed, radians per second
    float POINT_thrust[8];  // Thrust of the propulsion point, newtons
    float POINT_prop_eff[8];  // Propeller efficiency, ratio
    float POINT_pitch_deg[8];  // Blade pitch, degrees
    float POINT_cone_rad[8];  // Blade coning angle, radians
    float POINT_side_wash[8];  // Side-wash (swirl) of the propeller slipstream
    float POINT_XYZ[8][3];  // Position of each propulsion point in body axes (x, y, z)
    float m_fixed;  // Payload mass, kilograms
    float m_fuel[3];  // Fuel mass in each of the three tanks, kilograms
    float m_jettison;  // Jettisonable load (water, slung load) mass, kilograms
    float m_total;  // Total mass, kilograms
    float Jxx_total;  // Moment of inertia about body x (pitch), kilogram square metres
    float Jyy_total;  // Moment of inertia about body y (yaw)
    float Jzz_total;  // Moment of inertia about body z (roll)
    float cgz_ref_to_default;  // Shift of the centre of gravity along body z from the aircraft's reference position, metres
    float jett_size;  // Size of the slung load, derived from its mass
    float jett_len;  // Length of the slung-load line, metres
    int fail_stat[FAIL_KINDS];  // Failure mode (FAIL_MODE_...) of each failure kind (FAIL_..., HL_FAILURES.H)
    float fail_tm_v[FAIL_KINDS];  // The value that goes with each failure mode: time left in minutes, airspeed or altitude threshold
    int comp_fail_stat[FAIL_PACKED_WORDS];  // The failure states packed for the network and replay snapshot
    float pitot_ice;  // Pitot ice, ratio
    float prop_ice;  // Propeller ice, ratio
    float inlet_ice;  // Intake ice, ratio
    float window_ice;  // Windscreen ice, ratio
    float frame_ice;  // Airframe ice, ratio
    int over_g;  // Airframe load limit exceeded (flag)
    int over_vne;  // Never-exceed speed exceeded (flag)
    int over_vfe;  // Flap-extension speed exceeded (flag)
    int over_vle;  // Gear-extension speed exceeded (flag)
    int nav_lite;  // Navigation lights on
    int bea_lite;  // Beacon on
    int str_lite;  // Strobes on
    int lan_lite;  // Landing lights on
    int tax_lite;  // Taxi light on
    int str_inflash;  // A strobe flash is showing this frame
    int onground_any;  // At least one gear leg or contact point touches the ground
    int onground_all;  // All gear legs touch the ground
    float bea_alpha;  // Beacon brightness, 0 to 1
    float g_nrml;  // Load factor along body y, in g
    float g_axil;  // Load factor along body z, in g
    float g_side;  // Load factor along body x, in g
    float g_total;  // Magnitude of the acceleration felt, in g
    float parkbrake;  // Parking brake, ratio
    float l_brake_add;  // Left toe brake, ratio
    float r_brake_add;  // Right toe brake, ratio
    float nw_speed;  // Nose-wheel rolling speed
    float nw_steer;  // Nose-wheel steering angle, degrees
    float wing_tilt_ptch;  // Tilt of the wing in pitch (tilt-wing aircraft), degrees
    float wing_tilt_roll;  // Tilt of the wing in roll, degrees
    int ai_app_mode;  // Traffic plane's flight mode: 0 cruise at height, 1 and 2 flying to the traffic airport
    int stallwarning;  // Stall warning active
    int lo_rotor_warning;  // Low rotor speed warning active
    int smoking;  // Smoke system on (every engine trails smoke)
    float jato_left;  // Rocket-assisted take-off burn time left, seconds
    float displace_rat;  // Buoyancy ratio: share of the aircraft's displaced mass that acts as lift (lighter-than-air craft), set from the panel
    float lat;  // Latitude, degrees north
    float lon;  // Longitude, degrees east
    float psi_mag;  // Magnetic heading, degrees
    float h;  // Elevation of the centre of gravity above mean sea level, metres
    float h_ind;  // Indicated (barometric) altitude, metres
    float y_agl;  // Height of the gear above the terrain, metres (0 when resting on the ground)
    float dist;  // Distance flown, metres
    float V_msc;  // Speed over the ground (magnitude of the world velocity)
    float AV_msc;  // True airspeed
    float V_ind_kts;  // Indicated airspeed, knots
    float machno;  // Mach number
    float Qstatic;  // Dynamic pressure, newtons per square metre
    float turnrate_roll;  // Turn-coordinator needle, degrees (-55 to 55)
    float turnrate_noroll;  // Turn-needle without roll term, degrees (-55 to 55)
    float slip;  // Slip-ball deflection, degrees (-15 to 15)
    float vacuum;  // Vacuum-system suction
    int rocket_mode;  // Active manoeuvring-rocket command: one of the command codes 380-385, naming the direction of the force on the aircraft (380 aft, 381 forward, 382 right, 383 left, 384 up, 385 down); any other value fires nothing
    int is_dumping_water;  // Water (or load) dump in progress
    float rocket_timeout;  // Elapsed-time instant, in seconds, at which the manoeuvring-rocket burn ends
    float prop_ospeed_test_timeout;  // End time (against clk.elapsed_time, seconds) of the propeller over-speed governor test; until then the governed propeller speed is 0.875 of the request
    float blown_flap_engage_rat;  // Engagement of blown flaps, ratio
    float lift_fan_total_power;  // Power taken by the lift fans
};

// The flight state of each plane slot. Written by the flight model (update_def_angles and
// the simulator's own flight model) once a frame, and by the failures (failure modes);
// filled when an aircraft loads into the slot, zeroed with it. Read by the part predicates
// (HL_PARTS) and the drawing. Main thread only.
// Owned by this types header (defined in HL_TYPES.cpp): tiers from here up read it.
extern flt_struct flt[PLANE_SLOTS];

// Whether failure kind `kind` of a plane has failed (FAIL_... names, HL_FAILURES.H).
inline bool kind_failed(const flt_struct &f, int kind) { return f.fail_stat[kind] == FAIL_MODE_FAILED; }

// The record's layout is shared with snapshots and plug-ins: its size and every member's
// offset are fixed.
static_assert(sizeof(flt_struct) == 65768, "flt_struct is 65,768 bytes");
#define FLT_AT(member, offset) \
    static_assert(offsetof(flt_struct, member) == (offset), "flt_struct member " #member " moved")
FLT_AT(FC_ptch, 0);
FLT_AT(FC_roll, 4);
FLT_AT(FC_hdng, 8);
FLT_AT(sbrk_rat, 12);
FLT_AT(sbrk_rqst, 16);
FLT_AT(vect_add, 20);
FLT_AT(vect_rqst, 24);
FLT_AT(swdi_rat, 28);
FLT_AT(swdi_rqst, 32);
FLT_AT(flap_rat, 36);
FLT_AT(flap_rqst, 40);
FLT_AT(slat_rat, 44);
FLT_AT(slat_rqst, 48);
FLT_AT(ailn_trim, 52);
FLT_AT(elev_trim, 56);
FLT_AT(rudd_trim, 60);
FLT_AT(rotor_trim, 64);
FLT_AT(faxil_prop, 68);
FLT_AT(fside_prop, 72);
FLT_AT(fnrml_prop, 76);
FLT_AT(faxil_aero, 80);
FLT_AT(fside_aero, 84);
FLT_AT(fnrml_aero, 88);
FLT_AT(faxil_gear, 92);
FLT_AT(fside_gear, 96);
FLT_AT(fnrml_gear, 100);
FLT_AT(M, 104);
FLT_AT(N, 108);
FLT_AT(L, 112);
FLT_AT(Pdot, 116);
FLT_AT(Qdot, 120);
FLT_AT(Rdot, 124);
FLT_AT(P, 128);
FLT_AT(Q, 132);
FLT_AT(R, 136);
FLT_AT(Prad, 140);
FLT_AT(Qrad, 144);
FLT_AT(Rrad, 148);
FLT_AT(q, 152);
FLT_AT(the, 168);
FLT_AT(psi, 172);
FLT_AT(phi, 176);
FLT_AT(vx_air_on_acf, 180);
FLT_AT(vy_air_on_acf, 184);
FLT_AT(vz_air_on_acf, 188);
FLT_AT(vx_acf_axis, 192);
FLT_AT(vy_acf_axis, 196);
FLT_AT(vz_acf_axis, 200);
FLT_AT(Q_rotor_rad, 204);
FLT_AT(R_rotor_rad, 236);
FLT_AT(ax, 268);
FLT_AT(ay, 272);
FLT_AT(az, 276);
FLT_AT(vx, 280);
FLT_AT(vy, 284);
FLT_AT(vz, 288);
FLT_AT(vs, 292);
FLT_AT(ve, 296);
FLT_AT(vh_ind, 300);
FLT_AT(x, 304);
FLT_AT(y, 308);
FLT_AT(z, 312);
FLT_AT(double_x, 320);
FLT_AT(double_y, 328);
FLT_AT(double_z, 336);
FLT_AT(i, 344);
FLT_AT(j, 348);
FLT_AT(alpha, 352);
FLT_AT(beta, 356);
FLT_AT(hpath, 360);
FLT_AT(vpath, 364);
FLT_AT(sin_the, 368);
FLT_AT(cos_the, 372);
FLT_AT(sin_psi, 376);
FLT_AT(cos_psi, 380);
FLT_AT(sin_phi, 384);
FLT_AT(cos_phi, 388);
FLT_AT(sin_alph, 392);
FLT_AT(cos_alph, 396);
FLT_AT(sin_beta, 400);
FLT_AT(cos_beta, 404);
FLT_AT(v_el, 408);
FLT_AT(alpha_el, 12088);
FLT_AT(downwash_deg, 23768);
FLT_AT(propwash_rat, 26688);
FLT_AT(del_dir, 29608);
FLT_AT(CL_grndeffect, 41288);
FLT_AT(CD_grndeffect, 41580);
FLT_AT(Q_centroid_loc, 41872);
FLT_AT(Q_centroid_MULT, 43040);
FLT_AT(stalled, 44208);
FLT_AT(nrml_force, 44500);
FLT_AT(axil_force, 44792);
FLT_AT(force_XYZ, 45084);
FLT_AT(tire_locked, 53844);
FLT_AT(tire_drag_dis, 54136);
FLT_AT(tire_speed_term, 54428);
FLT_AT(tire_speed_now, 54720);
FLT_AT(tire_prop_rot, 55012);
FLT_AT(ail1_def, 55304);
FLT_AT(ail2_def, 55596);
FLT_AT(splr_def, 55888);
FLT_AT(yawb_def, 56180);
FLT_AT(elev_def, 56472);
FLT_AT(rudd_def, 56764);
FLT_AT(flap_def, 57056);
FLT_AT(foil_swe_inc, 57348);
FLT_AT(foil_dih_inc, 57640);
FLT_AT(elem_inc_inc, 57932);
FLT_AT(sin_act_dihed, 60852);
FLT_AT(cos_act_dihed, 61144);
FLT_AT(sin_act_sweep, 61436);
FLT_AT(cos_act_sweep, 61728);
FLT_AT(cyclic_elev_command, 62020);
FLT_AT(cyclic_ailn_command, 62052);
FLT_AT(cyclic_elev_blad_alph, 62084);
FLT_AT(cyclic_ailn_blad_alph, 62116);
FLT_AT(cyclic_elev_disc_tilt, 62148);
FLT_AT(cyclic_ailn_disc_tilt, 62180);
FLT_AT(sidecant, 62212);
FLT_AT(vertcant, 62244);
FLT_AT(disc_ang, 62276);
FLT_AT(DVinc, 62308);
FLT_AT(ringDVinc, 62340);
FLT_AT(ENGN_thro_ref, 62660);
FLT_AT(ENGN_thro_use, 62692);
FLT_AT(ENGN_prop, 62724);
FLT_AT(ENGN_mixt, 62756);
FLT_AT(ENGN_heat, 62788);
FLT_AT(ENGN_cowl, 62820);
FLT_AT(ENGN_ignition, 62852);
FLT_AT(ENGN_burning_fuel, 62884);
FLT_AT(ENGN_burn_duration, 62916);
FLT_AT(ENGN_burner_on, 62948);
FLT_AT(ENGN_burner_rat, 62980);
FLT_AT(ENGN_prop_mode, 63012);
FLT_AT(ENGN_N1_, 63044);
FLT_AT(ENGN_MPR, 63076);
FLT_AT(ENGN_EPR, 63108);
FLT_AT(ENGN_TRQ, 63140);
FLT_AT(ENGN_FF_, 63172);
FLT_AT(ENGN_EGT, 63204);
FLT_AT(ENGN_ITT, 63236);
FLT_AT(ENGN_oil_quan, 63268);
FLT_AT(ENGN_oil_press, 63300);
FLT_AT(ENGN_oil_temp, 63332);
FLT_AT(ENGN_gen_amp, 63364);
FLT_AT(ENGN_bat_amp, 63396);
FLT_AT(ENGN_bat_volt, 63428);
FLT_AT(ENGN_mixt_pow_rat, 63460);
FLT_AT(ENGN_sigma, 63492);
FLT_AT(ENGN_crbice, 63524);
FLT_AT(ENGN_oil_lube_rat, 63556);
FLT_AT(ENGN_power, 63588);
FLT_AT(ENGN_tacrad, 63620);
FLT_AT(ENGN_omegadot, 63652);
FLT_AT(POINT_driv_TRQ, 63684);
FLT_AT(POINT_drag_TRQ, 63716);
FLT_AT(POINT_omegadot, 63748);
FLT_AT(POINT_tacrad, 63780);
FLT_AT(POINT_thrust, 63812);
FLT_AT(POINT_prop_eff, 63844);
FLT_AT(POINT_pitch_deg, 63876);
FLT_AT(POINT_cone_rad, 63908);
FLT_AT(POINT_side_wash, 63940);
FLT_AT(POINT_XYZ, 63972);
FLT_AT(m_fixed, 64068);
FLT_AT(m_fuel, 64072);
FLT_AT(m_jettison, 64084);
FLT_AT(m_total, 64088);
FLT_AT(Jxx_total, 64092);
FLT_AT(Jyy_total, 64096);
FLT_AT(Jzz_total, 64100);
FLT_AT(cgz_ref_to_default, 64104);
FLT_AT(jett_size, 64108);
FLT_AT(jett_len, 64112);
FLT_AT(fail_stat, 64116);
FLT_AT(fail_tm_v, 64812);
FLT_AT(comp_fail_stat, 65508);
FLT_AT(pitot_ice, 65540);
FLT_AT(prop_ice, 65544);
FLT_AT(inlet_ice, 65548);
FLT_AT(window_ice, 65552);
FLT_AT(frame_ice, 65556);
FLT_AT(over_g, 65560);
FLT_AT(over_vne, 65564);
FLT_AT(over_vfe, 65568);
FLT_AT(over_vle, 65572);
FLT_AT(nav_lite, 65576);
FLT_AT(bea_lite, 65580);
FLT_AT(str_lite, 65584);
FLT_AT(lan_lite, 65588);
FLT_AT(tax_lite, 65592);
FLT_AT(str_inflash, 65596);
FLT_AT(onground_any, 65600);
FLT_AT(onground_all, 65604);
FLT_AT(bea_alpha, 65608);
FLT_AT(g_nrml, 65612);
FLT_AT(g_axil, 65616);
FLT_AT(g_side, 65620);
FLT_AT(g_total, 65624);
FLT_AT(parkbrake, 65628);
FLT_AT(l_brake_add, 65632);
FLT_AT(r_brake_add, 65636);
FLT_AT(nw_speed, 65640);
FLT_AT(nw_steer, 65644);
FLT_AT(wing_tilt_ptch, 65648);
FLT_AT(wing_tilt_roll, 65652);
FLT_AT(ai_app_mode, 65656);
FLT_AT(stallwarning, 65660);
FLT_AT(lo_rotor_warning, 65664);
FLT_AT(smoking, 65668);
FLT_AT(jato_left, 65672);
FLT_AT(displace_rat, 65676);
FLT_AT(lat, 65680);
FLT_AT(lon, 65684);
FLT_AT(psi_mag, 65688);
FLT_AT(h, 65692);
FLT_AT(h_ind, 65696);
FLT_AT(y_agl, 65700);
FLT_AT(dist, 65704);
FLT_AT(V_msc, 65708);
FLT_AT(AV_msc, 65712);
FLT_AT(V_ind_kts, 65716);
FLT_AT(machno, 65720);
FLT_AT(Qstatic, 65724);
FLT_AT(turnrate_roll, 65728);
FLT_AT(turnrate_noroll, 65732);
FLT_AT(slip, 65736);
FLT_AT(vacuum, 65740);
FLT_AT(rocket_mode, 65744);
FLT_AT(is_dumping_water, 65748);
FLT_AT(rocket_timeout, 65752);
FLT_AT(prop_ospeed_test_timeout, 65756);
FLT_AT(blown_flap_engage_rat, 65760);
FLT_AT(lift_fan_total_power, 65764);
#undef FLT_AT
