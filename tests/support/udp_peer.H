// Network datagrams for the tests: built as a peer builds them, fed to the receiver with a
// chosen sender, or sent over loopback to the simulator's socket; and a peer's own socket
// that collects what the simulator sends it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "LINKS.H"
#include "PLAT.H"

namespace udp_peer {

const unsigned loopback = 0x7F000001u;  // 127.0.0.1

// Label, index byte, platform byte ('0' little-endian, '1' big-endian) and the payload.
inline std::vector<unsigned char> datagram(const char *label, int index, const void *payload, size_t n,
                                           char platform = '0')
{
    std::vector<unsigned char> d(6 + n);
    std::memcpy(d.data(), label, 4);
    d[4] = static_cast<unsigned char>(index);
    d[5] = static_cast<unsigned char>(platform);
    if (n) std::memcpy(d.data() + 6, payload, n);
    return d;
}
inline std::vector<unsigned char> datagram(const char *label, int index, const std::string &text, char platform = '0')
{
    return datagram(label, index, text.data(), text.size(), platform);
}

// Every 4-byte group of the payload reversed: a big-endian peer's numbers.
inline std::vector<unsigned char> big_endian(std::vector<unsigned char> d)
{
    d[5] = '1';
    for (size_t i = 6; i + 4 <= d.size(); i += 4) {
        std::swap(d[i], d[i + 3]);
        std::swap(d[i + 1], d[i + 2]);
    }
    return d;
}

// Fed as if it came from `from`; 1 when queued.
inline int feed(const std::vector<unsigned char> &d, unsigned from = loopback)
{
    return UDP_feed(d.data(), static_cast<int>(d.size()), from);
}

// Fed and handled at once.
inline void apply(const std::vector<unsigned char> &d, unsigned from = loopback)
{
    feed(d, from);
    UDP_process();
}

// A peer's own socket on a free loopback port.
struct socket {
    int sock = -1;
    int port = 0;
    socket()
    {
        char why[200];
        sock = PLAT_udp_open(0, 1 << 20, why, sizeof why);
        port = PLAT_udp_port(sock);
    }
    ~socket() { PLAT_udp_close(sock); }
    socket(const socket &) = delete;
    socket &operator=(const socket &) = delete;

    void send_to(int to_port, const std::vector<unsigned char> &d) const
    {
        PLAT_udp_send(sock, d.data(), static_cast<int>(d.size()), loopback, to_port);
    }
    // Everything that waits now (loopback delivers at once).
    std::vector<std::vector<unsigned char>> take_all() const
    {
        std::vector<std::vector<unsigned char>> got;
        unsigned char buf[4000];
        unsigned from;
        for (int n; (n = PLAT_udp_recv(sock, buf, sizeof buf, &from)) >= 0;) got.emplace_back(buf, buf + n);
        return got;
    }
};

// Peer slot s enabled at 127.0.0.1 and the peer socket's port, and the addresses parsed.
inline void point_slot(int s, int port)
{
    net.use_ip[s] = 1;
    std::strcpy(net.str_ipad_them[s], "127.0.0.1");
    std::snprintf(net.str_port_them[s], sizeof net.str_port_them[s], "%d", port);
}

}  // namespace udp_peer
