// The platform record mnw, the constants con, the folder table and the start-up globals.
#pragma once

#include <cstdio>

// The program's alert log in the application folder (error_log_name(): "Vantrel Error.out" ...).
extern std::FILE *xer;
// The simulator's flight-model report "Vantrel.out" and data output "Data.out" (null in the tools).
extern std::FILE *vantrel_out;
extern std::FILE *data_out;
// The report's ruled rows are drawn with this character: plain text in any editor.
constexpr char REPORT_RULE = '=';

// Window, menu, mouse, keyboard, timing and language-text state of the platform layer.
struct menu_struct {
    // Window
    void *wind;
    int top_win;   // open logical window: 0 main screen, -1 start-up screen, 996-999 alert, question, file open, file save
    int menu_up;   // open menu, -1 none, 1019 the widget pop-up
    int win_mode;
    float win_x, win_y, win_dx, win_dy;  // open window in layout units
    char wind_name[500];

    // Resolution
    int x_res_now, y_res_now, col_res_now, set_res_now;
    int tex_res;
    int x_res_req, y_res_req, col_res_req, set_res_req;
    float xy_scale, xoff, yoff;
    int lookup_bol;
    float lookup_rat_act, lookup_rat_use;

    // Movie
    int has_movie_encoder;
    char movie_entered_name[500], movie_entered_path[500], movie_actual_path[500];
    int movie_take, movie_in_prog, movie_dx, movie_dy;
    float movie_framerate;

    // Menus
    char menu_name[1020][40];
    int menu_prnt[1020];
    char item_name[1020][200][40];
    int item_code[1020][200];
    int is_korean[1020][200];
    float menux1[1020], menuy1[1020], menux2[1020], menuy2[1020];
    float itemx1[1020][200], itemy1[1020][200], itemx2[1020][200], itemy2[1020][200];
    // 1 + the number of menus that may hold something since they were last cleared (menus
    // from there up are clear); 0 when not known. Kept here so a copy of the record keeps it.
    int menus_written;

    // Mouse
    float mx, my;  // layout units relative to the open window
    int mouse_clicked, mouse_lifted;
    int now_dragging, delay_dragging;
    char help_message[500];

    // Language
    char text[1000][500];
    char verbal_string[500];
    float verbal_timeout;

    // Keys
    int key_hit, key_pressed;
    float m_move_time, m_down_time;
    int fire_key_is_down, any_key_is_down;

    // Timing
    long cntr;
    float prd, prd_max, rtrat, elapsed_time, net_time;
    // Set during a frame by whatever it drew that changes with time alone (a blinking text
    // cursor, a moving picture): an idle tool then comes back for the next frame within
    // 50 ms instead of a second. Cleared as each frame starts.
    int frame_animates;
    int puff01, puff02, puff05, puff1, puff2, puff5, puff10, puff20, puff25;

    // Sound and input devices
    int voice_avail, voice_on, sound_avail, sound_on;
    float vol_rat;
    int has_joy, mouse_is_joy;
    float joy_null_rat[3], joy_sens_rat[3], damp_rat[3];
    int joy_AXIS_use[15];
    int joy_BUTN_use[96];
    int joy_rev_axis[15];
    float lo_raw_dat[15], hi_raw_dat[15], joy_raw_dat[15];
    int n_button_pressed[96], o_button_pressed[96];

    // Equipment switches
    int eq_ped_nobrk, eq_ped_wibrk, eq_FLcollec, eq_FLradios, eq_FLthroquad, eq_VRFseat, eq_goflight, eq_rcjoy,
        eq_eDimensional, eq_cirrusII_fun, eq_cirrusII_app, eq_pfc_pedals, eq_pfc_cirrus, eq_pfc_center_con,
        eq_pfc_brake_tog, sercom;
    char serial_path[64];  // the flight console's device (63 characters); empty: sercom's /dev/ttyS0 or 1

    // State
    int start_qfl, planet, paused, framerateOK, resetting, lang, is_corvelle, track_net, track_cpu, search_type,
        cycout, entry_field;

    // Map view
    float map_bound_x1, map_bound_y1, map_bound_x2, map_bound_y2, map_os_x, map_os_z, map_zoom, map_scale,
        map_min_elev, map_max_elev, mag_var;

    // Data paths
    char custom_scene_path[500], awy_path[500], fix_path[500], nav_path[500], apt_path[500];
};
// The platform record: window, input, clock, menus and language texts. Written by the
// frame loop (Hl_MNW: clock, periodic flags, input each frame), the windows and menus
// (open window, menus) and the language set-up (texts); zeroed at the start of VEZEZU_init,
// filled by it. Main thread only (a worker reads nothing of it).
extern menu_struct mnw;

// Planet and atmosphere values, then the unit constants set at start-up.
struct cons_struct {
    float planet_mu, planet_rad, planet_mu_air, planet_rho_water, sl_T_cel, sl_P_pas, sl_r_met, lcl_T_cel,
        lcl_T_cel_total, lcl_P_pas, lcl_r_met, lcl_sig, lcl_a, lcl_g;
    float pi, pim2, pid2;
    float R;
    float c;
    float g;
    float lbstokgs, kgstolbs;
    float fttomtrs, mtrstoft;
    float hptowatt, watttohp;
    float dgrtodgk, dgktodgr;
    float radtodeg, degtorad;
    float ktstofps, fpstokts;
    float ktstomsc, msctokts;
    float rpmtorsc, rsctorpm;
    float fpmtomsc, msctofpm;
    float nmtomtrs, mtrstonm;
    float sftosmtr, smtrtosf;
    float lbstontn, ntntolbs;
    float ftlbtonm, nmtoftlb;
    float endtomed, medtoend;
    float enptomep, meptoenp;
    float enItomtI, mtltoenl;
    float nm_to_sm, sm_to_nm;
    float pasto_hg, hg_topas;
    float milto_hg, hg_tomil;
    float mtrtopix, pixtomtr;
    int metric_temp, metric_press;
};
// The unit constants. Written once by VEZEZU_set_constants at start-up (zeroed just before);
// read-only afterwards, by any thread.
extern cons_struct con;
// The g-load dimming of the pilot's view, 1.0 by default: the simulator's flight model sets
// it (grey_out), the drawing multiplies its colours by it.
extern float rgb_gload;

// Folders, each ending with the folder separator; data folders keep ':' inside.
extern char app_path[500], wrk_path[500];
extern char afl_path[500], wpn_path[500], acf_path[500], aut_obj_path[500], aut_tex_path[500], sit_path[500],
    mov_path[500], log_path[500], fms_path[500], gam_path[500], tra_path[500], car_path[500], spa_path[500],
    reg_path[500], wav_path[500], bmp_path[500], pla_path[500], cus_path[500], ear_path[500], mar_path[500],
    men_path[500], txt_path[500], key_path[500], rad_path[500];
// Preference files.
extern char gen_path[500], res_path[500], pil_path[500], eul_path[500];

extern void *active_inst;
extern int active_windstyle;
extern void *active_dc;

extern int gdone;                    // quit flag of the frame loop
extern int close_requested;          // the window was asked to close; the program's Quit has not taken it yet
extern int ogl_ready;                // the OpenGL window exists
extern int have_created_ibm_win;
extern int have_done_first_update;
extern int return_hit;               // Return was pressed this frame

// What the OpenGL driver offers.
extern int tex_clamp_avail, add_env_avail, dis_fog_avail, tex_comp_avail;
// Multitexture entry points (null when the driver has none). Named apart from the
// prototypes the OpenGL header already declares under the bare names.
extern void (*ptr_glMultiTexCoord2fARB)(unsigned target, float s, float t);
extern void (*ptr_glMultiTexCoord2fvARB)(unsigned target, const float *v);
extern void (*ptr_glActiveTextureARB)(unsigned texture);

extern float ogl_base_amb[4];

// 1024 x 1024 RGBA scratch image on a 16-byte boundary.
extern unsigned char *scratch_array;
