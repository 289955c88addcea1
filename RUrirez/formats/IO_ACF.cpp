#include "IO_ACF.H"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "HL_ENGINE_TYPES.H"
#include "HL_MATH_FUN.H"
#include "HL_REPORT.H"
#include "IN_LINE.H"
#include "IO_ACF_LAYOUT.H"
#include "IO_AFL.H"
#include "IO_UTILS.H"

OLD_planestruct old;

void (*acf_ins_size_hook)(int ins_type, float *delx, float *dely) = nullptr;

namespace {

enum { FTYPE_ACF = 4, INS_TYPES = 503, OLD_PARTS = 57 };

// Counts that size arrays are kept inside them whatever the file held (the current record and
// the legacy one of `parts` parts alike).
template <class Record> void clamp_counts(Record &a, int parts)
{
    a.num_engines = intlim(a.num_engines, 0, ACF_ENGINES);
    a.num_thrustpoints = intlim(a.num_thrustpoints, 0, ACF_ENGINES);
    a.num_tanks = intlim(a.num_tanks, 0, ACF_TANKS);
    a.flap_detents = intlim(a.flap_detents, 0, ACF_FLAP_DETENTS);
    for (int part = 0; part < parts; ++part) {
        a.els[part] = intlim(a.els[part], 0, ACF_ELEMENTS);
        a.gear_type[part] = intlim(a.gear_type[part], 0, ACF_GEAR_TYPES);
    }
}

// Every text of the record ends inside its array, whatever the file held.
void end_texts(pln_struct &a)
{
    a.tailnum[sizeof a.tailnum - 1] = 0;
    a.author[sizeof a.author - 1] = 0;
    a.descrip[sizeof a.descrip - 1] = 0;
    a.ICAO[sizeof a.ICAO - 1] = 0;
    for (int part = 0; part < ACF_PARTS; ++part) {
        a.Rafl0[part][39] = 0;
        a.Rafl1[part][39] = 0;
        a.Tafl0[part][39] = 0;
        a.Tafl1[part][39] = 0;
    }
    for (auto &w : a.wpn_name) w[sizeof w - 1] = 0;
}

// Aircraft are only read from inside the installation folder: the path must lie below
// app_path and may not climb out of it with "..".
int inside_installation(const char *path)
{
    char base[500], file[500];
    C_to_C(app_path, base);
    C_to_C(path, file);
    set_dir_chars(base);
    set_dir_chars(file);
    const size_t n = std::strlen(base);
    if (n == 0 || std::strncmp(file, base, n) != 0 || std::strlen(file) <= n) return 0;
    if (base[n - 1] != '/' && file[n] != '/') return 0;
    return !path_climbs(file + n);
}

#if defined(__clang__) && defined(__x86_64__)
// clear_bytes where the processor has AVX2: 32 bytes a store, about as fast as the library's
// own clear (the compiler must not make the loop a call to it).
__attribute__((noinline, target("avx2"), no_builtin("memset"), no_sanitize("coverage", "address", "undefined")))
void clear_bytes_avx2(unsigned char *b, std::size_t bytes)
{
    for (std::size_t i = 0; i < bytes; ++i) b[i] = 0;
}
#endif

// Clears the megabytes of a record, which a read does every time. The ranges are whole
// records' members, so the address check of every clear (a sanitizer build's look at a
// shadow byte for every eight cleared) could find nothing, and cost a fifth of the clear.
void clear_bytes(void *dst, std::size_t bytes)
{
#if defined(__clang__) && defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        clear_bytes_avx2(static_cast<unsigned char *>(dst), bytes);
        return;
    }
#endif
    std::memset(dst, 0, bytes);
}

#if defined(__clang__) && defined(__x86_64__)
// rev_body_words where the processor has AVX2: clang turns this word loop into byte shuffles
// of 32 bytes at a time, four times as fast as the loop there.
__attribute__((noinline, target("avx2"), no_sanitize("coverage", "address", "undefined")))
void rev_body_words_avx2(unsigned char *b, std::size_t bytes)
{
    for (std::size_t i = 0; i + 4 <= bytes; i += 4) {
        std::uint32_t w;
        std::memcpy(&w, b + i, 4);
        w = __builtin_bswap32(w);
        std::memcpy(b + i, &w, 4);
    }
}
#endif

// A whole body's words reversed in place (a body is 160,000 words). The loop has no branch
// worth guiding a fuzzer by, and a coverage build's callback on its every compare cost more
// than the rest of a read: the fuzzers' build leaves it uninstrumented (and not inlined, where
// it would be instrumented all the same). Its callers pass a whole record's fixed body, so an
// address or pointer check on every word (which also kept the loop from being vectorised)
// could find nothing either.
#if defined(__clang__)
__attribute__((noinline, no_sanitize("coverage", "address", "undefined")))
#endif
void rev_body_words(unsigned char *b, std::size_t bytes)
{
#if defined(__clang__) && defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        rev_body_words_avx2(b, bytes);
        return;
    }
#endif
    std::size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, b + i, 8);
        w = __builtin_bswap64(w);
        w = (w >> 32) | (w << 32);  // each word back in its own four bytes
        std::memcpy(b + i, &w, 8);
    }
    rev_byte_order4_words(b + i, bytes - i);
}

// Text ranges in ascending order, apart, on word bounds and inside a body of `bytes`: then
// reversing the words between them is reversing every word and the texts back again.
template <std::size_t N> constexpr bool texts_in_order(const acf_text_range (&texts)[N], int bytes)
{
    int at = 0;
    for (const acf_text_range &r : texts) {
        if (r.offset < at || r.offset % 4 != 0 || r.bytes % 4 != 0 || r.offset + r.bytes > bytes) return false;
        at = r.offset + r.bytes;
    }
    return true;
}
static_assert(texts_in_order(pln_body_texts, ACF_BODY_BYTES), "the body's texts must be word ranges in order");
static_assert(texts_in_order(old_body_texts, OLD_BODY_BYTES), "the legacy body's texts must be word ranges in order");

// The words of b[from, to) reversed but for those of the texts, which are stored in reading
// order: `texts` ascending, as texts_in_order checks.
void rev_words_but_texts(unsigned char *b, std::size_t from, std::size_t to, const acf_text_range *texts, std::size_t n)
{
    for (std::size_t i = 0; i < n && from < to; ++i) {
        const std::size_t t0 = std::size_t(texts[i].offset), t1 = t0 + std::size_t(texts[i].bytes);
        if (t1 <= from) continue;
        if (t0 >= to) break;
        if (t0 > from) rev_body_words(b + from, t0 - from);
        from = t1;
    }
    if (from < to) rev_body_words(b + from, to - from);
}

// What the byte swap of a body needs: its texts, as the body's table lists them, and where its
// is_APL flag lies.
struct body_texts {
    const acf_text_range *ranges;
    std::size_t n;
    std::size_t is_apl_at;
};
constexpr body_texts pln_texts{pln_body_texts, std::size(pln_body_texts), offsetof(pln_struct, is_APL)};
constexpr body_texts old_texts{old_body_texts, std::size(old_body_texts), offsetof(OLD_planestruct, is_APL)};

// A body is read a piece at a time (a multiple of the word), the flag inside the first piece.
constexpr std::size_t body_piece = 1 << 16;
static_assert(offsetof(OLD_planestruct, is_APL) + 4 <= body_piece && offsetof(pln_struct, is_APL) + 4 <= body_piece,
              "is_APL must come with a body's first piece");

// Reads the body that follows the header in the open input slot. Only a body of exactly its
// version's size is taken; a shorter or longer file is a notice naming it. A body whose is_APL
// is set was written in the other byte order: its words but the texts are reversed as they
// come in, a piece at a time while the piece is still in the cache.
int read_body(void *dst, int bytes, const char *path, body_texts texts)
{
    std::istream &in = inf[inf_use];
    unsigned char *const b = static_cast<unsigned char *>(dst);
    bool reverse = false;
    std::streamsize got = 0;
    for (std::size_t at = 0; at < std::size_t(bytes) && in;) {
        const std::size_t n = std::min(body_piece, std::size_t(bytes) - at);
        in.read(reinterpret_cast<char *>(b + at), std::streamsize(n));
        got += in.gcount();
        if (at == 0 && std::size_t(in.gcount()) >= texts.is_apl_at + 4) {
            int is_apl;
            std::memcpy(&is_apl, b + texts.is_apl_at, 4);
            reverse = is_apl != 0;
        }
        if (reverse) rev_words_but_texts(b, at, at + std::size_t(in.gcount()), texts.ranges, texts.n);
        at += n;
    }
    const bool more = got == bytes && in.peek() != std::char_traits<char>::eof();
    inf[inf_use].close();
    if (got < bytes) {
        report_alert(0, "This aircraft file ends before all of its data!", IO_shown_path(path).c_str(),
                     "The file is damaged or was not copied whole, so I did not load it.", "", ALERT_NOTICE);
        return 0;
    }
    if (more) {
        report_alert(0, "This aircraft file holds more data than its version allows!", IO_shown_path(path).c_str(),
                     "The file is damaged or is not an aircraft file, so I did not load it.", "", ALERT_NOTICE);
        return 0;
    }
    return 1;
}

// A record of `size` bytes whose first `bytes` come from the body: the body is not cleared
// beforehand (a whole clear per read cost more than the read itself), the rest only with
// `clear_rest`, and a body that fails leaves the whole record clear, as a clear before the
// read would.
int read_record(void *dst, std::size_t size, int bytes, const char *path, body_texts texts, bool clear_rest)
{
    unsigned char *const b = static_cast<unsigned char *>(dst);
    if (clear_rest) clear_bytes(b + bytes, size - std::size_t(bytes));
    if (read_body(b, bytes, path, texts)) return 1;
    clear_bytes(b, clear_rest ? std::size_t(bytes) : size);
    return 0;
}

// The version read (600, 626 or 700) into pln[p], or 0. The legacy forms are converted by
// ACF_old_to_new, which clears pln[p] itself; a version-700 read leaves what lies past the
// body to acf_read. `cleared` tells that a failed read has left pln[p] all clear.
int read_version(int p, char *path, bool &cleared)
{
    cleared = false;
    // The header is read once and its version picks the body: a file of another version or
    // none is not an aircraft, and says nothing.
    if (!inf_open(path, FTYPE_ACF, 0, 0)) return 0;
    unsigned char word[4];
    if (!inf[inf_use].read(reinterpret_cast<char *>(word), 4)) return 0;
    if (rev_inf_bin) rev_byte_order4(word);
    int version;
    std::memcpy(&version, word, 4);
    switch (version) {
    case ACF_VERSION_600:
    case ACF_VERSION_626:
        if (!read_record(&old, sizeof old, version == ACF_VERSION_600 ? OLD_BODY_BYTES_600 : OLD_BODY_BYTES, path,
                         old_texts, true))
            return 0;
        ACF_old_to_new(p);
        return version;
    case ACF_VERSION:
        if (!read_record(&pln[p], sizeof pln[p], ACF_BODY_BYTES, path, pln_texts, false)) {
            cleared = true;
            return 0;
        }
        return ACF_VERSION;
    default:
        return 0;
    }
}

// Two curve sets made for the same Reynolds number would make the interpolation between
// them divide by nothing: they are spread over the whole range instead.
void reynolds_rule(airfoil_struct &f)
{
    for (auto &re : f.re_num) {
        if (std::fabs(re[1] - re[0]) < 0.01f) {
            re[0] = 0.0f;
            re[1] = 99.9f;
        }
    }
}

// A load writes every member of a part's airfoil when all four of its curve sets load: each
// set writes its own members, its root or tip's t_rat and mach_div, and the members the sets
// share. The members of the sets that did not load are cleared, as a clear before the loads
// would have left them.
static_assert(sizeof(airfoil_struct) ==
                  sizeof(float) * (4 /* re_num */ + 2 /* t_rat */ + 2 /* mach_div */ + 4 * 4 /* clM clB almin almax */ +
                                   3 * 4 * AFL_ROWS /* cl cd cm */ + 20 /* shared by the sets */),
              "clear_unloaded_sets must name every member of the airfoil");
void clear_unloaded_sets(airfoil_struct &f, const int (&got)[2][2])
{
    if (!got[0][0] && !got[0][1] && !got[1][0] && !got[1][1]) {
        clear_bytes(&f, sizeof f);
        return;
    }
    for (int rt = 0; rt < 2; ++rt) {
        for (int re = 0; re < 2; ++re) {
            if (got[rt][re]) continue;
            f.re_num[rt][re] = f.clM[rt][re] = f.clB[rt][re] = f.almin[rt][re] = f.almax[rt][re] = 0.0f;
            for (float *table : {f.cl[rt][re], f.cd[rt][re], f.cm[rt][re]}) std::fill(table, table + AFL_ROWS, 0.0f);
        }
        if (!got[rt][0] && !got[rt][1]) f.t_rat[rt] = f.mach_div[rt] = 0.0f;
    }
}

// Clears a range page by page, leaving a page that is all zeros unwritten: a slot the process
// never used is the zeros of static storage, and a read of its untouched pages costs none of a
// first write's fresh page (most of what loading another aircraft into it cost).
void clear_unless_zero(unsigned char *b, std::size_t bytes)
{
    const std::size_t page = 4096;
    static const unsigned char zeros[page] = {};
    std::size_t at = 0;
    while (at < bytes) {
        const std::size_t to = std::min(bytes, (reinterpret_cast<std::uintptr_t>(b + at) / page + 1) * page -
                                                   reinterpret_cast<std::uintptr_t>(b));
        if (std::memcmp(b + at, zeros, to - at) != 0) clear_bytes(b + at, to - at);
        at = to;
    }
}

// What lies past the body of a version-700 read, cleared but for the airfoils of the parts in
// `loads`, which their loads write.
void clear_past_body(pln_struct &a, const bool (&loads)[ACF_FOIL_PARTS])
{
    unsigned char *const b = reinterpret_cast<unsigned char *>(&a);
    std::size_t from = ACF_BODY_BYTES;
    for (int part = 0; part < ACF_FOIL_PARTS; ++part) {
        if (!loads[part]) continue;
        const std::size_t at = std::size_t(reinterpret_cast<unsigned char *>(&a.afl[part]) - b);
        clear_unless_zero(b + from, at - from);
        from = at + sizeof a.afl[part];
    }
    clear_unless_zero(b + from, sizeof a - from);
}

int acf_read(int p, int check)
{
    pln_struct &a = pln[p];
    afl_missing_clear();  // what this read misses is this aircraft's
    if (!inside_installation(a.path)) return 0;

    char name[500], path[500];
    C_to_C(a.name, name);
    C_to_C(a.path, path);

    // The read clears what the body does not overwrite; nothing of a failed one survives.
    bool cleared;
    const int version = read_version(p, path, cleared);
    if (!version && !cleared) clear_bytes(&a, sizeof a);
    C_to_C(name, a.name);
    C_to_C(path, a.path);
    if (!version) return 0;

    clamp_counts(a, ACF_PARTS);
    end_texts(a);
    bool present[ACF_FOIL_PARTS], loads[ACF_FOIL_PARTS];
    for (int part = 0; part < ACF_FOIL_PARTS; ++part) {
        present[part] = have_this_part(p, part, 6);
        loads[part] = present[part] && app_id != APP_SKYTELLER;  // the briefing needs no airfoil tables
    }
    if (version == ACF_VERSION) clear_past_body(a, loads);
    char folder[500];
    acf_folder(p, folder);
    for (int part = 0; part < ACF_FOIL_PARTS; ++part) {
        if (!present[part]) continue;
        if (loads[part]) {
            const int got[2][2] = {{load_foil_in_folder(a.Rafl0[part], p, part, 0, 0, folder),
                                    load_foil_in_folder(a.Rafl1[part], p, part, 0, 1, folder)},
                                   {load_foil_in_folder(a.Tafl0[part], p, part, 1, 0, folder),
                                    load_foil_in_folder(a.Tafl1[part], p, part, 1, 1, folder)}};
            clear_unloaded_sets(a.afl[part], got);
        }
        reynolds_rule(a.afl[part]);
    }
    ACF_autoset(p);
    ACF_check(p, check);
    return 1;
}

int acf_write(int p)
{
    pln_struct &a = pln[p];
    ACF_check(p, 0);  // problems are told, the file is written regardless
    a.is_APL = 0;
    // The name and path go out as their text alone: what a longer one left past its end (the
    // name the file held before it was read, the last name chosen) is cleared.
    char text[500];
    C_to_C(a.name, text);
    copy_field(a.name, text);
    C_to_C(a.path, text);
    copy_field(a.path, text);
    if (!ouf_open(a.path, FTYPE_ACF, ACF_VERSION)) return 0;
    ouf.write(reinterpret_cast<const char *>(&a), ACF_BODY_BYTES);
    ouf.close();  // puts the file in place, or drops it and tells the user
    return ouf.fail() ? 0 : 1;
}

}  // namespace

int IO_acf(int io, int p, int check)
{
    if (p < 0 || p >= PLANE_SLOTS) return 0;
    if (io == 1) return acf_write(p);
    if (io == 0) return acf_read(p, check);
    return 0;
}

int IO_acf_probe(const char *path)
{
    char file[500];
    C_to_C(path, file);
    if (!inside_installation(file)) return 0;
    unsigned char *b = nullptr;
    XMappedFile mapped(file, b);
    if (!mapped.ok() || mapped.size() < 5 || (b[0] != 'i' && b[0] != 'a')) return 0;
    unsigned char word[4];
    std::memcpy(word, b + 1, 4);
    if (b[0] == 'a') rev_byte_order4(word);
    int version;
    std::memcpy(&version, word, 4);
    const int body = version == ACF_VERSION       ? ACF_BODY_BYTES
                     : version == ACF_VERSION_626 ? OLD_BODY_BYTES
                     : version == ACF_VERSION_600 ? OLD_BODY_BYTES_600
                                                  : -1;
    return body > 0 && mapped.size() == 5 + body ? version : 0;
}

void acf_folder(int p, char (&out)[500])
{
    const pln_struct &a = pln[p];
    C_to_C(a.path, out);
    const size_t path_len = std::strlen(out), name_len = std::strlen(a.name);
    out[name_len < path_len ? path_len - name_len : 0] = 0;
}

void rev_bytes_new(int p)
{
    if (pln[p].is_APL == 0) return;
    unsigned char *b = reinterpret_cast<unsigned char *>(&pln[p]);
    rev_words_but_texts(b, 0, ACF_BODY_BYTES, pln_texts.ranges, pln_texts.n);
}

int new_en(int o)
{
    if (o < 0 || o > 56) return o;
    if (o <= 19) return o;
    if (o <= 36) return o + 8;
    if (o <= 44) return o + 16;
    if (o <= 46) return o;
    if (o <= 51) return o + 14;
    return o + 15;
}

void rev_bytes_old()
{
    if (old.is_APL == 0) return;
    unsigned char *b = reinterpret_cast<unsigned char *>(&old);
    rev_words_but_texts(b, 0, OLD_BODY_BYTES, old_texts.ranges, old_texts.n);
}

void ACF_old_to_new(int p)
{
    pln_struct &n = pln[p];
    OLD_planestruct &o = old;

    // 1. A clean record; repairs of the legacy record.
    clear_bytes(&n, sizeof n);
    if (o.Vle_kts < 0.001f) o.Vle_kts = 999.0f;
    if (o.roll_co < 0.001f) o.roll_co = 0.025f;
    if (o.brake_co < 0.001f) o.brake_co = 0.75f;
    clamp_counts(o, OLD_PARTS);

    // 2. Cockpit types above 7 stood for the geometry views.
    if (p == 0) {
        if (o.cockpit_type > 7) o.draw_geo_frnt_views = o.draw_geo_side_views = 1;
        o.cockpit_type = ((o.cockpit_type % 8) + 8) % 8;
    }

    // 3. Hullwright sizes every used panel slot by its instrument type.
    if (acf_ins_size_hook) {
        for (int i = 0; i < 200; ++i) {
            const int t = o.ins_type[i];
            if (t != -1 && t >= 0 && t < INS_TYPES) acf_ins_size_hook(t, &o.ins_delx[i], &o.ins_dely[i]);
        }
    }

    // 4. Texts; the new wing-type parts 20-27 get a symmetrical section.
    acf_old_copy_texts(n, o);
    for (int part = PART_MISC_WING0; part < PART_XARM_WING0; ++part) {
        for (char *foil : {n.Rafl0[part], n.Rafl1[part], n.Tafl0[part], n.Tafl1[part]})
            std::strcpy(foil, "NACA 0009 (symmetrical).afl");
    }

    // 5 and 6. Members of the same shape, by name and per part; then the ones that change form.
    acf_old_copy_members(n, o);
    n.is_hybrid_gear = static_cast<signed char>(o.is_hybrid_gear);
    for (int i = 0; i < OLD_PARTS; ++i) n.gear_steers[new_en(i)] = static_cast<signed char>(o.gear_steers[i]);
    for (int d = 0; d < 7; ++d) n.flap_dn[d] = o.flap_dn[d];
    for (int k = 0; k < 5; ++k) n.gear_cyctim[PART_GEAR0 + k] = o.gear_cyc_time[k];
    n.phase_ptch_tvect_in_at_90 = n.phase_hdng_tvect_in_at_90 = n.phase_roll_tvect_in_at_90 = o.phase_tvect_out_at_90 == 0;
    n.phase_ptch_tvect_in_at_00 = n.phase_hdng_tvect_in_at_00 = n.phase_roll_tvect_in_at_00 = o.phase_tvect_out_at_00 == 0;

    // 7. Thrust points and linked propellers.
    n.num_thrustpoints = (o.ac_type == 1 || o.ac_type == 2) ? 2 : n.num_engines;
    n.props_linked = o.vectEQ || o.ac_type == 1 || o.ac_type == 2 || n.num_engines != n.num_thrustpoints;
    for (int i = 0; i < 200; ++i)
        if (n.ins_type[i] == 15) n.props_linked = 1;  // a rotor pre-rotate button
    if (n.props_linked)
        for (int &c : n.prop_clutch_EQ) c = 1;

    // 8. Centre-of-gravity range and incidence links.
    if (std::fabs(n.cgZ_fwd) < 0.01f && std::fabs(n.cgZ_aft) < 0.01f) {
        n.cgZ_fwd = n.cgZ - 0.15f * n.Croot[8];
        n.cgZ_aft = n.cgZ + 0.15f * n.Croot[8];
    }
    for (int e = 0; e < ACF_ELEMENTS; ++e) {
        if (o.hstb_trim_up > 0.0f || o.hstb_trim_dn > 0.0f) n.inc_trim[16][e] = n.inc_trim[17][e] = 1;
        if (o.hstab_type == 1) n.inc_elev[16][e] = n.inc_elev[17][e] = 1;
        if (o.vstab_type == 1) n.inc_rudd[18][e] = n.inc_rudd[19][e] = 1;
    }

    // 9. A rotor's linear throttle becomes the collective; tyre widths.
    int rotor = 0;
    for (int k = 0; k < n.num_thrustpoints; ++k)
        if (n.prop_type[k] == 3 && en_is_prop(p, k)) rotor = 1;
    if (rotor) {
        int collective = 0, last_throttle = -1;
        for (int i = 0; i < 200; ++i) {
            if (n.ins_type[i] == 60) collective = 1;
            if (n.ins_type[i] == 48) last_throttle = i;
        }
        if (!collective && last_throttle >= 0) n.ins_type[last_throttle] = 60;
    }
    for (int i = 0; i < OLD_PARTS; ++i) n.gear_swidth[new_en(i)] = 0.35f * o.gear_tirrad[i];

    // 10. Fuel tanks, jettison point and propeller gearing.
    for (int t = 0; t < 2; ++t) {
        n.tank_X[t] = o.tank_xyz12[t][0];
        n.tank_Y[t] = o.tank_xyz12[t][1];
        n.tank_Z[t] = o.tank_xyz12[t][2];
    }
    n.tank_X[2] = o.tank_xyz3[0];
    n.tank_Y[2] = o.tank_xyz3[1];
    n.tank_Z[2] = o.tank_xyz3[2];
    if (n.num_tanks == 0) {
        n.num_tanks = 1;
        n.tank_rat[0] = 1.0f;
        n.tank_Z[0] = n.cgZ;
    } else {
        float sum = 0.0f;
        for (int t = 0; t < n.num_tanks; ++t) sum += n.tank_rat[t];
        if (sum < 0.995f || sum > 1.005f)
            for (int t = 0; t < n.num_tanks; ++t) n.tank_rat[t] = 1.0f / n.num_tanks;
    }
    n.jett_X = o.jett_xyz[0];
    n.jett_Y = o.jett_xyz[1];
    n.jett_Z = o.jett_xyz[2];
    for (int k = 0; k < ACF_ENGINES; ++k) {
        n.prop_gear_rat[k] = o.gear_rat;
        const int t = n.prop_type[k];
        const bool tail_rotor = (o.ac_type == 1 && t == 5) || (o.ac_type == 2 && (t == 3 || t == 7));
        if (tail_rotor && o.tail_or_main_omegarat != 0.0f) n.prop_gear_rat[k] /= o.tail_or_main_omegarat;
    }

    // 11. Reversers and propeller types.
    n.rev_thrust_EQ = o.revthrust_eq[0];
    n.reversed_pitch = o.reversed_pitch[0];
    // The old layout's code 8 was a disc without power of its own: it becomes a lift fan.
    int unpowered = 0;
    for (int k = 0; k < n.num_thrustpoints; ++k) {
        if (n.engn_type[k] == ENGN_TYPE_TURBOPROP_FIXED) {
            n.prop_type[k] = 6;
            ++unpowered;
        }
    }
    n.num_engines -= unpowered;
    if (n.num_engines < 0) n.num_engines = 0;
    for (int k = 0; k < n.num_thrustpoints; ++k) {
        if (k < n.num_engines && en_is_jet(p, k)) n.prop_type[k] = PROP_TYPE_JET;
        else n.prop_type[k] = intlim(n.prop_type[k], 0, 7);
    }

    // 12. Settings the legacy format did not have.
    n.jett_is_water = 1;
    n.starter_rat = 1.0f;
    n.battery_rat = 1.0f;
    n.idle_rat[0] = n.idle_rat[1] = 1.0f;
    n.vect_rate = 15.0f;
    n.stall_warn_aoa = 10.0f;
    n.lanlite_power = 1.0f;
    n.lanlite_width = 20.0f;
    n.lanlite_the = -n.the_eqlbm - 4.0f;
    n.vect_min = 0.0f;
    n.vect_max = 120.0f;
    if (n.ail2_vmax < 0.01f) n.ail2_vmax = 9999.0f;
    if (n.splr_vmax < 0.01f) n.splr_vmax = 9999.0f;
}
