// A plug-in's calls into the host on arbitrary input: a run of calls, each a byte choosing
// the call and then its arguments from the input (indices, sizes, offsets, numbers, texts
// of any length and buffers of the size the call is told). The data references are reached
// through the accessors the host registers with the manager, as a plug-in reaches them. No
// call crashes or writes outside the buffer it is given, and the texts the host hands back
// are terminated within their size. Drawing calls and those that open windows or start a
// flight need a screen and are left to the host's tests.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "HL_TYPES_SET.H"
#include "LINKS.H"
#include "PLUGIN_INTERNAL.H"
#include "SHELL.H"
#include "plugin_nav_world.H"

namespace {
void plugin_fuzz_setup();
}
#define FUZZ_TARGET_SETUP plugin_fuzz_setup
#include "FUZZ_SUPPORT.H"
#include "HL_GRAPH.H"
#include "HL_MENUS.H"
#include "IO_UTILS.H"
#include "HL_WINDOWS.H"

namespace {

// One data reference as the manager holds it.
struct accessor {
    std::string name;
    int types;
    kv_get_int_f gi;
    kv_set_int_f si;
    kv_get_float_f gf;
    kv_set_float_f sf;
    kv_get_double_f gd;
    kv_set_double_f sd;
    kv_get_int_array_f gia;
    kv_set_int_array_f sia;
    kv_get_float_array_f gfa;
    kv_set_float_array_f sfa;
    kv_get_bytes_f gb;
    kv_set_bytes_f sb;
    void *read_ref, *write_ref;
};
std::vector<accessor> refs;

// What a plug-in may write, as it stood before the first input, put back before each so that
// an input finding a fault finds it alone: every data reference's target, and the records the
// computed references, the flight plan calls and the menu calls write.
struct saved_bytes {
    void *at;
    std::vector<char> bytes;
};
std::vector<saved_bytes> writable;

void keep(void *at, size_t n)
{
    const char *p = static_cast<const char *>(at);
    writable.push_back({at, std::vector<char>(p, p + n)});
}

void keep_writable()
{
    for (const dref_row *table : dref_tables)
        for (const dref_row *row = table; row->name; ++row) {
            // The aircraft addresses (read only) and the window handle are never written.
            if (row->target == plugin_plane_addresses || row->target == &wnd.wind) continue;
            switch (row->kind) {
            case DREF_INT:
            case DREF_FLOAT: keep(row->target, 4); break;
            case DREF_FLOAT_ARRAY:
            case DREF_INT_ARRAY: keep(row->target, 4 * static_cast<size_t>(row->count)); break;
            case DREF_BYTES:
                // Whole records (an aircraft's is megabytes) would make every input slow.
                if (row->count <= 65536) keep(row->target, static_cast<size_t>(row->count));
                break;
            default: break;
            }
        }
    keep(&set, sizeof set);
    keep(&nav, sizeof nav);
    keep(&net, sizeof net);
    keep(&con, sizeof con);
    keep(&flt[0], sizeof flt[0]);
    keep(&plugin_values, sizeof plugin_values);
    keep(mnu.menu_name, sizeof mnu.menu_name);
}

// The input, read front to back; past its end every read gives zeros.
struct reader {
    const uint8_t *p, *end;
    bool more() const { return p < end; }
    int byte() { return p < end ? *p++ : 0; }
    int32_t i32()
    {
        int32_t v = 0;
        const size_t n = std::min<size_t>(4, static_cast<size_t>(end - p));
        std::memcpy(&v, p, n);
        p += n;
        return v;
    }
    float f32()
    {
        const int32_t v = i32();
        float f;
        std::memcpy(&f, &v, 4);
        return f;
    }
    double f64() { return static_cast<double>(f32()); }
    // A size a plug-in passes: mostly small, sometimes anything.
    int size()
    {
        const int b = byte();
        return b < 250 ? b : i32();
    }
    // A text of a length byte's characters (no zero inside), terminated.
    std::string text()
    {
        const size_t n = std::min<size_t>(static_cast<size_t>(byte()), static_cast<size_t>(end - p));
        std::string s(reinterpret_cast<const char *>(p), n);
        p += n;
        s.erase(std::find(s.begin(), s.end(), '\0'), s.end());
        return s;
    }
};

// An output buffer of the size the plug-in claims, its end guarded by the sanitizer.
struct out_buffer {
    std::vector<char> bytes;
    int size;
    explicit out_buffer(int claimed) : bytes(static_cast<size_t>(std::clamp(claimed, 0, 4096))), size(claimed) {}
    char *data() { return bytes.empty() ? nullptr : bytes.data(); }
    bool usable() const { return size >= 0 && size <= 4096; }
    // Written within its size, a text the host put there is terminated.
    bool terminated() const { return bytes.empty() || std::memchr(bytes.data(), 0, bytes.size()) != nullptr; }
};

void data_reference(reader &in)
{
    if (refs.empty()) return;
    const accessor &a = refs[static_cast<size_t>(in.byte() << 8 | in.byte()) % refs.size()];
    const int action = in.byte();
    const bool set = action & 1;
    if (a.gi && !set) a.gi(a.read_ref);
    if (a.si && set) a.si(a.write_ref, in.i32());
    if (a.gf && !set) a.gf(a.read_ref);
    if (a.sf && set) a.sf(a.write_ref, in.f32());
    if (a.gd && !set) a.gd(a.read_ref);
    if (a.sd && set) a.sd(a.write_ref, in.f64());
    const int offset = in.size(), count = in.size();
    // An array's length, or its elements into a buffer of the claimed count.
    const bool ask_length = action & 2;
    const int n = std::clamp(count, 0, 4096);
    if (count < 0 || count > 4096) return;  // the plug-in's own buffer could not be that size
    if (a.gia || a.sia) {
        std::vector<int> buf(static_cast<size_t>(n) + 1);
        if (!set) {
            const int got = a.gia(a.read_ref, ask_length ? nullptr : buf.data(), offset, count);
            fuzz_check(ask_length || (got >= 0 && got <= count));
        } else {
            for (int &v : buf) v = in.i32();
            a.sia(a.write_ref, buf.data(), offset, count);
        }
    }
    if (a.gfa || a.sfa) {
        std::vector<float> buf(static_cast<size_t>(n) + 1);
        if (!set) {
            const int got = a.gfa(a.read_ref, ask_length ? nullptr : buf.data(), offset, count);
            fuzz_check(ask_length || (got >= 0 && got <= count));
        } else {
            for (float &v : buf) v = in.f32();
            a.sfa(a.write_ref, buf.data(), offset, count);
        }
    }
    if (a.gb || a.sb) {
        std::vector<unsigned char> buf(static_cast<size_t>(n) + 1);
        if (!set) {
            const int got = a.gb(a.read_ref, ask_length ? nullptr : buf.data(), offset, count);
            fuzz_check(ask_length || (got >= 0 && got <= count));
        } else {
            for (unsigned char &v : buf) v = static_cast<unsigned char>(in.byte());
            a.sb(a.write_ref, buf.data(), offset, count);
        }
    }
}

void call(reader &in)
{
    const kv_host_table &t = plugin_host_table;
    switch (in.byte() % 30) {
    case 0: data_reference(in); break;
    case 1: {
        int w, h, x, y;
        t.get_screen_size(in.byte() & 1 ? &w : nullptr, &h);
        t.get_mouse_location(&x, in.byte() & 1 ? &y : nullptr, in.byte() & 1);
        break;
    }
    case 2: t.get_texture(in.i32()); break;
    case 3: {
        double x, y, z;
        const double lat = in.f64(), lon = in.f64(), el = in.f64();
        t.world_to_local(lat, lon, el, &x, &y, &z);
        t.local_to_world(in.f64(), in.f64(), in.f64(), &x, &y, &z);
        break;
    }
    case 4: {
        int w, h, d;
        t.get_font_dimensions(in.i32(), &w, in.byte() & 1 ? &h : nullptr, &d);
        break;
    }
    case 5: {
        float v[7];
        t.get_camera(v, v + 1, v + 2, v + 3, v + 4, v + 5, in.byte() & 1 ? v + 6 : nullptr);
        t.get_elapsed_time();
        t.count_planes();
        break;
    }
    case 6: {
        const int slot = in.i32();
        out_buffer path(in.size()), name(in.size());
        if (!path.usable() || !name.usable() || path.size != name.size) break;  // one size for both
        t.get_plane_model(slot, path.data(), name.data(), path.size);
        fuzz_check(path.terminated() && name.terminated());
        break;
    }
    case 7: {
        const int slot = in.i32();
        const std::string path = in.text(), name = in.text();
        t.set_plane_model(slot, path.c_str(), name.c_str());
        break;
    }
    case 8: t.simulate_key(in.i32(), in.i32()); break;
    case 9: t.speak_string(in.text().c_str()); break;
    case 10: t.command_key(in.i32()); break;
    case 11: {
        // A zero-ended list; the count may say more or fewer than it holds.
        std::vector<int> list(static_cast<size_t>(in.byte() % 16));
        for (int &c : list) c = in.byte() - 8;
        list.push_back(0);
        t.command_buttons(list.data(), in.i32(), in.byte() & 1, in.byte() & 1);
        break;
    }
    case 12:
    case 13: {
        out_buffer out(in.size());
        if (!out.usable()) break;
        (in.byte() & 1 ? t.get_system_path : t.get_prefs_path)(out.data(), out.size);
        fuzz_check(out.terminated());
        break;
    }
    case 14: {
        int a, b;
        t.get_versions(in.byte() & 1 ? &a : nullptr, &b);
        t.get_language();
        t.debug_string(in.text().c_str());
        break;
    }
    case 15: {
        const int parent = in.i32(), item = in.i32();
        t.create_menu(parent, item, in.text().c_str());
        break;
    }
    case 16: {
        const int menu = PLUGIN_MENU_FIRST + in.byte() - 8, item = in.i32(), flag = in.i32();
        t.append_menu_item(menu, item, in.text().c_str(), flag);
        break;
    }
    case 17: {
        const int menu = PLUGIN_MENU_FIRST + in.byte() - 8, item = in.i32(), flag = in.i32();
        t.set_menu_item(menu, item, in.text().c_str(), flag);
        break;
    }
    case 18: t.destroy_menu(PLUGIN_MENU_FIRST + in.byte() - 8); break;
    case 19: t.init_flight(in.i32(), in.i32()); break;
    case 20: {
        const int ref = in.i32();
        t.nav_next(ref);
        t.nav_first_of_type(in.i32());
        t.nav_last_of_type(in.i32());
        t.nav_first();
        break;
    }
    case 21: {
        const std::string name = in.text(), id = in.text();
        float lat = in.f32(), lon = in.f32();
        int frequency = in.i32();
        const int which = in.byte();
        t.nav_find(which & 1 ? name.c_str() : nullptr, which & 2 ? id.c_str() : nullptr, which & 4 ? &lat : nullptr,
                   which & 4 ? &lon : nullptr, which & 8 ? &frequency : nullptr, in.i32());
        break;
    }
    case 22: {
        const int ref = in.i32();
        out_buffer id(in.size()), name(in.size());
        if (!id.usable() || !name.usable() || id.size != name.size) break;
        int type, frequency;
        float lat, lon, height, heading;
        char region = 0;
        t.nav_get_info(ref, &type, &lat, &lon, &height, &frequency, &heading, id.data(), name.data(), &region,
                       id.size);
        fuzz_check(id.terminated() && name.terminated());
        break;
    }
    case 23:
        t.fms_count();
        t.fms_get_displayed();
        t.fms_get_destination();
        t.gps_destination_type();
        t.gps_destination();
        break;
    case 24: t.fms_set_displayed(in.i32()); break;
    case 25: t.fms_set_destination(in.i32()); break;
    case 26: {
        const int index = in.i32();
        out_buffer id(in.size());
        if (!id.usable()) break;
        int type, ref, altitude;
        float lat, lon;
        t.fms_get_entry(index, &type, id.data(), id.size, &ref, &altitude, &lat, &lon);
        fuzz_check(id.terminated());
        break;
    }
    case 27: {
        const int index = in.i32(), ref = in.i32();
        t.fms_set_entry(index, ref, in.i32());
        break;
    }
    case 28: {
        const int index = in.i32();
        const float lat = in.f32(), lon = in.f32();
        t.fms_set_entry_latlon(index, lat, lon, in.i32());
        break;
    }
    case 29: t.fms_clear_entry(in.i32()); break;
    }
}

void plugin_fuzz_setup()
{
    app_id = APP_VANTREL;
    con.planet_rad = 6378145.0f;
    env.lat_sou = 33;
    env.lon_wes = -118;
    SIM_install_services();
    lnk_services.handlemenu = [](int) {};
    lnk_services.handlekey = [](int, int) {};
    lnk_services.init_flt = [](int, int) {};
    fuzz_fresh_memory();
    plugin_fill_host_table();
    plugin_register_datarefs([](const char *name, int types, int, kv_get_int_f gi, kv_set_int_f si, kv_get_float_f gf,
                                kv_set_float_f sf, kv_get_double_f gd, kv_set_double_f sd, kv_get_int_array_f gia,
                                kv_set_int_array_f sia, kv_get_float_array_f gfa, kv_set_float_array_f sfa,
                                kv_get_bytes_f gb, kv_set_bytes_f sb, void *read_ref, void *write_ref) {
        refs.push_back({name, types, gi, si, gf, sf, gd, sd, gia, sia, gfa, sfa, gb, sb, read_ref, write_ref});
    });
    // A little navigation data for the walks and searches: navaids of two kinds, an airport
    // with a runway and a fix.
    const struct {
        int type;
        const char *id;
        float lat, lon;
        int frq;
    } navaids[] = {{2, "AB", 10.0f, 10.0f, 300}, {2, "AC", 11.0f, 10.0f, 310}, {3, "ABV", 10.5f, 10.0f, 11300}};
    for (const auto &a : navaids) {
        vec_nav_struct n = zero_nav;
        n.type = a.type, n.lat = a.lat, n.lon = a.lon, n.frq = a.frq;
        std::strcpy(n.id, a.id), std::strcpy(n.name, a.id);
        vec_nav.push_back(n);
    }
    add_plugin_nav_field_and_fix();
    plugin_nav_data_changed();
    std::strcpy(app_path, "/kv_memory/plugin_fuzz/");
    std::strcpy(gen_path, "/kv_memory/plugin_fuzz/Preferences/Vantrel.prf");
    set.draw_aircrafts = 4;
    keep_writable();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    for (const saved_bytes &w : writable) std::memcpy(w.at, w.bytes.data(), w.bytes.size());
    reader in{data, data + size};
    try {
        while (in.more()) call(in);
    } catch (const fatal_alert &) {
    }
    fuzz_check(set.draw_aircrafts >= 1 && set.draw_aircrafts <= PLANE_SLOTS);
    for (const pln_struct &p : pln) fuzz_check(std::memchr(p.path, 0, sizeof p.path) && std::memchr(p.name, 0, sizeof p.name));
    return 0;
}
