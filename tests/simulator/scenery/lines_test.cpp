// Lines of written tiles filed per mesh cell: cuts at cell edges and diagonals, collapsing
// points, bridges, towers and their links, sharp turns, car slots, reloads, and bad lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "SCENERY.H"
#include "io_temp_dir.H"
#include "tile_writer.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace scenery_lines_test {

namespace {

using kvtest::tile;
using pt = tile::line_point;

// File scope, because the alert hook set in SetUp captures nothing and still has to reach it. Each
// entry is the alert's type, a space, then its first two lines joined by a bar. load() does not
// clear it, so a test that counts notices over several loads empties it itself.
std::vector<std::string> notices;

// Cell (i, j) of the tile at (40, -100): its middle, or a fraction (fi, fj) across it.
pt in_cell(double i, double j, bool last = false) { return {40.0 + j / 200.0, -100.0 + i / 150.0, last}; }
// About 11.13 m of latitude: 111,319 m to a degree, divided by 9,999. The tests choose line
// lengths in these steps so that the stored position is the one they mean.
constexpr double CODE = 1.0 / 9999.0;  // one step of the position codes, degrees

// Sets the globals the loader reads and gives each test its own scenery folders, with the region's
// south-west corner at (40, -100). Tests fill a tile, call load(), then look at regn_lines.
// TearDown undoes what other tests in the same program could trip over.
class Lines : public ::testing::Test {
protected:
    // Built anew with the fixture for each test, so no test can read a tile that another one
    // wrote.
    kvtest::temp_dir dir;
    void SetUp() override
    {
        prg.planet = 0;
        con.planet_rad = 6378145.0f;
        con.nmtomtrs = 1852.0f;
        con.fttomtrs = 0.3048f;
        ren.vis_atmostuff = 1;
        std::filesystem::create_directories(dir.path() / "Earth nav data");
        std::filesystem::create_directories(dir.path() / "Custom Scenery");
        std::snprintf(ear_path, sizeof ear_path, "%s/", (dir.path() / "Earth nav data").string().c_str());
        std::snprintf(cus_path, sizeof cus_path, "%s/", (dir.path() / "Custom Scenery").string().c_str());
        notices.clear();
        // Records every alert in place of showing it. A fatal one then throws, so a load that
        // meets one is abandoned there and the test fails instead of running on with half-loaded
        // scenery.
        alert_test_hook = [](int type, const char *const l[4]) {
            notices.push_back(std::to_string(type) + " " + l[0] + "|" + l[1]);
            if (type == ALERT_FATAL) throw fatal_alert{type};
        };
        // Airports must be gone before a load, since towers are left out on airport ground; a test
        // that wants an airport adds its own before load().
        vec_apt.clear();
        vec_MOD.clear();
        vec_INS.clear();
        env.lat_sou = 40;
        env.lon_wes = -100;
    }
    void TearDown() override
    {
        // The hook writes to this file's notices and throws on fatal alerts, so it must not
        // outlive the test.
        alert_test_hook = nullptr;
        ear_path[0] = cus_path[0] = 0;
        vec_apt.clear();
        vec_MOD.clear();
        vec_INS.clear();
        regn_lines_clear();
    }
    // Writes the tile under the name the loader looks for, then reloads the region. The name is
    // the same on each call, so the rows of a table can be loaded one after another within a test.
    void load(const tile &t)
    {
        char rel[20];
        return_latlon_str_ENV(40, -100, rel);
        t.write(dir.path() / "Earth nav data" / rel);
        shift_scenery(1);
    }
    // Counts points, not lines, over the whole 150 by 200 mesh. A line cut at cell edges adds
    // points to each cell it crosses.
    static int total(int kind)
    {
        int n = 0;
        for (int i = 0; i < 150; ++i)
            for (int j = 0; j < 200; ++j) n += static_cast<int>(regn_lines.at(i, j).list(kind).size());
        return n;
    }
    // A point's place on the line: the middle of its two strip edges.
    static float mid(const vec_lin_struct &p, int c) { return 0.5f * (p.data[c] + p.data[c + 3]); }
};

// Each row gives a segment s to e and an edge a to b on the ground plane. On a hit, u is the
// fraction along the segment and x, z the crossing point.
TEST(SegIntersect, CrossingsAndMisses)
{
    struct row {
        const char *what;
        float sx, sz, ex, ez, ax, az, bx, bz;
        int hit;
        float x, z, u;
    } rows[] = {
        {"an edge crossed in its middle", -50, -100, 50, 100, 0, -200, 0, 200, 1, 0, 0, 0.5f},
        {"an edge parallel to the line", -50, -100, 50, 100, 10, 0, 110, 200, 0, 0, 0, 0},
        {"crossed at the edge's start (t = 0)", -50, -100, 50, 100, 0, 0, 100, 0, 1, 0, 0, 0.5f},
        {"crossed at the edge's end (t = 1)", -50, -100, 50, 100, -100, 0, 0, 0, 1, 0, 0, 0.5f},
        {"the line meets the edge's line off the edge", -50, -100, 50, 100, 10, 0, 100, 0, 0, 0, 0, 0},
        {"the edge meets the line beyond the segment's end", -50, -100, 50, 100, 0, 150, 200, 150, 0, 0, 0, 0},
        {"a span under 1 m going west", 50.4f, -100, 50, 100, 0, 0, 100, 0, 1, 50.2f, 0, 0.5f},
        {"a span under 1 m going east", 49.6f, -100, 50, 100, 0, 0, 100, 0, 1, 49.8f, 0, 0.5f},
        // A line along the mesh's columns: its extent north and south limits it, not east and west.
        {"straight north, the edge beyond its end", 50, -100, 50, 100, 0, 150, 100, 150, 0, 0, 0, 0},
        {"straight north, the edge behind its start", 50, -100, 50, 100, 0, -150, 100, -150, 0, 0, 0, 0},
        {"straight north, a hair east of the edge's end", 100.004f, -100, 100.004f, 100, 0, 0, 100, 0, 1, 100.004f, 0, 0.5f},
        {"straight north through the edge's end", 100, -100, 100, 100, 0, 0, 100, 0, 1, 100, 0, 0.5f},
        {"past the edge's end by more than a centimetre", 100.03f, -100, 100.03f, 100, 0, 0, 100, 0, 0, 0, 0, 0},
        {"straight east, crossing at its start", 0, 0, 100, 0, 0, -50, 0, 50, 1, 0, 0, 0},
    };
    for (const row &r : rows) {
        float u = -1, x = -1, y = -1, z = -1;
        // The edge's ends are given heights 10 and 30, so the returned y shows how far along the
        // edge the crossing was taken: in the first row it is halfway, so y must be 20.
        const int hit = seg_intersect(r.sx, r.sz, r.ex, r.ez, r.ax, 10.0f, r.az, r.bx, 30.0f, r.bz, &u, &x, &y, &z);
        EXPECT_EQ(hit, r.hit) << r.what;
        // The crossing is compared only when both sides say hit; a wrong answer has already failed
        // above, and a miss has no point to compare.
        if (hit && r.hit) {
            EXPECT_NEAR(x, r.x, 0.01f) << r.what;
            EXPECT_NEAR(z, r.z, 0.01f) << r.what;
            EXPECT_NEAR(u, r.u, 1e-4f) << r.what;
            // The fraction along the edge, taken from x unless the edge runs straight along z,
            // where dividing by the x extent would be a division by zero. The first row has ax =
            // bx = 0, so t = (0 + 200) / 400 = 0.5.
            const float t = std::fabs(r.bx - r.ax) > 0 ? (x - r.ax) / (r.bx - r.ax) : (z - r.az) / (r.bz - r.az);
            // The function accepts a crossing a hair past the edge's end. At x = 100.004 t is
            // 1.00004, and holding it at 1 keeps the expected height at the end's own 30.
            EXPECT_NEAR(y, 10.0f + 20.0f * std::min(1.0f, t), 0.01f) << r.what << ": the height along the edge";
        }
    }
}

// Two lines of the same shape in different cells, one in list 0 (roads) and one in list 4 (taxi
// lines). The road gets a third point where it crosses the cell's diagonal; the taxi line keeps
// its two.
TEST_F(Lines, ARoadIsCutAtTheDiagonalATaxiLineIsNot)
{
    tile t;
    // From near the south-west corner of cell (10, 10) to near its north-east corner.
    t.lines[0] = {in_cell(10.2, 10.2), in_cell(10.8, 10.8, true)};
    t.lines[4] = {in_cell(20.2, 10.2), in_cell(20.8, 10.8, true)};
    // The count carries over from earlier tests in the program, so only the growth during this
    // load means anything.
    const int made_before = regn_lines.cells_made();
    load(t);
    // Only the cells a line lies in are made: the rest of the grid is never paged in.
    EXPECT_LE(regn_lines.cells_made(), made_before + 2);
    // made() returns null for a cell that holds nothing yet, so it can show which cells the load
    // touched. These checks come before the first call of at().
    EXPECT_NE(regn_lines.made(10, 10), nullptr);
    EXPECT_NE(regn_lines.made(20, 10), nullptr);
    EXPECT_EQ(regn_lines.made(10, 11), nullptr);
    EXPECT_EQ(regn_lines.made(15, 10), nullptr);
    ASSERT_EQ(regn_lines.at(10, 10).roads.size(), 3u);
    EXPECT_EQ(regn_lines.at(20, 10).taxis.size(), 2u);
    // The middle road point lies on the diagonal from the north-west to the south-east node.
    const vec_lin_struct &m = regn_lines.at(10, 10).roads[1];
    // Node [i][j] is the south-west corner of cell (i, j), so cell (10, 10) has its north-west
    // node at [10][11] and its south-east node at [11][10].
    const float *nw = regn_xyz[10][11], *se = regn_xyz[11][10];
    // The cross product of the diagonal with the vector from its north-west end to the point.
    // Divided by the diagonal's length it is the point's distance from the diagonal in metres.
    const float side = (se[0] - nw[0]) * (mid(m, 2) - nw[2]) - (se[2] - nw[2]) * (mid(m, 0) - nw[0]);
    EXPECT_NEAR(side / std::hypot(se[0] - nw[0], se[2] - nw[2]), 0.0f, 0.5f);
    // -999 in data[8] marks the last point of a run; nothing is drawn or linked from it to the
    // point that follows in the list.
    EXPECT_EQ(regn_lines.at(10, 10).roads.back().data[8], -999.0f);
    EXPECT_EQ(total(0), 3);
}

// Two checks together show that nothing is lost: the summed length of all filed runs must match
// what was laid, and every run's end must either be a line's end or meet a run in a neighbouring
// cell.
TEST_F(Lines, LinesAlongEdgesAndThroughNodesRunUnbrokenFromCellToCell)
{
    // Lines laid node to node as the tile maker lays them: along a column and a row of edges,
    // corner to corner, along the cut diagonals, turning at a node, and ending on an edge.
    // Columns 50 and 100 lie where a position code falls exactly on the nodes; elsewhere the
    // codes put the points a metre or so off them.
    const std::vector<std::vector<pt>> lines = {
        {in_cell(50, 20), in_cell(50, 21), in_cell(50, 22), in_cell(50, 24), in_cell(50, 26, true)},
        {in_cell(100, 120), in_cell(100, 121), in_cell(100, 122), in_cell(100, 125, true)},
        {in_cell(20, 40), in_cell(22, 40), in_cell(24, 40), in_cell(26, 40, true)},
        {in_cell(49, 40), in_cell(50, 41), in_cell(51, 42), in_cell(53, 44, true)},
        {in_cell(99, 65), in_cell(100, 64), in_cell(101, 63), in_cell(103, 61, true)},
        {in_cell(60.5, 20.5), in_cell(60.5, 22, true)},
        {in_cell(99, 80), in_cell(100, 81), in_cell(100, 83), in_cell(102, 83), in_cell(103, 82, true)},
        {in_cell(80.4, 20), in_cell(80.4, 23), in_cell(83, 23.7, true)},
    };
    tile t;
    // All the lines go into one road list; only the flag on each line's final point keeps them
    // apart.
    for (const std::vector<pt> &l : lines) t.lines[0].insert(t.lines[0].end(), l.begin(), l.end());
    load(t);
    const int P = regn_planet();
    // Gives the place where the loader should put a point: the position is passed through the code
    // and back, so it carries the same rounding as the file. The cell is needed only for the
    // ground height at its node.
    auto where = [&](const pt &p, float *x, float *z) {
        const int I = int((p.lon - env.lon_wes) * regn_imax[P] / lon_secs[P]);
        const int J = int((p.lat - env.lat_sou) * regn_jmax[P] / lat_secs[P]);
        float y, lat, lon;
        code_to_lat_lon(lat_lon_to_code(p.lat, p.lon, 40, -100), &lat, &lon, 40, -100);
        xyz_with_latlonel(x, &y, z, lat, lon, regn_xyz[I][J][1]);
    };
    float laid = 0.0f;
    std::vector<std::pair<float, float>> ends;
    for (const std::vector<pt> &l : lines) {
        float x0, z0, x1, z1;
        for (std::size_t k = 0; k + 1 < l.size(); ++k) {
            where(l[k], &x0, &z0), where(l[k + 1], &x1, &z1);
            laid += std::hypot(x1 - x0, z1 - z0);
        }
        where(l.front(), &x0, &z0), where(l.back(), &x1, &z1);
        // Both ends are kept, because a run may start or stop alone only at one of these.
        ends.push_back({x0, z0}), ends.push_back({x1, z1});
    }
    // Each cell's runs: at least two points, and where one stops short of the line's end a
    // run of a neighbouring cell starts at the same point.
    struct run_end {
        int i, j;
        float x, z;
    };
    std::vector<run_end> starts, stops;
    float filed = 0.0f;
    for (int i = 0; i < 150; ++i)
        for (int j = 0; j < 200; ++j) {
            const std::vector<vec_lin_struct> &v = regn_lines.at(i, j).roads;
            std::size_t first = 0;
            for (std::size_t k = 0; k < v.size(); ++k) {
                // A run closes at its end mark or where the cell's list stops, whichever comes
                // first.
                const bool ends_run = v[k].data[8] == -999.0f || k + 1 == v.size();
                if (!ends_run) {
                    filed += std::hypot(mid(v[k + 1], 0) - mid(v[k], 0), mid(v[k + 1], 2) - mid(v[k], 2));
                    continue;
                }
                EXPECT_GT(k, first) << "a run of one point in cell " << i << ", " << j;
                starts.push_back({i, j, mid(v[first], 0), mid(v[first], 2)});
                stops.push_back({i, j, mid(v[k], 0), mid(v[k], 2)});
                // The next run, if the cell has another, starts right after the one just closed.
                first = k + 1;
            }
        }
    EXPECT_NEAR(filed, laid, 0.005f * laid) << "the runs cover the lines whole";
    auto near = [](float ax, float az, float bx, float bz) { return std::hypot(ax - bx, az - bz) < 0.5f; };
    // Checked both ways round: each start needs a stop to join it, and each stop needs a start.
    for (const std::vector<run_end> *from : {&starts, &stops}) {
        const std::vector<run_end> &other = from == &starts ? stops : starts;
        for (const run_end &e : *from) {
            bool line_end = false, met = false;
            for (const auto &l : ends) line_end = line_end || near(e.x, e.z, l.first, l.second);
            // The partner must lie in a different cell, at most one step away in i and in j.
            // Diagonal neighbours count, since a line through a node can pass from corner to
            // corner.
            for (const run_end &o : other)
                met = met || ((o.i != e.i || o.j != e.j) && std::abs(o.i - e.i) <= 1 && std::abs(o.j - e.j) <= 1 &&
                              near(e.x, e.z, o.x, o.z));
            EXPECT_TRUE(line_end || met) << "a run " << (from == &starts ? "starting" : "ending") << " alone in cell "
                                         << e.i << ", " << e.j;
        }
    }
}

// Two units are about 0.85 m and collapse into one point; four are about 1.7 m and both stay. In
// the last row the close pair belongs to two different runs, so all four points must remain.
TEST_F(Lines, PointsUnderOnePointFourMetresApartCollapseUnlessTheFirstEndsARun)
{
    // Taxi lines keep their coordinates as floats: steps of one float unit of latitude
    // (0.42 m here) set the distances.
    const float lat0 = 40.0f + 50.5f / 200.0f, lon0 = -100.0f + 50.5f / 150.0f;
    // Steps through neighbouring float values, so the distance is exact in the precision in which
    // taxi lines are stored. Adding a decimal amount could round to a different number of steps.
    auto north = [&](int units) {
        float v = lat0;
        for (int k = 0; k < units; ++k) v = std::nextafter(v, 100.0f);
        return v;
    };
    struct row {
        int units;
        bool first_ends_run;
        std::size_t kept;
    } rows[] = {{2, false, 1}, {4, false, 2}, {2, true, 4}};
    for (const row &r : rows) {
        tile t;
        const float q = north(r.units);
        if (r.first_ends_run)
            t.lines[4] = {{lat0 - 0.001, lon0, false}, {lat0, lon0, true}, {q, lon0, false}, {q + 0.001, lon0, true}};
        else
            t.lines[4] = {{lat0, lon0, false}, {q, lon0, true}};
        load(t);
        EXPECT_EQ(regn_lines.at(50, 50).taxis.size(), r.kept)
            << r.units << " float units, first ends a run " << r.first_ends_run;
    }
}

// The road runs along the middle of row 20, from dry cells through the two that touch the wet node
// and out again. In data[8], 2 is a bridge point, 1 a plain one and 3 the ramp before a bridge.
TEST_F(Lines, AWaterCornerRaisesTheRoadAndMarksItsPointsBridges)
{
    tile t;
    t.lu(25, 20) = 15;  // a wet node: the corner of cells (24..25, 19..20)
    t.lines[0] = {in_cell(22.5, 20.5), in_cell(24.5, 20.5), in_cell(27.5, 20.5, true)};
    load(t);
    int bridges = 0;
    for (int i = 20; i < 30; ++i) {
        const std::vector<vec_lin_struct> &v = regn_lines.at(i, 20).roads;
        for (std::size_t k = 0; k < v.size(); ++k) {
            const vec_lin_struct &p = v[k];
            // The ground directly under the road's middle, as the reference for both cases: bridge
            // points stand 15 m above it, plain and ramp points lie on it.
            const float ground = terrain_height_at(mid(p, 0), mid(p, 2), nullptr, nullptr, nullptr, nullptr, nullptr, 0, "t");
            if (p.data[8] == 2.0f) {
                ++bridges;
                EXPECT_NEAR(p.data[1], ground + 15.0f, 0.5f) << "cell " << i;
            }
            if (p.data[8] == 1.0f || p.data[8] == 3.0f) {
                EXPECT_NEAR(p.data[1], ground, 0.5f) << "cell " << i;
            }
            // Looks only within one cell's list, where the next point is the next index.
            if (k + 1 < v.size() && v[k + 1].data[8] == 2.0f) {
                EXPECT_NE(p.data[8], 1.0f) << "a plain point before a bridge point is a ramp";
            }
        }
    }
    // Cells 24 and 25 have the wet corner: every point there is a bridge or a run's end.
    for (int i : {24, 25})
        for (const vec_lin_struct &p : regn_lines.at(i, 20).roads) EXPECT_TRUE(p.data[8] == 2.0f || p.data[8] == -999.0f);
    // Each of the two wet cells has an entry point and a diagonal cut before the point that ends
    // its run, and 2 + 2 = 4.
    EXPECT_GE(bridges, 4);
}

// The line is split into n equal spans, n being its length over 500 m rounded to the nearest whole
// number, which gives n + 1 towers. 1,247 m makes two spans of about 623 m, and 1,258 m three of
// about 419 m.
TEST_F(Lines, PowerLinesGetTowersEveryFiveHundredMetresLinkedInTurn)
{
    // 112 and 113 code steps north: 1,247 m (n = 2) and 1,258 m (n = 3, 2.5 rounding up).
    struct row {
        int steps;
        std::size_t towers;
    } rows[] = {{112, 3}, {113, 4}};
    for (const row &r : rows) {
        tile t;
        const pt s = in_cell(60.5, 60.5);
        t.lines[3] = {s, {s.lat + r.steps * CODE, s.lon, true}};
        load(t);
        std::vector<const vec_lin_struct *> towers;
        // The line stays in column 60, so going up in j collects the towers in the line's own
        // order. The pointers hold only until the next load.
        for (int j = 55; j < 70; ++j)
            for (const vec_lin_struct &p : regn_lines.at(60, j).power) towers.push_back(&p);
        ASSERT_EQ(towers.size(), r.towers) << r.steps;
        const float z0 = towers.front()->data[2], z1 = towers.back()->data[2];
        for (std::size_t k = 0; k < towers.size(); ++k) {
            EXPECT_NEAR(towers[k]->data[2], z0 + (z1 - z0) * k / (towers.size() - 1), 0.5f) << "evenly spaced";
            if (k + 1 < towers.size()) {
                const vec_lin_struct &p = *towers[k];
                // A tower's link is three floats: the next tower's cell i and j in data[9] and
                // data[10], and its index in that cell's power list in data[11].
                const vec_lin_struct &q = regn_lines[int(p.data[9])][int(p.data[10])].power.at(int(p.data[11]));
                // Compares addresses, not positions, so a link to a doubled tower at the same spot
                // would fail.
                EXPECT_EQ(&q, towers[k + 1]) << "tower " << k << " links to the next";
            }
        }
        // The last tower carries the end mark in place of a link, so data[9] to data[11] must not
        // be followed from it.
        EXPECT_EQ(towers.back()->data[8], -999.0f);
    }
}

// A power line runs north across an east-west runway. Towers that would stand on airport ground
// are left out, and the last one before it links straight to the first one after it.
TEST_F(Lines, NoTowerOnAirportGroundAndTheChainJumpsIt)
{
    tile t;
    for (int i = 0; i <= 150; ++i)
        for (int j = 0; j <= 200; ++j) t.lu(i, j) = 3;
    vec_apt_struct a = zero_apt;
    a.type = 1;
    std::memcpy(a.id, "KTST", 4);
    a.h = 30.0f;
    vec_rwy_struct rw = zero_rwy;
    rw.lat = 40.5f, rw.lon = -99.5f, rw.psi_true = 90.0f, rw.len = 2000.0f, rw.width = 45.0f;
    std::memcpy(rw.numstr, "09", 3);
    a.rwy.push_back(rw);
    vec_apt.push_back(a);
    // North across the runway, about 4.5 km.
    t.lines[3] = {{40.48, -99.5, false}, {40.52, -99.5, true}};
    load(t);
    int on_apt = 0, towers = 0, jumps = 0;
    for (int i = 0; i < 150; ++i)
        for (int j = 0; j < 200; ++j)
            for (const vec_lin_struct &p : regn_lines.at(i, j).power) {
                ++towers;
                on_apt += regn_is_apt[i][j];
                if (p.data[8] == -999.0f) continue;
                const vec_lin_struct &q = regn_lines[int(p.data[9])][int(p.data[10])].power.at(int(p.data[11]));
                // The line is about 4,450 m long, so it has nine spans of some 495 m. A link
                // longer than 600 m therefore has at least one tower missing from it.
                jumps += std::fabs(q.data[2] - p.data[2]) > 600.0f;
            }
    EXPECT_GT(towers, 3);
    EXPECT_EQ(on_apt, 0);
    EXPECT_EQ(jumps, 1) << "one link spans the airport";
}

TEST_F(Lines, ASharpTurnIsDrawnAsOneOf135Degrees)
{
    // North 30 steps, then back south-south-east: a turn near 170 degrees; and a right angle.
    const double east_per_metre = 1.0 / (111319.0 * std::cos(40.5 * 3.14159265 / 180.0));
    struct row {
        double back_east_m, back_south_m;
        float factor;  // half width over w at the turn
    } rows[] = {{57.9, -328.0, 1.0f / std::cos(67.5f * 3.14159265f / 180.0f)},
                {334.0, 0.0, 1.0f / std::cos(45.0f * 3.14159265f / 180.0f)}};
    for (const row &r : rows) {
        tile t;
        const pt a = {40.0 + 80.1 / 200.0, -100.0 + 80.5 / 150.0, false};
        const pt b = {a.lat + 30 * CODE, a.lon, false};
        const pt c = {b.lat + r.back_south_m / 111319.0, b.lon + r.back_east_m * east_per_metre, true};
        t.lines[0] = {a, b, c};
        load(t);
        float bx, by, bz;
        xyz_with_latlonel(&bx, &by, &bz, b.lat, b.lon, 0.0);
        const vec_lin_struct *turn = nullptr;
        float best = 1e9f;
        for (int i = 75; i < 90; ++i)
            for (int j = 75; j < 90; ++j)
                for (const vec_lin_struct &p : regn_lines.at(i, j).roads) {
                    const float d = std::hypot(mid(p, 0) - bx, mid(p, 2) - bz);
                    // The road has extra points where it crosses cell edges and diagonals, so the
                    // turn is found as the point nearest to where b was laid.
                    if (d < best) best = d, turn = &p;
                }
        ASSERT_TRUE(turn);
        ASSERT_LT(best, 30.0f);
        // Half the distance between the strip's two edges on the ground. Divided by the road's w
        // of 18 m it is the widening at the turn: about 25.5 m for the right angle, 47 m for the
        // sharp one.
        const float half = 0.5f * std::hypot(turn->data[3] - turn->data[0], turn->data[5] - turn->data[2]);
        EXPECT_NEAR(half / 18.0f, r.factor, 0.03f);
    }
}

TEST_F(Lines, ATileGetsTheSameCarsEachTimeAndReloadsKeepNothingStale)
{
    tile t;
    t.lines[0] = {in_cell(30.5, 30.5), in_cell(34.5, 33.5), in_cell(36.5, 30.5, true)};
    t.lines[3] = {in_cell(40.5, 40.5), in_cell(44.5, 48.5, true), in_cell(40.5, 60.5), in_cell(50.5, 61.5, true)};
    // Flattens every car slot and tower of the region into one list in a fixed order, so a single
    // comparison catches a changed value, a changed order or a doubled entry.
    auto snapshot = [] {
        std::vector<float> out;
        for (int i = 0; i < 150; ++i)
            for (int j = 0; j < 200; ++j) {
                for (const car_slot_struct &c : regn_lines.at(i, j).cars) out.insert(out.end(), {float(c.seg), c.frac, c.speed});
                for (const vec_lin_struct &p : regn_lines.at(i, j).power) out.insert(out.end(), p.data, p.data + 12);
            }
        return out;
    };
    load(t);
    const std::vector<float> first = snapshot();
    ASSERT_GT(total(0), 4);
    int slots = 0;
    for (int i = 0; i < 150; ++i)
        for (int j = 0; j < 200; ++j) {
            const cell_lines_struct &c = regn_lines.at(i, j);
            // One slot for each road point except the cell's last, so a cell with three points has
            // two.
            EXPECT_EQ(c.cars.size(), c.roads.empty() ? 0u : c.roads.size() - 1) << i << " " << j;
            slots += static_cast<int>(c.cars.size());
            for (const car_slot_struct &s : c.cars) {
                EXPECT_TRUE(s.frac >= 0.01f && s.frac <= 0.99f);
                EXPECT_TRUE(s.speed == -1.1f || s.speed == -0.9f || s.speed == 0.9f || s.speed == 1.1f);
            }
        }
    EXPECT_GT(slots, 0);
    // Reloads without writing the tile again. The comparison is exact, so the slots must depend on
    // the tile alone and not on how many random numbers were drawn before.
    shift_scenery(1);
    EXPECT_EQ(snapshot(), first) << "the same slots, the same towers and links, nothing doubled";
    // A neighbour's tile load in between must not link into this tile's towers.
    load_env_tile(40, -99, 150, 0, 1);
    shift_scenery(1);
    EXPECT_EQ(snapshot(), first);
}

// Each row spoils the roads or the taxi lines and puts a sound river in a later list. The river
// can load only if the reader is still in step with the file after the bad list.
TEST_F(Lines, BadListsEndTheirLineWithANoticeAndTheRestLoads)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct row {
        const char *what;
        std::vector<pt> roads;
        std::vector<pt> taxis;
        bool notice;
    } rows[] = {
        {"a one-point line", {in_cell(5.5, 5.5, true)}, {}, false},
        {"a zero-length segment", {in_cell(5.5, 5.5), in_cell(5.5, 5.5, true)}, {}, false},
        {"a point outside the tile", {in_cell(5.5, 5.5), {0, 0, false, 150005000}, in_cell(6.5, 5.5, true)}, {}, true},
        {"coordinates not numbers", {}, {{nan, -99.9, false}, {40.0 + 5.5 / 200, double(nan), true}}, true},
    };
    for (const row &r : rows) {
        tile t;
        t.lines[0] = r.roads;
        t.lines[4] = r.taxis;
        t.lines[5] = {in_cell(100.5, 100.5), in_cell(103.5, 100.5, true)};  // a river after them
        // Notices from the row before would otherwise be counted again.
        notices.clear();
        load(t);
        int tile_notices = 0;
        // Only notices that name the tile's folder count; alerts about anything else are not what
        // the row is testing.
        for (const std::string &n : notices) tile_notices += n.find("Earth nav data") != std::string::npos;
        EXPECT_EQ(tile_notices, r.notice ? 1 : 0) << r.what;
        EXPECT_GT(total(5), 3) << r.what << ": the river still loads";
        EXPECT_LE(total(0), 3) << r.what;
        for (int i = 0; i < 150; ++i)
            for (int j = 0; j < 200; ++j)
                for (const vec_lin_struct &p : regn_lines.at(i, j).roads)
                    for (float d : p.data) EXPECT_TRUE(std::isfinite(d)) << r.what;
    }
}

TEST_F(Lines, ACutListAndAMillionPointsLoad)
{
    tile t;
    t.lines[0] = {in_cell(5.5, 5.5), in_cell(8.5, 5.5, true)};
    for (int k = 0; k < 1000000; ++k) t.lines[1].push_back(in_cell(9.5, 9.5, k == 999999));
    load(t);
    EXPECT_EQ(total(1), 1) << "a million points in one spot collapse to the line's end";
    EXPECT_GT(total(0), 2);

    // The same tile cut inside the trails' list.
    char rel[20];
    return_latlon_str_ENV(40, -100, rel);
    const std::filesystem::path f = dir.path() / "Earth nav data" / rel;
    // Shortens the file from its end, so the roads, which come before the trails, are still whole.
    std::filesystem::resize_file(f, std::filesystem::file_size(f) - 150 * 500 - 4000001);
    notices.clear();
    // Not load(), which would write the complete tile back over the shortened one.
    shift_scenery(1);
    bool cut = false;
    for (const std::string &n : notices) cut |= n.find("end early") != std::string::npos;
    EXPECT_TRUE(cut);
    EXPECT_GT(total(0), 2) << "the roads read before the cut stay";
}

}  // namespace

}  // namespace scenery_lines_test
