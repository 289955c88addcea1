// The road pass with recording drawers: what is drawn under each setting and plug-in
// answer, the water frame, bridges, towers' wires, the cars along their roads and the
// road surface under the aircraft.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "draw_test.H"
#include "flat_terrain.H"
#include "kestovar_plugin.h"
#include "screen_shot.H"
#include "HL_CLOCK.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rendering_roads_test {

namespace {

std::string trace;  // S strip, Q quads, v vertex, W wall, T tower, L wire, C car, B<tex>, e end
// Phases handed to the plug-in hook, in call order, so a test can check both that the hook ran and
// where it ran.
std::vector<int> hooks;
std::vector<std::vector<float>> cars;  // seed, x, y, z, psi

// One cross-section of a ribbon: data[0..2] and data[3..5] are its two edges, 20 units apart in x
// and level at height 0. data[7] is the step that a car's movement is divided by, and data[8] is
// the mark: -999 ends a line, and 2 makes the segment starting here a bridge. Two successive
// points make one segment, so point(0, 0, 1) followed by point(0, -50, -999) covers x -10 to 10
// and z 0 to -50.
vec_lin_struct point(float x, float z, float kind, float step = 1.0f)
{
    vec_lin_struct p = zero_lin;
    p.data[0] = x - 10.0f, p.data[1] = 0.0f, p.data[2] = z;
    p.data[3] = x + 10.0f, p.data[4] = 0.0f, p.data[5] = z;
    p.data[6] = 0.0f, p.data[7] = step, p.data[8] = kind;
    p.data[10] = 1.0f;
    return p;
}

// A tower stands on one spot, so both edges hold the same x and z. data[9..11] link it to the
// tower its wires run to: the cell's two indices, then the place in that cell's power list. A mark
// of -999 means no wires leave this tower, whatever its link says.
vec_lin_struct tower(float x, float z, float kind, int ti, int tj, int tk)
{
    vec_lin_struct p = zero_lin;
    p.data[0] = p.data[3] = x, p.data[2] = p.data[5] = z;
    p.data[8] = kind;
    p.data[9] = float(ti), p.data[10] = float(tj), p.data[11] = float(tk);
    return p;
}

// The entries are matched to road_drawer's members by position, so their order must follow that
// struct. State, normal and colour calls leave no mark, which keeps the traces short enough to
// compare as text.
const road_drawer recorder = {
    [](int, int, int, int, int, int) {},
    [](int prim) { trace += prim == GL_QUAD_STRIP ? "S" : "Q"; },
    [] { trace += "e "; },
    [](const float *, float, float, int, float, float) { trace += "v"; },
    [](const float *) {},
    [](int tex, int unit) {
        // Only binds on texture unit 0 are written down; a bind on another unit would otherwise
        // break the exact strings the water and bridge tests compare.
        if (unit == 0) trace += "B" + std::to_string(tex) + " ";
    },
    [](const float *, const float *, const float *, const float *, float, float, float, float) { trace += "W"; },
    [](int, float) {},
    [](const float *, float, float) { trace += "T"; },
    [](const float *, const float *) { trace += "L"; },
    [](int seed, float x, float y, float z, float psi) { cars.push_back({float(seed), x, y, z, psi}); },
};

// Swaps the pass's drawer and the program's services for recorders, and gives each test flat
// ground, empty line lists and a known window of visible cells. The real drawer stays in keep_gl,
// where the picture test fetches it for comparison.
class Roads : public draw_test::DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        keep_gl = road_gl;
        keep_services = ren_services;
        road_gl = recorder;
        ren_services.plugin_draw_hook = [](int phase) {
            hooks.push_back(phase);
            // Only the phase before the vectors gets the test's chosen answer; any other phase is
            // answered 1. The lambda captures nothing, which is why hook6 has to be a static
            // member.
            return phase == KV_PHASE_VECTORS_BEFORE ? hook6 : 1;
        };
        trace.clear(), hooks.clear(), cars.clear();
        hook6 = 1;
        prg.planet = 0;
        con.nmtomtrs = 1852.0f, con.sm_to_nm = 0.868976f, con.degtorad = 0.0174532925f, con.pi = 3.14159265f;
        fill_trig_tables();
        // The visibility table is global, so it is copied before being wiped and put back in
        // TearDown. Only cells 200 to 250 by 180 to 220 are then marked visible; lines a test
        // expects to see drawn must lie in that window, or the test must widen it.
        std::memcpy(keep_inrange, regn_inrange, sizeof keep_inrange);
        std::memset(regn_inrange, 0, sizeof regn_inrange);
        flat_terrain(0.0f);
        regn_lines_clear();
        ren.i1_plot = 200, ren.i2_plot = 250, ren.j1_plot = 180, ren.j2_plot = 220;
        for (int i = 200; i <= 250; ++i)
            for (int j = 180; j <= 220; ++j) regn_inrange[i][j] = 1;
        ren.view_xyz[0] = ren.view_xyz[1] = ren.view_xyz[2] = 0.0f;
        set.draw_vectors = 1, set.show_cars = 1;
        clk.prd = 0.05f;
        flt[0].i = flt[0].j = 0;
        road_set_water_phase(0.0f);
    }
    void TearDown() override
    {
        road_gl = keep_gl;
        ren_services = keep_services;
        std::memcpy(regn_inrange, keep_inrange, sizeof keep_inrange);
        regn_lines_clear();
        set.draw_vectors = set.show_cars = 0;
        DrawTest::TearDown();
    }
    static int hook6;
    road_drawer keep_gl{};
    rendering_services keep_services{};
    region_kept keep_region;
    char keep_inrange[REGN_I][REGN_J];
};
int Roads::hook6 = 1;

// A road with a car, a river and a tower in view.
void lay_out_some_of_everything()
{
    // The first two points start segments and the third only closes the line. The car begins
    // halfway along segment 0 at speed 0.9.
    regn_lines[225][200].roads = {point(0, 0, 1), point(0, -50, 1), point(0, -100, -999)};
    regn_lines[225][200].cars = {{0, 0.5f, 0.9f}};
    regn_lines[226][200].river = {point(100, 0, 1), point(100, -50, -999)};
    // The first tower links to entry 1 of its own cell's list, which is the second tower, so there
    // is one span to hang wires on.
    regn_lines[227][200].power = {tower(200, 0, 1, 227, 200, 1), tower(200, -300, -999, 0, 0, 0)};
}

// Runs one whole frame, drawing and then update, for each combination of setting and plug-in
// answer. An answer of 0 before the vectors suppresses the ribbons alone: towers and cars are
// still drawn and the cars still move. With draw_vectors at 0 the first hook is not even called,
// but the one after the vectors is.
TEST_F(Roads, SettingsAndThePlugInsAnswerChooseWhatIsDrawn)
{
    struct row {
        int draw_vectors, hook6;
        std::vector<int> hooks;
        bool ribbons, towers, cars;
    } rows[] = {
        {0, 1, {KV_PHASE_VECTORS_AFTER}, false, false, false},
        {1, 0, {KV_PHASE_VECTORS_BEFORE, KV_PHASE_VECTORS_AFTER}, false, true, true},
        {1, 1, {KV_PHASE_VECTORS_BEFORE, KV_PHASE_VECTORS_AFTER}, true, true, true},
    };
    for (const row &r : rows) {
        // Laid out afresh for each row, because the update moves the car and the checks below
        // expect it to start from 0.5.
        lay_out_some_of_everything();
        set.draw_vectors = r.draw_vectors;
        hook6 = r.hook6;
        trace.clear(), hooks.clear(), cars.clear();
        road_set_water_phase(0.25f);
        draw_water_roads();
        road_frame_update();
        EXPECT_EQ(hooks, r.hooks) << r.draw_vectors << r.hook6;
        EXPECT_EQ(trace.find('S') != std::string::npos, r.ribbons) << trace;
        EXPECT_EQ(trace.find('T') != std::string::npos, r.towers) << trace;
        EXPECT_EQ(cars.size(), r.cars ? 1u : 0u);
        // The water moves only while the rivers are drawn; the cars while they are shown.
        EXPECT_EQ(road_water_phase() != 0.25f, r.ribbons);
        // When it moves, the car goes from 0.5 to 0.5 + 0.9 * 0.05 / 1 = 0.545: speed times the
        // frame period, divided by the segment's step.
        EXPECT_EQ(regn_lines[225][200].cars[0].frac != 0.5f, r.cars);
    }
}

// The ribbons as immediate mode draws them, vertex by vertex: what the pass's own drawer,
// which gathers them into arrays, must match.
const road_drawer immediate = {
    [](int fog, int units, int lighting, int blend, int depth, int mask) {
        OGL_setstate(fog, units, lighting, blend, depth, mask);
    },
    [](int prim) { glBegin(GLenum(prim)); },
    [] { glEnd(); },
    [](const float *p, float s, float t, int unit1, float s1, float t1) {
        glMultiTexCoord2f(GL_TEXTURE0, s, t);
        if (unit1) glMultiTexCoord2f(GL_TEXTURE1, s1, t1);
        glVertex3fv(p);
    },
    [](const float *n) { glNormal3fv(n); },
    [](int tex, int unit) { OGL_bind(tex, unit); },
    [](const float *a, const float *b, const float *c, const float *d, float s1, float t1, float s2, float t2) {
        OGL_3dquad_st(a, b, c, d, s1, t1, s2, t2);
    },
    [](int index, float alpha) { OGL_setcolorINDEX(index, alpha); },
    [](const float *, float, float) {},
    [](const float *, const float *) {},
    [](int, float, float, float, float) {},
};

// Draws the same lines through two drawers and compares the screens. The layout has no towers or
// cars because the immediate drawer ignores both, and the real one would then differ for a reason
// that has nothing to do with the ribbons.
TEST_F(Roads, RibbonsGatheredIntoArraysDrawAsVertexByVertex)
{
    NEED_GL();
    // A road turning over a bridge, a trail, a railway and a river, seen from above and lit
    // from one side.
    vec_lin_struct bent = point(60, -120, 1);
    // The edges at 40 and 70 replace the 50 and 70 that point() gave, so the road widens from 20
    // to 30 units at the bend and its two sides are no longer parallel.
    bent.data[0] = 40, bent.data[3] = 70, bent.data[9] = 0.3f, bent.data[10] = 0.95f;
    regn_lines[225][200].roads = {point(0, 0, 1), point(0, -50, 3), point(10, -100, 2), bent, point(60, -180, -999)};
    regn_lines[226][200].trails = {point(-80, 40, 1), point(-60, -60, 1), point(-90, -150, -999)};
    regn_lines[227][201].rails = {point(120, 50, 1), point(140, -200, -999)};
    regn_lines[228][200].river = {point(-150, 60, 1, 0.2f), point(-140, -60, 1, 0.5f), point(-160, -190, -999, 0.9f)};
    regn_lines[225][200].cars.clear();
    set.show_cars = 0;
    auto picture = [&](const road_drawer &with) {
        road_gl = with;
        glViewport(0, 0, 1024, 768);
        glDisable(GL_SCISSOR_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-0.5, 0.5, -0.375, 0.375, 1.0, 2000.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
        // With the quarter turn above, this puts the eye 400 units over x 0, z -70, looking
        // straight down. The frustum then covers 400 * 0.5 = 200 units to either side and 400 *
        // 0.375 = 150 up and down the picture, so x -200 to 200 and z -220 to 80, which holds all
        // the lines laid out above.
        glTranslatef(0.0f, -400.0f, 70.0f);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFogi(GL_FOG_MODE, GL_LINEAR);  // the ribbons' state fogs: far beyond them
        glFogf(GL_FOG_START, 5000.0f);
        glFogf(GL_FOG_END, 6000.0f);
        glEnable(GL_LIGHT0);
        const float dir[4] = {0.5f, 0.8f, 0.2f, 0.0f}, white[4] = {1, 1, 1, 1};
        // OpenGL transforms a light's direction by the modelview matrix current at this call, so
        // it must come after the camera is set for the direction to be meant in world axes.
        glLightfv(GL_LIGHT0, GL_POSITION, dir);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
        ren.rgb_water[0] = 0.2f, ren.rgb_water[1] = 0.5f, ren.rgb_water[2] = 0.9f;
        draw_water_roads();
        std::vector<unsigned char> shot = draw_test::screen_rgb();
        glDisable(GL_LIGHT0);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        return shot;
    };
    picture(immediate);  // the first picture of the context settles its state
    const std::vector<unsigned char> one_by_one = picture(immediate), gathered = picture(keep_gl);
    const draw_test::rgb_difference diff = draw_test::compare_rgb(one_by_one, gathered);
    // Without a floor on the drawn pixels, two black screens would count as a perfect match. The
    // next check then tolerates differences in under one percent of them.
    EXPECT_GT(diff.drawn, 20000) << "the ribbons are in the picture";
    EXPECT_LT(diff.differ, diff.drawn / 100) << "the same ribbons, decks, walls and shading";
}

// The frame is the phase times 16, rounded down, added to texture 238: 0.46 * 16 = 7.36 gives 245,
// and 0.999 * 16 = 15.98 gives 253, the last one.
TEST_F(Roads, TheWaterPhasePicksOneOfSixteenFrames)
{
    regn_lines[226][200].river = {point(100, 0, 1), point(100, -50, -999)};
    struct row {
        float phase;
        const char *bound;
    } rows[] = {{0.0f, "B238 "}, {0.999f, "B253 "}, {0.5f, "B246 "}, {0.46f, "B245 "}};
    for (const row &r : rows) {
        trace.clear();
        road_set_water_phase(r.phase);
        draw_water_roads();
        // The five characters are one whole bind entry with its space, so this also requires the
        // water texture to be the first thing bound.
        EXPECT_EQ(trace.substr(0, 5), r.bound) << r.phase;
    }
}

// A point's mark governs the segment that starts there. The marks 1, 2, 2, 1 therefore give a
// strip, two bridge segments and another strip, each strip being closed and restarted around the
// bridge.
TEST_F(Roads, BridgesAreDecksWithWallsBetweenStrips)
{
    regn_lines[225][200].roads = {point(0, 0, 1), point(0, -50, 2), point(0, -100, 2), point(0, -150, 1),
                                  point(0, -200, -999)};
    draw_water_roads();
    const std::string roads = trace.substr(trace.find("B255"));
    // Both bridge segments share one run of quads, each with four deck vertices followed by its
    // two side walls. The walls come before the closing e, so a drawer's wall function is called
    // inside an open primitive and must not begin one of its own.
    EXPECT_EQ(roads.substr(0, roads.find("B257")), "B255 Svvvve B256 QvvvvWWvvvvWWe B255 Svvvve ");
    // Only the two ribbons on either side count as strips; the bridge's quads do not.
    EXPECT_EQ(road_strips, 2);
}

// The surface is found by road_frame_update from the aircraft's own cell. It works with nothing
// drawn, with the cell outside the visible window and with the plug-in refusing the ribbons.
TEST_F(Roads, TheAircraftOnARoadTrailOrBridgeButNotARiverIsOnSurface154)
{
    struct row {
        const char *what;
        int kind;
        float mark;
        int surface;
    } rows[] = {
        {"a road", 0, 1, TEX_RWY_PAVEMENT},    {"a bridge", 0, 2, TEX_RWY_PAVEMENT},
        {"a trail", 1, 1, TEX_RWY_PAVEMENT},   {"a railway", 2, 3, TEX_RWY_PAVEMENT},
        {"a river", 5, 1, SURFACE_TERRAIN},
    };
    for (const row &r : rows) {
        regn_lines_clear();
        regn_lines[100][100].list(r.kind) = {point(0, 0, r.mark), point(0, -50, -999)};
        flt[0].i = 100, flt[0].j = 100;  // a cell out of view: it need not be drawn
        // Inside the segment, which spans x -10 to 10 and z 0 to -50. The later x of 15 is 5 units
        // past its edge.
        flt[0].x = 2.0f, flt[0].z = -20.0f;
        env.surf_tex = SURFACE_TERRAIN, env.rwy_wrl_over = -999;
        hook6 = 0;
        road_frame_update();
        EXPECT_EQ(env.surf_tex, r.surface) << r.what;
        flt[0].x = 15.0f;  // beside the strip
        // Reset before the second update so that a surface left over from the first cannot be
        // mistaken for a fresh answer.
        env.surf_tex = SURFACE_TERRAIN;
        road_frame_update();
        EXPECT_EQ(env.surf_tex, SURFACE_TERRAIN) << r.what;
    }
}

// A car that overruns its segment is placed exactly on the boundary, and the excess is dropped:
// 0.99 + 1.1 * 0.05 = 1.045 becomes 0 on the next segment. Where the line ends, or another line
// begins, it stays on its segment at 0 or 1 and its speed changes sign.
TEST_F(Roads, CarsMoveOnOrTurnBackAtTheirLinesEnds)
{
    cell_lines_struct c;
    c.roads = {point(0, 0, 1), point(0, -50, 1), point(0, -100, -999), point(0, -150, 1), point(0, -200, -999)};
    c.roads[1].data[7] = 0.0f;  // a step too short to divide by
    struct row {
        const char *what;
        car_slot_struct from, to;
    } rows[] = {
        {"on to the next segment", {0, 0.99f, 1.1f}, {1, 0.0f, 1.1f}},
        {"back to the previous", {1, 0.001f, -0.9f}, {0, 1.0f, -0.9f}},
        {"turns at the line's start", {0, 0.01f, -1.1f}, {0, 0.0f, 1.1f}},
        {"turns at a line's last point", {3, 0.99f, 0.9f}, {3, 1.0f, -0.9f}},
        {"turns where the next line starts", {3, 0.01f, -0.9f}, {3, 0.0f, 0.9f}},
        {"a zero step ends its segment", {1, 0.5f, 0.9f}, {1, 1.0f, -0.9f}},
        {"moves along", {0, 0.5f, 0.9f}, {0, 0.545f, 0.9f}},
    };
    for (const row &r : rows) {
        c.cars.assign(4, car_slot_struct{0, 0.5f, 0.9f});
        c.cars[0] = r.from;
        advance_cars(c, 0.05f);
        EXPECT_EQ(c.cars[0].seg, r.to.seg) << r.what;
        EXPECT_NEAR(c.cars[0].frac, r.to.frac, 1e-4f) << r.what;
        EXPECT_EQ(c.cars[0].speed, r.to.speed) << r.what;
    }
}

// The limit is a square around the viewer, not a circle, and its edge is excluded. At 3703 units
// along both axes a tower is over 5200 away in a straight line and still gets its wires, while one
// at exactly 3704 along x gets none. A link is followed only if its cell lies in the region and
// its list has that entry.
TEST_F(Roads, WiresOnlyInsideTwoMilesAlongLinksThatHold)
{
    const float R2 = 2.0f * 1852.0f;
    struct row {
        const char *what;
        float x, z, mark;
        int ti, tj, tk;
        int wires;
    } rows[] = {
        {"near, linked", 100, 0, 1, 227, 201, 0, 1},
        {"on the square's edge", R2, 0, 1, 227, 201, 0, 0},
        {"just inside", R2 - 1, -R2 + 1, 1, 227, 201, 0, 1},
        {"a line's last tower", 100, 0, -999, 227, 201, 0, 0},
        {"a link into an emptied cell", 100, 0, 1, 230, 201, 0, 0},
        {"a link past its cell's list", 100, 0, 1, 227, 201, 1, 0},
        {"a link outside the region", 100, 0, 1, 900, -4, 0, 0},
    };
    for (const row &r : rows) {
        regn_lines_clear();
        // The distant towers are put in cells farther out, 262 and 236, which is why the visible
        // window is widened just below.
        const int i = r.x > 1000 ? 262 : 227, j = r.z < -1000 ? 236 : 200;
        for (int a = 200; a <= 270; ++a)
            for (int b = 180; b <= 240; ++b) regn_inrange[a][b] = 1;
        ren.i2_plot = 270, ren.j2_plot = 240;
        regn_lines[i][j].power = {tower(r.x, r.z, r.mark, r.ti, r.tj, r.tk)};
        // The tower the good links point to. Its own mark is -999, so it adds no wires to the
        // count.
        regn_lines[227][201].power = {tower(100, -400, -999, 0, 0, 0)};
        trace.clear();
        draw_water_roads();
        EXPECT_EQ(road_wires, r.wires) << r.what;
        // road_wires counts spans between towers, and each span is drawn as four separate wires.
        EXPECT_EQ(std::count(trace.begin(), trace.end(), 'L'), 4 * r.wires) << r.what;
    }
}

// Drawing must not advance anything, since a frame may draw the scene more than once. All movement
// belongs to road_frame_update, which runs once here before the passes.
TEST_F(Roads, DrawingTwiceOrOnceLeavesTheSameCarsAndPhase)
{
    lay_out_some_of_everything();
    road_frame_update();
    const float phase = road_water_phase();
    const float frac = regn_lines[225][200].cars[0].frac;
    std::vector<std::vector<float>> once;
    for (int passes : {1, 3}) {
        cars.clear();
        for (int k = 0; k < passes; ++k) draw_water_roads();
        EXPECT_EQ(road_water_phase(), phase);
        EXPECT_EQ(regn_lines[225][200].cars[0].frac, frac);
        // The layout has one car, so the last record is that car as the final pass drew it; after
        // three passes it must match the single pass exactly.
        std::vector<std::vector<float>> last(cars.end() - 1, cars.end());
        if (passes == 1) once = last;
        EXPECT_EQ(last, once);
    }
}

}  // namespace

}  // namespace rendering_roads_test
