// The host callbacks and the navigation and flight-plan callbacks, called as a plug-in
// would: coordinates, aircraft drawing, textures, menus and their codes, out-buffers, and
// the navigation walk, search and flight-plan entries with hostile arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "HL_MENUS.H"
#include "HL_WINDOWS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "LINKS.H"
#include "PLUGIN_INTERNAL.H"
#include "SHELL.H"
#include "draw_test.H"
#include "io_temp_dir.H"
#include "plugin_nav_world.H"
#include "HL_GRAPH.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"

namespace {

TEST(PluginCallbacks, WorldToLocalAndBackNearTheOrigin)
{
    prg.planet = 0;
    // The corner at 47, -123 puts the local origin at 48, -121.5: one degree north and a degree
    // and a half east of it. Change the corner and the zeros expected below no longer hold.
    env.lat_sou = 47, env.lon_wes = -123;
    con.planet_rad = 6378145.0f;
    double x, y, z;
    host_world_to_local(48.0, -121.5, 0.0, &x, &y, &z);  // the origin
    EXPECT_NEAR(x, 0.0, 0.01);
    EXPECT_NEAR(y, 0.0, 0.01);
    EXPECT_NEAR(z, 0.0, 0.01);
    const double points[][3] = {{48.3, -121.2, 1500.0}, {47.6, -122.0, 20.0}, {48.0, -121.5, 300.0}};
    for (const auto &p : points) {
        host_world_to_local(p[0], p[1], p[2], &x, &y, &z);
        // Of the three points just 48.3 passes this test; the one at 47.6 and the one on 48.0
        // itself are held by the round trip alone.
        if (p[0] > 48.0) {
            EXPECT_LT(z, 0.0) << "north is negative z";
        }
        double lat, lon, h;
        host_local_to_world(x, y, z, &lat, &lon, &h);
        // 1e-4 of a degree is about 11 metres along a meridian at this radius, so the position is
        // held more loosely than the height, which may be off by 1.
        EXPECT_NEAR(lat, p[0], 1e-4);
        EXPECT_NEAR(lon, p[1], 1e-4);
        EXPECT_NEAR(h, p[2], 1.0);
    }
    // Null outputs are skipped.
    host_world_to_local(48.0, -121.5, 0.0, nullptr, nullptr, nullptr);
    host_local_to_world(0.0, 0.0, 0.0, nullptr, nullptr, nullptr);
}

TEST(PluginCallbacks, OutBuffersIndexesAndMenusTakeOnlyWhatFits)
{
    std::strcpy(app_path, "/opt/kestovar/");
    char small[5];
    std::memset(small, 'x', sizeof small);
    // The size counts the terminator: 4 leaves room for the three characters "/op" and a zero, and
    // the fifth byte must keep its 'x'.
    host_get_system_path(small, 4);
    EXPECT_STREQ(small, "/op");
    EXPECT_EQ(small[4], 'x');
    host_get_system_path(small, 0);  // nothing written
    host_get_system_path(nullptr, 10);
    char path[8], name[8];
    std::strcpy(pln[2].path, "/a/long/path.acf");
    std::strcpy(pln[2].name, "path.acf");
    // One size serves both buffers. Eight bytes hold seven characters, so "/a/long/path.acf"
    // becomes "/a/long" and "path.acf" becomes "path.ac".
    host_get_plane_model(2, path, name, sizeof path);
    EXPECT_STREQ(path, "/a/long");
    EXPECT_STREQ(name, "path.ac");
    // The slots run from 0 to 9, so 10 and -1 are the nearest indexes outside on either side; the
    // calls just have to come back.
    host_get_plane_model(10, path, name, sizeof path);
    host_get_plane_model(-1, path, name, sizeof path);

    // Indexes outside the tables.
    EXPECT_EQ(host_get_texture(3), 0);
    EXPECT_EQ(host_get_texture(-1), 0);
    // Index 2 still has a texture number while 3 gives 0, which pins the upper edge of the table.
    EXPECT_EQ(host_get_texture(2), TEX_AIRCRAFT_PAINT.lo + 1);
    // -7 is a value no font would report, so a width still at -7 shows that the call wrote
    // nothing: font 18 is refused, font 17 answers 14.
    int w = -7, h = -7, d = -7;
    host_get_font_dimensions(18, &w, &h, &d);
    EXPECT_EQ(w, -7);
    host_get_font_dimensions(17, &w, &h, &d);
    EXPECT_EQ(w, 14);
    float white[3] = {1, 1, 1};
    host_draw_string(white, 0, 0, "x", nullptr, 99);  // draws nothing, no crash
    host_draw_number(white, 0, 0, 1.0, 3, 0, 0, -1);

    // Language: Portuguese and anything unknown are 0.
    const int langs[][2] = {{-1, 0}, {0, 1}, {5, 6}, {6, 0}, {42, 0}};
    // A known language comes back one higher than it is stored, 0 as 1 and 5 as 6, which keeps 0
    // free for the rest.
    for (const auto &l : langs) {
        lng.lang = l[0];
        EXPECT_EQ(host_get_language(), l[1]) << l[0];
    }
    lng.lang = 0;
}

// The simulator's version is the about box's (7.15 there gives 715), not a fixed number.
TEST(PluginCallbacks, TheVersionIsTheAboutBoxs)
{
    // Checked first, so that a new version in the line stops the test here and shows that the 715
    // below must change with it.
    ASSERT_NE(std::strstr(kestovar_version_line, "Version 7.15,"), nullptr);
    int sim = 0, host = 0;
    const int v = host_get_versions(&sim, &host);
    EXPECT_EQ(v, 715);
    EXPECT_EQ(sim, 715);
    EXPECT_EQ(host, 1);
    // Null outputs are skipped, and the return value alone still carries the simulator's version.
    EXPECT_EQ(host_get_versions(nullptr, nullptr), v);
}

TEST(PluginCallbacks, AnAircraftFileTheReaderRefusesLeavesTheSlotAsItWas)
{
    kvtest::temp_dir dir;
    const std::string bad = (dir.path() / "bad.acf").string();
    kvtest::write_file(bad, "not an aircraft");
    // The slot gets a path, a name and an engine count that none of the refused files could
    // supply, so any partial load shows up in one of the three.
    std::strcpy(pln[3].path, "/kept/Kept.acf");
    std::strcpy(pln[3].name, "Kept.acf");
    pln[3].num_engines = 2;
    // An empty hook receives the alerts raised while files are refused. It is global, so the test
    // clears it again before it ends.
    alert_test_hook = [](int, const char *const *) {};
    const std::string long_name(600, 'n');
    // Four ways to fail: a file with the wrong contents, a file that does not exist, a name of 600
    // characters and a null path. The slot is compared after each, so one failure cannot hide
    // behind another.
    const char *paths[][2] = {{bad.c_str(), "bad.acf"}, {"/no/such/file.acf", "file.acf"},
                              {bad.c_str(), long_name.c_str()}, {nullptr, "x"}};
    for (const auto &c : paths) {
        host_set_plane_model(3, c[0], c[1]);
        EXPECT_STREQ(pln[3].path, "/kept/Kept.acf") << (c[0] ? c[0] : "null");
        EXPECT_STREQ(pln[3].name, "Kept.acf");
        EXPECT_EQ(pln[3].num_engines, 2);
    }
    host_set_plane_model(10, bad.c_str(), "bad.acf");
    alert_test_hook = nullptr;
}

TEST(PluginCallbacks, MenusCutLongTextsAndRefuseNumbersOutsideTheirRange)
{
    // An empty name marks a menu number as free. Clearing the range makes the first menu created
    // below take PLUGIN_MENU_FIRST, whatever earlier tests left behind.
    for (int m = PLUGIN_MENU_FIRST; m <= 1019; ++m) mnu.menu_name[m][0] = 0;
    const std::string forty(40, 'T');
    const int m = host_create_menu(0, 0, forty.c_str());
    ASSERT_EQ(m, PLUGIN_MENU_FIRST);
    // Forty characters go in and 39 stay, the last byte being kept for the terminator; item names
    // are cut the same way.
    EXPECT_EQ(std::string(mnu.menu_name[m]), std::string(39, 'T'));
    const int second = host_create_menu(0, 0, "Second");
    EXPECT_EQ(second, m + 1);
    // 820/150 and 821/50 no longer share a code.
    const int a = host_append_menu_item(m, 150, forty.c_str(), 0);
    // Counting a hundred codes to a menu, 820 with item 150 and 821 with item 50 would both give
    // 82150, and a click could reach the wrong plug-in.
    const int b = host_append_menu_item(second, 50, "B", 0);
    EXPECT_NE(a, b);
    EXPECT_TRUE(is_plugin_menu_code(a));
    EXPECT_EQ(std::strlen(mnu.item_name[m][150]), 39u);
    EXPECT_EQ(mnu.item_code[m][150], a);
    // Items 200 and -1 miss the item range of a menu that exists; 819 is the number just below the
    // first plug-in menu.
    const int refused[][2] = {{m, 200}, {m, -1}, {819, 0}, {1019, 0}, {5000, 0}};
    for (const auto &r : refused) EXPECT_EQ(host_append_menu_item(r[0], r[1], "X", 0), -1) << r[0] << "/" << r[1];
    EXPECT_EQ(host_create_menu(5000, 0, "Sub"), -1);
    // A destroyed menu's number is free again.
    host_destroy_menu(m);
    // The second menu still holds m + 1, so getting m back shows that the search for a free number
    // starts from the bottom again.
    EXPECT_EQ(host_create_menu(0, 0, "Again"), m);
    host_destroy_menu(m);
    host_destroy_menu(second);
    host_destroy_menu(5000);  // ignored
}

TEST(PluginCallbacks, AnUnclaimedPluginCodeNeitherRunsNorGoesToAPeer)
{
    // Static, so that the hook's lambda can count without capturing anything; it is set to zero by
    // hand because it outlives a single run of the test.
    static int sent;
    sent = 0;
    udp_send_hook = [](const char *, int, const char *, int, int) { ++sent; };
    const int code = plugin_menu_code(820, 3);
    // The window and the view are noted beforehand: a code that fell through to one of the
    // simulator's own commands could change either.
    const int before_top = wnd.top_win, before_view = ren.view_type;
    APPLICATION_handlemenu(code);
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(wnd.top_win, before_top);
    EXPECT_EQ(ren.view_type, before_view);
    // A peer may not send one either.
    EXPECT_EQ(SIM_network_command(code), 0);
    EXPECT_EQ(sent, 0);
    udp_send_hook = nullptr;
}

TEST(PluginCallbacks, FlightPlanEntriesIgnoreIndexesOutsideThePlanAndLimitAltitudes)
{
    std::memset(nav.fms_type, 0, sizeof nav.fms_type);
    // Both indexes start at 4, a valid entry, so a refused call is told apart from one that falls
    // back to 0.
    nav.fms_disp_index = nav.fms_next_index = 4;
    // The plan has entries 0 to 99, which makes 100 and -1 the nearest misses.
    for (int bad : {100, -1}) {
        host_fms_set_displayed(bad);
        host_fms_set_destination(bad);
        host_fms_set_entry_latlon(bad, 1.0f, 2.0f, 3);
        host_fms_set_entry(bad, 0, 3);
        host_fms_clear_entry(bad);
        int type = -5;
        host_fms_get_entry(bad, &type, nullptr, 0, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(type, -5);
    }
    EXPECT_EQ(nav.fms_disp_index, 4);
    EXPECT_EQ(nav.fms_next_index, 4);

    host_fms_set_entry_latlon(7, 47.5f, -122.3f, 123456);
    // The altitude text holds five characters at most here: 123456 is limited to 99999, and
    // further down -123456 to -9999, where the sign takes one of the five.
    EXPECT_STREQ(nav.fms_altstr[7], "99999");
    EXPECT_STREQ(nav.fms_idstr[7], "+47.50 -122.30");
    int type = 0, ref = 0, alt = 0;
    float lat = 0, lon = 0;
    // Six bytes take five characters and the terminator, so "+47.50 -122.30" comes back as
    // "+47.5".
    char id[6];
    host_fms_get_entry(7, &type, id, sizeof id, &ref, &alt, &lat, &lon);
    EXPECT_EQ(type, 2048);
    EXPECT_EQ(ref, -1);
    EXPECT_EQ(alt, 99999);
    EXPECT_STREQ(id, "+47.5");
    // An exact comparison is right, since 47.5 has an exact float value and the latitude is not
    // read back from the two-decimal text.
    EXPECT_EQ(lat, 47.5f);
    host_fms_set_entry_latlon(8, 0.0f, 0.0f, -123456);
    EXPECT_STREQ(nav.fms_altstr[8], "-9999");

    // The count stops at the first blank identifier.
    for (int i = 0; i < 100; ++i) std::strcpy(nav.fms_idstr[i], i == 3 ? "   " : "WPT");
    EXPECT_EQ(host_fms_count(), 3);
    host_fms_clear_entry(7);
    EXPECT_EQ(nav.fms_type[7], 0);
}

TEST(PluginCallbacks, NavigationWalkAndSearch)
{
    vec_nav.clear(), vec_apt.clear(), vec_fix.clear();
    // Needed after each change to the three vectors: the type lookups work from ranges that this
    // call renews.
    plugin_nav_data_changed();
    EXPECT_EQ(host_nav_first(), 0);
    // The high byte of a reference tells the class: 0 for navaids, 1 for airports, 2 for fixes.
    // Even with empty tables the walk steps through the start of each class before it ends at -1.
    EXPECT_EQ(host_nav_next(0), 0x1000000);
    EXPECT_EQ(host_nav_next(0x1000000), 0x2000000);
    EXPECT_EQ(host_nav_next(0x2000000), -1);
    EXPECT_EQ(host_nav_next(-1), -1);
    EXPECT_EQ(host_nav_first_of_type(4), -1);
    EXPECT_EQ(host_nav_find("", nullptr, nullptr, nullptr, nullptr, -1), -1);

    // Two NDBs and two VORs, grouped by type; one airport; one fix.
    auto navaid = [](int type, const char *id, float lat, float lon, int frq) {
        vec_nav_struct n = zero_nav;
        n.type = type, n.lat = lat, n.lon = lon, n.frq = frq;
        std::strcpy(n.id, id), std::strcpy(n.name, id);
        vec_nav.push_back(n);
    };
    navaid(2, "AB", 10.0f, 10.0f, 300);
    navaid(2, "AC", 11.0f, 10.0f, 310);
    navaid(3, "ABV", 10.5f, 10.0f, 11300);
    navaid(3, "XYV", 12.0f, 10.0f, 11400);
    add_plugin_nav_field_and_fix();
    plugin_nav_data_changed();

    // Stored type 3 answers to the plug-in's type 4, so the first VOR is index 2, behind the two
    // NDBs.
    EXPECT_EQ(host_nav_first_of_type(4), 2);
    EXPECT_EQ(host_nav_last_of_type(4), 3);
    EXPECT_EQ(host_nav_first_of_type(2), 0);
    EXPECT_EQ(host_nav_first_of_type(1), 0x1000000);
    EXPECT_EQ(host_nav_last_of_type(512), 0x2000000);

    // Without positions the last match of the last searched class wins; with one, the nearest.
    EXPECT_EQ(host_nav_find(nullptr, "AB", nullptr, nullptr, nullptr, 1 | 2 | 4 | 512), 0x1000000);
    float lat = 10.45f, lon = 10.0f;
    // From 10.45 the navaid AB is 0.45 of a degree away and ABV 0.05, so the nearer one, index 2,
    // wins.
    EXPECT_EQ(host_nav_find(nullptr, "AB", &lat, &lon, nullptr, 2 | 4), 2);
    int frq = 310;
    // AB is nearer than AC, 0.45 against 0.55, but its frequency is 300; the frequency has to rule
    // it out before distance counts.
    EXPECT_EQ(host_nav_find(nullptr, nullptr, &lat, &lon, &frq, 2), 1);

    int type = 0;
    char id[4], name[40];
    // The one size limits both texts, so it must be that of the smaller buffer: four bytes, enough
    // for "ABF" and its terminator.
    host_nav_get_info(0x2000000, &type, nullptr, nullptr, nullptr, nullptr, nullptr, id, name, nullptr, sizeof id);
    EXPECT_EQ(type, 512);
    EXPECT_STREQ(id, "ABF");
    host_nav_get_info(-1, &type, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, name, nullptr, sizeof name);
    EXPECT_STREQ(name, "NOT FOUND");
    type = 77;
    // Reference 0x1000005 lies past the single airport and leaves the outputs alone, unlike -1,
    // which fills in a name.
    host_nav_get_info(0x1000005, &type, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(type, 77);

    // A reload gives new ranges.
    vec_nav.erase(vec_nav.begin(), vec_nav.begin() + 2);
    // Shrinking may move the entries to new storage, so an address kept from before the reload
    // would no longer point at them.
    vec_nav.shrink_to_fit();
    plugin_nav_data_changed();
    EXPECT_EQ(host_nav_first_of_type(4), 0);
    vec_nav.clear(), vec_apt.clear(), vec_fix.clear();
}

class PluginDrawing : public draw_test::DrawTest {};

TEST_F(PluginDrawing, TextureNumbersRepeatAndStartAtThePluginRange)
{
    NEED_GL();
    int first[3], again[3];
    // Asking twice must give the same numbers: they are counted from the start of the range and
    // not reserved by the call.
    host_generate_texture_numbers(first, 3);
    host_generate_texture_numbers(again, 3);
    EXPECT_EQ(first[0], 20000);
    EXPECT_EQ(first[2], 20002);
    EXPECT_EQ(std::memcmp(first, again, sizeof first), 0);
    host_generate_texture_numbers(nullptr, 3);
}

TEST_F(PluginDrawing, AnAircraftDrawnForAPluginLeavesItsSlotAsItWas)
{
    NEED_GL();
    const int slot = 3;
    flt[slot].x = 1.0f, flt[slot].flap_rat = 0.25f, flt[slot].nav_lite = 0;
    pln[slot].gear_deploy[67] = 0.5f, pln[slot].splr_up = 7.0f;
    // The whole flight record is compared with this copy; the gear and spoiler values sit in the
    // other table and are checked one by one.
    const flt_struct before = flt[slot];
    kv_plane_config big[3] = {};
    // The size comes from the plug-in and may not fit the structure: one tiny, one negative and
    // one large value must all leave the slot unchanged.
    const int sizes[] = {4, -8, 1000};
    for (int size : sizes) {
        big[0].size = size;
        big[0].flap = 1.0f;
        host_draw_aircraft(slot, 5.0f, 6.0f, 7.0f, 1.0f, 2.0f, 3.0f, 1, big);
        EXPECT_EQ(std::memcmp(&before, &flt[slot], sizeof before), 0) << size;
        EXPECT_EQ(pln[slot].gear_deploy[67], 0.5f);
        EXPECT_EQ(pln[slot].splr_up, 7.0f);
    }
    // A null configuration and the slots on either side of 0 to 9 just have to return.
    host_draw_aircraft(slot, 0, 0, 0, 0, 0, 0, 0, nullptr);
    host_draw_aircraft(10, 0, 0, 0, 0, 0, 0, 0, big);
    host_draw_aircraft(-1, 0, 0, 0, 0, 0, 0, 0, big);
}

}  // namespace
