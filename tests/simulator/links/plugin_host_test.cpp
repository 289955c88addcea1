// The plug-in host with stand-in managers the tests build: no library, a full one, one
// without its initialise entry, a bad file; the hooks' defaults and answers, the window
// rule, mouse capture and the menu bar, and the plug-in menu code band.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HL_MENUS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "LINKS.H"
#include "PLAT.H"
#include "PLUGIN_INTERNAL.H"
#include "SHELL.H"
#include "io_temp_dir.H"
#include "standin_manager.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "HL_WINDOWS.H"

namespace {

class PluginHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        plugin_host_reset();
        folder = dir.str() + "/";
        std::filesystem::create_directories(dir.path() / "Resources/plugins");
        wnd.top_win = WIN_MAIN, prg.menu_up = -1, wnd.yoff = 0.0f, clk.elapsed_time = 12.5f;
        ren.cock_the = ren.cock_psi = 3.0f;
    }
    void TearDown() override
    {
        plugin_host_reset();
        if (probe) PLAT_module_free(probe);
        wnd.top_win = WIN_MAIN, prg.menu_up = -1;
    }
    // Installs a stand-in manager as the installation's manager and loads it.
    standin_state *load(const char *library)
    {
        const std::filesystem::path to = dir.path() / "Resources/plugins/QDRM.so";
        std::filesystem::copy_file(library, to);
        result = plugin_load(folder.data());
        probe = PLAT_module_load(to.c_str());
        return probe ? static_cast<standin_state *>(PLAT_module_symbol(probe, "standin")) : nullptr;
    }
    kvtest::temp_dir dir;
    std::string folder;
    void *probe = nullptr;
    int result = 0;
};

// Every hook's answer without a manager: the simulator does everything itself.
void expect_defaults()
{
    int state = -1;
    float v[7] = {};
    EXPECT_EQ(plugin_draw_hook(KV_PHASE_OVERLAYS_BEFORE), 1);
    EXPECT_EQ(plugin_mouse_hook(10, 10, 1), 1);
    EXPECT_EQ(plugin_key_hook(0x100, 65, 0), 1);
    EXPECT_EQ(plugin_event_hook(0, 0), 1);
    EXPECT_EQ(plugin_camera_hook(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]), 1);
    EXPECT_EQ(plugin_menu_hook(1000000), 1);
    EXPECT_EQ(plugin_check_menu_hook(820, 0, &state), 1);
    EXPECT_EQ(plugin_menu_item_enabled_hook(820, 0), 1);
    EXPECT_EQ(plugin_planes_to_handle_hook(set.draw_aircrafts, 0), set.draw_aircrafts);
    plugin_update_plane_hook(0, "a", "b");
    plugin_shutdown_hook();
}

TEST_F(PluginHost, WithoutALibraryOrWithABadFileEveryHookGivesItsDefault)
{
    set.draw_aircrafts = 4;
    plugin_load(folder.data());
    expect_defaults();
    EXPECT_EQ(plugin_host_table.version, 0);

    // A file that is no library is not loaded either.
    plugin_host_reset();
    kvtest::write_file(dir.path() / "Resources/plugins/QDRM.so", "not a library");
    plugin_load(folder.data());
    expect_defaults();
}

TEST_F(PluginHost, AFullManagerGetsTheTableTheReferencesAndEveryHook)
{
    standin_state *s = load(KESTOVAR_STANDIN_MANAGER_FULL);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(result, 7);
    EXPECT_EQ(s->init_calls, 1);
    EXPECT_EQ(s->folder, folder);
    ASSERT_EQ(s->table, &plugin_host_table);
    EXPECT_EQ(s->table->version, 3);
    EXPECT_EQ(s->table->size, static_cast<int>(sizeof(kv_host_table)));
    EXPECT_NE(s->table->draw_string, nullptr);
    EXPECT_NE(s->table->gps_destination, nullptr);
    // Registered in table and row order, every one writable.
    EXPECT_STREQ(s->first_name, "sim/aircraft/view/acf_HUD_type");
    EXPECT_EQ(s->read_only, 0);
    EXPECT_EQ(s->airspeed_types, KV_TYPE_FLOAT);
    EXPECT_EQ(s->local_x_types, KV_TYPE_FLOAT | KV_TYPE_DOUBLE);
    flt[0].V_ind_kts = 121.0f;
    ASSERT_NE(s->get_float, nullptr);
    EXPECT_EQ(s->get_float(s->airspeed_ref), 121.0f);

    // The answers pass through.
    s->draw_answer[KV_PHASE_BACKGROUND_BEFORE] = 0;
    s->draw_answer[KV_PHASE_BACKGROUND_AFTER] = 1;
    EXPECT_EQ(plugin_draw_hook(KV_PHASE_BACKGROUND_BEFORE), 0);
    EXPECT_EQ(plugin_draw_hook(KV_PHASE_BACKGROUND_AFTER), 1);
    EXPECT_EQ(plugin_planes_to_handle_hook(5, 1), 2);
    int state = -1;
    EXPECT_EQ(plugin_check_menu_hook(820, 3, &state), 0);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(plugin_menu_item_enabled_hook(820, 3), 0);
    EXPECT_EQ(SIM_menu_check(820, 3), 1);  // the plug-in's mark, not the shell's
    plugin_update_plane_hook(4, "Glider.acf", "/x/Glider.acf");
    EXPECT_EQ(s->plane_slot, 4);
    EXPECT_STREQ(s->plane_name, "Glider.acf");

    // The event hook passes the simulator clock as a float and the parameter.
    EXPECT_EQ(plugin_event_hook(3, 2), 5);
    EXPECT_EQ(s->event_code, 3);
    EXPECT_EQ(s->event_time, 12.5f);
    EXPECT_EQ(s->event_param, 2);

    // A camera the plug-ins set clears the cockpit look; one they leave keeps it.
    float v[7] = {};
    s->camera_answer = 1;
    EXPECT_EQ(plugin_camera_hook(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]), 1);
    EXPECT_EQ(ren.cock_the, 3.0f);
    s->camera_answer = 0;
    EXPECT_EQ(plugin_camera_hook(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]), 0);
    EXPECT_EQ(v[0], 123.0f);
    EXPECT_EQ(ren.cock_the, 0.0f);
    EXPECT_EQ(ren.cock_psi, 0.0f);

    plugin_shutdown_hook();
    EXPECT_EQ(s->shutdown_calls, 1);
}

TEST_F(PluginHost, AnOpenWindowAnswersOneWithoutTheManagerButEventsStillFlow)
{
    standin_state *s = load(KESTOVAR_STANDIN_MANAGER_FULL);
    ASSERT_NE(s, nullptr);
    s->draw_answer[KV_PHASE_OVERLAYS_BEFORE] = 0, s->mouse_answer = 0, s->key_answer = 0;
    wnd.top_win = SIM_WIN_SOUND;
    EXPECT_EQ(plugin_draw_hook(KV_PHASE_OVERLAYS_BEFORE), 1);
    EXPECT_EQ(plugin_mouse_hook(100, 100, 1), 1);
    EXPECT_EQ(plugin_key_hook(0x100, 65, 0), 1);
    EXPECT_EQ(s->draw_calls[KV_PHASE_OVERLAYS_BEFORE] + s->mouse_calls + s->key_calls, 0);
    EXPECT_EQ(plugin_event_hook(7, 0), 5);
    EXPECT_EQ(s->event_calls, 1);
    wnd.top_win = WIN_MAIN;
    EXPECT_EQ(plugin_draw_hook(KV_PHASE_OVERLAYS_BEFORE), 0);
    EXPECT_EQ(plugin_key_hook(0x100, 65, 0), 0);
    EXPECT_EQ(s->key, 65);
}

TEST_F(PluginHost, WithoutTheInitialiseEntryOnlyTheHooksAreCalled)
{
    standin_state *s = load(KESTOVAR_STANDIN_MANAGER_NO_INIT);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(plugin_host_table.version, 0);
    EXPECT_EQ(s->registered, 0);
    s->draw_answer[KV_PHASE_GROUND_BEFORE] = 0, s->draw_answer[KV_PHASE_GROUND_AFTER] = 1;
    EXPECT_EQ(plugin_draw_hook(KV_PHASE_GROUND_BEFORE), 0);
    EXPECT_EQ(plugin_draw_hook(KV_PHASE_GROUND_AFTER), 1);
    EXPECT_EQ(s->draw_calls[KV_PHASE_GROUND_BEFORE], 1);
    EXPECT_EQ(s->draw_calls[KV_PHASE_GROUND_AFTER], 1);
    EXPECT_EQ(plugin_menu_hook(1000001), 0);
    EXPECT_EQ(s->menu_code, 1000001);
}

TEST_F(PluginHost, MouseCaptureReachesTheMenuBarAndAnOpenMenuKeepsItsClicks)
{
    standin_state *s = load(KESTOVAR_STANDIN_MANAGER_FULL);
    ASSERT_NE(s, nullptr);
    wnd.yoff = 10.0f;  // the bar's lower edge at 760
    s->mouse_answer = 1;

    // On the menu bar without a capture: the click is the bar's.
    EXPECT_EQ(plugin_mouse_hook(50, 765, 1), 1);
    EXPECT_EQ(s->mouse_calls, 0);
    // A plug-in takes a press below the bar and holds the mouse ...
    s->mouse_answer = 0;
    EXPECT_EQ(plugin_mouse_hook(50, 400, 1), 0);
    // ... so the release over the bar reaches it, clamped to the bar's edge.
    EXPECT_EQ(plugin_mouse_hook(50, 765, 0), 0);
    EXPECT_EQ(s->mouse_y, 760);
    EXPECT_EQ(s->mouse_state, 0);
    // The release ended the capture.
    EXPECT_EQ(plugin_mouse_hook(50, 765, 1), 1);
    EXPECT_EQ(s->mouse_calls, 2);

    // A click inside the open menu's items (edges included) never reaches the manager.
    const int m = 5;
    std::memset(mnu.item_name[m], 0, sizeof mnu.item_name[m]);
    std::strcpy(mnu.item_name[m][0], "One");
    std::strcpy(mnu.item_name[m][1], "Two");
    mnu.itemx1[m][0] = 100, mnu.itemx2[m][0] = 200, mnu.itemy1[m][0] = 700, mnu.itemy2[m][0] = 720;
    mnu.itemx1[m][1] = 100, mnu.itemx2[m][1] = 250, mnu.itemy1[m][1] = 680, mnu.itemy2[m][1] = 700;
    prg.menu_up = m;
    const int inside[][2] = {{100, 680}, {250, 720}, {150, 690}};
    for (const auto &p : inside) EXPECT_EQ(plugin_mouse_hook(p[0], p[1], 1), 1) << p[0] << "," << p[1];
    EXPECT_EQ(s->mouse_calls, 2);
    EXPECT_EQ(plugin_mouse_hook(251, 690, 1), 0);
    EXPECT_EQ(s->mouse_calls, 3);
}

TEST(PluginMenuCodes, ItemCodesAreUniqueAndOutsideEveryShellRange)
{
    // 820/150 and 821/50 shared a code once.
    EXPECT_NE(plugin_menu_code(820, 150), plugin_menu_code(821, 50));
    const int cases[][2] = {{820, 0}, {820, 199}, {821, 0}, {1018, 199}};
    int last = -1;
    for (const auto &c : cases) {
        const int code = plugin_menu_code(c[0], c[1]);
        EXPECT_TRUE(is_plugin_menu_code(code)) << code;
        EXPECT_GT(code, last);
        EXPECT_GE(code, 164000);  // past the special starts
        last = code;
    }
    EXPECT_FALSE(is_plugin_menu_code(163999));
    EXPECT_FALSE(is_plugin_menu_code(plugin_menu_code(1018, 199) + 1));
}

}  // namespace
