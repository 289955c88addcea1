// Timed tool (run by hand): generates a planet's worth of navigation data - 35,000
// airports with about 50,000 runways and 70,000 frequencies, 25,000 navaids, and
// custom packages redefining 10,000 airports each - then times go_to_planet(0, 1)
// with 3 and with 6 packages on a pool of 2 workers, and the merge alone, and prints
// the peak memory of the process.
//   bench_navdata [folder]   (default: a folder under the system's temp folder)
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "HL_PLANET.H"
#include "HL_THREAD.H"
#include "HL_TYPES.H"
#include "IO_APT.H"
#include "IO_UTILS.H"

namespace fs = std::filesystem;

namespace {

// Fields take indexes 0 to 34,999 and the aids 0 to 24,999. The packages' new fields start at
// index 35,000, so raising airports moves them up too.
const int airports = 35000, navaids = 25000, redefined = 10000;

// Gives each index below 52,000 its own four-character name. Below 26,000 it is a letter and three
// digits, so 1234 gives B234. From there on the second character is a letter too, which keeps the
// names apart: 26000 gives AA00 and 34999 gives IJ99.
std::string id_of(int k)
{
    char id[8];
    std::snprintf(id, sizeof id, "%c%03d", 'A' + k / 1000 % 26, k % 1000);
    if (k >= 26000) std::snprintf(id, sizeof id, "%c%c%02d", 'A' + k / 1000 % 26, 'A' + k / 100 % 10, k % 100);
    return id;
}

void write_airports(const fs::path &file, const std::vector<int> &which, std::mt19937 &gen, bool mixed_case)
{
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << "I\n715 generated\n";
    char line[256];
    for (int k : which) {
        std::string id = id_of(k);
        // Lowering the first letter of about half the names makes a package spell a field
        // differently from the default file, as a123 for A123. Without mixed_case no random number
        // is drawn here.
        if (mixed_case && (gen() & 1)) id[0] = static_cast<char>(id[0] - 'A' + 'a');
        const float lat = -60.0f + (gen() % 12000) / 100.0f, lon = -180.0f + (gen() % 36000) / 100.0f;
        std::snprintf(line, sizeof line, "\n 1 %6d 1 0 %s Generated field %d\n", static_cast<int>(gen() % 9000), id.c_str(), k);
        out << line;
        // Fields divisible by 7 or by 3 get one more runway for each: field 5 has one, field 7 two
        // and field 21 three.
        const int runways = 1 + (k % 7 == 0) + (k % 3 == 0);  // about 1.48 a field
        for (int r = 0; r < runways; r++) {
            // Each further runway is shifted 0.01 degrees north and turned by 90 degrees, with its
            // number following: r = 2 gives number 19 and heading 190.
            std::snprintf(line, sizeof line,
                          "10 %11.6f %12.6f %02d  %6.3f %5d    0.0000    0.0000 %4d   252252  %d 1 3 0.25 1\n",
                          lat + 0.01f * r, lon, 1 + r * 9, 10.0f + 90.0f * r, 3000 + static_cast<int>(gen() % 9000),
                          75 + static_cast<int>(gen() % 100), 1 + r % 2);
            out << line;
        }
        out << "15 " << lat << " " << lon << " 90.00 Ramp\n";
        out << "50 12345 ATIS\n";
        if (k % 4 != 0) out << "54 11860 TWR\n";
    }
    out << "99\n";
}

// Creates no folder itself, so write_airports must have written into the same one first, or the
// stream does not open and nothing is written.
void write_navaids(const fs::path &file, std::mt19937 &gen)
{
    std::ofstream out(file, std::ios::binary);
    out << "I\n600 generated\n";
    char line[256];
    for (int k = 0; k < navaids; k++) {
        // Types run from 2 to 9 in turn, k = 7 giving 9 and k = 8 giving 2 again, so 25,000 aids
        // hold 3,125 of each.
        const int type = 2 + k % 8;
        std::snprintf(line, sizeof line, "%d %11.6f %12.6f %8.1f %8d %7.2f %4s Generated aid %d\n", type,
                      -60.0f + (gen() % 12000) / 100.0f, -180.0f + (gen() % 36000) / 100.0f,
                      static_cast<float>(gen() % 5000), 10800 + static_cast<int>(gen() % 1000),
                      static_cast<float>(gen() % 360), id_of(k).c_str(), k);
        out << line;
    }
    out << "99\n";
}

double seconds_since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Reads the kernel's high-water mark, in kB, by taking the first word of each status line and
// skipping the rest until the key matches. Where there is no such file the answer is -1. The mark
// covers the whole process, so a later load also shows the peak of the ones before it.
long peak_kb()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmHWM:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 20, '\n');
    }
    return -1;
}

// Taking the array by reference keeps its size of 500 for sizeof, which a plain pointer would
// lose. The path gets its closing slash here, so callers pass it without one.
void set_folder(char (&field)[500], const fs::path &p)
{
    std::snprintf(field, sizeof field, "%s/", p.string().c_str());
}

// The clock is read before the printing, so the output does not count. The sizes printed come from
// the global lists as the load left them.
double time_load(const char *what)
{
    const auto t0 = std::chrono::steady_clock::now();
    go_to_planet(0, 1);
    const double s = seconds_since(t0);
    std::printf("%-32s %7.3f s   %zu airports, %zu navaids, peak %ld kB\n", what, s, vec_apt.size(), vec_nav.size(),
                peak_kb());
    return s;
}

// The merge alone: the packages appended to the default airports in memory.
double time_merge(const std::vector<std::vector<vec_apt_struct>> &packages, const std::vector<vec_apt_struct> &base)
{
    // Works on a copy, as main passes the same base for both measurements.
    std::vector<vec_apt_struct> apts = base;
    double total = 0;
    apt_merge_state *st = apt_merge_begin(apts);
    for (const auto &pkg : packages) {
        // The size before the append is the index where the package begins: with 35,000 fields
        // held, its first one lands at 35,000. Taken after the insert, it would point past the
        // package.
        const int count = static_cast<int>(apts.size());
        apts.insert(apts.end(), pkg.begin(), pkg.end());
        // The clock starts after the insert, so copying the package is left out of the total, as
        // are beginning and ending the merge state.
        const auto t0 = std::chrono::steady_clock::now();
        apt_merge_package(st, apts, count);
        total += seconds_since(t0);
    }
    apt_merge_end(st);
    // Removing the marked entries happens once, after the last package, and counts towards the
    // total.
    const auto t0 = std::chrono::steady_clock::now();
    apt_remove_marked(apts);
    return total + seconds_since(t0);
}

}  // namespace

int main(int argc, char **argv)
{
    const fs::path root = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "kv_bench_navdata";
    // The folder is deleted with all it holds, here and again at the end, so the argument must not
    // name one with files to keep.
    fs::remove_all(root);
    std::mt19937 gen(2026);
    std::vector<int> all(airports);
    for (int k = 0; k < airports; k++) all[k] = k;
    write_airports(root / "Earth nav data/apt.dat", all, gen, false);
    write_navaids(root / "Earth nav data/nav.dat", gen);
    for (int p = 0; p < 6; p++) {
        std::vector<int> some;
        // Picks may repeat, so a package can define the same field twice and cover fewer than
        // 10,000 different ones.
        for (int k = 0; k < redefined; k++) some.push_back(static_cast<int>(gen() % airports));
        // Steps of 100 keep the new fields of two packages apart: package 2 adds indexes 35,200 to
        // 35,249.
        for (int k = 0; k < 50; k++) some.push_back(airports + p * 100 + k);  // a few new fields
        write_airports(root / ("packages6/P" + std::to_string(p) + "/Earth nav data/apt.dat"), some, gen, true);
        // The same fields as in packages6, but the generator has moved on, so positions, lengths
        // and letter case differ.
        if (p < 3) write_airports(root / ("packages3/P" + std::to_string(p) + "/Earth nav data/apt.dat"), some, gen, true);
    }

    app_id = APP_TERRASHAPER;
    THREAD_Init(2);
    set_folder(ear_path, root / "Earth nav data");
    set_folder(mar_path, root / "Mars nav data");
    // No folder of this name is generated, so this load has the default data alone.
    set_folder(cus_path, root / "no packages");
    time_load("go_to_planet(0, 1), no packages");
    set_folder(cus_path, root / "packages3");
    const double three = time_load("go_to_planet(0, 1), 3 packages");
    set_folder(cus_path, root / "packages6");
    const double six = time_load("go_to_planet(0, 1), 6 packages");

    // The merge by itself, from the same files read into memory.
    set_folder(cus_path, root / "no packages");
    // Loads the default fields again, as vec_apt still holds the result with six packages. The
    // copy must be taken before the loop below clears the list.
    go_to_planet(0, 1);
    const std::vector<vec_apt_struct> base = vec_apt;
    std::vector<std::vector<vec_apt_struct>> pkgs;
    for (int p = 0; p < 6; p++) {
        // Emptied before each read, so that no entries of the base or of the previous package end
        // up in this one.
        vec_apt.clear();
        std::snprintf(pth.apt_path, sizeof pth.apt_path, "%s/packages6/P%d/Earth nav data/apt.dat",
                      root.string().c_str(), p);
        IO_apt(2);
        pkgs.push_back(vec_apt);
    }
    const double m3 = time_merge({pkgs.begin(), pkgs.begin() + 3}, base);
    const double m6 = time_merge(pkgs, base);
    // A merge whose cost grows with the number of packages gives a ratio near 2, and one growing
    // with its square a ratio near 4.
    std::printf("merge alone: 3 packages %.4f s, 6 packages %.4f s (ratio %.2f)\n", m3, m6, m6 / m3);
    std::printf("load with 6 packages / with 3: %.2f\n", six / three);
    THREAD_Cleanup();
    fs::remove_all(root);
    return 0;
}
