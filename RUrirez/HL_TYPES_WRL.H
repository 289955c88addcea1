// Render, navigation, weather, scenery, misc and network records. Each holds the members
// the code so far uses; the subsystems that own them add theirs.
#pragma once

#include "HL_TEX_SLOTS.H"

enum { LAND_USE_CODES = 97, LAND_TEXES = 49, TEX_SLOTS = TEX_SLOT_COUNT };

struct render_struct {
    int num_tex_units;                  // texture units the driver offers
    float max_iso;                      // largest anisotropy the driver offers
    int view_type;                      // 1000 + the view kind
    int elum_renders;                   // render passes of the scene per frame
    int track_wpn;                      // the external views follow a weapon in flight
    int vram[TEX_SLOTS];                // bytes held by each texture slot
    float view_lo_xyz[3], view_hi_xyz[3];  // world-axis box around the current perspective view
    float view_xyz[3];                  // the viewpoint
    float zoom_act;                     // zoom of the aircraft editor's preview
    float final_the, final_psi;         // the view's pitch and heading, degrees
    float sin_final_the, cos_final_the, sin_final_psi, cos_final_psi, sin_basic_phi, cos_basic_phi;
    int tex_of_use[LAND_USE_CODES];     // land-use code -> land texture
    int num_land_texes;
    char tex_path[LAND_TEXES][500];     // "terrain:" + texture name + "0_000"
    int tex_is_water[LAND_TEXES];
    float light_x_cen, light_z_cen;     // ground centre of the landing-light pool
    float light_ds_dx, light_ds_dz, light_dt_dx, light_dt_dz;  // its texture coordinates per metre
    float shad_x1, shad_dspm;           // cloud shadow: x where s is 0, s per metre along x
    float shad_z1, shad_dtpm;           // z where t is 0, t per metre along z
    float shad_yc;                      // height of the shadow-casting layer
    float tan_azi, tan_dec;             // slant of the light: tangents of its hour angle and declination
};
extern render_struct ren;

struct nav_struct {
    float alt_setting_HG;
    // GPS selections: the list shown (1 airports, 2 NDBs, 3 VORs, 11 fixes), the entry in
    // use, and the entry shown in each list.
    int gps_type, gps_use_index;
    int gps_apt_index, gps_vor_index, gps_ndb_index, gps_fix_index;
};
extern nav_struct nav;

struct atmosphere_struct {
    int real_weather;
};
extern atmosphere_struct atm;

struct enviro_struct {
    int lat_sou, lon_wes;               // south-west corner of the loaded region, whole degrees
};
extern enviro_struct env;

struct misc_struct {
    float totl_time;                    // the simulator's running time, seconds
    char apt_id_str[5];                 // id of the airport to start at
    int show_hotspots, show_text_disp, show_checklist, ai_flys, ai_views;
};
extern misc_struct msc;

struct inet_struct {
    char str_ipad_us[16];
    char str_ipad_them[20][16];
    char str_port_them[20][6];
    int use_ip[20];                     // peer slot enabled
    int got_ip[20];                     // peer address valid
    int con_test[20];
    float con_time[20];
    int getting_rawjoy[3];
    int getting_thro;                   // the throttles are driven from the network
};
extern inet_struct net;
