// The mix of datagrams a peer sends in a flight: a snapshot of each of the ten planes (from
// flt as it stands), their positions, one plane's, the world state, a setting, data rows,
// a keep-alive, a chat line, a failure and its repair, and a big-endian setting. The network
// timing tool sends it, and the network fuzzer starts from it.
#pragma once

#include <string>
#include <vector>

#include "LINKS.H"
#include "SHELL.H"
#include "udp_peer.H"

namespace udp_peer {

template <class T>
std::vector<unsigned char> record_datagram(const char *label, int index, const T &record)
{
    return datagram(label, index, &record, sizeof record);
}

inline std::vector<std::vector<unsigned char>> flight_mix()
{
    std::vector<std::vector<unsigned char>> mix;
    for (int p = 0; p < PLANE_SLOTS; ++p) {
        snap_struct s;
        snapshot_pack(&s, p);
        mix.push_back(record_datagram("SNAP", p, s));
    }
    allp_struct all{};
    for (int p = 0; p < PLANE_SLOTS; ++p) all.x[p] = 100.0f * p;
    all.lat_ref = 34.0f;  // the loaded region's middle: no shift
    all.lon_ref = -116.5f;
    mix.push_back(record_datagram("ALLP", 10, all));
    mix.push_back(record_datagram("ONEP", 1, onep_struct{5, 6, 7, 8, 9, 10, 34.0f, -116.5f}));
    stat_struct st{};
    st.numacf = PLANE_SLOTS;
    st.vis_rep = 20000.0f;
    mix.push_back(record_datagram("STAT", 0, st));
    mix.push_back(record_datagram("GSET", 24, gset_struct{70.0f}));
    data_struct rows[10] = {};
    for (int r = 0; r < 10; ++r) rows[r].index = r;
    mix.push_back(record_datagram("DATA", 0, rows));
    mix.push_back(datagram("KSTV", 2, "I am sending!  "));
    mix.push_back(datagram("MESS", 0, std::string("Hello\0", 6)));
    mix.push_back(datagram("FAIL", 0, std::string(1, char(FAIL_HEADING_GYRO))));
    mix.push_back(datagram("RECO", 0, std::string(1, char(FAIL_HEADING_GYRO))));
    mix.push_back(big_endian(record_datagram("GSET", 20, gset_struct{1.0f})));
    return mix;
}

}  // namespace udp_peer
