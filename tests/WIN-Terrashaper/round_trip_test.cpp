// A user's session end to end: paint land use, move an object, add a runway to an airport and
// a navaid, save the three files. Each file reads back as the records were edited and is
// otherwise unchanged, and the simulator's own loaders find the new runway, the new navaid
// and the painted land use.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "IO_APT.H"
#include "IO_NAV.H"
#include "HL_PLANET.H"
#include "terrashaper_harness.H"
#include "HL_MENUS.H"
#include "HL_WINDOWS.H"

namespace terrashaper_test {

namespace {

struct node_snapshot {
    std::vector<int> use;
    std::vector<float> lat, lon, elev;
    void take()
    {
        use.clear(), lat.clear(), lon.clear(), elev.clear();
        for (int i = 0; i <= file_imax[0]; ++i)
            for (int j = 0; j <= file_jmax[0]; ++j) {
                use.push_back(landuse[i][j]);
                lat.push_back(planelat[i][j]);
                lon.push_back(planelon[i][j]);
                elev.push_back(planexyz[i][j][1]);
            }
    }
};

void expect_same_runway(const vec_rwy_struct &a, const vec_rwy_struct &b)
{
    EXPECT_NEAR(a.lat, b.lat, 2e-6f);
    EXPECT_NEAR(a.lon, b.lon, 2e-6f);
    EXPECT_EQ(std::strncmp(a.numstr, b.numstr, 3), 0) << a.numstr << " " << b.numstr;
    EXPECT_NEAR(a.psi_true, b.psi_true, 0.001f);
    EXPECT_NEAR(a.len, b.len, 0.5f);
    EXPECT_NEAR(a.width, b.width, 0.5f);
    EXPECT_NEAR(a.disp, b.disp, 1e-3f);
    EXPECT_EQ(a.code, b.code);
    EXPECT_EQ(a.surf_tex, b.surf_tex);
    EXPECT_EQ(a.shoulder, b.shoulder);
    EXPECT_EQ(a.markings, b.markings);
    EXPECT_NEAR(a.roughness, b.roughness, 0.005f);
}

// The navaids in the order the writer keeps them, for comparing a list with its file.
std::vector<vec_nav_struct> by_type_and_name(std::vector<vec_nav_struct> v)
{
    std::stable_sort(v.begin(), v.end(), [](const vec_nav_struct &a, const vec_nav_struct &b) {
        if (a.type != b.type) return a.type < b.type;
        return std::strcmp(a.name, b.name) < 0;
    });
    return v;
}

}  // namespace

TEST_F(Shaper, EditsSurviveTheFilesAndReachTheSimulator)
{
    // An object to move: placed and saved first, so the tile holds one.
    WRL_new_object(-118.7f, 33.3f, 2, nullptr, 80.0f);
    menu(WRL_CMD_SAVE_TERRAIN);
    ASSERT_EQ(set.env_dirty, 0);
    IO_env(0);
    node_snapshot before;
    before.take();
    const std::vector<vec_ins_struct> objects_before = vec_INS;

    // Paint land use 40 over 2 x 2 quads that hold another.
    const int J = file_jmax[0] + 1;
    for (int i = 70; i <= 71; ++i)
        for (int j = 90; j <= 91; ++j) ASSERT_NE(before.use[i * J + j], 40);
    set.map_mode = 6;
    set.map_tex_app = 40 - 97;
    click(26.0f + 40.0f, 10.0f);  // the "2x2" brush
    click_quad(70, 90);
    // Move the object.
    tab(1);
    set.obj_mode = -1;
    const int moved = static_cast<int>(vec_INS.size()) - 1;
    const float ox = map_x(vec_INS[moved].xyzpsi[2], vec_INS[moved].xyzpsi[0]), oy = map_y(vec_INS[moved].xyzpsi[2]);
    drag(ox, oy, ox + 60.0f, oy + 30.0f);
    ASSERT_EQ(set.ins_index, moved);
    const float moved_lon = vec_INS[moved].xyzpsi[0], moved_lat = vec_INS[moved].xyzpsi[2];
    EXPECT_GT(std::fabs(moved_lon + 118.7f), 0.05f);
    // A runway for Bravo Field, numbered and lengthened.
    tab(3);
    set.apt_index = 1;
    frame();
    click(150.0f, 689.0f);
    vec_rwy_struct &r = vec_apt[1].rwy[set.rwy_index];
    std::memcpy(r.numstr, "31 ", 4);
    r.lat = 33.21f;
    r.lon = -118.79f;
    r.len = 3000.0f;
    frame();
    // A DME. It starts at 0, 0 and the editor goes there, asking first about the terrain:
    // the user saves it, and comes back with the DME's position.
    tab(4);
    mnu.search_type = 12;
    frame();
    answers = {1};
    click(70.0f, 664.0f);
    EXPECT_EQ(questions, std::vector<std::string>{"Terrain file"});
    EXPECT_EQ(set.map_lat_file, -1.0f);
    vec_nav_struct &dme = vec_nav[set.nav_index];
    dme.lat = 33.45f;
    dme.lon = -118.55f;
    dme.frq = 11430;
    std::memcpy(dme.id, "TDME", 5);
    std::snprintf(dme.name, sizeof dme.name, "Test DME");
    mnu.entry_field = -1;
    frame();

    EXPECT_EQ(set.map_lat_file, 33.0f);
    ASSERT_EQ(set.apt_dirty, 1);
    ASSERT_EQ(set.nav_dirty, 1);
    node_snapshot edited;
    edited.take();
    const std::vector<vec_ins_struct> objects_edited = vec_INS;
    const std::vector<vec_apt_struct> airports_edited = vec_apt;
    const std::vector<vec_nav_struct> navaids_edited = vec_nav;
    tab(0);
    menu(WRL_CMD_SAVE_TERRAIN);
    menu(WRL_CMD_SAVE_AIRPORTS);
    menu(WRL_CMD_SAVE_NAVAIDS);
    EXPECT_EQ(set.env_dirty + set.apt_dirty + set.nav_dirty, 0);
    EXPECT_TRUE(alerts.empty()) << alerts[0].lines[0];

    // The tile: the painted quads changed, nothing else.
    IO_env(0);
    node_snapshot back;
    back.take();
    int changed = 0;
    for (std::size_t k = 0; k < back.use.size(); ++k) {
        EXPECT_EQ(back.use[k], edited.use[k]) << k;
        changed += back.use[k] != before.use[k];
        EXPECT_NEAR(back.lat[k], before.lat[k], 2e-4f) << k;
        EXPECT_NEAR(back.lon[k], before.lon[k], 2e-4f) << k;
        EXPECT_NEAR(back.elev[k], before.elev[k], 1.0f) << k;
    }
    for (int i = 70; i <= 71; ++i)
        for (int j = 90; j <= 91; ++j) EXPECT_EQ(back.use[i * J + j], 40);
    EXPECT_EQ(changed, 4);
    ASSERT_EQ(vec_INS.size(), objects_edited.size());
    for (std::size_t k = 0; k < vec_INS.size(); ++k)
        for (int c : {0, 2}) EXPECT_NEAR(vec_INS[k].xyzpsi[c], objects_edited[k].xyzpsi[c], 2e-4f);
    EXPECT_NEAR(vec_INS[moved].xyzpsi[0], moved_lon, 2e-4f);
    EXPECT_NEAR(vec_INS[moved].xyzpsi[2], moved_lat, 2e-4f);
    EXPECT_EQ(objects_before.size(), objects_edited.size());

    // The airports, as the planet's load reads them: as edited, Bravo with its new runway.
    go_to_planet(prg.planet, 1);
    ASSERT_EQ(vec_apt.size(), airports_edited.size());
    for (std::size_t a = 0; a < vec_apt.size(); ++a) {
        SCOPED_TRACE(a);
        EXPECT_STREQ(vec_apt[a].id, airports_edited[a].id);
        EXPECT_STREQ(vec_apt[a].name, airports_edited[a].name);
        EXPECT_EQ(vec_apt[a].type, airports_edited[a].type);
        EXPECT_NEAR(vec_apt[a].h, airports_edited[a].h, 0.5f);
        ASSERT_EQ(vec_apt[a].rwy.size(), airports_edited[a].rwy.size());
        for (std::size_t k = 0; k < vec_apt[a].rwy.size(); ++k) expect_same_runway(vec_apt[a].rwy[k], airports_edited[a].rwy[k]);
        EXPECT_EQ(vec_apt[a].sta.size(), airports_edited[a].sta.size());
    }
    ASSERT_EQ(vec_apt[1].rwy.size(), 2u);
    EXPECT_STREQ(vec_apt[1].rwy[0].numstr, "04");
    EXPECT_EQ(std::strncmp(vec_apt[1].rwy[1].numstr, "310", 3), 0);

    // The navaids: the same records, in the writer's order.
    IO_nav(0);
    const auto want = by_type_and_name(navaids_edited), got = by_type_and_name(vec_nav);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
        SCOPED_TRACE(want[k].name);
        EXPECT_EQ(got[k].type, want[k].type);
        EXPECT_STREQ(got[k].id, want[k].id);
        EXPECT_STREQ(got[k].name, want[k].name);
        EXPECT_NEAR(got[k].lat, want[k].lat, 2e-6f);
        EXPECT_NEAR(got[k].lon, want[k].lon, 2e-6f);
        EXPECT_EQ(got[k].frq, want[k].frq);
        EXPECT_NEAR(got[k].psi_true, want[k].psi_true, 0.01f);
    }

    // The simulator's loaders, run on the installation, find all three.
    const std::string probe = scenery_probe(33, -119);
    EXPECT_NE(probe.find("airport KTSB 2\n"), std::string::npos) << probe.substr(0, 400);
    // A row that begins with `head`, followed by a latitude and longitude near the ones given.
    auto has_row = [&](const std::string &head, float lat, float lon) {
        std::istringstream all(probe);
        for (std::string row; std::getline(all, row);) {
            if (row.rfind(head, 0) != 0) continue;
            std::istringstream f(row.substr(head.size()));
            float la = 0, lo = 0;
            if (f >> la >> lo && std::fabs(la - lat) < 1e-5f && std::fabs(lo - lon) < 1e-5f) return true;
        }
        return false;
    };
    EXPECT_TRUE(has_row("runway KTSB 310 ", 33.21f, -118.79f)) << probe.substr(0, 400);
    EXPECT_TRUE(has_row("navaid 12 TDME ", 33.45f, -118.55f)) << probe.substr(0, 600);
    std::istringstream rows(probe);
    std::string line;
    int painted = 0;
    while (std::getline(rows, line)) {
        std::istringstream f(line);
        std::string word;
        int i = -1;
        f >> word >> i;
        if (word != "landuse" || (i != 70 && i != 71)) continue;
        std::vector<int> uses;
        for (int u; f >> u;) uses.push_back(u);
        ASSERT_GT(uses.size(), 91u);
        painted += (uses[90] == 40) + (uses[91] == 40);
    }
    EXPECT_EQ(painted, 4);
}

}  // namespace terrashaper_test
