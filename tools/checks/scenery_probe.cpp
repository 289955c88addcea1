// Reads an installation's airports, navaids and the region around a cell the way the
// simulator does at start-up, without a window, and prints what it found: the scenery
// editor's tests check that what the editor saved reaches the simulator.
//   scenery_probe INSTALL LAT LON
// prints "airport ID RUNWAYS", "runway ID NUMBER LAT LON", "elevation ID METRES", "start ID LAT
// LON NAME", "navaid TYPE ID LAT LON FRQ" and,
// for each column i of the cell at (LAT, LON), "landuse I" followed by its nodes' land uses
// from south to north. Exits 3 on a bad argument.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FLIGHT_MODEL.H"
#include "HL_BITMAP.H"
#include "HL_MATH_FUN.H"
#include "HL_PLANET.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "IO_ENV.H"
#include "SCENERY.H"
#include "SHELL.H"

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: scenery_probe INSTALL LAT LON\n");
        return 3;
    }
    const std::string install = argv[1];
    const int lat = std::atoi(argv[2]), lon = std::atoi(argv[3]);
    if (install.empty() || lat < -90 || lat > 89 || lon < -180 || lon > 179) return 3;
    alert_test_hook = [](int, const char *const lines[4]) {
        std::fprintf(stderr, "scenery_probe: %s %s %s %s\n", lines[0], lines[1], lines[2], lines[3]);
    };
    // Custom textures are named, not drawn.
    env_load_custom_tex = [](int, const char *) { return 1; };
    headless_install(install.c_str());
    go_to_planet(0, 1);
    for (const vec_apt_struct &a : vec_apt) {
        std::printf("airport %.4s %d\n", a.id, static_cast<int>(a.rwy.size()));
        for (const vec_rwy_struct &r : a.rwy)
            std::printf("runway %.4s %.3s %.6f %.6f\n", a.id, r.numstr, r.lat, r.lon);
        std::printf("elevation %.4s %.1f\n", a.id, a.h);
        for (const vec_sta_struct &st : a.sta)
            std::printf("start %.4s %.6f %.6f %.39s\n", a.id, st.lat, st.lon, st.name);
    }
    for (const vec_nav_struct &n : vec_nav)
        std::printf("navaid %d %.4s %.6f %.6f %d\n", n.type, n.id, n.lat, n.lon, n.frq);
    env.lat_sou = lat;
    env.lon_wes = lon;
    shift_scenery(1);
    for (int i = 0; i <= file_imax[0]; ++i) {
        std::printf("landuse %d", i);
        for (int j = 0; j <= file_jmax[0]; ++j) std::printf(" %d", regn_landuse[i][j]);
        std::printf("\n");
    }
    return 0;
}
