// Road vehicles: the meshes against their profile tables, which cars are kept by day and
// night, the rarer vehicle types, the tail lights, and the list that only grows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "Hl_MNW.H"
#include "RENDERING.H"
#include "draw_test.H"
#include "screen_shot.H"

namespace {

struct lite {
    float x, y, z, r, g, b, a, size;
};
std::vector<lite> lites;

class Cars : public draw_test::DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        keep_lite = car_lite;
        keep_dark = dark_ratio;
        car_lite = [](float x, float y, float z, float r, float g, float b, float a, float size, int, int, int) {
            lites.push_back({x, y, z, r, g, b, a, size});
        };
        lites.clear();
        init_rand_rat();
        ren.view_xyz[0] = ren.view_xyz[1] = ren.view_xyz[2] = 0.0f;
        ren.final_psi = 0.0f;
    }
    void TearDown() override
    {
        car_lite = keep_lite;
        dark_ratio = keep_dark;
        DrawTest::TearDown();
    }
    // Daylight (no lights) and the meshes built.
    static void bodies_by_day()
    {
        dark_ratio = 0.0f;
        if (car_mesh[9][20][1] == 0.0f) build_car_meshes();
    }
    // A cleared window looking ahead from 3 m over the ground, lit from one side.
    static void begin_view()
    {
        glViewport(0, 0, 1024, 768);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-0.5, 0.5, -0.375, 0.375, 1.0, 500.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0.0f, -3.0f, 0.0f);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor4f(1, 1, 1, 1);
        glFogi(GL_FOG_MODE, GL_LINEAR);  // the cars' state fogs: far beyond them
        glFogf(GL_FOG_START, 1000.0f);
        glFogf(GL_FOG_END, 2000.0f);
        glEnable(GL_LIGHT0);
        const float dir[4] = {0.6f, 0.5f, 0.6f, 0.0f}, white[4] = {1, 1, 1, 1};
        glLightfv(GL_LIGHT0, GL_POSITION, dir);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    }
    // The picture drawn since, and the view put back.
    static std::vector<unsigned char> end_view()
    {
        std::vector<unsigned char> shot = draw_test::screen_rgb();
        glDisable(GL_LIGHT0);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        return shot;
    }
    decltype(car_lite) keep_lite{};
    float keep_dark = 0.0f;
};

TEST_F(Cars, MeshVerticesFollowTheProfileTables)
{
    struct row {
        int type, vertex;
        float x, y, z, s, t;
    } rows[] = {
        // Lower ring, right side, entry 3 of the car: station 11.5/50.4, height 0.
        {0, 3, 0.5f * 1.86944f, 0.0f, 4.56438f * (11.5f / 50.4f - 0.5f), 11.5f / 50.4f, 0.0f},
        // Lower ring, left side: vertex 12 is entry 7 (station 42.5, height 0).
        {5, 12, -0.5f * 1.86944f, 0.0f, 4.56438f * (42.5f / 50.4f - 0.5f), 42.5f / 50.4f, 34.0f / 256},
        // Upper ring, entry 4 at the roof: full height.
        {2, 24, 0.5f * 1.86944f, 1.21158f, 4.56438f * (29.2f / 50.4f - 0.5f), 29.2f / 50.4f, (68.0f + 33) / 256},
        // Upper ring, entry 0 of the car, width 0.9, height 5.2/13.5.
        {8, 20, 0.45f * 1.86944f, 1.21158f * 5.2f / 13.5f, 4.56438f * (0.9f / 50.4f - 0.5f), 0.9f / 50.4f,
         (136.0f + 33.0f * 5.2f / 13.5f) / 256},
        // The long vehicle's upper entry 1 on the left (vertex 38): station 0.05, height 1.
        {9, 38, -0.5f * 2.4f, 2.5f, 11.0f * (0.05f - 0.5f), 0.05f, (170.0f + 33) / 256},
    };
    for (const row &r : rows) {
        float mesh[40][5];
        build_car_mesh(mesh, r.type);
        const float *v = mesh[r.vertex];
        EXPECT_NEAR(v[0], r.x, 1e-4f) << r.type << " " << r.vertex;
        EXPECT_NEAR(v[1], r.y, 1e-4f) << r.type << " " << r.vertex;
        EXPECT_NEAR(v[2], r.z, 1e-4f) << r.type << " " << r.vertex;
        EXPECT_NEAR(v[3], r.s, 1e-4f) << r.type << " " << r.vertex;
        EXPECT_NEAR(v[4], r.t, 1e-4f) << r.type << " " << r.vertex;
    }
}

TEST_F(Cars, DayAndNightRanges)
{
    struct row {
        float dark;
        int lit;
        float distance;
        bool listed;
    } rows[] = {
        {0.3f, 1, 1800, true},   {0.3f, 1, 1900, false}, {0.3f, 0, 1900, false},
        {0.5f, 1, 20000, true},  {0.5f, 1, 46000, true}, {0.5f, 1, 46400, false},
        {0.5f, 0, 2000, false},  {0.5f, 0, 1800, true},
    };
    for (const row &r : rows) {
        dark_ratio = r.dark;
        reset_cars();
        add_car(1, r.distance * 0.6f, 0.0f, -r.distance * 0.8f, 0.0f, r.lit, 0, 1);
        EXPECT_EQ(cars_in_use, r.listed ? 1 : 0) << r.dark << " " << r.lit << " " << r.distance;
    }
}

TEST_F(Cars, SeedsEndingInEightOrNineAreRareVehicles)
{
    int rare = 0, common = 0;
    for (int seed = 8; seed < 10000; seed += 10)
        for (int s : {seed, seed + 1}) {
            reset_cars();
            add_car(s, 0, 0, 0, 0, 1, 0, 1);
            ASSERT_EQ(cars_in_use, 1);
            const int type = vec_car_any[0].type;
            if (randrat[s] <= 0.4f) {
                EXPECT_EQ(type, s % 10) << s;
                ++rare;
            } else {
                EXPECT_EQ(type, s % 8) << s;
                ++common;
            }
        }
    EXPECT_GT(rare, 0);
    EXPECT_GT(common, 0);
}

TEST_F(Cars, TailLightsShowBrakesAndTheRightSignal)
{
    dark_ratio = 0.8f;
    struct row {
        int brakes, blinker, signal_phase;
        float left, right;
    } rows[] = {
        {0, 1, 1, 0.5f, 0.5f}, {1, 1, 1, 1.0f, 1.0f}, {0, 2, 1, 0.5f, 0.0f},
        {0, 2, 0, 0.5f, 0.5f}, {1, 0, 1, 0.0f, 1.0f},
    };
    for (const row &r : rows) {
        reset_cars();
        add_car(3, 0.0f, 0.0f, -100.0f, 10.0f, 1, r.brakes, r.blinker);  // heading away from the camera
        car_signal_phase = r.signal_phase;
        lites.clear();
        draw_cars();
        ASSERT_EQ(lites.size(), 2u);
        for (const lite &l : lites) {
            EXPECT_EQ(l.r, 1.0f);
            EXPECT_EQ(l.g, 0.0f);
        }
        // The left light sits at -0.8 m to the car's right.
        const lite &left = lites[0], &right = lites[1];
        EXPECT_LT((left.x - right.x) * std::cos(0.1745f) + (left.z - right.z) * std::sin(0.1745f), 0.0f);
        EXPECT_EQ(left.a, r.left) << r.brakes << r.blinker << r.signal_phase;
        EXPECT_EQ(right.a, r.right) << r.brakes << r.blinker << r.signal_phase;
    }
    // Coming toward the camera: two white headlights.
    reset_cars();
    add_car(3, 0.0f, 0.0f, -100.0f, 180.0f, 1, 0, 1);
    lites.clear();
    draw_cars();
    ASSERT_EQ(lites.size(), 2u);
    EXPECT_EQ(lites[0].b, 1.0f);
    // By day no lights at all.
    dark_ratio = 0.2f;
    lites.clear();
    draw_cars();
    EXPECT_TRUE(lites.empty());
}

TEST_F(Cars, BodiesDrawnTogetherMatchEachMeshTurnedAndPlacedAlone)
{
    NEED_GL();
    bodies_by_day();
    // Cars of both body classes ahead of the camera, turned every way, lit from one side.
    const struct {
        int seed;
        float x, z, psi;
    } placed[] = {{0, -6, -30, 10}, {9, 4, -40, 100}, {3, 9, -25, 250}, {5, -3, -18, 300}};
    auto picture = [&](bool together) {
        begin_view();
        reset_cars();
        for (const auto &c : placed) add_car(c.seed, c.x, 0.0f, c.z, c.psi, 0, 0, 1);
        if (together) {
            draw_cars();
        } else {
            OGL_setstate(FOG_ON, 1, LIGHTING_ON, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_ON);
            OGL_bind(TEX_CARS, 0);
            for (int n = 0; n < cars_in_use; ++n) {
                const vec_car_any_struct &c = vec_car_any[n];
                glPushMatrix();
                glTranslatef(c.xyzpsidissqr[0], c.xyzpsidissqr[1], c.xyzpsidissqr[2]);
                glRotatef(c.xyzpsidissqr[3], 0.0f, -1.0f, 0.0f);
                draw_car_mesh(car_mesh[c.type]);
                glPopMatrix();
            }
        }
        return end_view();
    };
    picture(false);  // the first picture of the context settles its state
    const std::vector<unsigned char> alone = picture(false), together = picture(true);
    const draw_test::rgb_difference diff = draw_test::compare_rgb(alone, together);
    EXPECT_GT(diff.drawn, 4000) << "the cars are in the picture";
    EXPECT_LT(diff.differ, diff.drawn / 100) << "the same bodies, turned the same way, shaded alike";
}

// Bodies wholly outside the view or its scissor box are not handed to the driver, and the
// box's pixels are those of the whole view.
TEST_F(Cars, BodiesOutsideTheScissorBoxAreLeftOut)
{
    NEED_GL();
    bodies_by_day();
    // One behind the eye, then across the view, one turned across the middle; the last goes
    // out wherever it lies (the draw then leaves the driver's state as before).
    const struct {
        int seed;
        float x, z, psi;
    } placed[] = {{2, 0, 30, 0}, {0, -12, -30, 10}, {9, -1.5f, -40, 90}, {3, 9, -25, 250}, {5, 14, -35, 300}};
    const struct {
        int box[4];
        int drawn;
        bool shows;  // a car shows in the box
    } boxes[] = {{{0, 0, 512, 768}, 3, true}, {{512, 0, 512, 384}, 3, true}, {{0, 700, 1024, 68}, 1, false}};
    auto picture = [&](const int *box) {
        begin_view();
        reset_cars();
        for (const auto &c : placed) add_car(c.seed, c.x, 0.0f, c.z, c.psi, 0, 0, 1);
        if (box) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(box[0], box[1], box[2], box[3]);
        }
        draw_cars();
        glDisable(GL_SCISSOR_TEST);
        return end_view();
    };
    picture(nullptr);  // the first picture of the context settles its state
    const std::vector<unsigned char> whole = picture(nullptr);
    EXPECT_EQ(car_bodies_drawn, 4) << "the car behind the eye is left out";
    for (const auto &b : boxes) {
        const std::vector<unsigned char> cut = picture(b.box);
        EXPECT_EQ(car_bodies_drawn, b.drawn) << b.box[0] << " " << b.box[1];
        long inside = 0, drawn = 0, differ = 0;
        for (int y = b.box[1]; y < b.box[1] + b.box[3]; ++y)
            for (int x = b.box[0]; x < b.box[0] + b.box[2]; ++x) {
                const std::size_t p = (static_cast<std::size_t>(y) * 1024 + x) * 3;
                ++inside;
                drawn += whole[p] || whole[p + 1] || whole[p + 2];
                differ += whole[p] != cut[p] || whole[p + 1] != cut[p + 1] || whole[p + 2] != cut[p + 2];
            }
        EXPECT_EQ(differ, 0) << b.box[0] << " " << b.box[1] << ": the box's pixels as the whole view drew them";
        if (b.shows) {
            EXPECT_GT(drawn, inside / 200) << "cars show in the box";
        }
    }
}

TEST_F(Cars, TheListOnlyGrows)
{
    dark_ratio = 0.0f;
    reset_cars();
    for (int k = 0; k < 5; ++k) add_car(k, float(k), 0, 0, 0, 0, 0, 1);
    const std::size_t grown = vec_car_any.size();
    EXPECT_GE(grown, 5u);
    reset_cars();
    add_car(7, 1, 0, 0, 0, 0, 0, 1);
    EXPECT_EQ(cars_in_use, 1);
    EXPECT_EQ(vec_car_any.size(), grown);
    EXPECT_EQ(vec_car_any[1].xyzpsidissqr[0], 1.0f) << "a stale car stays beyond cars_in_use";
}

}  // namespace
