// The tile loader on small installations the tests write: where a tile is found, what its
// nodes, objects, runways and custom textures become in the region mesh, and what a bad tile
// gives: one notice, its bad records or the whole tile left out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "IO_OBJ.H"
#include "SCENERY.H"
#include "io_temp_dir.H"
#include "tile_writer.H"
#include "IO_UTILS.H"
#include "NODE_PLACER.H"

namespace {

using kvtest::tile;

std::vector<std::string> alerts;
std::vector<std::string> alerts_third;  // each alert's third line
std::vector<std::string> loaded;  // "slot path" of every custom texture load

class TileLoader : public ::testing::Test {
protected:
    kvtest::temp_dir dir;
    std::filesystem::path def, cus;
    int keep_app = app_id;
    void SetUp() override
    {
        prg.planet = 0;
        con.planet_rad = 6378145.0f;
        con.nmtomtrs = 1852.0f;
        con.fttomtrs = 0.3048f;
        ren.vis_atmostuff = 1;
        def = dir.path() / "Earth nav data";
        cus = dir.path() / "Custom Scenery";
        std::filesystem::create_directories(def);
        std::filesystem::create_directories(cus);
        std::snprintf(ear_path, sizeof ear_path, "%s/", def.string().c_str());
        std::snprintf(cus_path, sizeof cus_path, "%s/", cus.string().c_str());
        alerts.clear();
        alerts_third.clear();
        loaded.clear();
        alert_test_hook = [](int type, const char *const l[4]) {
            alerts.push_back(std::to_string(type) + " " + l[0] + "|" + l[1]);
            alerts_third.push_back(l[2]);
            if (type == ALERT_FATAL) throw fatal_alert{type};
        };
        env_load_custom_tex = [](int slot, const char *path) {
            loaded.push_back(std::to_string(slot) + " " + path);
            return 1;
        };
        std::memset(cus_tex_name, 0, sizeof cus_tex_name);
        vec_apt.clear();
        vec_nav.clear();
        vec_MOD.clear();
        vec_INS.clear();
        env.lat_sou = 40;
        env.lon_wes = -100;
    }
    void TearDown() override
    {
        alert_test_hook = nullptr;
        env_load_custom_tex = nullptr;
        app_id = keep_app;
        ear_path[0] = cus_path[0] = 0;
        vec_apt.clear();
        vec_MOD.clear();
        vec_INS.clear();
    }
    std::filesystem::path tile_path(const std::filesystem::path &folder, int lat, int lon)
    {
        char rel[20];
        return_latlon_str_ENV(lat, lon, rel);
        return folder / rel;
    }
    // Node (i, j) of the tile at (40, -100): its elevation above the sphere.
    static float elevation(int i, int j)
    {
        float la, lo, el;
        latlonel_with_xyz(&la, &lo, &el, regn_xyz[i][j][0], regn_xyz[i][j][1], regn_xyz[i][j][2]);
        return el;
    }
    int fatal_alerts() const
    {
        int n = 0;
        for (const std::string &a : alerts) n += a.rfind("17 ", 0) == 0;
        return n;
    }
};

TEST_F(TileLoader, AbsentTilesAreSeaAndPackagesComeFirst)
{
    tile t;
    t.write(tile_path(def, 40, -100));
    tile unknown;
    unknown.vers = 999;
    unknown.el(10, 10) = 5000.0f;
    unknown.write(tile_path(cus / "A first package" / "Earth nav data", 40, -100));
    tile custom;
    for (float &e : custom.elev) e = 200.0f;
    custom.write(tile_path(cus / "B second package" / "Earth nav data", 40, -100));
    tile later;
    for (float &e : later.elev) e = 300.0f;
    later.write(tile_path(cus / "C third package" / "Earth nav data", 40, -100));

    shift_scenery(1);
    EXPECT_EQ(fatal_alerts(), 0);
    EXPECT_NEAR(elevation(10, 10), 200.0f, 0.05f) << "the first package that holds a readable tile";
    // The first package's tile is of no version: its notice says where the cell is read from (it
    // said sea).
    ASSERT_EQ(alerts_third.size(), 1u);
    EXPECT_EQ(alerts_third[0], "Until it is replaced, its cell is read from the package 'B second package'.");
    EXPECT_EQ(regn_landuse[10][10], 3);
    load_env_tile(40, -100, 0, 0, 1);
    EXPECT_NE(std::string(pth.custom_scene_path).find("B second package"), std::string::npos);
    // The cell to the east has no tile anywhere: flat sea with unit texture corners.
    for (int i : {151, 300, 450})
        for (int j : {0, 200, 400}) {
            EXPECT_EQ(regn_landuse[i][j], 15) << i << " " << j;
            EXPECT_NEAR(elevation(i, j), 0.0f, 0.05f);
            EXPECT_EQ(regn_st[i][j][2][0], 1.0f);
            EXPECT_EQ(regn_st[i][j][2][1], 1.0f);
        }
    EXPECT_TRUE(vec_INS.empty());
}

TEST_F(TileLoader, ObjectsByTypeAndHeight)
{
    app_id = APP_TERRASHAPER;  // models then keep the type they were built as
    for (float feet : {299.0f, 300.0f}) {
        tile t;
        t.objects = {{1, 40.5f, -99.5f, 10.0f, ""},
                     {2, 40.5f, -99.5f, feet, ""},
                     {4, 40.6f, -99.5f, 10.0f, ""},
                     {3, 40.7f, -99.4f, 400.0f, ""}};
        t.write(tile_path(def, 40, -100));
        vec_MOD.clear();
        shift_scenery(1);
        ASSERT_EQ(vec_INS.size(), 2u) << "types 1 and 4 place nothing";
        const int type = vec_MOD[vec_INS[0].mod].type == 3 ? vec_MOD[vec_INS[1].mod].type : vec_MOD[vec_INS[0].mod].type;
        if (feet < 300.0f) EXPECT_EQ(type, 2);
        else EXPECT_TRUE(type >= 90 && type <= 93) << type;
    }
    EXPECT_EQ(fatal_alerts(), 0);
}

TEST_F(TileLoader, RunwaysFlattenTheirCellsAndRaisedHeliportsGetAPad)
{
    tile t;
    for (int i = 0; i <= 150; ++i)
        for (int j = 0; j <= 200; ++j) {
            t.el(i, j) = 100.0f + i;  // a slope rising to the east
            t.lu(i, j) = 1;                  // town
        }
    t.write(tile_path(def, 40, -100));
    auto airport = [](int type, const char *id, float lat, float lon, float h) {
        vec_apt_struct a = zero_apt;
        a.type = type;
        std::memcpy(a.id, id, 4);
        a.h = h;
        vec_rwy_struct r = zero_rwy;
        r.lat = lat, r.lon = lon, r.psi_true = 90.0f, r.len = 2000.0f, r.width = 45.0f;
        std::memcpy(r.numstr, "09", 3);
        a.rwy.push_back(r);
        vec_apt.push_back(a);
    };
    // Node i lies at lon -100 + i / 150: the pads stand over nodes of known height.
    const float pad_lon = -100.0f + 120.0f / 150.0f, ground = 100.0f + 120.0f;
    airport(1, "KTST", 40.5f, -99.5f, 180.0f);
    airport(17, "H025", 40.2f, pad_lon, ground + 24.99f);
    airport(17, "H026", 40.8f, pad_lon, ground + 26.0f);
    shift_scenery(1);
    EXPECT_EQ(fatal_alerts(), 0);

    // Under the runway: flattened to 180 m, marked, town become airport surroundings (84).
    int marked = 0;
    for (int i = 0; i < 150; ++i)
        for (int j = 0; j < 200; ++j)
            if (regn_is_apt[i][j]) {
                ++marked;
                EXPECT_NEAR(elevation(i, j), 180.0f, 0.05f) << i << " " << j;
                EXPECT_EQ(regn_landuse[i][j], 84);
            }
    EXPECT_GT(marked, 6);
    EXPECT_NEAR(elevation(75, 100), 180.0f, 0.05f) << "the runway's reference point";
    EXPECT_NEAR(elevation(75, 20), 100.0f + 75, 0.05f) << "far from the runway";

    EXPECT_EQ(vec_apt[1].type, 17) << "25 m up: flattened like a runway";
    EXPECT_NEAR(elevation(120, 40), ground + 24.99f, 0.05f);
    EXPECT_EQ(vec_apt[2].type, 20) << "26 m up: a helipad on a building";
    EXPECT_NEAR(elevation(120, 160), ground, 0.05f) << "nothing flattened under it";
    int pads = 0;
    for (const vec_ins_struct &s : vec_INS)
        pads += std::strncmp(vec_MOD[s.mod].path, HELIPAD_KEY, std::strlen(HELIPAD_KEY)) == 0;
    EXPECT_EQ(pads, 1);
}

TEST_F(TileLoader, CustomTexturesAreSharedAcrossTiles)
{
    tile a;
    a.names = {"rock", "Untitledx", "Untitled"};
    a.lu(11, 11) = 1000;
    a.lu(12, 12) = 1001;
    a.lu(10, 10) = 1002;  // "Untitled": no texture
    a.lu(13, 13) = 1007;  // names no texture: plain land
    a.write(tile_path(def, 40, -100));
    tile b;
    b.lon0 = -99;
    b.names = {"", "", "", "rock"};
    b.lu(20, 20) = 1003;
    b.write(tile_path(def, 40, -99));

    shift_scenery(1);
    EXPECT_EQ(fatal_alerts(), 0);
    ASSERT_EQ(loaded.size(), 2u) << "rock once, Untitledx once";
    EXPECT_EQ(loaded[0].rfind(std::to_string(custom_terrain_slot(0)) + " ", 0), 0u) << loaded[0];
    EXPECT_NE(loaded[0].find("custom terrain textures"), std::string::npos);
    EXPECT_NE(loaded[0].find("rock.bmp"), std::string::npos);
    EXPECT_STREQ(cus_tex_name[0], "rock");
    EXPECT_STREQ(cus_tex_name[1], "Untitledx");
    EXPECT_EQ(regn_landuse[11][11], 1000);
    EXPECT_EQ(regn_landuse[12][12], 1001);
    EXPECT_EQ(regn_landuse[150 + 20][20], 1000) << "the second tile's rock is the same entry";
    EXPECT_EQ(regn_landuse[10][10], 0) << "an untitled texture number names no texture";
    EXPECT_EQ(regn_landuse[13][13], 0);
}

TEST_F(TileLoader, NamesArePlainNamesInsideThePackage)
{
    tile t;
    t.objects = {{8, 40.5f, -99.5f, 0.0f, "../../outside"}, {8, 40.5f, -99.5f, 0.0f, "/etc/hostname"}};
    t.names = {std::string(150, 'a'), "../escape"};
    t.lu(1, 1) = 1000;
    t.lu(2, 2) = 1001;
    t.write(tile_path(def, 40, -100));
    shift_scenery(1);
    EXPECT_EQ(fatal_alerts(), 0);
    int notices = 0;
    for (const std::string &a : alerts) notices += a.rfind("16 ", 0) == 0;
    EXPECT_EQ(notices, 3);
    EXPECT_TRUE(vec_INS.empty());
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(std::strlen(cus_tex_name[0]), 149u) << "a name fills at most 150 bytes with its end";
    EXPECT_EQ(regn_landuse[2][2], 0);
}

TEST_F(TileLoader, ATangledTileLoadsWithOneNotice)
{
    tile t;
    // A node thrown ten cells south-west, over its neighbours: more than a cell's width of
    // 10 m steps would bring it back.
    t.odd_i = t.odd_j = 50;
    t.odd_as_i = t.odd_as_j = 40;
    t.write(tile_path(def, 40, -100));
    shift_scenery(1);
    EXPECT_EQ(fatal_alerts(), 0);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("+40-100"), std::string::npos) << alerts[0];
}

// A tile that is there but does not open as a tile: one notice naming it (every ':' shown
// as '/'), the cell reads as sea, nothing ends and the file stays.
TEST_F(TileLoader, UnreadableTilesAreOneNoticeAndSea)
{
    std::string noise = kvtest::noise_bytes(20000);
    struct damage {
        const char *kind;
        std::string bytes;
        bool sparse;
    };
    const damage kinds[] = {{"zero bytes", "", false}, {"random bytes", noise, false},
                            {"unknown version", std::string("i\x07\x02\0\0", 5) + noise, false},
                            {"3 GB sparse", "", true}};
    const std::filesystem::path file = tile_path(def, 40, -100);
    for (const damage &d : kinds) {
        SCOPED_TRACE(d.kind);
        std::filesystem::create_directories(file.parent_path());
        kvtest::write_file(file, d.bytes);
        if (d.sparse) std::filesystem::resize_file(file, 3000000000ull);
        alerts.clear();
        load_env_tile(40, -100, 0, 0, 1);
        ASSERT_EQ(alerts.size(), 1u) << alerts[0] << " / " << alerts.back();
        EXPECT_EQ(alerts[0], "16 This scenery file is damaged, so I have left it out:|" + file.string());
        EXPECT_EQ(regn_landuse[10][10], 15);
        EXPECT_NEAR(elevation(10, 10), 0.0f, 0.05f);
        if (d.sparse) {
            EXPECT_EQ(std::filesystem::file_size(file), 3000000000ull);
        } else {
            EXPECT_EQ(kvtest::read_file(file), d.bytes);
        }
    }
}

// Bad records in a tile that opens: objects that cannot be placed are left out and counted,
// a node block cut short or holding a node off the tile leaves the tile out (sea); always
// one notice naming the file with '/', nothing ends and the file stays as it was.
TEST_F(TileLoader, BadRecordsAreLeftOutWithOneNotice)
{
    struct row {
        const char *what;
        void (*spoil)(tile &);
        std::size_t cut;  // bytes kept of the written file, 0 for all
        const char *notice;
        std::size_t objects;  // placed afterwards
        bool sea;
    } rows[] = {
        {"an object outside the tile",
         [](tile &t) { t.objects = {{2, 41.5f, -99.5f, 10.0f, ""}, {3, 40.5f, -99.5f, 10.0f, ""}}; }, 0,
         "16 Objects of this scenery file are of no known type or lie outside it:|", 1, false},
        {"an object at latitude 95",
         [](tile &t) { t.objects = {{2, 95.0f, -99.5f, 10.0f, ""}, {3, 40.5f, -99.5f, 10.0f, ""}}; }, 0,
         "16 Objects of this scenery file are of no known type or lie outside it:|", 1, false},
        {"an object type nobody knows",
         [](tile &t) { t.objects = {{7, 40.5f, -99.5f, 10.0f, ""}, {3, 40.5f, -99.5f, 10.0f, ""}}; }, 0,
         "16 Objects of this scenery file are of no known type or lie outside it:|", 1, false},
        {"an object of no height", [](tile &t) { t.objects = {{2, 40.5f, -99.5f, std::nanf(""), ""}}; }, 0,
         "16 Objects of this scenery file are of no known type or lie outside it:|", 0, false},
        {"a node beyond its tile", [](tile &t) { t.vers = 6, t.lat0 = 42; }, 0,
         "16 This scenery file is damaged, so I have left it out:|", 0, true},
        {"cut at half", [](tile &t) { t.objects = {{7, 40.5f, -99.5f, 10.0f, ""}}; }, 151 * 201 * 10 / 2,
         "16 This scenery file is cut short, so I have left it out:|", 0, true},
        {"cut in its objects", [](tile &t) { t.objects = {{3, 40.5f, -99.5f, 10.0f, ""}, {3, 40.6f, -99.5f, 1.0f, ""}}; },
         5 + 151 * 201 * 10 + 16 + 6, "16 The object list of this scenery file ends early", 1, false},
    };
    const std::filesystem::path file = tile_path(def, 40, -100);
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        tile t;
        r.spoil(t);
        std::filesystem::remove_all(def);
        t.write(file);
        if (r.cut) std::filesystem::resize_file(file, r.cut);
        const std::string before = kvtest::read_file(file);
        alerts.clear();
        EXPECT_NO_THROW(shift_scenery(1));
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].rfind(r.notice, 0), 0u) << alerts[0];
        EXPECT_NE(alerts[0].find(file.string()), std::string::npos) << alerts[0];
        EXPECT_EQ(vec_INS.size(), r.objects);
        EXPECT_EQ(regn_landuse[10][10], r.sea ? 15 : 3);
        EXPECT_NEAR(elevation(10, 10), r.sea ? 0.0f : 100.0f, 0.05f);
        EXPECT_EQ(kvtest::read_file(file), before);
    }
}

TEST_F(TileLoader, TheObjectNoticeCountsWhatWasLeftOut)
{
    tile t;
    t.objects = {{7, 40.5f, -99.5f, 10.0f, ""}, {2, 40.5f, 95.0f, 10.0f, ""}, {9, 40.5f, -99.5f, 10.0f, ""}};
    t.write(tile_path(def, 40, -100));
    alert_test_hook = [](int type, const char *const l[4]) { alerts.push_back(std::to_string(type) + " " + l[2]); };
    shift_scenery(1);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "16 3 of its objects were left out.");
}

TEST_F(TileLoader, ARegionOutsideTheLoadedOneIsACallersFault)
{
    alerts.clear();
    EXPECT_THROW(load_env_tile(45, -100, 0, 0, 1), fatal_alert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("out of range of the lat_sou/lon_wes region"), std::string::npos);
}

// The region's nodes are placed with the sines and cosines of their row and column kept: each
// point lands where the one-point conversion puts it, to the bit, whatever order the points
// come in (a row's repeated latitude, a column's longitude changed, longitudes across the
// date line, columns past the kept ones, a point that is no place).
TEST(NodePlacer, PlacesEachPointAsTheOnePointConversion)
{
    const double R = 6378145.0;
    const struct {
        double lat0, lon0;
    } origins[] = {{41.0, -98.5}, {-33.5, 179.5}, {89.0, 0.0}};
    const struct {
        int column;
        double lat, lon, el;
    } points[] = {
        {0, 40.0, -100.0, 0.0},        {1, 40.0, -99.99333, 12.0},   {1, 40.005, -99.99333, -30.0},
        {0, 40.005, -100.0, 8848.0},   {1, 40.005, -99.5, 1.0},      {1, 40.01, -99.5, 1.0},
        {2, 40.01, 180.0, 5.0},        {2, -33.0, -179.9, 5.0},      {3, -33.0, 179.9, 5.0},
        {511, 12.0, 13.0, 14.0},       {512, 12.0, 13.0, 14.0},      {-1, 12.0, 13.5, 14.0},
        {4, std::nan(""), 1.0, 0.0},   {4, 1.0, std::nan(""), 0.0}, {4, 1.0, 2.0, 0.0},
    };
    for (const auto &o : origins) {
        node_placer placer(R, o.lat0, o.lon0);
        for (const auto &p : points) {
            float got[3], want[3];
            placer.place(p.column, p.lat, p.lon, p.el, &got[0], &got[1], &got[2]);
            xyz_with_latlonel_at(R, o.lat0, o.lon0, &want[0], &want[1], &want[2], p.lat, p.lon, p.el);
            for (int k = 0; k < 3; ++k) {
                if (std::isnan(want[k]) && std::isnan(got[k])) continue;
                EXPECT_EQ(got[k], want[k]) << "origin " << o.lat0 << ", " << o.lon0 << " point " << p.lat << ", "
                                           << p.lon << " column " << p.column << " axis " << k;
            }
        }
    }
}

}  // namespace
