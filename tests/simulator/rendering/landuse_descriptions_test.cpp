// Land-use descriptions: the record table a file gives, the vehicle paths' links, and bad
// records left out with a notice while the rest of the file loads.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "HL_MATH_FUN.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "IO_OBJ.H"
#include "IN_LINE.H"
#include "IO_UTILS.H"
#include "RENDERING.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rendering_landuse_descriptions_test {

namespace {

std::vector<std::string> notices;

// A level with one quad to 2 km and a box level to 8 km.
const std::string model_text =
    "A\n700 version\nOBJ\n\nhouse //\nATTR_LOD 0 2000\nquad \n0 0 0 0 0\n1 0 0 1 0\n1 1 0 1 1\n0 1 0 0 1\n"
    "ATTR_LOD 2000 8000\ntri \n0 0 0 0 0\n1 0 0 1 0\n1 1 0 1 1\nend\n";

class LanduseSpec : public ::testing::Test {
protected:
    obj_sim_links keep = obj_sim;
    char kept_path[500] = "";
    std::deque<std::string> held;  // the bytes the memory files point at

    void SetUp() override
    {
        init_rand_rat();
        app_id = APP_VANTREL;
        obj_sim = obj_sim_links{};  // no textures, no lists: the records alone
        C_to_C(aut_obj_path, kept_path);
        C_to_C("Resources:AutoGen objects:", aut_obj_path);
        vec_MOD.clear();
        notices.clear();
        alert_test_hook = [](int type, const char *const l[4]) {
            notices.push_back(std::string(l[0]) + "|" + l[1] + "|" + l[2] + "|" + l[3]);
            EXPECT_NE(type, ALERT_FATAL) << l[0];
        };
        for (const char *name : {"house", "house2", "flats", "mast"})
            file(std::string("Resources/AutoGen objects/") + name + ".obj", model_text);
    }
    void TearDown() override
    {
        alert_test_hook = nullptr;
        IO_memory_files_clear();
        obj_sim = keep;
        C_to_C(kept_path, aut_obj_path);
        vec_MOD.clear();
        for (auto &tex : landuse_spec)
            for (auto &list : tex) list.clear();
    }
    void file(const std::string &path, const std::string &text)
    {
        held.push_back(text);
        IO_memory_file(path.c_str(), held.back().data(), held.back().size());
    }
    void read(const std::string &body, int tex = 3, const std::string &head = "I\n1 Version\n")
    {
        file("spec.txt", head + body);
        landuse_read_spec("spec.txt", tex);
    }
    const std::vector<vec_spec_struct> &list(int cat, int tex = 3) { return landuse_spec[tex][cat]; }
};

TEST_F(LanduseSpec, RecordsOfEveryKeyword)
{
    read("com a comment: obj 0.5 0.5 0 1 0 house\n"
         "OBJ 0.25 0.75 0.1 0.5 90 house\n"
         "Ran house2\n"
         "tre 0 1 0.2 0.3 12\n"
         "for 1 0 0 1 3 trailing words\n"
         "lit 0.5 0.5 0 1 7 10 9 5\n"
         "car 0.1 0.2 0.3 0.4 270\n"
         "roa 0 0 0 1\nroa 1 0 0 1\nret 1 1 0 1\n"
         "roa 0.2 0.2 0 1\nret 0.8 0.8 0 1\n"
         "obj 0 0 0 1 0 flats\n");  // no "end": read to the file's end
    EXPECT_TRUE(notices.empty()) << notices[0];
    ASSERT_EQ(list(0).size(), 2u);
    const vec_spec_struct &o = list(0)[0];
    EXPECT_FLOAT_EQ(o.x_rat, 0.25f);
    EXPECT_FLOAT_EQ(o.z_rat, 0.75f);
    EXPECT_FLOAT_EQ(o.ran_disp, 0.1f);
    EXPECT_FLOAT_EQ(o.ran_chance, 0.5f);
    EXPECT_FLOAT_EQ(o.psi, 90.0f);
    EXPECT_STREQ(vec_MOD[o.mod_lo].path, "Resources:AutoGen objects:house.obj");
    EXPECT_EQ(o.mod_hi, o.mod_lo + 1);  // the "ran" alternative
    EXPECT_STREQ(vec_MOD[o.mod_hi].path, "Resources:AutoGen objects:house2.obj");
    EXPECT_EQ(list(0)[1].mod_lo, list(0)[1].mod_hi);
    ASSERT_EQ(list(1).size(), 1u);  // the line right after "ran" is a tree
    EXPECT_EQ(list(1)[0].cell, 12);
    EXPECT_FLOAT_EQ(list(1)[0].z_rat, 1.0f);
    ASSERT_EQ(list(2).size(), 1u);
    EXPECT_EQ(list(2)[0].cell, 3);
    ASSERT_EQ(list(3).size(), 1u);
    EXPECT_FLOAT_EQ(list(3)[0].lit_hgt, 7.0f);  // the colour in tenths
    EXPECT_FLOAT_EQ(list(3)[0].lit_rgb[0], 1.0f);
    EXPECT_FLOAT_EQ(list(3)[0].lit_rgb[1], 0.9f);
    EXPECT_FLOAT_EQ(list(3)[0].lit_rgb[2], 0.5f);
    ASSERT_EQ(list(4).size(), 1u);
    EXPECT_FLOAT_EQ(list(4)[0].psi, 270.0f);
    ASSERT_EQ(list(5).size(), 5u);
    const int next[5] = {1, 2, 0, 4, 3};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(list(5)[k].next, next[k]) << k;
        EXPECT_EQ(list(5)[k].at_wp, k);
        EXPECT_FLOAT_EQ(list(5)[k].frac, randrat[k] * 0.8f + 0.1f);
    }
    // Reading again starts from empty lists.
    read("tre 0 0 0 1 1\nend\nobj 0 0 0 1 0 house\n");
    EXPECT_EQ(list(0).size(), 0u);
    EXPECT_EQ(list(1).size(), 1u);
}

TEST_F(LanduseSpec, BadRecordsAreLeftOutWithOneNoticeAndTheRestLoads)
{
    struct bad_case {
        const char *line;
        const char *reason;
    } cases[] = {
        {"tre 1.01 0 0 1 5", "ratio"},
        {"tre 0 -0.01 0 1 5", "ratio"},
        {"car 0 0 0 1.5 0", "ratio"},
        {"tre 0.5 0.5 x 1 5", "does not read"},
        {"lit 0.5 0.5 0 1 7 nan 1 1", "does not read"},
        {"obj 0 0 0 1 0 nothere", "not there"},
        {"obj 0 0 0 1 0 ../../house", "climbs"},
        {"ret 0 0 0 1", "no waypoint"},
        {"ran house", "without an \"obj\""},
    };
    for (const bad_case &c : cases) {
        notices.clear();
        read(std::string("tre 0 0 0 1 1\n") + c.line + "\nfor 0 0 0 1 2\n");
        ASSERT_EQ(notices.size(), 1u) << c.line;
        EXPECT_NE(notices[0].find("spec.txt"), std::string::npos) << notices[0];
        EXPECT_NE(notices[0].find("Line 4"), std::string::npos) << notices[0];  // counted from the file's top
        EXPECT_NE(notices[0].find(c.reason), std::string::npos) << notices[0];
        EXPECT_EQ(list(1).size(), 1u) << c.line;
        EXPECT_EQ(list(2).size(), 1u) << c.line;
        for (int cat : {0, 3, 4, 5}) EXPECT_TRUE(list(cat).empty()) << c.line;
    }
    // A "ran" after a left-out "obj" does not join an earlier object.
    notices.clear();
    read("obj 0 0 0 1 0 house\nobj 0 0 0 1 0 nothere\nran house2\n");
    ASSERT_EQ(list(0).size(), 1u);
    EXPECT_EQ(list(0)[0].mod_hi, list(0)[0].mod_lo);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("1 more"), std::string::npos) << notices[0];
}

// A damaged model is named by its own notice; the healthy description that asks for it, with
// the "ran" alternatives after its "obj", is not blamed, and its other records load.
TEST_F(LanduseSpec, ADamagedModelIsNamedAloneAndItsDescriptionNotBlamed)
{
    file("Resources/AutoGen objects/broken.obj", "A\n700 version\nOBJ\n\nbroken //\nquad \n0 0 x");
    read("obj 0 0 0 1 0 broken\nran house\nran house2\ntre 0 0 0 1 1\nobj 0 0 0 1 0 flats\nran mast\n");
    ASSERT_FALSE(notices.empty());
    for (const std::string &n : notices) {
        EXPECT_EQ(n.find("spec.txt"), std::string::npos) << n;
        EXPECT_NE(n.find("broken.obj"), std::string::npos) << n;
    }
    ASSERT_EQ(list(0).size(), 1u);
    EXPECT_STREQ(vec_MOD[list(0)[0].mod_lo].path, "Resources:AutoGen objects:flats.obj");
    EXPECT_STREQ(vec_MOD[list(0)[0].mod_hi].path, "Resources:AutoGen objects:mast.obj");
    EXPECT_EQ(list(1).size(), 1u);
}

TEST_F(LanduseSpec, FilesThatAreNoDescription)
{
    // No file: no records and nothing said.
    landuse_read_spec("none here.txt", 4);
    EXPECT_TRUE(notices.empty());
    struct whole_case {
        std::string head, body;
        int tex;
    } cases[] = {
        {"I\n2 Version\n", "tre 0 0 0 1 1\n", 3},          // the wrong version
        {"", "tre 0 0 0 1 1\n", 3},                         // no header
        {"I\n1\n", "tre 0 0 0 1 1\n", 50},                   // beyond the table
        {"I\n1\n", std::string(2 << 20, ' ') + "\n", 3},    // far too large
    };
    for (const whole_case &c : cases) {
        notices.clear();
        read(c.body, c.tex, c.head);
        ASSERT_EQ(notices.size(), 1u) << c.head << c.tex;
        EXPECT_NE(notices[0].find("spec.txt"), std::string::npos) << notices[0];
        EXPECT_TRUE(list(1).empty());
    }
}

}  // namespace

}  // namespace rendering_landuse_descriptions_test
