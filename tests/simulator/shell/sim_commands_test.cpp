// The command bus: the replay guard, quitting, forwarding starts to peers, the airport and
// navaid starts, codes from peers, zoom, text pages and checklists, situations and the
// time presets.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_MENUS.H"
#include "HL_OPENSAVE.H"
#include "HL_TYPES_INS.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "IO_ACF.H"
#include "IO_PRF.H"
#include "LINKS.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "io_temp_dir.H"
#include "udp_peer.H"
#include "HL_GRAPH.H"
#include "HL_SCRATCH.H"
#include "HL_TYPES.H"
#include "IO_UTILS.H"
#include "HL_BTN.H"
#include "shared_records.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace sim_commands_test {

namespace {

struct packet {
    std::string label, text;
    int slot;
};
std::vector<packet> sent;
std::vector<std::string> chooser_calls;
std::string chooser_answer;  // the path the file browser gives, "" for cancel
// The flight starts the bus asked for.
int init_flt_count, init_flt_last_how, init_flt_last_where;
void record_start(int how, int where)
{
    ++init_flt_count;
    init_flt_last_how = how;
    init_flt_last_where = where;
}

int test_chooser(int win, int ftype, char *name, char *path)
{
    chooser_calls.push_back(std::to_string(win) + "/" + std::to_string(ftype));
    if (chooser_answer.empty()) return 0;
    C_to_C(chooser_answer.c_str(), path, 500);
    C_to_C(std::filesystem::path(chooser_answer).filename().string().c_str(), name, 500);
    return 1;
}

class Commands : public ::testing::Test {
protected:
    io_temp_dir tmp;
    alert_recorder alerts;
    std::FILE *log = nullptr;
    std::FILE *saved_xer = nullptr;

    void SetUp() override
    {
        app_id = APP_VANTREL;
        kvtest::clear_shared_records();
        ren.view_type = CMD_VIEW_FORWARD;
        ren.zoom_req = ren.zoom_act = 1.0f;
        wnd.top_win = WIN_MAIN;
        prg.planet = 0;
        con.mtrstonm = 1.0f / 1852.0f;
        con.nmtomtrs = 1852.0f;
        con.fttomtrs = 0.3048f;
        con.planet_rad = 6378145.0f;
        con.sl_P_pas = 101325.0f;
        set.draw_aircrafts = 5;
        gdone = 0;
        init_flt_count = init_flt_last_how = init_flt_last_where = 0;
        vec_apt.clear();
        vec_nav.clear();
        apt_lcl_max = vor_lcl_max = ndb_lcl_max = -1;
        sent.clear();
        chooser_calls.clear();
        chooser_answer.clear();
        shell_opensave = test_chooser;
        shell_init_flt = record_start;
        udp_send_hook = [](const char *label, int, const char *data, int len, int slot) {
            sent.push_back({std::string(label, 4), std::string(data, static_cast<size_t>(len)), slot});
        };
        const std::string app = tmp.dir().string() + "/";
        C_to_C(app.c_str(), app_path);
        C_plus_C(app_path, "gen.prf", gen_path);
        C_plus_C(app_path, "pilot.prf", pil_path);
        C_to_C(app.c_str(), log_path);
        C_to_C(app.c_str(), sit_path);
        C_to_C("Pilot.txt", msc.log_pilot);
        C_plus_C(app_path, "Aircraft:Trainer.acf", pln[0].path);
        C_to_C("Trainer.acf", pln[0].name);
        log = std::tmpfile();
        saved_xer = xer;
        xer = log;
    }
    void TearDown() override
    {
        xer = saved_xer;
        if (log) std::fclose(log);
        udp_send_hook = nullptr;
        shell_opensave = VEZEZU_opensave;
        shell_init_flt = init_flt;
        vec_apt.clear();
        vec_nav.clear();
        apt_lcl_max = vor_lcl_max = ndb_lcl_max = -1;
        std::memset(&set, 0, sizeof set);
        std::memset(&net, 0, sizeof net);
        gdone = 0;
        wnd.top_win = WIN_MAIN;
    }
    std::string logged()
    {
        std::fflush(log);
        std::rewind(log);
        std::string s;
        for (int c; (c = std::fgetc(log)) != EOF;) s += static_cast<char>(c);
        std::fseek(log, 0, SEEK_END);
        return s;
    }
    void enable_peer(int slot)
    {
        net.use_ip[slot] = net.got_ip[slot] = 1;
    }
    // One local airport (menu item 0) with `runways` runways and `starts` start locations.
    static void local_airport(const char *id, int runways, int starts, float lat = 34.1f, float lon = -117.2f)
    {
        vec_apt_struct a{};
        C_to_C(id, a.id);
        for (int r = 0; r < runways; ++r) {
            vec_rwy_struct w{};
            w.lat = lat + 0.01f * r;
            w.lon = lon;
            a.rwy.push_back(w);
        }
        for (int s = 0; s < starts; ++s) a.sta.push_back(vec_sta_struct{});
        vec_apt.push_back(a);
        apt_lcl_to_wrl[++apt_lcl_max] = static_cast<int>(vec_apt.size()) - 1;
    }
    std::string write(const std::string &name, const std::string &text)
    {
        const std::string p = (tmp.dir() / name).string();
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
};

TEST_F(Commands, ReplayHoldsBackFilesAndStartsButNotQuitOrLeavingReplay)
{
    enable_peer(9);
    vec_nav.push_back(vec_nav_struct{});
    vor_lcl_to_wrl[vor_lcl_max = 0] = 0;
    set.replay_mode = 5;
    chooser_answer = (tmp.dir() / "x.sit").string();
    APPLICATION_handlemenu(CMD_OPEN_SITUATION);
    APPLICATION_handlemenu(CMD_VOR_STARTS);
    EXPECT_TRUE(chooser_calls.empty());
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(init_flt_count, 0);

    APPLICATION_handlemenu(CMD_REPLAY);
    EXPECT_EQ(set.replay_mode, 0);
    APPLICATION_handlemenu(CMD_REPLAY);
    EXPECT_EQ(set.replay_mode, 5);
    APPLICATION_handlemenu(CMD_QUIT);
    EXPECT_EQ(gdone, 1);
    EXPECT_TRUE(std::filesystem::exists(gen_path));
}

TEST_F(Commands, QuitWithoutALocalAirportStillKeepsPreferencesAndLogbook)
{
    ASSERT_EQ(apt_lcl_max, -1);
    msc.log_index = -1;
    APPLICATION_handlemenu(CMD_QUIT);
    EXPECT_EQ(gdone, 1);
    EXPECT_TRUE(std::filesystem::exists(gen_path));
    EXPECT_TRUE(std::filesystem::exists(pil_path));
    EXPECT_TRUE(std::filesystem::exists(tmp.dir() / "Pilot.txt"));
}

// A window close and a termination signal keep what File -> Quit keeps; a signal before the
// start-up finished leaves the files alone.
TEST_F(Commands, WindowCloseAndTerminationKeepWhatQuitKeeps)
{
    const program_hooks_struct hooks = SIM_program_hooks();
    ASSERT_NE(hooks.close_window, nullptr);
    ASSERT_NE(hooks.write_prefs, nullptr);
    const int saved_complete = startup_complete;
    struct way_out {
        const char *name;
        int started;
        bool keeps;
    };
    for (const way_out &w : {way_out{"window close", 1, true}, way_out{"termination signal", 1, true},
                             way_out{"signal during start-up", 0, false}}) {
        SCOPED_TRACE(w.name);
        namespace fs = std::filesystem;
        for (const char *f : {"gen.prf", "pilot.prf", "Pilot.txt"}) fs::remove(tmp.dir() / f);
        msc.log_index = -1;
        gdone = 0;
        startup_complete = w.started;
        if (std::strcmp(w.name, "window close") == 0)
            EXPECT_EQ(hooks.close_window(), 1);
        else
            hooks.write_prefs();
        EXPECT_EQ(fs::exists(gen_path), w.keeps);
        EXPECT_EQ(fs::exists(pil_path), w.keeps);
        EXPECT_EQ(fs::exists(tmp.dir() / "Pilot.txt"), w.keeps);
    }
    startup_complete = saved_complete;
}

TEST_F(Commands, StartsGoToThePeersInUseBeforeTheirLocalEffect)
{
    enable_peer(2);
    enable_peer(9);
    vec_nav_struct vor{};
    vor.type = 3;
    vor.lat = 34.5f;
    vor.lon = -117.5f;
    vor.h = 600.0f;
    vec_nav.push_back(vor);
    vor_lcl_to_wrl[vor_lcl_max = 0] = 0;
    pln[0].est_Vs_msc = 30.0f;

    APPLICATION_handlemenu(CMD_VOR_STARTS);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].slot, 9);
    EXPECT_EQ(sent[1].slot, 2);
    EXPECT_EQ(sent[0].label, "KSTV");
    EXPECT_EQ(sent[0].text, "menu selection 02400");
    EXPECT_EQ(init_flt_last_how, START_AT_POSITION);
    EXPECT_FLOAT_EQ(set.start_h_MSL, 1600.0f);
    EXPECT_FLOAT_EQ(set.start_V_msc, 45.0f);
    EXPECT_EQ(nav_wrl, 0);

    sent.clear();
    init_flt_count = 0;
    APPLICATION_handlemenu(CMD_NO_APPROACH);  // told to peers, nothing here
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].text, "menu selection 03206");
    EXPECT_EQ(init_flt_count, 0);
    APPLICATION_handlemenu(CMD_APPROACH_FIRE);
    EXPECT_EQ(init_flt_last_how, CMD_APPROACH_FIRE);
}

TEST_F(Commands, AirportCodesPickTheRunwayEndOrTheStartLocation)
{
    local_airport("KSBD", 2, 4);
    msc.backwards = 0;
    APPLICATION_handlemenu(44003);  // runway 1, other end
    EXPECT_EQ(msc.loc_apt_wrl, 0);
    EXPECT_EQ(msc.lcl_rwy_ram, 1);
    EXPECT_EQ(msc.backwards, 1);
    EXPECT_EQ(init_flt_last_how, START_AT_AIRPORT);
    EXPECT_EQ(init_flt_last_where, START_ON_RUNWAY);

    APPLICATION_handlemenu(4003);  // start location 3; the direction stays
    EXPECT_EQ(msc.lcl_rwy_ram, 3);
    EXPECT_EQ(msc.backwards, 1);
    EXPECT_EQ(init_flt_last_where, START_AT_RAMP);

    APPLICATION_handlemenu(124000);  // 10 nm final, runway 0
    EXPECT_EQ(init_flt_last_where, START_ON_FINAL_10NM);
    EXPECT_EQ(msc.backwards, 0);
}

TEST_F(Commands, BadAirportAndNavaidCodesAreLoggedAndDroppedFromAnySource)
{
    local_airport("KSBD", 1, 1);
    vec_apt.push_back(vec_apt_struct{});  // an airport without runways or starts
    apt_lcl_to_wrl[++apt_lcl_max] = 1;
    const int codes[] = {44002,                // runway 1 of an airport with one runway
                         4001,                 // start location 1 of one
                         4200,                 // local item 1: no start location
                         44200,                // local item 1: no runway
                         4000 + 200 * 5,       // beyond the local list
                         164000,               // no band
                         2400,                 // no VOR in the region
                         2600};                // no NDB either
    for (int code : codes) {
        SCOPED_TRACE(code);
        init_flt_count = 0;
        APPLICATION_handlemenu(code);
        EXPECT_EQ(init_flt_count, 0);
    }
    EXPECT_NE(logged().find("lcl_rwy_ram out of range!"), std::string::npos);
    EXPECT_NE(logged().find("apt sel out of local range!"), std::string::npos);
    EXPECT_TRUE(alerts.seen.empty());
    EXPECT_EQ(gdone, 0);
}

TEST_F(Commands, APeerMayOnlyStartFlights)
{
    vec_nav.push_back(vec_nav_struct{});
    vor_lcl_to_wrl[vor_lcl_max = 0] = 0;
    chooser_answer = write("chosen.txt", "text");
    const int hostile[] = {208, 200, 1205, 1208, 2599, 4000, 999999, -1};
    for (int code : hostile) {
        SCOPED_TRACE(code);
        const std::string before = logged();
        SIM_network_command(code);
        EXPECT_GT(logged().size(), before.size());
    }
    EXPECT_EQ(gdone, 0);
    EXPECT_TRUE(chooser_calls.empty());
    EXPECT_EQ(init_flt_count, 0);
    EXPECT_EQ(wnd.top_win, WIN_MAIN);
    EXPECT_TRUE(alerts.seen.empty());
    EXPECT_FALSE(std::filesystem::exists(gen_path));

    EXPECT_EQ(SIM_network_command(CMD_VOR_STARTS), 1);
    EXPECT_EQ(init_flt_last_how, START_AT_POSITION);
}

// The airport window and the quick-flight window open with an empty search field, not with
// the file name last typed into the aircraft chooser.
TEST_F(Commands, AirportWindowsOpenWithAnEmptySearch)
{
    for (const int code : {408, 616}) {
        std::strcpy(g_cs_input, "Trainer.acf");
        wnd.top_win = WIN_MAIN;
        APPLICATION_handlemenu(code);
        EXPECT_NE(wnd.top_win, WIN_MAIN) << code;
        EXPECT_STREQ(g_cs_input, "") << code;
    }
    wnd.top_win = WIN_MAIN;
}

TEST_F(Commands, APeersSituationMustBeAPlainName)
{
    for (const char *name : {"../gen.prf", "a/b.sit", "a\\b.sit", "Output:x.sit", "", "..sit"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(SIM_network_situation(name), 0);
    }
    EXPECT_NE(logged().find("situation name was refused"), std::string::npos);
    EXPECT_TRUE(alerts.seen.empty());
    // A plain name is opened like a chosen one: here it is no situation, so the notice.
    write("bad.sit", "not a situation");
    EXPECT_EQ(SIM_network_situation("bad.sit"), 1);
    ASSERT_EQ(alerts.seen.size(), 1u);
    EXPECT_EQ(alerts.seen[0].lines[0], "This movie or situation is the wrong file format for this version of Vantrel!");
    EXPECT_EQ(init_flt_count, 0);
}

// What a peer asks for never waits behind a modal alert, which would hold every datagram after
// it (a leader's quit too) until someone pressed a key: a situation that is missing and the
// data dump of a key end in the log and on the message line. The user's own choice of the
// same missing file still gets its notice, which says the file is missing.
TEST_F(Commands, WhatAPeerAsksForEndsInTheLogAndOnTheMessageLineNeverInAnAlert)
{
    const links_services services_was = lnk_services;
    lnk_services = links_services{};
    lnk_services.network_situation = SIM_network_situation;
    lnk_services.handlekey = APPLICATION_handlekey;
    lnk_services.handlemenu = APPLICATION_handlemenu;
    UDP_close();
    UDP_set_port(0);
    net.use_ip[9] = 1;  // a master on this computer
    C_to_C("127.0.0.1", net.str_ipad_them[9]);
    UDP_init();
    set.key_map[KEY_CMD_DATA_DUMP] = '"';
    dvc.verbal_string[0] = 0;

    udp_peer::apply(udp_peer::datagram("KSTV", 0, "sit selection  missing.sit"));
    EXPECT_NE(std::string(dvc.verbal_string).find("This movie or situation file is missing:"), std::string::npos)
        << dvc.verbal_string;
    udp_peer::apply(udp_peer::datagram("CHAR", 0, "\""));
    EXPECT_EQ(prg.cycout, 1);
    EXPECT_NE(std::string(dvc.verbal_string).find("I will dump all the data"), std::string::npos) << dvc.verbal_string;
    EXPECT_TRUE(alerts.seen.empty());
    EXPECT_NE(logged().find("missing.sit"), std::string::npos) << logged();
    EXPECT_EQ(init_flt_count, 0);
    prg.cycout = 0;

    chooser_answer = (tmp.dir() / "gone.sit").string();
    APPLICATION_handlemenu(CMD_OPEN_SITUATION);
    ASSERT_EQ(alerts.seen.size(), 1u);
    EXPECT_EQ(alerts.seen[0].lines[0], "This movie or situation file is missing:");
    EXPECT_EQ(init_flt_count, 0);

    UDP_close();
    lnk_services = services_was;
}

TEST_F(Commands, ZoomStopsAtItsLimitsInViewsAndTerrainWindows)
{
    ren.view_type = CMD_VIEW_SPOT;
    for (int k = 0; k < 12; ++k) APPLICATION_handlemenu(CMD_ZOOM_IN);
    EXPECT_FLOAT_EQ(ren.zoom_req, 400.0f);
    for (int k = 0; k < 12; ++k) APPLICATION_handlemenu(CMD_ZOOM_OUT);
    EXPECT_FLOAT_EQ(ren.zoom_req, 1.0f);

    const struct {
        int win;
        float lo, hi;
    } windows[] = {{16, 0.05f, 1.5f}, {17, 0.2f, 1.0f}};
    for (const auto &w : windows) {
        SCOPED_TRACE(w.win);
        wnd.top_win = w.win;
        map3d_zoom = 1.0f;
        ren.zoom_req = 1.0f;
        APPLICATION_handlemenu(CMD_ZOOM_IN);
        EXPECT_FLOAT_EQ(map3d_zoom, 1.0f / 1.05f);
        EXPECT_FLOAT_EQ(ren.zoom_req, 2.0f);  // the view zooms too
        for (int k = 0; k < 100; ++k) APPLICATION_handlemenu(CMD_ZOOM_IN);
        EXPECT_FLOAT_EQ(map3d_zoom, w.lo);
        for (int k = 0; k < 100; ++k) APPLICATION_handlemenu(CMD_ZOOM_OUT);
        EXPECT_FLOAT_EQ(map3d_zoom, w.hi);
    }
    wnd.top_win = WIN_MAIN;
    ren.view_type = CMD_VIEW_CHASE;
    ren.circ_dist = 100.0f;
    ren.zoom_req = 1.0f;
    APPLICATION_handlemenu(CMD_ZOOM_IN);
    EXPECT_LT(ren.circ_dist, 100.0f);
    EXPECT_GT(ren.circ_dist, 89.9f);
    EXPECT_FLOAT_EQ(ren.zoom_req, 1.0f);
}

TEST_F(Commands, TheForwardViewChosenAgainLooksUpOnlyAfterTheFirstSecond)
{
    ren.view_type = CMD_VIEW_PANEL_LOWERED;
    msc.init_time = 0.5f;
    APPLICATION_handlemenu(CMD_VIEW_FORWARD);
    APPLICATION_handlemenu(CMD_VIEW_FORWARD);
    EXPECT_EQ(wnd.lookup_bol, 0);
    msc.init_time = 2.0f;
    APPLICATION_handlemenu(CMD_VIEW_FORWARD);
    EXPECT_EQ(wnd.lookup_bol, 1);
    APPLICATION_handlemenu(CMD_VIEW_FORWARD);
    EXPECT_EQ(wnd.lookup_bol, 0);
    APPLICATION_handlemenu(CMD_VIEW_FORWARD);
    APPLICATION_handlemenu(CMD_VIEW_CHASE);  // any other view lowers it
    EXPECT_EQ(wnd.lookup_bol, 0);
    EXPECT_EQ(ren.view_type, CMD_VIEW_CHASE);
}

TEST_F(Commands, TextPagesAndChecklistsKeepWhatFits)
{
    chooser_answer = write("long.txt", std::string(6000, 'x'));
    APPLICATION_handlemenu(CMD_OPEN_TEXT_PAGE);
    EXPECT_EQ(std::strlen(msc.buff_text_disp), 4999u);
    EXPECT_EQ(msc.show_text_disp, 1);
    EXPECT_EQ(msc.has_text_disp, 1);
    EXPECT_EQ(msc.has_checklist, 0);

    std::string list;
    for (int k = 0; k < 210; ++k) list += "  line " + std::to_string(k) + "\r\n\n   \n";
    chooser_answer = write("list.txt", list);
    APPLICATION_handlemenu(CMD_OPEN_CHECKLIST);
    EXPECT_EQ(msc.checklist_max, 200);
    EXPECT_STREQ(msc.buff_checklist[0], "line 0");
    EXPECT_STREQ(msc.buff_checklist[199], "line 199");
    EXPECT_EQ(msc.show_checklist, 1);
    EXPECT_EQ(msc.has_text_disp, 0);

    // A file that cannot be read: the display is emptied and shown.
    chooser_answer = (tmp.dir() / "gone.txt").string();
    APPLICATION_handlemenu(CMD_OPEN_CHECKLIST);
    EXPECT_EQ(msc.checklist_max, 0);
    EXPECT_STREQ(msc.buff_checklist[0], "");
    EXPECT_EQ(msc.show_checklist, 1);
}

TEST_F(Commands, SavingASituationLeavesTheAircraftPathAsItWas)
{
    char before[500];
    C_to_C(pln[0].path, before);
    chooser_answer = (tmp.dir() / "flight.sit").string();
    APPLICATION_handlemenu(CMD_SAVE_SITUATION);
    EXPECT_STREQ(pln[0].path, before);
    ASSERT_TRUE(std::filesystem::exists(chooser_answer));
    C_to_C("elsewhere", pln[0].path);
    char p[500];
    C_to_C(chooser_answer.c_str(), p);
    ASSERT_EQ(handle_prefs(4, PRF_READ, p), 1);
    EXPECT_STREQ(pln[0].path, before);  // stored below the installation, read back whole
}

TEST_F(Commands, SelectAirportByIdTakesTheLastMatchAndNeedsARunway)
{
    local_airport("KABC", 1, 0, 10.0f, 20.0f);
    local_airport("KXYZ", 1, 0, 30.0f, 40.0f);
    local_airport("KABC", 1, 0, 50.0f, 60.0f);
    C_to_C("KABC", msc.apt_id_str);
    select_airport_by_id();
    EXPECT_EQ(msc.loc_apt_wrl, 2);
    EXPECT_FLOAT_EQ(flt[0].lat, 50.0f);
    EXPECT_EQ(env.lat_sou, 49);
    EXPECT_EQ(env.lon_wes, 59);  // 58.5 rounds away from zero

    C_to_C("NONE", msc.apt_id_str);
    select_airport_by_id();
    EXPECT_EQ(msc.loc_apt_wrl, 2);

    vec_apt.clear();
    msc.loc_apt_wrl = 0;
    select_airport_by_id();  // nothing to index
    vec_apt.push_back(vec_apt_struct{});
    C_to_C("", msc.apt_id_str);
    select_airport_by_id();  // an airport without runways
    EXPECT_FLOAT_EQ(flt[0].lat, 50.0f);
}

TEST_F(Commands, TimePresetsSetTheSkyAndFlyFromTheirAirportWhenThereIsOne)
{
    APPLICATION_handlemenu(CMD_PRESET_STORM);  // no airport at all
    EXPECT_FLOAT_EQ(msc.zulu_time, 3600.0f);
    EXPECT_EQ(atm.cld_type[0], 4);
    EXPECT_FLOAT_EQ(atm.tstm_set, 0.2f);
    EXPECT_EQ(init_flt_count, 0);

    local_airport("KSBD", 1, 0, 34.09f, -117.24f);
    pln[0].num_tanks = 2;
    pln[0].m_fuel_tot = 100.0f;
    pln[0].tank_rat[0] = 0.1f;
    pln[0].tank_rat[1] = 0.9f;
    APPLICATION_handlemenu(CMD_PRESET_MIDDAY);
    EXPECT_FLOAT_EQ(msc.zulu_time, 72000.0f);
    EXPECT_EQ(msc.loc_apt_wrl, 0);
    EXPECT_NEAR(flt[0].lat, 34.09f, 0.01f);  // on the airport's runway
    EXPECT_EQ(env.lat_sou, 33);
    EXPECT_EQ(init_flt_last_where, START_ON_RUNWAY);
    EXPECT_FLOAT_EQ(flt[0].m_fuel[0], 10.0f);  // a quarter each, limited by the tank
    EXPECT_FLOAT_EQ(flt[0].m_fuel[1], 25.0f);
}

TEST_F(Commands, ThePlanetWeAreOnIsOnlyANotice)
{
    APPLICATION_handlemenu(CMD_FLY_ON_EARTH);
    ASSERT_EQ(alerts.seen.size(), 1u);
    EXPECT_EQ(alerts.seen[0].lines[0], "You are already flying on Earth!");
    EXPECT_EQ(init_flt_count, 0);
}

// With an aircraft in the installation, so that opened situations and movies fly.
class CommandsWithAircraft : public Commands {
protected:
    void SetUp() override
    {
        Commands::SetUp();
        static unsigned char scratch_image[4194304];
        if (!scratch_array) scratch_array = scratch_image;
        C_plus_C(app_path, "Aircraft:", acf_path);
        C_to_C((std::string(KESTOVAR_INSTALL_DIR) + "/Resources/bitmaps/").c_str(), bmp_path);
        std::memset(&pln[9], 0, sizeof pln[9]);
        sim_setupforlang(0);
        std::filesystem::create_directories(tmp.dir() / "Aircraft" / "Heavy Metal" / "B747-400 United");
        C_plus_C(app_path, set.default_acf_path, pln[9].path);
        C_to_C("N747UA", pln[9].tailnum);
        for (int &t : pln[9].ins_type) t = INS_EMPTY;
        ASSERT_EQ(IO_acf(1, 9, 0), 1);
        C_to_C(pln[9].path, pln[0].path);
        C_to_C(set.default_acf_name, pln[0].name);
    }
    // The test aircraft's own notices (an empty record) are not the bus's business.
    bool wrong_format_told() const
    {
        for (const auto &a : alerts.seen)
            if (a.lines[0].find("wrong file format") != std::string::npos) return true;
        return false;
    }
};

TEST_F(CommandsWithAircraft, AMovieOpensIntoPausedReplay)
{
    enable_peer(9);
    flt[0].lat = 34.0f;
    chooser_answer = (tmp.dir() / "flight.mov").string();
    char p[500];
    C_to_C(chooser_answer.c_str(), p);
    ASSERT_EQ(handle_prefs(5, PRF_WRITE, p), 1);
    APPLICATION_handlemenu(CMD_OPEN_MOVIE);
    EXPECT_EQ(init_flt_last_how, CMD_OPEN_MOVIE);
    EXPECT_EQ(set.replay_mode, 5);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].text, "sit selection  flight.mov");
    EXPECT_EQ(sent.back().text, "str_rep_pause  ");
    EXPECT_FALSE(wrong_format_told());
}

TEST_F(CommandsWithAircraft, APeersPlainSituationNameOpensFromTheSituationFolder)
{
    char p[500];
    C_plus_C(sit_path, "flight.sit", p);
    ASSERT_EQ(handle_prefs(4, PRF_WRITE, p), 1);
    EXPECT_EQ(SIM_network_situation("flight.sit"), 1);
    EXPECT_EQ(init_flt_last_how, CMD_OPEN_SITUATION);
    EXPECT_EQ(set.replay_mode, 0);
    EXPECT_FALSE(wrong_format_told());
}

// A situation keeps its weather: the seed and the rain grid as they were, even where the
// grid no longer matches what the seed alone makes (cells slid in by earlier shifts). A file
// from before (no weather kept) leaves the seed in effect and its grid.
TEST_F(CommandsWithAircraft, ASituationReopensWithTheWeatherItWasSavedWith)
{
    char p[500];
    C_plus_C(sit_path, "flight.sit", p);
    auto grid = [] { return std::vector<float>(&precip_grid[0][0], &precip_grid[0][0] + 256 * 256); };
    init_rand_rat();  // the table the grid is drawn from, as at start-up
    atm.rain_set = 0.6f;
    atm.weather_seed = 417;
    precip_grid_regenerate();
    for (int i = 0; i < 40; ++i) precip_grid[i][200] = 0.9f;  // not what seed 417 makes
    const std::vector<float> saved = grid();
    ASSERT_EQ(handle_prefs(4, PRF_WRITE, p), 1);

    for (bool older : {false, true}) {
        SCOPED_TRACE(older ? "a file that keeps no weather" : "a file that keeps its weather");
        if (older) {
            // The mark of a kept weather, the first reserved int before the grid, as 0.
            std::FILE *f = std::fopen(p, "r+b");
            ASSERT_NE(f, nullptr);
            const int zero = 0;
            std::fseek(f, 272914 - 256 * 256 * 4 - 98 * 4, SEEK_SET);
            std::fwrite(&zero, sizeof zero, 1, f);
            std::fclose(f);
        }
        atm.rain_set = 0.0f;
        atm.weather_seed = 418;
        precip_grid_regenerate();
        const std::vector<float> of_418 = grid();
        ASSERT_NE(of_418, saved);
        EXPECT_EQ(SIM_network_situation("flight.sit"), 1);
        EXPECT_EQ(init_flt_last_how, CMD_OPEN_SITUATION);
        EXPECT_FLOAT_EQ(atm.rain_set, 0.6f);
        EXPECT_EQ(atm.weather_seed, older ? 418 : 417);
        EXPECT_TRUE(grid() == (older ? of_418 : saved));
    }
}

}  // namespace

}  // namespace sim_commands_test
