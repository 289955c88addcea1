// Network-driven and replayed planes: which slots a peer drives, the extrapolation between
// messages, and the replay's walk over the ring by mode.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "IN_LINE.H"
#include "SHELL.H"
#include "HL_CLOCK.H"
#include "shared_records.H"

namespace {

struct unpack_call {
    float ta, tb, f;
    int from_net, p;
};
std::vector<unpack_call> unpacks;

class NetworkPlanes : public ::testing::Test {
protected:
    static constexpr int kRing = 9000;
    std::vector<snap_struct> ring = std::vector<snap_struct>(kRing);

    void SetUp() override
    {
        VEZEZU_set_constants();
        kvtest::clear_shared_records();
        clk.prd = 0.1f, clk.net_time = 0;
        fm_services = {};
        fm_services.replay_ring = ring.data();
        fm_services.replay_ring_size = kRing;
        fm_services.snapshot_unpack = [](snap_struct a, snap_struct b, float t, int from_net, int p) {
            unpacks.push_back({a.net_time, b.net_time, t, from_net, p});
            return 1;
        };
        unpacks.clear();
    }
    // Records at times first, first + 0.1 ... from ring index `at` on, wrapping.
    void record(int at, int count, float first)
    {
        for (int k = 0; k < count; ++k) ring[(at + k) % kRing].net_time = first + 0.1f * k;
    }
    void replay(int mode)
    {
        set.replay_mode = mode;
        unpacks.clear();
        replay_frame(0);
    }
};

TEST_F(NetworkPlanes, DrivenSlotsByPeerTable)
{
    const struct {
        int peer;       // peer slot in use, -1 none
        int fed_slot;   // a slot fed from outside, -1 none
        int driven[PLANE_SLOTS];
        int strict[PLANE_SLOTS];
    } cases[] = {
        {-1, -1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {0, -1, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {3, -1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {6, -1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {9, -1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {10, 0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {-1, 4, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        std::memset(&net, 0, sizeof net);
        if (c.peer >= 0) net.use_ip[c.peer] = 1;
        if (c.fed_slot >= 0) net.getting_loc[c.fed_slot] = 1;
        for (int p = 0; p < PLANE_SLOTS; ++p) {
            EXPECT_EQ(plane_from_network(p), c.driven[p]) << "peer " << c.peer << " slot " << p;
            EXPECT_EQ(plane_from_network_strict(p), c.strict[p]) << "peer " << c.peer << " slot " << p;
        }
    }
    EXPECT_EQ(plane_from_network(-1), 0);
    EXPECT_EQ(plane_from_network(10), 0);
}

TEST_F(NetworkPlanes, MultiplayerPlanesRunOnAtTheirLastRates)
{
    net.use_ip[0] = 1;
    flt_struct &f = flt[3];
    f.psi = 359.0f, f.R = 3.0f;
    f.the = 179.0f, f.Q = 2.0f;
    f.phi = -179.5f, f.P = -1.0f;
    f.x = 10.0f, f.vx = 50.0f, f.vy = -2.0f, f.vz = -7.0f;
    for (int k = 0; k < 10; ++k) network_plane_extrapolate(3);
    EXPECT_NEAR(f.psi, 2.0f, 1e-3f);
    EXPECT_NEAR(f.the, -179.0f, 1e-3f);
    EXPECT_NEAR(f.phi, 179.5f, 1e-3f);
    EXPECT_NEAR(f.x, 60.0f, 1e-3f);
    EXPECT_NEAR(f.y, -2.0f, 1e-4f);
    EXPECT_NEAR(f.z, -7.0f, 1e-4f);

    // Rates or velocities that are not numbers leave what they would move where it was.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    f.R = nan;
    f.vz = inf;
    network_plane_extrapolate(3);
    EXPECT_NEAR(f.psi, 2.0f, 1e-3f);
    EXPECT_NEAR(f.x, 60.0f, 1e-3f);
    EXPECT_NEAR(f.z, -7.0f, 1e-4f);
    f.R = 3.0f, f.vz = 0.0f;
    network_plane_extrapolate(3);
    EXPECT_NEAR(f.psi, 2.3f, 1e-3f);
    EXPECT_NEAR(f.x, 65.0f, 1e-3f);

    // A master or an outside feed moves the slot only by its messages.
    for (int which : {7, -1}) {
        std::memset(&net, 0, sizeof net);
        net.use_ip[0] = 1;
        if (which > 0) net.use_ip[which] = 1;
        else net.getting_loc[3] = 1;
        network_plane_extrapolate(3);
        EXPECT_NEAR(f.psi, 2.3f, 1e-3f);
        EXPECT_NEAR(f.x, 65.0f, 1e-3f);
    }
}

TEST_F(NetworkPlanes, AReceivedSnapshotSetsWhatTheExtrapolationRunsOn)
{
    // The peer's plane as sent: heading 10, at x 100 flying east at 50 m/s.
    flt[2].psi = 10.0f, flt[2].x = 100.0f, flt[2].vx = 50.0f;
    snap_struct sent{};
    snapshot_pack(&sent, 2);
    const struct {
        int peer;
        float psi_after_unpack, x_after_unpack, psi_after_frame, x_after_frame;
    } rows[] = {
        // A multiplayer peer: half the difference a second, the velocity pulled towards its place.
        {0, 4.0f, 90.0f, 4.3f, 95.5f},
        // A master: the state exactly, and nothing extrapolated.
        {7, 10.0f, 100.0f, 10.0f, 100.0f},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.peer);
        std::memset(&net, 0, sizeof net);
        net.use_ip[r.peer] = 1;
        flt[2] = flt_struct{};
        flt[2].psi = 4.0f, flt[2].x = 90.0f;
        ASSERT_EQ(snapshot_unpack(sent, sent, 0.0f, 1, 2), 1);
        EXPECT_NEAR(flt[2].psi, r.psi_after_unpack, 1e-4f);
        EXPECT_NEAR(flt[2].x, r.x_after_unpack, 1e-4f);
        network_plane_extrapolate(2);
        EXPECT_NEAR(flt[2].psi, r.psi_after_frame, 1e-4f);
        EXPECT_NEAR(flt[2].x, r.x_after_frame, 1e-4f);
    }
}

TEST_F(NetworkPlanes, ReplayStepsThroughTheRingByMode)
{
    // 0.1 s records from 10.0 to 19.9 s, then an empty record.
    record(0, 100, 10.0f);
    const struct {
        int mode;
        float from, to;
    } speeds[] = {{2, 15.0f, 14.5f}, {3, 15.0f, 14.9f}, {4, 15.0f, 14.98f}, {5, 15.0f, 15.0f},
                  {6, 15.0f, 15.02f}, {7, 15.0f, 15.1f}, {8, 15.0f, 15.5f}};
    for (const auto &c : speeds) {
        SCOPED_TRACE(c.mode);
        clk.net_time = c.from;
        replay(c.mode);
        EXPECT_NEAR(clk.net_time, c.to, 1e-4f);
        EXPECT_EQ(set.replay_mode, c.mode);
        ASSERT_FALSE(unpacks.empty());
        const unpack_call &u = unpacks.back();
        EXPECT_LE(u.ta, c.to + 1e-5f);
        EXPECT_GE(u.tb, c.to - 1e-5f);
        EXPECT_NEAR(u.ta + u.f * (u.tb - u.ta), c.to, 1e-4f);
        EXPECT_EQ(u.from_net, 0);
    }

    // Playing past the newest record: paused, the time held at the newest record's.
    clk.net_time = 19.85f;
    replay(8);
    EXPECT_EQ(set.replay_mode, 5);
    EXPECT_NEAR(clk.net_time, 19.9f, 1e-4f);
    // And rewinding past the oldest.
    clk.net_time = 10.2f;
    replay(2);
    EXPECT_EQ(set.replay_mode, 5);
    EXPECT_NEAR(clk.net_time, 10.0f, 1e-4f);

    // Mode 9 jumps to the newest moment and stays there.
    clk.net_time = 12.0f;
    replay(9);
    EXPECT_NEAR(clk.net_time, 19.9f, 1e-4f);
    EXPECT_EQ(set.replay_mode, 9);
}

TEST_F(NetworkPlanes, ModeOneHoldsTheOldestOfAWrappedRing)
{
    // The ring has wrapped: indexes 0-49 hold the newest records, 51 on the oldest.
    record(51, kRing - 51, 100.0f);
    record(0, 50, 100.0f + 0.1f * (kRing - 51));
    for (int frame = 0; frame < 3; ++frame) {
        clk.net_time = 500.0f;
        replay(1);
        EXPECT_EQ(set.replay_mode, 1);
        EXPECT_FLOAT_EQ(clk.net_time, 100.0f);
        ASSERT_FALSE(unpacks.empty());
        EXPECT_FLOAT_EQ(unpacks.back().ta, 100.0f);
        EXPECT_EQ(unpacks.back().f, 0.0f);
    }
}

TEST_F(NetworkPlanes, EqualStampsAndAnEmptyRing)
{
    ring[10].net_time = ring[11].net_time = 42.0f;
    clk.net_time = 42.0f;
    replay(5);
    ASSERT_EQ(unpacks.size(), 1u);
    EXPECT_EQ(unpacks[0].f, 0.5f);

    // Nothing recorded: nothing unpacked, paused, the time left as it was.
    std::fill(ring.begin(), ring.end(), snap_struct{});
    clk.net_time = 77.0f;
    replay(7);
    EXPECT_TRUE(unpacks.empty());
    EXPECT_EQ(set.replay_mode, 5);
    EXPECT_NEAR(clk.net_time, 77.1f, 1e-4f);

    // A replay time that is not a number finds no pair and comes back to the recording.
    record(0, 10, 5.0f);
    clk.net_time = std::numeric_limits<float>::quiet_NaN();
    replay(7);
    EXPECT_EQ(set.replay_mode, 5);
    EXPECT_FLOAT_EQ(clk.net_time, 5.0f);
}

}  // namespace
