// Plane slots: the walk through the aircraft tree that gives an empty slot its aircraft, and
// the (re)start of a slot's flight.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "SHELL.H"
#include "aircraft_tree.H"
#include "io_temp_dir.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace plane_slots_test {

namespace {

namespace fs = std::filesystem;

std::vector<int> loads;  // the slot of every aircraft load, in order

class PlaneSlots : public ::testing::Test {
protected:
    io_temp_dir tmp;
    alert_recorder alerts;

    void SetUp() override
    {
        C_to_C((tmp.dir().string() + "/").c_str(), app_path);
        C_plus_C(app_path, "Aircraft:", acf_path);
        sim_setupforlang(0);
        // The default aircraft lies outside the tree the walk searches.
        C_to_C("Default:United-Air.acf", set.default_acf_path);
        ASSERT_TRUE(kvtest::write_bare_aircraft(tmp.dir() / "Default" / "United-Air.acf", "N747UA"));
        for (int p = 0; p < PLANE_SLOTS; ++p) pln[p].name[0] = 0;
        loads.clear();
        fm_services.plugin_update_plane = [](int p, const char *, const char *) { loads.push_back(p); };
    }
    void TearDown() override
    {
        fm_services.plugin_update_plane = nullptr;
        for (int p = 0; p < PLANE_SLOTS; ++p) pln[p].name[0] = 0;
    }
    void aircraft(const std::string &rel) { ASSERT_TRUE(kvtest::write_bare_aircraft(tmp.dir() / "Aircraft" / rel)); }
    void folder(const std::string &rel) { fs::create_directories(tmp.dir() / "Aircraft" / rel); }
};

TEST_F(PlaneSlots, FilesOfAFolderBeatItsSubFoldersAndOnlyTheLastIsLoaded)
{
    aircraft("Alpha.acf");
    aircraft("Bravo.acf");
    aircraft("Zulu Folder/Charlie.acf");
    load_traffic_plane(1);
    EXPECT_STREQ(pln[1].name, "Bravo.acf");
    EXPECT_EQ(loads, std::vector<int>{1});
    EXPECT_GE(flt[1].x, 9.9e9f);  // loaded, not yet placed
    EXPECT_GE(flt[1].z, 9.9e9f);
    // A filled slot is kept by both operations.
    C_to_C("Kept.acf", pln[1].name);
    load_traffic_plane(1);
    init_plane_slot(1, 0.0f, 90.0f, 0.0f, 10.0f, 20.0f, 30.0f, 50.0f);
    EXPECT_STREQ(pln[1].name, "Kept.acf");
    EXPECT_EQ(loads.size(), 1u);
}

TEST_F(PlaneSlots, SlotsPreferTheirCategoryAtEachLevel)
{
    aircraft("General Aviation/Cub/Cub.acf");
    aircraft("Heavy Metal/Jumbo/Jumbo.acf");
    aircraft("Warbirds/Spitfire/Spitfire.acf");
    for (int slot = 2; slot <= 7; ++slot) {
        SCOPED_TRACE(slot);
        kv_srand(static_cast<unsigned>(slot));
        load_traffic_plane(slot);
        EXPECT_STREQ(pln[slot].name, slot <= 4 ? "Cub.acf" : "Jumbo.acf");
    }
    // A slot without a preference descends at random but always ends on an aircraft.
    for (int slot : {1, 8, 9}) {
        load_traffic_plane(slot);
        EXPECT_STRNE(pln[slot].name, "");
    }
    EXPECT_EQ(loads.size(), 9u);  // one load per slot
}

TEST_F(PlaneSlots, ATreeWithoutAircraftGivesTheDefaultAircraft)
{
    folder("Empty One");
    folder("Empty Two/Deeper");
    load_traffic_plane(3);
    EXPECT_STREQ(pln[3].name, "United-Air.acf");
    EXPECT_STREQ(pln[3].tailnum, "N747UA");
    EXPECT_EQ(loads, std::vector<int>{3});
    for (const auto &a : alerts.seen) EXPECT_NE(a.type, ALERT_FATAL);
    // Slots outside 1-9 are not traffic.
    load_traffic_plane(0);
    load_traffic_plane(10);
    EXPECT_EQ(loads.size(), 1u);
}

TEST_F(PlaneSlots, InitPlaneSlotStartsTheFlight)
{
    aircraft("Trainer.acf");
    prg.planet = 0;
    con.lcl_a = 340.0f;
    ren.lox = -1000.0f;
    ren.hix = 1000.0f;
    ren.hiz = 1000.0f;
    ren.loz = -1000.0f;
    flt[4].Prad = 3.0f;
    init_plane_slot(4, 5.0f, 90.0f, 10.0f, 500.0f, 800.0f, -500.0f, 100.0f);
    const flt_struct &f = flt[4];
    EXPECT_STREQ(pln[4].name, "Trainer.acf");
    EXPECT_FLOAT_EQ(f.Prad, 0.0f);  // the flight state starts clean
    EXPECT_FLOAT_EQ(f.the, 5.0f);
    EXPECT_FLOAT_EQ(f.phi, 10.0f);
    EXPECT_FLOAT_EQ(f.y, 800.0f);
    EXPECT_NEAR(f.vx, 100.0f, 1e-3);
    EXPECT_NEAR(f.vz, 0.0f, 1e-3);
    EXPECT_EQ(f.i, 336);  // three quarters across 449 cells
    EXPECT_EQ(f.j, 299);
    EXPECT_GE(f.ai_app_mode, 0);
    EXPECT_LE(f.ai_app_mode, 2);
    for (int e = 0; e < 8; ++e) {
        EXPECT_EQ(f.ENGN_burning_fuel[e], 1);
        EXPECT_FLOAT_EQ(f.ENGN_thro_use[e], 1.0f);
        EXPECT_FLOAT_EQ(f.POINT_tacrad[e], 99.9f);
        EXPECT_FLOAT_EQ(f.DVinc[e], 34.0f);  // engine type 0: a propeller
    }
    EXPECT_FLOAT_EQ(pln[4].gear_deploy[67], 1.0f);  // fixed gear stays out
    pln[4].gear_retract = 1;
    pln[4].engn_type[2] = ENGN_TYPE_JET_LOW_BYPASS;
    init_plane_slot(4, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(pln[4].gear_deploy[72], 0.0f);
    EXPECT_FLOAT_EQ(flt[4].DVinc[2], 255.0f);

    // Outside the mesh the indices are not clamped; beyond an int, or with no region, the middle.
    init_plane_slot(4, 0.0f, 0.0f, 0.0f, 3000.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(flt[4].i, 898);
    init_plane_slot(4, 0.0f, 0.0f, 0.0f, 1.0e30f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(flt[4].i, 224);
    ren.hix = ren.lox;
    init_plane_slot(4, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(flt[4].i, 224);

    // From the network or a plug-in: a bad slot or value changes nothing.
    flt[4].x = 77.0f;
    init_plane_slot(4, 0.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    init_plane_slot(10, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    init_plane_slot(0, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(flt[4].x, 77.0f);
}

}  // namespace

}  // namespace plane_slots_test
