// The aircraft drawn: what reaches OpenGL (read back through its feedback mode) and a picture
// of the test aircraft left beside the build.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "HL_ACF_TEX.H"
#include "HL_DRPLANE.H"
#include "draw_test.H"
#include "test_aircraft.H"

using draw_test::DrawTest;

namespace {

// The state every program sets once at start-up that the aircraft drawing relies on.
void program_gl_state()
{
    const float no_ambient[4] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, no_ambient);
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glFogi(GL_FOG_MODE, GL_LINEAR);
}

struct image {
    int w, h;
    std::vector<unsigned char> rgb;
    void set(int x, int y, int r, int g, int b)
    {
        if (x < 0 || x >= w || y < 0 || y >= h) return;
        unsigned char *px = &rgb[(size_t(y) * w + x) * 3];
        px[0] = (unsigned char)r, px[1] = (unsigned char)g, px[2] = (unsigned char)b;
    }
    void fill(int x0, int y0, int x1, int y1, int r, int g, int b)
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) set(x, y, r, g, b);
    }
};

// A paint for the test aircraft, laid out as the paint coordinates place its parts: cream with
// a blue cheat line and cabin windows, a red cowling, red tips and a red fin, a dark propeller
// with yellow tips, grey struts and black tyres.
void write_paint(const std::string &file)
{
    image img{1024, 1024, std::vector<unsigned char>(1024 * 1024 * 3, 0)};
    img.fill(0, 0, 1023, 1023, 236, 234, 222);
    const float zmin = -3.55f, zmax = 4.7f;
    auto col_of_z = [&](float z) { return int((z - zmin) / (zmax - zmin) * 772.0f); };
    for (int side_off : {0, -252}) {
        auto row_of_g = [&](float g) { return 774 + side_off + int(g * 250.0f); };
        img.fill(0, row_of_g(0.40f), 772, row_of_g(0.47f), 30, 60, 150);
        img.fill(0, row_of_g(0.49f), 772, row_of_g(0.52f), 200, 40, 40);
        img.fill(col_of_z(-1.45f), row_of_g(0.70f), col_of_z(0.35f), row_of_g(0.86f), 40, 52, 72);
        img.fill(0, row_of_g(0.0f), col_of_z(-2.75f), row_of_g(1.0f), 190, 35, 35);
    }
    img.fill(774, 345, 1023, 393, 190, 35, 35);   // wing tips
    img.fill(774, 735, 1023, 772, 190, 35, 35);   // tailplane tips
    img.fill(18, 150, 268, 259, 190, 35, 35);     // fin top
    img.fill(18, 120, 268, 132, 30, 60, 150);     // fin stripe
    img.fill(0, 261, 16, 389, 45, 45, 48);        // propeller
    img.fill(0, 372, 16, 389, 240, 200, 30);      // propeller tips
    img.fill(0, 130, 16, 259, 150, 150, 155);     // struts
    img.fill(0, 0, 16, 129, 25, 25, 25);          // tyres
    std::memcpy(scratch_array, img.rgb.data(), img.rgb.size());
    ASSERT_EQ(OGL_make_bmp(file.c_str(), 1024, 1024), 1);
}

}  // namespace

class AircraftDrawing : public DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        app_id = APP_HULLWRIGHT;
        acf_draw_links = {};
        ren.zoom_act = 1.35f;
        std::memset(ren.view_xyz, 0, sizeof ren.view_xyz);
    }
    void TearDown() override
    {
        acf_draw_links = {};
        DrawTest::TearDown();
    }
};

TEST_F(AircraftDrawing, TheTestAircraftLooksLikeAnAircraft)
{
    NEED_GL();
    const std::string dir = temp_dir();
    std::strcpy(app_path, dir.c_str());
    std::strcpy(bmp_path, (std::string(KESTOVAR_INSTALL_DIR) + "/Resources:bitmaps:").c_str());
    test_aircraft::build(0, (dir + "trainer.acf").c_str());
    load_plane_geo(0, 0, 0, 0);
    write_paint(dir + "trainer_paint.bmp");
    load_plane_geo(0, 0, 1, 0);  // the control-surface lines onto the paint
    load_plane_geo(1, 0, 0, 0);
    int w, h;
    OGL_texbmp(LOAD_TEXTURE, 206, FILTER_GREY_ALPHA, "world:overlays:lights.bmp", &w, &h);

    program_gl_state();
    glClearColor(0.55f, 0.70f, 0.88f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    flt[0].psi = 215.0f;
    flt[0].the = -20.0f;
    flt[0].phi = 0.0f;
    flt[0].y = 0.0f;
    // The controls as the editor's animation has them half a second in: flaps out, stick and
    // pedals over.
    const int animate = 1;
    acf_draw_links.move_cons = &animate;
    mnw.elapsed_time = 0.5f;
    mnw.prd = 0.0f;
    plot_plane_2D(0, 0, 1024, 768);

    std::vector<unsigned char> shot(1024 * 768 * 3);
    glFinish();
    glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, shot.data());
    const std::string out = std::string(KESTOVAR_INSTALL_DIR) + "/../aircraft.png";
    EXPECT_EQ(PLAT_png_write_rgb(out.c_str(), shot.data(), 1024, 768), 1);

    // The aircraft covers a good part of the picture, and its paint shows through the lighting.
    int covered = 0, red = 0, blue = 0;
    for (size_t i = 0; i < shot.size(); i += 3) {
        const int r = shot[i], g = shot[i + 1], b = shot[i + 2];
        if (std::abs(r - 140) > 6 || std::abs(g - 179) > 6 || std::abs(b - 224) > 6) ++covered;
        if (r > 2 * g && r > 2 * b && r > 60) ++red;
        if (b > 2 * r && b > g + 20 && b < 160) ++blue;
    }
    EXPECT_GT(covered, 1024 * 768 / 10);
    EXPECT_GT(red, 500);
    EXPECT_GT(blue, 200);
}
