// The flight state of each plane slot: what the library's aircraft code reads and writes of it.
// The flight model owns this record and adds its other members, in the record's order.
#pragma once

struct flt_struct {
    float FC_ptch;  // stick fore-aft, -1..1, nose-up positive
    float FC_roll;  // stick sideways, -1..1, right positive
    float FC_hdng;  // pedals, -1..1, right positive
    float sbrk_rat;   // speed brake, actual, ratio
    float sbrk_rqst;  // speed-brake handle, ratio
    float vect_add;   // thrust-vector setting, actual
    float swdi_rat;   // variable sweep, dihedral and incidence setting, actual, ratio
    float flap_rat;   // flaps, actual, ratio
    float elev_trim;  // elevator trim, ratio of travel
    float the, psi, phi;  // pitch, true heading, bank, degrees
    float sin_the, cos_the;
    float sin_psi, cos_psi;
    float sin_phi, cos_phi;
    float ail1_def[73];  // control-surface deflections of each part, degrees
    float ail2_def[73];
    float splr_def[73];
    float yawb_def[73];
    float elev_def[73];
    float rudd_def[73];
    float flap_def[73];
    float foil_swe_inc[73];      // sweep increment of each part from the variable-sweep setting
    float foil_dih_inc[73];      // dihedral increment of each part
    float elem_inc_inc[73][10];  // incidence increment of each element
    float sin_act_dihed[73];     // the actual dihedral and sweep of each part
    float cos_act_dihed[73];
    float sin_act_sweep[73];
    float cos_act_sweep[73];
    float cyclic_elev_disc_tilt[8];  // rotor disc tilt, fore-aft and sideways, degrees
    float cyclic_ailn_disc_tilt[8];
    float sidecant[8];  // thrust-line cant of each thrust point, degrees
    float vertcant[8];
    float ENGN_thro_ref[8];  // throttle lever of each engine, ratio
    float ENGN_thro_use[8];  // throttle in use, ratio
    int ENGN_burner_on[8];   // afterburner engaged
    float ENGN_burner_rat[8];
    float POINT_pitch_deg[8];  // blade pitch of each thrust point, degrees
    float POINT_XYZ[8][3];     // thrust-point position, body axes
    int fail_stat[174];        // failure mode of each failure kind (6 = failed now)
    float wing_tilt_ptch;      // tilt of the wing, degrees
    float wing_tilt_roll;
    int smoking;      // smoke system on (every engine trails smoke)
    float V_ind_kts;  // indicated airspeed, knots
    float x, y, z;             // local position, metres
    float tire_prop_rot[73];   // rotation angle of each propeller (parts 0-7) and tyre (67-72), degrees
    float POINT_tacrad[8];     // propeller speed, rad/s
    float POINT_cone_rad[8];   // blade coning, radians
    float nw_steer;            // nose-wheel steering angle, degrees
    float slat_rat;            // slats, actual, ratio
    int str_inflash;           // the strobes are flashing now
    float bea_alpha;           // beacon brightness 0-1
};

extern flt_struct flt[10];
