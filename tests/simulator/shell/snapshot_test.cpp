// The plane snapshot: packing, unpacking, interpolation, following a peer and re-basing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "FLIGHT_MODEL.H"
#include "LINKS.H"
#include "SHELL.H"
#include "udp_peer.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "shared_records.H"

namespace {

// Drives the snapshot code through the simulator's global records: a test sets fields of a plane
// and its surroundings, packs them into a record, changes or clears the globals, unpacks, and
// checks what came back. The edge cases share one fixture and run from a table, so the world is
// cleared before each of them as well as around the test. The wiring tests reach the same
// unpacking through a replay step and a received datagram, which needs the shell's service tables
// installed first and put back afterwards.
void clear_world()
{
    kvtest::clear_shared_records();
    prg.planet = 0;
    wnd.top_win = WIN_MAIN;
    clk.net_time = 0.0f;
    // In metres. One degree along a meridian is then about 111.3 km, the scale behind the
    // distances expected by the re-basing cases.
    con.planet_rad = 6378145.0f;
    app_id = APP_VANTREL;
}

// Packs plane p from the globals as they are at the call, so the origin, radios, clock and tank
// sizes must be set beforehand. The result is a copy: later changes to the globals leave it alone,
// which lets a test overwrite them and then unpack.
snap_struct packed(int p)
{
    snap_struct s;
    // Zeroed first so that bytes the packing does not write have a known value.
    std::memset(&s, 0, sizeof s);
    snapshot_pack(&s, p);
    return s;
}

// One row of the edge-case table. An ASSERT inside run returns from that lambda only, so a failed
// case ends early and the loop still goes on to the next one.
struct SnapCase {
    const char *name;
    std::function<void()> run;
};

class Snapshot : public ::testing::Test {
protected:
    void SetUp() override { clear_world(); }
    void TearDown() override { clear_world(); }
};

TEST_F(Snapshot, EdgeCases)
{
    const SnapCase cases[] = {
        {"origin code", [] {
             env.lat_sou = -33;
             env.lon_wes = 151;
             // Reads as 1|33|2|151: a sign digit and two digits of latitude, then a sign digit and
             // three digits of longitude, where 1 marks a negative value and 2 a positive one.
             EXPECT_EQ(packed(0).latlonrefcode, 1332151);
             int lat, lon;
             snapshot_origin_decode(1332151, &lat, &lon);
             EXPECT_EQ(lat, -33);
             EXPECT_EQ(lon, 151);
             // Zero latitude beside a negative longitude: each half keeps its own sign.
             snapshot_origin_decode(snapshot_origin_code(0, -120), &lat, &lon);
             EXPECT_EQ(lat, 0);
             EXPECT_EQ(lon, -120);
         }},
        {"controls at their ends", [] {
             flt[0].FC_ptch = -1.0f;
             flt[0].FC_roll = 1.0f;
             const snap_struct s = packed(0);
             // Two digits per axis, (value + 1) * 50 held to 99: pitch -1 gives 0, roll 1 would
             // give 100 and becomes 99, and the untouched heading gives 50.
             EXPECT_EQ(s.con_defs1, 0 * 10000 + 99 * 100 + 50);
             flt[0].FC_ptch = flt[0].FC_roll = 0.3f;
             ASSERT_TRUE(snapshot_unpack(s, s, 0.0f, 0, 0));
             EXPECT_FLOAT_EQ(flt[0].FC_ptch, -1.0f);
             // Full deflection does not survive the trip: 99 / 50 - 1 = 0.98. The centre, 50,
             // comes back as exactly 0.
             EXPECT_FLOAT_EQ(flt[0].FC_roll, 0.98f);
             EXPECT_FLOAT_EQ(flt[0].FC_hdng, 0.0f);
         }},
        {"heading the short way round", [] {
             flt[0].psi = 350.0f;
             const snap_struct a = packed(0);
             flt[0].psi = 20.0f;
             const snap_struct b = packed(0);
             ASSERT_TRUE(snapshot_unpack(a, b, 0.5f, 0, 0));
             // From 350 to 20 is 30 degrees through north, so halfway is 350 + 15 = 365, that is
             // 5. A plain average would point the plane at 185.
             EXPECT_NEAR(flt[0].psi, 5.0f, 1e-4f);
             flt[0].psi = 360.0f;
             const snap_struct c = packed(0);
             ASSERT_TRUE(snapshot_unpack(c, c, 0.5f, 0, 0));
             // Between two equal headings 360 stays 360 and is not folded to 0.
             EXPECT_FLOAT_EQ(flt[0].psi, 360.0f);
         }},
        {"a followed plane far away jumps, a near one is steered", [] {
             flt[3].x = 2000.0f;
             flt[3].vx = 10.0f;
             const snap_struct s = packed(3);
             // Moves the plane 2000 away from its recorded place, far enough for following, the
             // fourth argument, to set the position outright.
             flt[3].x = 0.0f;
             ASSERT_TRUE(snapshot_unpack(s, s, 0.0f, 1, 3));
             EXPECT_FLOAT_EQ(flt[3].x, 2000.0f);
             flt[3].x = 1500.0f;
             ASSERT_TRUE(snapshot_unpack(s, s, 0.0f, 1, 3));
             EXPECT_FLOAT_EQ(flt[3].x, 1500.0f);
             // At 500 away the position is kept and the velocity closes the gap: the recorded 10
             // plus 250, half the distance.
             EXPECT_FLOAT_EQ(flt[3].vx, 10.0f + 250.0f);
         }},
        {"throttle and rotation speed, forward and reverse", [] {
             flt[0].ENGN_thro_ref[0] = 0.5f;
             flt[0].POINT_tacrad[0] = 700.0f;
             flt[0].ENGN_thro_ref[1] = -0.1f;
             flt[0].POINT_tacrad[1] = 300.0f;
             const snap_struct s = packed(0);
             // Throttle in hundredths times 1000, plus the rotation speed: 50 * 1000 + 700.
             EXPECT_FLOAT_EQ(s.thro_omega[0], 50700.0f);
             // Reverse gives -10 * 1000 + 300. Unpacking has to round the thousands down, to -10
             // with 300 left over; cutting towards zero would give -9 and a rotation speed of
             // -700.
             EXPECT_FLOAT_EQ(s.thro_omega[1], -9700.0f);
             // Wipes the plane so that the values checked below can only come from the record.
             std::memset(&flt[0], 0, sizeof flt[0]);
             ASSERT_TRUE(snapshot_unpack(s, s, 0.0f, 0, 0));
             EXPECT_FLOAT_EQ(flt[0].ENGN_thro_ref[0], 0.5f);
             EXPECT_FLOAT_EQ(flt[0].ENGN_tacrad[0], 700.0f);
             EXPECT_FLOAT_EQ(flt[0].POINT_tacrad[0], 700.0f);
             EXPECT_FLOAT_EQ(flt[0].ENGN_thro_ref[1], -0.1f);
             EXPECT_FLOAT_EQ(flt[0].POINT_tacrad[1], 300.0f);
         }},
        {"window guards", [] {
             pln[0].m_fuel_tot = 100.0f;
             pln[0].tank_rat[0] = 1.0f;
             flt[0].m_fuel[0] = 50.0f;
             flt[0].fail_stat[FAIL_ENGINE_FIRST] = FAIL_MODE_FAILED;
             flt[0].DVinc[0] = 12.0f;
             const snap_struct s = packed(0);
             flt[0].m_fuel[0] = 80.0f;
             flt[0].fail_stat[FAIL_ENGINE_FIRST] = FAIL_MODE_RANDOM;
             flt[0].DVinc[0] = 0.0f;
             // With this window on top unpacking leaves the fuel as it is, but still restores the
             // failures.
             wnd.top_win = SIM_WIN_WEAPONS;
             ASSERT_TRUE(snapshot_unpack(s, s, 0.0f, 0, 0));
             EXPECT_FLOAT_EQ(flt[0].m_fuel[0], 80.0f);
             EXPECT_EQ(flt[0].fail_stat[FAIL_ENGINE_FIRST], FAIL_MODE_FAILED);
             // The other way round: failures and DVinc are now left alone, while the fuel is
             // restored.
             wnd.top_win = SIM_WIN_FAILURES;
             flt[0].fail_stat[FAIL_ENGINE_FIRST] = FAIL_MODE_RANDOM;
             flt[0].DVinc[0] = 0.0f;
             ASSERT_TRUE(snapshot_unpack(s, s, 0.0f, 0, 0));
             EXPECT_EQ(flt[0].fail_stat[FAIL_ENGINE_FIRST], FAIL_MODE_RANDOM);
             EXPECT_FLOAT_EQ(flt[0].DVinc[0], 0.0f);
             // Fuel travels as a share of the tank in 99 steps: 0.5 * 99 = 49.5 is cut to 49, so
             // 50 comes back as about 49.49.
             EXPECT_NEAR(flt[0].m_fuel[0], 49.0f / 99.0f * 100.0f, 1e-3f);
         }},
        {"only plane 0 tunes the radios", [] {
             nav.Nfreq[0] = 11170;
             nav.Nfreq[2] = 210;
             const snap_struct s = packed(4);
             // Two frequencies share one number: 11170 * 1000 + 210. The record of plane 4 carries
             // them too; it is the unpacking that decides whether to use them.
             EXPECT_EQ(s.radio[0], 11170210);
             nav.Nfreq[0] = nav.Nfreq[2] = 0;
             ASSERT_TRUE(snapshot_unpack(s, s, 0.0f, 1, 4));
             EXPECT_EQ(nav.Nfreq[0], 0);
             ASSERT_TRUE(snapshot_unpack(s, s, 0.0f, 0, 0));
             EXPECT_EQ(nav.Nfreq[0], 11170);
             EXPECT_EQ(nav.Nfreq[2], 210);
         }},
        {"digit groups never spill", [] {
             // Several values share one integer as groups of decimal digits, so a value too large
             // for its group would carry into its neighbour. Each input here is out of range, and
             // the checks look for the nearest end of the group, or 0 for the NaN.
             flt[0].flap_rat = 3.0f;
             flt[0].slat_rat = -1.0f;
             flt[0].nw_steer = 400.0f;
             flt[0].fail_stat[FAIL_ENGINE_FIRST + 1] = 9;
             flt[0].tire_locked[67] = 3;
             pln[0].gear_deploy[67] = 20.0f;
             flt[0].V_ind_kts = std::numeric_limits<float>::quiet_NaN();
             nav.Nfreq[2] = 1500;
             const snap_struct s = packed(0);
             EXPECT_EQ(s.con_defs2 / 1000000, 99);
             EXPECT_EQ((s.con_defs2 / 10000) % 100, 0);
             EXPECT_EQ(s.con_defs3 % 100, 99);
             EXPECT_EQ(s.fail_dv[1] / 10000, 6);
             EXPECT_EQ(s.gear_sit[0] / 1000000000, 1);
             // Three digits for the gear position, just below the digit for the locked tire, which
             // is held to 1 although 3 was set.
             EXPECT_EQ((s.gear_sit[0] / 1000000) % 1000, 999);
             EXPECT_EQ(s.indications[0] / 1000, 0);
             EXPECT_EQ(s.radio[0] % 1000, 999);
         }},
        {"bad records are dropped whole", [] {
             flt[2].x = 5.0f;
             snap_struct s = packed(2);
             snap_struct nan_rec = s;
             nan_rec.pln_loc[4] = std::numeric_limits<float>::infinity();
             snap_struct far_rec = s;
             far_rec.latlonrefcode = 2950000 + 2000 + 10;  // latitude 95
             // Differs from the recorded 5, so a record applied even in part would show in the
             // last check.
             flt[2].x = 7.0f;
             EXPECT_EQ(snapshot_unpack(nan_rec, nan_rec, 0.0f, 1, 2), 0);
             // One bad record of the pair is enough to refuse both, even when the first is good.
             EXPECT_EQ(snapshot_unpack(s, nan_rec, 0.5f, 0, 2), 0);
             EXPECT_EQ(snapshot_unpack(far_rec, far_rec, 0.0f, 1, 2), 0);
             // Plane numbers outside the table, on either side, are refused before anything is
             // written.
             EXPECT_EQ(snapshot_unpack(s, s, 0.0f, 1, 10), 0);
             EXPECT_EQ(snapshot_unpack(s, s, 0.0f, 1, -1), 0);
             EXPECT_FLOAT_EQ(flt[2].x, 7.0f);
         }},
        {"foreign values are clamped on unpacking", [] {
             snap_struct s = packed(0);
             s.int_sit = -5;
             // The flap group would read 2000 where at most 99 is ever packed, so the limit has to
             // be applied again on the way in.
             s.con_defs2 = 2000000000;
             s.fail_dv[0] = 90000;
             // The leading digit is 2, yet the tire flag must come out as 1.
             s.gear_sit[0] = 2100000999;
             s.thro_omega[0] = 9.0e8f;
             ASSERT_TRUE(snapshot_unpack(s, s, 0.0f, 0, 0));
             EXPECT_EQ(flt[0].onground_any, 0);
             EXPECT_LE(flt[0].flap_rat, 1.0f);
             EXPECT_LE(flt[0].fail_stat[FAIL_ENGINE_FIRST], FAIL_MODE_FAILED);
             EXPECT_EQ(flt[0].tire_locked[67], 1);
             EXPECT_LE(flt[0].ENGN_thro_ref[0], 9.99f);
             EXPECT_LE(flt[0].POINT_tacrad[0], 999.9f);
         }},
        {"re-basing to the current origin", [] {
             env.lat_sou = 40;
             env.lon_wes = -120;
             float x = 100.0f, y = 50.0f, z = -200.0f, lat = 40.05f, lon = -120.05f;
             // lat and lon go in as the origin the point was measured from. A difference of 0.05
             // degrees counts as the same origin, and nothing is changed.
             xyz_to_local_origin(&x, &y, &z, &lat, &lon);
             EXPECT_FLOAT_EQ(x, 100.0f);
             EXPECT_FLOAT_EQ(lat, 40.05f);
             // One degree west: the point moves about 85 km west in this frame.
             lon = -121.0f;
             lat = 40.0f;
             x = 0.0f;
             z = 0.0f;
             xyz_to_local_origin(&x, &y, &z, &lat, &lon);
             // A degree of longitude shrinks with latitude: 111.3 km * cos(40) is about 85.3 km,
             // and the tolerance leaves room for the curvature.
             EXPECT_NEAR(x, -85000.0f, 1500.0f);
             EXPECT_FLOAT_EQ(lat, 40.0f);
             // The origin is rewritten along with the point, so that the two still belong
             // together.
             EXPECT_FLOAT_EQ(lon, -120.0f);
         }},
        {"a snapshot from another origin lands in this frame", [] {
             env.lat_sou = 40;
             env.lon_wes = -121;
             flt[1].x = 0.0f;
             const snap_struct s = packed(1);
             // The record still carries origin -121 in its code, so unpacking has to shift x = 0
             // there to about -85 km here.
             env.lon_wes = -120;
             ASSERT_TRUE(snapshot_unpack(s, s, 0.0f, 0, 1));
             EXPECT_NEAR(flt[1].x, -85000.0f, 1500.0f);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clear_world();
        c.run();
    }
}

TEST_F(Snapshot, ReplayRestoresTheVisibleState)
{
    flt[0].x = 10.0f;
    flt[0].y = 20.0f;
    flt[0].z = -30.0f;
    flt[0].the = 5.0f;
    flt[0].phi = -10.0f;
    flt[0].lan_lite = 1;
    flt[0].ENGN_burning_fuel[3] = 1;
    flt[0].sbrk_rqst = 0.4f;
    flt[0].pitot_ice = 0.5f;
    env.boat_psi[0] = 123.4f;
    env.boat_psi[1] = 359.5f;
    clk.net_time = 42.0f;
    const snap_struct s = packed(0);
    // Clears the clock and the boats as well as the plane, so everything checked below is restored
    // from the record.
    clear_world();
    ASSERT_TRUE(snapshot_unpack(s, s, 0.0f, 0, 0));
    EXPECT_FLOAT_EQ(flt[0].x, 10.0f);
    // The double-precision position is set along with the float one.
    EXPECT_FLOAT_EQ(flt[0].double_z, -30.0);
    EXPECT_FLOAT_EQ(flt[0].the, 5.0f);
    EXPECT_FLOAT_EQ(flt[0].phi, -10.0f);
    EXPECT_EQ(flt[0].lan_lite, 1);
    EXPECT_EQ(flt[0].ENGN_burning_fuel[3], 1);
    // The neighbouring engine stays off: the burning flags are kept apart per engine.
    EXPECT_EQ(flt[0].ENGN_burning_fuel[2], 0);
    // The speed brake request is kept only as on or off, so 0.4 comes back as 1.
    EXPECT_FLOAT_EQ(flt[0].sbrk_rqst, 1.0f);
    EXPECT_NEAR(flt[0].pitot_ice, 0.5f, 1e-3f);
    EXPECT_NEAR(env.boat_psi[0], 123.4f, 1e-3f);
    EXPECT_NEAR(env.boat_psi[1], 359.5f, 1e-3f);
    EXPECT_FLOAT_EQ(clk.net_time, 42.0f);
}

// The replay and the network receiver reach the unpacking through the tables the shell fills.
class SnapshotWiring : public Snapshot {
protected:
    // The service tables are saved before the shell fills them, because they are global and would
    // otherwise stay changed for tests that run later.
    void SetUp() override
    {
        Snapshot::SetUp();
        fm_saved = fm_services;
        lnk_saved = lnk_services;
        SIM_install_services();
        std::memset(replay_ring, 0, sizeof replay_ring);
        set.replay_mode = 0;
        // Planes 0 to 4 are in use, which the receiving test relies on when it expects slot 5 to
        // be refused.
        set.draw_aircrafts = 5;
        clk.prd = 0.05f;
    }
    void TearDown() override
    {
        fm_services = fm_saved;
        lnk_services = lnk_saved;
        std::memset(replay_ring, 0, sizeof replay_ring);
        set.replay_mode = 0;
        set.draw_aircrafts = 0;
        Snapshot::TearDown();
    }
    // Ring record k: plane 0 at x and time t.
    static void record(int k, float t, float x)
    {
        flt[0].x = x;
        clk.net_time = t;
        replay_ring[k] = packed(0);
    }
    flight_model_services fm_saved;
    links_services lnk_saved;
};

TEST_F(SnapshotWiring, TheReplayStepsThroughTheRingAndPausesOffItsEnd)
{
    // 0.0625 is a sixteenth, exact in binary. Five times forward from 10.0 gives 10.3125, a
    // quarter of the way from record 8 to 9: 200 + 0.25 * 200 = 250.
    clk.prd = 0.0625f;  // times that add up exactly
    // Only slots 7 to 9 are filled. The zeroed slots must not count as records, or the oldest time
    // would be 0 rather than 10.
    record(7, 10.0f, 100.0f);
    record(8, 10.25f, 200.0f);
    record(9, 10.5f, 400.0f);
    const struct {
        int mode;
        float time_before, time_after;
        float x;  // -1: not looked at
        int mode_after;
    } rows[] = {
        {7, 10.0f, 10.0625f, 125.0f, 7},  // real time forward, between records 7 and 8
        {3, 10.5f, 10.4375f, 350.0f, 3},  // real time back, between 8 and 9
        {8, 10.0f, 10.3125f, 250.0f, 8},  // five times forward
        {5, 10.3125f, 10.3125f, 250.0f, 5},  // paused: the same moment again
        {7, 10.5f, 10.5f, -1.0f, 5},      // past the newest: paused, the time held at the newest
        {2, 10.0f, 10.0f, -1.0f, 5},      // back past the oldest: the same at the other end
        {1, 10.3f, 10.0f, 100.0f, 1},     // to the oldest, staying in that mode
        {9, 10.0f, 10.5f, -1.0f, 9},      // to the newest
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.mode);
        // A position no record holds, so a step that fails to place the plane is noticed.
        flt[0].x = -1.0f;
        set.replay_mode = r.mode;
        clk.net_time = r.time_before;
        // The replay is stepped from inside the ordinary plane cycle, which reads the mode and the
        // clock set just above.
        plane_cycle(0, inputs_as_left(0), clk.prd);
        EXPECT_FLOAT_EQ(clk.net_time, r.time_after);
        if (r.x >= 0.0f) {
            EXPECT_NEAR(flt[0].x, r.x, 1e-3f);
        }
        EXPECT_EQ(set.replay_mode, r.mode_after);
    }
    // An empty ring: nothing to show, the replay pauses and the time is left unclamped.
    std::memset(replay_ring, 0, sizeof replay_ring);
    set.replay_mode = 7;
    clk.net_time = 3.0f;
    plane_cycle(0, inputs_as_left(0), clk.prd);
    EXPECT_EQ(set.replay_mode, 5);
    // The clock still advances by one step, 3 + 0.0625, since there is no oldest or newest record
    // to hold it to.
    EXPECT_FLOAT_EQ(clk.net_time, 3.0625f);
}

TEST_F(SnapshotWiring, AReceivedSnapshotDrivesItsPlaneBelowTheAircraftCount)
{
    // A master on this computer sends them.
    UDP_close();
    UDP_set_port(0);
    // Slot 9 stands for the master, whose address must be known before a snapshot is accepted from
    // it.
    net.use_ip[9] = 1;
    C_to_C("127.0.0.1", net.str_ipad_them[9]);
    UDP_init();
    flt[0].x = 5000.0f;  // far from where plane 2 is: it jumps there
    clk.net_time = 1.0f;
    const snap_struct s = packed(0);
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(&s);
    const struct {
        int len, index;
        bool moves;
    } rows[] = {{200, 2, true}, {199, 2, false}, {201, 2, false}, {200, 5, false}, {200, 9, false}, {200, -1, false},
                {200, 12, false}};
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.len << " bytes for slot " << r.index);
        // Puts every plane at 0, 5000 from the sent position, so an accepted snapshot shows as a
        // jump rather than as steering.
        for (auto &f : flt) f.x = 0.0f;
        std::vector<unsigned char> payload(bytes, bytes + sizeof s);
        // Cuts the record to 199 bytes or pads it to 201; of these lengths only 200 may be
        // applied.
        payload.resize(static_cast<size_t>(r.len));
        udp_peer::apply(udp_peer::datagram("SNAP", r.index, payload.data(), payload.size()));
        // The range checks come first so that the slots -1 and 12 are never used as an index.
        EXPECT_EQ(r.index >= 0 && r.index < 10 && flt[r.index].x == 5000.0f, r.moves);
        for (int p = 0; p < PLANE_SLOTS; ++p) {
            // A refused datagram must move no plane at all, and an accepted one only its own.
            if (p != r.index || !r.moves) {
                EXPECT_EQ(flt[p].x, 0.0f) << p;
            }
        }
    }
    UDP_close();
    net.use_ip[9] = 0;
}

}  // namespace
