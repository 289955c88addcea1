// VOR-DMEs, NDBs and ILSs placed from the airports.
#include "world_navaids.H"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "geomag.H"
#include "world_airports.H"

int world_grid::cell(double lat, double lon)
{
    const int la = std::clamp(int(std::floor(lat)) + 90, 0, 179);
    const int lo = ((int(std::floor(lon)) + 180) % 360 + 360) % 360;
    return la * 360 + lo;
}

std::vector<int> world_vor_channels()
{
    // 108.00-117.95 on 50 kHz steps; below 112 MHz only the even tenths (the odd ones are localizers').
    std::vector<int> c;
    for (int f = 10800; f <= 11795; f += 5)
        if (f >= 11200 || (f / 10) % 2 == 0) c.push_back(f);
    return c;
}

std::vector<int> world_loc_channels()
{
    std::vector<int> c;
    for (int f = 10810; f <= 11195; f += 5)
        if ((f / 10) % 2 == 1) c.push_back(f);
    return c;
}

std::vector<int> world_ndb_channels()
{
    std::vector<int> c;
    for (int f = 190; f <= 535; f++) c.push_back(f);
    return c;
}

double world_frequency_separation(int type)
{
    return (type == 4 || type == 6 || type == 7 || type == 8) ? 100.0 : 300.0;
}

namespace {

constexpr double VOR_SPACING_NM = 60.0;    // a medium airport gets a VOR when none is nearer
constexpr double NDB_SPACING_NM = 25.0;
constexpr double ID_SEPARATION_NM = 600.0;
constexpr double ILS_ID_SEPARATION_NM = 100.0;

struct placed {
    std::vector<world_nav> &nav;
    world_grid grid;   // indexes into nav
};

// A free channel: the first, from a seeded starting place in the list, that no
// navaid of the same type within the separation uses; -1 when all are taken.
int free_channel(const std::vector<int> &channels, const placed &p, int type, double lat, double lon, world_rng &rng)
{
    std::set<int> used;
    // A localizer keeps a margin, so its glide slope and DME, a few miles off, keep the separation too.
    const double sep = world_frequency_separation(type) + (type == 4 ? 10.0 : 0.0);
    p.grid.near(lat, lon, sep, [&](int i) {
        const world_nav &n = p.nav[size_t(i)];
        if (n.type == type && world_dist_nm(lat, lon, n.lat, n.lon) <= sep) used.insert(n.frq);
    });
    const size_t start = size_t(rng.next() % channels.size());
    for (size_t k = 0; k < channels.size(); k++) {
        const int f = channels[(start + k) % channels.size()];
        if (!used.count(f)) return f;
    }
    return -1;
}

// Letters of an identifier: the airport id's last three characters, others than A-Z as X.
std::string letters(const std::string &apt_id)
{
    std::string s = apt_id.size() > 3 ? apt_id.substr(apt_id.size() - 3) : apt_id;
    for (char &c : s) {
        c = char(std::toupper(static_cast<unsigned char>(c)));
        if (c < 'A' || c > 'Z') c = 'X';
    }
    while (s.size() < 3) s += 'X';
    return s;
}

// The base id, or it with one letter changed (last first), that no navaid of
// the given types within nm carries.
std::string unique_id(const std::string &base, const placed &p, const std::vector<int> &types, double lat, double lon,
                      double nm)
{
    std::set<std::string> used;
    p.grid.near(lat, lon, nm, [&](int i) {
        const world_nav &n = p.nav[size_t(i)];
        if (std::find(types.begin(), types.end(), n.type) != types.end() &&
            world_dist_nm(lat, lon, n.lat, n.lon) <= nm)
            used.insert(n.id);
    });
    if (!used.count(base)) return base;
    for (int pos = int(base.size()) - 1; pos >= 0; pos--)
        for (char c = 'A'; c <= 'Z'; c++) {
            std::string s = base;
            if (!std::isalpha(static_cast<unsigned char>(s[size_t(pos)]))) continue;
            s[size_t(pos)] = c;
            if (!used.count(s)) return s;
        }
    return base;
}

std::string place_name(const world_apt &a)
{
    return world_cut_name(a.city.empty() ? a.name : a.city, 39);
}

// True when the point lies on a runway of the airport or within 600 ft of one.
bool on_runway(const world_apt &a, double lat, double lon)
{
    for (const world_rwy &r : a.rwy) {
        const double d = world_dist_nm(r.lat, r.lon, lat, lon) * FT_PER_NM;
        const double b = (world_bearing(r.lat, r.lon, lat, lon) - r.hdg) * WORLD_DEG;
        const double along = std::fabs(d * std::cos(b)), across = std::fabs(d * std::sin(b));
        if (along <= r.len / 2 + 600 && across <= r.width / 2 + 600) return true;
    }
    return false;
}

// A point min..max nm off the airport at a seeded bearing, not on its runways.
void off_airport(const world_apt &a, double min_nm, double max_nm, world_rng &rng, double &lat, double &lon)
{
    for (int k = 0; k < 16; k++) {
        const double brg = rng.unit() * 360.0, nm = min_nm + rng.unit() * (max_nm - min_nm);
        world_move(a.lat, a.lon, brg, nm, lat, lon);
        if (!on_runway(a, lat, lon)) return;
    }
}

double longest_paved(const world_apt &a)
{
    double m = 0;
    for (const world_rwy &r : a.rwy)
        if (!r.pad && (r.surf == 1 || r.surf == 2)) m = std::max(m, r.len);
    return m;
}

double longest(const world_apt &a)
{
    double m = 0;
    for (const world_rwy &r : a.rwy) m = std::max(m, r.len);
    return m;
}

void add(placed &p, const world_nav &n)
{
    p.nav.push_back(n);
    p.grid.add(int(p.nav.size() - 1), n.lat, n.lon);
}

bool any_within(const placed &p, const std::vector<int> &types, double lat, double lon, double nm)
{
    bool found = false;
    p.grid.near(lat, lon, nm, [&](int i) {
        const world_nav &n = p.nav[size_t(i)];
        if (!found && std::find(types.begin(), types.end(), n.type) != types.end() &&
            world_dist_nm(lat, lon, n.lat, n.lon) <= nm)
            found = true;
    });
    return found;
}

// An ILS for the landing end (0: the numbered end, 1: the other) of runway r.
bool add_ils(placed &p, const world_apt &a, const world_rwy &r, int end, bool markers, world_rng &rng)
{
    const double t_lat = end == 0 ? r.lat0 : r.lat1, t_lon = end == 0 ? r.lon0 : r.lon1;
    const double f_lat = end == 0 ? r.lat1 : r.lat0, f_lon = end == 0 ? r.lon1 : r.lon0;
    const double hdg = end == 0 ? r.hdg : r.hdg1, disp = end == 0 ? r.disp : r.disp1;
    const double elev = end == 0 ? r.elev0 : r.elev1;
    const std::string num = end == 0 ? r.num : (r.num1.empty() ? r.num : r.num1);

    world_nav loc;
    loc.type = 4;
    world_move(f_lat, f_lon, hdg, 1000.0 / FT_PER_NM, loc.lat, loc.lon);
    loc.frq = free_channel(world_loc_channels(), p, 4, loc.lat, loc.lon, rng);
    if (loc.frq < 0) return false;
    loc.elev = elev;
    loc.psi = world_heading(hdg);
    loc.id = unique_id("I" + letters(a.id), p, {4}, loc.lat, loc.lon, ILS_ID_SEPARATION_NM);
    loc.name = a.id + " " + num + " ILS";
    add(p, loc);

    world_nav gs = loc;
    gs.type = 6;
    double lat, lon;
    world_move(t_lat, t_lon, hdg, (disp + 1000.0) / FT_PER_NM, lat, lon);
    world_move(lat, lon, world_wrap360(hdg + 90.0), 400.0 / FT_PER_NM, gs.lat, gs.lon);
    gs.psi = 300000.0 + double(std::lround(world_wrap360(hdg)) % 360);   // 3.00 degrees toward the heading
    gs.name = a.id + " " + num + " GS";
    add(p, gs);

    world_nav dme = gs;
    dme.type = 12;
    dme.psi = 0;
    dme.name = a.id + " " + num + " DME-ILS";
    add(p, dme);

    if (markers) {
        world_nav om = loc;
        om.type = 7;
        om.frq = 0;
        world_move(t_lat, t_lon, world_wrap360(hdg + 180.0), 5.0, om.lat, om.lon);
        om.name = a.id + " " + num + " OM";
        add(p, om);
        world_nav mm = om;
        mm.type = 8;
        world_move(t_lat, t_lon, world_wrap360(hdg + 180.0), 3500.0 / FT_PER_NM, mm.lat, mm.lon);
        mm.name = a.id + " " + num + " MM";
        add(p, mm);
    }
    return true;
}

bool ils_runway(const world_rwy &r)
{
    return !r.pad && r.lighted && r.len >= 5000 && (r.surf == 1 || r.surf == 2);
}

}  // namespace

void world_make_navaids(const std::vector<world_apt> &apt, std::vector<world_nav> &nav, world_nav_counts &counts,
                        uint64_t seed)
{
    nav.clear();
    placed p{nav, {}};
    world_rng rng(seed);

    // VOR-DMEs: every large airport, then medium airports by longest runway where no VOR is near.
    std::vector<size_t> order;
    for (size_t i = 0; i < apt.size(); i++)
        if (apt[i].kind == "large_airport") order.push_back(i);
    std::vector<size_t> medium;
    for (size_t i = 0; i < apt.size(); i++)
        if (apt[i].kind == "medium_airport") medium.push_back(i);
    std::stable_sort(medium.begin(), medium.end(), [&](size_t x, size_t y) { return longest(apt[x]) > longest(apt[y]); });
    const size_t large_count = order.size();
    order.insert(order.end(), medium.begin(), medium.end());
    for (size_t k = 0; k < order.size(); k++) {
        const world_apt &a = apt[order[k]];
        if (k >= large_count && any_within(p, {3}, a.lat, a.lon, VOR_SPACING_NM)) continue;
        world_nav v;
        v.type = 3;
        off_airport(a, 1.0, 3.0, rng, v.lat, v.lon);
        v.frq = free_channel(world_vor_channels(), p, 3, v.lat, v.lon, rng);
        if (v.frq < 0) {
            counts.vor_full++;
            continue;
        }
        v.elev = a.elev;
        v.psi = world_heading(geomag_declination(v.lat, v.lon));
        v.id = unique_id(letters(a.id), p, {2, 3}, v.lat, v.lon, ID_SEPARATION_NM);
        v.name = place_name(a);
        add(p, v);
        world_nav d = v;
        d.type = 12;
        d.psi = 0;
        add(p, d);
        counts.vor++;
    }

    // NDBs: small and medium airports with a paved runway of 3,000 ft, longest first, where nothing is near.
    std::vector<size_t> ndb;
    for (size_t i = 0; i < apt.size(); i++)
        if ((apt[i].kind == "small_airport" || apt[i].kind == "medium_airport") && longest_paved(apt[i]) >= 3000)
            ndb.push_back(i);
    std::stable_sort(ndb.begin(), ndb.end(),
                     [&](size_t x, size_t y) { return longest_paved(apt[x]) > longest_paved(apt[y]); });
    for (size_t i : ndb) {
        const world_apt &a = apt[i];
        if (any_within(p, {2, 3}, a.lat, a.lon, NDB_SPACING_NM)) continue;
        world_nav n;
        n.type = 2;
        off_airport(a, 0.5, 1.5, rng, n.lat, n.lon);
        n.frq = free_channel(world_ndb_channels(), p, 2, n.lat, n.lon, rng);
        if (n.frq < 0) {
            counts.ndb_full++;
            continue;
        }
        n.elev = a.elev;
        n.id = unique_id(letters(a.id), p, {2, 3}, n.lat, n.lon, ID_SEPARATION_NM);
        n.name = place_name(a);
        add(p, n);
        counts.ndb++;
    }

    // ILSs: every end of a large airport's long lighted paved runways; at a
    // medium airport the end of its longest paved runway nearest the westerlies.
    for (const world_apt &a : apt) {
        if (a.kind == "large_airport") {
            for (const world_rwy &r : a.rwy)
                if (ils_runway(r))
                    for (int end = 0; end < 2; end++) (add_ils(p, a, r, end, true, rng) ? counts.ils : counts.ils_full)++;
        } else if (a.kind == "medium_airport") {
            const world_rwy *best = nullptr;
            for (const world_rwy &r : a.rwy)
                if (!r.pad && (r.surf == 1 || r.surf == 2) && (!best || r.len > best->len)) best = &r;
            if (!best || !ils_runway(*best)) continue;
            const int end = std::fabs(world_wrap180(best->hdg - 250.0)) <= std::fabs(world_wrap180(best->hdg1 - 250.0)) ? 0 : 1;
            (add_ils(p, a, *best, end, false, rng) ? counts.ils : counts.ils_full)++;
        }
    }
}
