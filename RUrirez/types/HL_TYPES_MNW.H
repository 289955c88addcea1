// The shared program-state record prg, the constants con and the alert log.
#pragma once

#include <cstdio>

// The program's alert log in the application folder (error_log_name(): "Vantrel Error.out" ...).
// Kept in this types header because every tier writes to it; VEZEZU_init opens it (stderr
// when it cannot), the next start closes it; main thread.
extern std::FILE *xer;
// The report's ruled rows are drawn with this character: plain text in any editor.
constexpr char REPORT_RULE = '=';

// What the running program is doing: the planet, the simulator's pause, reset and tracing
// switches, the menu open. A shared record whose owner is this types header, since the math
// and format tiers read the planet and the flight model whether a menu is open: the programs
// write it (the simulator's frame, commands and preferences; go_to_planet and the tools'
// planet choice; the menus and the widgets' pop-up the open menu), main thread only; zeroed
// at the start of VEZEZU_init.
struct program_state_struct {
    int start_qfl, planet, paused, resetting, is_corvelle, track_net, track_cpu, cycout;
    float mag_var;  // the local magnetic variation, degrees: the simulator's weather writes it
    int menu_up;    // open menu, -1 none, 1019 the widget pop-up
};
extern program_state_struct prg;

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
// Owned by this types header (defined in HL_TYPES.cpp): tiers from here up read it.
extern cons_struct con;
// The g-load dimming of the pilot's view, 1.0 by default: the simulator's flight model sets
// it (grey_out), the drawing multiplies its colours by it.
// Owned by this types header (defined in HL_TYPES.cpp): tiers from here up read it.
extern float rgb_gload;
