#include "IO_APT.H"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "IO_UTILS.H"
#include "TXT_ROWS.H"

namespace {

// The airport files the scenery editor read, in the order read: the planet's own first (home
// ""), then the packages'. `text` is the file's rows when they can be copied back byte for byte
// (the writer's version), else empty. Main thread (the planet's read ahead runs before).
struct apt_source_file {
    std::string home, text;
    bool changed;  // to be written though no airport of it shows an edit
};
std::vector<apt_source_file> apt_sources;

bool is_airport_code(int code) { return code == 1 || code == 16 || code == 17; }

bool good_runway(const vec_rwy_struct &r)
{
    return IO_good_place(r.lat, r.lon) && IO_good_size(r.psi_true, 720.0f) && IO_good_size(r.len, 100000.0f) &&
           IO_good_size(r.width, 10000.0f) && IO_good_size(r.disp, 100000.0f) && IO_good_size(r.blast, 100000.0f) &&
           IO_good_size(r.roughness, 100.0f);
}

// false (and nothing added) when the row's numbers are out of range.
bool read_runway(txt_row_reader &row, vec_apt_struct &apt, int vers, bool sim)
{
    apt.rwy.push_back(zero_rwy);
    rwy_wrl = static_cast<int>(apt.rwy.size()) - 1;
    vec_rwy_struct &r = apt.rwy.back();
    r.lat = row.flt_field();
    r.lon = row.flt_field();
    row.word_field(r.numstr, 3);
    r.psi_true = row.flt_field();
    r.len = row.flt_field();
    r.disp = row.flt_field();
    r.blast = row.flt_field();
    r.width = row.flt_field();
    r.code = row.int_field();
    if (vers >= 702) {
        r.surf_tex = tex_with_code(row.int_field());
        r.shoulder = row.int_field();
        r.markings = row.int_field();
        r.roughness = row.flt_field();
        r.dis_left = static_cast<char>(row.int_field());
    } else {
        r.shoulder = vers == 701 ? row.int_field() : 0;
        const int digit = r.code / 1000000;
        r.surf_tex = 0;
        if (digit >= 1 && digit <= 13) {
            r.surf_tex = tex_with_code(digit);
            r.code -= digit * 1000000;
        }
        r.markings = r.surf_tex > TEX_RWY_LINE + 1 ? 0 : 3;
        r.roughness = 0.5f;
        r.dis_left = r.numstr[0] == 'x' ? 0 : 1;
    }
    row.end_row();
    if (!good_runway(r)) {
        apt.rwy.pop_back();
        rwy_wrl = static_cast<int>(apt.rwy.size()) - 1;
        return false;
    }

    // A second runway of the same number, or (flown) one under a foot long or wide, is a
    // damaged row too.
    bool bad = sim && (r.width < 1.0f || r.len < 1.0f);
    if (vers >= 702 && r.numstr[0] != 'x')
        for (int k = 0; k < rwy_wrl && !bad; k++) {
            const vec_rwy_struct &e = apt.rwy[k];
            bad = e.numstr[0] != 'x' && std::strncmp(e.numstr, r.numstr, sizeof r.numstr) == 0;
        }
    if (bad) {
        apt.rwy.pop_back();
        rwy_wrl = static_cast<int>(apt.rwy.size()) - 1;
        return false;
    }
    if (sim) {
        r.len *= con.fttomtrs;
        r.width *= con.fttomtrs;
    }
    return true;
}

// About how many airport rows follow: lines starting "1 ", "16 " or "17 " after any spaces,
// as the row reader takes them (the shipped file right-aligns its codes: " 1 ").
std::size_t airport_rows(const unsigned char *buf, int pos, int len)
{
    std::size_t n = 0;
    if (pos < 0 || pos >= len - 3) return 0;
    const unsigned char *const stop = buf + len - 3;  // a row start needs three bytes after its line end
    // memchr finds the line ends far faster than a test of every byte.
    for (const int end : {'\n', '\r'}) {
        const unsigned char *p = buf + pos;
        while (p < stop) {
            p = static_cast<const unsigned char *>(std::memchr(p, end, static_cast<std::size_t>(stop - p)));
            if (!p) break;
            const unsigned char *q = p + 1;
            while (q < stop && *q == ' ') ++q;
            if (q < stop && q[0] == '1' && (q[1] == ' ' || ((q[1] == '6' || q[1] == '7') && q[2] == ' '))) n++;
            p = q;
        }
    }
    return n;
}

// Reads the rows after the header.
// false when the file ends before its end row (cut short).
bool read_rows(const unsigned char *buf, int pos, int len, int vers, bool sim, int *bad_rows, bool keep_source,
               int source)
{
    // Each airport's rows as the file holds them, from its own row to the next airport's.
    int open_chunk = -1, chunk_from = 0;
    const auto close_chunk = [&](int at) {
        if (open_chunk >= 0 && open_chunk < static_cast<int>(vec_apt.size()) && at > chunk_from) {
            vec_apt[open_chunk].src_at = static_cast<std::size_t>(chunk_from);
            vec_apt[open_chunk].src_len = static_cast<std::size_t>(at - chunk_from);
            vec_apt[open_chunk].src_file = source;
        }
        open_chunk = -1;
    };
    // One allocation for a fresh list instead of copies while it grows.
    if (vec_apt.empty()) vec_apt.reserve(airport_rows(buf, pos, len) + 1);
    txt_row_reader row(buf, pos, len);
    bool have_airport = false;
    bool skip_airport = false;  // its own row was damaged: its rows go with it
    bool lost_runways = false;  // damaged runway rows left this airport
    bool rehash = false;
    // An airport whose every runway was damaged goes too.
    const auto drop_if_emptied = [&] {
        if (!have_airport || !lost_runways || !vec_apt[apt_wrl].rwy.empty()) return;
        vec_apt.pop_back();
        apt_wrl = static_cast<int>(vec_apt.size()) - 1;
        have_airport = !vec_apt.empty();
        rehash = true;
    };
    while (row.next_row()) {
        const int row_at = row.pos;
        const int code = row.int_field();
        if (is_airport_code(code)) {
            drop_if_emptied();
            if (have_airport && !skip_airport && vec_apt[apt_wrl].rwy.empty()) {
                // An airport row with no runway after it goes, counted as damaged.
                (*bad_rows)++;
                lost_runways = true;
                drop_if_emptied();
            }
            if (keep_source) close_chunk(row_at);
            if (sim && have_airport) add_default_station();
            lost_runways = false;
            const float h = row.flt_field();
            if (!IO_good_size(h, 100000.0f)) {  // Mars reaches 70,000 ft
                (*bad_rows)++;
                skip_airport = true;
                row.end_row();
                continue;
            }
            skip_airport = false;
            vec_apt.push_back(zero_apt);
            apt_wrl = static_cast<int>(vec_apt.size()) - 1;
            have_airport = true;
            vec_apt_struct &a = vec_apt.back();
            a.type = code;
            a.src_file = source;
            a.h = h;
            a.atc_twr = static_cast<char>(row.int_field());
            a.def_bld = static_cast<char>(row.int_field());
            row.word_field(a.id, 4);
            row.rest_field(a.name, 39);
            apt_hash_insert(a.id, apt_wrl);
            if (keep_source) open_chunk = apt_wrl, chunk_from = row_at;
            if (sim) {
                if (a.name[0] == '-') a.name[0] = ' ';
                a.h *= con.fttomtrs;
            }
            continue;
        }
        // Rows of an airport before the first airport row, rows of a damaged airport, and
        // rows of unknown codes, are skipped whole.
        if (!have_airport || skip_airport) {
            row.end_row();
            continue;
        }
        vec_apt_struct &a = vec_apt[apt_wrl];
        char label[40];
        switch (code) {
        case 10:
            if (!read_runway(row, a, vers, sim)) {
                (*bad_rows)++;
                lost_runways = true;
            }
            break;
        case 14: {
            const float lat = row.flt_field(), lon = row.flt_field(), hgt = row.flt_field();
            const char vis = vers == 715 ? static_cast<char>(row.int_field()) : 0;
            row.end_row();
            if (!IO_good_place(lat, lon) || !IO_good_size(hgt, 10000.0f)) {
                (*bad_rows)++;
                break;
            }
            a.twr_lat = lat;
            a.twr_lon = lon;
            a.twr_hgt = sim ? hgt * con.fttomtrs : hgt;
            if (vers == 715) a.twr_vis = vis;
            break;
        }
        case 18: {
            const float lat = row.flt_field(), lon = row.flt_field();
            const int typ = row.int_field();
            row.end_row();
            if (!IO_good_place(lat, lon)) {
                (*bad_rows)++;
                break;
            }
            a.bcn_lat = lat;
            a.bcn_lon = lon;
            a.bcn_typ = typ;
            break;
        }
        case 19: {
            vec_soc_struct s = zero_soc;
            s.lat = row.flt_field();
            s.lon = row.flt_field();
            s.lit = static_cast<char>(row.int_field());
            row.end_row();
            if (!IO_good_place(s.lat, s.lon)) {
                (*bad_rows)++;
                break;
            }
            a.soc.push_back(s);
            break;
        }
        case 15: {
            vec_sta_struct s = zero_sta;
            s.lat = row.flt_field();
            s.lon = row.flt_field();
            const float psi = row.flt_field();
            row.rest_field(s.name, 39);
            if (!IO_good_place(s.lat, s.lon) || !IO_good_size(psi, 3600.0f)) {
                (*bad_rows)++;
                break;
            }
            s.psi = fltwrap(psi, 0.0f, 360.0f);
            a.sta.push_back(s);
            break;
        }
        case 50: case 51: case 52: case 53: case 54: case 55: case 56: {
            int *frq[] = {&a.int_AWOS, &a.int_unicom, &a.int_clearance, &a.int_ground,
                          &a.int_tower, &a.int_approach, &a.int_departure};
            char *str[] = {a.str_AWOS, a.str_unicom, a.str_clearance, a.str_ground,
                           a.str_tower, a.str_approach, a.str_departure};
            *frq[code - 50] = row.int_field();
            row.rest_field(label, 39);
            copy_field(str[code - 50], 40, label);
            break;
        }
        default:
            row.end_row();
            break;
        }
    }
    drop_if_emptied();
    if (keep_source) close_chunk(intlim(row.pos, 0, len));
    if (sim && have_airport) add_default_station();
    if (rehash) apt_hash_rebuild();
    return row.saw_end_mark;
}

// The text ends with an empty line (blanks and a carriage return count as empty).
bool ends_blank(const char *text, std::size_t n)
{
    if (n == 0 || text[n - 1] != '\n') return false;
    for (std::size_t k = n - 1; k > 0; --k) {
        const char c = text[k - 1];
        if (c == '\n') return true;
        if (c != ' ' && c != '\r' && c != '\t') return false;
    }
    return false;
}

// The airports `which` as the rows of an airport file; *placed receives where each one's rows
// lie in them.
std::string airport_rows_text(const std::vector<int> &which, std::vector<std::pair<std::size_t, std::size_t>> *placed)
{
    std::string out;
    const auto put_row = [&out](const char *fmt, auto... v) {
        char line[2048];  // every field at its widest float
        std::snprintf(line, sizeof line, fmt, v...);
        out += line;
    };
    const int keep_apt = apt_wrl, keep_rwy = rwy_wrl;
    bool blank_before = false;  // an empty line parts each airport from the one before
    for (const int index : which) {
        apt_wrl = index;
        const vec_apt_struct &a = vec_apt[index];
        if (!blank_before) out += "\n";
        const std::size_t at = out.size();
        const std::string *text = a.src_file > 0 && a.src_file <= static_cast<int>(apt_sources.size())
                                      ? &apt_sources[a.src_file - 1].text
                                      : nullptr;
        // An airport not edited goes back as the file had it, byte for byte.
        if (!a.edited && text && a.src_len > 0 && a.src_at + a.src_len <= text->size()) {
            out.append(*text, a.src_at, a.src_len);
            blank_before = ends_blank(text->data() + a.src_at, a.src_len);
            placed->push_back({at, out.size() - at});
            continue;
        }
        blank_before = false;
        put_row("%2d %6.0f %1d %1d %3.4s %.39s\n", a.type, a.h, a.atc_twr ? 1 : 0, a.def_bld ? 1 : 0, a.id, a.name);
        for (rwy_wrl = 0; rwy_wrl < static_cast<int>(a.rwy.size()); rwy_wrl++) {
            const vec_rwy_struct &r = a.rwy[rwy_wrl];
            put_row("10 %11.6f %12.6f %3.3s %7.3f %5.0f %9.4f %9.4f %4.0f %8d %2d %1d %1d %3.2f %1d\n", r.lat, r.lon,
                    r.numstr, r.psi_true, r.len, r.disp, r.blast, r.width, r.code, code_with_tex(r.surf_tex),
                    r.shoulder, r.markings, r.roughness, r.dis_left ? 1 : 0);
        }
        for (const vec_sta_struct &st : a.sta) put_row("15 %11.6f %12.6f %6.2f %.39s\n", st.lat, st.lon, st.psi, st.name);
        for (const vec_soc_struct &so : a.soc) put_row("19 %11.6f %12.6f %1d Windsock\n", so.lat, so.lon, so.lit ? 1 : 0);
        if (fastfabs(a.twr_lat) > 0.01f && fastfabs(a.twr_lon) > 0.01f)
            put_row("14 %11.6f %12.6f %3.0f %1d Tower Viewpoint\n", a.twr_lat, a.twr_lon, a.twr_hgt,
                    a.twr_vis ? 1 : 0);
        if (fastfabs(a.bcn_lat) > 0.01f && fastfabs(a.bcn_lon) > 0.01f)
            put_row("18 %11.6f %12.6f %1d Rotating Beacon\n", a.bcn_lat, a.bcn_lon, a.bcn_typ);
        const int frq[] = {a.int_AWOS, a.int_unicom, a.int_clearance, a.int_ground,
                           a.int_tower, a.int_approach, a.int_departure};
        const char *str[] = {a.str_AWOS, a.str_unicom, a.str_clearance, a.str_ground,
                             a.str_tower, a.str_approach, a.str_departure};
        for (int k = 0; k < 7; k++)
            if (frq[k] > 0) put_row("%2d %5d %.39s\n", 50 + k, frq[k], str[k]);
        placed->push_back({at, out.size() - at});
    }
    apt_wrl = keep_apt;
    rwy_wrl = keep_rwy;
    return out;
}

}  // namespace

void add_default_station()
{
    if (vec_apt.empty()) return;
    apt_wrl = static_cast<int>(vec_apt.size()) - 1;
    vec_apt_struct &a = vec_apt[apt_wrl];
    if (!a.sta.empty() || a.rwy.empty()) return;
    a.sta.push_back(zero_sta);
    vec_sta_struct &s = a.sta.back();
    s.lat = a.rwy[0].lat;
    s.lon = a.rwy[0].lon;
    s.psi = 0.0f;
    copy_field(s.name, "Default");
}

int apt_write_file(const char *path, const std::vector<int> &which, bool now_home)
{
    for (const int k : which)
        if (k < 0 || k >= static_cast<int>(vec_apt.size())) return 0;
    std::vector<std::pair<std::size_t, std::size_t>> placed;
    std::string rows = airport_rows_text(which, &placed);
    char file[500];
    copy_field(file, path);
    if (!ouf_open(file, 20, 715)) return 0;
    ouf.write(rows.data(), static_cast<std::streamsize>(rows.size()));
    ouf << "99\n";
    ouf.close();
    if (ouf.fail()) return 0;
    if (!now_home) return 1;
    // The airports are now as this file holds them.
    std::size_t k = 0;
    for (; k < apt_sources.size() && apt_sources[k].home != path; ++k) {
    }
    if (k == apt_sources.size()) apt_sources.push_back({path, "", false});
    apt_sources[k].text.swap(rows);
    apt_sources[k].changed = false;
    for (std::size_t n = 0; n < which.size(); ++n) {
        vec_apt_struct &a = vec_apt[which[n]];
        a.src_file = static_cast<int>(k) + 1;
        a.src_at = placed[n].first;
        a.src_len = placed[n].second;
        a.edited = false;
    }
    return 1;
}

namespace {

const apt_source_file *source_of(const vec_apt_struct &a)
{
    return a.src_file > 0 && a.src_file <= static_cast<int>(apt_sources.size()) ? &apt_sources[a.src_file - 1] : nullptr;
}

// Reads the airport file at pth.apt_path: mode 0 clears the list first, 2 appends. The scenery
// editor's airports remember the file as going back to `home`.
int read_apt(int mode, const char *home, bool changed);

}  // namespace

std::string apt_home(const vec_apt_struct &a)
{
    const apt_source_file *f = source_of(a);
    return f ? f->home : "";
}

bool apt_from_planet_file(const vec_apt_struct &a)
{
    const apt_source_file *f = source_of(a);
    return f && f->home.empty();
}

void apt_home_changed(const vec_apt_struct &a)
{
    if (a.src_file > 0 && a.src_file <= static_cast<int>(apt_sources.size())) apt_sources[a.src_file - 1].changed = true;
}

std::vector<std::string> apt_homes_changed()
{
    std::vector<std::string> homes;
    for (const apt_source_file &f : apt_sources)
        if (f.changed && !f.home.empty()) homes.push_back(f.home);
    return homes;
}

int apt_read_package(const char *path, const char *home)
{
    char keep[500];
    copy_field(keep, pth.apt_path);
    copy_field(pth.apt_path, path);
    const int read = read_apt(2, home, std::strcmp(path, home) != 0);
    copy_field(pth.apt_path, keep);
    return read;
}

int IO_apt(int mode)
{
    if (mode == 1) {
        std::vector<int> all(vec_apt.size());
        for (std::size_t k = 0; k < all.size(); ++k) all[k] = static_cast<int>(k);
        return apt_write_file(pth.apt_path, all, false);
    }
    return read_apt(mode, mode == 0 ? "" : pth.apt_path, false);
}

namespace {

int read_apt(int mode, const char *home, bool changed)
{
    if (mode != 0 && mode != 2) return 0;
    if (mode == 0) {
        vec_apt.clear();
        apt_hash.clear();
    }
    unsigned char *buf = nullptr;
    XMappedFile mf(pth.apt_path, buf);
    int pos = 0, len = 0;
    // The versions read, newest first.
    const int vers = MAP_file_version(pth.apt_path, 20, &mf, buf, &pos, &len, {"715", "703", "702", "701", "600"},
                                      mode == 0);
    if (!vers) {
        // A file that is there but does not read is left out (no airports); one missing is fatal.
        if (mode == 0 && !IO_can_read(pth.apt_path))
            report_alert(0, "I am unable to access the airport data file!", "The path I am looking at is as follows:",
                         IO_shown_path(pth.apt_path).c_str(), "", ALERT_FATAL);
        return 0;
    }
    int bad_rows = 0;
    // The scenery editor writes the airports back, those not edited as they were read; rows of
    // an older version are written anew in the version the writer writes.
    const bool editor = app_id == APP_TERRASHAPER;
    if (mode == 0) apt_sources.clear();
    const bool keep_source = editor && vers == 715;
    if (editor)
        apt_sources.push_back({home, keep_source ? std::string(reinterpret_cast<const char *>(buf), static_cast<std::size_t>(len))
                                                 : std::string(),
                               changed});
    const int source = editor ? static_cast<int>(apt_sources.size()) : 0;
    if (!read_rows(buf, pos, len, vers, app_id == APP_VANTREL, &bad_rows, keep_source, source))
        IO_cut_file_notice(pth.apt_path);
    if (bad_rows > 0) IO_bad_rows_notice(pth.apt_path, bad_rows);
    return 1;
}

}  // namespace
