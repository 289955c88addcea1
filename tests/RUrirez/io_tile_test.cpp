// The scenery tile file: node codes and elevation bytes, the node order check, the
// writer and the reader of every version, package precedence and the safe-input rules.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "HL_TYPES.H"
#include "IO_ENV.H"
#include "IO_OBJ.H"
#include "IO_UTILS.H"
#include "nav_fixture.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rurirez_io_tile_test {

namespace {

std::vector<int> loaded_slots;
std::vector<std::string> loaded_paths;
// Takes the place of the texture loader during these tests: it notes the slot and path in the two
// lists, in call order, and returns 1. The tests can then compare which textures a tile asked for
// without loading any image.
int record_tex(int slot, const char *path)
{
    loaded_slots.push_back(slot);
    loaded_paths.push_back(path);
    return 1;
}

// Tile bytes in either order.
struct tile_bytes {
    std::string s;
    bool big = false;
    // The value's own bytes go in as they lie in memory, or reversed when `big` is set, by
    // swapping the outer and then the inner pair. 650 is stored as 8A 02 00 00, or as 00 00 02 8A
    // with `big`. The unswapped form matches the 'i' tag only on a little-endian machine.
    void i32(int v)
    {
        unsigned char b[4];
        std::memcpy(b, &v, 4);
        if (big) std::swap(b[0], b[3]), std::swap(b[1], b[2]);
        s.append(reinterpret_cast<char *>(b), 4);
    }
    // The float's bits travel through an int, so `i32` applies the same byte order to both kinds
    // of field.
    void f32(float v)
    {
        int i;
        std::memcpy(&i, &v, 4);
        i32(i);
    }
    void chr(char c) { s += c; }
    // Names fill a fixed 150 bytes, padded with zeros. `n` must be no longer than that: the
    // subtraction is unsigned, so a longer name would ask for a huge padding string and throw.
    void name(const std::string &n) { s += n + std::string(150 - n.size(), '\0'); }
};

// Fixture for tests that build a tile as bytes, put it where `IO_env` looks, read it and compare
// the global node arrays, line lists and alerts. It swaps the global texture loader and the
// program id for the length of a test, so both have to be put back in `TearDown`.
class TileFile : public NavDataTest {
protected:
    int (*keep_loader_)(int, const char *) = nullptr;
    void SetUp() override
    {
        // The base fixture is set up first, and `TearDown` undoes things in reverse. The cell
        // chosen at the end, 33 north and 118 west, is the one `default_tile` names; change one
        // and the other must follow.
        NavDataTest::SetUp();
        keep_loader_ = env_load_custom_tex;
        env_load_custom_tex = record_tex;
        app_id = APP_TERRASHAPER;
        loaded_slots.clear();
        loaded_paths.clear();
        *env_cell.map_lat_file = 33.0f;
        *env_cell.map_lon_file = -118.0f;
    }
    void TearDown() override
    {
        env_load_custom_tex = keep_loader_;
        app_id = APP_VANTREL;
        NavDataTest::TearDown();
    }
    std::string default_tile() const { return "Earth nav data/+30-120/+33-118.env"; }
    // The highest node index, not the number of nodes, which is why the loops here run with <= and
    // a row holds imax() + 1 nodes. It follows `prg.planet` at the moment of the call, so the
    // planet must be set before a tile is built.
    int imax() const { return file_imax[prg.planet == 1 ? 1 : 0]; }
    int jmax() const { return file_jmax[prg.planet == 1 ? 1 : 0]; }

    // A header, the flat grid's nodes in the version's layout, and no objects yet.
    tile_bytes nodes(int vers, bool big = false)
    {
        tile_bytes t;
        t.big = big;
        t.chr(big ? 'a' : 'i');
        t.i32(vers);
        // Rows run south to north and the nodes of a row west to east, so node (i, j) is number j
        // * (imax() + 1) + i in the file. Tests that compute byte offsets or count nodes with `k`
        // depend on this order.
        for (int j = 0; j <= jmax(); j++)
            for (int i = 0; i <= imax(); i++) {
                const float lat = 33.0f + float(j) / jmax(), lon = -118.0f + float(i) / imax();
                // A version 6 node is 16 bytes: three floats and the state code. The later layout
                // takes 10: a 4-byte position code, 2 bytes of elevation and the 4-byte state
                // code.
                if (vers == 6) {
                    t.f32(lat);
                    t.f32(lon);
                    t.f32(float(i + j));
                    t.i32(i == 1 && j == 1 ? 30012 : 2);  // old rotation 3 and old land use 12; else sea
                } else {
                    t.i32(lat_lon_to_code(lat, lon, 33.0, -118.0));
                    // Elevation is stored as metres plus 10000, high byte first whatever the
                    // file's byte order. Node (2, 3) gets 10005, the bytes 39 and 21, and reads
                    // back as 5 m.
                    const int e = 10000 + i + j;
                    t.chr(char(e / 256));
                    t.chr(char(e % 256));
                    t.i32(i == 1 && j == 1 ? 1001 + 400000 : 15 + 100000);
                }
            }
        return t;
    }
    // A whole version-650 tile whose first node stands `metres` high.
    std::string tile_with_height(int metres)
    {
        tile_bytes t = nodes(650);
        // The first node's elevation lies after the 5 header bytes and its 4-byte position code. A
        // height of 2 m becomes 10002, the bytes 39 and 18. The distinct heights let a test tell
        // which of several tiles was read.
        t.s[5 + 4] = char((10000 + metres) / 256);
        t.s[5 + 5] = char((10000 + metres) % 256);
        t.i32(99);
        // Six empty line groups end the tile. Group 4 is the taxi lines, whose points are two
        // floats and a letter, so its end mark has that shape too; the other groups end with the
        // integer 99. The 99 before the loop closes the object list.
        for (int g = 0; g < 6; g++) {
            if (g == 4) t.f32(99), t.f32(99), t.chr('g');
            else t.i32(99);
        }
        return t.s;
    }
};

TEST_F(TileFile, CodesAndElevationBytesAsATable)
{
    // The north-east corner gets the largest code and the south-west corner 0. A point beyond the
    // cell is held to the nearest edge, so 32.5, -118.5 also gives 0.
    EXPECT_EQ(lat_lon_to_code(34.0, -117.0, 33.0, -118.0), 99999999);
    EXPECT_EQ(lat_lon_to_code(32.5, -118.5, 33.0, -118.0), 0);
    float la, lo;
    code_to_lat_lon(99999999, &la, &lo, 33.0f, -118.0f);
    EXPECT_EQ(la, 34.0f);
    EXPECT_EQ(lo, -117.0f);

    struct elev {
        float metres;
        int stored;
        float back;
    };
    // Storing adds 10000, drops the fraction and holds the result between 0 and 65025. So -10500
    // becomes 0 and returns as -10000, 60000 returns as 55025, and 123.9 as 123. A NaN is stored
    // as 10000, which is 0 m.
    for (const elev &e : {elev{-10500, 0, -10000}, elev{60000, 65025, 55025}, elev{123.9f, 10123, 123},
                          elev{NAN, 10000, 0}}) {
        unsigned char b[2];
        elev_to_bytes(e.metres, b);
        EXPECT_EQ(b[0] * 256 + b[1], e.stored) << e.metres;
        EXPECT_EQ(bytes_to_elev(b), e.back);
    }

    // State codes through the one decoder. The damaged-file code 1,112,401,005 reads
    // its hundred-millions digit alone: i_in 1.
    struct state {
        int code, vers, landuse, tex_polys, i_in, j_in, body;
    };
    // With a custom land use the digits split up: 123201005 has land use 1005 in its last four,
    // then rotation 2, 3 texture polygons in the millions, `j_in` 2 in the ten-millions and `i_in`
    // 1 in the hundred-millions. With a plain land use the millions hold the body instead, so
    // 2300015 is land use 15 with body 2.
    for (const state &s : {state{2300015, 650, 15, 0, 0, 0, 2}, state{1112401005, 650, 1005, 2, 1, 1, 0},
                           state{123201005, 650, 1005, 3, 1, 2, 0}, state{30012, 6, 7, 0, 0, 0, 0}}) {
        int use, size, x, y, body;
        float st[4][2] = {};
        code_to_state(&use, st, &size, &x, &y, &body, s.code, s.vers);
        EXPECT_EQ(use, s.landuse) << s.code;
        EXPECT_EQ(size, s.tex_polys) << s.code;
        EXPECT_EQ(x, s.i_in) << s.code;
        EXPECT_EQ(y, s.j_in) << s.code;
        EXPECT_EQ(body, s.body) << s.code;
    }
}

TEST_F(TileFile, EveryNodeReadsItsOwnStateCode)
{
    // States repeating, alternating and changing kind (with and without corner s, t), a
    // negative one and a custom span, in both layouts and byte orders: each node as the
    // decoder reads its code alone. Rotation 0 leaves the node's s, t as they were.
    const int states[] = {100015, 100015, 401001, 12, 100015, -7, 12, 123201005, 2300015, 30012, 401001};
    const int n_states = sizeof states / sizeof states[0];
    struct layout {
        int vers;
        bool big;
    };
    for (const layout &l : {layout{650, false}, layout{650, true}, layout{6, false}, layout{6, true}}) {
        SCOPED_TRACE(l.vers);
        tile_bytes t;
        t.big = l.big;
        t.chr(l.big ? 'a' : 'i');
        t.i32(l.vers);
        int k = 0;
        for (int j = 0; j <= jmax(); j++)
            for (int i = 0; i <= imax(); i++, k++) {
                const float lat = 33.0f + float(j) / jmax(), lon = -118.0f + float(i) / imax();
                if (l.vers == 6) {
                    t.f32(lat), t.f32(lon), t.f32(0.0f);
                } else {
                    t.i32(lat_lon_to_code(lat, lon, 33.0, -118.0));
                    t.chr(char(10000 / 256)), t.chr(char(10000 % 256));
                }
                // The integer division moves the index by 2 or 3 from node to node: 0, 2, 4, 7, 9,
                // then 11, which wraps to 0. Neighbouring nodes thus meet many different pairs of
                // states, which would show a value carried over from the node before. The checking
                // loop must use the same expression.
                t.i32(states[(k * 7 / 3) % n_states]);
            }
        t.i32(99);
        for (int g = 0; g < 6; g++) {
            if (g == 4) t.f32(99), t.f32(99), t.chr('g');
            else t.i32(99);
        }
        tmp.write(default_tile(), t.s);
        // The corners start at the same 0.5 that `st` is given below. A state that leaves them
        // alone then compares equal, and nothing from the previous layout's read can remain to
        // upset the byte comparison.
        for (int i = 0; i <= imax(); i++)
            for (int j = 0; j <= jmax(); j++)
                for (int c = 0; c < 4; c++) planest[i][j][c][0] = planest[i][j][c][1] = 0.5f;
        ASSERT_EQ(IO_env(0), 1);
        k = 0;
        for (int j = 0; j <= jmax(); j++)
            for (int i = 0; i <= imax(); i++, k++) {
                int use, size, x, y, body;
                float st[4][2] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
                code_to_state(&use, st, &size, &x, &y, &body, states[(k * 7 / 3) % n_states], l.vers);
                // These are ASSERTs so that a decoding error ends the test at its first node
                // instead of being reported for thousands of them.
                ASSERT_EQ(landuse[i][j], use) << i << "," << j;
                ASSERT_EQ(tex_polys[i][j], size) << i << "," << j;
                ASSERT_EQ(i_in[i][j], x) << i << "," << j;
                ASSERT_EQ(j_in[i][j], y) << i << "," << j;
                ASSERT_EQ(ter_body_id[i][j], body) << i << "," << j;
                ASSERT_EQ(0, std::memcmp(planest[i][j], st, sizeof st)) << i << "," << j;
            }
    }
}

TEST_F(TileFile, EveryNodeIsWrittenWithItsOwnStateCode)
{
    // States inside the int range and beyond it either way: each node's four bytes are
    // its node_state_code.
    std::filesystem::create_directories(tmp.dir() / "Earth nav data/+30-120");
    // With no tile on disk the read returns 0 but still fills the arrays with a regular sea cell,
    // which gives the save below a valid starting state.
    ASSERT_EQ(IO_env(0), 0);
    struct node {
        int i, j;
        int *field;
        int value;
    };
    for (const node &n : {node{3, 4, &i_in[3][4], 30}, node{5, 6, &ter_body_id[5][6], -5000},
                          node{7, 7, &landuse[7][7], 1003}, node{9, 2, &tex_polys[9][2], 2100}}) {
        *n.field = n.value;
    }
    ASSERT_EQ(IO_env(1), 1);
    const std::string bytes = tmp.read(default_tile());
    int k = 0;
    for (int j = 0; j <= jmax(); j++)
        for (int i = 0; i <= imax(); i++, k++) {
            int state;
            // The state code of node k starts after the 5 header bytes, k nodes of 10 bytes, and
            // this node's position code and elevation, 6 bytes more; for node 1 that is byte 21.
            // The offset need not be aligned for an int, hence the copy.
            std::memcpy(&state, bytes.data() + 5 + 10 * k + 6, 4);
            ASSERT_EQ(state, node_state_code(i, j)) << i << "," << j;
        }
    // An `i_in` of 30 in the hundred-millions place would be 3,000,000,000, more than an int
    // holds, so the code stops at INT_MAX. The body of -5000 would take it far below zero, and it
    // stops at 0.
    EXPECT_EQ(node_state_code(3, 4), INT_MAX);
    EXPECT_EQ(node_state_code(5, 6), 0);
}

TEST_F(TileFile, NodeOrderCheckRepairsAndNamesTheNode)
{
    ASSERT_EQ(IO_env(0), 0);  // no file: a regular sea cell, which passes silently
    EXPECT_TRUE(alerts.seen.empty());
    check_env();
    EXPECT_TRUE(alerts.seen.empty());

    // Pushes node 20 of row 30 a little east of node 21, so longitude no longer rises along the
    // row. The notice names the second node of the pair, 21, and the repair must leave 20, 21 and
    // 22 strictly rising while the cell's edges stay on whole degrees.
    planelon[20][30] = planelon[21][30] + 0.001f;
    check_env();
    ASSERT_EQ(alerts.seen.size(), 1u);
    EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
    EXPECT_EQ(alerts.seen[0].lines[1], "i and j are:");
    EXPECT_EQ(alerts.seen[0].lines[2], "(21)");
    EXPECT_EQ(alerts.seen[0].lines[3], "(30)");
    EXPECT_LT(planelon[20][30], planelon[21][30]);
    EXPECT_LT(planelon[21][30], planelon[22][30]);
    EXPECT_EQ(planelon[0][5], -118.0f);
    EXPECT_EQ(planelat[5][jmax()], 34.0f);
}

// A full round trip through `IO_env`: fill the cell, save it, check the raw bytes, spoil the
// arrays, read again and compare. It covers heights, custom textures, bodies, objects and the six
// line groups.
TEST_F(TileFile, WrittenTileReadsBackWhole)
{
    std::filesystem::create_directories(tmp.dir() / "Earth nav data/+30-120");
    ASSERT_EQ(IO_env(0), 0);
    planexyz[3][4][1] = 812.0f;
    // Land uses from 1000 up refer to the custom texture slots: 1000 is slot 0 and 1002 is slot 2.
    // No node uses slot 1, so its name "unused" is saved as "Untitled" and the reader loads only
    // 5000 and 5002.
    landuse[1][1] = 1000;
    landuse[2][2] = 1002;
    tex_polys[2][2] = 1;
    i_in[2][2] = 1;
    j_in[2][2] = 0;
    ter_body_id[5][5] = 123;
    copy_field(env_cell.texpath[0], 150, "rocks");
    copy_field(env_cell.texpath[1], 150, "unused");
    copy_field(env_cell.texpath[2], 150, "sub:sand");
    char custom_obj[500];
    custom_file_path("", 5, const_cast<char *>("tower"), custom_obj, 1);
    // The editor names a built-in object by its type number.
    const int types[] = {2, 3, 5, 6, 8};
    const int n_obj = 5;
    for (int k = 0; k < n_obj; k++) {
        char type_name[8];
        std::snprintf(type_name, sizeof type_name, "%d", types[k]);
        // Longitude comes before latitude in this call, whereas an object in the file has latitude
        // first. After reading, `xyzpsi` holds longitude at 0, latitude at 2 and height at 3.
        build_obs(-117.5f + 0.01f * k, 33.5f, 100.0f + k, 0, types[k] == 8 ? custom_obj : type_name, types[k], 0, 0);
    }
    std::vector<vec_lin_struct> *groups[6] = {&vec_roads, &vec_trail, &vec_rails, &vec_power, &vec_taxis, &vec_river};
    for (int g = 0; g < 6; g++)
        for (int k = 0; k < 3; k++) {
            vec_lin_struct p = zero_lin;
            // Each group is shifted by 0.01 degree so that points read into the wrong list would
            // not match. In `data[8]` a negative value marks the last point of a line, here the
            // third.
            p.data[0] = 33.25f + 0.1f * k + 0.01f * g;
            p.data[1] = -117.75f + 0.1f * k;
            p.data[8] = k == 2 ? -999.0f : 1.0f;
            groups[g]->push_back(p);
        }
    ASSERT_EQ(IO_env(1), 1);
    EXPECT_TRUE(alerts.seen.empty());
    EXPECT_STREQ(env_cell.texpath[1], "Untitled");

    const std::string bytes = tmp.read(default_tile());
    // 30351 is the node count of an Earth cell; at 10 bytes a node plus the header, the objects
    // and lines must come on top of that.
    ASSERT_GT(bytes.size(), 5u + 10u * 30351u);
    EXPECT_EQ(bytes[0], 'i');
    // The names end the file: three of 150 bytes.
    EXPECT_EQ(bytes.substr(bytes.size() - 450, 5), "rocks");
    EXPECT_EQ(bytes.substr(bytes.size() - 300, 8), "Untitled");
    EXPECT_EQ(bytes.substr(bytes.size() - 150, 8), "sub:sand");

    // Clear what the tile holds and read it back.
    planexyz[3][4][1] = 0;
    landuse[1][1] = landuse[2][2] = 0;
    ter_body_id[5][5] = 0;
    *env_cell.env_dirty = 1;
    ASSERT_EQ(IO_env(0), 1);
    EXPECT_TRUE(alerts.seen.empty());
    EXPECT_EQ(*env_cell.env_dirty, 0);
    EXPECT_EQ(*env_cell.map_tex_app, -49);
    EXPECT_EQ(planexyz[3][4][1], 812.0f);
    EXPECT_EQ(landuse[1][1], 1000);
    EXPECT_EQ(landuse[2][2], 1002);
    EXPECT_EQ(tex_polys[2][2], 1);
    EXPECT_EQ(i_in[2][2], 1);
    EXPECT_EQ(ter_body_id[5][5], 123);
    EXPECT_EQ(landuse[5][5], 15);
    EXPECT_EQ(loaded_slots, (std::vector<int>{5000, 5002}));
    // Subfolders in a texture name are parted by ':'; the reader puts the texture folder in front
    // and the extension behind.
    EXPECT_EQ(loaded_paths.at(1), "custom terrain textures:sub:sand.bmp");
    ASSERT_EQ(vec_INS.size(), 5u);
    for (int k = 0; k < n_obj; k++) {
        const vec_ins_struct &ins = vec_INS[k];
        EXPECT_EQ(vec_MOD.at(ins.mod).type, types[k]);
        EXPECT_FLOAT_EQ(ins.xyzpsi[0], -117.5f + 0.01f * k);
        EXPECT_FLOAT_EQ(ins.xyzpsi[2], 33.5f);
        EXPECT_FLOAT_EQ(ins.xyzpsi[3], 100.0f + k);
    }
    EXPECT_STREQ(vec_MOD[vec_INS[4].mod].path, custom_obj);
    EXPECT_STREQ(vec_MOD[vec_INS[0].mod].path, "custom objects:2.obj");
    for (int g = 0; g < 6; g++) {
        ASSERT_EQ(groups[g]->size(), 3u) << g;
        for (int k = 0; k < 3; k++) {
            // Most groups store a point as one integer position code, which rounds it, so
            // positions are compared with a tolerance. The line-end flag must come back exactly.
            EXPECT_NEAR((*groups[g])[k].data[0], 33.25f + 0.1f * k + 0.01f * g, 1e-4f);
            EXPECT_NEAR((*groups[g])[k].data[1], -117.75f + 0.1f * k, 1e-4f);
            EXPECT_EQ((*groups[g])[k].data[8], k == 2 ? -999.0f : 1.0f);
        }
    }
}

TEST_F(TileFile, OlderVersionsAndTheOtherByteOrder)
{
    struct version_case {
        int vers;
        bool big;
        int groups;
    };
    // `groups` is the number of line groups each version's file holds: 650 has six, 631 lacks the
    // rivers, 61 the taxi lines as well, and version 6 has none. The reader must go straight on to
    // the names after the last one present, and leave the missing lists empty.
    for (const version_case &c : {version_case{631, false, 5}, version_case{61, true, 4}, version_case{6, false, 0},
                                  version_case{650, true, 6}}) {
        SCOPED_TRACE(c.vers);
        loaded_slots.clear();
        tile_bytes t = nodes(c.vers, c.big);
        for (int type : {4, 1, 7, 12, 3}) {  // 4 and 1 place nothing; 7 and 12 are no type: left out, counted
            t.i32(type);
            t.f32(33.5f);
            t.f32(-117.5f);
            t.f32(80.0f);
        }
        t.i32(99);
        for (int g = 0; g < c.groups; g++) {
            if (g == 4) {
                t.f32(33.5f), t.f32(-117.5f), t.chr('c');
                t.f32(33.6f), t.f32(-117.4f), t.chr('e');
                t.f32(99.0f), t.f32(99.0f), t.chr('g');
            } else {
                t.i32(lat_lon_to_code(33.5, -117.5, 33.0, -118.0));
                // The last point of a line is written as a negative code. Taxi points say the same
                // with a letter: 'c' goes on and 'e' ends the line.
                t.i32(-lat_lon_to_code(33.6, -117.4, 33.0, -118.0));
                t.i32(99);
            }
        }
        t.name("Untitled");
        t.name("moss");
        tmp.write(default_tile(), t.s);
        alerts.seen.clear();
        ASSERT_EQ(IO_env(0), 1);
        ASSERT_EQ(alerts.seen.size(), 1u);
        EXPECT_EQ(alerts.seen[0].lines[0], "Objects of this scenery file are of no known type or lie outside it:");
        EXPECT_EQ(alerts.seen[0].lines[1], tmp.str(default_tile()));
        EXPECT_EQ(alerts.seen[0].lines[2], "2 of its objects were left out.");
        ASSERT_EQ(vec_INS.size(), 1u);
        EXPECT_EQ(vec_MOD[vec_INS[0].mod].type, 3);
        EXPECT_FLOAT_EQ(vec_INS[0].xyzpsi[3], 80.0f);
        std::vector<vec_lin_struct> *groups[6] = {&vec_roads, &vec_trail, &vec_rails, &vec_power, &vec_taxis, &vec_river};
        for (int g = 0; g < 6; g++) {
            ASSERT_EQ(groups[g]->size(), g < c.groups ? 2u : 0u) << g;
            if (g < c.groups) {
                EXPECT_EQ((*groups[g])[1].data[8], -999.0f);
            }
        }
        // "Untitled" marks an empty slot and loads nothing, so only the second name, slot 5001,
        // reaches the loader.
        EXPECT_EQ(loaded_slots, std::vector<int>{5001});
        if (c.vers == 6) {
            EXPECT_EQ(landuse[1][1], 7);
            EXPECT_EQ(landuse[0][0], 15);
            EXPECT_FLOAT_EQ(planexyz[2][3][1], 5.0f);
            EXPECT_FLOAT_EQ(planest[1][1][0][0], 1.0f);  // rotation 3 with a span of 1 node
        } else {
            EXPECT_EQ(landuse[1][1], 1001);
            EXPECT_EQ(planexyz[2][3][1], 5.0f);
        }
    }
}

TEST_F(TileFile, PackagesComeFirstInNameOrder)
{
    // Each tile has its own height, so the first node tells which one was read: 2 means "A pack".
    // "0 empty" sorts earlier but holds no tile and is passed over, and the different capitals in
    // "Earth Nav Data" must not hide A's tile.
    tmp.write(default_tile(), tile_with_height(1));
    tmp.write("Custom Scenery/B pack/Earth nav data/+30-120/+33-118.env", tile_with_height(3));
    tmp.write("Custom Scenery/A pack/Earth Nav Data/+30-120/+33-118.env", tile_with_height(2));
    tmp.write("Custom Scenery/0 empty/readme.txt", "no tiles here");
    ASSERT_EQ(IO_env(0), 1);
    EXPECT_EQ(planexyz[0][0][1], 2.0f);
    EXPECT_EQ(std::string(pth.custom_scene_path), tmp.str("Custom Scenery") + "/A pack/");

    // Written back into the package it came from.
    ASSERT_EQ(IO_env(1), 1);
    EXPECT_EQ(tmp.read("Custom Scenery/A pack/Earth Nav Data/+30-120/+33-118.env").size(),
              tile_with_height(2).size());

    // With the packages gone the default tile is read, and the remembered package path must be
    // emptied too.
    std::filesystem::remove_all(tmp.dir() / "Custom Scenery");
    ASSERT_EQ(IO_env(0), 1);
    EXPECT_EQ(planexyz[0][0][1], 1.0f);
    EXPECT_STREQ(pth.custom_scene_path, "");
}

TEST_F(TileFile, ReadingFromMemoryOnlyListsNoPackageOnDisk)
{
    // Its destructor clears the held files even when an ASSERT leaves the test early; otherwise
    // later tests would still read from memory only.
    struct forget_held {
        ~forget_held() { IO_memory_files_clear(); }
    } forget;
    tmp.write("Custom Scenery/A pack/Earth nav data/+30-120/+33-118.env", tile_with_height(2));
    const std::string held = tile_with_height(1);
    IO_memory_file(tmp.str(default_tile()).c_str(), held.data(), held.size());
    IO_memory_files_only(true);
    EXPECT_TRUE(custom_packages().empty());
    ASSERT_EQ(IO_env(0), 1);
    EXPECT_EQ(planexyz[0][0][1], 1.0f);
    EXPECT_STREQ(pth.custom_scene_path, "");

    IO_memory_files_clear();
    EXPECT_EQ(custom_packages(), std::vector<std::string>{std::string(cus_path) + "A pack/"});
}

TEST_F(TileFile, TilesCutShortAreANoticeAndTheCellReadsAsSea)
{
    // Cut between nodes, inside each field of a node, and inside the objects after whole
    // nodes: one notice naming the tile, the cell is sea, nothing ends, the file stays.
    const tile_bytes whole = nodes(650);
    tile_bytes with_objects = nodes(650);
    with_objects.i32(2), with_objects.f32(33.5f), with_objects.f32(-117.5f), with_objects.f32(10.0f);
    std::vector<std::pair<std::string, std::string>> cuts;
    // Each cut keeps 1000 whole nodes and then part of the next: 0 is between nodes, 3 inside the
    // position code, 4 before the elevation, 5 between its two bytes and 9 inside the state code.
    for (int into : {0, 3, 4, 5, 9})
        cuts.push_back({"nodes + " + std::to_string(into), whole.s.substr(0, 5 + 10 * 1000 + into)});
    cuts.push_back({"inside an object", with_objects.s.substr(0, with_objects.s.size() - 2)});
    cuts.push_back({"before the objects", whole.s});
    for (const auto &c : cuts) {
        SCOPED_TRACE(c.first);
        alerts.seen.clear();
        tmp.write(default_tile(), c.second);
        // Node number 999 is the last whole one before the cut, and its height in the file is i +
        // j, which is not 0. Set to -1 first, it must end as 0, which shows that neither the old
        // value nor the partly read tile remains.
        const int i = 999 % (imax() + 1), j = 999 / (imax() + 1);
        planexyz[i][j][1] = -1.0f;
        EXPECT_EQ(IO_env(0), 0);
        ASSERT_EQ(alerts.seen.size(), 1u);
        EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
        EXPECT_EQ(alerts.seen[0].lines[0], "This scenery file is cut short, so I have left it out:");
        EXPECT_EQ(alerts.seen[0].lines[1], tmp.str(default_tile()));
        EXPECT_EQ(planexyz[i][j][1], 0.0f);
        EXPECT_TRUE(vec_INS.empty());
        EXPECT_EQ(tmp.read(default_tile()), c.second);
    }

}

// Line points off the cell or of no number are left out, the line before each ending there:
// one notice naming the file and counting them; the rest of the tile reads.
TEST_F(TileFile, LinePointsOffTheCellAreLeftOutWithOneNotice)
{
    alerts.seen.clear();
    tile_bytes u = nodes(650);
    u.i32(99);
    u.i32(99), u.i32(99), u.i32(99), u.i32(99);
    const float nan = std::nanf("");
    // The second point is far north of the cell and the fourth is no number. Dropping them leaves
    // 33.5, 33.6 and 33.7, each a line end: the first two because the next point is gone, the last
    // by its own 'e'.
    const float taxi[][2] = {{33.5f, -117.5f}, {95.0f, -117.5f}, {33.6f, -117.4f}, {nan, nan}, {33.7f, -117.3f}};
    for (const auto &p : taxi) u.f32(p[0]), u.f32(p[1]), u.chr(&p == &taxi[4] ? 'e' : 'c');
    u.f32(99), u.f32(99), u.chr('g');
    u.i32(99);
    tmp.write(default_tile(), u.s);
    EXPECT_EQ(IO_env(0), 1);
    ASSERT_EQ(alerts.seen.size(), 1u);
    EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
    EXPECT_EQ(alerts.seen[0].lines[0], "Some lines of this scenery file lie outside it and were cut short:");
    EXPECT_EQ(alerts.seen[0].lines[1], tmp.str(default_tile()));
    EXPECT_EQ(alerts.seen[0].lines[2], "2 of their points were left out.");
    ASSERT_EQ(vec_taxis.size(), 3u);
    for (int k = 0; k < 3; k++) {
        EXPECT_FLOAT_EQ(vec_taxis[k].data[0], 33.5f + 0.1f * k);
        EXPECT_LT(vec_taxis[k].data[8], 0.0f) << "each line ends before the point left out";
    }
    EXPECT_EQ(tmp.read(default_tile()), u.s);
}

// A tile that is there but does not open as a tile, in a package or the default folder: one
// notice naming it, the cell reads as sea (or from the next folder), the file stays.
TEST_F(TileFile, UnreadableTilesAreANoticeAndTheCellReadsOn)
{
    std::string noise = kvtest::noise_bytes(20000);
    std::string version = tile_with_height(1);
    // Changes only the low byte of the version: 650 is 2 * 256 + 138, so this makes it 519. The
    // rest of the tile stays well formed.
    version[1] = 7;  // a version number no tile has
    struct damage {
        const char *kind;
        std::string bytes;
        bool sparse;
    };
    const damage kinds[] = {{"zero bytes", "", false}, {"random bytes", noise, false},
                            {"unknown version", version, false}, {"3 GB sparse", "", true}};
    const std::string pack = "Custom Scenery/A pack/Earth nav data/+30-120/+33-118.env";
    for (const damage &d : kinds) {
        for (const bool in_pack : {false, true}) {
            SCOPED_TRACE(std::string(d.kind) + (in_pack ? " in a package" : " in the default folder"));
            // Both places are emptied first, so a tile from the case before cannot be read in
            // place of the damaged one.
            std::filesystem::remove_all(tmp.dir() / "Custom Scenery");
            std::filesystem::remove(tmp.dir() / default_tile());
            const std::string where = in_pack ? pack : default_tile();
            tmp.write(where, d.bytes);
            // Extends the empty file to a size beyond what a 32-bit signed int can hold. For this
            // case only the size is compared afterwards, since reading it back would take 3 GB of
            // memory.
            if (d.sparse) std::filesystem::resize_file(tmp.dir() / where, 3000000000ull);
            if (in_pack) tmp.write(default_tile(), tile_with_height(1));
            alerts.seen.clear();
            EXPECT_EQ(IO_env(0), in_pack ? 1 : 0);
            if (in_pack) {
                EXPECT_EQ(planexyz[0][0][1], 1.0f);
            }
            ASSERT_EQ(alerts.seen.size(), 1u);
            EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
            EXPECT_EQ(alerts.seen[0].lines[0], "This scenery file is damaged, so I have left it out:");
            EXPECT_EQ(alerts.seen[0].lines[1], tmp.str(where));
            // It says what the cell shows instead (it said sea while the default tile was read).
            EXPECT_EQ(alerts.seen[0].lines[2], in_pack ? "Until it is replaced, its cell is read from the default scenery."
                                                       : "Its cell reads as sea until the file is replaced.");
            if (d.sparse) {
                EXPECT_EQ(std::filesystem::file_size(tmp.dir() / where), 3000000000ull);
            } else {
                EXPECT_EQ(tmp.read(where), d.bytes);
            }
        }
    }
    std::filesystem::remove_all(tmp.dir() / "Custom Scenery");
}

TEST_F(TileFile, NamesLeavingThePackageAreLeftOut)
{
    tile_bytes t = nodes(650);
    t.i32(8), t.f32(33.5f), t.f32(-117.5f), t.f32(90.0f), t.name("../../outside");
    t.i32(8), t.f32(33.5f), t.f32(-117.5f), t.f32(90.0f), t.name("/etc/thing");
    t.i32(8), t.f32(33.5f), t.f32(-117.5f), t.f32(90.0f), t.name("shed");
    t.i32(99);
    for (int g = 0; g < 6; g++) {
        if (g == 4) t.f32(99), t.f32(99), t.chr('g');
        else t.i32(99);
    }
    // ':' parts folders as '/' does, so the ".." steps in this texture name count as well. The
    // slot becomes "Untitled", and the next name still goes to slot 5001. With the two refused
    // objects that makes three notices, one a name.
    t.name("a:..:..:b");
    t.name("grass");
    tmp.write(default_tile(), t.s);
    ASSERT_EQ(IO_env(0), 1);
    ASSERT_EQ(vec_INS.size(), 1u);
    EXPECT_STREQ(vec_MOD[0].path, "custom objects:shed.obj");
    EXPECT_EQ(loaded_slots, std::vector<int>{5001});
    EXPECT_STREQ(env_cell.texpath[0], "Untitled");
    int notices = 0;
    for (const auto &e : alerts.seen) notices += e.type == ALERT_NOTICE;
    EXPECT_EQ(notices, 3);
}

TEST_F(TileFile, SavingClampsStrayPointsAndKeepsCornerEnds)
{
    std::filesystem::create_directories(tmp.dir() / "Earth nav data/+30-120");
    ASSERT_EQ(IO_env(0), 0);
    ter_body_id[0][0] = 7;
    vec_lin_struct p = zero_lin;
    // This corner's position code is 0, and 0 has no negative to mark a line end with. The saved
    // point must therefore move by a hair, which the tolerance on longitude below allows, to keep
    // its -999.
    p.data[0] = 33.0f, p.data[1] = -118.0f, p.data[8] = -999.0f;  // a line ending on the south-west corner
    vec_roads.push_back(p);
    p.data[0] = 34.5f, p.data[1] = -117.5f, p.data[8] = 1.0f;  // north of the cell
    vec_rails.push_back(p);
    p.data[0] = 33.5f, p.data[8] = -999.0f;
    vec_rails.push_back(p);
    ASSERT_EQ(IO_env(1), 1);
    // The save pulls the point at 34.5 back to the edge, 34.0, with a single notice, and keeps it
    // in its line. The reader treats points off the cell differently and leaves them out.
    ASSERT_EQ(alerts.seen.size(), 1u);
    EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
    alerts.seen.clear();
    ASSERT_EQ(IO_env(0), 1);
    ASSERT_EQ(vec_roads.size(), 1u);
    EXPECT_EQ(vec_roads[0].data[8], -999.0f);
    EXPECT_NEAR(vec_roads[0].data[1], -118.0f, 2e-4f);
    ASSERT_EQ(vec_rails.size(), 2u);
    EXPECT_EQ(vec_rails[0].data[0], 34.0f);

    // An unset chain flag stops the save before any byte is written.
    const std::string before = tmp.read(default_tile());
    vec_power.push_back(zero_lin);
    EXPECT_THROW(IO_env(1), fatal_alert);
    EXPECT_EQ(alerts.seen.back().lines[0], "Un-inited data to be output!");
    EXPECT_EQ(tmp.read(default_tile()), before);
    // An argument other than 0 or 1 returns 0 here without the alert, although the point with the
    // unset flag is still in the list.
    EXPECT_EQ(IO_env(7), 0);

    // A cell with no tile is flat sea without the bodies of the cell before.
    *env_cell.map_lat_file = 10.0f;
    ter_body_id[0][0] = 7;
    ASSERT_EQ(IO_env(0), 0);
    EXPECT_EQ(ter_body_id[0][0], 0);
}

TEST_F(TileFile, MarsCellsHaveSixtyFiveNodesASide)
{
    // Set before `nodes` is called, because the grid size comes from the planet. The planet also
    // selects the folder, "Mars nav data".
    prg.planet = 1;
    tile_bytes t = nodes(650);
    t.i32(99);
    for (int g = 0; g < 6; g++) {
        if (g == 4) t.f32(99), t.f32(99), t.chr('g');
        else t.i32(99);
    }
    // The parts are the header, 65 x 65 nodes of 10 bytes, six integer end marks (the objects and
    // five line groups) and the taxi group's 9-byte mark: 42288 bytes in all.
    EXPECT_EQ(t.s.size(), 5u + 10u * 65u * 65u + 4u * 6u + 8u + 1u);
    tmp.write("Mars nav data/+30-120/+33-118.env", t.s);
    ASSERT_EQ(IO_env(0), 1);
    EXPECT_TRUE(alerts.seen.empty());
    EXPECT_FLOAT_EQ(planelat[0][64], 34.0f);
    EXPECT_FLOAT_EQ(planelon[64][0], -117.0f);
    EXPECT_EQ(landuse[1][1], 1001);
}

TEST_F(TileFile, CellBoxMarksNearbyNavaidsAndAirports)
{
    vec_nav.resize(3, zero_nav);
    vec_nav[0].lat = 32.0f, vec_nav[0].lon = -118.0f;  // the box reaches a degree south (33 - 0.1 truncates to 32)
    vec_nav[1].lat = 34.0f, vec_nav[1].lon = -116.0f;  // bounds included
    vec_nav[2].lat = 33.5f, vec_nav[2].lon = -115.5f;  // the box ends at -116 (-116.9 truncates there)
    vec_apt.resize(3, zero_apt);
    vec_apt[0].rwy.push_back(zero_rwy);
    vec_apt[0].rwy[0].lat = 33.5f, vec_apt[0].rwy[0].lon = -117.5f;
    vec_apt[2].rwy.push_back(zero_rwy);
    vec_apt[2].rwy[0].lat = 33.4f, vec_apt[2].rwy[0].lon = -117.9f;
    // The result is ignored since no tile exists; the navaids and airports are marked for the cell
    // all the same.
    IO_env(0);
    EXPECT_EQ(vec_nav[0].inreg, 1);
    EXPECT_EQ(vec_nav[1].inreg, 1);
    EXPECT_EQ(vec_nav[2].inreg, 0);
    // `apt_lcl_max` is the last index in use, not a count: 1 means two local airports, whose
    // entries give their places in `vec_apt`.
    EXPECT_EQ(apt_lcl_max, 1);
    EXPECT_EQ(apt_lcl_to_wrl[0], 0);
    EXPECT_EQ(apt_lcl_to_wrl[1], 2);  // the airport without runways is skipped
}

}  // namespace

}  // namespace rurirez_io_tile_test
