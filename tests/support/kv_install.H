// Test helpers: small installation folders, in the temporary folders of io_temp_dir.H, that
// the start-up code accepts (the interface image and, for the programs with scenery, the
// land-use table with its textures).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "HL_TYPES.H"
#include "HL_BITMAP.H"
#include "HL_GRAPH.H"
#include "io_temp_dir.H"

namespace kvtest {

namespace fs = std::filesystem;

struct land_use_entry {
    int code;
    std::string name;
};

// 80 entries: the two water kinds first, then land kinds sharing 20 textures.
inline std::vector<land_use_entry> standard_land_use()
{
    std::vector<land_use_entry> entries = {{14, "water_ocean"}, {15, "water_lake"}};
    for (int e = 2, code = 0; e < 80; ++e, ++code) {
        if (code == 14) code = 16;
        entries.push_back({code, "land" + std::to_string(e % 20)});
    }
    return entries;
}

inline std::string land_use_text(const std::vector<land_use_entry> &entries)
{
    std::string t = "I\n3 version\nland-use table\n\ncode texture\n-----\n\n";
    for (const auto &e : entries) t += "use " + std::to_string(e.code) + " " + e.name + "\n";
    return t;
}

// The bitmaps folder of an installation, as a platform path.
inline fs::path bitmaps(const fs::path &install) { return install / "Resources" / "bitmaps"; }

// The four variant files every land texture needs, named the way the start-up check asks.
inline void write_land_textures(const fs::path &install, const std::vector<land_use_entry> &entries)
{
    std::vector<std::string> seen;
    for (const auto &e : entries) {
        if (e.code == 14 || e.code == 15) continue;
        bool dup = false;
        for (const auto &s : seen) dup = dup || s == e.name;
        if (dup) continue;
        seen.push_back(e.name);
        char v[4][500];
        for (int k = 0; k < 4; ++k) std::snprintf(v[k], sizeof v[k], "terrain:%s0_000_C%d.bmp", e.name.c_str(), k + 1);
        for (char *variant : v) {
            std::string rel = variant;
            for (char &c : rel)
                if (c == ':') c = '/';
            write_file(bitmaps(install) / rel, "BM");
        }
    }
}

// The resolution file: 1024 x 768, 16-bit colour, the display mode set, English chosen.
inline void write_resolution_file(const fs::path &install)
{
    write_file(install / "Resources" / "Preferences" / "Kestovar 7 Resolution.prf",
               resolution_file_bytes(1024, 768, 16, 1, 0));
}

// An installation folder the start-up accepts: the data the build lays out, and what
// does not ship yet filled in (the interface image; with_scenery, the land-use table). With
// with_aircraft it also holds the default aircraft the simulator's start-up loads. A program
// that never reads some of the data folders leaves them out (`left_out`, names below
// Resources): each test copies its installation afresh.
inline void lay_out_install(const fs::path &install, bool with_scenery, bool with_aircraft = false,
                            const std::vector<std::string> &left_out = {})
{
    const fs::path built = fs::path(KESTOVAR_INSTALL_DIR) / "Resources";
    fs::create_directories(install / "Resources" / "Preferences");
    fs::create_directories(install / "Output" / "logbooks");  // where a quit writes the logbook entry
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(built, ec)) {
        if (entry.path().filename() == "Preferences") continue;  // a developer's own settings stay out
        if (entry.path().filename() == "plugins") continue;      // only where a test installs them
        const fs::path name = entry.path().filename();
        bool out = false, inner_out = false;  // the folder, or some of its own folders ("bitmaps/terrain")
        for (const std::string &o : left_out) {
            out = out || name == o;
            inner_out = inner_out || o.rfind(name.string() + "/", 0) == 0;
        }
        if (out) continue;
        if (!inner_out) {
            fs::copy(entry.path(), install / "Resources" / name, fs::copy_options::recursive | fs::copy_options::skip_existing);
            continue;
        }
        fs::create_directories(install / "Resources" / name);
        for (const auto &inner : fs::directory_iterator(entry.path(), ec)) {
            const std::string rel = name.string() + "/" + inner.path().filename().string();
            bool skip = false;
            for (const std::string &o : left_out) skip = skip || rel == o;
            if (!skip)
                fs::copy(inner.path(), install / "Resources" / name / inner.path().filename(),
                         fs::copy_options::recursive | fs::copy_options::skip_existing);
        }
    }
    if (!fs::exists(bitmaps(install) / "interface.png"))
        write_file(bitmaps(install) / "interface.png", "not read by the start-up check");
    if (with_scenery && !fs::exists(bitmaps(install) / "terrain" / "land_use.txt")) {
        const auto entries = standard_land_use();
        write_file(bitmaps(install) / "terrain" / "land_use.txt", land_use_text(entries));
        write_land_textures(install, entries);
    }
    if (!fs::exists(install / "Resources" / "Preferences" / "Kestovar 7 Resolution.prf")) write_resolution_file(install);
    // One airport, so the programs that read the airport file at start-up find it.
    if (!fs::exists(install / "Resources" / "Earth nav data" / "apt.dat"))
        write_file(install / "Resources" / "Earth nav data" / "apt.dat",
                   "I\n715 test\n 1    100 0 0 TEST Test field\n"
                   "10   34.000000  -117.000000  09  90.000  5000    0.0000    0.0000  100        0  1 0 3 0.25 1\n99\n");
    if (!with_aircraft) return;
    // The default aircraft and the airfoils it is built on, as the build makes them.
    const fs::path made = fs::path(KESTOVAR_INSTALL_DIR);
    const fs::path default_acf = fs::path("Aircraft") / "Heavy Metal" / "B747-400 United";
    for (const fs::path &rel : {default_acf, fs::path("Airfoils")})
        if (fs::exists(made / rel)) {
            fs::create_directories((install / rel).parent_path(), ec);
            fs::copy(made / rel, install / rel, fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
        }
}

// A new user's copy of the installation: the display mode set and no language chosen yet, the
// scenery, and the trainer beside the default airliner as the installation ships them.
inline void lay_out_first_start(const fs::path &install)
{
    write_file(install / "Resources" / "Preferences" / "Kestovar 7 Resolution.prf",
               resolution_file_bytes(1024, 768, 32, 1, -1));
    lay_out_install(install, true, true);
    const fs::path trainer = fs::path("Aircraft") / "General Aviation" / "Trainer";
    fs::create_directories(install / trainer);
    fs::copy(fs::path(KESTOVAR_INSTALL_DIR) / trainer, install / trainer,
             fs::copy_options::recursive | fs::copy_options::skip_existing);
}

#ifdef KESTOVAR_PLUGIN_MANAGER
// The project's plug-in manager in the installation, with an empty modules folder: the
// plug-ins' folder ("Resources/plugins").
inline fs::path install_plugin_manager(const fs::path &install)
{
    const fs::path plugins = install / "Resources" / "plugins";
    fs::create_directories(plugins / "modules");
    fs::copy_file(KESTOVAR_PLUGIN_MANAGER, plugins / "QDRM.so");
    return plugins;
}
#endif

// Runs an installed program copied into the folder until it has presented `frames` frames;
// its exit status, or -1 when it could not be started. A program that does not quit is
// stopped after ten minutes: only a hang guard, far beyond a start-up on a loaded machine.
inline int run_program(const fs::path &install, const std::string &program, int frames)
{
    const fs::path from = fs::path(KESTOVAR_INSTALL_DIR) / program;
    fs::copy_file(from, install / program, fs::copy_options::overwrite_existing);
    const std::string cmd = "cd '" + install.string() + "' && KESTOVAR_QUIT_AFTER_FRAMES=" + std::to_string(frames) +
                            " timeout 600 './" + program + "' >stdout.txt 2>stderr.txt";
    const int status = std::system(cmd.c_str());
    if (status == -1) return -1;
    if (status & 0x7F) return 128 + (status & 0x7F);  // ended by a signal
    return (status >> 8) & 0xFF;
}

}  // namespace kvtest
