// Render, navigation, weather, scenery, misc and network records. Each holds the members
// the code so far uses; the subsystems that own them add theirs.
#pragma once

#include <cstddef>
#include <type_traits>

#include "HL_TEX_SLOTS.H"
#include "HL_TYPES_FLT.H"  // PLANE_SLOTS

enum { LAND_USE_CODES = 97, LAND_TEXES = 49, TEX_SLOTS = TEX_SLOT_COUNT };

// The shared record of the world renderer, in its fixed member order (checked below): the
// view options, lens, sky, light and fog colours, the region and its terrain window, the
// view and camera, the extra renders of a dome, the view angles, the land-use texture
// table, texture memory, the landing-light and cloud-shadow projections and the cloud grid.
// Angles are degrees unless the name ends in _rad; distances metres.
struct render_struct {
    // View options and render switches.
    int sel_plot_shadow;                // user option: cloud shadows on the terrain
    int shadow_build_tex;               // slot of the partial cloud-shadow image, 0 none
    int shadow_final_tex;               // cloud-shadow texture, 0 none
    int plot_lan_lite;                  // the landing-light pool is projected on the ground
    int cloud_or_lanlite;               // the terrain drawer's second unit: cloud shadow or landing light
    int vis_atmostuff;                  // the view is low enough to see the ground's detail
    int net_controls_origin;            // a network peer places the local origin
    // Field of view and lens.
    float FOV;                          // horizontal field of view
    float off_vrt_rat, off_lat_rat;     // vertical and lateral lens shift, in half-widths
    float off_vrt_deg, off_lat_deg, off_phi_deg;  // head pitch, heading and roll offsets
    // Sky, light and fog.
    float raw_sky_color[10][10][3];     // [sky state][band][rgb], from the sky-colour bitmap
    float raw_lit_color[10][2][3];      // [sky state][ambient, diffuse][rgb]
    float raw_wat_color[10][3];         // [sky state][rgb] water
    float rgb_sky[10][3];               // sky bands of this frame, horizon first
    float rgb_cloud_flat[3];            // unlit cloud colour
    float rgb_cloud_dif[3], rgb_cloud_amb[3];  // diffuse and ambient cloud light
    float rgb_water[3];                 // water colour of this frame
    float lgt_amb[4], lgt_dif[4];       // the sun light's ambient and diffuse colour, alpha 1
    float lgt_lat, lgt_azi, lgt_dec;    // the sun light's latitude, hour angle and declination
    float fog_near, fog_far;
    float glare_rat;                    // windshield glare of the sun
    // Region bounds and terrain window.
    float lox, hix, loz, hiz;           // extent of the loaded region, local metres
    int ic_plot, jc_plot;               // mesh column and row of the cell under the eye
    int i1_plot, j1_plot, i2_plot, j2_plot;  // the visible terrain window, inclusive
    // View selection and camera.
    int view_type;                      // current view: the simulator's view command, CMD_VIEWS_FIRST..LAST
    int track_wpn;                      // the views follow a weapon in flight
    int view_is_external;               // the view looks at the aircraft from outside
    int vert1, vert2;                   // picture turned by -90 / +90 degrees
    float spot_x, spot_y, spot_z;       // the spot views' point
    float spot_vx, spot_vy, spot_vz;    // and the drift of the moving one
    float circ_dist;                    // distance of the circling camera
    float circ_psi_rad, circ_the_rad;   // its heading and pitch around the target
    float cock_the, cock_psi, cock_phi; // cockpit look offsets of this frame
    float zoom_req, zoom_act;           // requested and current zoom
    float view_xyz[3];                  // the viewpoint
    float view_lat, view_lon, view_ele; // the viewpoint on the planet; ele above the sphere
    int view_oct;                       // octant 1..8 of the view heading
    float view_lo_xyz[3], view_hi_xyz[3];  // box of the view pyramid about the eye, world axes
    // Extra renders for a dome projector.
    int elum_renders;                   // extra renders per frame, 0 off
    int elum_dx, elum_dy;               // size of one extra render
    float elum_ref_psi, elum_ref_the, elum_ref_phi;  // their reference heading, pitch, roll
    // View angles: the base frame (aircraft or camera target) and the final view direction.
    float basic_the, sin_basic_the, cos_basic_the;
    float basic_psi, sin_basic_psi, cos_basic_psi;
    float basic_phi, sin_basic_phi, cos_basic_phi;
    float final_the, sin_final_the, cos_final_the;
    float final_psi, sin_final_psi, cos_final_psi;  // 0..360
    float final_phi, sin_final_phi, cos_final_phi;
    // Land-use texture table.
    int num_land_texes;
    int tex_of_use[LAND_USE_CODES];     // land-use code -> land texture
    char tex_path[LAND_TEXES][500];     // "terrain:" + texture name + "0_000"
    char tex_path_INRAM[LAND_TEXES][500];  // file last loaded into land texture slot t
    float tex_tiles[LAND_TEXES];        // width / height of land texture t; 1 for water
    char tex_is_water[LAND_TEXES];      // 1 for a water texture
    // Texture capabilities and memory.
    float max_iso;                      // largest anisotropy the driver offers
    int num_tex_units;                  // texture units the driver offers
    int vram[TEX_SLOTS];                // bytes held by each texture slot
    // Landing-light projection.
    float light_x_cen, light_z_cen;     // ground centre of the landing-light pool
    float light_ds_dx, light_ds_dz, light_dt_dx, light_dt_dz;  // its texture coordinates per metre
    // Cloud grid and limits.
    float cld_buc00_centerxyz[3];       // centre of cloud cell (0, 0)
    float cld_buc_s_dx, parcel_dx;      // cell half-size and parcel size along x
    float cld_buc_s_dy, parcel_dy;      // along y
    float cld_buc_s_dz, parcel_dz;      // along z
    float cld_buc_s_siz;                // cell half-diagonal
    float sel_cld_num_rat, sel_cld_rad_rat;  // cloud amount and size chosen by the user, 0..1
    int max_cld_num;
    float act_cld_rad;
    int max_puf_num;                    // candidate puffs per cell of this build
    float act_puf_rad;                  // base puff half-size of this build
    // Cloud-shadow projection.
    float shad_x1, shad_dspm;           // x where s is 0, s per metre along x
    float shad_z1, shad_dtpm;           // z where t is 0, t per metre along z
    float shad_yc;                      // height of the shadow-casting layer
    float tan_azi, tan_dec;             // slant of the light: tangents of its hour angle and declination
};
// The render record. Written by the land-use table (IO_LANDUSE, at start-up), the texture
// loads (texture memory) and the renderer each frame; zeroed at the start of VEZEZU_init.
// Main thread only (it owns the GL context).
// Owned by this types header (defined in HL_TYPES.cpp): tiers from here up read it.
extern render_struct ren;

// The member order and types are fixed: each member follows the one before it.
#define REN_AFTER(a, b) static_assert(offsetof(render_struct, a) < offsetof(render_struct, b), #b " must follow " #a)
#define REN_TYPE(m, T) static_assert(std::is_same<decltype(render_struct::m), T>::value, #m " has the wrong type")
REN_AFTER(sel_plot_shadow, shadow_build_tex);
REN_AFTER(shadow_build_tex, shadow_final_tex);
REN_AFTER(shadow_final_tex, plot_lan_lite);
REN_AFTER(plot_lan_lite, cloud_or_lanlite);
REN_AFTER(cloud_or_lanlite, vis_atmostuff);
REN_AFTER(vis_atmostuff, net_controls_origin);
REN_AFTER(net_controls_origin, FOV);
REN_AFTER(FOV, off_vrt_rat);
REN_AFTER(off_vrt_rat, off_lat_rat);
REN_AFTER(off_lat_rat, off_vrt_deg);
REN_AFTER(off_vrt_deg, off_lat_deg);
REN_AFTER(off_lat_deg, off_phi_deg);
REN_AFTER(off_phi_deg, raw_sky_color);
REN_AFTER(raw_sky_color, raw_lit_color);
REN_AFTER(raw_lit_color, raw_wat_color);
REN_AFTER(raw_wat_color, rgb_sky);
REN_AFTER(rgb_sky, rgb_cloud_flat);
REN_AFTER(rgb_cloud_flat, rgb_cloud_dif);
REN_AFTER(rgb_cloud_dif, rgb_cloud_amb);
REN_AFTER(rgb_cloud_amb, rgb_water);
REN_AFTER(rgb_water, lgt_amb);
REN_AFTER(lgt_amb, lgt_dif);
REN_AFTER(lgt_dif, lgt_lat);
REN_AFTER(lgt_lat, lgt_azi);
REN_AFTER(lgt_azi, lgt_dec);
REN_AFTER(lgt_dec, fog_near);
REN_AFTER(fog_near, fog_far);
REN_AFTER(fog_far, glare_rat);
REN_AFTER(glare_rat, lox);
REN_AFTER(lox, hix);
REN_AFTER(hix, loz);
REN_AFTER(loz, hiz);
REN_AFTER(hiz, ic_plot);
REN_AFTER(ic_plot, jc_plot);
REN_AFTER(jc_plot, i1_plot);
REN_AFTER(i1_plot, j1_plot);
REN_AFTER(j1_plot, i2_plot);
REN_AFTER(i2_plot, j2_plot);
REN_AFTER(j2_plot, view_type);
REN_AFTER(view_type, track_wpn);
REN_AFTER(track_wpn, view_is_external);
REN_AFTER(view_is_external, vert1);
REN_AFTER(vert1, vert2);
REN_AFTER(vert2, spot_x);
REN_AFTER(spot_x, spot_y);
REN_AFTER(spot_y, spot_z);
REN_AFTER(spot_z, spot_vx);
REN_AFTER(spot_vx, spot_vy);
REN_AFTER(spot_vy, spot_vz);
REN_AFTER(spot_vz, circ_dist);
REN_AFTER(circ_dist, circ_psi_rad);
REN_AFTER(circ_psi_rad, circ_the_rad);
REN_AFTER(circ_the_rad, cock_the);
REN_AFTER(cock_the, cock_psi);
REN_AFTER(cock_psi, cock_phi);
REN_AFTER(cock_phi, zoom_req);
REN_AFTER(zoom_req, zoom_act);
REN_AFTER(zoom_act, view_xyz);
REN_AFTER(view_xyz, view_lat);
REN_AFTER(view_lat, view_lon);
REN_AFTER(view_lon, view_ele);
REN_AFTER(view_ele, view_oct);
REN_AFTER(view_oct, view_lo_xyz);
REN_AFTER(view_lo_xyz, view_hi_xyz);
REN_AFTER(view_hi_xyz, elum_renders);
REN_AFTER(elum_renders, elum_dx);
REN_AFTER(elum_dx, elum_dy);
REN_AFTER(elum_dy, elum_ref_psi);
REN_AFTER(elum_ref_psi, elum_ref_the);
REN_AFTER(elum_ref_the, elum_ref_phi);
REN_AFTER(elum_ref_phi, basic_the);
REN_AFTER(basic_the, sin_basic_the);
REN_AFTER(sin_basic_the, cos_basic_the);
REN_AFTER(cos_basic_the, basic_psi);
REN_AFTER(basic_psi, sin_basic_psi);
REN_AFTER(sin_basic_psi, cos_basic_psi);
REN_AFTER(cos_basic_psi, basic_phi);
REN_AFTER(basic_phi, sin_basic_phi);
REN_AFTER(sin_basic_phi, cos_basic_phi);
REN_AFTER(cos_basic_phi, final_the);
REN_AFTER(final_the, sin_final_the);
REN_AFTER(sin_final_the, cos_final_the);
REN_AFTER(cos_final_the, final_psi);
REN_AFTER(final_psi, sin_final_psi);
REN_AFTER(sin_final_psi, cos_final_psi);
REN_AFTER(cos_final_psi, final_phi);
REN_AFTER(final_phi, sin_final_phi);
REN_AFTER(sin_final_phi, cos_final_phi);
REN_AFTER(cos_final_phi, num_land_texes);
REN_AFTER(num_land_texes, tex_of_use);
REN_AFTER(tex_of_use, tex_path);
REN_AFTER(tex_path, tex_path_INRAM);
REN_AFTER(tex_path_INRAM, tex_tiles);
REN_AFTER(tex_tiles, tex_is_water);
REN_AFTER(tex_is_water, max_iso);
REN_AFTER(max_iso, num_tex_units);
REN_AFTER(num_tex_units, vram);
REN_AFTER(vram, light_x_cen);
REN_AFTER(light_x_cen, light_z_cen);
REN_AFTER(light_z_cen, light_ds_dx);
REN_AFTER(light_ds_dx, light_ds_dz);
REN_AFTER(light_ds_dz, light_dt_dx);
REN_AFTER(light_dt_dx, light_dt_dz);
REN_AFTER(light_dt_dz, cld_buc00_centerxyz);
REN_AFTER(cld_buc00_centerxyz, cld_buc_s_dx);
REN_AFTER(cld_buc_s_dx, parcel_dx);
REN_AFTER(parcel_dx, cld_buc_s_dy);
REN_AFTER(cld_buc_s_dy, parcel_dy);
REN_AFTER(parcel_dy, cld_buc_s_dz);
REN_AFTER(cld_buc_s_dz, parcel_dz);
REN_AFTER(parcel_dz, cld_buc_s_siz);
REN_AFTER(cld_buc_s_siz, sel_cld_num_rat);
REN_AFTER(sel_cld_num_rat, sel_cld_rad_rat);
REN_AFTER(sel_cld_rad_rat, max_cld_num);
REN_AFTER(max_cld_num, act_cld_rad);
REN_AFTER(act_cld_rad, max_puf_num);
REN_AFTER(max_puf_num, act_puf_rad);
REN_AFTER(act_puf_rad, shad_x1);
REN_AFTER(shad_x1, shad_dspm);
REN_AFTER(shad_dspm, shad_z1);
REN_AFTER(shad_z1, shad_dtpm);
REN_AFTER(shad_dtpm, shad_yc);
REN_AFTER(shad_yc, tan_azi);
REN_AFTER(tan_azi, tan_dec);
REN_TYPE(sel_plot_shadow, int);
REN_TYPE(net_controls_origin, int);
REN_TYPE(FOV, float);
REN_TYPE(raw_sky_color, float[10][10][3]);
REN_TYPE(raw_lit_color, float[10][2][3]);
REN_TYPE(raw_wat_color, float[10][3]);
REN_TYPE(rgb_sky, float[10][3]);
REN_TYPE(lgt_amb, float[4]);
REN_TYPE(lgt_dif, float[4]);
REN_TYPE(ic_plot, int);
REN_TYPE(j2_plot, int);
REN_TYPE(vert2, int);
REN_TYPE(view_xyz, float[3]);
REN_TYPE(view_oct, int);
REN_TYPE(elum_dy, int);
REN_TYPE(tex_of_use, int[LAND_USE_CODES]);
REN_TYPE(tex_path, char[LAND_TEXES][500]);
REN_TYPE(tex_path_INRAM, char[LAND_TEXES][500]);
REN_TYPE(tex_tiles, float[LAND_TEXES]);
REN_TYPE(tex_is_water, char[LAND_TEXES]);
REN_TYPE(num_tex_units, int);
REN_TYPE(vram, int[TEX_SLOT_COUNT]);
REN_TYPE(cld_buc00_centerxyz, float[3]);
REN_TYPE(max_cld_num, int);
REN_TYPE(max_puf_num, int);
REN_TYPE(tan_dec, float);
#undef REN_AFTER
#undef REN_TYPE

// The radio and navigation record of the user aircraft, in its fixed member order (checked
// below). Receiver index r of the arrays of 6: 0 NAV1, 1 NAV2, 2 ADF1, 3 ADF2, 4 GPS, 5 the
// stand-alone DME. The receivers' station, deviation and DME values are the flight model's,
// written each frame; frequencies, selectors and the plan are the panel's and the pilot's.
struct nav_struct {
    char nav_id[6][500];                // identifier of each receiver's station (4: the GPS destination)
    int Nfreq[6], NfreqSTDBY[6];        // active and standby: NAV and DME hundredths of MHz, ADF kHz
    int Cfreq[6], CfreqSTDBY[6];        // COM1, COM2 active and standby, hundredths of MHz
    float OBS_mag[6];                   // course selectors (2, 3 the ADF cards; 4 the GPS), degrees magnetic
    float card_psi_mag[6];              // compass-card direction of each receiver's display, degrees
    int type[6];                        // 0 nothing, 2 NDB, 3 VOR, 4 ILS, 5 localizer, 12 DME only
    int has_dme[6];
    float X_nav[6], Y_nav[6], Z_nav[6]; // the station, local metres
    float X_gs[6], Y_gs[6], H_gs[6], Z_gs[6];  // glide-slope antenna and its elevation
    float X_dme[6], Y_dme[6], Z_dme[6];
    float course_true[6], slope[6];     // degrees
    float dme_offset[6];                // DME bias, nautical miles
    float rel_bearing[6];               // degrees, -180..180
    float hdefdot[6], vdefdot[6];       // deflections in dots, -5..5
    int ntf[6];                         // 0 no flag, 1 to, 2 from
    float dmedist[6], dmesped[6], dmetime[6];  // nm, knots, minutes
    // The flight-management plan: the entry flown to next and the one shown; per entry its
    // lookup type (1 airport, 2 NDB, 3 VOR, 11 fix, 13 latitude/longitude), identifier, index
    // of what it names in its list, altitude text and position.
    int fms_next_index, fms_disp_index;
    int fms_type[100];
    char fms_idstr[100][150];
    int fms_index[100];
    char fms_altstr[100][6];
    float fms_lat[100], fms_lon[100];
    int transponder;                    // squawk code, four decimal digits each 0..7
    float radalt_bug;                   // radio-altimeter decision height, feet
    float alt_setting_HG;
    int DME_mode, DME_01;               // DME radio selector (2 speed and time); receiver shown (0, 1)
    int HSIsel;                         // source of the HSI
    int RMIsel, RMI_L_sel, RMI_R_sel;   // RMI selector and its two needles' VOR/ADF selectors
    int EFIS_1_sel, EFIS_2_sel;         // DME selectors of EFIS 1 and 2 (1 ADF, 2 NAV)
    int marker_out, audio_out;          // marker and audio-panel selections (audio: a receiver, 10, 11)
    int OM_lit, MM_lit, IM_lit;         // marker lamps, written each frame by the user plane's sounds
    int marker_audio_working, gear_audio_working;
    float gps_crnt_course_true;         // bearing to the GPS destination, degrees true
    // GPS selections: the list shown (1 airports, 2 NDBs, 3 VORs, 11 fixes), the entry in
    // use, and the entry shown in each list.
    int gps_type, gps_use_index;
    int gps_apt_index, gps_vor_index, gps_ndb_index, gps_fix_index;
    int km_is_mach;                     // the speed read-out shows Mach
    int got_mm_frame;                   // a received position placed a plane
    float auto_test_timeout;            // autopilot lamp test until this elapsed time, seconds
    // Which attitude and heading gyro the autopilot reads (0 vacuum, 1 electric), and the
    // flight-director bars it writes, degrees.
    int otto_ah_vac_ele, otto_dg_vac_ele;
    float fd_pitch, fd_roll;
    // The gyros of the vacuum (0) and electric (1) systems: supply, spin (0..1) and the
    // indicated attitude.
    float gyro_force[2], gyro_spin[2];
    float the[2];                       // degrees, -180..180 (pitch shown within -55..55)
    float psi_mag[2];                   // degrees, 0..360
    float phi[2];
};
#define NAV_TYPE(m, T) static_assert(std::is_same<decltype(nav_struct::m), T>::value, #m " has the wrong type")
#define NAV_FIELDS(X)                                                                                              \
    X(nav_id, char[6][500]) X(Nfreq, int[6]) X(NfreqSTDBY, int[6]) X(Cfreq, int[6]) X(CfreqSTDBY, int[6])          \
    X(OBS_mag, float[6]) X(card_psi_mag, float[6]) X(type, int[6]) X(has_dme, int[6]) X(X_nav, float[6])           \
    X(Y_nav, float[6]) X(Z_nav, float[6]) X(X_gs, float[6]) X(Y_gs, float[6]) X(H_gs, float[6]) X(Z_gs, float[6])  \
    X(X_dme, float[6]) X(Y_dme, float[6]) X(Z_dme, float[6]) X(course_true, float[6]) X(slope, float[6])           \
    X(dme_offset, float[6]) X(rel_bearing, float[6]) X(hdefdot, float[6]) X(vdefdot, float[6]) X(ntf, int[6])      \
    X(dmedist, float[6]) X(dmesped, float[6]) X(dmetime, float[6]) X(fms_next_index, int)                          \
    X(fms_disp_index, int) X(fms_type, int[100]) X(fms_idstr, char[100][150]) X(fms_index, int[100])               \
    X(fms_altstr, char[100][6]) X(fms_lat, float[100]) X(fms_lon, float[100]) X(transponder, int)                  \
    X(radalt_bug, float) X(alt_setting_HG, float) X(DME_mode, int) X(DME_01, int) X(HSIsel, int) X(RMIsel, int)    \
    X(RMI_L_sel, int) X(RMI_R_sel, int) X(EFIS_1_sel, int) X(EFIS_2_sel, int) X(marker_out, int)                   \
    X(audio_out, int) X(OM_lit, int) X(MM_lit, int) X(IM_lit, int) X(marker_audio_working, int)                    \
    X(gear_audio_working, int) X(gps_crnt_course_true, float) X(gps_type, int) X(gps_use_index, int)               \
    X(gps_apt_index, int) X(gps_vor_index, int) X(gps_ndb_index, int) X(gps_fix_index, int) X(km_is_mach, int)     \
    X(got_mm_frame, int) X(auto_test_timeout, float) X(otto_ah_vac_ele, int) X(otto_dg_vac_ele, int)               \
    X(fd_pitch, float) X(fd_roll, float) X(gyro_force, float[2]) X(gyro_spin, float[2]) X(the, float[2])           \
    X(psi_mag, float[2]) X(phi, float[2])
#define NAV_CHECK_TYPE(m, T) NAV_TYPE(m, T);
NAV_FIELDS(NAV_CHECK_TYPE)
// Each member right after the one listed before it, and nothing after the last: the list is
// the whole record.
namespace nav_order_check {
#define NAV_OFFSET(m, T) offsetof(nav_struct, m),
#define NAV_SIZE(m, T) sizeof(T),
constexpr std::size_t offsets[] = {NAV_FIELDS(NAV_OFFSET)};
constexpr std::size_t sizes[] = {NAV_FIELDS(NAV_SIZE)};
constexpr std::size_t count = sizeof offsets / sizeof offsets[0];
constexpr bool packed_in_order()
{
    if (offsets[0] != 0) return false;
    for (std::size_t i = 1; i < count; ++i)
        if (offsets[i] != offsets[i - 1] + sizes[i - 1]) return false;
    return offsets[count - 1] + sizes[count - 1] == sizeof(nav_struct);
}
static_assert(packed_in_order(), "nav_struct members are out of their order, or one is not listed");
#undef NAV_SIZE
#undef NAV_OFFSET
}  // namespace nav_order_check
#undef NAV_CHECK_TYPE
#undef NAV_FIELDS
#undef NAV_TYPE

// Navigation settings of the user's aircraft: written by the panel and the pilot's inputs;
// zeroed at the start of VEZEZU_init. Main thread only.
// Owned by this types header (defined in HL_TYPES.cpp): tiers from here up read it.
extern nav_struct nav;

// The weather of the simulated world: settings (weather window, set-up, preferences, the
// network and the real-weather reader) and what the user plane meets this frame. The
// simulator's preference file stores it whole, in member order.
struct atmosphere_struct {
    int cld_type[2];              // cloud layer type: 0 clear, 1 thin high, 2 scattered, 3 broken, 4 overcast
    float base_h_MSL[2];          // cloud base per layer, metres above sea level
    float tops_h_MSL[2];          // cloud tops per layer, metres above sea level
    float vis_rep;                // set visibility, metres
    float vis_terr;               // terrain drawing visibility = vis_rep x vis_frmult, metres
    float vis_flight;             // visibility at the aircraft, metres (185.2 inside cloud)
    float vis_frmult;             // frame-rate visibility multiplier, 0.1..1
    float rain_set;               // precipitation setting, 0..1
    float tstm_set;               // thunderstorm setting, 0..1
    float wind_tbl;               // windiness, 0..1: scales the random wind layers
    float burst_prob;             // microburst likelihood, 0..1
    float rate_change;            // weather change rate: positive improves, negative worsens
    int has_realwxr;              // the last real-weather reading found a report
    int use_realwxr;              // take the weather from the METAR file
    float realwxr_checktime;      // elapsed time (seconds) after which the report is read again
    float dewp_sea_C;             // dew point from the report, degrees Celsius
    float set_wind_alt_mtrs[3];   // altitude of each wind layer, metres, ascending
    float set_turb_inc[3];        // turbulence level per layer, 0..9
    float set_wind_dir_true[3];   // wind direction per layer, degrees true (from)
    float set_wind_spd_kts[3];    // wind speed per layer, knots
    float set_shear_dir[3];       // direction variability per layer, degrees (0..180)
    float set_shear_spd_kts[3];   // speed variability (gusts) per layer, knots
    float wave_amp;               // water wave height, crest to trough
    float wave_length;
    float wave_speed;
    int wave_dir;                 // wave direction, degrees
    float therm_prt;              // share of terrain cells that carry a thermal, 0..1
    float therm_vvi_fpm;          // thermal climb rate, feet per minute
    float therm_alt_ft;           // thermal top, feet
    int meteorite_code;           // shooting-star setting
    int rway_fric_code;           // runway condition 0, 1 or 2
    int rway_patchy;              // the runway condition is patchy
    int weather_seed;             // seed of the region's cloud and storm cells
    int prim_layer;               // primary cloud layer (0 or 1): lightning starts at its middle
    int inshear;                  // the user plane is inside a microburst
    float wind_X_msc;             // wind at the user plane, local x, metres per second
    float wind_Y_msc;             // wind at the user plane, vertical
    float wind_Z_msc;             // wind at the user plane, local z
    float wind_dir_true;          // direction of that wind, degrees true, 0..360
    float wind_spd_msc;           // horizontal speed of that wind, metres per second
    float level_rat_amb;          // storm level at the user plane
    float rain_rat_amb;           // rain level at the user plane
    float hail_rat_amb;           // hail level at the user plane
    float snow_rat_amb;           // snow level at the user plane
    int lightning_flashing;       // the sky flashes this frame
    float strike_stop_time;       // elapsed time (seconds) until which the strike flashes
    float strike_distance;        // distance of the strike from the user plane, nautical miles
    float strikeXYZ[4][20][3];    // four lightning bolts of 20 points, local x, y, z, metres
};
// The weather: written by the weather set-up and the simulation each frame; zeroed at the
// start of VEZEZU_init. Main thread only.
// Owned by this types header (defined in HL_TYPES.cpp): tiers from here up read it.
extern atmosphere_struct atm;
// Stored whole in the preference file: the layout is fixed.
static_assert(sizeof(atmosphere_struct) == 1208, "atmosphere_struct is 1,208 bytes");
static_assert(offsetof(atmosphere_struct, set_wind_alt_mtrs) == 76, "atmosphere_struct wind layers moved");
static_assert(offsetof(atmosphere_struct, strikeXYZ) == 248, "atmosphere_struct strikes moved");

// The environment around the user aircraft: the loaded region's corner, the surface under
// the aircraft and the boats. Zeroed at start-up; the scenery, the frame update, the flight
// set-up and snapshot unpacking write it on the main thread.
struct enviro_struct {
    int lat_sou, lon_wes;               // south-west corner of the loaded region, whole degrees
    float local_y_cg;                   // terrain height under the user aircraft's centre of gravity
    float local_y_vp;                   // terrain height under the viewpoint
    float obj_y_top;                    // top of the object or pavement under the user aircraft
    float min_h, max_h;                 // lowest and highest node of the loaded mesh
    float os_X_plan, os_Y_plan, os_Z_plan, os_X_gs;  // offsets kept by the map windows
    int over_carr, over_frig, over_obs; // the user aircraft is over the carrier, frigate, an object
    int surf_tex;                       // surface texture code under the user aircraft
    float roughness;                    // roughness of that surface
    int rwy_wrl_over;                   // runway of the selected airport under the aircraft
    float boat_x[6], boat_y[6], boat_z[6];  // boats: 0 carrier, 1 frigate, 3 and 4 oil rigs
    float boat_vxi[6], boat_vzi[6];     // velocity added to a boat's steaming, m/s
    float boat_the[6], boat_psi[6], boat_phi[6];     // degrees
    float boat_vthe[6], boat_vpsi[6], boat_vphi[6];  // degrees per second
    float jet_vel[3];
    float jet_line[2][3];
    float tow_line[2][3];
    float tow_line_alph, tow_line_beta;
};
// The loaded scenery region: written when a region loads (the scenery editor: its map
// cell); zeroed at the start of VEZEZU_init. Main thread only.
// Owned by this types header (defined in HL_TYPES.cpp): tiers from here up read it.
extern enviro_struct env;

enum { LOG_ENTRIES = 5000 };
struct misc_struct {
    float totl_time;                    // the simulator's running time, seconds
    // The pilot logbook: entries 0 .. log_index (-1 none); dates as YYMMDD from 2000, times
    // in hours; ids of up to 4 characters, tail numbers of up to 6.
    int log_index;
    int log_date[LOG_ENTRIES];
    char log_tail[LOG_ENTRIES][7];
    char log_acft[LOG_ENTRIES][40];
    char log_depa[LOG_ENTRIES][5];
    char log_dest[LOG_ENTRIES][5];
    int log_numb_land[LOG_ENTRIES];
    float log_flit_time[LOG_ENTRIES], log_nigt_time[LOG_ENTRIES], log_inst_time[LOG_ENTRIES],
        log_xcnt_time[LOG_ENTRIES];
    // The text page and the checklist loaded by the command bus.
    char buff_text_disp[5000];
    char buff_checklist[200][150];
    int checklist_now, checklist_max, has_text_disp, has_checklist;
    char apt_id_str[5];                 // id of the airport to start at
    int show_hotspots, show_text_disp, show_checklist, ai_flys, ai_views;
    // Start-up and time settings kept in the general preferences.
    int lcl_rwy_ram;                    // runway or start location to start at
    int use_sys_time;                   // take the time from the computer's clock
    int backwards;                      // start facing the other way
    float zulu_time;                    // time of day, seconds, zulu
    int locl_date_jan1;                 // day of the year, from 1 January
    float PFC_dat_min[9], PFC_dat_max[9];  // calibration ranges of the flight-control hardware
    float sys_offset_hours;             // hours added to the computer's clock
    float locl_time;                    // local time of day, seconds
    float init_time;                    // seconds since the flight started
    int loc_apt_wrl;                    // vec_apt index of the selected airport
    int plt_apt_wrl;                    // vec_apt index of the airport the map plots
    char log_pilot[40];                 // the pilot's logbook file name
    int stab_ptch_test, stab_hdng_test; // a stability test asked of the flight model
    float crash_damp_timeout;           // elapsed time until which rates are damped after a crash reset
    int timer_running;                  // the stopwatch runs
    float timr_time;                    // stopwatch seconds, 0..3600
    int ai_apt_wrl_use, ai_rwy_wrl_use, ai_directn_use;  // the traffic airport, runway and its direction
    float radio_busy_fac;               // radio traffic 0 (quiet) .. 1 (busy): the chatter's pace
};
// The simulator's running time and display switches: written by the shell each frame and
// by its windows; zeroed at the start of VEZEZU_init. Main thread only.
// Owned by this types header (defined in HL_TYPES.cpp): tiers from here up read it.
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
    int getting_loc[PLANE_SLOTS];               // a plane slot's position is set from outside
    int typing_message;                 // Return started a text message to the other player
    char str_mess_snd[151];             // that message, at most 150 characters
    int getting_ptch, getting_roll, getting_hdng;  // pitch, roll, yaw driven from the network
    // A peer supplies the NAV, ADF or GPS readings or the annunciators: the receivers and
    // annunciators of the flight model leave them alone.
    int getting_nav_NC, getting_nav_ADF, getting_nav_GPS, getting_annuns;
    // From outside: the flight controls, the stability outputs, the flight-director bars and
    // the autopilot modes.
    int getting_flightcon, getting_astab, getting_FD, getting_auto_mode;
    int getting_camera;                 // the viewpoint and view angles come from outside
    int listen_error;                   // a received datagram filled a whole buffer (2,800 bytes or more)
    int send_in_progress;               // kept for the record's shape; nothing reads it
    float lag;                          // kept for the record's shape; nothing reads it
    char str_mess_rcv[150];             // the last chat text received, at most 149 characters
    int last_PFC_auto_button_input;     // the serial console's last autopilot button
    // An outside program owns the console's autopilot lights: its buttons only report, and
    // the lights come from PFC_auto_mode_display.
    int extern_PFC_auto_mode_display;
    int PFC_auto_mode_display;
    int getting_gearbrake;              // the gear and brakes are driven from outside
    int getting_nav_DME;                // the DME readings come from outside
};
// The network links' state: written by the links subsystem each frame; zeroed at the start
// of VEZEZU_init. Main thread only.
// Owned by this types header (defined in HL_TYPES.cpp): tiers from here up read it.
extern inet_struct net;
