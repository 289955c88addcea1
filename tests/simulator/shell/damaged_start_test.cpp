// The programs started, as built, on an installation with one damaged file: each run ends
// cleanly, gives one notice naming the file with '/', and changes nothing on disk but what
// every run writes (the logs, the preferences, the logbook). A table of files, each spoilt in
// each way that fits it: empty, cut at half, random bytes, a version no program reads, one
// bad record.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "PLAT.H"
#include "kv_install.H"

namespace {

namespace fs = std::filesystem;

using spoil = std::function<std::string(const std::string &)>;

struct damage {
    const char *name;
    spoil make;
};

std::string with_int(std::string b, std::size_t at, std::int32_t v)
{
    if (b.size() >= at + 4) std::memcpy(&b[at], &v, 4);
    return b;
}

const damage empty{"empty", [](const std::string &) { return std::string(); }};
const damage half{"cut at half", [](const std::string &b) { return b.substr(0, b.size() / 2); }};
const damage random_bytes{"random bytes",
                          [](const std::string &b) { return kvtest::noise_bytes(b.size() < 4096 ? 4096 : b.size()); }};

// A tile's node block (151 x 201 nodes of 10 bytes after the 5-byte header), then its objects.
const std::size_t tile_objects = 5 + 151 * 201 * 10;
const damage tile_version{"version 9999", [](const std::string &b) { return with_int(b, 1, 9999); }};
const damage tile_bad_object{"an object of type 7", [](const std::string &b) {
                                 std::string rec(16, '\0');
                                 const std::int32_t type = 7;
                                 const float where[3] = {34.5f, -117.5f, 10.0f};
                                 std::memcpy(&rec[0], &type, 4);
                                 std::memcpy(&rec[4], where, 12);
                                 return b.substr(0, tile_objects) + rec + b.substr(tile_objects);
                             }};
// A taxiway point at latitude 95 first in the taxiway list of a version-650 tile.
const damage tile_bad_line_point{"a taxiway point at latitude 95", [](const std::string &b) {
                                     std::size_t p = tile_objects;
                                     auto i32 = [&](std::size_t at) {
                                         std::int32_t v = 0;
                                         if (at + 4 <= b.size()) std::memcpy(&v, &b[at], 4);
                                         return v;
                                     };
                                     while (p + 4 <= b.size() && i32(p) != 99) p += i32(p) == 8 ? 166 : 16;
                                     p += 4;
                                     for (int g = 0; g < 4; ++g) {
                                         while (p + 4 <= b.size() && i32(p) != 99) p += 4;
                                         p += 4;
                                     }
                                     std::string point(9, 'c');
                                     const float where[2] = {95.0f, -118.5f};
                                     std::memcpy(&point[0], where, 8);
                                     return b.substr(0, p) + point + b.substr(p);
                                 }};
const damage bmp_huge{"a width of 100000", [](const std::string &b) { return with_int(b, 18, 100000); }};
const damage obj_version{"version 9999", [](const std::string &b) {
                             const std::size_t line = b.find('\n');
                             const std::size_t next = b.find('\n', line + 1);
                             return b.substr(0, line + 1) + "9999" + b.substr(next);
                         }};
const damage obj_bad_row{"a row of no known kind", [](const std::string &b) {
                             const std::size_t end = b.rfind("end");
                             return b.substr(0, end) + "wobble 1 2 3\n" + b.substr(end);
                         }};
const damage text_version{"version 9999", [](const std::string &b) {
                              const std::size_t line = b.find('\n');
                              const std::size_t next = b.find_first_of(" \n", line + 1);
                              return b.substr(0, line + 1) + "9999" + b.substr(next);
                          }};
const damage long_line{"a 2 MB line", [](const std::string &) { return std::string(2000000, 'x') + "\n"; }};

struct damaged_file {
    const char *program;
    const char *rel;  // in the installation
    std::vector<damage> damages;
    const char *whole = nullptr;  // written first where the installation has no such file
};

std::ostream &operator<<(std::ostream &o, const damaged_file &f) { return o << f.program << " " << f.rel; }

// Every file's size and time: a write changes one or the other.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> snapshot(const fs::path &install)
{
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> files;
    for (const auto &e : fs::recursive_directory_iterator(install)) {
        if (!e.is_regular_file()) continue;
        const std::string rel = fs::relative(e.path(), install).string();
        // What every run writes: its logs, its preferences, the logbook entry, its output, and
        // the program copied in to run (the top folder holds nothing else).
        if (rel.rfind("Resources/Preferences/", 0) == 0 || rel.rfind("Output/", 0) == 0 ||
            (rel.size() > 4 && rel.compare(rel.size() - 4, 4, ".out") == 0) || rel == "stdout.txt" ||
            rel == "stderr.txt" || rel.find('/') == std::string::npos)  // the logs and the program run

            continue;
        files[rel] = {e.file_size(), e.last_write_time()};
    }
    return files;
}

std::size_t count_of(const std::string &text, const std::string &what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class DamagedStart : public ::testing::TestWithParam<damaged_file> {};

TEST_P(DamagedStart, EndsCleanlyWithOneNoticeAndChangesNothing)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    const damaged_file &f = GetParam();
    const std::string program = f.program;
    kvtest::temp_dir dir;
    kvtest::lay_out_install(dir.path(), true, program == "Vantrel");
    const fs::path file = dir.path() / f.rel;
    if (f.whole) kvtest::write_file(file, f.whole);
    const std::string whole = fs::exists(file) ? kvtest::read_file(file) : std::string();
    ASSERT_FALSE(whole.empty()) << file;
    const fs::path prefs = dir.path() / "Resources" / "Preferences";
    const fs::path resolution = prefs / "Kestovar 7 Resolution.prf";
    const std::string resolution_bytes = kvtest::read_file(resolution);
    for (const damage &d : f.damages) {
        SCOPED_TRACE(d.name);
        // Each run starts from the same preferences.
        fs::remove_all(prefs);
        kvtest::write_file(resolution, resolution_bytes);
        const std::string spoilt = d.make(whole);
        kvtest::write_file(file, spoilt);
        const auto before = snapshot(dir.path());
        const int status = kvtest::run_program(dir.path(), program, 10);
        EXPECT_EQ(status, 0) << kvtest::read_file(dir.path() / "stderr.txt");
        const std::string log = kvtest::read_file(dir.path() / (program + " Error.out"));
        EXPECT_EQ(count_of(log, file.string()), 1u) << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
        EXPECT_EQ(kvtest::read_file(file), spoilt);
        const auto after = snapshot(dir.path());
        for (const auto &f : after) EXPECT_TRUE(before.count(f.first) && before.at(f.first) == f.second) << f.first;
        for (const auto &f : before) EXPECT_TRUE(after.count(f.first)) << f.first << " is gone";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedStart,
    ::testing::Values(
        damaged_file{"Vantrel", "Resources/Earth nav data/+30-120/+34-118.env",
                     {empty, half, random_bytes, tile_version, tile_bad_object}},
        damaged_file{"Vantrel", "Resources/bitmaps/panels/Panel_Airliner.bmp", {empty, half, random_bytes, bmp_huge}},
        damaged_file{"Vantrel", "Resources/AutoGen objects/house_a.obj",
                     {empty, half, random_bytes, obj_version, obj_bad_row}},
        damaged_file{"Vantrel", "Resources/Earth nav data/apt.dat", {empty, random_bytes, text_version}},
        damaged_file{"Terrashaper", "Resources/Earth nav data/+30-120/+33-119.env",
                     {empty, half, random_bytes, tile_version, tile_bad_object, tile_bad_line_point}},
        damaged_file{"Skyteller", "metar.rwx", {empty, random_bytes, long_line}, "KSBD 27015KT 10/05 A2992\n"}));

}  // namespace
