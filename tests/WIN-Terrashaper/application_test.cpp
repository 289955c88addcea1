// The scenery editor's shell: the view's zoom and pan, the change of cell with its save
// question, the commands that work on the whole cell and the keys of the cell tabs.
#include <cstring>
#include <filesystem>

#include "HL_BTN.H"
#include "HL_GRAPH.H"
#include "terrashaper_harness.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "IO_ENV.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"

namespace terrashaper_test {

TEST_F(Shaper, StartsOnTheDefaultCellFromTheCustomPackage)
{
    EXPECT_EQ(set.mainW_tab, 0);
    EXPECT_EQ(set.map_lat_file, 33.0f);
    EXPECT_EQ(set.map_lon_file, -119.0f);
    EXPECT_NE(std::string(pth.custom_scene_path).find("Test Package"), std::string::npos);
    EXPECT_EQ(vec_apt.size(), 2u);
    EXPECT_EQ(vec_nav.size(), 4u);
    EXPECT_TRUE(alerts.empty()) << alerts[0].lines[0];
}

// The cell's corner fields sit at x 60 and 50 near the screen's left edge: their labels, which
// end 12 units before the field, have to start on the screen.
TEST_F(Shaper, TheCellFieldsLabelsStayOnTheScreen)
{
    const struct {
        int text;
        float x;
    } fields[] = {{70, 60.0f}, {71, 50.0f}};
    for (const auto &f : fields) {
        char left[500], right[500], help[500];
        label0to12h(lng.text[f.text], left, right, help);
        EXPECT_GT(str_dx(left), 0.0f) << f.text;
        EXPECT_GE(f.x - 12.0f - str_dx(left), 0.0f) << "\"" << left << "\" runs off the screen";
    }
}

TEST_F(Shaper, ZoomAndPanStayOnTheCellAndZoomingOutSnapsBack)
{
    for (int k = 0; k < 100; ++k) APPLICATION_handlemenu(WRL_CMD_PAN_EAST);
    for (int k = 0; k < 100; ++k) APPLICATION_handlemenu(WRL_CMD_PAN_NORTH);
    EXPECT_FLOAT_EQ(mapv.map_os_x, -119.0f + 0.9999f);
    EXPECT_FLOAT_EQ(mapv.map_os_z, 33.0f + 0.9999f);
    for (int k = 0; k < 200; ++k) APPLICATION_handlemenu(WRL_CMD_PAN_WEST);
    EXPECT_FLOAT_EQ(mapv.map_os_x, -119.0f - 0.9999f);

    APPLICATION_handlemenu(WRL_CMD_ZOOM_IN);
    APPLICATION_handlemenu(WRL_CMD_ZOOM_IN);
    EXPECT_NEAR(mapv.map_zoom, 1.21f, 1e-5f);
    EXPECT_FLOAT_EQ(mapv.map_scale, (mapv.map_bound_y2 - mapv.map_bound_y1) * mapv.map_zoom);
    APPLICATION_handlemenu(WRL_CMD_ZOOM_OUT);
    APPLICATION_handlemenu(WRL_CMD_ZOOM_OUT);
    APPLICATION_handlemenu(WRL_CMD_ZOOM_OUT);  // below 1: the whole cell again
    EXPECT_FLOAT_EQ(mapv.map_zoom, 1.0f);
    EXPECT_FLOAT_EQ(mapv.map_os_x, -119.0f);
    EXPECT_FLOAT_EQ(mapv.map_os_z, 33.0f);

    mapv.map_zoom = 9999.5f;  // no further in
    APPLICATION_handlemenu(WRL_CMD_ZOOM_IN);
    EXPECT_FLOAT_EQ(mapv.map_zoom, 9999.5f);
}

// The fine step is fixed by the first zoom command: in airport mode it is a thousandth of a
// degree and stays so in the cell tabs.
TEST_F(Shaper, TheFirstZoomCommandFixesTheFineStep)
{
    tab(3);
    mapv.map_zoom = 2.0f;
    mapv.map_os_z = set.map_lat_file;
    APPLICATION_handlekey(KIND_SPECIAL, KEY_SHIFT_UP);
    EXPECT_NEAR(mapv.map_os_z, 33.0f + 0.0005f, 1e-5f);
    tab(0);
    mapv.map_zoom = 2.0f;
    mapv.map_os_z = set.map_lat_file;
    APPLICATION_handlekey(KIND_SPECIAL, KEY_SHIFT_UP);
    EXPECT_NEAR(mapv.map_os_z, 33.0f + 0.0005f, 1e-5f);
    APPLICATION_handlekey(KIND_SPECIAL, KEY_UP);  // the coarse step is always 0.05
    EXPECT_NEAR(mapv.map_os_z, 33.0f + 0.0005f + 0.025f, 1e-5f);
}

// Typing another cell loads it once; the same numbers again load nothing.
TEST_F(Shaper, ACellChangeReloadsOnce)
{
    planexyz[10][10][1] = 4321.0f;  // a mark the tile does not hold
    frames(3);
    EXPECT_EQ(planexyz[10][10][1], 4321.0f);
    set.map_lat_file = 34.0f;
    frame();
    EXPECT_EQ(set.map_lat_file, 34.0f);
    EXPECT_FLOAT_EQ(planelat[0][0], 34.0f);
    EXPECT_STREQ(pth.custom_scene_path, "");  // the package holds only the start cell
    EXPECT_EQ(set.tex_list_os, -97);
    planexyz[10][10][1] = 4321.0f;
    frames(3);
    EXPECT_EQ(planexyz[10][10][1], 4321.0f);
    set.map_lat_file = 33.0f;
    frame();
    EXPECT_NE(planexyz[10][10][1], 4321.0f);
    EXPECT_NE(pth.custom_scene_path[0], 0);
    EXPECT_TRUE(questions.empty());
}

// The note a cell tab shows instead of a cell it cannot edit tells what the cell is: nothing
// over a package's cell, the default scenery's note over a default tile, and over a cell no
// tile covers, that there is none (it was said to come from the default scenery).
TEST_F(Shaper, TheNoteOverACellItCannotEditSaysWhatTheCellIs)
{
    const struct {
        float lat, lon;
        int shown, not_shown;
    } cells[] = {{33, -119, 0, 72}, {34, -119, 72, 91}, {10, 10, 91, 72}, {33, -119, 0, 91}};
    std::string drawn;
    char_test_hook = [&drawn](float, float, int ch, int) { drawn += ch > 0 && ch < 128 ? char(ch) : '?'; };
    for (const auto &c : cells) {
        SCOPED_TRACE(std::to_string(c.lat) + " " + std::to_string(c.lon));
        set.map_lat_file = c.lat, set.map_lon_file = c.lon;
        frame();
        drawn.clear();
        frame();
        if (c.shown) EXPECT_NE(drawn.find(lng.text[c.shown]), std::string::npos) << drawn;
        else EXPECT_EQ(drawn.find(lng.text[80]), std::string::npos) << drawn;
        EXPECT_EQ(drawn.find(lng.text[c.not_shown]), std::string::npos) << drawn;
    }
    char_test_hook = nullptr;
    EXPECT_TRUE(questions.empty());
}

// With unsaved terrain the move asks first: cancel keeps the loaded cell and puts the
// fields back, save writes the loaded cell (not the one asked for), don't save moves on.
TEST_F(Shaper, MovingWithUnsavedTerrainAsksWithThreeButtons)
{
    const std::string tile = disk(package + "/Earth nav data/+30-120/+33-119.env");
    planexyz[20][20][1] = 777.0f;
    set.env_dirty = 1;
    answers = {3};
    set.map_lat_file = 34.0f;
    frame();
    ASSERT_EQ(questions, std::vector<std::string>{"Terrain file"});
    EXPECT_EQ(threes[0], 1);
    EXPECT_EQ(set.map_lat_file, 33.0f);
    EXPECT_EQ(planexyz[20][20][1], 777.0f);
    EXPECT_EQ(set.env_dirty, 1);
    frames(2);
    EXPECT_EQ(questions.size(), 1u);  // asked once, not every frame

    answers = {1};
    set.map_lat_file = 34.0f;
    frame();
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(set.map_lat_file, 34.0f);
    EXPECT_EQ(set.env_dirty, 0);
    EXPECT_FALSE(std::filesystem::exists(disk(package + "/Earth nav data/+30-120/+34-119.env")));
    set.map_lat_file = 33.0f;
    frame();
    EXPECT_EQ(planexyz[20][20][1], 777.0f);  // saved into the package's tile

    planexyz[20][20][1] = 555.0f;
    set.env_dirty = 1;
    answers = {2};
    set.map_lat_file = 32.0f;
    frame();
    EXPECT_EQ(set.map_lat_file, 32.0f);
    set.map_lat_file = 33.0f;
    frame();
    EXPECT_EQ(planexyz[20][20][1], 777.0f);  // the change was let go
    EXPECT_TRUE(alerts.empty()) << alerts[0].lines[0];
}

TEST_F(Shaper, FlattenWaterLowersEveryWetQuadToItsLowestCorner)
{
    for (auto &row : landuse)
        for (int &u : row) u = 40;
    landuse[40][40] = 14;
    float e = 10.0f;
    for (int i = 39; i <= 41; ++i)
        for (int j = 39; j <= 41; ++j) planexyz[i][j][1] = (e += 10.0f);
    planexyz[40][40][1] = 5.0f;
    planexyz[42][40][1] = 99.0f;
    set.env_dirty = 0;

    // Not in the airport tab, neither by key nor by command.
    tab(3);
    key('F');
    APPLICATION_handlemenu(WRL_CMD_FLATTEN_WATER);
    EXPECT_EQ(planexyz[39][39][1], 20.0f);
    EXPECT_EQ(set.env_dirty, 0);

    tab(0);
    key('F');
    for (int i = 39; i <= 41; ++i)
        for (int j = 39; j <= 41; ++j) EXPECT_EQ(planexyz[i][j][1], 5.0f) << i << " " << j;
    EXPECT_EQ(planexyz[42][40][1], 99.0f);
    EXPECT_EQ(set.env_dirty, 1);
}

// Command 420 (and its key) takes the land use of the quad under the cursor into the
// brush, the northernmost row of quads included.
TEST_F(Shaper, PickLandUseTakesTheQuadUnderTheCursor)
{
    const int top = file_jmax[0] - 1;
    landuse[60][top] = 40;
    landuse[61][top] = 1003;
    landuse[62][100] = 14;
    const struct {
        int i, j;
        bool by_key;
        int expected;
    } cases[] = {{60, top, false, 40 - 97}, {61, top, true, 3}, {62, 100, true, 14 - 97}};
    for (const auto &c : cases) {
        float x, y;
        quad_middle(c.i, c.j, &x, &y);
        post_move(x, y);
        frame();
        if (c.by_key) key('L');
        else APPLICATION_handlemenu(WRL_CMD_PICK_LAND_USE);
        EXPECT_EQ(set.map_tex_app, c.expected) << c.i << " " << c.j;
        EXPECT_EQ(set.tex_list_os, c.expected);
    }
    // Only in the terrain tab.
    set.map_tex_app = 0;
    tab(1);
    APPLICATION_handlemenu(WRL_CMD_PICK_LAND_USE);
    EXPECT_EQ(set.map_tex_app, 0);
}

// 204 and 205 clear their marks only when the file was written; a failed write names it. The
// editor's own package cannot be made here (a file stands in its place), and the edits go there:
// an airport moved where no package has a tile, the navaids of no package.
TEST_F(Shaper, AFailedAirportOrNavaidSaveStaysUnsaved)
{
    const fs::path own = dir.path() / "Custom Scenery" / WRL_own_package;
    for (int code : {204, 205}) {
        SCOPED_TRACE(code);
        fs::remove_all(own);
        kvtest::write_file(own, "not a folder");
        char kept[500];
        std::snprintf(kept, sizeof kept, "%s", pth.nav_path);
        if (code == 204) {
            vec_apt_struct far = vec_apt[0];
            far.src_file = 0, far.src_len = 0;
            far.rwy[0].lat = 40.5f, far.rwy[0].lon = -99.5f;
            far.edited = true;
            vec_apt.push_back(far);
        } else {
            std::snprintf(pth.nav_path, sizeof pth.nav_path, "%s", disk("Resources/Earth nav data/nav.dat").c_str());
        }
        int &dirty = code == 204 ? set.apt_dirty : set.nav_dirty;
        dirty = 1;
        alerts.clear();
        APPLICATION_handlemenu(code);
        EXPECT_EQ(dirty, 1);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_NE(alerts[0].lines[1].find(WRL_own_package), std::string::npos) << alerts[0].lines[1];
        // The save question's answer "save" fails the same way and keeps the program open.
        answers = {1};
        EXPECT_EQ(handle_save(code == 204 ? 3 : 4, 1, 1), 0);
        EXPECT_EQ(dirty, 1);
        fs::remove(own);
        APPLICATION_handlemenu(code);
        EXPECT_EQ(dirty, 0);
        EXPECT_TRUE(fs::exists(own / "Earth nav data" / (code == 204 ? "apt.dat" : "nav.dat")));
        std::snprintf(pth.nav_path, sizeof pth.nav_path, "%s", kept);
    }
}

// Quitting writes the preferences; the next start comes back to the same tab, tools,
// selections, cell, units, switches, list position and planet, with no unsaved marks (the
// texture names are the loaded tile's).
TEST_F(Shaper, ARestartRestoresTheSettings)
{
    set.map_mode = 4;
    set.vec_mode = 12;
    set.obj_mode = 5;
    set.apt_index = 1;
    set.units = 426;
    set.show_polynum = 0;
    set.map_lat_file = 34.0f;
    frame();
    set.tex_list_os = 120;
    setup_for_mode(2);
    set.env_dirty = 1;
    answers = {2};
    APPLICATION_handlemenu(WRL_CMD_QUIT);
    ASSERT_EQ(gdone, 1);
    restart();
    EXPECT_EQ(set.mainW_tab, 2);
    EXPECT_EQ(set.map_mode, 4);
    EXPECT_EQ(set.vec_mode, 12);
    EXPECT_EQ(set.obj_mode, 5);
    EXPECT_EQ(set.apt_index, 1);
    EXPECT_EQ(set.units, 426);
    EXPECT_EQ(set.show_polynum, 0);
    EXPECT_EQ(set.tex_list_os, 120);
    EXPECT_EQ(set.map_lat_file, 34.0f);
    EXPECT_EQ(set.env_dirty, 0);
    EXPECT_EQ(prg.planet, 0);
    EXPECT_FLOAT_EQ(planelat[0][0], 34.0f);
    EXPECT_EQ(mapv.map_bound_x1, 256.0f);
    EXPECT_TRUE(alerts.empty()) << alerts[0].lines[0];
}

TEST_F(Shaper, TheCommandsSetTheirSettings)
{
    const struct {
        int code;
        int *field;
        int expected;
    } cases[] = {{416, &set.show_tex, 0}, {417, &set.show_polynum, 0}, {418, &set.show_texname, 0},
                 {426, &set.units, 426},  {425, &set.units, 425}};
    for (const auto &c : cases) {
        APPLICATION_handlemenu(c.code);
        EXPECT_EQ(*c.field, c.expected) << c.code;
    }
    set.map_mode = 5;
    key('E');
    EXPECT_EQ(set.map_mode, 6);
    key('E');
    EXPECT_EQ(set.map_mode, 1);  // wraps past 6 to 1
    tab(4);
    key('E');
    key('T');
    EXPECT_EQ(set.map_mode, 1);
    EXPECT_EQ(set.show_tex, 0);
}

// At rest, with nothing to do, the editor draws no frame in a scripted minute.
TEST_F(Shaper, AtRestItDrawsNothing)
{
    EXPECT_GT(kvtest::scripted_rest_seconds(), 60.0);
}

// The key the File menu shows beside Quit quits; Ctrl+Q, its keys let go while the question is
// up, then Cancel: the editor rests again.
TEST_F(Shaper, TheKeyShownBesideQuitQuits) { expect_menu_key_quits(WRL_CMD_QUIT); }
TEST_F(Shaper, AfterCtrlQAndCancelItRestsAgain) { expect_rest_after_ctrl_q_and_cancel(set.env_dirty); }

}  // namespace terrashaper_test
