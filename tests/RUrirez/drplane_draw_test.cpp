// The aircraft drawn: what reaches OpenGL (read back through its feedback mode) and a picture
// of the test aircraft left beside the build.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "HL_ACF_TEX.H"
#include "HL_DRPLANE.H"
#include "draw_test.H"
#include "screen_shot.H"
#include "test_aircraft.H"
#include "HL_CLOCK.H"
#include "HL_SCRATCH.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rurirez_drplane_draw_test {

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
    const float zmin = -3.75f, zmax = 4.7f;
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

struct fb_vertex {
    float x, y, z, r, g, b, a;
};
struct fb_prim {
    bool polygon;  // else a point or a line
    std::vector<fb_vertex> v;
};

// What the drawing sends to OpenGL, read back through feedback mode, in the drawing's own
// coordinates (an orthographic box of +-10 units, no culling).
std::vector<fb_prim> feedback(const std::function<void()> &draw)
{
    draw_test::feedback_box();
    std::vector<GLfloat> buf(1 << 22);
    glFeedbackBuffer(GLsizei(buf.size()), GL_3D_COLOR, buf.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint n = glRenderMode(GL_RENDER);
    std::vector<fb_prim> out;
    EXPECT_GE(n, 0) << "feedback buffer overflow";
    auto vertex = [&](GLint &i) {
        fb_vertex v{buf[i] / 50.0f - 10.0f, buf[i + 1] / 50.0f - 10.0f, -(2.0f * buf[i + 2] - 1.0f) * 10.0f,
                    buf[i + 3], buf[i + 4], buf[i + 5], buf[i + 6]};
        i += 7;
        return v;
    };
    for (GLint i = 0; i < n;) {
        const GLenum token = GLenum(buf[i++]);
        fb_prim prim{false, {}};
        int count = 0;
        if (token == GL_POLYGON_TOKEN) prim.polygon = true, count = int(buf[i++]);
        else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) count = 2;
        else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                 token == GL_COPY_PIXEL_TOKEN) count = 1;
        else if (token == GL_PASS_THROUGH_TOKEN) { ++i; continue; }
        for (int k = 0; k < count; ++k) prim.v.push_back(vertex(i));
        out.push_back(prim);
    }
    return out;
}

int polygons(const std::vector<fb_prim> &prims)
{
    int n = 0;
    for (const fb_prim &p : prims) n += p.polygon;
    return n;
}

bool drawn_near(const std::vector<fb_prim> &prims, const float *pt, float tol)
{
    for (const fb_prim &p : prims)
        for (const fb_vertex &v : p.v)
            if (std::fabs(v.x - pt[0]) < tol && std::fabs(v.y - pt[1]) < tol && std::fabs(v.z - pt[2]) < tol) return true;
    return false;
}

// pt turned by deg degrees about the line through c along axis (right-handed).
void turn_about(const float *pt, const float *c, const float *axis, float deg, float *out)
{
    const float l = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    const float u[3] = {axis[0] / l, axis[1] / l, axis[2] / l};
    const float v[3] = {pt[0] - c[0], pt[1] - c[1], pt[2] - c[2]};
    const float th = deg * 3.14159265f / 180.0f, cs = std::cos(th), sn = std::sin(th);
    const float dot = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
    const float cr[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    for (int i = 0; i < 3; ++i) out[i] = c[i] + v[i] * cs + cr[i] * sn + u[i] * dot * (1 - cs);
}

// Pixels that are not the clear colour.
int covered(const std::vector<unsigned char> &shot)
{
    int n = 0;
    for (size_t i = 0; i < shot.size(); i += 3) n += shot[i] != 0 || shot[i + 1] != 0 || shot[i + 2] != 0;
    return n;
}

int spin_disc_calls;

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
    C_to_C(dir.c_str(), app_path);
    C_to_C((std::string(KESTOVAR_INSTALL_DIR) + "/Resources:bitmaps:").c_str(), bmp_path);
    test_aircraft::build(0, (dir + "trainer.acf").c_str());
    load_plane_geo(0, 0, 0, 0);
    write_paint(dir + "trainer_paint.bmp");
    load_plane_geo(0, 0, 1, 0);  // the control-surface lines onto the paint
    load_plane_geo(1, 0, 0, 0);
    int w, h;
    OGL_texbmp(LOAD_TEXTURE, TEX_LIGHTS, FILTER_GREY_ALPHA, "world:overlays:lights.bmp", &w, &h);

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
    clk.elapsed_time = 0.5f;
    clk.prd = 0.0f;
    plot_plane_2D(0, 0, 1024, 768);

    const std::vector<unsigned char> shot = draw_test::shoot("aircraft.png");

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

TEST_F(AircraftDrawing, ADeflectedSurfaceTurnsAboutItsHingeLine)
{
    NEED_GL();
    test_aircraft::build(0);
    load_plane_geo(0, 0, 0, 0);
    const pln_struct &a = pln[0];
    for (int part : {8, 9}) {
        flt[0].ail1_def[part] = 20.0f;
        const auto prims = feedback([part] { plot_plane_part(0, part); });
        const float g = a.lat_sign[part];
        // The ailerons (elements 2 and 3): the trailing edge turned about the hinge line, up.
        for (int e : {2, 3})
            for (int sec : {2 * e, 2 * e + 1})
                for (int k : {6, 7}) {
                    const float *at_rest = a.a_xyz[part][sec][k];
                    float turned[3];
                    turn_about(at_rest, a.co_xyz[part][2 * e], a.ca_xyz[part][2 * e], -20.0f * g, turned);
                    EXPECT_TRUE(drawn_near(prims, turned, 2e-3f)) << part << " " << sec << " " << k;
                    EXPECT_GT(turned[1], at_rest[1] + 0.05f);
                    // Inboard, the flap's own trailing edge stands where the aileron's did.
                    if (sec != 4) {
                        EXPECT_FALSE(drawn_near(prims, at_rest, 2e-3f)) << part << " " << sec << " " << k;
                    }
                }
        // The hinge line itself stays, and so do the flaps.
        for (int sec = 4; sec < 8; ++sec) {
            EXPECT_TRUE(drawn_near(prims, a.a_xyz[part][sec][5], 2e-3f)) << sec;
            EXPECT_TRUE(drawn_near(prims, a.a_xyz[part][sec][8], 2e-3f)) << sec;
        }
        for (int sec = 0; sec < 4; ++sec) EXPECT_TRUE(drawn_near(prims, a.a_xyz[part][sec][6], 2e-3f)) << sec;
    }
}

TEST_F(AircraftDrawing, BladesShowOnlyWhileThePropellerTurnsSlowly)
{
    NEED_GL();
    test_aircraft::build(0);
    load_plane_geo(0, 0, 0, 0);
    flt[0].POINT_tacrad[0] = 15.0f;
    EXPECT_GT(polygons(feedback([] { plot_plane_part(0, 0); })), 100);
    flt[0].POINT_tacrad[0] = 16.0f;
    EXPECT_EQ(polygons(feedback([] { plot_plane_part(0, 0); })), 0);
    // The simulator shows its spinning disc instead.
    app_id = APP_VANTREL;
    spin_disc_calls = 0;
    acf_draw_links.draw_spin_disc = [](int, int) { ++spin_disc_calls; };
    feedback([] { plot_plane_part(0, 0); });
    EXPECT_EQ(spin_disc_calls, 1);
}

TEST_F(AircraftDrawing, EachGearTypeHasItsTyres)
{
    NEED_GL();
    test_aircraft::build(0);
    load_plane_geo(0, 0, 0, 0);
    auto leg = [](int type) {
        pln[0].gear_type[68] = type;
        return polygons(feedback([] { plot_plane_part(0, 68); }));
    };
    const int strut = leg(1), tyre = leg(2) - strut;
    EXPECT_GT(tyre, 20);
    EXPECT_EQ(leg(9), strut);
    struct count {
        int type, tyres;
    };
    for (count c : {count{3, 2}, count{4, 2}, count{5, 4}, count{6, 6}, count{7, 4}, count{8, 6}})
        EXPECT_EQ(leg(c.type) - strut, c.tyres * tyre) << "gear type " << c.type;
}

TEST_F(AircraftDrawing, NavigationLightsRedLeftGreenRightWhiteWhenFlashing)
{
    NEED_GL();
    test_aircraft::build(0);
    load_plane_geo(0, 0, 0, 0);
    flt[0].bea_alpha = 1.0f;
    auto lights = [] {
        struct seen {
            int red_left = 0, green_right = 0, red_fin = 0, white_tips = 0, other = 0, polygons = 0;
        } s;
        for (const fb_prim &p : feedback([] { plot_plane_3D(0, 0); })) {
            if (!p.polygon) continue;
            ++s.polygons;
            fb_vertex v{0, 0, 0, p.v[0].r, p.v[0].g, p.v[0].b, p.v[0].a};
            for (const fb_vertex &c : p.v) v.x += c.x / p.v.size(), v.y += c.y / p.v.size();
            const bool red = v.r > 0.99f && v.g < 0.01f && v.b < 0.01f, green = v.g > 0.99f && v.r < 0.01f;
            const bool white = v.r > 0.99f && v.g > 0.99f && v.b > 0.99f;
            if (red && v.x < -5.0f) ++s.red_left;
            else if (green && v.x > 5.0f) ++s.green_right;
            else if (red && std::fabs(v.x) < 0.5f && v.y > 1.0f) ++s.red_fin;
            else if (white && std::fabs(v.x) > 5.0f) ++s.white_tips;
            else ++s.other;
        }
        return s;
    };
    auto steady = lights();
    EXPECT_GT(steady.red_left, 0);
    EXPECT_GT(steady.green_right, 0);
    EXPECT_GT(steady.red_fin, 0);
    EXPECT_EQ(steady.white_tips, 0);
    EXPECT_EQ(steady.other, 0);  // mode 0 draws nothing but the lights
    flt[0].str_inflash = 1;
    auto flashing = lights();
    EXPECT_EQ(flashing.red_left + flashing.green_right, 0);
    EXPECT_GT(flashing.white_tips, 0);

    // The wireframe has no lights.
    int light_coloured = 0, lines = 0;
    for (const fb_prim &p : feedback([] { plot_plane_3D(0, 2); })) {
        lines += !p.polygon;
        for (const fb_vertex &v : p.v) light_coloured += (v.g > 0.99f && v.r < 0.01f) || (v.r > 0.99f && v.g < 0.01f);
    }
    EXPECT_GT(lines, 1000);
    EXPECT_EQ(light_coloured, 0);
}

TEST_F(AircraftDrawing, EditorMarkersAreTyresThatKeepTheirSizeOnScreen)
{
    NEED_GL();
    test_aircraft::build(0);
    load_plane_geo(0, 0, 0, 0);
    const int before = polygons(feedback([] { plot_plane_3D(0, 0); }));
    pln[0].gear_type[68] = 1;
    const int strut = polygons(feedback([] { plot_plane_part(0, 68); }));
    pln[0].gear_type[68] = 2;
    const int tyre = polygons(feedback([] { plot_plane_part(0, 68); })) - strut;
    const int wire = 1;
    acf_draw_links.draw_wire = &wire;
    // Pilot's eye, centre of gravity, the engine, tow and winch hooks.
    EXPECT_EQ(polygons(feedback([] { plot_plane_3D(0, 0); })) - before, 5 * tyre);
    // Seen from 200 m a marker is 2 m across.
    pln[0].peX = pln[0].peY = pln[0].peZ = 0;
    pln[0].cgY = pln[0].cgZ = 0;
    pln[0].Xarm[0] = pln[0].Yarm[0] = pln[0].Zarm[0] = 0;
    pln[0].has_navlites = 0;
    flt[0].z = -200.0f;
    float lo = 1e9f, hi = -1e9f;
    for (const fb_prim &p : feedback([] { plot_plane_3D(0, 0); }))
        for (const fb_vertex &v : p.v) lo = std::min(lo, v.y), hi = std::max(hi, v.y);
    EXPECT_NEAR(hi - lo, 2.0f, 0.02f);
}

TEST_F(AircraftDrawing, EveryOutsideSurfaceFacesOutwards)
{
    NEED_GL();
    test_aircraft::build(0);
    load_plane_geo(0, 0, 0, 0);
    program_gl_state();
    // With back faces culled a surface wound the wrong way would leave a hole.
    struct view {
        float psi, the, phi;
    };
    for (view v : {view{0, 0, 0}, view{90, 10, 0}, view{200, -30, 20}, view{300, 40, -60}, view{150, 80, 0}}) {
        flt[0].psi = v.psi, flt[0].the = v.the, flt[0].phi = v.phi;
        flt[0].x = flt[0].y = 0;
        std::vector<unsigned char> shot[2];
        for (int cull = 0; cull < 2; ++cull) {
            if (cull) glEnable(GL_CULL_FACE);
            else glDisable(GL_CULL_FACE);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            plot_plane_2D(0, 0, 1024, 768);
            shot[cull] = draw_test::screen_rgb();
        }
        // The same picture either way: nothing seen from inside, no hole.
        int differ = 0;
        for (size_t i = 0; i < shot[0].size(); i += 3)
            differ += std::abs(shot[0][i] - shot[1][i]) > 8 || std::abs(shot[0][i + 1] - shot[1][i + 1]) > 8;
        EXPECT_GT(covered(shot[0]), 10000);
        EXPECT_LT(differ, 50) << "view " << v.psi << " " << v.the << " " << v.phi;
    }
}

TEST_F(AircraftDrawing, ThePreviewLeavesTheStateAsItFoundIt)
{
    NEED_GL();
    test_aircraft::build(0);
    load_plane_geo(0, 0, 0, 0);
    program_gl_state();
    const int wire = 1;
    for (const int *w : {static_cast<const int *>(nullptr), &wire}) {
        acf_draw_links.draw_wire = w;
        plot_plane_2D(100, 100, 500, 400);
        GLint depth = 0, face = 0, poly[2] = {};
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        glGetIntegerv(GL_FRONT_FACE, &face);
        glGetIntegerv(GL_POLYGON_MODE, poly);
        EXPECT_EQ(depth, 1);
        EXPECT_EQ(face, GL_CW);
        EXPECT_EQ(poly[0], GL_FILL);
        EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

// The preview is a picture of its own: whatever the flight's flaps, slats, speed brake, gear
// and struts, and however it is shown (still or animated, solid or wireframe, the editor's view
// or one of its own), plane 0's flight and aircraft records are byte for byte as they were.
TEST_F(AircraftDrawing, ThePreviewWritesNothingOfPlaneZero)
{
    NEED_GL();
    test_aircraft::build(0);
    load_plane_geo(0, 0, 0, 0);
    program_gl_state();
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    a.gear_retract = 1;
    for (int g = 67; g <= 72; ++g) a.gear_deploy[g] = 0.25f, a.gear_def[g] = 0.05f;
    f.flap_rat = f.slat_rat = 0.5f;
    f.sbrk_rqst = f.sbrk_rat = 0.5f;
    f.FC_ptch = 0.3f, f.FC_roll = -0.2f, f.FC_hdng = 0.1f;
    f.x = 3.0f, f.y = -2.0f, f.z = -40.0f;
    update_def_angles(0);
    const int on = 1;
    const struct {
        const char *what;
        const int *animate, *wire;
        bool own_view;
    } rows[] = {{"still, the editor's view", nullptr, nullptr, false},
                {"animated", &on, nullptr, false},
                {"wireframe", nullptr, &on, false},
                {"a view of its own", nullptr, nullptr, true}};
    clk.elapsed_time = 1.3f, clk.prd = 0.02f;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        acf_draw_links.move_cons = r.animate;
        acf_draw_links.draw_wire = r.wire;
        const std::string aircraft(reinterpret_cast<const char *>(&a), sizeof a);
        const std::string flight(reinterpret_cast<const char *>(&f), sizeof f);
        if (r.own_view) plot_plane_2D(100, 100, 500, 400, acf_2d_view{0, 0, 0, 0, 30, 30});
        else plot_plane_2D(100, 100, 500, 400);
        EXPECT_TRUE(aircraft == std::string(reinterpret_cast<const char *>(&a), sizeof a)) << "the aircraft record";
        EXPECT_TRUE(flight == std::string(reinterpret_cast<const char *>(&f), sizeof f)) << "the flight record";
    }
    acf_draw_links.move_cons = acf_draw_links.draw_wire = nullptr;
}

// With no aircraft to size the view by, or a box with no room, the preview draws nothing and
// makes no call OpenGL refuses: a view of no extent was refused and the aircraft drawn unprojected.
TEST_F(AircraftDrawing, ThePreviewOfNothingOrInNoRoomMakesNoRefusedCall)
{
    NEED_GL();
    const struct {
        bool aircraft;
        float x1, y1, x2, y2;
    } cases[] = {{false, 100, 100, 500, 400}, {true, 300, 100, 300, 400}, {true, 100, 400, 500, 100}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.aircraft << " " << c.x1 << " " << c.y1 << " " << c.x2 << " " << c.y2);
        std::memset(&pln[0], 0, sizeof pln[0]);
        if (c.aircraft) {
            test_aircraft::build(0);
            load_plane_geo(0, 0, 0, 0);
        }
        program_gl_state();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        while (glGetError() != GL_NO_ERROR) {
        }
        plot_plane_2D(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        const std::vector<unsigned char> shot = draw_test::screen_rgb();
        EXPECT_EQ(std::count(shot.begin(), shot.end(), 0), static_cast<std::ptrdiff_t>(shot.size()));
    }
}

TEST_F(AircraftDrawing, HingedPlatesOpenOnlyWhenAsked)
{
    NEED_GL();
    test_aircraft::build(0);
    pln_struct &a = pln[0];
    // The right wing's tip element carries a slat, a yaw brake and a spoiler of 0.15 chord.
    a.slat[9][3] = a.yawb[9][3] = a.splr[9][3] = 1;
    a.yawb_ud = 40.0f;
    a.splr_cratR = a.splr_cratT = 0.15f;
    ACF_autoset(0);
    load_plane_geo(0, 0, 0, 0);
    flt_struct &f = flt[0];
    auto drawn = [] { return feedback([] { plot_plane_part(0, 9); }); };
    const int plain = polygons(drawn());  // the spoiler is always there, closed
    const int plate = 4;                  // three point pairs
    struct ask {
        float slat_rat, yaw;
        int plates;
    };
    for (ask k : {ask{0.01f, 0.0f, 0}, ask{0.5f, 0.0f, 1}, ask{0.0f, -0.5f, 0}, ask{0.0f, 0.5f, 2}, ask{0.5f, 0.5f, 3}}) {
        f.slat_rat = k.slat_rat, f.FC_hdng = k.yaw;
        EXPECT_EQ(polygons(drawn()) - plain, k.plates * plate) << k.slat_rat << " " << k.yaw;
    }
    f.slat_rat = 0.5f, f.FC_hdng = 0.0f;
    const auto prims = drawn();
    for (int sec : {6, 7}) {
        // The spoiler hinges halfway between points 4 and 5.
        float hinge[3];
        for (int ax = 0; ax < 3; ++ax) hinge[ax] = 0.5f * (a.a_xyz[9][sec][4][ax] + a.a_xyz[9][sec][5][ax]);
        EXPECT_TRUE(drawn_near(prims, hinge, 2e-3f)) << sec;
        // The slat turns 60 degrees about the leading edge.
        float axis[3], turned[3];
        for (int ax = 0; ax < 3; ++ax) axis[ax] = a.a_xyz[9][7][0][ax] - a.a_xyz[9][6][0][ax];
        turn_about(a.a_xyz[9][sec][12], a.a_xyz[9][6][0], axis, 60.0f, turned);
        EXPECT_TRUE(drawn_near(prims, turned, 2e-3f)) << sec;
    }
}

}  // namespace rurirez_drplane_draw_test
