// The aircraft's images: paint, panel and weapon textures with their fallbacks, the paint
// templates, and the simulator's shadow.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HL_ACF_TEX.H"
#include "HL_DRPLANE.H"
#include "draw_test.H"
#include "image_bytes.H"
#include "test_aircraft.H"
#include "HL_GRAPH.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rurirez_acf_tex_test {

using draw_test::DrawTest;

namespace {

void write_file(const std::string &path, const image_bytes::bytes &b)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(b.data()), std::streamsize(b.size()));
}

void write_bmp(const std::string &path, int w, int h, uint32_t rgb)
{
    write_file(path, image_bytes::bmp(w, h, [rgb](int, int) { return rgb; }));
}

// A texture slot's level 0 as RGBA.
struct texture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    const unsigned char *at(int x, int y) const { return &rgba[(size_t(y) * w + x) * 4]; }
};

texture read_texture(int slot)
{
    texture t;
    glBindTexture(GL_TEXTURE_2D, GLuint(slot));
    o_tex[0] = -1;  // the drawing library's record of what unit 0 holds is no longer true
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &t.w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &t.h);
    t.rgba.resize(size_t(t.w) * t.h * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
    return t;
}

// A 24-bit BMP file read back: its size and grey level (red) at a pixel, row 0 at the bottom.
struct bmp_file {
    int w = 0, h = 0;
    std::vector<unsigned char> data;
    explicit bmp_file(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        data.assign(std::istreambuf_iterator<char>(in), {});
        if (data.size() < 54) return;
        std::memcpy(&w, &data[18], 4);
        std::memcpy(&h, &data[22], 4);
    }
    int grey(int x, int y) const { return data[54 + (size_t(y) * w + x) * 3 + 2]; }
};

}  // namespace

class AircraftTextures : public DrawTest {
protected:
    std::string dir;

    void SetUp() override
    {
        DrawTest::SetUp();
        app_id = APP_HULLWRIGHT;
        wnd.tex_res = 5;  // the editors' setting: images at their own size
        dir = temp_dir();
        C_to_C(dir.c_str(), app_path);
        C_to_C((dir + "bitmaps:").c_str(), bmp_path);
        C_to_C((dir + "Weapons:").c_str(), wpn_path);
        std::filesystem::create_directories(dir + "bitmaps");
        test_aircraft::build(0, (dir + "trainer.acf").c_str());
    }
};

TEST_F(AircraftTextures, AMissingPaintLeavesTheCheckerboard)
{
    NEED_GL();
    load_plane_geo(1, 0, 0, 0);
    for (int slot : {paint_slot(0), paint2_slot(0)}) {
        const texture t = read_texture(slot);
        ASSERT_EQ(t.w, 16);
        ASSERT_EQ(t.h, 16);
        EXPECT_EQ(t.at(0, 0)[0], 100);
        EXPECT_EQ(t.at(1, 0)[0], 200);
        EXPECT_EQ(t.at(1, 1)[1], 100);
    }
    EXPECT_EQ(pln[0].has_litemap_tex, 0);

    write_bmp(dir + "trainer_paint.bmp", 8, 8, 0xFFFFFF);
    write_bmp(dir + "trainer_paint_LIT.bmp", 8, 8, 0x000000);
    load_plane_geo(1, 0, 0, 0);
    const texture paint = read_texture(paint_slot(0));
    EXPECT_EQ(paint.w, 8);
    EXPECT_EQ(paint.at(3, 3)[0], 255);
    EXPECT_EQ(pln[0].has_litemap_tex, 1);
    // Plane 1's paints go to its own slots.
    test_aircraft::build(1, (dir + "trainer.acf").c_str());
    ren.vram[paint_slot(1)] = 0;
    load_plane_geo(1, 0, 0, 1);
    EXPECT_GT(ren.vram[paint_slot(1)], 0);
}

TEST_F(AircraftTextures, PanelImagesComeFromTheAircraftThenTheStock)
{
    NEED_GL();
    write_bmp(dir + "trainer_test_nearest.bmp", 8, 8, 0xFF0000);
    write_bmp(dir + "bitmaps/panel_test_nearest.bmp", 4, 4, 0x0000FF);
    write_bmp(dir + "bitmaps/panel_test_linear.bmp", 4, 4, 0x00FF00);
    write_bmp(dir + "trainer_compass_rose.bmp", 2, 2, 0xFFFFFF);
    std::FILE *log = std::tmpfile(), *was = xer;
    xer = log;
    load_plane_geo(1, 0, 0, 0);
    xer = was;
    // The picture found nowhere is named in the log.
    std::rewind(log);
    std::string logged;
    for (int c; (c = std::fgetc(log)) != EOF;) logged += char(c);
    std::fclose(log);
    EXPECT_NE(logged.find("panel_HSI_rose.bmp"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("panel_test_linear.bmp"), std::string::npos) << logged;
    struct expect {
        int slot, size;
        unsigned char r, g, b;
    };
    // The nearest font the aircraft's own; its lit one without a lit one of its own takes the
    // aircraft's plain one; the linear fonts the stock ones; the compass rose the aircraft's; the
    // HSI rose nothing anywhere: the checkerboard.
    for (expect e : {expect{TEX_FONT_NEAREST, 8, 255, 0, 0}, expect{TEX_FONT_NEAREST_LIT, 8, 255, 0, 0},
                     expect{TEX_FONT_LINEAR, 4, 0, 255, 0}, expect{TEX_FONT_LINEAR_LIT, 4, 0, 255, 0},
                     expect{TEX_COMPASS_ROSE, 2, 255, 255, 255}, expect{TEX_HSI_ROSE, 16, 100, 100, 100}}) {
        const texture t = read_texture(e.slot);
        EXPECT_EQ(t.w, e.size) << e.slot;
        EXPECT_EQ(t.at(0, 0)[0], e.r) << e.slot;
        EXPECT_EQ(t.at(0, 0)[1], e.g) << e.slot;
        EXPECT_EQ(t.at(0, 0)[2], e.b) << e.slot;
    }
    // Only the user's aircraft brings panel images.
    test_aircraft::build(1, (dir + "other.acf").c_str());
    write_bmp(dir + "other_test_nearest.bmp", 2, 2, 0x00FF00);
    load_plane_geo(1, 0, 0, 1);
    EXPECT_EQ(read_texture(TEX_FONT_NEAREST).w, 8);
}

TEST_F(AircraftTextures, WeaponBitmapsSitBesideTheirWeaponFiles)
{
    NEED_GL();
    for (int p : {0, 1}) {
        if (p == 1) test_aircraft::build(1, (dir + "trainer.acf").c_str());
        pln[p].wpn[2].type = 1;
        C_to_C("tank.wpn", pln[p].wpn_name[2]);
    }
    write_bmp(dir + "Weapons/tank.bmp", 4, 4, 0xFF0000);
    load_plane_geo(1, 0, 0, 0);
    load_plane_geo(1, 0, 0, 1);
    for (int slot : {weapon_slot_tex(0, 2), weapon_slot_tex(1, 2)}) {
        const texture t = read_texture(slot);
        EXPECT_EQ(t.w, 4) << slot;
        EXPECT_EQ(t.at(1, 1)[0], 255) << slot;
        EXPECT_EQ(t.at(1, 1)[1], 0) << slot;
    }
}

TEST_F(AircraftTextures, OutlineTemplateShowsThePartsAndNeverOverwritesAPaint)
{
    NEED_GL();
    load_plane_geo(0, 1, 0, 0);
    const bmp_file first(dir + "trainer_paint.bmp"), second(dir + "trainer_paint2.bmp");
    ASSERT_EQ(first.w, 1024);
    ASSERT_EQ(first.h, 1024);
    EXPECT_EQ(second.w, 1024);
    EXPECT_EQ(second.h, 256);
    EXPECT_EQ(first.grey(400, 400), 100);  // no part there
    // Along the right wing's root: leading edge to the hinge white, the flap light grey up to
    // the trailing edge, and one black hinge line between.
    int white = 0, flap = 0, black = 0;
    for (int x = 774; x < 1024; ++x) {
        const int v = first.grey(x, 40);
        white += v == 255, flap += v == 200, black += v == 0;
    }
    EXPECT_GT(white, 100);
    EXPECT_GT(flap, 30);
    EXPECT_EQ(black, 1);
    // The middle of the fuselage's side is inside its outline.
    EXPECT_NE(first.grey(330, 900), 100);

    const std::vector<unsigned char> paint = first.data;
    load_plane_geo(0, 1, 0, 0);
    EXPECT_EQ(bmp_file(dir + "trainer_paint.bmp").data, paint);
    EXPECT_EQ(bmp_file(dir + "trainer_paint.bmpnew").w, 1024);
    EXPECT_EQ(bmp_file(dir + "trainer_paint2.bmpnew").h, 256);
}

TEST_F(AircraftTextures, SurfaceLinesGoOntoAFullSizePaintOnly)
{
    NEED_GL();
    // No paint: a grey sheet with the hinge lines.
    load_plane_geo(0, 0, 1, 0);
    const bmp_file grey(dir + "trainer_paint.bmp");
    ASSERT_EQ(grey.w, 1024);
    int black = 0, other = 0;
    for (int x = 774; x < 1024; ++x) {
        const int v = grey.grey(x, 40);
        black += v == 0, other += v != 0 && v != 100;
    }
    EXPECT_EQ(black, 1);
    EXPECT_EQ(other, 0);
    // A paint of the wrong size ends the program.
    write_bmp(dir + "trainer_paint.bmp", 1024, 512, 0xFFFFFF);
    EXPECT_THROW(load_plane_geo(0, 0, 1, 0), fatal_alert);
    EXPECT_EQ(draw_test::last_alert(0), "Aircraft-1 texture not 1024x1024!");
    EXPECT_EQ(draw_test::last_alert(1), "It must be!");
}

TEST_F(AircraftTextures, ShadowIsThePlanViewAndLeavesTheSizesAlone)
{
    NEED_GL();
    EXPECT_EQ(acf_shadow_size(5, 4096), 512);
    EXPECT_EQ(acf_shadow_size(4, 4096), 512);
    EXPECT_EQ(acf_shadow_size(3, 4096), 256);
    EXPECT_EQ(acf_shadow_size(3, 128), 128);
    EXPECT_EQ(acf_shadow_size(1, 4096), 64);
    EXPECT_EQ(acf_shadow_size(0, 4096), 32);
    EXPECT_EQ(acf_shadow_size(9, 4096), 512);

    // The editor makes no shadow.
    ren.vram[shadow_slot(0)] = 0;
    load_plane_geo(1, 0, 0, 0);
    EXPECT_EQ(ren.vram[shadow_slot(0)], 0);

    app_id = APP_VANTREL;
    wnd.tex_res = 3;
    load_plane_geo(0, 0, 0, 0);
    const float size_x = pln[0].size_x, size_z = pln[0].size_z;
    load_plane_geo(1, 0, 0, 0);
    EXPECT_FLOAT_EQ(pln[0].size_x, size_x);
    EXPECT_FLOAT_EQ(pln[0].size_z, size_z);
    const texture t = read_texture(shadow_slot(0));
    ASSERT_EQ(t.w, 256);
    ASSERT_EQ(t.h, 256);
    const float sx = size_x * 260.0f / 256.0f, sz = size_z * 260.0f / 256.0f;
    auto alpha = [&](float x, float z) {
        const int col = int((x / sx * 0.5f + 0.5f) * 256.0f), row = int((0.5f - z / sz * 0.5f) * 256.0f);
        return int(t.at(col, row)[3]);
    };
    // Solid (the smoothing runs in place, so a solid texel may lose a little).
    EXPECT_GE(alpha(0.0f, 0.0f), 250);     // the fuselage
    EXPECT_GE(alpha(0.0f, -2.0f), 250);
    EXPECT_GE(alpha(3.0f, -0.2f), 250);    // a wing
    EXPECT_GE(alpha(-3.0f, -0.2f), 250);
    EXPECT_EQ(alpha(3.0f, 2.5f), 0);       // behind the wing, beside the fuselage
    EXPECT_EQ(int(t.at(0, 0)[3]), 0);
    EXPECT_EQ(int(t.at(0, 0)[0]), 255);
}

}  // namespace rurirez_acf_tex_test
