/*
 * Checks the aircraft reader and writer by running IO_acf on real files: round trips, the other
 * byte order, refused paths, wrong versions and lengths, out-of-range numbers, airfoil loading and
 * failed writes. A test usually puts a record or raw body on disk, gives slot 0 a name and path
 * with name_plane, calls IO_acf and then inspects pln[0], the recorded alerts or the file. The
 * name and path must be in place before each call, since IO_acf finds the file through the record
 * itself. A first argument of 1 writes and 0 reads; the result is 1 on success and 0 otherwise.
 */
#include "acf_fixture.H"

#include "IO_AFL.H"
#include "IO_UTILS.H"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

// Its own namespace: the test programs compile their sources several to a unit.
namespace rurirez_acf_file_test {

namespace {

// The record's stored layout, as files of other systems rely on it.
static_assert(offsetof(pln_struct, end_of_data) == 647096);
// The offsets join up: 646138 + 958 = 647096, the offset of end_of_data. A member added before
// that point has to take its bytes out of xchr_overflow, or these asserts stop the build.
static_assert(offsetof(pln_struct, xchr_overflow) == 646138 && sizeof(pln_struct::xchr_overflow) == 958);
static_assert(offsetof(pln_struct, ICAO) == 646098 && offsetof(pln_struct, is_ga) == 646097);
static_assert(offsetof(pln_struct, a_xyz) == 647100);
static_assert(sizeof(pln_struct) == 3386576 && sizeof(OLD_planestruct) == 454980 && sizeof(wpn_struct) == 9556);

// Zeroes the whole field before copying, so that the bytes behind the terminator are known too;
// the tests compare records with memcmp, which sees them. The text and its terminator must fit in
// size, as strcpy does not check.
void put_text(char *dst, size_t size, const char *text)
{
    std::memset(dst, 0, size);
    std::strcpy(dst, text);
}
#define PUT(m, t) put_text(m, sizeof m, t)

// A record with every number set from a seed, texts of full length, and counts in range.
void fill_record(pln_struct &a, unsigned seed)
{
    // A fixed seed gives the same bytes on each run, so a failure can be repeated. Some of the
    // patterns may be NaN when taken as floats, and NaN never equals itself, so whole records need
    // a comparison of bytes.
    std::mt19937 rng(seed);
    auto *b = reinterpret_cast<unsigned char *>(&a);
    for (int i = 0; i < ACF_BODY_BYTES; ++i) b[i] = static_cast<unsigned char>(rng());
    a.is_APL = 0;
    PUT(a.tailnum, "N12345-ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");  // 39 characters
    PUT(a.author, "An author");
    PUT(a.descrip, "A description of the test aircraft");
    PUT(a.ICAO, "KTST");
    for (int part = 0; part < 73; ++part) {
        PUT(a.Rafl0[part], "root low.afl");
        PUT(a.Rafl1[part], "root high.afl");
        PUT(a.Tafl0[part], "tip low.afl");
        PUT(a.Tafl1[part], "tip high.afl");
        // The remainders stay within the reader's limits, 0 to 10 for els and 0 to 7 for
        // gear_type. A larger value would be clamped on reading, and the record would not come
        // back unchanged.
        a.els[part] = part % 11;
        a.gear_type[part] = part % 8;
    }
    for (int w = 0; w < 24; ++w) PUT(a.wpn_name[w], w % 2 ? "gun.wpn" : "");
    a.is_hm = 'h';
    a.is_ga = 'g';
    a.num_engines = 2;
    a.num_thrustpoints = 4;
    a.num_tanks = 3;
    a.flap_detents = 7;
    // What a read derives is already in place, so a read gives back the record written.
    std::memcpy(&pln[9], &a, ACF_BODY_BYTES);
    // ACF_autoset takes an index into pln and not a record, so the body passes through slot 9 and
    // back. Whatever body that slot held is lost, so a test must not keep a record there while it
    // calls this helper.
    ACF_autoset(9);
    std::memcpy(&a, &pln[9], ACF_BODY_BYTES);
}

struct AcfFile : AcfFixture {};

TEST_F(AcfFile, WriteThenReadGivesTheSameFileAndRecord)
{
    auto saved = std::make_unique<pln_struct>();
    fill_record(pln[0], 7);
    name_plane(0, "Round.ACF", acf_path("Round.ACF"));
    // A nonzero value for the write to clear; with the zero from fill_record the check below would
    // prove nothing.
    pln[0].is_APL = 5;
    ASSERT_EQ(IO_acf(1, 0, 0), 1);
    EXPECT_EQ(pln[0].is_APL, 0);  // cleared in the record itself, not only in the file
    std::memcpy(saved.get(), &pln[0], ACF_BODY_BYTES);

    const auto file = read_all(disk_path("Round.acf"));  // written with a lower-case extension
    ASSERT_EQ(file.size(), 5u + ACF_BODY_BYTES);
    EXPECT_EQ(file[0], 'i');
    int version;
    // The header is one letter and a four-byte version, so the version starts at the odd offset 1
    // and is copied out instead of being read through an int pointer.
    std::memcpy(&version, &file[1], 4);
    EXPECT_EQ(version, 700);
    EXPECT_EQ(std::memcmp(&file[5], saved.get(), ACF_BODY_BYTES), 0);

    std::memset(&pln[0], 0, sizeof pln[0]);
    name_plane(0, saved->name, saved->path);
    ASSERT_EQ(IO_acf(0, 0, 0), 1);
    EXPECT_EQ(std::memcmp(&pln[0], saved.get(), ACF_BODY_BYTES), 0);
    ASSERT_EQ(IO_acf(1, 0, 0), 1);
    EXPECT_EQ(read_all(disk_path("Round.acf")), file);
    EXPECT_EQ(file_alerts(), 0u);
}

TEST_F(AcfFile, BodyInTheOtherByteOrderReadsWholeTextsIncluded)
{
    auto want = std::make_unique<pln_struct>();
    fill_record(*want, 11);
    name_plane(0, "Other.acf", acf_path("Other.acf"));
    // Takes 500 bytes and not just the text, since fill_record left random bytes in these fields
    // and the final memcmp looks past the terminators too.
    std::memcpy(want->name, pln[0].name, 500);
    std::memcpy(want->path, pln[0].path, 500);
    want->is_APL = 1;  // what a writer of the other byte order stores

    std::vector<unsigned char> body(ACF_BODY_BYTES);
    std::memcpy(body.data(), want.get(), ACF_BODY_BYTES);
    to_other_order(body.data(), body.size(), PLN_TEXTS);
    write_raw(disk_path("Other.acf"), 'a', 700, body.data(), body.size());

    ASSERT_EQ(IO_acf(0, 0, 0), 1);
    EXPECT_STREQ(pln[0].tailnum, "N12345-ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
    EXPECT_STREQ(pln[0].ICAO, "KTST");
    EXPECT_EQ(pln[0].is_hm, 'h');
    EXPECT_EQ(pln[0].is_ga, 'g');
    EXPECT_STREQ(pln[0].wpn_name[1], "gun.wpn");
    EXPECT_EQ(pln[0].num_thrustpoints, 4);
    std::memcpy(want->path, pln[0].path, 500);  // the reader keeps the path as it opened it
    EXPECT_EQ(std::memcmp(&pln[0], want.get(), ACF_BODY_BYTES), 0);
}

TEST_F(AcfFile, OnlyIsAplDecidesTheSwapNotTheHeaderLetter)
{
    fill_record(pln[0], 3);
    const int engines = pln[0].num_engines;
    // The body stays in this machine's order under both letters. A swap made for the 'a' would
    // turn the 2 engines into 33554432, which the clamp cuts to 8, so the count would show it.
    for (char letter : {'a', 'i'}) {
        write_raw(disk_path("Letter.acf"), letter, 700, &pln[0], ACF_BODY_BYTES);
        std::memset(&pln[0], 0, sizeof pln[0]);
        name_plane(0, "Letter.acf", acf_path("Letter.acf"));
        ASSERT_EQ(IO_acf(0, 0, 0), 1) << letter;
        EXPECT_EQ(pln[0].num_engines, engines) << letter;
    }
}

TEST_F(AcfFile, PathOutsideTheInstallationIsRefusedAndTheRecordKept)
{
    fill_record(pln[0], 5);
    const std::string outside = (std::filesystem::temp_directory_path() / "Elsewhere.acf").string();
    // Colons part the folders, so this path climbs out of Aircraft and then out of the root,
    // although it begins with the root's own name.
    const std::string climbing = root.string() + "/Aircraft:..:..:Elsewhere.acf";
    // Shares the root's leading characters but names a different folder beside it; a bare prefix
    // comparison would let it through.
    const std::string sibling = root.string() + "x/Aircraft:Elsewhere.acf";
    for (const std::string &path : {outside, climbing, sibling, std::string("/"), std::string()}) {
        name_plane(0, "Elsewhere.acf", path);
        const int tail = pln[0].num_tanks;
        EXPECT_EQ(IO_acf(0, 0, 0), 0) << path;
        EXPECT_STREQ(pln[0].name, "Elsewhere.acf");
        EXPECT_STREQ(pln[0].path, path.c_str());
        // A refused path differs from a missing file: the record stays as it was, here with 3
        // tanks, where a missing file leaves it cleared.
        EXPECT_EQ(pln[0].num_tanks, tail);
    }
    EXPECT_TRUE(alerts.seen.empty());
}

TEST_F(AcfFile, MissingOrForeignVersionLeavesAClearedRecordWithItsName)
{
    // The length is right for version 700 and each byte is nonzero, so the version number alone
    // must turn the file away, and a part of the body that was kept would show.
    std::vector<unsigned char> body(ACF_BODY_BYTES, 1);
    write_raw(disk_path("V650.acf"), 'i', 650, body.data(), body.size());
    for (const char *file : {"Missing.acf", "V650.acf"}) {
        fill_record(pln[0], 9);
        name_plane(0, file, acf_path(file));
        EXPECT_EQ(IO_acf(0, 0, 0), 0) << file;
        EXPECT_STREQ(pln[0].name, file);
        EXPECT_NE(std::string(pln[0].path).find(file), std::string::npos);
        EXPECT_EQ(pln[0].num_engines, 0);
        EXPECT_EQ(pln[0].tailnum[0], 0);
    }
    EXPECT_TRUE(alerts.seen.empty());  // the caller reports
}

TEST_F(AcfFile, ShortOrLongBodyIsANoticeNamingTheFileNeverARecord)
{
    // Version 700 is tried one byte to either side of its length. The long 600 case has the length
    // of a full 626 body, so a reader that went by the size and not by the version would accept
    // it.
    struct Case {
        const char *file;
        int version;
        int bytes;
    } cases[] = {
        {"Short700.acf", 700, ACF_BODY_BYTES - 1}, {"Long700.acf", 700, ACF_BODY_BYTES + 1},
        {"Short626.acf", 626, OLD_BODY_BYTES - 4}, {"Long626.acf", 626, OLD_BODY_BYTES + 100},
        {"Short600.acf", 600, 1000},               {"Long600.acf", 600, OLD_BODY_BYTES},
        {"Empty700.acf", 700, 0},
    };
    std::vector<unsigned char> body(OLD_BODY_BYTES + ACF_BODY_BYTES, 0);
    body[5000] = 3;  // a number that would show if a part of the body were kept
    auto cleared = std::make_unique<pln_struct>();
    for (const Case &c : cases) {
        alerts.seen.clear();
        write_raw(disk_path(c.file), 'i', c.version, body.data(), c.bytes);
        std::memset(&pln[0], 0xA5, sizeof pln[0]);  // stale, past the body too
        fill_record(pln[0], 1);
        name_plane(0, c.file, acf_path(c.file));
        EXPECT_EQ(IO_acf(0, 0, 0), 0) << c.file;
        ASSERT_EQ(alerts.seen.size(), 1u) << c.file;
        EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
        EXPECT_TRUE(alerted_about(c.file)) << c.file;
        EXPECT_STREQ(pln[0].name, c.file);
        const auto *b = reinterpret_cast<const unsigned char *>(&pln[0]);
        EXPECT_EQ(b[5000], 0) << c.file;
        EXPECT_EQ(pln[0].num_engines, 0) << c.file;
        // The expected record is zero but for name and path. The comparison runs over the full
        // structure, so leftovers in the members behind the stored body show as well.
        std::memset(cleared.get(), 0, sizeof *cleared);
        std::memcpy(cleared->name, pln[0].name, sizeof cleared->name);
        std::memcpy(cleared->path, pln[0].path, sizeof cleared->path);
        const auto *want = reinterpret_cast<const unsigned char *>(cleared.get());
        const auto differ = std::mismatch(b, b + sizeof pln[0], want).first;
        EXPECT_EQ(differ, b + sizeof pln[0]) << c.file << ": first byte left at offset " << differ - b;
    }
}

TEST_F(AcfFile, CountsThatSizeArraysAreClampedAndTextsEnded)
{
    fill_record(pln[0], 4);
    pln[0].num_engines = 99;
    pln[0].num_thrustpoints = -3;
    pln[0].num_tanks = 7;
    pln[0].flap_detents = 12;
    pln[0].els[8] = 50;
    pln[0].els[9] = -1;
    pln[0].gear_type[67] = 20;
    std::memset(pln[0].tailnum, 'N', sizeof pln[0].tailnum);
    std::memset(pln[0].Rafl0[8], 'x', sizeof pln[0].Rafl0[8]);
    std::memset(pln[0].wpn_name[23], 'w', sizeof pln[0].wpn_name[23]);
    // write_raw puts the bad values on disk untouched, so the read alone has to limit them: 99
    // engines become 8, -3 thrust points 0, 7 tanks 3, and the 50 in els 10. A text without a
    // terminator gives up its last byte, so 40 'N' read as a length of 39.
    write_raw(disk_path("Counts.acf"), 'i', 700, &pln[0], ACF_BODY_BYTES);
    name_plane(0, "Counts.acf", acf_path("Counts.acf"));
    ASSERT_EQ(IO_acf(0, 0, 0), 1);
    const pln_struct &a = pln[0];
    EXPECT_EQ(a.num_engines, 8);
    EXPECT_EQ(a.num_thrustpoints, 0);
    EXPECT_EQ(a.num_tanks, 3);
    EXPECT_EQ(a.flap_detents, 7);
    EXPECT_EQ(a.els[8], 10);
    EXPECT_EQ(a.els[9], 0);
    EXPECT_EQ(a.gear_type[67], 7);
    EXPECT_EQ(std::strlen(a.tailnum), 39u);
    EXPECT_EQ(std::strlen(a.Rafl0[8]), 39u);
    EXPECT_EQ(std::strlen(a.wpn_name[23]), 499u);
}

// An airfoil file of one curve set with its Reynolds number and a mark in its lift table.
void write_foil(const std::filesystem::path &file, float re_num, float mark)
{
    auto foil = std::make_unique<airfoil_struct>();
    foil->re_num[0][0] = re_num;
    foil->cl[0][0][360] = mark;
    std::filesystem::create_directories(file.parent_path());
    ASSERT_EQ(afl_write_file(*foil, 0, 0, file.string().c_str()), 1) << file;
}

struct AcfFoils : AcfFixture {
    void SetUp() override
    {
        AcfFixture::SetUp();
        pln[0].part_eq[8] = 1;  // part 9 is absent but names its airfoils too
        for (int part : {8, 9}) {
            std::strcpy(pln[0].Rafl0[part], "a.afl");
            std::strcpy(pln[0].Rafl1[part], "b.afl");
            std::strcpy(pln[0].Tafl0[part], "c.afl");
            std::strcpy(pln[0].Tafl1[part], "d.afl");
        }
        write_raw(disk_path("Foils.acf"), 'i', 700, &pln[0], ACF_BODY_BYTES);
        name_plane(0, "Foils.acf", acf_path("Foils.acf"));
        // The files a and b are the low and high root sets, c and d the low and high tip sets. The
        // two c files differ in both numbers, so a load from the wrong folder would show as 7.0
        // and 1.7 instead of 1.0 and 1.8.
        write_foil(root / "Airfoils" / "a.afl", 3.0f, 1.5f);
        write_foil(root / "Airfoils" / "b.afl", 3.005f, 1.6f);
        write_foil(root / "Airfoils" / "c.afl", 7.0f, 1.7f);
        write_foil(root / "Aircraft" / "airfoils" / "c.afl", 1.0f, 1.8f);  // the aircraft's own wins
        write_foil(root / "Airfoils" / "d.afl", 3.0f, 1.9f);
    }
};

TEST_F(AcfFoils, PresentPartsLoadTheirFourSetsOwnFolderFirst)
{
    ASSERT_EQ(IO_acf(0, 0, 0), 1);
    const airfoil_struct &f = pln[0].afl[8];
    EXPECT_FLOAT_EQ(f.cl[0][0][360], 1.5f);
    EXPECT_FLOAT_EQ(f.cl[0][1][360], 1.6f);
    EXPECT_FLOAT_EQ(f.cl[1][0][360], 1.8f);
    EXPECT_FLOAT_EQ(f.cl[1][1][360], 1.9f);
    // Root sets made for 3.0 and 3.005 are spread apart; tip sets of 1.0 and 3.0 stay.
    EXPECT_EQ(f.re_num[0][0], 0.0f);
    EXPECT_FLOAT_EQ(f.re_num[0][1], 99.9f);
    EXPECT_FLOAT_EQ(f.re_num[1][0], 1.0f);
    EXPECT_FLOAT_EQ(f.re_num[1][1], 3.0f);
    EXPECT_EQ(pln[0].afl[9].cl[0][0][360], 0.0f);  // absent parts load nothing
    EXPECT_EQ(pln[0].afl[9].re_num[0][1], 0.0f);
    EXPECT_EQ(file_alerts(), 0u);
}

TEST_F(AcfFoils, TheBriefingLoadsNoAirfoils)
{
    // The program identity decides whether airfoils load: the same files that fill the sets in the
    // test before give zeros here, while the read still succeeds.
    app_id = APP_SKYTELLER;
    ASSERT_EQ(IO_acf(0, 0, 0), 1);
    EXPECT_EQ(pln[0].afl[8].cl[0][0][360], 0.0f);
    EXPECT_EQ(pln[0].afl[8].cl[1][1][360], 0.0f);
}

// A missing airfoil ends neither program: the read notes it, with the part and both paths
// tried, for the simulator's aircraft loader to refuse the aircraft; the next read starts clean.
TEST_F(AcfFoils, AMissingAirfoilIsNotedForTheLoaderInEitherProgram)
{
    // The common folder holds the one copy of d.afl, so its removal leaves nothing to fall back on
    // for set [1][1], the high tip set.
    std::filesystem::remove(root / "Airfoils" / "d.afl");
    ASSERT_EQ(IO_acf(0, 0, 0), 1);  // Hullwright: the set stays zero
    EXPECT_EQ(pln[0].afl[8].cl[1][1][360], 0.0f);
    EXPECT_EQ(file_alerts(), 0u);
    EXPECT_TRUE(afl_missing().any);

    alerts.seen.clear();
    app_id = APP_VANTREL;
    name_plane(0, "Foils.acf", acf_path("Foils.acf"));
    ASSERT_EQ(IO_acf(0, 0, 0), 1);
    EXPECT_EQ(file_alerts(), 0u);
    ASSERT_TRUE(afl_missing().any);
    EXPECT_STREQ(afl_missing().name, "d.afl");
    EXPECT_EQ(afl_missing().part, 8);
    EXPECT_NE(std::string(afl_missing().own).find("airfoils"), std::string::npos);
    EXPECT_NE(std::string(afl_missing().common).find("Airfoils"), std::string::npos);

    write_foil(root / "Airfoils" / "d.afl", 3.0f, 1.9f);
    name_plane(0, "Foils.acf", acf_path("Foils.acf"));
    ASSERT_EQ(IO_acf(0, 0, 0), 1);
    EXPECT_FALSE(afl_missing().any);
}

// The loads write a present part's airfoil whole, so the reader does not clear it first: a
// stale record must still read to the bytes a cleared one gives, whichever of the four sets
// are missing (each row drops more files), with the load cache and without.
TEST_F(AcfFoils, StaleRecordsLoadTheSameAirfoilsAsClearedOnes)
{
    const std::filesystem::path foils = root / "Airfoils", own = root / "Aircraft" / "airfoils";
    // The rows add up, because removed files are not written again: by the last one all four sets
    // are missing. c.afl goes from both folders at once, or the other copy would still be found.
    const std::vector<std::vector<std::filesystem::path>> drops = {
        {}, {foils / "d.afl"}, {foils / "c.afl", own / "c.afl"}, {foils / "a.afl", foils / "b.afl"}};
    auto cleared = std::make_unique<pln_struct>();
    const auto *got = reinterpret_cast<const unsigned char *>(&pln[0]);
    const auto *want = reinterpret_cast<const unsigned char *>(cleared.get());
    for (std::size_t row = 0; row < drops.size(); ++row) {
        for (const auto &f : drops[row]) std::filesystem::remove(f);
        for (const bool cached : {false, true}) {
            // The cache is open across both reads, so the stale read follows a read of the same
            // files. It is closed again before the next row removes any.
            if (cached) afl_cache_begin();
            std::memset(&pln[0], 0, sizeof pln[0]);
            name_plane(0, "Foils.acf", acf_path("Foils.acf"));
            ASSERT_EQ(IO_acf(0, 0, 0), 1) << row;
            std::memcpy(cleared.get(), &pln[0], sizeof pln[0]);
            std::memset(&pln[0], 0xA5, sizeof pln[0]);
            name_plane(0, "Foils.acf", acf_path("Foils.acf"));
            ASSERT_EQ(IO_acf(0, 0, 0), 1) << row;
            if (cached) afl_cache_end();
            const auto differ = std::mismatch(got, got + sizeof pln[0], want).first;
            EXPECT_EQ(differ, got + sizeof pln[0]) << "row " << row << (cached ? " cached" : "")
                                                   << ": first stale byte at offset " << differ - got;
        }
    }
}

TEST_F(AcfFile, WriteFailureIsReported)
{
    fill_record(pln[0], 2);
    name_plane(0, "Nowhere.acf", root.string() + "/No such folder:Nowhere.acf");
    EXPECT_EQ(IO_acf(1, 0, 0), 0);
    EXPECT_FALSE(alerts.seen.empty());

    alerts.seen.clear();
    write_raw(disk_path("Locked.acf"), 'i', 700, &pln[0], 10);
    std::filesystem::permissions(disk_path("Locked.acf"), std::filesystem::perms::owner_read);
    name_plane(0, "Locked.acf", acf_path("Locked.acf"));
    EXPECT_EQ(IO_acf(1, 0, 0), 0);
    EXPECT_FALSE(alerts.seen.empty());
    EXPECT_EQ(std::filesystem::file_size(disk_path("Locked.acf")), 15u);  // the old file stays
}

TEST_F(AcfFile, OtherIoCodesDoNothing)
{
    fill_record(pln[0], 2);
    name_plane(0, "Io.acf", acf_path("Io.acf"));
    // A first argument of 2 and a second of 10 are both turned down without effect: no file
    // appears, and the 3 tanks from fill_record stay.
    EXPECT_EQ(IO_acf(2, 0, 0), 0);
    EXPECT_EQ(IO_acf(0, 10, 0), 0);
    EXPECT_FALSE(std::filesystem::exists(disk_path("Io.acf")));
    EXPECT_EQ(pln[0].num_tanks, 3);
}

// Arbitrary bytes after a valid header of each version: the reader answers and every count
// stays inside its arrays.
TEST_F(AcfFile, ArbitraryBodiesNeverLeaveCountsOutsideTheRecord)
{
    std::mt19937 rng(1234);
    std::vector<unsigned char> body(ACF_BODY_BYTES);
    struct Case {
        int version, bytes;
    } cases[] = {{700, ACF_BODY_BYTES}, {626, OLD_BODY_BYTES}, {600, OLD_BODY_BYTES_600}};
    for (int round = 0; round < 4; ++round) {
        for (const Case &c : cases) {
            // Fresh noise for each case makes the swap number, the counts and the texts arbitrary.
            // A body of the right length is still accepted, so the limits have to hold whichever
            // way its bytes are taken.
            for (auto &b : body) b = static_cast<unsigned char>(rng());
            write_raw(disk_path("Noise.acf"), round % 2 ? 'a' : 'i', c.version, body.data(), c.bytes);
            name_plane(0, "Noise.acf", acf_path("Noise.acf"));
            ASSERT_EQ(IO_acf(0, 0, 0), 1) << c.version;
            const pln_struct &a = pln[0];
            EXPECT_TRUE(a.num_engines >= 0 && a.num_engines <= 8);
            EXPECT_TRUE(a.num_thrustpoints >= 0 && a.num_thrustpoints <= 8);
            EXPECT_TRUE(a.num_tanks >= 0 && a.num_tanks <= 3);
            EXPECT_TRUE(a.flap_detents >= 0 && a.flap_detents <= 7);
            for (int part = 0; part < 73; ++part) EXPECT_TRUE(a.els[part] >= 0 && a.els[part] <= 10);
            EXPECT_LT(std::strlen(a.tailnum), sizeof a.tailnum);
        }
    }
}

}  // namespace

}  // namespace rurirez_acf_file_test
