// Vantrel's window on the scripted back-end, with the records and the frame loop's state
// cleared, for tests that drive whole frames of the simulator.
#pragma once

#include <cstdio>
#include <cstring>

#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "FLIGHT_MODEL.H"
#include "PLAT.H"
#include "SHELL.H"
#include "SIM_MAIN.H"
#include "WORLD_TEXTURES.H"
#include "frame_script.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "HL_MENUS.H"
#include "HL_OPENSAVE.H"
#include "IO_PRF.H"
#include "HL_TYPES_SET.H"
#include "kv_install.H"

namespace kvtest {

// with_constants also sets the library's constants, as the program's start-up does.
inline void open_sim_window(bool with_constants = false)
{
    PLAT_use_scripted_backend();
    VEZEZU_clear_frame_records();
        std::memset(&dvc, 0, sizeof dvc);
    std::memset(&ren, 0, sizeof ren);
    std::memset(&set, 0, sizeof set);
    // No flight carried over from an earlier test: the frames fly what the test sets up.
    std::memset(flt, 0, sizeof flt);
    plane_forces_reset();
    app_id = APP_VANTREL;
    if (with_constants) VEZEZU_set_constants();
    program_hooks = SIM_program_hooks();
    VEZEZU_reset_frame_state();
    // A new window is a new start: what an earlier one loaded is not in this one.
    world_textures_forget();
    have_created_ibm_win = have_done_first_update = 0;
    gdone = 0;
    prg.menu_up = -1;
    clk.prd = 0.02f;
    dsp.x_res_now = 1024;
    dsp.y_res_now = 768;
    VEZEZU_set_layout_scale();
    PLAT_register_class("Kestovar", IBM_handlewin);
    wnd.wind = PLAT_create_window("Kestovar", "Kestovar", 0, 0, 1024, 768, 16, 32);
    active_dc = wnd.wind;
    PLAT_show_window(wnd.wind, 1);
}

// Vantrel's own start-up as the program runs it on the installation the test points at,
// then the first paint and a frame.
inline void start_vantrel()
{
    program_hooks = SIM_program_hooks();
    app_id = APP_VANTREL;
    SIM_install_services();
    VEZEZU_init();
    SIM_own_setup();
    PLAT_show_window(wnd.wind, 1);
    scripted_frame();
}

// Vantrel on a fresh copy of the built installation at `install` (its scenery and aircraft), on
// the scripted back-end, started as the program starts; a fatal alert is thrown, as the program
// would end there.
inline void start_vantrel_on(const fs::path &install)
{
    lay_out_install(install, true, true);
    PLAT_use_scripted_backend();
    PLAT_override_exe_folder(install.string().c_str());
    alert_test_hook = [](int type, const char *const lines[4]) {
        if (type != ALERT_FATAL) return;
        std::fprintf(stderr, "fatal alert: %s | %s\n", lines[0], lines[1]);
        throw fatal_alert{type};
    };
    start_vantrel();
}

// File > Open aircraft as the menu runs it, the file window's choice the aircraft at `path`
// below the installation (':' between folders, "Aircraft:General Aviation:Trainer:Trainer.acf").
inline void open_aircraft_from_menu(const char *path)
{
    static const char *chosen;
    chosen = path;
    shell_opensave = [](int, int, char *name, char *full) {
        C_plus_C(app_path, chosen, full, 500);
        const char *file = std::strrchr(chosen, ':');
        C_to_C(file ? file + 1 : chosen, name, 500);
        return 1;
    };
    APPLICATION_handlemenu(CMD_OPEN_AIRCRAFT);
    shell_opensave = VEZEZU_opensave;
}

// Its end, and the process's hooks, folder and back-end as they were.
inline void end_vantrel()
{
    VEZEZU_finishup();
    alert_test_hook = nullptr;
    program_hooks = program_hooks_struct{};
    PLAT_override_exe_folder(nullptr);
    PLAT_use_system_backend();
}

}  // namespace kvtest
