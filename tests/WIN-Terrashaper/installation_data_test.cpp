// Terrashaper never writes the data the installation ships: every command that writes leaves
// Resources/ as it was, the edits going into custom packages; and a new airport saved that way
// reaches Vantrel standing on its ground, with a start on its runway.
#include <cmath>
#include <csignal>
#include <sstream>

#include "HL_PLANET.H"
#include "IO_ENV.H"
#include "IO_NAV.H"
#include "shipped_data.H"
#include "terrashaper_harness.H"

namespace terrashaper_installation_data_test {

using terrashaper_test::Shaper;
namespace fs = std::filesystem;

namespace {

// The installation ships two airports in the start cell beside the package's two.
const char *const shipped_apt = "I\n715 shipped airports\n"
                                "\n 1    300 0 0 KINS Installation Field\n"
                                "10   33.700000 -118.300000  12 120.000  4000    0.0000    0.0000  100   111111  1 0 3 0.25 1\n"
                                "\n 1    400 0 0 KIN2 Second Installation Field\n"
                                "10   33.800000 -118.200000  09  90.000  3000    0.0000    0.0000  100   111111  1 0 3 0.25 1\n"
                                "99\n";

class ShippedShaper : public Shaper {
protected:
    void prepare_install() override
    {
        kvtest::write_file(dir.path() / "Resources" / "Earth nav data" / "apt.dat", shipped_apt);
    }
    static int airport(const char *id)
    {
        for (int k = 0; k < static_cast<int>(vec_apt.size()); ++k)
            if (std::strcmp(vec_apt[k].id, id) == 0) return k;
        return -1;
    }
    // The unsaved edits of all three kinds: a node raised, an airport renamed, a navaid retuned.
    void edit_all()
    {
        planexyz[75][100][1] += 7.0f;
        set.env_dirty = 1;
        vec_apt_struct &a = vec_apt[airport("KTSA")];
        std::snprintf(a.name, sizeof a.name, "Edited Field");
        a.edited = true;
        set.apt_dirty = 1;
        vec_nav[0].frq += 5;
        set.nav_dirty = 1;
    }
    void save_all()
    {
        menu(WRL_CMD_SAVE_TERRAIN);
        menu(WRL_CMD_SAVE_AIRPORTS);
        menu(WRL_CMD_SAVE_NAVAIDS);
    }
};

}  // namespace

TEST_F(ShippedShaper, NoCommandWritesTheInstallationsData)
{
    ASSERT_GE(airport("KINS"), 0);
    kvtest::expect_shipped_data_unchanged(
        dir.path(),
        {{"the package's cell saved",
          [&] {
              planexyz[75][100][1] += 5.0f;
              set.env_dirty = 1;
              menu(WRL_CMD_SAVE_TERRAIN);
              EXPECT_EQ(set.env_dirty, 0);
          }},
         {"a default cell made editable, changed and saved",
          [&] {
              tab(0);
              set.map_lat_file = 34.0f, set.map_lon_file = -118.0f;
              frames(2);
              ASSERT_EQ(pth.custom_scene_path[0], 0);
              answers = {1};
              menu(WRL_CMD_SAVE_TERRAIN);
              ASSERT_NE(pth.custom_scene_path[0], 0);
              planexyz[10][10][1] += 5.0f;
              set.env_dirty = 1;
              menu(WRL_CMD_SAVE_TERRAIN);
              EXPECT_TRUE(fs::exists(disk("Custom Scenery/My Scenery/Earth nav data/+30-120/+34-118.env")));
          }},
         {"a new airport saved",
          [&] {
              tab(3);
              adddel_apt(1);
              std::memcpy(vec_apt[set.apt_index].id, "XNEW", 5);
              menu(WRL_CMD_SAVE_AIRPORTS);
              EXPECT_EQ(set.apt_dirty, 0);
          }},
         {"an installation airport changed and saved",
          [&] {
              vec_apt[airport("KINS")].h += 10.0f;
              vec_apt[airport("KINS")].edited = true;
              set.apt_dirty = 1;
              menu(WRL_CMD_SAVE_AIRPORTS);
              EXPECT_EQ(set.apt_dirty, 0);
          }},
         {"a package airport deleted and saved",
          [&] {
              set.apt_index = airport("KTSB");
              adddel_apt(0);
              EXPECT_EQ(airport("KTSB"), -1);
              menu(WRL_CMD_SAVE_AIRPORTS);
          }},
         {"an installation airport's deletion refused",
          [&] {
              const std::size_t n = vec_apt.size();
              set.apt_index = airport("KIN2");
              adddel_apt(0);
              EXPECT_EQ(vec_apt.size(), n);
              menu(WRL_CMD_SAVE_AIRPORTS);
          }},
         {"the navaids saved",
          [&] {
              vec_nav[0].frq += 1;
              set.nav_dirty = 1;
              menu(WRL_CMD_SAVE_NAVAIDS);
              EXPECT_EQ(set.nav_dirty, 0);
          }},
         {"Quit, every kind saved",
          [&] {
              edit_all();
              answers = {1, 1, 1};
              menu(WRL_CMD_QUIT);
              EXPECT_EQ(gdone, 1);
              restart();
          }},
         {"kept at an end from outside, taken back and saved",
          [&] {
              edit_all();
              end_by_signal(SIGTERM);
              answers = {1, 1, 1};
              start();
              EXPECT_EQ(set.env_dirty + set.apt_dirty + set.nav_dirty, 3);
              save_all();
          }}});
    // The package holds what the installation does not: the new airport, the changed one, not
    // the deleted one.
    go_to_planet(prg.planet, 1);
    EXPECT_GE(airport("XNEW"), 0);
    ASSERT_GE(airport("KINS"), 0);
    EXPECT_EQ(vec_apt[airport("KINS")].h, 310.0f);
    EXPECT_EQ(airport("KTSB"), -1);
    EXPECT_EQ(kvtest::read_file(disk("Resources/Earth nav data/apt.dat")), shipped_apt);
}

// A new airport stands on the ground the cell shows (the cell raised to 500 m here: about 1,640
// ft; it was given 0), and it is saved with a start on its runway (none was written), both found
// by Vantrel's own loaders.
TEST_F(ShippedShaper, ANewAirportReachesVantrelOnItsGroundWithItsStart)
{
    for (int i = 0; i <= cell_imax(); ++i)
        for (int j = 0; j <= cell_jmax(); ++j) planexyz[i][j][1] = 500.0f;
    set.env_dirty = 1;
    menu(WRL_CMD_SAVE_TERRAIN);
    tab(3);
    click(60.0f, 689.0f);  // New airport
    vec_apt_struct &a = vec_apt[set.apt_index];
    EXPECT_NEAR(a.h, 500.0f * con.mtrstoft, 1.0f);
    ASSERT_EQ(a.sta.size(), 1u);
    std::snprintf(a.name, sizeof a.name, "Editors Test Field");
    std::memcpy(a.id, "XEDT", 5);
    a.edited = true;
    const float lat = a.rwy[0].lat, lon = a.rwy[0].lon;
    menu(WRL_CMD_SAVE_AIRPORTS);
    EXPECT_EQ(kvtest::read_file(disk("Resources/Earth nav data/apt.dat")), shipped_apt);
    EXPECT_NE(kvtest::read_file(disk(package_apt)).find("XEDT Editors Test Field"), std::string::npos);

    const std::string probe = scenery_probe(33, -119);
    EXPECT_NE(probe.find("airport XEDT 1\n"), std::string::npos) << probe.substr(0, 600);
    bool ground = false, start = false;
    std::istringstream rows(probe);
    for (std::string row; std::getline(rows, row);) {
        std::istringstream f(row);
        std::string word, id;
        f >> word >> id;
        if (id != "XEDT") continue;
        float v1 = 0.0f, v2 = 0.0f;
        if (word == "elevation" && f >> v1) ground = std::fabs(v1 - 500.0f) < 1.0f;
        std::string name;
        if (word == "start" && f >> v1 >> v2 && std::getline(f >> std::ws, name))
            start = std::fabs(v1 - lat) < 1e-5f && std::fabs(v2 - lon) < 1e-5f && name == "Runway 36";
    }
    EXPECT_TRUE(ground) << probe.substr(0, 600);
    EXPECT_TRUE(start) << probe.substr(0, 600);
}

}  // namespace terrashaper_installation_data_test
