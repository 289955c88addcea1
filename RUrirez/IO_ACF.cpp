#include "IO_ACF.H"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "HL_MATH_FUN.H"
#include "HL_REPORT.H"
#include "IN_LINE.H"
#include "IO_ACF_LAYOUT.H"
#include "IO_AFL.H"
#include "IO_UTILS.H"

pln_struct pln[10];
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

// Reads the body that follows the header in the open input slot. Only a body of exactly its
// version's size is taken; a shorter or longer file is a notice naming it.
int read_body(void *dst, int bytes, const char *path)
{
    std::istream &in = inf[inf_use];
    in.read(static_cast<char *>(dst), bytes);
    const std::streamsize got = in.gcount();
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

// The version read (600, 626 or 700) into pln[p], or 0.
// A record of `size` bytes whose first `bytes` come from the body: only the rest is cleared
// beforehand (a whole clear per read cost more than the read itself), and a body that fails
// leaves the whole record clear, as a clear before the read would.
int read_record(void *dst, std::size_t size, int bytes, const char *path)
{
    unsigned char *const b = static_cast<unsigned char *>(dst);
    std::memset(b + bytes, 0, size - std::size_t(bytes));
    if (read_body(b, bytes, path)) return 1;
    std::memset(b, 0, size);
    return 0;
}

// The version read (600, 626 or 700) into pln[p], or 0. The legacy forms are converted by
// ACF_old_to_new, which clears pln[p] itself.
int read_version(int p, char *path)
{
    if (inf_open(path, FTYPE_ACF, ACF_VERSION_600, 0)) {
        if (!read_record(&old, sizeof old, OLD_BODY_BYTES_600, path)) return 0;
        rev_bytes_old();
        ACF_old_to_new(p);
        return ACF_VERSION_600;
    }
    if (inf_open(path, FTYPE_ACF, ACF_VERSION_626, 0)) {
        if (!read_record(&old, sizeof old, OLD_BODY_BYTES, path)) return 0;
        rev_bytes_old();
        ACF_old_to_new(p);
        return ACF_VERSION_626;
    }
    if (inf_open(path, FTYPE_ACF, ACF_VERSION, 0)) {
        if (!read_record(&pln[p], sizeof pln[p], ACF_BODY_BYTES, path)) return 0;
        rev_bytes_new(p);
        return ACF_VERSION;
    }
    return 0;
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

int acf_read(int p, int check)
{
    pln_struct &a = pln[p];
    if (!inside_installation(a.path)) return 0;

    char name[500], path[500];
    C_to_C(a.name, name);
    C_to_C(a.path, path);

    // The read clears what the body does not overwrite; nothing of a failed one survives.
    const int version = read_version(p, path);
    if (!version) std::memset(&a, 0, sizeof a);
    C_to_C(name, a.name);
    C_to_C(path, a.path);
    if (!version) return 0;

    clamp_counts(a, ACF_PARTS);
    end_texts(a);
    for (int part = 0; part < ACF_FOIL_PARTS; ++part) {
        if (!have_this_part(p, part, 6)) continue;
        if (app_id != APP_SKYTELLER) {  // the briefing needs no airfoil tables
            load_foil_for_part(a.Rafl0[part], p, part, 0, 0);
            load_foil_for_part(a.Rafl1[part], p, part, 0, 1);
            load_foil_for_part(a.Tafl0[part], p, part, 1, 0);
            load_foil_for_part(a.Tafl1[part], p, part, 1, 1);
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
    if (!ouf_open(a.path, FTYPE_ACF, ACF_VERSION)) return 0;
    ouf.write(reinterpret_cast<const char *>(&a), ACF_BODY_BYTES);
    ouf.close();  // puts the file in place, or drops it and tells the user
    return ouf.fail() ? 0 : 1;
}

}  // namespace

int IO_acf(int io, int p, int check)
{
    if (p < 0 || p >= 10) return 0;
    if (io == 1) return acf_write(p);
    if (io == 0) return acf_read(p, check);
    return 0;
}

void acf_folder(int p, char (&out)[500])
{
    const pln_struct &a = pln[p];
    C_to_C(a.path, out);
    const size_t path_len = std::strlen(out), name_len = std::strlen(a.name);
    out[name_len < path_len ? path_len - name_len : 0] = 0;
}

namespace {

// A whole body's words reversed in place (a body is 160,000 words). The loop has no branch
// worth guiding a fuzzer by, and a coverage build's callback on its every compare cost more
// than the rest of a read: the fuzzers' build leaves it uninstrumented.
#if defined(__clang__)
__attribute__((no_sanitize("coverage")))
#endif
void rev_body_words(unsigned char *b, std::size_t bytes)
{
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

}  // namespace

void rev_bytes_new(int p)
{
    if (pln[p].is_APL == 0) return;
    unsigned char *b = reinterpret_cast<unsigned char *>(&pln[p]);
    rev_body_words(b, ACF_BODY_BYTES);
    for (const acf_text_range &r : pln_body_texts) rev_byte_order4_words(b + r.offset, r.bytes);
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
    rev_body_words(b, OLD_BODY_BYTES);
    for (const acf_text_range &r : old_body_texts) rev_byte_order4_words(b + r.offset, r.bytes);
}

void ACF_old_to_new(int p)
{
    pln_struct &n = pln[p];
    OLD_planestruct &o = old;

    // 1. A clean record; repairs of the legacy record.
    std::memset(&n, 0, sizeof n);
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
    int unpowered = 0;
    for (int k = 0; k < n.num_thrustpoints; ++k) {
        if (n.engn_type[k] == 8) {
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
