// The network's transport over loopback: the ring and its order, the reads a pump may take,
// a port another copy holds, the keep-alive rotation, the send limits and a flood's log.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "LINKS.H"
#include "io_temp_dir.H"
#include "udp_peer.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace links_udp_net_test {

namespace {

std::vector<int> keys;

class UdpNet : public ::testing::Test {
protected:
    alert_recorder alerts;
    std::FILE *log = nullptr;
    std::FILE *log_was = nullptr;
    links_services services_was;

    void SetUp() override
    {
        log_was = vantrel_out;
        vantrel_out = log = std::tmpfile();
        services_was = lnk_services;
        lnk_services = links_services{};
        lnk_services.handlekey = [](int, int key) { keys.push_back(key); };
        keys.clear();
        std::memset(&net, 0, sizeof net);
        // A master on this computer: the keys it sends are taken.
        net.use_ip[9] = 1;
        C_to_C("127.0.0.1", net.str_ipad_them[9]);
        wnd.top_win = WIN_MAIN;
        clk.puff10 = 0;
        clk.elapsed_time = 10.0f;
        UDP_close();
        UDP_set_port(0);
        UDP_init();
        udp_count = udp_counters{};
        ASSERT_GT(UDP_port(), 0);
    }
    void TearDown() override
    {
        UDP_close();
        lnk_services = services_was;
        vantrel_out = log_was;
        std::fclose(log);
        std::memset(&net, 0, sizeof net);
        clk.puff10 = 0;
    }
    std::string logged()
    {
        std::fflush(log);
        return read_stream(log);
    }
    static std::vector<unsigned char> key(int k)
    {
        const unsigned char c = static_cast<unsigned char>(k);
        return udp_peer::datagram("CHAR", 0, &c, 1);
    }
};

TEST_F(UdpNet, TheRingKeepsTheFirstHundredInArrivalOrderAndCountsTheRest)
{
    const udp_peer::socket peer;
    for (bool on_the_wire : {false, true}) {
        SCOPED_TRACE(on_the_wire ? "sent over loopback" : "fed");
        keys.clear();
        udp_count = udp_counters{};
        for (int k = 0; k < 150; ++k) {
            if (on_the_wire) peer.send_to(UDP_port(), key(k));
            else udp_peer::feed(key(k));
        }
        if (on_the_wire) UDP_receive(1);  // the pump's notice
        UDP_process();
        std::vector<int> want;
        for (int k = 0; k < 100; ++k) want.push_back(k);
        EXPECT_EQ(keys, want);
        EXPECT_EQ(udp_count.overflow, 50);
        EXPECT_EQ(udp_count.processed, 100);
    }
}

TEST_F(UdpNet, APumpTakesAtMostTwoHundredDatagramsSoAFloodCannotHoldTheFrame)
{
    const udp_peer::socket peer;
    for (int k = 0; k < 250; ++k) peer.send_to(UDP_port(), key(k));
    UDP_receive(1);
    UDP_receive(1);  // the same pass: nothing more
    EXPECT_EQ(udp_count.received, 200);
    EXPECT_EQ(udp_count.overflow, 100);
    UDP_process();
    EXPECT_EQ(keys.size(), 100u);
    UDP_receive(1);  // the next frame's pump takes the rest
    EXPECT_EQ(udp_count.received, 250);
    UDP_process();
    ASSERT_EQ(keys.size(), 150u);
    EXPECT_EQ(keys[100], 200);
    EXPECT_EQ(keys[149], 249 & 255);
}

TEST_F(UdpNet, ASecondCopyOnThePortIsToldAndTheFirstStillHearsItsPeers)
{
    const udp_peer::socket first;  // the copy already running
    UDP_close();
    UDP_set_port(first.port);
    UDP_init();
    ASSERT_EQ(alerts.seen.size(), 1u);
    EXPECT_EQ(alerts.seen[0].lines[0],
              "The network port " + std::to_string(first.port) + " is already in use on this computer.");
    EXPECT_EQ(udp_count.port_in_use, 1);
    EXPECT_EQ(UDP_port(), 0);
    // The second runs on without the network: its sends go nowhere, its pump reads nothing.
    udp_peer::point_slot(12, first.port);
    UDP_init();
    UDP_send("DATA", 0, "x", 1, 12);
    UDP_receive(1);
    const udp_peer::socket sender;
    sender.send_to(first.port, key('z'));
    const auto got = first.take_all();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], key('z'));
    EXPECT_EQ(alerts.seen.size(), 1u);  // told once
}

TEST_F(UdpNet, KeepAlivesGoToSlotsZeroToTenInTurnEachEveryOnePointOneSeconds)
{
    const udp_peer::socket peer;
    for (int s = 0; s < 20; ++s) udp_peer::point_slot(s, peer.port);
    C_to_C("127.0.0.256", net.str_ipad_them[3]);  // no address
    net.use_ip[4] = 0;                            // not enabled
    for (int k = 0; k < 22; ++k) {  // 2.2 seconds of tenth-of-a-second frames
        clk.puff10 = 1;
        UDP_init();
    }
    std::map<int, int> per_slot;
    for (const auto &d : peer.take_all()) {
        ASSERT_EQ(d.size(), 21u);
        EXPECT_EQ(std::string(d.begin(), d.begin() + 4), "KSTV");
        EXPECT_EQ(d[5], '0');
        EXPECT_EQ(std::string(d.begin() + 6, d.end()), "I am sending!  ");
        ++per_slot[d[4]];
    }
    for (int s = 0; s < 20; ++s) EXPECT_EQ(per_slot[s], s <= 10 && s != 3 && s != 4 ? 2 : 0) << s;
    EXPECT_EQ(net.got_ip[3], 0);
    EXPECT_EQ(net.got_ip[5], 1);
}

TEST_F(UdpNet, TheLargestPacketGoesAndOneByteMoreIsLoggedNotSent)
{
    const udp_peer::socket peer;
    udp_peer::point_slot(12, peer.port);
    UDP_init();
    const std::vector<char> data(2794, 'd');
    UDP_send("DATA", 3, data.data(), 2793, 12);
    UDP_send("DATA", 3, data.data(), 2794, 12);
    UDP_send("DATA", 3, data.data(), 10, 20);
    UDP_send("DATA", 3, data.data(), 10, 11);  // slot 11 is not enabled: nothing, said nowhere
    const auto got = peer.take_all();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].size(), 2799u);
    EXPECT_EQ(got[0][4], 3);
    EXPECT_EQ(got[0][5], '0');
    const std::string said = logged();
    EXPECT_NE(said.find("Trying to send too LARGE a buffer!"), std::string::npos) << said;
    EXPECT_NE(said.find("Trying to send on too high an IP index!"), std::string::npos) << said;
    EXPECT_EQ(said.find("slot 11"), std::string::npos) << said;
    EXPECT_TRUE(alerts.seen.empty());
}

TEST_F(UdpNet, TheDebugFlagLogsEachSend)
{
    const udp_peer::socket peer;
    udp_peer::point_slot(12, peer.port);
    C_to_C("data output sender", lng.text[278]);
    UDP_init();
    prg.track_net = 1;
    UDP_send("DATA", 4, "abcd", 4, 12);
    prg.track_net = 0;
    const std::string said = logged();
    EXPECT_NE(said.find("sending label DATA to IP 127.0.0.1, which is: data output sender, with index 4."),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("The length is 10 and send failed=0"), std::string::npos);
    EXPECT_NE(said.find("data_send[5]=48"), std::string::npos);
}

// A program on this computer that sends to the computer's own network address is this
// computer too: the system gives its datagrams that address as their sender (and drops one
// from outside that claims it). Heard, so its chat line shows; not a peer, so its key does not.
TEST_F(UdpNet, ADatagramFromThisComputersOwnNetworkAddressIsHeardAsThisComputer)
{
    unsigned all[PLAT_HOST_ADDRESSES];
    const int n = PLAT_host_ipv4_all(all, PLAT_HOST_ADDRESSES);
    unsigned own = 0;
    for (int k = 0; k < n && !own; ++k)
        if ((all[k] >> 24) != 127u) own = all[k];
    if (!own) GTEST_SKIP() << "this computer has no address beyond loopback";
    const udp_peer::socket peer;
    for (const auto &d : {udp_peer::datagram("MESS", 0, std::string("hello\0", 6)), key('k')})
        ASSERT_EQ(PLAT_udp_send(peer.sock, d.data(), static_cast<int>(d.size()), own, UDP_port()),
                  static_cast<int>(d.size()));
    UDP_receive(1);
    UDP_process();
    EXPECT_EQ(udp_count.received, 2);
    EXPECT_STREQ(net.str_mess_rcv, "hello");
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(udp_count.refused, 1);
    const std::string said = logged();
    EXPECT_NE(said.find("\"CHAR\" is taken only from"), std::string::npos) << said;
    EXPECT_EQ(said.find("no enabled peer slot"), std::string::npos) << said;
}

// 20,000 datagrams from loopback over ten scripted seconds, three quarters of them bad (a
// wrong size, DATA rows outside the table, forty labels with no platform byte): every bad
// one is counted, the good ones are taken, and the log stays within the 20 KB a minute that
// the README gives; a minute on, each kind's note counts what went untold.
TEST_F(UdpNet, AFloodFromLoopbackIsCountedAndTheLogStaysBounded)
{
    const udp_peer::socket peer;
    const int bad_rows[] = {100000, -1, 107, INT_MAX};
    const int batches = 200, per_batch = 100;  // a batch fits the ring
    for (int b = 0; b < batches; ++b) {
        for (int k = 0; k < per_batch; ++k) {
            std::vector<unsigned char> d;
            switch (k % 4) {
            case 0: d = udp_peer::datagram("GSET", 1, std::string(7, '\0')); break;
            case 1: {
                const data_struct row{bad_rows[k / 4 % 4], {}};
                d = udp_peer::datagram("DATA", 0, &row, sizeof row);
                break;
            }
            case 2: {
                char label[5];
                std::snprintf(label, sizeof label, "L%03d", (b * per_batch + k) % 40);
                d = udp_peer::datagram(label, 0, "x", 1, 'x');
                break;
            }
            default: d = key(k); break;
            }
            peer.send_to(UDP_port(), d);
        }
        UDP_receive(1);
        UDP_process();
        clk.elapsed_time += 0.05f;
    }
    EXPECT_EQ(udp_count.received, batches * per_batch);
    EXPECT_EQ(udp_count.malformed, batches * per_batch * 3 / 4);
    EXPECT_EQ(keys.size(), static_cast<size_t>(batches * per_batch / 4));
    const std::string said = logged();
    EXPECT_LE(said.size(), 20000u) << said.substr(0, 3000);
    EXPECT_EQ(said.find("more dropped datagram"), std::string::npos) << "nothing is a minute old yet";

    clk.elapsed_time += 61.0f;
    peer.send_to(UDP_port(), udp_peer::datagram("GSET", 1, std::string(7, '\0')));
    UDP_receive(1);
    UDP_process();
    const std::string later = logged().substr(said.size());
    EXPECT_NE(later.find("4999 more dropped datagram(s) like the next went untold"), std::string::npos) << later;
    EXPECT_NE(later.find("Wrong size GSET struct!"), std::string::npos) << later;
}

}  // namespace

}  // namespace links_udp_net_test
