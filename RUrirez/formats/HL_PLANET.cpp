#include "HL_PLANET.H"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <set>
#include <string>
#include <unordered_map>

#include "HL_REPORT.H"
#include "HL_THREAD.H"
#include "HL_TYPES.H"
#include "IO_APT.H"
#include "IO_ENV.H"
#include "IO_FIX.H"
#include "IO_NAV.H"
#include "IO_UTILS.H"

planet_services planet_svc;
std::map<std::string, std::string> planet_airports_instead;

// The same name on both planets.
std::string package_airport_file(const std::string &package) { return package + "Earth nav data:apt.dat"; }

std::string planet_navaid_file()
{
    for (const std::string &pkg : custom_packages()) {
        const std::string file = pkg + planet_nav_folder() + "nav.dat";
        if (IO_can_read(file.c_str())) return file;
    }
    return std::string(prg.planet == 1 ? mar_path : ear_path) + "nav.dat";
}

namespace {

struct planet_constants {
    float mu, rad, mu_air, rho_water, T_cel, P_pas, r_met, alt_HG;
};
const planet_constants planet_table[2] = {
    {3.986012e14f, 6378145.0f, 1.7894e-5f, 1000.0f, 15.0f, 101325.0f, 1.225f, 29.92f},
    {4.2845e13f, 3396200.0f, 1.7894e-5f, 1000.0f, -60.0f, 920.0f, 0.01505f, 0.3676f},
};

void set_paths(const char *folder)
{
    std::snprintf(pth.awy_path, sizeof pth.awy_path, "%.480sawy.dat", folder);
    std::snprintf(pth.fix_path, sizeof pth.fix_path, "%.480sfix.dat", folder);
    std::snprintf(pth.nav_path, sizeof pth.nav_path, "%.499s", planet_navaid_file().c_str());
    std::snprintf(pth.apt_path, sizeof pth.apt_path, "%.480sapt.dat", folder);
}

std::string folded(const char id[5])
{
    std::string s;
    for (int k = 0; k < 5 && id[k]; k++) {
        const char c = id[k];
        s += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return s;
}

bool exactly_marked(const char id[5]) { return std::memcmp(id, "XXXX", 5) == 0; }

// Runs fn on a worker and waits for it; the fatal time-out names it.
void run_beside(int (*fn)(int), void (*meanwhile)(), const char *timeout_text)
{
    const int id = THREAD_RunAsync(fn, 0, 1);
    meanwhile();
    if (!THREAD_IsDone(id, 60.0f)) {
        report_alert(0, timeout_text, "", "", "", ALERT_FATAL);
        return;
    }
    THREAD_DoneValue(id);
    THREAD_Cleanup(id);
}

void read_airways() { IO_awy(0); }
void read_airports() { IO_apt(0); }

// The reading ahead: the navigation data of one planet read on two workers while the main
// thread goes on, waited for by the load that wants them.
struct read_ahead_state {
    bool running = false;  // jobs under way
    bool ready = false;    // the lists hold what was read ahead, not yet taken by a load
    int planet = -1;
    int jobs[2] = {-1, -1};
} ahead;

int read_fixes_and_airways(int)
{
    IO_fix(0);
    IO_awy(0);
    return 1;
}

int read_navaids_and_airports(int)
{
    IO_nav(0);
    IO_apt(0);
    return 1;
}

// A worker's report waits for the main thread to show it, so the wait shows them as they
// come and what is left once the job is done: a damaged file's notice shows during the load,
// as the main thread's own read showed it, and a fatal one (a missing airport file) ends the
// program with its own words. False when the job is not done after a minute.
bool wait_showing_reports(int id)
{
    for (int twentieths = 0; twentieths < 1200; ++twentieths) {
        const bool done = THREAD_IsDone(id, 0.05f);
        report_drain();
        if (done) {
            THREAD_DoneValue(id);
            THREAD_Cleanup(id);
            return true;
        }
    }
    return false;
}

}  // namespace

void planet_read_ahead()
{
    planet_read_ahead_wait();
    ahead.planet = prg.planet;
    set_paths(prg.planet == 1 ? mar_path : ear_path);
    ahead.jobs[0] = app_id == APP_VANTREL ? THREAD_RunAsync(read_fixes_and_airways, 0, 1) : -1;
    ahead.jobs[1] = THREAD_RunAsync(read_navaids_and_airports, 0, 1);
    ahead.running = ahead.ready = true;
}

void planet_read_ahead_wait()
{
    if (!ahead.running) return;
    ahead.running = false;
    // Both jobs are waited for, even past a report whose showing throws (a test's fatal): the
    // other may be holding a report of its own.
    std::exception_ptr thrown;
    bool timed_out = false;
    for (int &id : ahead.jobs)
        while (id >= 0) {
            try {
                timed_out = !wait_showing_reports(id) || timed_out;
                id = -1;
            } catch (...) {
                if (!thrown) thrown = std::current_exception();
            }
        }
    if (thrown) std::rethrow_exception(thrown);
    if (timed_out) report_alert(0, "Timed out reading the navigation data after 60 seconds.", "", "", "", ALERT_FATAL);
}

void planet_read_ahead_drop()
{
    ahead.ready = false;
    planet_read_ahead_wait();
}

// ---- The custom-airport merge ----------------------------------------------------------

struct apt_merge_state {
    // Folded id -> the indexes below the current package's airports, ascending. An
    // index never changes bucket: a copy over it brings an id of the same fold.
    std::unordered_map<std::string, std::vector<int>> buckets;
    // Indexes whose id folds to "xxxx" but is not exactly "XXXX".
    std::set<int> loose_marks;
    int indexed = 0;  // airports below this index are in the buckets

    void index_up_to(const std::vector<vec_apt_struct> &apts, int n)
    {
        for (; indexed < n; indexed++) {
            const std::string f = folded(apts[indexed].id);
            buckets[f].push_back(indexed);
            if (f == "xxxx" && !exactly_marked(apts[indexed].id)) loose_marks.insert(indexed);
        }
    }
};

apt_merge_state *apt_merge_begin(const std::vector<vec_apt_struct> &apts)
{
    apt_merge_state *st = new apt_merge_state;
    st->buckets.reserve(apts.size() * 2);
    return st;
}

void apt_merge_end(apt_merge_state *st) { delete st; }

void apt_merge_package(apt_merge_state *st, std::vector<vec_apt_struct> &apts, int count)
{
    st->index_up_to(apts, count);
    for (int i = count; i < static_cast<int>(apts.size()); i++) {
        const std::string f = folded(apts[i].id);
        const auto b = st->buckets.find(f);
        if (b == st->buckets.end() || b->second.empty()) continue;
        const int j1 = b->second.front();
        apts[j1] = apts[i];
        if (f == "xxxx") {
            if (exactly_marked(apts[j1].id)) st->loose_marks.erase(j1);
            else st->loose_marks.insert(j1);
        }
        std::memcpy(apts[i].id, "XXXX", 5);
        // The marked copy goes on over every later airport whose id folds to "xxxx";
        // those end exactly "XXXX" and leave with the marked ones.
        for (auto it = st->loose_marks.upper_bound(j1); it != st->loose_marks.end();) {
            std::memcpy(apts[*it].id, "XXXX", 5);
            it = st->loose_marks.erase(it);
        }
    }
}

void apt_remove_marked(std::vector<vec_apt_struct> &apts)
{
    apts.erase(std::remove_if(apts.begin(), apts.end(), [](const vec_apt_struct &a) { return exactly_marked(a.id); }),
               apts.end());
}

// ---- GPS limits -------------------------------------------------------------------------

int gps_limit(int index, int n)
{
    if (index < 0) return 0;
    return index > n - 1 ? n - 1 : index;
}

void limit_gps_indexes()
{
    nav.gps_apt_index = gps_limit(nav.gps_apt_index, static_cast<int>(vec_apt.size()));
    nav.gps_vor_index = gps_limit(nav.gps_vor_index, static_cast<int>(vec_nav.size()));
    nav.gps_ndb_index = gps_limit(nav.gps_ndb_index, static_cast<int>(vec_nav.size()));
    nav.gps_fix_index = gps_limit(nav.gps_fix_index, static_cast<int>(vec_fix.size()));
    int top = 0;
    bool known = true;
    switch (nav.gps_type) {
    case 1: top = nav.gps_apt_index; break;
    case 3: top = nav.gps_vor_index; break;
    case 2: top = nav.gps_ndb_index; break;
    case 11: top = nav.gps_fix_index; break;
    default: known = false; break;
    }
    if (!known) return;
    if (nav.gps_use_index < 0) nav.gps_use_index = 0;
    else if (nav.gps_use_index > top) nav.gps_use_index = top;
}

// ---- The switch ---------------------------------------------------------------------------

void go_to_planet(int planet, int load)
{
    if (planet == 0 || planet == 1) {
        // The readers of a read ahead under way read the planet and its constants on their
        // workers: they finish before either changes.
        planet_read_ahead_wait();
        prg.planet = planet;
        const planet_constants &c = planet_table[planet];
        con.planet_mu = c.mu;
        con.planet_rad = c.rad;
        con.planet_mu_air = c.mu_air;
        con.planet_rho_water = c.rho_water;
        con.sl_T_cel = c.T_cel;
        con.sl_P_pas = c.P_pas;
        con.sl_r_met = c.r_met;
        nav.alt_setting_HG = c.alt_HG;
    }
    if (!load) return;
    const bool sim = app_id == APP_VANTREL;
    const char *folder = prg.planet == 1 ? mar_path : ear_path;
    // What was read ahead for this planet is taken as it is; for another it is read anew.
    const bool read_ahead = ahead.ready && ahead.planet == prg.planet;
    planet_read_ahead_drop();
    set_paths(folder);
    if (!read_ahead) {
        if (sim) run_beside(IO_fix, read_airways, "Timed out IO_fix thread after 60 seconds.");
        run_beside(IO_nav, read_airports, "Timed out IO_nav thread after 60 seconds.");
    }

    // Packages from the last in name order to the first, so the first wins.
    const std::vector<std::string> packages = custom_packages();
    apt_merge_state *st = apt_merge_begin(vec_apt);
    for (auto p = packages.rbegin(); p != packages.rend(); ++p) {
        const int count = static_cast<int>(vec_apt.size());
        const std::string own = package_airport_file(*p);
        const auto instead = planet_airports_instead.find(own);
        if (!apt_read_package((instead == planet_airports_instead.end() ? own : instead->second).c_str(), own.c_str()))
            continue;
        apt_merge_package(st, vec_apt, count);
    }
    apt_merge_end(st);
    apt_remove_marked(vec_apt);
    apt_hash_rebuild();
    std::snprintf(pth.apt_path, sizeof pth.apt_path, "%.480sapt.dat", folder);

    if (!sim) {
        IO_env(0);
        return;
    }
    if (planet >= 0 && planet <= 1) std::memcpy(msc.apt_id_str, prg.planet == 1 ? "MAR1" : "KSBD", 5);
    if (planet_svc.select_airport_by_id) planet_svc.select_airport_by_id();
    if (planet_svc.shift_scenery) planet_svc.shift_scenery(1);
    limit_gps_indexes();
}
