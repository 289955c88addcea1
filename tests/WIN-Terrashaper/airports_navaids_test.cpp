// The airport and navaid tabs: the runway panel's packing, lights, designators and order,
// the add and remove buttons, the glide slope's heading and angle, where new navaids go, and
// the name fields, which keep the whole name.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "IO_ENV.H"
#include "terrashaper_harness.H"
#include "HL_MENUS.H"
#include "HL_WINDOWS.H"

namespace terrashaper_test {

TEST_F(Shaper, RunwayDesignatorsKeepToTheWheelsCharacters)
{
    const struct {
        const char *typed;
        const char *stored;
    } cases[] = {{"B\0\0", "9"}, {"   ", "000"}, {"xxx", "xxx"}, {"a1s", "C1x"}, {"dkm", "LCR"},
                 {"qwy", "LRx"}, {"09L", "09L"}, {"H1 ", "H10"}};
    for (const auto &c : cases) {
        char numstr[4] = {};
        std::memcpy(numstr, c.typed, 3);
        normalise_numstr(numstr);
        EXPECT_STREQ(numstr, c.stored) << c.typed;
    }
}

TEST_F(Shaper, TheRunwayPanelKeepsItsRecordsSound)
{
    tab(3);
    set.apt_index = 0;
    frame();
    vec_apt_struct &a = vec_apt[0];
    ASSERT_EQ(a.rwy.size(), 2u);
    // Displaced thresholds and blast pads of both ends in one number.
    a.rwy[0].disp = 300.0f + 150.0f / 10000.0f;
    a.rwy[0].blast = 1000.0f + 9999.0f / 10000.0f;
    // A taxiway has no approach or end lights and one edge light setting.
    std::memcpy(a.rwy[1].numstr, "xxx", 4);
    const int la[2] = {2, 3}, lb[2] = {4, 1}, lc[2] = {5, 6};
    a.rwy[1].code = lgts_to_code(la, lb, lc);
    set.rwy_index = 1;
    // The tower near 0, 0 goes beside runway 0; an unknown type becomes 1.
    a.twr_lat = 0.004f;
    a.twr_lon = -0.003f;
    a.type = 5;
    frames(2);
    EXPECT_FLOAT_EQ(a.rwy[0].disp, 300.015f);
    EXPECT_FLOAT_EQ(a.rwy[0].blast, 1000.9999f);
    int a2[2], b2[2], c2[2];
    code_to_lgts(a2, b2, c2, a.rwy[1].code);
    EXPECT_EQ(a2[0] + a2[1] + c2[0] + c2[1], 0);
    EXPECT_EQ(b2[0], 4);
    EXPECT_EQ(b2[1], 4);
    EXPECT_FLOAT_EQ(a.twr_lat, a.rwy[0].lat + 0.001f);
    EXPECT_FLOAT_EQ(a.twr_lon, a.rwy[0].lon);
    EXPECT_EQ(a.type, 1);
    EXPECT_EQ(set.apt_dirty, 0);  // frames alone change nothing that needs saving
    // The view follows the selected airport, centred at zoom 20.
    EXPECT_FLOAT_EQ(mapv.map_zoom, 20.0f);
    EXPECT_NEAR(ret_lat(0.5f * (mapv.map_bound_y1 + mapv.map_bound_y2)), a.rwy[0].lat, 1e-4f);
}

// A new runway starts as a taxiway after the runways; made longer than the others and given
// a number, it moves to the top, the selection following it.
TEST_F(Shaper, RunwaysSortByKindAndSizeWithTheSelectionFollowing)
{
    tab(3);
    set.apt_index = 0;
    frame();
    click(150.0f, 689.0f);  // new runway
    vec_apt_struct &a = vec_apt[0];
    ASSERT_EQ(a.rwy.size(), 3u);
    EXPECT_EQ(set.rwy_index, 2);
    EXPECT_STREQ(a.rwy[2].numstr, "xxx");
    EXPECT_EQ(a.rwy[2].len, 2000.0f);
    EXPECT_EQ(a.rwy[2].surf_tex, TEX_RWY_LINE);
    EXPECT_FLOAT_EQ(a.rwy[2].lat, a.rwy[0].lat);
    EXPECT_EQ(set.apt_dirty, 1);
    frames(2);
    EXPECT_EQ(set.rwy_index, 2);
    std::memcpy(a.rwy[2].numstr, "27 ", 4);
    a.rwy[2].len = 9000.0f;
    frame();
    EXPECT_EQ(set.rwy_index, 0);
    EXPECT_STREQ(a.rwy[0].numstr, "270");
    EXPECT_EQ(a.rwy[0].len, 9000.0f);
    EXPECT_EQ(a.rwy[1].len, 5000.0f);
    EXPECT_EQ(a.rwy[2].len, 3000.0f);
}

TEST_F(Shaper, TheOnlyRunwayOfAnAirportCannotBeRemoved)
{
    tab(3);
    set.apt_index = 1;
    frame();
    ASSERT_EQ(vec_apt[1].rwy.size(), 1u);
    click(150.0f, 664.0f);  // remove runway
    EXPECT_EQ(vec_apt[1].rwy.size(), 1u);
    frames(2);
    // Start locations and airports come and go; the selections stay inside their lists.
    click(250.0f, 689.0f);
    ASSERT_EQ(vec_apt[1].sta.size(), 1u);
    EXPECT_FLOAT_EQ(vec_apt[1].sta[0].lat, vec_apt[1].rwy[0].lat);
    click(250.0f, 664.0f);
    EXPECT_TRUE(vec_apt[1].sta.empty());
    click(60.0f, 689.0f);  // new airport
    ASSERT_EQ(vec_apt.size(), 3u);
    EXPECT_EQ(set.apt_index, 2);
    EXPECT_STREQ(vec_apt[2].id, "0000");
    EXPECT_STREQ(vec_apt[2].name, "Untitled");
    EXPECT_EQ(vec_apt[2].rwy.size(), 1u);
    frames(2);
    // An airport read without runways, or without start locations, draws its own fields only.
    vec_apt[0].rwy.clear();
    set.apt_index = 0;
    frames(2);
    click(150.0f, 664.0f);
    EXPECT_TRUE(vec_apt[0].rwy.empty());
    click(150.0f, 689.0f);
    EXPECT_EQ(vec_apt[0].rwy.size(), 1u);
    answers = {1, 1, 1};  // each removal asked and taken
    for (int k = 0; k < 3; ++k) click(60.0f, 664.0f);
    EXPECT_TRUE(vec_apt.empty());
    frames(2);  // an empty list draws nothing
    set.rwy_index = 5;
    set.sta_index = 3;
    frames(2);
}

// A new airport lies where the map shows, in the loaded cell, its first runway a runway named
// for its heading; it takes its place in the list's name order, selected, and is drawn on the
// map; a name typed over it takes it to its new place (it lay at 0 N 0 E with a taxiway "xxx",
// at the end of the list, and the editor went there).
TEST_F(Shaper, ANewAirportLiesInTheShownCellAsARunwayInItsPlaceByName)
{
    vec_apt_struct zulu = vec_apt[1];
    std::snprintf(zulu.name, sizeof zulu.name, "Zulu Field");
    std::memcpy(zulu.id, "KTSZ", 5);
    vec_apt.push_back(zulu);
    apt_hash_rebuild();
    tab(3);
    frames(2);
    const float cell_lat = set.map_lat_file, cell_lon = set.map_lon_file;
    const float mid_x = 0.5f * (mapv.map_bound_x1 + mapv.map_bound_x2), mid_y = 0.5f * (mapv.map_bound_y1 + mapv.map_bound_y2);
    const float shown_lat = ret_lat(mid_y), shown_lon = ret_lon(mid_x, mid_y);
    click(60.0f, 689.0f);  // new airport
    frames(2);
    const auto names = [] {
        std::vector<std::string> n;
        for (const vec_apt_struct &a : vec_apt) n.push_back(a.name);
        return n;
    };
    ASSERT_EQ(names(), (std::vector<std::string>{"Alpha Field", "Bravo Field", "Untitled", "Zulu Field"}));
    EXPECT_EQ(set.apt_index, 2);
    const vec_rwy_struct &r = vec_apt[2].rwy[0];
    EXPECT_NEAR(r.lat, shown_lat, 1e-4f);
    EXPECT_NEAR(r.lon, shown_lon, 1e-4f);
    EXPECT_EQ(set.map_lat_file, cell_lat);
    EXPECT_EQ(set.map_lon_file, cell_lon);
    EXPECT_STREQ(r.numstr, "36");
    EXPECT_EQ(r.psi_true, 0.0f);
    int listed = 0;
    for (int k = 0; k <= apt_lcl_max; ++k) listed += apt_lcl_to_wrl[k] == 2;
    EXPECT_EQ(listed, 1) << "the new airport is among the cell's airports the map draws";
    int found = -1;
    ASSERT_TRUE(get_index_from_id("KTSZ", 1, &found, 0.0f, 0.0f));
    EXPECT_EQ(found, 3);
    // Its name typed: the list keeps the name order, the selection following; while it is
    // typed the airport stays where it is.
    click(40.0f, 383.0f);
    ASSERT_EQ(mnu.entry_field, 2);
    C_to_C("Aardvark Field", g_cs_input);  // as the keys leave it
    frames(2);
    EXPECT_STREQ(vec_apt[2].name, "Aardvark Field");
    EXPECT_EQ(set.apt_index, 2);
    key(PLAT_VK_RETURN);
    frames(2);
    EXPECT_EQ(names(), (std::vector<std::string>{"Aardvark Field", "Alpha Field", "Bravo Field", "Zulu Field"}));
    EXPECT_EQ(set.apt_index, 0);
    ASSERT_TRUE(get_index_from_id("KTSZ", 1, &found, 0.0f, 0.0f));
    EXPECT_EQ(found, 3);
}

// A new airport with a search typed keeps its own fields (the search took the selection back to
// its match, and the next name typed renamed that airport); removing one asks first.
TEST_F(Shaper, ANewAirportEndsTheSearchAndARemovalIsAsked)
{
    tab(3);
    click(100.0f, 408.0f);  // the search field under the list
    ASSERT_EQ(mnu.entry_field, 0);
    C_to_C("KTSB", g_cs_input);  // as the keys leave it
    frames(2);
    ASSERT_STREQ(vec_apt[set.apt_index].name, "Bravo Field");
    click(60.0f, 689.0f);  // new airport
    frames(2);
    ASSERT_EQ(vec_apt.size(), 3u);
    EXPECT_STREQ(vec_apt[set.apt_index].name, "Untitled");
    click(40.0f, 383.0f);
    ASSERT_EQ(mnu.entry_field, 2);
    C_to_C("Charlie Field", g_cs_input);
    key(PLAT_VK_RETURN);
    frames(2);
    const auto names = [] {
        std::vector<std::string> n;
        for (const vec_apt_struct &a : vec_apt) n.push_back(a.name);
        return n;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Alpha Field", "Bravo Field", "Charlie Field"}));

    set.apt_index = 1;
    frame();
    for (const int answer : {2, 1}) {
        SCOPED_TRACE(answer);
        questions.clear();
        answers = {answer};
        click(60.0f, 664.0f);  // delete airport
        EXPECT_EQ(questions, std::vector<std::string>{"Bravo Field (KTSB)"});
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"Alpha Field", "Charlie Field"}));
}

// The airport tab's first opening shows the cell being edited: the list's first airport lies far
// away (it took the editor there, and a new airport with it), the one nearest the cell is shown.
TEST_F(Shaper, TheAirportTabOpensOnTheCellBeingEdited)
{
    vec_apt_struct far = vec_apt[1];
    std::snprintf(far.name, sizeof far.name, "(Bogus)Jezero Crater");
    far.rwy[0].lat = 18.44f, far.rwy[0].lon = 77.45f;
    vec_apt.insert(vec_apt.begin(), far);
    apt_hash_rebuild();
    set.apt_index = 0;
    ASSERT_EQ(set.mainW_tab, 0);
    tab(3);
    frames(2);
    EXPECT_STREQ(vec_apt[set.apt_index].name, "Alpha Field");
    EXPECT_EQ(set.map_lat_file, 33.0f);
    EXPECT_EQ(set.map_lon_file, -119.0f);
    click(60.0f, 689.0f);  // new airport
    frames(2);
    const vec_rwy_struct &r = vec_apt[set.apt_index].rwy[0];
    EXPECT_STREQ(vec_apt[set.apt_index].name, "Untitled");
    EXPECT_GT(r.lat, 33.0f);
    EXPECT_LT(r.lat, 34.0f);
    EXPECT_GT(r.lon, -119.0f);
    EXPECT_LT(r.lon, -118.0f);
}

TEST_F(Shaper, AGlideSlopeShowsItsHeadingAndAngle)
{
    const struct {
        float stored;
        float heading, angle;
    } shown[] = {{300045.0f, 45.0f, 3.00f}, {300045.7f, 46.0f, 3.00f}, {250359.0f, 359.0f, 2.50f}, {45.0f, 45.0f, 0.0f}};
    for (const auto &c : shown) {
        float h, a;
        navaid_shown(c.stored, 6, &h, &a);
        EXPECT_FLOAT_EQ(h, c.heading) << c.stored;
        EXPECT_FLOAT_EQ(a, c.angle) << c.stored;
    }
    EXPECT_FLOAT_EQ(navaid_stored(6, 45.0f, 2.50f), 250045.0f);
    float h, a;
    navaid_shown(123.4f, 3, &h, &a);  // other types show psi_true as it is
    EXPECT_FLOAT_EQ(h, 123.4f);
    EXPECT_FLOAT_EQ(navaid_stored(2, 123.4f, 0.0f), 123.4f);

    // In the tab: the glide slope keeps its value, its heading loses any fraction.
    tab(4);
    mnu.search_type = 6;
    set.nav_index = 3;
    frame();
    EXPECT_FLOAT_EQ(vec_nav[3].psi_true, 300045.0f);
    vec_nav[3].psi_true = 300045.7f;
    frame();
    navaid_shown(vec_nav[3].psi_true, 6, &h, &a);
    EXPECT_FLOAT_EQ(h, 46.0f);
    EXPECT_FLOAT_EQ(a, 3.0f);
    // An identifier longer than four characters is cut to four.
    std::memcpy(vec_nav[3].id, "ABCDE", 5);
    frame();
    EXPECT_STREQ(vec_nav[3].id, "ABCD");
}

// A navaid of a type with none yet goes before the first of a higher type, or at the end;
// after the last navaid is deleted a new one is the only entry.
TEST_F(Shaper, NewNavaidsGoInTypeOrder)
{
    tab(4);
    const struct {
        int type;
        int slot;
    } cases[] = {{3, 3}, {4, 4}, {12, 6}, {2, 1}};
    for (const auto &c : cases) {
        mnu.search_type = c.type;
        frame();
        click(70.0f, 664.0f);
        ASSERT_GT(vec_nav.size(), static_cast<std::size_t>(c.slot));
        EXPECT_EQ(vec_nav[c.slot].type, c.type) << c.type;
        EXPECT_EQ(set.nav_index, c.slot);
        EXPECT_STREQ(vec_nav[c.slot].name, "Untitled");
        EXPECT_STREQ(vec_nav[c.slot].id, "    ");
        EXPECT_EQ(mnu.entry_field, 2);
        mnu.entry_field = -1;
    }
    std::vector<int> types;
    for (const auto &n : vec_nav) types.push_back(n.type);
    EXPECT_EQ(types, (std::vector<int>{2, 2, 3, 3, 3, 4, 6, 12}));
    EXPECT_EQ(set.nav_dirty, 1);

    while (!vec_nav.empty()) click(240.0f, 664.0f);
    frames(2);
    mnu.search_type = 5;
    click(70.0f, 664.0f);
    ASSERT_EQ(vec_nav.size(), 1u);
    EXPECT_EQ(vec_nav[0].type, 5);
}

TEST_F(Shaper, AClickNearANavaidSelectsItAndItsType)
{
    tab(4);
    mnu.search_type = 2;
    set.nav_index = 0;
    frames(2);
    // The view is centred on the selected NDB at zoom 20; a VOR stands just north-east of it.
    vec_nav[1].lat = vec_nav[0].lat + 0.004f;
    vec_nav[1].lon = vec_nav[0].lon + 0.004f;
    const vec_nav_struct vor = vec_nav[1];
    ASSERT_EQ(vor.type, 3);
    ASSERT_LT(map_x(vor.lat, vor.lon), mapv.map_bound_x2);
    click(map_x(vor.lat, vor.lon) - 3.0f, map_y(vor.lat) + 2.0f);
    EXPECT_EQ(set.nav_index, 1);
    EXPECT_EQ(mnu.search_type, 3);
    // The far VOR lies in another cell and is never picked on this map.
    EXPECT_NE(set.nav_index, 2);
}

// Entering an airport's or a navaid's name field to edit it keeps the whole name, a long
// shipped one too (accented letters take two bytes); the edit works on all of it.
TEST_F(Shaper, EnteringANameKeepsTheWholeName)
{
    struct tab_name {
        int tab;
        char *name;
        std::size_t size;
    };
    const tab_name tabs[] = {{3, vec_apt[0].name, sizeof vec_apt[0].name},
                             {4, vec_nav[0].name, sizeof vec_nav[0].name}};
    const char *const names[] = {"Dalian Zhoushuizi International Airport",
                                 "\xc3\x9cr\xc3\xbcmqi Tianshan International Airport",
                                 "Sta Cruz de la Palma, La Palma Island"};
    for (const tab_name &t : tabs) {
        tab(t.tab);
        mnu.search_type = vec_nav[0].type;
        frame();
        for (const char *name : names) {
            SCOPED_TRACE(std::to_string(t.tab) + ": " + name);
            ASSERT_LT(std::strlen(name), t.size);
            // The first of the list (a typed airport name moves it to its place by name).
            set.apt_index = set.nav_index = 0;
            std::snprintf(t.name, t.size, "%s", name);
            mnu.entry_field = -1;
            frame();
            click(40.0f, 383.0f);
            ASSERT_EQ(mnu.entry_field, 2);
            frames(2);
            EXPECT_STREQ(t.name, name);
            key(PLAT_VK_BACK);
            EXPECT_EQ(std::string(t.name), std::string(name).substr(0, std::strlen(name) - 1));
            key(PLAT_VK_RETURN);
        }
    }
}

}  // namespace terrashaper_test
