#include "world_write.H"

#include <algorithm>
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "HL_MATH_FUN.H"
#include "IO_UTILS.H"

namespace {

void put(std::string &out, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
void put(std::string &out, const char *fmt, ...)
{
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    const int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    out.append(buf, size_t(std::clamp(n, 0, int(sizeof buf) - 1)));
}

// Every figure is written as a 32-bit float whose text the readers' scanner
// reads back as that same float, so a file read and written again by the
// library gives the same text; one that would print as "-0.0" is zero.
float scan_back(float f, const char *fmt)
{
    char b[64];
    const int n = std::snprintf(b, sizeof b, fmt, double(f));
    int pos = 0;
    return TXT_MAP_flt_scan(reinterpret_cast<const unsigned char *>(b), pos, n);
}

double fl(double v, const char *fmt)
{
    // The nearest float, stepping out ulp by ulp, whose text reads back as itself.
    const float f0 = float(v);
    float up = f0, down = f0, f = f0;
    for (int k = 0; k < 64; k++) {
        if (scan_back(up, fmt) == up) {
            f = up;
            break;
        }
        if (scan_back(down, fmt) == down) {
            f = down;
            break;
        }
        up = std::nextafter(up, FLT_MAX);
        down = std::nextafter(down, -FLT_MAX);
    }
    char b[64];
    std::snprintf(b, sizeof b, fmt, double(f));
    return std::strspn(b, "-0.") == std::strlen(b) ? 0.0 : double(f);
}

}  // namespace

std::string world_apt_text(const std::vector<world_apt> &apt, const std::string &header)
{
    std::string o = "I\n715 " + header + "\n";
    for (const world_apt &a : apt) {
        o += "\n";
        put(o, "%2d %6.0f %d %d %3s %s\n", a.type, fl(a.elev, "%.0f"), a.atc_twr, a.def_bld, a.id.c_str(), a.name.c_str());
        for (const world_rwy &r : a.rwy)
            put(o, "10 %11.6f %12.6f %3s %7.3f %5.0f %9.4f %9.4f %4.0f %8d %2d %d %d %3.2f %d\n", fl(r.lat, "%.6f"),
                fl(r.lon, "%.6f"), r.num.c_str(), fl(r.hdg, "%.3f"), fl(r.len, "%.0f"), fl(r.disp, "%.4f"),
                fl(r.blast, "%.4f"), fl(r.width, "%.0f"), r.code, r.surf, r.shoulder, r.markings, fl(r.rough, "%.2f"),
                r.dis_left);
        for (const world_sta &s : a.sta)
            put(o, "15 %11.6f %12.6f %6.2f %s\n", fl(s.lat, "%.6f"), fl(s.lon, "%.6f"), fl(s.psi, "%.2f"), s.name.c_str());
        // In the scenery editor's order and words, so that it writes the file back unchanged.
        for (const world_apt::sock &w : a.socks)
            put(o, "19 %11.6f %12.6f %1d Windsock\n", fl(w.lat, "%.6f"), fl(w.lon, "%.6f"), w.lit);
        // The editor keeps a tower or beacon only away from the equator and the prime meridian.
        auto kept = [](double lat, double lon) { return std::fabs(lat) > 0.01 && std::fabs(lon) > 0.01; };
        if (a.has_twr && kept(a.twr_lat, a.twr_lon))
            put(o, "14 %11.6f %12.6f %3.0f %1d Tower Viewpoint\n", fl(a.twr_lat, "%.6f"), fl(a.twr_lon, "%.6f"),
                fl(a.twr_hgt, "%.0f"), a.twr_vis);
        if (a.bcn_typ > 0 && kept(a.bcn_lat, a.bcn_lon))
            put(o, "18 %11.6f %12.6f %1d Rotating Beacon\n", fl(a.bcn_lat, "%.6f"), fl(a.bcn_lon, "%.6f"), a.bcn_typ);
        static const char *const LABEL[FRQ_COUNT] = {"ATIS", "UNICOM", "CLEARANCE", "GROUND", "TOWER", "APPROACH", "DEPARTURE"};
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
        return a.type != b.type ? a.type < b.type : name_order(a.name.c_str(), b.name.c_str()) < 0;
    });
    std::string o = "I\n600 " + header + "\n";
    for (const world_nav &n : nav) {
        if (!((n.type >= 2 && n.type <= 9) || n.type == 12)) continue;
        put(o, "%d %11.6f %12.6f %8.1f %8d %7.2f %4s %s\n", n.type, fl(n.lat, "%.6f"), fl(n.lon, "%.6f"), fl(n.elev, "%.1f"),
            n.frq, fl(n.psi, "%.2f"), n.id.c_str(), n.name.c_str());
    }
    o += "99\n";
    return o;
}

std::string world_fix_text(const std::vector<world_fix> &fix, const std::string &header)
{
    std::string o = "I\n600 " + header + "\n";
    for (const world_fix &f : fix) put(o, "%10.6f %11.6f %s\n", fl(f.lat, "%.6f"), fl(f.lon, "%.6f"), f.name.c_str());
    o += "99\n";
    return o;
}

std::string world_awy_text(const std::vector<world_awy> &awy, const std::string &header)
{
    std::string o = "I\n640 " + header + "\n";
    for (const world_awy &w : awy)
        put(o, "%-5s %10.6f %11.6f %-5s %10.6f %11.6f %d %3d %3d %s\n", w.id0.c_str(), fl(w.lat0, "%.6f"),
            fl(w.lon0, "%.6f"), w.id1.c_str(), fl(w.lat1, "%.6f"), fl(w.lon1, "%.6f"), w.lohi, w.base, w.top,
            w.name.c_str());
    o += "99\n";
    return o;
}
