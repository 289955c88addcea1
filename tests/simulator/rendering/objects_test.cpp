// Object models: which commands the lists take and which stay per frame, the lists' drawing
// stream, the state cache, and an instance's level, lights, movie frames, smoke and hard quad.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_TRI_BATCH.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "draw_test.H"
#include "HL_CLOCK.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rendering_objects_test {

namespace {

// The object slots the fixture's models use: a loaded day and night texture, and one never loaded.
constexpr int DAY_TEX = TEX_OBJECTS.lo, NIGHT_TEX = TEX_OBJECTS.lo + 1, UNLOADED_TEX = TEX_OBJECTS.lo + 2;
const std::string BIND_DAY = "bind " + std::to_string(DAY_TEX) + " 0";

std::vector<std::string> calls;

std::string f2s(float v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.3g", v);
    return b;
}
void note(const std::string &s) { calls.push_back(s); }

obj_drawer recorder()
{
    obj_drawer d{};
    d.state = [](int f, int u, int l, int b, int dp, int m) {
        note("state " + std::to_string(f) + std::to_string(u) + std::to_string(l) + " " + std::to_string(b) + " " +
             std::to_string(dp) + " " + std::to_string(m));
    };
    d.bind = [](int t, int u) { note("bind " + std::to_string(t) + " " + std::to_string(u)); };
    d.gen_list = [] {
        static int n = 100;
        return ++n;
    };
    d.new_list = [](int l) { note("new " + std::to_string(l)); };
    d.end_list = [] { note("endlist"); };
    d.call_list = [](int l) { note("call " + std::to_string(l)); };
    d.delete_list = [](int l) { note("delete " + std::to_string(l)); };
    d.begin = [](int p) { note("begin " + std::to_string(p)); };
    d.end = [] { note("end"); };
    d.normal = [](const float *n) { note("normal " + f2s(n[0]) + " " + f2s(n[1]) + " " + f2s(n[2])); };
    d.colour = [](float r, float g, float b, float a) { note("colour " + f2s(r) + f2s(g) + f2s(b) + f2s(a)); };
    d.texcoord = [](float s, float t, int u) { note("st " + f2s(s) + " " + f2s(t) + " x" + std::to_string(u)); };
    d.unit_texcoord = [](int u, float s, float t) {
        note("unit" + std::to_string(u) + " " + f2s(s) + " " + f2s(t));
    };
    d.vertex = [](const float *p) { note("v " + f2s(p[0]) + " " + f2s(p[1]) + " " + f2s(p[2])); };
    d.shade = [](int flat) { note(flat ? "flat" : "smooth"); };
    d.material = [](int c, const float *v) { note("material " + std::to_string(c) + " " + f2s(v[0])); };
    d.depth = [](int on) { note(on ? "depth on" : "depth off"); };
    d.push = [](float x, float y, float z, float psi, float, float) {
        note("push " + f2s(x) + " " + f2s(y) + " " + f2s(z) + " " + f2s(psi));
    };
    d.pop = [] { note("pop"); };
    d.lite_init = [] { note("lite init"); };
    d.lite_setref = [](float, float, float, float) { note("lite ref"); };
    d.lite = [](float x, float y, float z, float r, float g, float b, int, int) {
        note("lite " + f2s(x) + " " + f2s(y) + " " + f2s(z) + " " + f2s(r) + f2s(g) + f2s(b));
    };
    d.lite_close = [] { note("lite close"); };
    d.lite_at = [](float x, float y, float z, float r, float g, float b) {
        note("lite at " + f2s(x) + " " + f2s(y) + " " + f2s(z) + " " + f2s(r) + f2s(g) + f2s(b));
    };
    d.puff = [](float x, float y, float z, float vy, float size, float life, int colour) {
        note("puff " + f2s(x) + " " + f2s(y) + " " + f2s(z) + " " + f2s(vy) + " " + f2s(size) + " " + f2s(life) + " " +
             std::to_string(colour));
    };
    return d;
}

vec_cmd_struct cmd(int code, float a = 0, float b = 0, float c = 0, float d = 0, float e = 0, float f = 0)
{
    return vec_cmd_struct{code, {a, b, c, d, e, f}};
}

class Objects : public ::testing::Test {
protected:
    obj_drawer keep = obj_gl;
    obj_frame_state keep_frame = obj_frame;
    int keep_env = add_env_avail;

    void SetUp() override
    {
        init_rand_rat();
        VEZEZU_set_constants();
        obj_gl = recorder();
        calls.clear();
        vec_MOD.clear();
        vec_INS.clear();
        ren.vram[DAY_TEX] = 1;
        ren.vram[NIGHT_TEX] = 1;
        ren.vram[UNLOADED_TEX] = 0;
        add_env_avail = 1;
        num_texes = 2;
        r_manual_lighting = g_manual_lighting = b_manual_lighting = rgb_gload = 1.0f;
        ren.view_xyz[0] = ren.view_xyz[1] = ren.view_xyz[2] = 0.0f;
        obj_frame = obj_frame_state{0, 0.0f, 0.0f, 0};
        clk.net_time = 0.0f;
        clk.elapsed_time = 0.0f;
    }
    void TearDown() override
    {
        obj_gl = keep;
        obj_frame = keep_frame;
        add_env_avail = keep_env;
        ren.vram[DAY_TEX] = ren.vram[NIGHT_TEX] = ren.vram[UNLOADED_TEX] = 0;
        vec_MOD.clear();
        vec_INS.clear();
    }
    int model(std::vector<vec_cmd_struct> cmds, int tex1 = DAY_TEX, int tex2 = NIGHT_TEX)
    {
        vec_MOD.push_back(zero_mod);
        vec_mod_struct &m = vec_MOD.back();
        m.tex1 = tex1;
        m.tex2 = tex2;
        m.vec_LOD.push_back(zero_lod);
        m.vec_LOD[0].dis_far_sqr = 1.0e8f;
        m.vec_LOD[0].vec_CMD = std::move(cmds);
        return static_cast<int>(vec_MOD.size()) - 1;
    }
    // The stream of one draw, without the list bookkeeping.
    std::vector<std::string> stream(int mod, int night, int kind)
    {
        calls.clear();
        obj_draw_lod(mod, 0, night, kind);
        std::vector<std::string> out;
        for (const std::string &c : calls)
            if (c.rfind("new", 0) != 0 && c != "endlist" && c.rfind("delete", 0) != 0) out.push_back(c);
        return out;
    }
};

const std::vector<vec_cmd_struct> house = {
    cmd(22), cmd(25, 0.8f, 0.7f, 0.6f), cmd(4), cmd(13, 0, 1, 0), cmd(17, 0, 0, 0, 0, 0), cmd(17, 1, 0, 0, 1, 0),
    cmd(17, 1, 1, 0, 1, 1), cmd(17, 0, 1, 0, 0, 1), cmd(21), cmd(2), cmd(15, 0, 0, 0, 1, 0, 0), cmd(15, 0, 5, 0, 1, 0, 0),
    cmd(19), cmd(29), cmd(3), cmd(13, 0, 0, 1), cmd(17, 0, 0, 0, 0, 0), cmd(17, 1, 0, 0, 1, 0), cmd(17, 1, 1, 0, 1, 1),
    cmd(21), cmd(30), cmd(1), cmd(14, 0, 9, 0, 1, 0.5f, 0), cmd(18), cmd(23)};

TEST_F(Objects, WhatTheListsTakeAndWhatStaysPerFrame)
{
    // A hard quad in a batch of two quads, then a plain quad, lights, smoke and a movie quad.
    const int m = model({cmd(5), cmd(13), cmd(17), cmd(17), cmd(17), cmd(17), cmd(13), cmd(17), cmd(17), cmd(17),
                         cmd(17), cmd(21), cmd(4), cmd(13), cmd(17), cmd(17), cmd(17), cmd(17), cmd(21), cmd(1),
                         cmd(14), cmd(18), cmd(6), cmd(7), cmd(8), cmd(16), cmd(16), cmd(16), cmd(16), cmd(20),
                         cmd(2), cmd(15), cmd(15), cmd(19), cmd(24), cmd(28), cmd(29), cmd(30), cmd(22), cmd(31)});
    struct row {
        int index, geometry, dynamic;
    } rows[] = {
        {0, 1, 1},   {1, 1, 1},   {2, 1, 1},   {5, 1, 1},    // the hard quad's normal and corners
        {6, 1, 0},   {7, 1, 0},   {10, 1, 0},  {11, 1, 0},   // the second quad of its batch: 13 and 17 after it
        {12, 1, 0},  {13, 1, 0},  {14, 1, 0},  {18, 1, 0},   // a plain quad
        {19, 0, 1},  {20, 0, 1},  {21, 0, 1},                // light points
        {22, 0, 1},  {23, 0, 1},                             // smoke
        {24, 0, 1},  {25, 0, 1},  {29, 0, 1},                // the movie quad
        {30, 1, 0},  {31, 1, 0},  {33, 1, 0},                // lines
        {34, 1, 0},  {35, 1, 0},  {36, 1, 0},  {37, 1, 0}, {38, 1, 0},  // attributes
        {39, 0, 0},  {40, 0, 0}, {-1, 0, 0},                 // a level marker; beyond the list
    };
    for (const row &r : rows) {
        EXPECT_EQ(obj_cmd_is_geometry(m, 0, r.index), r.geometry) << r.index;
        EXPECT_EQ(obj_cmd_stays_dynamic(m, 0, r.index), r.dynamic) << r.index;
    }
}

TEST_F(Objects, CompiledAndImmediateDrawingIssueTheSameStream)
{
    const int m = model(house);
    const std::vector<std::string> compiled = stream(m, 0, 0), immediate = stream(m, 0, 2);
    std::vector<std::string> unbound;
    for (const std::string &c : immediate)
        if (c.rfind("bind", 0) != 0) unbound.push_back(c);
    EXPECT_EQ(compiled, unbound);
    EXPECT_EQ(immediate[2], BIND_DAY);  // only drawing at once binds the day texture
    // The geometry in order: materials, faces with their normals, the lines' colours.
    const std::vector<std::string> expect_part = {"flat", "material 25 0.8", "begin 7", "normal 0 1 0",
                                                  "st 0 0 x1", "v 0 0 0"};
    auto at = std::find(compiled.begin(), compiled.end(), "flat");
    ASSERT_NE(at, compiled.end());
    std::vector<std::string> part;
    for (auto it = at; it != compiled.end() && part.size() < expect_part.size(); ++it)
        if (it->rfind("state", 0) != 0) part.push_back(*it);
    EXPECT_EQ(part, expect_part);
    EXPECT_NE(std::find(compiled.begin(), compiled.end(), "colour 1000.5"), compiled.end());
    EXPECT_NE(std::find(compiled.begin(), compiled.end(), "depth off"), compiled.end());
    // A list ends in the state it started in: replaying it leaves the cache true.
    std::vector<std::string> states;
    for (const std::string &c : compiled)
        if (c.rfind("state", 0) == 0) states.push_back(c);
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states.back(), "state 012 5 8 10");
    // Compiling again replaces the level's list, leaking none.
    calls.clear();
    const int old = vec_MOD[m].vec_LOD[0].dl_day;
    obj_draw_lod(m, 0, 0, 0);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "delete " + std::to_string(old)), calls.end());
    calls.clear();
    obj_drop_lists(m, 0);
    EXPECT_EQ(calls.size(), 1u);  // the day list; no night list was made
    EXPECT_EQ(vec_MOD[m].vec_LOD[0].dl_day, 0);
}

TEST_F(Objects, APrunedLevelLeavesNoPrimitiveOpen)
{
    // After compiling, a hard quad stays without its end; two in a row, then lines.
    const int m = model({cmd(5), cmd(13), cmd(17), cmd(17), cmd(17), cmd(17), cmd(5), cmd(13), cmd(17), cmd(17),
                         cmd(17), cmd(17), cmd(2), cmd(15), cmd(15), cmd(19), cmd(21)});
    const std::vector<std::string> s = stream(m, 0, 2);
    int depth = 0, most = 0;
    for (const std::string &c : s) {
        if (c.rfind("begin", 0) == 0) most = std::max(most, ++depth);
        if (c == "end") --depth;
        ASSERT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(most, 1);
}

TEST_F(Objects, WithoutANightTextureTheNightListIsTheDayList)
{
    struct night_case {
        int tex2, env;
        bool same;
    } cases[] = {{UNLOADED_TEX, 1, true}, {TEX_NONE, 1, true}, {NIGHT_TEX, 0, true}, {NIGHT_TEX, 1, false}};
    for (const night_case &c : cases) {
        add_env_avail = c.env;
        const int m = model(house, DAY_TEX, c.tex2);
        EXPECT_EQ(stream(m, 0, 0) == stream(m, 1, 0), c.same) << c.tex2 << " " << c.env;
        // Replaying at night binds the night texture on unit 1 only when it adds.
        const std::vector<std::string> replay = stream(m, 1, 1);
        const bool unit1 = std::find(replay.begin(), replay.end(), "bind " + std::to_string(c.tex2) + " 1") !=
                           replay.end();
        EXPECT_EQ(unit1, !c.same) << c.tex2;
        EXPECT_NE(std::find(replay.begin(), replay.end(), BIND_DAY), replay.end());
    }
    // Night texture coordinates go to every unit in use.
    const int m = model(house, DAY_TEX, NIGHT_TEX);
    const std::vector<std::string> night = stream(m, 1, 0);
    EXPECT_NE(std::find(night.begin(), night.end(), "st 0 0 x2"), night.end());
}

TEST_F(Objects, TheStateCacheSetsATypeOnce)
{
    struct cache_case {
        int tex1;
        std::vector<int> types;
        std::vector<std::string> states;
    } cases[] = {
        // Faces of a textured model, three times over, then lines: two changes.
        {DAY_TEX, {4, 4, 4, 2, 2}, {"state 012 5 8 10", "state 002 5 8 10"}},
        // No day texture: faces untextured with lighting on.
        {UNLOADED_TEX, {4, 4}, {"state 002 5 8 10"}},
        {DAY_TEX, {0, 0, 9}, {"state 012 5 8 10"}},
    };
    for (const cache_case &c : cases) {
        const int m = model({cmd(23)}, c.tex1, TEX_NONE);
        obj_draw_lod(m, 0, 0, 2);  // the flags of this model; the cache at type 0
        calls.clear();
        for (int t : c.types) obj_set_gl_state_for_cmd(t);
        EXPECT_EQ(calls, c.states) << c.tex1;
    }
}

TEST_F(Objects, AnInstanceDrawsTheLevelOfItsDistance)
{
    const int m = model({});
    vec_MOD[m].vec_LOD[0].dis_far_sqr = 2000.0f * 2000.0f;
    vec_MOD[m].vec_LOD[0].dl_day = 11;
    vec_MOD[m].vec_LOD.push_back(zero_lod);
    vec_MOD[m].vec_LOD[1].dis_near_sqr = 2000.0f * 2000.0f;
    vec_MOD[m].vec_LOD[1].dis_far_sqr = 8000.0f * 8000.0f;
    vec_MOD[m].vec_LOD[1].dl_day = 22;
    struct far_case {
        float x;
        const char *list;
    } cases[] = {{10.0f, "call 11"}, {2000.0f, "call 11"}, {2000.5f, "call 22"}, {8000.0f, "call 22"},
                 {8000.5f, nullptr}};
    for (const far_case &c : cases) {
        calls.clear();
        landuse_draw_instance(m, c.x, 0.0f, 0.0f, 0.0f);
        const bool drawn = std::find(calls.begin(), calls.end(), c.list ? c.list : "-") != calls.end();
        EXPECT_TRUE(c.list ? drawn : calls.empty()) << c.x;
    }
}

TEST_F(Objects, LightColourCodes)
{
    // Traffic lights at x 0 over a cycle and before time 0: 4 s green, 2 amber, 4 red.
    for (int t = -7; t <= 12; ++t) {
        clk.net_time = float(t) + 0.5f;
        float r = 9.7f, g = 9.7f, b = 9.7f;
        ASSERT_TRUE(obj_light_color(0.0f, 0.0f, &r, &g, &b));
        const int m = ((t % 10) + 10) % 10;
        const char *want = m < 4 ? "green" : m < 6 ? "amber" : "red";
        const char *got = r == 0.0f && g == 1.0f ? "green" : r == 1.0f && g == 1.0f ? "amber" : "red";
        EXPECT_STREQ(got, want) << t;
        EXPECT_EQ(b, 0.0f);
        // Three metres along, three seconds on.
        clk.net_time = float(t) - 3.0f + 0.5f;
        float r3 = 9.7f, g3 = 9.7f, b3 = 9.7f;
        obj_light_color(3.0f, 0.0f, &r3, &g3, &b3);
        EXPECT_EQ(r3, r);
        EXPECT_EQ(g3, g);
    }
    struct code_case {
        float x, z, t, r, g, b;
        bool lit;
        float out_r, out_g, out_b;
    } cases[] = {
        {0, 0, 0.0f, 0.5f, 0.2f, 0.1f, true, 0.5f, 0.2f, 0.1f},     // a plain light
        {0, 0, 0.0f, 9.8f, 9.8f, 9.8f, true, 1, 1, 1},              // strobe on at its step
        {0, 0, 0.05f, 9.8f, 9.8f, 9.8f, false, 1, 1, 1},            // and off between
        {4, 0, 0.06f, 9.8f, 9.8f, 9.8f, false, 1, 1, 1},            // its phase follows x
        {6, 0, 0.4f, 9.8f, 9.8f, 9.8f, true, 1, 1, 1},
        {0, 0, 0.0f, -0.5f, -0.3f, -0.1f, true, 0.5f, 0.3f, 0.1f},  // flashing: on, made positive
        {0, 0, 0.3f, -0.5f, -0.3f, -0.1f, false, -0.5f, -0.3f, -0.1f},
        {5, 7, 0.3f, -0.5f, -0.3f, -0.1f, true, 0.5f, 0.3f, 0.1f},  // its phase follows z
    };
    for (const code_case &c : cases) {
        clk.net_time = c.t;
        float r = c.r, g = c.g, b = c.b;
        EXPECT_EQ(obj_light_color(c.x, c.z, &r, &g, &b), c.lit) << c.r << " " << c.t;
        if (c.lit) {
            EXPECT_FLOAT_EQ(r, c.out_r) << c.r << " " << c.t;
            EXPECT_FLOAT_EQ(g, c.out_g);
            EXPECT_FLOAT_EQ(b, c.out_b);
        }
    }
    float r = 9.9f, g = 9.9f, b = 9.9f;
    EXPECT_TRUE(obj_light_color(2.0f, 0.0f, &r, &g, &b));
    EXPECT_FLOAT_EQ(r, pulse(2.0f));
    EXPECT_EQ(g + b, 0.0f);
}

TEST_F(Objects, MovieFramesAndCorners)
{
    struct frame_case {
        float t;
        int frame;
    } frames[] = {{0.0f, 0}, {1.0f, 3}, {11.0f, 33}, {11.5f, 34}, {13.0f, 34}, {13.5f, 1}, {-1.0f, 0}};
    for (const frame_case &c : frames) EXPECT_EQ(movie_frame(c.t), c.frame) << c.t;
    // Frame 7: column 2, row 1.
    const float s0 = 2 * 204.0f / 1024, t0 = 146.0f / 1024, s1 = s0 + 0.19921875f, t1 = t0 + 0.142578125f;
    const float want[4][2] = {{s1, t1}, {s1, t0}, {s0, t0}, {s0, t1}};
    for (int k = 0; k < 4; ++k) {
        float st[2];
        movie_corner(7.0f / 3.0f, k, st);
        EXPECT_FLOAT_EQ(st[0], want[k][0]) << k;
        EXPECT_FLOAT_EQ(st[1], want[k][1]) << k;
    }
    // By day the movie quad has its own coordinates only; at night unit 1 takes the frame.
    const int m = model({cmd(8), cmd(16, 0, 0, 0, 0.25f, 0.5f), cmd(16, 1, 0, 0), cmd(16, 1, 1, 0), cmd(16, 0, 1, 0),
                         cmd(20)});
    calls.clear();
    landuse_draw_instance(m, 0, 0, 0, 0);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "st 0.25 0.5 x1"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "state 012 6 8 10"), calls.end());
    obj_frame.night = 1;
    calls.clear();
    landuse_draw_instance(m, 0, 0, 0, 0);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "bind " + std::to_string(TEX_WORLD_MOVIE.lo) + " 1"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "unit0 0.25 0.5"), calls.end());
    int unit1 = 0;
    for (const std::string &c : calls) unit1 += c.rfind("unit1", 0) == 0;
    EXPECT_EQ(unit1, 4);
}

TEST_F(Objects, LightsAtNightSmokeWhenDue)
{
    const int m = model({cmd(1), cmd(14, 0, 9, 0, 0.5f, 0.5f, 0.5f), cmd(18), cmd(7, 1, 2, 3, 4), cmd(6, 0, 0, 0, 1)});
    auto count = [](const char *prefix) {
        int n = 0;
        for (const std::string &c : calls) n += c.rfind(prefix, 0) == 0;
        return n;
    };
    calls.clear();
    landuse_draw_instance(m, 100, 0, 0, 90);
    EXPECT_EQ(count("lite"), 0);  // by day no light points
    EXPECT_EQ(count("puff"), 0);  // no smoke outside its frames
    obj_frame.night = 1;
    obj_frame.smoke_due = 1;
    calls.clear();
    landuse_draw_instance(m, 100, 0, 0, 90);
    EXPECT_EQ(count("lite init"), 1);
    EXPECT_EQ(count("lite 0 9 0 0.5"), 1);
    EXPECT_EQ(count("lite close"), 1);
    // White smoke turned with the instance, black smoke in colour 29.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "puff 97 2 1 4 4 40 0"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "puff 100 0 0 1 1 10 29"), calls.end());
}

TEST_F(Objects, AHardQuadUnderATurnedInstance)
{
    // A deck 10 m by 2 m, 3 m up, its instance turned a quarter.
    const int m = model({cmd(5), cmd(13, 0, 1, 0), cmd(17, 0, 3, 0), cmd(17, 10, 3, 0), cmd(17, 10, 3, 2),
                         cmd(17, 0, 3, 2)});
    vec_INS.push_back(vec_ins_struct{m, {100.0f, 50.0f, 0.0f, 90.0f}, 0});
    struct deck_case {
        float mx, mz;  // the point in the model's frame
        int on;
    } cases[] = {{5, 1, 1}, {9.5f, 0.5f, 1}, {5, 3, 0}, {-1, 1, 0}, {1, 5, 0}};
    for (const deck_case &c : cases) {
        // Turned by 90 degrees the model's (x, z) lies at world offset (-z, x).
        const float px = 100.0f - c.mz, pz = c.mx;
        float top = 0.0f;
        EXPECT_EQ(obj_hard_surface_contact(m, 0, 0, 100, 50, 0, 90, px, pz, &top), c.on) << c.mx << " " << c.mz;
        if (c.on) {
            EXPECT_FLOAT_EQ(top, 53.0f);
        }
        EXPECT_EQ(obj_surface_at(px, pz, &top), c.on) << c.mx << " " << c.mz;
    }
}

}  // namespace

namespace {

// A level of one face of code prim with n vertices, vertex k at x = k, after a normal.
std::vector<vec_cmd_struct> face(int prim, int n)
{
    std::vector<vec_cmd_struct> c = {cmd(prim), cmd(13, 0, 0, 1)};
    for (int k = 0; k < n; ++k) c.push_back(cmd(17, float(k), float(k % 2), 0, 0.1f * k, 0));
    c.push_back(cmd(21));
    return c;
}

TEST_F(Objects, PlainFacesBecomeTrianglesInTheirWinding)
{
    struct tri_case {
        const char *name;
        std::vector<vec_cmd_struct> cmds;
        std::vector<int> order;  // the vertices of the triangles, by index; empty when not plain
        bool plain;
    } cases[] = {
        // Quads split across the diagonal the driver splits them on as a list draws them.
        {"quads", face(4, 8), {0, 1, 3, 1, 2, 3, 4, 5, 7, 5, 6, 7}, true},
        {"a hard quad", face(5, 4), {0, 1, 3, 1, 2, 3}, true},
        {"triangles, a stray vertex left out", face(3, 4), {0, 1, 2}, true},
        {"a triangle strip turns every other", face(11, 5), {0, 1, 2, 2, 1, 3, 2, 3, 4}, true},
        {"a quad strip", face(10, 6), {0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4}, true},
        {"a polygon", face(9, 5), {0, 1, 2, 0, 2, 3, 0, 3, 4}, true},
        {"a fan", face(12, 4), {0, 1, 2, 0, 2, 3}, true},
        {"lines", {cmd(2), cmd(15, 0, 0, 0, 1, 1, 1), cmd(15, 1, 0, 0, 1, 1, 1), cmd(19)}, {}, false},
        {"a material", {cmd(24, 1, 1, 1), cmd(4), cmd(13, 0, 1, 0), cmd(17), cmd(17), cmd(17), cmd(17), cmd(21)}, {}, false},
        {"depth off", {cmd(29), cmd(4), cmd(13, 0, 1, 0), cmd(17), cmd(17), cmd(17), cmd(17), cmd(21)}, {}, false},
        {"smooth shading", {cmd(23), cmd(4), cmd(13, 0, 1, 0), cmd(17), cmd(17), cmd(17), cmd(17), cmd(21)}, {}, false},
        {"a vertex before any normal", {cmd(4), cmd(17), cmd(17), cmd(17), cmd(17), cmd(21)}, {}, false},
        {"a polygon longer than the batch takes", face(9, tri_batch::kPrimMax + 1), {}, false},
    };
    for (const tri_case &c : cases) {
        SCOPED_TRACE(c.name);
        const int m = model(c.cmds);
        tri_batch out;
        out.begin(GL_TRIANGLES);
        out.vertex(0, 0, 0), out.vertex(1, 0, 0), out.vertex(0, 1, 0);
        out.end();
        EXPECT_EQ(obj_level_triangles(m, 0, &out), c.plain);
        std::vector<int> order;
        const std::vector<float> &p = out.points(), &n = out.normals(), &st = out.paint();
        for (size_t v = 0; v < p.size() / 3; ++v) {
            order.push_back(static_cast<int>(p[3 * v]));
            EXPECT_FLOAT_EQ(n[3 * v + 2], 1.0f);
            EXPECT_FLOAT_EQ(st[2 * v], 0.1f * p[3 * v]);
        }
        EXPECT_EQ(order, c.order);
    }
}


// Lines go with the faces when asked for: in the colour a list compiled now gives them and
// under the normal in force, a stray end left out as GL leaves it.
TEST_F(Objects, LinesAfterAFaceAreKeptInTheirColourUnderTheNormalInForce)
{
    std::vector<vec_cmd_struct> c = face(4, 4);
    c.insert(c.end(), {cmd(13, 0, 1, 0), cmd(2), cmd(15, 0, 0, 0, 1, 0.5f, 0.25f), cmd(15, 1, 2, 3, 1, 0.5f, 0.25f),
                       cmd(15, 5, 5, 5, 1, 1, 1), cmd(19)});
    const int edged = model(c);
    const int bare = model({cmd(2), cmd(15, 0, 0, 0, 1, 1, 1), cmd(15, 1, 0, 0, 1, 1, 1), cmd(19)});
    r_manual_lighting = 0.5f;
    tri_batch faces;
    std::vector<obj_line_vertex> lines;
    ASSERT_TRUE(obj_level_triangles(edged, 0, &faces, &lines));
    EXPECT_EQ(faces.triangles(), 2);
    ASSERT_EQ(lines.size(), 2u);
    const float want[2][10] = {{0.5f, 0.5f, 0.25f, 0.5f, 0, 1, 0, 0, 0, 0}, {0.5f, 0.5f, 0.25f, 0.5f, 0, 1, 0, 1, 2, 3}};
    for (int v = 0; v < 2; ++v) {
        const float got[10] = {lines[v].r,  lines[v].g,  lines[v].b, lines[v].a, lines[v].nx,
                               lines[v].ny, lines[v].nz, lines[v].x, lines[v].y, lines[v].z};
        for (int k = 0; k < 10; ++k) EXPECT_FLOAT_EQ(got[k], want[v][k]) << v << " " << k;
    }
    // Not asked for, or lit before any normal: the level keeps its list.
    EXPECT_FALSE(obj_level_triangles(edged, 0, &faces));
    EXPECT_FALSE(obj_level_triangles(bare, 0, &faces, &lines));
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(faces.triangles(), 0);
}

// Batched, an instance with only faces makes no list call; one with lights keeps its
// per-frame commands, drawn after the faces, in place of its list: its lights are gathered
// at their places with no matrix of its own, unless it also shows movie quads.
TEST_F(Objects, ABatchTakesPlainFacesAndKeepsThePerFrameCommands)
{
    const int plain = model(face(4, 4));
    std::vector<vec_cmd_struct> lit = face(4, 4);
    lit.insert(lit.end(), {cmd(1), cmd(14, 1, 9, 0, 1, 0.5f, 0), cmd(18)});
    const int lamp = model(lit);
    const int lined = model({cmd(2), cmd(15, 0, 0, 0, 1, 1, 1), cmd(15, 1, 0, 0, 1, 1, 1), cmd(19)});
    std::vector<vec_cmd_struct> screen = lit;
    screen.insert(screen.end(), {cmd(8), cmd(16, 0, 0, 0, 0, 0), cmd(16, 0, 1, 0, 0, 1), cmd(16, 1, 1, 0, 1, 1),
                                 cmd(16, 1, 0, 0, 1, 0), cmd(20)});
    const int movie = model(screen);
    std::vector<vec_cmd_struct> edges = face(4, 4);
    edges.insert(edges.end(), {cmd(2), cmd(15, 0, 0, 0, 1, 1, 1), cmd(15, 1, 0, 0, 1, 1, 1), cmd(19)});
    const int edged = model(edges);
    // Compiled, then only the per-frame commands kept, as the reader finishes a model.
    for (int m : {plain, lamp, lined, movie, edged}) {
        obj_draw_lod(m, 0, 0, 0);
        obj_draw_lod(m, 0, 1, 0);
        std::vector<vec_cmd_struct> &c = vec_MOD[m].vec_LOD[0].vec_CMD, kept;
        for (int k = 0; k < static_cast<int>(c.size()); ++k)
            if (obj_cmd_stays_dynamic(m, 0, k)) kept.push_back(c[k]);
        c.swap(kept);
    }
    auto list = [](int m) { return "call " + std::to_string(vec_MOD[m].vec_LOD[0].dl_nit); };
    obj_frame.night = 1;
    if (!draw_test::gl_current()) GTEST_SKIP() << "no display";
    calls.clear();
    obj_batch_begin();
    landuse_draw_instance(plain, 10, 0, 0, 0);
    landuse_draw_instance(lamp, 20, 0, 0, 90);
    landuse_draw_instance(lined, 30, 0, 0, 0);
    landuse_draw_instance(movie, 40, 0, 0, 0);
    landuse_draw_instance(edged, 50, 0, 0, 0);
    const std::vector<std::string> during = calls;
    obj_batch_end();
    const std::vector<std::string> after(calls.begin() + during.size(), calls.end());
    auto has = [](const std::vector<std::string> &v, const std::string &s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    };
    EXPECT_FALSE(has(during, list(plain)));
    EXPECT_FALSE(has(during, list(lamp)));
    EXPECT_TRUE(has(during, list(lined)));  // lines before any normal stay in their list
    EXPECT_FALSE(has(during, list(edged)));
    EXPECT_FALSE(has(after, list(lamp)));
    // Dropped, a level's faces go with its lists: it draws from its list again.
    obj_drop_lists(plain, 0);
    vec_MOD[plain].vec_LOD[0].dl_day = vec_MOD[plain].vec_LOD[0].dl_nit = 77;
    calls.clear();
    obj_batch_begin();
    landuse_draw_instance(plain, 10, 0, 0, 0);
    obj_batch_end();
    EXPECT_TRUE(has(calls, "call 77"));
    // Turned by 90 degrees the light's model (x, z) = (1, 0) lies at world offset (0, 1).
    EXPECT_TRUE(has(after, "lite at 20 9 1 10.50"));
    EXPECT_FALSE(has(after, "push 20 0 0 90"));
    EXPECT_TRUE(has(after, "push 40 0 0 0"));
    EXPECT_TRUE(has(after, "lite 1 9 0 10.50"));
    EXPECT_FALSE(has(after, "push 10 0 0 0"));  // nothing per frame: no matrix either
}

}  // namespace

}  // namespace rendering_objects_test
