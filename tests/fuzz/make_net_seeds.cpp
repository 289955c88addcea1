// Writes the seeds of the network's fuzz target: the datagrams the network timing tool sends
// in a flight (udp_mix.H), then one of every other label the receiver takes as the tests send
// them (records, texts, each "KSTV" command), every record also from a big-endian peer.
// usage: make_net_seeds <seed folder>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "LINKS.H"
#include "SHELL.H"
#include "udp_mix.H"
#include "udp_peer.H"

namespace fs = std::filesystem;

using bytes = std::vector<unsigned char>;

// Gathers the seeds in one list and writes them in a single pass at the end, so the number in a
// file's name is the seed's place in that list. Returns 2 on a wrong argument count and 1 when a
// file cannot be written.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_net_seeds <seed folder>\n");
        return 2;
    }
    const fs::path folder = argv[1];
    fs::create_directories(folder);
    app_id = APP_VANTREL;
    SIM_install_services();
    con.planet_rad = 6378145.0f;
    env.lat_sou = 33;
    env.lon_wes = -118;
    // Gives the slots different positions along x: slot 3 stands at x = 300, y = 1000.
    for (int p = 0; p < PLANE_SLOTS; ++p) {
        flt[p].x = 100.0f * p;
        flt[p].y = 1000.0f;
    }
    std::vector<bytes> seeds = udp_peer::flight_mix();

    using udp_peer::datagram;
    using udp_peer::record_datagram;
    cust_struct cust{7, 1, 100.0f, 200.0f, 45.0f, 0.0f, 0.0f, 16.0f, 64.0f};
    // The empty braces zero the text field, so the bytes after "Gear down" are zeros and not
    // leftovers of the stack.
    text_struct text{1, 2, 300.0f, 400.0f, {}, 5.0f};
    std::strcpy(text.text, "Gear down");
    iset_struct iset{};
    std::strcpy(iset.str_ipad_them, "127.0.0.1");
    std::strcpy(iset.str_port_them, "49001");
    iset.use_ip = 1;
    const int trai[4] = {401, 0, 0, 0}, fix[3] = {3, 0, 0}, rows[3] = {4, 5, 6};
    const std::vector<bytes> records = {
        record_datagram("CUST", 0, cust),  record_datagram("TEXT", 0, text), record_datagram("ISET", 3, iset),
        record_datagram("TRAI", 0, trai),  record_datagram("FIX_", 0, fix),  record_datagram("DSEL", 0, rows),
        record_datagram("USEL", 0, rows),  record_datagram("DCOC", 0, rows), record_datagram("UCOC", 0, rows),
        record_datagram("DATA", 0, data_struct{17, {1, 2, 3, 4, 5, 6, 7, 8}}),
    };
    // Each record is followed by its big-endian copy, so the ten records add twenty seeds.
    for (const bytes &d : records) {
        seeds.push_back(d);
        seeds.push_back(udp_peer::big_endian(d));
    }
    // The command words are padded with spaces to 15 characters, so an argument starts at the
    // sixteenth: "KSBD" follows "apt placement" and two spaces. Keep the padding when adding one.
    for (const char *t : {"I am sending!  ", "apt placement  KSBD", "map placement  3825000534100009000050000060",
                          "menu selection 02400", "sit selection  flight.sit", "str_rep_fly    ", "str_rep_fr     ",
                          "str_rep_rr     ", "str_rep_sr     ", "str_rep_pause  ", "str_rep_sf     ", "str_rep_rf     ",
                          "str_rep_ff     ", "quit           "})
        seeds.push_back(datagram("KSTV", 0, t));
    seeds.push_back(datagram("KSTV", 2, "map placement  3825000534100009000050000060"));
    // The explicit length keeps the closing zero byte in the datagram: 24 characters and the zero
    // make 25. Built from the literal alone, the string would stop before it.
    seeds.push_back(datagram("PATH", 2, std::string("Aircraft:Test:Glider.acf\0", 25)));
    seeds.push_back(datagram("MOUS", 0, "01000200"));
    seeds.push_back(datagram("CHAR", 0, "a"));
    seeds.push_back(datagram("MESS", 0, std::string("Hello, tower\0", 13)));

    for (size_t k = 0; k < seeds.size(); ++k) {
        char name[64];
        // The precision stops the print after the four label bytes, as a datagram is not a
        // terminated string. The index keeps seeds of one label apart; the third seed's name ends
        // in _02.
        std::snprintf(name, sizeof name, "%.4s_%02zu", reinterpret_cast<const char *>(seeds[k].data()), k);
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(seeds[k].data()), static_cast<std::streamsize>(seeds[k].size()));
        if (!out) {
            std::fprintf(stderr, "make_net_seeds: cannot write %s\n", (folder / name).string().c_str());
            return 1;
        }
    }
    return 0;
}
