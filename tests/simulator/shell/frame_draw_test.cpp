// The picture only reads the flight: Vantrel started on its installation, flying close behind a
// tanker with a network master followed, draws each of its drawing paths (the main view in
// every view kind, every window, the panel, parked aircraft, a plug-in's aircraft) and every
// record of the flight, the aircraft records among them, is byte for byte as it was before
// that drawing.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "LINKS.H"
#include "PANEL.H"
#include "PLUGIN_INTERNAL.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "sim_window.H"
#include "started_vantrel.H"
#include "udp_peer.H"
#include "world_undrawn.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "HL_PARTS.H"
#include "HL_WINDOWS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace shell_frame_draw_test {

namespace {

// The records a drawing could wrongly move, each kept as its bytes.
struct record {
    const char *name;
    const void *at;
    size_t size, each;  // each: the size of one of its entries
};
std::vector<record> flight_records()
{
    // The view and its camera; the sky, light and fog before them are the scene pass's own
    // picture of this frame, which it works out as it draws.
    const size_t camera = offsetof(render_struct, num_land_texes) - offsetof(render_struct, view_type);
    return {{"the planes' flight (fuel, position, traffic) of plane", flt, sizeof flt, sizeof flt[0]},
            {"the aircraft (design and shape) of plane", pln, sizeof pln, sizeof pln[0]},
            {"the view and camera", &ren.view_type, camera, camera},
            {"the look-up view's ease", &wnd.lookup_rat_act, sizeof wnd.lookup_rat_act, sizeof wnd.lookup_rat_act},
            {"the peers", &net, sizeof net, sizeof net},
            {"the network's counts", &udp_count, sizeof udp_count, sizeof udp_count},
            {"the environment", &env, sizeof env, sizeof env},
            {"the weather", &atm, sizeof atm, sizeof atm},
            {"the flight's settings", &set, sizeof set, sizeof set},
            {"the flight's log and places", &msc, sizeof msc, sizeof msc}};
}
// The records' bytes, into buffers kept from one drawing to the next (the aircraft records are
// 34 MB).
void keep(const std::vector<record> &records, std::vector<std::string> &bytes)
{
    bytes.resize(records.size());
    for (size_t k = 0; k < records.size(); ++k)
        bytes[k].assign(static_cast<const char *>(records[k].at), records[k].size);
}

// A member a row's drawing still writes today, named by where it lies in its record.
struct known_write {
    const char *name;
    const void *record;
    size_t offset, size;
};

// One way the frame draws: what readies it (the update's frames may run here: a view chosen, a
// window opened), and the drawing itself, which must leave every record as it found it.
struct drawing_path {
    std::string name;
    std::function<void()> ready;
    std::function<void()> draw;
    // The writes another change moves out of this drawing: left out of the comparison, and
    // told when they no longer happen.
    std::vector<known_write> awaiting;
};

// Frames of the update that readies a drawing: the world is left out of their pictures, which
// the test does not look at.
void frames(int n)
{
    const scene_calls drawn = scene_call;
    scene_run::leave_world_undrawn();
    for (int k = 0; k < n; ++k) kvtest::scripted_frame();
    scene_call = drawn;
}

// The mouse away from every widget and nothing pressed, as a frame drawn without input has it.
void no_input()
{
    inp.mx = inp.my = -100.0f;
    inp.mouse_clicked = inp.mouse_lifted = inp.now_dragging = 0;
}

// A large apron at the airport the flight starts from, whose piece number lends it slot 1's
// aircraft (the tanker): smaller aprons before it fill the numbers up.
void lend_the_tanker_an_apron()
{
    vec_apt_struct &a = vec_apt.at(static_cast<size_t>(msc.loc_apt_wrl));
    ASSERT_FALSE(a.rwy.empty());
    vec_rwy_struct apron = a.rwy[0];
    apron.numstr[0] = 'x';
    apron.numstr[1] = 0;
    apron.len = apron.width = 50.0f;
    while (a.rwy.size() % 10 != 1) a.rwy.push_back(apron);
    apron.len = 150.0f, apron.width = 120.0f;
    a.rwy.push_back(apron);
    build_region_lists();
}

void main_view(int view)
{
    if (wnd.top_win != WIN_MAIN) VEZEZU_startwind(WIN_MAIN, "frame draw test");
    APPLICATION_handlemenu(view);
    frames(1);
    ASSERT_EQ(ren.view_type, view);
}

std::vector<drawing_path> drawing_paths()
{
    std::vector<drawing_path> paths;
    const struct {
        int view;
        const char *name;
    } views[] = {{CMD_VIEW_FORWARD, "forward with panel"},
                 {CMD_VIEW_PANEL_LOWERED, "forward, panel lowered"},
                 {CMD_VIEW_PANEL_LOWERED_MORE, "forward, panel lowered more"},
                 {CMD_VIEW_LEFT_45, "left 45"},
                 {CMD_VIEW_RIGHT_45, "right 45"},
                 {CMD_VIEW_LEFT_90, "left 90"},
                 {CMD_VIEW_RIGHT_90, "right 90"},
                 {CMD_VIEW_LEFT_135, "left 135"},
                 {CMD_VIEW_RIGHT_135, "right 135"},
                 {CMD_VIEW_BACK, "back"},
                 {CMD_VIEW_LEFT_15, "left 15"},
                 {CMD_VIEW_RIGHT_75, "right 75"},
                 {CMD_VIEW_TOWER, "tower"},
                 {CMD_VIEW_RUNWAY, "runway"},
                 {CMD_VIEW_NO_PANEL, "forward, no panel"},
                 {CMD_VIEW_CHASE, "chase"},
                 {CMD_VIEW_CIRCLING, "circling"},
                 {CMD_VIEW_CIRCLING_PANEL, "circling with panel"},
                 {CMD_VIEW_SPOT, "spot"},
                 {CMD_VIEW_LINEAR_SPOT, "linear spot"},
                 {CMD_VIEW_HUD, "forward with HUD"},
                 {CMD_VIEW_WINDSHIELD, "forward, windshield only"}};
    for (const auto &v : views)
        paths.push_back({std::string("the main view: ") + v.name, [view = v.view] { main_view(view); },
                         SIM_frame_picture, {}});

    const struct {
        int win;
        const char *name;
    } windows[] = {{SIM_WIN_CREDITS, "credits"},
                   {SIM_WIN_AIRPORT, "airport (its diagram)"},
                   {SIM_WIN_NET_DATA, "network and data output"},
                   {SIM_WIN_JOYSTICK, "joystick"},
                   {SIM_WIN_SOUND, "sound"},
                   {SIM_WIN_RENDERING, "rendering"},
                   {SIM_WIN_MOVIE, "movie"},
                   {SIM_WIN_WEATHER, "weather"},
                   {SIM_WIN_DATE_TIME, "date and time"},
                   {SIM_WIN_WEAPONS, "weight, fuel and weapons"},
                   {SIM_WIN_FAILURES, "failures"},
                   {SIM_WIN_OPTIONS, "options"},
                   {SIM_WIN_QUICK_FLIGHT, "quick flight (the aircraft and the airport diagram)"},
                   {SIM_WIN_SPECIAL_ACF, "special aircraft"},
                   {SIM_WIN_MAP, "local map"},
                   {SIM_WIN_TERRAIN_3D, "3-D terrain"},
                   {SIM_WIN_GLOBE, "globe"},
                   {SIM_WIN_INSTRUCTOR_MAP, "instructor's map"},
                   {SIM_WIN_DATA_GRAPH, "data graph"},
                   {SIM_WIN_LOGBOOK, "logbook"},
                   {SIM_WIN_TEXT_PAGES, "text pages"},
                   {SIM_WIN_PLANET_CONSTS, "planet constants"},
                   {SIM_WIN_AIRPORT_MAP, "airport map"},
                   {SIM_WIN_FLIGHT_SERVICE, "flight service"}};
    for (const auto &w : windows)
        paths.push_back({std::string("the window opened in flight: ") + w.name,
                         [win = w.win] {
                             VEZEZU_startwind(win, "frame draw test");
                             frames(2);
                             ASSERT_EQ(wnd.top_win, win);
                         },
                         [win = w.win] { sim_window_frame(win); },
                         {}});

    // The master caution re-arms itself in the panel's drawing once its time-out has passed:
    // the panel's commands (another change) move it into the frame step, and its two members
    // leave this row's list then.
    paths.push_back({"the panel, the master caution's time-out passed",
                     [] {
                         main_view(CMD_VIEW_FORWARD);
                         set.master_accept_on = set.master_caution_on = 0;
                         set.master_caution_timeout = msc.totl_time - 2.0f;
                     },
                     SIM_frame_picture,
                     {{"set.master_accept_on", &set, offsetof(set_struct, master_accept_on),
                       sizeof set.master_accept_on},
                      {"set.master_caution_on", &set, offsetof(set_struct, master_caution_on),
                       sizeof set.master_caution_on}}});
    paths.push_back({"parked aircraft at the airport",
                     [] {
                         set.draw_parked_aircraft = 1;
                         lend_the_tanker_an_apron();
                         main_view(CMD_VIEW_NO_PANEL);
                     },
                     [] {
                         SIM_frame_picture();
                         EXPECT_GT(apt_draw_counts.parked, 0) << "no parked aircraft drawn";
                     },
                     {}});
    paths.push_back({"a plug-in's picture of the tanker, gear half down and flaps out",
                     [] { main_view(CMD_VIEW_NO_PANEL); },
                     [] {
                         kv_plane_config c{};
                         c.size = sizeof c;
                         c.gear_deploy = 0.5f, c.flap = 1.0f, c.spoiler = 1.0f, c.speed_brake = 1.0f;
                         c.yoke_pitch = 1.0f, c.throttle = 1.0f;
                         host_draw_aircraft(1, flt[1].x, flt[1].y, flt[1].z, 5.0f, 10.0f, 90.0f, 1, &c);
                     },
                     {}});
    return paths;
}

class FrameDraw : public kvtest::StartedVantrel {
protected:
    void TearDown() override
    {
        StartedVantrel::TearDown();
        std::memset(&net, 0, sizeof net);
    }
};

TEST_F(FrameDraw, EveryDrawingPathLeavesTheFlightAsItFoundIt)
{
    ASSERT_EQ(wnd.top_win, WIN_MAIN);
    // A tanker in slot 1 whose probe meets the user's, the user's tanks half full; the flight
    // under way with its flaps, slats and speed brake half out and a leg on its way down, so a
    // drawing that shapes the aircraft its own way shows.
    set.draw_aircrafts = 2;
    load_traffic_plane(1);
    ASSERT_NE(pln[1].name[0], 0);
    init_plane_slot(1, flt[0].the, flt[0].psi, flt[0].phi, flt[0].x, flt[0].y, flt[0].z, 0.0f);
    pln[0].has_refuel = pln[1].has_refuel = 1;
    pln[1].refuel_X = pln[0].refuel_X, pln[1].refuel_Y = pln[0].refuel_Y, pln[1].refuel_Z = pln[0].refuel_Z;
    for (int t = 0; t < 3; ++t) flt[0].m_fuel[t] = 0.5f * pln[0].m_fuel_tot * pln[0].tank_rat[t];
    place_lever(0, lever::flap_rqst, 0.5f);
    place_lever(0, lever::sbrk_rqst, 0.5f);
    flt[0].flap_rat = flt[0].slat_rat = 0.5f;
    flt[0].sbrk_rat = 0.5f;
    pln[0].gear_deploy[PART_GEAR0] = 0.25f;
    // The copy follows a master that sends it keys (slot 8: one that leaves the view alone).
    udp_peer::point_slot(8, 49001);
    UDP_close();
    UDP_set_port(0);
    UDP_init();
    frames(2);

    const std::vector<record> records = flight_records();
    std::vector<std::string> before;
    long handled = udp_count.processed, waiting = 0;
    for (const drawing_path &path : drawing_paths()) {
        SCOPED_TRACE(path.name);
        path.ready();
        if (HasFatalFailure()) return;
        EXPECT_EQ(udp_count.processed, handled + waiting) << "the update takes what came while the last drawing ran";
        no_input();
        // A datagram arrives while the frame is drawn: the next frame's update takes it.
        const char key = 'p';
        ASSERT_EQ(udp_peer::feed(udp_peer::datagram("CHAR", 0, &key, 1)), 1);
        handled = udp_count.processed, waiting = 1;
        keep(records, before);
        path.draw();
        for (const known_write &w : path.awaiting)
            for (size_t k = 0; k < records.size(); ++k) {
                if (records[k].at != w.record) continue;
                const char *now = static_cast<const char *>(records[k].at) + w.offset;
                if (std::memcmp(&before[k][w.offset], now, w.size) == 0)
                    std::printf("%s: %s no longer written: leave it out of the row's known writes\n",
                                path.name.c_str(), w.name);
                std::memcpy(&before[k][w.offset], now, w.size);
            }
        for (size_t k = 0; k < records.size(); ++k) {
            const char *now = static_cast<const char *>(records[k].at);
            if (std::memcmp(before[k].data(), now, records[k].size) == 0) continue;
            size_t at = 0;
            while (before[k][at] == now[at]) ++at;
            at -= at % 4;  // the records' members are four bytes wide, or arrays of such
            float was = 0.0f, drawn = 0.0f;
            std::memcpy(&was, &before[k][at], sizeof was);
            std::memcpy(&drawn, now + at, sizeof drawn);
            ADD_FAILURE() << records[k].name << " " << at / records[k].each << " changed at byte " << at % records[k].each
                          << " (as a number " << was << ", drawn " << drawn << ")";
        }
    }
}

}  // namespace

}  // namespace shell_frame_draw_test
