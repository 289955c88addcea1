// Sections:
//   globals
//   small helpers
//   display and context
//   OpenGL report
//   start-up
//   the frame (VEZEZU_event_proc)
//   window messages
#include "Hl_MNW.H"

#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "HL_BTN.H"
#include "HL_CLOCK.H"
#include "HL_MATH_FUN.H"
#include "HL_PLANET.H"
#include "HL_PUFFS.H"
#include "HL_REPORT.H"
#include "HL_THREAD.H"
#include "HL_MENUS.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "IO_LANDUSE.H"
#include "IO_UTILS.H"
#include "PLAT.H"
#include "PLAT_KEYS.H"
#include "HL_BITMAP.H"
#include "HL_GRAPH.H"
#include "HL_MOVIE.H"
#include "HL_SCRATCH.H"
#include "HL_TYPES.H"
#include "IO_ENV.H"
#include "IO_PRF.H"

// ---- Globals -------------------------------------------------------------------------------
// The folders and logs belong to the files tier (IO_UTILS), the GL capabilities to the
// drawing (HL_GRAPH), the scratch pointer to the platform tier (HL_SCRATCH) and the quit and
// Return flags to the windows (HL_WINDOWS): the frame loop only fills them.

void *active_inst;
int active_windstyle;

int have_created_ibm_win;
int have_done_first_update;

alignas(16) static unsigned char scratch_raw[1024 * 1024 * 4];
static bool records_used;  // a start of this process has run: the records hold what it wrote

int res_file_reset;
int startup_complete;
int terminate_requested;

static int finished;

// The windows run the frame loop's steps inside their modal loops and fatal ends.
static const bool windows_loop_installed = (windows_loop = {VEZEZU_event_proc, VEZEZU_finishup}, true);

// ---- Small helpers -------------------------------------------------------------------------

static void fatal(const char *l1, const char *l2, const char *l3, const char *l4)
{
    VEZEZU_alert(0, l1, l2, l3, l4, ALERT_FATAL);
}

// A log in the application folder, emptied, unless a second copy of the program runs from the
// same folder: then both add to it, and this copy's first line says so. The alert log
// falls back to stderr. A link in its place is replaced, never written through.
static std::FILE *open_log(const char *name)
{
    char path[500];
    C_plus_C(app_path, name, path);
    int shared = 0;
    std::FILE *log = PLAT_log_open(path, &shared);
    if (log && shared) {
        std::fprintf(log, "Another copy of %s runs from this folder: from here on, this file holds the lines of both.\n",
                     app_name());
        std::fflush(log);
    }
    return log;
}

static void close_log(std::FILE *&f)
{
    if (f && f != stderr) std::fclose(f);
    f = nullptr;
}

// Every log the program keeps; the simulator's report is its program log too.
static void close_logs()
{
    if (program_log == vantrel_out) program_log = nullptr;
    close_log(program_log);
    close_log(vantrel_out);
    close_log(data_out);
    close_log(xer);
}

// A file of the installation (':' path) can be opened for reading.
// The executable's folder, ending with the separator.
static void find_app_path()
{
    char exe[500];
    app_path[0] = 0;
    if (PLAT_exe_path(exe, sizeof exe) <= 0) return;
    char *cut = std::strrchr(exe, '/');
    if (!cut) return;
    cut[1] = 0;
    C_to_C(exe, app_path);
}


// ---- Display and context -------------------------------------------------------------------

void VEZEZU_set_layout_scale() { layout_fit(dsp.x_res_now, dsp.y_res_now); }

void VEZEZU_window_resized(int width, int height)
{
    if (width <= 0 || height <= 0 || (width == dsp.x_res_now && height == dsp.y_res_now)) return;
    dsp.x_res_now = width;
    dsp.y_res_now = height;
    VEZEZU_set_layout_scale();
    VEZEZU_menu_bar_follow();
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
}

int VEZEZU_setres(int set)
{
    if (!dsp.set_res_now) return 1;
    if (set == 0) {
        PLAT_restore_display_mode();
        return 1;
    }
    int w, h, bits;
    PLAT_display_mode(&w, &h, &bits);
    if (w == dsp.x_res_now && h == dsp.y_res_now && bits == dsp.col_res_now) return 1;
    const int n = PLAT_display_mode_count();
    for (int i = 0; i < n; ++i) {
        if (!PLAT_display_mode_at(i, &w, &h, &bits)) continue;
        if (w == dsp.x_res_now && h == dsp.y_res_now && bits == dsp.col_res_now)
            return PLAT_change_display_mode(w, h, bits) ? 1 : 0;
    }
    return 1;
}

int VEZEZU_getcontext()
{
    wnd.wind = PLAT_create_window("Kestovar", "Kestovar", 0, 0, dsp.x_res_now, dsp.y_res_now, dsp.col_res_now, 32);
    if (!wnd.wind) return 0;
    PLAT_msg msg;
    while (!have_created_ibm_win) {
        if (!PLAT_peek_message(&msg)) return 0;
        PLAT_dispatch_message(&msg);
    }
    PLAT_show_window(wnd.wind, active_windstyle);
    active_dc = PLAT_window_dc(wnd.wind);
    if (!PLAT_create_gl_context(active_dc)) return 0;
    OGL_forget_bindings();
    return 1;
}

// ---- OpenGL report ---------------------------------------------------------------------------

int gl_version_has_12(const char *version)
{
    if (!version) return 0;
    int major = 0, minor = 0;
    if (std::sscanf(version, "%d.%d", &major, &minor) != 2) return 0;
    return major > 1 || (major == 1 && minor >= 2);
}

int gl_has_extension(const char *extensions, const char *name)
{
    return extensions && name && std::strstr(extensions, name) != nullptr;
}

int gl_renderer_is_software(const char *renderer)
{
    if (!renderer) return 0;
    for (const char *name : {"llvmpipe", "softpipe", "swrast"})
        if (std::strstr(renderer, name)) return 1;
    return 0;
}

float gl_anisotropy_to_use(const char *renderer, float most)
{
    // Measured on llvmpipe: frames of 40-120 ms where they ran 16-30 ms without, at any level from 2 up.
    return gl_renderer_is_software(renderer) || !(most >= 1.0f) ? 1.0f : most;
}

static const char *gl_text(unsigned name)
{
    const GLubyte *s = glGetString(name);
    return s ? reinterpret_cast<const char *>(s) : "";
}

static void opengl_report()
{
    const char *vendor = gl_text(GL_VENDOR), *renderer = gl_text(GL_RENDERER), *version = gl_text(GL_VERSION),
               *ext = gl_text(GL_EXTENSIONS);
    const int found_opengl_12 = gl_version_has_12(version);
    const int found_clamp_SGI =
        gl_has_extension(ext, "GL_SGI_texture_edge_clamp") || gl_has_extension(ext, "GL_SGIS_texture_edge_clamp");
    const int found_clamp_ARB =
        gl_has_extension(ext, "GL_ARB_texture_edge_clamp") || gl_has_extension(ext, "GL_EXT_texture_edge_clamp");
    const int found_mul_tex = gl_has_extension(ext, "GL_ARB_multitexture");
    const int found_env_add =
        gl_has_extension(ext, "GL_ARB_texture_env_add") || gl_has_extension(ext, "GL_EXT_texture_env_add");
    const int found_dis_fog = gl_has_extension(ext, "GL_NV_fog_distance");
    tex_clamp_avail = found_opengl_12 || found_clamp_SGI || found_clamp_ARB;
    add_env_avail = found_mul_tex && found_env_add;
    dis_fog_avail = found_dis_fog;
    tex_comp_avail = gl_has_extension(ext, "GL_ARB_texture_compression") ||
                     gl_has_extension(ext, "GL_EXT_texture_compression_s3tc");

    GLint units = 1;
    glGetIntegerv(0x84E2 /* GL_MAX_TEXTURE_UNITS */, &units);
    ren.num_tex_units = units;
    GLfloat iso = 1.0f;
    if (gl_has_extension(ext, "GL_EXT_texture_filter_anisotropic"))
        glGetFloatv(0x84FF /* GL_MAX_TEXTURE_MAX_ANISOTROPY */, &iso);
    ren.max_iso = gl_anisotropy_to_use(renderer, iso);

    // The driver's details are the program's log's: the user's error file holds errors.
    if (std::FILE *f = program_log) {
        std::fprintf(f, "OpenGL Situation:\n");
        std::fprintf(f, "Video driver     :%s\n", PLAT_video_driver().c_str());
        std::fprintf(f, "OpenGL Vendor    :%s\n", vendor);
        std::fprintf(f, "OpenGL Render    :%s\n", renderer);
        std::fprintf(f, "OpenGL Version   :%s\n", version);
        std::fprintf(f, "OpenGL Extensions:%s\n", ext);
        std::fprintf(f, "found_opengl_12  :%d\n", found_opengl_12);
        std::fprintf(f, "found_clamp_SGI  :%d\n", found_clamp_SGI);
        std::fprintf(f, "found_clamp_ARB  :%d\n", found_clamp_ARB);
        std::fprintf(f, "found_mul_tex    :%d\n", found_mul_tex);
        std::fprintf(f, "found_env_add    :%d\n", found_env_add);
        std::fprintf(f, "found_dis_fog    :%d\n", found_dis_fog);
        std::fprintf(f, "num_tex_units    :%d\n", ren.num_tex_units);
        std::fprintf(f, "max_iso_filtering:%f\n", ren.max_iso);
        std::fflush(f);
    }
    if (std::strcmp(renderer, "GENERIC") == 0)
        VEZEZU_alert(0,
                     "I can not find a 3-D accelerator card that can handle OpenGL that has correctly installed drivers.",
                     "I will still let you run the simulator, but the frame rate will NOT allow for a good simulation.",
                     "For you to fly realistically, you must use Vantrel version Classic, or get a 3-D accelerator card "
                     "that can handle OpenGL.",
                     "The Kestovar web site lists the video cards known to work with Vantrel.", ALERT_NOTICE);
}

static void fixed_opengl_state()
{
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ogl_base_amb);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glAlphaFunc(GL_GREATER, 0.0f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LEQUAL);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glHint(GL_FOG_HINT, GL_FASTEST);
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DITHER);
    glDisable(GL_COLOR_LOGIC_OP);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_NORMALIZE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    ptr_glMultiTexCoord2fARB =
        reinterpret_cast<void (*)(unsigned, float, float)>(PLAT_gl_proc_address("glMultiTexCoord2fARB"));
    ptr_glMultiTexCoord2fvARB =
        reinterpret_cast<void (*)(unsigned, const float *)>(PLAT_gl_proc_address("glMultiTexCoord2fvARB"));
    ptr_glActiveTextureARB = reinterpret_cast<void (*)(unsigned)>(PLAT_gl_proc_address("glActiveTextureARB"));
}

// ---- Start-up ------------------------------------------------------------------------------


static const char *program_pref_name()
{
    switch (app_id) {
    case APP_HULLWRIGHT: return "Hullwright";
    case APP_TERRASHAPER: return "Terrashaper";
    case APP_WINGSMITH: return "Wingsmith";
    default: return "Vantrel";  // the simulator, and Skyteller, which reads the simulator's preferences
    }
}

static void set_preference_paths()
{
    C_plus_C(app_path, "Resources:Preferences:Kestovar 7 Resolution.prf", res_path);
    char name[500];
    C_plus_C("Resources:Preferences:Kestovar 7 ", program_pref_name(), name);
    app_C(name, ".prf");
    C_plus_C(app_path, name, gen_path);
    C_plus_C(app_path, app_id == APP_VANTREL ? "Resources:Preferences:Kestovar 7 Pilot.prf" : "", pil_path);
    C_plus_C(app_path, app_id == APP_VANTREL ? "Resources:Preferences:Kestovar 7 EULA.prf" : "", eul_path);
}

// A program runs at the size it asked for; one the display cannot show (larger than the
// desktop and, when the mode is switched, not among its modes) falls back to the largest the
// display offers, or to the default, and that is what the resolution file keeps.
static void fit_resolution_to_display()
{
    const int want_x = dsp.x_res_now, want_y = dsp.y_res_now;
    int dw = 0, dh = 0, db = 0;
    PLAT_display_mode(&dw, &dh, &db);
    // A size the desktop holds opens as a window even when no mode of that size is listed.
    bool shown = want_x <= dw && want_y <= dh;
    int best_x = dw, best_y = dh;
    const int n = PLAT_display_mode_count();
    for (int i = 0; i < n; ++i) {
        int w = 0, h = 0, b = 0;
        if (!PLAT_display_mode_at(i, &w, &h, &b)) continue;
        if (dsp.set_res_now && w == want_x && h == want_y) shown = true;
        if ((long)w * h > (long)best_x * best_y) {
            best_x = w;
            best_y = h;
        }
    }
    if (shown) return;
    const bool fallback_default = best_x < 1024 || best_y < 768;
    if (fallback_default) {
        best_x = 1024;
        best_y = 768;
    }
    char l1[500], l2[500];
    std::snprintf(l1, sizeof l1, "This display cannot show the resolution of %d x %d that %s was set to.", want_x,
                  want_y, app_name());
    std::snprintf(l2, sizeof l2,
                  fallback_default ? "I am using the default of %d x %d instead."
                                   : "I am using %d x %d instead, the largest this display offers.",
                  best_x, best_y);
    dsp.x_res_now = dsp.x_res_req = best_x;
    dsp.y_res_now = dsp.y_res_req = best_y;
    report_alert(0, l1, l2, "", "", ALERT_NOTICE);
}

// What an end from outside keeps, with no question asked: the open document's unsaved edit
// in its recovery file first (the preferences then say whether one was kept), then the
// program's preference files.
static void keep_at_end_from_outside()
{
    if (program_hooks.keep_unsaved) program_hooks.keep_unsaved();
    if (program_hooks.write_prefs) program_hooks.write_prefs();
}

// An end from outside when no frame can run: a termination signal while a system message box
// blocks the main thread (from the signal's watcher), or the display's connection lost (from
// Xlib's handler). What the frame loop's end keeps is written here and the process ends.
static void end_now_from_outside()
{
    terminate_requested = 1;
    gdone = 1;
    ogl_ready = 0;  // nothing can be drawn any more: a notice raised while saving goes to the log
    keep_at_end_from_outside();
    if (startup_complete && !res_file_reset && program_hooks.handle_prefs) program_hooks.handle_prefs(1, 8, res_path);
    for (std::FILE *log : {vantrel_out, data_out, xer})
        if (log) std::fflush(log);
    PLAT_exit_now(startup_complete ? 0 : 1);
}

bool VEZEZU_first_start() { return !records_used; }

// The programs' extra pictures, each at its first bind: the lights and the sea's sixteen frames.
static void load_extra_picture(int slot)
{
    int w = 0, h = 0;
    if (slot == TEX_LIGHTS) {
        OGL_texbmp(LOAD_TEXTURE, TEX_LIGHTS, FILTER_GREY_ALPHA, "world:overlays:lights.bmp", &w, &h);
    } else if (in_slot_range(slot, TEX_WATER_FRAMES)) {
        char name[500];
        std::snprintf(name, sizeof name, "terrain:water -90+90 -180+180:sea%02d.bmp", slot - TEX_WATER_FRAMES.lo + 1);
        OGL_texbmp(LOAD_TEXTURE, slot, FILTER_RGB_MIP, name, &w, &h);
    }
}

void VEZEZU_init()
{
    finished = 0;
    res_file_reset = 0;
    startup_complete = 0;
    close_requested = 0;
    terminate_requested = 0;
    have_created_ibm_win = 0;
    have_done_first_update = 0;
    VEZEZU_reset_frame_state();

    // 1. The window class; termination signals end the program through the frame loop.
    PLAT_register_class("Kestovar", IBM_handlewin);
    PLAT_catch_termination(end_now_from_outside);

    // 2. Scratch image and cleared records. The records are static storage, zero when the
    // process starts: the first start leaves them so, since writing zeros would page in 14 MB
    // the start mostly never uses (a page's first touch is most of a start's cost); a later start in
    // the same process (the tests') clears what the earlier one left.
    scratch_array = scratch_raw;
    planet_read_ahead_drop();  // an earlier start's reads, before their lists are cleared
    if (!VEZEZU_first_start()) {
        VEZEZU_clear_frame_records();
        std::memset(&con, 0, sizeof con);
        std::memset(&ren, 0, sizeof ren);
        std::memset(&nav, 0, sizeof nav);
        std::memset(&atm, 0, sizeof atm);
        std::memset(&env, 0, sizeof env);
        std::memset(&msc, 0, sizeof msc);
        std::memset(&net, 0, sizeof net);
    }
    vec_awy.clear();
    vec_fix.clear();
    vec_nav.clear();
    vec_apt.clear();
    vec_car_any.clear();
    vec_rwy_geo.clear();
    puffs_clear();
    vec_bro.clear();
    vec_INS.clear();
    vec_MOD.clear();
    if (program_hooks.clear_records) program_hooks.clear_records();
    records_used = true;

    // 3. Random table; the simulator also starts the generator at a point taken from the clock.
    init_rand_rat();
    if (app_id == APP_VANTREL) {
        float t = time_sec();
        while (t > 32000.0f) {
            t *= 0.5f;
            kv_rand();
        }
        for (int n = (int)t % 100; n > 0; --n) kv_rand();
    }

    // 4. Logs, in the application folder.
    close_logs();
    find_app_path();
    xer = open_log(error_log_name());
    if (!xer) xer = stderr;
    if (app_id == APP_VANTREL) {
        vantrel_out = open_log(program_log_name());
        data_out = open_log("Data.out");
    }
    program_log = app_id == APP_VANTREL ? vantrel_out : open_log(program_log_name());
    inf_use = 0;

    // 5. Folder table.
    VEZEZU_set_folders();

    // 6. Preference paths.
    set_preference_paths();

    // 7. Worker pool.
    THREAD_Init();

    // 8. Constants and sine and cosine tables.
    VEZEZU_set_constants();

    // 9. Palette.
    OGL_fill_palette();

    // 10. Resolution defaults, then the resolution file over them.
    mnu.search_type = 1;
    dsp.set_res_now = 1;
    dsp.x_res_now = 1024;
    dsp.y_res_now = 768;
    dsp.col_res_now = 16;
    wnd.tex_res = app_id == APP_VANTREL ? 3 : 5;
    lng.lang = -1;
    dsp.set_res_req = dsp.set_res_now;
    // Without a file the request written back at the end is the default, never zeros.
    dsp.x_res_req = dsp.x_res_now;
    dsp.y_res_req = dsp.y_res_now;
    dsp.col_res_req = dsp.col_res_now;
    if (program_hooks.handle_prefs) program_hooks.handle_prefs(1, 7, res_path);
    fit_resolution_to_display();

    // 11. Layout scale.
    VEZEZU_set_layout_scale();

    // 12. Display mode and OpenGL context; on failure the next start falls back to the defaults.
    if (!VEZEZU_setres(1) || !VEZEZU_getcontext()) {
        char path[500];
        C_to_C(res_path, path);
        if (ouf_open(path, 19, -999)) ouf.close();
        res_file_reset = 1;
        fatal("I could not set up the graphics for Vantrel! I hope your monitor is at 1024x768 or higher! It must be!",
              "You do not meet the system requirements or you do not have OpenGL drivers or you entered a bad "
              "resolution in Vantrel!",
              "You need at least 256 meg of RAM, 16 meg of VRAM, and OpenGl drivers for your 3-D accelerator card!",
              "If you reset the resolution, you can try launching Vantrel again, since I am resetting Vantrel to "
              "default resolution now.");
    }

    // 13. The interface image must be where the program expects it.
    {
        char path[500];
        C_plus_C(bmp_path, "interface.png", path);
        if (!IO_can_read(path))
            fatal("I cannot open the graphics interface file!", "It seems that you have moved Vantrel out of the Kestovar folder!",
                  "NO! NO!",
                  "Create a shortcut if you want, but do not move the Vantrel application itself out of the Kestovar "
                  "folder that it came in!");
    }

    // 14. OpenGL report and extension checks.
    opengl_report();

    // 15. Fixed OpenGL state.
    fixed_opengl_state();

    // 16. Interface texture and the interface colours.
    {
        int w = 0, h = 0;
        if (!OGL_texbmp(-100, TEX_INTERFACE_ATLAS, -107, "interface.png", &w, &h)) {
            // It is there (checked above) but does not read: the windows draw plain, and say why.
            char path[500];
            C_plus_C(bmp_path, "interface.png", path);
            IO_damaged_file_notice(path);
        }
        OGL_interface_colors();
        // The stock instrument fonts, so fonts 'm' to 'v' draw in every program.
        OGL_load_panel_fonts();
    }

    // 17. The start-up screen.
    VEZEZU_startwind(WIN_START, "initial init");
    ogl_ready = 1;
    gdone = 0;

    // 18. The language chooser, when no language was chosen yet.
    if (lng.lang < 0) {
        lng.lang = 0;
        VEZEZU_alert(WIN_START, "", "", "", "", ALERT_LANGUAGE);
    }

    // 19. Menus and texts (the movie module is loaded when a movie is asked for).
    VEZEZU_setupforlang(0);

    // 20. Program extras: the lights' picture and the sea's frames load at their first bind.
    if (app_id == APP_HULLWRIGHT || app_id == APP_VANTREL) OGL_defer_texture(TEX_LIGHTS, load_extra_picture);
    if (app_id == APP_TERRASHAPER || app_id == APP_VANTREL) {
        for (int slot = TEX_WATER_FRAMES.lo; slot <= TEX_WATER_FRAMES.hi; ++slot) OGL_defer_texture(slot, load_extra_picture);
        VEZEZU_read_land_use();
    }

    // 21. The simulator's last step (its plug-ins).
    if (program_hooks.init_extras) program_hooks.init_extras();
    startup_complete = 1;
}

namespace {

void print_usage(std::FILE *to)
{
    std::fprintf(to,
                 "Usage: %s [--help | --version]\n"
                 "%s, %s of Kestovar " KESTOVAR_VERSION ", opens its window on the desktop's display\n"
                 "and keeps its files in the folder it lies in. It takes no other options.\n"
                 "  --help     show this help and exit\n"
                 "  --version  show the version and exit\n",
                 app_name(), app_name(), app_purpose());
}

}  // namespace

int VEZEZU_command_line()
{
    for (const std::string &a : PLAT_arguments()) {
        if (a == "--help") {
            print_usage(stdout);
            return 0;
        }
        if (a == "--version") {
            std::printf("%s (Kestovar) " KESTOVAR_VERSION "\n", app_name());
            return 0;
        }
        std::fprintf(stderr, a.rfind('-', 0) == 0 ? "%s: unknown option '%s'\n" : "%s: unexpected argument '%s'\n",
                     app_name(), a.c_str());
        print_usage(stderr);
        return 2;
    }
    // Without a display SDL would start on a driver that shows nothing: the program would run
    // unseen at full speed, and its start would write over the last run's logs.
    std::string why;
    if (!PLAT_is_scripted() && !PLAT_display_available(&why)) {
        std::fprintf(stderr, "%s: no display to show its window on (%s). Start it on the desktop.\n", app_name(),
                     why.c_str());
        return 1;
    }
    return -1;
}

int VEZEZU_main(int app, void *instance, void *previous_instance, int show_flag,
                const program_hooks_struct &hooks, void (*own_setup)())
{
    app_id = app;
    if (previous_instance) return 0;
    const int stop = VEZEZU_command_line();
    if (stop >= 0) return stop;
    PLAT_keep_freed_memory();
    active_inst = instance;
    active_windstyle = show_flag;
    program_hooks = hooks;
    VEZEZU_init();
    if (own_setup) own_setup();
    while (!gdone) VEZEZU_event_proc();
    VEZEZU_finishup();
    return 0;
}

void VEZEZU_finishup()
{
    if (finished) return;
    finished = 1;
    planet_read_ahead_drop();
    THREAD_Cleanup();
    if (mvi.movie_in_prog) MOV_stoprecord();
    MOV_close();
    if (terminate_requested) keep_at_end_from_outside();
    // After a failed start the settings were never all read: the files stay as they are.
    if (startup_complete && !res_file_reset && program_hooks.handle_prefs) program_hooks.handle_prefs(1, 8, res_path);
    // Only once everything is kept: a plug-in that crashes while it stops loses nothing.
    if (program_hooks.finish_after_saves) program_hooks.finish_after_saves();
    VEZEZU_setres(0);
    if (program_hooks.finish_after_display) program_hooks.finish_after_display();
    if (wnd.wind) {
        PLAT_release_gl_context(active_dc);
        PLAT_destroy_window(wnd.wind);
        wnd.wind = nullptr;
        active_dc = nullptr;
    }
    PLAT_unregister_class("Kestovar");
    PLAT_catch_termination(nullptr);
    ogl_ready = 0;
    close_logs();
}

// ---- The frame -----------------------------------------------------------------------------

namespace {

// Times are kept in whole microseconds so that a frame exactly one interval after the last
// raise compares equal, not a rounding error greater.
const int64_t flag_interval_us[9] = {10000000, 5000000, 2000000, 1000000, 500000, 200000, 100000, 50000, 40000};
int *const flag_of[9] = {&clk.puff01, &clk.puff02, &clk.puff05, &clk.puff1, &clk.puff2,
                         &clk.puff5, &clk.puff10, &clk.puff20, &clk.puff25};

bool started;
double start_time;
int64_t last_raise_us[9];
float time1, time2;
bool last_time_set;
float last_time;
float o_mx, o_my;
int mouse_showing = 1;
float m_x1, m_y1, m_x2, m_y2;
int frame_depth;         // frames under way: 1 in the program's loop, more inside one
long messages_handled;   // window messages handled since the program started
bool last_frame_idle;    // the last frame took no input, and no button or key was held
bool took_input_before;  // the frame before the last one took input
long frame_messages_before;  // messages_handled when the frame under way began
double idle_waited;      // seconds spent waiting for input, left out of the frame measures

void profile(const char *phase, int end_line = 0) { frame_profile(phase, end_line); }

}  // namespace

void VEZEZU_clear_frame_records()
{
    std::memset(&prg, 0, sizeof prg);
    std::memset(&clk, 0, sizeof clk);
    std::memset(&pth, 0, sizeof pth);
    std::memset(&dsp, 0, sizeof dsp);
    std::memset(&lng, 0, sizeof lng);
    std::memset(&mapv, 0, sizeof mapv);
    std::memset(&wnd, 0, sizeof wnd);
    std::memset(&inp, 0, sizeof inp);
    std::memset(&mvi, 0, sizeof mvi);
    std::memset(&mnu, 0, sizeof mnu);
}

void frame_profile(const char *phase, int end_line)
{
    if (prg.track_cpu && wnd.top_win == WIN_MAIN) profile_chart(phase, end_line);
}

namespace {

// Seconds until the frame loop itself has something to show with no input: the tool tip of
// the help message the last frame set, a second after the mouse stopped; the cursor hidden
// ten seconds after. 0 when neither is to come.
double frame_loop_due()
{
    const double now = started ? PLAT_time_sec() - start_time : 0.0, still = now - inp.m_move_time;
    double due = 0.0;
    const auto take = [&](double at) {
        if (at > 0.0 && (due == 0.0 || at < due)) due = at;
    };
    // Each a hundredth of a second past its moment, so that the frame meets it.
    if (mnu.help_message[0] && still <= 1.0) take(1.01 - still);
    if (mouse_showing && still <= 10.0) take(10.01 - still);
    return due;
}

// Waiting for input while idle: see frame_wait_seconds.
void wait_while_idle()
{
    frame_wait_facts facts{app_id, last_frame_idle, frame_depth > 1, is_platform_window(wnd.top_win),
                           clk.frame_animates != 0, prg.paused != 0};
    facts.due = frame_loop_due();
    const double wait = frame_wait_seconds(facts);
    if (wait <= 0.0) return;
    const double before = PLAT_time_sec();
    PLAT_wait_message(wait);
    idle_waited += PLAT_time_sec() - before;
}

// An icon of the interface texture drawn at half size, centred at (x, y).
void half_size_icon(float x, float y, float s, float t, int colour)
{
    const float h = 4.5f, sh = 9.0f / 512.0f, s0 = s / 512.0f, t0 = t / 512.0f;
    OGL_2dquad(TEX_INTERFACE_ATLAS, colour, 1.0f, x - h, y - h, s0 - sh, t0 - sh, x - h, y + h, s0 - sh, t0 + sh, x + h, y + h,
               s0 + sh, t0 + sh, x + h, y - h, s0 + sh, t0 - sh, 1, BLEND_ON);
}

void draw_menu_bar()
{
    const int font = lang_loaded == 5 ? 'f' : 'e';  // the language whose texts are loaded
    BTN_frame1(0, 512.0f, menu_bar_centre_y(), 1024.0f, 0);
    for (int m = 0; m < 1020; ++m)
        if (mnu.menu_prnt[m] == -1 && mnu.menu_name[m][0])
            OGL_string(40, mnu.menux1[m] + 10.0f, mnu.menuy1[m] + 6.0f, mnu.menu_name[m], 9999.0f, font);
}

void draw_open_menu()
{
    const int m = prg.menu_up;
    if (m < 0 || m >= 1020) return;
    const bool popup = m == 1019;
    m_x1 = m_y1 = m_x2 = m_y2 = 0.0f;
    bool any = false;
    // Asked once per item and frame: in the simulator the answer comes from the plug-ins.
    bool enabled[200];
    for (int i = 0; i < 200; ++i) {
        const char *name = mnu.item_name[m][i];
        if (!name[0]) continue;
        if (!any || mnu.itemx1[m][i] < m_x1) m_x1 = mnu.itemx1[m][i];
        if (!any || mnu.itemy1[m][i] < m_y1) m_y1 = mnu.itemy1[m][i];
        if (!any || mnu.itemx2[m][i] > m_x2) m_x2 = mnu.itemx2[m][i];
        if (!any || mnu.itemy2[m][i] > m_y2) m_y2 = mnu.itemy2[m][i];
        any = true;
        enabled[i] = !program_hooks.menu_item_enabled || program_hooks.menu_item_enabled(m, i);
    }
    // The item a click would choose is the one lit.
    const int hovered = VEZEZU_menu_item_at(m, inp.mx, inp.my);
    // Frames of odd height are refused, so the box is taken to an even height.
    const float dy = 2.0f * std::floor((m_y2 - m_y1) * 0.5f + 0.5f);
    BTN_frame2(17, m_x1, m_y1, m_x2 - m_x1, dy, "");
    if (mnu.menu_prnt[m] == -1)
        OGL_fillrect(38, 0.25f, mnu.menux1[m], mnu.menuy1[m], mnu.menux2[m] - mnu.menux1[m], mnu.menuy2[m] - mnu.menuy1[m]);
    if (hovered >= 0)
        OGL_fillrect(38, 0.25f, mnu.itemx1[m][hovered], mnu.itemy1[m][hovered],
                     mnu.itemx2[m][hovered] - mnu.itemx1[m][hovered], mnu.itemy2[m][hovered] - mnu.itemy1[m][hovered]);
    // The items' texts and marks, then the separators: no separator touches an item's text or
    // mark, and each run goes out in one batch.
    for (int i = 0; i < 200; ++i) {
        const char *name = mnu.item_name[m][i];
        if (!name[0] || std::strcmp(name, "-") == 0 || std::strcmp(name, "=") == 0) continue;
        const float x1 = mnu.itemx1[m][i], y1 = mnu.itemy1[m][i], x2 = mnu.itemx2[m][i];
        const int colour = enabled[i] ? 40 : 41;
        const int font = mnu.is_korean[m][i] ? 'f' : 'e';
        char text[40];
        C_to_C(name, text);
        char *shortcut = std::strrchr(text, '[');
        if (shortcut) {
            OGL_string(colour, x2 - 10.0f - str_dx(shortcut), y1 + 3.0f, shortcut, 9999.0f, font);
            *shortcut = 0;
        }
        OGL_string(colour, x1 + (popup ? 3.0f : 18.0f), y1 + 3.0f, text, 9999.0f, font);
        const int mark = program_hooks.menu_check ? program_hooks.menu_check(m, i) : -1;
        if (mark >= 0) half_size_icon(x1 + 8.0f, y1 + 6.0f, 109.0f, mark ? 206.0f : 187.0f, 49);
    }
    int previous = -1;
    for (int i = 0; i < 200; ++i) {
        const char *name = mnu.item_name[m][i];
        if (!name[0]) continue;
        const float x1 = mnu.itemx1[m][i], y1 = mnu.itemy1[m][i], x2 = mnu.itemx2[m][i];
        if (previous >= 0 && x1 != mnu.itemx1[m][previous]) {
            OGL_line(37, 1.0f, x1, m_y1, x1, m_y2);
            OGL_line(39, 1.0f, x1 + 1.0f, m_y1, x1 + 1.0f, m_y2);
        }
        previous = i;
        if (std::strcmp(name, "-") == 0) {
            OGL_line(37, 1.0f, x1, y1 + 1.0f, x2, y1 + 1.0f);
            OGL_line(39, 1.0f, x1, y1, x2, y1);
        }
    }
    for (int sub = 0; sub < 1020; ++sub)
        if (mnu.menu_prnt[sub] == m && sub != m)
            half_size_icon(mnu.menux2[sub] - 8.0f, mnu.menuy1[sub] + 6.0f, 167.0f, 187.0f, 49);
}

// Units a tool tip's box keeps from the pointer, above or below it: a row of widgets' height.
constexpr float TOOL_TIP_CLEARANCE = 14.0f;

void draw_tool_tip()
{
    if (!mnu.help_message[0] || clk.elapsed_time - inp.m_move_time <= 1.0f) return;
    const int len = (int)std::strlen(mnu.help_message);
    const float w = 400.0f;
    const float h = fltlim((float)(len / 50 * 10 + 20), 60.0f, 200.0f);
    const float x = fltlim(inp.mx - 400.0f, 10.0f - wnd.win_x, 1014.0f - wnd.win_x - w);
    // Above the pointer, its box clear of the row under it and the rows below, which a column of
    // check boxes is ticked down through; below it, as clear, where there is no room above.
    const float above = inp.my + TOOL_TIP_CLEARANCE + 10.0f, below = inp.my - TOOL_TIP_CLEARANCE - 10.0f - h;
    const float top_room = 748.0f - wnd.win_y - h;
    const float y = above <= top_room ? above : fltlim(below, 10.0f - wnd.win_y, top_room);
    BTN_frame2(14, x - 10.0f, y - 10.0f, 420.0f, h + 20.0f, "");
    OGL_string(48, x + 3.0f, y + h - 10.0f, mnu.help_message, 394.0f, 'i');
}

}  // namespace

void VEZEZU_reset_frame_state()
{
    started = false;
    start_time = 0.0;
    for (int64_t &t : last_raise_us) t = 0;
    time1 = time2 = 0.0f;
    last_time_set = false;
    last_time = 0.0f;
    o_mx = o_my = 0.0f;
    mouse_showing = 1;
    m_x1 = m_y1 = m_x2 = m_y2 = 0.0f;
    close_requested = 0;
    terminate_requested = 0;
    last_frame_idle = false;
    took_input_before = false;
    idle_waited = 0.0;
}

// A tool whose last frame took no input waits for the next message instead of drawing the
// same frame again: what blinks brings it back within 50 ms, a tool tip or the cursor's hiding
// when it is due, and nothing else (an editor at rest draws nothing). The simulator rests so
// only while paused with a view that does not move, a second at a time for the pause text: in
// flight it draws every frame. A program's own run of frames inside one of its commands never
// waits (only the platform's windows wait there, for the user).
double frame_wait_seconds(const frame_wait_facts &f)
{
    if (!f.last_frame_idle) return 0.0;
    if (f.nested && !f.platform_window) return 0.0;
    if (f.app == APP_VANTREL) return f.paused && !f.animates ? 1.0 : 0.0;
    if (f.animates) return f.due > 0.0 ? std::min(0.05, f.due) : 0.05;
    return f.due > 0.0 ? f.due : FRAME_REST_SECONDS;
}

bool VEZEZU_frame_took_input()
{
    return messages_handled != frame_messages_before || inp.now_dragging || inp.any_key_is_down;
}

void VEZEZU_pump_messages()
{
    PLAT_msg msg;
    while (PLAT_peek_message(&msg)) {
        PLAT_dispatch_message(&msg);
        ++messages_handled;
    }
}

void VEZEZU_event_proc()
{
    struct depth {
        depth() { ++frame_depth; }
        ~depth() { --frame_depth; }
    } in_frame;
    OGL_flush_2d();  // what a modal loop drew before its frame goes out before the frame's own work
    wait_while_idle();
    last_frame_idle = false;
    const long messages_before = messages_handled;
    frame_messages_before = messages_handled;
    clk.frame_animates = 0;

    // 1. Clock: the double-precision clock behind time_sec(), so that long runs keep whole microseconds.
    // On a stepped clock (a test's unattended run) time is the period the last frame flew, so
    // what the clock times comes after the same frames however loaded the machine.
    if (started && PLAT_clock_stepped()) PLAT_step_clock_by(clk.prd);
    const double now = PLAT_time_sec();
    if (!started) {
        start_time = now;
        started = true;
    }
    const double elapsed = now - start_time;
    clk.elapsed_time = (float)elapsed;

    // 2. Periodic flags, each counted from the frame that raised it.
    const int64_t elapsed_us = (int64_t)std::llround(elapsed * 1e6);
    for (int k = 0; k < 9; ++k) {
        *flag_of[k] = 0;
        if (elapsed_us > last_raise_us[k] + flag_interval_us[k]) {
            *flag_of[k] = 1;
            last_raise_us[k] = elapsed_us;
        }
    }
    profile("init");
    report_drain();  // what the workers reported since the last frame, shown here

    // 3. One-frame input flags.
    return_hit = escape_hit = list_step = 0;
    inp.mouse_clicked = 0;
    inp.mouse_lifted = 0;
    inp.key_hit = 0;
    if (wnd.top_win == WIN_START) wnd.top_win = WIN_MAIN;

    // 4. Sliding along the menu bar switches the open menu.
    if (prg.menu_up >= 0) {
        for (int m = 0; m < 1020; ++m) {
            if (mnu.menu_prnt[m] != -1 || m == prg.menu_up) continue;
            if (fltbox(inp.mx, inp.my, mnu.menux1[m], mnu.menuy1[m], mnu.menux2[m], mnu.menuy2[m])) {
                VEZEZU_handleclick(0);
                break;
            }
        }
    }
    profile("click");
    if (program_hooks.frame_after_menu_slide) program_hooks.frame_after_menu_slide();

    // 5. Window messages; a close of the window goes the way of the program's Quit, once
    // no alert, question or file window waits for its answer.
    VEZEZU_pump_messages();
    if (close_requested && !gdone && !is_platform_window(wnd.top_win)) {
        close_requested = 0;
        if (!program_hooks.close_window) gdone = 1;
        else if (!program_hooks.close_window()) close_requested = 1;
    }
    profile("event");
    if (program_hooks.frame_after_pump) program_hooks.frame_after_pump();
    profile("clouds");

    // 6. Nothing more until the window has been painted once.
    if (!have_done_first_update) return;

    // 7. Frame counter and the frame-rate test (the simulator counts only its main screen).
    // Both measure the frames drawn: time an idle tool spent waiting for input is left out.
    const float frame_clock = (float)(elapsed - idle_waited);
    if (app_id != APP_VANTREL || wnd.top_win == WIN_MAIN) clk.cntr++;
    if (clk.cntr == 5) time1 = frame_clock;
    if (clk.cntr == 6) {
        time2 = frame_clock;
        if (time2 - time1 < 0.4f) clk.framerateOK = 1;
    }

    // 8. Smoothed frame period, measured over ten frames, frozen while a window is open.
    if (!last_time_set) {
        clk.prd = fltlim(clk.prd, 0.001f, 0.08f);
        last_time = frame_clock - 10.0f * clk.prd;
        last_time_set = true;
    }
    if (wnd.top_win != WIN_MAIN) {
        last_time = frame_clock;
    } else if (clk.cntr % 10 == 0) {
        clk.rtrat = fltlim((frame_clock - last_time) / (10.0f * clk.prd), 0.2f, 5.0f);
        clk.prd = clk.prd * std::pow(clk.rtrat, 0.25f);
        clk.prd = fltlim(clk.prd, 0.001f, 0.08f);
        last_time = frame_clock;
    }

    // 9. The cursor hides after ten still seconds and comes back with the first move.
    if (std::fabs(inp.mx - o_mx) > 0.5f || std::fabs(inp.my - o_my) > 0.5f) inp.m_move_time = clk.elapsed_time;
    if (clk.elapsed_time - inp.m_move_time > 10.0f && mouse_showing) {
        PLAT_show_cursor(0);
        mouse_showing = 0;
    }
    if (clk.elapsed_time - inp.m_move_time <= 10.0f && !mouse_showing) {
        PLAT_show_cursor(1);
        mouse_showing = 1;
    }
    o_mx = inp.mx;
    o_my = inp.my;

    // 10. Tool tip and dragging.
    mnu.help_message[0] = 0;
    if (inp.now_dragging) inp.delay_dragging = clk.elapsed_time - inp.m_down_time > 0.5f;

    // 11. Blinking colours.
    const float s = std::sin(10.0f * clk.elapsed_time), a = 0.4f * s + 0.6f, b = 0.2f * s + 0.8f;
    OGL_assigncolor(86, a, a, a);
    OGL_assigncolor(87, b, 0.2f * b, 0.2f * b);
    OGL_assigncolor(88, b, b, 0.2f * b);
    profile("time");

    // The 2-D drawing of the frame goes out in batches: the editors' whole frame, whose
    // drawing goes through the library; the simulator's from its menus on. A nested frame
    // (a modal window's) draws what was gathered when it closes its own.
    struct batch_scope {
        bool open = false;
        void start()
        {
            if (!open) OGL_batch_open();
            open = true;
        }
        void end()
        {
            if (open) OGL_batch_close();
            open = false;
        }
        ~batch_scope() { end(); }
    } batch;
    if (app_id != APP_VANTREL) batch.start();

    // 12. Background and the program's own frame (not under the platform's modal windows).
    if (!is_platform_window(wnd.top_win)) {
        if (program_hooks.frame_draw) {
            program_hooks.frame_draw();
        } else {
            OGL_plot_background();
            profile("backg");
            if (program_hooks.APPLICATION_update) program_hooks.APPLICATION_update();
        }
    }
    profile("appup");

    batch.start();
    // 13. Menu bar (the simulator shows it over its main screen only when the mouse is at the top).
    const bool menu_other_than_popup = prg.menu_up != -1 && prg.menu_up != 1019;
    bool bar = wnd.top_win == WIN_MAIN || menu_other_than_popup;
    if (app_id == APP_VANTREL && wnd.top_win == WIN_MAIN) bar = inp.my > menu_bar_bottom() || menu_other_than_popup;
    if (bar) draw_menu_bar();

    // 14. The open menu.
    if (prg.menu_up != -1) draw_open_menu();

    // 15. Tool tip.
    draw_tool_tip();
    profile("menus");

    // 16. A recording movie takes the finished frame (after the swap the back buffer is
    // undefined); then present.
    batch.end();
    if (mvi.movie_in_prog) MOV_addframe();
    OGL_sbuf();
    profile("sbuff");
    profile("end", 1);
    const bool took_input =
        messages_handled != messages_before || inp.now_dragging || inp.any_key_is_down || mvi.movie_in_prog;
    // A modal window draws before its frame: what an input changes there is drawn in the frame
    // after the one that took it, and goes on screen before the loop rests.
    last_frame_idle = !took_input && !(is_platform_window(wnd.top_win) && took_input_before);
    took_input_before = took_input;
}

// ---- Window messages -----------------------------------------------------------------------

namespace {
bool key_taken_by_filter;  // the last key down went to the program's filter alone
long keys_let_go;          // key-up messages handled since the program started
}  // namespace

long IBM_handlewin(void *window, unsigned message, long wparam, long lparam)
{
    switch (message) {
    case PLAT_MSG_CREATE:
        have_created_ibm_win = 1;
        break;
    case PLAT_MSG_DESTROY:
        VEZEZU_startwind(WIN_MAIN, "from update event");
        break;
    case PLAT_MSG_CLOSE:
        if (wparam == PLAT_CLOSE_TERMINATE) {
            // Ended from outside: no question, but the settings are kept.
            terminate_requested = 1;
            gdone = 1;
        } else {
            close_requested = 1;  // taken by the frame as the program's own Quit
        }
        break;
    case PLAT_MSG_PAINT:
        if (!prg.paused) {
            void *dc = active_dc;
            active_dc = PLAT_begin_paint(window);
            VEZEZU_startwind(wnd.top_win, "from update event");
            PLAT_end_paint(window);
            active_dc = dc;
            have_done_first_update = 1;
        }
        break;
    case PLAT_MSG_KEYDOWN: {
        key_taken_by_filter = program_hooks.key_filter && !program_hooks.key_filter(message, wparam, lparam);
        const long ups_before = keys_let_go;
        if (!key_taken_by_filter) {
            if (lparam & PLAT_KEY_MODS_KNOWN)
                VEZEZU_handlekey_mods((unsigned)wparam, (lparam & PLAT_KEY_SHIFT) != 0, (lparam & PLAT_KEY_CTRL) != 0,
                                      (lparam & PLAT_KEY_TEXT_APART) == 0);
            else
                VEZEZU_handlekey((unsigned)wparam);
            inp.key_hit = 1;
            // A key let go while its command ran (under the question Ctrl+Q asks) is up: held
            // "down", it would keep the frames coming.
            if (keys_let_go == ups_before) inp.any_key_is_down = 1;
        }
        break;
    }
    case PLAT_MSG_CHAR:
        // The text of a key the program's filter took is its too.
        if (!key_taken_by_filter) VEZEZU_handlechar((unsigned)wparam);
        break;
    case PLAT_MSG_SIZE:
        VEZEZU_window_resized(PLAT_mouse_x(lparam), PLAT_mouse_y(lparam));
        break;
    case PLAT_MSG_KEYUP:
        ++keys_let_go;
        if (!program_hooks.key_filter || program_hooks.key_filter(message, wparam, lparam)) {
            inp.fire_key_is_down = 0;
            inp.any_key_is_down = 0;
        }
        break;
    case PLAT_MSG_MOUSEMOVE: {
        const float px = (float)PLAT_mouse_x(lparam), py = (float)PLAT_mouse_y(lparam);
        inp.mx = pixel_layout_x(px) - wnd.win_x;
        inp.my = pixel_layout_y(float(dsp.y_res_now) - py) - wnd.win_y;
        break;
    }
    case PLAT_MSG_LBUTTONDOWN:
    case PLAT_MSG_RBUTTONDOWN:
        if (!program_hooks.mouse_filter ||
            program_hooks.mouse_filter((int)std::lround(inp.mx), (int)std::lround(inp.my), 1)) {
            inp.mouse_clicked = 1;
            inp.now_dragging = 1;
            inp.m_move_time = inp.m_down_time = clk.elapsed_time;
            VEZEZU_handleclick(0);
        }
        break;
    case PLAT_MSG_LBUTTONUP:
    case PLAT_MSG_RBUTTONUP:
        if (!program_hooks.mouse_filter ||
            program_hooks.mouse_filter((int)std::lround(inp.mx), (int)std::lround(inp.my), 0)) {
            inp.mouse_lifted = 1;
            inp.now_dragging = 0;
            inp.delay_dragging = 0;
        }
        break;
    case PLAT_MSG_USER:
        if (program_hooks.user_message) program_hooks.user_message(lparam);
        break;
    default:
        break;
    }
    return PLAT_default_window_proc(window, message, wparam, lparam);
}

