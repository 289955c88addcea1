// The world data maker's records: airports with their runways and start
// locations, navaids, fixes and airway segments, as the navigation-data files
// hold them (feet, degrees, frequencies in the files' units). The data choices
// (world_airports, world_navaids, world_airways, world_mars) fill them; the
// writers (world_write) turn them into the files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct world_rwy {
    double lat = 0, lon = 0;      // centre (a pad: its point)
    std::string num;              // at most 3 characters
    double hdg = 0;               // true heading of the numbered end
    double len = 0, disp = 0, blast = 0, width = 0;   // feet
    int code = 111111;            // packed lights of both ends
    int surf = 0;                 // surface code of the file
    int shoulder = 0, markings = 0;
    double rough = 0.25;
    int dis_left = 0;
    // The two ends as the data gives them (numbered end first); not written.
    double lat0 = 0, lon0 = 0, lat1 = 0, lon1 = 0;
    std::string num1;
    double hdg1 = 0, disp1 = 0;
    double elev0 = 0, elev1 = 0;
    bool lighted = false;
    bool pad = false;
};

struct world_sta {
    double lat = 0, lon = 0, psi = 0;
    std::string name;
};

// Frequency rows 50..56 in this order; 0 when the airport has none.
enum { FRQ_AWOS, FRQ_UNICOM, FRQ_CLEARANCE, FRQ_GROUND, FRQ_TOWER, FRQ_APPROACH, FRQ_DEPARTURE, FRQ_COUNT };

struct world_apt {
    int type = 1;                 // 1 airport, 16 seaplane base, 17 heliport
    double elev = 0;              // feet
    int atc_twr = 0, def_bld = 1;
    std::string id, name;
    std::vector<world_rwy> rwy;
    std::vector<world_sta> sta;
    int frq[FRQ_COUNT] = {};      // 1/100 MHz
    // Tower (height in feet), rotating beacon and windsocks; written when has_twr, bcn_typ > 0
    // and for every sock.
    int has_twr = 0, twr_vis = 0;
    double twr_lat = 0, twr_lon = 0, twr_hgt = 0;
    int bcn_typ = 0;
    double bcn_lat = 0, bcn_lon = 0;
    struct sock {
        double lat = 0, lon = 0;
        int lit = 0;
    };
    std::vector<sock> socks;
    // What the navaid synthesis reads; not written.
    std::string kind;             // the data's type word
    std::string city;
    double lat = 0, lon = 0;
};

struct world_nav {
    int type = 0;
    double lat = 0, lon = 0, elev = 0;
    int frq = 0;
    double psi = 0;
    std::string id, name;
};

struct world_fix {
    double lat = 0, lon = 0;
    std::string name;
};

struct world_awy {
    std::string id0;
    double lat0 = 0, lon0 = 0;
    std::string id1;
    double lat1 = 0, lon1 = 0;
    int lohi = 1, base = 0, top = 0;   // base and top in hundreds of feet
    std::string name;
};

struct world_set {
    std::vector<world_apt> apt;
    std::vector<world_nav> nav;
    std::vector<world_fix> fix;
    std::vector<world_awy> awy;
};

// Geometry shared by the data choices (spherical Earth, nautical miles).
constexpr double WORLD_PI = 3.14159265358979323846;
constexpr double WORLD_DEG = WORLD_PI / 180.0;
constexpr double FT_PER_NM = 6076.12;
double world_wrap180(double a);
double world_wrap360(double a);
double world_dist_nm(double lat0, double lon0, double lat1, double lon1);
double world_bearing(double lat0, double lon0, double lat1, double lon1);   // true, 0..360
void world_move(double lat, double lon, double brg, double nm, double &out_lat, double &out_lon);

// The maker's one seeded generator: the same seed always gives the same sequence.
struct world_rng {
    uint64_t s;
    explicit world_rng(uint64_t seed) : s(seed) {}
    uint64_t next()
    {
        s += 0x9E3779B97F4A7C15ull;
        uint64_t z = s;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }   // 0..1
};
