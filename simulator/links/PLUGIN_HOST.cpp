// The host side of the plug-in manager library: loading it, handing it the host table and
// the data references, and offering it the drawing passes, clicks, keys, menus and events.
// A note on disk names the library whose code runs (the manager names its plug-ins there);
// one that ended the last run is renamed aside at the next start and the user told.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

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
#include "HL_REPORT.H"
#include "IO_UTILS.H"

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

// The note naming the library whose code runs now (KV_RUNNING_NOTE), -1 without one.
int note = -1;
bool note_failure_logged = false;
const char *const manager_file = "QDRM.so";
const char *const widgets_file = "QDWidgets.so";

void log_text(const std::string &line)
{
    if (!xer) return;
    std::fprintf(xer, "%s\n", line.c_str());
    std::fflush(xer);  // before the library's code runs, which may end the program
}

void say(const char *named)
{
    char why[200];
    if (note < 0 || PLAT_note_write(note, named, why, sizeof why) || note_failure_logged) return;
    note_failure_logged = true;
    log_text(std::string("The plug-ins' note could not be written (") + why +
             "): a plug-in that ends Vantrel now is not put aside at the next start.");
}

// The library the note names ended the last run, inside its code: it is renamed aside, so the
// manager (or this host) leaves it out from now on, and the user is told how to put it back.
// The alert is the log's line.
void put_aside_what_ended_the_last_run(const std::string &plugins, const std::string &named)
{
    // Only a name this host or its manager writes: the manager, its widgets or a module.
    const bool module = named.rfind("modules/", 0) == 0 && named.find('/', 8) == std::string::npos;
    if (!(named == manager_file || named == widgets_file || module) || named.find("..") != std::string::npos) return;
    const std::string from = plugins + named, to = from + KV_SKIPPED_MARK;
    if (!IO_can_read(from.c_str())) return;  // already gone
    const std::size_t cut = named.find_last_of('/');
    const std::string file = cut == std::string::npos ? named : named.substr(cut + 1);
    const std::string folder = IO_shown_path(from.substr(0, from.size() - file.size()).c_str());
    const std::string l1 = "The plug-in " + named + " ended Vantrel the last time it ran.";
    if (IO_rename_file(from.c_str(), to.c_str())) {
        const std::string l2 = "It is renamed " + file + KV_SKIPPED_MARK + " and left out from now on.";
        const std::string l3 = "To try it again, rename it back to " + file + " in:";
        report_alert(0, l1.c_str(), l2.c_str(), l3.c_str(), folder.c_str(), ALERT_NOTICE);
    } else {
        report_alert(0, l1.c_str(), "It could not be renamed, so it will be loaded again.",
                     ("To leave it out, move " + file + " out of this folder:").c_str(), folder.c_str(), ALERT_NOTICE);
    }
}

// Keeps the note for this run. What an ended run left in it names the library that ended that
// run; a note another running copy of Vantrel keeps is that copy's, and says nothing of this one.
void keep_note(const std::string &path, const std::string &plugins)
{
    char was[KV_NOTE_BYTES], why[200];
    int elsewhere = 0;
    note = PLAT_note_keep(path.c_str(), KV_NOTE_BYTES, was, sizeof was, &elsewhere, why, sizeof why);
    if (note >= 0) return put_aside_what_ended_the_last_run(plugins, was);
    if (elsewhere) {
        log_text("Another copy of Vantrel runs from this folder and keeps its plug-ins' note: a plug-in that ends "
                 "this copy is not put aside at the next start.");
        return;
    }
    report_alert(0, ("I could not write the plug-ins' note! " + std::string(why) + ".").c_str(),
                 IO_shown_path(path.c_str()).c_str(), "A plug-in that ends Vantrel now is not put aside at the next start.",
                 "", ALERT_NOTICE);
}

// A call into the manager's code (and the plug-ins' behind it): the platform hears a
// termination signal while it runs, and tells of one that runs long.
template <typename F, typename... A>
auto foreign(F f, A... args)
{
    struct inside {
        inside() { PLAT_foreign_enter(); }
        ~inside() { PLAT_foreign_leave(); }
    } guard;
    return f(args...);
}

// On the platform's watcher thread: the log names the library that has not returned.
void tell_slow(double seconds)
{
    char named[KV_NOTE_BYTES] = "";
    PLAT_note_read(note, named, sizeof named);
    char line[KV_NOTE_BYTES + 300];
    std::snprintf(line, sizeof line,
                  "The plug-in %s has run for %.0f seconds without returning. If Vantrel goes no further, end it: "
                  "the plug-in is put aside at the next start.",
                  named[0] ? named : manager_file, seconds);
    log_text(line);
}

// Loads the library of the plug-ins' folder, named in the log and the note before its code
// (its constructors) runs; the note still names it afterwards. Null when there is none, it
// was put aside, or it is no library, which the log then says.
void *load_named(const std::string &plugins, const char *file, const char *what)
{
    const std::string path = plugins + file;
    std::string head = std::string(what) + " " + file;  // as a line starts
    head[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(head[0])));
    if (!IO_can_read(path.c_str())) {
        if (IO_can_read((path + KV_SKIPPED_MARK).c_str()))
            log_text(head + KV_SKIPPED_MARK + " skipped: it ended Vantrel on an earlier run; rename it back to " + file +
                     " to try it again.");
        return nullptr;
    }
    log_text(std::string("Loading the ") + what + " " + file + ".");
    say(file);
    void *library = foreign(plugin_load_library, path.c_str());
    if (!library) log_text(head + " skipped: it is not a library that can be loaded.");
    return library;
}

template <typename F>
void resolve(F &out, const char *name)
{
    out = reinterpret_cast<F>(plugin_get_proc(manager, name));
}

bool window_open() { return wnd.top_win != WIN_MAIN; }

}  // namespace

double plugin_slow_seconds = 5.0, plugin_stuck_seconds = 3.0;

void *plugin_load_library(const char *path) { return PLAT_module_load(path); }

void *plugin_get_proc(void *handle, const char *name) { return handle ? PLAT_module_symbol(handle, name) : nullptr; }

int plugin_load(char *app_folder)
{
    plugin_host_reset();
    PLAT_foreign_watch(tell_slow, plugin_slow_seconds, plugin_stuck_seconds);
    const std::string folder = app_folder ? app_folder : "", plugins = folder + "Resources/plugins/";
    const std::string note_path = folder + KV_RUNNING_NOTE;
    if (IO_can_read(note_path.c_str()) || IO_can_read((plugins + manager_file).c_str())) keep_note(note_path, plugins);
    manager = load_named(plugins, manager_file, "plug-in manager");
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
        widgets = load_named(plugins, widgets_file, "plug-in widgets library");
    }
    say("");
    if (!entry.initialize) {
        void *last = widgets ? widgets : manager;
        return static_cast<int>(reinterpret_cast<std::uintptr_t>(last) != 0);
    }
    plugin_fill_host_table();
    // A manager without the register entry still gets its table, but no references.
    if (entry.register_accessor) plugin_register_datarefs(entry.register_accessor);
    say(manager_file);  // the manager names each plug-in while that one's code runs
    const int result = foreign(entry.initialize, folder.c_str(), &plugin_host_table);
    say("");
    // The manager may have added lines to the alert log: ours go after them.
    if (xer) std::fseek(xer, 0, SEEK_END);
    return result;
}

void plugin_shutdown_hook()
{
    if (!entry.shutdown) return;
    say(manager_file);
    foreign(entry.shutdown);
    say("");
}

int plugin_draw_hook(int phase)
{
    if (!entry.draw || window_open()) return 1;
    return foreign(entry.draw, phase);
}

int plugin_mouse_hook(int x, int y, int down)
{
    if (!entry.mouse || window_open()) return 1;
    if (y > menu_bar_bottom()) {
        if (!mouse_captured) return 1;
        y = static_cast<int>(menu_bar_bottom());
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
    const int result = foreign(entry.mouse, x, y, down);
    mouse_captured = down && result == 0;
    return result;
}

int plugin_key_hook(int message, int wparam, int lparam)
{
    if (!entry.key || window_open()) return 1;
    return foreign(entry.key, message, wparam, lparam);
}

int plugin_event_hook(int event, int param)
{
    if (event == 6 && (prg.planet == 0 || prg.planet == 1)) {
        plugin_values.lat_loaded[prg.planet] = env.lat_sou;
        plugin_values.lon_loaded[prg.planet] = env.lon_wes;
    }
    if (!entry.event) return 1;
    planet_read_ahead_wait();  // a plug-in may look at the navigation data
    return foreign(entry.event, event, clk.elapsed_time, 0, param, 0);
}

int plugin_camera_hook(float *x, float *y, float *z, float *the, float *psi, float *phi, float *zoom)
{
    if (!entry.camera) return 1;
    const int result = foreign(entry.camera, x, y, z, the, psi, phi, zoom);
    if (result == 0) ren.cock_the = ren.cock_psi = 0.0f;
    return result;
}

int plugin_menu_hook(int code)
{
    if (!entry.menu) return 1;
    return foreign(entry.menu, code);
}

int plugin_check_menu_hook(int menu, int item, int *state)
{
    if (!entry.check_menu) return 1;
    return foreign(entry.check_menu, menu, item, state);
}

int plugin_menu_item_enabled_hook(int menu, int item)
{
    if (!entry.menu_enabled) return 1;
    return foreign(entry.menu_enabled, menu, item);
}

void plugin_update_plane_hook(int p, const char *name, const char *path)
{
    if (!entry.update_plane) return;
    planet_read_ahead_wait();
    foreign(entry.update_plane, p, name, path);
}

int plugin_planes_to_handle_hook(int count, int at_load)
{
    if (!entry.planes) return count;
    planet_read_ahead_wait();
    return foreign(entry.planes, count, at_load);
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
    PLAT_note_drop(note);
    note = -1;
    note_failure_logged = false;
    entry = manager_entries{};
    mouse_captured = 0;
    std::memset(&plugin_host_table, 0, sizeof plugin_host_table);
    plugin_callbacks_reset();
}
