// The simulator's window table: sizes and titles, the instructor's redirect, choosing an
// airport and the close actions.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "HL_MATH_FUN.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "LINKS.H"
#include "PILOT_IO.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "SIM_NET_WINDOWS.H"
#include "aircraft_tree.H"
#include "english_texts.H"
#include "io_temp_dir.H"
#include "frame_records.H"
#include "kept_record.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"
#include "shared_records.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace sim_windows_test {

namespace {

// One packet as udp_send_hook saw it: the four-character label, the payload as text, and the index
// and slot it was sent with.
struct packet {
    std::string label, text;
    int index, slot;
};
// SetUp's hook is a lambda without captures, so it has to record into a file-level vector. A test
// that counts packets must clear it after its own setup.
std::vector<packet> sent;

// The kept_record members are constructed before SetUp and destroyed after TearDown, so they span
// all the changes either of them makes, including TearDown's wipe of net. vec_apt and the hook are
// not among them and are reset by hand in both places.
class SimWindows : public ::testing::Test {
protected:
    // What these tests set, put back for the tests after them (the traffic test leaves slots
    // to fill and a deleted folder to fill them from).
    kept_record keep_set_{set}, keep_msc_{msc}, keep_env_{env}, keep_net_{net}, keep_con_{con};
    kept_record keep_pln_{pln}, keep_app_{app_path}, keep_acf_{acf_path};
    frame_records_copy keep_frame_;

    void SetUp() override
    {
        // Must come before clear_shared_records, or the copy put back in TearDown would hold the
        // cleared values.
        keep_frame_.take();
        kvtest::clear_shared_records();
        wnd.top_win = WIN_MAIN;
        prg.planet = 0;
        dsp.x_res_now = 1280;
        dsp.y_res_now = 1024;
        con.planet_rad = 6378145.0f;
        con.mtrstoft = 3.2808399f;
        for (int t : {350, 351, 352, 353, 364, 369, 630}) C_to_C(("T" + std::to_string(t)).c_str(), lng.text[t]);
        set.draw_aircrafts = 1;
        sent.clear();
        // The label is cut at four characters and the payload at len, so neither has to end in a
        // zero byte for the capture to be right.
        udp_send_hook = [](const char *label, int index, const char *data, int len, int slot) {
            sent.push_back({std::string(label, 4), std::string(data, static_cast<size_t>(len)), index, slot});
        };
        vec_apt.clear();
    }
    void TearDown() override
    {
        udp_send_hook = nullptr;
        vec_apt.clear();
        std::memset(&net, 0, sizeof net);
        wnd.top_win = WIN_MAIN;
        keep_frame_.put_back();
    }
    // Appends one airport with a single 10 by 10 runway; its index is its position in vec_apt, so
    // the first one added is airport 0. The height is in metres: 350 shows as 1148 ft in the
    // airport map's title.
    static void add_airport(const char *id, const char *name, float lat, float lon, float h_m)
    {
        vec_apt_struct a{};
        C_to_C(id, a.id);
        C_to_C(name, a.name);
        a.h = h_m;
        vec_rwy_struct r{};
        r.lat = lat;
        r.lon = lon;
        r.len = 10.0f;  // a pad of a runway: its start and its middle lie together
        r.width = 10.0f;
        a.rwy.push_back(r);
        vec_apt.push_back(a);
    }
};

TEST_F(SimWindows, EachWindowHasItsTitleAndSizeCentred)
{
    // Sizes are in a 1024 by 768 space, although SetUp makes the display 1280 by 1024. Window 1 is
    // 700 by 450, so it stands at (1024 - 700) / 2 = 162 across and (768 - 450) / 2 = 159 up.
    const struct {
        int id;
        const char *title;
        float dx, dy;
    } rows[] = {{1, "T350", 700, 450},   {2, "T351", 631, 328},   {3, "T353", 1024, 758}, {5, "T352", 620, 306},
                {22, "T630", 600, 426},  {24, "T369", 590, 356}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.id);
        SIM_startwind(r.id, "test");
        EXPECT_EQ(wnd.top_win, r.id);
        EXPECT_STREQ(wnd.wind_name, r.title);
        EXPECT_FLOAT_EQ(wnd.win_dx, r.dx);
        EXPECT_FLOAT_EQ(wnd.win_dy, r.dy);
        // Window 2 is 631 wide and would stand at 196.5, so the expected value goes through
        // intround to settle the half.
        EXPECT_FLOAT_EQ(wnd.win_x, static_cast<float>(intround((1024.0f - r.dx) / 2.0f)));
        EXPECT_FLOAT_EQ(wnd.win_y, static_cast<float>(intround((768.0f - r.dy) / 2.0f)));
    }
    // A zoom other than 1 shows that going back to the flight resets it. The flight also takes the
    // full 1280 of the display instead of a centred box, and has an empty name.
    ren.zoom_act = 3.0f;
    SIM_startwind(WIN_MAIN, "back to the flight");
    EXPECT_EQ(wnd.top_win, WIN_MAIN);
    EXPECT_FLOAT_EQ(wnd.win_dx, 1280.0f);
    EXPECT_STREQ(wnd.wind_name, "");
    EXPECT_FLOAT_EQ(ren.zoom_act, 1.0f);
}

TEST_F(SimWindows, MapWindowsFollowTheRegionWithinTheScreen)
{
    // A map window is the region in pixels plus a border of 184 by 82, capped at 1024 by 768. With
    // scale 0.003, 200000 wide gives 600 + 184 = 784 and 150000 high gives 450 + 82 = 532. A scale
    // of 0 leaves only the border.
    const struct {
        float scale, width, height;
        float dx, dy;
    } rows[] = {
        {0.0f, 1000.0f, 1000.0f, 184.0f, 82.0f},
        {0.003f, 200000.0f, 150000.0f, 784.0f, 532.0f},
        {0.0031f, 200000.0f, 150000.0f, 804.0f, 548.0f},  // 547.0 rounded to even
        {1.0f, 1.0e6f, 1.0e6f, 1024.0f, 768.0f},
    };
    for (const auto &r : rows) {
        con.mtrtopix = r.scale;
        // The region is laid evenly around zero, so the differences hix - lox and hiz - loz are
        // exactly the row's width and height.
        ren.lox = -r.width / 2;
        ren.hix = r.width / 2;
        ren.loz = -r.height / 2;
        ren.hiz = r.height / 2;
        for (int win : {15, 18, 23}) {
            float dx, dy;
            SIM_window_size(win, &dx, &dy);
            EXPECT_FLOAT_EQ(dx, r.dx) << win;
            EXPECT_FLOAT_EQ(dy, r.dy) << win;
        }
    }
    add_airport("KSBD", "San Bernardino", 34.1f, -117.2f, 350.0f);
    // Index into vec_apt of the airport the title names. The elevation is 350 m times 3.2808399 =
    // 1148.3, shown as 1148.
    msc.plt_apt_wrl = 0;
    char title[500];
    SIM_window_title(SIM_WIN_AIRPORT_MAP, title, sizeof title);
    EXPECT_STREQ(title, "San Bernardino (KSBD) elev 1148 ft.");
}

TEST_F(SimWindows, TheInstructorStationWatchesTheFlightOnItsMap)
{
    // With slot 9 in use, closing a window leads to the instructor's map instead of the flight.
    // Closing that map itself must still reach the flight, or the station could not leave it.
    net.use_ip[9] = 1;
    wnd.top_win = SIM_WIN_WEATHER;
    SIM_startwind(WIN_MAIN, "close weather");
    EXPECT_EQ(wnd.top_win, SIM_WIN_INSTRUCTOR_MAP);
    SIM_startwind(WIN_MAIN, "close map");
    EXPECT_EQ(wnd.top_win, WIN_MAIN);
}

TEST_F(SimWindows, ChoosingAnAirportMovesTheRegionAndStartsThere)
{
    // lat_sou and lon_wes are the region edges expected after the choice. The column where only
    // selects the expected heading: 123 when it equals START_AT_RAMP, otherwise the runway's 45.
    const struct {
        int planet, ramp, use_ip9;
        float lat, lon;
        int lat_sou, lon_wes, where;
    } rows[] = {
        {0, 0, 1, 34.1f, -117.2f, 33, -119, 401},
        {0, 1, 0, 34.1f, -117.2f, 33, -119, 400},
        {1, 0, 1, 10.3f, 20.1f, 8, 17, 401},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.planet * 10 + r.ramp);
        vec_apt.clear();
        add_airport("KSBD", "San Bernardino", r.lat, r.lon, 350.0f);
        // The runway's 45 degrees and the ramp's 123 lie far apart, so the heading check with its
        // 0.5 tolerance tells which of the two starts was used.
        vec_apt[0].rwy[0].psi_true = 45.0f;
        vec_apt[0].sta.push_back(vec_sta_struct{r.lat, r.lon, 123.0f, "Ramp"});
        prg.planet = r.planet;
        set.startup_on_ramp = r.ramp;
        net.use_ip[9] = r.use_ip9;
        C_to_C("127.0.0.1", net.str_ipad_them[9]);
        UDP_set_port(0);
        UDP_init();
        // Cleared after the network is set up, so that the count below covers only what choosing
        // the airport sends.
        sent.clear();
        // Serves as a marker for a flight start, which sets this time to 100. Zeroing it in each
        // round keeps an earlier round's start from passing for this one.
        flt[0].fail_tm_v[FAIL_VACUUM] = 0.0f;
        msc.loc_apt_wrl = 0;
        wnd.top_win = SIM_WIN_AIRPORT;
        SIM_startwind(WIN_MAIN, "select airport");
        EXPECT_EQ(env.lat_sou, r.lat_sou);
        EXPECT_EQ(env.lon_wes, r.lon_wes);
        // A flight started there: on the ramp facing the start location's heading, else on the runway.
        EXPECT_FLOAT_EQ(flt[0].fail_tm_v[FAIL_VACUUM], 100.0f);
        EXPECT_NEAR(flt[0].lat, r.lat, 1e-3);
        EXPECT_NEAR(flt[0].psi, r.where == START_AT_RAMP ? 123.0f : 45.0f, 0.5f);
        // Only a station with slot 9 in use passes the choice on: one KSTV packet to that slot,
        // with the airport's id at its end. The size is asserted first because sent[0] is read
        // next.
        if (r.use_ip9) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].label, "KSTV");
            EXPECT_EQ(sent[0].text, "apt placement  KSBD");
            EXPECT_EQ(sent[0].index, 0);
            EXPECT_EQ(sent[0].slot, 9);
        } else {
            EXPECT_TRUE(sent.empty());
        }
    }
    prg.planet = 0;
}

TEST_F(SimWindows, WithoutAnAirportToGoToTheChoiceIsCancelled)
{
    // A value the region would lose if the choice went through. With vec_apt empty, index 0 is
    // already out of range, as are 5 and -1, and all three must leave region and flight alone.
    env.lat_sou = 40;
    flt[0].fail_tm_v[FAIL_VACUUM] = 0.0f;  // a flight start would set it
    for (int index : {0, 5, -1}) {
        msc.loc_apt_wrl = index;
        SIM_startwind(WIN_MAIN, "select airport");
        EXPECT_EQ(env.lat_sou, 40);
        EXPECT_FLOAT_EQ(flt[0].fail_tm_v[FAIL_VACUUM], 0.0f);
    }
    add_airport("XNOR", "No runway", 0.0f, 0.0f, 0.0f);
    // Here the index is valid but the airport has neither a runway nor a ramp start, so there is
    // no place to put the aircraft and no flight may start.
    vec_apt[0].rwy.clear();
    msc.loc_apt_wrl = 0;
    SIM_startwind(WIN_MAIN, "select airport");
    EXPECT_FLOAT_EQ(flt[0].fail_tm_v[FAIL_VACUUM], 0.0f);
}

TEST_F(SimWindows, LeavingTheFlightServiceFilesOnlyToAKnownAirport)
{
    add_airport("KSBD", "San Bernardino", 34.1f, -117.2f, 350.0f);
    atc_clear_state();
    C_to_C("ZZZZ", atc_fp_dest);
    wnd.top_win = SIM_WIN_FLIGHT_SERVICE;
    // Emptied so that the sentence found below was spoken by this close. The unknown ZZZZ leaves
    // the plan unfiled; with KSBD the same close files it and sets atc_fp_apt to that airport's
    // index, 0.
    dvc.verbal_string[0] = 0;
    SIM_startwind(WIN_MAIN, "close");
    EXPECT_EQ(atc_plan_filed, 0);
    EXPECT_NE(std::string(dvc.verbal_string).find("I am unable to find an airport with that identifier."),
              std::string::npos);
    C_to_C("KSBD", atc_fp_dest);
    wnd.top_win = SIM_WIN_FLIGHT_SERVICE;
    SIM_startwind(WIN_MAIN, "close");
    EXPECT_EQ(atc_plan_filed, 1);
    EXPECT_EQ(atc_fp_apt, 0);
}

TEST_F(SimWindows, OpeningAndLeavingTheJoystickWindow)
{
    // Opening the window turns the recorded ranges inside out, minimum at 9999.9 and maximum at
    // -9999.9, so that the first reading within those limits can replace both.
    set.joyW_tab = 1;
    SIM_startwind(SIM_WIN_JOYSTICK, "open");
    EXPECT_FLOAT_EQ(msc.PFC_dat_min[8], 9999.9f);
    EXPECT_FLOAT_EQ(msc.PFC_dat_max[0], -9999.9f);
    // Once an axis is assigned to yaw, leaving the window switches automatic coordination off. dvc
    // is not among the fixture's kept_record members, so the test frees axis 6 itself.
    set.auto_coordinate_helos = 1;
    dvc.joy_AXIS_use[6] = JOY_AXIS_YAW;
    SIM_startwind(WIN_MAIN, "close");
    EXPECT_EQ(set.auto_coordinate_helos, 0);
    dvc.joy_AXIS_use[6] = JOY_AXIS_NONE;
}

TEST_F(SimWindows, MissingTrafficSlotsAreFilled)
{
    io_temp_dir tmp;
    alert_recorder alerts;
    ASSERT_TRUE(kvtest::write_bare_aircraft(tmp.dir() / "Aircraft" / "Traffic.acf"));
    C_to_C((tmp.dir().string() + "/").c_str(), app_path);
    C_plus_C(app_path, "Aircraft:", acf_path);
    // The count includes slot 0, so 4 means slots 1 to 3 need an aircraft and slot 4 stays empty.
    // Slot 2 already has a name and must keep it; the other two get the only file in the folder.
    set.draw_aircrafts = 4;
    for (int p = 0; p < PLANE_SLOTS; ++p) pln[p].name[0] = 0;
    C_to_C("Other.acf", pln[2].name);
    SIM_startwind(WIN_MAIN, "x");
    EXPECT_STREQ(pln[1].name, "Traffic.acf");
    EXPECT_STREQ(pln[2].name, "Other.acf");
    EXPECT_STREQ(pln[3].name, "Traffic.acf");
    EXPECT_STREQ(pln[4].name, "");
    for (int p = 1; p < 4; ++p) pln[p].name[0] = 0;
}

// Each simulator window's name is the row of its handler and of its English title: a name given
// the wrong number would open another window than it says.
TEST(SimWindowIds, EachNameIsTheRowOfItsHandlerAndTitle)
{
    // This test has no fixture, and loading the English texts overwrites lng, so it keeps its own
    // copy.
    kept_record keep_lng{lng};
    kvtest::load_english_texts();
    const struct {
        int win;
        sim_window_fn handler;  // null: the maps' shared handler
        const char *title;      // null: the airport's name
    } rows[] = {
        {SIM_WIN_CREDITS, credits_window, "Credits"},
        {SIM_WIN_AIRPORT, airport_window, "Select Airport"},
        {SIM_WIN_NET_DATA, net_data_window, "Data Output and Network"},
        {SIM_WIN_JOYSTICK, joystick_window, "Joystick and Equipment"},
        {SIM_WIN_SOUND, sound_window, "Sound"},
        {SIM_WIN_RENDERING, rendering_window, "Rendering Options"},
        {SIM_WIN_MOVIE, movie_window, "Movie"},
        {SIM_WIN_WEATHER, weather_window, "Weather"},
        {SIM_WIN_DATE_TIME, date_time_window, "Date and Time"},
        {SIM_WIN_WEAPONS, weapons_window, "Weight and Fuel"},
        {SIM_WIN_FAILURES, failures_window, "Equipment Failures"},
        {SIM_WIN_OPTIONS, options_window, "Options"},
        {SIM_WIN_QUICK_FLIGHT, quick_flight_window, "Quick Flight"},
        {SIM_WIN_SPECIAL_ACF, special_acf_window, "Special Start Aircraft"},
        {SIM_WIN_MAP, nullptr, "Local Map"},
        {SIM_WIN_TERRAIN_3D, terrain_3d_window, "3-D Terrain"},
        {SIM_WIN_GLOBE, globe_window, "Globe"},
        {SIM_WIN_INSTRUCTOR_MAP, nullptr, "Local Map"},
        {SIM_WIN_DATA_GRAPH, data_graph_window, "Data Graph"},
        {SIM_WIN_LOGBOOK, logbook_window, "Logbook"},
        {SIM_WIN_TEXT_PAGES, text_pages_window, "Instructions"},
        {SIM_WIN_PLANET_CONSTS, planet_consts_window, "Planet"},
        {SIM_WIN_AIRPORT_MAP, nullptr, nullptr},
        {SIM_WIN_FLIGHT_SERVICE, flight_service_window, "Flight Service"},
    };
    // The maps' handler is read from the table itself. Rows with a null handler must match it, and
    // the EXPECT_NE in the loop makes sure that no named handler is the maps' one.
    const sim_window_fn map = sim_window_row(SIM_WIN_MAP);
    ASSERT_NE(map, nullptr);
    // Holds the ids the rows cover. An id that no row covers shows up as a count of 0 in the loop
    // after the table.
    std::set<int> named;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.win);
        named.insert(r.win);
        EXPECT_EQ(sim_window_row(r.win), r.handler ? r.handler : map);
        EXPECT_NE(r.handler, map);
        char title[500];
        SIM_window_title(r.win, title, sizeof title);
        if (r.title) {
            EXPECT_STREQ(title, r.title);
        }
    }
    // Every window but the flight has a name, and no two names share one.
    for (int win = WIN_MAIN + 1; win < SIM_WINDOWS; ++win) EXPECT_EQ(named.count(win), 1u) << win;
    // The flight is no window of its own, so its row is null and callers must not call it
    // unchecked.
    EXPECT_EQ(sim_window_row(WIN_MAIN), nullptr);
}

}  // namespace

}  // namespace sim_windows_test
