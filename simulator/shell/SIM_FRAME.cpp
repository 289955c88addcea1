// What the simulator adds to the shared frame: sound that follows the pause, the network
// and clouds after the messages; then its frame in three parts in this order: the step (what
// moves with time, once), the picture (the scene, panel and overlay passes around the
// plug-ins, which only read the flight) and the update (the flight itself); its menu marks,
// and its start-up and shut-down extras.
#include <cmath>
#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HL_BITMAP.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_MENUS.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "IN_LINE.H"
#include "LINKS.H"
#include "PANEL.H"
#include "PILOT_IO.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "HL_TYPES_SET.H"
#include "IO_UTILS.H"

namespace {

int sound_was_active;
int lit_panel_was_shown;
bool background_skipped;  // a plug-in has skipped the panel's background in this flight

void draw_scene_passes(int passes)
{
    for (int i = 0; i < passes; ++i) {
        plugin_draw_hook(KV_PHASE_SCENE_BEFORE);
        draw_scene_3d();
        plugin_draw_hook(KV_PHASE_SCENE_AFTER);
    }
}

void profile(const char *phase)
{
    frame_profile(phase, 0);
}

// The simulator also starts every plane slot from a blank aircraft and flight state, and
// empties the tables the scenery and the weather fill later, so that nothing of an earlier
// start survives into this one.
// The first start of the process finds them still the zeros of static storage and writes
// none of their 40 MB: the planes' slots the start never loads stay unpaged.
void clear_records()
{
    if (!VEZEZU_first_start()) {
        std::memset(&set, 0, sizeof set);
        std::memset(&dvc, 0, sizeof dvc);
        std::memset(pln, 0, sizeof pln);
        std::memset(flt, 0, sizeof flt);
        std::memset(replay_ring, 0, sizeof replay_ring);
        // The region: its mesh, land use and precipitation grid, and its airport, VOR and NDB lists.
        std::memset(regn_xyz, 0, sizeof regn_xyz);
        std::memset(regn_landuse, 0, sizeof regn_landuse);
        std::memset(precip_grid, 0, sizeof precip_grid);
        std::memset(apt_lcl_to_wrl, 0, sizeof apt_lcl_to_wrl);
        std::memset(vor_lcl_to_wrl, 0, sizeof vor_lcl_to_wrl);
        std::memset(ndb_lcl_to_wrl, 0, sizeof ndb_lcl_to_wrl);
    }
    load_plane_forget_slots();
    replay_ring_index = replay_ring_play = replay_ring_first = replay_ring_last = 0;
    SIM_update_reset();
    camera_reset();
    regn_mesh_changed();
    apt_lcl_max = vor_lcl_max = ndb_lcl_max = -1;
    // The six kinds of lines the scenery reads with its tiles.
    for (auto *lines : {&vec_roads, &vec_trail, &vec_rails, &vec_power, &vec_taxis, &vec_river}) lines->clear();
}

// Paused, the frame loop rests while the view stays put (Hl_MNW waits for input); a view
// that moves, or peers whose data arrive by the network, keep every frame drawn.
struct view_pose {
    float xyz[3], the, psi, phi, zoom, lat, vrt, roll;
    int type, win;
};
view_pose last_view;

bool view_moved()
{
    const view_pose now = {{ren.view_xyz[0], ren.view_xyz[1], ren.view_xyz[2]},
                           ren.basic_the, ren.basic_psi, ren.basic_phi, ren.zoom_act, ren.off_lat_deg,
                           ren.off_vrt_deg, ren.off_phi_deg, ren.view_type, wnd.top_win};
    const view_pose was = last_view;
    last_view = now;
    if (now.type != was.type || now.win != was.win) return true;
    float d = 0.0f;
    for (int k = 0; k < 3; ++k) d = fltmax2(d, std::fabs(now.xyz[k] - was.xyz[k]));
    if (d > 0.001f) return true;  // a millimetre
    const float angles[7][2] = {{now.the, was.the}, {now.psi, was.psi}, {now.phi, was.phi}, {now.zoom, was.zoom},
                                {now.lat, was.lat}, {now.vrt, was.vrt}, {now.roll, was.roll}};
    for (const auto &a : angles)
        if (std::fabs(a[0] - a[1]) > 0.001f) return true;
    return false;
}

bool peers_linked()
{
    for (int k : net.use_ip)
        if (k) return true;
    return false;
}

void init_extras() { plugin_load(app_path); }

// The plug-ins stop after the saves: one that crashes in its stop loses nothing.
void finish_after_saves() { plugin_shutdown_hook(); }

// Closing the window is File -> Quit.
int close_window()
{
    APPLICATION_handlemenu(CMD_QUIT);
    return 1;
}

// A termination signal keeps what Quit keeps, once the start-up has read it all.
void write_prefs()
{
    if (startup_complete) SIM_quit_saves();
}

void finish_after_display()
{
    UDP_close();
    close_sound_and_speech();
    close_joystick();
    HARDWARE_close(1);
}

void frame_after_menu_slide()
{
    const int active = dvc.sound_on && !prg.paused && wnd.top_win == WIN_MAIN;
    if (active != sound_was_active) restart_loop_sounds(active);
    sound_was_active = active;
}

void frame_after_pump()
{
    if (wnd.top_win == WIN_START || wnd.top_win == WIN_MAIN || wnd.top_win == SIM_WIN_RENDERING) clouds_update();
    UDP_process();
    SIM_take_typed_message();
}

int key_filter(unsigned message, long wparam, long lparam)
{
    return plugin_key_hook((int)message, (int)wparam, (int)lparam);
}

int mouse_filter(int x, int y, int down) { return plugin_mouse_hook(x, y, down); }

void user_message(long lparam)
{
    if (lparam == 1) UDP_receive(1);
    if (lparam == 2) UDP_receive(2);
}

}  // namespace

int SIM_menu_check(int menu, int item)
{
    // A plug-in that answers leaves -1 for no mark.
    int state = -1;
    if (!plugin_check_menu_hook(menu, item, &state)) return state == -1 ? -1 : state != 0;
    const int code = mnu.item_code[menu][item];
    if (code == CMD_FLY_ON_EARTH) return prg.planet == 0;
    if (code == CMD_FLY_ON_MARS) return prg.planet == 1;
    if (code >= CMD_VIEWS_FIRST && code <= CMD_VIEWS_LAST) return code == ren.view_type;
    switch (code) {
    case CMD_TRANSPARENT_PANEL: return set.transparent_panel != 0;
    case CMD_SMOKE: return flt[0].smoking != 0;
    case CMD_REPLAY: return set.replay_mode != 0;
    case CMD_SHOW_PATH: return set.show_path != 0;
    case CMD_TRACK_WEAPON: return ren.track_wpn != 0;
    case CMD_SHOW_HOTSPOTS: return msc.show_hotspots != 0;
    case CMD_SHOW_TEXT_PAGE: return msc.show_text_disp != 0;
    case CMD_SHOW_CHECKLIST: return msc.show_checklist != 0;
    case CMD_AI_FLIES: return msc.ai_flys != 0;
    case CMD_AI_VIEWS: return msc.ai_views != 0;
    default: return -1;
    }
}

namespace {

// The scene behind the panel in the box's regions apart (a wide window's sides and middle), and
// in their pieces less the background's solid parts for the window-wide fills.
void scene_cut_regions(const int box[4])
{
    int regions[3][4];
    const int n = OGL_background_cover_regions(wnd.lookup_rat_act, regions, 3);
    OGL_scene_regions(n, regions, box);
    if (n < 2) {
        scene_box_pieces = OGL_background_cover_pieces(wnd.lookup_rat_act, box, scene_box_piece, SCENE_BOX_PIECES);
        return;
    }
    scene_box_pieces = 0;
    for (int k = 0; k < n; ++k) {
        int (*at)[4] = scene_box_piece + scene_box_pieces;
        const int room = SCENE_BOX_PIECES - scene_box_pieces;
        int got = OGL_background_cover_pieces(wnd.lookup_rat_act, regions[k], at, room);
        if (got == 0 && room > 0) std::copy(regions[k], regions[k] + 4, at[0]), got = 1;
        if (got == 0) {
            // No room for the pieces: the window-wide fills go under the whole box.
            scene_box_pieces = 0;
            return;
        }
        scene_box_pieces += got;
    }
}

// What moves with time steps here, once a frame before the picture, however many passes draw
// the scene (a dome set-up draws three): the HUD centre after a resized window, the scene's own
// steps (the airport sweep, smoke, cars), and on the main screen the camera, the red-out and the
// weather's effects; then the look-up view's ease. The network's datagrams were handled once,
// after the pump: linked peers and a view that moved keep the frames drawn.
void frame_step()
{
    if (peers_linked()) clk.frame_animates = 1;
    cockpit_follow_window();
    scene_frame_update();
    const bool main_screen = wnd.top_win == WIN_MAIN;
    if (main_screen) {
        camera_frame_update();
        sky_frame_update();
        weather_frame_update();
        if (view_moved()) clk.frame_animates = 1;
    }
    if (!(main_screen && tracked_wpn_slot >= 0)) {
        const float target = wnd.lookup_bol ? 1.0f : 0.0f;
        wnd.lookup_rat_act = 4.0f * clk.prd * target + (1.0f - 4.0f * clk.prd) * wnd.lookup_rat_act;
    }
}

}  // namespace

void SIM_frame_picture()
{
    // World textures follow a planet or resolution change.
    if (wnd.top_win == WIN_MAIN || wnd.top_win == SIM_WIN_QUICK_FLIGHT) load_world_textures();

    // What the view shows.
    const int v = ren.view_type;
    const bool main_screen = wnd.top_win == WIN_MAIN;
    const bool side_view = v >= CMD_VIEW_LEFT_45 && v <= CMD_VIEW_BACK;
    const bool scene_visible = (is_panel_view(v) || side_view) && main_screen;
    const bool panel_visible = is_panel_view(v) && main_screen;

    int passes = 0;
    bool scene_cut = false;
    // A paused flight whose view holds, with no input and nothing from the network, shows its
    // last frame again under the overlays instead of drawing the scene and the panel anew.
    bool shown_again = false;
    if (!prg.paused) paused_picture_drop();
    if (main_screen) {
        const float lookup_target = wnd.lookup_bol ? 1.0f : 0.0f;
        if (prg.paused && !clk.frame_animates && tracked_wpn_slot < 0 && !VEZEZU_frame_took_input() &&
            std::fabs(wnd.lookup_rat_act - lookup_target) < 0.001f)
            shown_again = paused_picture_put();
        passes = shown_again ? 0 : ren.elum_renders > 1 ? ren.elum_renders : 1;
        // Behind the panel the scene is drawn only where it may show: the panel's background,
        // alpha-tested and opaque, covers the rest with its own pixels (llvmpipe shaded the
        // ground, the runways and the sky there for nothing). Not once a plug-in has skipped
        // the background, nor while the panel's picture changes (its lights) or a weapon's
        // view leaves it out.
        int cover[4];
        const bool panel_kept = (set.cockpit_lights_on && panel_has_lit_bitmap()) == (lit_panel_was_shown != 0);
        scene_cut = passes > 0 && panel_visible && panel_kept && tracked_wpn_slot < 0 && !background_skipped &&
                    OGL_background_cover(wnd.lookup_rat_act, cover);
        scene_scissor_covered = scene_cut;
        scene_box_pieces = 0;
        if (scene_cut) {
            // The background's kept parts past the box, which the scene leaves alone, handed on
            // first to be filled while the scene is set up.
            if (OGL_background_put_early(cover)) glFlush();
            OGL_scissor_box_set(true, cover);
            // The displays' own boxes (the head-up display's, its tapes') nest inside it.
            OGL_scissors_bound(true, cover);
            std::copy(cover, cover + 4, scene_box);
            scene_cut_regions(cover);
        }
        draw_scene_passes(passes);
        // The scene handed on to be filled while the panel is set up (a flush waits for nothing).
        glFlush();
        scene_scissor_covered = false;
        scene_box_pieces = 0;
        if (scene_cut) {
            OGL_scene_regions(0, nullptr, cover);
            OGL_scissors_bound(false, cover);
            OGL_scissor_box_set(false, cover);
        }
    }
    profile("scene3d");
    const int lit_panel_shown = set.cockpit_lights_on && panel_has_lit_bitmap();
    if (lit_panel_shown != lit_panel_was_shown) VEZEZU_startwind(WIN_MAIN, "the cockpit lights switched the lit panel");
    lit_panel_was_shown = lit_panel_shown;

    // Cockpit lights tint the 2-D drawing of the panel.
    const float L = set.cockpit_lights_on ? set.cockpit_lights : 0.0f;
    if (set.cockpit_lights_on && lit_panel_shown && panel_visible) {
        r_manual_lighting = fltmax2(r_manual_lighting, L);
        g_manual_lighting = fltmax2(g_manual_lighting, L);
        b_manual_lighting = fltmax2(b_manual_lighting, L);
    } else {
        r_manual_lighting = fltmax2(r_manual_lighting, 0.85f * L);
        g_manual_lighting = fltmax2(g_manual_lighting, 0.25f * L);
        b_manual_lighting = fltmax2(b_manual_lighting, 0.25f * L);
    }

    // Background, panel and overlays in the look-up view.
    if (!(main_screen && tracked_wpn_slot >= 0)) {
        wnd.lookup_rat_use = panel_visible ? wnd.lookup_rat_act : 0.0f;
        const float mx = inp.mx, my = inp.my;
        inp.mx = lookup_x_inv(inp.mx);
        inp.my = lookup_y_inv(inp.my);
        OGL_lookup_view();
        profile("view");
        if ((!main_screen || scene_visible) && !shown_again) {
            const bool background = plugin_draw_hook(KV_PHASE_BACKGROUND_BEFORE);
            if (!background && scene_cut) {
                // The scene left out under the panel shows now: drawn again whole.
                background_skipped = true;
                OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
                draw_scene_passes(passes);
                OGL_lookup_view();
            }
            if (background) OGL_plot_background();
            // The background, the frame's largest fill, likewise while the instruments are set up.
            glFlush();
            plugin_draw_hook(KV_PHASE_BACKGROUND_AFTER);
        }
        OGL_background_early_drop();
        profile("backg");
        if (panel_visible && !shown_again) {
            if (plugin_draw_hook(KV_PHASE_PANEL_BEFORE)) draw_panel();
            plugin_draw_hook(KV_PHASE_PANEL_AFTER);
        }
        inp.mx = mx;
        inp.my = my;
        OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
        profile("panel");
        // The picture a paused flight shows again is taken under the overlays, whose pause text blinks.
        if (main_screen && prg.paused && !shown_again) paused_picture_take();
        if (main_screen) {
            if (plugin_draw_hook(KV_PHASE_OVERLAYS_BEFORE)) draw_screen_overlays();
            plugin_draw_hook(KV_PHASE_OVERLAYS_AFTER);
        }
    }
}

void SIM_frame_draw()
{
    frame_step();
    profile("step");
    SIM_frame_picture();

    // The simulation itself, after drawing: the frame's last drawing is handed on first, so a
    // software rasteriser fills it while the flight model steps.
    glFlush();
    profile("scene2");
    r_manual_lighting = fltmax2(r_manual_lighting, 0.75f);
    g_manual_lighting = fltmax2(g_manual_lighting, 0.75f);
    b_manual_lighting = fltmax2(b_manual_lighting, 0.75f);
    profile("backg");
    APPLICATION_update();
}

program_hooks_struct SIM_program_hooks()
{
    sound_was_active = 0;
    lit_panel_was_shown = 0;
    background_skipped = false;
    program_hooks_struct hooks{};
    hooks.APPLICATION_update = APPLICATION_update;
    hooks.APPLICATION_handlemenu = APPLICATION_handlemenu;
    hooks.APPLICATION_handlekey = APPLICATION_handlekey;
    hooks.function_key = function_key;
    hooks.handle_prefs = handle_prefs;
    hooks.clear_records = clear_records;
    hooks.init_extras = init_extras;
    hooks.finish_after_saves = finish_after_saves;
    hooks.finish_after_display = finish_after_display;
    hooks.frame_after_menu_slide = frame_after_menu_slide;
    hooks.frame_after_pump = frame_after_pump;
    hooks.frame_draw = SIM_frame_draw;
    hooks.key_filter = key_filter;
    hooks.mouse_filter = mouse_filter;
    hooks.user_message = user_message;
    hooks.menu_item_enabled = plugin_menu_item_enabled_hook;
    hooks.menu_check = SIM_menu_check;
    hooks.setupforlang = sim_language_setup;
    hooks.menu_code = plugin_menu_hook;
    hooks.startwind = SIM_startwind;
    hooks.main_screen_click = joy_main_screen_click;
    hooks.close_window = close_window;
    hooks.write_prefs = write_prefs;
    return hooks;
}
