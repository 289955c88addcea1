#include "IO_WPN.H"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "HL_REPORT.H"
#include "IO_ACF.H"
#include "IO_UTILS.H"

int *wpn_mod_flag = nullptr;
void (*body_areas_hook)(int, int, int, float, float, float, float *, float *, float *, float *, float *, float *,
                        float *, float *, float *, float *) = nullptr;

namespace {

enum { FTYPE_WPN = 3, SHAPE_FLOATS = 20 * 18 };

// The stored form of one slot, in file order after the header.
struct wpn_file_body {
    wpn_struct wpn;
    float body_r;
    float body_X[20][18];
    float body_Y[20][18];
    float body_Z[20][18];
};
static_assert(sizeof(wpn_file_body) == WPN_FILE_BYTES - 5, "the weapon file body is the record and its shape");

// A name taken from an aircraft file may not lead out of the folders it is looked for in.
int plain_weapon_name(const char *name)
{
    if (!name || !name[0] || name[0] == '/' || name[0] == ':') return 0;
    return !path_climbs(name);
}

// Kinds 1-4 stay on their pylon; every other kind flies free once released.
void set_free_flyer(wpn_struct &w) { w.free_flyer = (w.type >= 1 && w.type <= 4) ? 0 : 1; }

void clear_wpn_mod()
{
    if (app_id == APP_HULLWRIGHT && wpn_mod_flag) *wpn_mod_flag = 0;
}

// The simulator flies weapons in metres, kilograms and newtons, about the weapon's own centre
// of gravity, and reports the shape's areas for the user's aircraft.
void weapon_to_flight_units(int p, int s, const char *path)
{
    pln_struct &a = pln[p];
    wpn_struct &w = a.wpn[s];
    const float ft = con.fttomtrs;

    if (w.type == 3) {
        w.cgY = w.Ywpn_att;
        w.cgZ = w.Zwpn_att;
    }
    for (float *v : {&w.cgY, &w.cgZ, &w.Xwpn_att, &w.Ywpn_att, &w.Zwpn_att, &w.las_range, &w.conv_range}) *v *= ft;
    w.Ywpn_att -= w.cgY;
    w.Zwpn_att -= w.cgZ;
    w.bul_muzzle_speed *= con.fpmtomsc * 60.0f;
    w.bul_area *= con.sftosmtr / 144.0f;
    w.added_mass *= con.lbstokgs;
    w.total_weapon_mass_max *= con.lbstokgs;
    w.fuel_warhead_mass_max *= con.lbstokgs;
    w.total_weapon_mass_now = w.total_weapon_mass_max;
    w.fuel_warhead_mass_now = w.fuel_warhead_mass_max;
    w.mis_drag_chute_S *= con.sftosmtr;
    for (float &t : w.mis_thrust) t *= con.lbstontn;
    for (int f = 0; f < 4; ++f) {
        w.mis_fin_z[f] = w.mis_fin_z[f] * ft - w.cgZ;
        w.mis_fin_cr[f] *= ft;
        w.mis_fin_ct[f] *= ft;
        w.mis_fin_semilen[f] *= ft;
    }
    for (int i = 0; i < 20; ++i) {
        for (int j = 0; j < 18; ++j) {
            a.body_X[s][i][j] *= ft;
            a.body_Y[s][i][j] = a.body_Y[s][i][j] * ft - w.cgY;
            a.body_Z[s][i][j] = a.body_Z[s][i][j] * ft - w.cgZ;
        }
    }

    w.Jxx_unitmass = w.Jyy_unitmass = w.Jzz_unitmass = 0.0f;
    if (w.type == 3) return;
    // The areas are running maxima and sums of the routine: they start from zero.
    w.s_frn = w.s_sid = w.s_top = 0.0f;
    float area_sum = 0.0f;
    if (body_areas_hook)
        body_areas_hook(p, s, 1, 0.0f, 0.0f, 0.0f, &w.s_frn, &w.s_sid, &w.s_top, &w.X_body_aero, &w.Y_body_aero,
                        &w.Z_body_aero, &area_sum, &w.Jxx_unitmass, &w.Jyy_unitmass, &w.Jzz_unitmass);
    // A shape of no surface has no radius of gyration.
    const float per_area = area_sum > 0.0f ? 1.0f / area_sum : 0.0f;
    w.Jxx_unitmass *= per_area;
    w.Jyy_unitmass *= per_area;
    w.Jzz_unitmass *= per_area;

    if (p != 0 || !vantrel_out) return;
    std::FILE *f = vantrel_out;
    std::fputc('\n', f);
    report_rule(f, 101);
    std::fprintf(f, "Weaapon %s:\n", path);
    report_rule(f, 101);
    std::fputc('\n', f);
    std::fprintf(f, "The frontal area                is %8.3f square meters.\n", w.s_frn);
    std::fprintf(f, "The side area                   is %8.3f square meters.\n", w.s_sid);
    std::fprintf(f, "The top area                    is %8.3f square meters.\n", w.s_top);
    std::fprintf(f, "The longitudinal centroid       is %8.3f meters from the CG OF THE WEAPON.\n", w.Z_body_aero);
    std::fprintf(f, "The lateral      centroid       is %8.3f meters from the CG OF THE WEAPON.\n", w.X_body_aero);
    std::fprintf(f, "The vertical     centroid       is %8.3f meters from the CG OF THE WEAPON.\n", w.Y_body_aero);
    std::fprintf(f, "The radius of gyration in roll  is %8.3f meters.\n", std::sqrt(w.Jzz_unitmass));
    std::fprintf(f, "The radius of gyration in pitch is %8.3f meters.\n", std::sqrt(w.Jxx_unitmass));
    std::fprintf(f, "The radius of gyration in yaw   is %8.3f meters.\n\n", std::sqrt(w.Jyy_unitmass));
    std::fflush(f);
}

int wpn_read(int p, int s, char *path)
{
    if (!inf_open(path, FTYPE_WPN, WPN_VERSION, 0)) return 0;
    wpn_file_body body;  // read whole before the slot is touched
    std::istream &in = inf[inf_use];
    in.read(reinterpret_cast<char *>(&body), sizeof body);
    const bool whole = in.gcount() == static_cast<std::streamsize>(sizeof body);
    inf[inf_use].close();
    if (!whole) {
        report_alert(0, "This weapon file ends before all of its data!", IO_shown_path(path).c_str(),
                     "The file is damaged or was not copied whole, so I did not load it.", "", ALERT_NOTICE);
        return 0;
    }
    if (rev_inf_bin) {
        // Every word is turned round; the texts were stored byte by byte and are turned back.
        rev_byte_order4_words(&body, sizeof body);
        rev_byte_order4_words(body.wpn.mis_afl, sizeof body.wpn.mis_afl);
        rev_byte_order4_words(body.wpn.xchr_overflow, sizeof body.wpn.xchr_overflow);
    }
    for (auto &name : body.wpn.mis_afl) name[sizeof name - 1] = 0;

    pln_struct &a = pln[p];
    a.wpn[s] = body.wpn;
    a.body_r[s] = body.body_r;
    std::memcpy(a.body_X[s], body.body_X, sizeof body.body_X);
    std::memcpy(a.body_Y[s], body.body_Y, sizeof body.body_Y);
    std::memcpy(a.body_Z[s], body.body_Z, sizeof body.body_Z);
    clear_wpn_mod();
    if (app_id == APP_VANTREL) weapon_to_flight_units(p, s, path);
    return 1;
}

int wpn_write(int p, int s, const char *name, char *path)
{
    pln_struct &a = pln[p];
    set_free_flyer(a.wpn[s]);
    if (!ouf_open(path, FTYPE_WPN, WPN_VERSION)) return 0;  // ouf_open has told the user
    ouf.write(reinterpret_cast<const char *>(&a.wpn[s]), sizeof a.wpn[s]);
    ouf.write(reinterpret_cast<const char *>(&a.body_r[s]), sizeof a.body_r[s]);
    ouf.write(reinterpret_cast<const char *>(a.body_X[s]), sizeof a.body_X[s]);
    ouf.write(reinterpret_cast<const char *>(a.body_Y[s]), sizeof a.body_Y[s]);
    ouf.write(reinterpret_cast<const char *>(a.body_Z[s]), sizeof a.body_Z[s]);
    ouf.close();  // a failed close keeps the previous file and tells the user
    if (ouf.fail()) return 0;

    // The edited aircraft is plane 0: every slot carrying this weapon shows the new one at once.
    char buffer[500];
    for (int i = 0; i < ACF_WEAPON_SLOTS; ++i)
        if (name && name[0] && std::strcmp(pln[0].wpn_name[i], name) == 0) IO_wpn(0, 0, i, pln[0].wpn_name[i], buffer, 0);
    clear_wpn_mod();
    return 1;
}

}  // namespace

void get_wpn_path(int p, const char *name, char *out)
{
    out[0] = 0;
    if (p < 0 || p >= PLANE_SLOTS || !plain_weapon_name(name)) return;
    char folder[500];
    acf_folder(p, folder);
    C_plus_C(folder, "weapons:", out, 500);
    app_C(out, 500, name);
    if (inf_open(out, FTYPE_WPN, WPN_VERSION, 0)) return;
    C_plus_C(wpn_path, name, out, 500);
}

int IO_wpn(int io, int p, int s, const char *name, char *path, int path_given)
{
    if (p < 0 || p >= PLANE_SLOTS || s < 0 || s > WPN_EDIT_SLOT || !path) return 0;
    if (io != 0 && io != 1) return 0;
    if (!path_given) get_wpn_path(p, name, path);
    if (io == 1) return wpn_write(p, s, name, path);
    const int read = path[0] ? wpn_read(p, s, path) : 0;
    set_free_flyer(pln[p].wpn[s]);
    return read;
}
