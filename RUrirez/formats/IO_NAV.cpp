/*
 * Loads and saves the navaid list, with a hash from frequency to list index kept beside it. Mode 0
 * empties list and hash together, puts in the ships' entries where they apply, and then appends
 * each row of the file that passes the range checks, adding it to the hash at once. Mode 1 sorts
 * the list, rebuilds the hash and writes the rows out; any other mode does nothing and returns 1.
 * The hash is fed positions in vec_nav, so code that moves entries must rebuild it afterwards.
 */
#include "IO_NAV.H"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "IO_UTILS.H"
#include "TXT_ROWS.H"

namespace {

// Reading and writing share this test, so a type dropped here is neither loaded nor saved.
bool written_type(int type) { return (type >= 2 && type <= 9) || type == 12; }

void add_ship_navaids()
{
    struct ship {
        int type, frq;
        const char *name;
    };
    const ship ships[] = {{4, 10800, "USS Enterprise"}, {6, 10800, "USS Enterprise"}, {12, 10800, "USS Enterprise"},
                          {4, 10810, "USS Quorvane"},   {6, 10810, "USS Quorvane"},   {12, 10810, "USS Quorvane"}};
    for (const ship &s : ships) {
        vec_nav.push_back(zero_nav);
        nav_wrl = static_cast<int>(vec_nav.size()) - 1;
        vec_nav_struct &n = vec_nav.back();
        n.type = s.type;
        n.frq = s.frq;
        copy_field(n.id, "----");
        copy_field(n.name, s.name);
        nav_hash_add(n.frq, nav_wrl);
    }
}

bool nav_before(const vec_nav_struct &a, const vec_nav_struct &b)
{
    if (a.type != b.type) return a.type < b.type;
    // The buffers are one byte longer than the field and zeroed, so a name that fills its field
    // still ends in a zero for name_order.
    char na[sizeof a.name + 1] = {}, nb[sizeof b.name + 1] = {};
    std::memcpy(na, a.name, sizeof a.name);
    std::memcpy(nb, b.name, sizeof b.name);
    return name_order(na, nb) < 0;
}

// Stable: the order the exchange sort over neighbouring pairs gave. A short list is sorted
// in place, where the merge sort's scratch copy of the list would cost more than the sort.
void sort_navaids(std::vector<vec_nav_struct> &v)
{
    if (v.size() > 32) {
        std::stable_sort(v.begin(), v.end(), nav_before);
        return;
    }
    for (std::size_t i = 1; i < v.size(); i++) {
        // nav_before is strict, so entries that compare equal are not moved past each other, which
        // keeps this branch as stable as the other one.
        if (!nav_before(v[i], v[i - 1])) continue;
        const vec_nav_struct x = v[i];
        std::size_t j = i;
        for (; j > 0 && nav_before(x, v[j - 1]); j--) v[j] = v[j - 1];
        v[j] = x;
    }
}

int read_nav(bool sim)
{
    unsigned char *buf = nullptr;
    XMappedFile mf(pth.nav_path, buf);
    int pos = 0, len = 0;
    if (!MAP_file_version(pth.nav_path, 21, &mf, buf, &pos, &len, {"600"}, true)) return 0;
    txt_row_reader row(buf, pos, len);
    int bad_rows = 0;
    while (row.next_row()) {
        vec_nav_struct n = zero_nav;
        n.type = row.int_field();
        n.lat = row.flt_field();
        n.lon = row.flt_field();
        n.h = row.flt_field();
        n.frq = row.int_field();
        n.psi_true = row.flt_field();
        row.word_field(n.id, 4);
        row.rest_field(n.name, 39);
        // A glide slope's heading carries its angle times 100000; a frequency has at most five
        // digits (kHz for a beacon, 10 kHz steps for the rest).
        if (!written_type(n.type) || !IO_good_place(n.lat, n.lon) || !IO_good_size(n.h, 100000.0f) ||
            !IO_good_size(n.psi_true, 1.0e7f) || n.frq < 0 || n.frq > 99999 || row.bad_number) {
            bad_rows++;
            continue;
        }
        // Wrapping a type 6 value would destroy the packed angle: 300120, angle 3 with heading
        // 120, would come out as 240.
        if (n.type != 6) n.psi_true = fltwrap(n.psi_true, 0.0f, 360.0f);
        // Converted after the size check, which therefore works in the file's unit; write_nav
        // prints h as it stands in the list.
        if (sim) n.h *= con.fttomtrs;
        vec_nav.push_back(n);
        nav_wrl = static_cast<int>(vec_nav.size()) - 1;
        nav_hash_add(n.frq, nav_wrl);
    }
    if (!row.saw_end_mark) IO_cut_file_notice(pth.nav_path);
    if (bad_rows > 0) IO_bad_rows_notice(pth.nav_path, bad_rows);
    return 1;
}

int write_nav()
{
    char path[500];
    copy_field(path, pth.nav_path);
    if (!ouf_open(path, 21, 600)) return 0;
    sort_navaids(vec_nav);
    // Sorting has moved the entries, so the indices in the hash are stale until this runs.
    nav_hash_rebuild();
    char line[1024];  // every field at its widest float
    for (const vec_nav_struct &n : vec_nav) {
        if (!written_type(n.type)) continue;
        // The precisions in %4.4s and %.39s also bound the reading of id and name, should a field
        // be full to its last byte.
        std::snprintf(line, sizeof line, "%1d %11.6f %12.6f %8.1f %8d %7.2f %4.4s %.39s\n", n.type, n.lat, n.lon, n.h,
                      n.frq, n.psi_true, n.id, n.name);
        ouf << line;
    }
    ouf << "99\n";
    ouf.close();
    return ouf.fail() ? 0 : 1;
}

}  // namespace

int IO_nav(int mode)
{
    if (mode == 1) return write_nav();
    if (mode != 0) return 1;
    vec_nav.clear();
    nav_hash_clear();
    const bool sim = app_id == APP_VANTREL;
    if (sim && prg.planet == 0) add_ship_navaids();
    return read_nav(sim);
}
