#include <cmath>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "draw_test.H"
#include "HL_GRAPH.H"
#include "HL_SCRATCH.H"
#include "IO_PRF.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rurirez_graph_test {

using draw_test::DrawTest;
using draw_test::last_alert;

// ---------------------------------------------------------------------------
// Render state.

TEST_F(DrawTest, SetStateAfterThreeDLeavesEverythingOffAndWhite)
{
    NEED_GL();
    OGL_setstate(FOG_ON, 1, LIGHTING_ON, BLEND_AND_ALPHA_TEST, DEPTH_TEST_ON, DEPTH_WRITE_ON);
    glColor3f(0.2f, 0.3f, 0.4f);
    EXPECT_TRUE(glIsEnabled(GL_FOG) && glIsEnabled(GL_LIGHTING) && glIsEnabled(GL_BLEND) && glIsEnabled(GL_ALPHA_TEST));
    OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    for (GLenum cap : {GL_FOG, GL_TEXTURE_2D, GL_LIGHTING, GL_LIGHT0, GL_BLEND, GL_ALPHA_TEST, GL_DEPTH_TEST})
        EXPECT_FALSE(glIsEnabled(cap)) << cap;
    GLboolean mask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_FALSE(mask);
    float c[4];
    glGetFloatv(GL_CURRENT_COLOR, c);
    EXPECT_FLOAT_EQ(c[0], 1.0f);
    EXPECT_FLOAT_EQ(c[1], 1.0f);
    EXPECT_FLOAT_EQ(c[2], 1.0f);
    EXPECT_FLOAT_EQ(c[3], 1.0f);
    EXPECT_EQ(num_texes, 0);
}

TEST_F(DrawTest, SetStateBlendCodesAndDepthMask)
{
    NEED_GL();
    struct row {
        int code;
        bool blend, alpha;
    };
    for (row r : {row{BLEND_OFF, false, false}, row{BLEND_ON, true, false}, row{ALPHA_TEST, false, true},
                   row{BLEND_AND_ALPHA_TEST, true, true}}) {
        const int mask = r.code == BLEND_AND_ALPHA_TEST ? DEPTH_WRITE_ON : DEPTH_WRITE_OFF;
        OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, r.code, DEPTH_TEST_OFF, mask);
        EXPECT_EQ(bool(glIsEnabled(GL_BLEND)), r.blend) << r.code;
        EXPECT_EQ(bool(glIsEnabled(GL_ALPHA_TEST)), r.alpha) << r.code;
        GLboolean writes;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
        EXPECT_EQ(bool(writes), mask == DEPTH_WRITE_ON);
    }
}

TEST_F(DrawTest, TextureUnitsAreCappedAtWhatTheDriverOffers)
{
    NEED_GL();
    if (ren.num_tex_units < 2) GTEST_SKIP() << "driver with one texture unit";
    ren.num_tex_units = 2;
    OGL_setstate(FOG_OFF, 3, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    EXPECT_EQ(num_texes, 2);
    glActiveTexture(GL_TEXTURE1);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    glActiveTexture(GL_TEXTURE2);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    glActiveTexture(GL_TEXTURE0);

    OGL_setstate(FOG_OFF, 1, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    EXPECT_EQ(num_texes, 1);
    glActiveTexture(GL_TEXTURE1);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    glActiveTexture(GL_TEXTURE0);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
}

// The state is kept in step without asking the driver: after every call of a long mixed
// run, what the driver has switched on is what the codes asked for.
TEST_F(DrawTest, SetStateKeepsTheDriverInStepOverAMixedRun)
{
    NEED_GL();
    const int runs[][6] = {
        {FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF},
        {FOG_ON, 1, LIGHTING_ON, BLEND_AND_ALPHA_TEST, DEPTH_TEST_ON, DEPTH_WRITE_ON},
        {FOG_ON, 1, LIGHTING_ON, BLEND_AND_ALPHA_TEST, DEPTH_TEST_ON, DEPTH_WRITE_ON},
        {FOG_OFF, 1, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_OFF, DEPTH_WRITE_OFF},
        {FOG_ON, 0, LIGHTING_ON, ALPHA_TEST, DEPTH_TEST_ON, DEPTH_WRITE_ON},
        {FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF},
        {FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF},
        {FOG_ON, 2, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_ON, DEPTH_WRITE_OFF},
        {FOG_OFF, 1, LIGHTING_ON, ALPHA_TEST, DEPTH_TEST_OFF, DEPTH_WRITE_ON},
        {FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF},
    };
    for (const auto &r : runs) {
        OGL_setstate(r[0], r[1], r[2], r[3], r[4], r[5]);
        EXPECT_EQ(bool(glIsEnabled(GL_FOG)), r[0] == FOG_ON);
        EXPECT_EQ(bool(glIsEnabled(GL_TEXTURE_2D)), r[1] > 0);
        EXPECT_EQ(bool(glIsEnabled(GL_LIGHTING)), r[2] == LIGHTING_ON);
        EXPECT_EQ(bool(glIsEnabled(GL_LIGHT0)), r[2] == LIGHTING_ON);
        EXPECT_EQ(bool(glIsEnabled(GL_BLEND)), r[3] == BLEND_ON || r[3] == BLEND_AND_ALPHA_TEST);
        EXPECT_EQ(bool(glIsEnabled(GL_ALPHA_TEST)), r[3] == ALPHA_TEST || r[3] == BLEND_AND_ALPHA_TEST);
        EXPECT_EQ(bool(glIsEnabled(GL_DEPTH_TEST)), r[4] == DEPTH_TEST_ON);
    }
}

TEST_F(DrawTest, SetStateLeavesAloneWhatAlreadyMatches)
{
    NEED_GL();
    if (ren.num_tex_units < 2) GTEST_SKIP() << "driver with one texture unit";
    OGL_setstate(FOG_OFF, 2, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    ASSERT_EQ(num_texes, 2);
    // Behind its back unit 1 is switched off and fog on, and it is told so; asking for
    // the same units again must not touch the units, while the fog code differs and is set.
    glActiveTexture(GL_TEXTURE1);
    glDisable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_FOG);
    OGL_forget_state();
    OGL_setstate(FOG_OFF, 2, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_ON);
    glActiveTexture(GL_TEXTURE1);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    glActiveTexture(GL_TEXTURE0);
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    GLboolean mask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_TRUE(mask);  // the depth mask is always set
    OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
}

// ---------------------------------------------------------------------------
// Viewports.

TEST_F(DrawTest, FlatViewportCoversTheLayoutAtBothScreenSizes)
{
    NEED_GL();
    struct row {
        int w, h;
        float top;
    };
    for (row r : {row{1024, 768, 768.0f}, row{1280, 1024, 819.2f}}) {
        draw_test::layout(r.w, r.h);
        OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
        GLint vp[4];
        glGetIntegerv(GL_VIEWPORT, vp);
        EXPECT_EQ(vp[0], 0);
        EXPECT_EQ(vp[1], 0);
        EXPECT_EQ(vp[2], r.w);
        EXPECT_EQ(vp[3], r.h);
        float m[16];
        glGetFloatv(GL_PROJECTION_MATRIX, m);
        // Layout x 0..1024 and y 0..top map onto -1..1.
        EXPECT_NEAR(m[0], 2.0f / 1024.0f, 1e-7);
        EXPECT_NEAR(m[5], 2.0f / r.top, 1e-6);
        EXPECT_NEAR(m[12], -1.0f, 1e-6);
        EXPECT_NEAR(m[13], -1.0f, 1e-6);
    }
}

TEST_F(DrawTest, PerspectiveViewportSetsTheCullBox)
{
    NEED_GL();
    ren.sin_basic_phi = ren.sin_final_the = ren.sin_final_psi = 0;
    ren.cos_basic_phi = ren.cos_final_the = ren.cos_final_psi = 1;
    OGL_viewport(3, -1, -0.75f, 1, 0.75f, 0, 0, 1024, 768, 1, 100, 1000, 1);
    EXPECT_FLOAT_EQ(ren.view_lo_xyz[0], -100);
    EXPECT_FLOAT_EQ(ren.view_hi_xyz[0], 100);
    EXPECT_FLOAT_EQ(ren.view_lo_xyz[1], -56.25f);
    EXPECT_FLOAT_EQ(ren.view_hi_xyz[1], 56.25f);
    EXPECT_FLOAT_EQ(ren.view_lo_xyz[2], -100);
    EXPECT_FLOAT_EQ(ren.view_hi_xyz[2], -1);
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[2], 1024);
    EXPECT_EQ(vp[3], 768);
    float m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    EXPECT_NEAR(m[0], 1.0f, 1e-6);  // 2 near / (r - l) with extents times near
    EXPECT_NEAR(m[5], 1.0f / 0.5625f, 1e-5);

    // Heading 90 degrees: the view's forward axis is world +x.
    ren.sin_final_psi = 1;
    ren.cos_final_psi = 0;
    OGL_viewport(3, -1, -0.75f, 1, 0.75f, 0, 0, 1024, 768, 1, 100, 1000, 1);
    EXPECT_FLOAT_EQ(ren.view_hi_xyz[0], 100);
    EXPECT_FLOAT_EQ(ren.view_lo_xyz[0], 1);
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
}

TEST_F(DrawTest, ViewToWorldRotatesOnly)
{
    ren.sin_basic_phi = ren.sin_final_the = ren.sin_final_psi = 0;
    ren.cos_basic_phi = ren.cos_final_the = ren.cos_final_psi = 1;
    float v[3] = {0, 0, -1}, w[3];
    view_to_wrl(v, w);
    EXPECT_FLOAT_EQ(w[0], 0);
    EXPECT_FLOAT_EQ(w[1], 0);
    EXPECT_FLOAT_EQ(w[2], -1);
    // Pitched up 90 degrees the forward axis points up.
    ren.sin_final_the = 1;
    ren.cos_final_the = 0;
    view_to_wrl(v, w);
    EXPECT_NEAR(w[1], 1, 1e-6);
    EXPECT_NEAR(w[2], 0, 1e-6);
}

// ---------------------------------------------------------------------------
// Palette.

TEST_F(DrawTest, PaletteHoldsTheFixedColours)
{
    struct row {
        int i;
        float r, g, b;
    };
    for (row r : {row{0, 1, 1, 1}, row{9, 1, 0, 0}, row{19, 0.11f, 0.22f, 0.55f}, row{49, 1, 1, 1},
                  row{82, 1, 198 / 255.0f, 0}, row{83, 214 / 255.0f, 123 / 255.0f, 0}, row{111, 0.8f, 0.8f, 0.7f}}) {
        EXPECT_FLOAT_EQ(col_rgb[r.i][0], r.r) << r.i;
        EXPECT_FLOAT_EQ(col_rgb[r.i][1], r.g) << r.i;
        EXPECT_FLOAT_EQ(col_rgb[r.i][2], r.b) << r.i;
    }
    EXPECT_THROW(OGL_assigncolor(114, 0, 0, 0), fatal_alert);
    EXPECT_THROW(OGL_setcolorINDEX(-1, 1), fatal_alert);
}

TEST_F(DrawTest, IndexColoursAreTintedUpToEntry46AndStoredAsBytesInTheBufferPath)
{
    r_manual_lighting = 0.5f;
    to_array = 1;
    OGL_setcolorINDEX(0, 1);
    EXPECT_EQ(current_rgb[0], 128);
    EXPECT_EQ(current_rgb[1], 255);
    OGL_setcolorINDEX(49, 1);
    EXPECT_EQ(current_rgb[0], 255);
}

TEST_F(DrawTest, InterfaceColoursComeFromColumn319)
{
    for (int i = 0; i < 512 * 160 * 4; i++) scratch_array[i] = 0;
    const int rows[12] = {155, 147, 139, 131, 123, 115, 107, 99, 91, 83, 75, 67};
    for (int k = 0; k < 12; k++) {
        unsigned char *p = scratch_array + (rows[k] * 512 + 319) * 4;
        p[0] = (unsigned char)(10 * k), p[1] = 51, p[2] = 255;
    }
    OGL_interface_colors();
    EXPECT_FLOAT_EQ(col_rgb[36][0], 0);
    EXPECT_FLOAT_EQ(col_rgb[40][0], 40 / 255.0f);
    EXPECT_FLOAT_EQ(col_rgb[42][0], 50 / 255.0f);
    EXPECT_FLOAT_EQ(col_rgb[48][0], 110 / 255.0f);
    EXPECT_FLOAT_EQ(col_rgb[46][1], 0.2f);
    EXPECT_FLOAT_EQ(col_rgb[41][0], (10 + 40) / 255.0f / 2);
}

// ---------------------------------------------------------------------------
// Primitives, read back from the screen.

TEST_F(DrawTest, FilledRectangleAddsTheWindowOriginAndAlwaysBlends)
{
    NEED_GL();
    wnd.win_x = 100;
    wnd.win_y = 50;
    OGL_fillrect(9, 1.0f, 10, 10, 20, 20);
    EXPECT_EQ(pixel(115, 65), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(pixel(15, 15), (std::vector<int>{0, 0, 0}));
    OGL_fillrect(0, 0.5f, 10, 10, 20, 20);
    std::vector<int> p = pixel(115, 65);
    EXPECT_NEAR(p[0], 255, 1);
    EXPECT_NEAR(p[1], 128, 2);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

TEST_F(DrawTest, LinesBlendOnlyBelowAlmostOpaque)
{
    NEED_GL();
    OGL_line(8, 0.99f, 10, 20, 200, 20);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(pixel(100, 20), (std::vector<int>{0, 255, 0}));
    OGL_line(9, 0.5f, 10, 40, 200, 40);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    std::vector<int> p = pixel(100, 40);
    EXPECT_NEAR(p[0], 128, 2);
}

TEST_F(DrawTest, FrameAndGreyRectangles)
{
    NEED_GL();
    OGL_fillrect(0, 1, 0, 0, 300, 300);
    OGL_grayrect(10, 10, 50, 50, 0.5f);
    EXPECT_NEAR(pixel(30, 30)[0], 128, 2);
    OGL_framerect(11, 1, 100, 100, 50, 40);
    EXPECT_EQ(pixel(100, 120), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(pixel(125, 140), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(pixel(125, 120), (std::vector<int>{255, 255, 255}));
}

TEST_F(DrawTest, CircleStartsStraightAboveItsCentre)
{
    NEED_GL();
    OGL_circle(9, 200, 200, 50);
    EXPECT_EQ(pixel(200, 250), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(pixel(250, 200), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(pixel(200, 200), (std::vector<int>{0, 0, 0}));
}

TEST_F(DrawTest, ScissorsFollowTheLayoutMapping)
{
    NEED_GL();
    wnd.win_x = 10;
    OGL_scissors(0, 0, 100, 50);
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 10);
    EXPECT_EQ(box[2], 100);
    EXPECT_EQ(box[3], 50);
    OGL_fillrect(9, 1, -10, 0, 300, 300);
    EXPECT_EQ(pixel(5, 10)[0], 0);
    EXPECT_EQ(pixel(50, 10)[0], 255);
    EXPECT_EQ(pixel(50, 60)[0], 0);
    OGL_scissors_end();
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    // Inside a bound the boxes are cut to it, and their end goes back to it.
    const int bound[4] = {40, 0, 200, 30};
    OGL_scissors_bound(true, bound);
    OGL_scissors(0, 0, 100, 50);
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(std::vector<int>(box, box + 4), (std::vector<int>{40, 0, 70, 30}));
    OGL_scissors(300, 0, 10, 10);
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[2] * box[3], 0) << "a box wholly past the bound draws nothing";
    OGL_scissors_end();
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(std::vector<int>(box, box + 4), (std::vector<int>{40, 0, 200, 30}));
    OGL_scissors_bound(false, bound);
    OGL_scissors_end();
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(DrawTest, BufferPathWritesTheScratchImageAndStaysInsideIt)
{
    std::memset(scratch_array, 0, SCRATCH_BYTES);
    to_array = 1;
    wnd.win_x = 2;
    OGL_fillrect(9, 1, 0, 0, 3, 2);  // pixels x 2..4, rows 0..1
    auto px = [](int x, int y) { return scratch_array + (y * 1024 + x) * 4; };
    EXPECT_EQ(px(2, 0)[0], 255);
    EXPECT_EQ(px(2, 0)[3], 255);
    EXPECT_EQ(px(4, 1)[0], 255);
    EXPECT_EQ(px(5, 0)[0], 0);
    EXPECT_EQ(px(2, 2)[0], 0);
    OGL_line(8, 1, 10, 10, 10, 10);  // one point
    EXPECT_EQ(px(12, 10)[1], 255);
    OGL_line(8, 1, 0, 20, 4, 20);
    for (int x = 2; x <= 6; x++) EXPECT_EQ(px(x, 20)[1], 255) << x;
    EXPECT_EQ(px(7, 20)[1], 0);
    // Far outside the image: nothing written, nothing broken.
    OGL_fillrect(9, 1, -5000, 1020, 10000, 100);
    OGL_line(9, 1, -100, -100, 2000, 2000);
    BUF_point(1024, 0);
    BUF_point(0, -1);
    EXPECT_EQ(px(1023, 1023)[0], 255);
}

TEST_F(DrawTest, SmallValueHelpers)
{
    EXPECT_EQ(check_nan(1e10f), 1);
    EXPECT_EQ(check_nan(-1e10f), 1);
    EXPECT_EQ(check_nan(9.9e9f), 0);
    EXPECT_EQ(check_nan(std::nanf("")), 1);
    app_id = APP_HULLWRIGHT;
    EXPECT_FLOAT_EQ(pulse(3.0f), 1.0f);
    app_id = APP_VANTREL;
    float t = 0.25f;
    draw_links.totl_time = &t;
    EXPECT_NEAR(pulse(0.5f), 0.5f + 0.5f * std::sin(3.0f), 1e-6);
    draw_links.totl_time = nullptr;
    std::strcpy(lng.text[820], "Fuselage");
    EXPECT_STREQ(partname(0), "Fuselage");
    EXPECT_STREQ(partname(500), "");
    EXPECT_EQ(near_tex(), TEX_FONT_NEAREST);
    int lights = 1;
    draw_links.cockpit_lights_on = &lights;
    wnd.tex_res = 2;
    EXPECT_EQ(near_tex(), TEX_FONT_NEAREST_LIT);
    EXPECT_EQ(lin_tex(), TEX_FONT_LINEAR_LIT);
    app_id = APP_WINGSMITH;
    EXPECT_EQ(lin_tex(), TEX_FONT_LINEAR);
    draw_links.cockpit_lights_on = nullptr;
}

TEST_F(DrawTest, ColourRampRunsFromBlackToPurple)
{
    NEED_GL();
    struct row {
        float v, r, g, b;
    };
    for (row r : {row{-1, 0, 0, 0}, row{0.5f, 1, 1, 0}, row{2, 0.8f, 0, 0.8f}, row{1.0f / 12, 0.5f, 0, 0}}) {
        OGL_setcolor_scale(r.v);
        float c[4];
        glGetFloatv(GL_CURRENT_COLOR, c);
        EXPECT_NEAR(c[0], r.r, 1e-5) << r.v;
        EXPECT_NEAR(c[1], r.g, 1e-5) << r.v;
        EXPECT_NEAR(c[2], r.b, 1e-5) << r.v;
    }
}

// ---------------------------------------------------------------------------
// 3-D helpers.

TEST_F(DrawTest, LightSpritesGrowWithDistanceToThePowerPointSeven)
{
    ren.view_xyz[0] = ren.view_xyz[1] = ren.view_xyz[2] = 0;
    texlites = 1;
    size_mult = 0.01f;
    util_point_lite_setref(100, 0, 0, 0, 0, 0);
    EXPECT_NEAR(util_point_lite_half(0, 0, 0, 1), 0.01f * std::pow(100.0f, 0.7f), 1e-4);
    EXPECT_NEAR(util_point_lite_half(0, 0, 0, 1), 0.251f, 0.001f);
}

TEST_F(DrawTest, PointLightsChangeSizeOnlyWhenItDiffers)
{
    NEED_GL();
    texlites = 0;
    util_point_lite_init(0);
    int before = point_size_changes;
    util_point_lite_draw(0, 0, 0, 1, 1, 1, 1, 2, 0, 0, 'j');
    util_point_lite_draw(1, 0, 0, 1, 1, 1, 1, 2, 0, 0, 'j');
    util_point_lite_draw(2, 0, 0, 1, 1, 1, 1, 3, 0, 0, 'j');
    util_point_lite_close();
    EXPECT_EQ(point_size_changes - before, 2);
    float size = 0;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_FLOAT_EQ(size, 1.0f);
    util_point_lite_init(1);
    EXPECT_EQ(texlites, 1);
    OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
}

TEST_F(DrawTest, TexturedLightsGoOutAsOneDrawANearLandingLightsGlareBeforeItsSprite)
{
    NEED_GL();
    texlites = 1;
    ren.view_xyz[0] = ren.view_xyz[1] = ren.view_xyz[2] = 0;
    ren.final_psi = 30.0f;
    ren.final_the = -10.0f;
    struct row {
        const char *what;
        std::vector<int> kinds;  // lights at 50 m, a landing light ('l') at 10 m
        int before_close, draws;
    };
    for (const row &r : {row{"three plain lights", {'j', 'k', 'j'}, 0, 1},
                         row{"a near landing light among them", {'j', 'l', 'j'}, 2, 3},
                         row{"none", {}, 0, 0}}) {
        util_point_lite_init(0);
        util_point_lite_setref(0, 0, 0, 0, 0, 0);
        const int before = batch_2d_draws;
        float last[4] = {0, 0, 0, 0};
        for (size_t k = 0; k < r.kinds.size(); ++k) {
            const float x = 3.0f * float(k), z = r.kinds[k] == 'l' ? -10.0f : -50.0f;
            last[0] = 0.1f * float(k + 1), last[1] = 0.5f, last[2] = 1.0f, last[3] = 0.75f;
            util_point_lite_draw(x, 0, z, last[0], last[1], last[2], last[3], 2, 0, 0, r.kinds[k]);
        }
        EXPECT_EQ(batch_2d_draws - before, r.before_close) << r.what;
        util_point_lite_close();
        EXPECT_EQ(batch_2d_draws - before, r.draws) << r.what;
        if (r.kinds.empty()) continue;
        // The current colour is the last light's, as drawing each at once left it.
        float c[4];
        glGetFloatv(GL_CURRENT_COLOR, c);
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(c[i], last[i]) << r.what;
        // The lights' state stays: fogged, textured, blended, depth-tested.
        EXPECT_TRUE(glIsEnabled(GL_FOG) && glIsEnabled(GL_TEXTURE_2D) && glIsEnabled(GL_DEPTH_TEST)) << r.what;
    }
    ren.final_psi = ren.final_the = 0.0f;
    OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
}

// ---------------------------------------------------------------------------
// 2-D batches.

namespace {

std::vector<unsigned char> whole_screen()
{
    std::vector<unsigned char> px(1024 * 768 * 4);
    glFinish();
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

// The font images in their slots: a pattern of stripes in colour and alpha, so that glyphs
// and textured quads leave pixels that depend on their texture coordinates and blending.
void load_pattern_textures()
{
    std::vector<unsigned char> img(512 * 512 * 4);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            unsigned char *p = &img[(size_t(y) * 512 + x) * 4];
            p[0] = (unsigned char)(x * 7);
            p[1] = (unsigned char)(y * 5);
            p[2] = (unsigned char)((x + y) * 3);
            p[3] = (unsigned char)((x / 3 + y / 2) % 3 == 0 ? 0 : (x * y) % 256);
        }
    for (int id : {TEX_INTERFACE_ATLAS, TEX_FONT_NEAREST}) {
        OGL_load_tex("pattern", id, 0, GL_RGBA, 512, 512, img.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
}

// A window's worth of mixed drawing, overlapping on purpose so that any change of order shows:
// fills, blended fills, frames, lines opaque and blended, strings and numbers of two font
// images, textured quads, and fills over text.
void mixed_drawing()
{
    wnd.win_x = 30;
    wnd.win_y = 20;
    OGL_fillrect(19, 1.0f, 0, 0, 400, 300);
    for (int row = 0; row < 12; ++row) {
        const float y = 280.0f - 20.0f * float(row);
        if (row % 3 == 0) OGL_fillrect(38, 0.25f, 5, y - 4, 380, 14);
        OGL_string(row % 2 ? 46 : 45, 10, y, "Row of a list: 0123 -/:", 9999.0f, row % 4 == 3 ? 'm' : 'g');
        OGL_number(40, 250, y, -12.5f * float(row), 6, 2, 1, 'h');
        OGL_line(row % 2 ? 37 : 39, row % 2 ? 1.0f : 0.4f, 0, y - 5, 390, y + 3);
        if (row == 4) OGL_framerect(9, 1.0f, 200, y - 6, 60, 20);
        if (row == 6) OGL_grayrect(100, y - 30, 300, y + 10, 0.5f);
        if (row == 8) OGL_fillrect(8, 1.0f, 40, y - 2, 30, 8);  // over the row's text
    }
    const float k = 1.0f / 512.0f;
    OGL_2dquad(TEX_INTERFACE_ATLAS, 49, 1.0f, 300, 20, 0, 0, 300, 90, 0, 70 * k, 370, 90, 70 * k, 70 * k, 370, 20, 70 * k, 0, 1, BLEND_ON);
    const float quads[32] = {320, 40, 0.1f, 0.1f, 320, 60, 0.1f, 0.2f, 340, 60, 0.2f, 0.2f, 340, 40, 0.2f, 0.1f,
                             330, 50, 0.3f, 0.3f, 330, 80, 0.3f, 0.4f, 360, 80, 0.4f, 0.4f, 360, 50, 0.4f, 0.3f};
    OGL_2dquads(TEX_INTERFACE_ATLAS, 10, 0.7f, quads, 2, 1, BLEND_ON);
    // Lines one after the other, opaque and see-through: the second must still blend.
    OGL_line(9, 1.0f, 10, 6, 390, 6);
    OGL_line(8, 0.4f, 10, 8, 390, 8);
    OGL_framerect(46, 0.5f, 1, 1, 398, 298);
}

}  // namespace

TEST_F(DrawTest, BatchDrawsTheSamePictureInFewerDraws)
{
    NEED_GL();
    load_pattern_textures();
    int before = batch_2d_draws;
    mixed_drawing();
    const int one_at_a_time = batch_2d_draws - before;
    const std::vector<unsigned char> expected = whole_screen();

    glClear(GL_COLOR_BUFFER_BIT);
    before = batch_2d_draws;
    {
        OGL_batch_scope batch;
        mixed_drawing();
    }
    const int batched = batch_2d_draws - before;
    EXPECT_TRUE(whole_screen() == expected);
    EXPECT_LT(batched, one_at_a_time);
    // The fill over row 8's text is on top of it.
    EXPECT_EQ(pixel(30 + 50, 20 + 120 + 2), (std::vector<int>{0, 255, 0}));

    // A list's rows of texts and numbers in colours of their own, with frames of the same
    // image among them, are one draw.
    before = batch_2d_draws;
    {
        OGL_batch_scope batch;
        for (int row = 0; row < 20; ++row) {
            OGL_string(40 + row % 7, 10, 10.0f * float(row), "name", 9999.0f, 'j');
            OGL_number(46, 200, 10.0f * float(row), float(row), 3, 0, 0, 'h');
            OGL_2dquad(TEX_INTERFACE_ATLAS, 49, 1.0f, 5, 0, 0, 0, 5, 5, 0, 0.01f, 10, 5, 0.01f, 0.01f, 10, 0, 0.01f, 0, 1, BLEND_ON);
        }
    }
    EXPECT_EQ(batch_2d_draws - before, 1);
}

// A sorted batch: the mixed drawing (overlapping on purpose) is the same picture as drawn one
// call at a time; pieces of two images side by side, apart, go out in a draw for each image
// however they alternate, while pieces that overlap keep their order; and a piece inside a scissor
// box joins its image's run outside the box while a piece across the box's edge is still cut; a
// piece joins its image's run past a run whose pieces lie far apart around it, or past a piece
// whose scissor box keeps it away.
TEST_F(DrawTest, ASortedBatchDrawsTheSamePictureInADrawForEachImage)
{
    NEED_GL();
    load_pattern_textures();
    glClear(GL_COLOR_BUFFER_BIT);
    mixed_drawing();
    const std::vector<unsigned char> expected = whole_screen();
    glClear(GL_COLOR_BUFFER_BIT);
    {
        OGL_batch_scope batch(true);
        mixed_drawing();
    }
    EXPECT_TRUE(whole_screen() == expected);

    const float k = 1.0f / 512.0f;
    const int atlas = TEX_INTERFACE_ATLAS, font = TEX_FONT_NEAREST;  // the two images
    // A 20 x 20 piece of image `tex` at (x, y), its colour from palette entry `colour`.
    const auto piece = [&](int tex, int colour, float x, float y) {
        OGL_2dquad(tex, colour, 1.0f, x, y, 0, 0, x, y + 20, 0, 20 * k, x + 20, y + 20, 20 * k, 20 * k, x + 20, y, 20 * k, 0,
                   1, BLEND_ON);
    };
    // Eight pieces of the two images taking turns, 30 apart or 10 overlapping; and two pieces of
    // the font with two of the atlas between them in the order, far apart on either side of the
    // second font piece's place, which meets neither of them.
    const auto taking_turns = [=](float step) {
        std::vector<std::pair<int, float>> p;
        for (int i = 0; i < 8; ++i) p.push_back({i % 2 ? font : atlas, 100 + step * float(i)});
        return p;
    };
    const struct {
        const char *what;
        std::vector<std::pair<int, float>> pieces;  // image and left edge, in the order drawn
        int draws_in_order, sorted_draws;
    } rows[] = {{"apart", taking_turns(30), 8, 2},
                {"overlapping", taking_turns(10), 8, 8},
                {"between pieces far apart", {{font, 150}, {atlas, 100}, {atlas, 400}, {font, 250}}, 3, 2}};
    wnd.win_x = wnd.win_y = 0;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        std::vector<unsigned char> in_order;
        for (bool sorted : {false, true}) {
            glClear(GL_COLOR_BUFFER_BIT);
            const int before = batch_2d_draws;
            {
                OGL_batch_scope batch(sorted);
                for (const auto &p : r.pieces) piece(p.first, p.first == font ? 9 : 11, p.second, 400);
            }
            EXPECT_EQ(batch_2d_draws - before, sorted ? r.sorted_draws : r.draws_in_order);
            if (!sorted) in_order = whole_screen();
            else EXPECT_TRUE(whole_screen() == in_order);
        }
    }

    glClear(GL_COLOR_BUFFER_BIT);
    const int before = batch_2d_draws;
    {
        OGL_batch_scope batch(true);
        piece(atlas, 0, 100, 100);
        OGL_scissors(200, 100, 100, 100);
        piece(font, 0, 210, 110);  // inside the box: joins nothing of the font yet
        piece(atlas, 0, 240, 110);  // inside: joins the first piece's run
        piece(atlas, 0, 290, 150);  // across the box's right edge: a run of its own, cut
        OGL_scissors_end();
        piece(font, 0, 400, 100);  // joins the piece inside the box
    }
    EXPECT_EQ(batch_2d_draws - before, 3);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    // Texels (7, 13) and (17, 13) of the pattern are seen; the pieces' pixels over them.
    const std::vector<int> black{0, 0, 0};
    EXPECT_NE(pixel(247, 123), black);
    EXPECT_NE(pixel(297, 163), black);
    EXPECT_EQ(pixel(307, 163), black) << "the piece across the box's edge is cut";
    EXPECT_NE(pixel(407, 113), black);

    // A piece far larger than the scissor box it is cut to (a map's picture of the region) stands
    // in the way only of pieces over the box: the font's pieces on either side of it are one draw.
    std::vector<unsigned char> in_order;
    for (bool sorted : {false, true}) {
        glClear(GL_COLOR_BUFFER_BIT);
        const int from = batch_2d_draws;
        {
            OGL_batch_scope batch(sorted);
            piece(font, 0, 100, 300);
            OGL_scissors(300, 290, 40, 40);
            OGL_2dquad(atlas, 0, 1.0f, 0, 250, 0, 0, 0, 550, 0, 1, 600, 550, 1, 1, 600, 250, 1, 0, 1, BLEND_ON);
            OGL_scissors_end();
            piece(font, 0, 400, 300);
        }
        EXPECT_EQ(batch_2d_draws - from, sorted ? 2 : 3);
        if (!sorted) in_order = whole_screen();
        else EXPECT_TRUE(whole_screen() == in_order);
    }
}

TEST_F(DrawTest, BatchGathersUntilAnotherDrawingCallOrItsClose)
{
    NEED_GL();
    const std::vector<int> black{0, 0, 0}, red{255, 0, 0};
    // Each of these draws what was gathered before it does its own work.
    const std::pair<const char *, std::function<void()>> calls[] = {
        {"flush", [] { OGL_flush_2d(); }},
        {"setstate", [] { OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF); }},
        {"bind", [] { OGL_bind(0, 0); }},
        {"colour", [] { OGL_setcolorINDEX(8, 1.0f); }},
        {"viewport", [] { OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1); }},
        {"scissors", [] { OGL_scissors(500, 500, 10, 10); }},  // the gathered rect lies outside them
        {"forget", [] { OGL_forget_state(); }},
    };
    for (const auto &c : calls) {
        glClear(GL_COLOR_BUFFER_BIT);
        OGL_batch_open();
        OGL_fillrect(9, 1.0f, 10, 10, 20, 20);
        EXPECT_EQ(pixel(15, 15), black) << c.first << ": drawn before the batch was done";
        c.second();
        EXPECT_EQ(pixel(15, 15), red) << c.first;
        OGL_batch_close();
        OGL_scissors_end();
    }
    // Closing a batch inside another draws what was gathered; the outer one gathers on.
    glClear(GL_COLOR_BUFFER_BIT);
    OGL_batch_open();
    OGL_batch_open();
    OGL_fillrect(9, 1.0f, 10, 10, 20, 20);
    OGL_batch_close();
    EXPECT_EQ(pixel(15, 15), red);
    OGL_fillrect(9, 1.0f, 50, 50, 20, 20);
    EXPECT_EQ(pixel(55, 55), black);
    OGL_batch_close();
    EXPECT_EQ(pixel(55, 55), red);
}

TEST_F(DrawTest, BatchLeavesTheStateAndColourOfItsLastPrimitive)
{
    NEED_GL();
    {
        OGL_batch_scope batch;
        OGL_fillrect(9, 0.5f, 10, 10, 20, 20);
        OGL_line(8, 1.0f, 0, 0, 100, 100);
    }
    float c[4];
    glGetFloatv(GL_CURRENT_COLOR, c);
    EXPECT_EQ((std::vector<float>{c[0], c[1], c[2], c[3]}), (std::vector<float>{0, 1, 0, 1}));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    // Drawing that follows with vertices of its own is not fed from the batch's arrays.
    for (GLenum array : {GL_VERTEX_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY}) EXPECT_FALSE(glIsEnabled(array));
    glBegin(GL_QUADS);
    glVertex2f(200, 200);
    glVertex2f(200, 220);
    glVertex2f(220, 220);
    glVertex2f(220, 200);
    glEnd();
    EXPECT_EQ(pixel(210, 210), (std::vector<int>{0, 255, 0}));
}

// Inside a batch, textured and untextured runs follow one another with the arrays kept
// between their draws: each run still shows its own picture, and a flush leaves no array on for
// the drawing that follows. Lines given in the model-view frame, each of its own opacity, are
// one draw and land where the matrices put them.
TEST_F(DrawTest, RunsOfABatchDrawTheirOwnPicturesAndAFlushLeavesNoArrayOn)
{
    NEED_GL();
    glClear(GL_COLOR_BUFFER_BIT);
    const int before = batch_2d_draws;
    {
        OGL_batch_scope batch;
        OGL_2dquad(TEX_INTERFACE_ATLAS, 49, 1.0f, 5, 0, 0, 0, 5, 5, 0, 0.01f, 10, 5, 0.01f, 0.01f, 10, 0, 0.01f, 0, 1, BLEND_ON);
        OGL_fillrect(9, 1.0f, 100, 100, 20, 20);
        OGL_2dquad(TEX_INTERFACE_ATLAS, 49, 1.0f, 5, 0, 0, 0, 5, 5, 0, 0.01f, 10, 5, 0.01f, 0.01f, 10, 0, 0.01f, 0, 1, BLEND_ON);
        OGL_fillrect(11, 1.0f, 140, 100, 20, 20);
        OGL_flush_2d();
        for (GLenum array : {GL_VERTEX_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY}) EXPECT_FALSE(glIsEnabled(array));
        // Three segments a call, opaque and half seen, in the window's units (z 0).
        float xyz[2][18];
        for (int call = 0; call < 2; ++call)
            for (int k = 0; k < 6; ++k) {
                float *p = &xyz[call][3 * k];
                p[0] = k % 2 ? 340.0f : 300.0f, p[1] = 300.5f + 50.0f * float(call) + 10.0f * float(k / 2), p[2] = 0.0f;
            }
        const int lines_at = batch_2d_draws;
        OGL_lines_3d(9, 1.0f, xyz[0], 3);
        OGL_lines_3d(9, 0.5f, xyz[1], 3);
        OGL_lines_3d(9, 1.0f, nullptr, 3);  // nothing
        batch.close();
        EXPECT_EQ(batch_2d_draws - lines_at, 1);
    }
    EXPECT_EQ(batch_2d_draws - before, 5);
    EXPECT_EQ(pixel(110, 110), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(pixel(150, 110), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(pixel(320, 310), (std::vector<int>{255, 0, 0}));
    const std::vector<int> half = pixel(320, 360);
    EXPECT_GT(half[0], 100);
    EXPECT_LT(half[0], 155);
    for (GLenum array : {GL_VERTEX_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY}) EXPECT_FALSE(glIsEnabled(array));
}

TEST_F(DrawTest, FatalInsideABatchLeavesNoneOpen)
{
    NEED_GL();
    EXPECT_THROW(
        {
            OGL_batch_scope batch;
            OGL_fillrect(11, 1.0f, 300, 300, 10, 10);
            OGL_string(46, 10, 10, "ab", 9999.0f, 'w');  // no such font
        },
        fatal_alert);
    EXPECT_EQ(pixel(305, 305), (std::vector<int>{0, 0, 255}));  // what was gathered before it is drawn
    OGL_fillrect(9, 1.0f, 10, 10, 20, 20);
    EXPECT_EQ(pixel(15, 15), (std::vector<int>{255, 0, 0}));  // and what follows draws at once
}

}  // namespace rurirez_graph_test
