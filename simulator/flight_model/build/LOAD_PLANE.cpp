#include "LOAD_PLANE.H"

#include <cstdio>
#include <cstring>
#include <memory>

#include "ELEMENTS.H"
#include "FLIGHT_MODEL.H"
#include "HL_ACF_GEO.H"
#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "IO_ACF.H"
#include "HL_TYPES_SET.H"
#include "IO_AFL.H"
#include "IO_UTILS.H"
#include "IO_WPN.H"

namespace {

// The file name after the last '\', ':' or '/' of a path.
void name_of_path(const char *path, char *name, std::size_t size)
{
    const char *start = path;
    for (const char *c = path; *c; ++c)
        if (*c == '\\' || *c == ':' || *c == '/') start = c + 1;
    C_to_C(start, name, size);
}

// The aircraft each slot flies since its last load, kept while another is read in its place
// so that one which cannot fly is refused without losing it.
bool slot_flown[PLANE_SLOTS];
// Its path and file name as loaded: a caller names the next aircraft in the record itself.
char flown_path[PLANE_SLOTS][sizeof pln[0].path], flown_name[PLANE_SLOTS][sizeof pln[0].name];
std::unique_ptr<pln_struct> flown_record;
int flown_failures[FAIL_KINDS];

// The alert naming the missing airfoil, the part asking for it and the aircraft refused.
void missing_airfoil_alert(const char *aircraft, const char *outcome, int type)
{
    const afl_missing_record &m = afl_missing();
    char foil[700];
    std::snprintf(foil, sizeof foil, "The airfoil \"%s\" of its %s is in neither %s nor %s.", m.name, partname(m.part),
                  IO_shown_path(m.own).c_str(), IO_shown_path(m.common).c_str());
    report_alert(0, "This aircraft cannot fly: an airfoil file is missing.", IO_shown_path(aircraft).c_str(), foil, outcome,
                 type);
}

}  // namespace

void sim_setupforlang(int reload)
{
    C_to_C(ACF_DEFAULT_PATH, set.default_acf_path);
    C_to_C(ACF_DEFAULT_NAME, set.default_acf_name);
    C_to_C("KSBD", set.default_apt_id);
    if (reload) {
        pln[0].name[0] = 0;
        pln[0].path[0] = 0;
        load_plane(0);
    }
}

void acf_build_up(int p)
{
    acf_to_si(p);
    wing_layout(p);
    elem_table_sharing(p);
    prop_discs(p);
    acf_masses(p);
    acf_downwash(p);
    static_margin_report(p);
    if (p == 0) elements_at_rest();
    body_areas_hook = body_areas;
    for (int s = 0; s < 24; ++s)
        if (pln[p].wpn_name[s][0]) IO_wpn(0, p, s, pln[p].wpn_name[s], C_s, 0);
    start_loads(p);
    acf_build_geometry(p);
}

void load_plane_forget_slots()
{
    std::memset(slot_flown, 0, sizeof slot_flown);
}

int load_plane(int p, bool *built)
{
    if (built) *built = false;
    if (p < 0 || p >= PLANE_SLOTS) return 0;
    if (set.draw_aircrafts < p + 1) set.draw_aircrafts = p + 1;
    const bool keep = slot_flown[p];
    if (keep) {
        if (!flown_record) flown_record.reset(new pln_struct);
        *flown_record = pln[p];
        std::memcpy(flown_record->path, flown_path[p], sizeof flown_path[p]);
        std::memcpy(flown_record->name, flown_name[p], sizeof flown_name[p]);
        std::memcpy(flown_failures, flt[p].fail_stat, sizeof flown_failures);
    }
    for (int &f : flt[p].fail_stat) f = FAIL_MODE_RANDOM;
    name_of_path(pln[p].path, pln[p].name, sizeof pln[p].name);
    if (fm_services.plugin_update_plane) fm_services.plugin_update_plane(p, pln[p].name, pln[p].path);

    char requested[500];
    C_to_C(pln[p].path, requested);
    bool told_missing = false;
    afl_cache_begin();
    const int told = report_count();
    int read = IO_acf(0, p, 0);
    if (read && afl_missing().any) {
        // A wing without its airfoil tables cannot fly: the slot keeps the aircraft it flies,
        // or takes the default when it flies none.
        missing_airfoil_alert(requested,
                              keep ? "I have kept the aircraft you were flying." : "I am loading the default aircraft in its place.",
                              ALERT_NOTICE);
        if (keep) {
            afl_cache_end();
            pln[p] = *flown_record;
            std::memcpy(flt[p].fail_stat, flown_failures, sizeof flown_failures);
            if (fm_services.plugin_update_plane) fm_services.plugin_update_plane(p, pln[p].name, pln[p].path);
            return 0;
        }
        read = 0;
        told_missing = true;
    }
    if (!read) {
        // An empty path (the language change) asks for the default aircraft itself; a file
        // the reader already named as damaged is not told twice, and the default aircraft
        // that failed is not promised in its own place.
        char default_path[500];
        C_plus_C(app_path, set.default_acf_path, default_path);
        if (requested[0] && report_count() == told && !told_missing &&
            IO_shown_path(requested) != IO_shown_path(default_path))
            report_alert(0, "I could not open the aircraft requested:", IO_shown_path(requested).c_str(),
                         "I am loading the default aircraft in its place.", "", ALERT_NOTICE);
        C_to_C(default_path, pln[p].path);
        C_to_C(set.default_acf_name, pln[p].name);
        const int default_read = IO_acf(0, p, 0);
        if (default_read && afl_missing().any) {
            afl_cache_end();
            missing_airfoil_alert(pln[p].path,
                                  "That (default) airplane is required to start up. Re-Install it from the project's pages.",
                                  ALERT_FATAL);
            return 0;
        }
        if (!default_read) {
            afl_cache_end();
            char full[500];
            C_plus_C(app_path, set.default_acf_path, full);
            // A default aircraft that is there but did not read is damaged, not missing.
            if (IO_can_read(full))
                report_alert(0, "I could not open the plane requested, and the default plane is damaged:",
                             IO_shown_path(full).c_str(),
                             "That (default) airplane is required to start up. Replace it with a good copy "
                             "from the project's pages.",
                             "", ALERT_FATAL);
            else
                report_alert(0, "I could not find the plane requested, and I could also not find the following:",
                             IO_shown_path(full).c_str(),
                             "Be sure that default plane is in the 'Heavy Metal' folder in the 'Airplanes' folder.",
                             "That (default) airplane is required to start up. Re-Install the 'Planes' folder from the CD "
                             "or from the project's pages if needed.",
                             ALERT_FATAL);
            return 0;
        }
    }
    afl_cache_end();
    const std::size_t folder = std::strlen(acf_path);
    if (std::strlen(pln[p].path) >= folder) {
        if (std::strncmp(pln[p].path + folder, "General Aviation", 16) == 0) pln[p].is_ga = 1;
        if (std::strncmp(pln[p].path + folder, "Heavy Metal", 11) == 0) pln[p].is_hm = 1;
    }
    // A new aircraft in slot 0 predicts nothing from the last one's flight.
    if (p == 0) plane_forces_reset();
    if (p == 0) {
        rpt_full_row();
        rpt_heading(pln[0].path);
        rpt_full_row();
    }
    flt[p].over_g = flt[p].over_vne = flt[p].over_vfe = flt[p].over_vle = 0;

    acf_build_up(p);
    rpt_flush();
    slot_flown[p] = true;
    std::memcpy(flown_path[p], pln[p].path, sizeof flown_path[p]);
    std::memcpy(flown_name[p], pln[p].name, sizeof flown_name[p]);
    if (built) *built = true;
    return read;
}
