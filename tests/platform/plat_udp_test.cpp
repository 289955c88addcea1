// UDP sockets of the platform: the notice the message queue posts, whole lengths of
// oversized datagrams, an address held by one socket only, and address texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PLAT.H"

namespace {

// Gives each test two open sockets: b sends to a over the loopback address, and notices() empties
// the message queue to count what arrived about a. The scripted backend is in force from before
// the sockets open until after they close.
class PlatUdp : public ::testing::Test {
protected:
    int a = -1, b = -1;
    char why[200] = {};
    void SetUp() override
    {
        PLAT_use_scripted_backend();
        // Port 0 lets the system pick a free port, which send_to_a reads back through
        // PLAT_udp_port.
        a = PLAT_udp_open(0, 1 << 18, why, sizeof why);
        b = PLAT_udp_open(0, 1 << 18, why, sizeof why);
        ASSERT_GE(a, 0) << why;
        ASSERT_GE(b, 0) << why;
    }
    // GoogleTest runs this even after a failed ASSERT in SetUp, so a or b may be negative here.
    void TearDown() override
    {
        PLAT_udp_close(a);
        PLAT_udp_close(b);
        PLAT_script_reset();
        PLAT_use_system_backend();
    }
    void send_to_a(int n)
    {
        const std::vector<unsigned char> d(static_cast<size_t>(n), 7);
        ASSERT_EQ(PLAT_udp_send(b, d.data(), n, 0x7F000001u, PLAT_udp_port(a)), n);
    }
    // Each call takes out what it counts, so a later call sees only notices posted since. The 1
    // expected in lparam is the last argument the tests give PLAT_udp_notify.
    static int notices()
    {
        int n = 0;
        PLAT_msg m;
        while (PLAT_peek_message(&m)) {
            EXPECT_EQ(m.message, static_cast<unsigned>(PLAT_MSG_USER));
            EXPECT_EQ(m.lparam, 1);
            ++n;
        }
        return n;
    }
};

TEST_F(PlatUdp, AWaitingDatagramIsNoticedOnceUntilTheNoticeIsArmedAgain)
{
    int window;  // the notice names a window; the queue hands it over as it is
    PLAT_udp_notify(a, &window, PLAT_MSG_USER, 1);
    EXPECT_EQ(notices(), 0);
    send_to_a(10);
    send_to_a(10);
    EXPECT_EQ(notices(), 1);
    EXPECT_EQ(notices(), 0);  // still waiting, but told already
    // Both datagrams are still unread, so arming again brings one notice without a new arrival.
    PLAT_udp_notify(a, &window, PLAT_MSG_USER, 1);
    EXPECT_EQ(notices(), 1);
    unsigned char buf[64];
    unsigned from = 0;
    EXPECT_EQ(PLAT_udp_recv(a, buf, sizeof buf, &from), 10);
    EXPECT_EQ(PLAT_udp_recv(a, buf, sizeof buf, &from), 10);
    EXPECT_EQ(PLAT_udp_recv(a, buf, sizeof buf, &from), PLAT_UDP_NONE);
    PLAT_udp_notify(a, &window, PLAT_MSG_USER, 1);
    EXPECT_EQ(notices(), 0);  // nothing waits
}

TEST_F(PlatUdp, AnOversizedDatagramGivesItsWholeLengthAndItsSender)
{
    send_to_a(3000);
    // The buffer is shorter than the 3000 bytes sent, so the returned length can exceed what was
    // stored; a caller must compare it with the buffer size before using the bytes.
    unsigned char buf[2801];
    unsigned from = 0;
    EXPECT_EQ(PLAT_udp_recv(a, buf, sizeof buf, &from), 3000);
    EXPECT_EQ(from, 0x7F000001u);
}

TEST_F(PlatUdp, APortHeldByOneSocketIsRefusedToAnother)
{
    const int port = PLAT_udp_port(a);
    // A port of 0 would ask for any free one, and the refusal below would not be tested.
    ASSERT_GT(port, 0);
    EXPECT_EQ(PLAT_udp_open(port, 1 << 16, why, sizeof why), PLAT_UDP_PORT_IN_USE);
}

TEST_F(PlatUdp, AddressTexts)
{
    const struct {
        const char *text;
        int ok;
        unsigned addr;
    } rows[] = {{"127.0.0.1", 1, 0x7F000001u}, {"192.168.1.5", 1, 0xC0A80105u}, {"10.0.0.256", 0, 0},
                {"1.2.3", 0, 0},           {"", 0, 0},                     {" 1.2.3.4", 0, 0},
                {"1.2.3.4x", 0, 0},        {"255.255.255.255", 1, 0xFFFFFFFFu}};
    for (const auto &r : rows) {
        unsigned got = 0;
        EXPECT_EQ(PLAT_ipv4_parse(r.text, &got), r.ok) << r.text;
        if (!r.ok) continue;
        EXPECT_EQ(got, r.addr) << r.text;
        char back[16];
        PLAT_ipv4_text(got, back, sizeof back);
        EXPECT_STREQ(back, r.text);
    }
    char host[16];
    PLAT_host_ipv4(host, sizeof host);
    // With a null result pointer the parse only says whether the text is valid.
    EXPECT_EQ(PLAT_ipv4_parse(host, nullptr), 1) << host;
}

}  // namespace
