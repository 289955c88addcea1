// Typing in the scenery editor: keys without a character type nothing, Return and a click
// elsewhere end the typing, choosing an object changes nothing, the question about unsaved
// terrain from the airport and navaid tabs can be cancelled, and Ctrl+Q quits.
#include "terrashaper_harness.H"
#include "HL_MENUS.H"
#include "HL_WINDOWS.H"
#include "IO_ENV.H"

namespace terrashaper_test {

namespace {

// The name field of the airport tab, and a click inside it.
void click_airport_name() { kvtest::scripted_click(50.0f, 384.0f); }

}  // namespace

TEST_F(Shaper, KeysWithoutACharacterTypeNothing)
{
    tab(3);
    set.apt_index = 0;
    frame();
    click_airport_name();
    ASSERT_EQ(mnu.entry_field, 2);
    const std::string before = vec_apt[0].name;
    // Page Up, Page Down, Pause, Caps Lock, Print Screen, the system keys (End and Home move
    // the cursor).
    for (int vk : {33, 34, 19, 20, 44, 91, 92, 93, 144, 145}) {
        key(vk);
        EXPECT_EQ(std::string(vec_apt[0].name), before) << vk;
    }
    // The keypad's operators type their own characters.
    key(106);
    key(111);
    EXPECT_EQ(std::string(vec_apt[0].name), before + "*/");
}

TEST_F(Shaper, ReturnOrAClickElsewhereEndsTheTyping)
{
    tab(3);
    set.apt_index = 0;
    frame();
    for (int how = 0; how < 2; ++how) {
        SCOPED_TRACE(how);
        click_airport_name();
        ASSERT_EQ(mnu.entry_field, 2);
        key('X');
        if (how == 0) key(13);
        else click(700.0f, 500.0f);
        EXPECT_EQ(mnu.entry_field, -1);
        frame();
        // The typed text stays; the keys reach the program again ('=' zooms).
        EXPECT_EQ(vec_apt[0].name[std::strlen(vec_apt[0].name) - 1], 'x');
        const float zoom = mapv.map_zoom;
        key(187);
        EXPECT_GT(mapv.map_zoom, zoom);
    }
    EXPECT_EQ(set.apt_dirty, 1);
}

TEST_F(Shaper, ChoosingAnObjectChangesNothing)
{
    WRL_new_object(-118.7f, 33.3f, 2, nullptr, 80.0f);
    WRL_new_object(-118.3f, 33.7f, 3, nullptr, 80.0f);
    set.env_dirty = 0;
    tab(1);
    set.obj_mode = 0;
    const int first = static_cast<int>(vec_INS.size()) - 2;
    click(map_x(33.3f, -118.7f), map_y(33.3f));
    EXPECT_EQ(set.ins_index, first);
    EXPECT_EQ(set.env_dirty, 0);
    // Its height typed: a change.
    click(75.0f * 1.5f - 40.0f + 10.0f * 3 + 5.0f, 25.0f + 50.0f * 3.0f + 15.0f);
    EXPECT_EQ(vec_INS[first].xyzpsi[3], 81.0f);
    EXPECT_EQ(set.env_dirty, 1);
    // Deleting: a change.
    set.env_dirty = 0;
    set.obj_mode = -2;
    click(map_x(33.7f, -118.3f), map_y(33.7f));
    EXPECT_EQ(static_cast<int>(vec_INS.size()), first + 1);
    EXPECT_EQ(set.env_dirty, 1);
}

// A navaid in another cell, the terrain unsaved: the question offers Cancel, which keeps the
// cell and its changes and still shows the navaid.
TEST_F(Shaper, TheQuestionFromTheNavaidTabHasACancel)
{
    set.env_dirty = 1;
    tab(4);
    mnu.search_type = 3;
    int far = -1;
    for (int k = 0; k < static_cast<int>(vec_nav.size()); ++k)
        if (std::strncmp(vec_nav[k].id, "FAR", 3) == 0) far = k;
    ASSERT_GE(far, 0);
    answers = {3};
    set.nav_index = far;
    frames(3);
    ASSERT_EQ(questions, std::vector<std::string>{"Terrain file"});
    EXPECT_EQ(threes, std::vector<int>{1});
    EXPECT_EQ(set.env_dirty, 1);
    EXPECT_EQ(set.map_lat_file, 33.0f);
    EXPECT_EQ(set.map_lon_file, -119.0f);
    EXPECT_NEAR(ret_lat(0.5f * (mapv.map_bound_y1 + mapv.map_bound_y2)), 40.0f, 0.01f);
}

// An id typed in the airport search with the terrain unsaved: the question waits for the word's
// end (it came mid-word, taking the keys typed after it), the view following meanwhile.
TEST_F(Shaper, TheQuestionWaitsForTheIdBeingTyped)
{
    vec_apt_struct far = vec_apt[1];
    std::snprintf(far.name, sizeof far.name, "Far Field");
    std::memcpy(far.id, "KFAR", 5);
    far.rwy[0].lat = 40.5f, far.rwy[0].lon = -99.5f;
    vec_apt.push_back(far);
    apt_hash_rebuild();
    set.env_dirty = 1;
    tab(3);
    kvtest::scripted_click(100.0f, 408.0f);  // the search field under the list
    frame();
    ASSERT_EQ(mnu.entry_field, 0);
    for (int vk : {'K', 'F', 'A', 'R'}) key(vk);
    EXPECT_STREQ(g_cs_input, "kfar");
    EXPECT_STREQ(vec_apt[set.apt_index].name, "Far Field");
    EXPECT_TRUE(questions.empty());
    EXPECT_NEAR(ret_lat(0.5f * (mapv.map_bound_y1 + mapv.map_bound_y2)), 40.5f, 0.01f);
    answers = {3};
    key(PLAT_VK_RETURN);
    EXPECT_EQ(questions, std::vector<std::string>{"Terrain file"});
    EXPECT_EQ(set.map_lat_file, 33.0f);
    EXPECT_EQ(set.env_dirty, 1);
}

TEST_F(Shaper, CtrlQQuits)
{
    key('Q', false, true);
    EXPECT_EQ(gdone, 1);
}

// Ctrl+Q quits while a text field is being typed into too, and types nothing.
TEST_F(Shaper, CtrlQQuitsFromATextField)
{
    tab(3);
    set.apt_index = 0;
    frame();
    click_airport_name();
    const std::string before = vec_apt[0].name;
    key('Q', false, true);
    EXPECT_EQ(std::string(vec_apt[0].name), before);
    EXPECT_EQ(gdone, 1);
}

// The error file is the user's: the start-up writes no developer notes into it.
TEST_F(Shaper, TheErrorFileHoldsNoDeveloperNotes)
{
    frames(2);
    const fs::path log = dir.path() / "Terrashaper Error.out";
    ASSERT_TRUE(fs::exists(log));
    std::fflush(nullptr);
    EXPECT_EQ(kvtest::read_file(log).find("lowest free text index"), std::string::npos);
}

}  // namespace terrashaper_test
