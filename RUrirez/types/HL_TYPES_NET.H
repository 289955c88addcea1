// Fixed-size records that travel between simulators and live in the replay ring and movie
// files: one plane's snapshot, the world state and a data-output row. Their layouts are
// the wire and file formats, so every offset is checked here.
#pragma once

#include <cstddef>

#include "HL_TYPES_FLT.H"  // PLANE_SLOTS, FAIL_KINDS

// One plane's packed state, 200 bytes. Written only by snapshot_pack, read only by
// snapshot_unpack (the shell); the network, the replay ring and movie files carry it.
struct snap_struct {
    float net_time;        // the sender's clk.net_time, seconds
    int latlonrefcode;     // the sender's local origin, coded
    int int_sit;           // flags: ground, smoke, engines, burners, lights, dumping, speed brake
    int con_defs1;         // pitch, roll and yaw controls
    int con_defs2;         // flaps, slats, sweep, elevator trim
    int con_defs3;         // thrust vector, nose-wheel steering
    int con_defs4;         // side cant and disc tilts of index 0, degrees
    int con_defs5;         // the same for index 1
    int radio[2];          // NAV 1 with ADF 1, NAV 2 with ADF 2
    int indications[2];    // airspeed and wheel speed; turn needle and slip ball
    float pln_loc[9];      // x, y, z, vx, vy, vz, the, psi, phi
    float boat_xz[4];      // carrier x, z; frigate x, z
    int boat_psi;          // both headings in tenths of a degree
    float thro_omega[8];   // per engine: throttle percent in the thousands, rad/s below
    int fail_dv[8];        // per engine: failure mode and induced velocity
    int gear_sit[6];       // per gear leg: locked, deployment, deflection
    int weights;           // jettison load and the three tanks, in 99ths
    int vis_ice;           // pitot and windscreen ice, in 999ths
};
static_assert(sizeof(snap_struct) == 200, "snap_struct is 200 bytes");
static_assert(offsetof(snap_struct, latlonrefcode) == 4, "snap_struct.latlonrefcode moved");
static_assert(offsetof(snap_struct, int_sit) == 8, "snap_struct.int_sit moved");
static_assert(offsetof(snap_struct, con_defs1) == 12, "snap_struct.con_defs1 moved");
static_assert(offsetof(snap_struct, con_defs5) == 28, "snap_struct.con_defs5 moved");
static_assert(offsetof(snap_struct, radio) == 32, "snap_struct.radio moved");
static_assert(offsetof(snap_struct, indications) == 40, "snap_struct.indications moved");
static_assert(offsetof(snap_struct, pln_loc) == 48, "snap_struct.pln_loc moved");
static_assert(offsetof(snap_struct, boat_xz) == 84, "snap_struct.boat_xz moved");
static_assert(offsetof(snap_struct, boat_psi) == 100, "snap_struct.boat_psi moved");
static_assert(offsetof(snap_struct, thro_omega) == 104, "snap_struct.thro_omega moved");
static_assert(offsetof(snap_struct, fail_dv) == 136, "snap_struct.fail_dv moved");
static_assert(offsetof(snap_struct, gear_sit) == 168, "snap_struct.gear_sit moved");
static_assert(offsetof(snap_struct, weights) == 192, "snap_struct.weights moved");
static_assert(offsetof(snap_struct, vis_ice) == 196, "snap_struct.vis_ice moved");

// The world state a simulator shares with its peers ("STAT"), 1,568 bytes.
struct stat_struct {
    int paused;
    int numacf;                 // number of aircraft drawn
    float z_time;               // zulu time, seconds
    float local_date;           // day of the year, whole days
    int cld_type[2];
    float tops_h_MSL[2];
    float base_h_MSL[2];
    float set_wind_alt_mtrs[3];
    float set_turb_inc[3];
    float set_wind_dir_true[3];
    float set_wind_spd_kts[3];
    float set_shear_dir[3];
    float set_shear_spd_kts[3];
    float vis_rep;
    float rain_set;
    float tstm_set;
    int weather_seed;
    float sl_T_cel;
    float sl_P_pas;
    float wave_amp;
    float wave_length;
    float wave_speed;
    float wave_dir;             // whole degrees
    int fail_stat[FAIL_KINDS];  // the user plane's failure modes
    float fail_tm_v[FAIL_KINDS];
    float m_fuel[3];
    float m_fixed;
    float m_jettison;
    float cgz_ref_to_default;
};
static_assert(sizeof(stat_struct) == 1568, "stat_struct is 1,568 bytes");
static_assert(offsetof(stat_struct, cld_type) == 16, "stat_struct.cld_type moved");
static_assert(offsetof(stat_struct, set_shear_spd_kts) == 100, "stat_struct.set_shear_spd_kts moved");
static_assert(offsetof(stat_struct, weather_seed) == 124, "stat_struct.weather_seed moved");
static_assert(offsetof(stat_struct, wave_dir) == 148, "stat_struct.wave_dir moved");
static_assert(offsetof(stat_struct, fail_stat) == 152, "stat_struct.fail_stat moved");
static_assert(offsetof(stat_struct, fail_tm_v) == 848, "stat_struct.fail_tm_v moved");
static_assert(offsetof(stat_struct, m_fuel) == 1544, "stat_struct.m_fuel moved");
static_assert(offsetof(stat_struct, cgz_ref_to_default) == 1564, "stat_struct.cgz_ref_to_default moved");

// One data-output row ("DATA"), 36 bytes.
struct data_struct {
    int index;      // data-output row 0-106
    float data[8];
};
static_assert(sizeof(data_struct) == 36, "data_struct is 36 bytes");

// One plane's position and attitude set from outside ("ONEP"), 32 bytes: local metres
// against the sender's origin, degrees, and the sender's reference position.
struct onep_struct {
    float x, y, z;
    float psi, the, phi;
    float lat_ref, lon_ref;
};
static_assert(sizeof(onep_struct) == 32, "onep_struct is 32 bytes");

// The first planes' positions and attitudes ("ALLP"), 248 bytes.
struct allp_struct {
    float x[PLANE_SLOTS], y[PLANE_SLOTS], z[PLANE_SLOTS];
    float psi[PLANE_SLOTS], the[PLANE_SLOTS], phi[PLANE_SLOTS];
    float lat_ref, lon_ref;
};
static_assert(sizeof(allp_struct) == 248, "allp_struct is 248 bytes");
static_assert(offsetof(allp_struct, phi) == 200, "allp_struct.phi moved");

// One setting's new value ("GSET"), 4 bytes; the index byte names the setting.
struct gset_struct {
    float change_it_to;
};
static_assert(sizeof(gset_struct) == 4, "gset_struct is 4 bytes");

// One peer slot's address, port and use ("ISET"), 28 bytes; the index byte names the slot.
struct iset_struct {
    char str_ipad_them[16];  // dotted IPv4 text, zero-terminated
    char str_port_them[6];   // decimal port text, zero-terminated
    char pad[2];
    int use_ip;
};
static_assert(sizeof(iset_struct) == 28, "iset_struct is 28 bytes");
static_assert(offsetof(iset_struct, use_ip) == 24, "iset_struct.use_ip moved");

// A custom needle painted over the panel ("CUST"), 36 bytes.
struct cust_struct {
    int index;  // needle 0-499
    int type;   // 0 or less none, 1 rotated needle, 2 fixed picture
    float x, y, angle;
    float s1, t1, s2, t2;  // the texture rectangle, pixels
};
static_assert(sizeof(cust_struct) == 36, "cust_struct is 36 bytes");

// A custom text line over the panel ("TEXT"), 172 bytes.
struct text_struct {
    int font;  // 0 or less: none
    int color;
    float x, y;
    char text[152];  // zero-terminated
    float timeout;
};
static_assert(sizeof(text_struct) == 172, "text_struct is 172 bytes");
static_assert(offsetof(text_struct, timeout) == 168, "text_struct.timeout moved");
