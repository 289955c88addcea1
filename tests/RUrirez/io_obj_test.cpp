// Scenery objects: model keys and sharing, the object file reader of both versions with
// its batching and level switches, the simulator's finish (textures, colour checks, face
// normals, compiled lists, pruning), missing and damaged files, and the built-in shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IO_OBJ.H"
#include "IO_UTILS.H"
#include "io_temp_dir.H"

namespace {

std::vector<int> cmds_of(int mod, int lod = 0)
{
    std::vector<int> v;
    for (const vec_cmd_struct &c : vec_MOD[mod].vec_LOD[lod].vec_CMD) v.push_back(c.cmd);
    return v;
}

int count_of(const std::vector<int> &v, int code)
{
    int n = 0;
    for (int c : v) n += c == code;
    return n;
}

struct compile_log {
    std::vector<std::string> calls;
    int resets = 0;
};
compile_log *active_log = nullptr;

class ObjectFile : public ::testing::Test {
protected:
    io_temp_dir tmp;
    alert_recorder alerts;
    compile_log log;
    obj_sim_links keep_links = obj_sim;

    void SetUp() override
    {
        app_id = APP_TERRASHAPER;
        vec_MOD.clear();
        vec_INS.clear();
        inf_use = 0;
        active_log = &log;
        obj_sim = obj_sim_links{};
        obj_sim.terrain_height = [](float x, float z) { return 0.01f * x + 0.02f * z; };
        obj_sim.load_tex = [](int, const char *, int) { return 1; };
        obj_sim.draw_lod = [](int mod, int lod, int night, int kind) {
            active_log->calls.push_back(std::to_string(mod) + "/" + std::to_string(lod) + "/" + std::to_string(night) +
                                        "/" + std::to_string(kind));
        };
        obj_sim.reset_state = [] { active_log->resets++; };
    }
    void TearDown() override
    {
        app_id = APP_VANTREL;
        obj_sim = keep_links;
        active_log = nullptr;
        vec_MOD.clear();
        vec_INS.clear();
        inf_use = 0;
    }
    // Writes an object file and returns its path.
    std::string object(const std::string &name, const std::string &text)
    {
        tmp.write(name, text);
        return tmp.str(name);
    }
    int place(const std::string &path, int reuse = 0, int model_only = 0)
    {
        std::vector<char> p(path.begin(), path.end());
        p.push_back(0);
        return build_obs(1.0f, 2.0f, 30.0f, 0.0f, p.data(), 8, reuse, model_only);
    }
};

TEST_F(ObjectFile, ModelsAreSharedByNameAndHeightBand)
{
    struct key_case {
        const char *name;
        float height;
        const char *key;
    } cases[] = {
        {"block", 25.0f, "block2"},     {"block", 29.0f, "block2"},         {"block", 31.0f, "block3"},
        {"block", 0.0f, "block"},       {"block", -4.0f, "block"},          {HELIPAD_KEY, 12.0f, HELIPAD_KEY "120"},
        {HELIPAD_KEY, 12.04f, HELIPAD_KEY "120"}, {HELIPAD_KEY, 12.1f, HELIPAD_KEY "121"},
    };
    for (const key_case &c : cases) {
        char key[500];
        obj_model_key(c.name, c.height, key);
        EXPECT_STREQ(key, c.key) << c.name << " " << c.height;
    }
    // Placing them: one model per distinct key, every instance pointing at its own.
    for (const key_case &c : cases) build_obs(0, 0, 0, c.height, const_cast<char *>(c.name), 2, 0, 0);
    ASSERT_EQ(vec_INS.size(), 8u);
    ASSERT_EQ(vec_MOD.size(), 5u);
    EXPECT_EQ(vec_INS[0].mod, vec_INS[1].mod);
    EXPECT_NE(vec_INS[1].mod, vec_INS[2].mod);
    EXPECT_EQ(vec_INS[5].mod, vec_INS[6].mod);
    EXPECT_NE(vec_INS[6].mod, vec_INS[7].mod);
    // A name as long as the key's array keeps its last byte for the terminator.
    const std::string longest(600, 'n');
    char key[500];
    obj_model_key(longest.c_str(), 55.0f, key);
    EXPECT_EQ(std::string(key).size(), 499u);
}

TEST_F(ObjectFile, AClearDropsTheListsOfEveryLevel)
{
    // The simulator's display lists go with their model: none is left behind by a clear.
    const std::string quad = "quad \n0 0 0 0 0\n1 0 0 1 0\n1 1 0 1 1\n0 1 0 0 1\n";
    place(object("two.obj", "A\n700\nOBJ\ntex //\nATTR_LOD 0 100\n" + quad + "ATTR_LOD 100 900\n" + quad + "end\n"));
    place(object("one.obj", "A\n700\nOBJ\ntex //\n" + quad + "end\n"));
    obj_sim.drop_lists = [](int mod, int lod) {
        active_log->calls.push_back("drop " + std::to_string(mod) + "/" + std::to_string(lod));
    };
    log.calls.clear();
    obj_models_clear();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"drop 0/0", "drop 0/1", "drop 1/0"}));
    EXPECT_TRUE(vec_MOD.empty());
}

TEST_F(ObjectFile, VersionTwoRows)
{
    const std::string path = object("v2.obj",
                                    "I\n2 version\nwalls // texture\n"
                                    "1 10 5 0 // a light\n0 10 0\n"
                                    "3 0 1 0 1 // a triangle\n0 0 0  1 0 0  1 1 0\n"
                                    "4 0 1 0 1\n0 0 0  1 0 0  1 1 0  0 1 0\n"
                                    "4 0 1 0 1\n0 0 1  1 0 1  1 1 1  0 1 1\n"
                                    "-2 // a strip of two pairs\n0 0 0 0 1 0 0 0.5 0 1   1 0 0 1 1 0 0.1 0.6 0.2 1\n"
                                    "99\n");
    const int m = place(path);
    EXPECT_TRUE(alerts.seen.empty());
    EXPECT_EQ(vec_MOD[m].type, 8);  // the editor keeps the type it was given
    EXPECT_EQ(vec_MOD[m].tex1, TEX_NONE);
    const std::vector<int> expect = {1, 14, 18, 3, 13, 17, 17, 17, 21, 4, 13, 17, 17, 17, 17, 13, 17, 17, 17, 17, 21,
                                     10, 13, 17, 17, 13, 17, 17, 21};
    EXPECT_EQ(cmds_of(m), expect);
    const auto &c = vec_MOD[m].vec_LOD[0].vec_CMD;
    EXPECT_FLOAT_EQ(c[1].dat[3], 1.0f);
    EXPECT_FLOAT_EQ(c[1].dat[4], 0.5f);
    EXPECT_FLOAT_EQ(c[1].dat[5], 0.0f);
    // Texture values a b c d: first vertex (b, d), second (b, c), third (a, c).
    EXPECT_FLOAT_EQ(c[5].dat[3], 1.0f);
    EXPECT_FLOAT_EQ(c[5].dat[4], 1.0f);
    EXPECT_FLOAT_EQ(c[6].dat[4], 0.0f);
    EXPECT_FLOAT_EQ(c[7].dat[3], 0.0f);
    // A strip pair: s1 and t1 to the first point, s2 and t2 to the second.
    EXPECT_FLOAT_EQ(c[26].dat[3], 0.1f);
    EXPECT_FLOAT_EQ(c[26].dat[4], 0.2f);
    EXPECT_FLOAT_EQ(c[27].dat[3], 0.6f);
    // The instance: position and heading as given, on the ground in the editor.
    EXPECT_FLOAT_EQ(vec_INS[0].xyzpsi[0], 1.0f);
    EXPECT_FLOAT_EQ(vec_INS[0].xyzpsi[1], 0.0f);
    EXPECT_FLOAT_EQ(vec_INS[0].xyzpsi[3], 30.0f);
    EXPECT_EQ(inf_use, 0);
}

TEST_F(ObjectFile, VersionSevenHundredRowsBatchesAndLevels)
{
    const std::string head = "A\n700 version\nOBJ\n\ntex_day // texture\n";
    const std::string quad = "0 0 0 0 0\n1 0 0 1 0\n1 1 0 1 1\n0 1 0 0 1\n";
    const std::string path = object("v7.obj", head +
                                                  "quad // first\n" + quad + "QUAD \n" + quad +  // one batch
                                                  "tri \n0 0 0 0 0\n1 0 0 1 0\n1 1 0 1 1\n" +
                                                  "quad \n" + quad +                                // a new batch
                                                  "ATTR_LOD 0 500\n" + "smoke_black 1 2 3 4\n" +
                                                  "ATTR_LOD 500 2000\n" + "light \n0 5 0 10 0 0\n" +
                                                  "ATTR_shiny_rat 0.5\nATTR_whatever // ignored\n\n" +
                                                  "polygon 3 \n0 0 0 0 0\n1 0 0 1 0\n1 1 0 1 1\n" + "end\n");
    const int m = place(path);
    EXPECT_TRUE(alerts.seen.empty());
    ASSERT_EQ(vec_MOD[m].vec_LOD.size(), 2u);
    const std::vector<int> level0 = {4, 13, 17, 17, 17, 17, 13, 17, 17, 17, 17, 21, 3, 13, 17, 17, 17, 21,
                                     4, 13, 17, 17, 17, 17, 21, 31, 6, 31};
    EXPECT_EQ(cmds_of(m, 0), level0);
    // The first level switch re-ranges level 0, the second opens level 1.
    EXPECT_FLOAT_EQ(vec_MOD[m].vec_LOD[0].dis_near_sqr, 0.0f);
    EXPECT_FLOAT_EQ(vec_MOD[m].vec_LOD[0].dis_far_sqr, 250000.0f);
    EXPECT_FLOAT_EQ(vec_MOD[m].vec_LOD[1].dis_near_sqr, 250000.0f);
    EXPECT_FLOAT_EQ(vec_MOD[m].vec_LOD[1].dis_far_sqr, 4.0e6f);
    EXPECT_EQ(cmds_of(m, 1), (std::vector<int>{1, 14, 18, 28, 32, 9, 13, 17, 17, 17, 21}));
    const auto &c0 = vec_MOD[m].vec_LOD[0].vec_CMD;
    EXPECT_FLOAT_EQ(c0[26].dat[3], 4.0f);  // the smoke's size
    const auto &c1 = vec_MOD[m].vec_LOD[1].vec_CMD;
    EXPECT_FLOAT_EQ(c1[1].dat[3], 1.0f);  // light colours come in tenths
    EXPECT_FLOAT_EQ(c1[3].dat[0], 0.5f);
}

// Where a row's skips land: a word that ends at the line end makes the skip after it take
// the whole next line; a row without operands skips its own line and the next.
TEST_F(ObjectFile, SkipsAfterWordsAtTheLineEnd)
{
    struct skip_case {
        const char *rows;
        std::vector<int> cmds;
    } cases[] = {
        {"light \n0 1 0 10 10 10\n", {1, 14, 18}},
        {"light\nthis line goes with the keyword\n0 1 0 10 10 10\n", {1, 14, 18}},
        {"ATTR_no_depth // comment\nthis line is skipped too\nlight \n0 1 0 10 10 10\n", {29, 1, 14, 18}},
        {"ATTR_no_depth\nskipped\nATTR_depth\nlight \n0 1 0 10 10 10\n", {29, 1, 14, 18}},
    };
    int k = 0;
    for (const skip_case &c : cases) {
        vec_MOD.clear();
        vec_INS.clear();
        const std::string path =
            object("skip" + std::to_string(k++) + ".obj", std::string("A\n700\nOBJ\ntex //\n") + c.rows + "end\n");
        const int m = place(path);
        EXPECT_EQ(cmds_of(m), c.cmds) << c.rows;
    }
    EXPECT_TRUE(alerts.seen.empty());
}

// A damaged object file (bad rows, cut short, empty, random, of another version) ends
// nothing: one notice naming it with '/', read once a run whatever number of places use it;
// the editor keeps an empty model, the simulator leaves the model and its place out.
TEST_F(ObjectFile, DamagedFilesAreOneNoticeAndLeftOut)
{
    const std::string good = "A\n700\nOBJ\ntex //\nlight \n0 1 0 10 10 10\nquad \n0 0 0 0 0\n1 0 0 1 0\n"
                             "1 0 -1 1 1\n0 0 -1 0 1\nend\n";
    std::string noise = kvtest::noise_bytes(3000);
    const struct {
        const char *what;
        std::string text;
    } cases[] = {
        {"a version-2 code 0", "I\n2\ntex //\n0 1 2 3\n"},
        {"no such keyword", "A\n700\nOBJ\ntex //\nwobble 1 2\nend\n"},
        {"no end row", "A\n700\nOBJ\ntex //\nlight \n0 1 0 10 10 10\n"},
        {"a huge count", "A\n700\nOBJ\ntex //\npolygon 2000000000 \n0 0 0 0 0\n"},
        {"a strip count past the lowest int", "I\n2\ntex //\n-99999999999999999999\n0 0 0 0 1 0 0 0.5 0 1\n"},
        {"cut at half", good.substr(0, good.size() / 2)},
        {"empty", ""},
        {"random bytes", noise},
        {"another version", "A\n9999\nOBJ\ntex //\nend\n"},
    };
    int k = 0;
    for (const auto &c : cases)
        for (int mode = 0; mode < 3; ++mode) {  // the editor, the simulator, the simulator's model alone
            SCOPED_TRACE(std::string(c.what) + " in mode " + std::to_string(mode));
            app_id = mode == 0 ? APP_TERRASHAPER : APP_VANTREL;
            vec_MOD.clear();
            vec_INS.clear();
            alerts.seen.clear();
            const std::string path = object("bad" + std::to_string(k++) + ".obj", c.text);
            int m = 0;
            EXPECT_NO_THROW(m = place(path, 0, mode == 2 ? 1 : 0));
            EXPECT_NO_THROW(place(path, 0, mode == 2 ? 1 : 0));  // a second place: no second notice
            ASSERT_EQ(alerts.seen.size(), 1u);
            EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
            EXPECT_EQ(alerts.seen[0].lines[0], "This object file is damaged, so I have left it out:");
            EXPECT_EQ(alerts.seen[0].lines[1], path);
            EXPECT_EQ(inf_use, 0);
            EXPECT_EQ(default_reader.scan_soft, 0);
            EXPECT_EQ(default_reader.scan_failed, 0);
            if (mode == 0) {
                ASSERT_EQ(vec_MOD.size(), 1u);
                EXPECT_TRUE(cmds_of(m).empty());
            } else {
                EXPECT_TRUE(vec_MOD.empty());
                EXPECT_TRUE(vec_INS.empty());
                if (mode == 2) {
                    EXPECT_EQ(m, -1);
                }
            }
            EXPECT_EQ(tmp.read("bad" + std::to_string(k - 1) + ".obj"), c.text);
        }
    // A negative count reads no vertices.
    app_id = APP_TERRASHAPER;
    vec_MOD.clear();
    alerts.seen.clear();
    const int m = place(object("neg.obj", "A\n700\nOBJ\ntex //\npolygon -5 \n\ntri \n0 0 0 0 0\n1 0 0 1 0\n1 1 0 1 1\nend\n"));
    EXPECT_EQ(cmds_of(m), (std::vector<int>{9, 13, 3, 13, 17, 17, 17, 21}));
    EXPECT_TRUE(alerts.seen.empty());
}

TEST_F(ObjectFile, AMissingFileInTheEditorAndTheSimulator)
{
    const std::string missing = tmp.str("nowhere.obj");
    // Editor: the instance stays, with one empty level of type 8.
    int m = place(missing);
    ASSERT_EQ(vec_INS.size(), 1u);
    EXPECT_EQ(vec_INS[0].mod, m);
    EXPECT_EQ(vec_MOD[m].type, 8);
    ASSERT_EQ(vec_MOD[m].vec_LOD.size(), 1u);
    EXPECT_TRUE(vec_MOD[m].vec_LOD[0].vec_CMD.empty());
    EXPECT_EQ(inf_use, 0);

    // Simulator: the instance and the model go again; the last model left is returned.
    app_id = APP_VANTREL;
    vec_MOD.clear();
    vec_INS.clear();
    build_obs(0, 0, 0, 10.0f, const_cast<char *>("block"), 2, 0, 0);
    m = place(missing);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(vec_MOD.size(), 1u);
    EXPECT_EQ(vec_INS.size(), 1u);
    // Asked for alone, the model is -1; a file only missing is no notice.
    EXPECT_EQ(place(missing, 0, 1), -1);
    EXPECT_EQ(vec_MOD.size(), 1u);
    EXPECT_TRUE(alerts.seen.empty());
}

TEST_F(ObjectFile, SimulatorColourChecks)
{
    app_id = APP_VANTREL;
    struct colour_case {
        const char *row;
        const char *alert;  // empty: passes
    } cases[] = {
        {"light \n0 1 0 99 99 99\n", ""},
        {"light \n0 1 0 -10 -5 0\n", ""},
        {"light \n0 1 0 100 0 0\n", "You have a custom object with a point color out of range!"},
        {"light \n0 1 0 0 0 -11\n", "You have a custom object with a point color out of range!"},
        {"line \n0 0 0 10 10 10\n0 1 0 10 10 10\n", ""},
        {"line \n0 0 0 11 0 0\n0 1 0 0 0 0\n", "You have a custom object with a line color out of range!"},
    };
    int k = 0;
    for (const colour_case &c : cases) {
        vec_MOD.clear();
        vec_INS.clear();
        alerts.seen.clear();
        const std::string path =
            object("col" + std::to_string(k++) + ".obj", std::string("A\n700\nOBJ\ntex //\n") + c.row + "end\n");
        if (!*c.alert) {
            EXPECT_NO_THROW(place(path)) << c.row;
            continue;
        }
        EXPECT_NO_THROW(place(path)) << c.row;
        ASSERT_EQ(alerts.seen.size(), 1u);
        EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
        EXPECT_EQ(alerts.seen[0].lines[0], c.alert);
        EXPECT_EQ(alerts.seen[0].lines[3], path);
        EXPECT_TRUE(vec_MOD.empty()) << "the model is left out";
        EXPECT_TRUE(vec_INS.empty());
    }
}

// A level face of each shape, wound alike, gets the same upward normal at every marker;
// faces cut short get (0, 1, 0) without reading past the level.
TEST_F(ObjectFile, FaceNormals)
{
    app_id = APP_VANTREL;
    const std::string v = "0 0 0 0 0\n1 0 0 1 0\n1 0 -1 1 1\n0 0 -1 0 1\n";
    const std::string pairs = "0 0 0 0 0\n1 0 0 1 0\n0 0 -1 0 1\n1 0 -1 1 1\n";
    struct normal_case {
        std::string rows;
        float ny;
    } cases[] = {
        {"quad \n" + v, -1.0f},
        {"tri \n0 0 0 0 0\n1 0 0 1 0\n1 0 -1 1 1\n", -1.0f},
        {"tri_fan 4 \n" + v, -1.0f},
        {"tri_strip 4 \n" + pairs, -1.0f},
        {"quad_strip 4 \n" + pairs, -1.0f},
        {"tri_fan 2 \n0 0 0 0 0\n0 0 -1 0 1\n", 1.0f},
        {"polygon 1 \n0 0 0 0 0\n", 1.0f},
    };
    int k = 0;
    for (const normal_case &c : cases) {
        vec_MOD.clear();
        vec_INS.clear();
        obj_sim.stays_dynamic = nullptr;  // keep every command to look at
        const int m = place(object("n" + std::to_string(k++) + ".obj", "A\n700\nOBJ\ntex //\n" + c.rows + "end\n"));
        int markers = 0;
        for (const vec_cmd_struct &cmd : vec_MOD[m].vec_LOD[0].vec_CMD) {
            if (cmd.cmd != 13) continue;
            markers++;
            EXPECT_NEAR(cmd.dat[0], 0.0f, 1e-6f) << c.rows;
            EXPECT_NEAR(cmd.dat[1], c.ny, 1e-6f) << c.rows;
            EXPECT_NEAR(cmd.dat[2], 0.0f, 1e-6f) << c.rows;
        }
        EXPECT_GT(markers, 0) << c.rows;
    }
    EXPECT_TRUE(alerts.seen.empty());
}

TEST_F(ObjectFile, SimulatorFinishCompilesPrunesAndPlacesOnTheTerrain)
{
    app_id = APP_VANTREL;
    obj_sim.stays_dynamic = [](int mod, int lod, int index) {
        const int c = vec_MOD[mod].vec_LOD[lod].vec_CMD[index].cmd;
        return c == 1 || c == 14 || c == 18 ? 1 : 0;
    };
    const std::string path = object("fin.obj", "A\n700\nOBJ\ntex //\nATTR_LOD 0 100\ntri \n0 0 0 0 0\n1 0 0 1 0\n1 1 0 1 1\n"
                                               "ATTR_LOD 100 900\nlight \n0 1 0 10 10 10\nend\n");
    const int m = place(path);
    EXPECT_EQ(vec_MOD[m].type, 2);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"0/0/0/0", "0/0/1/0", "0/1/0/0", "0/1/1/0"}));
    EXPECT_EQ(log.resets, 1);
    EXPECT_TRUE(cmds_of(m, 0).empty());
    EXPECT_EQ(cmds_of(m, 1), (std::vector<int>{1, 14, 18}));
    EXPECT_FLOAT_EQ(vec_INS[0].xyzpsi[1], 0.05f);  // the terrain under (1, 2)
    // A second placement reuses the model and builds nothing.
    place(path);
    EXPECT_EQ(vec_MOD.size(), 1u);
    EXPECT_EQ(log.calls.size(), 4u);
    EXPECT_EQ(vec_INS[1].mod, m);
    // reuse_last moves the last instance instead of adding one.
    place(path, 1);
    EXPECT_EQ(vec_INS.size(), 2u);
}

TEST_F(ObjectFile, TexturesTakeSlotsInTurnAndWrap)
{
    app_id = APP_VANTREL;
    tex_ind = 0;
    for (auto &n : obj_tex_name_reg) n[0] = 0;
    for (auto &n : obj_tex_name_lit) n[0] = 0;
    static std::vector<std::pair<int, std::string>> loads;
    loads.clear();
    obj_sim.load_tex = [](int slot, const char *path, int channels) {
        loads.push_back({slot, std::string(path) + (channels == 4 ? "" : " (3)")});
        return 1;
    };
    C_to_C("pkg:", pth.custom_scene_path);
    // 251 objects of their own textures: 502 loads, the 501st back in the first object slot.
    for (int k = 0; k < 251; ++k)
        place(object("t" + std::to_string(k) + ".obj", "I\n2\nskin" + std::to_string(k) + " //\n99\n"));
    ASSERT_EQ(loads.size(), 502u);
    EXPECT_EQ(loads[0], (std::pair<int, std::string>{TEX_OBJECTS.lo, "pkg:custom object textures:skin0.bmp"}));
    EXPECT_EQ(loads[1], (std::pair<int, std::string>{TEX_OBJECTS.lo + 1, "pkg:custom object textures:skin0LIT.bmp (3)"}));
    EXPECT_EQ(loads[499].first, TEX_OBJECTS.hi);
    EXPECT_EQ(loads[500].first, TEX_OBJECTS.lo);
    EXPECT_EQ(loads[501].first, TEX_OBJECTS.lo + 1);
    EXPECT_EQ(vec_MOD[250].tex1, TEX_OBJECTS.lo);
    EXPECT_STREQ(obj_tex_name_reg[0], "skin250.bmp");
    // An object with a texture already loaded takes its slot without loading.
    place(object("again.obj", "I\n2\nskin250 //\n99\n"));
    EXPECT_EQ(loads.size(), 502u);
    EXPECT_EQ(vec_MOD.back().tex1, TEX_OBJECTS.lo);
    EXPECT_EQ(vec_MOD.back().tex2, TEX_OBJECTS.lo + 1);
    // A texture that does not load leaves TEX_NONE and keeps its slot for the next one.
    obj_sim.load_tex = [](int, const char *, int) { return 0; };
    place(object("none.obj", "I\n2\nmissing //\n99\n"));
    EXPECT_EQ(vec_MOD.back().tex1, TEX_NONE);
    EXPECT_EQ(tex_ind, 2);
    pth.custom_scene_path[0] = 0;
}

TEST_F(ObjectFile, BatchesNeverReachIntoAnEmptyLevel)
{
    vec_MOD.push_back(zero_mod);
    vec_MOD.back().vec_LOD.push_back(zero_lod);
    // The batching memory still names this model and level from an earlier load.
    prev_cmd = 4, prev_M = 0, prev_L = 0;
    int ci = -1;
    build_cmd(0, 0, &ci, 4);
    EXPECT_EQ(cmds_of(0), (std::vector<int>{4}));
    EXPECT_EQ(ci, 0);
    // A cleared model list forgets the batch.
    vec_MOD.clear();
    prev_cmd = 1, prev_M = 0, prev_L = 0;
    build_obs(0, 0, 0, 0, const_cast<char *>("3"), 3, 0, 0);
    EXPECT_EQ(cmds_of(0).front(), 10);
}

// ---- Built-in objects ------------------------------------------------------------------

class BuiltIn : public ObjectFile {
protected:
    int build(int type, float h)
    {
        char name[16];
        std::snprintf(name, sizeof name, "%d", type);
        return build_obs(0, 0, 0, h, name, type, 0, 1);
    }
    // The (y, colour) of every segment and light of a model, in order.
    std::vector<const vec_cmd_struct *> of_kind(int m, int code)
    {
        std::vector<const vec_cmd_struct *> v;
        for (const vec_cmd_struct &c : vec_MOD[m].vec_LOD[0].vec_CMD)
            if (c.cmd == code) v.push_back(&c);
        return v;
    }
};

TEST_F(BuiltIn, RadioTowerOfOneHundredMetres)
{
    const int m = build(3, 100.0f);
    EXPECT_EQ(vec_MOD[m].tex1, TEX_SURFACES);
    const auto cmds = cmds_of(m);
    EXPECT_EQ(count_of(cmds, 2), 1);  // every segment in one line batch
    EXPECT_EQ(count_of(cmds, 1), 1);  // every light in one light batch
    const auto pts = of_kind(m, 15);
    ASSERT_EQ(pts.size(), 2u * (3 + 33 * 3));  // legs, then 33 rungs of three segments
    EXPECT_FLOAT_EQ(pts[1]->dat[1], 100.0f);   // a leg reaches the top
    for (int r = 0; r < 33; ++r) {
        const vec_cmd_struct &p = *pts[6 + 6 * r];
        const float y = 2.0f + 3.0f * r;
        EXPECT_FLOAT_EQ(p.dat[1], y);
        const bool white = int(y / 10) % 2 == 0;
        EXPECT_FLOAT_EQ(p.dat[4], white ? 0.8f : 0.1f) << y;
    }
    const auto lights = of_kind(m, 14);
    ASSERT_EQ(lights.size(), 11u);
    for (int k = 0; k < 10; ++k) {
        EXPECT_FLOAT_EQ(lights[k]->dat[1], 2.0f + 10.0f * k);
        EXPECT_FLOAT_EQ(lights[k]->dat[3], 9.9f);
    }
    EXPECT_FLOAT_EQ(lights[10]->dat[1], 100.0f);
    EXPECT_FLOAT_EQ(lights[10]->dat[3], 9.8f);
}

TEST_F(BuiltIn, LowTowers)
{
    // A radio tower of 2 m: hut, legs and only its top light.
    int m = build(3, 2.0f);
    EXPECT_EQ(of_kind(m, 15).size(), 6u);
    ASSERT_EQ(of_kind(m, 14).size(), 1u);
    EXPECT_FLOAT_EQ(of_kind(m, 14)[0]->dat[3], 9.8f);
    // A control tower of 2 m: its shaft has no height.
    m = build(1, 2.0f);
    EXPECT_EQ(vec_MOD[m].tex1, TEX_BUILDINGS);
    EXPECT_EQ(vec_MOD[m].tex2, TEX_BUILDINGS_LIT);
    const auto v = of_kind(m, 17);
    for (int k = 0; k < 10; ++k) EXPECT_FLOAT_EQ(v[k]->dat[1], 0.0f);
    EXPECT_FLOAT_EQ(v[10]->dat[1], 0.0f);  // the cab starts at h - 2
    EXPECT_FLOAT_EQ(v[11]->dat[1], 4.0f);  // and flares to h + 2
}

TEST_F(BuiltIn, EveryTypeBuildsAndOthersAreFatal)
{
    for (int type : {1, 2, 3, 5, 6, 9, 10, 11, 12, 13, 90, 91, 92, 93, 94, 105}) {
        const int m = build(type, 40.0f);
        EXPECT_FALSE(vec_MOD[m].vec_LOD[0].vec_CMD.empty()) << type;
        EXPECT_NE(vec_MOD[m].tex1, TEX_NONE) << type;
    }
    for (int type : {4, 7, 0, 95}) {
        alerts.seen.clear();
        EXPECT_THROW(build(type, 10.0f), fatal_alert) << type;
        EXPECT_EQ(alerts.seen.back().lines[0], "Invalid object type!");
        EXPECT_EQ(alerts.seen.back().lines[1], "path:");
        EXPECT_EQ(alerts.seen.back().lines[2], std::to_string(type));
    }
}

TEST_F(BuiltIn, ModelsBuiltAfterAClearAreBuiltAsNew)
{
    // A clear hands the models' lists on to the next models: whichever list, long or
    // short, a model lands on, it holds what a first build gives and nothing before it.
    const int types[] = {3, 13, 1, 94, 5, 9, 12};
    auto lists = [] {
        std::vector<std::vector<vec_cmd_struct>> v;
        for (const vec_mod_struct &m : vec_MOD) {
            EXPECT_EQ(m.vec_LOD.size(), 1u);
            v.push_back(m.vec_LOD.at(0).vec_CMD);
        }
        return v;
    };
    auto same = [](const std::vector<vec_cmd_struct> &a, const std::vector<vec_cmd_struct> &b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(vec_cmd_struct)) == 0;
    };
    for (int type : types) build(type, 60.0f);
    const auto first = lists();
    for (int round = 0; round < 2; round++) {
        obj_models_clear();
        EXPECT_TRUE(vec_MOD.empty());
        // Backwards, then forwards again.
        std::vector<int> order(std::begin(types), std::end(types));
        if (round == 0) std::reverse(order.begin(), order.end());
        for (int type : order) build(type, 60.0f);
        const auto again = lists();
        for (std::size_t k = 0; k < order.size(); k++) {
            const std::size_t was = std::find(std::begin(types), std::end(types), order[k]) - std::begin(types);
            EXPECT_TRUE(same(again[k], first[was])) << order[k];
        }
    }
}

TEST_F(BuiltIn, RoofLightsAndBoxRegions)
{
    // Tall buildings: one box with a gravel roof and four roof lights of one colour.
    kv_srand(7);
    const int m = build(92, 100.0f);
    const auto lights = of_kind(m, 14);
    ASSERT_EQ(lights.size(), 4u);
    for (const auto *l : lights) {
        EXPECT_FLOAT_EQ(l->dat[1], 101.0f);
        EXPECT_FLOAT_EQ(l->dat[3], lights[0]->dat[3]);
        EXPECT_FLOAT_EQ(l->dat[5], lights[0]->dat[5]);
    }
    const auto v = of_kind(m, 17);
    ASSERT_EQ(v.size(), 14u);  // five wall pairs and the roof's four corners
    EXPECT_FLOAT_EQ(v[0]->dat[3], 0.75f);
    EXPECT_FLOAT_EQ(v[2]->dat[3], 0.875f);
    EXPECT_FLOAT_EQ(v[1]->dat[4], 0.5f);
    EXPECT_FLOAT_EQ(v[10]->dat[3], 0.5f);  // the roof takes the roof region
    EXPECT_FLOAT_EQ(v[11]->dat[4], 1.0f);
    EXPECT_FLOAT_EQ(v[0]->dat[0], -15.0f);  // half-size 0.15 h
    // The helipad deck's roof takes the left half.
    const int pad = build_obs(0, 0, 0, 30.0f, const_cast<char *>(HELIPAD_KEY), 105, 0, 1);
    EXPECT_FLOAT_EQ(of_kind(pad, 17)[10]->dat[3], 0.0f);
    EXPECT_FLOAT_EQ(of_kind(pad, 17)[12]->dat[3], 0.5f);
}

}  // namespace
