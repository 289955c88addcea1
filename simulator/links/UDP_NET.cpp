// The network's transport: one UDP socket, the peer slots' addresses, the keep-alive, the
// sender check and the ring of received datagrams, and the one send every packet goes
// through. What the datagrams mean is UDP_MESSAGES.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "LINKS.H"
#include "PLAT.H"
#include "UDP.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"

udp_counters udp_count;
int udp_init_calls;
void (*udp_send_hook)(const char *, int, const char *, int, int) = nullptr;

namespace {

const int default_port = 49000;
const int socket_buffer_bytes = 280000;  // about a hundred full datagrams between two frames
const char keep_alive[] = "I am sending!  ";

int wanted_port = default_port;
int sock = -1;
bool opened;  // the opening was tried (it is tried once until UDP_close)

unsigned peer_addr[20];
int peer_port[20];
int alive_slot;

// The ring: datagrams queued in arrival order; one spare buffer takes what finds it full,
// so that a read always has somewhere to go.
udp_datagram ring[UDP_RING + 1];
int ring_first, ring_count;
int reads_this_pass;
float last_overflow_log = -1.0e9f;

// A kind of note on dropped datagrams: when it was last told and how many went untold since.
struct note_kind {
    char name[128];
    float last;
    long untold;
};
// The kinds told apart so far; when all are taken, the last takes the rest.
struct note_kinds {
    note_kind *kinds;
    int size;
    int used;
};
note_kind bad_kinds[UDP_NOTE_KINDS];          // a malformed datagram's, by its label
note_kind refusal_kinds[UDP_REFUSAL_KINDS];   // a refusal's, by its reason
note_kinds bad_notes{bad_kinds, UDP_NOTE_KINDS, 0};
note_kinds refusal_notes{refusal_kinds, UDP_REFUSAL_KINDS, 0};

// Whether `seconds` have passed since `last` (a clock set back counts as that long).
bool seconds_since(float last, float seconds)
{
    const float d = clk.elapsed_time - last;
    return !(d >= 0.0f && d < seconds);
}
bool minute_since(float last) { return seconds_since(last, 60.0f); }

// Whether a note of this kind goes in the log now: the first of a kind does, then one a minute.
// `untold` gets how many of the kind went untold before this one, and starts again when due.
bool note_due(note_kinds &t, const char *kind, long &untold)
{
    int k = 0;
    while (k < t.used && std::strncmp(t.kinds[k].name, kind, sizeof t.kinds[k].name - 1) != 0) ++k;
    if (k == t.used) {
        if (t.used < t.size) {
            note_kind &n = t.kinds[t.used++];
            std::snprintf(n.name, sizeof n.name, "%s", kind);
            n.last = -1.0e9f;
            n.untold = 0;
        } else {
            k = t.size - 1;
        }
    }
    note_kind &n = t.kinds[k];
    if (!minute_since(n.last)) {
        ++n.untold;
        return false;
    }
    n.last = clk.elapsed_time;
    untold = n.untold;
    n.untold = 0;
    return true;
}

// This computer's own addresses beyond 127/8: the system hands over a datagram with one of
// them as sender only when it was sent from here. Looked up again, at most once a second,
// when a datagram comes from an address that is neither a peer's nor among them, so that a
// flood of strangers costs no look-up each and an address the computer took later is heard.
unsigned own_addresses[PLAT_HOST_ADDRESSES];
int own_count;
float own_looked_up = -1.0e9f;

bool among_own(unsigned a)
{
    for (int k = 0; k < own_count; ++k)
        if (own_addresses[k] == a) return true;
    return false;
}

bool this_computer(unsigned a)
{
    if ((a >> 24) == 127u || among_own(a)) return true;
    if (!seconds_since(own_looked_up, 1.0f)) return false;
    own_looked_up = clk.elapsed_time;
    own_count = PLAT_host_ipv4_all(own_addresses, PLAT_HOST_ADDRESSES);
    return among_own(a);
}

// A decimal port text of 1-65535: the port, else 0.
int port_of(const char *text)
{
    int v = 0, digits = 0;
    for (const char *c = text; *c; ++c) {
        if (*c < '0' || *c > '9' || ++digits > 5) return 0;
        v = 10 * v + (*c - '0');
    }
    return v >= 1 && v <= 65535 ? v : 0;
}

void open_socket()
{
    opened = true;
    PLAT_host_ipv4(net.str_ipad_us, sizeof net.str_ipad_us);
    char why[200];
    const int s = PLAT_udp_open(wanted_port, socket_buffer_bytes, why, sizeof why);
    if (s == PLAT_UDP_PORT_IN_USE) {
        udp_count.port_in_use = 1;
        char line[120];
        std::snprintf(line, sizeof line, "The network port %d is already in use on this computer.", wanted_port);
        udp_log("%s Vantrel runs without the network.\n", line);
        report_alert(0, line, "Another copy of Vantrel or another program is using it.",
                     "Vantrel runs without the network until it is started again.", "", ALERT_NOTICE);
        return;
    }
    if (s < 0) {
        udp_log("Can not create socket! %s Vantrel runs without the network.\n", why);
        report_alert(0, "Can not create socket!", why, "Vantrel runs without the network until it is started again.",
                     "", ALERT_NOTICE);
        return;
    }
    sock = s;
    PLAT_udp_notify(sock, wnd.wind, PLAT_MSG_USER, 1);
}

// The buffer the next datagram is read into: the ring's next free one, else the spare.
udp_datagram &next_buffer() { return ring_count < UDP_RING ? ring[(ring_first + ring_count) % UDP_RING] : ring[UDP_RING]; }

// Keeps the datagram just read into next_buffer(), or drops and counts it.
int admit(udp_datagram &d, int len, unsigned from)
{
    ++udp_count.received;
    if (!udp_from_peer(from) && !this_computer(from)) {
        udp_refuse(from, "it comes from an address that is no enabled peer slot");
        return 0;
    }
    if (len > UDP_MAX_DATAGRAM) {
        ++udp_count.malformed;
        net.listen_error = 1;
        char l2[120], l3[120];
        std::snprintf(l2, sizeof l2, "%d bytes is the length I received after the 6-bytes of packaging.",
                      len - UDP_HEADER);
        std::snprintf(l3, sizeof l3, "%d bytes is the most I can take.", UDP_MAX_DATAGRAM - UDP_HEADER);
        udp_explain(d.bytes, len, "Receiving too LARGE a buffer!", l2, l3);
        return 0;
    }
    if (&d == &ring[UDP_RING]) {
        ++udp_count.overflow;
        if (minute_since(last_overflow_log)) {
            last_overflow_log = clk.elapsed_time;
            udp_log("The network's ring of %d datagrams was full: datagrams were dropped (%ld so far).\n", UDP_RING,
                    udp_count.overflow);
        }
        return 0;
    }
    d.len = len;
    d.from = from;
    std::memset(d.bytes + len, 0, sizeof d.bytes - static_cast<size_t>(len));
    ++ring_count;
    return 1;
}

}  // namespace

// ---- The ring and the peers, for the message handlers -----------------------------------------

const udp_datagram *udp_ring_take()
{
    if (ring_count == 0) return nullptr;
    const udp_datagram *d = &ring[ring_first];
    ring_first = (ring_first + 1) % UDP_RING;
    --ring_count;
    return d;
}

void udp_pass_done()
{
    reads_this_pass = 0;
    if (sock >= 0) PLAT_udp_notify(sock, wnd.wind, PLAT_MSG_USER, 1);
}

int udp_from_peer(unsigned addr, unsigned slots)
{
    for (int s = 0; s < 20; ++s)
        if ((slots >> s & 1u) && net.use_ip[s] && net.got_ip[s] && peer_addr[s] == addr) return 1;
    return 0;
}

unsigned udp_slot_addr(int s) { return s >= 0 && s < 20 ? peer_addr[s] : 0; }

void udp_log(const char *format, ...)
{
    if (!vantrel_out) return;
    char line[1200];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    rpt_text(line);
}

void udp_label_text(const unsigned char *b, int len, char (&out)[5])
{
    for (int k = 0; k < 4; ++k) out[k] = k < len && b[k] >= 32 && b[k] < 127 ? static_cast<char>(b[k]) : '?';
    out[4] = 0;
}

bool udp_note_due(const char *kind)
{
    long untold = 0;
    if (!note_due(bad_notes, kind, untold)) return false;
    if (untold) udp_log("%ld more dropped datagram(s) like the next went untold since the last note of them.\n", untold);
    return true;
}

void udp_explain(const unsigned char *b, int len, const char *l1, const char *l2, const char *l3)
{
    char label[5];
    udp_label_text(b, len, label);
    if (!udp_note_due(label)) return;
    const char platform = len > 5 && b[5] >= 32 && b[5] < 127 ? static_cast<char>(b[5]) : '?';
    udp_log("\nWarning! Bad UDP data! Remember, the length must be the size of your data structure or message, plus 6 "
            "for packaging\n");
    udp_log("This length is %d (in bytes, NOT including the 4-byte label, 1-byte index, and 1-byte '0'/'1' "
            "packaging\n",
            len - UDP_HEADER);
    udp_log("label    [0->3]=%s (4-digit label to be used by Vantrel)\n", label);
    udp_log("index    [4   ]=%d (may be any 1-byte integer 0->255)\n", len > 4 ? b[4] : 0);
    udp_log("0/1 check[5   ]=%c (must be the ASCI character '0' for Windows, the ASCI character '1' for Macintosh).\n",
            platform);
    for (const char *l : {l1, l2, l3})
        if (l && *l) udp_log("%s\n", l);
}

void udp_refuse(unsigned from, const char *why)
{
    ++udp_count.refused;
    long untold = 0;
    if (!note_due(refusal_notes, why, untold)) return;
    char a[16];
    PLAT_ipv4_text(from, a, sizeof a);
    udp_log("Refused %ld network datagram(s) for this reason since its last note, the last from %s: %s.\n",
            untold + 1, a, why);
}

// ---- The socket ----------------------------------------------------------------------------

void UDP_set_port(int port) { wanted_port = port >= 0 && port <= 65535 ? port : default_port; }

int UDP_port() { return sock >= 0 ? PLAT_udp_port(sock) : 0; }

void UDP_init()
{
    ++udp_init_calls;
    if (!opened) {
        custom_tables_clear();  // the needles and texts start empty with the network
        open_socket();
    }
    for (int s = 0; s < 20; ++s) {
        if (!net.use_ip[s]) continue;
        net.str_ipad_them[s][sizeof net.str_ipad_them[s] - 1] = 0;
        net.str_port_them[s][sizeof net.str_port_them[s] - 1] = 0;
        net.got_ip[s] = net.str_ipad_them[s][0] && PLAT_ipv4_parse(net.str_ipad_them[s], &peer_addr[s]) ? 1 : 0;
        peer_port[s] = port_of(net.str_port_them[s]);
    }
    // One keep-alive a tenth of a second, slots 0-10 in turn: each hears one every 1.1 s.
    if (clk.puff10) {
        alive_slot = (alive_slot + 1) % 11;
        UDP_send("KSTV", alive_slot, keep_alive, 15, alive_slot);
    }
}

void UDP_receive(int event)
{
    if (event != 1 || sock < 0) return;
    while (reads_this_pass < UDP_READS_PER_PASS) {
        udp_datagram &d = next_buffer();
        unsigned from = 0;
        const int len = PLAT_udp_recv(sock, d.bytes, UDP_MAX_DATAGRAM + 1, &from);
        if (len == PLAT_UDP_NONE) {
            // All read: the next datagram gives a notice of its own.
            PLAT_udp_notify(sock, wnd.wind, PLAT_MSG_USER, 1);
            return;
        }
        ++reads_this_pass;
        if (len >= 0) admit(d, len, from);
    }
    // The rest waits for the next pass, so that a flood cannot hold the frame.
}

int UDP_feed(const void *data, int len, unsigned from)
{
    if (!data || len < 0) return 0;
    udp_datagram &d = next_buffer();
    std::memcpy(d.bytes, data, static_cast<size_t>(len < UDP_MAX_DATAGRAM + 1 ? len : UDP_MAX_DATAGRAM + 1));
    return admit(d, len, from);
}

void UDP_close()
{
    if (sock >= 0) PLAT_udp_close(sock);
    sock = -1;
    opened = false;
    ring_first = ring_count = reads_this_pass = 0;
    last_overflow_log = -1.0e9f;
    bad_notes.used = refusal_notes.used = 0;
    own_count = 0;
    own_looked_up = -1.0e9f;
}

// ---- Sending --------------------------------------------------------------------------------

void UDP_send(const char *label, int index, const char *data, int len, int slot)
{
    if (slot < 0 || slot > 19) {
        udp_log("Trying to send on too high an IP index! Label %.4s, slot %d: not sent.\n", label ? label : "", slot);
        return;
    }
    if (!net.use_ip[slot] || !net.got_ip[slot] || !label) return;
    if (len < 0 || len + UDP_HEADER > UDP_MAX_DATAGRAM || (len > 0 && !data)) {
        udp_log("Trying to send too LARGE a buffer!\nLabel %.4s, %d bytes of data to slot %d: not sent.\n", label, len,
                slot);
        return;
    }
    if (udp_send_hook) udp_send_hook(label, index, data, len, slot);
    static unsigned char packet[UDP_MAX_DATAGRAM];
    std::memcpy(packet, label, 4);
    packet[4] = static_cast<unsigned char>(index & 255);
    packet[5] = '0';
    if (len > 0) std::memcpy(packet + UDP_HEADER, data, static_cast<size_t>(len));
    int failed = 1;
    if (sock >= 0 && peer_port[slot])
        failed = PLAT_udp_send(sock, packet, len + UDP_HEADER, peer_addr[slot], peer_port[slot]) != len + UDP_HEADER;
    if (!prg.track_net) return;
    udp_log("At time=%g, sending label %.4s to IP %s, which is: %s, with index %d.\n", clk.elapsed_time, label,
            net.str_ipad_them[slot], lng.text[266 + slot], index);
    udp_log("The length is %d and send failed=%d (0=not failed, 1=failed).\n", len + UDP_HEADER, failed);
    for (int k = 0; k < UDP_HEADER; ++k) udp_log("data_send[%d]=%d\n", k, packet[k]);
}
