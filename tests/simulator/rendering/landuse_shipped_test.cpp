// The shipped land-use descriptions against the shipped models and pictures: each one
// reads without a notice, every model it names loads with its two levels, and every tree
// cell and forest quarter it names holds a picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "HL_MATH_FUN.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "HL_TYPES.H"
#include "IO_OBJ.H"
#include "RENDERING.H"
#include "IO_UTILS.H"

namespace fs = std::filesystem;

namespace {

// Filled by the alert hook the test installs and emptied before each description is read, so
// whatever it holds belongs to the description just read.
std::vector<std::string> said;

// A picture's bytes, read once: the descriptions name the same few pictures cell by cell.
const std::string &picture_bytes(const fs::path &bmp)
{
    // The cache lasts for the whole process. The returned reference stays good as more pictures
    // are added, because a std::map never moves its elements. A file that can't be opened is kept
    // as an empty string, which drawn_pixels reports as -1.
    static std::map<fs::path, std::string> read;
    auto it = read.find(bmp);
    if (it == read.end()) {
        std::ifstream f(bmp, std::ios::binary);
        it = read.emplace(bmp, std::string((std::istreambuf_iterator<char>(f)), {})).first;
    }
    return it->second;
}

// The non-magenta pixels of a 24-bit picture inside the texture rectangle s0..s1, t0..t1.
int drawn_pixels(const fs::path &bmp, float s0, float s1, float t0, float t1)
{
    const std::string &b = picture_bytes(bmp);
    // Shorter than the two BMP headers, 14 and 40 bytes. The -1 is below every threshold the test
    // uses, so a missing or cut-off picture fails there like an empty one.
    if (b.size() < 54) return -1;
    // Little-endian, byte by byte; the uint8_t casts keep a byte above 127 from being
    // sign-extended over the higher ones.
    auto le = [&](std::size_t at) {
        return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
               uint32_t(uint8_t(b[at + 3])) << 24;
    };
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const int off = int(le(10)), w = int(le(18)), h = int(le(22)), stride = (w * 3 + 3) / 4 * 4;
    int n = 0;
    // A BMP of positive height stores its bottom row first, so t counts up from the bottom of the
    // picture.
    for (int y = int(t0 * h); y < int(t1 * h); ++y)
        for (int x = int(s0 * w); x < int(s1 * w); ++x) {
            const std::size_t p = std::size_t(off + y * stride + x * 3);
            if (p + 2 >= b.size()) return -1;
            const bool magenta = uint8_t(b[p]) > 240 && uint8_t(b[p + 1]) < 15 && uint8_t(b[p + 2]) > 240;
            n += magenta ? 0 : 1;
        }
    return n;
}

TEST(LanduseShipped, EveryDescriptionReadsAndEverythingItNamesIsThere)
{
    const fs::path install(KESTOVAR_INSTALL_DIR);
    const fs::path terrain = install / "Resources" / "bitmaps" / "terrain";
    const fs::path trees = install / "Resources" / "bitmaps" / "world" / "trees";
    ASSERT_TRUE(fs::is_directory(terrain));
    char keep_path[500];
    C_to_C(aut_obj_path, keep_path);
    const obj_sim_links keep_sim = obj_sim;
    const int keep_app = app_id;
    app_id = APP_VANTREL;
    obj_sim = obj_sim_links{};
    std::snprintf(aut_obj_path, sizeof aut_obj_path, "%s/Resources:AutoGen objects:", KESTOVAR_INSTALL_DIR);
    alert_test_hook = [](int, const char *const l[4]) { said.push_back(std::string(l[0]) + " " + l[1] + " " + l[2]); };
    vec_MOD.clear();

    int described = 0, towns = 0, forests = 0;
    for (const auto &folder : fs::directory_iterator(terrain)) {
        const std::string name = folder.path().filename().string();
        // Up to the first space; without one, find gives npos and the whole name is kept.
        const std::string stem = name.substr(0, name.find(' '));
        if (!fs::exists(folder.path() / (stem + "0_000.bmp"))) continue;  // the water frames
        const fs::path spec = folder.path() / (stem + "0_000.txt");
        if (stem == "mars") {
            EXPECT_FALSE(fs::exists(spec));
            continue;
        }
        ASSERT_TRUE(fs::exists(spec)) << stem;
        said.clear();
        // Every description goes into the same texture slot, 7, while vec_MOD is not emptied
        // between them.
        landuse_read_spec(spec.c_str(), 7);
        // said[0] is evaluated only when the check fails, so an empty list is never indexed.
        EXPECT_TRUE(said.empty()) << stem << ": " << said[0];
        ++described;
        const auto &lists = landuse_spec[7];
        for (const vec_spec_struct &o : lists[0])
            for (int m = o.mod_lo; m <= o.mod_hi; ++m) {
                ASSERT_TRUE(m >= 0 && m < int(vec_MOD.size())) << stem;
                EXPECT_EQ(vec_MOD[m].vec_LOD.size(), 2u) << vec_MOD[m].path;
            }
        for (const vec_spec_struct &t : lists[1]) {
            // The picture is a grid of 8 by 8 cells: cell 75 wraps to 11, column 3 and row 1, so s
            // runs 0.375 to 0.5 and t 0.125 to 0.25.
            const int c = t.cell % 64;
            EXPECT_GT(drawn_pixels(trees / "tree_side.bmp", (c % 8) / 8.0f, (c % 8 + 1) / 8.0f, (c / 8) / 8.0f,
                                   (c / 8 + 1) / 8.0f),
                      40)
                << stem << " tree cell " << c;
        }
        for (const vec_spec_struct &f : lists[2]) {
            ASSERT_TRUE(f.cell >= 0 && f.cell < 4) << stem;
            // Quarter 2 starts at s 0, t 0.5, and quarter 3 at 0.5, 0.5.
            const float s0 = 0.5f * (f.cell % 2), t0 = 0.5f * (f.cell / 2);
            for (int n = 0; n < 6; ++n)
                EXPECT_GT(drawn_pixels(trees / ("Tree1_" + std::to_string(n) + "_0.bmp"), s0, s0 + 0.5f, t0, t0 + 0.5f),
                          20)
                    << stem << " quarter " << f.cell << " layer " << n;
        }
        // A description counts as a town by its lights (list 3) and vehicle path points (list 5);
        // the sum leaves out forest, list 2.
        if (lists[3].size() >= 6 && lists[5].size() >= 2) {
            ++towns;
            EXPECT_GE(lists[0].size() + lists[1].size() + lists[3].size() + lists[4].size() + lists[5].size(), 30u);
        }
        forests += lists[2].empty() ? 0 : 1;
    }
    // Without these minimums the test would pass even if the loop skipped every folder.
    EXPECT_GT(described, 40);
    EXPECT_GE(towns, 5);
    EXPECT_GE(forests, 8);

    for (auto &list : landuse_spec[7]) list.clear();
    vec_MOD.clear();
    alert_test_hook = nullptr;
    obj_sim = keep_sim;
    app_id = keep_app;
    C_to_C(keep_path, aut_obj_path);
}

}  // namespace
