// Makes the default scenery tiles in the installation folder: the one-degree tiles of
// Earth around the default airports (south-west corners 32 to 35 north, 122 to 116 west)
// in "Resources/Earth nav data", those of Mars around "MAR1" in "Resources/Mars nav data",
// and the Earth hemisphere pictures "Resources/bitmaps/earth1.bmp" (west) and "earth2.bmp"
// (east). Water and rivers come from the GSHHG coastlines through GMT, whose grids the
// build leaves in the GMT folder; relief, land use, roads, railways and power lines are
// synthesized (tiles_rules) and are not real.
// The same inputs always give the same bytes.
// Usage: make_tiles <airport database package folder> <GMT folder> <installation folder>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "MAKER_FILES.H"
#include "tiles_region.H"
#include "tiles_rules.H"
#include "world_airports.H"
#include "world_mars.H"
#include "IO_UTILS.H"

namespace fs = std::filesystem;

namespace {

// Turns one set of input files into Earth tiles, then Mars tiles, then two pictures. The Earth
// inputs are gathered in one structure around a fixed grid, a terrain field is computed from them,
// a network of lines is laid over that field, and the tiles are then written cell by cell from
// field, rivers and network. Mars goes through the same tile writer with its own field and no
// lines. The library's path globals and report handlers are process-wide state, so main sets them
// before it builds or writes anything. A failure ends the process at once and leaves the files
// already written in place.
const char *const MAKER = "make_tiles";

// Exits with status 1, while a wrong argument count returns 2 from main. The noreturn mark is what
// lets mars_field end in a call to this without a return value.
[[noreturn]] void fail(const std::string &why)
{
    std::fprintf(stderr, "%s: %s\n", MAKER, why.c_str());
    std::exit(1);
}

// Turns a library report into a fatal error, so a run that reaches its end had none arrive here.
// Only the first two text lines are kept.
void collect(int, const char *l1, const char *l2, const char *, const char *, int)
{
    fail(std::string("the tile writer reported: ") + l1 + " " + l2);
}

// Binary mode matters because the masks are raw bytes, which newline translation could alter.
std::string read_all(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    if (!in) fail("cannot read " + p.string());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<uint8_t> read_mask(const fs::path &p, size_t count)
{
    const std::string b = read_all(p);
    // A mask carries one byte per node and no header to check, so its size is the only test that
    // it belongs to this grid. The exact match also keeps later indexing by node inside the
    // vector.
    if (b.size() != count) fail(p.string() + " holds " + std::to_string(b.size()) + " nodes, not " + std::to_string(count));
    return std::vector<uint8_t>(b.begin(), b.end());
}

// Every airport of the data in the box but the heliports, closed ones included: their
// elevations are the relief's control points.
std::vector<tile_control> control_points(const fs::path &db_path, const tile_grid &g)
{
    sqlite3 *db = nullptr;
    // Read-only opening makes a missing database an error instead of creating an empty one.
    if (sqlite3_open_v2(db_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        fail("cannot open " + db_path.string());
    sqlite3_stmt *s = nullptr;
    // The fixed order by id keeps the control points in the same sequence from run to run, which
    // repeatable output relies on.
    const char *sql = "SELECT latitude, longitude, elevation_ft FROM airports WHERE type <> 'heliport' "
                      "AND latitude BETWEEN ?1 AND ?2 AND longitude BETWEEN ?3 AND ?4 ORDER BY id";
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) fail(sqlite3_errmsg(db));
    // The box reaches half a degree past the grid on each side, so airports just outside also
    // shape the relief near its edges. A grid from 32 to 36 north would take airports from 31.5 to
    // 36.5.
    sqlite3_bind_double(s, 1, g.lat_s - 0.5);
    sqlite3_bind_double(s, 2, g.lat_s + g.deg_lat + 0.5);
    sqlite3_bind_double(s, 3, g.lon_w - 0.5);
    sqlite3_bind_double(s, 4, g.lon_w + g.deg_lon + 0.5);
    std::vector<tile_control> out;
    while (sqlite3_step(s) == SQLITE_ROW)
        out.push_back({sqlite3_column_double(s, 0), sqlite3_column_double(s, 1), sqlite3_column_double(s, 2) * 0.3048});
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

// The airports of a type (1 land airports, 17 heliports) of the navigation data in the grid,
// with their runways (pads) as written there.
std::vector<tile_airport> levelled_airports(const std::vector<world_apt> &apts, const tile_grid &g, int type)
{
    std::vector<tile_airport> out;
    for (const world_apt &a : apts) {
        if (a.type != type || a.rwy.empty()) continue;
        // No margin here, unlike the control points: an airport must lie inside the grid, its
        // edges included.
        if (a.lat < g.lat_s || a.lat > g.lat_s + g.deg_lat || a.lon < g.lon_w || a.lon > g.lon_w + g.deg_lon) continue;
        tile_airport t;
        t.id = a.id;
        t.lat = a.lat;
        t.lon = a.lon;
        // Feet to metres: 1,000 ft becomes 304.8 m. Runway lengths and widths are converted the
        // same way below.
        t.elev_m = a.elev * 0.3048;
        t.size = a.kind == "large_airport" ? 2 : a.kind == "medium_airport" ? 1 : 0;
        // Type 17 keeps only pads and other types keep only runways. An airport left with neither
        // is dropped below, even though its list was not empty at first.
        for (const world_rwy &r : a.rwy)
            if (r.pad == (type == 17)) t.rwy.push_back({r.lat, r.lon, r.hdg, r.len * 0.3048, r.width * 0.3048});
        if (!t.rwy.empty()) out.push_back(t);
    }
    return out;
}

tile_airport mars_field()
{
    for (const world_apt &a : world_mars_airports()) {
        if (a.id != "MAR1") continue;
        tile_airport t;
        t.id = a.id;
        t.lat = a.lat;
        t.lon = a.lon;
        t.elev_m = a.elev * 0.3048;
        for (const world_rwy &r : a.rwy) t.rwy.push_back({r.lat, r.lon, r.hdg, r.len * 0.3048, r.width * 0.3048});
        return t;
    }
    fail("no MAR1 among the fields of Mars");
}

// Writes the tiles of the cells [lat0, lat1] x [lon0, lon1] (south-west corners) of a planet.
int write_tiles(const terrain_field &f, int planet, const tile_cells &c, const std::vector<tile_line> &rivers,
                const tile_network *net, const fs::path &folder)
{
    int n = 0;
    // Both ends are included, so corners 32 to 35 and -122 to -116 give 4 x 7 = 28 tiles.
    for (int lat = c.lat0; lat <= c.lat1; lat++)
        for (int lon = c.lon0; lon <= c.lon1; lon++) {
            char rel[20];
            return_latlon_str_ENV(lat, lon, rel);
            std::string sub = rel;
            // Keeps the part of the relative name before its first separator, in either the slash
            // or the colon form. That is the tile's subfolder, which is made before the tile is
            // written.
            sub = sub.substr(0, sub.find_first_of("/:"));
            fs::create_directories(folder / sub);
            if (!write_tile(f, lat, lon, planet, rivers, net)) fail(std::string("could not write the tile ") + rel);
            n++;
        }
    return n;
}

double seconds_since(std::chrono::steady_clock::time_point t0)
{
    // The steady clock never runs backwards, so a change of system time can't distort the figures.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <airport database package folder> <GMT folder> <installation folder>\n", MAKER);
        return 2;
    }
    const auto t0 = std::chrono::steady_clock::now();
    const fs::path package = argv[1], gmt = argv[2], install = argv[3];
    const fs::path earth = install / "Resources" / "Earth nav data", mars = install / "Resources" / "Mars nav data";
    const fs::path bitmaps = install / "Resources" / "bitmaps";
    fs::create_directories(earth);
    fs::create_directories(mars);
    fs::create_directories(bitmaps);
    // The trailing slash lets the folder names below be appended directly; they use colons as
    // separators and end in one for the same reason.
    const std::string base = fs::absolute(install).string() + "/";
    C_to_C(base.c_str(), app_path);
    C_to_C((base + "Resources:Earth nav data:").c_str(), ear_path);
    C_to_C((base + "Resources:Mars nav data:").c_str(), mar_path);
    report_install(collect);
    // The hook passes the type first and the lines as an array, so this adapter reorders them for
    // the same handler.
    alert_test_hook = [](int type, const char *const lines[4]) {
        collect(0, lines[0], lines[1], lines[2], lines[3], type);
    };

    // Earth.
    earth_inputs in;
    // The grid comes first: it fixes the expected mask size and the boxes used to select control
    // points and airports.
    in.grid = earth_mask_grid();
    in.seed = EARTH_RELIEF_SEED;
    in.mask = read_mask(gmt / EARTH_MASK_FILE, in.grid.count());
    in.control = control_points(package / "dist" / "airports.sqlite", in.grid);
    std::vector<world_apt> apts;
    world_airport_counts counts;
    std::string error;
    if (!world_read_airports((package / "dist" / "airports.sqlite").string(), apts, counts, error))
        fail("cannot read the airport database: " + error);
    in.airports = levelled_airports(apts, in.grid, 1);
    in.heliports = levelled_airports(apts, in.grid, 17);
    const std::vector<tile_line> rivers = read_gmt_lines(read_all(gmt / EARTH_RIVERS_FILE));
    const double t_read = seconds_since(t0);
    const terrain_field ef = earth_terrain(in);
    const double t_earth = seconds_since(t0);
    const tile_cells cells = earth_tile_cells();
    // The network needs the finished terrain as well as the inputs, and covers just the cells that
    // will be written.
    const tile_network net = synth_network(ef, in, {cells.lat0, cells.lat1, cells.lon0, cells.lon1});
    const double t_lines = seconds_since(t0);
    const int n_earth = write_tiles(ef, 0, cells, rivers, &net, earth);
    const double t_write = seconds_since(t0);

    const std::string notice =
        "The coastlines, lakes and rivers of the scenery tiles in this folder and of the pictures\n"
        "\"earth1.bmp\" and \"earth2.bmp\" are derived from GSHHG, the Global Self-consistent,\n"
        "Hierarchical, High-resolution Geography Database by Paul Wessel and Walter H. F. Smith\n"
        "(copyright The GMT Team), as packaged by Debian (gmt-gshhg-high), through GMT. GSHHG is\n"
        "free software under the GNU Lesser General Public License, version 3 or any later\n"
        "version. The relief, the land use, the roads, the railways and the power lines of the\n"
        "tiles are synthesized by Kestovar's maker (tools/makers/make_tiles.cpp) and are not real.\n";
    // The size is that of the text, without a terminating zero.
    maker_write_file(MAKER, earth / "GSHHG notice.txt", notice.data(), notice.size());

    // Mars.
    const terrain_field mf = mars_terrain(mars_grid(), mars_field(), MARS_RELIEF_SEED);
    // Planet 1, with an empty river list and a null network.
    const int n_mars = write_tiles(mf, 1, mars_tile_cells(), {}, nullptr, mars);

    // The hemisphere pictures of Earth, from the same land mask at the globe's scale.
    const char *const pictures[2] = {"earth1.bmp", "earth2.bmp"};
    const char *const masks[2] = {HEMISPHERE_WEST_FILE, HEMISPHERE_EAST_FILE};
    for (int h = 0; h < 2; h++) {
        // Widening the first factor makes the whole product a size_t, so it isn't computed in int.
        const std::vector<uint8_t> m = read_mask(gmt / masks[h], size_t(HEMISPHERE_PIXELS) * HEMISPHERE_PIXELS);
        maker_write_bmp24(MAKER, bitmaps / pictures[h], HEMISPHERE_PIXELS, HEMISPHERE_PIXELS, [&](int x, int y, float *rgb) {
            // Rows count from the south pole up, and the half pixel samples centres. With 180
            // pixels a side, row 0 would be at -89.5 degrees and column 0 of the western picture
            // at -179.5.
            const double lat = -90.0 + (y + 0.5) * 180.0 / HEMISPHERE_PIXELS;
            const double lon = (h == 0 ? -180.0 : 0.0) + (x + 0.5) * 180.0 / HEMISPHERE_PIXELS;
            hemisphere_colour(m[size_t(y) * HEMISPHERE_PIXELS + x], lat, lon, rgb);
        });
    }
    // The times are all measured from the start, so each stage is a difference: readings of 2.0 s
    // and 9.5 s print 7.5 s for the terrain. Mars and the pictures count only in the total on the
    // last line.
    std::printf("%s: inputs read %.1f s, Earth terrain %.1f s, lines %.1f s, Earth tiles written %.1f s\n", MAKER, t_read,
                t_earth - t_read, t_lines - t_earth, t_write - t_lines);
    std::printf("%s: synthesized %zu highways, %zu roads, %zu trails, %zu railways, %zu power lines\n", MAKER,
                net.highways.size(), net.roads.size(), net.trails.size(), net.rails.size(), net.power.size());
    std::printf("%s: %d Earth tiles (%zu control points, %zu levelled airports, %zu heliports, %zu river lines), %d Mars tiles, "
                "2 hemisphere pictures in %.1f s\n",
                MAKER, n_earth, in.control.size(), in.airports.size(), in.heliports.size(), rivers.size(), n_mars, seconds_since(t0));
    return 0;
}
