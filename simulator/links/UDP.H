// What the network's transport (UDP_NET) and its message handlers (UDP_MESSAGES) share:
// the ring of received datagrams, the peer table and the network's lines in "Vantrel.out".
#pragma once

enum {
    UDP_RING = 100,            // received datagrams waiting for UDP_process
    UDP_MAX_DATAGRAM = 2799,   // the largest datagram sent or taken (payload 2,793)
    UDP_HEADER = 6,            // label, index byte, platform byte
    UDP_READS_PER_PASS = 200,  // datagrams read from the socket between two passes
    UDP_NOTE_KINDS = 16,       // labels of malformed datagrams told apart in the log (the last takes the rest)
    // Reasons for a refusal told apart in the log: more than there are (an address that is no
    // peer's, and each label or command with its senders).
    UDP_REFUSAL_KINDS = 48
};

// One received datagram as it came, with zeros after it.
struct udp_datagram {
    unsigned char bytes[UDP_MAX_DATAGRAM + 9];
    int len;
    unsigned from;  // the sender's address, host order
};

// The oldest waiting datagram, out of the ring (null when none). It stays readable until the
// next datagram is received: the caller copies what it needs first.
const udp_datagram *udp_ring_take();
// The pass is over: reading starts its count again and the pump's notice is armed.
void udp_pass_done();

// Peer slots as a mask of slot bits (bit s for slot s).
constexpr unsigned udp_slots(int first, int last) { return ((2u << last) - 1u) & ~((1u << first) - 1u); }
const unsigned UDP_EVERY_SLOT = udp_slots(0, 19);

// 1 when addr is the parsed address of an enabled slot among `slots` with a valid address.
int udp_from_peer(unsigned addr, unsigned slots = UDP_EVERY_SLOT);
// The parsed address of slot s (valid while net.got_ip[s]).
unsigned udp_slot_addr(int s);

// The label of a datagram of len bytes as text; what is no printable character shows as '?'.
void udp_label_text(const unsigned char *bytes, int len, char (&out)[5]);
// A line (or lines) in "Vantrel.out", printf style; nothing without the log.
void udp_log(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Whether a note on a dropped datagram of this kind goes in the log now: the first of a kind
// does, then at most one a minute, with a line counting those of the kind left untold since.
bool udp_note_due(const char *kind);
// The lines that explain a bad datagram: its length, label, index and platform byte, then
// what is wrong (up to three lines; null: none). Limited by label as udp_note_due says.
void udp_explain(const unsigned char *bytes, int len, const char *l1, const char *l2, const char *l3);
// A refused datagram: counted, and told at most once a minute for each reason, with how many
// of that reason went untold.
void udp_refuse(unsigned from, const char *why);
