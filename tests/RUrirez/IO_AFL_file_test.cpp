#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IO_AFL.H"
#include "afl_fixture.H"
#include "io_temp_dir.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rurirez_io_afl_file_test {

namespace {

std::unique_ptr<airfoil_struct> zeroed() { return kvtest::zeroed_airfoil(); }

// A plain cambered airfoil in set [rt][re], tables generated; `lift` marks which one it is.
std::unique_ptr<airfoil_struct> airfoil(int rt, int re, float lift)
{
    auto a = zeroed();
    kvtest::plain_section(*a, rt, re, lift);
    kvtest::plain_shape(*a);
    afl_fill_tables(*a, rt, re);
    return a;
}

bool same(const airfoil_struct &a, const airfoil_struct &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(AirfoilFile, WrittenFileReadsBackAndWritesAgainByteForByte)
{
    io_temp_dir tmp;
    alert_recorder alerts;
    auto a = airfoil(1, 1, 0.25f);
    ASSERT_EQ(afl_write_file(*a, 1, 1, tmp.str("first.AFL").c_str()), 1);
    const std::string first = tmp.read("first.afl");  // written with a lower-case extension
    EXPECT_EQ(first.substr(0, 36), "I\n700 version\n1234 device type code\n");

    auto b = zeroed();
    ASSERT_EQ(afl_read_file(*b, 1, 1, tmp.str("first.afl").c_str()), 1);
    ASSERT_EQ(afl_write_file(*b, 1, 1, tmp.str("second.afl").c_str()), 1);
    EXPECT_EQ(tmp.read("second.afl"), first);
    EXPECT_TRUE(alerts.seen.empty());
}

TEST(AirfoilFile, ADeviceCodeOtherThan1234IsANoticeNamingTheFile)
{
    io_temp_dir tmp;
    auto a = airfoil(0, 0, 0.25f);
    ASSERT_EQ(afl_write_file(*a, 0, 0, tmp.str("foil.afl").c_str()), 1);
    std::string text = tmp.read("foil.afl");
    text.replace(text.find("1234"), 4, "1233");
    tmp.write("foil.afl", text);

    alert_recorder alerts;
    auto b = zeroed();
    EXPECT_EQ(afl_read_file(*b, 0, 0, tmp.str("foil.afl").c_str()), 0);
    ASSERT_EQ(alerts.seen.size(), 1u);
    EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
    EXPECT_EQ(alerts.seen[0].lines[0], "This does not appear to be a valid Airfoil for Wingsmith!");
    EXPECT_EQ(alerts.seen[0].lines[1], tmp.str("foil.afl"));
    EXPECT_TRUE(same(*b, *zeroed()));
}

TEST(AirfoilFile, MissingOrOtherVersionFilesFailQuietly)
{
    io_temp_dir tmp;
    tmp.write("old.afl", "I\n600 version\n1234 device type code\n");
    tmp.write("empty.afl", "");
    alert_recorder alerts;
    auto a = airfoil(0, 0, 0.25f);
    const auto keep = airfoil(0, 0, 0.25f);
    EXPECT_EQ(afl_read_file(*a, 0, 0, tmp.str("none.afl").c_str()), 0);
    EXPECT_EQ(afl_read_file(*a, 0, 0, tmp.str("old.afl").c_str()), 0);
    EXPECT_EQ(afl_read_file(*a, 0, 0, tmp.str("empty.afl").c_str()), 0);
    EXPECT_EQ(afl_read_file(*a, 0, 0, tmp.str("").c_str()), 0);
    EXPECT_TRUE(alerts.seen.empty());
    EXPECT_TRUE(same(*a, *keep));
}

TEST(AirfoilFile, AFileCutShortIsReportedAndNotLoaded)
{
    io_temp_dir tmp;
    auto a = airfoil(0, 1, 0.25f);
    ASSERT_EQ(afl_write_file(*a, 0, 1, tmp.str("foil.afl").c_str()), 1);
    const std::string text = tmp.read("foil.afl");
    tmp.write("foil.afl", text.substr(0, text.size() * 2 / 3));

    alert_recorder alerts;
    auto b = airfoil(0, 1, 0.5f);
    const auto keep = airfoil(0, 1, 0.5f);
    EXPECT_EQ(afl_read_file(*b, 0, 1, tmp.str("foil.afl").c_str()), 0);
    ASSERT_EQ(alerts.seen.size(), 1u);
    EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
    EXPECT_EQ(alerts.seen[0].lines[1], tmp.str("foil.afl"));
    EXPECT_TRUE(same(*b, *keep));

    // A path kept with ':' between folders is shown as it is on disk.
    tmp.write("Airfoils/Trunc.afl", text.substr(0, text.size() / 2));
    const std::string kept = tmp.dir().string() + "/Airfoils:Trunc.afl";
    EXPECT_EQ(afl_read_file(*b, 0, 1, kept.c_str()), 0);
    ASSERT_EQ(alerts.seen.size(), 2u);
    EXPECT_EQ(alerts.seen[1].lines[1], tmp.str("Airfoils/Trunc.afl"));
}

// Unusable numbers of the tables become zero and one of the parameters (written as "nan") the
// plain airfoil's value: one notice for the whole file.
TEST(AirfoilFile, UnusableNumbersGiveOneNoticeForTheFile)
{
    io_temp_dir tmp;
    auto a = airfoil(0, 0, 0.25f);
    a->Dpow = NAN;
    a->cl[0][0][10] = NAN;
    a->cd[0][0][20] = INFINITY;
    a->cm[0][0][30] = 2e10f;
    a->cm[0][0][31] = NAN;
    ASSERT_EQ(afl_write_file(*a, 0, 0, tmp.str("bad.afl").c_str()), 1);

    alert_recorder alerts;
    auto b = zeroed();
    EXPECT_EQ(afl_read_file(*b, 0, 0, tmp.str("bad.afl").c_str()), 1);
    ASSERT_EQ(alerts.seen.size(), 1u);
    EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
    EXPECT_EQ(alerts.seen[0].lines[0], "I have found a NAN value for this aifoil:");
    EXPECT_EQ(alerts.seen[0].lines[1], tmp.str("bad.afl"));
    EXPECT_EQ(b->cl[0][0][10], 0.0f);
    EXPECT_EQ(b->cd[0][0][20], 0.0f);
    EXPECT_EQ(b->cm[0][0][30], 0.0f);
    EXPECT_EQ(b->cm[0][0][31], 0.0f);
    EXPECT_NEAR(b->cl[0][0][11], a->cl[0][0][11], 1e-5);
    EXPECT_EQ(b->Dpow, 2.3f);
    EXPECT_NEAR(b->Dal10, a->Dal10, 1e-6);
}

// A file whose least drag lies at 10 degrees reads without a notice, its drag a number at every
// angle for the programs that ask the law itself rather than the tables.
TEST(AirfoilFile, ALeastDragAtTenDegreesReadsWithoutANotice)
{
    io_temp_dir tmp;
    auto a = zeroed();
    kvtest::plain_section(*a, 0, 0, 0.25f);
    kvtest::plain_shape(*a);
    a->clM[0][0] = 0.125f;
    a->DminCL = 1.5f;
    afl_fill_tables(*a, 0, 0);
    ASSERT_EQ(afl_write_file(*a, 0, 0, tmp.str("ten.afl").c_str()), 1);

    alert_recorder alerts;
    auto b = zeroed();
    EXPECT_EQ(afl_read_file(*b, 0, 0, tmp.str("ten.afl").c_str()), 1);
    EXPECT_TRUE(alerts.seen.empty());
    for (int row = 0; row < AFL_ROWS; row++) {
        ASSERT_FALSE(check_nan(afl_ret_cd(*b, ret_alpha(row), 0, 0))) << row;
        ASSERT_NEAR(b->cd[0][0][row], a->cd[0][0][row], 1e-5) << row;
    }
}

TEST(AirfoilFile, AFailedWriteIsReported)
{
    io_temp_dir tmp;
    alert_recorder alerts;
    auto a = airfoil(0, 0, 0.25f);
    EXPECT_EQ(afl_write_file(*a, 0, 0, tmp.str("no such folder/foil.afl").c_str()), 0);
    ASSERT_EQ(alerts.seen.size(), 1u);
    EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
}

TEST(AirfoilFile, TheAircraftsOwnAirfoilsComeFirst)
{
    io_temp_dir tmp;
    alert_recorder alerts;
    // The common folder and the aircraft's own, with ':' between folders as everywhere.
    const std::string common = tmp.str("Airfoils") + ":";
    const std::string plane = tmp.str("Aircraft") + ":Cub:";
    std::filesystem::create_directories(tmp.dir() / "Airfoils");
    std::filesystem::create_directories(tmp.dir() / "Aircraft" / "Cub" / "airfoils");
    ASSERT_EQ(afl_write_file(*airfoil(0, 0, 0.11f), 0, 0, (common + "Both.afl").c_str()), 1);
    ASSERT_EQ(afl_write_file(*airfoil(0, 0, 0.22f), 0, 0, (plane + "airfoils:Both.afl").c_str()), 1);
    ASSERT_EQ(afl_write_file(*airfoil(0, 0, 0.33f), 0, 0, (common + "Common only.afl").c_str()), 1);

    auto a = zeroed();
    std::string t1, t2;
    EXPECT_EQ(afl_load_from_folders(*a, 0, 0, "Both.afl", plane.c_str(), common.c_str(), &t1, &t2), 1);
    EXPECT_FLOAT_EQ(a->clB[0][0], 0.22f);
    EXPECT_EQ(t1, plane + "airfoils:Both.afl");
    EXPECT_EQ(t2, common + "Both.afl");

    EXPECT_EQ(afl_load_from_folders(*a, 0, 0, "Common only.afl", plane.c_str(), common.c_str()), 2);
    EXPECT_FLOAT_EQ(a->clB[0][0], 0.33f);

    // Found nowhere: the set keeps what it held.
    const auto before = std::make_unique<airfoil_struct>(*a);
    EXPECT_EQ(afl_load_from_folders(*a, 0, 0, "Nowhere.afl", plane.c_str(), common.c_str()), 0);
    EXPECT_TRUE(same(*a, *before));

    // A damaged copy in the aircraft's folder is reported, and the common one is used.
    tmp.write("Aircraft/Cub/airfoils/Both.afl", "I\n700 version\n1234 device type code\n4.5 0.1");
    EXPECT_EQ(afl_load_from_folders(*a, 0, 0, "Both.afl", plane.c_str(), common.c_str()), 2);
    EXPECT_FLOAT_EQ(a->clB[0][0], 0.11f);
    EXPECT_EQ(alerts.seen.size(), 1u);
}

TEST(AirfoilFile, TheAircraftsFolderIsFoundWhateverItsCase)
{
    io_temp_dir tmp;
    std::filesystem::create_directories(tmp.dir() / "Cub" / "Airfoils");
    ASSERT_EQ(afl_write_file(*airfoil(1, 0, 0.44f), 1, 0, tmp.str("Cub/Airfoils/Wing.afl").c_str()), 1);
    auto a = zeroed();
    EXPECT_EQ(afl_load_from_folders(*a, 1, 0, "Wing.afl", (tmp.str("Cub") + ":").c_str(), ""), 1);
    EXPECT_FLOAT_EQ(a->clB[1][0], 0.44f);
}

TEST(AirfoilFile, PlaneSlotsReachTheirOwnPartAndSet)
{
    io_temp_dir tmp;
    alert_recorder alerts;
    auto a = airfoil(1, 0, 0.3f);
    std::memcpy(&pln[3].afl[20], a.get(), sizeof *a);
    EXPECT_EQ(ret_cl(12.0f, 3, 20, 1, 0), afl_ret_cl(*a, 12.0f, 1, 0));
    EXPECT_EQ(ret_cd(12.0f, 3, 20, 1, 0), afl_ret_cd(*a, 12.0f, 1, 0));
    EXPECT_EQ(ret_cm(12.0f, 3, 20), afl_ret_cm(*a, 12.0f));

    const std::string path = tmp.str("slot.afl");
    ASSERT_EQ(IO_afl(1, 3, 20, 1, 0, path.c_str()), 1);
    std::memset(&pln[4].afl[43], 0, sizeof(airfoil_struct));
    ASSERT_EQ(IO_afl(0, 4, 43, 0, 1, path.c_str()), 1);
    EXPECT_FLOAT_EQ(pln[4].afl[43].clB[0][1], 0.3f);
    EXPECT_NEAR(pln[4].afl[43].cl[0][1][500], a->cl[1][0][500], 1e-5);

    // Generating over the slot gives the tables the parameters make.
    std::memset(pln[3].afl[20].cl[1][0], 0, sizeof pln[3].afl[20].cl[1][0]);
    gen_cl_cd_cm(3, 20, 1, 0);
    EXPECT_EQ(0, std::memcmp(&pln[3].afl[20], a.get(), sizeof *a));

    // Slots, parts and sets outside the record are refused, and io other than 0 and 1.
    EXPECT_EQ(IO_afl(2, 3, 20, 1, 0, path.c_str()), 0);
    for (const int bad : {-1, 44}) EXPECT_EQ(IO_afl(0, 3, bad, 0, 0, path.c_str()), 0);
    EXPECT_EQ(IO_afl(0, 10, 0, 0, 0, path.c_str()), 0);
    EXPECT_EQ(IO_afl(0, 3, 20, 2, 0, path.c_str()), 0);
    EXPECT_EQ(ret_cl(5.0f, 3, 20, 0, -1), 0.0f);
    gen_cl_cd_cm(-1, 0, 0, 0);
    EXPECT_TRUE(alerts.seen.empty());
    std::memset(&pln[3], 0, sizeof(pln_struct));
    std::memset(&pln[4], 0, sizeof(pln_struct));
}

// Within a load the cache answers for many paths at once (its table grows several times over
// the misses), each hit with its own file's tables as a direct read gives them, each miss
// staying missed; the next load starts afresh and reuses the sets for other files.
TEST(AirfoilFile, TheLoadCacheKeepsEveryPathApartAndStartsAfreshEachLoad)
{
    io_temp_dir tmp;
    alert_recorder alerts;
    const float lifts[] = {0.1f, 0.2f, 0.3f};
    std::string paths[3];
    std::unique_ptr<airfoil_struct> direct[3];
    for (int i = 0; i < 3; ++i) {
        paths[i] = tmp.str("foil" + std::to_string(i) + ".afl");
        ASSERT_EQ(afl_write_file(*airfoil(0, 0, lifts[i]), 0, 0, paths[i].c_str()), 1);
        direct[i] = zeroed();
        ASSERT_EQ(afl_read_file(*direct[i], 1, 0, paths[i].c_str()), 1);
    }
    const auto missing = [&](int k) { return tmp.str("missing" + std::to_string(k) + ".afl"); };

    afl_cache_begin();
    for (int round = 0; round < 2; ++round) {
        for (int k = 0; k < 300; ++k) {
            auto a = zeroed();
            EXPECT_EQ(afl_read_file(*a, 1, 0, missing(k).c_str()), 0) << k;
            if (k % 100 == 0) {
                const int i = (k / 100 + round) % 3;
                ASSERT_EQ(afl_read_file(*a, 1, 0, paths[i].c_str()), 1);
                EXPECT_TRUE(same(*a, *direct[i])) << paths[i];
            }
        }
    }
    tmp.write("missing7.afl", tmp.read("foil0.afl"));
    auto a = zeroed();
    EXPECT_EQ(afl_read_file(*a, 1, 0, missing(7).c_str()), 0);  // found missing once in this load
    afl_cache_end();

    afl_cache_begin();
    for (int i : {2, 1}) {  // in another order: the sets of the last load are filled anew
        auto b = zeroed();
        ASSERT_EQ(afl_read_file(*b, 1, 0, paths[i].c_str()), 1);
        EXPECT_TRUE(same(*b, *direct[i])) << paths[i];
    }
    auto c = zeroed();
    EXPECT_EQ(afl_read_file(*c, 1, 0, missing(7).c_str()), 1);
    EXPECT_TRUE(same(*c, *direct[0]));
    afl_cache_end();
    EXPECT_TRUE(alerts.seen.empty());
}

// A damaged airfoil of an aircraft being loaded, in the simulator: one notice naming the file
// for all four sets of the part, the part flies the plain section, nothing ends and the file
// stays as it was. A file found nowhere is noted for the aircraft's loader.
TEST(AirfoilFile, ADamagedAirfoilInAnAircraftLoadFallsBackToThePlainSection)
{
    io_temp_dir tmp;
    std::filesystem::create_directories(tmp.dir() / "Airfoils");
    std::filesystem::create_directories(tmp.dir() / "Cub" / "airfoils");
    const std::string good_path = tmp.str("Airfoils/good.afl");
    ASSERT_EQ(afl_write_file(*airfoil(0, 0, 0.25f), 0, 0, good_path.c_str()), 1);
    const std::string good = tmp.read("Airfoils/good.afl");
    std::string version = good, device = good;
    version.replace(2, 3, "707");
    device.replace(device.find("1234"), 4, "1233");
    std::string noise = kvtest::noise_bytes(good.size());
    struct damage {
        const char *kind;
        std::string bytes;
    };
    const damage kinds[] = {{"changed version line", version}, {"other device code", device},
                            {"zero bytes", ""}, {"random bytes", noise}, {"cut at half", good.substr(0, good.size() / 2)}};

    const int saved_app = app_id;
    app_id = APP_VANTREL;
    char saved_afl_path[500];
    C_to_C(afl_path, saved_afl_path);
    C_to_C((tmp.str("Airfoils") + ":").c_str(), afl_path);
    const std::string folder = tmp.str("Cub") + ":";
    auto plain = zeroed();
    for (int rt = 0; rt < 2; ++rt)
        for (int re = 0; re < 2; ++re) {
            afl_default_section(*plain, rt, re, 0.25f);
            afl_default_shape(*plain);
            plain->Llinrange = 10.0f;
            afl_fill_tables(*plain, rt, re);
        }
    for (const damage &d : kinds) {
        SCOPED_TRACE(d.kind);
        for (const char *where : {"Cub/airfoils/root.afl", "Airfoils/root.afl"}) {
            SCOPED_TRACE(where);
            std::filesystem::remove(tmp.dir() / "Cub/airfoils/root.afl");
            std::filesystem::remove(tmp.dir() / "Airfoils/root.afl");
            tmp.write(where, d.bytes);
            alert_recorder alerts;
            std::memset(&pln[0].afl[0], 0, sizeof(airfoil_struct));
            afl_cache_begin();
            for (int rt = 0; rt < 2; ++rt)
                for (int re = 0; re < 2; ++re)
                    EXPECT_EQ(load_foil_in_folder("root.afl", 0, 0, rt, re, folder.c_str()), 1);
            afl_cache_end();
            ASSERT_EQ(alerts.seen.size(), 1u);
            EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
            EXPECT_EQ(alerts.seen[0].lines[1], tmp.str(where));
            EXPECT_EQ(tmp.read(where), d.bytes);
            for (int rt = 0; rt < 2; ++rt)
                for (int re = 0; re < 2; ++re)
                    EXPECT_EQ(0, std::memcmp(pln[0].afl[0].cl[rt][re], plain->cl[rt][re], sizeof plain->cl[rt][re]));
            EXPECT_GT(ret_cl(5.0f, 0, 0, 0, 0), 0.3f);
        }
    }
    std::filesystem::remove(tmp.dir() / "Airfoils/root.afl");
    std::filesystem::remove(tmp.dir() / "Cub/airfoils/root.afl");
    {
        // Found nowhere: nothing is shown here and the program goes on; the first such airfoil
        // is noted with both paths tried, for the aircraft's loader to refuse the aircraft.
        alert_recorder alerts;
        afl_missing_clear();
        EXPECT_FALSE(afl_missing().any);
        EXPECT_EQ(load_foil_in_folder("root.afl", 0, 9, 0, 0, folder.c_str()), 0);
        EXPECT_EQ(load_foil_in_folder("tip.afl", 0, 10, 1, 0, folder.c_str()), 0);
        EXPECT_TRUE(alerts.seen.empty());
        EXPECT_TRUE(afl_missing().any);
        EXPECT_STREQ(afl_missing().name, "root.afl");
        EXPECT_EQ(afl_missing().part, 9);
        EXPECT_EQ(std::string(afl_missing().own), folder + "airfoils:root.afl");
        EXPECT_EQ(std::string(afl_missing().common), tmp.str("Airfoils") + ":root.afl");
        afl_missing_clear();
        EXPECT_FALSE(afl_missing().any);
    }
    std::memset(&pln[0], 0, sizeof(pln_struct));
    C_to_C(saved_afl_path, afl_path);
    app_id = saved_app;
}

}  // namespace rurirez_io_afl_file_test
