// The simulator's per-frame update: weather limits, what goes to the peers and when, the
// replay ring, the frozen simulation under a window, and the ships.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "LINKS.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "udp_peer.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "IO_UTILS.H"
#include "shared_records.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace sim_update_test {

namespace {

// One call of the send hook. The length is that of the body alone, without the 6-byte head it gets
// on the wire.
struct packet {
    std::string label;
    int index, len, slot;
};
std::vector<packet> sent;

// Runs APPLICATION_update frame by frame on a clock set by hand and collects in sent what goes to
// the peers. SIM_update_reset makes the update forget what it keeps between frames, so tests with
// several rows call it before each row that has to begin with a first send.
class SimUpdate : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvtest::clear_shared_records();
        std::memset(replay_ring, 0, sizeof replay_ring);
        replay_ring_index = 0;
        plane_forces_reset();  // each test flies a new flight, as after init_flt
        wnd.top_win = WIN_MAIN;
        prg.planet = 0;
        prg.paused = 0;
        clk.prd = 0.05f;
        clk.elapsed_time = 0.0f;
        con.planet_rad = 6378145.0f;
        con.fttomtrs = 0.3048f;
        con.sl_P_pas = 101325.0f;
        atm.vis_rep = 10000.0f;
        // Both layers already meet the limits and stand far apart, so the update leaves them as
        // they are, and tests that count state packets see no change they didn't make.
        atm.base_h_MSL[0] = 1000.0f;
        atm.tops_h_MSL[0] = 2000.0f;
        atm.base_h_MSL[1] = 6000.0f;
        atm.tops_h_MSL[1] = 7000.0f;
        set.draw_aircrafts = 1;
        set.network_data_rate = 20.0f;
        msc.loc_apt_wrl = -1;
        vec_apt.clear();
        SIM_update_reset();
        sent.clear();
        udp_send_hook = [](const char *label, int index, const char *, int len, int slot) {
            sent.push_back({std::string(label, 4), index, len, slot});
        };
    }
    void TearDown() override
    {
        udp_send_hook = nullptr;
        plane_forces_reset();  // the weather rows fly through air no flight meets: nothing of it carries on
        kvtest::clear_shared_records();
        wnd.top_win = WIN_MAIN;
        clk.puff10 = clk.puff20 = 0;
    }
    static void peers(std::initializer_list<int> slots)
    {
        for (int s : slots) {
            net.use_ip[s] = 1;
            C_to_C("127.0.0.1", net.str_ipad_them[s]);
        }
        UDP_set_port(0);  // a free port: tests run side by side
        UDP_init();
    }
    // One frame of prd seconds. The two puffs are ticks that pace part of the sending; setting
    // them by hand lets a test choose the frames they fall on. The clock moves on first, so the
    // update already sees the new time.
    static void frame(int puff10, int puff20)
    {
        clk.puff10 = puff10;
        clk.puff20 = puff20;
        clk.elapsed_time += clk.prd;
        APPLICATION_update();
    }
    static int count(const char *label, int slot = -1)
    {
        int n = 0;
        for (const auto &p : sent) n += p.label == label && (slot < 0 || p.slot == slot);
        return n;
    }
};

TEST_F(SimUpdate, WeatherStaysWithinItsLimits)
{
    const float top = 99999.0f * 0.3048f;
    // In the first row the tops lie below the base and are lifted to 3000 + 304.8 = 3304.8; in the
    // second they come down to the base. In the third the base rises to 15.2 and the tops to 15.2
    // + 304.8 = 320. In the last the lower layer ends 609.6 below the ceiling, which leaves 304.8
    // for the gap and 304.8 for the upper layer.
    const struct {
        int type0;
        float base0, tops0, rain, vis;
        float want_base0, want_tops0, want_vis;
        int want_type0;
    } rows[] = {
        {2, 3000.0f, 1000.0f, 0.0f, 10000.0f, 3000.0f, 3304.8f, 10000.0f, 2},  // scattered: 304.8 m thick
        {1, 3000.0f, 9000.0f, 0.0f, 10000.0f, 3000.0f, 3000.0f, 10000.0f, 1},  // thin: no thickness
        {4, -50.0f, 100.0f, 0.0f, 10.0f, 15.2f, 320.0f, 185.2f, 4},            // floor at sea level, min visibility
        {0, 1000.0f, 2000.0f, 0.5f, 1.0e7f, 1000.0f, 2000.0f, 25.0f * 1852.0f, 4},  // rain makes it overcast
        {0, top, top, 0.0f, 5000.0f, top - 914.4f, top - 609.6f, 5000.0f, 0},  // the top of the sky
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.base0);
        atm.cld_type[0] = r.type0;
        atm.cld_type[1] = 0;
        atm.base_h_MSL[0] = r.base0;
        atm.tops_h_MSL[0] = r.tops0;
        atm.rain_set = r.rain;
        atm.vis_rep = r.vis;
        frame(0, 0);
        EXPECT_NEAR(atm.base_h_MSL[0], r.want_base0, 0.01f);
        EXPECT_NEAR(atm.tops_h_MSL[0], r.want_tops0, 0.01f);
        EXPECT_NEAR(atm.vis_rep, r.want_vis, 0.01f);
        EXPECT_EQ(atm.cld_type[0], r.want_type0);
        // The gap is 304.8 m; the tenth less allows for float rounding. The upper layer isn't set
        // back between rows, so it keeps the height the row before gave it.
        EXPECT_GE(atm.base_h_MSL[1], atm.tops_h_MSL[0] + 304.7f);
    }
    // A direction wraps round, 370 to 10, while a shear speed is cut to its limit, 80 to 50. Rain
    // can't be lighter than the storm: 0.2 becomes 0.7.
    atm.set_wind_dir_true[1] = 370.0f;
    atm.set_shear_spd_kts[2] = 80.0f;
    atm.tstm_set = 0.7f;
    atm.rain_set = 0.2f;
    frame(0, 0);
    EXPECT_NEAR(atm.set_wind_dir_true[1], 10.0f, 1e-3f);
    EXPECT_FLOAT_EQ(atm.set_shear_spd_kts[2], 50.0f);
    EXPECT_FLOAT_EQ(atm.rain_set, 0.7f);
}

TEST_F(SimUpdate, AWeatherChangeReachesEachPeerOnceOneATick)
{
    peers({0, 1, 2, 3, 4, 5, 9});
    // Seven peers at one a tick need seven ticks; the six frames left over would show a second
    // round.
    for (int k = 0; k < 13; ++k) frame(1, 0);
    for (int s : {0, 1, 2, 3, 4, 5, 9}) EXPECT_EQ(count("STAT", s), 1) << s;
    EXPECT_EQ(count("STAT"), 7);
    for (int k = 0; k < 26; ++k) frame(1, 0);
    EXPECT_EQ(count("STAT"), 7);  // nothing changed since
    // One send per tick at most.
    sent.clear();
    atm.vis_rep = 3000.0f;
    for (int k = 0; k < 13; ++k) {
        const size_t before = sent.size();
        frame(1, 0);
        int stats = 0;
        for (size_t i = before; i < sent.size(); ++i) stats += sent[i].label == "STAT";
        EXPECT_LE(stats, 1);
    }
    EXPECT_EQ(count("STAT"), 7);
    for (const auto &p : sent)
        if (p.label == "STAT") {
            EXPECT_EQ(p.len, 1568);
        }
}

TEST_F(SimUpdate, TheOtherPlayerGetsOurPlaneAsIndexOneAtTwentyHertz)
{
    peers({0});
    set.draw_aircrafts = 2;
    C_plus_C(app_path, "Aircraft:Ours.acf", pln[0].path);
    C_plus_C(app_path, "Aircraft:Theirs.acf", pln[1].path);
    // Both puffs fall on every second frame, 100 times in 200 frames, so 100 snapshots mean that
    // the sending follows the tick and not the frame.
    for (int k = 0; k < 200; ++k) frame(k % 2 == 0, k % 2 == 0);
    int snaps = 0;
    for (const auto &p : sent) {
        if (p.label == "SNAP") {
            ++snaps;
            EXPECT_EQ(p.index, 1);
            EXPECT_EQ(p.len, 200);
        }
        if (p.label == "PATH") {
            EXPECT_EQ(p.index, 1);  // plane 0 under index 1, never plane 1
        }
    }
    EXPECT_EQ(snaps, 100);
    EXPECT_GT(count("PATH"), 0);
}

TEST_F(SimUpdate, DataRateIsKeptBetweenOneAndFiftyASecond)
{
    peers({12});
    set.data_to_internet[3] = 1;
    const struct {
        float rate;
        int sends;
    } rows[] = {{0.0f, 1}, {80.0f, 50}, {200.0f, 50}, {10.0f, 10}};
    for (const auto &r : rows) {
        SIM_update_reset();
        sent.clear();
        set.network_data_rate = r.rate;
        // With frames of 0.005 s, 200 make one second and 50 sends come out at one in four frames.
        // The fixture's 0.05 s would give only 20 frames to send in.
        clk.prd = 0.005f;
        clk.elapsed_time = 100.0f;
        frame(0, 0);  // the first send
        sent.clear();
        for (int k = 0; k < 200; ++k) frame(k % 10 == 0, k % 5 == 0);  // one second
        EXPECT_NEAR(count("DATA"), r.sends, 1) << r.rate;
        EXPECT_EQ(count("DATA"), static_cast<int>(sent.size())) << "the data receiver gets nothing else";
    }
}

TEST_F(SimUpdate, ManyDataRowsGoInPacketsOfAtMost77AndOnlyRowsThatExist)
{
    peers({12});
    // The last two cases send the same: only 107 rows exist, so 200 selected still give 77 + 30. A
    // row takes 36 bytes, which makes a full packet 77 * 36 = 2772.
    const struct {
        int selected;  // rows 0 .. selected - 1
        std::vector<int> rows_a_packet;
    } cases[] = {{77, {77}}, {78, {77, 1}}, {107, {77, 30}}, {200, {77, 30}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.selected);
        SIM_update_reset();
        sent.clear();
        for (int j = 0; j < 200; ++j) set.data_to_internet[j] = j < c.selected;
        frame(0, 0);
        ASSERT_EQ(sent.size(), c.rows_a_packet.size());
        for (size_t k = 0; k < sent.size(); ++k) EXPECT_EQ(sent[k].len, c.rows_a_packet[k] * 36);
    }
}

TEST_F(SimUpdate, SelectedRowsReachAReceiverOverLoopbackInPacketsOf77)
{
    const udp_peer::socket receiver;
    UDP_set_port(0);
    udp_peer::point_slot(12, receiver.port);
    UDP_init();
    const struct {
        int selected;
        std::vector<size_t> rows_a_packet;
    } cases[] = {{78, {77, 1}}, {107, {77, 30}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.selected);
        SIM_update_reset();
        receiver.take_all();
        for (int j = 0; j < 200; ++j) set.data_to_internet[j] = j < c.selected;
        frame(0, 0);
        const auto got = receiver.take_all();
        ASSERT_EQ(got.size(), c.rows_a_packet.size());
        int next_row = 0;
        for (size_t p = 0; p < got.size(); ++p) {
            ASSERT_EQ(got[p].size(), 6 + 36 * c.rows_a_packet[p]);
            for (size_t r = 0; r < c.rows_a_packet[p]; ++r) {
                int index;
                // The number is copied out, because a row that starts at byte 6 isn't sure to be
                // aligned for an int. next_row runs on from packet to packet, so the second has to
                // begin with row 77.
                std::memcpy(&index, got[p].data() + 6 + 36 * r, 4);
                EXPECT_EQ(index, next_row++);
            }
        }
    }
}

TEST_F(SimUpdate, SelectionsBeyondTheTableOrTheGraphsRoomFly)
{
    // As a hand-edited preference file may leave them: six graph rows and more, rows past 106.
    std::FILE *was = data_out;
    // A temporary file takes the disk output. The checks below are all EXPECTs, which go on after
    // a failure, so the old file is put back even then.
    data_out = std::tmpfile();
    for (int j : {4, 10, 12, 15, 16, 17, 150, 199}) set.data_to_graph[j] = 1;  // values of factor 1
    set.data_to_disk[3] = set.data_to_disk[150] = 1;
    set.data_to_screen[199] = 1;
    reset_data_io();
    msc.init_time = 4.0f;
    for (int k = 0; k < 5; ++k) frame(1, 1);
    EXPECT_EQ(set.data_disk_on, 1);
    EXPECT_GT(data_graph_time[data_graph_next], 4.0f);
    // -999 is taken as the mark of a place without a value. Eight rows are selected, yet all five
    // places checked must have got one.
    for (int slot = 0; slot < 5; ++slot) EXPECT_NE(data_graph_history[slot][0][data_graph_next], -999.0f) << slot;
    std::fclose(data_out);
    data_out = was;
}

TEST_F(SimUpdate, ExternalVisualsGetEveryPlanesSnapshotEveryFrame)
{
    peers({1});
    set.draw_aircrafts = 2;
    // No puff is set: unlike the other player in slot 0, a visual gets its snapshots without
    // waiting for a tick, our own plane included.
    for (int k = 0; k < 10; ++k) frame(0, 0);
    int snaps[2] = {0, 0};
    for (const auto &p : sent)
        if (p.label == "SNAP" && p.slot == 1 && p.index >= 0 && p.index < 2) ++snaps[p.index];
    EXPECT_EQ(snaps[0], 10);
    EXPECT_EQ(snaps[1], 10);
    EXPECT_EQ(count("SNAP"), 20);
}

TEST_F(SimUpdate, AWorldChangeAboveItsThresholdOrAnOpenedWindowSchedulesAState)
{
    // 40 and 60 m lie on either side of the threshold without fixing its exact value. The window
    // row changes no weather, yet a state goes out.
    const struct {
        const char *what;
        std::function<void()> change;
        int stats;
    } rows[] = {{"cloud tops 40 m higher", [] { atm.tops_h_MSL[1] += 40.0f; }, 0},
                {"cloud tops 60 m higher", [] { atm.tops_h_MSL[1] += 60.0f; }, 1},
                {"a window opened", [] { wnd.top_win = SIM_WIN_SOUND; }, 1}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        peers({0});
        for (int k = 0; k < 13; ++k) frame(1, 0);  // the first state goes out
        sent.clear();
        r.change();
        for (int k = 0; k < 13; ++k) frame(1, 0);
        EXPECT_EQ(count("STAT", 0), r.stats);
        wnd.top_win = WIN_MAIN;
    }
}

TEST_F(SimUpdate, ThePeersPacketsOnTheWire)
{
    const udp_peer::socket visual, receiver;
    UDP_set_port(0);
    udp_peer::point_slot(1, visual.port);
    udp_peer::point_slot(12, receiver.port);
    UDP_init();
    set.draw_aircrafts = 2;
    set.data_to_internet[0] = set.data_to_internet[5] = 1;
    C_plus_C(app_path, "Aircraft:Ours.acf", pln[0].path);
    for (int k = 0; k < 30; ++k) frame(1, 1);
    std::map<std::string, int> labels;
    for (const auto &d : visual.take_all()) {
        ASSERT_GE(d.size(), 7u);
        const std::string label(d.begin(), d.begin() + 4);
        ++labels[label];
        // Byte 4 is the index as a plain number and byte 5 the character '0'; the body starts at
        // byte 6.
        EXPECT_EQ(d[5], '0') << label;
        if (label == "STAT") {
            EXPECT_EQ(d.size(), 6u + 1568u);
            EXPECT_EQ(d[4], 0);
        }
        if (label == "SNAP") {
            EXPECT_EQ(d.size(), 6u + 200u);
            EXPECT_LT(d[4], 2);
        }
        if (label == "PATH" && d[4] == 0) {
            // The length is given because the closing zero is sent too: 17 characters and the zero
            // make 18. The path goes without app_path, which belongs to this installation only.
            EXPECT_EQ(std::string(d.begin() + 6, d.end()), std::string("Aircraft:Ours.acf\0", 18));
        }
    }
    EXPECT_GE(labels["STAT"], 1);
    EXPECT_EQ(labels["SNAP"], 60);  // two planes, every frame
    EXPECT_GT(labels["PATH"], 0);
    // The lookups above add their label even when it never came, so only a fourth label can make
    // this fail: DATA must not reach a visual.
    EXPECT_EQ(labels.size(), 3u);
    const auto data = receiver.take_all();
    ASSERT_FALSE(data.empty());
    for (const auto &d : data) {
        EXPECT_EQ(std::string(d.begin(), d.begin() + 4), "DATA");
        EXPECT_EQ(d.size(), 6u + 2u * 36u);
    }
}

TEST_F(SimUpdate, AnOpenWindowFreezesTheFlight)
{
    peers({1});
    flt[0].vx = 10.0f;
    flt[0].y = 1000.0f;  // clear of the ground, whatever aircraft slot 0 holds
    wnd.top_win = SIM_WIN_SOUND;
    for (int k = 0; k < 10; ++k) frame(1, 1);
    EXPECT_FLOAT_EQ(flt[0].x, 0.0f);
    EXPECT_EQ(count("SNAP"), 0);
    EXPECT_EQ(replay_ring_index, 0);
    net.use_ip[7] = 1;  // a master this copy follows keeps the ring going
    frame(1, 1);
    EXPECT_EQ(replay_ring_index, 1);
    wnd.top_win = WIN_MAIN;
    net.use_ip[7] = 0;
    frame(1, 1);
    EXPECT_GT(flt[0].x, 0.0f);
    // One plane is drawn, so one frame with the window closed gives one snapshot. The count also
    // shows that the frame with slot 7 in use sent none.
    EXPECT_EQ(count("SNAP"), 1);
    EXPECT_EQ(replay_ring_index, 2);
}

TEST_F(SimUpdate, TheRingMarksItsEndAndTheFirstFifthOfASecond)
{
    // 0.1 s is within the first fifth of a second, so the record at index 1 gets time 0 although
    // the clock says 5. The place after it is zeroed as well, which is why the old 9 at index 2
    // must go.
    msc.init_time = 0.1f;
    clk.net_time = 5.0f;
    replay_ring[2].net_time = 9.0f;
    frame(1, 0);
    EXPECT_EQ(replay_ring_index, 1);
    EXPECT_FLOAT_EQ(replay_ring[1].net_time, 0.0f);
    EXPECT_FLOAT_EQ(replay_ring[2].net_time, 0.0f);
    msc.init_time = 1.0f;
    // The record is the frame's state before the plane moves (flying advances the clock).
    const float recorded = clk.net_time;
    frame(1, 0);
    EXPECT_FLOAT_EQ(replay_ring[2].net_time, recorded);
}

TEST_F(SimUpdate, ShipsTurnAtLandAndAtTheGridEdge)
{
    set.show_ships = 1;
    env.lat_sou = 10;
    env.lon_wes = 20;
    shift_scenery(1);
    for (auto &col : regn_landuse)
        for (int &c : col) c = 14;
    const struct {
        float x_frac, z_frac, psi;
        bool paint_land_east;
        bool turns;
    } rows[] = {
        {0.5f, 0.5f, 90.0f, false, false},  // open water ahead
        {0.5f, 0.5f, 90.0f, true, true},    // land painted east
        {0.99f, 0.5f, 90.0f, false, true},  // the grid's east edge
        {0.5f, 0.01f, 0.0f, false, false},  // near the south edge, heading north
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.x_frac * 1000 + r.psi);
        // x_frac counts from the west edge. z_frac counts from the south edge, where z is largest,
        // so it is taken off hiz: 0.01 lies just inside that edge.
        env.boat_x[0] = ren.lox + r.x_frac * (ren.hix - ren.lox);
        env.boat_z[0] = ren.hiz - r.z_frac * (ren.hiz - ren.loz);
        env.boat_psi[0] = r.psi;
        env.boat_x[1] = 1.0e9f;  // out of the region
        SIM_update_reset();
        frame(0, 0);  // the first look-up caches the boat's cell
        if (r.paint_land_east)
            for (int c = 226; c < 240; ++c)
                for (int row = 0; row <= 400; ++row) regn_landuse[c][row] = 5;
        frame(0, 0);
        EXPECT_EQ(env.boat_vpsi[0] > 0.0f, r.turns);
        // The grid goes back to water, or the painted land would still be there for the rows that
        // follow.
        for (auto &col : regn_landuse)
            for (int &c : col) c = 14;
    }
}

}  // namespace

namespace {

TEST_F(SimUpdate, TheBrakeReleasesWaitingStartsAndTheWireLetsGoWhateverTheScreenShows)
{
    // The cases lie on either side of a limit. A brake of 0.4 lets go and 0.5 holds. The wire lets
    // go at a speed of 1.9 but not at 2.1, or at a slip of -91 but not at 89. Its cases keep the
    // brake at 1, so the brake plays no part in that release.
    struct row {
        const char *what;
        int *flag;
        float brake, speed, slip;
        int *then_set;  // the flag the release sets, or null
        int held;       // the waiting flag afterwards
    } cases[] = {
        {"catapult, brake off", &set.catapult_hooked, 0.4f, 0.0f, 0.0f, &set.catapult_firing, 0},
        {"catapult, brake on", &set.catapult_hooked, 0.5f, 0.0f, 0.0f, nullptr, 1},
        {"tow, brake off", &set.aerotow_on, 0.4f, 0.0f, 0.0f, &set.towline_on, 0},
        {"tow, brake on", &set.aerotow_on, 0.5f, 0.0f, 0.0f, nullptr, 1},
        {"winch, brake off", &set.winch_on, 0.4f, 0.0f, 0.0f, &set.winch_reeling, 0},
        {"winch, brake on", &set.winch_on, 0.5f, 0.0f, 0.0f, nullptr, 1},
        {"wire, stopped", &set.wire_caught, 1.0f, 1.9f, 0.0f, nullptr, 0},
        {"wire, slewed round", &set.wire_caught, 1.0f, 30.0f, -91.0f, nullptr, 0},
        {"wire, still rolling", &set.wire_caught, 1.0f, 2.1f, 0.0f, nullptr, 1},
        {"wire, slewed but not round", &set.wire_caught, 1.0f, 30.0f, 89.0f, nullptr, 1},
    };
    for (int window : {0, 5}) {
        for (const row &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (window ? " under a window" : ""));
            set.catapult_hooked = set.catapult_firing = set.aerotow_on = set.towline_on = 0;
            set.winch_on = set.winch_reeling = set.wire_caught = 0;
            // -1 can't be an elapsed time here, so it shows whether the release wrote the clock:
            // it stays while the brake holds and becomes clk.elapsed_time once the catapult fires.
            set.catapult_time = -1.0f;
            wnd.top_win = window;
            prg.paused = 1;  // the flight stands still: only the releases act
            *c.flag = 1;
            flt[0].parkbrake = c.brake;
            flt[0].V_msc = c.speed;
            flt[0].beta = c.slip;
            frame(0, 0);
            EXPECT_EQ(*c.flag, c.held);
            if (c.then_set) {
                EXPECT_EQ(*c.then_set, 1);
            }
            if (c.flag == &set.catapult_hooked) {
                EXPECT_FLOAT_EQ(set.catapult_time, c.held ? -1.0f : clk.elapsed_time);
            }
        }
    }
    prg.paused = 0;
}

}  // namespace

}  // namespace sim_update_test
