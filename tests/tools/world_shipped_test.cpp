// The navigation data the build laid out in the installation folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "HL_MATH_FUN.H"
#include "IO_UTILS.H"
#include "world_data.H"
#include "world_navaids.H"

namespace {

const std::string EARTH = std::string(KESTOVAR_INSTALL_DIR) + "/Resources/Earth nav data/";
const std::string MARS = std::string(KESTOVAR_INSTALL_DIR) + "/Resources/Mars nav data/";

std::string read(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct apt_row {
    int type = 0;
    std::string id, name;
    std::vector<std::vector<std::string>> rwy;   // fields after the code
    std::vector<std::string> sta;                // names
};

std::vector<std::string> words(const std::string &line)
{
    std::istringstream in(line);
    std::vector<std::string> w;
    std::string s;
    while (in >> s) w.push_back(s);
    return w;
}

// The text after the first n words of a line.
std::string rest(const std::string &line, int n)
{
    size_t at = 0;
    for (int k = 0; k < n; k++) {
        at = line.find_first_not_of(' ', at);
        at = line.find(' ', at);
        if (at == std::string::npos) return std::string();
    }
    at = line.find_first_not_of(' ', at);
    return at == std::string::npos ? std::string() : line.substr(at);
}

// The rows of an "apt.dat" as the reader meets them; the header must be version 715 and the last line "99".
std::vector<apt_row> read_apt(const std::string &path)
{
    const std::string text = read(path);
    EXPECT_EQ(text.rfind("I\n715 ", 0), 0u);
    EXPECT_GE(text.size(), 4u);
    EXPECT_EQ(text.substr(text.size() - 4), "\n99\n");
    std::vector<apt_row> out;
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    while (std::getline(in, line)) {
        const std::vector<std::string> w = words(line);
        if (w.empty() || w[0] == "99") continue;
        const int code = std::stoi(w[0]);
        if (code == 1 || code == 16 || code == 17) {
            apt_row a;
            a.type = code;
            a.id = w[4];
            a.name = rest(line, 5);
            out.push_back(a);
        } else if (code == 10) {
            out.back().rwy.push_back(std::vector<std::string>(w.begin() + 1, w.end()));
        } else if (code == 15) {
            out.back().sta.push_back(rest(line, 4));
        }
    }
    return out;
}

const apt_row *find(const std::vector<apt_row> &v, const std::string &id)
{
    for (const apt_row &a : v)
        if (a.id == id) return &a;
    return nullptr;
}

}  // namespace

TEST(WorldShipped, EarthAirportsHoldOnlyWhatTheReadersTake)
{
    const std::vector<apt_row> apt = read_apt(EARTH + "apt.dat");
    size_t runways = 0;
    std::set<std::string> ids;
    for (const apt_row &a : apt) {
        SCOPED_TRACE(a.id);
        ASSERT_FALSE(a.rwy.empty());
        EXPECT_LE(a.id.size(), 4u);
        EXPECT_TRUE(ids.insert(a.id).second);
        EXPECT_LE(a.name.size(), 39u);
        EXPECT_FALSE(a.name.empty());
        EXPECT_FALSE(a.sta.empty());
        std::set<std::string> nums;
        for (const auto &r : a.rwy) {
            ASSERT_EQ(r.size(), 14u);
            EXPECT_LE(r[2].size(), 3u);
            EXPECT_NE(r[2][0], 'x');
            EXPECT_TRUE(nums.insert(r[2]).second) << "duplicate runway " << r[2];
            EXPECT_GE(std::stod(r[4]), 1.0) << "length";
            EXPECT_GE(std::stod(r[7]), 1.0) << "width";
        }
        runways += a.rwy.size();
    }
    // About 16,900 airports and 20,500 runway records.
    EXPECT_GT(apt.size(), 16000u);
    EXPECT_LT(apt.size(), 17800u);
    EXPECT_GT(runways, 19500u);
    EXPECT_LT(runways, 21500u);
}

TEST(WorldShipped, DefaultAirportAndReentryRunway)
{
    const std::vector<apt_row> apt = read_apt(EARTH + "apt.dat");
    const apt_row *ksbd = find(apt, "KSBD");
    ASSERT_NE(ksbd, nullptr);
    ASSERT_FALSE(ksbd->rwy.empty());
    EXPECT_EQ(ksbd->rwy[0][2], "06");
    EXPECT_EQ(ksbd->sta, (std::vector<std::string>{"06", "24"}));

    const apt_row *kedw = find(apt, "KEDW");
    ASSERT_NE(kedw, nullptr);
    ASSERT_GE(kedw->rwy.size(), 7u);
    EXPECT_EQ(kedw->rwy[6][2].substr(0, 2), "22");
    EXPECT_NEAR(std::stod(kedw->rwy[6][3]), 220.0, 20.0);   // heading toward the south-west
    EXPECT_EQ(kedw->rwy[6][9], "2");                         // concrete
}

// The airports come by name as every list keeps it (capitals with small letters, an accented
// letter with its plain one), in the file as in the list the readers build from it.
TEST(WorldShipped, AirportsAreListedByName)
{
    for (const std::string &file : {EARTH + "apt.dat", MARS + "apt.dat"}) {
        const std::vector<apt_row> apt = read_apt(file);
        ASSERT_FALSE(apt.empty()) << file;
        size_t out_of_order = 0, first = 0;
        for (size_t k = 1; k < apt.size(); ++k)
            if (name_order(apt[k].name.c_str(), apt[k - 1].name.c_str()) < 0 && !out_of_order++) first = k;
        EXPECT_EQ(out_of_order, 0u) << file << ": first at " << apt[first].id << " " << apt[first].name;
    }
}

TEST(WorldShipped, MarsHasItsDefaultField)
{
    const std::vector<apt_row> apt = read_apt(MARS + "apt.dat");
    ASSERT_FALSE(apt.empty());
    for (const apt_row &a : apt) {
        EXPECT_EQ(a.rwy.size(), 1u) << a.id;
        EXPECT_EQ(a.sta.size(), 1u) << a.id;
    }
    EXPECT_NE(find(apt, "MAR1"), nullptr);
}

TEST(WorldShipped, NavaidsAreEnoughAndKeepTheirFrequenciesApart)
{
    const std::string text = read(EARTH + "nav.dat");
    ASSERT_EQ(text.rfind("I\n600 ", 0), 0u);
    EXPECT_NE(text.find("synthesized"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 4), "\n99\n");
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    std::vector<world_nav> nav;
    int last_type = 0;
    while (std::getline(in, line) && line != "99") {
        const std::vector<std::string> w = words(line);
        ASSERT_GE(w.size(), 8u) << line;
        world_nav n;
        n.type = std::stoi(w[0]);
        n.lat = std::stod(w[1]);
        n.lon = std::stod(w[2]);
        n.frq = std::stoi(w[4]);
        n.psi = std::stod(w[5]);
        n.id = w[6];
        EXPECT_GE(n.type, last_type) << "sorted by type";
        last_type = n.type;
        EXPECT_LE(n.id.size(), 4u);
        if (n.type == 12) {
            EXPECT_GE(n.psi, 0.0) << "DME bias";
        }
        if (n.type == 3) {
            EXPECT_LT(n.psi, 360.0);
        }
        nav.push_back(n);
    }
    std::map<int, int> count;
    for (const world_nav &n : nav) count[n.type]++;
    EXPECT_GE(count[3], 1000);
    EXPECT_GE(count[4], 1000);
    EXPECT_GT(count[2], 0);
    EXPECT_EQ(count[6], count[4]);

    world_grid grid;
    for (size_t i = 0; i < nav.size(); i++) grid.add(int(i), nav[i].lat, nav[i].lon);
    int clashes = 0;
    for (size_t i = 0; i < nav.size(); i++) {
        const world_nav &a = nav[i];
        if (a.type == 7 || a.type == 8) continue;
        const double sep = a.type == 12 ? 100.0 : world_frequency_separation(a.type);
        grid.near(a.lat, a.lon, sep, [&](int j) {
            const world_nav &b = nav[size_t(j)];
            if (size_t(j) > i && b.type == a.type && b.frq == a.frq && world_dist_nm(a.lat, a.lon, b.lat, b.lon) <= sep)
                clashes++;
        });
    }
    EXPECT_EQ(clashes, 0);
}

TEST(WorldShipped, FixesAndAirwaysJoinUp)
{
    const std::string fix = read(EARTH + "fix.dat"), awy = read(EARTH + "awy.dat");
    ASSERT_EQ(fix.rfind("I\n600 ", 0), 0u);
    ASSERT_EQ(awy.rfind("I\n640 ", 0), 0u);
    EXPECT_NE(awy.find("synthesized"), std::string::npos);
    // No fix over open ocean: each has an airport within 60 nm.
    world_grid airports;
    std::vector<std::pair<double, double>> where;
    for (const apt_row &a : read_apt(EARTH + "apt.dat")) {
        where.push_back({std::stod(a.rwy[0][0]), std::stod(a.rwy[0][1])});
        airports.add(int(where.size() - 1), where.back().first, where.back().second);
    }
    int offshore = 0;
    std::set<std::string> names;
    std::istringstream f(fix);
    std::string line;
    std::getline(f, line);
    std::getline(f, line);
    while (std::getline(f, line) && line != "99") {
        const std::vector<std::string> w = words(line);
        ASSERT_EQ(w.size(), 3u) << line;
        EXPECT_EQ(w[2].size(), 5u);
        EXPECT_TRUE(names.insert(w[2]).second) << w[2];
        const double lat = std::stod(w[0]), lon = std::stod(w[1]);
        bool near = false;
        airports.near(lat, lon, 60, [&](int i) {
            near = near || world_dist_nm(lat, lon, where[size_t(i)].first, where[size_t(i)].second) <= 60;
        });
        offshore += !near;
    }
    EXPECT_EQ(offshore, 0);
    EXPECT_GT(names.size(), 5000u);
    std::istringstream a(awy);
    std::getline(a, line);
    std::getline(a, line);
    size_t segments = 0;
    while (std::getline(a, line) && line != "99") {
        const std::vector<std::string> w = words(line);
        ASSERT_EQ(w.size(), 10u) << line;
        EXPECT_TRUE(w[6] == "1" || w[6] == "2");
        EXPECT_LE(w[9].size(), 12u);
        segments++;
    }
    EXPECT_GT(segments, 10000u);
}

TEST(WorldShipped, OdblNoticeShipsWithTheAirports)
{
    const std::string notice = read(EARTH + "apt.dat ODbL notice.txt");
    EXPECT_NE(notice.find("Open Database License"), std::string::npos);
    EXPECT_EQ(notice.find("GNU General Public License"), std::string::npos);
    EXPECT_NE(read(EARTH + "apt.dat").find("ODbL"), std::string::npos);
}

// The readers keep 32-bit floats read by the file layer's scanner: every figure
// must come back to the same text when read so and written again with its
// row's decimals (what the library's writers do).
TEST(WorldShipped, FiguresSurviveAFloatRoundTrip)
{
    auto fmt_each = [](const std::vector<std::string> &w, std::initializer_list<std::pair<size_t, const char *>> f) {
        std::string out;
        for (const auto &p : f) {
            char b[64];
            int pos = 0;
            const std::string &t = w[p.first];
            std::snprintf(b, sizeof b, p.second,
                          double(TXT_MAP_flt_scan(reinterpret_cast<const unsigned char *>(t.data()), pos, int(t.size()))));
            out += std::string(b) + "|";
        }
        return out;
    };
    auto same = [](const std::vector<std::string> &w, std::initializer_list<size_t> idx) {
        std::string out;
        for (size_t i : idx) out += w[i] + "|";
        return out;
    };
    int checked = 0;
    std::istringstream apt(read(EARTH + "apt.dat"));
    std::string line;
    while (std::getline(apt, line)) {
        const std::vector<std::string> w = words(line);
        if (w.size() < 3) continue;
        if (w[0] == "10") {
            EXPECT_EQ(fmt_each(w, {{1, "%.6f"}, {2, "%.6f"}, {4, "%.3f"}, {5, "%.0f"}, {6, "%.4f"}, {8, "%.0f"}}),
                      same(w, {1, 2, 4, 5, 6, 8}))
                << line;
            checked++;
        } else if (w[0] == "15") {
            EXPECT_EQ(fmt_each(w, {{1, "%.6f"}, {2, "%.6f"}, {3, "%.2f"}}), same(w, {1, 2, 3})) << line;
        }
    }
    std::istringstream nav(read(EARTH + "nav.dat"));
    std::getline(nav, line);
    std::getline(nav, line);
    while (std::getline(nav, line) && line != "99") {
        const std::vector<std::string> w = words(line);
        EXPECT_EQ(fmt_each(w, {{1, "%.6f"}, {2, "%.6f"}, {3, "%.1f"}, {5, "%.2f"}}), same(w, {1, 2, 3, 5})) << line;
        checked++;
    }
    EXPECT_GT(checked, 30000);
}

// The maker run again gives the same bytes, and the counts it prints are those of its files.
TEST(WorldShipped, MakerPrintsItsCountsAndRepeatsItsBytes)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("kestovar-world-run-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(dir);
    const std::string cmd = std::string("'") + KESTOVAR_MAKE_WORLD + "' '" + KESTOVAR_WORLD_PACKAGE + "' '" +
                            dir.string() + "' 2>&1";
    FILE *p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string printed;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) printed += buf;
    ASSERT_EQ(pclose(p), 0) << printed;

    int airports = 0, runways = 0, vors = 0, ndbs = 0, ils = 0, fixes = 0, segments = 0;
    ASSERT_EQ(std::sscanf(printed.c_str(),
                          "make_world: %d airports, %d runway records; %d VORs, %d NDBs, %d ILS localizers; %d fixes, "
                          "%d airway segments",
                          &airports, &runways, &vors, &ndbs, &ils, &fixes, &segments),
              7)
        << printed;
    const std::string earth = (dir / "Resources" / "Earth nav data").string() + "/";
    for (const char *f : {"apt.dat", "nav.dat", "fix.dat", "awy.dat", "apt.dat ODbL notice.txt"})
        EXPECT_TRUE(read(earth + f) == read(EARTH + f)) << f << " differs between two runs";
    EXPECT_TRUE(read((dir / "Resources" / "Mars nav data" / "apt.dat").string()) == read(MARS + "apt.dat"));

    const std::vector<apt_row> apt = read_apt(earth + "apt.dat");
    size_t rwy = 0;
    for (const apt_row &a : apt) rwy += a.rwy.size();
    EXPECT_EQ(size_t(airports), apt.size());
    EXPECT_EQ(size_t(runways), rwy);
    const std::string nav = read(earth + "nav.dat");
    auto rows_of = [&](const std::string &text, const std::string &start) {
        int n = 0;
        for (size_t at = text.find("\n" + start); at != std::string::npos; at = text.find("\n" + start, at + 1)) n++;
        return n;
    };
    EXPECT_EQ(vors, rows_of(nav, "3 "));
    EXPECT_EQ(ndbs, rows_of(nav, "2 "));
    EXPECT_EQ(ils, rows_of(nav, "4 "));
    const std::string fix = read(earth + "fix.dat"), awy = read(earth + "awy.dat");
    EXPECT_EQ(fixes, int(std::count(fix.begin(), fix.end(), '\n')) - 3);
    EXPECT_EQ(segments, int(std::count(awy.begin(), awy.end(), '\n')) - 3);
    EXPECT_GE(vors, 1000);
    EXPECT_GE(ils, 1000);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
