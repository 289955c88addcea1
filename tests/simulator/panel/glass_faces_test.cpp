// The faces the build draws for the glass displays that paint their own pictures: the orbiter's
// three displays, the synthetic vision and the weapon camera. Each must be its own face, with
// dark glass where the display draws and raised keys or a pad where it takes clicks.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "face_bitmap.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_glass_faces_test {

namespace {

using face_bitmap::brightness;
using face_bitmap::picture;
using face_bitmap::read_bmp;

bool transparent(const std::uint8_t *c) { return c[0] == 255 && c[1] == 0 && c[2] == 255; }

struct face_case {
    const char *file;
    int w, h;
    std::vector<std::pair<int, int>> glass;  // panel units about the centre: dark glass here
    std::vector<std::pair<int, int>> keys;   // a key or pad here, lighter than the glass
};

const std::vector<face_case> &faces()
{
    // The points are where each display draws its picture and where it takes its clicks.
    static const std::vector<face_case> f = {
        {"EFIS/EFIS_ORBITER_prim.bmp", 256, 320, {{0, 70}, {0, -75}, {-100, 70}, {100, -100}}, {{-90, -147}, {90, -147}}},
        {"EFIS/EFIS_ORBITER_horz.bmp", 256, 320, {{0, 0}, {-64, 130}, {0, -103}}, {{-54, -147}, {54, -147}}},
        // One key under each of the seven page tabs the display writes at its foot.
        {"EFIS/EFIS_ORBITER_vert.bmp", 256, 320, {{0, 0}, {-100, -108}, {0, 130}},
         {{-89, -147}, {-59, -147}, {-29, -147}, {1, -147}, {31, -147}, {61, -147}, {91, -147}}},
        // The picture box with the head-up tapes beside it, the HSI below, the climb tape, Mach
        // and the altimeter setting; the two mode buttons.
        {"EFIS/EFIS_HITS.bmp", 256, 320, {{0, 64}, {-80, 135}, {-105, 64}, {105, 64}, {0, -76}, {100, -76}, {-105, -22}, {95, -22}},
         {{-88, -150}, {-54, -150}}},
        // The camera's picture and its steering pad.
        {"weapons/TVguide.bmp", 256, 256, {{0, 5}, {-60, 50}, {60, -40}}, {{0, -62}}},
    };
    return f;
}

std::string cockpit_dir()
{
    return std::string(KESTOVAR_INSTALL_DIR) + "/Resources/bitmaps/cockpit/";
}

TEST(GlassFaces, EachDisplayHasDarkGlassWhereItDrawsAndKeysWhereItTakesClicks)
{
    for (const face_case &fc : faces()) {
        SCOPED_TRACE(fc.file);
        const picture p = read_bmp(cockpit_dir() + fc.file);
        ASSERT_EQ(p.w, fc.w);
        ASSERT_EQ(p.h, fc.h);
        const int ox = p.w / 2, oy = p.h / 2;
        int glass_level = 0;
        for (const auto &g : fc.glass) {
            const std::uint8_t *c = p.at(ox + g.first, oy + g.second);
            EXPECT_FALSE(transparent(c)) << "at " << g.first << ", " << g.second;
            EXPECT_LT(brightness(c), 16) << "glass at " << g.first << ", " << g.second;
            glass_level = brightness(c);
        }
        for (const auto &k : fc.keys) {
            const std::uint8_t *c = p.at(ox + k.first, oy + k.second);
            EXPECT_FALSE(transparent(c)) << "at " << k.first << ", " << k.second;
            EXPECT_GT(brightness(c), glass_level + 10) << "key at " << k.first << ", " << k.second;
        }
        // A housing all round: the face is not a bare screen.
        EXPECT_GT(brightness(p.at(ox, 3)), 25);
        EXPECT_GT(brightness(p.at(3, oy)), 25);
    }
}

TEST(GlassFaces, NoTwoDisplaysShareAFace)
{
    std::vector<picture> pics;
    for (const face_case &fc : faces()) pics.push_back(read_bmp(cockpit_dir() + fc.file));
    for (size_t a = 0; a < pics.size(); ++a)
        for (size_t b = a + 1; b < pics.size(); ++b) {
            if (pics[a].w != pics[b].w || pics[a].h != pics[b].h) continue;
            long differing = 0;
            for (size_t i = 0; i < pics[a].rgb.size(); i += 3)
                differing += pics[a].rgb[i] != pics[b].rgb[i] || pics[a].rgb[i + 1] != pics[b].rgb[i + 1] ||
                             pics[a].rgb[i + 2] != pics[b].rgb[i + 2];
            // At least their names on the bezel apart (the orbiter's primary and horizontal
            // displays share their keys and glass).
            EXPECT_GT(differing, 60) << faces()[a].file << " and " << faces()[b].file;
        }
}

}  // namespace

}  // namespace panel_glass_faces_test
