// The terrain data the build lays out: the land-use table read at start-up, the land
// textures with their border masks, and the water frames, read by the program's own readers.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Hl_MNW.H"
#include "IO_LANDUSE.H"
#include "IO_LANDUSE.H"
#include "draw_test.H"
#include "HL_GRAPH.H"
#include "HL_MAP_TEX.H"
#include "HL_SCRATCH.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rurirez_land_use_data_test {

namespace {

namespace fs = std::filesystem;
using draw_test::DrawTest;
using draw_test::last_alert;

struct table_entry {
    int code;
    std::string name;
};

// A bitmaps-relative name with ':' between folders, as a platform path.
fs::path on_disk(const std::string &rel)
{
    std::string p = std::string(KESTOVAR_INSTALL_DIR) + "/Resources/bitmaps/" + rel;
    for (char &c : p)
        if (c == ':') c = '/';
    return p;
}

bool is_power_of_two(int n) { return n > 0 && (n & (n - 1)) == 0; }

class TerrainData : public DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        std::snprintf(bmp_path, sizeof bmp_path, "%s/Resources:bitmaps:", KESTOVAR_INSTALL_DIR);
        std::memset(&ren, 0, sizeof ren);
    }

    // The shipped table as the reader takes it: two header lines, five skipped lines,
    // then one entry a line.
    std::vector<table_entry> entries()
    {
        std::ifstream in(on_disk("terrain:land_use.txt"));
        std::string line;
        std::vector<table_entry> out;
        for (int n = 0; std::getline(in, line); ++n) {
            if (n < 7 || line.empty()) continue;
            std::istringstream s(line);
            std::string word;
            table_entry e{-1, ""};
            s >> word >> e.code >> std::ws;
            std::getline(s, e.name);
            out.push_back(e);
        }
        return out;
    }

    // Reads the table; a fatal alert fails the test with its text.
    bool read_table()
    {
        try {
            VEZEZU_read_land_use();
        } catch (const fatal_alert &) {
            ADD_FAILURE() << last_alert(0) << " / " << last_alert(1);
            return false;
        }
        return true;
    }

    // Loads one image as the terrain drawing does (terrain size checks included);
    // false, with the alert text, when the loader refuses it.
    bool load(const std::string &rel, int slot, int channels, int filter, int *w, int *h, int *stride)
    {
        std::string full = std::string(bmp_path) + rel;
        try {
            if (load_bmp_into_scratch(full.c_str(), slot, LOAD_TEXTURE, channels, filter, w, h, 0, 0, stride) == 1)
                return true;
            ADD_FAILURE() << "cannot load " << full;
        } catch (const fatal_alert &) {
            ADD_FAILURE() << full << ": " << last_alert(0) << " / " << last_alert(1);
        }
        return false;
    }

    // Texture names of the land textures, by texture index (after reading the table).
    std::vector<int> land_textures()
    {
        std::vector<int> t;
        for (int n = 0; n < ren.num_land_texes; ++n)
            if (!ren.tex_is_water[n]) t.push_back(n);
        return t;
    }
};

TEST_F(TerrainData, TableHoldsEightyLandUsesWaterFirst)
{
    const auto table = entries();
    ASSERT_EQ(table.size(), 80u);
    std::set<int> codes;
    bool land_seen = false;
    for (const auto &e : table) {
        EXPECT_TRUE(e.code >= 0 && e.code < LAND_USE_CODES) << e.code;
        EXPECT_TRUE(codes.insert(e.code).second) << "code " << e.code << " twice";
        const bool water = e.code == 14 || e.code == 15;
        EXPECT_FALSE(water && land_seen) << "water after land";
        land_seen = land_seen || !water;
        EXPECT_FALSE(e.name.empty());
        EXPECT_NE(e.name.back(), ' ') << e.code;  // the reader keeps trailing blanks in the name
    }
    EXPECT_EQ(codes.count(14) + codes.count(15), 2u);

    ASSERT_TRUE(read_table());
    ASSERT_GT(ren.num_land_texes, 2);
    ASSERT_LE(ren.num_land_texes, LAND_TEXES);
    EXPECT_EQ(ren.tex_is_water[0], 1);
    for (const auto &e : table) {
        const int t = ren.tex_of_use[e.code];
        ASSERT_TRUE(t >= 0 && t < ren.num_land_texes) << e.code;
        EXPECT_EQ(std::string(ren.tex_path[t]), "terrain:" + e.name + "0_000");
        EXPECT_EQ(ren.tex_is_water[t], (e.code == 14 || e.code == 15) ? 1 : 0) << e.code;
    }
}

TEST_F(TerrainData, EveryLandTextureAndItsMasksAreOnDisk)
{
    ASSERT_TRUE(read_table());
    for (int t : land_textures()) {
        char base[500], v[4][500];
        get_tex_paths(t, base, v[0], v[1], v[2], v[3], 0.0f, 0.0f);
        EXPECT_TRUE(fs::is_regular_file(on_disk(base))) << base;
        for (const char *variant : v) EXPECT_TRUE(fs::is_regular_file(on_disk(variant))) << variant;
    }
}

// Every land texture passes the terrain texture checks and tiles: the step across its
// wrapped edges is no larger than the largest step between neighbouring texel columns
// (rows) inside it.
TEST_F(TerrainData, LandTexturesLoadAndTile)
{
    wnd.tex_res = 5;  // full size
    ASSERT_TRUE(read_table());
    for (int t : land_textures()) {
        char base[500], v[4][500];
        get_tex_paths(t, base, v[0], v[1], v[2], v[3], 0.0f, 0.0f);
        int w = 0, h = 0, stride = 0;
        if (!load(base, t, 3, FILTER_RGB_MIP, &w, &h, &stride)) continue;
        EXPECT_TRUE(is_power_of_two(w) && is_power_of_two(h)) << base << " " << w << " x " << h;
        auto at = [&](int x, int y, int k) { return int(scratch_array[(size_t(y) * stride + x) * 3 + k]); };
        auto column_step = [&](int x0, int x1) {
            double sum = 0;
            for (int y = 0; y < h; ++y)
                for (int k = 0; k < 3; ++k) sum += std::abs(at(x0, y, k) - at(x1, y, k));
            return sum / (h * 3);
        };
        auto row_step = [&](int y0, int y1) {
            double sum = 0;
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < 3; ++k) sum += std::abs(at(x, y0, k) - at(x, y1, k));
            return sum / (w * 3);
        };
        double inside_x = 0, inside_y = 0;
        for (int x = 0; x + 1 < w; ++x) inside_x = std::max(inside_x, column_step(x, x + 1));
        for (int y = 0; y + 1 < h; ++y) inside_y = std::max(inside_y, row_step(y, y + 1));
        EXPECT_LE(column_step(w - 1, 0), inside_x + 0.5) << base << ": east edge does not meet the west edge";
        EXPECT_LE(row_step(h - 1, 0), inside_y + 0.5) << base << ": north edge does not meet the south edge";
    }
}

// The mask shapes: which corners of a cell carry the overlay texture. Corners A to D are
// (0, 0), (0, 1), (1, 1), (1, 0) in the cell's texture coordinates.
enum { A = 1, B = 2, C = 4, D = 8 };
const int corners_of_shape[15] = {0,         A | D,     A | B,     B | C, C | D, C, D, A, B,
                                  A | B | D, A | B | C, B | C | D, A | C | D, B | D, A | C};

// The masks, cut the way the terrain drawing cuts them, are opaque at the corners that
// carry the texture and clear at the others, join diagonal corners through the middle,
// and agree along every edge with the masks of the cells beside it.
TEST_F(TerrainData, MasksMatchTheirShapesAndMeetAtCellEdges)
{
    wnd.tex_res = 5;
    ASSERT_TRUE(read_table());
    // Edge alpha profiles by the carrying state of the edge's two corners, from the first.
    std::map<int, std::vector<int>> edge_profiles;
    for (int t : land_textures()) {
        char base[500], v[4][500];
        get_tex_paths(t, base, v[0], v[1], v[2], v[3], 0.0f, 0.0f);
        // C3 holds shapes 1-4, C2 5-8, C1 9-12, each as a 2 x 2 grid; C4 shapes 13 and 14 side by side.
        const struct {
            int file, first_shape;
        } sheets[] = {{2, 1}, {1, 5}, {0, 9}, {3, 13}};
        for (const auto &sheet : sheets) {
            int w = 0, h = 0, stride = 0;
            const int slot = border_mask_slot(t, sheet.first_shape);
            if (!load(v[sheet.file], slot, 4, FILTER_GREY_ALPHA_MIP, &w, &h, &stride)) continue;
            const bool pair = sheet.first_shape == 13;
            const int n = pair ? h : h / 2;  // the side of one square
            ASSERT_EQ(w, 2 * n) << v[sheet.file];
            ASSERT_EQ(h, pair ? n : 2 * n) << v[sheet.file];
            std::vector<std::pair<int, int>> offsets;
            if (pair)
                offsets = {{0, 0}, {n, 0}};
            else
                offsets = {{0, 0}, {0, n}, {n, n}, {n, 0}};
            for (size_t q = 0; q < offsets.size(); ++q) {
                const int shape = sheet.first_shape + int(q);
                const int carry = corners_of_shape[shape];
                auto alpha = [&](int i, int j) {
                    return int(scratch_array[(size_t(offsets[q].second + j) * stride + offsets[q].first + i) * 4 + 3]);
                };
                const std::string what = std::string(v[sheet.file]) + " shape " + std::to_string(shape);
                const struct {
                    int bit, i, j;
                } corner[4] = {{A, 0, 0}, {B, 0, n - 1}, {C, n - 1, n - 1}, {D, n - 1, 0}};
                for (const auto &c : corner) {
                    if (carry & c.bit) {
                        EXPECT_GE(alpha(c.i, c.j), 240) << what;
                    } else {
                        EXPECT_LE(alpha(c.i, c.j), 15) << what;
                    }
                }
                if (shape == 13 || shape == 14) {
                    EXPECT_GE(alpha(n / 2, n / 2), 128) << what << ": diagonal not joined";
                }
                // The four edges, each walked from its first corner to its second.
                const struct {
                    int from, to;
                } edges[4] = {{0, 1}, {3, 2}, {0, 3}, {1, 2}};
                for (const auto &e : edges) {
                    const auto &a = corner[e.from], &b = corner[e.to];
                    std::vector<int> profile(static_cast<size_t>(n), 0);
                    for (int k = 0; k < n; ++k)
                        profile[size_t(k)] = alpha(a.i + (b.i - a.i) * k / (n - 1), a.j + (b.j - a.j) * k / (n - 1));
                    const bool first = carry & a.bit, second = carry & b.bit;
                    if (first == second) {
                        for (int p : profile) {
                            if (first) {
                                EXPECT_GE(p, 240) << what;
                            } else {
                                EXPECT_LE(p, 15) << what;
                            }
                        }
                        continue;
                    }
                    if (!first) std::reverse(profile.begin(), profile.end());  // from the carrying corner
                    auto known = edge_profiles.find(n);
                    if (known == edge_profiles.end()) {
                        edge_profiles[n] = profile;
                        continue;
                    }
                    for (int k = 0; k < n; ++k)
                        EXPECT_NEAR(profile[size_t(k)], known->second[size_t(k)], 6) << what << " along the edge at " << k;
                }
            }
        }
    }
    EXPECT_FALSE(edge_profiles.empty());
}

TEST_F(TerrainData, SixteenWaterFramesLoad)
{
    wnd.tex_res = 5;
    for (int f = 1; f <= 16; ++f) {
        char rel[100];
        std::snprintf(rel, sizeof rel, "terrain:water -90+90 -180+180:sea%02d.bmp", f);
        int w = 0, h = 0, stride = 0;
        if (!load(rel, TEX_WATER_FRAMES.lo - 1 + f, 3, FILTER_RGB_MIP, &w, &h, &stride)) continue;
        EXPECT_TRUE(is_power_of_two(w) && is_power_of_two(h)) << rel;
    }
}

}  // namespace

}  // namespace rurirez_land_use_data_test
