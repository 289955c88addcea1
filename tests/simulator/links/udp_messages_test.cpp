// Received network messages: every label in both byte orders, the drops of bad ones, and
// who may send what.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IO_UTILS.H"
#include "LINKS.H"
#include "SCENERY.H"
#include "aircraft_tree.H"
#include "io_temp_dir.H"
#include "runway_fixture.H"
#include "udp_peer.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "IO_PRF.H"
#include "shared_records.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace links_udp_messages_test {

namespace {

using bytes = std::vector<unsigned char>;

// What the handlers asked of the shell.
struct calls {
    // These lists fill only through the services and the send hook that fresh() installs. Keys,
    // menus and commands are kept apart so a test can tell which entry a message went through: a
    // peer's "menu selection" must land in commands, while a quit lands in menus.
    std::vector<int> keys, menus, commands, traffic, snaps;
    std::vector<std::pair<int, int>> flights;
    std::vector<std::string> situations;
    struct placed {
        int p;
        float psi, x, y, z, v;
    };
    std::vector<placed> planes;
    // Only the first of the two snapshots handed to snapshot_unpack is kept, and each call
    // replaces the one before. The plane numbers of the calls pile up in snaps.
    snap_struct last_snap;
    // A packet caught by udp_send_hook on its way to a slot. The data is copied by its length
    // rather than as a C string, so zero bytes inside it are kept and its padding can be compared
    // exactly.
    struct sent {
        std::string label;
        int index, slot;
        std::string data;
    };
    std::vector<sent> packets;
} rec;

// A record's bytes as a peer puts them on the wire: every 4-byte group but the text groups
// reversed for a big-endian peer.
template <class T>
bytes wire(const char *label, int index, const T &r, bool big, std::initializer_list<int> text_groups = {})
{
    // The record goes in with this machine's own byte order and the order mark '0'. For a
    // big-endian peer the mark is '1' and the groups are turned round below, so both forms stand
    // for the same values and one check serves both.
    bytes d = udp_peer::datagram(label, index, &r, sizeof r, big ? '1' : '0');
    if (!big) return d;
    // Group g covers bytes 6 + 4g to 6 + 4g + 3, since the header takes the first 6 bytes. The
    // condition lets only whole groups through: a payload of 35 bytes has 8 groups reversed and
    // its last 3 bytes left as they are.
    for (size_t g = 0; 6 + 4 * g + 4 <= d.size(); ++g) {
        bool text = false;
        // Text groups are counted in the payload from 0, not in the datagram. A text group missing
        // from the list would be reversed on the wire and its letters would arrive out of order.
        for (int t : text_groups) text = text || static_cast<size_t>(t) == g;
        if (!text) {
            std::swap(d[6 + 4 * g], d[6 + 4 * g + 3]);
            std::swap(d[6 + 4 * g + 1], d[6 + 4 * g + 2]);
        }
    }
    return d;
}
// A payload that is text throughout has no groups to reverse, so the two byte orders differ only
// in the mark in the header. A payload that mixes text and numbers goes through wire() with its
// text groups listed.
bytes text_wire(const char *label, int index, const std::string &text, bool big)
{
    return udp_peer::datagram(label, index, text, big ? '1' : '0');
}

// Written with the first part of the address in the highest byte, whatever the order on the wire.
// It must name the same address as the text fresh() puts in slot 9, or the tests' usual sender
// would be refused as a stranger.
const unsigned peer_9 = 0x0A000009u;   // 10.0.0.9, slot 9's address
const unsigned stranger = 0xC0A80105u; // 192.168.1.5, no slot's

class UdpMessages : public ::testing::Test {
protected:
    io_temp_dir tmp;
    alert_recorder alerts;
    // The temporary stream that stands in for vantrel_out during a test; logged() reads it back.
    // log_was holds the stream that was there before.
    std::FILE *log = nullptr;
    std::FILE *log_was = nullptr;
    links_services services_was;
    display_struct display_was = dsp;  // GSET changes the display asked for
    std::string app;

    void SetUp() override
    {
        log_was = vantrel_out;
        // Replaced before UDP_close and fresh() run, so what the network code logs from here on
        // goes to the temporary stream and not to the program's own log.
        vantrel_out = log = std::tmpfile();
        services_was = lnk_services;
        app = tmp.dir().string() + "/";
        // The installation path must be in place before acf_path is built from it, and both before
        // any PATH message is handled, because the aircraft are looked for under the temporary
        // folder.
        C_to_C(app.c_str(), app_path);
        C_plus_C(app_path, "Aircraft:", acf_path);
        app_id = APP_VANTREL;
        UDP_close();  // a fresh start: the ring empty, the refusals untold
        UDP_set_port(0);
        fresh();
        // An address of this computer is heard as this computer, never as a stranger.
        unsigned own[PLAT_HOST_ADDRESSES];
        const int n = PLAT_host_ipv4_all(own, PLAT_HOST_ADDRESSES);
        for (int k = 0; k < n; ++k) ASSERT_NE(own[k], stranger) << "this computer holds the tests' stranger address";
    }
    void TearDown() override
    {
        UDP_process();  // nothing left for the next test
        udp_send_hook = nullptr;
        lnk_services = services_was;
        // The global goes back to its old stream before the temporary one is closed, so
        // vantrel_out at no time points at a closed stream.
        vantrel_out = log_was;
        std::fclose(log);
        dsp = display_was;
        vec_apt.clear();
        kvtest::clear_shared_records();
        wnd.top_win = WIN_MAIN;
        prg.track_net = 0;
    }

    // The world each case starts from.
    void fresh()
    {
        // Brings back the same starting point however many cases ran before. The order matters:
        // records are cleared first, then filled, then the addresses are parsed, and the counters
        // and recorders start last.
        rec = calls{};
        kvtest::clear_shared_records();
        std::memset(&ren, 0, sizeof ren);
        std::memset(net_data_rcv, 0, sizeof net_data_rcv);
        std::memset(net_data_values, 0, sizeof net_data_values);
        C_to_C("Mine.acf", pln[0].name);
        // Three aircraft, planes 0 to 2, is the limit several cases lean on: a position for plane
        // 1 is applied, one for plane 5 is passed over, and an ALLP with index 5 moves only the
        // first three.
        set.draw_aircrafts = 3;
        prg.planet = 0;
        wnd.top_win = WIN_MAIN;
        prg.paused = 0;
        // Not zero, so a time stamp taken from the clock can be told from a field nobody wrote.
        // The keep-alive case expects exactly this 500 in con_time.
        clk.elapsed_time = 500.0f;
        clk.puff10 = 0;
        con.planet_rad = 6378145.0f;
        // This region has its middle at latitude 34 and longitude -116.5. A message with that
        // reference leaves 33 and -118 standing; a latitude of 35 moves lat_sou to 34.
        env.lat_sou = 33;
        env.lon_wes = -118;
        vec_apt.clear();
        vec_apt_struct a{};
        C_to_C("KSBD", a.id);
        a.type = 1;
        // Two runways, so index 1 is the last good one and the TRAI with runway 2 must be refused.
        // They differ in place and heading, so a start on the wrong one would show in the
        // latitude.
        a.rwy.push_back(test_runway("06", 34.09f, -117.25f, 60.0f, 3000.0f));
        a.rwy.push_back(test_runway("24", 34.10f, -117.23f, 240.0f, 3000.0f));
        vec_apt.push_back(a);
        // The hash is built from vec_apt, so it has to be rebuilt after the airport is added; "apt
        // placement" finds KSBD by its name.
        apt_hash_rebuild();
        // Slot 9 is a peer this copy hears, slots 1 and 4 external visuals; with no port
        // nothing leaves for them, the test sees the packets in udp_send_hook.
        for (int s : {9, 1, 4}) net.use_ip[s] = 1;
        C_to_C("10.0.0.9", net.str_ipad_them[9]);
        C_to_C("10.0.0.1", net.str_ipad_them[1]);
        C_to_C("10.0.0.4", net.str_ipad_them[4]);
        // The address texts are parsed here, so this has to come after they are written. Changing
        // a text later has no effect on who is heard until UDP_init runs again, which is why the
        // tests that add peers call it themselves.
        UDP_init();
        // Zeroed after UDP_init, so the counts a test reads start from its own first datagram.
        // Many checks compare them with exact numbers.
        udp_count = udp_counters{};
        // Emptied first, so that of the services only those set below are the tests' own; none is
        // carried over from SetUp or from an earlier case.
        lnk_services = links_services{};
        // The flight model's build stands in for the simulator's whole load.
        lnk_services.load_aircraft = [](int p) { return load_plane(p); };
        lnk_services.handlekey = [](int kind, int key) {
            // Only calls of kind 0 are recorded; calls of another kind leave no trace in rec.
            if (kind == 0) rec.keys.push_back(key);
        };
        lnk_services.handlemenu = [](int code) { rec.menus.push_back(code); };
        lnk_services.network_command = [](int code) {
            rec.commands.push_back(code);
            return 1;
        };
        lnk_services.network_situation = [](const char *name) {
            rec.situations.push_back(name);
            return 1;
        };
        lnk_services.init_flt = [](int how, int where) { rec.flights.push_back({how, where}); };
        lnk_services.init_plane_slot = [](int p, float, float psi, float, float x, float y, float z, float v) {
            rec.planes.push_back({p, psi, x, y, z, v});
        };
        lnk_services.load_traffic_plane = [](int p) { rec.traffic.push_back(p); };
        lnk_services.snapshot_unpack = [](snap_struct a, snap_struct, float, int, int p) {
            rec.snaps.push_back(p);
            rec.last_snap = a;
            return 1;
        };
        // The hook gets the label as four characters and the data with its length, so both are
        // copied by count and neither needs an ending zero.
        udp_send_hook = [](const char *label, int index, const char *data, int len, int slot) {
            rec.packets.push_back({std::string(label, 4), index, slot, std::string(data, static_cast<size_t>(len))});
        };
    }

    // Gives the whole log since SetUp, not only the new part. A test that wants the lines of one
    // step notes the size first and cuts the text there afterwards. The flush comes first so that
    // lines still in the stream's buffer are not missed.
    std::string logged()
    {
        std::fflush(log);
        return read_stream(log);
    }
};

// A world state that passes every range check. The tests for bad values start from it and spoil
// one field, so it must stay acceptable: a value out of range here would make those tests pass for
// the wrong reason.
stat_struct sample_stat()
{
    stat_struct s{};
    s.paused = 1;
    s.numacf = 4;
    s.z_time = 3600.5f;
    // A fraction on purpose: the day must arrive rounded, 100.4 as 100. The wave direction does
    // the same the other way, 270.6 as 271, so a mere cut would be noticed.
    s.local_date = 100.4f;
    s.cld_type[0] = 4;
    s.cld_type[1] = 2;
    s.tops_h_MSL[0] = 3000.0f;
    s.base_h_MSL[0] = 1000.0f;
    s.set_wind_alt_mtrs[2] = 9000.0f;
    s.set_wind_dir_true[1] = 270.0f;
    s.set_wind_spd_kts[1] = 25.0f;
    s.set_shear_spd_kts[0] = 5.0f;
    s.vis_rep = 12000.0f;
    s.rain_set = 0.3f;
    s.tstm_set = 0.1f;
    s.weather_seed = 77;
    s.sl_T_cel = 21.0f;
    s.sl_P_pas = 101000.0f;
    s.wave_amp = 1.5f;
    s.wave_dir = 270.6f;
    // Sent as failed so that the test can show it is not taken over: the sender holds slot 9 and
    // no instructor station is set up, so the receiver's own altimeter must stay as it was.
    s.fail_stat[FAIL_ALTIMETER] = FAIL_MODE_FAILED;
    s.fail_tm_v[FAIL_ALTIMETER] = 1.5f;
    s.m_fuel[1] = 200.0f;
    s.m_fixed = 80.0f;
    s.cgz_ref_to_default = 0.2f;
    return s;
}

// ---- Every label, both byte orders ----------------------------------------------------------

struct label_case {
    // A case is run in a fixed order: fresh(), then make, then the datagram is fed and processed,
    // then check. Whatever make changes in the world is therefore in place before the message
    // arrives, and survives until the check.
    std::string name;
    std::function<bytes(bool big)> make;  // the datagram (and what the case needs beforehand)
    std::function<void()> check;
    unsigned from = peer_9;  // slot 9's role sends every label
};

TEST_F(UdpMessages, EveryLabelIsTakenAlikeFromEitherByteOrder)
{
    // Written once for the whole table, because fresh() resets the program's state but leaves the
    // temporary folder alone.
    kvtest::write_bare_aircraft(tmp.dir() / "Aircraft" / "Test" / "Glider.acf");
    static snap_struct snap;
    // Each of the 50 four-byte groups gets its own value, 1000 to 1049, so a group left reversed,
    // moved or dropped on the big-endian path breaks the comparison of the whole record.
    for (int k = 0; k < 50; ++k) reinterpret_cast<int *>(&snap)[k] = 1000 + k;
    // Needle 499 is the highest index taken; the test of bad datagrams has 500 refused.
    static cust_struct cust{499, 1, 100.0f, 200.0f, 45.0f, 0.0f, 0.0f, 20.0f, 60.0f};
    static text_struct text{3, 7, 12.5f, 700.0f, "ALT 1200 FT", 0.0f};

    std::vector<label_case> cases = {
        {"CHAR presses the key of its first byte", [](bool b) { return text_wire("CHAR", 0, "q", b); },
         [] { EXPECT_EQ(rec.keys, std::vector<int>{'q'}); }},
        {"FAIL of one byte fails its kind",
         [](bool b) { return text_wire("FAIL", 0, std::string(1, char(FAIL_PART_LAST)), b); },
         [] { EXPECT_EQ(flt[0].fail_stat[FAIL_PART_LAST], FAIL_MODE_FAILED); }},
        {"FAIL of a number fails its kind",
         [](bool b) { return wire("FAIL", 0, std::array<int, 1>{FAIL_PART_BASE + 20}, b); },
         [] { EXPECT_EQ(flt[0].fail_stat[FAIL_PART_BASE + 20], FAIL_MODE_FAILED); }},
        {"RECO mends its kind",
         [](bool b) {
             // Failed first, since in a fresh world the kind already has the mode the check
             // expects and a RECO that did nothing would pass.
             flt[0].fail_stat[FAIL_GLASS_DISPLAYS] = FAIL_MODE_FAILED;
             return text_wire("RECO", 0, std::string(1, char(FAIL_GLASS_DISPLAYS)), b);
         },
         [] { EXPECT_EQ(flt[0].fail_stat[FAIL_GLASS_DISPLAYS], FAIL_MODE_RANDOM); }},
        {"ONEP places one plane; the same origin shifts nothing",
         [](bool b) { return wire("ONEP", 1, onep_struct{10, 20, 30, 90, 5, -3, 34.0f, -116.5f}, b); },
         [] {
             EXPECT_EQ(flt[1].x, 10.0f);
             EXPECT_EQ(flt[1].z, 30.0f);
             EXPECT_EQ(flt[1].psi, 90.0f);
             EXPECT_EQ(flt[1].phi, -3.0f);
             // Only the plane the message names is marked as being placed from the network; plane
             // 0 must stay unmarked, or the user's own flight would be taken for a remote one.
             EXPECT_EQ(net.getting_loc[1], 1);
             EXPECT_EQ(net.getting_loc[0], 0);
             EXPECT_EQ(ren.net_controls_origin, 1);
             EXPECT_EQ(env.lat_sou, 33);
             EXPECT_EQ(env.lon_wes, -118);
         }},
        {"ONEP for a plane beyond the aircraft count does nothing",
         [](bool b) { return wire("ONEP", 5, onep_struct{10, 20, 30, 90, 5, -3, 40.0f, -100.0f}, b); },
         [] {
             // Plane 5 is a slot that exists but is not in use with three aircraft, so the message
             // is passed over without counting as malformed. Its reference, 40 and -100, must not
             // move the scenery either. Plane 10, which no slot has, is counted as bad in the test
             // of drops.
             EXPECT_EQ(flt[5].x, 0.0f);
             EXPECT_EQ(ren.net_controls_origin, 0);
         }},
        {"ALLP places the planes below its index and the count",
         [](bool b) {
             allp_struct a{};
             // Every slot gets a value of its own, so the check can see where the placing stopped.
             // With index 5 and three aircraft the smaller limit wins: planes 0 to 2 stand at 100,
             // 101 and 102, and plane 3 stays at 0.
             for (int p = 0; p < PLANE_SLOTS; ++p) a.x[p] = 100.0f + p;
             a.lat_ref = 34.0f;
             a.lon_ref = -116.5f;
             return wire("ALLP", 5, a, b);
         },
         [] {
             for (int p = 0; p < PLANE_SLOTS; ++p) EXPECT_EQ(flt[p].x, p < 3 ? 100.0f + p : 0.0f) << p;
             EXPECT_EQ(net.getting_loc[2], 1);
             EXPECT_EQ(net.getting_loc[3], 0);
         }},
        {"ALLP with index 0 only shifts the scenery",
         [](bool b) {
             allp_struct a{};
             // Plane 0 would jump to 55 if index 0 were read as one plane. It must stay at 0 while
             // the reference alone moves the region.
             a.x[0] = 55.0f;
             a.lat_ref = 35.0f;  // one degree north of the loaded region's middle
             a.lon_ref = -116.5f;
             return wire("ALLP", 0, a, b);
         },
         [] {
             EXPECT_EQ(flt[0].x, 0.0f);
             EXPECT_EQ(env.lat_sou, 34);
             EXPECT_EQ(env.lon_wes, -118);
             EXPECT_EQ(ren.net_controls_origin, 1);
         }},
        {"STAT is the same world from either order",
         [](bool b) {
             precip_grid[10][10] = -1.0f;  // no seed makes a negative cell
             return wire("STAT", 0, sample_stat(), b);
         },
         [] {
             const stat_struct want = sample_stat();
             // The record is compared whole, so each number in it has to come out of the
             // big-endian form the same as out of the little-endian one, including those no later
             // check looks at.
             EXPECT_EQ(std::memcmp(&net_stat_rcv, &want, sizeof want), 0);
             EXPECT_EQ(prg.paused, 1);
             EXPECT_EQ(set.draw_aircrafts, 4);
             EXPECT_EQ(msc.locl_date_jan1, 100);
             EXPECT_EQ(atm.wave_dir, 271);
             EXPECT_EQ(atm.cld_type[1], 2);
             EXPECT_EQ(atm.set_wind_spd_kts[1], 25.0f);
             EXPECT_EQ(con.sl_P_pas, 101000.0f);
             EXPECT_EQ(atm.weather_seed, 77);
             // The new seed's precipitation was made again: the grid is what seed 77 makes from
             // the random table as it stands (an earlier program start in this process refills it).
             const float made = precip_grid[10][10];
             precip_grid_regenerate();
             EXPECT_EQ(made, precip_grid[10][10]);
             // No instructor station: the failures stay ours.
             EXPECT_EQ(flt[0].fail_stat[FAIL_ALTIMETER], FAIL_MODE_RANDOM);
             EXPECT_EQ(flt[0].m_fuel[1], 200.0f);   // no multiplayer peer: the load is the sender's
             // The count went from 3 to 4, and every slot below it but the user's own plane 0 is
             // loaded, those already in use among them.
             EXPECT_EQ(rec.traffic, (std::vector<int>{1, 2, 3}));
         },
         peer_9},
        {"SNAP drives its plane", [&](bool b) { return wire("SNAP", 2, snap, b); },
         [&] {
             EXPECT_EQ(rec.snaps, std::vector<int>{2});
             EXPECT_EQ(std::memcmp(&rec.last_snap, &snap, sizeof snap), 0);
         }},
        {"FIX_ of fix 31 is taken and does nothing", [](bool b) { return wire("FIX_", 0, std::array<int, 3>{31, 0, 0}, b); },
         [] {}},
        {"GSET 11 changes nothing",
         [](bool b) {
             // Both fields get a value that differs from the 3.0 sent, so a write to either by the
             // wrong setting number would show. The aircraft count is already 3 in a fresh world
             // and could not show it.
             ren.FOV = 60.0f;
             set.show_cars = 1;
             return wire("GSET", 11, gset_struct{3.0f}, b);
         },
         [] {
             EXPECT_EQ(ren.FOV, 60.0f);
             EXPECT_EQ(set.show_cars, 1);
             EXPECT_EQ(set.draw_aircrafts, 3);
         },
         peer_9},
        {"GSET 24 sets the field of view as sent", [](bool b) { return wire("GSET", 24, gset_struct{75.5f}, b); },
         [] { EXPECT_EQ(ren.FOV, 75.5f); },
         peer_9},
        {"GSET 5 rounds the aircraft count", [](bool b) { return wire("GSET", 5, gset_struct{9.6f}, b); },
         [] { EXPECT_EQ(set.draw_aircrafts, PLANE_SLOTS); },
         peer_9},
        {"GSET 6 rounds half away from zero", [](bool b) { return wire("GSET", 6, gset_struct{2.5f}, b); },
         [] { EXPECT_EQ(set.autogen_level, 3); },
         peer_9},
        {"GSET 3 takes a colour depth of 24", [](bool b) { return wire("GSET", 3, gset_struct{24.0f}, b); },
         [] { EXPECT_EQ(dsp.col_res_req, 24); },
         peer_9},
        {"ISET sets a peer slot, its texts kept as sent",
         [](bool b) { return wire("ISET", 6, iset_struct{"10.20.30.40", "49001", {}, 1}, b, {0, 1, 2, 3, 4, 5}); },
         [] {
             // The first six groups of the payload, 24 bytes, hold the texts and were listed as
             // text, so they are not reversed for a big-endian peer; only what follows them is.
             EXPECT_STREQ(net.str_ipad_them[6], "10.20.30.40");
             EXPECT_STREQ(net.str_port_them[6], "49001");
             EXPECT_EQ(net.use_ip[6], 1);
             EXPECT_EQ(net.got_ip[6], 0);  // parsed at the next UDP_init
         },
         peer_9},
        {"ISET texts end within their fields",
         [](bool b) {
             // The record is filled with '7' before the texts are written, so a byte nobody set is
             // a character and not a zero. If the receiver relied on the sender's ending, the
             // address would run on into the next field.
             iset_struct s;
             std::memset(&s, '7', sizeof s);
             std::memcpy(s.str_ipad_them, "255.255.255.255", 15);  // and a '7' in place of its end
             std::memcpy(s.str_port_them, "4900", 4);  // ends within its field: taken
             s.str_port_them[4] = 0;
             s.use_ip = 0;
             return wire("ISET", 7, s, b, {0, 1, 2, 3, 4, 5});
         },
         [] {
             EXPECT_STREQ(net.str_ipad_them[7], "255.255.255.255");
             EXPECT_STREQ(net.str_port_them[7], "4900");
             EXPECT_EQ(net.use_ip[7], 0);
         },
         peer_9},
        {"TRAI starts at the airport's runway, other end",
         [](bool b) { return wire("TRAI", 0, std::array<int, 4>{402, 0, 1, 1}, b); },
         [] {
             // The four numbers sent are 402, 0, 1 and 1: the start, the airport, the runway and
             // the other end. The start itself comes out again as the second number handed to
             // init_flt.
             EXPECT_EQ(msc.loc_apt_wrl, 0);
             EXPECT_EQ(msc.lcl_rwy_ram, 1);
             EXPECT_EQ(msc.backwards, 1);
             EXPECT_EQ(rec.flights, (std::vector<std::pair<int, int>>{{408, 402}}));
         }},
        {"DATA of 35 bytes applies nothing",
         [](bool b) {
             // One row takes 36 bytes, a row number and eight values, so 35 bytes hold no whole
             // row. The -1 shows that nothing was written, and the message still does not count as
             // malformed.
             net_data_values[0] = -1.0f;
             return wire("DATA", 0, std::array<unsigned char, 35>{}, b);
         },
         [] {
             EXPECT_EQ(net_data_values[0], -1.0f);
             EXPECT_EQ(net_data_rcv[0].index, 0);
         }},
        {"DATA of 2,780 bytes applies 77 rows and leaves the last 8 bytes",
         [](bool b) {
             // 695 words are 2,780 bytes. 77 rows of 36 bytes take 2,772 of them, which leaves 8
             // bytes that make no row.
             std::vector<float> words(695, 0.0f);
             for (int r = 0; r < 77; ++r) {
                 // The row number is copied bit by bit because it travels as an integer among
                 // floats. Assigning it would turn row 1 into 1.0f, whose bits read as an integer
                 // are a huge row number that is refused.
                 std::memcpy(&words[9 * r], &r, 4);
                 for (int k = 0; k < 8; ++k) words[9 * r + 1 + k] = static_cast<float>(10 * r + k);
             }
             // A mark in the first entry past the 77 rows. If the 8 bytes left over were taken for
             // a row, it would be overwritten.
             net_data_rcv[77].index = -7;
             // Built here and not through wire(), which sends sizeof the object it is given: for a
             // vector that would be the vector's own bookkeeping and not its 695 words.
             bytes d = udp_peer::datagram("DATA", 0, words.data(), 2780, '0');
             return b ? udp_peer::big_endian(d) : d;
         },
         [] {
             EXPECT_EQ(net_data_rcv[76].index, 76);
             // Row r holds 10r to 10r + 7, so the last value of row 76 is 10 * 76 + 7 = 767, and
             // the first value of that same row, 760, is what stays in net_data_values once all
             // rows are applied.
             EXPECT_EQ(net_data_rcv[76].data[7], 767.0f);
             EXPECT_EQ(net_data_values[0], 760.0f);  // the last row applied
             EXPECT_EQ(net_data_rcv[77].index, -7);
         }},
        {"DSEL of row 106, the last, is taken", [](bool b) { return wire("DSEL", 0, std::array<int, 2>{3, 106}, b); },
         [] {
             EXPECT_EQ(set.data_to_internet[3], 1);
             EXPECT_EQ(set.data_to_internet[106], 1);
         },
         peer_9},
        {"USEL clears a row",
         [](bool b) {
             // Switched on first, so that the check for 0 proves the row was cleared and not that
             // it was off all along.
             set.data_to_internet[8] = 1;
             return wire("USEL", 0, std::array<int, 1>{8}, b);
         },
         [] { EXPECT_EQ(set.data_to_internet[8], 0); },
         peer_9},
        {"DCOC and UCOC show and hide rows on the screen",
         [](bool b) {
             set.data_to_screen[5] = 1;
             bytes d = wire("UCOC", 0, std::array<int, 1>{5}, b);
             // Fed from within make, so it lies in the ring ahead of the DCOC. One UDP_process
             // must then handle both, in the order they came.
             udp_peer::feed(d, peer_9);
             return wire("DCOC", 0, std::array<int, 1>{6}, b);
         },
         [] {
             EXPECT_EQ(set.data_to_screen[5], 0);
             EXPECT_EQ(set.data_to_screen[6], 1);
         },
         peer_9},
        {"MOUS clicks at its digits", [](bool b) { return text_wire("MOUS", 0, "01000200", b); },
         [] {
             // The eight digits are two fields of four: 0100 gives 100 and 0200 gives 200.
             EXPECT_EQ(inp.mx, 100.0f);
             EXPECT_EQ(inp.my, 200.0f);
         },
         peer_9},
        {"MESS is shown as sent", [](bool b) { return text_wire("MESS", 0, std::string("Hello, tower\0", 13), b); },
         [] {
             // The line goes to two places, the chat text and the string that is shown or spoken,
             // and both are checked.
             EXPECT_STREQ(net.str_mess_rcv, "Hello, tower");
             EXPECT_STREQ(dvc.verbal_string, "Hello, tower");
         }},
        {"MESS is cut to 149 characters", [](bool b) { return text_wire("MESS", 0, std::string(300, 'm'), b); },
         [] { EXPECT_EQ(std::string(net.str_mess_rcv), std::string(149, 'm')); }},
        {"PATH loads the aircraft it names into its slot",
         [](bool b) { return text_wire("PATH", 2, std::string("Aircraft:Test:Glider.acf\0", 25), b); },
         [this] {
             EXPECT_STREQ(pln[2].name, "Glider.acf");
             EXPECT_EQ(IO_shown_path(pln[2].path), IO_shown_path((app + "Aircraft:Test:Glider.acf").c_str()));
             // The aircraft was loaded into slot 2, so the flight in progress goes on.
             EXPECT_TRUE(rec.flights.empty());  // only the user's own plane restarts the flight
         }},
        {"CUST keeps its record", [&](bool b) { return wire("CUST", 0, cust, b); },
         [&] { EXPECT_EQ(std::memcmp(&net_cust_rcv, &cust, sizeof cust), 0); }},
        {"TEXT keeps its record, the text as sent",
         [&](bool b) {
             // The four numbers ahead of the text, groups 0 to 3, and the one after it are
             // reversed; groups 4 to 41, 152 bytes, are the text. If the layout of text_struct
             // changes, this list has to follow it.
             std::initializer_list<int> texts = {4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                                 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41};
             return wire("TEXT", 0, text, b, texts);
         },
         [&] { EXPECT_EQ(std::memcmp(&net_text_rcv, &text, sizeof text), 0); }},
        {"KSTV keep-alive from slot 3", [](bool b) { return text_wire("KSTV", 3, "I am sending!  ", b); },
         [] {
             EXPECT_EQ(net.con_test[3], 1);
             EXPECT_EQ(net.con_time[3], 500.0f);
         }},
        {"KSTV apt placement starts there and tells the external visuals",
         [](bool b) {
             wnd.top_win = WIN_MAIN;
             return text_wire("KSTV", 0, "apt placement  KSBD", b);
         },
         [] {
             EXPECT_EQ(msc.loc_apt_wrl, 0);
             // The latitude is that of runway 06, the airport's first one.
             EXPECT_NEAR(flt[0].lat, 34.09f, 1e-4f);
             EXPECT_EQ(env.lat_sou, 33);
             // The region follows the placed plane. Longitude -117.25 puts the western edge at
             // -119, where the -116.5 used in the ONEP and ALLP cases keeps it at -118.
             EXPECT_EQ(env.lon_wes, -119);
             EXPECT_EQ(rec.flights, (std::vector<std::pair<int, int>>{{408, 401}}));
             ASSERT_EQ(rec.packets.size(), 2u);  // slots 1 and 4
             EXPECT_EQ(rec.packets[0].slot, 1);
             EXPECT_EQ(rec.packets[1].slot, 4);
             EXPECT_EQ(rec.packets[1].data, "apt placement  KSBD");
         }},
        {"KSTV map placement of the user's plane",
         [](bool b) { return text_wire("KSTV", 0, "map placement  38250005341000090000500" "00060", b); },
         [] {
             // The 28 digits split into 7, 7, 3, 6 and 5. Longitude and latitude are sent as
             // (degrees + 500) * 10000: 3825000 gives 382.5 - 500 = -117.5, and 5341000 gives
             // 534.1 - 500 = 34.1. Then come the heading 090, the height 000500 and the speed
             // 00060.
             EXPECT_NEAR(set.start_lon, -117.5f, 1e-4f);
             EXPECT_NEAR(set.start_lat, 34.1f, 1e-4f);
             EXPECT_EQ(set.start_psi, 90.0f);
             EXPECT_EQ(set.start_h_MSL, 500.0f);
             EXPECT_EQ(set.start_V_msc, 60.0f);
             EXPECT_EQ(rec.flights, (std::vector<std::pair<int, int>>{{800, 0}}));
             EXPECT_TRUE(rec.planes.empty());
         }},
        {"KSTV map placement of another plane places that slot",
         [](bool b) { return text_wire("KSTV", 2, "map placement  38250005341000090000500" "00060", b); },
         [] {
             ASSERT_EQ(rec.planes.size(), 1u);
             float x, y, z;
             // The expected place is worked out from the same latitude, longitude and height with
             // the simulator's own conversion, so the check does not depend on where the loaded
             // region has its origin.
             xyz_with_latlonel(&x, &y, &z, 34.1, -117.5, 500.0);
             EXPECT_EQ(rec.planes[0].p, 2);
             EXPECT_EQ(rec.planes[0].psi, 90.0f);
             EXPECT_NEAR(rec.planes[0].x, x, 0.5f);
             EXPECT_NEAR(rec.planes[0].z, z, 0.5f);
             EXPECT_EQ(rec.planes[0].v, 60.0f);
             EXPECT_TRUE(rec.flights.empty());
         }},
        {"KSTV menu selection from a peer goes to the command bus's peer entry",
         [](bool b) { return text_wire("KSTV", 0, "menu selection 02400", b); },
         [] {
             // The number in the text goes through network_command and not handlemenu, which is
             // the entry this computer's own menus use; the empty menus list proves that the
             // shorter way was not taken.
             EXPECT_EQ(rec.commands, std::vector<int>{CMD_VOR_STARTS});
             EXPECT_TRUE(rec.menus.empty());
         },
         peer_9},
        {"KSTV sit selection names a situation",
         [](bool b) { return text_wire("KSTV", 0, "sit selection  flight.sit", b); },
         [] { EXPECT_EQ(rec.situations, std::vector<std::string>{"flight.sit"}); }},
    };
    // Each name is padded to the 15 characters a KSTV command takes, so the payload is a complete
    // command although nothing follows it.
    const char *replays[] = {"str_rep_fly    ", "str_rep_fr     ", "str_rep_rr     ", "str_rep_sr     ",
                             "str_rep_pause  ", "str_rep_sf     ", "str_rep_rf     ", "str_rep_ff     "};
    // Mode 1 is missing here because no command leads to it, which makes it the mode each case can
    // start from: every command, even the one for mode 0, then has to change something.
    const int modes[] = {0, 2, 3, 4, 5, 6, 7, 8};
    for (int k = 0; k < 8; ++k) {
        // The name and the mode are copied into the lambdas, since these run only after this loop
        // has ended.
        const std::string command = replays[k];
        const int mode = modes[k];
        cases.push_back({"KSTV " + command, [command](bool b) {
                             set.replay_mode = 1;
                             return text_wire("KSTV", 0, command, b);
                         },
                         [mode] { EXPECT_EQ(set.replay_mode, mode); }});
    }
    for (const label_case &c : cases)
        for (bool big : {false, true}) {
            SCOPED_TRACE(c.name + (big ? ", big-endian" : ", little-endian"));
            fresh();
            const bytes d = c.make(big);
            // A return of 1 means the datagram was let into the ring; it is acted on only in
            // UDP_process. The assertion stops the test here, since the checks say nothing about a
            // datagram that never got in.
            ASSERT_EQ(udp_peer::feed(d, c.from), 1);
            UDP_process();
            c.check();
            // Also holds for the cases that apply nothing, such as DATA of 35 bytes or GSET 11:
            // those are passed over in silence, not refused or counted as bad.
            EXPECT_EQ(udp_count.malformed, 0);
            EXPECT_EQ(udp_count.refused, 0);
        }
}

// ---- Drops ------------------------------------------------------------------------------------

TEST_F(UdpMessages, BadDatagramsAreLoggedCountedAndDropped)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<unsigned char> huge(2800, 'x');
    // In the literal, \000 is one zero byte and the last 0 is the character for the byte order, so
    // these six bytes are a complete, valid header. Only the length of 2,800 is left as a reason
    // to drop it.
    std::memcpy(huge.data(), "STAT\0000", 6);
    stat_struct bad_stat = sample_stat();
    // One infinite value deep inside an otherwise good record, to show that the array fields are
    // searched too. The wrong-size row uses the same record cut to 1,567 bytes and expects the
    // line about the size.
    bad_stat.fail_tm_v[FAIL_OIL_FIRST + 2] = std::numeric_limits<float>::infinity();
    stat_struct bad_mode = sample_stat();
    bad_mode.fail_stat[FAIL_AILERON_JAMMED_RIGHT] = 7;
    data_struct bad_row{4, {1, 2, 3, nan, 5, 6, 7, 8}};
    // Changes a single field of an acceptable state, so the refusal can only come from that field.
    // The change is given as a function because the fields differ in type and some lie in arrays.
    auto stat_with = [](const std::function<void(stat_struct &)> &change) {
        stat_struct s = sample_stat();
        change(s);
        return wire("STAT", 0, s, false);
    };
    auto gset = [](int index, float v) { return wire("GSET", index, gset_struct{v}, false); };
    // Sends a good row, 7, ahead of the bad one. The check after the loop that row 7 is still off
    // then proves that the whole message is looked at before any of it is applied.
    auto rows_of = [](const char *label, int row) { return wire(label, 0, std::array<int, 2>{7, row}, false); };
    const std::string long_path = std::string(600, 'a') + ".acf";
    const struct {
        // why only names the case in a failure message; logged is a piece of the line the drop
        // must leave in the log. Each row is expected to count as malformed exactly once.
        const char *why;
        bytes d;
        const char *logged;
    } rows[] = {
        {"a 2,800-byte datagram", huge, "Receiving too LARGE a buffer!"},
        {"a wrong-size record", udp_peer::datagram("STAT", 0, &bad_stat, 1567), "Wrong size STAT struct!"},
        {"no payload", udp_peer::datagram("CHAR", 0, "", 0), "Warning! Bad UDP data!"},
        {"a platform byte of neither order", udp_peer::datagram("CHAR", 0, "q", 1, '2'), "0/1 check[5   ]=2"},
        {"a fix outside 0-31", wire("FIX_", 0, std::array<int, 3>{32, 0, 0}, false), "Too many fixes!"},
        {"a start that is no runway start", wire("TRAI", 0, std::array<int, 4>{400, 0, 0, 0}, false),
         "Out of range TRAI data!"},
        {"a runway the airport lacks", wire("TRAI", 0, std::array<int, 4>{401, 0, 2, 0}, false),
         "Out of range TRAI data!"},
        {"200 row selections", udp_peer::datagram("DSEL", 0, std::vector<int>(200, 1).data(), 800),
         "Too many inet data output selections requested!"},
        {"a row of 200", wire("DSEL", 0, std::array<int, 1>{200}, false), "greater than max!"},
        {"a keep-alive of slot 20", udp_peer::datagram("KSTV", 20, "I am sending!  "), "only 0-19 exist"},
        {"a peer slot of 20", wire("ISET", 20, iset_struct{"10.0.0.1", "49000", {}, 1}, false), "only 0-19 exist"},
        {"a port of 0", wire("ISET", 2, iset_struct{"10.0.0.1", "0", {}, 1}, false), "1-65535"},
        {"a port of 70000", wire("ISET", 2, iset_struct{"10.0.0.1", "70000", {}, 1}, false), "1-65535"},
        {"a snapshot for plane 10", udp_peer::datagram("SNAP", 10, std::string(200, '\0')), "only 0-9 exist"},
        {"a position for plane 10", wire("ONEP", 10, onep_struct{}, false), "only 0-9 exist"},
        {"a map placement of plane 10", udp_peer::datagram("KSTV", 10, "map placement  3825000534100009000050000060"),
         "only 0-9 exist"},
        {"a map placement off the planet", udp_peer::datagram("KSTV", 0, "map placement  9999999534100009000050000060"),
         "off the planet"},
        {"a map placement with a letter", udp_peer::datagram("KSTV", 0, "map placement  38250005341000090x00500" "00060"),
         "five digit fields"},
        {"an aircraft for plane 10", udp_peer::datagram("PATH", 10, "Aircraft:x.acf"), "only 0-9 exist"},
        {"an aircraft path that climbs out", udp_peer::datagram("PATH", 1, "Aircraft:..:..:x.acf"),
         "inside the installation"},
        {"an absolute aircraft path", udp_peer::datagram("PATH", 1, "/etc/x.acf"), "inside the installation"},
        {"an aircraft path longer than the fields", udp_peer::datagram("PATH", 1, long_path), "longer than the path"},
        {"an aircraft that is not there", udp_peer::datagram("PATH", 1, "Aircraft:None.acf"), "keeps its aircraft"},
        {"a situation that climbs out", udp_peer::datagram("KSTV", 0, "sit selection  ../x.sit"), "plain file name"},
        {"a position that is no number", wire("ONEP", 1, onep_struct{nan, 0, 0, 0, 0, 0, 34, -116.5f}, false),
         "no finite number"},
        {"a reference off the planet", wire("ONEP", 1, onep_struct{0, 0, 0, 0, 0, 0, 95, -116.5f}, false),
         "off the planet"},
        {"positions that are no numbers", wire("ALLP", 3, allp_struct{{0}, {0}, {0}, {0}, {0}, {nan}, 34, 0}, false),
         "no finite number"},
        {"a world state that is no number", wire("STAT", 0, bad_stat, false), "no finite number"},
        {"a failure mode of 7", wire("STAT", 0, bad_mode, false), "A failure mode lies outside 0 to 6"},
        {"an aircraft count of 40", stat_with([](stat_struct &s) { s.numacf = 40; }),
         "The number of aircraft lies outside 1 to 10"},
        {"a cloud type of 9", stat_with([](stat_struct &s) { s.cld_type[1] = 9; }), "A cloud type lies outside 0 to 4"},
        {"no air pressure", stat_with([](stat_struct &s) { s.sl_P_pas = 0.0f; }), "The sea-level pressure lies outside"},
        {"a wind of 1e30 knots", stat_with([](stat_struct &s) { s.set_wind_spd_kts[2] = 1e30f; }),
         "A wind speed lies outside 0 to 100"},
        {"a date past the year", stat_with([](stat_struct &s) { s.local_date = 400.0f; }),
         "The day of the year lies outside 0 to 365"},
        {"a screen 50 wide", gset(1, 50.0f), "The screen width lies outside 1024 to 9999"},
        {"a screen 20000 high", gset(2, 20000.0f), "The screen height lies outside 768 to 9999"},
        {"a colour depth of 20", gset(3, 20.0f), "The colour depth is not 16 to 32 in steps of 8"},
        {"a texture resolution of 9", gset(0, 9.0f), "The texture resolution lies outside 0 to 4"},
        {"a field of view of 500", gset(24, 500.0f), "The field of view lies outside 1 to 170"},
        {"an aircraft count of 40 by GSET", gset(5, 40.0f), "The number of aircraft lies outside 1 to 10"},
        {"a switch of 2.5", gset(9, 2.5f), "The cars switch lies outside 0 to 1"},
        {"row 261, row 5 in its low byte", rows_of("DSEL", 261), "greater than max!"},
        {"row 150, past the last row", rows_of("DSEL", 150), "greater than max!"},
        {"row -1", rows_of("USEL", -1), "below 0"},
        {"row 261 on the screen", rows_of("DCOC", 261), "greater than max!"},
        {"failure kind 200", udp_peer::datagram("FAIL", 0, "\xC8"), "outside 0-173"},
        {"failure kind 261, kind 5 in its low byte", wire("FAIL", 0, std::array<int, 1>{261}, false), "outside 0-173"},
        {"a peer address that is no address", wire("ISET", 2, iset_struct{"10.0.0.300", "49000", {}, 1}, false),
         "IPv4 address"},
        {"a peer slot switch of 2", wire("ISET", 2, iset_struct{"10.0.0.2", "49000", {}, 2}, false), "0 or 1"},
        {"a heading of 1e30", wire("ONEP", 1, onep_struct{0, 0, 0, 1e30f, 0, 0, 34, -116.5f}, false),
         "A heading, pitch or roll lies outside -360 to 360"},
        {"a map placement heading 999",
         udp_peer::datagram("KSTV", 0, "map placement  38250005341000999000500" "00060"), "heading lies outside"},
        {"a setting that is no number", wire("GSET", 24, gset_struct{nan}, false), "no finite number"},
        {"a data row that is no number", wire("DATA", 0, bad_row, false), "no finite number"},
        {"data row 107", wire("DATA", 0, data_struct{107, {}}, false), "outside 0-106"},
        {"data row -1", wire("DATA", 0, data_struct{-1, {}}, false), "outside 0-106"},
        {"data row 100000", wire("DATA", 0, data_struct{100000, {}}, false), "outside 0-106"},
        {"the largest data row", wire("DATA", 0, data_struct{std::numeric_limits<int>::max(), {}}, false),
         "outside 0-106"},
        {"a needle that is no number", wire("CUST", 0, cust_struct{1, 1, nan, 0, 0, 0, 0, 0, 0}, false),
         "no finite number"},
        {"needle 500", wire("CUST", 0, cust_struct{500, 1, 0, 0, 0, 0, 0, 0, 0}, false), "Too many custom needles!"},
        {"a text that is no number", wire("TEXT", 0, text_struct{1, 1, 0, nan, "x", 0}, false), "no finite number"},
        {"a click that is no digits", udp_peer::datagram("MOUS", 0, "01x00200"), "eight digits"},
        {"a menu selection that is no number", udp_peer::datagram("KSTV", 0, "menu selection 12a"), "command number"},
    };
    // Gives plane 1 an aircraft to lose: the bad PATH messages for it must leave this name
    // standing, even the one whose path is well formed but names no file.
    C_to_C("Old.acf", pln[1].name);
    const display_struct display_before = dsp;
    const int textures_was = wnd.tex_res;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.why);
        // The log tells a given reason at most once a minute. Without the step, rows that share a
        // reason, such as those with a number that is not finite, would find their line missing.
        clk.elapsed_time += 61.0f;  // a minute on: each is told in full
        const long before = udp_count.malformed;
        const size_t log_before = logged().size();
        udp_peer::apply(r.d, peer_9);
        EXPECT_EQ(udp_count.malformed, before + 1);
        const std::string said = logged().substr(log_before);
        EXPECT_NE(said.find(r.logged), std::string::npos) << said;
        EXPECT_NE(said.find("Warning! Bad UDP data!"), std::string::npos);
    }
    // Nothing of them was applied, and the next good datagram is.
    EXPECT_STREQ(pln[1].name, "Old.acf");
    EXPECT_EQ(set.data_to_internet[1], 0);
    // Row 261 is 256 + 5: if the number were cut to one byte before its range was checked, row 5
    // would be switched on here, and on the screen in the check below.
    EXPECT_EQ(set.data_to_internet[5], 0);
    EXPECT_EQ(set.data_to_internet[7], 0);
    EXPECT_EQ(set.data_to_screen[5], 0);
    EXPECT_EQ(flt[0].fail_stat[FAIL_HEADING_GYRO], FAIL_MODE_RANDOM);
    EXPECT_EQ(flt[0].fail_stat[FAIL_PART_LAST], FAIL_MODE_RANDOM);
    EXPECT_EQ(set.draw_aircrafts, 3);
    EXPECT_EQ(set.show_cars, 0);
    EXPECT_EQ(wnd.tex_res, textures_was);
    EXPECT_EQ(std::memcmp(&dsp, &display_before, sizeof dsp), 0);
    EXPECT_EQ(atm.cld_type[1], 0);
    EXPECT_STREQ(net.str_ipad_them[2], "");
    EXPECT_TRUE(rec.planes.empty());
    EXPECT_EQ(flt[1].x, 0.0f);
    EXPECT_EQ(ren.FOV, 0.0f);
    EXPECT_EQ(net.use_ip[2], 0);
    EXPECT_TRUE(rec.flights.empty());
    EXPECT_TRUE(rec.situations.empty());
    EXPECT_TRUE(rec.commands.empty());
    // After the whole series the receiver must still work: a good setting from the same peer is
    // taken at once.
    udp_peer::apply(wire("GSET", 24, gset_struct{45.0f}, false), peer_9);
    EXPECT_EQ(ren.FOV, 45.0f);
    // Bad datagrams are told in the log only. An alert for each would let a peer interrupt the
    // flight with message boxes.
    EXPECT_TRUE(alerts.seen.empty());
}

// A screen setting from the network is one the next start reads back: the width a master asks
// for is kept, a height or a colour depth no screen has is refused, and the resolution file
// written at the end is not called damaged at the next start.
TEST_F(UdpMessages, AScreenSettingFromTheNetworkIsOneTheNextStartReads)
{
    const int lang_was = lng.lang;
    // Starts from values that are all acceptable, so the refused height and colour depth have
    // something good to fall back on, and the file written afterwards is valid.
    dsp.x_res_req = 1024, dsp.y_res_req = 768, dsp.col_res_req = 32, dsp.set_res_req = 0;
    lng.lang = 0;
    // Of the three settings only this one lies within its range: the width runs from 1024 to 9999,
    // the height from 768, and the depth must be 16, 24 or 32.
    udp_peer::apply(wire("GSET", 1, gset_struct{1280.0f}, false), peer_9);
    udp_peer::apply(wire("GSET", 2, gset_struct{50.0f}, false), peer_9);
    udp_peer::apply(wire("GSET", 3, gset_struct{20.0f}, false), peer_9);
    char path[500];
    C_plus_C(app_path, "Resolution.prf", path);
    ASSERT_EQ(PRF_frame(1, PRF_WRITE, path, nullptr), 1);
    // Cleared between the write and the read, so the 1280 checked below can only have come from
    // the file.
    dsp.x_res_req = 0;
    EXPECT_EQ(PRF_frame(1, PRF_READ, path, nullptr), 1);
    EXPECT_EQ(dsp.x_res_req, 1280);
    EXPECT_EQ(dsp.y_res_req, 768);
    EXPECT_EQ(dsp.col_res_req, 32);
    EXPECT_TRUE(alerts.seen.empty());
    lng.lang = lang_was;
}

TEST_F(UdpMessages, TheDebugFlagLogsEachDatagramAndItsRows)
{
    prg.track_net = 1;
    udp_peer::apply(wire("DATA", 0, data_struct{17, {1, 2, 3, 4, 5, 6, 7, 8}}, false), peer_9);
    const std::string said = logged();
    // The length counts the header: 6 bytes and one row of 36 make 42. The words searched for must
    // match the log's line letter for letter, its spelling included.
    EXPECT_NE(said.find("Recieving label DATA. The length is 42, and index is 0."), std::string::npos) << said;
    EXPECT_NE(said.find("will apply the data to index #17."), std::string::npos);
    EXPECT_NE(said.find("The data is (looked at as floats): 1 2 3 4 5 6 7 8"), std::string::npos);
}

// ---- Who may send what -------------------------------------------------------------------------

TEST_F(UdpMessages, OnlyPeersAndThisMachineAreHeardAndOnlyPeersMayQuitOrRunCommands)
{
    // An address no slot has: refused before it takes a place in the ring.
    EXPECT_EQ(udp_peer::feed(text_wire("CHAR", 0, "a", false), stranger), 0);
    EXPECT_EQ(udp_count.refused, 1);
    // A slot's address, whatever port it sends from, and this machine are heard; what this
    // machine may send is only shown.
    udp_peer::apply(text_wire("CHAR", 0, "b", false), peer_9);
    // Any address that starts with 127 counts as this computer, not just 127.0.0.1. The key from
    // the peer and the chat line from here show the two kinds of sender side by side.
    udp_peer::apply(text_wire("MESS", 0, "c", false), 0x7F000105u);  // 127.0.1.5
    EXPECT_EQ(rec.keys, (std::vector<int>{'b'}));
    EXPECT_STREQ(net.str_mess_rcv, "c");
    // A disabled slot's address is a stranger's.
    net.use_ip[9] = 0;
    // UDP_init is not called in between, so the slot's switch is looked at when a datagram arrives
    // and switching a peer off works at once.
    EXPECT_EQ(udp_peer::feed(text_wire("CHAR", 0, "d", false), peer_9), 0);
    net.use_ip[9] = 1;
    EXPECT_EQ(udp_count.refused, 2);
    // This machine may not quit us or run our commands.
    udp_peer::apply(text_wire("KSTV", 0, "quit           ", false));
    udp_peer::apply(text_wire("KSTV", 0, "menu selection 02400", false));
    EXPECT_TRUE(rec.menus.empty());
    EXPECT_TRUE(rec.commands.empty());
    EXPECT_TRUE(rec.packets.empty());
    // Two refusals by address and now two by role. The role check happens when the datagram is
    // handled, so these two got into the ring, but they count in the same total.
    EXPECT_EQ(udp_count.refused, 4);

    // A peer's quit goes on to every other enabled slot with an address, then quits here.
    net.use_ip[6] = 1;
    // The quit is passed on by address, not by slot number. With the sender's address in slot 6 as
    // well, passing over slot 9 alone would send the quit back to where it came from.
    C_to_C("10.0.0.9", net.str_ipad_them[6]);  // the sender again, under another slot
    net.use_ip[12] = 1;
    C_to_C("10.0.0.12", net.str_ipad_them[12]);
    net.use_ip[13] = 1;
    C_to_C("not an address", net.str_ipad_them[13]);
    UDP_init();
    udp_peer::apply(text_wire("KSTV", 0, "quit           ", false), peer_9);
    std::vector<int> slots;
    for (const auto &p : rec.packets) {
        EXPECT_EQ(p.label, "KSTV");
        EXPECT_EQ(p.data, "quit           ");
        slots.push_back(p.slot);
    }
    // Slots 6 and 9 are left out because they hold the sender's address, and slot 13 because its
    // text gives none. Slots 1 and 4 were set up in fresh().
    EXPECT_EQ(slots, (std::vector<int>{1, 4, 12}));
    EXPECT_EQ(rec.menus, std::vector<int>{CMD_QUIT});
}

// Each reason for a refusal is told on its own minute: a flood of one kind (strangers' datagrams)
// never hides another (a peer sending what its role does not), and a minute on, each kind's
// line counts what of it went untold.
TEST_F(UdpMessages, EachReasonForARefusalIsToldOnceAMinute)
{
    // 0x32 is 50, the last part of the address written into slot 0 two lines below; the two must
    // stay the same.
    const unsigned multiplayer = 0x0A000032u;
    net.use_ip[0] = 1;
    C_to_C("10.0.0.50", net.str_ipad_them[0]);
    UDP_init();
    const struct {
        const char *what;
        bytes datagram;
        unsigned from;
        const char *from_text;
        const char *reason;
    } kinds[] = {
        {"a chat line from an address that is no peer's", text_wire("MESS", 0, "hi", false), stranger,
         "192.168.1.5", "it comes from an address that is no enabled peer slot"},
        {"a quit from this computer", text_wire("KSTV", 0, "quit           ", false), udp_peer::loopback,
         "127.0.0.1", "\"quit\" is taken only from"},
        {"a setting from this computer", wire("GSET", 24, gset_struct{75.0f}, false), udp_peer::loopback,
         "127.0.0.1", "\"GSET\" is taken only from"},
        {"a key from the multiplayer peer", text_wire("CHAR", 0, "k", false), multiplayer, "10.0.0.50",
         "\"CHAR\" is taken only from"},
        {"data rows from the multiplayer peer", wire("DATA", 0, data_struct{17, {1, 2, 3, 4, 5, 6, 7, 8}}, false),
         multiplayer, "10.0.0.50", "\"DATA\" is taken only from"},
    };
    // Counts how often a reason stands in the text. The search goes on one character past each
    // hit, so two lines with the same reason are counted as two.
    auto lines_with = [](const std::string &said, const std::string &reason) {
        size_t n = 0;
        for (size_t at = said.find(reason); at != std::string::npos; at = said.find(reason, at + 1)) ++n;
        return n;
    };
    size_t log_before = logged().size();
    // The kinds take turns within each round, so each reason is interrupted by the others. A
    // single shared timer would tell the first kind only and hide the remaining four.
    for (int round = 0; round < 3; ++round)
        for (const auto &k : kinds) udp_peer::apply(k.datagram, k.from);
    EXPECT_EQ(udp_count.refused, 15);
    std::string said = logged().substr(log_before);
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(lines_with(said, k.reason), 1u) << said;
        EXPECT_NE(said.find(std::string("Refused 1 network datagram(s) for this reason since its last note, the last "
                                        "from ") + k.from_text + ": " + k.reason),
                  std::string::npos)
            << said;
    }
    // Within the minute nothing more is told; a minute on, each kind's line counts its own: the
    // three that went untold and this one.
    clk.elapsed_time += 59.0f;
    log_before = logged().size();
    for (const auto &k : kinds) udp_peer::apply(k.datagram, k.from);
    EXPECT_EQ(logged().size(), log_before) << logged().substr(log_before);
    // 59 + 2 seconds make 61, just past the minute. The count of 4 in each line is two untold from
    // the three rounds, one from the moment before, and the one that prints the line.
    clk.elapsed_time += 2.0f;
    for (const auto &k : kinds) udp_peer::apply(k.datagram, k.from);
    said = logged().substr(log_before);
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.what);
        EXPECT_NE(said.find(std::string("Refused 4 network datagram(s) for this reason since its last note, the last "
                                        "from ") + k.from_text + ": " + k.reason),
                  std::string::npos)
            << said;
    }
    // 15 from the three rounds and 5 from each of the two later passes: refusals are counted even
    // when they are not told.
    EXPECT_EQ(udp_count.refused, 25);
}

// Every label and command that changes the flight, the aircraft, the weather, failures, keys,
// clicks, files, the network or a kept setting, or ends this copy, is taken only from an
// enabled peer whose role sends it; an address on this computer grants nothing. A program on
// this computer could otherwise swap the aircraft (and the preferences would keep it), move
// the flight or switch a peer slot on for itself. What only shows something is taken from
// anyone heard. The table is the one docs/network.md gives.
TEST_F(UdpMessages, EveryLabelThatChangesStateComesOnlyFromAPeerWhoseRoleSendsIt)
{
    kvtest::write_bare_aircraft(tmp.dir() / "Aircraft" / "Test" / "Glider.acf");
    const unsigned multiplayer = 0x0A000032u, visual = 0x0A000001u, master = 0x0A000006u, instructor = 0x0A00000Au,
                   motion = 0x0A00000Bu, receiver = 0x0A00000Cu;
    const struct {
        const char *name;
        unsigned from;
        // Decides what the table expects of this sender. The address beside it must be the one
        // given to that slot in the loop below or in fresh(), or the sender would be refused as a
        // stranger and not for its role.
        int slot;  // the slot the sender holds here, -1 none
    } senders[] = {
        {"this computer, no peer", udp_peer::loopback, -1}, {"the multiplayer peer", multiplayer, 0},
        {"an external visual", visual, 1},                  {"a master", master, 6},
        {"the master and instructor link", peer_9, 9},      {"the instructor station", instructor, 10},
        {"the motion platform", motion, 11},                {"the data receiver", receiver, 12},
    };
    // Bit n stands for slot n, so 0x7C0 has bits 6 to 10 set. world adds slot 0, the multiplayer
    // peer; rows adds slot 12, the data receiver; any_slot has the bits of all 20 slots.
    const unsigned leaders = 0x7C0u;  // slots 6-10
    const unsigned world = leaders | 1u, rows = leaders | 1u << 12, any_slot = (1u << 20) - 1, anyone = ~0u;
    struct message_case {
        // Has to be written as the refusal quotes it, for the loop searches the log for this name
        // between quotation marks. For KSTV it is the command without its padding, not the label.
        std::string name;  // the label or command the refusal names
        std::function<bytes()> make;
        unsigned slots;  // the slots whose roles may send it; anyone: this computer too
        // Answers whether the message had its effect, and is asked whether or not the sender may
        // send it. It must be false before the message comes, so where a fresh world would already
        // make it true, make sets the opposite first.
        std::function<bool()> taken;
    };
    const std::vector<message_case> messages = {
        {"ISET", [] { return wire("ISET", 9, iset_struct{"127.0.0.1", "49000", {}, 1}, false, {0, 1, 2, 3, 4, 5}); },
         leaders, [] { return std::string(net.str_ipad_them[9]) == "127.0.0.1"; }},
        {"GSET", [] { return wire("GSET", 24, gset_struct{75.0f}, false); }, leaders, [] { return ren.FOV == 75.0f; }},
        {"STAT", [] { return wire("STAT", 0, sample_stat(), false); }, world, [] { return set.draw_aircrafts == 4; }},
        {"SNAP", [] { return udp_peer::datagram("SNAP", 2, std::string(200, '\0')); }, world,
         [] { return rec.snaps == std::vector<int>{2}; }},
        {"ONEP", [] { return wire("ONEP", 1, onep_struct{10, 20, 30, 90, 5, -3, 34.0f, -116.5f}, false); }, world,
         [] { return flt[1].x == 10.0f; }},
        {"ALLP",
         [] {
             allp_struct a{};
             a.x[0] = 100.0f;
             a.lat_ref = 34.0f;
             a.lon_ref = -116.5f;
             return wire("ALLP", 2, a, false);
         },
         world, [] { return flt[0].x == 100.0f; }},
        {"PATH", [] { return udp_peer::datagram("PATH", 2, std::string("Aircraft:Test:Glider.acf\0", 25)); }, world,
         [] { return std::string(pln[2].name) == "Glider.acf"; }},
        {"TRAI", [] { return wire("TRAI", 0, std::array<int, 4>{401, 0, 0, 0}, false); }, leaders,
         [] { return !rec.flights.empty(); }},
        {"CHAR", [] { return text_wire("CHAR", 0, "q", false); }, leaders, [] { return rec.keys == std::vector<int>{'q'}; }},
        {"MOUS", [] { return text_wire("MOUS", 0, "01000200", false); }, leaders, [] { return inp.mx == 100.0f; }},
        {"FAIL", [] { return text_wire("FAIL", 0, std::string(1, char(FAIL_GLASS_DISPLAYS)), false); }, leaders,
         [] { return kind_failed(flt[0], FAIL_GLASS_DISPLAYS); }},
        {"RECO",
         [] {
             flt[0].fail_stat[FAIL_GLASS_DISPLAYS] = FAIL_MODE_FAILED;
             return text_wire("RECO", 0, std::string(1, char(FAIL_GLASS_DISPLAYS)), false);
         },
         leaders, [] { return flt[0].fail_stat[FAIL_GLASS_DISPLAYS] == FAIL_MODE_RANDOM; }},
        {"DATA", [] { return wire("DATA", 0, data_struct{17, {1, 2, 3, 4, 5, 6, 7, 8}}, false); }, rows,
         [] { return net_data_rcv[0].index == 17 && net_data_values[0] == 1.0f; }},
        {"DSEL", [] { return wire("DSEL", 0, std::array<int, 1>{20}, false); }, rows,
         [] { return set.data_to_internet[20] == 1; }},
        {"USEL",
         [] {
             // Switched on before the message, since clearing a row that is already off would look
             // like success even from a sender that was refused.
             set.data_to_internet[20] = 1;
             return wire("USEL", 0, std::array<int, 1>{20}, false);
         },
         rows, [] { return set.data_to_internet[20] == 0; }},
        {"DCOC", [] { return wire("DCOC", 0, std::array<int, 1>{20}, false); }, rows,
         [] { return set.data_to_screen[20] == 1; }},
        {"UCOC",
         [] {
             set.data_to_screen[20] = 1;
             return wire("UCOC", 0, std::array<int, 1>{20}, false);
         },
         rows, [] { return set.data_to_screen[20] == 0; }},
        {"quit", [] { return text_wire("KSTV", 0, "quit           ", false); }, leaders,
         [] { return rec.menus == std::vector<int>{CMD_QUIT}; }},
        {"menu selection", [] { return text_wire("KSTV", 0, "menu selection 02400", false); }, any_slot,
         [] { return rec.commands == std::vector<int>{CMD_VOR_STARTS}; }},
        {"apt placement", [] { return text_wire("KSTV", 0, "apt placement  KSBD", false); }, leaders,
         [] { return !rec.flights.empty(); }},
        {"map placement", [] { return text_wire("KSTV", 0, "map placement  38250005341000090000500" "00060", false); },
         leaders, [] { return !rec.flights.empty(); }},
        {"sit selection", [] { return text_wire("KSTV", 0, "sit selection  flight.sit", false); }, leaders,
         [] { return !rec.situations.empty(); }},
        // Shown only: needles and texts on the panel, a chat line, a keep-alive, a fix.
        {"CUST",
         [] {
             // Emptied for each sender, so the 3 cannot be left over from an earlier one whose
             // record was kept.
             net_cust_rcv = cust_struct{};
             return wire("CUST", 0, cust_struct{3, 1, 100.0f, 200.0f, 45.0f, 0, 0, 20, 60}, false);
         },
         anyone, [] { return net_cust_rcv.index == 3; }},
        {"TEXT",
         [] {
             net_text_rcv = text_struct{};
             return wire("TEXT", 0, text_struct{3, 7, 12.5f, 700.0f, "ALT", 0.0f}, false);
         },
         anyone, [] { return net_text_rcv.font == 3; }},
        {"MESS", [] { return text_wire("MESS", 0, "Hello", false); }, anyone,
         [] { return std::string(net.str_mess_rcv) == "Hello"; }},
        {"I am sending!", [] { return text_wire("KSTV", 3, "I am sending!  ", false); }, anyone,
         [] { return net.con_test[3] == 1; }},
        {"FIX_", [] { return wire("FIX_", 0, std::array<int, 3>{31, 0, 0}, false); }, anyone, [] { return true; }},
    };
    std::vector<message_case> all = messages;
    const char *replays[] = {"str_rep_fly", "str_rep_fr", "str_rep_rr", "str_rep_sr",
                             "str_rep_pause", "str_rep_sf", "str_rep_rf", "str_rep_ff"};
    const int modes[] = {0, 2, 3, 4, 5, 6, 7, 8};
    for (int k = 0; k < 8; ++k) {
        std::string command = replays[k];
        // Padded to 15 for the wire only; the case keeps the bare name, which is what the refusal
        // quotes.
        command.resize(15, ' ');
        const int mode = modes[k];
        all.push_back({replays[k],
                       [command] {
                           set.replay_mode = 1;
                           return text_wire("KSTV", 0, command, false);
                       },
                       leaders, [mode] { return set.replay_mode == mode; }});
    }
    float minutes_on = 0.0f;
    for (const message_case &c : all)
        for (const auto &who : senders) {
            SCOPED_TRACE(c.name + " from " + who.name);
            fresh();
            const struct {
                int slot;
                const char *address;
            } roles[] = {{0, "10.0.0.50"}, {6, "10.0.0.6"}, {10, "10.0.0.10"}, {11, "10.0.0.11"}, {12, "10.0.0.12"}};
            // These come on top of slots 9, 1 and 4, which fresh() sets up, so every sender in the
            // table but this computer holds an enabled slot. UDP_init has to follow, or the new
            // addresses would not be known.
            for (const auto &r : roles) {
                net.use_ip[r.slot] = 1;
                C_to_C(r.address, net.str_ipad_them[r.slot]);
            }
            UDP_init();
            // Cleared for each sender, so a click that was accepted from one is not read as the
            // next one's.
            inp.mx = 0.0f;
            minutes_on += 61.0f;
            // fresh() sets the clock back to 500 each time, so a fixed step would give every case
            // the same time. The growing sum gives 561, 622, 683 and so on, each more than a
            // minute after the one before.
            clk.elapsed_time += minutes_on;  // a minute after the last refusal: each is told
            const size_t log_before = logged().size();
            udp_peer::apply(c.make(), who.from);
            // A sender without a slot has -1, which must not be used as a shift, so it is ruled
            // out first; it passes only where the mask is anyone. For example the multiplayer
            // peer, slot 0, may send STAT, as world has bit 0, but not GSET, as leaders has not.
            const bool may = c.slots == anyone || (who.slot >= 0 && (c.slots >> who.slot & 1u));
            EXPECT_EQ(c.taken(), may);
            // Holds the other way round too: a message from a role that may send it must not raise
            // the count, even for FIX_, where taken() has no effect to look at and these counters
            // are the real check.
            EXPECT_EQ(udp_count.refused, may ? 0 : 1);
            EXPECT_EQ(udp_count.malformed, 0);
            if (!may) {
                const std::string refusal = "\"" + c.name + "\" is taken only from";
                EXPECT_NE(logged().find(refusal, log_before), std::string::npos) << logged().substr(log_before);
            }
        }
    // The instructor station set up on this computer may do all of it.
    fresh();
    net.use_ip[10] = 1;
    // The address is this computer's, yet the slot gives it the instructor's role. So what counts
    // is the enabled slot behind an address; the same two messages are refused in the loop above,
    // where no slot holds it.
    C_to_C("127.0.0.1", net.str_ipad_them[10]);
    UDP_init();
    udp_peer::apply(wire("ISET", 11, iset_struct{"10.1.1.1", "49005", {}, 1}, false, {0, 1, 2, 3, 4, 5}));
    udp_peer::apply(text_wire("KSTV", 0, "quit           ", false));
    EXPECT_STREQ(net.str_ipad_them[11], "10.1.1.1");
    EXPECT_EQ(net.use_ip[11], 1);
    EXPECT_EQ(rec.menus, std::vector<int>{CMD_QUIT});
    EXPECT_EQ(udp_count.refused, 0);
}

}  // namespace

}  // namespace links_udp_messages_test
