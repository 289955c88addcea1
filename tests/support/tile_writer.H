// A scenery tile as the tests write it: node elevations and land-use codes, objects, line
// lists and texture names, in the version the test picks.
#pragma once

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "IO_ENV.H"

namespace kvtest {

// One tile as the tests write it: node elevations and land-use codes, objects, texture names.
struct tile {
    int vers = 650;
    int lat0 = 40, lon0 = -100;
    std::vector<float> elev = std::vector<float>(151 * 201, 100.0f);
    std::vector<int> use = std::vector<int>(151 * 201, 3);
    struct object {
        int type;
        float lat, lon, v;
        std::string name;
    };
    std::vector<object> objects;
    std::vector<std::string> names;  // texture names by file number
    // Line lists by kind 0-5: points, the last of each line marked; lines[4] is written as
    // floats with 'c' / 'e', the others as position codes (negative on a line's last).
    struct line_point {
        double lat, lon;
        bool last;
        int raw = 0;  // written as it is instead of the position's code (not for taxi lines)
    };
    std::vector<line_point> lines[6];
    int odd_i = -1, odd_j = -1, odd_as_i = 0, odd_as_j = 0;  // a node placed where another lies

    float &el(int i, int j) { return elev[i * 201 + j]; }
    int &lu(int i, int j) { return use[i * 201 + j]; }

    void write(const std::filesystem::path &file) const
    {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream o(file, std::ios::binary);
        auto i32 = [&](int v) { o.write(reinterpret_cast<const char *>(&v), 4); };
        auto f32 = [&](float v) { o.write(reinterpret_cast<const char *>(&v), 4); };
        auto name150 = [&](const std::string &s) {
            char b[150] = {};
            std::memcpy(b, s.data(), std::min<std::size_t>(s.size(), 150));
            o.write(b, 150);
        };
        o.put('i');
        i32(vers);
        for (int j = 0; j <= 200; ++j)
            for (int i = 0; i <= 150; ++i) {
                const bool odd = i == odd_i && j == odd_j;
                const int pi = odd ? odd_as_i : i, pj = odd ? odd_as_j : j;
                const double lat = lat0 + pj / 200.0, lon = lon0 + pi / 150.0;
                if (vers == 6) {
                    f32(float(lat)), f32(float(lon)), f32(elev[i * 201 + j]);
                } else {
                    i32(lat_lon_to_code(lat, lon, lat0, lon0));
                    unsigned char b[2];
                    elev_to_bytes(elev[i * 201 + j], b);
                    o.put(char(b[0]));
                    o.put(char(b[1]));
                }
                i32(use[i * 201 + j]);
            }
        for (const object &ob : objects) {
            i32(ob.type);
            f32(ob.lat);
            f32(ob.lon);
            f32(ob.v);
            if (ob.type == 8) name150(ob.name);
        }
        i32(99);
        for (int g = 0; g < 6; ++g) {
            for (const line_point &p : lines[g]) {
                if (g == 4) {
                    f32(float(p.lat)), f32(float(p.lon)), o.put(p.last ? 'e' : 'c');
                } else {
                    const int c = p.raw ? p.raw : lat_lon_to_code(p.lat, p.lon, lat0, lon0);
                    i32(p.last ? -c : c);
                }
            }
            if (g == 4) {
                f32(0), f32(0), o.put('g');
            } else {
                i32(99);
            }
        }
        for (int k = 0; k < 500; ++k) name150(k < int(names.size()) ? names[k] : "Untitled");
    }
};

}  // namespace kvtest
