// Lookups over the shared scenery records: airports, navaids and fixes by id, runway
// end names, water cells of the editor's land-use grid.
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstring>
#include <string>

#include "HL_TYPES.H"
#include "IO_ENV.H"
#include "id_lookup_case.H"

namespace {

// Copies text into a fixed field, with its terminator when it fits.
template <std::size_t N>
void put(char (&field)[N], const char *text)
{
    const std::size_t n = std::strlen(text);
    std::memcpy(field, text, n < N ? n + 1 : N);
}

void add_apt(const char *id, std::initializer_list<const char *> numstrs, float lat, float lon)
{
    vec_apt.push_back(zero_apt);
    vec_apt_struct &a = vec_apt.back();
    put(a.id, id);
    for (const char *n : numstrs) {
        a.rwy.push_back(zero_rwy);
        put(a.rwy.back().numstr, n);
        a.rwy.back().lat = lat;
        a.rwy.back().lon = lon;
    }
}

void add_nav(int type, const char *id, float lat, float lon)
{
    vec_nav.push_back(zero_nav);
    vec_nav.back().type = type;
    put(vec_nav.back().id, id);
    vec_nav.back().lat = lat;
    vec_nav.back().lon = lon;
}

void add_fix(const char *name, float lat, float lon)
{
    vec_fix.push_back(zero_fix);
    put(vec_fix.back().name, name);
    vec_fix.back().lat = lat;
    vec_fix.back().lon = lon;
}

class SceneryRecords : public ::testing::Test {
protected:
    void TearDown() override
    {
        vec_apt.clear();
        vec_nav.clear();
        vec_fix.clear();
        std::memset(landuse, 0, sizeof landuse);
        app_id = APP_VANTREL;
    }
};

TEST_F(SceneryRecords, IndexFromIdOverTheSharedLists)
{
    add_apt("KSEA", {"16L"}, 47.4f, -122.3f);  // 0
    add_apt("KSEA", {"09"}, 10.0f, 10.0f);     // 1
    add_apt("KBFI", {}, 47.5f, -122.3f);       // 2: no runway, never found
    add_apt("KSEA", {"27"}, 10.0f, 10.0f);     // 3: as near as 1, comes later
    add_apt("", {"01"}, 0.0f, 0.0f);           // 4: no id
    add_nav(3, "SEA", 47.0f, -122.0f);          // 0
    add_nav(2, "SEA", 47.0f, -122.0f);          // 1
    add_nav(3, "SEA", 11.0f, 11.0f);            // 2
    add_nav(3, "", 0.0f, 0.0f);                 // 3: no id
    add_fix("ALPHA", 45.0f, -120.0f);           // 0
    add_fix("ALPHA", 46.0f, -121.0f);           // 1
    add_fix("BRAVOS", 30.0f, 30.0f);            // 2: fills all six bytes, no terminator

    const kvtest::id_lookup_case cases[] = {
        {"KSEA", 1, 47.0f, -122.0f, 1, 0},
        {"KSEA", 1, 10.0f, 10.0f, 1, 1},    // of equally near duplicates the first
        {"KBFI", 1, 47.5f, -122.3f, 0, -1}, // an airport without runways is skipped
        {"KXXX", 1, 0.0f, 0.0f, 0, -1},
        {"KSEAX", 1, 47.0f, -122.0f, 0, -1},
        {"SEA ", 3, 12.0f, 12.0f, 1, 2},    // a blank fourth character ends the id
        {"SEA", 2, 12.0f, 12.0f, 1, 1},
        {"SEA", 4, 47.0f, -122.0f, 0, -1},  // no navaid of that type
        {"ALPHA", 11, 46.1f, -121.0f, 1, 1},
        {"ALPHA", 11, 44.0f, -120.0f, 1, 0},
        {"BRAVOS", 11, 0.0f, 0.0f, 1, 2},
        {"BRAVOSX", 11, 0.0f, 0.0f, 0, -1},
        {"BRAVO", 11, 0.0f, 0.0f, 0, -1},
        {"ANY", 13, 0.0f, 0.0f, 1, 0},
        {"", 1, 0.0f, 0.0f, 0, -1},          // an empty id finds nothing, not a record without one
        {"", 3, 0.0f, 0.0f, 0, -1},
        {"", 11, 0.0f, 0.0f, 0, -1},
        {"   ", 3, 0.0f, 0.0f, 0, -1},
        {"", 13, 0.0f, 0.0f, 1, 0},
    };
    for (const auto &c : cases) {
        int index = -1;
        EXPECT_EQ(get_index_from_id(c.id, c.type, &index, c.lat, c.lon), c.found) << c.id << " type " << c.type;
        EXPECT_EQ(index, c.index) << c.id << " type " << c.type;
    }
    int index = -1;
    EXPECT_EQ(get_index_from_id(nullptr, 3, &index, 0.0f, 0.0f), 0);

    // The tools read no fixes: type 11 finds nothing there.
    app_id = APP_TERRASHAPER;
    EXPECT_EQ(get_index_from_id("ALPHA", 11, &index, 46.0f, -121.0f), 0);
    EXPECT_EQ(get_index_from_id("KSEA", 1, &index, 47.0f, -122.0f), 1);
    EXPECT_EQ(index, 0);
}

TEST_F(SceneryRecords, RunwayEndNames)
{
    add_apt("KSEA", {"09L", "36", "18C", "01R", "xAB", "H1x", "27LX"}, 0.0f, 0.0f);
    struct {
        int apt, rwy;
        const char *end1, *end2;
    } cases[] = {
        {0, 0, "09L", "27R"}, {0, 1, "36", "18"},   {0, 2, "18C", "36C"},
        {0, 3, "01R", "19L"}, {0, 4, "xAB", "xAB"}, {0, 5, "H1to North", "H1to South"},
        {0, 6, "27L", "09R"},  // four bytes without a terminator: the first three count
        {0, 7, "", ""},        {0, -1, "", ""},     {1, 0, "", ""},
        {-1, 0, "", ""},
    };
    for (const auto &c : cases) {
        char end1[12] = "junk", end2[12] = "junk";
        get_rway_strings(c.apt, c.rwy, end1, end2);
        EXPECT_STREQ(end1, c.end1) << c.apt << "/" << c.rwy;
        EXPECT_STREQ(end2, c.end2) << c.apt << "/" << c.rwy;
    }
}

TEST_F(SceneryRecords, WetCellsOfTheLandUseGrid)
{
    for (auto &row : landuse)
        for (int &n : row) n = 7;
    landuse[50][60] = 14;
    landuse[0][0] = 15;
    landuse[200][200] = 14;
    landuse[200][0] = 16;  // not water
    struct {
        int i, j;
        bool wet;
    } cases[] = {
        {50, 60, true},  {49, 60, true},  {50, 59, true},   {49, 59, true},  // each corner of the node
        {51, 60, false}, {50, 61, false}, {48, 60, false},  {100, 100, false},
        {0, 0, true},    {-1, -1, true},  {-2, -2, false},  // outside corners do not count
        {199, 199, true}, {200, 200, true}, {201, 201, false}, {199, 0, false}, {200, 0, false},
        {INT_MAX, INT_MAX, false}, {INT_MIN, INT_MIN, false}, {INT_MAX, 0, false},
    };
    for (const auto &c : cases) EXPECT_EQ(poly_is_wet(c.i, c.j), c.wet) << c.i << ", " << c.j;
}

}  // namespace
