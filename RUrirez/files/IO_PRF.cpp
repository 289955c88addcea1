#include "IO_PRF.H"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <initializer_list>
#include <iomanip>
#include <string>
#include <utility>
#include <vector>

#include "HL_MATH_FUN.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "HL_REPORT.H"
#include "IO_UTILS.H"
#include "HL_CLOCK.H"

display_struct dsp;
language_struct lng;

namespace {

std::istream &in_slot() { return inf[(inf_use == 1) ? 1 : 0]; }
bool in_is_bin() { return inf_is_bin[(inf_use == 1) ? 1 : 0] != 0; }

// Binary fields are raw bytes, never byte-swapped; only a whole field is taken.
bool read_raw(void *dst, int len)
{
    std::istream &s = in_slot();
    if (len <= 0 || s.fail()) return false;
    s.read(static_cast<char *>(dst), len);
    return s.gcount() == len;
}

// n four-byte fields in one read. As n single reads would, a file that ends inside the run
// gives the whole fields before its end and leaves the others as they were.
void read_run(int apply, void *dst, int n)
{
    std::istream &s = in_slot();
    if (n <= 0 || s.fail()) return;
    const std::streamsize len = 4 * static_cast<std::streamsize>(n);
    if (apply && s.rdbuf()->in_avail() >= len) {
        s.read(static_cast<char *>(dst), len);
        return;
    }
    // Kept between runs and never shrunk: a skipped table costs one copy, not an allocation.
    static thread_local std::vector<char> buf;
    if (buf.size() < static_cast<size_t>(len)) buf.resize(static_cast<size_t>(len));
    s.read(buf.data(), len);
    if (apply) std::memcpy(dst, buf.data(), static_cast<size_t>(s.gcount() / 4 * 4));
}

// A text file that has ended leaves the remaining fields as they are; anything
// else that is not a number is the scanners' own error.
bool text_has_more()
{
    std::istream &s = in_slot();
    if (s.fail()) return false;
    s >> std::ws;
    if (s.eof()) {
        s.setstate(std::ios::failbit);
        return false;
    }
    return true;
}

}  // namespace

void xint_io(int apply, int *field, int use)
{
    if (use == PRF_READ) {
        int v = 0;
        if (in_is_bin()) {
            if (!read_raw(&v, 4)) return;
        } else {
            if (!text_has_more()) return;
            v = int_scan("io");
        }
        if (apply) *field = v;
    } else if (use == PRF_WRITE) {
        if (ouf_is_bin) {
            ouf.write(reinterpret_cast<const char *>(field), 4);
        } else {
            ouf << std::setw(6) << *field;
        }
    }
}

void xflt_io(int apply, float *field, int use)
{
    if (use == PRF_READ) {
        float v = 0.0f;
        if (in_is_bin()) {
            if (!read_raw(&v, 4)) return;
        } else {
            if (!text_has_more()) return;
            v = flt_scan("io");
        }
        if (apply) *field = v;
    } else if (use == PRF_WRITE) {
        if (ouf_is_bin) {
            ouf.write(reinterpret_cast<const char *>(field), 4);
        } else {
            const std::ios::fmtflags keep = ouf.flags();
            const std::streamsize prec = ouf.precision();
            ouf.unsetf(std::ios::floatfield);
            ouf << std::setprecision(6) << std::setw(12) << *field;
            ouf.flags(keep);
            ouf.precision(prec);
        }
    }
}

void xstr_io(int apply, char *field, int use, int len)
{
    if (len <= 0) return;
    if (use == PRF_READ) {
        if (in_is_bin()) {
            // A field that may be cut short is read aside; the usual sizes need no allocation.
            char small[512];
            std::vector<char> large;
            char *buf = small;
            if (len > static_cast<int>(sizeof small)) {
                large.resize(static_cast<size_t>(len));
                buf = large.data();
            }
            if (!read_raw(buf, len) || !apply) return;
            std::memcpy(field, buf, static_cast<size_t>(len));
            // The whole field as stored; a field from a foreign file still ends in a zero.
            if (!std::memchr(field, 0, static_cast<size_t>(len))) field[len - 1] = 0;
        } else {
            if (!text_has_more()) return;
            char buf[500];
            const int n = len < 500 ? len : 500;
            wrd_scan(buf, n, 0);
            if (apply) {
                const size_t k = std::strlen(buf);  // at most n - 1 <= len - 1 characters
                std::memcpy(field, buf, k + 1);
            }
        }
    } else if (use == PRF_WRITE) {
        if (ouf_is_bin) {
            ouf.write(field, len);
        } else {
            const void *end = std::memchr(field, 0, static_cast<size_t>(len));
            const std::streamsize n = end ? static_cast<const char *>(end) - field : len;
            ouf.write(field, n);
        }
    }
}

void xblk_io(int apply, void *block, int use, int len)
{
    if (len <= 0) return;
    if (use == PRF_READ) {
        // When the stream surely holds the whole block it is read in place: a replay ring
        // is large, and a short read must leave the block as it was, so otherwise it
        // goes through a buffer.
        std::istream &s = in_slot();
        if (apply && !s.fail() && s.rdbuf()->in_avail() >= len) {
            read_raw(block, len);
            return;
        }
        const std::unique_ptr<char[]> buf(new char[static_cast<size_t>(len)]);
        if (read_raw(buf.get(), len) && apply) std::memcpy(block, buf.get(), static_cast<size_t>(len));
    } else if (use == PRF_WRITE) {
        ouf.write(static_cast<const char *>(block), len);
    }
}

namespace {
// A binary file takes the run in one read or write; a text file goes field by field.
template <class T> void run_io(int apply, T *field, int n, int use, void (*one)(int, T *, int))
{
    if (n <= 0) return;
    if (use == PRF_READ && in_is_bin()) {
        read_run(apply, field, n);
    } else if (use == PRF_WRITE && ouf_is_bin) {
        ouf.write(reinterpret_cast<const char *>(field), 4 * static_cast<std::streamsize>(n));
    } else {
        for (int i = 0; i < n; ++i) one(apply, &field[i], use);
    }
}
}  // namespace

void xints_io(int apply, int *field, int n, int use) { run_io(apply, field, n, use, xint_io); }
void xflts_io(int apply, float *field, int n, int use) { run_io(apply, field, n, use, xflt_io); }

// ---- Checks -----------------------------------------------------------------------------

namespace {
bool file_rejected = false;
}

void PRF_reject() { file_rejected = true; }

int PRF_read_block(void *block, int len)
{
    if (len <= 0 || !read_raw(block, len)) return 0;
    std::istream &s = in_slot();
    return s.peek() == std::char_traits<char>::eof() ? 1 : 0;
}

int PRF_text_ok(const char *field, int len)
{
    if (!field || len <= 0) return 0;
    const void *end = std::memchr(field, 0, static_cast<size_t>(len));
    if (!end) return 0;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(field);
    const unsigned char *stop = static_cast<const unsigned char *>(end);
    while (p < stop) {
        const unsigned char c = *p;
        if (c < 0x20 || c == 0x7F) return 0;
        if (c < 0x80) {
            p++;
            continue;
        }
        // Letters beyond ASCII as whole UTF-8 sequences; stray bytes are no text.
        const int more = (c >= 0xC2 && c <= 0xDF) ? 1 : (c >= 0xE0 && c <= 0xEF) ? 2 : (c >= 0xF0 && c <= 0xF4) ? 3 : -1;
        if (more < 0 || stop - p <= more) return 0;
        for (int i = 1; i <= more; i++)
            if ((p[i] & 0xC0) != 0x80) return 0;
        p += more + 1;
    }
    return 1;
}

void PRF_path_to_store(const char *path, char (&out)[500])
{
    const char *rel = path ? path : "";
    const std::size_t app_len = std::strlen(app_path);
    if (app_len && std::strncmp(rel, app_path, app_len) == 0) rel += app_len;
    char kept[500];
    C_to_C(rel, kept);
    std::memset(out, 0, sizeof out);  // the field as stored has nothing after its end
    std::memcpy(out, kept, std::strlen(kept));
}

int PRF_path_from_store(const char *stored, char (&out)[500])
{
    const std::string kept = stored ? stored : "";
    std::string path = kept;
    if (!kept.empty() && kept[0] != '/') {
        path = app_path + kept;
    } else if (!kept.empty() && app_path[0] && kept.compare(0, std::strlen(app_path), app_path) != 0) {
        // Whole, and not into this installation: the same place below this one, when a file is
        // there (the longest such tail first).
        for (std::size_t at = kept.find_first_of("/:", 1); at != std::string::npos; at = kept.find_first_of("/:", at + 1)) {
            const std::string here = app_path + kept.substr(at + 1);
            if (at + 1 < kept.size() && !path_climbs(here.c_str()) && here.size() < sizeof out && IO_can_read(here.c_str())) {
                path = here;
                break;
            }
        }
    }
    out[0] = 0;
    if (path.size() >= sizeof out) return 0;
    C_to_C(path.c_str(), out);
    return 1;
}

int xpath_io(int apply, char (&field)[500], int use)
{
    char stored[500] = {};
    if (use != PRF_READ) PRF_path_to_store(field, stored);
    xstr_io(1, stored, use, 500);
    if (use != PRF_READ || !apply || !stored[0]) return 1;
    char path[500];
    if (!PRF_path_from_store(stored, path)) return 0;
    C_to_C(path, field);
    return 1;
}

int PRF_name_ok(const char *field, int len)
{
    if (!PRF_text_ok(field, len)) return 0;
    if (std::strcmp(field, ".") == 0 || std::strcmp(field, "..") == 0) return 0;
    return std::strpbrk(field, "/:") ? 0 : 1;
}

int PRF_path_ok(const char *field, int len)
{
    if (!PRF_text_ok(field, len)) return 0;
    if (!field[0]) return 1;
    if (path_climbs(field)) return 0;
    if (field[0] != '/') return 1;
    // An absolute path must lie in the installation folder, whichever separator it keeps.
    char app[500], here[500];
    C_to_C(app_path, app);
    set_dir_chars(app);
    C_to_C(field, here);
    set_dir_chars(here);
    return app[0] && std::strncmp(here, app, std::strlen(app)) == 0 ? 1 : 0;
}

void sec_to_hrs_min(float sec, int *h, int *m)
{
    // Whole seconds first; a value no clock can hold counts as none.
    const double s = std::trunc(static_cast<double>(sec));
    const long long whole = (s > -2e9 && s < 2e9) ? static_cast<long long>(s) : 0;
    if (h) *h = static_cast<int>(whole / 3600);
    if (m) *m = static_cast<int>((whole % 3600) / 60);
}

namespace {

// The shared resolution file: five ints of dsp and lng, taken only when every one is in range.
void resolution_fields(int use)
{
    if (use != PRF_READ) {
        xint_io(1, &dsp.x_res_req, use);
        xint_io(1, &dsp.y_res_req, use);
        xint_io(1, &dsp.col_res_req, use);
        xint_io(1, &dsp.set_res_req, use);
        xint_io(1, &lng.lang, use);
        return;
    }
    std::int32_t v[5];
    if (!PRF_read_block(v, sizeof v)) {
        PRF_reject();
        return;
    }
    const bool sound = v[0] >= 1024 && v[0] <= 9999 && v[1] >= 768 && v[1] <= 9999 &&
                       (v[2] == 16 || v[2] == 24 || v[2] == 32) && PRF_flag_ok(v[3]) && v[4] >= -1 && v[4] <= 6;
    if (!sound) {
        PRF_reject();
        return;
    }
    dsp.x_res_req = v[0];
    dsp.y_res_req = v[1];
    dsp.col_res_req = v[2];
    dsp.set_res_req = v[3];
    lng.lang = v[4];
}

// The resolution file the start-up leaves when the display could not be set: the binary
// header of version -999 alone.
bool display_reset_marker(const char *path)
{
    unsigned char *b = nullptr;
    XMappedFile mf(path, b);
    if (!mf.ok() || mf.size() < 5 || (b[0] != 'i' && b[0] != 'a')) return false;
    unsigned char v[4] = {b[1], b[2], b[3], b[4]};
    const std::uint16_t one = 1;
    unsigned char low;
    std::memcpy(&low, &one, 1);
    if ((b[0] == 'a') == (low == 1)) std::swap(v[0], v[3]), std::swap(v[1], v[2]);  // other order than ours
    std::int32_t found;
    std::memcpy(&found, v, 4);
    return found == -999;
}

void damaged_file_notice(const char *path)
{
    report_alert(0, "This preference file is damaged, so I have ignored it:", IO_shown_path(path).c_str(),
                 "The settings it holds are back to their defaults.", "", ALERT_NOTICE);
}

}  // namespace

int PRF_frame(int kind, int use, char *path, void (*program_fields)(int kind, int use))
{
    if (kind < 0 || kind > 6 || (use != PRF_READ && use != PRF_WRITE)) {
        report_alert(0, "Bad pref arg!", "", "", "", ALERT_FATAL);
        return 0;
    }
    int version = 710;
    if (kind == 1) version = 3;
    if (kind == 3 || kind == 6) version = 1;
    if (app_id == APP_TERRASHAPER && version == 710) version = 711;
    const bool binary = kind == 0 || kind == 1 || (app_id == APP_VANTREL && (kind == 4 || kind == 5));
    const int ftype = binary ? 19 : 0;

    file_rejected = false;
    int opened = use == PRF_READ ? inf_open(path, ftype, version, 0) : ouf_open(path, ftype, version);
    if (kind == 1) {
        if (opened) resolution_fields(use);
        // Every program opens at the size asked for; its layout is scaled to it.
        if (opened && !file_rejected) {
            if (use == PRF_READ) {
                dsp.x_res_now = dsp.x_res_req;
                dsp.y_res_now = dsp.y_res_req;
            }
            dsp.col_res_now = dsp.col_res_req;
            dsp.set_res_now = dsp.set_res_req;
        }
    } else if (opened && program_fields) {
        program_fields(kind, use);
    }
    if (opened) {
        if (use == PRF_READ) inf[(inf_use == 1) ? 1 : 0].close();
        else ouf.close();
    }
    const bool did_open = opened != 0;
    if (opened && file_rejected) {
        file_rejected = false;
        damaged_file_notice(path);
        opened = 0;
    }
    // There but of no version we read (empty, garbage, an unknown version): damaged too,
    // except the resolution file the start-up leaves (version -999) when the display failed.
    // Situations and movies (4, 5) have their own wrong-format notice.
    if (!did_open && use == PRF_READ && kind != 4 && kind != 5 && IO_can_read(path)) {
        if (!(kind == 1 && display_reset_marker(path))) damaged_file_notice(path);
    }
    if (!(clk.prd >= 0.001f)) clk.prd = 0.001f;
    if (clk.prd > 0.08f) clk.prd = 0.08f;
    return opened;
}

namespace {
// Writes the field as it is; reads into a copy and takes it only when `ok` accepts it.
template <class T, class IO, class OK>
void checked_io(int apply, T *field, int use, IO io, OK ok)
{
    if (use != PRF_READ) {
        io(apply, field, use);
        return;
    }
    T v = *field;
    io(1, &v, use);
    if (apply && ok(v)) *field = v;
}
}  // namespace

void xint_io_in(int apply, int *field, int use, int lo, int hi)
{
    checked_io(apply, field, use, xint_io, [&](int v) { return v >= lo && v <= hi; });
}

void xflt_io_pos(int apply, float *field, int use)
{
    checked_io(apply, field, use, xflt_io, [](float v) { return std::isfinite(v) && v > 0.0f; });
}

void xflt_io_finite(int apply, float *field, int use)
{
    checked_io(apply, field, use, xflt_io, [](float v) { return std::isfinite(v); });
}

namespace {
// A binary run read into a copy of the fields, each taken only when `ok` accepts it;
// anything else goes field by field, so a scanning error leaves what single reads leave.
template <class T, class RUN, class ONE, class OK>
void checked_run(int apply, T *field, int n, int use, RUN run, ONE one, OK ok)
{
    if (n <= 0) return;
    if (use != PRF_READ || !in_is_bin()) {
        for (int i = 0; i < n; ++i) one(&field[i]);
        return;
    }
    T small[256];
    std::vector<T> large;
    T *v = small;
    if (n > 256) {
        large.resize(static_cast<size_t>(n));
        v = large.data();
    }
    std::copy(field, field + n, v);
    run(1, v, n, use);
    if (!apply) return;
    for (int i = 0; i < n; ++i)
        if (ok(v[i])) field[i] = v[i];
}
}  // namespace

void xints_io_in(int apply, int *field, int n, int use, int lo, int hi)
{
    checked_run(
        apply, field, n, use, [](int a, int *f, int k, int u) { xints_io(a, f, k, u); },
        [&](int *f) { xint_io_in(apply, f, use, lo, hi); }, [&](int v) { return v >= lo && v <= hi; });
}

void xflts_io_finite(int apply, float *field, int n, int use)
{
    checked_run(
        apply, field, n, use, [](int a, float *f, int k, int u) { xflts_io(a, f, k, u); },
        [&](float *f) { xflt_io_finite(apply, f, use); }, [](float v) { return std::isfinite(v); });
}

int PRF_vantrel_world_fields(int use)
{
    // 1. The user aircraft: its name and its path.
    xstr_io(1, pln[0].name, use, 500);
    const int path_ok = xpath_io(1, pln[0].path, use);
    // 2-6. Airport, start runway, time and the hardware calibration ranges.
    xstr_io(1, msc.apt_id_str, use, 5);
    xint_io(1, &msc.lcl_rwy_ram, use);
    xint_io(1, &msc.use_sys_time, use);
    xint_io(1, &msc.backwards, use);
    xflt_io_finite(1, &msc.zulu_time, use);
    xint_io_in(1, &msc.locl_date_jan1, use, 0, 365);
    xint_io(1, &msc.show_hotspots, use);
    xflts_io(1, msc.PFC_dat_min, use);
    xflts_io(1, msc.PFC_dat_max, use);
    xflt_io_finite(1, &msc.sys_offset_hours, use);
    // 7-11. The weather.
    xint_io(1, &atm.use_realwxr, use);
    xflt_io_finite(1, &atm.rain_set, use);
    xflt_io_finite(1, &atm.tstm_set, use);
    xflt_io_finite(1, &atm.wind_tbl, use);
    xflt_io_finite(1, &atm.burst_prob, use);
    xflt_io_finite(1, &atm.vis_rep, use);
    xints_io_in(1, atm.cld_type, use, 0, 4);
    xflts_io_finite(1, atm.tops_h_MSL, use);
    xflts_io_finite(1, atm.base_h_MSL, use);
    xflts_io_finite(1, atm.set_wind_alt_mtrs, use);
    xflts_io_finite(1, atm.set_wind_dir_true, use);
    xflts_io_finite(1, atm.set_wind_spd_kts, use);
    xflts_io_finite(1, atm.set_shear_dir, use);
    xflts_io_finite(1, atm.set_shear_spd_kts, use);
    xflts_io_finite(1, atm.set_turb_inc, use);
    xflt_io_finite(1, &atm.wave_amp, use);
    xflt_io_finite(1, &atm.wave_length, use);
    xflt_io_finite(1, &atm.wave_speed, use);
    xint_io(1, &atm.wave_dir, use);
    xint_io(1, &atm.meteorite_code, use);
    xint_io_in(1, &atm.rway_fric_code, use, 0, 2);
    xint_io(1, &atm.rway_patchy, use);
    // 12-13. The planet's constants and the units shown.
    xflt_io_pos(1, &con.sl_P_pas, use);
    xflt_io_finite(1, &con.sl_T_cel, use);
    xflt_io_pos(1, &con.sl_r_met, use);
    xflt_io_pos(1, &con.planet_rad, use);
    xflt_io_pos(1, &con.planet_mu_air, use);
    xflt_io_pos(1, &con.planet_rho_water, use);
    xflt_io_pos(1, &con.planet_mu, use);
    xint_io(1, &con.metric_temp, use);
    xint_io(1, &con.metric_press, use);
    return path_ok;
}

void PRF_general_rows(int use) { PRF_vantrel_world_fields(use); }
