// UDP datagram sockets over POSIX, and the notice that tells the frame loop a datagram
// waits (a window message posted when the message queue gathers its input).
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "PLAT.H"
#include "PLAT_internal.H"

namespace {

// A socket whose waiting datagrams the frame loop hears of. Main thread only.
struct udp_notice {
    // -1 marks a free slot.
    int sock = -1;
    void *window = nullptr;
    unsigned message = 0;
    long lparam = 0;
    // Cleared once the message is posted; PLAT_udp_notify sets it again.
    bool armed = false;
};
// One slot for each socket, so eight sockets at most have a notice.
udp_notice notices[8];

// Takes addr and port in host byte order and turns both to network order.
sockaddr_in address_of(unsigned addr, int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(addr);
    a.sin_port = htons(static_cast<unsigned short>(port));
    return a;
}

// Reads errno, so it has to come straight after the call that failed.
void say(char *error, int size, const char *what)
{
    if (error && size > 0) std::snprintf(error, static_cast<size_t>(size), "%s: %s", what, std::strerror(errno));
}

}  // namespace

int PLAT_udp_open(int port, int buffer_bytes, char *error, int error_size)
{
    if (error && error_size > 0) error[0] = 0;
    const int s = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_UDP);
    if (s < 0) {
        say(error, error_size, "socket");
        return PLAT_UDP_FAILED;
    }
    // The system caps the sizes at its own limits; a smaller grant is no failure.
    setsockopt(s, SOL_SOCKET, SO_RCVBUF, &buffer_bytes, sizeof buffer_bytes);
    setsockopt(s, SOL_SOCKET, SO_SNDBUF, &buffer_bytes, sizeof buffer_bytes);
    const sockaddr_in a = address_of(INADDR_ANY, port);
    if (bind(s, reinterpret_cast<const sockaddr *>(&a), sizeof a) != 0) {
        // Kept first, since say and close may change errno before the return line tests it.
        const int why = errno;
        say(error, error_size, "bind");
        close(s);
        return why == EADDRINUSE ? PLAT_UDP_PORT_IN_USE : PLAT_UDP_FAILED;
    }
    return s;
}

// Asks the system rather than remembering, so a socket opened with port 0 reports the port it was
// really given.
int PLAT_udp_port(int sock)
{
    sockaddr_in a{};
    socklen_t n = sizeof a;
    if (sock < 0 || getsockname(sock, reinterpret_cast<sockaddr *>(&a), &n) != 0) return 0;
    return ntohs(a.sin_port);
}

int PLAT_udp_recv(int sock, unsigned char *buf, int size, unsigned *from)
{
    sockaddr_in a{};
    socklen_t n = sizeof a;
    // MSG_TRUNC: the datagram's whole length comes back even when it outgrows the buffer.
    const ssize_t got = recvfrom(sock, buf, static_cast<size_t>(size > 0 ? size : 0), MSG_TRUNC | MSG_DONTWAIT,
                                 reinterpret_cast<sockaddr *>(&a), &n);
    // An empty queue is told apart from a real error; the call does not wait.
    if (got < 0) return (errno == EAGAIN || errno == EWOULDBLOCK) ? PLAT_UDP_NONE : PLAT_UDP_FAILED;
    if (from) *from = a.sin_family == AF_INET ? ntohl(a.sin_addr.s_addr) : 0;
    // A result above size means the datagram was cut: 1500 bytes into a 512-byte buffer return
    // 1500 with only 512 written, so a caller must check before reading that far. An empty
    // datagram returns 0.
    return got > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(got);
}

int PLAT_udp_send(int sock, const void *data, int len, unsigned to, int port)
{
    if (sock < 0 || len < 0) return -1;
    const sockaddr_in a = address_of(to, port);
    const ssize_t sent =
        sendto(sock, data, static_cast<size_t>(len), MSG_DONTWAIT, reinterpret_cast<const sockaddr *>(&a), sizeof a);
    // A full send buffer also gives -1, as the call does not wait for room.
    return sent < 0 ? -1 : static_cast<int>(sent);
}

void PLAT_udp_close(int sock)
{
    if (sock < 0) return;
    // The notices go before the descriptor does: the system may give the same number to the next
    // socket, which would otherwise inherit them.
    for (udp_notice &n : notices)
        if (n.sock == sock) n = udp_notice{};
    close(sock);
}

void PLAT_udp_notify(int sock, void *window, unsigned message, long lparam)
{
    // A negative sock withdraws every notice of this window.
    if (sock < 0) {
        for (udp_notice &n : notices)
            if (n.window == window) n = udp_notice{};
        return;
    }
    udp_notice *free_one = nullptr;
    // The search goes on past a free slot, because the socket may hold a later one; stopping early
    // would give it two. Calling again for the same socket replaces its target and arms it anew.
    for (udp_notice &n : notices) {
        if (n.sock == sock) {
            n.window = window;
            n.message = message;
            n.lparam = lparam;
            n.armed = true;
            return;
        }
        if (n.sock < 0 && !free_one) free_one = &n;
    }
    if (free_one) *free_one = udp_notice{sock, window, message, lparam, true};
}

void plat_udp_gather()
{
    for (udp_notice &n : notices) {
        if (n.sock < 0 || !n.armed) continue;
        pollfd p{n.sock, POLLIN, 0};
        // The zero time-out makes this a glance, so the frame loop is not held up.
        if (poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
            // The datagram stays in the socket until it is read, so a notice left armed would post
            // again at each gather.
            n.armed = false;
            PLAT_post_message(n.window, n.message, 0, n.lparam);
        }
    }
}

int PLAT_ipv4_parse(const char *text, unsigned *addr)
{
    in_addr a{};
    // On failure *addr is left as it was.
    if (!text || inet_pton(AF_INET, text, &a) != 1) return 0;
    if (addr) *addr = ntohl(a.s_addr);
    return 1;
}

void PLAT_ipv4_text(unsigned addr, char *out, int size)
{
    if (!out || size <= 0) return;
    // The highest byte comes first: 0x7F000001 gives 127.0.0.1. The longest text needs 16 bytes
    // with its end; a smaller buffer gets it cut short.
    std::snprintf(out, static_cast<size_t>(size), "%u.%u.%u.%u", (addr >> 24) & 255u, (addr >> 16) & 255u,
                  (addr >> 8) & 255u, addr & 255u);
}

int PLAT_host_ipv4_all(unsigned *out, int max)
{
    int n = 0;
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0) return 0;
    for (const ifaddrs *i = list; i && n < max; i = i->ifa_next) {
        // An interface may have no address at all, so the pointer is tested before the family.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
        out[n++] = ntohl(reinterpret_cast<const sockaddr_in *>(i->ifa_addr)->sin_addr.s_addr);
    }
    freeifaddrs(list);
    return n;
}

int PLAT_host_ipv4(char *out, int size)
{
    unsigned all[PLAT_HOST_ADDRESSES];
    const int n = PLAT_host_ipv4_all(all, PLAT_HOST_ADDRESSES);
    // Starts at loopback, and the loop stops at the first address whose top byte is not 127. If
    // there is none, the loopback text is still written and the result is 0.
    unsigned found = 0x7F000001u;
    for (int k = 0; k < n && (found >> 24) == 127u; ++k)
        if ((all[k] >> 24) != 127u) found = all[k];
    PLAT_ipv4_text(found, out, size);
    return (found >> 24) != 127u;
}
