// Kestovar's plug-in manager: loads every shared object of "Resources/plugins/modules/" in
// name order, starts and enables each, keeps the host's data references by name and passes
// the host's hooks on to the enabled plug-ins. The log names each plug-in before its code
// first runs, and the host's note names the plug-in whose code runs now, so that one that
// ends the program is named and put aside at the next start.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "PLAT.H"
#include "kestovar_plugin.h"

// Runs the plug-ins of one folder for the host. QDRMInitializePlugins checks the host table and
// lets load_plugin resolve, start and enable each library; those that pass join the plugins list.
// The hooks walk that list in load order through call, which keeps the note naming the plug-in
// while its code runs, and QDRMShutdownPlugins goes through it backwards and empties it. Data
// references take a separate path: the host registers accessors under a name in datarefs, and a
// plug-in finds and uses them through the functions in api. With the list empty, the hooks give
// their default answers.
struct kv_dataref {
    int types;
    kv_get_int_f get_int;
    kv_set_int_f set_int;
    kv_get_float_f get_float;
    kv_set_float_f set_float;
    kv_get_double_f get_double;
    kv_set_double_f set_double;
    kv_get_int_array_f get_int_array;
    kv_set_int_array_f set_int_array;
    kv_get_float_array_f get_float_array;
    kv_set_float_array_f set_float_array;
    kv_get_bytes_f get_bytes;
    kv_set_bytes_f set_bytes;
    void *read_ref, *write_ref;
};

namespace {

// Only a plug-in that started gets into the list, so stop, enable and disable are set there. The
// pointers from draw to plane_update are null where the library lacks that entry, and each hook
// tests its own before the call.
struct plugin {
    std::string file;
    std::string named;  // its name in the note: below "Resources/plugins/"
    void *module;
    kv_plugin_stop_f stop;
    kv_plugin_enable_f enable;
    kv_plugin_disable_f disable;
    QDRMDoDrawingHook_f draw;
    QDRMMouseClickHook_f mouse;
    QDRMKeyPressHook_f key;
    QDRMMenuHook_f menu;
    QDRMCheckMenuHook_f check_menu;
    QDRMMenuItemEnabled_f menu_enabled;
    QDRMEventHook_f event;
    QDRMCameraHook_f camera;
    QDRMGetNumberPlanesToHandle_f planes;
    QDRMUpdatePlaneNameAndPath_f plane_update;
    bool enabled;
};

std::vector<plugin> plugins;
// A map keeps its entries in place, so a kv_dataref pointer held by a plug-in stays good while
// other names come and go. It ends when its own name is unregistered.
std::map<std::string, kv_dataref> datarefs;
const kv_host_table *host = nullptr;
std::string error_log;

// The host's note (-1 when it could not be kept) and what it says while none of the plug-ins'
// code runs: the host's own entry during the start and the shut-down, else nothing.
int note = -1;
std::string outside, host_entry;

void say(const std::string &text)
{
    if (note >= 0) PLAT_note_write(note, text.c_str(), nullptr, 0);  // the host tells a note that fails
}

// The note's handle goes with the library.
struct note_keeper {
    ~note_keeper() { PLAT_note_drop(note); }
} keeper;

// For as long as it lives the note names the plug-in whose code runs.
struct running {
    explicit running(const std::string &named) { say(named); }
    ~running() { say(outside); }
};

// One of the plug-in's entries, called under its name.
template <typename F, typename... A>
auto call(const plugin &p, F entry, A... args)
{
    // It needs a name: an unnamed temporary would be destroyed at once and the note put back
    // before entry runs.
    const running r(p.named);
    return entry(args...);
}

// A line in the simulator's alert log.
void log_line(const std::string &text)
{
    // Opened and closed for each line, so the line has left the program's buffers before a
    // plug-in's code can end the program. If the log cannot be opened, the line is dropped.
    if (std::FILE *f = PLAT_write_open(error_log.c_str(), "a")) {
        std::fprintf(f, "%s\n", text.c_str());
        std::fclose(f);
    }
}

kv_dataref *find_dataref(const char *name)
{
    if (!name) return nullptr;
    auto i = datarefs.find(name);
    return i == datarefs.end() ? nullptr : &i->second;
}
int dataref_types(kv_dataref *r) { return r ? r->types : 0; }
// The getters answer 0 for a null reference and for a type without a reader. Nothing is converted:
// asking a float-only reference for an int gives 0, not its value. Getters pass read_ref, setters
// write_ref.
int get_int(kv_dataref *r) { return r && r->get_int ? r->get_int(r->read_ref) : 0; }
void set_int(kv_dataref *r, int v)
{
    if (r && r->set_int) r->set_int(r->write_ref, v);
}
float get_float(kv_dataref *r) { return r && r->get_float ? r->get_float(r->read_ref) : 0.0f; }
void set_float(kv_dataref *r, float v)
{
    if (r && r->set_float) r->set_float(r->write_ref, v);
}
double get_double(kv_dataref *r) { return r && r->get_double ? r->get_double(r->read_ref) : 0.0; }
void set_double(kv_dataref *r, double v)
{
    if (r && r->set_double) r->set_double(r->write_ref, v);
}
int get_float_array(kv_dataref *r, float *out, int offset, int max)
{
    return r && r->get_float_array ? r->get_float_array(r->read_ref, out, offset, max) : 0;
}
void set_float_array(kv_dataref *r, float *in, int offset, int n)
{
    if (r && r->set_float_array) r->set_float_array(r->write_ref, in, offset, n);
}
int get_int_array(kv_dataref *r, int *out, int offset, int max)
{
    return r && r->get_int_array ? r->get_int_array(r->read_ref, out, offset, max) : 0;
}
void set_int_array(kv_dataref *r, int *in, int offset, int n)
{
    if (r && r->set_int_array) r->set_int_array(r->write_ref, in, offset, n);
}
int get_bytes(kv_dataref *r, void *out, int offset, int max)
{
    return r && r->get_bytes ? r->get_bytes(r->read_ref, out, offset, max) : 0;
}
void set_bytes(kv_dataref *r, void *in, int offset, int n)
{
    if (r && r->set_bytes) r->set_bytes(r->write_ref, in, offset, n);
}

// The order must match kv_plugin_api. dataref_types and get_int have the same type, so swapping
// them would still compile. The first entry, host, is filled in by QDRMInitializePlugins before it
// loads a plug-in.
kv_plugin_api api = {nullptr,         find_dataref,    dataref_types, get_int,         set_int,
                     get_float,       set_float,       get_double,    set_double,      get_float_array,
                     set_float_array, get_int_array,   set_int_array, get_bytes,       set_bytes};

template <typename F>
F symbol(void *module, const char *name)
{
    return reinterpret_cast<F>(PLAT_module_symbol(module, name));
}

bool ends_with(const std::string &s, const char *tail)
{
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

void load_plugin(const std::string &folder, const std::string &file)
{
    // Named before any of its code runs, its constructors first.
    log_line("Loading plug-in " + file + ".");
    // Lasts for the whole function, so it also covers start and enable, which are called directly
    // here and not through call, and each early return puts the note back.
    const running r("modules/" + file);
    void *module = PLAT_module_load((folder + file).c_str());
    if (!module) {
        log_line("Plug-in " + file + " skipped: it is not a library that can be loaded.");
        return;
    }
    plugin p{};
    p.file = file;
    p.named = "modules/" + file;
    p.module = module;
    const auto start = symbol<kv_plugin_start_f>(module, "kv_plugin_start");
    p.stop = symbol<kv_plugin_stop_f>(module, "kv_plugin_stop");
    p.enable = symbol<kv_plugin_enable_f>(module, "kv_plugin_enable");
    p.disable = symbol<kv_plugin_disable_f>(module, "kv_plugin_disable");
    if (!start || !p.stop || !p.enable || !p.disable) {
        log_line("Plug-in " + file + " skipped: it lacks its start, stop, enable or disable entry.");
        PLAT_module_free(module);
        return;
    }
    p.draw = symbol<QDRMDoDrawingHook_f>(module, "kv_plugin_draw");
    p.mouse = symbol<QDRMMouseClickHook_f>(module, "kv_plugin_mouse");
    p.key = symbol<QDRMKeyPressHook_f>(module, "kv_plugin_key");
    p.menu = symbol<QDRMMenuHook_f>(module, "kv_plugin_menu");
    p.check_menu = symbol<QDRMCheckMenuHook_f>(module, "kv_plugin_check_menu");
    p.menu_enabled = symbol<QDRMMenuItemEnabled_f>(module, "kv_plugin_menu_enabled");
    p.event = symbol<QDRMEventHook_f>(module, "kv_plugin_event");
    p.camera = symbol<QDRMCameraHook_f>(module, "kv_plugin_camera");
    p.planes = symbol<QDRMGetNumberPlanesToHandle_f>(module, "kv_plugin_planes");
    p.plane_update = symbol<QDRMUpdatePlaneNameAndPath_f>(module, "kv_plugin_plane_update");
    if (!start(&api)) {
        log_line("Plug-in " + file + " skipped: it refused to start.");
        PLAT_module_free(module);
        return;
    }
    // The plug-in joins the list only after enable returns, so a hook called in the meantime
    // passes it by.
    p.enable();
    p.enabled = true;
    plugins.push_back(p);
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int QDRMInitializePlugins(const char *folder, const kv_host_table *table)
{
    // The version must match exactly, while a larger table is accepted. A refusal answers 0, the
    // same as a folder without plug-ins.
    if (!table || table->version != KV_HOST_VERSION || table->size < static_cast<int>(sizeof(kv_host_table))) return 0;
    host = table;
    api.host = table;
    const std::string root = folder ? folder : "";
    error_log = root + "Vantrel Error.out";
    if (note < 0) {
        char now[KV_NOTE_BYTES];
        int elsewhere = 0;
        note = PLAT_note_keep((root + KV_RUNNING_NOTE).c_str(), KV_NOTE_BYTES, now, sizeof now, &elsewhere, nullptr, 0);
        host_entry = note >= 0 ? now : "";
    }
    outside = host_entry;
    const std::string modules = root + "Resources/plugins/modules/";
    std::vector<PLAT_dir_entry> entries;
    PLAT_list_dir(modules.c_str(), entries);
    for (const PLAT_dir_entry &e : entries) {
        if (e.is_dir) continue;
        // For "abc.so.skipped" the ".so" test fails and this ending matches; the log then cuts the
        // mark off again and names "abc.so".
        const std::string put_aside = std::string(".so") + KV_SKIPPED_MARK;
        if (ends_with(e.name, ".so")) load_plugin(modules, e.name);
        else if (ends_with(e.name, put_aside.c_str()))
            log_line("Plug-in " + e.name + " skipped: it ended Vantrel on an earlier run; rename it back to " +
                     e.name.substr(0, e.name.size() - std::strlen(KV_SKIPPED_MARK)) + " to try it again.");
        else log_line("Plug-in " + e.name + " skipped: only .so files are plug-ins.");
    }
    outside.clear();
    return static_cast<int>(plugins.size());
}

__attribute__((visibility("default"))) void QDRMShutdownPlugins()
{
    outside = host_entry;
    // Last loaded, first stopped. enabled is cleared between disable and stop, so a hook called
    // during stop leaves the plug-in out.
    for (auto p = plugins.rbegin(); p != plugins.rend(); ++p) {
        if (p->enabled) call(*p, p->disable);
        p->enabled = false;
        call(*p, p->stop);
    }
    plugins.clear();
    outside.clear();
}

__attribute__((visibility("default"))) int QDRMDoDrawingHook(int phase)
{
    // Each enabled plug-in with a draw entry is called even after one has answered 0; a single 0
    // decides the answer.
    int draw = 1;
    for (plugin &p : plugins)
        if (p.enabled && p.draw && call(p, p.draw, phase) == 0) draw = 0;
    return draw;
}

__attribute__((visibility("default"))) int QDRMMouseClickHook(int x, int y, int state)
{
    // The first plug-in to answer 0 ends the round and the later ones do not get the click, so
    // load order matters. The key, camera and menu hooks follow the same rule.
    for (plugin &p : plugins)
        if (p.enabled && p.mouse && call(p, p.mouse, x, y, state) == 0) return 0;
    return 1;
}

__attribute__((visibility("default"))) int QDRMKeyPressHook(int message, int key, int key_data)
{
    for (plugin &p : plugins)
        if (p.enabled && p.key && call(p, p.key, message, key, key_data) == 0) return 0;
    return 1;
}

__attribute__((visibility("default"))) int QDRMEventHook(int code, float time, int zero, int param, int reserved)
{
    // The answers are dropped, so no plug-in can keep an event from the ones after it by its
    // answer.
    for (plugin &p : plugins)
        if (p.enabled && p.event) call(p, p.event, code, time, zero, param, reserved);
    return 1;
}

__attribute__((visibility("default"))) int QDRMCameraHook(float *x, float *y, float *z, float *pitch, float *heading,
                                                          float *roll, float *zoom)
{
    // The same pointers go to each plug-in in turn, so a change made by one that answers non-zero
    // is what the next one sees.
    for (plugin &p : plugins)
        if (p.enabled && p.camera && call(p, p.camera, x, y, z, pitch, heading, roll, zoom) == 0) return 0;
    return 1;
}

__attribute__((visibility("default"))) void QDRMRegisterDataAccessor(
    const char *name, int types, int, kv_get_int_f gi, kv_set_int_f si, kv_get_float_f gf, kv_set_float_f sf,
    kv_get_double_f gd, kv_set_double_f sd, kv_get_int_array_f gia, kv_set_int_array_f sia,
    kv_get_float_array_f gfa, kv_set_float_array_f sfa, kv_get_bytes_f gb, kv_set_bytes_f sb, void *read_ref,
    void *write_ref)
{
    if (!name) return;
    // The unnamed third argument is not used: a write goes through whenever there is a setter.
    // Registering a name again overwrites its entry in place, so pointers already handed out use
    // the new accessors.
    datarefs[name] = kv_dataref{types, gi, si, gf, sf, gd, sd, gia, sia, gfa, sfa, gb, sb, read_ref, write_ref};
}

__attribute__((visibility("default"))) void QDRMUnregisterDataAccessor(const char *name)
{
    // An unknown name is ignored. For a known one, the pointers that find_dataref gave out must
    // not be used afterwards.
    if (name) datarefs.erase(name);
}

__attribute__((visibility("default"))) int QDRMMenuHook(int code)
{
    for (plugin &p : plugins)
        if (p.enabled && p.menu && call(p, p.menu, code) == 0) return 0;
    return 1;
}

__attribute__((visibility("default"))) int QDRMCheckMenuHook(int menu, int item, int *state)
{
    for (plugin &p : plugins)
        if (p.enabled && p.check_menu && call(p, p.check_menu, menu, item, state) == 0) return 0;
    return 1;
}

__attribute__((visibility("default"))) int QDRMMenuItemEnabled(int menu, int item)
{
    for (plugin &p : plugins)
        if (p.enabled && p.menu_enabled && call(p, p.menu_enabled, menu, item) == 0) return 0;
    return 1;
}

__attribute__((visibility("default"))) int QDRMGetNumberPlanesToHandle(int count, int loading)
{
    // The lowest answer wins and each plug-in is asked with the original count: for 20, answers of
    // 12 and 15 give 12, and an answer of 25 changes nothing.
    int handled = count;
    for (plugin &p : plugins)
        if (p.enabled && p.planes) {
            const int n = call(p, p.planes, count, loading);
            if (n < handled) handled = n;
        }
    return handled;
}

__attribute__((visibility("default"))) void QDRMUpdatePlaneNameAndPath(int slot, const char *name, const char *path)
{
    // The order is name, then path, the reverse of set_plane_model in the host table; both are
    // strings, so the compiler would not notice a swap.
    for (plugin &p : plugins)
        if (p.enabled && p.plane_update) call(p, p.plane_update, slot, name, path);
}

}  // extern "C"
