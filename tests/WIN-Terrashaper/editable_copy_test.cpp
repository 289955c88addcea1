// A fresh installation has no custom scenery: the cell tabs show the default cell read-only
// and offer to copy it into the editor's own package. The user's whole path from there: copy,
// raise a node, place an object, save, start again and find exactly those changes.
#include <fstream>
#include <iterator>

#include "terrashaper_harness.H"
#include "IO_UTILS.H"

namespace terrashaper_test {

namespace {

class FreshShaper : public Shaper {
protected:
    // No package: the airports are the installation's own.
    void prepare_install() override
    {
        fs::remove_all(dir.path() / "Custom Scenery");
        kvtest::write_file(dir.path() / "Resources" / "Earth nav data" / "apt.dat", small_apt);
    }

    std::string bytes(const std::string &rel) const
    {
        std::ifstream f(disk(rel), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }

    const std::string default_tile = "Resources/Earth nav data/+30-120/+33-119.env";
    const std::string own_tile = "Custom Scenery/My Scenery/Earth nav data/+30-120/+33-119.env";
    const std::string kept_tile = "Custom Scenery/My Scenery/Earth nav data/+30-120/+33-119 (damaged).env";
};

struct cell_snapshot {
    std::vector<float> lat, lon, elev;
    std::vector<int> use;
    std::vector<vec_ins_struct> objects;
    void take()
    {
        lat.clear(), lon.clear(), elev.clear(), use.clear();
        for (int i = 0; i <= file_imax[0]; ++i)
            for (int j = 0; j <= file_jmax[0]; ++j) {
                lat.push_back(planelat[i][j]);
                lon.push_back(planelon[i][j]);
                elev.push_back(planexyz[i][j][1]);
                use.push_back(landuse[i][j]);
            }
        objects = vec_INS;
    }
};

const float copy_button_x = 120.0f, copy_button_y = 450.0f;

}  // namespace

TEST_F(FreshShaper, TheCopyButtonMakesTheShownCellEditableInEachCellTab)
{
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        fs::remove_all(dir.path() / "Custom Scenery");
        IO_env(0);
        tab(mode);
        ASSERT_EQ(pth.custom_scene_path[0], 0);
        ASSERT_TRUE(env_cell_has_tile());
        click(copy_button_x, copy_button_y);
        EXPECT_NE(pth.custom_scene_path[0], 0);
        ASSERT_TRUE(fs::exists(disk(own_tile)));
        EXPECT_EQ(bytes(own_tile), bytes(default_tile));
        EXPECT_EQ(set.env_dirty, 0);
        EXPECT_TRUE(alerts.empty());
    }
}

// A damaged tile in the package: the notice says the cell shows the default scenery (it said sea,
// over land), and the copy keeps the damaged file under another name and takes its place (it
// refused).
TEST_F(FreshShaper, ADamagedTileInThePackageIsKeptAsideForTheCopy)
{
    fs::create_directories(fs::path(disk(own_tile)).parent_path());
    kvtest::write_file(disk(own_tile), "not a tile");
    kvtest::write_file(disk(kept_tile), "an older damaged tile");
    alerts.clear();
    IO_env(0);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].lines[2], "Until it is replaced, its cell is read from the default scenery.");
    frame();
    ASSERT_EQ(pth.custom_scene_path[0], 0);
    ASSERT_TRUE(env_cell_has_tile());
    alerts.clear();
    click(copy_button_x, copy_button_y);
    EXPECT_NE(pth.custom_scene_path[0], 0);
    EXPECT_EQ(bytes(own_tile), bytes(default_tile));
    const std::string second = "Custom Scenery/My Scenery/Earth nav data/+30-120/+33-119 (damaged 2).env";
    EXPECT_EQ(bytes(second), "not a tile");
    EXPECT_EQ(bytes(kept_tile), "an older damaged tile");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].lines[1], disk(second));
}

// Save terrain file never writes the default scenery (it wrote the shipped tile, or two notices
// where its folder is missing, and then asked about the untouched cell at every change): a
// default cell is offered the editable copy, which the save makes when taken; a cell no tile
// covers is one notice. Neither is left marked unsaved.
TEST_F(FreshShaper, SavingACellOfNoPackageNeverWritesTheDefaultScenery)
{
    const std::string shipped = bytes(default_tile), sea_tile = "Resources/Earth nav data/+10+010/+10+010.env";
    const struct {
        const char *what;
        float lat, lon;
        int answer;
        bool asked, copied;
    } cases[] = {{"a default cell, the copy declined", 33.0f, -119.0f, 2, true, false},
                 {"a default cell, the copy taken", 33.0f, -119.0f, 1, true, true},
                 {"a cell no tile covers", 10.0f, 10.0f, 1, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        set.map_lat_file = c.lat, set.map_lon_file = c.lon;
        frames(2);
        ASSERT_EQ(pth.custom_scene_path[0], 0);
        questions.clear();
        alerts.clear();
        answers = {c.answer};
        menu(WRL_CMD_SAVE_TERRAIN);
        EXPECT_EQ(questions.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(alerts.size(), c.asked ? 0u : 1u);
        EXPECT_EQ(set.env_dirty, 0);
        EXPECT_EQ(bytes(default_tile), shipped);
        EXPECT_FALSE(fs::exists(disk(sea_tile)));
        EXPECT_EQ(pth.custom_scene_path[0] != 0, c.copied);
        if (c.copied) {
            EXPECT_EQ(bytes(own_tile), shipped);
            fs::remove_all(dir.path() / "Custom Scenery");
        }
    }
    // From the cell left untouched, the airport tab follows an airport to its cell unasked.
    answers.clear();
    questions.clear();
    tab(3);
    vec_apt_struct far = vec_apt[1];
    far.rwy[0].lat = 40.5f, far.rwy[0].lon = -99.5f;
    vec_apt.push_back(far);
    set.apt_index = static_cast<int>(vec_apt.size()) - 1;
    frames(3);
    EXPECT_EQ(set.map_lat_file, 40.0f);
    EXPECT_TRUE(questions.empty());
}

// The default scenery stays as shipped: flattening water in a default cell does nothing.
TEST_F(FreshShaper, DefaultCellsAreNotFlattened)
{
    const std::string before = bytes(default_tile);
    cell_snapshot a;
    a.take();
    menu(WRL_CMD_FLATTEN_WATER);
    cell_snapshot b;
    b.take();
    EXPECT_EQ(a.elev, b.elev);
    EXPECT_EQ(set.env_dirty, 0);
    menu(WRL_CMD_QUIT);
    EXPECT_EQ(bytes(default_tile), before);
}

TEST_F(FreshShaper, CopyRaiseANodePlaceAnObjectSaveAndReopen)
{
    ASSERT_EQ(set.mainW_tab, 0);
    const std::string shipped_tile = bytes(default_tile);
    cell_snapshot shipped;
    shipped.take();

    click(copy_button_x, copy_button_y);
    ASSERT_NE(pth.custom_scene_path[0], 0);

    // Raise node (60, 80) by 100 ft: tool 2, the node clicked, the hundreds digit's up arrow.
    const int ni = 60, nj = 80;
    ASSERT_NO_FATAL_FAILURE(pick_node_for_height(ni, nj));
    const float field_x = height_field_x, field_y = height_field_y;
    click(field_x + 10.0f * 2 + 5.0f, field_y + 15.0f);
    const float raised = planexyz[ni][nj][1];
    EXPECT_NEAR(raised - shipped.elev[ni * (file_jmax[0] + 1) + nj], 100.0f * con.fttomtrs, 0.5f);

    // A built-in object of type 2 in the object tab.
    tab(1);
    click(26.0f, 420.0f + 4.0f);
    ASSERT_EQ(set.obj_mode, 2);
    const float olat = 33.42f, olon = -118.61f;
    click(map_x(olat, olon), map_y(olat));
    ASSERT_EQ(vec_INS.size(), shipped.objects.size() + 1);

    menu(WRL_CMD_SAVE_TERRAIN);
    EXPECT_EQ(set.env_dirty, 0);
    EXPECT_TRUE(alerts.empty()) << alerts[0].lines[0];
    menu(WRL_CMD_QUIT);
    EXPECT_TRUE(questions.empty());

    restart();
    tab(0);
    EXPECT_NE(std::string(pth.custom_scene_path).find("My Scenery"), std::string::npos);
    cell_snapshot back;
    back.take();
    // The node holds its new height (the tile keeps whole metres), every other node is as shipped.
    for (std::size_t k = 0; k < back.elev.size(); ++k) {
        const bool the_node = k == static_cast<std::size_t>(ni * (file_jmax[0] + 1) + nj);
        if (the_node) EXPECT_NEAR(back.elev[k], raised, 0.5f);
        else ASSERT_EQ(back.elev[k], shipped.elev[k]) << k;
        ASSERT_EQ(back.lat[k], shipped.lat[k]) << k;
        ASSERT_EQ(back.lon[k], shipped.lon[k]) << k;
        ASSERT_EQ(back.use[k], shipped.use[k]) << k;
    }
    // The shipped objects and the new one after them.
    ASSERT_EQ(back.objects.size(), shipped.objects.size() + 1);
    for (std::size_t k = 0; k < shipped.objects.size(); ++k)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(back.objects[k].xyzpsi[c], shipped.objects[k].xyzpsi[c]) << k;
    const vec_ins_struct &added = back.objects.back();
    EXPECT_NEAR(added.xyzpsi[2], olat, 0.01f);
    EXPECT_NEAR(added.xyzpsi[0], olon, 0.01f);
    EXPECT_EQ(vec_MOD[added.mod].type, 2);
    EXPECT_EQ(bytes(default_tile), shipped_tile);
}

}  // namespace terrashaper_test
