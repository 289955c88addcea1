// The host side of the plug-in manager library: loading it, handing it the host table and
// the data references, and offering it the drawing passes, clicks, keys, menus and events.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "HL_GRAPH.H"
#include "HL_MENUS.H"
#include "HL_PLANET.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "LINKS.H"
#include "PLAT.H"
#include "PLUGIN_INTERNAL.H"
#include "HL_CLOCK.H"
#include "HL_WINDOWS.H"

// The key codes the header promises are the platform's own.
constexpr bool same_code(int a, int b) { return a == b; }
static_assert(same_code(KV_MSG_KEYDOWN, PLAT_MSG_KEYDOWN) && same_code(KV_MSG_KEYUP, PLAT_MSG_KEYUP), "key messages");
static_assert(
    same_code(KV_KEY_BACK, PLAT_VK_BACK) &&
    same_code(KV_KEY_RETURN, PLAT_VK_RETURN) &&
    same_code(KV_KEY_ESCAPE, PLAT_VK_ESCAPE) &&
    same_code(KV_KEY_SPACE, PLAT_VK_SPACE) &&
    same_code(KV_KEY_LEFT, PLAT_VK_LEFT) &&
    same_code(KV_KEY_DOWN, PLAT_VK_DOWN) &&
    same_code(KV_KEY_DELETE, PLAT_VK_DELETE) &&
    same_code(KV_KEY_0, PLAT_VK_0) &&
    same_code(KV_KEY_A, PLAT_VK_A) &&
    same_code(KV_KEY_NUMPAD0, PLAT_VK_NUMPAD0) &&
    same_code(KV_KEY_DIVIDE, PLAT_VK_DIVIDE) &&
    same_code(KV_KEY_F1, PLAT_VK_F1) &&
    same_code(KV_KEY_SCROLLLOCK, PLAT_VK_SCROLLLOCK) &&
    same_code(KV_KEY_SEMICOLON, PLAT_VK_SEMICOLON) &&
    same_code(KV_KEY_GRAVE, PLAT_VK_GRAVE) &&
    same_code(KV_KEY_QUOTE, PLAT_VK_QUOTE),
    "key codes");
static_assert(sizeof(kv_host_table) == 2 * sizeof(int) + KV_HOST_SLOTS * sizeof(void *), "51 slots");

namespace {

void *manager = nullptr;
void *widgets = nullptr;

struct manager_entries {
    QDRMInitializePlugins_f initialize;
    QDRMShutdownPlugins_f shutdown;
    QDRMDoDrawingHook_f draw;
    QDRMMouseClickHook_f mouse;
    QDRMKeyPressHook_f key;
    QDRMEventHook_f event;
    QDRMCameraHook_f camera;
    QDRMRegisterDataAccessor_f register_accessor;
    QDRMUnregisterDataAccessor_f unregister_accessor;
    QDRMMenuHook_f menu;
    QDRMCheckMenuHook_f check_menu;
    QDRMMenuItemEnabled_f menu_enabled;
    QDRMGetNumberPlanesToHandle_f planes;
    QDRMUpdatePlaneNameAndPath_f update_plane;
};
manager_entries entry{};

// Set while a plug-in holds the mouse from its press to the release.
int mouse_captured = 0;

template <typename F>
void resolve(F &out, const char *name)
{
    out = reinterpret_cast<F>(plugin_get_proc(manager, name));
}

bool window_open() { return wnd.top_win != 0; }

// The menu bar's lower edge in the layout.
float menu_bar_edge() { return wnd.yoff + 750.0f; }

}  // namespace

void *plugin_load_library(const char *path) { return PLAT_module_load(path); }

void *plugin_get_proc(void *handle, const char *name) { return handle ? PLAT_module_symbol(handle, name) : nullptr; }

int plugin_load(char *app_folder)
{
    plugin_host_reset();
    char path[500];
    std::snprintf(path, sizeof path, "%sResources/plugins/QDRM.so", app_folder ? app_folder : "");
    manager = plugin_load_library(path);
    if (manager) {
        resolve(entry.initialize, "QDRMInitializePlugins");
        resolve(entry.shutdown, "QDRMShutdownPlugins");
        resolve(entry.draw, "QDRMDoDrawingHook");
        resolve(entry.mouse, "QDRMMouseClickHook");
        resolve(entry.key, "QDRMKeyPressHook");
        resolve(entry.event, "QDRMEventHook");
        resolve(entry.camera, "QDRMCameraHook");
        resolve(entry.register_accessor, "QDRMRegisterDataAccessor");
        resolve(entry.unregister_accessor, "QDRMUnregisterDataAccessor");
        resolve(entry.menu, "QDRMMenuHook");
        resolve(entry.check_menu, "QDRMCheckMenuHook");
        resolve(entry.menu_enabled, "QDRMMenuItemEnabled");
        resolve(entry.planes, "QDRMGetNumberPlanesToHandle");
        resolve(entry.update_plane, "QDRMUpdatePlaneNameAndPath");
        std::snprintf(path, sizeof path, "%sResources/plugins/QDWidgets.so", app_folder ? app_folder : "");
        widgets = plugin_load_library(path);
    }
    if (!entry.initialize) {
        void *last = widgets ? widgets : manager;
        return static_cast<int>(reinterpret_cast<std::uintptr_t>(last) != 0);
    }
    plugin_fill_host_table();
    // A manager without the register entry still gets its table, but no references.
    if (entry.register_accessor) plugin_register_datarefs(entry.register_accessor);
    const int result = entry.initialize(app_folder ? app_folder : "", &plugin_host_table);
    // The manager may have added lines to the alert log: ours go after them.
    if (xer) std::fseek(xer, 0, SEEK_END);
    return result;
}

void plugin_shutdown_hook()
{
    if (entry.shutdown) entry.shutdown();
}

int plugin_draw_hook(int phase)
{
    if (!entry.draw || window_open()) return 1;
    return entry.draw(phase);
}

int plugin_mouse_hook(int x, int y, int down)
{
    if (!entry.mouse || window_open()) return 1;
    if (y > menu_bar_edge()) {
        if (!mouse_captured) return 1;
        y = static_cast<int>(menu_bar_edge());
    }
    const int m = prg.menu_up;
    if (m >= 0 && m < MENU_COUNT) {
        float x1 = 9999.0f, y1 = 9999.0f, x2 = 0.0f, y2 = 0.0f;
        for (int i = 0; i < MENU_ITEMS; ++i) {
            if (!mnu.item_name[m][i][0]) continue;
            x1 = fltmin2(x1, mnu.itemx1[m][i]);
            y1 = fltmin2(y1, mnu.itemy1[m][i]);
            x2 = fltmax2(x2, mnu.itemx2[m][i]);
            y2 = fltmax2(y2, mnu.itemy2[m][i]);
        }
        if (x >= x1 && x <= x2 && y >= y1 && y <= y2) return 1;
    }
    const int result = entry.mouse(x, y, down);
    mouse_captured = down && result == 0;
    return result;
}

int plugin_key_hook(int message, int wparam, int lparam)
{
    if (!entry.key || window_open()) return 1;
    return entry.key(message, wparam, lparam);
}

int plugin_event_hook(int event, int param)
{
    if (event == 6 && (prg.planet == 0 || prg.planet == 1)) {
        plugin_values.lat_loaded[prg.planet] = env.lat_sou;
        plugin_values.lon_loaded[prg.planet] = env.lon_wes;
    }
    if (!entry.event) return 1;
    planet_read_ahead_wait();  // a plug-in may look at the navigation data
    return entry.event(event, clk.elapsed_time, 0, param, 0);
}

int plugin_camera_hook(float *x, float *y, float *z, float *the, float *psi, float *phi, float *zoom)
{
    if (!entry.camera) return 1;
    const int result = entry.camera(x, y, z, the, psi, phi, zoom);
    if (result == 0) ren.cock_the = ren.cock_psi = 0.0f;
    return result;
}

int plugin_menu_hook(int code)
{
    if (!entry.menu) return 1;
    return entry.menu(code);
}

int plugin_check_menu_hook(int menu, int item, int *state)
{
    if (!entry.check_menu) return 1;
    return entry.check_menu(menu, item, state);
}

int plugin_menu_item_enabled_hook(int menu, int item)
{
    if (!entry.menu_enabled) return 1;
    return entry.menu_enabled(menu, item);
}

void plugin_update_plane_hook(int p, const char *name, const char *path)
{
    if (!entry.update_plane) return;
    planet_read_ahead_wait();
    entry.update_plane(p, name, path);
}

int plugin_planes_to_handle_hook(int count, int at_load)
{
    if (!entry.planes) return count;
    planet_read_ahead_wait();
    return entry.planes(count, at_load);
}

int plugin_menu_code(int menu, int item)
{
    return PLUGIN_MENU_CODE_FIRST + (menu - PLUGIN_MENU_FIRST) * MENU_ITEMS + item;
}

bool is_plugin_menu_code(int code) { return code >= PLUGIN_MENU_CODE_FIRST && code <= PLUGIN_MENU_CODE_LAST; }

void plugin_host_reset()
{
    PLAT_module_free(widgets);
    PLAT_module_free(manager);
    manager = widgets = nullptr;
    entry = manager_entries{};
    mouse_captured = 0;
    std::memset(&plugin_host_table, 0, sizeof plugin_host_table);
    plugin_callbacks_reset();
}
