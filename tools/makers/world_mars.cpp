#include "world_mars.H"

#include <cmath>
#include <cstdio>

#include "world_airports.H"

std::vector<world_apt> world_mars_airports()
{
    // Id, name, latitude, longitude (east positive), elevation above the datum in feet,
    // runway heading (true); runways 10,000 x 150 ft of packed dirt.
    struct field {
        const char *id, *name;
        double lat, lon, elev, hdg;
    };
    static const field FIELDS[] = {
        {"MAR1", "Chryse Planitia Field", 22.27, -47.95, -11900, 90.0},
        {"MAR2", "Utopia Planitia Field", 47.64, 134.29, -14760, 60.0},
        {"MAR3", "Gale Crater Field", -4.59, 137.44, -14760, 150.0},
        {"MAR4", "Meridiani Planum Field", -1.95, -5.53, -4590, 110.0},
        {"MAR5", "Olympus Mons Rim Field", 18.40, -133.80, 64000, 0.0},
    };
    std::vector<world_apt> out;
    for (const field &f : FIELDS) {
        world_apt a;
        a.type = 1;
        a.id = f.id;
        a.name = f.name;
        a.elev = f.elev;
        a.atc_twr = 0;
        a.def_bld = 1;
        a.lat = f.lat;
        a.lon = f.lon;
        world_rwy r;
        r.lat = f.lat;
        r.lon = f.lon;
        r.hdg = f.hdg;
        int n = int(f.hdg / 10.0 + 0.5);
        if (n == 0) n = 36;
        char num[4];
        std::snprintf(num, sizeof num, "%02d", n);
        r.num = num;
        r.len = 10000;
        r.width = 150;
        r.surf = 4;
        r.code = 111111;
        r.markings = 0;
        a.rwy.push_back(r);
        // The start location at the threshold of the numbered end, on a Mars of radius 3,396 km.
        const double half_deg = (r.len / 2 * 0.3048) / 3396200.0 / WORLD_DEG;
        world_sta s;
        s.lat = f.lat - half_deg * std::cos(f.hdg * WORLD_DEG);
        s.lon = f.lon - half_deg * std::sin(f.hdg * WORLD_DEG) / std::cos(f.lat * WORLD_DEG);
        s.psi = world_heading(f.hdg);
        s.name = r.num;
        a.sta.push_back(s);
        out.push_back(a);
    }
    return out;
}
