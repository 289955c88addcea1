#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "draw_test.H"
#include "image_bytes.H"
#include "HL_ACF_TEX.H"
#include "HL_GRAPH.H"
#include "HL_SCRATCH.H"
#include "HL_TEX_SLOTS.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rurirez_bitmap_test {

using draw_test::DrawTest;
using draw_test::last_alert;
namespace ib = image_bytes;

namespace {

// A slot outside every range of the plan, so that no rule of the loader's for a slot applies.
constexpr int FREE_SLOT = 300;
static_assert(!tex_plan_check::planned(FREE_SLOT) && !tex_plan_check::planned(FREE_SLOT + 3), "a free slot");

const unsigned char *px4(int x, int y, int stride = 1024) { return scratch_array + (size_t(y) * stride + x) * 4; }

ib::bytes file_bytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return ib::bytes(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::string &path, const ib::bytes &b)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(b.data()), std::streamsize(b.size()));
}

int load_bmp(const ib::bytes &b, int id, int mode, int channels, int filter, int *w, int *h, int *stride)
{
    return decode_bmp_into_scratch(b.data(), b.size(), "test.bmp", id, mode, channels, filter, w, h, 0, 0, stride);
}

int load_png(const ib::bytes &b, int id, int mode, int channels, int *w, int *h, int *stride)
{
    return decode_png_into_scratch(b.data(), b.size(), "test.png", id, mode, channels, w, h, 0, 0, stride);
}

}  // namespace

// ---------------------------------------------------------------------------
// BMP.

TEST_F(DrawTest, BmpLoadsBottomUpThroughTheBrightnessTable)
{
    std::memset(scratch_array, 7, SCRATCH_BYTES);
    // Bottom row: black, mid grey; top row: white, magenta.
    auto b = ib::bmp(2, 2, [](int x, int y) -> uint32_t {
        if (y == 0) return x == 0 ? 0x000000 : 0x808080;
        return x == 0 ? 0xFFFFFF : 0xFF00FF;
    });
    int w, h, stride;
    ASSERT_EQ(load_bmp(b, 0, LOAD_SCRATCH, 4, FILTER_RGB, &w, &h, &stride), 1);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(stride, 1024);
    EXPECT_EQ(px4(0, 0)[0], 0);
    EXPECT_EQ(px4(1, 0)[0], 145);  // 128 brightened by the 9/11 power
    EXPECT_EQ(px4(1, 0)[3], 255);
    EXPECT_EQ(px4(0, 1)[2], 255);
    EXPECT_EQ(px4(1, 1)[0], 7);  // magenta leaves what lay under it
}

TEST_F(DrawTest, BmpHonoursTheDataOffset)
{
    auto b = ib::bmp(1, 1, [](int, int) { return 0x00FF00u; }, 24, 70);
    int w, h, stride;
    ASSERT_EQ(load_bmp(b, 0, LOAD_SCRATCH, 4, FILTER_RGB, &w, &h, &stride), 1);
    EXPECT_EQ(px4(0, 0)[0], 0);
    EXPECT_EQ(px4(0, 0)[1], 255);
}

TEST_F(DrawTest, BmpAlphaRulesAndTransparentTexelColour)
{
    NEED_GL();
    // Left half red, right half blue, one magenta texel between them.
    auto b = ib::bmp(4, 4, [](int x, int y) -> uint32_t {
        if (x == 2 && y == 1) return 0xFF00FF;
        return x < 2 ? 0xFF0000 : 0x0000FF;
    });
    int w, h, stride;
    ASSERT_EQ(load_bmp(b, FREE_SLOT, LOAD_TEXTURE, 4, FILTER_MAGENTA, &w, &h, &stride), 1);
    EXPECT_EQ(stride, 4);
    EXPECT_EQ(px4(2, 1, 4)[3], 0);
    EXPECT_EQ(px4(1, 1, 4)[3], 255);
    OGL_filter_tex(FREE_SLOT, &w, &h, 4, stride);
    // Mean of the 15 opaque texels of the clipped 5 x 5 window: 8 red, 7 blue.
    EXPECT_EQ(px4(2, 1, 4)[0], 8 * 255 / 15);
    EXPECT_EQ(px4(2, 1, 4)[2], 7 * 255 / 15);
    EXPECT_EQ(px4(2, 1, 4)[3], 0);

    ASSERT_EQ(load_bmp(b, FREE_SLOT, LOAD_TEXTURE, 4, FILTER_GREY_ALPHA, &w, &h, &stride), 1);
    EXPECT_EQ(px4(0, 0, 4)[3], 85);
    // Panel modes keep magenta opaque; keyed, it takes what lies under the panel, or lets what
    // the frame drew before the panel show.
    ASSERT_EQ(load_bmp(b, 0, LOAD_PANEL, 4, FILTER_MAGENTA, &w, &h, &stride), 1);
    EXPECT_EQ(px4(2, 1)[3], 255);
    const unsigned char under[4] = {7, 8, 9, 255};
    OGL_key_panel(scratch_array, scratch_array, 2 * 1024, under);
    EXPECT_EQ(std::vector<int>(px4(2, 1), px4(2, 1) + 4), (std::vector<int>{7, 8, 9, 255}));
    EXPECT_EQ(std::vector<int>(px4(1, 1), px4(1, 1) + 4), (std::vector<int>{255, 0, 0, 255}));
    ASSERT_EQ(load_bmp(b, 0, LOAD_PANEL, 4, FILTER_MAGENTA, &w, &h, &stride), 1);
    std::vector<unsigned char> keyed(4 * 2 * 1024);
    OGL_key_panel(keyed.data(), scratch_array, 2 * 1024);
    EXPECT_EQ(keyed[4 * (1024 + 2) + 3], 0);
    EXPECT_EQ(keyed[4 * (1024 + 2)], 255);
    EXPECT_EQ(keyed[4 * (1024 + 1) + 3], 255);
}

// Each clear texel takes the mean colour of the opaque texels of the 5 x 5 window round it,
// clipped at the picture's edges, keeps its alpha, and the texels past the width in each
// stride, the opaque ones and the slots left unfiltered stay as they were.
TEST_F(DrawTest, ClearTexelsTakeTheMeanOfTheOpaqueTexelsAround)
{
    struct row {
        int id, w, h, stride, clear_in_8;
    };
    unsigned seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (row r : {row{FREE_SLOT, 1, 1, 1, 4}, row{FREE_SLOT, 1, 9, 3, 4}, row{FREE_SLOT, 9, 1, 9, 4}, row{FREE_SLOT, 7, 5, 7, 2},
                  row{FREE_SLOT, 33, 17, 40, 4}, row{FREE_SLOT, 64, 64, 64, 7}, row{FREE_SLOT, 16, 16, 16, 8}, row{FREE_SLOT, 16, 16, 16, 0},
                  row{paint_slot(5), 16, 16, 16, 4}}) {
        std::vector<unsigned char> before(size_t(r.stride) * size_t(r.h) * 4);
        for (size_t i = 0; i < before.size(); i += 4) {
            for (int k = 0; k < 3; k++) before[i + size_t(k)] = static_cast<unsigned char>(next());
            before[i + 3] = int(next() % 8) < r.clear_in_8 ? 0 : static_cast<unsigned char>(1 + next() % 255);
        }
        std::vector<unsigned char> want = before;
        const bool filtered = r.id != paint_slot(5);
        for (int y = 0; filtered && y < r.h; y++)
            for (int x = 0; x < r.w; x++) {
                unsigned char *p = &want[(size_t(y) * size_t(r.stride) + size_t(x)) * 4];
                if (p[3]) continue;
                int sum[3] = {0, 0, 0}, n = 0;
                for (int j = std::max(0, y - 2); j <= std::min(r.h - 1, y + 2); j++)
                    for (int i = std::max(0, x - 2); i <= std::min(r.w - 1, x + 2); i++) {
                        const unsigned char *q = &before[(size_t(j) * size_t(r.stride) + size_t(i)) * 4];
                        if (!q[3]) continue;
                        for (int k = 0; k < 3; k++) sum[k] += q[k];
                        n++;
                    }
                for (int k = 0; n && k < 3; k++) p[k] = static_cast<unsigned char>(sum[k] / n);
            }
        std::memcpy(scratch_array, before.data(), before.size());
        int w = r.w, h = r.h;
        OGL_filter_tex(r.id, &w, &h, 4, r.stride);
        EXPECT_EQ(std::vector<unsigned char>(scratch_array, scratch_array + want.size()), want)
            << r.id << " " << r.w << " x " << r.h << " stride " << r.stride << " clear " << r.clear_in_8 << "/8";
    }
}

// A texture slot read at half size samples every other texel of every other row.
TEST_F(DrawTest, BmpAtHalfSizeTakesEveryOtherTexel)
{
    NEED_GL();
    wnd.tex_res = 3;
    auto colour = [](int x, int y) -> uint32_t { return uint32_t(x * 20) << 16 | uint32_t(y * 30) << 8 | 0x40u; };
    auto bright = [](uint32_t v) { return int(std::pow(float(v & 255) / 255.0f, 0.8181818f) * 255.0f + 0.5f); };
    int w, h, stride;
    ASSERT_EQ(load_bmp(ib::bmp(10, 6, colour), 300, LOAD_TEXTURE, 4, FILTER_RGB, &w, &h, &stride), 1);
    ASSERT_EQ(w, 5);
    ASSERT_EQ(h, 3);
    ASSERT_EQ(stride, 5);
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 5; x++) {
            const uint32_t c = colour(2 * x, 2 * y);
            EXPECT_EQ(std::vector<int>(px4(x, y, 5), px4(x, y, 5) + 4),
                      (std::vector<int>{bright(c >> 16), bright(c >> 8), bright(c), 255}))
                << x << "," << y;
        }
}

TEST_F(DrawTest, BadBitmapsAreFatalAndNameTheFile)
{
    auto fine = [](int, int) { return 0u; };
    struct row {
        ib::bytes file;
        const char *first;
    };
    ib::bytes not_bm = ib::bmp(2, 2, fine);
    not_bm[0] = 'X';
    ib::bytes cut = ib::bmp(8, 8, fine);
    cut.resize(cut.size() - 1);
    ib::bytes far_offset = ib::bmp(2, 2, fine);
    far_offset[10] = 0xFF, far_offset[11] = 0xFF;
    ib::bytes huge_height = ib::bmp(2, 2, fine);
    huge_height[22] = 0xFF, huge_height[23] = 0xFF, huge_height[24] = 0xFF, huge_height[25] = 0x7F;
    ib::bytes tiny(not_bm.begin(), not_bm.begin() + 30);
    tiny[0] = 'B';
    const char *damaged = "Bitmap file is damaged or cut short!";
    for (const row &r : {row{not_bm, "Trying to read a texture bitmap that is not a bitmap"},
                         row{ib::bmp(1025, 1, fine), "Bitmap too wide! (max is 1024)"},
                         row{ib::bmp(1, 1025, fine), "Bitmap too tall! (max is 1024)"},
                         row{ib::bmp(2, 2, fine, 32), "Wrong bitmap color depth for texture!"},
                         row{ib::bmp(2, 2, fine, 24, 54, 1), "Bitmap is compressed!"}, row{cut, damaged},
                         row{far_offset, damaged}, row{huge_height, "Bitmap too tall! (max is 1024)"}, row{tiny, damaged}}) {
        int w, h, stride;
        last_alert().clear();
        EXPECT_THROW(load_bmp(r.file, 0, LOAD_SCRATCH, 4, FILTER_RGB, &w, &h, &stride), fatal_alert) << r.first;
        EXPECT_EQ(last_alert(0), r.first);
        EXPECT_EQ(last_alert(3), "test.bmp");
    }
}

TEST_F(DrawTest, WritesOutsideTheScratchImageAreClipped)
{
    auto b = ib::bmp(64, 64, [](int, int) { return 0x102030u; });
    int w, h, stride;
    // Placed so most of it falls off the top right of the scratch image.
    ASSERT_EQ(decode_bmp_into_scratch(b.data(), b.size(), "x.bmp", 0, LOAD_SCRATCH, 4, FILTER_RGB, &w, &h, 1000, 1000,
                                      &stride),
              1);
    EXPECT_EQ(px4(1023, 1023)[3], 255);
    ASSERT_EQ(decode_bmp_into_scratch(b.data(), b.size(), "x.bmp", 0, LOAD_SCRATCH, 4, FILTER_RGB, &w, &h, -40, -40,
                                      &stride),
              1);
    EXPECT_EQ(px4(23, 23)[3], 255);
}

// ---------------------------------------------------------------------------
// Scale.

TEST_F(DrawTest, ScaleFollowsTheTextureResolutionAndTheSlot)
{
    NEED_GL();
    struct row {
        int tex_res, id, w, h;
        float scale;
    };
    const int runway_16 = TEX_RWY_NUMBERS + 2 * 16, land = TEX_LAND_USE.lo + 10;
    for (row r : {row{3, FREE_SLOT, 1024, 1024, 0.5f}, row{3, runway_16, 1024, 1024, 0.25f},
                  row{3, TEX_INTERFACE_ATLAS, 1024, 1024, 1}, row{5, runway_16, 512, 512, 1},
                  row{4, paint_slot(5), 256, 256, 0.5f}, row{1, TEX_CIRRUS, 256, 256, 0.25f}, row{0, FREE_SLOT, 8, 8, 0.125f},
                  row{4, land, 256, 256, 0.5f}, row{3, TEX_BORDER_MASKS.lo, 1024, 512, 0.25f}}) {
        wnd.tex_res = r.tex_res;
        int stride = 0;
        EXPECT_FLOAT_EQ(get_scale("p", r.id, LOAD_TEXTURE, r.w, r.h, &stride), r.scale) << r.id << " " << r.tex_res;
        EXPECT_EQ(stride, r.w);
    }
    int stride = 0;
    EXPECT_FLOAT_EQ(get_scale("p", runway_16, LOAD_SCRATCH, 2048, 2048, &stride), 1);
    EXPECT_EQ(stride, 1024);
    EXPECT_THROW(get_scale("p", land, LOAD_TEXTURE, 256, 96, &stride), fatal_alert);
    EXPECT_EQ(last_alert(0), "Wrong size terrain texture!");
    EXPECT_EQ(last_alert(3), "p");
    EXPECT_THROW(get_scale("p", land, LOAD_TEXTURE, 512, 1024, &stride), fatal_alert);
    EXPECT_THROW(get_scale("p", FREE_SLOT, LOAD_TEXTURE, 1025, 16, &stride), fatal_alert);
    EXPECT_EQ(last_alert(0), "Too big a bitmap to read!");
}

TEST_F(DrawTest, PanelImagesGetPowerOfTwoTextures)
{
    NEED_GL();
    app_id = APP_HULLWRIGHT;
    std::string dir = temp_dir();
    std::strcpy(app_path, dir.c_str());
    std::strcpy(bmp_path, dir.c_str());
    write_file(dir + "gauge.bmp", ib::bmp(300, 200, [](int x, int) { return x < 150 ? 0xFF0000u : 0x00FF00u; }));
    int w = 0, h = 0;
    EXPECT_EQ(OGL_texbmp(LOAD_TEXTURE, TEX_INSTRUMENTS.lo + 12, FILTER_RGB, "gauge.bmp", &w, &h), 1);
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, 256);
    EXPECT_FLOAT_EQ(tex_dx_use()[12], 300);
    EXPECT_FLOAT_EQ(tex_dy_use()[12], 200);
    EXPECT_FLOAT_EQ(tex_dx_tot()[12], 512);
    EXPECT_FLOAT_EQ(tex_dy_tot()[12], 256);
    EXPECT_EQ(ren.vram[TEX_INSTRUMENTS.lo + 12], 512 * 256 * 3);
    // The picture keeps its own texels inside the larger texture.
    std::vector<unsigned char> tex(512 * 256 * 3);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, tex.data());
    EXPECT_EQ(tex[(100 * 512 + 10) * 3 + 0], 255);
    EXPECT_EQ(tex[(100 * 512 + 200) * 3 + 1], 255);
}

TEST_F(DrawTest, MissingFilesAndBadArguments)
{
    NEED_GL();
    std::string dir = temp_dir();
    std::strcpy(app_path, dir.c_str());
    std::strcpy(bmp_path, dir.c_str());
    int w = 0, h = 0;
    EXPECT_EQ(OGL_texbmp(LOAD_TEXTURE, FREE_SLOT + 1, FILTER_RGB, "nothing.bmp", &w, &h), 0);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(ren.vram[FREE_SLOT + 1], 16 * 16 * 3);
    std::vector<unsigned char> tex(16 * 16 * 3);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, tex.data());
    EXPECT_EQ(tex[0], 100);
    EXPECT_EQ(tex[3], 200);
    EXPECT_EQ(OGL_texbmp(LOAD_PANEL, 0, FILTER_MAGENTA, "nothing.bmp", &w, &h), 0);
    struct row {
        int mode, filter;
        const char *first;
    };
    for (row r : {row{LOAD_SCRATCH, FILTER_RGB, "Can't open bitmap!"}, row{LOAD_PANEL_MUST, FILTER_MAGENTA, "Can't open panel!"},
                  row{LOAD_TEXTURE, -110, "Bad filter type!"}, row{LOAD_TEXTURE, -103, "Bad filter type!"}}) {
        EXPECT_THROW(OGL_texbmp(r.mode, 0, r.filter, "nothing.bmp", &w, &h), fatal_alert);
        EXPECT_EQ(last_alert(0), r.first);
    }
}

// ---------------------------------------------------------------------------
// PNG.

TEST_F(DrawTest, PngLoadsRgbGreyAndRgba)
{
    NEED_GL();
    int w, h, stride;
    // RGB: the top file row lands in the top scratch row.
    auto rgb = ib::png(2, 2, 2, {{255, 0, 0, 0, 255, 0}, {0, 0, 255, 255, 255, 255}});
    ASSERT_EQ(load_png(rgb, 0, LOAD_SCRATCH, 4, &w, &h, &stride), 1);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(px4(0, 1)[0], 255);
    EXPECT_EQ(px4(1, 1)[1], 255);
    EXPECT_EQ(px4(0, 0)[2], 255);
    EXPECT_EQ(px4(0, 0)[3], 255);

    // Grey with four channels wanted: RGB equal, alpha 255, gamma applied as for BMP.
    auto grey = ib::png(2, 1, 0, {{0, 128}});
    ASSERT_EQ(load_png(grey, 0, LOAD_SCRATCH, 4, &w, &h, &stride), 1);
    EXPECT_EQ(px4(0, 0)[0], 0);
    EXPECT_NEAR(px4(1, 0)[0], 145, 1);
    EXPECT_EQ(px4(1, 0)[0], px4(1, 0)[2]);
    EXPECT_EQ(px4(1, 0)[3], 255);

    // RGBA keeps its alpha with four channels and loses it with three.
    auto rgba = ib::png(1, 1, 6, {{255, 255, 255, 0}});
    ASSERT_EQ(load_png(rgba, FREE_SLOT, LOAD_TEXTURE, 4, &w, &h, &stride), 1);
    EXPECT_EQ(stride, 1);
    EXPECT_EQ(scratch_array[3], 0);
    std::memset(scratch_array, 9, 8);
    ASSERT_EQ(load_png(rgba, FREE_SLOT, LOAD_TEXTURE, 3, &w, &h, &stride), 1);
    EXPECT_EQ(scratch_array[0], 255);
    EXPECT_EQ(scratch_array[3], 9);
}

TEST_F(DrawTest, PngScalesDownInPlace)
{
    NEED_GL();
    wnd.tex_res = 3;  // the free slot at half size
    std::vector<ib::bytes> rows;
    for (int y = 0; y < 4; y++) {
        ib::bytes r;
        for (int x = 0; x < 4; x++) r.insert(r.end(), {(unsigned char)(x * 60), (unsigned char)(y * 60), 0});
        rows.push_back(r);
    }
    int w, h, stride;
    ASSERT_EQ(load_png(ib::png(4, 4, 2, rows), FREE_SLOT, LOAD_TEXTURE, 3, &w, &h, &stride), 1);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(stride, 2);
    // Output (1, 1) samples full-size column 2 and scratch row 2, which is file row 1.
    const unsigned char *p = scratch_array + (1 * 2 + 1) * 3;
    EXPECT_NEAR(p[0], 255 * std::pow(120 / 255.0, 1 / (0.5555556 * 2.2)), 1);
    EXPECT_NEAR(p[1], 255 * std::pow(60 / 255.0, 1 / (0.5555556 * 2.2)), 1);
}

TEST_F(DrawTest, BadPngsAreTheLoadersErrors)
{
    NEED_GL();
    int w, h, stride;
    auto good = ib::png(4, 4, 2, std::vector<ib::bytes>(4, ib::bytes(12, 50)));
    ib::bytes short_file(good.begin(), good.begin() + 7);
    EXPECT_EQ(load_png(short_file, 0, LOAD_SCRATCH, 4, &w, &h, &stride), 0);
    EXPECT_TRUE(last_alert().empty());

    ib::bytes bad_sig = good;
    bad_sig[1] = 'Q';
    EXPECT_THROW(load_png(bad_sig, 0, LOAD_SCRATCH, 4, &w, &h, &stride), fatal_alert);
    EXPECT_EQ(last_alert(0), "PING-FILE ERROR!");

    for (size_t cut : {size_t(20), size_t(40), good.size() - 20}) {
        ib::bytes truncated(good.begin(), good.begin() + long(cut));
        last_alert().clear();
        EXPECT_THROW(load_png(truncated, 0, LOAD_SCRATCH, 4, &w, &h, &stride), fatal_alert) << cut;
        EXPECT_EQ(last_alert(0), "PNG error!");
        EXPECT_EQ(last_alert(1), std::string("See ") + error_log_name() + ".");
    }
    auto wide = ib::png(1025, 1, 0, {ib::bytes(1025, 0)});
    EXPECT_THROW(load_png(wide, 0, LOAD_SCRATCH, 4, &w, &h, &stride), fatal_alert);
    EXPECT_EQ(last_alert(0), "PNG: Trying to create a texture either less than 1 or greater than 1024 in dimension!");
}

// ---------------------------------------------------------------------------
// Uploads, mipmaps, the BMP writer and screenshots.

TEST_F(DrawTest, UploadsCheckSizesAndSlotsAndCountBytes)
{
    NEED_GL();
    std::vector<unsigned char> data(4 * 2 * 4);
    for (size_t i = 0; i < data.size(); i++) data[i] = (unsigned char)(i * 8);
    OGL_load_tex("t", FREE_SLOT + 2, 0, GL_RGBA, 4, 2, data.data());
    EXPECT_EQ(ren.vram[FREE_SLOT + 2], 32);
    OGL_mini_me("t", FREE_SLOT + 2, GL_RGBA, 4, 2, data.data());
    EXPECT_EQ(ren.vram[FREE_SLOT + 2], 32 + 8 + 4);
    unsigned char level1[8], level2[4];
    glGetTexImage(GL_TEXTURE_2D, 1, GL_RGBA, GL_UNSIGNED_BYTE, level1);
    glGetTexImage(GL_TEXTURE_2D, 2, GL_RGBA, GL_UNSIGNED_BYTE, level2);
    // Level 1 texel 0 is the box of source texels (0,0), (1,0), (0,1), (1,1).
    EXPECT_EQ(level1[0], (0 + 32 + 128 + 160) / 4);
    EXPECT_EQ(level1[4], (64 + 96 + 192 + 224) / 4);
    EXPECT_EQ(level2[0], (level1[0] + level1[4] + level1[0] + level1[4]) / 4);
    GLint min_filter;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min_filter);
    EXPECT_EQ(min_filter, GL_LINEAR_MIPMAP_LINEAR);

    EXPECT_THROW(OGL_load_tex("t", FREE_SLOT + 2, 0, GL_RGB, 300, 256, data.data()), fatal_alert);
    EXPECT_EQ(last_alert(0), "OGL_load_tex: Trying to read a texture that is not a power of 2!");
    EXPECT_THROW(OGL_load_tex("t", TEX_SLOT_COUNT, 0, GL_RGB, 1, 1, data.data()), fatal_alert);
    EXPECT_EQ(last_alert(0), "OGL_load_tex: Trying to bind too high a texture index!");
    EXPECT_THROW(OGL_load_tex("t", -1, 0, GL_RGB, 1, 1, data.data()), fatal_alert);
    EXPECT_EQ(last_alert(0), "OGL_load_tex: Trying to bind too low  a texture index!");
    EXPECT_THROW(OGL_mini_me("t", FREE_SLOT, GL_RGB, 2048, 1, data.data()), fatal_alert);

    dsp.x_res_now = 1000, dsp.y_res_now = 1000, dsp.col_res_now = 16;
    for (int &v : ren.vram) v = 0;
    ren.vram[FREE_SLOT] = 1000000;
    ren.vram[FREE_SLOT + 1] = -5;
    EXPECT_FLOAT_EQ(texture_memory_used(), 3.0f);
}

// A runway slot samples anisotropically only once it has a mip chain: over its one level a far,
// grazing pixel's footprint spans thousands of texels, which a software rasteriser walks one by
// one (frames of seconds). Other slots never sample anisotropically.
TEST_F(DrawTest, OnlyMipmappedRunwaySlotsSampleAnisotropically)
{
    NEED_GL();
    GLfloat offered = 1.0f;
    glGetFloatv(0x84FF /* GL_MAX_TEXTURE_MAX_ANISOTROPY */, &offered);
    if (offered < 2.0f) GTEST_SKIP() << "the driver offers no anisotropic filtering";
    const float kept = ren.max_iso;
    ren.max_iso = offered;
    struct slot_case {
        int id;
        bool mipmapped;
        bool anisotropic;
    };
    const slot_case cases[] = {
        {TEX_RWY_THRESHOLD_2, false, false},
        {TEX_RWY_PAVEMENT, false, false},
        {TEX_RWY_LINE, false, false},
        {TEX_RWY_BLAST, true, true},
        {TEX_RWY_THRESHOLD_UNPAVED + 3, true, true},
        {TEX_RWY_GRASS, true, true},
        {TEX_RUNWAY_MARKINGS.lo - 1, true, false},
        {TEX_RUNWAY_SKIDS, true, false},
        {FREE_SLOT + 2, true, false},
        {FREE_SLOT + 2, false, false},
    };
    std::vector<unsigned char> data(16 * 16 * 3, 128);
    for (const slot_case &c : cases) {
        OGL_load_tex("t", c.id, 0, GL_RGB, 16, 16, data.data());
        if (c.mipmapped) OGL_mini_me("t", c.id, GL_RGB, 16, 16, data.data());
        glBindTexture(GL_TEXTURE_2D, GLuint(c.id));
        GLfloat got = 0.0f;
        glGetTexParameterfv(GL_TEXTURE_2D, 0x84FE /* GL_TEXTURE_MAX_ANISOTROPY */, &got);
        EXPECT_FLOAT_EQ(got, c.anisotropic ? offered : 1.0f) << "slot " << c.id << (c.mipmapped ? " with" : " without")
                                                             << " mip chain";
    }
    // A slot loaded again without its chain loses the anisotropy it had.
    OGL_load_tex("t", TEX_RWY_THRESHOLD_2, 0, GL_RGB, 16, 16, data.data());
    OGL_mini_me("t", TEX_RWY_THRESHOLD_2, GL_RGB, 16, 16, data.data());
    OGL_load_tex("t", TEX_RWY_THRESHOLD_2, 0, GL_RGB, 16, 16, data.data());
    glBindTexture(GL_TEXTURE_2D, TEX_RWY_THRESHOLD_2);
    GLfloat again = 0.0f;
    glGetTexParameterfv(GL_TEXTURE_2D, 0x84FE, &again);
    EXPECT_FLOAT_EQ(again, 1.0f);
    ren.max_iso = kept;
    OGL_forget_bindings();
}

TEST_F(DrawTest, UploadsLandInTheirSlotWhateverTheBindingCacheHolds)
{
    NEED_GL();
    OGL_setstate(FOG_OFF, 1, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    OGL_bind(FREE_SLOT + 3, 0);
    glBindTexture(GL_TEXTURE_2D, 0);  // behind the cache's back, as in a context made current since
    unsigned char texel[4] = {10, 20, 30, 40}, back[4] = {};
    OGL_load_tex("t", FREE_SLOT + 3, 0, GL_RGBA, 1, 1, texel);
    glBindTexture(GL_TEXTURE_2D, FREE_SLOT + 3);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back);
    EXPECT_EQ(std::vector<int>(back, back + 4), std::vector<int>({10, 20, 30, 40}));

    // Once forgotten, the next bind on a unit binds for real.
    glBindTexture(GL_TEXTURE_2D, 0);
    OGL_forget_bindings();
    OGL_bind(FREE_SLOT + 3, 0);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, FREE_SLOT + 3);
}

// A picture the program keeps (the screen, the map's layers) takes a name no slot or plug-in
// binds later, and no name already in use.
TEST_F(DrawTest, OwnTextureNamesStayClearOfSlotsAndNamesInUse)
{
    NEED_GL();
    unsigned char texel[4] = {10, 20, 30, 40};
    OGL_load_tex("t", FREE_SLOT + 3, 0, GL_RGBA, 1, 1, texel);
    const unsigned a = OGL_own_texture_name();
    EXPECT_GE(a, unsigned(TEX_FIRST_PLUGIN) + 1000000u);
    EXPECT_FALSE(glIsTexture(a));
    for (unsigned name : {a, a + 1}) {  // the second bound behind its back, as a plug-in might
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    OGL_forget_bindings();
    const unsigned b = OGL_own_texture_name();
    EXPECT_NE(b, a);
    EXPECT_NE(b, a + 1);
    EXPECT_FALSE(glIsTexture(b));
    const GLuint gone[2] = {a, a + 1};
    glDeleteTextures(2, gone);
}

TEST_F(DrawTest, BmpWriterHeaderAndRoundTrip)
{
    std::string dir = temp_dir();
    for (int width : {4, 3}) {
        for (int i = 0; i < width * 2; i++) {
            scratch_array[i * 3 + 0] = (unsigned char)(10 * i);
            scratch_array[i * 3 + 1] = 255;
            scratch_array[i * 3 + 2] = 0;
        }
        std::string path = dir + "out" + std::to_string(width) + ".bmp";
        ASSERT_EQ(OGL_make_bmp(path.c_str(), width, 2), 1);
        ib::bytes b = file_bytes(path);
        int row = (width * 3 + 3) & ~3;
        ASSERT_EQ(b.size(), size_t(54 + row * 2));
        const unsigned char head[30] = {'B', 'M', (unsigned char)(54 + row * 2), 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40,
                                        0,   0,   0, (unsigned char)width, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0};
        EXPECT_EQ(std::memcmp(b.data(), head, 30), 0);
        for (int i = 30; i < 54; i++) EXPECT_EQ(b[size_t(i)], 0) << i;
        EXPECT_EQ(b[54], 0);    // blue first
        EXPECT_EQ(b[55], 255);
        EXPECT_EQ(b[56], 0);    // red of pixel 0
        EXPECT_EQ(b[57 + 2], 10);
        int w, h, stride;
        ASSERT_EQ(load_bmp(b, 0, LOAD_SCRATCH, 4, FILTER_RGB, &w, &h, &stride), 1);
        EXPECT_EQ(w, width);
        float v = 10.0f * float(2 * width - 1);
        EXPECT_EQ(px4(width - 1, 1)[0], int(std::pow(v / 255.0f, 0.8181818f) * 255.0f + 0.5f));
        EXPECT_EQ(px4(0, 1)[1], 255);
    }
    EXPECT_THROW(OGL_make_bmp((dir + "no folder/out.bmp").c_str(), 4, 2), fatal_alert);
    EXPECT_EQ(last_alert(0), "OGL_make_bmp: Could not write the bitmap!");
    EXPECT_EQ(last_alert(3), dir + "no folder/out.bmp");
}

TEST_F(DrawTest, ScreenshotsReadBackWhatWasDrawnAndNeverOverwrite)
{
    NEED_GL();
    std::string dir = temp_dir();
    std::strcpy(app_path, dir.c_str());
    write_file(dir + "screenshot_7.bmp", {1, 2, 3});
    OGL_fillrect(9, 1, 0, 0, 1024, 768);
    OGL_fillrect(8, 1, 10, 20, 5, 5);
    screenshot_counter = -1;
    OGL_screenshot();
    EXPECT_EQ(screenshot_counter, 8);
    EXPECT_EQ(file_bytes(dir + "screenshot_7.bmp").size(), 3u);
    ib::bytes b = file_bytes(dir + "screenshot_8.bmp");
    ASSERT_EQ(b.size(), 54u + 1024 * 768 * 3);
    auto at = [&](int x, int y) { return b.data() + 54 + (size_t(y) * 1024 + x) * 3; };
    EXPECT_EQ(at(500, 500)[2], 255);  // red, stored blue-green-red
    EXPECT_EQ(at(500, 500)[1], 0);
    EXPECT_EQ(at(12, 22)[1], 255);
    EXPECT_EQ(at(12, 22)[2], 0);
    OGL_screenshot();
    EXPECT_EQ(screenshot_counter, 9);
}

TEST_F(DrawTest, SimulatorComposesInstrumentsAtPackedPositions)
{
    NEED_GL();
    std::string dir = temp_dir();
    std::strcpy(app_path, dir.c_str());
    std::strcpy(bmp_path, dir.c_str());
    write_file(dir + "dial.bmp", ib::bmp(4, 4, [](int x, int) { return x == 3 ? 0xFF00FFu : 0x00FF00u; }));
    std::memset(scratch_array, 0, SCRATCH_BYTES);
    wnd.win_x = 10;
    float sizes[200] = {};
    sizes[10] = 2.0f;
    draw_links.ins_size = sizes;
    int w, h;
    EXPECT_EQ(OGL_texbmp(LOAD_SCRATCH, TEX_INSTRUMENTS.lo + 10, (100 + 5000) * 10000 + (50 + 5000), "dial.bmp", &w, &h), 1);
    draw_links.ins_size = nullptr;
    EXPECT_EQ(w, 8);  // doubled by the instrument's size
    EXPECT_EQ(px4(110, 50)[1], 255);
    EXPECT_EQ(px4(115, 57)[1], 255);
    EXPECT_EQ(px4(116, 50)[3], 0);  // magenta columns leave the panel as it was
    EXPECT_EQ(px4(109, 50)[3], 0);
}

TEST_F(DrawTest, BackgroundTilesCoverTheLayout)
{
    NEED_GL();
    std::vector<unsigned char> texel(4 * 4 * 3);
    for (int k = 0; k < 12; k++) {
        for (size_t i = 0; i < texel.size(); i += 3) {
            texel[i] = (unsigned char)(20 * k);
            texel[i + 1] = 7;
            texel[i + 2] = 0;
        }
        OGL_load_tex("tile", TEX_BACKGROUND.lo + k, 0, GL_RGB, 4, 4, texel.data());
    }
    OGL_plot_background();
    for (int k = 0; k < 12; k++) {
        int i = k % 4, j = k / 4;
        EXPECT_EQ(pixel(256 * i + 128, 256 * j + 128)[0], 20 * k) << k;
    }
    // The simulator fills the margins behind an open window with colour 36.
    draw_test::layout(1600, 1024);  // 88 layout units of margin left and right
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    OGL_assigncolor(36, 0, 0, 1);
    wnd.top_win = 5;
    OGL_plot_background();
    EXPECT_EQ(pixel(50, 300), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(pixel(300, 300)[2], 0);
}

// The panel's background over a scene drawn whole, and over the same scene drawn only inside
// the box the background says may show, or only over that box's pieces left when its solid
// parts are cut out: the same pixels, for window sizes with margins at the sides or scaled
// apart across and up, the look-up view's widened layout, and filtered or exact tiles.
TEST_F(DrawTest, BackgroundCoverLeavesTheSamePicture)
{
    NEED_GL();
    const int W = 1024, H = 768;
    // The panel: opaque, with a clear window across the top (an opaque island in it, across a
    // tile's edge) and clear and half-clear holes at tile edges and corners lower down.
    const auto alpha_at = [](int x, int y) -> unsigned char {
        if (y >= 580 && y < 700 && x >= 200 && x < 330) return 255;
        if (y >= 560 && y < 740 && x >= 40 && x < 980) return 0;
        if (x >= 250 && x < 262 && y >= 300 && y < 310) return 0;   // across tiles 0 and 1
        if (x >= 508 && x < 516 && y >= 252 && y < 260) return 128;  // a tile corner
        if (x == 1023 && y == 400) return 0;                          // the right edge
        return 255;
    };
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            unsigned char *p = scratch_array + 4 * (1024 * y + x);
            p[0] = (unsigned char)(x * 7), p[1] = (unsigned char)(y * 3), p[2] = 90, p[3] = alpha_at(x, y);
        }
    const int ready = ogl_ready;
    ogl_ready = 1;
    const struct {
        int w, h;
        float lookup;
    } views[] = {{1024, 768, 0.0f}, {1000, 700, 0.0f}, {1024, 600, 0.0f},
                 {800, 768, 0.0f},  {1024, 768, 0.4f}, {900, 675, 1.0f}, {1024, 600, 0.3f}};
    for (const auto &v : views) {
        draw_test::layout(v.w, v.h);
        VEZEZU_update_back_texes();  // filtered but at 1024 x 768
        int box[4];
        ASSERT_TRUE(OGL_background_cover(v.lookup, box));
        int pieces[24][4];
        const int n = OGL_background_cover_pieces(v.lookup, box, pieces, 24);
        long area = 0;
        for (int k = 0; k < n; k++) {
            const int *p = pieces[k];
            EXPECT_TRUE(p[0] >= box[0] && p[1] >= box[1] && p[2] > 0 && p[3] > 0 && p[0] + p[2] <= box[0] + box[2] &&
                        p[1] + p[3] <= box[1] + box[3])
                << "piece " << k << " inside the box";
            for (int o = 0; o < k; o++)
                EXPECT_TRUE(p[0] >= pieces[o][0] + pieces[o][2] || pieces[o][0] >= p[0] + p[2] ||
                            p[1] >= pieces[o][1] + pieces[o][3] || pieces[o][1] >= p[1] + p[3])
                    << "pieces " << o << " and " << k << " apart";
            area += long(p[2]) * p[3];
        }
        if (n > 0) {
            EXPECT_LT(area, long(box[2]) * box[3]);
        }
        // `early`: the kept solid parts past the box put back before the scene.
        const auto draw = [&](const int *cut, int cuts = 1, bool early = false) {
            glClearColor(1, 0, 1, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            if (early) OGL_background_put_early(box);
            wnd.lookup_rat_use = v.lookup;
            OGL_lookup_view();
            wnd.lookup_rat_use = 0.0f;
            // The scene: a colour of its own in every pixel.
            OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
            for (int k = 0; k < cuts; k++) {
                if (cut) {
                    glScissor(cut[4 * k], cut[4 * k + 1], cut[4 * k + 2], cut[4 * k + 3]);
                    glEnable(GL_SCISSOR_TEST);
                }
                glBegin(GL_QUADS);
                glColor3f(0, 0, 0), glVertex2f(-400, -400);
                glColor3f(0, 1, 0), glVertex2f(-400, 1200);
                glColor3f(1, 1, 1), glVertex2f(1500, 1200);
                glColor3f(1, 0, 0), glVertex2f(1500, -400);
                glEnd();
            }
            glDisable(GL_SCISSOR_TEST);
            OGL_plot_background();
            std::vector<unsigned char> px(4 * size_t(v.w) * size_t(v.h));
            glFinish();
            glReadBuffer(GL_BACK);
            glReadPixels(0, 0, v.w, v.h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
            return px;
        };
        // Each tile drawn only over its pieces that hold ink, and whole; the second frame of a
        // view keeps the window's pixels over the solid blocks, the third puts them back.
        const std::vector<unsigned char> whole = draw(nullptr), cut = draw(box), put = draw(nullptr);
        OGL_background_pieces = false;
        const std::vector<unsigned char> tiles_whole = draw(nullptr);
        OGL_background_pieces = true;
        EXPECT_TRUE(whole == cut) << v.w << " x " << v.h << " looking up " << v.lookup;
        EXPECT_TRUE(whole == tiles_whole) << "tiles drawn whole, " << v.w << " x " << v.h << " looking up " << v.lookup;
        EXPECT_TRUE(whole == put) << "put back, " << v.w << " x " << v.h << " looking up " << v.lookup;
        if (n > 0) {
            const std::vector<unsigned char> in_pieces = draw(&pieces[0][0], n);
            EXPECT_TRUE(whole == in_pieces) << "in pieces, " << v.w << " x " << v.h << " looking up " << v.lookup;
        }
        // The box's regions apart: inside it, sharing no pixel, the same picture; a window wider
        // than the layout as the look-up view widens it shows the scene at the sides apart from
        // the middle.
        int regions[3][4];
        const int nr = OGL_background_cover_regions(v.lookup, regions, 3);
        ASSERT_GE(nr, 1);
        long region_area = 0;
        for (int k = 0; k < nr; k++) {
            const int *p = regions[k];
            EXPECT_TRUE(p[0] >= box[0] && p[1] >= box[1] && p[2] > 0 && p[3] > 0 && p[0] + p[2] <= box[0] + box[2] &&
                        p[1] + p[3] <= box[1] + box[3])
                << "region " << k << " inside the box, " << v.w << " x " << v.h;
            for (int o = 0; o < k; o++)
                EXPECT_TRUE(p[0] >= regions[o][0] + regions[o][2] || regions[o][0] >= p[0] + p[2] ||
                            p[1] >= regions[o][1] + regions[o][3] || regions[o][1] >= p[1] + p[3])
                    << "regions " << o << " and " << k << " apart, " << v.w << " x " << v.h;
            region_area += long(p[2]) * p[3];
        }
        EXPECT_TRUE(whole == draw(&regions[0][0], nr))
            << "in regions, " << v.w << " x " << v.h << " looking up " << v.lookup;
        float left, bottom, right, top;
        lookup_window_edges(v.lookup, &left, &bottom, &right, &top);
        if (left < 0.0f) {
            EXPECT_EQ(nr, 3) << "the sides apart, " << v.w << " x " << v.h << " looking up " << v.lookup;
            EXPECT_LT(region_area, long(box[2]) * box[3]) << v.w << " x " << v.h << " looking up " << v.lookup;
        }
        // The parts past the box put back ahead of the scene cut to it: the same picture, and the
        // background's own put-back leaves them out (a scene drawn whole then shows there).
        // Forgotten, the next frame puts everything back again.
        const std::vector<unsigned char> early = draw(box, 1, true);
        EXPECT_TRUE(whole == early) << "put back early, " << v.w << " x " << v.h << " looking up " << v.lookup;
        const bool put_some = OGL_background_put_early(box);
        OGL_background_early_drop();
        if (v.lookup == 0.0f && v.w == 1024 && v.h == 768) {
            EXPECT_TRUE(put_some) << "the rows under the box";
        }
        // A box over the whole window (the sides apart) leaves nothing past it to put early.
        const bool box_whole = box[0] <= 0 && box[1] <= 0 && box[0] + box[2] >= v.w && box[1] + box[3] >= v.h;
        if (put_some && !box_whole) {
            EXPECT_FALSE(whole == draw(nullptr, 1, true)) << "left out, " << v.w << " x " << v.h;
            OGL_background_put_early(box);
            OGL_background_early_drop();
            EXPECT_TRUE(whole == draw(nullptr)) << "forgotten, " << v.w << " x " << v.h << " looking up " << v.lookup;
        }
        if (v.lookup == 0.0f && v.w == 1024 && v.h == 768) {
            EXPECT_GT(box[1], 200) << "the rows under the holes are left out";
            EXPECT_GE(n, 4) << "the island is left out";
        }
    }
    // Behind the views without a panel every tile is clear: the window keeps what lies under.
    std::memset(scratch_array, 0, 4 * 1024 * 768);
    draw_test::layout(W, H);
    VEZEZU_update_back_texes();
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    OGL_plot_background();
    EXPECT_EQ(pixel(500, 400), (std::vector<int>{0, 0, 255}));
    // Opaque tiles again for the tests after.
    std::memset(scratch_array, 255, 4 * 1024 * 768);
    VEZEZU_update_back_texes();
    ogl_ready = ready;
}

TEST_F(DrawTest, PngWarningsAreLoggedAndNotFatal)
{
    NEED_GL();
    // A damaged optional chunk (its check sum is wrong) only draws a warning.
    auto file = ib::png(1, 1, 2, {{10, 20, 30}});
    ib::bytes text_chunk = {0, 0, 0, 4, 't', 'E', 'X', 't', 'a', 0, 'b', 'c', 1, 2, 3, 4};
    file.insert(file.begin() + 33, text_chunk.begin(), text_chunk.end());
    std::FILE *log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    std::FILE *old = xer;
    xer = log;
    int w, h, stride;
    EXPECT_EQ(load_png(file, 0, LOAD_SCRATCH, 4, &w, &h, &stride), 1);
    xer = old;
    EXPECT_TRUE(last_alert().empty());
    long logged = std::ftell(log);
    std::fclose(log);
    EXPECT_GT(logged, 0);
}

}  // namespace rurirez_bitmap_test
