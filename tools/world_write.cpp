/*
 * Turns in-memory airport, navaid, fix and airway lists into text tables returned as strings;
 * nothing here opens a file. Each table starts with an "I" line and a version line carrying the
 * caller's header, and ends with a "99" line. Rows are formatted through one bounded append
 * helper, after their real-valued fields are narrowed to float. Only the navaid table is sorted
 * and filtered; the others keep the caller's order.
 */
#include "world_write.H"

#include <algorithm>
#include <cstdarg>
#include <cmath>
#include <cstdio>

namespace {

void put(std::string &out, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
void put(std::string &out, const char *fmt, ...)
{
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    const int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    // vsnprintf returns the full length wanted, not what fitted, so the clamp stops append reading
    // past buf. A row over 511 characters is cut there, newline included; a negative error result
    // appends nothing.
    out.append(buf, size_t(std::clamp(n, 0, int(sizeof buf) - 1)));
}

// Every figure is written as the 32-bit float the readers keep, so a file read
// and written back gives the same text; one that would print as "-0.0" is zero.
double unneg(double v, int decimals)
{
    const double f = double(float(v));
    // decimals must match the precision in the caller's format: at 6, -0.0000004 becomes 0, while
    // -0.000002 is kept.
    return std::fabs(f) < 0.5 * std::pow(10.0, -decimals) ? 0.0 : f;
}
double fl(double v) { return double(float(v)); }

}  // namespace

std::string world_apt_text(const std::vector<world_apt> &apt, const std::string &header)
{
    std::string o = "I\n715 " + header + "\n";
    for (const world_apt &a : apt) {
        o += "\n";
        put(o, "%2d %6.0f %d %d %3s %s\n", a.type, unneg(a.elev, 0), a.atc_twr, a.def_bld, a.id.c_str(), a.name.c_str());
        for (const world_rwy &r : a.rwy)
            put(o, "10 %11.6f %12.6f %3s %7.3f %5.0f %9.4f %9.4f %4.0f %8d %2d %d %d %3.2f %d\n", unneg(r.lat, 6),
                unneg(r.lon, 6), r.num.c_str(), fl(r.hdg), fl(r.len), fl(r.disp), fl(r.blast), fl(r.width), r.code, r.surf, r.shoulder,
                r.markings, fl(r.rough), r.dis_left);
        for (const world_sta &s : a.sta)
            put(o, "15 %11.6f %12.6f %6.2f %s\n", unneg(s.lat, 6), unneg(s.lon, 6), fl(s.psi), s.name.c_str());
        static const char *const LABEL[FRQ_COUNT] = {"ATIS", "UNICOM", "CLEARANCE", "GROUND", "TOWER", "APPROACH", "DEPARTURE"};
        // The index sets the row code, so LABEL must follow the order of frq: k = 4 gives "54 ...
        // TOWER". Zero or negative frequencies get no row.
        for (int k = 0; k < FRQ_COUNT; k++)
            if (a.frq[k] > 0) put(o, "%2d %5d %s\n", 50 + k, a.frq[k], LABEL[k]);
    }
    o += "99\n";
    return o;
}

std::string world_nav_text(std::vector<world_nav> nav, const std::string &header)
{
    // Stable, so navaids of one type and name keep the order they were made in,
    // as the writer's neighbour-exchange sort keeps them.
    std::stable_sort(nav.begin(), nav.end(), [](const world_nav &a, const world_nav &b) {
        return a.type != b.type ? a.type < b.type : a.name < b.name;
    });
    std::string o = "I\n600 " + header + "\n";
    for (const world_nav &n : nav) {
        // Types outside 2 to 9 and 12 are dropped without notice.
        if (!((n.type >= 2 && n.type <= 9) || n.type == 12)) continue;
        put(o, "%d %11.6f %12.6f %8.1f %8d %7.2f %4s %s\n", n.type, unneg(n.lat, 6), unneg(n.lon, 6), unneg(n.elev, 1),
            n.frq, fl(n.psi), n.id.c_str(), n.name.c_str());
    }
    o += "99\n";
    return o;
}

std::string world_fix_text(const std::vector<world_fix> &fix, const std::string &header)
{
    std::string o = "I\n600 " + header + "\n";
    for (const world_fix &f : fix) put(o, "%10.6f %11.6f %s\n", unneg(f.lat, 6), unneg(f.lon, 6), f.name.c_str());
    o += "99\n";
    return o;
}

std::string world_awy_text(const std::vector<world_awy> &awy, const std::string &header)
{
    std::string o = "I\n640 " + header + "\n";
    for (const world_awy &w : awy)
        put(o, "%-5s %10.6f %11.6f %-5s %10.6f %11.6f %d %3d %3d %s\n", w.id0.c_str(), unneg(w.lat0, 6),
            unneg(w.lon0, 6), w.id1.c_str(), unneg(w.lat1, 6), unneg(w.lon1, 6), w.lohi, w.base, w.top,
            w.name.c_str());
    o += "99\n";
    return o;
}
