// The default scenery tiles: the maker's rules on small cells of our own coastline, and
// the tiles the build ships, read back through the tile reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "HL_TYPES.H"
#include "IO_ENV.H"
#include "nav_fixture.H"
#include "tiles_region.H"
#include "tiles_rules.H"
#include "world_airports.H"
#include "IO_UTILS.H"

namespace fs = std::filesystem;

namespace {

// The node grid of a block of tiles read back through the tile reader.
struct read_block {
    tile_grid g;
    // The elevation in metres and the land-use code of every node share one index, g.at(i, j),
    // with i counting east and j north from the grid's south-west corner.
    std::vector<float> elev;
    std::vector<int> use;
    // Bilinear height between the four nodes around a point. The cell index stops at the last
    // cell, so a point on the north or east edge takes that cell with a weight of 1 instead of
    // reading past the arrays. Nothing holds the index at the west or south edge, so the point
    // must not lie outside there. With 150 nodes a degree from -118, longitude -117.19 gives x =
    // 121.5: column 121, u = 0.5.
    float at_elev(double lat, double lon) const
    {
        const double x = (lon - g.lon_w) * g.per_lon, y = (lat - g.lat_s) * g.per_lat;
        const int i = std::min(int(x), g.ni() - 2), j = std::min(int(y), g.nj() - 2);
        const double u = x - i, v = y - j;
        // South-west, south-east, north-west and north-east corners, in that order; u weighs
        // towards the east and v towards the north.
        const float a = elev[g.at(i, j)], b = elev[g.at(i + 1, j)], c = elev[g.at(i, j + 1)], d = elev[g.at(i + 1, j + 1)];
        return float((a * (1 - u) + b * u) * (1 - v) + (c * (1 - u) + d * u) * v);
    }
};

// Fixture for tiles written to and read back from a temporary folder. The reader fills global
// arrays, so read_into copies each tile out of them into a read_block before the next read
// replaces it.
class TileMaker : public NavDataTest {
protected:
    void SetUp() override
    {
        NavDataTest::SetUp();
        // Tiles lie in folders named after the ten-degree block that holds them, rounded down:
        // latitude 33, longitude -118 goes into +30-120, and 22, -48 on Mars into +20-050.
        fs::create_directories(tmp.dir() / "Earth nav data" / "+30-120");
        fs::create_directories(tmp.dir() / "Mars nav data" / "+20-050");
    }

    // Reads the tile of (lat, lon) into the block (whose grid holds it), checking the node
    // positions on the way (a whole tile, every node where its indices say) and that the
    // nodes it shares with tiles read before are the same.
    void read_into(read_block &b, int lat, int lon, int planet)
    {
        // IO_env takes no cell as an argument: it reads the one that the planet and the two map
        // coordinates select, so all three must be set before the call.
        prg.planet = planet;
        *env_cell.map_lat_file = float(lat);
        *env_cell.map_lon_file = float(lon);
        ASSERT_EQ(IO_env(0), 1) << lat << " " << lon;
        const int imax = file_imax[planet], jmax = file_jmax[planet];
        // Where the tile's south-west node falls in the block: the tile at -117 in a block that
        // starts at -118 with 150 nodes a degree begins at column 150.
        const int i0 = (lon - b.g.lon_w) * b.g.per_lon, j0 = (lat - b.g.lat_s) * b.g.per_lat;
        for (int j = 0; j <= jmax; j++)
            for (int i = 0; i <= imax; i++) {
                // The tolerance leaves room for float rounding yet is far below the node spacing,
                // 0.005 degrees of latitude on an Earth tile, so a node one row or column out of
                // place fails.
                ASSERT_NEAR(planelat[i][j], lat + double(j) / jmax, 1.5e-4);
                ASSERT_NEAR(planelon[i][j], lon + double(i) / imax, 1.5e-4);
                const size_t k = b.g.at(i0 + i, j0 + j);
                // A node a neighbouring tile already gave must be the same node.
                if (b.use[k] >= 0) {
                    // Compared exactly, without tolerance: neighbouring tiles must store the same
                    // value on their common edge, or the ground would show a step there. A use of
                    // -1 means no tile has given the node yet.
                    ASSERT_EQ(b.elev[k], planexyz[i][j][1]) << "shared node " << i << " " << j << " of " << lat << " " << lon;
                    ASSERT_EQ(b.use[k], landuse[i][j]) << "shared node " << i << " " << j << " of " << lat << " " << lon;
                }
                b.elev[k] = planexyz[i][j][1];
                b.use[k] = landuse[i][j];
            }
    }

    // An empty block over the grid. The use of -1 is what read_into tests to tell a node not yet
    // read; the impossible elevation makes a node that stayed unread stand out in any later height
    // check.
    read_block block(const tile_grid &g)
    {
        read_block b;
        b.g = g;
        b.elev.assign(g.count(), -99999.0f);
        b.use.assign(g.count(), -1);
        return b;
    }
};

// Two Earth cells side by side: sea west of a coast running north-north-east, a square
// lake inland, an airport whose level ground reaches the coast, and a control point below
// sea level by the shore.
earth_inputs two_cells()
{
    earth_inputs in;
    in.grid.lat_s = 33;
    in.grid.lon_w = -118;
    in.grid.deg_lat = 1;
    in.grid.deg_lon = 2;
    in.seed = 5;
    // The grid's corner and size must be set before this, since count() follows from them; the
    // mask then holds one entry for each node.
    in.mask.assign(in.grid.count(), MASK_LAND);
    for (int j = 0; j < in.grid.nj(); j++)
        for (int i = 0; i < in.grid.ni(); i++) {
            const double lat = in.grid.lat(j), lon = in.grid.lon(i);
            // The coast runs from longitude -117.8 at latitude 33 to -117.5 at latitude 34, so the
            // sea is about 30 columns wide in the south and 75 in the north, all in the western
            // cell.
            if (lon < -117.8 + 0.3 * (lat - 33)) in.mask[in.grid.at(i, j)] = MASK_SEA;
            // About 19 rows by 14 columns, some 266 nodes, all in the eastern cell. The lake count
            // asserted later relies on this size.
            if (lat > 33.6 && lat < 33.7 && lon > -116.6 && lon < -116.5) in.mask[in.grid.at(i, j)] = MASK_LAKE;
        }
    // Each control point is latitude, longitude and elevation in metres. The first lies at -30 m,
    // only about six columns east of the coast (longitude -117.74 at that latitude), so it pulls
    // the shore down against the rule that land beside the sea stays above it.
    in.control = {{33.20, -117.70, -30.0}, {33.50, -117.20, 120.0}, {33.80, -116.80, 900.0},
                  {33.30, -116.30, 1400.0}, {33.90, -117.50, 300.0}};
    tile_airport a;
    a.id = "KTST";
    a.lat = 33.50;
    a.lon = -117.20;
    a.elev_m = 120.4;
    a.size = 2;
    // Each runway is its centre's latitude and longitude, its heading, its length and its width in
    // metres. The second is off the airport's own position, so levelling a single spot would not
    // be enough.
    a.rwy = {{33.50, -117.20, 75.0, 3000.0, 45.0}, {33.505, -117.19, 340.0, 1800.0, 30.0}};
    in.airports = {a};
    // A second airport straddling the two cells' border.
    tile_airport b;
    b.id = "KEDG";
    b.lat = 33.30;
    b.lon = -117.0;
    b.elev_m = 455.0;
    // Heading 90 and 2,500 m long, centred on longitude -117, so about 1,250 m of it lies in each
    // cell and both tiles must carry the same level ground.
    b.rwy = {{33.30, -117.0, 90.0, 2500.0, 30.0}};
    in.airports.push_back(b);
    in.control.push_back({33.30, -117.0, 455.0});
    return in;
}

// The runways' centre lines, end to end every 25 m.
template <class F>
void along_runways(const std::vector<tile_airport> &apts, double km_per_deg, F visit)
{
    for (const tile_airport &a : apts)
        for (const tile_runway &r : a.rwy) {
            const double mpd = km_per_deg * 1000.0, cl = std::cos(r.lat * M_PI / 180.0);
            // Whole steps of about 25 m: a 3,000 m runway gives n = 120 and 121 visited points,
            // both ends included. The runway must be at least 25 m long, because n is a divisor
            // below.
            const int n = int(r.len_m / 25.0);
            for (int s = 0; s <= n; s++) {
                // Metres from the runway's centre, from minus half its length to plus half. The
                // heading runs clockwise from north, so its cosine moves the latitude and its sine
                // the longitude, whose degrees are shorter by the cosine of the latitude.
                const double t = (double(s) / n - 0.5) * r.len_m;
                visit(a, r.lat + t * std::cos(r.hdg * M_PI / 180.0) / mpd,
                      r.lon + t * std::sin(r.hdg * M_PI / 180.0) / (mpd * cl));
            }
        }
}

// two_cells with a second large airport inland and a medium one on the coast: towns for
// the synthesized lines.
earth_inputs network_cells()
{
    earth_inputs in = two_cells();
    tile_airport b;
    b.id = "KTWO";
    b.lat = 33.80;
    b.lon = -116.60;
    b.elev_m = 600.0;
    // Size 2 is what the highway test counts as a large town. With KTST this makes two, the fewest
    // a highway can join.
    b.size = 2;
    b.rwy = {{33.80, -116.60, 120.0, 2800.0, 45.0}};
    in.airports.push_back(b);
    // A control point with the field's own elevation brings the surrounding relief near the
    // runway's level, as for the other airports here.
    in.control.push_back({33.80, -116.60, 600.0});
    tile_airport m;
    m.id = "KMED";
    m.lat = 33.20;
    m.lon = -117.60;
    m.elev_m = 20.0;
    m.size = 1;
    m.rwy = {{33.20, -117.60, 10.0, 1500.0, 30.0}};
    in.airports.push_back(m);
    in.control.push_back({33.20, -117.60, 20.0});
    return in;
}

// Metres from (lat, lon) to a runway's centre line, on a flat projection about the runway.
double metres_to_runway(const tile_runway &r, double lat, double lon)
{
    const double mpd = EARTH_KM_PER_DEG * 1000.0, cl = std::cos(r.lat * M_PI / 180.0);
    const double ex = (lon - r.lon) * mpd * cl, ny = (lat - r.lat) * mpd;
    // The vector from the runway's centre to one end, so that t below runs from -1 at one end to 1
    // at the other.
    const double hx = std::sin(r.hdg * M_PI / 180.0) * r.len_m / 2, hy = std::cos(r.hdg * M_PI / 180.0) * r.len_m / 2;
    // Clamping makes a point beyond an end measure to that end, not to the endless line. For a
    // 3,000 m runway heading 90 and a point 2,000 m east of its centre, t = 2000 / 1500 is cut to
    // 1 and the distance is 500 m. The length must not be zero.
    const double t = std::clamp((ex * hx + ny * hy) / (hx * hx + hy * hy), -1.0, 1.0);
    return std::hypot(ex - t * hx, ny - t * hy);
}

}  // namespace

// One terrain field covers both cells but is written as two tiles. They are read back separately,
// compared on their common column, then joined into one block that is checked against the input
// mask and airports.
TEST_F(TileMaker, EarthCellsFollowTheCoastLevelTheRunwaysAndMeetAtTheirEdge)
{
    const earth_inputs in = two_cells();
    const terrain_field f = earth_terrain(in);
    ASSERT_TRUE(write_tile(f, 33, -118, 0, {}));
    ASSERT_TRUE(write_tile(f, 33, -117, 0, {}));
    // Two blocks, not one, so that the border column of each tile is kept and can be compared
    // here; in a shared block the second tile would meet the check inside read_into instead.
    read_block west = block(in.grid), east = block(in.grid);
    read_into(west, 33, -118, 0);
    read_into(east, 33, -117, 0);
    // The streamed text is evaluated only when the check fails, so seen[0] is read only when there
    // is an alert.
    EXPECT_TRUE(alerts.seen.empty()) << alerts.seen[0].lines[0];  // the node order passes the check

    // The border column is in both tiles, the same.
    for (int j = 0; j < in.grid.nj(); j++) {
        // Column 150 is longitude -117: one degree east of the grid's west edge at 150 nodes a
        // degree.
        const size_t k = in.grid.at(150, j);
        EXPECT_EQ(west.elev[k], east.elev[k]) << j;
        EXPECT_EQ(west.use[k], east.use[k]) << j;
    }
    // The eastern block still holds its unread markers in columns 0 to 149. Copying the western
    // columns 0 to 150 over them leaves every node with a value from a tile.
    read_block b = east;
    for (int j = 0; j < in.grid.nj(); j++)
        for (int i = 0; i <= 150; i++) {
            b.elev[in.grid.at(i, j)] = west.elev[in.grid.at(i, j)];
            b.use[in.grid.at(i, j)] = west.use[in.grid.at(i, j)];
        }

    int sea = 0, lake = 0;
    for (int j = 0; j < in.grid.nj(); j++)
        for (int i = 0; i < in.grid.ni(); i++) {
            const size_t k = in.grid.at(i, j);
            const uint8_t m = in.mask[k];
            const int use = b.use[k];
            const float e = b.elev[k];
            if (m == MASK_SEA) {
                sea++;
                EXPECT_EQ(use, USE_SEA) << i << " " << j;
                EXPECT_EQ(e, 0.0f) << i << " " << j;
                continue;
            }
            if (m == MASK_LAKE) {
                lake++;
                // Only the land use is checked here; the lake's elevation is not known in advance,
                // so a later pass compares its nodes with each other.
                EXPECT_EQ(use, USE_LAKE) << i << " " << j;
                continue;
            }
            EXPECT_NE(use, USE_SEA);
            EXPECT_NE(use, USE_LAKE);
            // Looks at all eight neighbours, diagonals included, and skips those outside the grid.
            // It uses the input mask, so the answer does not depend on the tile under test.
            bool by_sea = false;
            for (int dj = -1; dj <= 1; dj++)
                for (int di = -1; di <= 1; di++) {
                    const int a = i + di, c = j + dj;
                    if (a >= 0 && c >= 0 && a < in.grid.ni() && c < in.grid.nj() && in.mask[in.grid.at(a, c)] == MASK_SEA)
                        by_sea = true;
                }
            if (by_sea) {
                EXPECT_GE(e, 1.0f) << "land beside the sea at " << i << " " << j;
            }
        }
    // Guards against an empty pass: without sea or lake nodes the checks inside the loop would
    // succeed without testing anything.
    EXPECT_GT(sea, 1000);
    EXPECT_GT(lake, 100);

    // One lake, one level.
    float lake_level = 0;
    bool first = true;
    for (size_t k = 0; k < in.grid.count(); k++)
        if (in.mask[k] == MASK_LAKE) {
            const float e = b.elev[k];
            // The first lake node met sets the level, and the others must equal it exactly. This
            // works because the mask holds a single lake.
            if (first) lake_level = e, first = false;
            EXPECT_EQ(e, lake_level);
        }

    // Every runway on level ground at its airport's elevation, and on grass.
    along_runways(in.airports, EARTH_KM_PER_DEG, [&](const tile_airport &a, double lat, double lon) {
        // Nodes lie roughly half a kilometre apart, so a runway mostly runs between them. Its
        // height is interpolated from the four nodes around each point, and these must all be
        // level for the point to pass.
        EXPECT_NEAR(b.at_elev(lat, lon), a.elev_m, 1.0) << a.id << " at " << lat << " " << lon;
        // The nearest node to the point, at 150 columns and 200 rows a degree.
        const int i = int(std::lround((lon - in.grid.lon_w) * 150)), j = int(std::lround((lat - in.grid.lat_s) * 200));
        EXPECT_EQ(b.use[in.grid.at(i, j)], USE_GRASS) << a.id;
    });
}

// The ground is made twice from the same inputs, first without pads and then with them, so any
// difference under a pad comes from the pad itself. The airports are removed so that their
// levelled ground cannot interfere.
TEST_F(TileMaker, HeliportPadsLieLevelOnTheGroundOrStandOnBuildings)
{
    earth_inputs in = two_cells();
    in.grid.deg_lon = 1;
    in.grid.lon_w = -117;
    in.mask.assign(in.grid.count(), MASK_LAND);
    in.airports.clear();
    // Reads a height straight from the terrain field without writing a tile. The land use can stay
    // empty because at_elev does not touch it.
    auto ground = [&](const terrain_field &f, double lat, double lon) {
        read_block b;
        b.g = f.grid;
        b.elev = f.elev;
        return b.at_elev(lat, lon);
    };
    const terrain_field bare = earth_terrain(in);
    struct pad_case {
        const char *what;
        double lat, lon, above;  // the pad's height above the bare ground
        bool level;              // the ground comes to the pad
    };
    // The cases fall on both sides of two limits. A pad below the ground or 10 m above it draws
    // the ground to itself; at 100 m the ground stays and the pad stands clear; at 600 m the
    // ground is raised to the pad again.
    const pad_case cases[] = {
        {"below the ground", 33.15, -116.85, -40.0, true},
        {"a little above", 33.45, -116.45, 10.0, true},
        {"on a building", 33.75, -116.75, 100.0, false},
        {"on a hill the relief missed", 33.85, -116.25, 600.0, true},
    };
    for (const pad_case &c : cases) {
        tile_airport h;
        h.id = c.what;
        h.lat = c.lat;
        h.lon = c.lon;
        // Set relative to the bare ground at that very spot, so the case holds whatever relief the
        // seed gives.
        h.elev_m = ground(bare, c.lat, c.lon) + c.above;
        h.rwy = {{c.lat, c.lon, 0.0, 20.0, 20.0}};
        in.heliports.push_back(h);
    }
    const terrain_field f = earth_terrain(in);
    // The heliports were added in the order of the cases, so one index serves both lists.
    for (size_t k = 0; k < in.heliports.size(); k++) {
        const tile_airport &h = in.heliports[k];
        if (cases[k].level)
            EXPECT_NEAR(ground(f, h.lat, h.lon), h.elev_m, 0.01) << h.id;
        else
            EXPECT_NEAR(ground(f, h.lat, h.lon), ground(bare, h.lat, h.lon), 0.01) << h.id;
    }
}

TEST_F(TileMaker, TheSameInputsGiveTheSameBytes)
{
    // A single eastern cell, all land. The mask is assigned again after the grid shrinks so that
    // its length matches the new node count.
    earth_inputs in = two_cells();
    in.grid.deg_lon = 1;
    in.grid.lon_w = -117;
    in.mask.assign(in.grid.count(), MASK_LAND);
    const fs::path tile = tmp.dir() / "Earth nav data" / "+30-120" / "+33-117.env";
    ASSERT_TRUE(write_tile(earth_terrain(in), 33, -117, 0, {}));
    const std::string first = tmp.read("Earth nav data/+30-120/+33-117.env");
    // The first file is removed so that the second read can only see what the second write
    // produced.
    fs::remove(tile);
    ASSERT_TRUE(write_tile(earth_terrain(in), 33, -117, 0, {}));
    EXPECT_EQ(tmp.read("Earth nav data/+30-120/+33-117.env"), first);
    // The header, the nodes, no objects, five empty groups of codes, the empty taxiway group.
    EXPECT_EQ(first.size(), 5u + 151u * 201u * 10u + 4u + 5u * 4u + 9u);

    // Another seed moves the relief.
    in.seed = 6;
    ASSERT_TRUE(write_tile(earth_terrain(in), 33, -117, 0, {}));
    // Mask, control points and airports are unchanged, so the difference in bytes can come only
    // from the seed.
    EXPECT_NE(tmp.read("Earth nav data/+30-120/+33-117.env"), first);
}

TEST_F(TileMaker, RiversAreCutToTheCell)
{
    // Points are latitude, longitude, as in tile_line. The pieces are the parts expected inside
    // the cell, in the line's own order; an empty list means nothing is left.
    struct clip_case {
        const char *what;
        std::vector<std::pair<double, double>> line;
        std::vector<std::vector<std::pair<double, double>>> pieces;
    };
    // The cell spans latitudes 33 to 34 and longitudes -118 to -117. The last line passes exactly
    // through its corner at 33, -118, halfway along, and a touch at one point must give no piece.
    const clip_case cases[] = {
        {"inside", {{33.2, -117.8}, {33.4, -117.6}, {33.5, -117.5}}, {{{33.2, -117.8}, {33.4, -117.6}, {33.5, -117.5}}}},
        {"outside", {{34.2, -117.8}, {34.4, -117.6}}, {}},
        {"enters from the west", {{33.5, -118.5}, {33.5, -117.5}}, {{{33.5, -118.0}, {33.5, -117.5}}}},
        {"leaves and comes back",
         {{33.5, -117.5}, {34.5, -117.5}, {34.5, -117.2}, {33.5, -117.2}},
         {{{33.5, -117.5}, {34.0, -117.5}}, {{34.0, -117.2}, {33.5, -117.2}}}},
        {"crosses a corner", {{32.5, -117.5}, {33.5, -118.5}}, {}},
    };
    for (const clip_case &c : cases) {
        const std::vector<tile_line> got = clip_lines({tile_line{c.line}}, 33, -118);
        // ASSERT rather than EXPECT, because the loops below index the expected pieces by the
        // positions in the result.
        ASSERT_EQ(got.size(), c.pieces.size()) << c.what;
        for (size_t p = 0; p < got.size(); p++) {
            ASSERT_EQ(got[p].pts.size(), c.pieces[p].size()) << c.what;
            for (size_t k = 0; k < got[p].pts.size(); k++) {
                EXPECT_NEAR(got[p].pts[k].first, c.pieces[p][k].first, 1e-9) << c.what;
                EXPECT_NEAR(got[p].pts[k].second, c.pieces[p][k].second, 1e-9) << c.what;
            }
        }
    }

    // Written as the tile's river group and read back: each piece ends its own line.
    const std::vector<tile_line> rivers =
        read_gmt_lines("> River\n-117.5 33.5\n-117.5 34.5\n-117.2 34.5\n-117.2 33.5\n> Another\n-119 33\n-118.9 33.1\n");
    // The text gives longitude first and latitude second, the reverse of tile_line, and each line
    // starting with > opens a new river. The second river lies wholly west of the cell.
    ASSERT_EQ(rivers.size(), 2u);
    earth_inputs in = two_cells();
    // The rivers are passed uncut, so this also shows that write_tile does the clipping itself.
    ASSERT_TRUE(write_tile(earth_terrain(in), 33, -118, 0, rivers));
    prg.planet = 0;
    *env_cell.map_lat_file = 33.0f;
    *env_cell.map_lon_file = -118.0f;
    ASSERT_EQ(IO_env(0), 1);
    // The first river leaves through the north edge and returns, which makes two pieces of two
    // points each; the second river adds nothing.
    ASSERT_EQ(vec_river.size(), 4u);
    // A value of -999 in data[8] marks the last point of a line. It must stand at indices 1 and 3,
    // or the two pieces would be joined by a segment that is not part of the river.
    EXPECT_EQ(vec_river[1].data[8], -999.0f);
    EXPECT_EQ(vec_river[3].data[8], -999.0f);
    // data[0] is the latitude. The point that was at 34.5 has been cut back to the cell's edge at
    // 34.
    EXPECT_NEAR(vec_river[1].data[0], 34.0f, 1e-4);
    EXPECT_TRUE(alerts.seen.empty());
}

TEST_F(TileMaker, SynthesizedLinesJoinTheTownsClimbGentlyAndMissTheRunways)
{
    const earth_inputs in = network_cells();
    const terrain_field f = earth_terrain(in);
    // First and last cell in latitude, then in longitude, each named by its south-west corner and
    // both included: the area reaches 34 north and -116 east, one degree past the last corner.
    const line_box box{33, 33, -118, -117};
    const tile_network net = synth_network(f, in, box);
    ASSERT_FALSE(net.highways.empty());
    EXPECT_FALSE(net.roads.empty());
    EXPECT_FALSE(net.trails.empty());
    EXPECT_FALSE(net.power.empty());
    const tile_grid &g = f.grid;
    read_block b;
    b.g = g;
    b.elev = f.elev;

    // The highways join every large town: each runs from one town to another, and together
    // they leave none apart.
    std::vector<const tile_airport *> large;
    for (const tile_airport &a : in.airports)
        if (a.size == 2) large.push_back(&a);
    ASSERT_EQ(large.size(), 2u);
    // Each town starts in a group of its own, and every highway merges the groups at its two ends.
    // If one group is left at the end, every large town can be reached from every other.
    std::vector<int> group(large.size());
    for (size_t k = 0; k < group.size(); k++) group[k] = int(k);
    // Index of the nearest large town within 8 km of the point, or -1 if there is none. bd shrinks
    // with each closer town, so the closest wins whatever the order of the list.
    auto town_at = [&](std::pair<double, double> p) {
        int best = -1;
        double bd = 8.0;  // km: the centre lies a few km off its field
        for (size_t k = 0; k < large.size(); k++) {
            const double d = std::hypot((p.second - large[k]->lon) * std::cos(p.first * M_PI / 180.0), p.first - large[k]->lat) *
                             EARTH_KM_PER_DEG;
            if (d < bd) bd = d, best = int(k);
        }
        return best;
    };
    for (const tile_line &h : net.highways) {
        const int a = town_at(h.pts.front()), z = town_at(h.pts.back());
        ASSERT_GE(a, 0);
        ASSERT_GE(z, 0);
        EXPECT_NE(a, z);
        // Both numbers are copied before the loop, which overwrites the entries of group they came
        // from. Reading group[z] during the loop would compare against a value already changed.
        const int ga = group[size_t(a)], gz = group[size_t(z)];
        for (int &x : group)
            if (x == gz) x = ga;
    }
    for (int x : group) EXPECT_EQ(x, group[0]);

    // Every line of every kind: in the box, on land or a lake, no quarter of a node step
    // steeper than the limit, and never over a runway.
    const struct {
        const char *kind;
        const std::vector<tile_line> &lines;
    } kinds[] = {{"highway", net.highways}, {"road", net.roads}, {"trail", net.trails}, {"railway", net.rails}, {"power line", net.power}};
    // Railways may be an empty list here, as nothing above requires any; the other kinds were
    // checked to have lines, so this loop is not idle.
    for (const auto &k : kinds)
        for (const tile_line &l : k.lines) {
            ASSERT_GE(l.pts.size(), 2u) << k.kind;
            for (size_t n = 0; n < l.pts.size(); n++) {
                const double lat = l.pts[n].first, lon = l.pts[n].second;
                ASSERT_TRUE(lat >= box.lat0 && lat <= box.lat1 + 1 && lon >= box.lon0 && lon <= box.lon1 + 1) << k.kind;
                // The land use is looked up at the node nearest to each vertex. Lakes pass, since
                // only the sea is ruled out.
                const int i = int(std::lround((lon - g.lon_w) * g.per_lon)), j = int(std::lround((lat - g.lat_s) * g.per_lat));
                EXPECT_NE(f.use[g.at(i, j)], USE_SEA) << k.kind << " at " << lat << " " << lon;
                if (n == 0) continue;
                const double plat = l.pts[n - 1].first, plon = l.pts[n - 1].second;
                // Node steps along the longer axis: a segment 3 columns wide and 2 rows high
                // counts 3. The ASSERT below rejects a segment that rounds to none, which also
                // keeps q from being zero as a divisor.
                const int steps = int(std::lround(std::max(std::fabs(lon - plon) * g.per_lon, std::fabs(lat - plat) * g.per_lat)));
                ASSERT_GE(steps, 1) << k.kind;
                const double len = std::hypot((lon - plon) * EARTH_KM_PER_DEG * 1000.0 * std::cos((lat + plat) * 0.5 * M_PI / 180.0),
                                              (lat - plat) * EARTH_KM_PER_DEG * 1000.0);
                // The height between nodes is not a straight line, so a segment gentle from end to
                // end can still have a steep part. Measuring by quarter steps finds it. For one
                // step of 600 m, q is 4 and each 150 m part may rise or fall by LINE_GRADE_MAX *
                // 150 m; the extra centimetre absorbs rounding.
                const int q = 4 * steps;
                for (int s = 1; s <= q; s++) {
                    const double t0 = double(s - 1) / q, t1 = double(s) / q;
                    const double h0 = b.at_elev(plat + (lat - plat) * t0, plon + (lon - plon) * t0);
                    const double h1 = b.at_elev(plat + (lat - plat) * t1, plon + (lon - plon) * t1);
                    ASSERT_LE(std::fabs(h1 - h0), LINE_GRADE_MAX * len / q + 0.01) << k.kind << " near " << lat << " " << lon;
                }
                // Samples about 20 m apart, and always at least the two ends. Checking the
                // vertices alone would miss a segment that crosses a runway between them.
                const int every = std::max(1, int(len / 20.0));
                for (int s = 0; s <= every; s++) {
                    const double t = double(s) / every;
                    // Every runway of every airport counts, not just those near the line. The line
                    // must stay 18 m clear of the runway's edge: for a 45 m wide runway that is
                    // more than 40.5 m from the centre line.
                    for (const tile_airport &a : in.airports)
                        for (const tile_runway &r : a.rwy)
                            ASSERT_GT(metres_to_runway(r, plat + (lat - plat) * t, plon + (lon - plon) * t), r.width_m / 2 + 18.0)
                                << k.kind << " over a runway of " << a.id;
                }
            }
        }

    // Written into the tiles as roads, trails, railways and power lines; no taxiway lines.
    size_t roads = 0;
    // The network spans both cells, so it goes into two tiles, and the road points of both are
    // added up.
    for (int lon : {-118, -117}) {
        ASSERT_TRUE(write_tile(f, 33, lon, 0, {}, &net));
        prg.planet = 0;
        *env_cell.map_lat_file = 33.0f;
        *env_cell.map_lon_file = float(lon);
        ASSERT_EQ(IO_env(0), 1);
        roads += vec_roads.size();
        EXPECT_TRUE(vec_taxis.empty());
    }
    // The vectors hold points, not lines, and a line has at least two. A total of no more than
    // twice the number of highways would mean that little beyond bare highways was written.
    EXPECT_GT(roads, 2 * net.highways.size());
    EXPECT_TRUE(alerts.seen.empty()) << alerts.seen[0].lines[0];
}

TEST_F(TileMaker, SynthesizedLinesAreTheSameEachRun)
{
    earth_inputs in = network_cells();
    const terrain_field f = earth_terrain(in);
    const line_box box{33, 33, -118, -117};
    // The terrain is made once and used for every network, so a difference between the files can
    // come only from the lines.
    const tile_network once = synth_network(f, in, box);
    ASSERT_TRUE(write_tile(f, 33, -117, 0, {}, &once));
    const std::string first = tmp.read("Earth nav data/+30-120/+33-117.env");
    const tile_network again = synth_network(f, in, box);
    ASSERT_TRUE(write_tile(f, 33, -117, 0, {}, &again));
    EXPECT_EQ(tmp.read("Earth nav data/+30-120/+33-117.env"), first);
    // The lines are written: the tile is longer than one without them.
    ASSERT_TRUE(write_tile(f, 33, -117, 0, {}));
    EXPECT_LT(tmp.read("Earth nav data/+30-120/+33-117.env").size(), first.size());

    // Another seed lays other roads over the same ground.
    in.seed = 6;
    const tile_network other = synth_network(f, in, box);
    ASSERT_TRUE(write_tile(f, 33, -117, 0, {}, &other));
    EXPECT_NE(tmp.read("Earth nav data/+30-120/+33-117.env"), first);
}

TEST_F(TileMaker, MarsIsDustWithCratersAndItsFieldLevel)
{
    tile_grid g;
    g.lat_s = 22;
    g.lon_w = -48;
    // Mars tiles have 64 nodes a degree both ways here, unlike Earth's 150 by 200. The block's
    // grid must match the file's spacing, since read_into places nodes by it.
    g.per_lat = g.per_lon = 64;
    tile_airport field;
    field.id = "MTST";
    field.lat = 22.5;
    field.lon = -47.5;
    field.elev_m = -3627.0;
    field.rwy = {{22.5, -47.5, 90.0, 3048.0, 45.7}};
    const terrain_field f = mars_terrain(g, field, 9);
    ASSERT_TRUE(write_tile(f, 22, -48, 1, {}));
    read_block b = block(g);
    read_into(b, 22, -48, 1);
    // Starting values outside any elevation on the tile, so the first node sets both.
    float lo = 1e9f, hi = -1e9f;
    for (size_t k = 0; k < g.count(); k++) {
        EXPECT_EQ(b.use[k], USE_DUST);
        lo = std::min(lo, b.elev[k]);
        hi = std::max(hi, b.elev[k]);
    }
    EXPECT_GT(hi - lo, 300.0f);  // relief and craters away from the field
    // Uses the Mars length of a degree; with the Earth's, the visited points would fall short of
    // the runway's real ends.
    along_runways({field}, MARS_KM_PER_DEG, [&](const tile_airport &a, double lat, double lon) {
        EXPECT_NEAR(b.at_elev(lat, lon), a.elev_m, 1.0);
    });
    EXPECT_TRUE(alerts.seen.empty());
}

// ---- The tiles the build ships -----------------------------------------------------------

class ShippedTiles : public TileMaker {
protected:
    // Points the reader at the tiles in the installation folder instead of the temporary one. Both
    // planets are set, so a test can switch planet without calling it again.
    void use_installed()
    {
        set_installed(ear_path, "Resources/Earth nav data/");
        set_installed(mar_path, "Resources/Mars nav data/");
    }
    // Takes the array by reference so that sizeof gives its full 500 bytes; as a plain pointer it
    // would give the pointer's size.
    static void set_installed(char (&field)[500], const std::string &rel)
    {
        const std::string s = std::string(KESTOVAR_INSTALL_DIR) + "/" + rel;
        // std::string::copy adds no terminating zero. Clearing the field first and copying at most
        // 499 characters leaves one in place.
        std::memset(field, 0, sizeof field);
        s.copy(field, sizeof field - 1);
    }
};

// Each tile is read from the installation into the global arrays, then written from them into the
// temporary folder and compared with the shipped bytes. Anything the reader drops or the writer
// rounds differently shows up as a difference.
TEST_F(ShippedTiles, EveryTileReadsAndWritesBackByteForByte)
{
    struct planet_case {
        int planet;
        tile_cells cells;
        const char *folder;
    };
    for (const planet_case &p : {planet_case{0, earth_tile_cells(), "Resources/Earth nav data/"},
                                 planet_case{1, mars_tile_cells(), "Resources/Mars nav data/"}}) {
        for (int lat = p.cells.lat0; lat <= p.cells.lat1; lat++)
            for (int lon = p.cells.lon0; lon <= p.cells.lon1; lon++) {
                // Needed again for every cell, because the end of the loop body turns the paths to
                // the temporary folder.
                use_installed();
                prg.planet = p.planet;
                *env_cell.map_lat_file = float(lat);
                *env_cell.map_lon_file = float(lon);
                ASSERT_EQ(IO_env(0), 1) << lat << " " << lon;
                // Room for a path such as +33-117.env inside +30-120: 19 characters and the
                // terminating zero. The separator comes as a colon and is changed to a slash
                // below.
                char rel[20];
                return_latlon_str_ENV(lat, lon, rel);
                std::string r = rel;
                for (char &c : r)
                    if (c == ':') c = '/';
                const std::string shipped = kvtest::read_file(std::string(KESTOVAR_INSTALL_DIR) + "/" + p.folder + r);
                const int nodes = (file_imax[p.planet] + 1) * (file_jmax[p.planet] + 1);
                // A header of 5 bytes and 10 bytes a node is the least a whole tile can have; for
                // Earth's 151 by 201 nodes that is 303,515 bytes.
                ASSERT_GE(shipped.size(), size_t(5 + 10 * nodes));
                for (int j = 0; j <= file_jmax[p.planet]; j++)
                    for (int i = 0; i <= file_imax[p.planet]; i++)
                        if (landuse[i][j] == USE_SEA) {
                            ASSERT_EQ(planexyz[i][j][1], 0.0f) << rel << " " << i << " " << j;
                        }
                // Only after the tile has been read do the paths move to the temporary folder, so
                // the write below cannot touch the installed files.
                set_folder(ear_path, "Earth nav data/");
                set_folder(mar_path, "Mars nav data/");
                // The ten-degree folder is the part of the path before the slash; the fixture
                // makes only two of them, and the shipped tiles may need others.
                fs::create_directories(tmp.dir() / (p.planet ? "Mars nav data" : "Earth nav data") / r.substr(0, r.find('/')));
                ASSERT_EQ(IO_env(1), 1);
                EXPECT_EQ(tmp.read(std::string(p.planet ? "Mars nav data/" : "Earth nav data/") + r), shipped) << rel;
            }
    }
    EXPECT_TRUE(alerts.seen.empty()) << alerts.seen[0].lines[0];
    // The coastlines' licence ships with them.
    const std::string notice =
        kvtest::read_file(std::string(KESTOVAR_INSTALL_DIR) + "/Resources/Earth nav data/GSHHG notice.txt");
    EXPECT_NE(notice.find("GSHHG"), std::string::npos);
    EXPECT_NE(notice.find("GNU Lesser General Public License"), std::string::npos);
}

TEST_F(ShippedTiles, RoadsRailwaysAndPowerLinesAreSynthesizedAndNoTaxiLines)
{
    use_installed();
    const tile_cells c = earth_tile_cells();
    size_t counts[6] = {};
    for (int lat = c.lat0; lat <= c.lat1; lat++)
        for (int lon = c.lon0; lon <= c.lon1; lon++) {
            prg.planet = 0;
            *env_cell.map_lat_file = float(lat);
            *env_cell.map_lon_file = float(lon);
            ASSERT_EQ(IO_env(0), 1) << lat << " " << lon;
            // The order must match names below, and the taxiway lines must stay at index 4, which
            // the last loop treats differently.
            const std::vector<vec_lin_struct> *groups[6] = {&vec_roads, &vec_trail, &vec_rails, &vec_power, &vec_taxis, &vec_river};
            // Totals over all cells, so a single tile without railways or rivers is allowed.
            for (int k = 0; k < 6; k++) counts[k] += groups[k]->size();
        }
    const char *const names[6] = {"roads", "trails", "railways", "power lines", "taxiway lines", "rivers"};
    for (int k = 0; k < 6; k++) {
        if (k == 4) EXPECT_EQ(counts[k], 0u) << names[k];
        else EXPECT_GT(counts[k], 0u) << names[k];
    }
    EXPECT_TRUE(alerts.seen.empty()) << alerts.seen[0].lines[0];
    const std::string notice =
        kvtest::read_file(std::string(KESTOVAR_INSTALL_DIR) + "/Resources/Earth nav data/GSHHG notice.txt");
    // The line break is part of the text searched for, so rewrapping this sentence in the notice
    // makes the check fail.
    EXPECT_NE(notice.find("the power lines of the\ntiles are synthesized"), std::string::npos);
    EXPECT_NE(notice.find("are not real"), std::string::npos);
}

TEST_F(ShippedTiles, RunwaysAndPadsLieLevelAndTheCoastAboveTheSea)
{
    use_installed();
    const tile_cells c = earth_tile_cells();
    tile_grid g;
    g.lat_s = c.lat0;
    g.lon_w = c.lon0;
    // Both end cells are included, hence the added 1: cells 33 to 34 cover two degrees.
    g.deg_lat = c.lat1 - c.lat0 + 1;
    g.deg_lon = c.lon1 - c.lon0 + 1;
    read_block b = block(g);
    // All tiles go into one block, so read_into compares every edge between neighbouring tiles on
    // the way.
    for (int lat = c.lat0; lat <= c.lat1; lat++)
        for (int lon = c.lon0; lon <= c.lon1; lon++) read_into(b, lat, lon, 0);

    int sea = 0, lake = 0;
    for (int j = 0; j < g.nj(); j++)
        for (int i = 0; i < g.ni(); i++) {
            const int u = b.use[g.at(i, j)];
            // A comparison counts as 1 or 0, so this adds up the matching nodes.
            sea += u == USE_SEA;
            lake += u == USE_LAKE;
            if (u == USE_SEA || u == USE_LAKE) continue;
            for (int dj = -1; dj <= 1; dj++)
                for (int di = -1; di <= 1; di++) {
                    const int a = i + di, d = j + dj;
                    if (a >= 0 && d >= 0 && a < g.ni() && d < g.nj() && b.use[g.at(a, d)] == USE_SEA) {
                        ASSERT_GE(b.elev[g.at(i, j)], 1.0f) << "land beside the sea at " << g.lat(j) << " " << g.lon(i);
                    }
                }
        }
    EXPECT_GT(sea, int(g.count() / 5));  // the Pacific
    EXPECT_GT(lake, 0);                  // the Salton Sea, Lake Elsinore ...

    // Every land airport of the navigation data in the tiles, on level ground.
    std::vector<world_apt> apts;
    world_airport_counts counts;
    std::string error;
    ASSERT_TRUE(world_read_airports(std::string(KESTOVAR_WORLD_PACKAGE) + "/dist/airports.sqlite", apts, counts, error));
    std::vector<tile_airport> region;
    for (const world_apt &a : apts) {
        // Type 1 is a land airport. Airports exactly on the far edges are kept, because at_elev
        // can still answer there.
        if (a.type != 1 || a.lat < c.lat0 || a.lat > c.lat1 + 1 || a.lon < c.lon0 || a.lon > c.lon1 + 1) continue;
        tile_airport t;
        t.id = a.id;
        // The navigation data is in feet and the tiles in metres: 1,000 ft becomes 304.8 m. Runway
        // lengths and widths are converted the same way.
        t.elev_m = a.elev * 0.3048;
        for (const world_rwy &r : a.rwy)
            if (!r.pad) t.rwy.push_back({r.lat, r.lon, r.hdg, r.len * 0.3048, r.width * 0.3048});
        region.push_back(t);
    }
    ASSERT_GT(region.size(), 100u);
    std::map<std::string, int> off;
    along_runways(region, EARTH_KM_PER_DEG, [&](const tile_airport &a, double lat, double lon) {
        // A runway near the edge of the region can run out of it. Those points are skipped one by
        // one, as the block has no ground for them.
        if (lat < c.lat0 || lat > c.lat1 + 1 || lon < c.lon0 || lon > c.lon1 + 1) return;
        // Counted by airport instead of failing at each point, so that an airport off level gives
        // one line with its number of points.
        if (std::fabs(b.at_elev(lat, lon) - a.elev_m) > 1.0) off[a.id]++;
    });
    for (const auto &o : off) ADD_FAILURE() << o.first << ": " << o.second << " points of its runways off level";
    // Every heliport's pad either lies level on the ground, or at least 25 m above it (the
    // loader puts it on a building), never in between nor below the ground: the loader would
    // flatten a plateau or dig a pit. Pads that share their ground with an airport's or with
    // another pad's are left as they come.
    std::vector<const world_apt *> pads;
    // Unlike the airports above, pads exactly on the north or east edge are left out.
    for (const world_apt &a : apts)
        if (a.type == 17 && a.lat >= c.lat0 && a.lat < c.lat1 + 1 && a.lon >= c.lon0 && a.lon < c.lon1 + 1)
            pads.push_back(&a);
    auto km = [](double la0, double lo0, double la1, double lo1) {
        return std::hypot((lo1 - lo0) * std::cos(la0 * M_PI / 180.0), la1 - la0) * EARTH_KM_PER_DEG;
    };
    int level_pads = 0, roof_pads = 0, shared = 0;
    for (const world_apt *p : pads) {
        const world_apt &a = *p;
        // Pads on a cell with water stay as they come, too.
        const int i = int((a.lon - c.lon0) * 150), j = int((a.lat - c.lat0) * 200);
        bool wet = false;
        // Visits the four corners of the pad's cell: bit 0 of k steps east and bit 1 north, so k =
        // 3 is the north-east node. One water corner is enough to set the pad aside.
        for (int k = 0; k < 4; k++) {
            const int u = b.use[g.at(std::min(i + (k & 1), g.ni() - 1), std::min(j + (k >> 1), g.nj() - 1))];
            wet = wet || u == USE_SEA || u == USE_LAKE;
        }
        if (wet) continue;
        bool near = false;
        // Half the runway's length in kilometres plus 3 km, measured from its centre: a 3,000 m
        // runway claims the ground within 4.5 km.
        for (const tile_airport &t : region)
            for (const tile_runway &r : t.rwy) near = near || km(a.lat, a.lon, r.lat, r.lon) < r.len_m / 2000.0 + 3.0;
        // Compares pointers, so a pad does not count as its own neighbour, while two pads at the
        // same place do count.
        for (const world_apt *q : pads) near = near || (q != p && km(a.lat, a.lon, q->lat, q->lon) < 1.5);
        if (near) {
            shared++;
            continue;
        }
        // Positive when the pad is higher than the ground. A negative value beyond 1 m ends in the
        // failure branch, as does a height between level and roof.
        const double above = a.elev * 0.3048 - b.at_elev(a.lat, a.lon);
        if (std::fabs(above) <= 1.0) level_pads++;
        else if (above > PAD_ON_ROOF_M && above <= PAD_ON_HILL_M) roof_pads++;
        else ADD_FAILURE() << a.id << "'s pad lies " << above << " m above the ground";
    }
    // Both kinds must occur in number, so that neither rule passes merely because no pad tests it.
    EXPECT_GT(level_pads, 30) << shared << " pads share their ground";
    EXPECT_GT(roof_pads, 30) << shared << " pads share their ground";

    for (const tile_airport &a : region)
        if (a.id == "KSBD" || a.id == "KEDW") {
            const tile_runway &r = a.rwy[0];
            EXPECT_NEAR(b.at_elev(r.lat, r.lon), a.elev_m, 1.0) << a.id;
        }
}

TEST_F(ShippedTiles, HemispherePicturesShowTheCoasts)
{
    struct place {
        const char *what;
        double lat, lon;
        bool land;
    };
    const place places[] = {
        {"the middle of the Pacific", 0.0, -150.0, false}, {"Kansas", 39.0, -98.0, true},
        {"the Amazon", -5.0, -62.0, true},                 {"the Gulf of Mexico", 25.0, -90.0, false},
        {"the Sahara", 23.0, 10.0, true},                  {"the Indian Ocean", -20.0, 80.0, false},
        {"the Caspian Sea", 42.0, 50.5, false},            {"Australia", -25.0, 134.0, true},
    };
    for (const place &p : places) {
        const bool west = p.lon < 0;
        const std::string bmp = kvtest::read_file(std::string(KESTOVAR_INSTALL_DIR) + "/Resources/bitmaps/" +
                                                  (west ? "earth1.bmp" : "earth2.bmp"));
        // A 54-byte header and 1024 by 1024 pixels of 3 bytes. A row is 3,072 bytes, a multiple of
        // 4, so BMP adds no padding and the offset below needs none.
        ASSERT_EQ(bmp.size(), 54u + 1024u * 1024u * 3u) << p.what;
        ASSERT_EQ(bmp.substr(0, 2), "BM");
        // Rows from the south pole up, columns from the hemisphere's west edge.
        const int x = int((p.lon - (west ? -180.0 : 0.0)) / 180.0 * 1024), y = int((p.lat + 90.0) / 180.0 * 1024);
        // For Kansas, longitude -98 gives x = 82 / 180 * 1024 = 466 and latitude 39 gives y = 129
        // / 180 * 1024 = 733, both rounded down. BMP stores each pixel as blue, green, red.
        const unsigned char *px = reinterpret_cast<const unsigned char *>(bmp.data()) + 54 + (size_t(y) * 1024 + x) * 3;
        const int b = px[0], g = px[1], r = px[2];
        // A pixel is water when its blue exceeds both red and green by more than 40. Comparing
        // this with !p.land checks both ways: sea must look blue and land must not.
        EXPECT_EQ(b > r + 40 && b > g + 40, !p.land) << p.what << ": " << r << " " << g << " " << b;
    }
}
