// Terrashaper's saves and what an end from outside keeps. The installation's data is never
// written: the cell's tile goes into its custom package, a new or changed airport into the
// airport file of a package (the one whose tile covers its cell, else the editor's own), which
// Vantrel reads as it reads the package's tiles, and the navaids into a package's navaid file.
// An end from outside keeps each unsaved kind in recovery files beside the files a save would
// write, and the next start offers them back.
#include <cmath>
#include <string>
#include <vector>

#include "HL_MAP_TEX.H"
#include "HL_PLANET.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "IO_APT.H"
#include "IO_ENV.H"
#include "IO_NAV.H"
#include "IO_UTILS.H"
#include "WRL_MAIN.H"

namespace {

// The editor's own package, which takes what no other package covers.
std::string own_package()
{
    const std::size_t n = std::strlen(cus_path);
    return std::string(cus_path) + WRL_own_package + (n ? cus_path[n - 1] : ':');
}

// One package airport file a save writes, with the airports (indexes of vec_apt) that go into it.
struct airport_file {
    std::string home;
    std::vector<int> airports;
    bool changed;
};

// The package file an airport of the installation's data, or a new one, goes into once edited.
std::string new_home(const vec_apt_struct &a)
{
    std::string package;
    if (!a.rwy.empty())
        package = package_with_tile(static_cast<int>(std::floor(a.rwy[0].lat)), static_cast<int>(std::floor(a.rwy[0].lon)));
    return package_airport_file(package.empty() ? own_package() : package);
}

// The files a save of the airports writes: every package file with an edited, new or removed
// airport, each with all the airports that are its.
std::vector<airport_file> airport_files()
{
    std::vector<airport_file> files;
    const auto file_of = [&files](const std::string &home) -> airport_file & {
        for (airport_file &f : files)
            if (f.home == home) return f;
        files.push_back({home, {}, false});
        return files.back();
    };
    for (const std::string &home : apt_homes_changed()) file_of(home).changed = true;
    for (int k = 0; k < static_cast<int>(vec_apt.size()); ++k) {
        const vec_apt_struct &a = vec_apt[k];
        std::string home = apt_home(a);
        const bool moves = home.empty() && (a.edited || a.src_file == 0);
        if (home.empty() && !moves) continue;  // the installation's airport, as it is
        if (moves) home = new_home(a);
        airport_file &f = file_of(home);
        f.airports.push_back(k);
        f.changed = f.changed || a.edited || moves;
    }
    std::vector<airport_file> changed;
    for (airport_file &f : files)
        if (f.changed) changed.push_back(std::move(f));
    return changed;
}

// The navaids' file: the package's that the planet's load read, else the editor's own package's.
std::string navaid_file()
{
    const std::string read = pth.nav_path;
    if (read.compare(0, std::strlen(cus_path), cus_path) == 0) return read;
    return own_package() + planet_nav_folder() + "nav.dat";
}

// The navaid file `path` read (mode 0) or written (1) in place of the planet's, which stays
// where it was: 1 when done.
int navaids_at(const std::string &path, int mode)
{
    char keep[500];
    copy_field(keep, pth.nav_path);
    copy_field(pth.nav_path, path.c_str());
    const int done = IO_nav(mode) ? 1 : 0;
    copy_field(pth.nav_path, keep);
    return done;
}

int write_navaids(const std::string &path) { return IO_make_folders_for(path.c_str()) && navaids_at(path, 1); }

std::string kept_beside(const std::string &document) { return kept_edit_new(document.c_str()); }
std::string latest_beside(const std::string &document) { return kept_edit_latest(document.c_str()); }


std::string cell_tile()
{
    char path[500];
    env_tile_path(path);
    return path;
}

// The cell's unsaved terrain, objects and lines, kept beside its tile. Only a package's cell is
// ever edited.
kept_edit terrain_edit{"Terrashaper", &set.env_dirty,
                       [] {
                           const std::string tile = cell_tile();
                           return "the scenery cell " + tile.substr(tile.find_last_of(":/") + 1);
                       },
                       [] { return latest_beside(cell_tile()); },
                       [] { return pth.custom_scene_path[0] ? env_write_to(kept_beside(cell_tile()).c_str()) : 0; },
                       [](const std::string &kept) {
                           if (!env_read_from(kept.c_str())) return 0;
                           prep_border_texes();
                           return 1;
                       }};

// The packages' latest kept airport files: each package's own airport file to the file kept for it.
std::vector<std::pair<std::string, std::string>> kept_airport_files()
{
    std::vector<std::pair<std::string, std::string>> kept;
    for (const std::string &pkg : custom_packages()) {
        const std::string file = package_airport_file(pkg), latest = latest_beside(file);
        if (!latest.empty()) kept.push_back({file, latest});
    }
    return kept;
}

// The airports' unsaved changes, kept beside each package airport file a save would write; taken
// back, the planet's airports are read again with the kept files in place of the packages' own.
kept_edit airports_edit{"Terrashaper", &set.apt_dirty, [] { return std::string("the airports"); },
                        [] {
                            const auto kept = kept_airport_files();
                            return kept.empty() ? std::string() : kept.front().second;
                        },
                        [] {
                            int all = 1;
                            for (const airport_file &f : airport_files()) {
                                const std::string kept = kept_beside(f.home);
                                all &= IO_make_folders_for(kept.c_str()) &&
                                       apt_write_file(kept.c_str(), f.airports, false);
                            }
                            return all;
                        },
                        [](const std::string &) {
                            const auto kept = kept_airport_files();
                            for (const auto &k : kept) planet_airports_instead[k.first] = k.second;
                            go_to_planet(prg.planet, 1);
                            planet_airports_instead.clear();
                            for (const auto &k : kept) IO_remove_file(k.second.c_str());
                            return 1;
                        }};

// The navaids' unsaved changes, kept beside the navaid file a save writes.
kept_edit navaids_edit{"Terrashaper", &set.nav_dirty, [] { return std::string("the navaids"); },
                       [] { return latest_beside(navaid_file()); },
                       [] { return write_navaids(kept_beside(navaid_file())); },
                       [](const std::string &kept) { return navaids_at(kept, 0); }};

}  // namespace

int WRL_save_airports()
{
    int all = 1;
    for (const airport_file &f : airport_files())
        all &= IO_make_folders_for(f.home.c_str()) && apt_write_file(f.home.c_str(), f.airports, true);
    return all;
}

int WRL_save_navaids()
{
    const std::string file = navaid_file();
    if (!write_navaids(file)) return 0;
    // The planet's navaids are this package's from now on, as the next load reads them.
    copy_field(pth.nav_path, file.c_str());
    return 1;
}

void WRL_keep_unsaved()
{
    kept_edit_keep(terrain_edit);
    kept_edit_keep(airports_edit);
    kept_edit_keep(navaids_edit);
}

void WRL_find_kept()
{
    kept_edit_found(airports_edit);
    kept_edit_found(navaids_edit);
    kept_edit_found(terrain_edit);
}

void WRL_offer_kept()
{
    // The airports' read takes the planet's whole load again: it goes before the others.
    kept_edit_offer(airports_edit);
    kept_edit_offer(navaids_edit);
    kept_edit_offer(terrain_edit);
}

void WRL_write_prefs(const std::function<void()> &write)
{
    kept_edit_write_prefs({&terrain_edit, &airports_edit, &navaids_edit}, write);
}
