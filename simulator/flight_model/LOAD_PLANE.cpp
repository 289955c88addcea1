/*
 * Loads an aircraft file into one of ten slots and falls back to a fixed default aircraft when the
 * file can't be read. Callers put a path in the slot first; load_plane then derives the name from
 * it, reads the file and sets the class flags from the folder. The default path and name must be
 * set before any load, because the fallback builds on them. The language change resets those
 * defaults and may reload slot 0 through the same fallback.
 */
#include "LOAD_PLANE.H"

#include <cstdio>
#include <cstring>

#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "IO_ACF.H"
#include "HL_TYPES_SET.H"

namespace {

// The file name after the last '\' or ':' of a path (or '/', the platform's separator).
void name_of_path(const char *path, char *name, std::size_t size)
{
    const char *start = path;
    for (const char *c = path; *c; ++c)
        if (*c == '\\' || *c == ':' || *c == '/') start = c + 1;
    C_to_C(start, name, size);
}

}  // namespace

void sim_setupforlang(int reload)
{
    C_to_C("Aircraft:Heavy Metal:B747-400 United:United-Air.acf", set.default_acf_path);
    C_to_C("United-Air.acf", set.default_acf_name);
    C_to_C("KSBD", set.default_apt_id);
    // Emptying the path makes the first read fail without an alert, so the default aircraft loads
    // silently.
    if (reload) {
        pln[0].name[0] = 0;
        pln[0].path[0] = 0;
        load_plane(0);
    }
}

// Returns the result of the first read, so a successful fallback to the default aircraft still
// returns 0, as does a slot outside 0 to 9.
int load_plane(int p)
{
    if (p < 0 || p >= 10) return 0;
    name_of_path(pln[p].path, pln[p].name, sizeof pln[p].name);
    char requested[500];
    C_to_C(pln[p].path, requested);
    const int read = IO_acf(0, p, 0);
    if (!read) {
        // An empty path (the language change) asks for the default aircraft itself.
        if (requested[0])
            VEZEZU_alert(0, "I could not open the aircraft requested:", requested,
                         "I am loading the default aircraft in its place.", "", ALERT_NOTICE);
        C_plus_C(app_path, set.default_acf_path, pln[p].path);
        C_to_C(set.default_acf_name, pln[p].name);
        if (!IO_acf(0, p, 0)) {
            char full[500];
            C_plus_C(app_path, set.default_acf_path, full);
            VEZEZU_alert(0, "I could not find the plane requested, and I could also not find the following:", full,
                         "Be sure that default plane is in the 'Heavy Metal' folder in the 'Airplanes' folder.",
                         "That (default) airplane is required to start up. Re-Install the 'Planes' folder from the CD "
                         "or from the project's pages if needed.",
                         ALERT_FATAL);
            return 0;
        }
    }
    const std::size_t folder = std::strlen(acf_path);
    // The length test keeps the offset inside a path shorter than acf_path. The prefix itself is
    // not compared, and 16 and 11 are the lengths of the two folder names, so longer names that
    // begin with them match too.
    if (std::strlen(pln[p].path) >= folder) {
        if (std::strncmp(pln[p].path + folder, "General Aviation", 16) == 0) pln[p].is_ga = 1;
        if (std::strncmp(pln[p].path + folder, "Heavy Metal", 11) == 0) pln[p].is_hm = 1;
    }
    if (p == 0 && vantrel_out) {
        std::fprintf(vantrel_out, "Aircraft in slot 0: %s\n", pln[0].path);
        std::fflush(vantrel_out);
    }
    return read;
}
