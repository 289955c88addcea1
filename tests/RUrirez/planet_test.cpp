// The planet switch: constants, the load with custom packages merged over the default
// airports (checked against the plain pairwise merge), the index afterwards, the
// simulator's start airport, its navigation data read ahead on workers, and the GPS limits.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "HL_MATH_FUN.H"
#include "HL_PLANET.H"
#include "HL_THREAD.H"
#include "HL_TYPES.H"
#include "IO_ENV.H"
#include "nav_fixture.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rurirez_planet_test {

namespace {

std::string airport(const char *id, const char *name, float lat = 34.0f)
{
    char row[200];
    std::snprintf(row, sizeof row, "1 100 1 0 %s %s\n10 %.3f -117 09 90 100 0 0 50 0 1 0 0 0.25 1\n", id, name, lat);
    return row;
}

// The merge as a pair of loops over every appended and every earlier airport.
void reference_merge(std::vector<vec_apt_struct> &apts, int count)
{
    for (int i = count; i < static_cast<int>(apts.size()); i++)
        for (int j = 0; j < count; j++)
            if (lo_case_strcmp(apts[i].id, apts[j].id) == 0) {
                apts[j] = apts[i];
                std::memcpy(apts[i].id, "XXXX", 5);
            }
}

void reference_remove(std::vector<vec_apt_struct> &apts)
{
    for (int k = 0; k < static_cast<int>(apts.size());)
        if (std::strcmp(apts[k].id, "XXXX") == 0) apts.erase(apts.begin() + k);
        else k++;
}

class PlanetSwitch : public NavDataTest {
protected:
    void write_default(const std::string &rows) { tmp.write("Earth nav data/apt.dat", "I\n715 default\n" + rows + "99\n"); }
    void write_package(const std::string &pkg, const std::string &rows)
    {
        tmp.write("Custom Scenery/" + pkg + "/Earth nav data/apt.dat", "I\n715 " + pkg + "\n" + rows + "99\n");
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const vec_apt_struct &a : vec_apt) out.push_back(std::string(a.id) + "=" + a.name);
        return out;
    }
};

TEST_F(PlanetSwitch, ConstantsWithoutLoading)
{
    go_to_planet(1, 0);
    EXPECT_EQ(prg.planet, 1);
    EXPECT_FLOAT_EQ(con.planet_rad, 3396200.0f);
    EXPECT_FLOAT_EQ(con.sl_P_pas, 920.0f);
    EXPECT_FLOAT_EQ(nav.alt_setting_HG, 0.3676f);
    EXPECT_TRUE(vec_apt.empty());
    go_to_planet(2, 0);  // not a planet: Mars stays
    EXPECT_EQ(prg.planet, 1);
    EXPECT_FLOAT_EQ(con.sl_T_cel, -60.0f);
    go_to_planet(0, 0);
    EXPECT_FLOAT_EQ(con.planet_mu, 3.986012e14f);
    EXPECT_FLOAT_EQ(con.sl_r_met, 1.225f);
    EXPECT_FLOAT_EQ(nav.alt_setting_HG, 29.92f);
}

TEST_F(PlanetSwitch, PackagesReplaceDefaultAirportsFirstPackageWinning)
{
    write_default(airport("KSBD", "Default SBD") + airport("KAAA", "Default A") + airport("XXXX", "Marked") +
                  airport("KBBB", "Default B"));
    write_package("A", airport("ksbd", "A SBD") + airport("NEWA", "New in A"));
    write_package("B", airport("KsBd", "B SBD") + airport("KBBB", "B one") + airport("kbbb", "B two") +
                           airport("NEWB", "New in B"));
    tmp.write("Custom Scenery/C/readme.txt", "no airports");
    tmp.write("Earth nav data/nav.dat", "I\n600\n3 34 -117 100 11400 0 VVV Victor\n99\n");
    std::filesystem::create_directories(tmp.dir() / "Custom Scenery/C");
    *env_cell.map_lat_file = 33.0f;
    *env_cell.map_lon_file = -118.0f;
    go_to_planet(0, 1);
    EXPECT_EQ(fatal_count(), 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"ksbd=A SBD", "KAAA=Default A", "kbbb=B two", "NEWB=New in B",
                                                 "NEWA=New in A"}));
    EXPECT_EQ(vec_nav.size(), 1u);
    EXPECT_EQ(std::string(pth.apt_path), tmp.str("Earth nav data/apt.dat"));
    EXPECT_EQ(std::string(pth.nav_path), tmp.str("Earth nav data/nav.dat"));
    for (int k = 0; k < static_cast<int>(vec_apt.size()); k++) EXPECT_EQ(apt_hash_find(vec_apt[k].id), k);
    EXPECT_EQ(apt_hash.size(), vec_apt.size());
    EXPECT_EQ(mapv.map_zoom, 1.0f);  // the cell was read

    // Reloading the current planet gives the same lists.
    const auto before = names();
    go_to_planet(-1, 1);
    EXPECT_EQ(names(), before);
    EXPECT_EQ(prg.planet, 0);
}

TEST_F(PlanetSwitch, HashedMergeMatchesThePairwiseMerge)
{
    // Random ids from a small alphabet in mixed case, "XXXX" and "xxxx" among them,
    // so matches, repeats within a package and marked ids all occur.
    std::mt19937 gen(7);
    const char *pool[] = {"KSBD", "ksbd", "KsBd", "ABC", "abc", "XXXX", "xxxx", "XxXx", "MAR1", "Q", "q"};
    for (int round = 0; round < 300; round++) {
        std::vector<vec_apt_struct> apts;
        auto add = [&](int n) {
            for (int k = 0; k < n; k++) {
                apts.push_back(zero_apt);
                copy_field(apts.back().id, pool[gen() % 11]);
                apts.back().h = static_cast<float>(apts.size());
            }
        };
        add(1 + gen() % 6);
        std::vector<vec_apt_struct> ref = apts;
        apt_merge_state *st = apt_merge_begin(apts);
        const int packages = 1 + gen() % 3;
        for (int p = 0; p < packages; p++) {
            const int count = static_cast<int>(apts.size());
            add(gen() % 5);
            ref.insert(ref.end(), apts.begin() + count, apts.end());
            apt_merge_package(st, apts, count);
            reference_merge(ref, count);
        }
        apt_merge_end(st);
        apt_remove_marked(apts);
        reference_remove(ref);
        ASSERT_EQ(apts.size(), ref.size()) << round;
        for (std::size_t k = 0; k < apts.size(); k++) {
            EXPECT_STREQ(apts[k].id, ref[k].id) << round;
            EXPECT_EQ(apts[k].h, ref[k].h) << round;
        }
    }
}

TEST_F(PlanetSwitch, SimulatorStartsAtTheDefaultAirportAndKeepsGpsIndexesValid)
{
    static int selected, shifted;
    selected = shifted = 0;
    planet_svc.select_airport_by_id = [] { selected++; };
    planet_svc.shift_scenery = [](int dir) { shifted += dir; };
    app_id = APP_VANTREL;
    write_default(airport("KSBD", "San Bernardino"));
    tmp.write("Earth nav data/fix.dat", "I\n600\n34 -117 FIXA\n99\n");
    tmp.write("Earth nav data/awy.dat", "I\n640\nA 1 2 B 3 4 1 0 100 V1\n99\n");
    nav.gps_type = 11;
    nav.gps_fix_index = 5;
    nav.gps_use_index = 9;
    nav.gps_apt_index = -3;
    nav.gps_vor_index = 2;
    go_to_planet(0, 1);
    planet_svc = planet_services{};
    EXPECT_EQ(fatal_count(), 0);
    EXPECT_STREQ(msc.apt_id_str, "KSBD");
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(shifted, 1);
    EXPECT_EQ(vec_fix.size(), 1u);
    EXPECT_EQ(vec_awy.size(), 1u);
    EXPECT_EQ(vec_nav.size(), 6u);  // the ship navaids; no nav.dat
    ASSERT_EQ(vec_apt.size(), 1u);
    EXPECT_STREQ(vec_apt[0].sta.at(0).name, "Default");
    EXPECT_EQ(nav.gps_fix_index, 0);
    EXPECT_EQ(nav.gps_use_index, 0);
    EXPECT_EQ(nav.gps_apt_index, 0);
    EXPECT_EQ(nav.gps_vor_index, 2);

    std::memcpy(msc.apt_id_str, "LOWW", 5);
    go_to_planet(-1, 1);
    EXPECT_STREQ(msc.apt_id_str, "LOWW");  // a reload keeps the chosen airport
}

// The simulator's read ahead: two workers of a pool, the simulator's readers.
class PlanetReadAhead : public PlanetSwitch {
protected:
    void SetUp() override
    {
        PlanetSwitch::SetUp();
        THREAD_Init(2);
        app_id = APP_VANTREL;
    }
    void TearDown() override
    {
        THREAD_Cleanup();
        PlanetSwitch::TearDown();
    }
};

// The simulator reads a planet's navigation data ahead on two workers while it loads its
// aircraft; the load takes what they read, the same lists a load reading them itself makes.
TEST_F(PlanetReadAhead, OnWorkersTheListsAreWhatTheLoadReads)
{
    write_default(airport("KSBD", "San Bernardino") + airport("KAAA", "Default A"));
    write_package("A", airport("KAAA", "A one") + airport("NEWA", "New in A"));
    tmp.write("Earth nav data/nav.dat", "I\n600\n3 34 -117 100 11400 0 VVV Victor\n99\n");
    tmp.write("Earth nav data/fix.dat", "I\n600\n34 -117 FIXA\n35 -118 FIXB\n99\n");
    tmp.write("Earth nav data/awy.dat", "I\n640\nA 1 2 B 3 4 1 0 100 V1\n99\n");
    tmp.write("Mars nav data/apt.dat", "I\n715 mars\n" + airport("MAR1", "Mars one") + "99\n");
    go_to_planet(0, 1);
    ASSERT_EQ(fatal_count(), 0);
    const auto read = names();
    const std::size_t navaids = vec_nav.size(), fixes = vec_fix.size(), airways = vec_awy.size();
    ASSERT_EQ(read.size(), 3u);
    ASSERT_EQ(fixes, 2u);
    ASSERT_EQ(airways, 1u);

    clear_lists();
    planet_read_ahead();
    go_to_planet(-1, 1);
    EXPECT_EQ(fatal_count(), 0);
    EXPECT_EQ(names(), read);
    EXPECT_EQ(vec_nav.size(), navaids);
    EXPECT_EQ(vec_fix.size(), fixes);
    EXPECT_EQ(vec_awy.size(), airways);
    for (int k = 0; k < static_cast<int>(vec_apt.size()); k++) EXPECT_EQ(apt_hash_find(vec_apt[k].id), k);

    // Read ahead for the Earth, then a load of Mars: Mars is read (the packages merged over
    // it), not the Earth's lists kept.
    clear_lists();
    planet_read_ahead();
    go_to_planet(1, 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"MAR1=Mars one", "KAAA=A one", "NEWA=New in A"}));
    go_to_planet(0, 0);

    // What a caller clearing the lists dropped is read again by the next load.
    planet_read_ahead();
    planet_read_ahead_drop();
    clear_lists();
    go_to_planet(-1, 1);
    EXPECT_EQ(names(), read);
}

// A fatal report of a worker's read waits for the main thread: the wait for the read ahead
// shows it at once, in its own words, instead of timing out.
TEST_F(PlanetReadAhead, AMissingAirportFileIsItsOwnFatalAlert)
{
    tmp.write("Earth nav data/nav.dat", "I\n600\n3 34 -117 100 11400 0 VVV Victor\n99\n");
    planet_read_ahead();
    EXPECT_THROW(go_to_planet(-1, 1), fatal_alert);
    ASSERT_EQ(fatal_count(), 1);
    EXPECT_EQ(alerts.seen.back().lines[0], "I am unable to access the airport data file!");
    planet_read_ahead_wait();  // nothing is left running
}

TEST(GpsLimits, AsATable)
{
    struct row {
        int index, n, limited;
    };
    for (const row &r : {row{-4, 10, 0}, row{0, 10, 0}, row{9, 10, 9}, row{10, 10, 9}, row{3, 0, -1}, row{-1, 0, 0}}) {
        EXPECT_EQ(gps_limit(r.index, r.n), r.limited) << r.index << " of " << r.n;
    }
}

}  // namespace

}  // namespace rurirez_planet_test
